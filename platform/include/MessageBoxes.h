#pragma once
// The three ways the program speaks to the user besides its window.
#include <string>

// On Windows, MessageBoxA is the system's own (user32) unless a backend defines it (the headless
// one does); it is declared as the system declares it, less the import attribute that would
// forbid that, so this header and <windows.h> may be included in either order. Elsewhere the
// backend defines it. MB_OK and IDOK give way to the system's macros of the same value.
typedef struct HWND__* HWND;
#ifndef MB_OK
constexpr unsigned MB_OK = 0;
#endif
#ifndef IDOK
constexpr int IDOK = 1;
#endif

// A box with no owner leaves the main window usable while it is open; the call returns when
// the box is closed.
#if !defined(_WIN32)
int MessageBoxA(HWND Owner, const char* Text, const char* Caption, unsigned Type);
#elif !defined(_WINUSER_)
extern "C" int __stdcall MessageBoxA(HWND Owner, const char* Text, const char* Caption, unsigned int Type);
#endif

// The simple message dialog: modal, the text and an OK button, titled with the application's
// title.
void ShowMessage(const std::string& Text);
