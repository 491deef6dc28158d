// KitCommandBarCustomize.cpp: dragging controls onto a bar while the site
// customizes — the drop position, the insertion mark and the drop itself —
// and the site's context menu of a control being customized.
#include "toolkit/commandbars/KitCommandBar.h"

#include <cstdlib>
#include <limits>

#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitPopupBar.h"

namespace {
// Also the width of the strip drawn when no control qualifies (left + 2 to left + 8).
const int kMarkThickness = 6;
const DWORD kDropNone = 0;
} // namespace

// Turns a point into a control index, a side of that control and a mark rectangle. Drag-over and
// drop both call it, so the drop lands by the same rule that placed the mark. It also sets
// m_bVerticalMarker.
void CKitCommandBar::FindDropIndex(CKitControl* pDataObject, CPoint point, CRect& rcMark, int& nDropIndex,
    BOOL& bDropAfter)
{
    // A popup stacks its controls, so it counts as vertical whatever its bar position.
    const BOOL bVertical = m_barPosition == barLeft || m_barPosition == barRight || m_barType == barTypePopup;
    CKitControl* pBest = nullptr;
    int nBestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < GetControlCount(); ++i) {
        CKitControl* pControl = GetControl(i);
        // Hidden or undraggable controls can't be the reference for a drop.
        if (!pControl->IsVisible(0) || !pControl->IsCustomizeDragAllowed())
            continue;
        const CRect rc = pControl->GetRect();
        // In a grid only the row (or column) holding the point competes. The test is half-open:
        // with rows 0..22 and 22..44, y = 22 belongs to the second.
        if (m_bGrid) {
            if (!bVertical ? (point.y < rc.top || point.y >= rc.bottom) : (point.x < rc.left || point.x >= rc.right))
                continue;
        } else if (pControl->GetWrap()) {
            pBest = nullptr;
            nBestDistance = std::numeric_limits<int>::max();
            if (!bVertical) {
                if (point.y < rc.top)
                    break;
                pBest = pControl;
                nBestDistance = std::abs((rc.left + rc.right) / 2 - point.x);
                continue;
            }
            if (point.x > rc.right)
                break;
        }
        const int distance = !bVertical ? std::abs((rc.left + rc.right) / 2 - point.x)
                                        : std::abs((rc.top + rc.bottom) / 2 - point.y);
        // Strictly less, so on a tie the earlier control wins.
        if (distance < nBestDistance) {
            nBestDistance = distance;
            pBest = pControl;
        }
    }
    // No reference control: -1 with "after" makes OnCustomizeDrop insert at -1 + 1 = 0.
    if (pBest == nullptr) {
        nDropIndex = -1;
        bDropAfter = TRUE;
        m_bVerticalMarker = FALSE;
        CRect rcClient(0, 0, 0, 0);
        if (GetSafeHwnd() != nullptr)
            GetClientRect(&rcClient);
        rcMark = IsRibbonBar() ? CRect(0, 0, 0, 0)
                               : CRect(rcClient.left + 2, rcClient.top + 2, rcClient.left + 8, rcClient.bottom - 2);
        return;
    }
    const CRect rc = pBest->GetRect();
    const int centre = !bVertical ? (rc.left + rc.right) / 2 : (rc.top + rc.bottom) / 2;
    // A point exactly on the centre counts as before: for a control from 10 to 50, x = 30 gives
    // before and x = 31 gives after.
    bDropAfter = centre < (!bVertical ? point.x : point.y);
    CKitControl* pNext = GetControl(pBest->GetIndex() + 1);
    if (!bVertical) {
        // For a control from 10 to 50 the mark spans 10..16 before it. After it, the mark spans
        // 50..56 over a neighbour that follows directly, but stays inside at 44..50 when the next
        // control begins a group, wraps or doesn't exist.
        if (!bDropAfter)
            rcMark.SetRect(rc.left, rc.top, rc.left + kMarkThickness, rc.bottom);
        else if (pNext != nullptr && !pNext->GetBeginGroup() && !pNext->GetWrap())
            rcMark.SetRect(rc.right, rc.top, rc.right + kMarkThickness, rc.bottom);
        else
            rcMark.SetRect(rc.right - kMarkThickness, rc.top, rc.right, rc.bottom);
    } else {
        if (!bDropAfter)
            rcMark.SetRect(rc.left, rc.top, rc.right, rc.top + kMarkThickness);
        else if (pNext != nullptr && !pNext->GetBeginGroup())
            rcMark.SetRect(rc.left, rc.bottom, rc.right, rc.bottom + kMarkThickness);
        else
            rcMark.SetRect(rc.left, rc.bottom - kMarkThickness, rc.right, rc.bottom);
    }
    m_bVerticalMarker = bVertical;
    // The dragged control itself still yields its index, which the drop needs to recognise it, but
    // shows no mark because nothing would be inserted.
    nDropIndex = pBest->GetIndex();
    if (pBest == pDataObject)
        rcMark.SetRectEmpty();
}

DWORD CKitCommandBar::OnCustomizeDragEnter(CKitControl* pDataObject, CPoint point)
{
    m_rcMarker.SetRectEmpty();
    return OnCustomizeDragOver(pDataObject, point);
}

void CKitCommandBar::OnCustomizeDragLeave()
{
    if (!m_rcMarker.IsRectEmpty()) {
        m_rcMarker.SetRectEmpty();
        Redraw();
    }
}

