// The frame painters: the window region (8 rectangles with a rounded
// bottom, 6 without, none when maximised), caption buttons drawn from the
// skin — kind-specific or shared background, glyph by state and size class
// — and what a skin without those pictures or colours leaves, the caption
// text split of a "document - title" caption, and the metrics of the skin
// and system painters.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "platform/app/FrameWnd.h"
#include "tests/toolkit/commandbars/frame_fixture.h"
#include "tests/toolkit/commandbars/frame_skin.h"
#include "tests/toolkit/pixel_canvas.h"
#include "toolkit/commandbars/FrameMath.h"

using toolkittest::FrameWindow;
using toolkittest::PixelCanvas;
using toolkittest::SkinModule;
using F = toolkittest::FrameSkinColors;

namespace {

// Drives the frame painters directly and reads the results back from a region or from single
// pixels of an off-screen canvas. Each test loads the skin first, because the theme or FrameWindow
// created next takes its colours and pictures from it. Theme 5 yields the skin painter and theme 0
// the system one. A painter comes either from a window's hook or from a theme made by hand, which
// is refreshed before use and released at the end. Probes compare exact colours, so a canvas is
// filled with a colour the expected drawing does not use.
const COLORREF kWhite = RGB(255, 255, 255);

// A region made of the arithmetic's rectangles, to compare with.
HRGN RegionOf(const std::vector<framemath::Rect>& rects)
{
    // CombineRgn needs an existing destination region, so the union starts from an empty one.
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    for (const auto& rc : rects) {
        // Right and bottom are exclusive, as in the rectangles themselves. CombineRgn copies the
        // part into the union, so its handle can be deleted at once.
        HRGN hPart = ::CreateRectRgn(rc.left, rc.top, rc.right, rc.bottom);
        ::CombineRgn(hRgn, hRgn, hPart, RGN_OR);
        ::DeleteObject(hPart);
    }
    // The caller owns the returned region and must delete it.
    return hRgn;
}

// Counts exact matches only, in the half-open rectangle. Blended pixels at the edge of a letter do
// not count, so finding a text colour needs at least one fully covered pixel.
int CountColor(PixelCanvas& canvas, CRect rc, COLORREF clr)
{
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            n += canvas.At(x, y) == clr;
    return n;
}

} // namespace

TEST(FramePaintManager, RegionHasEightRectanglesWithARoundedBottomElseSix)
{
    SkinModule skin;
    ASSERT_TRUE(toolkittest::LoadFrameSkin(skin));
    FrameWindow frame(5);
    CKitFramePaintManager* painter = frame.Painter();
    ASSERT_NE(nullptr, painter);
    ASSERT_GT(frame.Hook()->GetBorderWidth(), 3) << "a rounded bottom needs a border of 4 or more";

    const struct {
        const char* what;
        BOOL roundedAlways;
        bool statusBar;
        size_t rectangles;
    } cases[] = {
        {"square bottom", FALSE, false, 6},
        {"rounded always", TRUE, false, 8},
        {"status bar in the frame", FALSE, true, 8},
    };
    // Created without WS_VISIBLE; the loop shows it only in the case that wants a status bar,
    // together with setting the painter's flag.
    HWND hStatus = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 20, frame.hwnd,
        reinterpret_cast<HMENU>(INT_PTR(KIT_FRAME_STATUSBAR_ID)), nullptr, nullptr);
    for (const auto& c : cases) {
        painter->m_bRoundedCornersAlways = c.roundedAlways;
        painter->m_bFrameStatusBar = c.statusBar;
        ::ShowWindow(hStatus, c.statusBar ? SW_SHOWNA : SW_HIDE);
        // The expected count doubles as the rounded flag: 8 asks the arithmetic for a rounded
        // bottom, 6 for a square one.
        const std::vector<framemath::Rect> rects = framemath::FrameRegionRects(200, 100, c.rectangles == 8);
        ASSERT_EQ(c.rectangles, rects.size()) << c.what;
        HRGN hRgn = painter->CalcFrameRegion(frame.Hook(), 200, 100);
        ASSERT_NE(nullptr, hRgn) << c.what;
        HRGN hExpected = RegionOf(rects);
        EXPECT_TRUE(::EqualRgn(hRgn, hExpected)) << c.what;
        // In a 200 by 100 window the pixel (0, 99) is the outermost bottom-left one. A square
        // bottom contains it and a rounded one cuts it off, which checks the shape independently
        // of FrameRegionRects.
        EXPECT_EQ(c.rectangles == 8, !::PtInRegion(hRgn, 0, 99)) << c.what << ": bottom-left corner";
        ::DeleteObject(hExpected);
        ::DeleteObject(hRgn);
    }
    ::DestroyWindow(hStatus);

    // A maximised window gets no region.
    ::SetWindowLongW(frame.hwnd, GWL_STYLE, ::GetWindowLongW(frame.hwnd, GWL_STYLE) | WS_MAXIMIZE);
    // Only the style bit was set, so the window keeps its size and the null result comes from the
    // style alone.
    EXPECT_EQ(nullptr, painter->CalcFrameRegion(frame.Hook(), 200, 100));
}

