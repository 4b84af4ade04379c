#pragma once
// The layout of a PAK archive: a 12-byte header, then a directory of 64-byte entries at the
// header's directory offset. Every field is read with its own call, in file order.
#include "StrictFile.h"

#include <array>
#include <cstdint>
#include <string_view>

constexpr std::int32_t PakEntrySize = 64;
constexpr std::int32_t PakNameSize = 56;

struct TPakHeader {
    std::array<std::uint8_t, 4> Signature{};
    std::int32_t DirOffset = 0;
    std::int32_t DirLength = 0;
};

struct TPakEntry {
    std::array<char, PakNameSize> Name{};
    std::int32_t DataOffset = 0;
    std::int32_t DataSize = 0;
};

// Three reads: signature, directory offset, directory length.
TPakHeader ReadPakHeader(TStrictFile& Pak);
// Three reads: name, data offset, data size.
TPakEntry ReadPakEntry(TStrictFile& Pak);

// Only the first two signature bytes are looked at.
bool HasPakSignature(const TPakHeader& Header);
// Directory length / 64, truncated toward zero; negative for a length of -64 or less.
std::int32_t EntryCount(const TPakHeader& Header);
// The name's bytes up to the first zero byte, all 56 when there is none: a view into Entry,
// so that listing a row copies its name no more than the list itself does.
std::string_view VisibleName(const TPakEntry& Entry);
