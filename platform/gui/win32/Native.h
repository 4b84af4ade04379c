#pragma once
// The Win32 backend's own view (and its tests') of the windows behind the components.
#include "Backend.h"
#include "Menu.h"
#include "PeerKey.h"

#include <windows.h>

#include <string>
#include <string_view>

// The window of a control, which goes with its peer. Every control is a child window of its
// form, as in a dialog, so that a list inside a frame notifies the form itself.
class TWindowHolder {
public:
    virtual ~TWindowHolder()
    {
        if (Window_)
            DestroyWindow(Window_);
    }
    HWND Window() const { return Window_; }

protected:
    HWND Window_ = nullptr;
};

namespace Win32 {
// Puts the control's window in the form its parent sits in (a hidden parking window until it has
// one), at the control's place; the controls inside it follow.
void SetParentWindow(TControl& Control);
void PlaceWindow(const TControl& Control);
} // namespace Win32

template <class TPeer>
class TWindowPeer : public TPeer, public TWindowHolder {
public:
    explicit TWindowPeer(TControl& Owner) : Owner_(Owner) {}
    void SetParent(TControl*) override { Win32::SetParentWindow(Owner_); }
    void SetBounds(const TBounds&) override { Win32::PlaceWindow(Owner_); }
    void SetFocus() override { ::SetFocus(Window_); }
    bool Focused() const override { return GetFocus() == Window_; }

protected:
    TControl& Owner_;
};

// A menu item's command number and glyph inside a menu, or the menu an item of the menu bar
// opens.
struct TWin32MenuItem final : TMenuItemPeer {
    ~TWin32MenuItem() override;
    UINT Command = 0;
    HMENU Popup = nullptr;
    // Made again when the menu is drawn at another size.
    std::string GlyphResource;
    HBITMAP Glyph = nullptr;
    int GlyphSize = 0;
};

namespace Win32 {
// How many characters the open dialog's name may take, its ending zero included: the longest
// path the wide file calls accept.
constexpr unsigned DialogNameRoom = 32768;
} // namespace Win32

struct TNativeAccess {
    static HWND Window(const TControl& Control)
    {
        return dynamic_cast<TWindowHolder&>(Control.Peer(TPeerKey())).Window();
    }
    static TWin32MenuItem& Item(const TMenuItem& Item) { return static_cast<TWin32MenuItem&>(Item.Peer(TPeerKey())); }
};

