// Strict files on the Win32 file calls. The system's error codes are the very codes the
// program's messages are written for, so every failure passes GetLastError on unchanged.
#include "DeviceNames.h"
#include "Exceptions.h"
#include "SystemFile.h"
#include "WideText.h"

#include <windows.h>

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

TStrictFile::THandlePtr Open(const std::string& Path, DWORD Access, DWORD Disposition)
{
    const HANDLE File = CreateFileW(Utf8ToWide(Path).c_str(), Access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    Disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (File == INVALID_HANDLE_VALUE)
        FailWithLastError();
    TStrictFile::THandlePtr Handle(new TStrictFile::THandle{File});
    FILE_STANDARD_INFO Info{};
    Handle->Linked = GetFileType(File) == FILE_TYPE_DISK &&
                     GetFileInformationByHandleEx(File, FileStandardInfo, &Info, sizeof Info) && Info.NumberOfLinks > 0;
    return Handle;
}

} // namespace

namespace SystemFile {

TFileKind KindAt(const std::string& Path)
{
    if (NamesWindowsDevice(Path))
        return TFileKind::Other;
    const DWORD Attributes = GetFileAttributesW(Utf8ToWide(Path).c_str());
    if (Attributes == INVALID_FILE_ATTRIBUTES)
        return TFileKind::Unknown;
    return Attributes & FILE_ATTRIBUTE_DIRECTORY ? TFileKind::Folder : TFileKind::Disk;
}

TFileKind KindOf(const THandle& File)
{
    return GetFileType(File.File) == FILE_TYPE_DISK ? TFileKind::Disk : TFileKind::Other;
}

TStrictFile::THandlePtr OpenExisting(const std::string& Path)
{
    return Open(Path, GENERIC_READ, OPEN_EXISTING);
}

TStrictFile::THandlePtr OpenForReplacing(const std::string& Path)
{
    // A read-only file is refused, and so is a hidden or system one, as creating over it with
    // normal attributes is refused by the system; asked first, since an administrator's handle
    // (root under Wine) may write it all the same.
    const DWORD Attributes = GetFileAttributesW(Utf8ToWide(Path).c_str());
    constexpr DWORD Kept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    if (Attributes != INVALID_FILE_ATTRIBUTES && !(Attributes & FILE_ATTRIBUTE_DIRECTORY) && (Attributes & Kept))
        Fail(ERROR_ACCESS_DENIED);
    return Open(Path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
}

std::int32_t ReadSome(THandle& File, void* Buffer, std::int32_t Count)
{
    DWORD Got = 0;
    if (!ReadFile(File.File, Buffer, static_cast<DWORD>(Count), &Got, nullptr)) {
        if (GetLastError() == ERROR_HANDLE_EOF)
            return 0;
        FailWithLastError();
    }
    return static_cast<std::int32_t>(Got);
}

std::int32_t WriteSome(THandle& File, const void* Buffer, std::int32_t Count)
{
    DWORD Put = 0;
    if (!WriteFile(File.File, Buffer, static_cast<DWORD>(Count), &Put, nullptr))
        FailWithLastError();
    return static_cast<std::int32_t>(Put);
}

void SeekTo(THandle& File, std::int64_t Position)
{
    LONG High = static_cast<LONG>(Position >> 32);
    SetLastError(NO_ERROR);
    if (SetFilePointer(File.File, static_cast<LONG>(Position & 0xFFFFFFFF), &High, FILE_BEGIN) ==
            INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR)
        FailWithLastError();
}

void Truncate(THandle& File)
{
    SeekTo(File, 0);
    if (!SetEndOfFile(File.File))
        FailWithLastError();
}

void Close(TStrictFile::THandlePtr File)
{
    const HANDLE Handle = File->File;
    File->File = INVALID_HANDLE_VALUE;
    File.reset();
    if (!CloseHandle(Handle))
        FailWithLastError();
}

bool SameFile(const THandle& One, const THandle& Other)
{
    BY_HANDLE_FILE_INFORMATION A{};
    BY_HANDLE_FILE_INFORMATION B{};
    if (!GetFileInformationByHandle(One.File, &A) || !GetFileInformationByHandle(Other.File, &B))
        FailWithLastError();
    return A.dwVolumeSerialNumber == B.dwVolumeSerialNumber && A.nFileIndexHigh == B.nFileIndexHigh &&
           A.nFileIndexLow == B.nFileIndexLow;
}

std::int64_t SizeOf(const THandle& File)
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
bool HasName(const THandle& File)
{
    if (!File.Linked)
        return true;
    FILE_STANDARD_INFO Info{};
    if (!GetFileInformationByHandleEx(File.File, FileStandardInfo, &Info, sizeof Info))
        FailWithLastError();
    return Info.NumberOfLinks > 0;
}

} // namespace SystemFile
