/*
 * Puts a form on screen as a QMainWindow whose central widget is the client area. The peer turns
 * the core's requests into calls on that window, and closing travels the other way, from the
 * window's close event to FormClosed.
 */
#include "Form.h"

#include "Menu.h"
#include "Native.h"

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
        // The title-bar button and Close() both arrive here, so the core hears of either in the
        // same way.
        QMainWindow::closeEvent(Event);
        FormClosed(Owner_);
    }

private:
    TForm& Owner_;
};

Qt::WindowFlags FlagsFor(TBorderIcons Icons)
{
    // CustomizeWindowHint turns off the default title-bar hints, so each one has to be named. With
    // all three icons off, the title and the close button remain.
    Qt::WindowFlags Flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (Icons.SystemMenu)
        Flags |= Qt::WindowSystemMenuHint;
    if (Icons.Minimize)
        Flags |= Qt::WindowMinimizeButtonHint;
    if (Icons.Maximize)
        Flags |= Qt::WindowMaximizeButtonHint;
    return Flags;
}

class TQtForm final : public TWidgetPeer<TFormPeer> {
public:
    // ClientAreaOf and SetClientSize both rely on the central widget, so it is made along with the
    // window.
    explicit TQtForm(TForm& Owner) : TWidgetPeer(new TFormWindow(Owner)) { Window()->setCentralWidget(new QWidget); }

    // A form's place is on the screen; its size follows its client area.
    void SetBounds(const TBounds& Bounds) override { Window()->move(Bounds.Left, Bounds.Top); }
    void SetCaption(const std::string& Caption) override { Window()->setWindowTitle(QString::fromStdString(Caption)); }
    // The size is fixed on the central widget, not the window, so a menu bar adds to the window's
    // height instead of taking from the client area.
    void SetClientSize(int Width, int Height) override { Window()->centralWidget()->setFixedSize(Width, Height); }

    void Show() override
    {
        QMainWindow* Widget = Window();
        // Left and Top place the outer frame. The toolkit asks the window manager for that only
        // while the window's size stays as it was when the window was made, so the fixed size is
        // settled before then.
        if (!Widget->testAttribute(Qt::WA_WState_Created)) {
            Widget->ensurePolished();
            Widget->layout()->activate();
        }
        Widget->show();
    }
    void Close() override { Window()->close(); }
    bool Visible() const override { return Window()->isVisible(); }
    bool Active() const override { return Window()->isActiveWindow(); }
    void Activate() override { Window()->activateWindow(); }

    void SetBorderStyle(TFormBorderStyle Style) override
    {
        // SetFixedSize holds the window at its layout's size hint: the user can't resize it, yet
        // it still follows a new client size.
        Window()->layout()->setSizeConstraint(Style == TFormBorderStyle::bsSingle ? QLayout::SetFixedSize
                                                                                  : QLayout::SetDefaultConstraint);
    }
    // Qt hides a window whose flags change, so a form already on screen needs Show() again
    // afterwards.
    void SetBorderIcons(TBorderIcons Icons) override { Window()->setWindowFlags(FlagsFor(Icons)); }
    void SetColor(TColor Color) override
    {
        QPalette Palette = Window()->palette();
        // The colour comes from the user's palette, not from a fixed value; anything other than
        // clBtnFace gets the Base colour.
        Palette.setColor(QPalette::Window,
                         Palette.color(Color == TColor::clBtnFace ? QPalette::Button : QPalette::Base));
        Window()->setPalette(Palette);
    }
    void SetFont(const std::string& Name, int Height) override
    {
        QFont Font = Window()->font();
        Font.setFamily(QString::fromStdString(Name));
        Font.setStyleHint(QFont::SansSerif);
        Font.setPixelSize(Height);
        Window()->setFont(Font);
    }
    void SetIcon(const std::string& Resource) override
    {
        const QIcon Icon = ResourceIcon(Resource);
        Window()->setWindowIcon(Icon);
        // Also set for the application, so windows without an icon of their own show this one.
        QApplication::setWindowIcon(Icon);
    }
    // The pull-down menus take the window's font as they are built, so SetFont has to come first.
    void ShowMenu(const TMainMenu& Menu) override { BuildMenuBar(Menu, *Window()); }

private:
    QMainWindow* Window() const { return static_cast<QMainWindow*>(Widget()); }
};

} // namespace

std::unique_ptr<TFormPeer> NewFormPeer(TForm& Owner)
{
    return std::make_unique<TQtForm>(Owner);
}
