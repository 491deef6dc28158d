// KitTabWorkspace.cpp: the tab groups of an MDI client (see KitTabWorkspace.h)
// — following the MDI children, laying the groups out, activation and
// closing from the tabs, dragging tabs between groups (a drag outlives its
// tab's document and its group closing meanwhile), the group actions and
// the drop menu.
#include "toolkit/commandbars/KitTabWorkspace.h"

#include <algorithm>

#include "platform/ui/DC.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControlKinds.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitInputManagers.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/CommandBarServices.h"
#include "toolkit/commandbars/themes/Office2003Theme.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/drawing/ResourceManager.h"

namespace {

// Turns an MDI client window into one or more tab groups whose tabs mirror the MDI children.
// UpdateContents compares tabs with child windows after MDI messages and on idle updates, then
// Reposition divides the client area and places the documents. A mouse press goes from WindowProc
// to the group under it; a drag runs its own message loop in TrackItemDrag, and its drop ends in
// MoveToGroup. The client owns the groups, and its redraw and layout locks hold layout back while
// tabs and groups change. Nested message loops may delete tabs, groups or the client, so code
// after them checks before touching these.
const UINT kIdleUpdateMessage = 0x0363;  // WM_IDLEUPDATECMDUI
// A drop near a group's bottom or right edge (closer than this) makes a new
// group there.
const int kNewGroupBand = 30;

BOOL IsMDIChild(HWND hWnd)
{
    // The system gives this style to windows made as MDI children; other children of the client
    // fail the test and get no tab.
    return (::GetWindowLongPtrW(hWnd, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0;
}

// The tabs of documents (the new-document tab not counted).
int CountDocuments(const CKitTabClientWnd::CWorkspace* pGroup)
{
    // Three items with the new-document tab among them count as 2. A group holding only that tab
    // counts as 0, so RemoveEmptyGroups may drop it.
    return pGroup->GetItemCount() - (pGroup->m_pNewTabItem != nullptr ? 1 : 0);
}

// Takes the item out of its group, keeping it alive and its colour.
void DetachItem(CKitTabManagerItem* pItem)
{
    // The extra reference has to come before DeleteItem, which gives up the group's own. Until
    // InsertDetachedItem hands it to another group it belongs to the caller, so the two functions
    // are used as a pair.
    pItem->InternalAddRef();
    pItem->m_pManager->DeleteItem(pItem->GetIndex());
}

// Puts a detached item into the group before its new-document tab and
// selects it there; the group takes over the reference DetachItem took.
void InsertDetachedItem(CKitTabClientWnd::CWorkspace* pGroup, CKitTabManagerItem* pItem, COLORREF clrItem)
{
    // The new-document tab stays last: with documents at 0 to 2 and that tab at 3, the item goes
    // in at 3 and the tab moves to 4. Without such a tab the item is appended.
    const int nAt = pGroup->m_pNewTabItem != nullptr ? pGroup->m_pNewTabItem->GetIndex() : pGroup->GetItemCount();
    pGroup->AddItem(nAt, pItem);
    pItem->m_clrItem = clrItem;
    pGroup->SetSelectedItem(pItem);
}

// The grey half-tone pattern of drag marks.
HBRUSH CreateHalftoneBrush()
{
    WORD pattern[8];
    for (int i = 0; i < 8; ++i)
        pattern[i] = static_cast<WORD>(0x5555 << (i & 1));
    HBITMAP hBitmap = ::CreateBitmap(8, 8, 1, 1, pattern);
    // The brush keeps its own copy of the pattern, so the bitmap can be deleted at once. The
    // caller has to delete the brush.
    HBRUSH hBrush = ::CreatePatternBrush(hBitmap);
    ::DeleteObject(hBitmap);
    return hBrush;
}

// Inverts the frame of the rectangle (thickness sz) with the brush.
void InvertFrame(HDC hDC, const CRect& rc, CSize sz, HBRUSH hBrush)
{
    // An empty rectangle or a zero thickness is how DrawDragMark says that there is no mark to
    // invert.
    if (rc.IsRectEmpty() || sz.cx <= 0 || sz.cy <= 0)
        return;
    // PATINVERT combines by exclusive or, so inverting the same frame twice restores the screen.
    // The side strips leave out the corners, which would otherwise be inverted twice and vanish: a
    // frame 60 high with a thickness of 4 gets side strips 52 high.
    HGDIOBJ hOld = ::SelectObject(hDC, hBrush);
    ::PatBlt(hDC, rc.left, rc.top, rc.Width(), sz.cy, PATINVERT);
    ::PatBlt(hDC, rc.left, rc.bottom - sz.cy, rc.Width(), sz.cy, PATINVERT);
    ::PatBlt(hDC, rc.left, rc.top + sz.cy, sz.cx, rc.Height() - 2 * sz.cy, PATINVERT);
    ::PatBlt(hDC, rc.right - sz.cx, rc.top + sz.cy, sz.cx, rc.Height() - 2 * sz.cy, PATINVERT);
    ::SelectObject(hDC, hOld);
}

}  // namespace

// ---- a tab group ----

CKitTabClientWnd::CWorkspace::CWorkspace()
    : m_pClient(nullptr), m_dSize(100.0), m_rcGroup(0, 0, 0, 0), m_pNewTabItem(nullptr)
{
    // Tabs are dragged (within the group and out of it), not only clicked.
    m_bAllowReorder = TRUE;
}

CKitTabClientWnd::CWorkspace::~CWorkspace() = default;

void CKitTabClientWnd::CWorkspace::UpdateNewTabItem()
{
    // Called when a group is created and again when the setting changes; the test for an existing
    // tab keeps a second call from adding another. It needs m_pClient, which CreateGroup therefore
    // sets first.
    if (m_pNewTabItem != nullptr || m_pClient == nullptr || !m_pClient->m_bShowNewTabItem)
        return;
    m_pNewTabItem = AddItem(GetItemCount());
    m_pNewTabItem->m_bClosable = FALSE;
}

CKitTabManagerItem* CKitTabClientWnd::CWorkspace::FindItem(HWND hWnd) const
{
    // The new-document tab stands for no document, so a search for a null window, as
    // UpdateContents makes when no document is active, must not return it.
    for (CKitTabManagerItem* pItem : m_arrItems) {
        if (pItem != m_pNewTabItem && pItem->m_hWnd == hWnd)
            return pItem;
    }
    return nullptr;
}

void CKitTabClientWnd::CWorkspace::Reposition()
{
    // A group cannot lay itself out alone, because its share of the client depends on the other
    // groups, so the request goes to the client. Under a redraw lock it is only noted, and the
    // code that holds the lock calls Reposition after lifting it.
    if (m_pClient == nullptr)
        return;
    if (m_pClient->m_bRedrawLocked) {
        m_pClient->m_bLayoutPending = TRUE;
        return;
    }
    m_pClient->Reposition();
}

void CKitTabClientWnd::CWorkspace::SetSelectedItem(CKitTabManagerItem* pItem)
{
    // The new-document tab cannot be the selected one; the tab before it is taken instead, or none
    // when it stands alone. With documents at 0 and 1 and that tab at 2, selecting 2 selects 1.
    if (pItem != nullptr && pItem == m_pNewTabItem)
        pItem = pItem->GetIndex() > 0 ? GetItem(pItem->GetIndex() - 1) : nullptr;
    CKitTabManager::SetSelectedItem(pItem);
}

COLORREF CKitTabClientWnd::CWorkspace::GetItemColor(const CKitTabManagerItem* pItem) const
{
    // The client's answer has three forms: -1 leaves the choice to the base class, a value inside
    // the palette range is a palette entry, and anything else is a colour used as it is.
    const COLORREF clr = m_pClient != nullptr ? m_pClient->GetItemColor(pItem) : COLORREF(-1);
    if (clr == COLORREF(-1))
        return CKitTabManager::GetItemColor(pItem);
    if (clr >= KIT_TAB_COLOR_FIRST && clr < KIT_TAB_COLOR_FIRST + KIT_TAB_PALETTE_SIZE) {
        // The base class reads the colour from an item, so a temporary one carries the palette
        // value there. The real item keeps its own colour.
        CKitTabManagerItem probe;
        probe.m_clrItem = clr;
        return CKitTabManager::GetItemColor(&probe);
    }
    return clr;
}

BOOL CKitTabClientWnd::CWorkspace::DrawIcon(CDC* pDC, CPoint pt, CKitTabManagerItem* pItem, BOOL bDraw,
    CSize& szIcon) const
{
    // The result says whether the tab has an icon, and bDraw only decides whether it is painted as
    // well. One function can so serve both measuring and drawing without the two disagreeing.
    if (m_pClient == nullptr)
        return FALSE;
    CKitImageManager* pImages = m_pClient->m_pSite != nullptr ? m_pClient->m_pSite->GetImageManager() : nullptr;
    if (pItem == nullptr)
        return TRUE;
    // Handled before m_bShowIcons is looked at, so this tab keeps its image when document icons
    // are switched off. The image is found by the command id, at 16 pixels.
    if (pItem == m_pNewTabItem) {
        CKitImageManagerIcon* pImage =
            pImages != nullptr ? pImages->GetImage(m_pClient->m_nNewTabCommand, 16) : nullptr;
        if (pImage == nullptr)
            return FALSE;
        if (bDraw)
            pItem->DrawImage(pDC, CRect(pt, CSize(16, 16)), pImage);
        return TRUE;
    }
    if (!GetPaintManager()->m_bShowIcons)
        return FALSE;
    // An index of -1 means that the tab has no image of its own, and the document window's icon is
    // used. Other values are image ids in the site's image manager.
    if (pItem->m_nImageIndex == -1) {
        HICON hIcon = m_pClient->GetItemIcon(pItem);
        if (hIcon == nullptr)
            return FALSE;
        if (bDraw)
            ::DrawIconEx(pDC->GetSafeHdc(), pt.x, pt.y, hIcon, szIcon.cx, szIcon.cy, 0, nullptr, DI_NORMAL);
        return TRUE;
    }
    CKitImageManagerIcon* pImage =
        pImages != nullptr ? pImages->GetImage(UINT(pItem->m_nImageIndex), szIcon.cx) : nullptr;
    if (pImage == nullptr)
        return FALSE;
    if (bDraw)
        pItem->DrawImage(pDC, CRect(pt, szIcon), pImage);
    return TRUE;
}

void CKitTabClientWnd::CWorkspace::RedrawControl(LPCRECT lpRect, BOOL /*bAnimate*/)
{
    // A group has no window; it paints inside the client, so its rectangle is invalidated there,
    // the whole group for null. Nothing is lost under a redraw lock, because the Reposition that
    // follows it invalidates the entire client.
    if (m_pClient != nullptr && m_pClient->GetSafeHwnd() != nullptr && !m_pClient->m_bRedrawLocked)
        m_pClient->InvalidateRect(lpRect != nullptr ? lpRect : &m_rcGroup, FALSE);
}

BOOL CKitTabClientWnd::CWorkspace::OnItemClick(CKitTabManagerItem* pItem)
{
    if (m_pClient == nullptr)
        return CKitTabManager::OnItemClick(pItem);
    if (pItem == m_pNewTabItem) {
        CWnd* pParent = m_pClient->GetParent();
        if (pParent != nullptr)
            pParent->PostMessage(WM_COMMAND, m_pClient->m_nNewTabCommand, 0);
        return TRUE;
    }
    CKitTabManager::OnItemClick(pItem);
    // This sends WM_MDIACTIVATE to the client, whose WindowProc runs UpdateContents, so tabs and
    // groups may have been rearranged by the time it returns.
    m_pClient->ActivateChild(pItem->m_hWnd);
    return TRUE;
}

void CKitTabClientWnd::CWorkspace::OnNavigateButtonClick(CKitTabManagerNavigateButton* pButton)
{
    // Button 2 is the close button that CreateGroup sets up; the others keep their base class
    // behaviour.
    if (pButton->m_nId != 2 || m_pClient == nullptr) {
        CKitTabManager::OnNavigateButtonClick(pButton);
        return;
    }
    // A button that belongs to a tab closes that tab, otherwise the selected document is meant.
    // The idle update is posted before WM_CLOSE is sent, because the group may be gone once the
    // close returns. If the document refuses to close, its window is still there and
    // UpdateContents keeps the tab.
    CKitTabManagerItem* pItem = pButton->m_pItem != nullptr ? pButton->m_pItem : m_pSelected;
    if (pItem == nullptr || pItem == m_pNewTabItem || pItem->m_hWnd == nullptr)
        return;
    // The tab goes when the client next looks at its children.
    m_pClient->PostMessage(kIdleUpdateMessage, 0, 0);
    ::SendMessageW(pItem->m_hWnd, WM_CLOSE, 0, 0);
}

int CKitTabClientWnd::CWorkspace::FillStripBackground(CDC* pDC, CRect rc)
{
    // Returns 0 without drawing when the special background does not apply, and 1 after painting
    // it. Client and paint manager must agree on the theme, and the cast fails when the site uses
    // a paint manager of another class.
    if (m_pClient == nullptr || m_pClient->m_nTheme != 7 || m_pClient->m_pSite == nullptr
        || m_pClient->GetSafeHwnd() == nullptr || m_pClient->m_pFrame == nullptr)
        return 0;
    auto* pPaintManager = dynamic_cast<CKitOffice2003Theme*>(m_pClient->m_pSite->GetPaintManager());
    if (pPaintManager == nullptr || pPaintManager->GetThemeKind() != 7)
        return 0;
    // One gradient across the frame, as behind the bars docked above: it
    // starts at the frame's left edge, whichever group draws it.
    CRect rcFrame;
    m_pClient->m_pFrame->GetWindowRect(&rcFrame);
    // In client coordinates the frame's left edge can be negative. That is wanted, since the
    // gradient then starts outside this window and runs on through it.
    m_pClient->ScreenToClient(&rcFrame);
    // The band is at least half the full-screen width, so a narrow frame does not squeeze the
    // gradient. On a screen 1920 wide, a frame of 600 gets a band of 960 and a frame of 1200 one
    // of 1200.
    const CRect rcBand(rcFrame.left, rc.top,
        rcFrame.left + std::max(static_cast<int>(rcFrame.Width()), ::GetSystemMetrics(SM_CXFULLSCREEN) / 2), rc.bottom);
    CKitDrawHelpers::Instance().GradientFill(pDC, rcBand, pPaintManager->m_grcDockBar, TRUE, rc);
    return 1;
}

BOOL CKitTabClientWnd::CWorkspace::HasStaticFrame() const
{
    // With groups enabled the static frame is off, even while there is just one group.
    return GetPaintManager()->m_bStaticFrame && (m_pClient == nullptr || !m_pClient->m_bGroupsEnabled);
}

BOOL CKitTabClientWnd::CWorkspace::IsMouseLocked() const
{
    // The mouse counts as locked while the mouse manager is tracking something; without a manager
    // it is free.
    const CKitMouseManager* pMouse = CKitMouseManager::GetInstance();
    return pMouse != nullptr && !pMouse->IsTrackedEmpty();
}

CString CKitTabClientWnd::CWorkspace::GetItemCaption(const CKitTabManagerItem* pItem) const
{
    return m_pClient != nullptr ? m_pClient->GetItemCaption(pItem) : CKitTabManager::GetItemCaption(pItem);
}

CString CKitTabClientWnd::CWorkspace::GetItemTooltip(const CKitTabManagerItem* pItem) const
{
    return m_pClient != nullptr ? m_pClient->GetItemTooltip(pItem) : CKitTabManager::GetItemTooltip(pItem);
}

CKitTabPaintManager* CKitTabClientWnd::CWorkspace::GetPaintManager() const
{
    return m_pClient != nullptr ? m_pClient->GetPaintManager() : nullptr;
}

// A document closed while its tab is dragged (or any other) removes its
// tab, and a group left without documents goes with it; so may the client,
// with its frame. The dragged tab is held and the group watched: once the
// tab has left the group the drag ends without a click or a drop, and once
// the group is gone nothing of it (or of its client, which deleting a
// group's last drag already tidied up) is touched.
void CKitTabClientWnd::CWorkspace::TrackItemDrag(HWND hWnd, CPoint point, CKitTabManagerItem* pItem)
{
    // Kept in a local because the group itself may be deleted during the loop. Even this pointer
    // may be used only while the watch reports the group alive.
    CKitTabClientWnd* pClient = m_pClient;
    if (pClient == nullptr || pItem == nullptr)
        return;
    if (pItem == m_pNewTabItem) {
        // It is never dragged; a click on it still asks for a new document.
        pClient->SetActiveGroup(this);
        TrackItemClick(hWnd, point, pItem);
        return;
    }
    // A single document in a single group can neither be reordered nor moved elsewhere, so the
    // press is a plain click and no message loop starts.
    if (CountDocuments(this) == 1 && pClient->GetGroupCount() == 1) {
        ClickItem(pItem);
        return;
    }
    CItemHold hold(pItem);
    CDestroyWatch watch(this);
    m_pSelected = pItem;
    // The lock keeps SetActiveGroup from laying out by itself, so the new selection and the new
    // active group cost one layout, the Reposition that follows.
    pClient->m_bRedrawLocked = TRUE;
    pClient->SetActiveGroup(this);
    pClient->m_bRedrawLocked = FALSE;
    m_pPressed = pItem;
    ::SetCapture(hWnd);
    Reposition();
    // The places of the tabs are taken once, after that layout. Reordering is tested against these
    // fixed slots, because tabs of different widths shift when they are swapped and could
    // otherwise trade places again and again under a still pointer.
    std::vector<CRect> rects;
    for (CKitTabManagerItem* pTab : m_arrItems)
        rects.push_back(pTab->GetRect());

    BOOL bTracking = FALSE;
    BOOL bReleased = FALSE;
    CPoint pt = point;
    // A message sent from another thread runs inside GetMessage, a posted
    // one in DispatchMessage: either may take the tab or the group.
    auto gone = [&]() { return watch.IsDestroyed() || !HasItem(pItem); };
    for (;;) {
        // Asked on every turn, since a message handled in the last one may have taken the capture,
        // the tab or the whole group.
        if (::GetCapture() != hWnd || gone())
            break;
        MSG msg;
        // GetMessage took WM_QUIT off the queue, so it is posted again with its exit code for the
        // application's own loop to see.
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // The drag is over, but this message has already left the queue, so it is still delivered
        // before the loop ends.
        if (gone()) {
            ::DispatchMessageW(&msg);
            break;
        }
        // These end the loop with bReleased still FALSE, so the tab is not dropped in another
        // group.
        if (msg.message == WM_CANCELMODE || msg.message == WM_RBUTTONDOWN)
            break;
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
            break;
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)
            continue;  // other keys are swallowed while dragging
        if (msg.message == WM_LBUTTONUP) {
            // The casts keep the sign: with the mouse captured, the pointer may be left of or
            // above the window, and a low word of 0xFFF6 has to become -10, not 65526.
            pt = CPoint(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
            bReleased = TRUE;
            break;
        }
        // Everything but this window's mouse moves goes on as usual, so other windows keep
        // painting and documents can still close during the drag.
        if (msg.message != WM_MOUSEMOVE || msg.hwnd != hWnd) {
            ::DispatchMessageW(&msg);
            continue;
        }
        pt = CPoint(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
        const CRect rcHeader = GetHeaderRect();
        // Over the strip the drag reorders tabs, outside it a drop target is looked for. An empty
        // header counts as being over the strip everywhere.
        if (rcHeader.IsRectEmpty() || rcHeader.PtInRect(pt)) {
            if (bTracking) {
                pClient->EndDragTracking();
                bTracking = FALSE;
                ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
            }
            // The second bound matters when a tab has closed since the slots were taken and fewer
            // tabs than slots remain.
            for (int j = 0; j < int(rects.size()) && j < GetItemCount(); ++j) {
                CKitTabManagerItem* pOther = m_arrItems[size_t(j)];
                if (pOther == pItem || pOther == m_pNewTabItem || !rects[size_t(j)].PtInRect(pt))
                    continue;
                // Dragging A of A, B, C onto slot 2 gives C, B, A. Further moves inside that slot
                // find the dragged tab there and change nothing.
                std::swap(m_arrItems[size_t(j)], m_arrItems[size_t(pItem->GetIndex())]);
                OnItemsChanged();
                break;
            }
        } else if (pClient->m_bGroupsEnabled) {
            if (!bTracking) {
                // Started only when the pointer first leaves the strip, because it locks painting
                // on the desktop, which mere reordering does not need.
                pClient->BeginDragTracking();
                bTracking = TRUE;
            }
            pClient->UpdateDropTarget(pt.x, pt.y, pItem);
        }
    }
    // Another window may have taken the capture meanwhile, and it must keep it.
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    if (watch.IsDestroyed())
        return;
    m_pPressed = nullptr;
    if (!HasItem(pItem)) {
        // The tab went: nothing is clicked or dropped.
        if (bTracking) {
            pClient->EndDragTracking();
            ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
        }
        PerformMouseMove(hWnd, pt);
        return;
    }
    PerformMouseMove(hWnd, pt);
    // Runs however the loop ended, Escape included, so the pressed tab is activated even when the
    // drag was cancelled. Activation sends messages, hence the second look at the watch.
    ClickItem(pItem);
    if (watch.IsDestroyed())
        return;

    if (bTracking) {
        // The desktop is unlocked before the drop is carried out, so that the menu and the moved
        // windows can paint. EndDragTracking leaves the drop kind and target as the last mouse
        // move set them.
        pClient->EndDragTracking();
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
        if (bReleased) {
            const int nKind = pClient->m_nDropKind;
            if (nKind == kitDropMenu) {
                CPoint ptScreen = pt;
                ::ClientToScreen(hWnd, &ptScreen);
                pClient->ShowDropMenu(ptScreen);
                // The menu's loop may have closed documents and groups; a
                // client outlives its groups, so a living group vouches for it.
                if (watch.IsDestroyed())
                    return;
            } else if (nKind >= kitDropIntoGroup && nKind <= kitDropNewRight && pClient->m_pDropTarget != nullptr) {
                // The group may go with the move: nothing of it is used after.
                pClient->MoveToGroup(pItem, pClient->m_pDropTarget, nKind);
            }
        }
    }
    // The tab may now be in another group, or in none if its document closed, so it is searched
    // for among the groups the client has at this point.
    for (CWorkspace* pGroup : pClient->m_arrGroups) {
        if (pGroup->HasItem(pItem)) {
            pGroup->SetSelectedItem(pItem);
            pGroup->EnsureVisible(pItem);
            break;
        }
    }
}

// ---- the client window ----

CKitTabClientWnd::CKitTabClientWnd()
    : m_pFrame(nullptr), m_pSite(nullptr), m_pActiveGroup(nullptr), m_bGroupsEnabled(TRUE), m_bHorizontal(FALSE),
      m_nSplitterWidth(4), m_bShowNewTabItem(FALSE), m_nNewTabCommand(0), m_nTheme(0), m_bRedrawLocked(FALSE),
      m_bLayoutLocked(FALSE), m_bLayoutPending(FALSE), m_pDropTarget(nullptr), m_nDropKind(kitDropNone),
      m_hDesktopDC(nullptr), m_bLockedUpdate(FALSE), m_hCursorDrag(::LoadCursorW(nullptr, IDC_ARROW)),
      m_hCursorNoDrop(::LoadCursorW(nullptr, IDC_NO)), m_pWorkspaceControl(nullptr), m_bInUpdate(FALSE)
{
}

CKitTabClientWnd::~CKitTabClientWnd()
{
    // Done while the members are still whole, since the groups and the bar control point back to
    // this object.
    DetachFromFrame();
}

void CKitTabClientWnd::SetTheme(int nTheme)
{
    m_nTheme = nTheme;
    if (GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
}

CKitTabClientWnd* AFXAPI CKitTabClientWnd::FromFrame(CWnd* pFrame)
{
    HWND hClient = KitFindMDIClient(pFrame);
    // Only an object already attached to the handle is found, and a client wrapped by another
    // class fails the cast, so null means that the frame has no tab client.
    return hClient != nullptr ? dynamic_cast<CKitTabClientWnd*>(CWnd::FromHandlePermanent(hClient)) : nullptr;
}

BOOL CKitTabClientWnd::AttachToFrame(CWnd* pFrame, CKitCommandBarSite* pSite)
{
    HWND hClient = KitFindMDIClient(pFrame);
    // An object that already has a window refuses a second one. The frame and site are stored only
    // after subclassing succeeded, so a failed call leaves them unchanged.
    if (hClient == nullptr || GetSafeHwnd() != nullptr || !SubclassWindow(hClient))
        return FALSE;
    m_pFrame = pFrame;
    m_pSite = pSite;
    // Keeps the client's own painting off the documents that lie inside the groups.
    ModifyStyle(0, WS_CLIPCHILDREN);
    if (m_arrGroups.empty())
        SetActiveGroup(CreateGroup(0));
    // Documents that were open before the client was attached get their tabs here.
    UpdateContents();
    return TRUE;
}

void CKitTabClientWnd::DetachFromFrame()
{
    // The control's pointer back is cleared first, so it cannot reach a client that is going away.
    // A repeated call, as from the destructor, finds no control, group or window left and does
    // nothing.
    if (m_pWorkspaceControl != nullptr)
        m_pWorkspaceControl->m_pClient = nullptr;
    m_pWorkspaceControl = nullptr;
    while (!m_arrGroups.empty())
        DeleteGroup(m_arrGroups.back());
    m_pActiveGroup = nullptr;
    if (GetSafeHwnd() != nullptr) {
        // The MDI client window lives on with its former window procedure; only this object lets
        // go of it.
        UnsubclassWindow();
    }
}

CKitTabClientWnd::CWorkspace* CKitTabClientWnd::CreateGroup(int nIndex)
{
    auto* pGroup = new CWorkspace();
    // Set before UpdateNewTabItem is called, which does nothing for a group without a client.
    pGroup->m_pClient = this;
    m_paintManager.AddManager(pGroup);
    // The close button of the strip closes the selected document.
    if (CKitTabManagerNavigateButton* pClose = pGroup->FindNavigateButton(2))
        pClose->m_nDisplayMode = 1;
    // An index out of range appends. MoveToGroup passes the target's index plus one, so splitting
    // group 1 puts the new group at 2, right after it.
    if (nIndex < 0 || nIndex > GetGroupCount())
        nIndex = GetGroupCount();
    m_arrGroups.insert(m_arrGroups.begin() + nIndex, pGroup);
    pGroup->UpdateNewTabItem();
    return pGroup;
}

void CKitTabClientWnd::DeleteGroup(CWorkspace* pGroup)
{
    // A tab of the group is being dragged: its loop will not touch the
    // group again, so the drag mark and the desktop lock end here.
    if (pGroup->IsTracking() && (m_hDesktopDC != nullptr || m_bLockedUpdate))
        EndDragTracking();
    // The group leaves the lists, the active group and the drop target before its items are
    // deleted, so code that runs during the deletion does not find it through the client.
    m_arrGroups.erase(std::remove(m_arrGroups.begin(), m_arrGroups.end(), pGroup), m_arrGroups.end());
    m_paintManager.RemoveManager(pGroup);
    if (m_pActiveGroup == pGroup)
        m_pActiveGroup = m_arrGroups.empty() ? nullptr : m_arrGroups.front();
    if (m_pDropTarget == pGroup)
        m_pDropTarget = nullptr;
    // Cut off before the items go, so that layout or redraw requests from the dying group end in
    // the group itself.
    pGroup->m_pClient = nullptr;
    pGroup->DeleteAllItems();
    delete pGroup;
}

void CKitTabClientWnd::RemoveEmptyGroups()
{
    // Walking backwards keeps an erase from shifting groups not yet visited, and the size test
    // leaves one group standing even if it is empty. Of three empty groups, 2 and 1 go and 0
    // stays.
    for (size_t i = m_arrGroups.size(); i-- > 0 && m_arrGroups.size() > 1;) {
        if (CountDocuments(m_arrGroups[i]) == 0)
            DeleteGroup(m_arrGroups[i]);
    }
}

CKitTabClientWnd::CWorkspace* CKitTabClientWnd::GetGroupAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetGroupCount())
        AfxThrowInvalidArgException();
    return m_arrGroups[size_t(nIndex)];
}

int CKitTabClientWnd::FindGroupIndex(const CWorkspace* pGroup) const
{
    // Only addresses are compared and the group is not read. MoveToGroup uses the -1 to refuse a
    // target that is no longer in the list.
    for (int i = 0; i < GetGroupCount(); ++i) {
        if (m_arrGroups[size_t(i)] == pGroup)
            return i;
    }
    return -1;
}

CKitTabManagerItem* CKitTabClientWnd::FindItemByWindow(HWND hWnd, CWorkspace** ppGroup) const
{
    for (CWorkspace* pGroup : m_arrGroups) {
        if (CKitTabManagerItem* pItem = pGroup->FindItem(hWnd)) {
            // Written only when the window is found, so callers set their pointer to null
            // beforehand.
            if (ppGroup != nullptr)
                *ppGroup = pGroup;
            return pItem;
        }
    }
    return nullptr;
}

void CKitTabClientWnd::SetActiveGroup(CWorkspace* pGroup)
{
    m_pActiveGroup = pGroup;
    // The flag is set anew on all groups, so at most one of them is active.
    for (CWorkspace* pEach : m_arrGroups)
        pEach->m_bActive = pEach == pGroup;
    if (!m_bRedrawLocked)
        Reposition();
}

void CKitTabClientWnd::ShowNewTabItem(BOOL bShow, UINT nCommand)
{
    m_bShowNewTabItem = bShow;
    m_nNewTabCommand = nCommand;
    for (CWorkspace* pGroup : m_arrGroups)
        pGroup->UpdateNewTabItem();
    Reposition();
}

void CKitTabClientWnd::ActivateChild(CWnd* pChild)
{
    ActivateChild(pChild != nullptr ? pChild->GetSafeHwnd() : nullptr);
}

void CKitTabClientWnd::ActivateChild(HWND hChild)
{
    if (hChild == nullptr || GetSafeHwnd() == nullptr)
        return;
    SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hChild), 0);
    // Activating a minimized document does not open it, so it is restored separately.
    if (::IsIconic(hChild))
        ::SendMessageW(hChild, WM_SYSCOMMAND, SC_RESTORE, 0);
    // The focus moves only when it is neither on the document nor on a window inside it; otherwise
    // a control in the document would lose it to the document's frame.
    HWND hFocus = ::GetFocus();
    if (hFocus != hChild && !::IsChild(hChild, hFocus))
        ::SetFocus(hChild);
}

