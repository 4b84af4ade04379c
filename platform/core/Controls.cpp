// The group box, the list box, the menu item and the open dialog: what they keep and the rules
// they keep to, the same whatever draws them.
#include "Backend.h"
#include "Exceptions.h"
#include "GroupBox.h"
#include "ListBox.h"
#include "Menu.h"
#include "OpenDialog.h"

TGroupBox::TGroupBox(TComponent* Owner) : TControl(Owner)
{
    SetPeer(NewGroupBoxPeer(*this));
}

TGroupBox::~TGroupBox()
{
    ReleasePeer();
}

void TGroupBox::SetCaption(const std::string& Caption)
{
    Caption_ = Caption;
    static_cast<TGroupBoxPeer&>(Peer()).SetCaption(Caption);
}

TListBox::TListBox(TComponent* Owner) : TControl(Owner)
{
    SetPeer(NewListBoxPeer(*this));
    ListPeer().SetItemHeight(ItemHeight_);
}

TListBox::~TListBox()
{
    ReleasePeer();
}

TListBoxPeer& TListBox::ListPeer() const
{
    return static_cast<TListBoxPeer&>(Peer());
}

void TListBox::Clear()
{
    ListPeer().Clear();
}

void TListBox::Add(std::string_view Text)
{
    if (!ListPeer().Add(Text))
        RefuseRow();
}

int TListBox::Count() const
{
    return ListPeer().Count();
}

std::string TListBox::Item(int Index) const
{
    return Index >= 0 && Index < Count() ? ListPeer().Item(Index) : std::string();
}

int TListBox::ItemIndex() const
{
    return ListPeer().Selected();
}

void TListBox::SetItemIndex(int Index)
{
    ListPeer().Select(Index >= 0 && Index < Count() ? Index : -1);
}

void TListBox::SetItemHeight(int Height)
{
    ItemHeight_ = Height;
    ListPeer().SetItemHeight(Height);
}

TMenuItem::TMenuItem(TComponent* Owner) : TComponent(Owner), Peer_(NewMenuItemPeer(*this)) {}

TMenuItem::~TMenuItem() = default;

TOpenDialog::TOpenDialog(TComponent* Owner) : TComponent(Owner), Peer_(NewOpenDialogPeer(*this)) {}

TOpenDialog::~TOpenDialog() = default;

// The name and the filter entry change only when the user accepts.
bool TOpenDialog::Execute()
{
    const auto Answer = Peer_->Execute(*this);
    if (!Answer)
        return false;
    FileName = Answer->FileName;
    FilterIndex = Answer->FilterIndex;
    return true;
}
