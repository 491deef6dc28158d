// Cost of the wall view's hot paths under Wine, each against a plain blit
// of the view: one BitBlt of a kept view-sized (1000 x 600) 32-bit bitmap to
// a window's device context, the least any repaint of the view must do to
// put its pixels on the display. The view itself ends every paint with such
// a blit, so the ratio is what drawing the wall adds on top of showing it;
// the reference is timed in turns with what it is compared with, so the
// machine's load weighs alike on both. The view has the client edge the
// program's view has. Timed: one drag step (a mouse move
// to the view, the model change, the repaint it causes) of the topmost and
// of the bottom window, and the view's whole repaint after a one-pixel drag
// step (which, the kept paint valid, draws again only what changed since
// the view's last paint), on a 6 x 6 wall with 16, 64 and 256 windows and
// on the six full walls of the emulator's "sixwalls64x64" device; beside
// that whole repaint, two that must draw every face: one with nothing
// kept (faces, background, the record of the last paint and the texts'
// pictures forgotten) and
// the repaint after a zoom step (a scale step of Ctrl+wheel: every face at
// a new size), and the repaint after a resize of the view that keeps the
// scale (100 pixels narrower or wider, the wall centred again, as a tab of
// the ribbon showing or hiding a pane beside the view leaves it); a whole
// repaint with only the view's record of its
// last paint forgotten (the kept faces and background copied); and the
// paint of a 100 x 100 wall with nothing kept. Beside the zoom, two floors
// no repaint that must draw everything can go under, taken by a plain
// window of the view's size: every pixel of a kept bitmap filled anew and
// copied, that with the wall's faces drawn at the zoom's scale, and those
// faces drawn in what shows of them alone, each pixel once (see
// FloorWindow). And a line and a page scroll by the view's bar, against
// the floor of a scroll: a plain window of the view's size whose bar's
// thumb moves by the same step (see ScrollBarFloor).
#include <windows.h>

#include <benchmark/benchmark.h>

#include "bench/bench_main.h"
#include "bench/span_profile.h"

#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "tools/emulator/DeviceDescription.h"
#include "wall/GridView.h"
#include "wall/WallCanvas.h"
#include "wall/WallPaintRecord.h"

#include <gdiplus.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

double Millis(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return (to.QuadPart - from.QuadPart) * 1000.0 / frequency.QuadPart;
}

void Paint(HWND hwnd)
{
    ::InvalidateRect(hwnd, nullptr, TRUE);
    ::UpdateWindow(hwnd);
}

void Setup()
{
    static bool done = false;
    if (done)
        return;
    GetInputManager()->CreateDefaultPorts();
    GetOutputManager()->CreateDefaultPorts();
    CurrentSourceNumber = 1;
    done = true;
}

// Screens of 1920 x 1080, columns x rows, on the given wall of the view.
void AddScreens(CGridView* view, int wall, int columns, int rows)
{
    view->page.DeleteAllScreens(wall);
    tagSpliceModel& layout = view->layouts[wall];
    layout.columns = columns;
    layout.rows = rows;
    layout.alignLines1 = columns;
    layout.alignLines2 = rows;
    layout.wallWidth = columns * 1920;
    layout.wallHeight = rows * 1080;
    layout.timing.hActive = 1920;
    layout.timing.vActive = 1080;
    for (int i = 0; i < columns * rows; ++i) {
        auto* screen = new CDrawScreenObj(&view->page);
        screen->SetNumber(i + 1);
        screen->SetOutPort(-1);
        screen->SetName(L"Screen");
        screen->SetWallRect((i % columns) * 1920, (i / columns) * 1080, 1920, 1080);
        view->page.AddScreen(screen, wall);
    }
}

// A view of 1000 x 600 showing wall 1 as columns x rows 1920 x 1080 screens.
CGridView* MakeView(int columns, int rows)
{
    auto* view = new CGridView;
    // With the client edge the program's view has: a paint of the view then
    // also sees to its frame.
    view->CreateEx(WS_EX_CLIENTEDGE, AfxRegisterWndClass(CS_DBLCLKS), L"wall", WS_POPUP | WS_VISIBLE, 0, 0, 1000,
                   600, nullptr, nullptr);
    AddScreens(view, 0, columns, rows);
    view->RecalcLayout();
    for (int i = 0; i < columns * rows; ++i)
        view->page.GetScreenAt(i, 0)->UpdateViewRect();
    return view;
}

// A window of the given wall rectangle on the wall, on its own layer, with
// the English captions the language file gives.
void AddWindow(CGridView* view, int wall, int id, int source, const CRect& rect)
{
    auto* window = new CDrawWndObj(&view->page, source, id);
    window->id = id;
    window->layer = id;
    window->colour = CDrawWndPage::WindowColour(source);
    window->SetName(L"Source[1]");
    const wchar_t* captions[6] = {L"Tahoma", L"Signal Source:", L"WindowID:", L"Hierarchy level:",
                                  L"Window position:", L"Window Size:"};
    for (int i = 0; i < 6; ++i)
        window->captions[i] = captions[i];
    window->SetWallRect(rect);
    window->SaveRects();
    view->page.GetWindowArray(wall)->Add(window);
}

