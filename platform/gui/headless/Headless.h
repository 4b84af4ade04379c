#pragma once
// The backend without a window: each control keeps its state and nothing is drawn; boxes and
// dialogs are noted instead of shown. What the archive tests and the fuzz target may see of it
// beyond the platform's own headers.
#include "ListBox.h"
#include "OpenDialog.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct TDialogSettings;

namespace Headless {

enum class TBoxKind {
    MessageBox,    // MessageBoxA
    SimpleMessage, // ShowMessage
    ErrorBox,      // the application's error box
};

struct TShownBox {
    TBoxKind Kind;
    std::string Title;
    std::string Text; // as the box shows it: the error box's by the "." rule
};

// The boxes shown since the last ClearShownBoxes, oldest first.
const std::vector<TShownBox>& ShownBoxes();
void ClearShownBoxes();
// Runs while a box is "on screen", before the call that shows it returns.
extern std::function<void(const TShownBox&)> OnBox;

// Answers TOpenDialog::Execute: the name the user accepts, or none for Cancel. Without one,
// every dialog is cancelled.
extern std::function<std::optional<std::string>(const TOpenDialog&)> OnOpenDialog;
// What the last dialog opened with, as the core handed it to the backend (core/Backend.h).
const TDialogSettings& LastDialogSettings();

} // namespace Headless
