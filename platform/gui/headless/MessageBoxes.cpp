/*
 * Records each box and lets a hook react, where a real box would wait for the user. All the entry
 * points end in Show, which returns as soon as the hook does.
 */
#include "MessageBoxes.h"

#include "Native.h"

namespace Headless {

namespace {
std::vector<TShownBox> Shown;
} // namespace

std::function<void(const TShownBox&)> OnBox;

const std::vector<TShownBox>& ShownBoxes()
{
    return Shown;
}

void ClearShownBoxes()
{
    Shown.clear();
}

void Show(TBoxKind Kind, const std::string& Title, const std::string& Text)
{
    // Stored before the hook runs, so the hook finds its own box last in ShownBoxes().
    Shown.push_back({Kind, Title, Text});
    if (OnBox)
        OnBox(Shown.back());
}

} // namespace Headless

void ShowOwnerlessBox(const std::string& Caption, const std::string& Text)
{
    Headless::Show(Headless::TBoxKind::MessageBox, Caption, Text);
}

void ShowMessageDialog(const std::string& Title, const std::string& Text)
{
    Headless::Show(Headless::TBoxKind::SimpleMessage, Title, Text);
}

#ifdef _WIN32
// Instead of user32's, so that no box is shown.
extern "C" int __stdcall MessageBoxA(HWND, const char* Text, const char* Caption, unsigned int)
{
    ShowOwnerlessBox(Caption ? Caption : "", Text ? Text : "");
    return IDOK;
}
#endif
