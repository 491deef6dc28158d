// The ribbon's caption band on the glass the system composes over a frame.
// Wine has no desktop composition, so a test site makes a frame hook that
// reports composition on: the hook steps back (the client area starts at the
// window's top, no caption buttons of ours, a 4-px border, no glass margin
// for the band, which is client area, and a flat frame's tab row as the
// margin), the band and (on a flat frame) the tab row are
// the parts on glass, the band is drawn black
// with the glass pictures, the window's icon keeps its pixels opaque, and
// the title is drawn with the system's text over what lies under it, and the
// backstage view starts just below the tab row (on glass as on a skinned
// frame). What the system then makes of the glass (glow, blur) cannot be
// seen here.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/glass_site.h"
#include "tests/toolkit/pixel_canvas.h"
#include "tests/toolkit/ribbon/caption_fixture.h"
#include "tests/toolkit/skin_module.h"
#include "tests/toolkit/solid_icon.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/ribbon/KitRibbonBackstageView.h"
#include "toolkit/ribbon/KitRibbonQuickAccess.h"
#include "toolkit/ribbon/KitRibbonSystemButton.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"
#include "toolkit/ribbon/themes/RibbonSystemTheme.h"

namespace {

const COLORREF kArea = RGB(230, 120, 30);
const COLORREF kAreaGlass = RGB(30, 200, 120);
const COLORREF kTabGlass = RGB(200, 40, 200);
const COLORREF kIcon = RGB(250, 210, 40);

using GlassFrame = toolkittest::RibbonCaptionFrameOf<toolkittest::GlassSite>;

// Our frame skin with the quick access area in both looks and a flat
// frame's glass tab row picture.
bool LoadGlassSkin(toolkittest::SkinModule& skin, bool flat)
{
    skin.AddPicture(L"RIBBONQUICKACCESSAREA", 40, 22, [](int, int) { return kArea; });
    skin.AddPicture(L"RIBBONQUICKACCESSAREADWM", 40, 22, [](int, int) { return kAreaGlass; });
    skin.AddPicture(L"RIBBONTABBACKGROUNDDWM", 30, 6, [](int, int) { return kTabGlass; });
    return toolkittest::LoadFrameSkin(skin, true, true, flat ? "FlatFrame = 1\r\n" : "");
}

int CountOf(const toolkittest::PixelCanvas& canvas, CRect rc, COLORREF clr)
{
    int n = 0;
    for (int y = std::max<int>(rc.top, 0); y < rc.bottom; ++y)
        for (int x = std::max<int>(rc.left, 0); x < rc.right; ++x)
            n += canvas.At(x, y) == clr;
    return n;
}

CRect ClientOf(CWnd* wnd)
{
    CRect rc;
    wnd->GetClientRect(&rc);
    return rc;
}

} // namespace

