/*
 * Converts text between UTF-8 and UTF-16 one code point at a time. Towards UTF-16, each sequence
 * is checked and decoded together with the number of bytes it used, and points past U+FFFF are
 * split into two surrogates. Towards UTF-8, such pairs are joined first, and the size of the point
 * then decides between one and four bytes.
 */
#include "WideText.h"

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool IsContinuation(unsigned char Byte)
{
    return (Byte & 0xC0) == 0x80;
}

// The code point of the sequence at Text[At] and its length; surrogates are taken as they stand.
char32_t Decode(std::string_view Text, std::size_t At, std::size_t& Length)
{
    const auto Byte = [&](std::size_t i) { return static_cast<unsigned char>(Text[At + i]); };
    const unsigned char Lead = Byte(0);
    // Stays 1 on every refusal, so the caller always moves on and retries at the next byte: a text
    // ending in E2 82 gives two U+FFFD.
    Length = 1;
    if (Lead < 0x80)
        return Lead;
    // 0xC0 and 0xC1 start only overlong forms, 0xF5 and above only what lies past U+10FFFF.
    std::size_t Count = 0;
    if (Lead >= 0xC2 && Lead <= 0xDF)
        Count = 2;
    else if (Lead >= 0xE0 && Lead <= 0xEF)
        Count = 3;
    else if (Lead >= 0xF0 && Lead <= 0xF4)
        Count = 4;
    else
        return Replacement;
    constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
    // The mask keeps the lead's payload bits: for Count 3 it is 0x0F, so 0xE2 gives 2.
    char32_t Point = Lead & (0x7F >> Count);
    // Must come before the loop, since Byte checks no bounds.
    if (At + Count > Text.size())
        return Replacement;
    for (std::size_t i = 1; i < Count; ++i) {
        if (!IsContinuation(Byte(i)))
            return Replacement;
        Point = Point << 6 | (Byte(i) & 0x3F);
    }
    // Overlong forms would give a second spelling of the same name.
    if (Point < Least[Count] || Point > 0x10FFFF)
        return Replacement;
    Length = Count;
    return Point;
}

void Encode(char32_t Point, std::string& Into)
{
    const auto Put = [&](char32_t Bits) { Into += static_cast<char>(Bits); };
    if (Point < 0x80) {
        Put(Point);
    } else if (Point < 0x800) {
        Put(0xC0 | Point >> 6);
        Put(0x80 | (Point & 0x3F));
    } else if (Point < 0x10000) {
        Put(0xE0 | Point >> 12);
        Put(0x80 | (Point >> 6 & 0x3F));
        Put(0x80 | (Point & 0x3F));
    } else {
        Put(0xF0 | Point >> 18);
        Put(0x80 | (Point >> 12 & 0x3F));
        Put(0x80 | (Point >> 6 & 0x3F));
        Put(0x80 | (Point & 0x3F));
    }
}

bool IsHigh(char32_t Unit)
{
    return Unit >= 0xD800 && Unit <= 0xDBFF;
}

bool IsLow(char32_t Unit)
{
    return Unit >= 0xDC00 && Unit <= 0xDFFF;
}

} // namespace

std::wstring Utf8ToWide(std::string_view Text)
{
    std::wstring Wide;
    // Enough for any input, as no byte yields more than one unit; four bytes make two.
    Wide.reserve(Text.size());
    for (std::size_t At = 0; At < Text.size();) {
        std::size_t Length = 0;
        const char32_t Point = Decode(Text, At, Length);
        At += Length;
        if (Point < 0x10000) {
            Wide += static_cast<wchar_t>(Point);
        } else {
            // U+1F600 leaves 0xF600, which splits into D83D and DE00.
            Wide += static_cast<wchar_t>(0xD800 + ((Point - 0x10000) >> 10));
            Wide += static_cast<wchar_t>(0xDC00 + ((Point - 0x10000) & 0x3FF));
        }
    }
    return Wide;
}

std::string WideToUtf8(std::wstring_view Text)
{
    std::string Bytes;
    Bytes.reserve(Text.size());
    for (std::size_t At = 0; At < Text.size(); ++At) {
        const char32_t Unit = static_cast<char16_t>(Text[At]);
        if (IsHigh(Unit) && At + 1 < Text.size() && IsLow(static_cast<char16_t>(Text[At + 1]))) {
            // The increment inside consumes the low half, so the loop's own step passes the pair.
            Encode(0x10000 + ((Unit - 0xD800) << 10) + (static_cast<char16_t>(Text[++At]) - 0xDC00), Bytes);
            continue;
        }
        // An unpaired D800 lands here and becomes ED A0 80.
        Encode(Unit, Bytes);
    }
    return Bytes;
}
