// The controls' skin looks drawn from a skin made in the test: the skin
// services with and without a skin, the button's picture states (and the
// flat and visual-style rules over the picture), marks and
// group-box colour, the combo box's button picture and borders, the edit
// border, the header colours, the tooltip frame, the tab colour sets and
// picture tabs, and a sheet of the skinned looks.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

#include "tests/support/screenshot.h"
#include "tests/toolkit/controls/controls_fixture.h"
#include "tests/toolkit/controls/tab_host.h"
#include "tests/toolkit/pixel_canvas.h"
#include "tests/toolkit/skin_module.h"
#include "toolkit/controls/KitButton.h"
#include "toolkit/controls/KitButtonTheme.h"
#include "toolkit/controls/KitComboBox.h"
#include "toolkit/controls/KitControlServices.h"
#include "toolkit/controls/KitEdit.h"
#include "toolkit/controls/KitHeaderCtrl.h"
#include "toolkit/controls/KitHeaderCtrlTheme.h"
#include "toolkit/controls/KitListCtrl.h"
#include "toolkit/controls/KitTabAppearanceSet.h"
#include "toolkit/controls/KitTabColorSet.h"
#include "toolkit/controls/KitToolTipContext.h"

using toolkittest::ControlsFixture;
using toolkittest::PixelCanvas;
using toolkittest::SkinModule;
using toolkittest::TestTabs;

