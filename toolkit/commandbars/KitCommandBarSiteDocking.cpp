// KitCommandBarSiteDocking.cpp: the site's side of docking — its four dock
// bars, docking and floating tool bars, making a new one, finding the dock bar under a drag,
// the frame's layout, and the tool-bar context menu.
#include "toolkit/commandbars/KitCommandBarSite.h"

#include <algorithm>

#include "platform/app/FrameIds.h"
#include "platform/app/FrameWnd.h"
#include "toolkit/commandbars/KitDockBar.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/KitToolBar.h"

namespace {

// The dock bars' child ids in the frame, among its control bars: the frame
// lays its children out in the order they were made, so top and bottom
// take the whole width and left and right what lies between.
const UINT kDockBarIds[4] = {0xE81B, 0xE81E, 0xE81C, 0xE81D};
// The index is the side number used for m_pDockBars and GetDockBarAt as well: 0 top, 1 bottom, 2
// left, 3 right. Both tables have to keep the same order, or a dock bar gets another side's id.
const DWORD kDockStyles[4] = {
    KIT_DOCK_ALIGN_TOP, KIT_DOCK_ALIGN_BOTTOM, KIT_DOCK_ALIGN_LEFT, KIT_DOCK_ALIGN_RIGHT};

} // namespace

// May be called again: sides that already have a dock bar are skipped. After a failure the sides
// made so far stay, so a later call goes on from the missing one.
BOOL CKitCommandBarSite::CreateDockBars()
{
    if (m_pFrame == nullptr || m_pFrame->GetSafeHwnd() == nullptr)
        return FALSE;
    for (int nSide = 0; nSide < 4; ++nSide) {
        if (m_pDockBars[nSide] != nullptr)
            continue;
        auto* pDockBar = new CKitDockBar(this);
        if (!pDockBar->Create(m_pFrame, kDockStyles[nSide], kDockBarIds[nSide])) {
            delete pDockBar;
            return FALSE;
        }
        m_pDockBars[nSide] = pDockBar;
    }
    return TRUE;
}

void CKitCommandBarSite::DestroyDockBars()
{
    // Taken by reference, so that the member slot itself is cleared and a second call, or a new
    // CreateDockBars, finds it empty.
    for (CKitDockBar*& pDockBar : m_pDockBars) {
        if (pDockBar == nullptr)
            continue;
        if (pDockBar->GetSafeHwnd() != nullptr)
            pDockBar->DestroyWindow();
        delete pDockBar;
        pDockBar = nullptr;
    }
}

CKitDockBar* CKitCommandBarSite::GetDockBarAt(int nSide) const
{
    // A side out of range gives null, which DockBar answers with FALSE; DockBarAt therefore needs
    // no check of its own.
    return nSide >= 0 && nSide < 4 ? m_pDockBars[nSide] : nullptr;
}

BOOL CKitCommandBarSite::DockBar(CKitToolBar* pBar, const RECT* lpScreenRect, CKitDockBar* pDockBar)
{
    if (pBar == nullptr || pDockBar == nullptr || !pBar->CreateToolBarWindow(m_pFrame, FALSE))
        return FALSE;
    pDockBar->PlaceBar(pBar, lpScreenRect);
    // The position is read from the dock bar and not from the caller, so it agrees with the bar's
    // real place after PlaceBar.
    pBar->SetPositionValue(pDockBar->GetPosition());
    return TRUE;
}

BOOL CKitCommandBarSite::DockBarAt(CKitToolBar* pBar, int nSide)
{
    return DockBar(pBar, nullptr, GetDockBarAt(nSide));
}

