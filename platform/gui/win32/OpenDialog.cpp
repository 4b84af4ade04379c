#include "OpenDialog.h"

#include "Exceptions.h"
#include "Form.h"
#include "Native.h"
#include "WideText.h"

#include <commdlg.h>

#include <vector>

namespace {

// Each entry's text and its patterns as the system's dialog takes them: zero-separated, the
// patterns joined by ";", two zeros last.
std::wstring SystemFilter(const std::vector<TFilterEntry>& Filters)
{
    std::wstring Result;
    for (const TFilterEntry& Entry : Filters) {
        Result += Utf8ToWide(Entry.Text);
        Result += L'\0';
        for (std::size_t i = 0; i < Entry.Patterns.size(); ++i)
            Result += (i ? L";" : L"") + Utf8ToWide(Entry.Patterns[i]);
        Result += L'\0';
    }
    Result += L'\0';
    return Result;
}

class TWin32Dialog final : public TOpenDialogPeer {
public:
    std::optional<TDialogAnswer> Execute(const TDialogSettings& Settings) override
    {
        // The wide dialog, so that the name comes back as the user wrote it, with room for the
        // longest path the file calls take.
        std::vector<wchar_t> Name(Win32::DialogNameRoom, L'\0');
        Utf8ToWide(Settings.FileName).copy(Name.data(), Name.size() - 1);
        const std::wstring Filters = SystemFilter(Settings.Filters);
        const std::wstring InitialDir = Utf8ToWide(Settings.InitialDir);

        OPENFILENAMEW Dialog{};
        Dialog.lStructSize = sizeof Dialog;
        Dialog.hwndOwner = Settings.Owner ? TNativeAccess::Window(*Settings.Owner) : nullptr;
        Dialog.lpstrFilter = Settings.Filters.empty() ? nullptr : Filters.c_str();
        Dialog.nFilterIndex = static_cast<DWORD>(Settings.FilterIndex);
        Dialog.lpstrFile = Name.data();
        Dialog.nMaxFile = static_cast<DWORD>(Name.size());
        Dialog.lpstrInitialDir = InitialDir.empty() ? nullptr : InitialDir.c_str();
        // The class library's default options: no read-only box, resizable, and nothing checked or
        // asked about the name; a missing starting folder is the system's to replace.
        Dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
        if (!GetOpenFileNameW(&Dialog)) {
            if (const DWORD Failure = CommDlgExtendedError())
                throw EDialogError(static_cast<int>(Failure));
            return std::nullopt;
        }
        return TDialogAnswer{WideToUtf8(Name.data()), static_cast<int>(Dialog.nFilterIndex)};
    }
};

} // namespace

std::unique_ptr<TOpenDialogPeer> NewOpenDialogPeer(TOpenDialog&)
{
    return std::make_unique<TWin32Dialog>();
}
