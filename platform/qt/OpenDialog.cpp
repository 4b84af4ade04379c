#include "OpenDialog.h"

#include "Native.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <vector>

namespace {

struct TFilterEntry {
    QString Shown;
    QString ForToolkit;
};

// In the system's dialog "*.*" matches every name, one without a dot too; the toolkit's "*.*"
// wants a dot.
QString ToolkitPattern(const QString& Pattern)
{
    return Pattern == QLatin1String("*.*") ? QStringLiteral("*") : Pattern;
}

// "Text|pattern|..." becomes entries the toolkit understands, each shown with its own text.
std::vector<TFilterEntry> FilterEntries(const std::string& Filter)
{
    const QStringList Parts = QString::fromStdString(Filter).split('|');
    std::vector<TFilterEntry> Entries;
    for (qsizetype i = 0; i + 1 < Parts.size(); i += 2) {
        QStringList Patterns;
        for (const QString& Pattern : Parts[i + 1].split(';', Qt::SkipEmptyParts))
            Patterns << ToolkitPattern(Pattern.trimmed());
        // The toolkit takes the patterns from the last parentheses and, with the details
        // hidden, shows only what stands before them: the text as written.
        Entries.push_back({Parts[i], Parts[i] + " (" + Patterns.join(' ') + ")"});
    }
    return Entries;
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

// Runs once the dialog it was made before has gone.
struct TReleaseCachedPixmapsAfterwards {
    ~TReleaseCachedPixmapsAfterwards() { ReleaseCachedPixmaps(); }
};

// Each TOpenDialog shows one toolkit dialog, made on its first use and kept hidden between
// uses: a dialog made afresh for every use leaves a little of itself in the toolkit each time.
class TQtDialog final : public TOpenDialogPeer {
public:
    ~TQtDialog() override { delete Kept_.data(); }

    std::optional<TDialogAnswer> Execute(const TOpenDialog& Settings) override
    {
        const TReleaseCachedPixmapsAfterwards Release;
        QFileDialog& Dialog = Shown();

        const auto Entries = FilterEntries(Settings.Filter);
        QStringList Filters;
        for (const auto& Entry : Entries)
            Filters << Entry.ForToolkit;
        Dialog.setNameFilters(Filters);
        if (!Filters.isEmpty())
            Dialog.selectNameFilter(Filters[std::clamp<qsizetype>(Settings.FilterIndex - 1, 0, Filters.size() - 1)]);
        Dialog.setDirectory(StartFolder(Settings.FileName, Settings.InitialDir));
        if (!Settings.FileName.empty())
            Dialog.selectFile(QFileInfo(FileNameFromBytes(Settings.FileName)).fileName());
        else if (auto* NameBox = Dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            NameBox->clear(); // the toolkit's dialog takes no empty name to select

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
        const auto Chosen = Filters.indexOf(Dialog.selectedNameFilter());
        if (Chosen >= 0)
            Accepted.FilterIndex = static_cast<int>(Chosen) + 1;
        return Accepted;
    }

private:
    QFileDialog& Shown()
    {
        QWidget* Parent = QApplication::activeWindow();
        // A completion list the dialog showed may still count as the active window: the dialog then
        // stays with the window it was made for (deleting it would delete that list too).
        if (Parent && (Parent->windowType() == Qt::Popup || !Parent->isVisible()))
            Parent = Kept_ ? Kept_->parentWidget() : nullptr;
        if (Kept_ && Kept_->parentWidget() != Parent) {
            delete Kept_.data();
            Kept_.clear();
        }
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
