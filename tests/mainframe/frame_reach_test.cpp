// Tests that the operator reaches what the main window offers: the mode
// switch clicked on the scene panel, a wall button for every wall of the
// processor with the walls' on/off settings, the output pane of the second
// ribbon category (a change of category that leaves the wall view its size
// painting nothing of the wall again), and a wall larger than the view reachable by scrolling
// and fitted again after the window grew. The real frame and wall view
// against the emulator; clicks are posted to the ribbon.
#include "app/SysConfManager.h"
#include "device/DeviceManagers.h"
#include "device/OutputManager.h"
#include "mainframe/MainFrameIds.h"
#include "mainframe/MainFrm.h"
#include "mainframe/WindowAccessors.h"
#include "platform/frame/ContextMenuManager.h"
#include "res/wall_view_ids.h"
#include "startup/InitialManager.h"
#include "tests/mainframe/frame_fixture.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/support/ribbon_click.h"
#include "tests/support/screenshot.h"
#include "tools/emulator/DeviceDescription.h"
#include "wall/DrawScreenObj.h"
#include "wall/GridView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <vector>

namespace {

using testsupport::PumpFor;
using testsupport::PumpMessages;

class FrameReachTest : public frametest::FrameTest {
protected:
    FrameReachTest() : FrameTest("OrvantaReach.") {}

    void SetUp() override
    {
        FrameTest::SetUp();
        UseWallDevice();
    }

    void UsePreset(const char* preset)
    {
        m_device.Modify([preset](emulator::DeviceState& state) {
            state = emulator::DeviceState();
            emulator::PresetDevice(preset, state);
        });
    }

    // Connected, the frame open at the given size and the device read out.
    CMainFrame* OpenReadOut(int width = 1600, int height = 900)
    {
        ConnectTcp();
        CMainFrame* frame = OpenFrame();
        if (frame == nullptr)
            return nullptr;
        frame->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_TRUE(GetInitialManager()->Start());
        PumpFor(50);
        return frame;
    }

    // Clicks a ribbon element (its category shown) as the operator would:
    // on the ribbon, or, when its panel is collapsed, on the panel and then
    // on its entry in the panel's menu.
    static void ClickRibbonElement(CMainFrame* frame, UINT id)
    {
        CMFCRibbonBar& ribbon = frame->GetRibbonBar();
        CMFCRibbonBaseElement* element = ribbon.FindByID(id);
        ASSERT_NE(nullptr, element) << id;
        ribbon.RecalcLayout();
        PumpFor(20);
        CMFCRibbonPanel* panel = element->GetParentPanel();
        ASSERT_NE(nullptr, panel);
        s_menuChoice = id;
        s_menuOffered = false;
        AfxSetPopupTracker(&ChoosingTracker);
        const CRect rect = panel->IsCollapsed() ? panel->GetRect() : element->GetRect();
        ASSERT_FALSE(rect.IsRectEmpty()) << "element " << id << " is laid out";
        testsupport::ClickRibbonAt(ribbon, rect.CenterPoint());
        PumpFor(50);
        AfxSetPopupTracker(nullptr);
        if (panel->IsCollapsed())
            EXPECT_TRUE(s_menuOffered) << "the collapsed panel's menu offers " << id;
    }

    // Picks s_menuChoice from a menu when it is there and enabled.
    static UINT ChoosingTracker(HMENU menu, UINT, int, int, HWND)
    {
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            if (::GetMenuItemID(menu, i) != s_menuChoice)
                continue;
            s_menuOffered = true;
            return (::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) ? 0 : s_menuChoice;
        }
        return 0;
    }
    static inline UINT s_menuChoice = 0;
    static inline bool s_menuOffered = false;

    // Clicks a category's tab.
    static void ClickCategory(CMainFrame* frame, int index)
    {
        CMFCRibbonBar& ribbon = frame->GetRibbonBar();
        const CRect tab = ribbon.GetCategory(index)->GetTabRect();
        ASSERT_FALSE(tab.IsRectEmpty());
        testsupport::ClickRibbonAt(ribbon, tab.CenterPoint());
        PumpFor(100);
    }
};

