/*
 * Drives the controls, the open dialog and the message boxes as a user would, and compares what
 * they report with the state of the Qt widgets beneath them. TNativeAccess gives the tests the
 * widget behind a control. A TUser must exist, with its answer prepared, before a dialog or box is
 * shown, because the showing call returns only once it is closed; the tests then read what TUser
 * recorded. The error box tests throw inside Application->Dispatch, which has to catch everything
 * and show it.
 */
#include "Application.h"
#include "Exceptions.h"
#include "ListBox.h"
#include "MessageBoxes.h"
#include "NativeAccess.h"
#include "OpenDialog.h"
#include "ProgressBar.h"
#include "Scratch.h"
#include "User.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QListView>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QScreen>
#include <QPushButton>
#include <QLabel>
#include <QTimer>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QTest>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace {

// The cast is not checked at run time: it relies on the control's widget being a QProgressBar.
QProgressBar& NativeBar(TProgressBar& Bar)
{
    return *static_cast<QProgressBar*>(TNativeAccess::Widget(Bar));
}

TEST(ProgressBar, RefusesAMaxBelowMinAndKeepsTheOldOne)
{
    TProgressBar Bar(nullptr);
    // A valid maximum is set first, so that the refused -1 has something to overwrite. The old 40
    // must survive the exception.
    Bar.SetMax(40);
    try {
        Bar.SetMax(-1);
        ADD_FAILURE() << "accepted";
    } catch (const EInvalidOperation& Error) {
        EXPECT_EQ(Error.Message(), "TProgressBar property out of range");
    }
    EXPECT_EQ(Bar.Max(), 40);
}

TEST(ProgressBar, StepsNeverPassMaxAndTheBarShowsNoText)
{
    TProgressBar Bar(nullptr);
    Bar.SetMax(3);
    // Five steps on a range of three: the last two must leave the position at 3 without an error.
    for (int i = 0; i < 5; ++i)
        Bar.StepBy(1);
    EXPECT_EQ(Bar.Position(), 3);
    EXPECT_FALSE(NativeBar(Bar).isTextVisible());
    EXPECT_EQ(NativeBar(Bar).value(), 3);
    Bar.SetPosition(0);
    EXPECT_EQ(NativeBar(Bar).value(), 0);
}

TEST(ProgressBar, AnEmptyRangeIsAnEmptyBarNotABusyOne)
{
    TProgressBar Bar(nullptr);
    Bar.SetMax(0);
    // With a range of 0 to 0 there is no room for a step, so the position stays at 0. The native
    // bar needs a wider range than the control has, and must stand at the start of it.
    Bar.StepBy(1);
    EXPECT_EQ(Bar.Position(), 0);
    // Qt shows a busy animation when maximum equals minimum.
    EXPECT_NE(NativeBar(Bar).maximum(), NativeBar(Bar).minimum());
    EXPECT_EQ(NativeBar(Bar).value(), NativeBar(Bar).minimum());
}

TEST(ProgressBar, TheDrawnBarFollowsThePositionAtEveryPixel)
{
    TProgressBar Bar(nullptr);
    // The bar is 305 pixels wide, so one pixel stands for about 328 of the 100000 steps.
    TNativeAccess::Widget(Bar)->resize(305, 16);
    Bar.SetMax(100000);
    for (int Step = 1; Step <= 100000; ++Step) {
        Bar.StepBy(1);
        const auto& Native = NativeBar(Bar);
        // The native value and maximum may be on another scale than the control's, so the filled
        // pixels are compared instead. Step 327 gives 99735 / 100000 = 0 pixels and step 328 gives
        // 100040 / 100000 = 1. The products are computed in 64 bits to leave room for a large
        // native scale.
        const long long Drawn = static_cast<long long>(Native.value()) * 305 / Native.maximum();
        ASSERT_EQ(Drawn, static_cast<long long>(Step) * 305 / 100000) << Step;
    }
}

