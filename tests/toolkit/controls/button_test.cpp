// The toolkit button: the classic frame's corner colours, group boxes that
// draw nothing or centre their caption, text alignment defaults, the split
// button's drop-down part and pushed state, hot tracking, themes chosen by
// id, the toolbar look's icons, markup captions of marks and group boxes,
// and the looks of every kind and theme.
#include "tests/support/screenshot.h"
#include "tests/toolkit/controls/controls_fixture.h"
#include "tests/toolkit/pixel_canvas.h"
#include "toolkit/controls/KitButton.h"
#include "toolkit/controls/KitButtonTheme.h"
#include "toolkit/controls/KitMarkupCaption.h"
#include "toolkit/controls/KitToolTipContext.h"
#include "toolkit/drawing/ColorManager.h"
#include "toolkit/drawing/ImageManager.h"

#include <algorithm>
#include <cstdlib>
#include <string>

using toolkittest::ControlsFixture;
using toolkittest::PixelCanvas;

namespace {

// The buttons are children of the fixture's parent window, which counts the notification codes
// they send, so a test can check both what a button draws and what it tells its parent.
class ButtonTest : public ControlsFixture {
protected:
    // The assertion is fatal only inside this helper: if creation fails, the calling test still
    // runs on with a button that has no window. Buttons alive together in one test are given
    // different ids.
    void Create(CKitButton& button, LPCTSTR text, DWORD style, const CRect& rc, UINT id = 100)
    {
        ASSERT_TRUE(button.Create(text, WS_CHILD | WS_VISIBLE | style, rc, &parent, id));
    }
};

TEST_F(ButtonTest, UnthemedPushButtonFrameCorners)
{
    CKitButton button;
    Create(button, L"OK", BS_PUSHBUTTON, CRect(10, 10, 85, 33));
    button.SetUseVisualStyle(FALSE);
    // The canvas has the button's size (85 - 10 by 33 - 10), so client and canvas coordinates
    // agree. The odd fill colour shows up wherever painting missed a pixel.
    PixelCanvas canvas(75, 23, RGB(1, 2, 3));
    // WM_PRINTCLIENT draws into the given device context, so the pixels do not depend on what
    // covers the window on the screen.
    EXPECT_EQ(1, button.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Handle()), PRF_CLIENT));
    EXPECT_EQ(CKitColorManager::Instance()->GetColor(20), canvas.At(0, 0));
    EXPECT_EQ(CKitColorManager::Instance()->GetColor(21), canvas.At(74, 22));
    // Two rows below the top edge is inside the frame but still above the caption, so the plain
    // face colour is expected here.
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), canvas.At(37, 2));
}

TEST_F(ButtonTest, GroupBoxStyleTwoLeavesTheBackgroundUntouched)
{
    CKitButton group;
    Create(group, L"Group", BS_GROUPBOX, CRect(10, 10, 210, 110));
    group.SetGroupBoxStyle(2);
    PixelCanvas canvas(200, 100, RGB(1, 2, 3));
    group.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Handle()), PRF_CLIENT);
    // Every third pixel in both directions is enough to meet a frame, a caption or a filled
    // background: 34 rows of 67 samples.
    for (int y = 0; y < 100; y += 3)
        for (int x = 0; x < 200; x += 3)
            ASSERT_EQ(RGB(1, 2, 3), canvas.At(x, y)) << x << "," << y;
    // The counter-check: the same box with style 0 must draw on the same canvas. Without it the
    // loop above would also pass if printing did nothing at all.
    group.SetGroupBoxStyle(0);
    group.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Handle()), PRF_CLIENT);
    EXPECT_NE(RGB(1, 2, 3), canvas.At(0, 99));  // the frame
}

