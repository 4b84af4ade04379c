#pragma once
// Plays the user's part while a command runs on the main thread: from a thread of its own it
// finds every dialog and box the program opens, notes what it shows, answers the file dialogs
// in the order given (typing the name) and closes every box with OK.
#include "Seen.h"

#include <windows.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class TWatcher {
public:
    // Main: the window whose state tells whether a box is modal (may be null).
    explicit TWatcher(HWND Main = nullptr);
    ~TWatcher();

    // The next file dialog gets Path (UTF-8) typed into its name box, then OK.
    void WillType(const std::string& Path);
    // The next file dialog is cancelled.
    void WillCancel();

    std::vector<TBoxSeen> Boxes() const;
    std::vector<TFileDialogSeen> Dialogs() const;
    std::vector<std::string> Texts() const;
    int UnexpectedDialogs() const;

private:
    void Watch();
    void Answer(HWND Dialog);
    HWND Main_;
    mutable std::mutex Lock_;
    std::deque<std::optional<std::string>> Answers_;
    std::vector<TBoxSeen> Boxes_;
    std::vector<TFileDialogSeen> Dialogs_;
    std::vector<HWND> Seen_;
    int Unexpected_ = 0;
    std::atomic<bool> Stop_{false};
    std::thread Thread_;
};

// UTF-16 as UTF-8, for assertions.
std::string Utf8(const std::wstring& Text);
std::wstring WindowTextW(HWND Window);
