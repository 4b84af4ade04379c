/*
 * Writes the test archives and checks copies taken from them. Generate picks the files, a builder
 * lays out header and directory, and TOutput puts the bytes on disk, ending the benchmark on a
 * failed write. Names come from ListedName, which depends on the index alone, so repeated runs
 * produce the same lists. The extraction archive gets its bulk data streamed after the built part
 * rather than held in memory.
 */
#include "Archives.h"

#include "Harness.h"
#include "Noise.h"
#include "PakBuilder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string ListedName(std::int32_t Index)
{
    char Text[80];
    switch (Index % 10) {
    // 43 characters of folders plus 13 digits make exactly 56, so such a name leaves no room for a
    // zero byte; index 9 is the first.
    case 9:
        std::snprintf(Text, sizeof Text, "progs/generated/very/deep/folder/for/names/%013d", Index);
        break;
    case 1:
    case 5:
        std::snprintf(Text, sizeof Text, "sound/ambience/drip%06d.wav", Index);
        break;
    case 3:
        // Index 13 gives maps/e2m6/part000013.bsp.
        std::snprintf(Text, sizeof Text, "maps/e%dm%d/part%06d.bsp", Index % 4 + 1, Index % 8 + 1, Index);
        break;
    default:
        std::snprintf(Text, sizeof Text, "textures/wall%06d.wal", Index);
        break;
    }
    return std::string(Text).substr(0, 56);
}

// Each entry's 8 data bytes come between the 12-byte header and the directory: 10000 entries put
// the directory at 80012.
std::int32_t DirectoryOffset(std::int32_t Count)
{
    return 12 + Count * 8;
}

namespace {

class TOutput {
public:
    explicit TOutput(const std::string& Path) : Path_(Path)
    {
        Fd_ = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (Fd_ < 0)
            Die("cannot create " + Path + SystemError());
    }
    ~TOutput()
    {
        // A write error can surface as late as close, so it counts as a failure too.
        if (::close(Fd_) < 0)
            Die("cannot close " + Path_);
    }
    // A copy would close the same descriptor a second time.
    TOutput(const TOutput&) = delete;
    TOutput& operator=(const TOutput&) = delete;

    void Put(const void* Data, std::size_t Size)
    {
        const auto* Bytes = static_cast<const unsigned char*>(Data);
        // write may take fewer bytes than asked, so the loop goes on from where it stopped; an
        // interrupted call is repeated.
        while (Size > 0) {
            const ssize_t Done = ::write(Fd_, Bytes, Size);
            if (Done < 0 && errno == EINTR)
                continue;
            if (Done <= 0)
                Die("cannot write " + Path_ + SystemError());
            Bytes += Done;
            Size -= static_cast<std::size_t>(Done);
        }
    }
    void Put(const std::string& Bytes) { Put(Bytes.data(), Bytes.size()); }

private:
    std::string Path_;
    int Fd_ = -1;
};

// Count entries of 8 bytes each, with the names above.
void WriteListedArchive(const std::string& Path, std::int32_t Count)
{
    TTestPak Pak;
    Pak.Entries.reserve(static_cast<std::size_t>(Count));
    for (std::int32_t k = 0; k < Count; ++k)
        Pak.Entries.push_back({ListedName(k), std::string(8, 'Z')});
    TOutput(Path).Put(Pak.Bytes());
}

// ExtractedEntries entries, the directory first: entry 1 holds 1 GiB, entry 2 the 1 KiB after
// it, the others share entry 2's bytes. The bar's Max is the entry count, so it moves all the
// way during the 1 GiB copy (one step per 64 KiB).
void WriteExtractionArchive(const std::string& Path)
{
    TTestPak Pak;
    const std::int32_t DataAt = 12 + ExtractedEntries * 64;
    Pak.DirOffset = 12;
    for (std::int32_t k = 0; k < ExtractedEntries; ++k) {
        TTestEntry Entry{ListedName(k), ""};
        // With 16384 entries DataAt is 1048588, and entry 2 starts at 1074790412, which still fits
        // an int32.
        Entry.DataOffset = k == 0 ? DataAt : DataAt + BigSize;
        Entry.DataSize = k == 0 ? BigSize : SmallSize;
        Pak.Entries.push_back(Entry);
    }
    TOutput Out(Path);
    Out.Put(Pak.Bytes());
    std::vector<std::uint32_t> Chunk(1 << 18); // 1 MiB
    std::uint32_t State = 0x9e3779b9u;
    for (std::int32_t Written = 0; Written < BigSize; Written += 1 << 20) {
        FillWithNoise(Chunk, State);
        Out.Put(Chunk.data(), 1 << 20);
    }
    // The last chunk's first 1 KiB is written again as the data shared by entry 2 and those after
    // it.
    Out.Put(Chunk.data(), SmallSize);
}

// No entries are added, so DirLength is a bare claim with no directory behind it.
void WriteClaim(const std::string& Path, std::int32_t DirLength)
{
    TTestPak Pak;
    Pak.DirOffset = 12;
    Pak.DirLength = DirLength;
    TOutput(Path).Put(Pak.Bytes());
}

} // namespace

void Generate(const std::string& Dir, bool Big)
{
    if (Big)
        WriteExtractionArchive(Dir + "/extract.pak");
    for (const std::int32_t Count : ListedCounts)
        WriteListedArchive(Dir + "/list" + std::to_string(Count) + ".pak", Count);
    WriteClaim(Dir + "/claim-huge.pak", HugeClaim);
    WriteClaim(Dir + "/claim-zero.pak", 0);
}

void WarmRead(const std::string& Path)
{
    const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0)
        Die("cannot open " + Path);
    std::vector<char> Buffer(1 << 20);
    while (::read(Fd, Buffer.data(), Buffer.size()) > 0) {
    }
    ::close(Fd);
}

bool SameBytes(const std::string& File, const std::string& Pak, std::int64_t Offset, std::int64_t Size)
{
    const int A = ::open(File.c_str(), O_RDONLY | O_CLOEXEC);
    const int B = ::open(Pak.c_str(), O_RDONLY | O_CLOEXEC);
    bool Same = A >= 0 && B >= 0 && ::lseek(B, Offset, SEEK_SET) == Offset;
    struct stat Info {};
    // Equal sizes are required first, since the loop compares just Size bytes and would miss a
    // longer File.
    Same = Same && ::fstat(A, &Info) == 0 && Info.st_size == Size;
    std::vector<char> X(1 << 20), Y(1 << 20);
    while (Same && Size > 0) {
        const auto Want = static_cast<std::size_t>(std::min<std::int64_t>(Size, 1 << 20));
        // A short read counts as a difference, so a Pak that ends early yields false.
        Same = ::read(A, X.data(), Want) == ssize_t(Want) && ::read(B, Y.data(), Want) == ssize_t(Want) &&
               std::memcmp(X.data(), Y.data(), Want) == 0;
        Size -= std::int64_t(Want);
    }
    if (A >= 0)
        ::close(A);
    if (B >= 0)
        ::close(B);
    return Same;
}
