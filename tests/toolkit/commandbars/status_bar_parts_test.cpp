// The status-bar and message-bar parts every look starts from: a pane's
// background, its image and text (plain or markup) placed by alignment and
// drawn in the pane's or the look's colours, pane buttons, switch panes, pane borders, the two
// bars' faces, the message box laid out from its bar's margins and close
// button, and the message bar's buttons with the close cross.
#include <windows.h>

#include <vssym32.h>

#include <gtest/gtest.h>

#include "platform/ui/DC.h"
#include "tests/toolkit/pixel_canvas.h"
#include "tests/toolkit/state_icons.h"
#include "toolkit/commandbars/KitStatusBar.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/controls/KitMarkupCaption.h"
#include "toolkit/markup/MarkupContext.h"

using toolkittest::PixelCanvas;
using toolkittest::StateIcons;

namespace {

// Distinct colours, so a probe names the entry it found.
const COLORREF kFace = RGB(200, 196, 180);
const COLORREF kShadow = RGB(90, 80, 70);
const COLORREF kLight = RGB(250, 250, 240);
const COLORREF kInfo = RGB(255, 250, 200);
const COLORREF kButtonText = RGB(0, 0, 200);
const COLORREF kStatusText = RGB(20, 90, 20);
const COLORREF kStatusGray = RGB(130, 130, 130);
const COLORREF kBack = RGB(1, 1, 1);

// Fixture shared by the tests: a plain theme with fixed colours, a bold font, icons and a fresh
// bar. A test draws a part into a canvas filled with kBack and probes single pixels, so kBack in a
// probe means that the part did not paint there.
class StatusBarParts : public testing::Test {
protected:
    void SetUp() override
    {
        // The plain look draws the parts as every look starts from them.
        theme = CKitPaintManager::CreateTheme(0);
        // The metrics are refreshed before the flag and the colours are set, so the values the
        // tests probe for are the ones written last.
        theme->RefreshMetrics();
        // Keeps the visual style out of the drawing, so the fixed colours below decide the pixels.
        // The test for the status style sets this flag again and refreshes the metrics itself.
        theme->m_bThemedStatusBar = FALSE;
        // System colour indexes mapped to the test colours, which makes the probes independent of
        // the desktop's own colour settings.
        const struct {
            int index;
            COLORREF clr;
        } colours[] = {{COLOR_BTNFACE, kFace}, {COLOR_BTNSHADOW, kShadow}, {COLOR_BTNHIGHLIGHT, kLight},
            {COLOR_INFOBK, kInfo}, {COLOR_BTNTEXT, kButtonText}};
        for (const auto& c : colours)
            theme->SetCustomColor(c.index, c.clr);
        // The two status text colours are members of the theme and not entries of the colour
        // table, so they are set directly.
        theme->m_clrStatusTextColor = kStatusText;
        theme->m_clrStatusTextGrayColor = kStatusGray;
        // Solid strokes: an unsmoothed bold font.
        font.CreateFont(-22, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
            CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, L"Arial");
    }
    // Gives back the theme made in SetUp; the fixture holds it by raw pointer. This runs before
    // the members are destroyed, so the bar is still alive here.
    void TearDown() override { theme->InternalRelease(); }

