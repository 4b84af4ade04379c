#include "ProgressBar.h"

#include "Native.h"

namespace {
// The range rules are the core's; there is nothing to draw.
class THeadlessBar final : public Headless::TStateOnly<TProgressBarPeer> {
public:
    void Paint(int, int, int, bool) override {}
    int DrawnWidth() const override { return 0; }
};
} // namespace

std::unique_ptr<TProgressBarPeer> NewProgressBarPeer(TProgressBar&)
{
    return std::make_unique<THeadlessBar>();
}
