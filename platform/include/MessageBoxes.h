#pragma once
// The three ways the program speaks to the user besides its window.
#include <string>

using HWND = void*;
constexpr unsigned MB_OK = 0;
constexpr int IDOK = 1;

// A box with no owner leaves the main window usable while it is open; the call returns when
// the box is closed.
int MessageBoxA(HWND Owner, const char* Text, const char* Caption, unsigned Type);

// The simple message dialog: modal, the text and an OK button, titled with the application's
// title.
void ShowMessage(const std::string& Text);
