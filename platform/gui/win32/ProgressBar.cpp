#include "ProgressBar.h"

#include "Native.h"

#include <commctrl.h>
#include <uxtheme.h>

namespace {

class TWin32Bar final : public TWindowPeer<TProgressBarPeer> {
public:
    explicit TWin32Bar(TProgressBar& Owner) : TWindowPeer(Owner)
    {
        Window_ = Win32::CreateControl(PROGRESS_CLASSW, 0, 0);
        // The manifest asks for the common controls from before visual styles, which draw the bar
        // plainly; Wine styles it regardless, and a styled paint costs many plain ones
        // (doc/performance.md). An empty theme name turns the style off for this window alone:
        // https://learn.microsoft.com/windows/win32/api/uxtheme/nf-uxtheme-setwindowtheme
        SetWindowTheme(Window_, L" ", L" ");
    }

    // Asked only when the drawn bar changes; the common control draws no text and repaints itself
    // as its position is set.
    void Paint(int Min, int Max, int Position, bool Smooth) override
    {
        const auto Style = static_cast<DWORD>(GetWindowLongW(Window_, GWL_STYLE));
        if (((Style & PBS_SMOOTH) != 0) != Smooth) {
            SetWindowLongW(Window_, GWL_STYLE, static_cast<LONG>(Smooth ? Style | PBS_SMOOTH : Style & ~PBS_SMOOTH));
            InvalidateRect(Window_, nullptr, TRUE);
        }
        PBRANGE Range{};
        SendMessageW(Window_, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&Range));
        if (Range.iLow != Min || Range.iHigh != Max)
            SendMessageW(Window_, PBM_SETRANGE32, static_cast<WPARAM>(Min), Max);
        SendMessageW(Window_, PBM_SETPOS, static_cast<WPARAM>(Position), 0);
    }
    int DrawnWidth() const override
    {
        RECT Client{};
        GetClientRect(Window_, &Client);
        return Client.right;
    }
};

} // namespace

std::unique_ptr<TProgressBarPeer> NewProgressBarPeer(TProgressBar& Owner)
{
    return std::make_unique<TWin32Bar>(Owner);
}
