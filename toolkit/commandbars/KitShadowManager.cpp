// KitShadowManager.cpp: the shadow windows of popups (see the header).
#include "toolkit/commandbars/KitShadowManager.h"

#include <cstring>
#include <vector>

#include "platform/ui/DC.h"
#include "platform/ui/MessageMap.h"
#include "toolkit/commandbars/ShadowMath.h"
#include "toolkit/drawing/ColorManager.h"
#include "toolkit/drawing/DibCanvas.h"

namespace {
const int kKindShowAlways = 0x01;  // shown whatever the system says; the lighter shadow
const int kKindExcludeOwner = 0x02;  // the owner control's rectangle is cut out
const UINT kShowFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER;
const UINT kOffsetFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;

shadowmath::Rect ToMath(const CRect& rc)
{
    return {rc.left, rc.top, rc.right, rc.bottom};
}

CRect FromMath(const shadowmath::Rect& rc)
{
    return CRect(rc.left, rc.top, rc.right, rc.bottom);
}

// A null window gives an empty rectangle, which ExcludeRect then ignores because it meets nothing.
CRect WindowRectOf(HWND hWnd)
{
    CRect rc(0, 0, 0, 0);
    if (hWnd != nullptr)
        ::GetWindowRect(hWnd, &rc);
    return rc;
}
} // namespace

// ---- the manager ----

CKitShadowManager::CKitShadowManager()
    : m_bSaveBitsClass(TRUE), m_pfnUpdateLayeredWindow(nullptr), m_bAlphaShadows(FALSE), m_nShadowKind(0),
      m_clrShadow(0)
{
    HMODULE hUser32 = ::GetModuleHandleW(L"USER32");
    if (hUser32 != nullptr)
        m_pfnUpdateLayeredWindow = reinterpret_cast<PFNUPDATELAYEREDWINDOW>(
            reinterpret_cast<void*>(::GetProcAddress(hUser32, "UpdateLayeredWindow")));
    // Alpha shadows need both enough colours and the layered-window call. Otherwise SetShadow
    // makes no shadows unless kKindShowAlways is set, and those are painted solid.
    m_bAlphaShadows = !CKitColorManager::IsLowColor() && m_pfnUpdateLayeredWindow != nullptr;
}

CKitShadowManager::~CKitShadowManager()
{
    // Every shadow holds a reference, so none is left here.
}

void CKitShadowManager::SetShadow(CWnd* pOwner, const CRect& rcExclude, int nGroup)
{
    if (pOwner == nullptr || pOwner->GetSafeHwnd() == nullptr)
        return;
    // kKindShowAlways skips both tests below: the one for alpha support and the one for the
    // system's drop-shadow setting. A setting that cannot be read counts as off.
    if ((m_nShadowKind & kKindShowAlways) == 0) {
        if (!m_bAlphaShadows)
            return;
        BOOL bDropShadow = FALSE;
        if (!::SystemParametersInfoW(SPI_GETDROPSHADOW, 0, &bDropShadow, 0) || !bDropShadow)
            return;
    }
    CRect rcOwner;
    pOwner->GetWindowRect(&rcOwner);
    CreateShadow(shadowmath::kBottomBand, rcOwner, rcExclude, pOwner, FALSE, nGroup);
    CreateShadow(shadowmath::kRightBand, rcOwner, rcExclude, pOwner, FALSE, nGroup);
    // GetWindowRgn copies into a region that must already exist. Only an owner with a complex
    // region, such as one with cut corners, gets the corner piece; a plain rectangle or no region
    // does not.
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    if (::GetWindowRgn(pOwner->GetSafeHwnd(), hRgn) == COMPLEXREGION)
        CreateShadow(shadowmath::kCornerPixel, rcOwner, rcExclude, pOwner, FALSE, nGroup);
    ::DeleteObject(hRgn);
}

void CKitShadowManager::SetControlShadow(const CRect& rc, CWnd* pPopup)
{
    // Both flags are required: kind 3 passes, while kind 1 or 2 alone returns here.
    if ((m_nShadowKind & (kKindShowAlways | kKindExcludeOwner)) != (kKindShowAlways | kKindExcludeOwner))
        return;
    // The bands lie along the control's rectangle but belong to the popup, so they hide and go
    // with it. Being fixed, they stay put when OffsetShadow moves the popup's other shadows.
    CreateShadow(shadowmath::kBottomBand, rc, CRect(0, 0, 0, 0), pPopup, TRUE, 0);
    CreateShadow(shadowmath::kRightBand, rc, CRect(0, 0, 0, 0), pPopup, TRUE, 0);
}

