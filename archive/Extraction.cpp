#include "Extraction.h"

#include "Exceptions.h"
#include "PakFormat.h"

#include <array>

namespace {

std::array<std::uint8_t, CopyBufferSize> CopyBuffer;

void MovePiece(TStrictFile& From, TStrictFile& To, std::int32_t Size)
{
    From.ReadExactly(CopyBuffer.data(), Size);
    To.WriteExactly(CopyBuffer.data(), Size);
}

// Nothing is cut before the destination is known to be another file than the archive.
TStrictFile CreateApartFrom(const TStrictFile& Pak, const std::string& DestPath)
{
    TStrictFile Dest = TStrictFile::OpenForReplacing(DestPath);
    if (Dest.IsSameFileAs(Pak))
        throw Exception("Cannot extract a file over its own archive: choose another destination");
    Dest.Truncate();
    return Dest;
}

} // namespace

void ExtractEntry(const std::string& PakPath, std::int32_t Position, const std::string& DestPath, TProgressBar& Bar)
{
    if (PakPath.empty())
        return;
    TStrictFile Pak = TStrictFile::OpenExisting(PakPath);
    const TPakHeader Header = ReadPakHeader(Pak);
    Pak.Seek(Header.DirOffset);
    const std::int32_t Count = EntryCount(Header);

    TPakEntry Entry;
    std::int32_t k = 1;
    for (; k <= Count; ++k) {
        Entry = ReadPakEntry(Pak);
        if (k == Position)
            break;
    }
    if (Position < 1 || k > Count) {
        Pak.Close();
        return;
    }

    std::int32_t Remaining = Entry.DataSize;
    Pak.Seek(Entry.DataOffset);
    TStrictFile Dest = CreateApartFrom(Pak, DestPath);
    while (Remaining > 0) {
        Bar.StepBy(1);
        if (Remaining > CopyBufferSize) {
            MovePiece(Pak, Dest, CopyBufferSize);
            Remaining -= CopyBufferSize;
        }
        if (Remaining <= CopyBufferSize) {
            MovePiece(Pak, Dest, Remaining);
            Remaining = 0;
        }
    }
    Pak.Close();
    Dest.Close();
    Bar.SetPosition(0);
}
