// The bar's rules, the same whatever draws it: the range, and when the backend is asked to draw.
#include "ProgressBar.h"

#include "Backend.h"
#include "DisplayFrame.h"
#include "Exceptions.h"

#include <algorithm>
#include <optional>
#include <vector>

struct TProgressBar::TPaints {
    // What the backend was last asked to draw.
    struct TDrawn {
        int Min = 0;
        int Max = 0;
        int Position = 0;
        bool Smooth = false;
        bool Any = false;
        int Width = 0; // in pixels, as the backend drew it
    } Drawn;
    // A change a user could see is waiting for the next frame.
    bool Held = false;
};

namespace {

// Bars with a change the backend has not drawn yet.
std::vector<TProgressBar*> Stale;

void MarkStale(TProgressBar* Bar)
{
    if (std::find(Stale.begin(), Stale.end(), Bar) == Stale.end())
        Stale.push_back(Bar);
}
} // namespace

TProgressBar::TProgressBar(TComponent* Owner) : TControl(Owner), Paints_(std::make_unique<TPaints>())
{
    SetPeer(NewProgressBarPeer(*this));
    BarPeer().Paint(Min_, Max_, Position_, Smooth_);
    HoldsPaints(ShowHeld);
}

TProgressBar::~TProgressBar()
{
    Stale.erase(std::remove(Stale.begin(), Stale.end(), this), Stale.end());
    ReleasePeer();
}

TProgressBarPeer& TProgressBar::BarPeer() const
{
    return static_cast<TProgressBarPeer&>(Peer());
}

void TProgressBar::SetMax(int Max)
{
    if (Max < Min_)
        throw EInvalidOperation("TProgressBar property out of range");
    Max_ = Max;
    Position_ = std::min(Position_, Max_);
    Changed(std::nullopt);
}

void TProgressBar::SetMin(int Min)
{
    if (Min > Max_)
        throw EInvalidOperation("TProgressBar property out of range");
    Min_ = Min;
    Position_ = std::max(Position_, Min_);
    Changed(std::nullopt);
}

void TProgressBar::SetPosition(int Position)
{
    const int Before = Position_;
    Position_ = std::clamp(Position, Min_, Max_);
    Changed(Before);
}

void TProgressBar::StepBy(int Delta)
{
    // Widened first: a step near the ends of int must not wrap around.
    SetPosition(static_cast<int>(std::clamp<long long>(static_cast<long long>(Position_) + Delta, Min_, Max_)));
}

void TProgressBar::SetSmooth(bool Smooth)
{
    Smooth_ = Smooth;
    Changed(std::nullopt);
}

// A long listing steps the bar far more often than it has pixels, and a step inside a frame
// would wait on the display for nothing a user could tell apart. An empty or a full bar is
// always drawn as it is. While a change is held, the clock is read again only when the filled
// width moves once more (or the handler ends), not at every step.
void TProgressBar::Changed(std::optional<int> Before)
{
    // The width the bar had when it was last drawn: asking the toolkit at every step costs a
    // call into the window system each time.
    const long long Pixels = Paints_->Drawn.Width;
    const long long Span = std::max(1LL, static_cast<long long>(Max_) - Min_);
    const auto Filled = [&](int At) { return (static_cast<long long>(At) - Min_) * Pixels / Span; };
    const bool Same = Paints_->Drawn.Any && Paints_->Drawn.Min == Min_ && Paints_->Drawn.Max == Max_ &&
                      Paints_->Drawn.Smooth == Smooth_;
    if (Same && Paints_->Drawn.Position == Position_) {
        Paints_->Held = false;
        return;
    }
    const bool AtEnd = Position_ == Min_ || Position_ == Max_;
    const bool Visible = !Same || AtEnd || Filled(Paints_->Drawn.Position) != Filled(Position_);
    const bool Moved = !Before || Filled(*Before) != Filled(Position_);
    if (Visible && (!Paints_->Held || Moved) && DisplayFrameDue()) {
        ShowNow();
        return;
    }
    Paints_->Held = Visible;
    MarkStale(this);
}

void TProgressBar::ShowNow()
{
    BarPeer().Paint(Min_, Max_, Position_, Smooth_);
    Paints_->Drawn = {Min_, Max_, Position_, Smooth_, true, BarPeer().DrawnWidth()};
    Paints_->Held = false;
    DisplayPainted();
}

void TProgressBar::ShowHeld()
{
    // Taken out first: the walk must not see the list change under it.
    std::vector<TProgressBar*> Bars;
    Bars.swap(Stale);
    for (TProgressBar* Bar : Bars)
        if (!Bar->Paints_->Drawn.Any || Bar->Paints_->Drawn.Min != Bar->Min_ || Bar->Paints_->Drawn.Max != Bar->Max_ ||
            Bar->Paints_->Drawn.Smooth != Bar->Smooth_ || Bar->Paints_->Drawn.Position != Bar->Position_)
            Bar->ShowNow();
}
