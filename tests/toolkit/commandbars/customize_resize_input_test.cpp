// Resizing a control by its edge while customizing: the bar takes the mouse
// capture, so these tests run alone. The mouse messages are posted to the
// bar before the loop starts; the loop reads them ahead of real input. A bar
// destroyed while the loop runs is not touched once it is gone.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/ui/Wnd.h"
#include "tests/support/freed_memory_trap.h"
#include "tests/support/message_pump.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControlButton.h"
#include "toolkit/commandbars/KitControls.h"

namespace {

class ResizableButton : public CKitControlButton {
public:
    BOOL IsCustomizeResizable() const override { return TRUE; }
    int GetCustomizeMinWidth() const override { return 10; }
};

class CustomizeResize : public testing::Test {
protected:
    void SetUp() override
    {
        bar->SetSite(&site);
        site.SetCustomizeMode(TRUE);
        button = new ResizableButton();
        bar->GetControls()->Add(button, 0);
        ASSERT_TRUE(bar->CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), L"resize", WS_POPUP | WS_VISIBLE,
            CRect(100, 100, 300, 130), nullptr, 0));
        button->SetRect(CRect(20, 2, 60, 24));
        site.SetCustomizeSelection(button);
    }
    void TearDown() override
    {
        site.SetCustomizeSelection(nullptr);
        bar->DestroyWindow();
        bar->InternalRelease();
    }
    void Post(UINT message, WPARAM wParam, int x, int y) { bar->PostMessage(message, wParam, MAKELPARAM(x, y)); }

    CKitCommandBarSite site;
    CKitCommandBar* bar = new CKitCommandBar();
    ResizableButton* button = nullptr;
};

TEST_F(CustomizeResize, RightEdgeFollowsTheMouseAndTheReleaseAccepts)
{
    Post(WM_MOUSEMOVE, MK_LBUTTON, 70, 10);
    Post(WM_MOUSEMOVE, MK_LBUTTON, 90, 10);
    Post(WM_LBUTTONUP, 0, 90, 10);
    EXPECT_TRUE(button->CustomizeStartResize(CPoint(59, 10)));
    EXPECT_EQ(70, button->GetWidth());
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(button, site.GetCustomizeSelection());  // given back
}

TEST_F(CustomizeResize, LeftEdgeStopsAtTheMinimumWidth)
{
    Post(WM_MOUSEMOVE, MK_LBUTTON, 200, 10);
    Post(WM_LBUTTONUP, 0, 200, 10);
    EXPECT_TRUE(button->CustomizeStartResize(CPoint(21, 10)));
    EXPECT_EQ(10, button->GetWidth());
}

TEST_F(CustomizeResize, EscapeCancelsAndAPointAwayFromTheEdgesDoesNotStart)
{
    Post(WM_MOUSEMOVE, MK_LBUTTON, 120, 10);
    Post(WM_KEYDOWN, VK_ESCAPE, 0, 0);
    EXPECT_TRUE(button->CustomizeStartResize(CPoint(59, 10)));
    EXPECT_EQ(0, button->GetWidth());
    EXPECT_EQ(nullptr, ::GetCapture());

    EXPECT_FALSE(button->CustomizeStartResize(CPoint(40, 10)));
    EXPECT_FALSE(button->CustomizeStartResize(CPoint(5, 10)));
}

// The loop dispatches what other windows were sent: the bar may be
// destroyed meanwhile (its last reference released), which ends the loop.
// The control is neither selected again nor resized, and nothing of the
// gone bar is read (the trap makes such a read end the program).
TEST_F(CustomizeResize, ABarDestroyedWhileTheLoopRunsEndsItUntouched)
{
    testsupport::FreedMemoryTrap trap;
    auto* doomed = new CKitCommandBar();
    doomed->SetSite(&site);
    auto* edge = new ResizableButton();
    doomed->GetControls()->Add(edge, 0);
    ASSERT_TRUE(doomed->CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), L"doomed", WS_POPUP | WS_VISIBLE,
        CRect(100, 200, 300, 230), nullptr, 0));
    edge->SetRect(CRect(20, 2, 60, 24));
    site.SetCustomizeSelection(edge);
    testsupport::PostCall([doomed] {
        doomed->DestroyWindow();
        doomed->InternalRelease();
    });
    EXPECT_TRUE(edge->CustomizeStartResize(CPoint(59, 10)));
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(nullptr, site.GetCustomizeSelection());
}

} // namespace
