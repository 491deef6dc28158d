// DockingManager.h: CDockingManager, the extended frame's keeper of panes —
// which panes exist, on which side and in which row each is docked, and the
// layout of bars, panes and splitters around the view.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/core/Geometry.h"
#include "platform/frame/FrameLayout.h"

class CBasePane;
class CPane;
class CFrameWnd;

// How panes dock while the operator drags them (kept for the frame's
// callers; our panes are not dragged between sides).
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

private:
    static AFX_DOCK_TYPE m_dockModeGlobal;
    CFrameWnd* m_pParentWnd = nullptr;
    DWORD m_dwEnabledAlignment = 0;
    std::vector<CBasePane*> m_panes;  // in docking order
    std::vector<framelayout::Box> m_splitters;  // of the last layout, per pane
};
