// The window-less scroll bar's presses that need no real pointer (Shift on
// the track, a thumb too long to move), its looks by theme, and pixel probes
// of the scroll bar, the zoom slider and the progress bar, whose fill stays
// within the bar whatever its position and range and whose chunks follow the
// style's metrics.
#include <windows.h>

#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/commandbars/scroll_owner.h"
#include "tests/toolkit/pixel_canvas.h"
#include "toolkit/commandbars/KitControlProgress.h"
#include "toolkit/commandbars/themes/DefaultTheme.h"
#include "toolkit/commandbars/themes/ProgressPaintManager.h"
#include "toolkit/drawing/ColorManager.h"
#include "toolkit/drawing/PropExchange.h"
#include "toolkit/drawing/WinThemeWrapper.h"

using namespace testsupport;
using toolkittest::PixelCanvas;
using toolkittest::ScrollOwner;

namespace {

// The default look under any theme kind.
class KindTheme : public CKitDefaultTheme {
public:
    explicit KindTheme(int kind) : m_kind(kind) { RefreshMetrics(); }
    int GetThemeKind() const override { return m_kind; }

private:
    int m_kind;
};

// A progress bar drawn at a fixed rectangle, counting its redraws.
class Progress : public CKitProgressBase {
public:
    Progress(CKitProgressPaintManager* pPaintManager, CRect rc) : m_pPaintManager(pPaintManager), m_rc(rc) {}
    void GetProgressRect(CRect& rc) override { rc = m_rc; }
    void RedrawProgress() override { ++m_redraws; }
    CKitProgressPaintManager* GetProgressPaintManager() override { return m_pPaintManager; }
    int m_redraws = 0;

private:
    CKitProgressPaintManager* m_pPaintManager;
    CRect m_rc;
};

// A vertical bar 200 long at x 20..37 of a window, in the default theme.
class RangeControls : public testing::Test {
protected:
    void SetUp() override
    {
        paint.RefreshMetrics();
        ASSERT_TRUE(owner.Create(CRect(0, 0, 100, 300), CRect(20, 20, 37, 220), TRUE));
    }
    void TearDown() override
    {
        owner.DestroyWindow();
        theme->InternalRelease();
        theme3->InternalRelease();
    }
    void Post(UINT message, WPARAM keys, CPoint pt) { owner.PostMessage(message, keys, MAKELPARAM(pt.x, pt.y)); }

