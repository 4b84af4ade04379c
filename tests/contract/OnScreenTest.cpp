// What the user sees of the list, the bar, the frame and the font and what the user does with
// them, the same on every backend that draws; Probe.h is all the suite knows of the toolkit.
#include "Application.h"
#include "CodePage.h"
#include "Form.h"
#include "GroupBox.h"
#include "ListBox.h"
#include "NumberedRows.h"
#include "Probe.h"
#include "ProgressBar.h"
#include "RunHandler.h"

#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

using Probe::TKey;

// A list of the main window's size and place on a shown form.
struct TShownList {
    // The rows are added to a form that is already shown, so they reach the list the way they do
    // in a running program. Settle comes last: it lets the waiting work through, and a test starts
    // with the view up to date.
    explicit TShownList(const std::vector<std::string>& Texts)
    {
        List.SetParent(&Form);
        List.SetBounds(4, 14, 295, 111);
        Form.SetClientSize(306, 146);
        Form.Show();
        for (const auto& Text : Texts)
            List.Add(Text);
        Probe::Settle(Form);
    }
    // Declared before List, so that List is destroyed first, while the form it sits on still
    // exists.
    TForm Form{nullptr};
    TListBox List{nullptr};
};

TEST(ListBox, EachByteShowsAsOneCodePage1254CharacterAndARowEndsAtItsFirstZeroByte)
{
    std::string AllBytes;
    // Zero is left out because it would end the row. Byte C therefore stands at index C - 1, and
    // the row has 255 characters.
    for (int C = 1; C < 256; ++C)
        AllBytes += static_cast<char>(C);
    // The length 8 keeps the zero byte and "here" in the string. Built from the literal alone, it
    // would already end at "cut" and the list would have nothing to cut off.
    TShownList Shown({AllBytes, std::string("cut\0here", 8)});
    const auto Rows = Probe::ShownRows(Shown.List);
    ASSERT_EQ(Rows.size(), 2u);
    ASSERT_EQ(Rows[0].size(), 255u);
    for (int C = 1; C < 256; ++C)
        EXPECT_EQ(Rows[0][static_cast<std::size_t>(C - 1)], Cp1254Char(static_cast<unsigned char>(C))) << C;
    // The loop above compares with Cp1254Char itself, so it would not notice that function giving
    // two bytes the same character. A set drops duplicates, so 255 entries mean 255 different
    // characters.
    EXPECT_EQ(std::set<char16_t>(Rows[0].begin(), Rows[0].end()).size(), 255u) << "two bytes show alike";
    EXPECT_EQ(Rows[0][0xD0 - 1], u'\u011E') << "the Turkish G with breve";
    EXPECT_EQ(Rows[0][0x80 - 1], u'\u20AC') << "the euro sign";
    EXPECT_EQ(Rows[1], u"cut");
}

TEST(ListBox, ShowsEachByteAsItsCharacterInTheFontsTurkishCodePage)
{
    // The expected texts are written out and not computed, so this table also checks the
    // conversion apart from Cp1254Char.
    const struct {
        const char* Name;
        std::string Bytes;
        std::u16string Shown;
    } Cases[] = {
        {"Turkish letters and the page's own signs", "\x80\x9F\xD0\xDD\xDE\xF0\xFD\xFE", u"€ŸĞİŞğış"},
        {"bytes the page leaves undefined", "\x81\x8D\x8E\x8F\x90\x9D\x9E",
         u"\u0081\u008D\u008E\u008F\u0090\u009D\u009E"},
        {"plain text", "maps/e1m1.bsp", u"maps/e1m1.bsp"},
        {"a listing's row with Turkish letters", "maps/\xD0\xFE.bsp", u"maps/\u011E\u015F.bsp"},
    };
    std::vector<std::string> Texts;
    for (const auto& Case : Cases)
        Texts.push_back(Case.Bytes);
    TShownList Shown(Texts);
    const auto Rows = Probe::ShownRows(Shown.List);
    // Stops the test on a wrong count, because the loop uses one index for both Rows and Cases.
    ASSERT_EQ(Rows.size(), std::size(Cases));
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        EXPECT_EQ(Rows[i], Cases[i].Shown) << Cases[i].Name;
        // Only the display is converted: Item has to give back the very bytes that were added, the
        // undefined ones included.
        EXPECT_EQ(Shown.List.Item(static_cast<int>(i)), Cases[i].Bytes) << Cases[i].Name;
    }
}

