#include "Watcher.h"

#include <commdlg.h>
#include <dlgs.h>

#include <gtest/gtest.h>

#include <chrono>

namespace {

constexpr int BoxTextId = 0xFFFF;
constexpr int BoxIconId = 0x440;

struct TFound {
    std::vector<HWND> Dialogs;
};

// Message boxes and file dialogs share the window class #32770, so the class alone does not tell
// them apart; IsFileDialog does that later. A longer class name is cut to 15 characters and still
// cannot match. Returning TRUE keeps the enumeration going.
BOOL CALLBACK CollectDialog(HWND Window, LPARAM Into)
{
    DWORD Process = 0;
    GetWindowThreadProcessId(Window, &Process);
    wchar_t Class[16] = {};
    GetClassNameW(Window, Class, 16);
    if (Process == GetCurrentProcessId() && IsWindowVisible(Window) && std::wstring(Class) == L"#32770")
        reinterpret_cast<TFound*>(Into)->Dialogs.push_back(Window);
    return TRUE;
}

// The name box: a combo box in the explorer-style dialog, an edit box in the older one.
HWND NameBox(HWND Dialog)
{
    HWND Box = GetDlgItem(Dialog, cmb13);
    return Box ? Box : GetDlgItem(Dialog, edt1);
}

// cmb1 is the filter list, which a plain message box lacks.
bool IsFileDialog(HWND Dialog)
{
    return GetDlgItem(Dialog, cmb1) != nullptr && NameBox(Dialog) != nullptr;
}

// The reported length leaves out the terminating null, hence the extra character that is trimmed
// afterwards. An index of -1, which CB_GETCURSEL gives when nothing is selected, yields CB_ERR and
// so an empty string.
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

// The system's own conversion, apart from the program's.
std::wstring Wide(const std::string& Text)
{
    std::wstring Result(Text.size(), L'\0');
    const int Length = MultiByteToWideChar(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), Result.data(),
                                           static_cast<int>(Result.size()));
    Result.resize(static_cast<std::size_t>(Length > 0 ? Length : 0));
    return Result;
}

BOOL CALLBACK FindEdit(HWND Child, LPARAM Found)
{
    wchar_t Class[16] = {};
    GetClassNameW(Child, Class, 16);
    if (std::wstring(Class) != L"Edit")
        return TRUE;
    *reinterpret_cast<HWND*>(Found) = Child;
    return FALSE;
}

// Types Text into the name box as keys would: the box is emptied, then each character arrives
// as the character message a key makes, and the box is given time to show them all.
void TypeInto(HWND NameBox, const std::wstring& Text)
{
    // When no child edit is found, as with the older dialog's plain edit box, the box itself
    // receives the text.
    HWND Edit = NameBox;
    EnumChildWindows(NameBox, FindEdit, reinterpret_cast<LPARAM>(&Edit));
    SendMessageW(Edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    for (const wchar_t C : Text)
        PostMessageW(Edit, WM_CHAR, C, 1);
    // The posted characters are handled later by the dialog's own thread, so the text is polled up
    // to 500 times, 10 ms apart, or about five seconds.
    for (int Wait = 0; Wait < 500; ++Wait) {
        wchar_t Shown[MAX_PATH * 2] = {};
        GetWindowTextW(Edit, Shown, MAX_PATH * 2);
        if (Text == Shown)
            return;
        Sleep(10);
    }
    ADD_FAILURE() << "the name box did not take the typed name";
    // The test has already failed here, but the name is still set so that the dialog can be
    // answered and the command can go on.
    SendMessageW(Edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Text.c_str()));
}

} // namespace

std::string Utf8(const std::wstring& Text)
{
    // Three bytes per UTF-16 unit always suffice: a single unit needs at most three, and a
    // surrogate pair needs four of its six. One "é" reserves three bytes, fills two and is trimmed
    // to two.
    std::string Result(Text.size() * 3, '\0');
    const int Length = WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), Result.data(),
                                           static_cast<int>(Result.size()), nullptr, nullptr);
    Result.resize(static_cast<std::size_t>(Length > 0 ? Length : 0));
    return Result;
}

// A null Window gives an empty string, so a control that a dialog lacks needs no check by the
// caller.
std::wstring WindowTextW(HWND Window)
{
    std::wstring Text(static_cast<std::size_t>(GetWindowTextLengthW(Window)) + 1, L'\0');
    Text.resize(static_cast<std::size_t>(GetWindowTextW(Window, Text.data(), static_cast<int>(Text.size()))));
    return Text;
}

// The thread starts during construction and uses the other members at once, so Thread_ must stay
// the last one declared in the class.
TWatcher::TWatcher(HWND Main) : Main_(Main), Thread_([this] { Watch(); }) {}

