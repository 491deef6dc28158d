// KitRibbonControlTab.cpp: the ribbon's tab row as a control — selection
// through the ribbon's veto, focus, keys and the minimized ribbon's popup.
#include "toolkit/ribbon/KitRibbonControlTab.h"

#include "platform/ui/DC.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitInputManagers.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonTab.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"

// Joins two bases into one tab row: the control side handles focus, keys and the popup of a
// minimized ribbon, and the tab manager side holds the items and the selection. On a ribbon with a
// window, SetSelectedItem asks the ribbon first, changes the tab under a redraw lock and then
// reports the change. On a minimized ribbon, ShowTabPopup works through the ribbon's popped-up
// index, while SetPopupOpen builds the bar that is shown. The accessibility methods share one
// numbering, in which 0 is the row itself and n is the tab at index n - 1.
IMPLEMENT_KIT_CONTROL(CKitRibbonControlTab, CKitControlPopup)

CKitRibbonControlTab::CKitRibbonControlTab() : m_bFocused(FALSE)
{
    m_bActive = FALSE;
    m_bAllowReorder = FALSE;  // a press selects a tab; tabs are never dragged
    m_bTemporary = TRUE;
    m_dwFlags = 0x10;
}

CKitRibbonControlTab::~CKitRibbonControlTab()
{
    // The tabs go before the control: removing them removes their groups'
    // controls from the bar.
    DeleteAllItems();
}

// Null while the control has no parent or sits on a bar that is not a ribbon, so the result needs
// a test before it is dereferenced.
CKitRibbonBar* CKitRibbonControlTab::GetRibbonBar() const
{
    return m_pParent != nullptr && m_pParent->IsRibbonBar() ? static_cast<CKitRibbonBar*>(m_pParent) : nullptr;
}

CKitRibbonTab* CKitRibbonControlTab::GetSelectedTab() const
{
    return static_cast<CKitRibbonTab*>(GetSelectedItem());
}

// ---- the control ----

void CKitRibbonControlTab::SetFocused(BOOL bFocused)
{
    // OnSetSelected can ask for focus that is already held; returning here avoids a needless
    // redraw.
    if (m_bFocused == bFocused)
        return;
    // Set before the selection below, because SetSelectedItem closes all tracking when it finds
    // the control unfocused.
    m_bFocused = bFocused;
    // Keyboard focus needs a tab to act on. Searching forward from -1 makes index 0 the first
    // candidate.
    if (bFocused && GetSelectedItem() == nullptr)
        if (CKitTabManagerItem* pFirst = FindNextItem(-1, +1))
            SetSelectedItem(pFirst);
    RedrawParent(FALSE);
}

// Despite its type, bSelected is more than a flag: 0 deselects, and 2 or 3 mark a selection made
// by keyboard, which also takes the focus. Returns FALSE when the value does not change.
BOOL CKitRibbonControlTab::OnSetSelected(int bSelected)
{
    if (bSelected == m_nSelected)
        return FALSE;
    CKitRibbonBar* pRibbon = GetRibbonBar();
    const BOOL bKeyboard = bSelected == 2 || bSelected == 3;
    // On an expanded ribbon an open popup is closed when the keyboard reaches the tabs. On a
    // minimized one it is left alone, since it may be the popup of the tab itself.
    if (bKeyboard && pRibbon != nullptr && !pRibbon->IsRibbonMinimized() && pRibbon->GetPopupedIndex() != -1)
        pRibbon->SetPopupedIndex(-1);
    m_nSelected = bSelected;
    if (m_pParent != nullptr)
        m_pParent->OnControlSelected(bSelected, this);
    if (bKeyboard)
        SetFocused(TRUE);
    if (bSelected != 0) {
        // Child ids start at 1 for tabs, so the tab at index 0 is announced as child 1, as ChildOf
        // expects.
        if (m_pParent != nullptr && m_pParent->GetSafeHwnd() != nullptr && GetSelectedItem() != nullptr)
            ::NotifyWinEvent(EVENT_OBJECT_FOCUS, m_pParent->GetSafeHwnd(), OBJID_MENU, GetCurSel() + 1);
    } else {
        SetFocused(FALSE);
        // The point (-1, -1) lies outside the client area, so no tab counts as being under the
        // mouse once the row is deselected.
        PerformMouseMove(m_pParent != nullptr ? m_pParent->GetSafeHwnd() : nullptr, CPoint(-1, -1));
    }
    return TRUE;
}

