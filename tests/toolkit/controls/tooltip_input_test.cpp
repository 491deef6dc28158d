// The tooltip context on a toolkit button, with the toolkit's own tip
// window: the initial delay, placement inside the work area, no tip while a
// mouse button is held, texts cleaned of a trailing ellipsis, the placement
// and hit-test helpers, a tip placed under a placement rectangle, and the tip
// window raised when the pointer reaches another tool only when something
// lies above it.
#include "tests/support/input_driver.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/controls/controls_fixture.h"
#include "toolkit/controls/KitButton.h"
#include "toolkit/controls/KitControlServices.h"
#include "toolkit/controls/KitToolTipContext.h"

using toolkittest::ControlsFixture;

namespace {

class ToolTipTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        // The pointer and the active window are shared by every test process
        // on the display: these tests take turns.
        pointerLock = ::CreateMutexW(nullptr, FALSE, L"OrvantaPointerTests");
        ASSERT_NE(nullptr, pointerLock);
        ::WaitForSingleObject(pointerLock, 60000);
        ControlsFixture::SetUp();
        // Windows of other test processes share the screen: this one stays
        // on top and away from where they open.
        parent.SetWindowPos(&CWnd::wndTopMost, 500, 400, 300, 200, SWP_NOACTIVATE);
        ::SetForegroundWindow(parent.m_hWnd);
        ::SetActiveWindow(parent.m_hWnd);
    }
    void TearDown() override
    {
        ControlsFixture::TearDown();
        ::ReleaseMutex(pointerLock);
        ::CloseHandle(pointerLock);
    }
    void CreateButton(LPCTSTR tip, const CRect& rc)
    {
        ASSERT_TRUE(button.Create(L"Save", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, rc, &parent, 100));
        button.SetTooltipText(tip);
        button.GetToolTipContext()->SetStyle(2);
    }
    // Puts the cursor at a client point of the button and tells the button.
    void MoveTo(int x, int y)
    {
        testsupport::PlacePointer(button.m_hWnd, POINT{x, y});
        button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    }
    CKitToolTipContextToolTip* Tip()
    {
        return dynamic_cast<CKitToolTipContextToolTip*>(button.GetToolTipContext()->GetToolTipWnd());
    }
    bool TipShown()
    {
        CKitToolTipContextToolTip* tip = Tip();
        return tip != nullptr && ::IsWindow(tip->m_hWnd) && tip->IsWindowVisible() && tip->IsTipShown();
    }

    HANDLE pointerLock = nullptr;
    CKitButton button;
};

TEST_F(ToolTipTest, TipShowsAfterTheInitialDelay)
{
    CreateButton(L"Hi", CRect(20, 20, 120, 43));
    ASSERT_TRUE(KitIsTopLevelOwnerActive(button.m_hWnd)) << "the test window must be active";
    MoveTo(30, 10);
    ASSERT_NE(nullptr, Tip());
    PumpFor(250);
    EXPECT_FALSE(TipShown());
    PumpFor(450);
    ASSERT_TRUE(TipShown());
    EXPECT_STREQ(L"Hi", Tip()->GetCurrentItem().strText);
    CRect rc;
    Tip()->GetWindowRect(&rc);
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, rc.left);
    EXPECT_GT(rc.top, cursor.y);
    EXPECT_FALSE(testsupport::SaveScreenshot(Tip()->m_hWnd, "toolkit_tooltip").empty());
    button.SendMessage(WM_KEYDOWN, VK_SPACE, 1);  // keys hide the tip
    EXPECT_FALSE(TipShown());
}

TEST_F(ToolTipTest, TipNearTheRightEdgeEndsFourPixelsInsideTheWorkArea)
{
    const RECT work = KitGetWorkArea();
    parent.MoveWindow(work.right - 300, 400, 300, 200);  // the button ends at the work area's edge
    CreateButton(L"A tip with some words", CRect(200, 20, 300, 43));
    MoveTo(100 - 10, 10);  // 10 px from the work area's right edge
    PumpFor(700);
    ASSERT_TRUE(TipShown());
    CRect tip;
    Tip()->GetWindowRect(&tip);
    EXPECT_EQ(work.right - 4, tip.right);
}

