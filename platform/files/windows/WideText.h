#pragma once
// A path is carried as UTF-8 inside the program and meets Windows as UTF-16, so no call ever
// gives the system a name in its ANSI code page, whose best-fit table would turn it into another.
//
// Both directions are total. A name the system gives back may hold a surrogate without its pair
// (NTFS names are any 16-bit units); it is written as its own three bytes, as WTF-8 does, and
// read back to the same unit, so every UTF-16 name survives the round trip unchanged. A byte
// that starts no well-formed sequence becomes U+FFFD; such bytes never come from the system.
#include <string>
#include <string_view>

std::wstring Utf8ToWide(std::string_view Text);
std::string WideToUtf8(std::wstring_view Text);
