// The user on Win32: a thread of its own finds every dialog and box the program opens while the
// main thread is inside the system's modal loop, reads them through their controls' messages,
// types the name as characters and presses the buttons.
#include "User.h"

#include "WindowText.h"

#include <commdlg.h>
#include <dlgs.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace {

constexpr int BoxTextId = 0xFFFF;
constexpr int BoxIconId = 0x440;

struct TAnswer {
    std::optional<std::string> Path; // none: Cancel
    int FilterEntry = 0;
};

bool OfThisProcess(HWND Window)
{
    DWORD Process = 0;
    GetWindowThreadProcessId(Window, &Process);
    return Process == GetCurrentProcessId();
}

std::wstring ClassOf(HWND Window)
{
    wchar_t Class[32] = {};
    GetClassNameW(Window, Class, 32);
    return Class;
}

BOOL CALLBACK CollectDialog(HWND Window, LPARAM Into)
{
    if (OfThisProcess(Window) && IsWindowVisible(Window) && ClassOf(Window) == L"#32770")
        reinterpret_cast<std::vector<HWND>*>(Into)->push_back(Window);
    return TRUE;
}

struct TOthers {
    HWND Box;
    int Enabled = 0;
    int Disabled = 0;
};

BOOL CALLBACK CountOthers(HWND Window, LPARAM Into)
{
    auto& Others = *reinterpret_cast<TOthers*>(Into);
    if (Window != Others.Box && GetWindow(Window, GW_OWNER) != Others.Box && OfThisProcess(Window) &&
        IsWindowVisible(Window) && ClassOf(Window) != L"#32770")
        ++(IsWindowEnabled(Window) ? Others.Enabled : Others.Disabled);
    return TRUE;
}

// Every other window of the program is disabled while the box is open.
bool BlocksTheOthers(HWND Box)
{
    TOthers Others{Box};
    EnumWindows(CountOthers, reinterpret_cast<LPARAM>(&Others));
    return Others.Disabled > 0 && Others.Enabled == 0;
}

// The name box: a combo box in the explorer-style dialog, an edit box in the older one.
HWND NameBox(HWND Dialog)
{
    HWND Box = GetDlgItem(Dialog, cmb13);
    return Box ? Box : GetDlgItem(Dialog, edt1);
}

bool IsFileDialog(HWND Dialog)
{
    return GetDlgItem(Dialog, cmb1) != nullptr && NameBox(Dialog) != nullptr;
}

std::wstring ComboText(HWND Combo, WPARAM Index)
{
    const LRESULT Length = SendMessageW(Combo, CB_GETLBTEXTLEN, Index, 0);
    if (Length == CB_ERR)
        return {};
    std::wstring Text(static_cast<std::size_t>(Length) + 1, L'\0');
    SendMessageW(Combo, CB_GETLBTEXT, Index, reinterpret_cast<LPARAM>(Text.data()));
    Text.resize(static_cast<std::size_t>(Length));
    return Text;
}

std::string DialogString(HWND Dialog, UINT Message)
{
    wchar_t Text[MAX_PATH * 2] = {};
    SendMessageW(Dialog, Message, MAX_PATH * 2, reinterpret_cast<LPARAM>(Text));
    return Utf8(Text);
}

BOOL CALLBACK FindEdit(HWND Child, LPARAM Found)
{
    if (ClassOf(Child) != L"Edit")
        return TRUE;
    *reinterpret_cast<HWND*>(Found) = Child;
    return FALSE;
}

// Types Text into the name box as keys would: the box is emptied, then each character arrives
// as the character message a key makes, and the box is given time to show them all.
void TypeInto(HWND NameBox, const std::wstring& Text)
{
    HWND Edit = NameBox;
    EnumChildWindows(NameBox, FindEdit, reinterpret_cast<LPARAM>(&Edit));
    SendMessageW(Edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    for (const wchar_t C : Text)
        PostMessageW(Edit, WM_CHAR, C, 1);
    for (int Wait = 0; Wait < 500; ++Wait) {
        wchar_t Shown[MAX_PATH * 2] = {};
        GetWindowTextW(Edit, Shown, MAX_PATH * 2);
        if (Text == Shown)
            return;
        Sleep(10);
    }
    ADD_FAILURE() << "the name box did not take the typed name";
    SendMessageW(Edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Text.c_str()));
}

void Press(HWND Dialog, int Button)
{
    PostMessageW(Dialog, WM_COMMAND, MAKEWPARAM(Button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(Dialog, Button)));
}

} // namespace

struct TUser::TState {
    explicit TState(TUser& Owner) : User(Owner), Thread([this] { Watch(); }) {}
    ~TState()
    {
        Stop = true;
        Thread.join();
    }
    void Watch();
    void Answer(HWND Dialog);
    void AnswerFileDialog(HWND Dialog, bool Modal);

    TUser& User;
    mutable std::mutex Lock;
    std::deque<TAnswer> Answers;
    std::vector<TBoxSeen> Boxes;
    std::vector<TFileDialogSeen> Dialogs;
    std::vector<HWND> Seen;
    int Unexpected = 0;
    std::atomic<bool> Stop{false};
    std::thread Thread; // last: it starts once the rest is ready
};

