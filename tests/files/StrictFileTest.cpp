/*
 * Provokes real failures of the strict file class and checks the error code, the message and that
 * no descriptor stays open. Two tables drive most of it: one of operations that must throw
 * EInOutError, and one of things that have a path but are not files and must be refused with
 * ENotAFile. Cases that need a resource limit or a user without root's rights run through helpers
 * that bring back a single number. The remaining tests cover exact reads and writes, truncation,
 * permissions and file identity.
 */
#include "StrictFile.h"
#include "CaseName.h"
#include "EmptiedFile.h"
#include "Exceptions.h"
#include "Process.h"
#include "Scratch.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

namespace {

// The code a strict-file operation failed with, or 0 when it did not fail.
int CodeOf(const std::function<void()>& Operation)
{
    // Only EInOutError is turned into a number. An exception of an unrelated type passes through,
    // so it cannot be taken for a success.
    try {
        Operation();
    } catch (const EInOutError& Error) {
        return Error.ErrorCode();
    }
    return 0;
}

// One operation that must fail, with the code and text it must fail with. ArrangeAsOwner also
// chooses how the case runs: when it is empty, Provoke runs directly in the test.
struct TFailureCase {
    const char* Name;
    std::function<void(const TScratchDir&)> Provoke;
    int Code;
    const char* Message;
    // Run by the test's own user first; the case itself then runs as an unprivileged user.
    std::function<void(const TScratchDir&)> ArrangeAsOwner = {};
};

// GoogleTest finds this by the type's namespace and uses it to show the parameter; without it a
// failed case would be shown as raw bytes.
void PrintTo(const TFailureCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

// The default content is ten bytes long, and the read cases count on that: asking for 11 bytes is
// one too many.
std::string Sample(const TScratchDir& Dir, const std::string& Bytes = "0123456789")
{
    WriteFile(Dir / "sample", Bytes);
    return Dir / "sample";
}

// Code 2 means that only the file is missing, code 3 that a folder on the way to it is. Codes
// without a text of their own, such as 103, 131 and 206, show as "I/O error" and the number. Mode
// 0200 lets the owner write but not read, and 0444 lets everyone read but nobody write.
const TFailureCase FailureCases[] = {
    {"missing file", [](auto& Dir) { TStrictFile::OpenExisting(Dir / "absent.pak"); }, 2, "File not found"},
    {"missing folder on open", [](auto& Dir) { TStrictFile::OpenExisting(Dir / "nowhere/a.pak"); }, 3,
     "Invalid filename"},
    // On this system a backslash is a character of the name, not a folder.
    {"missing file named with a backslash", [](auto& Dir) { TStrictFile::OpenExisting(Dir / "nowhere\\a.pak"); }, 2,
     "File not found"},
    {"missing folder on create", [](auto& Dir) { EmptiedFile(Dir / "nowhere/out.bin"); }, 3, "Invalid filename"},
    {"a folder opened as a file", [](auto& Dir) { TStrictFile::OpenExisting(Dir.Path()); }, 5, "File access denied"},
    {"a folder created over", [](auto& Dir) { EmptiedFile(Dir.Path()); }, 5, "File access denied"},
    {"a file the user may not read", [](auto& Dir) { TStrictFile::OpenExisting(Dir / "sample"); }, 5,
     "File access denied", [](auto& Dir) { ::chmod(Sample(Dir).c_str(), 0200); }},
    {"a read-only file created over", [](auto& Dir) { EmptiedFile(Dir / "sample"); }, 5, "File access denied",
     [](auto& Dir) { ::chmod(Sample(Dir).c_str(), 0444); }},
    {"a read beyond the end",
     [](auto& Dir) {
         auto File = TStrictFile::OpenExisting(Sample(Dir));
         char Buffer[11];
         File.ReadExactly(Buffer, 11);
     },
     100, "Read beyond end of file"},
    {"a read past the end after a seek",
     [](auto& Dir) {
         auto File = TStrictFile::OpenExisting(Sample(Dir));
         // Position 1000 in a ten-byte file is no error of the seek: the expected code 100 belongs
         // to the read that follows.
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
        // The lambda hands back only one number, so a descriptor left open is reported as 99, a
        // code that no case in the table expects. The message is not compared on this path.
        const int Code = RunUnprivileged([&] {
            const int Before = OpenDescriptors();
            const int Got = CodeOf([&] { Case.Provoke(Dir); });
            return OpenDescriptors() == Before ? Got : 99;
        });
        EXPECT_EQ(Code, Case.Code);
        return;
    }
    // Counted after the scratch folder is made, so that only what the case itself opens can change
    // the number.
    const int Before = OpenDescriptors();
    try {
        Case.Provoke(Dir);
        // This failure does not end the test, so the descriptor count below is still compared.
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& Error) {
        EXPECT_EQ(Error.ErrorCode(), Case.Code);
        EXPECT_EQ(Error.Message(), Case.Message);
    }
    EXPECT_EQ(OpenDescriptors(), Before);
}

// The case names hold spaces, which GoogleTest does not accept in a test's name, so CaseName
// supplies the name.
INSTANTIATE_TEST_SUITE_P(Codes, StrictFileFailure, ::testing::ValuesIn(FailureCases),
                         [](const auto& Info) { return CaseName(Info.param.Name); });

TEST(StrictFile, TooManyOpenFilesIsCodeFour)
{
    TScratchDir Dir;
    const std::string Path = Sample(Dir);
    // A lowered descriptor limit applies to the whole process and would upset the tests that run
    // afterwards, so it is set in a child.
    const int Code = RunInChildProcess([&] {
        // A sanitizer's first check of a type needs descriptors of its own: done before the limit.
        CodeOf([] { throw EInOutError(4); });
        // The next descriptor the system would hand out is the first one over the limit.
        const int Lowest = ::open("/dev/null", O_RDONLY);
        ::close(Lowest);
        // The limit is one more than the highest descriptor allowed. If Lowest is 5, a limit of 5
        // allows 0 to 4, which are all in use, so the next open fails with EMFILE.
        const rlimit Limit{static_cast<rlim_t>(Lowest), static_cast<rlim_t>(Lowest)};
        ::setrlimit(RLIMIT_NOFILE, &Limit);
        return CodeOf([&] { TStrictFile::OpenExisting(Path); });
    });
    EXPECT_EQ(Code, 4);
    EXPECT_STREQ(EInOutError(4).what(), "Too many open files");
}

TEST(StrictFile, AWriteThatStoresFewerBytesIsDiskFull)
{
    TScratchDir Dir;
    const std::string Path = Dir / "limited";
    // Of the 16 bytes only 10 fit under the limit. The short count must become code 101, and the
    // ten bytes already stored stay in the file.
    const int Code = RunWithFileSizeLimit(10, [&] {
        auto File = EmptiedFile(Path);
        return CodeOf([&] { File.WriteExactly("0123456789abcdef", 16); });
    });
    EXPECT_EQ(Code, 101);
    EXPECT_EQ(ReadFile(Path), "0123456789");
    EXPECT_STREQ(EInOutError(101).what(), "Disk full");
}

TEST(StrictFile, AnArchiveTheUserMayOnlyReadOpens)
{
    TScratchDir Dir;
    ::chmod(Sample(Dir).c_str(), 0444);
    // Code 0 needs both steps to work: an open that insisted on write access would be refused for
    // this user, and a short read would give 100.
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
        // The inner block closes the file before it is opened again for reading.
        auto Out = EmptiedFile(Dir / "out");
        Out.WriteExactly("hello world", 11);
    }
    auto In = TStrictFile::OpenExisting(Dir / "out");
    // Offset 6 is the "w" of "hello world", and the five bytes from there reach exactly to the end
    // of the file.
    In.Seek(6);
    char Buffer[5];
    In.ReadExactly(Buffer, 5);
    EXPECT_EQ(std::string(Buffer, 5), "world");
    // Creating again truncates.
    EmptiedFile(Dir / "out");
    EXPECT_EQ(ReadFile(Dir / "out"), "");
}

TEST(StrictFile, OpeningForReplacingCutsNothingUntilTruncated)
{
    TScratchDir Dir;
    const std::string Path = Sample(Dir);
    auto File = TStrictFile::OpenForReplacing(Path);
    // The old content must still be there after opening. Only the separate call to Truncate may
    // remove it, which gives a caller time to check the file first.
    EXPECT_EQ(ReadFile(Path), "0123456789");
    File.Truncate();
    EXPECT_EQ(ReadFile(Path), "");
}

// A terminal of the tests' own, its other end held by the test.
struct TTerminal {
    // Master must stay declared before Path, whose initialiser uses it. O_NOCTTY keeps the
    // terminal from becoming the controlling terminal of the test process.
    int Master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Path stays empty when any step fails, and the test takes an empty path as a reason to skip.
    std::string Path = Master >= 0 && ::grantpt(Master) == 0 && ::unlockpt(Master) == 0 ? ::ptsname(Master) : "";
    TTerminal()
    {
        // A chroot without a /dev/pts of its own is given a terminal it cannot reach by its name.
        if (!Path.empty() && ::access(Path.c_str(), F_OK) != 0)
            Path.clear();
        termios Raw{};
        if (!Path.empty() && ::tcgetattr(Master, &Raw) == 0) {
            ::cfmakeraw(&Raw);
            ::tcsetattr(Master, TCSANOW, &Raw);
        }
    }
    ~TTerminal() { ::close(Master); }
    // The object owns its descriptor: a copy would close the same number a second time.
    TTerminal(const TTerminal&) = delete;
    TTerminal& operator=(const TTerminal&) = delete;
};

struct TNoFileCase {
    const char* Name;
    // Makes the thing in Dir, or names one of the system's, and returns its path.
    std::function<std::string(const TScratchDir&)> Make;
};

void PrintTo(const TNoFileCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

// bind creates the socket's name in the folder, and the name stays after the descriptor is closed,
// so the returned path leads to a socket that nobody serves.
std::string SocketIn(const TScratchDir& Dir)
{
    const std::string Path = Dir / "socket";
    const int Fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    // The structure starts zeroed and its last byte is never written, so the name in it ends with
    // a zero.
    Path.copy(Address.sun_path, sizeof Address.sun_path - 1);
    ::bind(Fd, reinterpret_cast<const sockaddr*>(&Address), sizeof Address);
    ::close(Fd);
    return Path;
}

const TNoFileCase NoFileCases[] = {
    {"a FIFO",
     [](auto& Dir) {
         // A blocking open for reading would wait on a FIFO until a writer came. No writer comes
         // here, so the refusal must not depend on such an open.
         EXPECT_EQ(::mkfifo((Dir / "fifo").c_str(), 0666), 0);
         return Dir / "fifo";
     }},
    {"a socket", SocketIn},
    {"the null device", [](auto&) { return std::string("/dev/null"); }},
    {"the full disk device", [](auto&) { return std::string("/dev/full"); }},
    {"a terminal's master", [](auto&) { return std::string("/dev/ptmx"); }},
    {"a terminal",
     [](auto&) {
         // Static, so that the master end stays open after the lambda returns; the path is used
         // only later, in the test body.
         static const TTerminal Terminal;
         return Terminal.Path;
     }},
    {"a link to the null device",
     [](auto& Dir) {
         // The link has an ordinary name in an ordinary folder, so the refusal has to come from
         // what it points to.
         EXPECT_EQ(::symlink("/dev/null", (Dir / "null.bin").c_str()), 0);
         return Dir / "null.bin";
     }},
};

class NoFile : public ::testing::TestWithParam<TNoFileCase> {};

TEST_P(NoFile, IsRefusedAsNoFileForReadingAndForReplacing)
{
    TScratchDir Dir;
    const std::string Path = GetParam().Make(Dir);
    if (Path.empty())
        GTEST_SKIP()
            << "no pseudo-terminal can be made and reached by its name here (no /dev/pts of the system's own?)";
    // Taken after Make, because the terminal case keeps its master descriptor open on purpose.
    const int Before = OpenDescriptors();
    // All three ways of opening must refuse the path, including the two meant for writing.
    for (const auto& Open : {TStrictFile::OpenExisting, EmptiedFile, TStrictFile::OpenForReplacing}) {
        try {
            Open(Path);
            ADD_FAILURE() << "opened";
        } catch (const ENotAFile& Error) {
            EXPECT_EQ(Error.Message(), "This name is a device or a pipe, not a file: choose a file on a disk");
        }
    }
    EXPECT_EQ(OpenDescriptors(), Before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NoFile, ::testing::ValuesIn(NoFileCases),
                         [](const auto& Info) { return CaseName(Info.param.Name); });

TEST(StrictFile, ACreatedFileHasTheUsersDefaultPermissions)
{
    TScratchDir Dir;
    // The mask belongs to the whole process, so the old one is put back straight after the file is
    // made. With 022 set, a mode of 0666 comes out as 0644.
    const mode_t Old = ::umask(022);
    EmptiedFile(Dir / "new");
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
    // This file stays open during the comparisons. The links are opened for replacing but never
    // truncated, so the sample must still hold its ten bytes at the end.
    const auto File = TStrictFile::OpenExisting(Path);
    for (const char* Name : {"soft", "hard"})
        EXPECT_TRUE(TStrictFile::OpenForReplacing(Dir / Name).IsSameFileAs(File)) << Name;
    // Equal content is not enough: the copy has the same bytes but is a file of its own.
    EXPECT_FALSE(TStrictFile::OpenForReplacing(Dir / "copy").IsSameFileAs(File));
    EXPECT_EQ(ReadFile(Path), "0123456789");
}

} // namespace
