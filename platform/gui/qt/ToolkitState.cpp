#include "ToolkitState.h"

#include <QSettings>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {
char RuntimeFolder[PATH_MAX];
} // namespace

void LendTheToolkitARuntimeFolder()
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
}

void TakeTheRuntimeFolderBack()
{
    if (!RuntimeFolder[0])
        return;
    ::rmdir(RuntimeFolder);
    ::unsetenv("XDG_RUNTIME_DIR");
    RuntimeFolder[0] = '\0';
}

void KeepToolkitSettingsOffTheDisk()
{
    // A path under a device: no folder can be made there, so every read finds nothing and
    // every write fails, quietly.
    for (const auto Format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(Format, QSettings::UserScope, QStringLiteral("/dev/null"));
}
