// The main window's ribbon, as the program builds it (the main frame opened
// by the program's own document template, its ribbon made by the frame's own
// construction, in the program's language), redrawn after what the operator
// does, against a repaint of a plain window of the ribbon's size whose paint
// is one BitBlt of a kept bitmap from a kept memory DC: the least any window
// of that size can cost to repaint here. One benchmark per look of the main
// window (its nine look commands), the look chosen by the frame's own look
// command. The figures, each a ratio to that blit:
//
// - "hover_ratio": the real pointer moved from one control of the selected
//   tab's groups onto the next, until the ribbon shows the new one hot,
//   every message the move caused handled and every window it made invalid
//   painted (what the operator waits for when moving along the ribbon);
// - "tab_ratio": a tab chosen as a click chooses it, end to end: the frame's
//   answer to the change of category (its panes shown and hidden, the frame
//   and the wall laid out again) and every window painted afterwards,
//   alternately the first two tabs;
// - "tab_beside_wall_ratio": the same tab changes less the time the wall
//   view spent painting in each (the wall's repaint after its resize has a
//   benchmark of its own), so what the ribbon, the panes and the frame cost
//   shows apart from it;
// - "tab_click_ratio": the same tab changes made by the real pointer's
//   click on the tab (the pointer put on it untimed, the button pressed and
//   released), until the ribbon shows the tab chosen and every window is
//   painted; the spans of each message the ribbon, the frame and the wall
//   view handled meanwhile are printed (MessageSpans);
// - "ratio": a whole redraw of the ribbon with nothing it shows changed
//   since, every part drawn again.
//
// - "hover_floor_ratio": the same move between the same two rectangles
//   over a plain window laid over the ribbon, which makes the two invalid
//   and paints each with one copy from a kept bitmap: the least a hover can
//   cost here, none of the program's code in it.
// - "tab_click_floor_ratio": the same click on a plain window tree laid over
//   the frame that makes the same three window changes (one pane hidden,
//   another shown, the view moved and sized beside it), each window
//   painting by one copy; "tab_click_over_floor" and "tab_over_click_floor"
//   are the click's and SelectTab's medians over the floor's.
//
// "hover_ms", "tab_ms" and "tab_beside_wall_ms" are medians of 30 turns,
// their ratios to the median of the blits taken between them; "ribbon_ms" and "blit_ms" are the
// means of the redraw's turns.
//
// Fair because each is the whole of the screen's answer through the same
// path as the blit's (a paint by UpdateWindow, then the GDI queue flushed),
// timed alternately with the blit in one run, so load on the machine falls
// on both alike; the blitting window keeps its DC and bitmap, so its figure
// holds no work per paint that a window need not do. With ORVANTA_PROFILE set to a file, the thread's stack is
// sampled during the timings ORVANTA_PROFILE_WHAT names ("redraw", the
// default, "hover" or "tab") and written there as the main-window benchmark
// writes it (bench/start_profile.py sums it).
#include <winsock2.h>  // before every other Windows header
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <functional>
#include <map>
#include <memory>
#include <string>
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
#include "toolkit/ribbon/KitRibbonTab.h"
#include "wall/GridView.h"

