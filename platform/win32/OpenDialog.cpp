#include "OpenDialog.h"

#include "Application.h"
#include "Form.h"
#include "Native.h"

#include <commdlg.h>

#include <algorithm>

namespace {

// "Text|pattern|Text|pattern" as the system's dialog takes it: zero-separated, two zeros last.
std::string SystemFilter(const std::string& Filter)
{
    std::string Result = Filter;
    std::replace(Result.begin(), Result.end(), '|', '\0');
    Result.append(2, '\0');
    return Result;
}

HWND DialogOwner()
{
    if (Application && Application->MainForm() && Application->MainForm()->Visible())
        return TNativeAccess::Window(*Application->MainForm());
    return GetActiveWindow();
}

class TWin32Dialog final : public TOpenDialogPeer {
public:
    std::optional<TDialogAnswer> Execute(const TOpenDialog& Settings) override
    {
        char Name[MAX_PATH] = {};
        Settings.FileName.copy(Name, sizeof Name - 1);
        const std::string Filters = SystemFilter(Settings.Filter);

        OPENFILENAMEA Dialog{};
        Dialog.lStructSize = sizeof Dialog;
        Dialog.hwndOwner = DialogOwner();
        Dialog.lpstrFilter = Settings.Filter.empty() ? nullptr : Filters.c_str();
        Dialog.nFilterIndex = static_cast<DWORD>(std::max(Settings.FilterIndex, 1));
        Dialog.lpstrFile = Name;
        Dialog.nMaxFile = sizeof Name;
        Dialog.lpstrInitialDir = Settings.InitialDir.empty() ? nullptr : Settings.InitialDir.c_str();
        // The class library's default options: no read-only box, resizable, and nothing checked or
        // asked about the name; a missing starting folder is the system's to replace.
        Dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
        if (!GetOpenFileNameA(&Dialog))
            return std::nullopt;
        return TDialogAnswer{Name, static_cast<int>(Dialog.nFilterIndex)};
    }
};

} // namespace

std::unique_ptr<TOpenDialogPeer> NewOpenDialogPeer(TOpenDialog&)
{
    return std::make_unique<TWin32Dialog>();
}