TEST_F(FrameReachTest, TheModeSwitchOnTheScenePanelReachesTheSwitchPageAndBack)
{
    CMainFrame* frame = OpenReadOut();
    ASSERT_NE(nullptr, frame);
    CGridView* view = GetGridView();
    CMFCRibbonBaseElement* button = frame->GetRibbonBar().FindByID(ID_MODE_SWITCH);
    ASSERT_NE(nullptr, button);
    // It sits on the scene panel, before the separator the scene buttons follow.
    CMFCRibbonPanel* panel = frame->GetMainCategory()->FindPanelWithElem(button);
    ASSERT_NE(nullptr, panel);
    EXPECT_NE(nullptr, panel->FindByID(ID_SCENE_OPEN));
    EXPECT_STREQ(L"Matrix Switch", button->GetText());

    ClickRibbonElement(frame, ID_MODE_SWITCH);
    EXPECT_EQ(1, view->GetWorkMode());
    CSwitchPageBase* page = view->GetSwitchPage();
    ASSERT_NE(nullptr, page);
    EXPECT_TRUE(page->IsWindowVisible());
    EXPECT_STREQ(L"Wall Splice", button->GetText()) << "the caption names the mode it switches to";
    testsupport::SaveScreenshot(frame->m_hWnd, "frame_reach_mode_switch_matrix");

    ClickRibbonElement(frame, ID_MODE_SWITCH);
    EXPECT_EQ(2, view->GetWorkMode());
    EXPECT_FALSE(page->IsWindowVisible());
    EXPECT_STREQ(L"Matrix Switch", button->GetText());
    EXPECT_TRUE(frame->GetWallScreenBar().IsVisible());
}

TEST_F(FrameReachTest, EveryWallOfTheProcessorHasAButtonAndTheOnOffDialogDisablesWallsTwoToSix)
{
    UsePreset("sixwalls64");
    CMainFrame* frame = OpenReadOut();
    ASSERT_NE(nullptr, frame);
    CMYToolBar& bar = frame->GetWallScreenBar();
    ASSERT_EQ(kWallCount + 1, bar.GetCount());
    for (int i = 0; i < kWallCount; ++i) {
        EXPECT_EQ(ID_WALL_SCREEN_FIRST + i, bar.GetItemID(i)) << i;
        EXPECT_EQ(0u, bar.GetButtonStyle(i) & (TBBS_HIDDEN | TBBS_DISABLED)) << "wall " << i + 1;
    }
    EXPECT_EQ(static_cast<UINT>(ID_WALL_ON_OFF_SET), bar.GetItemID(kWallCount));
    EXPECT_EQ(0u, bar.GetButtonStyle(kWallCount) & TBBS_HIDDEN);
    EXPECT_STREQ(L"Screen Wall6", bar.GetButtonText(5).GetString());
    EXPECT_STREQ(L"Enable Walls", bar.GetButtonText(kWallCount).GetString());
    testsupport::SaveScreenshot(frame->m_hWnd, "frame_reach_six_walls");

    // Wall 6 shown, then the dialog's OK with walls 2 to 6 off (a fresh
    // installation shows them unchecked; the bar follows the settings only
    // at OK): their buttons are disabled and wall 1 is shown.
    frame->SendMessage(WM_COMMAND, ID_WALL_SIX, 0);
    EXPECT_EQ(5, GetGridView()->GetCurWall());
    auto driver = std::async(std::launch::async, [] {
        HWND dialog = testsupport::WaitForDialog(IDD_OPEN_CLOSE_WALL_SET);
        if (dialog == nullptr)
            return false;
        testsupport::DialogDriver dlg(dialog);
        bool freshlyOff = true;
        for (int id = 1402; id <= 1406; ++id)
            freshlyOff = freshlyOff && dlg.Check(id) == 0;
        // Closed whatever it showed, so a wrong state fails the test
        // instead of leaving the dialog waiting.
        dlg.Press(IDOK);
        return freshlyOff;
    });
    frame->SendMessage(WM_COMMAND, ID_WALL_ON_OFF_SET, 0);
    ASSERT_TRUE(driver.get());
    for (int i = 1; i < kWallCount; ++i) {
        EXPECT_EQ(1000u, bar.GetItemID(i)) << "wall " << i + 1;
        EXPECT_NE(0u, bar.GetButtonStyle(i) & TBBS_DISABLED) << "wall " << i + 1;
    }
    EXPECT_EQ(0, GetGridView()->GetCurWall());
    EXPECT_EQ(static_cast<UINT>(ID_WALL_SCREEN_FIRST), bar.GetItemID(0));
}

