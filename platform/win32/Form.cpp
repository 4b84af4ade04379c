/*
 * Runs the program's top-level windows: creation, size, font, icons, menu bar, focus and closing.
 * Each window carries a TFormState, handed over at creation and found again through the window
 * handle by both FormProc and the methods of TForm. The client size is the one that counts: a
 * change to the size, border or menu ends in FitToClientArea, which works out the outer size from
 * it. Fonts, icons and the menu bar belong to the form, which frees them when they are replaced or
 * when it is destroyed.
 */
#include "Form.h"

#include "Application.h"
#include "Backend.h"
#include "Menu.h"
#include "Native.h"

namespace {

const wchar_t FormClass[] = L"TForm";

// Lives from the constructor to the destructor of its form, and owns the font and the two icons.
struct TFormState {
    // Must stay the first member: the constructor fills it by position.
    TForm* Owner = nullptr;
    // The client size asked for, kept because the outer size has to be worked out anew when the
    // frame or menu changes.
    int ClientWidth = 0;
    int ClientHeight = 0;
    HWND LastFocus = nullptr;
    std::wstring FontName = L"Tahoma";
    // In pixels and positive; UseFont negates it to ask for character height.
    int FontHeight = 11;
    HFONT Font = nullptr;
    HICON BigIcon = nullptr;
    HICON SmallIcon = nullptr;
};

TFormState& State(HWND Window)
{
    return *Win32::StateOf<TFormState>(Window);
}

LRESULT CALLBACK FormProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam)
{
    // Without a state there is no form to act on. This is also the case during the destructor,
    // which detaches the state before it takes the window apart.
    auto* Form = Win32::Attached<TFormState>(Window, Message, LParam);
    if (!Form)
        return DefWindowProcW(Window, Message, WParam, LParam);
    switch (Message) {
    case WM_GETFONT:
        // Asked by each control that comes into the form.
        return reinterpret_cast<LRESULT>(Form->Font);
    case WM_COMMAND:
        // A menu item or its accelerator; the controls report through their own windows.
        if (LParam == 0) {
            // The high word tells a menu from an accelerator, so only the low word is the
            // command's number. A number with no item is dropped.
            if (TMenuItem* Item = Win32::ItemForCommand(LOWORD(WParam)))
                RunHandler(Item->OnClick, Item);
            return 0;
        }
        break;
    case WM_MEASUREITEM:
        if (Win32::MeasureMenuGlyph(*reinterpret_cast<MEASUREITEMSTRUCT*>(LParam)))
            return TRUE;
        break;
    case WM_DRAWITEM:
        if (Win32::DrawMenuGlyph(*reinterpret_cast<const DRAWITEMSTRUCT*>(LParam)))
            return TRUE;
        break;
    case WM_ACTIVATE:
        if (LOWORD(WParam) == WA_INACTIVE) {
            // The focus is still inside the form when this message comes, so this is the moment to
            // note it. On the way back, DefWindowProcW gives the focus to the form itself, and
            // WM_SETFOCUS below passes it on to the noted control.
            HWND Focus = GetFocus();
            if (Focus && IsChild(Window, Focus))
                Form->LastFocus = Focus;
        }
        break;
    // The noted control may have been destroyed or moved to another form since, hence the checks
    // before it is used.
    case WM_SETFOCUS:
        // The form hands the focus on to the control that had it, or to its active control.
        if (Form->LastFocus && IsWindow(Form->LastFocus) && IsChild(Window, Form->LastFocus))
            SetFocus(Form->LastFocus);
        else if (TControl* Active = Form->Owner->ActiveControl())
            Active->SetFocus();
        return 0;
    case WM_CLOSE:
        // Closing the main window ends the program, whatever other boxes are open.
        ShowWindow(Window, SW_HIDE);
        if (Application && Application->MainForm() == Form->Owner)
            PostQuitMessage(0);
        // Not passed to DefWindowProcW, which would destroy the window: the form is only hidden
        // and can be shown again.
        return 0;
    default:
        break;
    }
    return DefWindowProcW(Window, Message, WParam, LParam);
}

void RegisterFormClass()
{
    static const bool Registered = [] {
        WNDCLASSEXW Class{};
        Class.cbSize = sizeof Class;
        Class.lpfnWndProc = FormProc;
        Class.hInstance = Win32::Instance();
        Class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        // The system accepts a colour's index plus one in place of a brush.
        Class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        Class.lpszClassName = FormClass;
        return RegisterClassExW(&Class) != 0;
    }();
    (void)Registered;
}

