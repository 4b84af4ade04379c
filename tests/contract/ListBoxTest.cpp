// The list's rules, the same on every backend.
#include "ListBox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ListBox, ARowHoldsItsBytesUpToTheFirstZeroByte)
{
    TListBox List(nullptr);
    std::string AllBytes;
    // The counter is an int because an unsigned char could never reach 256 and the loop would not
    // end. Zero is left out, as it would end the row.
    for (int C = 1; C < 256; ++C)
        AllBytes += static_cast<char>(C);
    List.Add(AllBytes);
    // The explicit length of 8 carries the zero byte into the list; without it the view itself
    // would stop at "cut".
    List.Add(std::string_view("cut\0here", 8));
    EXPECT_EQ(List.Count(), 2);
    EXPECT_EQ(List.Item(0), AllBytes);
    EXPECT_EQ(List.Item(1), "cut");
}

TEST(ListBox, AnIndexOutsideTheRowsSelectsNothingAndReadsAsNoText)
{
    const struct {
        const char* Name;
        int Index;
        int Selected;
    } Cases[] = {
        {"the first row", 0, 0},     {"the last row", 2, 2},        {"none", -1, -1},
        {"below the first", -2, -1}, {"just past the last", 3, -1}, {"far past the last", 1000, -1},
    };
    for (const auto& Case : Cases) {
        TListBox List(nullptr);
        for (const char* Row : {"a", "b", "c"})
            List.Add(Row);
        List.SetItemIndex(1);
        List.SetItemIndex(Case.Index);
        EXPECT_EQ(List.ItemIndex(), Case.Selected) << Case.Name;
        EXPECT_EQ(List.Item(Case.Index), Case.Selected < 0 ? "" : std::string(1, static_cast<char>('a' + Case.Index)))
            << Case.Name;
    }
}

TEST(ListBox, ClearTakesEveryRowAndTheSelection)
{
    TListBox List(nullptr);
    List.Add("maps/e1m1.bsp");
    List.Add("progs/player.mdl");
    List.SetItemIndex(1);
    List.Clear();
    EXPECT_EQ(List.Count(), 0);
    EXPECT_EQ(List.ItemIndex(), -1);
    EXPECT_EQ(List.Item(0), "");
    // A new row must not bring back the selection held before the clear.
    List.Add("again");
    EXPECT_EQ(List.Count(), 1);
    EXPECT_EQ(List.Item(0), "again");
    EXPECT_EQ(List.ItemIndex(), -1);
}

} // namespace
