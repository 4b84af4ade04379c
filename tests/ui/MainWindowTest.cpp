/*
 * Checks the main window as the user meets it: components, geometry, accessible names, menus, keys
 * and boxes, and then the program's title, its place under a window manager and its start
 * arguments. The MainWindow tests use the fixture's form and reach the Qt objects under it through
 * TNativeAccess. The last three tests need a process of their own, so they start this test program
 * again with a filter for the same test and an environment variable. That variable selects the
 * branch that does the checking, and it also keeps the child from starting a further one.
 */
#include "BoxBeingClosed.h"
#include "Process.h"
#include "Window.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <filesystem>

namespace {

using MainWindow = TWindowTest;

// Gives the submenu that opens from an item, used here for File1 and Help1; the entries inside a
// menu are looked up with ActionOf.
QMenu* MenuOf(TMenuItem* Item)
{
    return TNativeAccess::Item(*Item).Menu;
}

QAction* ActionOf(TMenuItem* Item)
{
    return TNativeAccess::Item(*Item).Action;
}

// The comparison is exact, order included. The order is not that of the menus:
// ExtractSelectedFile1 comes after the Help items although it stands in the File menu.
TEST_F(MainWindow, HoldsItsComponentsInTheirOrder)
{
    std::vector<std::string> Names;
    for (const TComponent* Component : Form1->Components())
        Names.push_back(Component->Name());
    EXPECT_EQ(Names, (std::vector<std::string>{"GroupBox1", "MainMenu1", "File1", "OpenPakFile1", "List1", "of1", "p1",
                                               "Help1", "About1", "Help2", "ExtractSelectedFile1", "mimg", "Exit1"}));
}

TEST_F(MainWindow, HasItsStoredPlaceSizeAndFixedBorder)
{
    EXPECT_EQ(Form1->Caption(), "Vostrel");
    EXPECT_EQ(Form1->ClientWidth(), 306);
    EXPECT_EQ(Form1->ClientHeight(), 146);
    EXPECT_EQ(Window()->pos(), QPoint(190, 105));
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    EXPECT_EQ(Window()->minimumSize(), Window()->maximumSize());
    const auto Flags = Window()->windowFlags();
    EXPECT_FALSE(Flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(Flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(Flags & Qt::WindowSystemMenuHint);

    // geometry() is relative to the parent widget. The frame ends at 129 and the bar runs from 130
    // to 130 + 16 = 146, which is the client height checked above.
    const struct {
        TControl* Control;
        QRect Place;
    } Places[] = {
        {Form1->GroupBox1, {0, 0, 305, 129}},
        {Form1->List1, {4, 14, 295, 111}},
        {Form1->p1, {0, 130, 305, 16}},
    };
    for (const auto& [Control, Place] : Places) {
        EXPECT_EQ(TNativeAccess::Widget(*Control)->geometry(), Place) << Control->Name();
        // QFont::family() returns the family that was asked for, not the one found, so this holds
        // on a machine without Tahoma. pixelSize() would be -1 for a font set in points.
        EXPECT_EQ(TNativeAccess::Widget(*Control)->font().family(), "Tahoma") << Control->Name();
        EXPECT_EQ(TNativeAccess::Widget(*Control)->font().pixelSize(), 11) << Control->Name();
    }
    EXPECT_EQ(Form1->GroupBox1->Caption(), "Pak File");
    EXPECT_EQ(Form1->p1->Max(), 100);
    EXPECT_FALSE(Window()->windowIcon().isNull());
}

TEST_F(MainWindow, AScreenReaderNamesTheListAfterItsFrameAndTheBarByWhatItShows)
{
    const auto Name = [](TControl* Control) {
        return QAccessible::queryAccessibleInterface(TNativeAccess::Widget(*Control))
            ->text(QAccessible::Name)
            .toStdString();
    };
    // The list has no caption of its own, so its accessible name is the frame's caption; the
    // OpenCommand tests check that it follows when the caption becomes a path.
    EXPECT_EQ(Name(Form1->List1), "Pak File");
    EXPECT_EQ(Name(Form1->p1), "Progress");
}

// The captions and the shortcut as shown are the contract suite's; the glyphs are Qt's icons.
TEST_F(MainWindow, EveryMenuItemHasItsGlyphAndNoneIsASeparator)
{
    EXPECT_EQ(Window()->menuBar()->actions().size(), 2);
    for (TMenuItem* Item :
         {Form1->OpenPakFile1, Form1->ExtractSelectedFile1, Form1->Exit1, Form1->About1, Form1->Help2})
        EXPECT_FALSE(ActionOf(Item)->icon().isNull()) << Item->Name();
    EXPECT_EQ(MenuOf(Form1->File1)->actions().size(), 3);
    EXPECT_EQ(MenuOf(Form1->Help1)->actions().size(), 2);
    for (QMenu* Menu : {MenuOf(Form1->File1), MenuOf(Form1->Help1)})
        for (QAction* Action : Menu->actions())
            EXPECT_FALSE(Action->isSeparator());
}

// Opens a menu with its Alt key, presses Key in it and reports the boxes and dialogs that
// followed.
void PressInMenu(QMainWindow* Window, Qt::Key MenuKey, Qt::Key Key)
{
    // What a window manager does when a box closes; the offscreen platform has none.
    QApplication::setActiveWindow(Window);
    // QTest hands the key straight to the widget, so the popup is already open when the next line
    // asks for it.
    QTest::keyClick(Window, MenuKey, Qt::AltModifier);
    QWidget* Popup = QApplication::activePopupWidget();
    // In a helper ASSERT returns from the helper only. The calling test goes on and fails at its
    // own counts.
    ASSERT_NE(Popup, nullptr);
    QTest::keyClick(Popup, Key);
}

TEST_F(MainWindow, AccessKeysOpenTheMenusAndChooseTheirItems)
{
    // The first O in the File menu opens a modal dialog, so its answer has to be there before the
    // key is pressed.
    User.WillCancel();
    PressInMenu(Window(), Qt::Key_F, Qt::Key_O);
    EXPECT_EQ(User.Dialogs().size(), 1u);
    PressInMenu(Window(), Qt::Key_F, Qt::Key_E); // nothing selected: nothing happens
    EXPECT_EQ(User.Dialogs().size(), 1u);
    PressInMenu(Window(), Qt::Key_H, Qt::Key_A);
    PressInMenu(Window(), Qt::Key_H, Qt::Key_H);
    ASSERT_EQ(User.Boxes().size(), 2u);
    EXPECT_EQ(User.Boxes()[0].Title, "About...");
    EXPECT_EQ(User.Boxes()[0].Text, "Vostrel v1.0\nOstrand Version\nby Tessaron");
    EXPECT_EQ(User.Boxes()[1].Title, "QuickHelp");
    EXPECT_EQ(User.Boxes()[1].Text, "Just Open A Pak File from \"File->Open Pak File\" Menu\n"
                                    "Doubleclick  or choose \"File->Extract This File\" menu to extract files");
    EXPECT_TRUE(Form1->Visible());
    // Exit hides the form at once. The box count below is still the 2 of About and QuickHelp.
    PressInMenu(Window(), Qt::Key_F, Qt::Key_X);
    EXPECT_FALSE(Form1->Visible());
    EXPECT_EQ(User.Boxes().size(), 2u); // no question
}

TEST_F(MainWindow, F1RunsHelpUnlessAMenuIsPulledDown)
{
    QTest::keyClick(Window(), Qt::Key_F1);
    EXPECT_EQ(User.Texts().size(), 1u);
    // With Shift the key is a different one: the count stays at 1.
    QTest::keyClick(Window(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(User.Boxes().size(), 1u);

    // The help box took the activation with it, and the Alt key needs an active window.
    QApplication::setActiveWindow(Window());
    QTest::keyClick(Window(), Qt::Key_F, Qt::AltModifier);
    QWidget* Popup = QApplication::activePopupWidget();
    ASSERT_NE(Popup, nullptr);
    QTest::keyClick(Popup, Qt::Key_F1);
    // A box opened by way of the event loop would come a little later, so it gets 50 ms before the
    // count is taken.
    QTest::qWait(50);
    EXPECT_EQ(User.Boxes().size(), 1u);
    // Closes the menu, so that no popup is left open when the fixture goes.
    QTest::keyClick(Popup, Qt::Key_Escape);
}

TEST_F(MainWindow, TheAboutBoxLeavesTheWindowUsable)
{
    // While the first About box is open, the menu still runs the Open command and opens a
    // second About box beside it.
    QMessageBox* First = nullptr;
    // Set by the timer's function only after the second About command has returned, that is, after
    // the second box has closed.
    bool Done = false;
    int AboutsOpen = 0;
    User.BeforeClosingBox = [&](const TBoxSeen&) {
        QMessageBox& Box = BoxBeingClosed();
        if (!First) {
            First = &Box;
            // Runs when control is back in the event loop, with the first box still open, and not
            // inside this hook.
            QTimer::singleShot(0, [&] {
                // Answers the Open command on the next line, whose dialog would otherwise wait for
                // a user.
                User.WillCancel();
                Choose(Form1->OpenPakFile1);
                Choose(Form1->About1);
                Done = true;
            });
        }
        // Taken just as the second box is about to close, so both should be visible. Each match
        // adds 1, which gives the 2 expected at the end.
        if (&Box != First)
            for (QWidget* Window : QApplication::topLevelWidgets())
                AboutsOpen += Window->isVisible() && Window->windowTitle() == "About...";
        // The first box is held until Done, the second may close at once. Holding the second for
        // Done as well would never end, because Done waits for that box to close.
        return &Box != First || Done;
    };
    Choose(Form1->About1);
    EXPECT_TRUE(Done);
    EXPECT_EQ(AboutsOpen, 2);
    EXPECT_EQ(User.Dialogs().size(), 1u);
    EXPECT_EQ(User.Boxes().size(), 2u);
}

TEST(ApplicationTitle, ComesFromTheExecutablesName)
{
    // Set only in the child. It carries the title to expect and sends the child back before it
    // would copy and start the program again.
    const char* Expected = std::getenv("VOSTREL_EXPECTED_TITLE");
    if (Expected) {
        EXPECT_EQ(Application->Title(), Expected);
        return;
    }
    // A name in small letters stays as it is. The child below runs as VOSTREL.BIN and expects
    // "Vostrel": the extension is gone and the capitals after the first are lowered.
    EXPECT_EQ(Application->Title(), "ui_tests");
    // The same program under a name in capitals.
    TScratchDir Dir;
    const std::string Copy = Dir / "VOSTREL.BIN";
    // Copies the program itself, since copy_file follows the link in /proc. The new name is the
    // one the child is started by.
    std::filesystem::copy_file("/proc/self/exe", Copy);
    std::filesystem::permissions(Copy, std::filesystem::perms::owner_all);
    QProcess Probe;
    auto Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert("VOSTREL_EXPECTED_TITLE", "Vostrel");
    Environment.insert("QT_QPA_PLATFORM", "offscreen");
    Probe.setProcessEnvironment(Environment);
    Probe.start(QString::fromStdString(Copy), {"--gtest_filter=ApplicationTitle.ComesFromTheExecutablesName"});
    ASSERT_TRUE(Probe.waitForFinished(60000));
    // A gtest program ends with a code other than 0 when a check fails, so the child's failures
    // show up here together with its output.
    EXPECT_EQ(Probe.exitCode(), 0) << Probe.readAllStandardOutput().toStdString();
}

// Where a window manager puts the window: the test program runs again on a virtual X display
// under openbox, started by openbox once it manages windows. The offscreen platform has no
// window manager to ask, so it cannot show this.
TEST(WindowPlace, LeftAndTopPlaceTheOuterFrame)
{
    // The child's half, run inside the openbox session. It builds the form itself, because this
    // test has no fixture to do it.
    if (std::getenv("VOSTREL_UNDER_WINDOW_MANAGER")) {
        Form1 = new TForm1(Application);
        Form1->Show();
        auto* Window = static_cast<QMainWindow*>(TNativeAccess::Widget(*Form1));
        // Framed once the window manager has reparented it and said how wide its frame is.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Window->frameGeometry().top() < Window->geometry().top(); }, 10000))
            << "no frame came";
        // The stored 190, 105 is the corner of the frame, not of the client area, which lies lower
        // by the height of the title bar.
        EXPECT_EQ(Window->frameGeometry().topLeft(), QPoint(190, 105));
        // Form1 is a global, so it is cleared after the delete and no later code finds a pointer
        // to a dead form.
        delete Form1;
        Form1 = nullptr;
        return;
    }
    if (const std::string Missing = MissingProgram({"xvfb-run", "Xvfb", "xauth", "openbox"}); !Missing.empty())
        GTEST_SKIP() << Missing << " is not installed: the window runs on a virtual X display under openbox";
    TScratchDir Dir;
    const std::string Script = Dir / "under-openbox.sh";
    // $1 is the test program and $2 the folder. The exit status of xvfb-run is not that of the
    // test, so the result travels through rc.txt. The last line ends openbox and with it the
    // session, which is what waitForFinished below waits for.
    WriteFile(Script, "#!/bin/sh\n"
                      "\"$1\" --gtest_filter=WindowPlace.LeftAndTopPlaceTheOuterFrame >\"$2/out.txt\" 2>&1\n"
                      "echo $? >\"$2/rc.txt\"\n"
                      "openbox --exit\n");
    std::filesystem::permissions(Script, std::filesystem::perms::owner_all);
    QProcess Session;
    auto Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert("VOSTREL_UNDER_WINDOW_MANAGER", "1");
    Environment.insert("QT_QPA_PLATFORM", "xcb");
    // On X11 the toolkit talks to D-Bus, whose library keeps an allocation for good; that is
    // not this program's to report under the leak checker.
    WriteFile(Dir / "leaks.supp", "leak:libdbus-1.so\n");
    Environment.insert("LSAN_OPTIONS", QString::fromStdString("suppressions=" + Dir / "leaks.supp"));
    Session.setProcessEnvironment(Environment);
    // Resolved here, because inside the script /proc/self/exe would be the shell.
    const std::string Self = std::filesystem::read_symlink("/proc/self/exe");
    // -a lets xvfb-run look for a free display number, so a display already in use does not stop
    // the test.
    Session.start("xvfb-run", {"-a", "-s", "-screen 0 800x600x24", "openbox", "--startup",
                               QString::fromStdString("sh " + Script + " " + Self + " " + Dir.Path())});
    ASSERT_TRUE(Session.waitForFinished(120000)) << "xvfb-run and openbox (scripts/setup.sh installs them)";
    const std::string Said = Session.readAllStandardError().toStdString();
    // The script writes rc.txt only after the test program has ended. If it is missing, the
    // session itself failed, and its error output says more than a missing result.
    ASSERT_TRUE(std::filesystem::exists(Dir / "rc.txt")) << Said;
    EXPECT_EQ(ReadFile(Dir / "rc.txt"), "0\n") << ReadFile(Dir / "out.txt") << Said;
}

// The window as it comes up in a program started with toolkit options among its arguments.
TEST(StartArguments, NoneReachesTheToolkit)
{
    if (std::getenv("VOSTREL_STARTED_WITH_OPTIONS")) {
        Form1 = new TForm1(Application);
        Form1->Show();
        auto* Window = static_cast<QMainWindow*>(TNativeAccess::Widget(*Form1));
        // Lets the event loop show the window, so that the native window asked for below exists.
        QTest::qWait(20);
        EXPECT_EQ(Window->windowTitle().toStdString(), "Vostrel");
        ASSERT_NE(Window->windowHandle(), nullptr);
        EXPECT_EQ(Window->windowHandle()->title().toStdString(), "Vostrel");
        EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        EXPECT_EQ(Window->menuBar()->layoutDirection(), Qt::LeftToRight);
        const auto Menus = Window->menuBar()->actions();
        ASSERT_EQ(Menus.size(), 2);
        // With -reverse in effect the layout would run from right to left and the first menu would
        // stand to the right of the second.
        EXPECT_LT(Window->menuBar()->actionGeometry(Menus[0]).x(), Window->menuBar()->actionGeometry(Menus[1]).x());
        delete Form1;
        Form1 = nullptr;
        return;
    }
    QProcess Probe;
    auto Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert("VOSTREL_STARTED_WITH_OPTIONS", "1");
    Environment.insert("QT_QPA_PLATFORM", "offscreen");
    Probe.setProcessEnvironment(Environment);
    // -qwindowtitle and -reverse are options Qt takes out of the arguments it is given: the first
    // would title the window "X", the second would mirror it. In the child both have to be without
    // effect.
    Probe.start(QStringLiteral("/proc/self/exe"),
                {"--gtest_filter=StartArguments.NoneReachesTheToolkit", "-qwindowtitle", "X", "-reverse"});
    ASSERT_TRUE(Probe.waitForFinished(60000));
    EXPECT_EQ(Probe.exitCode(), 0) << Probe.readAllStandardOutput().toStdString();
}

} // namespace