TEST(ListBox, RowsAddedWhileAHandlerRunsAreShownOnceItHasReturned)
{
    TShownList Shown(Numbered(10));
    ASSERT_EQ(Probe::RowsInView(Shown.List), 10);
    // No row count can be -1, so a handler that never ran fails the check below.
    int RowsInViewInside = -1;
    RunHandler(
        [&](TObject*) {
            for (int i = 10; i < 100; ++i)
                Shown.List.Add("row" + std::to_string(i));
            // Read before the handler returns and before the loop runs again, which is the moment
            // when the view must still hold its first 10 rows.
            RowsInViewInside = Probe::RowsInView(Shown.List);
        },
        nullptr);
    EXPECT_EQ(RowsInViewInside, 10) << "the list was brought up to date under every row";
    // The list's own count takes in the new rows at once. Only the view waits for the loop, which
    // has not run yet at this point.
    EXPECT_EQ(Shown.List.Count(), 100);
    Probe::RunTheLoop();
    EXPECT_EQ(Probe::RowsInView(Shown.List), 100);
    const auto Rows = Probe::ShownRows(Shown.List);
    ASSERT_EQ(Rows.size(), 100u);
    EXPECT_EQ(Rows[99], u"row99");
}

// The system's documented keys: Home and End select the first and the last row, Up and Down the
// row before and after, whatever was selected before, nothing included.
TEST(ListBox, AKeyboardMoveSelectsTheRowItReaches)
{
    // From is -1 for no selection. A page is seven rows here: Page Down goes from 0 to 7 and Page
    // Up from 29 to 22. That fits rows 13 pixels high, of which eight take 104 of the list's 111
    // pixels.
    const struct {
        const char* Name;
        int From; // the row selected before the keys
        std::vector<TKey> Keys;
        int Selected;
        // Marks the cases that start with End and no selection, the ones a backend may be known to
        // answer differently.
        bool EndFromNothing = false;
    } Cases[] = {
        {"Home", -1, {TKey::Home}, 0},
        {"Down with nothing selected", -1, {TKey::Down}, 0},
        {"Up with nothing selected", -1, {TKey::Up}, 0},
        {"Down twice", -1, {TKey::Down, TKey::Down}, 1},
        {"Down twice from the first row", 0, {TKey::Down, TKey::Down}, 2},
        {"End", 0, {TKey::End}, 29},
        {"End then Up", 0, {TKey::End, TKey::Up}, 28},
        {"Up at the top", -1, {TKey::Home, TKey::Up}, 0},
        {"Page Down", -1, {TKey::Home, TKey::PageDown}, 7},
        {"Page Up from the end", 0, {TKey::End, TKey::PageUp}, 22},
        {"End with nothing selected", -1, {TKey::End}, 29, true},
        {"End then Up with nothing selected", -1, {TKey::End, TKey::Up}, 28, true},
        {"Page Up from the end with nothing selected", -1, {TKey::End, TKey::PageUp}, 22, true},
    };
    // Empty when the backend has no known difference; then the marked cases must pass like the
    // others.
    const std::string Difference = Probe::ListKeysDifference();
    for (const auto& Case : Cases) {
        // A new list for each case, so that no selection, focus or scroll position is carried over
        // from the case before.
        TShownList Shown(Numbered(30));
        Shown.List.SetFocus();
        Shown.List.SetItemIndex(Case.From);
        Probe::RunTheLoop();
        for (const TKey Key : Case.Keys)
            Probe::Press(Shown.List, Key);
        // With a known difference the check is turned round: the row must not be the documented
        // one. Once the backend behaves as documented, EXPECT_NE fails and shows that the
        // exception can go.
        if (Case.EndFromNothing && !Difference.empty()) {
            // An expected failure, which fails once this list follows the rule.
            EXPECT_NE(Shown.List.ItemIndex(), Case.Selected) << Case.Name << ": the list now follows the rule";
            std::cout << "expected failure, " << Case.Name << ": " << Difference << '\n';
            continue;
        }
        EXPECT_EQ(Shown.List.ItemIndex(), Case.Selected) << Case.Name;
        // ItemIndex is the control's answer and CurrentRow is what the toolkit draws; a key has to
        // move both to the same row.
        EXPECT_EQ(Probe::CurrentRow(Shown.List), Case.Selected) << Case.Name;
    }
}

