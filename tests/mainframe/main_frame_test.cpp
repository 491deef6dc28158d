// Tests of the main window: the frame built per user level (ribbon
// categories, panes, bars, status bar), the scene lists, the read-out and
// link-check messages and timers, the wait box, the zoom indicator, the
// looks with their screenshots, the small dialogs and the run-state log, the
// windows left out of the first paint. A
// small application opens the program's document template with the real
// frame and wall view; the link talks to the emulator.
#include "admin/BackupRestoreDlg.h"
#include "app/DisplayHelpers.h"
#include "app/OrvantaDoc.h"
#include "app/SysConfManager.h"
#include "device/DeviceManagers.h"
#include "device/OutputManager.h"
#include "external/ShellBatchJob.h"
#include "link/CommunicateManagerDevice.h"
#include "mainframe/FrameDialogs.h"
#include "mainframe/MainFrameIds.h"
#include "mainframe/MainFrm.h"
#include "mainframe/RunStateLog.h"
#include "mainframe/WindowAccessors.h"
#include "media/RecordCardCtrl.h"
#include "media/RtspPlayer.h"
#include "platform/app/DocTemplate.h"
#include "platform/app/WinApp.h"
#include "platform/core/Resources.h"
#include "platform/frame/VisualManager.h"
#include "platform/frame/WinAppEx.h"
#include "res/controls_ids.h"
#include "res/mainframe_ids.h"
#include "res/plans_ids.h"
#include "res/resource.h"
#include "scenes/BaseSceneManager.h"
#include "scenes/SystemPlanDialog.h"
#include "startup/InitialManager.h"
#include "tests/mainframe/operator_frame_fixture.h"
#include "tests/support/ribbon_click.h"
#include "tests/support/dialog_driver.h"
#include "platform/ui/WindowMessages.h"
#include "tests/support/message_counter.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_dialog.h"
#include "tests/support/screenshot.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonFacadeAdapter.h"
#include "toolkit/ribbon/KitRibbonQuickAccess.h"
#include "toolkit/ribbon/KitRibbonTab.h"
#include "wall/GridView.h"
#include "wall/WallFlagTable.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <winsock2.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <future>
#include <set>
#include <thread>

namespace {

using testsupport::PumpMessages;

class MainFrameTest : public frametest::OperatorFrameTest {
protected:
    MainFrameTest() : OperatorFrameTest("OrvantaTest.") {}

    void TearDown() override
    {
        CloseFrame();
        CMainFrame::linkProbe = nullptr;
        CMainFrame::linkCheckPeriod = kLinkCheckPeriodMs;
        CMainFrame::threeDSyncPortCount = nullptr;
        SetLoggedInUserLevel(2);
        OperatorFrameTest::TearDown();
    }

    CMainFrame* Open(int level = 2)
    {
        SetLoggedInUserLevel(level);
        return OpenFrame();
    }

    void Close() { CloseFrame(); }

    static int VisibleCategories(CMainFrame* frame) { return frame->GetRibbonBar().GetCategoryCount(); }

    static CString CategoryName(CMainFrame* frame, int index)
    {
        return frame->GetRibbonBar().GetCategory(index)->GetName();
    }

