/*
 * Converts a row between code page 1254 bytes and wide text one unit at a time, so both forms keep
 * the same length and positions.
 */
#include "CodePage.h"
#include "Native.h"

namespace Win32 {

std::wstring FromRowBytes(std::string_view Bytes)
{
    std::wstring Row(Bytes.size(), L'\0');
    for (std::size_t i = 0; i < Bytes.size(); ++i)
        Row[i] = static_cast<wchar_t>(Cp1254Char(static_cast<unsigned char>(Bytes[i])));
    return Row;
}

std::string ToRowBytes(std::wstring_view Row)
{
    // Prefilled so that a character without a byte in the code page stays a question mark.
    std::string Bytes(Row.size(), '?');
    for (std::size_t i = 0; i < Row.size(); ++i)
        if (const auto Byte = Cp1254Byte(static_cast<char16_t>(Row[i])))
            Bytes[i] = static_cast<char>(*Byte);
    return Bytes;
}

} // namespace Win32
