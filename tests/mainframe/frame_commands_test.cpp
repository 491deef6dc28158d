// Tests of the main window's command table against the emulator, through
// the real frame and wall view: scene buttons and quick scenes (one the
// processor refuses changing nothing shown), the snap
// modes, resetting the active area, unmapping outputs, the mode switch and
// its lock, synchronisation, auto refresh, the rules as the buttons see
// them, and screenshots of both work modes after a read-out.
#include "device/DeviceManagers.h"
#include "device/OutputManager.h"
#include "link/LinkState.h"
#include "mainframe/MainFrameIds.h"
#include "mainframe/MainFrm.h"
#include "mainframe/WindowAccessors.h"
#include "platform/app/WinApp.h"
#include "ports/InCutDlg.h"
#include "res/mainframe_ids.h"
#include "res/resource.h"
#include "scenes/BaseSceneManager.h"
#include "scenes/SceneDialogHost.h"
#include "startup/InitialManager.h"
#include "tests/link/link_fixture.h"
#include "tests/mainframe/frame_test_app.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tools/emulator/DeviceDescription.h"
#include "wall/DrawWndObj.h"
#include "wall/DrawWndTracker.h"
#include "wall/GridView.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <algorithm>
#include <future>

namespace {

// Name of the running test's own settings key under HKEY_CURRENT_USER\Software. SetUp fills it
// before anything else uses it, Open hands it to the application object, and TearDown deletes the
// key by the same name, so one test's saved settings do not reach the next.
std::wstring g_registryKey;

using frametest::CFrameTestApp;

// A button's update face: what the rules gave it, as the ribbon's
// update pass routes it (view, frame, application).
class RecordingCmdUI : public CCmdUI {
public:
    explicit RecordingCmdUI(UINT id) { m_nID = id; }
    void Enable(BOOL on) override
    {
        // The base call has to stay: it notes that the enabled state was set, which DoUpdate looks
        // at afterwards. Without it DoUpdate would overwrite a rule's 0 with 1 just because the
        // command has a handler.
        CCmdUI::Enable(on);
        enabled = on ? 1 : 0;
    }
    // Records only, as there is no menu item or control behind this object to draw a check mark
    // on.
    void SetCheck(int check) override { checked = check; }
    // -1 means that no rule has spoken yet, which keeps "not set" apart from an explicit 0. A
    // command whose rule does not touch the check mark therefore leaves checked at -1 and fails a
    // comparison with 0 as well as with 1.
    int enabled = -1;
    int checked = -1;
};

// Runs the update rules for one command id and returns the answer as a copy. It is a snapshot:
// after a command has changed the state, call it again. Passing TRUE makes a command without a
// handler come out as disabled.
RecordingCmdUI Update(CMainFrame* frame, UINT id)
{
    RecordingCmdUI ui(id);
    ui.DoUpdate(frame, TRUE);
    return ui;
}

// Fixture for a real frame against the emulated device. SetUp prepares the managers and the device
// but opens no window; each test then chooses Open, which makes no connection itself, or
// OpenReadOut, which connects and reads the device first. Tests rely on the preset giving wall 0
// four screens and three windows.
class FrameCommandsTest : public linktest::LinkTest {
protected:
    void SetUp() override
    {
        // Comes first because the steps below already use what the base fixture sets up, such as
        // m_device.
        LinkTest::SetUp();
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("OrvantaCommands.") + test->name();
        // Widens character by character, which is enough because test names are plain ASCII
        // identifiers.
        g_registryKey.assign(name.begin(), name.end());
        ::SHDeleteKeyW(HKEY_CURRENT_USER, (L"Software\\" + g_registryKey).c_str());
        // Drops the scene store an earlier test may have left, so that the indexes AddScene
        // returns start from an empty store.
        g_baseSceneManager.Delete();
        RegisterMainFrameAccessors();
        SetLoggedInUserLevel(2);
        // Scales the start-up pauses to a fiftieth to keep the read-out short. The value is static
        // and outlives the test, so TearDown puts 1.0 back.
        CInitialManager::pauseScale = 0.02;
        GetInitialManager()->CreateManagers();
        // The state is first replaced as a whole and then filled from the preset, so nothing of a
        // former state shows through.
        m_device.Modify([](emulator::DeviceState& state) {
            state = emulator::DeviceState();
            emulator::PresetDevice("wall2x2", state);
        });
    }

