#pragma once
// Temporary folders and whole-file reads and writes, on Linux and on Windows alike. On Windows
// a path is UTF-8, as the program carries it.
#include <string>

class TScratchDir {
public:
    TScratchDir();
    // Removes the folder and everything in it, read-only files too.
    ~TScratchDir();
    TScratchDir(const TScratchDir&) = delete;
    TScratchDir& operator=(const TScratchDir&) = delete;
    // Without a separator at the end.
    const std::string& Path() const { return Path_; }
    // Name inside the folder, written with "/" between folders; the result in the system's form.
    std::string operator/(const std::string& Name) const;

private:
    std::string Path_;
};

void WriteFile(const std::string& Path, const std::string& Bytes);
std::string ReadFile(const std::string& Path);
void MakeFolder(const std::string& Path);
// There is something by this name, be it a file, a folder, a special file or a dangling link.
bool FileExists(const std::string& Path);
// Makes the file read-only: its mode on POSIX (which root ignores), its attribute on Windows.
void MakeReadOnly(const std::string& Path);
// The system's device that takes every write and keeps nothing.
std::string NullDevice();
