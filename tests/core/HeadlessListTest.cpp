// The headless list: the shared row storage, without the room a toolkit would need.
#include "Headless.h"
#include "ListBox.h"
#include "ListRows.h"
#include "Process.h"
#include "Scratch.h"

#include <gtest/gtest.h>

namespace {

TEST(HeadlessList, StoresRowsToTheirFirstZeroByte)
{
    TListBox List(nullptr);
    List.Add(std::string_view("maps/e1m1.bsp\0junk", 18));
    List.Add("progs/player.mdl");
    List.SetItemIndex(1);
    EXPECT_EQ(List.Count(), 2);
    EXPECT_EQ(List.Item(0), "maps/e1m1.bsp");
    EXPECT_EQ(List.Item(2), "");
    EXPECT_EQ(List.ItemIndex(), 1);
    List.Clear();
    EXPECT_EQ(List.Count(), 0);
    EXPECT_EQ(List.ItemIndex(), -1);
}

// The room held back for a toolkit grows with the rows: far less address space than a toolkit
// could need beside a huge list is still far more than ten thousand short rows take.
TEST(HeadlessList, TenThousandRowsFitUnderATightLimitWithOrWithoutRoomForAToolkit)
{
    if (!MemoryLimitWorks())
        GTEST_SKIP() << "the address space cannot be limited under a sanitizer";
    const int Code = RunWithMemoryLimit(AddressSpaceInUse() + (32l << 20), [] {
        TListRows ForAToolkit;
        TListBox List(nullptr);
        for (int i = 0; i < 10000; ++i) {
            ForAToolkit.Add("row " + std::to_string(i));
            List.Add("row " + std::to_string(i));
        }
        const bool Kept = ForAToolkit.Count() == 10000 && ForAToolkit.Row(9999) == "row 9999";
        return Kept && List.Count() == 10000 && List.Item(9999) == "row 9999" ? 0 : 2;
    });
    EXPECT_EQ(Code, 0);
}

} // namespace