    // The quick access bar shows, with no button on it: only its customize
    // button, inside the ribbon and clear of the tabs.
    static void ExpectAnEmptyQuickAccessBarShown(CMainFrame* frame)
    {
        EXPECT_EQ(0, frame->GetRibbonBar().GetQuickAccessCommandCount());
        CKitRibbonBar* ribbon = KitGetFacadeRibbon(frame->GetRibbonBar());
        ASSERT_NE(nullptr, ribbon);
        frame->ShowWindow(SW_SHOW);
        frame->RecalcLayout();
        PumpMessages();
        EXPECT_EQ(0, ribbon->GetQuickAccessControls()->GetCount());
        CKitControl* customize = ribbon->GetQuickAccessCustomizeButton();
        ASSERT_NE(nullptr, customize);
        EXPECT_TRUE(customize->IsVisible());
        const CRect rect = customize->GetRect();
        CRect client;
        ribbon->GetClientRect(&client);
        CRect inside;
        EXPECT_FALSE(rect.IsRectEmpty());
        inside.IntersectRect(rect, client);
        EXPECT_EQ(rect, inside) << "inside the ribbon";
        for (int i = 0; i < ribbon->GetTabCount(); ++i)
            EXPECT_FALSE(inside.IntersectRect(rect, ribbon->GetTab(i)->GetRect())) << "clear of tab " << i;
        // Clicked, with nothing to offer (the program has no quick-access
        // menu and no candidates), it opens nothing: it opened an empty box.
        testsupport::ClickRibbonAt(frame->GetRibbonBar(), rect.CenterPoint());
        PumpMessages();
        EXPECT_FALSE(customize->IsPopupOpen());
        EXPECT_EQ(nullptr, customize->GetCommandBar());
        ribbon->SetTrackingMode(FALSE, TRUE, FALSE);
        PumpMessages();
    }
};

TEST_F(MainFrameTest, AdministratorGetsTheFullFrame)
{
    CSysConfManager().SetInt(L"WallSetState", L"wall3", 0);
    CMainFrame* frame = Open(2);
    ASSERT_NE(nullptr, frame);
    CRect window;
    frame->GetWindowRect(&window);
    EXPECT_GE(window.Width(), 800);
    EXPECT_GE(window.Height(), 600);
    EXPECT_EQ(1, frame->GetWallSetState(0));  // wall 1 is always on
    EXPECT_EQ(0, frame->GetWallSetState(1));  // never switched: off
    EXPECT_EQ(0, frame->GetWallSetState(2));

    // Ribbon: main page, configuration, setup, management; no quick-access button.
    ASSERT_EQ(4, VisibleCategories(frame));
    EXPECT_STREQ(L"Main Function", CategoryName(frame, 0));
    wchar_t configScreen[64] = L"";
    AfxLoadString(IDS_CONFIG_SCREEN_CATEGORY, configScreen, 64);
    EXPECT_STREQ(configScreen, CategoryName(frame, 1));
    EXPECT_STREQ(L"Setup", CategoryName(frame, 2));
    EXPECT_STREQ(L"Management Tool", CategoryName(frame, 3));
    ExpectAnEmptyQuickAccessBarShown(frame);
    EXPECT_EQ(9, frame->GetMainCategory()->GetPanelCount());
    EXPECT_EQ(frame->GetMainCategory(), frame->GetRibbonBar().GetCategory(0));
    // The device-dependent elements are already there: nothing to add.
    EXPECT_NE(nullptr, frame->GetRibbonBar().FindByID(ID_SET_ACTIVE_AREA));
    EXPECT_NE(nullptr, frame->GetRibbonBar().FindByID(ID_SCREEN_WALL_SET));
    EXPECT_NE(nullptr, frame->GetRibbonBar().FindByID(ID_3D_SYNC_CARD));
    int configPanels = frame->GetRibbonBar().GetCategory(1)->GetPanelCount();
    frame->RebuildDeviceRibbon();
    EXPECT_EQ(configPanels, frame->GetRibbonBar().GetCategory(1)->GetPanelCount());

    // Panes: the source pane shows its tree, the output pane exists hidden.
    EXPECT_TRUE(frame->GetSourcePane().IsVisible());
    ASSERT_NE(nullptr, frame->GetOutputPane().m_hWnd);
    EXPECT_FALSE(frame->GetOutputPane().IsVisible());
    EXPECT_TRUE(frame->GetSourceTree().IsWindowEnabled());
    EXPECT_EQ(static_cast<UINT>(ID_SOURCE_TREE), static_cast<UINT>(frame->GetSourceTree().GetDlgCtrlID()));
    EXPECT_EQ(10, frame->GetTreeImages().GetImageCount());

    // Status bar: the zoom label and slider, made as "100%" at 10; the
    // view's first fit has since shown its scale there.
    CMFCRibbonStatusBar& status = frame->GetStatusBar();
    ASSERT_EQ(3, status.GetExCount());
    ASSERT_NE(nullptr, GetGridView());
    const double scale = GetGridView()->GetScale();
    CString label;
    label.Format(L"%4.1f%%", scale * 100);
    EXPECT_STREQ(label, status.GetExElement(0)->GetText());
    auto* slider = dynamic_cast<CMFCRibbonSlider*>(status.GetExElement(1));
    ASSERT_NE(nullptr, slider);
    EXPECT_EQ(std::clamp(static_cast<int>(scale * 100), 10, 100), slider->GetPos());
    EXPECT_EQ(100, slider->GetRangeMax());

    // Tool bars: ten quick scenes named after absent scenes; six walls, of
    // which walls 5 and 6 wait for a processor that has them, and the
    // walls' on/off settings.
    ASSERT_EQ(10, frame->GetQuickSceneBar().GetCount());
    EXPECT_STREQ(L"Scene1", frame->GetQuickSceneBar().GetButtonText(0));
    EXPECT_STREQ(L"Scene10", frame->GetQuickSceneBar().GetButtonText(9));
    CMYToolBar& walls = frame->GetWallScreenBar();
    ASSERT_EQ(7, walls.GetCount());
    EXPECT_STREQ(L"Screen Wall4", walls.GetButtonText(3));
    EXPECT_EQ(static_cast<UINT>(ID_WALL_SCREEN_LAST), walls.GetItemID(3));
    EXPECT_EQ(0u, walls.GetButtonStyle(3) & TBBS_HIDDEN);
    EXPECT_NE(0u, walls.GetButtonStyle(4) & TBBS_HIDDEN);
    EXPECT_EQ(static_cast<UINT>(ID_WALL_ON_OFF_SET), walls.GetItemID(6));
    // Both bars' creation replaced their pane style by a gripper, borders
    // on every side and a fixed size (docking adds its side); their buttons
    // keep the tips asked for.
    for (CMYToolBar* bar : {&frame->GetQuickSceneBar(), &walls}) {
        EXPECT_EQ(static_cast<DWORD>(0x400F02), bar->GetPaneStyle() & ~CBRS_ALIGN_ANY);
        HWND buttons = ::FindWindowExW(bar->m_hWnd, nullptr, TOOLBARCLASSNAMEW, nullptr);
        ASSERT_NE(nullptr, buttons);
        EXPECT_NE(0, ::GetWindowLongW(buttons, GWL_STYLE) & TBSTYLE_TOOLTIPS);
    }

    // A command with no handler yet (the echo settings) is disabled by its
    // update handler; the wall view's own commands answer for themselves.
    frame->GetRibbonBar().SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_FALSE(frame->GetRibbonBar().FindByID(ID_ECHO_SETTINGS)->IsEnabled());
    testsupport::SaveScreenshot(frame->m_hWnd, "main_frame_administrator");
}

// The tree's pictures, drawn on a light and a dark ground, are those of the
// same icons added whole (ImageList_AddIcon).
TEST_F(MainFrameTest, TheTreesPicturesAreTheIconsAddedWhole)
{
    CMainFrame* frame = Open(2);
    ASSERT_NE(nullptr, frame);
    CImageList& drawn = frame->GetTreeImages();
    static const UINT kIcons[] = {369, 368, 371, 428, 429, 430, 431, 432, 433, 434};
    CImageList whole;
    ASSERT_TRUE(whole.Create(32, 32, ILC_COLOR32 | ILC_MASK, 10, 0));
    for (UINT id : kIcons)
        whole.Add(static_cast<HICON>(
            ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_ICON, 32, 32, LR_SHARED)));
    ASSERT_EQ(whole.GetImageCount(), drawn.GetImageCount());
    auto picture = [](CImageList& list, int index, COLORREF ground) {
        BITMAPINFO info = {};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 32, -32, 1, 32, BI_RGB};
        void* bits = nullptr;
        HDC dc = ::CreateCompatibleDC(nullptr);
        HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        HBRUSH brush = ::CreateSolidBrush(ground);
        RECT all = {0, 0, 32, 32};
        ::FillRect(dc, &all, brush);
        ::ImageList_Draw(list.GetSafeHandle(), index, dc, 0, 0, ILD_NORMAL);
        ::GdiFlush();
        std::vector<DWORD> pixels(static_cast<const DWORD*>(bits), static_cast<const DWORD*>(bits) + 32 * 32);
        ::SelectObject(dc, old);
        ::DeleteObject(brush);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
        return pixels;
    };
    for (int i = 0; i < whole.GetImageCount(); ++i) {
        for (COLORREF ground : {RGB(255, 255, 255), RGB(20, 40, 60)}) {
            SCOPED_TRACE(testing::Message() << "icon " << kIcons[i] << " ground " << ground);
            const std::vector<DWORD> expected = picture(whole, i, ground);
            EXPECT_TRUE(picture(drawn, i, ground) == expected);
            // A picture, not the bare ground.
            EXPECT_NE(std::count(expected.begin(), expected.end(), expected[0]), 32 * 32);
        }
    }
}

TEST_F(MainFrameTest, TheApplicationButtonsSystemMenuListsEachCommandOnce)
{
    CMainFrame* frame = Open(2);
    ASSERT_NE(nullptr, frame);
    CKitRibbonBar* ribbon = KitGetFacadeRibbon(frame->GetRibbonBar());
    ASSERT_NE(nullptr, ribbon);
    ASSERT_NE(nullptr, ribbon->GetSystemButton());
    CKitCommandBar* menu = ribbon->GetSystemButton()->GetCommandBar();
    ASSERT_NE(nullptr, menu);
    std::vector<int> ids;
    for (int i = 0; i < menu->GetControlCount(); ++i)
        if (menu->GetControl(i)->GetId() != 0)
            ids.push_back(menu->GetControl(i)->GetId());
    // The frame's menu had "Exit" both as an entry and in the bottom strip.
    for (UINT id : {UINT(ID_SCENE_OPEN), UINT(ID_SCENE_SAVE), UINT(ID_APP_EXIT_COMMAND)})
        EXPECT_EQ(1, std::count(ids.begin(), ids.end(), int(id))) << id;
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids.end(), std::adjacent_find(ids.begin(), ids.end()));
}