namespace {

using benchsupport::CBenchApp;

using benchsupport::TimeWholeRepaint;

// The middle value (0 for none).
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Whether ORVANTA_PROFILE_WHAT names this timing ("redraw" when unset).
bool Profiled(const char* what)
{
    const char* chosen = std::getenv("ORVANTA_PROFILE_WHAT");
    return std::strcmp(chosen != nullptr ? chosen : "redraw", what) == 0;
}

// Every window of the frame that was made invalid painted, and the GDI
// queue flushed: what is on the screen then is the answer.
void PaintAll(HWND hFrame)
{
    ::RedrawWindow(hFrame, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::GdiFlush();
}

// The real pointer (SendInput) moved onto a screen point. The screen's size
// is read once: under Wine each read asks the window server three times,
// which a hover's timing would count as the program's.
void MovePointer(POINT screen)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    static const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
    input.mi.dx = LONG((screen.x * 65535LL + width / 2) / (width - 1));
    input.mi.dy = LONG((screen.y * 65535LL + height / 2) / (height - 1));
    input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    ::SendInput(1, &input, sizeof(input));
}

// The first two controls of the selected tab's groups that light under the
// pointer (shown and enabled); false when the tab has fewer.
bool HoverPair(CKitRibbonBar* pRibbon, CKitControl*& pFirst, CKitControl*& pSecond)
{
    pFirst = pSecond = nullptr;
    for (int i = 0; i < pRibbon->GetControlCount(); ++i) {
        CKitControl* pControl = pRibbon->GetControl(i);
        if (pControl->GetRibbonGroup() == nullptr || !pControl->IsVisible() || !pControl->GetEnabled()
            || pControl->GetRect().IsRectEmpty())
            continue;
        if (pFirst == nullptr) {
            pFirst = pControl;
        } else {
            pSecond = pControl;
            return true;
        }
    }
    return false;
}

// The pointer moved onto "pTo" until the ribbon shows it hot, every message
// handled and every window painted. Milliseconds; negative when the ribbon
// never showed it hot.
double TimeHover(HWND hFrame, CKitRibbonBar* pRibbon, CKitControl* pTo)
{
    POINT point = pTo->GetRect().CenterPoint();
    ::ClientToScreen(pRibbon->GetSafeHwnd(), &point);
    const int nIndex = pTo->GetIndex();
    const auto start = std::chrono::steady_clock::now();
    MovePointer(point);
    if (!testsupport::PumpUntilSettled([&] { return pRibbon->GetHotIndex() == nIndex; }))
        return -1;
    PaintAll(hFrame);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The floor of a hover here, with none of the program's code: a plain
// window of the ribbon's size laid over it, whose mouse move makes the
// rectangle it left and the one it entered invalid, and whose paint copies
// each of them from a kept bitmap. Timed as a hover over the ribbon is (the
// real pointer moved, every message handled, every window painted), with a
// pump of the system's calls alone.
class HoverFloorWindow {
public:
    HoverFloorWindow(HWND hOver, const RECT& rcFirst, const RECT& rcSecond)
        : m_rects{rcFirst, rcSecond}, m_hWnd(Create(hOver)), m_picture(m_hWnd)
    {
        ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
        ::UpdateWindow(m_hWnd);
    }
    ~HoverFloorWindow() { ::DestroyWindow(m_hWnd); }
    HoverFloorWindow(const HoverFloorWindow&) = delete;
    HoverFloorWindow& operator=(const HoverFloorWindow&) = delete;

    // Milliseconds to move onto rectangle "nTo" and show it; negative when
    // the window never saw the pointer there.
    double TimeHover(int nTo)
    {
        POINT point = {(m_rects[nTo].left + m_rects[nTo].right) / 2, (m_rects[nTo].top + m_rects[nTo].bottom) / 2};
        ::ClientToScreen(m_hWnd, &point);
        const auto start = std::chrono::steady_clock::now();
        MovePointer(point);
        const ULONGLONG started = ::GetTickCount64();
        for (;;) {
            MSG msg;
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
            if (m_nHot == nTo)
                break;
            if (::GetTickCount64() - started > 5000)
                return -1;
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
        }
        PaintAll(m_hWnd);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

private:
    // Hidden, over hOver's client.
    static HWND Create(HWND hOver)
    {
        RECT rc;
        ::GetClientRect(hOver, &rc);
        POINT origin = {0, 0};
        ::ClientToScreen(hOver, &origin);
        WNDCLASSW wc = {};
        wc.lpfnWndProc = WndProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = L"OrvantaBenchHoverFloor";
        ::RegisterClassW(&wc);  // fails harmlessly once registered
        return ::CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOPMOST, wc.lpszClassName, L"", WS_POPUP, origin.x,
                                 origin.y, rc.right, rc.bottom, nullptr, nullptr, wc.hInstance, nullptr);
    }

    static LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<HoverFloorWindow*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
        if (self == nullptr)
            return ::DefWindowProcW(hWnd, message, wParam, lParam);
        if (message == WM_MOUSEMOVE) {
            const POINT pt = {short(LOWORD(lParam)), short(HIWORD(lParam))};
            int nHot = -1;
            for (int i = 0; i < 2; ++i)
                if (::PtInRect(&self->m_rects[i], pt))
                    nHot = i;
            if (nHot != self->m_nHot) {
                if (self->m_nHot >= 0)
                    ::InvalidateRect(hWnd, &self->m_rects[self->m_nHot], FALSE);
                if (nHot >= 0)
                    ::InvalidateRect(hWnd, &self->m_rects[nHot], FALSE);
                self->m_nHot = nHot;
            }
            return 0;
        }
        if (message != WM_PAINT)
            return ::DefWindowProcW(hWnd, message, wParam, lParam);
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(hWnd, &ps);
        for (const RECT& rc : self->m_rects)
            ::BitBlt(hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, self->m_picture.DC(), rc.left,
                     rc.top, SRCCOPY);
        ::EndPaint(hWnd, &ps);
        return 0;
    }

    RECT m_rects[2];
    int m_nHot = -1;
    // The window before its picture, made compatible with it.
    HWND m_hWnd = nullptr;
    benchsupport::StripedPicture m_picture;
};

// The milliseconds the wall view spent in its paints since the last read:
// the view's window procedure wrapped while the tab changes are timed.
WNDPROC g_viewProc = nullptr;
double g_viewPaintMs = 0;
int g_viewPaints = 0;
LRESULT CALLBACK TimedViewProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A paint inside a paint is part of the outer one.
    static int s_depth = 0;
    if (message == WM_PAINT)
        ++g_viewPaints;
    if (message != WM_PAINT || s_depth > 0)
        return ::CallWindowProcW(g_viewProc, hWnd, message, wParam, lParam);
    ++s_depth;
    const auto start = std::chrono::steady_clock::now();
    const LRESULT lResult = ::CallWindowProcW(g_viewProc, hWnd, message, wParam, lParam);
    ::GdiFlush();
    g_viewPaintMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    --s_depth;
    return lResult;
}

