#include "SystemErrors.h"

#include "Exceptions.h"
#include "TextRules.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

bool FolderExists(const std::string& Path)
{
    struct stat Info {};
    return ::stat(FolderOfPath(Path).c_str(), &Info) == 0 && S_ISDIR(Info.st_mode);
}

struct TMatch {
    int Errno;
    int Code;
};

// Every errno that opening, reading, writing, seeking, cutting, closing or asking about a file
// can give on this system, local or served by a file system in a process or across a network.
constexpr TMatch Matches[] = {
    {ENOTDIR, 3},                                                    // ERROR_PATH_NOT_FOUND
    {EMFILE, 4},                                                     // ERROR_TOO_MANY_OPEN_FILES
    {ENFILE, 4},          {EACCES, 5},                               // ERROR_ACCESS_DENIED
    {EPERM, 5},           {EROFS, 5},       {EISDIR, 5}, {EBADF, 6}, // ERROR_INVALID_HANDLE
    {ENOMEM, 8},                                                     // ERROR_NOT_ENOUGH_MEMORY
    {ENOBUFS, 14},                                                   // ERROR_OUTOFMEMORY
    {EXDEV, 17},                                                     // ERROR_NOT_SAME_DEVICE
    {ENODEV, 20},                                                    // ERROR_BAD_UNIT
    {ENXIO, 20},          {EBADMSG, 23},                             // ERROR_CRC
    {ETXTBSY, 32},                                                   // ERROR_SHARING_VIOLATION
    {EAGAIN, 32},                                                    // a lease another program holds
    {ENOLCK, 36},                                                    // ERROR_SHARING_BUFFER_EXCEEDED
    {EOPNOTSUPP, 50},                                                // ERROR_NOT_SUPPORTED
    {ENOTCONN, 55},                         // ERROR_DEV_NOT_EXIST: the server of the file went away
    {EPROTO, 59},                           // ERROR_UNEXP_NET_ERR
    {EREMOTEIO, 59},      {ECONNRESET, 64}, // ERROR_NETNAME_DELETED
    {ENETRESET, 64},      {EEXIST, 80},     // ERROR_FILE_EXISTS
    {EINVAL, 87},                           // ERROR_INVALID_PARAMETER
    {EPIPE, 109},                           // ERROR_BROKEN_PIPE
    {ENOSPC, 112},                          // ERROR_DISK_FULL
    {EDQUOT, 112},        {ENOSYS, 120},    // ERROR_CALL_NOT_IMPLEMENTED
    {EILSEQ, 123},                          // ERROR_INVALID_NAME
    {ESPIPE, 132},                          // ERROR_SEEK_ON_DEVICE
    {ENOTEMPTY, 145},                       // ERROR_DIR_NOT_EMPTY
    {EBUSY, 170},                           // ERROR_BUSY
    {ENAMETOOLONG, 206},                    // ERROR_FILENAME_EXCED_RANGE
    {EFBIG, 223},                           // ERROR_FILE_TOO_LARGE
    {EOVERFLOW, 223},     {EINTR, 995},     // ERROR_OPERATION_ABORTED
    {ECANCELED, 995},     {EFAULT, 998},    // ERROR_NOACCESS
    {ESTALE, 1006},                         // ERROR_FILE_INVALID
    {ENOMEDIUM, 1112},                      // ERROR_NO_MEDIA_IN_DRIVE
    {EIO, 1117},                            // ERROR_IO_DEVICE
    {EDEADLK, 1131},                        // ERROR_POSSIBLE_DEADLOCK
    {EMLINK, 1142},                         // ERROR_TOO_MANY_LINKS
    {ENETDOWN, 1222},                       // ERROR_NO_NETWORK
    {ECONNREFUSED, 1225},                   // ERROR_CONNECTION_REFUSED
    {ENETUNREACH, 1231},                    // ERROR_NETWORK_UNREACHABLE
    {EHOSTUNREACH, 1232},                   // ERROR_HOST_UNREACHABLE
    {ECONNABORTED, 1236},                   // ERROR_CONNECTION_ABORTED
    {EHOSTDOWN, 1256},                      // ERROR_HOST_DOWN
    {EUCLEAN, 1392},                        // ERROR_FILE_CORRUPT
    {ETIMEDOUT, 1460},                      // ERROR_TIMEOUT
    {ETIME, 1460},        {ELOOP, 1921},    // ERROR_CANT_RESOLVE_FILENAME
    {EMEDIUMTYPE, 1785},                    // ERROR_UNRECOGNIZED_MEDIA
};

} // namespace

int CodeForErrno(int Error, const std::string& Path)
{
    // A missing name and a missing folder are one errno here and two codes there.
    if (Error == ENOENT)
        return FolderExists(Path) ? 2 : 3;
    for (const auto& Match : Matches)
        if (Match.Errno == Error)
            return Match.Code;
    return UnmatchedSystemError;
}

void FailWithErrno(int Error, const std::string& Path)
{
    throw EInOutError(CodeForErrno(Error, Path));
}