    // Counts exact matches of one colour. The rectangle is half open like any CRect: (0, 0, 3, 24)
    // covers columns 0 to 2, and an empty rectangle gives 0.
    static int CountOf(const PixelCanvas& canvas, CRect rc, COLORREF clr)
    {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                n += canvas.At(x, y) == clr;
        return n;
    }
    // The raised (light top-left) or sunken (shadow top-left) frame of a box.
    static void ExpectFrame(const PixelCanvas& canvas, CRect rc, COLORREF topLeft, COLORREF bottomRight)
    {
        // The probes stay three pixels away from the corners where light and shadow meet, so it
        // does not matter which edge owns such a corner pixel. For a box (0, 0, 60, 24) they are
        // (0, 3), (3, 0), (59, 21) and (3, 23).
        EXPECT_EQ(topLeft, canvas.At(rc.left, rc.top + 3));
        EXPECT_EQ(topLeft, canvas.At(rc.left + 3, rc.top));
        EXPECT_EQ(bottomRight, canvas.At(rc.right - 1, rc.bottom - 3));
        EXPECT_EQ(bottomRight, canvas.At(rc.left + 3, rc.bottom - 1));
    }
    // Measures with the fixture's font, the one the pane is given, so the expected positions hold
    // whatever width the system's font mapping yields. The old font is selected back before the
    // scratch canvas goes away.
    int TextWidth(const CString& text)
    {
        PixelCanvas scratch(4, 4);
        CFont* old = scratch.DC()->SelectObject(&font);
        const int cx = scratch.DC()->GetTextExtent(text).cx;
        scratch.DC()->SelectObject(old);
        return cx;
    }

