// A classic (non-alpha) icon of one colour, fully opaque or opaque on its
// left half only, for tests of image drawing that needs a mask (silhouettes,
// embossing, icons kept opaque on glass).
#pragma once
#include <windows.h>

namespace toolkittest {

// The part of the icon its mask keeps; the rest is transparent (white in the
// mask, black in the colour picture, as a classic icon has it).
enum class IconOpaque { Whole, LeftHalf };

// The caller destroys the icon (DestroyIcon) or hands it to an owner.
inline HICON SolidIcon(int size, COLORREF color, IconOpaque opaque = IconOpaque::Whole)
{
    const int opaqueWidth = opaque == IconOpaque::LeftHalf ? size / 2 : size;
    HDC screen = ::GetDC(nullptr);
    HBITMAP colour = ::CreateCompatibleBitmap(screen, size, size);
    HBITMAP mask = ::CreateBitmap(size, size, 1, 1, nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, colour);
    RECT rc = {0, 0, size, size};
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &rc, brush);
    ::DeleteObject(brush);
    ::PatBlt(dc, opaqueWidth, 0, size - opaqueWidth, size, BLACKNESS);
    ::SelectObject(dc, mask);
    ::PatBlt(dc, 0, 0, size, size, WHITENESS);
    ::PatBlt(dc, 0, 0, opaqueWidth, size, BLACKNESS);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    ICONINFO info = {TRUE, 0, 0, mask, colour};
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(colour);
    ::DeleteObject(mask);
    return icon;
}

} // namespace toolkittest
