/*
 * Drives the Open command through the main window and checks what it leaves behind: rows, frame
 * caption, the bar's range and position, PakFileName and the boxes shown. Archives are built as
 * bytes, either whole by TTestPak or by Header plus hand-made entries when they have to be broken.
 * An archive starts with 12 bytes (signature, directory offset, directory length), and a directory
 * entry takes 64: a name of 56 bytes and two 32-bit numbers. State carries over from one Open to
 * the next, above all the last name and the bar's position, and several tests rely on opening
 * archives in a given order.
 */
#include "FrameClock.h"
#include "PakBuilder.h"
#include "Process.h"
#include "Window.h"

#include <QAccessible>
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using OpenCommand = TWindowTest;

// The third name fills all 56 bytes of its field and so has no terminating zero; a reader that
// looks for one would run on into the numbers behind it.
std::string ThreeEntries()
{
    TTestPak Pak;
    Pak.Entries = {{"maps/start.bsp", "abc"}, {"progs/player.mdl", "de"}, {std::string(56, 'q'), "f"}};
    return Pak.Bytes();
}

TEST_F(OpenCommand, ListsTheChosenArchiveAndCaptionsTheFrameWithItsPath)
{
    WriteFile(Dir / "pak0.pak", ThreeEntries());
    Open(Dir / "pak0.pak");

    ASSERT_EQ(User.Dialogs().size(), 1u);
    const auto Dialog = User.Dialogs()[0];
    EXPECT_EQ(Dialog.Filters, (std::vector<std::string>{"Pak Files(*.pak)", "All files(*.*)"}));
    EXPECT_EQ(Dialog.SelectedFilter, "Pak Files(*.pak)");
    EXPECT_EQ(Dialog.Folder, QDir::homePath().toStdString()); // "h:\" is no folder here
    EXPECT_EQ(Dialog.Name, "");
    EXPECT_TRUE(Dialog.Modal);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"maps/start.bsp", "progs/player.mdl", std::string(56, 'q')}));
    // A fresh listing selects nothing, which is why the extract command does nothing until a row
    // is chosen.
    EXPECT_EQ(Form1->List1->ItemIndex(), -1);
    EXPECT_EQ(Form1->GroupBox1->Caption(), Dir / "pak0.pak");
    EXPECT_EQ(PakFileName, Dir / "pak0.pak");
    // The range is the number of entries. The bar goes back to 0 at the end, so the range is what
    // remains to be seen of the listing.
    EXPECT_EQ(Form1->p1->Max(), 3);
    EXPECT_EQ(Form1->p1->Position(), 0);
    EXPECT_TRUE(User.Boxes().empty());
}

// The program keeps nothing between runs, though the toolkit's file dialog would keep its
// history and last folder in the user's settings. This test program runs again with a settings
// folder of its own, opens an archive through the dialog and ends; the folder stays empty.
TEST_F(OpenCommand, LeavesNothingInTheUsersSettingsOnceTheProgramHasEnded)
{
    // The child's half: it runs with the settings folder given below and must not start another
    // child.
    if (std::getenv("VOSTREL_SETTINGS_PROBE")) {
        WriteFile(Dir / "pak0.pak", ThreeEntries());
        Open(Dir / "pak0.pak");
        EXPECT_EQ(Rows().size(), 3u);
        return;
    }
    const std::string Settings = Dir / "config";
    ASSERT_EQ(::mkdir(Settings.c_str(), 0700), 0);
    QProcess Probe;
    auto Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert("VOSTREL_SETTINGS_PROBE", "1");
    // The folder where Qt keeps user settings on Linux follows this variable, so the child's
    // settings would land in the new, empty folder.
    Environment.insert("XDG_CONFIG_HOME", QString::fromStdString(Settings));
    Environment.insert("QT_QPA_PLATFORM", "offscreen");
    Probe.setProcessEnvironment(Environment);
    Probe.start(QStringLiteral("/proc/self/exe"),
                {"--gtest_filter=OpenCommand.LeavesNothingInTheUsersSettingsOnceTheProgramHasEnded"});
    ASSERT_TRUE(Probe.waitForFinished(60000));
    const std::string Output = Probe.readAllStandardOutput().toStdString();
    ASSERT_EQ(Probe.exitCode(), 0) << Output;
    // A filter that matches no test also ends with exit code 0. The line in the output shows that
    // the child really ran this one.
    ASSERT_NE(Output.find("[  PASSED  ] 1 test"), std::string::npos) << Output;
    std::vector<std::string> Left;
    // Walks subfolders too, so even an empty folder left behind counts.
    for (const auto& Entry : std::filesystem::recursive_directory_iterator(Settings))
        Left.push_back(Entry.path());
    EXPECT_EQ(Left, std::vector<std::string>{});
}

