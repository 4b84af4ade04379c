#pragma once
// Temporary folders and whole-file reads and writes, on the Windows file calls.
#include <string>

class TScratchFolder {
public:
    TScratchFolder();
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;
    // With a backslash at the end.
    const std::string& Path() const { return Path_; }
    std::string operator/(const std::string& Name) const { return Path_ + Name; }

private:
    std::string Path_;
};

void WriteBytes(const std::string& Path, const std::string& Bytes);
std::string ReadBytes(const std::string& Path);
bool Exists(const std::string& Path);
