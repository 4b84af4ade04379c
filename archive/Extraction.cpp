#include "Extraction.h"

#include "Exceptions.h"
#include "OwnArchive.h"
#include "PakFormat.h"

#include <array>

namespace {

std::array<std::uint8_t, CopyBufferSize> CopyBuffer;

void MovePiece(TStrictFile& From, TStrictFile& To, std::int32_t Size)
{
    From.ReadExactly(CopyBuffer.data(), Size);
    To.WriteExactly(CopyBuffer.data(), Size);
}

// Nothing is cut before the destination is known to be another file than the archive; the
// bytes compared are read through the very handles that are then written and read.
TStrictFile CreateApartFrom(TStrictFile& Pak, const TPakHeader& Header, std::int32_t DataOffset,
                            const std::string& DestPath)
{
    TStrictFile Dest = TStrictFile::OpenForReplacing(DestPath);
    if (IsTheArchive(Dest, Pak, Header, CopyBuffer))
        throw Exception("Cannot extract a file over its own archive: choose another destination");
    Dest.Truncate();
    Dest.Seek(0);
    Pak.Seek(DataOffset);
    return Dest;
}

} // namespace

void ExtractEntry(const std::string& PakPath, std::int32_t Position, const std::string& ListedName,
                  const std::string& DestPath, TProgressBar& Bar)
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
    if (Position < 1) {
        Pak.Close();
        return;
    }
    // The entry is still found by its position; its name only tells whether it is the one the
    // user chose from the list.
    if (k > Count || VisibleName(Entry) != ListedName)
        throw Exception("The archive has changed since it was listed: open it again");

    std::int32_t Remaining = Entry.DataSize;
    Pak.Seek(Entry.DataOffset);
    TStrictFile Dest = CreateApartFrom(Pak, Header, Entry.DataOffset, DestPath);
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
    // Bytes that went to a file nobody can reach any more are no copy.
    if (!Dest.HasName())
        throw Exception("The destination was removed while it was written: nothing was saved");
    Pak.Close();
    Dest.Close();
    Bar.SetPosition(0);
}
