// The strict files on the Windows file calls: the system's own error codes reach the messages.
#include "StrictFile.h"
#include "CaseName.h"
#include "EmptiedFile.h"
#include "Exceptions.h"
#include "FailureOf.h"
#include "Scratch.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One refused opening. Arrange runs inside the test, because the path depends on a scratch folder
// that does not exist yet when the table of cases is built.
struct TOpenCase {
    std::string Name;
    std::function<std::string(const TScratchDir&)> Arrange; // gives the path
    // True sends the path to EmptiedFile, false to TStrictFile::OpenExisting.
    bool Create = false;
    // The code, a space and the message, joined as FailureOf joins them, since the two are
    // compared whole.
    std::string Failure;
};

// Googletest finds this through the type's namespace and prints the case by its name; without it a
// failure would show the bytes of the struct.
void PrintTo(const TOpenCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

std::string FileWithAttributes(const TScratchDir& Dir, DWORD Attributes)
{
    const std::string Path = Dir / "marked.bin";
    WriteFile(Path, "keep me");
    // The file is written before it is marked, as a read-only one would refuse the write. The
    // attributes are read back under a mask, so other bits the system sets do not matter, while a
    // dropped one is reported instead of the case quietly testing an ordinary file.
    if (!SetFileAttributesA(Path.c_str(), Attributes) || (GetFileAttributesA(Path.c_str()) & Attributes) != Attributes)
        ADD_FAILURE() << "the system did not keep the attributes";
    return Path;
}

class OpeningFails : public ::testing::TestWithParam<TOpenCase> {};

TEST_P(OpeningFails, WithTheSystemsCodeAndItsMessage)
{
    TScratchDir Dir;
    const std::string Path = GetParam().Arrange(Dir);
    // Stays empty when the path is missing or is a folder; there is then no content to compare
    // after the attempt.
    const std::string Before = FileExists(Path) && !(GetFileAttributesA(Path.c_str()) & FILE_ATTRIBUTE_DIRECTORY)
                                   ? ReadFile(Path)
                                   : std::string();
    const auto Open = [&] {
        if (GetParam().Create)
            EmptiedFile(Path);
        else
            TStrictFile::OpenExisting(Path);
    };
    // An opening that succeeds fails here too, because FailureOf then gives "no failure".
    EXPECT_EQ(FailureOf(Open), GetParam().Failure);
    if (!Before.empty()) {
        EXPECT_EQ(ReadFile(Path), Before) << "a refused file was cut";
    }
}

// The system tells a missing name from a missing folder on the way to it: "none.pak" gives 2,
// "none\a.pak" gives 3. The last argument makes the test names from the case names, whose spaces
// googletest does not allow.
INSTANTIATE_TEST_SUITE_P(
    Win32, OpeningFails,
    ::testing::Values(
        TOpenCase{"a missing file", [](auto& Dir) { return Dir / "none.pak"; }, false, "2 File not found"},
        TOpenCase{"a file in a missing folder", [](auto& Dir) { return Dir / "none\\a.pak"; }, false,
                  "3 Invalid filename"},
        TOpenCase{"a folder", [](auto& Dir) { return Dir.Path(); }, false, "5 File access denied"},
        TOpenCase{"a destination in a missing folder", [](auto& Dir) { return Dir / "none\\out.bin"; }, true,
                  "3 Invalid filename"},
        TOpenCase{"a folder as the destination",
                  [](auto& Dir) {
                      // The folder has to stand there first; otherwise "sub" would be a free name
                      // and creating a file of that name would succeed.
                      CreateDirectoryA((Dir / "sub").c_str(), nullptr);
                      return Dir / "sub";
                  },
                  true, "5 File access denied"},
        TOpenCase{"a read-only destination", [](auto& Dir) { return FileWithAttributes(Dir, FILE_ATTRIBUTE_READONLY); },
                  true, "5 File access denied"},
        TOpenCase{"a hidden destination", [](auto& Dir) { return FileWithAttributes(Dir, FILE_ATTRIBUTE_HIDDEN); },
                  true, "5 File access denied"},
        TOpenCase{"a system file as the destination",
                  [](auto& Dir) { return FileWithAttributes(Dir, FILE_ATTRIBUTE_SYSTEM); }, true,
                  "5 File access denied"}),
    [](const auto& Info) { return CaseName(Info.param.Name); });

TEST(StrictFile, AFileAnotherProgramHoldsWithoutSharingIsCode32)
{
    TScratchDir Dir;
    WriteFile(Dir / "held.bin", "held");
    // A share mode of 0 keeps out every other opening, even one that only reads, so both calls
    // below meet the sharing violation, 32, for as long as Held is open.
    HANDLE Held = CreateFileA((Dir / "held.bin").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(Held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(FailureOf([&] { EmptiedFile(Dir / "held.bin"); }), "32 I/O error 32");
    EXPECT_EQ(FailureOf([&] { TStrictFile::OpenExisting(Dir / "held.bin"); }), "32 I/O error 32");
    // Let go before the content is read back, which would meet the same refusal.
    CloseHandle(Held);
    EXPECT_EQ(ReadFile(Dir / "held.bin"), "held");
}

TEST(StrictFile, AReadOnlyArchiveOpensAndOthersMayStillWriteIt)
{
    TScratchDir Dir;
    WriteFile(Dir / "a.pak", "PACKdata");
    // With this attribute the system refuses write access, so the opening below succeeds only if
    // it can do without it.
    ASSERT_TRUE(SetFileAttributesA((Dir / "a.pak").c_str(), FILE_ATTRIBUTE_READONLY));
    TStrictFile Pak = TStrictFile::OpenExisting(Dir / "a.pak");
    char Bytes[4];
    Pak.ReadExactly(Bytes, 4);
    EXPECT_EQ(std::string(Bytes, 4), "PACK");
    Pak.Close();

    WriteFile(Dir / "b.pak", "PACKdata");
    TStrictFile Open = TStrictFile::OpenExisting(Dir / "b.pak");
    // Asks for writing while Open still holds the file. The share modes must agree both ways: this
    // call allows the access Open has, and Open must have allowed writing.
    HANDLE Other = CreateFileA((Dir / "b.pak").c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(Other, INVALID_HANDLE_VALUE) << "the archive is held against writers: " << GetLastError();
    CloseHandle(Other);
}

TEST(StrictFile, ReadsSeeksAndWritesFailWithTheirCodes)
{
    TScratchDir Dir;
    WriteFile(Dir / "a.pak", "0123456789");
    TStrictFile Pak = TStrictFile::OpenExisting(Dir / "a.pak");
    // A position before the start is refused by the seek itself, with the system's 131.
    EXPECT_EQ(FailureOf([&] { Pak.Seek(-1); }), "131 I/O error 131");
    // Going past the end is no failure yet: position 1048576 in a file of 10 bytes is accepted,
    // and only the read there gives 100.
    Pak.Seek(1 << 20);
    char Byte;
    EXPECT_EQ(FailureOf([&] { Pak.ReadExactly(&Byte, 1); }), "100 Read beyond end of file");
    // From position 8 only the bytes "8" and "9" are left, so a read of 4 comes up short and fails
    // just as one with nothing left does.
    Pak.Seek(8);
    char Two[4];
    EXPECT_EQ(FailureOf([&] { Pak.ReadExactly(Two, 4); }), "100 Read beyond end of file");
    EXPECT_EQ(FailureOf([&] { Pak.WriteExactly("x", 1); }), "5 File access denied");
    Pak.Close();
    // The first Close gives up the file, so a second one is an error with its own code, 103.
    EXPECT_EQ(FailureOf([&] { Pak.Close(); }), "103 I/O error 103");
    EXPECT_EQ(ReadFile(Dir / "a.pak"), "0123456789");
}

TEST(StrictFile, CreateCutsAnExistingFileAndWritesTheBytes)
{
    TScratchDir Dir;
    // Longer than what replaces it: if the file were not cut, 997 of the old bytes would still
    // follow "new".
    WriteFile(Dir / "out.bin", std::string(1000, 'o'));
    TStrictFile Out = EmptiedFile(Dir / "out.bin");
    Out.WriteExactly("new", 3);
    Out.Close();
    EXPECT_EQ(ReadFile(Dir / "out.bin"), "new");
}

// Each is a device whatever folder it stands in; none is opened, so none waits or takes bytes.
TEST(StrictFile, ADeviceNameIsRefusedAsNoFile)
{
    TScratchDir Dir;
    // The names vary in case, extension and folder, since none of these stops Windows from taking
    // a name for a device.
    for (const std::string& Name : {std::string("NUL"), Dir / "nul.txt", Dir / "COM1", Dir / "com2.txt", Dir / "con",
                                    Dir / "AUX.bin", Dir / "lpt1"}) {
        EXPECT_THROW(EmptiedFile(Name), ENotAFile) << Name;
        EXPECT_THROW(TStrictFile::OpenExisting(Name), ENotAFile) << Name;
    }
}

TEST(StrictFile, TheSameFileByAnyPathOrCaseIsRecognisedAndACopyIsNot)
{
    TScratchDir Dir;
    WriteFile(Dir / "a.pak", "PACK");
    WriteFile(Dir / "copy.pak", "PACK");
    const TStrictFile Pak = TStrictFile::OpenExisting(Dir / "a.pak");
    // Only the case differs, so a comparison of the paths as text would call these two files.
    EXPECT_TRUE(Pak.IsSameFileAs(TStrictFile::OpenForReplacing(Dir / "A.PAK")));
    char Short[MAX_PATH] = {};
    ASSERT_GT(GetShortPathNameA((Dir / "a.pak").c_str(), Short, MAX_PATH), 0u);
    EXPECT_TRUE(Pak.IsSameFileAs(TStrictFile::OpenForReplacing(Short)));
    // No folder "sub" is made here: Windows folds the ".." away in the path's text before it looks
    // on the disk.
    EXPECT_TRUE(Pak.IsSameFileAs(TStrictFile::OpenForReplacing(Dir / "sub\\..\\a.pak"))) << "through ..";
    // The same bytes under another name: it is the file that counts, not its content.
    EXPECT_FALSE(Pak.IsSameFileAs(TStrictFile::OpenForReplacing(Dir / "copy.pak")));
    // OpenForReplacing was given the archive itself three times and must not have cut it.
    EXPECT_EQ(ReadFile(Dir / "a.pak"), "PACK");
}

} // namespace
