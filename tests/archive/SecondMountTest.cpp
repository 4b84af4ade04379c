// The archive reached again through a second mount: a bind mount, an overlay's merged and lower
// paths, a FUSE pass-through (bindfs). Extracting onto the archive by any of them is refused
// before a byte of it changes; an identical copy is another file and is replaced.
#include "Application.h"
#include "CaseName.h"
#include "Exceptions.h"
#include "Extraction.h"
#include "Mounts.h"
#include "PakBuilder.h"
#include "Process.h"
#include "Scratch.h"
#include "Screen.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

enum class TSecondMount { Bind, Overlay, OverlayOnRamfs, Bindfs, BindfsWithoutAttributes, TwoBindfsWithoutAttributes };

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

// real/ holds the archive and an identical copy; bind/ is a bind mount of it or a second bindfs
// view, view/ a bindfs view of it (with or without extended attributes passed through). lower/
// holds the same two files as the lower layer of merged/, on the disk or on a ramfs (which keeps
// no extended attributes).
const TAliasCase AliasCases[] = {
    {"the archive through a bind mount", TSecondMount::Bind, "real/a.pak", "bind/a.pak", true},
    {"the archive through bindfs", TSecondMount::Bindfs, "real/a.pak", "view/a.pak", true},
    {"the bindfs view opened, the real file as destination", TSecondMount::Bindfs, "view/a.pak", "real/a.pak", true},
    {"the overlay's merged file opened, its lower file as destination", TSecondMount::Overlay, "merged/a.pak",
     "lower/a.pak", true},
    {"the archive through bindfs that passes no attributes", TSecondMount::BindfsWithoutAttributes, "real/a.pak",
     "view/a.pak", true},
    {"the view of bindfs that passes no attributes opened, the real file as destination",
     TSecondMount::BindfsWithoutAttributes, "view/a.pak", "real/a.pak", true},
    {"two views of bindfs that passes no attributes", TSecondMount::TwoBindfsWithoutAttributes, "view/a.pak",
     "bind/a.pak", true},
    {"an identical copy through a second view of bindfs that passes no attributes",
     TSecondMount::TwoBindfsWithoutAttributes, "view/a.pak", "bind/copy.pak", true},
    {"an identical copy through a bind mount", TSecondMount::Bind, "real/a.pak", "bind/copy.pak", true},
    {"an identical copy through bindfs", TSecondMount::Bindfs, "real/a.pak", "view/copy.pak", true},
    {"an identical copy through bindfs that passes no attributes", TSecondMount::BindfsWithoutAttributes, "real/a.pak",
     "view/copy.pak", true},
    {"an identical copy beside the overlay's lower file", TSecondMount::Overlay, "merged/a.pak", "lower/copy.pak",
     true},
    {"the overlay's merged file opened, its lower file on ramfs as destination", TSecondMount::OverlayOnRamfs,
     "merged/a.pak", "lower/a.pak", true},
    {"an identical copy beside the overlay's lower file on ramfs", TSecondMount::OverlayOnRamfs, "merged/a.pak",
     "lower/copy.pak", true},
    // Writing the merged path copies the file up first: the lower file, the archive, stays.
    {"the lower file opened, the overlay's merged path as destination", TSecondMount::Overlay, "lower/a.pak",
     "merged/a.pak", true},
};

