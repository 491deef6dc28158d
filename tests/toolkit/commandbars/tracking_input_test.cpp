// Tracking (menu) mode with real input, which the keyboard and mouse
// managers' hooks see: access keys move the hot control of a tracking bar
// and Alt ends tracking without reaching the focused window; the pointer
// moves the hot control (of a bar that does not track, until it leaves)
// and a click outside ends a popup's nested loop.
// Also what must stay tracking for a while (the hover timer, the nested
// loop's end on WM_QUIT and on a message taken after tracking ended): a
// window of another test would take the activation, which ends tracking.
// The tests drive the real pointer and keyboard: they run alone.
#include "tests/toolkit/commandbars/tracking_fixture.h"

#include "tests/support/input_driver.h"

using namespace trackingtest;
using namespace testsupport;

namespace {

TEST_F(TrackingFixture, AccessKeysMoveTheHotControlAndAltEndsTrackingUnseen)
{
    struct Case {
        const char* what;
        int type;
        BOOL withSite;
    };
    // A tool bar asks its site's search across bars; a menu bar and a bar
    // without a site search themselves.
    const Case cases[] = {
        {"tool bar with a site", barTypeNormal, TRUE},
        {"menu bar with a site", barTypeMenuBar, TRUE},
        {"bar without a site", barTypeNormal, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeBar({L"&File", L"&Format", L"&Edit"}, c.type, c.withSite);
        PlacePointer(frame->m_hWnd, {250, 150});  // on the frame, off the bar
        ASSERT_EQ(frame->m_hWnd, ::GetFocus());
        frame->keys.clear();

        bar->SetTrackingMode(trackingOn, FALSE, TRUE);
        ASSERT_EQ(-1, bar->GetHotIndex());
        PressKey('F');
        EXPECT_TRUE(PumpUntil([&] { return bar->GetHotIndex() == 0; }, 2000));
        EXPECT_EQ(2, bar->GetControl(0)->GetSelected());  // hot from the keyboard
        PressKey('F');
        EXPECT_TRUE(PumpUntil([&] { return bar->GetHotIndex() == 1; }, 2000));
        EXPECT_TRUE(bar->IsTrackingMode());  // two matches: nothing executes

        PressKey(VK_MENU);
        EXPECT_TRUE(PumpUntil([&] { return !bar->IsTrackingMode(); }, 2000));
        PumpFor(100);
        EXPECT_TRUE(frame->keys.empty());  // neither the letters nor Alt reached the frame
        EXPECT_FALSE(CKitKeyboardManager::GetInstance()->IsKeyboardHooked());
        EXPECT_TRUE(CKitMouseManager::GetInstance()->IsTrackedEmpty());

        // Without tracking, the keys are the focused window's again.
        PressKey('F');
        EXPECT_TRUE(PumpUntil([&] { return !frame->keys.empty(); }, 2000));
        EXPECT_EQ(-1, bar->GetHotIndex());
        bar->DestroyWindow();
        bar->InternalRelease();
        bar = nullptr;
    }
}

TEST_F(TrackingFixture, ThePointerMovesTheHotControlAndAClickOutsideEndsTheNestedLoop)
{
    MakeBar({L"&File", L"&Format", L"&Edit"});
    PlacePointer(frame->m_hWnd, {250, 150});
    bar->SetTrackingMode(trackingOn, FALSE, FALSE);

    const CRect format = bar->GetControl(1)->GetRect();
    MouseMove(bar->m_hWnd, format.CenterPoint());
    EXPECT_TRUE(PumpUntil([&] { return bar->GetHotIndex() == 1; }, 2000));
    EXPECT_EQ(1, bar->GetControl(1)->GetSelected());  // hot from the mouse
    MouseMove(frame->m_hWnd, {250, 150});  // off the bar: it stays while tracking
    PumpFor(100);
    EXPECT_EQ(1, bar->GetHotIndex());

    // A press on the frame while the loop runs ends tracking; the press
    // still reaches the frame.
    struct Press {
        static void CALLBACK Send(HWND hWnd, UINT, UINT_PTR id, DWORD)
        {
            ::KillTimer(hWnd, id);
            INPUT input[2] = {};
            input[0].type = input[1].type = INPUT_MOUSE;
            input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
            input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
            ::SendInput(2, input, sizeof(INPUT));
        }
    };
    ::SetTimer(frame->m_hWnd, 1, 50, &Press::Send);
    const DWORD start = ::GetTickCount();
    bar->PumpWhileTracking();
    // The press ends the loop; one that missed it would run on without end.
    EXPECT_LT(::GetTickCount() - start, 20000u);
    EXPECT_FALSE(bar->IsTrackingMode());
    EXPECT_EQ(-1, bar->GetHotIndex());
    EXPECT_TRUE(PumpUntil([&] { return frame->lButtonDowns == 1; }, 2000));
}

TEST_F(TrackingFixture, ABarThatDoesNotTrackFollowsThePointerUntilItLeaves)
{
    MakeBar({L"&File", L"&Format", L"&Edit"});
    PlacePointer(frame->m_hWnd, {250, 150});
    ASSERT_EQ(frame->m_hWnd, ::GetActiveWindow());  // a bar of the active window

    MouseMove(bar->m_hWnd, bar->GetControl(2)->GetRect().CenterPoint());
    EXPECT_TRUE(PumpUntil([&] { return bar->GetHotIndex() == 2; }, 2000));
    EXPECT_EQ(1, bar->GetControl(2)->GetSelected());
    EXPECT_FALSE(bar->IsTrackingMode());

    // Off the bar: the emulated mouse leave clears the hot control.
    MouseMove(frame->m_hWnd, {250, 150});
    EXPECT_TRUE(PumpUntil([&] { return bar->GetHotIndex() == -1; }, 2000));
    EXPECT_EQ(0, bar->GetControl(2)->GetSelected());
}

// A popup control that counts its hovers.
class HoverControl : public PopupControl {
public:
    void OnMouseHover() override { ++hovers; }
    int hovers = 0;
};

TEST_F(TrackingFixture, HoveringAControlFromTheMouseRunsItsHoverAfter300Ms)
{
    MakeBar({L"&A"});
    HoverControl* control = new HoverControl();
    bar->GetControls()->Add(control, 300);
    control->SetRect(CRect(100, 0, 140, 20));
    bar->SetTrackingMode(trackingOn, FALSE, FALSE);

    // From the keyboard: no hover.
    bar->SetHotIndex(1, TRUE);
    PumpFor(400);
    EXPECT_EQ(0, control->hovers);
    bar->SetHotIndex(-1, 0);

    const DWORD start = ::GetTickCount();
    bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(120, 10));
    EXPECT_EQ(1, bar->GetHotIndex());
    EXPECT_EQ(1, control->GetSelected());  // hot from the mouse
    EXPECT_TRUE(PumpUntil([&] { return control->hovers == 1; }, 3000));
    EXPECT_GE(::GetTickCount() - start, 250u);

    // Off every control the hot control stays while the bar tracks.
    bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(390, 10));
    EXPECT_EQ(1, bar->GetHotIndex());
    PumpFor(400);
    EXPECT_EQ(1, control->hovers);  // the timer ran once
}

