// CommandBarServices.cpp: the current paint manager, popup-bar factory and
// scroll-bar drag rectangle (see CommandBarServices.h).
#include "toolkit/commandbars/CommandBarServices.h"

#include <utility>

#include "toolkit/drawing/ImageManager.h"

namespace {
CKitPaintManager* g_pCurrentPaintManager = nullptr;
PFNKITPAINTMANAGERFACTORY g_pfnPaintManagerFactory = nullptr;
PFNKITPOPUPBARFACTORY g_pfnPopupBarFactory = nullptr;
} // namespace

CKitPaintManager* AFXAPI CKitPaintManager::GetCurrent()
{
    return g_pCurrentPaintManager;
}

void AFXAPI CKitPaintManager::SetCurrent(CKitPaintManager* pPaintManager)
{
    CKitPaintManager* pOld = std::exchange(g_pCurrentPaintManager, pPaintManager);
    if (pOld != nullptr && pOld != pPaintManager)
        pOld->InternalRelease();
}

void AFXAPI SetGlobalPaintManager(int nThemeId)
{
    if (g_pfnPaintManagerFactory == nullptr)
        return;
    CKitPaintManager* pPaintManager = g_pfnPaintManagerFactory(nThemeId);
    if (pPaintManager == nullptr)
        return;
    pPaintManager->SetCurrentTheme(nThemeId);
    CKitPaintManager::SetCurrent(pPaintManager);
}

void AFXAPI ReleaseGlobalPaintManager()
{
    CKitPaintManager::SetCurrent(nullptr);
}

void AFXAPI SetPaintManagerFactory(PFNKITPAINTMANAGERFACTORY pfnFactory)
{
    g_pfnPaintManagerFactory = pfnFactory;
}

void AFXAPI SetPopupBarFactory(PFNKITPOPUPBARFACTORY pfnFactory)
{
    g_pfnPopupBarFactory = pfnFactory;
}

CKitPopupBar::~CKitPopupBar()
{
    SetImageManager(nullptr);
}

void CKitPopupBar::SetImageManager(CKitImageManager* pImageManager)
{
    CKitImageManager* pOld = std::exchange(m_pImageManager, pImageManager);
    if (pOld != nullptr)
        pOld->InternalRelease();
}

CKitPopupBar* AFXAPI CreatePopupBarObject(CKitCommandBars* pCommandBars)
{
    return g_pfnPopupBarFactory != nullptr ? g_pfnPopupBarFactory(pCommandBars) : nullptr;
}

UINT AFXAPI TrackPopupBar(CKitPopupBar* pPopup, UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT rcExclude,
    CWnd* pSiteOwner)
{
    if (pPopup == nullptr)
        return 0;
    return pPopup->Track(nFlags, x, y, pWnd, rcExclude, pSiteOwner);
}

void AFXAPI CalcTrackDragRect(KIT_SCROLLBARTRACKINFO* pSBTrack)
{
    const KIT_SCROLLBARPOSINFO* p = pSBTrack->pSBInfo;
    int thickness = p->pxRight - p->pxLeft;
    int thumb = ::GetSystemMetrics(p->fVert ? SM_CYVTHUMB : SM_CXHTHUMB);
    RECT rc;
    rc.left = p->pxLeft - 8 * thickness;
    rc.right = p->pxRight + 8 * thickness;
    rc.top = p->pxTop - 2 * thumb;
    rc.bottom = p->pxBottom + 2 * thumb;
    if (!p->fVert) {
        // The position record names the bar's axes as for a vertical bar.
        std::swap(rc.left, rc.top);
        std::swap(rc.right, rc.bottom);
    }
    pSBTrack->rcTrack = rc;
}
