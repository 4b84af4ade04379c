/*
 * Turns an archive's bytes into headers and entries, reading from wherever the file's position
 * stands, so a caller seeks first and then takes entries one after another. Numbers are handed on
 * as stored, negative ones included.
 */
#include "PakFormat.h"

#include "ZeroByte.h"

namespace {

std::int32_t ReadInt32(TStrictFile& Pak)
{
    std::uint8_t Bytes[4];
    Pak.ReadExactly(Bytes, 4);
    // The lowest byte comes first whatever the host's order: 0C 00 00 00 gives 12. A set top bit
    // makes the result negative.
    const std::uint32_t Value = std::uint32_t(Bytes[0]) | std::uint32_t(Bytes[1]) << 8 | std::uint32_t(Bytes[2]) << 16 |
                                std::uint32_t(Bytes[3]) << 24;
    return static_cast<std::int32_t>(Value);
}

} // namespace

TPakHeader ReadPakHeader(TStrictFile& Pak)
{
    TPakHeader Header;
    Pak.ReadExactly(Header.Signature.data(), 4);
    Header.DirOffset = ReadInt32(Pak);
    Header.DirLength = ReadInt32(Pak);
    return Header;
}

TPakEntry ReadPakEntry(TStrictFile& Pak)
{
    TPakEntry Entry;
    Pak.ReadExactly(Entry.Name.data(), PakNameSize);
    Entry.DataOffset = ReadInt32(Pak);
    Entry.DataSize = ReadInt32(Pak);
    return Entry;
}

bool HasPakSignature(const TPakHeader& Header)
{
    return Header.Signature[0] == 0x50 && Header.Signature[1] == 0x41;
}

std::int32_t EntryCount(const TPakHeader& Header)
{
    return Header.DirLength / PakEntrySize;
}

std::string_view VisibleName(const TPakEntry& Entry)
{
    return UpToFirstZeroByte({Entry.Name.data(), Entry.Name.size()});
}
