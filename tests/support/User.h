#pragma once
// Plays the user's part while a command runs, the same way on every backend: answers the open
// dialogs in the order given (a name typed and accepted, or Cancel), presses OK in every message
// box, and notes what each one showed. Each backend has its own way of doing it
// (tests/contract/<backend>/User.cpp); a suite sees only this.
#include "Seen.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the user saw of the boxes and dialogs, oldest first.
struct TUserNotes {
    std::vector<TBoxSeen> Boxes;
    std::vector<TFileDialogSeen> Dialogs;
    // Open dialogs that came with no answer prepared (they were cancelled).
    int Unexpected = 0;
};

class TUser {
public:
    TUser();
    ~TUser();
    TUser(const TUser&) = delete;
    TUser& operator=(const TUser&) = delete;

    // The next open dialog: the filter entry FilterEntry (counted from 1; 0 leaves the one it
    // starts on) is chosen, Path is typed into the name box and the name accepted.
    void WillType(const std::string& Path, int FilterEntry = 0);
    // The next open dialog: the filter entry is chosen as above, then the dialog is cancelled.
    void WillCancel(int FilterEntry = 0);
    // Names are typed key by key, as a person types (a dialog may then offer completions),
    // rather than set at once. The Win32 user always types so.
    bool TypesKeyByKey = false;
    // Called for each message box while it is open, before OK is pressed; returning false leaves
    // it open (it is offered again a little later). A box still refused after a few seconds is a
    // failure of the test and is closed, so a test never waits for a box that will not come right.
    // On Win32 it runs on the user's own thread.
    std::function<bool(const TBoxSeen&)> BeforeClosingBox;

    // What was seen so far: each backend's own (on Win32 taken under the user's lock).
    TUserNotes Notes() const;
    std::vector<TBoxSeen> Boxes() const { return Notes().Boxes; }
    std::vector<TFileDialogSeen> Dialogs() const { return Notes().Dialogs; }
    int UnexpectedDialogs() const { return Notes().Unexpected; }
    // The boxes' texts, for compact assertions.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> Texts;
        for (const auto& Box : Boxes())
            Texts.push_back(Box.Text);
        return Texts;
    }
    // Forgets what was seen so far.
    void Forget();

    struct TState;

private:
    std::unique_ptr<TState> State_;
};
