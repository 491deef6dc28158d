// Dragging a control between bars while customizing: the site's drag
// manager takes the mouse capture, so these tests run alone. The drag
// manager's own tests post the mouse messages to the capture window before
// the loop starts, with Ctrl held by real input where the drop should copy;
// the operator's drags (a press on a control while customizing, or with Alt
// on a tool bar) and the right button's context menu are driven with the
// real pointer and keys.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/ui/Menu.h"
#include "platform/ui/Wnd.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/toolkit/popup_script.h"
#include "toolkit/commandbars/CommandBarServices.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControlButton.h"
#include "toolkit/commandbars/KitControlPopup.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitCustomizeDragManager.h"
#include "toolkit/commandbars/KitInputManagers.h"
#include "toolkit/commandbars/KitPopupBar.h"

using namespace testsupport;

namespace {

// A drop target that logs the calls it gets and keeps the drop effect.
class TargetBar : public CKitCommandBar {
public:
    DWORD OnCustomizeDragEnter(CKitControl*, CPoint) override
    {
        m_log.push_back("enter");
        return DROPEFFECT_MOVE;
    }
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
            KeyButton(VK_CONTROL, true);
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
            KeyButton(VK_CONTROL, false);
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

// The drop lands where the button goes up, past the last move.
TEST_F(CustomizeDrag, TheDropLandsWhereTheButtonIsReleased)
{
    Post(WM_MOUSEMOVE, MK_LBUTTON, 100, 210);
    Post(WM_MOUSEMOVE, MK_LBUTTON, 110, 212);
    Post(WM_LBUTTONUP, 0, 140, 216);
    EXPECT_EQ(2, manager->DoDrag(control, FALSE));
    EXPECT_EQ((std::vector<std::string>{"enter", "over", "drop"}), target->m_log);
    EXPECT_EQ(CPoint(140 - 50, 216 - 200), target->m_ptDrop);
}

// Released off the bar the last move was over: the drop goes to no bar.
TEST_F(CustomizeDrag, AReleaseOffTheTargetDropsNowhere)
{
    Post(WM_MOUSEMOVE, MK_LBUTTON, 100, 210);
    Post(WM_LBUTTONUP, 0, 400, 300);
    EXPECT_EQ(0, manager->DoDrag(control, FALSE));
    EXPECT_EQ((std::vector<std::string>{"enter", "leave"}), target->m_log);
    EXPECT_EQ(nullptr, manager->GetTarget());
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

// The operator customizing with the mouse: two bars of the site, a source
// with controls 101 and 102 (102 begins a group) and a target with 201. A
// press on a control runs the site's drag loop, which holds this thread
// until the release, so a second thread drives the pointer.
class CustomizeByMouse : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400),
            nullptr, 0));
        site.SetSiteWindow(&frame);
        frame.SetForegroundWindow();
        frame.SetFocus();
    }
    void TearDown() override
    {
        DestroyBars();
        site.SetCustomizeContextMenu(nullptr);
        frame.DestroyWindow();
        ParkPointer();
    }
    void MakeBars()
    {
        DestroyBars();
        source = MakeBar(CRect(50, 50, 250, 80), {101, 102});
        source->GetControl(1)->SetBeginGroup(TRUE);
        target = MakeBar(CRect(50, 200, 250, 230), {201});
        // Held keys reach this thread (a press may have activated a bar
        // since), and the bars stay above the frame.
        frame.SetForegroundWindow();
        frame.SetFocus();
        for (CKitCommandBar* bar : {source, target})
            bar->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        PumpFor(20);
    }
    CKitCommandBar* MakeBar(CRect rcWindow, std::initializer_list<int> ids)
    {
        auto* bar = new CKitCommandBar();
        bar->SetSite(&site);
        int x = 10;
        for (int id : ids) {
            bar->GetControls()->Add(ControlTypeButton, id)->SetRect(CRect(x, 5, x + 30, 25));
            x += 30;
        }
        EXPECT_TRUE(bar->CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), L"bar", WS_POPUP | WS_VISIBLE, rcWindow,
            &frame, 0));
        return bar;
    }
    void DestroyBars()
    {
        for (CKitCommandBar** bar : {&source, &target}) {
            if (*bar == nullptr)
                continue;
            (*bar)->DestroyWindow();
            (*bar)->InternalRelease();
            *bar = nullptr;
        }
    }
    static std::vector<int> Ids(CKitCommandBar* bar)
    {
        std::vector<int> ids;
        for (int i = 0; i < bar->GetControlCount(); ++i)
            ids.push_back(bar->GetControl(i)->GetId());
        return ids;
    }
    // The window holding this thread's mouse capture, as another thread sees it.
    HWND CaptureOfThisThread() const
    {
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        ::GetGUIThreadInfo(m_nThread, &info);
        return info.hwndCapture;
    }
    // Presses on control 101, moves in two steps to "to" (a client point of
    // "toWnd") and releases there; "held" runs once the drag loop holds the
    // capture and "beforeRelease" before the release. False when the loop
    // never took the capture or kept it after the release.
    bool Drag(HWND toWnd, CPoint to, const std::function<void()>& held, const std::function<void()>& beforeRelease)
    {
        const HWND hSource = source->GetSafeHwnd();
        const HWND hFrame = frame.GetSafeHwnd();
        bool took = false, gaveBack = false;
        const bool ended = DriveBeside(
            [&] {
                MouseMove(hSource, {25, 15});
                if (held)
                    held();
                MouseButton(hSource, {25, 15}, true);
                took = WaitFor([&] { return CaptureOfThisThread() == hFrame; });
                MouseMoveReadBy(toWnd, {to.x - 10, to.y}, hFrame);
                MouseMoveReadBy(toWnd, to, hFrame);
                if (beforeRelease)
                    beforeRelease();
                MouseButton(toWnd, to, false);
                gaveBack = WaitFor([&] { return CaptureOfThisThread() == nullptr; });
            },
            [] {});
        PumpFor(50);
        return ended && took && gaveBack;
    }

    CWnd frame;
    CKitCommandBarSite site;
    CKitCommandBar* source = nullptr;
    CKitCommandBar* target = nullptr;
    const DWORD m_nThread = ::GetCurrentThreadId();
};

