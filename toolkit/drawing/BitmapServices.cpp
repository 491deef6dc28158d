// BitmapServices.cpp: DIB sections, premultiplying, blending and transparent
// blits (see BitmapServices.h).
#include "toolkit/drawing/BitmapServices.h"

#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/ui/DC.h"
#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/drawing/ModuleServices.h"
#include "toolkit/drawing/PixelMath.h"

namespace {

// Stays 0 until a software blend reaches its copy back. It is set just before that blit, so it is
// recorded even if the blit fails.
DWORD g_lastSoftwareRop = 0;
constexpr DWORD kSrcCopyNoMirror = 0x80CC0020;

// Owns the two malloc blocks that GetBitmapBits32 returns and frees them on every exit path. Read
// overwrites the pointers without freeing them, so use each object for one Read.
struct Bits32 {
    PBITMAPINFO info = nullptr;
    LPVOID bits = nullptr;
    UINT size = 0;
    ~Bits32()
    {
        free(info);
        free(bits);
    }
    bool Read(HBITMAP hBitmap) { return GetBitmapBits32(nullptr, hBitmap, info, bits, size) != FALSE; }
    int Width() const { return info->bmiHeader.biWidth; }
    int Height() const { return std::abs(info->bmiHeader.biHeight); }
};

} // namespace

// A positive cy gives bottom-up rows, so the first row in memory is the lowest on screen. The
// memory behind *pBits belongs to the bitmap and goes with it; on failure *pBits is null.
HBITMAP AFXAPI CreateDIBSection32(HDC hDC, int cx, int cy, BYTE** pBits)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (pBits != nullptr)
        *pBits = static_cast<BYTE*>(bits);
    return hBitmap;
}

// Asks GetDIBits twice: first without a buffer, to learn size and depth, then for the pixels. On
// failure both pointers are null and nSize is 0, so a caller may free them regardless.
BOOL AFXAPI GetBitmapBits32(HDC hDC, HBITMAP hBitmap, PBITMAPINFO& pBitmapInfo, LPVOID& pBits, UINT& nSize)
{
    pBitmapInfo = nullptr;
    pBits = nullptr;
    nSize = 0;
    if (hBitmap == nullptr)
        return FALSE;
    HDC hdc = hDC != nullptr ? hDC : ::GetDC(nullptr);
    BITMAPINFO header = {};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    BOOL ok = FALSE;
    if (::GetDIBits(hdc, hBitmap, 0, 0, nullptr, &header, DIB_RGB_COLORS) != 0 && header.bmiHeader.biBitCount == 32) {
        int width = header.bmiHeader.biWidth, height = std::abs(header.bmiHeader.biHeight);
        // Four bytes per pixel with no row padding: a 16 x 16 bitmap needs 1024 bytes.
        nSize = static_cast<UINT>(width) * height * 4;
        // 52 bytes are the 40-byte header plus three 4-byte entries, the room colour masks would
        // take.
        pBitmapInfo = static_cast<PBITMAPINFO>(calloc(1, 52));
        pBits = malloc(nSize != 0 ? nSize : 1);
        if (pBitmapInfo != nullptr && pBits != nullptr) {
            memcpy(pBitmapInfo, &header, sizeof(BITMAPINFOHEADER));
            // The first query may report bit-field compression. Asking for BI_RGB fixes the layout
            // as blue, green, red, alpha. The sign of the height is copied unchanged, so header
            // and rows agree on the orientation.
            pBitmapInfo->bmiHeader.biCompression = BI_RGB;
            pBitmapInfo->bmiHeader.biSizeImage = nSize;
            // Only a complete read counts; fewer rows than the height is a failure.
            ok = ::GetDIBits(hdc, hBitmap, 0, height, pBits, pBitmapInfo, DIB_RGB_COLORS) == height;
        }
    }
    // A DC passed in by the caller is left alone; only the screen DC borrowed above is released.
    if (hDC == nullptr)
        ::ReleaseDC(nullptr, hdc);
    if (!ok) {
        free(pBitmapInfo);
        free(pBits);
        pBitmapInfo = nullptr;
        pBits = nullptr;
        nSize = 0;
    }
    return ok;
}

