#include "MessageBoxes.h"

#include "Native.h"
#include "WideText.h"

namespace Win32 {

int ShowTaskModalBox(const std::string& Text, const std::string& Title, UINT Style)
{
    // The title is the executable's name, which may be outside the ANSI code page.
    return MessageBoxW(nullptr, Utf8ToWide(Text).c_str(), Utf8ToWide(Title).c_str(), Style | MB_TASKMODAL);
}

} // namespace Win32

// MessageBoxA is the system's own, which the program calls itself.
void ShowOwnerlessBox(const std::string& Caption, const std::string& Text)
{
    MessageBoxA(nullptr, Text.c_str(), Caption.c_str(), MB_OK);
}

// The simple message dialog blocks every window of the program while it is open.
void ShowMessageDialog(const std::string& Title, const std::string& Text)
{
    Win32::ShowTaskModalBox(Text, Title, MB_OK);
}
