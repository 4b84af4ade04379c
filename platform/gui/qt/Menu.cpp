/*
 * Builds a window's menu bar from the core's menu: one popup for each top-level item, filled with
 * a single level of actions. A click and a shortcut key both end in the item's OnClick through
 * RunHandler, and the peers remember the Qt objects made for them.
 */
#include "Menu.h"

#include "Native.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QShortcut>

std::unique_ptr<TMenuItemPeer> NewMenuItemPeer(TMenuItem&)
{
    return std::make_unique<TQtMenuItem>();
}

namespace {

void AddItems(const TMainMenu& Menu, const TMenuItem& Level, QMenu& Into, QMainWindow& Window)
{
    for (const auto& Shown : ShownItems(Menu, Level)) {
        TMenuItem* Item = Shown.Item;
        const QString Text = QString::fromStdString(MenuText(Shown));
        if (!Shown.ShortCut.empty()) {
            // The key itself belongs to the window.
            auto* Key = new QShortcut(QKeySequence(QString::fromStdString(Shown.ShortCut)), &Window);
            // Item is captured as a bare pointer, so the menu item must outlive the shortcut,
            // which belongs to the window.
            QObject::connect(Key, &QShortcut::activated, Key, [Item] {
                // A key pressed in a pulled-down menu belongs to that menu.
                if (!QApplication::activePopupWidget())
                    RunHandler(Item->OnClick, Item);
            });
        }
        const QIcon Glyph = Shown.Glyph.empty() ? QIcon() : ResourceIcon(Shown.Glyph);
        // The action gets no shortcut of its own: with the same key on both, Qt would treat it as
        // ambiguous and activate neither.
        QAction* Action = Into.addAction(Glyph, Text);
        TNativeAccess::Item(*Item).Action = Action;
        QObject::connect(Action, &QAction::triggered, Action, [Item] { RunHandler(Item->OnClick, Item); });
    }
}

} // namespace

void BuildMenuBar(const TMainMenu& Menu, QMainWindow& Window)
{
    QMenuBar* Bar = Window.menuBar();
    Bar->clear();
    for (const auto& Shown : ShownItems(Menu, *Menu.Items())) {
        QMenu* Popup = Bar->addMenu(QString::fromStdString(Shown.Caption));
        Popup->setFont(Window.font());
        TNativeAccess::Item(*Shown.Item).Menu = Popup;
        AddItems(Menu, *Shown.Item, *Popup, Window);
    }
}
