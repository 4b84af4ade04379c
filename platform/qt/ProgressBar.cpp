#include "ProgressBar.h"

#include "NativeAccess.h"

#include <QPainter>
#include <QProgressBar>
#include <qdrawutil.h>

namespace {

// Drawn as the class library's smooth bar: a sunken frame and the filled part, no text. It is
// repainted while a command runs, so it is kept cheap: the style's bar, with its gradients,
// took about 0.2 ms a paint.
class TSmoothBar : public QProgressBar {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter Painter(this);
        qDrawShadePanel(&Painter, rect(), palette(), true, 1, &palette().brush(QPalette::Window));
        const QRect Inside = rect().adjusted(1, 1, -1, -1);
        const long long Range = static_cast<long long>(maximum()) - minimum();
        const long long Done = static_cast<long long>(value()) - minimum();
        if (Range <= 0 || Done <= 0)
            return;
        const int Width = static_cast<int>(Done * Inside.width() / Range);
        Painter.fillRect(Inside.x(), Inside.y(), Width, Inside.height(), palette().brush(QPalette::Highlight));
    }
};

QProgressBar* Bar(const TControl& Control)
{
    return static_cast<QProgressBar*>(TNativeAccess::Widget(Control));
}
} // namespace

TProgressBar::TProgressBar(TComponent* Owner) : TControl(Owner)
{
    auto* Widget = new TSmoothBar;
    Widget->setTextVisible(false);
    // What a screen reader says before the bar's value.
    Widget->setAccessibleName(QStringLiteral("Progress"));
    TNativeAccess::SetWidget(*this, Widget);
    Show();
}

// Asked only when the drawn bar changes, so it is drawn at once, in one paint.
void TProgressBar::Show()
{
    QProgressBar* Widget = Bar(*this);
    // An empty range would turn the toolkit's bar into a busy indicator.
    const bool Empty = Max_ <= Min_;
    // The toolkit's bar would paint once for a new range and again for the value.
    Widget->setUpdatesEnabled(false);
    Widget->setRange(Min_, Empty ? Min_ + 1 : Max_);
    Widget->setValue(Empty ? Min_ : Position_);
    Widget->setUpdatesEnabled(true);
    Widget->repaint();
}