TEST_F(OpenCommand, TheNextOpenStartsWithTheLastNameAndReplacesTheRows)
{
    WriteFile(Dir / "pak0.pak", ThreeEntries());
    TTestPak Other;
    Other.Entries = {{"only", "x"}};
    WriteFile(Dir / "pak1.pak", Other.Bytes());
    Open(Dir / "pak0.pak");
    Open(Dir / "pak0.pak");
    // 3 and not 6: the second listing clears the rows of the first.
    EXPECT_EQ(Rows().size(), 3u);
    Open(Dir / "pak1.pak");
    ASSERT_EQ(User.Dialogs().size(), 3u);
    // Dialog 1 was filled before pak0.pak was chosen for the second time, so its folder and name
    // come from the first choice.
    EXPECT_EQ(User.Dialogs()[1].Folder, Dir.Path());
    EXPECT_EQ(User.Dialogs()[1].Name, "pak0.pak");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"only"}));
    EXPECT_EQ(Form1->p1->Max(), 1);
}

TEST_F(OpenCommand, CancelChangesNothing)
{
    WriteFile(Dir / "pak0.pak", ThreeEntries());
    Open(Dir / "pak0.pak");
    User.WillCancel();
    Choose(Form1->OpenPakFile1);
    EXPECT_EQ(User.Dialogs().size(), 2u);
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_EQ(Form1->GroupBox1->Caption(), Dir / "pak0.pak");
    // The name is taken over only when the dialog is accepted, so later extractions still read the
    // listed archive.
    EXPECT_EQ(PakFileName, Dir / "pak0.pak");
}

// One refused archive and the state it leaves. It is opened after a good one with 3 entries, so a
// value left over from that one can be told from a new one.
struct TBadArchive {
    const char* Name;
    std::string Bytes;
    std::string Shown; // the one box the user sees
    bool CaptionSet;   // the frame shows the rejected file (else the earlier archive)
    std::size_t Rows;
    int Position;
};

