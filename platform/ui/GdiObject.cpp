// GdiObject.cpp: CGdiObject and its kinds, their handle map, and bitmaps made
// from packed DIBs (bitmap resources).
#include "platform/ui/GdiObject.h"

#include "platform/core/Debug.h"
#include "platform/core/Resources.h"
#include "platform/ui/DC.h"
#include "platform/ui/HandleMap.h"

// Gives GDI handles C++ owners: an object holds one handle, and its destructor deletes it unless
// Detach took it out first. The Create and Load methods pass what GDI returns to Attach, which
// turns a null handle into FALSE and registers any other in a permanent map shared by all threads.
// FromHandle goes from handle to object through a map per thread, which can make temporary
// wrappers; DeleteTempMap drops those. The last part checks a packed DIB in memory and turns it
// into a bitmap, as LoadBitmap needs for resources.
IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)

namespace {

// A temporary wrapper of the handle's own kind, so CPen::FromHandle really
// gives a CPen.
CGdiObject* NewTemporaryObject(HGDIOBJ hObject)
{
    CGdiObject* p = nullptr;
    // GetObjectType returns 0 for a handle it does not know, which ends in the default case as a
    // plain CGdiObject.
    switch (::GetObjectType(hObject)) {
    case OBJ_PEN:
    case OBJ_EXTPEN: p = new CPen; break;
    case OBJ_BRUSH: p = new CBrush; break;
    case OBJ_FONT: p = new CFont; break;
    case OBJ_BITMAP: p = new CBitmap; break;
    case OBJ_REGION: p = new CRgn; break;
    case OBJ_PAL: p = new CPalette; break;
    default: p = new CGdiObject; break;
    }
    // Set directly rather than through Attach, which would register the wrapper as the handle's
    // permanent owner.
    p->m_hObject = hObject;
    return p;
}

// Empties the wrapper so that its destructor finds no handle. Otherwise deleting a temporary
// wrapper would delete a GDI object that belongs to someone else.
void ReleaseTemporaryObject(CGdiObject* p)
{
    p->m_hObject = nullptr;
}

CSharedPermanentMap<CGdiObject, HGDIOBJ>& SharedGdiMap()
{
    // Never deleted: wrappers with static storage detach themselves from it
    // while the process ends.
    static auto* map = new CSharedPermanentMap<CGdiObject, HGDIOBJ>;
    return *map;
}

// One per thread: temporary wrappers stay with the thread that asked for them, while permanent
// ones come from the shared map handed in here.
struct GdiMap : CNoTrackObject {
    CHandleMap<CGdiObject, HGDIOBJ> map{&NewTemporaryObject, &ReleaseTemporaryObject, &SharedGdiMap()};
};

CThreadLocal<GdiMap> t_gdiMap;

// A null result, from no DC or from one without an attribute handle, makes CreatePointFontIndirect
// measure with the screen.
HDC AttribDC(CDC* pDC)
{
    return pDC ? pDC->m_hAttribDC : nullptr;
}

}  // namespace

// ---- CGdiObject ------------------------------------------------------------

CGdiObject::CGdiObject() : m_hObject(nullptr) {}

// Deletes the handle with the object. Call Detach first when the handle must live on, for example
// after giving it to other code.
CGdiObject::~CGdiObject()
{
    DeleteObject();
}

// The result may be a temporary wrapper, so do not keep the pointer past the next DeleteTempMap on
// this thread.
CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ hObject)
{
    return t_gdiMap->map.FromHandle(hObject);
}

void PASCAL CGdiObject::DeleteTempMap()
{
    // A thread that has no map yet has nothing to drop, and none is made for it.
    if (GdiMap* map = t_gdiMap.GetDataNA())
        map->map.DeleteTemp();
}

// Takes ownership of the handle. The object must be empty, because an earlier handle would be
// overwritten, not deleted. Null leaves the object unchanged and returns FALSE, which is how a
// failed GDI call reaches the callers of the Create methods.
BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    ASSERT(m_hObject == nullptr);
    if (hObject == nullptr)
        return FALSE;
    m_hObject = hObject;
    t_gdiMap->map.SetPermanent(hObject, this);
    return TRUE;
}

