// The Win32 controls behind the platform's classes, looked at through their own windows. What
// every backend that draws shows of the list and the bar is the contract suite's (tests/contract).
#include "Canvas.h"
#include "Form.h"
#include "GroupBox.h"
#include "ListBox.h"
#include "Native.h"
#include "ProgressBar.h"
#include "Unit1.h"
#include "WindowPlace.h"
#include "WindowText.h"

#include <commctrl.h>

#include <gtest/gtest.h>

namespace {

TEST(ProgressBar, TheCommonControlIsSmoothAndFollowsTheBar)
{
    TProgressBar Bar(nullptr);
    HWND Native = TNativeAccess::Window(Bar);
    wchar_t Class[32] = {};
    GetClassNameW(Native, Class, 32);
    EXPECT_STREQ(Class, PROGRESS_CLASSW);
    // The handle was fetched before SetSmooth and is asked again after it, so the style has to
    // change on this same window; a control made anew would leave Native stale.
    EXPECT_FALSE(GetWindowLongW(Native, GWL_STYLE) & PBS_SMOOTH);
    Bar.SetSmooth(true);
    EXPECT_TRUE(GetWindowLongW(Native, GWL_STYLE) & PBS_SMOOTH);
    Bar.SetMax(3);
    // Five steps against a maximum of 3 go 1, 2, 3, 3, 3: the bar stays full and does not start
    // again from 0.
    for (int i = 0; i < 5; ++i)
        Bar.StepBy(1);
    EXPECT_EQ(SendMessageW(Native, PBM_GETPOS, 0, 0), 3);
    // FALSE asks for the upper limit of the range; TRUE would give the lower one.
    EXPECT_EQ(SendMessageW(Native, PBM_GETRANGE, FALSE, 0), 3);
    Bar.SetPosition(0);
    EXPECT_EQ(SendMessageW(Native, PBM_GETPOS, 0, 0), 0);
    EXPECT_EQ(GetWindowTextLengthW(Native), 0);
}

// The framework builds a new fixture for each test, so no test sees a window another one has shown
// or changed.
class MainWindow : public ::testing::Test {
protected:
    TForm1 Window{nullptr};
    // Members are initialised in the order they are declared, so this must stay below Window,
    // whose handle it takes.
    HWND Form = TNativeAccess::Window(Window);
};

TEST_F(MainWindow, IsAFixedWindowWithItsClientAreaAndTheControlsInPlace)
{
    Window.Show();
    RECT Client{};
    // A client rectangle starts at 0, 0, so right and bottom are the width and the height.
    GetClientRect(Form, &Client);
    EXPECT_EQ(Client.right, 306);
    EXPECT_EQ(Client.bottom, 146);
    const LONG Style = GetWindowLongW(Form, GWL_STYLE);
    EXPECT_FALSE(Style & WS_THICKFRAME);
    EXPECT_FALSE(Style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(Style & WS_MINIMIZEBOX);
    EXPECT_TRUE(Style & WS_SYSMENU);
    RECT Outer{};
    GetWindowRect(Form, &Outer);
    EXPECT_EQ(Outer.left, 190);
    EXPECT_EQ(Outer.top, 105);
    EXPECT_EQ(Utf8(WindowTextW(Form)), "Vostrel");

    // The list sits in the frame but is the form's own child, so the form hears of it.
    HWND List = TNativeAccess::Window(*Window.List1);
    EXPECT_EQ(GetParent(List), Form);
    const RECT ListPlace = PlaceInForm(List);
    EXPECT_EQ(ListPlace.left, 4);
    EXPECT_EQ(ListPlace.top, 14);
    EXPECT_EQ(ListPlace.right - ListPlace.left, 295);
    EXPECT_EQ(ListPlace.bottom - ListPlace.top, 111);
    EXPECT_EQ(SendMessageW(List, LB_GETITEMHEIGHT, 0, 0), 13);
    EXPECT_FALSE(GetWindowLongW(List, GWL_STYLE) & WS_HSCROLL);

    HWND Frame = TNativeAccess::Window(*Window.GroupBox1);
    // A button's type is a number in the low bits and not a flag of its own, so it is masked out
    // and compared whole.
    EXPECT_EQ(GetWindowLongW(Frame, GWL_STYLE) & BS_TYPEMASK, BS_GROUPBOX);
    EXPECT_EQ(Utf8(WindowTextW(Frame)), "Pak File");
    const RECT BarPlace = PlaceInForm(TNativeAccess::Window(*Window.p1));
    EXPECT_EQ(BarPlace.top, 130);
    // 130 + 16 = 146: the bar ends exactly at the bottom of the client area.
    EXPECT_EQ(BarPlace.bottom - BarPlace.top, 16);
    EXPECT_TRUE(GetWindowLongW(TNativeAccess::Window(*Window.p1), GWL_STYLE) & PBS_SMOOTH);
}

TEST_F(MainWindow, TheFontIsTahomaAt11PixelsWithTheTurkishCharacterSet)
{
    for (HWND Control : {TNativeAccess::Window(*Window.List1), TNativeAccess::Window(*Window.GroupBox1)}) {
        // The handle still belongs to whoever gave it to the control, so it is not deleted here. A
        // control left with the system font answers null, and GetObjectW then fails the test.
        auto* Font = reinterpret_cast<HFONT>(SendMessageW(Control, WM_GETFONT, 0, 0));
        LOGFONTW Described{};
        ASSERT_TRUE(GetObjectW(Font, sizeof Described, &Described));
        EXPECT_STREQ(Described.lfFaceName, L"Tahoma");
        // A negative height measures the characters without their internal leading; a positive 11
        // would measure the whole cell and give smaller letters.
        EXPECT_EQ(Described.lfHeight, -11);
        EXPECT_EQ(Described.lfCharSet, TURKISH_CHARSET);
    }
}

// The captions and the shortcut as shown are the contract suite's; the glyphs are drawn by the
// window itself.
TEST_F(MainWindow, EveryMenuItemHasItsGlyphDrawnByTheWindowAndNoneIsASeparator)
{
    HMENU Bar = GetMenu(Form);
    ASSERT_NE(Bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(Bar), 2);
    HMENU File = GetSubMenu(Bar, 0);
    HMENU Help = GetSubMenu(Bar, 1);
    ASSERT_EQ(GetMenuItemCount(File), 3);
    ASSERT_EQ(GetMenuItemCount(Help), 2);
    for (HMENU Menu : {File, Help})
        for (int i = 0; i < GetMenuItemCount(Menu); ++i) {
            MENUITEMINFOW Info{};
            Info.cbSize = sizeof Info;
            Info.fMask = MIIM_BITMAP | MIIM_FTYPE | MIIM_ID;
            // TRUE makes i a position in the menu; with FALSE it would be taken as a command
            // identifier.
            ASSERT_TRUE(GetMenuItemInfoW(Menu, static_cast<UINT>(i), TRUE, &Info));
            EXPECT_FALSE(Info.fType & MFT_SEPARATOR);
            // The window draws the glyph itself, so a highlighted item keeps its colours.
            EXPECT_EQ(Info.hbmpItem, HBMMENU_CALLBACK);
            const TMenuItem* Item = Win32::ItemForCommand(Info.wID);
            ASSERT_NE(Item, nullptr);
            BITMAP Glyph{};
            ASSERT_TRUE(GetObjectW(TNativeAccess::Item(*Item).Glyph, sizeof Glyph, &Glyph)) << i;
            EXPECT_EQ(Glyph.bmWidth, 16);
            EXPECT_EQ(Glyph.bmHeight, 16);
        }
}

TEST_F(MainWindow, AGlyphIsDrawnInItsOwnColoursOverAHighlightedItem)
{
    const TMenuItem& Item = *Window.OpenPakFile1;
    HBITMAP Glyph = TNativeAccess::Item(Item).Glyph;
    DIBSECTION Section{};
    // The full size comes back only for a DIB section. A plain bitmap fills just the BITMAP part
    // and gives no pointer to its bits, which are read below.
    ASSERT_EQ(GetObjectW(Glyph, sizeof Section, &Section), static_cast<int>(sizeof Section));
    // A pixel the drawing covers fully, in the bitmap's bottom-up rows.
    const auto* Pixels = static_cast<const BYTE*>(Section.dsBm.bmBits);
    int Covered = -1;
    // 16 x 16 pixels of four bytes each, in the order blue, green, red, alpha. The search stops at
    // the first with alpha 255, where nothing of the background can show through.
    for (int i = 0; i < 256 && Covered < 0; ++i)
        if (Pixels[i * 4 + 3] == 255)
            Covered = i;
    ASSERT_GE(Covered, 0);
    const COLORREF Expected = RGB(Pixels[Covered * 4 + 2], Pixels[Covered * 4 + 1], Pixels[Covered * 4]);

    const TCanvas Canvas(16, 16, GetSysColorBrush(COLOR_HIGHLIGHT));
    DRAWITEMSTRUCT Draw{};
    Draw.CtlType = ODT_MENU;
    Draw.itemID = TNativeAccess::Item(Item).Command;
    Draw.itemState = ODS_SELECTED;
    Draw.hDC = Canvas.Dc();
    Draw.rcItem = RECT{0, 0, 16, 16};
    EXPECT_TRUE(Win32::DrawMenuGlyph(Draw, Win32::DpiOf(Form)));
    // The bitmap's rows run upwards and the canvas's downwards: index 35 is column 3 of the third
    // row from the bottom, so it is looked for at 3, 13.
    EXPECT_EQ(Canvas.Pixel(Covered % 16, 15 - Covered / 16), Expected);
    EXPECT_EQ(Canvas.Pixel(0, 15), GetSysColor(COLOR_HIGHLIGHT)) << "the uncovered corner";
}

TEST_F(MainWindow, TheWindowHasTheLorryAsItsIcon)
{
    auto* Big = reinterpret_cast<HICON>(SendMessageW(Form, WM_GETICON, ICON_BIG, 0));
    auto* Small = reinterpret_cast<HICON>(SendMessageW(Form, WM_GETICON, ICON_SMALL, 0));
    ASSERT_NE(Big, nullptr);
    ASSERT_NE(Small, nullptr);
    ICONINFO Info{};
    ASSERT_TRUE(GetIconInfo(Big, &Info));
    BITMAP Colour{};
    // An icon without a colour bitmap leaves Colour zeroed, and the width check then fails.
    GetObjectW(Info.hbmColor, sizeof Colour, &Colour);
    EXPECT_EQ(Colour.bmWidth, 32);
    // GetIconInfo makes both bitmaps for the caller, who must delete them; the icons themselves
    // stay the window's and are not destroyed.
    DeleteObject(Info.hbmColor);
    DeleteObject(Info.hbmMask);
}

} // namespace