TEST_F(MainFrameTest, SceneAndNormalUsersGetTheirOwnRibbon)
{
    CMainFrame* frame = Open(5);
    ASSERT_NE(nullptr, frame);
    ASSERT_EQ(2, VisibleCategories(frame));
    EXPECT_STREQ(L"Main Function", CategoryName(frame, 0));
    EXPECT_STREQ(L"Management Tool", CategoryName(frame, 1));
    EXPECT_NE(nullptr, frame->GetRibbonBar().FindByID(ID_CONNECT));
    EXPECT_NE(nullptr, frame->GetRibbonBar().FindByID(ID_POWER_OFF));
    ASSERT_NE(nullptr, GetGridView());
    EXPECT_FALSE(GetGridView()->IsWindowEnabled()) << "a scene user sees the wall but cannot edit it";
    EXPECT_EQ(nullptr, frame->GetMainCategory()->FindByID(ID_SCENE_OPEN, FALSE));
    ExpectAnEmptyQuickAccessBarShown(frame);
    EXPECT_FALSE(frame->GetSourceTree().IsWindowEnabled());
    // The application menu's Open still holds only the label.
    auto* menuOpen = dynamic_cast<CMFCRibbonButton*>(frame->GetRibbonBar().GetMainPanel()->FindByID(ID_SCENE_OPEN));
    ASSERT_NE(nullptr, menuOpen);
    ASSERT_EQ(1, menuOpen->GetSubItemCount());
    EXPECT_STREQ(L"The saved scene", menuOpen->GetSubItems()[0]->GetText());
    testsupport::SaveScreenshot(frame->m_hWnd, "main_frame_scene_user");
    Close();

    frame = Open(3);
    ASSERT_NE(nullptr, frame);
    ASSERT_EQ(2, VisibleCategories(frame));
    EXPECT_EQ(9, frame->GetMainCategory()->GetPanelCount());
    EXPECT_TRUE(frame->GetSourceTree().IsWindowEnabled());
    // Levels 3 and 5 never get the device-dependent panels.
    CMainFrame::threeDSyncPortCount = [] { return 2; };
    frame->RebuildDeviceRibbon();
    EXPECT_EQ(nullptr, frame->GetRibbonBar().FindByID(ID_3D_SYNC_CARD));
}

TEST_F(MainFrameTest, ScenePanelAndQuickScenesFollowTheSceneStore)
{
    CBaseSceneManager* store = GetBaseSceneManager();
    auto add = [&](int number, const wchar_t* name, int quick) {
        auto* head = new CSceneHeadInfo;
        head->SceneNo = number;
        head->Shortcut = quick;
        head->SetName(name);
        ASSERT_EQ(number - 1, store->AddScene(head));
    };
    add(1, L"Name1", 1);
    add(2, L"Name2", 0);

    CMainFrame* frame = Open(2);
    ASSERT_NE(nullptr, frame);
    frame->SendMessage(WM_SCENES_LOADED, 0, 0);

    auto* panelOpen = dynamic_cast<CMFCRibbonButton*>(frame->GetMainCategory()->FindByID(ID_SCENE_OPEN));
    ASSERT_NE(nullptr, panelOpen);
    CMFCRibbonPanel* scenePanel = panelOpen->GetParentPanel();
    // 7 buttons, the mode switch, the separator, one quick scene
    ASSERT_EQ(10, scenePanel->GetCount());
    EXPECT_EQ(35000u, scenePanel->GetElement(9)->GetID());
    EXPECT_STREQ(L"Name1", scenePanel->GetElement(9)->GetText());
    ASSERT_EQ(2, panelOpen->GetSubItemCount());
    EXPECT_EQ(35001u, panelOpen->GetSubItems()[1]->GetID());

    auto* menuOpen = dynamic_cast<CMFCRibbonButton*>(frame->GetRibbonBar().GetMainPanel()->FindByID(ID_SCENE_OPEN));
    ASSERT_NE(nullptr, menuOpen);
    ASSERT_EQ(3, menuOpen->GetSubItemCount());
    EXPECT_STREQ(L"The saved scene", menuOpen->GetSubItems()[0]->GetText());
    EXPECT_STREQ(L"Name2", menuOpen->GetSubItems()[2]->GetText());

    CMYToolBar& quick = frame->GetQuickSceneBar();
    EXPECT_STREQ(L"Name1", quick.GetButtonText(0));
    EXPECT_STREQ(L"Name2", quick.GetButtonText(1));
    for (int n = 3; n <= 10; ++n)
        EXPECT_STREQ((L"Scene" + std::to_wstring(n)).c_str(), quick.GetButtonText(n - 1)) << n;

    // A second refresh replaces, it does not add.
    frame->RefreshScenePanel();
    EXPECT_EQ(10, scenePanel->GetCount());
    EXPECT_EQ(3, menuOpen->GetSubItemCount());
    store->DeleteScene(1, TRUE);
    frame->SendMessage(WM_SCENES_LOADED, 0, 0);
    EXPECT_EQ(9, scenePanel->GetCount());
    EXPECT_STREQ(L"Scene1", quick.GetButtonText(0));
}

TEST_F(MainFrameTest, StageOneArmsTheLinkCheckWhichDisconnectsAfterThreeFailures)
{
    ConnectTcp();
    CMainFrame* frame = Open(3);
    ASSERT_NE(nullptr, frame);

    // Another stage does not arm it.
    CInitialManager* readout = GetInitialManager();
    readout->SetLinkCheck(TRUE);
    readout->SetStage(2);
    frame->SendMessage(WM_INIT_STAGE_DONE, 0, 0);
    EXPECT_EQ(0, readout->GetStage());
    EXPECT_FALSE(TimerArmed(frame, TIMER_LINK_CHECK));

    int answers[] = {0, 0, 1, 0, 0, 0};  // two failures, a good check, three failures
    int asked = 0;
    CMainFrame::linkProbe = [&] { return answers[asked++ % 6]; };
    CMainFrame::linkCheckPeriod = 20;
    readout->SetStage(1);
    frame->PostMessage(WM_INIT_STAGE_DONE, 0, 0);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return asked >= 2; }));
    EXPECT_EQ(3, readout->GetStage());
    EXPECT_TRUE(testsupport::PumpUntil([&] { return asked >= 3; }));
    EXPECT_EQ(0, frame->GetLinkFailureCount());  // the good check reset the count
    EXPECT_TRUE(Manager()->IsConnected());

    ASSERT_TRUE(testsupport::PumpUntil([&] { return !Manager()->IsConnected(); }));
    testsupport::PumpFor(100);
    EXPECT_EQ(6, asked);  // the timer stopped itself
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_STREQ(L"Disconnected ...", m_boxes.Boxes()[0].text);
    EXPECT_EQ(static_cast<UINT>(MB_ICONEXCLAMATION), m_boxes.Boxes()[0].type & MB_ICONMASK);

    // The disconnect cleared the read-out's link-check flag: a stage 1 that
    // ends now arms nothing; set again, the check finds the link down, kills
    // its timer and says nothing.
    EXPECT_FALSE(readout->GetLinkCheck());
    readout->SetLinkCheck(TRUE);
    readout->SetStage(1);
    frame->SendMessage(WM_INIT_STAGE_DONE, 0, 0);
    testsupport::PumpFor(100);
    EXPECT_EQ(6, asked);
    EXPECT_FALSE(TimerArmed(frame, TIMER_LINK_CHECK));
    EXPECT_EQ(1u, m_boxes.Count());
}

// The link check never probes the processor: checks come and go, nothing
// is sent, and a processor that stopped answering keeps its link.
TEST_F(MainFrameTest, TheLinkCheckSendsNothingAndKeepsTheLink)
{
    ConnectTcp();
    CMainFrame* frame = Open(3);
    ASSERT_NE(nullptr, frame);
    CMainFrame::linkCheckPeriod = 200;
    CInitialManager* readout = GetInitialManager();
    readout->SetLinkCheck(TRUE);
    readout->SetStage(1);
    frame->SendMessage(WM_INIT_STAGE_DONE, 0, 0);
    m_device.ClearLog();
    m_device.Misbehave("RQZT", emulator::Misbehaviour().NoReply(), 100);
    testsupport::PumpFor(1500);  // several checks
    EXPECT_EQ(0u, m_device.RequestCount());
    EXPECT_TRUE(Manager()->IsConnected());
    EXPECT_EQ(0, frame->GetLinkFailureCount());
    EXPECT_TRUE(TimerArmed(frame, TIMER_LINK_CHECK));
    EXPECT_EQ(0u, m_boxes.Count());
}

