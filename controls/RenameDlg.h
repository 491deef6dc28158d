// RenameDlg.h: CRenameDlg, the modal dialog in which a port gets a new name
// (at most 128 characters), and CInplaceEdit, the edit laid over a row that
// reports Esc (0x419) and Enter (0x41A) to its parent.
#pragma once

#include <windows.h>

#include "platform/core/CString.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"

// Sent by CInplaceEdit to its parent, wParam and lParam 0.
constexpr UINT WM_INPLACE_EDIT_ESCAPE = 0x419;
constexpr UINT WM_INPLACE_EDIT_RETURN = 0x41A;

class CRenameDlg : public CDialog {
    DECLARE_DYNAMIC(CRenameDlg)
public:
    // The longest name the dialog accepts.
    static constexpr int kMaxNameLength = 128;

    CRenameDlg(const CString& name, CWnd* pParent = nullptr);

    CString m_strName;
    POINT m_ptPosition;  // screen position of the top-left corner; (-1, -1) keeps the template's

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    DECLARE_MESSAGE_MAP()
};

class CInplaceEdit : public CEdit {
    DECLARE_DYNAMIC(CInplaceEdit)
public:
    CInplaceEdit() = default;
    BOOL PreTranslateMessage(MSG* pMsg) override;
};
