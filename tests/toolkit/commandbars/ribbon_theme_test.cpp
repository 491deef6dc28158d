// The ribbon's command-bar look: colours from our skin's "Ribbon" section
// over the skinned look's (fixed ones where the look has them, defaults for
// keys the skin lacks), the frame style picked by "GroupSpacing", the band
// of each picture the control states select, and what a missing picture
// leaves: the plain marks, or nothing; labels not indented past the icon
// column.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/ui/DC.h"
#include "tests/toolkit/commandbars/resource_skin.h"
#include "tests/toolkit/commandbars/ribbon_theme_fixture.h"
#include "tests/toolkit/pixel_canvas.h"
#include "toolkit/commandbars/CommandBarDefs.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitShadowManager.h"
#include "toolkit/commandbars/themes/FramePaintManager.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/themes/RibbonTheme.h"

using toolkittest::PixelCanvas;
using toolkittest::SkinModule;
using C = toolkittest::ResourceSkinColors;
using R = toolkittest::RibbonSkinColors;

namespace {

const COLORREF kBack = RGB(1, 2, 3);

using ribbontheme::LoadSkin;
using ribbontheme::MakeTheme;

TEST(RibbonTheme, ReadsTheSkinsColoursOverTheSkinnedLook)
{
    SkinModule skin;
    ASSERT_TRUE(LoadSkin(skin));
    CKitRibbonTheme* theme = MakeTheme();
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(6, theme->GetThemeKind());
    EXPECT_EQ(6, theme->GetCurrentTheme());
    EXPECT_EQ(1, theme->GetShadowManager()->GetShadowKind());
    const struct {
        const char* what;
        COLORREF actual, expected;
    } cases[] = {
        // The skinned look's keys still apply.
        {"hot border", theme->GetColor(COLOR_KIT_HIGHLIGHTBORDER), C::hotBorder},
        {"checked fill", theme->GetColor(COLOR_KIT_CHECKEDFILL), C::checkedFill},
        {"tool-bar gradient", theme->m_grcToolBar.clrLight, C::toolbarLight},
        // The ribbon's own keys.
        {"bar text", theme->GetColor(COLOR_KIT_BARTEXT), R::groupText},
        {"menu text", theme->GetColor(COLOR_KIT_MENUBAR_TEXT), R::menuText},
        {"hot text", theme->GetColor(COLOR_KIT_HIGHLIGHT_TEXT), R::highlightText},
        {"edit field", theme->m_clrEditNormal, R::editNormal},
        {"hot edit field", theme->m_clrEditSelected, R::editSelected},
        {"disabled edit border", theme->m_clrEditDisabledBorder, R::editDisabledBorder},
        {"ribbon text", theme->m_clrRibbonText, R::ribbonText},
        {"popup separator", theme->m_clrPopupSeparator, R::popupSeparator},
        {"icon column, one colour", theme->m_grcIconColumn.clrDark, R::gripper},
        {"icon column shadow", theme->m_clrIconColumnShadow, R::gripperShadow},
        // Fixed by the look whatever the skin says.
        {"disabled text", theme->GetColor(COLOR_KIT_GRAYTEXT), RGB(167, 167, 167)},
        {"disabled bar text", theme->GetColor(60), RGB(141, 141, 141)},
        {"menu border", theme->GetColor(COLOR_KIT_MENUBAR_BORDER), RGB(134, 134, 134)},
        {"menu face", theme->GetColor(COLOR_KIT_MENUBAR_FACE), RGB(250, 250, 250)},
        {"expand bubble", theme->m_grcExpandBubble.clrLight, RGB(233, 238, 238)},
        // Not in our skin: the defaults.
        {"ribbon grey text", theme->m_clrRibbonGrayText, RGB(141, 141, 141)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.actual) << c.what;

    // Text by bar kind: popups the menu text, other bars the bar text; the
    // menu bar's idle text keeps the skinned look's menu-bar colour.
    EXPECT_EQ(R::menuText, theme->GetStateTextColor(TRUE, FALSE, TRUE, FALSE, FALSE, barTypePopup, barPopup));
    EXPECT_EQ(RGB(167, 167, 167), theme->GetStateTextColor(FALSE, FALSE, FALSE, FALSE, FALSE, barTypePopup, barPopup));
    EXPECT_EQ(R::groupText, theme->GetStateTextColor(TRUE, TRUE, TRUE, FALSE, FALSE, barTypeNormal, barTop));
    EXPECT_EQ(RGB(141, 141, 141), theme->GetStateTextColor(FALSE, FALSE, FALSE, FALSE, FALSE, barTypeMenuBar, barTop));
    EXPECT_EQ(C::menuBarText, theme->GetStateTextColor(FALSE, FALSE, TRUE, FALSE, FALSE, barTypeMenuBar, barTop));
    theme->InternalRelease();
}

TEST(RibbonTheme, WithoutASkinTheColoursTakeTheirDefaults)
{
    CKitRibbonTheme* theme = MakeTheme();
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(COLORREF(-1), theme->m_clrEditNormal);
    EXPECT_EQ(COLORREF(-1), theme->m_clrRibbonText);
    EXPECT_EQ(RGB(255, 255, 255), theme->m_clrEditSelected);
    EXPECT_EQ(RGB(197, 197, 197), theme->m_clrPopupSeparator);
    EXPECT_EQ(theme->GetColor(53), theme->m_clrEditDisabledBorder);
    for (int index : {int(COLOR_KIT_BARTEXT), int(COLOR_KIT_MENUBAR_TEXT), int(COLOR_KIT_HIGHLIGHT_TEXT)})
        EXPECT_NE(COLORREF(-1), theme->GetColor(index)) << index;
    theme->InternalRelease();
}

TEST(RibbonTheme, GroupSpacingPicksTheFrameStyle)
{
    const struct {
        const char* spacing;
        BOOL noSpacing;
    } cases[] = {{"0", TRUE}, {"2", FALSE}, {nullptr, FALSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spacing != nullptr ? c.spacing : "missing");
        SkinModule skin;
        ASSERT_TRUE(LoadSkin(skin, c.spacing));
        CKitRibbonTheme* theme = MakeTheme();
        EXPECT_EQ(c.noSpacing, theme->m_bNoGroupSpacing);
        CKitFramePaintManager* frame = theme->GetFramePaintManager();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(!c.noSpacing, frame->m_bFrameStatusBar);
        EXPECT_EQ(c.noSpacing, frame->m_bRoundedCornersAlways);
        theme->InternalRelease();
    }
}

// Tool-bar button faces: the band of "TOOLBARBUTTONS22" (under 33 px) or
// "TOOLBARBUTTONS50" each state selects, or nothing.
TEST(RibbonTheme, ButtonFaceStates)
{
    SkinModule skin;
    ASSERT_TRUE(LoadSkin(skin));
    CKitRibbonTheme* theme = MakeTheme();
    const struct {
        int selected, pressed;
        BOOL enabled, checked, popped;
        int state;  // -1: nothing drawn
    } cases[] = {
        {1, 0, TRUE, FALSE, FALSE, 0},   // hot
        {0, 1, TRUE, FALSE, FALSE, 0},   // held without the mouse over it
        {1, 1, TRUE, FALSE, FALSE, 1},   // pressed
        {0, 2, TRUE, FALSE, FALSE, 1},   // shown pressed
        {0, 0, TRUE, TRUE, FALSE, 2},    // checked
        {1, 0, TRUE, TRUE, FALSE, 3},    // checked and hot
        {1, 1, TRUE, TRUE, FALSE, 1},    // checked and pressed
        {0, 0, TRUE, FALSE, TRUE, 2},    // popup open
        {0, 0, TRUE, FALSE, FALSE, -1},  // idle
        {1, 0, FALSE, FALSE, FALSE, -1}, // disabled, mouse over it
        {2, 0, FALSE, FALSE, FALSE, 0},  // disabled, reached by keyboard
    };
    for (int height : {32, 33}) {
        const COLORREF* faces = height < 33 ? R::buttons22 : R::buttons50;
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << height << " px, selected " << c.selected << " pressed " << c.pressed
                                            << " enabled " << c.enabled << " checked " << c.checked << " popped "
                                            << c.popped);
            PixelCanvas canvas(40, 60, kBack);
            theme->DrawStateRectangle(canvas.DC(), CRect(0, 0, 40, height), c.selected, c.pressed, c.enabled,
                c.checked, c.popped, barTypeNormal, barTop);
            EXPECT_EQ(c.state < 0 ? kBack : faces[c.state], canvas.At(20, height / 2));
            EXPECT_EQ(c.state < 0 ? kBack : R::buttonFrame, canvas.At(0, height / 2));
        }
    }
    theme->InternalRelease();
}

