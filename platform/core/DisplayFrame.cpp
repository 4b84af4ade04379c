// When a handler may ask the display to draw: once a display frame, measured from the last paint.
#include "DisplayFrame.h"

#include <algorithm>
#include <vector>

namespace {

int HandlersRunning = 0;
TFrameClock Clock;
bool PaintedYet = false;
std::chrono::steady_clock::time_point LastPaint;

std::vector<void (*)()>& Holders()
{
    static std::vector<void (*)()> Shows;
    return Shows;
}

std::chrono::steady_clock::time_point Now()
{
    return Clock ? Clock() : std::chrono::steady_clock::now();
}
} // namespace

THandlerRunning::THandlerRunning()
{
    ++HandlersRunning;
}

THandlerRunning::~THandlerRunning()
{
    --HandlersRunning;
}

bool HandlerRunning()
{
    return HandlersRunning > 0;
}

void HoldsPaints(void (*Held)())
{
    auto& Shows = Holders();
    if (std::find(Shows.begin(), Shows.end(), Held) == Shows.end())
        Shows.push_back(Held);
}

void ShowHeldPaints()
{
    for (void (*Held)() : Holders())
        Held();
}

bool DisplayFrameDue()
{
    return HandlersRunning == 0 || !PaintedYet || Now() - LastPaint >= DisplayFrame;
}

void DisplayPainted()
{
    PaintedYet = true;
    LastPaint = Now();
}

void SetFrameClock(TFrameClock FrameClock)
{
    Clock = std::move(FrameClock);
    PaintedYet = false;
}
