// Image.h: CImage, a DIB section with loading and saving through GDI+ (PNG,
// BMP, JPEG, GIF, TIFF) and drawing with StretchBlt, AlphaBlend or
// TransparentBlt.
//
// The image owns its bitmap (Destroy / the destructor delete it; Detach hands
// it over). Images with an alpha channel (32-bit files with alpha, or Create
// with createAlphaChannel) are drawn with per-pixel alpha; their pixels are
// stored as the file has them, not premultiplied.
#pragma once
#include <windows.h>
#include <objidl.h>

// Starts GDI+ once for the process (later calls only answer); false when it
// cannot start. Code drawing with GDI+ directly calls it first.
bool StartGdiplus();

class CImage {
public:
    enum DIBOrientation { DIBOR_DEFAULT, DIBOR_BOTTOMUP, DIBOR_TOPDOWN };
    static const DWORD createAlphaChannel = 0x01;

    // Construction
    CImage() noexcept;
    ~CImage();
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    // Takes ownership of a bitmap (a DIB section gives access to its bits).
    void Attach(HBITMAP hBitmap, DIBOrientation eOrientation = DIBOR_DEFAULT);
    HBITMAP Detach();
    // A DIB section; a negative height makes it top-down. nBPP 1, 4, 8, 16,
    // 24 or 32; createAlphaChannel only with 32.
    BOOL Create(int nWidth, int nHeight, int nBPP, DWORD dwFlags = 0);
    BOOL CreateEx(int nWidth, int nHeight, int nBPP, DWORD eCompression,
                  const DWORD* pdwBitmasks = nullptr, DWORD dwFlags = 0);
    void Destroy();

    // Files and streams. Load replaces the present image; Save picks the
    // format from guidFileType (Gdiplus::ImageFormatPNG …) or, with GUID_NULL,
    // from the file's extension. S_OK or a failure code.
    HRESULT Load(LPCTSTR pszFileName);
    HRESULT Load(IStream* pStream);
    // A bitmap resource, in the user-interface language when hInstance is
    // the resource module (see Resources.h).
    void LoadFromResource(HINSTANCE hInstance, LPCTSTR pszResourceName);
    void LoadFromResource(HINSTANCE hInstance, UINT nIDResource);
    HRESULT Save(LPCTSTR pszFileName, REFGUID guidFileType = GUID_NULL) const;
    HRESULT Save(IStream* pStream, REFGUID guidFileType) const;

    // Attributes
    operator HBITMAP() const { return m_hBitmap; }
    bool IsNull() const { return m_hBitmap == nullptr; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetBPP() const { return m_nBPP; }
    // The first (top) row; GetPitch is negative for a bottom-up image.
    void* GetBits() { return m_pBits; }
    const void* GetBits() const { return m_pBits; }
    int GetPitch() const { return m_nPitch; }
    bool IsDIBSection() const { return m_bIsDIBSection; }
    bool IsIndexed() const { return m_bIsDIBSection && m_nBPP <= 8; }
    int GetMaxColorTableEntries() const;
    void GetColorTable(UINT iFirstColor, UINT nColors, RGBQUAD* prgbColors) const;
    void SetColorTable(UINT iFirstColor, UINT nColors, const RGBQUAD* prgbColors);
    void SetHasAlphaChannel(bool bHasAlphaChannel) { m_bHasAlphaChannel = bHasAlphaChannel; }
    // Index of the colour-table entry drawn transparent (-1: none).
    LONG GetTransparentColor() const { return m_iTransparentColor; }
    LONG SetTransparentColor(LONG iTransparentColor);
    static BOOL IsTransparencySupported() { return TRUE; }

    COLORREF GetPixel(int x, int y) const;
    void SetPixel(int x, int y, COLORREF color);
    void SetPixelRGB(int x, int y, BYTE r, BYTE g, BYTE b) { SetPixel(x, y, RGB(r, g, b)); }
    void SetPixelIndexed(int x, int y, int iIndex);
    void* GetPixelAddress(int x, int y);
    const void* GetPixelAddress(int x, int y) const;

    // A memory DC with the bitmap selected, shared by nested callers; each
    // GetDC needs its ReleaseDC.
    HDC GetDC() const;
    void ReleaseDC() const;

    // Drawing: with an alpha channel by AlphaBlend, with a transparent colour
    // by TransparentBlt, otherwise by StretchBlt.
    BOOL Draw(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc,
              int ySrc, int nSrcWidth, int nSrcHeight) const;
    BOOL Draw(HDC hDestDC, const RECT& rectDest, const RECT& rectSrc) const;
    BOOL Draw(HDC hDestDC, int xDest, int yDest) const;
    BOOL Draw(HDC hDestDC, const POINT& pointDest) const;
    BOOL Draw(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight) const;
    BOOL Draw(HDC hDestDC, const RECT& rectDest) const;

    BOOL BitBlt(HDC hDestDC, int xDest, int yDest, DWORD dwROP = SRCCOPY) const;
    BOOL BitBlt(HDC hDestDC, const POINT& pointDest, DWORD dwROP = SRCCOPY) const;
    BOOL BitBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc,
                int ySrc, DWORD dwROP = SRCCOPY) const;
    BOOL BitBlt(HDC hDestDC, const RECT& rectDest, const POINT& pointSrc,
                DWORD dwROP = SRCCOPY) const;
    BOOL StretchBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight,
                    DWORD dwROP = SRCCOPY) const;
    BOOL StretchBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc,
                    int ySrc, int nSrcWidth, int nSrcHeight, DWORD dwROP = SRCCOPY) const;
    BOOL AlphaBlend(HDC hDestDC, int xDest, int yDest, BYTE bSrcAlpha = 0xff,
                    BYTE bBlendOp = AC_SRC_OVER) const;
    BOOL AlphaBlend(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc,
                    int ySrc, int nSrcWidth, int nSrcHeight, BYTE bSrcAlpha = 0xff,
                    BYTE bBlendOp = AC_SRC_OVER) const;
    // CLR_INVALID: the transparent colour-table entry's colour.
    BOOL TransparentBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight,
                        UINT crTransparent = CLR_INVALID) const;
    BOOL TransparentBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight,
                        int xSrc, int ySrc, int nSrcWidth, int nSrcHeight,
                        UINT crTransparent = CLR_INVALID) const;

private:
    void UpdateBitmapInfo(DIBOrientation eOrientation);
    COLORREF GetTransparentRGB() const;

    HBITMAP m_hBitmap;
    void* m_pBits;
    int m_nWidth;
    int m_nHeight;
    int m_nPitch;
    int m_nBPP;
    bool m_bIsDIBSection;
    bool m_bHasAlphaChannel;
    LONG m_iTransparentColor;
    mutable HDC m_hDC;
    mutable int m_nDCRefCount;
    mutable HBITMAP m_hOldBitmap;
};
