// A FUSE file system for the tests: it serves the files of a folder, moving at most a given
// number of bytes per read or write (as a network file system or a direct-I/O server may), and
// can fail every transfer that touches a range of bytes with a given errno, make each read of a
// range wait (a slow medium), or hold each read of a range for as long as a given path exists (a
// medium that stalls while another program acts, or never answers at all).
//
//   vostrel_test_fs [--most=BYTES] [--fail=ERRNO:FROM:TO] [--slow=MICROSECONDS:FROM:TO]
//                   [--hold=FROM:TO:PATH] FOLDER MOUNTPOINT
//
// It runs in the foreground until the mount point is unmounted.
#define FUSE_USE_VERSION 31
#include <fuse.h>
#include <fuse_lowlevel.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string Folder;
size_t Most = 1u << 30;
int FailErrno = 0;
off_t FailFrom = 0;
off_t FailTo = 0;
long SlowMicroseconds = 0;
off_t SlowFrom = 0;
off_t SlowTo = 0;
off_t HoldFrom = 0;
off_t HoldTo = 0;
std::string HoldWhile;

std::string Real(const char* Path)
{
    return Folder + Path;
}

bool Touches(off_t Offset, size_t Size, off_t From, off_t To)
{
    return Offset < To && Offset + static_cast<off_t>(Size) > From;
}

bool Fails(off_t Offset, size_t Size)
{
    return FailErrno != 0 && Touches(Offset, Size, FailFrom, FailTo);
}

// Answers no other request meanwhile: the server runs one thread. Ends early when the server is
// asked to stop, so an unmount never waits for it.
void HoldWhilePathExists(off_t Offset, size_t Size)
{
    if (HoldWhile.empty() || !Touches(Offset, Size, HoldFrom, HoldTo))
        return;
    fuse_session* Session = fuse_get_session(fuse_get_context()->fuse);
    while (::access(HoldWhile.c_str(), F_OK) == 0 && !fuse_session_exited(Session))
        ::usleep(5000);
}

int GetAttr(const char* Path, struct stat* Info, fuse_file_info* File)
{
    const int Result = File ? ::fstat(static_cast<int>(File->fh), Info) : ::lstat(Real(Path).c_str(), Info);
    return Result < 0 ? -errno : 0;
}

int ReadDir(const char* Path, void* Buffer, fuse_fill_dir_t Fill, off_t, fuse_file_info*, fuse_readdir_flags)
{
    DIR* Dir = ::opendir(Real(Path).c_str());
    if (!Dir)
        return -errno;
    while (const dirent* Entry = ::readdir(Dir))
        Fill(Buffer, Entry->d_name, nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
    ::closedir(Dir);
    return 0;
}

int Keep(int Fd, fuse_file_info* File)
{
    if (Fd < 0)
        return -errno;
    File->fh = static_cast<uint64_t>(Fd);
    // Every read and write reaches us with the caller's own count.
    File->direct_io = 1;
    return 0;
}

int Open(const char* Path, fuse_file_info* File)
{
    return Keep(::open(Real(Path).c_str(), File->flags & ~O_NONBLOCK), File);
}

int Create(const char* Path, mode_t Mode, fuse_file_info* File)
{
    return Keep(::open(Real(Path).c_str(), (File->flags & ~O_NONBLOCK) | O_CREAT, Mode), File);
}

int Read(const char*, char* Buffer, size_t Size, off_t Offset, fuse_file_info* File)
{
    HoldWhilePathExists(Offset, Size);
    if (Fails(Offset, Size))
        return -FailErrno;
    if (SlowMicroseconds > 0 && Touches(Offset, Size, SlowFrom, SlowTo))
        ::usleep(static_cast<useconds_t>(SlowMicroseconds));
    const ssize_t Got = ::pread(static_cast<int>(File->fh), Buffer, std::min(Size, Most), Offset);
    return Got < 0 ? -errno : static_cast<int>(Got);
}

int Write(const char*, const char* Buffer, size_t Size, off_t Offset, fuse_file_info* File)
{
    if (Fails(Offset, Size))
        return -FailErrno;
    const ssize_t Put = ::pwrite(static_cast<int>(File->fh), Buffer, std::min(Size, Most), Offset);
    return Put < 0 ? -errno : static_cast<int>(Put);
}

int Truncate(const char* Path, off_t Size, fuse_file_info* File)
{
    const int Result = File ? ::ftruncate(static_cast<int>(File->fh), Size) : ::truncate(Real(Path).c_str(), Size);
    return Result < 0 ? -errno : 0;
}

int Release(const char*, fuse_file_info* File)
{
    ::close(static_cast<int>(File->fh));
    return 0;
}

int Usage()
{
    std::fprintf(stderr, "usage: vostrel_test_fs [--most=BYTES] [--fail=ERRNO:FROM:TO] [--slow=MICROSECONDS:FROM:TO] "
                         "[--hold=FROM:TO:PATH] FOLDER MOUNTPOINT\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> Places;
    for (int i = 1; i < argc; ++i) {
        const std::string Arg = argv[i];
        if (Arg.rfind("--most=", 0) == 0)
            Most = std::strtoul(Arg.c_str() + 7, nullptr, 10);
        else if (Arg.rfind("--fail=", 0) == 0) {
            long long From = 0, To = 0;
            if (std::sscanf(Arg.c_str() + 7, "%d:%lld:%lld", &FailErrno, &From, &To) != 3)
                return Usage();
            FailFrom = From;
            FailTo = To;
        } else if (Arg.rfind("--slow=", 0) == 0) {
            long long From = 0, To = 0;
            if (std::sscanf(Arg.c_str() + 7, "%ld:%lld:%lld", &SlowMicroseconds, &From, &To) != 3)
                return Usage();
            SlowFrom = From;
            SlowTo = To;
        } else if (Arg.rfind("--hold=", 0) == 0) {
            long long From = 0, To = 0;
            int Used = 0;
            if (std::sscanf(Arg.c_str() + 7, "%lld:%lld:%n", &From, &To, &Used) != 2 || Used == 0)
                return Usage();
            HoldFrom = From;
            HoldTo = To;
            HoldWhile = Arg.substr(7 + static_cast<size_t>(Used));
        } else
            Places.push_back(Arg);
    }
    if (Places.size() != 2 || Most == 0)
        return Usage();
    char* Absolute = ::realpath(Places[0].c_str(), nullptr);
    if (!Absolute)
        return Usage();
    Folder = Absolute;
    std::free(Absolute);

    fuse_operations Operations{};
    Operations.getattr = GetAttr;
    Operations.readdir = ReadDir;
    Operations.open = Open;
    Operations.create = Create;
    Operations.read = Read;
    Operations.write = Write;
    Operations.truncate = Truncate;
    Operations.release = Release;
    const std::string Name = "fsname=vostrel_test_fs";
    const char* Args[] = {argv[0], "-f", "-s", "-o", Name.c_str(), Places[1].c_str()};
    return fuse_main(6, const_cast<char**>(Args), &Operations, nullptr);
}