BOOL AFXAPI GetDIBData(HBITMAP hBitmap, LPVOID& pBits, UINT& nBitsSize, PBITMAPINFO& pBitmapInfo, UINT& nInfoSize)
{
    pBits = nullptr;
    pBitmapInfo = nullptr;
    nBitsSize = nInfoSize = 0;
    HDC hdc = ::GetDC(nullptr);
    BOOL ok = FALSE;
    // A failed allocation is thrown and caught inside this function, so the screen DC is released
    // on that path too and the caller just sees FALSE.
    try {
        BITMAPINFO header = {};
        header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        if (::GetDIBits(hdc, hBitmap, 0, 0, nullptr, &header, DIB_RGB_COLORS) != 0) {
            // Room for the table behind the header: 16 entries for 4 bits give 40 + 64 = 104
            // bytes, 256 entries for 8 bits give 1064. Other depths get three entries, enough for
            // two monochrome colours or three masks.
            int colours = header.bmiHeader.biBitCount == 4 ? 16 : header.bmiHeader.biBitCount == 8 ? 256 : 3;
            nInfoSize = sizeof(BITMAPINFOHEADER) + 4 * colours;
            pBitmapInfo = static_cast<PBITMAPINFO>(calloc(1, nInfoSize));
            if (pBitmapInfo == nullptr)
                throw std::bad_alloc();
            memcpy(pBitmapInfo, &header, sizeof(BITMAPINFOHEADER));
            int height = std::abs(header.bmiHeader.biHeight);
            // If the driver gives no image size, four bytes per pixel is an upper bound for depths
            // up to 32, row padding included: a 1-pixel monochrome row still takes 4 bytes.
            nBitsSize = header.bmiHeader.biSizeImage != 0 ? header.bmiHeader.biSizeImage
                                                          : static_cast<UINT>(header.bmiHeader.biWidth) * height * 4;
            pBits = malloc(nBitsSize != 0 ? nBitsSize : 1);
            if (pBits == nullptr)
                throw std::bad_alloc();
            ok = ::GetDIBits(hdc, hBitmap, 0, height, pBits, pBitmapInfo, DIB_RGB_COLORS) != 0;
        }
    } catch (const std::bad_alloc&) {
        ok = FALSE;
    }
    ::ReleaseDC(nullptr, hdc);
    if (!ok) {
        free(pBits);
        free(pBitmapInfo);
        pBits = nullptr;
        pBitmapInfo = nullptr;
        nBitsSize = nInfoSize = 0;
    }
    return ok;
}