// The left button pressed and released where the pointer is (SendInput).
void ClickPointer()
{
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, input, sizeof(INPUT));
}

// Where the time of a tab chosen by a click goes: each message's handling
// by the windows that take part (the ribbon, the frame, the wall view),
// timed at its outermost level in each window (what it sends to another
// window is counted there as well), summed over the clicks by window and
// message, and printed at the end of the run.
class MessageSpans {
public:
    void Watch(HWND hWnd, const char* name)
    {
        if (hWnd == nullptr)
            return;
        Watched watched{hWnd, name, reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC))};
        s_watched.push_back(watched);
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc));
    }
    ~MessageSpans()
    {
        for (const Watched& watched : s_watched)
            ::SetWindowLongPtrW(watched.hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watched.proc));
        s_watched.clear();
    }
    void Counting(bool on) { s_counting = on; }
    static void Print(int nClicks, double totalMs)
    {
        std::vector<std::pair<double, std::string>> rows;
        for (const auto& [key, ms] : s_spans)
            rows.emplace_back(ms, key);
        std::sort(rows.rbegin(), rows.rend());
        std::fprintf(stderr, "tab click spans, ms per click (a click %.2f ms):\n", totalMs);
        for (size_t i = 0; i < rows.size() && i < 16; ++i)
            std::fprintf(stderr, "  %8.2f  %s\n", rows[i].first / nClicks, rows[i].second.c_str());
        s_spans.clear();
    }