// ---- following the MDI children ----

CString CKitTabClientWnd::GetItemCaption(const CKitTabManagerItem* pItem) const
{
    // The stored caption serves when the window is gone. A living window is asked for its title,
    // of which at most 255 characters are taken.
    if (pItem->m_hWnd == nullptr || !::IsWindow(pItem->m_hWnd))
        return pItem->m_strCaption;
    wchar_t szTitle[256] = {};
    ::GetWindowTextW(pItem->m_hWnd, szTitle, 256);
    return szTitle;
}

CString CKitTabClientWnd::GetItemTooltip(const CKitTabManagerItem* pItem) const
{
    return pItem->m_strToolTip.IsEmpty() ? GetItemCaption(pItem) : pItem->m_strToolTip;
}

COLORREF CKitTabClientWnd::GetItemColor(const CKitTabManagerItem* /*pItem*/) const
{
    // No colour of the client's own, so CWorkspace::GetItemColor falls back to the base class.
    return COLORREF(-1);
}

HICON CKitTabClientWnd::GetItemIcon(const CKitTabManagerItem* pItem) const
{
    if (pItem->m_hWnd == nullptr)
        return nullptr;
    // The window's own small icon comes first, then that of its class. The handle belongs to them,
    // so the caller must not destroy it.
    auto hIcon = reinterpret_cast<HICON>(::SendMessageW(pItem->m_hWnd, WM_GETICON, ICON_SMALL, 0));
    if (hIcon == nullptr)
        hIcon = reinterpret_cast<HICON>(::GetClassLongPtrW(pItem->m_hWnd, GCLP_HICONSM));
    return hIcon;
}

