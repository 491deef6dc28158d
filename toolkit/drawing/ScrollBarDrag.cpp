// ScrollBarDrag.cpp: the thumb drag rectangle (see ScrollBarDrag.h).
#include "toolkit/drawing/ScrollBarDrag.h"

#include <utility>

void CalcTrackDragRect(KIT_SCROLLBARTRACKINFO* pSBTrack)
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