// Gives the handle up to the caller, who must then delete it; returns null when the object is
// empty. It goes to the shared map directly, so an object destroyed at process end does not need
// this thread's map.
HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ hObject = m_hObject;
    if (hObject != nullptr)
        SharedGdiMap().Remove(hObject, this);
    m_hObject = nullptr;
    return hObject;
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const
{
    return ::GetObjectW(m_hObject, nCount, lpObject);
}

UINT CGdiObject::GetObjectType() const
{
    return UINT(::GetObjectType(m_hObject));
}

BOOL CGdiObject::CreateStockObject(int nIndex)
{
    return Attach(::GetStockObject(nIndex));
}

BOOL CGdiObject::UnrealizeObject()
{
    return ::UnrealizeObject(m_hObject);
}

// Detaches before deleting, so the map entry is gone by the time GDI can reuse the handle value
// for a new object. Without a handle it returns FALSE, so a second call does no harm.
BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == nullptr)
        return FALSE;
    return ::DeleteObject(Detach());
}

// ---- CPen ------------------------------------------------------------------

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor)
{
    // A constructor cannot return the result: on failure m_hObject stays null, and the caller has
    // to test for that.
    CreatePen(nPenStyle, nWidth, crColor);
}

CPen::CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount,
           const DWORD* lpStyle)
{
    CreatePen(nPenStyle, nWidth, pLogBrush, nStyleCount, lpStyle);
}

// The cast is unchecked: hPen must really be a pen. The same holds for the FromHandle of the other
// kinds.
CPen* PASCAL CPen::FromHandle(HPEN hPen)
{
    return static_cast<CPen*>(CGdiObject::FromHandle(hPen));
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}

// Makes a cosmetic or geometric pen. The style array counts only with PS_USERSTYLE; otherwise pass
// 0 and null.
BOOL CPen::CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount,
                     const DWORD* lpStyle)
{
    return Attach(::ExtCreatePen(DWORD(nPenStyle), DWORD(nWidth), pLogBrush, DWORD(nStyleCount),
        lpStyle));
}

BOOL CPen::CreatePenIndirect(LPLOGPEN lpLogPen)
{
    return Attach(::CreatePenIndirect(lpLogPen));
}

int CPen::GetLogPen(LOGPEN* pLogPen) const
{
    return GetObject(sizeof(LOGPEN), pLogPen);
}

// EXTLOGPEN has room for one style entry; a pen with more dashes needs GetObject with a larger
// buffer.
int CPen::GetExtLogPen(EXTLOGPEN* pLogPen) const
{
    return GetObject(sizeof(EXTLOGPEN), pLogPen);
}

// ---- CBrush ----------------------------------------------------------------

CBrush::CBrush(COLORREF crColor)
{
    CreateSolidBrush(crColor);
}

CBrush::CBrush(int nIndex, COLORREF crColor)
{
    CreateHatchBrush(nIndex, crColor);
}

CBrush::CBrush(CBitmap* pBitmap)
{
    CreatePatternBrush(pBitmap);
}

CBrush* PASCAL CBrush::FromHandle(HBRUSH hBrush)
{
    return static_cast<CBrush*>(CGdiObject::FromHandle(hBrush));
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    return Attach(::CreateSolidBrush(crColor));
}

BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor)
{
    return Attach(::CreateHatchBrush(nIndex, crColor));
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush)
{
    return Attach(::CreateBrushIndirect(lpLogBrush));
}

// pBitmap must not be null. GDI keeps its own copy of the pattern, so the bitmap may be deleted
// once the brush exists.
BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    return Attach(::CreatePatternBrush(static_cast<HBITMAP>(pBitmap->GetSafeHandle())));
}

// lpPackedDIB is one block: header, colour table, then pixels. nUsage tells whether the table
// holds RGB values or palette indexes.
BOOL CBrush::CreateDIBPatternBrush(const void* lpPackedDIB, UINT nUsage)
{
    return Attach(::CreateDIBPatternBrushPt(lpPackedDIB, nUsage));
}

BOOL CBrush::CreateSysColorBrush(int nIndex)
{
    return Attach(::GetSysColorBrush(nIndex));
}

int CBrush::GetLogBrush(LOGBRUSH* pLogBrush) const
{
    return GetObject(sizeof(LOGBRUSH), pLogBrush);
}

// ---- CFont -----------------------------------------------------------------

