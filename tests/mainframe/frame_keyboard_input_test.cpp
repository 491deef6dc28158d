// The main window by keyboard from any focus, under real keys (SendInput),
// against the emulator's 2 x 2 wall: Alt and F10 show the ribbon's key tips
// from either port tree; the Menu key and Shift+F10 open the menu of the
// selected port or wall window, at it, whatever lies under the pointer;
// Tab and Shift+Tab leave the wall's selection alone; a click on the wall
// takes the keyboard back from the source tree, so the arrow keys move the
// selected window; F6 stops once on each region that shows the focus, in
// the order the regions stand in now; a tool bar's keyboard-hot button
// shows its caption, is not drawn as chosen beside the checked wall, and
// goes back to its plain look when the focus leaves.
// It drives the shared pointer and the focus, so this program runs alone.
#include "device/InputManager.h"
#include "mainframe/MainFrameIds.h"
#include "mainframe/WindowAccessors.h"
#include "mainframe/MainFrm.h"
#include "platform/frame/ContextMenuManager.h"
#include "startup/InitialManager.h"
#include "tests/mainframe/frame_fixture.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonFacadeAdapter.h"
#include "wall/DrawWndObj.h"
#include "wall/DrawWndPage.h"
#include "wall/GridView.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::PressKey;
using testsupport::PumpFor;
using testsupport::PumpUntil;

// What the menu tracker was asked: how often, and where; it answers the
// command the test chose.
int g_trackCalls = 0;
POINT g_trackedAt = {};
UINT g_choice = 0;

UINT RecordingTracker(HMENU, UINT, int x, int y, HWND)
{
    ++g_trackCalls;
    g_trackedAt = {x, y};
    return g_choice;
}

void ShiftChord(WORD key)
{
    testsupport::KeyButton(VK_SHIFT, true);
    PressKey(key);
    testsupport::KeyButton(VK_SHIFT, false);
}

class FrameKeyboardInputTest : public frametest::FrameTest {
protected:
    FrameKeyboardInputTest() : FrameTest("OrvantaKeysInput.") {}

    void SetUp() override
    {
        FrameTest::SetUp();
        UseWallDevice();
        g_trackCalls = 0;
        g_choice = 0;
        AfxSetPopupTracker(&RecordingTracker);
        ConnectTcp();
        frame = OpenFrame();
        ASSERT_NE(nullptr, frame);
        ASSERT_TRUE(PlaceAndReadOut(frame));
        view = GetGridView();
        ASSERT_NE(nullptr, view);
        page = view->GetWallPage();
        ASSERT_TRUE(PumpUntil([&] { return page->GetCurWindowCount() == 3; }, 5000)) << "the wall's windows";
        PumpFor(200);
    }

    void TearDown() override
    {
        if (CKitCommandBarSite* site = KitGetFacadeRibbonSite(frame->GetRibbonBar()))
            site->HideKeyboardTips();
        AfxSetPopupTracker(nullptr);
        testsupport::ParkPointer();
        FrameTest::TearDown();
    }

    // The wall's windows in layer order, bottom first.
    std::vector<CDrawWndObj*> Windows() const
    {
        std::vector<CDrawWndObj*> list;
        CWndArray* windows = page->GetCurWindowArray();
        for (INT_PTR i = 0; i < windows->GetSize(); ++i)
            list.push_back(windows->GetAt(i));
        return list;
    }
    // A window's rectangle in the view's client coordinates.
    CRect ClientRect(CDrawWndObj* window) const
    {
        CRect rect = window->GetViewRect();
        rect.OffsetRect(-view->GetScrollPosition());
        return rect;
    }

    CMainFrame* frame = nullptr;
    CGridView* view = nullptr;
    CDrawWndPage* page = nullptr;
};

