// KitControlServices.cpp: the drawing-layer services the controls call (see
// KitControlServices.h).
#include "toolkit/controls/KitControlServices.h"

#include "platform/ui/DC.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Wnd.h"
#include "toolkit/drawing/ColorManager.h"
#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/drawing/PaintManagerColor.h"
#include "toolkit/drawing/ResourceManager.h"

namespace {

struct FontCache {
    CFont regular;
    CFont bold;
    FontCache()
    {
        NONCLIENTMETRICSW metrics = {};
        metrics.cbSize = sizeof(metrics);
        ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
        LOGFONTW font = metrics.lfMenuFont;
        regular.CreateFontIndirect(&font);
        font.lfWeight = FW_BOLD;
        bold.CreateFontIndirect(&font);
    }
};

FontCache& Fonts()
{
    static FontCache cache;
    return cache;
}

} // namespace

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
    return CKitColorManager::Instance()->GetGradientColor(n < 0 || n > 9 ? 0 : n);
}

CFont* KitRegularFont()
{
    return &Fonts().regular;
}

CFont* KitBoldFont()
{
    return &Fonts().bold;
}

COLORREF KitSkinColor(LPCWSTR, LPCWSTR, COLORREF clrDefault)
{
    return clrDefault;
}

BOOL KitIsSkinLoaded()
{
    return FALSE;
}

BOOL KitDrawSkinPart(CDC*, LPCWSTR, const RECT&, int, int, const RECT&, COLORREF)
{
    return FALSE;
}

BOOL KitHasSkinImage(LPCWSTR)
{
    return FALSE;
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

UINT KitTrackPopupMenu(HMENU hMenu, UINT nFlags, int x, int y, CWnd* pWndOwner, UINT nIDToolbarImages,
    BOOL bNoNotify)
{
    return UINT(TrackToolkitPopupMenu(CMenu::FromHandle(hMenu), nFlags, x, y, pWndOwner, int(nIDToolbarImages),
        bNoNotify));
}

CString KitGetProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszDefault)
{
    CString path = L"Software\\Orvanta\\";
    path += lpszSection;
    HKEY key = nullptr;
    CString result = lpszDefault ? lpszDefault : L"";
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return result;
    DWORD size = 0;
    if (::RegQueryValueExW(key, lpszEntry, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
        CString text;
        wchar_t* buffer = text.GetBufferSetLength(int(size / 2));
        if (::RegQueryValueExW(key, lpszEntry, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size)
            == ERROR_SUCCESS) {
            text.ReleaseBuffer();
            result = text;
        }
    }
    ::RegCloseKey(key);
    return result;
}

BOOL KitWriteProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszValue)
{
    CString path = L"Software\\Orvanta\\";
    path += lpszSection;
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key,
            nullptr) != ERROR_SUCCESS)
        return FALSE;
    LONG result = lpszValue == nullptr
        ? ::RegDeleteValueW(key, lpszEntry)
        : ::RegSetValueExW(key, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
              DWORD((wcslen(lpszValue) + 1) * 2));
    ::RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

RECT KitGetWorkArea()
{
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    RECT area = {};
    if (::GetMonitorInfoW(::MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST), &info))
        area = info.rcWork;
    else
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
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
