// The destination taken away while a slow copy writes it: bytes that went to a file no name
// reaches any more are no copy, while a file that still has a name somewhere is one.
#include "Application.h"
#include "CaseName.h"
#include "Extraction.h"
#include "Mounts.h"
#include "PakBuilder.h"
#include "RunHandler.h"
#include "Scratch.h"
#include "User.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

constexpr std::int32_t K64 = 65536;
const std::string Data(4 * K64, 'd');

TTestPak Pak()
{
    TTestPak Pak;
    Pak.Entries = {{"maps/huge.bsp", Data}};
    return Pak;
}

struct TRemovalCase {
    const char* Name;
    // What the other program does to out/entry.bin once the first piece is in it.
    std::function<void(const TScratchDir&)> Remove;
    std::vector<std::string> Seen;
    // Where the whole copy can still be found; empty: nowhere.
    std::string StillThere;
};

void PrintTo(const TRemovalCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

const std::string Removed = "The destination was removed while it was written: nothing was saved.";

void Unlink(const std::string& Path)
{
    ASSERT_EQ(::unlink(Path.c_str()), 0) << Path;
}

const TRemovalCase RemovalCases[] = {
    {"its folder removed",
     [](auto& Dir) {
         Unlink(Dir / "out/entry.bin");
         ASSERT_EQ(::rmdir((Dir / "out").c_str()), 0);
     },
     {Removed},
     ""},
    {"the file removed", [](auto& Dir) { Unlink(Dir / "out/entry.bin"); }, {Removed}, ""},
    {"the file moved to another name",
     [](auto& Dir) { ASSERT_EQ(::rename((Dir / "out/entry.bin").c_str(), (Dir / "moved.bin").c_str()), 0); },
     {},
     "moved.bin"},
    {"a second name made, then the first removed",
     [](auto& Dir) {
         ASSERT_EQ(::link((Dir / "out/entry.bin").c_str(), (Dir / "kept.bin").c_str()), 0);
         Unlink(Dir / "out/entry.bin");
     },
     {},
     "kept.bin"},
};

class DestinationTakenAway : public ::testing::TestWithParam<TRemovalCase> {};

TEST_P(DestinationTakenAway, DuringASlowCopyIsAnErrorOnlyWhenNoNameIsLeft)
{
    const auto& Case = GetParam();
    TScratchDir Dir;
    TMounts Mounts;
    ::mkdir((Dir / "source").c_str(), 0755);
    ::mkdir((Dir / "served").c_str(), 0755);
    ::mkdir((Dir / "out").c_str(), 0755);
    WriteFile(Dir / "source/a.pak", Pak().Bytes());
    // The second piece is served only once the other program has done its part (the destination
    // then no longer is where it was), so the copy is surely under way when that happens.
    const std::int64_t SecondPiece = 12 + K64;
    MOUNT_OR_SKIP(Mounts.Serve({VOSTREL_TEST_FS,
                                "--hold=" + std::to_string(SecondPiece) + ":" + std::to_string(SecondPiece + K64) +
                                    ":" + (Dir / "out/entry.bin"),
                                Dir / "source", Dir / "served"},
                               Dir / "served"));

    std::thread OtherProgram([&] {
        struct stat Info {};
        for (int Tries = 0; Tries < 2000; ++Tries) {
            if (::stat((Dir / "out/entry.bin").c_str(), &Info) == 0 && Info.st_size >= K64)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_GE(Info.st_size, K64) << "the first piece never came";
        Case.Remove(Dir);
    });
    TUser User;
    TProgressBar Bar(nullptr);
    RunHandler([&](TObject*) { ExtractEntry(Dir / "served/a.pak", 1, "maps/huge.bsp", Dir / "out/entry.bin", Bar); },
               nullptr);
    OtherProgram.join();

    EXPECT_EQ(User.Texts(), Case.Seen);
    if (Case.StillThere.empty()) {
        EXPECT_FALSE(FileExists(Dir / "out/entry.bin"));
        // The bar keeps the passes made, as after any failure.
        EXPECT_EQ(Bar.Position(), 3);
    } else {
        EXPECT_EQ(ReadFile(Dir / Case.StillThere), Data);
        EXPECT_EQ(Bar.Position(), 0);
    }
    EXPECT_EQ(ReadFile(Dir / "source/a.pak"), Pak().Bytes());
}

INSTANTIATE_TEST_SUITE_P(Cases, DestinationTakenAway, ::testing::ValuesIn(RemovalCases),
                         [](const auto& Info) { return CaseName(Info.param.Name); });

} // namespace
