#include "Application.h"

#include "Form.h"
#include "Native.h"
#include "TextRules.h"

#include <commctrl.h>

namespace {

std::string ExecutablePath()
{
    char Path[MAX_PATH] = {};
    const DWORD Length = GetModuleFileNameA(nullptr, Path, sizeof Path);
    return std::string(Path, Length);
}

} // namespace

// The program reads no arguments, and Windows needs none to start its controls.
TApplication::TApplication(int&, char**) : TComponent(nullptr)
{
    INITCOMMONCONTROLSEX Controls{sizeof Controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&Controls);
    Start(ExecutablePath());
}

TApplication::~TApplication()
{
    Finish();
}

void TApplication::Run()
{
    if (!MainForm_)
        return;
    MainForm_->Show();
    HWND Main = TNativeAccess::Window(*MainForm_);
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

void TApplication::HandleException(const std::exception& Error)
{
    ReleaseCapture();
    ShowException(Error);
}

void TApplication::ShowException(const std::exception& Error)
{
    // Owned by no window and task-modal: every window of the program is disabled while it shows.
    Win32::ShowTaskModalBox(ErrorBoxText(Error.what()), Title_, MB_OK | MB_ICONERROR);
}
