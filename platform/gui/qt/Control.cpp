#include "CodePage.h"
#include "Native.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QMainWindow>
#include <QPixmap>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QStyleOption>

QWidget* ClientAreaOf(const TControl& Control)
{
    QWidget* Widget = TNativeAccess::Widget(Control);
    if (auto* Window = qobject_cast<QMainWindow*>(Widget))
        return Window->centralWidget();
    return Widget;
}

QString FromBytes(std::string_view Bytes)
{
    return QString::fromLatin1(Bytes.data(), static_cast<qsizetype>(Bytes.size()));
}

QString RowText(std::string_view Bytes)
{
    QString Text(static_cast<qsizetype>(Bytes.size()), Qt::Uninitialized);
    QChar* Out = Text.data();
    for (const char Byte : Bytes)
        *Out++ = QChar(Cp1254Char(static_cast<unsigned char>(Byte)));
    return Text;
}

QString FileNameFromBytes(std::string_view Name)
{
    return QFile::decodeName(QByteArray(Name.data(), static_cast<qsizetype>(Name.size())));
}

std::string FileNameToBytes(const QString& Name)
{
    return QFile::encodeName(Name).toStdString();
}

namespace {

QIcon IconOfPngs(const QDir& Folder, const QStringList& Names)
{
    // The reader is told the format and told not to guess: guessing, it asks every image-format
    // plugin whether it reads the bytes, and each plugin asked is loaded.
    QIcon Icon;
    for (const QString& Name : Names) {
        QFile File(Folder.filePath(Name));
        QImageReader Reader(&File, "PNG");
        Reader.setAutoDetectImageFormat(false);
        Icon.addPixmap(QPixmap::fromImage(Reader.read()));
    }
    return Icon;
}

// The menu bar's overflow button asks the style for the toolkit's own picture of it, which the
// style reads by guessing its format: the same pictures, read as ours are.
class TPictureStyle final : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap Which, const QStyleOption* Option, const QWidget* Widget) const override
    {
        const bool RightToLeft = Option ? Option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
        const QString Stem = Which == SP_ToolBarHorizontalExtensionButton
                                 ? QString(RightToLeft ? "toolbar-ext-h-rtl-" : "toolbar-ext-h-")
                             : Which == SP_ToolBarVerticalExtensionButton ? QString("toolbar-ext-v-")
                                                                          : QString();
        if (Stem.isEmpty())
            return QProxyStyle::standardIcon(Which, Option, Widget);
        const QDir Folder(QStringLiteral(":/qt-project.org/styles/commonstyle/images"));
        const QRegularExpression OneSize(QRegularExpression::anchoredPattern(Stem + "[0-9]+\\.png"));
        return IconOfPngs(Folder, Folder.entryList(QDir::Files).filter(OneSize));
    }
};

} // namespace

QIcon ResourceIcon(const std::string& Name)
{
    const QDir Folder(QStringLiteral(":/") + QString::fromStdString(Name));
    return IconOfPngs(Folder, Folder.entryList(QDir::Files));
}

QStyle* NewPictureStyle()
{
    return new TPictureStyle;
}

void ReleaseCachedPixmaps()
{
    QPixmapCache::clear();
}
