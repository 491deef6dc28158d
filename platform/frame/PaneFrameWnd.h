// PaneFrameWnd.h: the windows a docking pane uses outside the frame —
// CPaneFrameWnd, the small tool window a floating pane lives in (its own
// caption; a double-click on it docks the pane back, moved with the pointer
// onto an edge of the frame it docks there, its close button hides the
// pane), and CDockOutlineWnd, the hollow outline that follows the
// pointer while a pane is dragged by its caption.
#pragma once

#include <windows.h>

#include "platform/ui/Wnd.h"

class CDockablePane;

class CPaneFrameWnd : public CWnd {
    DECLARE_DYNAMIC(CPaneFrameWnd)
public:
    CPaneFrameWnd();
    ~CPaneFrameWnd() override;

    // A tool window owned by pOwner whose window rectangle is rect (screen)
    // holding pPane as its child.
    BOOL Create(CDockablePane* pPane, CWnd* pOwner, const CRect& rect);
    CDockablePane* GetPane() const { return m_pPane; }
    // Lets the pane go (before it is docked again) without touching it.
    void ReleasePane() { m_pPane = nullptr; }

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    afx_msg void OnClose();
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnMoving(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnExitSizeMove(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
    void PostNcDestroy() override;

    CDockablePane* m_pPane;
    BOOL m_bMoved;  // the move or size loop under way moved the window
};

class CDockOutlineWnd : public CWnd {
public:
    // A frame of kThickness pixels around rect (screen), above everything,
    // never activated.
    BOOL Show(const CRect& rect);
    void Hide();
    CRect GetOutlineRect() const { return m_rect; }
    static constexpr int kThickness = 4;

protected:
    CRect m_rect;
};
