// The keyboard and mouse managers with real input (their hooks see only
// that): clicks outside the tracked bars close them, clicks on a bar, in a
// trusted window or an input-method window do not; a locked outer popup
// closes only the inner ones; a swallowed release; moves forwarded to the
// tracking bar; Alt closing the menus; keys left to the focused window;
// mouse-leave emulation; the tracked-bar list, its locks and closing on
// deactivation. The tests drive the real pointer (leaving tracking also sets
// it where it is, so the next move is reported): they run alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Wnd.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitHookManager.h"
#include "toolkit/commandbars/KitInputManagers.h"

using namespace testsupport;

namespace {

// A tracking bar: it leaves the manager's tracked list when it leaves
// tracking (unless told to stay listed) and records how often it left, the
// hot index it was given last and the mouse moves forwarded to it.
class TrackedBar : public CKitCommandBar {
public:
    void ExitTracking() override
    {
        ++m_nExits;
        CKitCommandBar::ExitTracking();
        if (m_bLeaves)
            CKitMouseManager::GetInstance()->RemoveTrackedBar(this);
    }
    BOOL SetHotIndex(int nIndex, int bKeyboard) override
    {
        m_nLastHot = nIndex;
        return CKitCommandBar::SetHotIndex(nIndex, bKeyboard);
    }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == WM_MOUSEMOVE)
            m_moves.push_back(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return CKitCommandBar::OnWndMsg(message, wParam, lParam, pResult);
    }

    int m_nExits = 0;
    int m_nLastHot = 99;
    BOOL m_bLeaves = TRUE;
    std::vector<CPoint> m_moves;
};

class MouseManagerTest : public testing::Test {
protected:
    void TearDown() override
    {
        mouse->CloseAllTracked();
        mouse->SetClearHotBar(nullptr);
    }
    CKitMouseManager* mouse = CKitMouseManager::GetInstance();
    TrackedBar outer, inner, other;
};

TEST_F(MouseManagerTest, TrackedListAndClosingEveryBar)
{
    EXPECT_TRUE(mouse->IsMouseHooked());  // for the manager's whole life
    mouse->SetClearHotBar(&other);
    mouse->AddTrackedBar(&outer);
    EXPECT_EQ(-1, other.m_nLastHot);  // tracking started elsewhere: its hot control goes
    other.m_nLastHot = 99;
    mouse->AddTrackedBar(&inner);
    mouse->AddTrackedBar(&inner);
    EXPECT_EQ(99, other.m_nLastHot);  // only when the first bar starts
    EXPECT_EQ((CKitMouseManager::CTrackArray{&outer, &inner}), mouse->GetTrackedBars());

    inner.m_bLeaves = FALSE;  // a bar that stays listed cannot stall the loop
    mouse->CloseAllTracked();
    EXPECT_TRUE(mouse->IsTrackedEmpty());
    EXPECT_EQ(1, outer.m_nExits);
    EXPECT_EQ(1, inner.m_nExits);
    EXPECT_EQ(-1, CKitMouseManager::GetLastPoint().x);  // reset with the last bar
}

TEST_F(MouseManagerTest, LocksAndClosingTheUnlockedBars)
{
    EXPECT_FALSE(mouse->IsLocked(nullptr));  // nothing tracked
    mouse->AddTrackedBar(&outer);
    mouse->LockTrackedBars(TRUE);  // the outer bar runs something modal
    mouse->AddTrackedBar(&inner);
    struct Case {
        const CKitCommandBar* bar;
        BOOL locked;
    };
    const Case cases[] = {{nullptr, TRUE}, {&outer, TRUE}, {&inner, FALSE}, {&other, TRUE}};
    for (const Case& c : cases)
        EXPECT_EQ(c.locked, mouse->IsLocked(c.bar));

    mouse->CloseUnlocked();
    EXPECT_EQ(0, outer.m_nExits);
    EXPECT_EQ(1, inner.m_nExits);
    EXPECT_EQ(CKitMouseManager::CTrackArray{&outer}, mouse->GetTrackedBars());

    mouse->LockTrackedBars(FALSE);
    EXPECT_EQ(0, outer.m_nModalDepth);
    mouse->AddTrackedBar(&inner);
    mouse->CloseUnlocked();  // the first bar is not locked: nothing closes
    EXPECT_EQ(2u, mouse->GetTrackedBars().size());
}

