#include "ListBox.h"

#include "Exceptions.h"
#include "HeadlessAccess.h"

#include <limits>
#include <new>

TListBox::TListBox(TComponent* Owner) : TControl(Owner) {}

TListBox::~TListBox() = default;

void TListBox::Clear()
{
    Impl_->Rows.clear();
    Impl_->Handed.clear();
    Impl_->ItemIndex = -1;
}

void TListBox::Add(std::string_view Text)
{
    try {
        if (Impl_->Rows.size() == static_cast<std::size_t>(std::numeric_limits<int>::max()))
            throw std::bad_alloc();
        Impl_->Handed.emplace_back(Text);
        Impl_->Rows.emplace_back(Text.substr(0, Text.find('\0')));
    } catch (const std::bad_alloc&) {
        if (Impl_->Handed.size() > Impl_->Rows.size())
            Impl_->Handed.pop_back();
        throw EOutOfResources("Unable to insert a line");
    }
}

int TListBox::Count() const
{
    return static_cast<int>(Impl_->Rows.size());
}

std::string TListBox::Item(int Index) const
{
    return Index >= 0 && Index < Count() ? Impl_->Rows[static_cast<std::size_t>(Index)] : std::string();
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
