#pragma once
// The display frames' clock, moved only by the test: which steps of a command are drawn then no
// longer depends on how fast the machine is.
#include "DisplayFrame.h"

#include <chrono>

struct TTestClock {
    std::chrono::steady_clock::time_point Now{};
    TTestClock()
    {
        SetFrameClock([this] { return Now; });
    }
    ~TTestClock() { SetFrameClock({}); }
    TTestClock(const TTestClock&) = delete;
    TTestClock& operator=(const TTestClock&) = delete;
};