TEST_F(MouseManagerTest, TheApplicationLosingActivationClosesTheMenus)
{
    // The deactivation is seen by the keyboard manager's window hook, which
    // exists while a client is registered.
    struct Quiet : CKitHookManagerHookAble {
        int OnHookMessage(HWND, UINT, WPARAM&, LPARAM&, LRESULT&) override { return 0; }
    } client;
    CKitKeyboardManager* keyboard = CKitKeyboardManager::GetInstance();
    keyboard->AddClient(&client);
    ASSERT_TRUE(outer.CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), L"bar", WS_POPUP, CRect(0, 0, 50, 20),
        nullptr, 0));
    mouse->AddTrackedBar(&outer);
    outer.SendMessage(WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_FALSE(mouse->IsTrackedEmpty());
    outer.SendMessage(WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_TRUE(mouse->IsTrackedEmpty());
    keyboard->RemoveClient(&client);
    outer.DestroyWindow();
}

// Plain windows that count what reaches them.
struct Counts {
    int lbuttonUp = 0;
    int mouseLeave = 0;
    std::vector<WPARAM> keys;  // WM_KEYDOWN and WM_SYSKEYDOWN
};
Counts g_counts;

LRESULT CALLBACK CountingProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    switch (nMessage) {
    case WM_LBUTTONUP:
        ++g_counts.lbuttonUp;
        break;
    case WM_MOUSELEAVE:
        ++g_counts.mouseLeave;
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        g_counts.keys.push_back(wParam);
        return 0;
    default:
        break;
    }
    return ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
}

HWND MakePlain(const wchar_t* className, UINT classStyle, RECT rc)
{
    WNDCLASSW wc = {};
    if (!::GetClassInfoW(::GetModuleHandleW(nullptr), className, &wc)) {
        wc.style = classStyle;
        wc.lpfnWndProc = &CountingProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = className;
        ::RegisterClassW(&wc);
    }
    return ::CreateWindowExW(WS_EX_TOOLWINDOW, className, L"", WS_POPUP | WS_VISIBLE, rc.left, rc.top,
        rc.right - rc.left, rc.bottom - rc.top, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

class InputManagers : public testing::Test {
protected:
    void SetUp() override
    {
        g_counts = Counts();
        target = MakePlain(L"InputManagersTarget", 0, {400, 100, 600, 300});
        trusted = MakePlain(L"InputManagersTarget", 0, {100, 300, 300, 400});
        ime = MakePlain(L"InputManagersIme", CS_IME, {650, 100, 750, 200});
        ASSERT_TRUE(outer.CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), L"outer", WS_POPUP | WS_VISIBLE,
            CRect(100, 100, 300, 200), nullptr, 0));
        ASSERT_TRUE(inner.CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), L"inner", WS_POPUP | WS_VISIBLE,
            CRect(100, 450, 300, 550), nullptr, 0));
        ::SetForegroundWindow(target);
        ::SetFocus(target);
        MouseMove(target, {150, 150});  // the pointer starts somewhere known
        PumpFor(50);
    }
    void TearDown() override
    {
        mouse->CloseAllTracked();
        mouse->SetIgnoreNextButtonUp(FALSE);
        mouse->TrackMouseLeave(nullptr);
        while (mouse->GetLockCount() > 0)
            mouse->UnlockMouseMove();
        outer.DestroyWindow();
        inner.DestroyWindow();
        ::DestroyWindow(target);
        ::DestroyWindow(trusted);
        ::DestroyWindow(ime);
    }

    CKitMouseManager* mouse = CKitMouseManager::GetInstance();
    TrackedBar outer, inner;
    HWND target = nullptr, trusted = nullptr, ime = nullptr;
};

