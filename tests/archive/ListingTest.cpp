#include "Listing.h"
#include "Application.h"
#include "CaseName.h"
#include "Exceptions.h"
#include "PakBuilder.h"
#include "Process.h"
#include "Scratch.h"
#include "User.h"

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>

namespace {

// A case ends with rows and a reset bar, with a box, or with an exception. Rows listed before an
// exception stay in the list, so Rows and Error can both be filled.
struct TListingCase {
    const char* Name;
    std::string Bytes;
    std::vector<std::string> Rows;
    std::vector<std::string> Boxes;   // message boxes, in order
    std::optional<std::string> Error; // what leaves the command
    // False where the header cannot be read in full, since the earlier caption then stays. A wrong
    // signature or a bad directory is noticed after the caption has changed.
    bool CaptionSet = true;
    int Max = 0;
    int Position = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TListingCase. Failures then print the case name and not the raw bytes.
void PrintTo(const TListingCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

// An omitted offset or length leaves the header describing the directory really written; a given
// one lets the header contradict it.
std::string Pak(std::vector<TTestEntry> Entries, std::optional<std::int32_t> DirOffset = {},
                std::optional<std::int32_t> DirLength = {}, std::string Signature = "PACK")
{
    TTestPak Built;
    Built.Signature = std::move(Signature);
    Built.Entries = std::move(Entries);
    Built.DirOffset = DirOffset;
    Built.DirLength = DirLength;
    return Built.Bytes();
}

// Size counts from the start of the file: 12 + 2 * 64 + 60 = 200 keeps the header, two whole
// entries and 60 of the third entry's 64 bytes.
std::string CutShort(std::string Bytes, std::size_t Size)
{
    Bytes.resize(Size);
    return Bytes;
}

// The entries carry no data, so the directory starts right after the 12-byte header and entry n
// ends at 12 + n * 64. The cut sizes in the cases rely on this.
std::vector<TTestEntry> Numbered(int Count)
{
    std::vector<TTestEntry> Entries;
    for (int i = 0; i < Count; ++i)
        Entries.push_back({"file" + std::to_string(i), ""});
    return Entries;
}

std::vector<std::string> RowNames(int Count)
{
    std::vector<std::string> Names;
    for (int i = 0; i < Count; ++i)
        Names.push_back("file" + std::to_string(i));
    return Names;
}

// These constants must stay above the table: objects with dynamic initialisation in one source
// file are built in order of definition, and the table copies them.
const std::string Slashed = "progs/player.mdl";
// Fills the name field completely, leaving no room for a closing zero byte.
const std::string Full56(56, 'z');
const int Untouched = 100; // the bar's Max before each case

// The entry count is the directory length divided by 64, truncated toward zero: 127 gives 1, and
// 63 and -1 give 0. A length of -64 gives -1, which the progress bar refuses as its maximum.
// Literals with embedded zero bytes need an explicit length, or the string would end at the first
// zero.
const TListingCase ListingCases[] = {
    {"three entries in directory order",
     Pak({{"maps/start.bsp", "abc"}, {Slashed, "de"}, {Full56, "f"}}),
     {"maps/start.bsp", Slashed, Full56},
     {},
     {},
     true,
     3,
     0},
    {"a name whose first byte is zero is an empty row",
     Pak({{std::string("\0x", 2), "a"}, {"b", "b"}}),
     {"", "b"},
     {},
     {},
     true,
     2,
     0},
    {"8-bit names keep their bytes", Pak({{"caf\xe9\x80\xff", "a"}}), {"caf\xe9\x80\xff"}, {}, {}, true, 1, 0},
    {"entries pointing into the header are listed as they stand",
     Pak({{"a", "", 0, 12}, {"b", "", -5, -5}}),
     {"a", "b"},
     {},
     {},
     true,
     2,
     0},
    {"any two bytes after PA", Pak({{"a", "1"}}, {}, {}, "PA\x01\x02"), {"a"}, {}, {}, true, 1, 0},
    {"an empty directory inside the file", Pak({}, 12, 0), {}, {}, {}, true, 0, 0},
    {"an empty directory past the end", Pak({}, 1000000, 0), {}, {}, {}, true, 0, 0},
    {"a length of 127 is one entry", Pak(Numbered(2), {}, 127), RowNames(1), {}, {}, true, 1, 0},
    {"a length of 63 is none", Pak(Numbered(1), {}, 63), {}, {}, {}, true, 0, 0},
    {"a length of -1 is none", Pak(Numbered(1), {}, -1), {}, {}, {}, true, 0, 0},
    {"an empty file", "", {}, {"Reading Error!"}, {}, false, Untouched, 0},
    {"a 10-byte file", std::string("PACK\0\0\0\0\0\0", 10), {}, {"Reading Error!"}, {}, false, Untouched, 0},
    {"an 11-byte file", std::string(11, 'P'), {}, {"Reading Error!"}, {}, false, Untouched, 0},
    {"a zip file", Pak(Numbered(2), {}, {}, "PK\x03\x04"), {}, {"Error in PAK File!"}, {}, true, Untouched, 0},
    {"a directory that claims 100 entries and ends after 40",
     CutShort(Pak(Numbered(40), {}, 100 * 64), 12 + 40 * 64),
     RowNames(40),
     {},
     "Read beyond end of file",
     true,
     100,
     40},
    {"a directory cut inside an entry",
     CutShort(Pak(Numbered(3)), 12 + 2 * 64 + 60),
     RowNames(2),
     {},
     "Read beyond end of file",
     true,
     3,
     2},
    {"a negative directory offset", Pak({}, -12, 0), {}, {}, "I/O error 131", true, Untouched, 0},
    {"a directory length of -64",
     Pak(Numbered(1), {}, -64),
     {},
     {},
     "TProgressBar property out of range",
     true,
     Untouched,
     0},
};

class Listing : public ::testing::TestWithParam<TListingCase> {};

TEST_P(Listing, ShowsWhatTheArchiveHolds)
{
    const auto& Case = GetParam();
    TScratchDir Dir;
    const std::string Path = Dir / "case.pak";
    WriteFile(Path, Case.Bytes);

    TListBox List(nullptr);
    TGroupBox Frame(nullptr);
    TProgressBar Bar(nullptr);
    List.Add("from an earlier archive");
    Frame.SetCaption("/earlier.pak");
    Bar.SetMax(Untouched);
    TUser User;

    const int Descriptors = OpenDescriptors();
    std::optional<std::string> Error;
    try {
        ListArchive(Path, List, Frame, Bar);
    } catch (const Exception& E) {
        Error = E.Message();
    }

    EXPECT_EQ(Error, Case.Error);
    std::vector<std::string> Rows;
    for (int i = 0; i < List.Count(); ++i)
        Rows.push_back(List.Item(i));
    EXPECT_EQ(Rows, Case.Rows);
    EXPECT_EQ(List.ItemIndex(), -1);
    EXPECT_EQ(User.Texts(), Case.Boxes);
    EXPECT_EQ(Frame.Caption(), Case.CaptionSet ? Path : "/earlier.pak");
    EXPECT_EQ(Bar.Max(), Case.Max);
    EXPECT_EQ(Bar.Position(), Case.Position);
    EXPECT_EQ(OpenDescriptors(), Descriptors);
}

// GoogleTest accepts only unique names of letters, digits and underscores, so the free-text case
// names go through CaseName and must stay distinct afterwards.
INSTANTIATE_TEST_SUITE_P(Archives, Listing, ::testing::ValuesIn(ListingCases),
                         [](const auto& Info) { return CaseName(Info.param.Name); });

// How each backend draws the two kinds is checked with its own widgets (the Qt suites).
TEST(ListingMessages, ReadingErrorIsTheSimpleDialogAndTheSignatureErrorABoxBothAfterClosing)
{
    TScratchDir Dir;
    WriteFile(Dir / "short.pak", "PACK");
    WriteFile(Dir / "zip.pak", Pak({}, {}, {}, "PK\x03\x04"));
    TListBox List(nullptr);
    TGroupBox Frame(nullptr);
    TProgressBar Bar(nullptr);
    TUser User;
    const int Descriptors = OpenDescriptors();
    std::vector<bool> ClosedWhenShown;
    User.BeforeClosingBox = [&](const TBoxSeen&) {
        ClosedWhenShown.push_back(OpenDescriptors() == Descriptors);
        return true;
    };

    ListArchive(Dir / "short.pak", List, Frame, Bar);
    ListArchive(Dir / "zip.pak", List, Frame, Bar);

    // The simple dialog is modal and has no icon; MessageBoxA without an owner is not modal.
    const auto Boxes = User.Boxes();
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_TRUE(Boxes[0].Modal && Boxes[0].NoIcon);
    EXPECT_EQ(Boxes[0].Title, Application->Title());
    EXPECT_TRUE(!Boxes[1].Modal && Boxes[1].NoIcon);
    EXPECT_EQ(Boxes[1].Title, "Error");
    EXPECT_EQ(ClosedWhenShown, (std::vector<bool>{true, true}));
}

TEST(ListingProgress, ReturnsToZeroFromWhereverTheBarStood)
{
    TScratchDir Dir;
    WriteFile(Dir / "a.pak", Pak(Numbered(60)));
    TListBox List(nullptr);
    TGroupBox Frame(nullptr);
    TProgressBar Bar(nullptr);
    Bar.SetMax(100);
    // Sixty steps from 40 would pass the new maximum of 60, so the final zero has to come from a
    // reset and not from the arithmetic.
    Bar.SetPosition(40);
    ListArchive(Dir / "a.pak", List, Frame, Bar);
    EXPECT_EQ(Bar.Max(), 60);
    EXPECT_EQ(Bar.Position(), 0);
    EXPECT_EQ(List.Count(), 60);
}

TEST(ListingProgress, AFailureAfterAPartWayBarLeavesItWhereTheStepsTookIt)
{
    TScratchDir Dir;
    // The header claims 50 entries but the file ends after 20, so twenty steps succeed before a
    // read fails.
    WriteFile(Dir / "a.pak", CutShort(Pak(Numbered(20), {}, 50 * 64), 12 + 20 * 64));
    TListBox List(nullptr);
    TGroupBox Frame(nullptr);
    TProgressBar Bar(nullptr);
    Bar.SetMax(100);
    Bar.SetPosition(7);
    EXPECT_THROW(ListArchive(Dir / "a.pak", List, Frame, Bar), EInOutError);
    // 7 + 20 = 27: the bar is not reset before the first step, nor after a failure.
    EXPECT_EQ(Bar.Position(), 27);
}

TEST(ListingFiles, AMissingArchiveEmptiesTheListAndKeepsTheCaption)
{
    TScratchDir Dir;
    TListBox List(nullptr);
    TGroupBox Frame(nullptr);
    TProgressBar Bar(nullptr);
    List.Add("old");
    Frame.SetCaption("Pak File");
    // Three ways for the open to fail, each with its own message: no such file, no such folder,
    // and a path that is itself a folder.
    const struct {
        std::string Path;
        const char* Message;
    } Cases[] = {{Dir / "gone.pak", "File not found"},
                 {Dir / "no/folder.pak", "Invalid filename"},
                 {Dir.Path(), "File access denied"}};
    for (const auto& Case : Cases) {
        try {
            ListArchive(Case.Path, List, Frame, Bar);
            // Reached only if the call returned without throwing.
            ADD_FAILURE() << Case.Path;
        } catch (const EInOutError& Error) {
            EXPECT_EQ(Error.Message(), Case.Message);
        }
        EXPECT_EQ(List.Count(), 0);
        EXPECT_EQ(Frame.Caption(), "Pak File");
    }
}

TEST(ListingFiles, AReadOnlyArchiveListsAndAnUnreadableOneIsRefused)
{
    TScratchDir Dir;
    WriteFile(Dir / "ro.pak", Pak(Numbered(3)));
    WriteFile(Dir / "secret.pak", Pak(Numbered(3)));
    ::chmod((Dir / "ro.pak").c_str(), 0444);
    ::chmod((Dir / "secret.pak").c_str(), 0200);
    // Root passes over permission bits, so the listing must run as an ordinary user for mode 0200
    // to refuse the read. The result is 0 for the right rows, 99 for wrong ones, or the error code
    // of the exception, here 5 for denied access.
    const auto ListedAs = [&](const std::string& Path) {
        return RunUnprivileged([&] {
            TListBox List(nullptr);
            TGroupBox Frame(nullptr);
            TProgressBar Bar(nullptr);
            try {
                ListArchive(Path, List, Frame, Bar);
            } catch (const EInOutError& Error) {
                return Error.ErrorCode();
            }
            return List.Count() == 3 && List.Item(2) == "file2" ? 0 : 99;
        });
    };
    EXPECT_EQ(ListedAs(Dir / "ro.pak"), 0);
    EXPECT_EQ(ListedAs(Dir / "secret.pak"), 5);
}

} // namespace