    KindTheme* theme = new KindTheme(0);
    KindTheme* theme3 = new KindTheme(3);
    CKitScrollBarPaintManager paint{theme};
    ScrollOwner owner{&paint};
};

TEST_F(RangeControls, ShiftPressOnTheTrackGrabsTheThumbCentredOnTheCursor)
{
    owner.SetRange(0, 99, 10, 0);
    const KIT_SCROLLBARGEOMETRY start = *owner.GetScrollBarInfo();
    const int y = 150;
    ASSERT_EQ(rangemath::kHitPageDown, owner.HitTest(CPoint(28, y)));
    const int expected = rangemath::PixelToPosition(start, y - start.cpxThumb / 2);

    Post(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, CPoint(28, y));
    Post(WM_LBUTTONUP, MK_SHIFT, CPoint(28, y));
    PumpFor(100);
    const auto calls = owner.Calls();
    ASSERT_EQ(4u, calls.size());
    EXPECT_EQ(5, calls[0].command);  // the grab reports where the thumb was
    EXPECT_EQ(0, calls[0].pos);
    EXPECT_EQ(5, calls[1].command);
    EXPECT_EQ(expected, calls[1].pos);
    EXPECT_EQ(4, calls[2].command);
    EXPECT_EQ(expected, calls[2].pos);
    EXPECT_EQ(8, calls[3].command);
    EXPECT_EQ(expected, owner.Pos());
    EXPECT_EQ(nullptr, ::GetCapture());
}

// Page covering the whole range: the thumb fills the track and cannot be
// grabbed; nothing is issued and the mouse is not taken.
TEST_F(RangeControls, ThumbTooLongToMoveIsNotGrabbed)
{
    owner.SetRange(0, 99, 100, 0);
    const KIT_SCROLLBARGEOMETRY& g = *owner.GetScrollBarInfo();
    EXPECT_EQ(g.pxMin - 1, g.pxThumbTop);
    ASSERT_EQ(rangemath::kHitThumb, owner.HitTest(CPoint(28, 120)));
    Post(WM_LBUTTONDOWN, MK_LBUTTON, CPoint(28, 120));
    Post(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, CPoint(28, 120));
    PumpFor(100);
    EXPECT_TRUE(owner.Calls().empty());
    EXPECT_EQ(nullptr, owner.GetTrackInfo());
    EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(RangeControls, LookFollowsTheThemeKindUnlessSet)
{
    struct Case {
        int kind, look;
    };
    for (const Case& c : {Case{0, 2}, Case{1, 3}, Case{3, 3}, Case{5, 5}, Case{6, 5}, Case{9, 3}}) {
        KindTheme* pTheme = new KindTheme(c.kind);
        CKitScrollBarPaintManager kindPaint(pTheme);
        ScrollOwner kindOwner(&kindPaint);
        EXPECT_EQ(c.look, kindOwner.GetScrollBarStyle()) << c.kind;
        kindOwner.SetScrollBarStyle(4);
        EXPECT_EQ(4, kindOwner.GetScrollBarStyle());
        pTheme->InternalRelease();
    }
}

TEST_F(RangeControls, FlatAndClassicScrollBarPixels)
{
    owner.SetRange(0, 99, 10, 45);
    const KIT_SCROLLBARGEOMETRY& g = *owner.GetScrollBarInfo();
    const COLORREF face = ::GetSysColor(COLOR_3DFACE), shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    PixelCanvas canvas(100, 300);

    // Flat 3D (the default theme): raised arrows with a glyph, a raised thumb.
    paint.DrawScrollBar(canvas.DC(), &owner);
    EXPECT_EQ(light, canvas.At(20, 20));
    EXPECT_EQ(shadow, canvas.At(36, g.pxUpArrow - 1));
    int glyph = 0;
    for (int y = 20; y < g.pxUpArrow; ++y)
        for (int x = 21; x < 36; ++x)
            glyph += canvas.At(x, y) == RGB(0, 0, 0);
    EXPECT_GT(glyph, 3);
    const int thumbMiddle = (g.pxThumbTop + g.pxThumbBottom) / 2;
    EXPECT_EQ(face, canvas.At(28, thumbMiddle));
    EXPECT_EQ(light, canvas.At(20, thumbMiddle));
    EXPECT_EQ(shadow, canvas.At(36, thumbMiddle));
    const COLORREF pageUp = canvas.At(28, g.pxUpArrow + 4);

    // A press on the page-up area inverts it while the bar tracks.
    COLORREF pressedPageUp = 0;
    owner.m_onScroll = [&](int command) {
        if (command == 2 && owner.GetTrackInfo() != nullptr) {
            paint.DrawScrollBar(canvas.DC(), &owner);
            pressedPageUp = canvas.At(28, g.pxUpArrow + 4);
        }
    };
    Post(WM_LBUTTONDOWN, MK_LBUTTON, CPoint(28, g.pxUpArrow + 4));
    Post(WM_LBUTTONUP, 0, CPoint(28, g.pxUpArrow + 4));
    PumpFor(100);
    EXPECT_EQ(pageUp ^ 0xFFFFFF, pressedPageUp);
    owner.m_onScroll = nullptr;

    // Classic: the thumb has a raised edge, its outer bottom-right dark shadow.
    owner.SetScrollBarStyle(4);
    canvas.Fill(RGB(255, 255, 255));
    paint.DrawScrollBar(canvas.DC(), &owner);
    EXPECT_EQ(::GetSysColor(COLOR_3DDKSHADOW), canvas.At(36, (g.pxThumbTop + g.pxThumbBottom) / 2));

    // A page that covers the range: no thumb (whose frame is shadow), only the track.
    owner.SetScrollBarStyle(0);
    owner.SetRange(0, 99, 100, 45);
    canvas.Fill(RGB(255, 255, 255));
    paint.DrawScrollBar(canvas.DC(), &owner);
    EXPECT_EQ(0, canvas.Pixels().CountColor(CRect(20, g.pxUpArrow, 37, g.pxDownArrow), shadow));
    EXPECT_GT(canvas.Pixels().CountColor(CRect(20, g.pxUpArrow, 37, g.pxDownArrow), face), 0);  // the track
}

TEST_F(RangeControls, ThemedBarWithNothingToScrollDrawsItsArrowsOnly)
{
    CKitScrollBarPaintManager themed(theme3);
    themed.RefreshMetrics();
    ScrollOwner themedOwner(&themed);
    themedOwner.SetBar(CRect(20, 20, 37, 220), TRUE);
    const KIT_SCROLLBARGEOMETRY& g = *themedOwner.GetScrollBarInfo();
    const COLORREF white = RGB(255, 255, 255);
    for (const int page : {10, 100}) {
        SCOPED_TRACE(page);
        themedOwner.SetRange(0, 99, page, 0);
        PixelCanvas canvas(100, 300, white);
        themed.DrawScrollBar(canvas.DC(), &themedOwner);
        const int between = canvas.Pixels().CountColor(CRect(20, g.pxUpArrow, 37, g.pxDownArrow), white);
        const int area = 17 * (g.pxDownArrow - g.pxUpArrow);
        EXPECT_LT(canvas.Pixels().CountColor(CRect(20, 20, 37, g.pxUpArrow), white), 17 * (g.pxUpArrow - 20))
            << "the arrow is drawn";
        if (page == 10)
            EXPECT_LT(between, area) << "page areas and thumb";
        else
            EXPECT_EQ(area, between) << "no page areas, no thumb, no track";
    }
}

TEST_F(RangeControls, SliderButtonsAreRoundOnlyInSquareAreas)
{
    CKitSliderPaintManager* slider = theme->GetSliderPaintManager();
    ASSERT_NE(nullptr, slider);
    const COLORREF face = GetKitColor(COLOR_3DFACE), white = RGB(255, 255, 255);
    for (const int height : {16, 20}) {
        SCOPED_TRACE(height);
        ScrollOwner sliderOwner(slider);
        sliderOwner.SetBar(CRect(10, 10, 210, 10 + height), FALSE);
        sliderOwner.SetRange(0, 100, 0, 50);
        PixelCanvas canvas(220, 40, white);
        slider->DrawScrollBar(canvas.DC(), &sliderOwner);
        // The buttons' areas are 16 wide (the plus one from x 194): the sign
        // in the centre always, the disc around it only when the area is as
        // high as it is wide.
        const CPoint centre = CRect(10, 10, 26, 10 + height).CenterPoint();
        EXPECT_EQ(RGB(0, 0, 0), canvas.At(centre.x, centre.y));
        EXPECT_EQ(height == 16 ? face : white, canvas.At(centre.x - 5, centre.y));
        EXPECT_EQ(height == 16 ? face : white, canvas.At(202 + 4, centre.y));
    }
}

TEST_F(RangeControls, SliderPixels)
{
    CKitSliderPaintManager* slider = theme->GetSliderPaintManager();
    ASSERT_NE(nullptr, slider);
    EXPECT_EQ(16, slider->m_cxHScroll);
    EXPECT_EQ(11, slider->m_cThumb);
    ScrollOwner sliderOwner(slider);
    sliderOwner.SetBar(CRect(10, 10, 210, 26), FALSE);
    sliderOwner.SetRange(0, 100, 0, 50);
    const int ticks[] = {0, 50, 100};
    sliderOwner.SetTicks(ticks, 3);
    const KIT_SCROLLBARGEOMETRY& g = *sliderOwner.GetScrollBarInfo();
    ASSERT_EQ(26, g.pxUpArrow);
    ASSERT_EQ(194, g.pxDownArrow);
    PixelCanvas canvas(220, 40);
    slider->DrawScrollBar(canvas.DC(), &sliderOwner);

    const COLORREF face = GetKitColor(COLOR_3DFACE), shadow = GetKitColor(COLOR_3DSHADOW);
    const COLORREF light = GetKitColor(COLOR_3DHIGHLIGHT), white = RGB(255, 255, 255);
    // The channel at (10 + 26 - 2) / 2 = 17: shadow over highlight.
    EXPECT_EQ(shadow, canvas.At(40, 17));
    EXPECT_EQ(light, canvas.At(40, 18));
    // The tick at 0 stands 6 pixels into the channel: X = 32, e = 14.
    EXPECT_EQ(shadow, canvas.At(31, 14));
    EXPECT_EQ(shadow, canvas.At(31, 20));
    EXPECT_EQ(light, canvas.At(32, 21));
    EXPECT_EQ(white, canvas.At(32, 23));
    // Minus: a bar and no arm; plus: a cross; both on a face-filled disc.
    EXPECT_EQ(RGB(0, 0, 0), canvas.At(15, 17));
    EXPECT_EQ(face, canvas.At(18, 14));
    EXPECT_EQ(face, canvas.At(13, 18));
    EXPECT_EQ(RGB(0, 0, 0), canvas.At(201, 15));
    // The thumb: a pentagon outlined in shadow around x = centre - 4, y = 12.
    const int x = (g.pxThumbTop + g.pxThumbBottom) / 2 - 4;
    EXPECT_EQ(shadow, canvas.At(x, 12));
    EXPECT_EQ(light, canvas.At(x + 1, 13));
    EXPECT_EQ(face, canvas.At(x + 3, 16));
    EXPECT_EQ(shadow, canvas.At(x + 4, 25));
}

TEST_F(RangeControls, ProgressPositionAndRange)
{
    Progress progress(theme->GetProgressPaintManager(), CRect(0, 0, 100, 16));
    progress.SetPos(40);
    EXPECT_EQ(1, progress.m_redraws);
    progress.SetPos(40);
    EXPECT_EQ(1, progress.m_redraws);  // unchanged: no redraw
    progress.SetPos(150);
    EXPECT_EQ(100, progress.GetPos());
    progress.SetPos(-5);
    EXPECT_EQ(0, progress.GetPos());
    progress.SetRange(0, 100);
    EXPECT_EQ(3, progress.m_redraws);
    progress.SetPos(90);
    progress.SetRange(0, 50);
    EXPECT_EQ(90, progress.GetPos());  // not re-clamped

    CKitControlProgress control;
    EXPECT_EQ(CSize(100, 16), control.GetSize(nullptr));
    control.SetHeight(20);
    EXPECT_EQ(CSize(100, 20), control.GetSize(nullptr));
    control.SetRange(10, 20);
    control.SetPos(15);
    CKitControl* pCopy = control.Clone();
    CKitControlProgress* pProgressCopy = dynamic_cast<CKitControlProgress*>(pCopy);
    ASSERT_NE(nullptr, pProgressCopy);
    int nMin = 0, nMax = 0;
    pProgressCopy->GetRange(nMin, nMax);
    EXPECT_EQ(10, nMin);
    EXPECT_EQ(20, nMax);
    EXPECT_EQ(15, pProgressCopy->GetPos());
    pCopy->InternalRelease();

    // The range and position are stored and read back.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CKitPropExchangeArchive px(ar);
        control.ExchangeProperties(&px);
    }
    file.SeekToBegin();
    CKitControlProgress loaded;
    {
        CArchive ar(&file, CArchive::load);
        CKitPropExchangeArchive px(ar);
        loaded.ExchangeProperties(&px);
    }
    loaded.GetRange(nMin, nMax);
    EXPECT_EQ(10, nMin);
    EXPECT_EQ(20, nMax);
    EXPECT_EQ(15, loaded.GetPos());
}

// The flat bar: face, shadow frame, highlight fill from the inner left. A
// position past the maximum (the range moved under it) fills the inner
// width and no more; an empty range fills nothing.
TEST_F(RangeControls, ProgressFillIsClampedToItsRange)
{
    CKitProgressPaintManager* paint = theme->GetProgressPaintManager();
    ASSERT_NE(nullptr, paint);
    Progress progress(paint, CRect(10, 10, 110, 26));  // inner 12..108
    const COLORREF face = ::GetSysColor(COLOR_3DFACE), shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF fill = ::GetSysColor(COLOR_HIGHLIGHT), white = RGB(255, 255, 255);
    PixelCanvas canvas(220, 40);

    progress.SetPos(50);
    paint->DrawProgress(canvas.DC(), &progress);
    EXPECT_EQ(shadow, canvas.At(10, 10));
    EXPECT_EQ(shadow, canvas.At(109, 25));
    EXPECT_EQ(fill, canvas.At(12, 15));
    EXPECT_EQ(fill, canvas.At(59, 15));  // 48 of 96
    EXPECT_EQ(face, canvas.At(60, 15));

    progress.SetPos(100);
    progress.SetRange(0, 50);
    ASSERT_EQ(100, progress.GetPos());
    canvas.Fill(white);
    paint->DrawProgress(canvas.DC(), &progress);
    EXPECT_EQ(fill, canvas.At(107, 15));
    EXPECT_EQ(face, canvas.At(108, 15));
    EXPECT_EQ(shadow, canvas.At(109, 15));
    EXPECT_EQ(white, canvas.At(110, 15));
    EXPECT_EQ(0, canvas.Pixels().CountColor(CRect(108, 0, 220, 40), fill));

    progress.SetRange(100, 100);
    canvas.Fill(white);
    paint->DrawProgress(canvas.DC(), &progress);
    EXPECT_EQ(0, canvas.Pixels().CountColor(CRect(0, 0, 220, 40), fill));
    EXPECT_EQ(face, canvas.At(11, 15));
}

namespace {

// Stand-ins for the system's entry points: the style's metrics (chunk 5,
// space 3, scaled for the DC) and a chunk drawing that records where.
std::vector<RECT> g_chunks;
HRESULT WINAPI FakeMetric(HTHEME, HDC hDC, int, int, int iPropId, int* piVal)
{
    if (hDC == nullptr)
        return E_INVALIDARG;
    *piVal = iPropId == 2411 ? 5 : 3;
    return S_OK;
}
HRESULT WINAPI RecordingDraw(HTHEME, HDC, int iPartId, int, const RECT* pRect, const RECT*)
{
    if (iPartId == 3)
        g_chunks.push_back(*pRect);
    return S_OK;
}

class TableAccess : public CKitWinThemeWrapper {
public:
    using CKitWinThemeWrapper::Table;
};

} // namespace

// The themed bar reads its chunk size and the space between chunks as the
// style's metrics for the DC it draws into.
TEST_F(RangeControls, ThemedProgressChunksFollowTheStyleMetrics)
{
    CKitWinThemeWrapper style;
    style.OpenThemeData(nullptr, L"PROGRESS");
    if (!style.IsAppThemed())
        GTEST_SKIP() << "no visual style for progress bars";
    CKitProgressPaintManager* paint = theme3->GetProgressPaintManager();
    ASSERT_NE(nullptr, paint);
    paint->RefreshMetrics();
    FARPROC* slots = TableAccess().Table().slots;
    const FARPROC savedMetric = slots[CKitWinThemeWrapper::slotGetThemeMetric];
    const FARPROC savedDraw = slots[CKitWinThemeWrapper::slotDrawThemeBackground];
    slots[CKitWinThemeWrapper::slotGetThemeMetric] = reinterpret_cast<FARPROC>(&FakeMetric);
    slots[CKitWinThemeWrapper::slotDrawThemeBackground] = reinterpret_cast<FARPROC>(&RecordingDraw);
    Progress progress(paint, CRect(10, 10, 110, 26));  // inner 14..106, 3..13 high
    progress.SetPos(20);                               // 18 of 92 filled
    PixelCanvas canvas(120, 40);
    g_chunks.clear();
    paint->DrawProgress(canvas.DC(), &progress);
    slots[CKitWinThemeWrapper::slotGetThemeMetric] = savedMetric;
    slots[CKitWinThemeWrapper::slotDrawThemeBackground] = savedDraw;
    // (18 + 3 + 5 - 1) / (3 + 5) = 3 chunks of 5, 3 apart.
    ASSERT_EQ(3u, g_chunks.size());
    const int lefts[] = {14, 22, 30};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lefts[i], g_chunks[i].left) << i;
        EXPECT_EQ(lefts[i] + 5, g_chunks[i].right) << i;
        EXPECT_EQ(13, g_chunks[i].top) << i;
    }
}

