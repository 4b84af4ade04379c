#include "GroupBox.h"

#include "Native.h"

#include <QAbstractItemView>
#include <QChildEvent>
#include <QGroupBox>
#include <QPainter>

namespace {

// The caption sits on the frame's top line, a little in from the left, as the class library
// draws it; the controls inside keep their places from the frame's corner. It is drawn by the
// toolkit's access-key notation, as the title takes it. A list inside is named after the frame as
// it is drawn, so a screen reader says what it holds.
class TFrameBox : public QGroupBox {
public:
    void SetCaption(const QString& Caption)
    {
        setTitle(Caption);
        Shown_ = Caption;
        Shown_.replace(QLatin1String("&&"), QLatin1String("&"));
        for (QWidget* Child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            NameAfterCaption(Child);
        update();
    }

protected:
    void childEvent(QChildEvent* Event) override
    {
        QGroupBox::childEvent(Event);
        if (Event->added() && Event->child()->isWidgetType())
            NameAfterCaption(static_cast<QWidget*>(Event->child()));
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter Painter(this);
        const QFontMetrics Metrics(font());
        const int Line = Metrics.height() / 2;
        Painter.setPen(palette().color(QPalette::Mid));
        Painter.drawRect(QRect(0, Line, width() - 1, height() - Line - 1));
        if (Shown_.isEmpty())
            return;
        const QRect Caption(7, 0, Metrics.horizontalAdvance(Shown_) + 2, Metrics.height());
        Painter.fillRect(Caption, palette().color(QPalette::Window));
        Painter.setPen(palette().color(QPalette::WindowText));
        Painter.drawText(Caption, Qt::AlignCenter, Shown_);
    }

private:
    void NameAfterCaption(QWidget* Child) const
    {
        if (qobject_cast<QAbstractItemView*>(Child))
            Child->setAccessibleName(Shown_);
    }

    QString Shown_;
};

class TQtFrame final : public TWidgetPeer<TGroupBoxPeer> {
public:
    TQtFrame() : TWidgetPeer(new TFrameBox) {}
    void SetCaption(const std::string& Caption) override
    {
        static_cast<TFrameBox*>(Widget())->SetCaption(FileNameFromBytes(Caption));
    }
};

} // namespace

std::unique_ptr<TGroupBoxPeer> NewGroupBoxPeer(TGroupBox&)
{
    return std::make_unique<TQtFrame>();
}