TEST_F(MainFrameTest, RestoreRedrawsTheSwitchPageThroughItsNeighbour)
{
    CMainFrame* frame = Open(2);
    ASSERT_NE(nullptr, frame);
    CGridView* view = GetGridView();
    ASSERT_NE(nullptr, view);
    view->SetWorkMode(1);
    view->ShowSwitchPage(true);
    CSwitchPageBase* page = view->GetSwitchPage();
    ASSERT_TRUE(page != nullptr && page->m_hWnd != nullptr);
    testsupport::PumpFor(100);
    ASSERT_NE(nullptr, GetBackupNeighbours().redrawSwitchPage);
    // Painted during the call itself: its update region afterwards could be
    // another test's window uncovering it.
    testsupport::MessageCounter paints(page->m_hWnd, WM_PAINT);
    GetBackupNeighbours().redrawSwitchPage();
    EXPECT_GE(paints.Count(), 1) << "the page was not drawn again";
    view->SetWorkMode(0);
}

// The main window opens without the windows its first paint does not
// need: the wall view's switch page (made when first asked for) and the
// tip controls of the status bar and of the panes' small pictures (made
// when the pointer first comes over them, with the tools of their areas).
TEST_F(MainFrameTest, OpensWithoutTheSwitchPageAndAreaTipsItsFirstPaintDoesNotNeed)
{
    CMainFrame* frame = Open(2);
    ASSERT_NE(nullptr, frame);
    CGridView* view = GetGridView();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(nullptr, ::GetDlgItem(view->m_hWnd, CSwitchPageBase::kPageId));
    CMFCRibbonStatusBar& status = frame->GetStatusBar();
    CMFCOutlookBarTabCtrl& sources = frame->GetSourcePane().GetTabs();
    CMFCOutlookBarTabCtrl& outputs = frame->GetOutputPane().GetTabs();
    EXPECT_EQ(nullptr, status.GetTipControl());
    EXPECT_EQ(nullptr, sources.GetTipControl());
    EXPECT_EQ(nullptr, outputs.GetTipControl());

    const struct {
        const char* name;
        CWnd& owner;
        std::function<HWND()> tip;
    } owners[] = {
        {"status bar", status, [&] { return status.GetTipControl(); }},
        {"source pane", sources, [&] { return sources.GetTipControl(); }},
    };
    for (const auto& owner : owners) {
        SCOPED_TRACE(owner.name);
        owner.owner.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        HWND tip = owner.tip();
        ASSERT_NE(nullptr, tip);
        TTTOOLINFOW tool = {};
        tool.cbSize = sizeof(tool);
        ASSERT_TRUE(::SendMessageW(tip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool)));
        EXPECT_EQ(owner.owner.m_hWnd, tool.hwnd) << "the tools are the owner's areas";
        owner.owner.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(6, 5));
        EXPECT_EQ(tip, owner.tip()) << "one tip control";
    }
    EXPECT_EQ(nullptr, outputs.GetTipControl()) << "the pointer never came";
}

TEST_F(MainFrameTest, DeviceRibbonAddsWhatIsMissingToTheSecondCategory)
{
    CMainFrame* frame = Open(2);
    ASSERT_NE(nullptr, frame);
    CMFCRibbonBar& ribbon = frame->GetRibbonBar();
    CMFCRibbonCategory* config = ribbon.GetCategory(1);
    CMFCRibbonCategory* setting = ribbon.GetCategory(2);
    // Take away what the device read-out would bring back.
    for (UINT id : {UINT{ID_SET_ACTIVE_AREA}, UINT{ID_3D_SYNC_CARD}})
        ASSERT_TRUE(setting->RemovePanel(setting->GetPanelIndex(setting->FindPanelWithElem(ribbon.FindByID(id)))));
    CMFCRibbonPanel* output = config->GetPanel(0);
    ASSERT_TRUE(output->Remove(output->GetIndex(ribbon.FindByID(ID_SCREEN_WALL_SET))));
    ASSERT_EQ(1, config->GetPanelCount());

    CMainFrame::threeDSyncPortCount = [] { return 1; };
    frame->RebuildDeviceRibbon();
    ASSERT_EQ(3, config->GetPanelCount());
    EXPECT_STREQ(L"3D sync card", config->GetPanel(0)->GetName());  // no IP card panel here: first
    EXPECT_EQ(output, config->GetPanel(1));
    EXPECT_STREQ(L"Active area settings", config->GetPanel(2)->GetName());
    EXPECT_EQ(ID_SCREEN_WALL_SET, output->GetElement(1)->GetID());  // right after the layout plan
    EXPECT_EQ(ID_CANCEL_ACTIVE_AREA, config->GetPanel(2)->GetElement(1)->GetID());

    // Without 3D-sync channels the panel goes again; the rest stays.
    CMainFrame::threeDSyncPortCount = [] { return 0; };
    frame->RebuildDeviceRibbon();
    ASSERT_EQ(2, config->GetPanelCount());
    EXPECT_EQ(nullptr, ribbon.FindByID(ID_3D_SYNC_CARD));
    EXPECT_NE(nullptr, ribbon.FindByID(ID_SET_ACTIVE_AREA));
}

TEST_F(MainFrameTest, ZoomIndicatorClampsTheSliderAndFormatsTheLabel)
{
    CMainFrame* frame = Open(2);
    ASSERT_NE(nullptr, frame);
    CMFCRibbonStatusBar& status = frame->GetStatusBar();
    auto* slider = dynamic_cast<CMFCRibbonSlider*>(status.GetExElement(1));
    ASSERT_NE(nullptr, slider);
    struct Case {
        double zoom;
        int position;
        const wchar_t* label;
    } cases[] = {{0.05, 10, L" 5.0%"}, {0.5, 50, L"50.0%"}, {1.0, 100, L"100.0%"}, {1.5, 100, L"150.0%"}};
    for (const Case& c : cases) {
        frame->SetZoomIndicator(c.zoom);
        EXPECT_EQ(c.position, slider->GetPos()) << c.zoom;
        EXPECT_STREQ(c.label, status.GetExElement(0)->GetText()) << c.zoom;
    }
}

