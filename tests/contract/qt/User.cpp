// The user on Qt: a timer of the main thread looks at the top-level widgets, answers a file
// dialog through its name box and presses a box's OK button.
#include "User.h"

#include "BoxBeingClosed.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <optional>

namespace {

// A timer looks at the visible top-level windows every 5 ms, which also works while a modal dialog
// runs its own event loop. A file dialog is noted at once and answered a little later from the
// queue; a message box is noted and its OK button clicked, unless BeforeClosingBox still holds it
// open. The property "seenByTest" on each window keeps it from being handled twice and is reset
// when the window goes away, because the same one may be shown again. This pointer is set only
// while BeforeClosingBox runs.
QMessageBox* Closing = nullptr;

// A box is kept between messages: whatever closes it, it is looked at afresh when it comes back.
class TBoxHideWatch final : public QObject {
protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Hide)
            if (auto* Box = qobject_cast<QMessageBox*>(Watched)) {
                // Setting an invalid QVariant removes a dynamic property, so the box counts as
                // unseen and its waiting time starts again.
                Box->setProperty("seenByTest", QVariant());
                Box->setProperty("refusedSinceMs", QVariant());
            }
        // The filter only watches; returning true would keep the event from the box.
        return false;
    }
};

struct TAnswer {
    std::optional<std::string> Path; // none: Cancel
    // Counted from 1; 0 leaves the dialog's entry as it is.
    int FilterEntry = 0;
};

TBoxSeen SeenOf(const QMessageBox& Box)
{
    return {Box.windowTitle().toStdString(), Box.text().toStdString(), Box.icon() == QMessageBox::Critical,
            Box.icon() == QMessageBox::NoIcon, QApplication::activeModalWidget() == &Box};
}

} // namespace

QMessageBox& BoxBeingClosed()
{
    EXPECT_NE(Closing, nullptr) << "no box is being closed";
    return *Closing;
}

struct TUser::TState {
    explicit TState(TUser& Owner) : User(Owner) {}
    void Look();
    void Answer(QFileDialog& Dialog);
    bool KeepOpen(QMessageBox& Box);

    TUser& User;
    QTimer Timer;
    QElapsedTimer Clock;
    TBoxHideWatch HideWatch;
    std::deque<TAnswer> Answers;
    std::vector<TBoxSeen> Boxes;
    std::vector<TFileDialogSeen> Dialogs;
    int Unexpected = 0;
};

TUser::TUser() : State_(std::make_unique<TState>(*this))
{
    // On the application object the filter sees the events of every widget in this thread, boxes
    // made later included.
    QApplication::instance()->installEventFilter(&State_->HideWatch);
    State_->Timer.setInterval(5);
    // The timer belongs to the state it calls, so it cannot fire after that state is gone.
    QObject::connect(&State_->Timer, &QTimer::timeout, [this] { State_->Look(); });
    State_->Timer.start();
    State_->Clock.start();
}

TUser::~TUser() = default;

void TUser::WillType(const std::string& Path, int FilterEntry)
{
    State_->Answers.push_back({Path, FilterEntry});
}

void TUser::WillCancel(int FilterEntry)
{
    State_->Answers.push_back({std::nullopt, FilterEntry});
}

TUserNotes TUser::Notes() const
{
    return {State_->Boxes, State_->Dialogs, State_->Unexpected};
}

void TUser::Forget()
{
    State_->Boxes.clear();
    State_->Dialogs.clear();
}

