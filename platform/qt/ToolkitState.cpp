#include "ToolkitState.h"

#include <QSettings>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Kept as plain bytes: a signal handler may use nothing else.
char RuntimeFolder[PATH_MAX];

void RemoveRuntimeFolder()
{
    if (RuntimeFolder[0])
        ::rmdir(RuntimeFolder);
}

void RemoveRuntimeFolderAndEnd(int Signal)
{
    RemoveRuntimeFolder();
    // The handler was reset when it ran: the signal now ends the process as it would have.
    ::raise(Signal);
}

} // namespace

void KeepToolkitRuntimeToThisProcess()
{
    const char* Session = std::getenv("XDG_RUNTIME_DIR");
    if (Session && *Session)
        return;
    // Otherwise the toolkit would make one under the temporary folder and leave it there.
    const char* Temporary = std::getenv("TMPDIR");
    const int Length = std::snprintf(RuntimeFolder, sizeof RuntimeFolder, "%s/vostrel-XXXXXX",
                                     Temporary && *Temporary ? Temporary : "/tmp");
    if (Length <= 0 || static_cast<std::size_t>(Length) >= sizeof RuntimeFolder || !::mkdtemp(RuntimeFolder)) {
        RuntimeFolder[0] = '\0';
        return;
    }
    ::setenv("XDG_RUNTIME_DIR", RuntimeFolder, 1);
    // exit() is also how the toolkit ends the process when the display goes away, unless a
    // write to the display's broken connection comes first and raises SIGPIPE.
    std::atexit(RemoveRuntimeFolder);
    for (const int Signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE}) {
        struct sigaction Old {};
        ::sigaction(Signal, nullptr, &Old);
        if (Old.sa_handler != SIG_DFL)
            continue; // ignored by whoever started us (nohup): left so
        struct sigaction Action {};
        Action.sa_handler = RemoveRuntimeFolderAndEnd;
        Action.sa_flags = SA_RESETHAND;
        sigemptyset(&Action.sa_mask);
        ::sigaction(Signal, &Action, nullptr);
    }
}

void KeepToolkitSettingsOffTheDisk()
{
    // A path under a device: no folder can be made there, so every read finds nothing and
    // every write fails, quietly.
    for (const auto Format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(Format, QSettings::UserScope, QStringLiteral("/dev/null"));
}
