// The flat look: the boxes of hot, pressed and checked buttons in the
// colours of the table (a custom colour shows at the next paint), the docked
// and floating faces with their rounded corners, check and radio marks by state,
// an edit's spin and buddy buttons, a combo's field on a popup, and the sizes
// of separators and grippers.
#include <windows.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/app/FrameWnd.h"
#include "platform/ui/DC.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/pixel_canvas.h"
#include "tests/toolkit/state_icons.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControlCombo.h"
#include "toolkit/commandbars/KitControlFields.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/themes/OfficeTheme.h"

using toolkittest::PixelCanvas;

namespace {

// Distinct colours for the entries the look reads, so a probe names the
// entry it found.
const struct {
    int index;
    COLORREF clr;
} kColors[] = {
    {COLOR_KIT_BARFACE, RGB(220, 220, 210)},
    {COLOR_KIT_HIGHLIGHT, RGB(200, 220, 250)},
    {COLOR_KIT_HIGHLIGHTBORDER, RGB(10, 40, 120)},
    {COLOR_KIT_HIGHLIGHTPUSHED, RGB(150, 170, 230)},
    {COLOR_KIT_CHECKEDFILL, RGB(230, 235, 245)},
    {COLOR_KIT_CHECKEDBORDER, RGB(20, 60, 140)},
    {COLOR_KIT_PUSHEDBORDER, RGB(5, 20, 90)},
    {COLOR_KIT_FLOATBORDER, RGB(90, 90, 90)},
    {COLOR_KIT_MENUBAR_FACE, RGB(252, 252, 249)},
    {COLOR_KIT_GRAYTEXT, RGB(141, 141, 141)},
    {COLOR_KIT_GRIPPER, RGB(100, 110, 120)},
};

class OfficeTheme : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame->Create(nullptr, L"office", WS_POPUP | WS_VISIBLE, CRect(40, 40, 440, 240)));
        site = new CKitCommandBarSite(frame);
        theme = static_cast<CKitOfficeTheme*>(CKitPaintManager::CreateTheme(1));
        ASSERT_EQ(1, theme->GetThemeKind());
        theme->InternalAddRef();
        bar->SetPaintManager(theme);
        for (const auto& c : kColors)
            theme->SetCustomColor(c.index, c.clr);
        bar->SetSite(site);
        bar->SetPositionValue(barTop);
        bar->SetBarStyle(0);
        for (int i = 0; i < 4; ++i) {
            CKitControl* control = bar->GetControls()->Add(ControlTypeButton, 101 + i);
            control->SetCaption(L"Go");
            control->SetStyle(ButtonStyleCaption);
        }
        ASSERT_TRUE(bar->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), L"Standard",
            WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 30), frame, 59400));
        Layout();
    }
    void TearDown() override
    {
        bar->DestroyWindow();
        bar->InternalRelease();
        theme->InternalRelease();
        frame->DestroyWindow();
        site->InternalRelease();
    }
    void Layout()
    {
        CClientDC dc(bar);
        CRect rc;
        bar->GetClientRect(&rc);
        bar->GetControls()->CalcLayout(&dc, rc.Width(), LM_HORZ | LM_HORZDOCK | LM_COMMIT, bar->GetBorders());
    }
    testsupport::WindowPixels Print()
    {
        CRect rc;
        bar->GetClientRect(&rc);
        PixelCanvas canvas(rc.Width(), rc.Height(), RGB(1, 1, 1));
        bar->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Handle()), PRF_CLIENT);
        return canvas.Pixels();
    }

    CFrameWnd* frame = new CFrameWnd();
    CKitCommandBarSite* site = nullptr;
    CKitCommandBar* bar = new CKitCommandBar();
    CKitOfficeTheme* theme = nullptr;
};

