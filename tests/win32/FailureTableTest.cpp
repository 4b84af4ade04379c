// The failure table on Windows, through the window's own commands: the rows both systems share
// and the Windows-only ones. The user (a thread of the test) types the archive's and the
// destination's names into the real dialogs and closes the real boxes; the texts are the ones
// the Linux build shows.
#include "FailureTable.h"
#include "Application.h"
#include "CaseName.h"
#include "Native.h"
#include "RunHandler.h"
#include "Scratch.h"
#include "Unit1.h"
#include "User.h"

#include <gtest/gtest.h>

namespace {

class FailureTable : public ::testing::TestWithParam<TFailureRow> {};

TEST_P(FailureTable, ShowsWhatTheLinuxBuildShowsAndLeavesTheSameOnDisk)
{
    const TFailureRow& Row = GetParam();
    TScratchDir Dir;
    const std::string ArchivePath = Dir / Row.ArchiveName;
    if (Row.Archive)
        WriteFile(ArchivePath, *Row.Archive);
    if (Row.ReadOnlyArchive) {
        MakeReadOnly(ArchivePath);
        ASSERT_TRUE(GetFileAttributesA(ArchivePath.c_str()) & FILE_ATTRIBUTE_READONLY);
    }
    if (Row.Arrange)
        Row.Arrange(Dir);
    const std::string Destination = DestinationOf(Row, Dir);
    ASSERT_FALSE(Destination.empty());
    const bool DestinationWasThere = Destination == NullDevice() || FileExists(Destination);

    TForm1 Window(nullptr);
    Window.Show();
    TUser User;
    User.WillType(ArchivePath);
    RunHandler([&](TObject* Sender) { Window.OpenPakFile1Click(Sender); }, &Window);
    if (Row.Row >= 0) {
        if (Row.BetweenCommands)
            Row.BetweenCommands(Dir);
        Window.List1->SetItemIndex(Row.Row);
        User.WillType(Destination);
        RunHandler([&](TObject* Sender) { Window.List1DblClick(Sender); }, Window.List1);
    }

    EXPECT_EQ(User.Texts(), Row.Seen);
    // The listing's own "Error in PAK File!" box is titled "Error"; every other box is the
    // application's.
    for (const TBoxSeen& Box : User.Boxes()) {
        EXPECT_EQ(Box.Title, Box.Text == "Error in PAK File!" ? "Error" : Application->Title()) << Box.Text;
    }
    EXPECT_EQ(User.UnexpectedDialogs(), 0);
    EXPECT_EQ(Window.List1->Count(), Row.Rows);
    EXPECT_EQ(Window.p1->Position(), Row.Bar);
    if (Row.Left) {
        EXPECT_EQ(FileExists(Destination) ? ReadFile(Destination) : "(no file)", *Row.Left);
    } else if (!DestinationWasThere) {
        EXPECT_FALSE(FileExists(Destination)) << "a destination was created";
    }
    if (Row.Archive && !Row.BetweenCommands) {
        EXPECT_EQ(ReadFile(ArchivePath), *Row.Archive) << "the archive was changed";
    }
}

const auto RowName = [](const auto& Info) { return CaseName(Info.param.Name); };
INSTANTIATE_TEST_SUITE_P(Shared, FailureTable, ::testing::ValuesIn(SharedFailureRows()), RowName);
INSTANTIATE_TEST_SUITE_P(Windows, FailureTable, ::testing::ValuesIn(WindowsFailureRows()), RowName);

} // namespace