// Popup items: the selected and checked pictures; a disabled item lit only
// from the keyboard; the rest is the Office 2003 drawing.
TEST(RibbonTheme, PopupItemStates)
{
    SkinModule skin;
    ASSERT_TRUE(LoadSkin(skin));
    CKitRibbonTheme* theme = MakeTheme();
    const struct {
        int selected;
        BOOL enabled, checked;
        int position;
        COLORREF centre;  // the docked bar's box probed on its frame
    } cases[] = {
        {1, TRUE, FALSE, barPopup, R::menuSelected},
        {1, FALSE, FALSE, barPopup, kBack},
        {3, FALSE, FALSE, barPopup, R::menuSelectedDisabled},
        {0, TRUE, TRUE, barPopup, R::menuChecked[0]},
        {0, FALSE, TRUE, barPopup, R::menuChecked[1]},
        {0, TRUE, FALSE, barPopup, kBack},
        {1, TRUE, FALSE, barTop, C::hotBorder},  // a popup-type bar docked: the Office 2003 box
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "selected " << c.selected << " enabled " << c.enabled << " checked "
                                        << c.checked << " position " << c.position);
        PixelCanvas canvas(60, 22, kBack);
        theme->DrawStateRectangle(
            canvas.DC(), CRect(0, 0, 60, 22), c.selected, FALSE, c.enabled, c.checked, FALSE, barTypePopup, c.position);
        EXPECT_EQ(c.centre, canvas.At(c.position == barPopup ? 30 : 0, 11));
    }
    theme->InternalRelease();
}

