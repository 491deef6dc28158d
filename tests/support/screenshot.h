// Saving what a window shows as a PNG in build/screenshots/, for a person to
// look at, and reading its pixels back for checks.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Pixels of a window's client area, top row first, 0x00RRGGBB each.
struct WindowPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;
    uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
    // The pixel as a COLORREF, for comparing with the colours drawing code uses.
    COLORREF ColorAt(int x, int y) const
    {
        const uint32_t v = At(x, y);
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    // How many pixels of the area (clipped to the picture) have the colour.
    int CountColor(const RECT& area, COLORREF clr) const
    {
        int n = 0;
        for (int y = area.top > 0 ? area.top : 0; y < area.bottom && y < height; ++y)
            for (int x = area.left > 0 ? area.left : 0; x < area.right && x < width; ++x)
                n += ColorAt(x, y) == clr;
        return n;
    }
};

// How well the text in an area reads: each row's face is the colour most of
// the row has (so a vertical gradient behind the text is no text), and the
// answer is the highest contrast ratio of any pixel of the area to its
// row's face: 1 for an area of one colour, 21 for black text on white.
double TextContrastIn(const WindowPixels& pixels, const RECT& area);

// Copies the client area of a shown window from the screen.
WindowPixels CaptureClient(HWND hwnd);
// Copies the whole window, frame included, from the screen (pixel (0, 0) is
// the window rectangle's top-left corner).
WindowPixels CaptureWindow(HWND hwnd);
// The client area as the screen shows it, read through the screen's DC, not
// the window's: for a window Direct2D presents into, the window's own DC
// reads the OpenGL X window under Wine, which can fail with an X error; the
// screen is always readable. (Hold the presenting thread still meanwhile:
// see mediatest::PresentGate.)
WindowPixels CaptureClientOnScreen(HWND hwnd);
// The client area as the window draws it into a bitmap of the caller's
// (PrintWindow): the window's own thread has drawn it when this returns, and
// nothing on the display (its surface, other windows) takes part. Only for
// windows that draw on WM_PRINTCLIENT.
WindowPixels PrintClient(HWND hwnd);

// Writes pixels as a PNG; false when the file cannot be written.
bool WritePng(const std::wstring& path, const WindowPixels& pixels);

// Captures a window once its pending paints are done and saves it as
// "<screenshots>/<name>.png"; returns the path written, or an empty string.
std::wstring SaveScreenshot(HWND hwnd, const std::string& name);
// Saves pixels drawn off screen the same way.
std::wstring SavePixels(const WindowPixels& pixels, const std::string& name);

} // namespace testsupport
