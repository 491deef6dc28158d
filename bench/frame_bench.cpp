// The main window's frame: the start-up cost of creating and showing a frame
// with a ribbon, a status bar, two docking panes and a tool bar, up to the
// first paint of every bar and pane; and a whole repaint of its ribbon against
// the whole repaint of a window of the same size that only blits; and Alt up
// to the first key tip on screen against a plain window that shows as many
// popups of the same size on the same key.
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <functional>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/bench_main.h"
#include "bench/redraw_timing.h"

#include "platform/frame/FrameKeyboard.h"
#include "platform/frame/FrameWndEx.h"
#include "platform/frame/OutlookBar.h"
#include "platform/frame/RibbonBar.h"
#include "platform/frame/RibbonStatusBar.h"
#include "platform/frame/ToolBar.h"
#include "platform/frame/VisualManager.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/TreeCtrl.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitKeyboardTips.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonFacadeAdapter.h"

namespace {

class CBenchFrame : public CFrameWndEx {
public:
    CMFCRibbonBar m_ribbon;
    CMFCRibbonApplicationButton m_appButton;
    CMFCRibbonStatusBar m_status;
    CMFCOutlookBar m_outlook;
    CTreeCtrl m_tree;
    CDockablePane m_bottom;
    CListCtrl m_list;
    CMFCToolBar m_toolBar;

    // Alt and F10 alone are taken as the program's main window takes them:
    // the frame arms the key itself on its press and opens the keyboard menu
    // on its release, and a WM_CANCELMODE between the two (Wine sends one
    // for a focus-out of the foreground window) does not disarm it as it
    // does the default window procedure's.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        m_keys.SetFrame(this);
        if (m_keys.PreTranslateMessage(pMsg))
            return TRUE;
        return CFrameWndEx::PreTranslateMessage(pMsg);
    }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CFrameWndEx::OnCreate(lpCreateStruct) == -1 || !m_ribbon.Create(this))
            return -1;
        m_ribbon.SetApplicationButton(&m_appButton, CSize(45, 45));
        m_ribbon.AddMainCategory(L"System", 0, 0)->Add(new CMFCRibbonButton(1, L"Open"));
        HICON hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
        for (int c = 0; c < 4; ++c) {
            CMFCRibbonCategory* pCategory = m_ribbon.AddCategory(L"Category", 0, 0);
            for (int p = 0; p < 5; ++p) {
                CMFCRibbonPanel* pPanel = pCategory->AddPanel(L"Panel", hIcon);
                for (int e = 0; e < 4; ++e)
                    pPanel->Add(new CMFCRibbonButton(UINT(32000 + c * 100 + p * 10 + e), L"Command", hIcon));
            }
        }
        if (!m_status.Create(this))
            return -1;
        m_status.AddElement(new CMFCRibbonStatusBarPane(0, L"Ready", TRUE), L"State");
        m_status.AddExtendedElement(new CMFCRibbonButton(2, L"100%"), L"Zoom");
        auto* pSlider = new CMFCRibbonSlider(3, 150);
        pSlider->SetZoomButtons();
        m_status.AddExtendedElement(pSlider, L"Slider");
        EnableDocking(CBRS_ALIGN_ANY);
        if (!m_outlook.Create(L"Sources", this, CRect(0, 0, 280, 32000), 185, WS_CHILD | WS_VISIBLE | CBRS_LEFT))
            return -1;
        m_outlook.SetMode2003();
        m_tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES, CRect(0, 0, 10, 10), &m_outlook, 1000);
        for (int i = 0; i < 40; ++i)
            m_tree.InsertItem(L"Input");
        m_outlook.GetUnderlyingWindow()->AddTab(&m_tree, L"Source List");
        DockPane(&m_outlook);
        if (!m_bottom.Create(L"Ports", this, CRect(0, 0, 200, 200), TRUE, 1429, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM))
            return -1;
        m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 180), &m_bottom, 1);
        DockPane(&m_bottom);
        if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER))
            return -1;
        TBBUTTON buttons[4] = {};
        for (int i = 0; i < 4; ++i) {
            buttons[i].idCommand = 33009 + i;
            buttons[i].iBitmap = I_IMAGENONE;
            buttons[i].fsState = TBSTATE_ENABLED;
            buttons[i].iString = -1;
        }
        ::SendMessageW(m_toolBar.GetToolBarCtrl(), TB_ADDBUTTONSW, 4, reinterpret_cast<LPARAM>(buttons));
        m_toolBar.EnableTextLabels(TRUE);
        for (int i = 0; i < 4; ++i)
            m_toolBar.SetButtonText(i, L"Scene");
        DockPane(&m_toolBar);
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    CFrameKeyboard m_keys;
};

BEGIN_MESSAGE_MAP(CBenchFrame, CFrameWndEx)
    ON_WM_CREATE()