// A missing picture leaves the item or button undrawn.
TEST(RibbonTheme, MissingFacePicturesLeaveTheBoxUndrawn)
{
    SkinModule bare;
    ASSERT_TRUE(LoadSkin(bare, nullptr, {L"MENUSELECTEDITEM22", L"TOOLBARBUTTONS22"}));
    CKitRibbonTheme* bareTheme = MakeTheme();
    PixelCanvas canvas(60, 22, kBack);
    bareTheme->DrawStateRectangle(canvas.DC(), CRect(0, 0, 60, 22), 1, FALSE, TRUE, FALSE, FALSE, barTypePopup, barPopup);
    bareTheme->DrawStateRectangle(canvas.DC(), CRect(0, 0, 30, 22), 1, 1, TRUE, FALSE, FALSE, barTypeNormal, barTop);
    EXPECT_EQ(kBack, canvas.At(30, 11));
    EXPECT_EQ(kBack, canvas.At(10, 11));
    bareTheme->InternalRelease();
}

TEST(RibbonTheme, CheckBoxRadioAndMenuMarks)
{
    SkinModule skin;
    ASSERT_TRUE(LoadSkin(skin));
    CKitRibbonTheme* theme = MakeTheme();
    const struct {
        BOOL selected, pressed, enabled;
        int checked, box, radio;
    } cases[] = {
        {FALSE, FALSE, TRUE, 0, 0, 0},
        {TRUE, FALSE, TRUE, 0, 1, 1},
        {TRUE, TRUE, TRUE, 1, 6, 6},
        {FALSE, FALSE, FALSE, 1, 7, 7},
        {TRUE, FALSE, TRUE, 2, 9, 5},  // indeterminate: the box's own band; a radio is just checked
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << c.pressed << c.enabled << c.checked);
        PixelCanvas canvas(40, 13, kBack);
        EXPECT_EQ(CSize(13, 13), theme->DrawCheckBoxMark(canvas.DC(), CRect(0, 0, 13, 13), TRUE, c.selected,
                                     c.pressed, c.checked, c.enabled));
        EXPECT_EQ(CSize(13, 13), theme->DrawRadioButtonMark(canvas.DC(), CRect(20, 0, 33, 13), TRUE, c.selected,
                                     c.pressed, c.checked, c.enabled));
        EXPECT_EQ(R::CheckBox(c.box), canvas.At(6, 6));
        EXPECT_EQ(R::Radio(c.radio), canvas.At(26, 6));
    }
    // Menu marks, centred: check enabled 0, disabled 1, radio enabled 2,
    // disabled 3.
    PixelCanvas marks(80, 20, kBack);
    theme->DrawCheckMark(marks.DC(), CRect(0, 0, 20, 20), RGB(0, 0, 0), TRUE);
    theme->DrawCheckMark(marks.DC(), CRect(20, 0, 40, 20), RGB(0, 0, 0), FALSE);
    theme->DrawRadioMark(marks.DC(), CRect(40, 0, 60, 20), RGB(0, 0, 0));
    theme->DrawRadioMark(marks.DC(), CRect(60, 0, 80, 20), RGB(0, 0, 0), FALSE);
    EXPECT_EQ(R::marks[0], marks.At(10, 10));
    EXPECT_EQ(R::marks[1], marks.At(30, 10));
    EXPECT_EQ(R::marks[2], marks.At(50, 10));
    EXPECT_EQ(R::marks[3], marks.At(70, 10));
    EXPECT_EQ(kBack, marks.At(6, 6));  // outside the 9 x 9 cell's square
    theme->InternalRelease();
}