TEST_F(FrameKeyboardInputTest, AltAndFTenShowTheKeyTipsFromEitherPortTree)
{
    CKitRibbonBar* ribbon = KitGetFacadeRibbon(frame->GetRibbonBar());
    CKitCommandBarSite* site = KitGetFacadeRibbonSite(frame->GetRibbonBar());
    ASSERT_NE(nullptr, ribbon);
    ASSERT_NE(nullptr, site);
    struct Case {
        const char* name;
        int category;  // the output pane shows with the second category
        CZelTreeCtrl& tree;
        WORD key;
    };
    const Case cases[] = {{"source tree, Alt", 0, frame->GetSourceTree(), VK_MENU},
                          {"source tree, F10", 0, frame->GetSourceTree(), VK_F10},
                          {"output tree, Alt", 1, frame->GetOutputTree(), VK_MENU},
                          {"output tree, F10", 1, frame->GetOutputTree(), VK_F10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->GetRibbonBar().SetActiveCategory(frame->GetRibbonBar().GetCategory(c.category));
        PumpFor(100);
        ASSERT_TRUE(c.tree.IsWindowVisible());
        CRect label;
        ASSERT_TRUE(c.tree.GetItemRect(c.tree.GetRootItem(), &label, TRUE));
        testsupport::MouseClickInOneGo(c.tree.m_hWnd, label.CenterPoint());
        ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == c.tree.m_hWnd; }, 2000));
        PressKey(c.key);
        EXPECT_TRUE(PumpUntil([&] { return site->GetKeyboardTipLevel(ribbon) == 1; }, 3000)) << "no key tips";
        PressKey(VK_ESCAPE);
        EXPECT_TRUE(PumpUntil([&] { return site->GetKeyboardTips().empty() && !ribbon->IsTrackingMode(); }, 3000));
    }
}

TEST_F(FrameKeyboardInputTest, TheMenuKeyOpensTheSelectedPortsMenuAtItNotThePointers)
{
    struct Case {
        const char* name;
        int category;
        CZelTreeCtrl& tree;
        bool shiftFTen;  // else the Menu key
    };
    const Case cases[] = {{"source tree, Menu key", 0, frame->GetSourceTree(), false},
                          {"source tree, Shift+F10", 0, frame->GetSourceTree(), true},
                          {"output tree, Menu key", 1, frame->GetOutputTree(), false},
                          {"output tree, Shift+F10", 1, frame->GetOutputTree(), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->GetRibbonBar().SetActiveCategory(frame->GetRibbonBar().GetCategory(c.category));
        PumpFor(100);
        CZelTreeCtrl& tree = c.tree;
        ASSERT_TRUE(tree.IsWindowVisible());
        // The third port selected by a click, the pointer then over the first.
        HTREEITEM first = tree.GetRootItem();
        HTREEITEM third = tree.GetNextSiblingItem(tree.GetNextSiblingItem(first));
        ASSERT_NE(nullptr, third);
        CRect firstLabel, thirdLabel;
        ASSERT_TRUE(tree.GetItemRect(first, &firstLabel, TRUE));
        ASSERT_TRUE(tree.GetItemRect(third, &thirdLabel, TRUE));
        testsupport::MouseClickInOneGo(tree.m_hWnd, thirdLabel.CenterPoint());
        ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == tree.m_hWnd && tree.GetSelectedItem() == third; }, 2000));
        testsupport::PlacePointer(tree.m_hWnd, firstLabel.CenterPoint());
        g_trackCalls = 0;
        if (c.shiftFTen)
            ShiftChord(VK_F10);
        else
            PressKey(VK_APPS);
        ASSERT_TRUE(PumpUntil([] { return g_trackCalls > 0; }, 3000)) << "no menu opened";
        EXPECT_EQ(1, g_trackCalls);
        EXPECT_EQ(third, tree.GetSelectedItem()) << "the selection stays";
        const int port = tree.PortNumberOfItem(third);
        EXPECT_EQ(port, c.category == 0 ? CurrentSourceNumber.load() : CurrentOutputNumber.load())
            << "the menu is the selected port's";
        CRect screenLabel = thirdLabel;
        tree.ClientToScreen(&screenLabel);
        EXPECT_TRUE(screenLabel.PtInRect(g_trackedAt)) << "the menu opens at the selected port";
    }
}

