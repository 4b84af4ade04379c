// The controls and message boxes without a toolkit: just enough state to keep the rules the
// platform's headers give, and to let the fuzz target look at what the archive code did.
#include "StandIns.h"

#include "GroupBox.h"
#include "MessageBoxes.h"
#include "ProgressBar.h"

struct TControl::TImpl {
    std::string Caption;
    std::vector<std::string> Rows;
    std::vector<std::string> Handed;
};

struct TNativeAccess {
    static TControl::TImpl& Impl(const TControl& Control) { return *Control.Impl_; }
};

TControl::TControl(TComponent* Owner) : TComponent(Owner), Impl_(std::make_unique<TImpl>()) {}

TControl::~TControl() = default;

// No layout is ever read here, so no property is known.
void TControl::SetProperty(std::string_view Name, std::string_view Value)
{
    TComponent::SetProperty(Name, Value);
}

TGroupBox::TGroupBox(TComponent* Owner) : TControl(Owner) {}

std::string TGroupBox::Caption() const
{
    return Impl_->Caption;
}

void TGroupBox::SetCaption(const std::string& Caption)
{
    Impl_->Caption = Caption;
}

void TGroupBox::SetProperty(std::string_view Name, std::string_view Value)
{
    TControl::SetProperty(Name, Value);
}

TListBox::TListBox(TComponent* Owner) : TControl(Owner) {}

TListBox::~TListBox() = default;

void TListBox::Clear()
{
    Impl_->Rows.clear();
    Impl_->Handed.clear();
}

void TListBox::Add(std::string_view Text)
{
    Impl_->Handed.emplace_back(Text);
    Impl_->Rows.emplace_back(Text.substr(0, Text.find('\0')));
}

int TListBox::Count() const
{
    return static_cast<int>(Impl_->Rows.size());
}

std::string TListBox::Item(int Index) const
{
    const auto& Rows = Impl_->Rows;
    return Index >= 0 && Index < Count() ? Rows[static_cast<std::size_t>(Index)] : std::string();
}

void TListBox::SetProperty(std::string_view Name, std::string_view Value)
{
    TControl::SetProperty(Name, Value);
}

TProgressBar::TProgressBar(TComponent* Owner) : TControl(Owner) {}

TProgressBar::~TProgressBar() = default;

// The range rules are the platform core's; here there is nothing to draw.
void TProgressBar::Show() {}

void TProgressBar::SetProperty(std::string_view Name, std::string_view Value)
{
    TControl::SetProperty(Name, Value);
}

namespace StandIn {

namespace {
std::vector<TMessage> Shown;

void Record(bool Box, const char* Text)
{
    Shown.push_back({Box, Text ? Text : ""});
    if (OnMessage)
        OnMessage();
}
} // namespace

std::function<void()> OnMessage;

const std::vector<std::string>& HandedTexts(const TListBox& List)
{
    return TNativeAccess::Impl(List).Handed;
}

const std::vector<TMessage>& Messages()
{
    return Shown;
}

void ClearMessages()
{
    Shown.clear();
}

} // namespace StandIn

int MessageBoxA(HWND, const char* Text, const char*, unsigned)
{
    StandIn::Record(true, Text);
    return IDOK;
}

void ShowMessage(const std::string& Text)
{
    StandIn::Record(false, Text.c_str());
}
