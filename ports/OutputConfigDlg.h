// OutputConfigDlg.h: COutputConfigDlg (dialog 352, "Port config output"),
// the output port configuration — a checkable list of the outputs (checks
// spread over each group of four), a slider over the timing list, Apply,
// resets, reading the display's preferred timing ("REDN"), and a rotation
// drop-down per output that sends "WRTN" at once.
#pragma once

#include "device/ResolutionManager.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "toolkit/controls/KitListCtrl.h"

#include <functional>
#include <utility>
#include <vector>

class COutputManager;

class COutputConfigDlg : public CDialog {
public:
    enum { IDD = 352 };
    static constexpr int kResultColumn = 3;
    static constexpr int kRotationColumn = 4;

    // Decorates an output's name with its type and number (text, port id,
    // matrix side); the main window supplies it, plain names without one.
    using CaptionDecorator = std::function<CString(const CString&, int, bool)>;

    explicit COutputConfigDlg(CWnd* pParent = nullptr, CaptionDecorator decorator = nullptr);
    ~COutputConfigDlg() override;

    CKitListCtrl& GetList() { return m_list; }
    CResolutionManager& GetTimings() { return m_timings; }
    COutputManager* GetPorts() { return m_ports; }
    int GetCurrentTiming() const { return m_current; }
    CComboBox* GetRotationCombo() { return m_rotationShown ? &m_rotation : nullptr; }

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
    afx_msg void OnReadSecondaryTiming();
    afx_msg void OnRotationSelected();
    DECLARE_MESSAGE_MAP()

private:
    void ReadOutputState();
    void FillPortList();
    void ShowTimingOfFirstPort();
    void UpdateTimingControls(int index);
    void MoveSliderTo(int index);
    void SetAllChecks(int how);
    void ResetResultColumn();
    void ApplyCheckedRows();
    void ResetRows(bool checkedOnly);
    void ShowResults(const std::vector<std::pair<int, bool>>& results, const CString& text);
    void CheckPortGroup(int row);
    void ShowRotationCombo(int row, int col);
    void HideRotationCombo();
    void SetTimingButtons(bool enabled);

    CKitListCtrl m_list;
    COutputManager* m_ports = nullptr;  // owned copy
    CResolutionManager m_timings;
    CaptionDecorator m_decorator;
    CComboBox m_rotation;
    int m_rotationRow = -1;
    int m_rotationCol = -1;
    bool m_rotationShown = false;
    int m_bulk = 0;
    bool m_matrix = false;
    HWND m_tooltip = nullptr;
    int m_current = 0;
};