TEST_F(ButtonTest, CentredGroupBoxCaptionIsCentred)
{
    // The three boxes are all 200 by 100 and differ only in their alignment style, so their
    // caption rectangles can be compared directly.
    CKitButton left, centred, right;
    Create(left, L"Caption", BS_GROUPBOX, CRect(10, 10, 210, 110), 100);
    Create(centred, L"Caption", BS_GROUPBOX | BS_CENTER, CRect(10, 120, 210, 220), 101);
    Create(right, L"Caption", BS_GROUPBOX | BS_RIGHT, CRect(10, 230, 210, 330), 102);
    CClientDC dc(&centred);
    // A new device context holds the system font. The button's own font is selected so that the
    // caption is measured as it is drawn, and the old one is put back before the context goes
    // away.
    HGDIOBJ old = ::SelectObject(dc.m_hDC, reinterpret_cast<HFONT>(centred.SendMessage(WM_GETFONT)));
    CRect rcLeft, rcCentred, rcRight;
    left.GetTheme()->CalcRect(&dc, &left, &rcLeft, CKitButtonTheme::partGroupText);
    centred.GetTheme()->CalcRect(&dc, &centred, &rcCentred, CKitButtonTheme::partGroupText);
    right.GetTheme()->CalcRect(&dc, &right, &rcRight, CKitButtonTheme::partGroupText);
    ::SelectObject(dc.m_hDC, old);
    // One pixel of difference is allowed because the space left over can be odd: a caption 45 wide
    // leaves 155, which splits into 77 and 78.
    EXPECT_LE(std::abs((200 - rcCentred.right) - rcCentred.left), 1);  // as far from both sides
    EXPECT_LT(rcLeft.left, rcCentred.left);
    EXPECT_GT(rcRight.left, rcCentred.left);
    parent.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(50);
    EXPECT_FALSE(testsupport::SaveScreenshot(parent.m_hWnd, "toolkit_button_group_captions").empty());
}

TEST_F(ButtonTest, TextAlignmentDefaults)
{
    // The horizontal and the vertical default apply separately. BS_PUSHBUTTON with BS_TOP names
    // only the vertical place, so the horizontal one falls back to BS_CENTER. Marks default to the
    // left, but a push-like check box is centred as a push button is.
    const struct { DWORD style; UINT expected; } cases[] = {
        {BS_CHECKBOX, BS_LEFT | BS_VCENTER},
        {BS_PUSHBUTTON | BS_TOP, BS_CENTER | BS_TOP},
        {BS_RADIOBUTTON | BS_RIGHT, BS_RIGHT | BS_VCENTER},
        {BS_AUTOCHECKBOX | BS_PUSHLIKE, BS_CENTER | BS_VCENTER},
        {BS_PUSHBUTTON | BS_LEFT | BS_BOTTOM, BS_LEFT | BS_BOTTOM},
    };
    for (const auto& c : cases) {
        CKitButton button;
        Create(button, L"x", c.style, CRect(0, 0, 50, 20));
        EXPECT_EQ(c.expected, button.GetTextAlignment()) << std::hex << c.style;
        // The next case creates its button with the same id, so this window goes first.
        button.DestroyWindow();
    }
}

// Handed to the parent's command handler through its untyped context pointer, since the handler
// captures nothing.
struct SplitContext {
    CKitButton* button;
    int pushStateAfterSetState;
};

TEST_F(ButtonTest, SplitButtonDropDownPartSendsCodeSevenAndNoClick)
{
    CKitButton split;
    Create(split, L"Scenes", BS_PUSHBUTTON, CRect(10, 10, 110, 33), 100);
    split.SetPushButtonStyle(3);
    // The push state starts at -1, a value IsPushed is not expected to give, so the check for 2
    // below also proves that the handler ran.
    SplitContext context = {&split, -1};
    parent.context = &context;
    parent.onCommand = [](toolkittest::CRecordingParent* self, int, int code) {
        if (code != KIT_BN_DROPDOWN)
            return;
        auto* c = static_cast<SplitContext*>(self->context);
        // Sets the pushed state while the drop-down notification is still being handled. IsPushed
        // must then answer 2, for the drop-down part, and not the 1 that a plain push button gives
        // for the same message.
        c->button->SendMessage(BM_SETSTATE, TRUE);
        c->pushStateAfterSetState = c->button->IsPushed();
    };
    // The button is 100 wide, so x = 90 lies in the drop-down part at its right end; the second
    // press below, at x = 20, lies in the main part.
    split.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100 - 10, 10));
    split.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(100 - 10, 10));
    Pump();
    EXPECT_EQ(1, parent.Count(KIT_BN_DROPDOWN));
    EXPECT_EQ(0, parent.Count(BN_CLICKED));
    EXPECT_EQ(2, context.pushStateAfterSetState);
    // The handler never sends BM_SETSTATE with FALSE, yet the button must not stay pushed once the
    // mouse button is up.
    EXPECT_EQ(0, split.IsPushed());

    split.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
    split.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 10));
    Pump();
    EXPECT_EQ(1, parent.Count(BN_CLICKED));
    // The counts add up over the whole test, so 1 here means that the press on the main part sent
    // no second drop-down code.
    EXPECT_EQ(1, parent.Count(KIT_BN_DROPDOWN));
    // The local context is destroyed before the button is, so the handler must not be left in
    // place to use it during the clean-up.
    parent.onCommand = nullptr;
}