TEST_F(FrameReachTest, AProcessorWithThreeWallsKeepsFourWallButtonsAndTheOnOffButton)
{
    CMainFrame* frame = OpenReadOut();
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(3, frame->GetProcessorWallCount());
    CMYToolBar& bar = frame->GetWallScreenBar();
    for (int i = 0; i < kWallCount; ++i)
        EXPECT_EQ(i >= 4, (bar.GetButtonStyle(i) & TBBS_HIDDEN) != 0) << "wall " << i + 1;
    EXPECT_EQ(0u, bar.GetButtonStyle(kWallCount) & TBBS_HIDDEN);
    // The on/off settings follow the work mode: off in matrix mode.
    frame->OnModeSwitch();
    bar.OnUpdateCmdUI(frame, TRUE);
    EXPECT_NE(0u, bar.GetButtonStyle(kWallCount) & TBBS_DISABLED);
    frame->OnModeSwitch();
    bar.OnUpdateCmdUI(frame, TRUE);
    EXPECT_EQ(0u, bar.GetButtonStyle(kWallCount) & TBBS_DISABLED);
}

TEST_F(FrameReachTest, TheSecondCategoryShowsTheOutputPortsOfTheProcessor)
{
    CMainFrame* frame = OpenReadOut();
    ASSERT_NE(nullptr, frame);
    ClickCategory(frame, 1);
    ASSERT_TRUE(frame->GetOutputPane().IsVisible());
    EXPECT_FALSE(frame->GetSourcePane().IsVisible());
    CZelTreeCtrl& tree = frame->GetOutputTree();
    ASSERT_TRUE(tree.IsWindowVisible());
    const int outputs = GetOutputManager()->GetCount();
    ASSERT_EQ(8, outputs);
    EXPECT_EQ(static_cast<UINT>(outputs), tree.GetCount());
    HTREEITEM first = tree.GetRootItem();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(0, tree.GetItemText(first).Find(L"Output1(Screen1)")) << CStringA(tree.GetItemText(first)).GetString();
    testsupport::SaveScreenshot(frame->m_hWnd, "frame_reach_output_pane");
    ClickCategory(frame, 0);
    EXPECT_TRUE(frame->GetSourcePane().IsVisible());
    EXPECT_FALSE(frame->GetOutputPane().IsVisible());
}