private:
    struct Watched {
        HWND hWnd;
        const char* name;
        WNDPROC proc;
        int depth = 0;
    };
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        for (Watched& watched : s_watched) {
            if (watched.hWnd != hWnd)
                continue;
            if (!s_counting || watched.depth > 0)
                return ::CallWindowProcW(watched.proc, hWnd, message, wParam, lParam);
            ++watched.depth;
            const auto start = std::chrono::steady_clock::now();
            const LRESULT lResult = ::CallWindowProcW(watched.proc, hWnd, message, wParam, lParam);
            if (message == WM_PAINT)
                ::GdiFlush();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            --watched.depth;
            char key[64];
            std::snprintf(key, sizeof(key), "%s 0x%04X", watched.name, message);
            s_spans[key] += ms;
            return lResult;
        }
        return ::DefWindowProcW(hWnd, message, wParam, lParam);
    }
    static inline std::vector<Watched> s_watched;
    static inline std::map<std::string, double> s_spans;
    static inline bool s_counting = false;
};

// Tab "nTab" chosen by the real pointer: moved onto the tab first (not
// timed, the hot tab shown), then the left button pressed and released on
// it, until the ribbon shows the tab chosen, the frame's idle pass made and
// every window painted. Milliseconds; negative when the tab was not chosen.
double TimeTabClick(CMainFrame* pFrame, CKitRibbonBar* pRibbon, int nTab, MessageSpans* pSpans)
{
    CKitRibbonTab* pTab = pRibbon->GetTab(nTab);
    POINT point = pTab->GetRect().CenterPoint();
    ::ClientToScreen(pRibbon->GetSafeHwnd(), &point);
    MovePointer(point);
    testsupport::PumpUntilSettled([] { return true; });
    PaintAll(pFrame->m_hWnd);
    if (pSpans != nullptr)
        pSpans->Counting(true);
    const auto start = std::chrono::steady_clock::now();
    ClickPointer();
    const bool chosen = testsupport::PumpUntilSettled([&] { return pRibbon->GetSelectedTab() == pTab; });
    pFrame->SendMessageW(WM_IDLEUPDATECMDUI, TRUE, 0);
    PaintAll(pFrame->m_hWnd);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (pSpans != nullptr)
        pSpans->Counting(false);
    return chosen ? ms : -1;
}