// Watch tests Stop_ once per round, so the join may wait for dialogs already found to be answered.
// It must finish before the members are destroyed.
TWatcher::~TWatcher()
{
    Stop_ = true;
    Thread_.join();
}

void TWatcher::WillType(const std::string& Path)
{
    std::lock_guard Guard(Lock_);
    Answers_.emplace_back(Path);
}

void TWatcher::WillCancel()
{
    std::lock_guard Guard(Lock_);
    // An empty optional stands for Cancel; an empty string would still be typed and confirmed with
    // OK.
    Answers_.emplace_back(std::nullopt);
}

std::vector<TBoxSeen> TWatcher::Boxes() const
{
    std::lock_guard Guard(Lock_);
    return Boxes_;
}

std::vector<TFileDialogSeen> TWatcher::Dialogs() const
{
    std::lock_guard Guard(Lock_);
    return Dialogs_;
}

std::vector<std::string> TWatcher::Texts() const
{
    std::vector<std::string> Texts;
    // Boxes() takes Lock_ itself and std::mutex is not recursive, so locking here as well would
    // deadlock.
    for (const auto& Box : Boxes())
        Texts.push_back(Box.Text);
    return Texts;
}

int TWatcher::UnexpectedDialogs() const
{
    std::lock_guard Guard(Lock_);
    return Unexpected_;
}

void TWatcher::Watch()
{
    using namespace std::chrono_literals;
    while (!Stop_) {
        TFound Found;
        EnumWindows(CollectDialog, reinterpret_cast<LPARAM>(&Found));
        for (HWND Dialog : Found.Dialogs) {
            bool Known = false;
            {
                std::lock_guard Guard(Lock_);
                for (HWND Seen : Seen_)
                    Known = Known || Seen == Dialog;
                // Noted before it is answered, so a dialog still open in the next round is not
                // answered twice.
                if (!Known)
                    Seen_.push_back(Dialog);
            }
            if (!Known) {
                // Answered once it has settled, as a person would.
                std::this_thread::sleep_for(150ms);
                Answer(Dialog);
            }
        }
        std::this_thread::sleep_for(10ms);
    }
}

void TWatcher::Answer(HWND Dialog)
{
    // A modal dialog disables its owner, so this is read before the answer closes the dialog and
    // enables the owner again. Without a main window it is false.
    const bool Modal = Main_ && !IsWindowEnabled(Main_);
    if (IsFileDialog(Dialog)) {
        TFileDialogSeen Seen;
        Seen.Title = Utf8(WindowTextW(Dialog));
        Seen.Folder = DialogString(Dialog, CDM_GETFOLDERPATH);
        Seen.Name = Utf8(WindowTextW(NameBox(Dialog)));
        HWND Types = GetDlgItem(Dialog, cmb1);
        const LRESULT Count = SendMessageW(Types, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < Count; ++i)
            Seen.Filters.push_back(Utf8(ComboText(Types, static_cast<WPARAM>(i))));
        Seen.SelectedFilter = Utf8(ComboText(Types, static_cast<WPARAM>(SendMessageW(Types, CB_GETCURSEL, 0, 0))));
        Seen.Modal = Modal;
        std::optional<std::string> Reply;
        {
            std::lock_guard Guard(Lock_);
            Dialogs_.push_back(Seen);
            // A dialog nobody queued an answer for is counted and then cancelled below, so the
            // command is not left waiting.
            if (Answers_.empty())
                ++Unexpected_;
            else {
                Reply = Answers_.front();
                Answers_.pop_front();
            }
        }
        if (Reply) {
            TypeInto(NameBox(Dialog), Wide(*Reply));
            // Posted rather than sent: handling OK may open a further box, and a sent message
            // would hold up the one thread that can answer it.
            PostMessageW(Dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(Dialog, IDOK)));
        } else
            PostMessageW(Dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(Dialog, IDCANCEL)));
        return;
    }
    TBoxSeen Seen;
    Seen.Title = Utf8(WindowTextW(Dialog));
    Seen.Text = Utf8(WindowTextW(GetDlgItem(Dialog, BoxTextId)));
    HWND Icon = GetDlgItem(Dialog, BoxIconId);
    const auto Shown =
        Icon && IsWindowVisible(Icon) ? reinterpret_cast<HICON>(SendMessageW(Icon, STM_GETICON, 0, 0)) : nullptr;
    Seen.NoIcon = Shown == nullptr;
    // LoadIconW returns a shared handle for a system icon, so comparing handles is enough.
    Seen.ErrorIcon = Shown && Shown == LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_ERROR));
    Seen.Modal = Modal;
    {
        std::lock_guard Guard(Lock_);
        Boxes_.push_back(Seen);
    }
    PostMessageW(Dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(Dialog, IDOK)));
}
