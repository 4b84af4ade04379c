#pragma once
// A box or a dialog takes the activation and the keyboard focus; when it closes, the system
// hands them to whatever window it picks. The program's user expects them back where they were.
class TControl;
class TForm;
class TFormPeer;

// Notes the main form, when it is active, and its control that has the focus; gives both back
// when it goes, as long as the form is still shown.
class TFocusKept {
public:
    TFocusKept();
    ~TFocusKept();
    TFocusKept(const TFocusKept&) = delete;
    TFocusKept& operator=(const TFocusKept&) = delete;

private:
    static TFormPeer& PeerOf(TForm& Form);
    TForm* Form_ = nullptr;
    TControl* Focused_ = nullptr;
};
