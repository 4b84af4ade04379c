#include "Application.h"
#include "Exceptions.h"
#include "Form.h"
#include "NativeAccess.h"

#include <QFile>
#include <QMainWindow>

TControl::TControl(TComponent* Owner) : TComponent(Owner), Impl_(std::make_unique<TImpl>()) {}

TControl::~TControl()
{
    delete Impl_->Widget.data();
}

QWidget* ClientAreaOf(const TControl& Control)
{
    QWidget* Widget = TNativeAccess::Widget(Control);
    if (auto* Window = qobject_cast<QMainWindow*>(Widget))
        return Window->centralWidget();
    return Widget;
}

void RunHandler(const TNotifyEvent& Handler, TObject* Sender)
{
    Application->Dispatch(Handler, Sender);
}

QString FromBytes(std::string_view Bytes)
{
    return QString::fromLatin1(Bytes.data(), static_cast<qsizetype>(Bytes.size()));
}

std::string ToBytes(const QString& Text)
{
    return Text.toLatin1().toStdString();
}

QString FileNameFromBytes(std::string_view Name)
{
    return QFile::decodeName(QByteArray(Name.data(), static_cast<qsizetype>(Name.size())));
}

std::string FileNameToBytes(const QString& Name)
{
    return QFile::encodeName(Name).toStdString();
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

void TControl::SetProperty(std::string_view Name, std::string_view Value)
{
    QWidget* Widget = Impl_->Widget;
    const int Number =
        Name == "Left" || Name == "Top" || Name == "Width" || Name == "Height" ? PropertyNumber(Name, Value) : 0;
    if (Name == "Left")
        Widget->move(Number, Widget->y());
    else if (Name == "Top")
        Widget->move(Widget->x(), Number);
    else if (Name == "Width")
        Widget->resize(Number, Widget->height());
    else if (Name == "Height")
        Widget->resize(Widget->width(), Number);
    else
        TComponent::SetProperty(Name, Value);
}
