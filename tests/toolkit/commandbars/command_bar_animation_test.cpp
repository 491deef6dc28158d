// A command bar that animates its redraws: a whole redraw draws it again
// (no kept picture stands in), unchanged areas never fade, a
// changed area is blended from the old picture to the new one in six steps
// (the first at once, the rest on the step timer), a later fade covering an
// earlier one replaces it, and an area redrawn without animation during a
// fade keeps its new picture. The step timer is driven by the test.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/app/FrameWnd.h"
#include "platform/ui/DC.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/pixel_canvas.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarAnimation.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/themes/PaintManager.h"

using testsupport::CaptureClient;
using testsupport::WindowPixels;
using toolkittest::PixelCanvas;

namespace {

// Draws its controls, or, when plain, three flat thirds of given colours:
// the pictures the fades are checked against are then known exactly.
class ThirdsBar : public CKitCommandBar {
public:
    void DrawCommandBar(CDC* pDC, CRect rcClipBox) override
    {
        if (!plain) {
            CKitCommandBar::DrawCommandBar(pDC, rcClipBox);
            return;
        }
        for (int i = 0; i < 3; ++i)
            pDC->FillSolidRect(Third(i), thirds[i]);
    }
    // The last third reaches to the right edge, however wide the bar is.
    CRect Third(int i) const { return CRect(i * 100, 0, i == 2 ? 1000 : (i + 1) * 100, 40); }
    void Paint(int i, COLORREF clr, BOOL bAnimate)
    {
        thirds[i] = clr;
        Redraw(Third(i), bAnimate);
    }
    BOOL plain = FALSE;
    COLORREF thirds[3] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
};

class CommandBarAnimation : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame->Create(nullptr, L"animation", WS_POPUP | WS_VISIBLE, CRect(40, 40, 440, 240)));
        site = new CKitCommandBarSite(frame);
        bar->SetSite(site);
        bar->SetPositionValue(barTop);
        bar->SetBarStyle(0);
        const wchar_t* captions[] = {L"&One", L"&Two", L"T&hree"};
        for (int i = 0; i < 3; ++i) {
            CKitControl* control = bar->GetControls()->Add(ControlTypeButton, 101 + i);
            control->SetCaption(captions[i]);
            control->SetStyle(ButtonStyleCaption);
        }
        ASSERT_TRUE(bar->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), L"Standard",
            WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 30), frame, 59400));
        CClientDC dc(bar);
        bar->GetControls()->CalcLayout(&dc, 300, LM_HORZ | LM_HORZDOCK | LM_COMMIT, bar->GetBorders());
        bar->EnableAnimation(TRUE);
        bar->UpdateWindow();
        animation = bar->GetAnimation();
        ASSERT_TRUE(animation->HasCache());
    }
    void TearDown() override
    {
        bar->DestroyWindow();
        bar->InternalRelease();
        frame->DestroyWindow();
        site->InternalRelease();
    }

    CRect Area(int index) const { return bar->GetControl(index)->GetRect(); }

    // What the bar draws now, off screen.
    WindowPixels Drawn() const
    {
        CRect rc;
        bar->GetClientRect(&rc);
        PixelCanvas canvas(rc.Width(), rc.Height());
        bar->DrawCommandBar(canvas.DC(), rc);
        return canvas.Pixels();
    }

    CFrameWnd* frame = new CFrameWnd();
    CKitCommandBarSite* site = nullptr;
    ThirdsBar* bar = new ThirdsBar();
    CKitCommandBarAnimation* animation = nullptr;
};

// A pixel inside the area whose colour differs between the two pictures.
POINT DifferingPixel(const WindowPixels& a, const WindowPixels& b, const CRect& area)
{
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (a.At(x, y) != b.At(x, y))
                return {x, y};
    return {-1, -1};
}

BOOL SameArea(const WindowPixels& a, const WindowPixels& b, const CRect& area)
{
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (a.At(x, y) != b.At(x, y))
                return FALSE;
    return TRUE;
}

uint32_t Blend(uint32_t newer, uint32_t older, int step)
{
    const uint32_t w = static_cast<uint32_t>(step * 255 / 6);
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t n = (newer >> shift) & 0xFF, o = (older >> shift) & 0xFF;
        out |= ((n * w + o * (255 - w)) >> 8) << shift;
    }
    return out;
}

