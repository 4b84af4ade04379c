#include "ListBox.h"

#include "Backend.h"
#include "Exceptions.h"
#include "Native.h"
#include "TextRules.h"

namespace {

struct TListState {
    TListBox* Owner = nullptr;
    WNDPROC Base = nullptr;
    int ItemHeight = 13;
    // Rows added since the list last drew; it draws again once the handler adding them returns.
    bool Held = false;
};

// Posted by the first row a handler adds; it arrives when the message loop runs again.
constexpr UINT ShowHeldRows = WM_APP + 1;

TListState& State(HWND Window)
{
    return *reinterpret_cast<TListState*>(GetPropW(Window, L"VostrelList"));
}

// The list's own double-click runs the handler wherever it lands, on a row or on the empty
// space below the rows; the list box's notification is sent for rows only on some systems.
LRESULT CALLBACK ListProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam)
{
    TListState& List = State(Window);
    switch (Message) {
    case WM_LBUTTONDBLCLK: {
        const LRESULT Result = CallWindowProcW(List.Base, Window, Message, WParam, LParam);
        RunHandler(List.Owner->OnDblClick, List.Owner);
        return Result;
    }
    case WM_SETFONT: {
        // A new font gives a standard list the font's height; the list keeps its own.
        const LRESULT Result = CallWindowProcW(List.Base, Window, Message, WParam, LParam);
        CallWindowProcW(List.Base, Window, LB_SETITEMHEIGHT, 0, List.ItemHeight);
        return Result;
    }
    case ShowHeldRows:
        List.Held = false;
        CallWindowProcW(List.Base, Window, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(Window, nullptr, TRUE);
        return 0;
    case WM_NCDESTROY: {
        const WNDPROC Base = List.Base;
        SetWindowLongPtrW(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Base));
        delete &List;
        RemovePropW(Window, L"VostrelList");
        return CallWindowProcW(Base, Window, Message, WParam, LParam);
    }
    default:
        return CallWindowProcW(List.Base, Window, Message, WParam, LParam);
    }
}

HWND Box(const TControl& Control)
{
    return TNativeAccess::Window(Control);
}

} // namespace

TListBox::TListBox(TComponent* Owner) : TControl(Owner)
{
    HWND Window =
        Win32::CreateControl(L"LISTBOX", WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE);
    auto* List = new TListState{this};
    SetPropW(Window, L"VostrelList", List);
    List->Base =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListProc)));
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
