// The ribbon look's fields, expand button, text colours on the ribbon bar,
// status-bar parts, keyboard tips and glass variants: the band of each skin
// picture the states select, read back from the pixels, and what a missing
// picture leaves (the Office 2003 drawing, or nothing).
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/app/FrameWnd.h"
#include "platform/ui/DC.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/commandbars/keyboard_tips_fixture.h"
#include "tests/toolkit/commandbars/resource_skin.h"
#include "tests/toolkit/commandbars/ribbon_theme_fixture.h"
#include "tests/toolkit/pixel_canvas.h"
#include "toolkit/commandbars/CommandBarDefs.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControlFields.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitStatusBar.h"
#include "toolkit/commandbars/KitToolBar.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/KitRibbonQuickAccess.h"
#include "toolkit/ribbon/KitRibbonTab.h"
#include "toolkit/ribbon/themes/RibbonTheme.h"

using toolkittest::PixelCanvas;
using toolkittest::SkinModule;
using R = toolkittest::RibbonSkinColors;

namespace {

const COLORREF kBack = RGB(1, 2, 3);

using ribbontheme::LoadSkin;
using ribbontheme::MakeTheme;

// A windowless bar holding one field, placed at rc.
template <class Field>
Field* AddField(CKitCommandBar* bar, int type, CRect rc, int labelWidth)
{
    auto* field = static_cast<Field*>(bar->GetControls()->Add(type, 101));
    field->SetRect(rc);
    field->SetLabelWidth(labelWidth);
    return field;
}

TEST(RibbonThemeParts, ComboFieldAndDropDownButton)
{
    const struct {
        const char* what;
        int selected;
        BOOL enabled, focused, editStyle;
        int state;
    } cases[] = {
        {"idle", 0, TRUE, FALSE, FALSE, 0},
        {"hot", 1, TRUE, FALSE, FALSE, 2},
        {"hot from the keyboard", 2, TRUE, FALSE, FALSE, 2},
        {"edit style, hot by the mouse", 1, TRUE, FALSE, TRUE, 1},
        {"edit style, hot from the keyboard", 2, TRUE, FALSE, TRUE, 2},
        {"focused", 1, TRUE, TRUE, TRUE, 3},
        {"disabled", 1, FALSE, FALSE, FALSE, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.state, CKitRibbonTheme::GetComboButtonState(c.selected, c.enabled, c.focused, c.editStyle))
            << c.what;

    {
        SkinModule skin;
        ASSERT_TRUE(LoadSkin(skin));
        CKitRibbonTheme* theme = MakeTheme();
        CKitCommandBar* bar = new CKitCommandBar();
        auto* combo = AddField<CKitControlComboBox>(bar, ControlTypeComboBox, CRect(0, 0, 120, 22), 20);
        combo->SetThumbWidth(14);
        // Idle: the field in the edit colour framed in the edit border; the
        // button the picture's first band (its frame at the button's edge).
        PixelCanvas idle(120, 22, kBack);
        theme->DrawComboBoxControl(idle.DC(), combo, TRUE);
        EXPECT_EQ(R::editBorder, idle.At(20, 11));
        EXPECT_EQ(R::editNormal, idle.At(40, 3));
        EXPECT_EQ(R::fieldFrame, idle.At(106, 11));
        EXPECT_EQ(R::ComboButton(0), idle.At(108, 4));
        // The drop-down glyph about the button's centre (113, 11): its rows
        // from 9, its magenta last row showing the button.
        EXPECT_EQ(R::DropGlyph(0), idle.At(111, 9));
        EXPECT_EQ(R::DropGlyph(0), idle.At(113, 11));
        EXPECT_EQ(R::ComboButton(0), idle.At(113, 12));
        // Hot: the hot field colour and band 2; disabled: the button face,
        // the disabled border and band 4.
        combo->SetSelectedValue(1);
        PixelCanvas hot(120, 22, kBack);
        theme->DrawComboBoxControl(hot.DC(), combo, TRUE);
        EXPECT_EQ(R::editSelected, hot.At(40, 3));
        EXPECT_EQ(R::ComboButton(2), hot.At(108, 4));
        EXPECT_EQ(R::DropGlyph(1), hot.At(113, 10));
        combo->SetSelectedValue(0);
        combo->SetEnabled(FALSE);
        PixelCanvas disabled(120, 22, kBack);
        theme->DrawComboBoxControl(disabled.DC(), combo, TRUE);
        EXPECT_EQ(R::editDisabledBorder, disabled.At(20, 11));
        EXPECT_EQ(theme->GetColor(COLOR_BTNFACE), disabled.At(40, 3));
        EXPECT_EQ(R::ComboButton(4), disabled.At(108, 4));
        EXPECT_EQ(R::DropGlyph(3), disabled.At(113, 10));
        testsupport::WindowPixels shots = idle.Pixels();
        for (const PixelCanvas* c : {&hot, &disabled}) {
            const testsupport::WindowPixels more = c->Pixels();
            shots.rgb.insert(shots.rgb.end(), more.rgb.begin(), more.rgb.end());
            shots.height += more.height;
        }
        testsupport::SavePixels(shots, "ribbon_theme_combo");
        bar->InternalRelease();
        theme->InternalRelease();

    }
    // Without the button picture only the label part is drawn: the field
    // keeps what was under it.
    SkinModule bare;
    ASSERT_TRUE(LoadSkin(bare, nullptr, {L"TOOLBARBUTTONSCOMBODROPDOWN"}));
    CKitRibbonTheme* theme = MakeTheme();
    CKitCommandBar* bar = new CKitCommandBar();
    auto* combo = AddField<CKitControlComboBox>(bar, ControlTypeComboBox, CRect(0, 0, 120, 22), 20);
    combo->SetThumbWidth(14);
    PixelCanvas none(120, 22, kBack);
    theme->DrawComboBoxControl(none.DC(), combo, TRUE);
    for (int x : {20, 40, 106, 108})
        EXPECT_EQ(kBack, none.At(x, 4)) << x;
    bar->InternalRelease();
    theme->InternalRelease();
}

TEST(RibbonThemeParts, EditFieldAndSpinButtons)
{
    const struct {
        const char* what;
        int selected, pressed;
        BOOL enabled;
        CKitRibbonTheme::SpinStates states;
    } cases[] = {
        {"idle", 0, 0, TRUE, {0, 5, 0, 4}},
        {"field hot", 1, 0, TRUE, {1, 6, 1, 5}},
        {"up hot", 4, 0, TRUE, {2, 6, 2, 5}},
        {"down hot", 5, 0, TRUE, {1, 7, 1, 6}},
        {"up pressed", 4, 4, TRUE, {3, 6, 2, 5}},
        {"down pressed", 5, 5, TRUE, {1, 8, 1, 6}},
        {"up held, pointer away", 0, 4, TRUE, {0, 5, 2, 4}},
        {"disabled", 4, 4, FALSE, {4, 9, 3, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto s = CKitRibbonTheme::GetSpinStates(c.selected, c.pressed, c.enabled);
        EXPECT_EQ(c.states.up, s.up);
        EXPECT_EQ(c.states.down, s.down);
        EXPECT_EQ(c.states.upGlyph, s.upGlyph);
        EXPECT_EQ(c.states.downGlyph, s.downGlyph);
    }

    {
        SkinModule skin;
        ASSERT_TRUE(LoadSkin(skin));
        CKitRibbonTheme* theme = MakeTheme();
        CKitCommandBar* bar = new CKitCommandBar();
        auto* edit = AddField<CKitControlEdit>(bar, ControlTypeEdit, CRect(0, 0, 120, 22), 20);
        edit->ShowSpinButtons(TRUE);
        // Up part (102..119, 1..11), down part (102..119, 11..21); the glyphs
        // are the small ones (parts under 13 px), centred.
        edit->SetSelectedValue(4);
        edit->SetPressed(4);
        PixelCanvas canvas(120, 22, kBack);
        theme->DrawEditControl(canvas.DC(), edit, TRUE);
        EXPECT_EQ(R::editBorder, canvas.At(20, 11));
        EXPECT_EQ(R::editSelected, canvas.At(40, 11));
        EXPECT_EQ(R::spinFrame, canvas.At(102, 5));
        EXPECT_EQ(R::Spin(3), canvas.At(104, 3));
        EXPECT_EQ(R::Spin(6), canvas.At(104, 18));
        EXPECT_EQ(R::SpinGlyph(2), canvas.At(110, 6));
        EXPECT_EQ(R::SpinGlyph(5), canvas.At(110, 16));
        testsupport::SavePixels(canvas.Pixels(), "ribbon_theme_edit_spin");
        bar->InternalRelease();
        theme->InternalRelease();

    }
    // Without the spin picture the field is drawn and the spin part left.
    SkinModule bare;
    ASSERT_TRUE(LoadSkin(bare, nullptr, {L"TOOLBARBUTTONSPINARROWSVERTICAL"}));
    CKitRibbonTheme* theme = MakeTheme();
    CKitCommandBar* bar = new CKitCommandBar();
    auto* edit = AddField<CKitControlEdit>(bar, ControlTypeEdit, CRect(0, 0, 120, 22), 20);
    edit->ShowSpinButtons(TRUE);
    PixelCanvas none(120, 22, kBack);
    theme->DrawEditControl(none.DC(), edit, TRUE);
    EXPECT_EQ(R::editNormal, none.At(110, 3));  // the field runs under it
    for (int y : {3, 6, 16})
        EXPECT_NE(R::SpinGlyph(0), none.At(110, y)) << y;
    bar->InternalRelease();
    theme->InternalRelease();
}

// A button whose popup is open while the test says so.
class OpenButton : public CKitControl {
public:
    BOOL open = FALSE;
    BOOL IsPopupOpen() const override { return open; }
};

// The expand button's place and its picture bands, with the Office 2003
// glyph over them; without the picture the Office 2003 button.
TEST(RibbonThemeParts, ExpandButton)
{
    {
        SkinModule skin;
        ASSERT_TRUE(LoadSkin(skin));
        CKitRibbonTheme* theme = MakeTheme();
        CKitCommandBar* bar = new CKitCommandBar();
        auto* button = static_cast<OpenButton*>(bar->GetControls()->Add(new OpenButton(), 101));
        const CSize across(200, 24);
        const struct {
            int position;
            CRect rc;
        } places[] = {{barTop, CRect(188, 0, 200, 24)}, {barBottom, CRect(188, 0, 200, 24)},
            {barLeft, CRect(0, 12, 200, 24)}, {barPopup, CRect(0, 12, 200, 24)}};
        for (const auto& p : places) {
            bar->SetPositionValue(p.position);
            theme->DrawSpecialControl(nullptr, 0, button, bar, FALSE, const_cast<CSize*>(&across));
            EXPECT_EQ(p.rc, button->GetRect()) << p.position;
        }

        bar->SetPositionValue(barTop);
        button->SetRect(CRect(0, 0, 12, 24));
        const struct {
            int selected;
            BOOL popped;
            COLORREF face, glyph;
        } states[] = {{0, FALSE, R::expand[0], R::groupText}, {1, FALSE, R::expand[1], R::highlightText},
            {1, TRUE, R::expand[2], R::groupText}};
        for (const auto& s : states) {
            SCOPED_TRACE(s.selected + 10 * s.popped);
            button->SetSelectedValue(s.selected);
            button->open = s.popped;
            PixelCanvas canvas(12, 24, kBack);
            theme->DrawSpecialControl(canvas.DC(), 0, button, bar, TRUE, nullptr);
            EXPECT_EQ(R::expandFrame, canvas.At(0, 12));
            EXPECT_EQ(s.face, canvas.At(2, 4));
            // The glyph's bar, 1 px left of the Office 2003 place, its white
            // shadow 1 px right and down.
            EXPECT_EQ(s.glyph, canvas.At(3, 14));
            EXPECT_EQ(theme->GetColor(COLOR_BTNHIGHLIGHT), canvas.At(8, 15));
        }
        bar->InternalRelease();
        theme->InternalRelease();

    }
    SkinModule bare;
    ASSERT_TRUE(LoadSkin(bare, nullptr, {L"TOOLBAREXPANDBUTTONHORIZONTAL"}));
    CKitRibbonTheme* theme = MakeTheme();
    CKitCommandBar* bar = new CKitCommandBar();
    bar->SetPositionValue(barTop);
    CKitControl* plain = bar->GetControls()->Add(ControlTypeButton, 101);
    plain->SetRect(CRect(0, 0, 12, 24));
    PixelCanvas ribbon(12, 24, kBack), office(12, 24, kBack);
    theme->DrawSpecialControl(ribbon.DC(), 0, plain, bar, TRUE, nullptr);
    theme->CKitOffice2003Theme::DrawSpecialControl(office.DC(), 0, plain, bar, TRUE, nullptr);
    EXPECT_EQ(office.Pixels().rgb, ribbon.Pixels().rgb);
    EXPECT_NE(R::expand[0], ribbon.At(2, 4));
    bar->InternalRelease();
    theme->InternalRelease();
}

// The same parts through a real tool bar that lays itself out and paints:
// a combo, an edit with spin buttons and, with the bar too narrow for its
// buttons, the expand button, read back from the bar's own drawing.
TEST(RibbonThemeParts, FieldsAndExpandButtonOnARealToolBar)
{
    SkinModule skin;
    ASSERT_TRUE(LoadSkin(skin));
    CKitRibbonTheme* theme = MakeTheme();
    CFrameWnd* frame = new CFrameWnd();
    ASSERT_TRUE(frame->Create(nullptr, L"ribbon look", WS_POPUP | WS_VISIBLE, CRect(40, 40, 640, 240)));
    auto* bar = static_cast<CKitToolBar*>(RUNTIME_CLASS(CKitToolBar)->CreateObject());
    bar->SetPositionValue(barTop);
    CKitControl* combo = bar->GetControls()->Add(ControlTypeComboBox, 201);
    combo->SetWidth(100);
    auto* edit = static_cast<CKitControlEdit*>(bar->GetControls()->Add(ControlTypeEdit, 202));
    edit->SetWidth(90);
    edit->ShowSpinButtons(TRUE);
    for (int i = 0; i < 6; ++i)
        bar->GetControls()->Add(ControlTypeButton, 301 + i)->SetCaption(L"Go");
    ASSERT_TRUE(bar->CreateToolBarWindow(frame, FALSE));
    bar->SetPaintManager(theme);  // the bar takes the reference
    const CSize size = bar->CalcDockedSize(280, LM_HORZ | LM_HORZDOCK | LM_HIDEWRAP | LM_COMMIT, 0);
    bar->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    PixelCanvas canvas(size.cx, size.cy, kBack);
    bar->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Handle()), PRF_CLIENT);
    testsupport::SavePixels(canvas.Pixels(), "ribbon_theme_tool_bar");

    // The bar face picture, the combo's drop-down band and the edit's spin
    // bands at rest.
    EXPECT_EQ(R::faceHorizontal, canvas.At(size.cx / 2, 1));
    const CRect rcCombo = combo->GetRect();
    const int thumb = static_cast<CKitControlComboBox*>(combo)->GetThumbWidth();
    EXPECT_EQ(R::ComboButton(0), canvas.At(rcCombo.right - thumb + 2, rcCombo.top + 3));
    EXPECT_EQ(R::editBorder, canvas.At(rcCombo.left + 20, rcCombo.top));
    const CRect rcEdit = edit->GetRect();
    EXPECT_EQ(R::Spin(0), canvas.At(rcEdit.right - 16, rcEdit.top + 3));
    EXPECT_EQ(R::Spin(5), canvas.At(rcEdit.right - 16, rcEdit.bottom - 4));
    // The expand button at the bar's right end, in its picture's rest band.
    CKitControl* expand = bar->GetControls()->FindById(KIT_ID_TOOLBAR_EXPAND);
    ASSERT_NE(nullptr, expand);
    ASSERT_EQ(0u, expand->GetHideFlags());
    const CRect rcExpand = expand->GetRect();
    EXPECT_EQ(12, rcExpand.Width());
    EXPECT_EQ(R::expandFrame, canvas.At(rcExpand.left, rcExpand.CenterPoint().y));
    EXPECT_EQ(R::expand[0], canvas.At(rcExpand.left + 2, rcExpand.top + 2));
    bar->DestroyWindow();
    bar->InternalRelease();
    frame->DestroyWindow();
}

// Text on the ribbon bar itself (quick access controls, tabs): the skin's
// ribbon text while idle, its grey when disabled; active controls and the
// controls of groups keep the look's bar text.
TEST(RibbonThemeParts, TextColoursOnTheRibbonBar)
{
    {
        SkinModule skin;
        ASSERT_TRUE(LoadSkin(skin));
        CKitRibbonTheme* theme = MakeTheme();
        auto* ribbon = new CKitRibbonBar();
        CKitRibbonTab* tab = ribbon->AddTab(L"&Home", 1);
        CKitControl* inGroup = tab->GetGroups()->Add(L"Clipboard", 100)->Add(ControlTypeButton, 6001);
        CKitControl* quick = ribbon->GetQuickAccessControls()->Add(ControlTypeButton, 7001);
        CKitControl* check = ribbon->GetQuickAccessControls()->Add(ControlTypeCheckBox, 7002);
        ASSERT_EQ(ribbon, quick->GetParent());
        const COLORREF grey = RGB(141, 141, 141);
        EXPECT_EQ(R::ribbonText, theme->GetControlTextColor(quick));
        quick->SetSelectedValue(1);
        EXPECT_EQ(R::groupText, theme->GetControlTextColor(quick));
        quick->SetSelectedValue(0);
        quick->SetEnabled(FALSE);
        EXPECT_EQ(grey, theme->GetControlTextColor(quick));
        // A check box keeps the ribbon text while hot.
        check->SetSelectedValue(1);
        EXPECT_EQ(R::ribbonText, theme->GetControlTextColor(check));
        // A control of a group follows the plain rule (on the ribbon, a
        // menu bar, its idle text is the menu bar's).
        EXPECT_EQ(theme->GetStateTextColor(FALSE, FALSE, TRUE, FALSE, FALSE, ribbon->GetType(), barTop),
            theme->GetControlTextColor(inGroup));
        EXPECT_NE(R::ribbonText, theme->GetControlTextColor(inGroup));
        ribbon->InternalRelease();
        theme->InternalRelease();

    }
    // Without the skin's key the plain colours stay.
    SkinModule bare;
    bare.SetIni(toolkittest::ResourceSkinIni());
    ASSERT_TRUE(bare.Load());
    CKitRibbonTheme* theme = MakeTheme();
    auto* ribbon = new CKitRibbonBar();
    CKitControl* quick = ribbon->GetQuickAccessControls()->Add(ControlTypeButton, 7001);
    EXPECT_EQ(theme->GetStateTextColor(FALSE, FALSE, TRUE, FALSE, FALSE, ribbon->GetType(), barTop),
        theme->GetControlTextColor(quick));
    ribbon->InternalRelease();
    theme->InternalRelease();
}

TEST(RibbonThemeParts, StatusBarStripsEdgesAndSwitches)
{
    using Pane = CKitRibbonTheme::StatusBarPane;
    const struct {
        const char* what;
        int split;
        std::vector<Pane> panes;
        int edge;
    } edges[] = {
        {"the pane after the split", 0, {{0, TRUE}, {50, TRUE}, {90, TRUE}}, 47},
        {"a hidden pane is passed", 0, {{0, TRUE}, {50, FALSE}, {90, TRUE}}, 87},
        {"split on the last pane: the last", 2, {{0, TRUE}, {50, TRUE}, {90, TRUE}}, 87},
        {"nothing visible after it", 0, {{0, TRUE}, {50, FALSE}}, 200 - 2 - 17},
        {"no panes", 0, {}, 200 - 2 - 17},
    };
    for (const auto& e : edges)
        EXPECT_EQ(e.edge, CKitRibbonTheme::GetStatusBarLightEdge(200, e.split, e.panes, 1, 17)) << e.what;

    using Switch = CKitRibbonTheme::StatusBarSwitch;
    const std::vector<Switch> three = {{TRUE, TRUE, FALSE, FALSE, nullptr}, {TRUE, FALSE, FALSE, TRUE, nullptr},
        {FALSE, FALSE, FALSE, FALSE, nullptr}};
    {
        SkinModule skin;
        ASSERT_TRUE(LoadSkin(skin));
        CKitRibbonTheme* theme = MakeTheme();
        // Light to the edge less 3, the 5-px divider, then dark.
        PixelCanvas strips(200, 22, kBack);
        theme->FillStatusBarStrips(strips.DC(), CRect(0, 0, 200, 22), 100);
        EXPECT_EQ(R::statusLight, strips.At(0, 11));
        EXPECT_EQ(R::statusLight, strips.At(96, 11));
        EXPECT_EQ(R::statusDivider, strips.At(97, 11));
        EXPECT_EQ(R::statusDivider, strips.At(101, 11));
        EXPECT_EQ(R::statusDark, strips.At(102, 11));
        EXPECT_EQ(R::statusDark, strips.At(199, 11));

        // Pane edges: right of panes before the split, left of panes up to it.
        const struct {
            int pane;
            BOOL separator;
            int x;  // where the edge shows, -1 none
        } paneEdges[] = {{0, FALSE, 38}, {1, FALSE, -1}, {2, FALSE, -1}, {1, TRUE, 8}, {2, TRUE, -1}};
        for (const auto& p : paneEdges) {
            SCOPED_TRACE(p.pane + 10 * p.separator);
            PixelCanvas pane(50, 22, kBack);
            theme->DrawStatusBarPaneEdge(pane.DC(), CRect(10, 2, 40, 20), p.pane, 1, p.separator);
            for (int x : {8, 38})
                EXPECT_EQ(x == p.x ? R::paneEdge : kBack, pane.At(x, 10)) << x;
        }

        // Switches: 19 + 18 + 19 wide; the first, middle and last columns of the
        // picture (mirrored right to left), the band by state.
        EXPECT_EQ(56, theme->DrawStatusBarSwitches(nullptr, CRect(), three, TRUE, FALSE, FALSE));
        EXPECT_EQ(19, theme->DrawStatusBarSwitches(nullptr, CRect(), {three[0]}, TRUE, FALSE, FALSE));
        PixelCanvas row(60, 18, kBack);
        EXPECT_EQ(56, theme->DrawStatusBarSwitches(row.DC(), CRect(0, 0, 56, 18), three, TRUE, FALSE, TRUE));
        EXPECT_EQ(R::Switch(0, 1), row.At(9, 9));   // hot
        EXPECT_EQ(R::Switch(1, 3), row.At(28, 9));  // checked
        EXPECT_EQ(R::Switch(2, 5), row.At(47, 9));  // disabled
        PixelCanvas mirrored(60, 18, kBack);
        theme->DrawStatusBarSwitches(mirrored.DC(), CRect(0, 0, 56, 18), three, TRUE, TRUE, TRUE);
        EXPECT_EQ(R::Switch(2, 1), mirrored.At(9, 9));
        EXPECT_EQ(R::Switch(0, 5), mirrored.At(47, 9));
        PixelCanvas single(20, 18, kBack);
        theme->DrawStatusBarSwitches(single.DC(), CRect(0, 0, 19, 18), {three[1]}, FALSE, FALSE, TRUE);
        EXPECT_EQ(R::Switch(3, 5), single.At(9, 9));  // a disabled pane
        testsupport::WindowPixels status = strips.Pixels();
        const testsupport::WindowPixels switches = row.Pixels();
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 60; ++x)
                status.rgb[static_cast<size_t>(y + 2) * 200 + 120 + x] = switches.At(x, y);
        testsupport::SavePixels(status, "ribbon_theme_status_bar");
        const struct {
            Switch item;
            int state;
        } switchStates[] = {{{TRUE, FALSE, FALSE, FALSE, nullptr}, 0}, {{TRUE, TRUE, FALSE, FALSE, nullptr}, 1},
            {{TRUE, TRUE, TRUE, TRUE, nullptr}, 2}, {{TRUE, FALSE, FALSE, TRUE, nullptr}, 3},
            {{TRUE, TRUE, FALSE, TRUE, nullptr}, 4}, {{FALSE, TRUE, TRUE, TRUE, nullptr}, 5}};
        for (const auto& s : switchStates)
            EXPECT_EQ(s.state, CKitRibbonTheme::GetStatusBarSwitchState(s.item, TRUE)) << s.state;
        theme->InternalRelease();

    }
    // Without the switch picture a hot switch gets the tool-bar box.
    SkinModule bare;
    ASSERT_TRUE(LoadSkin(bare, nullptr, {L"STATUSBARSWITCHES"}));
    CKitRibbonTheme* theme = MakeTheme();
    PixelCanvas boxes(60, 18, kBack);
    theme->DrawStatusBarSwitches(boxes.DC(), CRect(0, 0, 56, 18), three, TRUE, FALSE, TRUE);
    EXPECT_EQ(R::buttons22[0], boxes.At(9, 9));
    EXPECT_EQ(R::buttons22[2], boxes.At(28, 9));
    EXPECT_EQ(kBack, boxes.At(47, 9));
    theme->InternalRelease();
}

TEST(RibbonThemeParts, StatusBarPartsReadTheBarAndItsPanes)
{
    SkinModule skin;
    ASSERT_TRUE(LoadSkin(skin));
    CKitRibbonTheme* theme = MakeTheme();
    CKitStatusBar bar;
    bar.SetClientRect(CRect(0, 0, 200, 22));
    bar.SetSplitPane(1);
    for (int left : {0, 50, 90, 150})
        bar.AddPane()->SetRect(CRect(left, 2, left + 30, 20));
    bar.GetPane(2)->SetVisible(FALSE);
    // The light part ends 3 + 3 px before the first visible pane after the
    // split pane (the fourth, at 150); the divider follows.
    PixelCanvas face(200, 22, kBack);
    theme->FillStatusBar(face.DC(), &bar);
    EXPECT_EQ(R::statusLight, face.At(143, 11));
    EXPECT_EQ(R::statusDivider, face.At(144, 11));
    EXPECT_EQ(R::statusDark, face.At(149, 11));

    // Pane edges by the panes' own indexes against the split pane.
    const struct {
        int pane;
        BOOL separator;
        int x;  // where the edge shows, -1 none
    } edges[] = {{0, FALSE, 38}, {1, FALSE, -1}, {1, TRUE, 8}, {2, TRUE, -1}};
    for (const auto& e : edges) {
        SCOPED_TRACE(e.pane + 10 * e.separator);
        PixelCanvas pane(50, 22, kBack);
        if (e.separator)
            theme->DrawStatusBarPaneSeparator(pane.DC(), CRect(10, 2, 40, 20), bar.GetPane(e.pane));
        else
            theme->DrawStatusBarPaneBorder(pane.DC(), CRect(10, 2, 40, 20), bar.GetPane(e.pane), FALSE);
        for (int x : {8, 38})
            EXPECT_EQ(x == e.x ? R::paneEdge : kBack, pane.At(x, 10)) << x;
    }

    // A switch pane: measuring gives the ends 19 and the middle 18.
    CKitStatusBarPane* switches = bar.GetPane(3);
    switches->GetSwitches().resize(3);
    switches->GetSwitches()[0].bHot = TRUE;
    EXPECT_EQ(56, theme->DrawStatusBarSwitchPane(nullptr, CRect(), switches));
    EXPECT_EQ(19, switches->GetSwitches()[0].nWidth);
    EXPECT_EQ(18, switches->GetSwitches()[1].nWidth);
    EXPECT_EQ(19, switches->GetSwitches()[2].nWidth);
    PixelCanvas row(60, 18, kBack);
    EXPECT_EQ(56, theme->DrawStatusBarSwitchPane(row.DC(), CRect(0, 0, 56, 18), switches));
    EXPECT_EQ(R::Switch(0, 1), row.At(9, 9));
    EXPECT_EQ(R::Switch(1, 0), row.At(28, 9));
    theme->InternalRelease();
}

// A look that puts every bar on glass, to reach the glass variants (the
// system here draws no glass).
class GlassRibbonTheme : public CKitRibbonTheme {
public:
    BOOL IsBarOnGlass(CKitCommandBar* /*pBar*/) override { return TRUE; }
};

TEST(RibbonThemeParts, GlassVariants)
{
    SkinModule skin;
    ASSERT_TRUE(LoadSkin(skin));
    auto* theme = new GlassRibbonTheme();
    theme->RefreshMetrics();
    CFrameWnd* frame = new CFrameWnd();
    ASSERT_TRUE(frame->Create(nullptr, L"glass", WS_POPUP | WS_VISIBLE, CRect(40, 40, 340, 140)));
    CKitCommandBar* bar = new CKitCommandBar();
    bar->SetPositionValue(barTop);
    ASSERT_TRUE(bar->CreateEx(0, AfxRegisterWndClass(0), L"bar", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 24), frame,
        59400));
    // The face is black (clear on glass).
    PixelCanvas face(200, 24, kBack);
    theme->FillCommandBarBackground(face.DC(), bar);
    EXPECT_EQ(RGB(0, 0, 0), face.At(100, 12));
    // The expand button: the quick access picture at its own size,
    // centred, in the state's band.
    CKitControl* button = bar->GetControls()->Add(ControlTypeButton, 101);
    button->SetRect(CRect(0, 0, 13, 24));
    button->SetSelectedValue(1);
    PixelCanvas expand(13, 24, kBack);
    theme->DrawSpecialControl(expand.DC(), 0, button, bar, TRUE, nullptr);
    EXPECT_EQ(R::QuickAccess(1), expand.At(6, 12));
    EXPECT_EQ(kBack, expand.At(6, 1));
    // A separator before a control: the glass separator picture.
    CKitControl* next = bar->GetControls()->Add(ControlTypeButton, 102);
    next->SetRect(CRect(40, 2, 60, 22));
    next->SetRowRect(CRect(0, 2, 200, 22));
    PixelCanvas separator(200, 24, kBack);
    EXPECT_EQ(CSize(0, 0), theme->DrawCommandBarSeparator(separator.DC(), bar, next, TRUE));
    EXPECT_EQ(R::glassSeparator, separator.At(37, 12));
    EXPECT_EQ(kBack, separator.At(40, 12));
    // The gripper dots, opaque.
    PixelCanvas gripper(200, 24, kBack);
    EXPECT_EQ(CSize(0, 0), theme->DrawFloatingBarCaption(gripper.DC(), bar, TRUE));
    EXPECT_EQ(theme->GetColor(COLOR_KIT_GRIPPER), gripper.At(6, 5));
    EXPECT_EQ(theme->GetColor(COLOR_WINDOW), gripper.At(8, 7));
    // A field on glass is made opaque: the canvas's clear pixels under it
    // get full alpha.
    CKitCommandBar* fields = new CKitCommandBar();
    fields->SetPositionValue(barTop);
    auto* edit = AddField<CKitControlEdit>(fields, ControlTypeEdit, CRect(0, 0, 120, 22), 20);
    PixelCanvas opaque(120, 22, kBack);
    theme->DrawEditControl(opaque.DC(), edit, TRUE);
    EXPECT_EQ(0xFFu, opaque.RawAt(60, 11) >> 24);
    EXPECT_EQ(0u, opaque.RawAt(10, 11) >> 24);  // the label part stays clear
    fields->InternalRelease();
    // A quick access control on glass takes the caption's dark text (the
    // system here is Windows 7 or later) over the skin's ribbon text.
    auto* ribbon = new CKitRibbonBar();
    CKitControl* quick = ribbon->GetQuickAccessControls()->Add(ControlTypeButton, 7001);
    EXPECT_EQ(RGB(0, 0, 0), theme->GetControlTextColor(quick));
    ribbon->InternalRelease();
    bar->DestroyWindow();
    bar->InternalRelease();
    frame->DestroyWindow();
    theme->InternalRelease();
}

