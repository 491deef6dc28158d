// DrawWndTracker.h: CDrawWndTracker, the mouse gestures on the wall view —
// press, drag (moves only count 80 ms after the press) and release of a
// window, the rubber band that opens a new window, and the double-click
// guard. Nothing goes to the processor while the mouse moves; the window's
// release sends its one command.
#pragma once

#include "platform/core/Geometry.h"

#include <windows.h>

#include <functional>

class CDrawWndPage;
class CDrawWndObj;
class CDrawScreenObj;

class CDrawWndTracker {
public:
    CDrawWndTracker() = default;

    // All positions are view client coordinates plus the scroll position.
    void OnLButtonDown(int x, int y);
    void OnMouseMove(int x, int y);
    void OnLButtonUp(int x, int y);
    void OnLButtonDblClk(int x, int y);
    CDrawWndObj* HitTestWindow(int x, int y, BOOL preferUnlocked);
    CDrawScreenObj* HitTestScreen(int x, int y);
    void Reset();

    // The millisecond tick the 80 ms wait is measured with (GetTickCount
    // unless a test puts its own clock in).
    static std::function<DWORD()> tickSource;
    // The main window's "Auto Fitting" option: a band window is fitted to
    // the grid before it opens.
    static bool autoFitting;

    CDrawWndPage* page = nullptr;
    CDrawWndObj* window = nullptr;
    CPoint pressPoint;
    CPoint releasePoint;
    DWORD pressTick = 0;
    int band = 0;
    int doubleClickGuard = 0;

private:
    void RemoveBandWindow();
};