namespace {

// Passed to AddStates as the border colour of the push button and check box pictures. The button
// tests look for it in the corner pixels to tell that a picture was drawn at all.
const COLORREF kFrame = RGB(40, 40, 40);
// Handed to KitDrawSkinPart as the transparent colour, and painted into the tooltip and Access tab
// pictures where the background must show through.
const COLORREF kMagenta = RGB(255, 0, 255);
// The outer edge of the tab pictures (rows 1 and 2 of each state): it shows
// which way a drawn tab faces.
const COLORREF kOuterBand = RGB(160, 235, 160);
// Faces of the push button's five states: normal, hot, pushed, disabled, default.
const COLORREF kPush[] = {RGB(200, 220, 250), RGB(250, 230, 150), RGB(240, 160, 80), RGB(190, 190, 190),
    RGB(150, 200, 240)};

// The Light and Dark entries of a pair hold the same value on purpose: a gradient between equal
// colours is flat, so a test can compare a single pixel with an exact colour wherever it probes.
const char kIni[] =
    "; a skin for the tests\r\n"
    "[Images]\r\n"
    "PUSHBUTTON = Buttons.Push\r\n"
    "[Controls]\r\n"
    "GroupBoxFrame = 0 128 0\r\n"
    "[Toolbar]\r\n"
    "ControlEditBorder = 200 0 0\r\n"
    "[RibbonComboBox]\r\n"
    "Border = 0 0 200\r\n"
    "BorderHilite = 0 160 160\r\n"
    "BorderDisabled = 120 120 120\r\n"
    "[ReportControl]\r\n"
    "HeaderText = 10 20 30\r\n"
    "ColumnSeparator = 90 0 90\r\n"
    "ColumnShadow = 0 90 90\r\n"
    "NormalColumnLight = 230 240 255\r\n"
    "NormalColumnDark = 230 240 255\r\n"
    "PressedColumnLight = 255 200 120\r\n"
    "PressedColumnDark = 255 200 120\r\n"
    "[Window]\r\n"
    "TooltipLight = 255 255 240\r\n"
    "TooltipDark = 255 255 240\r\n"
    "ButtonFace = 210 225 245\r\n"
    "HighlightChecked = 250 210 120\r\n"
    "HighlightSelected = 255 240 180\r\n"
    "WindowFrame = 60 60 120\r\n"
    "[TabManager]\r\n"
    "FrameBorder = 100 130 180\r\n"
    "DarkShadow = 70 90 130\r\n"
    "LightShadow = 160 180 210\r\n"
    "AccessBorder = 120 40 40\r\n"
    "AccessHeader = 240 220 220\r\n"
    "[Ribbon]\r\n"
    "RibbonFace = 190 210 240\r\n"
    "TabNormalText = 20 40 90\r\n"
    "TabSelectedText = 0 0 0\r\n";

// Builds a complete skin from the text above and pictures painted in code, and loads it before
// each test body. The expected colours in the tests are therefore the numbers written here, and
// changing a picture or an ini entry means changing the probes that read it.
class SkinTest : public ControlsFixture {
protected:
    // The ini text and the pictures are gathered first and Load comes last, so a new picture has
    // to be added above that call. A failed ASSERT in SetUp makes the test framework skip the test
    // body.
    void SetUp() override
    {
        ControlsFixture::SetUp();
        skin.SetIni(kIni);
        // The order of the faces is the state index the button look asks for: 2 is pushed, 4 is
        // default.
        skin.AddStates(L"BUTTONS_PUSH", 16, 16, {kPush[0], kPush[1], kPush[2], kPush[3], kPush[4]}, kFrame);
        std::vector<COLORREF> checks;
        // Twelve distinguishable faces, one for each check box state. State i is RGB(20i, 100, 255
        // - 20i), so state 4 is RGB(80, 100, 175), the colour that the check mark tests expect.
        for (int i = 0; i < 12; ++i)
            checks.push_back(RGB(20 * i, 100, 255 - 20 * i));
        skin.AddStates(L"TOOLBARBUTTONCHECKBOX", 13, 13, checks, kFrame);
        // The combo box test reads two of these faces: the first for an enabled box at rest and
        // the fifth for a disabled one.
        skin.AddStates(L"TOOLBARBUTTONSCOMBODROPDOWN", 12, 12,
            {RGB(220, 230, 250), RGB(0, 0, 0), RGB(250, 220, 140), RGB(240, 170, 90), RGB(200, 200, 200)}, kFrame);
        skin.AddStates(L"TOOLBARBUTTONDROPDOWNGLYPH", 5, 4,
            {RGB(0, 0, 0), RGB(0, 0, 128), RGB(0, 0, 0), RGB(128, 128, 128)}, RGB(0, 0, 0));
        // A frame with a magenta (see-through) centre.
        skin.AddPicture(L"TOOLTIPFRAME", 8, 8, [](int x, int y) {
            return x == 0 || y == 0 || x == 7 || y == 7 ? RGB(180, 100, 0) : kMagenta;
        });
        // Six states of 20 rows stacked in one column: y / 20 is the state and y % 20 the row
        // within it. For example y = 65 is row 5 of state 3, the white face of a selected tab.
        skin.AddPicture(L"RIBBONTAB", 20, 120, [](int x, int y) {
            const COLORREF faces[] = {RGB(230, 230, 230), RGB(255, 235, 170), RGB(250, 190, 110), RGB(255, 255, 255),
                RGB(255, 250, 220), RGB(225, 240, 255)};
            const int inState = y % 20;
            if (x == 0 || x == 19 || inState == 0 || inState == 19)
                return RGB(120, 140, 180);
            return inState <= 2 ? kOuterBand : faces[y / 20];
        });
        // Access tabs end in a slanted edge with see-through beyond it: the
        // end reaches over the start of the next tab, whose caption shows.
        skin.AddPicture(L"ACCESSTAB", 40, 96, [](int x, int y) {
            const COLORREF faces[] = {RGB(235, 225, 225), RGB(255, 235, 170), RGB(255, 255, 255), RGB(255, 250, 220)};
            // Four states of 24 rows. The slanted edge moves from column 18 in row 0 to column 18
            // + 23 * 20 / 24 = 37 in row 23, so the tab is narrowest at its outer edge and widest
            // next to the client.
            const int inState = y % 24, slant = 18 + inState * 20 / 24;
            if (x > slant)
                return kMagenta;
            // The border follows the slant instead of the picture's last column, which is magenta
            // in all rows.
            const bool edge = x == 0 || x == slant || inState == 0 || inState == 23;
            return edge ? RGB(120, 40, 40) : inState <= 2 ? kOuterBand : faces[y / 24];
        });
        skin.AddStates(L"TOOLBARBUTTONS22", 22, 22,
            {RGB(255, 230, 160), RGB(250, 180, 90), RGB(0, 0, 0), RGB(0, 0, 0)}, RGB(190, 150, 80));
        skin.AddStates(L"TABCONTROLPAGE", 24, 24, {RGB(245, 248, 255)}, RGB(100, 130, 180));
        // From here on the skin services answer from this skin, until a test takes it away again.
        ASSERT_TRUE(skin.Load());
    }

    // A report list of two columns under the toolkit header.
    void CreateList(CKitListCtrl& list, const CRect& rc, UINT id)
    {
        // The two columns of 100 pixels put the first divider at x = 100 and leave the header
        // empty from x = 200 on. The header probes at 100 and 250 depend on these widths.
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, rc, &parent, id));
        int widths[] = {100, 100};
        LPCTSTR headings[] = {L"Name", L"Port"};
        ASSERT_TRUE(list.BuildColumns(2, widths, headings));
        // GetToolkitHeader is used by the callers only after this call has put the toolkit header
        // in place.
        ASSERT_TRUE(list.AttachHeader(FALSE));
    }

    static COLORREF Centre(const PixelCanvas& canvas, const CRect& rc) { return canvas.At(rc.CenterPoint().x, rc.CenterPoint().y); }

    // The fixture object is made anew for each test, so a test that unloads the skin does not
    // disturb the next one.
    SkinModule skin;
};

