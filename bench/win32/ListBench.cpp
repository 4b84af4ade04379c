// The first listing in the real window against the bare loop making the same ReadFile calls.
#include "Archives.h"
#include "Harness.h"
#include "Measurements.h"
#include "MessagePump.h"
#include "Native.h"
#include "Unit1.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int List(int& Argc, char** Argv)
{
    const std::string Pak = Argv[2];
    const int Count = std::atoi(Argv[3]);
    auto App = OpenWindow(Argc, Argv);
    HWND List = TNativeAccess::Window(*Form1->List1);
    const double Start = Now();
    ListInWindow(Pak);
    const double Present = Now() - Start;
    // Once the queue is empty the held rows have been shown and the list has painted them.
    Pump();
    const double Took = Now() - Start;
    RECT Pending{};
    if (GetUpdateRect(List, &Pending, FALSE))
        Die("the list still had to paint");
    if (SendMessageW(List, LB_GETCOUNT, 0, 0) != Count || Form1->GroupBox1->Caption() != Pak)
        Die("the listing did not show " + std::to_string(Count) + " rows under the archive's path");
    for (const int k : {0, 1, 9, Count - 1})
        if (Form1->List1->Item(k) != ListedName(k))
            Die("row " + std::to_string(k) + " is " + Form1->List1->Item(k));
    std::printf("%.3f %.3f\n", Present * 1e3, Took * 1e3);
    std::fflush(stdout);
    std::_Exit(0); // the teardown is no part of the figure
}

namespace {

// The listing's reads with nothing of ours: the header, then three ReadFile calls per entry (56,
// 4 and 4 bytes), each entry handed to Row. Returns the entries read.
template <typename TRow>
std::int32_t ReadEntries(const std::string& Pak, TRow Row)
{
    HANDLE File = CreateFileA(Pak.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (File == INVALID_HANDLE_VALUE)
        Die("cannot open " + Pak);
    char Signature[4];
    std::int32_t DirOffset = 0, DirLength = 0;
    ReadExactly(File, Signature, 4);
    ReadExactly(File, &DirOffset, 4);
    ReadExactly(File, &DirLength, 4);
    SetFilePointer(File, DirOffset, nullptr, FILE_BEGIN);
    char Name[56];
    std::int32_t Offset = 0, Size = 0;
    std::int32_t Listed = 0;
    for (std::int32_t k = 0; k < DirLength / 64; ++k, ++Listed) {
        ReadExactly(File, Name, 56);
        ReadExactly(File, &Offset, 4);
        ReadExactly(File, &Size, 4);
        Row(Listed, Name, DirLength / 64);
    }
    CloseHandle(File);
    return Listed;
}

void NoRow(std::int32_t, const char*, std::int32_t) {}

} // namespace

int Bare(char** Argv)
{
    const std::string Pak = Argv[2];
    const double Start = Now();
    const std::int32_t Listed = ReadEntries(Pak, NoRow);
    const double Took = Now() - Start;
    if (Listed != std::atoi(Argv[3]))
        Die("the directory held " + std::to_string(Listed) + " entries");
    PrintMs(Took);
    return 0;
}

// The cheapest plain Win32 program that shows what the listing shows: the same reads, each row
// added to a visible system list box whose redraw is held until the reads end, then one paint; the
// bar moved at most once a display frame; the caption set. Nothing of ours but the clock.
int SameDesign(char** Argv)
{
    const std::string Pak = Argv[2];
    const int Count = std::atoi(Argv[3]);
    INITCOMMONCONTROLSEX Controls{sizeof Controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&Controls);
    WNDCLASSEXW Class{};
    Class.cbSize = sizeof Class;
    Class.lpfnWndProc = DefWindowProcW;
    Class.hInstance = GetModuleHandleW(nullptr);
    Class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    Class.lpszClassName = L"SameDesign";
    RegisterClassExW(&Class);
    // The main window's client area, group box, list and bar at the stored layout's places.
    RECT Frame{0, 0, 306, 146};
    const DWORD Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    AdjustWindowRect(&Frame, Style, FALSE);
    HWND Main = CreateWindowExW(0, Class.lpszClassName, L"Vostrel", Style, 190, 105, Frame.right - Frame.left,
                                Frame.bottom - Frame.top, nullptr, nullptr, Class.hInstance, nullptr);
    HWND Group = CreateWindowExW(0, L"BUTTON", L"Pak File", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, 0, 305, 129, Main,
                                 nullptr, Class.hInstance, nullptr);
    HWND List = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 4,
                                14, 295, 111, Main, nullptr, Class.hInstance, nullptr);
    HWND Bar = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE | PBS_SMOOTH, 0, 130, 305, 16, Main,
                               nullptr, Class.hInstance, nullptr);
    if (!Main || !Group || !List || !Bar)
        Die("cannot make the window");
    SetWindowTheme(Bar, L" ", L" ");
    HFONT Font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, TURKISH_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma");
    for (HWND Control : {Group, List})
        SendMessageW(Control, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
    SendMessageW(List, LB_SETITEMHEIGHT, 0, 13);
    ShowWindow(Main, SW_SHOWNORMAL);
    UpdateWindow(Main);
    for (int i = 0; i < 20; ++i) {
        Pump();
        Sleep(10);
    }
    const auto ListProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(List, GWLP_WNDPROC));

    const double Start = Now();
    std::wstring Caption(Pak.size(), L'\0');
    Caption.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, Pak.data(), static_cast<int>(Pak.size()),
                                                                Caption.data(), static_cast<int>(Caption.size()))));
    SetWindowTextW(Group, Caption.c_str());
    SendMessageW(List, WM_SETREDRAW, FALSE, 0);
    double Painted = Start;
    wchar_t Row[57];
    const std::int32_t Listed = ReadEntries(Pak, [&](std::int32_t k, const char* Name, std::int32_t Entries) {
        if (k == 0) {
            SendMessageW(Bar, PBM_SETRANGE32, 0, Entries);
            // The count is known: room for every row at once.
            CallWindowProcW(ListProc, List, LB_INITSTORAGE, static_cast<WPARAM>(Entries),
                            static_cast<LPARAM>(Entries) * 64);
        }
        const int Length = static_cast<int>(strnlen(Name, 56));
        Row[MultiByteToWideChar(1254, 0, Name, Length, Row, 56)] = L'\0';
        if (CallWindowProcW(ListProc, List, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Row)) < 0)
            Die("the list refused a row");
        if (const double Clock = Now(); Clock - Painted >= 1.0 / 60) {
            SendMessageW(Bar, PBM_SETPOS, static_cast<WPARAM>(k + 1), 0);
            UpdateWindow(Bar);
            Painted = Clock;
        }
    });
    SendMessageW(Bar, PBM_SETPOS, static_cast<WPARAM>(Listed), 0);
    const double Present = Now() - Start;
    // The list sets its scroll bar as it draws again: with the window itself held meanwhile, the
    // bar and the rows are drawn once, together.
    DefWindowProcW(List, WM_SETREDRAW, FALSE, 0);
    CallWindowProcW(ListProc, List, WM_SETREDRAW, TRUE, 0);
    DefWindowProcW(List, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(List, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    Pump();
    const double Took = Now() - Start;
    RECT Pending{};
    if (GetUpdateRect(List, &Pending, FALSE))
        Die("the list still had to paint");
    if (Listed != Count || SendMessageW(List, LB_GETCOUNT, 0, 0) != Count)
        Die("the list did not hold " + std::to_string(Count) + " rows");
    std::printf("%.3f %.3f\n", Present * 1e3, Took * 1e3);
    std::fflush(stdout);
    std::_Exit(0);
}