// The floor of a tab chosen by a click, with none of the program's code: a
// plain window laid over the frame's client whose children stand for the
// two panes a tab change hides and shows (of different widths) and for the
// wall view beside them. A click (button up) on the rectangle of the tab
// makes the same three window changes as the frame: one pane hidden, the
// other shown, the view moved to the new pane's edge and sized to the
// rest. Each child paints with one copy from a kept picture. Timed as the
// click on the ribbon is (the pointer put there untimed, the real button
// pressed and released, every message handled, every window painted).
class TabClickFloorWindow {
public:
    TabClickFloorWindow(HWND hOver, const RECT& rcTab) : m_rcTab(rcTab)
    {
        RECT rc;
        ::GetClientRect(hOver, &rc);
        POINT origin = {0, 0};
        ::ClientToScreen(hOver, &origin);
        const HINSTANCE hInstance = ::GetModuleHandleW(nullptr);
        WNDCLASSW wc = {};
        wc.lpfnWndProc = WndProc;
        wc.hInstance = hInstance;
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = L"OrvantaBenchTabFloor";
        ::RegisterClassW(&wc);  // fails harmlessly once registered
        m_hWnd = ::CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOPMOST, wc.lpszClassName, L"", WS_POPUP, origin.x,
                                   origin.y, rc.right, rc.bottom, nullptr, nullptr, hInstance, nullptr);
        m_cx = rc.right;
        m_cy = rc.bottom;
        m_top = rcTab.bottom + 100;  // below a ribbon's height
        for (int i = 0; i < 3; ++i)
            m_hChildren[i] = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_CHILD, 0, 0, 10, 10, m_hWnd, nullptr,
                                               hInstance, nullptr);
        m_picture = std::make_unique<benchsupport::StripedPicture>(m_hWnd);
        ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        for (HWND hChild : m_hChildren)
            ::SetWindowLongPtrW(hChild, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        Place();
        for (HWND hChild : m_hChildren)
            ::ShowWindow(hChild, SW_SHOWNOACTIVATE);
        ::ShowWindow(m_hChildren[1], SW_HIDE);
        ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
        ::UpdateWindow(m_hWnd);
    }
    ~TabClickFloorWindow() { ::DestroyWindow(m_hWnd); }
    TabClickFloorWindow(const TabClickFloorWindow&) = delete;
    TabClickFloorWindow& operator=(const TabClickFloorWindow&) = delete;

    double TimeClick()
    {
        POINT point = {(m_rcTab.left + m_rcTab.right) / 2, (m_rcTab.top + m_rcTab.bottom) / 2};
        ::ClientToScreen(m_hWnd, &point);
        MovePointer(point);
        Pump([] { return true; });
        PaintAll(m_hWnd);
        const int nBefore = m_nClicks;
        const auto start = std::chrono::steady_clock::now();
        ClickPointer();
        if (!Pump([&] { return m_nClicks != nBefore; }))
            return -1;
        PaintAll(m_hWnd);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

private:
    // The system's calls alone pump (none of the program's).
    static bool Pump(const std::function<bool()>& done)
    {
        const ULONGLONG started = ::GetTickCount64();
        for (;;) {
            MSG msg;
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
            if (done())
                return true;
            if (::GetTickCount64() - started > 5000)
                return false;
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
        }
    }

    // Pane 0 is 250 pixels wide, pane 1 200; the view takes the rest.
    void Place()
    {
        const int width[2] = {250, 200};
        ::MoveWindow(m_hChildren[0], 0, m_top, width[0], m_cy - m_top, FALSE);
        ::MoveWindow(m_hChildren[1], 0, m_top, width[1], m_cy - m_top, FALSE);
        ::MoveWindow(m_hChildren[2], width[m_nShown], m_top, m_cx - width[m_nShown], m_cy - m_top, TRUE);
    }

    static LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<TabClickFloorWindow*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
        if (self == nullptr)
            return ::DefWindowProcW(hWnd, message, wParam, lParam);
        if (message == WM_LBUTTONUP && hWnd == self->m_hWnd) {
            const POINT pt = {short(LOWORD(lParam)), short(HIWORD(lParam))};
            if (::PtInRect(&self->m_rcTab, pt)) {
                ::ShowWindow(self->m_hChildren[self->m_nShown], SW_HIDE);
                self->m_nShown = 1 - self->m_nShown;
                ::ShowWindow(self->m_hChildren[self->m_nShown], SW_SHOWNOACTIVATE);
                self->Place();
                ++self->m_nClicks;
            }
            return 0;
        }
        if (message == WM_ERASEBKGND)
            return 1;
        if (message != WM_PAINT)
            return ::DefWindowProcW(hWnd, message, wParam, lParam);
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(hWnd, &ps);
        const RECT& rc = ps.rcPaint;
        ::BitBlt(hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, self->m_picture->DC(), rc.left, rc.top,
                 SRCCOPY);
        ::EndPaint(hWnd, &ps);
        return 0;
    }

    RECT m_rcTab;
    HWND m_hWnd = nullptr;
    HWND m_hChildren[3] = {};
    int m_cx = 0, m_cy = 0, m_top = 0;
    int m_nShown = 0;
    int m_nClicks = 0;
    std::unique_ptr<benchsupport::StripedPicture> m_picture;
};

