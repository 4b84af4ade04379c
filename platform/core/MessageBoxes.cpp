#include "MessageBoxes.h"

#include "Application.h"
#include "Backend.h"

// On Windows MessageBoxA is user32's own, unless a backend defines it.
#if !defined(_WIN32)
int MessageBoxA(HWND, const char* Text, const char* Caption, unsigned)
{
    ShowOwnerlessBox(Caption ? Caption : "", Text ? Text : "");
    return IDOK;
}
#endif

void ShowMessage(const std::string& Text)
{
    ShowMessageDialog(Application ? Application->Title() : std::string(), Text);
}
