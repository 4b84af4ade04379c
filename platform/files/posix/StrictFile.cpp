// Strict files on POSIX calls.
#include "SystemFile.h"

#include "Exceptions.h"
#include "SystemErrors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

struct TStrictFile::THandle {
    int Fd = -1;
    TFileKind Kind = TFileKind::Other;
    // Some file systems count no links at all; only a count that fell to none means anything.
    bool Linked = false;
    // Transfers name their position: in a process with threads, every call that moves the
    // system's own position takes a lock on it. A file without positions refuses that at its
    // first transfer and is read and written as a stream from then on.
    bool Positional = true;
    std::int64_t Position = 0;
};

void TStrictFile::THandleCloser::operator()(THandle* Handle) const noexcept
{
    if (Handle->Fd >= 0)
        ::close(Handle->Fd);
    delete Handle;
}

namespace {

constexpr int AccessDenied = 5;

// A read or write that would wait for another program.
[[noreturn]] void RefuseAsAccess()
{
    throw EInOutError(AccessDenied);
}

TFileKind KindOfMode(mode_t Mode)
{
    if (S_ISREG(Mode))
        return TFileKind::Disk;
    if (S_ISDIR(Mode))
        return TFileKind::Folder;
    return TFileKind::Other;
}

// Once the toolkit has started threads, the C library wraps each of its transfer calls in the
// bookkeeping that lets another thread cancel this one, a few per cent of a listing's three calls
// an entry; the program cancels no thread. Where the kernel takes a 64-bit position in one
// argument, the transfers go to it directly.
ssize_t ReadAt(int Fd, void* Buffer, size_t Size, std::int64_t At)
{
#if defined(__linux__) && defined(__LP64__)
    return ::syscall(SYS_pread64, Fd, Buffer, Size, static_cast<off_t>(At));
#else
    return ::pread(Fd, Buffer, Size, static_cast<off_t>(At));
#endif
}

ssize_t WriteAt(int Fd, const void* Buffer, size_t Size, std::int64_t At)
{
#if defined(__linux__) && defined(__LP64__)
    return ::syscall(SYS_pwrite64, Fd, Buffer, Size, static_cast<off_t>(At));
#else
    return ::pwrite(Fd, Buffer, Size, static_cast<off_t>(At));
#endif
}

// One call of Transfer(Positional), retried when a signal cut it short; the position moves past
// what it moved. Returns what the call returned, with errno set on a failure.
template <typename THandle, typename TTransfer>
ssize_t AtPosition(THandle& File, TTransfer Transfer)
{
    for (;;) {
        const ssize_t Done = Transfer(File.Positional);
        if (Done >= 0) {
            if (File.Positional)
                File.Position += Done;
            return Done;
        }
        if (errno == ESPIPE && File.Positional)
            File.Positional = false;
        else if (errno != EINTR)
            return Done;
    }
}

// Never waits: what became a FIFO since its name was judged opens at once without a partner,
// and a lease another program holds on the file is an error instead of a pause.
template <typename THandlePtr>
THandlePtr OpenOrFail(const std::string& Path, int Flags)
{
    int Fd;
    do {
        Fd = ::open(Path.c_str(), Flags | O_NONBLOCK | O_CLOEXEC, 0666);
    } while (Fd < 0 && errno == EINTR);
    if (Fd < 0)
        FailWithErrno(errno, Path);
    THandlePtr File(new typename THandlePtr::element_type{Fd});
    struct stat Info {};
    if (::fstat(Fd, &Info) < 0)
        FailWithErrno(errno);
    File->Kind = KindOfMode(Info.st_mode);
    File->Linked = Info.st_nlink > 0;
    return File;
}

} // namespace

TFileKind TStrictFile::TSystem::KindAt(const std::string& Path)
{
    struct stat Info {};
    if (::stat(Path.c_str(), &Info) < 0)
        return TFileKind::Unknown;
    return KindOfMode(Info.st_mode);
}

TFileKind TStrictFile::TSystem::KindOf(const THandle& File)
{
    return File.Kind;
}

TStrictFile::THandlePtr TStrictFile::TSystem::OpenExisting(const std::string& Path)
{
    return OpenOrFail<THandlePtr>(Path, O_RDONLY);
}

TStrictFile::THandlePtr TStrictFile::TSystem::OpenForReplacing(const std::string& Path)
{
    return OpenOrFail<THandlePtr>(Path, O_RDWR | O_CREAT);
}

std::int32_t TStrictFile::TSystem::ReadSome(THandle& File, void* Buffer, std::int32_t Count)
{
    const auto Size = static_cast<size_t>(Count);
    const ssize_t Got = AtPosition(File, [&](bool Positional) {
        return Positional ? ReadAt(File.Fd, Buffer, Size, File.Position) : ::read(File.Fd, Buffer, Size);
    });
    if (Got < 0) {
        // Opened without waiting, a file another program holds may say this rather than wait.
        if (errno == EAGAIN)
            RefuseAsAccess();
        FailWithErrno(errno);
    }
    return static_cast<std::int32_t>(Got);
}

std::int32_t TStrictFile::TSystem::WriteSome(THandle& File, const void* Buffer, std::int32_t Count)
{
    const auto Size = static_cast<size_t>(Count);
    const ssize_t Put = AtPosition(File, [&](bool Positional) {
        return Positional ? WriteAt(File.Fd, Buffer, Size, File.Position) : ::write(File.Fd, Buffer, Size);
    });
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

// The system still judges each seek, so every kind of file accepts and refuses the positions it
// always did, and the next transfer starts where it says the file now stands.
void TStrictFile::TSystem::SeekTo(THandle& File, std::int64_t Position)
{
    const off_t At = ::lseek(File.Fd, static_cast<off_t>(Position), SEEK_SET);
    if (At < 0)
        FailWithErrno(errno);
    File.Position = At;
}

void TStrictFile::TSystem::Truncate(THandle& File)
{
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

void TStrictFile::TSystem::Close(TStrictFile::THandlePtr File)
{
    const int Fd = File->Fd;
    File->Fd = -1;
    if (::close(Fd) < 0 && errno != EINTR)
        FailWithErrno(errno);
}

bool TStrictFile::TSystem::SameFile(const THandle& One, const THandle& Other)
{
    struct stat A {
    }, B{};
    if (::fstat(One.Fd, &A) < 0 || ::fstat(Other.Fd, &B) < 0)
        FailWithErrno(errno);
    return A.st_dev == B.st_dev && A.st_ino == B.st_ino;
}

std::int64_t TStrictFile::TSystem::SizeOf(const THandle& File)
{
    struct stat Info {};
    if (::fstat(File.Fd, &Info) < 0)
        FailWithErrno(errno);
    return Info.st_size;
}

bool TStrictFile::TSystem::HasName(const THandle& File)
{
    if (!File.Linked)
        return true;
    struct stat Info {};
    if (::fstat(File.Fd, &Info) < 0)
        FailWithErrno(errno);
    return Info.st_nlink > 0;
}
