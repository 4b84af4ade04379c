#include "CodePage.h"
#include "Form.h"
#include "NativeAccess.h"

#include <QFile>
#include <QMainWindow>
#include <QPixmapCache>

TControl::TControl(TComponent* Owner) : TComponent(Owner), Impl_(std::make_unique<TImpl>()) {}

TControl::~TControl()
{
    delete Impl_->Widget.data();
}

QWidget* ClientAreaOf(const TControl& Control)
{
    QWidget* Widget = TNativeAccess::Widget(Control);
    // A main window keeps its menu bar above the central widget, so children placed there are
    // measured from below the bar.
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
    // Without the unsigned cast a byte from 0x80 up could go in as a negative number.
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

void TControl::SetParent(TControl* Parent)
{
    Parent_ = Parent;
    Impl_->Widget->setParent(Parent ? ClientAreaOf(*Parent) : nullptr);
    Impl_->Widget->show();
}

void TControl::SetBounds(int Left, int Top, int Width, int Height)
{
    Impl_->Widget->setGeometry(Left, Top, Width, Height);
}

void TControl::SetLeft(int Left)
{
    Impl_->Widget->move(Left, Impl_->Widget->y());
}
void TControl::SetTop(int Top)
{
    Impl_->Widget->move(Impl_->Widget->x(), Top);
}
void TControl::SetWidth(int Width)
{
    Impl_->Widget->resize(Width, Impl_->Widget->height());
}
void TControl::SetHeight(int Height)
{
    Impl_->Widget->resize(Impl_->Widget->width(), Height);
}

int TControl::Left() const
{
    return Impl_->Widget->x();
}
int TControl::Top() const
{
    return Impl_->Widget->y();
}
int TControl::Width() const
{
    return Impl_->Widget->width();
}
int TControl::Height() const
{
    return Impl_->Widget->height();
}
void TControl::SetFocus()
{
    Impl_->Widget->setFocus(Qt::OtherFocusReason);
}
bool TControl::Focused() const
{
    return Impl_->Widget->hasFocus();
}
