/*
 * Mounts file systems for a test through mount(2), or by starting a FUSE server as a child process
 * and polling until its mount shows. Each mount that succeeds is appended to Mounted_, and the
 * destructor walks that list backwards to unmount and to stop the servers. Failures come back as a
 * TMountResult whose MachineCannot separates a reason to skip from a reason to fail.
 */
#include "Mounts.h"
#include "Process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

TMountResult Failed(const std::string& What, int Error)
{
    TMountResult Result;
    Result.Why = What + ": " + std::strerror(Error);
    // Only a missing privilege or a kernel without the file system means the machine cannot;
    // anything else is a fault to see.
    Result.MachineCannot = Error == EPERM || Error == ENODEV;
    return Result;
}

TMountResult Mount(const std::string& Source, const std::string& At, const char* Type, unsigned long Flags,
                   const std::string& Options)
{
    if (::mount(Source.c_str(), At.c_str(), Type, Flags, Options.empty() ? nullptr : Options.c_str()) != 0)
        return Failed("cannot mount " + Source + " at " + At + " (tests that mount run as root)", errno);
    return {.Done = true};
}

// A mounted file system has its own device number, so At's st_dev differs from its parent's once a
// FUSE server has mounted there. A failed stat counts as not mounted yet.
bool IsMountPoint(const std::string& At)
{
    struct stat Here {
    }, Parent{};
    return ::stat(At.c_str(), &Here) == 0 && ::stat((At + "/..").c_str(), &Parent) == 0 && Here.st_dev != Parent.st_dev;
}

} // namespace

TMountResult TMounts::Bind(const std::string& Folder, const std::string& At)
{
    // A bind mount takes no file system type, hence the null.
    auto Result = Mount(Folder, At, nullptr, MS_BIND, "");
    if (Result.Done)
        Mounted_.push_back({At});
    return Result;
}

TMountResult TMounts::Virtual(const std::string& Type, const std::string& At)
{
    auto Result = Mount("none", At, Type.c_str(), 0, "");
    if (Result.Done)
        Mounted_.push_back({At});
    return Result;
}

TMountResult TMounts::Overlay(const std::string& Lower, const std::string& Upper, const std::string& Work,
                              const std::string& At)
{
    auto Result = Mount("overlay", At, "overlay", 0, "lowerdir=" + Lower + ",upperdir=" + Upper + ",workdir=" + Work);
    if (Result.Done)
        Mounted_.push_back({At});
    return Result;
}

TMountResult TMounts::Serve(const std::vector<std::string>& Command, const std::string& At)
{
    if (::access("/dev/fuse", R_OK | W_OK) != 0)
        return Failed("no usable FUSE device /dev/fuse", EPERM);
    if (::geteuid() != 0)
        return Failed("FUSE servers for the tests are mounted as root", EPERM);
    // Checked before the fork, so that an absent server is a reason to skip and not a child that
    // exits with 127.
    if (const std::string Missing = MissingProgram({Command[0]}); !Missing.empty())
        return {.MachineCannot = true, .Why = "the FUSE server " + Missing + " is not installed"};
    const pid_t Server = ::fork();
    if (Server < 0)
        return Failed("fork", errno);
    if (Server == 0) {
        std::vector<char*> Args;
        for (const auto& Arg : Command)
            Args.push_back(const_cast<char*>(Arg.c_str()));
        // execvp finds the end of the arguments by this null.
        Args.push_back(nullptr);
        // Drops the server's standard output; its standard error still reaches the test log.
        const int Quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(Quiet, STDOUT_FILENO);
        ::execvp(Args[0], Args.data());
        ::_exit(127);
    }
    // The server mounts in its own time; a few seconds is far more than it needs.
    for (int Tries = 0; Tries < 500; ++Tries) {
        if (IsMountPoint(At)) {
            // Recorded only once mounted: on the failing paths below the server has already been
            // reaped here, so the destructor has nothing to stop.
            Mounted_.push_back({At, Server});
            return {.Done = true};
        }
        int Status = 0;
        if (::waitpid(Server, &Status, WNOHANG) == Server)
            return {.Why = Command[0] + " stopped before it mounted (exit status " +
                           std::to_string(WIFEXITED(Status) ? WEXITSTATUS(Status) : -1) + ")"};
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(Server, SIGTERM);
    ::waitpid(Server, nullptr, 0);
    return {.Why = Command[0] + " did not mount " + At};
}

TMounts::~TMounts()
{
    // Last mounted goes first, since a later mount may lie on an earlier one, as an overlay on a
    // ramfs.
    for (auto Mounted = Mounted_.rbegin(); Mounted != Mounted_.rend(); ++Mounted) {
        ::umount2(Mounted->At.c_str(), MNT_DETACH);
        // Mounts without a server keep -1, and kill(-1) would signal every process this one may
        // signal.
        if (Mounted->Server > 0) {
            ::kill(Mounted->Server, SIGTERM);
            while (::waitpid(Mounted->Server, nullptr, 0) < 0 && errno == EINTR)
                ;
        }
    }
}
