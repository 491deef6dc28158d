// Image.cpp: CImage — DIB sections, GDI+ coding of image files, drawing.
#include "platform/ui/Image.h"

#include <gdiplus.h>

#include <memory>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Resources.h"
#include "platform/ui/GdiObject.h"

namespace gp = Gdiplus;
namespace gpx = Gdiplus::DllExports;

// GDI+ is started once, on first use, and left running: shutting it down
// while the process ends can hang on its background thread.
bool StartGdiplus()
{
    // The initializer runs once even when several threads arrive together, and the rest wait for
    // it. A failed start is remembered too, so later calls answer false without trying again.
    static const bool started = [] {
        gp::GdiplusStartupInput input;
        input.GdiplusVersion = 1;
        input.DebugEventCallback = nullptr;
        input.SuppressBackgroundThread = FALSE;
        input.SuppressExternalCodecs = FALSE;
        // The token matters only to GdiplusShutdown, which is not called here, so it may go out of
        // scope.
        ULONG_PTR token = 0;
        // The null output argument is allowed because SuppressBackgroundThread is FALSE.
        return gp::GdiplusStartup(&token, &input, nullptr) == gp::Ok;
    }();
    return started;
}

namespace {

HRESULT StatusToHResult(gp::GpStatus status)
{
    switch (status) {
    case gp::Ok: return S_OK;
    case gp::InvalidParameter: return E_INVALIDARG;
    case gp::OutOfMemory: return E_OUTOFMEMORY;
    case gp::NotImplemented: return E_NOTIMPL;
    case gp::Win32Error: {
        DWORD error = ::GetLastError();
        // HRESULT_FROM_WIN32(0) is S_OK, so a Win32 failure that left no error code has to become
        // E_FAIL or the caller would see success.
        return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
    }
    default: return E_FAIL;
    }
}

// Deletes a GDI+ image when it leaves scope.
struct GpImageDeleter {
    void operator()(gp::GpBitmap* bitmap) const { gpx::GdipDisposeImage(bitmap); }
};
using GpBitmapPtr = std::unique_ptr<gp::GpBitmap, GpImageDeleter>;

// The file format for an extension, or GUID_NULL.
GUID FormatFromFileName(LPCTSTR pszFileName)
{
    // Takes the extension from the last dot. A slash after that dot means it belongs to a
    // directory: for "C:\pics.old\photo" the tail is ".old\photo", so the name has no extension
    // and the answer is GUID_NULL.
    LPCWSTR dot = wcsrchr(pszFileName, L'.');
    LPCWSTR slash = wcspbrk(dot ? dot : L"", L"\\/");
    if (dot == nullptr || slash != nullptr)
        return GUID_NULL;
    struct Extension { LPCWSTR text; const GUID* format; };
    static const Extension extensions[] = {
        {L".bmp", &gp::ImageFormatBMP}, {L".dib", &gp::ImageFormatBMP},
        {L".rle", &gp::ImageFormatBMP}, {L".png", &gp::ImageFormatPNG},
        {L".jpg", &gp::ImageFormatJPEG}, {L".jpeg", &gp::ImageFormatJPEG},
        {L".jpe", &gp::ImageFormatJPEG}, {L".jfif", &gp::ImageFormatJPEG},
        {L".gif", &gp::ImageFormatGIF}, {L".tif", &gp::ImageFormatTIFF},
        {L".tiff", &gp::ImageFormatTIFF},
    };
    for (const Extension& extension : extensions) {
        // The comparison ignores case and includes the dot, so "PHOTO.JPG" matches ".jpg".
        if (::lstrcmpiW(dot, extension.text) == 0)
            return *extension.format;
    }
    return GUID_NULL;
}

// The class id of the GDI+ encoder of a file format.
bool FindEncoder(const GUID& format, CLSID* clsid)
{
    UINT count = 0;
    UINT size = 0;
    // GDI+ reports the size in bytes. It is larger than count times the structure size, because
    // the strings the entries point to lie behind the array in the same block.
    if (gpx::GdipGetImageEncodersSize(&count, &size) != gp::Ok || size == 0)
        return false;
    std::vector<BYTE> buffer(size);
    auto* codecs = reinterpret_cast<gp::ImageCodecInfo*>(buffer.data());
    if (gpx::GdipGetImageEncoders(count, size, codecs) != gp::Ok)
        return false;
    for (UINT i = 0; i < count; ++i) {
        // *clsid is written only on a match, so after false the caller still has its own initial
        // value.
        if (IsEqualGUID(codecs[i].FormatID, format)) {
            *clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

gp::PixelFormat PixelFormatOf(int bpp, bool alpha)
{
    switch (bpp) {
    case 1: return PixelFormat1bppIndexed;
    case 4: return PixelFormat4bppIndexed;
    case 8: return PixelFormat8bppIndexed;
    // An uncompressed 16-bit DIB holds five bits for each colour, which is the RGB555 layout.
    case 16: return PixelFormat16bppRGB555;
    case 24: return PixelFormat24bppRGB;
    case 32: return alpha ? PixelFormat32bppARGB : PixelFormat32bppRGB;
    // WrapImage relies on this value to refuse a depth that GDI+ cannot be given.
    default: return PixelFormatUndefined;
    }
}

}  // namespace

// ---- Construction ------------------------------------------------------------

CImage::CImage() noexcept
    : m_hBitmap(nullptr), m_pBits(nullptr), m_nWidth(0), m_nHeight(0), m_nPitch(0), m_nBPP(0),
      m_bIsDIBSection(false), m_bHasAlphaChannel(false), m_iTransparentColor(-1),
      m_hDC(nullptr), m_nDCRefCount(0), m_hOldBitmap(nullptr)
{
}

CImage::~CImage()
{
    Destroy();
}

// Destroy runs first, so hBitmap must not be the bitmap already held, which would be deleted. It
// also resets the alpha flag and the transparent index, which UpdateBitmapInfo does not set.
void CImage::Attach(HBITMAP hBitmap, DIBOrientation eOrientation)
{
    Destroy();
    m_hBitmap = hBitmap;
    UpdateBitmapInfo(eOrientation);
}

HBITMAP CImage::Detach()
{
    // A DC still holding the bitmap would keep it selected after hand-over.
    if (m_hDC != nullptr) {
        // Setting the count to 1 makes the single ReleaseDC below tear the DC down however many
        // GetDC calls are open. A handle such a caller still holds is dead from here on.
        m_nDCRefCount = 1;
        ReleaseDC();
    }
    HBITMAP hBitmap = m_hBitmap;
    m_hBitmap = nullptr;
    m_pBits = nullptr;
    m_nWidth = m_nHeight = m_nPitch = m_nBPP = 0;
    m_bIsDIBSection = false;
    m_bHasAlphaChannel = false;
    m_iTransparentColor = -1;
    return hBitmap;
}

void CImage::Destroy()
{
    // Detach comes first because it takes the bitmap out of the memory DC; GDI does not delete a
    // bitmap that is still selected.
    if (HBITMAP hBitmap = Detach())
        ::DeleteObject(hBitmap);
}

BOOL CImage::Create(int nWidth, int nHeight, int nBPP, DWORD dwFlags)
{
    return CreateEx(nWidth, nHeight, nBPP, BI_RGB, nullptr, dwFlags);
}

BOOL CImage::CreateEx(int nWidth, int nHeight, int nBPP, DWORD eCompression,
                      const DWORD* pdwBitmasks, DWORD dwFlags)
{
    const bool validDepth = nBPP == 1 || nBPP == 4 || nBPP == 8 || nBPP == 16 || nBPP == 24
        || nBPP == 32;
    // Rejected arguments return before Attach, so the present image survives a failed call. The
    // height may be negative but not zero, while the width must be positive. Bit masks go only
    // with 16 or 32 bits.
    if (!validDepth || nWidth <= 0 || nHeight == 0
        || ((dwFlags & createAlphaChannel) && nBPP != 32)
        || (eCompression == BI_BITFIELDS && (pdwBitmasks == nullptr || (nBPP != 16 && nBPP != 32)))
        || (eCompression != BI_RGB && eCompression != BI_BITFIELDS))
        return FALSE;

    // CreateDIBSection expects the colour table or the bit masks directly behind the header, so
    // both are laid out in one block. 256 entries are enough for the deepest indexed format, 8
    // bits.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = nWidth;
    info.header.biHeight = nHeight;
    info.header.biPlanes = 1;
    info.header.biBitCount = WORD(nBPP);
    info.header.biCompression = eCompression;
    if (eCompression == BI_BITFIELDS) {
        // The red, green and blue masks take the first three colour slots, since a DWORD and an
        // RGBQUAD are both four bytes.
        memcpy(info.colors, pdwBitmasks, 3 * sizeof(DWORD));
    } else if (nBPP <= 8) {
        // A grey ramp until the caller sets its own colour table.
        int count = 1 << nBPP;
        info.header.biClrUsed = DWORD(count);
        for (int i = 0; i < count; ++i) {
            // Spreads the entries evenly from black to white. With 4 bits there are 16 entries in
            // steps of 255 / 15 = 17: 0, 17, 34 and so on to 255. With 1 bit the two entries are 0
            // and 255.
            BYTE level = BYTE(i * 255 / (count - 1));
            info.colors[i] = RGBQUAD{level, level, level, 0};
        }
    }
    void* bits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info),
        DIB_RGB_COLORS, &bits, nullptr, 0);
    if (hBitmap == nullptr)
        return FALSE;
    // The sign of the height is still known here, so passing the orientation on spares
    // UpdateBitmapInfo the pixel test of IsTopDownSection.
    Attach(hBitmap, nHeight < 0 ? DIBOR_TOPDOWN : DIBOR_BOTTOMUP);
    // Must follow Attach, which clears the flag through Destroy and Detach.
    m_bHasAlphaChannel = (dwFlags & createAlphaChannel) != 0;
    return TRUE;
}

namespace {

// Whether the section's memory starts with its top row. GetObject does not
// always keep the sign of a top-down section's height (Wine reports it
// positive), so invert the top-left pixel through GDI and see whether the
// first row in memory changed; a second inversion puts it back.
bool IsTopDownSection(HBITMAP hBitmap, const DIBSECTION& section)
{
    // With a single row the top and bottom rows are the same memory, so there is nothing to tell
    // apart.
    if (section.dsBm.bmHeight < 2)
        return false;
    const BYTE* first = static_cast<const BYTE*>(section.dsBm.bmBits);
    std::vector<BYTE> before(first, first + section.dsBm.bmWidthBytes);
    HDC dc = ::CreateCompatibleDC(nullptr);
    // A bitmap can be selected into only one memory DC at a time, so whoever hands it over must
    // have deselected it for this test to reach its pixels.
    HGDIOBJ previous = ::SelectObject(dc, hBitmap);
    ::PatBlt(dc, 0, 0, 1, 1, DSTINVERT);
    ::GdiFlush();
    // GDI's pixel (0, 0) is always the top-left one. If inverting it changed the first row in
    // memory, that row is the top row. The flush before this makes sure the inversion has reached
    // memory.
    bool topDown = memcmp(first, before.data(), before.size()) != 0;
    ::PatBlt(dc, 0, 0, 1, 1, DSTINVERT);
    ::GdiFlush();
    ::SelectObject(dc, previous);
    ::DeleteDC(dc);
    return topDown;
}

}  // namespace

void CImage::UpdateBitmapInfo(DIBOrientation eOrientation)
{
    DIBSECTION section = {};
    // For a DIB section GetObject fills the whole DIBSECTION and returns its size; for a
    // device-dependent bitmap it fills only the leading BITMAP part and returns that smaller size.
    int size = m_hBitmap ? ::GetObjectW(m_hBitmap, sizeof(section), &section) : 0;
    if (size == 0) {
        // A handle GDI does not know as a bitmap is dropped without being deleted, and the image
        // stays null.
        m_hBitmap = nullptr;
        return;
    }
    m_nWidth = section.dsBm.bmWidth;
    m_nHeight = section.dsBm.bmHeight;
    m_nBPP = section.dsBm.bmBitsPixel;
    m_bIsDIBSection = size == sizeof(DIBSECTION) && section.dsBm.bmBits != nullptr;
    // A device-dependent bitmap can still be drawn through GetDC, but m_pBits stays null and
    // m_nPitch 0, so code that touches pixels in memory must check IsDIBSection.
    if (!m_bIsDIBSection)
        return;
    if (eOrientation == DIBOR_DEFAULT) {
        // A negative height settles the matter; a positive one proves nothing, so the pixel test
        // decides.
        eOrientation = section.dsBmih.biHeight < 0 || IsTopDownSection(m_hBitmap, section)
            ? DIBOR_TOPDOWN : DIBOR_BOTTOMUP;
    }
    int stride = section.dsBm.bmWidthBytes;
    auto* first = static_cast<BYTE*>(section.dsBm.bmBits);
    if (eOrientation == DIBOR_BOTTOMUP) {
        // Points at the top row, which is last in memory, and steps backwards. A 24-bit image 5
        // pixels wide and 4 high has a stride of 16 (15 bytes rounded up to a multiple of 4), so
        // m_pBits is first + 48 and the pitch is -16.
        m_pBits = first + size_t(stride) * (m_nHeight - 1);
        m_nPitch = -stride;
    } else {
        m_pBits = first;
        m_nPitch = stride;
    }
}

// ---- Files -------------------------------------------------------------------

namespace {

// Copies a decoded GDI+ bitmap into a new DIB of the image: indexed formats
// keep their depth and palette, formats with alpha become 32-bit with an
// alpha channel, other 32-bit formats 32-bit, everything else 24-bit.
HRESULT CopyDecodedBitmap(CImage& image, gp::GpBitmap* bitmap)
{
    UINT width = 0;
    UINT height = 0;
    gp::PixelFormat format = PixelFormatUndefined;
    gpx::GdipGetImageWidth(bitmap, &width);
    gpx::GdipGetImageHeight(bitmap, &height);
    gpx::GdipGetImagePixelFormat(bitmap, &format);

    // The 24-bit default catches what the tests below leave, such as 16-bit or 48-bit colour
    // without alpha. A 64-bit format with alpha is reduced to 32 bits.
    int bpp = 24;
    bool alpha = false;
    if (gp::IsIndexedPixelFormat(format)) {
        bpp = int(gp::GetPixelFormatSize(format));
    } else if (gp::IsAlphaPixelFormat(format)) {
        bpp = 32;
        alpha = true;
    } else if (gp::GetPixelFormatSize(format) == 32) {
        bpp = 32;
    }
    // Emptying the image first means a failed Create leaves it null instead of still holding the
    // previous picture.
    image.Destroy();
    if (!image.Create(int(width), int(height), bpp, alpha ? CImage::createAlphaChannel : 0))
        return E_FAIL;

    if (bpp <= 8) {
        INT paletteSize = 0;
        // The size is in bytes and includes the palette's own header, hence the byte buffer viewed
        // as a ColorPalette.
        gpx::GdipGetImagePaletteSize(bitmap, &paletteSize);
        std::vector<BYTE> buffer(size_t(paletteSize > 0 ? paletteSize : 0));
        auto* palette = reinterpret_cast<gp::ColorPalette*>(buffer.data());
        if (paletteSize > 0 && gpx::GdipGetImagePalette(bitmap, palette, paletteSize) == gp::Ok) {
            RGBQUAD colors[256] = {};
            // The file decides how many entries there are, so the count is capped at what colors
            // can hold. Missing entries stay black.
            UINT count = palette->Count < 256 ? palette->Count : 256;
            for (UINT i = 0; i < count; ++i) {
                gp::ARGB argb = palette->Entries[i];
                // An ARGB value has blue in its lowest byte, and RGBQUAD starts with blue.
                // 0xFFCC8800 gives blue 0x00, green 0x88 and red 0xCC; the palette entry's alpha
                // is dropped.
                colors[i] = RGBQUAD{BYTE(argb), BYTE(argb >> 8), BYTE(argb >> 16), 0};
            }
            image.SetColorTable(0, count, colors);
        }
    }

    // The decoder writes straight into the DIB (a negative stride walks a
    // bottom-up DIB from its top row).
    gp::BitmapData data = {};
    data.Width = width;
    data.Height = height;
    data.Stride = image.GetPitch();
    data.PixelFormat = PixelFormatOf(bpp, alpha);
    data.Scan0 = image.GetBits();
    gp::GpRect rect(0, 0, INT(width), INT(height));
    // ImageLockModeUserInputBuf makes GDI+ use the Scan0 and Stride set above instead of a buffer
    // of its own, and convert to data.PixelFormat on the way.
    gp::GpStatus status = gpx::GdipBitmapLockBits(bitmap, &rect,
        gp::ImageLockModeRead | gp::ImageLockModeUserInputBuf, data.PixelFormat, &data);
    if (status == gp::Ok)
        status = gpx::GdipBitmapUnlockBits(bitmap, &data);
    if (status != gp::Ok) {
        // A decoding error may have filled part of the rows, so the image is emptied rather than
        // left half drawn.
        image.Destroy();
        return StatusToHResult(status);
    }
    return S_OK;
}

}  // namespace

HRESULT CImage::Load(LPCTSTR pszFileName)
{
    if (pszFileName == nullptr)
        return E_POINTER;
    if (!StartGdiplus())
        return E_FAIL;
    gp::GpBitmap* bitmap = nullptr;
    gp::GpStatus status = gpx::GdipCreateBitmapFromFile(pszFileName, &bitmap);
    // Returning here leaves the present image untouched; it is replaced only once GDI+ has
    // accepted the file.
    if (status != gp::Ok)
        return StatusToHResult(status);
    // Copied at once, so the file is closed again when Load returns.
    GpBitmapPtr owner(bitmap);
    return CopyDecodedBitmap(*this, bitmap);
}

HRESULT CImage::Load(IStream* pStream)
{
    if (pStream == nullptr)
        return E_POINTER;
    if (!StartGdiplus())
        return E_FAIL;
    gp::GpBitmap* bitmap = nullptr;
    gp::GpStatus status = gpx::GdipCreateBitmapFromStream(pStream, &bitmap);
    if (status != gp::Ok)
        return StatusToHResult(status);
    // GDI+ may go on reading the stream for as long as its bitmap lives, so the pixels are copied
    // now and the bitmap is disposed of on return.
    GpBitmapPtr owner(bitmap);
    return CopyDecodedBitmap(*this, bitmap);
}

void CImage::LoadFromResource(HINSTANCE hInstance, LPCTSTR pszResourceName)
{
    // A null instance stands for the program's own resource module, which also selects the
    // AfxFindResource lookup below.
    HMODULE module = hInstance ? hInstance : AfxGetResourceHandle();
    HRSRC found = module == AfxGetResourceHandle() ? AfxFindResource(pszResourceName, RT_BITMAP)
                                                   : ::FindResourceW(module, pszResourceName, RT_BITMAP);
    HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    auto* info = loaded ? static_cast<const BITMAPINFO*>(::LockResource(loaded)) : nullptr;
    HBITMAP hBitmap = info ? AfxCreateBitmapFromPackedDIB(info, ::SizeofResource(module, found), TRUE)
                           : nullptr;
    // Failure is not reported: when a step above yields nothing, the image keeps whatever it held
    // before the call.
    if (hBitmap != nullptr)
        Attach(hBitmap);
}

void CImage::LoadFromResource(HINSTANCE hInstance, UINT nIDResource)
{
    LoadFromResource(hInstance, MAKEINTRESOURCEW(nIDResource));
}

namespace {

// A GDI+ bitmap over the image's own pixels (not copied), with its palette.
gp::GpStatus WrapImage(const CImage& image, bool alpha, GpBitmapPtr* result)
{
    gp::PixelFormat format = PixelFormatOf(image.GetBPP(), alpha);
    if (format == PixelFormatUndefined)
        return gp::InvalidParameter;
    gp::GpBitmap* bitmap = nullptr;
    // The new bitmap reads the image's memory in place, so the image must outlive it and must not
    // be destroyed or reloaded meanwhile. The top-row pointer and the signed pitch together
    // describe both orientations. The const_cast is needed because the function takes a writable
    // pointer.
    gp::GpStatus status = gpx::GdipCreateBitmapFromScan0(image.GetWidth(), image.GetHeight(),
        image.GetPitch(), format, static_cast<BYTE*>(const_cast<void*>(image.GetBits())), &bitmap);
    if (status != gp::Ok)
        return status;
    // Ownership passes on before the palette step, so the bitmap is disposed of even if setting
    // the palette fails.
    result->reset(bitmap);
    if (image.IsIndexed()) {
        int count = image.GetMaxColorTableEntries();
        RGBQUAD colors[256] = {};
        image.GetColorTable(0, UINT(count), colors);
        std::vector<BYTE> buffer(sizeof(gp::ColorPalette) + sizeof(gp::ARGB) * 256);
        auto* palette = reinterpret_cast<gp::ColorPalette*>(buffer.data());
        palette->Flags = 0;
        palette->Count = UINT(count);
        for (int i = 0; i < count; ++i) {
            // The reverse of the conversion in CopyDecodedBitmap, with alpha forced to opaque: red
            // 0xCC, green 0x88, blue 0x00 becomes 0xFFCC8800.
            palette->Entries[i] = 0xFF000000u | (DWORD(colors[i].rgbRed) << 16)
                | (DWORD(colors[i].rgbGreen) << 8) | colors[i].rgbBlue;
        }
        status = gpx::GdipSetImagePalette(bitmap, palette);
    }
    return status;
}

}  // namespace

HRESULT CImage::Save(LPCTSTR pszFileName, REFGUID guidFileType) const
{
    if (pszFileName == nullptr)
        return E_POINTER;
    // An explicit format wins over the extension, so a file can be written as PNG under another
    // ending.
    GUID format = IsEqualGUID(guidFileType, GUID_NULL) ? FormatFromFileName(pszFileName)
                                                        : guidFileType;
    CLSID encoder = {};
    // Without a DIB section there is no pixel memory for WrapImage to describe. An unknown
    // extension arrives here as GUID_NULL and fails before a file is created.
    if (IsNull() || !m_bIsDIBSection || IsEqualGUID(format, GUID_NULL))
        return E_FAIL;
    if (!StartGdiplus() || !FindEncoder(format, &encoder))
        return E_FAIL;
    ::GdiFlush();
    GpBitmapPtr bitmap;
    // The encoder reads the memory directly, behind GDI's back. The flush before this is needed
    // because a caller may still hold the DC, in which case ReleaseDC has not flushed yet.
    gp::GpStatus status = WrapImage(*this, m_bHasAlphaChannel, &bitmap);
    if (status == gp::Ok)
        status = gpx::GdipSaveImageToFile(bitmap.get(), pszFileName, &encoder, nullptr);
    return StatusToHResult(status);
}

HRESULT CImage::Save(IStream* pStream, REFGUID guidFileType) const
{
    CLSID encoder = {};
    if (pStream == nullptr)
        return E_POINTER;
    if (IsNull() || !m_bIsDIBSection)
        return E_FAIL;
    // A stream has no extension to fall back on, so guidFileType must name a format for which GDI+
    // has an encoder.
    if (!StartGdiplus() || !FindEncoder(guidFileType, &encoder))
        return E_FAIL;
    ::GdiFlush();
    GpBitmapPtr bitmap;
    gp::GpStatus status = WrapImage(*this, m_bHasAlphaChannel, &bitmap);
    if (status == gp::Ok)
        status = gpx::GdipSaveImageToStream(bitmap.get(), pStream, &encoder, nullptr);
    return StatusToHResult(status);
}

// ---- Attributes --------------------------------------------------------------

int CImage::GetMaxColorTableEntries() const
{
    // 2, 16 or 256 entries for 1, 4 or 8 bits; 0 for an image without a colour table.
    return IsIndexed() ? 1 << m_nBPP : 0;
}

// GDI reaches a section's colour table only through a DC it is selected into, hence the GetDC and
// ReleaseDC pair. Without a bitmap prgbColors is left as the caller set it.
void CImage::GetColorTable(UINT iFirstColor, UINT nColors, RGBQUAD* prgbColors) const
{
    ::GetDIBColorTable(GetDC(), iFirstColor, nColors, prgbColors);
    ReleaseDC();
}

// Pixels store indexes, so changing an entry recolours the pixels that use it without touching
// their memory.
void CImage::SetColorTable(UINT iFirstColor, UINT nColors, const RGBQUAD* prgbColors)
{
    ::SetDIBColorTable(GetDC(), iFirstColor, nColors, prgbColors);
    ReleaseDC();
}

// The index is stored unchecked. A negative value turns transparency off, and Draw ignores the
// setting for images that are not indexed.
LONG CImage::SetTransparentColor(LONG iTransparentColor)
{
    LONG previous = m_iTransparentColor;
    m_iTransparentColor = iTransparentColor;
    return previous;
}

// Callers must have checked that the index is not negative and that the image is indexed, as
// TransparentBlt does. An entry that cannot be read comes back as black.
COLORREF CImage::GetTransparentRGB() const
{
    RGBQUAD color = {};
    GetColorTable(UINT(m_iTransparentColor), 1, &color);
    return RGB(color.rgbRed, color.rgbGreen, color.rgbBlue);
}

// A point outside the image gives CLR_INVALID. Each call creates and deletes a DC unless one is
// already open, so a loop over many pixels gains much from a GetDC and ReleaseDC pair around it.
COLORREF CImage::GetPixel(int x, int y) const
{
    COLORREF color = ::GetPixel(GetDC(), x, y);
    ReleaseDC();
    return color;
}

void CImage::SetPixel(int x, int y, COLORREF color)
{
    ::SetPixelV(GetDC(), x, y, color);
    ReleaseDC();
}

void CImage::SetPixelIndexed(int x, int y, int iIndex)
{
    ASSERT(IsIndexed());
    if (!IsIndexed() || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return;
    BYTE* pixel = static_cast<BYTE*>(GetPixelAddress(x, y));
    // The leftmost pixel sits in the highest bits of a byte. With 4 bits, x = 2 gives shift 4
    // (high half) and x = 3 gives 8 - 4 - 4 = 0 (low half). With 1 bit, x = 10 is in the second
    // byte with shift 8 - 1 - 2 = 5.
    int shift = 8 - m_nBPP - (x * m_nBPP) % 8;
    // Covers just this pixel's bits, so its neighbours in the byte keep theirs and an index that
    // is too large loses its upper bits.
    BYTE mask = BYTE(((1 << m_nBPP) - 1) << shift);
    *pixel = BYTE((*pixel & ~mask) | ((iIndex << shift) & mask));
}

// Nothing is checked: the image must be a DIB section and the point inside it. The signed pitch
// handles both orientations: in a bottom-up 24-bit image with pitch -16, pixel (2, 1) is at
// m_pBits - 16 + 6. Below 8 bits the result is the byte that contains the pixel.
void* CImage::GetPixelAddress(int x, int y)
{
    return static_cast<BYTE*>(m_pBits) + ptrdiff_t(y) * m_nPitch + (x * m_nBPP) / 8;
}

const void* CImage::GetPixelAddress(int x, int y) const
{
    return static_cast<const BYTE*>(m_pBits) + ptrdiff_t(y) * m_nPitch + (x * m_nBPP) / 8;
}

// ---- Memory DC ---------------------------------------------------------------

HDC CImage::GetDC() const
{
    // A null image hands out no DC and counts nothing; the matching ReleaseDC then finds m_hDC
    // null and returns, so callers can pair the two without a test.
    if (m_hBitmap == nullptr)
        return nullptr;
    // Created on first use and shared until the count returns to zero. The count and handles have
    // no lock, so const methods that use the DC must not run on two threads at once.
    if (m_hDC == nullptr) {
        m_hDC = ::CreateCompatibleDC(nullptr);
        m_hOldBitmap = static_cast<HBITMAP>(::SelectObject(m_hDC, m_hBitmap));
    }
    ++m_nDCRefCount;
    return m_hDC;
}

void CImage::ReleaseDC() const
{
    // The count is lowered only while a DC exists, so a surplus call does not drive it negative.
    // The last release puts the old bitmap back before deleting the DC, which frees the image's
    // bitmap for use in another DC.
    if (m_hDC == nullptr || --m_nDCRefCount > 0)
        return;
    // Drawing on a DIB section is batched; finish it before the bits are read.
    ::GdiFlush();
    ::SelectObject(m_hDC, m_hOldBitmap);
    ::DeleteDC(m_hDC);
    m_hDC = nullptr;
    m_hOldBitmap = nullptr;
    m_nDCRefCount = 0;
}

// ---- Drawing -----------------------------------------------------------------

BOOL CImage::Draw(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc,
                  int ySrc, int nSrcWidth, int nSrcHeight) const
{
    if (IsNull())
        return FALSE;
    // Tested before the alpha channel, so a transparent index wins if both are set. Index 0 is a
    // valid entry, hence >= 0.
    if (m_iTransparentColor >= 0 && IsIndexed()) {
        return TransparentBlt(hDestDC, xDest, yDest, nDestWidth, nDestHeight, xSrc, ySrc,
            nSrcWidth, nSrcHeight);
    }
    if (m_bHasAlphaChannel) {
        return AlphaBlend(hDestDC, xDest, yDest, nDestWidth, nDestHeight, xSrc, ySrc, nSrcWidth,
            nSrcHeight);
    }
    return StretchBlt(hDestDC, xDest, yDest, nDestWidth, nDestHeight, xSrc, ySrc, nSrcWidth,
        nSrcHeight);
}

BOOL CImage::Draw(HDC hDestDC, const RECT& rectDest, const RECT& rectSrc) const
{
    // The right and bottom edges are exclusive: left 10 and right 30 make a width of 20.
    return Draw(hDestDC, rectDest.left, rectDest.top, rectDest.right - rectDest.left,
        rectDest.bottom - rectDest.top, rectSrc.left, rectSrc.top, rectSrc.right - rectSrc.left,
        rectSrc.bottom - rectSrc.top);
}

BOOL CImage::Draw(HDC hDestDC, int xDest, int yDest) const
{
    return Draw(hDestDC, xDest, yDest, m_nWidth, m_nHeight, 0, 0, m_nWidth, m_nHeight);
}

BOOL CImage::Draw(HDC hDestDC, const POINT& pointDest) const
{
    return Draw(hDestDC, pointDest.x, pointDest.y);
}

BOOL CImage::Draw(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight) const
{
    return Draw(hDestDC, xDest, yDest, nDestWidth, nDestHeight, 0, 0, m_nWidth, m_nHeight);
}

BOOL CImage::Draw(HDC hDestDC, const RECT& rectDest) const
{
    return Draw(hDestDC, rectDest.left, rectDest.top, rectDest.right - rectDest.left,
        rectDest.bottom - rectDest.top);
}

BOOL CImage::BitBlt(HDC hDestDC, int xDest, int yDest, DWORD dwROP) const
{
    return BitBlt(hDestDC, xDest, yDest, m_nWidth, m_nHeight, 0, 0, dwROP);
}

BOOL CImage::BitBlt(HDC hDestDC, const POINT& pointDest, DWORD dwROP) const
{
    return BitBlt(hDestDC, pointDest.x, pointDest.y, dwROP);
}

BOOL CImage::BitBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc,
                    int ySrc, DWORD dwROP) const
{
    if (IsNull())
        return FALSE;
    // The source is the shared memory DC, so this also works while a caller holds GetDC open.
    BOOL ok = ::BitBlt(hDestDC, xDest, yDest, nDestWidth, nDestHeight, GetDC(), xSrc, ySrc, dwROP);
    ReleaseDC();
    return ok;
}

BOOL CImage::BitBlt(HDC hDestDC, const RECT& rectDest, const POINT& pointSrc, DWORD dwROP) const
{
    return BitBlt(hDestDC, rectDest.left, rectDest.top, rectDest.right - rectDest.left,
        rectDest.bottom - rectDest.top, pointSrc.x, pointSrc.y, dwROP);
}

BOOL CImage::StretchBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight,
                        DWORD dwROP) const
{
    return StretchBlt(hDestDC, xDest, yDest, nDestWidth, nDestHeight, 0, 0, m_nWidth, m_nHeight,
        dwROP);
}

