// The skinned look's zoom slider and progress bar, drawn from our test
// skin's pictures: the look puts them in place of the plain painters; the
// slider's metrics follow its button picture; ticks, buttons and thumb show
// their states; a slider with an empty range shows one centred tick; the
// progress bar's chunk shows the picture's rightmost columns with the glow
// after it (at the minimum only the glow, at the left edge), its fill stays
// within the bar; missing pictures leave their parts out (a missing track,
// everything). Probed on a window-less slider in its owner window and on a
// progress control of a real tool bar, and saved as one sheet.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/app/FrameWnd.h"
#include "platform/ui/DC.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/commandbars/resource_skin.h"
#include "tests/toolkit/commandbars/scroll_owner.h"
#include "tests/toolkit/pixel_canvas.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControlProgress.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/themes/ResourceTheme.h"
#include "toolkit/ribbon/ResourceRangeThemes.h"

using toolkittest::PixelCanvas;
using toolkittest::ScrollOwner;
using toolkittest::SkinModule;
using R = toolkittest::RangeSkinColors;

namespace {

const COLORREF kWhite = RGB(255, 255, 255);

// Our skin with the range pictures but those named missing, and the skinned
// look made on it.
class RangeSkin {
public:
    explicit RangeSkin(std::initializer_list<std::wstring> missing = {})
    {
        skin.SetIni(toolkittest::ResourceSkinIni());
        toolkittest::AddRangePictures(skin, missing);
        loaded = skin.Load();
        theme = dynamic_cast<CKitResourceTheme*>(CKitPaintManager::CreateTheme(5));
        if (theme != nullptr)
            theme->RefreshMetrics();
    }
    ~RangeSkin()
    {
        if (theme != nullptr)
            theme->InternalRelease();
    }
    CKitSliderPaintManager* Slider() const { return theme->GetSliderPaintManager(); }

    SkinModule skin;
    bool loaded = false;
    CKitResourceTheme* theme = nullptr;
};

// A slider 200 x 14 at (10, 10) in its owner window: buttons 14 wide, so
// the track runs 24..196 and, with ticks, 30..190 (rows 15..17, centre 16);
// ticks stand on rows 13..19; the thumb (7 x 11) is centred on row 17.
const CRect kSlider(10, 10, 210, 24);
const int kTickRow = 14;

struct SliderWindow {
    explicit SliderWindow(CKitScrollBarPaintManager* paint) : owner(paint)
    {
        created = owner.Create(CRect(0, 0, 220, 40), kSlider, FALSE) != FALSE;
    }
    ~SliderWindow() { owner.DestroyWindow(); }
    // The owner's bar as its paint manager draws it.
    PixelCanvas& Draw()
    {
        canvas.Fill(kWhite);
        owner.GetScrollBarPaintManager()->DrawScrollBar(canvas.DC(), &owner);
        return canvas;
    }
    int ThumbCentre() const
    {
        const KIT_SCROLLBARGEOMETRY& g = *owner.GetScrollBarInfo();
        return (g.pxThumbTop + g.pxThumbBottom) / 2;
    }
    // The x of every tick column on the tick row.
    std::vector<int> Ticks()
    {
        std::vector<int> xs;
        for (int x = 0; x < 220; ++x)
            if (canvas.At(x, kTickRow) == R::tick)
                xs.push_back(x);
        return xs;
    }