TEST(ListBox, ADoubleClickOnARowOrBelowTheRowsRunsTheHandler)
{
    TShownList Shown({"first", "second"});
    TListBox& List = Shown.List;
    int Runs = 0;
    // Neither a row nor the -1 of an empty selection, so a handler that did not run cannot pass
    // for one that saw nothing selected.
    int RowSeen = -2;
    List.OnDblClick = [&](TObject*) {
        ++Runs;
        RowSeen = List.ItemIndex();
    };
    EXPECT_EQ(List.ItemIndex(), -1);

    // Two rows of 13 pixels end at 26, so 100 is below them and still inside the list's height of
    // 111.
    Probe::ClickTwice(List, 10, 100);
    EXPECT_EQ(Runs, 1);
    EXPECT_EQ(RowSeen, -1) << "below the rows nothing is selected";

    const Probe::TRowPlace Second = Probe::RowPlace(List, 1);
    EXPECT_EQ(Second.Height, 13);
    // Aims at the middle of the row: with a height of 13 that is 6 pixels below its top, clear of
    // both neighbours.
    Probe::ClickTwice(List, 10, Second.Top + Second.Height / 2);
    EXPECT_EQ(Runs, 2);
    EXPECT_EQ(RowSeen, 1);
}

TEST(ProgressBar, StepsNeverPassMaxAndTheBarShowsNoText)
{
    TProgressBar Bar(nullptr);
    Bar.SetBounds(0, 130, 305, 16);
    Bar.SetMax(3);
    // Five steps on a range of three: the last two must leave the position at 3.
    for (int i = 0; i < 5; ++i)
        Bar.StepBy(1);
    EXPECT_EQ(Bar.Position(), 3);
    EXPECT_EQ(Probe::FilledPixels(Bar, 305), 305);
    EXPECT_FALSE(Probe::ShowsText(Bar));
    Bar.SetPosition(0);
    EXPECT_EQ(Probe::FilledPixels(Bar, 305), 0);
}

TEST(ProgressBar, TheDrawnBarFollowsThePositionAtEveryPixel)
{
    TProgressBar Bar(nullptr);
    Bar.SetBounds(0, 130, 305, 16);
    // A bar that draws an edge of its own has that much less to fill.
    const int Width = Probe::BarWidth(Bar);
    // With a width of 0 each comparison in the loop would be 0 against 0 and prove nothing.
    ASSERT_GT(Width, 300) << "the bar is about as wide as it was placed";
    Bar.SetMax(100000);
    for (int Step = 1; Step <= 100000; ++Step) {
        Bar.StepBy(1);
        // The expected width is rounded down. With 305 pixels, step 327 gives 99735 / 100000, so
        // 0, and step 328 gives 100040 / 100000, so 1. ASSERT ends the test at the first wrong
        // step instead of reporting up to 100000 of them.
        ASSERT_EQ(Probe::FilledPixels(Bar, Width), static_cast<long long>(Step) * Width / 100000) << Step;
    }
    EXPECT_EQ(Probe::FilledPixels(Bar, Width), Width) << "the full bar is shown";
    Bar.SetPosition(0);
    EXPECT_EQ(Probe::FilledPixels(Bar, Width), 0);
}