TEST_F(InputManagers, AClickClosesTheMenusOnlyOutsideBarsTrustedAndInputMethodWindows)
{
    mouse->AddTrustedWindow(trusted);
    struct Case {
        const char* where;
        HWND hWnd;
        BOOL stillTracked;
    };
    const Case cases[] = {
        {"on the tracking bar", outer.GetSafeHwnd(), TRUE},
        {"in a trusted window", trusted, TRUE},
        {"in an input-method window", ime, TRUE},
        {"elsewhere", target, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        mouse->AddTrackedBar(&outer);
        MouseClick(c.hWnd, {20, 20});
        EXPECT_EQ(c.stillTracked, mouse->IsTrackedBar(&outer));
        mouse->CloseAllTracked();
    }

    // The question a tracking bar's own loop asks about a press.
    mouse->AddTrackedBar(&outer);
    MouseMove(target, {20, 20});
    MSG press = {target, WM_LBUTTONDOWN};
    MSG move = {target, WM_MOUSEMOVE};
    EXPECT_TRUE(mouse->ShouldCloseOnClick(&outer, &press));
    EXPECT_FALSE(mouse->ShouldCloseOnClick(&outer, &move));
    // Of the middle button only a press in a client area (the mouse hook
    // closes the menus on a non-client one).
    MSG middle = {target, WM_MBUTTONDOWN};
    MSG ncMiddle = {target, WM_NCMBUTTONDOWN};
    EXPECT_TRUE(mouse->ShouldCloseOnClick(&outer, &middle));
    EXPECT_FALSE(mouse->ShouldCloseOnClick(&outer, &ncMiddle));
    MouseMove(trusted, {20, 20});
    EXPECT_FALSE(mouse->ShouldCloseOnClick(&outer, &press));
    MouseMove(outer.GetSafeHwnd(), {20, 20});
    EXPECT_FALSE(mouse->ShouldCloseOnClick(&outer, &press));
    EXPECT_EQ(&outer, mouse->FindTrackedBarAt(CPoint(120, 120)));
    EXPECT_EQ(nullptr, mouse->FindTrackedBarAt(CPoint(500, 150)));
    mouse->RemoveTrustedWindow(trusted);
}

TEST_F(InputManagers, AClickOnALockedOuterPopupClosesOnlyTheInnerOnes)
{
    mouse->AddTrackedBar(&outer);
    mouse->LockTrackedBars(TRUE);
    mouse->AddTrackedBar(&inner);
    MouseClick(outer.GetSafeHwnd(), {20, 20});
    EXPECT_TRUE(mouse->IsTrackedBar(&outer));
    EXPECT_FALSE(mouse->IsTrackedBar(&inner));
    EXPECT_EQ(0, outer.m_nExits);
    mouse->LockTrackedBars(FALSE);
}

TEST_F(InputManagers, TheReleaseOfTheButtonThatOpenedAPopupIsSwallowed)
{
    MouseMove(target, {30, 30});
    mouse->SetIgnoreNextButtonUp(TRUE);
    INPUT up = {};
    up.type = INPUT_MOUSE;
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &up, sizeof(up));
    PumpFor(50);
    EXPECT_EQ(0, g_counts.lbuttonUp);
    EXPECT_FALSE(mouse->IsIgnoreNextButtonUp());

    MouseClick(target, {30, 30});  // the next release reaches the window
    EXPECT_EQ(1, g_counts.lbuttonUp);
}

// A popup that stops tracking ends the release it was to swallow, though
// the menu it opened from still tracks: that release then reaches the
// window under the pointer.
TEST_F(InputManagers, APopupLeavingTrackingEndsTheSwallowedRelease)
{
    mouse->AddTrackedBar(&outer);
    mouse->AddTrackedBar(&inner);
    mouse->SetIgnoreNextButtonUp(TRUE);
    mouse->RemoveTrackedBar(&inner);
    EXPECT_TRUE(mouse->IsTrackedBar(&outer));
    EXPECT_FALSE(mouse->IsIgnoreNextButtonUp());

    MouseMove(target, {30, 30});
    INPUT up = {};
    up.type = INPUT_MOUSE;
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &up, sizeof(up));
    PumpFor(50);
    EXPECT_EQ(1, g_counts.lbuttonUp);
}

