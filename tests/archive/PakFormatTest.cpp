/*
 * Checks the reading of a PAK header and its directory entries from real files, and the values
 * derived from them: whether the signature is accepted, the entry count and the visible name.
 * Reads continue from the current file position, so a test reads the header first, seeks to its
 * DirOffset and then takes the entries one after another.
 */
#include "PakFormat.h"
#include "PakBuilder.h"
#include "Process.h"
#include "Scratch.h"

#include <gtest/gtest.h>

namespace {

// Returns the header by value, so it can be used after the file and its scratch folder are gone.
TPakHeader HeaderOf(const std::string& Bytes)
{
    TScratchDir Dir;
    WriteFile(Dir / "a.pak", Bytes);
    auto Pak = TStrictFile::OpenExisting(Dir / "a.pak");
    return ReadPakHeader(Pak);
}

TEST(PakHeader, OnlyTheFirstTwoSignatureBytesMatter)
{
    const struct {
        std::string Signature;
        bool Accepted;
    } Cases[] = {
        {"PACK", true},  {std::string("PA\xff\0", 4), true},
        {"PAxy", true},  {std::string("PK\x03\x04", 4), false},
        {"pack", false}, {"APCK", false},
    };
    for (const auto& Case : Cases) {
        TTestPak Pak;
        Pak.Signature = Case.Signature;
        EXPECT_EQ(HasPakSignature(HeaderOf(Pak.Bytes())), Case.Accepted) << Case.Signature;
    }
}

TEST(PakHeader, FieldsAreSignedLittleEndian)
{
    // The second value has four different bytes, so a wrong byte order cannot go unnoticed:
    // reversed, it would read as 0x04030201.
    const auto Header = HeaderOf("PACK" + Int32Bytes(-2) + Int32Bytes(0x01020304));
    EXPECT_EQ(Header.DirOffset, -2);
    EXPECT_EQ(Header.DirLength, 0x01020304);
}

// Negative lengths tell division from a bit shift: -63 / 64 is 0 and -129 / 64 is -2, where an
// arithmetic shift would give -1 and -3.
TEST(PakHeader, EntryCountTruncatesTowardZero)
{
    const struct {
        std::int32_t Length;
        std::int32_t Count;
    } Cases[] = {{64, 1}, {127, 1}, {128, 2},  {63, 0},    {0, 0},
                 {-1, 0}, {-63, 0}, {-64, -1}, {-129, -2}, {2147483647, 33554431}};
    for (const auto& Case : Cases) {
        TPakHeader Header;
        Header.DirLength = Case.Length;
        EXPECT_EQ(EntryCount(Header), Case.Count) << Case.Length;
    }
}

TEST(PakEntry, VisibleNameStopsAtTheFirstZeroByteOrTakesAll56)
{
    const std::string Full(56, 'x');
    const struct {
        std::string Field;
        std::string Visible;
    } Cases[] = {
        {"maps/e1m1.bsp", "maps/e1m1.bsp"}, {Full, Full},
        {std::string("\0hidden", 7), ""},   {std::string("a\0b", 3), "a"},
        {"\xe9t\xe9", "\xe9t\xe9"},
    };
    for (const auto& Case : Cases) {
        TTestPak Pak;
        Pak.Entries = {{Case.Field, "data"}};
        TScratchDir Dir;
        WriteFile(Dir / "a.pak", Pak.Bytes());
        auto File = TStrictFile::OpenExisting(Dir / "a.pak");
        const auto Header = ReadPakHeader(File);
        File.Seek(Header.DirOffset);
        const auto Entry = ReadPakEntry(File);
        EXPECT_EQ(VisibleName(Entry), Case.Visible);
        // The data of the only entry directly follows the 12-byte header.
        EXPECT_EQ(Entry.DataOffset, 12);
        EXPECT_EQ(Entry.DataSize, 4);
    }
}

TEST(PakReader, ReadsEachFieldWithItsOwnCall)
{
    TTestPak Pak;
    Pak.Entries = {{"a", "1"}, {"b", "2"}};
    TScratchDir Dir;
    WriteFile(Dir / "a.pak", Pak.Bytes());
    auto File = TStrictFile::OpenExisting(Dir / "a.pak");
    // Taken after the file is opened, so only the calls of the reading functions count.
    const auto Before = CallsSoFar();
    const auto Header = ReadPakHeader(File);
    File.Seek(Header.DirOffset);
    ReadPakEntry(File);
    ReadPakEntry(File);
    // Three reads for the header and three for each of the two entries make 9. Reading a whole
    // record at once, or through a buffer, would change the count.
    EXPECT_EQ(CallsSince(Before).Reads, 3 + 2 * 3);
}

} // namespace
