/*
 * Drives the extract command through the main window: the tests write an archive, list it with
 * Open, extract by double-click or from the menu, and then look at the dialogs, the boxes and the
 * files on disk. User holds the answers to coming dialogs and a growing record of what was shown,
 * so an answer is given before the action that needs it, and the counts include the dialog of Open
 * itself. Rows are numbered from 0. Whether a copy was made is judged by the files in Dir.
 */
#include "PakBuilder.h"
#include "Window.h"

#include <QDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using ExtractCommand = TWindowTest;

// 70000 + 16 = 70016 bytes, more than 65536, the unit in which the last test here sizes its entry.
// The different ending shows that the tail of the entry arrives as well.
const std::string Third = std::string(70000, 'c') + "end of the third";

// Gives the same bytes on each call, so a test can compare the archive on disk with a fresh
// Sample() to show that it was not touched.
std::string Sample()
{
    TTestPak Pak;
    Pak.Entries = {{"first", "1111"}, {"second", "2222"}, {"sound/third.wav", Third}};
    return Pak.Bytes();
}

TEST_F(ExtractCommand, ADoubleClickedRowIsCopiedToTheTypedName)
{
    WriteFile(Dir / "pak0.pak", Sample());
    Open(Dir / "pak0.pak");
    User.WillType(Dir / "third.wav");
    DoubleClickRow(2);

    // Dialog 0 is the one Open used and dialog 1 asks for the destination. ASSERT ends the test
    // before an index past the end.
    ASSERT_EQ(User.Dialogs().size(), 2u);
    const auto Dialog = User.Dialogs()[1];
    EXPECT_EQ(Dialog.Name, "");
    EXPECT_EQ(Dialog.Filters, std::vector<std::string>{"All Files(*.*)"});
    EXPECT_EQ(Dialog.Folder, QDir::homePath().toStdString()); // "c:\windows\desktop\" is no folder here
    EXPECT_EQ(ReadFile(Dir / "third.wav"), Third);
    EXPECT_EQ(Form1->p1->Position(), 0);
    EXPECT_TRUE(User.Boxes().empty());
}

TEST_F(ExtractCommand, TheMenuCommandExtractsTheSelectedRowAndDoesNothingWithoutOne)
{
    WriteFile(Dir / "pak0.pak", Sample());
    Open(Dir / "pak0.pak");
    Choose(Form1->ExtractSelectedFile1);
    EXPECT_EQ(User.Dialogs().size(), 1u);

    ClickRow(1);
    User.WillType(Dir / "second.bin");
    Choose(Form1->ExtractSelectedFile1);
    EXPECT_EQ(User.Dialogs().size(), 2u);
    EXPECT_EQ(ReadFile(Dir / "second.bin"), "2222");
}

TEST_F(ExtractCommand, AKeyRightAfterAListingSelectsTheFirstRowForTheMenuCommand)
{
    WriteFile(Dir / "pak0.pak", Sample());
    for (const Qt::Key Key : {Qt::Key_Home, Qt::Key_Down}) {
        // The record keeps growing over both keys, so each pass counts from here: one dialog for
        // Open, one for the destination.
        const auto Asked = User.Dialogs().size();
        Open(Dir / "pak0.pak");
        // Under a window system the window and the list have the focus back from the dialog
        // only after the listing.
        QApplication::processEvents();
        QApplication::setActiveWindow(Window());
        // Qt sends a focus-in event only when the focus changes, so the list gives the focus up
        // before it takes it.
        List()->clearFocus();
        Form1->List1->SetFocus();
        QApplication::processEvents();
        QTest::keyClick(List(), Key);
        EXPECT_EQ(Form1->List1->ItemIndex(), 0) << Key;
        User.WillType(Dir / "first.bin");
        Choose(Form1->ExtractSelectedFile1);
        EXPECT_EQ(User.Dialogs().size(), Asked + 2) << Key;
        // The file is removed after this check, so the second key cannot pass on what the first
        // one wrote.
        EXPECT_EQ(ReadFile(Dir / "first.bin"), "1111") << Key;
        ::unlink((Dir / "first.bin").c_str());
    }
}

