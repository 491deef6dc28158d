// DockingManager.cpp: the list of docked panes and their layout.
#include "platform/frame/DockingManager.h"

#include <algorithm>

#include "platform/app/FrameWnd.h"
#include "platform/frame/BasePane.h"

AFX_DOCK_TYPE CDockingManager::m_dockModeGlobal = DT_IMMEDIATE;

namespace {

framelayout::Side SideOfDockBar(UINT nDockBarID, DWORD dwAlignment)
{
    switch (nDockBarID) {
    case AFX_IDW_DOCKBAR_TOP: return framelayout::Side::Top;
    case AFX_IDW_DOCKBAR_LEFT: return framelayout::Side::Left;
    case AFX_IDW_DOCKBAR_RIGHT: return framelayout::Side::Right;
    case AFX_IDW_DOCKBAR_BOTTOM: return framelayout::Side::Bottom;
    default: break;
    }
    if (dwAlignment & CBRS_ALIGN_TOP)
        return framelayout::Side::Top;
    if (dwAlignment & CBRS_ALIGN_BOTTOM)
        return framelayout::Side::Bottom;
    if (dwAlignment & CBRS_ALIGN_LEFT)
        return framelayout::Side::Left;
    if (dwAlignment & CBRS_ALIGN_RIGHT)
        return framelayout::Side::Right;
    return framelayout::Side::Top;
}

framelayout::Box ToBox(const CRect& rect)
{
    return framelayout::Box{rect.left, rect.top, rect.right, rect.bottom};
}

CRect ToRect(const framelayout::Box& box)
{
    return CRect(box.left, box.top, box.right, box.bottom);
}

}  // namespace

void CDockingManager::SetDockingMode(AFX_DOCK_TYPE dockMode)
{
    m_dockModeGlobal = dockMode;
}

BOOL CDockingManager::EnableDocking(DWORD dwStyle)
{
    m_dwEnabledAlignment |= dwStyle & CBRS_ALIGN_ANY;
    return TRUE;
}

BOOL CDockingManager::AddPane(CBasePane* pWnd, BOOL bTail)
{
    if (pWnd == nullptr || std::find(m_panes.begin(), m_panes.end(), pWnd) != m_panes.end())
        return FALSE;
    DWORD alignment = pWnd->GetPaneStyle() & CBRS_ALIGN_ANY;
    if (alignment == 0)
        alignment = pWnd->GetEnabledAlignment();
    pWnd->m_dockSide = SideOfDockBar(0, alignment);
    int row = 0;
    for (CBasePane* pOther : m_panes) {
        if (!pOther->IsResizable() && pOther->m_dockSide == pWnd->m_dockSide)
            row = std::max(row, pOther->m_nRow + 1);
    }
    pWnd->m_nRow = row;
    if (bTail)
        m_panes.push_back(pWnd);
    else
        m_panes.insert(m_panes.begin(), pWnd);
    return TRUE;
}

void CDockingManager::RemovePaneFromDockManager(CBasePane* pWnd)
{
    auto found = std::find(m_panes.begin(), m_panes.end(), pWnd);
    if (found != m_panes.end())
        m_panes.erase(found);
    m_splitters.clear();
}

void CDockingManager::DockPane(CBasePane* pBar, UINT nDockBarID, LPCRECT lpRect)
{
    if (pBar == nullptr)
        return;
    RemovePaneFromDockManager(pBar);
    AddPane(pBar);
    DWORD alignment = pBar->GetEnabledAlignment() & m_dwEnabledAlignment;
    DWORD styleAlignment = pBar->GetPaneStyle() & CBRS_ALIGN_ANY;
    if (styleAlignment & alignment)
        alignment = styleAlignment & alignment;
    else if (alignment == 0)
        alignment = styleAlignment;
    pBar->m_dockSide = SideOfDockBar(nDockBarID, alignment);
    int row = 0;
    for (CBasePane* pOther : m_panes) {
        if (pOther != pBar && !pOther->IsResizable() && pOther->m_dockSide == pBar->m_dockSide)
            row = std::max(row, pOther->m_nRow + 1);
    }
    pBar->m_nRow = row;
    if (pBar->IsResizable()) {
        bool across = pBar->m_dockSide == framelayout::Side::Left
            || pBar->m_dockSide == framelayout::Side::Right;
        CSize size = pBar->m_sizeInitial;
        if (lpRect != nullptr)
            size = CSize(lpRect->right - lpRect->left, lpRect->bottom - lpRect->top);
        pBar->m_nPaneSize = across ? size.cx : size.cy;
    }
}

