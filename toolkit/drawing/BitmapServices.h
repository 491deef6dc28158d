// BitmapServices.h: 32-bit DIB sections, reading and copying 32-bit pixels,
// premultiplying with the alpha verdict, alpha blending (the platform's where
// it can, software where it cannot), transparent-colour blits, icons drawn
// with an opaque alpha channel, and small icon utilities. All toolkit 32-bit
// images hold premultiplied BGRA pixels.
#pragma once
#include <windows.h>

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"

class CDC;
class CKitImageManager;

// A bottom-up 32-bit DIB section; the caller deletes it.
HBITMAP AFXAPI CreateDIBSection32(HDC hDC, int cx, int cy, BYTE** pBits = nullptr);
// Header (room for 52 bytes) and all rows of a 32-bit bitmap; the caller
// frees both with free(). FALSE unless the bitmap has 32 bits per pixel.
BOOL AFXAPI GetBitmapBits32(HDC hDC, HBITMAP hBitmap, PBITMAPINFO& pBitmapInfo, LPVOID& pBits, UINT& nSize);
// The same for any depth (with its colour table); the caller frees both.
BOOL AFXAPI GetDIBData(HBITMAP hBitmap, LPVOID& pBits, UINT& nBitsSize, PBITMAPINFO& pBitmapInfo, UINT& nInfoSize);
HBITMAP AFXAPI CopyBitmap32(HBITMAP hBitmap, BYTE** pBits = nullptr);
// A premultiplied copy; *pAlphaVerdict (start it at -1) becomes 1 unless
// every alpha byte is 0.
HBITMAP AFXAPI PremultiplyBitmap32(HBITMAP hBitmap, int* pAlphaVerdict = nullptr, BYTE** pBits = nullptr);
COLORREF AFXAPI GetBitmapPixel(HBITMAP hBitmap, int x, int y);
CSize AFXAPI GetIconExtent(HICON hIcon);
BOOL AFXAPI IsAlphaIcon(HICON hIcon);
BOOL AFXAPI IsComCtl6OrLater();
BOOL AFXAPI IsWin2000OrLater();
COLORREF AFXAPI LightenColor(COLORREF clr, double dFactor);
HICON AFXAPI ScaleIcon(HICON hIcon, int nOldWidth, int nOldHeight, int nNewWidth);

BOOL AFXAPI AlphaBlendImage(CKitImageManager* pManager, HDC hdcDest, const RECT& rcDest, HDC hdcSrc,
    const RECT& rcSrc);
BOOL AFXAPI AlphaBlendSoftware(CKitImageManager* pManager, HDC hdcDest, int xDest, int yDest, int cxDest, int cyDest,
    HDC hdcSrc, int xSrc, int ySrc, int cxSrc, int cySrc);
BOOL AFXAPI BlendPixelsOver(HBITMAP hSrc, BOOL bSrcMirrored, HBITMAP hDest, BOOL bDestMirrored, HBITMAP hResult);
BOOL AFXAPI DrawAlphaBitmap(CDC* pDC, HBITMAP hBitmap, int x, int y, int cx, int cy, int xSrc = 0, int ySrc = 0,
    int cxSrc = 0, int cySrc = 0);
void AFXAPI DrawIconComposited(CDC* pDC, int x, int y, int cx, int cy, HICON hIcon);
BOOL AFXAPI TransparentBlitImage(CKitImageManager* pManager, HDC hdcDest, const RECT& rcDest, HDC hdcSrc,
    const RECT& rcSrc, UINT crTransparent);
BOOL AFXAPI TransparentBlitSoftware(HDC hdcDest, int xDest, int yDest, int cxDest, int cyDest, HDC hdcSrc, int xSrc,
    int ySrc, int cxSrc, int cySrc, UINT crTransparent);

// The raster operation the software blend used for its last copy back (a
// right-to-left destination gets SRCCOPY with the no-mirror flag).
DWORD AFXAPI GetLastSoftwareBlendRop();
