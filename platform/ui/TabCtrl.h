// TabCtrl.h: CTabCtrl, the tab control. Each member is the TCM_ message it
// sends and returns its answer.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include "platform/ui/Wnd.h"

// Wraps a tab control window so that each call becomes one synchronous message to m_hWnd, with the
// object itself holding no tab data. The window must therefore exist, through Create or
// subclassing, before the other members are of use. Calls that need a structure filled or a handle
// wrapped live in the source file; the rest are inline casts of the message result.
class CImageList;
class CToolTipCtrl;

class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    CTabCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Attributes
    CImageList* GetImageList() const;
    // Returns the list that was set before, so the caller can dispose of it; the control does not
    // destroy it.
    CImageList* SetImageList(CImageList* pImageList);
    int GetItemCount() const { return int(SendMessage(TCM_GETITEMCOUNT)); }
    BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const
    { return BOOL(SendMessage(TCM_GETITEM, WPARAM(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem))); }
    BOOL SetItem(int nItem, TCITEM* pTabCtrlItem)
    { return BOOL(SendMessage(TCM_SETITEM, WPARAM(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem))); }
    // Has to come before the first tab is inserted, because the control takes a new extra size
    // only while it is empty.
    BOOL SetItemExtra(int nBytes) { return BOOL(SendMessage(TCM_SETITEMEXTRA, WPARAM(nBytes))); }
    BOOL GetItemRect(int nItem, LPRECT lpRect) const
    { return BOOL(SendMessage(TCM_GETITEMRECT, WPARAM(nItem), reinterpret_cast<LPARAM>(lpRect))); }
    // Gives -1 when no tab is selected.
    int GetCurSel() const { return int(SendMessage(TCM_GETCURSEL)); }
    // Changes the tab without TCN_SELCHANGING or TCN_SELCHANGE, so the caller must switch the page
    // itself.
    int SetCurSel(int nItem) { return int(SendMessage(TCM_SETCURSEL, WPARAM(nItem))); }
    void SetCurFocus(int nItem) { SendMessage(TCM_SETCURFOCUS, WPARAM(nItem)); }
    int GetCurFocus() const { return int(SendMessage(TCM_GETCURFOCUS)); }
    // Both sizes travel as packed 16-bit halves: 80 by 24 goes out as 0x00180050, and the old size
    // comes back packed the same way.
    CSize SetItemSize(CSize size) { return CSize(DWORD(SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(size.cx, size.cy)))); }
    void SetPadding(CSize size) { SendMessage(TCM_SETPADDING, 0, MAKELPARAM(size.cx, size.cy)); }
    int GetRowCount() const { return int(SendMessage(TCM_GETROWCOUNT)); }
    CToolTipCtrl* GetToolTips() const;
    void SetToolTips(CToolTipCtrl* pWndTip);
    int SetMinTabWidth(int cx) { return int(SendMessage(TCM_SETMINTABWIDTH, 0, cx)); }
    DWORD GetExtendedStyle() const { return DWORD(SendMessage(TCM_GETEXTENDEDSTYLE)); }
    // A dwExMask of 0 replaces the whole extended style; otherwise just the bits set in the mask
    // change.
    DWORD SetExtendedStyle(DWORD dwNewStyle, DWORD dwExMask = 0)
    { return DWORD(SendMessage(TCM_SETEXTENDEDSTYLE, dwExMask, LPARAM(dwNewStyle))); }

    // Operations
    LONG InsertItem(int nItem, TCITEM* pTabCtrlItem)
    { return LONG(SendMessage(TCM_INSERTITEM, WPARAM(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem))); }
    LONG InsertItem(int nItem, LPCTSTR lpszItem);
    LONG InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    LONG InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam);
    BOOL DeleteItem(int nItem) { return BOOL(SendMessage(TCM_DELETEITEM, WPARAM(nItem))); }
    BOOL DeleteAllItems() { return BOOL(SendMessage(TCM_DELETEALLITEMS)); }
    // TRUE turns a display area into the window rectangle needed around it, FALSE does the
    // reverse; lpRect is changed in place.
    void AdjustRect(BOOL bLarger, LPRECT lpRect)
    { SendMessage(TCM_ADJUSTRECT, WPARAM(bLarger), reinterpret_cast<LPARAM>(lpRect)); }
    void RemoveImage(int nImage) { SendMessage(TCM_REMOVEIMAGE, WPARAM(nImage)); }
    int HitTest(TCHITTESTINFO* pHitTestInfo) const
    { return int(SendMessage(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo))); }
    void DeselectAll(BOOL fExcludeFocus) { SendMessage(TCM_DESELECTALL, WPARAM(fExcludeFocus)); }
    BOOL HighlightItem(int idItem, BOOL fHighlight = TRUE)
    { return BOOL(SendMessage(TCM_HIGHLIGHTITEM, WPARAM(idItem), MAKELPARAM(fHighlight, 0))); }

    // Owner-drawn tabs (TCS_OWNERDRAWFIXED) draw here, from the reflected
    // WM_DRAWITEM.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