TEST(RibbonTheme, MissingMarkPicturesFallBack)
{
    // Without the mark picture the plain check glyph is drawn in the given
    // colour; without the box picture nothing, at the same size.
    SkinModule bare;
    ASSERT_TRUE(LoadSkin(bare, nullptr, {L"MENUCHECKEDITEMMARK", L"TOOLBARBUTTONCHECKBOX"}));
    CKitRibbonTheme* bareTheme = MakeTheme();
    PixelCanvas plain(20, 20, kBack);
    bareTheme->DrawCheckMark(plain.DC(), CRect(0, 0, 20, 20), RGB(200, 0, 0), TRUE);
    int red = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            red += plain.At(x, y) == RGB(200, 0, 0);
    EXPECT_GT(red, 0);
    PixelCanvas box(13, 13, kBack);
    EXPECT_EQ(CSize(13, 13), bareTheme->DrawCheckBoxMark(box.DC(), CRect(0, 0, 13, 13), TRUE, FALSE, FALSE, 1, TRUE));
    EXPECT_EQ(kBack, box.At(6, 6));
    bareTheme->InternalRelease();
}

TEST(RibbonTheme, IconColumnAndPopupLabel)
{
    SkinModule skin;
    ASSERT_TRUE(LoadSkin(skin));
    CKitRibbonTheme* theme = MakeTheme();
    PixelCanvas canvas(40, 40, kBack);
    theme->FillIconColumn(canvas.DC(), 0, 0, 24, 20, FALSE);
    EXPECT_EQ(kBack, canvas.At(0, 5));  // starts 1 px in
    EXPECT_EQ(R::gripper, canvas.At(10, 5));
    EXPECT_EQ(R::gripperShadow, canvas.At(23, 5));
    EXPECT_EQ(RGB(245, 245, 245), canvas.At(24, 5));
    theme->FillPopupLabel(canvas.DC(), CRect(0, 20, 40, 30));
    EXPECT_EQ(theme->GetColor(56), canvas.At(20, 25));
    EXPECT_EQ(RGB(197, 197, 197), canvas.At(20, 29));
    // Labels are not indented past the icon column here; the base look's
    // default stays.
    EXPECT_FALSE(theme->m_bOffsetPopupLabelText);
    CKitPaintManager* plain = CKitPaintManager::CreateTheme(0);
    EXPECT_TRUE(plain->m_bOffsetPopupLabelText);
    plain->InternalRelease();
    theme->InternalRelease();
}

