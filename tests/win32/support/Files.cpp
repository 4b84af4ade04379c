/*
 * Creates a uniquely named folder under the system's temporary path, removes it with its contents
 * when the owning object goes, and moves whole files to and from strings. Failing to create, open
 * or fully write throws std::runtime_error, while removal ignores the results of its calls.
 */
#include "Files.h"

#include <windows.h>

#include <stdexcept>

namespace {

// Folder must end in a backslash, because the pattern and each name are appended straight to it.
void RemoveTree(const std::string& Folder)
{
    WIN32_FIND_DATAA Entry;
    HANDLE Search = FindFirstFileA((Folder + "*").c_str(), &Entry);
    if (Search != INVALID_HANDLE_VALUE) {
        do {
            const std::string Name = Entry.cFileName;
            if (Name == "." || Name == "..")
                continue;
            const std::string Path = Folder + Name;
            // DeleteFileA refuses a read-only file, so the attributes are reset first.
            SetFileAttributesA(Path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (Entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(Path + "\\");
            else
                DeleteFileA(Path.c_str());
        } while (FindNextFileA(Search, &Entry));
        // An open search handle would keep RemoveDirectoryA from removing the folder.
        FindClose(Search);
    }
    RemoveDirectoryA(Folder.c_str());
}

} // namespace

TScratchFolder::TScratchFolder()
{
    char Temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, Temp);
    static int Serial = 0;
    for (;;) {
        Path_ = std::string(Temp) + "vostrel-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++Serial);
        if (CreateDirectoryA(Path_.c_str(), nullptr))
            break;
        // A name already taken just moves on to the next Serial; another error would repeat
        // forever, so it throws.
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            throw std::runtime_error("cannot make a scratch folder in " + std::string(Temp));
    }
    Path_ += "\\";
}

TScratchFolder::~TScratchFolder()
{
    RemoveTree(Path_);
}

void WriteBytes(const std::string& Path, const std::string& Bytes)
{
    HANDLE File = CreateFileA(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (File == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot write " + Path);
    DWORD Put = 0;
    const BOOL Written = WriteFile(File, Bytes.data(), static_cast<DWORD>(Bytes.size()), &Put, nullptr);
    CloseHandle(File);
    if (!Written || Put != Bytes.size())
        throw std::runtime_error("short write to " + Path);
}

std::string ReadBytes(const std::string& Path)
{
    HANDLE File = CreateFileA(Path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (File == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot read " + Path);
    std::string Bytes;
    char Buffer[65536];
    DWORD Got = 0;
    // At the end of the file ReadFile succeeds with zero bytes, which ends the loop.
    while (ReadFile(File, Buffer, sizeof Buffer, &Got, nullptr) && Got > 0)
        Bytes.append(Buffer, Got);
    CloseHandle(File);
    return Bytes;
}

bool Exists(const std::string& Path)
{
    return GetFileAttributesA(Path.c_str()) != INVALID_FILE_ATTRIBUTES;
}
