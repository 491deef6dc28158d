// ScrollView.h: CScrollView, a view larger than its window: the scroll
// sizes, the scroll position in logical and device units, the window's
// scroll bars kept in step, and OnPrepareDC moving the origin by the
// position.
#pragma once
#include <windows.h>

#include "platform/app/View.h"
#include "platform/core/Geometry.h"

class CBrush;

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    static const SIZE sizeDefault;  // (0, 0): page and line sizes of their own

    // ---- Attributes -----------------------------------------------------------------
    // Sets the mapping mode and the total, page and line sizes (logical
    // units; sizeDefault: a tenth of the total per page and a tenth of the
    // page per line) and updates the bars. MM_ISOTROPIC / MM_ANISOTROPIC
    // are not scrolling modes.
    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    // Top-left of the visible part, in logical units.
    CPoint GetScrollPosition() const;
    // The same in device units (pixels).
    CPoint GetDeviceScrollPosition() const;
    CSize GetTotalSize() const { return m_totalLog; }
    void GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const;
    // Scrolls so that pt (logical units) is at the top-left, within range.
    void ScrollToPosition(POINT pt);
    void CenterOnPoint(CPoint ptCenter);
    // Fills what lies outside the total size with the brush.
    void FillOutsideRect(CDC* pDC, CBrush* pBrush);
    // Sizes the parent frame so the view shows exactly the total size.
    void ResizeParentToFit(BOOL bShrinkOnly = TRUE);

    // ---- Overridables ----------------------------------------------------------------
    // The mapping mode and an origin moved by the scroll position.
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    // A scroll-bar code (LOBYTE horizontal, HIBYTE vertical, 0xFF none);
    // bDoScroll FALSE only asks whether it would scroll.
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);

    // ---- Implementation ------------------------------------------------------------
    int m_nMapMode;
    CSize m_totalLog;  // in logical units
    CSize m_totalDev;  // in device units
    CSize m_pageDev;
    CSize m_lineDev;

protected:
    CScrollView();
    ~CScrollView() override;

    // Shows, hides and sets the bars for the client size.
    void UpdateBars();
    // The client size with the bars that are shown taken away (sizeSb: the
    // bars' thickness); TRUE when both bars are needed.
    BOOL GetTrueClientSize(CSize& size, CSize& sizeSb);
    void GetScrollBarSizes(CSize& sizeSb);
    void GetScrollBarState(CSize sizeClient, CSize& needSb, CSize& sizeRange, CPoint& ptMove,
                           BOOL bInsideClient);

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bInsideUpdate;  // showing a bar resizes the client and comes back
    // The 32-bit thumb position of a scroll-bar message (the message's
    // own position has 16 bits only).
    int TrackPosition(int nBar, UINT nPos);
};