CKitShadowManager::CShadowWnd* CKitShadowManager::CreateShadow(int nKind, CRect rcOwner, CRect rcExclude,
    CWnd* pOwner, BOOL bFixed, int nGroup)
{
    CShadowWnd* pShadow = new CShadowWnd(this, nKind);
    pShadow->m_bFixed = bFixed;
    pShadow->m_nGroup = nGroup;
    // Set before Position, which takes the window's parent from it and whose resize reaches
    // OnSize, where a layered band is drawn only if it has an owner.
    pShadow->m_hWndOwner = pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr;
    if (!pShadow->Position(rcOwner)) {
        // A shadow whose window cannot be made is not shown at all.
        delete pShadow;
        return nullptr;
    }
    // The band must have its final rectangle before any cut is made, since ExcludeRect works in
    // coordinates of the window as it then stands.
    pShadow->AdjustToNeighbours();
    m_lstShadow.AddTail(pShadow);

    if ((m_nShadowKind & kKindExcludeOwner) != 0)
        pShadow->ExcludeRect(rcExclude);
    // The new shadow is already in the list, so this also cuts its own owner's rectangle out of
    // it, along with those of the other owners in its group.
    for (POSITION pos = m_lstShadow.GetHeadPosition(); pos != nullptr;) {
        CShadowWnd* pOther = m_lstShadow.GetNext(pos);
        if (pOther->m_hWndOwner == nullptr || pOther->m_nGroup != nGroup)
            continue;
        // The corner piece is spared its own owner's rectangle, as that cut would remove whatever
        // part of it lies inside.
        if (nKind == shadowmath::kCornerPixel && pOther->m_hWndOwner == pShadow->m_hWndOwner)
            continue;
        pShadow->ExcludeRect(WindowRectOf(pOther->m_hWndOwner));
    }

    // A shadow follows its owner into the topmost band of windows; otherwise a topmost popup's
    // shadow could end up behind windows the popup covers.
    const BOOL bTopMost = pShadow->m_hWndOwner != nullptr &&
        (::GetWindowLongPtrW(pShadow->m_hWndOwner, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    pShadow->SetWindowPos(bTopMost ? &CWnd::wndTopMost : &CWnd::wndTop, 0, 0, 0, 0, kShowFlags);
    CKitHookManager::Instance().SetHook(pShadow->m_hWndOwner, pShadow);
    return pShadow;
}

void CKitShadowManager::DestroyShadow(CShadowWnd* pShadow)
{
    if (pShadow == nullptr)
        return;
    if (pShadow->GetSafeHwnd() != nullptr)
        pShadow->ShowWindow(SW_HIDE);
    // With no owner and no place in the list, the shadow cannot be found by the other methods
    // while its window is being destroyed.
    pShadow->m_hWndOwner = nullptr;
    POSITION pos = m_lstShadow.Find(pShadow);
    if (pos != nullptr)
        m_lstShadow.RemoveAt(pos);
    if (pShadow->GetSafeHwnd() != nullptr)
        pShadow->DestroyWindow();
    delete pShadow;  // may release the last reference on this manager
}

void CKitShadowManager::RemoveShadow(CWnd* pOwner)
{
    HWND hWndOwner = pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr;
    if (hWndOwner == nullptr)
        return;
    InternalAddRef();  // the last shadow may hold the last reference
    for (POSITION pos = m_lstShadow.GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on before DestroyShadow removes this entry, so the walk stays valid.
        CShadowWnd* pShadow = m_lstShadow.GetNext(pos);
        if (pShadow->m_hWndOwner != hWndOwner)
            continue;
        // Unhooked before it is deleted, so that no later message of the owner is sent to a freed
        // shadow.
        CKitHookManager::Instance().RemoveHook(hWndOwner, pShadow);
        DestroyShadow(pShadow);
    }
    InternalRelease();
}

void CKitShadowManager::OffsetShadow(CWnd* pOwner, int dx, int dy)
{
    HWND hWndOwner = pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr;
    if (hWndOwner == nullptr)
        return;
    const bool bRightToLeft = (::GetWindowLongPtrW(hWndOwner, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    for (POSITION pos = m_lstShadow.GetHeadPosition(); pos != nullptr;) {
        CShadowWnd* pShadow = m_lstShadow.GetNext(pos);
        if (pShadow->m_hWndOwner != hWndOwner || pShadow->GetSafeHwnd() == nullptr || pShadow->m_bFixed)
            continue;
        // The region was cut for the old place and size and would hide the wrong pixels after the
        // move.
        if (pShadow->m_bHasRegion) {
            pShadow->SetWindowRgn(nullptr, FALSE);
            pShadow->m_bHasRegion = FALSE;
        }
        const CRect rc = WindowRectOf(pShadow->GetSafeHwnd());
        // Offset takes and answers left, top, width and height, not right and bottom, hence the
        // converted rectangle. A changed size brings a WM_SIZE, which redraws a layered band.
        const shadowmath::Placement p = shadowmath::Offset(pShadow->m_nKind,
            {rc.left, rc.top, rc.Width(), rc.Height()}, dx, dy, bRightToLeft);
        pShadow->SetWindowPos(nullptr, p.x, p.y, p.cx, p.cy, kOffsetFlags);
    }
}

// ---- one shadow window ----

BEGIN_MESSAGE_MAP(CKitShadowManager::CShadowWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CKitShadowManager::CShadowWnd::CShadowWnd(CKitShadowManager* pManager, int nKind)
    : m_nKind(nKind), m_bHasRegion(FALSE), m_hWndOwner(nullptr), m_nGroup(0), m_bFixed(FALSE), m_pManager(pManager)
{
    // Each shadow keeps its manager alive; the destructor gives this reference back as its last
    // step, since that may delete the manager.
    m_pManager->InternalAddRef();
}

CKitShadowManager::CShadowWnd::~CShadowWnd()
{
    CKitHookManager::Instance().RemoveAll(this);
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    m_pManager->InternalRelease();
}

BOOL CKitShadowManager::CShadowWnd::Position(CRect rcOwner)
{
    const BOOL bAlpha = m_pManager->m_bAlphaShadows;
    if (GetSafeHwnd() == nullptr) {
        LPCTSTR lpszClass = AfxRegisterWndClass(m_pManager->m_bSaveBitsClass ? CS_SAVEBITS | CS_OWNDC : 0,
            ::LoadCursorW(nullptr, IDC_ARROW));
        HWND hWndParent = m_hWndOwner != nullptr ? ::GetParent(m_hWndOwner) : nullptr;
        // The window is made hidden and 0 by 0; CreateShadow shows it once it is placed and cut.
        // The layered style chosen here later decides between UpdateLayered and the solid fill.
        if (!CreateEx(bAlpha ? WS_EX_LAYERED | WS_EX_TOOLWINDOW : WS_EX_TOOLWINDOW, lpszClass, L"", WS_POPUP, 0, 0,
                0, 0, hWndParent, nullptr))
            return FALSE;
    }
    SetWindowRgn(nullptr, FALSE);
    m_bHasRegion = FALSE;
    const CRect rc = FromMath(shadowmath::BandRect(m_nKind, ToMath(rcOwner), shadowmath::Thickness(bAlpha != FALSE)));
    SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    return TRUE;
}

void CKitShadowManager::CShadowWnd::AdjustToNeighbours()
{
    // The corner piece keeps its place; only the bands are fitted to the shadows already there,
    // whichever owner or group those belong to.
    if (m_nKind == shadowmath::kCornerPixel)
        return;
    std::vector<shadowmath::Neighbour> neighbours;
    for (POSITION pos = m_pManager->m_lstShadow.GetHeadPosition(); pos != nullptr;) {
        CShadowWnd* pOther = m_pManager->m_lstShadow.GetNext(pos);
        if (pOther != this && pOther->GetSafeHwnd() != nullptr)
            neighbours.push_back({pOther->m_nKind, ToMath(WindowRectOf(pOther->GetSafeHwnd()))});
    }
    const CRect rcOld = WindowRectOf(GetSafeHwnd());
    const CRect rc = FromMath(shadowmath::AdjustToNeighbours(m_nKind, ToMath(rcOld), neighbours));
    if (rc != rcOld)
        SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

void CKitShadowManager::CShadowWnd::ExcludeRect(CRect rc)
{
    CRect rcWindow = WindowRectOf(GetSafeHwnd());
    CRect rcCut;
    if (!rcCut.IntersectRect(&rcWindow, &rc))
        return;
    // A region counts from the window's own corner. For a band at (100,200)-(300,204) and a
    // rectangle (250,150)-(400,400), the overlap (250,200)-(300,204) becomes (150,0)-(200,4), and
    // the left 150 pixels stay visible.
    rcCut.OffsetRect(-rcWindow.left, -rcWindow.top);
    // Each cut keeps the ones before it: a band may fall on more than one
    // related window.
    HRGN hRgn = ::CreateRectRgn(0, 0, rcWindow.Width(), rcWindow.Height());
    if (m_bHasRegion)
        ::GetWindowRgn(GetSafeHwnd(), hRgn);
    HRGN hCut = ::CreateRectRgnIndirect(&rcCut);
    ::CombineRgn(hRgn, hRgn, hCut, RGN_DIFF);
    ::DeleteObject(hCut);
    // Once SetWindowRgn succeeds the system owns the region, so it is deleted here only on
    // failure.
    if (!::SetWindowRgn(GetSafeHwnd(), hRgn, FALSE))
        ::DeleteObject(hRgn);
    m_bHasRegion = TRUE;
}

int CKitShadowManager::CShadowWnd::OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam,
    LRESULT& /*lResult*/)
{
    switch (nMessage) {
    case WM_SHOWWINDOW:
        // SW_SHOWNA shows the band without activating it, so the popup or its owner keeps the
        // focus.
        ShowWindow(wParam ? SW_SHOWNA : SW_HIDE);
        break;
    case WM_WINDOWPOSCHANGED: {
        // An owner hidden or shown by SetWindowPos gets no WM_SHOWWINDOW.
        const WINDOWPOS* pPos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if ((pPos->flags & SWP_HIDEWINDOW) != 0)
            ShowWindow(SW_HIDE);
        else if ((pPos->flags & SWP_SHOWWINDOW) != 0)
            ShowWindow(SW_SHOWNA);
        break;
    }
    case WM_DESTROY:
        CKitHookManager::Instance().RemoveHook(hWnd, this);
        m_pManager->DestroyShadow(this);  // deletes this
        break;
    default:
        break;
    }
    // After WM_DESTROY this object is already deleted, so nothing here may read a member.
    return 0;
}

void CKitShadowManager::CShadowWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if ((GetExStyle() & WS_EX_LAYERED) != 0)
        dc.FillSolidRect(rc, 0);
    else
        dc.FillSolidRect(rc, GetKitColor(COLOR_BTNSHADOW));
}

void CKitShadowManager::CShadowWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // Creation at 0 by 0 has nothing to draw; the first image is made when Position gives the
    // window its real size.
    if ((GetExStyle() & WS_EX_LAYERED) != 0 && cx > 0 && cy > 0 && m_pManager->m_pfnUpdateLayeredWindow != nullptr &&
        m_hWndOwner != nullptr)
        UpdateLayered(cx, cy);
}

void CKitShadowManager::CShadowWnd::UpdateLayered(int cx, int cy)
{
    // BandPixels has to answer at least cx times cy values, because the copy below takes as many
    // as the canvas holds.
    const std::vector<uint32_t> pixels = shadowmath::BandPixels(m_nKind, cx, cy, m_pManager->m_clrShadow,
        (m_pManager->m_nShadowKind & kKindShowAlways) != 0);
    CKitDibCanvas canvas(cx, cy);
    if (!canvas.IsValid())
        return;
    // The band's rows run from the top, as the canvas's do.
    std::memcpy(canvas.Pixels(), pixels.data(), sizeof(uint32_t) * canvas.Count());
    SIZE size = {cx, cy};
    POINT ptSource = {0, 0};
    // AC_SRC_ALPHA uses each pixel's own alpha and expects colours already multiplied by it; the
    // constant 255 adds no further fading.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // The null position leaves the window where SetWindowPos put it; only its size and image are
    // updated.
    m_pManager->m_pfnUpdateLayeredWindow(GetSafeHwnd(), nullptr, nullptr, &size, canvas.Handle(), &ptSource, 0, &blend,
        ULW_ALPHA);
}