TEST_F(OfficeTheme, HotPressedAndCheckedBoxesTakeTheirTableColours)
{
    bar->GetControl(0)->SetSelectedValue(1);  // hot
    bar->GetControl(1)->SetSelectedValue(1);  // hot and pressed
    bar->GetControl(1)->SetPressed(1);
    bar->GetControl(2)->SetChecked(1);  // checked, idle
    const testsupport::WindowPixels shot = Print();
    testsupport::SavePixels(shot, "office_theme_states");

    const struct {
        int control;
        COLORREF border, fill;
    } cases[] = {
        {0, RGB(10, 40, 120), RGB(200, 220, 250)},
        {1, RGB(5, 20, 90), RGB(150, 170, 230)},
        {2, RGB(20, 60, 140), RGB(230, 235, 245)},
        {3, RGB(220, 220, 210), RGB(220, 220, 210)},  // idle: the bar's face shows through
    };
    for (const auto& c : cases) {
        const CRect rc = bar->GetControl(c.control)->GetRect();
        EXPECT_EQ(c.border, shot.ColorAt(rc.left, rc.top)) << "control " << c.control;
        EXPECT_EQ(c.border, shot.ColorAt(rc.right - 1, rc.bottom - 1)) << "control " << c.control;
        EXPECT_EQ(c.fill, shot.ColorAt(rc.left + 2, rc.top + 2)) << "control " << c.control;
    }

    // A custom hot colour shows at the next paint, without a refresh.
    theme->SetCustomColor(COLOR_KIT_HIGHLIGHT, RGB(255, 200, 0));
    const CRect hot = bar->GetControl(0)->GetRect();
    EXPECT_EQ(RGB(255, 200, 0), Print().ColorAt(hot.left + 2, hot.top + 2));
}

TEST_F(OfficeTheme, DockedFaceHasRoundedCornersAndAFloatingBarTwoFrames)
{
    testsupport::WindowPixels shot = Print();
    const COLORREF face = RGB(220, 220, 210), btnface = theme->GetColor(COLOR_BTNFACE);
    ASSERT_NE(face, btnface);
    EXPECT_EQ(btnface, shot.ColorAt(0, 0));
    EXPECT_EQ(btnface, shot.ColorAt(1, 1));  // corner pixel
    EXPECT_EQ(btnface, shot.ColorAt(298, 28));
    EXPECT_EQ(face, shot.ColorAt(2, 1));

    bar->SetPositionValue(barFloating);
    shot = Print();
    const COLORREF border = RGB(90, 90, 90);
    EXPECT_EQ(border, shot.ColorAt(0, 10));
    EXPECT_EQ(border, shot.ColorAt(1, 10));
    EXPECT_EQ(border, shot.ColorAt(2, 2));
    EXPECT_EQ(border, shot.ColorAt(297, 27));
    EXPECT_EQ(face, shot.ColorAt(3, 2));

    // A floating bar of popup type is filled with the menu face.
    bar->SetType(barTypePopup);
    shot = Print();
    EXPECT_EQ(RGB(252, 252, 249), shot.ColorAt(150, 29 - 3));
}

TEST_F(OfficeTheme, CheckBoxMarksByState)
{
    PixelCanvas canvas(40, 20, RGB(1, 1, 1));
    const CRect rc(2, 0, 30, 20);
    const CRect box(2, 4, 15, 17);  // 13 x 13 centred vertically at the left
    const COLORREF grey = RGB(141, 141, 141);
    auto draw = [&](BOOL selected, BOOL pressed, BOOL checked, BOOL enabled) {
        canvas.Fill(RGB(1, 1, 1));
        EXPECT_EQ(CSize(13, 13), theme->DrawCheckBoxMark(canvas.DC(), rc, TRUE, selected, pressed, checked, enabled));
    };
    // Disabled: a grey frame and no fill.
    draw(FALSE, FALSE, FALSE, FALSE);
    EXPECT_EQ(grey, canvas.At(box.left, box.top));
    EXPECT_EQ(RGB(1, 1, 1), canvas.At(box.left + 3, box.top + 3));
    // Hot: the hot border round the hot fill.
    draw(TRUE, FALSE, FALSE, TRUE);
    EXPECT_EQ(RGB(10, 40, 120), canvas.At(box.left, box.top));
    EXPECT_EQ(RGB(200, 220, 250), canvas.At(box.left + 3, box.top + 3));
    // Indeterminate draws its tick grey even when enabled; checked, in the text colour.
    const CPoint c = box.CenterPoint();
    const CPoint tick(c.x - 1, c.y + 2);
    draw(FALSE, FALSE, 2, TRUE);
    EXPECT_EQ(grey, canvas.At(tick.x, tick.y));
    draw(FALSE, FALSE, 1, TRUE);
    EXPECT_EQ(theme->GetColor(COLOR_BTNTEXT), canvas.At(tick.x, tick.y));
    EXPECT_EQ(theme->GetColor(COLOR_WINDOW), canvas.At(box.left + 2, box.bottom - 3));

    // A hot radio disc takes the hot fill; its checked dot the text colour.
    canvas.Fill(RGB(1, 1, 1));
    EXPECT_EQ(CSize(13, 13), theme->DrawRadioButtonMark(canvas.DC(), rc, TRUE, TRUE, FALSE, TRUE, TRUE));
    EXPECT_EQ(RGB(200, 220, 250), canvas.At(box.left + 6, box.top + 2));
    EXPECT_EQ(theme->GetColor(COLOR_BTNTEXT), canvas.At(box.left + 6, box.top + 6));
    EXPECT_EQ(RGB(1, 1, 1), canvas.At(box.left, box.top));  // outside the disc
}

