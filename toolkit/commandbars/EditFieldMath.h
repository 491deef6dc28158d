// EditFieldMath.h: the arithmetic of the edit field on a bar, with no
// window calls — the value a spin step gives, the step a held spin button
// takes, and where the spin buttons, the buddy button and the edit window
// sit inside the control's rectangle.
#pragma once

#include <string_view>

namespace editmath {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const Rect&) const = default;
};

// The leading decimal integer of a text (spaces, an optional sign, digits;
// anything after them is ignored), 0 when there is none. Values beyond the
// int range stop at its ends.
int ParseSpinValue(std::wstring_view text);

// One spin step from a value: on the step grid it moves by step x
// direction; off the grid it moves to the next multiple of the step in the
// direction pressed (12 with step 5 gives 15 up, 10 down). A step below 1
// counts as 1; the result stops at the int range's ends.
int SpinValue(int value, int step, int direction);

// The step of a held spin button after heldMs milliseconds (counted from the
// press or the last change of the pressed half): 1, then 5 from 2048 ms,
// then 20 from 5120 ms.
int SpinStepForHold(unsigned heldMs);

// The spin buttons at the control's right edge (empty when not shown), the
// upper half that ends at their vertical centre, and the lower half.
Rect SpinButtonRect(const Rect& control, bool shown);
Rect SpinUpperHalf(const Rect& spin);
Rect SpinLowerHalf(const Rect& spin);
// The buddy button at the right, left of the spin buttons when they show
// (empty without a buddy button).
Rect BuddyButtonRect(const Rect& control, bool shown, bool spinShown);

// Where the edit window goes: the control's rectangle less 3 px above and
// below, the label and 4 px at the left, and at the right 18 px for a buddy
// button plus 20 px for spin buttons (else 3); 1 px lower when the theme's
// edit offset is positive, and an icon's width + 2 further right.
Rect EditWindowRect(const Rect& control, int labelWidth, bool buddy, bool spin, int editOffset, int iconWidth);

} // namespace editmath
