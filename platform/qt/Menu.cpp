#include "Menu.h"

#include "Application.h"
#include "Exceptions.h"
#include "ImageList.h"
#include "NativeAccess.h"
#include "TextRules.h"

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

void TMenuItem::SetCaption(const std::string& Caption)
{
    Caption_ = Caption;
}

void TMenuItem::SetShortCut(const std::string& ShortCut)
{
    ShortCut_ = ShortCut;
}

void TMenuItem::SetImageIndex(int Index)
{
    ImageIndex_ = Index;
}

void TMenuItem::Add(TMenuItem* Item)
{
    Item->Parent_ = this;
    Items_.push_back(Item);
}

void TMenuItem::Click()
{
    if (OnClick)
        OnClick(this);
}

void TMenuItem::SetProperty(std::string_view Name, std::string_view Value)
{
    if (Name == "Caption")
        SetCaption(std::string(Value));
    else if (Name == "ShortCut")
        SetShortCut(std::string(Value));
    else if (Name == "ImageIndex")
        SetImageIndex(PropertyNumber(Name, Value));
    else
        TComponent::SetProperty(Name, Value);
}

TMainMenu::TMainMenu(TComponent* Owner) : TComponent(Owner), Items_(new TMenuItem(this)) {}

TMainMenu::~TMainMenu() = default;

void TMainMenu::SetReference(std::string_view Name, TComponent* Target)
{
    if (Name != "Images")
        return TComponent::SetReference(Name, Target);
    Images = dynamic_cast<TImageList*>(Target);
    if (!Images)
        throw Exception(this->Name() + ": Images is no image list");
}

namespace {

std::vector<std::string> LevelCaptions(const TMenuItem& Parent)
{
    std::vector<std::string> Captions;
    for (const TMenuItem* Item : Parent.Items())
        Captions.push_back(Item->Caption());
    return WithAccessKeys(Captions);
}

QIcon GlyphOf(const TMainMenu& Menu, const TMenuItem& Item)
{
    const int Index = Item.ImageIndex();
    if (!Menu.Images || Index < 0 || Index >= static_cast<int>(Menu.Images->Images.size()))
        return {};
    return QIcon(QString::fromStdString(Menu.Images->Images[static_cast<std::size_t>(Index)]));
}

void AddItems(const TMainMenu& Menu, const TMenuItem& Parent, QMenu& Into, QMainWindow& Window)
{
    const auto Captions = LevelCaptions(Parent);
    for (std::size_t i = 0; i < Parent.Items().size(); ++i) {
        TMenuItem* Item = Parent.Items()[i];
        QString Text = QString::fromStdString(Captions[i]);
        if (!Item->ShortCut().empty()) {
            // Shown at the right edge; the key itself belongs to the window (below).
            Text += '\t' + QString::fromStdString(Item->ShortCut());
            auto* Key = new QShortcut(QKeySequence(QString::fromStdString(Item->ShortCut())), &Window);
            QObject::connect(Key, &QShortcut::activated, Key, [Item] {
                // A key pressed in a pulled-down menu belongs to that menu.
                if (!QApplication::activePopupWidget())
                    RunHandler(Item->OnClick, Item);
            });
        }
        QAction* Action = Into.addAction(GlyphOf(Menu, *Item), Text);
        TNativeAccess::Item(*Item).Action = Action;
        QObject::connect(Action, &QAction::triggered, Action, [Item] { RunHandler(Item->OnClick, Item); });
    }
}

} // namespace

void BuildMenuBar(const TMainMenu& Menu, QMainWindow& Window)
{
    QMenuBar* Bar = Window.menuBar();
    Bar->clear();
    const TMenuItem& Top = *Menu.Items();
    const auto Captions = LevelCaptions(Top);
    for (std::size_t i = 0; i < Top.Items().size(); ++i) {
        TMenuItem* Item = Top.Items()[i];
        QMenu* Popup = Bar->addMenu(QString::fromStdString(Captions[i]));
        Popup->setFont(Window.font());
        TNativeAccess::Item(*Item).Menu = Popup;
        AddItems(Menu, *Item, *Popup, Window);
    }
}
