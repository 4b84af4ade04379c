/*
 * Supplies a group box that drops its caption and keeps only the inherited focus handling.
 */
#include "GroupBox.h"

#include "Native.h"

namespace {
class THeadlessFrame final : public Headless::TStateOnly<TGroupBoxPeer> {
public:
    void SetCaption(const std::string&) override {}
};
} // namespace

std::unique_ptr<TGroupBoxPeer> NewGroupBoxPeer(TGroupBox&)
{
    return std::make_unique<THeadlessFrame>();
}