// A text as Windows and Qt both draw it: "&&" is one "&", an "&" before another character marks
// that character as the access key and is not drawn.
struct TDrawn {
    std::string Text;
    // The marked characters in the order they occur; empty when the text has no access key.
    std::string Keys;
};

TDrawn AsDrawn(const std::string& Marked)
{
    TDrawn Drawn;
    for (std::size_t i = 0; i < Marked.size(); ++i) {
        // The ++i in the last test steps over the "&", so the line after the branch adds the
        // character behind it. "&File" gives "File" with key F, and "a&&b" gives "a&b" with no
        // key. An "&" at the very end fails the length test first and is drawn as it is.
        if (Marked[i] == '&' && i + 1 < Marked.size() && Marked[++i] != '&')
            Drawn.Keys += Marked[i];
        Drawn.Text += Marked[i];
    }
    return Drawn;
}

TEST(GroupBox, TheCaptionIsDrawnAsWrittenAndMarksNoAccessKey)
{
    // Each "&" here would be lost or become a mark if it were handed on as written. To be drawn
    // unchanged, "a&&b" has to reach the toolkit as "a&&&&b".
    const char* const Captions[] = {"Pak File", "C:\\R&F dir\\pak0.pak", "/home/a&&b/x & y.pak", "&", "/tmp/&1/&"};
    TForm Form(nullptr);
    TGroupBox Shown(nullptr);
    Shown.SetParent(&Form);
    Shown.SetBounds(0, 0, 305, 129);
    Form.SetClientSize(306, 146);
    Form.Show();
    Probe::Settle(Form);
    // A frame in no form is given its text alone; a shown one is drawn anew.
    TGroupBox Apart(nullptr);
    for (TGroupBox* Frame : {&Apart, &Shown})
        for (const std::string Caption : Captions) {
            Frame->SetCaption(Caption);
            Probe::RunTheLoop();
            const TDrawn Drawn = AsDrawn(Probe::FrameText(*Frame));
            EXPECT_EQ(Drawn.Text, Caption) << (Frame == &Shown ? "shown" : "in no form");
            EXPECT_EQ(Drawn.Keys, "") << Caption;
            // Caption gives back the text as it was set, without the doubling the toolkit needs.
            EXPECT_EQ(Frame->Caption(), Caption);
        }
}

TEST(Form, EveryControlIsDrawnWithTheDefaultFontUntilTheFormSetsAnother)
{
    TForm Form(nullptr);
    TGroupBox Frame(nullptr);
    TListBox List(nullptr);
    Frame.SetParent(&Form);
    List.SetParent(&Frame);
    Form.Show();
    Probe::Settle(Form);
    const struct {
        const char* Name;
        std::string FontName;
        int FontHeight;
        Probe::TFontSeen Seen;
    } Cases[] = {
        {"the default", "", 0, {"Tahoma", 11}},
        // A whole number of points, as a font's size is kept at every scale.
        {"a height set", "", 16, {"Tahoma", 16}},
        {"a name set", "Courier New", 0, {"Courier New", 16}},
    };
    for (const auto& Case : Cases) {
        // Both properties are set in each case, so no case depends on a value left by the one
        // before. An empty name with height 0 gives the default, Tahoma at 11 pixels.
        Form.SetFontName(Case.FontName);
        Form.SetFontHeight(Case.FontHeight);
        Probe::RunTheLoop();
        // The list sits in the frame and not directly on the form, so the font has to get through
        // two levels. The casts give both pointers one type, without which the braced list would
        // not compile.
        for (const TControl* Control : {static_cast<const TControl*>(&Frame), static_cast<const TControl*>(&List)}) {
            const Probe::TFontSeen Seen = Probe::FontOf(*Control);
            EXPECT_EQ(Seen.Name, Case.Seen.Name) << Case.Name;
            EXPECT_EQ(Seen.Height, Case.Seen.Height) << Case.Name;
        }
    }
}

} // namespace
