// Cost of the wall view's hot paths under Wine: one drag step (a mouse move
// to the view, the model change, a full repaint of the client) on a 6 x 6
// wall with 64 windows, reported as median and 95th percentile; and the
// paint of a 100 x 100 wall.
#include <windows.h>

#include <benchmark/benchmark.h>

#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "wall/GridView.h"

#include <gdiplus.h>

#include <algorithm>
#include <vector>

namespace {

double Millis(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return (to.QuadPart - from.QuadPart) * 1000.0 / frequency.QuadPart;
}

// A view of 1000 x 600 showing wall 1 as columns x rows 1920 x 1080 screens.
CGridView* MakeView(int columns, int rows)
{
    auto* view = new CGridView;
    view->CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), L"wall", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 600, nullptr,
                   nullptr);
    view->page.DeleteAllScreens(0);
    tagSpliceModel& layout = view->layouts[0];
    layout.columns = columns;
    layout.rows = rows;
    layout.alignLines1 = columns;
    layout.alignLines2 = rows;
    layout.wallWidth = columns * 1920;
    layout.wallHeight = rows * 1080;
    layout.timing.hActive = 1920;
    layout.timing.vActive = 1080;
    for (int i = 0; i < columns * rows; ++i) {
        auto* screen = new CDrawScreenObj(&view->page);
        screen->SetNumber(i + 1);
        screen->SetOutPort(-1);
        screen->SetName(L"Screen");
        screen->SetWallRect((i % columns) * 1920, (i / columns) * 1080, 1920, 1080);
        view->page.AddScreen(screen, 0);
    }
    view->RecalcLayout();
    for (int i = 0; i < columns * rows; ++i)
        view->page.GetScreenAt(i, 0)->UpdateViewRect();
    return view;
}

void Paint(HWND hwnd)
{
    ::InvalidateRect(hwnd, nullptr, TRUE);
    ::UpdateWindow(hwnd);
}

void Setup()
{
    static bool done = false;
    if (done)
        return;
    GetInputManager()->CreateDefaultPorts();
    GetOutputManager()->CreateDefaultPorts();
    CurrentSourceNumber = 1;
    done = true;
}

void BM_DragStep6x6With64Windows(benchmark::State& state)
{
    Setup();
    CGridView* view = MakeView(6, 6);
    HWND hwnd = view->GetViewHwnd();
    // 64 windows of one screen each, overlapping in layers over the wall.
    for (int k = 0; k < 64; ++k) {
        auto* window = new CDrawWndObj(&view->page, 1 + k % 4, k + 1);
        window->id = k + 1;
        window->layer = k + 1;
        window->colour = CDrawWndPage::WindowColour(1 + k % 4);
        window->SetName(L"Source[1]");
        // The English captions, as the language file gives them.
        const wchar_t* captions[6] = {L"Tahoma", L"Signal Source:", L"WindowID:", L"Hierarchy level:",
                                      L"Window position:", L"Window Size:"};
        for (int i = 0; i < 6; ++i)
            window->captions[i] = captions[i];
        const int x = (k % 8) * 1400, y = (k / 8) * 780;
        window->SetWallRect(CRect(x, y, x + 1920, y + 1080));
        window->SaveRects();
        view->page.GetWindowArray(0)->Add(window);
    }
    DWORD tick = 1000;
    CDrawWndTracker::tickSource = [&] { return tick; };
    CDrawWndObj* dragged = view->page.GetWindowAt(63, 0);
    const CPoint start = dragged->viewRect.CenterPoint();
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(start.x, start.y));
    tick += 100;
    Paint(hwnd);
    std::vector<double> steps;
    std::vector<double> moves;
    int dx = 0;
    for (auto _ : state) {
        dx = (dx + 1) % 40;
        LARGE_INTEGER a, m, b;
        ::QueryPerformanceCounter(&a);
        ::SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(start.x + dx, start.y));
        ::QueryPerformanceCounter(&m);
        ::UpdateWindow(hwnd);
        ::QueryPerformanceCounter(&b);
        steps.push_back(Millis(a, b));
        moves.push_back(Millis(a, m));
    }
    std::sort(moves.begin(), moves.end());
    state.counters["move_median_ms"] = moves[moves.size() / 2];
    std::sort(steps.begin(), steps.end());
    state.counters["median_ms"] = steps[steps.size() / 2];
    state.counters["p95_ms"] = steps[std::min(steps.size() - 1, steps.size() * 95 / 100)];
    CDrawWndTracker::tickSource = nullptr;
    ::ReleaseCapture();
    ::DestroyWindow(hwnd);
}
BENCHMARK(BM_DragStep6x6With64Windows)->Iterations(400)->Unit(benchmark::kMillisecond);

void BM_Paint100x100Wall(benchmark::State& state)
{
    Setup();
    CGridView* view = MakeView(100, 100);
    HWND hwnd = view->GetViewHwnd();
    std::vector<double> paints;
    for (auto _ : state) {
        LARGE_INTEGER a, b;
        ::QueryPerformanceCounter(&a);
        Paint(hwnd);
        ::QueryPerformanceCounter(&b);
        paints.push_back(Millis(a, b));
    }
    std::sort(paints.begin(), paints.end());
    state.counters["median_ms"] = paints[paints.size() / 2];
    state.counters["p95_ms"] = paints[std::min(paints.size() - 1, paints.size() * 95 / 100)];
    state.counters["scale"] = view->GetScale();
    ::DestroyWindow(hwnd);
}
BENCHMARK(BM_Paint100x100Wall)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
