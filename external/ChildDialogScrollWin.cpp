// ChildDialogScrollWin.cpp: the child-dialog scroll rule on a real window.
#include "external/ChildDialogScrollWin.h"

// Carries one scroll request from the window's bar through ScrollRule and back to the window. The
// rule sees only numbers, so a vertical line down from position 4 gives position 5 and a delta of
// -3, which moves the content up three pixels.
childscroll::ScrollStep ApplyChildDialogScroll(HWND hwnd, childscroll::Bar bar, UINT request, UINT trackPosition)
{
    const int which = bar == childscroll::Bar::Vertical ? SB_VERT : SB_HORZ;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    // When the query fails, the returned step has moves false and the window is untouched.
    if (!::GetScrollInfo(hwnd, which, &info))
        return {};
    childscroll::BarState state{info.nMin, info.nMax, static_cast<int>(info.nPage), info.nPos};
    childscroll::ScrollStep step =
        childscroll::ScrollRule(bar, static_cast<int>(request), static_cast<int>(trackPosition), state);
    if (!step.moves)
        return step;
    ::SetScrollPos(hwnd, which, step.position, TRUE);
    if (bar == childscroll::Bar::Vertical)
        ::ScrollWindow(hwnd, 0, step.delta, nullptr, nullptr);
    else
        ::ScrollWindow(hwnd, step.delta, 0, nullptr, nullptr);
    return step;
}