    void TearDown() override
    {
        // Both checks are needed: a test may fail before Open made the application, and one test
        // destroys the main window itself.
        if (m_app && m_app->m_pMainWnd)
            m_app->m_pMainWnd->DestroyWindow();
        // Handles what the closing window left in the queue while the application object still
        // exists; only then is that object released.
        testsupport::PumpMessages();
        m_app.reset();
        // A global that tests set by hand; left at 1 it would lock the mode switch for the tests
        // that follow.
        WorkModeFixed = 0;
        CInitialManager::pauseScale = 1.0;
        g_baseSceneManager.Delete();
        ::SHDeleteKeyW(HKEY_CURRENT_USER, (L"Software\\" + g_registryKey).c_str());
        LinkTest::TearDown();
    }

    // Returns null if no main window came up, so callers assert on the result. The check inside is
    // an EXPECT because a fatal gtest assertion cannot be used in a function that returns a value.
    CMainFrame* Open()
    {
        m_app = std::make_unique<CFrameTestApp>(g_registryKey);
        EXPECT_TRUE(m_app->InitInstance());
        testsupport::PumpMessages();
        return GetMainFrame();
    }

    // Connected, the frame open, the device read out (stage 1), the log cleared.
    CMainFrame* OpenReadOut()
    {
        // The link has to be up before the start manager runs, since Start reads the device
        // through it.
        ConnectTcp();
        CMainFrame* frame = Open();
        if (frame == nullptr)
            return nullptr;
        EXPECT_TRUE(GetInitialManager()->Start());
        // Lets messages posted by the read-out be handled before the log is cleared. From then on
        // Requests() holds only what the test itself causes, which is what the "nothing was sent"
        // checks depend on.
        testsupport::PumpFor(50);
        m_device.ClearLog();
        return frame;
    }

    // Sends the command as a menu or accelerator does, with no control handle in lParam. For that
    // form MFC asks the update rules first and drops a disabled command; a test that wants to
    // reach the handler regardless passes a bar's handle instead. SendMessage returns after the
    // handler has finished, so results can be checked at once.
    static void Command(CMainFrame* frame, UINT id) { frame->SendMessage(WM_COMMAND, id, 0); }

    // Filters the logged requests by plain substring, keeping their order. A short number also
    // matches longer ones: "CALL,1" would find "CALL,12A" too. The tests therefore include the
    // wall letter, as in ",1A", which does not occur in ",10A" or ",128A". The result may be
    // empty, so assert on that before taking element 0.
    std::vector<std::string> WithWord(const std::string& word) const
    {
        std::vector<std::string> found;
        for (const std::string& frame : Requests())
            if (frame.find(word) != std::string::npos)
                found.push_back(frame);
        return found;
    }

