/*
 * Runs ExtractEntry on small archives built in a scratch folder and checks what it leaves behind:
 * the destination's bytes, the progress bar, the open descriptors and the error thrown. One table
 * varies the entry's size around the 64 KiB pieces and also counts reads and writes; another
 * damages the archive or the destination and expects a given message. Single tests then cover
 * extraction over the archive or a copy of it, file permissions and a write cut short. Counters
 * are read right before and after the call, since preparing the files would change them too.
 */
#include "Extraction.h"
#include "CaseName.h"
#include "Exceptions.h"
#include "PakBuilder.h"
#include "Process.h"
#include "Scratch.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace {

// The term i / 251 keeps the pattern from repeating every 256 bytes or at a piece's edge. Byte 0
// is 0, byte 256 is 1 and byte 65,536 is 5 (261 & 0xff), so a piece copied twice or out of order
// shows.
std::string Pattern(std::size_t Size)
{
    std::string Bytes(Size, '\0');
    for (std::size_t i = 0; i < Size; ++i)
        Bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    return Bytes;
}

// Pieces is the size divided by 64 KiB, rounded up. Passes is the number of steps of the bar: one
// less than the pieces but at least 1, and 0 when there is no data. For 3 * 64 KiB + 100 that is 4
// pieces and 3 passes.
struct TSizeCase {
    std::int32_t Size;
    int Passes;
    int Pieces; // reads of the entry's data, each written at once
};

void PrintTo(const TSizeCase& Case, std::ostream* Out)
{
    *Out << Case.Size;
}

constexpr std::int32_t K64 = 65536;

// Sizes on both sides of the piece limits. A negative size counts as no data: the destination is
// created empty, without an error.
const TSizeCase SizeCases[] = {
    {0, 0, 0},       {-5, 0, 0},      {100, 1, 1},         {K64, 1, 1},
    {K64 + 1, 1, 2}, {2 * K64, 1, 2}, {2 * K64 + 1, 2, 3}, {3 * K64 + 100, 3, 4},
};

class ExtractionBySize : public ::testing::TestWithParam<TSizeCase> {};

// The entry's data is stored last, after the directory, so a copy that starts in the wrong
// place shows in the bytes and a missing tail ends the file.
std::string ArchiveWith(std::int32_t Size, const std::string& Data)
{
    // The first Bytes() call serves to learn the archive's length, which becomes the offset of
    // "it"; the second writes that offset. This works because changing the offset does not change
    // the length. Size is given apart from Data, so a caller can promise more bytes than it
    // appends.
    TTestPak Pak;
    Pak.Entries = {{"before", "xxxx"}, {"it", "", 0, Size}, {"after", "yyyy"}};
    Pak.Entries[1].DataOffset = static_cast<std::int32_t>(Pak.Bytes().size());
    return Pak.Bytes() + Data;
}

