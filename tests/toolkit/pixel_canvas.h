// A 32-bit DIB section selected into a memory DC (the toolkit's own
// canvas), pre-filled white, for tests that draw and then read pixels back.
#pragma once
#include <windows.h>

#include <cstdint>

#include "platform/ui/DC.h"
#include "toolkit/drawing/DibCanvas.h"
#include "tests/support/screenshot.h"

namespace toolkittest {

class PixelCanvas {
public:
    PixelCanvas(int width, int height, COLORREF fill = RGB(255, 255, 255))
        : m_width(width), m_height(height), m_canvas(width, height), m_bits(m_canvas.Pixels())
    {
        // The canvas owns its DC: ours only borrows it.
        m_dc.Attach(m_canvas.Handle());
        Fill(fill);
    }
    ~PixelCanvas() { m_dc.Detach(); }
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

    void Fill(COLORREF clr)
    {
        ::GdiFlush();
        for (int i = 0; i < m_width * m_height; ++i)
            m_bits[i] = Raw(clr);
    }
    CDC* DC() { return &m_dc; }
    HDC Handle() const { return m_dc.m_hDC; }
    HBITMAP Bitmap() const { return static_cast<HBITMAP>(::GetCurrentObject(m_canvas.Handle(), OBJ_BITMAP)); }
    // The pixel as a COLORREF (alpha dropped).
    COLORREF At(int x, int y) const
    {
        ::GdiFlush();
        uint32_t v = m_bits[y * m_width + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    // The pixel as stored: 0xAARRGGBB.
    uint32_t RawAt(int x, int y) const
    {
        ::GdiFlush();
        return m_bits[y * m_width + x];
    }
    // Every pixel, for saving the canvas as a screenshot.
    testsupport::WindowPixels Pixels() const
    {
        ::GdiFlush();
        testsupport::WindowPixels pixels;
        pixels.width = m_width;
        pixels.height = m_height;
        for (int i = 0; i < m_width * m_height; ++i)
            pixels.rgb.push_back(m_bits[i] & 0x00FFFFFF);
        return pixels;
    }
    void SetRaw(int x, int y, uint32_t argb)
    {
        ::GdiFlush();
        m_bits[y * m_width + x] = argb;
    }
    static uint32_t Raw(COLORREF clr, uint8_t alpha = 0)
    {
        return (uint32_t(alpha) << 24) | (uint32_t(GetRValue(clr)) << 16) | (uint32_t(GetGValue(clr)) << 8)
            | GetBValue(clr);
    }

private:
    int m_width;
    int m_height;
    CKitDibCanvas m_canvas;
    uint32_t* m_bits;
    CDC m_dc;
};

} // namespace toolkittest
