// Tab strips under a held mouse button: the held arrow's ticks and CPU use,
// the close button acting once on release, a tab pressed or dragged
// while it or its whole strip goes (also by a message another thread
// sends), and a close button held while its tab or strip goes. The press
// loops hold the
// mouse capture, and the shared display sends a captured window the real
// pointer's moves whenever windows of other tests appear under it: these
// run alone, with the pointer on the point they press.
#include <windows.h>

#include <process.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "tests/support/freed_memory_trap.h"
#include "tests/support/input_driver.h"
#include "tests/support/thread_time.h"
#include "tests/toolkit/controls/controls_fixture.h"
#include "tests/toolkit/controls/tab_host.h"
#include "tests/toolkit/pixel_canvas.h"
#include "toolkit/controls/KitTabControl.h"

using toolkittest::ControlsFixture;
using toolkittest::TestTabs;

namespace {

class TabTest : public ControlsFixture {
protected:
    CKitTabPaintManager paint;
};

// Releases the mouse button after a delay, from another thread.
struct DelayedRelease {
    HWND hwnd;
    POINT point;
    DWORD delay;
};

unsigned __stdcall ReleaseLater(void* context)
{
    auto* release = static_cast<DelayedRelease*>(context);
    ::Sleep(release->delay);
    ::PostMessageW(release->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(release->point.x, release->point.y));
    return 0;
}

TEST_F(TabTest, HeldArrowScrollsEveryTickWithoutSpinning)
{
    paint.SetLayout(kitTabLayoutFixed);
    paint.m_nFixedTabWidth = 200;
    TestTabs tabs(&paint);
    tabs.hwnd = parent.m_hWnd;
    tabs.bounds = CRect(0, 0, 300, 60);
    tabs.Add(40);  // 8000 px: the strip cannot run out within a second
    tabs.Reposition();
    CKitTabManagerNavigateButton* right = tabs.GetNavigateButtons()[1];
    ASSERT_TRUE(right->m_bEnabled);
    const CPoint point = right->m_rcButton.CenterPoint();
    // A move of the real pointer reaches the captured window: it stays on the arrow.
    testsupport::PlacePointer(parent.m_hWnd, point);

    DelayedRelease release{parent.m_hWnd, point, 1000};
    HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, ReleaseLater, &release, 0, nullptr));
    const ULONGLONG cpuBefore = testsupport::ThreadCpuMilliseconds();
    const DWORD start = ::GetTickCount();
    ASSERT_TRUE(tabs.PerformClick(parent.m_hWnd, point));
    const DWORD wall = ::GetTickCount() - start;
    const ULONGLONG cpu = testsupport::ThreadCpuMilliseconds() - cpuBefore;
    ::WaitForSingleObject(thread, INFINITE);
    ::CloseHandle(thread);

    const int ticks = -tabs.GetScrollOffset() / 20;
    EXPECT_EQ(0, tabs.GetScrollOffset() % 20);
    // About one tick per 21 ms; a loaded machine may run fewer, never more.
    // The bounds leave room for a machine whose cores the rest of the suite
    // keeps busy: a loop that does not repeat makes one tick, one that spins
    // burns all the CPU it is given.
    EXPECT_LE(ticks, int(wall / 20) + 1) << wall << " ms";
    EXPECT_GE(ticks, 5) << wall << " ms";
    EXPECT_LT(cpu * 100, ULONGLONG(wall) * 20) << cpu << " ms of CPU in " << wall << " ms";
    EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(TabTest, CloseButtonActsOnceOnRelease)
{
    struct ClosingTabs : TestTabs {
        using TestTabs::TestTabs;
        void OnNavigateButtonCommand(UINT nId) override { commands.push_back(nId); }
        std::vector<UINT> commands;
    } tabs(&paint);
    tabs.GetNavigateButtons()[2]->m_nDisplayMode = 2;
    tabs.hwnd = parent.m_hWnd;
    tabs.bounds = CRect(0, 0, 300, 60);
    tabs.Add(2);
    tabs.Reposition();
    CKitTabManagerNavigateButton* close = tabs.GetNavigateButtons()[2];
    ASSERT_FALSE(close->m_rcButton.IsRectEmpty());
    const CPoint point = close->m_rcButton.CenterPoint();
    // The real pointer's moves reach the captured window: it rests on the
    // button, wherever the test before left it.
    testsupport::PlacePointer(parent.m_hWnd, point);
    ::PostMessageW(parent.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
    DelayedRelease release{parent.m_hWnd, point, 100};
    HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, ReleaseLater, &release, 0, nullptr));
    tabs.PerformClick(parent.m_hWnd, point);
    ::WaitForSingleObject(thread, INFINITE);
    ::CloseHandle(thread);
    EXPECT_EQ((std::vector<UINT>{2}), tabs.commands);
}

