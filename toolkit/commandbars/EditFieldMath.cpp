// EditFieldMath.cpp: spin values, held-spin steps and the edit field's
// rectangles.
#include "toolkit/commandbars/EditFieldMath.h"

#include <climits>
#include <cstdint>

namespace editmath {

namespace {

// Reads the number typed in an edit field, steps it along a grid and divides the field's rectangle
// into spin, buddy and edit parts. Parsing and stepping work in 64 bits and end in Clamp, so
// results near the int limits saturate instead of overflowing. The rectangle functions share fixed
// pixel offsets from the control's right edge, so a width changed in one must be matched in the
// others.
int Clamp(int64_t value)
{
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

template <typename Text>
int ParseLeadingInteger(Text text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > int64_t(INT_MAX) + 1)  // keeps the sum in range; Clamp stops it
            value = int64_t(INT_MAX) + 1;
    }
    // The cap above is one past INT_MAX so that its negation is exactly INT_MIN: "-2147483648"
    // keeps its value, while the same digits without a sign clamp to 2147483647.
    return Clamp(negative ? -value : value);
}

// Floor and ceiling division by a positive divisor.
int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

} // namespace

int ParseSpinValue(std::wstring_view text) { return ParseLeadingInteger(text); }

int SpinValue(int value, int step, int direction)
{
    const int64_t s = step < 1 ? 1 : step;
    const int64_t v = value;
    if (direction == 0)
        return value;
    // For -7 with step 5 FloorDiv gives -2, so below is -10; up then gives -5 and down -10.
    // Truncating division would give -1 and put below above the value.
    const int64_t below = FloorDiv(v, s) * s;  // largest multiple <= v
    if (below == v)
        return Clamp(v + (direction > 0 ? s : -s));
    return Clamp(direction > 0 ? below + s : below);
}

int SpinStepForHold(unsigned heldMs)
{
    if (heldMs < 2048)
        return 1;
    if (heldMs < 5120)
        return 5;
    return 20;
}

Rect SpinButtonRect(const Rect& control, bool shown)
{
    if (!shown)
        return Rect();
    return Rect{control.right - 18, control.top + 1, control.right - 1, control.bottom - 1};
}

Rect SpinUpperHalf(const Rect& spin)
{
    // SpinLowerHalf computes the same middle, and Contains excludes the bottom edge, so each row
    // of the spin area belongs to exactly one half.
    return Rect{spin.left, spin.top, spin.right, (spin.top + spin.bottom) / 2};
}

Rect SpinLowerHalf(const Rect& spin)
{
    return Rect{spin.left, (spin.top + spin.bottom) / 2, spin.right, spin.bottom};
}

Rect BuddyButtonRect(const Rect& control, bool shown, bool spinShown)
{
    if (!shown)
        return Rect();
    Rect rc{control.right - 19, control.top + 1, control.right - 1, control.bottom - 1};
    if (spinShown) {
        // Moving by 17 puts the right edge at control.right - 18, where SpinButtonRect begins, so
        // the two touch without overlapping.
        rc.left -= 17;
        rc.right -= 17;
    }
    return rc;
}

Rect EditWindowRect(const Rect& control, int labelWidth, bool buddy, bool spin, int editOffset, int iconWidth)
{
    Rect rc{control.left + labelWidth + 4, control.top + 3, control.right - (buddy ? 18 : 0) - (spin ? 20 : 3),
        control.bottom - 3};
    if (editOffset > 0) {
        rc.top += 1;
        rc.bottom += 1;
    }
    if (iconWidth > 0)
        rc.left += iconWidth + 2;
    return rc;
}

} // namespace editmath