TEST_F(CustomizeByMouse, ADraggedControlMovesCopiesOrStays)
{
    struct Case {
        const char* name;
        BOOL customize;   // the site customizes (else Alt is held on the tool bar)
        WORD heldKey;     // pressed before the press, or (Ctrl) while dragging; released after the release
        bool toTarget;    // released over the target bar (else over no bar)
        WORD keyBefore;   // pressed and released before the release
        std::vector<int> sourceIds;
        std::vector<int> targetIds;
        BOOL secondBeginsGroup;  // 102 (first of the source after a move) keeps its group
    };
    const Case cases[] = {
        {"moved", TRUE, 0, true, 0, {102}, {201, 101}, FALSE},
        {"copied with Ctrl", TRUE, VK_CONTROL, true, 0, {101, 102}, {201, 101}, TRUE},
        {"Escape cancels", TRUE, 0, true, VK_ESCAPE, {101, 102}, {201}, TRUE},
        {"dropped on no bar", TRUE, 0, false, 0, {102}, {201}, FALSE},
        {"Alt on a tool bar", FALSE, VK_MENU, true, 0, {102}, {201, 101}, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeBars();
        site.SetCustomizeMode(c.customize);
        const HWND toWnd = c.toTarget ? target->GetSafeHwnd() : frame.GetSafeHwnd();
        // Right of the target's control: the copy goes after it.
        const CPoint to = c.toTarget ? CPoint(60, 15) : CPoint(400, 300);
        const bool altHeld = c.heldKey == VK_MENU;
        EXPECT_TRUE(Drag(
            toWnd, to, [&] { if (altHeld) KeyButton(VK_MENU, true); },
            [&] {
                if (c.heldKey == VK_CONTROL) {
                    KeyButton(VK_CONTROL, true);
                    MouseMoveReadBy(toWnd, to, frame.GetSafeHwnd());
                }
                if (c.keyBefore != 0)
                    PressKey(c.keyBefore);
            }));
        if (c.heldKey != 0)
            KeyButton(c.heldKey, false);
        PumpFor(50);
        EXPECT_EQ(c.sourceIds, Ids(source));
        EXPECT_EQ(c.targetIds, Ids(target));
        CKitControl* second = source->GetControls()->FindById(102);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(c.secondBeginsGroup, second->GetBeginGroup());
        // Alt's customizing ends with the drag.
        EXPECT_EQ(c.customize, site.IsCustomizeMode());
        EXPECT_TRUE(CKitMouseManager::GetInstance()->IsTrackedEmpty());
    }
}

// Bars that the dragged control refuses take no drop: a popup control's
// own submenu, and a tool bar for a control hosting a window (those go
// into popup bars only). The drag loop is the one a press on a control or
// the customize dialog starts; the operator drags with the real pointer
// from the source bar and releases over the bar.
TEST_F(CustomizeByMouse, ARefusedBarTakesNoDrop)
{
    MakeBars();
    site.SetCustomizeMode(TRUE);
    auto* popup = dynamic_cast<CKitControlPopup*>(source->GetControls()->Add(ControlTypePopup, 150));
    ASSERT_NE(popup, nullptr);
    popup->SetRect(CRect(70, 5, 100, 25));
    // The popup's submenu, open below the source bar: a popup bar of one command.
    auto* submenu = new CKitCommandBar();
    submenu->SetType(barTypePopup);
    submenu->SetSite(&site);
    submenu->GetControls()->Add(ControlTypeButton, 151)->SetRect(CRect(5, 5, 95, 25));
    ASSERT_TRUE(submenu->CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), L"submenu", WS_POPUP | WS_VISIBLE,
        CRect(300, 100, 400, 160), &frame, 0));
    popup->SetCommandBar(submenu);  // takes our reference
    auto* custom = new CKitControlCustom();  // as the customize dialog lists it

    struct Case {
        const char* name;
        CKitControl* dragged;
        BOOL fromOutside;
        CKitCommandBar* to;
        int result;
        std::vector<int> submenuIds;
        std::vector<int> targetIds;
    };
    const Case cases[] = {
        {"a popup onto its own submenu", popup, FALSE, submenu, 0, {151}, {201}},
        {"a custom control onto a tool bar", custom, TRUE, target, 0, {151}, {201}},
        {"a custom control into a popup bar", custom, TRUE, submenu, 1, {0, 151}, {201}},
        {"a popup onto another bar", popup, FALSE, target, 2, {0, 151}, {201, 150}},
    };
    // The operator's press comes before the drag loop starts, as it does
    // when a press on a control or in the customize dialog starts it: the
    // loop reads a move without the left button as the release. A plain
    // window of the frame holds the capture for the press, so that it
    // reaches no bar (one on a control would start the bar's own drag).
    CWnd pad;
    ASSERT_TRUE(pad.CreateEx(0, AfxRegisterWndClass(0), L"pad", WS_CHILD | WS_VISIBLE, CRect(500, 320, 560, 380),
        &frame, 0));
    const HWND hSource = source->GetSafeHwnd();
    const HWND hFrame = frame.GetSafeHwnd();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND hTo = c.to->GetSafeHwnd();
        const CPoint to(60, 15);
        PlacePointer(hSource, {85, 15});
        pad.SetCapture();
        int result = -1;
        bool pressed = false, took = false, gaveBack = false;
        const bool ended = DriveBeside(
            [&] {
                MouseButton(hSource, {85, 15}, true);
                took = WaitFor([&] { return CaptureOfThisThread() == hFrame; });
                MouseMoveReadBy(hTo, {to.x - 10, to.y}, hFrame);
                MouseMoveReadBy(hTo, to, hFrame);
                MouseButton(hTo, to, false);
                gaveBack = WaitFor([&] { return CaptureOfThisThread() == nullptr; });
            },
            [&] {
                // Once this thread has read the press, the moves it has
                // not read yet (the reports of the pointer placed above
                // come late under load) are all stamped with the button
                // held.
                pressed = PumpUntil([] { return ::GetKeyState(VK_LBUTTON) < 0; });
                if (pressed)
                    result = site.GetDragManager()->DoDrag(c.dragged, c.fromOutside);
            });
        PumpFor(50);
        EXPECT_TRUE(ended && pressed && took && gaveBack);
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.submenuIds, Ids(submenu));
        EXPECT_EQ(c.targetIds, Ids(target));
        EXPECT_EQ(nullptr, site.GetDragManager()->GetTarget());
    }
    custom->InternalRelease();
    submenu->DestroyWindow();
    pad.DestroyWindow();
}

