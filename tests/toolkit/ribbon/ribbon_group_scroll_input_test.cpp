// Holding a group scroll button with the real mouse: one step at once, the
// next no sooner than four fifths of the double-click time, then on and on
// until the button is released, which ends the loop (capture, timer and
// pressed state gone). Samples of the scroll offset are taken on the window
// thread by a thread timer the button's loop dispatches; each carries the
// time it was taken, so no check depends on the machine's speed. A tab
// popup released by a message its scroll button's loop handles lives on
// until that loop is over.
#include "tests/toolkit/ribbon/group_scroll_fixture.h"

#include <atomic>
#include <thread>

#include "toolkit/ribbon/KitRibbonTabPopup.h"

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

// A control that notes when its bar lets it go (with the bar).
class GoneProbe : public CKitControl {
public:
    ~GoneProbe() override { gone = true; }
    static bool gone;
};
bool GoneProbe::gone = false;

// What the timer does inside the button's loop: the minimized ribbon's tab
// popup is closed and its last holder lets it go.
CKitRibbonControlTab* g_tabs = nullptr;
CKitControl* g_held = nullptr;
std::atomic<bool> g_released{false};
bool g_goneAtRelease = false;

void CALLBACK ReleaseTabPopup(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_released || g_held->GetPressed() == 0)
        return;
    g_tabs->SetPopupOpen(FALSE);
    g_tabs->SetCommandBar(nullptr);
    g_goneAtRelease = GoneProbe::gone;
    g_released = true;
}

TEST_F(GroupScrollInput, ATabPopupReleasedInsideTheButtonsLoopLivesUntilTheLoopEnds)
{
    SetWidth(400);
    ribbon->SetRibbonMinimized(TRUE);
    frame->SetActiveWindow();
    testsupport::PumpMessages();
    CKitRibbonControlTab* tabs = ribbon->GetControlTab();
    tabs->ShowTabPopup(FALSE);
    testsupport::PumpMessages();
    auto* popup = dynamic_cast<CKitRibbonTabPopupToolBar*>(tabs->GetCommandBar());
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetSafeHwnd(), nullptr);
    CKitControl* right = popup->GetScrollButton(FALSE);
    ASSERT_TRUE(right->IsVisible());
    GoneProbe::gone = false;
    popup->GetControls()->Add(new GoneProbe(), 9990, nullptr, -1, TRUE)->SetHideFlags(0x01);

    g_tabs = tabs;
    g_held = right;
    g_released = false;
    g_goneAtRelease = false;
    const HWND hPopup = popup->GetSafeHwnd();
    const POINT at = right->GetRect().CenterPoint();
    testsupport::PlacePointer(hPopup, at);
    const UINT doubleClick = ::GetDoubleClickTime();
    // The press comes from a second thread (the button's loop holds this
    // one); the release once the popup has been let go, or after a bound.
    std::thread driver([&] {
        testsupport::MouseButton(hPopup, at, true);
        const DWORD bound = ::GetTickCount() + 10 * doubleClick;
        while (!g_released && ::GetTickCount() < bound)
            ::Sleep(5);
        testsupport::MouseButton(hPopup, at, false);
    });
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, ReleaseTabPopup);
    const DWORD until = ::GetTickCount() + 20 * doubleClick;
    while (::GetTickCount() < until && (!g_released || ::GetCapture() != nullptr))
        testsupport::PumpFor(10);
    driver.join();
    ::KillTimer(nullptr, timer);
    testsupport::PumpFor(50);

    ASSERT_TRUE(g_released);
    EXPECT_FALSE(g_goneAtRelease) << "the popup went while its button's loop still ran";
    EXPECT_TRUE(GoneProbe::gone) << "the popup went once the loop was over";
    EXPECT_EQ(::GetCapture(), nullptr);
    ribbon->SetRibbonMinimized(FALSE);
}

}  // namespace
