#pragma once

// A box, a dialog or another program takes the activation and the keyboard focus; when it goes,
// the system hands them to whatever window it picks. The program's user expects them back where
// they were. Every rule of where the focus goes back to lives here.
class TControl;
class TForm;

// Notes the active form and its control that has the focus; gives both back when it goes, as long
// as the form is still there and shown.
class TFocusKept {
public:
    TFocusKept();
    ~TFocusKept();
    TFocusKept(const TFocusKept&) = delete;
    TFocusKept& operator=(const TFocusKept&) = delete;

    // The shown form that is the active window, or null.
    static TForm* ActiveForm();

private:
    TForm* Form_ = nullptr;
    TControl* Focused_ = nullptr;
};