// The first half asks with the skin loaded, the second repeats some of the questions after
// unloading it. The unloading has to stay last, because the picture and colour checks above it
// need the skin.
TEST_F(SkinTest, ServicesAnswerFromTheLoadedSkinAndDefaultWithout)
{
    EXPECT_TRUE(KitIsSkinLoaded());
    // Section and key are written in another case than in the ini text: the lookup must ignore
    // case. RGB(1, 2, 3) occurs nowhere in the skin, so getting it back can only mean that the
    // fallback was used.
    EXPECT_EQ(RGB(0, 128, 0), KitSkinColor(L"controls", L"GROUPBOXFRAME", RGB(1, 2, 3)));
    EXPECT_EQ(RGB(1, 2, 3), KitSkinColor(L"Controls", L"Missing", RGB(1, 2, 3)));
    // "PUSHBUTTON" is mapped to the resource "Buttons.Push" (stored as BUTTONS_PUSH).
    EXPECT_TRUE(KitHasSkinImage(L"PUSHBUTTON"));
    // A name that is neither mapped under [Images] nor stored as a picture.
    EXPECT_FALSE(KitHasSkinImage(L"NOSUCHPICTURE"));
    PixelCanvas canvas(40, 30);
    const RECT margins = {4, 4, 4, 4};
    // Draws state 2 of 5 with margins of 4 pixels. The 16 x 16 state is stretched to 40 x 30, and
    // the frame must still be found in the first and the last pixel while the middle shows the
    // pushed face.
    ASSERT_TRUE(KitDrawSkinPart(canvas.DC(), L"PUSHBUTTON", CRect(0, 0, 40, 30), 2, 5, margins, kMagenta));
    EXPECT_EQ(kFrame, canvas.At(0, 0));
    EXPECT_EQ(kFrame, canvas.At(39, 29));
    EXPECT_EQ(kPush[2], canvas.At(20, 15));
    // A missing picture is reported by the return value, which lets a caller fall back to another
    // way of drawing.
    EXPECT_FALSE(KitDrawSkinPart(canvas.DC(), L"NOSUCHPICTURE", CRect(0, 0, 40, 30), 0, 1, margins, kMagenta));

    // Clearing the handle takes the skin away. The same colour key that gave green above must now
    // give the caller's default, and the picture found before must be gone.
    GetGlobalResourceImages()->SetHandle(nullptr, nullptr);
    EXPECT_FALSE(KitIsSkinLoaded());
    EXPECT_EQ(RGB(1, 2, 3), KitSkinColor(L"Controls", L"GroupBoxFrame", RGB(1, 2, 3)));
    EXPECT_FALSE(KitHasSkinImage(L"PUSHBUTTON"));
}

// Pairs each way a button can get into a state with the face it must show: default and disabled
// come from the window style, pushed and hot from messages sent after creation.
TEST_F(SkinTest, PushButtonShowsThePictureStateOfItsState)
{
    CKitButton normal, defaults, disabled, pushed, hot;
    struct Case {
        CKitButton* button;
        DWORD style;
        COLORREF face;
    } cases[] = {{&normal, BS_PUSHBUTTON, kPush[0]}, {&defaults, BS_DEFPUSHBUTTON, kPush[4]},
        {&disabled, BS_PUSHBUTTON | WS_DISABLED, kPush[3]}, {&pushed, BS_PUSHBUTTON, kPush[2]},
        {&hot, BS_PUSHBUTTON, kPush[1]}};
    int top = 10;
    for (const Case& c : cases) {
        // Buttons are 26 high and placed 30 apart, so they do not overlap. The id is taken from
        // the position (210, 240, 270 and so on) and is therefore unique among them.
        ASSERT_TRUE(c.button->Create(L"Skin", WS_CHILD | WS_VISIBLE | c.style, CRect(10, top, 110, top + 26), &parent,
            UINT(200 + top)));
        c.button->SetTheme(7);
        top += 30;
    }
    // The state is set by messages instead of real input, so the result does not depend on where
    // the pointer is.
    pushed.SendMessage(BM_SETSTATE, TRUE);
    hot.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    for (const Case& c : cases) {
        // The canvas has the size of the button, so button and canvas coordinates agree. Its
        // RGB(1, 2, 3) filling would show up in the probes if the button left a pixel undrawn.
        PixelCanvas canvas(100, 26, RGB(1, 2, 3));
        c.button->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Handle()), PRF_CLIENT);
        EXPECT_EQ(kFrame, canvas.At(0, 0)) << c.style;  // the picture's border keeps its pixels
        EXPECT_EQ(c.face, canvas.At(3, 13)) << c.style;  // left of the caption
    }
}

