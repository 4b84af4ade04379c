#include "GroupBox.h"

#include "NativeAccess.h"

#include <QGroupBox>
#include <QPainter>

namespace {

// The caption sits on the frame's top line, a little in from the left, as the class library
// draws it; the controls inside keep their places from the frame's corner.
class TFrameBox : public QGroupBox {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter Painter(this);
        const QFontMetrics Metrics(font());
        const int Line = Metrics.height() / 2;
        Painter.setPen(palette().color(QPalette::Mid));
        Painter.drawRect(QRect(0, Line, width() - 1, height() - Line - 1));
        if (title().isEmpty())
            return;
        const QRect Caption(7, 0, Metrics.horizontalAdvance(title()) + 2, Metrics.height());
        Painter.fillRect(Caption, palette().color(QPalette::Window));
        Painter.setPen(palette().color(QPalette::WindowText));
        Painter.drawText(Caption, Qt::AlignCenter, title());
    }
};

QGroupBox* Frame(const TControl& Control)
{
    return static_cast<QGroupBox*>(TNativeAccess::Widget(Control));
}
} // namespace

TGroupBox::TGroupBox(TComponent* Owner) : TControl(Owner)
{
    TNativeAccess::SetWidget(*this, new TFrameBox);
}

std::string TGroupBox::Caption() const
{
    return Frame(*this)->title().toStdString();
}

void TGroupBox::SetCaption(const std::string& Caption)
{
    Frame(*this)->setTitle(QString::fromStdString(Caption));
}