    // Owns the application and must outlive the main window; TearDown destroys the window first.
    std::unique_ptr<CFrameTestApp> m_app;
};

TEST_F(FrameCommandsTest, SceneButtonsCallTheirSceneOnTheCurrentWallStoredOrNot)
{
    CMainFrame* frame = OpenReadOut();
    ASSERT_NE(nullptr, frame);
    // The scene number is the id less 34999: 35127 gives scene 128 and 35000 gives scene 1. The
    // test puts neither into the store, and the call must go out all the same.
    for (UINT id : {35127u, 35000u}) {
        // Cleared in each round so that calls[0] belongs to this button and not to the one before.
        m_device.ClearLog();
        Command(frame, id);
        const std::vector<std::string> calls = WithWord("CALL");
        ASSERT_FALSE(calls.empty()) << id;
        const std::string scene = id == 35127u ? ",128A" : ",1A";
        EXPECT_NE(std::string::npos, calls[0].find(scene)) << calls[0];
    }
}

TEST_F(FrameCommandsTest, SceneDialogsReachTheQuickSceneBarAndTheSceneCallThroughTheFrame)
{
    CMainFrame* frame = OpenReadOut();
    ASSERT_NE(nullptr, frame);
    // Fetched after the frame is open, because the frame puts its own host in place of the
    // built-in one.
    CSceneDialogHost* host = GetSceneDialogHost();
    host->SetQuickSceneText(2, L"Lobby");
    EXPECT_STREQ(L"Lobby", frame->GetQuickSceneBar().GetButtonText(2));
    EXPECT_STREQ(L"Lobby", host->GetQuickSceneText(2));
    host->CallScene(5);
    ASSERT_FALSE(WithWord("CALL").empty());
    EXPECT_NE(std::string::npos, WithWord("CALL")[0].find(",5A"));
    m_app->m_pMainWnd->DestroyWindow();
    testsupport::PumpMessages();
    // Only the address is compared; the old host is not used once its window is gone.
    EXPECT_NE(host, GetSceneDialogHost()) << "the built-in host serves again";
}

TEST_F(FrameCommandsTest, QuickScenesCallOnlyStoredScenesAndCheckTheLastOne)
{
    CMainFrame* frame = OpenReadOut();
    ASSERT_NE(nullptr, frame);
    // Only scene 1 is stored, so the first button has a scene and the third, which stands for
    // scene 3, has none. Both cases are then tried on the same bar.
    auto* stored = new CSceneHeadInfo;  // wall A's scene 1, as the device stores it
    stored->SceneNo = 1;
    stored->SetName(L"Opening");
    ASSERT_EQ(0, GetBaseSceneManager()->AddScene(stored));
    // Makes sure the read-out did not bring in a scene 3, which would make the refusal below
    // meaningless.
    ASSERT_EQ(-1, GetBaseSceneManager()->FindCurWallSceneIndex(3));

    // The rules disable the button, so an accelerator's command is dropped;
    // a click the bar sends before its next update reaches the handler.
    EXPECT_EQ(0, Update(frame, ID_QUICK_SCENE_FIRST + 2).enabled);
    Command(frame, ID_QUICK_SCENE_FIRST + 2);
    EXPECT_EQ(0u, m_boxes.Count());
    // The bar's handle in lParam marks this as a click from a control, so the command is not
    // dropped beforehand and the handler has to find the missing scene itself.
    frame->SendMessage(WM_COMMAND, ID_QUICK_SCENE_FIRST + 2,
                       reinterpret_cast<LPARAM>(frame->GetQuickSceneBar().m_hWnd));
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_STREQ(L"The scene not existed", m_boxes.Boxes()[0].text);
    EXPECT_STREQ(L"", m_boxes.Boxes()[0].caption);
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(-1, GetCurrentQuickScene());

    // Goes the accelerator's way this time: the scene is stored, so the rules let the command
    // through.
    Command(frame, ID_QUICK_SCENE_FIRST);
    ASSERT_FALSE(WithWord("CALL").empty());
    EXPECT_NE(std::string::npos, WithWord("CALL")[0].find(",1A"));
    // The scene's number, counted from 1, not the button's offset from ID_QUICK_SCENE_FIRST, which
    // is 0 here.
    EXPECT_EQ(1, GetCurrentQuickScene());
    const RecordingCmdUI first = Update(frame, ID_QUICK_SCENE_FIRST);
    EXPECT_EQ(1, first.enabled);
    EXPECT_EQ(1, first.checked);
}

// A quick scene the processor no longer holds: the call is refused
// ("<CALL,2A,0>" on paged firmware), and nothing shown changes — the wall's
// windows, the checked button, the window commands.
TEST_F(FrameCommandsTest, AQuickSceneTheProcessorRefusesChangesNothingShown)
{
    CMainFrame* frame = OpenReadOut();
    ASSERT_NE(nullptr, frame);
    CGridView* view = GetGridView();
    ASSERT_NE(nullptr, view);
    auto* head = new CSceneHeadInfo;  // in the store, no longer on the processor
    head->SceneNo = 2;
    head->SetName(L"Gone");
    ASSERT_GE(GetBaseSceneManager()->AddScene(head), 0);
    // Copies ids and rectangles out as values, so a later comparison also notices windows that
    // were deleted and made anew with other data.
    auto windows = [&] {
        std::vector<std::pair<int, CRect>> list;
        for (int i = 0; i < view->page.GetWindowCount(0); ++i)
            list.emplace_back(view->page.GetWindowAt(i, 0)->GetId(), view->page.GetWindowAt(i, 0)->GetRect());
        return list;
    };
    const auto before = windows();
    ASSERT_EQ(3u, before.size());
    // Starts with no quick scene marked, so a wrongly accepted call would show up as 2 below.
    SetCurrentQuickScene(-1);
    // Taken as a baseline: the window commands must be as available after the refusal as before
    // it.
    const int clearBefore = Update(frame, ID_WINDOW_CLEAR).enabled;
    ASSERT_EQ(1, clearBefore);

    // Two kinds of refusal. In the first round the emulator simply does not hold scene 2; in the
    // second it is told to answer CALL with an error. The plain case runs first because the error
    // setting is not taken back.
    for (bool errorReply : {false, true}) {
        SCOPED_TRACE(errorReply ? "error reply" : "scene not held");
        if (errorReply)
            m_device.Misbehave("CALL", emulator::Misbehaviour().Error(2));
        m_device.ClearLog();
        frame->SendMessage(WM_COMMAND, ID_QUICK_SCENE_FIRST + 1,
                           reinterpret_cast<LPARAM>(frame->GetQuickSceneBar().m_hWnd));
        // The request must really have gone out; otherwise the "nothing changed" checks below
        // would pass without any refusal having happened.
        ASSERT_FALSE(WithWord("CALL").empty());
        EXPECT_NE(std::string::npos, WithWord("CALL")[0].find(",2A"));
        EXPECT_EQ(3u, m_device.State().walls[0].windows.size());
        EXPECT_EQ(before, windows());
        EXPECT_EQ(-1, GetCurrentQuickScene());
        EXPECT_EQ(0, Update(frame, ID_QUICK_SCENE_FIRST + 1).checked);
        EXPECT_EQ(clearBefore, Update(frame, ID_WINDOW_CLEAR).enabled);
    }
}

TEST_F(FrameCommandsTest, ATourOfTheShownWallChecksTheQuickSceneButtonOfItsScene)
{
    CMainFrame* frame = OpenReadOut();
    ASSERT_NE(nullptr, frame);
    CBaseSceneManager* store = GetBaseSceneManager();
    // Scene 10 belongs to the last quick-scene button the test looks at, scene 12 to none, which
    // gives one step that moves the check mark and one that must leave it alone.
    for (int number : {10, 12}) {
        auto* head = new CSceneHeadInfo;  // wall A's scenes, a long dwell each
        head->SceneNo = number;
        // A minute's dwell is far longer than the waits below, so the tour does not move on by
        // itself in the middle of a check.
        head->DwellMs = head->TimeLeftMs = 60000;
        ASSERT_GE(store->AddScene(head), 0);
        // The processor holds them (a step it refuses checks nothing).
        m_device.Modify([number](emulator::DeviceState& state) { state.scenes[{0, number}]; });
    }
    CMYToolBar& bar = frame->GetQuickSceneBar();
    // Runs the bar's update pass by hand and then reads the button itself, so this tests what is
    // displayed and not just the rule. Ask only for ids that are on the bar: TB_GETSTATE answers
    // -1 for an unknown id, and that value has the checked bit set.
    auto checked = [&](UINT id) {
        bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        return (::SendMessageW(bar.GetToolBarCtrl(), TB_GETSTATE, id, 0) & TBSTATE_CHECKED) != 0;
    };
    // Unchecked at the start, so the check mark seen later can only come from the tour.
    ASSERT_FALSE(checked(ID_QUICK_SCENE_FIRST + 9));

    // Scene 10 on the wall shown: the tenth button is checked.
    const int tenth[] = {10};
    store->SetLoopList(tenth, 1, 0);
    ASSERT_EQ(1, store->StartLoop());
    // The tour does its work while messages are pumped, so the test waits for the request to
    // appear instead of looking straight after StartLoop.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return !WithWord("CALL,10A").empty(); }, 5000));
    // Set idle as soon as the call is seen; the check mark may follow a little later, hence the
    // second wait.
    store->GetLoopCtrl().SetTourState(TOUR_IDLE);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return checked(ID_QUICK_SCENE_FIRST + 9); }, 2000));
    for (UINT id = ID_QUICK_SCENE_FIRST; id < ID_QUICK_SCENE_FIRST + 9; ++id)
        EXPECT_FALSE(checked(id)) << id;

    // Scene 12 has no button: the tenth stays checked.
    m_device.ClearLog();
    const int twelfth[] = {12};
    store->SetLoopList(twelfth, 1, 0);
    ASSERT_EQ(1, store->StartLoop());
    EXPECT_TRUE(testsupport::PumpUntil([&] { return !WithWord("CALL,12A").empty(); }, 5000));
    store->GetLoopCtrl().SetTourState(TOUR_IDLE);
    testsupport::PumpFor(100);  // the call's window list reaches the view
    EXPECT_TRUE(checked(ID_QUICK_SCENE_FIRST + 9));
    // Ends the tour while the frame still exists, and the pumping after it takes care of messages
    // already on their way.
    store->GetLoopCtrl().Shutdown();
    testsupport::PumpFor(100);
}

