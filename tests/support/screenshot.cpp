// Window capture through GDI (from the screen, or drawn by the window into
// a bitmap of ours) and PNG writing through libpng.
#include "tests/support/screenshot.h"

#include <png.h>

#include <algorithm>
#include <map>

#include "platform/core/TextContrast.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace testsupport {

namespace {

// Copies a rectangle of a DC's surface into top-down pixels.
WindowPixels CopyPixels(HDC sourceDc, int x, int y, int width, int height)
{
    WindowPixels out;
    // An empty rectangle gives the default WindowPixels, which WritePng refuses.
    if (width <= 0 || height <= 0)
        return out;
    out.width = width;
    out.height = height;
    HDC memDc = CreateCompatibleDC(sourceDc);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = out.width;
    bi.bmiHeader.biHeight = -out.height; // top-down
    bi.bmiHeader.biPlanes = 1;
    // At 32 bits a row needs no padding, so the whole bitmap can be copied below as one run of
    // width times height values.
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(sourceDc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memDc, dib);
    BitBlt(memDc, 0, 0, out.width, out.height, sourceDc, x, y, SRCCOPY);
    // GDI may batch the blit; it must be finished before the bits are read directly.
    GdiFlush();
    const auto* p = static_cast<const uint32_t*>(bits);
    // The section's memory goes with DeleteObject, so the pixels are copied out first.
    out.rgb.assign(p, p + static_cast<size_t>(out.width) * out.height);
    // BI_RGB leaves the top byte without meaning. Clearing it makes equal colours compare equal,
    // as 0x00RRGGBB.
    for (uint32_t& v : out.rgb)
        v &= 0x00FFFFFF;
    SelectObject(memDc, old);
    DeleteObject(dib);
    DeleteDC(memDc);
    return out;
}

// What the screen shows in a rectangle of screen coordinates.
WindowPixels CopyScreen(int x, int y, int width, int height)
{
    HDC screenDc = GetDC(nullptr);
    WindowPixels out = CopyPixels(screenDc, x, y, width, height);
    ReleaseDC(nullptr, screenDc);
    return out;
}

} // namespace

WindowPixels CaptureClient(HWND hwnd)
{
    RECT rc;
    if (!GetClientRect(hwnd, &rc))
        return WindowPixels();
    HDC windowDc = GetDC(hwnd);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    WindowPixels out = CopyPixels(windowDc, 0, 0, rc.right, rc.bottom);
    ReleaseDC(hwnd, windowDc);
    return out;
}

