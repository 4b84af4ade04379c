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
// A part of the core that holds paints back gives here, once, what shows them all exactly;
// ShowHeldPaints then calls it, so the frame's rules need not know who holds what.
void HoldsPaints(void (*Held)());
// Shows what every part that holds paints back has held; RunHandler calls it as each handler ends.
void ShowHeldPaints();
// True while a handler runs.
bool HandlerRunning();
// The clock the frames are measured by; an empty one restores the steady clock (for tests).
using TFrameClock = std::function<std::chrono::steady_clock::time_point()>;
void SetFrameClock(TFrameClock Clock);