CFont* PASCAL CFont::FromHandle(HFONT hFont)
{
    return static_cast<CFont*>(CGdiObject::FromHandle(hFont));
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont)
{
    return Attach(::CreateFontIndirectW(lpLogFont));
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                       BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                       BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality,
                       BYTE nPitchAndFamily, LPCTSTR lpszFacename)
{
    return Attach(::CreateFontW(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic,
        bUnderline, cStrikeOut, nCharSet, nOutPrecision, nClipPrecision, nQuality,
        nPitchAndFamily, lpszFacename));
}

// nPointSize counts tenths of a point, so 90 means 9 points. It travels in lfHeight, which
// CreatePointFontIndirect reads in that unit.
BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC)
{
    LOGFONT logFont = {};
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfHeight = nPointSize;
    // At most 31 characters are copied, since LF_FACESIZE includes the terminating zero. A null
    // name leaves the face empty and the choice to GDI.
    if (lpszFaceName != nullptr)
        ::lstrcpynW(logFont.lfFaceName, lpszFaceName, LF_FACESIZE);
    return CreatePointFontIndirect(&logFont, pDC);
}

// Reads lfHeight as tenths of a point and replaces it by a height for the DC. At 96 pixels per
// inch, 90 gives 96 * 90 / 720 = 12 pixels, and with MM_TEXT an lfHeight of -12.
BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC)
{
    HDC hDC = AttribDC(pDC);
    // Holds a handle only when the screen DC was borrowed here, so the caller's own DC is not
    // released below.
    HDC hScreen = hDC ? nullptr : ::GetDC(nullptr);
    if (hScreen)
        hDC = hScreen;
    // Tenths of a point to device pixels, then to the DC's logical units;
    // a negative height asks for the character height, not the cell's.
    POINT size = {0, ::MulDiv(::GetDeviceCaps(hDC, LOGPIXELSY), lpLogFont->lfHeight, 720)};
    // Converted along with the size to cancel a shifted origin: with the MM_TEXT window origin at
    // y = 100, 12 becomes 112 and 0 becomes 100, and the difference is again 12.
    POINT origin = {0, 0};
    ::DPtoLP(hDC, &size, 1);
    ::DPtoLP(hDC, &origin, 1);
    if (hScreen)
        ::ReleaseDC(nullptr, hScreen);
    LOGFONT logFont = *lpLogFont;
    // abs is needed because mapping modes whose y axis points up turn the difference negative.
    logFont.lfHeight = -abs(size.y - origin.y);
    return CreateFontIndirect(&logFont);
}

int CFont::GetLogFont(LOGFONT* pLogFont) const
{
    return GetObject(sizeof(LOGFONT), pLogFont);
}

// ---- CBitmap ---------------------------------------------------------------

CBitmap* PASCAL CBitmap::FromHandle(HBITMAP hBitmap)
{
    return static_cast<CBitmap*>(CGdiObject::FromHandle(hBitmap));
}

// Builds a device-dependent bitmap from the resource's packed DIB. FALSE means the resource was
// not found, could not be loaded or holds a DIB the converter rejects. The locked bytes belong to
// the module and need no release.
BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName)
{
    HRSRC found = AfxFindResource(lpszResourceName, RT_BITMAP);
    HMODULE module = AfxGetResourceHandle();
    HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    auto* info = loaded ? static_cast<const BITMAPINFO*>(::LockResource(loaded)) : nullptr;
    if (info == nullptr)
        return FALSE;
    // The resource's size goes along so that the converter can check the header's claims against
    // it.
    return Attach(AfxCreateBitmapFromPackedDIB(info, ::SizeofResource(module, found), FALSE));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    return LoadBitmap(MAKEINTRESOURCEW(nIDResource));
}

// The null module makes Windows look among its own predefined bitmaps.
BOOL CBitmap::LoadOEMBitmap(UINT nIDBitmap)
{
    return Attach(::LoadBitmapW(nullptr, MAKEINTRESOURCEW(nIDBitmap)));
}

// Rows in lpBits are padded to 2 bytes, not 4 as in a DIB; with null the pixels start undefined.
BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
{
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}

BOOL CBitmap::CreateBitmapIndirect(LPBITMAP lpBitmap)
{
    return Attach(::CreateBitmapIndirect(lpBitmap));
}

