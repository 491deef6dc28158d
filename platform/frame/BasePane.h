// BasePane.h: the panes of the extended frame — CBasePane (anything the
// docking manager places: ribbon, tool bars, status bar, docking panes),
// CPane (a bar with borders and a gripper) and CDockablePane (a resizable
// pane docked on one side of the view, with a caption the operator drags it
// by and buttons to close it and to pin it away). By its control-bar style a
// docking pane may float in a tool window of its own (CPaneFrameWnd) and
// auto-hide: pinned away it leaves a tab on its side of the frame and slides
// in over the view while the pointer or the focus is on it.
#pragma once

#include <windows.h>

#include "platform/frame/FrameLayout.h"
#include "platform/ui/Wnd.h"

class CFrameWnd;
class CFrameWndEx;
class CPaneFrameWnd;
class CDockOutlineWnd;

// Pane styles (bar alignment, borders, tips) kept by the pane.
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_HIDE_INPLACE 0x0008L
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_SIZE_FIXED 0x0002L
#define CBRS_GRIPPER 0x00400000L
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)
#define CBRS_ALL 0x0040FFFFL

// What the operator may do with a docking pane.
#define AFX_CBRS_FLOAT 0x1
#define AFX_CBRS_AUTOHIDE 0x2
#define AFX_CBRS_RESIZE 0x4
#define AFX_CBRS_CLOSE 0x8
#define AFX_CBRS_AUTO_ROLLUP 0x10
#define AFX_CBRS_REGULAR_TABS 0x20
#define AFX_DEFAULT_DOCKING_PANE_STYLE (AFX_CBRS_FLOAT | AFX_CBRS_CLOSE | AFX_CBRS_RESIZE | AFX_CBRS_AUTOHIDE)

// The dock bars DockPane can be told to use.
#define AFX_IDW_DOCKBAR_TOP 0xE81B
#define AFX_IDW_DOCKBAR_LEFT 0xE81C
#define AFX_IDW_DOCKBAR_RIGHT 0xE81D
#define AFX_IDW_DOCKBAR_BOTTOM 0xE81E

class CBasePane : public CWnd {
    DECLARE_DYNAMIC(CBasePane)
public:
    // ---- Construction -------------------------------------------------------------
    CBasePane();
    ~CBasePane() override;

    // ---- Attributes -------------------------------------------------------------------
    DWORD GetPaneStyle() const { return m_dwStyle; }
    virtual void SetPaneStyle(DWORD dwNewStyle) { m_dwStyle = dwNewStyle; }
    DWORD GetControlBarStyle() const { return m_dwControlBarStyle; }
    void SetControlBarStyle(DWORD dwNewStyle) { m_dwControlBarStyle = dwNewStyle; }
    DWORD GetEnabledAlignment() const { return m_dwEnabledAlignment; }
    // The sides this pane may dock on (CBRS_ALIGN_*).
    virtual void EnableDocking(DWORD dwAlignment) { m_dwEnabledAlignment = dwAlignment & CBRS_ALIGN_ANY; }
    // Shown (its own visibility, whatever its frame's).
    virtual BOOL IsVisible() const;
    // A pane the operator sizes with a splitter.
    virtual BOOL IsResizable() const { return FALSE; }
    // The size the pane wants: width along its edge (0: as wide as there is
    // room) and height across it.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // The frame (or other window) the pane is docked in.
    CFrameWndEx* GetDockingFrame() const;

    // ---- Operations -------------------------------------------------------------------
    // Shows or hides the pane and lays the frame out again (at idle with bDelay).
    virtual void ShowPane(BOOL bShow, BOOL bDelay, BOOL bActivate);
    // The pane's state under the profile section "<base>\BasePane-<id>": for
    // now whether it is shown ("IsVisible").
    virtual BOOL LoadState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1, UINT uiID = (UINT)-1);
    virtual BOOL SaveState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1, UINT uiID = (UINT)-1);
    // Asks the target's update handlers for the pane's commands.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler);

    // ---- Implementation -----------------------------------------------------------------
    framelayout::Side m_dockSide;
    int m_nRow;  // row of a fixed bar (0 is nearest the frame's edge)
    int m_nPaneSize;  // thickness of a resizable pane (width or height), -1 until docked
    CSize m_sizeInitial;  // the size it was created with

protected:
    // Registers the pane with the frame's docking manager (and forgets it
    // on destruction), so bars are laid out from the moment they exist.
    // That frame stays the pane's dock site while the pane floats.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The profile section "<lpszProfileName>BasePane-<uiID>" below the
    // application's registry base.
    static CString PaneSection(LPCTSTR lpszProfileName, UINT uiID);

    DWORD m_dwStyle;
    DWORD m_dwControlBarStyle;
    DWORD m_dwEnabledAlignment;
    CFrameWndEx* m_pDockSite;
};

class CPane : public CBasePane {
    DECLARE_DYNAMIC(CPane)
public:
    CPane();
    ~CPane() override;

    void SetBorders(int cxLeft = 0, int cyTop = 0, int cxRight = 0, int cyBottom = 0);
    void SetBorders(LPCRECT lpRect);
    CRect GetBorders() const { return m_rectBorders; }

protected:
    CRect m_rectBorders;
};

class CDockablePane : public CPane {
    DECLARE_DYNAMIC(CDockablePane)
public:
    CDockablePane();
    ~CDockablePane() override;

