#include "Application.h"

#include "Form.h"
#include "Native.h"
#include "WideText.h"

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
        // The title is made from it; a longer path than the room fills it and is tried again.
        std::wstring Path(MAX_PATH, L'\0');
        for (;;) {
            const DWORD Length = GetModuleFileNameW(nullptr, Path.data(), static_cast<DWORD>(Path.size()));
            if (Length < Path.size()) {
                Path.resize(Length);
                return WideToUtf8(Path);
            }
            Path.resize(Path.size() * 2);
        }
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

namespace {

constexpr UINT RunCall = WM_APP + 1;

// A window of its own for the calls, so that a box's or a dialog's loop runs them too.
struct TLoopCalls {
    LRESULT HandleMessage(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam)
    {
        if (Message != RunCall)
            return DefWindowProcW(Window, Message, WParam, LParam);
        reinterpret_cast<void (*)()>(LParam)();
        return 0;
    }
};

HWND LoopCalls()
{
    static TLoopCalls Calls;
    static const HWND Window = CreateWindowExW(0, Win32::WindowClass<TLoopCalls>(L"VostrelLoopCalls"), L"", 0, 0, 0, 0,
                                               0, HWND_MESSAGE, nullptr, Win32::Instance(), &Calls);
    return Window;
}

} // namespace

void CallWhenTheLoopRuns(void (*Call)())
{
    if (!LoopCalls() || !PostMessageW(LoopCalls(), RunCall, 0, reinterpret_cast<LPARAM>(Call)))
        Call();
}
