// A markup tree in a real host window: the window's messages reach the tree
// through the context (hover events recorded by registered delegates, Tab
// moving no keyboard focus, capture loss), redraws reach the window, and
// the painted window is saved as a screenshot.
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <cstdlib>

#include "markup_host.h"
#include "markup_test_support.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "toolkit/markup/MarkupDrawing.h"
#include "toolkit/markup/MarkupPlatform.h"

namespace {

using markuptest::MarkupHost;

// Drives markup trees in a real window by sending it mouse, key, focus, cursor and wheel messages
// and checking what comes back. MarkupHost lays the tree out in 200 by 120 and passes the messages
// to its context, and Send returns after they are handled, so log, capture and scroll offset can
// be read straight away. The tests empty the log between steps so that each comparison shows the
// events of one step.
LPARAM Point(int x, int y) { return MAKELPARAM(x, y); }

}  // namespace

TEST_F(MarkupTest, HostMouseMovesRaiseLeaveOnTheChildOnly) {
    // The child is centred, so it covers 70 to 130 across and 40 to 80 down. The point 100, 60
    // lies on it, while 10, 10 lies on the parent alone.
    MarkupHost host(
        L"<Border Background='Silver' MouseEnter='parent' MouseLeave='parent'>"
        L"<Border Background='Navy' Width='60' Height='40' MouseEnter='child' MouseLeave='child'/>"
        L"</Border>");
    ASSERT_NE(host.Root(), nullptr) << Narrow(host.tree.error);
    host.Send(WM_MOUSEMOVE, 0, Point(100, 60));  // onto the child (and so its parent)
    EXPECT_EQ(host.log, std::vector<std::wstring>({L"child:MouseEnter", L"parent:MouseEnter"}));
    host.log.clear();
    host.Send(WM_MOUSEMOVE, 0, Point(10, 10));  // from the child onto its parent
    // The parent stays in the hovered chain when the mouse goes from the child onto it, so it gets
    // neither a leave nor a new enter.
    EXPECT_EQ(host.log, std::vector<std::wstring>({L"child:MouseLeave"}));
    host.log.clear();
    host.Send(WM_MOUSEMOVE, 0, Point(100, 60));  // from the parent onto the child
    EXPECT_EQ(host.log, std::vector<std::wstring>({L"child:MouseEnter"}));
    host.log.clear();
    // Leaving the window empties the whole chain, and the events run from the child outwards.
    host.Send(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(host.log, std::vector<std::wstring>({L"child:MouseLeave", L"parent:MouseLeave"}));
    testsupport::PumpMessages();
    EXPECT_FALSE(testsupport::SaveScreenshot(host.hWnd, "markup_host_border").empty());
}

TEST_F(MarkupTest, HostTabAndShiftTabMoveNoKeyboardFocus) {
    MarkupHost host(
        L"<StackPanel><Border Name='first' Height='20' IsFocusable='True' Background='Red'/>"
        L"<Border Name='second' Height='20' IsFocusable='True' IsKeyboardFocused='True' "
        L"KeyboardNavigation.TabIndex='1' Background='Blue'/></StackPanel>");
    ASSERT_NE(host.Root(), nullptr) << Narrow(host.tree.error);
    // Reads the focus property of a child by index. A missing value counts as not focused.
    auto focused = [&host](int index) {
        auto* p = MarkupCast<CKitMarkupBool>(MarkupCast<CKitMarkupVisual>(host.Root()->GetVisualChild(index))
                                                 ->GetValue(CKitMarkupInputElement::m_pIsKeyboardFocusedProperty));
        return p && p->GetValue();
    };
    BYTE keys[256] = {};
    // Starts from the thread's real key table, so that just the Shift entry differs when it is
    // written back.
    ASSERT_TRUE(::GetKeyboardState(keys));
    for (bool shift : {false, true, false}) {
        // The high bit marks a key as held down. The message itself carries no Shift state, so
        // code that asks for it reads this table.
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        ::SetKeyboardState(keys);
        host.Send(WM_SETFOCUS, 0, 0);
        EXPECT_EQ(host.Send(WM_KEYDOWN, VK_TAB, 0), 0);
        // The focus stays as the markup set it: on the second, not the first.
        EXPECT_FALSE(focused(0)) << (shift ? "Shift+Tab" : "Tab");
        EXPECT_TRUE(focused(1)) << (shift ? "Shift+Tab" : "Tab");
    }
    // Shift is let go again, so that later tests on this thread don't see it held.
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
    // A focus request from an element (a pressed button makes one) changes nothing either.
    MarkupCast<CKitMarkupInputElement>(host.Root()->GetVisualChild(0))->Focus();
    EXPECT_FALSE(focused(0));
}

TEST_F(MarkupTest, HostRedrawsAndCaptureLoss) {
    MarkupHost host(
        L"<StackPanel Background='White'><Border Name='a' Height='20' Background='Red' "
        L"LostMouseCapture='child'/></StackPanel>");
    ASSERT_NE(host.Root(), nullptr) << Narrow(host.tree.error);
    auto* pChild = MarkupCast<CKitMarkupUIElement>(host.Root()->GetVisualChild(0));
    // Building the host may already have caused redraw notes, so the checks compare with this
    // count. Validating the window next empties its update region, which leaves just the brush
    // change to be seen there.
    int before = host.redrawNotes;
    ::ValidateRect(host.hWnd, nullptr);
    pChild->SetValue(CKitMarkupBorder::m_pBackgroundProperty, new CKitMarkupSolidColorBrush(RGB(0, 0, 255)));
    EXPECT_EQ(host.redrawNotes, before + 1);  // render change: the element's rectangle
    RECT update = {};
    ::GetUpdateRect(host.hWnd, &update, FALSE);
    // The child is first in the stack, 20 high and as wide as the host, so its rectangle runs from
    // 0, 0 to 200, 20.
    EXPECT_EQ(update.top, 0);
    EXPECT_EQ(update.bottom, 20);
    EXPECT_EQ(update.right, 200);
    pChild->SetValue(CKitMarkupFrameworkElement::m_pHeightProperty, new CKitMarkupInt(30));
    EXPECT_GT(host.redrawNotes, before + 1);  // a size change reaching the root: the whole host

    // Capturing for an element also takes the window capture for the host, so moves outside the
    // window still arrive.
    pChild->CaptureMouse();
    EXPECT_EQ(::GetCapture(), host.hWnd);
    ::ReleaseCapture();  // someone else takes the capture
    testsupport::PumpMessages();
    // Losing the window capture from outside makes the context drop its captured element and tell
    // that element so.
    EXPECT_EQ(host.log, std::vector<std::wstring>({L"child:LostMouseCapture"}));
    EXPECT_EQ(host.context->GetCapturedElement(), nullptr);

    // A voluntary release raises nothing.
    host.log.clear();
    pChild->CaptureMouse();
    pChild->ReleaseMouseCapture();
    testsupport::PumpMessages();
    EXPECT_TRUE(host.log.empty());
}

TEST_F(MarkupTest, HostCursorAndToolTipComeFromTheHoveredChain) {
    MarkupHost host(L"<Border Background='Silver' ToolTip='the tip' Cursor='Hand'>"
                    L"<Border Background='Navy' Width='60' Height='40'/></Border>");
    ASSERT_NE(host.Root(), nullptr) << Narrow(host.tree.error);
    // Nothing is hovered yet, so no element supplies a cursor and the message counts as not
    // handled.
    EXPECT_EQ(host.Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(host.hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 0);
    // This point is on the inner border, which has neither a cursor nor a tip of its own; both are
    // found on its parent.
    host.Send(WM_MOUSEMOVE, 0, Point(100, 60));
    EXPECT_EQ(host.Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(host.hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 1);
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_HAND));

    TOOLINFOW info = {};
    info.cbSize = sizeof(info);
    intptr_t id = host.context->OnToolHitTest({100, 60}, &info);
    // The id is the address of the element that owns the tip, here the outer border and not the
    // hovered child.
    EXPECT_EQ(id, reinterpret_cast<intptr_t>(host.Root()));
    EXPECT_EQ(info.hwnd, host.hWnd);
    ASSERT_NE(info.lpszText, nullptr);
    EXPECT_STREQ(info.lpszText, L"the tip");
    EXPECT_EQ(info.rect.right, 200);  // the tip's element in host coordinates
    // The tip text is a separate allocation handed to the caller, who has to free it.
    free(info.lpszText);
}

TEST_F(MarkupTest, HostButtonPressLeaveReturnReleaseClicksOnce) {
    MarkupHost host(L"<Canvas><Button Width='80' Height='24' Canvas.Left='10' Canvas.Top='10' Click='child'>"
                    L"OK</Button></Canvas>");
    ASSERT_NE(host.Root(), nullptr) << Narrow(host.tree.error);
    // The button covers 10 to 90 across and 10 to 34 down, so 20, 20 and 25, 22 are inside and
    // 150, 100 is outside.
    host.Send(WM_MOUSEMOVE, 0, Point(20, 20));
    host.Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(20, 20));
    EXPECT_EQ(::GetCapture(), host.hWnd);
    // The press holds the capture, so leaving the button with the key down doesn't end the press;
    // coming back before the release still gives a click.
    host.Send(WM_MOUSEMOVE, MK_LBUTTON, Point(150, 100));
    host.Send(WM_MOUSEMOVE, MK_LBUTTON, Point(25, 22));
    host.Send(WM_LBUTTONUP, 0, Point(25, 22));
    // The log was never cleared, so this one entry also shows that neither the press nor the moves
    // raised a click.
    EXPECT_EQ(host.log, (std::vector<std::wstring>{L"child:Click"}));
    EXPECT_NE(::GetCapture(), host.hWnd);
    testsupport::SaveScreenshot(host.hWnd, "markup_button_host");
}