TEST_P(ExtractionBySize, CopiesTheBytesInPassesOfUpTo64KiB)
{
    const auto& Case = GetParam();
    // A negative size has to become 0 before the cast, or it would turn into a huge unsigned
    // length.
    const std::string Data = Pattern(Case.Size > 0 ? static_cast<std::size_t>(Case.Size) : 0);
    TScratchDir Dir;
    WriteFile(Dir / "a.pak", ArchiveWith(Case.Size, Data));
    TProgressBar Bar(nullptr);
    // Far above the three passes the largest case makes, so the steps cannot reach the end of the
    // range.
    Bar.SetMax(1000);

    const int Descriptors = OpenDescriptors();
    // Taken after the archive is written, and the difference is taken before the results are read
    // back, so the test's own file access stays out of the counts.
    const auto Before = CallsSoFar();
    ExtractEntry(Dir / "a.pak", 2, "it", Dir / "out.bin", Bar);
    const auto Calls = CallsSince(Before);

    EXPECT_EQ(ReadFile(Dir / "out.bin"), Data);
    // A copy that succeeds puts the bar back to 0; the failing one below leaves it where it
    // stopped.
    EXPECT_EQ(Bar.Position(), 0);
    EXPECT_EQ(OpenDescriptors(), Descriptors);
    // Header and two directory entries, three reads each, then one read per piece.
    EXPECT_EQ(Calls.Reads, 3 + 2 * 3 + Case.Pieces);
    // For 2 * 64 KiB + 1 the counts are 3 + 6 + 3 = 12 reads and 3 writes.
    EXPECT_EQ(Calls.Writes, Case.Pieces);

    // With the last byte missing the copy stops at its last read, and the bar keeps the steps
    // of the passes it made.
    if (Case.Size > 0) {
        // The directory still promises the full size, so just the last read falls short. For 2 *
        // 64 KiB + 1, two whole pieces are written and the third, one byte long, is missing.
        WriteFile(Dir / "a.pak", ArchiveWith(Case.Size, Data.substr(0, Data.size() - 1)));
        try {
            ExtractEntry(Dir / "a.pak", 2, "it", Dir / "cut.bin", Bar);
            ADD_FAILURE() << "no error";
        } catch (const EInOutError& Error) {
            EXPECT_EQ(Error.Message(), "Read beyond end of file");
        }
        // The step is counted even if nothing was written: with 100 bytes the bar stands at 1 and
        // the destination is empty.
        EXPECT_EQ(Bar.Position(), Case.Passes);
        // Only whole pieces reach the destination.
        EXPECT_EQ(ReadFile(Dir / "cut.bin"), Data.substr(0, static_cast<std::size_t>(Case.Pieces - 1) * K64));
        EXPECT_EQ(OpenDescriptors(), Descriptors);
    }
}

// Test names may not hold a minus sign, so -5 becomes "size_minus5". Widening before the negation
// keeps even the smallest 32-bit value from overflowing.
INSTANTIATE_TEST_SUITE_P(Sizes, ExtractionBySize, ::testing::ValuesIn(SizeCases), [](const auto& Info) {
    const auto Size = Info.param.Size;
    return Size < 0 ? "size_minus" + std::to_string(-static_cast<long long>(Size)) : "size_" + std::to_string(Size);
});

// One arrangement and its outcome. An empty Error means no exception is expected. In Left, an
// empty string means the destination was created without content, which differs from no value.
struct TFailureCase {
    const char* Name;
    std::function<void(const TScratchDir&)> Arrange; // a.pak already holds the sample archive
    std::int32_t Position;
    std::function<std::string(const TScratchDir&)> Destination;
    std::optional<std::string> Error;
    std::optional<std::string> Left; // what the destination holds afterwards; none: not created
};

