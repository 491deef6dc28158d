// KitRibbonGroupScroll.cpp: scrolling a groups row that cannot be reduced
// enough to fit — the two scroll buttons and their press loop, bringing a
// control's group into view — and moving the keyboard selection between
// the controls of a bar with groups by their rectangles.
#include "toolkit/ribbon/KitRibbonGroupScroll.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/ui/DC.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitKeyboardTips.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/ribbon/KitRibbonControlTab.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/KitRibbonQuickAccess.h"
#include "toolkit/ribbon/KitRibbonTab.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"

// Shifts a row of ribbon groups sideways within the bar's groups rectangle, and handles arrow keys
// and keyboard tips for the controls in it. A press on a scroll button runs a message loop of its
// own that calls ScrollGroups at once and then on a timer. ScrollGroups and EnsureGroupVisible
// move nothing themselves: they store the wanted position in m_nGroupsScrollPos and have the owner
// bar lay itself out again. InitScrollButtons has to run before UpdateScrollButtons can show or
// place a button. The ribbon bar's overrides at the end supply the selected tab's groups and try
// navigation by rectangles before the menu bar's own.
KIT_IMPLEMENT_NESTED_CONTROL(CKitRibbonScrollableBar, CControlGroupsScroll, CKitControlButton)

namespace {

// A scroll button out of view carries this hide flag.
const DWORD kHideScrollButton = 0x08;
// Controls the keyboard never lands on.
const DWORD kNoNavigationFlag = 0x02;
// Width of a scroll button inside the groups rectangle.
const int kScrollButtonWidth = 12;

// Controls that take Enter and Space in their focused state.
bool TakesKeysWhenFocused(const CKitControl* pControl)
{
    switch (pControl->GetType()) {
    case ControlTypeEdit:
    case ControlTypeComboBox:
    case ControlTypeGallery:
    case ControlTypeCheckBox:
    case ControlTypeRadioButton:
        return true;
    default:
        return false;
    }
}

}  // namespace

// ---- the scroll buttons ----

CKitRibbonScrollableBar::CControlGroupsScroll::CControlGroupsScroll(BOOL bLeft) : m_bLeft(bLeft)
{
    // The value contains bit 0x02, the same bit as kNoNavigationFlag, so arrow keys pass over the
    // scroll buttons and they get no keyboard tip.
    m_dwFlags = 0x12;
}

void CKitRibbonScrollableBar::CControlGroupsScroll::Draw(CDC* pDC)
{
    CKitPaintManager* pPaintManager = m_pParent != nullptr ? m_pParent->GetPaintManager() : nullptr;
    if (CKitRibbonPaintManager* pRibbon = pPaintManager != nullptr ? pPaintManager->GetRibbonPaintManager() : nullptr)
        pRibbon->DrawGroupsScrollButton(pDC, this, m_bLeft);
}

// Scrolling starts on the press, not on the release, because OnClick itself waits for the button
// to come up.
void CKitRibbonScrollableBar::CControlGroupsScroll::OnLButtonDown(CPoint point)
{
    OnClick(FALSE, point);
}

// The second press of a quick pair arrives as a double click; treating it as another press keeps
// fast clicking from losing every other step.
BOOL CKitRibbonScrollableBar::CControlGroupsScroll::OnLButtonDblClk(CPoint point)
{
    OnClick(FALSE, point);
    return TRUE;
}