// The skin look keeps the rule of every push-button background: a flat
// button at rest draws nothing (a hot one its picture), and a button told to
// use the visual style draws the style's background instead of the picture.
TEST_F(SkinTest, FlatAndVisualStylePushButtonsLeaveThePicture)
{
    CKitButton flat, styled, plain;
    ASSERT_TRUE(flat.Create(L"Flat", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 36), &parent, 211));
    ASSERT_TRUE(styled.Create(L"Styled", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 40, 110, 66), &parent, 212));
    ASSERT_TRUE(plain.Create(L"Plain", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 70, 110, 96), &parent, 213));
    flat.SetTheme(7);
    flat.SetFlatStyle(TRUE);
    // Gives back a canvas of its own for each print, so that the pictures of two buttons or of two
    // moments can be kept and compared.
    auto print = [&](CKitButton& button) {
        auto canvas = std::make_unique<PixelCanvas>(100, 26, RGB(1, 2, 3));
        button.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas->Handle()), PRF_CLIENT);
        return canvas;
    };
    // At rest only the button's own back colour shows, no picture.
    auto rest = print(flat);
    // The canvas was filled with another colour, so this also proves that the flat button paints
    // its background and does not merely leave it alone.
    EXPECT_EQ(flat.GetButtonBackColor(), rest->At(0, 0));
    EXPECT_EQ(flat.GetButtonBackColor(), rest->At(3, 13));
    flat.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    auto hot = print(flat);
    EXPECT_EQ(kFrame, hot->At(0, 0));
    EXPECT_EQ(kPush[1], hot->At(3, 13));

    styled.SetTheme(7);
    styled.SetUseVisualStyle(TRUE);
    plain.SetTheme(0);  // the default look draws the visual style
    // Without a visual style there is nothing to compare with. The flat button's checks have
    // already run by then and still count.
    if (!styled.GetTheme()->UseVisualStyle(&styled))
        GTEST_SKIP() << "no visual style";
    auto viaStyle = print(styled), reference = print(plain);
    // The two captions differ, so the points keep clear of the text: two opposite corners, left of
    // the caption and above it.
    for (POINT p : {POINT{0, 0}, POINT{3, 13}, POINT{50, 2}, POINT{99, 25}}) {
        EXPECT_EQ(reference->At(p.x, p.y), viaStyle->At(p.x, p.y)) << p.x << "," << p.y;
    }
    // Matching the reference is not enough if the picture happened to look the same: the normal
    // face must be absent as well.
    EXPECT_NE(kPush[0], viaStyle->At(3, 13));
}

TEST_F(SkinTest, CheckMarkAndGroupFrameComeFromTheSkin)
{
    CKitButton check, group;
    ASSERT_TRUE(check.Create(L"Check", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 10, 110, 30), &parent, 201));
    ASSERT_TRUE(group.Create(L"Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(10, 40, 210, 140), &parent, 202));
    check.SetTheme(7);
    group.SetTheme(7);
    // With the visual style on, the style would draw in place of the skin, and neither the picture
    // nor the frame colour could be seen.
    check.SetUseVisualStyle(FALSE);
    group.SetUseVisualStyle(FALSE);
    check.SetChecked(1);
    PixelCanvas canvas(100, 20);
    check.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Handle()), PRF_CLIENT);
    CRect mark;
    CKitButtonTheme* theme = check.GetTheme();
    // The look itself says where it puts the mark, so the probe follows a change of layout. The
    // rectangle is in the button's client coordinates, which are also those of the canvas.
    theme->CalcRect(canvas.DC(), &check, &mark, CKitButtonTheme::partCheckMark);
    EXPECT_EQ(RGB(80, 100, 175), Centre(canvas, mark));  // state 0 + 4 (checked)

    PixelCanvas frame(200, 100);
    group.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(frame.Handle()), PRF_CLIENT);
    // The middle of the bottom row, well away from the caption that interrupts the frame at the
    // top.
    EXPECT_EQ(RGB(0, 128, 0), frame.At(100, 99));
}

