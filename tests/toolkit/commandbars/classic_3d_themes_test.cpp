// The three-dimensional looks: the default look's raised, sunken and
// halftoned buttons by state, its popup rows, fields (a combo's on a popup
// too) and spin buttons; the dialog-bar gripper and the double gripper; the
// native look with visual styles off (the default look with whole-row popup
// highlights) and on (the tool bar style's button states, the menu style's
// bullets, the rebar face of the top dock bar); an edit's buddy button; a
// focused list combo's highlight over each look's text area; the default
// look's raised hot images and its command-list fields, both the Office
// look's.
#include <windows.h>

#include <uxtheme.h>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "platform/app/FrameWnd.h"
#include "platform/core/Thread.h"
#include "platform/ui/DC.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/pixel_canvas.h"
#include "tests/toolkit/solid_icon.h"
#include "tests/toolkit/state_icons.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControlFields.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitDockBar.h"
#include "toolkit/commandbars/themes/NativeXPTheme.h"
#include "toolkit/commandbars/themes/VisualStudio6Theme.h"
#include "toolkit/drawing/ImageManager.h"

using toolkittest::PixelCanvas;

namespace {

// Distinct system colours, so a probe names the entry it found.
const COLORREF kFace = RGB(200, 196, 180);
const COLORREF kShadow = RGB(90, 80, 70);
const COLORREF kLight = RGB(250, 250, 240);
const COLORREF kHighlight = RGB(10, 36, 106);
const COLORREF kBackground = RGB(1, 1, 1);


class Classic3dTheme : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame->Create(nullptr, L"classic", WS_POPUP | WS_VISIBLE, CRect(40, 40, 440, 240)));
        // The native look opens its styles for the thread's main window.
        AfxSetThread(&thread);
        thread.m_pMainWnd = frame;
        site = new CKitCommandBarSite(frame);
        bar->SetSite(site);
        bar->SetPositionValue(barTop);
        bar->SetBarStyle(0);
        for (int i = 0; i < 5; ++i) {
            CKitControl* control = bar->GetControls()->Add(ControlTypeButton, 101 + i);
            control->SetCaption(L"Go");
            control->SetStyle(ButtonStyleCaption);
        }
        ASSERT_TRUE(bar->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), L"Standard",
            WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 30), frame, 59400));
    }
    void TearDown() override
    {
        thread.m_pMainWnd = nullptr;
        AfxSetThread(nullptr);
        bar->DestroyWindow();
        bar->InternalRelease();
        if (theme != nullptr)
            theme->InternalRelease();
        frame->DestroyWindow();
        site->InternalRelease();
    }
    void UseTheme(int id) { UseThemeObject(CKitPaintManager::CreateTheme(id)); }
    void UseThemeObject(CKitPaintManager* pTheme)
    {
        if (theme != nullptr)
            theme->InternalRelease();
        theme = pTheme;
        theme->InternalAddRef();
        theme->RefreshMetrics();
        theme->SetCustomColor(COLOR_BTNFACE, kFace);
        theme->SetCustomColor(COLOR_BTNSHADOW, kShadow);
        theme->SetCustomColor(COLOR_BTNHIGHLIGHT, kLight);
        theme->SetCustomColor(COLOR_HIGHLIGHT, kHighlight);
        bar->SetPaintManager(theme);
        Layout();
    }
    // Controls start at the left border, or right of a gripper of that width.
    void Layout(int gripper = 0)
    {
        CClientDC dc(bar);
        CRect rc;
        bar->GetClientRect(&rc);
        CRect borders = bar->GetBorders();
        borders.left += gripper;
        bar->GetControls()->CalcLayout(&dc, rc.Width(), LM_HORZ | LM_HORZDOCK | LM_COMMIT, borders);
    }
    testsupport::WindowPixels Print()
    {
        CRect rc;
        bar->GetClientRect(&rc);
        PixelCanvas canvas(rc.Width(), rc.Height(), kBackground);
        bar->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Handle()), PRF_CLIENT);
        return canvas.Pixels();
    }
    // Hot, hot and pressed, checked, checked and hot, disabled and checked.
    void SetStates()
    {
        bar->GetControl(0)->SetSelectedValue(1);
        bar->GetControl(1)->SetSelectedValue(1);
        bar->GetControl(1)->SetPressed(1);
        bar->GetControl(2)->SetChecked(1);
        bar->GetControl(3)->SetChecked(1);
        bar->GetControl(3)->SetSelectedValue(1);
        bar->GetControl(4)->SetChecked(1);
        bar->GetControl(4)->SetEnabled(FALSE);
    }
    // A popup-type bar's first control as a 200 x 22 row at the origin.
    CKitControl* PopupRow()
    {
        bar->SetType(barTypePopup);
        bar->SetPositionValue(barPopup);
        CKitControl* row = bar->GetControl(0);
        row->SetRect(CRect(0, 0, 200, 22));
        return row;
    }

    // Classic Windows for the main window: no style class matches " ".
    void TurnVisualStylesOff() { ASSERT_EQ(S_OK, ::SetWindowTheme(frame->GetSafeHwnd(), L" ", L" ")); }

    CWinThread thread;
    CFrameWnd* frame = new CFrameWnd();
    CKitCommandBarSite* site = nullptr;
    CKitCommandBar* bar = new CKitCommandBar();
    CKitPaintManager* theme = nullptr;
};

