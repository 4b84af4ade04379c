#pragma once
// The Qt backend's own view (and its tests') of the toolkit objects behind the components.
#include "Backend.h"
#include "Menu.h"
#include "PeerKey.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QWidget>

class QIcon;
class QMainWindow;
class QStyle;

// The widget of a control, which goes with its peer.
class TWidgetHolder {
public:
    explicit TWidgetHolder(QWidget* Widget) : Widget_(Widget) {}
    virtual ~TWidgetHolder() { delete Widget_.data(); }
    QWidget* Widget() const { return Widget_; }

private:
    QPointer<QWidget> Widget_;
};

// Every control is a widget placed in its parent's client area.
template <class TPeer>
class TWidgetPeer : public TPeer, public TWidgetHolder {
public:
    using TWidgetHolder::TWidgetHolder;
    void SetParent(TControl* Parent) override;
    void SetBounds(const TBounds& Bounds) override
    {
        Widget()->setGeometry(Bounds.Left, Bounds.Top, Bounds.Width, Bounds.Height);
    }
    void SetFocus() override { Widget()->setFocus(Qt::OtherFocusReason); }
    bool Focused() const override { return Widget()->hasFocus(); }
};

// A menu item's action inside a menu, or the menu an item of the menu bar opens.
struct TQtMenuItem final : TMenuItemPeer {
    ~TQtMenuItem() override
    {
        delete Action.data();
        delete Menu.data();
    }
    QPointer<QAction> Action;
    QPointer<QMenu> Menu;
};

struct TNativeAccess {
    static QWidget* Widget(const TControl& Control)
    {
        return dynamic_cast<TWidgetHolder&>(Control.Peer(TPeerKey())).Widget();
    }
    static TQtMenuItem& Item(const TMenuItem& Item) { return static_cast<TQtMenuItem&>(Item.Peer(TPeerKey())); }
};

// The widget controls are placed in: a form's client area, or the control itself.
QWidget* ClientAreaOf(const TControl& Control);

template <class TPeer>
void TWidgetPeer<TPeer>::SetParent(TControl* Parent)
{
    Widget()->setParent(Parent ? ClientAreaOf(*Parent) : nullptr);
    Widget()->show();
}

// 8-bit text shown one character per byte.
QString FromBytes(std::string_view Bytes);
// A list row's bytes as the form's font shows them: one code page 1254 character per byte.
QString RowText(std::string_view Bytes);
// A file name as the system's bytes, through the toolkit's file-name encoding, and back.
QString FileNameFromBytes(std::string_view Name);
std::string FileNameToBytes(const QString& Name);
// Our resource name of a picture ("glyph-open") as an icon of every size drawn of it at build time.
QIcon ResourceIcon(const std::string& Name);
// The application's style, which reads the toolkit's own pictures as ResourceIcon reads ours.
QStyle* NewPictureStyle();

// Drops the pixmaps a window that has closed left in the toolkit's cache. Each dialog and box
// draws icons of its own, and the cache would keep them long after the window is gone (up to
// its limit of several MiB); repeated use then looks like a leak.
void ReleaseCachedPixmaps();

// Gives the window a menu bar built from the menu's items, their glyphs and shortcuts.
void BuildMenuBar(const TMainMenu& Menu, QMainWindow& Window);