// gtest finds this by its name and uses it to print the parameter; otherwise it would dump the
// bytes of the struct in its output.
void PrintTo(const TBadArchive& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

// Builds the 12 bytes at the start of an archive. Offset 12 therefore puts the directory right
// behind the header, and Length counts bytes, not entries.
std::string Header(std::int32_t Offset, std::int32_t Length, const std::string& Signature = "PACK")
{
    return Signature + Int32Bytes(Offset) + Int32Bytes(Length);
}

class OpenCommandRefuses : public TWindowTest, public ::testing::WithParamInterface<TBadArchive> {};

TEST_P(OpenCommandRefuses, WithTheMessageTheUserSees)
{
    const auto& Case = GetParam();
    WriteFile(Dir / "good.pak", ThreeEntries());
    Open(Dir / "good.pak");
    WriteFile(Dir / "bad.pak", Case.Bytes);
    Open(Dir / "bad.pak");

    EXPECT_EQ(User.Texts(), std::vector<std::string>{Case.Shown});
    EXPECT_EQ(Form1->GroupBox1->Caption(), Case.CaptionSet ? Dir / "bad.pak" : Dir / "good.pak");
    EXPECT_EQ(Rows().size(), Case.Rows);
    EXPECT_EQ(Form1->p1->Position(), Case.Position);
    // The name is taken over before the file is read, so it is the refused one in every case, even
    // where the caption still shows the good archive.
    EXPECT_EQ(PakFileName, Dir / "bad.pak");
}

// The header promises 100 * 64 = 6400 bytes of directory, but only 40 * 64 = 2560 follow, so
// reading fails at the 41st entry.
std::string FortyOfAHundred()
{
    std::string Bytes = Header(12, 100 * 64);
    for (int i = 0; i < 40; ++i)
        Bytes += std::string(56, 'n') + Int32Bytes(0) + Int32Bytes(0);
    return Bytes;
}

// The cases follow the order of the steps. Ten bytes are too few for the header, so the caption is
// not yet set, though the rows are already cleared. A wrong signature is found after the caption.
// In cut_short the 40 entries read before the failure stay listed and the bar stays at 40. A
// length of -64 makes -1 entries, which the bar refuses as its range. The function at the end
// names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Archives, OpenCommandRefuses,
    ::testing::Values(TBadArchive{"ten_bytes", "PACK\1\2\3\4\5\6", "Reading Error!", false, 0, 0},
                      TBadArchive{"zip", Header(12, 0, "PK\3\4"), "Error in PAK File!", true, 0, 0},
                      TBadArchive{"cut_short", FortyOfAHundred(), "Read beyond end of file.", true, 40, 40},
                      TBadArchive{"negative_offset", Header(-1, 0), "I/O error 131.", true, 0, 0},
                      TBadArchive{"negative_count", Header(12, -64), "TProgressBar property out of range.", true, 0,
                                  0}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(OpenCommand, ATypedNameThatIsNotThereIsReportedInTheErrorBox)
{
    Open(Dir / "missing.pak");
    Open(Dir / "no/folder.pak");
    // A missing file and a missing folder give different messages.
    EXPECT_EQ(User.Texts(), (std::vector<std::string>{"File not found.", "Invalid filename."}));
    ASSERT_EQ(User.Boxes().size(), 2u);
    EXPECT_TRUE(User.Boxes()[0].ErrorIcon);
    EXPECT_EQ(User.Boxes()[0].Title, Application->Title());
    // The typed name is kept although nothing could be opened, while the caption stays as it was
    // at the start.
    EXPECT_EQ(PakFileName, Dir / "no/folder.pak");
    EXPECT_EQ(Form1->GroupBox1->Caption(), "Pak File");
}

TEST_F(OpenCommand, AReadOnlyArchiveLists)
{
    WriteFile(Dir / "ro.pak", ThreeEntries());
    ::chmod((Dir / "ro.pak").c_str(), 0444);
    // Mode 0444 refuses an open for writing to anyone but root, so the archive has to be opened
    // for reading alone.
    Open(Dir / "ro.pak");
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_TRUE(User.Boxes().empty());
}

TEST_F(OpenCommand, TheBarStepsOnFromWhereAFailureLeftIt)
{
    WriteFile(Dir / "cut.pak", FortyOfAHundred());
    Open(Dir / "cut.pak");
    ASSERT_EQ(Form1->p1->Position(), 40);
    // 100 entries, the last 40 cut off: the bar starts at 40 and takes 60 steps, to its end.
    std::string Longer = Header(12, 200 * 64);
    for (int i = 0; i < 100; ++i)
        Longer += std::string(56, 'm') + Int32Bytes(0) + Int32Bytes(0);
    WriteFile(Dir / "longer.pak", Longer);
    Open(Dir / "longer.pak");
    // The range comes from the header's 200 entries, not from the 100 that are in the file. The
    // bar starts at 40 and steps once for each entry read: 40 + 100 = 140.
    EXPECT_EQ(Form1->p1->Max(), 200);
    EXPECT_EQ(Form1->p1->Position(), 140);
    WriteFile(Dir / "good.pak", ThreeEntries());
    Open(Dir / "good.pak");
    // A listing that runs to its end puts the bar back at 0, even from the 140 left by the
    // failure.
    EXPECT_EQ(Form1->p1->Position(), 0);
}

// What a screen reader says a widget is.
std::string AccessibleName(QWidget* Widget)
{
    return QAccessible::queryAccessibleInterface(Widget)->text(QAccessible::Name).toStdString();
}

TEST_F(OpenCommand, APathWithAnAmpersandIsShownAsItIsAndLeavesAltFToTheMenu)
{
    // In the title of a Qt group box "&F" marks an access key. Passed on as it is, this path would
    // claim Alt+F for the frame and lose its ampersand on screen.
    ASSERT_EQ(::mkdir((Dir / "R&Files").c_str(), 0755), 0);
    const std::string Path = Dir / "R&Files/a.pak";
    WriteFile(Path, ThreeEntries());
    Open(Path);
    ASSERT_EQ(Rows().size(), 3u);
    EXPECT_EQ(Form1->GroupBox1->Caption(), Path);
    EXPECT_EQ(AccessibleName(TNativeAccess::Widget(*Form1->GroupBox1)), Path);
    EXPECT_EQ(AccessibleName(TNativeAccess::Widget(*Form1->List1)), Path);

    QMenu* FileMenu = TNativeAccess::Item(*Form1->File1).Menu;
    int Opened = 0;
    // When two widgets claim the same key, Qt lets them take turns, so a single press could reach
    // the menu by chance. All four have to.
    for (int Press = 0; Press < 4; ++Press) {
        QApplication::setActiveWindow(Window());
        QTest::keyClick(Window(), Qt::Key_F, Qt::AltModifier);
        QWidget* Popup = QApplication::activePopupWidget();
        // Adds 1 only if the popup is the File menu; with no popup the pointer is null and nothing
        // is added.
        Opened += Popup == FileMenu;
        if (Popup)
            QTest::keyClick(Popup, Qt::Key_Escape);
        QApplication::setActiveWindow(Window());
        QTest::keyClick(Window(), Qt::Key_Escape); // leaves the menu bar
    }
    EXPECT_EQ(Opened, 4);
}

// Counts a widget's paints that came while the list showed rows, and while the bar had the
// range of the listing of 3000 entries.
class TPaints : public QObject {
public:
    // Paint events reach the filter before the widget does its drawing. Qt drops the filter by
    // itself when this object is destroyed.
    explicit TPaints(QWidget* Widget) { Widget->installEventFilter(this); }
    int WithRows = 0;
    int OfRange = 0;

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint) {
            // Both counters run whichever widget is watched; the test reads the one that matters
            // for it. A comparison that holds adds 1.
            WithRows += TWindowTest::List()->model()->rowCount() > 0;
            OfRange += static_cast<QProgressBar*>(TNativeAccess::Widget(*Form1->p1))->maximum() == 3000;
        }
        // False lets the event go on to the widget, which paints as usual.
        return false;
    }
};

