/*
 * Holds helpers the Qt peers share: finding the widget that children are placed in, turning bytes
 * into text and back, and emptying the pixmap cache.
 */
#include "CodePage.h"
#include "Native.h"

#include <QFile>
#include <QMainWindow>
#include <QPixmapCache>

QWidget* ClientAreaOf(const TControl& Control)
{
    QWidget* Widget = TNativeAccess::Widget(Control);
    // A main window lays out its menu bar and central widget itself, so controls go into the
    // latter.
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
    // Left unfilled, so the loop below has to write every character.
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

void ReleaseCachedPixmaps()
{
    QPixmapCache::clear();
}
