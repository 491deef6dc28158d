// SceneLoopCtrl.cpp: the tour lists, the workers and the scene calls.
#include "scenes/SceneLoopCtrl.h"

#include "link/CommunicateManagerCore.h"
#include "link/CommunicateManagerScene.h"
#include "scenes/BaseSceneManager.h"
#include "scenes/SceneMessages.h"
#include "wall/DrawWndPage.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

constexpr int kListCount = 6;
// How long a worker of an empty list waits before it looks again.
constexpr auto kEmptyListWait = std::chrono::milliseconds(200);

// No quick scene is current at start.
std::atomic<int> g_quickScene{-1};

bool ValidList(int group) { return group >= 0 && group < kListCount; }

// A call on the processor whose window list nobody needs. The worker makes
// it under the tour lock; the link's boxes wait for the link to be let go
// (LetLinkGo), which the worker does once it has let the tour lock go: a box
// waits for the user and for its owner's thread, and neither may wait for
// the tour (the dialogs' readings and Shutdown take its lock there).
void CallOnProcessor(int scene, int group)
{
    GetCommunicateCore()->GetLinkLock().Lock();
    int* values = nullptr;
    int count = 0;
    GetSceneCommandSet()->CallSceneReadNames(CCommunicateCore::kConnectAddress, 1, scene, values, count, 1, 0, group,
                                             0);
    delete[] values;
}

// Ends the level CallOnProcessor took: the boxes the call raised show now,
// on this thread, with no tour lock held.
void LetLinkGo() { GetCommunicateCore()->GetLinkLock().Unlock(); }

// Handles the messages other threads send to this one: a box a worker or a
// call thread shows disables its owner, the main window, by a sent message.
void PumpSentMessages()
{
    MSG message;
    ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

// The scene calls of the shown wall still running, on threads of their
// own: each uses the wall page and view after its call, so a shutdown waits
// for them before anything they use is freed. Counted when the worker
// starts one, uncounted when it has done with the view.
std::mutex g_callLock;
std::condition_variable g_callsDone;
int g_calls = 0;

void BeginSceneCall()
{
    std::lock_guard<std::mutex> hold(g_callLock);
    ++g_calls;
}

struct SceneCallEnd {
    ~SceneCallEnd()
    {
        std::lock_guard<std::mutex> hold(g_callLock);
        if (--g_calls == 0)
            g_callsDone.notify_all();
    }
};

// Waits until no call of the shown wall runs. A call sends its list to the
// view, whose window may belong to the waiting thread: messages sent to
// this thread are handled meanwhile, so neither waits for the other.
void WaitForSceneCalls()
{
    std::unique_lock<std::mutex> hold(g_callLock);
    while (g_calls > 0) {
        hold.unlock();
        PumpSentMessages();
        hold.lock();
        g_callsDone.wait_for(hold, std::chrono::milliseconds(10), [] { return g_calls == 0; });
    }
}

// One scene call of the shown wall: the view rebuilds the wall from the
// list (sent, so the view has it before we free it) and is refreshed.
void SceneLoopCallThread(int scene, int wall)
{
    const SceneCallEnd counted;
    int* values = nullptr;
    int count = 0;
    bool called = false;
    int result = GetSceneCommandSet()->CallSceneReadNames(CCommunicateCore::kConnectAddress, 1, scene, values, count,
                                                          1, 0, wall, 0, &called);
    CDrawWndPage* page = CDrawWndPage::Current();
    CWallViewHost* view = page ? page->GetView() : nullptr;
    HWND hwnd = view ? view->GetViewHwnd() : nullptr;
    // A step the processor refused fails like any other: the wall it kept is
    // the wall shown (the list read after a refused call is not the wall's),
    // and its quick scene, if it has one, is not marked current.
    const bool taken = result == 0 && called;
    if (taken && scene >= 1 && scene <= 10)
        SetCurrentQuickScene(scene);
    if (taken && hwnd)
        SendWallWindowList(hwnd, values, count, wall);
    delete[] values;
    if (view)
        view->RefreshWall();
}

} // namespace

