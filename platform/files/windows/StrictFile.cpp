// Strict files on the Win32 file calls. The system's error codes are the very codes the
// program's messages are written for, so every failure passes GetLastError on unchanged.
#include "DeviceNames.h"
#include "Exceptions.h"
#include "SystemFile.h"
#include "WideText.h"

#include <windows.h>

#include <cwchar>

struct TStrictFile::THandle {
    HANDLE File = INVALID_HANDLE_VALUE;
    // Some file systems count no links at all; only a count that fell to none means anything.
    bool Linked = false;
};

void TStrictFile::THandleCloser::operator()(THandle* Handle) const noexcept
{
    if (Handle->File != INVALID_HANDLE_VALUE)
        CloseHandle(Handle->File);
    delete Handle;
}

namespace {

[[noreturn]] void Fail(DWORD Code)
{
    throw EInOutError(static_cast<int>(Code));
}

[[noreturn]] void FailWithLastError()
{
    Fail(GetLastError());
}

// The path made whole as the plain form would make it: from the current folder, slashes turned
// to backslashes, "." and ".." gone, trailing dots and spaces cut. Empty when the system cannot.
std::wstring FullPath(const std::wstring& Path)
{
    std::wstring Full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD Length = GetFullPathNameW(Path.c_str(), static_cast<DWORD>(Full.size()), Full.data(), nullptr);
        if (Length == 0)
            return {};
        if (Length < Full.size()) {
            Full.resize(Length);
            return Full;
        }
        Full.resize(Length);
    }
}

bool StartsWith(const std::wstring& Text, const wchar_t* Start)
{
    return Text.compare(0, std::wcslen(Start), Start) == 0;
}

// The wide form of the path for the file calls. One too long for the plain form (MAX_PATH with
// its ending zero) is given in the "\\?\" form, which the system takes exactly as it stands,
// so it is made whole first. A shorter one goes as written, which keeps the system's own
// reading of device names, dots and spaces.
std::wstring CallPath(const std::string& Path)
{
    const std::wstring Wide = Utf8ToWide(Path);
    const std::wstring Full = FullPath(Wide);
    if (Full.size() < MAX_PATH || StartsWith(Full, L"\\\\?\\") || StartsWith(Full, L"\\\\.\\"))
        return Wide;
    if (StartsWith(Full, L"\\\\"))
        return L"\\\\?\\UNC\\" + Full.substr(2);
    return L"\\\\?\\" + Full;
}

// Whether the system refused the path for its length: longer than any path the wide calls take,
// or a folder or file name longer than its volume allows. The system says so in several ways
// (not found, a bad name, a missing folder), depending on the file system and on the form.
bool TooLong(const std::string& Path)
{
    const std::wstring Wide = Utf8ToWide(Path);
    const std::wstring Full = FullPath(Wide);
    if (Full.empty())
        return Wide.size() >= 32767;
    if (Full.size() >= 32767)
        return true;
    DWORD Longest = 255;
    std::wstring Volume(Full.size() + 1, L'\0');
    DWORD Found = 0;
    if (GetVolumePathNameW(Full.c_str(), Volume.data(), static_cast<DWORD>(Volume.size())) &&
        GetVolumeInformationW(Volume.c_str(), nullptr, 0, nullptr, &Found, nullptr, nullptr, 0) && Found > 0)
        Longest = Found;
    std::size_t Start = StartsWith(Full, L"\\\\?\\") ? 4 : 0;
    while (Start <= Full.size()) {
        std::size_t End = Full.find(L'\\', Start);
        if (End == std::wstring::npos)
            End = Full.size();
        if (End - Start > Longest)
            return true;
        Start = End + 1;
    }
    return false;
}

template <typename THandlePtr>
THandlePtr OpenHandle(const std::string& Path, DWORD Access, DWORD Disposition)
{
    const HANDLE File = CreateFileW(CallPath(Path).c_str(), Access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    Disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (File == INVALID_HANDLE_VALUE) {
        const DWORD Failure = GetLastError();
        const bool MayBeLength = Failure == ERROR_FILE_NOT_FOUND || Failure == ERROR_PATH_NOT_FOUND ||
                                 Failure == ERROR_INVALID_NAME || Failure == ERROR_BAD_PATHNAME;
        Fail(MayBeLength && TooLong(Path) ? ERROR_FILENAME_EXCED_RANGE : Failure);
    }
    THandlePtr Handle(new typename THandlePtr::element_type{File});
    FILE_STANDARD_INFO Info{};
    Handle->Linked = GetFileType(File) == FILE_TYPE_DISK &&
                     GetFileInformationByHandleEx(File, FileStandardInfo, &Info, sizeof Info) && Info.NumberOfLinks > 0;
    return Handle;
}

} // namespace

