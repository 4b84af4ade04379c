/*
 * Gives files all-or-error operations on top of TSystem's calls, which may move fewer bytes than
 * asked. Opening goes through one function that checks what the path stands for both before and
 * after the system opens it. Every later operation fetches its handle through Open(), which throws
 * when there is none.
 */
#include "StrictFile.h"

#include "Exceptions.h"
#include "SystemFile.h"

namespace {

constexpr int AccessDenied = 5;
constexpr int ShortRead = 100;
constexpr int ShortWrite = 101;
constexpr int NotOpen = 103;
constexpr int NegativeSeek = 131;

// A folder is refused as the system refuses to read or write one in bytes.
void RefuseAllButFiles(TFileKind Kind)
{
    // Disk and Unknown pass.
    if (Kind == TFileKind::Folder)
        throw EInOutError(AccessDenied);
    if (Kind == TFileKind::Other)
        throw ENotAFile();
}

} // namespace

// Judged by the name first, so that no device is ever opened, and by the handle after, for what
// the name turned into in between.
TStrictFile::THandlePtr TStrictFile::OpenOnlyAFile(const std::string& Path, THandlePtr (*Open)(const std::string&))
{
    RefuseAllButFiles(TSystem::KindAt(Path));
    THandlePtr Handle = Open(Path);
    RefuseAllButFiles(TSystem::KindOf(*Handle));
    return Handle;
}

TStrictFile TStrictFile::OpenExisting(const std::string& Path)
{
    return TStrictFile(OpenOnlyAFile(Path, TSystem::OpenExisting));
}

TStrictFile TStrictFile::OpenForReplacing(const std::string& Path)
{
    return TStrictFile(OpenOnlyAFile(Path, TSystem::OpenForReplacing));
}

TStrictFile::TStrictFile(TStrictFile&& Other) noexcept = default;
TStrictFile& TStrictFile::operator=(TStrictFile&& Other) noexcept = default;
TStrictFile::~TStrictFile() = default;

TStrictFile::THandle& TStrictFile::Open() const
{
    if (!Handle_)
        throw EInOutError(NotOpen);
    return *Handle_;
}

// A count of 10 may arrive as 6 bytes and then 4. If the file ends after the 6, ShortRead is
// thrown with those 6 already in Buffer and the position moved past them. A count of zero reads
// nothing but still needs an open file.
void TStrictFile::ReadExactly(void* Buffer, std::int32_t Count)
{
    THandle& File = Open();
    auto* At = static_cast<unsigned char*>(Buffer);
    while (Count > 0) {
        const std::int32_t Got = TSystem::ReadSome(File, At, Count);
        if (Got == 0)
            throw EInOutError(ShortRead);
        At += Got;
        Count -= Got;
    }
}

// Bytes stored before a ShortWrite stay in the file; nothing is rolled back.
void TStrictFile::WriteExactly(const void* Buffer, std::int32_t Count)
{
    THandle& File = Open();
    const auto* At = static_cast<const unsigned char*>(Buffer);
    while (Count > 0) {
        const std::int32_t Put = TSystem::WriteSome(File, At, Count);
        if (Put == 0)
            throw EInOutError(ShortWrite);
        At += Put;
        Count -= Put;
    }
}

void TStrictFile::Seek(std::int64_t Position)
{
    // Fetched before the position is checked, so a closed file reports NotOpen even for a negative
    // position.
    THandle& File = Open();
    if (Position < 0)
        throw EInOutError(NegativeSeek);
    TSystem::SeekTo(File, Position);
}

void TStrictFile::Truncate()
{
    TSystem::Truncate(Open());
}

void TStrictFile::Close()
{
    // Called only for its check: closing a file that is not open throws.
    Open();
    // The handle is moved out, so this object gives it up even when the close throws.
    TSystem::Close(std::move(Handle_));
}

bool TStrictFile::IsSameFileAs(const TStrictFile& Other) const
{
    return TSystem::SameFile(Open(), Other.Open());
}

std::int64_t TStrictFile::Size() const
{
    return TSystem::SizeOf(Open());
}

bool TStrictFile::HasName() const
{
    return TSystem::HasName(Open());
}
