#include "Component.h"

#include "Exceptions.h"
#include "ImageList.h"
#include "PropertyValues.h"

#include <algorithm>
#include <charconv>

TComponent::TComponent(TComponent* Owner) : Owner_(Owner)
{
    if (Owner_)
        Owner_->Components_.push_back(this);
}

TComponent::~TComponent()
{
    // Newest first, so a control goes before the frame it sits in.
    while (!Components_.empty()) {
        TComponent* Last = Components_.back();
        Components_.pop_back();
        // Already popped above, so with Owner_ cleared the child's destructor does not search this
        // list for itself.
        Last->Owner_ = nullptr;
        delete Last;
    }
    if (Owner_) {
        auto& Siblings = Owner_->Components_;
        Siblings.erase(std::remove(Siblings.begin(), Siblings.end(), this), Siblings.end());
    }
}

TComponent* TComponent::FindComponent(std::string_view Name) const
{
    for (TComponent* Component : Components_)
        if (Component->Name() == Name)
            return Component;
    return nullptr;
}

void TComponent::SetProperty(std::string_view Name, std::string_view)
{
    UnknownProperty(*this, Name);
}

void TComponent::SetReference(std::string_view Name, TComponent*)
{
    UnknownProperty(*this, Name);
}

int PropertyNumber(std::string_view Name, std::string_view Value)
{
    int Number = 0;
    const auto [End, Error] = std::from_chars(Value.data(), Value.data() + Value.size(), Number);
    // The end check refuses trailing text: "12px" stops at the p and throws, as do an empty value,
    // a leading plus sign and a number beyond int.
    if (Error != std::errc() || End != Value.data() + Value.size())
        InvalidPropertyValue(Name, Value);
    return Number;
}

bool PropertyBoolean(std::string_view Name, std::string_view Value)
{
    if (Value == "True")
        return true;
    if (Value == "False")
        return false;
    InvalidPropertyValue(Name, Value);
}

void InvalidPropertyValue(std::string_view Name, std::string_view Value)
{
    throw Exception("Invalid property value for " + std::string(Name) + ": " + std::string(Value));
}

void UnknownProperty(const TComponent& Component, std::string_view Name)
{
    throw Exception(Component.Name() + ": unknown property " + std::string(Name));
}

TImageList::TImageList(TComponent* Owner) : TComponent(Owner) {}
