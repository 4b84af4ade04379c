#pragma once
// Builds small archives for the tests from a list of entries, laid out as the game tools do:
// header, the entries' data in order, then the directory. Any field can be overridden to break
// the archive on purpose.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TTestEntry {
    std::string Name; // up to 56 bytes; may hold any bytes
    std::string Data;
    std::optional<std::int32_t> DataOffset; // default: where Data is stored
    std::optional<std::int32_t> DataSize;   // default: Data's size
};

struct TTestPak {
    std::string Signature = "PACK";
    std::vector<TTestEntry> Entries;
    std::optional<std::int32_t> DirOffset; // default: after the data
    std::optional<std::int32_t> DirLength; // default: 64 per entry

    std::string Bytes() const;
    // Offset of the directory in Bytes().
    std::int32_t DirectoryAt() const;
};

std::string Int32Bytes(std::int32_t Value);
