// DrawHelpers.h: the process-wide drawing helpers CKitDrawHelpers (the
// MSIMG32 entry points and two-colour gradients), the DPI helper, colour
// functions, right-to-left layout queries, window, rectangle, text and font
// helpers (with the active-window answers kept while one message is handled),
// triangles and antialiased discs, and CTransparentBitmap.
#pragma once
#include <windows.h>

#include "platform/core/CString.h"
#include "platform/ui/DC.h"
#include "toolkit/drawing/PaintManagerColor.h"

class CWnd;

typedef BOOL(WINAPI* PFNKITGRADIENTFILL)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);
typedef BOOL(WINAPI* PFNKITALPHABLEND)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
typedef BOOL(WINAPI* PFNKITTRANSPARENTBLT)(HDC, int, int, int, int, HDC, int, int, int, int, UINT);

class CKitDrawHelpers {
public:
    // Construction: loads msimg32.dll and looks up its three entry points.
    CKitDrawHelpers();
    virtual ~CKitDrawHelpers();
    CKitDrawHelpers(const CKitDrawHelpers&) = delete;
    CKitDrawHelpers& operator=(const CKitDrawHelpers&) = delete;

    static CKitDrawHelpers& AFXAPI Instance();

    // Attributes: the entry points (null when absent). The setters let a
    // test take an entry away to exercise the software roads.
    PFNKITALPHABLEND GetAlphaBlendEntry() const { return m_pfnAlphaBlend; }
    PFNKITTRANSPARENTBLT GetTransparentBltEntry() const { return m_pfnTransparentBlt; }
    PFNKITGRADIENTFILL GetGradientFillEntry() const { return m_pfnGradientFill; }
    void SetAlphaBlendEntry(PFNKITALPHABLEND pfn) { m_pfnAlphaBlend = pfn; }
    void SetTransparentBltEntry(PFNKITTRANSPARENTBLT pfn) { m_pfnTransparentBlt = pfn; }
    void SetGradientFillEntry(PFNKITGRADIENTFILL pfn) { m_pfnGradientFill = pfn; }
    HMODULE GetMsImgModule() const { return m_hMsImg32; }

    // Operations
    BOOL CallGradientFill(HDC hdc, PTRIVERTEX pVertex, ULONG nVertex, PVOID pMesh, ULONG nCount, ULONG ulMode);
    // A two-part gradient split at the gradient's factor (one gradient at 0.5).
    void GradientFill(CDC* pDC, LPCRECT lpRect, const CKitPaintManagerColorGradient& grc, BOOL bHorz,
        LPCRECT lpRectClip = nullptr);
    void GradientFillClipped(CDC* pDC, LPCRECT lpRect, COLORREF crFrom, COLORREF crTo, BOOL bHorz,
        LPCRECT lpRectClip);
    void GradientFillSimple(CDC* pDC, LPCRECT lpRect, COLORREF crFrom, COLORREF crTo, BOOL bHorz);
    BOOL GradientFillNative(CDC* pDC, LPCRECT lpRect, COLORREF crFrom, COLORREF crTo, BOOL bHorz);
    void GradientFillSlow(CDC* pDC, LPCRECT lpRect, COLORREF crFrom, COLORREF crTo, BOOL bHorz);

    // Removes the four corner pixels of the rectangle from the clip region.
    void ExcludeCorners(CDC* pDC, CRect rc);

protected:
    PFNKITALPHABLEND m_pfnAlphaBlend;
    PFNKITTRANSPARENTBLT m_pfnTransparentBlt;
    PFNKITGRADIENTFILL m_pfnGradientFill;
    HMODULE m_hMsImg32;
};

// The screen's DPI, measured once on the first scaling call.
class CDpiHelper {
public:
    static CDpiHelper& AFXAPI Instance();
    // MulDiv(value, dpi, 96) when nMinDpi is below the DPI, else the value.
    static int AFXAPI ScaleX(int nValue, int nMinDpi = 0);
    static int AFXAPI ScaleY(int nValue, int nMinDpi = 0);
    // The rule of both at a given DPI: MulDiv(value, dpi, 96) when nMinDpi
    // is below nDpi, else the value.
    static int AFXAPI ScaleForDpi(int nValue, int nMinDpi, int nDpi);

    int GetDpiX() { Measure(); return m_nDpiX; }
    int GetDpiY() { Measure(); return m_nDpiY; }

private:
    CDpiHelper() = default;
    void Measure();

    DWORD m_bMeasured = 0;
    int m_nDpiX = 96;
    int m_nDpiY = 96;
};

// Colour functions.
COLORREF BlendColors(COLORREF crA, COLORREF crB, double fAmountA);
COLORREF DarkenColor(BYTE nAmount, COLORREF clr);
DWORD RgbToHsl(COLORREF clr);
COLORREF HslToRgb(DWORD dwHsl);

