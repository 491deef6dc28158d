// MultiSelectTreeCtrl.h: CMultiSelectTreeCtrl, a tree in which several items
// are selected (TVIS_SELECTED): Ctrl-click toggles, a plain click selects one,
// a band dragged over empty space selects what it meets, Shift or Ctrl with
// Up and Down extends the selection. The parent gets emulated
// TVN_SELCHANGING/TVN_SELCHANGED for every item whose selection changes.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "platform/ui/TreeCtrl.h"

// The caret bit of a tree item's state (missing from some SDK headers).
#ifndef TVIS_FOCUSED
#define TVIS_FOCUSED 0x0001
#endif

class CMultiSelectTreeCtrl : public CTreeCtrl {
    DECLARE_DYNAMIC(CMultiSelectTreeCtrl)
public:
    static constexpr UINT_PTR kBandTimerId = 1;
    static constexpr UINT kBandTimerPeriod = 75;
    static constexpr SIZE kBandBorder{1, 1};  // the band's frame

    CMultiSelectTreeCtrl() = default;

    void SetMultiSelect(BOOL bOn) { m_bMultiSelect = bOn; }
    BOOL IsMultiSelect() const { return m_bMultiSelect; }
    void SetBandLabelOnly(BOOL bOn) { m_bBandLabelOnly = bOn; }
    // TRUE while the control itself sends a notification to its parent.
    BOOL IsEmulating() const { return m_bEmulating; }

    // The one place that changes selection (see the class comment).
    BOOL SetItemStateEx(HTREEITEM hItem, UINT nState, UINT nStateMask);
    // The item's state for the mask, with TVIS_FOCUSED when it is the caret.
    UINT GetItemStateEx(HTREEITEM hItem, UINT nStateMask) const;
    BOOL IsSelected(HTREEITEM hItem) const { return (GetItemState(hItem, TVIS_SELECTED) & TVIS_SELECTED) != 0; }
    std::vector<HTREEITEM> GetSelectedItems() const;

    void ClearAll(BOOL bKeep = FALSE);
    void ClearOthers(HTREEITEM hExcept);
    void SelectRange(HTREEITEM hFirst, HTREEITEM hSecond, BOOL bClearOutside);

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg BOOL OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void OnButtonDown(BOOL bLeft, UINT nFlags, CPoint point);
    void ItemClick(BOOL bLeft, UINT nFlags, HTREEITEM hItem, CPoint point);
    void BandSelect(BOOL bLeft, UINT nFlags, CPoint point);
    void ApplyBand(const RECT& band, BOOL bCtrl, BOOL bShift, std::vector<HTREEITEM>& remembered);
    BOOL SendSelectionNotify(UINT code, HTREEITEM hItem, BOOL bSelecting);
    void SendSimpleNotify(UINT code);
    void DeselectDescendants(HTREEITEM hItem, BOOL& bCaretInside);
    void InvalidateSelectedLabels();
    HTREEITEM NextItem(HTREEITEM hItem) const { return GetNextVisibleItem(hItem); }

    BOOL m_bMultiSelect = TRUE;
    HTREEITEM m_hAnchor = nullptr;
    BOOL m_bEmulating = FALSE;
    BOOL m_bBandLabelOnly = FALSE;
};
