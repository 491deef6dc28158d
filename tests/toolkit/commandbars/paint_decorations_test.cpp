// The base look's bar decorations, probed pixel by pixel: the classic check
// and radio marks against the system's own, the floating caption, the tool
// bar's and the popup's expand buttons, check glyphs, radio marks and discs,
// the status-bar gripper, and the popup animations' final images and pace.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/ui/Wnd.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/pixel_canvas.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/themes/DefaultTheme.h"

using toolkittest::PixelCanvas;

namespace {

// A PixelCanvas made without a fill colour starts out white, so reading kWhite back means that
// nothing was drawn at that point.
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kInk = RGB(200, 30, 40);

// Stops at the first difference. Both canvases must cover width x height; pixels beyond that area
// are not looked at.
bool SamePixels(const PixelCanvas& a, const PixelCanvas& b, int width, int height)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (a.At(x, y) != b.At(x, y))
                return false;
    return true;
}

// gtest builds a new fixture for each test, so colours, fonts and animation settings changed on pm
// do not reach the next test. The bar starts without a window; tests that need one call
// CreateBarWindow.
class Decorations : public testing::Test {
protected:
    void SetUp() override
    {
        // The bar takes over this reference, which is why TearDown releases the bar alone. pm
        // stays usable for as long as the bar holds it.
        pm = new CKitDefaultTheme();
        bar->SetPaintManager(pm);
    }
    void TearDown() override
    {
        // The window has to go while the bar object still exists. Tests that made no window skip
        // this step.
        if (bar->GetSafeHwnd() != nullptr)
            bar->DestroyWindow();
        bar->InternalRelease();
    }
    // A failing ASSERT_TRUE returns from this helper only: the test is marked as failed but
    // carries on without a window.
    void CreateBarWindow(int width, int height)
    {
        ASSERT_TRUE(bar->CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), L"bar",
            WS_POPUP, CRect(0, 0, width, height), nullptr, 0));
    }

    CKitCommandBar* bar = new CKitCommandBar();
    CKitDefaultTheme* pm = nullptr;
};

