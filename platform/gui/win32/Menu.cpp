// The window's menu bar built from the menu tree: captions with their access keys, the
// shortcut's name at the right edge, the glyphs drawn by the window, the shortcuts as
// accelerators of the main loop.
#include "Menu.h"
#include "Native.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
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

// The sizes each glyph is drawn at beforehand (scripts/make-win32-resources.py): 96 DPI and its
// steps of a quarter up to three times that.
constexpr int GlyphSizes[] = {16, 20, 24, 28, 32, 40, 48};

// The glyph with its coverage (the fourth byte of each pixel) premultiplied, for blending.
HBITMAP LoadPremultiplied(const std::wstring& Name, DIBSECTION& Section)
{
    auto* Glyph =
        static_cast<HBITMAP>(LoadImageW(Win32::Instance(), Name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!Glyph || GetObjectW(Glyph, sizeof Section, &Section) != sizeof Section || Section.dsBm.bmBitsPixel != 32 ||
        Section.dsBm.bmWidth != Section.dsBm.bmHeight) {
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

// How much of each of From source pixels falls in each of To pixels, as parts of the pixel: an
// average over the area, which keeps thin strokes where a nearer pick would drop them.
std::vector<double> Coverage(int From, int To)
{
    std::vector<double> Parts(static_cast<std::size_t>(From * To), 0.0);
    const double Step = static_cast<double>(From) / To;
    for (int d = 0; d < To; ++d) {
        const double Begin = d * Step;
        const double End = (d + 1) * Step;
        for (int s = static_cast<int>(Begin); s < From && s < End; ++s) {
            const double Covered = std::min(End, s + 1.0) - std::max(Begin, static_cast<double>(s));
            if (Covered > 0)
                Parts[static_cast<std::size_t>(d * From + s)] = Covered / Step;
        }
    }
    return Parts;
}

// The premultiplied square glyph From, Size pixels wide.
HBITMAP Resampled(const DIBSECTION& From, int Size)
{
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof Info.bmiHeader;
    Info.bmiHeader.biWidth = Size;
    // Bottom-up as the loaded one is, so rows match.
    Info.bmiHeader.biHeight = Size;
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    Info.bmiHeader.biCompression = BI_RGB;
    void* Bits = nullptr;
    HBITMAP Glyph = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    if (!Glyph)
        return nullptr;
    const int Source = From.dsBm.bmWidth;
    const std::vector<double> Parts = Coverage(Source, Size);
    const auto* In = static_cast<const BYTE*>(From.dsBm.bmBits);
    auto* Out = static_cast<BYTE*>(Bits);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x)
            for (int c = 0; c < 4; ++c) {
                double Sum = 0;
                for (int j = 0; j < Source; ++j) {
                    const double Row = Parts[static_cast<std::size_t>(y * Source + j)];
                    if (Row == 0)
                        continue;
                    for (int i = 0; i < Source; ++i)
                        Sum += Row * Parts[static_cast<std::size_t>(x * Source + i)] * In[(j * Source + i) * 4 + c];
                }
                Out[(y * Size + x) * 4 + c] = static_cast<BYTE>(std::clamp(Sum + 0.5, 0.0, 255.0));
            }
    GdiFlush();
    return Glyph;
}

// The glyph at Size pixels: the one drawn for that size, else the next larger (or the largest)
// resampled.
HBITMAP LoadGlyph(const std::string& Resource, int Size)
{
    if (Resource.empty())
        return nullptr;
    int Drawn = *std::prev(std::end(GlyphSizes));
    for (const int Candidate : GlyphSizes)
        if (Candidate >= Size) {
            Drawn = Candidate;
            break;
        }
    std::wstring Name = Win32::ResourceName(Resource);
    if (Drawn != GlyphSizes[0])
        Name += L"_" + std::to_wstring(Drawn);
    DIBSECTION Section{};
    HBITMAP Glyph = LoadPremultiplied(Name, Section);
    if (!Glyph || Drawn == Size)
        return Glyph;
    HBITMAP Fitted = Resampled(Section, Size);
    DeleteObject(Glyph);
    return Fitted;
}

// The item's glyph at the size the form's DPI asks for.
HBITMAP GlyphAt(TWin32MenuItem& Item, UINT Dpi)
{
    const int Size = Win32::Scaled(GlyphSizes[0], Dpi);
    if (Item.Glyph && Item.GlyphSize != Size) {
        DeleteObject(Item.Glyph);
        Item.Glyph = nullptr;
    }
    if (!Item.Glyph) {
        Item.Glyph = LoadGlyph(Item.GlyphResource, Size);
        Item.GlyphSize = Size;
    }
    return Item.Glyph;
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
        Native.GlyphResource = Shown.Glyph;
        if ((Native.Glyph = LoadGlyph(Shown.Glyph, GlyphSizes[0]))) {
            Native.GlyphSize = GlyphSizes[0];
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

bool MeasureMenuGlyph(MEASUREITEMSTRUCT& Item, UINT Dpi)
{
    if (Item.CtlType != ODT_MENU)
        return false;
    // As tall as the system's own glyph rows, with a gap before the caption as theirs have.
    const int Size = Scaled(GlyphSizes[0], Dpi);
    Item.itemWidth = static_cast<UINT>(Size + 2 * SystemMetric(SM_CXEDGE, Dpi));
    Item.itemHeight = static_cast<UINT>(std::max(Size, SystemMetric(SM_CYMENUSIZE, Dpi)));
    return true;
}

bool DrawMenuGlyph(const DRAWITEMSTRUCT& Item, UINT Dpi)
{
    TMenuItem* Owner = Item.CtlType == ODT_MENU ? ItemForCommand(Item.itemID) : nullptr;
    HBITMAP Glyph = Owner ? GlyphAt(TNativeAccess::Item(*Owner), Dpi) : nullptr;
    if (!Glyph)
        return false;
    const int Size = TNativeAccess::Item(*Owner).GlyphSize;
    HDC Memory = CreateCompatibleDC(Item.hDC);
    HGDIOBJ Old = SelectObject(Memory, Glyph);
    const int Left = Item.rcItem.left;
    const int Top = Item.rcItem.top + (Item.rcItem.bottom - Item.rcItem.top - Size) / 2;
    const BLENDFUNCTION Blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(Item.hDC, Left, Top, Size, Size, Memory, 0, 0, Size, Size, Blend);
    SelectObject(Memory, Old);
    DeleteDC(Memory);
    return true;
}

void RemeasureMenu(HMENU Bar)
{
    for (int Level = 0; Level < GetMenuItemCount(Bar); ++Level) {
        HMENU Popup = GetSubMenu(Bar, Level);
        for (int At = 0; Popup && At < GetMenuItemCount(Popup); ++At) {
            MENUITEMINFOW Info{};
            Info.cbSize = sizeof Info;
            Info.fMask = MIIM_BITMAP;
            // Setting the item again drops the size the menu kept for it.
            if (GetMenuItemInfoW(Popup, static_cast<UINT>(At), TRUE, &Info) && Info.hbmpItem == HBMMENU_CALLBACK)
                SetMenuItemInfoW(Popup, static_cast<UINT>(At), TRUE, &Info);
        }
    }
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