TEST_F(CommandBarAnimation, AChangedAreaFadesInSixStepsAndAnUnchangedOneNever)
{
    bar->Redraw(Area(0), TRUE);
    EXPECT_EQ(0, animation->GetAnimationCount());
    EXPECT_FALSE(animation->IsTimerRunning());

    // Checking a button redraws it, animated.
    const WindowPixels before = CaptureClient(bar->m_hWnd);
    bar->GetControl(0)->SetChecked(TRUE);
    ASSERT_EQ(1, animation->GetAnimationCount());
    EXPECT_TRUE(animation->IsTimerRunning());
    EXPECT_EQ(2, animation->GetAnimation(0)->m_nStep);

    const WindowPixels after = Drawn();
    const POINT p = DifferingPixel(before, after, Area(0));
    ASSERT_GE(p.x, 0) << "checking the button changes its picture";
    testsupport::SavePixels(CaptureClient(bar->m_hWnd), "command_bar_fade_step1");
    EXPECT_EQ(Blend(after.At(p.x, p.y), before.At(p.x, p.y), 1), CaptureClient(bar->m_hWnd).At(p.x, p.y));

    for (int tick = 1; tick <= 4; ++tick) {
        animation->OnStepTimer();
        EXPECT_EQ(Blend(after.At(p.x, p.y), before.At(p.x, p.y), tick + 1), CaptureClient(bar->m_hWnd).At(p.x, p.y))
            << "tick " << tick;
    }
    EXPECT_EQ(1, animation->GetAnimationCount());
    animation->OnStepTimer();
    EXPECT_EQ(0, animation->GetAnimationCount());
    EXPECT_FALSE(animation->IsTimerRunning());
    EXPECT_TRUE(SameArea(CaptureClient(bar->m_hWnd), after, Area(0)));
}

TEST_F(CommandBarAnimation, ALaterFadeOverTheWholeAreaReplacesAnEarlierOne)
{
    bar->plain = TRUE;
    bar->Redraw();
    bar->UpdateWindow();
    bar->Paint(0, RGB(0, 0, 255), TRUE);
    bar->Paint(1, RGB(0, 0, 255), TRUE);
    EXPECT_EQ(2, animation->GetAnimationCount());  // side by side

    const CRect both(0, 0, 200, 30);
    bar->thirds[0] = RGB(255, 0, 0);
    bar->Redraw(both, TRUE);
    ASSERT_EQ(1, animation->GetAnimationCount());
    EXPECT_EQ(both, CRect(animation->GetAnimation(0)->m_rc));
}

TEST_F(CommandBarAnimation, AnAreaRedrawnWithoutFadeKeepsItsPictureWhileTheFadeRuns)
{
    bar->plain = TRUE;
    bar->Redraw();
    bar->UpdateWindow();
    const CRect both(0, 0, 200, 30);
    bar->thirds[0] = bar->thirds[1] = RGB(0, 0, 0);
    bar->Redraw(both, TRUE);
    ASSERT_EQ(1, animation->GetAnimationCount());

    bar->Paint(1, RGB(0, 160, 0), FALSE);
    EXPECT_EQ(RGB(0, 160, 0), CaptureClient(bar->m_hWnd).ColorAt(150, 15));
    for (int tick = 1; tick <= 5; ++tick) {
        animation->OnStepTimer();
        const WindowPixels shown = CaptureClient(bar->m_hWnd);
        EXPECT_EQ(RGB(0, 160, 0), shown.ColorAt(150, 15)) << "tick " << tick;
        EXPECT_EQ(tick < 5 ? Blend(0, 0xFFFFFF, tick + 1) : 0u, shown.At(50, 15)) << "tick " << tick;
    }
    EXPECT_EQ(0, animation->GetAnimationCount());

    // A plain redraw over the whole of a running fade ends it.
    bar->Paint(2, RGB(0, 0, 0), TRUE);
    ASSERT_EQ(1, animation->GetAnimationCount());
    bar->Paint(2, RGB(80, 80, 80), FALSE);
    EXPECT_EQ(0, animation->GetAnimationCount());
    EXPECT_EQ(RGB(80, 80, 80), CaptureClient(bar->m_hWnd).ColorAt(250, 15));
}

// A redraw without a fade (a control made hot by keyboard) is drawn into the
// kept picture at once: the screen, and a later paint from that picture,
// show what a whole fresh drawing of the bar shows, in the area and around it.
TEST_F(CommandBarAnimation, ARedrawWithoutFadeShowsAndKeepsWhatAFreshDrawingShows)
{
    const WindowPixels before = CaptureClient(bar->m_hWnd);
    bar->SetHotIndex(1, TRUE);
    EXPECT_EQ(0, animation->GetAnimationCount());
    const WindowPixels fresh = Drawn();
    ASSERT_GE(DifferingPixel(before, fresh, Area(1)).x, 0) << "the hot control looks different";
    CRect rc;
    bar->GetClientRect(&rc);
    EXPECT_TRUE(SameArea(CaptureClient(bar->m_hWnd), fresh, rc));
    // Invalidated behind the bar's back, it paints from the kept picture.
    bar->InvalidateRect(nullptr, FALSE);
    bar->UpdateWindow();
    EXPECT_TRUE(animation->HasCache());
    EXPECT_TRUE(SameArea(CaptureClient(bar->m_hWnd), fresh, rc));
}

