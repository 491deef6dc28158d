// The ribbon's caption band as the screen shows it and under the real
// pointer (read back from the screen and driving the pointer, so this runs
// alone): the frame's strips, the ribbon's caption band and its caption
// buttons drawn by the frame painter from our frame skin, the title, the
// inactive look, a hot close button, and a click on it that posts the
// close command to the frame.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/ribbon/caption_fixture.h"
#include "tests/toolkit/skin_module.h"

using testsupport::PumpUntil;
using toolkittest::RibbonCaptionFrame;
using F = toolkittest::FrameSkinColors;

namespace {

testsupport::WindowPixels Capture(HWND hWnd)
{
    testsupport::PumpMessages();
    return testsupport::CaptureWindow(hWnd);
}

} // namespace

TEST(RibbonCaptionInput, TheCaptionBandAndItsButtonsOnTheScreen)
{
    toolkittest::SkinModule skin;
    ASSERT_TRUE(toolkittest::LoadFrameSkin(skin));
    RibbonCaptionFrame f;
    testsupport::ParkPointer();
    const HWND hwnd = f.frame->GetSafeHwnd();
    f.ribbon->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const int b = f.Hook()->GetBorderWidth(), ch = f.ribbon->GetCaptionHeight();
    const int side = f.CaptionButton(SC_CLOSE)->GetRect().Width();
    ASSERT_GE(side, 15) << "the skin's glyphs are of size class 17";
    ASSERT_LT(side, 27);
    auto at = [&](CPoint ribbonPoint) { return f.WindowPointOf(ribbonPoint); };

    testsupport::WindowPixels shot = Capture(hwnd);
    testsupport::SavePixels(shot, "ribbon_caption_active");
    const CRect area = f.ribbon->GetCaptionAreaRect();
    const POINT free = at(CPoint(area.left + 4, ch / 2));
    const struct {
        const char* what;
        POINT where;
        COLORREF expected;
    } active[] = {
        {"the frame's left strip beside the band", {1, b + ch / 2}, F::topLeft[0]},
        {"no edge beside the band of a frame that is not flat", {b - 1, b + ch / 2}, F::topLeft[0]},
        {"the frame's top rows above the band", {shot.width / 2, 1}, F::topCenter[0]},
        {"the ribbon's caption band", free, F::topCenter[0]},
        {"close glyph, idle", at(f.CaptionButton(SC_CLOSE)->GetRect().CenterPoint()), F::glyph[0]},
        {"maximize glyph, idle", at(f.CaptionButton(SC_MAXIMIZE)->GetRect().CenterPoint()), F::glyph[0]},
        {"minimize glyph, idle", at(f.CaptionButton(SC_MINIMIZE)->GetRect().CenterPoint()), F::glyph[0]},
    };
    for (const auto& c : active)
        EXPECT_EQ(c.expected, shot.ColorAt(c.where.x, c.where.y)) << c.what;
    const CRect title = f.ribbon->GetCaptionTextRect();
    const POINT titleTopLeft = at(title.TopLeft()), titleBottomRight = at(title.BottomRight());
    const RECT titleOnScreen = {titleTopLeft.x, titleTopLeft.y, titleBottomRight.x, titleBottomRight.y};
    const int titlePixels = shot.CountColor(titleOnScreen, F::textActive);
    EXPECT_GT(titlePixels, 20) << "the title in the active caption colour";

    // A longer title: more of it on the screen, where the new place is.
    f.frame->SetWindowText(L"Scene 12 of the evening programme - Wall 1 - Orvanta");
    f.ribbon->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    shot = Capture(hwnd);
    const CRect longTitle = f.ribbon->GetCaptionTextRect();
    const POINT longTopLeft = at(longTitle.TopLeft()), longBottomRight = at(longTitle.BottomRight());
    EXPECT_GT(shot.CountColor(RECT{longTopLeft.x, longTopLeft.y, longBottomRight.x, longBottomRight.y}, F::textActive),
        titlePixels + 50);

    // Inactive: the caption's inactive state, the buttons drawn disabled.
    ::SendMessageW(hwnd, WM_NCACTIVATE, FALSE, 0);
    EXPECT_FALSE(f.Hook()->IsActive());
    shot = Capture(hwnd);
    testsupport::SavePixels(shot, "ribbon_caption_inactive");
    EXPECT_EQ(F::topCenter[1], shot.ColorAt(free.x, free.y));
    const POINT closeGlyph = at(f.CaptionButton(SC_CLOSE)->GetRect().CenterPoint());
    EXPECT_EQ(F::glyph[3], shot.ColorAt(closeGlyph.x, closeGlyph.y));
    EXPECT_GT(shot.CountColor(RECT{longTopLeft.x, longTopLeft.y, longBottomRight.x, longBottomRight.y}, F::textInactive),
        20);
    ::SendMessageW(hwnd, WM_NCACTIVATE, TRUE, 0);
}

