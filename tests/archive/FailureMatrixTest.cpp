// The failure table on the headless backend: the rows both systems share and the POSIX-only
// ones, each listing and extraction run as the window runs them, with what the user sees and
// what is left on disk afterwards.
#include "Application.h"
#include "CaseName.h"
#include "Exceptions.h"
#include "Extraction.h"
#include "FailureTable.h"
#include "Listing.h"
#include "Process.h"
#include "RunHandler.h"
#include "Scratch.h"
#include "User.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <sstream>

namespace {

// What the commands' own process saw; the files left are looked at afterwards by the test.
struct TOutcome {
    std::vector<std::string> Seen;
    int Rows = 0;
    int Bar = 0;
    bool ArchiveUnchanged = false; // by the extraction, from what the listing left
    bool NothingLeftOpen = false;
};

bool IsRegularFile(const std::string& Path)
{
    struct stat Info {};
    return ::lstat(Path.c_str(), &Info) == 0 && S_ISREG(Info.st_mode);
}

// Runs both commands as the window does: what escapes goes to the error box.
TOutcome RunCommands(const TFailureRow& Row, const TScratchDir& Dir)
{
    TOutcome Outcome;
    TUser User;
    TListBox List(nullptr);
    TGroupBox Frame(nullptr);
    TProgressBar Bar(nullptr);
    const std::string Path = Dir / Row.ArchiveName;
    const std::string Destination = DestinationOf(Row, Dir);
    const int Descriptors = OpenDescriptors();

    RunHandler([&](TObject*) { ListArchive(Path, List, Frame, Bar); }, nullptr);
    if (Row.Row >= 0) {
        if (Row.BetweenCommands)
            Row.BetweenCommands(Dir);
        const std::string Before = FileExists(Path) ? ReadFile(Path) : "";
        RunHandler([&](TObject*) { ExtractEntry(Path, Row.Row + 1, List.Item(Row.Row), Destination, Bar); }, nullptr);
        Outcome.ArchiveUnchanged = (FileExists(Path) ? ReadFile(Path) : "") == Before;
    } else
        Outcome.ArchiveUnchanged = true;

    Outcome.Seen = User.Texts();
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

TOutcome RunInChild(const TFailureRow& Row, const TScratchDir& Dir)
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

class FailureMatrix : public ::testing::TestWithParam<TFailureRow> {};

TEST_P(FailureMatrix, TheUserSeesTheMessageAndLosesNothing)
{
    const auto& Row = GetParam();
    TScratchDir Dir;
    if (Row.Archive)
        WriteFile(Dir / "a.pak", *Row.Archive);
    if (Row.ReadOnlyArchive)
        MakeReadOnly(Dir / "a.pak");
    if (Row.Arrange)
        Row.Arrange(Dir);

    const TOutcome Outcome = Row.RunAs == TRunAs::Owner ? RunCommands(Row, Dir) : RunInChild(Row, Dir);

    EXPECT_EQ(Outcome.Seen, Row.Seen);
    EXPECT_EQ(Outcome.Rows, Row.Rows);
    EXPECT_EQ(Outcome.Bar, Row.Bar);
    const std::string Destination = DestinationOf(Row, Dir);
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

const auto RowName = [](const auto& Info) { return CaseName(Info.param.Name); };
INSTANTIATE_TEST_SUITE_P(Shared, FailureMatrix, ::testing::ValuesIn(SharedFailureRows()), RowName);
INSTANTIATE_TEST_SUITE_P(Posix, FailureMatrix, ::testing::ValuesIn(PosixFailureRows()), RowName);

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
