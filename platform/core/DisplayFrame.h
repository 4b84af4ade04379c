#pragma once
// When the core asks a backend to draw while a handler runs.
#include <chrono>
#include <functional>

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
// Draws every change that was held back, exactly, and shows the rows lists hold back; Dispatch
// calls it as each handler ends.
void ShowHeldPaints();
// True while a handler runs.
bool HandlerRunning();
// Each part of the core that holds paints back shows them here.
void ShowHeldBars();
void ShowHeldRows();
// The clock the frames are measured by; an empty one restores the steady clock (for tests).
using TFrameClock = std::function<std::chrono::steady_clock::time_point()>;
void SetFrameClock(TFrameClock Clock);
