// Dialog.h: CDialog and CDialogEx — dialog boxes from templates loaded in
// the UI language, modal (DoModal with its own loop, on any thread) or
// modeless (Create), with data exchange through UpdateData.
//
// Modal loop: DoModal disables the owner (when it belongs to the calling
// thread), creates the dialog from its template, and runs RunModalLoop:
// every message passes the pre-translate walk (controls first, then the
// dialog's IsDialogMessage), WM_KICKIDLE goes to the dialog and WM_ENTERIDLE
// to its owner while the queue is empty, and the dialog is shown at the
// first idle time. EndDialog (also called on the dialog's thread by a
// message posted from another thread) ends the loop; DoModal hides and
// destroys the dialog and returns the code.
#pragma once

#include <windows.h>

#include "platform/ui/Wnd.h"

class CFont;

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    // ---- Construction -----------------------------------------------------------
    CDialog();
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Modeless: creates (and, with WS_VISIBLE in the template, shows) the
    // dialog; FALSE when the template is missing or creation failed.
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr,
        void* lpDialogInit = nullptr);
    virtual BOOL CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd = nullptr);

    // Modal from a template in memory.
    BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr,
        void* lpDialogInit = nullptr);
    BOOL InitModalIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd = nullptr);
    // Runs the dialog; returns the code given to EndDialog, or -1 when the
    // template is missing or the dialog could not be created.
    virtual INT_PTR DoModal();

    // ---- Operations ------------------------------------------------------------------
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT lpRect) const;
    void SetHelpID(UINT nIDR) { m_nIDHelp = nIDR; }
    // Ends a modal dialog (DoModal returns nResult); hides a modeless one.
    // Called on another thread than the dialog's, it posts itself there.
    void EndDialog(int nResult);

    // ---- Overridables --------------------------------------------------------------
    // Called when the controls exist: loads them from the members
    // (UpdateData(FALSE)). TRUE lets the system focus the first control.
    virtual BOOL OnInitDialog();
    // The dialog's font, before OnInitDialog.
    virtual void OnSetFont(CFont* pFont);
    // OK: saves the controls into the members; ends with IDOK when they pass.
    virtual void OnOK();
    virtual void OnCancel();
    // Centred on the owner when the template does not place the dialog.
    virtual BOOL CheckAutoCenter();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // ---- Implementation ---------------------------------------------------------
    LPCTSTR m_lpszTemplateName;  // a name, or MAKEINTRESOURCE(id)
    UINT m_nIDHelp;
    LPCDLGTEMPLATE m_lpDialogTemplate;
    HGLOBAL m_hDialogTemplate;
    void* m_lpDialogInit;
    CWnd* m_pParentWnd;
    HWND m_hWndTop;

protected:
    // The template to create from: the named one in the UI language, or the
    // one given in memory; null when missing.
    LPCDLGTEMPLATE LoadTemplate() const;
    // The owner for DoModal (the parent's top-level window, else the
    // thread's main window's last active popup).
    virtual HWND PreModal();
    virtual void PostModal();
    BOOL CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd,
        HINSTANCE hInst);

    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT HandleSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT HandleEndDialogPosted(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// CDialog with a background colour of its own.
class CDialogEx : public CDialog {
    DECLARE_DYNAMIC(CDialogEx)
public:
    CDialogEx();
    explicit CDialogEx(UINT nIDTemplate, CWnd* pParent = nullptr);
    explicit CDialogEx(LPCTSTR lpszTemplateName, CWnd* pParent = nullptr);
    ~CDialogEx() override;

    // Fills the background (and the backs of static texts and buttons) with
    // "color"; CLR_NONE goes back to the system colour.
    void SetBackgroundColor(COLORREF color, BOOL bRepaint = TRUE);

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    HBRUSH m_brBackground;  // owned; null: system colour
};

// The dialog procedure of every CDialog: WM_INITDIALOG calls OnInitDialog,
// everything else is left to the dialog manager.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
