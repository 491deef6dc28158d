// CommandBarServices.cpp: the popup-bar factory and the scroll-bar drag
// rectangle (see CommandBarServices.h).
#include "toolkit/commandbars/CommandBarServices.h"

#include <utility>

namespace {
PFNKITPOPUPBARFACTORY g_pfnPopupBarFactory = nullptr;
} // namespace

void AFXAPI SetPopupBarFactory(PFNKITPOPUPBARFACTORY pfnFactory)
{
    g_pfnPopupBarFactory = pfnFactory;
}

CKitPopupBar* AFXAPI CreatePopupBarObject(CKitCommandBarSite* pSite)
{
    return g_pfnPopupBarFactory != nullptr ? g_pfnPopupBarFactory(pSite) : nullptr;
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
