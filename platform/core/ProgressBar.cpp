// The bar's range rules, the same whatever draws it; each change is handed to Show().
#include "ProgressBar.h"

#include "Exceptions.h"

#include <algorithm>

void TProgressBar::SetMax(int Max)
{
    if (Max < Min_)
        throw EInvalidOperation("TProgressBar property out of range");
    Max_ = Max;
    Position_ = std::min(Position_, Max_);
    Show();
}

void TProgressBar::SetMin(int Min)
{
    if (Min > Max_)
        throw EInvalidOperation("TProgressBar property out of range");
    Min_ = Min;
    Position_ = std::max(Position_, Min_);
    Show();
}

void TProgressBar::SetPosition(int Position)
{
    Position_ = std::clamp(Position, Min_, Max_);
    Show();
}

void TProgressBar::StepBy(int Delta)
{
    // Widened first: a step near the ends of int must not wrap around.
    SetPosition(static_cast<int>(std::clamp<long long>(static_cast<long long>(Position_) + Delta, Min_, Max_)));
}

void TProgressBar::SetSmooth(bool Smooth)
{
    Smooth_ = Smooth;
    Show();
}
