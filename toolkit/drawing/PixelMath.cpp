// PixelMath.cpp: 32-bit BGRA pixel arithmetic (see PixelMath.h).
#include "toolkit/drawing/PixelMath.h"

#include <cmath>

namespace kitpixel {

// Transforms rows of 32-bit pixels with integer channels and truncating arithmetic. Premultiply
// prepares straight-alpha pixels for the other row functions, which expect colour channels no
// larger than alpha. Except for blending, which fills a separate result row, the row functions
// work in place and keep each pixel's alpha.
void Premultiply(uint32_t* pixels, size_t count, AlphaVerdict* verdict)
{
    for (size_t i = 0; i < count; ++i) {
        uint32_t p = pixels[i];
        uint32_t a = A(p);
        pixels[i] = Bgra(Div255(B(p) * a), Div255(G(p) * a), Div255(R(p) * a), a);
        if (verdict == nullptr)
            continue;
        // With a start value of -1, a zero alpha is just noted, while a nonzero alpha sets the
        // verdict to 1.
        if (a == 0) {
            verdict->sawZero = true;
        } else if (a < 255) {
            verdict->value = 1;
        } else if (verdict->sawZero || verdict->value == -1) {
            verdict->value = 1;
        }
    }
}

void BlendRowOver(const uint32_t* src, bool srcMirrored, const uint32_t* dst, bool dstMirrored, uint32_t* result,
    int width)
{
    for (int i = 0; i < width; ++i) {
        uint32_t s = src[srcMirrored ? width - 1 - i : i];
        uint32_t d = dst[dstMirrored ? width - 1 - i : i];
        // With source alpha 128, keep is 127: a destination channel of 200 gives floor(25400 /
        // 255) = 99, and a premultiplied source channel of 100 makes 199.
        uint32_t keep = 255 - A(s);
        // The mask wraps and does not clamp: a source pixel of alpha 0 but blue 100 over blue 200
        // gives 300, stored as 44.
        uint32_t b = (Div255(B(d) * keep) + B(s)) & 0xFF;
        uint32_t g = (Div255(G(d) * keep) + G(s)) & 0xFF;
        uint32_t r = (Div255(R(d) * keep) + R(s)) & 0xFF;
        result[i] = (result[i] & 0xFF000000u) | b | (g << 8) | (r << 16);
    }
}

void FadeRow(uint32_t* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        uint32_t p = pixels[i];
        uint32_t a = A(p);
        if (a == 0)
            continue;
        // Moves the channel towards alpha, which is white in premultiplied form; c = 51 with a =
        // 200 gives 95. As c does not exceed a, neither does the result.
        auto fade = [a](uint32_t c) { return static_cast<uint32_t>(0.7 * c + 0.3 * a); };
        pixels[i] = Bgra(fade(B(p)), fade(G(p)), fade(R(p)), a);
    }
}

uint32_t DisabledColor(uint8_t r, uint8_t g, uint8_t b, bool twoColour, uint32_t light, uint32_t dark)
{
    double l = (0.299 * r + 0.587 * g + 0.114 * b) / 255.0;
    if (!twoColour) {
        // The square root lifts the middle tones: r = g = b = 64 gives l of about 0.251 and a grey
        // of 127.
        uint32_t grey = static_cast<uint32_t>(255.0 * std::sqrt(l));
        return grey | (grey << 8) | (grey << 16);
    }
    auto mix = [l](uint32_t d, uint32_t li) { return static_cast<uint32_t>(d * (1.0 - l) + li * l); };
    uint32_t outR = mix(dark & 0xFF, light & 0xFF);
    uint32_t outG = mix((dark >> 8) & 0xFF, (light >> 8) & 0xFF);
    uint32_t outB = mix((dark >> 16) & 0xFF, (light >> 16) & 0xFF);
    return outR | (outG << 8) | (outB << 16);
}

void DisableRow(uint32_t* pixels, size_t count, bool twoColour, uint32_t light, uint32_t dark)
{
    for (size_t i = 0; i < count; ++i) {
        uint32_t p = pixels[i];
        uint32_t a = A(p);
        if (a == 0)
            continue;
        // Undoes the premultiplication so that brightness does not depend on alpha: 100 at alpha
        // 128 becomes 199. Alpha 0 was skipped above, which also avoids dividing by zero.
        uint32_t c = DisabledColor(static_cast<uint8_t>(R(p) * 255 / a), static_cast<uint8_t>(G(p) * 255 / a),
            static_cast<uint8_t>(B(p) * 255 / a), twoColour, light, dark);
        uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
        pixels[i] = Bgra(Div255(b * a), Div255(g * a), Div255(r * a), a);
    }
}

void ShadowRow(uint32_t* pixels, size_t count, uint32_t shadow)
{
    // Red is the low byte here, while blue is the low byte of a pixel, so the channels are split
    // and passed to Bgra in the other order.
    uint32_t r = shadow & 0xFF, g = (shadow >> 8) & 0xFF, b = (shadow >> 16) & 0xFF;
    for (size_t i = 0; i < count; ++i) {
        uint32_t a = A(pixels[i]);
        pixels[i] = Bgra(Div255(b * a), Div255(g * a), Div255(r * a), a);
    }
}

} // namespace kitpixel
