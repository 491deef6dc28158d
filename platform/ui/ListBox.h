// ListBox.h: CListBox, the list box control. Each member is the message it
// sends.
#pragma once
#include <windows.h>

#include "platform/core/CString.h"
#include "platform/ui/Wnd.h"

// Turns calls into LB_ messages for the control, which holds all the items, selection and scroll
// state; the class adds no fields of its own. Answers come back unchanged from SendMessage, so
// callers test for LB_ERR, or LB_ERRSPACE when adding. Owner drawing runs the other way: messages
// reflected by the parent arrive in OnChildNotify, which passes them to the virtual item methods.
class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    CListBox() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Attributes
    int GetCount() const { return int(SendMessage(LB_GETCOUNT)); }
    int GetHorizontalExtent() const { return int(SendMessage(LB_GETHORIZONTALEXTENT)); }
    // The width is in pixels and must be kept up to date by the caller, as a list box does not
    // work it out from its items.
    void SetHorizontalExtent(int cxExtent) { SendMessage(LB_SETHORIZONTALEXTENT, WPARAM(cxExtent)); }
    int GetTopIndex() const { return int(SendMessage(LB_GETTOPINDEX)); }
    int SetTopIndex(int nIndex) { return int(SendMessage(LB_SETTOPINDEX, WPARAM(nIndex))); }
    LCID GetLocale() const { return LCID(SendMessage(LB_GETLOCALE)); }
    LCID SetLocale(LCID nNewLocale) { return LCID(SendMessage(LB_SETLOCALE, nNewLocale)); }
    // Reserves memory ahead of a large fill; nBytes is the text of all nItems together, not of
    // one.
    int InitStorage(int nItems, UINT nBytes) { return int(SendMessage(LB_INITSTORAGE, WPARAM(nItems), nBytes)); }
    // The item under a client point; bOutside is set when the point lies
    // outside every item (the nearest item is returned then).
    UINT ItemFromPoint(CPoint pt, BOOL& bOutside) const;
    // The answer is the number of items per column.
    DWORD GetListBoxInfo() const { return DWORD(SendMessage(LB_GETLISTBOXINFO)); }

    // Single-selection list boxes
    int GetCurSel() const { return int(SendMessage(LB_GETCURSEL)); }
    // Passing -1 clears the selection, and LB_ERR is then the normal answer, not a failure.
    int SetCurSel(int nSelect) { return int(SendMessage(LB_SETCURSEL, WPARAM(nSelect))); }

    // Multiple-selection list boxes
    int GetSel(int nIndex) const { return int(SendMessage(LB_GETSEL, WPARAM(nIndex))); }
    // The message takes the flag first and the index second, the reverse of this signature. Index
    // -1 applies to all items.
    int SetSel(int nIndex, BOOL bSelect = TRUE) { return int(SendMessage(LB_SETSEL, WPARAM(bSelect), nIndex)); }
    int GetCaretIndex() const { return int(SendMessage(LB_GETCARETINDEX)); }
    // With bScroll TRUE a partly visible item is enough; with FALSE the list scrolls until the
    // item is fully visible.
    int SetCaretIndex(int nIndex, BOOL bScroll = TRUE)
    { return int(SendMessage(LB_SETCARETINDEX, WPARAM(nIndex), bScroll)); }
    int GetSelCount() const { return int(SendMessage(LB_GETSELCOUNT)); }
    // rgIndex needs room for nMaxItems integers; the answer is how many were stored.
    int GetSelItems(int nMaxItems, LPINT rgIndex) const
    { return int(SendMessage(LB_GETSELITEMS, WPARAM(nMaxItems), reinterpret_cast<LPARAM>(rgIndex))); }
    void SetAnchorIndex(int nIndex) { SendMessage(LB_SETANCHORINDEX, WPARAM(nIndex)); }
    int GetAnchorIndex() const { return int(SendMessage(LB_GETANCHORINDEX)); }
    int SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem)
    {
        // LB_SELITEMRANGEEX has no flag: an ascending pair selects and a descending pair
        // deselects. Clearing items 2 to 5 therefore sends 5, 2, and nFirstItem must be the lower
        // index.
        return bSelect ? int(SendMessage(LB_SELITEMRANGEEX, WPARAM(nFirstItem), nLastItem))
                       : int(SendMessage(LB_SELITEMRANGEEX, WPARAM(nLastItem), nFirstItem));
    }

    // Items
    DWORD_PTR GetItemData(int nIndex) const { return DWORD_PTR(SendMessage(LB_GETITEMDATA, WPARAM(nIndex))); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData)
    { return int(SendMessage(LB_SETITEMDATA, WPARAM(nIndex), LPARAM(dwItemData))); }
    // A bad index gives LB_ERR cast to a pointer, which is not null.
    void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
    int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
    int GetItemRect(int nIndex, LPRECT lpRect) const
    { return int(SendMessage(LB_GETITEMRECT, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpRect))); }
    // The buffer must hold GetTextLen(nIndex) + 1 characters, since that length leaves out the
    // terminator.
    int GetText(int nIndex, LPTSTR lpszBuffer) const
    { return int(SendMessage(LB_GETTEXT, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpszBuffer))); }
    // Empty text for a bad index.
    void GetText(int nIndex, CString& rString) const;
    int GetTextLen(int nIndex) const { return int(SendMessage(LB_GETTEXTLEN, WPARAM(nIndex))); }
    void SetColumnWidth(int cxWidth) { SendMessage(LB_SETCOLUMNWIDTH, WPARAM(cxWidth)); }
    // Stops are in dialog template units and need the LBS_USETABSTOPS style.
    BOOL SetTabStops(int nTabStops, LPINT rgTabStops)
    { return BOOL(SendMessage(LB_SETTABSTOPS, WPARAM(nTabStops), reinterpret_cast<LPARAM>(rgTabStops))); }
    void SetTabStops() { SendMessage(LB_SETTABSTOPS); }
    // The index counts only with LBS_OWNERDRAWVARIABLE; otherwise pass 0 to set the height of all
    // items.
    int SetItemHeight(int nIndex, UINT cyItemHeight)
    { return int(SendMessage(LB_SETITEMHEIGHT, WPARAM(nIndex), MAKELONG(cyItemHeight, 0))); }
    int GetItemHeight(int nIndex) const { return int(SendMessage(LB_GETITEMHEIGHT, WPARAM(nIndex))); }
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
    { return int(SendMessage(LB_FINDSTRINGEXACT, WPARAM(nIndexStart), reinterpret_cast<LPARAM>(lpszFind))); }

    // Operations
    int AddString(LPCTSTR lpszItem) { return int(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem))); }
    int DeleteString(UINT nIndex) { return int(SendMessage(LB_DELETESTRING, nIndex)); }
    // Index -1 appends. Unlike AddString, this does not sort the item into place, even with
    // LBS_SORT.
    int InsertString(int nIndex, LPCTSTR lpszItem)
    { return int(SendMessage(LB_INSERTSTRING, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpszItem))); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int Dir(UINT attr, LPCTSTR lpszWildCard) { return int(SendMessage(LB_DIR, attr, reinterpret_cast<LPARAM>(lpszWildCard))); }
    // Matches by prefix, starting after nStartAfter and wrapping round to the top; -1 searches
    // from the first item.
    int FindString(int nStartAfter, LPCTSTR lpszItem) const
    { return int(SendMessage(LB_FINDSTRING, WPARAM(nStartAfter), reinterpret_cast<LPARAM>(lpszItem))); }
    int SelectString(int nStartAfter, LPCTSTR lpszItem)
    { return int(SendMessage(LB_SELECTSTRING, WPARAM(nStartAfter), reinterpret_cast<LPARAM>(lpszItem))); }

    // Owner-drawn list boxes: called from the reflected WM_DRAWITEM,
    // WM_MEASUREITEM, WM_COMPAREITEM and WM_DELETEITEM.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    // Override this when item data points to memory the list's owner must free.
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
