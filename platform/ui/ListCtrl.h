// ListCtrl.h: CListCtrl, the list-view control. Each member is the LVM_
// message it sends and returns its answer.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include "platform/core/CString.h"
#include "platform/core/CollectionElements.h"
#include "platform/ui/Wnd.h"

// Turns typed C++ calls into synchronous window messages, packing arguments into WPARAM and LPARAM
// and casting the answer back. The inline members keep no copy of items, columns or colours: the
// state lives in the list-view window, so that window must exist before they are used. Callers
// usually add columns, then items, then address cells by item and sub-item index. Those indices
// are positions, not identities, and they shift when items are inserted, deleted or sorted.
// Drawing runs the other way, from a notification reflected by the parent to a virtual method.
class CEdit;
class CHeaderCtrl;
class CImageList;
class CToolTipCtrl;

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    // Makes no window. Create, CreateEx or attaching to an existing control has to come before the
    // message members.
    CListCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Colours and looks
    COLORREF GetBkColor() const { return COLORREF(SendMessage(LVM_GETBKCOLOR)); }
    BOOL SetBkColor(COLORREF cr) { return BOOL(SendMessage(LVM_SETBKCOLOR, 0, LPARAM(cr))); }
    COLORREF GetTextColor() const { return COLORREF(SendMessage(LVM_GETTEXTCOLOR)); }
    BOOL SetTextColor(COLORREF cr) { return BOOL(SendMessage(LVM_SETTEXTCOLOR, 0, LPARAM(cr))); }
    COLORREF GetTextBkColor() const { return COLORREF(SendMessage(LVM_GETTEXTBKCOLOR)); }
    // CLR_NONE leaves the text background transparent, so the control's background shows through.
    BOOL SetTextBkColor(COLORREF cr) { return BOOL(SendMessage(LVM_SETTEXTBKCOLOR, 0, LPARAM(cr))); }
    DWORD GetExtendedStyle() const { return DWORD(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
    // Sets all extended styles; returns the previous ones.
    DWORD SetExtendedStyle(DWORD dwNewStyle)
    { return DWORD(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(dwNewStyle))); }
    DWORD GetView() const { return DWORD(SendMessage(LVM_GETVIEW)); }
    // Answers 1 on success and -1 on failure, so testing the result for non-zero does not detect a
    // failure.
    int SetView(int iView) { return int(SendMessage(LVM_SETVIEW, WPARAM(iView))); }
    CImageList* GetImageList(int nImageList) const;
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CHeaderCtrl* GetHeaderCtrl() const;
    CToolTipCtrl* GetToolTips() const;
    CToolTipCtrl* SetToolTips(CToolTipCtrl* pWndTip);
    CEdit* GetEditControl() const;

    // Items
    int GetItemCount() const { return int(SendMessage(LVM_GETITEMCOUNT)); }
    // In a virtual list (LVS_OWNERDATA) this sets the number of items; in an ordinary list it only
    // reserves memory and adds none. With lParam 0 a virtual list repaints as a whole.
    void SetItemCount(int nItems) { SendMessage(LVM_SETITEMCOUNT, WPARAM(nItems)); }
    // The default flag keeps visible items from being repainted unless they are affected, which
    // avoids flicker when a virtual list grows.
    BOOL SetItemCountEx(int iCount, DWORD dwFlags = LVSICF_NOINVALIDATEALL)
    { return BOOL(SendMessage(LVM_SETITEMCOUNT, WPARAM(iCount), LPARAM(dwFlags))); }
    // The caller fills in mask, iItem and iSubItem first, and for text also pszText and
    // cchTextMax. Read the text through pszText afterwards, as the control may point it at another
    // buffer.
    BOOL GetItem(LVITEM* pItem) const { return BOOL(SendMessage(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(pItem))); }
    BOOL SetItem(const LVITEM* pItem) { return BOOL(SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(pItem))); }
    BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState,
                 UINT nStateMask, LPARAM lParam);
    // Returns the index the item really got, or -1. In a sorted list it can differ from iItem, so
    // use the result for later calls. iSubItem must be 0; other cells are filled with SetItem or
    // SetItemText.
    int InsertItem(const LVITEM* pItem) { return int(SendMessage(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(pItem))); }
    int InsertItem(int nItem, LPCTSTR lpszItem);
    int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask,
                   int nImage, LPARAM lParam);
    // Later items move down by one index: after deleting item 2, the former item 5 is item 4.
    // Loops that delete several items should run from the highest index to the lowest.
    BOOL DeleteItem(int nItem) { return BOOL(SendMessage(LVM_DELETEITEM, WPARAM(nItem))); }
    BOOL DeleteAllItems() { return BOOL(SendMessage(LVM_DELETEALLITEMS)); }
    // Text of a cell; with the buffer form the length copied.
    int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const;
    CString GetItemText(int nItem, int nSubItem) const;
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    UINT GetItemState(int nItem, UINT nMask) const
    { return UINT(SendMessage(LVM_GETITEMSTATE, WPARAM(nItem), LPARAM(nMask))); }
    // The control reads just state and stateMask from the structure. An nItem of -1 applies the
    // change to all items.
    BOOL SetItemState(int nItem, LVITEM* pItem)
    { return BOOL(SendMessage(LVM_SETITEMSTATE, WPARAM(nItem), reinterpret_cast<LPARAM>(pItem))); }
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    UINT GetCallbackMask() const { return UINT(SendMessage(LVM_GETCALLBACKMASK)); }
    BOOL SetCallbackMask(UINT nMask) { return BOOL(SendMessage(LVM_SETCALLBACKMASK, nMask)); }
    BOOL GetCheck(int nItem) const;
    BOOL SetCheck(int nItem, BOOL fCheck = TRUE);

    // Selection and navigation
    int GetNextItem(int nItem, int nFlags) const
    { return int(SendMessage(LVM_GETNEXTITEM, WPARAM(nItem), MAKELPARAM(nFlags, 0))); }
    UINT GetSelectedCount() const { return UINT(SendMessage(LVM_GETSELECTEDCOUNT)); }
    int GetSelectionMark() const { return int(SendMessage(LVM_GETSELECTIONMARK)); }
    // The mark is the anchor from which a Shift selection extends; setting it selects nothing.
    // Returns the previous mark, or -1 if there was none.
    int SetSelectionMark(int iIndex) { return int(SendMessage(LVM_SETSELECTIONMARK, 0, iIndex)); }
    // Walks the selected items: the position is the item index + 1, null at the end.
    POSITION GetFirstSelectedItemPosition() const;
    // Returns the item that pos stands for and moves pos to the next selected one. With items 0
    // and 3 selected, pos starts at 1; the first call returns 0 and leaves 4, the second returns 3
    // and leaves null. The added 1 keeps item 0 apart from the null end mark.
    int GetNextSelectedItem(POSITION& pos) const;
    int GetHotItem() const { return int(SendMessage(LVM_GETHOTITEM)); }
    int SetHotItem(int iIndex) { return int(SendMessage(LVM_SETHOTITEM, WPARAM(iIndex))); }
    int GetTopIndex() const { return int(SendMessage(LVM_GETTOPINDEX)); }
    int GetCountPerPage() const { return int(SendMessage(LVM_GETCOUNTPERPAGE)); }
    // The search begins after nStart, so the default -1 includes item 0, and passing the last
    // match finds the next. Returns -1 when nothing matches.
    int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const
    { return int(SendMessage(LVM_FINDITEM, WPARAM(nStart), reinterpret_cast<LPARAM>(pFindInfo))); }

    // Geometry
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const;
    BOOL GetItemPosition(int nItem, LPPOINT lpPoint) const
    { return BOOL(SendMessage(LVM_GETITEMPOSITION, WPARAM(nItem), reinterpret_cast<LPARAM>(lpPoint))); }
    // The 32-bit message takes a pointer to the point, so a coordinate such as 40000 survives
    // where a packed 16-bit half could not hold it. The address of the parameter is enough because
    // SendMessage returns after the control has read it.
    BOOL SetItemPosition(int nItem, POINT pt)
    { return BOOL(SendMessage(LVM_SETITEMPOSITION32, WPARAM(nItem), reinterpret_cast<LPARAM>(&pt))); }
    BOOL GetViewRect(LPRECT lpRect) const
    { return BOOL(SendMessage(LVM_GETVIEWRECT, 0, reinterpret_cast<LPARAM>(lpRect))); }
    BOOL GetOrigin(LPPOINT lpPoint) const
    { return BOOL(SendMessage(LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(lpPoint))); }
    // Gives the bare text width in pixels; a column needs some padding on top or the text is cut
    // off.
    int GetStringWidth(LPCTSTR lpsz) const
    { return int(SendMessage(LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>(lpsz))); }
    // Both directions pack cx into the low word and cy into the high word: 75 by 80 travels as 80
    // * 65536 + 75 = 5242955. The result is the previous spacing.
    CSize SetIconSpacing(int cx, int cy)
    { return CSize(DWORD(SendMessage(LVM_SETICONSPACING, 0, MAKELPARAM(cx, cy)))); }
    // A -1 in either dimension means the current size, and an iCount of -1 means the current
    // number of items.
    CSize ApproximateViewRect(CSize sz = CSize(-1, -1), int iCount = -1) const
    { return CSize(DWORD(SendMessage(LVM_APPROXIMATEVIEWRECT, WPARAM(iCount), MAKELPARAM(sz.cx, sz.cy)))); }
    // The caller sets pt in client coordinates; the control fills in flags and the item index,
    // which is also returned, or -1 for no item.
    int HitTest(LVHITTESTINFO* pHitTestInfo) const
    { return int(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo))); }
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    int SubItemHitTest(LPLVHITTESTINFO pInfo)
    { return int(SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(pInfo))); }

    // Columns
    BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const
    { return BOOL(SendMessage(LVM_GETCOLUMN, WPARAM(nCol), reinterpret_cast<LPARAM>(pColumn))); }
    BOOL SetColumn(int nCol, const LVCOLUMN* pColumn)
    { return BOOL(SendMessage(LVM_SETCOLUMN, WPARAM(nCol), reinterpret_cast<LPARAM>(pColumn))); }
    int GetColumnWidth(int nCol) const { return int(SendMessage(LVM_GETCOLUMNWIDTH, WPARAM(nCol))); }
    // The width is packed into 16 bits. LVSCW_AUTOSIZE (-1) and LVSCW_AUTOSIZE_USEHEADER (-2)
    // travel as 0xFFFF and 0xFFFE.
    BOOL SetColumnWidth(int nCol, int cx) { return BOOL(SendMessage(LVM_SETCOLUMNWIDTH, WPARAM(nCol), MAKELPARAM(cx, 0))); }
    BOOL GetColumnOrderArray(LPINT piArray, int iCount = -1) const;
    // The array lists column indices from left to right: {2, 0, 1} shows column 2 first. Only the
    // display order changes; sub-item indices stay the same.
    BOOL SetColumnOrderArray(int iCount, LPINT piArray)
    { return BOOL(SendMessage(LVM_SETCOLUMNORDERARRAY, WPARAM(iCount), reinterpret_cast<LPARAM>(piArray))); }
    int InsertColumn(int nCol, const LVCOLUMN* pColumn)
    { return int(SendMessage(LVM_INSERTCOLUMN, WPARAM(nCol), reinterpret_cast<LPARAM>(pColumn))); }
    // A column with a heading; a nWidth of -1 leaves the width out, a
    // nSubItem of -1 the sub-item index.
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    BOOL DeleteColumn(int nCol) { return BOOL(SendMessage(LVM_DELETECOLUMN, WPARAM(nCol))); }

    // Operations
    BOOL EnsureVisible(int nItem, BOOL bPartialOK)
    { return BOOL(SendMessage(LVM_ENSUREVISIBLE, WPARAM(nItem), MAKELPARAM(bPartialOK, 0))); }
    BOOL Scroll(CSize size) { return BOOL(SendMessage(LVM_SCROLL, WPARAM(size.cx), size.cy)); }
    // Marks the inclusive range for repainting; the drawing happens at the next WM_PAINT, or at
    // once with UpdateWindow.
    BOOL RedrawItems(int nFirst, int nLast) { return BOOL(SendMessage(LVM_REDRAWITEMS, WPARAM(nFirst), nLast)); }
    BOOL Update(int nItem) { return BOOL(SendMessage(LVM_UPDATE, WPARAM(nItem))); }
    BOOL Arrange(UINT nCode) { return BOOL(SendMessage(LVM_ARRANGE, nCode)); }
    // The edit control lives only while the label is being edited, so the pointer must not be
    // kept. The list needs the focus beforehand.
    CEdit* EditLabel(int nItem);
    // The callback receives the lParam values of two items, so each item needs usable item data.
    // SortItemsEx passes the current indices instead, which suits comparing by cell text.
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
    { return BOOL(SendMessage(LVM_SORTITEMS, dwData, reinterpret_cast<LPARAM>(pfnCompare))); }
    BOOL SortItemsEx(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
    { return BOOL(SendMessage(LVM_SORTITEMSEX, dwData, reinterpret_cast<LPARAM>(pfnCompare))); }
    // A drag image of the item (owned by the caller: delete it).
    CImageList* CreateDragImage(int nItem, LPPOINT lpPoint);

    // Groups (not carried out by every platform; see the callers)
    LRESULT EnableGroupView(BOOL fEnable) { return SendMessage(LVM_ENABLEGROUPVIEW, WPARAM(fEnable)); }
    BOOL IsGroupViewEnabled() const { return BOOL(SendMessage(LVM_ISGROUPVIEWENABLED)); }
    LRESULT InsertGroup(int index, PLVGROUP pgrp)
    { return SendMessage(LVM_INSERTGROUP, WPARAM(index), reinterpret_cast<LPARAM>(pgrp)); }
    void RemoveAllGroups() { SendMessage(LVM_REMOVEALLGROUPS); }

    // Owner-drawn lists (LVS_OWNERDRAWFIXED) draw rows here, from the
    // reflected WM_DRAWITEM.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    // Receives notifications that the parent window hands back to the control, which is how an
    // owner-draw request reaches DrawItem.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