// "count" windows of one screen each (a square number), overlapping in
// layers over the 6 x 6 wall: a grid of sqrt(count) x sqrt(count) steps.
void AddOverlappingWindows(CGridView* view, int count)
{
    const int side = static_cast<int>(std::lround(std::sqrt(count)));
    for (int k = 0; k < count; ++k) {
        const int x = (k % side) * (11200 / side), y = (k / side) * (6240 / side);
        AddWindow(view, 0, k + 1, 1 + k % 4, CRect(x, y, x + 1920, y + 1080));
    }
}

// The walls and windows of an emulator preset, as the read-out would give
// them to the view (the screens without output ports, as above).
void AddPresetWalls(CGridView* view, const char* preset)
{
    emulator::DeviceState device;
    emulator::PresetDevice(preset, device);
    for (int wall = 0; wall < static_cast<int>(device.walls.size()) && wall < kWallCount; ++wall) {
        const emulator::Wall& w = device.walls[wall];
        if (w.rows == 0)
            continue;
        AddScreens(view, wall, w.columns, w.rows);
        for (const emulator::Window& window : w.windows)
            AddWindow(view, wall, window.id, 1 + static_cast<int>(window.source) % 4,
                      CRect(window.left, window.top, window.right + 1, window.bottom + 1));
    }
    view->RecalcLayout();
    for (int i = 0; i < view->page.GetScreenArray(0)->GetSize(); ++i)
        view->page.GetScreenAt(i, 0)->UpdateViewRect();
}

// The reference: a window beside the view (on the 1920 x 1080 display, so
// neither covers the other) and a kept 32-bit bitmap of the view's size; a
// plain blit copies the bitmap to the window's device context.
struct PlainBlit {
    HWND hwnd = nullptr;
    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;

    PlainBlit()
    {
        WNDCLASSW type{};
        type.lpfnWndProc = ::DefWindowProcW;
        type.hInstance = ::GetModuleHandleW(nullptr);
        type.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
        type.lpszClassName = L"WallBenchBlit";
        ::RegisterClassW(&type);
        hwnd = ::CreateWindowExW(0, L"WallBenchBlit", L"blit", WS_POPUP | WS_VISIBLE, 1000, 0, 1000, 600, nullptr,
                                 nullptr, type.hInstance, nullptr);
        ::UpdateWindow(hwnd);
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 1000, -600, 1, 32, BI_RGB};
        void* bits = nullptr;
        memory = ::CreateCompatibleDC(nullptr);
        bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        old = ::SelectObject(memory, bitmap);
        ::PatBlt(memory, 0, 0, 1000, 600, WHITENESS);
    }
    ~PlainBlit()
    {
        ::SelectObject(memory, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(memory);
        ::DestroyWindow(hwnd);
    }
    // Milliseconds of one blit, the device context's getting and release
    // included (the view's paint gets one too).
    double Time() const
    {
        LARGE_INTEGER a, b;
        ::QueryPerformanceCounter(&a);
        HDC dc = ::GetDC(hwnd);
        ::BitBlt(dc, 0, 0, 1000, 600, memory, 0, 0, SRCCOPY);
        ::ReleaseDC(hwnd, dc);
        ::GdiFlush();
        ::QueryPerformanceCounter(&b);
        return Millis(a, b);
    }
};

// The floor under a repaint that must draw everything: a plain window of
// the view's size (below the view, so neither covers the other; its last
// 120 rows lie past the display as the blit's last 80 columns do) whose paint
// draws every pixel of a kept 32-bit DIB section anew and then copies it to
// the window, what any program must do when all it shows has changed. Three
// kinds: "Fill" fills every pixel with one value (a new one each paint) in
// a loop of our own; "Faces" does that and then draws the given faces from
// the bottom one up, each in full, at least as the wall draws a face: the
// body filled, an 18-pixel title of gradient rows, a 1-pixel frame, all
// into the pixels, and one short text by ExtTextOutW in the wall's font (a
// 12-pixel smoothed Tahoma); "Visible" draws the same, but only in the
// parts of each face (and of the ground) no face above covers, each pixel
// once. Timed as a plain blit is: the whole window
// made invalid, UpdateWindow, GDI flushed.
struct FloorWindow {
    enum Kind { Fill, Faces, Visible };
    HWND hwnd = nullptr;
    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    HFONT font = nullptr;
    HGDIOBJ oldBitmap = nullptr, oldFont = nullptr;
    uint32_t* pixels = nullptr;
    Kind kind = Fill;
    uint32_t turn = 0;
    // Rectangles in the window's client coordinates, bottom first.
    std::vector<CRect> faces;
    // For "Visible": the parts of each face no face above covers, and the
    // parts of the window no face covers (see SetVisibleParts).
    std::vector<std::vector<CRect>> shownParts;
    std::vector<CRect> groundParts;
    static constexpr int kWidth = 1000, kHeight = 600, kTitle = 18;

