// A 32-bit DIB section selected into a memory DC, pre-filled white, for
// tests that draw and then read pixels back.
#pragma once
#include <windows.h>

#include <cstdint>

#include "platform/ui/DC.h"
#include "tests/support/screenshot.h"

namespace toolkittest {

class PixelCanvas {
public:
    PixelCanvas(int width, int height, COLORREF fill = RGB(255, 255, 255)) : m_width(width), m_height(height)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = width;
        bmi.bmiHeader.biHeight = -height;  // top-down: row 0 first
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_bitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bits = static_cast<uint32_t*>(bits);
        m_dc.Attach(::CreateCompatibleDC(nullptr));
        m_old = ::SelectObject(m_dc.m_hDC, m_bitmap);
        Fill(fill);
    }
    ~PixelCanvas()
    {
        ::SelectObject(m_dc.m_hDC, m_old);
        ::DeleteObject(m_bitmap);
    }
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
    HBITMAP Bitmap() const { return m_bitmap; }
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
    HBITMAP m_bitmap = nullptr;
    uint32_t* m_bits = nullptr;
    HGDIOBJ m_old = nullptr;
    CDC m_dc;
};

} // namespace toolkittest
