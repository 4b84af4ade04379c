// Prints the rows of the running program's list, one a line in UTF-8, for the run of the real
// program under Wine: the list is read through the system (LB_GETTEXT), as any other program
// could read it.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

BOOL CALLBACK FindList(HWND Child, LPARAM Found)
{
    wchar_t Class[16] = {};
    GetClassNameW(Child, Class, 16);
    // The program's list is the system's list box under the class library's class name.
    if (std::wstring(Class) == L"TListBox") {
        *reinterpret_cast<HWND*>(Found) = Child;
        return FALSE;
    }
    return TRUE;
}

} // namespace

int main()
{
    HWND Form = FindWindowW(L"TForm", nullptr);
    HWND List = nullptr;
    if (Form)
        EnumChildWindows(Form, FindList, reinterpret_cast<LPARAM>(&List));
    if (!List) {
        std::fprintf(stderr, "no list found\n");
        return 1;
    }
    const auto Count = SendMessageW(List, LB_GETCOUNT, 0, 0);
    const auto Selected = SendMessageW(List, LB_GETCURSEL, 0, 0);
    for (LRESULT Row = 0; Row < Count; ++Row) {
        std::wstring Text(static_cast<std::size_t>(SendMessageW(List, LB_GETTEXTLEN, Row, 0)) + 1, L'\0');
        Text.resize(
            static_cast<std::size_t>(SendMessageW(List, LB_GETTEXT, Row, reinterpret_cast<LPARAM>(Text.data()))));
        std::string Line(Text.size() * 3, '\0');
        Line.resize(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()),
                                                                 Line.data(), static_cast<int>(Line.size()), nullptr,
                                                                 nullptr)));
        std::printf("%s%s\n", Row == Selected ? "* " : "  ", Line.c_str());
    }
    return 0;
}