END_MESSAGE_MAP()

// The frame made, shown and painted whole; null (the run marked) when it
// cannot be made. It deletes itself when destroyed.
CBenchFrame* ShowFrame(benchmark::State& state)
{
    auto* pFrame = new CBenchFrame;
    if (!pFrame->Create(nullptr, L"Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1280, 800))) {
        state.SkipWithError("frame creation failed");
        return nullptr;
    }
    pFrame->ShowWindow(SW_SHOW);
    ::RedrawWindow(pFrame->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return pFrame;
}

void BM_CreateAndShowFrame(benchmark::State& state)
{
    CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerOffice2007));
    KitInstallRibbonFacadeBackEnd();  // the ribbon as the program shows it
    for (auto _ : state) {
        CBenchFrame* pFrame = ShowFrame(state);
        if (pFrame == nullptr)
            return;
        state.PauseTiming();
        pFrame->DestroyWindow();  // deletes itself
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateAndShowFrame)->Unit(benchmark::kMillisecond);

// The frame shown in the Office 2007 look with its ribbon drawn by the
// toolkit; null (the benchmark skipped) when either is missing.
CBenchFrame* ShowRibbonFrame(benchmark::State& state)
{
    CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerOffice2007));
    KitInstallRibbonFacadeBackEnd();
    CBenchFrame* pFrame = ShowFrame(state);
    if (pFrame != nullptr && KitGetFacadeRibbon(pFrame->m_ribbon) == nullptr) {
        state.SkipWithError("no toolkit ribbon");
        pFrame->DestroyWindow();
        return nullptr;
    }
    return pFrame;
}

using benchsupport::TimeWholeRepaint;

// A whole repaint of the shown ribbon divided by a whole repaint of a
// blitting window of the ribbon's size, timed alternately in one run with the
// order changing every iteration. "ratio" is the figure.
void BM_RibbonDrawAgainstBlit(benchmark::State& state)
{
    CBenchFrame* pFrame = ShowRibbonFrame(state);
    if (pFrame == nullptr)
        return;
    CKitRibbonBar* pRibbon = KitGetFacadeRibbon(pFrame->m_ribbon);
    const HWND hRibbon = pRibbon->GetSafeHwnd();
    RECT rc;
    ::GetClientRect(hRibbon, &rc);
    // Beside the frame, so neither covers the other.
    benchsupport::BlitWindow blitWindow(0, 820, rc.right, rc.bottom);
    const HWND hBlit = blitWindow.Handle();
    for (int i = 0; i < 3; ++i) {  // settle first-paint work (icons, parsed texts)
        TimeWholeRepaint(hRibbon, pRibbon);
        TimeWholeRepaint(hBlit, nullptr);
    }
    double ribbon = 0, blit = 0, ribbonKernel = 0, ribbonUser = 0;
    auto timeRibbon = [&] {
        FILETIME created, exited, kernel0, user0, kernel1, user1;
        ::GetThreadTimes(::GetCurrentThread(), &created, &exited, &kernel0, &user0);
        ribbon += TimeWholeRepaint(hRibbon, pRibbon);
        ::GetThreadTimes(::GetCurrentThread(), &created, &exited, &kernel1, &user1);
        auto ticks = [](const FILETIME& ft) { return double(ULARGE_INTEGER{{ft.dwLowDateTime, ft.dwHighDateTime}}.QuadPart); };
        ribbonKernel += ticks(kernel1) - ticks(kernel0);
        ribbonUser += ticks(user1) - ticks(user0);
    };
    benchsupport::TakeTurns(state, [&] { timeRibbon(); return true; },
                            [&] { blit += TimeWholeRepaint(hBlit, nullptr); return true; });
    const double n = double(state.iterations());
    state.counters["ribbon_ms"] = ribbon / n;
    state.counters["blit_ms"] = blit / n;
    state.counters["ratio"] = blit > 0 ? ribbon / blit : 0;
    // The share of the ribbon's thread time spent in the kernel (coarse: the
    // thread times tick in scheduler quanta).
    state.counters["ribbon_kernel_share"] = ribbonKernel + ribbonUser > 0 ? ribbonKernel / (ribbonKernel + ribbonUser) : 0;
    state.counters["width"] = rc.right;
    state.counters["height"] = rc.bottom;
    pFrame->DestroyWindow();
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageW(&msg);
}
BENCHMARK(BM_RibbonDrawAgainstBlit)->Unit(benchmark::kMillisecond)->Iterations(200);


// Dispatches every waiting message, each through the windows' pre-translation
// first as the program's loop does, until "done" holds (false after
// "timeoutMs").
bool PumpUntil(const std::function<bool()>& done, ULONGLONG timeoutMs = 5000)
{
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    MSG msg;
    while (!done()) {
        if (::GetTickCount64() > deadline)
            return false;
        if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!AfxInternalPreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
        } else {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
        }
    }
    return true;
}

