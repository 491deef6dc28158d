// KitControlGallery.cpp: the gallery control — layout and scrolling, the
// embedded scroll bar's answers, drawing, the mouse, keys and preview
// notifications, sizes, copies and stored keys — and the item set with its
// default entries (tooltips and accessible entries are in
// KitControlGalleryAccessible.cpp).
#include "toolkit/commandbars/KitControlGallery.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/ui/DC.h"
#include "toolkit/commandbars/CommandBarServices.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitControlComboGallery.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/themes/GalleryPaintManager.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/PropExchange.h"

namespace {

// Lays out, scrolls and draws a grid of entries on a bar. The entries belong to an item set that
// the gallery reaches through its action's target, so a gallery may have none. Reposition measures
// them into m_arrEntries and m_arrPositions in unscrolled coordinates; drawing and hit testing
// then subtract m_nScrollPos, and scrolling ends in Reposition again. Mouse and keys share one hot
// entry, whose changes drive the preview and selection notices, and OnExecute acts on it. When
// IsShownAsButton holds, drawing, mouse and keys go to the popup base class instead.
const UINT kHoverPeriod = 200;
// Period in milliseconds of the timer that moves an animated scroll by one step per tick.
const UINT kAnimationPeriod = 40;
// Pixels the pointer may stray from the press point before a drag begins. The test is strict:
// pressed at x 100, a pointer at 104 is still a click and at 105 a drag.
const int kDragDistance = 4;

// Galleries whose animation timer runs, by the bar window it runs on: the
// timer's procedure finds the gallery even when no tracking loop feeds it.
std::map<HWND, CKitControlGallery*>& AnimatingGalleries()
{
    static std::map<HWND, CKitControlGallery*> galleries;
    return galleries;
}

void CALLBACK AnimationTimerProc(HWND hWnd, UINT /*message*/, UINT_PTR nIdEvent, DWORD /*time*/)
{
    auto& galleries = AnimatingGalleries();
    auto it = galleries.find(hWnd);
    // A tick can arrive for a window whose gallery is no longer registered; the timer is then
    // stopped without touching any gallery.
    if (it == galleries.end()) {
        ::KillTimer(hWnd, nIdEvent);
        return;
    }
    // The tick may finish the animation and erase this map entry, so the iterator must not be used
    // after the call.
    it->second->OnAnimationTick();
}

} // namespace

// ---- entries and the item set ----

void CKitGalleryEntry::GetSize(SIZE* pSize)
{
    // An entry that is in no set has no measurements to use and reports an empty size.
    if (m_pItems == nullptr) {
        pSize->cx = pSize->cy = 0;
        return;
    }
    // A label reports width 0 and the set's label height; other entries share the set's single
    // item size. Changing those set members therefore needs a new layout of the gallery.
    pSize->cx = m_bLabel ? 0 : m_pItems->m_nItemWidth;
    pSize->cy = m_bLabel ? m_pItems->m_nLabelHeight : m_pItems->m_nItemHeight;
}

