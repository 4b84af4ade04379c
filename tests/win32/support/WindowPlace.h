#pragma once
// Where a window stands, as the system has it.
#include <windows.h>

// A child's place in its parent's client area.
inline RECT PlaceInForm(HWND Child)
{
    RECT Place{};
    GetWindowRect(Child, &Place);
    MapWindowPoints(nullptr, GetParent(Child), reinterpret_cast<POINT*>(&Place), 2);
    return Place;
}
