/*
 * Adds rows, bytes and characters through the public calls of the row store, the list box and the
 * code page functions, then reads them back. The row store must return exactly the bytes it was
 * given, while the list box cuts a row at its first zero byte. The code page is checked over all
 * 256 byte values, then at single bytes written out by hand.
 */
#include "ListRows.h"
#include "CodePage.h"
#include "ListBox.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(ListRows, KeepsEveryRowsBytesInOrderAcrossItsBlocks)
{
    TListRows Rows;
    std::vector<std::string> Added;
    // Rows of every length from empty to longer than a block, so rows meet block ends.
    for (int i = 0; i < 5000; ++i) {
        // The length jumps about between 0 and 96: row 0 is empty, row 1 has 37 bytes, row 3 has
        // 111 % 97 = 14.
        std::string Row(static_cast<std::size_t>(i * 37 % 97), static_cast<char>('a' + i % 26));
        if (i % 1000 == 999)
            Row.assign(70000, static_cast<char>(0xFD));
        Added.push_back(Row);
        Rows.Add(Row);
    }
    ASSERT_EQ(Rows.Count(), 5000);
    for (int i = 0; i < Rows.Count(); ++i)
        ASSERT_EQ(Rows.Row(i), Added[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(Rows.Row(-1), "");
    EXPECT_EQ(Rows.Row(5000), "");
    Rows.Clear();
    EXPECT_EQ(Rows.Count(), 0);
    Rows.Add("after");
    EXPECT_EQ(Rows.Row(0), "after");
}

TEST(ListBox, ARowEndsAtItsFirstZeroByte)
{
    // The two rows with a zero byte pass their length, 8 and 5, because std::string would
    // otherwise stop reading the literal at that zero.
    const struct {
        const char* Name;
        std::string Bytes;
        std::string Row;
    } Cases[] = {
        {"no zero byte", "textures/wall.wal", "textures/wall.wal"},
        {"a zero byte inside", std::string("cut\0here", 8), "cut"},
        {"a zero byte first", std::string("\0name", 5), ""},
        {"empty", "", ""},
    };
    TListBox List(nullptr);
    for (const auto& Case : Cases) {
        List.Add(Case.Bytes);
        EXPECT_EQ(List.Item(List.Count() - 1), Case.Row) << Case.Name;
    }
}

TEST(CodePage1254, EveryByteIsOneCharacterOfItsOwnAndBack)
{
    std::set<char16_t> Seen;
    for (int Byte = 0; Byte < 256; ++Byte) {
        const char16_t Char = Cp1254Char(static_cast<unsigned char>(Byte));
        EXPECT_TRUE(Seen.insert(Char).second) << "byte " << Byte;
        EXPECT_EQ(Cp1254Byte(Char), static_cast<unsigned char>(Byte)) << "byte " << Byte;
    }
}

TEST(CodePage1254, TheBytesWhereItDiffersFromLatin1)
{
    const struct {
        unsigned char Byte;
        char16_t Char;
    } Cases[] = {
        {0x80, u'€'}, {0x8A, u'Š'}, {0x9F, u'Ÿ'}, {0xD0, u'Ğ'}, {0xDD, u'İ'}, {0xDE, u'Ş'},
        {0xF0, u'ğ'}, {0xFD, u'ı'}, {0xFE, u'ş'}, {0x81, 0x81}, {0x9E, 0x9E}, {0xE9, u'é'},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(Cp1254Char(Case.Byte), Case.Char) << int(Case.Byte);
    // A character outside the page gives no byte at all rather than a substitute.
    EXPECT_EQ(Cp1254Byte(u'Ž'), std::nullopt);
    EXPECT_EQ(Cp1254Byte(u'ı'), 0xFD);
}

} // namespace
