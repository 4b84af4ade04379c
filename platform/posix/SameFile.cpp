#include "SameFile.h"

#include "SystemErrors.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

std::string FreshMark()
{
    unsigned char Bytes[12] = {};
    std::size_t Got = 0;
    while (Got < sizeof Bytes) {
        const ssize_t Now = ::getrandom(Bytes + Got, sizeof Bytes - Got, 0);
        if (Now > 0)
            Got += static_cast<std::size_t>(Now);
        else if (errno != EINTR)
            FailWithErrno(errno);
    }
    static const char Hex[] = "0123456789abcdef";
    std::string Mark;
    for (const unsigned char Byte : Bytes) {
        Mark += Hex[Byte >> 4];
        Mark += Hex[Byte & 15];
    }
    return Mark;
}

// A second mount (an overlay's merged and lower paths, a FUSE pass-through such as bindfs)
// shows the file under another device and inode, but passes extended attributes through to the
// file behind it. So a fresh attribute set on Replaced that shows on Other proves one file; an
// identical copy never shows it. The name is new each time, so no cache can answer for it.
// Returns false when no namespace takes the mark: then device and inode are all there is.
bool MarkShowsThrough(int Replaced, int Other)
{
    const std::string Mark = FreshMark();
    // Root may mark where user attributes are not kept (a tmpfs of older kernels).
    for (const char* Space : {"user.", "trusted."}) {
        const std::string Name = std::string(Space) + "vostrel.same-file." + Mark;
        if (::fsetxattr(Replaced, Name.c_str(), Mark.data(), Mark.size(), XATTR_CREATE) != 0)
            continue;
        char Seen[64];
        const ssize_t Got = ::fgetxattr(Other, Name.c_str(), Seen, sizeof Seen);
        ::fremovexattr(Replaced, Name.c_str());
        return Got == static_cast<ssize_t>(Mark.size()) && std::memcmp(Seen, Mark.data(), Mark.size()) == 0;
    }
    return false;
}

} // namespace

bool SameFileBehind(int Replaced, int Other)
{
    struct stat A {}, B {};
    if (::fstat(Replaced, &A) < 0 || ::fstat(Other, &B) < 0)
        FailWithErrno(errno);
    if (A.st_dev == B.st_dev && A.st_ino == B.st_ino)
        return true;
    // Only a file of bytes can be an archive reached another way; devices keep no attributes.
    if (!S_ISREG(A.st_mode) || !S_ISREG(B.st_mode))
        return false;
    return MarkShowsThrough(Replaced, Other);
}