// Reads the screen at the window's place, frame included, so another window lying over it is in
// the shot too.
WindowPixels CaptureWindow(HWND hwnd)
{
    RECT rc;
    if (!GetWindowRect(hwnd, &rc))
        return WindowPixels();
    return CopyScreen(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
}

WindowPixels CaptureClientOnScreen(HWND hwnd)
{
    RECT rc;
    if (!GetClientRect(hwnd, &rc))
        return WindowPixels();
    // The client area's corner in screen coordinates, as CopyScreen needs it.
    POINT origin = {0, 0};
    ClientToScreen(hwnd, &origin);
    return CopyScreen(origin.x, origin.y, rc.right, rc.bottom);
}

// Has the window draw itself into a bitmap, so what covers it on the screen does not matter.
WindowPixels PrintClient(HWND hwnd)
{
    RECT rc;
    if (!GetClientRect(hwnd, &rc) || rc.right <= 0 || rc.bottom <= 0)
        return WindowPixels();
    HDC screenDc = GetDC(nullptr);
    HDC memDc = CreateCompatibleDC(screenDc);
    // Made from the screen DC: a new memory DC holds a monochrome bitmap, and one compatible with
    // it would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screenDc, rc.right, rc.bottom);
    HGDIOBJ old = SelectObject(memDc, bitmap);
    PrintWindow(hwnd, memDc, PW_CLIENTONLY);
    WindowPixels out = CopyPixels(memDc, 0, 0, rc.right, rc.bottom);
    SelectObject(memDc, old);
    DeleteObject(bitmap);
    DeleteDC(memDc);
    ReleaseDC(nullptr, screenDc);
    return out;
}

bool WritePng(const std::wstring& path, const WindowPixels& pixels)
{
    if (pixels.width <= 0 || pixels.height <= 0)
        return false;
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, with setjmp then returning non-zero; the
    // structures and the file are released on that path.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, pixels.width, pixels.height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(pixels.width) * 3);
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            uint32_t v = pixels.At(x, y);
            // The value 0x00FF8040 is written as the bytes FF, 80, 40, the red, green, blue order
            // of PNG.
            row[x * 3] = static_cast<png_byte>(v >> 16);
            row[x * 3 + 1] = static_cast<png_byte>(v >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(v);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the last buffered bytes, so a full disk may show only here.
    return fclose(f) == 0;
}

namespace {

BOOL CALLBACK FindUnpainted(HWND child, LPARAM found)
{
    // A null rectangle only asks whether an update is pending, and FALSE keeps the query from
    // erasing the background. One such child settles the answer, so the enumeration stops.
    if (::IsWindowVisible(child) && ::GetUpdateRect(child, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(found) = true;
        return FALSE;
    }
    return TRUE;
}

bool NeedsPaint(HWND hwnd)
{
    bool found = ::GetUpdateRect(hwnd, nullptr, FALSE) != FALSE;
    if (!found)
        ::EnumChildWindows(hwnd, FindUnpainted, reinterpret_cast<LPARAM>(&found));
    return found;
}

// A window shot before it painted shows nothing: the pending paints of the
// window and its children are done first. This thread's windows paint at
// once; another thread's window paints when its message loop gets to it,
// which is waited for (at most two seconds, then the shot shows what is).
void FinishPainting(HWND hwnd)
{
    // Only the owning thread can run a window's paint code, so the direct redraw is kept to
    // windows of this thread.
    if (::GetWindowThreadProcessId(hwnd, nullptr) == ::GetCurrentThreadId()) {
        ::RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        return;
    }
    for (int tries = 0; tries < 200 && NeedsPaint(hwnd); ++tries)
        ::Sleep(10);
}

} // namespace

std::wstring SaveScreenshot(HWND hwnd, const std::string& name)
{
    FinishPainting(hwnd);
    return SavePixels(CaptureClient(hwnd), name);
}

std::wstring SavePixels(const WindowPixels& pixels, const std::string& name)
{
    // The folder comes from the environment when set, otherwise it is the current directory.
    const char* dir = std::getenv("ORVANTA_SCREENSHOTS");
    std::filesystem::path folder = dir ? std::filesystem::path(dir) : std::filesystem::current_path();
    std::error_code ec;
    // With an error code this does not throw; a folder that could not be made shows as a failed
    // WritePng and an empty path.
    std::filesystem::create_directories(folder, ec);
    std::wstring path = (folder / (name + ".png")).wstring();
    return WritePng(path, pixels) ? path : std::wstring();
}

// Finds the strongest contrast between a row's most frequent colour, taken as the background, and
// the other colours in that row. Rows are judged separately, so a background that changes from top
// to bottom is not mistaken for text.
double TextContrastIn(const WindowPixels& pixels, const RECT& area)
{
    auto ref = [](uint32_t rgb) { return textcontrast::Rgb(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF); };
    // The ratio of a colour with itself, and the result when the area is one flat colour or lies
    // outside the picture.
    double best = 1;
    for (int y = std::max(0, int(area.top)); y < area.bottom && y < pixels.height; ++y) {
        std::map<uint32_t, int> counts;
        for (int x = std::max(0, int(area.left)); x < area.right && x < pixels.width; ++x)
            ++counts[pixels.At(x, y)];
        if (counts.empty())
            continue;
        uint32_t face = counts.begin()->first;
        // In a row of 20 white and 5 black pixels the face becomes white, and black is measured
        // against it. On a tie the lower colour value stays, as the map is sorted and only a
        // larger count replaces it.
        for (const auto& [colour, n] : counts)
            if (n > counts[face])
                face = colour;
        for (const auto& entry : counts)
            best = std::max(best, textcontrast::ContrastRatio(ref(entry.first), ref(face)));
    }
    return best;
}

} // namespace testsupport