TEST(RibbonGlass, TheFrameStepsBackAndOnlyTheBandIsOnGlass)
{
    toolkittest::SkinModule skin;
    ASSERT_TRUE(LoadGlassSkin(skin, false));
    GlassFrame f;
    CKitCommandBarsFrameHook* hook = f.Hook();
    ASSERT_NE(nullptr, hook);
    ASSERT_TRUE(hook->IsDwmEnabled());
    EXPECT_EQ(f.ribbon, hook->GetRibbonBar());
    // The system draws the frame: the client area reaches the window's top
    // and the ribbon's band starts there, below the 4-px glass border.
    POINT origin = {0, 0};
    ::ClientToScreen(f.frame->GetSafeHwnd(), &origin);
    RECT rcWindow;
    ::GetWindowRect(f.frame->GetSafeHwnd(), &rcWindow);
    EXPECT_EQ(0, origin.y - rcWindow.top);
    EXPECT_EQ(4, hook->GetBorderWidth());
    const int w = ClientOf(f.ribbon).Width(), ch = f.ribbon->GetCaptionHeight();
    EXPECT_EQ(CRect(-4, 0, w + 4, 4 + ch), f.ribbon->GetCaptionRect());
    EXPECT_EQ(4 + ch, f.ribbon->GetTabRowRect().top);
    // The band lies in the client area: no caption height to extend by.
    EXPECT_EQ(0, hook->GetGlassTopMargin());
    // The system's caption buttons, not ours.
    for (int id : {SC_CLOSE, SC_MAXIMIZE, SC_MINIMIZE, SC_RESTORE})
        EXPECT_EQ(nullptr, f.CaptionButton(id)) << id;

    // On glass: the band and what stands in it; not the tabs or the groups.
    CKitRibbonPaintManager* painter = f.ribbon->GetRibbonPaintManager();
    ASSERT_NE(nullptr, painter);
    EXPECT_EQ(0, painter->m_nFlatFrame);
    const struct {
        CRect rc;
        BOOL onGlass;
        const char* what;
    } cases[] = {
        {CRect(10, 2, 20, 8), TRUE, "inside the band"},
        {CRect(-4, 0, -3, 1), TRUE, "its corner in the border"},
        {CRect(10, 4 + ch - 1, 20, 4 + ch + 5), TRUE, "meeting its last row"},
        {CRect(10, 4 + ch, 20, 4 + ch + 5), FALSE, "the tab row"},
        {f.ribbon->GetGroupsRect(), FALSE, "the groups"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.onGlass, painter->IsRectOnGlass(f.ribbon, c.rc)) << c.what;
    EXPECT_FALSE(painter->IsRectOnGlass(nullptr, CRect(10, 2, 20, 8)));
    CKitControl* customize = f.ribbon->GetQuickAccessCustomizeButton();
    ASSERT_TRUE(customize->IsVisible());
    EXPECT_TRUE(painter->IsControlOnGlass(customize));
    EXPECT_TRUE(CKitPaintManager::IsControlOnFrameGlass(customize)) << "its text is drawn for glass";
    CKitControl* open = f.ribbon->GetControls()->FindById(5001);
    ASSERT_NE(nullptr, open);
    EXPECT_FALSE(painter->IsControlOnGlass(open));
    EXPECT_FALSE(CKitPaintManager::IsControlOnFrameGlass(open));

    // Without composition nothing is on glass.
    toolkittest::RibbonCaptionFrame plain;
    EXPECT_FALSE(plain.Hook()->IsDwmEnabled());
    EXPECT_FALSE(plain.ribbon->GetRibbonPaintManager()->IsRectOnGlass(plain.ribbon, plain.ribbon->GetCaptionRect()));
    EXPECT_FALSE(CKitPaintManager::IsControlOnFrameGlass(plain.ribbon->GetQuickAccessCustomizeButton()));
}

// The band drawn off screen through the bar's own drawing: black where
// nothing stands (the glass), no frame caption strip, the glass quick
// access picture, and the icon's own pixels opaque (alpha 255) while the
// glass and the icon's transparent half keep alpha 0.
TEST(RibbonGlass, TheBandIsBlackWithTheGlassPicturesAndAnOpaqueIcon)
{
    toolkittest::SkinModule skin;
    ASSERT_TRUE(LoadGlassSkin(skin, false));
    GlassFrame f;
    // Opaque on its left half, transparent on its right, without alpha of its own.
    HICON icon = toolkittest::SolidIcon(16, kIcon, toolkittest::IconOpaque::LeftHalf);
    f.frame->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    f.ribbon->GetQuickAccessControls()->Add(ControlTypeButton, 7001)->SetCaption(L"Save");
    f.ribbon->Relayout();
    f.Relayout();
    const CRect rc = ClientOf(f.ribbon);
    toolkittest::PixelCanvas canvas(rc.Width(), rc.Height());
    f.ribbon->DrawCommandBar(canvas.DC(), rc);
    testsupport::SavePixels(canvas.Pixels(), "ribbon_glass_band");

    const CRect band = f.ribbon->GetCaptionRect();
    using F = toolkittest::FrameSkinColors;
    for (COLORREF strip : {F::topLeft[0], F::topLeft[1], F::topCenter[0], F::topCenter[1], F::topRight[0], F::topRight[1]})
        EXPECT_EQ(0, CountOf(canvas, band, strip)) << "a frame caption strip";
    // The free band right of the title, before the system's buttons.
    EXPECT_EQ(RGB(0, 0, 0), canvas.At(rc.Width() - 60, band.bottom - 4));
    EXPECT_EQ(0u, canvas.RawAt(rc.Width() - 60, band.bottom - 4) >> 24);

    const CRect quick = f.ribbon->m_rcQuickAccess;
    ASSERT_FALSE(quick.IsRectEmpty());
    const CPoint area(quick.left - 8, quick.top + quick.Height() / 2);
    EXPECT_EQ(kAreaGlass, canvas.At(area.x, area.y));
    EXPECT_EQ(0, CountOf(canvas, band, kArea)) << "the quick access area's plain picture";

    // The icon: at the frame border + 1, centred in the band.
    const int cy = ::GetSystemMetrics(SM_CYSMICON), cx = ::GetSystemMetrics(SM_CXSMICON);
    const CPoint at(band.left + f.Hook()->GetBorderWidth() + 1, band.top + (band.Height() - cy) / 2);
    const CPoint opaque(at.x + cx / 4, at.y + cy / 2), clear(at.x + cx * 3 / 4, at.y + cy / 2);
    EXPECT_EQ(kIcon, canvas.At(opaque.x, opaque.y));
    EXPECT_EQ(0xFFu, canvas.RawAt(opaque.x, opaque.y) >> 24) << "the icon stays opaque on glass";
    EXPECT_EQ(RGB(0, 0, 0), canvas.At(clear.x, clear.y));
    EXPECT_EQ(0u, canvas.RawAt(clear.x, clear.y) >> 24) << "its transparent half stays glass";
    f.frame->SendMessage(WM_SETICON, ICON_SMALL, 0);
    ::DestroyIcon(icon);
}

// A flat frame puts the tab row on glass too: black, with the glass tab
// picture along its bottom.
TEST(RibbonGlass, AFlatFramesTabRowIsGlassWithItsPicture)
{
    toolkittest::SkinModule skin;
    ASSERT_TRUE(LoadGlassSkin(skin, true));
    GlassFrame f;
    CKitRibbonPaintManager* painter = f.ribbon->GetRibbonPaintManager();
    ASSERT_NE(0, painter->m_nFlatFrame);
    const CRect tabs = f.ribbon->GetTabRowRect();
    EXPECT_EQ(f.ribbon->GetTabRowHeight() + 1, f.Hook()->GetGlassTopMargin()) << "the glass takes the tab row";
    EXPECT_TRUE(painter->IsRectOnGlass(f.ribbon, CRect(tabs.right - 20, tabs.top + 2, tabs.right - 10, tabs.top + 6)));
    EXPECT_FALSE(painter->IsRectOnGlass(f.ribbon, f.ribbon->GetGroupsRect()));

    const CRect rc = ClientOf(f.ribbon);
    toolkittest::PixelCanvas canvas(rc.Width(), rc.Height());
    f.ribbon->DrawCommandBar(canvas.DC(), rc);
    testsupport::SavePixels(canvas.Pixels(), "ribbon_glass_flat_tab_row");
    // Right of the tabs: black above the picture, the picture in the last
    // 6 rows (its height).
    const int x = tabs.right - 30;
    EXPECT_EQ(RGB(0, 0, 0), canvas.At(x, tabs.top + 1));
    EXPECT_EQ(kTabGlass, canvas.At(x, tabs.bottom - 1));
    EXPECT_EQ(kTabGlass, canvas.At(x, tabs.bottom - 6));
    EXPECT_EQ(RGB(0, 0, 0), canvas.At(x, tabs.bottom - 7));
}

// The plain look (the system theme, no skin) draws the band for glass the
// same way: black, not its caption markup.
TEST(RibbonGlass, ThePlainLookLeavesTheBandToTheGlass)
{
    GlassFrame f(0);
    ASSERT_NE(nullptr, dynamic_cast<CKitRibbonSystemTheme*>(f.ribbon->GetRibbonPaintManager()));
    const CRect rc = ClientOf(f.ribbon);
    toolkittest::PixelCanvas canvas(rc.Width(), rc.Height());
    f.ribbon->DrawCommandBar(canvas.DC(), rc);
    const CRect band = f.ribbon->GetCaptionRect();
    EXPECT_EQ(RGB(0, 0, 0), canvas.At(rc.Width() - 60, band.bottom - 4));
    EXPECT_EQ(RGB(0, 0, 0), canvas.At(rc.Width() - 60, 1));
}

// The title on glass: black text with the system's glow over what lies
// under it; the buffer it is drawn in (5 px wider on each side) gives back
// the pixels it covers unchanged.
TEST(RibbonGlass, TheTitleOnGlassKeepsWhatLiesAroundIt)
{
    GlassFrame f(0);
    const COLORREF ground = RGB(90, 160, 220);
    toolkittest::PixelCanvas canvas(220, 40, ground);
    const CRect text(20, 5, 200, 35);
    f.ribbon->GetRibbonPaintManager()->DrawCaptionTextOnGlass(canvas.DC(), text, L"Wall 1 - Orvanta", f.frame, TRUE);
    testsupport::SavePixels(canvas.Pixels(), "ribbon_glass_title");
    int dark = 0, changedOutside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 220; ++x) {
            const COLORREF c = canvas.At(x, y);
            if (text.PtInRect(CPoint(x, y)))
                dark += GetRValue(c) + GetGValue(c) + GetBValue(c) < 120;
            else
                changedOutside += c != ground;
        }
    EXPECT_GT(dark, 20) << "the title's strokes";
    EXPECT_EQ(0, changedOutside);
}

