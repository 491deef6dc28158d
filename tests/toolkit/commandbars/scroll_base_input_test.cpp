// The window-less scroll bar under real input: a held arrow repeats at once,
// after four fifths of the double-click time and then every tenth of it,
// pauses while the pointer is off the arrow and resumes at the fast rate; a
// dragged thumb reports its positions, snaps back when dragged far off the
// bar and ends with the thumb position and the end of scrolling. The bar's
// tracking loop holds the test thread from the press to the release, so a
// second thread moves the pointer and the button, waiting each time for
// what the owner saw rather than for a fixed time.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/toolkit/commandbars/scroll_owner.h"
#include "toolkit/commandbars/RangeControlMath.h"

using namespace testsupport;
using toolkittest::ScrollOwner;

namespace {

class ScrollBaseInput : public testing::Test {
protected:
    void SetUp() override
    {
        paint.RefreshMetrics();
        ASSERT_TRUE(owner.Create(CRect(100, 100, 400, 400), CRect(20, 20, 37, 220), TRUE));
        hWnd = owner.GetSafeHwnd();
        PumpFor(50);
    }
    void TearDown() override
    {
        owner.DestroyWindow();
        ParkPointer();
    }
    // Runs the script on a second thread while this one pumps (and tracks).
    void Drive(const std::function<void()>& script) { EXPECT_TRUE(DriveBeside(script, [] {})); }
    CPoint AxisPoint(int along) const { return CPoint((bar().pxLeft + bar().pxRight) / 2, along); }
    const KIT_SCROLLBARGEOMETRY& bar() const { return *owner.GetScrollBarInfo(); }

