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
    const POINT over = frame.ClientPoint(rcClose.CenterPoint());
    const POINT outside = frame.ClientPoint(POINT{rcClose.left - 40, rcClose.CenterPoint().y});

    const struct {
        const char* what;
        POINT release;
        bool closes;
    } cases[] = {
        {"released outside", outside, false},
        {"released over the button", over, true},
    };
    for (const auto& c : cases) {
        FrameWindow::Commands().clear();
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
