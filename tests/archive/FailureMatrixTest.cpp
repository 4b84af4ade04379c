// Everything a broken archive, a refused file or a full disk can do to one listing and one
// extraction, with what the user sees and what is left on disk afterwards.
#include "Application.h"
#include "CaseName.h"
#include "Exceptions.h"
#include "Extraction.h"
#include "Listing.h"
#include "PakBuilder.h"
#include "Scratch.h"
#include "Screen.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>

namespace {

constexpr std::int32_t K64 = 65536;

enum class TRunAs { Owner, Unprivileged, FileSizeLimit };

struct TMatrixRow {
    std::string Name;
    std::optional<std::string> Archive; // none: no file at all
    std::string ArchiveName = "a.pak";
    mode_t ArchiveMode = 0644;
    // Makes the special files a row needs (a FIFO, a socket) before the commands run.
    std::function<void(const TScratchDir&)> Arrange = {};
    TRunAs RunAs = TRunAs::Owner;
    int Row = 0; // the row extracted; -1: listing only
    std::function<void(const TScratchDir&)> BetweenCommands = {};
    std::function<std::string(const TScratchDir&)> Destination = {};
    // What the user sees and what is left.
    std::vector<std::string> Seen;
    int Rows = 0;
    int Bar = 0;
    std::optional<std::string> Left = {}; // what the destination holds; none: not there
};

// What the commands' own process saw; the files left are looked at afterwards by the test.
struct TOutcome {
    std::vector<std::string> Seen;
    int Rows = 0;
    int Bar = 0;
    bool ArchiveUnchanged = false; // by the extraction, from what the listing left
    bool NothingLeftOpen = false;
};

void PrintTo(const TMatrixRow& Row, std::ostream* Out)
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

std::string DefaultDestination(const TScratchDir& Dir)
{
    return Dir / "out.bin";
}

std::function<void(const TScratchDir&)> FifoAt(const std::string& Name)
{
    return [Name](const TScratchDir& Dir) { ASSERT_EQ(::mkfifo((Dir / Name).c_str(), 0666), 0); };
}

// A socket's file stays after the socket is closed; opening it never works.
std::function<void(const TScratchDir&)> SocketAt(const std::string& Name)
{
    return [Name](const TScratchDir& Dir) {
        const int Socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un Address{};
        Address.sun_family = AF_UNIX;
        const std::string Path = Dir / Name;
        ASSERT_LT(Path.size(), sizeof Address.sun_path);
        Path.copy(Address.sun_path, Path.size());
        EXPECT_EQ(::bind(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof Address), 0);
        ::close(Socket);
    };
}

std::function<std::string(const TScratchDir&)> InDir(const std::string& Name)
{
    return [Name](const TScratchDir& Dir) { return Dir / Name; };
}

bool IsRegularFile(const std::string& Path)
{
    struct stat Info {};
    return ::lstat(Path.c_str(), &Info) == 0 && S_ISREG(Info.st_mode);
}

std::vector<TMatrixRow> Matrix()
{
    const std::string Whole = Sample();
    const std::size_t DirAt = Whole.size() - 3 * 64;
    std::vector<TMatrixRow> Rows = {
        {.Name = "the entry is extracted", .Archive = Whole, .Rows = 3, .Left = "first entry"},
        {.Name = "a missing archive", .Archive = std::nullopt, .Row = -1, .Seen = {"File not found."}},
        {.Name = "a missing folder",
         .Archive = std::nullopt,
         .ArchiveName = "none/a.pak",
         .Row = -1,
         .Seen = {"Invalid filename."}},
        {.Name = "an archive the user may not read",
         .Archive = Whole,
         .ArchiveMode = 0200,
         .RunAs = TRunAs::Unprivileged,
         .Row = -1,
         .Seen = {"File access denied."}},
        {.Name = "a read-only archive lists and extracts",
         .Archive = Whole,
         .ArchiveMode = 0444,
         .RunAs = TRunAs::Unprivileged,
         .Rows = 3,
         .Left = "first entry"},
        {.Name = "a signature that is not PA",
         .Archive = Cut(Whole, 2).replace(0, 2, "PK") + Whole.substr(2),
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
         .Destination = [](auto& Dir) { return Dir / "none/out.bin"; },
         .Seen = {"Invalid filename."},
         .Rows = 3},
        {.Name = "the destination is a folder",
         .Archive = Whole,
         .Destination = [](auto& Dir) { return Dir.Path(); },
         .Seen = {"File access denied."},
         .Rows = 3},
        {.Name = "a read-only destination",
         .Archive = Whole,
         .RunAs = TRunAs::Unprivileged,
         .Destination = [](auto& Dir) { return Dir / "locked.bin"; },
         .Seen = {"File access denied."},
         .Rows = 3,
         .Left = "keep me"},
        {.Name = "a disk that refuses writes",
         .Archive = Whole,
         .Destination = [](auto&) { return std::string("/dev/full"); },
         .Seen = {"I/O error 112."},
         .Rows = 3,
         .Bar = 1},
        {.Name = "a write that stores fewer bytes",
         .Archive = Whole,
         .RunAs = TRunAs::FileSizeLimit,
         .Row = 1,
         .Seen = {"Disk full."},
         .Rows = 3,
         .Bar = 2,
         .Left = std::string(K64 + 1000, 'p')},
        {.Name = "the archive replaced by a shorter one",
         .Archive = Whole,
         .Row = 2,
         .BetweenCommands =
             [](auto& Dir) { WriteFile(Dir / "a.pak", SampleWith([](auto& Pak) { Pak.Entries.resize(1); })); },
         .Seen = {"The archive has changed since it was listed: open it again."},
         .Rows = 3},
        {.Name = "the archive replaced by one with another entry at the row",
         .Archive = Whole,
         .BetweenCommands =
             [](auto& Dir) {
                 WriteFile(Dir / "a.pak", SampleWith([](auto& Pak) { Pak.Entries[0].Name = "maps/end.bsp"; }));
             },
         .Seen = {"The archive has changed since it was listed: open it again."},
         .Rows = 3},
        {.Name = "the archive shrunk inside its directory",
         .Archive = Whole,
         .Row = 2,
         .BetweenCommands =
             [DirAt](auto& Dir) { ASSERT_EQ(::truncate((Dir / "a.pak").c_str(), static_cast<off_t>(DirAt + 100)), 0); },
         .Seen = {"Read beyond end of file."},
         .Rows = 3},
        {.Name = "a FIFO as the archive",
         .Archive = std::nullopt,
         .Arrange = FifoAt("a.pak"),
         .Row = -1,
         .Seen = {"File access denied."}},
        {.Name = "a socket as the archive",
         .Archive = std::nullopt,
         .Arrange = SocketAt("a.pak"),
         .Row = -1,
         .Seen = {"File access denied."}},
        {.Name = "a FIFO as the destination of a 196708-byte entry",
         .Archive = Whole,
         .Arrange = FifoAt("pipe"),
         .Row = 1,
         .Destination = InDir("pipe"),
         .Seen = {"File access denied."},
         .Rows = 3},
        {.Name = "a socket as the destination",
         .Archive = Whole,
         .Arrange = SocketAt("socket"),
         .Destination = InDir("socket"),
         .Seen = {"File access denied."},
         .Rows = 3},
        {.Name = "the null device as the destination",
         .Archive = Whole,
         .Row = 1,
         .Destination = [](auto&) { return std::string("/dev/null"); },
         .Rows = 3},
        {.Name = "the destination is the archive",
         .Archive = Whole,
         .Destination = [](auto& Dir) { return Dir / "a.pak"; },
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

// Runs both commands as the window does: what escapes goes to the error box.
TOutcome RunCommands(const TMatrixRow& Row, const TScratchDir& Dir)
{
    TOutcome Outcome;
    TScreen Screen;
    TListBox List(nullptr);
    TGroupBox Frame(nullptr);
    TProgressBar Bar(nullptr);
    const std::string Path = Dir / Row.ArchiveName;
    const std::string Destination = (Row.Destination ? Row.Destination : DefaultDestination)(Dir);
    const int Descriptors = OpenDescriptors();

    Application->Dispatch([&](TObject*) { ListArchive(Path, List, Frame, Bar); }, nullptr);
    if (Row.Row >= 0) {
        if (Row.BetweenCommands)
            Row.BetweenCommands(Dir);
        const std::string Before = FileExists(Path) ? ReadFile(Path) : "";
        Application->Dispatch([&](TObject*) { ExtractEntry(Path, Row.Row + 1, List.Item(Row.Row), Destination, Bar); },
                              nullptr);
        Outcome.ArchiveUnchanged = (FileExists(Path) ? ReadFile(Path) : "") == Before;
    } else
        Outcome.ArchiveUnchanged = true;

    Outcome.Seen = Screen.Texts();
    Outcome.Rows = List.Count();
    Outcome.Bar = Bar.Position();
    Outcome.NothingLeftOpen = OpenDescriptors() == Descriptors;
    return Outcome;
}

// The outcome crosses from a child process as lines of text.
std::string Encode(const TOutcome& Outcome)
{
    std::ostringstream Out;
    Out << Outcome.Seen.size() << '\n';
    for (const auto& Text : Outcome.Seen)
        Out << Text << '\n';
    Out << Outcome.Rows << '\n' << Outcome.Bar << '\n' << Outcome.ArchiveUnchanged << Outcome.NothingLeftOpen << '\n';
    return Out.str();
}

TOutcome Decode(const std::string& Text)
{
    std::istringstream In(Text);
    TOutcome Outcome;
    std::string Line;
    std::getline(In, Line);
    const int Count = std::stoi(Line);
    for (int i = 0; i < Count; ++i) {
        std::getline(In, Line);
        Outcome.Seen.push_back(Line);
    }
    std::getline(In, Line);
    Outcome.Rows = std::stoi(Line);
    std::getline(In, Line);
    Outcome.Bar = std::stoi(Line);
    std::getline(In, Line);
    Outcome.ArchiveUnchanged = Line.at(0) == '1';
    Outcome.NothingLeftOpen = Line.at(1) == '1';
    return Outcome;
}

TOutcome RunInChild(const TMatrixRow& Row, const TScratchDir& Dir)
{
    const std::string Report = Dir / "outcome.txt";
    ::chmod(Dir.Path().c_str(), 0777);
    const auto Body = [&] {
        const TOutcome Outcome = RunCommands(Row, Dir);
        std::ofstream(Report, std::ios::binary) << Encode(Outcome);
        return 0;
    };
    int Code = -1;
    if (Row.RunAs == TRunAs::Unprivileged)
        Code = RunUnprivileged(Body);
    else {
        WriteFile(Report, "");
        ::chmod(Report.c_str(), 0666);
        Code = RunWithFileSizeLimit(K64 + 1000, Body);
    }
    EXPECT_EQ(Code, 0) << "the child did not finish";
    return Decode(ReadFile(Report));
}

class FailureMatrix : public ::testing::TestWithParam<TMatrixRow> {};

TEST_P(FailureMatrix, TheUserSeesTheMessageAndLosesNothing)
{
    const auto& Row = GetParam();
    TScratchDir Dir;
    if (Row.Archive) {
        WriteFile(Dir / "a.pak", *Row.Archive);
        ::chmod((Dir / "a.pak").c_str(), Row.ArchiveMode);
    }
    if (Row.Arrange)
        Row.Arrange(Dir);
    WriteFile(Dir / "locked.bin", "keep me");
    ::chmod((Dir / "locked.bin").c_str(), 0444);

    const TOutcome Outcome = Row.RunAs == TRunAs::Owner ? RunCommands(Row, Dir) : RunInChild(Row, Dir);

    EXPECT_EQ(Outcome.Seen, Row.Seen);
    EXPECT_EQ(Outcome.Rows, Row.Rows);
    EXPECT_EQ(Outcome.Bar, Row.Bar);
    const std::string Destination = (Row.Destination ? Row.Destination : DefaultDestination)(Dir);
    if (Destination.rfind(Dir.Path(), 0) == 0 && Destination != Dir.Path() && Destination != Dir / "a.pak") {
        std::optional<std::string> Left;
        if (IsRegularFile(Destination))
            Left = ReadFile(Destination);
        EXPECT_EQ(Left, Row.Left);
    }
    EXPECT_TRUE(Outcome.ArchiveUnchanged);
    if (Row.Archive && !Row.BetweenCommands) {
        // Read back by its owner, whatever the row let the commands do with it.
        ASSERT_EQ(::chmod((Dir / "a.pak").c_str(), 0644), 0);
        EXPECT_EQ(ReadFile(Dir / "a.pak"), *Row.Archive);
    }
    EXPECT_TRUE(Outcome.NothingLeftOpen);
}

INSTANTIATE_TEST_SUITE_P(Rows, FailureMatrix, ::testing::ValuesIn(Matrix()),
                         [](const auto& Info) { return CaseName(Info.param.Name); });

TEST(HugeClaim, ThirtyThreeMillionEntriesInATwelveByteFileFailWithoutMemoryForThem)
{
    if (!MemoryLimitWorks())
        GTEST_SKIP() << "the address space cannot be limited under a sanitizer";
    TScratchDir Dir;
    WriteFile(Dir / "huge.pak", Header(12, 33'554'431 * 64));
    const int Code = RunInChildProcess([&] {
        // Room for what the process has now and 32 MiB more: far less than the rows of the
        // claim would take.
        const rlim_t Limit = AddressSpaceInUse() + (32u << 20);
        const rlimit Space{Limit, Limit};
        if (::setrlimit(RLIMIT_AS, &Space) != 0)
            return 3;
        TListBox List(nullptr);
        TGroupBox Frame(nullptr);
        TProgressBar Bar(nullptr);
        try {
            ListArchive(Dir / "huge.pak", List, Frame, Bar);
        } catch (const EInOutError& Error) {
            return Error.Message() == "Read beyond end of file" && Bar.Max() == 33'554'431 ? 0 : 2;
        }
        return 1;
    });
    EXPECT_EQ(Code, 0);
}

} // namespace