TEST_F(FrameCommandsTest, SnapToWindowsThenToGridLinesLeavesOnlyGridLines)
{
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    Command(frame, ID_SNAP_TO_WINDOW);
    // The second choice must replace the first: of the three snap flags just the grid-line one may
    // remain set, and the buttons' check marks have to agree with the flags.
    Command(frame, ID_SNAP_TO_GRID);
    EXPECT_EQ(0, frame->snapToWindows);
    EXPECT_EQ(1, frame->snapToGridLines);
    EXPECT_EQ(0, frame->snapToWindowsAndGridLines);
    EXPECT_EQ(1, Update(frame, ID_SNAP_TO_GRID).checked);
    EXPECT_EQ(0, Update(frame, ID_SNAP_TO_WINDOW).checked);
}

TEST_F(FrameCommandsTest, ResetActiveAreaDoesNothingWithoutOneAndResetsOne)
{
    CMainFrame* frame = OpenReadOut();
    ASSERT_NE(nullptr, frame);
    CGridView* view = GetGridView();
    ASSERT_FALSE(view->IsActiveAreaOn(0));
    // Without an active area the command must stop before it sends, asks or closes anything; the
    // three windows of the preset prove the last point.
    Command(frame, ID_CANCEL_ACTIVE_AREA);
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(0u, m_boxes.Count());
    EXPECT_EQ(3, view->page.GetWindowCount(0));

    // Set in the view only, which is enough for the command to take its full path.
    view->SetActiveAreaOn(0, 1);
    Command(frame, ID_CANCEL_ACTIVE_AREA);
    const std::vector<std::string> requests = Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_NE(std::string::npos, requests[0].find("SACT,1,0,0,"));
    EXPECT_FALSE(WithWord("SHUT").empty());
    EXPECT_FALSE(view->IsActiveAreaOn(0));
    EXPECT_EQ(0, view->page.GetWindowCount(0));
    // One box in total, so the first, idle run really showed none.
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_STREQ(L"Reset active area done", m_boxes.Boxes()[0].text);
    EXPECT_STREQ(L"Reset active area", m_boxes.Boxes()[0].caption);
}