void CKitRibbonScrollableBar::CControlGroupsScroll::OnClick(BOOL /*bKeyboard*/, CPoint /*pt*/)
{
    CKitCommandBar* pBar = m_pParent;
    CKitRibbonScrollableBar* pScrollable = GetRibbonScrollableBar(pBar);
    // The loop below ends on the release of the left button, so a click that comes without that
    // button held down is ignored.
    if (pBar == nullptr || pScrollable == nullptr || pBar->GetSafeHwnd() == nullptr
        || (::GetKeyState(VK_LBUTTON) & 0x8000) == 0)
        return;
    const HWND hBar = pBar->GetSafeHwnd();
    // A message handled in the loop may release the bar (a tab popup that
    // closes) and with it this button: both live until the loop is over.
    pBar->InternalAddRef();
    InternalAddRef();
    SetPressed(TRUE);
    pBar->Redraw(nullptr, FALSE);
    pScrollable->ScrollGroups(m_bLeft);
    // Held: again after four fifths of the double-click time, then every
    // tenth of it, until the button is released or the capture goes.
    const UINT nDoubleClick = ::GetDoubleClickTime();
    ::SetTimer(hBar, KIT_TIMER_GROUPSSCROLL, nDoubleClick * 4 / 5, nullptr);
    ::SetCapture(hBar);
    BOOL bFirstTick = TRUE;
    // Losing the capture to another window ends the loop, and so does the button becoming hidden,
    // as can happen when a layout finds nothing more to scroll to.
    while (::GetCapture() == hBar && IsVisible()) {
        MSG msg;
        const BOOL bGot = ::GetMessageW(&msg, nullptr, 0, 0);
        // Zero means WM_QUIT was taken from the queue here; it is posted again so that the outer
        // message loop sees it too.
        if (bGot == 0) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // The release is consumed here and not dispatched; a GetMessage error (-1) leaves the loop
        // the same way, since msg holds nothing usable then.
        if (bGot == -1 || msg.message == WM_LBUTTONUP)
            break;
        if (msg.message == WM_TIMER && msg.hwnd == hBar && msg.wParam == KIT_TIMER_GROUPSSCROLL) {
            pScrollable->ScrollGroups(m_bLeft);
            // Setting the timer again under the same id replaces the slow first interval. With a
            // double-click time of 500 ms the second step comes after 400 ms and later ones every
            // 50 ms.
            if (bFirstTick) {
                ::SetTimer(hBar, KIT_TIMER_GROUPSSCROLL, nDoubleClick / 10, nullptr);
                bFirstTick = FALSE;
            }
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    // The capture may already belong to another window, which must keep it.
    if (::GetCapture() == hBar)
        ::ReleaseCapture();
    ::KillTimer(hBar, KIT_TIMER_GROUPSSCROLL);
    SetPressed(FALSE);
    if (!IsVisible())
        OnSetSelected(0);
    pBar->Redraw(nullptr, FALSE);
    // The button is released before the bar, and no member is touched after this line, because
    // either release may be the last one.
    InternalRelease();
    pBar->InternalRelease();
}

// ---- the scrollable part ----

void CKitRibbonScrollableBar::InitScrollButtons(CKitCommandBar* pOwner)
{
    m_pOwnerBar = pOwner;
    // Both buttons start hidden and stay so until UpdateScrollButtons clears their hide flag; the
    // scroll position starts at the left end.
    m_pControlScrollRight = pOwner->GetControls()->Add(new CControlGroupsScroll(FALSE), 0, nullptr, -1, TRUE);
    m_pControlScrollLeft = pOwner->GetControls()->Add(new CControlGroupsScroll(TRUE), 0, nullptr, -1, TRUE);
    m_pControlScrollRight->SetHideFlags(kHideScrollButton);
    m_pControlScrollLeft->SetHideFlags(kHideScrollButton);
    m_nGroupsScrollPos = 0;
}

BOOL CKitRibbonScrollableBar::IsScrollButtonShown(BOOL bLeft) const
{
    const CKitControl* pButton = GetScrollButton(bLeft);
    return pButton != nullptr && pButton->IsVisible();
}

void CKitRibbonScrollableBar::UpdateScrollButtons(BOOL bShowLeft, BOOL bShowRight)
{
    if (m_pControlScrollLeft == nullptr || m_pControlScrollRight == nullptr)
        return;
    const CRect g = m_rcGroups;
    // Changes just the scroll button's own hide bit, so other reasons to hide the button stay in
    // force. A button being hidden keeps its old rectangle.
    auto show = [](CKitControl* pButton, BOOL bShow, CRect rc) {
        const DWORD dwHide = pButton->GetHideFlags();
        pButton->SetHideFlags(bShow ? (dwHide & ~kHideScrollButton) : (dwHide | kHideScrollButton));
        if (bShow)
            pButton->SetRect(rc);
    };
    // Each button reaches one pixel past the edge of the groups rectangle. For groups from 0 to
    // 300 the left button spans -1 to 12 and the right one 288 to 301.
    show(m_pControlScrollLeft, bShowLeft, CRect(g.left - 1, g.top, g.left + kScrollButtonWidth, g.bottom));
    show(m_pControlScrollRight, bShowRight, CRect(g.right - kScrollButtonWidth, g.top, g.right + 1, g.bottom));
}

void CKitRibbonScrollableBar::ScrollGroups(BOOL bLeft)
{
    CKitRibbonGroups* pGroups = GetScrolledGroups();
    if (pGroups == nullptr || m_pOwnerBar == nullptr)
        return;
    if (CKitCommandBarSite* pSite = m_pOwnerBar->GetSite())
        pSite->HideKeyboardTips();
    // The step is counted from the offset the groups really have, not from the last request, which
    // may have been larger than the layout allowed. Going left stops at 0; a request equal to the
    // stored one causes no new layout.
    const int nOffset = pGroups->GetScrollOffset();
    const int nPosition = bLeft ? std::max(0, nOffset - KIT_GROUPS_SCROLL_STEP) : nOffset + KIT_GROUPS_SCROLL_STEP;
    if (nPosition == m_nGroupsScrollPos)
        return;
    // The layout limits the position to what the groups need.
    m_nGroupsScrollPos = nPosition;
    m_pOwnerBar->Relayout();
}

// Scrolls just far enough for a control to clear the scroll button covering its side; rcControl is
// where the control stands at the current offset. With groups from 0 to 300, a control starting at
// 5 under offset 100 gives 100 + 5 - 12 = 93 and then starts at 12. One ending at 320 under offset
// 50 gives 82 and then ends at 288, where the right button begins. A side whose button is not
// shown is not scrolled.
void CKitRibbonScrollableBar::EnsureGroupVisible(CKitRibbonGroups* pGroups, CRect rcControl)
{
    if (pGroups == nullptr || m_pOwnerBar == nullptr)
        return;
    int nOffset = pGroups->GetScrollOffset();
    const CRect g = m_rcGroups;
    if (rcControl.left < kScrollButtonWidth && IsScrollButtonShown(TRUE))
        nOffset = std::max<int>(0, rcControl.left + nOffset - kScrollButtonWidth);
    else if (rcControl.right > g.right && IsScrollButtonShown(FALSE))
        nOffset = std::max<int>(0, nOffset + g.left + rcControl.right - g.right + kScrollButtonWidth);
    if (nOffset == m_nGroupsScrollPos)
        return;
    m_nGroupsScrollPos = nOffset;
    m_pOwnerBar->Relayout();
}

// Returns FALSE when there is no hot control or the key is not one handled here, so that callers
// can pass the key to their base class; TRUE means the key is used up, even if the selection stays
// put.
BOOL CKitRibbonScrollableBar::ProcessSpatialNavigation(int nCode)
{
    CKitCommandBar* pBar = m_pOwnerBar;
    CKitControl* pHot = pBar != nullptr ? pBar->GetControl(pBar->GetHotIndex()) : nullptr;
    if (pHot == nullptr)
        return FALSE;
    if (nCode == navEnter || nCode == navSystemMenu) {
        if (TakesKeysWhenFocused(pHot))
            pHot->OnClick(TRUE);
        else
            pHot->OnMnemonicKey();
        return TRUE;
    }
    // The other two codes are the vertical moves: navCollapse goes up and navExpand goes down.
    const BOOL bHorizontal = nCode == navPreviousHorz || nCode == navNextHorz;
    if (!bHorizontal && nCode != navCollapse && nCode != navExpand)
        return FALSE;

    CRect rcClient;
    pBar->GetClientRect(&rcClient);
    // Gives the rectangle a control is judged by, which for some controls differs from the drawn
    // one. bStart marks the control the move starts from.
    auto navigationRect = [&](CKitControl* pControl, BOOL bStart) {
        CRect rc = pControl->GetRect();
        CKitRibbonGroup* pGroup = pControl->GetRibbonGroup();
        // The small option button counts as nearly the whole caption, so moving down from controls
        // anywhere above the caption can reach it.
        if (pGroup != nullptr && pControl == static_cast<CKitControl*>(pGroup->GetControlGroupOption())) {
            rc = pGroup->GetCaptionRect();
            rc.DeflateRect(4, 0);
        }
        // For vertical moves the quick access customize button stretches to the right edge of the
        // window, so controls further right also find it in their column.
        if (!bHorizontal && pGroup == nullptr && pControl->GetId() == KIT_ID_RIBBONQUICKACCESSCUSTOMIZE
            && dynamic_cast<CKitRibbonBarControlQuickAccessPopup*>(pControl) != nullptr)
            rc.right = rcClient.right;
        // Moving up from the tab strip starts at the selected tab; the whole strip would overlap
        // the columns of far more controls.
        if (bStart && nCode == navCollapse) {
            if (auto* pTabs = dynamic_cast<CKitRibbonControlTab*>(pControl))
                if (CKitTabManagerItem* pSelected = pTabs->GetSelectedItem())
                    rc = pSelected->GetRect();
        }
        return rc;
    };

    const CRect cur = navigationRect(pHot, TRUE);
    const BOOL bForward = nCode == navNextHorz || nCode == navExpand;
    CKitControl* pBest = nullptr;
    int nBestKey = 0, nBestTie = 0;
    CKitControl* pWrap = nullptr;
    int nWrapKey = 0;
    for (int i = 0; i < pBar->GetControlCount(); ++i) {
        CKitControl* pControl = pBar->GetControl(i);
        if (pControl == pHot || !pControl->IsVisible(kHideScrollButton)
            || (pControl->GetFlags() & kNoNavigationFlag) != 0)
            continue;
        const CRect rc = navigationRect(pControl, FALSE);
        // Candidates share the row (or the column) with the current one.
        const bool overlaps = bHorizontal ? (rc.top < cur.bottom && rc.bottom > cur.top)
                                          : (rc.left < cur.right && rc.right > cur.left);
        if (!overlaps)
            continue;
        int nKey = 0;
        bool beyond = false;
        if (bHorizontal) {
            // Backward moves negate the far edge so that the smallest key is the nearest control
            // in both directions: going left, right edges at 100 and 60 give -100 and -60, and the
            // one at 100 wins.
            nKey = bForward ? rc.left : -rc.right;
            beyond = bForward ? rc.left >= cur.right : rc.right <= cur.left;
        } else {
            nKey = bForward ? rc.top : -rc.bottom;
            beyond = bForward ? rc.top >= cur.bottom : rc.bottom <= cur.top;
        }
        // Between equally near controls, the one whose centre lies closest to the current one
        // across the direction of travel wins.
        const int nTie = bHorizontal ? std::abs(rc.CenterPoint().y - cur.CenterPoint().y)
                                     : std::abs(rc.CenterPoint().x - cur.CenterPoint().x);
        if (beyond && (pBest == nullptr || nKey < nBestKey || (nKey == nBestKey && nTie < nBestTie))) {
            pBest = pControl;
            nBestKey = nKey;
            nBestTie = nTie;
        }
        // Kept regardless of beyond: the smallest key in the row is its leftmost control when
        // going right and its rightmost when going left.
        if (bHorizontal && (pWrap == nullptr || nKey < nWrapKey)) {
            pWrap = pControl;
            nWrapKey = nKey;
        }
    }
    // Left and right wrap around within the row.
    if (pBest == nullptr)
        pBest = pWrap;
    // Vertical moves do not wrap, so at the top or bottom the key is used up without a change.
    if (pBest == nullptr)
        return TRUE;
    pBar->SetHotIndex(pBest->GetIndex(), bForward ? 2 : 3);
    return TRUE;
}

// ---- keyboard tips of group controls ----

void CKitRibbonScrollableBar::CreateGroupKeyboardTips(CKitRibbonTab* pTab)
{
    if (pTab == nullptr)
        return;
    CKitRibbonGroups* pGroups = pTab->GetGroups();
    for (int i = 0; i < pGroups->GetCount(); ++i) {
        CKitRibbonGroup* pGroup = pGroups->GetAt(i);
        // Hidden groups get tips as well, though invisible ones, so that their controls still take
        // part in naming.
        CreateGroupControlKeyboardTips(pGroup, pGroup->IsVisible());
    }
}

void CKitRibbonScrollableBar::CreateGroupControlKeyboardTips(CKitRibbonGroup* pGroup, BOOL bVisible)
{
    for (int j = 0; j < pGroup->GetCount(); ++j)
        CreateControlKeyboardTip(pGroup->GetAt(j), nullptr, bVisible);
    CKitControl* pOption = pGroup->GetControlGroupOption();
    if (pOption != nullptr && (pOption->GetHideFlags() & 0x01) == 0)
        CreateControlKeyboardTip(pOption, nullptr, bVisible);
    // The group's popup button has its tip preset to Z; a group without one is caught by the null
    // test in CreateControlKeyboardTip.
    CreateControlKeyboardTip(pGroup->GetControlGroupPopup(), L"Z", bVisible);
}

void CKitRibbonScrollableBar::CreateControlKeyboardTip(CKitControl* pControl, LPCTSTR lpszPreset, BOOL bGroupVisible)
{
    if (pControl == nullptr || (pControl->GetFlags() & kNoNavigationFlag) != 0 || m_pOwnerBar == nullptr)
        return;
    CKitCommandBarSite* pSite = m_pOwnerBar->GetSite();
    CKitRibbonGroup* pGroup = pControl->GetRibbonGroup();
    const CString strCaption = pControl->GetCaption();
    const CString strOwnTip = pControl->GetKeyboardTip();
    if (pSite == nullptr || pGroup == nullptr || (strCaption.IsEmpty() && strOwnTip.IsEmpty()))
        return;
    CKitPaintManager* pPaintManager = m_pOwnerBar->GetPaintManager();
    CKitRibbonPaintManager* pRibbon = pPaintManager != nullptr ? pPaintManager->GetRibbonPaintManager() : nullptr;
    const int nCaption = pRibbon != nullptr ? pRibbon->GetGroupCaptionHeight() : 17;
    const CRect R = m_rcGroups;
    const CRect g = pGroup->GetRect();
    const CRect rc = pControl->GetRect();
    // The caption strip at the foot of the group: with a group bottom of 90 and a caption height
    // of 17 it runs from 75 to 90.
    const CRect strip(g.left, g.bottom - nCaption + 2, g.right, g.bottom);
    const DWORD dwCentreX = CKitCommandBarKeyboardTip::alignCentreX;
    const DWORD dwCentreY = CKitCommandBarKeyboardTip::alignCentreY;
    CPoint pt;
    DWORD dwAlign = 0;
    CRect rcCommon;
    if (rcCommon.IntersectRect(rc, strip)) {
        // The option button in the caption strip.
        pt = CPoint(rc.CenterPoint().x, R.bottom - 6);
        dwAlign = dwCentreX;
    } else {
        const int top = g.top;
        const int cap = g.bottom - nCaption + 2;
        // A large button, taller than half the space above the caption, gets its tip centred at
        // the foot of that space.
        if (pControl->GetStyle() == ButtonStyleIconAndCaptionBelow && rc.Height() > (cap - top) / 2) {
            pt = CPoint(rc.CenterPoint().x, cap - 2);
            dwAlign = dwCentreX | dwCentreY;
        } else if (pControl->GetType() == ControlTypeGallery) {
            pt = CPoint(rc.right, cap - 2);
            dwAlign = dwCentreX | dwCentreY;
        } else {
            // By the control's row: top, bottom or middle of the group.
            const int m = rc.CenterPoint().y;
            // Tips snap to three common lines so that those in one row align. With top 0 and cap
            // 75, a centre above 25 gives y = 2, one below 50 gives 73, and the rest give 36.
            const int y = m < top + (cap - top) / 3 ? top + 2
                : m > top + 2 * (cap - top) / 3   ? cap - 2
                                                   : (top + cap) / 2 - 1;
            pt = CPoint(rc.left + 11, y);
            dwAlign = dwCentreY;
        }
        // These two adjustments come last because they replace the x chosen above while keeping
        // its y.
        if (pControl->GetType() == ControlTypeCheckBox || pControl->GetType() == ControlTypeRadioButton)
            pt.x = rc.left + 6;
        if ((pControl->GetType() == ControlTypeEdit || pControl->GetType() == ControlTypeComboBox)
            && pControl->GetStyle() == ButtonStyleAutomatic) {
            dwAlign |= dwCentreX;
            pt.x = rc.CenterPoint().x;
        }
    }
    auto* pTip = new CKitCommandBarKeyboardTip(pSite, pControl, strCaption, pt.x, pt.y, dwAlign,
        pControl->GetEnabled() != 0);
    if (!strOwnTip.IsEmpty())
        pTip->SetTipText(strOwnTip);
    if (lpszPreset != nullptr)
        pTip->SetPresetText(lpszPreset);
    CRect rcInside;
    rcInside.IntersectRect(rc, R);
    // A control cut off by the edge of the groups rectangle, even partly, keeps its tip hidden;
    // the tip is still added to the site.
    pTip->SetTipVisible(bGroupVisible && pControl->IsVisible() && rcInside == rc);
    pSite->AddKeyboardTip(pTip);
}

// ---- the ribbon's side ----

CKitRibbonGroups* CKitRibbonBar::GetScrolledGroups() const
{
    // Null without a selected tab or while the groups are not shown, which makes ScrollGroups do
    // nothing.
    CKitRibbonTab* pSelected = GetSelectedTab();
    return pSelected != nullptr && AreGroupsShown() ? pSelected->GetGroups() : nullptr;
}

void CKitRibbonBar::ScrollGroups(BOOL bLeft)
{
    // Open popups are closed before the groups move, as they would otherwise stay where their
    // buttons used to be.
    if (CKitCommandBarSite* pSite = GetSite())
        pSite->CloseAllTracking();
    CKitRibbonScrollableBar::ScrollGroups(bLeft);
}

BOOL CKitRibbonBar::ProcessNavigationKey(int nCode)
{
    CKitCommandBarSite* pSite = GetSite();
    // Escape skips both steps and goes straight to the menu bar, which still finds the tips in
    // place.
    if (nCode != navEscape && pSite != nullptr && pSite->GetKeyboardTipBar() == this)
        pSite->HideKeyboardTips();
    if (nCode != navEscape && ProcessSpatialNavigation(nCode))
        return TRUE;
    return CKitMenuBar::ProcessNavigationKey(nCode);
}