TEST_F(ButtonTest, StateFollowsThePlatformMessages)
{
    CKitButton button;
    Create(button, L"Push", BS_PUSHBUTTON, CRect(10, 10, 110, 33));
    button.SendMessage(BM_SETSTATE, TRUE);
    EXPECT_EQ(1, button.IsPushed());
    // GetState also returns the check, focus and hot bits, so only the pushed bit is tested.
    EXPECT_TRUE(button.GetState() & BST_PUSHED);
    button.SendMessage(BM_SETSTATE, FALSE);
    EXPECT_EQ(0, button.IsPushed());
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(button.IsHot());
    button.SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(button.IsHot());

    CKitButton check;
    Create(check, L"Check", BS_AUTOCHECKBOX, CRect(10, 40, 110, 60), 101);
    // For a check box both getters must agree, because the platform control holds the state. For
    // the push button further down only GetChecked changes, and the platform's own check state
    // stays clear.
    check.SetChecked(1);
    EXPECT_EQ(BST_CHECKED, check.GetCheck());
    EXPECT_EQ(1, check.GetChecked());
    button.SetChecked(1);  // a push button keeps its own state
    EXPECT_EQ(1, button.GetChecked());
    EXPECT_EQ(BST_UNCHECKED, button.GetCheck());
}

TEST_F(ButtonTest, ThemesByIdAndTooltipTool)
{
    CKitButton button;
    Create(button, L"Tip", BS_PUSHBUTTON, CRect(10, 10, 110, 33));
    // Only id 0 turns visual styles on. Id 6 also ends in theme 0 but with visual styles off,
    // which is why the theme id and the flag are checked separately.
    const struct { int id; int themeId; BOOL visualStyle; } cases[] = {
        {0, 0, TRUE}, {1, 1, FALSE}, {2, 2, FALSE}, {3, 3, FALSE}, {4, 4, FALSE}, {5, 5, FALSE}, {6, 0, FALSE},
        {7, 7, FALSE}};
    for (const auto& c : cases) {
        button.SendMessage(WM_SETCONTROLTHEME, WPARAM(c.id));
        EXPECT_EQ(c.themeId, button.GetTheme()->GetThemeId()) << c.id;
        EXPECT_EQ(c.visualStyle, button.GetUseVisualStyle()) << c.id;
    }
    TOOLINFO info = {};
    info.cbSize = KIT_TOOLINFO_SIZE;
    EXPECT_EQ(-1, button.OnToolHitTest(CPoint(5, 5), &info));
    button.SetTooltipText(L"Shows the scenes");
    EXPECT_EQ(1, button.OnToolHitTest(CPoint(5, 5), &info));
    // The tool's area is the 100 by 23 client area less 2 pixels on each side, which is why the
    // point (1, 1) misses below.
    EXPECT_EQ(CRect(2, 2, 98, 21), CRect(info.rect));
    EXPECT_STREQ(L"Shows the scenes", info.lpszText);
    // The hit test hands out a copy of the text that the caller must release with free.
    free(info.lpszText);
    EXPECT_EQ(-1, button.OnToolHitTest(CPoint(1, 1), &info));
}

// A square icon of one colour, 16 x 16 unless said (the caller owns it).
HICON SolidIcon(COLORREF clr, int n = 16)
{
    PixelCanvas colour(n, n, clr);
    // Created without initial bits, so its content is undefined until the fill below sets it to
    // zero; a zero mask bit makes the icon's pixel opaque.
    HBITMAP mask = ::CreateBitmap(n, n, 1, 1, nullptr);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, mask);
    ::PatBlt(dc, 0, 0, n, n, BLACKNESS);  // opaque everywhere
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::SelectObject(colour.Handle(), ::GetStockObject(NULL_BRUSH));
    // The icon needs a colour bitmap that is not selected into any device context, so the canvas
    // is copied into a separate one.
    HBITMAP picture = ::CreateBitmap(n, n, 1, 32, nullptr);
    HDC target = ::CreateCompatibleDC(nullptr);
    old = ::SelectObject(target, picture);
    ::BitBlt(target, 0, 0, n, n, colour.Handle(), 0, 0, SRCCOPY);
    ::SelectObject(target, old);
    ::DeleteDC(target);
    ICONINFO info = {TRUE, 0, 0, mask, picture};
    // CreateIconIndirect copies both bitmaps, so they can be deleted at once while the icon lives
    // on.
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(mask);
    ::DeleteObject(picture);
    return icon;
}

