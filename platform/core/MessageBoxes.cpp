#include "MessageBoxes.h"

#include "Application.h"
#include "Backend.h"
#include "FocusKept.h"

// On Windows MessageBoxA is user32's own, unless a backend defines it; the system gives the
// focus back after it.
#if !defined(_WIN32)
int MessageBoxA(HWND, const char* Text, const char* Caption, unsigned)
{
    const TFocusKept Kept;
    ShowOwnerlessBox(Caption ? Caption : "", Text ? Text : "");
    return IDOK;
}
#endif

void ShowMessage(const std::string& Text)
{
    const TFocusKept Kept;
    ShowMessageDialog(Application ? Application->Title() : std::string(), Text);
}
