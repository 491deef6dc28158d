// CommandBarServices.h: services of the command bars — the process-wide
// command-bar paint manager (PaintManager.h), the factory of popup bars made
// for a menu and a menu shown as a popup bar (and, from the drawing
// services, the scroll-bar thumb drag rectangle). Until the popup bars install their factory (KitPopupBar.h), no
// popup bar can be made and callers take their plain platform road; until
// InstallCommandBarServices, the controls' menus show as platform menus.
#pragma once
#include <windows.h>

#include "platform/core/CmdTarget.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/ScrollBarDrag.h"

class CKitCommandBarSite;
class CMenu;
class CWnd;
class CKitPopupBar;

// Popup bars (KitPopupBar.h) are made through a factory the command bars
// install; until then none can be made.
typedef CKitPopupBar* (*PFNKITPOPUPBARFACTORY)(CKitCommandBarSite* pSite);
void AFXAPI SetPopupBarFactory(PFNKITPOPUPBARFACTORY pfnFactory);
// A new popup bar of a site (may be null) with one reference for the caller;
// null while no factory is installed.
CKitPopupBar* AFXAPI CreatePopupBarObject(CKitCommandBarSite* pSite);

// Shows a menu: as a toolkit popup bar when a command-bar paint manager can
// be had, else with the platform's popup menu. nIDBitmap > 0 gives the bar
// the tool-bar icons of that id. Returns the tracking result. The controls
// reach it through KitTrackPopupMenu, which the command bars hand it to.
BOOL TrackToolkitPopupMenu(CMenu* pMenu, UINT nFlags, int x, int y, CWnd* pWnd, int nIDBitmap = 0,
    BOOL bNoNotify = FALSE);

// Hands the controls below this road for their menus (SetKitPopupMenuTracker)
// and the resource manager the tool bar's loading (SetToolBarLoader).
// Every program that links the toolkit calls it at its start, before any
// window, with InstallMarkupToolTips and InstallRibbonServices.
void AFXAPI InstallCommandBarServices();