// The default look's button boxes: raised when hot, sunken when pressed or
// checked, the checkerboard halftone only in a checked idle button.
void ExpectDefaultStates(CKitCommandBar* bar, const testsupport::WindowPixels& shot, const char* name)
{
    const struct {
        int control;
        COLORREF topLeft, bottomRight;
        bool halftone;
    } cases[] = {
        {0, kLight, kShadow, false},  // hot: raised
        {1, kShadow, kLight, false},  // pressed: sunken
        {2, kShadow, kLight, true},   // checked, idle: halftone in a sunken frame
        {3, kShadow, kLight, false},  // checked and hot: sunken, no halftone
        {4, kShadow, kLight, false},  // checked and disabled: sunken, no halftone
    };
    for (const auto& c : cases) {
        const CRect rc = bar->GetControl(c.control)->GetRect();
        SCOPED_TRACE(testing::Message() << name << " control " << c.control);
        EXPECT_EQ(c.topLeft, shot.ColorAt(rc.left, rc.top + 3));
        EXPECT_EQ(c.topLeft, shot.ColorAt(rc.left + 3, rc.top));
        EXPECT_EQ(c.bottomRight, shot.ColorAt(rc.right - 1, rc.bottom - 3));
        EXPECT_EQ(c.bottomRight, shot.ColorAt(rc.left + 3, rc.bottom - 1));
        const COLORREF a = shot.ColorAt(rc.left + 1, rc.top + 1), b = shot.ColorAt(rc.left + 2, rc.top + 1),
                       below = shot.ColorAt(rc.left + 2, rc.top + 2);
        if (c.halftone) {
            EXPECT_TRUE((a == kFace && b == kLight) || (a == kLight && b == kFace));
            EXPECT_EQ(a, below);  // a checkerboard, not stripes
        } else {
            EXPECT_EQ(kFace, a);
            EXPECT_EQ(kFace, b);
        }
    }
}

TEST_F(Classic3dTheme, DefaultButtonsRiseSinkAndHalftoneByState)
{
    UseTheme(0);
    EXPECT_EQ(0, theme->GetThemeKind());
    SetStates();
    const testsupport::WindowPixels shot = Print();
    testsupport::SavePixels(shot, "default_theme_states");
    ExpectDefaultStates(bar, shot, "default");
    // An idle button shows the bar's face.
    bar->GetControl(2)->SetChecked(0);
    const CRect idle = bar->GetControl(2)->GetRect();
    const testsupport::WindowPixels plain = Print();
    EXPECT_EQ(kFace, plain.ColorAt(idle.left, idle.top + 3));
    EXPECT_EQ(kFace, plain.ColorAt(idle.right - 1, idle.bottom - 3));
}

TEST_F(Classic3dTheme, VisualStudio6HasTheDefaultStatesAndADoubleGripper)
{
    UseTheme(8);
    EXPECT_EQ(0, theme->GetThemeKind());
    EXPECT_NE(nullptr, dynamic_cast<CKitVisualStudio6Theme*>(theme));
    SetStates();
    ExpectDefaultStates(bar, Print(), "vs6");

    PixelCanvas canvas(10, 10);
    EXPECT_EQ(CSize(10, 0), theme->DrawFloatingBarCaption(canvas.DC(), bar, FALSE));
    bar->SetPositionValue(barLeft);
    EXPECT_EQ(CSize(0, 10), theme->DrawFloatingBarCaption(canvas.DC(), bar, FALSE));
    bar->SetPositionValue(barTop);

    bar->SetBarStyle(KIT_BARSTYLE_GRIPPER);
    Layout(10);
    const testsupport::WindowPixels shot = Print();
    testsupport::SavePixels(shot, "vs6_theme_gripper");
    const int y = 12;
    const struct {
        int x;
        COLORREF clr;
    } probes[] = {{3, kLight}, {5, kShadow}, {6, kFace}, {7, kLight}, {9, kShadow}};
    for (const auto& p : probes)
        EXPECT_EQ(p.clr, shot.ColorAt(p.x, y)) << "x " << p.x;
}

TEST_F(Classic3dTheme, DefaultGripperMeasuresSixWithOneRaisedBar)
{
    UseTheme(0);
    PixelCanvas canvas(10, 10);
    EXPECT_EQ(CSize(6, 0), theme->DrawFloatingBarCaption(canvas.DC(), bar, FALSE));
    bar->SetPositionValue(barLeft);
    EXPECT_EQ(CSize(0, 8), theme->DrawFloatingBarCaption(canvas.DC(), bar, FALSE));
    bar->SetPositionValue(barTop);
    bar->SetBarStyle(KIT_BARSTYLE_GRIPPER);
    Layout(6);
    const testsupport::WindowPixels shot = Print();
    EXPECT_EQ(kLight, shot.ColorAt(3, 12));
    EXPECT_EQ(kShadow, shot.ColorAt(5, 12));
    EXPECT_NE(kLight, shot.ColorAt(7, 12));
}

// A dialog bar's caption gripper is one raised bar from (3, 3) down to the
// height it answers, not down the whole bar (its hosted window lies below).
TEST_F(Classic3dTheme, DialogBarGripperEndsAtItsAnsweredHeight)
{
    bar->MoveWindow(0, 0, 300, 60);
    for (int id : {0, 8}) {
        SCOPED_TRACE(testing::Message() << "theme " << id);
        UseTheme(id);
        PixelCanvas canvas(12, 60, kBackground);
        const CSize size = theme->DrawCommandBarGripper(canvas.DC(), bar, TRUE);
        EXPECT_EQ(CSize(6, std::max(22, theme->GetRowHeight() + 4)), size);
        EXPECT_EQ(kLight, canvas.At(3, 10));
        EXPECT_EQ(kShadow, canvas.At(5, 10));
        EXPECT_EQ(kLight, canvas.At(4, 3));
        EXPECT_EQ(kShadow, canvas.At(4, size.cy - 1));
        EXPECT_EQ(kBackground, canvas.At(4, size.cy));
        EXPECT_EQ(kBackground, canvas.At(4, 55));
        EXPECT_EQ(kBackground, canvas.At(6, 10));
    }
}