// Returns 1 when the key was used and 0 when it is left to the caller. Keys are handled only while
// the row has the focus.
int CKitRibbonControlTab::HandleKeyDown(UINT nChar, LPARAM /*lParam*/)
{
    if (!m_bFocused)
        return 0;
    CKitRibbonBar* pRibbon = GetRibbonBar();
    HWND hWnd = m_pParent != nullptr ? m_pParent->GetSafeHwnd() : nullptr;
    UINT nKey = nChar;
    // In a mirrored window the next tab lies to the left, so Left and Right are swapped: VK_LEFT
    // then looks for index + 1. Only nKey is swapped; OnKeyDown gets the original nChar together
    // with the window.
    if (hWnd != nullptr && (::GetWindowLongW(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0) {
        if (nKey == VK_LEFT)
            nKey = VK_RIGHT;
        else if (nKey == VK_RIGHT)
            nKey = VK_LEFT;
    }
    // Moving by arrows ends the keyboard tips (the tracking goes on).
    const BOOL bArrow = nKey == VK_LEFT || nKey == VK_RIGHT || nKey == VK_UP || nKey == VK_DOWN;
    // VK_UP hides the tips too, although the switch below does not handle it and returns 0.
    if (bArrow && m_pParent != nullptr && m_pParent->GetSite() != nullptr)
        m_pParent->GetSite()->HideKeyboardTips();
    switch (nKey) {
    case VK_LEFT:
        // With no tab further in this direction the key stays unhandled; the selection does not
        // wrap around.
        if (FindNextItem(GetCurSel(), -1) != nullptr && OnKeyDown(hWnd, nChar))
            return 1;
        return 0;
    case VK_RIGHT:
        if (FindNextItem(GetCurSel(), +1) != nullptr && OnKeyDown(hWnd, nChar))
            return 1;
        return 0;
    case VK_DOWN: {
        if (m_pParent == nullptr)
            return 0;
        // Down leaves the tab row for the control after it on the bar. The 2 is the value that
        // OnSetSelected treats as a keyboard selection.
        const int nNext = m_pParent->GetControls()->GetNext(m_nIndex, +1);
        m_pParent->SetHotIndex(nNext, 2);
        return 1;
    }
    case VK_RETURN:
        // Enter counts as used even on an expanded ribbon, where ShowTabPopup returns at once.
        // Space is used only on a minimized one.
        ShowTabPopup(TRUE);
        return 1;
    case VK_SPACE:
        if (pRibbon != nullptr && pRibbon->IsRibbonMinimized()) {
            ShowTabPopup(TRUE);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

void CKitRibbonControlTab::ShowTabPopup(BOOL bKeyboard)
{
    CKitRibbonBar* pRibbon = GetRibbonBar();
    if (GetSelectedItem() == nullptr || pRibbon == nullptr || !pRibbon->IsRibbonMinimized())
        return;
    // A tab popup already open makes way for the selected tab's.
    if (pRibbon->GetPopupedIndex() == m_nIndex) {
        // Resetting the index to -1 first makes the later SetPopupedIndex a real change; otherwise
        // it would pass the index the ribbon already holds.
        pRibbon->SetPopupedIndex(-1);
        if (m_pCommandBar != nullptr)
            m_pCommandBar->SetTrackingMode(trackingOff, TRUE, FALSE);
    }
    pRibbon->SetTrackingMode(trackingOn, FALSE, FALSE);
    pRibbon->SetPopupedIndex(m_nIndex, bKeyboard);
}

// Opens or closes the popup bar. m_bPopup is set first and put back to FALSE on each path that
// fails to open, so a FALSE result leaves the control marked as closed.
BOOL CKitRibbonControlTab::SetPopupOpen(BOOL bOpen)
{
    m_bPopup = bOpen;
    CKitRibbonBar* pRibbon = GetRibbonBar();
    if (bOpen && (GetSelectedItem() == nullptr || pRibbon == nullptr || !pRibbon->IsRibbonMinimized())) {
        m_bPopup = FALSE;
        return FALSE;
    }
    if (bOpen) {
        // A fresh popup with a copy of the selected tab each time.
        SetCommandBar(pRibbon->CreateTabPopupBar(static_cast<CKitRibbonTab*>(GetSelectedItem())));
        if (m_pCommandBar == nullptr) {
            m_bPopup = FALSE;
            return FALSE;
        }
        m_pCommandBar->SetSite(pRibbon->GetSite());
        m_pCommandBar->SetCustomizable(FALSE);
        // The second argument tells the popup whether the keyboard opened it, judged by the
        // m_nSelected value that OnSetSelected stored.
        if (!m_pCommandBar->Popup(this, m_nSelected == 2 || m_nSelected == 3)) {
            m_bPopup = FALSE;
            return FALSE;
        }
    } else if (m_pCommandBar != nullptr) {
        // Closing only ends the bar's tracking. The pointer is not cleared here; the next opening
        // replaces it through SetCommandBar.
        m_pCommandBar->SetTrackingMode(trackingOff, TRUE, FALSE);
    }
    RedrawParent(FALSE);
    return TRUE;
}

// Replaces this control's tabs with copies of the source's. The source must be a different
// control, because the tabs here are deleted before the source is read.
void CKitRibbonControlTab::Copy(CKitControl* pControl, BOOL bRecursive)
{
    CKitControlPopup::Copy(pControl, bRecursive);
    auto* pSource = dynamic_cast<CKitRibbonControlTab*>(pControl);
    // A source of another control type contributes only what the base class copies, and the tabs
    // here stay as they are.
    if (pSource == nullptr)
        return;
    DeleteAllItems();
    for (int i = 0; i < pSource->GetItemCount(); ++i) {
        auto* pSourceTab = static_cast<CKitRibbonTab*>(pSource->GetItem(i));
        // Creating the tab through its runtime class keeps the type of a derived tab, which a
        // plain new would lose.
        auto* pTab = static_cast<CKitRibbonTab*>(pSourceTab->GetRuntimeClass()->CreateObject());
        // The tab is tied to this control's ribbon and parent, not the source's, before it is
        // added and filled. The ribbon is null while this control is not on one.
        pTab->SetRibbonBar(GetRibbonBar(), m_pParent);
        AddItem(i, pTab);
        pTab->Copy(pSourceTab);
    }
}

CKitControl* CKitRibbonControlTab::Clone(BOOL bRecursive)
{
    auto* pClone = new CKitRibbonControlTab();
    pClone->Copy(this, bRecursive);
    return pClone;
}

void CKitRibbonControlTab::AdjustExcludeRect(CRect& rc, BOOL /*bVertical*/)
{
    rc = CKitControl::m_rcControl;
    // The last pixel row is given up: a row from y = 0 to 24 excludes only 0 to 23, so a popup
    // below may overlap its bottom line.
    rc.bottom -= 1;
}

// ---- the tab manager ----

void CKitRibbonControlTab::Reposition()
{
    // A change to the tabs lays out the whole ribbon, not just this row, and is skipped until the
    // ribbon has a window.
    if (CKitRibbonBar* pRibbon = GetRibbonBar())
        if (pRibbon->GetSafeHwnd() != nullptr)
            pRibbon->Relayout();
}

void CKitRibbonControlTab::RepositionTabs(CDC* pDC)
{
    if (CKitTabPaintManager* pPaint = GetPaintManager())
        pPaint->RepositionTabControl(this, pDC, CKitControl::m_rcControl);
}

CString CKitRibbonControlTab::GetItemTooltip(const CKitTabManagerItem* pItem) const
{
    return pItem->m_strToolTip.IsEmpty() ? pItem->GetCaption() : pItem->m_strToolTip;
}

// Changes the selected tab in a fixed order: close tracking, hide tips, ask the ribbon, switch,
// then notify. A null pItem clears the selection and takes the same path, so the ribbon's
// callbacks can receive a null tab.
void CKitRibbonControlTab::SetSelectedItem(CKitTabManagerItem* pItem)
{
    CKitRibbonBar* pRibbon = GetRibbonBar();
    // Without a ribbon window the selection is simply stored, with no veto, no group update and no
    // notifications.
    if (pRibbon == nullptr || pRibbon->GetSafeHwnd() == nullptr) {
        CKitTabManager::SetSelectedItem(pItem);
        return;
    }
    CKitCommandBarSite* pSite = pRibbon->GetSite();
    // This runs before the test for an unchanged tab, so choosing the selected tab again still
    // closes open popups.
    if (!m_bFocused && pItem != nullptr && !pRibbon->IsRibbonMinimized() && pSite != nullptr)
        pSite->CloseAllTracking();
    if (GetSelectedItem() == pItem)
        return;
    // The tips of the old tab's groups name controls about to go.
    if (pSite != nullptr && pSite->GetKeyboardTipLevel(pSite->GetKeyboardTipBar()) > 1)
        pSite->HideKeyboardTips();
    auto* pTab = static_cast<CKitRibbonTab*>(pItem);
    if (pRibbon->OnTabChanging(pTab) != 0)
        return;  // the site vetoed the change
    // The lock covers the group flags, the selection and the idle update, so that no half-changed
    // state is painted. The flags are computed for pTab, which is not yet the selected tab at that
    // point.
    pRibbon->LockRedraw();
    pRibbon->UpdateGroupHideFlags(pTab);
    CKitTabManager::SetSelectedItem(pItem);
    pRibbon->OnIdleUpdate(TRUE, 0);
    pRibbon->UnlockRedraw();
    // Called after the switch and the unlock, so GetSelectedTab already returns the new tab to
    // whoever handles it.
    pRibbon->OnTabChanged(pTab);
    NotifySite(ControlNotifyExecute);
    if (pItem != nullptr)
        ::NotifyWinEvent(EVENT_OBJECT_FOCUS, pRibbon->GetSafeHwnd(), OBJID_MENU, pItem->GetIndex() + 1);
}

// Null if any link from the bar's paint manager to the tab paint manager is absent; RepositionTabs
// and DrawIcon test for that.
CKitTabPaintManager* CKitRibbonControlTab::GetPaintManager() const
{
    CKitCommandBar* pBar = m_pParent;
    CKitPaintManager* pPaintManager = pBar != nullptr ? pBar->GetPaintManager() : GetGlobalPaintManager();
    CKitRibbonPaintManager* pRibbon = pPaintManager != nullptr ? pPaintManager->GetRibbonPaintManager() : nullptr;
    return pRibbon != nullptr ? pRibbon->GetTabPaintManager() : nullptr;
}

void CKitRibbonControlTab::RedrawControl(LPCRECT lpRect, BOOL bAnimate)
{
    if (m_pParent != nullptr && m_pParent->GetSafeHwnd() != nullptr)
        m_pParent->Redraw(lpRect, bAnimate);
}

// Serves as a query as well as a drawing call: with bDraw FALSE it only tells whether the item has
// an icon to show.
BOOL CKitRibbonControlTab::DrawIcon(CDC* pDC, CPoint pt, CKitTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) const
{
    CKitTabPaintManager* pPaint = GetPaintManager();
    // A null item asks the general question whether the theme shows tab icons at all.
    if (pItem == nullptr)
        return pPaint != nullptr && pPaint->m_bShowIcons;
    if (pItem->m_nImageIndex == -1 || pPaint == nullptr || !pPaint->m_bShowIcons)
        return FALSE;
    CKitImageManager* pImages = GetImageManager();
    CKitImageManagerIcon* pImage = pImages != nullptr ? pImages->GetImage(UINT(pItem->m_nImageIndex), szIcon.cx) : nullptr;
    if (pImage == nullptr)
        return FALSE;
    if (bDraw && pDC != nullptr)
        pItem->DrawImage(pDC, CRect(pt, szIcon), pImage);
    return TRUE;
}

BOOL CKitRibbonControlTab::OnItemClick(CKitTabManagerItem* pItem)
{
    CKitRibbonBar* pRibbon = GetRibbonBar();
    CKitCommandBarSite* pSite = pRibbon != nullptr ? pRibbon->GetSite() : nullptr;
    // A non-null site implies a non-null ribbon, so pRibbon needs no test of its own. In customize
    // mode the tab becomes the customize target and the click still goes on to the tab manager.
    if (pSite != nullptr && pSite->IsCustomizeMode() && pRibbon->IsCustomizable())
        pSite->SetCustomizeSelectionTarget(pItem);
    return CKitTabManager::OnItemClick(pItem);
}

BOOL CKitRibbonControlTab::IsMouseLocked() const
{
    return CKitMouseManager::GetInstance()->GetLockCount() > 0;
}

BOOL CKitRibbonControlTab::HasFocus() const
{
    // Stricter than IsFocused: the bar must also be in tracking mode.
    return m_bFocused && m_pParent != nullptr && m_pParent->IsTrackingMode();
}

// ---- accessibility ----

namespace {

// The child a VARIANT names: 0 the control itself, n the tab n - 1, -1 none.
int ChildOf(const VARIANT& varChild, int nCount)
{
    if (varChild.vt != VT_I4)
        return -1;
    const long n = varChild.lVal;
    // Both ends are valid: with 5 tabs, 0 to 5 are accepted and 6 gives -1. GetItem(nChild - 1) in
    // the callers relies on this check.
    return n >= 0 && n <= nCount ? int(n) : -1;
}

HRESULT ReturnText(const CString& str, BSTR* pszOut)
{
    *pszOut = ::SysAllocString(str);
    // On success the caller owns the string and must free it with SysFreeString.
    return *pszOut != nullptr ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

HRESULT CKitRibbonControlTab::GetAccessibleChildCount(long* pcountChildren)
{
    if (pcountChildren == nullptr)
        return E_INVALIDARG;
    *pcountChildren = GetItemCount();
    return S_OK;
}

HRESULT CKitRibbonControlTab::GetAccessibleChild(VARIANT /*varChild*/, IDispatch** ppdispChild)
{
    if (ppdispChild == nullptr)
        return E_INVALIDARG;
    *ppdispChild = nullptr;  // the tabs are simple elements
    // S_FALSE with a null object tells the client to keep using this control with the child's id.
    return S_FALSE;
}

HRESULT CKitRibbonControlTab::GetAccessibleName(VARIANT varChild, BSTR* pszName)
{
    const int nChild = ChildOf(varChild, GetItemCount());
    if (pszName == nullptr || nChild < 0)
        return E_INVALIDARG;
    if (nChild == 0)
        return CKitControlPopup::GetAccessibleName(varChild, pszName);
    CString strName = GetItem(nChild - 1)->GetCaption();
    // Drops the mnemonic mark, so that "&Home" is read as "Home".
    strName.Remove(L'&');
    return ReturnText(strName, pszName);
}

HRESULT CKitRibbonControlTab::GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole)
{
    const int nChild = ChildOf(varChild, GetItemCount());
    if (pvarRole == nullptr || nChild < 0)
        return E_INVALIDARG;
    ::VariantInit(pvarRole);
    pvarRole->vt = VT_I4;
    pvarRole->lVal = nChild == 0 ? ROLE_SYSTEM_PAGETABLIST : ROLE_SYSTEM_PAGETAB;
    return S_OK;
}

HRESULT CKitRibbonControlTab::GetAccessibleState(VARIANT varChild, VARIANT* pvarState)
{
    const int nChild = ChildOf(varChild, GetItemCount());
    if (pvarState == nullptr || nChild < 0)
        return E_INVALIDARG;
    ::VariantInit(pvarState);
    pvarState->vt = VT_I4;
    long state = STATE_SYSTEM_FOCUSABLE;
    if (nChild == 0) {
        // The row is reported invisible if either its bar or the control itself is hidden.
        const BOOL bBarVisible = m_pParent != nullptr && m_pParent->GetSafeHwnd() != nullptr && m_pParent->IsWindowVisible();
        if (!bBarVisible || !IsVisible())
            state |= STATE_SYSTEM_INVISIBLE;
    } else {
        CKitTabManagerItem* pTab = GetItem(nChild - 1);
        state |= STATE_SYSTEM_SELECTABLE;
        if (pTab == GetSelectedItem())
            state |= STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED;
        // Hidden tabs keep their child ids and are only marked invisible, so ids follow the item
        // index and not the position on screen.
        if (!pTab->IsVisible())
            state |= STATE_SYSTEM_INVISIBLE;
    }
    pvarState->lVal = state;
    return S_OK;
}

HRESULT CKitRibbonControlTab::GetAccessibleDefaultAction(VARIANT varChild, BSTR* pszDefaultAction)
{
    const int nChild = ChildOf(varChild, GetItemCount());
    if (pszDefaultAction == nullptr || nChild < 0)
        return E_INVALIDARG;
    if (nChild == 0)
        return CKitControlPopup::GetAccessibleDefaultAction(varChild, pszDefaultAction);
    return ReturnText(L"Switch", pszDefaultAction);
}

HRESULT CKitRibbonControlTab::AccessibleSelect(long flagsSelect, VARIANT varChild)
{
    const int nChild = ChildOf(varChild, GetItemCount());
    if (nChild < 0)
        return E_INVALIDARG;
    if (nChild == 0)
        return CKitControlPopup::AccessibleSelect(flagsSelect, varChild);
    // Child 3 selects index 2. flagsSelect is passed on only for the control itself.
    SetCurSel(nChild - 1);
    return S_OK;
}

HRESULT CKitRibbonControlTab::AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
    VARIANT varChild)
{
    const int nChild = ChildOf(varChild, GetItemCount());
    if (pxLeft == nullptr || pyTop == nullptr || pcxWidth == nullptr || pcyHeight == nullptr || nChild < 0)
        return E_INVALIDARG;
    *pxLeft = *pyTop = *pcxWidth = *pcyHeight = 0;
    // Without a window there is no screen position, so the call succeeds with the zeros set above.
    if (m_pParent == nullptr || m_pParent->GetSafeHwnd() == nullptr)
        return S_OK;
    CRect rc = nChild == 0 ? CKitControl::m_rcControl : GetItem(nChild - 1)->GetRect();
    m_pParent->ClientToScreen(&rc);
    *pxLeft = rc.left;
    *pyTop = rc.top;
    *pcxWidth = rc.Width();
    *pcyHeight = rc.Height();
    return S_OK;
}

HRESULT CKitRibbonControlTab::AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild)
{
    if (pvarChild == nullptr)
        return E_INVALIDARG;
    ::VariantInit(pvarChild);
    if (m_pParent == nullptr || m_pParent->GetSafeHwnd() == nullptr)
        return S_FALSE;
    CPoint pt(xLeft, yTop);
    m_pParent->ScreenToClient(&pt);
    // Outside the row the result stays VT_EMPTY, as VariantInit left it.
    if (!CKitControl::m_rcControl.PtInRect(pt))
        return S_FALSE;
    pvarChild->vt = VT_I4;
    CKitTabManagerItem* pTab = HitTest(pt);
    // A point inside the row but on no tab, such as a gap, names the control itself.
    pvarChild->lVal = pTab != nullptr ? pTab->GetIndex() + 1 : CHILDID_SELF;
    return S_OK;
}

HRESULT CKitRibbonControlTab::AccessibleDoDefaultAction(VARIANT varChild)
{
    const int nChild = ChildOf(varChild, GetItemCount());
    if (nChild < 0)
        return E_INVALIDARG;
    if (nChild == 0)
        return CKitControlPopup::AccessibleDoDefaultAction(varChild);
    // Takes the same path as a mouse click, including the choice of a customize target in
    // customize mode.
    OnItemClick(GetItem(nChild - 1));
    return S_OK;
}
