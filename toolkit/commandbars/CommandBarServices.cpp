// CommandBarServices.cpp: the popup-bar factory, menus shown as popup bars
// and the hand-over of that road to the controls below, and of the tool
// bar's loading to the resource manager (see CommandBarServices.h).
#include "toolkit/commandbars/CommandBarServices.h"

#include "platform/ui/Menu.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/KitToolBar.h"
#include "toolkit/controls/KitControlServices.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/drawing/ResourceManager.h"

namespace {
PFNKITPOPUPBARFACTORY g_pfnPopupBarFactory = nullptr;

// The resource manager's tool-bar loading: the bar's buttons and icons from
// its tool-bar resource.
BOOL LoadToolBarFromResource(CKitToolBar* pToolBar, UINT nIDResource)
{
    return pToolBar->LoadToolBarResource(nIDResource, TRUE);
}
} // namespace

void AFXAPI InstallCommandBarServices()
{
    SetKitPopupMenuTracker(&TrackToolkitPopupMenu);
    CKitResourceManager::SetToolBarLoader(&LoadToolBarFromResource);
}

void AFXAPI SetPopupBarFactory(PFNKITPOPUPBARFACTORY pfnFactory)
{
    g_pfnPopupBarFactory = pfnFactory;
}

CKitPopupBar* AFXAPI CreatePopupBarObject(CKitCommandBarSite* pSite)
{
    return g_pfnPopupBarFactory != nullptr ? g_pfnPopupBarFactory(pSite) : nullptr;
}

BOOL TrackToolkitPopupMenu(CMenu* pMenu, UINT nFlags, int x, int y, CWnd* pWnd, int nIDBitmap, BOOL bNoNotify)
{
    if (CKitPaintManager::GetCurrent() == nullptr)
        SetGlobalPaintManager(0);
    if (CKitPaintManager::GetCurrent() == nullptr)
        return pMenu->TrackPopupMenu(nFlags, x, y, pWnd, nullptr);
    CKitPopupBar* pPopup = CreatePopupBarObject(nullptr);
    if (pPopup == nullptr)
        return pMenu->TrackPopupMenu(nFlags, x, y, pWnd, nullptr);
    if (nIDBitmap > 0) {
        CKitImageManager* pImageManager = new CKitImageManager();
        UINT nIDs = 0;
        pImageManager->SetIconsFromToolBarResource(static_cast<UINT>(nIDBitmap), nullptr, nIDs);
        pPopup->SetImageManager(pImageManager);
    }
    if (!pPopup->FillFromMenu(pMenu, TRUE)) {
        pPopup->InternalRelease();
        return 0;
    }
    const int result = TrackPopupBar(pPopup, bNoNotify ? (nFlags | TPM_NONOTIFY) : nFlags, x, y, pWnd);
    pPopup->InternalRelease();
    return static_cast<BOOL>(result);
}