TEST_F(OfficeTheme, HotEditDrawsItsSpinButtonsWithThePressedHalf)
{
    auto* edit = static_cast<CKitControlEdit*>(bar->GetControls()->Add(ControlTypeEdit, 200));
    ASSERT_NE(nullptr, edit);
    edit->SetRect(CRect(0, 0, 80, 24));
    edit->ShowSpinButtons(TRUE);
    edit->SetSelectedValue(1);
    edit->SetPressed(4);  // the upper half
    PixelCanvas canvas(80, 24, RGB(1, 1, 1));
    theme->DrawEditControl(canvas.DC(), edit, TRUE);
    const CRect spin(62, 1, 79, 23);
    EXPECT_EQ(RGB(10, 40, 120), canvas.At(spin.left, spin.top + 4));       // the hot border's left line
    EXPECT_EQ(RGB(150, 170, 230), canvas.At(spin.left + 2, spin.top + 1));  // pressed upper half
    EXPECT_EQ(RGB(200, 220, 250), canvas.At(spin.left + 2, spin.bottom - 2));  // hot lower half
    EXPECT_EQ(theme->GetColor(COLOR_BTNTEXT), canvas.At(spin.left + 8, spin.top + 5));  // the up arrow
    // The field stops short of the buttons.
    EXPECT_EQ(theme->GetEditBackColor(edit), canvas.At(spin.left - 2, 12));
}

TEST_F(OfficeTheme, IdleComboOnAPopupHasATintedButtonInAWindowBorder)
{
    const COLORREF tint = RGB(180, 200, 160);
    theme->SetCustomColor(53, tint);
    auto* combo = static_cast<CKitControlComboBox*>(bar->GetControls()->Add(ControlTypeComboBox, 201));
    ASSERT_NE(nullptr, combo);
    combo->SetRect(CRect(0, 0, 120, 22));
    combo->SetThumbWidth(14);
    bar->SetType(barTypePopup);
    PixelCanvas canvas(120, 22, RGB(1, 1, 1));
    theme->DrawComboBoxControl(canvas.DC(), combo, TRUE);
    bar->SetType(barTypeNormal);
    const COLORREF window = theme->GetColor(COLOR_WINDOW);
    ASSERT_NE(window, tint);
    EXPECT_EQ(tint, canvas.At(40, 0));     // the field's frame
    EXPECT_EQ(window, canvas.At(106, 11));  // the button's border
    EXPECT_EQ(window, canvas.At(112, 0));
    EXPECT_EQ(tint, canvas.At(108, 3));     // the button's face
    EXPECT_EQ(tint, canvas.At(108, 18));
}

