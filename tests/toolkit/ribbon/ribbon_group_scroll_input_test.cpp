// Holding a group scroll button with the real mouse: one step at once, the
// next no sooner than four fifths of the double-click time, then on and on
// until the button is released, which ends the loop (capture, timer and
// pressed state gone). Samples of the scroll offset are taken on the window
// thread by a thread timer the button's loop dispatches; each carries the
// time it was taken, so no check depends on the machine's speed.
#include "tests/toolkit/ribbon/group_scroll_fixture.h"

#include <atomic>
#include <thread>

#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"

using namespace groupscrolltest;

namespace {

struct Sample {
    DWORD elapsed;
    int offset;
};

// The sampler's state (a thread timer's procedure has no context).
CKitRibbonGroups* g_groups = nullptr;
DWORD g_pressedAt = 0;
std::vector<Sample> g_samples;
std::atomic<int> g_lastOffset{0};

void CALLBACK SampleOffset(HWND, UINT, UINT_PTR, DWORD)
{
    const int offset = g_groups->GetScrollOffset();
    g_samples.push_back({::GetTickCount() - g_pressedAt, offset});
    g_lastOffset = offset;
}

using GroupScrollInput = GroupScrollTest;

TEST_F(GroupScrollInput, HoldingTheButtonScrollsAtOnceThenRepeatsUntilReleased)
{
    SetWidth(400);
    CKitControl* right = ribbon->GetScrollButton(FALSE);
    ASSERT_TRUE(right->IsVisible());
    ASSERT_EQ(Offset(), 0);
    frame->SetActiveWindow();
    testsupport::PumpMessages();
    const POINT at = right->GetRect().CenterPoint();
    testsupport::PlacePointer(ribbon->GetSafeHwnd(), at);

    g_groups = Groups();
    g_samples.clear();
    g_lastOffset = 0;
    const UINT doubleClick = ::GetDoubleClickTime();
    // The press and, once the offset shows two repeats (or after a bound
    // far beyond them), the release come from a second thread: the button's
    // loop holds this one.
    const HWND hRibbon = ribbon->GetSafeHwnd();
    std::thread driver([&] {
        g_pressedAt = ::GetTickCount();
        testsupport::MouseButton(hRibbon, at, true);
        const DWORD bound = ::GetTickCount() + 10 * doubleClick;
        while (g_lastOffset < 3 * KIT_GROUPS_SCROLL_STEP && ::GetTickCount() < bound)
            ::Sleep(5);
        testsupport::MouseButton(hRibbon, at, false);
    });
    const UINT_PTR sampler = ::SetTimer(nullptr, 0, 10, SampleOffset);
    // Pumped until the driver has released the button and the loop ended.
    const DWORD until = ::GetTickCount() + 20 * doubleClick;
    while (::GetTickCount() < until && (g_lastOffset < 3 * KIT_GROUPS_SCROLL_STEP || ::GetCapture() != nullptr))
        testsupport::PumpFor(10);
    driver.join();
    testsupport::PumpFor(50);
    ::KillTimer(nullptr, sampler);

    ASSERT_FALSE(g_samples.empty());
    // At once one step; the next not before four fifths of the double-click
    // time from the press.
    int firstRepeat = -1;
    for (const Sample& s : g_samples) {
        if (s.offset == 0)
            continue;  // taken before the press arrived
        if (s.elapsed < doubleClick * 4 / 5)
            EXPECT_EQ(s.offset, KIT_GROUPS_SCROLL_STEP) << s.elapsed;
        if (firstRepeat < 0 && s.offset > KIT_GROUPS_SCROLL_STEP)
            firstRepeat = int(s.elapsed);
    }
    EXPECT_GE(firstRepeat, int(doubleClick * 4 / 5));
    // Held on, it kept scrolling step by step.
    const int held = Offset();
    EXPECT_GE(held, 3 * KIT_GROUPS_SCROLL_STEP);
    EXPECT_EQ(held % KIT_GROUPS_SCROLL_STEP, 0);
    // Released: the loop is over and nothing scrolls any more.
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(right->GetPressed(), 0);
    testsupport::PumpFor(doubleClick / 2);
    EXPECT_EQ(Offset(), held);
}

}  // namespace
