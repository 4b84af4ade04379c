#include "MessageBoxes.h"

#include "Native.h"
#include "SystemBox.h"

#include <QDialogButtonBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <vector>

TSystemBox::TSystemBox(Icon Kind, Qt::WindowModality Modality)
    : QMessageBox(Kind, QString(), QString(), QMessageBox::Ok)
{
    setTextFormat(Qt::PlainText);
    // The flags go after the modality, which puts back the toolkit's own title-bar buttons.
    setWindowModality(Modality);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    button(QMessageBox::Ok)->setIcon(QIcon());
    if (auto* Buttons = findChild<QDialogButtonBox*>())
        Buttons->setCenterButtons(true);
}

void TSystemBox::SetMessage(const QString& Title, const QString& Text)
{
    setWindowTitle(Title);
    setText(Text);
}

void TSystemBox::showEvent(QShowEvent* Event)
{
    QMessageBox::showEvent(Event);
    FitText();
    // A box with no owner sits in the middle of the screen, frame included.
    const QRect Screen = screen()->availableGeometry();
    const QMargins Frame = FrameMargins();
    const QSize Outer = size().grownBy(Frame);
    move(Screen.center() - QPoint(Outer.width() / 2, Outer.height() / 2) + QPoint(Frame.left(), Frame.top()));
}

bool TSystemBox::event(QEvent* Event)
{
    // The toolkit's own box sizes itself again on every layout request, wrapping each line
    // wider than half the screen; this box keeps its own size rule instead.
    if (Event->type() != QEvent::LayoutRequest)
        return QMessageBox::event(Event);
    const bool Done = QDialog::event(Event);
    FitText();
    return Done;
}

// Until the window manager has framed the box, the frame of a window it has framed stands in
// for the box's own.
QMargins TSystemBox::FrameMargins() const
{
    QMargins Frame = windowHandle()->frameMargins();
    for (const QWindow* Other : QGuiApplication::topLevelWindows())
        if (Frame.isNull() && Other != windowHandle() && Other->isVisible())
            Frame = Other->frameMargins();
    return Frame;
}

void TSystemBox::FitText()
{
    const QMargins Frame = FrameMargins();
    const int ScreenWidth = screen()->availableGeometry().width() - Frame.left() - Frame.right();
    auto* Label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (Label)
        Label->setWordWrap(false);
    layout()->activate();
    QSize Size = layout()->totalMinimumSize();
    // The title bar and its font belong to the window manager. The box's own font in bold
    // stands in for that font, with room for the window's icon, as many as three buttons
    // (some window managers draw their own set whatever the box asks for) and the margins.
    QFont TitleFont = font();
    TitleFont.setBold(true);
    const QFontMetrics Title(TitleFont);
    Size.setWidth(std::max(Size.width(), Title.horizontalAdvance(windowTitle()) + 8 * Title.height()));
    // On Wayland without the compositor's title bars the toolkit draws its own, with three
    // buttons whatever the box asks for: it centres the title over the whole width and cuts it
    // where the buttons start, so their room is left free on both sides.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && Frame.top() > 0)
        Size.setWidth(std::max(Size.width(), Title.horizontalAdvance(windowTitle()) + 6 * Frame.top()));
    if (Size.width() > ScreenWidth && Label) {
        Label->setWordWrap(true);
        layout()->invalidate();
        Size.setWidth(ScreenWidth);
        Size.setHeight(std::max(Size.height(), layout()->totalHeightForWidth(Size.width())));
    }
    setFixedSize(Size);
    // The rows are laid out again for the wrapping chosen, even when the size stays; the
    // layout requests the measuring made are then answered.
    layout()->invalidate();
    layout()->activate();
    QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
}

namespace {

struct TKeptBox {
    std::unique_ptr<TSystemBox> Box;
    bool Lent = false;
};

// Never destroyed with the statics: when the display goes away the toolkit ends the process from
// inside its own loop, with the boxes' windows still its own.
std::vector<TKeptBox>& KeptBoxes()
{
    static auto* const Kept = new std::vector<TKeptBox>;
    return *Kept;
}

QString BoxText(const std::string& Text)
{
    return FromBytes(Text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

TLentBox::TLentBox(QMessageBox::Icon Kind, const QString& Title, const QString& Text, Qt::WindowModality Modality)
{
    auto& Kept = KeptBoxes();
    const auto Free = std::find_if(Kept.begin(), Kept.end(), [&](const TKeptBox& Each) {
        return !Each.Lent && Each.Box->icon() == Kind && Each.Box->windowModality() == Modality;
    });
    if (Free != Kept.end()) {
        Free->Lent = true;
        Box_ = Free->Box.get();
    } else {
        Kept.push_back({std::make_unique<TSystemBox>(Kind, Modality), true});
        Box_ = Kept.back().Box.get();
    }
    Box_->SetMessage(Title, Text);
}

TLentBox::~TLentBox()
{
    for (auto& Each : KeptBoxes())
        if (Each.Box.get() == Box_)
            Each.Lent = false;
    ReleaseCachedPixmaps();
}

void ForgetKeptBoxes()
{
    KeptBoxes().clear();
}

void ShowOwnerlessBox(const std::string& Caption, const std::string& Text)
{
    // No owner: the box is a window of its own and every other window stays usable, so the
    // loop that waits for it is a local one rather than a modal one.
    const TLentBox Box(QMessageBox::NoIcon, BoxText(Caption), BoxText(Text), Qt::NonModal);
    QEventLoop Loop;
    const auto Finished = QObject::connect(&*Box, &QDialog::finished, &Loop, &QEventLoop::quit);
    Box->show();
    Loop.exec();
    QObject::disconnect(Finished);
}

void ShowMessageDialog(const std::string& Title, const std::string& Text)
{
    const TLentBox Box(QMessageBox::NoIcon, QString::fromStdString(Title), BoxText(Text), Qt::ApplicationModal);
    Box->exec();
}