// The ribbon look's keyboard tips on a real bar: the popup region, the
// skin's gradient inside its frame picture, or its border colour without
// the picture.
class RibbonThemeTips : public keytiptest::KeyboardTipsFixture {};

TEST_F(RibbonThemeTips, TipsTakeTheSkinsFaceAndFrame)
{
    // Without the tip colours the plain tip's face and the system's
    // shadow frame stay (no unset colour is painted).
    enum Skin { kWithFrame, kWithoutFrame, kWithoutColours };
    for (const Skin kind : {kWithFrame, kWithoutFrame, kWithoutColours}) {
        SCOPED_TRACE(kind);
        SkinModule skin;
        if (kind == kWithoutColours) {
            skin.SetIni(toolkittest::ResourceSkinIni());
            toolkittest::AddRibbonPictures(skin, {L"TOOLTIPFRAME"});
            ASSERT_TRUE(skin.Load());
        } else {
            ASSERT_TRUE(kind == kWithFrame ? LoadSkin(skin) : LoadSkin(skin, nullptr, {L"TOOLTIPFRAME"}));
        }
        CKitRibbonTheme* theme = MakeTheme();
        site->SetPaintManager(theme);
        MakeBar({L"&File", L"&Edit"});
        site->ShowKeyboardTips(bar, 1);
        ASSERT_EQ(2u, site->GetKeyboardTips().size());
        const HWND hTip = site->GetKeyboardTips()[0]->GetSafeHwnd();
        HRGN region = ::CreateRectRgn(0, 0, 0, 0);
        ASSERT_NE(ERROR, ::GetWindowRgn(hTip, region));
        EXPECT_FALSE(::PtInRegion(region, 0, 0));
        EXPECT_TRUE(::PtInRegion(region, 1, 0));
        ::DeleteObject(region);
        // The tip drawn as its window paints it, read from a canvas of its
        // client size (the screen may be shared with other tests' windows).
        RECT rcTip;
        ::GetClientRect(hTip, &rcTip);
        ASSERT_GT(rcTip.right, 4);
        PixelCanvas canvas(rcTip.right, rcTip.bottom, kBack);
        theme->DrawKeyboardTip(canvas.DC(), site->GetKeyboardTips()[0], FALSE);
        const testsupport::WindowPixels tip = canvas.Pixels();
        const COLORREF frameColour = kind == kWithFrame ? R::tipFrame
            : kind == kWithoutFrame                    ? R::tipBorder
                                                       : ::GetSysColor(COLOR_BTNSHADOW);
        EXPECT_EQ(frameColour, tip.ColorAt(2, 0));
        EXPECT_EQ(frameColour, tip.ColorAt(0, tip.height / 2));
        const COLORREF top = tip.ColorAt(2, 1), bottom = tip.ColorAt(2, tip.height - 2);
        if (kind == kWithoutColours) {
            EXPECT_EQ(theme->GetColor(COLOR_INFOBK), top);
            EXPECT_EQ(theme->GetColor(COLOR_INFOBK), bottom);
        } else {
            // The gradient from light at the top to dark at the bottom.
            EXPECT_NEAR(GetRValue(R::tipLight), GetRValue(top), 4);
            EXPECT_NEAR(GetGValue(R::tipLight), GetGValue(top), 4);
            EXPECT_NEAR(GetRValue(R::tipDark), GetRValue(bottom), 4);
            EXPECT_NEAR(GetGValue(R::tipDark), GetGValue(bottom), 4);
        }
        if (kind == kWithFrame) {
            ::UpdateWindow(hTip);
            testsupport::PumpFor(50);
            testsupport::SavePixels(testsupport::CaptureWindow(hTip), "ribbon_theme_keyboard_tip");
        }
        site->HideKeyboardTips();
        bar->DestroyWindow();
        bar->InternalRelease();
        bar = nullptr;
    }
}

} // namespace