BOOL CImage::StretchBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight,
                        int xSrc, int ySrc, int nSrcWidth, int nSrcHeight, DWORD dwROP) const
{
    if (IsNull())
        return FALSE;
    // How pixels are merged or repeated when the sizes differ depends on the stretch mode set in
    // hDestDC, which is left as the caller chose it.
    BOOL ok = ::StretchBlt(hDestDC, xDest, yDest, nDestWidth, nDestHeight, GetDC(), xSrc, ySrc,
        nSrcWidth, nSrcHeight, dwROP);
    ReleaseDC();
    return ok;
}

BOOL CImage::AlphaBlend(HDC hDestDC, int xDest, int yDest, BYTE bSrcAlpha, BYTE bBlendOp) const
{
    return AlphaBlend(hDestDC, xDest, yDest, m_nWidth, m_nHeight, 0, 0, m_nWidth, m_nHeight,
        bSrcAlpha, bBlendOp);
}

BOOL CImage::AlphaBlend(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight,
                        int xSrc, int ySrc, int nSrcWidth, int nSrcHeight, BYTE bSrcAlpha,
                        BYTE bBlendOp) const
{
    if (IsNull())
        return FALSE;
    // bSrcAlpha fades the image as a whole: 255 adds no fading and 0 makes it invisible. Without
    // an alpha channel it alone sets the blend, and the fourth byte of a 32-bit pixel is ignored.
    BLENDFUNCTION blend = {bBlendOp, 0, bSrcAlpha, BYTE(m_bHasAlphaChannel ? AC_SRC_ALPHA : 0)};
    BOOL ok = ::AlphaBlend(hDestDC, xDest, yDest, nDestWidth, nDestHeight, GetDC(), xSrc, ySrc,
        nSrcWidth, nSrcHeight, blend);
    ReleaseDC();
    return ok;
}

BOOL CImage::TransparentBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight,
                            UINT crTransparent) const
{
    return TransparentBlt(hDestDC, xDest, yDest, nDestWidth, nDestHeight, 0, 0, m_nWidth,
        m_nHeight, crTransparent);
}

BOOL CImage::TransparentBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight,
                            int xSrc, int ySrc, int nSrcWidth, int nSrcHeight,
                            UINT crTransparent) const
{
    if (IsNull())
        return FALSE;
    // A colour given by the caller takes precedence over the stored index. Matching is by colour
    // and not by index, so other table entries with the same colour turn transparent too.
    if (crTransparent == CLR_INVALID)
        crTransparent = m_iTransparentColor >= 0 && IsIndexed() ? GetTransparentRGB() : CLR_INVALID;
    BOOL ok = ::TransparentBlt(hDestDC, xDest, yDest, nDestWidth, nDestHeight, GetDC(), xSrc, ySrc,
        nSrcWidth, nSrcHeight, crTransparent);
    ReleaseDC();
    return ok;
}
