#include "Application.h"

#include "Form.h"
#include "Native.h"

#include <commctrl.h>

namespace {

// The program reads no arguments, and Windows needs none to start its controls.
class TWin32Application final : public TApplicationPeer {
public:
    TWin32Application()
    {
        INITCOMMONCONTROLSEX Controls{sizeof Controls, ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&Controls);
    }

    std::string ExecutablePath() const override
    {
        char Path[MAX_PATH] = {};
        const DWORD Length = GetModuleFileNameA(nullptr, Path, sizeof Path);
        return std::string(Path, Length);
    }

    void Run(TForm& MainForm) override
    {
        HWND Main = TNativeAccess::Window(MainForm);
        MSG Message;
        while (GetMessageW(&Message, nullptr, 0, 0) > 0) {
            // The shortcuts belong to the main window; inside a pulled-down menu the menu's own loop
            // runs instead, so a shortcut key does nothing there.
            if (HACCEL Keys = Win32::Accelerators(); Keys && TranslateAcceleratorW(Main, Keys, &Message))
                continue;
            TranslateMessage(&Message);
            DispatchMessageW(&Message);
        }
    }
    void Quit() override { PostQuitMessage(0); }
    void EndMouseCapture() override { ReleaseCapture(); }
    // Owned by no window and task-modal: every window of the program is disabled while it shows.
    void ShowErrorBox(const std::string& Title, const std::string& Text) override
    {
        Win32::ShowTaskModalBox(Text, Title, MB_OK | MB_ICONERROR);
    }
};

} // namespace

std::unique_ptr<TApplicationPeer> NewApplicationPeer(TApplication&, int&, char**)
{
    return std::make_unique<TWin32Application>();
}
