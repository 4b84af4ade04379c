// The Qt widgets behind the platform's classes, looked at as only Qt shows them. What every
// backend shows of the controls, the dialog and the boxes is the contract suite's
// (tests/contract).
#include "Application.h"
#include "BoxBeingClosed.h"
#include "Exceptions.h"
#include "ListBox.h"
#include "MessageBoxes.h"
#include "Native.h"
#include "NumberedRows.h"
#include "OpenDialog.h"
#include "Process.h"
#include "ProgressBar.h"
#include "RunHandler.h"
#include "Scratch.h"
#include "User.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>

#include <map>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace {

QProgressBar& NativeBar(TProgressBar& Bar)
{
    return *static_cast<QProgressBar*>(TNativeAccess::Widget(Bar));
}

TEST(ProgressBar, DrawsTheFilledPartInProportionAndNothingElse)
{
    const struct {
        int Position;
        int Filled; // of the 303 pixels inside the frame
    } Cases[] = {{0, 0}, {40, 121}, {100, 303}};
    for (const auto& Case : Cases) {
        TProgressBar Bar(nullptr);
        QWidget& Native = *TNativeAccess::Widget(Bar);
        Native.resize(305, 16);
        Bar.SetMax(100);
        Bar.SetPosition(Case.Position);
        const QImage Drawn = Native.grab().toImage();
        const QRgb Fill = Native.palette().color(QPalette::Highlight).rgb();
        int Filled = 0;
        for (int X = 0; X < Drawn.width(); ++X)
            Filled += Drawn.pixel(X, 8) == Fill;
        EXPECT_EQ(Filled, Case.Filled) << Case.Position;
        int Marked = 0; // outside the filled part, only the frame and the window's colour
        for (int Y = 2; Y < 14; ++Y)
            for (int X = Case.Filled + 2; X < 303; ++X)
                Marked += Drawn.pixel(X, Y) != Native.palette().color(QPalette::Window).rgb();
        EXPECT_EQ(Marked, 0) << Case.Position;
    }
}

TEST(ProgressBar, AnEmptyRangeIsAnEmptyBarNotABusyOne)
{
    TProgressBar Bar(nullptr);
    Bar.SetMax(0);
    Bar.StepBy(1);
    EXPECT_EQ(Bar.Position(), 0);
    // Qt shows a busy animation when maximum equals minimum.
    EXPECT_NE(NativeBar(Bar).maximum(), NativeBar(Bar).minimum());
    EXPECT_EQ(NativeBar(Bar).value(), NativeBar(Bar).minimum());
}

QListView& NativeList(TListBox& List)
{
    return *static_cast<QListView*>(TNativeAccess::Widget(List));
}

// What the list shows and what a screen reader hears for each row, once the message loop has
// let the list show what was added.
struct TShownRow {
    QString Text;
    QString AccessibleName;
};

std::vector<TShownRow> ShownRows(TListBox& List)
{
    QApplication::processEvents();
    QListView& Native = NativeList(List);
    QAccessibleInterface* Access = QAccessible::queryAccessibleInterface(&Native);
    std::vector<TShownRow> Rows;
    for (int Row = 0; Row < Native.model()->rowCount(); ++Row) {
        QAccessibleInterface* Cell = Access ? Access->child(Row) : nullptr;
        Rows.push_back({Native.model()->index(Row, 0).data().toString(),
                        Cell ? Cell->text(QAccessible::Name) : QString("(no accessible row)")});
    }
    return Rows;
}

// A list the size of the main window's, shown, with Rows rows of the given texts.
struct TShownList {
    explicit TShownList(const std::vector<std::string>& Texts)
    {
        NativeList(List).resize(295, 111);
        NativeList(List).show();
        for (const auto& Text : Texts)
            List.Add(Text);
        QApplication::processEvents();
    }
    ~TShownList() { NativeList(List).hide(); }
    TListBox List{nullptr};
};

