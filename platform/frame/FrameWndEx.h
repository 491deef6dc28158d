// FrameWndEx.h: CFrameWndEx, the extended frame of the main window — a frame
// whose bars (ribbon, tool bars, status bar) and docking panes are laid out
// by its docking manager around the view, with splitters the operator drags
// to size the panes and the auto-hide strips whose tabs slide the pinned-away
// panes in. The panes' state and the main window's placement go to the
// profile when the frame ends; the placement is taken again at the next
// start.
#pragma once

#include <windows.h>

#include "platform/app/FrameWnd.h"
#include "platform/frame/BasePane.h"
#include "platform/frame/DockingManager.h"

class CFrameWndEx : public CFrameWnd {
    DECLARE_DYNCREATE(CFrameWndEx)
public:
    CFrameWndEx();
    ~CFrameWndEx() override;

    // ---- Docking -------------------------------------------------------------------
    CDockingManager* GetDockingManager() { return &m_dockManager; }
    // The sides panes may dock on (CBRS_ALIGN_*).
    BOOL EnableDocking(DWORD dwDockStyle);
    BOOL AddPane(CBasePane* pControlBar, BOOL bTail = TRUE);
    void RemovePaneFromDockManager(CBasePane* pControlBar);
    void DockPane(CBasePane* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    BOOL DockPaneLeftOf(CPane* pBar, CPane* pLeftOf);
    // Shows or hides a pane; the frame is laid out again at once, or at the
    // next idle time with bDelay.
    void ShowPane(CBasePane* pBar, BOOL bShow, BOOL bDelay, BOOL bActivate);
    CBasePane* GetPane(UINT nID) { return m_dockManager.FindPaneByID(nID); }
    // Writes every pane's state to the profile, once: the frame's end does,
    // and before it a floating pane's tool window (the system destroys owned
    // windows before their owner hears of its own end).
    void SaveDockingState();

    // ---- Overridables --------------------------------------------------------------
    // Bars and panes by the docking manager, the view in what is left.
    void RecalcLayout(BOOL bNotify = TRUE) override;

    // The main window opens where and as (maximised or not) it was when the
    // program last ended: the placement is in the profile.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    // The strips of auto-hidden panes and their tabs.
    void DrawAutoHideStrips(CDC* pDC);

    CDockingManager m_dockManager;

private:
    BOOL m_bInLayout;
    BOOL m_bDockingStateSaved;
    // The splitter being dragged: its pane, where the drag began and the
    // pane's size then.
    CBasePane* m_pSplitterPane;
    CPoint m_ptSplitterStart;
    int m_nSplitterStartSize;
};