// Whether the tab is one of the strip's now (compared, not read).
bool Holds(const CKitTabManager* pManager, const CKitTabManagerItem* pItem)
{
    return pItem != nullptr &&
        std::find(pManager->m_arrItems.begin(), pManager->m_arrItems.end(), pItem) != pManager->m_arrItems.end();
}

// A host window of a strip: a press on it goes to the strip, as a host's does.
TestTabs* g_hostedTabs = nullptr;
LRESULT CALLBACK StripHostProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN && g_hostedTabs != nullptr) {
        g_hostedTabs->PerformClick(hWnd, CPoint(short(LOWORD(lParam)), short(HIWORD(lParam))));
        return 0;
    }
    if (message == WM_APP) {  // sent from another thread: the strip goes
        delete g_hostedTabs;
        g_hostedTabs = nullptr;
        return 0;
    }
    return ::DefWindowProcW(hWnd, message, wParam, lParam);
}

// Once the press's loop holds the mouse, what it dispatches removes the
// pressed tab, or destroys the whole strip.
bool g_destroyStrip = false;
std::atomic<bool> g_gone{false};
void CALLBACK RemoveOnceHeld(HWND, UINT, UINT_PTR nId, DWORD)
{
    if (::GetCapture() == nullptr)
        return;
    ::KillTimer(nullptr, nId);
    if (g_destroyStrip) {
        delete g_hostedTabs;
        g_hostedTabs = nullptr;
    } else {
        g_hostedTabs->DeleteItem(0);
    }
    g_gone = true;
}

TEST_F(TabTest, ATabOrItsStripGoingWhileTheTabIsHeld)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = StripHostProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"TabStripHost";
    ::RegisterClassW(&wc);
    const struct {
        bool drag, destroyStrip;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.drag ? "drag" : "click") << (c.destroyStrip ? ", strip" : ", tab"));
        testsupport::FreedMemoryTrap trap;  // the strip and its tabs: a read of them once freed ends the program
        HWND host = ::CreateWindowExW(0, L"TabStripHost", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 300, 60,
            parent.m_hWnd, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(nullptr, host);
        paint.m_bSelectOnButtonDown = FALSE;
        paint.m_bHotTracking = TRUE;
        auto* tabs = new TestTabs(&paint);
        tabs->SetAllowReorder(c.drag ? TRUE : FALSE);
        tabs->hwnd = host;
        tabs->bounds = CRect(0, 0, 300, 60);
        tabs->Add(3);
        tabs->SetCurSel(1);
        tabs->Reposition();
        const CPoint first = tabs->GetItem(0)->GetRect().CenterPoint();
        const CPoint third = tabs->GetItem(2)->GetRect().CenterPoint();
        g_hostedTabs = tabs;
        g_destroyStrip = c.destroyStrip;
        g_gone = false;
        // Pressed on the first tab; once it (or the strip) is gone the
        // pointer moves onto the third tab's place and lets go there.
        testsupport::PlacePointer(host, first);
        std::atomic<bool> done{false};
        std::thread driver([&] {
            testsupport::WaitFor([] { return g_gone.load(); });
            testsupport::MouseMove(host, third);
            testsupport::MouseMove(host, CPoint(third.x + 2, third.y));
            testsupport::MouseButton(host, CPoint(third.x + 2, third.y), false);
            done = true;
        });
        ::SetTimer(nullptr, 0, 20, RemoveOnceHeld);
        testsupport::MouseButton(host, first, true);
        EXPECT_TRUE(testsupport::PumpUntil([&] { return done.load() && ::GetCapture() == nullptr; }));
        driver.join();
        EXPECT_TRUE(g_gone);
        if (!c.destroyStrip) {
            // The tab is not clicked once removed; the strip keeps a tab of
            // its own selected and no hot or pressed tab that went.
            ASSERT_EQ(2, tabs->GetItemCount());
            EXPECT_TRUE(Holds(tabs, tabs->GetSelectedItem()));
            EXPECT_EQ(nullptr, tabs->GetPressedItem());
            EXPECT_TRUE(tabs->GetHighlightedItem() == nullptr || Holds(tabs, tabs->GetHighlightedItem()));
            delete tabs;
        }
        g_hostedTabs = nullptr;
        ::DestroyWindow(host);
    }
}

