#include "FocusKept.h"

#include "Backend.h"
#include "Form.h"

#include <algorithm>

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

} // namespace

TFormPeer& TFocusKept::PeerOf(TForm& Form)
{
    return static_cast<TFormPeer&>(Form.Peer());
}

TFocusKept::TFocusKept()
{
    for (TForm* Form : AllForms())
        if (Form->Visible() && PeerOf(*Form).Active()) {
            Form_ = Form;
            Focused_ = FocusedIn(*Form);
            return;
        }
}

TFocusKept::~TFocusKept()
{
    const auto& Forms = AllForms();
    if (!Form_ || std::find(Forms.begin(), Forms.end(), Form_) == Forms.end() || !Form_->Visible())
        return;
    PeerOf(*Form_).Activate();
    if (TControl* Control = Focused_ ? Focused_ : Form_->ActiveControl())
        Control->SetFocus();
}
