#pragma once
// What each system's strict files give the shared rules of TStrictFile. Every failure throws
// EInOutError with the code of its meaning.
#include "StrictFile.h"

// What a name stands for, as far as the system tells without opening it (opening a device may
// wait on it or act on it); Unknown leaves it to the open, which reports a missing file or folder.
enum class TFileKind { Unknown, Disk, Folder, Other };

struct TStrictFile::TSystem {
    static TFileKind KindAt(const std::string& Path);
    // What an opened handle is: Disk or Other.
    static TFileKind KindOf(const THandle& File);

    static THandlePtr OpenExisting(const std::string& Path);
    static THandlePtr OpenForReplacing(const std::string& Path);
    // Up to Count (> 0) bytes from the position on; 0 at the end of the file.
    static std::int32_t ReadSome(THandle& File, void* Buffer, std::int32_t Count);
    // Up to Count (> 0) bytes stored at the position; 0 when the system stores no more.
    static std::int32_t WriteSome(THandle& File, const void* Buffer, std::int32_t Count);
    static void SeekTo(THandle& File, std::int64_t Position);
    static void Truncate(THandle& File);
    // Releases the handle in any case; throws when the system reports that the close failed.
    static void Close(THandlePtr File);
    // See TStrictFile::IsSameFileAs.
    static bool SameFile(const THandle& One, const THandle& Other);
    static std::int64_t SizeOf(const THandle& File);
    // See TStrictFile::HasName.
    static bool HasName(const THandle& File);
};
