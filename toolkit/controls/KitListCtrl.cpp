// KitListCtrl.cpp: CKitListCtrl's message handlers (see KitListCtrl.h).
#include "toolkit/controls/KitListCtrl.h"

// Binds a list control's window messages to the handlers of its list base. Creation and settings
// changes run the platform's handler first, destruction runs it last, and painting goes to the
// list base alone.
IMPLEMENT_DYNAMIC(CKitListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CKitListCtrl, CListCtrl)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

void CKitListCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    OnListCustomDraw(pNMHDR, pResult);
}

int CKitListCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CListCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitializeList();
    return 0;
}

void CKitListCtrl::OnDestroy()
{
    OnListDestroy();
    CListCtrl::OnDestroy();
}

BOOL CKitListCtrl::OnEraseBkgnd(CDC*)
{
    // Nonzero tells the system the background needs no further erasing, so nothing is wiped before
    // OnPaint draws and the list does not flicker.
    return TRUE;
}

void CKitListCtrl::OnPaint()
{
    OnListPaint();
}

LRESULT CKitListCtrl::OnPrintClient(WPARAM wParam, LPARAM lParam)
{
    return OnListPrintClient(wParam, lParam);
}

void CKitListCtrl::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CListCtrl::OnSettingChange(uFlags, lpszSection);
    OnListSettingChange();
}