TEST_F(Decorations, ClassicMarksAreTheSystemsOwn)
{
    struct Case {
        bool radio;
        int checked;
        BOOL enabled, pressed;
        UINT frameState;
    };
    // An indeterminate mark (2) and a disabled one expect the same picture, checked plus inactive,
    // while a pressed empty box expects the pushed frame.
    const Case cases[] = {
        {false, 2, TRUE, FALSE, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE},  // indeterminate
        {false, 1, TRUE, FALSE, DFCS_BUTTONCHECK | DFCS_CHECKED},
        {false, 1, FALSE, FALSE, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE},
        {false, 0, TRUE, TRUE, DFCS_BUTTONCHECK | DFCS_PUSHED},
        {true, 1, TRUE, FALSE, DFCS_BUTTONRADIO | DFCS_CHECKED},
        {true, 2, TRUE, FALSE, DFCS_BUTTONRADIO | DFCS_CHECKED | DFCS_INACTIVE},
    };
    for (const Case& c : cases) {
        // New canvases for each case, so that a mark left by the case before cannot stand in for
        // one that was not drawn.
        PixelCanvas ours(13, 13), system(13, 13);
        const CRect rc(0, 0, 13, 13);
        const CSize size = c.radio ? pm->DrawRadioButtonMark(ours.DC(), rc, TRUE, FALSE, c.pressed, c.checked, c.enabled)
                                   : pm->DrawCheckBoxMark(ours.DC(), rc, TRUE, FALSE, c.pressed, c.checked, c.enabled);
        EXPECT_EQ(CSize(13, 13), size);
        // DrawFrameControl takes a non-const rectangle, so it gets a copy of rc.
        CRect rcSystem = rc;
        ::DrawFrameControl(system.Handle(), &rcSystem, DFC_BUTTON, c.frameState);
        EXPECT_TRUE(SamePixels(ours, system, 13, 13)) << "radio " << c.radio << " checked " << c.checked;
    }
    // The comparison means something: an inactive mark looks different.
    PixelCanvas active(13, 13), inactive(13, 13);
    CRect rc(0, 0, 13, 13);
    ::DrawFrameControl(active.Handle(), &rc, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    ::DrawFrameControl(inactive.Handle(), &rc, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE);
    EXPECT_FALSE(SamePixels(active, inactive, 13, 13));
    // Measuring draws nothing.
    PixelCanvas blank(13, 13);
    // The first FALSE after the rectangle turns drawing off. The point (6, 6) is the centre of the
    // 13 x 13 box.
    pm->DrawCheckBoxMark(blank.DC(), rc, FALSE, FALSE, FALSE, 1, TRUE);
    EXPECT_EQ(kWhite, blank.At(6, 6));
}

TEST_F(Decorations, FloatingCaptionStripAndItsHeight)
{
    CreateBarWindow(200, 100);
    // The title is far wider than the 200 pixel bar, so it has to be cut; the last checks of this
    // test look at where.
    bar->SetTitle(L"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    PixelCanvas canvas(200, 100);
    // Docked bars have no caption in the base look.
    bar->SetPositionValue(barTop);
    // The qualified name calls the base class's own version, even where the default theme
    // overrides it.
    EXPECT_EQ(CSize(0, 0), pm->CKitPaintManager::DrawFloatingBarCaption(canvas.DC(), bar, FALSE));

    bar->SetPositionValue(barFloating);
    for (int fontHeight : {13, 16}) {
        LOGFONT lf = {};
        // A positive lfHeight asks GDI for a cell height, which is what the text extent reports. A
        // negative one would set the character height, and the blank would no longer measure 13 or
        // 16.
        lf.lfHeight = fontHeight;
        lstrcpynW(lf.lfFaceName, L"Tahoma", LF_FACESIZE);
        pm->m_fontSmCaption.SetCustomFont(&lf);
        CFont* pOld = canvas.DC()->SelectObject(pm->m_fontSmCaption.GetFont());
        const int spaceHeight = canvas.DC()->GetTextExtent(CString(L" ")).cy;
        // The old font goes back before the ASSERT below, which on failure would leave the test
        // with the theme's font still selected in the canvas.
        canvas.DC()->SelectObject(pOld);
        ASSERT_EQ(fontHeight, spaceHeight);
        // 13 gives 15 (y 3 to 18), 16 gives 16 (3 to 19).
        EXPECT_EQ(CSize(194, fontHeight == 13 ? 15 : 16), pm->DrawFloatingBarCaption(canvas.DC(), bar, FALSE));
    }
    EXPECT_EQ(CSize(0, 0), pm->DrawFloatingBarCaption(nullptr, bar, FALSE));

    const COLORREF strip = RGB(10, 20, 200), text = RGB(250, 250, 0);
    pm->m_clrFloatingGripper.SetCustomValue(strip);
    pm->m_clrFloatingGripperText.SetCustomValue(text);
    pm->DrawFloatingBarCaption(canvas.DC(), bar, TRUE);
    testsupport::SavePixels(canvas.Pixels(), "floating_caption");
    // The loop ended with the 16 pixel font, so the strip covers x 3 to 197 and y 3 to 19, right
    // and bottom excluded: (196, 18) is its last pixel, while (197, 3) and (3, 19) lie just
    // outside.
    EXPECT_EQ(strip, canvas.At(3, 3));
    EXPECT_EQ(strip, canvas.At(196, 18));
    EXPECT_EQ(kWhite, canvas.At(2, 3));
    EXPECT_EQ(kWhite, canvas.At(3, 19));
    EXPECT_EQ(kWhite, canvas.At(197, 3));
    // The title stops short of the caption buttons' room: right - 2 x 16.
    int firstText = -1, lastText = -1;
    // Going column by column makes the first hit the leftmost text pixel and the last hit the
    // rightmost. Blended edge pixels do not match the exact colour. If no text was drawn,
    // firstText stays -1 and fails the check against 5.
    for (int x = 0; x < 200; ++x)
        for (int y = 3; y < 19; ++y)
            if (canvas.At(x, y) == text) {
                if (firstText < 0)
                    firstText = x;
                lastText = x;
            }
    EXPECT_GE(firstText, 5);
    EXPECT_GT(lastText, 100);
    // 197 is the strip's right edge, so the text has to end before x = 165.
    EXPECT_LT(lastText, 197 - 2 * 16);
}

TEST_F(Decorations, ToolBarExpandButton)
{
    CKitControl* button = bar->GetControls()->Add(ControlTypeButton, 9148);
    CSize barSize(100, 26);
    bar->SetPositionValue(barTop);
    // With drawing off no DC is needed, and the call places the button at the far end of the given
    // bar size: x runs from 100 - 13 = 87 to 100 - 2 = 98, y from 2 to 26 - 2 = 24. The vertical
    // bar below gives the same numbers with x and y exchanged.
    pm->DrawSpecialControl(nullptr, 0, button, bar, FALSE, &barSize);
    EXPECT_EQ(CRect(87, 2, 98, 24), button->GetRect());
    CSize verticalSize(26, 100);
    bar->SetPositionValue(barLeft);
    pm->DrawSpecialControl(nullptr, 0, button, bar, FALSE, &verticalSize);
    EXPECT_EQ(CRect(2, 87, 24, 98), button->GetRect());

    // The arrow and the chevrons are looked for in this colour, which stands out from the white
    // canvas.
    pm->SetCustomColor(COLOR_BTNTEXT, kInk);
    // Horizontal: the arrow at the bottom centre, chevrons at the top left
    // only while controls are hidden.
    bar->SetPositionValue(barTop);
    button->SetRect(CRect(87, 2, 98, 24));
    for (bool hidden : {false, true}) {
        PixelCanvas canvas(100, 30);
        // The size pointer doubles as the sign that controls are hidden: null leaves the chevrons
        // out.
        pm->DrawSpecialControl(canvas.DC(), 0, button, bar, TRUE, hidden ? &barSize : nullptr);
        // In row 18 the triangle has narrowed to about x 91 to 93, so 92 is well inside.
        EXPECT_EQ(kInk, canvas.At(92, 18));  // inside (90, 17) (94, 17) (92, 19)
        // With the button at x = 87, y = 2 the stroke starts at (87 + 2, 2 + 4) = (89, 6).
        EXPECT_EQ(hidden ? kInk : kWhite, canvas.At(89, 6));  // chevron k = 2 from (x + 2, y + 4)
        EXPECT_EQ(hidden ? kInk : kWhite, canvas.At(94, 7));  // k = 6 through (x + 8, y + 6)
    }
    // Vertical: the arrow points left at the top, chevrons at the right.
    bar->SetPositionValue(barLeft);
    button->SetRect(CRect(2, 87, 24, 98));
    PixelCanvas canvas(30, 100);
    pm->DrawSpecialControl(canvas.DC(), 0, button, bar, TRUE, &verticalSize);
    EXPECT_EQ(kInk, canvas.At(7, 92));  // inside (8, 90) (8, 94) (6, 92)
    // The button's right edge is 24 and its top 87, which gives (24 - 8, 87 + 2) = (16, 89).
    EXPECT_EQ(kInk, canvas.At(16, 89));  // from (r - 8, y + 2)
}

TEST_F(Decorations, PopupExpandItemIsTwelveHighWithChevrons)
{
    bar->SetType(barTypePopup);
    bar->SetPositionValue(barPopup);
    CKitControl* item = bar->GetControls()->Add(ControlTypeButton, 9150);
    // The width comes back as 0, so the item asks for height alone, and the answer is the same
    // whether it measures or draws.
    EXPECT_EQ(CSize(0, 12), pm->DrawSpecialControl(nullptr, 1, item, bar, FALSE, nullptr));
    item->SetRect(CRect(0, 10, 60, 22));
    PixelCanvas canvas(60, 30);
    EXPECT_EQ(CSize(0, 12), pm->DrawSpecialControl(canvas.DC(), 1, item, bar, TRUE, nullptr));
    // Centre 30: strokes from (28, 12) through (30, 14) to (33, 11).
    EXPECT_EQ(RGB(0, 0, 0), canvas.At(28, 12));
    EXPECT_EQ(RGB(0, 0, 0), canvas.At(29, 13));
    // The stroke for k = 6 lies four rows below the one for k = 2, so (29, 13) becomes (29, 17).
    EXPECT_EQ(RGB(0, 0, 0), canvas.At(29, 17));  // k = 6
    EXPECT_EQ(kWhite, canvas.At(20, 14));
    // Close glyph and drop arrow answer nothing.
    EXPECT_EQ(CSize(0, 0), pm->DrawSpecialControl(canvas.DC(), 3, item, bar, TRUE, nullptr));
}

TEST_F(Decorations, CheckGlyphRadioMarkAndDiscs)
{
    PixelCanvas canvas(40, 40);
    pm->DrawCheckMark(canvas.DC(), CRect(0, 0, 20, 20), kInk);
    EXPECT_EQ(kInk, canvas.At(7, 10));   // (6, 9) -> (8, 11)
    EXPECT_EQ(kInk, canvas.At(12, 7));   // (8, 11) -> (13, 6)
    EXPECT_EQ(kInk, canvas.At(8, 12));   // the parallel stroke
    // White here shows that the normal mark is two strokes thick; the thick one below adds a third
    // in this row, at 20 + 8 = 28.
    EXPECT_EQ(kWhite, canvas.At(8, 13));
    pm->m_bThickCheckMark = TRUE;
    pm->DrawCheckMark(canvas.DC(), CRect(20, 0, 40, 20), kInk);
    EXPECT_EQ(kInk, canvas.At(28, 13));  // once more 1 px lower

    pm->DrawRadioMark(canvas.DC(), CRect(0, 20, 13, 33), kInk);
    EXPECT_EQ(kInk, canvas.At(5, 25));    // centre of the box (3, 23)-(9, 29)
    EXPECT_EQ(kWhite, canvas.At(3, 23));  // its corner stays
    EXPECT_EQ(kWhite, canvas.At(10, 26));
    // Only square boxes.
    PixelCanvas disc(10, 10);
    // The box is 6 by 7, so the whole canvas has to stay white.
    pm->DrawAntialiasedDisc(disc.DC(), 0, 0, 6, 7, kInk, kInk);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(kWhite, disc.At(x, y)) << x << "," << y;

    PixelCanvas arrow(20, 10);
    // The arrow is centred on (10, 5) with size 6: its base runs from x 10 - 6 to 10 + 6 in row 5
    // - 3 = 2, and its tip is in row 5 + 3 = 8.
    pm->DrawExpandArrow(arrow.DC(), CRect(0, 0, 20, 10), kInk);
    EXPECT_EQ(kInk, arrow.At(10, 5));  // (4, 2) (16, 2) (10, 8)
    EXPECT_EQ(kWhite, arrow.At(10, 9));
}

TEST_F(Decorations, StatusBarGripperLines)
{
    pm->SetCustomColor(COLOR_BTNSHADOW, kInk);
    pm->SetCustomColor(COLOR_BTNHIGHLIGHT, RGB(0, 200, 0));
    PixelCanvas canvas(30, 30);
    // The rectangle does not start at the origin, so an offset left out of the drawing would show.
    // Its w and h are 20, which puts the k = 0 shadow at (17, 18) inside it and the k = 8 one at
    // (9, 18).
    pm->DrawStatusBarGripper(canvas.DC(), CRect(10, 10, 30, 30));
    // k = 0: (w - 3, h - 2) -> (w - 1, h - 4) in shadow, (w - 5, h - 2) -> in highlight.
    EXPECT_EQ(kInk, canvas.At(10 + 17, 10 + 18));
    EXPECT_EQ(RGB(0, 200, 0), canvas.At(10 + 15, 10 + 18));
    EXPECT_EQ(kInk, canvas.At(10 + 9, 10 + 18));  // k = 8
}

TEST_F(Decorations, PopupAnimationsEndOnTheFinalImage)
{
    const int w = 40, h = 30;
    PixelCanvas source(w, h, RGB(0, 0, 0));
    // The two halves differ, so an image that ends shifted sideways does not compare equal.
    source.DC()->FillSolidRect(0, 0, w / 2, h, kInk);
    // A total time of 0 keeps the test from waiting; only the pictures matter here.
    pm->m_nAnimationTime = 0;
    pm->m_nAnimationSteps = 4;
    for (int kind : {animateSlide, animateScroll}) {
        PixelCanvas dest(w, h);
        pm->AnimateBar(dest.DC(), source.DC(), CRect(0, 0, w, h), kind);
        EXPECT_TRUE(SamePixels(dest, source, w, h)) << kind;
    }
    // The fade's last frame is 3/4 of the way: white towards black.
    PixelCanvas faded(w, h);
    pm->AnimateBar(faded.DC(), source.DC(), CRect(0, 0, w, h), animateFade);
    // The last column lies in the black half: a quarter of white is left, 255 / 4 = 63.75, cut to
    // 63.
    EXPECT_EQ(RGB(63, 63, 63), faded.At(w - 1, 0));
    // No steps, or another kind: nothing is drawn.
    for (int kind : {animateFade, animateNone}) {
        PixelCanvas dest(w, h);
        // Each case has a single reason to draw nothing: the fade has no steps, while animateNone
        // has steps but no effect.
        pm->m_nAnimationSteps = kind == animateFade ? 0 : 4;
        pm->AnimateBar(dest.DC(), source.DC(), CRect(0, 0, w, h), kind);
        EXPECT_EQ(kWhite, dest.At(0, 0)) << kind;
    }
}

TEST_F(Decorations, AnimationsTakeTheirDuration)
{
    // 10 steps over 100 ms: a slide sleeps 10 x 10 ms, a fade shows 9
    // frames 10 ms apart.
    PixelCanvas source(20, 20, RGB(0, 0, 0)), dest(20, 20);
    pm->m_nAnimationSteps = 10;
    pm->m_nAnimationTime = 100;
    DWORD start = ::GetTickCount();
    pm->AnimateBar(dest.DC(), source.DC(), CRect(0, 0, 20, 20), animateSlide);
    // The limits lie 5 ms under the nominal 100 and 90 ms because the tick count is coarse. There
    // is no upper limit, as a busy machine may take longer. The unsigned difference stays right
    // when the counter wraps.
    EXPECT_GE(::GetTickCount() - start, 95u);
    start = ::GetTickCount();
    pm->AnimateBar(dest.DC(), source.DC(), CRect(0, 0, 20, 20), animateFade);
    EXPECT_GE(::GetTickCount() - start, 85u);
}

TEST_F(Decorations, ExpandingPopupEndsWithEveryRowInPlace)
{
    // Rows 0-10 and 20-30 always shown, 10-20 newly shown (rarely used).
    CreateBarWindow(30, 40);
    const COLORREF colours[3] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200)};
    PixelCanvas source(30, 40);
    for (int i = 0; i < 3; ++i) {
        CKitControl* control = bar->GetControls()->Add(ControlTypeButton, 400 + i);
        control->SetRect(CRect(0, 10 * i, 30, 10 * i + 10));
        control->SetRarelyUsed(i == 1);
        source.DC()->FillSolidRect(0, 10 * i, 30, 10, colours[i]);
    }
    pm->m_nAnimationTime = 0;
    pm->m_nAnimationSteps = 3;
    for (BOOL down : {TRUE, FALSE}) {
        PixelCanvas dest(30, 40);
        pm->AnimateExpand(bar, dest.DC(), source.DC(), down);
        // These are the first and last lines of each row, so a row that ends even one pixel off
        // shows the wrong colour.
        for (int y : {0, 9, 10, 19, 20, 29})
            EXPECT_EQ(source.At(15, y), dest.At(15, y)) << "down " << down << " y " << y;
    }
}

TEST_F(Decorations, OpaquePixelsForGlass)
{
    PixelCanvas canvas(10, 10);
    pm->FillOpaqueRect(canvas.DC(), CRect(2, 2, 6, 6), kInk);
    EXPECT_EQ(PixelCanvas::Raw(kInk, 255), canvas.RawAt(3, 3));
    // The top byte is alpha. It is still 0 outside the filled rectangle, which makes the next
    // check meaningful.
    EXPECT_EQ(0u, canvas.RawAt(7, 7) >> 24);
    pm->MakeOpaque(canvas.DC(), CRect(6, 6, 10, 10));
    // The alpha has become 255 while the colour is still the canvas's white.
    EXPECT_EQ(PixelCanvas::Raw(kWhite, 255), canvas.RawAt(7, 7));
    // Off glass the text is plain DrawText.
    PixelCanvas text(60, 20), plain(60, 20);
    pm->DrawTextOnGlass(text.DC(), L"Ab", CRect(0, 0, 60, 20), DT_SINGLELINE, FALSE);
    CRect rc(0, 0, 60, 20);
    plain.DC()->DrawText(CString(L"Ab"), &rc, DT_SINGLELINE);
    EXPECT_TRUE(SamePixels(text, plain, 60, 20));
}

} // namespace
