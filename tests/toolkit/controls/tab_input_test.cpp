// Tab strips under a held mouse button: the held arrow's ticks and CPU use,
// and the close button acting once on release. The press loops hold the
// mouse capture, and the shared display sends a captured window the real
// pointer's moves whenever windows of other tests appear under it: these
// run alone, with the pointer on the point they press.
#include <windows.h>

#include <process.h>

#include <vector>

#include "tests/support/input_driver.h"
#include "tests/support/thread_time.h"
#include "tests/toolkit/controls/controls_fixture.h"
#include "tests/toolkit/controls/tab_host.h"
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

} // namespace