void CKitGalleryEntry::Draw(CDC* pDC, CKitControlGallery* pGallery, CRect rc, BOOL bEnabled, BOOL bHot,
    BOOL bPressed, BOOL bChecked)
{
    CKitPaintManager* pPaint = pGallery->GetPaintManager();
    if (pPaint == nullptr)
        return;
    if (m_bLabel) {
        if (CKitControlGalleryPaintManager* pGalleryPaint = pGallery->GetGalleryPaintManager())
            pGalleryPaint->DrawLabel(pDC, this, rc);
        return;
    }
    // This is the default look for an entry that DrawItem of its set did not draw: a state
    // rectangle with the caption centred on it, cut with an ellipsis if too long.
    pPaint->DrawStateRectangle(pDC, rc, bHot, bPressed, bEnabled, bChecked, FALSE, barTypePopup, barPopup);
    CKitFontDC font(pDC, pPaint->GetRegularFont());
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(pPaint->GetStateTextColor(bHot, bPressed, bEnabled, bChecked, FALSE, barTypePopup, barPopup));
    CRect rcText = rc;
    rcText.DeflateRect(2, 2);
    pDC->DrawText(m_strCaption, rcText, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

CKitGalleryItemSet::CKitGalleryItemSet()
    : m_nItemWidth(0), m_nItemHeight(20), m_nLabelHeight(21), m_pImageManager(nullptr), m_bRedrawEntryByEntry(FALSE)
{
}

CKitGalleryItemSet::~CKitGalleryItemSet()
{
    RemoveAll();
}

CKitGalleryEntry* CKitGalleryItemSet::Add(CKitGalleryEntry* pEntry)
{
    if (pEntry == nullptr)
        return nullptr;
    // The set takes ownership: RemoveAll deletes the entry. The index is the count before the
    // push, so the first entry gets 0 and the indexes match the array positions.
    pEntry->m_pItems = this;
    pEntry->m_nIndex = GetItemCount();
    m_arrItems.push_back(pEntry);
    return pEntry;
}

CKitGalleryEntry* CKitGalleryItemSet::AddItem(int nId, LPCTSTR lpszCaption)
{
    CKitGalleryEntry* pEntry = new CKitGalleryEntry();
    pEntry->m_nId = nId;
    pEntry->m_strCaption = lpszCaption != nullptr ? lpszCaption : L"";
    // The caption doubles as the tooltip; AddLabel empties it again, so that a heading shows no
    // tip.
    pEntry->m_strToolTip = pEntry->m_strCaption;
    return Add(pEntry);
}

CKitGalleryEntry* CKitGalleryItemSet::AddLabel(LPCTSTR lpszCaption)
{
    CKitGalleryEntry* pEntry = AddItem(0, lpszCaption);
    pEntry->m_bLabel = TRUE;
    pEntry->m_strToolTip.Empty();
    return pEntry;
}

void CKitGalleryItemSet::RemoveAll()
{
    for (CKitGalleryEntry* pEntry : m_arrItems)
        delete pEntry;
    m_arrItems.clear();
}

CKitGalleryEntry* CKitGalleryItemSet::GetItem(int nIndex) const
{
    // An index out of range gives null, so callers can pass -1 for "no entry" without a test of
    // their own.
    return nIndex >= 0 && nIndex < GetItemCount() ? m_arrItems[nIndex] : nullptr;
}

// ---- construction ----

IMPLEMENT_KIT_CONTROL(CKitControlGallery, CKitControlPopup)

CKitControlGallery::CKitControlGallery()
    : m_nChecked(-1), m_nHotItem(-1), m_bHideSelection(FALSE), m_bPressed(FALSE), m_ptPressed(0, 0),
      m_nScrollPos(0), m_nScrollPosTarget(0), m_dAnimationStep(0), m_bKeyboardSelected(FALSE), m_nTotalHeight(0),
      m_bShowLabels(TRUE), m_bShowScrollBar(TRUE), m_bShowBorders(FALSE), m_rcMargin(0, 0, 0, 0), m_bPreview(FALSE),
      m_nResizable(0), m_bAutoScrollBar(FALSE), m_bTransparent(FALSE)
{
    m_controlType = ControlTypeGallery;
    m_nWidth = 120;
    m_nHeight = 60;
    m_dwFlags = ControlFlagTooltipInPopup;
}

CKitControlGallery::~CKitControlGallery()
{
    // The map of animated galleries holds raw pointers. This gallery has to leave it here, or the
    // next timer tick would call a deleted object.
    KillAnimation();
}

// ---- entries ----

CKitGalleryItemSet* CKitControlGallery::GetItems() const
{
    // The item set is looked up at each call, and the result is null without an action or when the
    // target is of another type. Callers have to test it.
    return m_pAction != nullptr ? dynamic_cast<CKitGalleryItemSet*>(m_pAction->GetTarget()) : nullptr;
}

BOOL CKitControlGallery::IsItemChecked(CKitGalleryEntry* pItem) const
{
    // The check goes by entry id, not by index. Entries that share an id are shown checked
    // together.
    return pItem != nullptr && pItem->m_nId == m_nChecked;
}

int CKitControlGallery::GetItemCount() const
{
    CKitGalleryItemSet* pItems = GetItems();
    return pItems != nullptr ? pItems->GetItemCount() : 0;
}

CKitGalleryEntry* CKitControlGallery::GetItem(int nIndex) const
{
    CKitGalleryItemSet* pItems = GetItems();
    return pItems != nullptr ? pItems->GetItem(nIndex) : nullptr;
}

CString CKitControlGallery::GetItemText(int nIndex) const
{
    CKitGalleryEntry* pEntry = GetItem(nIndex);
    return pEntry != nullptr ? pEntry->GetCaption() : CString();
}

void CKitControlGallery::SetCheckedItem(int nId)
{
    if (m_nChecked == nId)
        return;
    m_nChecked = nId;
    RedrawParent(FALSE);
}

CKitControlGalleryPaintManager* CKitControlGallery::GetGalleryPaintManager() const
{
    CKitPaintManager* pPaint = GetPaintManager();
    return pPaint != nullptr ? pPaint->GetGalleryPaintManager() : nullptr;
}

BOOL CKitControlGallery::IsShownAsButton() const
{
    return m_nContainerStyle == ButtonStyleIconAndCaptionBelow || GetStyle() == ButtonStyleIcon;
}

BOOL CKitControlGallery::IsOnPopupBar() const
{
    return m_pParent != nullptr && m_pParent->GetPosition() == barPopup;
}

BOOL CKitControlGallery::HasBottomSeparator() const
{
    // The separator is wanted only on a popup bar, below a gallery without borders of its own, and
    // only if some later control on the bar is visible.
    if (m_pParent == nullptr || m_pParent->GetType() != barTypePopup || m_bShowBorders)
        return FALSE;
    for (int i = m_nIndex + 1; i < m_pParent->GetControlCount(); ++i)
        if (m_pParent->GetControl(i)->IsVisible())
            return TRUE;
    return FALSE;
}

// ---- geometry and layout ----

CRect CKitControlGallery::GetBorders() const
{
    // The result holds four thicknesses, not a position. Example: with borders on, a scroll bar 17
    // wide and a right margin of 3, the right value is 1 + 17 + 3 = 21.
    CRect rc = m_bShowBorders ? CRect(1, 1, 1, 1) : CRect(0, 0, 0, 0);
    if (m_pParent != nullptr) {
        CKitControlGalleryPaintManager* pPaint = GetGalleryPaintManager();
        // The width must agree with the one in GetScrollBarRect: the button column when the
        // gallery has its own popup, else the normal scroll bar. Otherwise entries would lie under
        // the bar or leave a gap beside it.
        if (m_bShowScrollBar && pPaint != nullptr)
            rc.right += HasOwnPopup() ? pPaint->m_cxPopup : pPaint->m_cxVScroll;
        if (HasBottomSeparator())
            rc.bottom = 2;
    }
    rc.left += m_rcMargin.left;
    rc.top += m_rcMargin.top;
    rc.right += m_rcMargin.right;
    rc.bottom += m_rcMargin.bottom;
    return rc;
}

CRect CKitControlGallery::GetItemsRect() const
{
    const CRect rcBorders = GetBorders();
    return CRect(m_rcControl.left + rcBorders.left, m_rcControl.top + rcBorders.top,
        m_rcControl.right - rcBorders.right, m_rcControl.bottom - rcBorders.bottom);
}

gallerymath::Rect CKitControlGallery::ItemsArea() const
{
    const CRect rc = GetItemsRect();
    return gallerymath::Rect{rc.left, rc.top, rc.right, rc.bottom};
}

std::vector<gallerymath::Entry> CKitControlGallery::MeasureEntries() const
{
    std::vector<gallerymath::Entry> entries;
    CKitGalleryItemSet* pItems = GetItems();
    if (pItems == nullptr)
        return entries;
    // One record is made for each entry in set order, so an index into the measurements, the
    // positions and the set names the same entry.
    entries.reserve(pItems->GetItemCount());
    for (CKitGalleryEntry* pEntry : pItems->m_arrItems) {
        SIZE sz = {0, 0};
        pEntry->GetSize(&sz);
        entries.push_back(gallerymath::Entry{static_cast<int>(sz.cx), static_cast<int>(sz.cy),
            pEntry->m_bLabel != FALSE, pEntry->m_bEnabled != FALSE});
    }
    return entries;
}

void CKitControlGallery::LayoutItems(BOOL bCheckOnly)
{
    // Measurements and positions are replaced together, since the hit test and navigation read
    // both by the same index.
    m_arrEntries = MeasureEntries();
    m_nTotalHeight = gallerymath::Layout(ItemsArea(), m_arrEntries, m_bShowLabels != FALSE, bCheckOnly != FALSE,
        &m_arrPositions);
}

void CKitControlGallery::Reposition()
{
    if (m_pParent == nullptr || IsShownAsButton())
        return;
    if (!m_bAutoScrollBar) {
        LayoutItems(FALSE);
    } else {
        // The scroll bar is switched off first because its width counts in GetBorders. If the
        // entries then need more height than there is, say 130 in an area of 100, it is switched
        // on and the layout runs again in the narrower area.
        m_bShowScrollBar = FALSE;
        LayoutItems(TRUE);
        if (m_nTotalHeight > GetItemsRect().Height()) {
            m_bShowScrollBar = TRUE;
            LayoutItems(FALSE);
        }
    }
    // The total height may have shrunk, so the old offset is brought back into range before the
    // scroll bar information is computed from it.
    m_nScrollPos = gallerymath::ClampScrollOffset(m_nScrollPos, m_nTotalHeight, ItemsArea());
    UpdateScrollBar();
}

void CKitControlGallery::UpdateScrollBar()
{
    UpdateScrollBarInfo();
}

void CKitControlGallery::SetRect(CRect rcControl)
{
    // An unchanged rectangle costs no layout. A change of the entries alone therefore does not
    // show up through this call and needs Reposition.
    if (m_rcControl == rcControl)
        return;
    CKitControlPopup::SetRect(rcControl);
    Reposition();
}

void CKitControlGallery::SetAction(CKitControlAction* pAction)
{
    CKitControlPopup::SetAction(pAction);
    // The action brings the item set with it, so the positions of the previous set have to be
    // computed anew.
    if (pAction != nullptr)
        Reposition();
}

CRect CKitControlGallery::GetItemDrawRect(int nIndex) const
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_arrPositions.size()))
        return CRect(0, 0, 0, 0);
    const gallerymath::Rect& rc = m_arrPositions[nIndex].rc;
    // Stored positions ignore scrolling: an entry at top 70 with an offset of 40 is drawn at 30.
    // The result is cut to the items area and is empty for an entry scrolled out of view.
    CRect rcDraw(rc.left, rc.top - m_nScrollPos, rc.right, rc.bottom - m_nScrollPos);
    CRect rcVisible;
    rcVisible.IntersectRect(rcDraw, GetItemsRect());
    return rcVisible;
}