TEST(ListBox, EachByteIsOneCharacterAndARowEndsAtItsFirstZeroByte)
{
    TListBox List(nullptr);
    std::string AllBytes;
    // Starts at 1, because a zero byte would end the row. That leaves 255 bytes, which must become
    // 255 characters on the screen and the same bytes again when read back.
    for (int C = 1; C < 256; ++C)
        AllBytes += static_cast<char>(C);
    List.Add(AllBytes);
    // The length 8 takes in the zero byte and the four letters after it, so the cut is made by the
    // list and not by the literal.
    List.Add(std::string_view("cut\0here", 8));
    auto* Native = static_cast<QListWidget*>(TNativeAccess::Widget(List));
    EXPECT_EQ(Native->item(0)->text().size(), 255);
    EXPECT_EQ(List.Item(0), AllBytes);
    EXPECT_EQ(List.Item(1), "cut");
}

TEST(ListBox, ADoubleClickOnARowOrBelowTheRowsRunsTheHandler)
{
    TListBox List(nullptr);
    auto* Native = static_cast<QListWidget*>(TNativeAccess::Widget(List));
    Native->resize(295, 111);
    Native->show();
    List.Add("first");
    List.Add("second");
    int Runs = 0;
    // A value that ItemIndex gives in neither half of this test, so it cannot be mistaken for the
    // -1 that means no row.
    int RowSeen = -2;
    List.OnDblClick = [&](TObject*) {
        ++Runs;
        RowSeen = List.ItemIndex();
    };
    EXPECT_EQ(List.ItemIndex(), -1);

    // Two rows of 13 pixels end far above y = 100, so this point is in the empty part of the list.
    // The handler must run all the same, with no row selected.
    QTest::mouseDClick(Native->viewport(), Qt::LeftButton, {}, QPoint(10, 100));
    EXPECT_EQ(Runs, 1);
    EXPECT_EQ(RowSeen, -1);

    const QRect Second = Native->visualItemRect(Native->item(1));
    // The single click selects the row, and the double click then runs the handler. Runs goes from
    // 1 to 2, so the single click alone must not call it.
    QTest::mouseClick(Native->viewport(), Qt::LeftButton, {}, Second.center());
    QTest::mouseDClick(Native->viewport(), Qt::LeftButton, {}, Second.center());
    EXPECT_EQ(Runs, 2);
    EXPECT_EQ(RowSeen, 1);
    // The row height is part of the expected look, so a change of font or style that alters it
    // shows up here.
    EXPECT_EQ(Second.height(), 13);
    Native->hide();
}

TEST(ListBox, AListThatCannotTakeARowSaysSo)
{
    if (!MemoryLimitWorks())
        GTEST_SKIP() << "the address space cannot be limited under a sanitizer";
    // A row is refused when memory runs out; shown with the platform's own words.
    const int Code = RunWithMemoryLimit(1L << 30, [] {
        TListBox List(nullptr);
        try {
            // A million rows of 4000 bytes need about 4 GB, while the limit is 1 GiB, so the loop
            // cannot reach its end with every row stored.
            for (int i = 0; i < 1'000'000; ++i)
                List.Add(std::string(4000, 'x'));
        } catch (const EOutOfResources& Error) {
            // The result tells the outcomes apart: 0 for the right message, 2 for another message,
            // and 1 below when no row was refused.
            return Error.Message() == "Unable to insert a line" ? 0 : 2;
        }
        return 1;
    });
    EXPECT_EQ(Code, 0);
}

// GoogleTest builds a new fixture for each test, so no file name, filter or recorded dialog
// carries over. Members are destroyed in reverse order, which keeps the scratch folder until the
// dialog and the user are gone.
struct TDialogFixture : ::testing::Test {
    TScratchDir Dir;
    TOpenDialog Dialog{nullptr};
    TUser User;
};