TEST_F(SkinTest, ComboBoxDrawsItsButtonPictureInsideTheSkinBorder)
{
    CKitComboBox combo, disabled;
    // For a drop-down list the height given at creation includes the opened list. The closed box
    // is much lower, so the two boxes do not overlap although their rectangles do.
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 190, 200), &parent, 301));
    ASSERT_TRUE(disabled.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 50, 190, 200), &parent, 302));
    for (CKitComboBox* box : {&combo, &disabled}) {
        box->AddString(L"Skin");
        box->SetCurSel(0);
        box->SetUseVisualStyle(FALSE);
        box->SetTheme(7);
    }
    disabled.EnableWindow(FALSE);
    // This test reads the pixels of the windows themselves, so both boxes must have painted, with
    // the theme and the disabled state set above, before the capture.
    parent.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(100);
    for (auto [box, border, face] : {std::tuple{&combo, RGB(0, 0, 200), RGB(220, 230, 250)},
             std::tuple{&disabled, RGB(120, 120, 120), RGB(200, 200, 200)}}) {
        const testsupport::WindowPixels pixels = testsupport::CaptureClient(box->m_hWnd);
        // The captured pixels hold red in the high byte, a COLORREF holds it in the low byte.
        // RGB(0, 0, 200) is 0xC80000 as a COLORREF and has to be compared as 0x0000C8.
        const uint32_t rgb = (GetRValue(border) << 16) | (GetGValue(border) << 8) | GetBValue(border);
        EXPECT_EQ(rgb, pixels.At(0, 0));
        // The drop button takes up the right end of the client area, so its left edge is found by
        // counting back from the width.
        const int buttonLeft = pixels.width - box->GetDropButtonWidth();
        const uint32_t faceRgb = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
        // Inside the picture's frame, clear of the glyph.
        EXPECT_EQ(faceRgb, pixels.At(buttonLeft + 3, 4)) << box->GetDlgCtrlID();
    }
}

TEST_F(SkinTest, EditAndHeaderTakeTheirColoursFromTheSkin)
{
    CKitEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 32), &parent, 401));
    edit.SetTheme(7);
    // The one ControlEditBorder entry serves for both colours: under this skin the border does not
    // change when the edit is hot.
    EXPECT_EQ(RGB(200, 0, 0), edit.GetBorderColor());
    EXPECT_EQ(RGB(200, 0, 0), edit.GetHotBorderColor());

    CKitListCtrl list;
    CreateList(list, CRect(10, 40, 310, 140), 402);
    CKitHeaderCtrl* header = list.GetToolkitHeader();
    // The header look is set on the header, not on the list, and reports whether it was accepted.
    ASSERT_TRUE(header->SetTheme(7));
    CRect rc;
    header->GetClientRect(&rc);
    PixelCanvas canvas(rc.Width(), rc.Height());
    header->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Handle()), PRF_CLIENT);
    EXPECT_EQ(RGB(230, 240, 255), canvas.At(250, 4));  // the normal gradient past the columns
    EXPECT_EQ(RGB(0, 90, 90), canvas.At(250, rc.bottom - 1));  // the dark-shadow bottom line
    EXPECT_EQ(RGB(90, 0, 90), canvas.At(100, rc.Height() / 2));  // the first column's divider
}

TEST_F(SkinTest, TooltipSkinLookDrawsTheFramePictureOverTheGradient)
{
    CKitToolTipContext context;
    context.ModifyTipStyle(0, 0x4000);
    PixelCanvas canvas(60, 24);
    // The context draws straight onto the canvas without a tooltip window. The 8 x 8 frame picture
    // is stretched to 60 x 24, and its border must still reach the last column, 59.
    context.DrawBackground(canvas.DC(), CRect(0, 0, 60, 24));
    EXPECT_EQ(RGB(180, 100, 0), canvas.At(0, 0));
    EXPECT_EQ(RGB(180, 100, 0), canvas.At(59, 12));
    EXPECT_EQ(RGB(255, 255, 240), canvas.At(30, 12));  // the see-through centre shows the gradient
}

