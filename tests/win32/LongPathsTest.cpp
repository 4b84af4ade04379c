// Paths longer than MAX_PATH: typed into the real dialogs of the window, and through the strict
// files. Where the system's own dialog cannot take a name of some length (Wine's overflows), the
// bare dialog shows it first, in a process of its own, and the case says so instead of running.
#include "LongPaths.h"
#include "CaseName.h"
#include "DrivenWindow.h"
#include "FailureOf.h"
#include "PakBuilder.h"
#include "StrictFile.h"

#include <gtest/gtest.h>

namespace {

struct TLengthCase {
    std::size_t Length;
};

void PrintTo(const TLengthCase& Case, std::ostream* Out)
{
    *Out << Case.Length << " characters";
}

class ALongNameTyped : public ::testing::TestWithParam<TLengthCase>, protected TDrivenWindow {
protected:
    void SetUp() override { Window.Show(); }

    // Whether the system's dialog can take the name at all; the case is skipped when it cannot.
    bool DialogTakes(const std::string& Path)
    {
        const TBareDialogRun Bare = RunBareDialog(Path);
        Reason = Described(Bare, Path.size());
        if (Bare.Ending == TBareDialogRun::TEnding::Accepted) {
            EXPECT_EQ(Bare.Name, Path) << "the bare dialog gave back another name";
        }
        return Bare.Ending != TBareDialogRun::TEnding::Died && Bare.Ending != TBareDialogRun::TEnding::Stuck;
    }
    std::string Reason;
};

// Total lengths about MAX_PATH (260 with the ending zero) and well past it. Each archive opens and
// lists, each destination is written, or a box says why; the window carries on either way.
TEST_P(ALongNameTyped, OpensTheArchiveAndWritesTheDestinationOrSaysWhy)
{
    const std::size_t Length = GetParam().Length;
    MakeFolderLong(Dir / "archive");
    MakeFolderLong(Dir / "out");
    const std::string Archive = PathOfLength(Dir / "archive", Length, ".pak");
    const std::string Destination = PathOfLength(Dir / "out", Length, ".bin");
    ASSERT_EQ(Archive.size(), Length);
    ASSERT_EQ(Destination.size(), Length);
    const TTestPak Pak{"PACK", {{"maps/start.bsp", "first"}, {"progs/player.mdl", "the entry's bytes"}}};
    WriteLong(Archive, Pak.Bytes());
    if (!DialogTakes(Archive) || !DialogTakes(Destination))
        GTEST_SKIP() << "the system's own dialog, not the program: " << Reason;

    Open(Archive);
    EXPECT_EQ(User.Texts(), std::vector<std::string>{});
    EXPECT_EQ(ShownRows(*Window.List1), (std::vector<std::string>{"maps/start.bsp", "progs/player.mdl"}));
    EXPECT_EQ(Utf8(WindowTextW(TNativeAccess::Window(*Window.GroupBox1))), Archive);

    User.Forget();
    Extract(1, Destination);
    std::string Written;
    const bool Exists = ReadLong(Destination, Written);
    const auto Texts = User.Texts();
    if (Texts.empty()) {
        EXPECT_TRUE(Exists) << "no file and no box";
        EXPECT_EQ(Written, "the entry's bytes");
    } else {
        EXPECT_EQ(Texts.size(), 1u);
        EXPECT_FALSE(Exists) << "a box, yet the file is there: " << Texts[0];
    }
    EXPECT_TRUE(Window.Visible());
    EXPECT_EQ(User.UnexpectedDialogs(), 0);
}

INSTANTIATE_TEST_SUITE_P(Win32, ALongNameTyped,
                         ::testing::Values(TLengthCase{259}, TLengthCase{261}, TLengthCase{270}, TLengthCase{300},
                                           TLengthCase{400}),
                         [](const auto& Info) { return std::to_string(Info.param.Length) + "Characters"; });

// The current folder stays short (the system keeps it below MAX_PATH) and the path from it is
// long, written with slashes and through a folder it leaves again, which only the plain form
// resolves by itself.
std::string Relative(const TScratchDir& Dir, const std::string& Absolute)
{
    std::string Path = "x\\..\\" + Absolute.substr(Dir.Path().size() + 1);
    for (char& C : Path)
        if (C == '\\')
            C = '/';
    return Path;
}

struct TPathCase {
    const char* Name;
    std::size_t Length;
    bool Relative;
};

void PrintTo(const TPathCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class ALongPath : public ::testing::TestWithParam<TPathCase> {
protected:
    void SetUp() override
    {
        GetCurrentDirectoryW(MAX_PATH, Before);
        ASSERT_TRUE(SetCurrentDirectoryW(Utf16(Dir.Path()).c_str()));
    }
    void TearDown() override { SetCurrentDirectoryW(Before); }
    TScratchDir Dir;
    wchar_t Before[MAX_PATH] = {};
};

TEST_P(ALongPath, IsCreatedReplacedAndReadWhereItIsNamed)
{
    const auto& Case = GetParam();
    const std::string Where = PathOfLength(Dir.Path(), Case.Length, ".bin");
    ASSERT_EQ(Where.size(), Case.Length);
    const std::string Path = Case.Relative ? Relative(Dir, Where) : Where;

    TStrictFile Created = TStrictFile::Create(Path);
    Created.WriteExactly("first bytes", 11);
    Created.Close();
    std::string Bytes;
    ASSERT_TRUE(ReadLong(Where, Bytes)) << "not made where it is named";
    EXPECT_EQ(Bytes, "first bytes");

    TStrictFile Replacing = TStrictFile::OpenForReplacing(Path);
    Replacing.WriteExactly("FIRST", 5);
    Replacing.Close();
    TStrictFile Existing = TStrictFile::OpenExisting(Path);
    char Read[11];
    Existing.ReadExactly(Read, 11);
    EXPECT_EQ(std::string(Read, 11), "FIRST bytes");
    Existing.Close();

    TStrictFile Again = TStrictFile::Create(Path);
    Again.Close();
    ASSERT_TRUE(ReadLong(Where, Bytes));
    EXPECT_EQ(Bytes, "");
}

INSTANTIATE_TEST_SUITE_P(Win32, ALongPath,
                         ::testing::Values(TPathCase{"300 characters", 300, false},
                                           TPathCase{"400 characters", 400, false},
                                           TPathCase{"300 characters from the current folder", 300, true},
                                           TPathCase{"400 characters from the current folder", 400, true}),
                         [](const auto& Info) { return CaseName(Info.param.Name); });

// What the file calls ask of the name before they open it (its attributes, whether it is a
// folder) reaches the long path as well.
TEST(LongPaths, AreRefusedAsShortOnesWouldBe)
{
    for (const std::size_t Length : {300u, 400u}) {
        TScratchDir Dir;
        const std::string ReadOnly = PathOfLength(Dir.Path(), Length, ".bin");
        WriteLong(ReadOnly, "keep me");
        ASSERT_TRUE(SetFileAttributesW(Extended(ReadOnly).c_str(), FILE_ATTRIBUTE_READONLY));
        EXPECT_EQ(FailureOf([&] { TStrictFile::Create(ReadOnly); }), "5 File access denied") << Length;
        std::string Bytes;
        ASSERT_TRUE(ReadLong(ReadOnly, Bytes));
        EXPECT_EQ(Bytes, "keep me") << Length;
        SetFileAttributesW(Extended(ReadOnly).c_str(), FILE_ATTRIBUTE_NORMAL);

        const std::string Folder = PathOfLength(Dir.Path(), Length, "");
        MakeFolderLong(Folder);
        EXPECT_EQ(FailureOf([&] { TStrictFile::OpenExisting(Folder); }), "5 File access denied") << Length;
        EXPECT_EQ(FailureOf([&] { TStrictFile::Create(Folder); }), "5 File access denied") << Length;
    }
}

// No file system takes a single name of 300 characters: the system says so in its own ways (not
// found, a bad name, a missing folder), and the message says it plainly.
TEST(LongNames, ANameLongerThanTheVolumeTakesIsTooLong)
{
    TScratchDir Dir;
    const std::string Name(300, 'c');
    const std::string LongFolder = PathOfLength(Dir.Path(), 300, "");
    MakeFolderLong(LongFolder);
    const struct {
        const char* What;
        std::string Path;
    } Cases[] = {
        {"a file", Dir / Name},
        {"a folder", Dir / (Name + "\\a.bin")},
        {"a file in a long path", LongFolder + "\\" + Name},
    };
    for (const auto& Case : Cases) {
        EXPECT_EQ(FailureOf([&] { TStrictFile::Create(Case.Path); }), "206 I/O error 206") << Case.What;
        EXPECT_EQ(FailureOf([&] { TStrictFile::OpenExisting(Case.Path); }), "206 I/O error 206") << Case.What;
        EXPECT_FALSE(ExistsLong(Case.Path)) << Case.What;
    }
}

} // namespace
