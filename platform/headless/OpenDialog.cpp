#include "OpenDialog.h"

#include "Headless.h"

namespace Headless {
std::function<std::optional<std::string>(const TOpenDialog&)> OnOpenDialog;
} // namespace Headless

TOpenDialog::TOpenDialog(TComponent* Owner) : TComponent(Owner) {}

TOpenDialog::~TOpenDialog() = default;

bool TOpenDialog::Execute()
{
    const auto Answer = Headless::OnOpenDialog ? Headless::OnOpenDialog(*this) : std::nullopt;
    if (!Answer)
        return false;
    FileName = *Answer;
    return true;
}