TEST_F(TDialogFixture, ShowsEachFilterEntryAsWrittenAndKeepsTheChosenOneOnlyWhenAccepted)
{
    // The filter is a chain of pairs, a text and then its pattern, separated by "|". Only the
    // texts may be shown, exactly as written, even though they contain a pattern themselves.
    Dialog.Filter = "Pak Files(*.pak)|*.pak|All files(*.*)|*.*";
    Dialog.InitialDir = Dir.Path();
    // The answer has to be prepared before Execute, which does not return while the dialog is
    // open.
    User.WillType(Dir / "a.pak");
    ASSERT_TRUE(Dialog.Execute());
    ASSERT_EQ(User.Dialogs.size(), 1u);
    EXPECT_EQ(User.Dialogs[0].Filters, (std::vector<std::string>{"Pak Files(*.pak)", "All files(*.*)"}));
    EXPECT_EQ(User.Dialogs[0].SelectedFilter, "Pak Files(*.pak)");
    EXPECT_TRUE(User.Dialogs[0].Modal);
    EXPECT_EQ(Dialog.FileName, Dir / "a.pak");
    // The index counts from 1, so the first entry is 1 and not 0.
    EXPECT_EQ(Dialog.FilterIndex, 1);
}

TEST_F(TDialogFixture, AcceptsANameThatDoesNotExistAndOneThatDoesWithoutAQuestion)
{
    WriteFile(Dir / "there.bin", "x");
    Dialog.Filter = "All Files(*.*)|*.*";
    Dialog.InitialDir = Dir.Path();
    for (const std::string& Name : {Dir / "new.bin", Dir / "there.bin"}) {
        User.WillType(Name);
        ASSERT_TRUE(Dialog.Execute()) << Name;
        EXPECT_EQ(Dialog.FileName, Name);
    }
    // A question about a missing or an existing file would have been recorded as a box.
    EXPECT_TRUE(User.Boxes.empty());
}

// The names the open file dialog lists under each of its filter entries, read while it is open.
// The folder is read and filtered in the background: each list is taken once it shows what is
// expected, or after ten seconds of not showing it.
std::vector<std::vector<std::string>> NamesListedPerFilter(TOpenDialog& Dialog,
                                                           const std::vector<std::vector<std::string>>& Expected)
{
    std::vector<std::vector<std::string>> Listed;
    // Execute blocks, so the work is queued first and runs from the dialog's own event loop. It
    // may use the local variables by reference because this function is still waiting in Execute
    // at that time.
    QTimer::singleShot(0, [&] {
        auto* Shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!Shown)
            return;
        // The view is found by the object name that Qt's own file dialog gives it. A native system
        // dialog would have no such child.
        auto* View = Shown->findChild<QListView*>("listView");
        const auto Names = [&] {
            std::vector<std::string> Names;
            // The root is read anew on each call, since the model fills and changes while the
            // dialog is open. The names are sorted so that the view's order does not matter.
            const QModelIndex Root = View->rootIndex();
            for (int Row = 0; Row < View->model()->rowCount(Root); ++Row)
                Names.push_back(View->model()->index(Row, 0, Root).data().toString().toStdString());
            std::sort(Names.begin(), Names.end());
            return Names;
        };
        const QStringList Filters = Shown->nameFilters();
        for (qsizetype i = 0; i < Filters.size(); ++i) {
            Shown->selectNameFilter(Filters[i]);
            // A filter beyond the expected ones is not waited for, but its names are still added,
            // so the surplus entry makes the final comparison fail.
            if (i < static_cast<qsizetype>(Expected.size()))
                QTest::qWaitFor([&] { return Names() == Expected[static_cast<std::size_t>(i)]; }, 10000);
            // After a timeout this stores what is really shown, so the failure prints the wrong
            // names.
            Listed.push_back(Names());
        }
        // Closing the dialog is what lets Execute return below.
        Shown->reject();
    });
    Dialog.Execute();
    return Listed;
}

TEST(OpenDialogFilters, StarDotStarListsEveryFileAndAnExtensionOnlyItsOwn)
{
    TScratchDir Dir;
    for (const char* Name : {"a.pak", "noext", "b.txt"})
        WriteFile(Dir / Name, "x");
    // "*.*" must also list "noext", which has no dot and would be missed if the pattern were taken
    // literally. A ";" joins two patterns in one entry, and a file that matches either of them is
    // listed.
    const struct {
        const char* Filter;
        std::vector<std::vector<std::string>> Listed;
    } Cases[] = {
        {"Pak Files(*.pak)|*.pak|All files(*.*)|*.*", {{"a.pak"}, {"a.pak", "b.txt", "noext"}}},
        {"All Files(*.*)|*.*", {{"a.pak", "b.txt", "noext"}}},
        {"Text and archives|*.txt;*.pak", {{"a.pak", "b.txt"}}},
    };
    for (const auto& Case : Cases) {
        TOpenDialog Dialog(nullptr);
        Dialog.Filter = Case.Filter;
        Dialog.InitialDir = Dir.Path();
        EXPECT_EQ(NamesListedPerFilter(Dialog, Case.Listed), Case.Listed) << Case.Filter;
    }
}