// In the ribbon look a quick access command on glass takes the caption's
// dark text (the system is Windows 7 or later here).
TEST(RibbonGlass, QuickAccessTextOnGlassIsTheCaptionsDarkText)
{
    toolkittest::SkinModule skin;
    ASSERT_TRUE(toolkittest::LoadFrameSkin(skin, true, true));
    GlassFrame f(6);
    CKitControl* save = f.ribbon->GetQuickAccessControls()->Add(ControlTypeButton, 7001);
    save->SetCaption(L"Save");
    f.ribbon->Relayout();
    ASSERT_TRUE(save->IsVisible());
    EXPECT_TRUE(CKitPaintManager::IsControlOnFrameGlass(save));
    EXPECT_EQ(RGB(0, 0, 0), f.ribbon->GetPaintManager()->GetControlTextColor(save));
}

namespace {

// Opens a backstage view from a new system button of the frame's ribbon and
// answers the view's top and the tab row's bottom in the frame's client
// coordinates.
template <class Frame>
std::pair<int, int> BackstageTopAndTabRowBottom(Frame& f)
{
    auto* button = f.ribbon->AddSystemButton(7000);
    f.frame->RecalcLayout();
    testsupport::PumpMessages();
    auto* view = new CKitRibbonBackstageView();
    view->SetSite(&f.site);
    view->GetControls()->Add(new CKitRibbonBackstageCommand(), 8001)->SetCaption(L"&Save");
    button->SetCommandBar(view);
    if (!view->Popup(button))
        return {-1, -1};
    CRect rcView;
    view->GetWindowRect(&rcView);
    f.frame->ScreenToClient(&rcView);
    CRect rcTabs = f.ribbon->GetTabRowRect();
    f.ribbon->ClientToScreen(&rcTabs);
    f.frame->ScreenToClient(&rcTabs);
    view->Close();
    testsupport::PumpMessages();
    return {rcView.top, rcTabs.bottom};
}

} // namespace

TEST(RibbonGlass, TheBackstageViewStartsJustBelowTheTabRow)
{
    toolkittest::SkinModule skin;
    ASSERT_TRUE(LoadGlassSkin(skin, false));
    {
        GlassFrame f;
        ASSERT_TRUE(f.Hook()->IsDwmEnabled());
        ASSERT_GT(f.ribbon->GetFrameTopBorder(), 0);
        const auto [top, tabRowBottom] = BackstageTopAndTabRowBottom(f);
        EXPECT_EQ(top, tabRowBottom + 1) << "on glass";
    }
    {
        toolkittest::RibbonCaptionFrame f;
        ASSERT_FALSE(f.Hook()->IsDwmEnabled());
        const auto [top, tabRowBottom] = BackstageTopAndTabRowBottom(f);
        EXPECT_EQ(top, tabRowBottom + 1) << "on a skinned frame";
    }
}