TEST_F(ButtonTest, IconStandsLeftOfTheCaption)
{
    CKitButton button;
    Create(button, L"Save", BS_PUSHBUTTON, CRect(10, 10, 110, 40));
    button.SetUseVisualStyle(FALSE);
    EXPECT_EQ(CSize(0, 0), button.GetImageSize());
    // With a size of (0, 0) the icon's own size is used, as the next check shows.
    ASSERT_TRUE(button.SetIcon(CSize(0, 0), SolidIcon(RGB(255, 0, 0)), nullptr));
    EXPECT_EQ(CSize(16, 16), button.GetImageSize());
    PixelCanvas canvas(100, 30);
    button.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Handle()), PRF_CLIENT);
    int red = 0, firstRed = 100;
    // Row 15 is the middle of the 30 pixel high button and so crosses the icon. Exactly 16 red
    // pixels mean it was drawn whole and not scaled. If no red is found, firstRed stays at 100 and
    // fails the last check too.
    for (int x = 0; x < 100; ++x) {
        if (canvas.At(x, 15) == RGB(255, 0, 0)) {
            ++red;
            firstRed = std::min(firstRed, x);
        }
    }
    EXPECT_EQ(16, red);
    EXPECT_GT(firstRed, 4);  // inside the border gap, before the centred caption
    EXPECT_LT(firstRed, 50);
}

// With the toolbar look the icon handles are drawn with DrawState: a
// checked button shows the hot image (not the checked one the plain look
// takes) and a disabled one the normal image embossed in the shadow colour
// (not the greyed image).
TEST_F(ButtonTest, ToolbarLookDrawsTheIconHandlesWithDrawState)
{
    const struct {
        const char* state;
        COLORREF expected;
    } cases[] = {{"normal", RGB(255, 0, 0)}, {"checked", RGB(0, 0, 255)}, {"disabled", ::GetSysColor(COLOR_3DSHADOW)}};
    UINT id = 300;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        CKitButton button;
        Create(button, L"", BS_PUSHBUTTON, CRect(10, 10, 110, 50), id++);
        button.SetUseVisualStyle(FALSE);
        auto* icon = new CKitImageManagerIcon(0, 16, 16);
        // Each image has its own colour, so the pixel read later tells which one was drawn: a
        // checked button that took the checked image would show green instead of blue.
        const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 160, 0)};  // normal, hot, checked
        HICON handles[3];
        for (int i = 0; i < 3; ++i)
            handles[i] = SolidIcon(colours[i]);
        CKitImageManagerImage normal(handles[0], FALSE), hot(handles[1], FALSE), checked(handles[2], FALSE);
        icon->SetNormalIcon(normal);
        icon->SetHotIcon(hot);
        icon->SetCheckedIcon(checked);
        ASSERT_TRUE(button.SetIconObject(icon, FALSE));
        button.GetTheme()->m_bToolbarLook = TRUE;
        if (std::string(c.state) == "checked")
            button.SetChecked(1);
        else if (std::string(c.state) == "disabled")
            button.EnableWindow(FALSE);
        PixelCanvas canvas(100, 40);
        button.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Handle()), PRF_CLIENT);
        CRect rc;
        // Only the icon's rectangle is wanted, so the other two results are passed as null.
        button.GetTheme()->CalcLayout(canvas.DC(), &button, nullptr, nullptr, &rc);
        ASSERT_EQ(CSize(16, 16), rc.Size());
        const int offset = std::string(c.state) == "checked" ? 1 : 0;  // a checked button's content moves by (1, 1)
        // Reads the middle of the 16 by 16 icon, away from the edges where embossing can leave
        // highlight pixels.
        EXPECT_EQ(c.expected, canvas.At(rc.left + offset + 8, rc.top + offset + 8));
        button.DestroyWindow();
        // The test owns the three handles and destroys them only after the button's window, which
        // draws with them, is gone.
        for (HICON handle : handles)
            ::DestroyIcon(handle);
    }
}