void CKitTabClientWnd::UpdateContents()
{
    // Several messages handled in WindowProc lead here. One that arrives during an update returns
    // at once, instead of changing the lists under the loops of the outer call.
    if (GetSafeHwnd() == nullptr || m_bInUpdate)
        return;
    m_bInUpdate = TRUE;
    // The former value is put back at the end, so an update made inside a locked stretch does not
    // lift that lock.
    const BOOL bRedrawLocked = m_bRedrawLocked;
    m_bRedrawLocked = TRUE;
    if (m_arrGroups.empty())
        SetActiveGroup(CreateGroup(0));

    // Tabs of windows that went.
    for (CWorkspace* pGroup : m_arrGroups) {
        // Backwards, because a deletion shifts the tabs after it. A window that still exists but
        // has been given another parent counts as gone, as it is no longer a document of this
        // client.
        for (int i = pGroup->GetItemCount() - 1; i >= 0; --i) {
            CKitTabManagerItem* pItem = pGroup->GetItem(i);
            if (pItem != pGroup->m_pNewTabItem &&
                (pItem->m_hWnd == nullptr || !::IsWindow(pItem->m_hWnd) || ::GetParent(pItem->m_hWnd) != m_hWnd))
                pGroup->DeleteItem(i);
        }
    }
    // Tabs for new windows, oldest first (the bottom of the Z order).
    std::vector<HWND> children;
    // The list is collected first and then read from its end: children found as C, B, A from the
    // top get tabs in the order A, B, C.
    for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        children.push_back(hChild);
    CWorkspace* pTarget = m_pActiveGroup != nullptr ? m_pActiveGroup : m_arrGroups.front();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (!IsMDIChild(*it) || FindItemByWindow(*it) != nullptr)
            continue;
        const int nAt =
            pTarget->m_pNewTabItem != nullptr ? pTarget->m_pNewTabItem->GetIndex() : pTarget->GetItemCount();
        CKitTabManagerItem* pItem = pTarget->AddItem(nAt);
        pItem->m_hWnd = *it;
    }
    // Captions as the windows have them now.
    for (CWorkspace* pGroup : m_arrGroups) {
        for (int i = 0; i < pGroup->GetItemCount(); ++i) {
            CKitTabManagerItem* pItem = pGroup->GetItem(i);
            if (pItem != pGroup->m_pNewTabItem)
                pItem->m_strCaption = GetItemCaption(pItem);
        }
    }
    // Empty groups are dropped only after new tabs were added, so a group that lost its last
    // document and receives a new one in the same update keeps its place.
    RemoveEmptyGroups();
    // The active document's tab is selected, its group the active one.
    auto hActive = reinterpret_cast<HWND>(SendMessage(WM_MDIGETACTIVE, 0, 0));
    CWorkspace* pGroup = nullptr;
    // Without an active document nothing is found, and the selection and active group stay as they
    // are.
    if (CKitTabManagerItem* pItem = FindItemByWindow(hActive, &pGroup)) {
        pGroup->SetSelectedItem(pItem);
        SetActiveGroup(pGroup);
    }
    // Reposition raises the selected document of a group, so a group left without a selection
    // takes its first tab.
    for (CWorkspace* pEach : m_arrGroups) {
        if (pEach->GetSelectedItem() == nullptr)
            pEach->SetCurSel(0);
    }
    // The lock has to be restored before Reposition, which under a lock of this update's own would
    // only note the request.
    m_bRedrawLocked = bRedrawLocked;
    m_bInUpdate = FALSE;
    Reposition();
    SyncWorkspaceControl();
}

