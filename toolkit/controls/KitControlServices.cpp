// KitControlServices.cpp: the drawing-layer services the controls call (see
// KitControlServices.h).
#include "toolkit/controls/KitControlServices.h"

#include "platform/ui/DC.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Wnd.h"
#include "toolkit/drawing/AuxData.h"
#include "toolkit/drawing/ColorManager.h"
#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/drawing/PaintManagerColor.h"
#include "toolkit/drawing/RegistryManager.h"
#include "toolkit/drawing/ResourceImages.h"
#include "toolkit/drawing/ResourceManager.h"
#include "toolkit/drawing/SystemServices.h"

// Gives the controls plain functions over the drawing layer's shared objects: the colour manager,
// the resource images, the cached fonts, the drawing helpers and the registry manager. Nearly
// everything is a direct forward, so results follow whatever those objects hold at the time of the
// call. The one piece of state kept here is the popup-menu tracker pointer, which
// SetKitPopupMenuTracker stores and KitTrackPopupMenu consults on each call.
COLORREF KitColor(int nIndex)
{
    return CKitColorManager::Instance()->GetColor(nIndex);
}

void KitRefreshColors()
{
    RefreshToolkitColors();
}

int KitSystemTheme()
{
    return int(CKitColorManager::Instance()->GetSystemTheme());
}

COLORREF KitBlendColors(COLORREF clrA, COLORREF clrB, int n)
{
    return CKitColorManager::BlendColors(clrA, clrB, n);
}

const CKitPaintManagerColorGradient& KitColorGradient(int n)
{
    // An index outside 0..9 falls back to gradient 0, not to the nearest end: both -1 and 12 give
    // gradient 0.
    return CKitColorManager::Instance()->GetGradientColor(n < 0 || n > 9 ? 0 : n);
}

CFont* KitRegularFont()
{
    // Points into the shared CKitAuxData object, so callers borrow the font and must not delete
    // it.
    return &CKitAuxData::Instance().font;
}

CFont* KitBoldFont()
{
    return &CKitAuxData::Instance().fontBold;
}

COLORREF KitSkinColor(LPCWSTR lpszSection, LPCWSTR lpszKey, COLORREF clrDefault)
{
    return GetGlobalResourceImages()->GetColor(lpszSection, lpszKey, clrDefault);
}

BOOL KitIsSkinLoaded()
{
    return GetGlobalResourceImages()->IsLoaded();
}

BOOL KitDrawSkinPart(CDC* pDC, LPCWSTR lpszImage, const RECT& rcDest, int nState, int nStates,
    const RECT& rcSizingMargins, COLORREF clrTransparent)
{
    CKitResourceImage* pImage = GetGlobalResourceImages()->LoadImage(lpszImage);
    // Nothing has been drawn at this point, so a caller that gets FALSE can still paint its own
    // look.
    if (pImage == nullptr)
        return FALSE;
    pImage->DrawPartClipped(pDC, CRect(rcDest), pImage->GetStateRect(nState, nStates), CRect(rcSizingMargins),
        clrTransparent);
    return TRUE;
}

BOOL KitHasSkinImage(LPCWSTR lpszImage)
{
    return GetGlobalResourceImages()->LoadImage(lpszImage) != nullptr;
}

void KitGradientFillSimple(CDC* pDC, const RECT* lpRect, COLORREF clrFrom, COLORREF clrTo, BOOL bHorz)
{
    CKitDrawHelpers::Instance().GradientFillSimple(pDC, lpRect, clrFrom, clrTo, bHorz);
}

void KitGradientFill(CDC* pDC, const RECT* lpRect, const CKitPaintManagerColorGradient& grc, BOOL bHorz)
{
    CKitDrawHelpers::Instance().GradientFill(pDC, lpRect, grc, bHorz, nullptr);
}

void KitDrawTriangle(CDC* pDC, POINT pt0, POINT pt1, POINT pt2, COLORREF clr)
{
    DrawTriangle(pDC, pt0, pt1, pt2, clr);
}

BOOL KitLoadToolkitMenu(CMenu& menu, UINT nIDResource)
{
    return CKitResourceManager::Instance()->LoadMenu(&menu, nIDResource);
}

namespace {
// Null means that no tracker is installed. The last call to SetKitPopupMenuTracker wins, and
// passing nullptr brings the platform menu back.
PFNKITTRACKPOPUPMENU g_pfnTrackPopupMenu = nullptr;
} // namespace

void SetKitPopupMenuTracker(PFNKITTRACKPOPUPMENU pfnTracker)
{
    g_pfnTrackPopupMenu = pfnTracker;
}

UINT KitTrackPopupMenu(HMENU hMenu, UINT nFlags, int x, int y, CWnd* pWndOwner, UINT nIDToolbarImages,
    BOOL bNoNotify)
{
    // FromHandle wraps the handle without taking ownership, so the caller still has to destroy the
    // menu.
    CMenu* pMenu = CMenu::FromHandle(hMenu);
    // On the platform road nIDToolbarImages and bNoNotify have no effect; they are handed on to an
    // installed tracker alone.
    if (g_pfnTrackPopupMenu == nullptr)
        return UINT(pMenu->TrackPopupMenu(nFlags, x, y, pWndOwner, nullptr));
    return UINT(g_pfnTrackPopupMenu(pMenu, nFlags, x, y, pWndOwner, int(nIDToolbarImages), bNoNotify));
}

CString KitGetProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszDefault)
{
    // The manager lives for this one call, so no registry object is kept between calls.
    CKitRegistryManager registry(HKEY_CURRENT_USER);
    return registry.GetProfileString(lpszSection, lpszEntry, lpszDefault);
}

BOOL KitWriteProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszValue)
{
    CKitRegistryManager registry(HKEY_CURRENT_USER);
    return registry.WriteProfileString(lpszSection, lpszEntry, lpszValue);
}

RECT KitGetWorkArea()
{
    return CMultiMonitorSupport::Instance().GetWorkArea();
}

BOOL KitIsTopLevelOwnerActive(HWND hWnd)
{
    return IsTopLevelOwnerActive(hWnd);
}

void KitStripAmpersands(CString& text)
{
    StripAmpersands(text);
}

void KitStripMnemonic(wchar_t* text)
{
    StripMnemonic(text);
}

void KitStripEllipsis(wchar_t* text)
{
    StripEllipsis(text);
}
