// Every way a listing or an extraction can fail on Windows, through the window's own commands:
// the user (a thread of the test) types the archive's and the destination's names into the real
// dialogs and closes the real boxes. The texts are the ones the Linux build shows. (A folder
// typed as the destination opens that folder in the system's dialog instead: the strict files'
// own suite covers it.)
#include "Application.h"
#include "CaseName.h"
#include "Files.h"
#include "Native.h"
#include "PakBuilder.h"
#include "Unit1.h"
#include "Watcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

constexpr std::int32_t K64 = 65536;

struct TTableRow {
    std::string Name;
    std::optional<std::string> Archive; // none: no file at all
    std::string ArchiveName = "a.pak";
    bool ReadOnlyArchive = false;
    int Row = 0; // the row extracted; -1: listing only
    std::function<void(const TScratchFolder&)> Arrange = {};
    std::function<void(const TScratchFolder&)> BetweenCommands = {};
    std::function<std::string(const TScratchFolder&)> Destination = {};
    // What the user sees and what is left.
    std::vector<std::string> Seen = {};
    int Rows = 0;
    int Bar = 0;
    std::optional<std::string> Left = {}; // what the destination holds; none: not there
};

void PrintTo(const TTableRow& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

std::string SampleWith(const std::function<void(TTestPak&)>& Change)
{
    TTestPak Pak;
    Pak.Entries = {
        {"maps/start.bsp", "first entry"}, {"progs/player.mdl", std::string(3 * K64 + 100, 'p')}, {"gfx.wad", "third"}};
    Change(Pak);
    return Pak.Bytes();
}

std::string Sample()
{
    return SampleWith([](TTestPak&) {});
}

std::string Header(std::int32_t Offset, std::int32_t Length)
{
    return "PACK" + Int32Bytes(Offset) + Int32Bytes(Length);
}

std::string Cut(std::string Bytes, std::size_t Size)
{
    Bytes.resize(Size);
    return Bytes;
}

// The same file through the drive that shows the whole Unix tree, as Wine names it.
std::string ThroughDriveZ(const std::string& Path)
{
    using TUnixName = char*(__cdecl*)(const wchar_t*);
    const auto UnixName = reinterpret_cast<TUnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!UnixName)
        return {};
    std::wstring Wide(Path.begin(), Path.end());
    char* Unix = UnixName(Wide.c_str());
    if (!Unix)
        return {};
    std::string Result = std::string("Z:") + Unix;
    HeapFree(GetProcessHeap(), 0, Unix);
    // The prefix reaches C: through a link named "c:", which is no name a dialog takes.
    if (const auto Link = Result.find("/dosdevices/c:/"); Link != std::string::npos)
        Result.replace(Link, 15, "/drive_c/");
    for (char& C : Result)
        if (C == '/')
            C = '\\';
    return Result;
}