TEST_F(SkinTest, TabSetsTakeSkinColoursAndPictureTabs)
{
    CKitTabPaintManager paint;
    paint.SetColor(kitTabColorOffice2007);
    CKitTabPaintManagerColorSet* colors = paint.GetColorSet();
    // The three colours come from different sections: the border from [TabManager], the tab and
    // the selected tab from [Window].
    EXPECT_EQ(RGB(100, 130, 180), COLORREF(colors->m_clrFrameBorder));
    EXPECT_EQ(RGB(210, 225, 245), COLORREF(colors->m_clrTab));
    EXPECT_EQ(RGB(250, 210, 120), COLORREF(colors->m_clrSelectedTab));
    paint.SetColor(kitTabColorOffice2007Access);
    // The set is fetched again after SetColor; the pointer taken above belongs to the earlier
    // choice and is not used any more.
    EXPECT_EQ(RGB(120, 40, 40), COLORREF(paint.GetColorSet()->m_clrFrameBorder));

    paint.SetAppearance(kitTabAppearancePropertyPage2007);
    // Goes back from the Access colours chosen for the check above, so that the picture tabs are
    // drawn with the set that belongs to them.
    paint.SetColor(kitTabColorOffice2007);
    // The strip adds itself to the paint manager and removes itself when destroyed, so the manager
    // has to be declared first and outlive it.
    TestTabs tabs(&paint);
    // The bounds must be set before Reposition, which returns without laying anything out while
    // they are empty.
    tabs.bounds = CRect(0, 0, 300, 100);
    for (int i = 0; i < 3; ++i)
        tabs.AddItem(-1)->m_strCaption.Format(L"Tab %d", i + 1);
    tabs.SetCurSel(1);
    tabs.Reposition();
    PixelCanvas canvas(300, 100);
    paint.DrawTabControl(&tabs, canvas.DC(), tabs.bounds);
    const CRect selected = tabs.GetItem(1)->GetRect();
    EXPECT_EQ(RGB(120, 140, 180), canvas.At(selected.left, selected.top));  // the picture's border
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(selected.left + 3, selected.CenterPoint().y));  // state 3: selected
}

// The tab pictures are made for tabs above the client; at the other
// positions they are turned so that their outer edge lies away from the
// client, and an Access tab's see-through end shows what lay under it.
TEST_F(SkinTest, PictureTabsFaceAwayFromTheClientInEveryPosition)
{
    const struct {
        int appearance, colour;
    } looks[] = {{kitTabAppearancePropertyPage2007, kitTabColorOffice2007},
        {kitTabAppearancePropertyPageAccess2007, kitTabColorOffice2007Access}};
    // Every pixel under the tab its own colour: a see-through pixel shows its own.
    auto pattern = [](int x, int y) { return RGB(x & 0xFF, y & 0xFF, 77); };
    for (const auto& look : looks) {
        // Runs through the four positions with a new paint manager and strip each time, so nothing
        // set for one position carries over to the next.
        for (int position = 0; position < 4; ++position) {
            SCOPED_TRACE(testing::Message() << "appearance " << look.appearance << ", position " << position);
            CKitTabPaintManager paint;
            paint.SetAppearance(look.appearance);
            paint.SetColor(look.colour);
            paint.SetPosition(position);
            TestTabs tabs(&paint);
            tabs.bounds = CRect(0, 0, 240, 240);
            for (LPCWSTR caption : {L"Wall", L"Sources", L"Layouts"})
                tabs.AddItem(-1)->m_strCaption = caption;
            tabs.SetCurSel(1);
            tabs.Reposition();
            CKitTabManagerItem* selected = tabs.GetItem(1);
            const CRect rc = selected->GetRect();
            PixelCanvas canvas(240, 240);
            // The canvas is 240 wide and high, below 256, so no two pixels share a colour. The
            // blue of 77 keeps the pattern apart from magenta (255) and from the outer band (160).
            for (int y = 0; y < 240; ++y)
                for (int x = 0; x < 240; ++x)
                    canvas.SetRaw(x, y, PixelCanvas::Raw(pattern(x, y)));
            // Draws this one tab alone, without neighbours or page, so whatever the picture does
            // not cover keeps the pattern.
            paint.GetAppearanceSet()->DrawSingleButton(canvas.DC(), selected);
            // Beside the caption (a quarter along the tab), one pixel in from
            // the outer edge: the picture's outer band; at the inner edge not.
            const int alongX = rc.left + rc.Width() / 4, alongY = rc.top + rc.Height() / 4;
            struct Probe {
                CPoint outer, inner;
            } probe;
            // The right and bottom of a rectangle lie just outside it, so right - 2 and bottom - 2
            // are one pixel in, as left + 1 and top + 1 are on the other side.
            switch (position) {
            case kitTabPositionTop: probe = {CPoint(alongX, rc.top + 1), CPoint(alongX, rc.bottom - 2)}; break;
            case kitTabPositionBottom: probe = {CPoint(alongX, rc.bottom - 2), CPoint(alongX, rc.top + 1)}; break;
            case kitTabPositionLeft: probe = {CPoint(rc.left + 1, alongY), CPoint(rc.right - 2, alongY)}; break;
            default: probe = {CPoint(rc.right - 2, alongY), CPoint(rc.left + 1, alongY)}; break;
            }
            EXPECT_EQ(kOuterBand, canvas.At(probe.outer.x, probe.outer.y));
            EXPECT_NE(kOuterBand, canvas.At(probe.inner.x, probe.inner.y));
            if (look.appearance == kitTabAppearancePropertyPageAccess2007) {
                // The picture's end, near its outer edge, is see-through.
                CRect drawn = paint.GetAppearanceSet()->GetButtonDrawRect(selected);
                CPoint end;
                // In the picture, row 3 has its slant at 18 + 3 * 20 / 24 = 20, so column 34, six
                // from the end, lies well beyond it. For the left and right positions the end
                // points down, so the six pixels are counted from the bottom. The offsets of 4
                // reach the same depth as the offsets of 3 on the opposite sides.
                switch (position) {
                case kitTabPositionTop: end = CPoint(drawn.right - 6, drawn.top + 3); break;
                case kitTabPositionBottom: end = CPoint(drawn.right - 6, drawn.bottom - 4); break;
                case kitTabPositionLeft: end = CPoint(drawn.left + 3, drawn.bottom - 6); break;
                default: end = CPoint(drawn.right - 4, drawn.bottom - 6); break;
                }
                EXPECT_EQ(pattern(end.x, end.y), canvas.At(end.x, end.y));
                // Looks at the whole drawn area, since turning a picture could let magenta through
                // anywhere. ASSERT stops at the first such pixel instead of reporting thousands.
                for (int y = drawn.top; y < drawn.bottom; ++y)
                    for (int x = drawn.left; x < drawn.right; ++x)
                        ASSERT_NE(kMagenta, canvas.At(x, y)) << x << ", " << y;
            }
        }
    }
}

