#include "GroupBox.h"

#include "Native.h"
#include "TextRules.h"

#include <QAbstractItemView>
#include <QChildEvent>
#include <QGroupBox>
#include <QPainter>

namespace {

// The caption sits on the frame's top line, a little in from the left, as the class library
// draws it; the controls inside keep their places from the frame's corner. The caption is text
// as it stands: an "&" in a path is drawn, and takes no access key from the window's menu.
// A list inside is named after the frame, so a screen reader says what it holds.
class TFrameBox : public QGroupBox {
public:
    const QString& Caption() const { return Caption_; }
    void SetCaption(const QString& Caption, const QString& Drawn)
    {
        Caption_ = Caption;
        setTitle(Drawn);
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
        if (Caption_.isEmpty())
            return;
        const QRect Caption(7, 0, Metrics.horizontalAdvance(Caption_) + 2, Metrics.height());
        Painter.fillRect(Caption, palette().color(QPalette::Window));
        Painter.setPen(palette().color(QPalette::WindowText));
        Painter.drawText(Caption, Qt::AlignCenter, Caption_);
    }

private:
    void NameAfterCaption(QWidget* Child) const
    {
        if (qobject_cast<QAbstractItemView*>(Child))
            Child->setAccessibleName(Caption_);
    }

    QString Caption_;
};

class TQtFrame final : public TWidgetPeer<TGroupBoxPeer> {
public:
    TQtFrame() : TWidgetPeer(new TFrameBox) {}
    void SetCaption(const std::string& Caption) override
    {
        static_cast<TFrameBox*>(Widget())->SetCaption(FileNameFromBytes(Caption),
                                                      FileNameFromBytes(DrawnAsWritten(Caption)));
    }
};

} // namespace

std::unique_ptr<TGroupBoxPeer> NewGroupBoxPeer(TGroupBox&)
{
    return std::make_unique<TQtFrame>();
}