    FloorWindow()
    {
        WNDCLASSW type{};
        type.lpfnWndProc = Procedure;
        type.hInstance = ::GetModuleHandleW(nullptr);
        type.lpszClassName = L"WallBenchFloor";
        ::RegisterClassW(&type);
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB};
        void* bits = nullptr;
        memory = ::CreateCompatibleDC(nullptr);
        bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        pixels = static_cast<uint32_t*>(bits);
        oldBitmap = ::SelectObject(memory, bitmap);
        font = ::CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
        oldFont = ::SelectObject(memory, font);
        ::SetBkMode(memory, TRANSPARENT);
        hwnd = ::CreateWindowExW(0, L"WallBenchFloor", L"floor", WS_POPUP | WS_VISIBLE, 0, 600, kWidth, kHeight,
                                 nullptr, nullptr, type.hInstance, nullptr);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        ::UpdateWindow(hwnd);
    }
    ~FloorWindow()
    {
        ::DestroyWindow(hwnd);
        ::SelectObject(memory, oldFont);
        ::SelectObject(memory, oldBitmap);
        ::DeleteObject(font);
        ::DeleteObject(bitmap);
        ::DeleteDC(memory);
    }
    FloorWindow(const FloorWindow&) = delete;
    FloorWindow& operator=(const FloorWindow&) = delete;

    double Time(Kind what)
    {
        kind = what;
        LARGE_INTEGER a, b;
        ::QueryPerformanceCounter(&a);
        ::InvalidateRect(hwnd, nullptr, FALSE);
        ::UpdateWindow(hwnd);
        ::GdiFlush();
        ::QueryPerformanceCounter(&b);
        return Millis(a, b);
    }

    // What of each face shows, worked out from "faces" before the timing:
    // a floor that draws each pixel once knows it already.
    void SetVisibleParts()
    {
        shownParts.assign(faces.size(), {});
        std::vector<CRect> pieces, next;
        const auto cutByAbove = [&](const CRect& area, size_t from) {
            pieces.assign(1, area);
            for (size_t above = from; above < faces.size() && !pieces.empty(); ++above) {
                next.clear();
                for (const CRect& piece : pieces)
                    AreaOutside(piece, faces[above], next);
                pieces.swap(next);
            }
            return pieces;
        };
        for (size_t k = 0; k < faces.size(); ++k) {
            CRect face = faces[k];
            if (face.IntersectRect(&face, CRect(0, 0, kWidth, kHeight)))
                shownParts[k] = cutByAbove(face, k + 1);
        }
        groundParts = cutByAbove(CRect(0, 0, kWidth, kHeight), 0);
    }

