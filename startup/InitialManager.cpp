// InitialManager.cpp: CInitialManager — the manager singletons' creation and
// deletion order, the stage thread with stages 1, 2, 4 and the busy stages 5
// to 10, the dialogs' transfers run as busy stages, and the end of a stage.
#include "startup/InitialManager.h"

#include "app/AppMessages.h"
#include "app/LanguageText.h"
#include "app/LogManager.h"
#include "app/ProcessGlobals.h"
#include "app/TransferStage.h"
#include "app/UpperWindows.h"
#include "device/CtrlCard.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "device/PortCaches.h"
#include "external/SoapServer.h"
#include "link/AyncSendQueue.h"
#include "link/CommandRecords.h"
#include "link/CommunicateManager.h"
#include "media/RecordCardCtrl.h"
#include "overlays/BgImageStore.h"
#include "overlays/SubtitleStore.h"
#include "platform/app/WinApp.h"
#include "platform/core/SentMessageWait.h"
#include "ports/RedrawGuard.h"
#include "scenes/BaseSceneManager.h"
#include "scenes/MartixSceneManager.h"
#include "wall/DrawWndPage.h"
#include "wall/SwitchPageBase.h"
#include "wall/WallViewHost.h"
#include "wall/WallFlagTable.h"

#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

std::atomic<int> g_initialBusy{0};
ManagerSingleton<CInputCard> g_inputCard;
ManagerSingleton<COutputCard> g_outputCard;
std::atomic<double> CInitialManager::pauseScale{1.0};

namespace {

std::atomic<CReadoutWindows*> g_windows{nullptr};
std::mutex g_singletonLock;
CInitialManager* g_initialManager = nullptr;

// The stage's exit code, as the processor's tools expect it.
constexpr DWORD kStageExitCode = 8214;

void Pause(DWORD ms)
{
    ::Sleep(static_cast<DWORD>(ms * CInitialManager::pauseScale.load()));
}

CString StageText(const char* key) { return GetLanguageText("InitialManager", key); }

void Show(const char* key)
{
    if (CReadoutWindows* windows = GetReadoutWindows())
        windows->ShowWaitMessage(TRUE, StageText(key));
}

void Report(const char* key)
{
    if (CReadoutWindows* windows = GetReadoutWindows())
        windows->ShowWaitResult(StageText(key));
}

// A failed step of stages 1 and 2: its text stands a second in the box.
void ReportFailure(const char* key)
{
    Report(key);
    Pause(1000);
}

void OnWindowThread(const std::function<void()>& call)
{
    if (CReadoutWindows* windows = GetReadoutWindows())
        windows->RunOnWindowThread(call);
    else
        call();
}

// The wall view (a window of the user-interface thread), or null.
CWallViewHost* WallView()
{
    HWND handle = GetWallViewHandle();
    return handle ? dynamic_cast<CWallViewHost*>(CWnd::FromHandlePermanent(handle)) : nullptr;
}

// A layout's screen count; a layout beyond the most columns and rows a
// layout may have (or negative sides) counts as none rather than sizing a
// buffer from it.
int ScreenCount(const tagSpliceModel& layout)
{
    if (layout.columns <= 0 || layout.rows <= 0 || layout.columns > kMaxSpliceCount || layout.rows > kMaxSpliceCount)
        return 0;
    return layout.columns * layout.rows;
}

void ZeroFirstSeven(tagSpliceModel& layout)
{
    layout.columns = layout.rows = layout.alignLines1 = layout.alignLines2 = 0;
    layout.wallWidth = layout.wallHeight = layout.reserved1 = 0;
}

std::vector<tagSpliceScreen> ReadScreens(const tagSpliceModel& layout, int count, int wall)
{
    CWallCommandSet* link = GetWallCommandSet();
    const UINT address = CCommunicateCore::kConnectAddress;
    std::vector<tagSpliceScreen> screens(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        tagSpliceScreen& screen = screens[static_cast<size_t>(i)];
        screen.number = i + 1;
        link->GetOutputParams(address, 1, wall, screen);
        if (layout.mode == 3)
            link->ReadResolutionBlock(address, 1, i + 1, wall, screen.resolutionCode);
    }
    return screens;
}

} // namespace

void SetReadoutWindows(CReadoutWindows* windows) { g_windows.store(windows); }