TEST(FramePaintManager, CaptionButtonBackgroundAndGlyphFromTheSkin)
{
    SkinModule skin;
    ASSERT_TRUE(toolkittest::LoadFrameSkin(skin));
    CKitPaintManager* theme = CKitPaintManager::CreateTheme(5);
    theme->RefreshMetrics();
    CKitFramePaintManager* painter = theme->GetFramePaintManager();
    ASSERT_NE(nullptr, painter);
    EXPECT_EQ(nullptr, dynamic_cast<CKitRibbonSystemFrameTheme*>(painter)) << "the skin painter, not the system one";

    // A 19-pixel button: class 17, the 9-pixel glyph centred at (5, 5).
    const CRect rc(0, 0, 19, 19);
    // White as the background means that nothing is drawn there, as for idle and disabled buttons.
    // Pressed without hot, a button held with the pointer moved off it, uses the hot pictures
    // rather than the pressed ones.
    const struct {
        const char* what;
        int id;
        BOOL hot, pressed, enabled;
        COLORREF back, glyph;
    } cases[] = {
        {"close idle", SC_CLOSE, FALSE, FALSE, TRUE, kWhite, F::glyph[0]},
        {"close hot", SC_CLOSE, TRUE, FALSE, TRUE, F::closeBack[0], F::glyph[1]},
        {"close pressed", SC_CLOSE, TRUE, TRUE, TRUE, F::closeBack[1], F::glyph[2]},
        {"close held outside", SC_CLOSE, FALSE, TRUE, TRUE, F::closeBack[0], F::glyph[1]},
        {"minimise hot: the shared background", SC_MINIMIZE, TRUE, FALSE, TRUE, F::sharedBack[0], F::glyph[1]},
        {"restore pressed", SC_RESTORE, TRUE, TRUE, TRUE, F::sharedBack[1], F::glyph[2]},
        {"disabled", SC_MINIMIZE, FALSE, FALSE, FALSE, kWhite, F::glyph[3]},
    };
    for (const auto& c : cases) {
        PixelCanvas canvas(19, 19);
        painter->DrawFrameCaptionButton(canvas.DC(), rc, c.id, c.hot, c.pressed, c.enabled);
        // The 9-pixel glyph covers 5 to 13 both ways, since (19 - 9) / 2 = 5, so (3, 15) lies
        // beside it and shows the background alone.
        EXPECT_EQ(c.back, canvas.At(3, 15)) << c.what << ": background inside the margins";
        // The picture's dark frame must reach the button's outermost column; without a background
        // that column stays white too.
        EXPECT_EQ(c.back == kWhite ? kWhite : F::buttonFrame, canvas.At(0, 9)) << c.what << ": background edge";
        EXPECT_EQ(c.glyph, canvas.At(9, 9)) << c.what << ": glyph";
        // (5, 5) is the glyph picture's own corner, which is magenta in the skin. Seeing the
        // background there proves the colour was keyed out, not copied.
        EXPECT_EQ(c.back, canvas.At(5, 5)) << c.what << ": the glyph's magenta edge is transparent";
    }

    // The size class follows the width: 13 below 15, 17 below 27, 23 from 27.
    const struct {
        // The widths sit on both sides of each limit: 14 and 15, then 26 and 27. Maximise is the
        // button used because the test skin gives it a glyph in all three classes, with its own
        // colour in each.
        int width;
        COLORREF glyph;
    } classes[] = {{14, F::maximizeClass[0]}, {15, F::glyph[0]}, {26, F::glyph[0]}, {27, F::maximizeClass[2]}};
    for (const auto& c : classes) {
        PixelCanvas canvas(40, 40);
        painter->DrawFrameCaptionButton(canvas.DC(), CRect(0, 0, c.width, c.width), SC_MAXIMIZE, FALSE, FALSE, TRUE);
        // The glyph is centred, so the middle pixel hits it in every class: at width 14 the
        // 7-pixel glyph covers 3 to 9 and the probe is at 7.
        EXPECT_EQ(c.glyph, canvas.At(c.width / 2, c.width / 2)) << "width " << c.width;
    }
    // A size class the skin has no glyph of draws none (close has only 17).
    for (int width : {14, 30}) {
        // Widths 14 and 30 fall in classes 13 and 23. The button is idle and so has no background
        // either, which is why the whole canvas must stay white.
        PixelCanvas canvas(32, 32);
        painter->DrawFrameCaptionButton(canvas.DC(), CRect(0, 0, width, width), SC_CLOSE, FALSE, FALSE, TRUE);
        EXPECT_EQ(32 * 32, CountColor(canvas, CRect(0, 0, 32, 32), kWhite)) << width;
    }
    theme->InternalRelease();
}

