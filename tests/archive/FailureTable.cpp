/*
 * Builds the archives and rows for the failure cases that both systems run. Sample() gives a sound
 * three-entry archive, and the broken ones are made by editing its entries through SampleWith(),
 * by shortening its bytes with Cut(), or from a bare Header() with no directory behind it. The
 * rows exist before any scratch folder does, so whatever depends on a path is kept as a function
 * that the runner calls later with its folder: Arrange before the listing, BetweenCommands before
 * the extraction, and Destination through DestinationOf().
 */
#include "FailureTable.h"

std::string SampleWith(const std::function<void(TTestPak&)>& Change)
{
    TTestPak Pak;
    // The middle entry is 3 * 65536 + 100 = 196708 bytes, so it spans several K64 blocks and
    // exceeds the K64 + 1000 limit of one POSIX row.
    Pak.Entries = {
        {"maps/start.bsp", "first entry"}, {"progs/player.mdl", std::string(3 * K64 + 100, 'p')}, {"gfx.wad", "third"}};
    // Has to come before Bytes(), which turns the entries into the archive.
    Change(Pak);
    return Pak.Bytes();
}

std::string Sample()
{
    return SampleWith([](TTestPak&) {});
}

// Length counts directory bytes, not entries: 3 * 64 claims three entries and -128 claims minus
// two. Nothing is checked here, as rows need negative and far too large values.
std::string Header(std::int32_t Offset, std::int32_t Length)
{
    return "PACK" + Int32Bytes(Offset) + Int32Bytes(Length);
}

namespace {

// Where Sample()'s directory starts.
std::size_t SampleDirectoryAt()
{
    // The directory ends the archive: three records of 64 bytes, so it starts 192 bytes before the
    // end. The 3 has to match the number of entries in SampleWith().
    return Sample().size() - 3 * 64;
}

std::string Cut(std::string Bytes, std::size_t Size)
{
    // Size must not exceed the length of Bytes, or resize() would pad with zero bytes instead of
    // cutting.
    Bytes.resize(Size);
    return Bytes;
}

} // namespace

std::function<std::string(const TScratchDir&)> InDir(const std::string& Name)
{
    return [Name](const TScratchDir& Dir) { return Dir / Name; };
}

std::string DestinationOf(const TFailureRow& Row, const TScratchDir& Dir)
{
    // Called once for the extraction and again to look at what is left, so a row's Destination has
    // to return the same path both times.
    return Row.Destination ? Row.Destination(Dir) : Dir / "out.bin";
}