int CKitControlGallery::GetItemTop(int nIndex) const
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_arrPositions.size()))
        return -1;
    // This is the distance from the top of the items area with the scroll offset left out, so it
    // does not change as the gallery scrolls. An invalid index gives -1.
    return m_arrPositions[nIndex].rc.top - GetItemsRect().top;
}

int CKitControlGallery::HitTestItem(CPoint point, CRect* lpRect) const
{
    if (!GetEnabled() || IsShownAsButton() || GetItems() == nullptr)
        return -1;
    // The item width is passed as 0 here, unlike in GALLERY_MODEL, which supplies the set's width
    // for navigation.
    const gallerymath::Model model{m_arrEntries, m_arrPositions, ItemsArea(), 0, m_nScrollPos};
    const int nIndex = gallerymath::HitTest(model, point.x, point.y);
    if (nIndex != -1 && lpRect != nullptr)
        *lpRect = GetItemDrawRect(nIndex);
    return nIndex;
}

// ---- navigation ----

#define GALLERY_MODEL() \
    gallerymath::Model{m_arrEntries, m_arrPositions, ItemsArea(), \
        GetItems() != nullptr ? GetItems()->m_nItemWidth : 0, m_nScrollPos}

int CKitControlGallery::GetNextItem(int nIndex, int nStep) const
{
    return GetItems() != nullptr ? gallerymath::GetNextItem(GALLERY_MODEL(), nIndex, nStep) : -1;
}

int CKitControlGallery::GetItemInColumn(int nIndex, int nStep) const
{
    return GetItems() != nullptr ? gallerymath::GetItemInColumn(GALLERY_MODEL(), nIndex, nStep) : -1;
}

int CKitControlGallery::GetItemOnPage(int nIndex, int nStep) const
{
    return GetItems() != nullptr ? gallerymath::GetItemOnPage(GALLERY_MODEL(), nIndex, nStep) : -1;
}

int CKitControlGallery::GetItemInRow(int nIndex, int nStep) const
{
    return GetItems() != nullptr ? gallerymath::GetItemInRow(GALLERY_MODEL(), nIndex, nStep) : -1;
}

// ---- scrolling ----

BOOL CKitControlGallery::CanScroll(int nPart) const
{
    if (!GetEnabled())
        return FALSE;
    // Only the in-bar form with its own popup greys its arrows at the ends. With a total height of
    // 200 and 60 visible, the down arrow works for offsets below 140.
    if (!HasOwnPopup())
        return TRUE;
    if (nPart == rangemath::kHitUpArrow)
        return m_nScrollPos > 0;
    if (nPart == rangemath::kHitDownArrow)
        return m_nScrollPos < m_nTotalHeight - GetItemsRect().Height();
    return TRUE;
}

void CKitControlGallery::KillAnimation()
{
    auto& galleries = AnimatingGalleries();
    // The whole map is searched by gallery, not by the current bar, because the gallery may have
    // left the bar whose window the timer was started on.
    for (auto it = galleries.begin(); it != galleries.end();) {
        if (it->second == this) {
            ::KillTimer(it->first, KIT_SCROLLBAR_ANIMATION_TIMER);
            it = galleries.erase(it);
        } else {
            ++it;
        }
    }
    m_bAnimation = FALSE;
}

