// Files served by a FUSE server of the tests: transfers cut short as a network file system may
// cut them, and a medium that fails with errors of its own.
#include "HostileMedium.h"
#include "Application.h"
#include "CaseName.h"
#include "Exceptions.h"
#include "Extraction.h"
#include "Listing.h"
#include "Mounts.h"
#include "PakBuilder.h"
#include "RunHandler.h"
#include "Scratch.h"
#include "User.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>

namespace {

// Less than the 65536 bytes FirstReadThrough() asks for: a request of that size takes two
// transfers, 40000 bytes and then 25536.
constexpr int Most = 40'000;

const std::string& Entry = FailingEntry();

// The entry's data, as the server sees offsets.
constexpr std::int64_t EntryAt = 12;

// A scratch folder with source, where the files really lie, and served, where the test server
// shows them. Members are destroyed in reverse order, so Mounts goes before the Dir that holds its
// mount point.
struct TServed {
    TScratchDir Dir;
    TMounts Mounts;
    TMountResult Mounted;

    // The result of the mount is only kept here; each test hands Mounted to MOUNT_OR_SKIP before
    // it uses served.
    explicit TServed(const std::vector<std::string>& Options)
    {
        ::mkdir((Dir / "source").c_str(), 0755);
        ::mkdir((Dir / "served").c_str(), 0755);
        WriteFile(Dir / "source/a.pak", FailingMediumPak().Bytes());
        std::vector<std::string> Command = {VOSTREL_TEST_FS};
        Command.insert(Command.end(), Options.begin(), Options.end());
        Command.push_back(Dir / "source");
        Command.push_back(Dir / "served");
        Mounted = Mounts.Serve(Command, Dir / "served");
    }
};

// What the user sees when the commands run as the window runs them.
std::vector<std::string> Seen(const std::function<void()>& Command)
{
    // Has to exist before the command runs; an empty list from Texts() means that the command
    // showed no message.
    TUser User;
    RunHandler([&](TObject*) { Command(); }, nullptr);
    return User.Texts();
}

ssize_t FirstReadThrough(const std::string& Path)
{
    std::string Buffer(65536, '\0');
    const int Fd = ::open(Path.c_str(), O_RDONLY);
    // A single read without a loop, so the count is what one request yields. If open() failed, Fd
    // is -1 and the result is -1 too.
    const ssize_t Got = ::read(Fd, Buffer.data(), Buffer.size());
    ::close(Fd);
    return Got;
}

TEST(ShortTransfers, AnArchiveServedAtMost40000BytesAReadExtractsByteForByte)
{
    TServed Served({"--most=" + std::to_string(Most)});
    MOUNT_OR_SKIP(Served.Mounted);
    const auto& Dir = Served.Dir;
    // The server does cut reads short.
    ASSERT_EQ(FirstReadThrough(Dir / "served/a.pak"), Most);

    TListBox List(nullptr);
    TGroupBox Frame(nullptr);
    TProgressBar Bar(nullptr);
    EXPECT_EQ(Seen([&] { ListArchive(Dir / "served/a.pak", List, Frame, Bar); }), std::vector<std::string>{});
    EXPECT_EQ(List.Count(), 2);
    // Rows count from 1 here and from 0 in the list, so 1 and Item(0) are the same entry.
    EXPECT_EQ(Seen([&] { ExtractEntry(Dir / "served/a.pak", 1, List.Item(0), Dir / "out.wav", Bar); }),
              std::vector<std::string>{});
    EXPECT_EQ(ReadFile(Dir / "out.wav"), Entry);
}

// The entry of the failing medium's archive, read from a plain disk, extracted onto the served
// folder (stored at source/out.wav): what the user sees.
std::vector<std::string> SeenExtractingOntoServed(const TServed& Served)
{
    const auto& Dir = Served.Dir;
    WriteFile(Dir / "a.pak", FailingMediumPak().Bytes());
    TProgressBar Bar(nullptr);
    // Nothing was listed, so the name comes straight from the archive's first entry and not from a
    // list box.
    return Seen(
        [&] { ExtractEntry(Dir / "a.pak", 1, FailingMediumPak().Entries[0].Name, Dir / "served/out.wav", Bar); });
}

TEST(ShortTransfers, ADestinationStoringAtMost40000BytesAWriteGetsEveryByte)
{
    TServed Served({"--most=" + std::to_string(Most)});
    MOUNT_OR_SKIP(Served.Mounted);
    EXPECT_EQ(SeenExtractingOntoServed(Served), std::vector<std::string>{});
    // Read from source, not through the server, to see what was really stored.
    EXPECT_EQ(ReadFile(Served.Dir / "source/out.wav"), Entry);
}

TEST(FullDisk, AWriteTheDiskRefusesOutrightShowsTheSystemsCode)
{
    // The fault covers offsets from 0 to 1 TiB, so even the first write fails. This differs from a
    // write that stores fewer bytes, which shows "Disk full." in the POSIX table. The file is
    // created but stays empty.
    TServed Served({"--fail=" + std::to_string(ENOSPC) + ":0:" + std::to_string(1L << 40)});
    MOUNT_OR_SKIP(Served.Mounted);
    EXPECT_EQ(SeenExtractingOntoServed(Served), std::vector<std::string>{"I/O error 112."});
    EXPECT_EQ(ReadFile(Served.Dir / "source/out.wav"), "");
}

struct TMediumFault {
    const char* Name;
    int Errno;
    const char* Message;
};

void PrintTo(const TMediumFault& Fault, std::ostream* Out)
{
    *Out << Fault.Name;
}

// The messages carry Windows error codes, not errno values: EIO is 5 on Linux and shows as 1117.
const TMediumFault MediumFaults[] = {
    {"EIO", EIO, "I/O error 1117."},
    {"ENETUNREACH", ENETUNREACH, "I/O error 1231."},
    {"EHOSTDOWN", EHOSTDOWN, "I/O error 1256."},
};

class FailingMedium : public ::testing::TestWithParam<TMediumFault> {};

TEST_P(FailingMedium, ShowsAMessageOfItsOwn)
{
    const auto& Fault = GetParam();
    const auto End = EntryAt + static_cast<std::int64_t>(Entry.size());
    // The fault covers just the entry's data, from byte 12 to its end. The header and the
    // directory stay readable, so the listing succeeds and the extraction fails.
    TServed Served({"--most=" + std::to_string(Most), "--fail=" + std::to_string(Fault.Errno) + ":" +
                                                          std::to_string(EntryAt) + ":" + std::to_string(End)});
    MOUNT_OR_SKIP(Served.Mounted);
    const auto& Dir = Served.Dir;

    TListBox List(nullptr);
    TGroupBox Frame(nullptr);
    TProgressBar Bar(nullptr);
    EXPECT_EQ(Seen([&] { ListArchive(Dir / "served/a.pak", List, Frame, Bar); }), std::vector<std::string>{});
    const auto Texts = Seen([&] { ExtractEntry(Dir / "served/a.pak", 1, List.Item(0), Dir / "out.wav", Bar); });
    // Ends the test on a mismatch, as Texts[0] below needs an element to be there.
    ASSERT_EQ(Texts, std::vector<std::string>{Fault.Message});
    EXPECT_EQ(TextsForOtherErrors().count(Texts[0]), 0u);
    EXPECT_EQ(ReadFile(Dir / "out.wav"), "");
}

INSTANTIATE_TEST_SUITE_P(Errors, FailingMedium, ::testing::ValuesIn(MediumFaults),
                         [](const auto& Info) { return CaseName(Info.param.Name); });

} // namespace
