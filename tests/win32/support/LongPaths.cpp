/*
 * Makes, writes, reads and looks for files whose paths may be longer than MAX_PATH, and runs the
 * system's dialog in a child program to see how it ends with a typed name. The file helpers reach
 * the system through Extended. PathOfLength makes the folders as it builds a path, so the result
 * can go straight to WriteLong. RunBareDialog turns the child's exit status and line of output
 * into a TBareDialogRun, which Described words as a sentence.
 */
#include "LongPaths.h"

#include "WindowText.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Folder names of 40 characters: well within every file system's limit for one name.
constexpr std::size_t FolderName = 40;

// The folder that holds the running test program.
std::wstring OwnFolder()
{
    // About the longest path Windows handles, so a program in a deep folder still gets its whole
    // name.
    std::vector<wchar_t> Name(32768, L'\0');
    const DWORD Length = GetModuleFileNameW(nullptr, Name.data(), static_cast<DWORD>(Name.size()));
    std::wstring Path(Name.data(), Length);
    return Path.substr(0, Path.rfind(L'\\'));
}

} // namespace

// The prefix lifts the MAX_PATH limit and also stops Windows from tidying the path: it must be
// absolute, with backslashes, and without "." or ".." parts.
std::wstring Extended(const std::string& Path)
{
    return L"\\\\?\\" + Utf16(Path);
}

