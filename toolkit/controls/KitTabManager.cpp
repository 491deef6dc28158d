// The tab strip model: items, selection, scrolling, hit tests, keyboard,
// mouse tracking and drag reordering (the loops hold the tab and watch the
// manager, which what they dispatch may remove or destroy).
#include "toolkit/controls/KitTabManager.h"

#include "toolkit/controls/KitMarkupCaption.h"



#include <algorithm>

#include "platform/ui/Wnd.h"
#include "toolkit/controls/KitTabAppearanceSet.h"
#include "toolkit/controls/KitTabPaintManager.h"
#include "toolkit/controls/KitToolTipContext.h"
#include "toolkit/drawing/DrawHelpers.h"

namespace {

// GetItemColor indexes this table with a tab's stored colour, so changing the order of the entries
// changes the colours of existing tabs.
const COLORREF kTabPalette[KIT_TAB_PALETTE_SIZE] = {RGB(138, 168, 228), RGB(255, 219, 117), RGB(189, 205, 159),
    RGB(240, 158, 159), RGB(186, 166, 225), RGB(154, 191, 180), RGB(247, 182, 131), RGB(216, 171, 192)};

} // namespace

// ---------------------------------------------------------------- items

CKitTabManagerItem::CKitTabManagerItem()
    : m_nLength(0), m_nNaturalLength(0), m_nImageIndex(-1), m_nIndex(-1), m_bEnabled(TRUE), m_bVisible(TRUE),
      m_hWnd(nullptr), m_dwData(0), m_clrItem(0), m_pManager(nullptr), m_nItemRow(0), m_bClosable(TRUE),
      m_pMarkupElement(nullptr)
{
}

CKitTabManagerItem::~CKitTabManagerItem()
{
    ReleaseMarkupElement(m_pMarkupElement);
}

void CKitTabManagerItem::SetVisible(BOOL bVisible)
{
    if (m_bVisible == bVisible)
        return;
    m_bVisible = bVisible;
    OnChanged();
}

// Drops the tab's own buttons when it leaves the strip. The tab itself may live on, as a CItemHold
// can still have a reference to it.
void CKitTabManagerItem::OnRemoved() { m_arrNavigateButtons.RemoveAll(); }

void CKitTabManagerItem::Remove()
{
    // This may release the last reference, so the tab must not be used after the call unless
    // something else holds it.
    if (m_pManager != nullptr)
        m_pManager->DeleteItem(m_nIndex);
}

void CKitTabManagerItem::Select()
{
    if (m_pManager != nullptr)
        m_pManager->OnItemClick(this);
}

void CKitTabManagerItem::SetRect(int l, int t, int r, int b)
{
    m_rcItem.SetRect(l, t, r, b);
    // The tab's own buttons lose their places with every move of the tab, so a hit test cannot
    // find them where the tab used to be.
    for (int i = m_arrNavigateButtons.GetSize() - 1; i >= 0; --i)
        m_arrNavigateButtons[i]->SetRect(0, 0, 0, 0);
}

// A tab that was not added to a strip has no manager and answers from its own field.
CString CKitTabManagerItem::GetCaption() const { return m_pManager ? m_pManager->GetItemCaption(this) : m_strCaption; }
COLORREF CKitTabManagerItem::GetColor() const { return m_pManager ? m_pManager->GetItemColor(this) : m_clrItem; }

void CKitTabManagerItem::OnChanged()
{
    if (m_pManager != nullptr)
        m_pManager->Reposition();
}

// The state is not stored in the tab but found by comparing it with the manager's pointer, so at
// most one tab at a time can be selected; the same goes for the two tests below.
BOOL CKitTabManagerItem::IsSelected() const { return m_pManager && m_pManager->GetSelectedItem() == this; }
BOOL CKitTabManagerItem::IsHighlighted() const { return m_pManager && m_pManager->GetHighlightedItem() == this; }
BOOL CKitTabManagerItem::IsPressed() const { return m_pManager && m_pManager->GetPressedItem() == this; }

// ---------------------------------------------------------------- manager

CKitTabManager::CKitTabManager()
    : m_pSelected(nullptr), m_pHighlighted(nullptr), m_pPressed(nullptr), m_pHighlightedNavigateButton(nullptr),
      m_nScrollOffset(0), m_bAllowReorder(TRUE), m_bActive(TRUE), m_nTabCloseButtonMode(0), m_nRowCount(0),
      m_pRowItems(nullptr), m_nScrollDelta(20), m_pMarkupContext(nullptr), m_pDestroyWatch(nullptr)
{
    // The order counts, because GetHeaderTabsRect goes from the last button to the first: the
    // close button gets its place before the arrows.
    m_arrNavigateButtons.Add(new CNavigateButtonArrowLeft(this, 1));
    m_arrNavigateButtons.Add(new CNavigateButtonArrowRight(this, 1));
    m_arrNavigateButtons.Add(new CNavigateButtonClose(this, 0));
    // The count starts at 0, so this allocates the first row. With no tabs yet it runs from 0 to
    // -1, which loops over a row treat as empty.
    SetRowCount(1);
}