TEST(RibbonCaptionInput, AClickOnTheCloseButtonPostsTheCloseCommand)
{
    toolkittest::SkinModule skin;
    ASSERT_TRUE(toolkittest::LoadFrameSkin(skin));
    RibbonCaptionFrame f;
    CKitControl* close = f.CaptionButton(SC_CLOSE);
    ASSERT_NE(nullptr, close);
    const HWND ribbon = f.ribbon->GetSafeHwnd();
    const CPoint over = close->GetRect().CenterPoint();

    // Hot under the pointer: the close button's own background and the hot glyph.
    testsupport::PlacePointer(ribbon, over);
    testsupport::MouseMove(ribbon, over);
    ASSERT_TRUE(PumpUntil([&] { return close->GetSelected() != 0; })) << "hot under the pointer";
    f.ribbon->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const testsupport::WindowPixels shot = Capture(f.frame->GetSafeHwnd());
    testsupport::SavePixels(shot, "ribbon_caption_hot_close");
    const POINT glyph = f.WindowPointOf(over);
    const POINT corner = f.WindowPointOf(CPoint(close->GetRect().left + 2, close->GetRect().bottom - 3));
    EXPECT_EQ(F::glyph[1], shot.ColorAt(glyph.x, glyph.y));
    EXPECT_EQ(F::closeBack[0], shot.ColorAt(corner.x, corner.y));

    // Over the caption's first row the frame's sizing cursor shows (the
    // frame's top border is the band's first rows).
    const int b = f.Hook()->GetBorderWidth();
    if (b < 5) {
        const CPoint top(f.ribbon->GetCaptionAreaRect().CenterPoint().x, 0);
        ASSERT_EQ(HTTOP, f.ribbon->HitTestCaption(top));
        testsupport::PlacePointer(ribbon, top);
        f.ribbon->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(ribbon), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(::LoadCursorW(nullptr, IDC_SIZENS), ::GetCursor());
        testsupport::PlacePointer(ribbon, over);
    }

    f.frame->commands.clear();
    // The press holds the button in a loop of its own until the release.
    testsupport::MouseClickInOneGo(ribbon, over);
    ASSERT_TRUE(PumpUntil([&] { return !f.frame->commands.empty(); })) << "the close command reached the frame";
    ASSERT_EQ(1u, f.frame->commands.size());
    EXPECT_EQ(WPARAM(SC_CLOSE), f.frame->commands[0]);
    testsupport::ParkPointer();
}

TEST(RibbonCaptionInput, AFlatFrameDrawsItsEdgesBesideTheBand)
{
    toolkittest::SkinModule skin;
    ASSERT_TRUE(toolkittest::LoadFrameSkin(skin, true, true, "FlatFrame = 1\r\n"));
    RibbonCaptionFrame f;
    testsupport::ParkPointer();
    const HWND hwnd = f.frame->GetSafeHwnd();
    const int b = f.Hook()->GetBorderWidth(), ch = f.ribbon->GetCaptionHeight();
    ASSERT_GT(b, 1);
    f.Hook()->RedrawFrame();
    testsupport::WindowPixels shot = Capture(hwnd);
    testsupport::SavePixels(shot, "ribbon_caption_flat_frame");
    const int y = b + ch / 2;
    EXPECT_EQ(F::borderActive[3], shot.ColorAt(b - 1, y)) << "left edge";
    EXPECT_EQ(F::borderActive[3], shot.ColorAt(shot.width - b, y)) << "right edge";
    EXPECT_EQ(F::topLeft[0], shot.ColorAt(b - 2, y)) << "the frame's strip outside the edge";

    ::SendMessageW(hwnd, WM_NCACTIVATE, FALSE, 0);
    shot = Capture(hwnd);
    EXPECT_EQ(F::borderInactive[3], shot.ColorAt(b - 1, y)) << "inactive";
    ::SendMessageW(hwnd, WM_NCACTIVATE, TRUE, 0);
}