TEST_F(TDialogFixture, NamesOutsideASCIIGoBothWaysAsTheSystemsBytes)
{
    // The names are UTF-8 bytes, two for each letter outside ASCII, and are compared byte by byte
    // on the way in and on the way out.
    const std::string Folder = Dir / "klas\xc3\xb6r";
    ASSERT_EQ(::mkdir(Folder.c_str(), 0755), 0);
    WriteFile(Folder + "/\xc3\xa7\xc4\xb1\xc4\x9f.pak", "x");
    Dialog.FileName = Folder + "/\xc3\xa7\xc4\xb1\xc4\x9f.pak";
    // The literal is split before "ey" because "e" is a hexadecimal digit and would otherwise be
    // read as part of the escape.
    User.WillType(Folder + "/\xc5\x9f" "ey.pak");
    ASSERT_TRUE(Dialog.Execute());
    ASSERT_EQ(User.Dialogs.size(), 1u);
    // The preset FileName is split for the user: its folder is the one opened and only the last
    // part stands in the name field.
    EXPECT_EQ(User.Dialogs[0].Folder, Folder);
    EXPECT_EQ(User.Dialogs[0].Name, "\xc3\xa7\xc4\xb1\xc4\x9f.pak");
    EXPECT_EQ(Dialog.FileName, Folder + "/\xc5\x9f" "ey.pak");
}

TEST_F(TDialogFixture, CancelChangesNothing)
{
    Dialog.FileName = Dir / "kept.pak";
    User.WillCancel();
    EXPECT_FALSE(Dialog.Execute());
    EXPECT_EQ(Dialog.FileName, Dir / "kept.pak");
}

TEST_F(TDialogFixture, StartsInTheNamesFolderThenTheInitialFolderThenHome)
{
    ::mkdir((Dir / "sub").c_str(), 0755);
    // The rows are in order of precedence. The folder of FileName wins even when InitialDir names
    // another one. "h:\" is no folder that can be opened here, so it leads to the home folder just
    // as an empty InitialDir does.
    const struct {
        std::string FileName;
        std::string InitialDir;
        std::string Folder;
        std::string Name;
    } Cases[] = {
        {Dir / "sub/x.pak", Dir.Path(), Dir / "sub", "x.pak"},
        {"", Dir / "sub", Dir / "sub", ""},
        {"", "h:\\", QDir::homePath().toStdString(), ""},
        {"", "", QDir::homePath().toStdString(), ""},
    };
    for (const auto& Case : Cases) {
        // Both properties are set in every round because the rounds share one dialog, and a name
        // left from the round before would take precedence.
        Dialog.FileName = Case.FileName;
        Dialog.InitialDir = Case.InitialDir;
        User.WillCancel();
        Dialog.Execute();
        // Protects the calls to back() below, which need at least one entry; the last entry
        // belongs to this round.
        ASSERT_FALSE(User.Dialogs.empty());
        EXPECT_EQ(User.Dialogs.back().Folder, Case.Folder) << Case.InitialDir;
        EXPECT_EQ(User.Dialogs.back().Name, Case.Name) << Case.FileName;
    }
}

TEST(MessageBoxes, ABoxWithNoOwnerBlocksNothingAndTheSimpleDialogBlocksEverything)
{
    TUser User;
    // The Windows line end "\r\n" must arrive as a single "\n", or the carriage return would
    // remain in the text of the box.
    EXPECT_EQ(MessageBoxA(nullptr, "one\r\ntwo", "Caption", MB_OK), IDOK);
    ShowMessage("Reading Error!");
    ASSERT_EQ(User.Boxes.size(), 2u);
    EXPECT_EQ(User.Boxes[0].Text, "one\ntwo");
    EXPECT_EQ(User.Boxes[0].Title, "Caption");
    EXPECT_FALSE(User.Boxes[0].Modal);
    EXPECT_TRUE(User.Boxes[0].NoIcon);
    EXPECT_EQ(User.Boxes[1].Text, "Reading Error!");
    EXPECT_EQ(User.Boxes[1].Title, Application->Title());
    EXPECT_TRUE(User.Boxes[1].Modal);
    EXPECT_TRUE(User.Boxes[1].NoIcon);
}