void CKitTabClientWnd::SyncWorkspaceControl()
{
    CKitControlTabWorkspace* pControl = m_pWorkspaceControl;
    if (pControl == nullptr)
        return;
    std::vector<HWND> windows;
    for (CWorkspace* pGroup : m_arrGroups) {
        for (CKitTabManagerItem* pItem : pGroup->m_arrItems) {
            if (pItem != pGroup->m_pNewTabItem)
                windows.push_back(pItem->m_hWnd);
        }
    }
    // The control is matched by window handle: tabs without a window in the groups go first, then
    // missing ones are appended. Tabs already there keep their place, so the order may differ from
    // that of the groups.
    for (int i = pControl->GetItemCount() - 1; i >= 0; --i) {
        if (std::find(windows.begin(), windows.end(), pControl->GetItem(i)->m_hWnd) == windows.end())
            pControl->DeleteItem(i);
    }
    for (HWND hWnd : windows) {
        if (pControl->FindItem(hWnd) == nullptr)
            pControl->AddItem(pControl->GetItemCount())->m_hWnd = hWnd;
    }
    for (CKitTabManagerItem* pItem : pControl->m_arrItems)
        pItem->m_strCaption = GetItemCaption(pItem);
    auto hActive = reinterpret_cast<HWND>(SendMessage(WM_MDIGETACTIVE, 0, 0));
    pControl->m_bWorkspaceDirty = TRUE;
    // Called with the base class named, so that an override in the control does not run: the
    // selection is only mirrored here, not made by the user.
    pControl->CKitTabManager::SetSelectedItem(pControl->FindItem(hActive));
}