TEST_F(MainFrameTest, WaitBoxRunsModallyAndWorkersChangeAndCloseIt)
{
    CMainFrame* frame = Open(2);
    ASSERT_NE(nullptr, frame);
    // Closing a box that is not open only stores the text.
    EXPECT_TRUE(frame->ShowWaitMessage(FALSE, L"nothing"));
    EXPECT_STREQ(L"nothing", frame->GetWaitBox().GetMessageText());
    EXPECT_FALSE(frame->IsWaitMessageVisible());

    std::thread worker([&] {
        ASSERT_TRUE(testsupport::WaitForDialog(IDD_WAITTING_MSG) != nullptr);
        EXPECT_TRUE(frame->IsWaitMessageVisible());
        EXPECT_TRUE(frame->ShowWaitMessage(TRUE, L"second"));  // only the text changes
        EXPECT_STREQ(L"second", frame->GetWaitBox().GetMessageText());
        frame->ShowWaitResult(L"done");
        EXPECT_EQ(0, frame->GetWaitBox().GetTicks());
        frame->ShowWaitMessage(FALSE, L"");
    });
    EXPECT_TRUE(frame->ShowWaitMessage(TRUE, L"first"));  // ended by WM_CLOSE: TRUE
    worker.join();
    EXPECT_FALSE(frame->IsWaitMessageVisible());

    std::thread escape([&] {
        HWND box = testsupport::WaitForDialog(IDD_WAITTING_MSG);
        ASSERT_NE(nullptr, box);
        ::PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_FALSE(frame->ShowWaitMessage(TRUE, L"press Esc"));  // dismissed by the user
    escape.join();
}

// Outside a read-out stage a worker runs the box itself (the backup and the
// restore hold it up so while the window's thread does their work); the
// window's thread stops its animation and closes it.
TEST_F(MainFrameTest, AWorkerOutsideAStageRunsTheWaitBoxUntilTheWindowsThreadClosesIt)
{
    CMainFrame* frame = Open(2);
    ASSERT_NE(nullptr, frame);
    std::atomic<bool> returned{false};
    std::atomic<BOOL> result{FALSE};
    std::thread worker([&] {
        result = frame->ShowWaitMessage(TRUE, L"Backing up");
        returned = true;
    });
    HWND box = testsupport::WaitForDialog(IDD_WAITTING_MSG, [&] { return returned.load(); },
                                          testsupport::ModalDialogThread::kHangMs);
    EXPECT_NE(nullptr, box) << "the worker's call opened no box";
    if (box != nullptr) {
        EXPECT_FALSE(returned.load()) << "the worker waits in its box";
        EXPECT_NE(::GetWindowThreadProcessId(frame->m_hWnd, nullptr), ::GetWindowThreadProcessId(box, nullptr));
        EXPECT_TRUE(frame->IsWaitMessageVisible());
        // The result from this thread stops the animation on the worker's.
        frame->ShowWaitResult(L"Backup done");
        EXPECT_STREQ(L"Backup done", frame->GetWaitBox().GetMessageText());
        EXPECT_EQ(0, frame->GetWaitBox().GetTicks());
        ::Sleep(3 * CWaittingMsg::kTimerPeriod);
        EXPECT_EQ(0, frame->GetWaitBox().GetTicks()) << "the animation goes on";
        EXPECT_TRUE(frame->ShowWaitMessage(FALSE, L""));
    }
    worker.join();
    EXPECT_TRUE(result.load()) << "ended by WM_CLOSE";
    EXPECT_FALSE(frame->IsWaitMessageVisible());
}

TEST_F(MainFrameTest, RibbonCategoryChangeSwapsTheSourceAndOutputPanes)
{
    CMainFrame* frame = Open(2);
    ASSERT_NE(nullptr, frame);
    CMFCRibbonBar& ribbon = frame->GetRibbonBar();
    ribbon.SetActiveCategory(ribbon.GetCategory(1));
    PumpMessages();
    EXPECT_FALSE(frame->GetSourcePane().IsVisible());
    EXPECT_TRUE(frame->GetOutputPane().IsVisible());
    ribbon.SetActiveCategory(ribbon.GetCategory(2));
    PumpMessages();
    EXPECT_TRUE(frame->GetSourcePane().IsVisible());
    EXPECT_FALSE(frame->GetOutputPane().IsVisible());

    // The frame cannot be made smaller than 800 x 600.
    frame->SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    CRect window;
    frame->GetWindowRect(&window);
    EXPECT_GE(window.Width(), 800);
    EXPECT_GE(window.Height(), 600);
}

// A tab chosen on the ribbon as a click chooses it, back and forth, with an
// element of the tab left changed meanwhile: the frame is laid out once a
// change (its answer to the category change, which shows the tab's pane;
// the ribbon asked for two more before it), the tab's pane shows, and a
// layout made afresh moves nothing.
TEST_F(MainFrameTest, AChosenRibbonTabLaysTheFrameOutOnceAroundTheTabsPane)
{
    CMainFrame* frame = Open(2);
    ASSERT_NE(nullptr, frame);
    frame->ShowWindow(SW_SHOW);
    PumpMessages();
    CKitRibbonBar* ribbon = KitGetFacadeRibbon(frame->GetRibbonBar());
    ASSERT_NE(nullptr, ribbon);
    ASSERT_GE(ribbon->GetTabCount(), 2);
    CWnd* view = frame->GetActiveView();
    ASSERT_NE(nullptr, view);
    auto choose = [&](int tab) {
        testsupport::MessageCounter layouts(frame->GetStatusBar().m_hWnd, WM_SIZEPARENT);
        ribbon->SelectTab(tab);
        PumpMessages();
        frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);  // a layout put off runs at idle
        PumpMessages();
        return layouts.Count();
    };
    auto expectShown = [&](int tab) {
        EXPECT_EQ(tab, ribbon->GetSelectedTab()->GetIndex());
        EXPECT_EQ(tab == 1, frame->GetOutputPane().IsVisible() != FALSE) << tab;
        EXPECT_EQ(tab != 1, frame->GetSourcePane().IsVisible() != FALSE) << tab;
        CDockablePane& pane = tab == 1 ? frame->GetOutputPane() : frame->GetSourcePane();
        CRect paneRect, viewRect;
        pane.GetWindowRect(&paneRect);
        view->GetWindowRect(&viewRect);
        EXPECT_GT(viewRect.left, paneRect.right - 1) << tab << ": the view beside the pane";
        testsupport::MessageCounter moves(view->m_hWnd, WM_WINDOWPOSCHANGING);
        frame->RecalcLayout();
        EXPECT_EQ(0, moves.Count()) << tab << ": a layout made afresh moves the view";
    };
    EXPECT_EQ(1, choose(1));
    expectShown(1);
    // A control of the first tab changes while the second shows.
    CMFCRibbonCategory* pFirst = frame->GetRibbonBar().GetCategory(0);
    ASSERT_NE(nullptr, pFirst);
    ASSERT_GT(pFirst->GetPanelCount(), 0);
    ASSERT_GT(pFirst->m_arPanels[0]->GetCount(), 0);
    pFirst->m_arPanels[0]->m_arElements[0]->SetText(L"Changed");
    EXPECT_EQ(1, choose(0));
    expectShown(0);
    EXPECT_EQ(1, choose(1));
    expectShown(1);
    EXPECT_EQ(1, choose(0));
    expectShown(0);
}

// The chosen look goes to the profile, but every new window is made in the
// dark Office 2007 look (216).
TEST_F(MainFrameTest, EveryLookRepaintsTheWindowAndANewWindowStartsInTheDarkLook)
{
    CMainFrame* frame = Open(2);
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(static_cast<UINT>(ID_VIEW_APPLOOK_OFF_2007_BLACK), frame->GetApplicationLook());
    std::set<std::vector<uint32_t>> ribbons;
    for (UINT look = ID_VIEW_APPLOOK_FIRST; look <= ID_VIEW_APPLOOK_OFF_2007_AQUA; ++look) {
        frame->SendMessage(WM_COMMAND, look, 0);
        PumpMessages();
        EXPECT_EQ(look, frame->GetApplicationLook());
        // The whole window was repainted in the new look: every ribbon differs.
        testsupport::WindowPixels ribbon = testsupport::CaptureClient(frame->GetRibbonBar().m_hWnd);
        ASSERT_GT(ribbon.width, 0);
        EXPECT_TRUE(ribbons.insert(ribbon.rgb).second) << look;
        testsupport::SaveScreenshot(frame->m_hWnd, "main_frame_look_" + std::to_string(look));
    }
    frame->SendMessage(WM_COMMAND, ID_VIEW_APPLOOK_OFF_2003, 0);
    auto* app = dynamic_cast<CWinAppEx*>(AfxGetApp());
    ASSERT_NE(nullptr, app);
    EXPECT_EQ(static_cast<int>(ID_VIEW_APPLOOK_OFF_2003), app->GetInt(L"ApplicationLook"));
    Close();

    frame = Open(2);
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(static_cast<UINT>(ID_VIEW_APPLOOK_OFF_2007_BLACK), frame->GetApplicationLook());
    EXPECT_TRUE(CMFCVisualManager::GetInstance()->IsKindOf(RUNTIME_CLASS(CMFCVisualManagerOffice2007)));
    EXPECT_EQ(CMFCVisualManagerOffice2007::Office2007_ObsidianBlack, CMFCVisualManagerOffice2007::GetStyle());
}

TEST_F(MainFrameTest, ALookChosenWhileRunningShowsWhatAStartInThatLookShows)
{
    // The frame as the operator sees it: placed, the wall fitted to the view
    // as it now is (its zoom otherwise follows the sizes the view had
    // before), painted, nothing pending.
    auto show = [](CMainFrame* frame) {
        frame->SetWindowPos(&CWnd::wndTop, 0, 0, 1100, 720, SWP_SHOWWINDOW);
        frame->RecalcLayout();
        PumpMessages();
        GetGridView()->RecalcLayout();
        GetGridView()->RefreshWall();
        frame->RedrawWindow(nullptr, nullptr, RDW_ALLCHILDREN | RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME | RDW_ERASE);
        PumpMessages();
    };
    auto ribbonHeight = [](CMainFrame* frame) {
        CRect ribbon;
        frame->GetRibbonBar().GetWindowRect(&ribbon);
        return ribbon.Height();
    };
    // A new window starts in the look a test puts in (the dark one otherwise).
    struct CreationLook {
        ~CreationLook() { CMainFrame::creationLook = ID_VIEW_APPLOOK_OFF_2007_BLACK; }
    } restore;
    CMainFrame* frame = Open(2);
    ASSERT_NE(nullptr, frame);
    show(frame);
    // Each look chosen in the frame started in the look before it; the next
    // window is made in the chosen look.
    for (UINT look = ID_VIEW_APPLOOK_FIRST; look <= ID_VIEW_APPLOOK_OFF_2007_AQUA; ++look) {
        SCOPED_TRACE(testing::Message() << "look " << look);
        frame->SendMessage(WM_COMMAND, look, 0);
        show(frame);
        const int switchedHeight = ribbonHeight(frame);
        const testsupport::WindowPixels switched = testsupport::CaptureClient(frame->m_hWnd);
        Close();
        CMainFrame::creationLook = look;
        frame = Open(2);
        ASSERT_NE(nullptr, frame);
        ASSERT_EQ(look, frame->GetApplicationLook());
        show(frame);
        EXPECT_EQ(ribbonHeight(frame), switchedHeight);
        const testsupport::WindowPixels fresh = testsupport::CaptureClient(frame->m_hWnd);
        ASSERT_EQ(fresh.width, switched.width);
        ASSERT_EQ(fresh.height, switched.height);
        // The view's edge shows whether it has the focus (a rectangle 3
        // pixels in), which other windows on the display may take
        // meanwhile: it is left out.
        CRect view;
        GetGridView()->GetWindowRect(&view);
        frame->ScreenToClient(&view);
        CRect inner = view;
        inner.DeflateRect(5, 5);
        int differing = 0;
        for (int y = 0; y < fresh.height; ++y)
            for (int x = 0; x < fresh.width; ++x) {
                const CPoint point(x, y);
                if (view.PtInRect(point) && !inner.PtInRect(point))
                    continue;
                differing += fresh.At(x, y) != switched.At(x, y);
            }
        EXPECT_EQ(0, differing);
        if (differing != 0) {
            testsupport::SavePixels(switched, "look_switched_to_" + std::to_string(look));
            testsupport::SavePixels(fresh, "look_started_in_" + std::to_string(look));
        }
    }
}

// ---- Small dialogs and the run-state log --------------------------------------------------

TEST_F(MainFrameTest, TimerDialogRefusesIntervalsBelowTenAndStoresTheInterval)
{
    CMainFrame* frame = Open(2);
    ASSERT_NE(nullptr, frame);
    std::thread driver([&] {
        HWND dialog = testsupport::WaitForDialog(IDD_TIMER_SET);
        ASSERT_NE(nullptr, dialog);
        testsupport::DialogDriver drive(dialog);
        EXPECT_STREQ(L"15", drive.Text(IDC_TIMER_INTERVAL));  // the default
        for (const wchar_t* refused : {L"9", L"-5"}) {
            drive.SetText(IDC_TIMER_INTERVAL, refused);
            drive.Press(IDOK);
            ASSERT_TRUE(m_boxes.WaitForCount(refused[0] == L'9' ? 1 : 2));
        }
        EXPECT_TRUE(::IsWindowVisible(dialog));
        drive.SetText(IDC_TIMER_INTERVAL, L"10");
        drive.Press(IDOK);
    });
    CDlgTimerSet dialog(frame);
    EXPECT_EQ(IDOK, dialog.DoModal());
    driver.join();
    ASSERT_EQ(2u, m_boxes.Count());
    wchar_t tooShort[128] = L"";
    AfxLoadString(IDS_REFRESH_TOO_SHORT, tooShort, 128);
    EXPECT_STREQ(tooShort, m_boxes.Boxes()[0].text);
    EXPECT_EQ(10, frame->m_nAutoRefreshInterval);
    EXPECT_EQ(10, CSysConfManager().GetInt(L"REFRESHTIME", L"REFRESHTIME", 15));
}

TEST_F(MainFrameTest, OutputNameDialogTakesAtMostEightCharacters)
{
    std::thread driver([&] {
        HWND dialog = testsupport::WaitForDialog(IDD_MATRIX_OUTPUT_NEW_NAME);
        ASSERT_NE(nullptr, dialog);
        testsupport::DialogDriver drive(dialog);
        EXPECT_STREQ(L"Out 3", drive.Text(IDC_NEW_NAME_EDIT));
        drive.SetText(IDC_NEW_NAME_EDIT, L"123456789");
        drive.Press(IDOK);
        ASSERT_TRUE(m_boxes.WaitForCount(1));
        EXPECT_STREQ(L"123456789", drive.Text(IDC_NEW_NAME_EDIT));
        drive.SetText(IDC_NEW_NAME_EDIT, L"12345678");
        drive.Press(IDOK);
    });
    CMatrixOutputNewNameDlg dialog;
    dialog.m_strName = L"Out 3";
    EXPECT_EQ(IDOK, dialog.DoModal());
    driver.join();
    EXPECT_STREQ(L"12345678", dialog.m_strName);
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_STREQ(L"字符串长度不能超过8个！", m_boxes.Boxes()[0].text);
}

TEST_F(MainFrameTest, RunStateLogAppendsLinesInTheDeviceFolder)
{
    SetCurrentDeviceName(L"10-1-1-20");
    CString path = GetRunStateLogPath();
    EXPECT_STREQ((ConfigFolder() + L"DeviceInfo\\10-1-1-20run_state.log").c_str(), path);
    EXPECT_EQ(0, AppendRunStateLog(path, "no folder yet"));  // nothing is created but the file
    std::filesystem::create_directories(std::filesystem::path(ConfigFolder() + L"DeviceInfo"));
    EXPECT_EQ(1, AppendRunStateLog(path, "card 1: ok"));
    EXPECT_EQ(1, AppendRunStateLog(path, "card 2: fault"));
    EXPECT_EQ("card 1: ok\r\ncard 2: fault\r\n", apptest::ReadBytes(path.GetString()));
}

} // namespace

