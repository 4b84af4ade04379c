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

void TGroupBox::SetProperty(std::string_view Name, std::string_view Value)
{
    if (Name == "Caption")
        SetCaption(std::string(Value));
    else
        TControl::SetProperty(Name, Value);
}