// What a user sees of each kind of box: the title bar's buttons, the title and every line whole,
// a plain OK button, the place on the screen.
struct TBoxLook {
    // The flags start with the values the test rejects, so one that is never filled in shows up as
    // a failure.
    bool MinimiseOrMaximise = true;
    bool CloseButton = false;
    int Width = 0;
    int TitleWidth = 0;
    std::vector<int> LineWidths;
    int LabelWidth = 0;
    bool OkHasIcon = true;
    QPoint FrameCentre;
};

// Measures the box while it is on the screen: the widths and the frame's place are only settled by
// then, so it is called from TUser's BeforeClosingBox.
TBoxLook LookAt(QMessageBox& Box)
{
    TBoxLook Look;
    const auto Flags = Box.windowFlags();
    // Without the customising flag the window manager draws its usual buttons.
    Look.MinimiseOrMaximise =
        !(Flags & Qt::CustomizeWindowHint) || (Flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    Look.CloseButton = Flags & Qt::WindowCloseButtonHint;
    Look.Width = Box.width();
    // A bold copy of the font is used as the measure for the title, which leaves the box's own
    // font unchanged.
    QFont Bold = Box.font();
    Bold.setBold(true);
    // The title with room for the window's icon, the close button and a margin, each about a
    // line high.
    Look.TitleWidth = QFontMetrics(Bold).horizontalAdvance(Box.windowTitle()) + 3 * QFontMetrics(Bold).height();
    // Qt gives the text label of a message box this object name, and the label is needed for the
    // font and width the text really gets.
    auto* Label = Box.findChild<QLabel*>("qt_msgbox_label");
    // Each line is measured by itself, because one that is wider than the label would be wrapped.
    for (const QString& Line : Box.text().split('\n'))
        Look.LineWidths.push_back(Label->fontMetrics().horizontalAdvance(Line));
    Look.LabelWidth = Label->contentsRect().width();
    Look.OkHasIcon = !Box.button(QMessageBox::Ok)->icon().isNull();
    Look.FrameCentre = Box.frameGeometry().center();
    return Look;
}

// The desktops that put icons on dialog buttons, as the X11 one this program runs on does.
class TIconsOnButtons : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                  QStyleHintReturn* Return) const override
    {
        // Only this hint is forced on; every other one goes to the wrapped style, so the boxes
        // keep their usual measures.
        if (Hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(Hint, Option, Widget, Return);
    }
};

TEST(MessageBoxes, LookLikeTheSystemsBoxes)
{
    // The name is kept because setStyle deletes the style it replaces. The proxy and the style
    // created for it belong to Qt from the next line on.
    const QString StyleBefore = QApplication::style()->name();
    QApplication::setStyle(new TIconsOnButtons(QStyleFactory::create(StyleBefore)));
    const struct {
        const char* Name;
        std::function<void()> Show;
    } Kinds[] = {
        {"MessageBoxA", [] { MessageBoxA(nullptr, "Vostrel v1.0\r\nOstrand Version\r\nby Tessaron", "About...", MB_OK); }},
        {"a long line", [] {
             MessageBoxA(nullptr,
                         "Just Open A Pak File from \"File->Open Pak File\" Menu\r\n"
                         "Doubleclick  or choose \"File->Extract This File\" menu to extract files",
                         "QuickHelp", MB_OK);
         }},
        {"the simple message dialog", [] { ShowMessage("Reading Error!"); }},
        {"the error box", [] { Application->Dispatch([](TObject*) { throw EInOutError(5); }, nullptr); }},
    };
    for (const auto& Kind : Kinds) {
        TUser User;
        // Filled from inside Show, so an empty value afterwards means that no box appeared. The
        // check after the call must come before Look is used.
        std::optional<TBoxLook> Look;
        QRect Screen;
        User.BeforeClosingBox = [&](QMessageBox& Box) {
            Look = LookAt(Box);
            Screen = Box.screen()->availableGeometry();
            return true;
        };
        Kind.Show();
        ASSERT_TRUE(Look) << Kind.Name;
        EXPECT_FALSE(Look->MinimiseOrMaximise) << Kind.Name;
        EXPECT_TRUE(Look->CloseButton) << Kind.Name;
        EXPECT_GE(Look->Width, Look->TitleWidth) << Kind.Name;
        for (const int Line : Look->LineWidths)
            EXPECT_LE(Line, Look->LabelWidth) << Kind.Name << ": a line is wrapped";
        EXPECT_FALSE(Look->OkHasIcon) << Kind.Name;
        // Allows two pixels, across and down together, for the rounding of the two centres.
        EXPECT_LE((Look->FrameCentre - Screen.center()).manhattanLength(), 2) << Kind.Name;
    }
    QApplication::setStyle(StyleBefore);
}