TEST(FramePaintManager, MissingPicturesAndColoursLeaveTheirPartsUndrawn)
{
    SkinModule skin;
    // Leaves out the button pictures and the caption strips; the colours, bottom corners and
    // status bar strips are still in the skin.
    ASSERT_TRUE(toolkittest::LoadFrameSkin(skin, false, false));
    FrameWindow frame(5);
    CKitFramePaintManager* painter = frame.Painter();

    // No background and no glyph: the button leaves the canvas as it was.
    for (int width : {14, 19, 30}) {
        // The button is drawn hot and pressed because an idle one has no background even with a
        // full skin and would prove nothing about the missing pictures. The widths cover all three
        // size classes.
        PixelCanvas canvas(32, 32);
        painter->DrawFrameCaptionButton(canvas.DC(), CRect(0, 0, width, width), SC_CLOSE, TRUE, TRUE, TRUE);
        EXPECT_EQ(32 * 32, CountColor(canvas, CRect(0, 0, 32, 32), kWhite)) << width;
    }

    // Without caption pictures the caption keeps what was under it; the
    // borders still come from the skin's colours.
    const CRect rcWindow = [&] { CRect rc; ::GetWindowRect(frame.hwnd, &rc); return rc; }();
    // Sized to the whole window, as DrawFrame works in window coordinates with the caption at the
    // top and the border columns at the sides.
    PixelCanvas canvas(rcWindow.Width(), rcWindow.Height(), RGB(1, 2, 3));
    // Another test's window may hold the activation: the colours follow
    // the state the hook last heard.
    const COLORREF* border = frame.Hook()->IsActive() ? F::borderActive : F::borderInactive;
    painter->DrawFrame(canvas.DC(), frame.Hook());
    EXPECT_EQ(RGB(1, 2, 3), canvas.At(rcWindow.Width() / 2, 2));
    EXPECT_EQ(border[0], canvas.At(0, frame.Hook()->GetCaptionHeight() + 5));

    // A colour key the skin lacks keeps -1 and leaves its border column as
    // it was, instead of painting the DC's last background colour there.
    painter->m_clrFrameBorderActive[1] = painter->m_clrFrameBorderInactive[1] = COLORREF(-1);
    // Refilled so that the second drawing is judged alone. The background colour set next appears
    // nowhere else, so a fill that failed to set its own colour would show up as (9, 9, 9).
    canvas.Fill(RGB(1, 2, 3));
    ::SetBkColor(canvas.Handle(), RGB(9, 9, 9));
    painter->DrawFrame(canvas.DC(), frame.Hook());
    EXPECT_EQ(RGB(1, 2, 3), canvas.At(1, frame.Hook()->GetCaptionHeight() + 5));
    // The next column still gets its own colour: a missing entry leaves a gap and does not shift
    // or stop the others. Both the active and inactive entries were cleared, so this holds in
    // either state.
    EXPECT_EQ(border[2], canvas.At(2, frame.Hook()->GetCaptionHeight() + 5));
}

