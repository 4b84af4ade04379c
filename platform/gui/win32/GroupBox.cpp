#include "GroupBox.h"

#include "Native.h"

namespace {

class TWin32Frame final : public TWindowPeer<TGroupBoxPeer> {
public:
    explicit TWin32Frame(TGroupBox& Owner) : TWindowPeer(Owner)
    {
        Window_ = Win32::CreateControl(L"BUTTON", BS_GROUPBOX, 0);
    }

    // The frame would wipe its old caption on the screen at once, inside the handler; it is drawn
    // anew when the message loop runs again, with the rest of what the handler changed. Turning
    // drawing back on makes a window visible, so a hidden frame is only given its text.
    void SetCaption(const std::string& Caption) override
    {
        if ((GetWindowLongW(Window_, GWL_STYLE) & WS_VISIBLE) == 0) {
            Win32::SetWindowTextUtf8(Window_, Caption);
            return;
        }
        SendMessageW(Window_, WM_SETREDRAW, FALSE, 0);
        Win32::SetWindowTextUtf8(Window_, Caption);
        SendMessageW(Window_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(Window_, nullptr, TRUE);
    }
};

} // namespace

std::unique_ptr<TGroupBoxPeer> NewGroupBoxPeer(TGroupBox& Owner)
{
    return std::make_unique<TWin32Frame>(Owner);
}
