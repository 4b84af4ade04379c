/*
 * Keeps each control's place and parent, and moves its native window to match. Nesting exists only
 * in the objects: the window of a nested control is a direct child of the form's window, so the
 * bounds of the parents in between are added up on the way to the form. A control starts in a
 * hidden parking window, and SetParent moves it into a form and shows it. Bounds are relative to
 * the parent, and changes to them end in Place. The helpers in Win32 create windows and convert
 * their text.
 */
#include "Form.h"
#include "Native.h"

#include <vector>

namespace {

const wchar_t ParkingClass[] = L"VostrelParking";

// Controls not yet placed in a form live in this hidden window.
HWND Parking()
{
    // Made on the first call and kept for good; without WS_VISIBLE it stays hidden, and so does
    // what lies in it.
    static HWND Window = [] {
        WNDCLASSW Class{};
        Class.lpfnWndProc = DefWindowProcW;
        Class.hInstance = Win32::Instance();
        Class.lpszClassName = ParkingClass;
        RegisterClassW(&Class);
        return CreateWindowExW(0, ParkingClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, Win32::Instance(),
                               nullptr);
    }();
    return Window;
}

// The form a control is drawn in and where its parent's client area starts in that form.
HWND HostOf(const TControl* Parent, POINT& Offset)
{
    Offset = {0, 0};
    // A list at (8, 16) in a group box at (10, 20) of a form gets the offset (10, 20), so Place
    // puts its window at (18, 36). A chain that ends without a form leads to the parking window.
    for (; Parent; Parent = Parent->Parent()) {
        if (dynamic_cast<const TForm*>(Parent))
            return TNativeAccess::Window(*Parent);
        const RECT& Bounds = TNativeAccess::Impl(*Parent).Bounds;
        Offset.x += Bounds.left;
        Offset.y += Bounds.top;
    }
    return Parking();
}

void Place(TControl& Control)
{
    auto& Impl = TNativeAccess::Impl(Control);
    if (dynamic_cast<TForm*>(&Control)) {
        // A form's place is on the screen; its size follows its client area.
        SetWindowPos(Impl.Window, nullptr, Impl.Bounds.left, Impl.Bounds.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    POINT Offset;
    HostOf(Control.Parent(), Offset);
    SetWindowPos(Impl.Window, nullptr, Offset.x + Impl.Bounds.left, Offset.y + Impl.Bounds.top,
                 Impl.Bounds.right - Impl.Bounds.left, Impl.Bounds.bottom - Impl.Bounds.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // The children's windows are siblings of this one in the form, so the system does not move
    // them along; each must be placed again. A form returned earlier, because its windows do move
    // with it.
    for (TControl* Child : Impl.Children)
        Place(*Child);
}

} // namespace

namespace Win32 {

HINSTANCE Instance()
{
    return GetModuleHandleW(nullptr);
}

HFONT FormFont()
{
    // A negative height asks for the height of the characters, without the leading: 11 pixels
    // here. The one font is shared by the controls, so none of them may delete it.
    static HFONT Font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, TURKISH_CHARSET, OUT_DEFAULT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma");
    return Font;
}

HWND CreateControl(const wchar_t* ClassName, DWORD Style, DWORD ExStyle, void* State)
{
    // A child window cannot be made without a parent, so it begins in the parking window. State
    // reaches the window procedure with the creation messages.
    HWND Window = CreateWindowExW(ExStyle, ClassName, L"", WS_CHILD | WS_CLIPSIBLINGS | Style, 0, 0, 0, 0, Parking(),
                                  nullptr, Instance(), State);
    SendMessageW(Window, WM_SETFONT, reinterpret_cast<WPARAM>(FormFont()), FALSE);
    return Window;
}

std::string WindowText(HWND Window)
{
    // One more than the length, for the closing zero. The reported length may be larger than the
    // text, so the string is cut to what was really copied.
    std::string Text(static_cast<std::size_t>(GetWindowTextLengthA(Window)) + 1, '\0');
    Text.resize(static_cast<std::size_t>(GetWindowTextA(Window, Text.data(), static_cast<int>(Text.size()))));
    return Text;
}

void SetWindowTextBytes(HWND Window, const std::string& Text)
{
    SetWindowTextA(Window, Text.c_str());
}

// Doubles each "&", which a caption would otherwise take as the mark of an access key: "R&D"
// becomes "R&&D".
std::string ShownAsWritten(std::string_view Text)
{
    std::string Shown;
    for (const char C : Text) {
        Shown += C;
        if (C == '&')
            Shown += '&';
    }
    return Shown;
}

// Undoes ShownAsWritten: a pair gives one "&" and a single one stays, so "a&&&b" becomes "a&&b".
std::string AsWritten(std::string_view Shown)
{
    std::string Text;
    for (std::size_t i = 0; i < Shown.size(); ++i) {
        Text += Shown[i];
        if (Shown[i] == '&' && i + 1 < Shown.size() && Shown[i + 1] == '&')
            ++i;
    }
    return Text;
}

// Drops the folder, cuts at the first dot and writes the rest in capitals with "_" for "-":
// "icons/app-main.ico" gives APP_MAIN, and "app.v2.ico" gives APP.
std::wstring ResourceName(std::string_view Path)
{
    const auto Slash = Path.find_last_of("/\\:");
    if (Slash != std::string_view::npos)
        Path.remove_prefix(Slash + 1);
    Path = Path.substr(0, Path.find('.'));
    std::wstring Name;
    for (const char C : Path)
        Name += C == '-' ? L'_' : static_cast<wchar_t>(C >= 'a' && C <= 'z' ? C - 'a' + 'A' : C);
    return Name;
}

} // namespace Win32

TControl::TControl(TComponent* Owner) : TComponent(Owner), Impl_(std::make_unique<TImpl>()) {}

TControl::~TControl()
{
    // The parent's list holds plain pointers, so this one must leave it before the object goes.
    if (Parent_) {
        auto& Siblings = Parent_->Impl_->Children;
        std::erase(Siblings, this);
    }
    // The children are not deleted here; they only forget a parent that is about to vanish.
    for (TControl* Child : Impl_->Children)
        Child->Parent_ = nullptr;
    if (Impl_->Window)
        DestroyWindow(Impl_->Window);
}

void TControl::SetParent(TControl* Parent)
{
    if (Parent_)
        std::erase(Parent_->Impl_->Children, this);
    Parent_ = Parent;
    if (Parent_)
        Parent_->Impl_->Children.push_back(this);
    POINT Offset;
    const HWND Host = HostOf(Parent_, Offset);
    ::SetParent(Impl_->Window, Host);
    // A form answers with its own font; the parking window has none.
    if (const LRESULT Font = SendMessageW(Host, WM_GETFONT, 0, 0))
        SendMessageW(Impl_->Window, WM_SETFONT, static_cast<WPARAM>(Font), FALSE);
    // Later controls lie above earlier ones, so a list stays above the frame it sits in.
    SetWindowPos(Impl_->Window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The bounds are unchanged, but the offset they count from is new.
    Place(*this);
    ShowWindow(Impl_->Window, Host == Parking() ? SW_HIDE : SW_SHOWNA);
}

void TControl::SetBounds(int Left, int Top, int Width, int Height)
{
    // Stored as edges: SetBounds(10, 20, 100, 50) keeps right 110 and bottom 70.
    Impl_->Bounds = {Left, Top, Left + Width, Top + Height};
    Place(*this);
}

// Moves and does not stretch: at left 10 and width 100, SetLeft(30) puts the right edge at 130.
void TControl::SetLeft(int Left)
{
    SetBounds(Left, Top(), Width(), Height());
}
void TControl::SetTop(int Top)
{
    SetBounds(Left(), Top, Width(), Height());
}
void TControl::SetWidth(int Width)
{
    SetBounds(Left(), Top(), Width, Height());
}
void TControl::SetHeight(int Height)
{
    SetBounds(Left(), Top(), Width(), Height);
}

int TControl::Left() const
{
    return Impl_->Bounds.left;
}
int TControl::Top() const
{
    return Impl_->Bounds.top;
}
int TControl::Width() const
{
    return Impl_->Bounds.right - Impl_->Bounds.left;
}
int TControl::Height() const
{
    return Impl_->Bounds.bottom - Impl_->Bounds.top;
}
void TControl::SetFocus()
{
    ::SetFocus(Impl_->Window);
}
bool TControl::Focused() const
{
    return GetFocus() == Impl_->Window;
}
