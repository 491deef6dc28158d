// Dialog bars: resizing (a size below the minimum is ignored; docked bars
// keep the width or the height by the edge dragged), the caption strip with
// its hide button and drop-down caption, the hosted window's placement, the
// sizing borders by position, clicks in the hosted window not counting as
// clicks on the bar, and the active caption while the focus is inside.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/app/FrameWnd.h"
#include "platform/ui/DC.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitDialogBar.h"
#include "toolkit/commandbars/themes/Office2003Theme.h"
#include "toolkit/drawing/ColorManager.h"

namespace {

// The fixture gives each test a floating bar in a popup frame, with a plain edit control as its
// hosted window. Tests change one setting (position, caption, flags, focus or theme), run a layout
// or idle call by hand, then read back rectangles, stored sizes or pixels. gtest builds a new
// fixture object for each test, so nothing set here carries over to the next one.
class DialogBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame->Create(nullptr, L"dialog bars", WS_POPUP | WS_VISIBLE, CRect(40, 40, 640, 440)));
        bar->SetTitle(L"Sources");
        // The position value is set before the window is created, so the bar is already floating
        // when CreateToolBarWindow runs.
        bar->SetPositionValue(barFloating);
        ASSERT_TRUE(bar->CreateToolBarWindow(frame, TRUE));
        // The 10 x 10 size is a placeholder: once SetChild has handed the window over, Relayout
        // gives it the room inside the margins.
        child = ::CreateWindowExW(0, L"EDIT", L"hosted", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 10, 10,
            bar->GetSafeHwnd(), nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(child, nullptr);
        bar->SetChild(child);
        bar->Relayout();
        // Moved but not resized, so the size the layout chose stays and there is room on the
        // screen to drag the left edge further left.
        bar->SetWindowPos(nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void TearDown() override
    {
        bar->DestroyWindow();
        // The bar is reference counted: destroying its window leaves the object alive, and this
        // gives back the fixture's reference. The docked test relies on that when it destroys the
        // window and creates it again on the same object.
        bar->InternalRelease();
        frame->DestroyWindow();
    }
    // Screen coordinates, as ResizeTo on a floating bar, WM_NCHITTEST and IsPointInBar take them.
    CRect WindowRect() const
    {
        CRect rc;
        bar->GetWindowRect(&rc);
        return rc;
    }
    // The hosted window's rectangle in the bar's client coordinates, so it compares directly with
    // the margins wherever the bar stands.
    CRect ChildRect() const
    {
        CRect rc;
        ::GetWindowRect(child, &rc);
        bar->ScreenToClient(&rc);
        return rc;
    }
    CKitControl* Find(int id) const { return bar->GetControls()->FindById(id); }

    CFrameWnd* frame = new CFrameWnd();
    CKitDialogBar* bar = static_cast<CKitDialogBar*>(RUNTIME_CLASS(CKitDialogBar)->CreateObject());
    HWND child = nullptr;
};

TEST_F(DialogBarTest, FloatingResizeBelowTheMinimumKeepsTheSize)
{
    const CRect before = WindowRect();
    const CSize floatingBefore = bar->GetFloatingSize();
    // The window must start at the size the layout computes, or a later mismatch could come from
    // the setup and not from a refused drag.
    ASSERT_EQ(before.Size(), bar->CalcDynamicSize(0, 0));
    // Each edge below the minimum (50 x 50) alone is refused.
    const struct {
        int cx, cy;
    } refused[] = {{49, 200}, {200, 49}, {10, 10}, {0, 0}, {-30, 200}};
    // The negative width makes a rectangle whose right side lies left of its left side; it has to
    // be refused like any other that is too small. Comparing whole rectangles also catches a bar
    // that moved without changing size.
    for (const auto& r : refused) {
        SCOPED_TRACE(testing::Message() << r.cx << " x " << r.cy);
        bar->ResizeTo(before.left, before.top, before.left + r.cx, before.top + r.cy, HTBOTTOMRIGHT);
        EXPECT_EQ(WindowRect(), before);
        EXPECT_EQ(bar->GetFloatingSize(), floatingBefore);
    }

    // Exactly the minimum is taken: the window moves to the rectangle and
    // the hosted window fills what the margins and the caption leave.
    const CRect margins = bar->GetClientMargins();
    EXPECT_GT(margins.top, 3);  // the caption strip
    // From 20 left of the old edge to 30 right of it is 50 wide, the smallest width taken.
    bar->ResizeTo(before.left - 20, before.top, before.left + 30, before.top + 50, HTLEFT);
    EXPECT_EQ(WindowRect(), CRect(before.left - 20, before.top, before.left + 30, before.top + 50));
    // The floating size is that of the hosted area, not of the window: 50 less the side margins of
    // 3 each leaves 44, and the height loses the top margin and the 3 at the bottom.
    EXPECT_EQ(bar->GetFloatingSize(), CSize(50 - 6, 50 - margins.top - 3));
    // The right and bottom sides are 50 - 3 = 47 in client coordinates.
    EXPECT_EQ(ChildRect(), CRect(3, margins.top, 47, 47));
    // The layout adds the margins back to the stored size, so the next layout keeps the dragged
    // size.
    EXPECT_EQ(bar->CalcDynamicSize(0, 0), CSize(50, 50));
}

// The hit code picks which extent is stored: the right edge takes 180 and ignores the height of
// 400, the bottom edge takes 150 and ignores the width of 300. The stored docked size, like the
// floating one, leaves out the margins.
TEST_F(DialogBarTest, DockedResizeTakesTheDraggedEdgesExtentOnly)
{
    bar->SetPositionValue(barLeft);
    const CRect margins = bar->GetClientMargins();
    const CSize docked = bar->GetDockedSize();
    bar->ResizeTo(0, 0, 180, 400, HTRIGHT);
    EXPECT_EQ(bar->GetDockedSize(), CSize(180 - margins.left - margins.right, docked.cy));
    bar->ResizeTo(0, 0, 300, 150, HTBOTTOM);
    EXPECT_EQ(bar->GetDockedSize(), CSize(180 - margins.left - margins.right, 150 - margins.top - margins.bottom));
    bar->ResizeTo(0, 0, 40, 400, HTRIGHT);  // below the minimum
    EXPECT_EQ(bar->GetDockedSize().cx, 180 - margins.left - margins.right);
}

TEST_F(DialogBarTest, CaptionStripHoldsTheCaptionAndTheHideButton)
{
    // LM_COMMIT makes the layout place the controls as well as measure, so their rectangles can be
    // read afterwards.
    const DWORD mode = LM_HORZ | LM_COMMIT;
    const CSize size = bar->CalcDynamicSize(0, mode);
    CKitControl* hide = Find(KIT_ID_TOOLBAR_HIDE);
    auto* caption = static_cast<CKitDialogBar::CControlCaptionPopup*>(Find(KIT_ID_DIALOGBAR_CAPTION));
    ASSERT_NE(hide, nullptr);
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(hide->IsTemporary());
    EXPECT_TRUE(caption->IsTemporary());
    // The strip runs from the margin of 3 down to the caption height. A height of 21 would give
    // (21 - 3) / 2 + 3 = 12, and a 16 high button from 4 to 20.
    const int c = (bar->GetCaptionHeight() - 3) / 2 + 3;  // the strip's middle
    // The button is 16 wide and ends at the right margin: in a bar 206 wide it spans 187 to 203,
    // and the caption ends at 187.
    EXPECT_EQ(hide->GetRect(), CRect(size.cx - 3 - 16, c - 8, size.cx - 3, c + 8));
    EXPECT_EQ(caption->GetRect().right, hide->GetRect().left);
    EXPECT_EQ(caption->GetRect().Height(), 16);
    EXPECT_STREQ(caption->GetCaption().GetString(), L"Sources");  // the title while the caption is empty
    TOOLINFO info = {};
    info.cbSize = sizeof(info);
    EXPECT_EQ(bar->OnToolHitTest(hide->GetRect().CenterPoint(), &info), KIT_ID_TOOLBAR_HIDE);
    EXPECT_STREQ(hide->GetTooltip().GetString(), L"Close");
    // The hit test can hand back heap text that the caller must free. Null and LPSTR_TEXTCALLBACKW
    // are not allocations and must not reach free.
    if (info.lpszText != nullptr && info.lpszText != LPSTR_TEXTCALLBACKW)
        ::free(info.lpszText);
    EXPECT_FALSE(caption->IsArrowShown());  // an empty caption popup
    // The call still returns TRUE with an empty popup, so the return value alone does not tell
    // whether a popup is open.
    EXPECT_TRUE(caption->SetPopupOpen(TRUE));  // and opening it opens nothing
    EXPECT_FALSE(caption->IsPopupOpen());

    bar->SetCaption(L"Inputs");
    bar->GetCaptionPopupBar()->GetControls()->Add(ControlTypeButton, 500);
    // Laid out again before reading, since the caption's text and arrow are checked as the layout
    // leaves them.
    bar->CalcDynamicSize(0, mode);
    EXPECT_STREQ(caption->GetCaption().GetString(), L"Inputs");
    EXPECT_TRUE(caption->IsArrowShown());
    // Its popup drops below the caption, whatever the bar's position.
    CKitPopupBar* popup = bar->GetCaptionPopupBar();
    ASSERT_TRUE(caption->SetPopupOpen(TRUE));
    EXPECT_TRUE(caption->IsPopupOpen());
    // The popup hangs from the lower left corner of the rectangle it must not cover.
    EXPECT_EQ(popup->GetPopupPoint(), CPoint(popup->GetExcludeRect().left, popup->GetExcludeRect().bottom));
    EXPECT_EQ(popup->m_popupFlags, KIT_POPUPDIR_LEFT | KIT_POPUPDIR_BELOW);
    CRect rcCaption = caption->GetRect();
    // The control's rectangle is in client coordinates and the popup's is in screen coordinates,
    // so one is converted before they are compared.
    bar->ClientToScreen(&rcCaption);
    CRect rcPopup;
    popup->GetWindowRect(&rcPopup);
    // The popup may overlap the caption's bottom edge by up to two pixels.
    EXPECT_GE(rcPopup.top, rcCaption.bottom - 2);
    caption->SetPopupOpen(FALSE);
    // The popup bar still holds its button here; the disabled setting alone takes the arrow away.
    bar->SetCaptionPopupEnabled(FALSE);
    bar->CalcDynamicSize(0, mode);
    EXPECT_FALSE(caption->IsArrowShown());

    // A bar that cannot be closed keeps its hide button, hidden; the
    // caption then reaches the right margin.
    bar->SetCloseable(FALSE);
    bar->CalcDynamicSize(0, mode);
    // The same control object is kept through the layouts, so the pointer found at the start still
    // holds.
    EXPECT_EQ(Find(KIT_ID_TOOLBAR_HIDE), hide);
    EXPECT_NE(hide->GetHideFlags(), 0u);
    EXPECT_EQ(caption->GetRect().right, size.cx - 3);
    // Repeated layouts must reuse the two caption controls; adding them afresh each time would
    // raise this count.
    EXPECT_EQ(bar->GetControlCount(), 2);
}

TEST_F(DialogBarTest, IsAToolBarThatIsNotCustomizable)
{
    EXPECT_TRUE(bar->IsDialogBar());
    EXPECT_FALSE(bar->IsCustomizable());
    // The clone has a reference of its own, released below; it never gets a window, so there is
    // none to destroy.
    CKitCommandBar* clone = bar->Clone(TRUE);
    EXPECT_TRUE(clone->IsKindOf(RUNTIME_CLASS(CKitDialogBar)));
    EXPECT_STREQ(clone->GetTitle().GetString(), L"Sources");
    clone->InternalRelease();
}

TEST_F(DialogBarTest, WithoutCaptionTheHostedWindowStartsAtTheMargin)
{
    bar->SetCaptionVisible(FALSE);
    bar->Relayout();
    EXPECT_EQ(bar->GetCaptionHeight(), 0);
    EXPECT_EQ(bar->GetClientMargins(), CRect(3, 3, 3, 3));
    // The hosted area is 200 x 200 here, and 3 on each side makes the window 206 x 206.
    EXPECT_EQ(ChildRect(), CRect(3, 3, 203, 203));
    EXPECT_EQ(WindowRect().Size(), CSize(206, 206));

    // Stretched along its length, limited by nothing else.
    EXPECT_EQ(bar->CalcDockedSize(500, LM_STRETCH | LM_HORZ | LM_HORZDOCK, 0), CSize(500, 206));
    EXPECT_EQ(bar->CalcDockedSize(500, LM_STRETCH | LM_VERTDOCK, 0), CSize(206, 500));
}

TEST_F(DialogBarTest, DockedInAFrameItKeepsItsDockedSize)
{
    // Destroying the bar's window also destroys the edit control inside it, so a new one is
    // created and handed over below.
    bar->DestroyWindow();
    bar->SetPositionValue(barTop);
    ASSERT_TRUE(bar->CreateToolBarWindow(frame, FALSE));
    child = ::CreateWindowExW(0, L"EDIT", L"hosted", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, bar->GetSafeHwnd(),
        nullptr, ::GetModuleHandleW(nullptr), nullptr);
    bar->SetChild(child);
    bar->SetDockedSize(CSize(300, 120));
    frame->RecalcLayout();
    const CRect margins = bar->GetClientMargins();
    CRect rcBar;
    bar->GetWindowRect(&rcBar);
    // The bar's rectangle is compared in the frame's client area, where a bar docked at the top
    // starts at 0, 0.
    frame->ScreenToClient(&rcBar);
    // The docked size of 300 x 120 grows by the margins: 300 + 6 wide, and 120 plus the top margin
    // and 3 high.
    EXPECT_EQ(rcBar, CRect(0, 0, 306, 120 + margins.top + 3));
    EXPECT_EQ(ChildRect(), CRect(3, margins.top, 303, margins.top + 120));

    // A drag of its bottom edge below the minimum changes nothing.
    bar->ResizeTo(0, 0, 306, 40, HTBOTTOM);
    frame->RecalcLayout();
    bar->GetWindowRect(&rcBar);
    EXPECT_EQ(rcBar.Height(), 120 + margins.top + 3);
    // One above it is taken, and the frame lays the bar out again.
    bar->ResizeTo(0, 0, 306, 150, HTBOTTOM);
    bar->GetWindowRect(&rcBar);
    EXPECT_EQ(rcBar.Height(), 150);
    // A bottom edge drag stores only the height, so the width stays 300.
    EXPECT_EQ(bar->GetDockedSize(), CSize(300, 150 - margins.top - 3));
}

TEST_F(DialogBarTest, SizingBordersFollowThePosition)
{
    const CRect rc = WindowRect();
    const CPoint mid = rc.CenterPoint();
    // Each probe lies one pixel inside the window's edge, within the sizing border. The points are
    // computed once, so the cases rely on the window staying put while its position value changes.
    const CPoint top(mid.x, rc.top + 1), bottom(mid.x, rc.bottom - 1), left(rc.left + 1, mid.y),
        right(rc.right - 1, mid.y), topLeft(rc.left + 1, rc.top + 1), bottomRight(rc.right - 1, rc.bottom - 1);
    const DWORD plain = 0x3F, stretched = 0x3F | 0x40;
    const struct {
        int position;
        DWORD flags;
        CPoint point;
        LRESULT hit;
    } cases[] = {
        {barFloating, plain, topLeft, HTTOPLEFT},
        {barFloating, plain, CPoint(rc.right - 1, rc.top + 1), HTTOPRIGHT},
        {barFloating, plain, top, HTTOP},
        {barFloating, plain, CPoint(rc.left + 1, rc.bottom - 1), HTBOTTOMLEFT},
        {barFloating, plain, bottomRight, HTBOTTOMRIGHT},
        {barFloating, plain, bottom, HTBOTTOM},
        {barFloating, plain, left, HTLEFT},
        {barFloating, plain, right, HTRIGHT},
        {barTop, plain, bottom, HTBOTTOM},
        {barTop, plain, right, HTRIGHT},
        {barTop, stretched, bottom, HTBOTTOM},  // stretched at the top: bottom edge only
        {barTop, stretched, right, HTCLIENT},
        {barLeft, stretched, right, HTRIGHT},  // stretched at the left: right edge only
        {barLeft, stretched, bottom, HTCLIENT},
        {barBottom, plain, top, HTTOP},
        {barBottom, plain, bottom, HTCLIENT},
        {barRight, plain, left, HTLEFT},
        {barRight, plain, right, HTCLIENT},
        {barTop, plain, mid, HTCLIENT},
    };
    // All rows share one bar, and plain rows follow stretched ones, so each row sets both position
    // and flags before its hit test.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << " flags " << c.flags << " hit " << c.hit);
        bar->SetPositionValue(c.position);
        bar->SetFlags(c.flags, 0x40);
        bar->SetFlags(c.flags);
        EXPECT_EQ(bar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(c.point.x, c.point.y)), c.hit);
    }
    bar->SetResizable(FALSE);
    bar->SetPositionValue(barTop);
    // Same position, flags and point as the row that gave HTRIGHT, so only the resizable setting
    // can account for the change.
    EXPECT_EQ(bar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(right.x, right.y)), HTCLIENT);
}

