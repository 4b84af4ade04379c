// The window at another scale than 96 DPI, as WM_DPICHANGED brings it (a move to another
// monitor, or the user changing the scale): the window takes the rectangle the system suggests,
// every control its stored bounds scaled, the list its row height, the form a new font. The
// program started at a scale is tests/win32/dpi-run.sh's.
#include "Canvas.h"
#include "Form.h"
#include "GroupBox.h"
#include "ListBox.h"
#include "Native.h"
#include "ProgressBar.h"
#include "Unit1.h"
#include "WindowPlace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

HFONT FontOf(HWND Window)
{
    return reinterpret_cast<HFONT>(SendMessageW(Window, WM_GETFONT, 0, 0));
}

LONG FontHeight(HFONT Font)
{
    LOGFONTW Described{};
    return GetObjectW(Font, sizeof Described, &Described) ? Described.lfHeight : 0;
}

// What the system passes: the new DPI twice (across and down) and where it would have the window.
void ChangeDpi(HWND Form, UINT Dpi, const RECT& Suggested)
{
    SendMessageW(Form, WM_DPICHANGED, MAKEWPARAM(Dpi, Dpi), reinterpret_cast<LPARAM>(&Suggested));
}

class ADpiChange : public ::testing::TestWithParam<UINT> {
protected:
    void SetUp() override { Window.Show(); }

    TForm1 Window{nullptr};
    HWND Form = TNativeAccess::Window(Window);
    std::vector<const TControl*> Controls{Window.GroupBox1, Window.List1, Window.p1};
};

// The edges of each control are the stored ones times the DPI over 96, to the nearest pixel.
TEST_P(ADpiChange, TakesTheSuggestedRectangleAndScalesEveryControlTheRowsAndTheFont)
{
    const UINT Dpi = GetParam();
    const double Scale = Dpi / 96.0;
    const HFONT OldFont = FontOf(Form);
    const LONG OldHeight = FontHeight(OldFont);
    const RECT Suggested{40, 30, 40 + static_cast<LONG>(320 * Scale), 30 + static_cast<LONG>(200 * Scale)};
    ChangeDpi(Form, Dpi, Suggested);

    RECT Outer{};
    GetWindowRect(Form, &Outer);
    EXPECT_EQ(Outer.left, Suggested.left);
    EXPECT_EQ(Outer.top, Suggested.top);
    EXPECT_EQ(Outer.right, Suggested.right);
    EXPECT_EQ(Outer.bottom, Suggested.bottom);
    EXPECT_EQ(Win32::DpiOf(Form), Dpi);

    for (const TControl* Control : Controls) {
        const RECT Place = PlaceInForm(TNativeAccess::Window(*Control));
        const int Left = Control->Left() + (Control->Parent() == &Window ? 0 : Control->Parent()->Left());
        const int Top = Control->Top() + (Control->Parent() == &Window ? 0 : Control->Parent()->Top());
        EXPECT_NEAR(Place.left, Left * Scale, 0.5) << Control->Name();
        EXPECT_NEAR(Place.top, Top * Scale, 0.5) << Control->Name();
        EXPECT_NEAR(Place.right, (Left + Control->Width()) * Scale, 0.5) << Control->Name();
        EXPECT_NEAR(Place.bottom, (Top + Control->Height()) * Scale, 0.5) << Control->Name();
    }
    HWND List = TNativeAccess::Window(*Window.List1);
    EXPECT_NEAR(static_cast<double>(SendMessageW(List, LB_GETITEMHEIGHT, 0, 0)), Window.List1->ItemHeight() * Scale,
                0.5);

    const HFONT NewFont = FontOf(Form);
    EXPECT_NE(NewFont, OldFont);
    EXPECT_EQ(GetObjectType(OldFont), 0u) << "the font of the old scale is deleted";
    // The stored 11 pixels are 8 points, and 8 points at this DPI.
    EXPECT_EQ(-OldHeight, 11);
    EXPECT_EQ(-FontHeight(NewFont), MulDiv(8, static_cast<int>(Dpi), 72));
    for (const TControl* Control : Controls)
        EXPECT_EQ(FontOf(TNativeAccess::Window(*Control)), NewFont) << Control->Name();
}

