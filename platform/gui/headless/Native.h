#pragma once
// The headless backend's own view of its peers: each control keeps what it is given and nothing
// is drawn; boxes and dialogs are noted instead of shown (Headless.h).
#include "Backend.h"
#include "Headless.h"

#include <string>

namespace Headless {

// Notes the box and runs OnBox.
void Show(TBoxKind Kind, const std::string& Title, const std::string& Text);

// The control that has the focus: one for the whole program, as on a screen.
extern const TControlPeer* Focus;

// What every control does here: it is nowhere, and only the focus is kept.
template <class TPeer>
class TStateOnly : public TPeer {
public:
    ~TStateOnly() override
    {
        if (Focus == this)
            Focus = nullptr;
    }
    void SetParent(TControl*) override {}
    void SetBounds(const TBounds&) override {}
    void SetFocus() override { Focus = this; }
    bool Focused() const override { return Focus == this; }
};

} // namespace Headless
