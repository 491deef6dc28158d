// Tests of the scene tour engine against the emulator: the timing of a
// two-scene tour of the shown wall with its rebuilds, a tour of another
// wall that only reaches the processor, a refused step that leaves the
// shown wall as it is, the matrix tour beside the wall
// tours, the lock a step of a wall not shown holds through its call,
// the box a failed call of such a step raises, stopping, and shutting down
// and starting again.
#include "app/UpperWindows.h"
#include "platform/core/MessageBox.h"
#include "tests/scenes/scene_fixture.h"
#include "tests/support/message_pump.h"

#include <memory>
#include <thread>

using namespace scenetest;
using testsupport::PumpFor;
using testsupport::PumpUntil;

namespace {

struct TimedCall {
    DWORD tick;
    std::string frame;
};

} // namespace

class SceneTourTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        Connect(walltest::kWallDevice + std::string("wall B 2x2 screen=960x540 outputs=5,6,7,8\nfeature 256 2\n"));
        m_device->SetObserver([this](const emulator::LoggedFrame& frame) {
            if (frame.word != "CALL")
                return;
            std::lock_guard<std::mutex> hold(m_callLock);
            m_calls.push_back({GetTickCount(), frame.bytes});
        });
    }

    void TearDown() override
    {
        GetBaseSceneManager()->GetLoopCtrl().Shutdown();
        GetMartixSceneManager()->GetLoopCtrl().Shutdown();
        PumpFor(100);  // a call thread of the shown wall may still send its list
        m_device->SetObserver(nullptr);
        SceneTest::TearDown();
    }

    std::vector<TimedCall> Calls()
    {
        std::lock_guard<std::mutex> hold(m_callLock);
        return m_calls;
    }

    size_t CallCount(const std::string& frame)
    {
        size_t n = 0;
        for (const TimedCall& call : Calls())
            n += call.frame == frame;
        return n;
    }

    // Adds scenes to the store on "wall" (the view shows it meanwhile).
    void AddScenes(int wall, std::vector<std::pair<int, int>> scenes)
    {
        int shown = m_sceneView.curWall;
        m_sceneView.curWall = wall;
        for (auto [number, dwell] : scenes)
            GetBaseSceneManager()->AddScene(Head(number, L"T", dwell, wall));
        m_sceneView.curWall = shown;
    }

    std::mutex m_callLock;
    std::vector<TimedCall> m_calls;
};

TEST_F(SceneTourTest, ShownWallTourTimingAndRebuilds)
{
    StoreEmulatorScene(0, 3, 2);
    StoreEmulatorScene(0, 7, 1);
    AddScenes(0, {{3, 5000}, {7, 10000}});
    CBaseSceneManager* store = GetBaseSceneManager();
    const int list[] = {3, 7, 99};  // 99 is not stored: skipped
    store->SetLoopList(list, 3, 0);
    ASSERT_EQ(2, store->GetLoopCtrl().GetCount(0));
    SetCurrentQuickScene(0);

    const DWORD start = GetTickCount();
    ASSERT_EQ(1, store->StartLoop());
    ASSERT_TRUE(PumpUntil([&] { return CallCount("<CALL,3A>") >= 2; }, 19000));
    std::vector<TimedCall> calls;
    for (const TimedCall& call : Calls())
        if (call.frame == "<CALL,3A>" || call.frame == "<CALL,7A>")
            calls.push_back(call);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ("<CALL,3A>", calls[0].frame);
    // At once: a tour that waited its first dwell would send it at 5 s.
    EXPECT_LT(calls[0].tick - start, 2500u);
    EXPECT_EQ("<CALL,7A>", calls[1].frame);
    EXPECT_GE(calls[1].tick - start, 5000u);
    EXPECT_LE(calls[1].tick - start, 6500u);
    EXPECT_EQ("<CALL,3A>", calls[2].frame);
    EXPECT_GE(calls[2].tick - start, 15000u);
    EXPECT_LE(calls[2].tick - start, 17500u);

    // Every call rebuilt wall 1 through the view and refreshed it.
    PumpUntil([&] { return m_sceneView.Deliveries().size() >= 3 && m_sceneView.wallRefreshes >= 3; }, 3000);
    std::vector<ViewDelivery> deliveries = m_sceneView.Deliveries();
    ASSERT_EQ(3u, deliveries.size());
    for (const ViewDelivery& delivery : deliveries)
        EXPECT_EQ(0x40Cu, delivery.message);
    EXPECT_EQ(18u, deliveries[0].values.size());
    EXPECT_EQ(9u, deliveries[1].values.size());
    EXPECT_EQ(2, m_page->GetWindowCount(0));
    EXPECT_GE(m_sceneView.wallRefreshes.load(), 3);
    EXPECT_EQ(3, GetCurrentQuickScene());

    // The running entry counts down.
    CLoopItem active;
    int index = -1;
    ASSERT_TRUE(store->GetLoopCtrl().CopyActive(0, active, &index));
    EXPECT_EQ(0, index);
    EXPECT_GT(active.RemainingMs, 0);
    EXPECT_LE(active.RemainingMs, 5000);
}