void CKitControlGallery::ScrollTo(int nOffset)
{
    nOffset = gallerymath::ClampScrollOffset(nOffset, m_nTotalHeight, ItemsArea());
    // A running animation stops; the offset applies even when it equals the
    // one the animation had reached.
    const BOOL bWasAnimating = m_bAnimation;
    KillAnimation();
    if (!bWasAnimating && nOffset == m_nScrollPos)
        return;
    m_nScrollPos = nOffset;
    Reposition();
    RedrawParent(FALSE);
}

void CKitControlGallery::ScrollToAnimated(int nOffset)
{
    nOffset = gallerymath::ClampScrollOffset(nOffset, m_nTotalHeight, ItemsArea());
    // During an animation the request is compared with its target, otherwise with the current
    // offset, so a repeated request does not restart the movement.
    if (m_bAnimation ? nOffset == m_nScrollPosTarget : nOffset == m_nScrollPos)
        return;
    // A new target during an animation replaces the old one and gets a new step from the present
    // offset; the running timer is kept.
    m_nScrollPosTarget = nOffset;
    m_dAnimationStep = gallerymath::AnimationStep(m_nScrollPos, nOffset, m_nTimerElapse);
    if (!m_bAnimation) {
        m_bAnimation = TRUE;
        CWnd* pWnd = GetParentWindow();
        if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr) {
            AnimatingGalleries()[pWnd->GetSafeHwnd()] = this;
            ::SetTimer(pWnd->GetSafeHwnd(), KIT_SCROLLBAR_ANIMATION_TIMER, kAnimationPeriod, &AnimationTimerProc);
        }
    }
    // The first step is taken at once, without waiting for the timer period.
    OnAnimationTick();
}

void CKitControlGallery::OnAnimationTick()
{
    // A timer that outlived its animation is removed here and scrolls nothing.
    if (!m_bAnimation) {
        KillAnimation();
        return;
    }
    bool bDone = false;
    m_nScrollPos = gallerymath::AnimationTick(m_nScrollPos, m_nScrollPosTarget, m_dAnimationStep, &bDone);
    if (bDone)
        KillAnimation();
    // Reposition runs at each step so that the scroll bar's information follows the offset.
    Reposition();
    RedrawParent(FALSE);
    if (m_pParent != nullptr && m_pParent->GetSafeHwnd() != nullptr)
        m_pParent->UpdateWindow();
}

void CKitControlGallery::EnsureVisible(int nIndex)
{
    // Scrolling needs a bar with a window and an existing entry, so the -1 that SelectItem may
    // pass ends here.
    if (m_pParent == nullptr || m_pParent->GetSafeHwnd() == nullptr || GetItem(nIndex) == nullptr)
        return;
    ScrollTo(gallerymath::EnsureVisibleOffset(GALLERY_MODEL(), nIndex, m_bShowLabels != FALSE));
}

// ---- the scroll base's questions ----

BOOL CKitControlGallery::IsScrollBarEnabled() const
{
    return GetEnabled() != FALSE;
}

CWnd* CKitControlGallery::GetParentWindow() const
{
    return m_pParent;
}

void CKitControlGallery::GetScrollBarRect(CRect& rc)
{
    CKitControlGalleryPaintManager* pPaint = GetGalleryPaintManager();
    if (!m_bShowScrollBar || pPaint == nullptr || IsShownAsButton()) {
        rc.SetRectEmpty();
        return;
    }
    // The same choice of width as in GetBorders. With borders on, the rectangle moves one pixel
    // inwards: for a right edge of 200 and a width of 17, 183 to 200 becomes 182 to 199.
    const int nWidth = HasOwnPopup() ? pPaint->m_cxPopup : pPaint->m_cxVScroll;
    rc = CRect(m_rcControl.right - nWidth, m_rcControl.top, m_rcControl.right, m_rcControl.bottom);
    if (m_bShowBorders)
        rc = CRect(rc.left - 1, rc.top + 1, rc.right - 1, rc.bottom - 1);
    if (HasBottomSeparator())
        rc.bottom -= 2;
}

void CKitControlGallery::GetScrollInfo(SCROLLINFO* pSI)
{
    pSI->nMin = 0;
    // The maximum is inclusive, as Windows scroll ranges are. A total of 200 with a page of 60
    // gives a maximum of 199 and a last offset of 199 - 60 + 1 = 140.
    pSI->nMax = std::max(m_nTotalHeight - 1, 0);
    pSI->nPage = static_cast<UINT>(std::max(0, static_cast<int>(GetItemsRect().Height())));
    pSI->nPos = m_nScrollPos;
}

void CKitControlGallery::CalcScrollBarInfo(LPRECT lprc, KIT_SCROLLBARGEOMETRY* pSBInfo, SCROLLINFO* pSI)
{
    CKitScrollBase::CalcScrollBarInfo(lprc, pSBInfo, pSI);
    CKitControlGalleryPaintManager* pPaint = GetGalleryPaintManager();
    // The three-button layout applies only to a gallery with its own popup; otherwise the base
    // class's geometry stands.
    if (!HasOwnPopup() || pPaint == nullptr)
        return;
    // Three buttons from the top: up, down, and the popup below them.
    pSBInfo->pxUpArrow = pSBInfo->pxTop + pPaint->m_cyPopupUp;
    pSBInfo->pxDownArrow = pSBInfo->pxUpArrow;
    pSBInfo->pxPopup = pSBInfo->pxDownArrow + pPaint->m_cyPopupDown;
}