const std::string Entry = std::string(70'000, 'e') + "end";
const std::string EntryName = "maps/e1m1.bsp";

std::string Archive()
{
    TTestPak Pak;
    Pak.Entries = {{EntryName, Entry}, {"gfx.wad", "wad"}};
    return Pak.Bytes();
}

// The folders and mounts of a case; files anyone may write, so that a user without privileges
// meets the same files.
struct TAliasScene {
    TScratchDir Dir;
    TMounts Mounts;
    TMountResult Mounted;

    explicit TAliasScene(TSecondMount Mount)
    {
        for (const char* Folder : {"real", "bind", "view", "lower", "upper", "work", "merged"})
            ::mkdir((Dir / Folder).c_str(), 0755);
        if (Mount == TSecondMount::OverlayOnRamfs) {
            Mounted = Mounts.Virtual("ramfs", Dir / "lower");
            if (!Mounted.Done)
                return;
        }
        for (const char* Folder : {"real", "lower"})
            for (const char* Name : {"/a.pak", "/copy.pak"}) {
                WriteFile(Dir / Folder + Name, Archive());
                ::chmod((Dir / Folder + Name).c_str(), 0666);
            }
        switch (Mount) {
        case TSecondMount::Bind:
            Mounted = Mounts.Bind(Dir / "real", Dir / "bind");
            break;
        case TSecondMount::Overlay:
        case TSecondMount::OverlayOnRamfs:
            Mounted = Mounts.Overlay(Dir / "lower", Dir / "upper", Dir / "work", Dir / "merged");
            break;
        case TSecondMount::Bindfs:
            Mounted = Mounts.Serve({"bindfs", "-f", Dir / "real", Dir / "view"}, Dir / "view");
            break;
        case TSecondMount::BindfsWithoutAttributes:
            Mounted = Mounts.Serve({"bindfs", "-f", "--xattr-none", Dir / "real", Dir / "view"}, Dir / "view");
            break;
        case TSecondMount::TwoBindfsWithoutAttributes:
            Mounted = Mounts.Serve({"bindfs", "-f", "--xattr-none", Dir / "real", Dir / "view"}, Dir / "view");
            if (Mounted.Done)
                Mounted = Mounts.Serve({"bindfs", "-f", "--xattr-none", Dir / "real", Dir / "bind"}, Dir / "bind");
            break;
        }
    }

    // Where the archive's own bytes are, whatever path it was opened by.
    std::string ArchiveBytes(const TAliasCase& Case) const
    {
        const bool Overlay = Case.Mount == TSecondMount::Overlay || Case.Mount == TSecondMount::OverlayOnRamfs;
        return ReadFile(Dir / (Overlay ? "lower" : "real") + "/a.pak");
    }
};

const std::string OwnArchive = "Cannot extract a file over its own archive: choose another destination";

class ExtractionThroughASecondMount : public ::testing::TestWithParam<TAliasCase> {};

TEST_P(ExtractionThroughASecondMount, RefusesTheArchiveAndNothingElse)
{
    const auto& Case = GetParam();
    TAliasScene Scene(Case.Mount);
    MOUNT_OR_SKIP(Scene.Mounted);
    const auto& Dir = Scene.Dir;
    // The system tells the two paths apart: the check has more to do than compare them.
    struct stat Opened {
    }, Written{};
    ASSERT_EQ(::stat((Dir / Case.Archive).c_str(), &Opened), 0);
    ASSERT_EQ(::stat((Dir / Case.Destination).c_str(), &Written), 0);
    if (Case.Mount != TSecondMount::Bind) {
        EXPECT_NE(Opened.st_dev, Written.st_dev);
    }

    TScreen Screen;
    TProgressBar Bar(nullptr);
    const int Descriptors = OpenDescriptors();
    Application->Dispatch(
        [&](TObject*) { ExtractEntry(Dir / Case.Archive, 1, EntryName, Dir / Case.Destination, Bar); }, nullptr);

    EXPECT_EQ(Scene.ArchiveBytes(Case), Archive());
    if (Case.Refused) {
        EXPECT_EQ(Screen.Texts(), std::vector<std::string>{OwnArchive + "."});
    } else {
        EXPECT_EQ(Screen.Texts(), std::vector<std::string>{});
        EXPECT_EQ(ReadFile(Dir / Case.Destination), Entry);
    }
    EXPECT_EQ(OpenDescriptors(), Descriptors);
}

// The check asks for no privilege: a user's own attributes and the mount table are enough.
TEST_P(ExtractionThroughASecondMount, RefusesTheArchiveAndNothingElseForAUserWithoutPrivileges)
{
    const auto& Case = GetParam();
    TAliasScene Scene(Case.Mount);
    MOUNT_OR_SKIP(Scene.Mounted);
    const auto& Dir = Scene.Dir;
    enum { Refused = 1, Extracted = 2, OtherError = 3 };
    const int Outcome = RunUnprivileged([&] {
        TProgressBar Bar(nullptr);
        try {
            ExtractEntry(Dir / Case.Archive, 1, EntryName, Dir / Case.Destination, Bar);
        } catch (const Exception& Error) {
            return Error.Message() == OwnArchive ? Refused : OtherError;
        }
        return ReadFile(Dir / Case.Destination) == Entry ? Extracted : OtherError;
    });
    EXPECT_EQ(Outcome, Case.Refused ? Refused : Extracted);
    EXPECT_EQ(Scene.ArchiveBytes(Case), Archive());
}

INSTANTIATE_TEST_SUITE_P(Aliases, ExtractionThroughASecondMount, ::testing::ValuesIn(AliasCases),
                         [](const auto& Info) { return CaseName(Info.param.Name); });

} // namespace
