// HeaderCtrl.h: CHeaderCtrl, the header control of list views. Each member
// is the HDM_ message it sends and returns its answer.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include "platform/ui/Wnd.h"

// Wraps a header control window and keeps no state of its own: the inline members pack their
// arguments into one SendMessage and cast the answer, so the window must exist first. Drawing runs
// the other way, with OnChildNotify passing the parent's reflected WM_DRAWITEM to DrawItem.
class CImageList;

class CHeaderCtrl : public CWnd {
    DECLARE_DYNAMIC(CHeaderCtrl)
public:
    CHeaderCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetItemCount() const { return int(SendMessage(HDM_GETITEMCOUNT)); }
    // The mask in pHeaderItem must be set before the call, as it selects the fields to fill.
    BOOL GetItem(int nPos, HDITEM* pHeaderItem) const
    { return BOOL(SendMessage(HDM_GETITEM, WPARAM(nPos), reinterpret_cast<LPARAM>(pHeaderItem))); }
    BOOL SetItem(int nPos, HDITEM* pHeaderItem)
    { return BOOL(SendMessage(HDM_SETITEM, WPARAM(nPos), reinterpret_cast<LPARAM>(pHeaderItem))); }
    CImageList* GetImageList() const;
    CImageList* SetImageList(CImageList* pImageList);
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const
    { return BOOL(SendMessage(HDM_GETITEMRECT, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpRect))); }
    BOOL GetOrderArray(LPINT piArray, int iCount = -1) const;
    // Entry i is the index of the item shown at place i from the left: {2, 0, 1} shows item 2
    // first, and OrderToIndex(0) then gives 2.
    BOOL SetOrderArray(int iCount, LPINT piArray)
    { return BOOL(SendMessage(HDM_SETORDERARRAY, WPARAM(iCount), reinterpret_cast<LPARAM>(piArray))); }
    int OrderToIndex(int nOrder) const { return int(SendMessage(HDM_ORDERTOINDEX, WPARAM(nOrder))); }
    int GetBitmapMargin() const { return int(SendMessage(HDM_GETBITMAPMARGIN)); }
    int SetBitmapMargin(int nWidth) { return int(SendMessage(HDM_SETBITMAPMARGIN, WPARAM(nWidth))); }

    // Gives the new item's index, or -1 on failure.
    int InsertItem(int nPos, HDITEM* phdi)
    { return int(SendMessage(HDM_INSERTITEM, WPARAM(nPos), reinterpret_cast<LPARAM>(phdi))); }
    BOOL DeleteItem(int nPos) { return BOOL(SendMessage(HDM_DELETEITEM, WPARAM(nPos))); }
    // Only computes the size and position for the given rectangle; the caller must move the
    // window.
    BOOL Layout(HDLAYOUT* pHeaderLayout) { return BOOL(SendMessage(HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(pHeaderLayout))); }
    int HitTest(LPHDHITTESTINFO pHeaderHitTestInfo)
    { return int(SendMessage(HDM_HITTEST, 0, reinterpret_cast<LPARAM>(pHeaderHitTestInfo))); }
    // TRUE makes the control read lParam as a client point, FALSE in the other overload as a
    // divider index.
    int SetHotDivider(CPoint pt) { return int(SendMessage(HDM_SETHOTDIVIDER, TRUE, MAKELPARAM(pt.x, pt.y))); }
    int SetHotDivider(int nIndex) { return int(SendMessage(HDM_SETHOTDIVIDER, FALSE, nIndex)); }
    // A drag image of the item (owned by the caller: delete it).
    CImageList* CreateDragImage(int nIndex);

    // Owner-drawn items (HDF_OWNERDRAW) draw here, from the reflected
    // WM_DRAWITEM.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
