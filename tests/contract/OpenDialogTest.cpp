// What the open dialog keeps and what it asks, the same on every backend: the user's answers
// through TUser, the headless backend's too.
#include "OpenDialogFixture.h"

namespace {

// Runs the dialog with queued answers and checks its fields, the user's notes and the files on
// disk afterwards. It looks at nothing that is drawn, so it also holds where a dialog has no
// window and no filter entry can be picked.
struct OpenDialog : TOpenDialogFixture {
    OpenDialog() : TOpenDialogFixture("Pak Files(*.pak)|*.pak|All files(*.*)|*.*") {}
};

TEST_F(OpenDialog, TakesANameThatDoesNotExistAndOneThatDoesWithoutAQuestion)
{
    WriteFile(Dir / "there.bin", "here");
    // One name is new, one lies in a folder that does not exist, and one is a file already there.
    for (const std::string& Name : {Dir / "new.pak", Dir / "no folder/missing.pak", Dir / "there.bin"}) {
        User.WillType(Name);
        ASSERT_TRUE(Dialog.Execute()) << Name;
        EXPECT_EQ(Dialog.FileName, Name);
    }
    EXPECT_EQ(User.Dialogs().size(), 3u);
    EXPECT_TRUE(User.Boxes().empty()) << "a question was asked";
    // Accepting a name only stores it: the existing file keeps its content and the new one is not
    // created.
    EXPECT_EQ(ReadFile(Dir / "there.bin"), "here");
    EXPECT_FALSE(FileExists(Dir / "new.pak"));
}

TEST_F(OpenDialog, ACancelLeavesTheNameTheEntryAndTheFilesAsTheyWere)
{
    WriteFile(Dir / "kept.pak", "here");
    const struct {
        const char* Name;
        std::string FileName;
        int FilterIndex;
    } Cases[] = {
        {"a kept name", Dir / "kept.pak", 2},
        {"no name", "", 1},
        {"an entry outside the filter", Dir / "kept.pak", 7},
    };
    for (const auto& Case : Cases) {
        Dialog.FileName = Case.FileName;
        Dialog.FilterIndex = Case.FilterIndex;
        User.WillCancel();
        EXPECT_FALSE(Dialog.Execute()) << Case.Name;
        EXPECT_EQ(Dialog.FileName, Case.FileName) << Case.Name;
        EXPECT_EQ(Dialog.FilterIndex, Case.FilterIndex) << Case.Name;
        EXPECT_EQ(Dialog.InitialDir, Dir.Path()) << Case.Name;
    }
    EXPECT_EQ(User.Dialogs().size(), std::size(Cases));
    // A dialog with no queued answer may be cancelled too, so this shows that each one met the
    // cancel meant for it.
    EXPECT_EQ(User.UnexpectedDialogs(), 0);
    EXPECT_TRUE(User.Boxes().empty());
    EXPECT_EQ(ReadFile(Dir / "kept.pak"), "here");
}

} // namespace