TUser::TUser() : State_(std::make_unique<TState>(*this)) {}

TUser::~TUser() = default;

void TUser::WillType(const std::string& Path, int FilterEntry)
{
    std::lock_guard Guard(State_->Lock);
    State_->Answers.push_back({Path, FilterEntry});
}

void TUser::WillCancel(int FilterEntry)
{
    std::lock_guard Guard(State_->Lock);
    State_->Answers.push_back({std::nullopt, FilterEntry});
}

TUserNotes TUser::Notes() const
{
    std::lock_guard Guard(State_->Lock);
    return {State_->Boxes, State_->Dialogs, State_->Unexpected};
}

void TUser::Forget()
{
    std::lock_guard Guard(State_->Lock);
    State_->Boxes.clear();
    State_->Dialogs.clear();
}

void TUser::TState::Watch()
{
    using namespace std::chrono_literals;
    while (!Stop) {
        std::vector<HWND> Found;
        EnumWindows(CollectDialog, reinterpret_cast<LPARAM>(&Found));
        for (HWND Dialog : Found) {
            bool Known = false;
            {
                std::lock_guard Guard(Lock);
                for (HWND Each : Seen)
                    Known = Known || Each == Dialog;
                if (!Known)
                    Seen.push_back(Dialog);
            }
            if (!Known) {
                // Answered once it has settled, as a person would.
                std::this_thread::sleep_for(150ms);
                Answer(Dialog);
            }
        }
        // A window number may come again for a later box.
        std::lock_guard Guard(Lock);
        std::erase_if(Seen, [](HWND Each) { return !IsWindow(Each) || !IsWindowVisible(Each); });
        std::this_thread::sleep_for(10ms);
    }
}

void TUser::TState::Answer(HWND Dialog)
{
    using namespace std::chrono_literals;
    const bool Modal = BlocksTheOthers(Dialog);
    if (IsFileDialog(Dialog)) {
        AnswerFileDialog(Dialog, Modal);
        return;
    }
    TBoxSeen Box;
    Box.Title = Utf8(WindowTextW(Dialog));
    Box.Text = AsRead(Utf8(WindowTextW(GetDlgItem(Dialog, BoxTextId))));
    HWND Icon = GetDlgItem(Dialog, BoxIconId);
    const auto Shown =
        Icon && IsWindowVisible(Icon) ? reinterpret_cast<HICON>(SendMessageW(Icon, STM_GETICON, 0, 0)) : nullptr;
    Box.NoIcon = Shown == nullptr;
    Box.ErrorIcon = Shown && Shown == LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_ERROR));
    Box.Modal = Modal;
    if (User.BeforeClosingBox) {
        const auto Since = std::chrono::steady_clock::now();
        while (!User.BeforeClosingBox(Box)) {
            if (std::chrono::steady_clock::now() - Since > 5s) {
                ADD_FAILURE() << "the box \"" << Box.Text << "\" was still not to be closed after 5 s";
                break;
            }
            std::this_thread::sleep_for(10ms);
        }
    }
    {
        std::lock_guard Guard(Lock);
        Boxes.push_back(Box);
    }
    Press(Dialog, IDOK);
}

void TUser::TState::AnswerFileDialog(HWND Dialog, bool Modal)
{
    TFileDialogSeen Shown;
    Shown.Title = Utf8(WindowTextW(Dialog));
    Shown.Folder = DialogString(Dialog, CDM_GETFOLDERPATH);
    Shown.Name = Utf8(WindowTextW(NameBox(Dialog)));
    HWND Types = GetDlgItem(Dialog, cmb1);
    const LRESULT Count = SendMessageW(Types, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < Count; ++i)
        Shown.Filters.push_back(Utf8(ComboText(Types, static_cast<WPARAM>(i))));
    Shown.SelectedFilter = Utf8(ComboText(Types, static_cast<WPARAM>(SendMessageW(Types, CB_GETCURSEL, 0, 0))));
    Shown.Modal = Modal;
    TAnswer Reply;
    {
        std::lock_guard Guard(Lock);
        Dialogs.push_back(Shown);
        if (Answers.empty())
            ++Unexpected;
        else {
            Reply = Answers.front();
            Answers.pop_front();
        }
    }
    if (Reply.FilterEntry > 0 && Reply.FilterEntry <= Count) {
        // As a choice in the list does: the list tells the dialog of the change and of the choice
        // made, and the dialog then lists by it.
        SendMessageW(Types, CB_SETCURSEL, static_cast<WPARAM>(Reply.FilterEntry - 1), 0);
        for (const WORD Told : {WORD{CBN_SELCHANGE}, WORD{CBN_SELENDOK}})
            SendMessageW(Dialog, WM_COMMAND, MAKEWPARAM(cmb1, Told), reinterpret_cast<LPARAM>(Types));
    }
    if (Reply.Path) {
        TypeInto(NameBox(Dialog), Utf16(*Reply.Path));
        Press(Dialog, IDOK);
    } else
        Press(Dialog, IDCANCEL);
}
