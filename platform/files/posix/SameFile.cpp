#include "SameFile.h"

#include "SystemErrors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sstream>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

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
// False when the file system keeps no user attributes.
bool MarkShowsThrough(int Replaced, int Other)
{
    const std::string Mark = FreshMark();
    const std::string Name = "user.vostrel.same-file." + Mark;
    if (::fsetxattr(Replaced, Name.c_str(), Mark.data(), Mark.size(), XATTR_CREATE) != 0)
        return false;
    char Seen[64];
    const ssize_t Got = ::fgetxattr(Other, Name.c_str(), Seen, sizeof Seen);
    ::fremovexattr(Replaced, Name.c_str());
    return Got == static_cast<ssize_t>(Mark.size()) && std::memcmp(Seen, Mark.data(), Mark.size()) == 0;
}

// Spaces, tabs, newlines and backslashes in the mount table are written as octal escapes.
std::string Unescaped(const std::string& Field)
{
    std::string Text;
    for (std::size_t i = 0; i < Field.size(); ++i) {
        if (Field[i] == '\\' && i + 3 < Field.size()) {
            Text += static_cast<char>((Field[i + 1] - '0') * 64 + (Field[i + 2] - '0') * 8 + (Field[i + 3] - '0'));
            i += 3;
        } else
            Text += Field[i];
    }
    return Text;
}

// The text of a file the kernel writes for us (/proc), empty when it cannot be read.
std::string KernelText(const std::string& Path)
{
    std::string Text;
    const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0)
        return Text;
    char Piece[4096];
    ssize_t Got;
    while ((Got = ::read(Fd, Piece, sizeof Piece)) > 0 || (Got < 0 && errno == EINTR))
        Text.append(Piece, static_cast<std::size_t>(Got > 0 ? Got : 0));
    ::close(Fd);
    return Text;
}

std::string MountIdOf(int Fd)
{
    std::istringstream Info(KernelText("/proc/self/fdinfo/" + std::to_string(Fd)));
    std::string Key, Value;
    while (Info >> Key >> Value)
        if (Key == "mnt_id:")
            return Value;
    return {};
}

struct TMountOf {
    std::string Type;
    std::string Source;
    std::string Options; // the file system's own
    std::string Below;   // the descriptor's path below the file system's root
};

// The mount through which Fd's file was opened, from the kernel's tables.
std::optional<TMountOf> MountOf(int Fd)
{
    const std::string Id = MountIdOf(Fd);
    char Link[4096];
    const ssize_t Length = ::readlink(("/proc/self/fd/" + std::to_string(Fd)).c_str(), Link, sizeof Link);
    if (Id.empty() || Length <= 0 || Length == static_cast<ssize_t>(sizeof Link))
        return std::nullopt;
    const std::string Path(Link, static_cast<std::size_t>(Length));
    std::istringstream Table(KernelText("/proc/self/mountinfo"));
    std::string Line;
    while (std::getline(Table, Line)) {
        std::istringstream Fields(Line);
        std::string MountId, Parent, Device, Root, At, Field;
        Fields >> MountId >> Parent >> Device >> Root >> At;
        if (MountId != Id)
            continue;
        while (Fields >> Field && Field != "-")
            ;
        TMountOf Mount;
        Fields >> Mount.Type >> Mount.Source >> Mount.Options;
        Mount.Source = Unescaped(Mount.Source);
        Root = Unescaped(Root);
        At = Unescaped(At);
        if (Path.compare(0, At.size(), At) != 0)
            return std::nullopt;
        Mount.Below = (Root == "/" ? "" : Root) + Path.substr(At == "/" ? 0 : At.size());
        return Mount;
    }
    return std::nullopt;
}

// An overlay's layers as its mount shows them, upper first; data-only layers (after "::") have
// no names of their own and are left out.
std::vector<std::string> OverlayLayers(const std::string& Options)
{
    std::vector<std::string> Upper, Lower;
    std::istringstream List(Options);
    std::string Option;
    while (std::getline(List, Option, ',')) {
        if (Option.rfind("upperdir=", 0) == 0)
            Upper.push_back(Unescaped(Option.substr(9)));
        else if (Option.rfind("lowerdir=", 0) == 0) {
            std::istringstream Layers(Option.substr(9));
            std::string Layer;
            while (std::getline(Layers, Layer, ':') && !Layer.empty())
                Lower.push_back(Unescaped(Layer));
        }
    }
    Upper.insert(Upper.end(), Lower.begin(), Lower.end());
    return Upper;
}

// The path of the file behind a second mount's descriptor, where the mount table tells it: a
// FUSE server that names a folder as its source (bindfs does) serves the same path below it;
// an overlay shows the first of its layers that holds the path. Neither needs attributes, so it
// holds where none pass (bindfs --xattr-none, a lower layer on ramfs).
std::optional<std::string> FileBehind(int Fd)
{
    constexpr decltype(statfs::f_type) FuseMagic = 0x65735546;
    constexpr decltype(statfs::f_type) OverlayMagic = 0x794c7630;
    struct statfs Where {};
    if (::fstatfs(Fd, &Where) != 0 || (Where.f_type != FuseMagic && Where.f_type != OverlayMagic))
        return std::nullopt;
    const auto Mount = MountOf(Fd);
    if (!Mount)
        return std::nullopt;
    if (Where.f_type == FuseMagic)
        return Mount->Source.rfind('/', 0) == 0 ? std::optional(Mount->Source + Mount->Below) : std::nullopt;
    for (const auto& Layer : OverlayLayers(Mount->Options)) {
        struct stat There {};
        if (Layer.rfind('/', 0) != 0 || ::lstat((Layer + Mount->Below).c_str(), &There) != 0)
            continue;
        // A whiteout hides the name from the layers below.
        if (S_ISCHR(There.st_mode) && There.st_rdev == 0)
            return std::nullopt;
        return Layer + Mount->Below;
    }
    return std::nullopt;
}

bool SameIdentity(const struct stat& One, const struct stat& Other)
{
    return One.st_dev == Other.st_dev && One.st_ino == Other.st_ino;
}

// The identity of the file behind a second mount's descriptor, or the descriptor's own.
struct stat IdentityBehind(int Fd, const struct stat& Own)
{
    struct stat There {};
    const auto Path = FileBehind(Fd);
    return Path && ::stat(Path->c_str(), &There) == 0 ? There : Own;
}

} // namespace

bool SameFileBehind(int Replaced, int Other)
{
    struct stat A {
    }, B{};
    if (::fstat(Replaced, &A) < 0 || ::fstat(Other, &B) < 0)
        FailWithErrno(errno);
    if (SameIdentity(A, B))
        return true;
    // Only a file of bytes can be an archive reached another way; devices keep no attributes.
    if (!S_ISREG(A.st_mode) || !S_ISREG(B.st_mode))
        return false;
    if (MarkShowsThrough(Replaced, Other))
        return true;
    // Either one, or both, may be reached through a second mount.
    const struct stat BehindA = IdentityBehind(Replaced, A), BehindB = IdentityBehind(Other, B);
    return SameIdentity(BehindA, B) || SameIdentity(A, BehindB) || SameIdentity(BehindA, BehindB);
}