// A combo box on a popup bar: its label is the menu row's caption, and the
// field, its drop-down button and the field's frame are drawn over the row
// as on a tool bar, in the default look and the two that take it over.
TEST_F(Classic3dTheme, PopupBarComboDrawsItsFieldButtonAndFrame)
{
    const COLORREF kWindow = RGB(255, 254, 230);
    bar->SetType(barTypePopup);
    bar->SetPositionValue(barPopup);
    auto* combo = static_cast<CKitControlComboBox*>(bar->GetControls()->Add(ControlTypeComboBox, 300));
    ASSERT_NE(nullptr, combo);
    combo->SetCaption(L"Size");
    combo->SetWidth(120);
    const struct {
        const char* what;
        int theme;
        bool stylesOff;
        int selected;
    } cases[] = {
        {"default", 0, false, 0},
        {"default, hot", 0, false, 1},
        {"visual studio 6", 8, false, 0},
        {"native without styles", 3, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stylesOff)
            TurnVisualStylesOff();
        UseTheme(c.theme);
        theme->SetCustomColor(COLOR_WINDOW, kWindow);
        combo->SetSelectedValue(c.selected);
        PixelCanvas scratch(4, 4);
        const CSize size = theme->DrawComboBoxControl(scratch.DC(), combo, FALSE);
        combo->SetRect(CRect(0, 0, size.cx, 22));
        PixelCanvas canvas(size.cx, 22, kBackground);
        theme->DrawControl(canvas.DC(), combo, TRUE);
        testsupport::SavePixels(canvas.Pixels(), "classic_popup_combo");
        const int field = combo->GetLabelWidth(), button = size.cx - combo->GetThumbWidth();
        ASSERT_GT(field, 0);
        ASSERT_LT(field + 10, button);
        // The field: filled inside its frame; the frame sunken when hot,
        // else the face just inside its edge.
        EXPECT_EQ(kWindow, canvas.At(field + 3, 5));
        EXPECT_EQ(kWindow, canvas.At(button - 2, 17));
        if (c.selected)
            EXPECT_EQ(kShadow, canvas.At(field, 11));
        EXPECT_EQ(kFace, canvas.At(field + 1, 11));
        // The drop-down button in (left + 1, top + 2, right - 2, bottom - 2):
        // a face with a light edge.
        EXPECT_EQ(kLight, canvas.At(button + 1, 11));
        EXPECT_EQ(kFace, canvas.At(button + 3, 4));
        // The label is still the row's caption, left of the field.
        int label = 0;
        for (int y = 0; y < 22; ++y)
            for (int x = theme->GetPopupBarIconColumnWidth(bar); x < field; ++x)
                label += canvas.At(x, y) != kBackground && canvas.At(x, y) != kHighlight;
        EXPECT_GT(label, 0);
    }
}

// A focused list-style combo shows its text in the highlight colour over
// the text area each look gives it: from 3 pixels into the field and 1 below
// its top to the drop-down button (the Office look shrinks a hot button by a
// pixel first), the highlight 1 pixel left of and inside that area.
TEST_F(Classic3dTheme, FocusedListComboHighlightsTheLooksTextArea)
{
    auto* combo = static_cast<CKitControlComboBox*>(bar->GetControls()->Add(ControlTypeComboBox, 300));
    ASSERT_NE(nullptr, combo);
    for (int id : {0, 1}) {
        SCOPED_TRACE(id);
        UseTheme(id);
        combo->SetRect(CRect(0, 0, 120, 22));
        combo->SetThumbWidth(14);  // the button: x 106 to 120
        combo->SetFocused(TRUE);
        ASSERT_TRUE(combo->IsFocused());
        PixelCanvas canvas(120, 22, kBackground);
        theme->DrawComboBoxControl(canvas.DC(), combo, TRUE);
        combo->SetFocused(FALSE);
        testsupport::SavePixels(canvas.Pixels(), "classic_focused_list_combo");
        // The text area (3, 1, 107, 21): the highlight from (2, 2) to (106, 20).
        EXPECT_EQ(kHighlight, canvas.At(2, 2));
        EXPECT_EQ(kHighlight, canvas.At(105, 19));
        EXPECT_NE(kHighlight, canvas.At(1, 11));
        EXPECT_NE(kHighlight, canvas.At(60, 1));
        EXPECT_NE(kHighlight, canvas.At(60, 20));
    }
}

// An edit box on a popup bar in the default look: like a combo's, its label
// is the menu row's caption, right of the icon column, and the field follows.
TEST_F(Classic3dTheme, PopupBarEditLabelStandsRightOfTheIconColumn)
{
    const COLORREF kWindow = RGB(255, 254, 230);
    UseTheme(0);
    theme->SetCustomColor(COLOR_WINDOW, kWindow);
    bar->SetType(barTypePopup);
    bar->SetPositionValue(barPopup);
    auto* edit = static_cast<CKitControlEdit*>(bar->GetControls()->Add(ControlTypeEdit, 300));
    ASSERT_NE(nullptr, edit);
    edit->SetCaption(L"Size");
    edit->SetWidth(120);
    PixelCanvas scratch(4, 4);
    const CSize size = theme->DrawEditControl(scratch.DC(), edit, FALSE);
    edit->SetRect(CRect(0, 0, size.cx, 22));
    PixelCanvas canvas(size.cx, 22, kBackground);
    theme->DrawControl(canvas.DC(), edit, TRUE);
    const int column = theme->GetPopupBarIconColumnWidth(bar), field = edit->GetLabelWidth();
    ASSERT_LT(column, field);
    int inColumn = 0, label = 0;
    for (int y = 0; y < 22; ++y) {
        for (int x = 0; x < column - 1; ++x)
            inColumn += canvas.At(x, y) != kBackground;
        for (int x = column; x < field; ++x)
            label += canvas.At(x, y) != kBackground;
    }
    EXPECT_EQ(0, inColumn) << "the label stands in the icon column";
    EXPECT_GT(label, 0);
    EXPECT_EQ(kWindow, canvas.At(field + 3, 5));
}

TEST_F(Classic3dTheme, DefaultPopupRowHighlightsRightOfTheCheckCell)
{
    UseTheme(0);
    CKitControl* row = PopupRow();
    row->SetSelectedValue(1);
    row->SetChecked(1);
    PixelCanvas canvas(200, 22, kBackground);
    theme->DrawPopupBarControl(canvas.DC(), row, TRUE);
    const int cell = theme->GetPopupBarImageCellSize(bar).cx;
    // The checked cell is sunken; the highlight starts 1 px right of it.
    EXPECT_EQ(kShadow, canvas.At(0, 5));
    EXPECT_EQ(kLight, canvas.At(cell - 1, 5));
    EXPECT_EQ(kBackground, canvas.At(cell, 2));
    EXPECT_EQ(kHighlight, canvas.At(cell + 1, 2));
    EXPECT_EQ(kHighlight, canvas.At(198, 20));
    // Popup bars have 3-px borders; the image cell is square around the icon.
    EXPECT_EQ(CRect(3, 3, 3, 3), theme->GetCommandBarBorders(bar));
}