    // A child of pParentWnd (normally the frame) with window text
    // lpszCaption; rect's width (left/right) or height (top/bottom) is the
    // size it docks with. dwStyle holds WS_ and CBRS_ styles; the CBRS_
    // alignment says where DockPane puts it.
    virtual BOOL Create(LPCTSTR lpszCaption, CWnd* pParentWnd, const RECT& rect, BOOL bHasGripper,
                        UINT nID, DWORD dwStyle, DWORD dwTabbedStyle = AFX_CBRS_REGULAR_TABS,
                        DWORD dwControlBarStyle = AFX_DEFAULT_DOCKING_PANE_STYLE,
                        CCreateContext* pContext = nullptr);
    BOOL IsResizable() const override { return TRUE; }
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    // Height of the caption above the client area (0 without one, and while
    // floating: the tool window has its own).
    virtual int GetCaptionHeight() const;
    static constexpr int kPaneCaptionHeight = 20;

    // ---- Docking state ----------------------------------------------------------------
    BOOL CanFloat() const { return (m_dwControlBarStyle & AFX_CBRS_FLOAT) != 0; }
    BOOL CanAutoHide() const { return (m_dwControlBarStyle & AFX_CBRS_AUTOHIDE) != 0; }
    BOOL CanBeClosed() const { return (m_dwControlBarStyle & AFX_CBRS_CLOSE) != 0; }
    BOOL IsFloating() const { return m_pMiniFrame != nullptr; }
    BOOL IsAutoHideMode() const { return m_bAutoHide; }
    // Auto-hidden and slid in over the view just now.
    BOOL IsSlidIn() const
    {
        return m_bAutoHide && m_bTabShown && GetSafeHwnd() != nullptr && (GetStyle() & WS_VISIBLE);
    }
    // Shown: floating, its tool window; auto-hidden, its tab.
    BOOL IsVisible() const override;
    CPaneFrameWnd* GetParentMiniFrame() const { return m_pMiniFrame; }
    // Screen rectangle of the tool window while floating, or where it was last.
    CRect GetFloatingRect() const;
    // The text of the pane's tab in an auto-hide strip (its window text) and
    // the tab's length: that text and a margin.
    virtual CString GetAutoHideTabText() const;
    int GetAutoHideTabLength() const;

    // ---- Operations -------------------------------------------------------------------
    // Into a tool window at the screen rectangle (when the pane may float).
    BOOL FloatPane(const CRect& rectFloat);
    // Back into the frame on its last side (or the side given).
    void DockToFrame();
    void DockToFrame(framelayout::Side side);
    // Pins the pane away (a tab on its side) or back (docked).
    void SetAutoHideMode(BOOL bMode);
    // Slides an auto-hidden pane in over the view or out again.
    void Slide(BOOL bIn, BOOL bActivate = FALSE);
    // Shows or hides the pane as it is: docked, floating or auto-hidden.
    void ShowInPlace(BOOL bShow);
    // While its tool window is moved: the outline where the pane would dock
    // with the pointer at the screen point (none elsewhere); when the move
    // ends there, docks it and answers TRUE.
    void TrackFloatingMove(CPoint screen);
    BOOL DockAtPointer(CPoint screen);
    // The docking state in the profile section of LoadState: side, size,
    // floating rectangle and whether it is auto-hidden. Restoring fits a
    // stored state to the frame and the monitors as they are now; FALSE
    // (nothing changed) when none is stored.
    BOOL SaveDockState(LPCTSTR lpszProfileName = nullptr);
    BOOL RestoreDockState(LPCTSTR lpszProfileName = nullptr);

    // The caption's buttons, close first, then pin.
    enum CaptionButton { ButtonNone = -1, ButtonClose = 0, ButtonPin = 1 };
    // Window rectangle (relative to the window's top left) of a button, empty
    // when the pane has none.
    CRect GetCaptionButtonRect(CaptionButton button) const;

protected:
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg void OnNcPaint();
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    void RedrawCaption();
    CaptionButton ButtonAt(CPoint screen) const;
    // The drag by the caption: outline while it moves, dock or float on release.
    enum DropKind { DropNowhere, DropDock, DropFloat };
    // What a drop at the screen point does, with the side it docks on and
    // the outline (screen) of the pane there.
    DropKind DropAt(CPoint screen, framelayout::Side& side, CRect& rect) const;
    CSize FloatingSize() const;
    // The outline for the pointer at the screen point: docked or floating
    // (only docked with bDockOnly), none where a drop does nothing.
    void TrackDrag(CPoint screen, BOOL bDockOnly = FALSE);
    void EndDrag(CPoint screen, BOOL bCancel);

    BOOL m_bHasGripper;
    CPaneFrameWnd* m_pMiniFrame;  // the tool window while floating
    CRect m_rectFloat;
    framelayout::Side m_lastDockSide;
    BOOL m_bAutoHide;
    BOOL m_bTabShown;
    // Mouse tracking on the caption: a pressed button, or a drag.
    CaptionButton m_pressedButton;
    BOOL m_bDragPending;
    BOOL m_bDragging;
    CPoint m_ptDragStart;  // screen
    CPoint m_ptGrab;  // the grab point relative to the window's top left
    CDockOutlineWnd* m_pOutline;
};