BOOL CDockingManager::DockPaneLeftOf(CPane* pBar, CPane* pLeftOf)
{
    auto target = std::find(m_panes.begin(), m_panes.end(), static_cast<CBasePane*>(pLeftOf));
    if (pBar == nullptr || target == m_panes.end() || pBar == pLeftOf)
        return FALSE;
    RemovePaneFromDockManager(pBar);
    target = std::find(m_panes.begin(), m_panes.end(), static_cast<CBasePane*>(pLeftOf));
    m_panes.insert(target, pBar);
    pBar->m_dockSide = pLeftOf->m_dockSide;
    pBar->m_nRow = pLeftOf->m_nRow;
    return TRUE;
}

CBasePane* CDockingManager::FindPaneByID(UINT uBarID) const
{
    for (CBasePane* pPane : m_panes) {
        if (pPane->GetSafeHwnd() != nullptr && UINT(pPane->GetDlgCtrlID()) == uBarID)
            return pPane;
    }
    return nullptr;
}

CRect CDockingManager::AdjustDockingLayout()
{
    CRect client;
    m_pParentWnd->GetClientRect(&client);
    std::vector<framelayout::DockItem> items;
    for (CBasePane* pPane : m_panes) {
        framelayout::DockItem item;
        item.side = pPane->m_dockSide;
        item.pane = pPane->IsResizable() != FALSE;
        item.visible = pPane->GetSafeHwnd() != nullptr && pPane->IsVisible();
        item.row = pPane->m_nRow;
        bool horz = item.side == framelayout::Side::Top || item.side == framelayout::Side::Bottom;
        if (item.pane) {
            item.thickness = pPane->m_nPaneSize;
        } else if (item.visible) {
            CSize size = pPane->CalcFixedLayout(TRUE, horz);
            item.length = size.cx;
            item.thickness = size.cy;
        }
        items.push_back(item);
    }
    framelayout::DockResult result = framelayout::ArrangeDock(ToBox(client), items);
    m_splitters = result.splitters;
    HDWP hdwp = ::BeginDeferWindowPos(int(m_panes.size()) + 1);
    for (size_t i = 0; i < m_panes.size(); ++i) {
        if (!items[i].visible)
            continue;
        const framelayout::Box& box = result.rects[i];
        hdwp = ::DeferWindowPos(hdwp, m_panes[i]->m_hWnd, nullptr, box.left, box.top, box.Width(),
            box.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::EndDeferWindowPos(hdwp);
    return ToRect(result.rest);
}

CBasePane* CDockingManager::PaneFromSplitter(CPoint point) const
{
    for (size_t i = 0; i < m_splitters.size() && i < m_panes.size(); ++i) {
        if (m_splitters[i].Width() > 0 && m_splitters[i].Height() > 0
            && m_splitters[i].Contains(point.x, point.y)
            && (m_panes[i]->GetControlBarStyle() & AFX_CBRS_RESIZE))
            return m_panes[i];
    }
    return nullptr;
}

CRect CDockingManager::GetSplitterRect(const CBasePane* pPane) const
{
    for (size_t i = 0; i < m_splitters.size() && i < m_panes.size(); ++i) {
        if (m_panes[i] == pPane)
            return ToRect(m_splitters[i]);
    }
    return CRect(0, 0, 0, 0);
}