CReadoutWindows* GetReadoutWindows() { return g_windows.load(); }

IMPLEMENT_DYNAMIC(CInitialManager, CObject)

CInitialManager::CInitialManager() : m_stage(0), m_linkCheck(0)
{
    // Every disconnect clears the link-check flag, so a later stage 1 that
    // fails arms no timer.
    // The switch page's refresh asks for stage 2 with the wait box.
    SetMatrixReadoutRestart([] {
        CInitialManager* manager = GetInitialManager();
        manager->SetStage(2);
        manager->StartStage(TRUE);
    });
    TransferStageRunner transfers;
    transfers.run = [](int stage, HWND dialog, const std::function<void()>& transfer) {
        GetInitialManager()->RunTransferStage(stage, dialog, transfer);
    };
    transfers.onWindowThread = [](const std::function<void()>& call) { OnWindowThread(call); };
    SetTransferStageRunner(transfers);
    SetLinkDroppedListener([] {
        std::lock_guard<std::mutex> lock(g_singletonLock);
        if (g_initialManager)
            g_initialManager->SetLinkCheck(FALSE);
    });
}

CInitialManager::~CInitialManager()
{
    SetLinkDroppedListener(nullptr);
    SetMatrixReadoutRestart(nullptr);
    SetTransferStageRunner(TransferStageRunner{});
    DestroyManagers();
}

CInitialManager* GetInitialManager()
{
    std::lock_guard<std::mutex> lock(g_singletonLock);
    if (!g_initialManager)
        g_initialManager = new CInitialManager;
    return g_initialManager;
}

void DeleteInitialManager()
{
    CInitialManager* manager = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_singletonLock);
        manager = g_initialManager;
        g_initialManager = nullptr;
    }
    delete manager;
}

bool InitialManagerExists()
{
    std::lock_guard<std::mutex> lock(g_singletonLock);
    return g_initialManager != nullptr;
}

// ---- Managers -------------------------------------------------------------------------

void CInitialManager::CreateManagers()
{
    // Each step after a creation runs only for a new object: an existing
    // manager keeps its list and its loaded file.
    auto made = [](auto& singleton) { return singleton.Peek() == nullptr; };
    GetGlobalManager();
    GetCommunicateManager();
    bool fresh = made(g_inputManager);
    if (fresh)
        GetInputManager()->CreateDefaultPorts();
    fresh = made(g_matrixInputManager);
    if (fresh)
        GetMatrixInputManager()->CreateDefaultMatrixPorts();
    fresh = made(g_matrixOutputManager);
    if (fresh)
        GetMatrixOutputManager()->CreateDefaultMatrixPorts();
    fresh = made(g_outputManager);
    if (fresh)
        GetOutputManager()->CreateDefaultPorts();
    fresh = made(g_baseSceneManager);
    if (fresh)
        GetBaseSceneManager()->Reload();
    fresh = made(g_martixSceneManager);
    if (fresh)
        GetMartixSceneManager()->Reload();
    GetLogManager();
    GetCtrlCard();
    g_inputCard.Get();
    g_outputCard.Get();
    fresh = made(g_blendInputManager);
    if (fresh)
        GetBlendInputManager()->FillDefaultPorts();
}

void CInitialManager::DestroyManagers()
{
    // The threads that send through the communication manager end first:
    // the send queue's worker and the web service's connections (each
    // finishes the exchange it is in).
    CAyncSendQueue::StopIfMade();
    StopSoapServer();
    g_globalManager.Delete();
    g_communicateManager.Delete();
    g_inputManager.Delete();
    g_outputManager.Delete();
    g_baseSceneManager.Delete();
    g_logManager.Delete();
    g_ctrlCard.Delete();
    g_inputCard.Delete();
    g_outputCard.Delete();
    DeleteRecordCardCtrl();
    g_matrixInputManager.Delete();
    g_matrixOutputManager.Delete();
    g_martixSceneManager.Delete();
    g_blendInputManager.Delete();
    g_blendOutputManager.Delete();
    g_3dSyncPortManager.Delete();
    g_subtitleStore.Delete();
    g_bgImageStore.Delete();
    g_wallFlagTable.Delete();
}

// ---- Stages ---------------------------------------------------------------------------

