/*
 * Checks three text rules by comparing results with literal strings: how an error message is
 * ended, how a title is derived from a program's path, and how menu-style items get their "&"
 * keys.
 */
#include "TextRules.h"

#include <gtest/gtest.h>

namespace {

// Only the last character decides, by its character code: "d", "1", "?" and ":" lie above "." and
// gain one, while "!", ")", a space and "." itself do not. An empty message stays empty.
TEST(ErrorBoxText, AddsAFullStopAfterACharacterAboveTheFullStop)
{
    const struct {
        const char* Message;
        const char* Shown;
    } Cases[] = {
        {"File not found", "File not found."},
        {"I/O error 131", "I/O error 131."},
        {"Why?", "Why?."},
        {"Code:", "Code:."},
        {"Reading Error!", "Reading Error!"},
        {"Done.", "Done."},
        {"(closed)", "(closed)"},
        {"trailing ", "trailing "},
        {"", ""},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(ErrorBoxText(Case.Message), Case.Shown) << Case.Message;
}

// The folder is dropped, the name ends at its first dot, and what follows the first character
// becomes lower case: "VOSTREL.EXE" gives "Vostrel".
TEST(ApplicationTitle, IsTheExecutablesNameWithOnlyTheFirstCharacterKept)
{
    const struct {
        const char* Path;
        const char* Title;
    } Cases[] = {
        {"/usr/bin/vostrel", "vostrel"}, {"/opt/VOSTREL", "Vostrel"}, {"/opt/VOSTREL.EXE", "Vostrel"},
        {"./Pak.Viewer.bin", "Pak"},     {"vostrel", "vostrel"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(ApplicationTitleFromPath(Case.Path), Case.Title) << Case.Path;
}

TEST(AccessKeys, EveryItemWithoutOneGetsTheFirstFreeLetterOrDigit)
{
    EXPECT_EQ(WithAccessKeys({"&File", "Help"}), (std::vector<std::string>{"&File", "&Help"}));
    EXPECT_EQ(WithAccessKeys({"&About", "Help"}), (std::vector<std::string>{"&About", "&Help"}));
    // A key taken by a later item's own "&" is not handed out first.
    EXPECT_EQ(WithAccessKeys({"Open", "&Other"}), (std::vector<std::string>{"O&pen", "&Other"}));
    // Keys ignore case and go out in list order: "S" is taken by the first item, so "Save as"
    // falls to "a" and "Size" to "i".
    EXPECT_EQ(WithAccessKeys({"Save", "Save as", "Size"}), (std::vector<std::string>{"&Save", "S&ave as", "S&ize"}));
    // "&&" is a literal ampersand, not a key; punctuation and spaces are passed over.
    EXPECT_EQ(WithAccessKeys({"R&&D", "- 1"}), (std::vector<std::string>{"&R&&D", "- &1"}));
    // Nothing left to give.
    EXPECT_EQ(WithAccessKeys({"A", "a"}), (std::vector<std::string>{"&A", "a"}));
}

} // namespace