    ScrollOwner owner;
    PixelCanvas canvas{220, 40};
    bool created = false;
};

TEST(ResourceRangeThemes, TheSkinnedLookDrawsItsSliderAndProgressFromTheSkin)
{
    RangeSkin full;
    ASSERT_TRUE(full.loaded);
    ASSERT_NE(nullptr, full.theme);
    auto* slider = dynamic_cast<CKitSliderResourceTheme*>(full.Slider());
    ASSERT_NE(nullptr, slider);
    EXPECT_NE(nullptr, dynamic_cast<CKitProgressResourceTheme*>(full.theme->GetProgressPaintManager()));
    EXPECT_EQ(12, full.theme->GetProgressPaintManager()->m_cyProgress);
    // One state of the minus button sets the bar's height and the buttons' width.
    EXPECT_EQ(14, slider->m_cyHScroll);
    EXPECT_EQ(14, slider->m_cxHScroll);
    EXPECT_EQ(11, slider->m_cThumb);
}

TEST(ResourceRangeThemes, WithoutTheButtonPictureTheSliderKeepsThePlainMetrics)
{
    RangeSkin skin({L"SLIDERUP"});
    ASSERT_TRUE(skin.loaded);
    EXPECT_EQ(16, skin.Slider()->m_cyHScroll);
    EXPECT_EQ(16, skin.Slider()->m_cxHScroll);
    EXPECT_EQ(11, skin.Slider()->m_cThumb);
}

TEST(ResourceRangeThemes, SliderTrackTicksButtonsAndThumb)
{
    RangeSkin skin;
    ASSERT_TRUE(skin.loaded);
    SliderWindow w(skin.Slider());
    ASSERT_TRUE(w.created);
    w.owner.SetRange(0, 100, 0, 50);
    const int ticks[] = {0, 25, 100};
    w.owner.SetTicks(ticks, 3);
    PixelCanvas& c = w.Draw();

    // The track at its own height, stretched between the buttons.
    EXPECT_EQ(R::track, c.At(60, 15));
    EXPECT_EQ(R::track, c.At(60, 17));
    EXPECT_EQ(kWhite, c.At(60, 14));
    EXPECT_EQ(kWhite, c.At(60, 18));
    EXPECT_EQ(R::track, c.At(24, 16));
    EXPECT_EQ(R::track, c.At(195, 16));
    // Ticks 6 pixels in from each end, their magenta sides see-through.
    EXPECT_EQ((std::vector<int>{30, 70, 190}), w.Ticks());
    EXPECT_EQ(R::track, c.At(29, 16));
    EXPECT_EQ(kWhite, c.At(29, kTickRow));
    // Buttons at rest, stretched over the bar's ends.
    EXPECT_EQ(R::upFaces[0], c.At(17, 17));
    EXPECT_EQ(R::buttonFrame, c.At(10, 10));
    EXPECT_EQ(R::downFaces[0], c.At(203, 17));
    EXPECT_EQ(R::buttonFrame, c.At(209, 23));
    // The thumb at its own size on the thumb span's centre, row 12..22.
    const int x = w.ThumbCentre();
    EXPECT_EQ(R::thumbFaces[0], c.At(x, 17));
    EXPECT_EQ(R::thumbFrame, c.At(x - 3, 17));
    EXPECT_EQ(R::thumbFrame, c.At(x, 12));
    EXPECT_EQ(R::thumbFrame, c.At(x, 22));
    EXPECT_EQ(R::track, c.At(x - 4, 16));

    // Hot parts: a button's second state; the thumb's for the thumb or a page area.
    struct HotCase {
        int hit;
        COLORREF up, down, thumb;
    };
    const HotCase hot[] = {
        {rangemath::kHitUpArrow, R::upFaces[1], R::downFaces[0], R::thumbFaces[0]},
        {rangemath::kHitDownArrow, R::upFaces[0], R::downFaces[1], R::thumbFaces[0]},
        {rangemath::kHitThumb, R::upFaces[0], R::downFaces[0], R::thumbFaces[1]},
        {rangemath::kHitPageUp, R::upFaces[0], R::downFaces[0], R::thumbFaces[1]},
        {rangemath::kHitPageDown, R::upFaces[0], R::downFaces[0], R::thumbFaces[1]},
    };
    for (const HotCase& h : hot) {
        w.owner.GetScrollBarInfo()->ht = h.hit;
        w.Draw();
        EXPECT_EQ(h.up, c.At(17, 17)) << h.hit;
        EXPECT_EQ(h.down, c.At(203, 17)) << h.hit;
        EXPECT_EQ(h.thumb, c.At(x, 17)) << h.hit;
    }
    w.owner.GetScrollBarInfo()->ht = 0;

    // Pressed while the bar tracks a press: the button's third state; the
    // thumb's middle one for a page press.
    struct PressCase {
        CPoint at;
        int command;
        COLORREF up, down, thumb;
    };
    const PressCase presses[] = {
        {CPoint(203, 17), 1, R::upFaces[0], R::downFaces[2], R::thumbFaces[0]},
        {CPoint(17, 17), 0, R::upFaces[2], R::downFaces[0], R::thumbFaces[0]},
        {CPoint(60, 17), 2, R::upFaces[0], R::downFaces[0], R::thumbFaces[1]},
    };
    for (const PressCase& p : presses) {
        w.owner.SetRange(0, 100, 0, 50);
        COLORREF up = 0, down = 0, thumb = 0;
        w.owner.m_onScroll = [&](int command) {
            if (command == p.command && w.owner.GetTrackInfo() != nullptr && up == 0) {
                w.Draw();
                up = c.At(17, 17), down = c.At(203, 17), thumb = c.At(w.ThumbCentre(), 17);
            }
        };
        w.owner.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.at.x, p.at.y));
        w.owner.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.at.x, p.at.y));
        testsupport::PumpFor(100);
        w.owner.m_onScroll = nullptr;
        EXPECT_EQ(p.up, up) << p.command;
        EXPECT_EQ(p.down, down) << p.command;
        EXPECT_EQ(p.thumb, thumb) << p.command;
    }

    // A thumb pressed while dragged: its third state.
    w.owner.SetRange(0, 100, 0, 50);
    COLORREF dragged = 0;
    w.owner.m_onScroll = [&](int command) {
        if (command == rangemath::kThumbTrack && w.owner.GetTrackInfo() != nullptr && dragged == 0) {
            w.Draw();
            dragged = c.At(w.ThumbCentre(), 17);
        }
    };
    w.owner.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 17));
    w.owner.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, 17));
    testsupport::PumpFor(100);
    w.owner.m_onScroll = nullptr;
    EXPECT_EQ(R::thumbFaces[2], dragged);
}