// The bands of a split button's two parts, row by row of the look's rules,
// with and without the skin's group spacing.
TEST(RibbonTheme, SplitButtonStates)
{
    const struct {
        const char* what;
        int selected, pressed, enabled, checked;
        BOOL popped;
        int button, popup, buttonNoSpacing, popupNoSpacing;
    } cases[] = {
        {"idle", 0, 0, 1, 0, FALSE, -1, -1, -1, -1},
        {"hot", 1, 0, 1, 0, FALSE, 5, 4, 5, 4},
        {"button half hot", 4, 0, 1, 0, FALSE, 0, 4, 0, 4},
        {"popup half hot", 5, 0, 1, 0, FALSE, 5, 0, 5, 0},
        {"pressed", 1, 1, 1, 0, FALSE, 1, 0, 1, 4},
        {"shown pressed", 0, 2, 1, 0, FALSE, 1, 0, 1, 4},
        {"held, pointer away", 0, 1, 1, 0, FALSE, 5, 4, 5, 4},
        {"popped", 0, 0, 1, 0, TRUE, 5, 2, 1, 2},
        {"checked", 0, 0, 1, 1, FALSE, 2, 2, 2, 2},
        {"checked, hot", 1, 0, 1, 1, FALSE, 3, 4, 3, 2},
        {"checked, popup half hot", 5, 0, 1, 1, FALSE, 3, 0, 3, 0},
        {"checked, shown pressed", 0, 3, 1, 1, FALSE, 1, 0, 1, 0},
        {"checked, pressed", 1, 1, 1, 1, FALSE, 1, 0, 1, 0},
        {"checked, held, pointer away", 0, 1, 1, 1, FALSE, 2, 4, 2, 2},
        {"disabled, mouse", 1, 0, 0, 0, FALSE, -1, -1, -1, -1},
        {"disabled, keyboard", 2, 0, 0, 0, FALSE, 5, 4, 5, 4},
        // One half disabled: that half shows its disabled band while in use;
        // the other half follows the general rules.
        {"popup half disabled, hot", 4, 0, 4, 0, FALSE, 0, 3, 0, 3},
        {"button half disabled, hot", 5, 0, 5, 0, FALSE, 4, 0, 4, 0},
        {"popup half disabled, idle", 0, 0, 4, 0, FALSE, -1, -1, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto spaced = CKitRibbonTheme::GetSplitStates(c.selected, c.pressed, c.enabled, c.checked, c.popped, FALSE);
        EXPECT_EQ(c.button, spaced.button);
        EXPECT_EQ(c.popup, spaced.popup);
        const auto joined = CKitRibbonTheme::GetSplitStates(c.selected, c.pressed, c.enabled, c.checked, c.popped, TRUE);
        EXPECT_EQ(c.buttonNoSpacing, joined.button);
        EXPECT_EQ(c.popupNoSpacing, joined.popup);
    }
}

// A split button at rest draws nothing on its own, but inside a ribbon group
// that joins its buttons it shows the joined pictures' rest band; its
// neighbours pick the left and right end pictures.
TEST(RibbonTheme, SplitButtonsInAJoinedGroup)
{
    using G = toolkittest::GallerySkinColors;
    SkinModule skin;
    skin.SetIni(toolkittest::RibbonSkinIni());
    toolkittest::AddRibbonPictures(skin);
    // Band n of every picture has the face Glyph(n): button pictures 6
    // bands, popup pictures 5, each one more when joined (the rest band).
    const struct {
        const wchar_t* name;
        int bands;
        COLORREF frame;
    } pictures[] = {{L"TOOLBARBUTTONSSPLIT22", 6, RGB(11, 0, 0)}, {L"TOOLBARBUTTONSSPLITDROPDOWN22", 5, RGB(12, 0, 0)},
        {L"TOOLBARBUTTONSSPECIALSPLITLEFT", 7, RGB(13, 0, 0)}, {L"TOOLBARBUTTONSSPECIALSPLITCENTER", 7, RGB(14, 0, 0)},
        {L"TOOLBARBUTTONSSPECIALSPLITDROPDOWNRIGHT", 6, RGB(15, 0, 0)},
        {L"TOOLBARBUTTONSSPECIALSPLITDROPDOWNCENTER", 6, RGB(16, 0, 0)}};
    for (const auto& p : pictures) {
        std::vector<COLORREF> bands;
        for (int band = 0; band < p.bands; ++band)
            bands.push_back(G::Glyph(band));
        skin.AddStates(p.name, 20, 22, bands, p.frame);
    }
    ASSERT_TRUE(skin.Load());
    CKitRibbonTheme* theme = MakeTheme();
    CKitCommandBar* bar = new CKitCommandBar();
    CKitControl* first = bar->GetControls()->Add(ControlTypeSplitButtonPopup, 101);
    CKitControl* second = bar->GetControls()->Add(ControlTypeSplitButtonPopup, 102);
    first->SetBeginGroup(TRUE);

    PixelCanvas canvas(120, 22, kBack);
    theme->DrawSplitButtonFrame(canvas.DC(), first, CRect(0, 0, 60, 22));
    EXPECT_EQ(kBack, canvas.At(0, 11));  // no group: nothing at rest
    first->SetSelectedValue(4);
    theme->DrawSplitButtonFrame(canvas.DC(), first, CRect(0, 0, 60, 22));
    EXPECT_EQ(RGB(11, 0, 0), canvas.At(0, 11));
    EXPECT_EQ(G::Glyph(0), canvas.At(10, 11));  // button half hot: state 0
    EXPECT_EQ(RGB(12, 0, 0), canvas.At(59, 11));
    EXPECT_EQ(G::Glyph(4), canvas.At(50, 4));   // popup half: state 4
    first->SetSelectedValue(0);

    CKitRibbonGroup* group = new CKitRibbonGroup();
    group->SetControlsGrouping(TRUE);
    first->SetRibbonGroup(group);
    second->SetRibbonGroup(group);
    canvas.Fill(kBack);
    theme->DrawSplitButtonFrame(canvas.DC(), first, CRect(0, 0, 60, 22));
    theme->DrawSplitButtonFrame(canvas.DC(), second, CRect(60, 0, 120, 22));
    const struct {
        int x;
        COLORREF frame, face;
    } probes[] = {
        {0, RGB(13, 0, 0), G::Glyph(0)},     // first: left end, rest band
        {59, RGB(16, 0, 0), G::Glyph(0)},    // its popup: a neighbour follows
        {60, RGB(14, 0, 0), G::Glyph(0)},    // second: centre
        {119, RGB(15, 0, 0), G::Glyph(0)},   // its popup: the right end
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(p.x);
        EXPECT_EQ(p.frame, canvas.At(p.x, 11));
        EXPECT_EQ(p.face, canvas.At(p.x < 60 ? (p.x == 0 ? 10 : 50) : (p.x == 60 ? 70 : 110), 4));
    }
    // Hot inside the group: the states move one band down.
    second->SetSelectedValue(1);
    theme->DrawSplitButtonFrame(canvas.DC(), second, CRect(60, 0, 120, 22));
    EXPECT_EQ(G::Glyph(6), canvas.At(70, 4));   // button part 5, shifted
    EXPECT_EQ(G::Glyph(5), canvas.At(110, 4));  // popup part 4, shifted
    first->SetRibbonGroup(nullptr);
    second->SetRibbonGroup(nullptr);
    group->InternalRelease();
    bar->InternalRelease();
    theme->InternalRelease();
}

// Text size and metrics: the menu font's height or a font height setting
// above 11; 12 or less is 11.
TEST(RibbonTheme, FontSizesAndMetrics)
{
    const struct {
        int setting, menuFont;
        int base, fontHeight, row, edit, splitArrow;
    } cases[] = {
        {0, -12, 11, 13, 22, 22, 12},   // a 12-px menu font
        {0, -9, 11, 13, 22, 22, 12},
        {16, -12, 16, 20, 30, 32, 15},  // the setting wins above 11
        {11, -15, 15, 18, 28, 30, 14},  // a setting of 11 leaves the menu font
        {0, 20, 20, 25, 36, 40, 18},    // a positive (cell) height counts the same
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.setting << " " << c.menuFont);
        const auto m = CKitRibbonTheme::GetFontMetrics(c.setting, c.menuFont);
        EXPECT_EQ(c.base, m.base);
        EXPECT_EQ(c.fontHeight, m.fontHeight);
        EXPECT_EQ(c.row, m.rowHeight);
        EXPECT_EQ(c.edit, m.editHeight);
        EXPECT_EQ(c.splitArrow, m.splitArrowWidth);
    }
    // The theme applies them after the fonts are made.
    CKitRibbonTheme* theme = MakeTheme();
    theme->m_nFontHeight = 16;
    theme->RefreshMetrics();
    EXPECT_EQ(30, theme->GetRowHeight());
    EXPECT_EQ(32, theme->GetEditHeight());
    EXPECT_EQ(15, theme->m_nSplitButtonDropDownWidth);
    EXPECT_EQ(26, theme->m_nSplitButtonPopupWidth);
    LOGFONT lf = {};
    theme->m_fontIconBold.GetFont()->GetLogFont(&lf);
    EXPECT_EQ(FW_BOLD, lf.lfWeight);
    EXPECT_EQ(20, lf.lfHeight);
    theme->InternalRelease();
}