// A message sent from another thread runs inside the loop's read of its
// next message: when it destroys the strip, the mouse move that read
// returns must not reach the strip.
void CALLBACK SendDestroyOnceHeld(HWND, UINT, UINT_PTR nId, DWORD)
{
    if (::GetCapture() == nullptr || g_hostedTabs == nullptr)
        return;
    ::KillTimer(nullptr, nId);
    const HWND host = ::GetCapture();
    // Both wait in the queue before the loop reads again: the sent message
    // is handled first, within the read that returns the move.
    std::thread([host] {
        ::PostMessageW(host, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        ::SendNotifyMessageW(host, WM_APP, 0, 0);
    }).join();
    g_gone = true;
}

TEST_F(TabTest, AStripDestroyedByAMessageSentFromAnotherThreadWhileHeld)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = StripHostProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"TabStripHost";
    ::RegisterClassW(&wc);
    for (const bool drag : {false, true}) {
        SCOPED_TRACE(drag ? "drag" : "click");
        testsupport::FreedMemoryTrap trap;  // a read of the freed strip ends the program
        HWND host = ::CreateWindowExW(0, L"TabStripHost", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 300, 60,
            parent.m_hWnd, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(nullptr, host);
        paint.m_bSelectOnButtonDown = FALSE;
        auto* tabs = new TestTabs(&paint);
        tabs->SetAllowReorder(drag ? TRUE : FALSE);
        tabs->hwnd = host;
        tabs->bounds = CRect(0, 0, 300, 60);
        tabs->Add(3);
        tabs->Reposition();
        const CPoint first = tabs->GetItem(0)->GetRect().CenterPoint();
        g_hostedTabs = tabs;
        g_gone = false;
        testsupport::PlacePointer(host, first);
        ::SetTimer(nullptr, 0, 20, SendDestroyOnceHeld);
        testsupport::MouseButton(host, first, true);
        EXPECT_TRUE(testsupport::PumpUntil([] { return g_gone.load() && ::GetCapture() == nullptr; }));
        EXPECT_EQ(nullptr, g_hostedTabs);
        testsupport::MouseButton(host, first, false);
        testsupport::PumpFor(50);
        g_hostedTabs = nullptr;
        ::DestroyWindow(host);
    }
}

// A close button held while what it belongs to goes: a tab's own button
// with its tab (its document closed), the strip's button with the strip.
TEST_F(TabTest, ACloseButtonHeldWhileItsTabOrStripGoes)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = StripHostProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"TabStripHost";
    ::RegisterClassW(&wc);
    struct ClosableTabs : TestTabs {
        explicit ClosableTabs(CKitTabPaintManager* pPaint) : TestTabs(pPaint) { m_nTabCloseButtonMode = 2; }
    };
    for (const bool destroyStrip : {false, true}) {
        SCOPED_TRACE(destroyStrip ? "the strip's button, the strip goes" : "a tab's button, the tab goes");
        testsupport::FreedMemoryTrap trap;  // the strip, its tabs and buttons: a read once freed ends the program
        HWND host = ::CreateWindowExW(0, L"TabStripHost", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 300, 60,
            parent.m_hWnd, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(nullptr, host);
        auto* tabs = new ClosableTabs(&paint);
        tabs->GetNavigateButtons()[2]->m_nDisplayMode = 2;
        tabs->hwnd = host;
        tabs->bounds = CRect(0, 0, 300, 60);
        tabs->Add(2);
        tabs->SetCurSel(0);
        tabs->Reposition();
        {
            toolkittest::PixelCanvas canvas(300, 60);  // a tab's own buttons are placed as it is drawn
            paint.DrawTabControl(tabs, canvas.DC(), tabs->bounds);
        }
        CKitTabManagerNavigateButton* button = destroyStrip ? tabs->GetNavigateButtons()[2]
                                                            : tabs->GetItem(0)->m_arrNavigateButtons[0];
        ASSERT_FALSE(button->m_rcButton.IsRectEmpty());
        const CPoint point = button->m_rcButton.CenterPoint();
        g_hostedTabs = tabs;
        g_destroyStrip = destroyStrip;
        g_gone = false;
        testsupport::PlacePointer(host, point);
        std::atomic<bool> done{false};
        std::thread driver([&] {
            testsupport::WaitFor([] { return g_gone.load(); });
            testsupport::MouseMove(host, CPoint(point.x + 1, point.y));
            testsupport::MouseButton(host, CPoint(point.x + 1, point.y), false);
            done = true;
        });
        ::SetTimer(nullptr, 0, 20, RemoveOnceHeld);
        testsupport::MouseButton(host, point, true);
        EXPECT_TRUE(testsupport::PumpUntil([&] { return done.load() && ::GetCapture() == nullptr; }));
        driver.join();
        EXPECT_TRUE(g_gone);
        if (!destroyStrip) {
            EXPECT_EQ(1, tabs->GetItemCount());
            delete tabs;
        }
        g_hostedTabs = nullptr;
        ::DestroyWindow(host);
    }
}

} // namespace