TEST_F(FrameKeyboardInputTest, TheMenuKeyOpensTheSelectedWindowsMenuAtItNotThePointers)
{
    std::vector<CDrawWndObj*> windows = Windows();
    CDrawWndObj* bottom = windows.front();
    CDrawWndObj* top = windows.back();
    page->SelectWindow(bottom);
    view->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == view->m_hWnd; }, 2000));
    // The pointer rests on the top window, away from the selected one's
    // visible part.
    testsupport::PlacePointer(view->m_hWnd, ClientRect(top).CenterPoint());
    g_choice = 32924;  // "Lock the window"
    for (bool shiftFTen : {false, true}) {
        SCOPED_TRACE(shiftFTen ? "Shift+F10" : "Menu key");
        g_trackCalls = 0;
        const int locked = bottom->locked;
        if (shiftFTen)
            ShiftChord(VK_F10);
        else
            PressKey(VK_APPS);
        ASSERT_TRUE(PumpUntil([] { return g_trackCalls > 0; }, 3000)) << "no menu opened";
        EXPECT_EQ(1, g_trackCalls);
        EXPECT_NE(locked, bottom->locked) << "the selected window's command";
        EXPECT_FALSE(top->locked) << "not the window under the pointer";
        CRect rect = ClientRect(bottom);
        view->ClientToScreen(&rect);
        EXPECT_TRUE(rect.PtInRect(g_trackedAt)) << "the menu opens at the selected window";
    }
}

// Tab is no key of the wall: the selected window stays the one the mouse
// or the read-out chose.
TEST_F(FrameKeyboardInputTest, TabAndShiftTabLeaveTheWallsSelection)
{
    const std::vector<CDrawWndObj*> windows = Windows();
    ASSERT_EQ(windows.back(), page->GetSelectedWindow()) << "the read-out selects the top window";
    view->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == view->m_hWnd; }, 2000));
    PressKey(VK_TAB);
    ShiftChord(VK_TAB);
    PressKey(VK_TAB);
    PumpFor(300);
    EXPECT_EQ(windows.back(), page->GetSelectedWindow());
}

// A click on the wall takes the keyboard back from the source tree, though
// the view stayed the frame's active view meanwhile: the arrow keys then move
// the selected window and leave the tree's selection.
TEST_F(FrameKeyboardInputTest, AClickOnTheWallTakesTheKeysBackFromTheSourceTree)
{
    // The operator was last in the source tree (a click there opens a port's
    // pop-up, so the keys are put there directly).
    HWND tree = frame->GetSourceTree().m_hWnd;
    ::SetFocus(tree);
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == tree; }, 2000)) << "the tree takes the keys";
    ASSERT_EQ(view, frame->GetActiveView());
    const HTREEITEM treeSelection = TreeView_GetSelection(tree);

    CDrawWndObj* top = Windows().back();
    ASSERT_EQ(top, page->GetSelectedWindow());
    const CRect body = ClientRect(top);
    testsupport::MouseClick(view->m_hWnd, POINT{body.CenterPoint().x, body.top + 30 + (body.Height() - 30) / 2});
    EXPECT_TRUE(PumpUntil([&] { return ::GetFocus() == view->m_hWnd; }, 2000)) << "the click gives the view the keys";
    ASSERT_EQ(top, page->GetSelectedWindow());
    const CRect before = top->wallRect;
    PressKey(VK_RIGHT);
    EXPECT_TRUE(PumpUntil([&] { return top->wallRect.left == before.left + 1; }, 2000))
        << "the window moved to " << top->wallRect.left << " from " << before.left;
    EXPECT_EQ(treeSelection, TreeView_GetSelection(tree)) << "the tree's selection stays";
}