namespace {

TEST(MainFrameHelpers, HexDigitValueOfEveryKindOfCharacter)
{
    struct Case {
        wchar_t ch;
        int value;
    } cases[] = {{L'0', 0}, {L'9', 9}, {L'A', 10}, {L'F', 15}, {L'a', 10}, {L'f', 15},
                 {L'G', 16}, {L'g', 16}, {L'/', 16}, {L':', 16}, {L'@', 16}, {L' ', 16}, {L'\0', 16}};
    for (const Case& c : cases)
        EXPECT_EQ(c.value, HexDigitValue(c.ch)) << static_cast<int>(c.ch);
}

TEST_F(MainFrameTest, OutputCaptionsNameThePortTypeAndNumber)
{
    CMainFrame* frame = Open(2);
    ASSERT_NE(nullptr, frame);
    // An HDMI output that can rotate ("GRTS" 3), and a matrix output whose
    // rotation value is 0, the code of CVBS: the captions name the port
    // type, as the output tree does, never the rotation value.
    COutputManager* outputs = GetOutputManager();
    outputs->CreateDefaultPorts();
    ASSERT_GT(outputs->GetCount(), 1);
    tagBasePort port = outputs->GetPortRecord(1);
    port.cardType = 6;
    port.outputType = 3;
    port.outputUsable = 1;  // listed in the tree
    outputs->SetPortRecord(port, 1);
    COutputManager* matrix = GetMatrixOutputManager();
    matrix->CreateDefaultMatrixPorts();
    ASSERT_GT(matrix->GetCount(), 0);
    tagBasePort matrixPort = matrix->GetPortRecord(0);
    matrixPort.cardType = 8;
    matrixPort.outputType = 0;
    matrix->SetPortRecord(matrixPort, 0);
    ASSERT_STRNE(PortTypeDisplayName(6), PortTypeDisplayName(3));
    ASSERT_STRNE(PortTypeDisplayName(8), PortTypeDisplayName(0));

    CString expected;
    expected.Format(L"Out(%s%d)", PortTypeDisplayName(6).GetString(), outputs->GetPortNumber(1));
    EXPECT_STREQ(expected, frame->AppendOutputCaption(L"Out", 1));
    expected.Format(L"M(%s%d)", PortTypeDisplayName(8).GetString(), matrix->GetPortNumber(0));
    EXPECT_STREQ(expected, frame->AppendMatrixOutputCaption(L"M", 0));

    // The output tree's item of that output carries the same type and number.
    frame->RefreshOutputTree();
    CTreeCtrl& tree = frame->GetOutputTree();
    CString typeAndNumber;
    typeAndNumber.Format(L"(%s%d)", PortTypeDisplayName(6).GetString(), outputs->GetPortNumber(1));
    bool shown = false;
    for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextSiblingItem(item))
        shown = shown || tree.GetItemText(item).Find(typeAndNumber) >= 0;
    EXPECT_TRUE(shown) << "the tree names the output " << CStringA(typeAndNumber).GetString();
}

