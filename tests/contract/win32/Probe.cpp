// The contract suite's view of the Win32 backend: the system's own controls, read through
// their messages and driven by the mouse and key messages the system would send.
#include "Probe.h"

#include "Native.h"

#include "ListBoxRows.h"
#include "MessagePump.h"
#include "WindowText.h"

#include <commctrl.h>

namespace {

// Asks the system's own windows what they show and sends them the messages that input would
// produce. The probes turn a toolkit control into its HWND through the helper here and query that
// window, so answers come from the native control. Input goes through SendMessageW, which returns
// only after the window has handled the message. RunTheLoop pumps the message loop, and Settle
// does the same for a form.
HWND Window(const TControl& Control)
{
    return TNativeAccess::Window(Control);
}

// Walks the items by position and recurses into each submenu, so the result mirrors the menu tree;
// an item without a submenu gets an empty list.
std::vector<Probe::TShownItem> Shown(HMENU Menu)
{
    std::vector<Probe::TShownItem> Items;
    for (int At = 0; At < GetMenuItemCount(Menu); ++At) {
        wchar_t Text[256] = {};
        GetMenuStringW(Menu, static_cast<UINT>(At), Text, 256, MF_BYPOSITION);
        HMENU Below = GetSubMenu(Menu, At);
        Items.push_back({Utf8(Text), Below ? Shown(Below) : std::vector<Probe::TShownItem>{}});
    }
    return Items;
}

} // namespace

namespace Probe {

void RunTheLoop()
{
    Pump();
}

void Settle(const TForm&)
{
    RunTheLoop();
}

bool ProgramActivates()
{
    return true;
}

std::vector<std::u16string> ShownRows(const TListBox& List)
{
    std::vector<std::u16string> Rows;
    for (const std::wstring& Row : ListBoxRows(Window(List)))
        Rows.emplace_back(Row.begin(), Row.end());
    return Rows;
}

int RowsInView(const TListBox& List)
{
    SCROLLINFO Range{sizeof(SCROLLINFO), SIF_RANGE};
    if (!GetScrollInfo(Window(List), SB_VERT, &Range))
        return 0;
    return Range.nMax - Range.nMin + 1;
}

TRowPlace RowPlace(const TListBox& List, int Row)
{
    // The rectangle is in the list's client coordinates, so scrolling changes a row's top.
    RECT Place{};
    SendMessageW(Window(List), LB_GETITEMRECT, static_cast<WPARAM>(Row), reinterpret_cast<LPARAM>(&Place));
    return {Place.top, Place.bottom - Place.top};
}

void ClickTwice(TListBox& List, int X, int Y)
{
    HWND Native = Window(List);
    const LPARAM At = MAKELPARAM(X, Y);
    // Windows reports the second press of a double click as WM_LBUTTONDBLCLK in place of another
    // WM_LBUTTONDOWN, so the order is down, up, double, up.
    SendMessageW(Native, WM_LBUTTONDOWN, MK_LBUTTON, At);
    SendMessageW(Native, WM_LBUTTONUP, 0, At);
    SendMessageW(Native, WM_LBUTTONDBLCLK, MK_LBUTTON, At);
    SendMessageW(Native, WM_LBUTTONUP, 0, At);
}

void Press(TListBox& List, TKey Key)
{
    // Indexed by the value of TKey, so this order must match the enumeration's.
    const WPARAM Keys[] = {VK_HOME, VK_END, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT};
    const WPARAM Code = Keys[static_cast<int>(Key)];
    SendMessageW(Window(List), WM_KEYDOWN, Code, 1);
    // The low word is a repeat count of 1; bits 30 and 31 say that the key was down and is now
    // being released.
    SendMessageW(Window(List), WM_KEYUP, Code, static_cast<LPARAM>(0xC0000001u));
}

int CurrentRow(const TListBox& List)
{
    // The row with the focus rectangle, which a single-selection list also selects.
    const LRESULT Caret = SendMessageW(Window(List), LB_GETCARETINDEX, 0, 0);
    // LB_GETSEL gives 0 for an unselected row and a negative LB_ERR on failure, so both end as -1.
    return Caret == LB_ERR || SendMessageW(Window(List), LB_GETSEL, static_cast<WPARAM>(Caret), 0) <= 0
               ? -1
               : static_cast<int>(Caret);
}

std::string ListKeysDifference()
{
    // Wine's list box, with nothing selected, selects the row with the focus rectangle (the
    // first) on the first key, whatever the key; End selects the last row only on the second.
    if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version"))
        return "under Wine the first key with nothing selected selects the first row";
    return {};
}

long long FilledPixels(const TProgressBar& Bar, int Width)
{
    PBRANGE Range{};
    SendMessageW(Window(Bar), PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&Range));
    const long long Span = static_cast<long long>(Range.iHigh) - Range.iLow;
    const long long Done = static_cast<long long>(SendMessageW(Window(Bar), PBM_GETPOS, 0, 0)) - Range.iLow;
    // Integer division rounds down: range 0 to 100, position 25 and width 305 give 7625 / 100 =
    // 76. An empty range gives 0 instead of dividing by zero.
    return Span <= 0 ? 0 : Done * Width / Span;
}

int BarWidth(const TProgressBar& Bar)
{
    RECT Client{};
    GetClientRect(Window(Bar), &Client);
    return Client.right;
}

bool ShowsText(const TProgressBar& Bar)
{
    return GetWindowTextLengthW(Window(Bar)) != 0;
}

std::string FrameText(const TGroupBox& Frame)
{
    return Utf8(WindowTextW(Window(Frame)));
}

TFontSeen FontOf(const TControl& Control)
{
    LOGFONTW Described{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Window(Control), WM_GETFONT, 0, 0)), sizeof Described, &Described);
    const int Dpi = static_cast<int>(Win32::DpiOf(Window(Control)));
    // A negative lfHeight is a character height in pixels; it is scaled back to LayoutDpi, so a
    // height of -22 at twice that DPI gives 11.
    return {Utf8(Described.lfFaceName), MulDiv(-Described.lfHeight, static_cast<int>(Win32::LayoutDpi), Dpi)};
}

bool IsActive(const TForm& Form)
{
    return GetActiveWindow() == Window(Form) && GetForegroundWindow() == Window(Form);
}

std::vector<TShownItem> ShownMenu(const TForm& Form)
{
    HMENU Bar = GetMenu(Window(Form));
    return Bar ? Shown(Bar) : std::vector<TShownItem>{};
}

void Choose(TForm& Form, const std::vector<int>& Path)
{
    HMENU Menu = GetMenu(Window(Form));
    // Stops before the last index, which names the item itself: {0, 2} opens submenu 0, then picks
    // its item 2.
    for (std::size_t Step = 0; Menu && Step + 1 < Path.size(); ++Step)
        Menu = GetSubMenu(Menu, Path[Step]);
    if (!Menu || Path.empty())
        return;
    // The command a click on the item sends its window.
    const UINT Command = GetMenuItemID(Menu, Path.back());
    // GetMenuItemID gives -1 for an item that opens a submenu, and such an item sends no command.
    if (Command != static_cast<UINT>(-1))
        SendMessageW(Window(Form), WM_COMMAND, MAKEWPARAM(Command, 0), 0);
}

} // namespace Probe