// A step of the shown wall that the processor refuses (a scene it no
// longer holds) sends no list and marks no quick scene: the wall keeps the
// windows it shows, and the view is refreshed all the same.
TEST_F(SceneTourTest, ARefusedStepLeavesTheShownWall)
{
    StoreEmulatorScene(0, 3, 2);
    ASSERT_EQ(1, GetBaseSceneManager()->CallScene(3, 0));
    const std::vector<std::string> shown = WallWindows(0);
    ASSERT_EQ(2u, shown.size());
    AddScenes(0, {{4, 5000}});  // in the store, no longer on the processor
    CBaseSceneManager* store = GetBaseSceneManager();
    const int list[] = {4};
    store->SetLoopList(list, 1, 0);
    SetCurrentQuickScene(0);
    const int refreshes = m_sceneView.wallRefreshes.load();
    const size_t deliveries = m_sceneView.Deliveries().size();
    ASSERT_EQ(1, store->StartLoop());
    ASSERT_TRUE(
        PumpUntil([&] { return CallCount("<CALL,4A>") >= 1 && m_sceneView.wallRefreshes > refreshes; }, 5000));
    store->GetLoopCtrl().Shutdown();
    PumpFor(50);
    EXPECT_EQ(deliveries, m_sceneView.Deliveries().size());
    EXPECT_EQ(shown, WallWindows(0));
    EXPECT_EQ(2u, m_device->State().walls[0].windows.size());
    EXPECT_EQ(0, GetCurrentQuickScene());  // scene 4's button is not checked
}

// A step of the shown wall marks scenes 1 to 10 as the current quick scene
// (the tenth button checked); a higher number leaves the mark as it was.
TEST_F(SceneTourTest, AShownWallsStepMarksQuickScenesUpToTen)
{
    struct Case {
        int scene;
        const char* frame;
        int quick;
    };
    for (const Case& c : {Case{10, "<CALL,10A>", 10}, Case{12, "<CALL,12A>", 7}}) {
        SCOPED_TRACE(c.scene);
        StoreEmulatorScene(0, c.scene, 2);
        AddScenes(0, {{c.scene, 60000}});
        CBaseSceneManager* store = GetBaseSceneManager();
        const int list[] = {c.scene};
        store->SetLoopList(list, 1, 0);
        SetCurrentQuickScene(7);
        const size_t deliveries = m_sceneView.Deliveries().size();
        ASSERT_EQ(1, store->StartLoop());
        ASSERT_TRUE(PumpUntil(
            [&] { return CallCount(c.frame) >= 1 && m_sceneView.Deliveries().size() > deliveries; }, 5000));
        store->GetLoopCtrl().Shutdown();
        EXPECT_EQ(c.quick, GetCurrentQuickScene());
    }
}

TEST_F(SceneTourTest, OtherWallTourOnlyReachesTheProcessor)
{
    StoreEmulatorScene(1, 4, 2);
    AddScenes(1, {{4, 3000}});
    CBaseSceneManager* store = GetBaseSceneManager();
    const int list[] = {4};
    store->SetLoopList(list, 1, 1);
    SetCurrentQuickScene(0);
    ASSERT_EQ(1, store->StartLoop());
    ASSERT_TRUE(PumpUntil([&] { return CallCount("<CALL,4B>") >= 2; }, 7000));
    std::vector<TimedCall> calls = Calls();
    DWORD interval = calls[1].tick - calls[0].tick;
    EXPECT_GE(interval, 4000u);  // a single scene comes again after its dwell and one or two steps
    EXPECT_LE(interval, 5500u);
    EXPECT_TRUE(m_sceneView.Deliveries().empty());
    EXPECT_EQ(0, m_page->GetWindowCount(1));
    EXPECT_EQ(0, GetCurrentQuickScene());

    // StopLoop acts only when the first list has a worker; the dialogs stop
    // a tour through the state, which parks the worker: no further calls.
    store->StopLoop();
    EXPECT_EQ(TOUR_RUN, store->GetLoopCtrl().GetTourState());
    store->GetLoopCtrl().SetTourState(TOUR_IDLE);
    size_t before = Calls().size();
    PumpFor(4500);
    EXPECT_EQ(before, Calls().size());
}

