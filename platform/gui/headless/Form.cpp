/*
 * Stands in for a window with a single flag: showing sets it, closing clears it and reports to the
 * core, and the form's other settings are dropped. The peer keeps a reference to its form, which
 * must still exist when Close runs.
 */
#include "Form.h"

#include "Native.h"

namespace {

// Nothing is drawn, so the look of the window is not kept.
class THeadlessForm final : public Headless::TStateOnly<TFormPeer> {
public:
    explicit THeadlessForm(TForm& Owner) : Owner_(Owner) {}
    void SetCaption(const std::string&) override {}
    void SetClientSize(int, int) override {}
    void Show() override { Visible_ = true; }
    void Close() override
    {
        // Cleared before FormClosed, so code reached from there already sees the form hidden.
        Visible_ = false;
        FormClosed(Owner_);
    }
    bool Visible() const override { return Visible_; }
    bool Active() const override { return Visible_; }
    void Activate() override {}
    void SetBorderStyle(TFormBorderStyle) override {}
    void SetBorderIcons(TBorderIcons) override {}
    void SetColor(TColor) override {}
    void SetFont(const std::string&, int) override {}
    void SetIcon(const std::string&) override {}
    void ShowMenu(const TMainMenu&) override {}

private:
    TForm& Owner_;
    bool Visible_ = false;
};

} // namespace

std::unique_ptr<TFormPeer> NewFormPeer(TForm& Owner)
{
    return std::make_unique<THeadlessForm>(Owner);
}