// Popup separators in the skin's separator colour over a light line; a
// wrapping item's column line; other bars keep the Office 2003 separator.
TEST(RibbonTheme, PopupSeparators)
{
    SkinModule skin;
    ASSERT_TRUE(LoadSkin(skin));
    CKitRibbonTheme* theme = MakeTheme();
    CKitCommandBar* bar = new CKitCommandBar();
    bar->SetType(barTypePopup);
    bar->SetPositionValue(barPopup);
    CKitControl* item = bar->GetControls()->Add(ControlTypeButton, 101);
    item->SetRect(CRect(0, 10, 100, 32));
    item->SetRowRect(CRect(0, 10, 100, 32));
    PixelCanvas canvas(120, 40, kBack);
    EXPECT_EQ(CSize(2, 2), theme->DrawCommandBarSeparator(canvas.DC(), bar, item, FALSE));
    EXPECT_EQ(CSize(2, 2), theme->DrawCommandBarSeparator(canvas.DC(), bar, item, TRUE));
    const int left = theme->GetPopupBarIconColumnWidth(bar) + theme->m_nPopupBarTextPadding - 1;
    EXPECT_EQ(R::popupSeparator, canvas.At(left, 8));
    EXPECT_EQ(R::popupSeparator, canvas.At(99, 8));
    EXPECT_EQ(RGB(245, 245, 245), canvas.At(left, 9));
    EXPECT_EQ(kBack, canvas.At(left - 1, 8));
    EXPECT_EQ(kBack, canvas.At(100, 8));

    canvas.Fill(kBack);
    item->SetRect(CRect(50, 10, 100, 32));
    item->SetWrap(TRUE);
    theme->DrawCommandBarSeparator(canvas.DC(), bar, item, TRUE);
    EXPECT_EQ(R::popupSeparator, canvas.At(48, 9));
    EXPECT_EQ(R::popupSeparator, canvas.At(48, 32));
    EXPECT_EQ(kBack, canvas.At(48, 33));
    EXPECT_EQ(kBack, canvas.At(60, 8));

    // A docked bar: the Office 2003 separator between buttons.
    bar->SetType(barTypeNormal);
    bar->SetPositionValue(barTop);
    item->SetWrap(FALSE);
    canvas.Fill(kBack);
    EXPECT_EQ(CSize(0, 0), theme->DrawCommandBarSeparator(canvas.DC(), bar, item, TRUE));
    EXPECT_EQ(theme->GetColor(COLOR_KIT_SEPARATOR), canvas.At(46, 20));
    bar->InternalRelease();
    theme->InternalRelease();
}