TEST_F(MarkupTest, HostWheelNotchScrollsTheViewerBy48) {
    MarkupHost host(L"<ScrollViewer><StackPanel><Border Height='100' Background='Red'/>"
                    L"<Border Height='100' Background='Lime'/><Border Height='100' Background='Blue'/>"
                    L"</StackPanel></ScrollViewer>");
    ASSERT_NE(host.Root(), nullptr) << Narrow(host.tree.error);
    auto* pViewer = MarkupCast<CKitMarkupScrollViewer>(host.tree.root);
    // The wheel follows the hovered chain, so the mouse has to be over the content first.
    host.Send(WM_MOUSEMOVE, 0, Point(50, 50));
    // Wheel messages carry screen coordinates: with the host at 40, 40 the point 90, 90 is 50, 50
    // in the client area. The mask keeps the low 16 bits of the negative delta, so -120 is packed
    // as 0xFF88.
    host.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA * -1 & 0xFFFF), Point(90, 90));
    // The content is 300 high in a view of 120, which leaves 180 to scroll, so 48 isn't cut off at
    // the end. It equals three of the 16-unit line steps used below.
    EXPECT_EQ(pViewer->GetOffset(true), 48);
    // A click on the lower arrow steps one line.
    const int before = pViewer->GetOffset(true);
    pViewer->OnScroll(true, kScrollLineDown, 0);
    EXPECT_EQ(pViewer->GetOffset(true), before + 16);
    ::InvalidateRect(host.hWnd, nullptr, TRUE);
    ::UpdateWindow(host.hWnd);
    testsupport::SaveScreenshot(host.hWnd, "markup_scroll_viewer");
}
