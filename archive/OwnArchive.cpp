/*
 * Decides whether a destination is the archive by going from the cheapest test to the dearest:
 * file identity, then size, then up to four pieces of 64 KiB compared byte for byte. Both files
 * are read through the caller's Room, so nothing is allocated here.
 */
#include "OwnArchive.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::int64_t PieceSize = 65536;

bool SameBytesAt(TStrictFile& Dest, TStrictFile& Pak, std::int64_t At, std::int64_t Length,
                 std::span<std::uint8_t> Room)
{
    // Each file gets half of Room, which must therefore hold at least two bytes; with 65536 a full
    // piece takes two rounds.
    const std::span<std::uint8_t> Ours = Room.first(Room.size() / 2), Theirs = Room.last(Room.size() / 2);
    Pak.Seek(At);
    Dest.Seek(At);
    while (Length > 0) {
        const auto Count = static_cast<std::int32_t>(std::min<std::int64_t>(Length, Ours.size()));
        Pak.ReadExactly(Ours.data(), Count);
        Dest.ReadExactly(Theirs.data(), Count);
        if (std::memcmp(Ours.data(), Theirs.data(), static_cast<std::size_t>(Count)) != 0)
            return false;
        Length -= Count;
    }
    return true;
}

} // namespace

bool IsTheArchive(TStrictFile& Dest, TStrictFile& Pak, const TPakHeader& Header, std::span<std::uint8_t> Room)
{
    if (Dest.IsSameFileAs(Pak))
        return true;
    const std::int64_t Size = Pak.Size();
    if (Dest.Size() != Size)
        return false;
    // Where a different file of the same size shows itself: the header and what follows it, the
    // directory's two ends, the file's end.
    const std::int64_t DirEnd = std::int64_t{Header.DirOffset} + std::max(Header.DirLength, 0);
    for (const std::int64_t Start :
         {std::int64_t{0}, std::int64_t{Header.DirOffset}, DirEnd - PieceSize, Size - PieceSize}) {
        // Keeps every piece inside the file: for 1000 bytes, Size - PieceSize is -64536 and
        // becomes 0, and Length becomes 1000.
        const std::int64_t From = std::clamp<std::int64_t>(Start, 0, Size);
        const std::int64_t Length = std::min(PieceSize, Size - From);
        if (!SameBytesAt(Dest, Pak, From, Length, Room))
            return false;
    }
    return true;
}