TEST_F(FrameCommandsTest, UnmapOutputsAsksForAnEmptyWallThenFreesEveryScreen)
{
    CMainFrame* frame = OpenReadOut();
    ASSERT_NE(nullptr, frame);
    CGridView* view = GetGridView();
    // The refusal is only tested if there are windows to object to.
    ASSERT_GT(view->page.GetWindowCount(0), 0);
    Command(frame, ID_CANCEL_OUTPUT_MAP);
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_STREQ(L"Please close all windows before this operation", m_boxes.Boxes()[0].text);
    EXPECT_TRUE(Requests().empty());

    // An empty wall, and the user says No: nothing either.
    view->page.DeleteAllWindows(0);
    // The answer is queued before the command because the box opens and is answered inside the
    // SendMessage call. The box count runs on through the test, so this question is the second
    // one.
    m_boxes.QueueAnswer(IDNO);
    Command(frame, ID_CANCEL_OUTPUT_MAP);
    ASSERT_EQ(2u, m_boxes.Count());
    EXPECT_STREQ(L"Unmap the outputs for current screen wall?", m_boxes.Boxes()[1].text);
    EXPECT_TRUE(Requests().empty());

    // Yes: every screen loses its output, on the device too.
    m_boxes.QueueAnswer(IDYES);
    Command(frame, ID_CANCEL_OUTPUT_MAP);
    const std::vector<std::string> sent = WithWord("SOPS");
    // One request for each screen of the 2 x 2 wall.
    ASSERT_EQ(4u, sent.size());
    EXPECT_NE(std::string::npos, sent[0].find("1A,0,")) << sent[0];
    CScreenArray* screens = view->page.GetScreenArray(0);
    for (INT_PTR i = 0; i < screens->GetSize(); ++i)
        EXPECT_EQ(-1, screens->GetAt(i)->outputPort);
    // Checked from the other side too: output 0 no longer belongs to a wall, so screens and output
    // list agree.
    EXPECT_EQ(-1, GetOutputManager()->GetWallIndex(0));
}