TEST_F(OpenCommand, WhileTheListingRunsOnlyTheBarIsPaintedAndTheRowsComeOnceItEnds)
{
    TTestPak Pak;
    for (int i = 0; i < 3000; ++i)
        Pak.Entries.push_back({"file" + std::to_string(i), "x"});
    WriteFile(Dir / "many.pak", Pak.Bytes());
    TPaints Bar(TNativeAccess::Widget(*Form1->p1));
    // A list view draws its rows in its viewport, so the paints arrive there and not at the list
    // itself.
    TPaints Rows(List()->viewport());
    auto* Native = static_cast<QProgressBar*>(TNativeAccess::Widget(*Form1->p1));
    TTestClock Clock; // the whole listing falls in one display frame

    Open(Dir / "many.pak");
    // The bar is drawn once, with the listing's range, as the listing starts; it is back at 0
    // when the listing ends, which is what it shows.
    EXPECT_EQ(Bar.OfRange, 1) << "the bar was not drawn once in the listing's frame";
    EXPECT_EQ(Native->maximum(), 3000);
    EXPECT_EQ(Native->value(), 0);
    EXPECT_EQ(Rows.WithRows, 0) << "rows were laid out and painted under the bar";

    // The rows are painted from the event loop, which runs here for at most 5 seconds and stops as
    // soon as one such paint is seen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Rows.WithRows > 0; }, 5000));
    EXPECT_EQ(List()->model()->rowCount(), 3000);
}

TEST_F(OpenCommand, AHugeDirectoryThatDoesNotFitEndsWithTheMessageKeepsTheRowsAndTheWindowWorks)
{
    if (!MemoryLimitWorks())
        GTEST_SKIP() << "the address space cannot be limited under a sanitizer";
    // 33,554,431 real entries, all with empty names: a sparse file of 2 GiB.
    constexpr std::int32_t Entries = 33'554'431;
    TTestPak Huge;
    Huge.DirOffset = 12;
    // 33,554,431 * 64 = 2,147,483,584, the largest multiple of 64 that fits a signed 32-bit
    // length; one more entry would overflow it.
    Huge.DirLength = Entries * 64;
    WriteFile(Dir / "huge.pak", Huge.Bytes());
    // Extends the file past its header to 2,147,483,596 bytes. The added part is a hole that reads
    // as zeros and takes next to no disk space, and zeros make entries with empty names.
    ASSERT_EQ(::truncate((Dir / "huge.pak").c_str(), 12 + std::int64_t(Entries) * 64), 0);

    // Each code is one way of failing, so a failure says which.
    const int Code = RunWithMemoryLimit(AddressSpaceInUse() + (640L << 20), [&] {
        Open(Dir / "huge.pak");
        if (User.Texts() != std::vector<std::string>{"Unable to insert a line."})
            return 2;
        const int Kept = Form1->List1->Count();
        // At least 100,000 rows show that the listing got well under way, fewer than Entries that
        // memory really ran out. The last row kept must still be readable.
        if (Kept < 100'000 || Kept >= Entries || Form1->List1->Item(Kept - 1) != "")
            return 3;
        // The view takes over the rows only after the command, so the model is compared once the
        // waiting events have run.
        QApplication::processEvents();
        if (List()->model()->rowCount() != Kept)
            return 4;
        // Makes the view lay out and draw the last rows while memory is still short.
        List()->scrollToBottom();
        List()->repaint();
        // The window still answers: its menu opens a box, and the rows are still there after it.
        Choose(Form1->About1);
        // Two boxes in all: the failed insertion and About.
        return User.Boxes().size() == 2 && User.Boxes()[1].Title == "About..." && Form1->List1->Count() == Kept ? 0 : 5;
    });
    EXPECT_EQ(Code, 0);
}

} // namespace