namespace Win32 {

HINSTANCE Instance();
// The stored layout is in pixels at 96 dots per inch; a window shows it at its form's DPI.
constexpr UINT LayoutDpi = USER_DEFAULT_SCREEN_DPI;
inline int Scaled(int Length, UINT Dpi)
{
    return MulDiv(Length, static_cast<int>(Dpi), static_cast<int>(LayoutDpi));
}
// A font keeps its size in points at every scale: the stored height at 96 DPI stands for a whole
// number of points (16 pixels are 12 points), drawn in the pixels that size takes at Dpi.
inline int FontPixels(int HeightAt96, UINT Dpi)
{
    constexpr int PointsPerInch = 72;
    return MulDiv(MulDiv(HeightAt96, PointsPerInch, static_cast<int>(LayoutDpi)), static_cast<int>(Dpi), PointsPerInch);
}
// The DPI the system gives the window: its monitor's where the system tells it (Windows 10
// 1607 on), else the screen's.
UINT SystemDpi(HWND Window);
// The DPI the form the window sits in is laid out at (LayoutDpi for a window in no form).
UINT DpiOf(HWND Window);
// GetSystemMetricsForDpi and AdjustWindowRectExForDpi where the system has them; else the
// system's own DPI answers.
int SystemMetric(int Index, UINT Dpi);
void AdjustFrame(RECT& Frame, HWND Window, UINT Dpi);
// A font of the name at the height given at 96 DPI, drawn at Dpi, with the Turkish character
// set; the caller deletes it. The default font is made once, at 96 DPI, for controls in no form.
HFONT NewFont(const std::string& Name, int HeightAt96, UINT Dpi);
HFONT DefaultFont();
// Creates a child window of the parking window (see SetParentWindow). Object reaches the
// window's procedure with WM_NCCREATE (see WindowProcedure).
HWND CreateControl(const wchar_t* ClassName, DWORD Style, DWORD ExStyle, void* Object = nullptr);

// The object of one of our windows, null before WM_NCCREATE or for a window made without one.
template <class TWindow>
TWindow* ObjectOf(HWND Window)
{
    return reinterpret_cast<TWindow*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
}
// What a message goes to when no object takes it: DefWindowProcW, or the procedure of the
// system's class a class of ours is made over.
template <class TWindow>
inline WNDPROC BaseProcedure = DefWindowProcW;
// The one procedure of every window class of ours. The object handed to CreateWindowEx is kept
// at WM_NCCREATE, and every later message finds it the same way, without a look-up in the window
// server, and goes to its HandleMessage. A class owes nothing else.
// https://learn.microsoft.com/windows/win32/learnwin32/managing-application-state-
template <class TWindow>
LRESULT CALLBACK WindowProcedure(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam)
{
    if (Message == WM_NCCREATE)
        SetWindowLongPtrW(Window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<const CREATESTRUCTW*>(LParam)->lpCreateParams));
    if (TWindow* Object = ObjectOf<TWindow>(Window))
        return Object->HandleMessage(Window, Message, WParam, LParam);
    return CallWindowProcW(BaseProcedure<TWindow>, Window, Message, WParam, LParam);
}
// Registers a window class of ours: its windows' messages go to Procedure, and it is made over
// the system's class BasedOn when one is named (its look and behaviour kept). Gives the
// procedure the class falls back on.
WNDPROC RegisterWindowClass(const wchar_t* Name, WNDPROC Procedure, const wchar_t* BasedOn);
// The class of TWindow's windows, registered on first use.
template <class TWindow>
const wchar_t* WindowClass(const wchar_t* Name, const wchar_t* BasedOn = nullptr)
{
    static const WNDPROC Base = BaseProcedure<TWindow> = RegisterWindowClass(Name, WindowProcedure<TWindow>, BasedOn);
    (void)Base;
    return Name;
}
// The window's text and back, in UTF-8 as the program's paths are: a caption may show one.
std::string WindowText(HWND Window);
void SetWindowTextUtf8(HWND Window, const std::string& Text);
// A row's bytes as the list shows them, one code page 1254 character per byte (into Row, whose
// room is reused), and back.
void FromRowBytes(std::string_view Bytes, std::wstring& Row);
std::string ToRowBytes(std::wstring_view Row);
// Our resource name of a picture ("glyph-open") as the name of the resource script's entry
// ("GLYPH_OPEN").
std::wstring ResourceName(std::string_view Name);
// The menu item a WM_COMMAND from a menu or an accelerator names, or null.
TMenuItem* ItemForCommand(UINT Command);
// The native menu bar of a menu tree; each item gets its command number and glyph.
HMENU BuildMenuBar(const TMainMenu& Menu);
// The glyph of a menu item, measured and drawn for the window that owns the menu.
bool MeasureMenuGlyph(MEASUREITEMSTRUCT& Item, UINT Dpi);
bool DrawMenuGlyph(const DRAWITEMSTRUCT& Item, UINT Dpi);
// The menu measures its glyphs again the next time it opens (after the DPI changed).
void RemeasureMenu(HMENU Bar);
// A box that disables every window of the program while it is open (MB_TASKMODAL). It gives
// neither the activation nor the focus back when it goes (the windows are still disabled then):
// the core does, around every box it asks for.
int ShowTaskModalBox(const std::string& Text, const std::string& Title, UINT Style);
// The accelerators of the form's menu (the items' shortcuts), for the message loop.
HACCEL Accelerators();

} // namespace Win32