    CKitPaintManager* theme = nullptr;
    // Declared before the bar and therefore destroyed after it, since the tests hand its address
    // to the bar's panes.
    CFont font;
    StateIcons icons;  // outlives the bar, whose panes hold its icon
    CKitStatusBar bar;
};

// With a border, the background leaves the outermost pixel ring of the pane alone; without one it
// fills the whole rectangle. The pane (10, 2, 90, 22) is smaller than the canvas so that paint
// outside it would show.
TEST_F(StatusBarParts, PaneBackgroundStaysInsideItsBorderUnlessItHasNone)
{
    CKitStatusBarPane* pane = bar.AddPane();
    const COLORREF green = RGB(10, 200, 10);
    pane->SetBackgroundColor(green);
    const struct {
        UINT style;
        COLORREF corner;
    } cases[] = {{0, kBack}, {KIT_SBPS_NOBORDERS, green}};
    for (const auto& c : cases) {
        PixelCanvas canvas(100, 24, kBack);
        CRect rc(10, 2, 90, 22);
        pane->SetStyle(c.style);
        theme->DrawStatusBarPane(canvas.DC(), rc, pane);
        // (10, 2) and (89, 21) are the first and last pixels of the pane and change with the
        // style. (11, 3) is one pixel further in and is filled in both cases.
        EXPECT_EQ(c.corner, canvas.At(10, 2)) << c.style;
        EXPECT_EQ(c.corner, canvas.At(89, 21)) << c.style;
        EXPECT_EQ(green, canvas.At(11, 3)) << c.style;
        EXPECT_EQ(kBack, canvas.At(9, 12)) << c.style;
    }
}

// Image and text move as one block of 16 + 2 + cxText pixels; alignment 0 is left, 1 centred, 2
// right. With a text 40 wide the block is 58: right puts the image at 197 - 58 = 139, centred at 3
// + (194 - 58) / 2 = 71. In the narrow case the pane is 42 wide and its content box 36, less than
// 58, so the block starts at the left padding in spite of alignment 2.
TEST_F(StatusBarParts, PaneContentFollowsItsAlignmentWhenItFits)
{
    CKitStatusBarPane* pane = bar.AddPane();
    pane->SetFont(&font);
    pane->SetImage(icons.Icon());
    pane->SetPadding(CRect(3, 0, 3, 0));
    const CString text = L"IIII";
    const int cxText = TextWidth(text);
    // The content box: 3 .. 197; the image 16 wide, 2 px before the text.
    const struct {
        const char* what;
        int width;
        int alignment;
        bool withText;
        int imageLeft;
    } cases[] = {
        {"left", 200, 0, true, 3},
        {"right", 200, 2, true, 197 - (cxText + 18)},
        {"centred", 200, 1, true, 3 + (194 - (cxText + 18)) / 2},
        {"right, image only: no gap", 200, 2, false, 197 - 16},
        {"too narrow: stays left", 16 + cxText / 2 + 6, 2, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty text also drops the 2 pixel gap, so an image alone ends exactly at the right
        // padding: 197 - 16 = 181.
        pane->SetText(c.withText ? text : CString());
        pane->SetAlignment(c.alignment);
        PixelCanvas canvas(200, 24, kBack);
        CRect rc(0, 0, c.width, 24);
        theme->DrawStatusBarPane(canvas.DC(), rc, pane);
        // The image, centred vertically: rows 4 .. 19.
        EXPECT_EQ(StateIcons::kNormal, canvas.At(c.imageLeft, 4));
        // The last pixel of the 16 by 16 image. In a pane 24 high it starts at row (24 - 16) / 2 =
        // 4 and ends at row 19.
        EXPECT_EQ(StateIcons::kNormal, canvas.At(c.imageLeft + 15, 19));
        EXPECT_EQ(kBack, canvas.At(c.imageLeft - 1, 12));
        EXPECT_EQ(kBack, canvas.At(c.imageLeft, 3));
        // The text right of the image, none left of it.
        EXPECT_EQ(0, CountOf(canvas, CRect(0, 0, c.imageLeft, 24), kStatusText));
        if (c.withText) {
            // More than ten pixels shows that glyphs were drawn without depending on their exact
            // shape. In the narrow case the searched strip holds only about half of the text's
            // width.
            EXPECT_GT(CountOf(canvas, CRect(c.imageLeft + 18, 0, c.width, 24), kStatusText), 10);
        }
    }

    // A disabled pane shows the image's disabled variant.
    pane->SetEnabled(FALSE);
    // The loop ends with right alignment, so the pane is set back to the left to have the image
    // start at column 3 again.
    pane->SetAlignment(0);
    PixelCanvas canvas(200, 24, kBack);
    CRect rc(0, 0, 200, 24);
    theme->DrawStatusBarPane(canvas.DC(), rc, pane);
    EXPECT_EQ(StateIcons::kDisabled, canvas.At(3, 12));
}

// An enabled pane uses its own text colour first, then the button text colour if it is a hot
// button, then the theme's status colour. A disabled pane ignores its own text colour: its text
// appears only if the bar draws disabled text, in the pane's own grey or else the theme's.
// COLORREF(-1) means that no own colour is set.
TEST_F(StatusBarParts, PaneTextColourByState)
{
    CKitStatusBarPane* pane = bar.AddPane();
    pane->SetFont(&font);
    pane->SetText(L"IIII");
    const COLORREF own = RGB(150, 20, 20), ownGray = RGB(180, 150, 20);
    const struct {
        const char* what;
        BOOL enabled, button, hot, showDisabled;
        COLORREF text, gray;
        COLORREF expected;  // kBack: no text
    } cases[] = {
        {"plain", TRUE, FALSE, FALSE, FALSE, COLORREF(-1), COLORREF(-1), kStatusText},
        {"its own colour", TRUE, FALSE, FALSE, FALSE, own, COLORREF(-1), own},
        {"hot button: the state colour", TRUE, TRUE, TRUE, FALSE, COLORREF(-1), COLORREF(-1), kButtonText},
        {"hot button, own colour", TRUE, TRUE, TRUE, FALSE, own, COLORREF(-1), own},
        {"idle button", TRUE, TRUE, FALSE, FALSE, COLORREF(-1), COLORREF(-1), kStatusText},
        {"disabled, text hidden", FALSE, FALSE, FALSE, FALSE, own, COLORREF(-1), kBack},
        {"disabled, text shown", FALSE, FALSE, FALSE, TRUE, own, COLORREF(-1), kStatusGray},
        {"disabled, its own grey", FALSE, FALSE, FALSE, TRUE, own, ownGray, ownGray},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pane->SetEnabled(c.enabled);
        pane->SetButton(c.button);
        // Being hot is kept by the bar, not by the pane, so passing null is needed to clear what
        // the previous case set.
        bar.SetHotPane(c.hot ? pane : nullptr);
        bar.SetDrawDisabledText(c.showDisabled);
        pane->SetTextColor(c.text);
        pane->SetTextGrayColor(c.gray);
        PixelCanvas canvas(120, 30, kBack);
        CRect rc(0, 0, 120, 30);
        theme->DrawStatusBarPane(canvas.DC(), rc, pane);
        // Three pixels in from the edges, which keeps the frame of a hot button out of the count.
        const CRect inner(3, 3, 117, 27);
        int inked = 0;
        // Sums the five colours the text could have taken. If the sum equals the count of the
        // expected one, none of the other four was used; this works because the colours differ and
        // the font is not smoothed.
        for (COLORREF clr : {kStatusText, kStatusGray, kButtonText, own, ownGray})
            inked += CountOf(canvas, inner, clr);
        if (c.expected == kBack) {
            EXPECT_EQ(0, inked);
        } else {
            EXPECT_GT(CountOf(canvas, inner, c.expected), 10);
            EXPECT_EQ(inked, CountOf(canvas, inner, c.expected));
        }
    }
}

// A markup element is aligned by its own width in place of a text width. Here 30 pixels at the
// right of a 200 wide pane without padding cover columns 170 to 199, so 169 must stay untouched.
TEST_F(StatusBarParts, MarkupPaneIsPlacedByItsDesiredWidthAndGetsThePaneColour)
{
    CKitMarkupContext* context = CreateMarkupContext(nullptr);
    ASSERT_NE(nullptr, context);
    bar.SetMarkupContext(context);
    CKitStatusBarPane* pane = bar.AddPane();
    pane->SetText(L"30 wide");
    pane->SetMarkupElement(ParseMarkupText(context, L"<Border Width='30' Height='12' Background='Red'/>"));
    // Stops the test if the markup did not parse, since without an element there would be no red
    // to probe for.
    ASSERT_NE(nullptr, pane->GetMarkupElement());
    pane->SetAlignment(2);
    PixelCanvas canvas(200, 24, kBack);
    CRect rc(0, 0, 200, 24);
    theme->DrawStatusBarPane(canvas.DC(), rc, pane);
    EXPECT_EQ(RGB(255, 0, 0), canvas.At(171, 12));
    EXPECT_EQ(RGB(255, 0, 0), canvas.At(199, 12));
    EXPECT_EQ(kBack, canvas.At(169, 12));
    // Drawing the pane leaves its text colour in the context as the default, which is how markup
    // without a colour of its own gets the pane's.
    EXPECT_EQ(kStatusText, context->GetDefaultTextColor());
}

// The box is sunken when the pane is checked, or hot and pressed together. Hot alone or pressed
// alone gives a raised box, and an idle button gets none.
TEST_F(StatusBarParts, PaneButtonBoxOnlyWhenHotPressedOrChecked)
{
    CKitStatusBarPane* pane = bar.AddPane();
    pane->SetButton(TRUE);
    const struct {
        const char* what;
        BOOL hot, pressed, checked;
        BOOL drawn;
        COLORREF topLeft, bottomRight;
    } cases[] = {
        {"idle", FALSE, FALSE, FALSE, FALSE, kBack, kBack},
        {"hot: raised", TRUE, FALSE, FALSE, TRUE, kLight, kShadow},
        {"pressed only: raised", FALSE, TRUE, FALSE, TRUE, kLight, kShadow},
        {"hot and pressed: sunken", TRUE, TRUE, FALSE, TRUE, kShadow, kLight},
        {"checked: sunken", FALSE, FALSE, TRUE, TRUE, kShadow, kLight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bar.SetHotPane(c.hot ? pane : nullptr);
        pane->SetPressed(c.pressed);
        pane->SetChecked(c.checked);
        PixelCanvas canvas(60, 24, kBack);
        // The return value tells whether a box was drawn, so it is compared along with the pixels.
        EXPECT_EQ(c.drawn, theme->DrawStatusBarPaneButton(canvas.DC(), CRect(0, 0, 60, 24), pane));
        ExpectFrame(canvas, CRect(0, 0, 60, 24), c.topLeft, c.bottomRight);
    }
}

// The items stand side by side in cells of 18 pixels: 0 to 17, 18 to 35 and 36 to 53. The image
// probes at x 9, 27 and 45 are the middles of these cells.
TEST_F(StatusBarParts, SwitchPaneMeasuresEighteenPerItemAndDrawsEachInItsState)
{
    bar.SetImageManager(icons.Manager());
    CKitStatusBarPane* pane = bar.AddPane();
    CKitStatusBarSwitch item;
    item.nImageId = StateIcons::kId;
    // A reference to the pane's own list, so the states set here and the widths written by the
    // drawing call are seen on both sides.
    std::vector<CKitStatusBarSwitch>& items = pane->GetSwitches();
    items.assign(3, item);
    items[0].bChecked = TRUE;
    items[1].bHot = TRUE;
    items[2].bEnabled = FALSE;

    // Without a DC the call only measures: it returns 3 * 18 = 54 and stores the width in each
    // item.
    EXPECT_EQ(54, theme->DrawStatusBarSwitchPane(nullptr, CRect(), pane));
    for (const CKitStatusBarSwitch& s : items)
        EXPECT_EQ(18, s.nWidth);

    PixelCanvas canvas(60, 22, kBack);
    EXPECT_EQ(54, theme->DrawStatusBarSwitchPane(canvas.DC(), CRect(0, 0, 54, 22), pane));
    EXPECT_EQ(StateIcons::kChecked, canvas.At(9, 11));
    // A hot item keeps the normal image; only its raised box sets it apart.
    EXPECT_EQ(StateIcons::kNormal, canvas.At(27, 11));
    EXPECT_EQ(StateIcons::kDisabled, canvas.At(45, 11));
    ExpectFrame(canvas, CRect(0, 0, 18, 22), kShadow, kLight);   // checked: sunken
    ExpectFrame(canvas, CRect(18, 0, 36, 22), kLight, kShadow);  // hot: raised
    EXPECT_EQ(kBack, canvas.At(36, 3));                          // disabled: no box

    // In a disabled pane every item is disabled.
    pane->SetEnabled(FALSE);
    // Wipes the first drawing, so images left from it cannot satisfy the probes below.
    canvas.Fill(kBack);
    theme->DrawStatusBarSwitchPane(canvas.DC(), CRect(0, 0, 54, 22), pane);
    // These two items still have their checked and hot flags, but the disabled pane overrides
    // both. The third was disabled already and is not probed again.
    EXPECT_EQ(StateIcons::kDisabled, canvas.At(9, 11));
    EXPECT_EQ(StateIcons::kDisabled, canvas.At(27, 11));
}

// A text pane gets a sunken border, while a button pane gets none in the plain look, as its box
// comes from DrawStatusBarPaneButton.
TEST_F(StatusBarParts, PaneBordersAndTheBarsFaces)
{
    CKitStatusBarPane* text = bar.AddPane();
    CKitStatusBarPane* button = bar.AddPane();
    button->SetButton(TRUE);
    PixelCanvas canvas(60, 24, kBack);
    theme->DrawStatusBarPaneBorder(canvas.DC(), CRect(0, 0, 60, 24), text, FALSE);
    ExpectFrame(canvas, CRect(0, 0, 60, 24), kShadow, kLight);
    canvas.Fill(kBack);
    theme->DrawStatusBarPaneBorder(canvas.DC(), CRect(0, 0, 60, 24), button, FALSE);
    ExpectFrame(canvas, CRect(0, 0, 60, 24), kBack, kBack);

    // The faces cover the bar's client rectangle, and only that.
    bar.SetClientRect(CRect(5, 0, 95, 20));
    PixelCanvas status(100, 30, kBack);
    theme->FillStatusBar(status.DC(), &bar);
    // Columns 5 and 94 and row 19 are the outermost ones inside the client rectangle (5, 0, 95,
    // 20); column 4 and row 20 lie just outside it.
    EXPECT_EQ(kFace, status.At(5, 10));
    EXPECT_EQ(kFace, status.At(94, 19));
    EXPECT_EQ(kBack, status.At(4, 10));
    EXPECT_EQ(kBack, status.At(50, 20));

    CKitMessageBar message;
    message.SetClientRect(CRect(0, 0, 100, 30));
    message.SetMargins(CRect(10, 5, 10, 5));  // the box (10, 5, 90, 25)
    PixelCanvas strip(100, 30, kBack);
    theme->FillMessageBar(strip.DC(), &message);
    // The margin shows the bar's face, then comes a one pixel shadow frame from (10, 5) to (89,
    // 24), then the info colour from (11, 6) inward.
    EXPECT_EQ(kFace, strip.At(2, 2));
    EXPECT_EQ(kShadow, strip.At(10, 5));
    EXPECT_EQ(kShadow, strip.At(89, 24));
    EXPECT_EQ(kInfo, strip.At(11, 6));
    EXPECT_EQ(kInfo, strip.At(50, 15));
}

// Draws each part once through the theme and once straight from the visual style, and expects
// identical pixels. The result therefore holds for whatever style the system has.
TEST_F(StatusBarParts, WithTheStatusStyleBordersAndFaceAreItsParts)
{
    CKitWinThemeWrapper style;
    // A handle of the test's own for the same class, so the reference drawing does not go through
    // the theme's handle.
    style.OpenThemeData(nullptr, L"STATUS");
    // Must be set before the refresh, which opens the status style.
    theme->m_bThemedStatusBar = TRUE;
    theme->RefreshMetrics();  // opens the status style
    if (!theme->m_themeStatusBar->IsAppThemed() || !style.IsAppThemed())
        GTEST_SKIP() << "no status-bar visual style on this system";
    CKitStatusBarPane* button = bar.AddPane();
    button->SetButton(TRUE);
    bar.SetClientRect(CRect(0, 0, 60, 24));
    // Pane, gripper pane (a button pane too) and the bar's background.
    const struct {
        int part;
        BOOL gripper;
        bool face;
    } parts[] = {{SP_PANE, FALSE, false}, {SP_GRIPPERPANE, TRUE, false}, {0, FALSE, true}};
    const CRect rc(0, 0, 60, 24);
    for (const auto& p : parts) {
        PixelCanvas styled(60, 24, kBack), reference(60, 24, kBack);
        if (p.face)
            theme->FillStatusBar(styled.DC(), &bar);
        else
            theme->DrawStatusBarPaneBorder(styled.DC(), rc, button, p.gripper);
        // A failed reference drawing ends the test here, as comparing against it would say nothing
        // about the theme.
        ASSERT_TRUE(SUCCEEDED(style.DrawThemeBackground(reference.Handle(), p.part, 0, &rc, nullptr)));
        // Counting the differences first gives one failure per part instead of up to 60 * 24 =
        // 1440 of them.
        int differing = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 60; ++x)
                differing += reference.At(x, y) != styled.At(x, y);
        EXPECT_EQ(0, differing) << "part " << p.part;
    }
}

// The message box is laid out from the bar: its client rectangle less its
// margins, and less 18 pixels on the right while a close button (found by
// id among the bar's buttons) stands there; the face draws that box.
TEST_F(StatusBarParts, MessageBoxFollowsTheMarginsAndTheCloseButton)
{
    CKitMessageBar message;
    message.SetClientRect(CRect(0, 0, 120, 30));
    message.SetMargins(CRect(6, 4, 8, 3));
    // The client rectangle less the margins: left 6, top 4, right 120 - 8 = 112, bottom 30 - 3 =
    // 27.
    EXPECT_EQ(CRect(6, 4, 112, 27), message.GetMessageRect());
    message.AddButton(IDOK, CRect(80, 5, 100, 25));
    EXPECT_EQ(CRect(6, 4, 112, 27), message.GetMessageRect()) << "another button leaves the box as it is";
    CKitMessageBarButton* close = message.AddButton(SC_CLOSE, CRect(96, 7, 112, 23));
    EXPECT_EQ(close, message.FindButton(SC_CLOSE));
    // Two buttons were added, at indexes 0 and 1; an index past the end gives null.
    EXPECT_EQ(nullptr, message.GetButton(2));
    // The right edge gives up 18 pixels for the close button: 112 - 18 = 94. The amount is fixed
    // and does not come from the button's rectangle, which is 16 wide.
    EXPECT_EQ(CRect(6, 4, 94, 27), message.GetMessageRect());
    // The box is worked out from the current size, so the right edge becomes 150 - 8 - 18 = 124
    // without adding the button again.
    message.SetClientRect(CRect(0, 0, 150, 30));
    EXPECT_EQ(CRect(6, 4, 124, 27), message.GetMessageRect()) << "the box follows the bar's size";

    message.SetClientRect(CRect(0, 0, 120, 30));
    PixelCanvas strip(120, 30, kBack);
    theme->FillMessageBar(strip.DC(), &message);
    EXPECT_EQ(kShadow, strip.At(6, 4));
    EXPECT_EQ(kShadow, strip.At(93, 26));
    EXPECT_EQ(kInfo, strip.At(92, 15));
    EXPECT_EQ(kFace, strip.At(94, 15)) << "the close button's room is the bar's face";
    // This point lies within the close button's rectangle, yet it shows the plain face:
    // FillMessageBar does not draw the buttons.
    EXPECT_EQ(kFace, strip.At(110, 15));
    EXPECT_EQ(kFace, strip.At(5, 15));
}

// An ordinary button has a face and a frame even when idle, in shadow on both sides. The close
// button gets its box only in a state such as hot; idle, it is just the cross on whatever lies
// beneath.
TEST_F(StatusBarParts, MessageBarButtonsByStateAndTheCloseCross)
{
    const COLORREF pen = RGB(200, 0, 200);
    const struct {
        const char* what;
        UINT id;
        BOOL hot, pressed;
        COLORREF topLeft, bottomRight, inside;
    } cases[] = {
        {"idle", 1, FALSE, FALSE, kShadow, kShadow, kFace},
        {"hot: raised", 1, TRUE, FALSE, kLight, kShadow, kFace},
        {"pressed only: raised", 1, FALSE, TRUE, kLight, kShadow, kFace},
        {"hot and pressed: sunken", 1, TRUE, TRUE, kShadow, kLight, kFace},
        {"idle close: the cross alone", SC_CLOSE, FALSE, FALSE, kBack, kBack, kBack},
        {"hot close", SC_CLOSE, TRUE, FALSE, kLight, kShadow, kFace},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CKitMessageBarButton button(c.id, CRect(0, 0, 21, 21));
        button.SetHot(c.hot);
        button.SetPressed(c.pressed);
        PixelCanvas canvas(21, 21, kBack);
        // The cross is drawn with the pen selected in the DC, so a colour used nowhere else
        // identifies its pixels.
        CPen crossPen(PS_SOLID, 1, pen);
        CPen* old = canvas.DC()->SelectObject(&crossPen);
        theme->DrawMessageBarButton(canvas.DC(), &button);
        // Takes the pen out of the DC before it is destroyed at the end of the loop body.
        canvas.DC()->SelectObject(old);
        EXPECT_EQ(c.topLeft, canvas.At(0, 0));
        EXPECT_EQ(c.bottomRight, canvas.At(20, 20));
        EXPECT_EQ(c.inside, canvas.At(3, 16));
        // The cross around the centre (10, 10), two strokes each way.
        const bool close = c.id == SC_CLOSE;
        // One pair of strokes runs along y = x and y = x + 1, as in (10, 10) and (6, 7); the other
        // along x + y = 19 and x + y = 20, as in (6, 13) and (7, 13). Comparing with the flag
        // works both ways: for other buttons these points must not have the pen's colour.
        for (const CPoint& pt : {CPoint(6, 7), CPoint(9, 10), CPoint(10, 10), CPoint(12, 13), CPoint(6, 13),
                 CPoint(7, 13), CPoint(13, 7)})
            EXPECT_EQ(close, canvas.At(pt.x, pt.y) == pen) << pt.x << "," << pt.y;
    }
}

} // namespace