// Check box, radio button and group box captions in markup are measured
// and drawn as markup, placed by the caption's alignment.
TEST_F(ButtonTest, MarkupCaptionsOfMarksAndGroupBoxes)
{
    const struct {
        DWORD style;
        int part;
    } cases[] = {{BS_AUTOCHECKBOX, CKitButtonTheme::partCheckText}, {BS_AUTOCHECKBOX | BS_RIGHT,
        CKitButtonTheme::partCheckText}, {BS_AUTORADIOBUTTON, CKitButtonTheme::partRadioText},
        {BS_GROUPBOX, CKitButtonTheme::partGroupText}};
    UINT id = 400;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        CKitButton button;
        Create(button, L"", c.style, CRect(10, 10, 210, 60), id++);
        button.SetUseVisualStyle(FALSE);
        // The context has to be set before the text, because setting the text is what parses it
        // into the markup element checked below.
        button.m_pMarkupContext = CreateMarkupContext(nullptr);
        button.SetWindowText(L"<StackPanel Orientation='Horizontal'><Border Width='24' Height='8' Background='Lime'/>"
                             L"</StackPanel>");
        ASSERT_NE(nullptr, button.m_pMarkupElement);
        PixelCanvas canvas(200, 50);
        button.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Handle()), PRF_CLIENT);
        CRect caption;
        button.GetTheme()->CalcRect(canvas.DC(), &button, &caption, c.part);
        // Starts inside out, so the first lime pixel sets all four sides: a pixel at (20, 21)
        // gives (20, 21, 21, 22). If none is found the rectangle stays inverted and counts as
        // empty.
        CRect lime(200, 50, 0, 0);  // the bounds of the lime pixels
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 200; ++x)
                if (canvas.At(x, y) == RGB(0, 255, 0))
                    lime.SetRect(std::min(int(lime.left), x), std::min(int(lime.top), y),
                        std::max(int(lime.right), x + 1), std::max(int(lime.bottom), y + 1));
        ASSERT_FALSE(lime.IsRectEmpty()) << "the caption was not drawn as markup";
        EXPECT_EQ(CSize(24, 8), lime.Size());
        // BS_CENTER contains the BS_RIGHT bit, so a centred case added to the table would wrongly
        // be compared by its right edge.
        if (c.style & BS_RIGHT)
            EXPECT_EQ(caption.right, lime.right);
        else
            EXPECT_EQ(caption.left, lime.left);
        button.DestroyWindow();
    }
}