// The format follows what pDC holds: a new memory DC still has its 1x1 monochrome bitmap, so pass
// a window or screen DC for colour.
BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}

BOOL CBitmap::CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return Attach(::CreateDiscardableBitmap(pDC->m_hDC, nWidth, nHeight));
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const
{
    return GetObject(sizeof(BITMAP), pBitMap);
}

DWORD CBitmap::SetBitmapBits(DWORD dwCount, const void* lpBits)
{
    return DWORD(::SetBitmapBits(static_cast<HBITMAP>(m_hObject), dwCount, lpBits));
}

DWORD CBitmap::GetBitmapBits(DWORD dwCount, LPVOID lpBits) const
{
    return DWORD(::GetBitmapBits(static_cast<HBITMAP>(m_hObject), LONG(dwCount), lpBits));
}

// The size is in tenths of a millimetre, not pixels, and stays 0 by 0 until SetBitmapDimension
// stores one. GetBitmap gives the pixel size.
CSize CBitmap::GetBitmapDimension() const
{
    SIZE size = {0, 0};
    ::GetBitmapDimensionEx(static_cast<HBITMAP>(m_hObject), &size);
    return size;
}

// Returns the previous dimensions; the pixels do not change.
CSize CBitmap::SetBitmapDimension(int nWidth, int nHeight)
{
    SIZE size = {0, 0};
    ::SetBitmapDimensionEx(static_cast<HBITMAP>(m_hObject), nWidth, nHeight, &size);
    return size;
}

// ---- CRgn ------------------------------------------------------------------

CRgn* PASCAL CRgn::FromHandle(HRGN hRgn)
{
    return static_cast<CRgn*>(CGdiObject::FromHandle(hRgn));
}

// The right and bottom edges lie outside the region: (0, 0, 10, 10) covers pixels 0 to 9 each way.
BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2)
{
    return Attach(::CreateRectRgn(x1, y1, x2, y2));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect)
{
    return Attach(::CreateRectRgnIndirect(lpRect));
}

BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2)
{
    return Attach(::CreateEllipticRgn(x1, y1, x2, y2));
}

BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT lpRect)
{
    return Attach(::CreateEllipticRgnIndirect(lpRect));
}

BOOL CRgn::CreatePolygonRgn(const POINT* lpPoints, int nCount, int nMode)
{
    return Attach(::CreatePolygonRgn(lpPoints, nCount, nMode));
}

// The polygons' points follow each other in lpPoints: counts of 3 and 4 use points 0 to 2 and 3 to
// 6.
BOOL CRgn::CreatePolyPolygonRgn(const POINT* lpPoints, const INT* lpPolyCounts, int nCount,
                                int nPolyFillMode)
{
    return Attach(::CreatePolyPolygonRgn(lpPoints, lpPolyCounts, nCount, nPolyFillMode));
}

// x3 and y3 are the width and height of the corner ellipse, so the corner radius is half of each.
BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3)
{
    return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
}

// The DC must hold a finished path, which this call uses up. The region comes out in device
// coordinates.
BOOL CRgn::CreateFromPath(CDC* pDC)
{
    return Attach(::PathToRegion(pDC->m_hDC));
}

// nCount is the size of pRgnData in bytes, not a number of rectangles; a null lpXForm means no
// transformation.
BOOL CRgn::CreateFromData(const XFORM* lpXForm, int nCount, const RGNDATA* pRgnData)
{
    return Attach(::ExtCreateRegion(lpXForm, DWORD(nCount), pRgnData));
}

// Reshapes the region already attached and keeps its handle, so one of the Create methods must
// have succeeded before.
void CRgn::SetRectRgn(int x1, int y1, int x2, int y2)
{
    ::SetRectRgn(static_cast<HRGN>(m_hObject), x1, y1, x2, y2);
}

void CRgn::SetRectRgn(LPCRECT lpRect)
{
    SetRectRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

// Writes into this object's existing region, which may also be one of the sources. The result
// tells the kind of region made, such as NULLREGION for an empty one, or ERROR.
int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode)
{
    return ::CombineRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(pRgn1->GetSafeHandle()),
        static_cast<HRGN>(pRgn2->GetSafeHandle()), nCombineMode);
}