TEST_F(MainFrameTest, TheWallViewReachesThisWindowsServices)
{
    CMainFrame* frame = Open(2);
    ASSERT_NE(nullptr, frame);
    CGridView* view = GetGridView();
    ASSERT_NE(nullptr, view);

    // The view's fit shows its scale in the status bar.
    view->layouts[0].columns = view->layouts[0].rows = 2;
    view->layouts[0].wallWidth = 7680;
    view->layouts[0].wallHeight = 4320;
    view->RecalcLayout();
    CString label;
    label.Format(L"%4.1f%%", view->GetScale() * 100);
    EXPECT_STREQ(label, frame->GetStatusBar().GetExElement(0)->GetText());

    // The snap modes: at most one is on; the view's snapping and its check
    // marks read this window's flags.
    struct Step {
        UINT command;
        int windows, grid, both;
    };
    const Step steps[] = {{ID_SNAP_TO_GRID, 0, 1, 0},
                          {ID_SNAP_TO_WINDOW, 1, 0, 0},
                          {ID_SNAP_TO_BOTH, 0, 0, 1},
                          {ID_SNAP_TO_BOTH, 0, 0, 0},
                          {ID_SNAP_TO_WINDOW, 1, 0, 0},
                          {ID_SNAP_TO_WINDOW, 0, 0, 0}};
    for (const Step& s : steps) {
        frame->SendMessage(WM_COMMAND, s.command, 0);
        EXPECT_EQ(s.windows, frame->snapToWindows) << s.command;
        EXPECT_EQ(s.grid, frame->snapToGridLines) << s.command;
        EXPECT_EQ(s.both, frame->snapToWindowsAndGridLines) << s.command;
        const SnapOptions seen = GetWallFrameServices()->GetSnapOptions();
        EXPECT_EQ(s.windows, seen.snapToWindows);
        EXPECT_EQ(s.grid, seen.snapToGridLines);
        EXPECT_EQ(s.both, seen.snapToWindowsAndGridLines);
    }
    frame->SendMessage(WM_COMMAND, ID_SNAP_TO_GRID, 0);
    frame->GetRibbonBar().SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_TRUE(frame->GetRibbonBar().FindByID(ID_SNAP_TO_GRID)->IsChecked());
    EXPECT_FALSE(frame->GetRibbonBar().FindByID(ID_SNAP_TO_WINDOW)->IsChecked());
    EXPECT_TRUE(frame->GetRibbonBar().FindByID(ID_SNAP_TO_WINDOW)->IsEnabled());

    Close();
    EXPECT_EQ(nullptr, dynamic_cast<CMainFrameWallServices*>(GetWallFrameServices())) << "uninstalled with the window";
}

TEST_F(MainFrameTest, WallPowerSendsTheCurrentWallsFlippedValueRaw)
{
    m_device.Modify([](emulator::DeviceState& state) {
        state.features[CWallFlagTable::kFeature] = 1;
        state.walls[0].onOff = 2;
    });
    ConnectTcp();
    *GetWallFlagTable() = CWallFlagTable();
    GetWallFlagTable()->Refresh();
    CMainFrame* frame = Open(2);
    ASSERT_NE(nullptr, frame);
    // The button shows the wall's power as its check: on before, off after.
    CMFCRibbonBar& ribbon = frame->GetRibbonBar();
    ribbon.SetActiveCategory(ribbon.FindByID(ID_WALL_POWER)->GetParentCategory());
    ribbon.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_TRUE(ribbon.FindByID(ID_WALL_POWER)->IsChecked());
    CKitRibbonBar* kit = KitGetFacadeRibbon(ribbon);
    ASSERT_NE(nullptr, kit);
    CKitControl* button = kit->GetControls()->Find(0, ID_WALL_POWER, FALSE, TRUE);
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(1, button->GetChecked());
    // What the operator sees of the button: its face, checked and not.
    const CRect face = button->GetRect();
    auto facePixels = [&] {
        kit->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        testsupport::PumpFor(50);
        const testsupport::WindowPixels pixels = testsupport::CaptureClient(kit->m_hWnd);
        std::vector<uint32_t> out;
        for (int y = face.top; y < face.bottom && y < pixels.height; ++y)
            for (int x = face.left; x < face.right && x < pixels.width; ++x)
                out.push_back(pixels.At(x, y));
        return out;
    };
    const std::vector<uint32_t> checkedFace = facePixels();
    testsupport::SaveScreenshot(kit->m_hWnd, "wall_power_on");
    m_device.ClearLog();
    frame->SendMessage(WM_COMMAND, ID_WALL_POWER, 0);
    const std::vector<std::string> requests = Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ("<WRPE,1,0>", requests[0]);
    EXPECT_EQ(0, GetWallFlagTable()->GetAt(0)) << "the table is read again";
    ribbon.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_FALSE(ribbon.FindByID(ID_WALL_POWER)->IsChecked());
    EXPECT_NE(checkedFace, facePixels()) << "the button looks the same on and off";
    testsupport::SaveScreenshot(kit->m_hWnd, "wall_power_off");
    *GetWallFlagTable() = CWallFlagTable();
}