TEST_F(SceneTourTest, ShutdownEndsWorkersAndANewTourRuns)
{
    CBaseSceneManager* store = GetBaseSceneManager();
    EXPECT_EQ(0, store->StartLoop());  // nothing listed: nothing starts
    EXPECT_EQ(TOUR_IDLE, store->GetLoopCtrl().GetTourState());

    StoreEmulatorScene(1, 2, 1);
    AddScenes(1, {{2, 60000}});
    AddScenes(2, {{5, 60000}});
    const int two[] = {2}, five[] = {5};
    store->SetLoopList(two, 1, 1);
    store->SetLoopList(five, 1, 2);
    ASSERT_EQ(1, store->StartLoop());
    ASSERT_TRUE(PumpUntil([&] { return CallCount("<CALL,2B>") == 1 && CallCount("<CALL,5C>") == 1; },
                                  3000));
    EXPECT_TRUE(store->GetLoopCtrl().HasWorker(1));

    // Each scene is shown for a minute: a shutdown that waited for a
    // worker's pause would take that long. A third of it leaves a loaded
    // machine its time.
    const DWORD start = GetTickCount();
    store->GetLoopCtrl().Shutdown();
    EXPECT_LT(GetTickCount() - start, 20000u);
    EXPECT_FALSE(store->GetLoopCtrl().HasWorker(1));
    EXPECT_FALSE(store->GetLoopCtrl().HasWorker(2));
    EXPECT_EQ(TOUR_EXIT, store->GetLoopCtrl().GetTourState());

    store->SetLoopList(two, 1, 1);  // as the dialogs do before every start
    ASSERT_EQ(1, store->StartLoop());
    EXPECT_TRUE(store->GetLoopCtrl().HasWorker(1));
    EXPECT_TRUE(PumpUntil([&] { return CallCount("<CALL,2B>") == 2; }, 3000));
}

TEST_F(SceneTourTest, MatrixTourLeavesWallToursAlone)
{
    m_device->Modify([](emulator::DeviceState& state) { state.scenes[{20, 2}].routes = {{1, 1}}; });
    StoreEmulatorScene(1, 6, 1);
    AddScenes(1, {{6, 60000}});
    CBaseSceneManager* walls = GetBaseSceneManager();
    const int six[] = {6};
    walls->SetLoopList(six, 1, 1);
    ASSERT_EQ(1, walls->StartLoop());
    ASSERT_TRUE(PumpUntil([&] { return CallCount("<CALL,6B>") == 1; }, 3000));
    walls->GetLoopCtrl().SetTourState(TOUR_IDLE);  // how the tour dialogs stop a tour

    CMartixSceneManager* matrix = GetMartixSceneManager();
    matrix->AddScene(Head(2, L"M", 60000));
    const int two[] = {2};
    matrix->SetLoopList(two, 1, 0);
    m_sceneView.workMode = 1;
    ASSERT_EQ(1, matrix->StartLoop());
    EXPECT_TRUE(matrix->GetLoopCtrl().HasMatrixWorker());
    ASSERT_TRUE(PumpUntil([&] { return CallCount("<CALL,2N>") == 1; }, 3000));
    PumpFor(1500);
    EXPECT_EQ(TOUR_IDLE, walls->GetLoopCtrl().GetTourState());
    EXPECT_EQ(1u, CallCount("<CALL,6B>"));
    EXPECT_TRUE(m_sceneView.Deliveries().empty());  // the switch page is not updated by tours
}

// A call of the shown wall runs on a thread of its own and uses the wall
// page and view after the processor answers: a shutdown (the store's end,
// the program's) returned while it still waited for the answer, and it
// then used what had been freed. The shutdown now waits for it; its sends
// to the view, whose window is this thread's, get through meanwhile.
TEST_F(SceneTourTest, ShutdownWaitsForTheShownWallsCall)
{
    StoreEmulatorScene(0, 3, 2);
    AddScenes(0, {{3, 60000}});
    CBaseSceneManager* store = GetBaseSceneManager();
    const int list[] = {3};
    store->SetLoopList(list, 1, 0);
    m_device->Misbehave("CALL", emulator::Misbehaviour().Delay(1500));
    SetCurrentQuickScene(0);
    const int refreshes = m_sceneView.wallRefreshes.load();
    ASSERT_EQ(1, store->StartLoop());
    ASSERT_TRUE(PumpUntil([&] { return CallCount("<CALL,3A>") == 1; }, 5000));
    store->GetLoopCtrl().Shutdown();
    EXPECT_EQ(1u, m_sceneView.Deliveries().size()) << "the wall was rebuilt before the shutdown returned";
    EXPECT_GT(m_sceneView.wallRefreshes.load(), refreshes);
}

