#include "ProgressBar.h"

#include "Native.h"

#include <commctrl.h>

TProgressBar::TProgressBar(TComponent* Owner) : TControl(Owner)
{
    TNativeAccess::Impl(*this).Window = Win32::CreateControl(PROGRESS_CLASSW, 0, 0);
    Show();
}

// Asked only when the drawn bar changes; the common control draws no text and repaints itself
// as its position is set.
void TProgressBar::Show()
{
    HWND Bar = TNativeAccess::Window(*this);
    const auto Style = static_cast<DWORD>(GetWindowLongW(Bar, GWL_STYLE));
    if (((Style & PBS_SMOOTH) != 0) != Smooth_) {
        SetWindowLongW(Bar, GWL_STYLE, static_cast<LONG>(Smooth_ ? Style | PBS_SMOOTH : Style & ~PBS_SMOOTH));
        InvalidateRect(Bar, nullptr, TRUE);
    }
    PBRANGE Range{};
    SendMessageW(Bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&Range));
    if (Range.iLow != Min_ || Range.iHigh != Max_)
        SendMessageW(Bar, PBM_SETRANGE32, static_cast<WPARAM>(Min_), Max_);
    SendMessageW(Bar, PBM_SETPOS, static_cast<WPARAM>(Position_), 0);
}
