// A whole redraw of the main window's ribbon, as the program builds it (the
// main frame opened by the program's own document template, its ribbon made
// by the frame's own construction, in the program's language), against a
// repaint of a plain window of the ribbon's size whose paint is one BitBlt
// of a kept bitmap from a kept memory DC: the least any window of that size
// can cost to repaint here. One benchmark per look of the main window (its
// nine look commands), the look chosen by the frame's own look command.
//
// Fair because both are whole repaints of the same area through the same
// path (invalidated, then painted by UpdateWindow, then the GDI queue
// flushed), timed alternately in one run with the order changing every
// iteration, so load on the machine falls on both alike; the blitting
// window keeps its DC and bitmap, so its figure holds no work per paint
// that a window need not do. The ribbon's redraw is its own whole redraw
// (what a change of its state asks): with nothing it shows changed since,
// it shows the picture it kept. "fresh_ms" is the same redraw with the kept
// pictures switched off, every part drawn again. With ORVANTA_PROFILE set
// to a file, the thread's stack is sampled during the ribbon's redraws and
// written there as the main-window benchmark writes it
// (bench/start_profile.py sums it).
#include <winsock2.h>  // before every other Windows header
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/bench_main.h"

#include "app/LanguageText.h"
#include "app/OrvantaDoc.h"
#include "app/ProcessGlobals.h"
#include "mainframe/MainFrameIds.h"
#include "mainframe/MainFrm.h"
#include "mainframe/OrvantaApp.h"
#include "mainframe/WindowAccessors.h"
#include "platform/app/DocTemplate.h"
#include "platform/app/WinApp.h"
#include "platform/ui/DC.h"
#include "res/resource.h"
#include "bench/bench_frame_app.h"
#include "bench/redraw_timing.h"
#include "bench/span_profile.h"
#include "tests/support/message_pump.h"
#include "toolkit/commandbars/KitCommandBarAnimation.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonFacadeAdapter.h"
#include "wall/GridView.h"

namespace {

using benchsupport::CBenchApp;

using benchsupport::TimeWholeRepaint;

// The argument is the look command (210..218). "ratio" is the figure.
void BM_MainRibbonDrawAgainstBlit(benchmark::State& state)
{
    static bool s_started = false;
    if (!s_started) {
        RegisterMainFrameAccessors();
        SetLanguageFilePath(CGlobalManager().GetExeFolder() + L"..\\bin\\Config\\CHN.ini");
        s_started = true;
    }
    auto app = std::make_unique<CBenchApp>();
    if (!app->InitInstance() || app->m_pMainWnd == nullptr) {
        state.SkipWithError("the main window did not open");
        return;
    }
    auto* pFrame = static_cast<CMainFrame*>(app->m_pMainWnd);
    pFrame->SendMessageW(WM_COMMAND, MAKEWPARAM(UINT(state.range(0)), 0), 0);
    testsupport::PumpMessages();
    CKitRibbonBar* pRibbon = KitGetFacadeRibbon(pFrame->GetRibbonBar());
    if (pRibbon == nullptr || pRibbon->GetSafeHwnd() == nullptr) {
        state.SkipWithError("no toolkit ribbon");
        pFrame->DestroyWindow();
        testsupport::PumpMessages();
        return;
    }
    const HWND hRibbon = pRibbon->GetSafeHwnd();
    RECT rc;
    ::GetClientRect(hRibbon, &rc);

    // Below the frame's ribbon, so neither covers the other.
    RECT frameRc;
    ::GetWindowRect(pFrame->m_hWnd, &frameRc);
    benchsupport::BlitWindow blitWindow(frameRc.left, frameRc.bottom + 4, rc.right, rc.bottom);
    const HWND hBlit = blitWindow.Handle();

    for (int i = 0; i < 3; ++i) {  // settle first-paint work (icons, parsed texts)
        TimeWholeRepaint(hRibbon, pRibbon);
        TimeWholeRepaint(hBlit, nullptr);
    }
    double ribbon = 0, blit = 0;
    {
        benchsupport::SpanProfile profile("a");
        auto timeRibbon = [&] {
            profile.Begin();
            ribbon += TimeWholeRepaint(hRibbon, pRibbon);
            profile.End();
            return true;
        };
        benchsupport::TakeTurns(state, timeRibbon, [&] { blit += TimeWholeRepaint(hBlit, nullptr); return true; });
    }
    const double n = double(state.iterations());
    // The same redraw drawn whole every time.
    double fresh = 0;
    CKitCommandBarAnimation::EnableKeptPictures(FALSE);
    for (int i = 0; i < int(n); ++i)
        fresh += TimeWholeRepaint(hRibbon, pRibbon);
    CKitCommandBarAnimation::EnableKeptPictures(TRUE);
    state.counters["fresh_ms"] = fresh / n;
    // The share of the redraw that is drawing: the ribbon drawn whole into a
    // kept 32-bit picture of its size, with no window involved.
    double drawOnly = 0;
    {
        BITMAPINFO bi = {};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), rc.right, -rc.bottom, 1, 32, BI_RGB};
        void* pBits = nullptr;
        HBITMAP hDib = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        HDC hMem = ::CreateCompatibleDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hMem, hDib);
        CDC dc;
        dc.Attach(hMem);
        for (int i = 0; i < int(n); ++i) {
            const auto start = std::chrono::steady_clock::now();
            pRibbon->DrawCommandBar(&dc, CRect(rc));
            ::GdiFlush();
            drawOnly += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        dc.Detach();
        ::SelectObject(hMem, hOld);
        ::DeleteDC(hMem);
        ::DeleteObject(hDib);
    }
    state.counters["draw_only_ms"] = drawOnly / n;
    // The ribbon printed (WM_PRINTCLIENT) into a window's DC, as a capture
    // of the window asks.
    double printed = 0;
    const int nPrints = 20;
    for (int i = 0; i < nPrints; ++i) {
        HDC hWindowDC = ::GetDC(hBlit);
        const auto start = std::chrono::steady_clock::now();
        ::SendMessageW(hRibbon, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hWindowDC), PRF_CLIENT);
        ::GdiFlush();
        printed += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ::ReleaseDC(hBlit, hWindowDC);
    }
    state.counters["print_to_window_ms"] = printed / nPrints;
    state.counters["ribbon_ms"] = ribbon / n;
    state.counters["blit_ms"] = blit / n;
    state.counters["ratio"] = blit > 0 ? ribbon / blit : 0;
    state.counters["width"] = rc.right;
    state.counters["height"] = rc.bottom;

    pFrame->DestroyWindow();
    testsupport::PumpMessages();
}
BENCHMARK(BM_MainRibbonDrawAgainstBlit)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100)
    ->DenseRange(ID_VIEW_APPLOOK_FIRST, ID_VIEW_APPLOOK_OFF_2007_AQUA);

}  // namespace

ORVANTA_BENCHMARK_MAIN();
