// RenameDlg.cpp: CRenameDlg and CInplaceEdit (see RenameDlg.h).
#include "controls/RenameDlg.h"

#include "app/LanguageText.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "res/controls_ids.h"

// Lets the user edit a name in a modal dialog, and passes Esc and Enter from an in-place edit to
// its parent. The caller sets m_ptPosition before the dialog is shown; OnInitDialog copies
// m_strName into the edit, and OnOK copies the text back only when it fits. After IDOK m_strName
// holds the new name.
IMPLEMENT_DYNAMIC(CRenameDlg, CDialog)

BEGIN_MESSAGE_MAP(CRenameDlg, CDialog)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CRenameDlg::CRenameDlg(const CString& name, CWnd* pParent)
    : CDialog(IDD_RENAME_DLG, pParent), m_strName(name), m_ptPosition{-1, -1}
{
}

BOOL CRenameDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // LR_SHARED leaves the icon to the system, so nothing here destroys it.
    HICON icon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_RENAME_SMALL),
        IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    if (icon != nullptr)
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    if (CWnd* edit = GetDlgItem(IDC_RENAME_EDIT)) {
        edit->SetWindowText(m_strName);
        edit->SetFocus();
        edit->SendMessage(EM_SETSEL, 0, -1);
    }
    return FALSE;  // the focus is set
}

void CRenameDlg::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    // One coordinate other than -1 is enough, so (-1, 40) moves the dialog.
    if (m_ptPosition.x != -1 || m_ptPosition.y != -1)
        SetWindowPos(nullptr, m_ptPosition.x, m_ptPosition.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

void CRenameDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    CString text;
    if (CWnd* edit = GetDlgItem(IDC_RENAME_EDIT))
        edit->GetWindowText(text);
    // 128 characters pass; at 129 the return skips EndDialog, so the dialog stays open.
    if (text.GetLength() > kMaxNameLength) {
        // The name member keeps its old value: nothing is stored.
        AfxShowMessageBox(m_hWnd, GetLanguageText("RenameDlg", "strMessBox1"),
            GetLanguageText("RenameDlg", "strMessBox2"), MB_OK | MB_ICONERROR);
        return;
    }
    m_strName = text;
    EndDialog(IDOK);
}

IMPLEMENT_DYNAMIC(CInplaceEdit, CEdit)

BOOL CInplaceEdit::PreTranslateMessage(MSG* pMsg)
{
    // SendMessage returns only after the parent has handled the key; the message then goes on to
    // the base class as well.
    if (pMsg->message == WM_KEYDOWN) {
        CWnd* parent = GetParent();
        if (parent != nullptr && pMsg->wParam == VK_ESCAPE)
            parent->SendMessage(WM_INPLACE_EDIT_ESCAPE, 0, 0);
        else if (parent != nullptr && pMsg->wParam == VK_RETURN)
            parent->SendMessage(WM_INPLACE_EDIT_RETURN, 0, 0);
    }
    return CEdit::PreTranslateMessage(pMsg);
}
