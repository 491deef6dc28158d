// ListBox.cpp: CListBox creation, item text, hit testing and owner drawing.
#include "platform/ui/ListBox.h"

#include "platform/core/Debug.h"
#include "platform/ui/OwnerDraw.h"

IMPLEMENT_DYNAMIC(CListBox, CWnd)

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(L"LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const
{
    DWORD result = DWORD(SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y)));
    bOutside = HIWORD(result) != 0;
    return LOWORD(result);
}

void CListBox::GetText(int nIndex, CString& rString) const
{
    int length = GetTextLen(nIndex);
    if (length == LB_ERR) {
        rString.Empty();
        return;
    }
    GetText(nIndex, rString.GetBufferSetLength(length));
    rString.ReleaseBuffer();
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT)
{
    // An owner-drawn list box's class must draw its items.
    ASSERT(FALSE);
}

void CListBox::MeasureItem(LPMEASUREITEMSTRUCT)
{
    // Owner-drawn list boxes with variable heights must measure their items.
    ASSERT(FALSE);
}

int CListBox::CompareItem(LPCOMPAREITEMSTRUCT)
{
    // Sorted owner-drawn list boxes must compare their items.
    ASSERT(FALSE);
    return 0;
}

void CListBox::DeleteItem(LPDELETEITEMSTRUCT)
{
    // Nothing to free by default.
}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (AfxReflectOwnerDraw(*this, message, lParam, pResult))
        return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
