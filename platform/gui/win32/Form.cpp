#include "Form.h"

#include "Application.h"
#include "Menu.h"
#include "Native.h"

namespace {

// The form's window, whose procedure finds it from WM_NCCREATE on.
class TWin32Form final : public TWindowPeer<TFormPeer> {
public:
    explicit TWin32Form(TForm& Owner);
    ~TWin32Form() override;

    // A form's place is on the screen; its size follows its client area.
    void SetBounds(const TBounds&) override { Win32::PlaceWindow(Owner_); }
    void SetCaption(const std::string& Caption) override { Win32::SetWindowTextUtf8(Window_, Caption); }
    void SetClientSize(int Width, int Height) override
    {
        ClientWidth_ = Width;
        ClientHeight_ = Height;
        FitToClientArea();
    }
    void Show() override;
    void Close() override { SendMessageW(Window_, WM_CLOSE, 0, 0); }
    bool Visible() const override { return IsWindowVisible(Window_) != FALSE; }
    bool Active() const override { return GetActiveWindow() == Window_; }
    void Activate() override
    {
        SetForegroundWindow(Window_);
        SetActiveWindow(Window_);
    }
    void SetBorderStyle(TFormBorderStyle Style) override
    {
        SetStyleBits(WS_THICKFRAME, Style == TFormBorderStyle::bsSizeable ? WS_THICKFRAME : 0);
    }
    void SetBorderIcons(TBorderIcons Icons) override
    {
        SetStyleBits(WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, (Icons.SystemMenu ? WS_SYSMENU : 0) |
                                                                       (Icons.Minimize ? WS_MINIMIZEBOX : 0) |
                                                                       (Icons.Maximize ? WS_MAXIMIZEBOX : 0));
    }
    void SetColor(TColor Color) override
    {
        SetClassLongPtrW(Window_, GCLP_HBRBACKGROUND,
                         static_cast<LONG_PTR>((Color == TColor::clWindow ? COLOR_WINDOW : COLOR_BTNFACE) + 1));
        InvalidateRect(Window_, nullptr, TRUE);
    }
    void SetFont(const std::string& Name, int Height) override;
    void SetIcon(const std::string& Resource) override;
    void ShowMenu(const TMainMenu& Menu) override;

    LRESULT HandleMessage(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam);
    UINT Dpi() const { return Dpi_; }

private:
    TForm& Form() const { return static_cast<TForm&>(Owner_); }
    void FitToClientArea();
    void MakeFont();
    void SetStyleBits(DWORD Mask, DWORD Bits);
    void LoadIcons();
    void ChangeDpi(UINT Dpi, const RECT& Suggested);

