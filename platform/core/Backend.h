#pragma once
// What the core gives every backend (and only the backends): the rules a toolkit must not
// decide for itself. The functions each backend defines are the undefined members of the
// platform's headers; see the list in platform/CMakeLists.txt.
#include "Component.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class TMainMenu;
class TMenuItem;

// Runs a handler of the program from a toolkit event, through the application's error box.
void RunHandler(const TNotifyEvent& Handler, TObject* Sender);

// While a handler runs the message loop does not, and each paint it asks for reaches the display
// at once; so the display is asked to draw at most once a display frame then. Outside a handler
// every paint is due.
constexpr std::chrono::microseconds DisplayFrame{16667};
// Marks a handler running for its lifetime (handlers nest through the boxes' own loops).
class THandlerRunning {
public:
    THandlerRunning();
    ~THandlerRunning();
    THandlerRunning(const THandlerRunning&) = delete;
    THandlerRunning& operator=(const THandlerRunning&) = delete;
};
// True when a paint may go to the display now; DisplayPainted notes that one went.
bool DisplayFrameDue();
void DisplayPainted();
// Draws every change that was held back, exactly; Dispatch calls it as each handler ends.
void ShowHeldPaints();
// The clock the frames are measured by; an empty one restores the steady clock (for tests).
using TFrameClock = std::function<std::chrono::steady_clock::time_point()>;
void SetFrameClock(TFrameClock Clock);

// One item of a menu level as it is shown: the caption with its access key, the key name shown
// at the right ("F1", empty for none) and the resource name of its glyph (empty for none).
struct TShownMenuItem {
    TMenuItem* Item;
    std::string Caption;
    std::string ShortCut;
    std::string Glyph;
};

// The items of one level of Menu: the menu bar for Menu.Items(), a pulled-down menu for one of
// its items.
std::vector<TShownMenuItem> ShownItems(const TMainMenu& Menu, const TMenuItem& Level);
