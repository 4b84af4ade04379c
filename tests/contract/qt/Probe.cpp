// The contract suite's view of the Qt backend: the widgets behind the controls, real key and
// mouse events.
#include "Probe.h"

#include "Native.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QTest>

namespace {

// Reads the state of the Qt widgets behind the controls and sends them key and mouse events. The
// casts rely on the backend making a QListView for a list, a QProgressBar for a bar, a QGroupBox
// for a frame and a QMainWindow for a form. Rows, fill and menu texts come from the widgets'
// models and properties, not from pixels on the screen.
QListView& View(const TListBox& List)
{
    return *static_cast<QListView*>(TNativeAccess::Widget(List));
}

QProgressBar& Native(const TProgressBar& Bar)
{
    return *static_cast<QProgressBar*>(TNativeAccess::Widget(Bar));
}

// Calls itself for each submenu, so the result is as deep as the menu. An action without a menu
// gets an empty list.
std::vector<Probe::TShownItem> Shown(const QList<QAction*>& Actions)
{
    std::vector<Probe::TShownItem> Items;
    for (const QAction* Action : Actions)
        Items.push_back({Action->text().toStdString(),
                         Action->menu() ? Shown(Action->menu()->actions()) : std::vector<Probe::TShownItem>{}});
    return Items;
}

QMenuBar& MenuBar(const TForm& Form)
{
    return *static_cast<QMainWindow*>(TNativeAccess::Widget(Form))->menuBar();
}

} // namespace

namespace Probe {

void RunTheLoop()
{
    QApplication::processEvents();
}

bool ProgramActivates()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void Settle(const TForm& Form)
{
    // A window that never becomes active is caught by the case's own checks.
    QWidget* Window = TNativeAccess::Widget(Form);
    // Where the program cannot activate its window, waiting for that would use up the full 5
    // seconds, so being exposed is enough there. The result is dropped on purpose.
    static_cast<void>(ProgramActivates() ? QTest::qWaitForWindowActive(Window, 5000)
                                         : QTest::qWaitForWindowExposed(Window, 5000));
    QApplication::processEvents();
}

std::vector<std::u16string> ShownRows(const TListBox& List)
{
    const QAbstractItemModel& Model = *View(List).model();
    std::vector<std::u16string> Rows;
    for (int Row = 0; Row < Model.rowCount(); ++Row) {
        const QString Text = Model.index(Row, 0).data().toString();
        // Qt's size counts UTF-16 units, the same units as char16_t. Passing it keeps a zero
        // character inside a row visible to the tests instead of ending the text there.
        Rows.emplace_back(reinterpret_cast<const char16_t*>(Text.utf16()), static_cast<std::size_t>(Text.size()));
    }
    return Rows;
}

int RowsInView(const TListBox& List)
{
    return View(List).model()->rowCount();
}

TRowPlace RowPlace(const TListBox& List, int Row)
{
    // The place is in the viewport's coordinates, the same ones ClickTwice sends its events in.
    const QRect Place = View(List).visualRect(View(List).model()->index(Row, 0));
    return {Place.top(), Place.height()};
}

void ClickTwice(TListBox& List, int X, int Y)
{
    QWidget* Area = View(List).viewport();
    QTest::mouseClick(Area, Qt::LeftButton, {}, QPoint(X, Y));
    QTest::mouseDClick(Area, Qt::LeftButton, {}, QPoint(X, Y));
}

void Press(TListBox& List, TKey Key)
{
    // Indexed by the value of TKey, so the order has to be that of the enum.
    const Qt::Key Keys[] = {Qt::Key_Home, Qt::Key_End, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown};
    QTest::keyClick(&View(List), Keys[static_cast<int>(Key)]);
}

int CurrentRow(const TListBox& List)
{
    // An invalid index, meaning no current row, gives -1.
    return View(List).currentIndex().row();
}

std::string ListKeysDifference()
{
    return {};
}

long long FilledPixels(const TProgressBar& Bar, int Width)
{
    const QProgressBar& Shown = Native(Bar);
    const long long Range = static_cast<long long>(Shown.maximum()) - Shown.minimum();
    // An empty range gives 0 and avoids a division by zero. The division rounds down: 50000 of
    // 100000 on 305 pixels is 152.
    return Range <= 0 ? 0 : (static_cast<long long>(Shown.value()) - Shown.minimum()) * Width / Range;
}

int BarWidth(const TProgressBar& Bar)
{
    return Native(Bar).width();
}

bool ShowsText(const TProgressBar& Bar)
{
    return Native(Bar).isTextVisible();
}

std::string FrameText(const TGroupBox& Frame)
{
    return static_cast<const QGroupBox*>(TNativeAccess::Widget(Frame))->title().toStdString();
}

TFontSeen FontOf(const TControl& Control)
{
    const QFont Font = TNativeAccess::Widget(Control)->font();
    // Qt gives -1 here for a font whose size was set in points, so a height is seen only where
    // pixels were set.
    return {Font.family().toStdString(), Font.pixelSize()};
}

bool IsActive(const TForm& Form)
{
    return QApplication::activeWindow() == TNativeAccess::Widget(Form);
}

std::vector<TShownItem> ShownMenu(const TForm& Form)
{
    return Shown(MenuBar(Form).actions());
}

void Choose(TForm& Form, const std::vector<int>& Path)
{
    QList<QAction*> Level = MenuBar(Form).actions();
    QAction* Item = nullptr;
    for (const int At : Path) {
        // value gives a null pointer for a place outside the list, so a wrong path chooses
        // nothing.
        Item = Level.value(At);
        if (!Item)
            return;
        // An item without a submenu leaves an empty level, so a path that goes on below it ends at
        // the return above.
        Level = Item->menu() ? Item->menu()->actions() : QList<QAction*>{};
    }
    if (Item)
        Item->trigger();
}

} // namespace Probe
