#pragma once
// The box behind MessageBoxA, the simple message dialog and the error box, drawn as the
// system draws its message boxes: a close button only, wide enough for its title, a line
// wrapped only when the screen is too narrow for it, a plain OK button in the middle, and the
// box centred on the screen.
#include <QMessageBox>

class TSystemBox : public QMessageBox {
public:
    TSystemBox(Icon Kind, Qt::WindowModality Modality);

    void SetMessage(const QString& Title, const QString& Text);

protected:
    void showEvent(QShowEvent* Event) override;
    bool event(QEvent* Event) override;

private:
    void FitText();
    QMargins FrameMargins() const;
};

// A box of the kind asked for, lent for one message. Boxes are kept hidden between messages for
// the life of the program, as many of each kind as are ever open at once (a box can open while
// another waits): a box made afresh for every message leaves a little of itself in the toolkit
// each time.
class TLentBox {
public:
    TLentBox(QMessageBox::Icon Kind, const QString& Title, const QString& Text, Qt::WindowModality Modality);
    ~TLentBox();
    TLentBox(const TLentBox&) = delete;
    TLentBox& operator=(const TLentBox&) = delete;

    TSystemBox& operator*() const { return *Box_; }
    TSystemBox* operator->() const { return Box_; }

private:
    TSystemBox* Box_ = nullptr;
};

// Deletes the kept boxes; the toolkit is about to go.
void ForgetKeptBoxes();
