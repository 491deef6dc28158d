// InputConfigDlg.h: CInputConfigDlg (dialog 352, "Port config input"), the
// input port configuration — a checkable list of the input ports with their
// timings and 3D modes, a slider over the device's timing list, and Apply
// (with the input timing limits), resets and timing-list editing.
#pragma once

#include "controls/CellListCtrlGroups.h"
#include "device/ResolutionManager.h"
#include "platform/core/Array.h"
#include "platform/ui/Dialog.h"

#include <utility>
#include <vector>

class CInputManager;
class MyCCellColumnTraitCombo;

// The port list: a grouping grid that paints the toolkit list's per-row
// colours (the grid asks GetRowColors for them).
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
};

class CInputConfigDlg : public CDialog {
public:
    enum { IDD = 352 };
    static constexpr int kResultColumn = 4;
    static constexpr int kModeColumn = 5;

    explicit CInputConfigDlg(CWnd* pParent = nullptr);
    ~CInputConfigDlg() override;

    CMylistCtrl& GetList() { return m_list; }
    CResolutionManager& GetTimings() { return m_timings; }
    CInputManager* GetPorts() { return m_ports; }
    MyCCellColumnTraitCombo* GetModeTrait() { return m_modeTrait; }
    int GetCurrentTiming() const { return m_current; }
    const CArray<int, int>& GetRowMap() const { return m_rowMap; }

    // Relays to the tooltip; Esc and Enter do not close the dialog.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnListClick(NMHDR* header, LRESULT* result);
    afx_msg void OnListItemChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnListNothing(NMHDR* header, LRESULT* result);
    afx_msg BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);
    afx_msg void OnCheckAll();
    afx_msg void OnUncheckAll();
    afx_msg void OnInvert();
    afx_msg void OnApply();
    afx_msg void OnResetChannel();
    afx_msg void OnResetAll();
    afx_msg void OnAddTiming();
    afx_msg void OnDeleteTiming();
    afx_msg void OnEditTiming();
    afx_msg void OnReadSecondary() {}
    DECLARE_MESSAGE_MAP()

private:
    void ReadUnreadTimings();
    void FillPortList();
    void SetUpColumns();
    void UpdateTimingControls(int index);
    void MoveSliderTo(int index);
    void SetAllChecks(int how);  // 1 on, 0 off, -1 invert
    void ResetResultColumn();
    // false when a limit refused the timing (its box was shown).
    bool ApplyCheckedRows();
    void ResetRows(bool checkedOnly);
    void ShowResults(const std::vector<std::pair<int, bool>>& results, const CString& text);
    int GetSelectedRow();

    CMylistCtrl m_list;
    CInputManager* m_ports = nullptr;  // owned copy
    CArray<int, int> m_rowMap;
    CResolutionManager m_timings;
    MyCCellColumnTraitCombo* m_modeTrait = nullptr;  // owned by the list
    HWND m_tooltip = nullptr;
    int m_current = 0;
};
