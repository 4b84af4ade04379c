/*
 * Converts single characters between Cp1254 bytes and UTF-16 units. Cp1254Byte keeps no table of
 * its own but searches through Cp1254Char, so a change to the forward mapping carries over to the
 * reverse one.
 */
#include "CodePage.h"

namespace {

// 0x80..0x9F, where the page differs most from Latin-1; 0 where it defines nothing.
constexpr char16_t High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0,      0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0,      0x0178,
};

} // namespace

char16_t Cp1254Char(unsigned char Byte)
{
    // An undefined entry falls through to the switch and maps to itself: 0x81 gives U+0081, which
    // Cp1254Byte turns back into 0x81.
    if (Byte >= 0x80 && Byte <= 0x9F && High[Byte - 0x80] != 0)
        return High[Byte - 0x80];
    switch (Byte) {
    case 0xD0:
        return 0x011E; // Ğ
    case 0xDD:
        return 0x0130; // İ
    case 0xDE:
        return 0x015E; // Ş
    case 0xF0:
        return 0x011F; // ğ
    case 0xFD:
        return 0x0131; // ı
    case 0xFE:
        return 0x015F; // ş
    default:
        return Byte;
    }
}

std::optional<unsigned char> Cp1254Byte(char16_t Char)
{
    if (Char < 0x80)
        return static_cast<unsigned char>(Char);
    // U+00D0 finds no byte here, because 0xD0 already stands for U+011E.
    for (int Byte = 0x80; Byte <= 0xFF; ++Byte)
        if (Cp1254Char(static_cast<unsigned char>(Byte)) == Char)
            return static_cast<unsigned char>(Byte);
    return std::nullopt;
}
