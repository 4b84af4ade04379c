/*
 * Answers an open dialog through the OnOpenDialog callback, without showing anything. No callback,
 * or one that returns no name, counts as Cancel.
 */
#include "OpenDialog.h"

#include "Native.h"

namespace Headless {
std::function<std::optional<std::string>(const TOpenDialog&)> OnOpenDialog;
} // namespace Headless

namespace {
class THeadlessDialog final : public TOpenDialogPeer {
public:
    std::optional<TDialogAnswer> Execute(const TOpenDialog& Dialog) override
    {
        const auto Answer = Headless::OnOpenDialog ? Headless::OnOpenDialog(Dialog) : std::nullopt;
        if (!Answer)
            return std::nullopt;
        // The filter goes back as the dialog had it after the callback ran.
        return TDialogAnswer{*Answer, Dialog.FilterIndex};
    }
};
} // namespace

std::unique_ptr<TOpenDialogPeer> NewOpenDialogPeer(TOpenDialog&)
{
    return std::make_unique<THeadlessDialog>();
}
