// SceneLoopCtrl.h: CSceneLoopCtrl, the scene tour controller each scene
// store embeds — six tour lists (one per wall), a worker per list and one
// matrix worker that call the scenes on the processor in turn, each for its
// dwell time — and CLoopItem, one entry of a list.
//
// Each controller has its own tour lock and state, so starting the matrix
// tour does not restart wall tours. A worker holds the lock for its whole
// step, the processor call of a wall not shown and of the matrix included;
// a call of the shown wall runs on a thread of its own without the lock,
// which then rebuilds the wall through the view. A box a call raises shows
// after the step, on the worker's thread, with the tour lock let go. Idle
// workers wait on a condition, and Shutdown wakes and joins them all, and
// waits for the shown wall's calls, before anything is freed, handling the
// messages the workers' boxes send this thread meanwhile.
#pragma once

#include "platform/core/Array.h"

#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

enum TourState { TOUR_IDLE = 0, TOUR_RUN = 1, TOUR_EXIT = 2 };

class CLoopItem {
public:
    virtual ~CLoopItem() = default;

    int SceneNo = 0;
    int Active = 0;
    int DurationMs = 0;
    uint32_t StartTick = 0;
    int RemainingMs = 0;
};

using CLoopItemArray = CArray<CLoopItem*, CLoopItem*>;

class CSceneLoopCtrl {
public:
    CSceneLoopCtrl();
    ~CSceneLoopCtrl();
    CSceneLoopCtrl(const CSceneLoopCtrl&) = delete;
    CSceneLoopCtrl& operator=(const CSceneLoopCtrl&) = delete;

    // ---- Lists (0..5; any other group: 0, null, nothing)
    int GetCount(int group);
    // The entry stays valid until its list is replaced; read its fields under
    // LockTours, or use the copy readers.
    CLoopItem* GetItem(int index, int group);
    CLoopItem* FindActive(int group, int* index);
    void AddItem(int scene, int dwellMs, int group);
    void ClearList(int group);
    void ClearFirstList();
    // Copy readers: FALSE when there is no such entry.
    BOOL CopyItem(int index, int group, CLoopItem& out);
    BOOL CopyActive(int group, CLoopItem& out, int* index);

    // ---- Tours
    void Start();
    // Sets TOUR_IDLE when the first list's worker exists: the workers park
    // between steps until the next start.
    void Stop();
    // TOUR_EXIT, then wakes and joins every worker and waits for the calls
    // of the shown wall still running (handling messages sent to this thread
    // meanwhile: they send the view its window list).
    void Shutdown();

    int GetTourState();
    void SetTourState(int state);
    bool IsTouring() { return GetTourState() == TOUR_RUN; }
    void LockTours() { m_lock.lock(); }
    void UnlockTours() { m_lock.unlock(); }
    bool HasWorker(int group);
    bool HasMatrixWorker();

    int ShownWall = 0;

    // Time between steps of a running list (1000 ms).
    static constexpr DWORD kStepMs = 1000;

private:
    void SceneLoopWorker(int group);
    void MatrixSceneLoopWorker();
    // One step of list g under the lock: the scene to call (0: none).
    // *empty: the list has no entries.
    int PickStep(int group, bool* empty);
    // Waits for a worker to leave its loop, handling meanwhile the messages
    // sent to this thread (a worker's box disables its owner by one), then
    // joins it.
    void JoinPumping(std::thread& worker, const bool& ended);

    std::recursive_mutex m_lock;
    std::condition_variable_any m_wake;
    int m_state = TOUR_IDLE;
    CLoopItemArray m_lists[6];
    std::thread m_workers[6];
    std::thread m_matrixWorker;
    // Set for a worker that saw TOUR_EXIT and left: Start makes a new one.
    bool m_ended[6] = {};
    bool m_matrixEnded = false;
};

// The main window's current quick-scene number (1..10 checks a quick-scene
// button; -1 at start): the quick-scene commands and the tours of the shown
// wall set it, the main window's quick-scene buttons show it.
int GetCurrentQuickScene();
void SetCurrentQuickScene(int scene);
