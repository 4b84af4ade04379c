#pragma once
// The box behind MessageBoxA, the simple message dialog and the error box, drawn as the
// system draws its message boxes: a close button only, wide enough for its title, a line
// wrapped only when the screen is too narrow for it, a plain OK button in the middle, and the
// box centred on the screen.
#include <QMessageBox>

class TSystemBox : public QMessageBox {
public:
    TSystemBox(Icon Kind, const QString& Title, const QString& Text, Qt::WindowModality Modality);
    ~TSystemBox() override;

protected:
    void showEvent(QShowEvent* Event) override;
    bool event(QEvent* Event) override;

private:
    void FitText();
    QMargins FrameMargins() const;
};