// A new listing takes the view's current row with the old rows, while the list keeps the focus:
// the keys still start from the first row, as the system's list does.
TEST(ListBox, AfterANewListingEndStillReachesTheLastRow)
{
    TShownList Shown(Numbered(5));
    QListView& Native = NativeList(Shown.List);
    Native.setFocus();
    QApplication::processEvents();
    QTest::keyClick(&Native, Qt::Key_Down);
    ASSERT_EQ(Shown.List.ItemIndex(), 0);
    Shown.List.Clear();
    for (const std::string& Row : Numbered(30))
        Shown.List.Add(Row);
    QApplication::processEvents();
    ASSERT_EQ(Shown.List.ItemIndex(), -1);
    ASSERT_FALSE(Native.currentIndex().isValid());
    QTest::keyClick(&Native, Qt::Key_End);
    EXPECT_EQ(Shown.List.ItemIndex(), 29);
}

// What the list shows of each row is the contract suite's; this is what a screen reader hears.
TEST(ListBox, AScreenReaderHearsEachRowAsTheListShowsIt)
{
    const struct {
        const char* Name;
        std::string Bytes;
        QString Shown;
    } Cases[] = {
        {"Turkish letters and the page's own signs", "\x80\x9F\xD0\xDD\xDE\xF0\xFD\xFE", u"€ŸĞİŞğış"_qs},
        {"bytes the page leaves undefined", "\x81\x8D\x8E\x8F\x90\x9D\x9E",
         u"\u0081\u008D\u008E\u008F\u0090\u009D\u009E"_qs},
        {"plain text", "maps/e1m1.bsp", u"maps/e1m1.bsp"_qs},
    };
    TListBox List(nullptr);
    for (const auto& Case : Cases)
        List.Add(Case.Bytes);
    const auto Shown = ShownRows(List);
    ASSERT_EQ(Shown.size(), std::size(Cases));
    for (std::size_t i = 0; i < Shown.size(); ++i) {
        EXPECT_EQ(Shown[i].Text, Cases[i].Shown) << Cases[i].Name;
        EXPECT_EQ(Shown[i].AccessibleName, Cases[i].Shown) << Cases[i].Name;
    }
}

