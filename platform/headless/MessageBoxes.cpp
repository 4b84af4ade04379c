#include "MessageBoxes.h"

#include "Application.h"
#include "HeadlessAccess.h"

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
    // Stored before OnBox runs, so the callback finds its own box last in ShownBoxes.
    Shown.push_back({Kind, Title, Text});
    if (OnBox)
        OnBox(Shown.back());
}

} // namespace Headless

#ifdef _WIN32
extern "C" int __stdcall MessageBoxA(HWND, const char* Text, const char* Caption, unsigned int)
#else
int MessageBoxA(HWND, const char* Text, const char* Caption, unsigned)
#endif
{
    Headless::Show(Headless::TBoxKind::MessageBox, Caption ? Caption : "", Text ? Text : "");
    return IDOK;
}

void ShowMessage(const std::string& Text)
{
    Headless::Show(Headless::TBoxKind::SimpleMessage, Application ? Application->Title() : std::string(), Text);
}