TEST_F(OfficeTheme, EditBuddyButtonBoxAndIconFollowItsHotAndPressedValues)
{
    using toolkittest::StateIcons;
    StateIcons icons;
    icons.Manager()->InternalAddRef();  // the bar takes a reference
    bar->SetImageManager(icons.Manager());
    auto* edit = static_cast<CKitControlEdit*>(bar->GetControls()->Add(ControlTypeEdit, 200));
    ASSERT_NE(nullptr, edit);
    edit->SetRect(CRect(0, 0, 100, 24));
    edit->SetBuddyButtonId(StateIcons::kId);
    const CRect buddy = edit->GetBuddyButtonRect();
    ASSERT_FALSE(buddy.IsRectEmpty());
    const COLORREF none = COLORREF(-1);
    const struct {
        const char* what;
        int selected, pressed;
        BOOL enabled;
        COLORREF border, fill, icon;
    } cases[] = {
        {"field hot, button idle", 1, 0, TRUE, none, none, StateIcons::kNormal},
        {"button hot", 6, 0, TRUE, RGB(10, 40, 120), RGB(200, 220, 250), StateIcons::kHot},
        {"button pressed", 6, 6, TRUE, RGB(5, 20, 90), RGB(150, 170, 230), StateIcons::kHot},
        {"disabled", 0, 0, FALSE, none, none, StateIcons::kDisabled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        edit->SetSelectedValue(c.selected);
        edit->SetPressed(c.pressed);
        edit->SetEnabled(c.enabled);
        PixelCanvas canvas(100, 24, RGB(1, 1, 1));
        theme->DrawEditControl(canvas.DC(), edit, TRUE);
        const COLORREF field = theme->GetEditBackColor(edit);
        EXPECT_EQ(c.fill == none ? field : c.fill, canvas.At(buddy.left + 1, buddy.top + 1));
        if (c.border != none) {
            EXPECT_EQ(c.border, canvas.At(buddy.left, buddy.top + 1));
        }
        EXPECT_EQ(c.icon, canvas.At(buddy.CenterPoint().x, buddy.CenterPoint().y));
    }
}

TEST_F(OfficeTheme, SeparatorsAndGrippersMeasure)
{
    PixelCanvas canvas(10, 10);
    EXPECT_EQ(CSize(6, 6), theme->DrawCommandBarSeparator(canvas.DC(), bar, nullptr, FALSE));
    EXPECT_EQ(CSize(6, 0), theme->DrawFloatingBarCaption(canvas.DC(), bar, FALSE));
    bar->SetPositionValue(barLeft);
    EXPECT_EQ(CSize(0, 8), theme->DrawFloatingBarCaption(canvas.DC(), bar, FALSE));
    bar->SetType(barTypePopup);
    bar->SetPositionValue(barPopup);
    EXPECT_EQ(CSize(3, 3), theme->DrawCommandBarSeparator(canvas.DC(), bar, nullptr, FALSE));

    // The gripper of a top bar: short lines in the gripper colour.
    bar->SetType(barTypeNormal);
    bar->SetPositionValue(barTop);
    bar->SetBarStyle(KIT_BARSTYLE_GRIPPER);
    const testsupport::WindowPixels shot = Print();
    EXPECT_EQ(RGB(100, 110, 120), shot.ColorAt(4, 5));
    EXPECT_EQ(RGB(100, 110, 120), shot.ColorAt(5, 7));
    EXPECT_NE(RGB(100, 110, 120), shot.ColorAt(4, 6));
}

// A command-list item (a customize list) takes the site's size for popup
// images when it sets one, else the small image size: never the size of
// the bar the control stands on (here a bar of 40 x 40 images). Both list
// looks measure alike.
TEST_F(OfficeTheme, CommandListItemsTakeThePopupImageSize)
{
    theme->RefreshMetrics();
    CKitPaintManager* defaultTheme = CKitPaintManager::CreateTheme(0);
    defaultTheme->RefreshMetrics();
    bar->SetIconSize(CSize(40, 40));
    CKitControl* control = bar->GetControl(0);
    const int row = theme->GetRowHeight();
    const CSize small = theme->GetIconSize(FALSE);
    struct Case {
        const char* name;
        CSize popupIcons;  // the site's setting (0 x 0: none)
        CSize image;       // the size the item should measure by
    };
    const Case cases[] = {
        {"no popup image size", CSize(0, 0), small},
        {"popup images of 24 x 24", CSize(24, 24), CSize(24, 24)},
    };
    PixelCanvas canvas(200, 60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        site->GetOptions()->szPopupIcons = c.popupIcons;
        const CSize expected(std::max<int>(row + 4, c.image.cx + 4), std::max<int>(row, c.image.cy + 6));
        EXPECT_EQ(expected, theme->DrawCommandListItem(canvas.DC(), control, CRect(0, 0, 200, 60), FALSE, FALSE,
                                nullptr));
        EXPECT_EQ(expected, defaultTheme->DrawCommandListItem(canvas.DC(), control, CRect(0, 0, 200, 60), FALSE,
                                FALSE, nullptr));
        // Drawn, the Office item's icon column is the cell and one pixel more.
        theme->DrawCommandListItem(canvas.DC(), control, CRect(0, 0, 200, 60), FALSE, TRUE, nullptr);
        const testsupport::WindowPixels shot = canvas.Pixels();
        EXPECT_EQ(RGB(220, 220, 210), shot.ColorAt(expected.cx, 30));
        EXPECT_EQ(RGB(252, 252, 249), shot.ColorAt(expected.cx + 1, 30));
    }
    site->GetOptions()->szPopupIcons = CSize(0, 0);
    defaultTheme->InternalRelease();
}

} // namespace
