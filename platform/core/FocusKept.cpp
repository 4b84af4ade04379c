#include "FocusKept.h"

#include "Application.h"
#include "Backend.h"
#include "Form.h"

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
    TForm* Main = Application ? Application->MainForm() : nullptr;
    if (!Main || !Main->Visible() || !PeerOf(*Main).Active())
        return;
    Form_ = Main;
    Focused_ = FocusedIn(*Main);
}

TFocusKept::~TFocusKept()
{
    if (!Form_ || !Application || Application->MainForm() != Form_ || !Form_->Visible())
        return;
    PeerOf(*Form_).Activate();
    if (TControl* Control = Focused_ ? Focused_ : Form_->ActiveControl())
        Control->SetFocus();
}