BOOL CInitialManager::Start()
{
    if (!GetCommunicateCore()->IsConnected())
        return FALSE;
    CWaitCursor wait;
    {
        std::optional<CRedrawGuard> guard;
        if (CWallViewHost* view = WallView())
            guard.emplace(view->GetViewHwnd());
        SetStage(1);
        StartStage(TRUE);
    }
    if (CReadoutWindows* windows = GetReadoutWindows())
        windows->FillSourceTree();
    if (CWallViewHost* view = WallView())
        view->RedrawSwitchPage();
    StartSoapServer();
    return TRUE;
}

BOOL CInitialManager::StartStage(BOOL show)
{
    if (!GetCommunicateCore()->IsConnected())
        return FALSE;
    ++m_stageThreads;
    HANDLE thread = ::CreateThread(nullptr, 0, InitialStageThread, &m_stage, 0, nullptr);
    if (thread)
        ::CloseHandle(thread);
    else
        --m_stageThreads;
    if (show) {
        if (CReadoutWindows* windows = GetReadoutWindows())
            windows->ShowWaitMessage(TRUE, L"Ready");
    }
    return TRUE;
}

void CInitialManager::EndStage()
{
    CReadoutWindows* windows = GetReadoutWindows();
    if (windows)
        windows->ShowWaitMessage(FALSE, CString());
    OnWindowThread([] {
        if (CWallViewHost* view = WallView())
            view->RedrawSwitchPage();
    });
    if (m_stage == 1) {
        m_stage = 3;
        if (m_linkCheck && windows)
            windows->ArmLinkCheck();
    } else {
        m_stage = 0;
    }
}

void CInitialManager::SetProgressLoop(BOOL busy) { g_initialBusy = busy ? 1 : 0; }

void CInitialManager::RunTransferStage(int stage, HWND dialog, const std::function<void()>& transfer)
{
    ++m_transfers;
    SetStage(stage);
    SetProgressLoop(TRUE);
    CReadoutWindows* windows = GetReadoutWindows();
    if (!StartStage(FALSE) || !windows) {
        // No link (no stage thread) or no main window (no box): the transfer
        // runs here; without a link it fails at once.
        transfer();
        SetProgressLoop(FALSE);
        EndStage();
        --m_transfers;
        return;
    }
    // The dialog must not start a second transfer while the box is up.
    const bool disable = dialog && ::IsWindowEnabled(dialog);
    if (disable)
        ::EnableWindow(dialog, FALSE);
    const unsigned generation = ++m_transferGeneration;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        transfer();
        // No longer running when the stage thread sees the busy flag fall.
        --m_transfers;
        SetProgressLoop(FALSE);
        done = true;
        // The close runs on the box's thread once the box is up; a close of
        // an earlier transfer finds another generation and does nothing.
        windows->PostToWindowThread([this, generation] {
            if (m_transferGeneration.load() != generation)
                return;
            if (CReadoutWindows* current = GetReadoutWindows())
                current->ShowWaitMessage(FALSE, CString());
        });
    });
    const std::string key = "strProcess" + std::to_string(stage + 10);
    const CString text = StageText(key.c_str());
    // Another stage's end may close the box early: it opens again until the
    // transfer is done.
    while (!done.load()) {
        windows->ShowWaitMessage(TRUE, text);
        if (done.load())
            break;
        // No box (another one is up): the transfer's calls on this thread
        // are still answered.
        WaitAnsweringSentMessages(nullptr, SentMessageWait::AnswerOnly, 10);
    }
    worker.join();
    ++m_transferGeneration;
    EndStage();
    if (disable) {
        ::EnableWindow(dialog, TRUE);
        ::SetActiveWindow(dialog);
    }
}

DWORD WINAPI InitialStageThread(LPVOID stageField)
{
    int stage = static_cast<std::atomic<int>*>(stageField)->load();
    Pause(1000);
    CInitialManager* manager = GetInitialManager();
    manager->RunStage(stage);
    // Not running any more when the main window hears of the end.
    manager->OnStageThreadEnd();
    if (HWND main = GetMainWindowHandle())
        ::PostMessageW(main, WM_INIT_STAGE_DONE, 0, 0);
    return kStageExitCode;
}

