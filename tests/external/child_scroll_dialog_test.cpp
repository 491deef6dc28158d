// child_scroll_dialog_test.cpp: the scroll rule of child dialogs — a table
// over both bars and every request, and a real child dialog with both
// scroll bars (a test template) whose bar and content move by it.
#include "external/ChildDialogScroll.h"
#include "external/ChildDialogScrollWin.h"
#include "platform/ui/Dialog.h"
#include "tests/support/screenshot.h"

#include <gtest/gtest.h>

namespace {

using childscroll::Bar;
using childscroll::BarState;
using childscroll::ScrollRule;
using childscroll::ScrollStep;

// Checks the rule as a pure function, with no window involved: a bar state and a request go in,
// and a step comes out. In every moving row the delta is (old position - new position) times a
// fixed number of pixels per unit, 3 on the vertical bar and 10 on the horizontal one, so a
// positive delta shifts the content down or right.
TEST(ChildDialogScrollRule, EveryRequestOnBothBars)
{
    struct Case {
        const char* name;
        Bar bar;
        int request;
        // Thumb position carried by the request. It decides the result only in the thumb track
        // rows; the thumb position row passes 3 and still expects no move.
        int track;
        BarState state;  // minimum, maximum, page, position
        // An empty {} means no move.
        ScrollStep expected;
    };
    // The bars end differently. The vertical one stops at maximum - page, 100 - 20 = 80, while the
    // horizontal one ignores its page and runs to 50. A page is 5 units on both, but a vertical
    // page must land strictly inside the range (6 to 1 moves, 5 to 0 does not), whereas a
    // horizontal page may land on the limit (5 to 0 and 45 to 50 both move).
    const Case cases[] = {
        {"v line down at the end", Bar::Vertical, childscroll::kLineDown, 0, {0, 100, 20, 80}, {}},
        {"v line down", Bar::Vertical, childscroll::kLineDown, 0, {0, 100, 20, 79}, {true, 80, -3}},
        {"v line up", Bar::Vertical, childscroll::kLineUp, 0, {0, 100, 20, 1}, {true, 0, 3}},
        {"v line up at the minimum", Bar::Vertical, childscroll::kLineUp, 0, {0, 100, 20, 0}, {}},
        {"v page up onto the minimum", Bar::Vertical, childscroll::kPageUp, 0, {0, 100, 20, 5}, {}},
        {"v page up", Bar::Vertical, childscroll::kPageUp, 0, {0, 100, 20, 6}, {true, 1, 15}},
        {"v page down onto the end", Bar::Vertical, childscroll::kPageDown, 0, {0, 100, 20, 75}, {}},
        {"v page down", Bar::Vertical, childscroll::kPageDown, 0, {0, 100, 20, 74}, {true, 79, -15}},
        {"v thumb track up", Bar::Vertical, childscroll::kThumbTrack, 4, {0, 100, 20, 10}, {true, 4, 18}},
        {"v thumb track down", Bar::Vertical, childscroll::kThumbTrack, 12, {0, 100, 20, 10}, {true, 12, -6}},
        {"v top does nothing", Bar::Vertical, childscroll::kTop, 0, {0, 100, 20, 10}, {}},
        {"v bottom does nothing", Bar::Vertical, childscroll::kBottom, 0, {0, 100, 20, 10}, {}},
        {"v thumb position", Bar::Vertical, childscroll::kThumbPosition, 3, {0, 100, 20, 10}, {}},
        {"v end scroll", Bar::Vertical, childscroll::kEndScroll, 0, {0, 100, 20, 10}, {}},
        {"h line left", Bar::Horizontal, childscroll::kLineUp, 0, {0, 50, 10, 1}, {true, 0, 10}},
        {"h line left at the minimum", Bar::Horizontal, childscroll::kLineUp, 0, {0, 50, 10, 0}, {}},
        {"h line right to the maximum", Bar::Horizontal, childscroll::kLineDown, 0, {0, 50, 10, 49}, {true, 50, -10}},
        {"h line right past it", Bar::Horizontal, childscroll::kLineDown, 0, {0, 50, 10, 50}, {}},
        {"h page left", Bar::Horizontal, childscroll::kPageUp, 0, {0, 50, 10, 5}, {true, 0, 50}},
        {"h page left past the minimum", Bar::Horizontal, childscroll::kPageUp, 0, {0, 50, 10, 4}, {}},
        {"h page right past the maximum", Bar::Horizontal, childscroll::kPageDown, 0, {0, 50, 10, 48}, {}},
        {"h page right", Bar::Horizontal, childscroll::kPageDown, 0, {0, 50, 10, 45}, {true, 50, -50}},
        {"h thumb track", Bar::Horizontal, childscroll::kThumbTrack, 7, {0, 50, 10, 10}, {true, 7, 30}},
        {"h left end", Bar::Horizontal, childscroll::kTop, 0, {2, 50, 10, 10}, {true, 2, 80}},
        {"h right end", Bar::Horizontal, childscroll::kBottom, 0, {2, 50, 10, 10}, {true, 50, -400}},
        {"h end scroll", Bar::Horizontal, childscroll::kEndScroll, 0, {0, 50, 10, 10}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollStep step = ScrollRule(c.bar, c.request, c.track, c.state);
        EXPECT_EQ(step.moves, c.expected.moves);
        // Position and delta are compared only for a step that moves, so a refused request may
        // leave any values in them.
        if (c.expected.moves) {
            EXPECT_EQ(step.position, c.expected.position);
            EXPECT_EQ(step.delta, c.expected.delta);
        }
    }
}

// A child dialog that scrolls by the rule, as the plan dialog does.
class CScrollingChild : public CDialog {
public:
    CScrollingChild() : CDialog(39000) {}

protected:
    afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar)
    {
        // The rule is applied before the base handler runs. For a thumb track, position is the
        // value packed into the high word of the message's wParam.
        ApplyChildDialogScroll(m_hWnd, Bar::Vertical, code, position);
        CDialog::OnVScroll(code, position, bar);
    }
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar)
    {
        ApplyChildDialogScroll(m_hWnd, Bar::Horizontal, code, position);
        CDialog::OnHScroll(code, position, bar);
    }
    DECLARE_MESSAGE_MAP()
};