CKitTabManager::~CKitTabManager()
{
    // Track loops further up the stack may still be running for this manager. Marking every watch
    // in the chain tells each of them to leave without touching it.
    for (CDestroyWatch* pWatch = m_pDestroyWatch; pWatch != nullptr; pWatch = pWatch->m_pOuter)
        pWatch->m_bDestroyed = TRUE;
    for (CKitTabManagerItem* pItem : m_arrItems) {
        pItem->OnRemoved();
        // Only the strip's own reference is dropped, so a tab that is held elsewhere outlives the
        // manager.
        pItem->InternalRelease();
    }
    m_arrItems.clear();
    m_arrNavigateButtons.RemoveAll();
    delete[] m_pRowItems;
    ReleaseMarkupContext(m_pMarkupContext);
}

CKitTabManager::CDestroyWatch::CDestroyWatch(CKitTabManager* pManager)
    : m_pManager(pManager), m_pOuter(pManager->m_pDestroyWatch)
{
    // Watches form a stack with the newest at the head, so nested track loops each have a flag of
    // their own.
    pManager->m_pDestroyWatch = this;
}

CKitTabManager::CDestroyWatch::~CDestroyWatch()
{
    // A destroyed manager can no longer be written to, so the chain is restored only in a living
    // one. Watches have to end in the reverse order of their making, as local objects do.
    if (!m_bDestroyed)
        m_pManager->m_pDestroyWatch = m_pOuter;
}

// A held tab stays in memory while messages are dispatched, even if it is removed. Its address
// cannot be reused meanwhile, so a match in HasItem really means this tab. Null is allowed, as
// when no tab was selected before a drag.
CKitTabManager::CItemHold::CItemHold(CKitTabManagerItem* pItem) : m_pItem(pItem)
{
    if (m_pItem != nullptr)
        m_pItem->InternalAddRef();
}

CKitTabManager::CItemHold::~CItemHold()
{
    if (m_pItem != nullptr)
        m_pItem->InternalRelease();
}

// Compares addresses without looking into the tab, so it can be asked about a tab that has already
// left the strip.
BOOL CKitTabManager::HasItem(const CKitTabManagerItem* pItem) const
{
    return pItem != nullptr && std::find(m_arrItems.begin(), m_arrItems.end(), pItem) != m_arrItems.end();
}

CString CKitTabManager::GetItemCaption(const CKitTabManagerItem* pItem) const { return pItem->m_strCaption; }
DWORD_PTR CKitTabManager::GetItemData(const CKitTabManagerItem* pItem) const { return pItem->m_dwData; }
CString CKitTabManager::GetItemTooltip(const CKitTabManagerItem* pItem) const { return pItem->m_strToolTip; }

COLORREF CKitTabManager::GetItemColor(const CKitTabManagerItem* pItem) const
{
    const COLORREF clr = pItem->m_clrItem;
    // Values in this range are palette indexes and not real colours: KIT_TAB_COLOR_FIRST + 2 gives
    // the third entry, RGB(189, 205, 159). Other values are returned unchanged.
    if (clr >= KIT_TAB_COLOR_FIRST && clr < KIT_TAB_COLOR_FIRST + KIT_TAB_PALETTE_SIZE)
        return kTabPalette[clr - KIT_TAB_COLOR_FIRST];
    return clr;
}

void CKitTabManager::RefreshMetrics()
{
    // The metrics come first, since the layout that follows depends on them.
    if (CKitTabPaintManager* pPaintManager = GetPaintManager())
        pPaintManager->RefreshMetrics();
    Reposition();
}

void CKitTabManager::OnItemsChanged()
{
    // Has to follow each insertion, removal or swap, because GetCurSel, Remove and the drag loop
    // rely on m_nIndex being the tab's place in the array.
    for (size_t i = 0; i < m_arrItems.size(); ++i)
        m_arrItems[i]->m_nIndex = int(i);
    Reposition();
}

void CKitTabManager::SetSelectedItem(CKitTabManagerItem* pItem)
{
    if (m_pSelected == pItem)
        return;
    m_pSelected = pItem;
    Reposition();
    // EnsureVisible works from the tab's rectangle, so it comes after the layout. A cleared
    // selection passes null, which is ignored there.
    EnsureVisible(pItem);
}

