#include "ProgressBar.h"

#include "Native.h"

#include <commctrl.h>

#include <algorithm>

TProgressBar::TProgressBar(TComponent* Owner) : TControl(Owner)
{
    TNativeAccess::Impl(*this).Window = Win32::CreateControl(PROGRESS_CLASSW, 0, 0);
    Show();
}

TProgressBar::~TProgressBar() = default;

// The common control draws no text. It is told of a new position only when its filled width
// changes: a long listing steps the bar far more often than it has pixels.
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
    if (Range.iLow != Min_ || Range.iHigh != Max_) {
        SendMessageW(Bar, PBM_SETRANGE32, static_cast<WPARAM>(Min_), Max_);
        SendMessageW(Bar, PBM_SETPOS, static_cast<WPARAM>(Position_), 0);
        return;
    }
    RECT Client{};
    GetClientRect(Bar, &Client);
    const long long Span = std::max<long long>(1, static_cast<long long>(Max_) - Min_);
    const auto Pixels = [&](long long At) { return (At - Min_) * Client.right / Span; };
    const LRESULT Shown = SendMessageW(Bar, PBM_GETPOS, 0, 0);
    if (Shown != Position_ && (Pixels(Shown) != Pixels(Position_) || Position_ == Min_ || Position_ == Max_))
        SendMessageW(Bar, PBM_SETPOS, static_cast<WPARAM>(Position_), 0);
}
