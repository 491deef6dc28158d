// The gradient looks: the colour set follows the system scheme the theme is
// told to use (blue, olive, silver, or blended defaults without one), state
// boxes become gradients inside a frame only with a scheme, Whidbey keeps its
// own colours, the expand bubble's shades; rounded frames, the expand
// button, a floating bar's rows, dock bars on glass and the band they share,
// Visual Studio 2010's rounded body on every docked bar, the status style of
// the main window, and the status-bar and message-bar parts.
#include <windows.h>

#include <gtest/gtest.h>

#include <vssym32.h>

#include "platform/app/FrameWnd.h"
#include "platform/core/Thread.h"
#include "platform/ui/DC.h"
#include "tests/toolkit/glass_site.h"
#include "tests/toolkit/pixel_canvas.h"
#include "toolkit/commandbars/CommandBarDefs.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitDockBar.h"
#include "toolkit/commandbars/KitStatusBar.h"
#include "toolkit/commandbars/themes/Office2003Theme.h"
#include "toolkit/drawing/ColorManager.h"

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

TEST(Office2003Theme, RoundedFrameBlendsLightlyNextToTheCornerAndStrongerBeyond)
{
    const COLORREF back = RGB(1, 1, 1);
    PixelCanvas canvas(40, 20, back);
    auto* theme = Make<CKitVisualStudio2010Theme>(0);
    // A hot popup item: the fill 1 px in, the rounded frame over the whole box.
    theme->DrawStateRectangle(canvas.DC(), CRect(0, 0, 40, 20), TRUE, FALSE, TRUE, FALSE, FALSE, barTypePopup,
        barPopup);
    const COLORREF border = theme->GetColor(COLOR_KIT_HIGHLIGHTBORDER);
    const COLORREF next = CKitColorManager::BlendColors(border, back, 60 * 1000 / 255);
    const COLORREF beyond = CKitColorManager::BlendColors(border, back, 120 * 1000 / 255);
    const struct {
        int x, y;
        COLORREF clr;
    } probes[] = {{1, 1, border}, {1, 0, next}, {0, 1, next}, {2, 0, beyond}, {0, 2, beyond}, {3, 0, border},
        {0, 0, back}, {38, 19, next}, {37, 19, beyond}, {39, 17, beyond}, {38, 18, border}};
    for (const auto& p : probes)
        EXPECT_EQ(p.clr, canvas.At(p.x, p.y)) << p.x << "," << p.y;
    theme->InternalRelease();
}

TEST(Office2003Theme, ExpandButtonAndPopupExpandItem)
{
    CKitOffice2003Theme* theme = Make<CKitOffice2003Theme>(1);
    auto* bar = new CKitCommandBar();
    bar->SetPositionValue(barTop);
    CKitControl* button = bar->GetControls()->Add(ControlTypeButton, 1);
    button->SetRect(CRect(0, 0, 12, 30));
    // Idle on a horizontal bar: the gradient runs across the bar, top to
    // bottom, as the hot and open fills do.
    PixelCanvas canvas(12, 30, RGB(1, 1, 1));
    theme->DrawSpecialControl(canvas.DC(), 0, button, bar, TRUE, nullptr);
    EXPECT_EQ(canvas.At(2, 3), canvas.At(10, 3));
    EXPECT_NE(canvas.At(2, 3), canvas.At(2, 15));
    // On a vertical bar, left to right.
    bar->SetPositionValue(barLeft);
    button->SetRect(CRect(0, 0, 30, 12));
    PixelCanvas vertical(30, 12, RGB(1, 1, 1));
    theme->DrawSpecialControl(vertical.DC(), 0, button, bar, TRUE, nullptr);
    EXPECT_EQ(vertical.At(3, 2), vertical.At(3, 9));
    EXPECT_NE(vertical.At(3, 2), vertical.At(15, 2));

    // The popup's expand item measures 18 high and, without a control,
    // draws nothing.
    EXPECT_EQ(CSize(0, 18), theme->DrawSpecialControl(canvas.DC(), 1, nullptr, bar, FALSE, nullptr));
    canvas.Fill(RGB(1, 1, 1));
    EXPECT_EQ(CSize(0, 18), theme->DrawSpecialControl(canvas.DC(), 1, nullptr, bar, TRUE, nullptr));
    EXPECT_EQ(RGB(1, 1, 1), canvas.At(6, 10));
    bar->InternalRelease();
    theme->InternalRelease();
}