// Counts the messages posted to it.
struct Counter {
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_KICKIDLE)
            ++kickIdle;
        if (message == WM_APP + 2)
            ++app;
        return ::DefWindowProcW(hWnd, message, wParam, lParam);
    }
    static int kickIdle, app;
};
int Counter::kickIdle = 0;
int Counter::app = 0;

CKitCommandBar* g_barToEnd = nullptr;
HHOOK g_getMessageHook = nullptr;

// Ends tracking while the loop takes WM_APP + 2 off the queue.
LRESULT CALLBACK EndTrackingOnTake(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == WM_APP + 2 && g_barToEnd != nullptr) {
        g_barToEnd->ExitTracking();
        g_barToEnd = nullptr;
    }
    return ::CallNextHookEx(g_getMessageHook, code, wParam, lParam);
}

TEST_F(TrackingFixture, TheNestedLoopDropsKickIdleAndGivesBackAMessageTakenAfterTrackingEnded)
{
    MakeBar({L"&A"});
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &Counter::Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TrackingCounter";
    ::RegisterClassW(&wc);
    HWND target = ::CreateWindowExW(0, L"TrackingCounter", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
        ::GetModuleHandleW(nullptr), nullptr);
    Counter::kickIdle = Counter::app = 0;
    g_getMessageHook = ::SetWindowsHookExW(WH_GETMESSAGE, &EndTrackingOnTake, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, g_getMessageHook);

    bar->SetTrackingMode(trackingOn, FALSE, TRUE);
    g_barToEnd = bar;
    ::PostMessageW(target, WM_KICKIDLE, 0, 0);
    ::PostMessageW(target, WM_APP + 2, 0, 0);
    bar->PumpWhileTracking();
    EXPECT_FALSE(bar->IsTrackingMode());
    EXPECT_EQ(0, Counter::app);
    PumpMessages();
    EXPECT_EQ(1, Counter::app);  // not lost
    EXPECT_EQ(0, Counter::kickIdle);

    ::UnhookWindowsHookEx(g_getMessageHook);
    ::DestroyWindow(target);
}

TEST_F(TrackingFixture, QuitEndsTheNestedLoopAndStaysForTheThreadsLoop)
{
    MakeBar({L"&A"});
    bar->SetTrackingMode(trackingOn, FALSE, TRUE);
    ::PostQuitMessage(7);
    bar->PumpWhileTracking();
    MSG msg = {};
    ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(7u, msg.wParam);
}

} // namespace