// ---- layout and painting ----

void CKitTabClientWnd::RecalcGroupSizes()
{
    if (GetSafeHwnd() == nullptr || m_arrGroups.empty())
        return;
    CRect rc;
    GetClientRect(&rc);
    const int nGroups = GetGroupCount();
    // Only the space between the splitters is shared. A client 1008 wide with three groups and a
    // splitter of 4 has 1000 to give; equal sizes yield 333, 333 and 334, at 0, 337 and 674.
    const int nTotal = (m_bHorizontal ? rc.Height() : rc.Width()) - m_nSplitterWidth * (nGroups - 1);
    double dSum = 0;
    for (CWorkspace* pGroup : m_arrGroups)
        dSum += std::max(pGroup->m_dSize, 1.0);
    int nPos = m_bHorizontal ? rc.top : rc.left;
    int nUsed = 0;
    for (int i = 0; i < nGroups; ++i) {
        CWorkspace* pGroup = m_arrGroups[size_t(i)];
        // The last group takes what is left, so rounding leaves no gap at the edge.
        int nExtent = i == nGroups - 1 ? nTotal - nUsed
                                        : static_cast<int>(std::max(pGroup->m_dSize, 1.0) / dSum * nTotal + 0.5);
        // A client narrower than its splitters makes the shares negative; they become zero.
        nExtent = std::max(nExtent, 0);
        nUsed += nExtent;
        pGroup->m_rcGroup = m_bHorizontal ? CRect(rc.left, nPos, rc.right, nPos + nExtent)
                                          : CRect(nPos, rc.top, nPos + nExtent, rc.bottom);
        // The weight becomes the extent in pixels. Later calls use it as a proportion again, so
        // the groups keep their ratio when the client is resized.
        pGroup->m_dSize = nExtent;
        nPos += nExtent + m_nSplitterWidth;
    }
}