TEST_F(ButtonTest, LooksOfKindsAndThemes)
{
    const int themes[] = {0, 1, 2, 3, 4, 5};
    // One column for each theme, 90 pixels apart, and one row for each kind of button. The pixel
    // checks at the end rely on these positions.
    CKitButton buttons[6][4];
    for (int t = 0; t < 6; ++t) {
        const int x = 10 + 90 * t;
        Create(buttons[t][0], L"Push", BS_PUSHBUTTON, CRect(x, 10, x + 80, 33), 100 + t * 4);
        Create(buttons[t][1], L"Check", BS_AUTOCHECKBOX, CRect(x, 40, x + 80, 60), 101 + t * 4);
        // WS_GROUP starts a new group at each radio button, so those of different themes do not
        // belong together.
        Create(buttons[t][2], L"Radio", BS_AUTORADIOBUTTON | WS_GROUP, CRect(x, 65, x + 80, 85), 102 + t * 4);
        Create(buttons[t][3], L"Group", BS_GROUPBOX, CRect(x, 90, x + 80, 150), 103 + t * 4);
        for (CKitButton& button : buttons[t])
            button.SetTheme(themes[t]);
        buttons[t][1].SetChecked(1);
        buttons[t][2].SetChecked(1);
    }
    // Each theme from 1 to 5 shows its push button in another state or style, and the colours
    // expected below are those of that state.
    buttons[1][0].SendMessage(BM_SETSTATE, TRUE);
    buttons[2][0].SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    buttons[3][0].SetPushButtonStyle(1);
    buttons[4][0].SetPushButtonStyle(3);
    buttons[5][0].EnableWindow(FALSE);
    // Office XP push buttons in each state, below: normal, hot, pushed, checked, hot and checked.
    CKitButton states[5];
    for (int i = 0; i < 5; ++i) {
        const int x = 10 + 90 * i;
        Create(states[i], L"XP", BS_PUSHBUTTON, CRect(x, 165, x + 80, 188), 130 + i);
        states[i].SetTheme(4);
    }
    states[1].SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    states[2].SendMessage(BM_SETSTATE, TRUE);
    states[3].SetChecked(1);
    states[4].SetChecked(1);
    states[4].SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    parent.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(100);
    EXPECT_FALSE(testsupport::SaveScreenshot(parent.m_hWnd, "toolkit_button_themes").empty());

    // The capture is in the parent's client coordinates, the same ones the buttons were created
    // with.
    const testsupport::WindowPixels shot = testsupport::CaptureClient(parent.m_hWnd);
    auto colour = [](int n) { return CKitColorManager::Instance()->GetColor(n); };
    auto left = [](int t) { return 10 + 90 * t; };
    // Flat: a frame in colour 6 with colour 5 inside it.
    EXPECT_EQ(colour(6), shot.ColorAt(left(1), 10));
    EXPECT_EQ(colour(5), shot.ColorAt(left(1) + 1, 11));
    // Ultra-flat, hot: the hot face framed in the light colour.
    const COLORREF back = buttons[2][0].GetButtonBackColor();
    // The point is 3 pixels in from the left and half way down, inside the frame but left of the
    // centred caption.
    EXPECT_EQ(CKitColorManager::BlendColors(back, colour(5), 30), shot.ColorAt(left(2) + 3, 21));
    EXPECT_EQ(colour(16), shot.ColorAt(left(2), 10));
    // Office 2000, raised: highlight top-left, shadow bottom-right.
    EXPECT_EQ(colour(20), shot.ColorAt(left(3), 10));
    EXPECT_EQ(colour(16), shot.ColorAt(left(3) + 79, 32));
    // Office XP split button, normal: face 30 framed in shadow 16; its group frame in 16.
    EXPECT_EQ(colour(30), shot.ColorAt(left(4) + 3, 21));
    EXPECT_EQ(colour(16), shot.ColorAt(left(4), 10));
    EXPECT_EQ(colour(16), shot.ColorAt(left(4) + 40, 149));
    // The disabled caption is in the disabled text colour, never the normal one.
    const CRect disabledCaption(left(5) + 2, 12, left(5) + 78, 31);
    // Smoothed text has few pixels in the pure text colour, so a small minimum is asked for rather
    // than an exact count.
    EXPECT_GT(shot.CountColor(disabledCaption, colour(17)), 5);
    EXPECT_EQ(0, shot.CountColor(disabledCaption, buttons[5][0].GetButtonTextColor()));
    // Ultra-flat marks, checked: a check box tick and a radio dot in colour 18 on colour 5, framed in 16.
    CClientDC dc(&buttons[2][1]);
    CRect mark;
    buttons[2][1].GetTheme()->CalcRect(&dc, &buttons[2][1], &mark, CKitButtonTheme::partCheckMark);
    // CalcRect answers in the button's own client coordinates, so the mark is moved by the
    // button's place in the parent.
    mark.OffsetRect(left(2), 40);
    const CPoint centre((mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2);
    EXPECT_EQ(colour(18), shot.ColorAt(centre.x - 1, centre.y + 1));  // the tick's corner
    EXPECT_EQ(colour(5), shot.ColorAt(mark.left + 1, mark.top + 1));
    EXPECT_EQ(colour(16), shot.ColorAt(mark.left, mark.top));
    buttons[2][2].GetTheme()->CalcRect(&dc, &buttons[2][2], &mark, CKitButtonTheme::partRadioMark);
    mark.OffsetRect(left(2), 65);
    EXPECT_EQ(colour(18), shot.ColorAt(mark.left + 6, mark.top + 6));  // the dot
    // Office XP faces: normal 30, hot 31, pushed 33, checked 36, hot and checked the pushed face;
    // the normal one framed in shadow 16, the others in light 32.
    const struct { int face, frame; } xp[] = {{30, 16}, {31, 32}, {33, 32}, {36, 32}, {33, 32}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(colour(xp[i].face), shot.ColorAt(left(i) + 3, 176)) << i;
        EXPECT_EQ(colour(xp[i].frame), shot.ColorAt(left(i), 165)) << i;
    }
}

} // namespace