TEST_F(Classic3dTheme, NativeWithoutVisualStylesDrawsLikeTheDefault)
{
    TurnVisualStylesOff();
    UseTheme(3);
    auto* native = dynamic_cast<CKitNativeXPTheme*>(theme);
    ASSERT_NE(nullptr, native);
    EXPECT_EQ(3, theme->GetThemeKind());
    ASSERT_FALSE(native->IsStyled());
    SetStates();
    const testsupport::WindowPixels nativeShot = Print();
    testsupport::SavePixels(nativeShot, "native_theme_unstyled_states");
    ExpectDefaultStates(bar, nativeShot, "native, styles off");

    // The same bar in the default look, pixel for pixel.
    UseTheme(0);
    const testsupport::WindowPixels defaultShot = Print();
    CRect rc;
    bar->GetClientRect(&rc);
    int differing = 0;
    for (int y = 0; y < rc.Height(); ++y)
        for (int x = 0; x < rc.Width(); ++x)
            differing += nativeShot.ColorAt(x, y) != defaultShot.ColorAt(x, y);
    EXPECT_EQ(0, differing);

    // The floating caption in the active caption colour, as the default.
    UseTheme(3);
    bar->SetPositionValue(barFloating);
    const COLORREF caption = ::GetSysColor(COLOR_ACTIVECAPTION);
    EXPECT_EQ(caption, Print().ColorAt(10, 5));
}

TEST_F(Classic3dTheme, NativeWithoutVisualStylesHighlightsTheWholePopupRow)
{
    TurnVisualStylesOff();
    UseTheme(3);
    CKitControl* row = PopupRow();
    row->SetSelectedValue(1);
    row->SetChecked(1);
    PixelCanvas canvas(200, 22, kBackground);
    theme->DrawPopupBarControl(canvas.DC(), row, TRUE);
    const int cell = theme->GetPopupBarImageCellSize(bar).cx;
    // The whole row is lit, the checked cell a halftone in a sunken frame.
    EXPECT_EQ(kHighlight, canvas.At(cell, 2));
    EXPECT_EQ(kHighlight, canvas.At(198, 20));
    EXPECT_EQ(kShadow, canvas.At(0, 5));
    const COLORREF a = canvas.At(1, 1), b = canvas.At(2, 1);
    EXPECT_TRUE((a == kFace && b == kLight) || (a == kLight && b == kFace));
}

TEST_F(Classic3dTheme, NativeWithVisualStylesDrawsTheToolBarButtonStates)
{
    UseTheme(3);
    auto* native = dynamic_cast<CKitNativeXPTheme*>(theme);
    ASSERT_NE(nullptr, native);
    if (!native->IsStyled())
        GTEST_SKIP() << "no tool bar and rebar visual styles on this system";
    SetStates();
    const testsupport::WindowPixels shot = Print();
    testsupport::SavePixels(shot, "native_theme_styled_states");

    // Each button shows the tool bar style's button part in its state: hot 2,
    // pressed 3, checked 5, checked and hot 6, disabled and checked 3.
    CKitWinThemeWrapper style;
    style.OpenThemeData(nullptr, L"TOOLBAR");
    const struct {
        int control, state;
    } cases[] = {{0, 2}, {1, 3}, {2, 5}, {3, 6}, {4, 3}};
    for (const auto& c : cases) {
        const CRect rc = bar->GetControl(c.control)->GetRect();
        PixelCanvas reference(rc.Width(), rc.Height(), kBackground);
        const CRect local(0, 0, rc.Width(), rc.Height());
        ASSERT_TRUE(SUCCEEDED(style.DrawThemeBackground(reference.Handle(), 1, c.state, &local, nullptr)));
        // Corners and edges, away from the caption.
        int compared = 0;
        for (const CPoint& p : {CPoint(3, 3), CPoint(rc.Width() - 4, rc.Height() - 4), CPoint(2, rc.Height() / 2)}) {
            // The reference lies on the canvas colour; the bar's face lies
            // under the real one, so compare only where the style is opaque.
            if (reference.At(p.x, p.y) == kBackground)
                continue;
            ++compared;
            EXPECT_EQ(reference.At(p.x, p.y), shot.ColorAt(rc.left + p.x, rc.top + p.y))
                << "control " << c.control << " at " << p.x << "," << p.y;
        }
        EXPECT_GT(compared, 0) << "control " << c.control;
    }
}

