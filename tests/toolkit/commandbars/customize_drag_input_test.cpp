// Dragging a control between bars while customizing: the site's drag
// manager takes the mouse capture, so these tests run alone. The mouse
// messages are posted to the capture window before the loop starts; Ctrl
// is held with real input where the drop should copy.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Wnd.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitCustomizeDragManager.h"

using namespace testsupport;

namespace {

// A drop target that logs the calls it gets and keeps the drop effect.
class TargetBar : public CKitCommandBar {
public:
    void OnCustomizeDragEnter(CKitControl*, CPoint) override { m_log.push_back("enter"); }
    void OnCustomizeDragLeave() override { m_log.push_back("leave"); }
    DWORD OnCustomizeDragOver(CKitControl*, CPoint) override
    {
        m_log.push_back("over");
        return 0;
    }
    void OnCustomizeDrop(CKitControl*, DWORD& dropEffect, CPoint ptDrop, CPoint) override
    {
        m_log.push_back("drop");
        m_effect = dropEffect;
        m_ptDrop = ptDrop;
    }
    std::vector<std::string> m_log;
    DWORD m_effect = 99;
    CPoint m_ptDrop;
};

class CustomizeDrag : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400),
            nullptr, 0));
        site.SetSiteWindow(&frame);
        source->SetSite(&site);
        target->SetSite(&site);
        control = source->GetControls()->Add(ControlTypeButton, 101);
        ASSERT_TRUE(source->CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), L"source", WS_POPUP | WS_VISIBLE,
            CRect(50, 50, 250, 80), &frame, 0));
        ASSERT_TRUE(target->CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), L"target", WS_POPUP | WS_VISIBLE,
            CRect(50, 200, 250, 230), &frame, 0));
        manager = site.GetDragManager();
        ASSERT_TRUE(manager->IsRegistered(target));  // bars register with their windows
        MouseMove(frame.GetSafeHwnd(), {60, 60});     // the drag starts over the source bar
    }
    void TearDown() override
    {
        source->DestroyWindow();
        target->DestroyWindow();
        EXPECT_FALSE(manager->IsRegistered(target));
        source->InternalRelease();
        target->InternalRelease();
        frame.DestroyWindow();
    }
    void Post(UINT message, WPARAM wParam, int x, int y) { frame.PostMessage(message, wParam, MAKELPARAM(x, y)); }

    CWnd frame;
    CKitCommandBarSite site;
    CKitCommandBar* source = new CKitCommandBar();
    TargetBar* target = new TargetBar();
    CKitControl* control = nullptr;
    CKitCustomizeDragManager* manager = nullptr;
};

TEST_F(CustomizeDrag, TheDropMovesCopiesOrCancels)
{
    struct Case {
        const char* name;
        BOOL ctrl;
        BOOL fromOutside;
        std::vector<UINT> ends;  // what follows the move over the target
        int result;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"moved", FALSE, FALSE, {WM_LBUTTONUP}, 2, {"enter", "over", "drop"}},
        {"copied with Ctrl", TRUE, FALSE, {WM_LBUTTONUP}, 1, {"enter", "over", "drop"}},
        {"copied from the dialog", FALSE, TRUE, {WM_LBUTTONUP}, 1, {"enter", "over", "drop"}},
        {"Escape", FALSE, FALSE, {WM_KEYDOWN}, 5, {"enter", "over", "leave"}},
        {"right button", FALSE, FALSE, {WM_RBUTTONDOWN}, 5, {"enter", "over", "leave"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target->m_log.clear();
        if (c.ctrl) {
            INPUT down = {};
            down.type = INPUT_KEYBOARD;
            down.ki.wVk = VK_CONTROL;
            ::SendInput(1, &down, sizeof(down));
            PumpFor(50);
        }
        Post(WM_MOUSEMOVE, MK_LBUTTON, 100, 210);  // enter the target
        Post(WM_MOUSEMOVE, MK_LBUTTON, 110, 212);  // over it
        for (UINT end : c.ends)
            Post(end, end == WM_KEYDOWN ? VK_ESCAPE : 0, 110, 212);
        EXPECT_EQ(c.result, manager->DoDrag(control, c.fromOutside));
        EXPECT_EQ(c.log, target->m_log);
        if (c.result != 5) {
            EXPECT_EQ(static_cast<DWORD>(c.result), target->m_effect);
            EXPECT_EQ(CPoint(110 - 50, 212 - 200), target->m_ptDrop);
        }
        EXPECT_EQ(nullptr, manager->GetTarget());
        EXPECT_EQ(nullptr, ::GetCapture());
        if (c.ctrl) {
            INPUT up = {};
            up.type = INPUT_KEYBOARD;
            up.ki.wVk = VK_CONTROL;
            up.ki.dwFlags = KEYEVENTF_KEYUP;
            ::SendInput(1, &up, sizeof(up));
            PumpFor(50);
        }
    }
}

TEST_F(CustomizeDrag, NoTargetAndNoMove)
{
    // Released over no bar: nothing happens (0); released before any move: cancelled (5).
    Post(WM_MOUSEMOVE, MK_LBUTTON, 400, 300);
    Post(WM_LBUTTONUP, 0, 400, 300);
    EXPECT_EQ(0, manager->DoDrag(control, FALSE));
    Post(WM_LBUTTONUP, 0, 100, 210);
    EXPECT_EQ(5, manager->DoDrag(control, FALSE));
    EXPECT_TRUE(target->m_log.empty());

    // A bar that may not be customized takes no drop.
    target->SetCustomizable(FALSE);
    Post(WM_MOUSEMOVE, MK_LBUTTON, 100, 210);
    Post(WM_LBUTTONUP, 0, 100, 210);
    EXPECT_EQ(0, manager->DoDrag(control, FALSE));
    EXPECT_EQ(std::vector<std::string>{"enter"}, target->m_log);
}

TEST_F(CustomizeDrag, LeavingTheTargetAndTheCursors)
{
    HCURSOR noDrop = ::LoadCursorW(nullptr, IDC_NO);
    HCURSOR move = ::LoadCursorW(nullptr, IDC_SIZEALL);
    HCURSOR copy = ::LoadCursorW(nullptr, IDC_CROSS);
    manager->SetCursors(noDrop, move, copy);
    manager->DragOver(CPoint(100, 210));
    EXPECT_EQ(target, manager->GetTarget());
    EXPECT_EQ(copy, manager->GetCurrentCursor());  // not moving (no drag runs)
    manager->DragOver(CPoint(400, 300));
    EXPECT_EQ(nullptr, manager->GetTarget());
    EXPECT_EQ(noDrop, manager->GetCurrentCursor());
    EXPECT_EQ((std::vector<std::string>{"enter", "leave"}), target->m_log);
}

} // namespace