TEST(FramePaintManager, CaptionTextDrawsTheTitlePartInItsOwnColour)
{
    SkinModule skin;
    ASSERT_TRUE(toolkittest::LoadFrameSkin(skin));
    CKitPaintManager* theme = CKitPaintManager::CreateTheme(5);
    theme->RefreshMetrics();
    CKitFramePaintManager* painter = theme->GetFramePaintManager();

    // Nothing here deletes the frame; DestroyWindow at the end is its only teardown.
    auto* frame = new CFrameWnd();
    ASSERT_TRUE(frame->Create(nullptr, L"Plan.xml - Orvanta", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 100)));
    // The split depends on this title being the tail of the window's caption, which makes
    // "Plan.xml - " the document part.
    frame->SetTitle(L"Orvanta");
    // The title part gets its own colour only when the frame is active, has the prefix title style
    // and is not right to left. Each of the last three cases breaks one of these conditions.
    const struct {
        const char* what;
        DWORD frameStyle, exStyle;
        BOOL active;
        bool split;
    } cases[] = {
        {"prefix title, active", FWS_PREFIXTITLE, 0, TRUE, true},
        {"prefix title, inactive", FWS_PREFIXTITLE, 0, FALSE, false},
        {"right to left: one piece", FWS_PREFIXTITLE, WS_EX_LAYOUTRTL, TRUE, false},
        {"no prefix title: one piece", 0, 0, TRUE, false},
    };
    for (const auto& c : cases) {
        frame->m_dwFrameStyle = c.frameStyle;
        ::SetWindowLongW(frame->m_hWnd, GWL_EXSTYLE, c.exStyle);
        PixelCanvas canvas(300, 24, RGB(0, 0, 0));
        painter->DrawCaptionText(canvas.DC(), CRect(0, 0, 300, 24), frame, c.active);
        const COLORREF text = c.active ? F::textActive : F::textInactive;
        // The document part is measured with the caption font.
        HDC hdc = ::GetDC(nullptr);
        // Must be the font the painter draws with, or the boundary between the two parts would be
        // measured in the wrong place. The lengths are 11 characters for the document part and 18
        // with the title.
        HGDIOBJ old = ::SelectObject(hdc, painter->GetCaptionFont()->m_hObject);
        SIZE doc = {}, all = {};
        ::GetTextExtentPoint32W(hdc, L"Plan.xml - ", 11, &doc);
        ::GetTextExtentPoint32W(hdc, L"Plan.xml - Orvanta", 18, &all);
        ::SelectObject(hdc, old);
        ::ReleaseDC(nullptr, hdc);
        EXPECT_GT(CountColor(canvas, CRect(0, 0, doc.cx, 24), text), 0) << c.what;
        EXPECT_EQ(0, CountColor(canvas, CRect(0, 0, doc.cx, 24), F::textTitle)) << c.what;
        // Starts where the document part ends; the 4 extra pixels leave room for a last letter
        // that overhangs its measured width.
        const CRect title(doc.cx, 0, all.cx + 4, 24);
        // The two checks exclude each other: a split caption shows only the title colour here, an
        // unsplit one only the ordinary text colour.
        EXPECT_EQ(c.split, CountColor(canvas, title, F::textTitle) > 0) << c.what;
        EXPECT_EQ(!c.split, CountColor(canvas, title, text) > 0) << c.what;
    }
    frame->DestroyWindow();
    theme->InternalRelease();
}

