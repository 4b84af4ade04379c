// When a handler may ask the display to draw: once a display frame, measured from the last paint.
#include "DisplayFrame.h"
#include "Backend.h"

namespace {

int HandlersRunning = 0;
TFrameClock Clock;
bool PaintedYet = false;
std::chrono::steady_clock::time_point LastPaint;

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

void ShowHeldPaints()
{
    ShowHeldBars();
    ShowHeldRows();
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
