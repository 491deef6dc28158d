// HeaderCtrl.cpp: CHeaderCtrl creation, image lists, order and owner drawing.
#include "platform/ui/HeaderCtrl.h"

#include "platform/core/Debug.h"
#include "platform/ui/CommonControls.h"
#include "platform/ui/ImageList.h"

// Creates the header window and handles the calls that need more than a cast: image-list handles
// become wrappers, a default count is filled in, and a reflected WM_DRAWITEM is routed to the
// DrawItem virtual.
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

BOOL CHeaderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    AfxInitCommonControls(ICC_LISTVIEW_CLASSES);
    return CWnd::Create(WC_HEADERW, nullptr, dwStyle, rect, pParentWnd, nID);
}

CImageList* CHeaderCtrl::GetImageList() const
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(HDM_GETIMAGELIST)));
}

// Returns the list that was set before; that wrapper may be temporary, so use it before the
// thread's next idle time.
CImageList* CHeaderCtrl::SetImageList(CImageList* pImageList)
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(HDM_SETIMAGELIST, 0,
        reinterpret_cast<LPARAM>(pImageList->GetSafeHandle()))));
}

BOOL CHeaderCtrl::GetOrderArray(LPINT piArray, int iCount) const
{
    // -1 asks for every item, so piArray then needs room for GetItemCount() ints.
    if (iCount == -1)
        iCount = GetItemCount();
    return BOOL(SendMessage(HDM_GETORDERARRAY, WPARAM(iCount), reinterpret_cast<LPARAM>(piArray)));
}

CImageList* CHeaderCtrl::CreateDragImage(int nIndex)
{
    HIMAGELIST hImageList = reinterpret_cast<HIMAGELIST>(SendMessage(HDM_CREATEDRAGIMAGE, WPARAM(nIndex)));
    if (hImageList == nullptr)
        return nullptr;
    // A FromHandle wrapper would be deleted at idle time, so the caller gets a lasting one.
    auto* pImageList = new CImageList;
    pImageList->Attach(hImageList);
    return pImageList;
}

void CHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT)
{
    // An owner-drawn header's class must draw its items.
    ASSERT(FALSE);
}

BOOL CHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult)
        *pResult = TRUE;
    return TRUE;
}