// Has this thread handle X's answer to the windows' last raise and focus
// change before a key is injected. Wine gives a window the X focus when it
// becomes the foreground window, but reads X's focus events late, often many
// Alts later, in a batch: a stale focus-out of the window that is again the
// foreground came as WM_CANCELMODE, and the keyboard state that came with a
// stale focus-in (X saw no Alt: injected keys bypass it) released the Alt
// held meanwhile, whose release then came as a plain key-up: about one Alt
// on the frame in sixteen showed no tips. A pointer warp waits for X's
// answer (Wine grabs the pointer for it), by which X has sent those events;
// the wait after it handles them. The warp goes between the screen's two
// bottom-right pixels, off both windows, so the pointer never enters them.
void SettleXFocus()
{
    static int s_step = 0;
    s_step ^= 1;  // a warp to where the pointer is would not reach X
    ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1 - s_step, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
}

void InjectKey(WORD key, bool down)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    ::SendInput(1, &input, sizeof input);
}

// Shown on screen and painted: visible, nothing left to paint.
bool ShownAndPainted(HWND hWnd)
{
    return hWnd != nullptr && ::IsWindowVisible(hWnd) && !::GetUpdateRect(hWnd, nullptr, FALSE);
}

// Nothing of the window or its shown child windows waits to be painted.
bool AllPainted(HWND hWnd)
{
    if (::GetUpdateRect(hWnd, nullptr, FALSE))
        return false;
    bool painted = true;
    ::EnumChildWindows(
        hWnd,
        [](HWND hChild, LPARAM lParam) -> BOOL {
            if (!::IsWindowVisible(hChild) || !::GetUpdateRect(hChild, nullptr, FALSE))
                return TRUE;  // a hidden window is never painted
            *reinterpret_cast<bool*>(lParam) = false;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&painted));
    return painted;
}

// The plain reference: a window that, on Alt's release, makes as many
// tool-window popups as the ribbon shows tips, each of the tips' size,
// shows them and paints a short text in each.
struct PlainPopups {
    static inline std::vector<RECT> s_rects;
    static inline std::vector<HWND> s_popups;

    static LRESULT CALLBACK PopupProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCHITTEST)
            return HTTRANSPARENT;
        if (message != WM_PAINT)
            return ::DefWindowProcW(hWnd, message, wParam, lParam);
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(hWnd, &ps);
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        ::FillRect(hDC, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::FrameRect(hDC, &rc, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        ::SetBkMode(hDC, TRANSPARENT);
        ::DrawTextW(hDC, L"M", 1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ::EndPaint(hWnd, &ps);
        return 0;
    }
    static LRESULT CALLBACK OwnerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if ((message == WM_SYSKEYUP || message == WM_KEYUP) && wParam == VK_MENU) {
            for (const RECT& rc : s_rects) {
                HWND hPopup = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"OrvantaBenchTipPopup", L"", WS_POPUP, rc.left,
                    rc.top, rc.right - rc.left, rc.bottom - rc.top, hWnd, nullptr, ::GetModuleHandleW(nullptr),
                    nullptr);
                s_popups.push_back(hPopup);
            }
            for (HWND hPopup : s_popups)
                ::SetWindowPos(hPopup, nullptr, 0, 0, 0, 0,
                    SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
            return 0;
        }
        return ::DefWindowProcW(hWnd, message, wParam, lParam);
    }
    static void Hide()
    {
        for (HWND hPopup : s_popups)
            ::DestroyWindow(hPopup);
        s_popups.clear();
    }
};

