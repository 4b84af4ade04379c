/*
 * Checks the pure text functions behind error boxes, the program's title, path splitting and menu
 * access keys. Each call takes its whole input as arguments and returns its result, so the tests
 * share no state and can run in any order. The path functions take a rule set as an optional last
 * argument, which lets Windows paths be tested on a Posix system and the other way round.
 */
#include "TextRules.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorBoxText, AddsAFullStopAfterACharacterAboveTheFullStop)
{
    // The last character is compared with "." (0x2E) by its code. "1" (0x31), ":" (0x3A), "?"
    // (0x3F) and letters lie above it and get a full stop. The space (0x20), "!" (0x21), ")"
    // (0x29) and "." itself do not, and an empty message stays empty.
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

TEST(ApplicationTitle, IsTheExecutablesNameWithOnlyTheFirstCharacterKept)
{
    // The folder goes first, then everything from the first "." on, and what follows the first
    // character becomes lower case: "/opt/VOSTREL.EXE" gives "VOSTREL", then "Vostrel". A
    // lower-case first character is not raised.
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

TEST(ApplicationTitle, DropsAWindowsFolderAndDriveOnWindowsOnly)
{
    EXPECT_EQ(ApplicationTitleFromPath("C:\\Games\\Tools\\VOSTREL.EXE", TPathRules::Windows), "Vostrel");
    EXPECT_EQ(ApplicationTitleFromPath("C:VOSTREL.EXE", TPathRules::Windows), "Vostrel");
    EXPECT_EQ(ApplicationTitleFromPath("C:/Games/VOSTREL.EXE", TPathRules::Windows), "Vostrel");
    // Here the whole of it is one file name, cut at its first ".".
    EXPECT_EQ(ApplicationTitleFromPath("C:\\Games\\VOSTREL.EXE", TPathRules::Posix), "C:\\games\\vostrel");
}

TEST(PathRules, SplitAPathIntoItsFolderAndItsName)
{
    // A folder loses its closing separator except where that separator is the root itself: "/" and
    // "C:\" keep it. "D:" stays without one, since "D:" and "D:\" are different folders on
    // Windows. A path with no folder part gives ".", not an empty string.
    const struct {
        const char* Description;
        TPathRules Rules;
        const char* Path;
        const char* Folder;
        const char* Name;
    } Cases[] = {
        {"a posix path", TPathRules::Posix, "/home/user/pak0.pak", "/home/user", "pak0.pak"},
        {"a name in the posix root", TPathRules::Posix, "/pak0.pak", "/", "pak0.pak"},
        {"a bare posix name", TPathRules::Posix, "pak0.pak", ".", "pak0.pak"},
        {"a posix name holding a backslash", TPathRules::Posix, "/tmp/id1\\pak0.pak", "/tmp", "id1\\pak0.pak"},
        {"a posix name holding a colon", TPathRules::Posix, "C:pak0.pak", ".", "C:pak0.pak"},
        {"a windows path", TPathRules::Windows, "C:\\Quake\\id1\\pak0.pak", "C:\\Quake\\id1", "pak0.pak"},
        {"a windows path with slashes", TPathRules::Windows, "C:/Quake/id1/pak0.pak", "C:/Quake/id1", "pak0.pak"},
        {"mixed separators", TPathRules::Windows, "C:\\Quake/id1\\pak0.pak", "C:\\Quake/id1", "pak0.pak"},
        {"a name in a drive's root", TPathRules::Windows, "C:\\pak0.pak", "C:\\", "pak0.pak"},
        {"a name in the current drive's root", TPathRules::Windows, "\\pak0.pak", "\\", "pak0.pak"},
        {"a name after a bare drive", TPathRules::Windows, "D:pak0.pak", "D:", "pak0.pak"},
        {"a bare windows name", TPathRules::Windows, "pak0.pak", ".", "pak0.pak"},
    };
    for (const auto& Case : Cases) {
        EXPECT_EQ(FolderOfPath(Case.Path, Case.Rules), Case.Folder) << Case.Description;
        EXPECT_EQ(FileNameOfPath(Case.Path, Case.Rules), Case.Name) << Case.Description;
    }
}

TEST(PathRules, ThisSystemsRulesAreTheDefault)
{
#ifdef _WIN32
    EXPECT_EQ(FolderOfPath("C:\\Games\\x"), "C:\\Games");
#else
    EXPECT_EQ(FolderOfPath("/tmp/a\\b"), "/tmp");
#endif
}

TEST(AccessKeys, EveryItemWithoutOneGetsTheFirstFreeLetterOrDigit)
{
    EXPECT_EQ(WithAccessKeys({"&File", "Help"}), (std::vector<std::string>{"&File", "&Help"}));
    EXPECT_EQ(WithAccessKeys({"&About", "Help"}), (std::vector<std::string>{"&About", "&Help"}));
    // A key taken by a later item's own "&" is not handed out first.
    EXPECT_EQ(WithAccessKeys({"Open", "&Other"}), (std::vector<std::string>{"O&pen", "&Other"}));
    // Keys are given out from left to right: "Save" takes S, "Save as" finds S used and takes a,
    // and "Size" passes over S for i. Case does not tell keys apart, so the a of "Save as" would
    // also block an A.
    EXPECT_EQ(WithAccessKeys({"Save", "Save as", "Size"}), (std::vector<std::string>{"&Save", "S&ave as", "S&ize"}));
    // "&&" is a literal ampersand, not a key; punctuation and spaces are passed over.
    EXPECT_EQ(WithAccessKeys({"R&&D", "- 1"}), (std::vector<std::string>{"&R&&D", "- &1"}));
    // Nothing left to give.
    EXPECT_EQ(WithAccessKeys({"A", "a"}), (std::vector<std::string>{"&A", "a"}));
}

} // namespace
