// The ribbon facade shown through the toolkit ribbon, with the real
// pointer: resting on a ribbon button shows its tip, naming the command,
// within the system's tooltip delay (judged against a plain timer of that
// delay: a loaded machine makes both late); a move lights a control only while the
// frame is active, judged on each move; the cursor over the ribbon and over
// other children of the frame is the class cursor of the window under it.
#include "tests/toolkit/ribbon/facade_fixture.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "tests/support/input_driver.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/controls/KitToolTipContext.h"

using namespace facadetest;
using testsupport::PumpFor;
using testsupport::PumpUntil;

namespace {

// A guard against a hang only: the waits end when what they wait for came.
constexpr DWORD kHangMs = 30000;

// The text the tip window shows (the platform's control or the toolkit's).
std::wstring TipText(CWnd* tip)
{
    if (auto* own = dynamic_cast<CKitToolTipContextToolTip*>(tip))
        return own->IsTipShown() ? std::wstring(own->GetToolText(&own->m_currentItem).GetString()) : std::wstring();
    wchar_t text[256] = L"";
    TOOLINFOW info = {};
    info.cbSize = TTTOOLINFOW_V1_SIZE;
    info.lpszText = text;
    if (!::SendMessageW(tip->GetSafeHwnd(), TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&info)))
        return std::wstring();
    return text;
}

TEST_F(FacadeTest, ATipNamesTheCommandOfTheButtonThePointerRestsOn)
{
    frame->SetForegroundWindow();
    Idle();
    CKitToolTipContext* context = KitGetFacadeRibbonSite(frame->ribbon)->GetToolTipContext();
    ASSERT_NE(context, nullptr);
    struct Case {
        UINT id;
        const wchar_t* tip;
    } cases[] = {
        {ID_SNAP, L"Snap to window Or girdlines"},  // no tip of its own: the caption
        {ID_SMALL, L"Refresh the wall"},
    };
    const DWORD delay = ::GetDoubleClickTime();  // a tip's initial delay
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        testsupport::ParkPointer();
        PumpFor(100);
        const CRect rc = frame->ribbon.FindByID(c.id)->GetRect();
        ASSERT_TRUE(testsupport::MouseMoveHandled(ribbon->GetSafeHwnd(), rc.CenterPoint())) << "the move never came";
        // A plain timer of the delay, set as the move was handled: when this
        // thread's timers come on this machine now (late under load).
        static DWORD s_plainAt;
        s_plainAt = 0;
        const DWORD start = ::GetTickCount();
        ::SetTimer(nullptr, 0, delay, +[](HWND, UINT, UINT_PTR id, DWORD) {
            ::KillTimer(nullptr, id);
            s_plainAt = ::GetTickCount();
        });
        ASSERT_TRUE(PumpUntil(
            [&] {
                CWnd* tip = context->GetToolTipWnd();
                return tip != nullptr && tip->IsWindowVisible() && !TipText(tip).empty();
            },
            kHangMs))
            << "no tip";
        const DWORD elapsed = ::GetTickCount() - start;
        EXPECT_EQ(TipText(context->GetToolTipWnd()), std::wstring(c.tip));
        ASSERT_TRUE(PumpUntil([] { return s_plainAt != 0; }, kHangMs));
        // It came with the delay, not long after: within a second and a half
        // of the plain timer.
        EXPECT_LE(elapsed, s_plainAt - start + 1500) << "plain timer after " << s_plainAt - start << " ms";
    }
    testsupport::ParkPointer();
}

