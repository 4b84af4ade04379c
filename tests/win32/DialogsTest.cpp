// The system's file dialog and boxes as the program uses them, answered by a user thread that
// finds each one on screen.
#include "Application.h"
#include "Exceptions.h"
#include "Form.h"
#include "MessageBoxes.h"
#include "Native.h"
#include "OpenDialog.h"
#include "Scratch.h"
#include "Unit1.h"
#include "Watcher.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        Owner.SetClientSize(306, 146);
        Owner.Show();
    }
    TForm Owner{nullptr};
    HWND Main = TNativeAccess::Window(Owner);
};

TEST_F(Dialogs, TheOpenDialogShowsTheFilterAsWrittenAndTakesANameThatDoesNotExist)
{
    TScratchDir Dir;
    TOpenDialog Dialog(nullptr);
    Dialog.InitialDir = Dir.Path();
    Dialog.Filter = "Pak Files(*.pak)|*.pak|All files(*.*)|*.*";
    TWatcher User(Main);
    const std::string Typed = Dir / "none\\missing.pak";
    User.WillType(Typed);
    ASSERT_TRUE(Dialog.Execute());
    EXPECT_EQ(Dialog.FileName, Typed);
    EXPECT_EQ(Dialog.FilterIndex, 1);

    const auto Seen = User.Dialogs();
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].Filters, (std::vector<std::string>{"Pak Files(*.pak)", "All files(*.*)"}));
    EXPECT_EQ(Seen[0].SelectedFilter, "Pak Files(*.pak)");
    EXPECT_EQ(Seen[0].Title, "Open");
    EXPECT_TRUE(Seen[0].Modal) << "the main window stayed usable";
    EXPECT_TRUE(User.Boxes().empty()) << "a question was asked";
}

TEST_F(Dialogs, TheOpenDialogKeepsTheNameAndFilterEntryAndACancelChangesNothing)
{
    TScratchDir Dir;
    WriteFile(Dir / "old.bin", "here");
    TOpenDialog Dialog(nullptr);
    Dialog.Filter = "Pak Files(*.pak)|*.pak|All files(*.*)|*.*";
    Dialog.FilterIndex = 2;
    TWatcher User(Main);
    User.WillType(Dir / "old.bin");
    ASSERT_TRUE(Dialog.Execute());
    EXPECT_EQ(Dialog.FileName, Dir / "old.bin");
    EXPECT_EQ(Dialog.FilterIndex, 2);
    User.WillCancel();
    EXPECT_FALSE(Dialog.Execute());
    EXPECT_EQ(Dialog.FileName, Dir / "old.bin");

    const auto Seen = User.Dialogs();
    ASSERT_EQ(Seen.size(), 2u);
    EXPECT_EQ(Seen[0].SelectedFilter, "All files(*.*)");
    EXPECT_EQ(Seen[1].Name, "old.bin");
    EXPECT_EQ(Seen[1].Folder, Dir.Path()) << "the dialog starts where the kept name is";
    EXPECT_TRUE(User.Boxes().empty()) << "replacing an existing file was questioned";
    EXPECT_EQ(ReadFile(Dir / "old.bin"), "here");
}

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
    TWatcher User(Main);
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

TEST_F(Dialogs, TheSimpleMessageIsModalWithTheApplicationsTitleAndNoIcon)
{
    TWatcher User(Main);
    ShowMessage("Reading Error!");
    const auto Seen = User.Boxes();
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].Text, "Reading Error!");
    EXPECT_EQ(Seen[0].Title, Application->Title());
    EXPECT_TRUE(Seen[0].NoIcon);
    EXPECT_TRUE(Seen[0].Modal);
    EXPECT_TRUE(IsWindowEnabled(Main));
}

TEST_F(Dialogs, AMessageBoxWithNoOwnerLeavesTheMainWindowUsable)
{
    TWatcher User(Main);
    MessageBoxA(nullptr, "Vostrel v1.0\r\nOstrand Version\r\nby Tessaron", "About...", MB_OK);
    const auto Seen = User.Boxes();
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].Title, "About...");
    EXPECT_EQ(Seen[0].Text, "Vostrel v1.0\r\nOstrand Version\r\nby Tessaron");
    EXPECT_FALSE(Seen[0].Modal);
}

TEST_F(Dialogs, WhatEscapesAHandlerIsShownInTheModalErrorBox)
{
    TWatcher User(Main);
    int After = 0;
    Application->Dispatch([](TObject*) { throw EInOutError(2); }, nullptr);
    Application->Dispatch([](TObject*) { throw EInOutError(131); }, nullptr);
    Application->Dispatch([](TObject*) { throw Exception("Reading Error!"); }, nullptr);
    Application->Dispatch([&](TObject*) { ++After; }, nullptr);
    const auto Seen = User.Boxes();
    ASSERT_EQ(Seen.size(), 3u);
    EXPECT_EQ(Seen[0].Text, "File not found.");
    EXPECT_EQ(Seen[1].Text, "I/O error 131.");
    EXPECT_EQ(Seen[2].Text, "Reading Error!");
    for (const auto& Box : Seen) {
        EXPECT_EQ(Box.Title, Application->Title());
        EXPECT_TRUE(Box.ErrorIcon);
        EXPECT_TRUE(Box.Modal);
    }
    EXPECT_EQ(After, 1);
}

TEST(Application, TheTitleIsTheExecutablesNameByTheTitleRule)
{
    EXPECT_EQ(Application->Title(), "win32_platform_tests");
}

// The shortcut belongs to the main window and works through the application's own loop.
TEST(Application, TheF1KeyRunsHelpAndExitEndsTheLoop)
{
    Application->CreateForm(Form1);
    ASSERT_EQ(Application->MainForm(), Form1);
    TWatcher User(TNativeAccess::Window(*Form1));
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
    EXPECT_EQ(Seen[0].Text, "Just Open A Pak File from \"File->Open Pak File\" Menu\r\n"
                            "Doubleclick  or choose \"File->Extract This File\" menu to extract files");
    EXPECT_FALSE(Seen[0].Modal);
}

} // namespace
