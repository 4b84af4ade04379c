// The rows only POSIX can arrange: permissions without read access, special files, a device
// that refuses writes, a limit on file size, a folder typed as the destination (the Windows
// dialog opens it instead; its strict files' own suite covers that there).
#include "FailureTable.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// No process opens the other end, and a plain blocking open of a FIFO waits for one, so a command
// that opened it that way would hang instead of showing the message. mkfifo() refuses a name that
// exists, which is why the row with a FIFO as the archive has no Archive bytes.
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
        // The strict comparison leaves room for the closing zero, which comes from the zeroed
        // Address because copy() writes none: with the 108 bytes of Linux, a path may have 107.
        ASSERT_LT(Path.size(), sizeof Address.sun_path);
        Path.copy(Address.sun_path, Path.size());
        // bind() creates the file. A failure is only recorded here, so that the socket is still
        // closed.
        EXPECT_EQ(::bind(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof Address), 0);
        ::close(Socket);
    };
}

} // namespace

std::vector<TFailureRow> PosixFailureRows()
{
    const std::string Whole = Sample();
    // Mode 0200 would not keep root from reading the archive, hence Unprivileged. In the short
    // write, the limit is 65536 + 1000 = 66536 bytes: the first block fits, the second stores 1000
    // bytes, and those 66536 stay on disk. /dev/full expects the device message and not a full
    // disk, so it has to be refused before a write; Left goes unchecked there because the path is
    // outside the scratch folder.
    return {
        {.Name = "an archive the user may not read",
         .Archive = Whole,
         .Arrange = [](const TScratchDir& Dir) { ::chmod((Dir / "a.pak").c_str(), 0200); },
         .RunAs = TRunAs::Unprivileged,
         .Row = -1,
         .Seen = {"File access denied."}},
        {.Name = "the destination is a folder",
         .Archive = Whole,
         .Destination = [](const TScratchDir& Dir) { return Dir.Path(); },
         .Seen = {"File access denied."},
         .Rows = 3},
        {.Name = "the full disk device as the destination",
         .Archive = Whole,
         .Destination = [](const TScratchDir&) { return std::string("/dev/full"); },
         .Seen = {NotAFileSeen},
         .Rows = 3},
        {.Name = "a link to a terminal as the destination",
         .Archive = Whole,
         .Arrange = [](const TScratchDir& Dir) { ASSERT_EQ(::symlink("/dev/ptmx", (Dir / "tty.bin").c_str()), 0); },
         .Destination = InDir("tty.bin"),
         .Seen = {NotAFileSeen},
         .Rows = 3},
        {.Name = "a write that stores fewer bytes",
         .Archive = Whole,
         .RunAs = TRunAs::FileSizeLimit,
         .Row = 1,
         .Seen = {"Disk full."},
         .Rows = 3,
         .Bar = 2,
         .Left = std::string(K64 + 1000, 'p')},
        {.Name = "a FIFO as the archive",
         .Archive = std::nullopt,
         .Arrange = FifoAt("a.pak"),
         .Row = -1,
         .Seen = {NotAFileSeen}},
        {.Name = "a socket as the archive",
         .Archive = std::nullopt,
         .Arrange = SocketAt("a.pak"),
         .Row = -1,
         .Seen = {NotAFileSeen}},
        {.Name = "a FIFO as the destination of a 196708-byte entry",
         .Archive = Whole,
         .Arrange = FifoAt("pipe"),
         .Row = 1,
         .Destination = InDir("pipe"),
         .Seen = {NotAFileSeen},
         .Rows = 3},
        {.Name = "a socket as the destination",
         .Archive = Whole,
         .Arrange = SocketAt("socket"),
         .Destination = InDir("socket"),
         .Seen = {NotAFileSeen},
         .Rows = 3},
    };
}
