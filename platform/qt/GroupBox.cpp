#include "GroupBox.h"

#include "NativeAccess.h"

#include <QGroupBox>

namespace {
QGroupBox* Box(const TControl& Control)
{
    return static_cast<QGroupBox*>(TNativeAccess::Widget(Control));
}
} // namespace

TGroupBox::TGroupBox(TComponent* Owner) : TControl(Owner)
{
    TNativeAccess::SetWidget(*this, new QGroupBox);
}

std::string TGroupBox::Caption() const
{
    return Box(*this)->title().toStdString();
}

void TGroupBox::SetCaption(const std::string& Caption)
{
    Box(*this)->setTitle(QString::fromStdString(Caption));
}

void TGroupBox::SetProperty(std::string_view Name, std::string_view Value)
{
    if (Name == "Caption")
        SetCaption(std::string(Value));
    else
        TControl::SetProperty(Name, Value);
}