BOOL CKitCommandBarSite::FloatBar(CKitToolBar* pBar)
{
    if (pBar == nullptr)
        return FALSE;
    // The window keeps its place on the screen as it leaves its dock bar.
    CRect rcScreen(0, 0, 0, 0);
    const BOOL bHadWindow = pBar->GetSafeHwnd() != nullptr;
    if (bHadWindow)
        pBar->GetWindowRect(&rcScreen);
    // Done before the bar leaves its dock bar: if the floating window can't be had, the call
    // returns without RemoveBar having run.
    if (!pBar->CreateToolBarWindow(m_pFrame, TRUE))
        return FALSE;
    if (CKitDockBar* pDockBar = pBar->GetDockBar())
        pDockBar->RemoveBar(pBar, -1);
    pBar->SetPositionValue(barFloating);
    // Only the top left corner is restored; SWP_NOSIZE makes the two zeros for width and height
    // count for nothing. A bar that had no window before has no place to keep, so it isn't moved.
    if (bHadWindow)
        pBar->SetWindowPos(nullptr, rcScreen.left, rcScreen.top, 0, 0,
            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (pBar->IsVisible())
        pBar->ShowWindow(SW_SHOWNA);
    return TRUE;
}

CKitToolBar* CKitCommandBarSite::CreateToolBar(LPCTSTR lpszCaption, UINT nId, BOOL bFloating)
{
    auto* pBar = static_cast<CKitToolBar*>(RUNTIME_CLASS(CKitToolBar)->CreateObject());
    pBar->SetTitle(lpszCaption);
    pBar->SetBarID(nId);
    AddBar(pBar);
    // AddBar has run by now, so a failure has to undo it: the window goes first, then the entry in
    // m_arrBars, then the reference. The array thus never holds a pointer already released.
    if (!(bFloating ? FloatBar(pBar) : DockBarAt(pBar, barTop))) {
        if (pBar->GetSafeHwnd() != nullptr)
            pBar->DestroyWindow();
        m_arrBars.erase(std::remove(m_arrBars.begin(), m_arrBars.end(), pBar), m_arrBars.end());
        pBar->InternalRelease();
        return nullptr;
    }
    return pBar;
}

// The bar is hidden and taken from its dock bar before the layout runs, so the frame closes the
// gap. OnToolBarRemoved and OnDestroyBar still use the bar, which is why the release comes last.
void CKitCommandBarSite::RemoveToolBar(CKitToolBar* pBar)
{
    const int nIndex = IndexOfBar(pBar);
    if (nIndex < 0)
        return;
    if (pBar->GetSafeHwnd() != nullptr)
        pBar->ShowWindow(SW_HIDE);
    pBar->m_bVisible = FALSE;
    if (CKitDockBar* pDockBar = pBar->GetDockBar())
        pDockBar->RemoveBar(pBar, -1);
    RecalcFrameLayout(FALSE);
    OnToolBarRemoved(pBar);
    pBar->OnDestroyBar();
    m_arrBars.erase(m_arrBars.begin() + nIndex);
    pBar->InternalRelease();
}

CKitDockBar* CKitCommandBarSite::FindDockBarAt(int x, int y, CKitDockBar* pCurrent) const
{
    auto catches = [x, y](CKitDockBar* pDockBar) {
        if (pDockBar == nullptr || pDockBar->GetSafeHwnd() == nullptr ||
            (pDockBar->GetStyle() & KIT_DOCK_ALIGN_ANY) == 0)
            return false;
        CRect rc;
        pDockBar->GetWindowRect(&rc);
        // The margin lets a dock bar without tool bars, which has next to no height or width,
        // catch a drag. One that is flat at y = 100 catches y from 80 to 119, as PtInRect leaves
        // out the bottom edge.
        rc.InflateRect(20, 20);
        return rc.PtInRect(CPoint(x, y)) != FALSE;
    };
    // The current dock bar is asked first, so where the margins of two overlap the drag stays with
    // the one it is in and doesn't flip between them.
    if (catches(pCurrent))
        return pCurrent;
    for (CKitDockBar* pDockBar : m_pDockBars)
        if (catches(pDockBar))
            return pDockBar;
    return nullptr;
}

void CKitCommandBarSite::RecalcFrameLayout(BOOL bDelay)
{
    if (m_pFrame == nullptr || m_pFrame->GetSafeHwnd() == nullptr)
        return;
    // Only a CFrameWnd can put the layout off until idle time. For another kind of window bDelay
    // has no effect and the bars are laid out at once.
    if (m_pFrame->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        auto* pFrame = static_cast<CFrameWnd*>(m_pFrame);
        if (bDelay)
            pFrame->DelayRecalcLayout(FALSE);
        else
            pFrame->RecalcLayout(FALSE);
        return;
    }
    m_pFrame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
}

void CKitCommandBarSite::RecalcLayoutIfPending()
{
    if (m_pFrame == nullptr || m_pFrame->GetSafeHwnd() == nullptr || !m_pFrame->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        return;
    auto* pFrame = static_cast<CFrameWnd*>(m_pFrame);
    // Does a delayed layout now, for callers that need final positions before the idle loop runs.
    // With no layout pending nothing happens.
    if ((pFrame->m_nIdleFlags & CFrameWnd::idleLayout) != 0)
        pFrame->RecalcLayout(FALSE);
}

void CKitCommandBarSite::SetToolBarContextMenu(CKitCommandBar* pPopup)
{
    // The new menu is referenced before the old one is released: if both are the same object and
    // this is its last reference, the other order would destroy it.
    if (pPopup != nullptr)
        pPopup->InternalAddRef();
    if (m_pToolBarContextMenu != nullptr)
        m_pToolBarContextMenu->InternalRelease();
    m_pToolBarContextMenu = pPopup;
}

void CKitCommandBarSite::ShowToolBarContextMenu(CPoint ptScreen)
{
    auto* pPopup = dynamic_cast<CKitPopupBar*>(m_pToolBarContextMenu);
    if (pPopup == nullptr)
        return;
    UINT nFlags = TPM_RECURSE;
    if (IsLayoutRTL())
        nFlags |= TPM_RIGHTALIGN;
    TrackPopupBar(pPopup, nFlags, ptScreen.x, ptScreen.y, m_pFrame, nullptr, nullptr);
}
