#pragma once
// What the fuzz target may see of the stand-in controls beyond the platform's own headers.
#include "ListBox.h"

#include <functional>
#include <string>
#include <vector>

namespace StandIn {

// Every text handed to TListBox::Add, exactly as handed over (the row itself is cut at the
// first zero byte, as the real list does, so only this shows what the caller produced).
const std::vector<std::string>& HandedTexts(const TListBox& List);

struct TMessage {
    bool Box = false; // MessageBoxA rather than ShowMessage
    std::string Text;
};

// The messages shown since the last ClearMessages, oldest first.
const std::vector<TMessage>& Messages();
void ClearMessages();

// Runs inside ShowMessage and MessageBoxA, while the message is "on screen".
extern std::function<void()> OnMessage;

} // namespace StandIn
