// Every look side by side: one reference tool bar per theme with a hot, a
// pressed and a checked button, probed against the theme's colour table, and
// saved as one sheet to look at. The flat looks (Office and its gradient line
// without a system scheme) frame their boxes in the table's border colours
// around its fill colours; with a scheme the gradient looks fill a gradient
// inside the same frame. The skinned look is probed on the same bar with
// our test skin loaded: its boxes take the skin's borders and gradients.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/app/FrameWnd.h"
#include "platform/ui/DC.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/commandbars/resource_skin.h"
#include "tests/toolkit/pixel_canvas.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/themes/Office2003Theme.h"
#include "toolkit/commandbars/themes/PaintManager.h"

using toolkittest::PixelCanvas;

namespace {

const int kWidth = 300, kHeight = 30;

class ThemeSheet : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame->Create(nullptr, L"themes", WS_POPUP | WS_VISIBLE, CRect(40, 40, 440, 240)));
        site = new CKitCommandBarSite(frame);
        bar->SetSite(site);
        bar->SetPositionValue(barTop);
        bar->SetBarStyle(KIT_BARSTYLE_GRIPPER);
        for (int i = 0; i < 4; ++i) {
            CKitControl* control = bar->GetControls()->Add(ControlTypeButton, 101 + i);
            control->SetCaption(L"Go");
            control->SetStyle(ButtonStyleCaption);
        }
        ASSERT_TRUE(bar->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), L"Standard",
            WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), frame, 59400));
        bar->GetControl(0)->SetSelectedValue(1);
        bar->GetControl(1)->SetSelectedValue(1);
        bar->GetControl(1)->SetPressed(1);
        bar->GetControl(2)->SetChecked(1);
    }
    void TearDown() override
    {
        bar->DestroyWindow();
        bar->InternalRelease();
        frame->DestroyWindow();
        site->InternalRelease();
    }
    // The bar in a theme (the bar keeps a reference), laid out and printed.
    testsupport::WindowPixels Print(CKitPaintManager* theme)
    {
        theme->InternalAddRef();
        bar->SetPaintManager(theme);
        CClientDC dc(bar);
        CRect borders = bar->GetBorders();
        borders.left += theme->DrawFloatingBarCaption(&dc, bar, FALSE).cx;
        bar->GetControls()->CalcLayout(&dc, kWidth, LM_HORZ | LM_HORZDOCK | LM_COMMIT, borders);
        PixelCanvas canvas(kWidth, kHeight, RGB(1, 1, 1));
        bar->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Handle()), PRF_CLIENT);
        return canvas.Pixels();
    }

    CFrameWnd* frame = new CFrameWnd();
    CKitCommandBarSite* site = nullptr;
    CKitCommandBar* bar = new CKitCommandBar();
};