TEST_F(ToolTipTest, NoTipWhileTheLeftButtonIsHeld)
{
    CreateButton(L"Hi", CRect(20, 20, 120, 43));
    MoveTo(30, 10);
    INPUT down = {};
    down.type = INPUT_MOUSE;
    down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    ::SendInput(1, &down, sizeof(INPUT));
    PumpFor(50);
    ASSERT_LT(::GetKeyState(VK_LBUTTON), 0);
    MoveTo(32, 11);
    PumpFor(700);
    EXPECT_FALSE(TipShown());
    INPUT up = {};
    up.type = INPUT_MOUSE;
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &up, sizeof(INPUT));
    PumpFor(50);
}

TEST_F(ToolTipTest, TrailingEllipsisIsStripped)
{
    CreateButton(L"Saving...", CRect(20, 20, 120, 43));
    MoveTo(30, 10);
    PumpFor(700);
    ASSERT_TRUE(TipShown());
    EXPECT_STREQ(L"Saving", Tip()->GetCurrentItem().strText);
}

TEST_F(ToolTipTest, StylesAndToolInformation)
{
    CKitToolTipContext* context = new CKitToolTipContext();
    EXPECT_EQ(0, context->GetStyle());
    context->SetStyle(5);
    EXPECT_EQ(DWORD(0x4000), context->GetTipStyle() & 0x7000);
    EXPECT_EQ(RGB(76, 76, 76), context->GetTipTextColor());
    context->SetStyle(2);
    EXPECT_EQ(DWORD(0x3000), context->GetTipStyle() & 0x7000);

    TOOLINFO small = {};
    small.cbSize = KIT_TOOLINFO_SIZE - 1;
    CKitToolTipContext::FillToolInfo(&small, parent.m_hWnd, CRect(1, 2, 3, 4), 7, L"x");
    EXPECT_EQ(nullptr, small.lpszText);  // too small a structure is left alone

    TOOLINFO info = {};
    info.cbSize = KIT_TOOLINFO_SIZE_EX;
    ToolTipExtraInfo extra = {};
    info.lParam = reinterpret_cast<LPARAM>(&extra);
    CKitToolTipContext::FillToolInfoEx(&info, parent.m_hWnd, CRect(1, 2, 3, 4), 7, L"text", L"Title", L"Body",
        nullptr);
    EXPECT_EQ(UINT_PTR(7), info.uId);
    EXPECT_STREQ(L"text", info.lpszText);
    EXPECT_STREQ(L"Title", extra.lpszTitle);
    EXPECT_STREQ(L"Body", extra.lpszDescription);
    free(info.lpszText);
    free(extra.lpszTitle);
    free(extra.lpszDescription);
    context->InternalRelease();
}

// A context whose one tool, with a title and a description, is to be
// placed under a wider placement rectangle (as the ribbon places a tip
// under its groups).
class PlacedToolContext : public CKitToolTipContext {
public:
    INT_PTR ToolHitTest(CWnd* pWnd, CPoint point, TOOLINFO* pToolInfo) override
    {
        if (!tool.PtInRect(point))
            return -1;
        FillToolInfoEx(pToolInfo, pWnd->m_hWnd, tool, 1, L"Routes the input", L"Route", L"Routes the input",
            nullptr);
        if (pToolInfo->cbSize == KIT_TOOLINFO_SIZE_EX && pToolInfo->lParam != 0)
            reinterpret_cast<ToolTipExtraInfo*>(pToolInfo->lParam)->rcExclude = placement;
        return 1;
    }
    CRect tool{60, 20, 120, 40};
    CRect placement{10, 10, 280, 70};
};

