// A dialog bar resized with the real pointer by its sizing borders, through
// the dock context's drag loop: floating, the dragged edge moves and the
// other stays, and a drag below the minimum size leaves the bar at the last
// size it took; docked at the left, its right edge sets the docked width and
// the frame lays out again. The drag loop holds the test thread from the
// press to the release, so a second thread drives the pointer.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/input_driver.h"
#include "tests/toolkit/commandbars/docking_fixture.h"
#include "toolkit/commandbars/KitDialogBar.h"

using namespace testsupport;

namespace {

class DialogBarInput : public DockingFrame {
protected:
    void SetUp() override
    {
        DockingFrame::SetUp();
        bar = static_cast<CKitDialogBar*>(RUNTIME_CLASS(CKitDialogBar)->CreateObject());
        bar->SetTitle(L"Sources");
        site->AddBar(bar);
        ASSERT_TRUE(site->DockBarAt(bar, barLeft));
        child = ::CreateWindowExW(0, L"EDIT", L"hosted", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 10, 10,
            bar->GetSafeHwnd(), nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(child, nullptr);
        bar->SetChild(child);
        bar->SetDockedSize(CSize(120, 150));
        frame->RecalcLayout();
        frame->SetForegroundWindow();
        PumpFor(50);
    }
    void TearDown() override
    {
        if (bar->GetSafeHwnd() != nullptr)
            bar->DestroyWindow();
        DockingFrame::TearDown();
        ParkPointer();
    }
    // Presses at "edge" (screen), moves horizontally by each of "moves"
    // (from the press) waiting after each for the width "widths" gives (0:
    // none to wait for), then releases at the last point.
    void DragEdge(CPoint edge, int hitCode, std::initializer_list<int> moves, std::initializer_list<int> widths)
    {
        ASSERT_EQ(bar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(edge.x, edge.y)), hitCode);
        PlacePointer(edge);
        bool ok = true;
        int step = -1, seen = 0;
        EXPECT_TRUE(DriveBeside(
            [&] {
                HWND desktop = ::GetDesktopWindow();
                MouseButton(desktop, edge, true);
                ok = WaitFor([&] { return bar->GetDockContext()->GetMode() == hitCode; });
                step = ok ? 0 : -1;
                auto width = widths.begin();
                CPoint last = edge;
                for (int dx : moves) {
                    last = CPoint(edge.x + dx, edge.y);
                    // Each move read by the bar's loop before the next:
                    // read late, an older one once left the bar at the
                    // width of the move before last.
                    MouseMoveReadBy(desktop, last, bar->GetSafeHwnd());
                    const int want = *width++;
                    if (ok && want != 0) {
                        ok = WaitFor([&] { return ScreenRect(bar).Width() == want; });
                        seen = ScreenRect(bar).Width();
                        step += ok ? 1 : 0;
                    }
                }
                MouseButton(desktop, last, false);
                WaitFor([&] { return bar->GetDockContext()->GetMode() == 0; });
            },
            [] {}));
        EXPECT_TRUE(ok) << "steps done " << step << ", width then " << seen;
    }

    CKitDialogBar* bar = nullptr;
    HWND child = nullptr;
};

TEST_F(DialogBarInput, AFloatingBarTakesTheDraggedSizeButNoneBelowTheMinimum)
{
    ASSERT_TRUE(bar->SetPosition(barFloating));
    bar->MoveWindow(CRect(CPoint(300, 260), ScreenRect(bar).Size()));
    bar->Relayout();
    PumpMessages();
    const CRect before = ScreenRect(bar);
    const CPoint edge(before.right - 2, before.top + before.Height() / 2);
    const int minimum = bar->GetMinimumSize().cx;
    // 40 wider, then down to 10 above the minimum, then 1 below it.
    const int narrow = minimum + 10 - before.Width();
    DragEdge(edge, HTRIGHT, {20, 40, narrow, narrow - 11}, {before.Width() + 20, before.Width() + 40, minimum + 10, 0});
    const CRect after = ScreenRect(bar);
    EXPECT_TRUE(after == CRect(before.left, before.top, before.left + minimum + 10, before.bottom))
        << "left " << after.left << " right " << after.right << ", before " << before.left << "-" << before.right
        << ", minimum " << minimum;
    const CRect margins = bar->GetClientMargins();
    EXPECT_EQ(bar->GetFloatingSize().cx, minimum + 10 - margins.left - margins.right);
    CRect rcChild;
    ::GetWindowRect(child, &rcChild);
    EXPECT_LE(rcChild.right, after.right);
}

TEST_F(DialogBarInput, ADockedBarsRightEdgeSetsItsWidthAndTheFrameFollows)
{
    const CRect before = ScreenRect(bar);
    const CRect viewBefore = ScreenRect(&view);
    const CPoint edge(before.right - 2, before.top + before.Height() / 2);
    DragEdge(edge, HTRIGHT, {15, 30}, {before.Width() + 15, before.Width() + 30});
    PumpMessages();
    EXPECT_EQ(ScreenRect(bar).Width(), before.Width() + 30);
    EXPECT_EQ(bar->GetPosition(), barLeft);
    EXPECT_EQ(ScreenRect(&view).left, viewBefore.left + 30);
}

} // namespace
