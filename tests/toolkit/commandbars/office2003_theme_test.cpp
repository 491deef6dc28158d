// The gradient looks: the colour set follows the system scheme the theme is
// told to use (blue, olive, silver, or blended defaults without one), state
// boxes become gradients inside a frame only with a scheme, Whidbey keeps its
// own colours, and the expand bubble's shades.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/ui/DC.h"
#include "tests/toolkit/pixel_canvas.h"
#include "toolkit/commandbars/CommandBarDefs.h"
#include "toolkit/commandbars/themes/Office2003Theme.h"

using toolkittest::PixelCanvas;

namespace {

template <class Theme>
Theme* Make(int scheme)
{
    auto* theme = new Theme();
    theme->m_systemTheme = scheme;
    theme->RefreshMetrics();
    return theme;
}

TEST(Office2003Theme, TheSchemeChoosesTheColourSet)
{
    const struct {
        int scheme;
        COLORREF barFace, hotBorder, gripper;
        COLORREF toolBarFirst;
    } cases[] = {
        {1, RGB(196, 219, 249), RGB(0, 0, 128), RGB(39, 65, 118), RGB(221, 236, 254)},
        {4, RGB(196, 219, 249), RGB(0, 0, 128), RGB(39, 65, 118), RGB(221, 236, 254)},
        {2, RGB(209, 222, 173), RGB(63, 93, 56), RGB(81, 94, 51), RGB(244, 247, 222)},
        {3, RGB(219, 218, 228), RGB(75, 75, 111), RGB(84, 84, 117), RGB(249, 249, 255)},
    };
    for (const auto& c : cases) {
        CKitOffice2003Theme* theme = Make<CKitOffice2003Theme>(c.scheme);
        EXPECT_TRUE(theme->IsSchemeColors()) << c.scheme;
        EXPECT_EQ(c.barFace, theme->GetColor(COLOR_KIT_BARFACE)) << c.scheme;
        EXPECT_EQ(c.hotBorder, theme->GetColor(COLOR_KIT_HIGHLIGHTBORDER)) << c.scheme;
        EXPECT_EQ(c.gripper, theme->GetColor(COLOR_KIT_GRIPPER)) << c.scheme;
        EXPECT_EQ(c.toolBarFirst, theme->m_grcToolBar.clrLight.GetEffectiveColor()) << c.scheme;
        EXPECT_EQ(RGB(141, 141, 141), theme->GetColor(COLOR_KIT_GRAYTEXT)) << c.scheme;
        // The icon column takes the tool-bar gradient.
        EXPECT_EQ(c.toolBarFirst, theme->m_grcIconColumn.clrLight.GetEffectiveColor()) << c.scheme;
        theme->InternalRelease();
    }

    // No scheme: blended defaults and no gradient boxes.
    CKitOffice2003Theme* plain = Make<CKitOffice2003Theme>(0);
    EXPECT_FALSE(plain->IsSchemeColors());
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(face, plain->m_grcDockBar.clrLight.GetEffectiveColor());
    EXPECT_EQ(face, plain->m_grcToolBar.clrDark.GetEffectiveColor());
    plain->InternalRelease();
}

TEST(Office2003Theme, WhidbeyKeepsItsOwnColoursUnderAScheme)
{
    // Whidbey's selector is 0: the Office 2003 sets are never applied.
    auto* theme = new CKitWhidbeyTheme();
    theme->RefreshMetrics();
    EXPECT_EQ(0, theme->GetCurrentSystemTheme());
    EXPECT_FALSE(theme->IsSchemeColors());
    EXPECT_EQ(4, theme->GetThemeKind());
    theme->InternalRelease();

    const struct {
        int id, kind;
    } family[] = {{2, 2}, {4, 4}, {7, 7}, {9, 9}};
    for (const auto& f : family) {
        CKitPaintManager* pm = CKitPaintManager::CreateTheme(f.id);
        EXPECT_EQ(f.kind, pm->GetThemeKind()) << f.id;
        pm->InternalRelease();
    }
}

TEST(Office2003Theme, StateBoxesAreGradientsOnlyWithASchemeOnDockedBars)
{
    PixelCanvas canvas(40, 40, RGB(1, 1, 1));
    CKitOffice2003Theme* blue = Make<CKitOffice2003Theme>(1);
    blue->DrawStateRectangle(canvas.DC(), CRect(0, 0, 40, 40), TRUE, FALSE, TRUE, FALSE, FALSE, barTypeNormal, barTop);
    EXPECT_EQ(RGB(0, 0, 128), canvas.At(0, 0));  // the hot border
    // The hot gradient runs from top to bottom.
    EXPECT_EQ(canvas.At(5, 1), canvas.At(30, 1));
    EXPECT_NE(canvas.At(5, 2), canvas.At(5, 37));
    EXPECT_NEAR(GetGValue(RGB(255, 242, 200)), GetGValue(canvas.At(5, 1)), 3);
    EXPECT_NEAR(GetGValue(RGB(255, 212, 151)), GetGValue(canvas.At(5, 38)), 3);

    // On a popup bar the flat box of the Office look.
    canvas.Fill(RGB(1, 1, 1));
    blue->DrawStateRectangle(canvas.DC(), CRect(0, 0, 40, 40), TRUE, FALSE, TRUE, FALSE, FALSE, barTypePopup,
        barPopup);
    EXPECT_EQ(blue->GetColor(COLOR_KIT_HIGHLIGHT), canvas.At(5, 2));
    EXPECT_EQ(blue->GetColor(COLOR_KIT_HIGHLIGHT), canvas.At(5, 37));
    blue->InternalRelease();

    // Without a scheme, the flat box too.
    CKitOffice2003Theme* plain = Make<CKitOffice2003Theme>(0);
    canvas.Fill(RGB(1, 1, 1));
    plain->DrawStateRectangle(canvas.DC(), CRect(0, 0, 40, 40), TRUE, FALSE, TRUE, FALSE, FALSE, barTypeNormal,
        barTop);
    EXPECT_EQ(plain->GetColor(COLOR_KIT_HIGHLIGHT), canvas.At(5, 2));
    EXPECT_EQ(plain->GetColor(COLOR_KIT_HIGHLIGHT), canvas.At(5, 37));
    plain->InternalRelease();
}

TEST(Office2003Theme, ExpandBubbleShades)
{
    EXPECT_EQ(255, CKitOffice2003Theme::BubbleShade(0, 0));  // transparent corner
    EXPECT_EQ(0, CKitOffice2003Theme::BubbleShade(13, 12));
    EXPECT_EQ(234, CKitOffice2003Theme::BubbleShade(4, 0));
    const COLORREF light = RGB(227, 239, 254), dark = RGB(129, 169, 226);
    EXPECT_EQ(dark, CKitOffice2003Theme::BubbleColor(light, dark, 0));
    // dark - (dark - light) * 126 / 255, channel by channel.
    EXPECT_EQ(RGB(129 + 98 * 126 / 255, 169 + 70 * 126 / 255, 226 + 28 * 126 / 255),
        CKitOffice2003Theme::BubbleColor(light, dark, 126));

    CKitOffice2003Theme* blue = Make<CKitOffice2003Theme>(1);
    EXPECT_EQ(1, blue->GetExpandBubble()->GetImageCount());
    blue->InternalRelease();
}

} // namespace