// Minimum equal to maximum: one tick at the whole track's centre, even with
// tick positions; without positions the same one tick.
TEST(ResourceRangeThemes, SliderWithAnEmptyRangeShowsOneCentredTick)
{
    RangeSkin skin;
    ASSERT_TRUE(skin.loaded);
    SliderWindow w(skin.Slider());
    ASSERT_TRUE(w.created);
    w.owner.SetRange(50, 50, 0, 50);
    const int ticks[] = {0, 25, 50, 100};
    w.owner.SetTicks(ticks, 4);
    w.Draw();
    EXPECT_EQ(std::vector<int>{110}, w.Ticks());

    SliderWindow plain(skin.Slider());
    ASSERT_TRUE(plain.created);
    plain.owner.SetRange(0, 100, 0, 0);
    plain.Draw();
    EXPECT_EQ(std::vector<int>{110}, plain.Ticks());
}

// A missing track draws nothing at all; other missing pictures leave only
// their own part out; a vertical slider draws nothing.
TEST(ResourceRangeThemes, SliderWithMissingPictures)
{
    struct Case {
        const wchar_t* missing;
        bool track, tick, buttons, thumb;
    };
    const Case cases[] = {
        {L"SLIDERTRACK", false, false, false, false},
        {L"SLIDERTICK", true, false, true, true},
        {L"SLIDERDOWN", true, true, false, true},
        {L"SLIDERTHUMB", true, true, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << std::string(k.missing, k.missing + wcslen(k.missing)));
        RangeSkin skin({k.missing});
        ASSERT_TRUE(skin.loaded);
        SliderWindow w(skin.Slider());
        ASSERT_TRUE(w.created);
        w.owner.SetRange(0, 100, 0, 20);  // the thumb off the centred tick
        PixelCanvas& c = w.Draw();
        const int x = w.ThumbCentre();
        EXPECT_EQ(k.track, c.At(150, 16) == R::track);
        EXPECT_EQ(k.tick, !w.Ticks().empty());
        EXPECT_EQ(k.track, c.At(17, 17) == R::upFaces[0]);
        EXPECT_EQ(k.buttons, c.At(203, 17) == R::downFaces[0]);
        EXPECT_EQ(k.thumb, c.At(x, 17) == R::thumbFaces[0]);
    }

    RangeSkin skin;
    SliderWindow w(skin.Slider());
    ASSERT_TRUE(w.created);
    w.owner.SetBar(CRect(10, 0, 24, 40), TRUE);
    PixelCanvas& c = w.Draw();
    EXPECT_EQ(0, c.Pixels().CountColor(CRect(0, 0, 220, 40), R::track));
    EXPECT_EQ(220 * 40, c.Pixels().CountColor(CRect(0, 0, 220, 40), kWhite));
}

