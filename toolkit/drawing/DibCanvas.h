// DibCanvas.h: CKitDibCanvas, a 32-bit top-down DIB section selected into a
// memory DC of its own, for drawing code that reads or writes pixels itself.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

// A picture of cx x cy pixels, row 0 first, each 0xAARRGGBB (bytes B, G, R,
// A in memory), selected into its memory DC for the canvas's life so GDI can
// draw on it and copy from it. It is invalid, and must not be drawn on, when
// the size is empty or the system cannot make it. GDI batches its drawing:
// call GdiFlush before reading pixels GDI has drawn.
class CKitDibCanvas {
public:
    CKitDibCanvas(int cx, int cy);
    ~CKitDibCanvas();
    CKitDibCanvas(const CKitDibCanvas&) = delete;
    CKitDibCanvas& operator=(const CKitDibCanvas&) = delete;

    // Whether the DIB section exists and is selected into the DC.
    BOOL IsValid() const { return m_pPixels != nullptr && m_hOldBitmap != nullptr; }
    HDC Handle() const { return m_hDC; }
    int Width() const { return m_cx; }
    int Height() const { return m_cy; }
    // How many pixels the canvas holds (0 when invalid).
    size_t Count() const { return IsValid() ? static_cast<size_t>(m_cx) * static_cast<size_t>(m_cy) : 0; }
    uint32_t* Pixels() const { return m_pPixels; }
    BYTE* Bytes() const { return reinterpret_cast<BYTE*>(m_pPixels); }

private:
    int m_cx;
    int m_cy;
    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
    uint32_t* m_pPixels = nullptr;
};