private:
    void FillPixels(CRect rect, uint32_t value)
    {
        rect.IntersectRect(&rect, CRect(0, 0, kWidth, kHeight));
        for (int y = rect.top; y < rect.bottom; ++y)
            std::fill_n(pixels + static_cast<size_t>(y) * kWidth + rect.left, rect.Width(), value);
    }

    void DrawFaces()
    {
        static const uint32_t bodies[4] = {0x3C8CC8, 0x50B45A, 0xC8783C, 0xA050B4};
        for (size_t k = 0; k < faces.size(); ++k) {
            const CRect& r = faces[k];
            FillPixels(r, bodies[k % 4]);
            // A dark blue title from (48, 48, 105) to (48, 48, 65), row by row.
            const int title = std::min(kTitle, r.Height());
            for (int y = 0; y < title; ++y) {
                const uint32_t blue = 105 - 40 * y / std::max(1, title - 1);
                FillPixels(CRect(r.left, r.top + y, r.right, r.top + y + 1), (48u << 16) | (48u << 8) | blue);
            }
            const uint32_t frame = (114u << 16) | (115u << 8) | 153u;
            FillPixels(CRect(r.left, r.top, r.right, r.top + 1), frame);
            FillPixels(CRect(r.left, r.bottom - 1, r.right, r.bottom), frame);
            FillPixels(CRect(r.left, r.top + 1, r.left + 1, r.bottom - 1), frame);
            FillPixels(CRect(r.right - 1, r.top + 1, r.right, r.bottom - 1), frame);
            RECT clip = {r.left + 2, r.top + 1, r.right - 1, std::min<LONG>(r.bottom - 1, r.top + title)};
            ::SetTextColor(memory, RGB(255, 250, 220));
            ::ExtTextOutW(memory, r.left + 4, r.top + 1, ETO_CLIPPED, &clip, L"Source[1]", 9, nullptr);
            // The text's pixels before the next face's are written directly.
            ::GdiFlush();
        }
    }

    // Each face's look as DrawFaces draws it, in its shown parts alone: every
    // pixel of the window written once, each text drawn where it shows.
    void DrawShownParts()
    {
        static const uint32_t bodies[4] = {0x3C8CC8, 0x50B45A, 0xC8783C, 0xA050B4};
        for (const CRect& part : groundParts)
            FillPixels(part, 0x202020u + (turn & 0x0F));
        const uint32_t frame = (114u << 16) | (115u << 8) | 153u;
        for (size_t k = 0; k < faces.size(); ++k) {
            const CRect& r = faces[k];
            const int title = std::min(kTitle, r.Height());
            for (const CRect& part : shownParts[k]) {
                const auto fill = [&](const CRect& area, uint32_t value) {
                    CRect shown;
                    if (shown.IntersectRect(&area, &part))
                        FillPixels(shown, value);
                };
                fill(CRect(r.left + 1, r.top + title, r.right - 1, r.bottom - 1), bodies[k % 4]);
                for (int y = 0; y < title; ++y) {
                    const uint32_t blue = 105 - 40 * y / std::max(1, title - 1);
                    fill(CRect(r.left + 1, r.top + y, r.right - 1, r.top + y + 1), (48u << 16) | (48u << 8) | blue);
                }
                fill(CRect(r.left, r.top, r.right, r.top + 1), frame);
                fill(CRect(r.left, r.bottom - 1, r.right, r.bottom), frame);
                fill(CRect(r.left, r.top + 1, r.left + 1, r.bottom - 1), frame);
                fill(CRect(r.right - 1, r.top + 1, r.right, r.bottom - 1), frame);
                CRect clip(r.left + 2, r.top + 1, r.right - 1, std::min<LONG>(r.bottom - 1, r.top + title));
                if (clip.IntersectRect(&clip, &part)) {
                    ::SetTextColor(memory, RGB(255, 250, 220));
                    ::ExtTextOutW(memory, r.left + 4, r.top + 1, ETO_CLIPPED, &clip, L"Source[1]", 9, nullptr);
                }
            }
        }
        ::GdiFlush();
    }

    void Paint()
    {
        PAINTSTRUCT paint;
        HDC dc = ::BeginPaint(hwnd, &paint);
        ++turn;
        ::GdiFlush();
        if (kind == Visible)
            DrawShownParts();
        else
            std::fill_n(pixels, static_cast<size_t>(kWidth) * kHeight, 0x202020u + (turn & 0x0F));
        if (kind == Faces)
            DrawFaces();
        ::BitBlt(dc, 0, 0, kWidth, kHeight, memory, 0, 0, SRCCOPY);
        ::EndPaint(hwnd, &paint);
    }

    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<FloorWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (message == WM_PAINT && self) {
            self->Paint();
            return 0;
        }
        if (message == WM_ERASEBKGND)
            return 1;
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Beside the repaints a drag step leaves: the whole repaint with nothing
// kept, and the repaint after a zoom step (a scale step of Ctrl+wheel, out
// from the view's scale and back, never at a scale the step before it
// had), 60 of each with a plain blit in turns. Their medians over the
// blit's are the counters "nothing_kept_ratio" and "zoom_ratio";
// "zoom_step_ratio" is the whole step's, the scale's change included.
// In the same turns, the two floors of FloorWindow, its faces where the
// wall's windows are at the scale of the last zoom step (at the first
// turns possibly the view's own scale): "floor_fill_ratio" and
// "floor_faces_ratio", over the same blits, and those faces drawn only
// where they show: "floor_visible_ratio"; the repaint with nothing kept
// (the texts' pictures let go too) over the two face floors is
// "nothing_kept_over_faces" and "nothing_kept_over_visible".
// Then 60 repaints after a resize that keeps the scale, with a plain blit
// in turns: "resize_ratio" (the resize itself, with its placing of the
// wall, not timed). With
// ORVANTA_PROFILE set, the samples taken during those repaints (only the
// zoom's, the ones with nothing kept or the resize's when
// ORVANTA_PROFILE_ONLY is "zoom", "nothing" or "resize")
// go to that file, added to it (bench/start_profile.py sums them).
void TimeRepaintsOfEverything(benchmark::State& state, CGridView* view, const PlainBlit& blit)
{
    benchsupport::SpanProfile profile("a");
    const char* only = std::getenv("ORVANTA_PROFILE_ONLY");
    const bool profileZoom = !only || std::strcmp(only, "zoom") == 0;
    const bool profileNothingKept = !only || std::strcmp(only, "nothing") == 0;
    const bool profileResize = !only || std::strcmp(only, "resize") == 0;
    HWND hwnd = view->GetViewHwnd();
    const double fit = view->GetScale();
    FloorWindow floor;
    std::vector<double> nothingKept, zooms, zoomSteps, blits, floorFills, floorFaces, floorVisible;
    int step = 0, direction = 1;
    for (int i = 0; i < 60; ++i) {
        const int first = i % 6;
        for (int k = 0; k < 6; ++k) {
            LARGE_INTEGER a, m, b;
            switch ((first + k) % 6) {
            case 0:
                view->page.ForgetKeptPaint();
                CWallCanvas::ForgetTextPictures();
                if (profileNothingKept)
                    profile.Begin();
                ::QueryPerformanceCounter(&a);
                Paint(hwnd);
                ::QueryPerformanceCounter(&b);
                if (profileNothingKept)
                    profile.End();
                nothingKept.push_back(Millis(a, b));
                break;
            case 1:
                // Scales fit / 1.1^1..4, one step at a time.
                if (step + direction < 1 || step + direction > 4)
                    direction = -direction;
                step = step == 0 ? 1 : step + direction;
                ::QueryPerformanceCounter(&a);
                view->SetScale(fit / std::pow(1.1, step));
                ::QueryPerformanceCounter(&m);
                if (profileZoom)
                    profile.Begin();
                ::UpdateWindow(hwnd);
                if (profileZoom)
                    profile.End();
                ::QueryPerformanceCounter(&b);
                zooms.push_back(Millis(m, b));
                zoomSteps.push_back(Millis(a, b));
                break;
            case 2:
                floorFills.push_back(floor.Time(FloorWindow::Fill));
                break;
            case 3: {
                // The faces where the wall's windows are at the current scale.
                floor.faces.clear();
                const CPoint scroll = view->GetScrollPosition();
                CWndArray* windows = view->page.GetWindowArray(0);
                for (int w = 0; w < windows->GetSize(); ++w)
                    floor.faces.push_back(windows->GetAt(w)->viewRect - scroll);
                floorFaces.push_back(floor.Time(FloorWindow::Faces));
                break;
            }
            case 4: {
                // The same faces, each pixel written once: only what shows.
                floor.faces.clear();
                const CPoint scroll = view->GetScrollPosition();
                CWndArray* windows = view->page.GetWindowArray(0);
                for (int w = 0; w < windows->GetSize(); ++w)
                    floor.faces.push_back(windows->GetAt(w)->viewRect - scroll);
                floor.SetVisibleParts();
                floorVisible.push_back(floor.Time(FloorWindow::Visible));
                break;
            }
            default:
                blits.push_back(blit.Time());
                break;
            }
        }
    }
    // A resize that keeps the scale: the view 100 pixels narrower and back,
    // as a tab of the ribbon shows or hides a pane beside it, at a scale
    // the wall fits both widths at (so it is centred again in each).
    view->SetScale(fit / 1.25);
    ::UpdateWindow(hwnd);
    std::vector<double> resizes, resizeBlits;
    for (int i = 0; i < 60; ++i) {
        for (int k = 0; k < 2; ++k) {
            if ((i + k) % 2 == 0) {
                ::SetWindowPos(hwnd, nullptr, 0, 0, i % 2 == 0 ? 900 : 1000, 600,
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                LARGE_INTEGER a, b;
                if (profileResize)
                    profile.Begin();
                ::QueryPerformanceCounter(&a);
                ::UpdateWindow(hwnd);
                ::QueryPerformanceCounter(&b);
                if (profileResize)
                    profile.End();
                resizes.push_back(Millis(a, b));
            } else {
                resizeBlits.push_back(blit.Time());
            }
        }
    }
    ::SetWindowPos(hwnd, nullptr, 0, 0, 1000, 600, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    view->SetScale(fit);
    ::UpdateWindow(hwnd);
    // Where a repaint with nothing kept goes: the wall's drawing alone (no
    // window, no look at what changed, no copy to the view) into a DIB of
    // the view's size, with nothing kept, with only the texts' pictures
    // kept, and with every text drawn by GDI; each a span timed in turns
    // with a blit, at the fitting scale.
    {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 1000, -600, 1, 32, BI_RGB};
        void* bits = nullptr;
        HDC memory = ::CreateCompatibleDC(nullptr);
        HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        const CPoint scroll = view->GetScrollPosition();
        std::vector<double> spans[3], spanBlits, spanPaints;
        for (int i = 0; i < 20; ++i) {
            {
                // The view's whole repaint with nothing kept, at this scale.
                view->page.ForgetKeptPaint();
                CWallCanvas::ForgetTextPictures();
                LARGE_INTEGER a, b;
                ::QueryPerformanceCounter(&a);
                Paint(hwnd);
                ::GdiFlush();
                ::QueryPerformanceCounter(&b);
                spanPaints.push_back(Millis(a, b));
            }
            for (int kind = 0; kind < 3; ++kind) {
                view->page.ForgetKeptPaint();
                if (kind == 0)
                    CWallCanvas::ForgetTextPictures();
                CWallCanvas::KeepTextPictures(kind != 2);
                if (kind == 1) {
                    // A text's picture is made the second time it is asked
                    // for: two drawings first, untimed.
                    for (int warm = 0; warm < 2; ++warm) {
                        ::SetViewportOrgEx(memory, -scroll.x, -scroll.y, nullptr);
                        {
                            CWallCanvas canvas(memory, bits, 1000, 600, scroll);
                            view->page.Draw(canvas);
                        }
                        ::SetViewportOrgEx(memory, 0, 0, nullptr);
                        view->page.ForgetKeptPaint();
                    }
                }
                LARGE_INTEGER a, b;
                ::QueryPerformanceCounter(&a);
                ::SetViewportOrgEx(memory, -scroll.x, -scroll.y, nullptr);
                {
                    CWallCanvas canvas(memory, bits, 1000, 600, scroll);
                    view->page.Draw(canvas);
                }
                ::SetViewportOrgEx(memory, 0, 0, nullptr);
                ::GdiFlush();
                ::QueryPerformanceCounter(&b);
                CWallCanvas::KeepTextPictures(true);
                spans[kind].push_back(Millis(a, b));
            }
            spanBlits.push_back(blit.Time());
        }
        ::SelectObject(memory, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(memory);
        state.counters["span_paint_nothing_kept_ratio"] = Median(spanPaints) / Median(spanBlits);
        state.counters["span_draw_nothing_kept_ratio"] = Median(spans[0]) / Median(spanBlits);
        state.counters["span_draw_text_pictures_kept_ratio"] = Median(spans[1]) / Median(spanBlits);
        state.counters["span_draw_gdi_texts_ratio"] = Median(spans[2]) / Median(spanBlits);
    }
    state.counters["resize_ratio"] = Median(resizes) / Median(resizeBlits);
    state.counters["nothing_kept_ratio"] = Median(nothingKept) / Median(blits);
    state.counters["zoom_ratio"] = Median(zooms) / Median(blits);
    state.counters["zoom_step_ratio"] = Median(zoomSteps) / Median(blits);
    state.counters["floor_fill_ratio"] = Median(floorFills) / Median(blits);
    state.counters["floor_faces_ratio"] = Median(floorFaces) / Median(blits);
    state.counters["floor_visible_ratio"] = Median(floorVisible) / Median(blits);
    state.counters["nothing_kept_over_faces"] = Median(nothingKept) / Median(floorFaces);
    state.counters["nothing_kept_over_visible"] = Median(nothingKept) / Median(floorVisible);
}

enum class Dragged { Top, Bottom };

// Drags the topmost or the bottom window of the current wall (or its
// bottom-right corner) by up to 40 pixels, step by step; each iteration
// times one drag step (the mouse move, the model change and the repaint it
// causes), one plain blit and one whole repaint of the view, in turns.
// Reports the step's median and 95th percentile, and the medians of the
// step and of the view's whole repaint over the plain blit's.
void RunDragSteps(benchmark::State& state, CGridView* view, Dragged which = Dragged::Top, bool byCorner = false)
{
    HWND hwnd = view->GetViewHwnd();
    PlainBlit blit;
    DWORD tick = 1000;
    CDrawWndTracker::tickSource = [&] { return tick; };
    CWndArray* windows = view->page.GetWindowArray(0);
    CDrawWndObj* dragged = windows->GetAt(which == Dragged::Top ? windows->GetSize() - 1 : 0);
    // The centre moves the topmost window; the bottom one is taken a little
    // inside its top-left corner, which no window over it covers. Its
    // bottom-right corner resizes a window.
    const CPoint start = byCorner                  ? dragged->viewRect.BottomRight() - CSize(2, 2)
                         : which == Dragged::Top ? dragged->viewRect.CenterPoint()
                                                 : dragged->viewRect.TopLeft() + CSize(20, 12);
    const CRect before = dragged->viewRect;
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(start.x, start.y));
    tick += 100;
    Paint(hwnd);
    std::vector<double> steps, moves, blits, wholes;
    int dx = 0;
    bool moved = false;
    for (auto _ : state) {
        dx = (dx + 1) % 40;
        // The three timings take turns at going first.
        const int first = static_cast<int>(steps.size() % 3);
        for (int k = 0; k < 3; ++k) {
            LARGE_INTEGER a, m, b;
            switch ((first + k) % 3) {
            case 0:
                ::QueryPerformanceCounter(&a);
                ::SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(start.x + dx, start.y));
                ::QueryPerformanceCounter(&m);
                ::UpdateWindow(hwnd);
                ::QueryPerformanceCounter(&b);
                steps.push_back(Millis(a, b));
                moves.push_back(Millis(a, m));
                moved = moved || dragged->viewRect != before;
                break;
            case 1:
                blits.push_back(blit.Time());
                break;
            default:
                ::QueryPerformanceCounter(&a);
                Paint(hwnd);
                ::QueryPerformanceCounter(&b);
                wholes.push_back(Millis(a, b));
                break;
            }
        }
    }
    if (!moved)
        state.SkipWithError("the window did not move");
    ::ReleaseCapture();
    TimeRepaintsOfEverything(state, view, blit);
    state.counters["move_median_ms"] = Median(moves);
    state.counters["blit_median_ms"] = Median(blits);
    state.counters["median_ms"] = Median(steps);
    state.counters["ratio"] = Median(steps) / Median(blits);
    state.counters["whole_ratio"] = Median(wholes) / Median(blits);
    std::sort(steps.begin(), steps.end());
    state.counters["p95_ms"] = steps[std::min(steps.size() - 1, steps.size() * 95 / 100)];
    CDrawWndTracker::tickSource = nullptr;
    ::DestroyWindow(hwnd);
}

