// The user on the headless backend: its hooks are the boxes and the dialog. Nothing is drawn, so
// a dialog shows nothing: only that it was opened is noted, and no filter entry can be chosen.
#include "User.h"

#include "Headless.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>

// Takes over the two global hooks of the headless backend for as long as a TUser lives. A message
// box is noted and counts as closed at once; an open dialog takes the next queued answer. The
// hooks found at the start are kept here and put back by the destructor, so TUser objects that
// overlap have to end in the reverse order of their making.
struct TUser::TState {
    std::deque<std::optional<std::string>> Answers; // none: Cancel
    std::vector<TBoxSeen> Boxes;
    std::vector<TFileDialogSeen> Dialogs;
    int Unexpected = 0;
    decltype(Headless::OnBox) BoxesBefore;
    decltype(Headless::OnOpenDialog) DialogsBefore;
};

TUser::TUser() : State_(std::make_unique<TState>())
{
    State_->BoxesBefore = Headless::OnBox;
    State_->DialogsBefore = Headless::OnOpenDialog;
    Headless::OnBox = [this](const Headless::TShownBox& Shown) {
        const bool Error = Shown.Kind == Headless::TBoxKind::ErrorBox;
        const TBoxSeen Box{Shown.Title, AsRead(Shown.Text), Error, !Error,
                           Shown.Kind != Headless::TBoxKind::MessageBox};
        // There is no window to keep open for a later look, so a refusal fails the test at once.
        // The box is noted all the same.
        if (BeforeClosingBox && !BeforeClosingBox(Box))
            ADD_FAILURE() << "a box without a window cannot stay open: \"" << Box.Text << "\"";
        State_->Boxes.push_back(Box);
    };
    Headless::OnOpenDialog = [this](const TOpenDialog&) -> std::optional<std::string> {
        State_->Dialogs.emplace_back();
        // With nothing queued the dialog is cancelled and counted, so the program goes on and the
        // test can still find out.
        if (State_->Answers.empty()) {
            ++State_->Unexpected;
            return std::nullopt;
        }
        auto Answer = State_->Answers.front();
        State_->Answers.pop_front();
        return Answer;
    };
}

TUser::~TUser()
{
    Headless::OnBox = State_->BoxesBefore;
    Headless::OnOpenDialog = State_->DialogsBefore;
}

void TUser::WillType(const std::string& Path, int FilterEntry)
{
    // The check does not end the function: the path is queued even when an entry was asked for.
    EXPECT_EQ(FilterEntry, 0) << "no filter entry can be chosen without a window";
    State_->Answers.emplace_back(Path);
}

void TUser::WillCancel(int FilterEntry)
{
    EXPECT_EQ(FilterEntry, 0) << "no filter entry can be chosen without a window";
    State_->Answers.emplace_back(std::nullopt);
}

TUserNotes TUser::Notes() const
{
    return {State_->Boxes, State_->Dialogs, State_->Unexpected};
}

void TUser::Forget()
{
    // Only the notes go. Queued answers and the count of unexpected dialogs stay.
    State_->Boxes.clear();
    State_->Dialogs.clear();
}
