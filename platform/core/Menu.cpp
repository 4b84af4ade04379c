// The menu tree: items, their levels, and what each level shows.
#include "Menu.h"

#include "Backend.h"
#include "ImageList.h"
#include "TextRules.h"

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

// Sets the link up to the parent and the entry in the list together, so the new item is among this
// item's children and names it as its parent.
void TMenuItem::Add(TMenuItem* Item)
{
    Item->Parent_ = this;
    Items_.push_back(Item);
}

void TMenuItem::Click()
{
    // An item without a handler can be clicked and does nothing.
    if (OnClick)
        OnClick(this);
}

TMainMenu::TMainMenu(TComponent* Owner) : TComponent(Owner), Items_(new TMenuItem(this)) {}

TMainMenu::~TMainMenu() = default;

std::vector<TShownMenuItem> ShownItems(const TMainMenu& Menu, const TMenuItem& Level)
{
    std::vector<std::string> Captions;
    for (const TMenuItem* Item : Level.Items())
        Captions.push_back(Item->Caption());
    // Keys are given to the level as a whole, since a free key depends on the siblings. Order and
    // count stay the same, so Captions[i] still belongs to the i-th item.
    Captions = WithAccessKeys(Captions);

    std::vector<TShownMenuItem> Shown;
    for (std::size_t i = 0; i < Level.Items().size(); ++i) {
        TMenuItem* Item = Level.Items()[i];
        const int Index = Item->ImageIndex();
        // With three images only indexes 0 to 2 have a glyph; -1, 3 or a menu without an image
        // list gives an empty name.
        const bool HasGlyph = Menu.Images && Index >= 0 && Index < static_cast<int>(Menu.Images->Images.size());
        Shown.push_back({Item, Captions[i], Item->ShortCut(),
                         HasGlyph ? Menu.Images->Images[static_cast<std::size_t>(Index)] : std::string()});
    }
    return Shown;
}

std::string MenuText(const TShownMenuItem& Item)
{
    return Item.ShortCut.empty() ? Item.Caption : Item.Caption + '\t' + Item.ShortCut;
}