void CKitControlGallery::DoScroll(int nCommand, int nPos)
{
    CKitGalleryItemSet* pItems = GetItems();
    if (pItems == nullptr)
        return;
    // During an animation the step counts from its target, so quick clicks add up: at offset 10 on
    // the way to 40, a line of 20 aims at 60 and not at 30.
    const int nStart = m_bAnimation ? m_nScrollPosTarget : m_nScrollPos;
    const int nLine = pItems->m_nItemHeight;
    const int nPage = GetItemsRect().Height();
    int nTarget = nStart;
    switch (nCommand) {
    case rangemath::kLineUp: nTarget = nStart - nLine; break;
    case rangemath::kLineDown: nTarget = nStart + nLine; break;
    case rangemath::kPageUp: nTarget = nStart - nPage; break;
    case rangemath::kPageDown: nTarget = nStart + nPage; break;
    case rangemath::kThumbPosition:
    case rangemath::kThumbTrack: nTarget = nPos; break;
    case rangemath::kTop: nTarget = 0; break;
    // The total height lies beyond the last valid offset; ScrollTo clamps it to the end.
    case rangemath::kBottom: nTarget = m_nTotalHeight; break;
    case rangemath::kEndScroll: break;
    default: return;
    }
    // Only line steps on an in-bar gallery glide. The end-scroll command is included because
    // ScrollTo would stop the running animation, while ScrollToAnimated finds its target unchanged
    // and lets it finish.
    const BOOL bAnimated = HasOwnPopup() && !IsOnPopupBar() &&
        (nCommand == rangemath::kLineUp || nCommand == rangemath::kLineDown || nCommand == rangemath::kEndScroll);
    if (bAnimated)
        ScrollToAnimated(nTarget);
    else
        ScrollTo(nTarget);
}

void CKitControlGallery::RedrawScrollBar()
{
    RedrawParent(FALSE);
}

CKitScrollBarPaintManager* CKitControlGallery::GetScrollBarPaintManager() const
{
    return GetGalleryPaintManager();
}

// ---- drawing ----

void CKitControlGallery::FillControl(CDC* pDC, CRect rc)
{
    if (CKitControlGalleryPaintManager* pPaint = GetGalleryPaintManager())
        pPaint->FillControl(pDC, this, rc);
}

CSize CKitControlGallery::GetSize(CDC* pDC)
{
    if (IsShownAsButton()) {
        const int nWidth = m_nWidth, nHeight = m_nHeight;
        // The gallery's own width and height are set to 0 while the base class measures the
        // button, then put back, so they do not take part in that size and are not lost.
        m_nWidth = m_nHeight = 0;
        const CSize sz = CKitControlPopup::GetSize(pDC);
        m_nWidth = nWidth, m_nHeight = nHeight;
        return sz;
    }
    // A width assigned by the group wins over the control's own. A resizable gallery with entries
    // is not made narrower than its minimum width.
    int cx = m_nGroupWidth > 0 ? m_nGroupWidth : m_nWidth;
    if (m_nResizable != 0 && GetItemCount() > 0)
        cx = std::max(cx, GetCustomizeMinWidth());
    return CSize(cx, m_nHeight);
}

void CKitControlGallery::Draw(CDC* pDC)
{
    if (IsShownAsButton()) {
        CKitControlPopup::Draw(pDC);
        return;
    }
    FillControl(pDC, m_rcControl);
    CKitGalleryItemSet* pItems = GetItems();
    const CRect rcItems = GetItemsRect();
    if (pItems != nullptr && !rcItems.IsRectEmpty()) {
        const int nSaved = pDC->SaveDC();
        // Entries at the edges may be partly scrolled out, and the clip keeps them off the borders
        // and the scroll bar. RestoreDC lifts it before the scroll bar is drawn.
        pDC->IntersectClipRect(rcItems);
        const BOOL bControlEnabled = GetEnabled() != FALSE;
        // The set can change after the last layout, so the loop stops at the smaller of the two
        // counts and reads neither array past its end.
        const int nCount = std::min<int>(static_cast<int>(m_arrPositions.size()), pItems->GetItemCount());
        for (int i = 0; i < nCount; ++i) {
            const gallerymath::Rect& pos = m_arrPositions[i].rc;
            const CRect rc(pos.left, pos.top - m_nScrollPos, pos.right, pos.bottom - m_nScrollPos);
            if (rc.bottom < rcItems.top)
                continue;
            // The loop ends at the first entry below the area, which relies on positions running
            // from top to bottom in index order.
            if (rc.top > rcItems.bottom)
                break;
            if (rc.IsRectEmpty())
                continue;
            CKitGalleryEntry* pEntry = pItems->GetItem(i);
            const BOOL bEnabled = pEntry->m_bEnabled && bControlEnabled;
            const BOOL bHot = i == m_nHotItem && !m_bHideSelection;
            const BOOL bPressed = bHot && m_bPressed;
            const BOOL bChecked = IsItemChecked(pEntry);
            // The set gets the first chance to draw; the entry draws itself only if the set
            // answers zero.
            if (!pItems->DrawItem(pDC, this, pEntry, rc, bEnabled, bHot, bPressed, bChecked))
                pEntry->Draw(pDC, this, rc, bEnabled, bHot, bPressed, bChecked);
        }
        pDC->RestoreDC(nSaved);
    }
    if (!m_bShowScrollBar)
        return;
    CKitControlGalleryPaintManager* pPaint = GetGalleryPaintManager();
    if (pPaint == nullptr)
        return;
    if (HasOwnPopup())
        pPaint->DrawInBarScrollBar(pDC, this);
    else
        pPaint->DrawScrollBar(pDC, this);
}

void CKitControlGallery::RedrawItem(int nIndex)
{
    CKitGalleryItemSet* pItems = GetItems();
    if (m_pParent == nullptr || !IsVisible(0))
        return;
    // Index -1, or a set that does not ask for redrawing entry by entry, repaints through the bar.
    // Otherwise only the visible part of the entry is repainted, and nothing when it is scrolled
    // out.
    if (pItems == nullptr || !pItems->m_bRedrawEntryByEntry || nIndex < 0) {
        RedrawParent(FALSE);
        return;
    }
    const CRect rc = GetItemDrawRect(nIndex);
    if (!rc.IsRectEmpty())
        m_pParent->Redraw(rc, FALSE);
}

// ---- selection and preview ----