void CKitTabClientWnd::Reposition()
{
    if (GetSafeHwnd() == nullptr)
        return;
    if (m_bLayoutLocked || m_bRedrawLocked) {
        m_bLayoutPending = TRUE;
        return;
    }
    m_bLayoutPending = FALSE;
    // Empty groups go before the space is divided, so that their share falls to the others. The
    // strips and documents placed below then rely on the new rectangles.
    RemoveEmptyGroups();
    RecalcGroupSizes();
    CClientDC dc(this);
    for (CWorkspace* pGroup : m_arrGroups) {
        m_paintManager.RepositionTabControl(pGroup, &dc, pGroup->m_rcGroup);
        // Starts as the whole group; AdjustClientRect then reduces it in place to the part left
        // for documents.
        CRect rcDocument = pGroup->m_rcGroup;
        m_paintManager.AdjustClientRect(pGroup, rcDocument);
        // Every document of the group fills its area; the selected one lies
        // on top of the others.
        for (CKitTabManagerItem* pItem : pGroup->m_arrItems) {
            // The selected document is left for last, so that it can be put on top. The others
            // keep their Z order, which MoveToGroup later reads to choose the document a group
            // shows next.
            if (pItem->m_hWnd == nullptr || pItem == pGroup->GetSelectedItem())
                continue;
            ::SetWindowPos(pItem->m_hWnd, nullptr, rcDocument.left, rcDocument.top, rcDocument.Width(),
                rcDocument.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
        }
        if (CKitTabManagerItem* pSelected = pGroup->GetSelectedItem()) {
            if (pSelected->m_hWnd != nullptr)
                ::SetWindowPos(pSelected->m_hWnd, HWND_TOP, rcDocument.left, rcDocument.top, rcDocument.Width(),
                    rcDocument.Height(), SWP_NOACTIVATE);
        }
    }
    Invalidate(FALSE);
}

void CKitTabClientWnd::OnPaintClient()
{
    PAINTSTRUCT ps;
    HDC hPaint = ::BeginPaint(m_hWnd, &ps);
    CRect rc;
    GetClientRect(&rc);
    {
        // The inner block ends the buffer's life before EndPaint, because the buffer draws through
        // hPaint, which is no longer valid after that call.
        CKitBufferDC dc(hPaint, rc);
        dc.FillSolidRect(rc, ::GetSysColor(COLOR_APPWORKSPACE));
        for (CWorkspace* pGroup : m_arrGroups)
            m_paintManager.DrawTabControl(pGroup, &dc, pGroup->m_rcGroup);
    }
    ::EndPaint(m_hWnd, &ps);
}

CKitTabClientWnd::CWorkspace* CKitTabClientWnd::GroupFromPoint(CPoint pt) const
{
    for (CWorkspace* pGroup : m_arrGroups) {
        if (pGroup->m_rcGroup.PtInRect(pt))
            return pGroup;
    }
    // A point on a splitter lies in no group.
    return nullptr;
}

BEGIN_MESSAGE_MAP(CKitTabClientWnd, CWnd)
    ON_MESSAGE(kIdleUpdateMessage, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

LRESULT CKitTabClientWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    // Catches changes that came without an MDI message, such as a new title or a document window
    // that was destroyed directly.
    UpdateContents();
    return Default();
}

LRESULT CKitTabClientWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaintClient();
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased. OnPaintClient fills the whole client itself, and
        // erasing first would make it flicker.
        return TRUE;
    case WM_SIZE: {
        // Default handling comes first, since it may size children itself; Reposition then has the
        // last word.
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        Reposition();
        return lResult;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        // The click can end in closing documents, their group or this window, so nothing but the
        // return follows it.
        if (CWorkspace* pGroup = GroupFromPoint(pt))
            pGroup->PerformClick(m_hWnd, pt);
        return 0;
    }
    case WM_MOUSEMOVE: {
        const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        // Groups the pointer is not in are given (-1, -1), a point outside them, so that a tab
        // highlighted there before can lose its highlight.
        for (CWorkspace* pGroup : m_arrGroups)
            pGroup->PerformMouseMove(m_hWnd, pGroup->m_rcGroup.PtInRect(pt) ? pt : CPoint(-1, -1));
        return 0;
    }
    case WM_MDICREATE:
    case WM_MDIDESTROY:
    case WM_MDIACTIVATE:
    case WM_MDINEXT:
    case WM_MDIRESTORE:
    case WM_MDIMAXIMIZE: {
        // The child list and the active document show the outcome only after default handling. Its
        // result is kept for the sender, who gets the new window from WM_MDICREATE this way.
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        UpdateContents();
        return lResult;
    }
    case WM_MDITILE:
    case WM_MDICASCADE:
    case WM_MDIICONARRANGE:
        // The groups place the documents; arranging them would undo it.
        return 0;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---- group actions ----

CString AFXAPI CKitTabClientWnd::GetActionCaption(UINT nId)
{
    // A string from the resources wins, so translations apply; the English texts below are the
    // fallback, and an unknown id gives an empty caption.
    CString str = CKitResourceManager::Instance()->LoadString(nId);
    if (!str.IsEmpty())
        return str;
    switch (nId) {
    case KIT_ID_WORKSPACE_MOVEPREVIOUS: return L"Move to P&revious Tab Group";
    case KIT_ID_WORKSPACE_MOVENEXT: return L"Move to &Next Tab Group";
    case KIT_ID_WORKSPACE_NEWHORIZONTAL: return L"New Hori&zontal Tab Group";
    case KIT_ID_WORKSPACE_NEWVERTICAL: return L"New &Vertical Tab Group";
    case KIT_ID_WORKSPACE_CANCEL: return L"&Cancel";
    default: return CString();
    }
}

BOOL CKitTabClientWnd::IsActionAvailable(UINT nId, CKitTabManagerItem** ppItem) const
{
    if (!m_bGroupsEnabled || GetSafeHwnd() == nullptr)
        return FALSE;
    // The actions concern the active document, so without one, or without a tab for it, none is
    // available.
    auto hActive = reinterpret_cast<HWND>(::SendMessageW(m_hWnd, WM_MDIGETACTIVE, 0, 0));
    if (hActive == nullptr)
        return FALSE;
    CWorkspace* pGroup = nullptr;
    CKitTabManagerItem* pItem = FindItemByWindow(hActive, &pGroup);
    if (pItem == nullptr)
        return FALSE;
    // Filled in before the action itself is judged, so the item can be set although the result is
    // FALSE.
    if (ppItem != nullptr)
        *ppItem = pItem;
    const int nIndex = FindGroupIndex(pGroup);
    const BOOL bOneGroup = GetGroupCount() == 1;
    switch (nId) {
    case KIT_ID_WORKSPACE_MOVEPREVIOUS:
        return nIndex > 0;
    case KIT_ID_WORKSPACE_MOVENEXT:
        return nIndex < GetGroupCount() - 1;
    // Groups lie in one direction only, so a new one is allowed from a single group or along the
    // direction in use. The group needs a second document, or splitting would just empty it.
    case KIT_ID_WORKSPACE_NEWHORIZONTAL:
        return (bOneGroup || m_bHorizontal) && CountDocuments(pGroup) > 1;
    case KIT_ID_WORKSPACE_NEWVERTICAL:
        return (bOneGroup || !m_bHorizontal) && CountDocuments(pGroup) > 1;
    default:
        return TRUE;
    }
}

BOOL CKitTabClientWnd::ExecuteAction(UINT nId)
{
    CKitTabManagerItem* pItem = nullptr;
    // The range leaves out the cancel command. A TRUE answer also vouches for the neighbouring
    // group, so the index minus or plus one used below exists.
    if (nId < KIT_ID_WORKSPACE_MOVEPREVIOUS || nId > KIT_ID_WORKSPACE_NEWVERTICAL || !IsActionAvailable(nId, &pItem))
        return FALSE;
    auto* pGroup = static_cast<CWorkspace*>(pItem->m_pManager);
    const int nIndex = FindGroupIndex(pGroup);
    switch (nId) {
    case KIT_ID_WORKSPACE_MOVEPREVIOUS:
        MoveToGroup(pItem, GetGroupAt(nIndex - 1), kitDropIntoGroup);
        break;
    case KIT_ID_WORKSPACE_MOVENEXT:
        MoveToGroup(pItem, GetGroupAt(nIndex + 1), kitDropIntoGroup);
        break;
    case KIT_ID_WORKSPACE_NEWHORIZONTAL:
        MoveToGroup(pItem, pGroup, kitDropNewBelow);
        break;
    default:
        MoveToGroup(pItem, pGroup, kitDropNewRight);
        break;
    }
    // The manager is read again because the move changed it. The former group may already be
    // deleted if that was its last document.
    if (auto* pNewGroup = static_cast<CWorkspace*>(pItem->m_pManager))
        SetActiveGroup(pNewGroup);
    ActivateChild(pItem->m_hWnd);
    return TRUE;
}

BOOL CKitTabClientWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // With pHandlerInfo set the framework only asks who would handle the command, so nothing may
    // be executed and the base class answers.
    if (nID >= KIT_ID_WORKSPACE_MOVEPREVIOUS && nID <= KIT_ID_WORKSPACE_CANCEL && pHandlerInfo == nullptr) {
        if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
            static_cast<CCmdUI*>(pExtra)->Enable(nID == KIT_ID_WORKSPACE_CANCEL || IsActionAvailable(nID));
            return TRUE;
        }
        if (nCode == CN_COMMAND) {
            // Cancel counts as handled but does nothing; it is there to close the drop menu.
            if (nID != KIT_ID_WORKSPACE_CANCEL)
                ExecuteAction(nID);
            return TRUE;
        }
    }
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CKitTabClientWnd::MoveToGroup(CKitTabManagerItem* pItem, CWorkspace* pTarget, int nKind)
{
    auto* pFrom = static_cast<CWorkspace*>(pItem->m_pManager);
    if (pFrom == nullptr || pTarget == nullptr || FindGroupIndex(pTarget) < 0)
        return;
    if (nKind == kitDropIntoGroup && pTarget == pFrom)
        return;
    // With both locks set, layout requests are only noted. A layout in mid-move would call
    // RemoveEmptyGroups and could delete the source group after its last tab was detached, or the
    // new group before it has one.
    m_bRedrawLocked = m_bLayoutLocked = TRUE;
    const COLORREF clrItem = pItem->m_clrItem;
    if (nKind == kitDropIntoGroup) {
        DetachItem(pItem);
        InsertDetachedItem(pTarget, pItem, clrItem);
    } else {
        // The weights become the current extents in pixels, so that the splitter can be subtracted
        // below. When a single group is split in the other direction these are extents of the old
        // one, which does no harm, as only their ratio counts in the layout.
        for (CWorkspace* pGroup : m_arrGroups)
            pGroup->m_dSize = m_bHorizontal ? pGroup->m_rcGroup.Height() : pGroup->m_rcGroup.Width();
        DetachItem(pItem);
        CWorkspace* pNew = CreateGroup(FindGroupIndex(pTarget) + 1);
        InsertDetachedItem(pNew, pItem, clrItem);
        // A target of 1004 with a splitter of 4 gives the new group 500 and leaves the target 500.
        const double dNew = (pTarget->m_dSize - m_nSplitterWidth) * 0.5;
        pTarget->m_dSize = pTarget->m_dSize - dNew - m_nSplitterWidth;
        pNew->m_dSize = dNew;
        // Turning the direction affects the whole client. IsActionAvailable and UpdateDropTarget
        // allow a change of direction only while there is one group.
        m_bHorizontal = nKind == kitDropNewBelow;
    }
    if (pFrom->GetItemCount() > 1) {
        // The document that lay highest in the former group shows there.
        for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild != nullptr;
             hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
            // The moved document is no longer found in this group, so the walk passes over it and
            // stops at the next one below.
            if (CKitTabManagerItem* pOther = pFrom->FindItem(hChild)) {
                pFrom->SetSelectedItem(pOther);
                break;
            }
        }
    }
    m_bRedrawLocked = m_bLayoutLocked = FALSE;
    m_bLayoutPending = TRUE;
    // Runs after both locks are lifted and may delete the source group if the move emptied it, so
    // that group is not used from here on.
    Reposition();
    SyncWorkspaceControl();
}