void CInitialManager::RunStage(int stage)
{
    switch (stage) {
    case 1: RunStage1(); break;
    case 2: RunStage2(); break;
    case 4: RunStage4(); break;
    case 5: case 6: case 7: case 8: case 9: case 10: RunBusyStage(stage); break;
    default: break;
    }
}

bool CInitialManager::RunStage1()
{
    int first = 1, mode = 0, input = 0, fourth = 0;
    GetWallCommandSet()->GetSyncSettings(first, mode, input, fourth);
    if (CReadoutWindows* windows = GetReadoutWindows())
        windows->SetSyncMode(mode);
    Show("strProcess1");
    if (!GetCtrlCard()->Refresh()) {
        ReportFailure("strProcess2");
        return false;
    }
    GetRecordCardCtrl()->ReadCards();
    if (!GetInputManager()->ReadFromDevice()) {
        ReportFailure("strProcess3");
        return false;
    }
    Pause(200);
    if (!GetMatrixInputManager()->ReadMatrixInputs()) {
        ReportFailure("strProcess3");
        return false;
    }
    Pause(200);
    ReadWallLayout();
    Show("strProcess5");
    if (!GetMartixSceneManager()->CallScene(0)) {
        ReportFailure("strProcess6");
        return false;
    }
    ReadSwitchPage(kMatrixReadVolumes | kMatrixFillOutputTree | kMatrixReadChannelMap);
    Pause(200);
    CWallViewHost* view = WallView();
    if (!(view && view->GetWorkMode() == 1) && !GetBaseSceneManager()->ReadAllWallWindows()) {
        ReportFailure("strProcess6");
        return false;
    }
    Pause(200);
    Get3dSyncPortManager()->ReadPorts();
    Pause(200);
    GetSubtitleStore()->ReadFromDevice();
    Pause(200);
    GetBgImageStore()->ReadFromDevice();
    Pause(200);
    GetWallFlagTable()->Refresh();
    Pause(200);
    SetLinkCheck(TRUE);
    Report("strProcess7");
    Pause(3000);
    if (CReadoutWindows* windows = GetReadoutWindows())
        windows->ShowWaitMessage(FALSE, CString());
    return true;
}

void CInitialManager::ReadSwitchPage(unsigned steps)
{
    // The exchanges (about four per matrix port) run here, on the stage's
    // thread; the page takes their results and fills its output tree on the
    // window's thread, and the send waits for that.
    HWND viewHandle = GetWallViewHandle();
    if (!viewHandle)
        return;
    CWallViewHost* view = WallView();
    CSwitchPageBase* page = view ? view->GetSwitchPage() : nullptr;
    if (!page || !page->m_hWnd)
        return;
    MatrixReadoutData data;
    page->ReadFromDevice(steps, data);
    ::SendMessageW(viewHandle, WM_MATRIX_READOUT, steps, reinterpret_cast<LPARAM>(&data));
}

void CInitialManager::RunStage2()
{
    CReadoutWindows* windows = GetReadoutWindows();
    HWND tree = windows ? windows->GetSourceTreeHandle() : nullptr;
    if (tree)
        ::PostMessageW(tree, WM_TREE_SAVE_SELECTION, 0, 0);
    Show("strProcess8");
    GetInputManager()->RefreshPortDetails();
    GetMatrixInputManager()->ReadMatrixInputs();
    ReadSwitchPage(kMatrixReadVolumes | kMatrixReadChannelMap);
    Pause(2000);
    if (!GetMartixSceneManager()->CallScene(0)) {
        ReportFailure("strProcess6");
    } else {
        Pause(200);
        Report("strProcess9");
        Pause(1000);
    }
    if (tree)
        ::PostMessageW(tree, WM_TREE_RESTORE_SELECTION, 0, 0);
}

void CInitialManager::RunStage4()
{
    Show("strProcess10");
    Pause(100);
    GetOutputManager()->ResetAllPorts();
    Show("strProcess11");
    Pause(100);
    GetInputManager()->ResetAllPorts();
    Show("strProcess12");
    GetDeviceCommandSet()->ResetPort(CCommunicateCore::kConnectAddress, 1);
    Pause(100);
    Show("strProcess13");
    Pause(3000);
    Report("strProcess14");
    Pause(1000);
}

void CInitialManager::RunBusyStage(int stage)
{
    std::string key = "strProcess" + std::to_string(stage + 10);
    while (g_initialBusy.load()) {
        Show(key.c_str());
        Pause(1000);
    }
}