TEST(Office2003Theme, FloatingGradientBarGivesEachRowItsOwnGradient)
{
    CFrameWnd* frame = new CFrameWnd();
    ASSERT_TRUE(frame->Create(nullptr, L"rows", WS_POPUP | WS_VISIBLE, CRect(40, 40, 240, 200)));
    CKitOffice2003Theme* theme = Make<CKitOffice2003Theme>(1);
    auto* bar = new CKitCommandBar();
    bar->SetPaintManager(theme);
    bar->SetPositionValue(barFloating);
    bar->SetFlags(0x0F);  // may dock on every side
    for (int i = 0; i < 2; ++i)
        bar->GetControls()->Add(ControlTypeButton, 101 + i)->SetCaption(L"Go");
    ASSERT_TRUE(bar->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), L"Rows",
        WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 90), frame, 59400));
    ASSERT_TRUE(theme->IsGradientBar(bar));
    // Two rows, the second starting at y 50.
    bar->GetControl(0)->SetRowRect(CRect(2, 20, 118, 50));
    bar->GetControl(1)->SetRowRect(CRect(2, 50, 118, 88));
    bar->GetControl(1)->SetWrap(TRUE);
    PixelCanvas canvas(120, 90, RGB(1, 1, 1));
    theme->FillCommandBarBackground(canvas.DC(), bar);
    const COLORREF light = theme->m_grcToolBar.clrLight.GetEffectiveColor();
    // Each row starts again from the gradient's light end.
    EXPECT_NEAR(GetBValue(light), GetBValue(canvas.At(60, 50)), 3);
    EXPECT_GT(std::abs(GetBValue(canvas.At(60, 49)) - GetBValue(canvas.At(60, 50))), 10);
    EXPECT_EQ(theme->GetColor(COLOR_KIT_FLOATBORDER), canvas.At(2, 2));  // the corner pixel stays
    bar->DestroyWindow();
    bar->InternalRelease();  // and with it the theme, whose reference the bar took
    frame->DestroyWindow();
}

TEST(Office2003Theme, TopDockBarOverAFrameOnGlassIsBlack)
{
    CFrameWnd* frame = new CFrameWnd();
    ASSERT_TRUE(frame->Create(nullptr, L"glass", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 440, 300)));
    toolkittest::GlassSite site;
    site.SetPaintManager(CKitPaintManager::CreateTheme(2));
    site.SetSiteWindow(frame);
    CKitOffice2003Theme* theme = Make<CKitOffice2003Theme>(1);
    CKitDockBar top(&site), bottom(&site);
    ASSERT_TRUE(top.Create(frame, KIT_DOCK_ALIGN_TOP, 0xE81B));
    ASSERT_TRUE(bottom.Create(frame, KIT_DOCK_ALIGN_BOTTOM, 0xE81C));
    auto fill = [&](CKitDockBar& dock) {
        // The frame's layout sizes empty dock bars to nothing: give it room.
        dock.MoveWindow(0, 0, 200, 26, FALSE);
        PixelCanvas canvas(200, 26, RGB(1, 2, 3));
        theme->FillDockBar(canvas.DC(), &dock);
        return canvas.At(100, 13);
    };
    // Without glass both show the band.
    EXPECT_NE(RGB(0, 0, 0), fill(top));
    site.EnableFrameTheme(TRUE);
    ASSERT_TRUE(site.IsFrameThemed());
    EXPECT_EQ(RGB(0, 0, 0), fill(top));
    EXPECT_NE(RGB(0, 0, 0), fill(bottom));
    site.EnableFrameTheme(FALSE);
    top.DestroyWindow();
    bottom.DestroyWindow();
    theme->InternalRelease();
    frame->DestroyWindow();
}

// Dock bars side by side share one band: it starts at their parent's left
// edge and is at least half the screen wide, so the same frame column gets
// the same colour in each.
TEST(Office2003Theme, DockBarsShareTheBandOfTheirParent)
{
    CFrameWnd* frame = new CFrameWnd();
    ASSERT_TRUE(frame->Create(nullptr, L"band", WS_POPUP | WS_VISIBLE, CRect(40, 40, 440, 300)));
    toolkittest::GlassSite site;
    site.SetSiteWindow(frame);
    CKitOffice2003Theme* theme = Make<CKitOffice2003Theme>(1);
    CKitDockBar top(&site), bottom(&site);
    ASSERT_TRUE(top.Create(frame, KIT_DOCK_ALIGN_TOP, 0xE81B));
    ASSERT_TRUE(bottom.Create(frame, KIT_DOCK_ALIGN_BOTTOM, 0xE81C));
    top.MoveWindow(0, 0, 200, 26, FALSE);
    bottom.MoveWindow(100, 200, 200, 26, FALSE);
    PixelCanvas topCanvas(200, 26, RGB(1, 2, 3)), bottomCanvas(200, 26, RGB(1, 2, 3));
    theme->FillDockBar(topCanvas.DC(), &top);
    theme->FillDockBar(bottomCanvas.DC(), &bottom);
    const int bandWidth = std::max(400, ::GetSystemMetrics(SM_CXFULLSCREEN) / 2);
    const COLORREF first = theme->m_grcDockBar.clrLight.GetEffectiveColor();
    const COLORREF second = theme->m_grcDockBar.clrDark.GetEffectiveColor();
    for (int x : {100, 150, 199}) {  // frame columns both bars cover
        SCOPED_TRACE(x);
        EXPECT_NEAR(GetRValue(topCanvas.At(x, 13)), GetRValue(bottomCanvas.At(x - 100, 13)), 1);
        const int expected = GetRValue(first) + (GetRValue(second) - GetRValue(first)) * x / bandWidth;
        EXPECT_NEAR(expected, GetRValue(topCanvas.At(x, 13)), 3);
    }
    top.DestroyWindow();
    bottom.DestroyWindow();
    theme->InternalRelease();
    frame->DestroyWindow();
}

