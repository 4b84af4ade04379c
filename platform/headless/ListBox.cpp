#include "ListBox.h"

#include "HeadlessAccess.h"

#include <new>

TListBox::TListBox(TComponent* Owner) : TControl(Owner)
{
    Impl_->Rows = std::make_unique<TListRows>(TListRows::TToolkitRoom::None);
}

TListBox::~TListBox() = default;

void TListBox::Clear()
{
    Impl_->Rows->Clear();
    Impl_->Handed.clear();
    Impl_->ItemIndex = -1;
}

void TListBox::Add(std::string_view Text)
{
    try {
        Impl_->Handed.emplace_back(Text);
    } catch (const std::bad_alloc&) {
        Impl_->Rows->Refuse();
    }
    try {
        Impl_->Rows->Add(Text);
    } catch (...) {
        Impl_->Handed.pop_back();
        throw;
    }
}

int TListBox::Count() const
{
    return Impl_->Rows->Count();
}

std::string TListBox::Item(int Index) const
{
    return std::string(Impl_->Rows->Row(Index));
}

int TListBox::ItemIndex() const
{
    return Impl_->ItemIndex;
}

void TListBox::SetItemIndex(int Index)
{
    Impl_->ItemIndex = Index >= 0 && Index < Count() ? Index : -1;
}

int TListBox::ItemHeight() const
{
    return Impl_->ItemHeight;
}

void TListBox::SetItemHeight(int Height)
{
    Impl_->ItemHeight = Height;
}

namespace Headless {

const std::vector<std::string>& HandedTexts(const TListBox& List)
{
    return TNativeAccess::Impl(List).Handed;
}

} // namespace Headless
