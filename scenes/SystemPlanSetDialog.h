// SystemPlanSetDialog.h: CSystemPlanSetDialog, the plan settings — the
// modal dialog in which the plan tree of groups and plans, each plan's
// attributes (polling, timed call, quick-start icon, hot key) and its
// command list are built. It writes the tree file and the plan files itself.
#pragma once

#include "app/DlgLanSet.h"
#include "controls/CellListCtrlGroups.h"
#include "controls/IconComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/HotKeyCtrl.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "scenes/PlanCommand.h"
#include "scenes/TreeCtrlXML.h"

#include <vector>

class CCellColumnTraitCombo;

// The settings dialog's tree: the plan tree control as it is.
class CTC : public CTreeCtrlXML {
    DECLARE_DYNAMIC(CTC)
};

class CSystemPlanSetDialog : public CDialog, public CDlgLanSet {
    DECLARE_DYNAMIC(CSystemPlanSetDialog)
public:
    explicit CSystemPlanSetDialog(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    void LoadPlanTree();
    // Both false when their file could not be written.
    bool SavePlanTree();
    bool SaveCurrentPlan();
    // Sets the attributes the controls hold for "item" into "attributes";
    // other keys of the map stay.
    void CollectItemAttributes(PlanAttributes& attributes, HTREEITEM item, bool group);
    void FillCommandList(const PlanCommandList& records);
    bool SaveCommandList();
    // Saves the list, with the failure box when its file was not written.
    void SaveCommandListOrSay();
    void FillDeviceChoices();
    void FillIconCombo();
    void ApplyLanguageTexts();
    void DeleteCheckedItems();
    // The selected item's id, -1 without a selection.
    int GetSelectedPlanId() const;
    // Shows an item's attributes and commands in the controls.
    void ShowItem(HTREEITEM item);

    CTC& GetTree() { return m_tree; }
    CCellListCtrlGroups& GetCommandList() { return m_commands; }
    const PlanAttributeTable& GetAttributeTable() const { return m_attributes; }
    HTREEITEM GetShownItem() const { return m_shownItem; }

    // Tree helpers.
    static void SetChildrenCheck(CTreeCtrl& tree, BOOL check, HTREEITEM item);
    static void ExpandFrom(CTreeCtrl& tree, HTREEITEM item);
    static void CollectCheckedItems(CTreeCtrl& tree, HTREEITEM start, std::vector<HTREEITEM>& items);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    afx_msg void OnTreeClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTreeDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTreeEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnAddGroup();
    afx_msg void OnAddPlan();
    afx_msg void OnDeleteItems();
    afx_msg void OnAddCommand();
    afx_msg void OnDeleteCommand();
    afx_msg void OnDeviceManager();
    DECLARE_MESSAGE_MAP()

private:
    void AddItem(bool group);
    int NextItemId() const;
    bool IsGroupEntry(int id) const;
    std::string TreePath() const;
    void AppendCommandRow(const CString& name, const CString& kind, const CString& enable, const CString& command,
                          const CString& target, const CString& delay);

    CTC m_tree;
    PlanAttributeTable m_attributes;
    CLargeIconComboBox m_iconCombo;
    CCellListCtrlGroups m_commands;
    CHotKeyCtrl m_hotKey;
    CSpinButtonCtrl m_callHourSpin, m_callMinuteSpin, m_callSecondSpin;
    CCellColumnTraitCombo* m_targetTrait = nullptr;  // owned by the list
    HTREEITEM m_shownItem = nullptr;
};