// A 6 x 6 wall with 16, 64 or 256 overlapping windows, the topmost dragged.
void BM_DragStep6x6(benchmark::State& state)
{
    Setup();
    CGridView* view = MakeView(6, 6);
    AddOverlappingWindows(view, static_cast<int>(state.range(0)));
    RunDragSteps(state, view);
}
BENCHMARK(BM_DragStep6x6)->Arg(16)->Arg(64)->Arg(256)->Iterations(400)->Unit(benchmark::kMillisecond);

// The same with the bottom window dragged: the step repaints the windows
// over it as well.
void BM_DragStep6x6Bottom(benchmark::State& state)
{
    Setup();
    CGridView* view = MakeView(6, 6);
    AddOverlappingWindows(view, static_cast<int>(state.range(0)));
    RunDragSteps(state, view, Dragged::Bottom);
}
BENCHMARK(BM_DragStep6x6Bottom)->Arg(64)->Arg(256)->Iterations(400)->Unit(benchmark::kMillisecond);

// The same with 64 windows, the topmost resized by its corner.
void BM_DragStep6x6Resize(benchmark::State& state)
{
    Setup();
    CGridView* view = MakeView(6, 6);
    AddOverlappingWindows(view, 64);
    RunDragSteps(state, view, Dragged::Top, true);
}
BENCHMARK(BM_DragStep6x6Resize)->Iterations(400)->Unit(benchmark::kMillisecond);