TEST_F(DialogBarTest, ClicksInTheHostedWindowAreNotClicksOnTheBar)
{
    const CRect rc = WindowRect();
    // Five pixels below the top is in the caption strip, above the hosted window.
    EXPECT_EQ(bar->IsPointInBar(CPoint(rc.left + 20, rc.top + 5)), 1);
    CRect rcChild;
    ::GetWindowRect(child, &rcChild);
    EXPECT_EQ(bar->IsPointInBar(rcChild.CenterPoint()), -2);
}

TEST_F(DialogBarTest, CaptionIsActiveWhileTheFocusIsInside)
{
    HWND outside = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, frame->GetSafeHwnd(),
        nullptr, ::GetModuleHandleW(nullptr), nullptr);
    // A list owned by a window inside the bar (as a combo box's drop-down).
    HWND owned = ::CreateWindowExW(0, L"LISTBOX", L"", WS_CHILD, 0, 0, 50, 50, child, nullptr,
        ::GetModuleHandleW(nullptr), nullptr);
    ::SetForegroundWindow(frame->GetSafeHwnd());
    // Inside and outside alternate, so each row has to change the state the row before left
    // behind.
    const struct {
        HWND focus;
        BOOL active;
    } cases[] = {{child, TRUE}, {outside, FALSE}, {owned, TRUE}, {frame->GetSafeHwnd(), FALSE}};
    for (const auto& c : cases) {
        ::SetFocus(c.focus);
        // SetFocus can fail, and the active state would then be judged against the wrong window.
        ASSERT_EQ(::GetFocus(), c.focus);
        // The active state is refreshed in the idle update, which is called by hand because no
        // message loop runs here.
        bar->OnIdleUpdate(FALSE, 0);
        EXPECT_EQ(bar->IsActive(), c.active);
    }
    ::DestroyWindow(outside);
}

