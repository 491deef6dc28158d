// redraw_timing.h: a whole repaint timed, as the ribbon benchmarks take it:
// for a ribbon its own whole redraw (what a change of its state asks), which
// draws every part again rather than showing its last picture; for a plain
// window the whole window made invalid. Milliseconds, painted and flushed.
#pragma once

#include <windows.h>

#include <chrono>

#include "toolkit/ribbon/KitRibbonBar.h"

namespace benchsupport {

inline double TimeWholeRepaint(HWND hWnd, CKitRibbonBar* pRibbon)
{
    const auto start = std::chrono::steady_clock::now();
    if (pRibbon != nullptr)
        pRibbon->Redraw(nullptr, FALSE);
    else
        ::InvalidateRect(hWnd, nullptr, FALSE);
    ::UpdateWindow(hWnd);
    ::GdiFlush();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace benchsupport
