// ColorMath.cpp: the toolkit's colour arithmetic (see ColorMath.h).
#include "toolkit/drawing/ColorMath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kitcolor {

namespace {

int CapChannel(double v)
{
    int n = static_cast<int>(v);
    return n > 255 ? 255 : n;
}

struct Weighted {
    double r, g, b;
};

Weighted ToWeighted(Color c)
{
    return {Red(c) * 195.0 / 255.0, Green(c) * 390.0 / 255.0, Blue(c) * 65.0 / 255.0};
}

int BackToChannel(double v, double scale, double limit)
{
    v = std::clamp(v, 0.0, limit);
    int n = static_cast<int>(v * 255.0 / scale + 0.5);
    return std::clamp(n, 0, 255);
}

Color FromWeighted(const Weighted& w)
{
    return Rgb(BackToChannel(w.r, 195.0, 195.0), BackToChannel(w.g, 390.0, 390.0),
        BackToChannel(w.b, 65.0, 65.0));
}

int HueToRgb(int m1, int m2, int h)
{
    if (h < 0)
        h += 255;
    if (h > 255)
        h -= 255;
    int q = (m2 - m1) / 255;
    if (6 * h < 255)
        return (m1 + q * h * 6) / 255;
    if (2 * h < 255)
        return m2 / 255;
    if (3 * h < 510)
        return (m1 + q * (170 - h) * 6) / 255;
    return m1 / 255;
}

} // namespace

Color BlendLinear(Color a, Color b, double f)
{
    auto mix = [f](int ca, int cb) { return CapChannel(cb * (1.0 - f) + ca * f); };
    return Rgb(mix(Red(a), Red(b)), mix(Green(a), Green(b)), mix(Blue(a), Blue(b)));
}

int MulDivRound(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    long long product = static_cast<long long>(number) * numerator;
    long long half = std::llabs(static_cast<long long>(denominator)) / 2;
    bool negative = (product < 0) != (denominator < 0);
    long long magnitude = (std::llabs(product) + half) / std::llabs(static_cast<long long>(denominator));
    return static_cast<int>(negative ? -magnitude : magnitude);
}

Color Darken(uint8_t amount, Color c)
{
    int keep = 255 - amount;
    return Rgb(MulDivRound(Red(c), keep, 255), MulDivRound(Green(c), keep, 255),
        MulDivRound(Blue(c), keep, 255));
}

uint32_t RgbToHsl(Color c)
{
    int r = Red(c), g = Green(c), b = Blue(c);
    int mx = std::max({r, g, b});
    int mn = std::min({r, g, b});
    int sum = mx + mn;
    int l = (sum + 1) / 2;
    int hue, sat;
    if (mx == mn) {
        hue = 255;
        sat = 0;
    } else {
        int d = mx - mn;
        sat = l < 127 ? ((d + 1) * 256) / sum : (d * 256) / (512 - sum);
        if (r == mx)
            hue = ((g - b) * 256) / d;
        else if (g == mx)
            hue = ((b - r) * 256) / d + 512;
        else
            hue = ((r - g) * 256) / d + 1024;
        hue /= 6;
        if (hue < 0)
            hue += 256;
    }
    uint32_t h = static_cast<uint32_t>(std::min(hue * 239 / 255, 239));
    uint32_t s = static_cast<uint32_t>(std::min(sat * 240 / 255, 240));
    uint32_t lum = static_cast<uint32_t>(std::min(l * 240 / 255, 240));
    return h | (s << 8) | (lum << 16);
}

Color HslToRgb(uint32_t v)
{
    int h = static_cast<int>(v & 0xFF) * 255 / 239;
    int s = static_cast<int>((v >> 8) & 0xFF) * 255 / 240;
    int l = static_cast<int>((v >> 16) & 0xFF) * 255 / 240;
    if (s == 0)
        return Rgb(l, l, l);
    int m2 = l <= 127 ? l * (s + 255) : (l + s - l * s / 255) * 255;
    int m1 = 510 * l - m2;
    int red = std::min(HueToRgb(m1, m2, h + 85), 255);
    int green = std::min(HueToRgb(m1, m2, h), 255);
    int blue = std::min(HueToRgb(m1, m2, h - 85), 255);
    return Rgb(red, green, blue);
}

