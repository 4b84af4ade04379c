#pragma once
// The implementation's (and the tests') view of the toolkit objects behind the components.
#include "Backend.h"
#include "Component.h"
#include "Menu.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QWidget>

struct TControl::TImpl {
    QPointer<QWidget> Widget;
};

struct TMenuItem::TImpl {
    QPointer<QAction> Action; // an item inside a menu
    QPointer<QMenu> Menu;     // an item of the menu bar, which opens a menu
};

struct TNativeAccess {
    static QWidget* Widget(const TControl& Control) { return Control.Impl_->Widget; }
    static void SetWidget(TControl& Control, QWidget* Widget) { Control.Impl_->Widget = Widget; }
    static TMenuItem::TImpl& Item(const TMenuItem& Item) { return *Item.Impl_; }
};

// The widget controls are placed in: a form's client area, or the control itself.
QWidget* ClientAreaOf(const TControl& Control);
// 8-bit text shown one character per byte.
QString FromBytes(std::string_view Bytes);
// A list row's bytes as the form's font shows them: one code page 1254 character per byte.
QString RowText(std::string_view Bytes);
// A file name as the system's bytes, through the toolkit's file-name encoding, and back.
QString FileNameFromBytes(std::string_view Name);
std::string FileNameToBytes(const QString& Name);

// Drops the pixmaps a window that has closed left in the toolkit's cache. Each dialog and box
// draws icons of its own, and the cache would keep them long after the window is gone (up to
// its limit of several MiB); repeated use then looks like a leak.
void ReleaseCachedPixmaps();

class QMainWindow;
// Gives the window a menu bar built from the menu's items, their glyphs and shortcuts.
void BuildMenuBar(const TMainMenu& Menu, QMainWindow& Window);