// This object needs a region of its own beforehand, as its contents are replaced rather than a
// handle created. RGN_COPY ignores the second source, hence the null.
int CRgn::CopyRgn(const CRgn* pRgnSrc)
{
    return ::CombineRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(pRgnSrc->m_hObject),
        nullptr, RGN_COPY);
}

BOOL CRgn::EqualRgn(const CRgn* pRgn) const
{
    return ::EqualRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(pRgn->m_hObject));
}

int CRgn::OffsetRgn(int x, int y)
{
    return ::OffsetRgn(static_cast<HRGN>(m_hObject), x, y);
}

int CRgn::OffsetRgn(POINT point)
{
    return OffsetRgn(point.x, point.y);
}

int CRgn::GetRgnBox(LPRECT lpRect) const
{
    return ::GetRgnBox(static_cast<HRGN>(m_hObject), lpRect);
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    return ::PtInRegion(static_cast<HRGN>(m_hObject), x, y);
}

BOOL CRgn::PtInRegion(POINT point) const
{
    return PtInRegion(point.x, point.y);
}

// True as soon as some part of the rectangle lies in the region; it need not fit inside.
BOOL CRgn::RectInRegion(LPCRECT lpRect) const
{
    return ::RectInRegion(static_cast<HRGN>(m_hObject), lpRect);
}

// Call it with a null buffer first to learn the size in bytes, then again with a buffer that
// large.
int CRgn::GetRegionData(LPRGNDATA lpRgnData, int nCount) const
{
    return int(::GetRegionData(static_cast<HRGN>(m_hObject), DWORD(nCount), lpRgnData));
}

// ---- CPalette --------------------------------------------------------------

CPalette* PASCAL CPalette::FromHandle(HPALETTE hPalette)
{
    return static_cast<CPalette*>(CGdiObject::FromHandle(hPalette));
}

BOOL CPalette::CreatePalette(LPLOGPALETTE lpLogPalette)
{
    return Attach(::CreatePalette(lpLogPalette));
}

// pDC may be null here, unlike in CreateCompatibleBitmap.
BOOL CPalette::CreateHalftonePalette(CDC* pDC)
{
    return Attach(::CreateHalftonePalette(pDC ? pDC->m_hDC : nullptr));
}

int CPalette::GetEntryCount() const
{
    // For a palette GetObject writes a 16-bit entry count; the initial 0 remains as the answer
    // when the call fails.
    WORD count = 0;
    ::GetObjectW(m_hObject, sizeof(count), &count);
    return count;
}

UINT CPalette::GetPaletteEntries(UINT nStartIndex, UINT nNumEntries,
                                 LPPALETTEENTRY lpPaletteColors) const
{
    return ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), nStartIndex, nNumEntries,
        lpPaletteColors);
}

UINT CPalette::SetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors)
{
    return ::SetPaletteEntries(static_cast<HPALETTE>(m_hObject), nStartIndex, nNumEntries,
        lpPaletteColors);
}

// Changes only entries marked PC_RESERVED.
void CPalette::AnimatePalette(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors)
{
    ::AnimatePalette(static_cast<HPALETTE>(m_hObject), nStartIndex, nNumEntries, lpPaletteColors);
}

UINT CPalette::GetNearestPaletteIndex(COLORREF crColor) const
{
    return ::GetNearestPaletteIndex(static_cast<HPALETTE>(m_hObject), crColor);
}

BOOL CPalette::ResizePalette(UINT nNumEntries)
{
    return ::ResizePalette(static_cast<HPALETTE>(m_hObject), nNumEntries);
}

// ---- Bitmaps from packed DIBs ----------------------------------------------

namespace {

// Bytes of the colour table (or of the three BI_BITFIELDS masks) that follow
// the header; -1 when the header is not one this reads.
long ColorTableBytes(const BITMAPINFOHEADER& header)
{
    // The older 12-byte core header fails the size test. A negative height passes, because it
    // marks a DIB stored top row first.
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biWidth <= 0 || header.biHeight == 0
        || header.biPlanes != 1)
        return -1;
    if (header.biBitCount <= 8) {
        // Zero colours used means a full table: at 8 bits, 256 entries of 4 bytes, 1024 in all. A
        // count above what the bit depth can index is refused.
        DWORD count = header.biClrUsed ? header.biClrUsed : (1u << header.biBitCount);
        if (count > (1u << header.biBitCount))
            return -1;
        return long(count * sizeof(RGBQUAD));
    }
    // Only the 40-byte header has its masks behind it; the longer headers contain them, so nothing
    // is added there.
    if (header.biCompression == BI_BITFIELDS && header.biSize == sizeof(BITMAPINFOHEADER))
        return 3 * sizeof(DWORD);
    // Above 8 bits a colour table is optional and usually absent, which gives 0.
    return long(header.biClrUsed * sizeof(RGBQUAD));
}

}  // namespace