DWORD CKitCommandBar::OnCustomizeDragOver(CKitControl* pDataObject, CPoint point)
{
    CKitCommandBarSite* pSite = GetSite();
    if (pSite == nullptr || GetSafeHwnd() == nullptr || !IsWindowVisible())
        return kDropNone;
    // The site option overrides a bar that isn't customizable.
    if (!IsCustomizable() && !pSite->GetOptions()->bCustomizeNonCustomizable)
        return kDropNone;
    CRect rcMark;
    int nIndex = -1;
    BOOL bAfter = FALSE;
    FindDropIndex(pDataObject, point, rcMark, nIndex, bAfter);
    // Starts as a move; the control under the pointer and then the dragged one get its address and
    // may change it.
    DWORD dwEffect = DROPEFFECT_MOVE;
    // Only the control under the pointer hears of the drag (a popup opens
    // under the pointer, not beside it, over the bar's empty space); the
    // mark may stand at the nearest control all the same.
    CKitControl* pOver = m_pControls->HitTest(point);
    if (pOver != nullptr) {
        // Only a top-level bar closes open popups, and only when the pointer is over a control
        // other than the popped-up one. This comes before the control hears of the drag, since it
        // may then open its own popup.
        if (GetParentCommandBar() == nullptr && pOver->GetIndex() != m_nPopuped)
            pSite->CloseAllTracking();
        pOver->OnCustomizeDragOver(pDataObject, point, &dwEffect);
    }
    if (pDataObject != nullptr && !pDataObject->IsCustomizeDragOverAvail(this, point, &dwEffect))
        return kDropNone;
    m_rcMarker = rcMark;
    Redraw();
    return dwEffect;
}

// The position is worked out afresh from ptDrop, not taken from the last mark. When a clone is
// inserted, dropEffect keeps the caller's value.
void CKitCommandBar::OnCustomizeDrop(CKitControl* pDataObject, DWORD& dropEffect, CPoint ptDrop, CPoint ptDrag)
{
    CKitCommandBarSite* pSite = GetSite();
    if (pSite == nullptr || pDataObject == nullptr)
        return;
    CRect rcMark;
    int nIndex = -1;
    BOOL bAfter = FALSE;
    FindDropIndex(pDataObject, ptDrop, rcMark, nIndex, bAfter);
    CKitControl* pFound = GetControl(nIndex);
    DWORD dwOffered = DROPEFFECT_MOVE;
    if (!pDataObject->IsCustomizeDragOverAvail(this, ptDrop, &dwOffered)) {
        // The control refuses this bar (a popup into its own submenu, a
        // custom control onto a tool bar): nothing is inserted, as after a
        // drop on no bar.
        dropEffect = kDropNone;
    } else if (pFound == pDataObject) {
        // Dropped on itself, a control only changes its group start: set on its far half, cleared
        // on its near half. Moves of up to 4 pixels on both axes change nothing, and index 0 never
        // gets a group start.
        if (std::abs(ptDrop.x - ptDrag.x) > 4 || std::abs(ptDrop.y - ptDrag.y) > 4)
            pDataObject->SetBeginGroup(bAfter && nIndex != 0);
        dropEffect = 5;
    } else {
        if (bAfter)
            ++nIndex;
        // The popped-up control is remembered by index, which the insertion below would shift.
        SetPopupedIndex(-1);
        ClearHot();
        BOOL bBeginGroup = FALSE;
        CKitControl* pBefore = GetControl(nIndex);
        // The newcomer takes over the group start of the control it precedes: dropping C before B
        // in "A | B" gives "A | C B", while dropping it after A gives "A C | B".
        if (!bAfter && pBefore != nullptr) {
            bBeginGroup = pBefore->GetBeginGroup();
            pBefore->SetBeginGroup(FALSE);
        }
        // Inserts a clone; the dragged control isn't removed here.
        CKitControl* pCopy = m_pControls->AddClone(pDataObject, nIndex, TRUE);
        if (pCopy != nullptr) {
            pCopy->SetBeginGroup(bBeginGroup);
            pSite->SetCustomizeSelection(pCopy);
        }
    }
    // Runs after a refusal too, so the mark goes away in each case.
    Relayout();
    m_rcMarker.SetRectEmpty();
    Redraw();
}

void CKitCommandBarSite::SetCustomizeContextMenu(CKitCommandBar* pPopup)
{
    // The new popup is referenced before the old one is released, so setting the same popup again
    // can't destroy it. Null just clears the menu.
    if (pPopup != nullptr)
        pPopup->InternalAddRef();
    if (m_pCustomizeContextMenu != nullptr)
        m_pCustomizeContextMenu->InternalRelease();
    m_pCustomizeContextMenu = pPopup;
}

void CKitCommandBarSite::ShowCustomizeContextMenu(CPoint ptScreen)
{
    // The cast also yields null for a bar that isn't a popup bar, and then nothing is shown.
    auto* pPopup = dynamic_cast<CKitPopupBar*>(m_pCustomizeContextMenu);
    if (pPopup == nullptr)
        return;
    // TPM_RECURSE lets the menu open while another is being tracked.
    UINT nFlags = TPM_RECURSE;
    // In a right-to-left layout ptScreen.x is the menu's right edge.
    if (IsLayoutRTL())
        nFlags |= TPM_RIGHTALIGN;
    CWnd* pOwner = m_pCustomizeWnd != nullptr ? m_pCustomizeWnd : m_pFrame;
    // The popup may be released by what its command does.
    pPopup->InternalAddRef();
    TrackPopupBar(pPopup, nFlags, ptScreen.x, ptScreen.y, pOwner, nullptr, nullptr);
    pPopup->InternalRelease();
}
