// SwitchPaintBuffer.h: CSwitchPaintBuffer, the memory bitmap a switch-view
// window paints into with GDI+ and then copies to the window in one block.
// GDI+ draws straight into the bitmap's DIB section; drawing on a window's
// device context would copy the area for every shape (slow under Wine).
#pragma once

#include <windows.h>

#include <memory>

namespace Gdiplus {
class Bitmap;
class Graphics;
}

class CKitDibCanvas;

class CSwitchPaintBuffer {
public:
    // A buffer of width x height over "target", filled with "background".
    CSwitchPaintBuffer(HDC target, int width, int height, COLORREF background)
        : CSwitchPaintBuffer(target, 0, 0, width, height, background)
    {
    }
    // A buffer of the target's rectangle (x, y, width, height); drawing
    // keeps the target's coordinates.
    CSwitchPaintBuffer(HDC target, int x, int y, int width, int height, COLORREF background);
    // Copies the buffer to the target at its place.
    ~CSwitchPaintBuffer();
    CSwitchPaintBuffer(const CSwitchPaintBuffer&) = delete;
    CSwitchPaintBuffer& operator=(const CSwitchPaintBuffer&) = delete;

    // Null when the bitmap could not be made (nothing is then drawn).
    Gdiplus::Graphics* Graphics() { return m_graphics.get(); }

private:
    HDC m_target;
    int m_x, m_y;
    int m_width, m_height;
    // The 32-bit DIB section in its memory DC that GDI+ draws into.
    std::unique_ptr<CKitDibCanvas> m_canvas;
    bool m_ready = false;
    std::unique_ptr<Gdiplus::Bitmap> m_surface;
    std::unique_ptr<Gdiplus::Graphics> m_graphics;
};
