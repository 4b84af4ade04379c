/*
 * Drives TStrictFile against real files, links, FIFOs, devices and a pseudo-terminal, and checks
 * that failures arrive as EInOutError with a definite code. Failing operations sit in a table run
 * by one parameterised test, which also compares the number of open descriptors before and after.
 * The tests below it cover system limits, exact transfers, truncation, permissions and file
 * identity. Where a test needs another user or a lowered limit, the operation runs through a
 * helper whose result is an int, so CodeOf turns the exception into a number there.
 */
#include "StrictFile.h"
#include "CaseName.h"
#include "Exceptions.h"
#include "Process.h"
#include "Scratch.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

namespace {

// The code a strict-file operation failed with, or 0 when it did not fail.
int CodeOf(const std::function<void()>& Operation)
{
    try {
        Operation();
    } catch (const EInOutError& Error) {
        // Only EInOutError becomes a code; an exception of another type passes through to the
        // caller.
        return Error.ErrorCode();
    }
    return 0;
}

struct TFailureCase {
    const char* Name;
    std::function<void(const TScratchDir&)> Provoke;
    int Code;
    // Compared only when the case runs without ArrangeAsOwner, since the unprivileged run brings
    // back just a number.
    const char* Message;
    // Run by the test's own user first; the case itself then runs as an unprivileged user.
    std::function<void(const TScratchDir&)> ArrangeAsOwner = {};
};

void PrintTo(const TFailureCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

// Writes the file anew on each call and returns its path. Several tests count on the default being
// ten bytes long.
std::string Sample(const TScratchDir& Dir, const std::string& Bytes = "0123456789")
{
    WriteFile(Dir / "sample", Bytes);
    return Dir / "sample";
}

// Each Provoke has to throw, or its test fails. The cases with an ArrangeAsOwner open Dir /
// "sample" directly instead of calling Sample, which would try to write the file again as the
// unprivileged user.
const TFailureCase FailureCases[] = {
    {"missing file", [](auto& Dir) { TStrictFile::OpenExisting(Dir / "absent.pak"); }, 2, "File not found"},
    {"missing folder on open", [](auto& Dir) { TStrictFile::OpenExisting(Dir / "nowhere/a.pak"); }, 3,
     "Invalid filename"},
    // On this system a backslash is a character of the name, not a folder.
    {"missing file named with a backslash", [](auto& Dir) { TStrictFile::OpenExisting(Dir / "nowhere\\a.pak"); }, 2,
     "File not found"},
    {"missing folder on create", [](auto& Dir) { TStrictFile::Create(Dir / "nowhere/out.bin"); }, 3,
     "Invalid filename"},
    {"a folder opened as a file", [](auto& Dir) { TStrictFile::OpenExisting(Dir.Path()); }, 5, "File access denied"},
    {"a folder created over", [](auto& Dir) { TStrictFile::Create(Dir.Path()); }, 5, "File access denied"},
    {"a file the user may not read", [](auto& Dir) { TStrictFile::OpenExisting(Dir / "sample"); }, 5,
     "File access denied", [](auto& Dir) { ::chmod(Sample(Dir).c_str(), 0200); }},
    {"a read-only file created over", [](auto& Dir) { TStrictFile::Create(Dir / "sample"); }, 5, "File access denied",
     [](auto& Dir) { ::chmod(Sample(Dir).c_str(), 0444); }},
    {"a FIFO opened as a file",
     [](auto& Dir) {
         ::mkfifo((Dir / "fifo").c_str(), 0666);
         // A plain blocking open of a FIFO waits for the other end, and nobody opens that here:
         // the refusal has to come without such a wait, or the test hangs.
         TStrictFile::OpenExisting(Dir / "fifo");
     },
     5, "File access denied"},
    {"a FIFO created over",
     [](auto& Dir) {
         ::mkfifo((Dir / "fifo").c_str(), 0666);
         TStrictFile::Create(Dir / "fifo");
     },
     5, "File access denied"},
    // A terminal nobody types into would make the read wait.
    {"a device with nothing to read yet",
     [](auto&) {
         auto File = TStrictFile::OpenExisting("/dev/ptmx");
         char Buffer[12];
         File.ReadExactly(Buffer, 12);
     },
     5, "File access denied"},
    {"a read beyond the end",
     [](auto& Dir) {
         auto File = TStrictFile::OpenExisting(Sample(Dir));
         // One byte more than the sample's ten, so the request can be met only in part and must
         // still fail.
         char Buffer[11];
         File.ReadExactly(Buffer, 11);
     },
     100, "Read beyond end of file"},
    {"a read past the end after a seek",
     [](auto& Dir) {
         auto File = TStrictFile::OpenExisting(Sample(Dir));
         // The system allows a position beyond the end of a file, so here it is the one-byte read
         // that finds nothing.
         File.Seek(1000);
         char Byte;
         File.ReadExactly(&Byte, 1);
     },
     100, "Read beyond end of file"},
    {"a read from a closed file",
     [](auto& Dir) {
         auto File = TStrictFile::OpenExisting(Sample(Dir));
         File.Close();
         char Byte;
         File.ReadExactly(&Byte, 1);
     },
     103, "I/O error 103"},
    {"a disk that refuses the write",
     [](auto&) {
         // This device opens normally and refuses each write for lack of space, which gives 112. A
         // write that is merely cut short gives 101, as a test further down shows.
         auto File = TStrictFile::Create("/dev/full");
         File.WriteExactly("x", 1);
     },
     112, "I/O error 112"},
    {"a negative seek",
     [](auto& Dir) {
         auto File = TStrictFile::OpenExisting(Sample(Dir));
         File.Seek(-1);
     },
     131, "I/O error 131"},
    {"a name too long for the system", [](auto& Dir) { TStrictFile::OpenExisting(Dir / std::string(300, 'n')); }, 206,
     "I/O error 206"},
};

class StrictFileFailure : public ::testing::TestWithParam<TFailureCase> {};

TEST_P(StrictFileFailure, ThrowsTheCodeAndMessageAndLeavesNothingOpen)
{
    const auto& Case = GetParam();
    TScratchDir Dir;
    if (Case.ArrangeAsOwner) {
        // Root ignores permissions: the case runs as a user who does not.
        Case.ArrangeAsOwner(Dir);
        const int Code = RunUnprivileged([&] {
            const int Before = OpenDescriptors();
            const int Got = CodeOf([&] { Case.Provoke(Dir); });
            // A leaked descriptor is reported as 99, a number no case in the table expects, so it
            // cannot pass for the right code.
            return OpenDescriptors() == Before ? Got : 99;
        });
        EXPECT_EQ(Code, Case.Code);
        return;
    }
    const int Before = OpenDescriptors();
    try {
        Case.Provoke(Dir);
        // This does not end the test, so the descriptor count below is still checked.
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& Error) {
        EXPECT_EQ(Error.ErrorCode(), Case.Code);
        EXPECT_EQ(Error.Message(), Case.Message);
    }
    // Files held by the case's own variables have been closed by unwinding at this point; a
    // difference means that a failed operation left a descriptor behind.
    EXPECT_EQ(OpenDescriptors(), Before);
}

// gtest takes only letters, digits and underscores in a test's name, while the table's names
// contain spaces and hyphens, so they go through CaseName.
INSTANTIATE_TEST_SUITE_P(Codes, StrictFileFailure, ::testing::ValuesIn(FailureCases),
                         [](const auto& Info) { return CaseName(Info.param.Name); });

TEST(StrictFile, TooManyOpenFilesIsCodeFour)
{
    TScratchDir Dir;
    // Made before the limit is lowered, because writing the sample needs a descriptor too.
    const std::string Path = Sample(Dir);
    const int Code = RunInChildProcess([&] {
        // A sanitizer's first check of a type needs descriptors of its own: done before the limit.
        CodeOf([] { throw EInOutError(4); });
        // The next descriptor the system would hand out is the first one over the limit.
        const int Lowest = ::open("/dev/null", O_RDONLY);
        ::close(Lowest);
        // The limit is one more than the highest descriptor allowed. If the open above returned 7,
        // then 0 to 6 are in use and a limit of 7 allows just those, so the next open fails.
        const rlimit Limit{static_cast<rlim_t>(Lowest), static_cast<rlim_t>(Lowest)};
        ::setrlimit(RLIMIT_NOFILE, &Limit);
        return CodeOf([&] { TStrictFile::OpenExisting(Path); });
    });
    EXPECT_EQ(Code, 4);
    EXPECT_EQ(InOutErrorMessage(4), "Too many open files");
}

TEST(StrictFile, AWriteThatStoresFewerBytesIsDiskFull)
{
    TScratchDir Dir;
    const std::string Path = Dir / "limited";
    const int Code = RunWithFileSizeLimit(10, [&] {
        auto File = TStrictFile::Create(Path);
        // Create stays outside CodeOf, so a failure to open cannot be mistaken for the write's
        // code. Of the 16 bytes only the first 10 fit under the limit, and they stay in the file.
        return CodeOf([&] { File.WriteExactly("0123456789abcdef", 16); });
    });
    EXPECT_EQ(Code, 101);
    EXPECT_EQ(ReadFile(Path), "0123456789");
    EXPECT_EQ(InOutErrorMessage(101), "Disk full");
}

TEST(StrictFile, AnArchiveTheUserMayOnlyReadOpens)
{
    TScratchDir Dir;
    ::chmod(Sample(Dir).c_str(), 0444);
    // The mode 0444 grants reading alone, so this fails if OpenExisting also asks for write
    // access.
    const int Code = RunUnprivileged([&] {
        return CodeOf([&] {
            auto File = TStrictFile::OpenExisting(Dir / "sample");
            char Buffer[10];
            File.ReadExactly(Buffer, 10);
        });
    });
    EXPECT_EQ(Code, 0);
}

TEST(StrictFile, ReadsSeeksAndWritesExactBytes)
{
    TScratchDir Dir;
    {
        // The inner scope destroys Out, and so ends the writing, before the file is opened for
        // reading.
        auto Out = TStrictFile::Create(Dir / "out");
        Out.WriteExactly("hello world", 11);
    }
    auto In = TStrictFile::OpenExisting(Dir / "out");
    // Offset 6 is the "w" of "hello world"; the five bytes from there end exactly at the file's
    // end, which must not count as reading beyond it.
    In.Seek(6);
    char Buffer[5];
    In.ReadExactly(Buffer, 5);
    EXPECT_EQ(std::string(Buffer, 5), "world");
    // Creating again truncates.
    TStrictFile::Create(Dir / "out");
    EXPECT_EQ(ReadFile(Dir / "out"), "");
}

TEST(StrictFile, OpeningForReplacingCutsNothingUntilTruncated)
{
    TScratchDir Dir;
    const std::string Path = Sample(Dir);
    auto File = TStrictFile::OpenForReplacing(Path);
    // Read through a second opening while File is still open: opening alone must leave the ten
    // bytes in place.
    EXPECT_EQ(ReadFile(Path), "0123456789");
    File.Truncate();
    EXPECT_EQ(ReadFile(Path), "");
    // A device has nothing to cut and stays a valid destination.
    auto Null = TStrictFile::Create("/dev/null");
    Null.WriteExactly("x", 1);
    Null.Close();
}

// The bytes that have reached the descriptor, waiting up to a few seconds for Count of them.
std::string Arrived(int Fd, std::size_t Count)
{
    std::string Bytes;
    pollfd Ready{Fd, POLLIN, 0};
    // The five seconds apply to each wait, not to the whole loop. On a timeout the shorter string
    // is returned, so the caller's comparison fails instead of hanging. A read may also bring more
    // than Count bytes.
    while (Bytes.size() < Count && ::poll(&Ready, 1, 5000) == 1) {
        char Buffer[64];
        const ssize_t Got = ::read(Fd, Buffer, sizeof Buffer);
        if (Got <= 0)
            break;
        Bytes.append(Buffer, static_cast<std::size_t>(Got));
    }
    return Bytes;
}

// A terminal has no positions to read or write at: its bytes still go through, in order.
TEST(StrictFile, ATerminalIsWrittenAndReadInOrder)
{
    const int Master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(Master, 0);
    ASSERT_EQ(::grantpt(Master), 0);
    ASSERT_EQ(::unlockpt(Master), 0);
    const std::string Terminal = ::ptsname(Master);
    // Raw mode has to be set before bytes are sent: otherwise the terminal holds input back until
    // a line ends, and "abcdef" has no line end.
    termios Raw{};
    ASSERT_EQ(::tcgetattr(Master, &Raw), 0);
    ::cfmakeraw(&Raw);
    ASSERT_EQ(::tcsetattr(Master, TCSANOW, &Raw), 0);

    auto Out = TStrictFile::Create(Terminal);
    Out.WriteExactly("first", 5);
    Out.WriteExactly("second", 6);
    Out.Close();
    EXPECT_EQ(Arrived(Master, 11), "firstsecond");

    auto In = TStrictFile::OpenExisting(Terminal);
    ASSERT_EQ(::write(Master, "abcdef", 6), 6);
    // The terminal hands typed bytes on a moment later; another descriptor of it tells when.
    const int Watch = ::open(Terminal.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    pollfd Ready{Watch, POLLIN, 0};
    // Without this wait ReadExactly could find the terminal still empty, which is an error with
    // code 5 and not a pause. Watch is only polled, never read, so it takes no bytes from In.
    ASSERT_EQ(::poll(&Ready, 1, 5000), 1);
    char Buffer[3];
    In.ReadExactly(Buffer, 3);
    EXPECT_EQ(std::string(Buffer, 3), "abc");
    // Continues at the fourth byte: the first read must not have taken more than its three.
    In.ReadExactly(Buffer, 3);
    EXPECT_EQ(std::string(Buffer, 3), "def");
    ::close(Watch);
    ::close(Master);
}

TEST(StrictFile, ACreatedFileHasTheUsersDefaultPermissions)
{
    TScratchDir Dir;
    // The mask belongs to the whole process, so it is put back right after the file is created. A
    // requested mode of 0666 less 022 leaves 0644.
    const mode_t Old = ::umask(022);
    TStrictFile::Create(Dir / "new");
    ::umask(Old);
    struct stat Info {};
    ASSERT_EQ(::stat((Dir / "new").c_str(), &Info), 0);
    EXPECT_EQ(Info.st_mode & 0777, 0644u);
}

TEST(StrictFile, TheSameFileThroughLinksButNotACopy)
{
    TScratchDir Dir;
    const std::string Path = Sample(Dir);
    ASSERT_EQ(::symlink(Path.c_str(), (Dir / "soft").c_str()), 0);
    ASSERT_EQ(::link(Path.c_str(), (Dir / "hard").c_str()), 0);
    WriteFile(Dir / "copy", ReadFile(Path));
    const auto File = TStrictFile::OpenExisting(Path);
    for (const char* Name : {"soft", "hard"})
        EXPECT_TRUE(TStrictFile::OpenForReplacing(Dir / Name).IsSameFileAs(File)) << Name;
    // The copy holds the same bytes, so comparing contents would not be enough to tell the two
    // apart.
    EXPECT_FALSE(TStrictFile::OpenForReplacing(Dir / "copy").IsSameFileAs(File));
    EXPECT_EQ(ReadFile(Path), "0123456789");
}

} // namespace
