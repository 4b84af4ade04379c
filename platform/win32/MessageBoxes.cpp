#include "MessageBoxes.h"

#include "Application.h"

#include <windows.h>

// MessageBoxA is the system's own. The simple message dialog blocks every window of the
// program while it is open.
void ShowMessage(const std::string& Text)
{
    MessageBoxA(nullptr, Text.c_str(), Application->Title().c_str(), MB_OK | MB_TASKMODAL);
}
