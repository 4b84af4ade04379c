#include "WindowText.h"

std::string Utf8(const std::wstring& Text)
{
    std::string Result(Text.size() * 3, '\0');
    const int Length = WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), Result.data(),
                                           static_cast<int>(Result.size()), nullptr, nullptr);
    Result.resize(static_cast<std::size_t>(Length > 0 ? Length : 0));
    return Result;
}

std::wstring Utf16(const std::string& Text)
{
    std::wstring Result(Text.size(), L'\0');
    const int Length = MultiByteToWideChar(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), Result.data(),
                                           static_cast<int>(Result.size()));
    Result.resize(static_cast<std::size_t>(Length > 0 ? Length : 0));
    return Result;
}

std::wstring WindowTextW(HWND Window)
{
    std::wstring Text(static_cast<std::size_t>(GetWindowTextLengthW(Window)) + 1, L'\0');
    Text.resize(static_cast<std::size_t>(GetWindowTextW(Window, Text.data(), static_cast<int>(Text.size()))));
    return Text;
}

std::wstring ControlTextW(HWND Control)
{
    std::wstring Text(static_cast<std::size_t>(SendMessageW(Control, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
    Text.resize(static_cast<std::size_t>(
        SendMessageW(Control, WM_GETTEXT, Text.size(), reinterpret_cast<LPARAM>(Text.data()))));
    return Text;
}