TEST_F(ExtractCommand, CancellingCreatesNothingAndLeavesTheNextOpenWithAnEmptyName)
{
    WriteFile(Dir / "pak0.pak", Sample());
    Open(Dir / "pak0.pak");
    User.WillCancel();
    DoubleClickRow(0);
    User.WillCancel();
    Choose(Form1->OpenPakFile1);
    ASSERT_EQ(User.Dialogs().size(), 3u);
    // The cancelled extraction leaves the name empty, so this Open does not offer pak0.pak, as it
    // would right after a listing.
    EXPECT_EQ(User.Dialogs()[2].Name, "");
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_EQ(QDir(QString::fromStdString(Dir.Path())).entryList(QDir::Files).size(), 1);
}

TEST_F(ExtractCommand, ADoubleClickBelowTheRowsAsksAndThenExtractsNothing)
{
    // No archive chosen yet.
    User.WillType(Dir / "out.bin");
    DoubleClickBelowTheRows();
    // The destination is asked for even though there is no archive to read from.
    EXPECT_EQ(User.Dialogs().size(), 1u);
    EXPECT_FALSE(FileExists(Dir / "out.bin"));

    // A listed archive, nothing selected.
    WriteFile(Dir / "pak0.pak", Sample());
    Open(Dir / "pak0.pak");
    User.WillType(Dir / "out.bin");
    DoubleClickBelowTheRows();
    EXPECT_EQ(User.Dialogs().size(), 3u);
    EXPECT_FALSE(FileExists(Dir / "out.bin"));
    EXPECT_TRUE(User.Boxes().empty());
}

TEST_F(ExtractCommand, AfterARejectedFileADoubleClickReadsItAgainAndWritesNothing)
{
    // 8 bytes, while a header takes 12: the signature, the directory's offset and its length, 4
    // bytes each.
    WriteFile(Dir / "short.pak", "PACK\1\2\3\4");
    Open(Dir / "short.pak");
    User.WillType(Dir / "out.bin");
    DoubleClickBelowTheRows();
    EXPECT_EQ(User.Texts(), (std::vector<std::string>{"Reading Error!", "Read beyond end of file."}));
    EXPECT_FALSE(FileExists(Dir / "out.bin"));
}

TEST_F(ExtractCommand, TheArchiveItselfIsRefusedAsTheDestination)
{
    WriteFile(Dir / "pak0.pak", Sample());
    Open(Dir / "pak0.pak");
    User.WillType(Dir / "pak0.pak");
    DoubleClickRow(2);
    EXPECT_EQ(User.Texts(),
              std::vector<std::string>{"Cannot extract a file over its own archive: choose another destination."});
    // Creating the destination would empty the archive before anything was read from it, so the
    // refusal has to come first.
    EXPECT_EQ(ReadFile(Dir / "pak0.pak"), Sample());
}

TEST_F(ExtractCommand, AFifoAsArchiveOrDestinationIsRefusedAtOnceAndTheWindowGoesOn)
{
    // A plain open of a FIFO waits for a process at the other end, and there is none here: without
    // a check before the open the test would hang instead of failing.
    ASSERT_EQ(::mkfifo((Dir / "pipe.pak").c_str(), 0666), 0);
    ASSERT_EQ(::mkfifo((Dir / "pipe.wav").c_str(), 0666), 0);
    Open(Dir / "pipe.pak");
    WriteFile(Dir / "pak0.pak", Sample());
    Open(Dir / "pak0.pak");
    EXPECT_EQ(Rows().size(), 3u);
    User.WillType(Dir / "pipe.wav");
    DoubleClickRow(2);
    const std::string NotAFile = "This name is a device or a pipe, not a file: choose a file on a disk.";
    EXPECT_EQ(User.Texts(), (std::vector<std::string>{NotAFile, NotAFile}));

    User.WillType(Dir / "third.wav");
    DoubleClickRow(2);
    EXPECT_EQ(ReadFile(Dir / "third.wav"), Third);
    EXPECT_EQ(User.Boxes().size(), 2u);
}