TEST(RibbonTheme, StatusBarGripperPicture)
{
    SkinModule skin;
    skin.SetIni(toolkittest::RibbonSkinIni());
    skin.AddStates(L"STATUSBARGRIPPER", 6, 8, {RGB(90, 90, 200)}, RGB(255, 0, 255));
    ASSERT_TRUE(skin.Load());
    CKitRibbonTheme* theme = MakeTheme();
    PixelCanvas canvas(40, 30, kBack);
    theme->DrawStatusBarGripper(canvas.DC(), CRect(0, 0, 40, 30));
    // Its bottom-right corner 4 px in from the rectangle's; magenta left out.
    EXPECT_EQ(RGB(90, 90, 200), canvas.At(34, 24));
    EXPECT_EQ(RGB(90, 90, 200), canvas.At(31, 19));
    EXPECT_EQ(kBack, canvas.At(35, 24));   // the magenta frame
    EXPECT_EQ(kBack, canvas.At(36, 26));
    theme->InternalRelease();
}

// Popup items with a part of their own: the submenu glyph 14 px from the
// right edge, and a split item's two halves.
TEST(RibbonTheme, SubmenuGlyphAndSplitPopupItems)
{
    SkinModule skin;
    skin.SetIni(toolkittest::RibbonSkinIni());
    toolkittest::AddRibbonPictures(skin);
    const COLORREF item[3] = {RGB(210, 10, 10), RGB(210, 20, 10), RGB(210, 30, 10)};
    const COLORREF drop[3] = {RGB(10, 10, 210), RGB(10, 20, 210), RGB(10, 30, 210)};
    skin.AddStates(L"MENUSPLITITEM", 20, 40, {item[0], item[1], item[2]}, RGB(50, 50, 50));
    skin.AddStates(L"MENUSPLITDROPDOWN", 20, 40, {drop[0], drop[1], drop[2]}, RGB(50, 50, 50));
    ASSERT_TRUE(skin.Load());
    CKitRibbonTheme* theme = MakeTheme();
    CKitCommandBar* bar = new CKitCommandBar();
    CKitControl* control = bar->GetControls()->Add(ControlTypeSplitButtonPopup, 101);

    control->SetRect(CRect(0, 0, 100, 22));
    PixelCanvas canvas(100, 40, kBack);
    theme->DrawSubmenuArrow(canvas.DC(), control);
    // 5 x 7 glyph, left at 100 - 14, top (22 - 7) / 2; its square 1 x 3.
    EXPECT_EQ(R::submenuGlyph[0], canvas.At(88, 7 + 3));
    EXPECT_EQ(kBack, canvas.At(88, 7 + 1));
    control->SetEnabled(FALSE);
    theme->DrawSubmenuArrow(canvas.DC(), control);
    EXPECT_EQ(R::submenuGlyph[1], canvas.At(88, 7 + 3));
    control->SetEnabled(TRUE);

    const struct {
        int height, selected;
        BOOL enabled;
        COLORREF left, right;
    } cases[] = {
        {40, 0, TRUE, item[0], drop[0]},
        {40, 1, TRUE, item[1], drop[1]},
        {40, 2, TRUE, item[2], drop[1]},  // from the keyboard
        {40, 4, TRUE, item[2], drop[1]},  // its command half hot
        {40, 1, FALSE, kBack, drop[0]},
        {33, 1, TRUE, kBack, drop[1]},    // not tall enough for the command half
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " " << c.selected << " " << c.enabled);
        canvas.Fill(kBack);
        control->SetRect(CRect(0, 0, 100, c.height));
        control->SetSelectedValue(c.selected);
        control->SetEnabled(c.enabled);
        theme->DrawSplitPopupSeparator(canvas.DC(), control);
        EXPECT_EQ(c.left, canvas.At(30, c.height / 2));
        EXPECT_EQ(c.right, canvas.At(100 - 13, c.height / 2));
    }
    bar->InternalRelease();
    theme->InternalRelease();
}

