/*
 * Answers Qt's file dialogs and message boxes from a timer, which fires inside the event loop a
 * modal window runs while the command waits. Each tick looks through the visible top-level windows
 * and deals with at most one new one: it notes what the window shows, then answers it. File
 * dialogs use up the queued answers in order, while message boxes get OK once the test's callback
 * agrees. Dynamic properties on the windows mark those already dealt with.
 */
#include "User.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// A box is kept between messages: whatever closes it, it is looked at afresh when it comes back.
class TBoxHideWatch final : public QObject {
protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        // The filter sits on the application, so it sees the events of every object; returning
        // false lets them all through.
        if (Event->type() == QEvent::Hide)
            if (auto* Box = qobject_cast<QMessageBox*>(Watched)) {
                Box->setProperty("seenByTest", QVariant());
                Box->setProperty("refusedSinceMs", QVariant());
            }
        return false;
    }
};
} // namespace

TUser::TUser() : HideWatch_(std::make_unique<TBoxHideWatch>())
{
    // The application must exist before a TUser is made.
    QApplication::instance()->installEventFilter(HideWatch_.get());
    Timer_.setInterval(5);
    QObject::connect(&Timer_, &QTimer::timeout, [this] { Look(); });
    Timer_.start();
    Clock_.start();
}

TUser::~TUser() = default;

void TUser::WillType(const std::string& Path)
{
    Answers_.emplace_back(Path);
}

void TUser::WillCancel()
{
    // An empty optional means Cancel, which keeps it apart from an empty path to be typed.
    Answers_.emplace_back(std::nullopt);
}

void TUser::Look()
{
    for (QWidget* Window : QApplication::topLevelWidgets()) {
        if (!Window->isVisible())
            continue;
        if (auto* Dialog = qobject_cast<QFileDialog*>(Window); Dialog && !Dialog->property("seenByTest").toBool()) {
            // Marked at once, since many more ticks come before the delayed answer below.
            Dialog->setProperty("seenByTest", true);
            TFileDialogSeen Seen;
            Seen.Title = Dialog->windowTitle().toStdString();
            Seen.Folder = Dialog->directory().absolutePath().toStdString();
            auto* NameBox = Dialog->findChild<QLineEdit*>("fileNameEdit");
            Seen.Name = NameBox ? NameBox->text().toStdString() : "";
            if (auto* Types = Dialog->findChild<QComboBox*>("fileTypeCombo")) {
                for (int i = 0; i < Types->count(); ++i)
                    Seen.Filters.push_back(Types->itemText(i).toStdString());
                Seen.SelectedFilter = Types->currentText().toStdString();
            }
            Seen.Modal = QApplication::activeModalWidget() == Dialog;
            Dialogs.push_back(Seen);

            // Stays empty when nothing was queued, so an unexpected dialog is counted and then
            // cancelled.
            std::optional<std::string> Answer;
            if (Answers_.empty())
                ++UnexpectedDialogs;
            else {
                Answer = Answers_.front();
                Answers_.pop_front();
            }
            // Answered once the dialog has settled (read its folder), as a person would.
            QTimer::singleShot(150, Dialog, [Dialog, NameBox, Answer, KeyByKey = TypesKeyByKey] {
                if (Answer && NameBox) {
                    if (KeyByKey) {
                        NameBox->clear();
                        QTest::keyClicks(NameBox, QString::fromStdString(*Answer));
                    } else
                        NameBox->setText(QString::fromStdString(*Answer));
                    QTest::keyClick(NameBox, Qt::Key_Return);
                } else
                    Dialog->reject();
                // A dialog that is kept between uses is answered afresh when it comes back.
                if (!Dialog->isVisible())
                    Dialog->setProperty("seenByTest", false);
            });
            return;
        }
        if (auto* Box = qobject_cast<QMessageBox*>(Window)) {
            // Asked before the box is noted, so a refused box is recorded only once it may close,
            // with what it shows by then.
            if (KeepOpen(*Box))
                continue;
            if (Box->property("seenByTest").toBool())
                continue;
            Box->setProperty("seenByTest", true);
            Boxes.push_back({Box->windowTitle().toStdString(), Box->text().toStdString(),
                             Box->icon() == QMessageBox::Critical, Box->icon() == QMessageBox::NoIcon,
                             QApplication::activeModalWidget() == Box});
            Box->button(QMessageBox::Ok)->click();
            // The click may change which windows exist, so the rest of this list is left for the
            // next tick.
            return;
        }
    }
}

bool TUser::KeepOpen(QMessageBox& Box)
{
    constexpr qint64 PatienceMs = 5000;
    if (!BeforeClosingBox || BeforeClosingBox(Box))
        return false;
    // Only the first refusal sets the time: a box refused at 200 ms stays open until 5200 ms, then
    // fails the test and is closed by Look.
    if (!Box.property("refusedSinceMs").isValid())
        Box.setProperty("refusedSinceMs", Clock_.elapsed());
    if (Clock_.elapsed() - Box.property("refusedSinceMs").toLongLong() < PatienceMs)
        return true;
    ADD_FAILURE() << "the box \"" << Box.text().toStdString() << "\" was still not to be closed after "
                  << PatienceMs / 1000 << " s";
    return false;
}

std::vector<std::string> TextsOf(const std::vector<TBoxSeen>& Boxes)
{
    std::vector<std::string> Texts;
    for (const auto& Box : Boxes)
        Texts.push_back(Box.Text);
    return Texts;
}
