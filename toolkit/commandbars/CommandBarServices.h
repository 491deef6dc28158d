// CommandBarServices.h: what the drawing services and controls use of the
// command bars — the process-wide command-bar paint manager (PaintManager.h),
// the factory of popup bars made for a menu, and the scroll-bar thumb drag
// rectangle. Until the popup bars install their factory (KitPopupBar.h), no
// popup bar can be made and callers take their plain platform road.
#pragma once
#include <windows.h>

#include "platform/core/CmdTarget.h"
#include "toolkit/commandbars/themes/PaintManager.h"

class CKitCommandBarSite;
class CKitPopupBar;

// Popup bars (KitPopupBar.h) are made through a factory the command bars
// install; until then none can be made.
typedef CKitPopupBar* (*PFNKITPOPUPBARFACTORY)(CKitCommandBarSite* pSite);
void AFXAPI SetPopupBarFactory(PFNKITPOPUPBARFACTORY pfnFactory);
// A new popup bar of a site (may be null) with one reference for the caller;
// null while no factory is installed.
CKitPopupBar* AFXAPI CreatePopupBarObject(CKitCommandBarSite* pSite);

// Position of a scroll bar's parts, in pixels.
struct KIT_SCROLLBARPOSINFO {
    int posMin;
    int posMax;
    int page;
    int pos;
    int pxTop;
    int pxBottom;
    int pxLeft;
    int pxRight;
    int cpxThumb;
    int pxUpArrow;
    int pxDownArrow;
    int pxStart;
    int pxThumbBottom;
    int pxThumbTop;
    int pxPopup;
    int cpx;
    int pxMin;
    int pxMax;
    int ht;
    BOOL fVert;
};

// A scroll bar whose thumb is being dragged.
struct KIT_SCROLLBARTRACKINFO {
    BOOL fHitOld;
    int cmdSB;
    UINT_PTR hTimerSB;
    int dpxThumb;
    int pxOld;
    int posOld;
    int posNew;
    HWND hWndTrack;
    BOOL bTrackThumb;
    RECT rcTrack;
    KIT_SCROLLBARPOSINFO* pSBInfo;
};

// The drag rectangle: the bar widened across by eight bar thicknesses and
// lengthened at each end by twice the system thumb size.
void AFXAPI CalcTrackDragRect(KIT_SCROLLBARTRACKINFO* pSBTrack);
