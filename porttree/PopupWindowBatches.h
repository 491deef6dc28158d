// PopupWindowBatches.h: CPopupWindowBatches — the windows of a list of port
// pop-ups made a few at a time. A list of pop-ups (one per source) is many
// hidden windows; making or destroying them all at once held the
// user-interface thread for most of a second. The list itself is complete
// at once; the windows follow in short batches whenever the thread has
// nothing else to do (a thread timer, the lowest of its messages), and a
// pop-up about to show gets its window at once.
#pragma once

#include "platform/core/Array.h"
#include "platform/ui/IdleBatches.h"

#include <windows.h>

#include <vector>

class CPortHelpText;
class CWnd;

class CPopupWindowBatches {
public:
    using PopupList = CArray<CPortHelpText*, CPortHelpText*>;

    CPopupWindowBatches();
    // Stops, and deletes every retired pop-up.
    ~CPopupWindowBatches();
    CPopupWindowBatches(const CPopupWindowBatches&) = delete;
    CPopupWindowBatches& operator=(const CPopupWindowBatches&) = delete;

    // Makes the windows of the pop-ups in "popups" that have none, children
    // of "parent", in list order, in batches from the next idle moment on.
    // The list must stay until Stop or the next Start.
    void Start(const PopupList* popups, CWnd* parent);
    // No more windows made for the list (before it changes or goes).
    void Stop();
    // Takes over a pop-up that leaves its list: hidden now, its window
    // destroyed and the object deleted in a later batch.
    void Retire(CPortHelpText* popup);
    // Makes the pop-up's window now when it has none.
    static void EnsureWindow(CPortHelpText* popup, CWnd* parent);

    // One batch; true when nothing is left to do (tests call it to finish).
    bool RunBatch(DWORD budgetMs = kBatchMs);
    bool Pending() const;

    // A batch stops after this time (well below what an operator notices).
    static constexpr DWORD kBatchMs = CIdleBatches::kBatchMs;

private:
    const PopupList* m_popups = nullptr;
    CWnd* m_parent = nullptr;
    std::vector<CPortHelpText*> m_retired;
    CIdleBatches m_idle;
};