// The pictures of a fade are kept for the next fade of that size: leaving
// control after control makes none after the first, and every step of a
// later fade still blends exactly its own old and new pictures.
TEST_F(CommandBarAnimation, LaterFadesReuseThePicturesOfEarlierOnesAndShowOnlyTheirOwn)
{
    bar->plain = TRUE;
    bar->Redraw();
    bar->UpdateWindow();
    const COLORREF colours[] = {RGB(0, 0, 255), RGB(200, 30, 0), RGB(0, 0, 0), RGB(40, 220, 90)};
    int nMade = -1;
    COLORREF older = bar->thirds[0];
    for (int fade = 0; fade < 4; ++fade) {
        bar->Paint(0, colours[fade], TRUE);
        ASSERT_EQ(1, animation->GetAnimationCount()) << "fade " << fade;
        for (int step = 1; step <= 5; ++step) {
            const uint32_t expected = Blend(colours[fade] & 0xFFFFFF, older & 0xFFFFFF, step);
            const WindowPixels shown = CaptureClient(bar->m_hWnd);
            // The blend works byte by byte, so it holds for COLORREFs too.
            EXPECT_EQ(expected, shown.ColorAt(50, 15)) << "fade " << fade << ", step " << step;
            animation->OnStepTimer();
        }
        animation->OnStepTimer();
        EXPECT_EQ(0, animation->GetAnimationCount());
        EXPECT_EQ(colours[fade], CaptureClient(bar->m_hWnd).ColorAt(50, 15)) << "fade " << fade;
        if (fade == 0)
            nMade = animation->GetCanvasesMade();
        older = colours[fade];
    }
    EXPECT_GT(nMade, 0);
    EXPECT_EQ(nMade, animation->GetCanvasesMade()) << "later fades of the same size made new pictures";
}

// A whole redraw drops the kept picture and the next paint draws the bar
// whole, with an image cache as with animation: a change made with no
// redraw of its own (a look's colour set straight) shows at the next whole
// redraw.
TEST_F(CommandBarAnimation, AWholeRedrawDrawsTheBarAgain)
{
    bar->plain = TRUE;
    for (BOOL bAnimation : {TRUE, FALSE}) {
        bar->EnableAnimation(bAnimation);
        bar->EnableImageCache(!bAnimation);
        bar->Redraw();
        bar->UpdateWindow();
        ASSERT_TRUE(animation->HasCache()) << bAnimation;
        const COLORREF clr = bAnimation ? RGB(20, 90, 200) : RGB(190, 60, 10);
        bar->thirds[0] = bar->thirds[2] = clr;
        bar->Redraw();
        bar->UpdateWindow();
        const WindowPixels shown = CaptureClient(bar->m_hWnd);
        EXPECT_EQ(clr, shown.ColorAt(50, 15)) << bAnimation;
        EXPECT_EQ(clr, shown.ColorAt(250, 15)) << bAnimation;
        EXPECT_EQ(bar->thirds[1], shown.ColorAt(150, 15)) << bAnimation;
        bar->thirds[0] = bar->thirds[2] = RGB(255, 255, 255);
    }
}

TEST_F(CommandBarAnimation, ResizingDiscardsTheCacheAndRepaintsAll)
{
    // The uncovered strip is painted from a cache of the new size, which
    // then takes fades there.
    bar->plain = TRUE;
    bar->Redraw();
    bar->UpdateWindow();
    bar->SetWindowPos(nullptr, 0, 0, 360, 34, SWP_NOZORDER | SWP_NOMOVE);
    bar->UpdateWindow();
    EXPECT_TRUE(animation->HasCache());
    const WindowPixels shown = CaptureClient(bar->m_hWnd);
    ASSERT_EQ(360, shown.width);
    EXPECT_TRUE(SameArea(shown, Drawn(), CRect(0, 0, 360, 34)));
    bar->thirds[2] = RGB(0, 0, 0);
    bar->Redraw(CRect(200, 0, 360, 34), TRUE);
    EXPECT_EQ(1, animation->GetAnimationCount());
    bar->plain = FALSE;

    // Without animation nothing is cached and nothing fades.
    bar->EnableAnimation(FALSE);
    bar->UpdateWindow();
    EXPECT_FALSE(animation->HasCache());
    bar->GetControl(2)->SetChecked(TRUE);
    bar->UpdateWindow();
    EXPECT_EQ(0, animation->GetAnimationCount());
    EXPECT_TRUE(SameArea(CaptureClient(bar->m_hWnd), Drawn(), Area(2)));
}

} // namespace