void TUser::TState::Look()
{
    for (QWidget* Window : QApplication::topLevelWidgets()) {
        if (!Window->isVisible())
            continue;
        // Marked before it is answered: the answer takes 150 ms, and the timer would otherwise
        // come back to the same dialog many times.
        if (auto* Dialog = qobject_cast<QFileDialog*>(Window); Dialog && !Dialog->property("seenByTest").toBool()) {
            Dialog->setProperty("seenByTest", true);
            Answer(*Dialog);
            return;
        }
        if (auto* Box = qobject_cast<QMessageBox*>(Window)) {
            // Asked before the mark is checked, so BeforeClosingBox is called again at each tick
            // until it lets the box go. A box held open does not keep the other windows from being
            // looked at.
            if (KeepOpen(*Box))
                continue;
            if (Box->property("seenByTest").toBool())
                continue;
            Box->setProperty("seenByTest", true);
            Boxes.push_back(SeenOf(*Box));
            Box->button(QMessageBox::Ok)->click();
            // One window per tick: the click may close or open others, and the list being walked
            // would no longer be right.
            return;
        }
    }
}

void TUser::TState::Answer(QFileDialog& Dialog)
{
    TFileDialogSeen Seen;
    Seen.Title = Dialog.windowTitle().toStdString();
    Seen.Folder = Dialog.directory().absolutePath().toStdString();
    // Found by the object names inside Qt's own dialog. If a part is missing, its notes stay empty
    // and the reply does without it.
    auto* NameBox = Dialog.findChild<QLineEdit*>("fileNameEdit");
    Seen.Name = NameBox ? NameBox->text().toStdString() : "";
    auto* Types = Dialog.findChild<QComboBox*>("fileTypeCombo");
    if (Types) {
        for (int i = 0; i < Types->count(); ++i)
            Seen.Filters.push_back(Types->itemText(i).toStdString());
        Seen.SelectedFilter = Types->currentText().toStdString();
    }
    Seen.Modal = QApplication::activeModalWidget() == &Dialog;
    Dialogs.push_back(Seen);

    TAnswer Reply;
    // With nothing queued, Reply keeps its empty Path, which cancels the dialog below.
    if (Answers.empty())
        ++Unexpected;
    else {
        Reply = Answers.front();
        Answers.pop_front();
    }
    // Answered once the dialog has settled (read its folder), as a person would.
    QTimer::singleShot(150, &Dialog, [Dialog = &Dialog, NameBox, Types, Reply, KeyByKey = User.TypesKeyByKey] {
        if (Types && Reply.FilterEntry > 0 && Reply.FilterEntry <= Types->count()) {
            // As a choice in the list does: the dialog then lists by that entry.
            Types->setCurrentIndex(Reply.FilterEntry - 1);
            // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the
            // user, so it is sent by hand.
            Q_EMIT Types->activated(Reply.FilterEntry - 1);
        }
        if (Reply.Path && NameBox) {
            // Key by key, the name box gets an event for each character, as from a keyboard;
            // setText puts the whole name in at once.
            if (KeyByKey) {
                NameBox->clear();
                QTest::keyClicks(NameBox, QString::fromStdString(*Reply.Path));
            } else
                NameBox->setText(QString::fromStdString(*Reply.Path));
            QTest::keyClick(NameBox, Qt::Key_Return);
        } else
            Dialog->reject();
        // A dialog that is kept between uses is answered afresh when it comes back.
        if (!Dialog->isVisible())
            Dialog->setProperty("seenByTest", false);
    });
}

bool TUser::TState::KeepOpen(QMessageBox& Box)
{
    constexpr qint64 PatienceMs = 5000;
    if (!User.BeforeClosingBox)
        return false;
    Closing = &Box;
    const bool Close = User.BeforeClosingBox(SeenOf(Box));
    Closing = nullptr;
    if (Close)
        return false;
    // Only the first refusal sets the time; setting it at each tick would keep the wait from ever
    // ending.
    if (!Box.property("refusedSinceMs").isValid())
        Box.setProperty("refusedSinceMs", Clock.elapsed());
    // Refused first at 1200 ms, the box stays open up to 6199. From 6200 on the test fails, and
    // false lets Look close the box so that the program does not hang.
    if (Clock.elapsed() - Box.property("refusedSinceMs").toLongLong() < PatienceMs)
        return true;
    ADD_FAILURE() << "the box \"" << Box.text().toStdString() << "\" was still not to be closed after "
                  << PatienceMs / 1000 << " s";
    return false;
}
