// The system's file dialog and boxes where only Windows shows it: names outside the code page,
// the title, the help key through the application's loop. What every backend shows of them is
// the contract suite's (tests/contract).
#include "Application.h"
#include "Form.h"
#include "Native.h"
#include "OpenDialog.h"
#include "Scratch.h"
#include "Unit1.h"
#include "User.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Puts up a plain form as the main window, so that each test can tell whether a dialog or box
// blocked it. Its handle goes to the watcher, which judges by it what counts as modal.
class Dialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        Owner.SetClientSize(306, 146);
        Owner.Show();
    }
    // Declared before Main, which takes its handle during construction.
    TForm Owner{nullptr};
    HWND Main = TNativeAccess::Window(Owner);
};

// Typed as characters, in a folder given as the start, the name reaches the program as written:
// the system's ANSI code page (1252 here) holds none of these letters.
TEST_F(Dialogs, TheOpenDialogStartsInAndGivesBackNamesOutsideTheCodePage)
{
    TScratchDir Dir;
    const std::string Folder = Dir / "\xE6\x97\xA5\xE6\x9C\xAC \xC5\x81\xC3\xB3"
                                     "d\xC5\xBA"; // 日本 Łódź
    MakeFolder(Folder);
    TOpenDialog Dialog(nullptr);
    Dialog.InitialDir = Folder;
    TUser User;
    const std::string Typed = "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1.pak"; // Αθήνα.pak
    User.WillType(Typed);
    ASSERT_TRUE(Dialog.Execute());
    EXPECT_EQ(Dialog.FileName, Folder + "\\" + Typed);
    User.WillCancel();
    EXPECT_FALSE(Dialog.Execute());

    const auto Seen = User.Dialogs();
    ASSERT_EQ(Seen.size(), 2u);
    EXPECT_EQ(Seen[0].Folder, Folder);
    EXPECT_EQ(Seen[1].Folder, Folder) << "the dialog starts where the kept name is";
    EXPECT_EQ(Seen[1].Name, Typed);
}

TEST(Application, TheTitleIsTheExecutablesNameByTheTitleRule)
{
    // Follows the name of the test executable, so renaming that target changes the expected value.
    EXPECT_EQ(Application->Title(), "win32_platform_tests");
}

// The shortcut belongs to the main window and works through the application's own loop.
TEST(Application, TheF1KeyRunsHelpAndExitEndsTheLoop)
{
    Application->CreateForm(Form1);
    ASSERT_EQ(Application->MainForm(), Form1);
    TUser User;
    HWND List = TNativeAccess::Window(*Form1->List1);
    PostMessageW(List, WM_KEYDOWN, VK_F1, 1);
    PostMessageW(List, WM_KEYUP, VK_F1, static_cast<LPARAM>(0xC0000001));
    // Exit once the box has been seen: posted earlier, it would end the box's own loop too.
    std::thread Exit([&] {
        for (int Wait = 0; Wait < 2000 && User.Boxes().empty(); ++Wait)
            Sleep(10);
        PostMessageW(TNativeAccess::Window(*Form1), WM_COMMAND, TNativeAccess::Item(*Form1->Exit1).Command, 0);
    });
    Application->Run();
    Exit.join();
    EXPECT_FALSE(Form1->Visible());
    const auto Seen = User.Boxes();
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].Title, "QuickHelp");
    EXPECT_EQ(Seen[0].Text, "Just Open A Pak File from \"File->Open Pak File\" Menu\n"
                            "Doubleclick  or choose \"File->Extract This File\" menu to extract files");
    EXPECT_FALSE(Seen[0].Modal);
}

} // namespace