TEST_F(MainFrameTest, WallOnOffSettingsDisableWallsAndLeaveADisabledCurrentWall)
{
    CSysConfManager().SetInt(L"WallSetState", L"wall2", 1);
    CMainFrame* frame = Open(2);
    ASSERT_NE(nullptr, frame);
    CGridView* view = GetGridView();
    frame->SendMessage(WM_COMMAND, ID_WALL_SCREEN_FIRST + 1, 0);
    ASSERT_EQ(1, view->GetCurWall());
    EXPECT_EQ(static_cast<UINT>(ID_WALL_SCREEN_FIRST + 1), frame->GetWallScreenBar().GetItemID(1));

    // Wall 2 switched off in the dialog: its button goes, and the view
    // shows wall 1 again.
    auto driver = std::async(std::launch::async, [] {
        HWND hDlg = testsupport::WaitForDialog(COpenCloseWallSetDlg::IDD);
        if (hDlg == nullptr)
            return false;
        testsupport::DialogDriver dlg(hDlg);
        dlg.SetCheck(1402, false);
        dlg.Press(IDOK);
        return true;
    });
    frame->SendMessage(WM_COMMAND, ID_WALL_ON_OFF_SET, 0);
    ASSERT_TRUE(driver.get());
    EXPECT_EQ(0, frame->GetWallSetState(1));
    EXPECT_EQ(1000u, frame->GetWallScreenBar().GetItemID(1));
    EXPECT_EQ(0, view->GetCurWall());
    UINT id = 0, style = 0;
    int image = -1;
    frame->GetWallScreenBar().GetButtonInfo(1, id, style, image);
    EXPECT_NE(0u, style & TBBS_DISABLED);
    EXPECT_EQ(1, image);
}

// A peer that takes the connection and never answers: the channel's
// thread stays in its open until it is stopped.
class SilentRtspPeer {
public:
    SilentRtspPeer()
    {
        WSADATA data;
        ::WSAStartup(MAKEWORD(2, 2), &data);
        m_socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = ::inet_addr(testsupport::OwnLoopbackAddress().c_str());
        address.sin_port = ::htons(5541);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_socket, 8);
    }
    ~SilentRtspPeer() { ::closesocket(m_socket); }
    std::string Url() const { return "rtsp://" + testsupport::OwnLoopbackAddress() + ":5541/main"; }

private:
    SOCKET m_socket;
};

// The batch job the batch dialog gave the window is let go with the window.
TEST_F(MainFrameTest, TheBatchJobGoesWithTheWindow)
{
    ASSERT_NE(nullptr, Open());
    auto job = std::make_shared<CShellBatchJob>();
    std::weak_ptr<CShellBatchJob> held = job;
    SetBatchJob(std::move(job));
    Close();
    EXPECT_EQ(nullptr, GetBatchJob());
    EXPECT_TRUE(held.expired());
}

TEST_F(MainFrameTest, ClosingStopsTheRecordCardsChannelsOnceTheDecoderIsReady)
{
    SilentRtspPeer peer;
    struct Case {
        int decoderReady;
        bool channel0Runs, channel1Runs;
    };
    // One record card: only its channel is stopped, and only once the decoder runs.
    for (const Case& c : {Case{0, true, true}, Case{1, false, true}}) {
        CMainFrame* frame = Open(2);
        ASSERT_NE(nullptr, frame);
        ASSERT_EQ(0, StartRtspChannel(0, peer.Url().c_str()));
        ASSERT_EQ(0, StartRtspChannel(1, peer.Url().c_str()));
        ASSERT_TRUE(testsupport::PumpUntil([] { return IsRtspChannelRunning(0) && IsRtspChannelRunning(1); }));
        GetRecordCardCtrl()->cardCount = 1;
        SetPreviewDecoderReady(c.decoderReady);
        frame->SendMessage(WM_CLOSE, 0, 0);
        EXPECT_EQ(c.channel0Runs, IsRtspChannelRunning(0)) << c.decoderReady;
        EXPECT_EQ(c.channel1Runs, IsRtspChannelRunning(1)) << c.decoderReady;
        StopRtspChannel(0);
        StopRtspChannel(1);
        Close();
    }
    GetRecordCardCtrl()->cardCount = 0;
    SetPreviewDecoderReady(0);
}

// The plan runner's page is the source pane's second page, made with the
// frame: the plans are loaded and its clock runs from start-up.
TEST_F(MainFrameTest, SystemPlanPageIsAPageOfTheSourcePane)
{
    CreateDirectoryW((m_root + L"Program\\plans").c_str(), nullptr);
    apptest::WriteBytes(m_root + L"Program\\plans\\tree.xml",
                        "<?xml version=\"1.0\" encoding=\"gb2312\" standalone=\"yes\" ?>\n<XML><Items>"
                        "<Item Title=\"Morning\" ID=\"0\" isGroup=\"0\"/></Items></XML>");
    CMainFrame* frame = Open(2);
    ASSERT_NE(nullptr, frame);
    CSystemPlanDialog& page = frame->GetSystemPlanPage();
    ASSERT_TRUE(::IsWindow(page.m_hWnd));
    COutlookBar& pane = frame->GetSourcePane();
    ASSERT_EQ(2, pane.GetTabs().GetTabsNum());
    EXPECT_EQ(&page, pane.GetTabs().GetTabWnd(1));
    EXPECT_EQ(1u, page.GetPlanTree().GetCount());
    EXPECT_TRUE(::KillTimer(page.m_hWnd, CSystemPlanDialog::TIMER_PLAN_CLOCK));
    pane.GetTabs().SetActiveTab(1);
    PumpMessages();
    testsupport::SaveScreenshot(frame->m_hWnd, "main_frame_system_plan");

    // The page's controls keep their template's sizes whatever the page's
    // width (the page scrolls): the tree is 143 dialog units wide.
    CRect templateWidth(0, 0, 143, 0);
    page.MapDialogRect(&templateWidth);
    CRect pageSize;
    page.GetWindowRect(&pageSize);
    for (int width : {pageSize.Width() + 300, pageSize.Width() / 2}) {
        page.SetWindowPos(nullptr, 0, 0, width, pageSize.Height(), SWP_NOMOVE | SWP_NOZORDER);
        CRect tree;
        page.GetDlgItem(IDC_PLAN_TREE)->GetWindowRect(&tree);
        EXPECT_EQ(templateWidth.right, tree.Width()) << width;
    }
}

} // namespace