// The step of a wall not shown, and of the matrix tour, holds the tour lock
// through its whole processor exchange: the dialogs' readings and the other
// lists wait for it. Measured from the moment the processor got the call,
// whose answer it holds back 1500 ms: the lock cannot come sooner.
TEST_F(SceneTourTest, AStepOfAWallNotShownHoldsTheLockThroughItsCall)
{
    StoreEmulatorScene(1, 4, 2);
    AddScenes(1, {{4, 60000}});
    m_device->Modify([](emulator::DeviceState& state) { state.scenes[{20, 2}].routes = {{1, 1}}; });
    GetMartixSceneManager()->AddScene(Head(2, L"M", 60000));
    struct Case {
        const char* frame;
        bool matrix;
    };
    for (const Case& c : {Case{"<CALL,4B>", false}, Case{"<CALL,2N>", true}}) {
        SCOPED_TRACE(c.frame);
        CSceneLoopCtrl* ctrl = nullptr;
        if (c.matrix) {
            CMartixSceneManager* store = GetMartixSceneManager();
            const int two[] = {2};
            store->SetLoopList(two, 1, 0);
            m_sceneView.workMode = 1;
            ctrl = &store->GetLoopCtrl();
        } else {
            CBaseSceneManager* store = GetBaseSceneManager();
            const int four[] = {4};
            store->SetLoopList(four, 1, 1);
            ctrl = &store->GetLoopCtrl();
        }
        m_device->Misbehave("CALL", emulator::Misbehaviour().Delay(1500));
        ASSERT_EQ(1, c.matrix ? GetMartixSceneManager()->StartLoop() : GetBaseSceneManager()->StartLoop());
        ASSERT_TRUE(PumpUntil([&] { return CallCount(c.frame) == 1; }, 5000));
        DWORD received = 0;
        for (const TimedCall& call : Calls())
            if (call.frame == c.frame)
                received = call.tick;
        ctrl->LockTours();
        const DWORD locked = GetTickCount();
        ctrl->UnlockTours();
        EXPECT_GE(locked - received, 1400u) << "the lock came while the call was still unanswered";
        ctrl->Shutdown();
    }
}

// A processor that drops the link in a step of a wall not shown raises the
// link's box, owned by the main window of this thread. It once opened
// inside the step, with the tour lock held: the dialogs' readings waited
// for the operator, and a shutdown (waiting for the lock, then for the
// worker without handling the box's messages to its owner) never ended.
// The box now opens after the step, and the shutdown waits for it.
TEST_F(SceneTourTest, ABoxOfAFailedStepWaitsNeitherForTheTourNorForTheShutdown)
{
    static HWND s_main = nullptr;
    s_main = ::CreateWindowExW(0, L"STATIC", L"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, s_main);
    UpperWindows upper;
    upper.mainWindow = [] { return s_main; };
    const UpperWindows previous = RegisterUpperWindows(upper);
    const MessageBoxSink recorder = AfxSetMessageBoxSink(nullptr);  // a real box

    StoreEmulatorScene(1, 4, 2);
    AddScenes(1, {{4, 60000}});
    CBaseSceneManager* store = GetBaseSceneManager();
    CSceneLoopCtrl& ctrl = store->GetLoopCtrl();
    const int four[] = {4};
    store->SetLoopList(four, 1, 1);
    m_device->Misbehave("CALL", emulator::Misbehaviour().DropConnection());
    ASSERT_EQ(1, store->StartLoop());
    const CString caption(AfxGetAppName());
    HWND box = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
            box = ::FindWindowW(L"#32770", caption);
            return box && ::IsWindowVisible(box) && ::GetWindow(box, GW_OWNER) == s_main;
        },
        10000))
        << "the failed call raised no box owned by the main window";

    // While the box waits for the operator, the tour's readings go on.
    auto read = std::make_shared<std::atomic<bool>>(false);
    std::thread([read, &ctrl] {
        CLoopItem item;
        ctrl.CopyActive(1, item, nullptr);
        read->store(true);
    }).detach();
    EXPECT_TRUE(PumpUntil([&] { return read->load(); }, 2000)) << "the tour lock was held while the box was open";

    // The operator answers the box only once the shutdown waits.
    std::thread([box] {
        ::Sleep(500);
        ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    }).detach();
    ctrl.Shutdown();
    EXPECT_FALSE(::IsWindow(box));
    EXPECT_FALSE(ctrl.HasWorker(1));
    PumpUntil([&] { return read->load(); }, 5000);  // the reader uses the controller

    AfxSetMessageBoxSink(recorder);
    RegisterUpperWindows(previous);
    ::DestroyWindow(s_main);
}