TEST_F(CustomizeByMouse, TheRightButtonSelectsTheControlAndShowsTheSitesMenuThere)
{
    InstallPopupBarFactory();
    MakeBars();
    site.SetCustomizeMode(TRUE);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenuW(MF_STRING, 301, L"&Delete");
    menu.AppendMenuW(MF_STRING, 302, L"&Begin a group");
    CKitPopupBar* popup = CreatePopupBarObject(nullptr);
    ASSERT_NE(popup, nullptr);
    popup->FillFromMenu(&menu);
    site.SetCustomizeContextMenu(popup);
    popup->InternalRelease();

    const CPoint at(55, 15);  // on control 102
    CPoint screen = at;
    source->ClientToScreen(&screen);
    CRect rcShown;
    CKitControl* selectedThen = nullptr;
    toolkittest::PopupScript script;
    script.Add([] { return toolkittest::VisiblePopups().size() == 1; });
    script.Add([&] {
        ::GetWindowRect(toolkittest::VisiblePopups()[0], &rcShown);
        selectedThen = site.GetCustomizeSelection();
        PressKey(VK_ESCAPE);
        return true;
    });
    script.Start();
    MouseRightClick(source->GetSafeHwnd(), at);
    EXPECT_TRUE(PumpUntil([&] { return script.Finished() && toolkittest::VisiblePopups().empty(); }));
    script.Stop();
    EXPECT_FALSE(script.TimedOut());
    EXPECT_EQ(source->GetControl(1), selectedThen);
    EXPECT_EQ(screen, rcShown.TopLeft());
    EXPECT_EQ(source->GetControl(1), site.GetCustomizeSelection());

    // Outside customize mode the right button selects nothing and no menu shows.
    site.SetCustomizeSelection(nullptr);
    site.SetCustomizeMode(FALSE);
    MouseRightClick(source->GetSafeHwnd(), at);
    PumpFor(100);
    EXPECT_TRUE(toolkittest::VisiblePopups().empty());
    EXPECT_EQ(nullptr, site.GetCustomizeSelection());
    SetPopupBarFactory(nullptr);
}

} // namespace
