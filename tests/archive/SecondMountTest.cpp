// The archive reached again through a second mount: a bind mount, an overlay's merged and lower
// paths, a FUSE pass-through (bindfs). Extracting onto the archive by any of them is refused
// before a byte of it changes; an identical copy is another file and is replaced.
#include "Application.h"
#include "CaseName.h"
#include "Extraction.h"
#include "Mounts.h"
#include "PakBuilder.h"
#include "Scratch.h"
#include "User.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

enum class TSecondMount { Bind, Overlay, Bindfs };

struct TAliasCase {
    const char* Name;
    TSecondMount Mount;
    const char* Archive;     // the path the archive is opened by
    const char* Destination; // the path extracted to
    bool Refused;
};

void PrintTo(const TAliasCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

// real/ holds the archive and an identical copy; bind/ is a bind mount and view/ a bindfs view
// of it. lower/ holds the same two files as the lower layer of merged/.
const TAliasCase AliasCases[] = {
    {"the archive through a bind mount", TSecondMount::Bind, "real/a.pak", "bind/a.pak", true},
    {"the archive through bindfs", TSecondMount::Bindfs, "real/a.pak", "view/a.pak", true},
    {"the bindfs view opened, the real file as destination", TSecondMount::Bindfs, "view/a.pak", "real/a.pak", true},
    {"the overlay's merged file opened, its lower file as destination", TSecondMount::Overlay, "merged/a.pak",
     "lower/a.pak", true},
    {"an identical copy through a bind mount", TSecondMount::Bind, "real/a.pak", "bind/copy.pak", false},
    {"an identical copy through bindfs", TSecondMount::Bindfs, "real/a.pak", "view/copy.pak", false},
    {"an identical copy beside the overlay's lower file", TSecondMount::Overlay, "merged/a.pak", "lower/copy.pak",
     false},
    // Writing the merged path copies the file up first: the lower file, the archive, stays.
    {"the lower file opened, the overlay's merged path as destination", TSecondMount::Overlay, "lower/a.pak",
     "merged/a.pak", false},
};

const std::string Entry = std::string(70'000, 'e') + "end";

std::string Archive()
{
    TTestPak Pak;
    Pak.Entries = {{"maps/e1m1.bsp", Entry}, {"gfx.wad", "wad"}};
    return Pak.Bytes();
}

class ExtractionThroughASecondMount : public ::testing::TestWithParam<TAliasCase> {};

TEST_P(ExtractionThroughASecondMount, RefusesTheArchiveAndNothingElse)
{
    const auto& Case = GetParam();
    TScratchDir Dir;
    for (const char* Folder : {"real", "bind", "view", "lower", "upper", "work", "merged"})
        ASSERT_EQ(::mkdir((Dir / Folder).c_str(), 0755), 0);
    for (const char* Folder : {"real", "lower"}) {
        WriteFile(Dir / Folder + "/a.pak", Archive());
        WriteFile(Dir / Folder + "/copy.pak", Archive());
    }
    TMounts Mounts;
    switch (Case.Mount) {
    case TSecondMount::Bind:
        MOUNT_OR_SKIP(Mounts.Bind(Dir / "real", Dir / "bind"));
        break;
    case TSecondMount::Overlay:
        MOUNT_OR_SKIP(Mounts.Overlay(Dir / "lower", Dir / "upper", Dir / "work", Dir / "merged"));
        break;
    case TSecondMount::Bindfs:
        MOUNT_OR_SKIP(Mounts.Serve({"bindfs", "-f", Dir / "real", Dir / "view"}, Dir / "view"));
        break;
    }
    // The two paths are told apart by the system: the check has more to do than compare them.
    struct stat Opened {}, Written {};
    ASSERT_EQ(::stat((Dir / Case.Archive).c_str(), &Opened), 0);
    ASSERT_EQ(::stat((Dir / Case.Destination).c_str(), &Written), 0);
    if (Case.Mount != TSecondMount::Bind) {
        EXPECT_NE(Opened.st_dev, Written.st_dev);
    }

    TUser User;
    TProgressBar Bar(nullptr);
    const int Descriptors = OpenDescriptors();
    Application->Dispatch([&](TObject*) { ExtractEntry(Dir / Case.Archive, 1, Dir / Case.Destination, Bar); },
                          nullptr);

    const std::string Real = Case.Mount == TSecondMount::Overlay ? "lower" : "real";
    EXPECT_EQ(ReadFile(Dir / Real + "/a.pak"), Archive());
    if (Case.Refused) {
        EXPECT_EQ(TextsOf(User.Boxes),
                  std::vector<std::string>{"Cannot extract a file over its own archive: choose another destination."});
    } else {
        EXPECT_EQ(TextsOf(User.Boxes), std::vector<std::string>{});
        EXPECT_EQ(ReadFile(Dir / Case.Destination), Entry);
    }
    EXPECT_EQ(OpenDescriptors(), Descriptors);
}

INSTANTIATE_TEST_SUITE_P(Aliases, ExtractionThroughASecondMount, ::testing::ValuesIn(AliasCases),
                         [](const auto& Info) { return CaseName(Info.param.Name); });

} // namespace