// Draws both looks side by side, one column each, with a row for each position, and saves the
// result as a picture to look at. The Access strip at the top is also checked pixel by pixel.
TEST_F(SkinTest, SheetOfSkinnedTabsInEveryPosition)
{
    const int cellWidth = 300, cellHeight = 90;
    PixelCanvas canvas(cellWidth * 2, cellHeight * 4, RGB(255, 255, 255));
    const struct {
        int appearance, colour;
    } looks[] = {{kitTabAppearancePropertyPage2007, kitTabColorOffice2007},
        {kitTabAppearancePropertyPageAccess2007, kitTabColorOffice2007Access}};
    for (int column = 0; column < 2; ++column) {
        for (int position = 0; position < 4; ++position) {
            CKitTabPaintManager paint;
            paint.SetAppearance(looks[column].appearance);
            paint.SetColor(looks[column].colour);
            paint.SetPosition(position);
            TestTabs tabs(&paint);
            const int x = column * cellWidth, y = position * cellHeight;
            // Four pixels of white stay around each strip. Column 1, position 2 starts at (300,
            // 180) and gets the bounds (304, 184) to (596, 266).
            tabs.bounds = CRect(x + 4, y + 4, x + cellWidth - 4, y + cellHeight - 4);
            for (LPCWSTR caption : {L"Wall", L"Sources", L"Layouts"})
                tabs.AddItem(-1)->m_strCaption = caption;
            tabs.SetCurSel(1);
            // Marks the last tab as hot directly, since no pointer moves over this strip. It must
            // be the one after the selected tab, because the check below is about how those two
            // meet.
            tabs.m_pHighlighted = tabs.GetItem(2);
            tabs.Reposition();
            paint.DrawTabControl(&tabs, canvas.DC(), tabs.bounds);
            if (column == 1 && position == kitTabPositionTop) {
                // Access tabs: the selected one shows state 2 of its picture.
                const CRect selected = tabs.GetItem(1)->GetRect();
                // Row 4 lies below the outer band of rows 1 and 2, and column 3 is inside the
                // border, so this pixel shows the face.
                EXPECT_EQ(RGB(255, 255, 255), canvas.At(selected.left + 3, selected.top + 4));
                EXPECT_EQ(RGB(120, 40, 40), canvas.At(selected.left, selected.top + 4));
                // The hot tab after it shows its whole caption: the selected
                // tab's end covers none of its first letter.
                const CRect hot = tabs.GetItem(2)->GetRect();
                // Goes through the columns from left to right and each column from top to bottom,
                // so the first hit is the leftmost text pixel.
                int firstInk = -1;  // the first column with text: dark on the light tab, not the frame
                for (int x = hot.left + 1; x < hot.right && firstInk < 0; ++x)
                    for (int y = hot.top + 2; y < hot.bottom - 2 && firstInk < 0; ++y) {
                        const COLORREF c = canvas.At(x, y);
                        // A sum below 330 means darker than a medium grey. The hot face, 255 + 235
                        // + 170 = 660, is far above that; the border, 120 + 40 + 40 = 200, is not,
                        // and has to be ruled out by its exact colour.
                        if (c != RGB(120, 40, 40) && GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 110)
                            firstInk = x - hot.left;
                    }
                // If no text is found, firstInk is still -1 and fails here too.
                EXPECT_GE(firstInk, 3) << "the caption starts at the tab's edge, cut";
                EXPECT_LE(firstInk, 12) << "no caption where the first letter belongs";
            }
        }
    }
    EXPECT_FALSE(testsupport::SavePixels(canvas.Pixels(), "toolkit_tab_skin_sheet").empty());
}