Color BlendPerMille(Color a, Color b, int n)
{
    int d = n < 100 ? 100 : 1000;
    auto mix = [n, d](int ca, int cb) { return ((ca * n + cb * (d - n) + d / 2) / d) & 0xFF; };
    return Rgb(mix(Red(a), Red(b)), mix(Green(a), Green(b)), mix(Blue(a), Blue(b)));
}

Color Lighten(Color c, double f)
{
    auto up = [f](int ch) { return static_cast<int>(ch * (1.0 - f) + f * 255.0); };
    return Rgb(up(Red(c)), up(Green(c)), up(Blue(c)));
}

double Brightness(Color c)
{
    Weighted w = ToWeighted(c);
    return std::sqrt(w.r * w.r + w.g * w.g + w.b * w.b);
}

double Distance(Color a, Color b)
{
    Weighted x = ToWeighted(a), y = ToWeighted(b);
    double dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

double RequiredDistance(double brightness, double d)
{
    int bright = static_cast<int>(brightness);
    int dist = static_cast<int>(d);
    return (2.0 - std::min(bright, 220) / 220.0) * dist;
}

bool IsContrastEnough(Color a, Color b, double d)
{
    double r = RequiredDistance(Brightness(a), d);
    double t = Distance(a, b);
    return r * r < t * t;
}

Color LimitDistance(Color a, Color b, double d)
{
    double t = Distance(a, b);
    double r = RequiredDistance(Brightness(a), d);
    if (t == 0.0)
        return b;
    Weighted x = ToWeighted(a), y = ToWeighted(b);
    double k = (t - r) / t;
    return FromWeighted({y.r + k * (x.r - y.r), y.g + k * (x.g - y.g), y.b + k * (x.b - y.b)});
}

Color EnsureContrast(Color a, Color b, double d)
{
    double r = RequiredDistance(Brightness(a), d);
    double brightA = Brightness(a), brightB = Brightness(b);
    bool awayFromWhite = (brightB <= brightA && brightA > r) || (brightB > brightA && brightA > 442.0 - r);
    Weighted p = ToWeighted(a), v = ToWeighted(b);
    if (awayFromWhite) {
        p = {195.0 - p.r, 390.0 - p.g, 65.0 - p.b};
        v = {195.0 - v.r, 390.0 - v.g, 65.0 - v.b};
    }
    double length = std::max(0.001, std::sqrt(v.r * v.r + v.g * v.g + v.b * v.b));
    double dot = p.r * v.r + p.g * v.g + p.b * v.b;
    double s = dot / (length * length);
    double hr = p.r - s * v.r, hg = p.g - s * v.g, hb = p.b - s * v.b;
    double h2 = hr * hr + hg * hg + hb * hb;
    // The ray through b never comes within r of a: there is no point to
    // move to, and the square root would be of a negative number.
    if (r * r - h2 < 0.0)
        return b;
    double l = dot / length - std::sqrt(r * r - h2);
    Weighted out = {l / length * v.r, l / length * v.g, l / length * v.b};
    if (awayFromWhite) {
        out = {std::clamp(out.r, 0.0, 195.0), std::clamp(out.g, 0.0, 390.0), std::clamp(out.b, 0.0, 65.0)};
        out = {195.0 - out.r, 390.0 - out.g, 65.0 - out.b};
    }
    return FromWeighted(out);
}

Color BrightenBy35(Color face)
{
    int m = std::max({Red(face), Green(face), Blue(face)});
    if (m == 0)
        return Rgb(35, 35, 35);
    int f = m + std::min(255 - m, 35);
    return Rgb(Red(face) * f / m, Green(face) * f / m, Blue(face) * f / m);
}

Color DarkenShadow(Color face, Color shadow)
{
    if (face == 0)
        return Rgb(127, 127, 127);
    int m = std::max({Red(shadow), Green(shadow), Blue(shadow)});
    if (m == 0)
        return 0;
    int f = std::max(m - 43, 0);
    return Rgb(Red(shadow) * f / m, Green(shadow) * f / m, Blue(shadow) * f / m);
}

} // namespace kitcolor