std::vector<TFailureRow> SharedFailureRows()
{
    const std::string Whole = Sample();
    const std::size_t DirAt = SampleDirectoryAt();
    // Designated initializers have to follow the field order of TFailureRow. A Left that is not
    // given means no file at the destination, while an empty string means one that was created
    // before the failure: data past the end leaves an empty file, a negative data offset leaves
    // none.
    std::vector<TFailureRow> Rows = {
        {.Name = "the entry is extracted", .Archive = Whole, .Rows = 3, .Left = "first entry"},
        {.Name = "a missing archive", .Archive = std::nullopt, .Row = -1, .Seen = {"File not found."}},
        {.Name = "a missing folder",
         .Archive = std::nullopt,
         .ArchiveName = "none/a.pak",
         .Row = -1,
         .Seen = {"Invalid filename."}},
        {.Name = "a read-only archive lists and extracts",
         .Archive = Whole,
         .ReadOnlyArchive = true,
         .RunAs = TRunAs::Unprivileged,
         .Rows = 3,
         .Left = "first entry"},
        {.Name = "a signature that is not PA",
         .Archive = "PK" + Whole.substr(2),
         .Row = -1,
         .Seen = {"Error in PAK File!"}},
        {.Name = "a directory past the end",
         .Archive = Header(1 << 20, 3 * 64),
         .Row = -1,
         .Seen = {"Read beyond end of file."}},
        {.Name = "a directory cut short",
         .Archive = Cut(Whole, DirAt + 64 + 30),
         .Row = -1,
         .Seen = {"Read beyond end of file."},
         .Rows = 1,
         .Bar = 1},
        {.Name = "a negative directory offset", .Archive = Header(-64, 64), .Row = -1, .Seen = {"I/O error 131."}},
        {.Name = "a negative entry count",
         .Archive = Header(12, -128),
         .Row = -1,
         .Seen = {"TProgressBar property out of range."}},
        {.Name = "data past the end",
         .Archive = SampleWith([](auto& Pak) { Pak.Entries[0].DataOffset = 1 << 24; }),
         .Seen = {"Read beyond end of file."},
         .Rows = 3,
         .Bar = 1,
         .Left = ""},
        {.Name = "a negative data offset",
         .Archive = SampleWith([](auto& Pak) { Pak.Entries[0].DataOffset = -1; }),
         .Seen = {"I/O error 131."},
         .Rows = 3},
        {.Name = "a negative data size gives an empty file",
         .Archive = SampleWith([](auto& Pak) { Pak.Entries[0].DataSize = -7; }),
         .Rows = 3,
         .Left = ""},
        {.Name = "the destination folder is missing",
         .Archive = Whole,
         .Destination = InDir("none/out.bin"),
         .Seen = {"Invalid filename."},
         .Rows = 3},
        {.Name = "a read-only destination",
         .Archive = Whole,
         .Arrange =
             [](const TScratchDir& Dir) {
                 WriteFile(Dir / "locked.bin", "keep me");
                 // Locked only after it is filled. The text expected in Left shows that the
                 // refusal came before any truncation.
                 MakeReadOnly(Dir / "locked.bin");
             },
         .RunAs = TRunAs::Unprivileged,
         .Destination = InDir("locked.bin"),
         .Seen = {"File access denied."},
         .Rows = 3,
         .Left = "keep me"},
        {.Name = "the archive replaced by a shorter one",
         .Archive = Whole,
         .Row = 2,
         .BetweenCommands =
             [](const TScratchDir& Dir) {
                 WriteFile(Dir / "a.pak", SampleWith([](auto& Pak) { Pak.Entries.resize(1); }));
             },
         .Seen = {"The archive has changed since it was listed: open it again."},
         .Rows = 3},
        {.Name = "the archive replaced by one with another entry at the row",
         .Archive = Whole,
         .BetweenCommands =
             [](const TScratchDir& Dir) {
                 // Names sit in fixed 64-byte records, so the file keeps its size and only the
                 // name differs from the listed maps/start.bsp.
                 WriteFile(Dir / "a.pak", SampleWith([](auto& Pak) { Pak.Entries[0].Name = "maps/end.bsp"; }));
             },
         .Seen = {"The archive has changed since it was listed: open it again."},
         .Rows = 3},
        {.Name = "the archive shrunk inside its directory",
         .Archive = Whole,
         .Row = 2,
         .BetweenCommands = [DirAt](const TScratchDir& Dir) { WriteFile(Dir / "a.pak", Cut(Sample(), DirAt + 100)); },
         .Seen = {"Read beyond end of file."},
         .Rows = 3},
        {.Name = "the null device as the destination",
         .Archive = Whole,
         .Row = 1,
         .Destination = [](const TScratchDir&) { return NullDevice(); },
         .Seen = {NotAFileSeen},
         .Rows = 3},

        {.Name = "the destination is the archive",
         .Archive = Whole,
         .Destination = InDir("a.pak"),
         .Seen = {"Cannot extract a file over its own archive: choose another destination."},
         .Rows = 3},
        // The archive's bytes are what tells it, however it was reached; a copy costs nothing.
        {.Name = "an identical copy of the archive as the destination",
         .Archive = Whole,
         .Arrange = [](const TScratchDir& Dir) { WriteFile(Dir / "copy.pak", Sample()); },
         .Destination = InDir("copy.pak"),
         .Seen = {"Cannot extract a file over its own archive: choose another destination."},
         .Rows = 3,
         .Left = Whole},
        {.Name = "a file of the archive's size with other bytes is replaced",
         .Archive = Whole,
         .Arrange = [](const TScratchDir& Dir) { WriteFile(Dir / "other.bin", std::string(Sample().size(), 'x')); },
         .Destination = InDir("other.bin"),
         .Rows = 3,
         .Left = "first entry"},
        {.Name = "a copy of the archive but for its last byte is replaced",
         .Archive = Whole,
         .Arrange =
             [](const TScratchDir& Dir) {
                 std::string Bytes = Sample();
                 // Same size and equal up to here, so only a comparison that runs to the very end
                 // tells the two apart.
                 Bytes.back() ^= 1;
                 WriteFile(Dir / "other.bin", Bytes);
             },
         .Destination = InDir("other.bin"),
         .Rows = 3,
         .Left = "first entry"},
        {.Name = "a copy of the archive but for one byte of its directory is replaced",
         .Archive = Whole,
         .Arrange =
             [DirAt](const TScratchDir& Dir) {
                 std::string Bytes = Sample();
                 // Byte 60 of the second record: the size and the data of the entries still match
                 // the archive.
                 Bytes[DirAt + 64 + 60] ^= 1;
                 WriteFile(Dir / "other.bin", Bytes);
             },
         .Destination = InDir("other.bin"),
         .Rows = 3,
         .Left = "first entry"},
    };
    // Sizes 0 to 11 all fall short of the twelve-byte header. Size 0 is an existing empty file, so
    // it gives a read error and not the message for a missing one.
    for (std::size_t Size = 0; Size < 12; ++Size)
        Rows.push_back({.Name = std::to_string(Size) + "-byte file",
                        .Archive = Cut(Whole, Size),
                        .Row = -1,
                        .Seen = {"Reading Error!"}});
    return Rows;
}