TEST(MessageBoxes, TheSimpleDialogClosesWithEnterOrEscape)
{
    for (const auto Key : {Qt::Key_Return, Qt::Key_Escape}) {
        TUser User;
        // Sends the key only once, even if the hook is called again for the same box.
        bool Pressed = false;
        User.BeforeClosingBox = [&](QMessageBox& Box) {
            if (!Pressed) {
                Pressed = true;
                QTest::keyClick(&Box, Key);
            }
            // The key press is meant to close the box, so the answer is false here, unlike in the
            // tests that leave the closing to TUser.
            return false;
        };
        ShowMessage("text");
        // Reaching this line already shows that the box closed; the flag proves that the key was
        // sent.
        EXPECT_TRUE(Pressed);
    }
}

TEST(ErrorBox, WhatEscapesAHandlerIsShownModallyWithTheErrorIconAndTheFullStopRule)
{
    TUser User;
    // Four kinds of exception go through the same call. "File not found" and "std::bad_alloc" end
    // in letters and get a full stop, while "Reading Error!" gets none. The thrown 42 carries no
    // text, so a fixed one is shown.
    Application->Dispatch([](TObject*) { throw EInOutError(2); }, nullptr);
    Application->Dispatch([](TObject*) { throw Exception("Reading Error!"); }, nullptr);
    Application->Dispatch([](TObject*) { throw std::bad_alloc(); }, nullptr);
    Application->Dispatch([](TObject*) { throw 42; }, nullptr);
    ASSERT_EQ(User.Boxes.size(), 4u);
    EXPECT_EQ(User.Boxes[0].Text, "File not found.");
    EXPECT_EQ(User.Boxes[0].Title, Application->Title());
    EXPECT_TRUE(User.Boxes[0].ErrorIcon);
    EXPECT_TRUE(User.Boxes[0].Modal);
    EXPECT_EQ(User.Boxes[1].Text, "Reading Error!");
    EXPECT_EQ(User.Boxes[2].Text, "std::bad_alloc.");
    EXPECT_EQ(User.Boxes[3].Text, "Unexpected error.");
}

TEST(ErrorBox, EndsAnyMouseCaptureFirst)
{
    QWidget Grabbing;
    Grabbing.show();
    Grabbing.grabMouse();
    // Makes sure that the capture is really held, since the test would prove nothing without it.
    ASSERT_EQ(QWidget::mouseGrabber(), &Grabbing);
    TUser User;
    // Starts as the grabbing widget, so the test also fails when no box is shown and the hook
    // never runs.
    QWidget* GrabberWhileShown = &Grabbing;
    User.BeforeClosingBox = [&](QMessageBox&) {
        // Read while the box is still open: a capture released only after it closed would keep the
        // mouse from reaching the box.
        GrabberWhileShown = QWidget::mouseGrabber();
        return true;
    };
    Application->Dispatch([](TObject*) { throw EInOutError(5); }, nullptr);
    EXPECT_EQ(GrabberWhileShown, nullptr);
}

} // namespace
