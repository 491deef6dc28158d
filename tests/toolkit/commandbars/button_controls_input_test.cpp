// The button's press-and-track loop with the real pointer: a tool-bar button
// runs on release inside, not when released outside, and a repeating button
// sends its command at once and then every interval while held, and none on
// release. The loop holds the capture on this thread, so the rest of each
// gesture comes from a helper thread at set times. They drive the real
// pointer (placed by each test): they run alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/app/FrameWnd.h"
#include "platform/ui/MessageMap.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControlButton.h"
#include "toolkit/commandbars/KitControls.h"

using namespace testsupport;

namespace {

const int kCommand = 201;

// Counts the commands it receives (read by the helper thread too).
class HostFrame : public CFrameWnd {
public:
    std::atomic<int> commands{0};

protected:
    void OnCommandAny(UINT /*nID*/) { ++commands; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HostFrame, CFrameWnd)
    ON_COMMAND_RANGE(kCommand, kCommand, OnCommandAny)
END_MESSAGE_MAP()

// A bar that hands a left-button press to the control under it and records
// when that control's loop has ended.
class PressBar : public CKitCommandBar {
public:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == WM_LBUTTONDOWN) {
            const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            pressStarted = ::GetTickCount();
            for (int i = 0; i < GetControlCount(); ++i)
                if (GetControl(i)->GetRect().PtInRect(pt))
                    GetControl(i)->OnLButtonDown(pt);
            pressEnded = true;
            *pResult = 0;
            return TRUE;
        }
        return CKitCommandBar::OnWndMsg(message, wParam, lParam, pResult);
    }
    bool pressEnded = false;
    std::atomic<DWORD> pressStarted{0};  // when the press reached the bar
};

// One injected pointer event, due at "at" milliseconds after the press
// reached the bar.
struct Step {
    DWORD at;
    POINT screen;
    DWORD flags;
};

void SendPointer(POINT screen, DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
    input.mi.dx = LONG((screen.x * 65535LL + width / 2) / (width - 1));
    input.mi.dy = LONG((screen.y * 65535LL + height / 2) / (height - 1));
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    ::SendInput(1, &input, sizeof(input));
}

class ButtonPressTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame->Create(nullptr, L"buttons", WS_POPUP | WS_VISIBLE, CRect(60, 60, 460, 260)));
        site = new CKitCommandBarSite(frame);
        bar->SetSite(site);
        bar->SetType(barTypeNormal);
        bar->SetPositionValue(barTop);
        button = bar->GetControls()->Add(ControlTypeButton, kCommand);
        button->SetCaption(L"Step");
        button->SetRect(CRect(10, 2, 60, 26));
        ASSERT_TRUE(bar->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), L"bar",
            WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 30), frame, 59401));
        frame->SetForegroundWindow();
        PumpMessages();
    }
    void TearDown() override
    {
        ::ReleaseCapture();
        bar->DestroyWindow();
        bar->InternalRelease();
        frame->DestroyWindow();
        site->InternalRelease();
        ParkPointer();
    }
    POINT Screen(POINT client) const
    {
        ::ClientToScreen(bar->GetSafeHwnd(), &client);
        return client;
    }
    // Presses the left button at a client point and lets the helper thread
    // play the rest; returns when the press loop has ended. commandsAtRelease
    // is the count the moment the release was sent.
    void Press(POINT client, const std::vector<Step>& rest)
    {
        PlacePointer(bar->GetSafeHwnd(), client);
        bar->pressEnded = false;
        bar->pressStarted = 0;
        SendPointer(Screen(client), MOUSEEVENTF_LEFTDOWN);
        std::thread player([this, rest] {
            // Timed from the press as the bar saw it, so a busy machine
            // does not shorten the hold.
            const DWORD sent = ::GetTickCount();
            while (bar->pressStarted.load() == 0 && ::GetTickCount() - sent < 5000)
                ::Sleep(1);
            const DWORD start = bar->pressStarted.load() != 0 ? bar->pressStarted.load() : ::GetTickCount();
            for (const Step& step : rest) {
                const DWORD now = ::GetTickCount() - start;
                if (step.at > now)
                    ::Sleep(step.at - now);
                if ((step.flags & MOUSEEVENTF_LEFTUP) != 0)
                    commandsAtRelease = frame->commands.load();
                SendPointer(step.screen, step.flags);
            }
        });
        const bool ended = PumpUntil([this] { return bar->pressEnded; }, 5000);
        player.join();
        ASSERT_TRUE(ended);
    }

    HostFrame* frame = new HostFrame();
    CKitCommandBarSite* site = nullptr;
    PressBar* bar = new PressBar();
    CKitControl* button = nullptr;
    std::atomic<int> commandsAtRelease{-1};
};

TEST_F(ButtonPressTest, ToolBarButtonRunsOnReleaseInsideOnly)
{
    const POINT inside{30, 14};
    Press(inside, {{120, Screen(inside), MOUSEEVENTF_LEFTUP}});
    EXPECT_EQ(0, commandsAtRelease.load());  // nothing on press
    EXPECT_EQ(1, frame->commands.load());
    EXPECT_EQ(0, button->GetPressed());
    EXPECT_EQ(nullptr, CWnd::GetCapture());

    // Dragged off and released outside: nothing, and drawn unpressed.
    const POINT outside{150, 14};
    Press(inside, {{60, Screen(POINT{40, 14}), 0}, {120, Screen(outside), 0}, {180, Screen(outside), MOUSEEVENTF_LEFTUP}});
    EXPECT_EQ(1, frame->commands.load());
    EXPECT_EQ(0, button->GetPressed());
    EXPECT_EQ(0, button->GetSelected());
}

TEST_F(ButtonPressTest, RepeatingButtonSendsWhileHeldAndNothingOnRelease)
{
    button->SetExecuteOnPressInterval(100);
    const POINT inside{30, 14};
    Press(inside, {{550, Screen(inside), MOUSEEVENTF_LEFTUP}});
    // Once at the press, then at 100, 200, ... 500 ms.
    const int sent = frame->commands.load();
    EXPECT_GE(sent, 5);
    EXPECT_LE(sent, 6);
    EXPECT_EQ(commandsAtRelease.load(), sent);  // none on release
    // The repeat is over: two and a half intervals bring nothing more.
    PumpFor(250);
    EXPECT_EQ(sent, frame->commands.load());
    EXPECT_EQ(0, button->GetPressed());
    EXPECT_EQ(nullptr, CWnd::GetCapture());
}

} // namespace
