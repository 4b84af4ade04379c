// The window's menu bar built from the menu tree: captions with their access keys, the
// shortcut's name at the right edge, the glyphs as item bitmaps, the shortcuts as accelerators.
#include "ImageList.h"
#include "Menu.h"
#include "Native.h"
#include "TextRules.h"

#include <map>
#include <vector>

namespace {

// Holds plain pointers from command number to item, entered by AddItems and removed by
// ForgetMenuItem, so an item must be forgotten before it is destroyed.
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

UINT NextCommand()
{
    // The count carries on through later menus, so items of two menus built one after the other
    // get different numbers.
    static UINT Command = 1000;
    return Command++;
}

// The function keys by name; the program's shortcuts are all of them.
WORD VirtualKeyOf(const std::string& Name)
{
    if (Name.size() >= 2 && Name[0] == 'F') {
        // "F5" gives 5 and so VK_F1 + 4; "F0", "F25" or letters after the F, which atoi reads as
        // 0, end as 0, meaning no key.
        const int Number = std::atoi(Name.c_str() + 1);
        if (Number >= 1 && Number <= 24)
            return static_cast<WORD>(VK_F1 + Number - 1);
    }
    return 0;
}

// The glyph drawn over the menu's own colour: its fourth byte holds the drawing's coverage.
HBITMAP GlyphOf(const TMainMenu& Menu, const TMenuItem& Item)
{
    const int Index = Item.ImageIndex();
    if (!Menu.Images || Index < 0 || Index >= static_cast<int>(Menu.Images->Images.size()))
        return nullptr;
    const std::wstring Name = Win32::ResourceName(Menu.Images->Images[static_cast<std::size_t>(Index)]);
    auto* Source = static_cast<HBITMAP>(
        LoadImageW(Win32::Instance(), Name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!Source)
        return nullptr;
    DIBSECTION Section{};
    // The loop below steps four bytes a pixel and reads the fourth, so only a 32-bit DIB section
    // will do; its rows have no padding and form one run.
    if (GetObjectW(Source, sizeof Section, &Section) != sizeof Section || Section.dsBm.bmBitsPixel != 32) {
        DeleteObject(Source);
        return nullptr;
    }
    const COLORREF Back = GetSysColor(COLOR_MENU);
    auto* Pixels = static_cast<BYTE*>(Section.dsBm.bmBits);
    const auto Blend = [](BYTE Over, BYTE Under, BYTE Alpha) {
        // Adding 127 rounds to nearest: 200 over 240 at coverage 128 is (25600 + 30480 + 127) /
        // 255 = 220. Coverage 0 leaves the menu's colour, 255 the glyph's.
        return static_cast<BYTE>((Over * Alpha + Under * (255 - Alpha) + 127) / 255);
    };
    for (LONG i = 0; i < Section.dsBm.bmWidth * Section.dsBm.bmHeight; ++i) {
        BYTE* Pixel = Pixels + i * 4;
        const BYTE Alpha = Pixel[3];
        // The bitmap stores blue first, unlike a COLORREF, whose lowest byte is red.
        Pixel[0] = Blend(Pixel[0], GetBValue(Back), Alpha);
        Pixel[1] = Blend(Pixel[1], GetGValue(Back), Alpha);
        Pixel[2] = Blend(Pixel[2], GetRValue(Back), Alpha);
        Pixel[3] = 0;
    }
    return Source;
}

std::vector<std::string> LevelCaptions(const TMenuItem& Parent)
{
    std::vector<std::string> Captions;
    for (const TMenuItem* Item : Parent.Items())
        Captions.push_back(Item->Caption());
    // The callers pair captions with items by index, so order and count must stay those of
    // Parent.Items().
    return WithAccessKeys(Captions);
}

void AddItems(const TMainMenu& Menu, const TMenuItem& Parent, HMENU Into)
{
    const auto Captions = LevelCaptions(Parent);
    for (std::size_t i = 0; i < Parent.Items().size(); ++i) {
        TMenuItem* Item = Parent.Items()[i];
        auto& Native = TNativeAccess::Item(*Item);
        Native.Command = NextCommand();
        Commands()[Native.Command] = Item;
        std::string Text = Captions[i];
        if (!Item->ShortCut().empty()) {
            // The menu sets whatever follows the tab in its right-hand column. A name that is no
            // function key is still shown but gets no accelerator.
            Text += "\t" + Item->ShortCut();
            if (const WORD Key = VirtualKeyOf(Item->ShortCut()))
                Keys().push_back({FVIRTKEY, Key, static_cast<WORD>(Native.Command)});
        }
        AppendMenuA(Into, MF_STRING, Native.Command, Text.c_str());
        // Kept in the peer because the menu does not own an item's bitmap; ForgetMenuItem deletes
        // it.
        if ((Native.Glyph = GlyphOf(Menu, *Item))) {
            MENUITEMINFOW Info{};
            Info.cbSize = sizeof Info;
            Info.fMask = MIIM_BITMAP;
            Info.hbmpItem = Native.Glyph;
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

HACCEL Accelerators()
{
    return KeyTable();
}

HMENU BuildMenuBar(const TMainMenu& Menu)
{
    HMENU Bar = CreateMenu();
    const TMenuItem& Top = *Menu.Items();
    const auto Captions = LevelCaptions(Top);
    for (std::size_t i = 0; i < Top.Items().size(); ++i) {
        TMenuItem* Item = Top.Items()[i];
        HMENU Popup = CreatePopupMenu();
        TNativeAccess::Item(*Item).Popup = Popup;
        AddItems(Menu, *Item, Popup);
        AppendMenuA(Bar, MF_POPUP, reinterpret_cast<UINT_PTR>(Popup), Captions[i].c_str());
    }
    // The table is remade from the keys of all items not yet forgotten, so a handle taken earlier
    // from Accelerators() is no longer valid after this.
    if (KeyTable())
        DestroyAcceleratorTable(KeyTable());
    KeyTable() = Keys().empty() ? nullptr : CreateAcceleratorTableW(Keys().data(), static_cast<int>(Keys().size()));
    return Bar;
}

void ForgetMenuItem(TMenuItem& Item)
{
    auto& Native = TNativeAccess::Item(Item);
    // Both removals look up by Command, so they come before the reset that sets it to zero.
    Commands().erase(Native.Command);
    std::erase_if(Keys(), [&](const ACCEL& Key) { return Key.cmd == Native.Command; });
    if (Native.Glyph)
        DeleteObject(Native.Glyph);
    Native = {};
}

} // namespace Win32
