// ColorMath.h: the toolkit's colour arithmetic on 0x00BBGGRR values — linear
// blends, darkening, hue/saturation/luminance packing, the colour manager's
// per-mille blend and its contrast rules. No Windows header: these are plain
// numbers, tested by tables.
#pragma once

#include <cstdint>

namespace kitcolor {

using Color = uint32_t;  // 0x00BBGGRR, red in the low byte

constexpr Color Rgb(int r, int g, int b)
{
    return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int Red(Color c) { return static_cast<int>(c & 0xFF); }
constexpr int Green(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int Blue(Color c) { return static_cast<int>((c >> 16) & 0xFF); }

// Per channel truncate(b * (1 - f) + a * f), capped at 255: f = 1 gives a,
// f = 0 gives b.
Color BlendLinear(Color a, Color b, double f);

// Per channel channel * (255 - amount) / 255, rounded as MulDiv rounds.
Color Darken(uint8_t amount, Color c);

// Hue in bits 0-7 (0..239), saturation in 8-15 (0..240), luminance in 16-23
// (0..240); a grey has hue 239.
uint32_t RgbToHsl(Color c);
Color HslToRgb(uint32_t hsl);

// The colour manager's blend: n is a percentage below 100 and a per-mille
// value from 100 on (so 90 is 90 % of a, but 100 is 10 %); each channel is
// kept modulo 256.
Color BlendPerMille(Color a, Color b, int n);

// Each of red, green and blue becomes trunc(c * (1 - f) + f * 255).
Color Lighten(Color c, double f);

// MulDiv's rounding for non-negative and negative operands (Windows rounds
// half away from zero); -1 when the divisor is 0.
int MulDivRound(int number, int numerator, int denominator);

// Contrast rules, worked in the weighted space R' = r*195/255,
// G' = g*390/255, B' = b*65/255.
double Brightness(Color c);
double Distance(Color a, Color b);
double RequiredDistance(double brightness, double d);
bool IsContrastEnough(Color a, Color b, double d);
Color LimitDistance(Color a, Color b, double d);
// Moves b so that it stands at least the required distance from a. When no
// such point lies on b's ray (the square root would be of a negative
// number), b is returned unchanged.
Color EnsureContrast(Color a, Color b, double d);

// Brightened face colour (entry 48) and darkened shadow colour (entry 49).
Color BrightenBy35(Color face);
Color DarkenShadow(Color face, Color shadow);

} // namespace kitcolor