// The whole repaint of the 6 x 6 wall with 64 or 256 windows that draws
// everything: the view's record of its last paint forgotten before each.
// Each iteration times it and one plain blit, in turns; reports the
// repaint's median over the blit's.
void BM_RepaintEverything6x6(benchmark::State& state)
{
    Setup();
    CGridView* view = MakeView(6, 6);
    AddOverlappingWindows(view, static_cast<int>(state.range(0)));
    HWND hwnd = view->GetViewHwnd();
    PlainBlit blit;
    Paint(hwnd);
    std::vector<double> paints, blits;
    for (auto _ : state) {
        // The two timings take turns at going first.
        const size_t first = blits.size() % 2;
        for (size_t k = 0; k < 2; ++k) {
            if ((first + k) % 2 == 0) {
                view->page.paintRecord.Forget();
                LARGE_INTEGER a, b;
                ::QueryPerformanceCounter(&a);
                Paint(hwnd);
                ::QueryPerformanceCounter(&b);
                paints.push_back(Millis(a, b));
            } else {
                blits.push_back(blit.Time());
            }
        }
    }
    state.counters["median_ms"] = Median(paints);
    state.counters["blit_median_ms"] = Median(blits);
    state.counters["ratio"] = Median(paints) / Median(blits);
    ::DestroyWindow(hwnd);
}
BENCHMARK(BM_RepaintEverything6x6)->Arg(64)->Arg(256)->Iterations(400)->Unit(benchmark::kMillisecond);