    // The client area, the font and the controls' bounds are kept at Win32::LayoutDpi and shown
    // at Dpi_.
    UINT Dpi_ = Win32::LayoutDpi;
    int ClientWidth_ = 0;
    int ClientHeight_ = 0;
    std::string FontName_;
    int FontHeight_ = 0;
    HFONT Font_ = nullptr;
    HICON BigIcon_ = nullptr;
    HICON SmallIcon_ = nullptr;
    std::wstring IconName_;
};

LRESULT TWin32Form::HandleMessage(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam)
{
    // Known from the window's first message, before CreateWindowEx returns.
    Window_ = Window;
    switch (Message) {
    case WM_GETFONT:
        // Asked by each control that comes into the form.
        return reinterpret_cast<LRESULT>(Font_);
    case WM_COMMAND:
        // A menu item or its accelerator; the controls report through their own windows.
        if (LParam == 0) {
            if (TMenuItem* Item = Win32::ItemForCommand(LOWORD(WParam)))
                RunHandler(Item->OnClick, Item);
            return 0;
        }
        break;
    case WM_MEASUREITEM:
        if (Win32::MeasureMenuGlyph(*reinterpret_cast<MEASUREITEMSTRUCT*>(LParam), Dpi_))
            return TRUE;
        break;
    case WM_DRAWITEM:
        if (Win32::DrawMenuGlyph(*reinterpret_cast<const DRAWITEMSTRUCT*>(LParam), Dpi_))
            return TRUE;
        break;
    case WM_DPICHANGED:
        // Moved to a monitor of another scale, or the scale changed under it.
        ChangeDpi(HIWORD(WParam), *reinterpret_cast<const RECT*>(LParam));
        return 0;
    case WM_ACTIVATE:
        // The system gives an activated window the focus itself, not the control that had it.
        if (LOWORD(WParam) == WA_INACTIVE)
            FormDeactivated(Form());
        break;
    case WM_SETFOCUS:
        FormGotFocus(Form());
        return 0;
    case WM_CLOSE:
        ShowWindow(Window_, SW_HIDE);
        FormClosed(Form());
        return 0;
    default:
        break;
    }
    return DefWindowProcW(Window_, Message, WParam, LParam);
}

// The window's outer size for the client area it is to have, with its frame and menu bar.
void TWin32Form::FitToClientArea()
{
    RECT Frame{0, 0, Win32::Scaled(ClientWidth_, Dpi_), Win32::Scaled(ClientHeight_, Dpi_)};
    Win32::AdjustFrame(Frame, Window_, Dpi_);
    SetWindowPos(Window_, nullptr, 0, 0, Frame.right - Frame.left, Frame.bottom - Frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TWin32Form::SetStyleBits(DWORD Mask, DWORD Bits)
{
    const auto Style = static_cast<DWORD>(GetWindowLongW(Window_, GWL_STYLE));
    SetWindowLongW(Window_, GWL_STYLE, static_cast<LONG>((Style & ~Mask) | Bits));
    FitToClientArea();
}

BOOL CALLBACK SetFontOf(HWND Child, LPARAM Font)
{
    SendMessageW(Child, WM_SETFONT, static_cast<WPARAM>(Font), TRUE);
    return TRUE;
}

void TWin32Form::SetFont(const std::string& Name, int Height)
{
    FontName_ = Name;
    FontHeight_ = Height;
    MakeFont();
}

void TWin32Form::MakeFont()
{
    HFONT Old = Font_;
    Font_ = Win32::NewFont(FontName_, FontHeight_, Dpi_);
    EnumChildWindows(Window_, SetFontOf, reinterpret_cast<LPARAM>(Font_));
    if (Old)
        DeleteObject(Old);
}

TWin32Form::TWin32Form(TForm& Owner) : TWindowPeer(Owner)
{
    Window_ = CreateWindowExW(0, Win32::WindowClass<TWin32Form>(L"TForm"), L"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                              CW_USEDEFAULT, 0, 0, nullptr, nullptr, Win32::Instance(), this);
    Dpi_ = Win32::SystemDpi(Window_);
    RECT Client{};
    GetClientRect(Window_, &Client);
    ClientWidth_ = MulDiv(Client.right, static_cast<int>(Win32::LayoutDpi), static_cast<int>(Dpi_));
    ClientHeight_ = MulDiv(Client.bottom, static_cast<int>(Win32::LayoutDpi), static_cast<int>(Dpi_));
}

void TWin32Form::ChangeDpi(UINT Dpi, const RECT& Suggested)
{
    if (Dpi == 0)
        return;
    Dpi_ = Dpi;
    // Each control takes the new font, and the list its rows' height with it.
    MakeFont();
    for (const TControl* Child : Form().Controls())
        Win32::PlaceWindow(*Child);
    if (!IconName_.empty())
        LoadIcons();
    if (HMENU Bar = GetMenu(Window_))
        Win32::RemeasureMenu(Bar);
    SetWindowPos(Window_, nullptr, Suggested.left, Suggested.top, Suggested.right - Suggested.left,
                 Suggested.bottom - Suggested.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RedrawWindow(Window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

TWin32Form::~TWin32Form()
{
    SetWindowLongPtrW(Window_, GWLP_USERDATA, 0);
    if (HMENU Bar = GetMenu(Window_)) {
        SetMenu(Window_, nullptr);
        DestroyMenu(Bar);
    }
    DestroyWindow(Window_);
    Window_ = nullptr;
    DeleteObject(Font_);
    if (BigIcon_)
        DestroyIcon(BigIcon_);
    if (SmallIcon_)
        DestroyIcon(SmallIcon_);
}

void TWin32Form::Show()
{
    // The main window opens as the program was asked to start (normal, or maximised despite
    // its fixed border), once; the controls shown before it do not count.
    static bool StartShown = false;
    int Show = SW_SHOWNORMAL;
    if (Application && Application->MainForm() == &Form() && !StartShown) {
        StartShown = true;
        STARTUPINFOW Start{};
        Start.cb = sizeof Start;
        GetStartupInfoW(&Start);
        if (Start.dwFlags & STARTF_USESHOWWINDOW)
            Show = Start.wShowWindow;
    }
    ShowWindow(Window_, Show);
    SetForegroundWindow(Window_);
    UpdateWindow(Window_);
}

void TWin32Form::SetIcon(const std::string& Resource)
{
    IconName_ = Win32::ResourceName(Resource);
    LoadIcons();
}

void TWin32Form::LoadIcons()
{
    const auto Load = [&](int Size) {
        return static_cast<HICON>(LoadImageW(Win32::Instance(), IconName_.c_str(), IMAGE_ICON, Size, Size, 0));
    };
    const HICON OldBig = BigIcon_;
    const HICON OldSmall = SmallIcon_;
    BigIcon_ = Load(Win32::SystemMetric(SM_CXICON, Dpi_));
    SmallIcon_ = Load(Win32::SystemMetric(SM_CXSMICON, Dpi_));
    SendMessageW(Window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(BigIcon_));
    SendMessageW(Window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(SmallIcon_));
    // Only once the window holds the new ones.
    for (HICON Old : {OldBig, OldSmall})
        if (Old)
            DestroyIcon(Old);
}

void TWin32Form::ShowMenu(const TMainMenu& Menu)
{
    HMENU Old = GetMenu(Window_);
    SetMenu(Window_, Win32::BuildMenuBar(Menu));
    if (Old)
        DestroyMenu(Old);
    FitToClientArea();
}

} // namespace

UINT Win32::DpiOf(HWND Window)
{
    HWND Root = GetAncestor(Window, GA_ROOT);
    if (Root && GetWindowLongPtrW(Root, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(WindowProcedure<TWin32Form>))
        if (const auto* Form = Win32::ObjectOf<TWin32Form>(Root))
            return Form->Dpi();
    return LayoutDpi;
}

std::unique_ptr<TFormPeer> NewFormPeer(TForm& Owner)
{
    return std::make_unique<TWin32Form>(Owner);
}
