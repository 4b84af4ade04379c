// Names outside the system's ANSI code page through the window: the archive opens and lists,
// the caption shows its path as written, and the destination is the file of that name. Under
// the ANSI calls the system maps each name by its best-fit table first; the test prefix has the
// code page of the user who met it, 1252, where "Łódź" becomes "Lódz" and "日本" becomes "??".
#include "CaseName.h"
#include "DrivenWindow.h"
#include "Native.h"
#include "PakBuilder.h"
#include "Scratch.h"
#include "Unit1.h"
#include "User.h"
#include "WindowText.h"

#include <gtest/gtest.h>

#include <set>

namespace {

std::string Bytes(std::u8string_view Text)
{
    return std::string(Text.begin(), Text.end());
}

// Name as the ANSI calls hand it to the file system: through the code page and back.
std::wstring AnsiForm(const std::wstring& Name)
{
    std::string Narrow(Name.size() * 4, '\0');
    Narrow.resize(static_cast<std::size_t>(WideCharToMultiByte(CP_ACP, 0, Name.data(), static_cast<int>(Name.size()),
                                                               Narrow.data(), static_cast<int>(Narrow.size()), nullptr,
                                                               nullptr)));
    std::wstring Back(Narrow.size(), L'\0');
    Back.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, Narrow.data(), static_cast<int>(Narrow.size()),
                                                             Back.data(), static_cast<int>(Back.size()))));
    return Back;
}

std::wstring Wide(const std::string& Utf8Text)
{
    std::wstring Text(Utf8Text.size(), L'\0');
    Text.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Utf8Text.data(),
                                                             static_cast<int>(Utf8Text.size()), Text.data(),
                                                             static_cast<int>(Text.size()))));
    return Text;
}

// The names in a folder as the system lists them.
std::set<std::wstring> Listed(const std::wstring& Folder)
{
    std::set<std::wstring> Names;
    WIN32_FIND_DATAW Found;
    HANDLE Search = FindFirstFileW((Folder + L"\\*").c_str(), &Found);
    if (Search == INVALID_HANDLE_VALUE)
        return Names;
    do
        if (std::wstring(Found.cFileName) != L"." && std::wstring(Found.cFileName) != L"..")
            Names.insert(Found.cFileName);
    while (FindNextFileW(Search, &Found));
    FindClose(Search);
    return Names;
}

struct TNameCase {
    std::string Language;
    std::u8string Name;
    std::wstring WideName;
    // What code page 1252 makes of it; a '?' is no file name, and the ANSI calls fail with 123.
    std::wstring InCodePage;
};

void PrintTo(const TNameCase& Case, std::ostream* Out)
{
    *Out << Case.Language;
}

class ANameOutsideTheCodePage : public ::testing::TestWithParam<TNameCase>, protected TDrivenWindow {
protected:
    void SetUp() override { Window.Show(); }
};

// The archive lies in a folder of the same name, and the user's own files carry the names the
// best-fit table would make: the archive "Lódz\Lódz.pak" and the data "Lódz.bin".
TEST_P(ANameOutsideTheCodePage, OpensListsShowsItsPathAndIsTheOneWritten)
{
    const TNameCase& Case = GetParam();
    ASSERT_EQ(GetACP(), 1252u) << "the prefix's code page is not the one the cases are written for";
    ASSERT_EQ(AnsiForm(Case.WideName), Case.InCodePage);
    const std::string Name = Bytes(Case.Name);
    const std::wstring Folder = Wide(Dir.Path());
    const bool Decoy = Case.InCodePage != Case.WideName && Case.InCodePage.find(L'?') == std::wstring::npos;
    const std::string DecoyName = Utf8(Case.InCodePage);

    MakeFolder(Dir / Name);
    const TTestPak Pak{"PACK", {{"maps/start.bsp", "first"}, {"progs/player.mdl", "the entry's bytes"}}};
    WriteFile(Dir / (Name + "/" + Name + ".pak"), Pak.Bytes());
    std::set<std::wstring> Expected{Case.WideName, Case.WideName + L".bin"};
    if (Decoy) {
        MakeFolder(Dir / DecoyName);
        WriteFile(Dir / (DecoyName + "/" + DecoyName + ".pak"),
                  TTestPak{"PACK", {{"decoy/other.bsp", "not this one"}}}.Bytes());
        WriteFile(Dir / (DecoyName + ".bin"), "the user's own bytes");
        Expected.insert({Case.InCodePage, Case.InCodePage + L".bin"});
    }

    Open(Dir / (Name + "/" + Name + ".pak"));
    EXPECT_EQ(User.Texts(), std::vector<std::string>{});
    EXPECT_EQ(ShownRows(*Window.List1), (std::vector<std::string>{"maps/start.bsp", "progs/player.mdl"}));
    EXPECT_EQ(WindowTextW(TNativeAccess::Window(*Window.GroupBox1)),
              Folder + L"\\" + Case.WideName + L"\\" + Case.WideName + L".pak");

    Extract(1, Dir / (Name + ".bin"));
    EXPECT_EQ(User.Texts(), std::vector<std::string>{});
    if (Decoy) {
        EXPECT_EQ(ReadFile(Dir / (DecoyName + ".bin")), "the user's own bytes");
    }
    EXPECT_EQ(Listed(Folder), Expected);
    ASSERT_TRUE(FileExists(Dir / (Name + ".bin")));
    EXPECT_EQ(ReadFile(Dir / (Name + ".bin")), "the entry's bytes");
}

INSTANTIATE_TEST_SUITE_P(Win32, ANameOutsideTheCodePage,
                         ::testing::Values(TNameCase{"Polish", u8"Łódź", L"Łódź", L"Lódz"},
                                           TNameCase{"Greek", u8"Αθήνα", L"Αθήνα", L"????a"},
                                           TNameCase{"Cyrillic", u8"Москва", L"Москва", L"??????"},
                                           TNameCase{"Japanese", u8"日本", L"日本", L"??"},
                                           TNameCase{"plain", u8"plain", L"plain", L"plain"}),
                         [](const auto& Info) { return CaseName(Info.param.Language); });

} // namespace