// A progress control of 100 x 12 on a real tool bar in the skinned look.
class SkinnedProgressBar : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame->Create(nullptr, L"progress", WS_POPUP | WS_VISIBLE, CRect(40, 40, 340, 140)));
        site = new CKitCommandBarSite(frame);
        bar->SetSite(site);
        bar->SetPositionValue(barTop);
        bar->GetControls()->Add(progress, 201);
        ASSERT_TRUE(bar->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), L"Progress",
            WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 30), frame, 59400));
    }
    void TearDown() override
    {
        bar->DestroyWindow();
        bar->InternalRelease();
        frame->DestroyWindow();
        site->InternalRelease();
    }
    // The bar printed in the skinned look of a skin.
    void PrintTo(const RangeSkin& skin, PixelCanvas& canvas)
    {
        skin.theme->InternalAddRef();
        bar->SetPaintManager(skin.theme);
        CClientDC dc(bar);
        CRect borders = bar->GetBorders();
        borders.left += skin.theme->DrawFloatingBarCaption(&dc, bar, FALSE).cx;  // the gripper's room
        bar->GetControls()->CalcLayout(&dc, 200, LM_HORZ | LM_HORZDOCK | LM_COMMIT, borders);
        canvas.Fill(RGB(1, 1, 1));
        bar->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Handle()), PRF_CLIENT);
    }
    testsupport::WindowPixels Print(const RangeSkin& skin)
    {
        PixelCanvas canvas(200, 30);
        PrintTo(skin, canvas);
        return canvas.Pixels();
    }

    CFrameWnd* frame = new CFrameWnd();
    CKitCommandBarSite* site = nullptr;
    CKitCommandBar* bar = new CKitCommandBar();
    CKitControlProgress* progress = new CKitControlProgress();
};

// The chunk shows the picture's rightmost columns (picture column 19 ends
// it), the glow follows it; at the minimum only the glow, at the inner left.
TEST_F(SkinnedProgressBar, ChunkAndGlowFollowThePosition)
{
    RangeSkin skin;
    ASSERT_TRUE(skin.loaded);
    struct Case {
        int min, max, pos;
        int chunk;  // inner width 96
    };
    const Case cases[] = {
        {0, 100, 0, 0}, {0, 96, 10, 10}, {0, 96, 48, 48}, {0, 96, 94, 94}, {0, 96, 96, 96},
        {0, 50, 80, 96},  // the range moved under the position: still within the bar
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.pos << " in " << k.min << ".." << k.max);
        progress->SetRange(0, 100);
        progress->SetPos(k.pos);
        progress->SetRange(k.min, k.max);
        const testsupport::WindowPixels shot = Print(skin);
        const CRect rc = progress->GetRect();
        ASSERT_EQ(CSize(100, 12), rc.Size());
        const int left = rc.left + 2, y = rc.top + 5, right = rc.right - 2;
        // The track's border and its see-through corner.
        EXPECT_EQ(R::progressBorder, shot.ColorAt(rc.left, y));
        EXPECT_EQ(R::progressBorder, shot.ColorAt(rc.right - 1, y));
        EXPECT_NE(R::progressBorder, shot.ColorAt(rc.left, rc.top));
        if (k.chunk > 0) {
            EXPECT_EQ(R::ChunkColumn(19), shot.ColorAt(left + k.chunk - 1, y));
            EXPECT_EQ(R::ChunkColumn(k.chunk < 20 ? 20 - k.chunk : 0), shot.ColorAt(left, y));
        }
        const int glow = std::min(4, right - (left + k.chunk) > 1 ? right - (left + k.chunk) : 0);
        EXPECT_EQ(glow, shot.CountColor(CRect(left, y, right, y + 1), R::glow));
        if (glow > 0) {
            EXPECT_EQ(R::glow, shot.ColorAt(left + k.chunk, y));
        }
        if (left + k.chunk + glow < right) {
            EXPECT_EQ(R::progressFace, shot.ColorAt(left + k.chunk + glow, y));
        }
    }
}

TEST_F(SkinnedProgressBar, MissingPictures)
{
    progress->SetPos(50);
    {
        RangeSkin skin({L"PROGRESSCHUNK"});
        ASSERT_TRUE(skin.loaded);
        const testsupport::WindowPixels shot = Print(skin);
        const CRect rc = progress->GetRect();
        EXPECT_EQ(R::progressFace, shot.ColorAt(rc.left + 10, rc.top + 5));
        EXPECT_EQ(0, shot.CountColor(rc, R::glow));
    }
    {
        RangeSkin skin({L"PROGRESSTRACK"});
        ASSERT_TRUE(skin.loaded);
        const testsupport::WindowPixels shot = Print(skin);
        const CRect rc = progress->GetRect();
        EXPECT_EQ(0, shot.CountColor(rc, R::progressBorder));
        EXPECT_EQ(0, shot.CountColor(rc, R::glow));
        EXPECT_EQ(0, shot.CountColor(rc, R::ChunkColumn(19)));
    }
}