// The status style is opened for the thread's main window, with or without
// the themed status bar switch; Visual Studio 2010 does the same.
TEST(Office2003Theme, TheStatusStyleBelongsToTheThreadsMainWindow)
{
    CFrameWnd* frame = new CFrameWnd();
    ASSERT_TRUE(frame->Create(nullptr, L"main", WS_POPUP | WS_VISIBLE, CRect(40, 40, 240, 140)));
    CWinThread thread;
    AfxSetThread(&thread);
    thread.m_pMainWnd = frame;
    using GetWindowThemeFn = HTHEME(WINAPI*)(HWND);
    const auto getWindowTheme =
        reinterpret_cast<GetWindowThemeFn>(::GetProcAddress(::LoadLibraryW(L"uxtheme.dll"), "GetWindowTheme"));
    ASSERT_NE(nullptr, getWindowTheme);
    CKitOffice2003Theme* themes[] = {new CKitOffice2003Theme(), new CKitVisualStudio2010Theme()};
    for (CKitOffice2003Theme* theme : themes) {
        for (const BOOL themed : {TRUE, FALSE}) {
            SCOPED_TRACE(testing::Message() << theme->GetThemeKind() << " themed " << themed);
            theme->m_bThemedStatusBar = themed;
            theme->RefreshMetrics();
            if (!theme->m_themeStatusBar->IsAppThemed()) {
                ADD_FAILURE() << "no status style opened";
                continue;
            }
            EXPECT_EQ(theme->m_themeStatusBar->GetThemeHandle(), getWindowTheme(frame->GetSafeHwnd()));
        }
        theme->InternalRelease();
    }
    thread.m_pMainWnd = nullptr;
    AfxSetThread(nullptr);
    frame->DestroyWindow();
}

// Visual Studio 2010 gives every docked tool bar the rounded body, a face-
// coloured one too (the Office 2003 look fills such a bar with the band).
TEST(Office2003Theme, VisualStudio2010DocksEveryToolBarInTheRoundedBody)
{
    CFrameWnd* frame = new CFrameWnd();
    ASSERT_TRUE(frame->Create(nullptr, L"body", WS_POPUP | WS_VISIBLE, CRect(40, 40, 240, 200)));
    CKitVisualStudio2010Theme* theme = Make<CKitVisualStudio2010Theme>(1);
    theme->InternalAddRef();
    auto* bar = new CKitCommandBar();
    bar->SetPaintManager(theme);
    bar->SetPositionValue(barTop);
    ASSERT_TRUE(bar->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), L"Body",
        WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 30), frame, 59400));
    for (const BOOL faceColour : {FALSE, TRUE}) {
        SCOPED_TRACE(faceColour);
        theme->m_bFlatToolBar = faceColour;
        ASSERT_EQ(faceColour, theme->IsFaceColorBar(bar));
        PixelCanvas canvas(120, 30, RGB(1, 1, 1));
        theme->FillCommandBarBackground(canvas.DC(), bar);
        EXPECT_EQ(RGB(188, 199, 216), canvas.At(60, 15));  // the body
        EXPECT_EQ(RGB(201, 210, 225), canvas.At(60, 1));   // its frame
    }
    bar->DestroyWindow();
    bar->InternalRelease();
    theme->InternalRelease();
    frame->DestroyWindow();
}

