// The markup scroll bar's own tracking loop under real input: a dragged
// thumb follows the pointer, snaps back to where the drag began while the
// pointer is outside the drag rectangle and follows again when it returns;
// Shift with a press in the track jumps the thumb to centre on the pointer
// and drags it from there. This program moves the real pointer: it runs
// alone.
#include <windows.h>

#include <algorithm>
#include <memory>

#include "markup_host.h"
#include "markup_test_support.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "toolkit/markup/MarkupControls.h"

namespace {

using markuptest::MarkupHost;
using namespace testsupport;

// A viewer 120 high over 300 pixels of content: a vertical bar only.
const wchar_t kViewer[] =
    L"<ScrollViewer><StackPanel><Border Height='100' Background='Red'/>"
    L"<Border Height='100' Background='Lime'/><Border Height='100' Background='Blue'/>"
    L"</StackPanel></ScrollViewer>";

class ScrollBarTracking : public MarkupTest {
protected:
    void SetUp() override {
        host = std::make_unique<MarkupHost>(kViewer);
        ASSERT_NE(host->Root(), nullptr) << Narrow(host->tree.error);
        viewer = MarkupCast<CKitMarkupScrollViewer>(host->tree.root);
        ASSERT_NE(viewer, nullptr);
        bar = viewer->GetScrollBar(true);
        ASSERT_NE(bar, nullptr);
        ::SetForegroundWindow(host->hWnd);
        PumpFor(50);
    }
    void TearDown() override {
        host.reset();
        ParkPointer();
    }
    // A point of the bar (its own coordinates) in the host's client area.
    POINT OnBar(int along) const {
        const MarkupRect rc = host->context->GetClientBoundingRect(bar);
        return {rc.left + (rc.right - rc.left) / 2, rc.top + along};
    }
    int Offset() const { return viewer->GetOffset(true); }
    bool Tracking() const { return host->context->GetCapturedElement() == bar; }

    std::unique_ptr<MarkupHost> host;
    CKitMarkupScrollViewer* viewer = nullptr;
    CKitMarkupScrollBar* bar = nullptr;
};

}  // namespace

TEST_F(ScrollBarTracking, ADraggedThumbSnapsBackOutsideTheDragRectangleAndFollowsAgainInside) {
    const ScrollBarPosInfo& pi = bar->GetPosInfo();
    ASSERT_GT(pi.cpx, 30) << "the track leaves the thumb room to move";
    const int grab = (pi.pxThumbTop + pi.pxThumbBottom) / 2;
    const POINT start = OnBar(grab), down = OnBar(grab + 30);
    // Outside the drag rectangle: more than eight bar widths to its left.
    const POINT away = {std::max<LONG>(start.x - 9 * (pi.pxRight - pi.pxLeft), 2), down.y};
    ASSERT_LT(away.x, start.x - 8 * (pi.pxRight - pi.pxLeft)) << "the window leaves room beside the bar";
    const int followed = bar->PixelToPos(pi.pxThumbTop + 30);
    ASSERT_GT(followed, 0);

    int whileOutside = -1, backInside = -1, released = -1;
    const bool ended = DriveBeside(
        [&] {
            MouseMoveReadBy(host->hWnd, start, host->hWnd);
            MouseButton(host->hWnd, start, true);
            WaitFor([&] { return Tracking(); });
            MouseMoveReadBy(host->hWnd, down, host->hWnd);
            WaitFor([&] { return Offset() == followed; });
            MouseMoveReadBy(host->hWnd, away, host->hWnd);
            WaitFor([&] { return Offset() == 0; });
            whileOutside = Offset();
            MouseMoveReadBy(host->hWnd, down, host->hWnd);
            WaitFor([&] { return Offset() == followed; });
            backInside = Offset();
            MouseButton(host->hWnd, down, false);
            WaitFor([&] { return !Tracking(); });
            released = Offset();
        },
        [] {});
    ASSERT_TRUE(ended);
    EXPECT_EQ(whileOutside, 0) << "the thumb snaps back to where the drag began";
    EXPECT_EQ(backInside, followed) << "and follows the pointer again inside";
    EXPECT_EQ(released, followed);
    EXPECT_FALSE(Tracking());
}

TEST_F(ScrollBarTracking, ShiftWithAPressInTheTrackCentresTheThumbOnThePointer) {
    const ScrollBarPosInfo& pi = bar->GetPosInfo();
    // A point of the track below the thumb, where a plain press would page
    // (one viewport further) and the centred thumb still fits the track.
    const int at = pi.pxThumbBottom + (pi.pxDownArrow - pi.pxThumbBottom) / 2;
    ASSERT_LT(at - pi.cpxThumb / 2, pi.pxMin + pi.cpx) << "the centred thumb is not held at the track's end";
    ASSERT_GT(at, pi.pxThumbBottom);
    const int centred = bar->PixelToPos(std::clamp(at - pi.cpxThumb / 2, pi.pxMin, pi.pxMin + pi.cpx));
    const MarkupScrollInfo& info = bar->GetScrollInfo();
    const int last = info.nMax - (info.nPage >= 2 ? static_cast<int>(info.nPage) - 1 : 0);
    const int paged = std::min(Offset() + static_cast<int>(info.nPage), last);
    ASSERT_NE(centred, paged) << "the two answers must differ for the case to tell them apart";

    int whileHeld = -1, released = -1;
    const POINT point = OnBar(at);
    const bool ended = DriveBeside(
        [&] {
            MouseMoveReadBy(host->hWnd, point, host->hWnd);
            KeyButton(VK_SHIFT, true);
            MouseButton(host->hWnd, point, true);
            WaitFor([&] { return Tracking(); });
            WaitFor([&] { return Offset() == centred; });
            whileHeld = Offset();
            MouseButton(host->hWnd, point, false);
            KeyButton(VK_SHIFT, false);
            WaitFor([&] { return !Tracking(); });
            released = Offset();
        },
        [] {});
    ASSERT_TRUE(ended);
    EXPECT_EQ(whileHeld, centred) << "the thumb centres on the pointer and is dragged from there";
    EXPECT_EQ(released, centred);
}