int GetCurrentQuickScene() { return g_quickScene.load(); }
void SetCurrentQuickScene(int scene) { g_quickScene.store(scene); }

CSceneLoopCtrl::CSceneLoopCtrl() = default;

CSceneLoopCtrl::~CSceneLoopCtrl()
{
    Shutdown();
    for (int g = 0; g < kListCount; ++g)
        ClearList(g);
}

int CSceneLoopCtrl::GetCount(int group)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return ValidList(group) ? static_cast<int>(m_lists[group].GetSize()) : 0;
}

CLoopItem* CSceneLoopCtrl::GetItem(int index, int group)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (!ValidList(group) || index < 0 || index >= m_lists[group].GetSize())
        return nullptr;
    return m_lists[group][index];
}

CLoopItem* CSceneLoopCtrl::FindActive(int group, int* index)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (index)
        *index = -1;
    if (!ValidList(group))
        return nullptr;
    for (INT_PTR i = 0; i < m_lists[group].GetSize(); ++i) {
        if (m_lists[group][i]->Active == 1) {
            if (index)
                *index = static_cast<int>(i);
            return m_lists[group][i];
        }
    }
    return nullptr;
}

BOOL CSceneLoopCtrl::CopyItem(int index, int group, CLoopItem& out)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    CLoopItem* item = GetItem(index, group);
    if (item)
        out = *item;
    return item != nullptr;
}

BOOL CSceneLoopCtrl::CopyActive(int group, CLoopItem& out, int* index)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    CLoopItem* item = FindActive(group, index);
    if (item)
        out = *item;
    return item != nullptr;
}

void CSceneLoopCtrl::AddItem(int scene, int dwellMs, int group)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (!ValidList(group))
        return;
    CLoopItem* item = new CLoopItem;
    item->SceneNo = scene;
    item->DurationMs = dwellMs;
    item->RemainingMs = dwellMs;
    m_lists[group].Add(item);
    m_wake.notify_all();
}

void CSceneLoopCtrl::ClearList(int group)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (!ValidList(group))
        return;
    for (INT_PTR i = 0; i < m_lists[group].GetSize(); ++i)
        delete m_lists[group][i];
    m_lists[group].RemoveAll();
}

void CSceneLoopCtrl::ClearFirstList() { ClearList(0); }

int CSceneLoopCtrl::GetTourState()
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_state;
}

void CSceneLoopCtrl::SetTourState(int state)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_state = state;
    m_wake.notify_all();
}

bool CSceneLoopCtrl::HasWorker(int group)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return ValidList(group) && m_workers[group].joinable() && !m_ended[group];
}

bool CSceneLoopCtrl::HasMatrixWorker()
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_matrixWorker.joinable() && !m_matrixEnded;
}

void CSceneLoopCtrl::Start()
{
    std::unique_lock<std::recursive_mutex> hold(m_lock);
    if (SceneViewWorkMode() == 1) {
        m_state = TOUR_RUN;
        if (!m_matrixWorker.joinable() || m_matrixEnded) {
            if (m_matrixWorker.joinable()) {
                hold.unlock();  // an ended worker is only being left; its join is short
                m_matrixWorker.join();
                hold.lock();
            }
            m_matrixEnded = false;
            m_matrixWorker = std::thread([this] { MatrixSceneLoopWorker(); });
        }
        m_wake.notify_all();
        return;
    }
    m_state = TOUR_RUN;
    ShownWall = SceneViewCurWall();
    for (int g = 0; g < kListCount; ++g) {
        if (m_lists[g].GetSize() == 0 || (m_workers[g].joinable() && !m_ended[g]))
            continue;
        if (m_workers[g].joinable()) {
            hold.unlock();
            m_workers[g].join();
            hold.lock();
        }
        m_ended[g] = false;
        m_workers[g] = std::thread([this, g] { SceneLoopWorker(g); });
    }
    m_wake.notify_all();
}

void CSceneLoopCtrl::Stop()
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (m_workers[0].joinable() && !m_ended[0]) {
        m_state = TOUR_IDLE;
        m_wake.notify_all();
    }
}

