#include "ListBox.h"

#include "Backend.h"
#include "Exceptions.h"
#include "Native.h"
#include "TextRules.h"

namespace {

// The system's list box under a class of our own, as the class library names its list, so
// that the list's object is there from the list's first message on.
const wchar_t ListClass[] = L"TListBox";

struct TListState {
    TListBox* Owner = nullptr;
    int ItemHeight = 13;
    // Rows added since the list last drew; it draws again once the handler adding them returns.
    bool Held = false;
};

// Posted by the first row a handler adds; it arrives when the message loop runs again.
constexpr UINT ShowHeldRows = WM_APP + 1;

WNDPROC& SystemListProc()
{
    static WNDPROC Proc = nullptr;
    return Proc;
}

LRESULT Base(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam)
{
    return CallWindowProcW(SystemListProc(), Window, Message, WParam, LParam);
}

TListState& State(HWND Window)
{
    return *Win32::StateOf<TListState>(Window);
}

// The list's own double-click runs the handler wherever it lands, on a row or on the empty
// space below the rows; the list box's notification is sent for rows only on some systems.
LRESULT CALLBACK ListProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam)
{
    TListState* List = Win32::Attached<TListState>(Window, Message, LParam);
    if (!List)
        return Base(Window, Message, WParam, LParam);
    switch (Message) {
    case WM_LBUTTONDBLCLK: {
        const LRESULT Result = Base(Window, Message, WParam, LParam);
        RunHandler(List->Owner->OnDblClick, List->Owner);
        return Result;
    }
    case WM_SETFONT: {
        // A new font gives a standard list the font's height; the list keeps its own.
        const LRESULT Result = Base(Window, Message, WParam, LParam);
        Base(Window, LB_SETITEMHEIGHT, 0, List->ItemHeight);
        return Result;
    }
    case ShowHeldRows:
        List->Held = false;
        Base(Window, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(Window, nullptr, TRUE);
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrW(Window, GWLP_USERDATA, 0);
        delete List;
        return Base(Window, Message, WParam, LParam);
    default:
        return Base(Window, Message, WParam, LParam);
    }
}

void RegisterListClass()
{
    static const bool Registered = [] {
        WNDCLASSEXW Class{};
        Class.cbSize = sizeof Class;
        if (!GetClassInfoExW(nullptr, L"LISTBOX", &Class))
            return false;
        SystemListProc() = Class.lpfnWndProc;
        Class.cbSize = sizeof Class;
        Class.style &= ~static_cast<UINT>(CS_GLOBALCLASS);
        Class.lpfnWndProc = ListProc;
        Class.hInstance = Win32::Instance();
        Class.lpszClassName = ListClass;
        return RegisterClassExW(&Class) != 0;
    }();
    (void)Registered;
}

HWND Box(const TControl& Control)
{
    return TNativeAccess::Window(Control);
}

} // namespace

TListBox::TListBox(TComponent* Owner) : TControl(Owner)
{
    RegisterListClass();
    auto* List = new TListState{this};
    HWND Window = Win32::CreateControl(ListClass, WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                                       WS_EX_CLIENTEDGE, List);
    if (!Window)
        delete List;
    TNativeAccess::Impl(*this).Window = Window;
    SetItemHeight(13);
}

TListBox::~TListBox() = default;

void TListBox::Clear()
{
    SendMessageW(Box(*this), LB_RESETCONTENT, 0, 0);
}

void TListBox::Add(std::string_view Text)
{
    HWND Window = Box(*this);
    TListState& List = State(Window);
    // A long listing would otherwise redraw the list and its scroll bar for every row.
    if (!List.Held && PostMessageW(Window, ShowHeldRows, 0, 0)) {
        SendMessageW(Window, WM_SETREDRAW, FALSE, 0);
        List.Held = true;
    }
    // Room for as many rows again as the list holds: the list grows in steps that double.
    const LRESULT Count = SendMessageW(Window, LB_GETCOUNT, 0, 0);
    if (Count >= 64 && (Count & (Count - 1)) == 0)
        SendMessageW(Window, LB_INITSTORAGE, static_cast<WPARAM>(Count), static_cast<LPARAM>(Count) * 16);
    const std::wstring Row = Win32::FromRowBytes(UpToFirstZeroByte(Text));
    const LRESULT At = SendMessageW(Window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Row.c_str()));
    if (At == LB_ERR || At == LB_ERRSPACE)
        throw EOutOfResources("Unable to insert a line");
}

int TListBox::Count() const
{
    return static_cast<int>(SendMessageW(Box(*this), LB_GETCOUNT, 0, 0));
}

std::string TListBox::Item(int Index) const
{
    const LRESULT Length = SendMessageW(Box(*this), LB_GETTEXTLEN, static_cast<WPARAM>(Index), 0);
    if (Length == LB_ERR)
        return {};
    std::wstring Row(static_cast<std::size_t>(Length) + 1, L'\0');
    Row.resize(static_cast<std::size_t>(
        SendMessageW(Box(*this), LB_GETTEXT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(Row.data()))));
    return Win32::ToRowBytes(Row);
}

int TListBox::ItemIndex() const
{
    const LRESULT Selected = SendMessageW(Box(*this), LB_GETCURSEL, 0, 0);
    return Selected == LB_ERR ? -1 : static_cast<int>(Selected);
}

void TListBox::SetItemIndex(int Index)
{
    SendMessageW(Box(*this), LB_SETCURSEL, static_cast<WPARAM>(Index < 0 || Index >= Count() ? -1 : Index), 0);
}

int TListBox::ItemHeight() const
{
    return static_cast<int>(SendMessageW(Box(*this), LB_GETITEMHEIGHT, 0, 0));
}

void TListBox::SetItemHeight(int Height)
{
    State(Box(*this)).ItemHeight = Height;
    SendMessageW(Box(*this), LB_SETITEMHEIGHT, 0, Height);
}
