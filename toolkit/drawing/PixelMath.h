// PixelMath.h: arithmetic on 32-bit BGRA pixels (blue, green, red, alpha in
// memory order) — premultiplying with the alpha verdict, source-over blending,
// fading, greying and silhouettes of premultiplied pixels. No Windows header.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kitpixel {

// floor(x / 255) for x in 0..65025, by multiply and shift.
constexpr uint32_t Div255(uint32_t x)
{
    return (x * 0x8081u) >> 23;
}

constexpr uint8_t B(uint32_t p) { return static_cast<uint8_t>(p); }
constexpr uint8_t G(uint32_t p) { return static_cast<uint8_t>(p >> 8); }
constexpr uint8_t R(uint32_t p) { return static_cast<uint8_t>(p >> 16); }
constexpr uint8_t A(uint32_t p) { return static_cast<uint8_t>(p >> 24); }
constexpr uint32_t Bgra(uint32_t b, uint32_t g, uint32_t r, uint32_t a)
{
    return (b & 0xFF) | ((g & 0xFF) << 8) | ((r & 0xFF) << 16) | ((a & 0xFF) << 24);
}

// Tracks whether an image carries real alpha while it is premultiplied.
// Callers start the verdict at -1: it becomes 1 unless every alpha byte is 0.
struct AlphaVerdict {
    int value = -1;
    bool sawZero = false;
};

// Premultiplies count pixels in place; updates the verdict when given.
void Premultiply(uint32_t* pixels, size_t count, AlphaVerdict* verdict);

// result[i] = floor(dst * (255 - srcA) / 255) + src per colour channel, kept
// to the low byte; mirrored rows are read right to left. Result alpha is not
// written.
void BlendRowOver(const uint32_t* src, bool srcMirrored, const uint32_t* dst, bool dstMirrored, uint32_t* result,
    int width);

// Faded pixel: each colour channel trunc(0.7 * c + 0.3 * a) where a > 0.
void FadeRow(uint32_t* pixels, size_t count);

// Disabled pixel: grey trunc(255 * sqrt(L)), or trunc(dark * (1 - L) + light * L)
// per channel of two colours (0x00BBGGRR) when twoColour is set; alpha images
// are unpremultiplied first and premultiplied again.
uint32_t DisabledColor(uint8_t r, uint8_t g, uint8_t b, bool twoColour, uint32_t light, uint32_t dark);
void DisableRow(uint32_t* pixels, size_t count, bool twoColour, uint32_t light, uint32_t dark);

// Shadow: every pixel gets floor(shadow channel * a / 255); shadow is 0x00BBGGRR.
void ShadowRow(uint32_t* pixels, size_t count, uint32_t shadow);

} // namespace kitpixel
