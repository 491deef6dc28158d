// KitControlServices.h: the few drawing-layer services the toolkit controls
// call, gathered behind one set of functions (colours of the colour manager,
// toolkit fonts, skin colours and pictures, gradients, the toolkit's menus,
// profile strings, monitor work areas), so each control reads as one call.
#pragma once

#include <windows.h>

#include "platform/core/CString.h"

class CDC;
class CFont;
class CMenu;
class CWnd;
class CKitPaintManagerColorGradient;

// Colour n of the toolkit colour manager (0..62 by index, larger values
// are literal colours).
COLORREF KitColor(int nIndex);
// Makes the colour manager re-read the system colours.
void KitRefreshColors();
// The detected visual-style kind: 0 none, 1 blue, 2 olive, 3 silver,
// 4 royale, 5 aero.
int KitSystemTheme();
// The colour manager's blend (n a percentage below 100, per mille above).
COLORREF KitBlendColors(COLORREF clrA, COLORREF clrB, int n);
// The colour manager's gradient n (0..9).
const CKitPaintManagerColorGradient& KitColorGradient(int n);

// The toolkit's regular and bold fonts (first and second of its font cache).
CFont* KitRegularFont();
CFont* KitBoldFont();

// A colour of the loaded skin, or clrDefault without a skin or entry.
COLORREF KitSkinColor(LPCWSTR lpszSection, LPCWSTR lpszKey, COLORREF clrDefault);
// TRUE when a skin is loaded.
BOOL KitIsSkinLoaded();
// Draws state nState of nStates of the skin picture lpszImage (stacked
// vertically) into rcDest with the sizing margins; FALSE without it.
BOOL KitDrawSkinPart(CDC* pDC, LPCWSTR lpszImage, const RECT& rcDest, int nState, int nStates,
    const RECT& rcSizingMargins, COLORREF clrTransparent);
BOOL KitHasSkinImage(LPCWSTR lpszImage);

// Gradient fills of the drawing helpers.
void KitGradientFill(CDC* pDC, const RECT* lpRect, const CKitPaintManagerColorGradient& grc,
    BOOL bHorz);
void KitGradientFillSimple(CDC* pDC, const RECT* lpRect, COLORREF clrFrom, COLORREF clrTo,
    BOOL bHorz);
// A filled triangle in one colour.
void KitDrawTriangle(CDC* pDC, POINT pt0, POINT pt1, POINT pt2, COLORREF clr);

// Loads menu nIDResource through the toolkit's resource manager; FALSE when
// it is not there.
BOOL KitLoadToolkitMenu(CMenu& menu, UINT nIDResource);
// Shows a popup menu the toolkit way (popup bar when a paint manager
// exists, else the platform menu); the command chosen, or 0. The command
// bars install the popup-bar road; until then the platform menu shows it.
typedef BOOL (*PFNKITTRACKPOPUPMENU)(CMenu* pMenu, UINT nFlags, int x, int y, CWnd* pWnd, int nIDBitmap,
    BOOL bNoNotify);
void SetKitPopupMenuTracker(PFNKITTRACKPOPUPMENU pfnTracker);
UINT KitTrackPopupMenu(HMENU hMenu, UINT nFlags, int x, int y, CWnd* pWndOwner,
    UINT nIDToolbarImages, BOOL bNoNotify);

// Profile strings through the toolkit's registry manager on
// HKEY_CURRENT_USER.
CString KitGetProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszDefault);
BOOL KitWriteProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszValue);

// The work area of the monitor under the cursor.
RECT KitGetWorkArea();

// The top-level owner of hWnd is the active window's root (tooltips show
// only while the application is active).
BOOL KitIsTopLevelOwnerActive(HWND hWnd);

// Text clean-ups of the drawing helpers.
void KitStripAmpersands(CString& text);
void KitStripMnemonic(wchar_t* text);
void KitStripEllipsis(wchar_t* text);