// Returns a bitmap the caller must delete, or null when the header is unsupported, the data is too
// short or GDI fails. With bDIBSection the bitmap keeps the DIB's own pixel format; without it, it
// takes the screen's, or stays at one bit.
HBITMAP AfxCreateBitmapFromPackedDIB(const BITMAPINFO* pInfo, DWORD cbSize, BOOL bDIBSection)
{
    if (pInfo == nullptr || cbSize < sizeof(BITMAPINFOHEADER))
        return nullptr;
    const BITMAPINFOHEADER& header = pInfo->bmiHeader;
    long tableBytes = ColorTableBytes(header);
    if (tableBytes < 0 || header.biSize + DWORD(tableBytes) > cbSize)
        return nullptr;
    // The pixels start right after the header and its table, and bitsSize is what remains of the
    // block for them.
    const BYTE* bits = reinterpret_cast<const BYTE*>(pInfo) + header.biSize + tableBytes;
    DWORD bitsSize = cbSize - header.biSize - DWORD(tableBytes);
    // Uncompressed rows are padded to 4 bytes; a resource shorter than its
    // rows would make GDI read past its end.
    if (header.biCompression == BI_RGB || header.biCompression == BI_BITFIELDS) {
        // Ten pixels at 24 bits are 240 bits: (240 + 31) / 32 = 8 units of 4 bytes, so 32 bytes a
        // row. The 64-bit type keeps a large width from wrapping round and passing the test.
        unsigned long long stride = ((unsigned long long)header.biWidth * header.biBitCount + 31) / 32 * 4;
        if (stride * (unsigned long long)abs(header.biHeight) > bitsSize)
            return nullptr;
    }

    if (bDIBSection) {
        // Receives the address of the section's pixels, which belong to the bitmap and go away
        // with it.
        void* target = nullptr;
        HBITMAP hBitmap = ::CreateDIBSection(nullptr, pInfo, DIB_RGB_COLORS, &target, nullptr, 0);
        if (hBitmap == nullptr)
            return nullptr;
        BITMAP bm = {};
        ::GetObjectW(hBitmap, sizeof(bm), &bm);
        if (header.biCompression == BI_RGB || header.biCompression == BI_BITFIELDS) {
            // The section was made from the same header, so its rows have the same order and
            // padding as the source, and one block copy is enough.
            memcpy(target, bits, size_t(bm.bmWidthBytes) * bm.bmHeight);
        } else {
            HDC hScreen = ::GetDC(nullptr);
            ::SetDIBits(hScreen, hBitmap, 0, UINT(abs(header.biHeight)), bits, pInfo, DIB_RGB_COLORS);
            ::ReleaseDC(nullptr, hScreen);
        }
        return hBitmap;
    }

    HDC hScreen = ::GetDC(nullptr);
    HBITMAP hBitmap = nullptr;
    // CreateDIBitmap on the screen DC would give a bitmap in the screen's colour format, so
    // one-bit images take this path.
    if (header.biBitCount == 1) {
        // Monochrome resources stay monochrome (masks), as LoadBitmap gives them.
        hBitmap = ::CreateBitmap(header.biWidth, abs(header.biHeight), 1, 1, nullptr);
        if (hBitmap)
            ::SetDIBits(hScreen, hBitmap, 0, UINT(abs(header.biHeight)), bits, pInfo, DIB_RGB_COLORS);
    } else {
        // CBM_INIT makes GDI convert the pixels to the screen's format while it creates the
        // bitmap; without the flag they would be left unset.
        hBitmap = ::CreateDIBitmap(hScreen, &header, CBM_INIT, bits, pInfo, DIB_RGB_COLORS);
    }
    ::ReleaseDC(nullptr, hScreen);
    return hBitmap;
}
