// TextContrast.h: how well text of one colour reads on another — the
// contrast ratio of two colours from their relative luminance — and the
// choice of a text colour for a background (or for both ends of a
// gradient). Colours are 0x00BBGGRR values (the layout of COLORREF); no
// Windows header.
#pragma once

#include <cmath>
#include <cstdint>

namespace textcontrast {

// Text that should be read needs at least this ratio to its background.
constexpr double kReadableRatio = 4.5;

constexpr std::uint32_t Rgb(int r, int g, int b)
{
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) | (static_cast<std::uint32_t>(b) << 16);
}

inline double LinearChannel(std::uint32_t value)
{
    const double c = static_cast<double>(value & 0xFF) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// 0 for black, 1 for white.
inline double RelativeLuminance(std::uint32_t color)
{
    return 0.2126 * LinearChannel(color) + 0.7152 * LinearChannel(color >> 8) + 0.0722 * LinearChannel(color >> 16);
}

// 1 for equal colours, 21 for black against white; the order does not matter.
inline double ContrastRatio(std::uint32_t a, std::uint32_t b)
{
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (la > lb ? la + 0.05 : lb + 0.05) / (la > lb ? lb + 0.05 : la + 0.05);
}

// Black or white, whichever reads better on the background.
inline std::uint32_t ReadableTextOn(std::uint32_t background)
{
    constexpr std::uint32_t black = Rgb(0, 0, 0), white = Rgb(255, 255, 255);
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

// The preferred colour where it reads on the background, else black or white.
inline std::uint32_t TextColorFor(std::uint32_t preferred, std::uint32_t background)
{
    return ContrastRatio(preferred, background) >= kReadableRatio ? preferred : ReadableTextOn(background);
}

// Text over a gradient: the preferred colour where it reads on both of its
// ends, else black or white, whichever reads better on the worse end.
inline std::uint32_t TextColorForBoth(std::uint32_t preferred, std::uint32_t first, std::uint32_t second)
{
    auto worst = [&](std::uint32_t text) {
        const double a = ContrastRatio(text, first), b = ContrastRatio(text, second);
        return a < b ? a : b;
    };
    if (worst(preferred) >= kReadableRatio)
        return preferred;
    constexpr std::uint32_t black = Rgb(0, 0, 0), white = Rgb(255, 255, 255);
    return worst(black) >= worst(white) ? black : white;
}

}  // namespace textcontrast
