#include "GroupBox.h"

#include "Native.h"

TGroupBox::TGroupBox(TComponent* Owner) : TControl(Owner)
{
    TNativeAccess::Impl(*this).Window = Win32::CreateControl(L"BUTTON", BS_GROUPBOX, 0);
}

std::string TGroupBox::Caption() const
{
    return Win32::WindowText(TNativeAccess::Window(*this));
}

void TGroupBox::SetCaption(const std::string& Caption)
{
    Win32::SetWindowTextBytes(TNativeAccess::Window(*this), Caption);
}
