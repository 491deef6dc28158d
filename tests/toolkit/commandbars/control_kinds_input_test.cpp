// The cell selector with the real left button: while it is held, a pointer
// that leaves the grid past its right or bottom edge grows the grid (up to
// ItemsMax) and selects up to the pointer; without the button, leaving
// clears the selection, and the next layout shows ItemsCount again. The
// button state is the thread's own, so the press is real input: it runs
// alone.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/app/FrameWnd.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControlKinds.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/themes/DefaultTheme.h"

using namespace testsupport;

namespace {

TEST(SelectorInput, HeldButtonPastTheEdgeGrowsTheGridUpToItsMaximum)
{
    CFrameWnd* frame = new CFrameWnd();
    ASSERT_TRUE(frame->Create(nullptr, L"selector", WS_POPUP | WS_VISIBLE, CRect(40, 40, 640, 440)));
    CKitCommandBarSite* site = new CKitCommandBarSite(frame);
    CKitCommandBar* bar = new CKitCommandBar();
    bar->SetSite(site);
    bar->SetPaintManager(new CKitDefaultTheme());
    ASSERT_TRUE(bar->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), L"bar",
        WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 200), frame, 59402));
    auto* selector = static_cast<CKitControlSelector*>(bar->GetControls()->Add(new CKitControlSelector(), 301));
    selector->SetItemsMax(CSize(7, 5));
    selector->SetRect(CRect(10, 2, 10 + 5 * 28, 2 + 4 * 28));
    const POINT below = {300, 300};  // the frame, under the bar

    MouseButton(frame->GetSafeHwnd(), below, true);
    PumpMessages();
    ASSERT_LT(::GetKeyState(VK_LBUTTON), 0);

    // Past the right edge by one column, second row: six columns shown.
    PlacePointer(bar->GetSafeHwnd(), POINT{10 + 5 * 28 + 20, 2 + 28 + 5});
    selector->OnSetSelected(1);
    selector->OnSetSelected(0);
    EXPECT_EQ(CSize(6, 4), selector->GetShownCount());
    EXPECT_EQ(CSize(6, 2), selector->GetSelectedCells());
    // Far past both edges: held at ItemsMax.
    PlacePointer(bar->GetSafeHwnd(), POINT{580, 190});
    selector->OnSetSelected(1);
    selector->OnSetSelected(0);
    EXPECT_EQ(CSize(7, 5), selector->GetShownCount());
    EXPECT_EQ(CSize(7, 5), selector->GetSelectedCells());

    MouseButton(frame->GetSafeHwnd(), below, false);
    PumpMessages();
    ASSERT_GE(::GetKeyState(VK_LBUTTON), 0);
    // Without the button the grid keeps its size and the selection goes.
    selector->OnSetSelected(1);
    selector->OnSetSelected(0);
    EXPECT_EQ(CSize(7, 5), selector->GetShownCount());
    EXPECT_EQ(CSize(0, 0), selector->GetSelectedCells());
    selector->OnCalcDynamicItems(0);
    EXPECT_EQ(CSize(5, 4), selector->GetShownCount());

    ParkPointer();
    bar->DestroyWindow();
    bar->InternalRelease();
    frame->DestroyWindow();
    site->InternalRelease();
}

} // namespace
