#include "HeadlessAccess.h"

namespace {
const TControl* Focus = nullptr;
} // namespace

TControl::TControl(TComponent* Owner) : TComponent(Owner), Impl_(std::make_unique<TImpl>()) {}

TControl::~TControl()
{
    if (Focus == this)
        Focus = nullptr;
}

void TControl::SetParent(TControl* Parent)
{
    Parent_ = Parent;
}

void TControl::SetBounds(int Left, int Top, int Width, int Height)
{
    Impl_->Left = Left;
    Impl_->Top = Top;
    Impl_->Width = Width;
    Impl_->Height = Height;
}

void TControl::SetLeft(int Left)
{
    Impl_->Left = Left;
}
void TControl::SetTop(int Top)
{
    Impl_->Top = Top;
}
void TControl::SetWidth(int Width)
{
    Impl_->Width = Width;
}
void TControl::SetHeight(int Height)
{
    Impl_->Height = Height;
}
int TControl::Left() const
{
    return Impl_->Left;
}
int TControl::Top() const
{
    return Impl_->Top;
}
int TControl::Width() const
{
    return Impl_->Width;
}
int TControl::Height() const
{
    return Impl_->Height;
}
void TControl::SetFocus()
{
    Focus = this;
}
bool TControl::Focused() const
{
    return Focus == this;
}
