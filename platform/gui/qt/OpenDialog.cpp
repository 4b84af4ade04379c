#include "OpenDialog.h"

#include "Native.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

// The toolkit takes an entry's patterns from its last parentheses and, with the details hidden,
// shows only what stands before them: the text as written.
QString ForToolkit(const TFilterEntry& Entry)
{
    QStringList Patterns;
    for (const std::string& Pattern : Entry.Patterns)
        Patterns << QString::fromStdString(Pattern);
    return QString::fromStdString(Entry.Text) + " (" + Patterns.join(' ') + ")";
}

QString StartFolder(const std::string& FileName, const std::string& InitialDir)
{
    const QFileInfo Chosen(FileNameFromBytes(FileName));
    if (!FileName.empty() && Chosen.isAbsolute() && Chosen.dir().exists())
        return Chosen.absolutePath();
    const QDir Initial(FileNameFromBytes(InitialDir));
    if (!InitialDir.empty() && Initial.exists())
        return Initial.absolutePath();
    return QDir::homePath();
}

// Ends a local loop when the window system hands one of the watched windows an area to draw.
class TExposeWatch : public QObject {
public:
    explicit TExposeWatch(QEventLoop& Loop) : Loop_(Loop) {}

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::Expose)
            Loop_.quit();
        return false;
    }

private:
    QEventLoop& Loop_;
};

// The command that asked goes on at once and may read or copy for a long time without
// letting the event loop run; the windows under the dialog are drawn again first, so they do
// not stay blank meanwhile. Under X11 the window manager takes the dialog's frame away a moment
// later, and only then is the area under it handed back, so that is waited for, briefly. Only
// painting: no input is handled here.
void RepaintWhatTheDialogUncovered(const QFileDialog& Dialog)
{
    std::vector<QWidget*> Uncovered;
    for (QWidget* Window : QApplication::topLevelWidgets())
        if (Window != &Dialog && Window->isVisible() && Window->windowHandle())
            Uncovered.push_back(Window);
    if (!Uncovered.empty() && QGuiApplication::platformName() == QLatin1String("xcb")) {
        QEventLoop Loop;
        TExposeWatch Watch(Loop);
        for (QWidget* Window : Uncovered)
            Window->windowHandle()->installEventFilter(&Watch);
        QTimer::singleShot(100, &Loop, &QEventLoop::quit);
        Loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    for (QWidget* Window : Uncovered)
        Window->repaint();
}

// The toolkit sizes the dialog for what it holds, whatever the screen, so at a large scale factor
// on a small screen its buttons would lie past the screen's edge (doc/wayland.md). The frame
// counts too. The window system may not tell it (a compositor's own title bars on Wayland), and
// at a scale factor it is told rounded down, so a pixel more on each side and at least two lines
// of text for the title bar are kept free.
void FitTheScreen(QFileDialog& Dialog)
{
    const QWidget* Over = Dialog.parentWidget() ? Dialog.parentWidget()->window() : nullptr;
    QScreen* Screen = Over ? Over->screen() : QGuiApplication::primaryScreen();
    QMargins Frame = Over && Over->windowHandle() ? Over->windowHandle()->frameMargins() : QMargins();
    Frame += QMargins(1, 1, 1, 1);
    Frame.setTop(std::max(Frame.top(), 2 * Dialog.fontMetrics().height()));
    const QSize Room = Screen->availableGeometry().size().shrunkBy(Frame);
    const QSize Wanted = Dialog.testAttribute(Qt::WA_Resized) ? Dialog.size() : Dialog.sizeHint();
    Dialog.resize(Wanted.boundedTo(Room));
}

// Tells files apart by their names alone. The toolkit's own provider reads a file's first bytes
// when its name says nothing, on the window's thread: a FIFO without a writer, a device such as
// /proc/kmsg (readable by root) or a file on a medium that stopped answering then never lets
// the dialog go on, and Escape no longer closes it.
class TNameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo& Info) const override
    {
        if (Info.isRoot())
            return icon(Drive);
        if (Info.isDir())
            return icon(Folder);
        const QIcon ByName = QIcon::fromTheme(TypeByName(Info).iconName());
        return ByName.isNull() ? icon(File) : ByName;
    }

    QString type(const QFileInfo& Info) const override
    {
        // Only a file's type is looked up; the toolkit names the rest without opening anything.
        if (!Info.isFile())
            return QFileIconProvider::type(Info);
        const QMimeType Type = TypeByName(Info);
        return Type.comment().isEmpty() ? Type.name() : Type.comment();
    }

private:
    QMimeType TypeByName(const QFileInfo& Info) const
    {
        return Types_.mimeTypeForFile(Info.fileName(), QMimeDatabase::MatchExtension);
    }
    QMimeDatabase Types_;
};

