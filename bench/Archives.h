#pragma once
// The archives the measurements run on, made with the test suite's builder, and the checks on
// what was copied out of them.
#include <cstdint>
#include <string>

constexpr std::int32_t BigSize = 1 << 30;
constexpr std::int32_t SmallSize = 1024;
constexpr std::int32_t ExtractedEntries = 16384;
constexpr std::int32_t ListedCounts[] = {10000, 100000, 1000000};
constexpr std::int32_t HugeClaim = 2147483584; // the largest multiple of 64 an int32 holds
// Where entry 1's 1 GiB starts in the extraction archive (its directory comes first).
constexpr std::int64_t BigAt = 12 + std::int64_t(ExtractedEntries) * 64;

// Names of the usual shapes and lengths; every tenth fills all 56 bytes with no terminator.
std::string ListedName(std::int32_t Index);
// The listed archives' directories follow the 8 bytes of data of each entry.
std::int32_t DirectoryOffset(std::int32_t Count);

// Writes every archive into Dir: list<N>.pak for each listed count up to MostListed,
// claim-huge.pak and claim-zero.pak, and with Big the 1 GiB extract.pak.
void Generate(const std::string& Dir, bool Big, std::int32_t MostListed = ListedCounts[2]);

// Reads the whole file once so that both sides of a pair start from a warm page cache.
void WarmRead(const std::string& Path);
// True when File holds exactly the Size bytes of Pak that start at Offset.
bool SameBytes(const std::string& File, const std::string& Pak, std::int64_t Offset, std::int64_t Size);
