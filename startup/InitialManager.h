// InitialManager.h: CInitialManager, the process-wide sequencer that creates
// and deletes the manager singletons and reads a connected processor out in
// numbered stages on a worker thread while the user-interface thread waits in
// the main window's wait box; and CReadoutWindows, what the stages ask of the
// main window (registered by it).
//
// The stage thread never touches a window itself: texts go to the wait box
// through the main window's own thread-aware calls, and every other call into
// the main window, the wall view or the trees runs on the user-interface
// thread through CReadoutWindows::RunOnWindowThread (sent, so the stage waits).
#pragma once

#include "app/ManagerAccessors.h"
#include "link/CommandRecords.h"
#include "platform/core/CString.h"
#include "platform/core/Object.h"

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// The main window's side of the read-out. The main window registers its own
// (SetReadoutWindows) while it exists; with none registered, texts go
// nowhere and window calls run on the calling thread.
class CReadoutWindows {
public:
    virtual ~CReadoutWindows() = default;
    // Puts the text into the wait box; with show set and the box closed, runs
    // the box modally on the calling thread until it closes.
    virtual BOOL ShowWaitMessage(BOOL show, const CString& text) = 0;
    // Sets the text, and when the box is open stops its animation.
    virtual void ShowWaitResult(const CString& text) = 0;
    // Runs the call on the user-interface thread and waits for it.
    virtual void RunOnWindowThread(const std::function<void()>& call) = 0;
    // Queues the call to the user-interface thread and returns at once; it
    // runs when that thread next takes its messages (inside a modal box too).
    virtual void PostToWindowThread(std::function<void()> call) = 0;
    virtual void FillSourceTree() = 0;
    virtual void RefreshOutputTree() = 0;
    // The main window's wall synchronisation mode ("GYNC" value 2).
    virtual void SetSyncMode(int mode) = 0;
    // Arms the main window's link-check timer (user-interface thread).
    virtual void ArmLinkCheck() = 0;
    // The source tree's window, for the selection messages of stage 2.
    virtual HWND GetSourceTreeHandle() = 0;
};

// Makes "windows" the one in use (null: none); the caller keeps ownership.
void SetReadoutWindows(CReadoutWindows* windows);
CReadoutWindows* GetReadoutWindows();

class CInputCard;
class COutputCard;
// The input and output card objects the managers' creation makes beside
// the card inventory; nothing else uses them.
extern ManagerSingleton<CInputCard> g_inputCard;
extern ManagerSingleton<COutputCard> g_outputCard;

class CInitialManager : public CObject {
    DECLARE_DYNAMIC(CInitialManager)
public:
    CInitialManager();
    // Deletes the other manager singletons (DestroyManagers).
    ~CInitialManager() override;

    // Creates the manager singletons in their fixed order; an existing one is
    // kept as it is (no default list, no reload).
    void CreateManagers();
    // Stops the threads that send through the communication manager (the
    // send queue's worker, the web service), then deletes the manager
    // singletons in their fixed order.
    void DestroyManagers();

    // Stage 1 behind the wait box, then the trees and a SOAP server thread.
    // FALSE, doing nothing, without a link.
    BOOL Start();
    void SetStage(int stage) { m_stage = stage; }
    int GetStage() const { return m_stage; }
    // Starts the stage thread; with show set, runs the wait box ("Ready")
    // until the stage ends. FALSE without effect when no link is open.
    BOOL StartStage(BOOL show);
    // Closes the wait box; after stage 1 the stage becomes 3 and, with the
    // link-check flag set, the link-check timer is armed; otherwise 0.
    void EndStage();
    void SetProgressLoop(BOOL busy);
    // A dialog's transfer as busy stage 5, 6 or 8: the transfer runs on a
    // thread of its own while this (user-interface) thread keeps the wait box
    // with the stage's text; the box closes when the transfer ends, then the
    // stage ends. Without a link or a main window the transfer runs here.
    void RunTransferStage(int stage, HWND dialog, const std::function<void()>& transfer);
    // True from StartStage until the stage's thread has ended, and while a
    // transfer stage runs.
    bool IsStageRunning() const { return m_stageThreads.load() > 0 || m_transfers.load() > 0; }
    // The stage thread's last step before it tells the main window.
    void OnStageThreadEnd() { --m_stageThreads; }
    void SetLinkCheck(BOOL on) { m_linkCheck = on ? 1 : 0; }
    BOOL GetLinkCheck() const { return m_linkCheck != 0; }

    // The six wall layouts to the wall view (always TRUE).
    BOOL ReadWallLayout();
    void ReadWall1Layout();
    void ReadWallNLayout(int wall);
    // The screens of wall 1 from the last read-out, and their count.
    const std::vector<tagSpliceScreen>& GetWall1Screens() const { return m_wall1Screens; }

    // The pauses of the stages; tests shorten them. Each is multiplied by
    // this factor (1: the real pauses).
    static std::atomic<double> pauseScale;

    // The work of one stage on the calling thread (the stage thread).
    void RunStage(int stage);

private:
    bool RunStage1();
    void RunStage2();
    void RunStage4();
    void RunBusyStage(int stage);
    void ReadActiveArea(int wall);
    // The switch page's part of a stage (WM_MATRIX_READOUT steps).
    void ReadSwitchPage(unsigned steps);

    std::vector<tagSpliceScreen> m_wall1Screens;
    std::atomic<int> m_stage;
    std::atomic<int> m_linkCheck;
    std::atomic<int> m_stageThreads{0};
    std::atomic<int> m_transfers{0};
    // Counts transfer stages: a late close request of an ended one is dropped.
    std::atomic<unsigned> m_transferGeneration{0};
};

// The busy flag of stages 5 to 10 (polled once a second by the stage thread).
extern std::atomic<int> g_initialBusy;

// The read-out's singleton; made on first use.
CInitialManager* GetInitialManager();
// Deletes it (and with it the other manager singletons).
void DeleteInitialManager();
bool InitialManagerExists();

// The stage thread's procedure: its argument points to the stage field.
DWORD WINAPI InitialStageThread(LPVOID stageField);
