// ScrollBarDrag.h: the records of a scroll bar's parts and of its thumb
// being dragged, and the rectangle within which the drag follows the mouse;
// shared by the command bars' scroll bars and the markup's.
#pragma once
#include <windows.h>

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
void CalcTrackDragRect(KIT_SCROLLBARTRACKINFO* pSBTrack);