    CKitScrollBarPaintManager paint{nullptr};
    ScrollOwner owner{&paint};
    HWND hWnd = nullptr;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

TEST_F(ScrollBaseInput, HeldArrowRepeatsAfterFourFifthsThenEveryTenthAndPausesOffTheArrow)
{
    owner.SetRange(0, 9999, 10, 0);
    const int D = static_cast<int>(::GetDoubleClickTime());
    const CPoint arrow = AxisPoint((bar().pxDownArrow + bar().pxBottom) / 2);
    const CPoint off(200, 150);  // beside the bar
    PlacePointer(hWnd, arrow);

    int armedAtPress = 0;
    size_t beforeLeaving = 0, afterPause = 0;
    double back = 0;
    bool steps[5] = {};
    Drive([&] {
        MouseButton(hWnd, arrow, true);
        steps[0] = WaitFor([&] { return owner.CountOf(1) >= 1 && owner.GetRepeatInterval() != 0; }, 5000);
        armedAtPress = owner.GetRepeatInterval();
        steps[1] = WaitFor([&] { return owner.CountOf(1) >= 6; }, 10000);
        MouseMove(hWnd, off);
        steps[2] = WaitFor([&] { return !owner.m_bInside; }, 5000);
        beforeLeaving = owner.CountOf(1);
        ::Sleep(3 * D / 10);  // three repeats' time: a bar that kept repeating shows it
        afterPause = owner.CountOf(1);
        back = owner.Now();
        MouseMove(hWnd, arrow);
        steps[3] = WaitFor([&] { return owner.CountOf(1) >= afterPause + 3; }, 10000);
        MouseButton(hWnd, arrow, false);
        steps[4] = WaitFor([&] { return owner.CountOf(8) == 1; }, 5000);
    });
    for (bool step : steps)
        ASSERT_TRUE(step);

    const auto calls = owner.CallsOf(1);
    // The press issues the command at once and arms the first repeat at 4/5.
    EXPECT_EQ(D * 4 / 5, armedAtPress);
    const double first = calls[1].ms - calls[0].ms;
    // Times are bounded from below only (a loaded machine runs timers late);
    // the delays armed are what is exact.
    EXPECT_GE(first, D * 0.8 - 15);
    // Every later repeat re-arms at a tenth before it scrolls.
    std::vector<double> gaps;
    for (size_t i = 1; i < 6; ++i) {
        EXPECT_EQ(D / 10, calls[i].interval) << i;
        if (i >= 2)
            gaps.push_back(calls[i].ms - calls[i - 1].ms);
    }
    EXPECT_GE(Median(gaps), D * 0.1 - 10);
    // Off the arrow nothing repeats; back on it, it scrolls again at the fast rate.
    EXPECT_EQ(beforeLeaving, afterPause);
    ASSERT_GE(calls.size(), afterPause + 2);
    EXPECT_GE(calls[afterPause].ms, back);
    EXPECT_EQ(D / 10, calls[afterPause + 1].interval);
    EXPECT_EQ(D / 10, owner.GetRepeatInterval());

    // Line commands only, then the end of scrolling; the position followed.
    const auto all = owner.Calls();
    EXPECT_EQ(8, all.back().command);
    EXPECT_EQ(0u, owner.CountOf(4) + owner.CountOf(5));
    EXPECT_EQ(static_cast<int>(calls.size()), owner.Pos());
    EXPECT_EQ(nullptr, owner.GetTrackInfo());
    EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(ScrollBaseInput, DraggedThumbFollowsSnapsBackFarOffAndEndsWithItsPosition)
{
    owner.SetRange(0, 99, 10, 0);
    const KIT_SCROLLBARGEOMETRY start = bar();
    const int grip = (start.pxThumbTop + start.pxThumbBottom) / 2;
    const CPoint thumb = AxisPoint(grip);
    const int thickness = start.pxRight - start.pxLeft;
    const CPoint along = AxisPoint(grip + 75);
    const CPoint farOff(start.pxRight + 8 * thickness + 30, grip + 75);   // outside the drag rectangle
    const CPoint pastEnd = AxisPoint(start.pxBottom + 10);                 // beyond the bar, inside it
    const int expectedAlong = rangemath::PixelToPosition(start, start.pxThumbTop + 75);
    ASSERT_GT(expectedAlong, 0);
    PlacePointer(hWnd, thumb);

    auto trackedTo = [&](int pos) {
        return [&, pos] {
            const auto calls = owner.CallsOf(5);
            return !calls.empty() && calls.back().pos == pos;
        };
    };
    bool steps[5] = {};
    int thumbAlong = 0;
    Drive([&] {
        MouseButton(hWnd, thumb, true);
        steps[0] = WaitFor(trackedTo(0), 5000);
        MouseMove(hWnd, along);
        steps[1] = WaitFor(trackedTo(expectedAlong), 5000);
        thumbAlong = bar().pxThumbTop;
        MouseMove(hWnd, farOff);
        steps[2] = WaitFor(trackedTo(0), 5000);
        MouseMove(hWnd, pastEnd);
        steps[3] = WaitFor(trackedTo(90), 5000);
        MouseButton(hWnd, pastEnd, false);
        steps[4] = WaitFor([&] { return owner.CountOf(8) == 1; }, 5000);
    });
    for (bool step : steps)
        ASSERT_TRUE(step);

    // The thumb followed the pointer, not the rounded position.
    EXPECT_EQ(start.pxThumbTop + 75, thumbAlong);
    std::vector<int> tracked;
    for (const auto& call : owner.CallsOf(5))
        tracked.push_back(call.pos);
    EXPECT_EQ((std::vector<int>{0, expectedAlong, 0, 90}), tracked);
    const auto all = owner.Calls();
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(4, all[all.size() - 2].command);
    EXPECT_EQ(90, all[all.size() - 2].pos);
    EXPECT_EQ(8, all.back().command);
    EXPECT_EQ(90, owner.Pos());
    EXPECT_EQ(start.pxMin + start.cpx, bar().pxThumbTop);
    EXPECT_EQ(nullptr, ::GetCapture());
}

} // namespace