TEST_F(ThemeSheet, HotPressedAndCheckedInEveryTheme)
{
    // Distinct table colours, so each probe names its entry.
    const COLORREF hotFill = RGB(200, 220, 250), hotBorder = RGB(10, 40, 120), pressedFill = RGB(150, 170, 230),
                   pressedBorder = RGB(5, 20, 90), checkedFill = RGB(230, 235, 245), checkedBorder = RGB(20, 60, 140);
    const int ids[] = {0, 1, 2, 3, 4, 7, 8, 9};
    testsupport::WindowPixels sheet;
    sheet.width = kWidth;
    sheet.height = kHeight * static_cast<int>(std::size(ids)) * 2;
    sheet.rgb.assign(static_cast<size_t>(sheet.width) * sheet.height, 0xFFFFFF);
    int row = 0;
    auto addToSheet = [&](const testsupport::WindowPixels& shot) {
        std::copy(shot.rgb.begin(), shot.rgb.end(), sheet.rgb.begin() + static_cast<ptrdiff_t>(row) * kWidth * kHeight);
        ++row;
    };

    for (int id : ids) {
        SCOPED_TRACE(id);
        CKitPaintManager* theme = CKitPaintManager::CreateTheme(id);
        auto* gradient = dynamic_cast<CKitOffice2003Theme*>(theme);
        if (gradient != nullptr)
            gradient->m_systemTheme = 0;  // no system scheme: the flat boxes
        theme->RefreshMetrics();
        if (theme->GetThemeKind() != 0 && theme->GetThemeKind() != 3) {
            theme->SetCustomColor(COLOR_KIT_HIGHLIGHT, hotFill);
            theme->SetCustomColor(COLOR_KIT_HIGHLIGHTBORDER, hotBorder);
            theme->SetCustomColor(COLOR_KIT_HIGHLIGHTPUSHED, pressedFill);
            theme->SetCustomColor(COLOR_KIT_PUSHEDBORDER, pressedBorder);
            theme->SetCustomColor(COLOR_KIT_CHECKEDFILL, checkedFill);
            theme->SetCustomColor(COLOR_KIT_CHECKEDBORDER, checkedBorder);
        }
        const testsupport::WindowPixels shot = Print(theme);
        addToSheet(shot);
        const struct {
            int control;
            COLORREF border, fill;
        } flat[] = {{0, hotBorder, hotFill}, {1, pressedBorder, pressedFill}, {2, checkedBorder, checkedFill}};
        if (id == 3 || id == 9) {
            // The native look draws the system's styles, and Visual Studio
            // 2010 its gradients on any system from Vista on: their own tests
            // and the scheme pass below probe them.
        } else if (theme->GetThemeKind() == 0) {
            // The three-dimensional looks: raised when hot, sunken when
            // pressed or checked (their own test reads the edges closely).
            const CRect hot = bar->GetControl(0)->GetRect(), pressed = bar->GetControl(1)->GetRect();
            EXPECT_EQ(theme->GetColor(COLOR_BTNHIGHLIGHT), shot.ColorAt(hot.left, hot.top + 3));
            EXPECT_EQ(theme->GetColor(COLOR_BTNSHADOW), shot.ColorAt(pressed.left, pressed.top + 3));
        } else {
            for (const auto& c : flat) {
                const CRect rc = bar->GetControl(c.control)->GetRect();
                EXPECT_EQ(c.border, shot.ColorAt(rc.left, rc.top + 3)) << "control " << c.control;
                EXPECT_EQ(c.fill, shot.ColorAt(rc.left + 3, rc.top + 3)) << "control " << c.control;
            }
        }
        theme->InternalRelease();

        // With the blue scheme the gradient looks fill their boxes with the
        // hot, pressed and checked gradients inside the table's borders.
        if (gradient != nullptr && id != 4) {
            CKitPaintManager* blue = CKitPaintManager::CreateTheme(id);
            static_cast<CKitOffice2003Theme*>(blue)->m_systemTheme = 1;
            blue->RefreshMetrics();
            const testsupport::WindowPixels blueShot = Print(blue);
            addToSheet(blueShot);
            auto* g = static_cast<CKitOffice2003Theme*>(blue);
            const struct {
                int control;
                int border;
                const CKitPaintManagerColorGradient* fill;
            } boxes[] = {{0, COLOR_KIT_HIGHLIGHTBORDER, &g->m_grcSelected},
                {1, COLOR_KIT_PUSHEDBORDER, &g->m_grcPushed}, {2, COLOR_KIT_CHECKEDBORDER, &g->m_grcChecked}};
            for (const auto& b : boxes) {
                const CRect rc = bar->GetControl(b.control)->GetRect();
                EXPECT_EQ(blue->GetColor(b.border), blueShot.ColorAt(rc.left, rc.top + 3)) << "control " << b.control;
                const COLORREF top = blueShot.ColorAt(rc.left + 3, rc.top + 1);
                const COLORREF first = b.fill->clrLight.GetEffectiveColor();
                EXPECT_NEAR(GetRValue(first), GetRValue(top), 6) << "control " << b.control;
                EXPECT_NEAR(GetGValue(first), GetGValue(top), 12) << "control " << b.control;
            }
            blue->InternalRelease();
        }
    }
    sheet.height = row * kHeight;
    sheet.rgb.resize(static_cast<size_t>(sheet.width) * sheet.height);
    testsupport::SavePixels(sheet, "command_bar_theme_sheet");
}

} // namespace