TEST_F(ExtractCommand, AnArchiveChangedSinceTheListingIsReadAgain)
{
    WriteFile(Dir / "pak0.pak", Sample());
    Open(Dir / "pak0.pak");
    ClickRow(2);

    // One entry in place of three, so the selected row 2 no longer has an entry behind it.
    TTestPak Shorter;
    Shorter.Entries = {{"one", "1"}};
    WriteFile(Dir / "pak0.pak", Shorter.Bytes());
    User.WillType(Dir / "a.bin");
    Choose(Form1->ExtractSelectedFile1);
    EXPECT_FALSE(FileExists(Dir / "a.bin"));
    EXPECT_EQ(User.Texts(), std::vector<std::string>{"The archive has changed since it was listed: open it again."});
    EXPECT_EQ(ReadFile(Dir / "pak0.pak"), Shorter.Bytes());

    ::unlink((Dir / "pak0.pak").c_str());
    User.WillType(Dir / "b.bin");
    Choose(Form1->ExtractSelectedFile1);
    EXPECT_EQ(User.Texts().back(), "File not found.");
    EXPECT_FALSE(FileExists(Dir / "b.bin"));
}

TEST_F(ExtractCommand, ARowWhoseEntryNowCarriesAnotherNameExtractsNothing)
{
    WriteFile(Dir / "pak0.pak", Sample());
    Open(Dir / "pak0.pak");
    const auto Listed = Rows();
    // As long as the archive is the one listed, the row is its entry.
    User.WillType(Dir / "before.bin");
    DoubleClickRow(1);
    ASSERT_TRUE(User.Boxes().empty());
    const std::string Expected = ReadFile(Dir / "before.bin");

    TTestPak Renamed;
    // Row 1 keeps its data and the archive its three entries, but the row's name goes from
    // "second" to "two".
    Renamed.Entries = {{"one", "1"}, {"two", Expected}, {"three", "3"}};
    WriteFile(Dir / "other.pak", Renamed.Bytes());
    ASSERT_EQ(::rename((Dir / "other.pak").c_str(), (Dir / "pak0.pak").c_str()), 0);
    User.WillType(Dir / "after.bin");
    DoubleClickRow(1);

    EXPECT_EQ(User.Texts(), std::vector<std::string>{"The archive has changed since it was listed: open it again."});
    EXPECT_TRUE(User.Boxes().at(0).ErrorIcon);
    EXPECT_FALSE(FileExists(Dir / "after.bin"));
    EXPECT_EQ(Rows(), Listed);
    EXPECT_EQ(ReadFile(Dir / "pak0.pak"), Renamed.Bytes());
}

TEST_F(ExtractCommand, TheBarStepsOnAgainstTheListingsMaxAndReturnsToZero)
{
    // Three entries listed, so each pass is a third of the bar; a copy that fails keeps its steps.
    TTestPak Pak;
    Pak.Entries = {{"a", ""}, {"b", ""}, {"big", "", 0, 5 * 65536}};
    // The data is appended behind the finished archive, so its offset is the archive's size. The
    // entry claims 5 * 65536 = 327680 bytes, of which the first file holds only 131072.
    Pak.Entries[2].DataOffset = static_cast<std::int32_t>(Pak.Bytes().size());
    WriteFile(Dir / "pak0.pak", Pak.Bytes() + std::string(2 * 65536, 'b'));
    Open(Dir / "pak0.pak");
    User.WillType(Dir / "big.bin");
    DoubleClickRow(2);
    EXPECT_EQ(User.Texts(), std::vector<std::string>{"Read beyond end of file."});
    EXPECT_EQ(Form1->p1->Position(), 3);
    EXPECT_EQ(ReadFile(Dir / "big.bin").size(), 2u * 65536);

    // The bar still stands at 3 from the failed copy. This one finds all its data, replaces the
    // partial big.bin and ends with the bar at 0.
    WriteFile(Dir / "pak0.pak", Pak.Bytes() + std::string(5 * 65536, 'b'));
    User.WillType(Dir / "big.bin");
    DoubleClickRow(2);
    EXPECT_EQ(Form1->p1->Position(), 0);
    EXPECT_EQ(ReadFile(Dir / "big.bin"), std::string(5 * 65536, 'b'));
}

} // namespace
