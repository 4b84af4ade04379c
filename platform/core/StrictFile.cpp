#include "StrictFile.h"

#include "Exceptions.h"
#include "TextRules.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

constexpr int ShortRead = 100;
constexpr int ShortWrite = 101;
constexpr int NotOpen = 103;
constexpr int NegativeSeek = 131;

bool FolderExists(const std::string& Path)
{
    struct stat Info {};
    return ::stat(FolderOfPath(Path).c_str(), &Info) == 0 && S_ISDIR(Info.st_mode);
}

// The one place where system errors become the codes the program's messages are written for.
int CodeForErrno(int Error, const std::string& Path)
{
    switch (Error) {
    case ENOENT:
        return FolderExists(Path) ? 2 : 3;
    case ENOTDIR:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return 5;
    case ENOSPC:
    case EDQUOT:
        return 112;
    default:
        return Error;
    }
}

[[noreturn]] void Fail(int Error, const std::string& Path = {})
{
    throw EInOutError(CodeForErrno(Error, Path));
}

int OpenOrFail(const std::string& Path, int Flags)
{
    int Fd;
    do {
        Fd = ::open(Path.c_str(), Flags | O_CLOEXEC, 0666);
    } while (Fd < 0 && errno == EINTR);
    if (Fd < 0)
        Fail(errno, Path);
    return Fd;
}

} // namespace

TStrictFile TStrictFile::OpenExisting(const std::string& Path)
{
    TStrictFile File(OpenOrFail(Path, O_RDONLY));
    // A folder opens for reading on this system; it is no archive, and refused as access.
    struct stat Info {};
    if (::fstat(File.Fd_, &Info) == 0 && S_ISDIR(Info.st_mode))
        Fail(EISDIR);
    return File;
}

TStrictFile TStrictFile::Create(const std::string& Path)
{
    return TStrictFile(OpenOrFail(Path, O_RDWR | O_CREAT | O_TRUNC));
}

TStrictFile::TStrictFile(TStrictFile&& Other) noexcept : Fd_(std::exchange(Other.Fd_, -1)) {}

TStrictFile& TStrictFile::operator=(TStrictFile&& Other) noexcept
{
    if (this != &Other) {
        if (Fd_ >= 0)
            ::close(Fd_);
        Fd_ = std::exchange(Other.Fd_, -1);
    }
    return *this;
}

TStrictFile::~TStrictFile()
{
    if (Fd_ >= 0)
        ::close(Fd_);
}

void TStrictFile::RequireOpen() const
{
    if (Fd_ < 0)
        throw EInOutError(NotOpen);
}

void TStrictFile::ReadExactly(void* Buffer, std::int32_t Count)
{
    RequireOpen();
    if (Count <= 0)
        return;
    ssize_t Got;
    do {
        Got = ::read(Fd_, Buffer, static_cast<size_t>(Count));
    } while (Got < 0 && errno == EINTR);
    if (Got < 0)
        Fail(errno);
    if (Got != Count)
        throw EInOutError(ShortRead);
}

void TStrictFile::WriteExactly(const void* Buffer, std::int32_t Count)
{
    RequireOpen();
    if (Count <= 0)
        return;
    ssize_t Put;
    do {
        Put = ::write(Fd_, Buffer, static_cast<size_t>(Count));
    } while (Put < 0 && errno == EINTR);
    if (Put < 0) {
        // A write cut off by the file-size limit stores nothing; it is a short write too.
        if (errno == EFBIG)
            throw EInOutError(ShortWrite);
        Fail(errno);
    }
    if (Put != Count)
        throw EInOutError(ShortWrite);
}

void TStrictFile::Seek(std::int64_t Position)
{
    RequireOpen();
    if (Position < 0)
        throw EInOutError(NegativeSeek);
    if (::lseek(Fd_, static_cast<off_t>(Position), SEEK_SET) < 0)
        Fail(errno);
}

void TStrictFile::Close()
{
    RequireOpen();
    const int Fd = std::exchange(Fd_, -1);
    if (::close(Fd) < 0 && errno != EINTR)
        Fail(errno);
}

TFileIdentity TStrictFile::Identity() const
{
    RequireOpen();
    struct stat Info {};
    if (::fstat(Fd_, &Info) < 0)
        Fail(errno);
    return {static_cast<std::uint64_t>(Info.st_dev), static_cast<std::uint64_t>(Info.st_ino)};
}

bool FileIdentityOf(const std::string& Path, TFileIdentity& Identity)
{
    struct stat Info {};
    if (::stat(Path.c_str(), &Info) != 0)
        return false;
    Identity = {static_cast<std::uint64_t>(Info.st_dev), static_cast<std::uint64_t>(Info.st_ino)};
    return true;
}