HWND Window(const TControl& Control)
{
    return TNativeAccess::Window(Control);
}

// The window's outer size for the client area it is to have, with its frame and menu bar.
void FitToClientArea(HWND Window)
{
    const TFormState& Form = State(Window);
    // The rectangle grows outwards from the client area. With borders of 8 and a top of 31, a
    // client area of 300 by 200 becomes (-8, -31, 308, 208), an outer size of 316 by 239.
    RECT Frame{0, 0, Form.ClientWidth, Form.ClientHeight};
    AdjustWindowRectEx(&Frame, static_cast<DWORD>(GetWindowLongW(Window, GWL_STYLE)), GetMenu(Window) != nullptr,
                       static_cast<DWORD>(GetWindowLongW(Window, GWL_EXSTYLE)));
    // SWP_FRAMECHANGED makes the system apply style bits set just before; without it the old frame
    // could stay.
    SetWindowPos(Window, nullptr, 0, 0, Frame.right - Frame.left, Frame.bottom - Frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Replaces only the bits in Mask, so that others, such as WS_VISIBLE, survive. A new border has
// another thickness, so the window is fitted again.
void SetStyleBits(HWND Window, DWORD Mask, DWORD Bits)
{
    const auto Style = static_cast<DWORD>(GetWindowLongW(Window, GWL_STYLE));
    SetWindowLongW(Window, GWL_STYLE, static_cast<LONG>((Style & ~Mask) | Bits));
    FitToClientArea(Window);
}

BOOL CALLBACK SetFontOf(HWND Child, LPARAM Font)
{
    SendMessageW(Child, WM_SETFONT, static_cast<WPARAM>(Font), TRUE);
    return TRUE;
}

// Makes the font from the stored name and height and gives it to the controls in the form.
void UseFont(HWND Window)
{
    TFormState& Form = State(Window);
    HFONT Old = Form.Font;
    Form.Font =
        CreateFontW(-Form.FontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, TURKISH_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, Form.FontName.c_str());
    EnumChildWindows(Window, SetFontOf, reinterpret_cast<LPARAM>(Form.Font));
    // Only now, since until the loop above was done the controls were still using the old font.
    if (Old)
        DeleteObject(Old);
}

std::wstring Widened(std::string_view Text)
{
    // No byte gives more than one wide character, so the length in bytes is room enough. Empty or
    // failed conversions give an empty string.
    std::wstring Wide(Text.size(), L'\0');
    const int Length = MultiByteToWideChar(CP_ACP, 0, Text.data(), static_cast<int>(Text.size()), Wide.data(),
                                           static_cast<int>(Wide.size()));
    Wide.resize(static_cast<std::size_t>(Length > 0 ? Length : 0));
    return Wide;
}

} // namespace

TForm::TForm(TComponent* Owner) : TControl(Owner)
{
    RegisterFormClass();
    auto* Form = new TFormState{this};
    HWND Handle = CreateWindowExW(0, FormClass, L"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr,
                                  nullptr, Win32::Instance(), Form);
    Impl_->Window = Handle;
    // The system chose the position, so it is read back for Left and Top to be right from the
    // start.
    RECT Place{};
    GetWindowRect(Handle, &Place);
    Impl_->Bounds = Place;
    RECT Client{};
    GetClientRect(Handle, &Client);
    Form->ClientWidth = Client.right;
    Form->ClientHeight = Client.bottom;
    UseFont(Handle);
}

TForm::~TForm()
{
    HWND Handle = Impl_->Window;
    // The controls go first, while the form's window still holds them.
    while (!Components().empty())
        delete Components().back();
    // Fetched before the next line cuts the link, as it is still needed for the clean-up.
    TFormState* Form = &State(Handle);
    // From here on, messages sent while the menu and window go away get default handling and do
    // not reach a half-destroyed form.
    SetWindowLongPtrW(Handle, GWLP_USERDATA, 0);
    if (HMENU Bar = GetMenu(Handle)) {
        SetMenu(Handle, nullptr);
        DestroyMenu(Bar);
    }
    DestroyWindow(Handle);
    // Keeps the destructor of TControl, which runs next, from destroying the window a second time.
    Impl_->Window = nullptr;
    // The font and icons go after the window that used them.
    DeleteObject(Form->Font);
    if (Form->BigIcon)
        DestroyIcon(Form->BigIcon);
    if (Form->SmallIcon)
        DestroyIcon(Form->SmallIcon);
    delete Form;
}

std::string TForm::Caption() const
{
    return Win32::WindowText(Window(*this));
}

void TForm::SetCaption(const std::string& Caption)
{
    Win32::SetWindowTextBytes(Window(*this), Caption);
}

// Answers from the stored size, without measuring the window.
int TForm::ClientWidth() const
{
    return State(Window(*this)).ClientWidth;
}

int TForm::ClientHeight() const
{
    return State(Window(*this)).ClientHeight;
}

void TForm::SetClientSize(int Width, int Height)
{
    TFormState& Form = State(Window(*this));
    Form.ClientWidth = Width;
    Form.ClientHeight = Height;
    FitToClientArea(Window(*this));
}

void TForm::Show()
{
    HWND Handle = Window(*this);
    // The main window opens as the program was asked to start (normal, or maximised despite
    // its fixed border), once; the controls shown before it do not count.
    static bool StartShown = false;
    int Show = SW_SHOWNORMAL;
    if (Application && Application->MainForm() == this && !StartShown) {
        StartShown = true;
        STARTUPINFOW Start{};
        Start.cb = sizeof Start;
        GetStartupInfoW(&Start);
        // The show command in the start-up data counts only when this flag is set.
        if (Start.dwFlags & STARTF_USESHOWWINDOW)
            Show = Start.wShowWindow;
    }
    ShowWindow(Handle, Show);
    SetForegroundWindow(Handle);
    // Paints now, without waiting for the message loop.
    UpdateWindow(Handle);
    if (ActiveControl_)
        ActiveControl_->SetFocus();
}

// Takes the same way as the close button, so closing the main form from code ends the program too.
// The form object itself remains.
void TForm::Close()
{
    SendMessageW(Window(*this), WM_CLOSE, 0, 0);
}

bool TForm::Visible() const
{
    return IsWindowVisible(Window(*this)) != FALSE;
}

void TForm::SetBorderStyle(TFormBorderStyle Style)
{
    SetStyleBits(Window(*this), WS_THICKFRAME, Style == TFormBorderStyle::bsSizeable ? WS_THICKFRAME : 0);
}

// The system shows the minimise and maximise boxes only together with the system menu.
void TForm::SetBorderIcons(TBorderIcons Icons)
{
    SetStyleBits(Window(*this), WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                 (Icons.SystemMenu ? WS_SYSMENU : 0) | (Icons.Minimize ? WS_MINIMIZEBOX : 0) |
                     (Icons.Maximize ? WS_MAXIMIZEBOX : 0));
}

void TForm::SetColor(TColor Color)
{
    SetClassLongPtrW(Window(*this), GCLP_HBRBACKGROUND,
                     static_cast<LONG_PTR>((Color == TColor::clWindow ? COLOR_WINDOW : COLOR_BTNFACE) + 1));
    // A new background brush draws nothing by itself, so the form is erased and painted again.
    InvalidateRect(Window(*this), nullptr, TRUE);
}

void TForm::SetFontName(const std::string& Name)
{
    State(Window(*this)).FontName = Widened(Name);
    UseFont(Window(*this));
}

void TForm::SetFontHeight(int Height)
{
    State(Window(*this)).FontHeight = Height;
    UseFont(Window(*this));
}

void TForm::SetIcon(const std::string& ResourceName)
{
    HWND Handle = Window(*this);
    TFormState& Form = State(Handle);
    const std::wstring Resource = Win32::ResourceName(ResourceName);
    const auto Load = [&](int Size) {
        // Loaded without LR_SHARED, so each icon is the form's own to destroy. A name with no icon
        // gives null, and the window is then left without one of its own.
        return static_cast<HICON>(LoadImageW(Win32::Instance(), Resource.c_str(), IMAGE_ICON, Size, Size, 0));
    };
    for (HICON Old : {Form.BigIcon, Form.SmallIcon})
        if (Old)
            DestroyIcon(Old);
    Form.BigIcon = Load(GetSystemMetrics(SM_CXICON));
    Form.SmallIcon = Load(GetSystemMetrics(SM_CXSMICON));
    SendMessageW(Handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(Form.BigIcon));
    SendMessageW(Handle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(Form.SmallIcon));
}

// Builds the bar from Menu_, which must be set by then.
void TForm::ShowMenu()
{
    HWND Handle = Window(*this);
    HMENU Old = GetMenu(Handle);
    SetMenu(Handle, Win32::BuildMenuBar(*Menu_));
    // SetMenu does not free the bar it replaces, so the old one is destroyed once it is off the
    // window.
    if (Old)
        DestroyMenu(Old);
    // A menu bar takes its height from the client area, so the window grows to give it back.
    FitToClientArea(Handle);
}
