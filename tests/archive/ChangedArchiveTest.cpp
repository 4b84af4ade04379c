// An archive replaced or rewritten between the listing and the extraction: the row the user
// chose is looked for at its position, and only an entry that still carries the row's name is
// copied.
#include "Application.h"
#include "CaseName.h"
#include "Extraction.h"
#include "Listing.h"
#include "PakBuilder.h"
#include "RunHandler.h"
#include "Scratch.h"
#include "User.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <optional>

namespace {

const std::string Changed = "The archive has changed since it was listed: open it again.";

TTestPak Listed()
{
    TTestPak Pak;
    Pak.Entries = {{"maps/start.bsp", "start"}, {"progs/player.mdl", "player"}, {"gfx.wad", "wad"}};
    return Pak;
}

enum class TReplaced { ByRename, ByOverwrite, NotAtAll };

struct TChangedCase {
    const char* Name;
    TReplaced How;
    int Row;        // the row chosen in the listing of Listed()
    TTestPak After; // what the archive's path holds at the extraction
    std::vector<std::string> Seen;
    std::optional<std::string> Copied; // what the destination gets; none: nothing is touched
};

void PrintTo(const TChangedCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

TTestPak With(std::vector<TTestEntry> Entries)
{
    TTestPak Pak;
    Pak.Entries = std::move(Entries);
    return Pak;
}

const TChangedCase ChangedCases[] = {
    {"the same archive extracts the chosen row", TReplaced::NotAtAll, 1, Listed(), {}, "player"},
    {"renamed over by a shorter one", TReplaced::ByRename, 2, With({{"maps/start.bsp", "start"}}), {Changed}, {}},
    {"overwritten by a shorter one", TReplaced::ByOverwrite, 2, With({{"maps/start.bsp", "start"}}), {Changed}, {}},
    {"renamed over by a shorter one, another name at the row",
     TReplaced::ByRename,
     0,
     With({{"maps/e1m1.bsp", "e1m1"}}),
     {Changed},
     {}},
    {"renamed over by a longer one, another name at the row",
     TReplaced::ByRename,
     1,
     With({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}),
     {Changed},
     {}},
    {"overwritten by a longer one, another name at the row",
     TReplaced::ByOverwrite,
     1,
     With({{"maps/start.bsp", "start"}, {"sound/wind.wav", "wind"}, {"gfx.wad", "wad"}, {"more", "more"}}),
     {Changed},
     {}},
    {"overwritten by a longer one that keeps the row's name there",
     TReplaced::ByOverwrite,
     1,
     With({{"maps/start.bsp", "start"}, {"progs/player.mdl", "new player"}, {"extra", "x"}}),
     {},
     "new player"},
    {"the row's entry moved to another position",
     TReplaced::ByOverwrite,
     0,
     With({{"progs/player.mdl", "player"}, {"maps/start.bsp", "start"}, {"gfx.wad", "wad"}}),
     {Changed},
     {}},
    {"a name that differs only past the row's length",
     TReplaced::ByRename,
     2,
     With({{"maps/start.bsp", "start"}, {"progs/player.mdl", "player"}, {"gfx.wad2", "wad"}}),
     {Changed},
     {}},
    {"a name whose bytes after its zero byte changed is the same name",
     TReplaced::ByOverwrite,
     2,
     With({{"maps/start.bsp", "start"}, {"progs/player.mdl", "player"}, {std::string("gfx.wad\0old", 11), "wad"}}),
     {},
     "wad"},
};

class ExtractionAfterTheListing : public ::testing::TestWithParam<TChangedCase> {};

TEST_P(ExtractionAfterTheListing, CopiesOnlyTheEntryTheRowNames)
{
    const auto& Case = GetParam();
    TScratchDir Dir;
    const std::string Path = Dir / "pak0.pak";
    WriteFile(Path, Listed().Bytes());
    // A destination that does not exist yet and one that does: neither may be created or cut.
    WriteFile(Dir / "kept.bin", "the user's own file");
    TListBox List(nullptr);
    TGroupBox Frame(nullptr);
    TProgressBar Bar(nullptr);
    {
        TUser User;
        ListArchive(Path, List, Frame, Bar);
        ASSERT_EQ(List.Count(), 3);
        ASSERT_TRUE(User.Texts().empty());
    }

    const std::string After = Case.After.Bytes();
    if (Case.How == TReplaced::ByRename) {
        WriteFile(Dir / "new.pak", After);
        ASSERT_EQ(::rename((Dir / "new.pak").c_str(), Path.c_str()), 0);
    } else if (Case.How == TReplaced::ByOverwrite) {
        struct stat Before {
        }, Now{};
        ::stat(Path.c_str(), &Before);
        WriteFile(Path, After);
        ::stat(Path.c_str(), &Now);
        ASSERT_EQ(Before.st_ino, Now.st_ino) << "the same file, its bytes rewritten";
    }

    for (const std::string& Destination : {Dir / "fresh.bin", Dir / "kept.bin"}) {
        SCOPED_TRACE(Destination);
        const bool Existed = FileExists(Destination);
        const std::string Held = Existed ? ReadFile(Destination) : "";
        TUser User;
        RunHandler([&](TObject*) { ExtractEntry(Path, Case.Row + 1, List.Item(Case.Row), Destination, Bar); }, nullptr);

        EXPECT_EQ(User.Texts(), Case.Seen);
        if (Case.Copied) {
            EXPECT_EQ(ReadFile(Destination), *Case.Copied);
            EXPECT_EQ(Bar.Position(), 0);
        } else {
            ASSERT_EQ(FileExists(Destination), Existed);
            if (Existed) {
                EXPECT_EQ(ReadFile(Destination), Held);
            }
        }
        EXPECT_EQ(ReadFile(Path), After);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtractionAfterTheListing, ::testing::ValuesIn(ChangedCases),
                         [](const auto& Info) { return CaseName(Info.param.Name); });

// The list of a rejected file is empty, and a double-click on it names no row: the file is read
// again and nothing is written, as before any row was listed.
TEST(ExtractionWithNoRow, ReadsTheArchiveAgainAndWritesNothing)
{
    TScratchDir Dir;
    WriteFile(Dir / "pak0.pak", "PACK" + Int32Bytes(1 << 20) + Int32Bytes(64));
    TProgressBar Bar(nullptr);
    TUser User;
    RunHandler([&](TObject*) { ExtractEntry(Dir / "pak0.pak", 0, "", Dir / "out.bin", Bar); }, nullptr);
    EXPECT_EQ(User.Texts(), std::vector<std::string>{"Read beyond end of file."});
    EXPECT_FALSE(FileExists(Dir / "out.bin"));
}

} // namespace
