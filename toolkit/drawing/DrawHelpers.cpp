// DrawHelpers.cpp: the drawing helpers, gradients, DPI helper, colour, layout,
// window, text and font helpers (see DrawHelpers.h).
#include "toolkit/drawing/DrawHelpers.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Resources.h"
#include "platform/ui/Wnd.h"
#include "toolkit/drawing/ColorManager.h"
#include "toolkit/drawing/ColorMath.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/ModuleServices.h"
#include "toolkit/drawing/ResourceManager.h"

// ---------------------------------------------------------------------------
// CKitDrawHelpers

CKitDrawHelpers::CKitDrawHelpers()
    : m_pfnAlphaBlend(nullptr), m_pfnTransparentBlt(nullptr), m_pfnGradientFill(nullptr),
      m_hMsImg32(::LoadLibraryW(L"msimg32.dll"))
{
    if (m_hMsImg32 != nullptr) {
        m_pfnGradientFill = reinterpret_cast<PFNKITGRADIENTFILL>(::GetProcAddress(m_hMsImg32, "GradientFill"));
        m_pfnAlphaBlend = reinterpret_cast<PFNKITALPHABLEND>(::GetProcAddress(m_hMsImg32, "AlphaBlend"));
        m_pfnTransparentBlt =
            reinterpret_cast<PFNKITTRANSPARENTBLT>(::GetProcAddress(m_hMsImg32, "TransparentBlt"));
    }
}

// The library stays loaded for the process: other helpers may still hold
// its entry points while the exit handlers run.
CKitDrawHelpers::~CKitDrawHelpers() = default;

CKitDrawHelpers& AFXAPI CKitDrawHelpers::Instance()
{
    static CKitDrawHelpers s_instance;
    return s_instance;
}

BOOL CKitDrawHelpers::CallGradientFill(HDC hdc, PTRIVERTEX pVertex, ULONG nVertex, PVOID pMesh, ULONG nCount,
    ULONG ulMode)
{
    if (m_pfnGradientFill == nullptr)
        return FALSE;
    return m_pfnGradientFill(hdc, pVertex, nVertex, pMesh, nCount, ulMode);
}

void CKitDrawHelpers::GradientFill(CDC* pDC, LPCRECT lpRect, const CKitPaintManagerColorGradient& grc,
    BOOL bHorz, LPCRECT lpRectClip)
{
    COLORREF first = grc.clrLight.GetEffectiveColor();
    COLORREF second = grc.clrDark.GetEffectiveColor();
    float factor = grc.GetGradientFactor();
    if (factor == 0.5f) {
        GradientFillClipped(pDC, lpRect, first, second, bHorz, lpRectClip);
        return;
    }
    COLORREF mid = BlendColors(first, second, factor);
    CRect rcFirst(*lpRect), rcSecond(*lpRect);
    if (bHorz) {
        rcFirst.right = lpRect->right - (lpRect->right - lpRect->left) / 2;
        rcSecond.left = rcFirst.right;
    } else {
        rcFirst.bottom = lpRect->bottom - (lpRect->bottom - lpRect->top) / 2;
        rcSecond.top = rcFirst.bottom;
    }
    GradientFillClipped(pDC, &rcFirst, first, mid, bHorz, lpRectClip);
    GradientFillClipped(pDC, &rcSecond, mid, second, bHorz, lpRectClip);
}

