/*
 * Makes the archives the benchmark reads and compares copied files with the bytes they came from.
 * Generate picks the archives; each writer fills a TTestPak, takes its bytes and puts them out
 * through TOutput, which ends the program on any failed open, write or close. The extraction
 * archive adds its bulk data after the builder's bytes, so its offsets are set by hand and must
 * agree with the order of writing.
 */
#include "Archives.h"

#include "Noise.h"
#include "PakBuilder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// Standard C files only: the same archives are made for the Linux benchmark and, under Wine, for
// the Windows one.
std::string ListedName(std::int32_t Index)
{
    char Text[80];
    // The last digit of Index picks the shape. For case 9 the folder part is 43 characters and the
    // padded number 13, which makes exactly 56.
    switch (Index % 10) {
    case 9:
        std::snprintf(Text, sizeof Text, "progs/generated/very/deep/folder/for/names/%013d", Index);
        break;
    case 1:
    case 5:
        std::snprintf(Text, sizeof Text, "sound/ambience/drip%06d.wav", Index);
        break;
    case 3:
        std::snprintf(Text, sizeof Text, "maps/e%dm%d/part%06d.bsp", Index % 4 + 1, Index % 8 + 1, Index);
        break;
    default:
        std::snprintf(Text, sizeof Text, "textures/wall%06d.wal", Index);
        break;
    }
    return std::string(Text).substr(0, 56);
}

std::int32_t DirectoryOffset(std::int32_t Count)
{
    // The 12-byte header and then the data: 10000 entries put the directory at 80012.
    return 12 + Count * 8;
}

namespace {

[[noreturn]] void CannotMake(const std::string& What)
{
    std::fprintf(stderr, "benchmark archives: %s: %s\n", What.c_str(), std::strerror(errno));
    std::exit(1);
}

// unique_ptr does not call its deleter for a null pointer, so a failed fopen never reaches fclose.
struct TCloser {
    void operator()(std::FILE* File) const { std::fclose(File); }
};
using TFilePtr = std::unique_ptr<std::FILE, TCloser>;

TFilePtr OpenOrDie(const std::string& Path, const char* Mode)
{
    TFilePtr File(std::fopen(Path.c_str(), Mode));
    if (!File)
        CannotMake("cannot open " + Path);
    return File;
}

class TOutput {
public:
    explicit TOutput(const std::string& Path) : Path_(Path), File_(OpenOrDie(Path, "wb")) {}
    ~TOutput()
    {
        // Buffered bytes may fail to reach the disk only at this point, so the result of closing
        // counts as much as that of a write. release() keeps TFilePtr from closing the file a
        // second time.
        if (std::fclose(File_.release()) != 0)
            CannotMake("cannot close " + Path_);
    }
    TOutput(const TOutput&) = delete;
    TOutput& operator=(const TOutput&) = delete;