// ---- Wall layouts ---------------------------------------------------------------------

BOOL CInitialManager::ReadWallLayout()
{
    ReadWall1Layout();
    for (int wall = 1; wall < 6; ++wall)
        ReadWallNLayout(wall);
    if (CReadoutWindows* windows = GetReadoutWindows())
        windows->RefreshOutputTree();
    return TRUE;
}

void CInitialManager::ReadWall1Layout()
{
    CWallViewHost* view = WallView();
    tagSpliceModel layout;
    OnWindowThread([view] {
        if (!view)
            return;
        if (CDrawWndPage* page = view->GetWallPage()) {
            page->DeleteAllScreens(0);
            page->DeleteAllWindows(0);
        }
        tagSpliceModel cleared = view->GetSpliceModel(0);
        ZeroFirstSeven(cleared);
        view->SetSpliceModel(0, cleared);
    });
    ZeroFirstSeven(layout);
    bool read = GetWallCommandSet()->ReadSpliceConfig(0, 0, layout) == 0;
    HWND viewHandle = view ? view->GetViewHwnd() : nullptr;
    if (read && view) {
        OnWindowThread([view, &layout] { view->SetSpliceModel(0, layout); });
        ::SendMessageW(viewHandle, WM_WALL_LAYOUT, reinterpret_cast<WPARAM>(&layout), 0);
    }
    int count = read ? ScreenCount(layout) : 0;
    m_wall1Screens = ReadScreens(layout, count, 0);
    if (viewHandle)
        ::SendMessageW(viewHandle, WM_WALL_SCREENS, reinterpret_cast<WPARAM>(m_wall1Screens.data()),
                       reinterpret_cast<LPARAM>(&count));
    ReadActiveArea(0);
    OnWindowThread([view] {
        if (view)
            view->RefreshWall();
    });
}

void CInitialManager::ReadWallNLayout(int wall)
{
    CWallViewHost* view = WallView();
    // The read goes into a copy of the view's record (first seven ints
    // cleared) that replaces the record afterwards, read or not: the view's
    // record is the user-interface thread's.
    tagSpliceModel record = view ? view->GetSpliceModel(wall) : tagSpliceModel();
    ZeroFirstSeven(record);
    bool read = GetWallCommandSet()->ReadSpliceConfigN(0, 0, record, wall) == 0;
    if (view)
        OnWindowThread([view, wall, &record] { view->SetSpliceModel(wall, record); });
    if (read) {
        int count = ScreenCount(record);
        std::vector<tagSpliceScreen> screens = ReadScreens(record, count, wall);
        OnWindowThread([view, &screens, &record, wall, count] {
            if (view)
                view->BuildScreens(screens.data(), record, wall, count);
        });
    }
    ReadActiveArea(wall);
}

void CInitialManager::ReadActiveArea(int wall)
{
    int l = 0, t = 0, r = 0, b = 0;
    int result = GetWallCommandSet()->GetActiveArea(wall, l, t, r, b);
    CWallViewHost* view = WallView();
    OnWindowThread([view, wall, result, l, t, r, b] {
        if (!view)
            return;
        if (result != 0) {
            view->SetActiveAreaOn(wall, FALSE);
            view->SetActiveAreaRects(wall, CRect(0, 0, 0, 0), CRect(0, 0, 0, 0));
            return;
        }
        view->SetActiveAreaRects(wall, CRect(l, t, r, b), view->GetActiveAreaView(wall));
        if (l == 0 && t == 0 && r == 0 && b == 0) {
            view->SetActiveAreaOn(wall, FALSE);
            return;
        }
        view->SetActiveAreaOn(wall, TRUE);
        // The device area at the wall model's scale, shifted by the wall's
        // origin.
        int numerator = 1024, denominator = 1024;
        GetWallScale(numerator, denominator);
        CRect area(::MulDiv(l, numerator, denominator), ::MulDiv(t, numerator, denominator),
                   ::MulDiv(r, numerator, denominator), ::MulDiv(b, numerator, denominator));
        CPoint origin = view->GetWallDrawRect().TopLeft();
        area.OffsetRect(origin.x, origin.y);
        view->SetActiveAreaRects(wall, CRect(l, t, r, b), area);
    });
}