// The styled buttons' backgrounds are shown from kept pictures once drawn:
// after every change of the buttons' states the bar shows what a theme that
// has kept nothing draws.
TEST_F(Classic3dTheme, NativeStyledButtonsFromKeptPicturesAreWhatAFreshThemeDraws)
{
    struct KeptProbe : CKitNativeXPTheme {
        int Reused() const { return m_keptButtonParts.GetReuseCount(); }
        void Forget() { m_keptButtonParts.Clear(); }
    };
    auto* warm = new KeptProbe;
    UseThemeObject(warm);
    if (!warm->IsStyled())
        GTEST_SKIP() << "no tool bar and rebar visual styles on this system";
    Print();
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"the same states", [] {}},
        {"hot, pressed, checked and disabled buttons", [&] { SetStates(); }},
        {"the first hot no more, the third unchecked", [&] {
             bar->GetControl(0)->SetSelectedValue(0);
             bar->GetControl(2)->SetChecked(0);
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        c.change();
        const int reusedBefore = warm->Reused();
        const testsupport::WindowPixels kept = Print();
        EXPECT_GT(warm->Reused(), reusedBefore);
        warm->Forget();  // the same states drawn by the style alone
        const testsupport::WindowPixels fresh = Print();
        ASSERT_EQ(kept.rgb.size(), fresh.rgb.size());
        int differing = 0;
        for (size_t i = 0; i < kept.rgb.size(); ++i)
            differing += kept.rgb[i] != fresh.rgb[i];
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(Classic3dTheme, NativeWithVisualStylesTakesRebarGrippersAndMenuRows)
{
    UseTheme(3);
    auto* native = dynamic_cast<CKitNativeXPTheme*>(theme);
    ASSERT_NE(nullptr, native);
    if (!native->IsStyled())
        GTEST_SKIP() << "no tool bar and rebar visual styles on this system";
    PixelCanvas canvas(10, 10);
    EXPECT_EQ(CSize(8, 0), theme->DrawFloatingBarCaption(canvas.DC(), bar, FALSE));
    bar->SetPositionValue(barLeft);
    EXPECT_EQ(CSize(0, 8), theme->DrawFloatingBarCaption(canvas.DC(), bar, FALSE));

    // A selected popup row: the menu style's hot item where the style has
    // popup parts, else the classic highlight box.
    CKitControl* row = PopupRow();
    row->SetSelectedValue(1);
    PixelCanvas shot(200, 22, kBackground);
    theme->DrawPopupBarControl(shot.DC(), row, TRUE);
    CKitWinThemeWrapper menu;
    menu.OpenThemeData(nullptr, L"MENU");
    int border = 0;
    PixelCanvas reference(200, 22, kBackground);
    const CRect rc(0, 0, 200, 22);
    if (menu.IsAppThemed() && SUCCEEDED(menu.GetThemeInt(9, 0, 2403, &border)))
        ASSERT_TRUE(SUCCEEDED(menu.DrawThemeBackground(reference.Handle(), 14, 2, &rc, nullptr)));
    else
        theme->DrawRectangle(reference.DC(), rc, COLOR_HIGHLIGHT, COLOR_MENUHILIGHT);
    for (const CPoint& p : {CPoint(0, 0), CPoint(2, 11), CPoint(199, 21), CPoint(190, 3)})
        EXPECT_EQ(reference.At(p.x, p.y), shot.At(p.x, p.y)) << p.x << "," << p.y;
}

TEST_F(Classic3dTheme, NativeWithVisualStylesDrawsComboAndSpinParts)
{
    UseTheme(3);
    auto* native = dynamic_cast<CKitNativeXPTheme*>(theme);
    ASSERT_NE(nullptr, native);
    CKitWinThemeWrapper combo, spin;
    combo.OpenThemeData(nullptr, L"COMBOBOX");
    spin.OpenThemeData(nullptr, L"SPIN");
    if (!native->IsStyled() || !combo.IsAppThemed() || !spin.IsAppThemed())
        GTEST_SKIP() << "no combo box and spin visual styles on this system";
    auto compare = [](PixelCanvas& shot, PixelCanvas& reference, const CRect& rc, const char* what) {
        int compared = 0;
        for (int y = rc.top; y < rc.bottom; y += 3)
            for (int x = rc.left; x < rc.right; x += 3) {
                EXPECT_EQ(reference.At(x, y), shot.At(x, y)) << what << " at " << x << "," << y;
                ++compared;
            }
        EXPECT_GT(compared, 0) << what;
    };
    // The hot drop-down button: combo part 1, state 2, in
    // (left - 2, top + 1, right - 1, bottom - 1).
    PixelCanvas shot(60, 24, kBackground), reference(60, 24, kBackground);
    native->DrawComboDropDownButton(shot.DC(), CRect(40, 0, 58, 24), TRUE, TRUE, FALSE);
    const CRect part(38, 1, 57, 23);
    ASSERT_TRUE(SUCCEEDED(combo.DrawThemeBackground(reference.Handle(), 1, 2, &part, nullptr)));
    compare(shot, reference, CRect(36, 0, 60, 24), "drop-down");

    // Spin buttons of an edit pressed on its upper half: up part 1 state 3,
    // down part 2 state 1.
    auto* edit = new CKitControlEdit();
    edit->SetRect(CRect(0, 0, 60, 24));
    edit->SetSelectedValue(1);
    edit->SetPressed(4);
    shot.Fill(kBackground);
    reference.Fill(kBackground);
    native->DrawEditSpinButtons(shot.DC(), edit);
    const CRect up(42, 1, 59, 12), down(42, 12, 59, 23);
    ASSERT_TRUE(SUCCEEDED(spin.DrawThemeBackground(reference.Handle(), 1, 3, &up, nullptr)));
    ASSERT_TRUE(SUCCEEDED(spin.DrawThemeBackground(reference.Handle(), 2, 1, &down, nullptr)));
    compare(shot, reference, CRect(40, 0, 60, 24), "spin");
    edit->InternalRelease();
}

TEST_F(Classic3dTheme, DefaultSeparatorsAndTearOffGripper)
{
    UseTheme(0);
    PixelCanvas canvas(40, 12, kBackground);
    EXPECT_EQ(CSize(6, 6), theme->DrawCommandBarSeparator(canvas.DC(), bar, nullptr, FALSE));
    EXPECT_EQ(CSize(0, 8), theme->DrawTearOffGripper(canvas.DC(), CRect(0, 0, 40, 9), TRUE, TRUE));
    EXPECT_EQ(theme->GetColor(COLOR_ACTIVECAPTION), canvas.At(20, 7));
    EXPECT_EQ(kBackground, canvas.At(20, 8));  // the last row stays
    theme->DrawTearOffGripper(canvas.DC(), CRect(0, 0, 40, 9), FALSE, TRUE);
    EXPECT_EQ(theme->GetColor(COLOR_INACTIVECAPTION), canvas.At(20, 0));
    bar->SetType(barTypePopup);
    EXPECT_EQ(CSize(8, 8), theme->DrawCommandBarSeparator(canvas.DC(), bar, nullptr, FALSE));
}

// An 8 x 8 icon of one ink colour, id 1 of an image manager of its own.
struct InkIcon {
    // A shareable picture may have a shadow made of it.
    explicit InkIcon(COLORREF ink, BOOL shareable = FALSE)
        : hIcon(toolkittest::SolidIcon(8, ink)), image(hIcon, shareable)
    {
        if (manager.SetIcon(image, 1, CSize(8, 8)))
            icon = manager.GetImage(1, 8);
    }
    ~InkIcon()
    {
        image.Clear();
        ::DestroyIcon(hIcon);
    }
    InkIcon(const InkIcon&) = delete;
    InkIcon& operator=(const InkIcon&) = delete;

    CKitImageManager manager;
    HICON hIcon;
    CKitImageManagerImage image;
    CKitImageManagerIcon* icon = nullptr;
};

TEST_F(Classic3dTheme, DefaultImagesEmbossWhenDisabledAndShiftWhenPressed)
{
    UseTheme(0);
    const COLORREF ink = RGB(0, 128, 0);
    InkIcon picture(ink);
    CKitImageManagerIcon* icon = picture.icon;
    ASSERT_NE(nullptr, icon);
    PixelCanvas canvas(20, 20, kBackground);
    const CSize sz(8, 8);
    // Disabled without a disabled image of its own: a light silhouette
    // 1 px down-right under a shadow one.
    theme->DrawImage(canvas.DC(), CPoint(4, 4), sz, icon, FALSE, FALSE, FALSE);
    EXPECT_EQ(kShadow, canvas.At(4, 4));
    EXPECT_EQ(kShadow, canvas.At(11, 11));
    EXPECT_EQ(kLight, canvas.At(12, 12));
    EXPECT_EQ(kLight, canvas.At(12, 5));
    EXPECT_EQ(kBackground, canvas.At(3, 3));
    // Pressed: the image 1 px right and down.
    canvas.Fill(kBackground);
    theme->DrawImage(canvas.DC(), CPoint(4, 4), sz, icon, TRUE, TRUE, TRUE);
    EXPECT_EQ(kBackground, canvas.At(4, 4));
    EXPECT_EQ(ink, canvas.At(5, 5));
    EXPECT_EQ(ink, canvas.At(12, 12));
    // Hot: in place.
    canvas.Fill(kBackground);
    theme->DrawImage(canvas.DC(), CPoint(4, 4), sz, icon, TRUE, FALSE, TRUE);
    EXPECT_EQ(ink, canvas.At(4, 4));
    EXPECT_EQ(kBackground, canvas.At(12, 12));
    // Indeterminate: the checked image's silhouette in the shadow colour.
    canvas.Fill(kBackground);
    theme->DrawImage(canvas.DC(), CPoint(4, 4), sz, icon, FALSE, FALSE, TRUE, 2);
    EXPECT_EQ(kShadow, canvas.At(6, 6));
    // Hot with image shadows on, as the Office theme: raised 1 px up-left
    // over its shadow 1 px down-right.
    static_cast<CKitDefaultTheme*>(theme)->m_bShadowIcons = TRUE;
    InkIcon shadowed(ink, TRUE);
    ASSERT_NE(nullptr, shadowed.icon);
    canvas.Fill(kBackground);
    theme->DrawImage(canvas.DC(), CPoint(4, 4), sz, shadowed.icon, TRUE, FALSE, TRUE);
    EXPECT_EQ(ink, canvas.At(3, 3));
    EXPECT_EQ(ink, canvas.At(10, 10));
    EXPECT_NE(kBackground, canvas.At(12, 12));  // the shadow
    EXPECT_NE(ink, canvas.At(12, 12));
    EXPECT_EQ(kBackground, canvas.At(13, 13));
}

// A combo box or edit in a command list: the Office theme's small field —
// idle, a face-coloured frame and drop button; selected, a frame in the
// caption colour and a highlighted button, the arrow in the caption colour.
TEST_F(Classic3dTheme, DefaultCommandListFieldsAreTheOfficeThemes)
{
    UseTheme(0);
    theme->SetCustomColor(COLOR_WINDOW, RGB(255, 255, 250));
    theme->SetCustomColor(COLOR_HIGHLIGHTTEXT, RGB(240, 250, 255));
    CKitControl* combo = bar->GetControls()->Add(ControlTypeComboBox, 120);
    combo->SetCaption(L"Look");
    const CRect row(0, 0, 200, 22);
    const CRect field(row.right - 60, row.top + 2, row.right - 2, row.bottom - 2);
    const CRect button(field.right - 13, field.top, field.right, field.bottom);
    for (const BOOL selected : {FALSE, TRUE}) {
        SCOPED_TRACE(selected);
        PixelCanvas canvas(row.Width(), row.Height(), kBackground);
        theme->DrawCommandListItem(canvas.DC(), combo, row, selected, TRUE, nullptr);
        EXPECT_EQ(selected ? RGB(240, 250, 255) : kFace, canvas.At(field.left, field.top + 5));  // frame
        EXPECT_EQ(RGB(255, 255, 250), canvas.At(field.left + 5, field.top + 5));              // field
        EXPECT_EQ(selected ? kHighlight : kFace, canvas.At(button.left + 2, button.top + 2));  // drop button
    }
}

// With grey disabled images on, a disabled image without a disabled variant
// of its own is drawn from one made in the disabled-image colours when
// coloured disabled images is on, else from a grey one.
TEST_F(Classic3dTheme, DefaultMakesColouredDisabledImagesWhenAskedTo)
{
    UseTheme(0);
    auto* look = static_cast<CKitDefaultTheme*>(theme);
    look->m_bGrayDisabledIcons = TRUE;
    look->m_clrDisabledIcon.SetStandardColors(RGB(255, 0, 0), RGB(0, 0, 255));
    COLORREF drawn[2] = {};
    for (const BOOL colourize : {FALSE, TRUE}) {
        InkIcon picture(RGB(0, 128, 0));
        ASSERT_NE(nullptr, picture.icon);
        look->m_bColorizeDisabledIcons = colourize;
        PixelCanvas canvas(20, 20, kBackground);
        theme->DrawImage(canvas.DC(), CPoint(4, 4), CSize(8, 8), picture.icon, FALSE, FALSE, FALSE);
        drawn[colourize] = canvas.At(8, 8);
    }
    EXPECT_TRUE(GetRValue(drawn[0]) == GetGValue(drawn[0]) && GetGValue(drawn[0]) == GetBValue(drawn[0]))
        << std::hex << drawn[0];
    EXPECT_NE(GetRValue(drawn[1]), GetGValue(drawn[1])) << std::hex << drawn[1];
}

TEST_F(Classic3dTheme, DefaultImagesSinkOnlyWhenThePressedImageIsDrawn)
{
    UseTheme(0);
    const COLORREF ink = RGB(0, 128, 0);
    InkIcon picture(ink);
    CKitImageManagerIcon* icon = picture.icon;
    ASSERT_NE(nullptr, icon);
    // An open popup and a checked state come before pressing, so their
    // images stay in place; only the pressed image moves 1 px.
    const struct {
        const char* what;
        BOOL selected, pressed, checked, popped, shifted;
    } cases[] = {
        {"checked, selected and pressed", TRUE, TRUE, 1, FALSE, FALSE},
        {"checked, pressed by keyboard", FALSE, 2, 1, FALSE, FALSE},
        {"popped while pressed", TRUE, TRUE, FALSE, TRUE, FALSE},
        {"selected and pressed", TRUE, TRUE, FALSE, FALSE, TRUE},
        {"pressed by keyboard", FALSE, 3, FALSE, FALSE, TRUE},
        {"pressed by the mouse off the button", FALSE, 1, FALSE, FALSE, FALSE},
    };
    for (const auto& c : cases) {
        PixelCanvas canvas(20, 20, kBackground);
        theme->DrawImage(canvas.DC(), CPoint(4, 4), CSize(8, 8), icon, c.selected, c.pressed, TRUE, c.checked,
            c.popped);
        EXPECT_EQ(c.shifted ? kBackground : ink, canvas.At(4, 4)) << c.what;
        EXPECT_EQ(c.shifted ? ink : kBackground, canvas.At(12, 12)) << c.what;
    }
}

TEST_F(Classic3dTheme, DefaultFieldsAndSpinButtons)
{
    UseTheme(0);
    auto* look = static_cast<CKitDefaultTheme*>(theme);
    PixelCanvas canvas(60, 24, kBackground);
    // A selected field: sunken outer frame, face-coloured inner frame.
    look->DrawControlEditFrame(canvas.DC(), CRect(0, 0, 60, 24), TRUE, TRUE);
    EXPECT_EQ(kShadow, canvas.At(0, 10));
    EXPECT_EQ(kLight, canvas.At(59, 10));
    EXPECT_EQ(kFace, canvas.At(1, 10));
    // Disabled and reached by keyboard: a shadow frame inset by 1.
    canvas.Fill(kBackground);
    look->DrawControlEditFrame(canvas.DC(), CRect(0, 0, 60, 24), FALSE, 2);
    EXPECT_EQ(kBackground, canvas.At(0, 10));
    EXPECT_EQ(kShadow, canvas.At(1, 10));

    // A combo's drop-down button: raised when hot, sunken when open, in
    // (left + 1, top + 2, right - 2, bottom - 2).
    const CRect button(40, 0, 58, 24), face(41, 2, 56, 22);
    canvas.Fill(kBackground);
    look->DrawComboDropDownButton(canvas.DC(), button, TRUE, TRUE, FALSE);
    EXPECT_EQ(kLight, canvas.At(face.left, face.top + 5));
    EXPECT_EQ(kShadow, canvas.At(face.right - 1, face.top + 5));
    EXPECT_EQ(kFace, canvas.At(face.left - 1, face.top + 5));  // the column left of it
    EXPECT_EQ(kBackground, canvas.At(face.left, face.top - 1));
    canvas.Fill(kBackground);
    look->DrawComboDropDownButton(canvas.DC(), button, TRUE, FALSE, TRUE);
    EXPECT_EQ(kShadow, canvas.At(face.left, face.top + 5));
    EXPECT_EQ(kLight, canvas.At(face.right - 1, face.top + 5));

    // Spin buttons of a hot edit with its lower half pressed.
    auto* edit = new CKitControlEdit();
    edit->SetRect(CRect(0, 0, 60, 24));
    edit->SetSelectedValue(1);
    edit->SetPressed(5);
    canvas.Fill(kBackground);
    look->DrawEditSpinButtons(canvas.DC(), edit);
    const CRect spin = CKitDefaultTheme::GetSpinButtonsRect(edit);
    EXPECT_EQ(CRect(42, 1, 59, 23), spin);
    const int centre = (spin.top + spin.bottom) / 2;
    EXPECT_EQ(theme->GetColor(COLOR_WINDOW), canvas.At(spin.left + 1, spin.top + 3));  // upper: raised
    EXPECT_EQ(kShadow, canvas.At(spin.left + 1, centre + 3));                         // lower: sunken
    EXPECT_EQ(kFace, canvas.At(spin.left, spin.top));                                 // filled with the face
    edit->InternalRelease();
}

TEST_F(Classic3dTheme, DefaultEditBuddyButtonRisesWhenHotAndSinksWhenPressed)
{
    using toolkittest::StateIcons;
    UseTheme(0);
    StateIcons icons;
    icons.Manager()->InternalAddRef();  // the bar takes a reference
    bar->SetImageManager(icons.Manager());
    auto* edit = static_cast<CKitControlEdit*>(bar->GetControls()->Add(ControlTypeEdit, 200));
    ASSERT_NE(nullptr, edit);
    edit->SetRect(CRect(0, 0, 100, 24));
    edit->SetBuddyButtonId(StateIcons::kId);
    const CRect buddy = edit->GetBuddyButtonRect();
    const struct {
        const char* what;
        int selected, pressed;
        BOOL enabled;
        COLORREF topLeft, bottomRight, icon;
    } cases[] = {
        {"button hot: raised", 6, 0, TRUE, kLight, kShadow, StateIcons::kHot},
        {"button pressed: sunken", 6, 6, TRUE, kShadow, kLight, StateIcons::kHot},
        {"field hot: no box", 1, 0, TRUE, COLORREF(-1), COLORREF(-1), StateIcons::kNormal},
        {"disabled", 0, 0, FALSE, COLORREF(-1), COLORREF(-1), StateIcons::kDisabled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        edit->SetSelectedValue(c.selected);
        edit->SetPressed(c.pressed);
        edit->SetEnabled(c.enabled);
        PixelCanvas canvas(100, 24, kBackground);
        theme->DrawEditControl(canvas.DC(), edit, TRUE);
        if (c.topLeft != COLORREF(-1)) {
            EXPECT_EQ(c.topLeft, canvas.At(buddy.left, buddy.top + 1));
            EXPECT_EQ(c.bottomRight, canvas.At(buddy.right - 1, buddy.bottom - 2));
        } else {
            EXPECT_NE(kLight, canvas.At(buddy.left, buddy.top + 1));
            EXPECT_NE(kShadow, canvas.At(buddy.left, buddy.top + 1));
        }
        EXPECT_EQ(c.icon, canvas.At(buddy.CenterPoint().x, buddy.CenterPoint().y));
    }
}

TEST_F(Classic3dTheme, NativeDisabledBulletTakesTheMenuStylesDisabledState)
{
    UseTheme(3);
    auto* native = dynamic_cast<CKitNativeXPTheme*>(theme);
    ASSERT_NE(nullptr, native);
    CKitWinThemeWrapper menu;
    menu.OpenThemeData(nullptr, L"MENU");
    int border = 0;
    if (!menu.IsAppThemed() || FAILED(menu.GetThemeInt(9, 0, 2403, &border)))
        GTEST_SKIP() << "no popup menu parts in this system's menu style";
    const CRect rc(0, 0, 20, 20);
    PixelCanvas enabled(20, 20, kBackground), disabled(20, 20, kBackground);
    ASSERT_TRUE(SUCCEEDED(menu.DrawThemeBackground(enabled.Handle(), 11, 3, &rc, nullptr)));
    ASSERT_TRUE(SUCCEEDED(menu.DrawThemeBackground(disabled.Handle(), 11, 4, &rc, nullptr)));
    int differing = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            differing += enabled.At(x, y) != disabled.At(x, y);
    if (differing == 0)
        GTEST_SKIP() << "the menu style draws both bullets alike";
    // The item's state picks the bullet, whatever colour it is given.
    const struct {
        BOOL enabled;
        PixelCanvas* reference;
    } cases[] = {{TRUE, &enabled}, {FALSE, &disabled}};
    for (const auto& c : cases)
        for (COLORREF clr : {theme->GetColor(COLOR_MENUTEXT), theme->GetColor(COLOR_GRAYTEXT)}) {
            PixelCanvas shot(20, 20, kBackground);
            native->DrawRadioMark(shot.DC(), rc, clr, c.enabled);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 20; ++x)
                    ASSERT_EQ(c.reference->At(x, y), shot.At(x, y)) << c.enabled << " " << x << "," << y;
        }

    // A disabled radio item on a popup: its bullet stays the disabled one
    // when the grey text colour is also the menu text colour.
    bar->SetType(barTypePopup);
    bar->SetPositionValue(barPopup);
    CKitControl* radio = bar->GetControls()->Add(ControlTypeRadioButton, 300);
    ASSERT_NE(nullptr, radio);
    radio->SetCaption(L"Go");
    radio->SetStyle(ButtonStyleCaption);
    radio->SetRect(CRect(0, 0, 200, 22));
    radio->SetChecked(1);
    radio->SetEnabled(FALSE);
    const int centre = theme->GetPopupBarImageCellSize(bar).cx / 2;
    const CRect glyph(centre - 10, 1, centre + 10, 21);
    PixelCanvas distinct(200, 22, kBackground), alike(200, 22, kBackground);
    theme->DrawPopupBarControl(distinct.DC(), radio, TRUE);
    theme->SetCustomColor(COLOR_GRAYTEXT, theme->GetColor(COLOR_MENUTEXT));
    theme->DrawPopupBarControl(alike.DC(), radio, TRUE);
    int changed = 0;
    for (int y = glyph.top; y < glyph.bottom; ++y)
        for (int x = glyph.left; x < glyph.right; ++x)
            changed += distinct.At(x, y) != alike.At(x, y);
    EXPECT_EQ(0, changed) << "the bullet changed with the colours";
}

TEST_F(Classic3dTheme, NativeRebarFaceFillsTheTopDockBarOnly)
{
    UseTheme(3);
    auto* native = dynamic_cast<CKitNativeXPTheme*>(theme);
    ASSERT_NE(nullptr, native);
    if (!native->IsStyled())
        GTEST_SKIP() << "no tool bar and rebar visual styles on this system";
    CKitWinThemeWrapper rebar;
    rebar.OpenThemeData(nullptr, L"REBAR");
    const CRect rc(0, 0, 120, 26);
    PixelCanvas reference(120, 26, kBackground);
    ASSERT_TRUE(SUCCEEDED(rebar.DrawThemeBackground(reference.Handle(), 0, 0, &rc, nullptr)));
    ASSERT_NE(kFace, reference.At(60, 13)) << "the rebar face must differ from the button face here";
    const struct {
        const char* what;
        DWORD side;
        bool rebarFace;
    } cases[] = {{"top", KIT_DOCK_ALIGN_TOP, true}, {"left", KIT_DOCK_ALIGN_LEFT, false},
        {"bottom", KIT_DOCK_ALIGN_BOTTOM, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CKitDockBar dock(site);
        ASSERT_TRUE(dock.Create(frame, c.side, 0xE81B));
        dock.MoveWindow(0, 0, rc.Width(), rc.Height(), FALSE);
        PixelCanvas canvas(120, 26, kBackground);
        theme->FillDockBar(canvas.DC(), &dock);
        for (const CPoint& pt : {CPoint(2, 2), CPoint(60, 13), CPoint(117, 23)})
            EXPECT_EQ(c.rebarFace ? reference.At(pt.x, pt.y) : kFace, canvas.At(pt.x, pt.y)) << pt.x << "," << pt.y;
        dock.DestroyWindow();
    }
}

} // namespace