// Whether the frame is active is judged afresh on every move: a move while
// another window is active lights nothing, the next one after the frame is
// active again lights what it reaches, and over a control the cursor the
// ribbon's class gives is set on each move, a split button's and a plain
// button's alike.
TEST_F(FacadeTest, AMoveLightsAControlOnlyWhileTheFrameIsActiveJudgedOnEachMove)
{
    frame->SetForegroundWindow();
    Idle();
    CKitControl* snap = ControlOf(ID_SNAP);
    CKitControl* small = ControlOf(ID_SMALL);
    CKitControl* drop = ControlOf(ID_DROP);
    ASSERT_NE(snap, nullptr);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(drop, nullptr);
    // What each move left lit, read as its handling ends (the bar's leave
    // watch clears a hot control of an inactive frame a little later).
    static CKitRibbonBar* s_ribbon;
    static WNDPROC s_proc;
    static std::vector<int> s_hotAfterMove;
    s_ribbon = ribbon;
    s_hotAfterMove.clear();
    s_proc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(ribbon->GetSafeHwnd(), GWLP_WNDPROC,
        reinterpret_cast<LONG_PTR>(+[](HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            const LRESULT result = ::CallWindowProcW(s_proc, hWnd, message, wParam, lParam);
            if (message == WM_MOUSEMOVE)
                s_hotAfterMove.push_back(s_ribbon->GetHotIndex());
            return result;
        })));
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, L"Static", L"other", WS_POPUP | WS_VISIBLE, CRect(950, 0, 1050, 100), nullptr, 0));
    const HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
    auto moveOnto = [&](CKitControl* control) {
        s_hotAfterMove.clear();
        return testsupport::MouseMoveHandled(ribbon->GetSafeHwnd(), control->GetRect().CenterPoint()) &&
            !s_hotAfterMove.empty();
    };
    // Once another window is active, the leave watch has let the control
    // lit before go: waited for, not given a fixed time a loaded machine
    // overruns (the move after would read the control still lit).
    auto activate = [&](CWnd* wnd) {
        wnd->SetForegroundWindow();
        ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == wnd->m_hWnd; }, kHangMs));
        PumpFor(30);
        if (wnd != frame)
            ASSERT_TRUE(PumpUntil([&] { return ribbon->GetHotIndex() == -1; }, kHangMs))
                << "the lit control stays lit";
    };
    const struct Step {
        CWnd* active;
        CKitControl* onto;
        int hot;  // the ribbon's hot index after the move
    } steps[] = {
        {frame, snap, snap->GetIndex()},
        {frame, drop, drop->GetIndex()},
        {frame, small, small->GetIndex()},
        {&other, snap, -1},
        {&other, drop, -1},
        {frame, snap, snap->GetIndex()},
        {frame, drop, drop->GetIndex()},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "onto " << step.onto->GetId() << (step.active == frame ? " active" : " inactive"));
        if (::GetForegroundWindow() != step.active->m_hWnd)
            activate(step.active);
        ::SetCursor(nullptr);
        ASSERT_TRUE(moveOnto(step.onto)) << "the move never reached the ribbon";
        EXPECT_EQ(s_hotAfterMove.back(), step.hot);
        EXPECT_EQ(::GetCursor(), arrow);
    }
    ::SetWindowLongPtrW(ribbon->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_proc));
    other.DestroyWindow();
    testsupport::ParkPointer();
}

// The frame answers a child's cursor question by the child's own class
// cursor, through a window between them too, and sets none over its own
// client area where its class has none to give.
TEST_F(FacadeTest, TheCursorOverAChildOfTheFrameIsThatChildsClassCursor)
{
    const HCURSOR cross = ::LoadCursorW(nullptr, IDC_CROSS), wait = ::LoadCursorW(nullptr, IDC_WAIT);
    auto registerClass = [](const wchar_t* name, HCURSOR cursor) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = cursor;
        wc.lpszClassName = name;
        ::RegisterClassW(&wc);
    };
    registerClass(L"FacadeCursorCross", cross);
    registerClass(L"FacadeCursorWait", wait);
    registerClass(L"FacadeCursorNone", nullptr);
    CRect client;
    frame->GetClientRect(&client);
    const int top = client.bottom - 120;
    const HWND hCross = ::CreateWindowExW(0, L"FacadeCursorCross", L"", WS_CHILD | WS_VISIBLE, 10, top, 80, 80,
        frame->m_hWnd, nullptr, nullptr, nullptr);
    // A child of a window with another cursor: its own still shows.
    const HWND hOuter = ::CreateWindowExW(0, L"FacadeCursorWait", L"", WS_CHILD | WS_VISIBLE, 120, top, 200, 100,
        frame->m_hWnd, nullptr, nullptr, nullptr);
    const HWND hInner = ::CreateWindowExW(0, L"FacadeCursorCross", L"", WS_CHILD | WS_VISIBLE, 10, 10, 60, 60, hOuter,
        nullptr, nullptr, nullptr);
    // A child whose class has no cursor, inside the one with the wait cursor.
    const HWND hBare = ::CreateWindowExW(0, L"FacadeCursorNone", L"", WS_CHILD | WS_VISIBLE, 100, 10, 60, 60, hOuter,
        nullptr, nullptr, nullptr);
    ASSERT_TRUE(hCross != nullptr && hOuter != nullptr && hInner != nullptr && hBare != nullptr);
    frame->SetForegroundWindow();
    PumpFor(50);
    const struct Case {
        const char* name;
        HWND hWnd;
        POINT point;
        HCURSOR cursor;
    } cases[] = {
        {"child", hCross, {20, 20}, cross},
        {"grandchild", hInner, {20, 20}, cross},
        {"its parent", hOuter, {180, 85}, wait},
        {"a grandchild without its own", hBare, {20, 20}, nullptr},
        {"the child again", hCross, {20, 20}, cross},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::SetCursor(nullptr);
        ASSERT_TRUE(testsupport::MouseMoveHandled(c.hWnd, c.point)) << "the move never came";
        EXPECT_EQ(::GetCursor(), c.cursor);
    }
    ::DestroyWindow(hOuter);
    ::DestroyWindow(hCross);
    testsupport::ParkPointer();
}

}  // namespace
