// ResourceImages.cpp: the skin set and its pictures (see ResourceImages.h).
#include "toolkit/drawing/ResourceImages.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Resources.h"
#include "toolkit/drawing/BitmapServices.h"
#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/drawing/ModuleServices.h"
#include "toolkit/drawing/NotifyConnection.h"

namespace {

// Loads a skin's settings text and pictures from a module's resources and draws parts of those
// pictures stretched around fixed margins. SetHandle chooses the module and runs LoadIni, which
// drops the old pictures, parses the new text and tells listeners; LoadImage then loads each
// picture on first request and keeps it. A picture holds its own 32-bit pixels, bottom row first,
// but draws through the one buffer and memory DC of its CKitResourceImages, under that object's
// lock. The owner must therefore outlive any drawing. This size is the side of that square buffer,
// and DrawPart draws nothing from a picture wider or taller than it.
constexpr int kBufferSize = 512;
// Above this many pixels a keyed part takes the system's transparent blit
// rather than growing the kept canvases further.
constexpr long long kKeyedDrawMaxPixels = 4096LL * 1024;

kitskin::Rect ToSkin(const RECT& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

RECT FromSkin(const kitskin::Rect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

// Called by EnumResourceNamesW; FALSE ends the enumeration after the first name. A numeric id such
// as 101 becomes "#101", a form FindResourceW accepts as a name.
BOOL CALLBACK FirstTextFile(HMODULE, LPCWSTR, LPWSTR lpszName, LONG_PTR lParam)
{
    CString* pName = reinterpret_cast<CString*>(lParam);
    if (IS_INTRESOURCE(lpszName))
        pName->Format(L"#%u", static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszName)));
    else
        *pName = lpszName;
    return FALSE;
}

} // namespace

// ---------------------------------------------------------------------------
// CKitResourceImage

CKitResourceImage::CKitResourceImage(CKitResourceImages* pImages)
    : m_bAlpha(FALSE), m_bPremultiplied(FALSE), m_nWidth(0), m_nHeight(0), m_pImages(pImages)
{
}

CKitResourceImage::~CKitResourceImage() = default;