void CKitTabClientWnd::ShowDropMenu(CPoint ptScreen)
{
    CKitPopupBar* pPopup = CreatePopupBarObject(m_pSite);
    if (pPopup == nullptr) {
        // No popup class installed by the application: a plain popup bar.
        pPopup = static_cast<CKitPopupBar*>(RUNTIME_CLASS(CKitPopupBar)->CreateObject());
        pPopup->SetSite(m_pSite);
    }
    pPopup->GetControls()->Add(new CKitControlWorkspaceActions(), 0);
    CKitControl* pCancel = pPopup->GetControls()->Add(ControlTypeButton, KIT_ID_WORKSPACE_CANCEL);
    if (pCancel != nullptr) {
        pCancel->SetCaption(GetActionCaption(KIT_ID_WORKSPACE_CANCEL));
        pCancel->SetBeginGroup(TRUE);
        pCancel->SetFlags(ControlFlagManualUpdate);
    }
    TrackPopupBar(pPopup, 0, ptScreen.x, ptScreen.y, m_pFrame);
    // Gives back the reference from creation. The menu's loop may have destroyed the client, so no
    // member is touched after it.
    pPopup->InternalRelease();
}

// ---- the drag mark ----

void CKitTabClientWnd::BeginDragTracking()
{
    // Pending paints are carried out before the desktop is locked. A window painting over the
    // inverted mark later would leave traces, because the mark is erased by inverting it again.
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
        ::DispatchMessageW(&msg);
    m_rcMark.SetRectEmpty();
    m_rcMarkLast.SetRectEmpty();
    m_szMarkLast = CSize(0, 0);
    m_pDropTarget = nullptr;
    m_nDropKind = kitDropNone;
    HWND hDesktop = ::GetDesktopWindow();
    // The lock can be refused, for instance while another one is held. The result is remembered,
    // so that the desktop DC is requested to match and only a lock of our own is lifted later.
    m_bLockedUpdate = ::LockWindowUpdate(hDesktop);
    m_hDesktopDC = ::GetDCEx(hDesktop, nullptr,
        DCX_WINDOW | DCX_CACHE | (m_bLockedUpdate ? DCX_LOCKWINDOWUPDATE : 0));
}