void CKitControlGallery::StartPreview()
{
    // The begin notice goes out once per preview, while the change notice follows at each call, so
    // a site sees begin, change, change and then apply or end.
    if (!m_bPreview) {
        m_bPreview = TRUE;
        NotifySite(KIT_GN_PREVIEWBEGIN);
    }
    NotifySite(KIT_GN_PREVIEWCHANGE);
}

void CKitControlGallery::EndPreview()
{
    if (!m_bPreview)
        return;
    // The flag is cleared before the notice, so a handler that leads back here does not send the
    // end twice.
    m_bPreview = FALSE;
    NotifySite(KIT_GN_PREVIEWEND);
}

void CKitControlGallery::OnSelectedItemChanged()
{
    NotifySite(KIT_GN_SELCHANGE);
}

void CKitControlGallery::ResetHot()
{
    // The hot entry is cleared and the offset returns to the top without selection notices; a
    // running preview is ended.
    m_nHotItem = -1;
    m_nScrollPos = 0;
    Reposition();
    EndPreview();
}

void CKitControlGallery::SelectItem(int nIndex)
{
    const int nOld = m_nHotItem;
    m_nHotItem = nIndex;
    m_bHideSelection = FALSE;
    m_bPressed = FALSE;
    // Marks the choice as made by the keyboard, so OnMouseMove keeps it while the pointer rests
    // beside the entries.
    m_bKeyboardSelected = TRUE;
    RedrawItem(nOld);
    RedrawItem(nIndex);
    // The new hot entry is already set when the gallery scrolls, so the repaint shows it at its
    // final place.
    EnsureVisible(nIndex);
    if (nIndex != -1 && m_pParent != nullptr && m_pParent->GetSafeHwnd() != nullptr)
        NotifyWinEvent(EVENT_OBJECT_FOCUS, m_pParent->GetSafeHwnd(), OBJID_CLIENT, nIndex + 1);
    if (nIndex != -1) {
        StartPreview();
    } else if (m_bPreview) {
        NotifySite(KIT_GN_PREVIEWCHANGE);
        EndPreview();
    }
    OnSelectedItemChanged();
}

void CKitControlGallery::HideSelection()
{
    // The hot index is kept and only its display is suppressed. Code that asks for a visible hot
    // entry has to test both m_nHotItem and this flag.
    m_bHideSelection = TRUE;
    m_bKeyboardSelected = FALSE;
    RedrawItem(m_nHotItem);
    if (m_bPreview) {
        // The change notice comes before the end, so the site can follow the loss of the entry
        // while the preview is still open.
        if (m_nHotItem != -1)
            NotifySite(KIT_GN_PREVIEWCHANGE);
        EndPreview();
    }
    OnSelectedItemChanged();
}

// ---- the mouse ----

void CKitControlGallery::OnMouseMove(CPoint point)
{
    if (IsShownAsButton()) {
        CKitControlPopup::OnMouseMove(point);
        return;
    }
    const int nHit = HitTestItem(point);
    if (nHit == -1 && m_bKeyboardSelected) {
        // A keyboard choice stays while the pointer is off the entries.
    } else if (nHit == -1 && point == CPoint(-1, -1)) {
        if (m_nHotItem != -1 && !m_bHideSelection)
            HideSelection();
    } else if (nHit != m_nHotItem || m_bHideSelection || m_bKeyboardSelected) {
        const int nOld = m_nHotItem;
        m_nHotItem = nHit;
        m_bHideSelection = FALSE;
        m_bKeyboardSelected = FALSE;
        RedrawItem(nOld);
        RedrawItem(nHit);
        // With a preview running, a new entry changes it at once and empty space ends it. Without
        // one, a timer is started, so the preview begins only after the pointer has rested for the
        // hover period.
        if (m_bPreview) {
            if (nHit != -1)
                NotifySite(KIT_GN_PREVIEWCHANGE);
            else
                EndPreview();
        } else if (nHit != -1 && m_pParent != nullptr && m_pParent->GetSafeHwnd() != nullptr) {
            m_pParent->SetTimer(KIT_TIMER_HOVERPOPUP, kHoverPeriod, nullptr);
        }
        OnSelectedItemChanged();
    }
    // A press point of (0, 0) means that no drag is pending. It is reset before the notice, so one
    // press reports at most one drag.
    if (m_bPressed && m_ptPressed != CPoint(0, 0) && m_nHotItem != -1 &&
        (std::abs(point.x - m_ptPressed.x) > kDragDistance || std::abs(point.y - m_ptPressed.y) > kDragDistance)) {
        m_ptPressed = CPoint(0, 0);
        NotifySite(KIT_GN_BEGINDRAG);
    }
    // The scroll bar part under the pointer is stored in m_spi.ht, which OnClick reads; the redraw
    // happens only when the part changes.
    const int nPart = CKitScrollBase::HitTest(point);
    if (nPart != m_spi.ht) {
        m_spi.ht = nPart;
        RedrawParent(FALSE);
    }
}

void CKitControlGallery::OnMouseHover()
{
    if (IsShownAsButton()) {
        CKitControlPopup::OnMouseHover();
        return;
    }
    // The preview starts after the pointer has rested on a visible hot entry of a selected
    // gallery, and not again while it runs.
    if (m_nHotItem != -1 && !m_bHideSelection && GetSelected() != 0 && !m_bPreview)
        StartPreview();
    if (m_pParent != nullptr && m_pParent->m_bHoverPopup)
        CKitControlPopup::OnMouseHover();
}