// The skinned look on the same bar: the hot, pressed and checked boxes are
// framed in our skin's border colours and filled with its gradients.
TEST_F(ThemeSheet, SkinnedBoxesComeFromTheSkin)
{
    using C = toolkittest::ResourceSkinColors;
    toolkittest::SkinModule skin;
    ASSERT_TRUE(toolkittest::LoadResourceSkin(skin, true));
    CKitPaintManager* theme = CKitPaintManager::CreateTheme(5);
    theme->RefreshMetrics();
    const testsupport::WindowPixels shot = Print(theme);
    testsupport::SavePixels(shot, "command_bar_resource_theme");
    const struct {
        int control;
        COLORREF border, first, last;
    } boxes[] = {{0, C::hotBorder, C::hotLight, C::hotDark}, {1, C::pressedBorder, C::pressedLight, C::pressedDark},
        {2, C::checkedBorder, C::checkedLight, C::checkedDark}};
    auto close = [](COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) <= 8 && std::abs(GetGValue(a) - GetGValue(b)) <= 8
            && std::abs(GetBValue(a) - GetBValue(b)) <= 8;
    };
    for (const auto& b : boxes) {
        const CRect rc = bar->GetControl(b.control)->GetRect();
        EXPECT_EQ(b.border, shot.ColorAt(rc.left, rc.top + 3)) << "control " << b.control;
        EXPECT_EQ(b.border, shot.ColorAt(rc.right - 1, rc.bottom - 3)) << "control " << b.control;
        const COLORREF top = shot.ColorAt(rc.left + 3, rc.top + 1), bottom = shot.ColorAt(rc.left + 3, rc.bottom - 2);
        EXPECT_TRUE(close(b.first, top)) << "control " << b.control << std::hex << " " << top;
        EXPECT_TRUE(close(b.last, bottom)) << "control " << b.control << std::hex << " " << bottom;
    }
    // The idle button has no box.
    const CRect idle = bar->GetControl(3)->GetRect();
    for (COLORREF border : {C::hotBorder, C::pressedBorder, C::checkedBorder})
        EXPECT_NE(border, shot.ColorAt(idle.left, idle.top + 3));
    theme->InternalRelease();
}

// The ribbon's look on the same bar and in a popup made of its controls:
// the bar face, the hot, pressed and checked boxes and the popup's
// highlight, checked cell and check mark are bands of our skin's pictures.
TEST_F(ThemeSheet, RibbonLookDrawsItsBoxesFromTheSkinPictures)
{
    using R = toolkittest::RibbonSkinColors;
    toolkittest::SkinModule skin;
    skin.SetIni(toolkittest::RibbonSkinIni());
    toolkittest::AddRibbonPictures(skin);
    ASSERT_TRUE(skin.Load());
    CKitPaintManager* theme = CKitPaintManager::CreateTheme(6);
    theme->RefreshMetrics();
    ASSERT_EQ(6, theme->GetThemeKind());
    const testsupport::WindowPixels shot = Print(theme);

    // Button faces: 4 states of "TOOLBARBUTTONS22" (the bar is under 33 px).
    const struct {
        int control;
        COLORREF face;
    } boxes[] = {{0, R::buttons22[0]}, {1, R::buttons22[1]}, {2, R::buttons22[2]}, {3, R::faceHorizontal}};
    for (const auto& b : boxes) {
        const CRect rc = bar->GetControl(b.control)->GetRect();
        EXPECT_EQ(b.face, shot.ColorAt(rc.left + 3, rc.CenterPoint().y)) << "control " << b.control;
        if (b.control != 3) {
            EXPECT_EQ(R::buttonFrame, shot.ColorAt(rc.left, rc.CenterPoint().y)) << "control " << b.control;
        }
    }

    // The same controls as popup rows: hot and pressed rows take the
    // selected-item picture; the checked row's image cell the checked-item
    // picture with the skin's check mark in it.
    bar->SetType(barTypePopup);
    bar->SetPositionValue(barPopup);
    PixelCanvas popup(kWidth, 4 * 22, RGB(250, 250, 250));
    for (int i = 0; i < 4; ++i) {
        CKitControl* row = bar->GetControl(i);
        row->SetRect(CRect(0, 22 * i, kWidth, 22 * i + 22));
        theme->DrawPopupBarControl(popup.DC(), row, TRUE);
    }
    const int cell = theme->GetPopupBarImageCellSize(bar).cx;
    EXPECT_EQ(R::menuSelected, popup.At(kWidth / 2, 11));
    EXPECT_EQ(R::menuFrame, popup.At(0, 11));
    EXPECT_EQ(R::menuSelected, popup.At(kWidth / 2, 22 + 11));
    EXPECT_EQ(R::menuChecked[0], popup.At(cell / 2, 44 + 3));
    EXPECT_EQ(R::marks[0], popup.At(cell / 2, 44 + 11));
    EXPECT_NE(R::menuSelected, popup.At(kWidth / 2, 66 + 11));
    testsupport::WindowPixels sheet = shot;
    sheet.height = kHeight + popup.Pixels().height;
    const testsupport::WindowPixels rows = popup.Pixels();
    sheet.rgb.insert(sheet.rgb.end(), rows.rgb.begin(), rows.rgb.end());
    testsupport::SavePixels(sheet, "command_bar_ribbon_theme");
    theme->InternalRelease();
}