// Without these entries the scroll messages sent by the test would never reach the two handlers
// above.
BEGIN_MESSAGE_MAP(CScrollingChild, CDialog)
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

class ChildDialogScrollWindow : public testing::Test {
protected:
    void SetUp() override
    {
        m_parent = ::CreateWindowExW(0, L"STATIC", L"scroll host", WS_POPUP | WS_VISIBLE | WS_BORDER, 40, 40, 360,
                                     260, nullptr, nullptr, nullptr, nullptr);
        // A fatal failure here ends SetUp, and the test body is then not run.
        ASSERT_TRUE(m_parent);
        ASSERT_TRUE(m_child.Create(39000, CWnd::FromHandle(m_parent)));
        ::MoveWindow(m_child.m_hWnd, 0, 0, 340, 240, TRUE);
        // One unit short of the vertical end (100 - 20 = 80), so the first line down moves and the
        // second is refused.
        SetBar(SB_VERT, 0, 100, 20, 79);
        // With a page of 10, Windows would clamp the position to 50 - 10 + 1 = 41.
        SetBar(SB_HORZ, 0, 50, 0, 48);  // no page: the bar keeps position 48
    }
    void TearDown() override
    {
        // The child goes before its host, because destroying a parent window destroys its children
        // too.
        m_child.DestroyWindow();
        ::DestroyWindow(m_parent);
    }

    void SetBar(int which, int minimum, int maximum, int page, int position)
    {
        // SIF_ALL sets range, page and position in one call, so the position is clamped against
        // the new range and not the previous one.
        SCROLLINFO info{sizeof(info), SIF_ALL, minimum, maximum, static_cast<UINT>(page), position, 0};
        ::SetScrollInfo(m_child.m_hWnd, which, &info, TRUE);
    }

    // Where the top-left label sits in the dialog's client area.
    POINT LabelAt() const
    {
        RECT rect{};
        HWND label = ::GetDlgItem(m_child.m_hWnd, 39001);
        ::GetWindowRect(label, &rect);
        // GetWindowRect reports screen coordinates; converting the corner to the dialog's client
        // area makes the result independent of where the host stands.
        POINT at{rect.left, rect.top};
        ::ScreenToClient(m_child.m_hWnd, &at);
        return at;
    }

    HWND m_parent = nullptr;
    CScrollingChild m_child;
};

TEST_F(ChildDialogScrollWindow, BarAndContentMoveTogether)
{
    // Baseline for the checks on both axes up to the thumb drag.
    POINT start = LabelAt();
    ::SendMessageW(m_child.m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(::GetScrollPos(m_child.m_hWnd, SB_VERT), 80);
    EXPECT_EQ(LabelAt().y, start.y - 3);

    // At the end a line down moves neither.
    ::SendMessageW(m_child.m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(::GetScrollPos(m_child.m_hWnd, SB_VERT), 80);
    // Still 3 pixels from the start; a second move would have made it 6.
    EXPECT_EQ(LabelAt().y, start.y - 3);

    // Horizontal: page right past the maximum does nothing, line left moves
    // the content 10 pixels to the right.
    ::SendMessageW(m_child.m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_PAGERIGHT, 0), 0);
    // 48 + 5 = 53 lies beyond 50, and the page is refused whole instead of being shortened to the
    // 2 units left.
    EXPECT_EQ(::GetScrollPos(m_child.m_hWnd, SB_HORZ), 48);
    ::SendMessageW(m_child.m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_LINELEFT, 0), 0);
    EXPECT_EQ(::GetScrollPos(m_child.m_hWnd, SB_HORZ), 47);
    EXPECT_EQ(LabelAt().x, start.x + 10);

    // Dragging the vertical thumb from 10 to 4 moves the content 18 down.
    SetBar(SB_VERT, 0, 100, 20, 10);
    // A new baseline is needed because the label already sits 3 pixels higher than at the start.
    // SetBar changes only the bar, not the content.
    POINT before = LabelAt();
    ::SendMessageW(m_child.m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 4), 0);
    EXPECT_EQ(::GetScrollPos(m_child.m_hWnd, SB_VERT), 4);
    // (10 - 4) * 3 = 18.
    EXPECT_EQ(LabelAt().y, before.y + 18);
    ::UpdateWindow(m_child.m_hWnd);
    // The child's pending painting is flushed first, so the picture of the host shows the scrolled
    // content.
    testsupport::SaveScreenshot(m_parent, "child_dialog_scroll");
}

} // namespace