void CKitControlGallery::OnClick(BOOL bKeyboard, CPoint pt)
{
    if (IsShownAsButton()) {
        CKitControlPopup::OnClick(bKeyboard, pt);
        return;
    }
    if (m_pParent == nullptr)
        return;
    // In customize mode a press belongs to the layout editor: popups and the hot state go, and no
    // entry is pressed.
    if (IsCustomizeMode()) {
        m_pParent->SetPopupedIndex(-1);
        m_pParent->ClearHot();
        OnCustomizeMouseDown(pt);
        return;
    }
    if (bKeyboard || !GetEnabled())
        return;
    m_pParent->SetPopupedIndex(-1);
    if (m_pParent->GetHotIndex() != m_nIndex)
        m_pParent->SetHotIndex(m_nIndex, 0);
    // The move is replayed at the click position so that the hot entry and the scroll bar part
    // below are current even if no move came before the click.
    OnMouseMove(pt);
    const int nPart = m_spi.ht;
    if (nPart == rangemath::kHitPopup) {
        m_pParent->SetPopupedIndex(m_nIndex, FALSE);
    } else if (nPart != rangemath::kHitNone) {
        // The scroll bar's loop dispatches other windows' messages, which may
        // take the gallery off its bar: it stays alive until the loop ends.
        InternalAddRef();
        PerformTrack(m_pParent->GetSafeHwnd(), pt, &m_spi, (::GetKeyState(VK_SHIFT) & 0x8000) != 0);
        InternalRelease();  // this gallery may be gone now
    } else if (m_nHotItem != -1 && !m_bKeyboardSelected) {
        m_ptPressed = pt;
        m_bPressed = TRUE;
        RedrawItem(m_nHotItem);
    }
}

void CKitControlGallery::OnLButtonUp(CPoint point)
{
    if (IsShownAsButton()) {
        CKitControlPopup::OnLButtonUp(point);
        return;
    }
    const BOOL bVisibleHot = m_nHotItem != -1 && !m_bHideSelection;
    // On a popup bar the release alone is enough over a visible hot entry, so a press that began
    // elsewhere can end on it. On other bars the press must have started in the gallery.
    if (!m_bPressed && !(IsOnPopupBar() && bVisibleHot))
        return;
    m_bPressed = FALSE;
    RedrawItem(m_nHotItem);
    OnExecute();
}

void CKitControlGallery::OnExecute()
{
    if (m_bPreview) {
        // Clearing the flag first means that EndPreview, if it is called later, does not send an
        // end notice after the apply.
        m_bPreview = FALSE;
        NotifySite(KIT_GN_PREVIEWAPPLY);
    }
    CKitGalleryEntry* pEntry = GetItem(m_nHotItem);
    // The entry can handle the click itself; a nonzero answer keeps the control's own execute from
    // running.
    if (pEntry != nullptr && pEntry->OnClick())
        return;
    CKitControlPopup::OnExecute();
}

BOOL CKitControlGallery::OnSetSelected(int bSelected)
{
    const BOOL bResult = CKitControlPopup::OnSetSelected(bSelected);
    if (IsShownAsButton())
        return bResult;
    if (bSelected == 2 || bSelected == 3) {
        const BOOL bVisibleHot = m_nHotItem != -1 && !m_bHideSelection;
        const BOOL bInBarWithPopup = HasOwnPopup() && !IsOnPopupBar();
        // Selection codes 2 and 3 enter the gallery from its first or last entry. An in-bar
        // gallery with its own popup gets no hot entry, which lets Enter or Space open the popup
        // in HandleKeyDown.
        if (!bVisibleHot && !bInBarWithPopup)
            SelectItem(GetNextItem(-1, bSelected == 2 ? 1 : -1));
    } else if (bSelected == 0) {
        // Losing the selection also drops a pending press and the scroll bar's hot part, so a
        // later release does not execute an entry.
        m_bPressed = FALSE;
        m_spi.ht = 0;
        HideSelection();
    }
    return bResult;
}

BOOL CKitControlGallery::SetPopupOpen(BOOL bOpen)
{
    // A preview begun from the bar is closed before the popup opens or closes, so begin and end
    // notices stay paired.
    EndPreview();
    return CKitControlPopup::SetPopupOpen(bOpen);
}

void CKitControlGallery::OnCalcDynamicItems(DWORD /*dwMode*/)
{
    if (IsShownAsButton())
        return;
    m_bHideSelection = FALSE;
    m_bPressed = FALSE;
    // In a combo's drop-down the hot entry is the combo's current item: a
    // layout of the drop-down must not lose it.
    if (m_pParent == nullptr || !m_pParent->IsKindOf(RUNTIME_CLASS(CKitControlComboBoxGalleryPopupBar)))
        m_nHotItem = -1;
}

// ---- keys and the wheel ----

int CKitControlGallery::HandleKeyDown(UINT nChar, LPARAM lParam)
{
    if (IsShownAsButton())
        return CKitControlPopup::HandleKeyDown(nChar, lParam);
    // With no hot entry, an in-bar gallery takes only Enter and Space, which open its popup. Other
    // keys are answered 0 and left to the caller.
    if (m_nHotItem == -1 && HasOwnPopup()) {
        if ((nChar == VK_RETURN || nChar == VK_SPACE) && m_pParent != nullptr) {
            m_pParent->SetPopupedIndex(m_nIndex, TRUE);
            return 1;
        }
        return 0;
    }
    if (m_pParent != nullptr && m_pParent->GetSafeHwnd() != nullptr &&
        (m_pParent->GetExStyle() & WS_EX_LAYOUTRTL) != 0) {
        // On a mirrored bar the visual directions are reversed, so the two arrows are exchanged
        // once here and the cases below can use reading order.
        if (nChar == VK_LEFT)
            nChar = VK_RIGHT;
        else if (nChar == VK_RIGHT)
            nChar = VK_LEFT;
    }
    int nFound = -1;
    switch (nChar) {
    case VK_TAB: {
        const int nStep = (::GetKeyState(VK_SHIFT) & 0x8000) != 0 ? -1 : 1;
        nFound = GetNextItem(m_nHotItem, nStep);
        // Tab does not circle inside the gallery. When the step wraps, for example from the last
        // entry to the first, the key is given back so that it can leave the gallery.
        if (nFound == -1 || gallerymath::WrappedAround(m_nHotItem, nStep, nFound))
            return 0;
        break;
    }
    case VK_RETURN:
    case VK_SPACE:
        OnExecute();
        return 0;
    case VK_PRIOR: nFound = GetItemOnPage(m_nHotItem, -1); break;
    case VK_NEXT: nFound = GetItemOnPage(m_nHotItem, +1); break;
    // Starting from -1, a step forward finds the first entry that can be chosen and a step back
    // the last one.
    case VK_HOME: nFound = GetNextItem(-1, +1); break;
    case VK_END: nFound = GetNextItem(-1, -1); break;
    case VK_LEFT: nFound = GetItemInRow(m_nHotItem, -1); break;
    case VK_RIGHT: nFound = GetItemInRow(m_nHotItem, +1); break;
    case VK_UP:
    case VK_DOWN: {
        const int nStep = nChar == VK_UP ? -1 : 1;
        nFound = GetItemInColumn(m_nHotItem, nStep);
        if (nFound == -1) {
            // Another control that way takes the key; else wrap around.
            for (int i = 0; m_pParent != nullptr && i < m_pParent->GetControlCount(); ++i) {
                CKitControl* pOther = m_pParent->GetControl(i);
                if (pOther == this || !pOther->IsVisible())
                    continue;
                const CRect rc = pOther->GetRect();
                // Upwards, a control counts if it ends at or above the gallery's top; downwards,
                // if it starts at or below its bottom. Controls beside the gallery do not take the
                // key.
                if (nStep < 0 ? rc.bottom <= m_rcControl.top : rc.top >= m_rcControl.bottom)
                    return 0;
            }
            nFound = GetNextItem(-1, nStep);
        }
        break;
    }
    default:
        return 0;
    }
    if (nFound != -1)
        SelectItem(nFound);
    return 1;
}

