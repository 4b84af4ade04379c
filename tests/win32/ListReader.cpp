// Prints the rows of the running program's list, one a line in UTF-8, for the run of the real
// program under Wine: the list is read through the system (LB_GETTEXT), as any other program
// could read it. With "boxes", prints the title and text of each message box on the screen
// instead, one a line, as "title: text"; with "place", the main window's place on the screen as
// the system keeps it, "left,top"; with "caption", the frame's caption as the system holds it;
// with "edge ROW", whether the list has a horizontal scroll bar and whether the row's text, as
// the screen shows it, runs on to the right edge of the list (a row cut there does; one that
// fits, or one cut short with an ellipsis, does not); with "geometry", the form's client size,
// each control's class and place in it ("left top width height") and the list's row height, in
// the screen's pixels; with "typed", what the name box of the file dialog on the screen holds.
#include "ListBoxRows.h"
#include "WindowText.h"

#include <windows.h>

#include <dlgs.h>

#include <cstdio>
#include <cstdlib>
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

// The edit line the dialog's "File name" box types into, however deep in the box it sits.
BOOL CALLBACK FindNameBox(HWND Child, LPARAM Found)
{
    wchar_t Class[16] = {};
    GetClassNameW(Child, Class, 16);
    const int Id = GetDlgCtrlID(Child);
    if (std::wstring(Class) == L"Edit" && (Id == cmb13 || Id == edt1)) {
        *reinterpret_cast<HWND*>(Found) = Child;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK PrintBox(HWND Window, LPARAM)
{
    wchar_t Class[16] = {};
    GetClassNameW(Window, Class, 16);
    // A message box's text is its static control 0xFFFF.
    if (IsWindowVisible(Window) && std::wstring(Class) == L"#32770")
        if (HWND Text = GetDlgItem(Window, 0xFFFF)) {
            std::wstring Line = WindowTextW(Text);
            for (wchar_t& C : Line)
                if (C == L'\r' || C == L'\n')
                    C = L' ';
            std::printf("%s: %s\n", Utf8(WindowTextW(Window)).c_str(), Utf8(Line).c_str());
        }
    return TRUE;
}

// Reads the screen, not the list: what the user sees of the row. The middle of a row's height
// lies above the baseline, where a letter cut at the edge leaves its strokes and the dots of an
// ellipsis leave none.
int PrintEdge(HWND List, int Row)
{
    const bool ScrollBar = (GetWindowLongW(List, GWL_STYLE) & WS_HSCROLL) != 0;
    RECT Client{};
    GetClientRect(List, &Client);
    const int Height = static_cast<int>(SendMessageW(List, LB_GETITEMHEIGHT, 0, 0));
    const int Top = (Row - static_cast<int>(SendMessageW(List, LB_GETTOPINDEX, 0, 0))) * Height;
    POINT Origin{0, Top};
    ClientToScreen(List, &Origin);
    HDC Screen = GetDC(nullptr);
    const auto Pixel = [&](int X, int Y) { return GetPixel(Screen, Origin.x + X, Origin.y + Y); };
    // A row neither selected nor current shows on the window's colour; the last column is left
    // out, where the current row's focus rectangle runs.
    const COLORREF Background = GetSysColor(COLOR_WINDOW);
    bool Ink = false;
    for (int X = Client.right - 5; X < Client.right - 1; ++X)
        for (int Y = Height / 4; Y <= Height / 2; ++Y)
            Ink = Ink || Pixel(X, Y) != Background;
    ReleaseDC(nullptr, Screen);
    std::printf("scroll bar: %s, text at the edge: %s\n", ScrollBar ? "yes" : "no", Ink ? "yes" : "no");
    return 0;
}

BOOL CALLBACK PrintPlace(HWND Child, LPARAM Form)
{
    wchar_t Class[32] = {};
    GetClassNameW(Child, Class, 32);
    RECT Place{};
    GetWindowRect(Child, &Place);
    MapWindowPoints(nullptr, reinterpret_cast<HWND>(Form), reinterpret_cast<POINT*>(&Place), 2);
    std::printf("%s %ld %ld %ld %ld\n", Utf8(Class).c_str(), Place.left, Place.top, Place.right - Place.left,
                Place.bottom - Place.top);
    return TRUE;
}

// This program declares no DPI awareness; the system would give it every place scaled back to
// 96 DPI.
void SeeThePixels()
{
    using TSetContext = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);
    const FARPROC Found = GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetThreadDpiAwarenessContext");
    if (Found)
        reinterpret_cast<TSetContext>(reinterpret_cast<void (*)()>(Found))(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
}

} // namespace

int main(int Argc, char** Argv)
{
    if (Argc > 1 && std::string(Argv[1]) == "boxes") {
        EnumWindows(PrintBox, 0);
        return 0;
    }
    if (Argc > 1 && std::string(Argv[1]) == "typed") {
        HWND NameBox = nullptr;
        if (HWND Dialog = FindWindowW(L"#32770", L"Open"))
            EnumChildWindows(Dialog, FindNameBox, reinterpret_cast<LPARAM>(&NameBox));
        std::printf("%s\n", NameBox ? Utf8(ControlTextW(NameBox)).c_str() : "");
        return NameBox ? 0 : 1;
    }
    HWND Form = FindWindowW(L"TForm", nullptr);
    if (Form && Argc > 1 && std::string(Argv[1]) == "caption") {
        HWND Frame = FindWindowExW(Form, nullptr, L"Button", nullptr);
        std::printf("%s\n", Frame ? Utf8(WindowTextW(Frame)).c_str() : "");
        return Frame ? 0 : 1;
    }
    if (Form && Argc > 1 && std::string(Argv[1]) == "place") {
        RECT Place{};
        GetWindowRect(Form, &Place);
        std::printf("%ld,%ld\n", Place.left, Place.top);
        return 0;
    }
    if (Form && Argc > 1 && std::string(Argv[1]) == "geometry")
        SeeThePixels();
    HWND List = nullptr;
    if (Form)
        EnumChildWindows(Form, FindList, reinterpret_cast<LPARAM>(&List));
    if (!List) {
        std::fprintf(stderr, "no list found\n");
        return 1;
    }
    if (Argc > 2 && std::string(Argv[1]) == "edge")
        return PrintEdge(List, std::atoi(Argv[2]));
    if (Argc > 1 && std::string(Argv[1]) == "geometry") {
        RECT Client{};
        GetClientRect(Form, &Client);
        std::printf("TForm 0 0 %ld %ld\n", Client.right, Client.bottom);
        EnumChildWindows(Form, PrintPlace, reinterpret_cast<LPARAM>(Form));
        std::printf("rows %ld\n", static_cast<long>(SendMessageW(List, LB_GETITEMHEIGHT, 0, 0)));
        return 0;
    }
    const auto Selected = SendMessageW(List, LB_GETCURSEL, 0, 0);
    const std::vector<std::wstring> Rows = ListBoxRows(List);
    for (std::size_t Row = 0; Row < Rows.size(); ++Row)
        std::printf("%s%s\n", static_cast<LRESULT>(Row) == Selected ? "* " : "  ", Utf8(Rows[Row]).c_str());
    return 0;
}