// Tab "nTab" chosen as a click on it chooses it, end to end: the frame's
// answer to the change, the layout a frame's idle pass makes when one was
// put off, every window painted. Milliseconds.
double TimeTabSwitch(CMainFrame* pFrame, CKitRibbonBar* pRibbon, int nTab)
{
    const auto start = std::chrono::steady_clock::now();
    pRibbon->SelectTab(nTab);
    testsupport::PumpUntilSettled([] { return true; });
    pFrame->SendMessageW(WM_IDLEUPDATECMDUI, TRUE, 0);
    PaintAll(pFrame->m_hWnd);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The argument is the look command (210..218). "hover_ratio", "tab_ratio"
// and "ratio" are the figures.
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
    std::unique_ptr<benchsupport::SpanProfile> profile;
    // One profile file for every look's run ("a" adds to it).
    auto profiled = [&](const char* what, auto timing) {
        if (!Profiled(what))
            return timing();
        if (!profile)
            profile = std::make_unique<benchsupport::SpanProfile>("a");
        profile->Begin();
        const double ms = timing();
        profile->End();
        return ms;
    };
    double ribbon = 0, blit = 0;
    auto timeRibbon = [&] {
        ribbon += profiled("redraw", [&] { return TimeWholeRepaint(hRibbon, pRibbon); });
        return true;
    };
    benchsupport::TakeTurns(state, timeRibbon, [&] { blit += TimeWholeRepaint(hBlit, nullptr); return true; });
    const double n = double(state.iterations());

    // Hovers, each taken in turn with a blit. The frame is the active window,
    // as it is when the operator moves over its ribbon.
    pFrame->SetForegroundWindow();
    testsupport::PumpUntilSettled([] { return true; });
    CKitControl* pHover[2] = {};
    if (!HoverPair(pRibbon, pHover[0], pHover[1])) {
        state.SkipWithError("no two controls to hover");
        pFrame->DestroyWindow();
        testsupport::PumpMessages();
        return;
    }
    const int nTurns = 30;
    std::vector<double> hover, hoverBlit;
    TimeHover(pFrame->m_hWnd, pRibbon, pHover[0]);
    for (int i = 0; i < nTurns; ++i) {
        const double ms = profiled("hover", [&] { return TimeHover(pFrame->m_hWnd, pRibbon, pHover[(i + 1) % 2]); });
        if (ms < 0) {
            state.SkipWithError("the hovered control did not light");
            break;
        }
        hover.push_back(ms);
        hoverBlit.push_back(TimeWholeRepaint(hBlit, nullptr));
    }
    // The floor: the same two rectangles hovered over a plain window laid
    // over the ribbon, each in turn with a blit.
    std::vector<double> floorHover, floorBlit;
    {
        HoverFloorWindow floorWindow(hRibbon, pHover[0]->GetRect(), pHover[1]->GetRect());
        floorWindow.TimeHover(0);
        for (int i = 0; i < nTurns; ++i) {
            const double ms = floorWindow.TimeHover((i + 1) % 2);
            if (ms < 0)
                break;
            floorHover.push_back(ms);
            floorBlit.push_back(TimeWholeRepaint(hBlit, nullptr));
        }
    }
    PaintAll(pFrame->m_hWnd);
    // The pointer off the ribbon again (on the wall view, away from every
    // bar), so no control stays hot for the timings below.
    RECT viewRc = {};
    if (CWnd* pView = pFrame->GetActiveView())
        ::GetWindowRect(pView->m_hWnd, &viewRc);
    MovePointer(POINT{(viewRc.left + viewRc.right) / 2, (viewRc.top + viewRc.bottom) / 2});
    testsupport::PumpUntilSettled([&] { return pRibbon->GetHotIndex() == -1; });
    PaintAll(pFrame->m_hWnd);

    // Tab changes, between the first two tabs, each taken in turn with a blit;
    // beside each, the time its wall view spent painting.
    std::vector<double> tab, tabBlit, tabBesideWall;
    HWND hView = pFrame->GetActiveView() != nullptr ? pFrame->GetActiveView()->m_hWnd : nullptr;
    g_viewPaints = 0;
    if (hView != nullptr)
        g_viewProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(hView, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TimedViewProc)));
    for (int i = 0; i < nTurns; ++i) {
        g_viewPaintMs = 0;
        tab.push_back(profiled("tab", [&] { return TimeTabSwitch(pFrame, pRibbon, (i + 1) % 2); }));
        tabBesideWall.push_back(tab.back() - g_viewPaintMs);
        tabBlit.push_back(TimeWholeRepaint(hBlit, nullptr));
    }
    if (hView != nullptr)
        ::SetWindowLongPtrW(hView, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_viewProc));
    // The same tab changes by the real pointer's click on the tab, and their
    // floor, each in turn with a blit; the click's message spans watched.
    std::vector<double> click, clickBlit, clickFloor, clickFloorBlit;
    pFrame->SetForegroundWindow();
    testsupport::PumpUntilSettled([] { return true; });
    {
        MessageSpans spans;
        spans.Watch(hRibbon, "ribbon");
        spans.Watch(pFrame->m_hWnd, "frame");
        spans.Watch(hView, "view");
        for (int i = 0; i < nTurns; ++i) {
            const double ms = TimeTabClick(pFrame, pRibbon, (i + 1) % 2, &spans);
            if (ms < 0) {
                state.SkipWithError("a click did not choose the tab");
                break;
            }
            click.push_back(ms);
            clickBlit.push_back(TimeWholeRepaint(hBlit, nullptr));
        }
        MessageSpans::Print(int(click.size() > 0 ? click.size() : 1), Median(click));
    }
    {
        TabClickFloorWindow floorWindow(pFrame->m_hWnd, pRibbon->GetTab(1)->GetRect());
        floorWindow.TimeClick();
        for (int i = 0; i < nTurns; ++i) {
            const double ms = floorWindow.TimeClick();
            if (ms < 0)
                break;
            clickFloor.push_back(ms);
            clickFloorBlit.push_back(TimeWholeRepaint(hBlit, nullptr));
        }
    }
    PaintAll(pFrame->m_hWnd);
    MovePointer(POINT{(viewRc.left + viewRc.right) / 2, (viewRc.top + viewRc.bottom) / 2});
    testsupport::PumpUntilSettled([&] { return pRibbon->GetHotIndex() == -1; });
    pRibbon->SelectTab(0);
    testsupport::PumpUntilSettled([] { return true; });
    PaintAll(pFrame->m_hWnd);
    // Medians: a hover or a tab change that the machine's load held up
    // does not move them, nor does a blit that it held up.
    const double hoverMs = Median(hover), hoverBlitMs = Median(hoverBlit);
    const double tabMs = Median(tab), tabBlitMs = Median(tabBlit);
    state.counters["hover_ms"] = hoverMs;
    state.counters["hover_ratio"] = hoverBlitMs > 0 ? hoverMs / hoverBlitMs : 0;
    const double floorMs = Median(floorHover), floorBlitMs = Median(floorBlit);
    state.counters["hover_floor_ms"] = floorMs;
    state.counters["hover_floor_ratio"] = floorBlitMs > 0 ? floorMs / floorBlitMs : 0;
    state.counters["tab_ms"] = tabMs;
    state.counters["tab_ratio"] = tabBlitMs > 0 ? tabMs / tabBlitMs : 0;
    const double tabBesideWallMs = Median(tabBesideWall);
    state.counters["tab_beside_wall_ms"] = tabBesideWallMs;
    state.counters["view_paints_per_tab"] = double(g_viewPaints) / nTurns;
    state.counters["tab_beside_wall_ratio"] = tabBlitMs > 0 ? tabBesideWallMs / tabBlitMs : 0;
    const double clickMs = Median(click), clickBlitMs = Median(clickBlit);
    const double clickFloorMs = Median(clickFloor), clickFloorBlitMs = Median(clickFloorBlit);
    state.counters["tab_click_ms"] = clickMs;
    state.counters["tab_click_ratio"] = clickBlitMs > 0 ? clickMs / clickBlitMs : 0;
    state.counters["tab_click_floor_ms"] = clickFloorMs;
    state.counters["tab_click_floor_ratio"] = clickFloorBlitMs > 0 ? clickFloorMs / clickFloorBlitMs : 0;
    state.counters["tab_click_over_floor"] = clickFloorMs > 0 ? clickMs / clickFloorMs : 0;
    state.counters["tab_over_click_floor"] = clickFloorMs > 0 ? tabMs / clickFloorMs : 0;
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
