/*
 * Answers an open dialog through a hook instead of a user. One copy of the settings serves the
 * whole program, and the next dialog overwrites it.
 */
#include "OpenDialog.h"

#include "Native.h"

namespace {
TDialogSettings Last;
} // namespace

namespace Headless {
std::function<std::optional<std::string>(const TOpenDialog&)> OnOpenDialog;

const TDialogSettings& LastDialogSettings()
{
    return Last;
}
} // namespace Headless

namespace {
class THeadlessDialog final : public TOpenDialogPeer {
public:
    explicit THeadlessDialog(TOpenDialog& Owner) : Owner_(Owner) {}

    std::optional<TDialogAnswer> Execute(const TDialogSettings& Settings) override
    {
        // Stored before the hook is asked, so the hook can already read them, and a cancelled
        // dialog leaves them too.
        Last = Settings;
        const auto Answer = Headless::OnOpenDialog ? Headless::OnOpenDialog(Owner_) : std::nullopt;
        if (!Answer)
            return std::nullopt;
        return TDialogAnswer{*Answer, Settings.FilterIndex};
    }

private:
    TOpenDialog& Owner_;
};
} // namespace

std::unique_ptr<TOpenDialogPeer> NewOpenDialogPeer(TOpenDialog& Owner)
{
    return std::make_unique<THeadlessDialog>(Owner);
}
