// redraw_timing.h: a whole repaint timed, as the ribbon benchmarks take it:
// for a ribbon its own whole redraw (what a change of its state asks), which
// shows its kept picture when nothing it shows changed since it was drawn
// and draws every part again otherwise; for a plain
// window the whole window made invalid. Milliseconds, painted and flushed.
// And the two timings of a comparison taken in turns, the order changing
// every iteration, so neither always runs on the other's warmed caches.
#pragma once

#include <windows.h>

#include <chrono>

#include <benchmark/benchmark.h>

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

// Runs "first" and "second" once an iteration, in turns; stops when either
// answers false.
template <class First, class Second>
void TakeTurns(benchmark::State& state, First first, Second second)
{
    bool firstFirst = true;
    for (auto _ : state) {
        const bool ok = firstFirst ? first() && second() : second() && first();
        firstFirst = !firstFirst;
        if (!ok)
            break;
    }
}

} // namespace benchsupport