TEST_F(FrameKeyboardInputTest, FSixStopsOnceOnEachRegionShowingFocusInTheOrderTheyStandNow)
{
    // No scene is stored, so the quick-scene bar has no button to press and
    // is no stop; the output and preview panes are not shown.
    HWND walls = frame->GetWallScreenBar().GetToolBarCtrl();
    HWND tree = frame->GetSourceTree().m_hWnd;
    HWND status = frame->GetStatusBar().m_hWnd;
    auto cycle = [&]() {
        std::vector<HWND> stops;
        for (int i = 0; i < 4; ++i) {
            PressKey(VK_F6);
            PumpFor(150);
            stops.push_back(::GetFocus());
        }
        return stops;
    };
    view->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == view->m_hWnd; }, 2000));
    // The focused view shows it: a focus rectangle along its edge.
    view->UpdateWindow();
    const testsupport::WindowPixels focused = testsupport::CaptureClient(view->m_hWnd);
    // Reading order: the wall bar above, the source pane left of the view,
    // the status bar below.
    EXPECT_EQ((std::vector<HWND>{status, walls, tree, view->m_hWnd}), cycle());
    testsupport::SaveScreenshot(frame->m_hWnd, "frame_f6_view_focus");
    PressKey(VK_F6);
    PumpFor(150);
    ASSERT_EQ(status, ::GetFocus());
    view->UpdateWindow();
    const testsupport::WindowPixels unfocused = testsupport::CaptureClient(view->m_hWnd);
    int differing = 0;
    for (int x = 1; x < focused.width - 1; ++x)
        differing += focused.At(x, 1) != unfocused.At(x, 1);
    EXPECT_GT(differing, focused.width / 4) << "the view's edge shows the focus";

    // The source pane docked on the right: it now comes after the view.
    frame->DockPane(&frame->GetSourcePane(), AFX_IDW_DOCKBAR_RIGHT);
    PumpFor(200);
    view->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == view->m_hWnd; }, 2000));
    EXPECT_EQ((std::vector<HWND>{tree, status, walls, view->m_hWnd}), cycle());
}

TEST_F(FrameKeyboardInputTest, EveryFSixStopShowsTheFocusTheCheckedWallButtonToo)
{
    HWND walls = frame->GetWallScreenBar().GetToolBarCtrl();
    HWND tree = frame->GetSourceTree().m_hWnd;
    HWND status = frame->GetStatusBar().m_hWnd;
    // The first wall button is the current wall's: checked.
    const UINT firstWall = UINT(frame->GetWallScreenBar().GetItemID(0));
    frame->GetWallScreenBar().SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    ASSERT_TRUE(::SendMessageW(walls, TB_ISBUTTONCHECKED, firstWall, 0));
    auto picture = [](HWND region) {
        ::RedrawWindow(region, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpFor(50);
        return testsupport::CaptureClient(region);
    };
    auto differing = [](const testsupport::WindowPixels& a, const testsupport::WindowPixels& b, const RECT& area) {
        int n = 0;
        for (int y = area.top; y < area.bottom && y < a.height && y < b.height; ++y)
            for (int x = area.left; x < area.right && x < a.width && x < b.width; ++x)
                n += a.At(x, y) != b.At(x, y);
        return n;
    };
    // Each region as it looks without the focus (the view's with the focus
    // on the status bar).
    view->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == view->m_hWnd; }, 2000));
    struct Stop {
        const char* name;
        HWND region;
        testsupport::WindowPixels unfocused;
    };
    std::vector<Stop> stops = {{"status bar", status, picture(status)},
                               {"wall bar", walls, picture(walls)},
                               {"source tree", tree, picture(tree)},
                               {"view", view->m_hWnd, {}}};
    for (Stop& stop : stops) {
        SCOPED_TRACE(stop.name);
        PressKey(VK_F6);
        ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == stop.region; }, 2000));
        PumpFor(100);
        if (stop.region == view->m_hWnd)
            continue;  // its focus rectangle: FSixStopsOnceOnEachRegionShowingFocusInTheOrderTheyStandNow
        const testsupport::WindowPixels focused = picture(stop.region);
        RECT area = {0, 0, focused.width, focused.height};
        if (stop.region == walls) {
            // The keyboard's stop is the checked first button: it must not
            // look as it does checked without the focus.
            ASSERT_EQ(0, ::SendMessageW(walls, TB_GETHOTITEM, 0, 0));
            ASSERT_TRUE(::SendMessageW(walls, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&area)));
            testsupport::SaveScreenshot(frame->m_hWnd, "frame_f6_wall_bar_focus");
        }
        EXPECT_GT(differing(stop.unfocused, focused, area), 20) << "the focus does not show";
    }
}

