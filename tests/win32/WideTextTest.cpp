// The conversion every path takes between the program and the system.
#include "WideText.h"
#include "CaseName.h"

#include <gtest/gtest.h>

namespace {

// One name in both encodings. The texts carry their own length, so a zero inside does not end
// them.
struct TRoundTrip {
    std::string Name;
    std::wstring Wide;
    std::string Utf8;
};

// Prints the name alone, as some of the texts hold zeros and unpaired surrogates that would not
// read well in a report.
void PrintTo(const TRoundTrip& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class BothWays : public ::testing::TestWithParam<TRoundTrip> {};

TEST_P(BothWays, TheNameComesBackUnchanged)
{
    // Each direction is held against the table and not against the other, so two conversions that
    // are wrong in matching ways cannot pass.
    EXPECT_EQ(WideToUtf8(GetParam().Wide), GetParam().Utf8);
    EXPECT_EQ(Utf8ToWide(GetParam().Utf8), GetParam().Wide);
}

// Unpaired surrogates are what an NTFS name may hold and UTF-8 cannot: each keeps its own three
// bytes, so a name the system lists is still the name opened.
INSTANTIATE_TEST_SUITE_P(
    Win32, BothWays,
    ::testing::Values(TRoundTrip{"plain", L"C:\\maps\\a.pak", "C:\\maps\\a.pak"},
                      TRoundTrip{"Polish", L"\u0141\u00F3d\u017A",
                                 "\xC5\x81\xC3\xB3"
                                 "d\xC5\xBA"},
                      TRoundTrip{"CJK", L"\u65E5\u672C", "\xE6\x97\xA5\xE6\x9C\xAC"},
                      TRoundTrip{"a pair outside the first plane", L"\xD834\xDD1E", "\xF0\x9D\x84\x9E"},
                      TRoundTrip{"a high surrogate alone",
                                 std::wstring(L"a\xD834"
                                              L"b"),
                                 "a\xED\xA0\xB4"
                                 "b"},
                      TRoundTrip{"a low surrogate alone", L"\xDD1E", "\xED\xB4\x9E"},
                      TRoundTrip{"a high surrogate last", L"x\xDBFF", "x\xED\xAF\xBF"},
                      TRoundTrip{"a pair the wrong way round", L"\xDD1E\xD834", "\xED\xB4\x9E\xED\xA0\xB4"},
                      TRoundTrip{"a zero inside", std::wstring(L"a\0b", 3), std::string("a\0b", 3)}),
    [](const auto& Info) { return CaseName(Info.param.Name); });

// Goes one way only: a replacement character does not tell which byte it stands for, so there is
// no way back.
struct TMalformed {
    std::string Name;
    std::string Utf8;
    std::wstring Wide;
};

void PrintTo(const TMalformed& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class Malformed : public ::testing::TestWithParam<TMalformed> {};

// Decoding goes on at the very next byte after a rejected one. In "a", E6, 97 the E6 asks for two
// more bytes and gets one, so E6 and then 97 each become U+FFFD: two characters, not one. The
// three-byte form of an unpaired surrogate does not count as malformed; BothWays expects it
// decoded.
TEST_P(Malformed, EachByteThatStartsNoSequenceIsAReplacementCharacter)
{
    EXPECT_EQ(Utf8ToWide(GetParam().Utf8), GetParam().Wide);
}

// C0 AF works out as 2F, the slash, which has a one-byte form, so the longer spelling is refused,
// as is E0 80 AF. F4 90 80 80 works out as 110000 hex, one past the last code point, 10FFFF. After
// a lone C5 the "A" is no continuation and is kept as a letter.
INSTANTIATE_TEST_SUITE_P(Win32, Malformed,
                         ::testing::Values(TMalformed{"a stray continuation",
                                                      "a\x80"
                                                      "b",
                                                      L"a\uFFFDb"},
                                           TMalformed{"a sequence cut short", "a\xE6\x97", L"a\uFFFD\uFFFD"},
                                           TMalformed{"an overlong slash", "\xC0\xAF", L"\uFFFD\uFFFD"},
                                           TMalformed{"an overlong three bytes", "\xE0\x80\xAF", L"\uFFFD\uFFFD\uFFFD"},
                                           TMalformed{"above the last code point", "\xF4\x90\x80\x80",
                                                      L"\uFFFD\uFFFD\uFFFD\uFFFD"},
                                           TMalformed{"a byte never used",
                                                      "\xFF"
                                                      "z",
                                                      L"\uFFFDz"},
                                           TMalformed{"a lead before a plain letter",
                                                      "\xC5"
                                                      "A",
                                                      L"\uFFFDA"}),
                         [](const auto& Info) { return CaseName(Info.param.Name); });

} // namespace
