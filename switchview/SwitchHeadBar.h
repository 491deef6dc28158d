// SwitchHeadBar.h: CSwitchHeadBar, the strip across the top of the switch
// grid — one cell per grid column with the output's port number and its
// routing and video-attribute pictures ("A", all outputs, in column 0), the
// refresh and input paging buttons at its left end, the output paging
// buttons over the columns' ends. It highlights the hovered column with the
// selection strip, scrolls the outputs with the wheel and opens an output's
// volume dialog on a double-click. Its parent is always the switch page.
#pragma once

#include "controls/BnItem.h"
#include "platform/ui/ToolTipCtrl.h"

class CSwitchPage;

class CSwitchHeadBar : public CWnd {
    DECLARE_DYNAMIC(CSwitchHeadBar)
public:
    static constexpr UINT_PTR kHoverTimer = 1000;

    CSwitchHeadBar() = default;

    void SetRect(int left, int top, int right, int bottom);
    RECT GetRect() const { return m_rect; }
    // Creates or moves the nine buttons.
    void LayoutButtons();
    void InvalidateColumns();
    void SetHotColumn(int column);
    int GetHotColumn() const { return m_nHotColumn; }
    void TrackHotColumn(int x, int y);
    // The column cell's rectangle (client coordinates).
    RECT ColumnCell(int column) const;
    CBnItem* GetButton(UINT id);

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg LRESULT OnPreviousInputPage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRefreshAll(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFirstInputPage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFirstOutputPage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPreviousOutputPage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNextOutputPage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLastOutputPage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CSwitchPage* Page() const;
    void CreateTooltips();
    void DrawColumns(void* graphics, int areaLeft);

    int m_nHotColumn = -1;
    RECT m_rect{};
    // Ids in member order 492, 493, 491, 494, 495, 500, 490, 496, 497.
    CBnItem m_buttons[9];
    CToolTipCtrl m_toolTip;
};