TFileKind TStrictFile::TSystem::KindAt(const std::string& Path)
{
    if (NamesWindowsDevice(Path))
        return TFileKind::Other;
    const DWORD Attributes = GetFileAttributesW(CallPath(Path).c_str());
    if (Attributes == INVALID_FILE_ATTRIBUTES)
        return TFileKind::Unknown;
    return Attributes & FILE_ATTRIBUTE_DIRECTORY ? TFileKind::Folder : TFileKind::Disk;
}

TFileKind TStrictFile::TSystem::KindOf(const THandle& File)
{
    return GetFileType(File.File) == FILE_TYPE_DISK ? TFileKind::Disk : TFileKind::Other;
}

TStrictFile::THandlePtr TStrictFile::TSystem::OpenExisting(const std::string& Path)
{
    return OpenHandle<THandlePtr>(Path, GENERIC_READ, OPEN_EXISTING);
}

TStrictFile::THandlePtr TStrictFile::TSystem::OpenForReplacing(const std::string& Path)
{
    // A read-only file is refused, and so is a hidden or system one, as creating over it with
    // normal attributes is refused by the system; asked first, since an administrator's handle
    // (root under Wine) may write it all the same.
    const DWORD Attributes = GetFileAttributesW(CallPath(Path).c_str());
    constexpr DWORD Kept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    if (Attributes != INVALID_FILE_ATTRIBUTES && !(Attributes & FILE_ATTRIBUTE_DIRECTORY) && (Attributes & Kept))
        Fail(ERROR_ACCESS_DENIED);
    return OpenHandle<THandlePtr>(Path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
}

std::int32_t TStrictFile::TSystem::ReadSome(THandle& File, void* Buffer, std::int32_t Count)
{
    DWORD Got = 0;
    if (!ReadFile(File.File, Buffer, static_cast<DWORD>(Count), &Got, nullptr)) {
        if (GetLastError() == ERROR_HANDLE_EOF)
            return 0;
        FailWithLastError();
    }
    return static_cast<std::int32_t>(Got);
}

std::int32_t TStrictFile::TSystem::WriteSome(THandle& File, const void* Buffer, std::int32_t Count)
{
    DWORD Put = 0;
    if (!WriteFile(File.File, Buffer, static_cast<DWORD>(Count), &Put, nullptr))
        FailWithLastError();
    return static_cast<std::int32_t>(Put);
}

void TStrictFile::TSystem::SeekTo(THandle& File, std::int64_t Position)
{
    LONG High = static_cast<LONG>(Position >> 32);
    SetLastError(NO_ERROR);
    if (SetFilePointer(File.File, static_cast<LONG>(Position & 0xFFFFFFFF), &High, FILE_BEGIN) ==
            INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR)
        FailWithLastError();
}

void TStrictFile::TSystem::Truncate(THandle& File)
{
    SeekTo(File, 0);
    if (!SetEndOfFile(File.File))
        FailWithLastError();
}

void TStrictFile::TSystem::Close(TStrictFile::THandlePtr File)
{
    const HANDLE Handle = File->File;
    File->File = INVALID_HANDLE_VALUE;
    File.reset();
    if (!CloseHandle(Handle))
        FailWithLastError();
}

bool TStrictFile::TSystem::SameFile(const THandle& One, const THandle& Other)
{
    BY_HANDLE_FILE_INFORMATION A{};
    BY_HANDLE_FILE_INFORMATION B{};
    if (!GetFileInformationByHandle(One.File, &A) || !GetFileInformationByHandle(Other.File, &B))
        FailWithLastError();
    return A.dwVolumeSerialNumber == B.dwVolumeSerialNumber && A.nFileIndexHigh == B.nFileIndexHigh &&
           A.nFileIndexLow == B.nFileIndexLow;
}

std::int64_t TStrictFile::TSystem::SizeOf(const THandle& File)
{
    LARGE_INTEGER Size{};
    if (!GetFileSizeEx(File.File, &Size))
        FailWithLastError();
    return Size.QuadPart;
}

// Opened without sharing deletion, the file cannot be removed by a Windows program while it is
// written; under Wine a program of the host system can, and the count then falls to none.
// The file's standard information holds the count without the volume's, which Wine asks
// another process for.
bool TStrictFile::TSystem::HasName(const THandle& File)
{
    if (!File.Linked)
        return true;
    FILE_STANDARD_INFO Info{};
    if (!GetFileInformationByHandleEx(File.File, FileStandardInfo, &Info, sizeof Info))
        FailWithLastError();
    return Info.NumberOfLinks > 0;
}