TEST(FramePaintManager, MetricsFromTheSkinAndFromTheSystem)
{
    SkinModule skin;
    ASSERT_TRUE(toolkittest::LoadFrameSkin(skin));
    CKitPaintManager* skinned = CKitPaintManager::CreateTheme(5);
    skinned->RefreshMetrics();
    CKitFramePaintManager* painter = skinned->GetFramePaintManager();
    EXPECT_EQ(painter, skinned->GetFramePaintManager()) << "made once";
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(F::borderActive[i], painter->m_clrFrameBorderActive[i]) << i;
        EXPECT_EQ(F::borderInactive[i], painter->m_clrFrameBorderInactive[i]) << i;
    }
    EXPECT_EQ(F::textActive, painter->m_clrFrameCaptionTextActive);
    EXPECT_EQ(F::textTitle, painter->m_clrFrameCaptionTextActiveTitle);
    EXPECT_EQ(F::textInactive, painter->m_clrFrameCaptionTextInActive);
    // The height follows the system's caption but never falls below 17, so a system value of 15
    // would still give 17.
    EXPECT_EQ(std::max(::GetSystemMetrics(SM_CYCAPTION), 17), painter->GetCaptionHeight());
    LOGFONTW lf = {};
    ASSERT_NE(0, ::GetObjectW(painter->m_fntFrameCaption.GetSafeHandle(), sizeof(lf), &lf));
    EXPECT_EQ(FW_NORMAL, lf.lfWeight);
    // A negative lfHeight is a character height in pixels, so this demands at least 11: -12 passes
    // and -9 fails.
    EXPECT_LE(lf.lfHeight, -11);
    skinned->InternalRelease();

    // The plain looks draw the frame in the system's caption colours.
    CKitPaintManager* plain = CKitPaintManager::CreateTheme(0);
    plain->RefreshMetrics();
    // The cast tells the two painters apart, the reverse of the null check made for theme 5.
    auto* system = dynamic_cast<CKitRibbonSystemFrameTheme*>(plain->GetFramePaintManager());
    ASSERT_NE(nullptr, system);
    EXPECT_EQ(::GetSysColor(COLOR_ACTIVECAPTION), system->m_clrFrameBorderActive[0]);
    EXPECT_EQ(::GetSysColor(COLOR_GRADIENTACTIVECAPTION), system->m_clrFrameBorderActive[3]);
    EXPECT_EQ(::GetSysColor(COLOR_INACTIVECAPTION), system->m_clrFrameBorderInactive[0]);
    // The title part takes the same system colour as ordinary active caption text, so a split
    // caption has no second colour in this look.
    EXPECT_EQ(::GetSysColor(COLOR_CAPTIONTEXT), system->m_clrFrameCaptionTextActiveTitle);
    EXPECT_EQ(::GetSysColor(COLOR_INACTIVECAPTIONTEXT), system->m_clrFrameCaptionTextInActive);

    // Its buttons are markup: a hot close button gets a background and a
    // cross in the caption text colour; an unknown command no glyph.
    PixelCanvas canvas(24, 24, RGB(0, 128, 0));
    system->DrawFrameCaptionButton(canvas.DC(), CRect(0, 0, 24, 24), SC_CLOSE, TRUE, FALSE, TRUE);
    EXPECT_NE(RGB(0, 128, 0), canvas.At(12, 12)) << "the cross passes the centre";
    // The hot background's rounded frame, one pixel in from the button's
    // edge, stays whole over its gradient on all four sides.
    const COLORREF frame = ::GetSysColor(COLOR_CAPTIONTEXT);
    // For a 24-pixel button the frame lies at 1 and 22, while 0 and 23 are the outermost pixels,
    // which must keep the green of the canvas.
    const POINT onFrame[] = {{12, 1}, {1, 12}, {22, 12}, {12, 22}}, outside[] = {{12, 0}, {0, 12}, {23, 12}, {12, 23}};
    for (const POINT& pt : onFrame)
        EXPECT_EQ(frame, canvas.At(pt.x, pt.y)) << pt.x << "," << pt.y;
    for (const POINT& pt : outside)
        EXPECT_EQ(RGB(0, 128, 0), canvas.At(pt.x, pt.y)) << pt.x << "," << pt.y;
    PixelCanvas none(24, 24, RGB(0, 128, 0));
    // Neither hot nor pressed, so no background is drawn, and with no glyph for the command all
    // 576 pixels stay green.
    system->DrawFrameCaptionButton(none.DC(), CRect(0, 0, 24, 24), 1234, FALSE, FALSE, TRUE);
    EXPECT_EQ(24 * 24, CountColor(none, CRect(0, 0, 24, 24), RGB(0, 128, 0)));
    plain->InternalRelease();
}