// Sliders and progress bars in their states, for a person to look at; each
// strip shows the state it was given from the skin's pictures.
TEST_F(SkinnedProgressBar, Sheet)
{
    RangeSkin skin;
    ASSERT_TRUE(skin.loaded);
    PixelCanvas sheet(220, 40 * 4 + 30 * 4, kWhite);
    const int ticks[] = {0, 25, 50, 75, 100};
    const struct {
        int min, max, pos, hot;
    } sliders[] = {{0, 100, 30, 0}, {0, 100, 70, rangemath::kHitThumb}, {0, 100, 0, rangemath::kHitDownArrow},
        {50, 50, 50, 0}};
    int y = 0;
    for (const auto& s : sliders) {
        SliderWindow w(skin.Slider());
        ASSERT_TRUE(w.created);
        w.owner.SetRange(s.min, s.max, 0, s.pos);
        w.owner.SetTicks(ticks, 5);
        w.owner.GetScrollBarInfo()->ht = s.hot;
        PixelCanvas& c = w.Draw();
        ::BitBlt(sheet.Handle(), 0, y, 220, 40, c.Handle(), 0, 0, SRCCOPY);
        y += 40;
    }
    for (int pos : {0, 3, 60, 100}) {
        progress->SetPos(pos);
        PixelCanvas shot(200, 30);
        PrintTo(skin, shot);
        ::BitBlt(sheet.Handle(), 0, y, 200, 30, shot.Handle(), 0, 0, SRCCOPY);
        y += 30;
    }
    const testsupport::WindowPixels pixels = sheet.Pixels();
    EXPECT_FALSE(testsupport::SavePixels(pixels, "resource_range_themes").empty());

    // The sliders: the cold one in the pictures' first states, the hot thumb
    // and the hot down button in their second; the thumb follows the
    // position (30 left of 70).
    auto strip = [](int index) { return CRect(0, 40 * index, 220, 40 * index + 40); };
    auto count = [&](int index, COLORREF colour) { return pixels.CountColor(strip(index), colour); };
    EXPECT_GT(count(0, R::thumbFaces[0]), 0);
    EXPECT_GT(count(0, R::upFaces[0]), 0);
    EXPECT_GT(count(0, R::downFaces[0]), 0);
    EXPECT_EQ(0, count(1, R::thumbFaces[0]));
    EXPECT_GT(count(1, R::thumbFaces[1]), 0);
    EXPECT_EQ(0, count(2, R::downFaces[0]));
    EXPECT_GT(count(2, R::downFaces[1]), 0);
    EXPECT_GT(count(3, R::thumbFaces[0]), 0);
    auto thumbLeft = [&](int index) {
        for (int x = 0; x < 220; ++x)
            for (int row = 0; row < 40; ++row)
                if (pixels.ColorAt(x, 40 * index + row) == R::thumbFaces[index == 1 ? 1 : 0])
                    return x;
        return -1;
    };
    EXPECT_LT(thumbLeft(0), thumbLeft(1));

    // The progress bars at 0, 3, 60 and 100 of 100: the chunk grows with the
    // position, none at 0; the glow follows it until the bar is full.
    const CRect bar = progress->GetRect();
    std::vector<int> chunks;
    for (int i = 0; i < 4; ++i) {
        const int top = 40 * 4 + 30 * i;
        const CRect row(bar.left + 2, top + bar.top + 5, bar.right - 2, top + bar.top + 6);
        int chunk = 0;
        for (int column = 0; column < 20; ++column)
            chunk += pixels.CountColor(row, R::ChunkColumn(column));
        chunks.push_back(chunk);
        EXPECT_EQ(i < 3, pixels.CountColor(row, R::glow) > 0) << i;
    }
    EXPECT_EQ(0, chunks[0]);
    EXPECT_LT(chunks[0], chunks[1]);
    EXPECT_LT(chunks[1], chunks[2]);
    EXPECT_LT(chunks[2], chunks[3]);
    EXPECT_EQ(bar.Width() - 4, chunks[3]);
}

} // namespace
