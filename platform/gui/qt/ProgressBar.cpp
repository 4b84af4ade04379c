#include "ProgressBar.h"

#include "Native.h"

#include <QPainter>
#include <QProgressBar>
#include <qdrawutil.h>

namespace {

// Drawn as the class library's smooth bar: a sunken frame and the filled part, no text. A command
// has it repainted as often as once a display frame while it holds the loop, so it is two plain
// fills rather than the style's gradients (what each costs: doc/performance.md).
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

class TQtBar final : public TWidgetPeer<TProgressBarPeer> {
public:
    TQtBar() : TWidgetPeer(new TSmoothBar)
    {
        Bar()->setTextVisible(false);
        // Its paint covers every pixel, so what lies under it need not be painted first.
        Bar()->setAttribute(Qt::WA_OpaquePaintEvent);
        // What a screen reader says before the bar's value.
        Bar()->setAccessibleName(QStringLiteral("Progress"));
    }

    // Asked only when the drawn bar changes, so it is drawn at once, in one paint.
    void Paint(int Min, int Max, int Position, bool) override
    {
        // An empty range would turn the toolkit's bar into a busy indicator.
        const bool Empty = Max <= Min;
        // The toolkit's bar would paint once for a new range and again for the value.
        Bar()->setUpdatesEnabled(false);
        Bar()->setRange(Min, Empty ? Min + 1 : Max);
        Bar()->setValue(Empty ? Min : Position);
        Bar()->setUpdatesEnabled(true);
        Bar()->repaint();
    }
    int DrawnWidth() const override { return Bar()->width(); }

private:
    QProgressBar* Bar() const { return static_cast<QProgressBar*>(Widget()); }
};

} // namespace

std::unique_ptr<TProgressBarPeer> NewProgressBarPeer(TProgressBar&)
{
    return std::make_unique<TQtBar>();
}
