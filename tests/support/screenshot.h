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
};

// Copies the client area of a shown window from the screen.
WindowPixels CaptureClient(HWND hwnd);

// Writes pixels as a PNG; false when the file cannot be written.
bool WritePng(const std::wstring& path, const WindowPixels& pixels);

// Captures a window once its pending paints are done and saves it as
// "<screenshots>/<name>.png"; returns the path written, or an empty string.
std::wstring SaveScreenshot(HWND hwnd, const std::string& name);
// Saves pixels drawn off screen the same way.
std::wstring SavePixels(const WindowPixels& pixels, const std::string& name);

} // namespace testsupport