// The dialog's detail view shares the list's selection, hidden behind the list until the user
// asks for details. The toolkit tells a screen reader of every change in that view's selection
// with a new accessible object for the row, which it never frees (doc/memory.md). A hidden view
// has nothing to tell: it follows the selection only while it is shown, and draws the selection
// afresh as it appears.
class TSelectionWhileShown final : public QObject {
public:
    explicit TSelectionWhileShown(QAbstractItemView& View) : QObject(&View), View_(View)
    {
        View.installEventFilter(this);
        if (!View.isVisible())
            Follow(false);
    }

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::Show)
            Follow(true);
        else if (Event->type() == QEvent::Hide)
            Follow(false);
        return false;
    }

private:
    void Follow(bool Shown)
    {
        QItemSelectionModel* Selection = View_.selectionModel();
        if (!Selection || Shown == !Detached_)
            return;
        if (Shown) {
            QObject::connect(Selection, SIGNAL(selectionChanged(QItemSelection, QItemSelection)), &View_,
                             SLOT(selectionChanged(QItemSelection, QItemSelection)), Qt::UniqueConnection);
            Detached_ = false;
        } else
            // False where the toolkit connects the view in another way: it then goes on as before.
            Detached_ = QObject::disconnect(Selection, SIGNAL(selectionChanged(QItemSelection, QItemSelection)), &View_,
                                            SLOT(selectionChanged(QItemSelection, QItemSelection)));
    }

    QAbstractItemView& View_;
    bool Detached_ = false;
};

// Runs once the dialog it was made before has gone.
struct TReleaseCachedPixmapsAfterwards {
    ~TReleaseCachedPixmapsAfterwards() { ReleaseCachedPixmaps(); }
};

// Each TOpenDialog shows one toolkit dialog, made on its first use and kept hidden between
// uses for the life of the program: a dialog made afresh for every use leaves a little of itself
// in the toolkit each time.
class TQtDialog final : public TOpenDialogPeer {
public:
    ~TQtDialog() override { delete Kept_.data(); }

    std::optional<TDialogAnswer> Execute(const TDialogSettings& Settings) override
    {
        const TReleaseCachedPixmapsAfterwards Release;
        QFileDialog& Dialog = Shown(Settings.Owner ? TNativeAccess::Widget(*Settings.Owner) : nullptr);

        QStringList Filters;
        for (const auto& Entry : Settings.Filters)
            Filters << ForToolkit(Entry);
        Dialog.setNameFilters(Filters);
        if (!Filters.isEmpty())
            Dialog.selectNameFilter(Filters[Settings.FilterIndex - 1]);
        Dialog.setDirectory(StartFolder(Settings.FileName, Settings.InitialDir));
        if (!Settings.FileName.empty())
            Dialog.selectFile(QFileInfo(FileNameFromBytes(Settings.FileName)).fileName());
        else if (auto* NameBox = Dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            NameBox->clear(); // the toolkit's dialog takes no empty name to select

        FitTheScreen(Dialog);
        const int Answer = Dialog.exec();
        // A completion list still open when the name is accepted would stay on the screen, taking
        // the keys, while the dialog waits hidden for its next use.
        if (auto* NameBox = Dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            NameBox && NameBox->completer())
            NameBox->completer()->popup()->hide();
        RepaintWhatTheDialogUncovered(Dialog);
        if (Answer != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
            return std::nullopt;
        TDialogAnswer Accepted{FileNameToBytes(QDir::toNativeSeparators(Dialog.selectedFiles().first())),
                               Settings.FilterIndex};
        // The toolkit names the chosen entry by the text it shows, which is not the filter it was
        // given; its place in the list is.
        const auto* Types = Dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        if (!Filters.isEmpty() && Types && Types->currentIndex() >= 0)
            Accepted.FilterIndex = Types->currentIndex() + 1;
        return Accepted;
    }

private:
    QFileDialog& Shown(QWidget* Parent)
    {
        if (Kept_ && Kept_->parentWidget() != Parent)
            // Moved to the window it now opens over, as one made for it would be.
            Kept_->setParent(Parent, Kept_->windowFlags());
        if (!Kept_) {
            Kept_ = new QFileDialog(Parent);
            Kept_->setOption(QFileDialog::DontUseNativeDialog);
            Kept_->setOption(QFileDialog::HideNameFilterDetails);
            Kept_->setOption(QFileDialog::DontConfirmOverwrite);
            Kept_->setAcceptMode(QFileDialog::AcceptOpen);
            Kept_->setFileMode(QFileDialog::AnyFile);
            Kept_->setWindowModality(Qt::ApplicationModal);
            Kept_->setViewMode(QFileDialog::List);
            // Never destroyed: a dialog's model may still ask it while the program ends.
            static auto* const NameOnly = new TNameOnlyIconProvider;
            Kept_->setIconProvider(NameOnly);
            if (auto* Details = Kept_->findChild<QTreeView*>(QStringLiteral("treeView")))
                new TSelectionWhileShown(*Details);
        }
        return *Kept_;
    }

    QPointer<QFileDialog> Kept_;
};

} // namespace

std::unique_ptr<TOpenDialogPeer> NewOpenDialogPeer(TOpenDialog&)
{
    return std::make_unique<TQtDialog>();
}