// The floor of a scroll: a plain window of the view's size and frame with
// both scroll bars (below the view, as FloorWindow lies), whose scroll is
// one move of its vertical bar's thumb, redrawn: what any program that
// scrolls by its bar shows at the least, its content not redrawn at all.
struct ScrollBarFloor {
    HWND hwnd = nullptr;
    int position = 0;

    ScrollBarFloor(int range, int page)
    {
        WNDCLASSW type{};
        type.lpfnWndProc = ::DefWindowProcW;
        type.hInstance = ::GetModuleHandleW(nullptr);
        type.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
        type.lpszClassName = L"WallBenchScrollFloor";
        ::RegisterClassW(&type);
        hwnd = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"WallBenchScrollFloor", L"scroll",
                                 WS_POPUP | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 0, 600, 1000, 600, nullptr, nullptr,
                                 type.hInstance, nullptr);
        SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, range, static_cast<UINT>(page), range / 2, 0};
        ::SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
        ::SetScrollInfo(hwnd, SB_HORZ, &info, TRUE);
        position = range / 2;
        ::UpdateWindow(hwnd);
    }
    ~ScrollBarFloor() { ::DestroyWindow(hwnd); }
    ScrollBarFloor(const ScrollBarFloor&) = delete;
    ScrollBarFloor& operator=(const ScrollBarFloor&) = delete;

    // Milliseconds of one thumb move by "step", redrawn, as a scroll's.
    double Time(int step)
    {
        LARGE_INTEGER a, b;
        ::QueryPerformanceCounter(&a);
        position += step;
        ::SetScrollPos(hwnd, SB_VERT, position, TRUE);
        ::UpdateWindow(hwnd);
        ::GdiFlush();
        ::QueryPerformanceCounter(&b);
        return Millis(a, b);
    }
};

