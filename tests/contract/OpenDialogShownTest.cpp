// What the open dialog shows and what the user's choices in it do, the same on every backend
// that draws. Where the backends once differed, the system's own dialog (Win32) decides.
#include "OpenDialogFixture.h"

namespace {

// Each case queues what the user will do, runs Execute, and then reads from User.Dialogs() what
// each dialog showed when it opened. The answer has to be queued before Execute, which returns
// only when the dialog has been answered. Answers are used up in the order they were queued, and
// the notes are in the order the dialogs opened. The texts here are those of the filter given to
// the fixture, in the same order, and FilterIndex counts them from 1.
const std::vector<std::string> ThreeEntries{"Pak Files(*.pak)", "Text and archives", "All files(*.*)"};

struct OpenDialogShown : TOpenDialogFixture {
    // Text and pattern alternate, divided by "|". The second entry has two patterns joined by ";"
    // and still counts as one entry.
    OpenDialogShown() : TOpenDialogFixture("Pak Files(*.pak)|*.pak|Text and archives|*.txt;*.pak|All files(*.*)|*.*") {}
};

TEST_F(OpenDialogShown, IsModalTitledOpenAndShowsEachFilterEntryAsWritten)
{
    User.WillType(Dir / "a.pak");
    ASSERT_TRUE(Dialog.Execute());
    const auto Seen = User.Dialogs();
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].Title, "Open");
    EXPECT_EQ(Seen[0].Filters, ThreeEntries);
    EXPECT_EQ(Seen[0].SelectedFilter, ThreeEntries[0]);
    EXPECT_EQ(Seen[0].Folder, Dir.Path());
    EXPECT_EQ(Seen[0].Name, "");
    EXPECT_TRUE(Seen[0].Modal) << "the window stayed usable";
}

// The system's dialog starts on the first entry for an index outside the entries, and an
// accepted name brings back the entry it was accepted under.
TEST_F(OpenDialogShown, StartsOnTheEntryOfTheIndexOrOnTheFirstForAnIndexOutsideTheEntries)
{
    const struct {
        int FilterIndex;
        int Shown; // counted from 1
    } Cases[] = {{1, 1}, {2, 2}, {3, 3}, {0, 1}, {-1, 1}, {4, 1}, {5, 1}, {1000, 1}};
    for (const auto& Case : Cases) {
        for (const bool Accept : {false, true}) {
            Dialog.FilterIndex = Case.FilterIndex;
            // Drops the notes of the run before, so that one dialog is expected in each pass.
            User.Forget();
            if (Accept)
                User.WillType(Dir / "a.pak");
            else
                User.WillCancel();
            EXPECT_EQ(Dialog.Execute(), Accept);
            const auto Seen = User.Dialogs();
            ASSERT_EQ(Seen.size(), 1u) << Case.FilterIndex;
            EXPECT_EQ(Seen[0].SelectedFilter, ThreeEntries[static_cast<std::size_t>(Case.Shown - 1)])
                << Case.FilterIndex;
            // An index of 1000 shows the first entry. Accepting then writes 1 back, while
            // cancelling leaves 1000 as it was.
            EXPECT_EQ(Dialog.FilterIndex, Accept ? Case.Shown : Case.FilterIndex)
                << Case.FilterIndex << (Accept ? " accepted" : " cancelled");
        }
    }
}

TEST_F(OpenDialogShown, TheEntryChosenIsKeptOnlyWhenTheNameIsAccepted)
{
    // The user picks the third entry and then cancels, so the index must stay at 1.
    User.WillCancel(3);
    EXPECT_FALSE(Dialog.Execute());
    EXPECT_EQ(Dialog.FilterIndex, 1);
    User.WillType(Dir / "a.pak", 3);
    ASSERT_TRUE(Dialog.Execute());
    EXPECT_EQ(Dialog.FilterIndex, 3);
    User.WillType(Dir / "b.pak", 2);
    ASSERT_TRUE(Dialog.Execute());
    EXPECT_EQ(Dialog.FilterIndex, 2);
    User.WillCancel();
    EXPECT_FALSE(Dialog.Execute());
    // SelectedFilter is noted before the user's own choice is made, so it tells where each dialog
    // started: on 1 after the cancelled choice of 3, then on 3, then on 2.
    const auto Seen = User.Dialogs();
    ASSERT_EQ(Seen.size(), 4u);
    EXPECT_EQ(Seen[1].SelectedFilter, ThreeEntries[0]) << "the cancelled choice was kept";
    EXPECT_EQ(Seen[2].SelectedFilter, ThreeEntries[2]);
    EXPECT_EQ(Seen[3].SelectedFilter, ThreeEntries[1]);
}

TEST_F(OpenDialogShown, ShowsTheKeptNameInItsFolderAndAnEmptyNameBoxOnceTheNameIsCleared)
{
    // The folder has to exist for the second dialog to be able to start in it.
    MakeFolder(Dir / "sub");
    User.WillType(Dir / "sub/x.pak");
    ASSERT_TRUE(Dialog.Execute());
    User.WillCancel();
    EXPECT_FALSE(Dialog.Execute());
    // The cancel before this left the name in place. Only clearing it sends the next dialog back
    // to InitialDir.
    Dialog.FileName.clear();
    User.WillCancel();
    EXPECT_FALSE(Dialog.Execute());
    const auto Seen = User.Dialogs();
    ASSERT_EQ(Seen.size(), 3u);
    EXPECT_EQ(Seen[1].Folder, Dir / "sub") << "the dialog starts where the kept name is";
    EXPECT_EQ(Seen[1].Name, "x.pak");
    EXPECT_EQ(Seen[2].Folder, Dir.Path()) << "without a name it starts in the initial folder";
    EXPECT_EQ(Seen[2].Name, "") << "the name of the last use stayed in the box";
}

} // namespace
