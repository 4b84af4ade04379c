#include "Form.h"

#include "Application.h"
#include "Menu.h"
#include "NativeAccess.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>

namespace {

class TFormWindow : public QMainWindow {
public:
    explicit TFormWindow(TForm& Owner) : Owner_(Owner) {}

protected:
    void closeEvent(QCloseEvent* Event) override
    {
        QMainWindow::closeEvent(Event);
        // Closing the main window ends the program, whatever other boxes are open.
        if (Application && Application->MainForm() == &Owner_)
            QCoreApplication::quit();
    }

private:
    TForm& Owner_;
};

QMainWindow* Window(const TControl& Control)
{
    return static_cast<QMainWindow*>(TNativeAccess::Widget(Control));
}

Qt::WindowFlags FlagsFor(TBorderIcons Icons)
{
    // CustomizeWindowHint turns the default title-bar buttons off, so only those named here and
    // below are asked for.
    Qt::WindowFlags Flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (Icons.SystemMenu)
        Flags |= Qt::WindowSystemMenuHint;
    if (Icons.Minimize)
        Flags |= Qt::WindowMinimizeButtonHint;
    if (Icons.Maximize)
        Flags |= Qt::WindowMaximizeButtonHint;
    return Flags;
}

} // namespace

TForm::TForm(TComponent* Owner) : TControl(Owner)
{
    auto* Widget = new TFormWindow(*this);
    Widget->setCentralWidget(new QWidget);
    TNativeAccess::SetWidget(*this, Widget);
}

TForm::~TForm() = default;

std::string TForm::Caption() const
{
    return Window(*this)->windowTitle().toStdString();
}

void TForm::SetCaption(const std::string& Caption)
{
    Window(*this)->setWindowTitle(QString::fromStdString(Caption));
}

int TForm::ClientWidth() const
{
    return Window(*this)->centralWidget()->width();
}

int TForm::ClientHeight() const
{
    return Window(*this)->centralWidget()->height();
}

void TForm::SetClientSize(int Width, int Height)
{
    Window(*this)->centralWidget()->setFixedSize(Width, Height);
}

void TForm::Show()
{
    QMainWindow* Widget = Window(*this);
    // Left and Top place the outer frame. The toolkit asks the window manager for that only
    // while the window's size stays as it was when the window was made, so the fixed size is
    // settled before then.
    if (!Widget->testAttribute(Qt::WA_WState_Created)) {
        Widget->ensurePolished();
        Widget->layout()->activate();
    }
    Widget->show();
    if (ActiveControl_)
        ActiveControl_->SetFocus();
}

void TForm::Close()
{
    Window(*this)->close();
}

bool TForm::Visible() const
{
    return Window(*this)->isVisible();
}

void TForm::SetBorderStyle(TFormBorderStyle Style)
{
    Window(*this)->layout()->setSizeConstraint(Style == TFormBorderStyle::bsSingle ? QLayout::SetFixedSize
                                                                                   : QLayout::SetDefaultConstraint);
}

void TForm::SetBorderIcons(TBorderIcons Icons)
{
    Window(*this)->setWindowFlags(FlagsFor(Icons));
}

void TForm::SetColor(TColor Color)
{
    QMainWindow* Widget = Window(*this);
    QPalette Palette = Widget->palette();
    Palette.setColor(QPalette::Window, Palette.color(Color == TColor::clBtnFace ? QPalette::Button : QPalette::Base));
    Widget->setPalette(Palette);
}

void TForm::SetFontName(const std::string& Name)
{
    QMainWindow* Widget = Window(*this);
    QFont Font = Widget->font();
    Font.setFamily(QString::fromStdString(Name));
    Font.setStyleHint(QFont::SansSerif);
    Widget->setFont(Font);
}

void TForm::SetFontHeight(int Height)
{
    QMainWindow* Widget = Window(*this);
    QFont Font = Widget->font();
    Font.setPixelSize(Height);
    Widget->setFont(Font);
}

void TForm::SetIcon(const std::string& ResourceName)
{
    const QIcon Icon(QString::fromStdString(ResourceName));
    Window(*this)->setWindowIcon(Icon);
    QApplication::setWindowIcon(Icon);
}

void TForm::ShowMenu()
{
    BuildMenuBar(*Menu_, *Window(*this));
}