void PrintTo(const TFailureCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

// Has to be defined before the table of failures: Sample() reads it while that table is
// initialized, and objects in one file are initialized in the order they are written.
const std::string Payload = "the entry's bytes";
const std::string Changed = "The archive has changed since it was listed: open it again";

// Change alters the entries before the bytes are built, so a false offset ends up in the directory
// as an archive on disk would carry it.
std::string SampleWith(std::function<void(TTestPak&)> Change)
{
    TTestPak Pak;
    Pak.Entries = {{"first", "1111"}, {"second", Payload}, {"third", "3333"}};
    Change(Pak);
    return Pak.Bytes();
}

std::string Sample()
{
    return SampleWith([](TTestPak&) {});
}

const auto Out = [](const TScratchDir& Dir) { return Dir / "out.bin"; };

// The row of the sample as it was listed; past the sample, a row of an archive that had more.
std::string ListedRow(std::int32_t Position)
{
    // Positions count from 1. Both 0 and 4 give "fourth", a name the sample does not hold.
    const char* const Rows[] = {"first", "second", "third"};
    return Position >= 1 && Position <= 3 ? Rows[Position - 1] : "fourth";
}

// The outcomes also fix the order of the steps. A negative offset fails before the destination is
// created, while an offset past the end fails at the first read and leaves an empty file. With
// offset 0 the entry is copied from the archive's own start, as many bytes as Payload has.
const TFailureCase FailureCases[] = {
    {"the entry is copied", [](auto&) {}, 2, Out, {}, Payload},
    {"no archive was chosen", [](auto&) {}, 2, Out, {}, {}},
    {"position zero reads the directory and does nothing", [](auto&) {}, 0, Out, {}, {}},
    {"a position past the directory", [](auto&) {}, 4, Out, Changed, {}},
    {"the archive is gone", [](auto& Dir) { ::unlink((Dir / "a.pak").c_str()); }, 2, Out, "File not found", {}},
    {"the archive was replaced by a shorter one",
     [](auto& Dir) { WriteFile(Dir / "a.pak", SampleWith([](auto& Pak) { Pak.Entries.resize(1); })); },
     2,
     Out,
     Changed,
     {}},
    {"the directory was cut before the position",
     [](auto& Dir) {
         // The three directory entries of 64 bytes stand last, so this leaves 10 bytes of the
         // first one and the read ends before position 2 is reached. A failed assertion leaves
         // just this lambda, not the test.
         ASSERT_EQ(::truncate((Dir / "a.pak").c_str(), static_cast<off_t>(Sample().size() - 3 * 64 + 10)), 0);
     },
     2,
     Out,
     "Read beyond end of file",
     {}},
    {"a negative data offset",
     [](auto& Dir) { WriteFile(Dir / "a.pak", SampleWith([](auto& Pak) { Pak.Entries[1].DataOffset = -1; })); },
     2,
     Out,
     "I/O error 131",
     {}},
    {"a data offset past the end",
     [](auto& Dir) { WriteFile(Dir / "a.pak", SampleWith([](auto& Pak) { Pak.Entries[1].DataOffset = 1 << 30; })); }, 2,
     Out, "Read beyond end of file", ""},
    {"overlapping entries are read as they stand",
     [](auto& Dir) { WriteFile(Dir / "a.pak", SampleWith([](auto& Pak) { Pak.Entries[1].DataOffset = 0; })); },
     2,
     Out,
     {},
     Sample().substr(0, Payload.size())},
    {"the destination folder is missing",
     [](auto&) {},
     2,
     [](auto& Dir) { return Dir / "none/out.bin"; },
     "Invalid filename",
     {}},
    {"the destination is a folder",
     [](auto& Dir) { ::mkdir((Dir / "folder").c_str(), 0755); },
     2,
     [](auto& Dir) { return Dir / "folder"; },
     "File access denied",
     {}},
    {"an existing destination is replaced",
     [](auto& Dir) { WriteFile(Dir / "out.bin", std::string(1000, 'o')); },
     2,
     Out,
     {},
     Payload},
    {"a device as the destination",
     [](auto&) {},
     2,
     [](auto&) { return std::string("/dev/full"); },
     "This name is a device or a pipe, not a file: choose a file on a disk",
     {}},
};

class ExtractionFailure : public ::testing::TestWithParam<TFailureCase> {};

// Records the archive after Arrange has run, since that step may replace, cut or remove it; what
// must stay the same is the state the extraction found.
TEST_P(ExtractionFailure, ShowsTheMessageAndLeavesTheArchiveAlone)
{
    const auto& Case = GetParam();
    TScratchDir Dir;
    WriteFile(Dir / "a.pak", Sample());
    Case.Arrange(Dir);
    const bool ArchiveThere = FileExists(Dir / "a.pak");
    const std::string ArchiveBytes = ArchiveThere ? ReadFile(Dir / "a.pak") : "";
    const std::string Destination = Case.Destination(Dir);
    TProgressBar Bar(nullptr);

    const int Descriptors = OpenDescriptors();
    std::optional<std::string> Error;
    try {
        // This case is known by its text: the name here and in the table must stay equal, or the
        // case would run with the real path. An empty path is expected to do nothing and raise no
        // error.
        const bool NoArchive = std::string(Case.Name) == "no archive was chosen";
        ExtractEntry(NoArchive ? "" : Dir / "a.pak", Case.Position, ListedRow(Case.Position), Destination, Bar);
    } catch (const Exception& E) {
        Error = E.Message();
    }

    EXPECT_EQ(Error, Case.Error);
    // The first condition tests for a prefix, which leaves out the device path outside the scratch
    // folder. The folder destination is left out too, as it exists but has no content to compare.
    if (Destination.rfind(Dir.Path(), 0) == 0 && Destination != Dir / "folder") {
        ASSERT_EQ(FileExists(Destination), Case.Left.has_value());
        if (Case.Left) {
            EXPECT_EQ(ReadFile(Destination), *Case.Left);
        }
    }
    if (ArchiveThere) {
        EXPECT_EQ(ReadFile(Dir / "a.pak"), ArchiveBytes);
    }
    EXPECT_EQ(OpenDescriptors(), Descriptors);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtractionFailure, ::testing::ValuesIn(FailureCases),
                         [](const auto& Info) { return CaseName(Info.param.Name); });

// Tries the archive's own path, a symbolic link, a hard link and a path through "..", for which
// sub has to exist.
TEST(ExtractionOverTheArchive, IsRefusedByAnyPathBeforeAnythingIsTouched)
{
    TScratchDir Dir;
    WriteFile(Dir / "a.pak", Sample());
    ASSERT_EQ(::symlink((Dir / "a.pak").c_str(), (Dir / "link.pak").c_str()), 0);
    ASSERT_EQ(::link((Dir / "a.pak").c_str(), (Dir / "hard.pak").c_str()), 0);
    ASSERT_EQ(::mkdir((Dir / "sub").c_str(), 0755), 0);
    TProgressBar Bar(nullptr);
    for (const std::string& Destination : {Dir / "a.pak", Dir / "link.pak", Dir / "hard.pak", Dir / "sub/../a.pak"}) {
        // EInOutError is also an Exception, so its handler has to come first; in the other order a
        // plain I/O error would reach the comparison of messages instead of being named as such.
        try {
            ExtractEntry(Dir / "a.pak", 2, "second", Destination, Bar);
            ADD_FAILURE() << Destination;
        } catch (const EInOutError&) {
            ADD_FAILURE() << "reported as an I/O error: " << Destination;
        } catch (const Exception& Error) {
            EXPECT_EQ(Error.Message(), "Cannot extract a file over its own archive: choose another destination");
        }
        // Checked after each destination, so that damage is reported with the path that caused it.
        EXPECT_EQ(ReadFile(Dir / "a.pak"), Sample()) << Destination;
    }
    // Through a link the other way round too: the archive opened by its link.
    EXPECT_THROW(ExtractEntry(Dir / "link.pak", 2, "second", Dir / "a.pak", Bar), Exception);
    EXPECT_EQ(ReadFile(Dir / "a.pak"), Sample());
}

// A copy is told from the archive by a few pieces of both, not by reading either whole.
TEST(ExtractionOverTheArchive, ACopyIsRefusedAfterTheSameFewReadsWhateverTheArchivesSize)
{
    std::vector<long> Reads;
    // 196,608 bytes against 67,108,864. If either file were read whole, the second count would be
    // far above the first.
    for (const std::int32_t Size : {3 * K64, 64 * 1024 * 1024}) {
        TScratchDir Dir;
        const std::string Bytes = ArchiveWith(Size, Pattern(static_cast<std::size_t>(Size)));
        WriteFile(Dir / "a.pak", Bytes);
        // A separate file with equal bytes, so device and inode do not give it away and the
        // contents have to be compared.
        WriteFile(Dir / "copy.pak", Bytes);
        struct stat Kept {
        }, Now{};
        ASSERT_EQ(::stat((Dir / "copy.pak").c_str(), &Kept), 0);
        TProgressBar Bar(nullptr);
        const auto Before = CallsSoFar();
        EXPECT_THROW(ExtractEntry(Dir / "a.pak", 2, "it", Dir / "copy.pak", Bar), Exception);
        Reads.push_back(CallsSince(Before).Reads);
        // Neither cut nor written (a write count would also count the sanitizers' own).
        ASSERT_EQ(::stat((Dir / "copy.pak").c_str(), &Now), 0);
        EXPECT_EQ(Now.st_mtim.tv_nsec, Kept.st_mtim.tv_nsec);
        EXPECT_EQ(Now.st_mtim.tv_sec, Kept.st_mtim.tv_sec);
        EXPECT_EQ(ReadFile(Dir / "copy.pak"), Bytes);
    }
    // Equal counts show that the cost does not grow with the archive; the limit below comes to 25
    // reads.
    EXPECT_EQ(Reads[0], Reads[1]);
    // The header and two entries, then four pieces of 64 KiB, each read in halves from both.
    EXPECT_LE(Reads[1], 3 + 2 * 3 + 4 * 2 * 2);
}

// The folder is open to everyone so that the unprivileged user can create fresh.bin; the refusal
// of locked.bin then comes from the file's own mode.
TEST(ExtractionPermissions, AReadOnlyArchiveExtractsAndAReadOnlyDestinationIsRefused)
{
    TScratchDir Dir;
    WriteFile(Dir / "a.pak", Sample());
    WriteFile(Dir / "locked.bin", "keep");
    ::chmod((Dir / "a.pak").c_str(), 0444);
    ::chmod((Dir / "locked.bin").c_str(), 0444);
    ::chmod(Dir.Path().c_str(), 0777);
    // Gives 0 for a correct copy, the error code of a failed one, and 99 when no I/O error was
    // raised but the bytes are wrong.
    const auto ExtractedTo = [&](const std::string& Destination) {
        return RunUnprivileged([&] {
            TProgressBar Bar(nullptr);
            try {
                ExtractEntry(Dir / "a.pak", 2, "second", Destination, Bar);
            } catch (const EInOutError& Error) {
                return Error.ErrorCode();
            }
            return ReadFile(Destination) == Payload ? 0 : 99;
        });
    };
    EXPECT_EQ(ExtractedTo(Dir / "fresh.bin"), 0);
    EXPECT_EQ(ExtractedTo(Dir / "locked.bin"), 5);
    // The refusal has to come before the destination is cut, so its old content is still there.
    EXPECT_EQ(ReadFile(Dir / "locked.bin"), "keep");
}

TEST(ExtractionLimits, AWriteThatStoresFewerBytesIsDiskFullAndKeepsTheWholePieces)
{
    TScratchDir Dir;
    const std::string Data = Pattern(3 * K64);
    TTestPak Pak;
    Pak.Entries = {{"big", Data}};
    WriteFile(Dir / "a.pak", Pak.Bytes());
    // The archive is larger than the limit and so is written before the limit applies. The limit
    // is 65,546 bytes: the first piece fits, and the second write can store just 10 bytes.
    const int Code = RunWithFileSizeLimit(K64 + 10, [&] {
        TProgressBar Bar(nullptr);
        try {
            ExtractEntry(Dir / "a.pak", 1, "big", Dir / "out.bin", Bar);
        } catch (const EInOutError& Error) {
            // The code counts only together with the right message; 98 marks an I/O error with
            // another text, and 0 a copy that met no such error.
            return Error.Message() == "Disk full" ? Error.ErrorCode() : 98;
        }
        return 0;
    });
    EXPECT_EQ(Code, 101);
    // The 10 bytes of the short write stay in the file after the whole piece; the destination is
    // neither removed nor cut back.
    EXPECT_EQ(ReadFile(Dir / "out.bin"), Data.substr(0, K64 + 10));
}

} // namespace