// Without its face and button pictures the ribbon look keeps the Office
// 2003 face the skinned look draws, and leaves the boxes undrawn.
TEST_F(ThemeSheet, RibbonLookWithoutItsPicturesKeepsTheOfficeFace)
{
    using R = toolkittest::RibbonSkinColors;
    toolkittest::SkinModule bare;
    bare.SetIni(toolkittest::RibbonSkinIni());
    toolkittest::AddRibbonPictures(bare, {L"TOOLBARBUTTONS22", L"TOOLBARFACEHORIZONTAL"});
    ASSERT_TRUE(bare.Load());
    CKitPaintManager* resource = CKitPaintManager::CreateTheme(5);
    resource->RefreshMetrics();
    const testsupport::WindowPixels resourceShot = Print(resource);
    resource->InternalRelease();
    CKitPaintManager* ribbon = CKitPaintManager::CreateTheme(6);
    ribbon->RefreshMetrics();
    const testsupport::WindowPixels bareShot = Print(ribbon);
    // The face is a vertical gradient: the idle button of the skinned look
    // gives each row's colour.
    const int idleX = bar->GetControl(3)->GetRect().left + 3;
    for (int control = 0; control < 4; ++control) {
        const CRect rc = bar->GetControl(control)->GetRect();
        const int y = rc.CenterPoint().y;
        EXPECT_EQ(resourceShot.ColorAt(idleX, y), bareShot.ColorAt(rc.left + 3, y)) << control;
        EXPECT_NE(R::faceHorizontal, bareShot.ColorAt(rc.left + 3, y)) << control;
    }
    ribbon->InternalRelease();
}

// The ribbon look cuts one pixel from each corner of a popup's window; a
// docked bar keeps its rectangle.
TEST_F(ThemeSheet, RibbonLookRoundsPopupCorners)
{
    CKitPaintManager* theme = CKitPaintManager::CreateTheme(6);
    theme->RefreshMetrics();
    theme->SetCommandBarRegion(bar);
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(ERROR, ::GetWindowRgn(bar->GetSafeHwnd(), region));
    bar->SetPositionValue(barPopup);
    theme->SetCommandBarRegion(bar);
    ASSERT_NE(ERROR, ::GetWindowRgn(bar->GetSafeHwnd(), region));
    const struct {
        int x, y;
        BOOL inside;
    } points[] = {{0, 0, FALSE}, {kWidth - 1, 0, FALSE}, {0, kHeight - 1, FALSE}, {kWidth - 1, kHeight - 1, FALSE},
        {1, 0, TRUE}, {0, 1, TRUE}, {kWidth - 2, kHeight - 1, TRUE}, {kWidth - 1, kHeight - 2, TRUE},
        {kWidth / 2, kHeight / 2, TRUE}};
    for (const auto& p : points)
        EXPECT_EQ(p.inside, ::PtInRegion(region, p.x, p.y)) << p.x << "," << p.y;
    ::DeleteObject(region);
    ::SetWindowRgn(bar->GetSafeHwnd(), nullptr, FALSE);
    bar->SetPositionValue(barTop);
    theme->InternalRelease();
}