TEST(ListBox, ALongRowIsCutAtTheEdgeWithNoScrollBar)
{
    std::vector<std::string> Texts = Numbered(7);
    Texts.insert(Texts.begin(), std::string(56, 'W'));
    TShownList Shown(Texts);
    QListView& Native = NativeList(Shown.List);
    EXPECT_FALSE(Native.horizontalScrollBar()->isVisible());
    EXPECT_EQ(Native.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(Native.textElideMode(), Qt::ElideNone);
    for (int Row = 0; Row < 8; ++Row) {
        const QRect Rect = Native.visualRect(Native.model()->index(Row, 0));
        EXPECT_EQ(Rect.width(), Native.viewport()->width()) << Row;
        EXPECT_TRUE(Native.viewport()->rect().contains(Rect)) << "row " << Row << " is hidden";
    }
}

TEST(ListBox, TheCurrentRowLooksSelectedOnlyWhenItIs)
{
    TShownList Shown(Numbered(3));
    QListView& Native = NativeList(Shown.List);
    const auto Drawn = [&](QStyle::State State) {
        QStyleOptionViewItem Option;
        Option.initFrom(Native.viewport());
        Option.rect = QRect(0, 0, 100, 13);
        Option.state = QStyle::State_Enabled | QStyle::State_Active | State;
        QImage Image(100, 13, QImage::Format_ARGB32);
        Image.fill(Qt::white);
        QPainter Painter(&Image);
        Native.itemDelegate()->paint(&Painter, Option, Native.model()->index(0, 0));
        return Image;
    };
    EXPECT_EQ(Drawn(QStyle::State_HasFocus), Drawn({}));
    EXPECT_NE(Drawn(QStyle::State_HasFocus | QStyle::State_Selected), Drawn({}));
}

// Limits this process's address space to what it holds now and Extra more, until destroyed.
// In this process rather than a child, so that it also holds under a window system, with the
// toolkit's threads and an accessibility bridge running.
class TAddressSpaceLimit {
public:
    explicit TAddressSpaceLimit(long Extra)
    {
        ::getrlimit(RLIMIT_AS, &Saved_);
        const rlimit Limit{static_cast<rlim_t>(AddressSpaceInUse() + Extra), Saved_.rlim_max};
        Set_ = ::setrlimit(RLIMIT_AS, &Limit) == 0;
    }
    ~TAddressSpaceLimit() { ::setrlimit(RLIMIT_AS, &Saved_); }
    TAddressSpaceLimit(const TAddressSpaceLimit&) = delete;
    TAddressSpaceLimit& operator=(const TAddressSpaceLimit&) = delete;
    bool Set() const { return Set_; }

private:
    rlimit Saved_{};
    bool Set_ = false;
};

TEST(ListBox, AListThatCannotTakeARowSaysSoAndKeepsWhatItHas)
{
    if (!MemoryLimitWorks())
        GTEST_SKIP() << "the address space cannot be limited under a sanitizer";
    TShownList Shown({});
    TListBox& List = Shown.List;
    const std::string Row(4000, 'x');
    std::optional<std::string> Refusal;
    int Kept = 0;
    qsizetype LastRead = 0;
    {
        TAddressSpaceLimit Limit(768L << 20);
        ASSERT_TRUE(Limit.Set());
        try {
            for (int i = 0; i < 1'000'000; ++i)
                List.Add(Row);
        } catch (const EOutOfResources& Error) {
            Refusal = Error.what();
        }
        Kept = List.Count();
        // The toolkit can still show the rows kept, and a screen reader read the last one,
        // under the same limit.
        QApplication::processEvents();
        NativeList(List).scrollToBottom();
        NativeList(List).repaint();
        QAccessibleInterface* Access = QAccessible::queryAccessibleInterface(&NativeList(List));
        QAccessibleInterface* Last = Access ? Access->child(Kept - 1) : nullptr;
        LastRead = Last ? Last->text(QAccessible::Name).size() : -1;
    }
    EXPECT_EQ(Refusal, "Unable to insert a line");
    EXPECT_GT(Kept, 1000);
    EXPECT_EQ(List.Item(Kept - 1), Row);
    EXPECT_EQ(NativeList(List).model()->rowCount(), Kept);
    EXPECT_EQ(LastRead, 4000);
    // A new listing starts afresh.
    List.Clear();
    List.Add("again");
    ASSERT_EQ(ShownRows(List).size(), 1u);
    EXPECT_EQ(ShownRows(List)[0].Text, "again");
}

// Far less room than the toolkit could need beside a huge list: a short one must not notice.
TEST(ListBox, AShortListFillsUnderATightAddressSpaceLimit)
{
    if (!MemoryLimitWorks())
        GTEST_SKIP() << "the address space cannot be limited under a sanitizer";
    TShownList Shown({});
    TListBox& List = Shown.List;
    std::optional<std::string> Refusal;
    QString LastRead;
    {
        TAddressSpaceLimit Limit(32L << 20);
        ASSERT_TRUE(Limit.Set());
        try {
            for (const std::string& Row : Numbered(10))
                List.Add(Row);
        } catch (const EOutOfResources& Error) {
            Refusal = Error.what();
        }
        QApplication::processEvents();
        NativeList(List).repaint();
        QAccessibleInterface* Access = QAccessible::queryAccessibleInterface(&NativeList(List));
        QAccessibleInterface* Last = Access ? Access->child(List.Count() - 1) : nullptr;
        LastRead = Last ? Last->text(QAccessible::Name) : QString();
    }
    EXPECT_EQ(Refusal, std::nullopt);
    ASSERT_EQ(List.Count(), 10);
    EXPECT_EQ(NativeList(List).model()->rowCount(), 10);
    EXPECT_EQ(LastRead.toStdString(), Numbered(10).back());
}

struct TDialogFixture : ::testing::Test {
    TScratchDir Dir;
    TOpenDialog Dialog{nullptr};
    TUser User;
};

// The names the open file dialog lists under each of its filter entries, read while it is open.
// The folder is read and filtered in the background: each list is taken once it shows what is
// expected, or after ten seconds of not showing it.
std::vector<std::vector<std::string>> NamesListedPerFilter(TOpenDialog& Dialog,
                                                           const std::vector<std::vector<std::string>>& Expected)
{
    std::vector<std::vector<std::string>> Listed;
    QTimer::singleShot(0, [&] {
        auto* Shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!Shown)
            return;
        auto* View = Shown->findChild<QListView*>("listView");
        const auto Names = [&] {
            std::vector<std::string> Found;
            const QModelIndex Root = View->rootIndex();
            for (int Row = 0; Row < View->model()->rowCount(Root); ++Row)
                Found.push_back(View->model()->index(Row, 0, Root).data().toString().toStdString());
            std::sort(Found.begin(), Found.end());
            return Found;
        };
        const QStringList Filters = Shown->nameFilters();
        for (qsizetype i = 0; i < Filters.size(); ++i) {
            Shown->selectNameFilter(Filters[i]);
            if (i < static_cast<qsizetype>(Expected.size()))
                // A filter that never lists the expected names is caught by the comparison below.
                static_cast<void>(
                    QTest::qWaitFor([&] { return Names() == Expected[static_cast<std::size_t>(i)]; }, 10000));
            Listed.push_back(Names());
        }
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
    const std::string Folder = Dir / "klas\xc3\xb6r";
    ASSERT_EQ(::mkdir(Folder.c_str(), 0755), 0);
    WriteFile(Folder + "/\xc3\xa7\xc4\xb1\xc4\x9f.pak", "x");
    Dialog.FileName = Folder + "/\xc3\xa7\xc4\xb1\xc4\x9f.pak";
    User.WillType(Folder + "/\xc5\x9f"
                           "ey.pak");
    ASSERT_TRUE(Dialog.Execute());
    ASSERT_EQ(User.Dialogs().size(), 1u);
    EXPECT_EQ(User.Dialogs()[0].Folder, Folder);
    EXPECT_EQ(User.Dialogs()[0].Name, "\xc3\xa7\xc4\xb1\xc4\x9f.pak");
    EXPECT_EQ(Dialog.FileName, Folder + "/\xc5\x9f"
                                        "ey.pak");
}

// Counts the paints a window gets after the file dialog has come and gone.
class TPaintsAfterTheDialog : public QObject {
public:
    explicit TPaintsAfterTheDialog(const TUser& User) : User_(User) {}
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint && !User_.Dialogs().empty() && !QApplication::activeModalWidget())
            ++Paints;
        return false;
    }

private:
    const TUser& User_;
};

