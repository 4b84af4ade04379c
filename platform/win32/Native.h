#pragma once
// The Win32 implementation's (and its tests') view of the windows behind the components.
#include "Component.h"
#include "Menu.h"

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

struct TControl::TImpl {
    HWND Window = nullptr;
    // Where the control sits in its parent's client area. Every control is a child window of
    // its form, as in a dialog, so that a list inside a frame notifies the form itself.
    RECT Bounds{};
    std::vector<TControl*> Children;
};

struct TMenuItem::TImpl {
    UINT Command = 0;      // an item inside a menu
    HMENU Popup = nullptr; // an item of the menu bar, which opens a menu
    HBITMAP Glyph = nullptr;
};

struct TNativeAccess {
    static HWND Window(const TControl& Control) { return Control.Impl_->Window; }
    static TControl::TImpl& Impl(const TControl& Control) { return *Control.Impl_; }
    static TMenuItem::TImpl& Item(const TMenuItem& Item) { return *Item.Impl_; }
};

namespace Win32 {

HINSTANCE Instance();
// The form's font, Tahoma at 11 pixels with the Turkish character set; every control uses it.
HFONT FormFont();
// Creates a child window of the form of Owner's control tree once it has a parent; until then
// the window is a child of a hidden parking window.
HWND CreateControl(const wchar_t* ClassName, DWORD Style, DWORD ExStyle);
// The window's text and back, in the system's ANSI code page as the program's paths are.
std::string WindowText(HWND Window);
void SetWindowTextBytes(HWND Window, const std::string& Text);
// A row's bytes as the list shows them, one code page 1254 character per byte, and back.
std::wstring FromRowBytes(std::string_view Bytes);
std::string ToRowBytes(std::wstring_view Row);
// A resource path of the stored layout (":/glyph-open.svg") as the name of the resource
// script's entry ("GLYPH_OPEN").
std::wstring ResourceName(std::string_view Path);
// The menu item a WM_COMMAND from a menu or an accelerator names, or null.
TMenuItem* ItemForCommand(UINT Command);
// The native menu bar of a menu tree; each item gets its command number and glyph.
HMENU BuildMenuBar(const TMainMenu& Menu);
// The glyph of a menu item, measured and drawn for the window that owns the menu.
bool MeasureMenuGlyph(MEASUREITEMSTRUCT& Item);
bool DrawMenuGlyph(const DRAWITEMSTRUCT& Item);
// The accelerators of the form's menu (the items' shortcuts), for the message loop.
HACCEL Accelerators();

} // namespace Win32