void CKitTabClientWnd::EndDragTracking()
{
    // Erasing needs the desktop DC, so it comes before the DC is released. A second call finds
    // neither DC nor lock and does nothing, which matters because DeleteGroup may have ended the
    // drag already.
    DrawDragMark(TRUE);
    if (m_bLockedUpdate)
        ::LockWindowUpdate(nullptr);
    m_bLockedUpdate = FALSE;
    if (m_hDesktopDC != nullptr)
        ::ReleaseDC(::GetDesktopWindow(), m_hDesktopDC);
    m_hDesktopDC = nullptr;
}

void CKitTabClientWnd::DrawDragMark(BOOL bErase)
{
    if (m_hDesktopDC == nullptr)
        return;
    CRect rcScreen = m_rcMark;
    if (!rcScreen.IsRectEmpty())
        ClientToScreen(&rcScreen);
    // Erasing uses a zero thickness, so the old frame is inverted away and no new one is drawn.
    const CSize sz = bErase ? CSize(0, 0)
                            : CSize(::GetSystemMetrics(SM_CXFRAME), ::GetSystemMetrics(SM_CYFRAME));
    HBRUSH hBrush = CreateHalftoneBrush();
    // The last mark is inverted again with the rectangle and thickness it was drawn with, which
    // removes it. Both are then remembered for the next call, in screen coordinates like the
    // desktop DC.
    InvertFrame(m_hDesktopDC, m_rcMarkLast, m_szMarkLast, hBrush);
    InvertFrame(m_hDesktopDC, rcScreen, sz, hBrush);
    ::DeleteObject(hBrush);
    m_rcMarkLast = sz.cx > 0 ? rcScreen : CRect(0, 0, 0, 0);
    m_szMarkLast = sz;
}

void CKitTabClientWnd::UpdateDropTarget(int x, int y, CKitTabManagerItem* pItem)
{
    const CPoint pt(x, y);
    CRect rcClient;
    GetClientRect(&rcClient);
    const CRect rcOld = m_rcMark;
    if (!rcClient.PtInRect(pt)) {
        // Nothing lands outside the client.
        ::SetCursor(m_hCursorNoDrop);
        m_nDropKind = kitDropNone;
        m_pDropTarget = nullptr;
        m_rcMark.SetRectEmpty();
    } else {
        ::SetCursor(m_hCursorDrag);
        // The default inside the client: a drop that meets no strip or edge below opens the menu.
        m_nDropKind = kitDropMenu;
        m_pDropTarget = nullptr;
        m_rcMark.SetRectEmpty();
        const BOOL bOneGroup = GetGroupCount() == 1;
        for (CWorkspace* pGroup : m_arrGroups) {
            // A group's only document cannot be split off from it, as that would leave the group
            // empty. A document from another group may always come.
            const BOOL bCanTake = pGroup != pItem->m_pManager || CountDocuments(pGroup) > 1;
            const CRect& rcArea = pGroup->m_rcGroup;
            // The strip is tested before the edges. Over the tab's own strip this also gives
            // kitDropIntoGroup, which MoveToGroup ignores because the group stays the same.
            if (pGroup->GetHeaderRect().PtInRect(pt)) {
                m_nDropKind = kitDropIntoGroup;
                m_pDropTarget = pGroup;
                m_rcMark = pGroup->GetHeaderRect();
                break;
            }
            // The bottom edge itself lies outside the group: with a bottom of 600, y from 571 to
            // 599 counts and 570 does not. In a corner where both edges are near, the bottom wins,
            // being tested first.
            const int nFromBottom = rcArea.bottom - y;
            if ((bOneGroup || m_bHorizontal) && bCanTake && x >= rcArea.left && x < rcArea.right && nFromBottom >= 1 &&
                nFromBottom < kNewGroupBand) {
                m_nDropKind = kitDropNewBelow;
                m_pDropTarget = pGroup;
                // Marks the lower half, about the area that MoveToGroup will give the new group.
                m_rcMark = CRect(rcArea.left, rcArea.CenterPoint().y, rcArea.right, rcArea.bottom);
                break;
            }
            const int nFromRight = rcArea.right - x;
            if ((bOneGroup || !m_bHorizontal) && bCanTake && y >= rcArea.top && y < rcArea.bottom && nFromRight >= 1 &&
                nFromRight < kNewGroupBand) {
                m_nDropKind = kitDropNewRight;
                m_pDropTarget = pGroup;
                m_rcMark = CRect(rcArea.CenterPoint().x, rcArea.top, rcArea.right, rcArea.bottom);
                break;
            }
        }
    }
    // Redrawn only when the mark has changed, so it does not flicker while the pointer moves
    // inside one target.
    if (m_rcMark != rcOld)
        DrawDragMark(FALSE);
}

// ---- the bar control ----

void CKitTabClientWnd::SetWorkspaceControl(CKitControlTabWorkspace* pControl)
{
    // The link runs both ways, so the former control forgets this client before the new one is
    // connected. Null only disconnects.
    if (m_pWorkspaceControl != nullptr)
        m_pWorkspaceControl->m_pClient = nullptr;
    m_pWorkspaceControl = pControl;
    if (pControl != nullptr) {
        pControl->m_pClient = this;
        pControl->m_bWorkspaceDirty = TRUE;
        SyncWorkspaceControl();
    }
}