TEST_F(ToolTipTest, APlacedTipStartsAtTheToolUnderThePlacement)
{
    auto* context = new PlacedToolContext();
    context->SetStyle(2);
    context->ShowTitleAndDescription(TRUE);
    const CPoint at(80, 30);
    testsupport::PlacePointer(parent.m_hWnd, at);
    context->FilterMessage(&parent, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    PumpFor(700);
    auto* tip = dynamic_cast<CKitToolTipContextToolTip*>(context->GetToolTipWnd());
    ASSERT_NE(nullptr, tip);
    ASSERT_TRUE(tip->IsWindowVisible() && tip->IsTipShown());
    CRect rc;
    tip->GetWindowRect(&rc);
    POINT corner = {context->tool.left, context->placement.bottom};
    parent.ClientToScreen(&corner);
    EXPECT_EQ(corner.x, rc.left);  // the tool's left, not the placement's
    EXPECT_EQ(corner.y, rc.top);
    context->InternalRelease();
}

// A context with two tools side by side on its window.
class TwoToolContext : public CKitToolTipContext {
public:
    INT_PTR ToolHitTest(CWnd* pWnd, CPoint point, TOOLINFO* pToolInfo) override
    {
        for (int i = 0; i < 2; ++i) {
            if (tools[i].PtInRect(point)) {
                FillToolInfo(pToolInfo, pWnd->m_hWnd, tools[i], i + 1, i == 0 ? L"First" : L"Second");
                return i + 1;
            }
        }
        return -1;
    }
    CRect tools[2] = {CRect(10, 10, 60, 40), CRect(70, 10, 120, 40)};
};

// Z-order changes of one window, counted by a hook on this thread.
HWND g_watched = nullptr;
int g_zOrderChanges = 0;
LRESULT CALLBACK CountZOrderChanges(int nCode, WPARAM wParam, LPARAM lParam)
{
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (nCode == HC_ACTION && sent->hwnd == g_watched && sent->message == WM_WINDOWPOSCHANGING
        && (reinterpret_cast<const WINDOWPOS*>(sent->lParam)->flags & SWP_NOZORDER) == 0)
        ++g_zOrderChanges;
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// Whether nothing lies above the window in its band of the z-order.
bool FirstOfItsBand(HWND hWnd)
{
    const HWND hAbove = ::GetWindow(hWnd, GW_HWNDPREV);
    const auto topmost = [](HWND h) { return (::GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
    return hAbove == nullptr || (!topmost(hWnd) && topmost(hAbove));
}

TEST_F(ToolTipTest, TheTipWindowIsRaisedForANewToolOnlyWhenSomethingLiesAboveIt)
{
    auto* context = new TwoToolContext();
    context->SetStyle(2);
    auto moveTo = [&](int tool) {
        const CPoint at = context->tools[tool].CenterPoint();
        testsupport::PlacePointer(parent.m_hWnd, at);
        context->FilterMessage(&parent, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    };
    moveTo(0);
    CWnd* tip = context->GetToolTipWnd();
    ASSERT_TRUE(tip != nullptr && ::IsWindow(tip->m_hWnd));
    EXPECT_TRUE(FirstOfItsBand(tip->m_hWnd)) << "raised for the first tool";

    g_watched = tip->m_hWnd;
    g_zOrderChanges = 0;
    HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, CountZOrderChanges, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, hook);
    // Already on top: the next tool leaves the z-order as it is.
    moveTo(1);
    EXPECT_EQ(0, g_zOrderChanges);
    // A window of its band over it: the next tool raises it again.
    const bool topmost = (tip->GetExStyle() & WS_EX_TOPMOST) != 0;
    HWND cover = ::CreateWindowExW((topmost ? WS_EX_TOPMOST : 0) | WS_EX_NOACTIVATE, L"STATIC", L"", WS_POPUP,
        0, 0, 20, 20, nullptr, nullptr, nullptr, nullptr);
    ::SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ASSERT_FALSE(FirstOfItsBand(tip->m_hWnd));
    moveTo(0);
    EXPECT_EQ(1, g_zOrderChanges);
    ::UnhookWindowsHookEx(hook);
    g_watched = nullptr;
    ::DestroyWindow(cover);
    context->InternalRelease();
}

} // namespace
