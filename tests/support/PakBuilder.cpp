/*
 * Turns a list of entries into the bytes of an archive. Bytes lays out a 12-byte header, the data
 * and the directory, and an override changes only the number written, not where things are stored.
 */
#include "PakBuilder.h"

std::string Int32Bytes(std::int32_t Value)
{
    // Lowest byte first: 300 becomes 2c 01 00 00. Unsigned shifts keep negative overrides well
    // defined.
    const auto U = static_cast<std::uint32_t>(Value);
    return {static_cast<char>(U & 0xff), static_cast<char>(U >> 8 & 0xff), static_cast<char>(U >> 16 & 0xff),
            static_cast<char>(U >> 24 & 0xff)};
}

std::int32_t TTestPak::DirectoryAt() const
{
    std::size_t At = 12;
    for (const auto& Entry : Entries)
        At += Entry.Data.size();
    return static_cast<std::int32_t>(At);
}

std::string TTestPak::Bytes() const
{
    std::string Data;
    std::string Directory;
    for (const auto& Entry : Entries) {
        // Taken before the data is appended: entries of 5 and 3 bytes start at 12 and 17, and the
        // directory at 20.
        const auto At = static_cast<std::int32_t>(12 + Data.size());
        Data += Entry.Data;
        std::string Name = Entry.Name.substr(0, 56);
        Name.resize(56, '\0');
        Directory += Name + Int32Bytes(Entry.DataOffset.value_or(At)) +
                     Int32Bytes(Entry.DataSize.value_or(static_cast<std::int32_t>(Entry.Data.size())));
    }
    const std::int32_t Length = DirLength.value_or(static_cast<std::int32_t>(Directory.size()));
    return Signature.substr(0, 4) + Int32Bytes(DirOffset.value_or(DirectoryAt())) + Int32Bytes(Length) + Data +
           Directory;
}
