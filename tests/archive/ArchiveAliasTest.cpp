// The archive reached by a second path: a link, a "." or ".." form, its descriptor's name, a bind
// mount, an overlay, a FUSE view or union. Extracting onto the archive by either path is refused
// before a byte of it changes, whichever of the two the archive was opened by, and also where the
// system names the two as different files.
#include "Application.h"
#include "CaseName.h"
#include "Exceptions.h"
#include "Extraction.h"
#include "Mounts.h"
#include "PakBuilder.h"
#include "Process.h"
#include "RunHandler.h"
#include "Scratch.h"
#include "User.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The order matters: the scene treats Bind and whatever follows it as needing a mount, so an alias
// that can be made without one belongs before Bind.
enum class TAlias {
    HardLink,
    FileSymlink,
    FolderSymlink,
    DotDot,
    Dot,
    OwnDescriptor,
    Bind,
    OverlayOnRamfs,
    Bindfs,
    BindfsWithoutAttributes,
    TwoBindfsWithoutAttributes,
    Mergerfs,
    Unionfs,
    FuseOverlayfsOnRamfs,
};

// One way of naming the archive twice. Home and Other are relative to the scratch folder. Other is
// null for the open descriptor, whose path is known only once the scene has opened it.
struct TAliasCase {
    const char* Name;
    TAlias Alias;
    const char* Home;  // where the archive's bytes are
    const char* Other; // the second path to the same file
    // The system gives the two paths different identities: only the bytes can tell.
    bool IdentityHidden;
};

// real/ holds the archive, on a ramfs (which keeps no extended attributes) wherever the case
// mounts anyway; the second path is made by the case.
const TAliasCase AliasCases[] = {
    {"a hard link", TAlias::HardLink, "real/a.pak", "real/link.pak", false},
    {"a symbolic link to the file", TAlias::FileSymlink, "real/a.pak", "real/soft.pak", false},
    {"a symbolic link to the folder", TAlias::FolderSymlink, "real/a.pak", "linked/a.pak", false},
    {"a path through ..", TAlias::DotDot, "real/a.pak", "real/sub/../a.pak", false},
    {"a path through .", TAlias::Dot, "real/a.pak", "real/./a.pak", false},
    {"the name of an open descriptor", TAlias::OwnDescriptor, "real/a.pak", nullptr, false},
    {"a bind mount", TAlias::Bind, "real/a.pak", "bind/a.pak", false},
    {"a kernel overlay over a lower layer on ramfs", TAlias::OverlayOnRamfs, "real/a.pak", "merged/a.pak", true},
    {"bindfs", TAlias::Bindfs, "real/a.pak", "view/a.pak", true},
    {"bindfs that passes no attributes", TAlias::BindfsWithoutAttributes, "real/a.pak", "view/a.pak", true},
    {"two views of bindfs that passes no attributes", TAlias::TwoBindfsWithoutAttributes, "view/a.pak", "bind/a.pak",
     true},
    {"mergerfs over two branches", TAlias::Mergerfs, "real/a.pak", "merged/a.pak", true},
    {"unionfs-fuse", TAlias::Unionfs, "real/a.pak", "merged/a.pak", true},
    {"fuse-overlayfs over a lower layer on ramfs", TAlias::FuseOverlayfsOnRamfs, "real/a.pak", "merged/a.pak", true},
};

// One direction of a case. Each case runs both ways, because the path opened for reading and the
// path about to be written are found out separately.
struct TAliasRun {
    TAliasCase Case;
    bool OpenedByTheOther; // the archive opened by the second path, extracted to its home
};

void PrintTo(const TAliasRun& Run, std::ostream* Out)
{
    *Out << Run.Case.Name << (Run.OpenedByTheOther ? ", opened by it" : ", extracted to it");
}

