// SwitchPaintBuffer.cpp: the switch view's paint buffer (see SwitchPaintBuffer.h).
#include "switchview/SwitchPaintBuffer.h"

#include "platform/ui/Image.h"
#include "toolkit/drawing/DibCanvas.h"

#include <gdiplus.h>

#include <algorithm>

CSwitchPaintBuffer::CSwitchPaintBuffer(HDC target, int x, int y, int width, int height, COLORREF background)
    : m_target(target), m_x(x), m_y(y), m_width(std::max(1, width)), m_height(std::max(1, height))
{
    m_canvas = std::make_unique<CKitDibCanvas>(m_width, m_height);
    if (!m_canvas->IsValid() || !StartGdiplus())
        return;
    m_ready = true;
    RECT all{0, 0, m_width, m_height};
    HBRUSH brush = ::CreateSolidBrush(background);
    ::FillRect(m_canvas->Handle(), &all, brush);
    ::DeleteObject(brush);
    m_surface = std::make_unique<Gdiplus::Bitmap>(m_width, m_height, m_width * 4, PixelFormat32bppRGB,
                                                  m_canvas->Bytes());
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
    if (m_ready)
        ::BitBlt(m_target, m_x, m_y, m_width, m_height, m_canvas->Handle(), 0, 0, SRCCOPY);
}
