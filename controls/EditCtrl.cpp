// EditCtrl.cpp: CEditCtrl and COtherEditCtrl (see EditCtrl.h).
#include "controls/EditCtrl.h"

IMPLEMENT_DYNAMIC(CEditCtrl, CKitListCtrl)

BEGIN_MESSAGE_MAP(CEditCtrl, CKitListCtrl)
    ON_WM_LBUTTONDBLCLK()
    ON_EN_KILLFOCUS(CEditCtrl::kEditorId, OnEditorKillFocus)
END_MESSAGE_MAP()

CEditCtrl::~CEditCtrl()
{
    delete m_pEditor;
}

BOOL CEditCtrl::IsLockedColumn(int column) const
{
    return column == 0 || column == 1 || column == 2 || column == 7;
}

BOOL CEditCtrl::PreTranslateMessage(MSG* pMsg)
{
    // Return must neither press the dialog's default button nor end the
    // edit by itself: it ends the edit as a focus loss would.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        SendMessage(WM_KILLFOCUS, 0, 0);
        return TRUE;
    }
    return CKitListCtrl::PreTranslateMessage(pMsg);
}

void CEditCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // The press normally took the focus from an open editor, which stored
    // its text; when it did not, the text is stored now rather than lost.
    if (m_pEditor != nullptr)
        OnEditorKillFocus();
    LVHITTESTINFO hit{};
    hit.pt = point;
    SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    m_nEditRow = hit.iItem;
    m_nEditColumn = hit.iSubItem;
    if (m_nEditRow == -1 || IsLockedColumn(m_nEditColumn))
        return;
    CRect cell;
    GetSubItemRect(m_nEditRow, m_nEditColumn, LVIR_BOUNDS, cell);
    m_pEditor = new CEdit();
    m_pEditor->Create(WS_CHILD | WS_VISIBLE, cell, this, kEditorId);
    m_pEditor->SetFont(GetFont(), FALSE);
    m_pEditor->SetWindowText(GetItemText(m_nEditRow, m_nEditColumn));
    m_pEditor->SetFocus();
    m_pEditor->SetSel(65535, 65535, FALSE);
    CKitListCtrl::OnLButtonDblClk(nFlags, point);
}

void CEditCtrl::OnEditorKillFocus()
{
    if (m_pEditor == nullptr)
        return;
    CString text;
    m_pEditor->GetWindowText(text);
    SetItemText(m_nEditRow, m_nEditColumn, text);
    CEdit* editor = m_pEditor;
    m_pEditor = nullptr;
    delete editor;  // its window goes with it
}

IMPLEMENT_DYNAMIC(COtherEditCtrl, CEditCtrl)

BOOL COtherEditCtrl::IsLockedColumn(int column) const
{
    return column == 0 || column == 1 || column == 6;
}