// Back at 96 DPI the window is what it was to the pixel, and a bounds set later is scaled too.
TEST_P(ADpiChange, IsLaidOutAtTheNewScaleUntilItChangesBack)
{
    const UINT Dpi = GetParam();
    HWND List = TNativeAccess::Window(*Window.List1);
    RECT Before{};
    GetWindowRect(Form, &Before);
    std::vector<RECT> Places;
    for (const TControl* Control : Controls)
        Places.push_back(PlaceInForm(TNativeAccess::Window(*Control)));
    const LRESULT Rows = SendMessageW(List, LB_GETITEMHEIGHT, 0, 0);
    const LONG Height = FontHeight(FontOf(Form));

    ChangeDpi(Form, Dpi, RECT{Before.left, Before.top, Before.left + 600, Before.top + 400});
    Window.List1->SetWidth(Window.List1->Width() - 40);
    const RECT Narrower = PlaceInForm(List);
    EXPECT_NEAR(Narrower.right - Narrower.left, Window.List1->Width() * (Dpi / 96.0), 1.0);
    Window.List1->SetWidth(Window.List1->Width() + 40);

    ChangeDpi(Form, 96, Before);
    RECT After{};
    GetWindowRect(Form, &After);
    EXPECT_TRUE(EqualRect(&After, &Before));
    for (std::size_t i = 0; i < Controls.size(); ++i) {
        const RECT Place = PlaceInForm(TNativeAccess::Window(*Controls[i]));
        EXPECT_TRUE(EqualRect(&Place, &Places[i])) << Controls[i]->Name();
    }
    EXPECT_EQ(SendMessageW(List, LB_GETITEMHEIGHT, 0, 0), Rows);
    EXPECT_EQ(FontHeight(FontOf(Form)), Height);
}

// A glyph is measured and drawn at the size the DPI asks for, from a drawing made for that size
// where there is one and resampled from a larger one where there is not.
TEST_P(ADpiChange, DrawsTheMenuGlyphsAtTheScaledSize)
{
    const UINT Dpi = GetParam();
    const int Size = MulDiv(16, static_cast<int>(Dpi), 96);
    ChangeDpi(Form, Dpi, RECT{0, 0, 800, 600});
    const TMenuItem& Item = *Window.OpenPakFile1;
    MEASUREITEMSTRUCT Measured{};
    Measured.CtlType = ODT_MENU;
    Measured.itemID = TNativeAccess::Item(Item).Command;
    ASSERT_TRUE(Win32::MeasureMenuGlyph(Measured, Dpi));
    EXPECT_GE(static_cast<int>(Measured.itemWidth), Size + 4) << "a gap after the glyph";
    EXPECT_GE(static_cast<int>(Measured.itemHeight), Size);

    const TCanvas Canvas(Size + 8, Size + 8, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DRAWITEMSTRUCT Draw{};
    Draw.CtlType = ODT_MENU;
    Draw.itemID = TNativeAccess::Item(Item).Command;
    Draw.hDC = Canvas.Dc();
    Draw.rcItem = RECT{0, 0, Size + 8, Size + 8};
    EXPECT_TRUE(Win32::DrawMenuGlyph(Draw, Dpi));
    BITMAP Glyph{};
    ASSERT_TRUE(GetObjectW(TNativeAccess::Item(Item).Glyph, sizeof Glyph, &Glyph));
    EXPECT_EQ(Glyph.bmWidth, Size);
    EXPECT_EQ(Glyph.bmHeight, Size);
    // Drawn within its square at the item's left, vertically centred: ink in the square, none
    // right of it.
    const int Top = 4;
    int Inked = 0;
    for (int y = 0; y < Size + 8; ++y)
        for (int x = 0; x < Size + 8; ++x)
            if (Canvas.Pixel(x, y) != RGB(255, 255, 255)) {
                ++Inked;
                EXPECT_LT(x, Size) << x << "," << y;
                EXPECT_GE(y, Top) << x << "," << y;
                EXPECT_LT(y, Top + Size) << x << "," << y;
            }
    EXPECT_GT(Inked, Size * Size / 8) << "the folder is drawn";
}

// 120, 144 and 192 DPI have drawings of their own (20, 24 and 32 pixels); 216 DPI's 36 pixels are
// resampled from the 40-pixel one.
INSTANTIATE_TEST_SUITE_P(Win32, ADpiChange, ::testing::Values(120u, 144u, 192u, 216u),
                         [](const auto& Info) { return "At" + std::to_string(Info.param) + "Dpi"; });

} // namespace