void MakeFolderLong(const std::string& Path)
{
    // A folder already there is fine, so paths with the same beginning can be built one after
    // another.
    if (!CreateDirectoryW(Extended(Path).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        ADD_FAILURE() << "cannot make the folder " << Path << ": " << GetLastError();
}

// Each folder adds 41 characters. With a Base of 30, a Length of 300 and ".pak", six folders bring
// the path to 276; a backslash, 19 times "n" and ".pak" make it 300.
std::string PathOfLength(const std::string& Base, std::size_t Length, const std::string& Ending)
{
    std::string Path = Base;
    // A last name of at least 10 characters and at most 10 more than a folder's.
    for (int Folder = 1; Path.size() + 1 + FolderName + 1 + 10 + Ending.size() <= Length; ++Folder) {
        std::string Name = "folder" + std::to_string(Folder) + "-";
        Name.resize(FolderName, 'f');
        Path += "\\" + Name;
        MakeFolderLong(Path);
    }
    // Only a Base that is too long by itself gets here, since the loop leaves room for the last
    // name whenever it adds a folder.
    if (Path.size() + 1 + Ending.size() >= Length) {
        ADD_FAILURE() << Base << " leaves no room for a name in " << Length << " characters";
        return Path;
    }
    return Path + "\\" + std::string(Length - Path.size() - 1 - Ending.size(), 'n') + Ending;
}

void WriteLong(const std::string& Path, const std::string& Bytes)
{
    const HANDLE File =
        CreateFileW(Extended(Path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD Put = 0;
    // The order matters: WriteFile is reached only with a valid handle, and a short write counts
    // as a failure.
    const bool Written = File != INVALID_HANDLE_VALUE &&
                         WriteFile(File, Bytes.data(), static_cast<DWORD>(Bytes.size()), &Put, nullptr) &&
                         Put == Bytes.size();
    if (File != INVALID_HANDLE_VALUE)
        CloseHandle(File);
    if (!Written)
        ADD_FAILURE() << "cannot write " << Path << ": " << GetLastError();
}

bool ReadLong(const std::string& Path, std::string& Bytes)
{
    Bytes.clear();
    const HANDLE File = CreateFileW(Extended(Path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (File == INVALID_HANDLE_VALUE)
        return false;
    char Buffer[4096];
    DWORD Got = 0;
    bool Read = true;
    // A successful read of 0 bytes is the end of the file and leaves Read true; it turns false
    // only when ReadFile fails.
    while ((Read = ReadFile(File, Buffer, sizeof Buffer, &Got, nullptr)) && Got > 0)
        Bytes.append(Buffer, Got);
    CloseHandle(File);
    return Read;
}

bool ExistsLong(const std::string& Path)
{
    // True for a folder as well as for a file.
    return GetFileAttributesW(Extended(Path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

TBareDialogRun RunBareDialog(const std::string& Typed)
{
    using TEnding = TBareDialogRun::TEnding;
    TBareDialogRun Run;
    SECURITY_ATTRIBUTES Inherited{sizeof Inherited, nullptr, TRUE};
    HANDLE Reading = nullptr;
    HANDLE Writing = nullptr;
    if (!CreatePipe(&Reading, &Writing, &Inherited, 0)) {
        ADD_FAILURE() << "no pipe: " << GetLastError();
        return Run;
    }
    // The child is to inherit the writing end only.
    SetHandleInformation(Reading, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW Start{};
    Start.cb = sizeof Start;
    Start.dwFlags = STARTF_USESTDHANDLES;
    Start.hStdOutput = Writing;
    Start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::wstring Command = L"\"" + OwnFolder() + L"\\bare_dialog.exe\" \"" + Utf16(Typed) + L"\"";
    PROCESS_INFORMATION Process{};
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant.
    const bool Started =
        CreateProcessW(nullptr, Command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &Start, &Process);
    // The reading below ends only when every handle to the writing end is closed, this one
    // included.
    CloseHandle(Writing);
    if (!Started) {
        ADD_FAILURE() << "cannot start bare_dialog.exe: " << GetLastError();
        CloseHandle(Reading);
        return Run;
    }
    // The answer comes within a few seconds; a dialog still open long after OK was pressed is one
    // that will never return.
    const bool Ended = WaitForSingleObject(Process.hProcess, 30000) == WAIT_OBJECT_0;
    if (!Ended) {
        TerminateProcess(Process.hProcess, 1);
        // TerminateProcess only starts the ending; after this wait the exit code is final.
        WaitForSingleObject(Process.hProcess, INFINITE);
    }
    DWORD Status = 0;
    GetExitCodeProcess(Process.hProcess, &Status);
    CloseHandle(Process.hThread);
    CloseHandle(Process.hProcess);
    std::string Said;
    char Buffer[4096];
    DWORD Got = 0;
    while (ReadFile(Reading, Buffer, sizeof Buffer, &Got, nullptr) && Got > 0)
        Said.append(Buffer, Got);
    CloseHandle(Reading);
    while (!Said.empty() && (Said.back() == '\n' || Said.back() == '\r'))
        Said.pop_back();

    // Tested first, because a terminated child has the exit code 1 and would otherwise pass for
    // one that died.
    if (!Ended) {
        Run.Ending = TEnding::Stuck;
    } else if (Said.rfind("died ", 0) == 0) {
        Run.Ending = TEnding::Died;
        // The search starts after "died ". "died 3221225477 7FF6" gives the code 3221225477 and
        // the address "7FF6"; with no second space the rest is the code and the address stays
        // empty.
        const auto Space = Said.find(' ', 5);
        Run.Code = std::stoul(Said.substr(5, Space - 5));
        Run.Address = Space == std::string::npos ? std::string() : Said.substr(Space + 1);
    } else if (Status != 0) {
        // The child ended without a word of its own, so its exit status serves as the code.
        Run.Ending = TEnding::Died;
        Run.Code = Status;
    } else if (Said.rfind("accepted ", 0) == 0) {
        Run.Ending = TEnding::Accepted;
        Run.Name = Said.substr(9);
    } else if (Said.rfind("failed ", 0) == 0) {
        Run.Ending = TEnding::Failed;
        Run.Code = std::stoul(Said.substr(7));
    } else if (Said == "cancelled") {
        Run.Ending = TEnding::Cancelled;
    } else {
        ADD_FAILURE() << "bare_dialog.exe said \"" << Said << "\"";
    }
    return Run;
}

std::string Described(const TBareDialogRun& Run, std::size_t Length)
{
    using TEnding = TBareDialogRun::TEnding;
    const std::string Typed = "with a name of " + std::to_string(Length) + " characters typed, the system's dialog ";
    switch (Run.Ending) {
    case TEnding::Accepted:
        return Typed + "gave back a name of " + std::to_string(Run.Name.size()) + " characters";
    case TEnding::Failed:
        return Typed + "failed with code " + std::to_string(Run.Code);
    case TEnding::Cancelled:
        return Typed + "ended as a Cancel does";
    case TEnding::Died: {
        char Code[16];
        // On Windows an unsigned long has 32 bits, so this takes 10 characters and the closing
        // zero: 3221225477 becomes 0xC0000005.
        std::snprintf(Code, sizeof Code, "0x%08lX", Run.Code);
        return Typed + "took its program down with exception " + Code +
               (Run.Address.empty() ? std::string() : " at " + Run.Address);
    }
    case TEnding::Stuck:
        return Typed + "stayed open after OK and never returned";
    }
    return {};
}
