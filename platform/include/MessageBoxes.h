#pragma once
// The three ways the program speaks to the user besides its window.
#include <string>

// On Windows, MessageBoxA is the system's own (user32), declared here as the system declares it,
// so this header and <windows.h> may be included in either order. Elsewhere the backend defines
// it. MB_OK and IDOK give way to the system's macros of the same name and value.
typedef struct HWND__* HWND;
#ifndef MB_OK
constexpr unsigned MB_OK = 0;
#endif
#ifndef IDOK
constexpr int IDOK = 1;
#endif

// A box with no owner leaves the main window usable while it is open; the call returns when
// the box is closed.
#ifdef _WIN32
extern "C" __declspec(dllimport) int __stdcall MessageBoxA(HWND Owner, const char* Text, const char* Caption,
                                                          unsigned int Type);
#else
int MessageBoxA(HWND Owner, const char* Text, const char* Caption, unsigned Type);
#endif

// The simple message dialog: modal, the text and an OK button, titled with the application's
// title.
void ShowMessage(const std::string& Text);