void CKitDrawHelpers::GradientFillClipped(CDC* pDC, LPCRECT lpRect, COLORREF crFrom, COLORREF crTo, BOOL bHorz,
    LPCRECT lpRectClip)
{
    if (lpRectClip == nullptr) {
        GradientFillSimple(pDC, lpRect, crFrom, crTo, bHorz);
        return;
    }
    CRect r(*lpRect);
    const RECT& clip = *lpRectClip;
    COLORREF from = crFrom, to = crTo;
    if (bHorz) {
        r.top = std::max(r.top, clip.top);
        r.bottom = std::min(r.bottom, clip.bottom);
        if (r.left > clip.right || r.right < clip.left)
            return;
        float width = static_cast<float>(lpRect->right - lpRect->left);
        if (r.left < clip.left) {
            r.left = clip.left;
            from = BlendColors(crFrom, crTo, static_cast<float>(lpRect->right - clip.left) / width);
        }
        if (r.right > clip.right) {
            r.right = clip.right;
            to = BlendColors(crFrom, crTo, static_cast<float>(lpRect->right - clip.right) / width);
        }
    } else {
        r.left = std::max(r.left, clip.left);
        r.right = std::min(r.right, clip.right);
        if (r.top > clip.bottom || r.bottom < clip.top)
            return;
        float height = static_cast<float>(lpRect->bottom - lpRect->top);
        if (r.top < clip.top) {
            r.top = clip.top;
            from = BlendColors(crFrom, crTo, static_cast<float>(lpRect->bottom - clip.top) / height);
        }
        if (r.bottom > clip.bottom) {
            r.bottom = clip.bottom;
            to = BlendColors(crFrom, crTo, static_cast<float>(lpRect->bottom - clip.bottom) / height);
        }
    }
    GradientFillSimple(pDC, &r, from, to, bHorz);
}

void CKitDrawHelpers::GradientFillSimple(CDC* pDC, LPCRECT lpRect, COLORREF crFrom, COLORREF crTo, BOOL bHorz)
{
    if (lpRect == nullptr || ::IsRectEmpty(lpRect))
        return;
    if (IsLowResolution(pDC->GetSafeHdc()) || crFrom == crTo) {
        pDC->FillSolidRect(lpRect, crFrom);
        return;
    }
    if (m_pfnGradientFill == nullptr || (IsLayoutRtl(pDC) && IsWindows9x()))
        GradientFillSlow(pDC, lpRect, crFrom, crTo, bHorz);
    else
        GradientFillNative(pDC, lpRect, crFrom, crTo, bHorz);
}