// Copies the bitmap's pixels, so the caller keeps ownership of the handle and may delete it
// afterwards. The size and flags are already changed when a later step fails, which is why
// LoadImage throws the whole picture away on FALSE.
BOOL CKitResourceImage::SetBitmap(HBITMAP hBitmap, BOOL bAlpha)
{
    BITMAP bm = {};
    if (hBitmap == nullptr || ::GetObjectW(hBitmap, sizeof(bm), &bm) == 0 || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return FALSE;
    m_nWidth = bm.bmWidth;
    m_nHeight = bm.bmHeight;
    m_bAlpha = bAlpha;
    m_bPremultiplied = FALSE;
    m_pixels.assign(static_cast<size_t>(m_nWidth) * m_nHeight, 0);
    // Alpha pixels are fetched unchanged with GetDIBits, since drawing the bitmap through GDI
    // could lose the fourth byte. Success means that every row arrived.
    if (bAlpha) {
        if (bm.bmBitsPixel != 32)
            return FALSE;
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = m_nWidth;
        bmi.bmiHeader.biHeight = m_nHeight;  // bottom-up
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        HDC hdc = ::GetDC(nullptr);
        int rows = ::GetDIBits(hdc, hBitmap, 0, m_nHeight, m_pixels.data(), &bmi, DIB_RGB_COLORS);
        ::ReleaseDC(nullptr, hdc);
        return rows == m_nHeight;
    }
    // Without alpha the bitmap may have any colour depth, so it is drawn into a 32-bit section,
    // which converts it. The flush makes GDI finish before the bits are read directly.
    LPBYTE bits = nullptr;
    HBITMAP hSection = CreateDIBSection32(nullptr, m_nWidth, m_nHeight, &bits);
    if (hSection == nullptr)
        return FALSE;
    HDC hdc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(hdc, hSection);
    ::DrawStateW(hdc, nullptr, nullptr, reinterpret_cast<LPARAM>(hBitmap), 0, 0, 0, 0, 0, DST_BITMAP);
    ::GdiFlush();
    memcpy(m_pixels.data(), bits, m_pixels.size() * 4);
    ::SelectObject(hdc, old);
    ::DeleteDC(hdc);
    ::DeleteObject(hSection);
    return TRUE;
}

BOOL CKitResourceImage::LoadFile(HMODULE hModule, LPCWSTR lpszBitmapFile)
{
    BOOL bAlpha = FALSE;
    HBITMAP hBitmap = CKitImageManager::LoadBitmapFromResource(hModule, lpszBitmapFile, &bAlpha);
    if (hBitmap == nullptr)
        return FALSE;
    BOOL ok = SetBitmap(hBitmap, bAlpha);
    ::DeleteObject(hBitmap);
    return ok;
}

// The states lie one below the other in equal bands. A picture 60 high with 3 states has bands of
// 20, and state 1 is rows 20 to 40. Leftover rows at the bottom belong to no state, and a state
// past the last gives a rectangle that DrawPart clips away.
CRect CKitResourceImage::GetStateRect(int nState, int nCount) const
{
    if (m_pixels.empty() || nCount <= 0)
        return CRect(0, 0, 0, 0);
    int height = m_nHeight / nCount;
    return CRect(0, nState * height, m_nWidth, nState * height + height);
}

void CKitResourceImage::Premultiply()
{
    // The flag keeps a second call from darkening the colours again; SetBitmap clears it with the
    // new pixels.
    if (!m_bAlpha || m_bPremultiplied)
        return;
    for (uint32_t& p : m_pixels) {
        uint32_t a = p >> 24;
        // Each colour is scaled by alpha / 255, rounded down: 0x80FF0000 has alpha 128 and red 255
        // * 128 / 255 = 128, which gives 0x80800000.
        uint32_t b = (p & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255, r = ((p >> 16) & 0xFF) * a / 255;
        p = b | (g << 8) | (r << 16) | (a << 24);
    }
    m_bPremultiplied = TRUE;
}

void CKitResourceImage::DrawPart(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& rcSizingMargins)
{
    // A source reaching outside the picture would read past its pixels:
    // only the part inside it is drawn, and nothing when none is.
    CRect src;
    src.IntersectRect(&rcSrc, CRect(0, 0, m_nWidth, m_nHeight));
    // The margin test uses the height the caller asked for, not the clipped one: top and bottom
    // margins of 6 each need a source at least 12 high.
    if (m_pixels.empty() || src.IsRectEmpty() || m_pImages == nullptr
        || rcSrc.Height() < rcSizingMargins.top + rcSizingMargins.bottom)
        return;
    // The buffer and its DC are shared by all pictures of the set, so the lock is held from the
    // copy to the last blit. DrawPartKeyed already holds it when it calls here, which works
    // because a critical section can be entered again by its own thread.
    CCriticalSectionGuard lock(&m_pImages->m_cs);
    HDC hdc = pDC->GetSafeHdc();
    ::SetStretchBltMode(hdc, COLORONCOLOR);
    if (rcDest.IsRectEmpty() || m_nWidth > kBufferSize || m_nHeight > kBufferSize
        || m_pImages->m_dc.m_hDC == nullptr || m_pImages->m_hbmBuffer == nullptr)
        return;
    // Every piece lies inside the destination: where the DC shows none of
    // it (a part beside the one control redrawn), nothing would be drawn.
    if (!::RectVisible(hdc, &rcDest))
        return;
    // Copy rows src.top .. src.bottom (top-down numbering) to the top of the
    // bottom-up buffer, keeping their order.
    ::GdiFlush();
    for (int y = src.top; y < src.bottom; ++y) {
        // Both pixel blocks store the bottom row first. With a picture 60 high and src.top 20, the
        // first pass takes stored row 60 - 1 - 20 = 39 and puts it in buffer row 511, the top row
        // as the DC sees it.
        const uint32_t* row = m_pixels.data() + static_cast<size_t>(m_nHeight - 1 - y) * m_nWidth;
        uint32_t* target = m_pImages->m_pBufferBits + static_cast<size_t>(kBufferSize - 1 - (y - src.top)) * kBufferSize;
        memcpy(target, row, static_cast<size_t>(m_nWidth) * 4);
    }
    // Only the vertical position moves, because whole rows were copied and the x coordinates still
    // hold: rows 20 to 40 become 0 to 20.
    src.OffsetRect(0, -src.top);
    m_pImages->m_dc.SelectBitmap(m_pImages->m_hbmBuffer);
    bool mirrored = GetDCLayout(hdc) != 0 && m_bAlpha;
    for (const kitskin::Piece& piece : kitskin::NineSlice(ToSkin(rcDest), ToSkin(src), ToSkin(rcSizingMargins), mirrored)) {
        RECT s = FromSkin(piece.source), d = FromSkin(piece.dest);
        // Alpha pieces are blended. Opaque ones are copied when the size is unchanged and
        // stretched only when it differs.
        if (m_bAlpha) {
            AlphaBlendImage(nullptr, hdc, d, m_pImages->m_dc.m_hDC, s);
        } else if (piece.source.Width() == piece.dest.Width() && piece.source.Height() == piece.dest.Height()) {
            ::BitBlt(hdc, d.left, d.top, piece.dest.Width(), piece.dest.Height(), m_pImages->m_dc.m_hDC, s.left, s.top,
                SRCCOPY);
        } else {
            ::StretchBlt(hdc, d.left, d.top, piece.dest.Width(), piece.dest.Height(), m_pImages->m_dc.m_hDC, s.left,
                s.top, piece.source.Width(), piece.source.Height(), SRCCOPY);
        }
    }
    // Puts the DC's original bitmap back, so the buffer is not left selected between drawings.
    m_pImages->m_dc.SelectBitmap(nullptr);
}

void CKitResourceImage::DrawImage(CDC* pDC, const CRect& rcDest, const CRect& rcSrc)
{
    DrawPart(pDC, rcDest, rcSrc, CRect(0, 0, 0, 0));
}

void CKitResourceImage::DrawPartClipped(CDC* pDC, const CRect& rcDest, const CRect& rcSrc,
    const CRect& rcSizingMargins, COLORREF clrTransparent)
{
    // Repeats DrawPart's own test, so no off-screen bitmap is built for a part that would not be
    // drawn.
    if (m_pixels.empty() || rcSrc.Height() < rcSizingMargins.top + rcSizingMargins.bottom)
        return;
    // COLORREF(-1) stands for no key colour. A picture with alpha ignores the key, as its own
    // alpha already says what shows through.
    if (clrTransparent == COLORREF(-1) || m_bAlpha) {
        DrawPart(pDC, rcDest, rcSrc, rcSizingMargins);
        return;
    }
    // TRUE also covers a part that is wholly clipped away; only FALSE leads to the slower route
    // below.
    if (DrawPartKeyed(pDC, rcDest, rcSrc, rcSizingMargins, clrTransparent))
        return;
    HDC hdc = pDC->GetSafeHdc();
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hdc, rcDest.Width(), rcDest.Height());
    CDC dc;
    dc.Attach(::CreateCompatibleDC(hdc));
    HGDIOBJ old = ::SelectObject(dc.m_hDC, hBitmap);
    // The bitmap starts out in the key colour, so whatever the part leaves unpainted drops out in
    // the transparent blit, just like the part's own key pixels.
    dc.FillSolidRect(0, 0, rcDest.Width(), rcDest.Height(), clrTransparent);
    DrawPart(&dc, CRect(0, 0, rcDest.Width(), rcDest.Height()), rcSrc, rcSizingMargins);
    RECT rcBuffer = {0, 0, rcDest.Width(), rcDest.Height()};
    TransparentBlitImage(nullptr, hdc, rcDest, dc.m_hDC, rcBuffer, clrTransparent);
    ::SelectObject(dc.m_hDC, old);
    ::DeleteObject(hBitmap);
}

// Does the transparent blit in memory: the part goes on one canvas, the destination's present
// pixels on another, the two are merged and the result is copied back. TRUE means nothing is left
// to do. Each FALSE comes before the destination is written, so the caller can still draw the part
// another way.
BOOL CKitResourceImage::DrawPartKeyed(CDC* pDC, const CRect& rcDest, const CRect& rcSrc,
    const CRect& rcSizingMargins, COLORREF clrTransparent)
{
    // Only a plain 32-bit memory DC is read back exactly as it is written:
    // other devices, mirrored or transformed ones take the system's blit.
    HDC hdc = pDC->GetSafeHdc();
    const int cx = rcDest.Width(), cy = rcDest.Height();
    BITMAP bm = {};
    // The product is taken in 64 bits so that large sizes cannot overflow before the comparison.
    // The limit is 4,194,304 pixels, so 2048 by 2048 still passes.
    if (m_pImages == nullptr || hdc == nullptr || cx <= 0 || cy <= 0
        || static_cast<long long>(cx) * cy > kKeyedDrawMaxPixels
        || ::GetObjectType(hdc) != OBJ_MEMDC || ::GetObjectW(::GetCurrentObject(hdc, OBJ_BITMAP), sizeof(bm), &bm) == 0
        || bm.bmBitsPixel != 32 || GetDCLayout(hdc) != 0 || ::GetMapMode(hdc) != MM_TEXT
        || ::GetGraphicsMode(hdc) != GM_COMPATIBLE)
        return FALSE;
    // Only what the DC lets through is drawn, read back, merged and written:
    // a control redrawn alone (the one under the pointer) clips the bar's
    // drawing to its rectangle, while the parts under it span the whole bar.
    // The part is drawn at its whole size through the same clip, so the
    // stretch maps each pixel shown as a drawing of everything does.
    RECT rcClip = {};
    const int nClip = ::GetClipBox(hdc, &rcClip);
    CRect rcShown(rcDest);
    if (nClip == NULLREGION)
        return TRUE;
    // When GetClipBox fails, rcShown stays the whole destination; otherwise it shrinks to the
    // overlap, and with no overlap there is nothing to draw.
    if (nClip != ERROR && !rcShown.IntersectRect(rcShown, &rcClip))
        return TRUE;
    CCriticalSectionGuard lock(&m_pImages->m_cs);
    // Canvas 0 takes the part and canvas 1 the background. Both are kept between calls, so the
    // lock must last until the final copy.
    CKitDibCanvas* pPart = m_pImages->KeyedCanvas(0, cx, cy);
    CKitDibCanvas* pBack = m_pImages->KeyedCanvas(1, cx, cy);
    if (pPart == nullptr || pBack == nullptr)
        return FALSE;
    // The shown rectangle, in the part's coordinates.
    const int left = rcShown.left - rcDest.left, top = rcShown.top - rcDest.top;
    const int width = rcShown.Width(), height = rcShown.Height();
    CDC part;
    part.Attach(pPart->Handle());
    ::IntersectClipRect(part.m_hDC, left, top, left + width, top + height);
    // The canvas still holds an earlier drawing, so the shown area is reset to the key colour
    // first; pixels the part does not cover then count as transparent.
    part.FillSolidRect(0, 0, cx, cy, clrTransparent);
    DrawPart(&part, CRect(0, 0, cx, cy), rcSrc, rcSizingMargins);
    ::SelectClipRgn(part.m_hDC, nullptr);
    // The DC belongs to the canvas. Without the detach, the destructor of the local CDC would
    // delete it.
    part.Detach();
    ::BitBlt(pBack->Handle(), left, top, width, height, hdc, rcShown.left, rcShown.top, SRCCOPY);
    ::GdiFlush();
    // What a transparent blit leaves: the part's pixels but the key's, and
    // no alpha over the whole rectangle (its mask blits clear that byte).
    const uint32_t key = (GetRValue(clrTransparent) << 16) | (GetGValue(clrTransparent) << 8)
        | GetBValue(clrTransparent);
    for (int y = top; y < top + height; ++y) {
        // Rows are stepped by each canvas's own width, which can exceed cx because the canvases
        // keep their largest size.
        const uint32_t* from = pPart->Pixels() + static_cast<size_t>(y) * pPart->Width();
        uint32_t* to = pBack->Pixels() + static_cast<size_t>(y) * pBack->Width();
        for (int x = left; x < left + width; ++x) {
            // The top byte is masked off so that leftover alpha cannot prevent a match with the
            // key, which holds only red, green and blue.
            const uint32_t color = from[x] & 0x00FFFFFFu;
            to[x] = color == key ? (to[x] & 0x00FFFFFFu) : color;
        }
    }
    ::BitBlt(hdc, rcShown.left, rcShown.top, width, height, pBack->Handle(), left, top, SRCCOPY);
    return TRUE;
}

// Bit 0 of dwFlags asks for a result blended by alpha; without it the part goes the way of
// DrawPartClipped. For a picture without alpha, the alpha is made here from the key colour: zero
// where the key shows, full elsewhere.
void CKitResourceImage::DrawPartAlpha(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& rcSizingMargins,
    COLORREF clrTransparent, DWORD dwFlags)
{
    if (m_pixels.empty() || rcSrc.Height() < rcSizingMargins.top + rcSizingMargins.bottom)
        return;
    if (!(dwFlags & 1)) {
        DrawPartClipped(pDC, rcDest, rcSrc, rcSizingMargins, clrTransparent);
        return;
    }
    if (m_bAlpha) {
        DrawPart(pDC, rcDest, rcSrc, rcSizingMargins);
        return;
    }
    LPBYTE bits = nullptr;
    HBITMAP hBuffer = CreateDIBSection32(pDC->GetSafeHdc(), rcDest.Width(), rcDest.Height(), &bits);
    if (hBuffer == nullptr)
        return;
    CDC dc;
    dc.Attach(::CreateCompatibleDC(pDC->GetSafeHdc()));
    HGDIOBJ old = ::SelectObject(dc.m_hDC, hBuffer);
    if (clrTransparent != COLORREF(-1))
        dc.FillSolidRect(0, 0, rcDest.Width(), rcDest.Height(), clrTransparent);
    DrawPart(&dc, CRect(0, 0, rcDest.Width(), rcDest.Height()), rcSrc, rcSizingMargins);
    ::GdiFlush();
    // COLORREF keeps red in the low byte while the pixels keep blue there, so the bytes are
    // swapped: RGB(255, 128, 0) is 0x000080FF as a COLORREF and 0x00FF8000 as the key. With no
    // key, 0xFFFFFFFF can never equal a 24-bit colour, so every pixel becomes opaque.
    uint32_t key = clrTransparent == COLORREF(-1) ? 0xFFFFFFFFu
        : (GetRValue(clrTransparent) << 16) | (GetGValue(clrTransparent) << 8) | GetBValue(clrTransparent);
    uint32_t* pixels = reinterpret_cast<uint32_t*>(bits);
    // A pixel ends up either all zero or fully opaque, and for both the straight and the
    // premultiplied forms are the same.
    for (int i = 0; i < rcDest.Width() * rcDest.Height(); ++i)
        pixels[i] = (pixels[i] & 0xFFFFFF) == key ? 0 : (pixels[i] | 0xFF000000u);
    RECT rcBuffer = {0, 0, rcDest.Width(), rcDest.Height()};
    AlphaBlendImage(nullptr, pDC->GetSafeHdc(), rcDest, dc.m_hDC, rcBuffer);
    ::SelectObject(dc.m_hDC, old);
    ::DeleteObject(hBuffer);
}

// ---------------------------------------------------------------------------
// CKitResourceImages

CKitResourceImages::CBitmapDC::CBitmapDC() : m_hOldBitmap(nullptr)
{
    CreateCompatibleDC(nullptr);
}

CKitResourceImages::CBitmapDC::~CBitmapDC()
{
    // The original bitmap goes back before the DC is destroyed, so a bitmap of the set is not
    // still selected at that moment.
    SelectBitmap(nullptr);
}

void CKitResourceImages::CBitmapDC::SelectBitmap(HBITMAP hBitmap)
{
    if (m_hDC == nullptr)
        return;
    if (hBitmap == nullptr) {
        if (m_hOldBitmap != nullptr)
            ::SelectObject(m_hDC, m_hOldBitmap);
        m_hOldBitmap = nullptr;
        return;
    }
    HGDIOBJ displaced = ::SelectObject(m_hDC, hBitmap);
    // Only the first displaced bitmap is remembered. Selecting A and then B keeps the DC's
    // original here rather than A, and a later null restores that original.
    if (m_hOldBitmap == nullptr)
        m_hOldBitmap = displaced;
}

CKitResourceImages::CKitResourceImages()
    : m_hbmBuffer(nullptr), m_pBufferBits(nullptr), m_hResource(nullptr), m_lpTextFile(nullptr),
      m_lpTextFileEnd(nullptr), m_bPremultiplyImages(FALSE), m_pConnection(nullptr)
{
    ::InitializeCriticalSection(&m_cs);
    LPBYTE bits = nullptr;
    // The buffer takes 512 * 512 * 4 bytes, one megabyte. If it cannot be created, DrawPart finds
    // the null handle and draws nothing.
    m_hbmBuffer = CreateDIBSection32(nullptr, kBufferSize, kBufferSize, &bits);
    m_pBufferBits = reinterpret_cast<uint32_t*>(bits);
    // No skin until one is loaded: a program that carries skins (the
    // Office 2007 looks') would otherwise draw every look with the first.
    SetHandle(nullptr, nullptr);
}

CKitResourceImages::~CKitResourceImages()
{
    RemoveAll();
    // A bitmap cannot be deleted while it is selected into a DC, so it is taken out first. The
    // critical section goes last because RemoveAll still enters it.
    m_dc.SelectBitmap(nullptr);
    if (m_hbmBuffer != nullptr)
        ::DeleteObject(m_hbmBuffer);
    if (m_pConnection != nullptr)
        m_pConnection->InternalRelease();
    ::DeleteCriticalSection(&m_cs);
}

// Returns a kept canvas of at least the size asked for, or null if it could not be made. Each side
// only grows: after 300 by 20, a request for 100 by 50 makes it 300 by 50. Growing replaces the
// canvas, so its pixels and earlier pointers to it are lost; call this with the lock held.
CKitDibCanvas* CKitResourceImages::KeyedCanvas(int nIndex, int cx, int cy)
{
    std::unique_ptr<CKitDibCanvas>& canvas = m_keyedCanvases[nIndex];
    if (canvas == nullptr || canvas->Width() < cx || canvas->Height() < cy) {
        const int width = canvas != nullptr ? std::max(canvas->Width(), cx) : cx;
        const int height = canvas != nullptr ? std::max(canvas->Height(), cy) : cy;
        // The old canvas is freed before the new one is made, so both never take up memory
        // together.
        canvas.reset();
        canvas = std::make_unique<CKitDibCanvas>(width, height);
    }
    return canvas->IsValid() ? canvas.get() : nullptr;
}

CKitResourceImages* AFXAPI GetGlobalResourceImages()
{
    // Built on the first call and shared by all callers from then on.
    static CKitResourceImages s_images;
    return &s_images;
}

void CKitResourceImages::SetHandle(HMODULE hResource, LPCWSTR lpszIniFileName)
{
    m_strIniFileName = lpszIniFileName;
    // The text's resource name has underscores for dots: "Blue.ini" is looked up as "Blue_ini". A
    // null name stays empty and lets LoadIni choose.
    m_strIniFileName.Replace(L'.', L'_');
    m_hResource = hResource;
    // These pointed into the previous module. LoadIni sets them only when it finds a resource and
    // reports success by testing one of them, so old values must not survive.
    m_lpTextFile = m_lpTextFileEnd = nullptr;
    LoadIni();
}

BOOL CKitResourceImages::LoadIni()
{
    // Pictures kept from the previous skin would otherwise be returned under the same names.
    RemoveAll();
    HRSRC hRsrc = nullptr;
    if (m_hResource == nullptr) {
        // No module is no skin (a null module would mean the program's own).
    } else if (!m_strIniFileName.IsEmpty()) {
        hRsrc = ::FindResourceW(m_hResource, m_strIniFileName, L"TEXTFILE");
    } else {
        hRsrc = ::FindResourceW(m_hResource, L"OFFICE2007BLUE_INI", L"TEXTFILE");
        if (hRsrc != nullptr)
            m_strIniFileName = L"OFFICE2007BLUE_INI";
    }
    // The first text resource of any name is tried only when the caller named none. A named text
    // that is missing gives no skin rather than a different one.
    if (hRsrc == nullptr && m_strIniFileName.IsEmpty() && m_hResource != nullptr) {
        CString first;
        ::EnumResourceNamesW(m_hResource, L"TEXTFILE", FirstTextFile, reinterpret_cast<LONG_PTR>(&first));
        if (!first.IsEmpty())
            hRsrc = ::FindResourceW(m_hResource, first, L"TEXTFILE");
    }
    CString text;
    if (hRsrc != nullptr) {
        HGLOBAL hData = ::LoadResource(m_hResource, hRsrc);
        m_lpTextFile = hData != nullptr ? static_cast<const BYTE*>(::LockResource(hData)) : nullptr;
        m_lpTextFileEnd = m_lpTextFile != nullptr ? m_lpTextFile + ::SizeofResource(m_hResource, hRsrc) : nullptr;
        if (m_lpTextFile != nullptr && m_lpTextFileEnd > m_lpTextFile) {
            // The resource need not end in a null, so its size is passed on. The conversion then
            // adds no terminator either, and the string's length is set explicitly below.
            int bytes = static_cast<int>(m_lpTextFileEnd - m_lpTextFile);
            const char* data = reinterpret_cast<const char*>(m_lpTextFile);
            int length = ::MultiByteToWideChar(CP_THREAD_ACP, 0, data, bytes, nullptr, 0);
            if (length > 0) {
                LPWSTR buffer = text.GetBufferSetLength(length);
                ::MultiByteToWideChar(CP_THREAD_ACP, 0, data, bytes, buffer, length);
                text.ReleaseBuffer(length);
            }
        }
    }
    // Runs with an empty text too when no resource was found, so that listeners also hear of a
    // skin being taken away.
    LoadIniText(text);
    return m_lpTextFile != nullptr;
}

void CKitResourceImages::LoadIniText(const CString& strText)
{
    // The length is passed along so that a null inside the text does not cut it short.
    m_values.Parse(std::wstring(static_cast<LPCWSTR>(strText), static_cast<size_t>(strText.GetLength())));
    // No connection exists until someone asks for one through GetConnection, and until then there
    // is nobody to tell.
    if (m_pConnection != nullptr)
        m_pConnection->SendEvent(KIT_NOTIFY_RESOURCEIMAGES_CHANGED, 0, 0);
    m_bPremultiplyImages = GetImageInt(L"Global", L"PremultiplyImages", 0);
}

CString CKitResourceImages::GetImageString(LPCWSTR lpszSectionName, LPCWSTR lpszKeyName) const
{
    return CString(m_values.Get(lpszSectionName, lpszKeyName).c_str());
}

COLORREF CKitResourceImages::GetColor(LPCWSTR lpszSectionName, LPCWSTR lpszKeyName, COLORREF clrDefault) const
{
    std::wstring value = m_values.Get(lpszSectionName, lpszKeyName);
    if (value.empty())
        return clrDefault;
    std::vector<int> n = kitskin::ReadNumbers(value, 3);
    // Each number keeps only its low byte, so 256 turns into 0. The default serves only a missing
    // or empty value.
    return RGB(n[0] & 0xFF, n[1] & 0xFF, n[2] & 0xFF);
}

int CKitResourceImages::GetImageInt(LPCWSTR lpszSectionName, LPCWSTR lpszKeyName, int nDefault) const
{
    std::wstring value = m_values.Get(lpszSectionName, lpszKeyName);
    // Text that is not a number gives 0 from _wtoi, not the default.
    return value.empty() ? nDefault : _wtoi(value.c_str());
}

CRect CKitResourceImages::GetImageRect(LPCWSTR lpszSectionName, LPCWSTR lpszKeyName, CRect rcDefault) const
{
    std::wstring value = m_values.Get(lpszSectionName, lpszKeyName);
    if (value.empty())
        return rcDefault;
    std::vector<int> n = kitskin::ReadNumbers(value, 4);
    // The four numbers are left, top, right and bottom in that order, also where the rectangle
    // holds margins.
    return CRect(n[0], n[1], n[2], n[3]);
}

void CKitResourceImages::RemoveAll()
{
    CCriticalSectionGuard lock(&m_cs);
    for (auto& [name, pImage] : m_mapImages) {
        // Null entries are names whose loading failed. For the others the map's reference is
        // dropped, so a pointer from LoadImage must not be used after this unless its holder took
        // a reference.
        if (pImage != nullptr)
            pImage->InternalRelease();
    }
    m_mapImages.clear();
}

CKitNotifyConnection* CKitResourceImages::GetConnection()
{
    // Created on first use and kept by this object, whose destructor releases it; the caller gets
    // no reference of its own.
    if (m_pConnection == nullptr)
        m_pConnection = new CKitNotifyConnection;
    return m_pConnection;
}

CKitResourceImage* CKitResourceImages::LoadImage(LPCWSTR lpszImageFile)
{
    if (m_hResource == nullptr || lpszImageFile == nullptr)
        return nullptr;
    CCriticalSectionGuard lock(&m_cs);
    auto it = m_mapImages.find(lpszImageFile);
    // The entry may be null: a picture that failed once is not tried again until RemoveAll empties
    // the map.
    if (it != m_mapImages.end())
        return it->second;
    // The skin's Images section can redirect a picture to another resource; without an entry the
    // name itself is used.
    CString resource = GetImageString(L"Images", lpszImageFile);
    if (resource.IsEmpty())
        resource = lpszImageFile;
    // Dots and backslashes become underscores to form the resource name: "Bars\Button.bmp" is
    // sought as "Bars_Button_bmp".
    resource.Replace(L'.', L'_');
    resource.Replace(L'\\', L'_');
    CKitResourceImage* pImage = new CKitResourceImage(this);
    if (!pImage->LoadFile(m_hResource, resource)) {
        pImage->InternalRelease();
        pImage = nullptr;
    } else if (m_bPremultiplyImages) {
        pImage->Premultiply();
    }
    // Stored under the name asked for, not the resource name, as the lookup above uses that. The
    // map keeps the creation reference and the caller only borrows the pointer.
    m_mapImages[lpszImageFile] = pImage;
    return pImage;
}
