// SwitchPaintBuffer.cpp: the switch view's paint buffer (see SwitchPaintBuffer.h).
#include "switchview/SwitchPaintBuffer.h"

#include "platform/ui/Image.h"

#include <gdiplus.h>

#include <algorithm>

CSwitchPaintBuffer::CSwitchPaintBuffer(HDC target, int x, int y, int width, int height, COLORREF background)
    : m_target(target), m_x(x), m_y(y), m_width(std::max(1, width)), m_height(std::max(1, height))
{
    m_memory = ::CreateCompatibleDC(target);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = m_width;
    info.bmiHeader.biHeight = -m_height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    m_bitmap = ::CreateDIBSection(target, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!m_memory || !m_bitmap || !bits || !StartGdiplus())
        return;
    m_old = ::SelectObject(m_memory, m_bitmap);
    RECT all{0, 0, m_width, m_height};
    HBRUSH brush = ::CreateSolidBrush(background);
    ::FillRect(m_memory, &all, brush);
    ::DeleteObject(brush);
    m_surface = std::make_unique<Gdiplus::Bitmap>(m_width, m_height, m_width * 4, PixelFormat32bppRGB,
                                                  static_cast<BYTE*>(bits));
    m_graphics = std::make_unique<Gdiplus::Graphics>(m_surface.get());
    // The pictures are bars and marks stretched along one axis: the
    // nearest pixel is exact for them and far cheaper than the default
    // interpolation.
    m_graphics->SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    m_graphics->SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    m_graphics->TranslateTransform(static_cast<Gdiplus::REAL>(-x), static_cast<Gdiplus::REAL>(-y));
}

CSwitchPaintBuffer::~CSwitchPaintBuffer()
{
    m_graphics.reset();
    m_surface.reset();
    if (m_old) {
        ::BitBlt(m_target, m_x, m_y, m_width, m_height, m_memory, 0, 0, SRCCOPY);
        ::SelectObject(m_memory, m_old);
    }
    if (m_bitmap)
        ::DeleteObject(m_bitmap);
    if (m_memory)
        ::DeleteDC(m_memory);
}