TEST_F(FrameCommandsTest, ModeSwitchFollowsTheDeviceLockAndSwapsTheBars)
{
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    CGridView* view = GetGridView();
    // Set directly in place of a device that reports a fixed mode; the rule must follow the
    // variable in both directions.
    WorkModeFixed = 1;
    EXPECT_EQ(0, Update(frame, ID_MODE_SWITCH).enabled);
    WorkModeFixed = 0;
    EXPECT_EQ(1, Update(frame, ID_MODE_SWITCH).enabled);

    Command(frame, ID_MODE_SWITCH);
    // Mode 1 is the matrix mode and mode 2 the wall mode, so one command toggles between them.
    EXPECT_EQ(1, view->GetWorkMode());
    EXPECT_FALSE(frame->GetQuickSceneBar().IsVisible());
    EXPECT_FALSE(frame->GetWallScreenBar().IsVisible());
    EXPECT_FALSE(frame->GetStatusBar().GetExElement(0)->IsVisible()) << "no zoom label in matrix mode";
    EXPECT_EQ(0, Update(frame, ID_WALL_SCREEN_FIRST).enabled);
    Command(frame, ID_MODE_SWITCH);
    EXPECT_EQ(2, view->GetWorkMode());
    EXPECT_TRUE(frame->GetQuickSceneBar().IsVisible());
    EXPECT_TRUE(frame->GetStatusBar().GetExElement(0)->IsVisible());

    // A disconnect lifts the lock.
    ConnectTcp();
    // Set after connecting, so that only the disconnect can have cleared it.
    WorkModeFixed = 1;
    Manager()->Disconnect();
    EXPECT_EQ(1, Update(frame, ID_MODE_SWITCH).enabled);
}

TEST_F(FrameCommandsTest, SynchronisationSendsOnlyAChangeAndKeepsAnAcceptedOne)
{
    ConnectTcp();
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    // The synchronisation choices are offered in matrix mode, so the frame is switched there
    // first.
    Command(frame, ID_MODE_SWITCH);
    EXPECT_EQ(1, Update(frame, ID_ASYNC).checked);
    m_device.ClearLog();
    Command(frame, ID_SYNC_TO_BOARD);
    std::vector<std::string> sent = WithWord("SYNC");
    ASSERT_EQ(1u, sent.size());
    // -1 has bits 16 to 23 set: the link writes it as a split port number.
    EXPECT_NE(std::string::npos, sent[0].find("SYNC,1,2,65535.65535,65535.65535>")) << sent[0];
    // The mode is the second number of the request: 2 for this command, 0 for ID_ASYNC further
    // down.
    EXPECT_EQ(2, frame->m_nSyncMode);
    EXPECT_EQ(1, Update(frame, ID_SYNC_TO_BOARD).checked);

    Command(frame, ID_SYNC_TO_BOARD);
    EXPECT_EQ(1u, WithWord("SYNC").size()) << "already synchronised: nothing sent";

    // A refused command leaves the mode.
    m_device.Misbehave("SYNC", emulator::Misbehaviour().Error(1), 0);
    Command(frame, ID_ASYNC);
    sent = WithWord("SYNC");
    // The log was not cleared, so the count goes from one to two and sent[1] is the refused
    // request. It was sent, yet the frame must keep mode 2.
    ASSERT_EQ(2u, sent.size());
    EXPECT_NE(std::string::npos, sent[1].find("SYNC,1,0,65535.65535,65535.65535>")) << sent[1];
    EXPECT_EQ(2, frame->m_nSyncMode);
}

