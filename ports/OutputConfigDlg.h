// OutputConfigDlg.h: COutputConfigDlg (dialog 352, "Port config output"),
// the output port configuration — a checkable list of the outputs (checks
// spread over each group of four), a slider over the timing list, Apply,
// resets, reading the display's preferred timing ("REDN"), and a rotation
// drop-down per output that sends "WRTN" at once.
#pragma once

#include "platform/ui/ComboBox.h"
#include "ports/PortConfigCommon.h"
#include "toolkit/controls/KitListCtrl.h"

#include <functional>

class COutputManager;

class COutputConfigDlg : public CPortConfigDlgBase {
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
    COutputManager* GetPorts() { return m_ports; }
    CComboBox* GetRotationCombo() { return m_rotationShown ? &m_rotation : nullptr; }

protected:
    CKitListCtrl& PortList() override { return m_list; }
    CInputManager& PortModel() override;
    void OnEscapeOrEnter() override { HideRotationCombo(); }
    void OnRowCheckChanged(int row) override { CheckPortGroup(row); }

    BOOL OnInitDialog() override;
    afx_msg void OnListClick(NMHDR* header, LRESULT* result);
    afx_msg void OnApply();
    afx_msg void OnReadSecondaryTiming();
    afx_msg void OnRotationSelected();
    DECLARE_MESSAGE_MAP()

private:
    void ReadOutputState();
    void FillPortList();
    void ApplyCheckedRows();
    void CheckPortGroup(int row);
    void ShowRotationCombo(int row, int col);
    void HideRotationCombo();
    void SetTimingButtons(bool enabled);

    CKitListCtrl m_list;
    COutputManager* m_ports = nullptr;  // owned copy
    CaptionDecorator m_decorator;
    CComboBox m_rotation;
    int m_rotationRow = -1;
    int m_rotationCol = -1;
    bool m_rotationShown = false;
    bool m_matrix = false;
};
