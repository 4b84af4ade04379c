#include "ListBox.h"

#include "CodePage.h"
#include "Native.h"

namespace {

class TWin32List;

LRESULT Base(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam)
{
    return CallWindowProcW(Win32::BaseProcedure<TWin32List>, Window, Message, WParam, LParam);
}

// The system's list box, holding the rows itself so that another program can read them.
class TWin32List final : public TWindowPeer<TListBoxPeer> {
public:
    explicit TWin32List(TListBox& Owner) : TWindowPeer(Owner)
    {
        // The system's list box under a class of our own, as the class library names its list,
        // so that the list's object is there from the list's first message on.
        Window_ =
            Win32::CreateControl(Win32::WindowClass<TWin32List>(L"TListBox", L"LISTBOX"),
                                 WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, this);
    }
    ~TWin32List() override { SetWindowLongPtrW(Window_, GWLP_USERDATA, 0); }

    void Clear() override
    {
        SendMessageW(Window_, LB_RESETCONTENT, 0, 0);
        Rows_ = 0;
    }
    bool Add(std::string_view Row) override
    {
        // A long listing would otherwise redraw the list and its scroll bar for every row.
        if (!Held_) {
            SendMessageW(Window_, WM_SETREDRAW, FALSE, 0);
            Held_ = true;
        }
        // Room for as many rows again as the list holds: the list grows in steps that double.
        if (Rows_ >= 64 && (Rows_ & (Rows_ - 1)) == 0)
            Base(Window_, LB_INITSTORAGE, static_cast<WPARAM>(Rows_), static_cast<LPARAM>(Rows_) * 16);
        // Straight to the system's list: a message sent passes the window system's dispatch and
        // our procedure first, which under Wine costs more than the list's own work for a row.
        Win32::FromRowBytes(Row, Row_);
        const LRESULT At = Base(Window_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Row_.c_str()));
        if (At == LB_ERR || At == LB_ERRSPACE)
            return false;
        // The list is unsorted: a row goes last.
        Rows_ = At + 1;
        return true;
    }
    int Count() const override { return static_cast<int>(SendMessageW(Window_, LB_GETCOUNT, 0, 0)); }
    std::string Item(int Index) const override
    {
        const LRESULT Length = SendMessageW(Window_, LB_GETTEXTLEN, static_cast<WPARAM>(Index), 0);
        if (Length == LB_ERR)
            return {};
        std::wstring Row(static_cast<std::size_t>(Length) + 1, L'\0');
        Row.resize(static_cast<std::size_t>(
            SendMessageW(Window_, LB_GETTEXT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(Row.data()))));
        return Win32::ToRowBytes(Row);
    }
    int Selected() const override
    {
        const LRESULT Row = SendMessageW(Window_, LB_GETCURSEL, 0, 0);
        return Row == LB_ERR ? -1 : static_cast<int>(Row);
    }
    void Select(int Index) override { SendMessageW(Window_, LB_SETCURSEL, static_cast<WPARAM>(Index), 0); }
    void SetItemHeight(int Height) override
    {
        ItemHeight_ = Height;
        SendMessageW(Window_, LB_SETITEMHEIGHT, 0, ShownItemHeight(Window_));
    }

    void ShowHeldRows() override
    {
        if (!Held_)
            return;
        // The list sets its scroll bar as it draws again; with the window itself held meanwhile,
        // the bar and the rows are drawn once, together, instead of the bar twice.
        Held_ = false;
        DefWindowProcW(Window_, WM_SETREDRAW, FALSE, 0);
        Base(Window_, WM_SETREDRAW, TRUE, 0);
        DefWindowProcW(Window_, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(Window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    }

    // The list's own double-click runs the handler wherever it lands, on a row or on the empty
    // space below the rows; the list box's notification is sent for rows only on some systems.
    LRESULT HandleMessage(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam)
    {
        switch (Message) {
        case WM_LBUTTONDBLCLK: {
            const LRESULT Result = Base(Window, Message, WParam, LParam);
            auto& List = static_cast<TListBox&>(Owner_);
            RunHandler(List.OnDblClick, &List);
            return Result;
        }
        case WM_SETFONT: {
            // A new font gives a standard list the font's height; the list keeps its own, at the
            // form's DPI (a form sends its new font when the DPI changes, and as the list comes in).
            const LRESULT Result = Base(Window, Message, WParam, LParam);
            Base(Window, LB_SETITEMHEIGHT, 0, ShownItemHeight(Window));
            return Result;
        }
        default:
            return Base(Window, Message, WParam, LParam);
        }
    }

private:
    LPARAM ShownItemHeight(HWND Window) const { return Win32::Scaled(ItemHeight_, Win32::DpiOf(Window)); }

    // At Win32::LayoutDpi.
    int ItemHeight_ = 13;
    // How many rows the list holds, as it said when the last one went in.
    LRESULT Rows_ = 0;
    // The row going in, its room kept from one row to the next.
    std::wstring Row_;
    // Rows added since the list last drew; it draws again when the core shows the held rows.
    bool Held_ = false;
};

} // namespace

std::unique_ptr<TListBoxPeer> NewListBoxPeer(TListBox& Owner)
{
    return std::make_unique<TWin32List>(Owner);
}

namespace Win32 {

void FromRowBytes(std::string_view Bytes, std::wstring& Row)
{
    Row.resize(Bytes.size());
    for (std::size_t i = 0; i < Bytes.size(); ++i)
        Row[i] = static_cast<wchar_t>(Cp1254Char(static_cast<unsigned char>(Bytes[i])));
}

std::string ToRowBytes(std::wstring_view Row)
{
    std::string Bytes(Row.size(), '?');
    for (std::size_t i = 0; i < Row.size(); ++i)
        if (const auto Byte = Cp1254Byte(static_cast<char16_t>(Row[i])))
            Bytes[i] = static_cast<char>(*Byte);
    return Bytes;
}

} // namespace Win32