TEST(FramePaintManager, StatusBarInTheFrameGetsItsStripsAndRoundedCorners)
{
    SkinModule skin;
    ASSERT_TRUE(toolkittest::LoadFrameSkin(skin));
    FrameWindow frame(5);
    CKitFramePaintManager* painter = frame.Painter();
    CKitCommandBarsFrameHook* hook = frame.Hook();
    painter->m_bFrameStatusBar = TRUE;
    const int s = 22;
    HWND hStatus = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, s, frame.hwnd,
        reinterpret_cast<HMENU>(INT_PTR(KIT_FRAME_STATUSBAR_ID)), nullptr, nullptr);
    // Must come before the rectangles are read: the new status bar changes the bottom border and
    // with it the client area.
    hook->RecalcFrameLayout();

    CRect rcWindow, rcClient;
    ::GetWindowRect(frame.hwnd, &rcWindow);
    ::GetClientRect(frame.hwnd, &rcClient);
    ::MapWindowPoints(frame.hwnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
    const int w = rcWindow.Width(), h = rcWindow.Height(), b = hook->GetBorderWidth();
    // Both rectangles are in screen coordinates by now, so the difference is the real thickness of
    // the bottom border.
    const int bb = rcWindow.bottom - rcClient.bottom;
    // A border of 8 gives 5 at the bottom, and one of 3 still gives 1.
    EXPECT_EQ(std::max(b - 3, 1), bb) << "the bottom border is 3 pixels thinner beside a status bar";

    PixelCanvas canvas(w, h, RGB(1, 2, 3));
    painter->DrawFrame(canvas.DC(), hook);
    // Index into the skin's corner colours, which are stored active first and inactive second.
    const int state = hook->IsActive() ? 0 : 1;
    // Half-way up the status bar, which ends where the bottom border begins; this keeps the probes
    // clear of the corner pictures.
    const int middle = h - bb - s / 2;
    EXPECT_EQ(F::statusLight, canvas.At(1, middle));
    EXPECT_EQ(F::statusLight, canvas.At(b - 1, middle));
    EXPECT_EQ(F::statusDark, canvas.At(w - 2, middle));
    // The corner pictures are 6 pixels wide and coloured towards the inside. In the bottom row the
    // left one is solid at x = 5 and magenta at x = 0; the right one mirrors it, hence w - 6.
    EXPECT_EQ(F::corner[state], canvas.At(5, h - 1)) << "bottom-left corner picture";
    EXPECT_EQ(F::corner[state], canvas.At(w - 6, h - 1)) << "bottom-right corner picture";
    EXPECT_NE(F::corner[state], canvas.At(0, h - 1)) << "its magenta is transparent";

    // Without the status bar the side columns run down and the corners stay square.
    ::ShowWindow(hStatus, SW_HIDE);
    canvas.Fill(RGB(1, 2, 3));
    // The painter's flag is still TRUE and the layout was not recalculated, so hiding the child
    // window is enough to bring back the plain border.
    painter->DrawFrame(canvas.DC(), hook);
    const COLORREF* border = hook->IsActive() ? F::borderActive : F::borderInactive;
    EXPECT_EQ(border[1], canvas.At(1, middle));
    EXPECT_NE(F::corner[state], canvas.At(5, h - 1));
    ::DestroyWindow(hStatus);
}
