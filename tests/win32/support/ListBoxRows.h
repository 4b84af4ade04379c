#pragma once
// The rows of a list box as any program reads them: through the system's own messages.
#include <windows.h>

#include <string>
#include <vector>

inline std::vector<std::wstring> ListBoxRows(HWND List)
{
    std::vector<std::wstring> Rows;
    const LRESULT Count = SendMessageW(List, LB_GETCOUNT, 0, 0);
    for (LRESULT Row = 0; Row < Count; ++Row) {
        std::wstring Text(static_cast<std::size_t>(SendMessageW(List, LB_GETTEXTLEN, Row, 0)) + 1, L'\0');
        Text.resize(
            static_cast<std::size_t>(SendMessageW(List, LB_GETTEXT, Row, reinterpret_cast<LPARAM>(Text.data()))));
        Rows.push_back(std::move(Text));
    }
    return Rows;
}
