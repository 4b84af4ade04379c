// The control tree and the geometry, the same whatever draws the control.
#include "Backend.h"

#include <vector>

TControl::TControl(TComponent* Owner) : TComponent(Owner) {}

TControl::~TControl()
{
    // Parent links are separate from ownership, so a control and its children may die in either
    // order; both directions are cut to leave no dangling pointer.
    if (Parent_)
        std::erase(Parent_->Controls_, this);
    for (TControl* Child : Controls_)
        Child->Parent_ = nullptr;
    // Does nothing when a derived destructor, such as TForm's, has released the peer already.
    ReleasePeer();
}

void TControl::SetPeer(std::unique_ptr<TControlPeer> Peer)
{
    Peer_ = std::move(Peer);
}

void TControl::ReleasePeer()
{
    Peer_.reset();
}

void TControl::SetParent(TControl* Parent)
{
    // Leaving the old list first keeps a control in one Controls_ list at a time; setting the same
    // parent again moves it to the end.
    if (Parent_)
        std::erase(Parent_->Controls_, this);
    Parent_ = Parent;
    if (Parent_)
        Parent_->Controls_.push_back(this);
    Peer_->SetParent(Parent);
}

void TControl::SetBounds(int Left, int Top, int Width, int Height)
{
    Left_ = Left;
    Top_ = Top;
    Width_ = Width;
    Height_ = Height;
    // The single-value setters come through here too, so the peer gets all four bounds even when
    // one changed.
    Peer_->SetBounds({Left, Top, Width, Height});
}

void TControl::SetLeft(int Left)
{
    SetBounds(Left, Top_, Width_, Height_);
}

void TControl::SetTop(int Top)
{
    SetBounds(Left_, Top, Width_, Height_);
}

void TControl::SetWidth(int Width)
{
    SetBounds(Left_, Top_, Width, Height_);
}

void TControl::SetHeight(int Height)
{
    SetBounds(Left_, Top_, Width_, Height);
}

void TControl::SetFocus()
{
    Peer_->SetFocus();
}

bool TControl::Focused() const
{
    return Peer_->Focused();
}
