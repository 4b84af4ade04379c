// The archive reached again by a second path under Wine: a hard link, a bind mount or a
// symlinked folder on C:, a second drive letter, other case, trailing dots and spaces, and the
// Linux second mounts reached through Z:. Wine gives Z: and C: their own volume serials, and a
// FUSE server its own inode numbers, so the system's identity alone may call the two paths two
// files. Extracting onto the archive by either path is refused and leaves it whole; an identical
// copy is refused too, and a file of the archive's size with other bytes is replaced.
// alias-mounts.sh makes the folders and mounts before the suite and undoes them after it.
#include "Application.h"
#include "Exceptions.h"
#include "Extraction.h"
#include "PakBuilder.h"
#include "ProgressBar.h"
#include "RunHandler.h"
#include "Scratch.h"
#include "User.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <iostream>

namespace {

enum class TDrive { Z, C, X };

struct TPlace {
    TDrive Drive;
    const char* Name;
};

struct TAliasRow {
    const char* Name;
    const char* Mount; // what alias-mounts.sh must have mounted for the row, if anything
    TPlace First;      // opened as the archive first, then taken as the destination
    TPlace Second;
    bool Refused;
};

// Z: is the aliases folder as Wine's Z: shows it, C: its folder C:\aliases, X: the second drive
// letter onto lettered\. Wine takes a file's volume from the nearest folder above it that is a
// drive's root, so X: has a folder of its own: onto real\ it would give every path into real\,
// by Z: or by C:, the volume of X:. Each row runs both ways; an overlay's merged file is opened
// first, before writing to it copies the lower file up.
const TAliasRow AliasRows[] = {
    {"a hard link on C: to the archive on Z:", nullptr, {TDrive::Z, "real\\a.pak"}, {TDrive::C, "a-link.pak"}, true},
    {"the folder bind-mounted under C:", "drive-c-bind", {TDrive::Z, "real\\a.pak"}, {TDrive::C, "bind\\a.pak"}, true},
    {"a second drive letter onto the folder", nullptr, {TDrive::Z, "lettered\\a.pak"}, {TDrive::X, "a.pak"}, true},
    {"a symlink under C: to the folder", nullptr, {TDrive::Z, "real\\a.pak"}, {TDrive::C, "link\\a.pak"}, true},
    {"other case", nullptr, {TDrive::Z, "real\\a.pak"}, {TDrive::Z, "real\\A.PAK"}, true},
    {"other case through the second drive letter", nullptr, {TDrive::Z, "lettered\\a.pak"}, {TDrive::X, "A.Pak"}, true},
    {"a trailing dot", nullptr, {TDrive::Z, "real\\a.pak"}, {TDrive::Z, "real\\a.pak."}, true},
    {"three trailing dots", nullptr, {TDrive::Z, "real\\a.pak"}, {TDrive::Z, "real\\a.pak..."}, true},
    {"trailing dots and spaces through a symlink under C:",
     nullptr,
     {TDrive::Z, "real\\a.pak"},
     {TDrive::C, "link\\a.pak . ."},
     true},
    {"a bind mount reached through Z:", "bind", {TDrive::Z, "real\\a.pak"}, {TDrive::Z, "bind\\a.pak"}, true},
    {"a kernel overlay's merged file and its lower file on ramfs",
     "merged",
     {TDrive::Z, "merged\\a.pak"},
     {TDrive::Z, "lower\\a.pak"},
     true},
    {"bindfs", "bindfs", {TDrive::Z, "real\\a.pak"}, {TDrive::Z, "bindfs\\a.pak"}, true},
    {"bindfs that passes no extended attributes",
     "bindfs-noxattr",
     {TDrive::Z, "real\\a.pak"},
     {TDrive::Z, "bindfs-noxattr\\a.pak"},
     true},
    {"mergerfs", "mergerfs", {TDrive::Z, "real\\a.pak"}, {TDrive::Z, "mergerfs\\a.pak"}, true},
    {"unionfs-fuse", "unionfs", {TDrive::Z, "real\\a.pak"}, {TDrive::Z, "unionfs\\a.pak"}, true},
    {"fuse-overlayfs's merged file and its lower file on ramfs",
     "fmerged",
     {TDrive::Z, "fmerged\\a.pak"},
     {TDrive::Z, "flower\\a.pak"},
     true},
    {"an identical copy", nullptr, {TDrive::Z, "real\\a.pak"}, {TDrive::Z, "real\\copy.pak"}, true},
    {"a file of the archive's size with other bytes",
     nullptr,
     {TDrive::Z, "real\\a.pak"},
     {TDrive::Z, "real\\other.pak"},
     false},
};

const std::string EntryName = "maps/e1m1.bsp";
const std::string OwnArchive = "Cannot extract a file over its own archive: choose another destination.";

// The first entry spans two pieces of the copy; Other has the same size and layout.
std::string EntryOf(char Fill)
{
    return std::string(70'000, Fill) + "end";
}

std::string PakOf(char Fill)
{
    TTestPak Pak;
    Pak.Entries = {{EntryName, EntryOf(Fill)}, {"gfx.wad", "wad"}};
    return Pak.Bytes();
}

const std::string Archive = PakOf('e');
const std::string Other = PakOf('f');

std::string Trimmed(std::string Text)
{
    while (!Text.empty() && std::isspace(static_cast<unsigned char>(Text.back())))
        Text.pop_back();
    return Text;
}

// The Windows names of the fixture's folders, or why there are none.
struct TAliases {
    std::string Z;
    std::string Missing;

    std::string operator()(const TPlace& Place) const
    {
        switch (Place.Drive) {
        case TDrive::Z:
            return Z + "\\" + Place.Name;
        case TDrive::C:
            return std::string("C:\\aliases\\") + Place.Name;
        case TDrive::X:
            return std::string("X:\\") + Place.Name;
        }
        return {};
    }
    // Why the row's mount is not there, or nothing.
    std::string Unmounted(const TAliasRow& Row) const
    {
        const std::string Reason = Z + "\\" + (Row.Mount ? Row.Mount : "") + ".cannot";
        return Row.Mount && FileExists(Reason) ? Trimmed(ReadFile(Reason)) : std::string();
    }
};

TAliases Aliases()
{
    const char* Session = std::getenv("VOSTREL_WINE_TMP");
    if (!Session || !*Session)
        return {"", "VOSTREL_WINE_TMP is unset: the suite runs inside scripts/with-wine.sh"};
    std::string Z = std::string("Z:") + Session + "\\aliases";
    for (char& C : Z)
        if (C == '/')
            C = '\\';
    if (!FileExists(Z + "\\real") || !FileExists("C:\\aliases\\link") || !FileExists("X:\\"))
        return {"", "no folders at " + Z +
                        ", C:\\aliases and X:: they are made by the suite's CTest fixture "
                        "(tests/win32/alias-mounts.sh)"};
    return {Z, ""};
}

// Written again only when a way changed it: a FUSE view of the file may still hold what it read.
void Restore(const std::string& Path, const std::string& Bytes)
{
    if (!FileExists(Path) || ReadFile(Path) != Bytes)
        WriteFile(Path, Bytes);
}

// The files every row starts from; the hard link is made again over the archive.
// The overlays' lower files are alias-mounts.sh's, written before the overlays were mounted.
void Arrange(const TAliases& At)
{
    for (const char* Name : {"real\\a.pak", "real\\copy.pak", "lettered\\a.pak"})
        Restore(At({TDrive::Z, Name}), Archive);
    Restore(At({TDrive::Z, "real\\other.pak"}), Other);
    const std::wstring Link = L"C:\\aliases\\a-link.pak";
    DeleteFileW(Link.c_str());
    const std::string Target = At({TDrive::Z, "real\\a.pak"});
    ASSERT_TRUE(CreateHardLinkW(Link.c_str(), std::wstring(Target.begin(), Target.end()).c_str(), nullptr))
        << "CreateHardLinkW: error " << GetLastError();
}

// One way of a row; a failure here ends only this way, and the table goes on.
void ExtractOneWay(const TAliases& At, const TAliasRow& Row, const std::string& Opened, const std::string& Written)
{
    const std::string Way = std::string(Row.Name) + ": the archive opened as " + Opened + ", extracted to " + Written;
    SCOPED_TRACE(Way);
    Arrange(At);
    const std::string OpenedBefore = ReadFile(Opened), WrittenBefore = ReadFile(Written);
    ASSERT_TRUE(OpenedBefore == Archive || OpenedBefore == Other)
        << Way << ": not the archive the suite and alias-mounts.sh build";
    if (Row.Refused) {
        ASSERT_TRUE(WrittenBefore == Archive) << Way << ": the destination does not show the archive";
    }

    TUser User;
    TProgressBar Bar(nullptr);
    RunHandler([&](TObject*) { ExtractEntry(Opened, 1, EntryName, Written, Bar); }, nullptr);

    EXPECT_TRUE(ReadFile(Opened) == OpenedBefore) << Way << ": the archive was changed";
    if (Row.Refused) {
        EXPECT_EQ(User.Texts(), std::vector<std::string>{OwnArchive}) << Way;
        EXPECT_TRUE(ReadFile(Written) == WrittenBefore) << Way << ": the refused destination was changed";
    } else {
        EXPECT_EQ(User.Texts(), std::vector<std::string>{}) << Way;
        EXPECT_TRUE(ReadFile(Written) == EntryOf(OpenedBefore == Other ? 'f' : 'e'))
            << Way << ": the destination does not hold the entry";
    }
}

TEST(ExtractionOntoAnAlias, IsRefusedByEitherPathAndLeavesTheArchiveWhole)
{
    const TAliases At = Aliases();
    if (At.Z.empty())
        GTEST_SKIP() << At.Missing;
    std::vector<std::string> Skipped;
    for (const TAliasRow& Row : AliasRows) {
        if (const std::string Why = At.Unmounted(Row); !Why.empty()) {
            Skipped.push_back(std::string(Row.Name) + ": " + Why);
            continue;
        }
        for (const bool Backwards : {false, true}) {
            const std::string Opened = At(Backwards ? Row.Second : Row.First);
            const std::string Written = At(Backwards ? Row.First : Row.Second);
            try {
                ExtractOneWay(At, Row, Opened, Written);
            } catch (const std::exception& Error) {
                ADD_FAILURE() << Row.Name << ": the archive opened as " << Opened << ", extracted to " << Written
                              << ": " << Error.what();
            }
        }
    }
    for (const std::string& Row : Skipped)
        std::cout << "row skipped: " << Row << "\n";
}

} // namespace