TEST_F(TDialogFixture, TheWindowUnderTheDialogIsDrawnBeforeTheCommandGoesOn)
{
    QWidget Under;
    Under.resize(306, 146);
    Under.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Under));
    QApplication::processEvents();
    for (const bool Accept : {true, false}) {
        TPaintsAfterTheDialog Counter(User);
        Under.installEventFilter(&Counter);
        if (Accept)
            User.WillType(Dir / "a.pak");
        else
            User.WillCancel();
        EXPECT_EQ(Dialog.Execute(), Accept);
        // Counted before the event loop runs again: what a long command that follows would see.
        EXPECT_GE(Counter.Paints, 1) << Accept;
        Under.removeEventFilter(&Counter);
        User.Forget();
    }
}

TEST_F(TDialogFixture, ANameTypedKeyByKeyLeavesNoCompletionOpenToTakeTheKeysAfterwards)
{
    WriteFile(Dir / "t.pak", "x");
    Dialog.Filter = "Pak Files(*.pak)|*.pak";
    Dialog.InitialDir = Dir.Path();
    User.TypesKeyByKey = true;
    for (int Use = 0; Use < 2; ++Use) {
        User.WillType(Dir / "t.pak");
        ASSERT_TRUE(Dialog.Execute()) << Use;
        EXPECT_EQ(Dialog.FileName, Dir / "t.pak") << Use;
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << Use;
    }
}