    void Put(const void* Data, std::size_t Size)
    {
        if (std::fwrite(Data, 1, Size, File_.get()) != Size)
            CannotMake("cannot write " + Path_);
    }
    void Put(const std::string& Bytes) { Put(Bytes.data(), Bytes.size()); }

private:
    std::string Path_;
    TFilePtr File_;
};

// Count entries of 8 bytes each, with the names above.
void WriteListedArchive(const std::string& Path, std::int32_t Count)
{
    TTestPak Pak;
    Pak.Entries.reserve(static_cast<std::size_t>(Count));
    for (std::int32_t k = 0; k < Count; ++k)
        Pak.Entries.push_back({ListedName(k), std::string(8, 'Z')});
    // The temporary lives to the end of this statement, so the file is closed, and its closing
    // checked, before the function returns.
    TOutput(Path).Put(Pak.Bytes());
}

// ExtractedEntries entries, the directory first: entry 1 holds 1 GiB, entry 2 the 1 KiB after
// it, the others share entry 2's bytes. The bar's Max is the entry count, so it moves all the
// way during the 1 GiB copy (one step per 64 KiB).
void WriteExtractionArchive(const std::string& Path)
{
    TTestPak Pak;
    // 12 + 16384 * 64 = 1048588, the same place as BigAt. Entry 2 then starts at 1074790412, still
    // within an int32.
    const std::int32_t DataAt = 12 + ExtractedEntries * 64;
    Pak.DirOffset = 12;
    for (std::int32_t k = 0; k < ExtractedEntries; ++k) {
        TTestEntry Entry{ListedName(k), ""};
        Entry.DataOffset = k == 0 ? DataAt : DataAt + BigSize;
        Entry.DataSize = k == 0 ? BigSize : SmallSize;
        Pak.Entries.push_back(Entry);
    }
    TOutput Out(Path);
    Out.Put(Pak.Bytes());
    std::vector<std::uint32_t> Chunk(1 << 18); // 1 MiB
    std::uint32_t State = 0x9e3779b9u;
    // 1024 passes of 1 MiB make up BigSize exactly; a size that is no multiple of 1 MiB would be
    // overshot and shift entry 2's data.
    for (std::int32_t Written = 0; Written < BigSize; Written += 1 << 20) {
        FillWithNoise(Chunk, State);
        Out.Put(Chunk.data(), 1 << 20);
    }
    // Entry 2's bytes are the first 1 KiB of the chunk written last.
    Out.Put(Chunk.data(), SmallSize);
}

// Sets a directory length with no entries pushed to back it: HugeClaim stands for 33554431 entries
// of 64 bytes.
void WriteClaim(const std::string& Path, std::int32_t DirLength)
{
    TTestPak Pak;
    Pak.DirOffset = 12;
    Pak.DirLength = DirLength;
    TOutput(Path).Put(Pak.Bytes());
}

} // namespace

void Generate(const std::string& Dir, bool Big, std::int32_t MostListed)
{
    if (Big)
        WriteExtractionArchive(Dir + "/extract.pak");
    // A MostListed of 100000 writes the first two lists and leaves out the one of 1000000.
    for (const std::int32_t Count : ListedCounts)
        if (Count <= MostListed)
            WriteListedArchive(Dir + "/list" + std::to_string(Count) + ".pak", Count);
    WriteClaim(Dir + "/claim-huge.pak", HugeClaim);
    WriteClaim(Dir + "/claim-zero.pak", 0);
}

void WarmRead(const std::string& Path)
{
    const TFilePtr File = OpenOrDie(Path, "rb");
    std::vector<char> Buffer(1 << 20);
    while (std::fread(Buffer.data(), 1, Buffer.size(), File.get()) > 0) {
    }
}

bool SameBytes(const std::string& File, const std::string& Pak, std::int64_t Offset, std::int64_t Size)
{
    const TFilePtr A(std::fopen(File.c_str(), "rb"));
    const TFilePtr B(std::fopen(Pak.c_str(), "rb"));
    // The archives' offsets are below 2 GiB, within what fseek takes on every system.
    if (!A || !B || std::fseek(B.get(), static_cast<long>(Offset), SEEK_SET) != 0)
        return false;
    std::vector<char> X(1 << 20), Y(1 << 20);
    // The last step may take Size below zero, which ends the loop too: 1500000 bytes are compared
    // as 1048576 and then 451424.
    for (; Size > 0; Size -= 1 << 20) {
        const auto Want = static_cast<std::size_t>(std::min<std::int64_t>(Size, 1 << 20));
        // Both reads must be complete before the buffers are compared, so a file that is too short
        // counts as different.
        if (std::fread(X.data(), 1, Want, A.get()) != Want || std::fread(Y.data(), 1, Want, B.get()) != Want ||
            std::memcmp(X.data(), Y.data(), Want) != 0)
            return false;
    }
    // And nothing more in the file.
    return std::fgetc(A.get()) == EOF;
}