// Alt pressed and released on the shown frame, timed from the release to the
// first of the ribbon's key tips shown and painted, then Escape; against the
// same on a plain window of the frame's size that shows as many popups, of
// the tips' places and sizes. Taking turns, the order changing every
// iteration. "ratio" is the figure.
void BM_KeyTipsAgainstPlainPopups(benchmark::State& state)
{
    CBenchFrame* pFrame = ShowRibbonFrame(state);
    if (pFrame == nullptr)
        return;
    CKitCommandBarSite* pSite = KitGetFacadeRibbonSite(pFrame->m_ribbon);
    pSite->GetOptions()->bShowKeyboardTips = TRUE;  // as the program's frame sets it
    auto firstTip = [pSite]() -> HWND {
        const auto& tips = pSite->GetKeyboardTips();
        return tips.empty() ? nullptr : tips.front()->GetSafeHwnd();
    };
    // The tips gone and the frame painted again after them: the next Alt
    // then finds the frame at rest, as a user's next Alt does, not with the
    // whole ribbon's repaint after Escape still to do.
    const HWND hFrame = pFrame->m_hWnd;
    CKitRibbonBar* pRibbon = KitGetFacadeRibbon(pFrame->m_ribbon);
    auto tipsGone = [pSite, pRibbon, hFrame] {
        return pSite->GetKeyboardTips().empty() && !pRibbon->IsTrackingMode() && AllPainted(hFrame);
    };
    // Escape until the ribbon has left its keyboard tracking.
    auto endTips = [&] {
        for (int i = 0; i < 3; ++i) {
            InjectKey(VK_ESCAPE, true);
            InjectKey(VK_ESCAPE, false);
            PumpUntil([] { return (::GetKeyState(VK_ESCAPE) & 0x8000) == 0; });
            if (PumpUntil(tipsGone))
                return true;
        }
        return false;
    };
    using Clock = std::chrono::steady_clock;
    // Alt on the foreground window, once it is painted whole: true when
    // "shown" came; the time from the release into "time". An Alt that shows
    // nothing within a second (none should) is counted in "missed"
    // ("missed_frame" for the frame's) and pressed again, its time left out.
    int missed = 0, missedFrame = 0;
    auto altUntil = [&missed, &missedFrame, pFrame](HWND hWnd, const std::function<bool()>& shown, Clock::duration& time) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            ::SetForegroundWindow(hWnd);
            PumpUntil([hWnd] { return ::GetForegroundWindow() == hWnd && AllPainted(hWnd); });
            SettleXFocus();
            PumpUntil([hWnd] { return AllPainted(hWnd); });
            InjectKey(VK_MENU, true);
            PumpUntil([] { return (::GetKeyState(VK_MENU) & 0x8000) != 0; });
            const auto t0 = Clock::now();
            InjectKey(VK_MENU, false);
            if (PumpUntil(shown, 1000)) {
                time += Clock::now() - t0;
                return true;
            }
            ++missed;
            if (hWnd == pFrame->m_hWnd) ++missedFrame;
        }
        return false;
    };
    // Once untimed: the tips' rectangles for the plain window's popups.
    Clock::duration unused{};
    if (!altUntil(pFrame->m_hWnd, [&] { return ShownAndPainted(firstTip()); }, unused)) {
        state.SkipWithError("no key tips");
        pFrame->DestroyWindow();
        return;
    }
    PlainPopups::s_rects.clear();  // a repetition collects them afresh
    for (CKitCommandBarKeyboardTip* pTip : pSite->GetKeyboardTips()) {
        RECT rc;
        ::GetWindowRect(pTip->GetSafeHwnd(), &rc);
        PlainPopups::s_rects.push_back(rc);
    }
    endTips();
    WNDCLASSW wc = {};
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = PlainPopups::PopupProc;
    wc.lpszClassName = L"OrvantaBenchTipPopup";
    ::RegisterClassW(&wc);
    wc.style = 0;
    wc.lpfnWndProc = PlainPopups::OwnerProc;
    wc.lpszClassName = L"OrvantaBenchTipOwner";
    ::RegisterClassW(&wc);
    RECT frameRect;
    ::GetWindowRect(pFrame->m_hWnd, &frameRect);
    const HWND hPlain = ::CreateWindowExW(0, L"OrvantaBenchTipOwner", L"plain", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
        frameRect.left, frameRect.top, frameRect.right - frameRect.left, frameRect.bottom - frameRect.top, nullptr,
        nullptr, wc.hInstance, nullptr);
    ::UpdateWindow(hPlain);
    Clock::duration tips{}, plain{};
    auto timeTips = [&] {
        ::SetWindowPos(pFrame->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        bool ok = altUntil(pFrame->m_hWnd, [&] { return ShownAndPainted(firstTip()); }, tips);
        return endTips() && ok;
    };
    auto timePlain = [&] {
        ::SetWindowPos(hPlain, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        bool ok = altUntil(hPlain, [] { return !PlainPopups::s_popups.empty()
                                              && ShownAndPainted(PlainPopups::s_popups.front()); }, plain);
        PlainPopups::Hide();
        PumpUntil([hPlain] { return AllPainted(hPlain); });
        return ok;
    };
    bool shown = true;
    benchsupport::TakeTurns(state, [&] { return shown = timeTips(); }, [&] { return shown = timePlain(); });
    if (!shown)
        state.SkipWithError("a key tip or popup did not show");
    const double n = double(state.iterations());
    auto ms = [n](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count() / n; };
    state.counters["tips_ms"] = ms(tips);
    state.counters["plain_ms"] = ms(plain);
    state.counters["ratio"] = ms(tips) / ms(plain);
    state.counters["popups"] = double(PlainPopups::s_rects.size());
    state.counters["missed"] = missed;
    state.counters["missed_frame"] = missedFrame;
    ::DestroyWindow(hPlain);
    pFrame->DestroyWindow();
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageW(&msg);
}
BENCHMARK(BM_KeyTipsAgainstPlainPopups)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

ORVANTA_BENCHMARK_MAIN();