std::vector<TTableRow> Table()
{
    const std::string Whole = Sample();
    const std::size_t DirAt = Whole.size() - 3 * 64;
    std::vector<TTableRow> Rows = {
        {.Name = "the entry is extracted", .Archive = Whole, .Rows = 3, .Left = "first entry"},
        {.Name = "a missing archive", .Archive = std::nullopt, .Row = -1, .Seen = {"File not found."}},
        {.Name = "a missing folder",
         .Archive = std::nullopt,
         .ArchiveName = "none\\a.pak",
         .Row = -1,
         .Seen = {"Invalid filename."}},
        {.Name = "a read-only archive lists and extracts",
         .Archive = Whole,
         .ReadOnlyArchive = true,
         .Rows = 3,
         .Left = "first entry"},
        {.Name = "a signature that is not PA",
         .Archive = "PK" + Whole.substr(2),
         .Row = -1,
         .Seen = {"Error in PAK File!"}},
        {.Name = "a directory past the end",
         .Archive = Header(1 << 20, 3 * 64),
         .Row = -1,
         .Seen = {"Read beyond end of file."}},
        {.Name = "a directory cut short",
         .Archive = Cut(Whole, DirAt + 64 + 30),
         .Row = -1,
         .Seen = {"Read beyond end of file."},
         .Rows = 1,
         .Bar = 1},
        {.Name = "a negative directory offset", .Archive = Header(-64, 64), .Row = -1, .Seen = {"I/O error 131."}},
        {.Name = "a negative entry count",
         .Archive = Header(12, -128),
         .Row = -1,
         .Seen = {"TProgressBar property out of range."}},
        {.Name = "data past the end",
         .Archive = SampleWith([](auto& Pak) { Pak.Entries[0].DataOffset = 1 << 24; }),
         .Seen = {"Read beyond end of file."},
         .Rows = 3,
         .Bar = 1,
         .Left = ""},
        {.Name = "a negative data offset",
         .Archive = SampleWith([](auto& Pak) { Pak.Entries[0].DataOffset = -1; }),
         .Seen = {"I/O error 131."},
         .Rows = 3},
        {.Name = "a negative data size gives an empty file",
         .Archive = SampleWith([](auto& Pak) { Pak.Entries[0].DataSize = -7; }),
         .Rows = 3,
         .Left = ""},
        {.Name = "the destination folder is missing",
         .Archive = Whole,
         .Destination = [](auto& Dir) { return Dir / "none\\out.bin"; },
         .Seen = {"Invalid filename."},
         .Rows = 3},
        {.Name = "a read-only destination",
         .Archive = Whole,
         .Arrange =
             [](auto& Dir) {
                 WriteBytes(Dir / "locked.bin", "keep me");
                 SetFileAttributesA((Dir / "locked.bin").c_str(), FILE_ATTRIBUTE_READONLY);
             },
         .Destination = [](auto& Dir) { return Dir / "locked.bin"; },
         .Seen = {"File access denied."},
         .Rows = 3,
         .Left = "keep me"},
        {.Name = "the archive replaced by a shorter one",
         .Archive = Whole,
         .Row = 2,
         .BetweenCommands =
             [](auto& Dir) { WriteBytes(Dir / "a.pak", SampleWith([](auto& Pak) { Pak.Entries.resize(1); })); },
         .Seen = {"The archive has changed since it was listed: open it again."},
         .Rows = 3},
        {.Name = "the archive replaced by one with another entry at the row",
         .Archive = Whole,
         .BetweenCommands =
             [](auto& Dir) {
                 WriteBytes(Dir / "a.pak", SampleWith([](auto& Pak) { Pak.Entries[0].Name = "maps/end.bsp"; }));
             },
         .Seen = {"The archive has changed since it was listed: open it again."},
         .Rows = 3},
        {.Name = "the archive shrunk inside its directory",
         .Archive = Whole,
         .Row = 2,
         .BetweenCommands = [DirAt](auto& Dir) { WriteBytes(Dir / "a.pak", Cut(Sample(), DirAt + 100)); },
         .Seen = {"Read beyond end of file."},
         .Rows = 3},
        {.Name = "the null device as the destination",
         .Archive = Whole,
         .Row = 1,
         .Destination = [](auto&) { return std::string("NUL"); },
         .Rows = 3},
        {.Name = "the destination is the archive",
         .Archive = Whole,
         .Destination = [](auto& Dir) { return Dir / "a.pak"; },
         .Seen = {"Cannot extract a file over its own archive: choose another destination."},
         .Rows = 3},
        {.Name = "the destination is the archive in other case",
         .Archive = Whole,
         .Destination = [](auto& Dir) { return Dir / "A.PAK"; },
         .Seen = {"Cannot extract a file over its own archive: choose another destination."},
         .Rows = 3},
        {.Name = "the destination is the archive through another drive",
         .Archive = Whole,
         .Destination = [](auto& Dir) { return ThroughDriveZ(Dir / "a.pak"); },
         .Seen = {"Cannot extract a file over its own archive: choose another destination."},
         .Rows = 3},
    };
    for (std::size_t Size = 0; Size < 12; ++Size)
        Rows.push_back({.Name = std::to_string(Size) + "-byte file",
                        .Archive = Cut(Whole, Size),
                        .Row = -1,
                        .Seen = {"Reading Error!"}});
    return Rows;
}

class FailureTable : public ::testing::TestWithParam<TTableRow> {};

TEST_P(FailureTable, ShowsWhatTheLinuxBuildShowsAndLeavesTheSameOnDisk)
{
    const TTableRow& Row = GetParam();
    TScratchFolder Dir;
    const std::string ArchivePath = Dir / Row.ArchiveName;
    if (Row.Archive)
        WriteBytes(ArchivePath, *Row.Archive);
    if (Row.ReadOnlyArchive) {
        ASSERT_TRUE(SetFileAttributesA(ArchivePath.c_str(), FILE_ATTRIBUTE_READONLY));
    }
    if (Row.Arrange)
        Row.Arrange(Dir);
    const std::string Destination = Row.Destination ? Row.Destination(Dir) : Dir / "out.bin";
    ASSERT_FALSE(Destination.empty());
    const bool DestinationWasThere = Destination == "NUL" || Exists(Destination);

    TForm1 Window(nullptr);
    Window.Show();
    TWatcher User(TNativeAccess::Window(Window));
    User.WillType(ArchivePath);
    Application->Dispatch([&](TObject* Sender) { Window.OpenPakFile1Click(Sender); }, &Window);
    if (Row.Row >= 0) {
        if (Row.BetweenCommands)
            Row.BetweenCommands(Dir);
        Window.List1->SetItemIndex(Row.Row);
        User.WillType(Destination);
        Application->Dispatch([&](TObject* Sender) { Window.List1DblClick(Sender); }, Window.List1);
    }

    EXPECT_EQ(User.Texts(), Row.Seen);
    // The listing's own "Error in PAK File!" box is titled "Error"; every other box is the
    // application's.
    for (const TBoxSeen& Box : User.Boxes()) {
        EXPECT_EQ(Box.Title, Box.Text == "Error in PAK File!" ? "Error" : Application->Title()) << Box.Text;
    }
    EXPECT_EQ(User.UnexpectedDialogs(), 0);
    EXPECT_EQ(Window.List1->Count(), Row.Rows);
    EXPECT_EQ(Window.p1->Position(), Row.Bar);
    if (Row.Left) {
        EXPECT_EQ(Exists(Destination) ? ReadBytes(Destination) : "(no file)", *Row.Left);
    } else if (!DestinationWasThere) {
        EXPECT_FALSE(Exists(Destination)) << "a destination was created";
    }
    if (Row.Archive && !Row.BetweenCommands) {
        EXPECT_EQ(ReadBytes(ArchivePath), *Row.Archive) << "the archive was changed";
    }
}

INSTANTIATE_TEST_SUITE_P(Win32, FailureTable, ::testing::ValuesIn(Table()),
                         [](const auto& Info) { return CaseName(Info.param.Name); });

} // namespace
