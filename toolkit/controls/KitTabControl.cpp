// KitTabControl.cpp: the tab strip window (see KitTabControl.h).
#include "toolkit/controls/KitTabControl.h"

#include "platform/ui/DC.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/ImageManager.h"

// ---- The drop target ------------------------------------------------------------------------

DROPEFFECT CKitTabControl::CDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
    CPoint point)
{
    // Entering the strip is handled like a move over it, so the tab under the cursor is switched
    // to by the very first drag message.
    return OnDragOver(pWnd, pDataObject, dwKeyState, point);
}

DROPEFFECT CKitTabControl::CDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint point)
{
    CKitTabManagerItem* pItem = m_pControl->HitTest(point);
    // Drag messages keep coming while the mouse is held still. Skipping the selected tab keeps
    // them from running OnItemClick again and again for the same tab.
    if (pItem != nullptr && pItem != m_pControl->GetSelectedItem())
        m_pControl->OnItemClick(pItem);
    return DROPEFFECT_NONE;
}

// ---- The window ---------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CKitTabControl, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_KEYDOWN()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_GETDLGCODE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CKitTabControl::CKitTabControl() : m_dropTarget(this), m_pImageManager(nullptr)
{
    m_paintManager.AddManager(this);
}

CKitTabControl::~CKitTabControl()
{
    m_paintManager.RemoveManager(this);
    // WM_DESTROY arrives during this call and OnDestroy revokes m_dropTarget, so the window has to
    // go here, while the members still exist.
    DestroyWindow();
}

BOOL CKitTabControl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The class needs no background brush, because OnEraseBkgnd skips erasing and OnPaint draws
    // the whole client rectangle.
    LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr);
    if (!CWnd::Create(lpszClass, nullptr, dwStyle, rect, pParentWnd, nID))
        return FALSE;
    // Without OLE on this thread the strip works, only drags pass over it.
    m_dropTarget.Register(this);
    return TRUE;
}

void CKitTabControl::OnDestroy()
{
    // OLE ties the registration to the window handle, so it is withdrawn while that handle is
    // still valid.
    m_dropTarget.Revoke();
    CWnd::OnDestroy();
}

CKitTabPaintManager* CKitTabControl::GetPaintManager() const
{
    return &m_paintManager;
}

void CKitTabControl::Reposition()
{
    // Tabs added or changed before Create also end up here. With no window there is nothing to
    // measure with, so the layout waits for a later call such as the one from OnSize.
    if (GetSafeHwnd() == nullptr)
        return;
    CRect rc;
    CWnd::GetClientRect(&rc);
    CClientDC dc(this);
    m_paintManager.RepositionTabControl(this, &dc, rc);
    Invalidate(FALSE);
}

void CKitTabControl::RedrawControl(LPCRECT lpRect, BOOL)
{
    if (GetSafeHwnd() != nullptr)
        InvalidateRect(lpRect, FALSE);
}

BOOL CKitTabControl::DrawIcon(CDC* pDC, CPoint pt, CKitTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) const
{
    // Without a tab the question is only whether an image manager is set; nothing is looked up or
    // drawn.
    if (pItem == nullptr)
        return m_pImageManager != nullptr;
    // A new tab has image index -1 and so shows no icon until an index is set.
    if (m_pImageManager == nullptr || pItem->m_nImageIndex < 0)
        return FALSE;
    CKitImageManagerIcon* pImage = m_pImageManager->GetImage(UINT(pItem->m_nImageIndex), szIcon.cx);
    if (pImage == nullptr)
        return FALSE;
    // With bDraw FALSE the same lookup only tells whether the tab has an icon, so measuring and
    // drawing agree.
    if (bDraw)
        pItem->DrawImage(pDC, CRect(pt, szIcon), pImage);
    return TRUE;
}

BOOL CKitTabControl::HasFocus() const
{
    return GetSafeHwnd() != nullptr && ::GetFocus() == m_hWnd;
}

void CKitTabControl::OnPaint()
{
    CPaintDC paintDC(this);
    CRect rc;
    CWnd::GetClientRect(&rc);
    CKitBufferDC dc(paintDC.m_hDC, rc);
    m_paintManager.DrawTabControl(this, &dc, rc);
}

BOOL CKitTabControl::OnEraseBkgnd(CDC*)
{
    // TRUE tells Windows the background is done; erasing before OnPaint covers the same area would
    // only flicker.
    return TRUE;
}

void CKitTabControl::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    Reposition();
}

void CKitTabControl::OnLButtonDown(UINT, CPoint point)
{
    // Only a strip created as a tab stop takes the focus on a click.
    if (GetStyle() & WS_TABSTOP)
        SetFocus();
    // This may run a track loop until the button is released, and the window may be destroyed
    // meanwhile, so nothing follows it.
    PerformClick(m_hWnd, point);
}

void CKitTabControl::OnMouseMove(UINT, CPoint point)
{
    PerformMouseMove(m_hWnd, point);
}

void CKitTabControl::OnMouseLeave()
{
    // The point (-1, -1) lies outside the client rectangle, so HitTest finds no tab and the
    // highlight is taken off.
    PerformMouseMove(m_hWnd, CPoint(-1, -1));
}

void CKitTabControl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The qualified name is needed, as the handler of this class hides the manager's method. Keys
    // the manager does not use go to the base class.
    if (!CKitTabManager::OnKeyDown(m_hWnd, nChar))
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CKitTabControl::OnSetFocus(CWnd*)
{
    // HasFocus now answers differently than at the last paint, so the strip is drawn again.
    Invalidate(FALSE);
}

void CKitTabControl::OnKillFocus(CWnd*)
{
    Invalidate(FALSE);
}

UINT CKitTabControl::OnGetDlgCode()
{
    // In a dialog the arrow keys would otherwise move the focus between controls and not reach
    // OnKeyDown.
    return DLGC_WANTARROWS;
}
