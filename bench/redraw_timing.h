// redraw_timing.h: a whole repaint timed, as the ribbon benchmarks take it:
// for a ribbon its own whole redraw (what a change of its state asks), which
// shows its kept picture when nothing it shows changed since it was drawn
// and draws every part again otherwise; for a plain
// window the whole window made invalid. Milliseconds, painted and flushed.
// And the two timings of a comparison taken in turns, the order changing
// every iteration, so neither always runs on the other's warmed caches.
// And the blitting window the ribbon benchmarks compare with: its paint is
// one BitBlt from a kept memory DC of its size, the least a window of that
// size can cost to repaint.
#pragma once

#include <windows.h>

#include <chrono>

#include <benchmark/benchmark.h>

#include "toolkit/ribbon/KitRibbonBar.h"

namespace benchsupport {

inline double TimeWholeRepaint(HWND hWnd, CKitRibbonBar* pRibbon)
{
    const auto start = std::chrono::steady_clock::now();
    if (pRibbon != nullptr)
        pRibbon->Redraw(nullptr, FALSE);
    else
        ::InvalidateRect(hWnd, nullptr, FALSE);
    ::UpdateWindow(hWnd);
    ::GdiFlush();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Runs "first" and "second" once an iteration, in turns; stops when either
// answers false.
template <class First, class Second>
void TakeTurns(benchmark::State& state, First first, Second second)
{
    bool firstFirst = true;
    for (auto _ : state) {
        const bool ok = firstFirst ? first() && second() : second() && first();
        firstFirst = !firstFirst;
        if (!ok)
            break;
    }
}

// A kept bitmap of a window's client size, compatible with the window, in
// stripes, selected into a memory DC of its own: what a blitting window shows.
class StripedPicture {
public:
    explicit StripedPicture(HWND hWnd)
    {
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        const int cx = rc.right, cy = rc.bottom;
        HDC hWindowDC = ::GetDC(hWnd);
        m_hDC = ::CreateCompatibleDC(hWindowDC);
        m_hBitmap = ::CreateCompatibleBitmap(hWindowDC, cx, cy);
        ::ReleaseDC(hWnd, hWindowDC);
        m_hOld = ::SelectObject(m_hDC, m_hBitmap);
        for (int left = 0; left < cx; left += 16)
            ::PatBlt(m_hDC, left, 0, 8, cy, (left / 16) % 2 ? BLACKNESS : WHITENESS);
    }
    ~StripedPicture()
    {
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteObject(m_hBitmap);
        ::DeleteDC(m_hDC);
    }
    StripedPicture(const StripedPicture&) = delete;
    StripedPicture& operator=(const StripedPicture&) = delete;

    HDC DC() const { return m_hDC; }

private:
    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOld = nullptr;
};

// A shown popup window at (x, y) of the given client size whose paint
// blits a kept striped bitmap (no memory DC made per paint).
class BlitWindow {
public:
    BlitWindow(int x, int y, int cx, int cy)
        : m_hWnd(Create(x, y, cx, cy)), m_picture(m_hWnd)
    {
        ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        ::UpdateWindow(m_hWnd);
    }
    ~BlitWindow() { ::DestroyWindow(m_hWnd); }
    BlitWindow(const BlitWindow&) = delete;
    BlitWindow& operator=(const BlitWindow&) = delete;

    HWND Handle() const { return m_hWnd; }

private:
    static HWND Create(int x, int y, int cx, int cy)
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = WndProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"OrvantaBenchBlit";
        ::RegisterClassW(&wc);  // fails harmlessly once registered
        return ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, x, y, cx, cy, nullptr, nullptr,
                                 wc.hInstance, nullptr);
    }

    static LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message != WM_PAINT)
            return ::DefWindowProcW(hWnd, message, wParam, lParam);
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(hWnd, &ps);
        auto* self = reinterpret_cast<BlitWindow*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        if (self != nullptr)
            ::BitBlt(hDC, 0, 0, rc.right, rc.bottom, self->m_picture.DC(), 0, 0, SRCCOPY);
        ::EndPaint(hWnd, &ps);
        return 0;
    }

    // The window first: the picture is made compatible with it.
    HWND m_hWnd = nullptr;
    StripedPicture m_picture;
};

} // namespace benchsupport
