#include "GroupBox.h"

#include "Native.h"

TGroupBox::TGroupBox(TComponent* Owner) : TControl(Owner)
{
    TNativeAccess::Impl(*this).Window = Win32::CreateControl(L"BUTTON", BS_GROUPBOX, 0);
}

std::string TGroupBox::Caption() const
{
    return Win32::AsWritten(Win32::WindowText(TNativeAccess::Window(*this)));
}

// The frame would wipe its old caption on the screen at once, inside the handler; it is drawn
// anew when the message loop runs again, with the rest of what the handler changed. Turning
// drawing back on makes a window visible, so a hidden frame is only given its text.
void TGroupBox::SetCaption(const std::string& Caption)
{
    HWND Frame = TNativeAccess::Window(*this);
    // A folder's "&" is part of the path, no access key.
    const std::string Shown = Win32::ShownAsWritten(Caption);
    if ((GetWindowLongW(Frame, GWL_STYLE) & WS_VISIBLE) == 0) {
        Win32::SetWindowTextBytes(Frame, Shown);
        return;
    }
    SendMessageW(Frame, WM_SETREDRAW, FALSE, 0);
    Win32::SetWindowTextBytes(Frame, Shown);
    SendMessageW(Frame, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(Frame, nullptr, TRUE);
}
