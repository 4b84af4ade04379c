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

void RefuseOwnArchive(const TStrictFile& Pak, const std::string& DestPath)
{
    TFileIdentity Dest;
    if (FileIdentityOf(DestPath, Dest) && Dest == Pak.Identity())
        throw Exception("Cannot extract a file over its own archive: choose another destination");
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
    RefuseOwnArchive(Pak, DestPath);
    TStrictFile Dest = TStrictFile::Create(DestPath);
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