TEST_F(InputManagers, MovesOutsideTheBarsGoToTheTrackingBarInItsClientCoordinates)
{
    mouse->AddTrackedBar(&outer);
    outer.m_moves.clear();
    MouseMove(target, {50, 60});
    ASSERT_FALSE(outer.m_moves.empty());
    EXPECT_EQ(CPoint(400 + 50 - 100, 100 + 60 - 100), outer.m_moves.back());
    EXPECT_TRUE(mouse->IsTrackedBar(&outer));  // a move closes nothing
}

// A keyboard client that answers as told and logs the keys it sees.
class KeyClient : public CKitHookManagerHookAble {
public:
    int OnHookMessage(HWND, UINT, WPARAM& wParam, LPARAM&, LRESULT&) override
    {
        m_keys.push_back(wParam);
        return m_answer;
    }
    int m_answer = 0;
    std::vector<WPARAM> m_keys;
};

TEST_F(InputManagers, KeysGoToTheClientsFirstAndAltClosesTheMenus)
{
    CKitKeyboardManager* keyboard = CKitKeyboardManager::GetInstance();
    KeyClient client;
    keyboard->AddClient(&client);
    ASSERT_EQ(target, ::GetFocus());

    struct Case {
        int answer;
        BOOL reachesWindow;
    };
    const Case cases[] = {{0, FALSE}, {1, FALSE}, {2, TRUE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        client.m_answer = c.answer;
        client.m_keys.clear();
        g_counts.keys.clear();
        PressKey('K');
        PumpFor(50);
        EXPECT_EQ(std::vector<WPARAM>{'K'}, client.m_keys);
        EXPECT_EQ(c.reachesWindow, !g_counts.keys.empty());
    }

    // Alt while a menu is open closes it and never reaches the window.
    mouse->AddTrackedBar(&outer);
    client.m_keys.clear();
    g_counts.keys.clear();
    PressKey(VK_MENU);
    PumpFor(50);
    EXPECT_FALSE(mouse->IsTrackedBar(&outer));
    EXPECT_TRUE(g_counts.keys.empty());
    EXPECT_TRUE(client.m_keys.empty());

    // While locked, Alt is the clients' to handle.
    mouse->AddTrackedBar(&outer);
    mouse->LockMouseMove();
    client.m_answer = 1;
    PressKey(VK_MENU);
    PumpFor(50);
    EXPECT_TRUE(mouse->IsTrackedBar(&outer));
    EXPECT_EQ(std::vector<WPARAM>{VK_MENU}, client.m_keys);
    mouse->UnlockMouseMove();
    keyboard->RemoveClient(&client);

    // Without clients the keys are the window's again.
    g_counts.keys.clear();
    PressKey('K');
    PumpFor(50);
    EXPECT_EQ(std::vector<WPARAM>{'K'}, g_counts.keys);
}

TEST_F(InputManagers, MouseLeaveIsPostedWhenThePointerLeavesTheWatchedWindow)
{
    MouseMove(target, {20, 20});
    mouse->TrackMouseLeave(target);
    PumpFor(150);  // three ticks inside: the watch goes on
    EXPECT_EQ(0, g_counts.mouseLeave);
    EXPECT_EQ(target, mouse->GetMouseLeaveWindow());

    MouseMove(outer.GetSafeHwnd(), {20, 20});
    EXPECT_TRUE(PumpUntil([] { return g_counts.mouseLeave == 1; }, 2000));
    EXPECT_EQ(nullptr, mouse->GetMouseLeaveWindow());

    // Watching another window tells the previous one at once.
    MouseMove(target, {20, 20});
    mouse->TrackMouseLeave(target);
    mouse->TrackMouseLeave(trusted);
    EXPECT_EQ(2, g_counts.mouseLeave);
    mouse->TrackMouseLeave(nullptr);
}

} // namespace
