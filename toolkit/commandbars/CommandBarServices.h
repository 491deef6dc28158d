// CommandBarServices.h: what the drawing services and controls use of the
// command bars — the process-wide command-bar paint manager (PaintManager.h),
// popup bars made and tracked for a menu, and the scroll-bar thumb drag
// rectangle. The popup bars register their factory here; until they do, no
// popup bar can be made and callers take their plain platform road.
#pragma once
#include <windows.h>

#include "platform/core/CmdTarget.h"
#include "toolkit/commandbars/themes/PaintManager.h"

class CMenu;
class CWnd;
class CKitImageManager;
class CKitCommandBars;

// A popup bar: a menu shown as a command bar.
class CKitPopupBar : public CCmdTarget {
public:
    CKitPopupBar() = default;
    ~CKitPopupBar() override;
    // Fills the bar from a menu; FALSE when the menu cannot be loaded.
    virtual BOOL LoadMenu(CMenu* pMenu, BOOL bRemoveControls = TRUE) = 0;
    // Shows the bar modally; 0 when it cannot be shown, else with
    // TPM_RETURNCMD the chosen command id, otherwise 1.
    virtual UINT Track(UINT nFlags, int x, int y, CWnd* pOwner, LPCRECT rcExclude, CWnd* pSiteOwner) = 0;
    // Keeps the image manager (taking over the caller's reference).
    void SetImageManager(CKitImageManager* pImageManager);
    CKitImageManager* GetImageManager() const { return m_pImageManager; }

protected:
    CKitImageManager* m_pImageManager = nullptr;
};

typedef CKitPopupBar* (*PFNKITPOPUPBARFACTORY)(CKitCommandBars* pCommandBars);
void AFXAPI SetPopupBarFactory(PFNKITPOPUPBARFACTORY pfnFactory);
// A new popup bar with one reference for the caller; null while the command
// bars have registered no popup bar.
CKitPopupBar* AFXAPI CreatePopupBarObject(CKitCommandBars* pCommandBars);
// 0 for a null bar; else the bar's tracking result.
UINT AFXAPI TrackPopupBar(CKitPopupBar* pPopup, UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT rcExclude = nullptr,
    CWnd* pSiteOwner = nullptr);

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