TEST(Office2003Theme, MessageBarBoxAndStatusBarGripper)
{
    CKitOffice2003Theme* theme = Make<CKitOffice2003Theme>(1);
    CKitMessageBar messageBar;
    messageBar.SetClientRect(CRect(0, 0, 100, 30));
    messageBar.SetMargins(CRect(10, 5, 10, 5));  // the box (10, 5, 90, 25)
    PixelCanvas canvas(100, 30, RGB(1, 1, 1));
    theme->FillMessageBar(canvas.DC(), &messageBar);
    const COLORREF shadow = theme->m_clrBarShadow.GetEffectiveColor();
    EXPECT_EQ(RGB(59, 97, 156), shadow);
    EXPECT_EQ(shadow, canvas.At(10, 5));
    EXPECT_EQ(shadow, canvas.At(89, 24));
    EXPECT_EQ(theme->GetColor(COLOR_INFOBK), canvas.At(11, 6));
    EXPECT_EQ(theme->GetColor(COLOR_INFOBK), canvas.At(50, 15));
    // Outside the box, the band.
    EXPECT_NEAR(GetBValue(theme->m_grcDockBar.clrLight.GetEffectiveColor()), GetBValue(canvas.At(0, 15)), 3);

    // Without the status style the gripper is diagonal lines.
    PixelCanvas grip(40, 22, RGB(1, 1, 1));
    theme->m_bThemedStatusBar = FALSE;
    theme->DrawStatusBarGripper(grip.DC(), CRect(0, 0, 40, 22));
    EXPECT_EQ(theme->GetColor(COLOR_BTNSHADOW), grip.At(35, 21));
    theme->InternalRelease();
}

TEST(Office2003Theme, StyledStatusGripperIsTheStylesGripperPart)
{
    CKitOffice2003Theme* theme = Make<CKitOffice2003Theme>(1);
    CKitWinThemeWrapper status;
    status.OpenThemeData(nullptr, L"STATUS");
    if (!theme->m_themeStatusBar->IsAppThemed() || !status.IsAppThemed()) {
        theme->InternalRelease();
        GTEST_SKIP() << "no status-bar visual style on this system";
    }
    // The gripper part over the last 18 px, nothing drawn left of them.
    PixelCanvas styled(40, 22, RGB(1, 1, 1)), reference(40, 22, RGB(1, 1, 1));
    theme->DrawStatusBarGripper(styled.DC(), CRect(0, 0, 40, 22));
    const CRect part(22, 0, 40, 22);
    ASSERT_TRUE(SUCCEEDED(status.DrawThemeBackground(reference.Handle(), SP_GRIPPER, 0, &part, nullptr)));
    int differing = 0;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 40; ++x)
            differing += reference.At(x, y) != styled.At(x, y);
    EXPECT_EQ(0, differing);
    theme->InternalRelease();
}

TEST(Office2003Theme, WhidbeySilverChangesOnlyItsOwnColours)
{
    CKitColorManager::SystemSource source;
    source.bThemeOverride = TRUE;
    source.bThemeActive = TRUE;
    source.lpszThemeFile = L"luna.msstyles";
    source.lpszThemeColor = L"Metallic";
    CKitColorManager::SetSystemSource(&source);
    RefreshToolkitColors();
    ASSERT_EQ(kitThemeSilver, CKitColorManager::Instance()->GetSystemTheme());
    auto* whidbey = new CKitWhidbeyTheme();
    whidbey->RefreshMetrics();
    // The same system without a colour set: the plain table and blends.
    CKitOffice2003Theme* plain = Make<CKitOffice2003Theme>(0);
    CKitColorManager::SetSystemSource(nullptr);
    RefreshToolkitColors();

    EXPECT_EQ(RGB(219, 218, 228), whidbey->GetColor(COLOR_KIT_BARFACE));
    EXPECT_EQ(RGB(75, 75, 111), whidbey->GetColor(COLOR_KIT_HIGHLIGHTBORDER));
    EXPECT_EQ(RGB(122, 121, 153), whidbey->GetColor(COLOR_KIT_FLOATBORDER));
    EXPECT_EQ(RGB(124, 124, 148), whidbey->m_clrBarShadow.GetEffectiveColor());
    EXPECT_FALSE(whidbey->IsSchemeColors());
    for (int index : {12, 40, 41, 43, 51, 52, 53, 56})
        EXPECT_EQ(plain->GetColor(index), whidbey->GetColor(index)) << "colour " << index;
    EXPECT_EQ(plain->m_clrPaneBorder.GetEffectiveColor(), whidbey->m_clrPaneBorder.GetEffectiveColor());
    EXPECT_EQ(plain->m_grcPopuped.clrLight.GetEffectiveColor(), whidbey->m_grcPopuped.clrLight.GetEffectiveColor());
    EXPECT_EQ(plain->m_grcPopuped.clrDark.GetEffectiveColor(), whidbey->m_grcPopuped.clrDark.GetEffectiveColor());
    whidbey->InternalRelease();
    plain->InternalRelease();
}

} // namespace