// Every look on one sheet, for a person to look at; each part draws inside
// its own rectangle only, and a bar's fill grows with its position.
TEST_F(RangeControls, Sheet)
{
    const COLORREF white = RGB(255, 255, 255);
    std::vector<CRect> parts;
    PixelCanvas canvas(420, 240, RGB(255, 255, 255));
    CKitScrollBarPaintManager flat(theme), themed(theme3);
    flat.RefreshMetrics();
    themed.RefreshMetrics();
    const struct {
        CKitScrollBarPaintManager* paint;
        int look;
        int page;
    } bars[] = {{&flat, 0, 10}, {&flat, 4, 10}, {&themed, 0, 10}, {&flat, 0, 100}, {&themed, 0, 100}};
    int x = 10;
    for (const auto& bar : bars) {
        ScrollOwner sheetOwner(bar.paint);
        sheetOwner.SetScrollBarStyle(bar.look);
        sheetOwner.SetBar(CRect(x, 10, x + 17, 210), TRUE);
        parts.push_back(CRect(x, 10, x + 17, 210));
        sheetOwner.SetRange(0, 99, bar.page, 30);
        bar.paint->DrawScrollBar(canvas.DC(), &sheetOwner);
        x += 30;
    }
    ScrollOwner slider(theme->GetSliderPaintManager());
    slider.SetBar(CRect(170, 10, 400, 26), FALSE);
    parts.push_back(CRect(170, 10, 400, 26));
    slider.SetRange(0, 100, 0, 70);
    const int ticks[] = {0, 25, 50, 75, 100};
    slider.SetTicks(ticks, 5);
    theme->GetSliderPaintManager()->DrawScrollBar(canvas.DC(), &slider);
    int y = 50;
    for (KindTheme* pTheme : {theme, theme3}) {
        for (int pos : {0, 35, 100}) {
            Progress progress(pTheme->GetProgressPaintManager(), CRect(170, y, 400, y + 16));
            progress.SetPos(pos);
            if (pos == 100)
                progress.SetRange(0, 40);  // past the maximum
            pTheme->GetProgressPaintManager()->DrawProgress(canvas.DC(), &progress);
            parts.push_back(CRect(170, y, 400, y + 16));
            y += 26;
        }
    }
    const testsupport::WindowPixels pixels = canvas.Pixels();
    EXPECT_FALSE(SavePixels(pixels, "range_controls").empty());

    // Every part drew something, and nothing lies outside the parts.
    int drawnOutside = 0;
    for (int py = 0; py < pixels.height; ++py)
        for (int px = 0; px < pixels.width; ++px) {
            bool inside = false;
            for (const CRect& part : parts)
                inside = inside || part.PtInRect(CPoint(px, py));
            drawnOutside += !inside && pixels.ColorAt(px, py) != white;
        }
    EXPECT_EQ(0, drawnOutside);
    for (const CRect& part : parts)
        EXPECT_LT(pixels.CountColor(part, white), part.Width() * part.Height()) << part.left << "," << part.top;

    // Per look: the full bar (past its maximum) shows the fill colour at its
    // middle row's centre; at 35 of 100 about 35 % of that row has it, at 0
    // none of it.
    const size_t firstProgress = parts.size() - 6;
    for (size_t look = 0; look < 2; ++look) {
        SCOPED_TRACE(look == 0 ? "flat" : "themed");
        const CRect empty = parts[firstProgress + 3 * look], part = parts[firstProgress + 3 * look + 1],
                    full = parts[firstProgress + 3 * look + 2];
        const int middle = full.CenterPoint().y;
        const COLORREF fill = pixels.ColorAt(full.CenterPoint().x, middle);
        auto filled = [&](const CRect& bar) {
            return pixels.CountColor(CRect(bar.left, bar.CenterPoint().y, bar.right, bar.CenterPoint().y + 1), fill);
        };
        const int fullRow = filled(full);
        EXPECT_GT(fullRow, full.Width() * 8 / 10);
        EXPECT_NEAR(fullRow * 35 / 100, filled(part), 4);
        EXPECT_EQ(0, filled(empty));
    }
}

} // namespace
