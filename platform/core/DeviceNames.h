#pragma once
// Windows reaches a device through names that look like files: "NUL", "com1.txt", "\\.\pipe\x".
// Opening one can wait on the device for ever, or act on it, so such a name must be known for
// what it is before anything opens it.
#include <string_view>

// True when Windows would take Path (UTF-8) for a device rather than a file on a disk.
bool NamesWindowsDevice(std::string_view Path);
