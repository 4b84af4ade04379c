// The window's menu bar built from the menu tree: captions with their access keys, the
// shortcut's name at the right edge, the glyphs drawn by the window, the shortcuts as
// accelerators of the main loop.
#include "Menu.h"
#include "Native.h"

#include <cstdlib>
#include <map>
#include <vector>

namespace {

std::map<UINT, TMenuItem*>& Commands()
{
    static std::map<UINT, TMenuItem*> Items;
    return Items;
}

std::vector<ACCEL>& Keys()
{
    static std::vector<ACCEL> Table;
    return Table;
}

HACCEL& KeyTable()
{
    static HACCEL Table = nullptr;
    return Table;
}

// A command number fits the 16 bits a WM_COMMAND carries; numbers are reused after a long run.
UINT NextCommand()
{
    static UINT Command = 1000;
    while (Commands().count(Command) || Command > 0xFFFF)
        Command = Command > 0xFFFF ? 1000 : Command + 1;
    return Command++;
}

// The function keys by name; the program's shortcuts are all of them.
WORD VirtualKeyOf(const std::string& Name)
{
    if (Name.size() >= 2 && Name[0] == 'F') {
        const int Number = std::atoi(Name.c_str() + 1);
        if (Number >= 1 && Number <= 24)
            return static_cast<WORD>(VK_F1 + Number - 1);
    }
    return 0;
}

// The glyph with its coverage (the fourth byte of each pixel) premultiplied, for blending.
HBITMAP LoadGlyph(const std::string& Resource)
{
    if (Resource.empty())
        return nullptr;
    const std::wstring Name = Win32::ResourceName(Resource);
    auto* Glyph =
        static_cast<HBITMAP>(LoadImageW(Win32::Instance(), Name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    DIBSECTION Section{};
    if (!Glyph || GetObjectW(Glyph, sizeof Section, &Section) != sizeof Section || Section.dsBm.bmBitsPixel != 32) {
        if (Glyph)
            DeleteObject(Glyph);
        return nullptr;
    }
    auto* Pixel = static_cast<BYTE*>(Section.dsBm.bmBits);
    for (LONG i = 0; i < Section.dsBm.bmWidth * Section.dsBm.bmHeight; ++i, Pixel += 4) {
        const unsigned Alpha = Pixel[3];
        for (int c = 0; c < 3; ++c)
            Pixel[c] = static_cast<BYTE>((Pixel[c] * Alpha + 127) / 255);
    }
    return Glyph;
}

void AddItems(const TMainMenu& Menu, const TMenuItem& Level, HMENU Into)
{
    for (const TShownMenuItem& Shown : ShownItems(Menu, Level)) {
        auto& Native = TNativeAccess::Item(*Shown.Item);
        Native.Command = NextCommand();
        Commands()[Native.Command] = Shown.Item;
        // The key itself belongs to the window's accelerators.
        if (const WORD Key = Shown.ShortCut.empty() ? 0 : VirtualKeyOf(Shown.ShortCut))
            Keys().push_back({FVIRTKEY, Key, static_cast<WORD>(Native.Command)});
        AppendMenuA(Into, MF_STRING, Native.Command, MenuText(Shown).c_str());
        // The menu asks the window to draw the glyph (WM_DRAWITEM), so it is blended over the
        // item's own background, highlighted or not, rather than inverted as a plain bitmap is.
        if ((Native.Glyph = LoadGlyph(Shown.Glyph))) {
            MENUITEMINFOW Info{};
            Info.cbSize = sizeof Info;
            Info.fMask = MIIM_BITMAP;
            Info.hbmpItem = HBMMENU_CALLBACK;
            SetMenuItemInfoW(Into, Native.Command, FALSE, &Info);
        }
    }
}

} // namespace

namespace Win32 {

TMenuItem* ItemForCommand(UINT Command)
{
    const auto Found = Commands().find(Command);
    return Found == Commands().end() ? nullptr : Found->second;
}

bool MeasureMenuGlyph(MEASUREITEMSTRUCT& Item)
{
    if (Item.CtlType != ODT_MENU)
        return false;
    // As tall as the system's own glyph rows, with a gap before the caption as theirs have.
    Item.itemWidth = static_cast<UINT>(16 + 2 * GetSystemMetrics(SM_CXEDGE));
    Item.itemHeight = static_cast<UINT>(GetSystemMetrics(SM_CYMENUSIZE));
    return true;
}

bool DrawMenuGlyph(const DRAWITEMSTRUCT& Item)
{
    const TMenuItem* Owner = Item.CtlType == ODT_MENU ? ItemForCommand(Item.itemID) : nullptr;
    HBITMAP Glyph = Owner ? TNativeAccess::Item(*Owner).Glyph : nullptr;
    if (!Glyph)
        return false;
    HDC Memory = CreateCompatibleDC(Item.hDC);
    HGDIOBJ Old = SelectObject(Memory, Glyph);
    const int Left = Item.rcItem.left;
    const int Top = Item.rcItem.top + (Item.rcItem.bottom - Item.rcItem.top - 16) / 2;
    const BLENDFUNCTION Blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(Item.hDC, Left, Top, 16, 16, Memory, 0, 0, 16, 16, Blend);
    SelectObject(Memory, Old);
    DeleteDC(Memory);
    return true;
}

HACCEL Accelerators()
{
    return KeyTable();
}

HMENU BuildMenuBar(const TMainMenu& Menu)
{
    HMENU Bar = CreateMenu();
    for (const TShownMenuItem& Shown : ShownItems(Menu, *Menu.Items())) {
        HMENU Popup = CreatePopupMenu();
        TNativeAccess::Item(*Shown.Item).Popup = Popup;
        AddItems(Menu, *Shown.Item, Popup);
        AppendMenuA(Bar, MF_POPUP, reinterpret_cast<UINT_PTR>(Popup), Shown.Caption.c_str());
    }
    if (KeyTable())
        DestroyAcceleratorTable(KeyTable());
    KeyTable() = Keys().empty() ? nullptr : CreateAcceleratorTableW(Keys().data(), static_cast<int>(Keys().size()));
    return Bar;
}

} // namespace Win32

TWin32MenuItem::~TWin32MenuItem()
{
    Commands().erase(Command);
    std::erase_if(Keys(), [&](const ACCEL& Key) { return Key.cmd == Command; });
    if (Glyph)
        DeleteObject(Glyph);
}

std::unique_ptr<TMenuItemPeer> NewMenuItemPeer(TMenuItem&)
{
    return std::make_unique<TWin32MenuItem>();
}
