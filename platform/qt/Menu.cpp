#include "Menu.h"

#include "NativeAccess.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QShortcut>

TMenuItem::TMenuItem(TComponent* Owner) : TComponent(Owner), Impl_(std::make_unique<TImpl>()) {}

TMenuItem::~TMenuItem()
{
    delete Impl_->Action.data();
    delete Impl_->Menu.data();
}

namespace {

void AddItems(const TMainMenu& Menu, const TMenuItem& Level, QMenu& Into, QMainWindow& Window)
{
    for (const auto& Shown : ShownItems(Menu, Level)) {
        TMenuItem* Item = Shown.Item;
        QString Text = QString::fromStdString(Shown.Caption);
        if (!Shown.ShortCut.empty()) {
            // Shown at the right edge; the key itself belongs to the window (below).
            Text += '\t' + QString::fromStdString(Shown.ShortCut);
            auto* Key = new QShortcut(QKeySequence(QString::fromStdString(Shown.ShortCut)), &Window);
            QObject::connect(Key, &QShortcut::activated, Key, [Item] {
                // A key pressed in a pulled-down menu belongs to that menu.
                if (!QApplication::activePopupWidget())
                    RunHandler(Item->OnClick, Item);
            });
        }
        const QIcon Glyph = Shown.Glyph.empty() ? QIcon() : QIcon(QString::fromStdString(Shown.Glyph));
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
        // A popup is a window of its own and does not inherit the form's font.
        Popup->setFont(Window.font());
        TNativeAccess::Item(*Shown.Item).Menu = Popup;
        AddItems(Menu, *Shown.Item, *Popup, Window);
    }
}
