#include "ProgressBar.h"

#include "NativeAccess.h"

#include <QProgressBar>

namespace {
QProgressBar* Bar(const TControl& Control)
{
    return static_cast<QProgressBar*>(TNativeAccess::Widget(Control));
}
} // namespace

TProgressBar::TProgressBar(TComponent* Owner) : TControl(Owner)
{
    auto* Widget = new QProgressBar;
    Widget->setTextVisible(false);
    TNativeAccess::SetWidget(*this, Widget);
    Show();
}

TProgressBar::~TProgressBar() = default;

// The toolkit hears of a new position only when the filled width changes: a long listing
// steps the bar far more often than it has pixels.
void TProgressBar::Show()
{
    QProgressBar* Widget = Bar(*this);
    const long long Span = static_cast<long long>(Max_) - Min_;
    const int Pixels =
        Span > 0 ? static_cast<int>((Position_ - Min_) * static_cast<long long>(Widget->width()) / Span) : 0;
    if (Pixels == ShownPixels_)
        return;
    ShownPixels_ = Pixels;
    // An empty range would turn the toolkit's bar into a busy indicator.
    if (Span > 0)
        Widget->setRange(Min_, Max_);
    else
        Widget->setRange(0, 1);
    Widget->setValue(Span > 0 ? Position_ : 0);
}

void TProgressBar::SetProperty(std::string_view Name, std::string_view Value)
{
    if (Name == "Min")
        SetMin(PropertyNumber(Name, Value));
    else if (Name == "Max")
        SetMax(PropertyNumber(Name, Value));
    else if (Name == "Position")
        SetPosition(PropertyNumber(Name, Value));
    else if (Name == "Smooth")
        ; // the toolkit's bar is continuous already
    else {
        TControl::SetProperty(Name, Value);
        ShownPixels_ = -1;
        Show();
    }
}