// 70,003 bytes, more than one 64 KiB piece: a copy that went ahead would need a second piece of
// 4,467 bytes, and the closing "end" marks the tail.
const std::string Entry = std::string(70'000, 'e') + "end";
const std::string EntryName = "maps/e1m1.bsp";

// Built afresh at each call. The tests compare the file on disk with a new result, so the builder
// has to give the same bytes for the same entries.
std::string Archive()
{
    TTestPak Pak;
    Pak.Entries = {{EntryName, Entry}, {"gfx.wad", "wad"}};
    return Pak.Bytes();
}

TMountResult Done()
{
    return {.Done = true};
}

// The folders, files and mounts of a case. The files may be written by anyone, so that a user
// without privileges meets the same files.
struct TAliasScene {
    // Members are destroyed in reverse order, so Mounts goes before Dir. Keep Dir declared first:
    // the mount points lie inside it.
    TScratchDir Dir;
    TMounts Mounts;
    // Holds the result of the last step tried. A test has to check it before it uses any path,
    // since after a failed mount the archive was not even written.
    TMountResult Mounted = Done();
    int Descriptor = -1;

    // The steps depend on each other. The ramfs is mounted over real/ before the mode is set and
    // the archive written, because a mount hides what its folder held before. The second path
    // comes last, when the file it leads to exists.
    explicit TAliasScene(TAlias Alias)
    {
        for (const char* Folder : {"real", "real/sub", "bind", "view", "other", "upper", "work", "merged"})
            MakeFolder(Dir / Folder);
        // Compares positions in TAlias: OwnDescriptor, just before Bind, gives false, while Bind
        // and the later ones give true.
        const bool Mounting = Alias >= TAlias::Bind;
        // The assignment inside the condition keeps the reason of a failure in Mounted for the
        // skip macro. Cases without a mount skip the call and keep the initial success.
        if (Mounting && !(Mounted = Mounts.Virtual("ramfs", Dir / "real")).Done)
            return;
        ::chmod((Dir / "real").c_str(), 0755);
        WriteFile(Dir / "real/a.pak", Archive());
        ::chmod((Dir / "real/a.pak").c_str(), 0666);
        Mounted = Make(Alias);
    }

    // Zero is a valid descriptor, so -1 stands for one that was not opened.
    ~TAliasScene()
    {
        if (Descriptor >= 0)
            ::close(Descriptor);
    }

    // Makes the second path and reports whether that worked. It expects real/a.pak to be in place
    // and does not undo a step that succeeded before a later one failed; the members' destructors
    // follow in any case.
    TMountResult Make(TAlias Alias)
    {
        const std::string Real = Dir / "real";
        switch (Alias) {
        case TAlias::HardLink:
            return Linked(::link((Real + "/a.pak").c_str(), (Real + "/link.pak").c_str()));
        case TAlias::FileSymlink:
            // The target is relative to the folder that holds the link, so "a.pak" means
            // real/a.pak whatever the working directory is.
            return Linked(::symlink("a.pak", (Real + "/soft.pak").c_str()));
        case TAlias::FolderSymlink:
            return Linked(::symlink(Real.c_str(), (Dir / "linked").c_str()));
        case TAlias::DotDot:
        case TAlias::Dot:
            // Nothing to make: both spellings resolve as soon as real/sub exists, and the
            // constructor has created it.
            return Done();
        case TAlias::OwnDescriptor:
            // Stays open for the life of the scene, because the name under /proc/self/fd lasts
            // only as long as the descriptor does.
            Descriptor = ::open((Real + "/a.pak").c_str(), O_RDONLY | O_CLOEXEC);
            return Linked(Descriptor >= 0 ? 0 : -1);
        case TAlias::Bind:
            return Mounts.Bind(Real, Dir / "bind");
        case TAlias::OverlayOnRamfs:
            return Mounts.Overlay(Real, Dir / "upper", Dir / "work", Dir / "merged");
        case TAlias::Bindfs:
            return Mounts.Serve({"bindfs", "-f", Real, Dir / "view"}, Dir / "view");
        case TAlias::BindfsWithoutAttributes:
            // With --xattr-none the view passes no extended attributes on, so they cannot serve to
            // recognise the file behind it.
            return Mounts.Serve({"bindfs", "-f", "--xattr-none", Real, Dir / "view"}, Dir / "view");
        // Both paths of this case lead through a view, and neither is the one in real/. The second
        // server is started only if the first succeeded, so the reason reported is that of the
        // first failure.
        case TAlias::TwoBindfsWithoutAttributes: {
            auto Result = Mounts.Serve({"bindfs", "-f", "--xattr-none", Real, Dir / "view"}, Dir / "view");
            return Result.Done ? Mounts.Serve({"bindfs", "-f", "--xattr-none", Real, Dir / "bind"}, Dir / "bind")
                               : Result;
        }
        case TAlias::Mergerfs:
            // The second branch, other/, is empty, so a.pak in the merged folder can come only
            // from real/. The allow_other option opens the mount to users other than the one who
            // made it, as the unprivileged test needs.
            return Mounts.Serve({"mergerfs", "-f", "-o", "allow_other", Real + ":" + (Dir / "other"), Dir / "merged"},
                                Dir / "merged");
        case TAlias::Unionfs:
            return Mounts.Serve(
                {"unionfs", "-f", "-o", "allow_other", Real + "=RW:" + (Dir / "other") + "=RO", Dir / "merged"},
                Dir / "merged");
        // The same layers as the kernel overlay above, with real/ as the lower one, but served by
        // a FUSE process.
        case TAlias::FuseOverlayfsOnRamfs:
            return Mounts.Serve(
                {"fuse-overlayfs", "-f", "-o",
                 "allow_other,lowerdir=" + Real + ",upperdir=" + (Dir / "upper") + ",workdir=" + (Dir / "work"),
                 Dir / "merged"},
                Dir / "merged");
        }
        return {.Why = "no such alias"};
    }

    // Turns the 0 or -1 of a system call into a mount result, so that links and descriptors pass
    // through the same check as mounts.
    static TMountResult Linked(int Result)
    {
        return Result == 0 ? Done() : TMountResult{.Why = "cannot make the second path"};
    }

    std::string Other(const TAliasCase& Case) const
    {
        // With descriptor 7 the path is "/proc/self/fd/7". The name "self" is resolved by the
        // process that opens the path, so it holds only where that descriptor is open.
        return Case.Other ? Dir / Case.Other : "/proc/self/fd/" + std::to_string(Descriptor);
    }

    // The path the archive is opened by and the path extracted to.
    std::pair<std::string, std::string> Paths(const TAliasRun& Run) const
    {
        // The local variable Other already hides the method inside its own initializer, hence the
        // explicit this.
        const std::string Home = Dir / Run.Case.Home, Other = this->Other(Run.Case);
        return Run.OpenedByTheOther ? std::pair(Other, Home) : std::pair(Home, Other);
    }
};

// A server that is not installed is a tool missing here, not a fault.
#define ALIAS_OR_SKIP(Scene)                                                                                           \
    do {                                                                                                               \
        if ((Scene).Mounted.Why.find("exit status 127") != std::string::npos)                                          \
            GTEST_SKIP() << (Scene).Mounted.Why                                                                        \
                         << ": the FUSE server is not installed (scripts/setup.sh installs it)";                       \
        MOUNT_OR_SKIP((Scene).Mounted);                                                                                \
    } while (0)

// Written without the closing period: the exception's text has none, while the message shown to
// the user ends with one, which the first test adds.
const std::string OwnArchive = "Cannot extract a file over its own archive: choose another destination";

class ExtractionOntoTheArchive : public ::testing::TestWithParam<TAliasRun> {};

// Runs the extraction as an event handler, so the refusal arrives as a message to the user instead
// of an exception.
TEST_P(ExtractionOntoTheArchive, IsRefusedAndTheArchiveStaysWhole)
{
    const auto& Run = GetParam();
    TAliasScene Scene(Run.Case.Alias);
    ALIAS_OR_SKIP(Scene);
    const auto [Opened, Written] = Scene.Paths(Run);
    struct stat One {
    }, Two{};
    ASSERT_EQ(::stat(Opened.c_str(), &One), 0);
    ASSERT_EQ(::stat(Written.c_str(), &Two), 0);
    // Checks the premise of the case. If device and inode both matched, a plain comparison of
    // identities would be enough and the case would prove nothing about comparing bytes.
    if (Run.Case.IdentityHidden) {
        EXPECT_FALSE(One.st_dev == Two.st_dev && One.st_ino == Two.st_ino) << "the system tells the paths apart";
    }

    TUser User;
    TProgressBar Bar(nullptr);
    // Counted after the scene is built, so a descriptor the scene holds is in both counts and a
    // difference comes from the extraction.
    const int Descriptors = OpenDescriptors();
    RunHandler([&](TObject*) { ExtractEntry(Opened, 1, EntryName, Written, Bar); }, nullptr);

    EXPECT_EQ(User.Texts(), std::vector<std::string>{OwnArchive + "."});
    // Read through Home, whichever path was written: both lead to the same bytes, so a destination
    // cut on opening would show here.
    EXPECT_EQ(ReadFile(Scene.Dir / Run.Case.Home), Archive());
    EXPECT_EQ(OpenDescriptors(), Descriptors);
}

// The guard asks for no privilege and changes nothing, not even the files' metadata.
TEST_P(ExtractionOntoTheArchive, IsRefusedForAUserWithoutPrivileges)
{
    const auto& Run = GetParam();
    // Skipped before the scene is built, so nothing is set up in vain.
    if (Run.Case.Alias == TAlias::OwnDescriptor)
        GTEST_SKIP() << "a process that gave up root's rights may not open its own /proc/self/fd";
    TAliasScene Scene(Run.Case.Alias);
    ALIAS_OR_SKIP(Scene);
    const auto [Opened, Written] = Scene.Paths(Run);
    struct stat Before {};
    ASSERT_EQ(::stat((Scene.Dir / Run.Case.Home).c_str(), &Before), 0);
    // What the unprivileged run hands back as its number; the checks are made on it afterwards.
    enum { Refused = 1, Extracted = 2, OtherError = 3, Unreachable = 4 };
    const int Outcome = RunUnprivileged([&] {
        // Tries both paths with a plain open first, so that a mount closed to this user is told
        // from an extraction that failed.
        for (const auto& Path : {Opened, Written}) {
            const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
            if (Fd < 0)
                return Unreachable;
            ::close(Fd);
        }
        TProgressBar Bar(nullptr);
        try {
            ExtractEntry(Opened, 1, EntryName, Written, Bar);
        } catch (const Exception& Error) {
            if (Error.Message() == OwnArchive)
                return Refused;
            // The number returned cannot carry the text, so an unexpected message goes to the
            // error output.
            std::fprintf(stderr, "the extraction failed otherwise: %s\n", Error.Message().c_str());
            return OtherError;
        }
        return Extracted;
    });
    if (Outcome == Unreachable)
        GTEST_SKIP() << "this mount, made by root, lets no other user open the archive (fuse-overlayfs 1.10 says "
                        "EOPNOTSUPP)";
    EXPECT_EQ(Outcome, Refused);
    struct stat After {};
    ASSERT_EQ(::stat((Scene.Dir / Run.Case.Home).c_str(), &After), 0);
    EXPECT_EQ(ReadFile(Scene.Dir / Run.Case.Home), Archive());
    // Equal bytes alone would not show that the file was left alone: cutting it and writing the
    // same content back would move this time. Seconds and nanoseconds are both compared.
    EXPECT_EQ(After.st_mtim.tv_sec, Before.st_mtim.tv_sec);
    EXPECT_EQ(After.st_mtim.tv_nsec, Before.st_mtim.tv_nsec);
}

// The 14 cases in two directions give 28 runs.
std::vector<TAliasRun> AliasRuns()
{
    std::vector<TAliasRun> Runs;
    for (const auto& Case : AliasCases)
        for (const bool OpenedByTheOther : {false, true})
            Runs.push_back({Case, OpenedByTheOther});
    return Runs;
}

// The direction is part of the name because the two runs of a case share its text, and the names
// within a suite must be unique.
INSTANTIATE_TEST_SUITE_P(Aliases, ExtractionOntoTheArchive, ::testing::ValuesIn(AliasRuns()), [](const auto& Info) {
    return CaseName(std::string(Info.param.Case.Name) +
                    (Info.param.OpenedByTheOther ? " opened by it" : " extracted to it"));
});

} // namespace
