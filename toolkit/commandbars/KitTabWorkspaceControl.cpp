// KitTabWorkspaceControl.cpp: CKitControlTabWorkspace, one tab group shown
// by a control on a command bar (see KitTabWorkspace.h).
#include "toolkit/commandbars/KitTabWorkspace.h"

#include "platform/ui/DC.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/controls/KitTabAppearanceSet.h"
#include "toolkit/controls/KitToolTipContext.h"

// Sizes, places and paints a group of tabs as one control on a command bar. A tab client, when
// attached, supplies the paint manager that does the measuring, placing and drawing; with no
// client, sizing, drawing and clicks fall back to plain button behaviour. GetSize answers the
// bar's layout, SetRect then places the tabs, and Draw uses the rectangle SetRect stored. The
// dirty flag forces a new placement when the tabs changed but the rectangle did not.
IMPLEMENT_DYNCREATE(CKitControlTabWorkspace, CKitControlButton)

CKitControlTabWorkspace::CKitControlTabWorkspace() : m_bWorkspaceDirty(FALSE)
{
    m_nWidth = 220;
    SetFlags(ControlFlagSkipFocus | ControlFlagNoMovable);
}

CKitTabPaintManager* CKitControlTabWorkspace::GetPaintManager() const
{
    return m_pClient != nullptr ? m_pClient->GetPaintManager() : nullptr;
}

int CKitControlTabWorkspace::GetPosition() const
{
    // Maps the bar's side to the tab side: top 0, left 1, bottom 2, right 3. A floating or popup
    // bar, or no parent, counts as top.
    switch (m_pParent != nullptr ? m_pParent->GetPosition() : barTop) {
    case barBottom:
        return 2;
    case barLeft:
        return 1;
    case barRight:
        return 3;
    default:
        return 0;
    }
}

CSize CKitControlTabWorkspace::GetSize(CDC* pDC)
{
    CKitTabPaintManager* pPaintManager = GetPaintManager();
    if (pPaintManager == nullptr)
        return CKitControlButton::GetSize(pDC);
    // The header height is the thickness across the tabs. With a height of 24 and a static frame
    // it becomes 26, so a top bar gets 220 x 26 and a left bar 26 x 220.
    int h = pPaintManager->GetAppearanceSet()->GetHeaderHeight(this);
    if (CWorkspace::HasStaticFrame())
        h += 2;
    const int nPosition = m_pParent != nullptr ? m_pParent->GetPosition() : barTop;
    if (nPosition == barLeft || nPosition == barRight || nPosition == barPopup)
        return CSize(h, m_nWidth);
    return CSize(m_nWidth, h);
}

void CKitControlTabWorkspace::SetRect(CRect rcControl)
{
    // An unchanged rectangle costs nothing unless Reposition has set the dirty flag.
    if (rcControl == CKitControl::m_rcControl && !m_bWorkspaceDirty)
        return;
    CKitControl::m_rcControl = rcControl;
    m_bWorkspaceDirty = FALSE;
    CKitTabPaintManager* pPaintManager = GetPaintManager();
    if (pPaintManager == nullptr || m_pParent == nullptr || m_pParent->GetSafeHwnd() == nullptr)
        return;
    CClientDC dc(m_pParent);
    pPaintManager->RepositionTabControl(this, &dc, rcControl);
}

void CKitControlTabWorkspace::Draw(CDC* pDC)
{
    CKitTabPaintManager* pPaintManager = GetPaintManager();
    if (pPaintManager == nullptr) {
        CKitControlButton::Draw(pDC);
        return;
    }
    pPaintManager->DrawTabControl(this, pDC, CKitControl::m_rcControl);
}

void CKitControlTabWorkspace::OnClick(BOOL bKeyboard, CPoint pt)
{
    if (m_pClient == nullptr) {
        CKitControlButton::OnClick(bKeyboard, pt);
        return;
    }
    if (bKeyboard || m_pParent == nullptr)
        return;
    m_pClient->m_bLayoutLocked = TRUE;
    m_pClient->m_bRedrawLocked = TRUE;
    // The click may remove this control, and OnRemoved then clears m_pClient, so the locks are
    // released through a local copy.
    CKitTabClientWnd* pClient = m_pClient;
    PerformClick(m_pParent->GetSafeHwnd(), pt);
    pClient->m_bLayoutLocked = FALSE;
    pClient->m_bRedrawLocked = FALSE;
    // What the click changed in the documents is laid out now.
    if (pClient->IsLayoutPending())
        pClient->Reposition();
}

void CKitControlTabWorkspace::OnMouseMove(CPoint point)
{
    if (m_pClient != nullptr && m_pParent != nullptr)
        PerformMouseMove(m_pParent->GetSafeHwnd(), point);
}

void CKitControlTabWorkspace::OnRemoved()
{
    // The link is cut on both sides, but only while the client still points here; a client already
    // given another control keeps it.
    if (m_pClient != nullptr && m_pClient->m_pWorkspaceControl == this) {
        m_pClient->m_pWorkspaceControl = nullptr;
        m_pClient = nullptr;
    }
    CKitControlButton::OnRemoved();
}

INT_PTR CKitControlTabWorkspace::OnToolHitTest(CPoint point, TOOLINFO* pTI)
{
    // With no client the result is -1; a point without a tip to show gives 0.
    if (m_pClient == nullptr)
        return -1;
    CKitTabManagerItem* pItem = HitTest(point);
    CKitTabPaintManager* pPaintManager = GetPaintManager();
    if (pItem == nullptr || pPaintManager->m_toolBehaviour == 0)
        return 0;
    // Mode 2 shows tips only for captions cut short.
    if (pPaintManager->m_toolBehaviour == 2 && pItem->m_nLength >= pItem->m_nNaturalLength)
        return 0;
    const CString strTip = GetItemTooltip(pItem);
    if (!strTip.IsEmpty() && pTI != nullptr && m_pParent != nullptr)
        CKitToolTipContext::FillToolInfo(pTI, m_pParent->GetSafeHwnd(), pItem->GetRect(),
            static_cast<UINT_PTR>(pItem->GetIndex()), strTip);
    return pItem->GetIndex();
}

void CKitControlTabWorkspace::TrackItemDrag(HWND hWnd, CPoint point, CKitTabManagerItem* pItem)
{
    TrackItemClick(hWnd, point, pItem);
}

void CKitControlTabWorkspace::RedrawControl(LPCRECT /*lpRect*/, BOOL /*bAnimate*/)
{
    if (m_pParent != nullptr)
        m_pParent->Redraw();
}

void CKitControlTabWorkspace::Reposition()
{
    if (m_pParent == nullptr)
        return;
    m_pParent->Relayout();
    // Set after Relayout, because a SetRect made during it would clear the flag and the call below
    // would then return early.
    m_bWorkspaceDirty = TRUE;
    SetRect(CKitControl::m_rcControl);
}
