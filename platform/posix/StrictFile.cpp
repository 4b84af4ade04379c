// Strict files on POSIX calls.
#include "SystemFile.h"

#include "Exceptions.h"
#include "SameFile.h"
#include "SystemErrors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

struct TStrictFile::THandle {
    int Fd = -1;
    // A regular file has bytes to cut; a device does not.
    bool Regular = false;
    // Some file systems count no links at all; only a count that fell to none means anything.
    bool Linked = false;
};

void TStrictFile::THandleCloser::operator()(THandle* Handle) const noexcept
{
    if (Handle->Fd >= 0)
        ::close(Handle->Fd);
    delete Handle;
}

namespace {

constexpr int AccessDenied = 5;

// A folder, a FIFO or a socket: no file of bytes, or one whose reads and writes wait for
// another program.
[[noreturn]] void RefuseAsAccess()
{
    throw EInOutError(AccessDenied);
}

bool WouldWait(mode_t Mode)
{
    return S_ISFIFO(Mode) || S_ISSOCK(Mode);
}

// Never waits: a FIFO opens at once without a partner, and a lease another program holds on
// the file is an error instead of a pause.
TStrictFile::THandlePtr OpenOrFail(const std::string& Path, int Flags)
{
    int Fd;
    do {
        Fd = ::open(Path.c_str(), Flags | O_NONBLOCK | O_CLOEXEC, 0666);
    } while (Fd < 0 && errno == EINTR);
    if (Fd < 0) {
        const int Error = errno;
        struct stat Info {};
        // A socket does not open at all.
        if (Error == ENXIO && ::stat(Path.c_str(), &Info) == 0 && WouldWait(Info.st_mode))
            RefuseAsAccess();
        FailWithErrno(Error, Path);
    }
    TStrictFile::THandlePtr File(new TStrictFile::THandle{Fd});
    struct stat Info {};
    if (::fstat(Fd, &Info) < 0)
        FailWithErrno(errno);
    if (S_ISDIR(Info.st_mode) || WouldWait(Info.st_mode))
        RefuseAsAccess();
    File->Regular = S_ISREG(Info.st_mode);
    File->Linked = Info.st_nlink > 0;
    return File;
}

} // namespace

namespace SystemFile {

TStrictFile::THandlePtr OpenExisting(const std::string& Path)
{
    return OpenOrFail(Path, O_RDONLY);
}

TStrictFile::THandlePtr OpenForReplacing(const std::string& Path)
{
    return OpenOrFail(Path, O_RDWR | O_CREAT);
}

std::int32_t ReadSome(THandle& File, void* Buffer, std::int32_t Count)
{
    ssize_t Got;
    do {
        Got = ::read(File.Fd, Buffer, static_cast<size_t>(Count));
    } while (Got < 0 && errno == EINTR);
    if (Got < 0) {
        // Only a device opened without waiting says this: it would wait.
        if (errno == EAGAIN)
            RefuseAsAccess();
        FailWithErrno(errno);
    }
    return static_cast<std::int32_t>(Got);
}

std::int32_t WriteSome(THandle& File, const void* Buffer, std::int32_t Count)
{
    ssize_t Put;
    do {
        Put = ::write(File.Fd, Buffer, static_cast<size_t>(Count));
    } while (Put < 0 && errno == EINTR);
    if (Put < 0) {
        // A write cut off by the file-size limit stores nothing more.
        if (errno == EFBIG)
            return 0;
        if (errno == EAGAIN)
            RefuseAsAccess();
        FailWithErrno(errno);
    }
    return static_cast<std::int32_t>(Put);
}

void SeekTo(THandle& File, std::int64_t Position)
{
    if (::lseek(File.Fd, static_cast<off_t>(Position), SEEK_SET) < 0)
        FailWithErrno(errno);
}

void Truncate(THandle& File)
{
    if (!File.Regular)
        return;
    // An empty file has nothing to cut, and cutting it anyway makes ext4 write out everything
    // written after it when the file is closed, inside close().
    struct stat Info {};
    if (::fstat(File.Fd, &Info) == 0 && Info.st_size == 0)
        return;
    int Result;
    do {
        Result = ::ftruncate(File.Fd, 0);
    } while (Result < 0 && errno == EINTR);
    if (Result < 0)
        FailWithErrno(errno);
}

void Close(TStrictFile::THandlePtr File)
{
    const int Fd = File->Fd;
    File->Fd = -1;
    if (::close(Fd) < 0 && errno != EINTR)
        FailWithErrno(errno);
}

bool SameFile(const THandle& Replaced, const THandle& Other)
{
    return SameFileBehind(Replaced.Fd, Other.Fd);
}

bool HasName(const THandle& File)
{
    if (!File.Linked)
        return true;
    struct stat Info {};
    if (::fstat(File.Fd, &Info) < 0)
        FailWithErrno(errno);
    return Info.st_nlink > 0;
}

} // namespace SystemFile
