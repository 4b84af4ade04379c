#include "GroupBox.h"

#include "HeadlessAccess.h"

TGroupBox::TGroupBox(TComponent* Owner) : TControl(Owner) {}

std::string TGroupBox::Caption() const
{
    return Impl_->Caption;
}

void TGroupBox::SetCaption(const std::string& Caption)
{
    Impl_->Caption = Caption;
}