void CSceneLoopCtrl::Shutdown()
{
    SetTourState(TOUR_EXIT);
    // A worker in the middle of a processor call ends when the call returns
    // (the link's reply time-out bounds it) and its box, if the call raised
    // one, is answered; the others wake at once.
    for (int g = 0; g < kListCount; ++g)
        JoinPumping(m_workers[g], m_ended[g]);
    JoinPumping(m_matrixWorker, m_matrixEnded);
    WaitForSceneCalls();
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    for (bool& ended : m_ended)
        ended = false;
    m_matrixEnded = false;
}

void CSceneLoopCtrl::JoinPumping(std::thread& worker, const bool& ended)
{
    if (!worker.joinable())
        return;
    std::unique_lock<std::recursive_mutex> hold(m_lock);
    while (!ended) {
        hold.unlock();
        PumpSentMessages();
        hold.lock();
        m_wake.wait_for(hold, std::chrono::milliseconds(10), [&ended] { return ended; });
    }
    hold.unlock();
    worker.join();  // it has left its loop: only its return is left
}

int CSceneLoopCtrl::PickStep(int group, bool* empty)
{
    CLoopItemArray& list = m_lists[group];
    const INT_PTR n = list.GetSize();
    *empty = n == 0;
    if (n == 0)
        return 0;
    const uint32_t now = GetTickCount();
    int index = -1;
    CLoopItem* active = FindActive(group, &index);
    CLoopItem* next = nullptr;
    if (active) {
        active->RemainingMs = static_cast<int32_t>(static_cast<uint32_t>(active->DurationMs) + active->StartTick - now);
        if (active->RemainingMs < 0) {
            active->RemainingMs = 0;
            active->Active = 0;
            if (n > 1)
                next = list[(index + 1) % n];
        }
    } else {
        next = list[0];
    }
    if (!next)
        return 0;
    next->RemainingMs = next->DurationMs;
    next->StartTick = now;
    next->Active = 1;
    return next->SceneNo;
}

void CSceneLoopCtrl::SceneLoopWorker(int group)
{
    std::unique_lock<std::recursive_mutex> hold(m_lock);
    for (;;) {
        m_wake.wait(hold, [this] { return m_state != TOUR_IDLE; });
        if (m_state == TOUR_EXIT)
            break;
        bool empty = false;
        int scene = PickStep(group, &empty);
        if (empty) {
            m_wake.wait_for(hold, kEmptyListWait,
                            [this, group] { return m_state != TOUR_RUN || m_lists[group].GetSize() > 0; });
            continue;
        }
        if (scene > 0) {
            if (group == ShownWall) {
                BeginSceneCall();  // its thread ends the count; it marks the quick scene
                std::thread(SceneLoopCallThread, scene, group).detach();
            } else {
                // The whole exchange is part of the step: the other lists
                // and the dialogs' readings wait for it under the lock.
                CallOnProcessor(scene, group);
                hold.unlock();
                LetLinkGo();
                hold.lock();
            }
        }
        m_wake.wait_for(hold, std::chrono::milliseconds(kStepMs), [this] { return m_state == TOUR_EXIT; });
    }
    m_ended[group] = true;
}

void CSceneLoopCtrl::MatrixSceneLoopWorker()
{
    std::unique_lock<std::recursive_mutex> hold(m_lock);
    for (;;) {
        m_wake.wait(hold, [this] { return m_state != TOUR_IDLE; });
        if (m_state == TOUR_EXIT)
            break;
        bool empty = false;
        int scene = PickStep(0, &empty);
        if (empty) {
            m_state = TOUR_IDLE;
            continue;
        }
        if (scene > 0) {
            CallOnProcessor(scene, kMatrixSceneGroup);  // under the lock, as a wall not shown
            hold.unlock();
            LetLinkGo();
            hold.lock();
        }
        m_wake.wait_for(hold, std::chrono::milliseconds(kStepMs), [this] { return m_state == TOUR_EXIT; });
    }
    m_matrixEnded = true;
}
