// What a dialog opens with on every backend: its filter parsed and the entry it starts on, as the
// core hands them over (seen here through the backend without a window).
#include "Backend.h"
#include "Headless.h"
#include "OpenDialog.h"

#include <gtest/gtest.h>

namespace {

struct TShown {
    std::string Text;
    std::vector<std::string> Patterns;
    bool operator==(const TShown&) const = default;
};

void PrintTo(const TShown& Entry, std::ostream* Out)
{
    *Out << Entry.Text << " [" << ::testing::PrintToString(Entry.Patterns) << "]";
}

std::vector<TShown> OpenedWith(const std::string& Filter, int FilterIndex, int* StartsOn = nullptr)
{
    TOpenDialog Dialog(nullptr);
    Dialog.Filter = Filter;
    Dialog.FilterIndex = FilterIndex;
    Dialog.Execute();
    std::vector<TShown> Shown;
    for (const TFilterEntry& Entry : Headless::LastDialogSettings().Filters)
        Shown.push_back({Entry.Text, Entry.Patterns});
    if (StartsOn)
        *StartsOn = Headless::LastDialogSettings().FilterIndex;
    return Shown;
}

TEST(DialogSettings, EachEntryKeepsItsTextAsWrittenAndItsPatterns)
{
    const struct {
        const char* Name;
        std::string Filter;
        std::vector<TShown> Shown;
    } Cases[] = {
        {"the Open command's",
         "Pak Files(*.pak)|*.pak|All files(*.*)|*.*",
         {{"Pak Files(*.pak)", {"*.pak"}}, {"All files(*.*)", {"*"}}}},
        {"the extraction's", "All Files(*.*)|*.*", {{"All Files(*.*)", {"*"}}}},
        {"several patterns, spaced", "Game data| *.pak ; *.PK3;;*.wad |", {{"Game data", {"*.pak", "*.PK3", "*.wad"}}}},
        {"a text left without its pattern", "Pak|*.pak|Orphan", {{"Pak", {"*.pak"}}}},
        {"a text of its own with a \"&\"", "R&F (maps)|*.bsp", {{"R&F (maps)", {"*.bsp"}}}},
        {"no filter", "", {}},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(OpenedWith(Case.Filter, 1), Case.Shown) << Case.Name;
}

// As the system's own dialog does, an index outside the entries starts on the first.
TEST(DialogSettings, TheEntryItStartsOnIsAlwaysOneOfTheEntries)
{
    const struct {
        int Kept;
        int Entries;
        int StartsOn;
    } Cases[] = {{1, 2, 1}, {2, 2, 2}, {3, 3, 3}, {2, 1, 1}, {4, 3, 1}, {5, 3, 1}, {0, 3, 1}, {-4, 2, 1}, {3, 0, 1}};
    const std::string Filters[] = {"", "A|*.a", "A|*.a|B|*.b", "A|*.a|B|*.b|C|*.c"};
    for (const auto& Case : Cases) {
        int StartsOn = 0;
        OpenedWith(Filters[Case.Entries], Case.Kept, &StartsOn);
        EXPECT_EQ(StartsOn, Case.StartsOn) << Case.Kept << " of " << Case.Entries;
    }
}

} // namespace
