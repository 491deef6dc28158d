// LoginDlg.h: CLoginDlg, the modal login dialog — account, password and
// user-interface language — and RunLoginDialog, its entry point for the
// start-up and the "Switch user" command.
#pragma once

#include "app/UserManager.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ToolTipCtrl.h"

class CLoginDlg : public CDialog {
public:
    explicit CLoginDlg(CWnd* pParent = nullptr);

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLanguageRadio();
    DECLARE_MESSAGE_MAP()

private:
    void FillUserList();
    void InitToolTips();
    void FillLanguageList();
    void ShowError(const char* key);
    bool DrawBackdrop(HDC hdc, const CRect& client);

    CUserManager m_users;
    CToolTipCtrl m_tooltip;
};

// Runs the login dialog. IDOK: the account is the current user
// (GetCurrentUser, its level there) and the language index is chosen;
// IDCANCEL: nothing changed.
INT_PTR RunLoginDialog(CWnd* pParent = nullptr);