// The panes change places under one layout: with the output pane as wide as
// the source pane, the wall view keeps its size through a change of
// category, so the wall is neither placed nor painted again. (Laid out after
// each pane, the view grew with neither pane shown and shrank again.)
TEST_F(FrameReachTest, ACategoryChangeThatLeavesTheViewItsSizeLeavesTheWallAsItIs)
{
    CMainFrame* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    CGridView* view = GetGridView();
    ASSERT_NE(nullptr, view);
    frame->GetOutputPane().m_nPaneSize = frame->GetSourcePane().m_nPaneSize;
    CMFCRibbonBar& ribbon = frame->GetRibbonBar();
    for (int index : {1, 0}) {
        ribbon.SetActiveCategory(ribbon.GetCategory(index));
        PumpMessages();
        ::RedrawWindow(frame->m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        CRect before;
        view->GetWindowRect(&before);
        // Back again, the frame's answer alone, nothing painted yet.
        ribbon.SetActiveCategory(ribbon.GetCategory(1 - index));
        frame->SendMessage(AFX_WM_ON_CHANGE_RIBBON_CATEGORY, 0, reinterpret_cast<LPARAM>(&ribbon));
        EXPECT_EQ(index == 0, frame->GetOutputPane().IsVisible() != FALSE) << "category " << 1 - index;
        EXPECT_EQ(index != 0, frame->GetSourcePane().IsVisible() != FALSE) << "category " << 1 - index;
        CRect after;
        view->GetWindowRect(&after);
        EXPECT_EQ(before, after) << "category " << 1 - index;
        EXPECT_FALSE(::GetUpdateRect(view->m_hWnd, nullptr, FALSE)) << "category " << 1 - index << ": the wall is to be painted again";
        PumpMessages();
    }
}

TEST_F(FrameReachTest, ACommandWithAHandlerHasAButtonWithItsText)
{
    CMainFrame* frame = OpenReadOut();
    ASSERT_NE(nullptr, frame);
    struct Button {
        UINT id;
        const wchar_t* text;
    };
    for (const Button& b : {Button{ID_BLEND_SET, L"Blend Mapping"}, Button{ID_WALL_POWER, L"Wall Power"},
                            Button{ID_USER_CHANGE, L"Change User"}}) {
        CMFCRibbonBaseElement* element = frame->GetRibbonBar().FindByID(b.id, FALSE);
        ASSERT_NE(nullptr, element) << b.id;
        EXPECT_STREQ(b.text, element->GetText()) << b.id;
    }
}

// A wall of 6 x 6 screens of 1920 x 1080 on wall 2, shown.
void ShowLargeWall(CMainFrame* frame, CGridView* view)
{
    tagSpliceModel layout = view->layouts[0];
    layout.columns = 6;
    layout.rows = 6;
    layout.timing.hActive = 1920;
    layout.timing.vActive = 1080;
    layout.hGap = layout.vGap = 0;
    view->layouts[1] = layout;
    std::vector<tagSpliceScreen> records(36);
    for (int i = 0; i < 36; ++i)
        records[i].number = i + 1;
    view->BuildScreens(records.data(), layout, 1, 36);
    frame->SendMessage(WM_COMMAND, ID_WALL_SCREEN_FIRST + 1, 0);
    PumpFor(50);
}

TEST_F(FrameReachTest, AWallLargerThanTheViewScrollsToItsLastScreenAndFitsAfterMaximising)
{
    CMainFrame* frame = OpenReadOut(1024, 768);
    ASSERT_NE(nullptr, frame);
    CGridView* view = GetGridView();
    ShowLargeWall(frame, view);
    ASSERT_EQ(1, view->GetCurWall());
    CDrawScreenObj* last = view->page.GetScreenAt(35, 1);
    ASSERT_NE(nullptr, last);

    // The fit shows the whole wall without scrolling.
    CRect client;
    view->GetClientRect(&client);
    EXPECT_LE(view->GetWallDrawRect().right, client.right);
    EXPECT_LE(view->GetWallDrawRect().bottom, client.bottom);

    // At full size the wall is 11520 x 6480: both bars, and the end of each
    // reaches the last screen.
    view->SetScale(1.0);
    PumpFor(50);
    const LONG style = view->GetStyle();
    ASSERT_TRUE(style & WS_HSCROLL);
    ASSERT_TRUE(style & WS_VSCROLL);
    view->SendMessage(WM_HSCROLL, SB_BOTTOM, 0);
    view->SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    view->UpdateWindow();
    PumpFor(50);
    view->GetClientRect(&client);
    CRect visible = client;
    visible.OffsetRect(view->GetScrollPosition());
    const CRect wall = view->GetWallDrawRect();
    EXPECT_GE(visible.right, wall.right) << "the wall's right edge scrolls into view";
    EXPECT_GE(visible.bottom, wall.bottom) << "the wall's bottom edge scrolls into view";
    EXPECT_LT(visible.left, wall.right);
    EXPECT_LT(visible.top, wall.bottom);
    // The last screen is drawn where it now shows: not the view's background.
    const testsupport::WindowPixels pixels = testsupport::CaptureClient(view->m_hWnd);
    const int x = wall.right - 100 - visible.left, y = wall.bottom - 100 - visible.top;
    ASSERT_TRUE(x >= 0 && x < pixels.width && y >= 0 && y < pixels.height);
    EXPECT_NE(0xEBF0EBu, pixels.At(x, y)) << "screen 36 drawn at the bottom-right";
    testsupport::SaveScreenshot(frame->m_hWnd, "frame_reach_wall_scrolled");

    // Maximised, the fit command fits the wall to the larger view.
    view->SetScale(0.05);
    frame->ShowWindow(SW_MAXIMIZE);
    PumpFor(100);
    CRect grown;
    view->GetClientRect(&grown);
    ASSERT_GT(grown.Width(), client.Width());
    frame->SendMessage(WM_COMMAND, ID_ZOOM_LABEL, 0);
    PumpFor(50);
    view->GetClientRect(&grown);
    const tagSpliceModel& layout = view->layouts[1];
    const double expected = std::min((grown.Width() - 40) * 1.0 / layout.wallWidth,
                                     (grown.Height() - 40) * 1.0 / layout.wallHeight);
    EXPECT_NEAR(expected, view->GetScale(), 1e-9);
    EXPECT_FALSE(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL)) << "a fitted wall needs no bars";
    EXPECT_LE(view->GetWallDrawRect().right, grown.right);
    EXPECT_LE(view->GetWallDrawRect().bottom, grown.bottom);
    testsupport::SaveScreenshot(frame->m_hWnd, "frame_reach_wall_maximised");
}

} // namespace
