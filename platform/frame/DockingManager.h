// DockingManager.h: CDockingManager, the extended frame's keeper of panes —
// which panes exist, on which side and in which row each is docked, the
// layout of bars, panes, splitters and auto-hide tabs around the view, and
// the panes' state written to the profile.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/core/Geometry.h"
#include "platform/frame/FrameLayout.h"

class CBasePane;
class CPane;
class CFrameWnd;

// How panes dock while the operator drags them (kept for the frame's
// callers; a dragged pane always shows its outline).
enum AFX_DOCK_TYPE { DT_UNDEFINED = 0, DT_IMMEDIATE = 1, DT_STANDARD = 2, DT_SMART = 0x80 };

class CDockingManager {
public:
    CDockingManager() = default;
    CDockingManager(const CDockingManager&) = delete;
    CDockingManager& operator=(const CDockingManager&) = delete;

    static void SetDockingMode(AFX_DOCK_TYPE dockMode);
    static AFX_DOCK_TYPE GetDockingMode() { return m_dockModeGlobal; }

    void Create(CFrameWnd* pParentWnd) { m_pParentWnd = pParentWnd; }
    CFrameWnd* GetDockSiteFrameWnd() const { return m_pParentWnd; }
    BOOL EnableDocking(DWORD dwStyle);
    DWORD GetEnabledAlignment() const { return m_dwEnabledAlignment; }

    // Adds a pane in a new row of its side (a resizable pane after the
    // others); FALSE when it is there already.
    BOOL AddPane(CBasePane* pWnd, BOOL bTail = TRUE);
    void RemovePaneFromDockManager(CBasePane* pWnd);
    // Docks the pane on the side of nDockBarID (0: the side its style and
    // enabled alignment name) in a new row.
    void DockPane(CBasePane* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    // Puts pBar in pLeftOf's row, just left of it.
    BOOL DockPaneLeftOf(CPane* pBar, CPane* pLeftOf);
    CBasePane* FindPaneByID(UINT uBarID) const;
    const std::vector<CBasePane*>& GetPanes() const { return m_panes; }

    // Lays out the panes in the frame's client area and returns what is
    // left for the view.
    CRect AdjustDockingLayout();
    // The pane whose splitter is under the point (client coordinates), or null.
    CBasePane* PaneFromSplitter(CPoint point) const;
    CRect GetSplitterRect(const CBasePane* pPane) const;

    // Moves a pane to the inner end of the panes on a side, its size kept.
    void DockPaneAtSide(CBasePane* pBar, framelayout::Side side);
    // What the bars of the last layout left to the panes and the view.
    CRect GetDockArea() const;
    // Auto-hidden panes of the last layout: a pane's tab, where it slides
    // in, a side's strip (empty when none) and the pane whose tab is under
    // the point (client coordinates), or null.
    CRect GetAutoHideTabRect(const CBasePane* pPane) const;
    CRect GetSlideRect(const CBasePane* pPane) const;
    CRect GetAutoHideStrip(framelayout::Side side) const;
    CBasePane* PaneFromAutoHideTab(CPoint point) const;
    // Every pane's state into the profile: its own (SaveState) and, for a
    // docking pane, its docking state.
    void SaveState(LPCTSTR lpszProfileName = nullptr);

private:
    static AFX_DOCK_TYPE m_dockModeGlobal;
    CFrameWnd* m_pParentWnd = nullptr;
    DWORD m_dwEnabledAlignment = 0;
    std::vector<CBasePane*> m_panes;  // in docking order
    std::vector<framelayout::Box> m_splitters;  // of the last layout, per pane
    framelayout::DockResult m_layout;  // the last layout, per pane (cleared when panes change)
    int IndexOf(const CBasePane* pPane) const;
};