TEST_F(DialogBarTest, TheOffice2003CaptionShowsWhenTheBarIsActive)
{
    auto* theme = new CKitOffice2003Theme();
    theme->RefreshMetrics();
    bar->SetPaintManager(theme);
    bar->Relayout();
    // Read after the theme's layout, as another theme may place the button elsewhere.
    const CRect hide = Find(KIT_ID_TOOLBAR_HIDE)->GetRect();
    const CPoint probe(hide.left - 10, hide.CenterPoint().y);  // the strip, right of the caption's text
    // Idle update first, then a forced repaint: the colour follows the active state, so painting
    // before the update would capture the old one.
    auto stripColor = [&]() {
        bar->OnIdleUpdate(FALSE, 0);
        bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        testsupport::PumpMessages();
        return testsupport::CaptureClient(bar->GetSafeHwnd()).ColorAt(probe.x, probe.y);
    };
    ::SetForegroundWindow(frame->GetSafeHwnd());
    ::SetFocus(frame->GetSafeHwnd());
    const COLORREF idle = stripColor();
    ::SetFocus(child);
    const COLORREF active = stripColor();
    ASSERT_TRUE(bar->IsActive());
    EXPECT_NE(active, idle);
    // The exact fill colour is checked only when the theme does not use scheme colours; otherwise
    // the test asks only that the two states differ.
    if (!theme->IsSchemeColors()) {
        EXPECT_EQ(active, theme->GetColor(COLOR_KIT_CHECKEDFILL));
    }
    ::SetFocus(frame->GetSafeHwnd());
    // Moving the focus back out must restore the first colour.
    EXPECT_EQ(stripColor(), idle);
}

TEST_F(DialogBarTest, FloatingBarShowsItsCaptionAndHostedWindow)
{
    bar->SetCaption(L"Sources");
    bar->GetCaptionPopupBar()->GetControls()->Add(ControlTypeButton, 500);
    bar->Relayout();
    // RDW_ALLCHILDREN repaints the hosted window too, so the saved picture shows it.
    bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    testsupport::PumpMessages();
    // The hide button's cross is drawn in the button text colour.
    CClientDC dc(bar);
    const CRect hide = Find(KIT_ID_TOOLBAR_HIDE)->GetRect();
    // Counts the button's pixels that differ from its top left corner, which stands for the
    // background. A button drawn in a single colour would count 0.
    int inked = 0;
    for (int x = hide.left; x < hide.right; ++x)
        for (int y = hide.top; y < hide.bottom; ++y)
            inked += dc.GetPixel(x, y) == dc.GetPixel(hide.left, hide.top) ? 0 : 1;
    EXPECT_GT(inked, 4);
    testsupport::SaveScreenshot(bar->GetSafeHwnd(), "dialog_bar_floating");
}

}  // namespace
