#pragma once
// Windows code page 1254 (Turkish), the character set of the form's font. Every byte is one
// character: a byte the page leaves undefined stands for the character of the same number.
#include <optional>

char16_t Cp1254Char(unsigned char Byte);
// The byte that shows Char, or nothing when the page has none.
std::optional<unsigned char> Cp1254Byte(char16_t Char);