// Builds the copy from the header that was read, so size and row order match the source. *pBits is
// written only on success, and the caller deletes the returned bitmap.
HBITMAP AFXAPI CopyBitmap32(HBITMAP hBitmap, BYTE** pBits)
{
    Bits32 src;
    if (!src.Read(hBitmap))
        return nullptr;
    void* bits = nullptr;
    HBITMAP hCopy = ::CreateDIBSection(nullptr, src.info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (hCopy == nullptr || bits == nullptr)
        return hCopy;
    memcpy(bits, src.bits, src.size);
    if (pBits != nullptr)
        *pBits = static_cast<BYTE*>(bits);
    return hCopy;
}

// The source bitmap is only read. *pBits is written only on success, and the caller deletes the
// copy.
HBITMAP AFXAPI PremultiplyBitmap32(HBITMAP hBitmap, int* pAlphaVerdict, BYTE** pBits)
{
    Bits32 src;
    if (!src.Read(hBitmap))
        return nullptr;
    void* bits = nullptr;
    HBITMAP hCopy = ::CreateDIBSection(nullptr, src.info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (hCopy == nullptr || bits == nullptr) {
        if (hCopy != nullptr)
            ::DeleteObject(hCopy);
        return nullptr;
    }
    memcpy(bits, src.bits, src.size);
    kitpixel::AlphaVerdict verdict;
    // The caller's starting value goes in and the result comes back through the same int, which is
    // why it has to be initialised before the call.
    if (pAlphaVerdict != nullptr)
        verdict.value = *pAlphaVerdict;
    kitpixel::Premultiply(static_cast<uint32_t*>(bits), src.size / 4, pAlphaVerdict != nullptr ? &verdict : nullptr);
    if (pAlphaVerdict != nullptr) {
        *pAlphaVerdict = verdict.value;
        // With alpha 0 everywhere, premultiplying would turn the whole picture black. Such an
        // image has no real alpha channel, so its original pixels are put back. This happens only
        // when the caller asked for the verdict.
        if (verdict.value == 0)
            memcpy(bits, src.bits, src.size);
    }
    if (pBits != nullptr)
        *pBits = static_cast<BYTE*>(bits);
    return hCopy;
}

// The bitmap must not be selected into another DC, since GDI allows only one at a time. A point
// outside it yields CLR_INVALID.
COLORREF AFXAPI GetBitmapPixel(HBITMAP hBitmap, int x, int y)
{
    HDC hdc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(hdc, hBitmap);
    COLORREF clr = ::GetPixel(hdc, x, y);
    ::SelectObject(hdc, old);
    ::DeleteDC(hdc);
    return clr;
}

// Measures the icon by its mask, and returns 0 x 0 when the icon is null or cannot be queried.
CSize AFXAPI GetIconExtent(HICON hIcon)
{
    CSize size(0, 0);
    ICONINFO info = {};
    if (hIcon == nullptr || !::GetIconInfo(hIcon, &info))
        return size;
    BITMAP bm = {};
    if (info.hbmMask != nullptr && ::GetObjectW(info.hbmMask, sizeof(bm), &bm) != 0) {
        size.cx = bm.bmWidth;
        // An icon without a colour bitmap keeps its AND and XOR masks stacked in one bitmap, so a
        // 32 x 32 icon has a 32 x 64 mask and the height is halved.
        size.cy = info.hbmColor != nullptr ? bm.bmHeight : bm.bmHeight / 2;
    }
    // GetIconInfo creates fresh copies of both bitmaps, which leak unless they are deleted here.
    if (info.hbmMask != nullptr)
        ::DeleteObject(info.hbmMask);
    if (info.hbmColor != nullptr)
        ::DeleteObject(info.hbmColor);
    return size;
}

BOOL AFXAPI IsComCtl6OrLater()
{
    // Any value from 0x60000 up passes, the first one with 6 in the high word.
    return CKitModuleHandle::GetComCtlVersion() > 0x5FFFF;
}

BOOL AFXAPI IsWin2000OrLater()
{
    return IsWindows2000OrLater();
}

// TRUE only for an icon whose 32-bit colour bitmap has some nonzero alpha byte. An icon of another
// depth or without a colour bitmap gives FALSE, because no copy can be made from it.
BOOL AFXAPI IsAlphaIcon(HICON hIcon)
{
    if (hIcon == nullptr)
        return FALSE;
    // Needs either common controls 6 or an NT-family system (platform id 2) of version 5.1 or
    // later; otherwise no icon is reported as having alpha.
    if (!IsComCtl6OrLater() && !(GetOsVersionInfo().dwPlatformId == 2 && IsWindowsVersionOrLater(5, 1)))
        return FALSE;
    ICONINFO info = {};
    if (!::GetIconInfo(hIcon, &info))
        return FALSE;
    int verdict = -1;
    // The premultiplied copy is made just for its verdict and thrown away at once.
    HBITMAP hCopy = info.hbmColor != nullptr ? PremultiplyBitmap32(info.hbmColor, &verdict) : nullptr;
    if (hCopy != nullptr)
        ::DeleteObject(hCopy);
    if (info.hbmMask != nullptr)
        ::DeleteObject(info.hbmMask);
    if (info.hbmColor != nullptr)
        ::DeleteObject(info.hbmColor);
    return hCopy != nullptr && verdict == 1;
}

// Moves each channel toward 255 by dFactor and truncates: 100 with 0.5 gives 50 + 127.5, so 177.
// Factor 0 keeps the colour and 1 gives white; values outside that range leave the channel range.
COLORREF AFXAPI LightenColor(COLORREF clr, double dFactor)
{
    auto up = [dFactor](int c) { return static_cast<int>(c * (1.0 - dFactor) + dFactor * 255.0); };
    return RGB(up(GetRValue(clr)), up(GetGValue(clr)), up(GetBValue(clr)));
}

// Returns a new icon which the caller must destroy, even when the width is unchanged, since that
// case returns a copy and not the handle passed in.
HICON AFXAPI ScaleIcon(HICON hIcon, int nOldWidth, int nOldHeight, int nNewWidth)
{
    if (nNewWidth == 0 || (nOldWidth == 0 && nOldHeight == 0))
        return nullptr;
    if (nOldWidth == nNewWidth)
        return ::CopyIcon(hIcon);
    // Keeps the proportions: 48 x 32 scaled to width 24 gives height 32 * 24 / 48 = 16.
    int nNewHeight = ::MulDiv(nOldHeight, nNewWidth, nOldWidth);
    // A temporary one-image list does the scaling, because it draws an added icon at its own image
    // size. ImageList_GetIcon then builds an independent icon, so the list can be destroyed before
    // returning.
    HIMAGELIST hList = ::ImageList_Create(nNewWidth, nNewHeight, ILC_COLOR32 | ILC_MASK, 1, 1);
    if (hList == nullptr)
        return nullptr;
    ::ImageList_AddIcon(hList, hIcon);
    HICON hScaled = ::ImageList_GetIcon(hList, 0, 0);
    ::ImageList_Destroy(hList);
    return hScaled;
}

// Picks the platform blend or AlphaBlendSoftware. The source must hold premultiplied pixels on
// either route.
BOOL AFXAPI AlphaBlendImage(CKitImageManager* pManager, HDC hdcDest, const RECT& rcDest, HDC hdcSrc, const RECT& rcSrc)
{
    int cxDest = rcDest.right - rcDest.left, cyDest = rcDest.bottom - rcDest.top;
    int cxSrc = rcSrc.right - rcSrc.left, cySrc = rcSrc.bottom - rcSrc.top;
    if (GetDCLayout(hdcDest) != 0 && IsWindows9x())
        return AlphaBlendSoftware(pManager, hdcDest, rcDest.left, rcDest.top, cxDest, cyDest, hdcSrc, rcSrc.left,
            rcSrc.top, cxSrc, cySrc);
    PFNKITALPHABLEND pfn = CKitDrawHelpers::Instance().GetAlphaBlendEntry();
    // Software also takes over when the entry point is absent, and before Windows 2000 when the
    // source does not start at (0, 0) or the destination starts above the top edge.
    if (pfn == nullptr || (!IsWin2000OrLater() && ((rcSrc.left != 0 || rcSrc.top != 0) || rcDest.top < 0)))
        return AlphaBlendSoftware(pManager, hdcDest, rcDest.left, rcDest.top, cxDest, cyDest, hdcSrc, rcSrc.left,
            rcSrc.top, cxSrc, cySrc);
    // Constant alpha 255 leaves the weighting to the alpha of each pixel.
    BLENDFUNCTION bf = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    return pfn(hdcDest, rcDest.left, rcDest.top, cxDest, cyDest, hdcSrc, rcSrc.left, rcSrc.top, cxSrc, cySrc, bf);
}

// Copies source and destination into DIB sections of the destination size, blends them into a
// third, and copies that back. The manager argument is not used.
BOOL AFXAPI AlphaBlendSoftware(CKitImageManager*, HDC hdcDest, int xDest, int yDest, int cxDest, int cyDest,
    HDC hdcSrc, int xSrc, int ySrc, int cxSrc, int cySrc)
{
    // The layouts are noted first because the memory DCs below are forced to left-to-right.
    // BlendPixelsOver receives these flags and passes them on for each row.
    BOOL srcRtl = GetDCLayout(hdcSrc) != 0;
    BOOL destRtl = GetDCLayout(hdcDest) != 0;
    HBITMAP hS = CreateDIBSection32(hdcDest, cxDest, cyDest);
    HBITMAP hD = CreateDIBSection32(hdcDest, cxDest, cyDest);
    HBITMAP hR = CreateDIBSection32(hdcDest, cxDest, cyDest);
    BOOL ok = FALSE;
    if (hS != nullptr && hD != nullptr && hR != nullptr) {
        HDC dcS = ::CreateCompatibleDC(hdcSrc);
        HDC dcD = ::CreateCompatibleDC(hdcSrc);
        SetDCLayout(dcS, 0);
        SetDCLayout(dcD, 0);
        HGDIOBJ oldS = ::SelectObject(dcS, hS);
        HGDIOBJ oldD = ::SelectObject(dcD, hD);
        ::SetStretchBltMode(dcS, COLORONCOLOR);
        ::SetStretchBltMode(dcD, COLORONCOLOR);
        // The source is scaled here, so blending works pixel for pixel. COLORONCOLOR drops or
        // repeats pixels instead of mixing neighbours, which keeps each colour with its own alpha.
        BOOL copied = ::StretchBlt(dcS, 0, 0, cxDest, cyDest, hdcSrc, xSrc, ySrc, cxSrc, cySrc, SRCCOPY)
            && ::BitBlt(dcD, 0, 0, cxDest, cyDest, hdcDest, xDest, yDest, SRCCOPY);
        ::SelectObject(dcS, oldS);
        ::SelectObject(dcD, oldD);
        if (copied && BlendPixelsOver(hS, srcRtl, hD, destRtl, hR)) {
            HGDIOBJ oldR = ::SelectObject(dcS, hR);
            // A right-to-left destination gets the no-mirror flag so that GDI does not flip the
            // finished picture during the copy.
            g_lastSoftwareRop = destRtl ? kSrcCopyNoMirror : SRCCOPY;
            ok = ::BitBlt(hdcDest, xDest, yDest, cxDest, cyDest, dcS, 0, 0, g_lastSoftwareRop);
            ::SelectObject(dcS, oldR);
        }
        ::DeleteDC(dcS);
        ::DeleteDC(dcD);
    }
    // The bitmaps are deleted last, when no DC has them selected. Any of them may be null if
    // creation failed.
    for (HBITMAP h : {hS, hD, hR}) {
        if (h != nullptr)
            ::DeleteObject(h);
    }
    return ok;
}

DWORD AFXAPI GetLastSoftwareBlendRop()
{
    return g_lastSoftwareRop;
}

// Works directly on the memory of three DIB sections of equal size and depth. Rows are paired in
// memory order, so all three must also share the same row direction, which is not checked.
BOOL AFXAPI BlendPixelsOver(HBITMAP hSrc, BOOL bSrcMirrored, HBITMAP hDest, BOOL bDestMirrored, HBITMAP hResult)
{
    DIBSECTION s = {}, d = {}, r = {};
    // GetObject fills a whole DIBSECTION only for DIB sections; for an ordinary bitmap it returns
    // a smaller size, and the call is refused.
    if (::GetObjectW(hSrc, sizeof(s), &s) != sizeof(s) || ::GetObjectW(hDest, sizeof(d), &d) != sizeof(d)
        || ::GetObjectW(hResult, sizeof(r), &r) != sizeof(r))
        return FALSE;
    for (const DIBSECTION* p : {&d, &r}) {
        if (p->dsBm.bmWidth != s.dsBm.bmWidth || p->dsBm.bmHeight != s.dsBm.bmHeight
            || p->dsBm.bmBitsPixel != s.dsBm.bmBitsPixel || p->dsBm.bmPlanes != s.dsBm.bmPlanes)
            return FALSE;
    }
    if (s.dsBm.bmBitsPixel != 32 || s.dsBm.bmPlanes != 1 || s.dsBm.bmBits == nullptr || d.dsBm.bmBits == nullptr
        || r.dsBm.bmBits == nullptr)
        return FALSE;
    ::GdiFlush();
    int width = s.dsBm.bmWidth;
    for (int y = 0; y < s.dsBm.bmHeight; ++y) {
        // Rows of 32-bit pixels have no padding, so the start is y * width pixels: row 3 of a
        // 10-pixel-wide image starts at pixel 30.
        size_t offset = static_cast<size_t>(y) * width;
        kitpixel::BlendRowOver(static_cast<const uint32_t*>(s.dsBm.bmBits) + offset, bSrcMirrored,
            static_cast<const uint32_t*>(d.dsBm.bmBits) + offset, bDestMirrored,
            static_cast<uint32_t*>(r.dsBm.bmBits) + offset, width);
    }
    return TRUE;
}

BOOL AFXAPI DrawAlphaBitmap(CDC* pDC, HBITMAP hBitmap, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc,
    int cySrc)
{
    // Only when both source sizes are 0 do they take the destination size, which draws without
    // scaling.
    if (cxSrc == 0 && cySrc == 0) {
        cxSrc = cx;
        cySrc = cy;
    }
    // The bitmap is borrowed: it is selected for the blend, then released and left to the caller.
    // It must hold premultiplied pixels and not be selected elsewhere.
    HDC hdc = ::CreateCompatibleDC(pDC->GetSafeHdc());
    HGDIOBJ old = ::SelectObject(hdc, hBitmap);
    RECT rcDest = {x, y, x + cx, y + cy};
    RECT rcSrc = {xSrc, ySrc, xSrc + cxSrc, ySrc + cySrc};
    BOOL ok = AlphaBlendImage(nullptr, pDC->GetSafeHdc(), rcDest, hdc, rcSrc);
    ::SelectObject(hdc, old);
    ::DeleteDC(hdc);
    return ok;
}

// Draws the icon over a key colour, turns what the icon left untouched into transparent pixels and
// the rest into opaque ones, then blends the buffer onto the DC.
void AFXAPI DrawIconComposited(CDC* pDC, int x, int y, int cx, int cy, HICON hIcon)
{
    CRect rc(x, y, x + cx, y + cy);
    // A negative cx means drawing leftwards from x: x = 20 with cx = -16 gives a buffer for 4 to
    // 20, and the icon is drawn from its right edge at 16.
    rc.NormalizeRect();
    BYTE* bits = nullptr;
    HBITMAP hBuffer = CreateDIBSection32(pDC->GetSafeHdc(), rc.Width(), rc.Height(), &bits);
    if (hBuffer == nullptr)
        return;
    HDC hdc = ::CreateCompatibleDC(pDC->GetSafeHdc());
    HGDIOBJ old = ::SelectObject(hdc, hBuffer);
    ::GdiFlush();
    uint32_t* pixels = reinterpret_cast<uint32_t*>(bits);
    size_t count = static_cast<size_t>(rc.Width()) * rc.Height();
    for (size_t i = 0; i < count; ++i)
        pixels[i] = 0xFF00FF;
    ::DrawIconEx(hdc, cx < 0 ? -cx : 0, 0, hIcon, cx, cy, 0, nullptr, DI_NORMAL);
    ::GdiFlush();
    // GDI drawing does not maintain the fourth byte, so the comparison masks it off and the result
    // sets it. The flushes around the drawing make sure GDI is done before the memory is touched
    // directly.
    for (size_t i = 0; i < count; ++i)
        pixels[i] = (pixels[i] & 0xFFFFFF) == 0xFF00FF ? 0 : (pixels[i] | 0xFF000000u);
    RECT rcSrc = {0, 0, rc.Width(), rc.Height()};
    AlphaBlendImage(nullptr, pDC->GetSafeHdc(), rc, hdc, rcSrc);
    ::SelectObject(hdc, old);
    ::DeleteDC(hdc);
    ::DeleteObject(hBuffer);
}

BOOL AFXAPI TransparentBlitImage(CKitImageManager*, HDC hdcDest, const RECT& rcDest, HDC hdcSrc, const RECT& rcSrc,
    UINT crTransparent)
{
    int cxDest = rcDest.right - rcDest.left, cyDest = rcDest.bottom - rcDest.top;
    int cxSrc = rcSrc.right - rcSrc.left, cySrc = rcSrc.bottom - rcSrc.top;
    PFNKITTRANSPARENTBLT pfn = CKitDrawHelpers::Instance().GetTransparentBltEntry();
    // Both conditions must hold: an available entry point alone does not select the platform blit
    // before Windows 2000.
    if (IsWin2000OrLater() && pfn != nullptr)
        return pfn(hdcDest, rcDest.left, rcDest.top, cxDest, cyDest, hdcSrc, rcSrc.left, rcSrc.top, cxSrc, cySrc,
            crTransparent);
    return TransparentBlitSoftware(hdcDest, rcDest.left, rcDest.top, cxDest, cyDest, hdcSrc, rcSrc.left, rcSrc.top,
        cxSrc, cySrc, crTransparent);
}

// Uses a monochrome mask: the mask first blacks out the destination where the picture will go,
// then the picture, black in its transparent parts, is ORed in.
BOOL AFXAPI TransparentBlitSoftware(HDC hdcDest, int xDest, int yDest, int cxDest, int cyDest, HDC hdcSrc, int xSrc,
    int ySrc, int cxSrc, int cySrc, UINT crTransparent)
{
    if (hdcDest == nullptr || hdcSrc == nullptr)
        return FALSE;
    // A monochrome source is expanded with the destination's text and background colours. With
    // these, mask bit 1 becomes white, which keeps the destination under AND, and bit 0 becomes
    // black, which clears it.
    COLORREF oldBk = ::SetBkColor(hdcDest, RGB(255, 255, 255));
    COLORREF oldText = ::SetTextColor(hdcDest, RGB(0, 0, 0));
    HDC dcColor = ::CreateCompatibleDC(hdcSrc);
    HDC dcMask = ::CreateCompatibleDC(hdcSrc);
    HBITMAP hColor = ::CreateCompatibleBitmap(hdcDest, cxSrc, cySrc);
    HBITMAP hMask = ::CreateBitmap(cxSrc, cySrc, 1, 1, nullptr);
    BOOL ok = dcColor != nullptr && dcMask != nullptr && hColor != nullptr && hMask != nullptr;
    HGDIOBJ oldColor = nullptr, oldMask = nullptr;
    if (ok) {
        oldColor = ::SelectObject(dcColor, hColor);
        oldMask = ::SelectObject(dcMask, hMask);
        // Once a step fails, ok skips the remaining blits, while the cleanup and the restoring of
        // the destination colours still run.
        ok = ::BitBlt(dcColor, 0, 0, cxSrc, cySrc, hdcSrc, xSrc, ySrc, SRCCOPY);
        ::SetBkColor(dcColor, crTransparent);
        // Copying colour to monochrome sets a bit to 1 where the pixel equals the background
        // colour, so the mask has 1 for transparent and 0 for opaque pixels.
        ok = ok && ::BitBlt(dcMask, 0, 0, cxSrc, cySrc, dcColor, 0, 0, SRCCOPY);
        // Blackens the transparent pixels of the colour copy so that ORing them changes nothing.
        // The colours are reversed here: mask bit 1 becomes black and 0 white. A transparent
        // colour of 0 is black already and needs no such step.
        if (crTransparent != 0) {
            ::SetBkColor(dcColor, RGB(0, 0, 0));
            ::SetTextColor(dcColor, RGB(255, 255, 255));
            ok = ok && ::BitBlt(dcColor, 0, 0, cxSrc, cySrc, dcMask, 0, 0, SRCAND);
        }
        if (cxDest == cxSrc && cyDest == cySrc) {
            ok = ok && ::BitBlt(hdcDest, xDest, yDest, cxDest, cyDest, dcMask, 0, 0, SRCAND);
            ok = ok && ::BitBlt(hdcDest, xDest, yDest, cxDest, cyDest, dcColor, 0, 0, SRCPAINT);
        } else {
            ok = ok && ::StretchBlt(hdcDest, xDest, yDest, cxDest, cyDest, dcMask, 0, 0, cxSrc, cySrc, SRCAND);
            ok = ok && ::StretchBlt(hdcDest, xDest, yDest, cxDest, cyDest, dcColor, 0, 0, cxSrc, cySrc, SRCPAINT);
        }
        ::SelectObject(dcColor, oldColor);
        ::SelectObject(dcMask, oldMask);
    }
    // The bitmaps were deselected above, so both DCs and both bitmaps can be released whichever of
    // them were created.
    if (dcColor != nullptr)
        ::DeleteDC(dcColor);
    if (dcMask != nullptr)
        ::DeleteDC(dcMask);
    if (hColor != nullptr)
        ::DeleteObject(hColor);
    if (hMask != nullptr)
        ::DeleteObject(hMask);
    ::SetBkColor(hdcDest, oldBk);
    ::SetTextColor(hdcDest, oldText);
    return ok;
}
