// DockingManager.cpp: the list of docked panes and their layout.
#include "platform/frame/DockingManager.h"

#include <algorithm>

#include "platform/app/FrameWnd.h"
#include "platform/frame/BasePane.h"

// Turns an ordered list of panes into window positions around the view. Docking calls only write a
// side, a row and a size into each pane; AdjustDockingLayout then describes the panes to
// framelayout::ArrangeDock, moves the windows and keeps the result. The lookups for splitters,
// tabs and slide areas read that kept result and match it to m_panes by index. Removing or
// re-docking a pane therefore clears it, and the layout must run again before those lookups find
// anything.
AFX_DOCK_TYPE CDockingManager::m_dockModeGlobal = DT_IMMEDIATE;

namespace {

// An explicit dock bar id wins over the alignment bits. With id 0 the bits are tried in the order
// top, bottom, left, right, so left and right together give left, and no bits at all give top.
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
    // Sides add up over calls and are never taken back; bits outside the alignment mask are
    // ignored.
    m_dwEnabledAlignment |= dwStyle & CBRS_ALIGN_ANY;
    return TRUE;
}

BOOL CDockingManager::AddPane(CBasePane* pWnd, BOOL bTail)
{
    // A pane may be listed only once, since its index is what ties it to its layout result.
    if (pWnd == nullptr || std::find(m_panes.begin(), m_panes.end(), pWnd) != m_panes.end())
        return FALSE;
    DWORD alignment = pWnd->GetPaneStyle() & CBRS_ALIGN_ANY;
    // The pane's current style decides the side; the sides it may dock on are asked only when the
    // style names none.
    if (alignment == 0)
        alignment = pWnd->GetEnabledAlignment();
    pWnd->m_dockSide = SideOfDockBar(0, alignment);
    int row = 0;
    for (CBasePane* pOther : m_panes) {
        // The new row follows the highest one used by fixed bars on this side: with bars in rows 0
        // and 1 the pane gets row 2. Resizable panes do not count.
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
    // Cleared even when the pane was not listed. Stored rectangles go by index, so after an erase
    // they would belong to the wrong panes.
    m_splitters.clear();
    m_layout = framelayout::DockResult();
}

void CDockingManager::DockPane(CBasePane* pBar, UINT nDockBarID, LPCRECT lpRect)
{
    if (pBar == nullptr)
        return;
    // Removing first lets AddPane accept a pane that is already docked, and puts it at the end of
    // the order. The side and row AddPane picks are worked out again below, where the dock bar id
    // and the frame's enabled sides count too.
    RemovePaneFromDockManager(pBar);
    AddPane(pBar);
    DWORD alignment = pBar->GetEnabledAlignment() & m_dwEnabledAlignment;
    DWORD styleAlignment = pBar->GetPaneStyle() & CBRS_ALIGN_ANY;
    // The style is followed where pane and frame both allow it. A style of top with only left
    // allowed docks left; if they share no side at all, the style alone decides.
    if (styleAlignment & alignment)
        alignment = styleAlignment & alignment;
    else if (alignment == 0)
        alignment = styleAlignment;
    pBar->m_dockSide = SideOfDockBar(nDockBarID, alignment);
    int row = 0;
    for (CBasePane* pOther : m_panes) {
        // The pane is already in the list with the row AddPane gave it, so it must be left out or
        // it would push itself one row further.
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
        // Only the extent across the side is kept: a 200 by 300 pane takes 200 at the left or
        // right and 300 at the top or bottom.
        pBar->m_nPaneSize = across ? size.cx : size.cy;
    }
}

BOOL CDockingManager::DockPaneLeftOf(CPane* pBar, CPane* pLeftOf)
{
    auto target = std::find(m_panes.begin(), m_panes.end(), static_cast<CBasePane*>(pLeftOf));
    // Checked before anything changes, so a failed call leaves the order and the layout untouched.
    if (pBar == nullptr || target == m_panes.end() || pBar == pLeftOf)
        return FALSE;
    RemovePaneFromDockManager(pBar);
    // The removal may have shifted the list and made the earlier iterator invalid, so the target
    // is looked up again.
    target = std::find(m_panes.begin(), m_panes.end(), static_cast<CBasePane*>(pLeftOf));
    // Both panes share side and row, so their order in the list is what places one before the
    // other.
    m_panes.insert(target, pBar);
    pBar->m_dockSide = pLeftOf->m_dockSide;
    pBar->m_nRow = pLeftOf->m_nRow;
    return TRUE;
}

CBasePane* CDockingManager::FindPaneByID(UINT uBarID) const
{
    for (CBasePane* pPane : m_panes) {
        // Panes without a window have no control id to compare and are passed over.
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
        // Every pane gets an item, hidden ones too, so that items, m_panes and the result
        // rectangles keep the same indexes.
        framelayout::DockItem item;
        item.side = pPane->m_dockSide;
        item.pane = pPane->IsResizable() != FALSE;
        item.visible = pPane->GetSafeHwnd() != nullptr && pPane->IsVisible();
        item.row = pPane->m_nRow;
        bool horz = item.side == framelayout::Side::Top || item.side == framelayout::Side::Bottom;
        auto* pDockable = dynamic_cast<CDockablePane*>(pPane);
        if (pDockable != nullptr && pDockable->IsFloating())
            item.visible = false;  // in its own tool window
        // An auto-hidden pane needs only the length of its tab along the edge; its window is not
        // moved in the first loop below.
        if (pDockable != nullptr && pDockable->IsAutoHideMode()) {
            item.autoHidden = true;
            item.length = pDockable->GetAutoHideTabLength();
        }
        if (item.pane) {
            // A resizable pane brings its stored thickness; a fixed bar is asked for its size, and
            // only while visible.
            item.thickness = pPane->m_nPaneSize;
        } else if (item.visible) {
            CSize size = pPane->CalcFixedLayout(TRUE, horz);
            item.length = size.cx;
            item.thickness = size.cy;
        }
        items.push_back(item);
    }
    m_layout = framelayout::ArrangeDock(ToBox(client), items);
    m_splitters = m_layout.splitters;
    // Collecting the moves lets the windows change place together instead of one after another.
    // The count is only a starting size, and one more keeps it above zero with no panes.
    HDWP hdwp = ::BeginDeferWindowPos(int(m_panes.size()) + 1);
    for (size_t i = 0; i < m_panes.size(); ++i) {
        if (!items[i].visible || items[i].autoHidden)
            continue;
        const framelayout::Box& box = m_layout.rects[i];
        // A pane already where the layout puts it is left alone: a layout
        // that moves nothing (a ribbon tab chosen, a pane shown in its old
        // place) then asks the window server for nothing.
        const HWND hPane = m_panes[i]->m_hWnd;
        // The window rectangle comes in screen coordinates; mapping it as two points into the
        // parent makes it comparable with the layout's client coordinates.
        RECT current = {};
        ::GetWindowRect(hPane, &current);
        ::MapWindowPoints(nullptr, ::GetParent(hPane), reinterpret_cast<POINT*>(&current), 2);
        if (current.left == box.left && current.top == box.top && current.right == box.right
            && current.bottom == box.bottom)
            continue;
        // The returned handle must replace the old one, because the system may move the structure
        // when it grows.
        hdwp = ::DeferWindowPos(hdwp, hPane, nullptr, box.left, box.top, box.Width(), box.Height(),
            SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::EndDeferWindowPos(hdwp);
    // A pane slid in stays over the view, where its side now lets it in.
    for (size_t i = 0; i < m_panes.size(); ++i) {
        auto* pDockable = dynamic_cast<CDockablePane*>(m_panes[i]);
        // Done after the batch and with a change of z-order, so that the slid-in pane ends up
        // above the windows just placed.
        if (items[i].autoHidden && pDockable != nullptr && pDockable->IsSlidIn()) {
            const framelayout::Box& box = m_layout.slides[i];
            ::SetWindowPos(pDockable->m_hWnd, HWND_TOP, box.left, box.top, box.Width(), box.Height(),
                SWP_NOACTIVATE);
        }
    }
    return ToRect(m_layout.rest);
}

int CDockingManager::IndexOf(const CBasePane* pPane) const
{
    // Bounded by the stored rectangles as well, so a pane that has had no layout yet gives -1
    // rather than an index past the end.
    for (size_t i = 0; i < m_panes.size() && i < m_layout.rects.size(); ++i) {
        if (m_panes[i] == pPane)
            return int(i);
    }
    return -1;
}

void CDockingManager::DockPaneAtSide(CBasePane* pBar, framelayout::Side side)
{
    auto found = std::find(m_panes.begin(), m_panes.end(), pBar);
    if (pBar == nullptr || found == m_panes.end())
        return;
    // The pane goes to the end of the list, which is the inner end of its side. m_nPaneSize is not
    // touched, so the same number serves as width or height on the new side.
    m_panes.erase(found);
    m_panes.push_back(pBar);
    pBar->m_dockSide = side;
    pBar->m_nRow = 0;
    m_splitters.clear();
    m_layout = framelayout::DockResult();
}

CRect CDockingManager::GetDockArea() const
{
    return ToRect(m_layout.paneArea);
}

CRect CDockingManager::GetAutoHideTabRect(const CBasePane* pPane) const
{
    int i = IndexOf(pPane);
    // A slide area with some width marks a pane as auto-hidden, and only then is its entry in
    // rects a tab. For other panes that entry is the window's own place, so an empty rectangle is
    // returned.
    return i >= 0 && m_layout.slides[size_t(i)].Width() > 0 ? ToRect(m_layout.rects[size_t(i)]) : CRect(0, 0, 0, 0);
}

CRect CDockingManager::GetSlideRect(const CBasePane* pPane) const
{
    int i = IndexOf(pPane);
    return i >= 0 ? ToRect(m_layout.slides[size_t(i)]) : CRect(0, 0, 0, 0);
}

CRect CDockingManager::GetAutoHideStrip(framelayout::Side side) const
{
    return ToRect(m_layout.strips[int(side)]);
}

CBasePane* CDockingManager::PaneFromAutoHideTab(CPoint point) const
{
    for (size_t i = 0; i < m_panes.size() && i < m_layout.slides.size(); ++i) {
        // The same slide test keeps a point inside an ordinary docked pane from being taken for a
        // tab.
        if (m_layout.slides[i].Width() > 0 && m_layout.rects[i].Contains(point.x, point.y))
            return m_panes[i];
    }
    return nullptr;
}

void CDockingManager::SaveState(LPCTSTR lpszProfileName)
{
    for (CBasePane* pPane : m_panes) {
        // A pane whose window is not there is skipped, and nothing is written for it in this call.
        if (pPane->GetSafeHwnd() == nullptr)
            continue;
        pPane->SaveState(lpszProfileName);
        if (auto* pDockable = dynamic_cast<CDockablePane*>(pPane))
            pDockable->SaveDockState(lpszProfileName);
    }
}

CBasePane* CDockingManager::PaneFromSplitter(CPoint point) const
{
    for (size_t i = 0; i < m_splitters.size() && i < m_panes.size(); ++i) {
        // Splitters are stored per pane, and an entry without area means that pane has none. The
        // style test also refuses a splitter whose pane may not be resized.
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
        // Gives an empty rectangle for an unknown pane, and for every pane between a change of the
        // list and the next layout.
        if (m_panes[i] == pPane)
            return ToRect(m_splitters[i]);
    }
    return CRect(0, 0, 0, 0);
}