BOOL CKitControlGallery::HandleMouseWheel(UINT /*nFlags*/, short zDelta, CPoint /*pt*/)
{
    CKitGalleryItemSet* pItems = GetItems();
    if (pItems == nullptr)
        return FALSE;
    // Each wheel message moves three item heights, whatever the size of its delta: with items 20
    // high that is 60 pixels. The base is the present offset, and ScrollTo stops a running
    // animation.
    const int nLines = 3 * pItems->m_nItemHeight;
    ScrollTo(m_nScrollPos + (zDelta < 0 ? nLines : -nLines));
    return TRUE;
}

// ---- sizes, copies and stored keys ----

BOOL CKitControlGallery::IsCustomizeResizable() const
{
    // An empty gallery cannot be resized. Otherwise the stored setting itself is returned, not
    // just a yes or no.
    return GetItemCount() > 0 ? m_nResizable : 0;
}

int CKitControlGallery::GetCustomizeMinWidth() const
{
    CKitPopupBar* pPopup = dynamic_cast<CKitPopupBar*>(m_pParent);
    CKitControl* pOwner = pPopup != nullptr ? pPopup->GetOwnerControl() : nullptr;
    // A gallery inside the popup of another gallery is not made narrower than the one that opened
    // it.
    if (pOwner != nullptr && pOwner->GetType() == ControlTypeGallery)
        return pOwner->GetRect().Width();
    const CRect rcBorders = GetBorders();
    CKitGalleryItemSet* pItems = GetItems();
    // Room for one entry plus the borders, with at least 16 for the entry: borders of 17 and an
    // item width of 40 give 57.
    return rcBorders.left + rcBorders.right + std::max(16, pItems != nullptr ? pItems->m_nItemWidth : 0);
}

int CKitControlGallery::GetCustomizeMinHeight() const
{
    const CRect rcBorders = GetBorders();
    CKitGalleryItemSet* pItems = GetItems();
    // Here the borders are inside the comparison: one item of 20 with borders of 4 makes 24, and
    // the minimum stays 32.
    return std::max<int>(32, (pItems != nullptr ? pItems->m_nItemHeight : 0) + rcBorders.top + rcBorders.bottom);
}

void CKitControlGallery::Copy(CKitControl* pControl, BOOL bRecursive)
{
    CKitControlPopup::Copy(pControl, bRecursive);
    // A source of another kind leaves only what the base class copied. The gallery members below
    // are settings; hot entry and scroll offset are not taken over.
    CKitControlGallery* pSource = dynamic_cast<CKitControlGallery*>(pControl);
    if (pSource == nullptr)
        return;
    m_bShowLabels = pSource->m_bShowLabels;
    m_bShowScrollBar = pSource->m_bShowScrollBar;
    m_bShowBorders = pSource->m_bShowBorders;
    m_rcMargin = pSource->m_rcMargin;
    m_nResizable = pSource->m_nResizable;
}

CKitControl* CKitControlGallery::Clone(BOOL bRecursive)
{
    CKitControlGallery* pClone = new CKitControlGallery();
    // The copy constructs a plain gallery and fills it through Copy, so a setting missing there is
    // missing from clones as well. The caller receives a new object.
    pClone->Copy(this, bRecursive);
    return pClone;
}

void CKitControlGallery::ExchangeProperties(CKitPropExchange* pPX)
{
    CKitControlPopup::ExchangeProperties(pPX);
    ExchangeBoolProperty(pPX, L"ShowLabels", m_bShowLabels, TRUE);
    ExchangeBoolProperty(pPX, L"ShowScrollBar", m_bShowScrollBar, TRUE);
    ExchangeBoolProperty(pPX, L"ShowBorders", m_bShowBorders, TRUE);
    // The margin passes through a plain RECT, which the exchange fills on loading, and is then
    // stored back in the member.
    RECT rcMargin = m_rcMargin;
    ExchangeRectProperty(pPX, L"GalleryMargin", rcMargin, 0, 0, 0, 0);
    m_rcMargin = rcMargin;
    // Below schema 24 the key is not exchanged and the member keeps its present value.
    if (pPX->GetSchema() > 23)
        ExchangeIntProperty(pPX, L"Resizable", m_nResizable, 0);
}

void CKitControlGallery::AdjustExcludeRect(CRect& rc, BOOL bVertical)
{
    if (IsShownAsButton()) {
        CKitControlPopup::AdjustExcludeRect(rc, bVertical);
        return;
    }
    // The popup opens over the gallery.
    rc = CRect(rc.left - 1, rc.top, rc.left - 1, rc.top);
}