// Layout and DC queries.
DWORD GetDCLayout(HDC hDC);
void SetDCLayout(HDC hDC, DWORD dwLayout);
void SetContextLayout(CDC* pDC, DWORD dwLayout);
BOOL IsLayoutRtl(CDC* pDC);
BOOL IsLowResolution(HDC hDC = nullptr);
// Whether drawing into hDC and copying a picture onto it at the same
// logical place give the same pixels: no mirroring, no mapping mode, and no
// world transform but a shift (and not that either unless bShiftAllowed).
BOOL IsPlainDC(HDC hDC, BOOL bShiftAllowed);

// Window and rectangle helpers.
CRect GetClientRectOrEmpty(CWnd* pWnd);
CRect GetWindowRectOrEmpty(CWnd* pWnd);
CRect GetHwndRectOrEmpty(HWND hWnd);
void ScreenToWindowPoint(CWnd* pWnd, POINT& pt);
BOOL IsTopLevelOwnerActive(HWND hWnd);
// Whether the window's root owner (GA_ROOTOWNER) is the thread's active window.
BOOL IsRootOwnerActiveWindow(HWND hWnd);

// Keeps the two answers above for the handling of one message: over a ribbon
// a mouse move asks them four times (the bar, the ribbon, its tab row, its
// tips) and under Wine every ask goes to the window server. Open one on the
// stack for a message whose handling changes no activation before the asks;
// each answer is read once for a window while it is open and forgotten when
// it closes, and the foreground and active windows both answers compare
// with are read once for both, with one request. A scope opened while
// another is open (a message handled inside the first) starts empty and
// gives the outer one back when it closes.
class CKitActiveAnswerScope {
public:
    CKitActiveAnswerScope();
    ~CKitActiveAnswerScope();
    CKitActiveAnswerScope(const CKitActiveAnswerScope&) = delete;
    CKitActiveAnswerScope& operator=(const CKitActiveAnswerScope&) = delete;

private:
    friend BOOL IsTopLevelOwnerActive(HWND hWnd);
    friend BOOL IsRootOwnerActiveWindow(HWND hWnd);
    struct Answer {
        HWND hWnd = nullptr;  // null: not read yet
        BOOL bActive = FALSE;
    };
    static BOOL Remembered(Answer CKitActiveAnswerScope::*which, HWND hWnd, BOOL (*read)(HWND));

public:
    // For the two reads above: whether a scope is open, and the foreground
    // window and this thread's active window (kept in the open scope).
    static BOOL IsOpen();
    static void ReadActiveWindows(HWND& hForeground, HWND& hActive);

private:
    Answer m_topLevelOwner;
    Answer m_rootOwner;
    BOOL m_bWindowsRead = FALSE;
    HWND m_hForeground = nullptr;
    HWND m_hActive = nullptr;
    CKitActiveAnswerScope* m_pOuter;
};
void SwapArrowKeyForRtl(CWnd* pWnd, UINT& nChar);
BOOL RegisterToolkitWindowClass(HINSTANCE hInstance, LPCWSTR lpszClassName, UINT style, HICON hIcon = nullptr,
    HBRUSH hbrBackground = nullptr);

// Text helpers.
void StripAmpersands(CString& str);
void StripMnemonic(wchar_t* lpszText);
void StripEllipsis(wchar_t* lpszText);
void GetWindowTextDefault(HWND hWnd, CString& strText);

// Font helpers.
// Whether a font family of that face (any case) is installed now: the
// system's font list is walked at every call.
BOOL FontExists(LPCWSTR lpszFaceName);
BOOL GetIconTitleLogFont(LOGFONT* pLogFont);
void GetDefaultFontFaceName(CString& strFaceName, BOOL bAllowTahoma);

// Drawing helpers.
void DrawTriangle(CDC* pDC, POINT pt0, POINT pt1, POINT pt2, COLORREF clr);
// The pixel at (x, y) blended by a distance t from -1 to 1: towards the fill
// colour inside (t < 0), towards its present colour outside, the edge colour
// at 0.
void BlendPixelColor(CDC* pDC, int x, int y, COLORREF clrEdge, COLORREF clrFill, double t);
// A disc over the box with an antialiased edge one pixel wide either side.
void FillAntialiasedDisc(CDC* pDC, int left, int top, int right, int bottom, COLORREF clrEdge, COLORREF clrFill);

// A bitmap whose top-left pixel is its transparent colour (not owned).
class CTransparentBitmap {
public:
    explicit CTransparentBitmap(HBITMAP hBitmap) : m_hBitmap(hBitmap) {}
    COLORREF GetTransparentColor() const;
    // An icon of the bitmap, masked by the transparent colour (the caller
    // owns it); null without a bitmap or for an empty one.
    HICON ConvertToIcon() const;

private:
    HBITMAP m_hBitmap;
};
