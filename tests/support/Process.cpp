/*
 * Gives tests a view of their own process, from counts read in /proc, and runs test bodies in
 * forked children under changed limits or privileges. The RunWith and RunUnprivileged functions
 * differ just in the preparation they hand to RunInChild, which applies it in the child before the
 * body, so the test process itself keeps its limits and its user. Call counts are taken in pairs:
 * CallsSoFar before the work, CallsSince after it, on the same thread.
 */
#include "Process.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

int OpenDescriptors()
{
    int Count = 0;
    if (DIR* Fds = ::opendir("/proc/self/fd")) {
        while (const dirent* Entry = ::readdir(Fds))
            if (Entry->d_name[0] != '.')
                ++Count;
        ::closedir(Fds);
    }
    return Count - 1; // the one opendir holds
}

namespace {

bool IsInstalled(const std::string& Program)
{
    // A name with a slash is a path and is not looked up in PATH, as execvp does it.
    if (Program.find('/') != std::string::npos)
        return ::access(Program.c_str(), X_OK) == 0;
    const char* Path = std::getenv("PATH");
    std::istringstream Folders(Path ? Path : "/usr/bin:/bin");
    for (std::string Folder; std::getline(Folders, Folder, ':');)
        if (::access(((Folder.empty() ? "." : Folder) + "/" + Program).c_str(), X_OK) == 0)
            return true;
    return false;
}

} // namespace

std::string MissingProgram(std::initializer_list<std::string> Programs)
{
    for (const auto& Program : Programs)
        if (!IsInstalled(Program))
            return Program;
    return {};
}

namespace {

TCallCount ReadCallCounters()
{
    char Text[1024];
    // The counters are the calling thread's own, so reads and writes by other threads do not show.
    const int Fd = ::open("/proc/thread-self/io", O_RDONLY | O_CLOEXEC);
    const ssize_t Got = Fd < 0 ? -1 : ::read(Fd, Text, sizeof Text - 1);
    if (Fd >= 0)
        ::close(Fd);
    TCallCount Count;
    if (Got <= 0)
        return Count;
    Text[Got] = '\0';
    const std::string All(Text);
    const auto Field = [&](const char* Name) {
        const auto At = All.find(Name);
        return At == std::string::npos ? 0L : std::atol(All.c_str() + At + std::strlen(Name));
    };
    Count.Reads = Field("syscr: ");
    Count.Writes = Field("syscw: ");
    return Count;
}

} // namespace

namespace {

// Taking a count costs a read of its own, which the next count includes.
long OwnReads()
{
    static const long Reads = [] {
        const auto First = ReadCallCounters();
        return ReadCallCounters().Reads - First.Reads;
    }();
    return Reads;
}

} // namespace

TCallCount CallsSoFar()
{
    // Measured before the count is taken, so the two reads of the measurement fall outside the
    // span.
    OwnReads();
    return ReadCallCounters();
}

TCallCount CallsSince(const TCallCount& Before)
{
    const auto Now = ReadCallCounters();
    // With 10 reads in Before, the read that took it makes 11 and three by the test make 14: 14 -
    // 10 - 1 = 3.
    return {Now.Reads - Before.Reads - OwnReads(), Now.Writes - Before.Writes};
}

namespace {

// Returns Body's result through the exit status, which keeps 8 bits: 256 arrives as 0. 124 means
// Prepare failed, 126 that Body threw, -1 that the fork failed or a signal ended the child. What
// Body changes in memory stays in the child.
int RunInChild(const std::function<void()>& Prepare, const std::function<int()>& Body)
{
    const pid_t Child = ::fork();
    if (Child < 0)
        return -1;
    if (Child == 0) {
        Prepare();
        int Result = 125;
        try {
            Result = Body();
        } catch (const std::exception& Error) {
            std::fprintf(stderr, "child process: %s\n", Error.what());
            Result = 126;
        } catch (...) {
            Result = 126;
        }
        ::_exit(Result);
    }
    int Status = 0;
    while (::waitpid(Child, &Status, 0) < 0)
        ;
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

} // namespace

int RunInChildProcess(const std::function<int()>& Body)
{
    return RunInChild([] {}, Body);
}

int RunUnprivileged(const std::function<int()>& Body)
{
    return RunInChild(
        [] {
            if (::geteuid() != 0)
                return;
            // Groups go first and the user last: after setuid the process may no longer change its
            // groups.
            constexpr gid_t Nobody = 65534;
            if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
                ::_exit(124);
        },
        Body);
}

int RunWithFileSizeLimit(long Bytes, const std::function<int()>& Body)
{
    // With SIGXFSZ ignored, a write beyond the limit fails with EFBIG instead of killing the
    // child.
    return RunInChild(
        [Bytes] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit Limit{static_cast<rlim_t>(Bytes), static_cast<rlim_t>(Bytes)};
            if (::setrlimit(RLIMIT_FSIZE, &Limit) != 0)
                ::_exit(124);
        },
        Body);
}

// AddressSanitizer reserves a huge range of addresses for its shadow memory, so a limit on address
// space cannot be used with it. GCC announces it by a macro, Clang by __has_feature.
bool MemoryLimitWorks()
{
#if defined(__SANITIZE_ADDRESS__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}

long AddressSpaceInUse()
{
    std::ifstream Status("/proc/self/status");
    std::string Line;
    // "VmSize: 2048 kB" gives 2048 * 1024 = 2097152 bytes; stol skips the blanks and stops at the
    // unit.
    while (std::getline(Status, Line))
        if (Line.rfind("VmSize:", 0) == 0)
            return std::stol(Line.substr(7)) * 1024;
    return 0;
}

int RunWithMemoryLimit(long Bytes, const std::function<int()>& Body)
{
    return RunInChild(
        [Bytes] {
            // Bytes covers the whole address space, including what the child inherits, so a useful
            // limit starts from AddressSpaceInUse().
            const rlimit Limit{static_cast<rlim_t>(Bytes), static_cast<rlim_t>(Bytes)};
            if (::setrlimit(RLIMIT_AS, &Limit) != 0)
                ::_exit(124);
        },
        Body);
}
