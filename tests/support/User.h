#pragma once
// Plays the user's part while a command runs: answers the file dialogs in the order given and
// closes every message box with OK, noting what each one showed.
#include "Seen.h"

#include <QElapsedTimer>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMessageBox;
class QObject;
class QWidget;

class TUser {
public:
    TUser();
    ~TUser();

    // The next file dialog gets Path typed into its name box, then Enter.
    void WillType(const std::string& Path);
    // The next file dialog is cancelled with Esc.
    void WillCancel();
    // Names are typed into the file dialog key by key, as a person types (the dialog then offers
    // completions), instead of being set at once.
    bool TypesKeyByKey = false;
    // Called for each message box before it is closed; returning false leaves it open (it is
    // offered again later). A box still refused after a few seconds is a failure of the test
    // and is closed, so a test never waits for a box that will not come right.
    std::function<bool(QMessageBox&)> BeforeClosingBox;

    std::vector<TBoxSeen> Boxes;
    std::vector<TFileDialogSeen> Dialogs;
    // File dialogs that appeared with no answer prepared (they were cancelled).
    int UnexpectedDialogs = 0;

private:
    void Look();
    bool KeepOpen(QMessageBox& Box);
    QTimer Timer_;
    QElapsedTimer Clock_;
    std::deque<std::optional<std::string>> Answers_;
    std::unique_ptr<QObject> HideWatch_;
};

// The texts of the boxes seen, for compact assertions.
std::vector<std::string> TextsOf(const std::vector<TBoxSeen>& Boxes);