BOOL CKitTabManager::ClickItem(CKitTabManagerItem* pItem)
{
    // OnBeforeItemClick can refuse the click. A null tab, which FindNextItem gives when there is
    // none to move to, ends as FALSE.
    if (OnBeforeItemClick(pItem) && pItem != nullptr)
        return OnItemClick(pItem);
    return FALSE;
}

void CKitTabManager::GetItemMetrics(CSize* pNormal, CSize* pMinimum, CSize* pMaximum) const
{
    const CKitTabPaintManager* pPaint = GetPaintManager();
    if (pNormal)
        *pNormal = CSize(pPaint->m_nFixedTabWidth, 0);
    if (pMinimum)
        *pMinimum = CSize(pPaint->m_nMinTabWidth, 0);
    if (pMaximum)
        *pMaximum = CSize(pPaint->m_nMaxTabWidth, 0);
}

int CKitTabManager::GetItemsLength() const
{
    // Rotated tabs take one button height each along the strip whatever their text: five tabs at a
    // height of 20 need 100.
    if (GetLayout() == kitTabLayoutRotated)
        return GetItemCount() * GetAppearanceSet()->GetButtonHeight(this);
    int nLength = 0;
    for (const CKitTabManagerItem* pItem : m_arrItems)
        nLength += pItem->m_nLength;
    return nLength;
}

BOOL CKitTabManager::HasStaticFrame() const { return GetPaintManager()->m_bStaticFrame; }
int CKitTabManager::GetPosition() const { return GetPaintManager()->GetPosition(); }
int CKitTabManager::GetLayout() const { return GetPaintManager()->GetLayout(); }
CKitTabPaintManagerAppearanceSet* CKitTabManager::GetAppearanceSet() const { return GetPaintManager()->GetAppearanceSet(); }
BOOL CKitTabManager::IsHorizontalPosition() const { return GetPosition() == 0 || GetPosition() == 2; }

void CKitTabManager::OnScroll(BOOL bForward)
{
    // Scrolling forward makes the offset more negative. With the initial delta of 20, a step
    // forward from 0 gives -20 and a step back returns to 0, where SetScrollOffset stops it.
    SetScrollOffset(bForward ? m_nScrollOffset - m_nScrollDelta : m_nScrollOffset + m_nScrollDelta);
}

BOOL CKitTabManager::IsNavigateButtonAutoVisible(CKitTabManagerNavigateButton* pButton) const
{
    // Only the button with id 2 depends on a tab being closable; the others show whenever their
    // mode lets them.
    if (pButton->m_nId != 2)
        return TRUE;
    // A button that belongs to a tab shows only while that tab is selected. One that belongs to
    // the strip follows whichever tab is selected and is hidden when there is none.
    if (pButton->m_pItem != nullptr)
        return pButton->m_pItem->IsSelected() ? pButton->m_pItem->m_bClosable : FALSE;
    return m_pSelected != nullptr ? m_pSelected->m_bClosable : FALSE;
}

