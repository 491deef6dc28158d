// PlanPro.h: CPlanPro, the plan entry editor — the small modal dialog in
// which one new plan command is entered (name, kind, enable, text, target,
// delay). It collects texts only; the plan settings store them.
#pragma once

#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

class CPlanPro : public CDialog {
    DECLARE_DYNAMIC(CPlanPro)
public:
    explicit CPlanPro(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CString GetName() const { return m_name; }
    // 1: custom command, 0: splicing scene call.
    int IsCustomCommand() const { return m_custom; }
    int IsEnabled() const { return m_enable; }
    CString GetCommandText() const { return m_command; }
    CString GetTarget() const { return m_target; }
    CString GetDelayText() const { return m_delay; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void InitChoices();

    CComboBoxEx m_kindCombo;
    CComboBoxEx m_enableCombo;
    CComboBox m_targetCombo;

    CString m_name;
    int m_custom = 1;
    int m_enable = 1;
    CString m_command;
    CString m_target;
    CString m_delay;
};