// A line and a page scroll of the view by its vertical bar (the bar's
// message, then the repaint it causes), down and up in turns, from the
// middle of the range, on the 6 x 6 wall with 16, 64 or 256 windows at
// four times the fitting scale (both bars shown). Each iteration times a line
// scroll, a page scroll, the floor's thumb move of the same step and a
// plain blit, in turns: "line_scroll_ratio" and "page_scroll_ratio" are
// the scrolls' medians over the floor's, "line_scroll_blit_ratio" and
// "page_scroll_blit_ratio" over the blit's.
void BM_Scroll6x6(benchmark::State& state)
{
    Setup();
    CGridView* view = MakeView(6, 6);
    AddOverlappingWindows(view, static_cast<int>(state.range(0)));
    HWND hwnd = view->GetViewHwnd();
    view->SetScale(view->GetScale() * 4);
    Paint(hwnd);
    SCROLLINFO info{sizeof(info), SIF_ALL};
    ::GetScrollInfo(hwnd, SB_VERT, &info);
    if (info.nMax - static_cast<int>(info.nPage) < 600) {
        state.SkipWithError("the wall is not tall enough to scroll");
        ::DestroyWindow(hwnd);
        return;
    }
    ::SendMessageW(hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, (info.nMax - info.nPage) / 2), 0);
    Paint(hwnd);
    PlainBlit blit;
    ScrollBarFloor floor(info.nMax, static_cast<int>(info.nPage));
    std::vector<double> lines, pages, lineFloors, pageFloors, blits;
    int turn = 0;
    for (auto _ : state) {
        const bool down = turn % 2 == 0;
        const int first = turn % 5;
        ++turn;
        for (int k = 0; k < 5; ++k) {
            LARGE_INTEGER a, b;
            switch ((first + k) % 5) {
            case 0:
            case 1: {
                const bool line = (first + k) % 5 == 0;
                const UINT code = line ? (down ? SB_LINEDOWN : SB_LINEUP) : (down ? SB_PAGEDOWN : SB_PAGEUP);
                ::QueryPerformanceCounter(&a);
                ::SendMessageW(hwnd, WM_VSCROLL, MAKEWPARAM(code, 0), 0);
                ::UpdateWindow(hwnd);
                ::GdiFlush();
                ::QueryPerformanceCounter(&b);
                (line ? lines : pages).push_back(Millis(a, b));
                break;
            }
            case 2:
                lineFloors.push_back(floor.Time(down ? 20 : -20));
                break;
            case 3:
                pageFloors.push_back(floor.Time(down ? 200 : -200));
                break;
            default:
                blits.push_back(blit.Time());
                break;
            }
        }
    }
    state.counters["line_scroll_ms"] = Median(lines);
    state.counters["page_scroll_ms"] = Median(pages);
    state.counters["scroll_floor_ms"] = Median(lineFloors);
    state.counters["blit_median_ms"] = Median(blits);
    state.counters["line_scroll_ratio"] = Median(lines) / Median(lineFloors);
    state.counters["page_scroll_ratio"] = Median(pages) / Median(pageFloors);
    state.counters["line_scroll_blit_ratio"] = Median(lines) / Median(blits);
    state.counters["page_scroll_blit_ratio"] = Median(pages) / Median(blits);
    ::DestroyWindow(hwnd);
}
BENCHMARK(BM_Scroll6x6)->Arg(16)->Arg(64)->Arg(256)->Iterations(60)->Unit(benchmark::kMillisecond);

// The six walls of the emulator's "sixwalls64x64" device, 64 windows each;
// the first (4 x 4 screens) is shown.
void BM_DragStepSixWallsOf64(benchmark::State& state)
{
    Setup();
    CGridView* view = MakeView(1, 1);
    AddPresetWalls(view, "sixwalls64x64");
    RunDragSteps(state, view);
}
BENCHMARK(BM_DragStepSixWallsOf64)->Iterations(400)->Unit(benchmark::kMillisecond);

void BM_Paint100x100Wall(benchmark::State& state)
{
    Setup();
    CGridView* view = MakeView(100, 100);
    HWND hwnd = view->GetViewHwnd();
    std::vector<double> paints;
    for (auto _ : state) {
        LARGE_INTEGER a, b;
        // Drawn anew each time: the view would otherwise copy its kept paint.
        view->page.ForgetKeptPaint();
        ::QueryPerformanceCounter(&a);
        Paint(hwnd);
        ::QueryPerformanceCounter(&b);
        paints.push_back(Millis(a, b));
    }
    std::sort(paints.begin(), paints.end());
    state.counters["median_ms"] = paints[paints.size() / 2];
    state.counters["p95_ms"] = paints[std::min(paints.size() - 1, paints.size() * 95 / 100)];
    state.counters["scale"] = view->GetScale();
    ::DestroyWindow(hwnd);
}
BENCHMARK(BM_Paint100x100Wall)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

ORVANTA_BENCHMARK_MAIN();
