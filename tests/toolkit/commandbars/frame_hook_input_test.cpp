// The frame hook's caption buttons under the real pointer: a press on the
// close button, moved off and released outside, sends nothing; pressed and
// released over it, the close command. The press runs the button's loop on
// this thread, so the moves and the release come from a helper thread.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/commandbars/frame_fixture.h"
#include "tests/toolkit/commandbars/frame_skin.h"

using testsupport::MouseButton;
using testsupport::MouseMove;
using testsupport::PlacePointer;
using testsupport::PumpUntil;
using toolkittest::FrameWindow;

namespace {

// Waits (without pumping: this runs beside the button's loop) until the
// condition holds; false after two seconds.
template <class Condition>
bool WaitFor(Condition done)
{
    for (int i = 0; i < 200; ++i) {
        if (done())
            return true;
        ::Sleep(10);
    }
    return false;
}

// The window as the screen shows it, once what was drawn into it has
// reached the screen (the display is updated as messages are handled).
testsupport::WindowPixels Capture(HWND hWnd)
{
    testsupport::PumpMessages();
    return testsupport::CaptureWindow(hWnd);
}

} // namespace

TEST(FrameHookInput, CaptionButtonReleasedOutsideSendsNothingReleasedOverItCloses)
{
    toolkittest::SkinModule skin;
    ASSERT_TRUE(toolkittest::LoadFrameSkin(skin));
    FrameWindow frame(5);
    CKitCommandBarsFrameHook* hook = frame.Hook();
    ASSERT_FALSE(hook->IsDwmEnabled());
    CKitControl* close = frame.Button(SC_CLOSE);
    const CRect rcClose = close->GetRect();
    const POINT outside = frame.ClientPoint(POINT{rcClose.left - 40, rcClose.CenterPoint().y});
    // Each press at its own end of the button: two presses at one point in
    // quick succession would make a double click.
    const POINT nearLeft = frame.ClientPoint(POINT{rcClose.left + 2, rcClose.CenterPoint().y});
    const POINT nearRight = frame.ClientPoint(POINT{rcClose.right - 3, rcClose.CenterPoint().y});

    const struct {
        const char* what;
        POINT press, release;
        bool closes;
    } cases[] = {
        {"released outside", nearLeft, outside, false},
        {"released over the button", nearRight, nearRight, true},
    };
    for (const auto& c : cases) {
        FrameWindow::Commands().clear();
        const POINT over = c.press;
        PlacePointer(frame.hwnd, over);
        MouseMove(frame.hwnd, over);
        ASSERT_TRUE(PumpUntil([&] { return hook->GetSelected() == close; })) << c.what << ": hot under the pointer";
        std::atomic<bool> sawPressed{false}, sawReleasedLook{false};
        std::thread driver([&] {
            sawPressed = WaitFor([&] { return hook->IsButtonPressed() != FALSE; });
            if (!c.closes) {
                MouseMove(frame.hwnd, outside);
                // Off the button it no longer shows pressed.
                sawReleasedLook = WaitFor([&] { return hook->IsButtonPressed() == FALSE; });
            }
            MouseButton(frame.hwnd, c.release, false);
        });
        MouseButton(frame.hwnd, over, true);
        ASSERT_TRUE(PumpUntil([&] { return ::GetCapture() == nullptr && !hook->IsButtonPressed(); })) << c.what;
        driver.join();
        EXPECT_TRUE(sawPressed) << c.what << ": the press holds the button down";
        if (!c.closes) {
            EXPECT_TRUE(sawReleasedLook) << c.what;
        }
        testsupport::PumpFor(50);
        if (c.closes) {
            ASSERT_EQ(1u, FrameWindow::Commands().size()) << c.what;
            EXPECT_EQ(WPARAM(SC_CLOSE), FrameWindow::Commands()[0]) << c.what;
        } else {
            EXPECT_TRUE(FrameWindow::Commands().empty()) << c.what;
        }
    }
    testsupport::ParkPointer();
}

