// DrawWndTracker.h: CDrawWndTracker, the mouse gestures on the wall view —
// press, drag (moves only count 80 ms after the press) and release of a
// window, the rubber band that opens a new window, and the double-click
// guard, the drops of sources and output ports, the context menu and the
// arrow-key nudges. Nothing goes to the processor while the mouse moves; the window's
// release sends its one command. The window a gesture holds is held by
// reference: a wall rebuild between two mouse messages, or in a box the
// gesture shows, never leaves the tracker on a deleted window.
#pragma once

#include "platform/core/Geometry.h"
#include "wall/WindowRef.h"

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
    // The menu of the window under the point, else of the screen under it.
    void OnContextMenu(int x, int y);
    // A source dragged from the source tree or a preview window: onto an
    // unlocked window it becomes that window's source, onto a screen it
    // opens a window fitted to the grid cell under the point.
    void OnDropSource(int source, int x, int y);
    // An output port dragged onto a screen: the screen shows that port.
    void OnDropOutput(int port, int x, int y);
    // The arrow keys: the selected window one wall pixel further ("MOVE"),
    // with Shift its bottom or right edge ("SIZE").
    void NudgeUp();
    void NudgeDown();
    void NudgeLeft();
    void NudgeRight();
    CDrawWndObj* HitTestWindow(int x, int y, BOOL preferUnlocked);
    CDrawScreenObj* HitTestScreen(int x, int y);
    void Reset();

    // The millisecond tick the 80 ms wait is measured with (GetTickCount
    // unless a test puts its own clock in).
    static std::function<DWORD()> tickSource;
    // The main window's "Auto Fitting" option: a band window is fitted to
    // the grid before it opens.
    static bool autoFitting;
    // Whether the Shift key is down (GetKeyState unless a test puts its own
    // question in).
    static std::function<bool()> shiftKeyQuery;

    CDrawWndPage* page = nullptr;
    CDrawWndObj* window = nullptr;
    CPoint pressPoint;
    CPoint releasePoint;
    DWORD pressTick = 0;
    int band = 0;
    int doubleClickGuard = 0;

private:
    // The window the gesture holds, looked at again at each mouse message
    // and after each message loop the gesture runs (a box, a send): a
    // rebuild in between deleted it. A band's window goes with the rebuild
    // (the processor never heard of it; the band makes another at the next
    // move); a dragged window is taken over by the rebuilt window of its id,
    // from where the processor has it, or the gesture ends when there is
    // none. False when the gesture ended.
    bool FindHeldWindow();
    void Hold(CDrawWndObj* target);
    void RemoveBandWindow();
    // One nudge: the move (dx, dy) or, with Shift, the edge change.
    void Nudge(int dx, int dy, int dRight, int dBottom);

    CWindowRef held;
    // The drag mode the press chose and the pointer's last place handed to
    // the window, for the window a rebuild puts in the dragged one's place.
    int heldMode = 0;
    CPoint heldPoint;
};