// The popup's resize gripper: the face picture with the grip at the bottom
// edge's middle (height only) or the bottom-right corner; without the face
// picture the Office look's gripper in the bar face.
TEST(RibbonTheme, PopupResizeGripper)
{
    SkinModule skin;
    skin.SetIni(toolkittest::RibbonSkinIni());
    const COLORREF face = RGB(230, 230, 240), grip = RGB(40, 40, 160), corner = RGB(160, 40, 40);
    skin.AddStates(L"POPUPBARRESIZEGRIPPERFACE", 10, 10, {face}, RGB(200, 200, 210));
    skin.AddStates(L"POPUPBARRESIZEGRIPPERHEIGHT", 6, 4, {grip}, grip);
    skin.AddStates(L"POPUPBARRESIZEGRIPPERWIDTH", 6, 6, {corner}, corner);
    ASSERT_TRUE(skin.Load());
    CKitRibbonTheme* theme = MakeTheme();
    PixelCanvas canvas(100, 12, kBack);
    theme->DrawPopupResizeGripper(canvas.DC(), CRect(0, 0, 100, 12), 2);
    EXPECT_EQ(face, canvas.At(20, 6));
    EXPECT_EQ(grip, canvas.At(50, 10));
    EXPECT_EQ(face, canvas.At(50, 6));
    EXPECT_EQ(face, canvas.At(98, 10));
    theme->DrawPopupResizeGripper(canvas.DC(), CRect(0, 0, 100, 12), 1);
    EXPECT_EQ(corner, canvas.At(97, 9));
    EXPECT_EQ(face, canvas.At(93, 9));
    theme->InternalRelease();
}

TEST(RibbonTheme, PopupResizeGripperWithoutItsFace)
{
    SkinModule skin;
    ASSERT_TRUE(LoadSkin(skin));
    CKitRibbonTheme* theme = MakeTheme();
    PixelCanvas canvas(100, 12, kBack);
    theme->DrawPopupResizeGripper(canvas.DC(), CRect(0, 0, 100, 12), 1);
    EXPECT_EQ(theme->GetColor(COLOR_KIT_BARFACE), canvas.At(20, 6));
    theme->InternalRelease();
}

// The field colour of edits and combos by state and bar.
TEST(RibbonTheme, EditFieldColours)
{
    SkinModule skin;
    ASSERT_TRUE(LoadSkin(skin));
    CKitRibbonTheme* theme = MakeTheme();
    CKitCommandBar* bar = new CKitCommandBar();
    CKitControl* edit = bar->GetControls()->Add(ControlTypeEdit, 101);
    EXPECT_EQ(R::editNormal, theme->GetEditBackColor(edit));
    edit->SetSelectedValue(1);
    EXPECT_EQ(R::editSelected, theme->GetEditBackColor(edit));
    edit->SetSelectedValue(0);
    bar->SetType(barTypePopup);
    EXPECT_EQ(RGB(250, 250, 250), theme->GetEditBackColor(edit));
    edit->SetEnabled(FALSE);
    EXPECT_EQ(theme->GetColor(COLOR_BTNFACE), theme->GetEditBackColor(edit));
    bar->InternalRelease();
    theme->InternalRelease();
}

} // namespace