TEST_F(FrameCommandsTest, AutoRefreshArmsItsTimerOnlyWithALink)
{
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    // The command opens a modal dialog and does not return until that closes, so OK has to be
    // pressed from another thread, started beforehand. The async policy is essential: a deferred
    // task would run only at get(), which is never reached while the dialog waits. The result is
    // false if no dialog appeared. Keep the returned future, as destroying it would block until
    // the task ends.
    auto pressOk = [] {
        return std::async(std::launch::async, [] {
            HWND dialog = testsupport::WaitForDialog(IDD_TIMER_SET);
            if (dialog == nullptr)
                return false;
            testsupport::DialogDriver(dialog).Press(IDOK);
            return true;
        });
    };
    CMFCRibbonBaseElement* button = frame->GetRibbonBar().FindByID(ID_TIMER_REFRESH);
    ASSERT_NE(nullptr, button);

    // No link: the dialog runs, but no timer and the text stays.
    auto driver = pressOk();
    Command(frame, ID_TIMER_REFRESH);
    ASSERT_TRUE(driver.get());
    EXPECT_EQ(1, frame->m_nAutoRefreshOn);
    // KillTimer serves as a probe here: it fails when the window has no such timer.
    EXPECT_FALSE(::KillTimer(frame->m_hWnd, TIMER_AUTO_REFRESH));
    EXPECT_STREQ(L"Periodic refreshing", button->GetText());
    // Switching off opens no dialog, so no helper thread is started for it.
    Command(frame, ID_TIMER_REFRESH);
    EXPECT_EQ(0, frame->m_nAutoRefreshOn);

    ConnectTcp();
    driver = pressOk();
    Command(frame, ID_TIMER_REFRESH);
    ASSERT_TRUE(driver.get());
    EXPECT_STREQ(L"Cancel time to refresh", button->GetText());
    Command(frame, ID_TIMER_REFRESH);
    EXPECT_FALSE(::KillTimer(frame->m_hWnd, TIMER_AUTO_REFRESH)) << "switched off again";
    EXPECT_STREQ(L"Periodic refreshing", button->GetText());
}

TEST_F(FrameCommandsTest, RefreshRereadsTheWallAndTheSliderSetsTheScale)
{
    CMainFrame* frame = OpenReadOut();
    ASSERT_NE(nullptr, frame);
    CGridView* view = GetGridView();
    // Empties the view only. The device keeps its three windows, so finding three again proves
    // that they were read back.
    view->page.DeleteAllWindows(0);
    Command(frame, ID_SCENE_REFRESH);
    // Read only: the wall's windows come back, nothing is called.
    EXPECT_FALSE(Requests().empty());
    EXPECT_TRUE(WithWord("CALL").empty());
    EXPECT_EQ(3, view->page.GetWindowCount(0));

    // Element 0 of the status bar's extended area is the zoom label and element 1 the slider; the
    // cast gives null should that order change.
    auto* slider = dynamic_cast<CMFCRibbonSlider*>(frame->GetStatusBar().GetExElement(1));
    ASSERT_NE(nullptr, slider);
    slider->SetPos(50, FALSE);
    // SetPos only moves the slider and tells nobody, so the command a drag would send is sent by
    // hand. Position 50 then means scale 0.5 and the label "50.0%".
    Command(frame, ID_ZOOM_SLIDER);
    EXPECT_DOUBLE_EQ(0.5, view->GetScale());
    EXPECT_STREQ(L"50.0%", frame->GetStatusBar().GetExElement(0)->GetText());
}

TEST_F(FrameCommandsTest, PaneAndBarCommandsToggleWhatTheyShow)
{
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    struct Toggle {
        UINT id;
        CBasePane* pane;
    };
    const Toggle toggles[] = {{ID_VIEW_SOURCE_PANE, &frame->GetSourcePane()},
                              {ID_VIEW_QUICK_SCENE, &frame->GetQuickSceneBar()},
                              {ID_OUTPUT_MAP, &frame->GetOutputPane()}};
    for (const Toggle& t : toggles) {
        // Compared with the state found, not with a fixed one, since some of these panes start out
        // shown and others hidden. The second command brings each back to where it was.
        const BOOL before = t.pane->IsVisible();
        Command(frame, t.id);
        EXPECT_NE(before, t.pane->IsVisible()) << t.id;
        Command(frame, t.id);
        EXPECT_EQ(before, t.pane->IsVisible()) << t.id;
    }
    EXPECT_EQ(1, Update(frame, ID_VIEW_SOURCE_PANE).checked);

    // The crop dialog is modeless and made once.
    Command(frame, ID_INPUT_CUT);
    CInCutDlg* crop = frame->GetInputCutDialog();
    ASSERT_NE(nullptr, crop);
    ASSERT_NE(nullptr, crop->m_hWnd);
    EXPECT_TRUE(crop->IsWindowVisible());
    // Hidden, not destroyed, so the next command has to show the same object again, which the
    // pointer comparison checks.
    crop->ShowWindow(SW_HIDE);
    Command(frame, ID_INPUT_CUT);
    EXPECT_EQ(crop, frame->GetInputCutDialog());
    EXPECT_TRUE(crop->IsWindowVisible());

    // Auto fitting is the window placement's flag.
    Command(frame, ID_AUTO_ALIGN);
    EXPECT_TRUE(CDrawWndTracker::autoFitting);
    EXPECT_EQ(1, Update(frame, ID_AUTO_ALIGN).checked);
    // Also restores the default: the flag is static and would otherwise carry over into later
    // tests.
    Command(frame, ID_AUTO_ALIGN);
    EXPECT_FALSE(CDrawWndTracker::autoFitting);
}