// The keyboard's button on the wall bar beside the checked current wall:
// only its focus mark tells it from how it looks without the focus. With
// the hot face (the checked one's) as well, two walls looked chosen.
TEST_F(FrameKeyboardInputTest, TheWallBarsKeyboardButtonIsNotDrawnAsChosen)
{
    HWND walls = frame->GetWallScreenBar().GetToolBarCtrl();
    frame->GetWallScreenBar().SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    ASSERT_TRUE(::SendMessageW(walls, TB_ISBUTTONCHECKED, frame->GetWallScreenBar().GetItemID(0), 0));
    ASSERT_FALSE(::SendMessageW(walls, TB_ISBUTTONCHECKED, frame->GetWallScreenBar().GetItemID(1), 0));
    RECT button = {};
    ASSERT_TRUE(::SendMessageW(walls, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&button)));
    view->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == view->m_hWnd; }, 2000));
    ::RedrawWindow(walls, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const testsupport::WindowPixels plain = testsupport::CaptureClient(walls);
    for (int i = 0; i < 6 && ::GetFocus() != walls; ++i) {
        PressKey(VK_F6);
        PumpFor(150);
    }
    ASSERT_EQ(walls, ::GetFocus());
    PressKey(VK_RIGHT);
    ASSERT_TRUE(PumpUntil([&] { return ::SendMessageW(walls, TB_GETHOTITEM, 0, 0) == 1; }, 2000));
    ::RedrawWindow(walls, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    PumpFor(50);
    const testsupport::WindowPixels focused = testsupport::CaptureClient(walls);
    testsupport::SaveScreenshot(frame->m_hWnd, "frame_wall_bar_keyboard_button");
    RECT mark = button;
    ::InflateRect(&mark, -3, -3);
    int differing = 0;
    for (int y = button.top; y < button.bottom; ++y)
        for (int x = button.left; x < button.right; ++x) {
            const bool onMark = x >= mark.left && x < mark.right && y >= mark.top && y < mark.bottom
                && (x == mark.left || x == mark.right - 1 || y == mark.top || y == mark.bottom - 1);
            differing += !onMark && plain.At(x, y) != focused.At(x, y);
        }
    EXPECT_EQ(0, differing) << "the keyboard's button has a face of its own";
}

TEST_F(FrameKeyboardInputTest, AToolBarsKeyboardHotButtonLooksPlainOnceTheFocusLeaves)
{
    HWND walls = frame->GetWallScreenBar().GetToolBarCtrl();
    RECT button = {};
    ASSERT_TRUE(::SendMessageW(walls, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&button)));
    view->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == view->m_hWnd; }, 2000));
    ::UpdateWindow(walls);
    const testsupport::WindowPixels plain = testsupport::CaptureClient(walls);
    struct Case {
        const char* name;
        WORD key;  // leaves the bar
    };
    for (const Case& c : {Case{"Escape", VK_ESCAPE}, Case{"F6", VK_F6}}) {
        SCOPED_TRACE(c.name);
        view->SetFocus();
        while (::GetFocus() != walls && ::GetFocus() != nullptr) {
            PressKey(VK_F6);
            PumpFor(150);
            if (::GetFocus() == view->m_hWnd)
                break;
        }
        ASSERT_EQ(walls, ::GetFocus());
        ASSERT_EQ(0, ::SendMessageW(walls, TB_GETHOTITEM, 0, 0)) << "the keyboard marks the first button";
        // While marked its caption reads on the hot face.
        ::UpdateWindow(walls);
        const RECT caption = {button.left + 2, button.bottom - 18, button.right - 2, button.bottom - 2};
        EXPECT_GT(testsupport::TextContrastIn(testsupport::CaptureClient(walls), caption), 3.0);
        testsupport::SaveScreenshot(frame->m_hWnd, std::string("toolbar_keyboard_hot_") + (c.key == VK_F6 ? "f6" : "esc"));
        PressKey(c.key);
        PumpFor(150);
        ASSERT_NE(walls, ::GetFocus());
        EXPECT_EQ(-1, ::SendMessageW(walls, TB_GETHOTITEM, 0, 0));
        ::UpdateWindow(walls);
        const testsupport::WindowPixels after = testsupport::CaptureClient(walls);
        int differing = 0;
        for (int y = button.top; y < button.bottom; ++y)
            for (int x = button.left; x < button.right; ++x)
                differing += plain.At(x, y) != after.At(x, y);
        EXPECT_EQ(0, differing) << "the button looks as before the keyboard came";
        testsupport::SaveScreenshot(frame->m_hWnd, std::string("toolbar_after_keyboard_") + (c.key == VK_F6 ? "f6" : "esc"));
    }
}

} // namespace
