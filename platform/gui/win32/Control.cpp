#include "Form.h"
#include "Native.h"
#include "WideText.h"

namespace {

// Controls not yet placed in a form live in this hidden window, which handles nothing itself.
struct TParking {
    LRESULT HandleMessage(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam)
    {
        return DefWindowProcW(Window, Message, WParam, LParam);
    }
};

HWND Parking()
{
    static TParking Parked;
    static HWND Window = CreateWindowExW(0, Win32::WindowClass<TParking>(L"VostrelParking"), L"", WS_POPUP, 0, 0, 0, 0,
                                         nullptr, nullptr, Win32::Instance(), &Parked);
    return Window;
}

// The form a control is drawn in and where its parent's client area starts in that form.
HWND HostOf(const TControl* Parent, POINT& Offset)
{
    Offset = {0, 0};
    for (; Parent; Parent = Parent->Parent()) {
        if (dynamic_cast<const TForm*>(Parent))
            return TNativeAccess::Window(*Parent);
        Offset.x += Parent->Left();
        Offset.y += Parent->Top();
    }
    return Parking();
}

// A call of a later Windows than the program starts on, looked up when first asked for; null
// where the system lacks it (Windows 7, an older Wine).
template <class TCall>
TCall User32Call(const char* Name)
{
    const FARPROC Found = GetProcAddress(GetModuleHandleW(L"user32.dll"), Name);
    return reinterpret_cast<TCall>(reinterpret_cast<void (*)()>(Found));
}

} // namespace

namespace Win32 {

HINSTANCE Instance()
{
    return GetModuleHandleW(nullptr);
}

UINT SystemDpi(HWND Window)
{
    static const auto ForWindow = User32Call<decltype(&GetDpiForWindow)>("GetDpiForWindow");
    if (ForWindow)
        if (const UINT Dpi = ForWindow(Window))
            return Dpi;
    HDC Screen = GetDC(nullptr);
    const int Dpi = GetDeviceCaps(Screen, LOGPIXELSY);
    ReleaseDC(nullptr, Screen);
    return Dpi > 0 ? static_cast<UINT>(Dpi) : LayoutDpi;
}

int SystemMetric(int Index, UINT Dpi)
{
    static const auto ForDpi = User32Call<decltype(&GetSystemMetricsForDpi)>("GetSystemMetricsForDpi");
    return ForDpi ? ForDpi(Index, Dpi) : GetSystemMetrics(Index);
}

void AdjustFrame(RECT& Frame, HWND Window, UINT Dpi)
{
    static const auto ForDpi = User32Call<decltype(&AdjustWindowRectExForDpi)>("AdjustWindowRectExForDpi");
    const auto Style = static_cast<DWORD>(GetWindowLongW(Window, GWL_STYLE));
    const auto ExStyle = static_cast<DWORD>(GetWindowLongW(Window, GWL_EXSTYLE));
    const BOOL Menu = GetMenu(Window) != nullptr;
    if (!ForDpi || !ForDpi(&Frame, Style, Menu, ExStyle, Dpi))
        AdjustWindowRectEx(&Frame, Style, Menu, ExStyle);
}

HFONT NewFont(const std::string& Name, int HeightAt96, UINT Dpi)
{
    return CreateFontW(-FontPixels(HeightAt96, Dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, TURKISH_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                       Utf8ToWide(Name).c_str());
}

HFONT DefaultFont()
{
    static HFONT Font = NewFont(DefaultFontName, DefaultFontHeight, LayoutDpi);
    return Font;
}

WNDPROC RegisterWindowClass(const wchar_t* Name, WNDPROC Procedure, const wchar_t* BasedOn)
{
    WNDCLASSEXW Class{};
    Class.cbSize = sizeof Class;
    WNDPROC Base = DefWindowProcW;
    if (BasedOn && GetClassInfoExW(nullptr, BasedOn, &Class)) {
        Base = Class.lpfnWndProc;
        // A class of this program, not one every program would get.
        Class.style &= ~static_cast<UINT>(CS_GLOBALCLASS);
    } else {
        Class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        Class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    }
    Class.cbSize = sizeof Class;
    Class.lpfnWndProc = Procedure;
    Class.hInstance = Instance();
    Class.lpszClassName = Name;
    RegisterClassExW(&Class);
    return Base;
}

HWND CreateControl(const wchar_t* ClassName, DWORD Style, DWORD ExStyle, void* Object)
{
    HWND Window = CreateWindowExW(ExStyle, ClassName, L"", WS_CHILD | WS_CLIPSIBLINGS | Style, 0, 0, 0, 0, Parking(),
                                  nullptr, Instance(), Object);
    SendMessageW(Window, WM_SETFONT, reinterpret_cast<WPARAM>(DefaultFont()), FALSE);
    return Window;
}

std::string WindowText(HWND Window)
{
    std::wstring Text(static_cast<std::size_t>(GetWindowTextLengthW(Window)) + 1, L'\0');
    Text.resize(static_cast<std::size_t>(GetWindowTextW(Window, Text.data(), static_cast<int>(Text.size()))));
    return WideToUtf8(Text);
}

void SetWindowTextUtf8(HWND Window, const std::string& Text)
{
    SetWindowTextW(Window, Utf8ToWide(Text).c_str());
}

std::wstring ResourceName(std::string_view Resource)
{
    std::wstring Name;
    for (const char C : Resource)
        Name += C == '-' ? L'_' : static_cast<wchar_t>(C >= 'a' && C <= 'z' ? C - 'a' + 'A' : C);
    return Name;
}

void PlaceWindow(const TControl& Control)
{
    HWND Window = TNativeAccess::Window(Control);
    const UINT Dpi = DpiOf(Window);
    if (dynamic_cast<const TForm*>(&Control)) {
        // A form's place is on the screen; its size follows its client area.
        SetWindowPos(Window, nullptr, Scaled(Control.Left(), Dpi), Scaled(Control.Top(), Dpi), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    POINT Offset;
    HostOf(Control.Parent(), Offset);
    // The edges are scaled rather than the size, so that controls side by side at 96 DPI still
    // meet at any other.
    const int Left = Offset.x + Control.Left();
    const int Top = Offset.y + Control.Top();
    const int X = Scaled(Left, Dpi);
    const int Y = Scaled(Top, Dpi);
    SetWindowPos(Window, nullptr, X, Y, Scaled(Left + Control.Width(), Dpi) - X,
                 Scaled(Top + Control.Height(), Dpi) - Y, SWP_NOZORDER | SWP_NOACTIVATE);
    for (const TControl* Child : Control.Controls())
        PlaceWindow(*Child);
}

void SetParentWindow(TControl& Control)
{
    HWND Window = TNativeAccess::Window(Control);
    POINT Offset;
    const HWND Host = HostOf(Control.Parent(), Offset);
    ::SetParent(Window, Host);
    // A form answers with its own font; the parking window has none.
    if (const LRESULT Font = SendMessageW(Host, WM_GETFONT, 0, 0))
        SendMessageW(Window, WM_SETFONT, static_cast<WPARAM>(Font), FALSE);
    // Later controls lie above earlier ones, so a list stays above the frame it sits in.
    SetWindowPos(Window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    PlaceWindow(Control);
    ShowWindow(Window, Host == Parking() ? SW_HIDE : SW_SHOWNA);
}

} // namespace Win32