// Puts the skinned controls together on the parent window, saves a screenshot and then probes the
// same window. Unlike the tests that print into a canvas, this one covers painting on the screen,
// frames included.
TEST_F(SkinTest, SheetOfSkinnedLooks)
{
    CKitButton push, defaults, check, group;
    ASSERT_TRUE(push.Create(L"Push", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 100, 36), &parent, 501));
    ASSERT_TRUE(defaults.Create(L"Default", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, CRect(110, 10, 200, 36),
        &parent, 502));
    ASSERT_TRUE(check.Create(L"Check", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(210, 10, 300, 36), &parent, 503));
    ASSERT_TRUE(group.Create(L"Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(10, 150, 300, 240), &parent, 504));
    for (CKitButton* button : {&push, &defaults, &check, &group}) {
        button->SetUseVisualStyle(FALSE);
        button->SetTheme(7);
    }
    check.SetChecked(1);
    CKitComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 50, 200, 200), &parent, 505));
    combo.AddString(L"Skinned combo");
    combo.SetCurSel(0);
    combo.SetUseVisualStyle(FALSE);
    combo.SetTheme(7);
    CKitEdit edit;  // with a client edge, so that it draws its own (skinned) border
    ASSERT_TRUE(edit.CreateEx(WS_EX_CLIENTEDGE, L"EDIT", L"Skinned edit", WS_CHILD | WS_VISIBLE,
        CRect(10, 90, 200, 112), &parent, 506));
    edit.SetTheme(7);
    edit.SetUseVisualStyle(FALSE);  // the system's visual style would replace the skin's border
    CKitListCtrl list;
    CreateList(list, CRect(10, 250, 300, 330), 507);
    list.GetToolkitHeader()->SetTheme(7);
    // RDW_FRAME is needed for the edit, whose border lies outside its client area and would not be
    // repainted by invalidating the client alone.
    parent.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(100);
    EXPECT_FALSE(testsupport::SaveScreenshot(parent.m_hWnd, "toolkit_skinned_controls").empty());

    // Every control shows the skin's pictures and colours where it stands on the sheet.
    const testsupport::WindowPixels shot = testsupport::CaptureClient(parent.m_hWnd);
    // The points are in the parent's client coordinates: a control's position at creation plus an
    // offset within it. The push button at (10, 10) is probed at (13, 23), the same (3, 13) as in
    // the button test. The group box ends at y = 240, so its last row is 239.
    const struct { int x, y; COLORREF expected; const char* what; } probes[] = {
        {10, 10, kFrame, "push button picture frame"},
        {13, 23, kPush[0], "push button, normal"},
        {113, 23, kPush[4], "default push button"},
        {110, 239, RGB(0, 128, 0), "group box frame"},
        {10, 50, RGB(0, 0, 200), "combo box border"},
        {10, 90, RGB(200, 0, 0), "edit border"},
        {199, 111, RGB(200, 0, 0), "edit border, bottom right"},
        {10 + 250, 250 + 4, RGB(230, 240, 255), "header, past the columns"},
    };
    for (const auto& p : probes)
        EXPECT_EQ(p.expected, shot.ColorAt(p.x, p.y)) << p.what;
    CRect header;
    list.GetToolkitHeader()->GetClientRect(&header);
    // The list stands at (10, 250) and has no border, so its header starts there and the divider
    // at 100 is found at x = 110.
    EXPECT_EQ(RGB(90, 0, 90), shot.ColorAt(10 + 100, 250 + header.Height() / 2));  // the first column's divider
    // A device context of the check box is needed only for measuring; the result is then moved by
    // the button's position, (210, 10), to find the mark in the parent's capture.
    CClientDC dc(&check);
    CRect mark;
    check.GetTheme()->CalcRect(&dc, &check, &mark, CKitButtonTheme::partCheckMark);
    EXPECT_EQ(RGB(80, 100, 175), shot.ColorAt(210 + mark.CenterPoint().x, 10 + mark.CenterPoint().y));  // checked
}

} // namespace
