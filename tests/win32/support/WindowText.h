#pragma once
// Windows' own texts as UTF-8, converted by the system rather than by the program's code.
#include <windows.h>

#include <string>

std::string Utf8(const std::wstring& Text);
std::wstring Utf16(const std::string& Text);
std::wstring WindowTextW(HWND Window);
// A control's text asked of the control itself, which another program's control answers where
// WindowTextW gets nothing.
std::wstring ControlTextW(HWND Control);