BOOL CKitTabManager::IsNavigateButtonVisible(CKitTabManagerNavigateButton* pButton) const
{
    // Mode 1 leaves the decision to IsNavigateButtonAutoVisible. Mode 2 shows the button whatever
    // is selected, except on a tab that cannot be closed. Other values hide it.
    switch (pButton->m_nDisplayMode) {
    case 1:
        return IsNavigateButtonAutoVisible(pButton);
    case 2:
        if (pButton->m_nId == 2 && pButton->m_pItem != nullptr)
            return pButton->m_pItem->m_bClosable;
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CKitTabManager::OnItemClick(CKitTabManagerItem* pItem)
{
    SetSelectedItem(pItem);
    return TRUE;
}

void CKitTabManager::OnNavigateButtonClick(CKitTabManagerNavigateButton* pButton)
{
    OnNavigateButtonCommand(pButton->m_nId);
}

void CKitTabManager::SetActive(BOOL bActive)
{
    if (m_bActive == bActive)
        return;
    m_bActive = bActive;
    Reposition();
}

CKitTabManagerItem* CKitTabManager::GetItem(int nIndex) const
{
    // An index outside the array gives null, and DeleteItem relies on that for its own range
    // check.
    return nIndex >= 0 && nIndex < GetItemCount() ? m_arrItems[size_t(nIndex)] : nullptr;
}

CKitTabManagerNavigateButton* CKitTabManager::FindNavigateButton(UINT nId) const
{
    for (int i = 0; i < m_arrNavigateButtons.GetSize(); ++i)
        if (m_arrNavigateButtons[i]->m_nId == nId)
            return m_arrNavigateButtons[i];
    return nullptr;
}

void CKitTabManager::SetRowCount(int nRows)
{
    // The array is replaced only when the count changes, so rows after the first may hold old
    // values until SplitRows fills them.
    if (nRows != m_nRowCount) {
        delete[] m_pRowItems;
        m_pRowItems = nRows > 0 ? new ROW_ITEMS[size_t(nRows)] : nullptr;
        m_nRowCount = nRows;
    }
    // Row 0 is refreshed even when the count stays the same, because the number of tabs may have
    // changed since.
    if (nRows > 0) {
        m_pRowItems[0].nFirstItem = 0;
        m_pRowItems[0].nLastItem = GetItemCount() - 1;
    }
}

CKitTabManagerItem* CKitTabManager::AddItem(int nIndex, CKitTabManagerItem* pItem)
{
    // No reference is added here: the strip takes over the one that comes with the tab, and
    // removing the tab or destroying the manager releases it.
    if (pItem == nullptr)
        pItem = new CKitTabManagerItem();
    pItem->m_pManager = this;
    // An index outside the strip, such as -1, appends the tab.
    if (nIndex < 0 || nIndex > GetItemCount())
        nIndex = GetItemCount();
    m_arrItems.insert(m_arrItems.begin() + nIndex, pItem);
    CKitTabPaintManager* pPaint = GetPaintManager();
    // Colours are handed out in turn from a counter in the paint manager and stored as palette
    // indexes, starting over after the last entry. Deleting a tab does not turn the counter back.
    pItem->m_clrItem = KIT_TAB_COLOR_FIRST + COLORREF(pPaint->m_nItemColor % KIT_TAB_PALETTE_SIZE);
    pPaint->m_nItemColor++;
    if (m_nTabCloseButtonMode != 0)
        pItem->m_arrNavigateButtons.Add(new CNavigateButtonTabClose(pItem, m_nTabCloseButtonMode));
    OnItemsChanged();
    return pItem;
}

BOOL CKitTabManager::DeleteItem(int nIndex)
{
    CKitTabManagerItem* pItem = GetItem(nIndex);
    if (pItem == nullptr)
        return FALSE;
    // The manager's pointers to the tab are cleared before it is released, so the layout and
    // redraws that follow cannot reach it.
    if (m_pHighlighted == pItem)
        m_pHighlighted = nullptr;
    if (m_pPressed == pItem)  // never left dangling
        m_pPressed = nullptr;
    m_arrItems.erase(m_arrItems.begin() + nIndex);
    const BOOL bSelected = m_pSelected == pItem;
    pItem->OnRemoved();
    pItem->InternalRelease();
    if (bSelected) {
        m_pSelected = nullptr;  // the released tab must not be compared or redrawn
        // After the removal the same index names the tab that came next, and SetCurSel limits it
        // to the end. When the last of four tabs goes, index 3 becomes 2 and its left neighbour is
        // selected.
        SetCurSel(nIndex);
    }
    OnItemsChanged();
    return TRUE;
}

void CKitTabManager::DeleteAllItems()
{
    for (CKitTabManagerItem* pItem : m_arrItems) {
        pItem->OnRemoved();
        pItem->InternalRelease();
    }
    // The array and the pointers are emptied before OnItemsChanged, whose layout would otherwise
    // run over released tabs.
    m_arrItems.clear();
    m_pSelected = m_pHighlighted = m_pPressed = nullptr;
    OnItemsChanged();
}

void CKitTabManager::SetCurSel(int nIndex)
{
    // An empty strip has to be dealt with first, because std::clamp needs a lower bound that is
    // not above the upper one, and the upper one would be -1.
    if (m_arrItems.empty()) {
        SetSelectedItem(nullptr);
        return;
    }
    nIndex = std::clamp(nIndex, 0, GetItemCount() - 1);
    SetSelectedItem(m_arrItems[size_t(nIndex)]);
}

int CKitTabManager::GetCurSel() const { return m_pSelected ? m_pSelected->m_nIndex : -1; }

CKitTabManagerItem* CKitTabManager::FindNextItem(int nIndex, int nStep) const
{
    // Starts one step away from nIndex, so -1 with step +1 begins at the first tab and the count
    // with step -1 at the last. Hidden and disabled tabs are passed over, and the search ends with
    // null at either end without wrapping round.
    for (nIndex += nStep; nIndex >= 0 && nIndex < GetItemCount(); nIndex += nStep) {
        CKitTabManagerItem* pItem = m_arrItems[size_t(nIndex)];
        if (pItem == nullptr || (pItem->m_bVisible && pItem->m_bEnabled))
            return pItem;
    }
    return nullptr;
}

CKitTabManagerItem* CKitTabManager::HitTest(CPoint pt) const
{
    if (!m_rcControl.PtInRect(pt))
        return nullptr;
    // Tabs scrolled out of view keep their rectangles beyond the header or under the buttons; this
    // test keeps them from being hit there. An empty header is not tested.
    if (!m_rcHeaderRect.IsRectEmpty() && !m_rcHeaderRect.PtInRect(pt))
        return nullptr;
    for (CKitTabManagerItem* pItem : m_arrItems)
        if (pItem->m_rcItem.PtInRect(pt) && pItem->m_bEnabled && pItem->m_bVisible)
            return pItem;
    return nullptr;
}

CKitTabManagerNavigateButton* CKitTabManager::HitTestNavigateButton(CPoint pt, BOOL bStripOnly, int* pnIndex) const
{
    auto search = [&](const CKitTabManagerNavigateButtons& buttons, CKitTabManagerNavigateButton** ppFound) {
        for (int i = 0; i < buttons.GetSize(); ++i) {
            // A disabled button still ends the search, with null as the result, so the buttons of
            // a tab beneath it are not tried.
            if (buttons[i]->m_rcButton.PtInRect(pt)) {
                if (pnIndex)
                    *pnIndex = i;
                *ppFound = buttons[i]->m_bEnabled ? buttons[i] : nullptr;
                return true;
            }
        }
        return false;
    };
    CKitTabManagerNavigateButton* pFound = nullptr;
    if (search(m_arrNavigateButtons, &pFound))
        return pFound;
    if (!bStripOnly) {
        if (CKitTabManagerItem* pItem = HitTest(pt))
            if (search(pItem->m_arrNavigateButtons, &pFound))
                return pFound;
    }
    return nullptr;
}

void CKitTabManager::SetScrollOffset(int nOffset)
{
    // An offset above 0 would pull the first tab away from the start. The limit at the other end
    // is left to the layout, which knows the lengths.
    nOffset = std::min(nOffset, 0);
    if (nOffset == m_nScrollOffset)
        return;
    m_nScrollOffset = nOffset;
    Reposition();
}

void CKitTabManager::EnsureVisible(CKitTabManagerItem* pItem)
{
    if (pItem != nullptr)
        GetPaintManager()->EnsureVisible(this, pItem);
}

// ---------------------------------------------------------------- keyboard and tooltips

BOOL CKitTabManager::OnKeyDown(HWND hWnd, UINT nChar)
{
    if (m_arrItems.empty())
        return FALSE;
    // In a mirrored window the tabs run from right to left, so the two keys are swapped to move
    // the way the arrows point.
    if (hWnd != nullptr && (::GetWindowLongW(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0) {
        if (nChar == VK_LEFT)
            nChar = VK_RIGHT;
        else if (nChar == VK_RIGHT)
            nChar = VK_LEFT;
    }
    const BOOL bHorizontal = IsHorizontalPosition();
    const int nCount = GetItemCount();
    const int nSel = GetCurSel();
    int nStep = 0;
    switch (nChar) {
    case VK_HOME:
        // Starting at -1, before the first tab, lets the search pass over hidden or disabled tabs
        // at the beginning.
        ClickItem(FindNextItem(-1, +1));
        return TRUE;
    case VK_END:
        ClickItem(FindNextItem(nCount, -1));
        return TRUE;
    case VK_LEFT:
        // Arrows that point across the strip get step 0: they leave the selection alone but still
        // count as handled.
        nStep = bHorizontal ? -1 : 0;
        break;
    case VK_RIGHT:
        nStep = bHorizontal ? +1 : 0;
        break;
    case VK_UP:
        nStep = bHorizontal ? 0 : -1;
        break;
    case VK_DOWN:
        nStep = bHorizontal ? 0 : +1;
        break;
    default:
        return FALSE;
    }
    // Without a selection the arrows do nothing, and at either end of the strip they stop.
    if (nStep < 0 && m_pSelected != nullptr && nSel > 0)
        ClickItem(FindNextItem(nSel, -1));
    else if (nStep > 0 && m_pSelected != nullptr && nSel < nCount - 1)
        ClickItem(FindNextItem(nSel, +1));
    return TRUE;
}

INT_PTR CKitTabManager::OnToolHitTest(HWND hWnd, CPoint point, TOOLINFO* pTI)
{
    if (IsMouseLocked())
        return -1;
    int nIndex = -1;
    // Buttons are tried before tabs, so a button lying on a tab shows its own tip, or none if it
    // has no text.
    if (CKitTabManagerNavigateButton* pButton = HitTestNavigateButton(point, FALSE, &nIndex)) {
        if (pButton->m_strToolTip.IsEmpty())
            return -1;
        CKitToolTipContext::FillToolInfo(pTI, hWnd, pButton->m_rcButton, UINT_PTR(nIndex), pButton->m_strToolTip);
        return nIndex;
    }
    CKitTabManagerItem* pItem = HitTest(point);
    if (pItem == nullptr)
        return -1;
    const int nMode = GetPaintManager()->m_toolBehaviour;
    // Mode 0 gives tabs no tips, and mode 2 only those that are shown shorter than measured: a tab
    // with a natural length of 120 gets a tip at 80 but not at 120.
    if (nMode == 0 || (nMode == 2 && pItem->m_nLength >= pItem->m_nNaturalLength))
        return -1;
    const CString strTip = GetItemTooltip(pItem);
    if (strTip.IsEmpty())
        return -1;
    const CString strCaption = GetItemCaption(pItem);
    CKitToolTipContext::FillToolInfoEx(pTI, hWnd, pItem->m_rcItem, UINT_PTR(pItem->m_nIndex), strTip, strCaption,
        strTip, nullptr);
    return pItem->m_nIndex;
}

// ---------------------------------------------------------------- mouse

void CKitTabManager::RunTrackLoop(HWND hWnd, TrackState& state, void (*pfnMove)(void*, TrackState&), PFNIDLE pfnIdle,
    void* pContext)
{
    ::SetCapture(hWnd);
    // Ends on release of the left button, loss of the capture, Escape, the right button,
    // WM_CANCELMODE, WM_QUIT or the stop flag. Only the release sets bReleased, which lets the
    // caller tell a finished click from a cancelled one.
    for (;;) {
        // The track methods point this flag at a watch on their own stack, so it can still be read
        // after the manager is gone.
        if (state.pbStop != nullptr && *state.pbStop)
            break;
        MSG msg;
        if (pfnIdle != nullptr) {
            // Sleep until input arrives or the idle step wants to run again.
            while (!::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
                // PeekMessage also runs messages sent from other threads, so the capture and the
                // flag are tested before each idle step.
                if (::GetCapture() != hWnd || (state.pbStop != nullptr && *state.pbStop))
                    break;
                // The idle step returns how many milliseconds to wait before it wants to run
                // again; new input ends the wait sooner.
                const DWORD nWait = pfnIdle(pContext, state);
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, nWait, QS_ALLINPUT);
            }
            if (state.pbStop != nullptr && *state.pbStop)
                break;
        }
        // Zero means WM_QUIT. It is posted again, because the message loop outside would otherwise
        // miss it and the program would go on.
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(int(msg.wParam));
            break;
        }
        // A message sent from another thread runs inside GetMessage and may
        // have destroyed the manager: the message read is not its business.
        if (::GetCapture() != hWnd || (state.pbStop != nullptr && *state.pbStop)) {
            ::DispatchMessageW(&msg);
            break;
        }
        if (msg.message == WM_CANCELMODE || msg.message == WM_RBUTTONDOWN)
            break;
        if (msg.message == WM_KEYDOWN) {
            if (msg.wParam == VK_ESCAPE)
                break;
            // Other keys are swallowed while tracking, so they cannot move the selection in the
            // middle of a drag.
            continue;
        }
        if (msg.message == WM_MOUSEMOVE) {
            // While captured, the mouse can be left of or above the window, so the coordinates are
            // read as signed: a low word of 0xFFF6 is -10 and not 65526.
            state.point = CPoint(short(LOWORD(msg.lParam)), short(HIWORD(msg.lParam)));
            if (pfnMove != nullptr)
                pfnMove(pContext, state);
            continue;
        }
        if (msg.message == WM_LBUTTONUP) {
            state.point = CPoint(short(LOWORD(msg.lParam)), short(HIWORD(msg.lParam)));
            state.bReleased = TRUE;
            break;
        }
        ::DispatchMessageW(&msg);
    }
    ::ReleaseCapture();
}

BOOL CKitTabManager::PerformClick(HWND hWnd, CPoint pt, BOOL bNavigateOnly)
{
    // Buttons are tried before tabs, so pressing the close button on a tab does not also select or
    // drag that tab.
    if (CKitTabManagerNavigateButton* pButton = HitTestNavigateButton(pt, FALSE)) {
        pButton->PerformClick(hWnd, pt);
        return TRUE;
    }
    if (bNavigateOnly)
        return FALSE;
    CKitTabManagerItem* pItem = HitTest(pt);
    if (pItem == nullptr || !OnBeforeItemClick(pItem))
        return FALSE;
    // A press that may become a drag also ends as a click if the tab stays in place, so this
    // choice goes before the other two. Without reordering, the tab is selected either at once or
    // on release.
    if (IsAllowReorder())
        TrackItemDrag(hWnd, pt, pItem);
    else if (GetPaintManager()->m_bSelectOnButtonDown)
        OnItemClick(pItem);
    else
        TrackItemClick(hWnd, pt, pItem);
    return TRUE;
}

namespace {

// Passed to ClickTrackMove as its context. TrackItemClick holds the tab for as long as this
// exists.
struct ClickTrack {
    CKitTabManager* pManager;
    CKitTabManagerItem* pItem;
    BOOL bInside;
};

void ClickTrackMove(void* pContext, CKitTabManager::TrackState& state)
{
    auto* track = static_cast<ClickTrack*>(pContext);
    if (!track->pManager->HasItem(track->pItem))
        return;  // the tab went while held: nothing to show pressed
    track->bInside = track->pItem->m_rcItem.PtInRect(state.point);
    if (track->pManager->GetPaintManager()->m_bHotTracking) {
        CKitTabManagerItem* pHot = track->bInside ? track->pItem : nullptr;
        // Redraws only when the mouse crosses the edge of the tab, not on every move.
        if (pHot != track->pManager->m_pHighlighted) {
            track->pManager->m_pHighlighted = pHot;
            track->pManager->RedrawControl(track->pItem->m_rcItem, TRUE);
        }
    }
}

// snapshot has the tab rectangles as they were when the drag began, by index. Moves are judged by
// these fixed places, because after a long and a short tab trade places the mouse could be over
// the other one and swap them straight back.
struct DragTrack {
    CKitTabManager* pManager;
    CKitTabManagerItem* pItem;
    std::vector<CRect> snapshot;
};

void DragTrackMove(void* pContext, CKitTabManager::TrackState& state)
{
    auto* track = static_cast<DragTrack*>(pContext);
    CKitTabManager* pManager = track->pManager;
    if (!pManager->HasItem(track->pItem))
        return;  // the tab went while dragged
    // Tabs can be added or removed while the loop runs, so the index is checked against both the
    // snapshot and the present count.
    for (int j = 0; j < int(track->snapshot.size()) && j < pManager->GetItemCount(); ++j) {
        if (j == track->pItem->m_nIndex || !track->snapshot[size_t(j)].PtInRect(state.point))
            continue;
        // The tab moves one place at a time, so every swap is reported with the neighbour
        // concerned: going from 1 to 3 it trades places first with the tab at 2 and then with the
        // one at 3.
        while (track->pItem->m_nIndex != j) {
            const int nIndex = track->pItem->m_nIndex;
            const int nOther = j < nIndex ? nIndex - 1 : nIndex + 1;
            CKitTabManagerItem* pOther = pManager->m_arrItems[size_t(nOther)];
            pManager->m_arrItems[size_t(nIndex)] = pOther;
            pManager->m_arrItems[size_t(nOther)] = track->pItem;
            // Renumbers the tabs, and this is what brings m_nIndex closer to j and ends the loop.
            pManager->OnItemsChanged();
            pManager->OnItemsSwapped(track->pItem, pOther);
        }
        break;
    }
}

} // namespace

// What the loop dispatches may remove the tab (its document closed) or
// destroy the manager: the tab is held and the manager watched, a removed
// tab is not clicked, and nothing of a destroyed manager is touched.
void CKitTabManager::TrackItemClick(HWND hWnd, CPoint pt, CKitTabManagerItem* pItem)
{
    CItemHold hold(pItem);
    CDestroyWatch watch(this);
    if (GetPaintManager()->m_bHotTracking)
        m_pHighlighted = pItem;
    m_pPressed = pItem;
    Reposition();
    // Taken after Reposition, so the tab's rectangle is the one now on screen.
    ClickTrack track{this, pItem, pItem->m_rcItem.PtInRect(pt)};
    TrackState state;
    state.point = pt;
    state.pbStop = watch.GetFlag();
    RunTrackLoop(hWnd, state, ClickTrackMove, nullptr, &track);
    if (watch.IsDestroyed())
        return;
    m_pPressed = nullptr;
    RedrawControl(nullptr, FALSE);
    PerformMouseMove(hWnd, state.point);
    // Tested again, as the redraws just made go through calls that a host can override.
    if (watch.IsDestroyed())
        return;
    // Letting go outside the tab, or leaving the loop any other way, does not count as a click.
    if (state.bReleased && HasItem(pItem) && pItem->m_rcItem.PtInRect(state.point))
        OnItemClick(pItem);
}

void CKitTabManager::TrackItemDrag(HWND hWnd, CPoint point, CKitTabManagerItem* pItem)
{
    CItemHold hold(pItem);
    CKitTabManagerItem* pSelected = m_pSelected;
    CItemHold holdSelected(pSelected);
    CDestroyWatch watch(this);
    // Set without SetSelectedItem, so the tab looks selected while it is dragged but the change is
    // not yet made for good. The tab selected before is held above so that it can be put back.
    m_pSelected = pItem;
    if (GetPaintManager()->m_bHotTracking)
        m_pHighlighted = pItem;
    Reposition();
    DragTrack track{this, pItem, {}};
    // Filled after the layout, which may have moved the tabs when the selection changed.
    for (CKitTabManagerItem* p : m_arrItems)
        track.snapshot.push_back(p->m_rcItem);
    const int nOldIndex = pItem->m_nIndex;
    TrackState state;
    state.point = point;
    state.pbStop = watch.GetFlag();
    RunTrackLoop(hWnd, state, DragTrackMove, nullptr, &track);
    if (watch.IsDestroyed())
        return;
    PerformMouseMove(hWnd, state.point);
    if (watch.IsDestroyed())
        return;
    // The dragged tab, or what its removal selected instead.
    CKitTabManagerItem* pNow = m_pSelected;
    // The earlier selection is put back before the click. SetSelectedItem returns at once for a
    // tab that is already selected, so otherwise OnItemClick would see no change.
    m_pSelected = HasItem(pSelected) ? pSelected : nullptr;
    if (HasItem(pItem)) {
        OnItemClick(pItem);
        // The move is reported once with its first and last index, such as 1 and 3, after the
        // single swaps. The watch is tested before HasItem, since OnItemClick may have destroyed
        // the manager.
        if (!watch.IsDestroyed() && HasItem(pItem) && pItem->m_nIndex != nOldIndex)
            OnItemReordered(pItem, nOldIndex, pItem->m_nIndex);
    } else if (m_pSelected == nullptr && HasItem(pNow)) {
        // The dragged tab is gone and so is the earlier selection, for instance because they were
        // the same tab. The tab chosen when it was removed is then selected properly.
        SetSelectedItem(pNow);
    }
}

void CKitTabManager::PerformMouseMove(HWND hWnd, CPoint pt)
{
    CKitTabPaintManager* pPaint = GetPaintManager();
    // In an inactive window or with the mouse locked, no tab may light up, and one still lit is
    // put out.
    if (!IsTopLevelOwnerActive(hWnd) || IsMouseLocked()) {
        if (m_pHighlighted != nullptr) {
            RedrawControl(pPaint->GetAppearanceSet()->GetButtonDrawRect(m_pHighlighted), TRUE);
            m_pHighlighted = nullptr;
        }
        return;
    }
    // Windows sends WM_MOUSELEAVE only once per request, so it is asked for again when the
    // highlight changes. Without it a tab would stay lit after the mouse has left.
    auto trackLeave = [hWnd]() {
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, hWnd, 0};
        ::TrackMouseEvent(&tme);
    };
    if (pPaint->m_bHotTracking) {
        CKitTabManagerItem* pHot = HitTest(pt);
        if (pHot != m_pHighlighted) {
            // Only the tab that loses the highlight and the one that gains it are redrawn.
            if (m_pHighlighted != nullptr)
                RedrawControl(pPaint->GetAppearanceSet()->GetButtonDrawRect(m_pHighlighted), TRUE);
            m_pHighlighted = pHot;
            if (pHot != nullptr)
                RedrawControl(pPaint->GetAppearanceSet()->GetButtonDrawRect(pHot), FALSE);
            trackLeave();
        }
    }
    // Buttons are followed separately and even without hot tracking, so a button on a tab can
    // light up together with the tab.
    CKitTabManagerNavigateButton* pButton = HitTestNavigateButton(pt, FALSE);
    if (pButton != m_pHighlightedNavigateButton) {
        if (m_pHighlightedNavigateButton != nullptr)
            RedrawControl(m_pHighlightedNavigateButton->m_rcButton, TRUE);
        m_pHighlightedNavigateButton = pButton;
        if (pButton != nullptr)
            RedrawControl(pButton->m_rcButton, FALSE);
        trackLeave();
    }
}