TEST_F(TDialogFixture, StartsInTheNamesFolderThenTheInitialFolderThenHome)
{
    ::mkdir((Dir / "sub").c_str(), 0755);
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
        Dialog.FileName = Case.FileName;
        Dialog.InitialDir = Case.InitialDir;
        User.WillCancel();
        Dialog.Execute();
        ASSERT_FALSE(User.Dialogs().empty());
        EXPECT_EQ(User.Dialogs().back().Folder, Case.Folder) << Case.InitialDir;
        EXPECT_EQ(User.Dialogs().back().Name, Case.Name) << Case.FileName;
    }
}

// What a user sees of each kind of box: the title bar's buttons, the title and every line whole,
// a plain OK button, the place on the screen.
struct TBoxLook {
    bool MinimiseOrMaximise = true;
    bool CloseButton = false;
    int Width = 0;
    int TitleWidth = 0;
    std::vector<int> LineWidths;
    int LabelWidth = 0;
    bool OkHasIcon = true;
    QPoint FrameCentre;
};

TBoxLook LookAt(QMessageBox& Box)
{
    TBoxLook Look;
    const auto Flags = Box.windowFlags();
    // Without the customising flag the window manager draws its usual buttons.
    Look.MinimiseOrMaximise =
        !(Flags & Qt::CustomizeWindowHint) || (Flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    Look.CloseButton = Flags & Qt::WindowCloseButtonHint;
    Look.Width = Box.width();
    QFont Bold = Box.font();
    Bold.setBold(true);
    // The title with room for the window's icon, the close button and a margin, each about a
    // line high.
    Look.TitleWidth = QFontMetrics(Bold).horizontalAdvance(Box.windowTitle()) + 3 * QFontMetrics(Bold).height();
    auto* Label = Box.findChild<QLabel*>("qt_msgbox_label");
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
        if (Hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(Hint, Option, Widget, Return);
    }
};

TEST(MessageBoxes, LookLikeTheSystemsBoxes)
{
    const QString StyleBefore = QApplication::style()->name();
    QApplication::setStyle(new TIconsOnButtons(QStyleFactory::create(StyleBefore)));
    const struct {
        const char* Name;
        std::function<void()> Show;
    } Kinds[] = {
        {"MessageBoxA",
         [] { MessageBoxA(nullptr, "Vostrel v1.0\r\nOstrand Version\r\nby Tessaron", "About...", MB_OK); }},
        {"a long line",
         [] {
             MessageBoxA(nullptr,
                         "Just Open A Pak File from \"File->Open Pak File\" Menu\r\n"
                         "Doubleclick  or choose \"File->Extract This File\" menu to extract files",
                         "QuickHelp", MB_OK);
         }},
        {"the simple message dialog", [] { ShowMessage("Reading Error!"); }},
        {"the error box", [] { RunHandler([](TObject*) { throw EInOutError(5); }, nullptr); }},
    };
    for (const auto& Kind : Kinds) {
        TUser User;
        std::optional<TBoxLook> Look;
        QRect Screen;
        User.BeforeClosingBox = [&](const TBoxSeen&) {
            QMessageBox& Box = BoxBeingClosed();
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
        EXPECT_LE((Look->FrameCentre - Screen.center()).manhattanLength(), 2) << Kind.Name;
    }
    QApplication::setStyle(StyleBefore);
}

TEST(MessageBoxes, ALineWiderThanTheScreenWrapsAndEveryWordStaysInView)
{
    TUser User;
    std::string Line;
    for (int Word = 0; Word < 60; ++Word)
        Line += "word" + std::to_string(Word) + " ";
    bool Seen = false;
    User.BeforeClosingBox = [&](const TBoxSeen&) {
        QMessageBox& Box = BoxBeingClosed();
        Seen = true;
        auto* Label = Box.findChild<QLabel*>("qt_msgbox_label");
        EXPECT_LE(Box.frameGeometry().width(), Box.screen()->availableGeometry().width());
        EXPECT_GE(Label->height(), Label->heightForWidth(Label->width()));
        EXPECT_GE(Label->height(), 3 * Label->fontMetrics().lineSpacing());
        return true;
    };
    MessageBoxA(nullptr, Line.c_str(), "Wide", MB_OK);
    EXPECT_TRUE(Seen);
}

TEST(MessageBoxes, EachKindIsOneBoxForTheProgramAndABoxOpenedWhileAnotherWaitsIsAnother)
{
    TUser User;
    struct TShown {
        const QMessageBox* Box;
        int Width;
    };
    std::map<std::string, TShown> Shown; // by the message
    bool InnerDone = false;
    User.BeforeClosingBox = [&](const TBoxSeen&) {
        QMessageBox& Box = BoxBeingClosed();
        Shown.try_emplace(Box.text().toStdString(), TShown{&Box, Box.width()});
        return Box.text() != "waits" || InnerDone;
    };
    const std::string Long = "a message of some length, longer than the next";
    ShowMessage(Long);
    ShowMessage("short");
    QTimer::singleShot(0, [&] {
        ShowMessage("inner");
        MessageBoxA(nullptr, "inner without owner", "Caption", MB_OK);
        InnerDone = true;
    });
    MessageBoxA(nullptr, "waits", "Caption", MB_OK);
    EXPECT_EQ(User.Texts(), (std::vector<std::string>{Long, "short", "inner", "inner without owner", "waits"}));
    ASSERT_EQ(Shown.size(), 5u);
    // The simple dialog's box each time, fitted to each message afresh.
    EXPECT_EQ(Shown["short"].Box, Shown[Long].Box);
    EXPECT_EQ(Shown["inner"].Box, Shown[Long].Box);
    EXPECT_LT(Shown["short"].Width, Shown[Long].Width);
    // The box without owner that waits is not lent again while it waits.
    EXPECT_NE(Shown["inner without owner"].Box, Shown["waits"].Box);
    EXPECT_NE(Shown["waits"].Box, Shown[Long].Box);
}

TEST(MessageBoxes, TheSimpleDialogClosesWithEnterOrEscape)
{
    for (const auto Key : {Qt::Key_Return, Qt::Key_Escape}) {
        TUser User;
        bool Pressed = false;
        User.BeforeClosingBox = [&](const TBoxSeen&) {
            QMessageBox& Box = BoxBeingClosed();
            if (!Pressed) {
                Pressed = true;
                QTest::keyClick(&Box, Key);
            }
            return false;
        };
        ShowMessage("text");
        EXPECT_TRUE(Pressed);
    }
}

TEST(ErrorBox, EndsAnyMouseCaptureFirst)
{
    QWidget Grabbing;
    Grabbing.show();
    Grabbing.grabMouse();
    ASSERT_EQ(QWidget::mouseGrabber(), &Grabbing);
    TUser User;
    QWidget* GrabberWhileShown = &Grabbing;
    User.BeforeClosingBox = [&](const TBoxSeen&) {
        GrabberWhileShown = QWidget::mouseGrabber();
        return true;
    };
    RunHandler([](TObject*) { throw EInOutError(5); }, nullptr);
    EXPECT_EQ(GrabberWhileShown, nullptr);
}

} // namespace
