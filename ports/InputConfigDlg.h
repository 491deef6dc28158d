// InputConfigDlg.h: CInputConfigDlg (dialog 352, "Port config input"), the
// input port configuration — a checkable list of the input ports with their
// timings and 3D modes, a slider over the device's timing list with the
// toolkit's combo box showing the refresh rate, and Apply (with the input
// timing limits), resets and timing-list editing.
#pragma once

#include "controls/CellListCtrlGroups.h"
#include "platform/core/Array.h"
#include "ports/PortConfigCommon.h"
#include "toolkit/controls/KitComboBox.h"

class CInputManager;
class MyCCellColumnTraitCombo;

// The port list: a grouping grid that paints the toolkit list's per-row
// colours (the grid asks GetRowColors for them). A header click sorts the
// rows; the colours move with their rows.
class CMylistCtrl : public CCellListCtrlGroups {
public:
    bool GetRowColors(int row, COLORREF& textColor, COLORREF& backColor) override
    {
        const ROWCOLOR* colour = FindRowColor(row);
        if (colour == nullptr)
            return false;
        textColor = colour->crText;
        backColor = colour->crBack;
        return true;
    }

protected:
    void OnRowsReordered(const std::vector<int>& newOrder) override;
};

class CInputConfigDlg : public CPortConfigDlgBase {
public:
    enum { IDD = 352 };
    static constexpr int kResultColumn = 4;
    static constexpr int kModeColumn = 5;

    explicit CInputConfigDlg(CWnd* pParent = nullptr);
    ~CInputConfigDlg() override;

    CMylistCtrl& GetList() { return m_list; }
    CInputManager* GetPorts() { return m_ports; }
    MyCCellColumnTraitCombo* GetModeTrait() { return m_modeTrait; }
    CKitComboBox& GetRefreshCombo() { return m_refresh; }
    // The port indexes listed, in the order the list was filled.
    const CArray<int, int>& GetRowMap() const { return m_rowMap; }

protected:
    CKitListCtrl& PortList() override { return m_list; }
    CInputManager& PortModel() override { return *m_ports; }
    // The listed port whose number the row carries as its item data: the
    // item data travels with the row when a header click sorts the list,
    // the fill order does not.
    int PortIndexOfRow(int row) const override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnListClick(NMHDR* header, LRESULT* result);
    afx_msg void OnListFontChanged(NMHDR* header, LRESULT* result) { *result = 1; }
    afx_msg void OnApply();
    afx_msg void OnReadSecondary() {}
    DECLARE_MESSAGE_MAP()

private:
    void ReadUnreadTimings();
    void FillPortList();
    void SetUpColumns();
    // false when a limit refused the timing (its box was shown).
    bool ApplyCheckedRows();

    CMylistCtrl m_list;
    // The selected timing's refresh rate (one entry, display only).
    CKitComboBox m_refresh;
    CInputManager* m_ports = nullptr;  // owned copy
    CArray<int, int> m_rowMap;
    MyCCellColumnTraitCombo* m_modeTrait = nullptr;  // owned by the list
};
