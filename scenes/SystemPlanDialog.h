// SystemPlanDialog.h: CSystemPlanDialog, the plan runner — the page that
// shows the plan tree and runs plans by double click, by hot key, by polling
// interval and at a time of day, sending each command to the controller, the
// loop-out device or an external device. All its work is on the thread that
// owns its window.
#pragma once

#include "app/DlgLanSet.h"
#include "platform/ui/Dialog.h"
#include "scenes/PlanCommand.h"
#include "scenes/PlanDelayQueue.h"
#include "scenes/PlanRules.h"
#include "scenes/TreeCtrlXML.h"

#include <set>
#include <utility>
#include <vector>

class CSystemPlanDialog : public CDialog, public CDlgLanSet {
    DECLARE_DYNAMIC(CSystemPlanDialog)
public:
    static constexpr UINT_PTR TIMER_PLAN_CLOCK = 100000;
    // The delayed commands of a double-click run, at most 100000 queued.
    using DelayQueue = PlanDelayQueue<CPlanCommdInfo, 100000>;

    explicit CSystemPlanDialog(CWnd* pParent = nullptr);
    ~CSystemPlanDialog() override;

    // Creates the page as a child of "parent" (template 519).
    BOOL CreatePage(CWnd* parent);

    BOOL OnInitDialog() override;
    void ApplyLanguageTexts();

    // Rebuilds the tree, the plan table, the run list, the hot keys and the
    // clock timer from the plan files; polling stops (its timers are killed
    // and the check box cleared).
    void LoadPlans();
    // Runs command "index" of the run list / a copy of a record.
    void ExecuteCommand(int index);
    void ExecuteRecord(CPlanCommdInfo record);
    // The double-click run of a plan: commands without delay at once, then
    // the delayed ones in order, each after its delay in milliseconds. A run
    // that would queue more delayed commands than the queue holds runs the
    // oldest queued one first to make room.
    void RunPlan(int planId);
    // Runs the commands whose plan is called at exactly this time of day.
    void CheckTimeCallPlans(int hour, int minute, int second);
    // One tick of the clock timer: runs every timed plan whose time fell in
    // the seconds since the last tick (see plans::NextClockWindow).
    void OnClockTick();
    void UnregisterPlanHotKeys();
    // Selects the first item from "item" on, in pre-order, whose label
    // contains "text"; false (selection kept) when none does.
    bool FindAndSelectItem(HTREEITEM item, const CString& text);

    CTreeCtrlXML& GetPlanTree() { return m_planTree; }
    const PlanCommandList& GetRunList() const { return m_planCommands; }
    const PlanAttributeTable& GetPlanTable() const { return m_planAttributes; }
    bool IsAutoPolling() const { return m_autoPoll; }
    // The polling timers armed now (run-list indexes).
    const std::set<int>& GetArmedPollTimers() const { return m_armedPollTimers; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnSetting();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnAutoPoll();
    afx_msg void OnTreeDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    // A hot key that arrives while a command runs (a box it shows lets
    // messages through) is kept and handled once that command has ended.
    afx_msg void OnHotKey(UINT nHotKeyId, UINT nKey1, UINT nKey2);
    afx_msg LRESULT OnPendingHotKeys(WPARAM, LPARAM);
    afx_msg void OnSearchChange();
    afx_msg void OnTreeCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // The attribute of a plan, empty when missing.
    std::wstring Attribute(int planId, const wchar_t* name) const;
    bool HasAttribute(int planId, const wchar_t* name) const;
    bool IsPolled(int index) const;
    // Arms polling timer "index" with its plan's interval; false when the
    // plan's "timepoll" is not three pieces.
    bool ArmPollTimer(int index);
    void KillPollTimers();
    // Sends one record to its target (ExecuteRecord counts it as running).
    void SendRecord(const CPlanCommdInfo& record);
    // Runs the commands of every plan on this hot key.
    void RunHotKey(UINT modifiers, UINT key);
    // Sleeps the record's delay, then runs it.
    void RunDelayed(const CPlanCommdInfo& record);

    CTreeCtrlXML m_planTree;
    PlanCommandList m_planCommands;
    PlanAttributeTable m_planAttributes;
    bool m_autoPoll = false;
    std::set<int> m_armedPollTimers;
    std::set<int> m_registeredHotKeys;
    int64_t m_lastClockCheck = plans::kNoClockCheck;
    int m_executing = 0;  // > 0 while a command runs (guards timer re-entry)
    // Hot keys (modifiers, key) that came while a command ran, in order.
    std::vector<std::pair<UINT, UINT>> m_pendingHotKeys;
    // Filled and emptied only by RunPlan, on the window's thread.
    DelayQueue m_delayQueue;
};