// The skinned frame as the screen shows it (read back from the screen, so
// this runs alone too): border columns, bottom rows, caption strips,
// caption buttons and text, the rounded corner, then the inactive frame and
// a hot button.
TEST(FrameHookInput, SkinnedFrameOnTheScreen)
{
    using F = toolkittest::FrameSkinColors;
    toolkittest::SkinModule skin;
    ASSERT_TRUE(toolkittest::LoadFrameSkin(skin));
    FrameWindow frame(5);
    CKitCommandBarsFrameHook* hook = frame.Hook();
    testsupport::ParkPointer();
    hook->RedrawFrame();
    testsupport::PumpMessages();
    const int b = hook->GetBorderWidth(), H = hook->GetCaptionHeight();
    const CRect close = frame.Button(SC_CLOSE)->GetRect(), maximize = frame.Button(SC_MAXIMIZE)->GetRect();
    ASSERT_GT(b, 3);

    testsupport::WindowPixels shot = Capture(frame.hwnd);
    testsupport::SavePixels(shot, "skinned_frame_active");
    const int w = shot.width, h = shot.height, y = H + 20;
    const struct {
        const char* what;
        POINT at;
        COLORREF expected;
    } active[] = {
        {"left column 0", {0, y}, F::borderActive[0]},
        {"left column 1", {1, y}, F::borderActive[1]},
        {"left column 2", {2, y}, F::borderActive[2]},
        {"left inner band", {b - 1, y}, F::borderActive[3]},
        {"right column 0", {w - 1, y}, F::borderActive[0]},
        {"right column 1", {w - 2, y}, F::borderActive[1]},
        {"right inner band", {w - b, y}, F::borderActive[3]},
        {"last row", {w / 2, h - 1}, F::borderActive[0]},
        {"bottom band", {w / 2, h - 2}, F::borderActive[3]},
        {"caption, left strip", {2, H / 2}, F::topLeft[0]},
        {"caption, middle", {w / 2, H - 2}, F::topCenter[0]},
        {"caption, right strip", {w - 2, H / 2}, F::topRight[0]},
        {"close glyph, idle", close.CenterPoint(), F::glyph[0]},
        {"maximise glyph, idle", maximize.CenterPoint(), F::glyph[0]},
        {"client", {w / 2, h / 2}, FrameWindow::kClient},
    };
    for (const auto& c : active)
        EXPECT_EQ(c.expected, shot.ColorAt(c.at.x, c.at.y)) << c.what;
    EXPECT_NE(F::topLeft[0], shot.ColorAt(0, 0)) << "the rounded corner lies outside the window";
    const RECT text = {30, b, close.left - b, H - 3};
    EXPECT_GT(shot.CountColor(text, F::textActive), 20) << "the caption text";
    EXPECT_EQ(0, shot.CountColor(text, F::textTitle)) << "a window that is no frame draws its text in one piece";

    // Inactive: the inactive colours, and buttons drawn disabled.
    ::SendMessageW(frame.hwnd, WM_NCACTIVATE, FALSE, 0);
    EXPECT_FALSE(hook->IsActive());
    shot = Capture(frame.hwnd);
    testsupport::SavePixels(shot, "skinned_frame_inactive");
    EXPECT_EQ(F::borderInactive[0], shot.ColorAt(0, y));
    EXPECT_EQ(F::borderInactive[3], shot.ColorAt(b - 1, y));
    EXPECT_EQ(F::topLeft[1], shot.ColorAt(2, H / 2));
    EXPECT_EQ(F::glyph[3], shot.ColorAt(close.CenterPoint().x, close.CenterPoint().y));
    EXPECT_GT(shot.CountColor(text, F::textInactive), 20);

    // Active again, with the pointer over the close button: hot.
    ::SendMessageW(frame.hwnd, WM_NCACTIVATE, TRUE, 0);
    const POINT over = frame.ClientPoint(close.CenterPoint());
    PlacePointer(frame.hwnd, over);
    MouseMove(frame.hwnd, over);
    ASSERT_TRUE(PumpUntil([&] { return hook->GetSelected() == frame.Button(SC_CLOSE); }));
    shot = Capture(frame.hwnd);
    testsupport::SavePixels(shot, "skinned_frame_hot_close");
    EXPECT_EQ(F::closeBack[0], shot.ColorAt(close.left + 2, close.bottom - 3)) << "the close button's own background";
    EXPECT_EQ(F::glyph[1], shot.ColorAt(close.CenterPoint().x, close.CenterPoint().y));
    EXPECT_EQ(F::glyph[0], shot.ColorAt(maximize.CenterPoint().x, maximize.CenterPoint().y));
    // Leaving the button clears the hot look (the hook's timer notices).
    testsupport::ParkPointer();
    EXPECT_TRUE(PumpUntil([&] { return hook->GetSelected() == nullptr; }));
}