TEST_F(FrameCommandsTest, EveryRibbonButtonHasItsCommand)
{
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    // Buttons the other commands of the window answer are left out: this
    // table's rows must each reach a handler.
    for (UINT id : {220u, 221u, 222u, 32901u, 32902u, 32903u, 32904u, 32905u, 32909u, 32910u, 32911u, 32912u,
                    32913u, 32928u, 32929u, 32930u, 32931u, 33009u, 35000u, 35127u, 35128u, 35130u, 35132u,
                    35133u, 35134u, 35135u, 35136u, 35139u, 35158u, 35159u, 35160u, 35168u, 35172u, 35173u,
                    35176u, 35179u, 35182u, 35183u, 35184u, 35185u, 35186u, 35192u, 35197u, 35207u, 59393u}) {
        // With a handler-info argument OnCmdMsg only looks the handler up and does not run it, so
        // the whole list can be checked without opening dialogs or sending requests.
        AFX_CMDHANDLERINFO info = {nullptr, nullptr};
        EXPECT_TRUE(frame->OnCmdMsg(id, CN_COMMAND, nullptr, &info)) << id;
    }
    // The view panel's status-bar check box hides and shows the bar.
    EXPECT_EQ(1, Update(frame, ID_VIEW_STATUS_BAR_COMMAND).checked);
    Command(frame, ID_VIEW_STATUS_BAR_COMMAND);
    EXPECT_FALSE(frame->GetStatusBar().IsVisible());
    EXPECT_EQ(0, Update(frame, ID_VIEW_STATUS_BAR_COMMAND).checked);
    Command(frame, ID_VIEW_STATUS_BAR_COMMAND);
    EXPECT_TRUE(frame->GetStatusBar().IsVisible());

    // An id nobody answers stays without a handler, so its button is disabled.
    AFX_CMDHANDLERINFO info = {nullptr, nullptr};
    EXPECT_FALSE(frame->OnCmdMsg(35190, CN_COMMAND, nullptr, &info));
}

TEST_F(FrameCommandsTest, ScreenshotsOfBothWorkModesAfterAReadOut)
{
    CMainFrame* frame = OpenReadOut();
    ASSERT_NE(nullptr, frame);
    frame->SetWindowPos(nullptr, 0, 0, 1280, 800, SWP_NOZORDER);
    // The zoom label fits the wall into the smaller window again.
    CGridView* view = GetGridView();
    Command(frame, ID_ZOOM_LABEL);
    testsupport::PumpFor(200);
    CRect client;
    view->GetClientRect(&client);
    // The command must have scaled the wall to the new window size, so its drawn width may not
    // exceed the client area.
    EXPECT_LE(view->GetWallDrawRect().Width(), client.Width());
    testsupport::SaveScreenshot(frame->m_hWnd, "frame_commands_wall_mode");
    Command(frame, ID_MODE_SWITCH);
    testsupport::PumpFor(200);
    testsupport::SaveScreenshot(frame->m_hWnd, "frame_commands_matrix_mode");
    // The setup category with the synchronisation choices (offered in matrix mode).
    CMFCRibbonBar& ribbon = frame->GetRibbonBar();
    ribbon.SetActiveCategory(ribbon.GetCategory(2));
    // Runs the ribbon's update pass now; otherwise IsEnabled could still give the state from
    // before the mode switch.
    ribbon.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_TRUE(ribbon.FindByID(ID_SYNC_TO_BOARD)->IsEnabled());
    testsupport::PumpFor(100);
    testsupport::SaveScreenshot(frame->m_hWnd, "frame_commands_setup_category");
    // Back to wall mode, so the frame closes in the mode it opened in.
    Command(frame, ID_MODE_SWITCH);
}

} // namespace
