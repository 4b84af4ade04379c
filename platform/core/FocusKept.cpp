#include "FocusKept.h"

#include "AllForms.h"
#include "Backend.h"
#include "Form.h"
#include "PeerKey.h"

#include <algorithm>
#include <utility>

namespace {

TControl* FocusedIn(const TControl& Parent)
{
    for (TControl* Child : Parent.Controls()) {
        if (Child->Focused())
            return Child;
        if (TControl* Inner = FocusedIn(*Child))
            return Inner;
    }
    return nullptr;
}

// Compares addresses only: a control noted once may be gone since.
bool Holds(const TControl& Parent, const TControl* Control)
{
    for (const TControl* Child : Parent.Controls())
        if (Child == Control || Holds(*Child, Control))
            return true;
    return false;
}

bool Exists(const TForm* Form)
{
    const auto& Forms = AllForms();
    return std::find(Forms.begin(), Forms.end(), Form) != Forms.end();
}

TFormPeer& PeerOf(const TForm& Form)
{
    return static_cast<TFormPeer&>(Form.Peer(TPeerKey()));
}

// The control of each form that had the focus when the form last lost the activation.
std::vector<std::pair<const TForm*, TControl*>> LastFocus;

auto NotedFor(const TForm& Form)
{
    return std::find_if(LastFocus.begin(), LastFocus.end(), [&](const auto& Each) { return Each.first == &Form; });
}

} // namespace

TForm* TFocusKept::ActiveForm()
{
    for (TForm* Form : AllForms())
        if (Form->Visible() && PeerOf(*Form).Active())
            return Form;
    return nullptr;
}

TFocusKept::TFocusKept()
{
    if ((Form_ = ActiveForm()))
        Focused_ = FocusedIn(*Form_);
}

TFocusKept::~TFocusKept()
{
    if (!Form_ || !Exists(Form_) || !Form_->Visible())
        return;
    PeerOf(*Form_).Activate();
    if (TControl* Control = Focused_ ? Focused_ : Form_->ActiveControl())
        Control->SetFocus();
}

void FormDeactivated(TForm& Form)
{
    LastFocus.erase(
        std::remove_if(LastFocus.begin(), LastFocus.end(), [](const auto& Noted) { return !Exists(Noted.first); }),
        LastFocus.end());
    TControl* Focused = FocusedIn(Form);
    if (!Focused)
        return;
    const auto Noted = NotedFor(Form);
    if (Noted != LastFocus.end())
        Noted->second = Focused;
    else
        LastFocus.emplace_back(&Form, Focused);
}

void FormGotFocus(TForm& Form)
{
    const auto Noted = NotedFor(Form);
    if (Noted != LastFocus.end() && Holds(Form, Noted->second))
        Noted->second->SetFocus();
    else if (TControl* Active = Form.ActiveControl())
        Active->SetFocus();
}
