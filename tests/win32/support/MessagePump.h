#pragma once
// Answers every message already waiting for this thread's windows, as the program's loop would,
// and returns once none is left.
#include <windows.h>

inline void Pump()
{
    MSG Message;
    while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&Message);
        DispatchMessageW(&Message);
    }
}