BOOL CKitDrawHelpers::GradientFillNative(CDC* pDC, LPCRECT lpRect, COLORREF crFrom, COLORREF crTo, BOOL bHorz)
{
    TRIVERTEX vertices[2] = {};
    vertices[0].x = lpRect->left;
    vertices[0].y = lpRect->top;
    vertices[0].Red = static_cast<COLOR16>(GetRValue(crFrom) << 8);
    vertices[0].Green = static_cast<COLOR16>(GetGValue(crFrom) << 8);
    vertices[0].Blue = static_cast<COLOR16>(GetBValue(crFrom) << 8);
    vertices[1].x = lpRect->right;
    vertices[1].y = lpRect->bottom;
    vertices[1].Red = static_cast<COLOR16>(GetRValue(crTo) << 8);
    vertices[1].Green = static_cast<COLOR16>(GetGValue(crTo) << 8);
    vertices[1].Blue = static_cast<COLOR16>(GetBValue(crTo) << 8);
    GRADIENT_RECT mesh = {0, 1};
    return CallGradientFill(pDC->GetSafeHdc(), vertices, 2, &mesh, 1,
        bHorz ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
}

void CKitDrawHelpers::GradientFillSlow(CDC* pDC, LPCRECT lpRect, COLORREF crFrom, COLORREF crTo, BOOL bHorz)
{
    int width = std::max<int>(lpRect->right - lpRect->left, 1);
    int height = std::max<int>(lpRect->bottom - lpRect->top, 1);
    CRect area;
    pDC->GetClipBox(&area);
    if (area.IsRectEmpty())
        area = *lpRect;
    else
        area.IntersectRect(&area, lpRect);
    if (bHorz) {
        for (int x = area.left; x < area.right; ++x) {
            COLORREF clr = BlendColors(crFrom, crTo, 1.0 - static_cast<double>(x - lpRect->left) / width);
            pDC->FillSolidRect(x, area.top, 1, area.Height(), clr);
        }
    } else {
        for (int y = area.top; y < area.bottom; ++y) {
            COLORREF clr = BlendColors(crFrom, crTo, 1.0 - static_cast<double>(y - lpRect->top) / height);
            pDC->FillSolidRect(area.left, y, area.Width(), 1, clr);
        }
    }
}

void CKitDrawHelpers::ExcludeCorners(CDC* pDC, CRect rc)
{
    pDC->ExcludeClipRect(rc.left, rc.top, rc.left + 1, rc.top + 1);
    pDC->ExcludeClipRect(rc.right - 1, rc.top, rc.right, rc.top + 1);
    pDC->ExcludeClipRect(rc.left, rc.bottom - 1, rc.left + 1, rc.bottom);
    pDC->ExcludeClipRect(rc.right - 1, rc.bottom - 1, rc.right, rc.bottom);
}

// ---------------------------------------------------------------------------
// CDpiHelper

CDpiHelper& AFXAPI CDpiHelper::Instance()
{
    static CDpiHelper s_instance;
    return s_instance;
}

void CDpiHelper::Measure()
{
    if (m_bMeasured)
        return;
    HDC hdc = ::GetDC(nullptr);
    if (hdc != nullptr) {
        m_nDpiX = ::GetDeviceCaps(hdc, LOGPIXELSX);
        m_nDpiY = ::GetDeviceCaps(hdc, LOGPIXELSY);
        ::ReleaseDC(nullptr, hdc);
    }
    m_bMeasured = 1;
}

int AFXAPI CDpiHelper::ScaleForDpi(int nValue, int nMinDpi, int nDpi)
{
    return nMinDpi < nDpi ? ::MulDiv(nValue, nDpi, 96) : nValue;
}

int AFXAPI CDpiHelper::ScaleX(int nValue, int nMinDpi)
{
    return ScaleForDpi(nValue, nMinDpi, Instance().GetDpiX());
}

int AFXAPI CDpiHelper::ScaleY(int nValue, int nMinDpi)
{
    return ScaleForDpi(nValue, nMinDpi, Instance().GetDpiY());
}

// ---------------------------------------------------------------------------
// Colour functions

COLORREF BlendColors(COLORREF crA, COLORREF crB, double fAmountA)
{
    return kitcolor::BlendLinear(crA, crB, fAmountA);
}

COLORREF DarkenColor(BYTE nAmount, COLORREF clr)
{
    return kitcolor::Darken(nAmount, clr);
}

DWORD RgbToHsl(COLORREF clr)
{
    return kitcolor::RgbToHsl(clr);
}

COLORREF HslToRgb(DWORD dwHsl)
{
    return kitcolor::HslToRgb(dwHsl);
}

// ---------------------------------------------------------------------------
// Layout

namespace {
typedef DWORD(WINAPI* PFNGETLAYOUT)(HDC);
typedef DWORD(WINAPI* PFNSETLAYOUT)(HDC, DWORD);

// -1: not looked up yet; 0: absent.
FARPROC g_pfnGetLayout = reinterpret_cast<FARPROC>(-1);
FARPROC g_pfnSetLayout = reinterpret_cast<FARPROC>(-1);

FARPROC Gdi32Entry(FARPROC& slot, const char* name)
{
    if (slot == reinterpret_cast<FARPROC>(-1)) {
        HMODULE hGdi = ::GetModuleHandleA("GDI32.DLL");
        slot = hGdi == nullptr ? nullptr : ::GetProcAddress(hGdi, name);
    }
    return slot;
}
} // namespace

DWORD GetDCLayout(HDC hDC)
{
    auto pfn = reinterpret_cast<PFNGETLAYOUT>(Gdi32Entry(g_pfnGetLayout, "GetLayout"));
    if (pfn == nullptr)
        return 0;
    DWORD layout = pfn(hDC);
    return layout == GDI_ERROR ? 0 : layout;
}

void SetDCLayout(HDC hDC, DWORD dwLayout)
{
    auto pfn = reinterpret_cast<PFNSETLAYOUT>(Gdi32Entry(g_pfnSetLayout, "SetLayout"));
    if (pfn != nullptr)
        pfn(hDC, dwLayout);
}

void SetContextLayout(CDC* pDC, DWORD dwLayout)
{
    if (pDC != nullptr)
        SetDCLayout(pDC->m_hDC, dwLayout);
}

BOOL IsLayoutRtl(CDC* pDC)
{
    return pDC != nullptr && GetDCLayout(pDC->m_hDC) != 0;
}

BOOL IsPlainDC(HDC hDC, BOOL bShiftAllowed)
{
    if (::GetLayout(hDC) != 0 || ::GetMapMode(hDC) != MM_TEXT)
        return FALSE;
    if (::GetGraphicsMode(hDC) == GM_COMPATIBLE)
        return TRUE;
    XFORM xf = {};
    return ::GetWorldTransform(hDC, &xf) && xf.eM11 == 1 && xf.eM22 == 1 && xf.eM12 == 0 && xf.eM21 == 0
        && (bShiftAllowed || (xf.eDx == 0 && xf.eDy == 0));
}

BOOL IsLowResolution(HDC hDC)
{
    return CKitColorManager::IsLowColor(hDC);
}

// ---------------------------------------------------------------------------
// Windows and rectangles

CRect GetClientRectOrEmpty(CWnd* pWnd)
{
    CRect rc(0, 0, 0, 0);
    HWND hWnd = pWnd->GetSafeHwnd();
    if (::IsWindow(hWnd))
        ::GetClientRect(hWnd, &rc);
    return rc;
}

CRect GetWindowRectOrEmpty(CWnd* pWnd)
{
    return GetHwndRectOrEmpty(pWnd->GetSafeHwnd());
}

CRect GetHwndRectOrEmpty(HWND hWnd)
{
    CRect rc(0, 0, 0, 0);
    if (::IsWindow(hWnd))
        ::GetWindowRect(hWnd, &rc);
    return rc;
}

void ScreenToWindowPoint(CWnd* pWnd, POINT& pt)
{
    HWND hWnd = pWnd->GetSafeHwnd();
    CRect rc = GetHwndRectOrEmpty(hWnd);
    pt.y -= rc.top;
    if (::GetWindowLongW(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL)
        pt.x = rc.right - pt.x;
    else
        pt.x -= rc.left;
}

namespace {

thread_local CKitActiveAnswerScope* t_pActiveAnswerScope = nullptr;

}  // namespace

CKitActiveAnswerScope::CKitActiveAnswerScope() : m_pOuter(t_pActiveAnswerScope)
{
    t_pActiveAnswerScope = this;
}

CKitActiveAnswerScope::~CKitActiveAnswerScope()
{
    t_pActiveAnswerScope = m_pOuter;
}

BOOL CKitActiveAnswerScope::IsOpen()
{
    return t_pActiveAnswerScope != nullptr;
}

// The answer kept in the open scope for hWnd, read (and kept) when it has
// none for that window; read every time with no scope open.
BOOL CKitActiveAnswerScope::Remembered(Answer CKitActiveAnswerScope::*which, HWND hWnd, BOOL (*read)(HWND))
{
    CKitActiveAnswerScope* pScope = t_pActiveAnswerScope;
    if (pScope == nullptr || hWnd == nullptr)
        return read(hWnd);
    Answer& answer = pScope->*which;
    if (answer.hWnd != hWnd)
        answer = {hWnd, read(hWnd)};
    return answer.bActive;
}

// The foreground window and the thread's active window, read once while a
// scope is open, with one request where the system would need two: the
// foreground thread's active window is the foreground window, and when that
// window is this thread's own, it is this thread's active window too.
void CKitActiveAnswerScope::ReadActiveWindows(HWND& hForeground, HWND& hActive)
{
    CKitActiveAnswerScope* pScope = t_pActiveAnswerScope;
    if (pScope != nullptr && pScope->m_bWindowsRead) {
        hForeground = pScope->m_hForeground;
        hActive = pScope->m_hActive;
        return;
    }
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    hForeground = ::GetGUIThreadInfo(0, &info) ? info.hwndActive : ::GetForegroundWindow();
    hActive = hForeground != nullptr && ::GetWindowThreadProcessId(hForeground, nullptr) == ::GetCurrentThreadId()
        ? hForeground : ::GetActiveWindow();
    if (pScope != nullptr) {
        pScope->m_hForeground = hForeground;
        pScope->m_hActive = hActive;
        pScope->m_bWindowsRead = TRUE;
    }
}

namespace {

BOOL ReadTopLevelOwnerActive(HWND hWnd)
{
    // Climb parents and owners to the top window.
    HWND hTop = hWnd;
    for (HWND hNext = hWnd; hNext != nullptr;) {
        hTop = hNext;
        hNext = (::GetWindowLongW(hNext, GWL_STYLE) & WS_CHILD) ? ::GetParent(hNext)
                                                                : ::GetWindow(hNext, GW_OWNER);
    }
    if (!CKitActiveAnswerScope::IsOpen())
        return ::GetForegroundWindow() == ::GetLastActivePopup(hTop);
    HWND hForeground = nullptr, hActive = nullptr;
    CKitActiveAnswerScope::ReadActiveWindows(hForeground, hActive);
    return hForeground == ::GetLastActivePopup(hTop);
}

BOOL ReadRootOwnerActiveWindow(HWND hWnd)
{
    if (!CKitActiveAnswerScope::IsOpen())
        return ::GetAncestor(hWnd, GA_ROOTOWNER) == ::GetActiveWindow();
    HWND hForeground = nullptr, hActive = nullptr;
    CKitActiveAnswerScope::ReadActiveWindows(hForeground, hActive);
    return ::GetAncestor(hWnd, GA_ROOTOWNER) == hActive;
}

}  // namespace

BOOL IsTopLevelOwnerActive(HWND hWnd)
{
    return CKitActiveAnswerScope::Remembered(&CKitActiveAnswerScope::m_topLevelOwner, hWnd, ReadTopLevelOwnerActive);
}

BOOL IsRootOwnerActiveWindow(HWND hWnd)
{
    return CKitActiveAnswerScope::Remembered(&CKitActiveAnswerScope::m_rootOwner, hWnd, ReadRootOwnerActiveWindow);
}

void SwapArrowKeyForRtl(CWnd* pWnd, UINT& nChar)
{
    HWND hWnd = pWnd->GetSafeHwnd();
    if (hWnd == nullptr || !(::GetWindowLongW(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL))
        return;
    if (nChar == VK_LEFT)
        nChar = VK_RIGHT;
    else if (nChar == VK_RIGHT)
        nChar = VK_LEFT;
}

BOOL RegisterToolkitWindowClass(HINSTANCE hInstance, LPCWSTR lpszClassName, UINT style, HICON hIcon,
    HBRUSH hbrBackground)
{
    WNDCLASS wndcls = {};
    wndcls.style = style;
    wndcls.lpfnWndProc = ::DefWindowProcW;
    wndcls.hInstance = hInstance != nullptr ? hInstance : AfxGetInstanceHandle();
    wndcls.hIcon = hIcon;
    wndcls.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wndcls.hbrBackground = hbrBackground;
    wndcls.lpszClassName = lpszClassName;
    return AfxRegisterClass(&wndcls);
}

// ---------------------------------------------------------------------------
// Text

void StripAmpersands(CString& str)
{
    str.Remove(L'&');
}

void StripMnemonic(wchar_t* lpszText)
{
    if (lpszText == nullptr || lpszText == reinterpret_cast<wchar_t*>(-1))
        return;
    wchar_t* out = lpszText;
    for (const wchar_t* in = lpszText; *in != 0; ++in) {
        if (*in == L'&') {
            if (in[1] == L'&')
                *out++ = *++in;
            continue;
        }
        *out++ = *in;
    }
    *out = 0;
}

void StripEllipsis(wchar_t* lpszText)
{
    if (lpszText == nullptr || lpszText == reinterpret_cast<wchar_t*>(-1))
        return;
    size_t length = wcslen(lpszText);
    if (length > 3 && wcscmp(lpszText + length - 3, L"...") == 0)
        lpszText[length - 3] = 0;
}

void GetWindowTextDefault(HWND hWnd, CString& strText)
{
    int length = static_cast<int>(::DefWindowProcW(hWnd, WM_GETTEXTLENGTH, 0, 0));
    LPWSTR buffer = strText.GetBufferSetLength(length + 1);
    buffer[0] = 0;
    ::DefWindowProcW(hWnd, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(buffer));
    strText.ReleaseBuffer();  // cut at the first null
}

// ---------------------------------------------------------------------------
// Fonts

static int CALLBACK FontFaceEnumProc(const LOGFONTW* plf, const TEXTMETRICW*, DWORD, LPARAM lParam)
{
    LPCWSTR face = reinterpret_cast<LPCWSTR>(lParam);
    return _wcsicmp(plf->lfFaceName, face) == 0 ? 0 : 1;
}

// The system's font list is walked at every call (no answer is kept), so a
// font installed or removed while the program runs is seen at once.
BOOL FontExists(LPCWSTR lpszFaceName)
{
    if (lpszFaceName == nullptr)
        return FALSE;
    HDC hdc = ::GetDC(nullptr);
    if (hdc == nullptr)
        return FALSE;
    LOGFONTW lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    int result = ::EnumFontFamiliesExW(hdc, &lf, FontFaceEnumProc, reinterpret_cast<LPARAM>(lpszFaceName), 0);
    ::ReleaseDC(nullptr, hdc);
    return result == 0;
}

BOOL GetIconTitleLogFont(LOGFONT* pLogFont)
{
    ::SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(LOGFONTW), pLogFont, 0);
    pLogFont->lfCharSet = CKitResourceManager::Instance()->GetFontCharset();
    return TRUE;
}

void GetDefaultFontFaceName(CString& strFaceName, BOOL bAllowTahoma)
{
    LOGFONTW lf = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    bool useGuiFace = lf.lfCharSet >= 3 && IsWindows2000OrLater() && _wcsicmp(lf.lfFaceName, L"MS Shell Dlg") != 0;
    strFaceName = L"Arial";
    if (useGuiFace || !FontExists(L"Arial"))
        strFaceName = lf.lfFaceName;
    else if (bAllowTahoma && FontExists(L"Tahoma"))
        strFaceName = L"Tahoma";
}

// ---------------------------------------------------------------------------
// Drawing

void DrawTriangle(CDC* pDC, POINT pt0, POINT pt1, POINT pt2, COLORREF clr)
{
    CKitPenDC pen(pDC->m_hDC, clr);
    CKitBrushDC brush(pDC->m_hDC, clr);
    POINT points[3] = {pt0, pt1, pt2};
    pDC->Polygon(points, 3);
}

void BlendPixelColor(CDC* pDC, int x, int y, COLORREF clrEdge, COLORREF clrFill, double t)
{
    COLORREF base;
    if (t < 0) {
        base = clrFill;
        t = -t;
    } else {
        base = ::GetPixel(pDC->m_hDC, x, y);
    }
    auto channel = [&](int shift) {
        const int b = (base >> shift) & 0xFF, e = (clrEdge >> shift) & 0xFF;
        return int((b - e) * t + e);
    };
    ::SetPixel(pDC->m_hDC, x, y, RGB(channel(0), channel(8), channel(16)));
}

void FillAntialiasedDisc(CDC* pDC, int left, int top, int right, int bottom, COLORREF clrEdge, COLORREF clrFill)
{
    const double cx = (left + right - 1) / 2.0, cy = (top + bottom - 1) / 2.0;
    const double r = (right - left - 1) / 2.0 - 0.25;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
            if (d >= r - 1 && d <= r + 1)
                BlendPixelColor(pDC, x, y, clrEdge, clrFill, d - r);
            else if (d < r - 1)
                ::SetPixel(pDC->m_hDC, x, y, clrFill);
        }
    }
}

COLORREF CTransparentBitmap::GetTransparentColor() const
{
    if (m_hBitmap == nullptr)
        return COLORREF(-1);
    CKitCompatibleDC dc(nullptr, m_hBitmap);
    return dc.GetPixel(0, 0);
}

HICON CTransparentBitmap::ConvertToIcon() const
{
    if (m_hBitmap == nullptr)
        return nullptr;
    BITMAP bm = {};
    if (::GetObjectW(m_hBitmap, sizeof(bm), &bm) == 0 || bm.bmWidth == 0 || bm.bmHeight == 0)
        return nullptr;
    HIMAGELIST hList = ::ImageList_Create(bm.bmWidth, bm.bmHeight, ILC_COLOR24 | ILC_MASK, 0, 1);
    if (hList == nullptr)
        return nullptr;
    ::ImageList_AddMasked(hList, m_hBitmap, GetTransparentColor());
    HICON hIcon = ::ImageList_GetIcon(hList, 0, 0);
    ::ImageList_Destroy(hList);
    return hIcon;
}
