// The edit field's arithmetic: spin values on and off the step grid, texts
// that are no number, values at the int range's ends, the held-spin steps
// and the field's rectangles.
#include <gtest/gtest.h>

#include <climits>

#include "toolkit/commandbars/EditFieldMath.h"

using namespace editmath;

TEST(EditFieldMath, SpinMovesAlongTheStepGrid)
{
    struct Case {
        int value, step, direction, expected;
    } cases[] = {
        {12, 5, +1, 15},   // off the grid: the next multiple up
        {12, 5, -1, 10},   // ... and down
        {15, 5, +1, 20},   // on the grid: one whole step
        {15, 5, -1, 10},
        {0, 1, +1, 1},
        {0, 1, -1, -1},
        {-12, 5, +1, -10}, // negative values keep the same grid
        {-12, 5, -1, -15},
        {-15, 5, -1, -20},
        {7, 20, +1, 20},
        {7, 20, -1, 0},
        {3, 0, +1, 4},     // a step below 1 counts as 1
        {INT_MAX, 1, +1, INT_MAX},  // stops at the range's ends
        {INT_MIN, 1, -1, INT_MIN},
        {INT_MAX - 2, 5, +1, INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, SpinValue(c.value, c.step, c.direction))
            << c.value << " step " << c.step << " direction " << c.direction;
}

TEST(EditFieldMath, SpinTextReadsTheLeadingInteger)
{
    struct Case {
        const wchar_t* text;
        int expected;
    } cases[] = {
        {L"12", 12}, {L"  -7", -7}, {L"+3", 3}, {L"42px", 42}, {L"", 0}, {L"abc", 0}, {L"-", 0},
        {L"99999999999999999999", INT_MAX}, {L"-99999999999999999999", INT_MIN}, {L"2147483648", INT_MAX},
        {L"-2147483648", INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ParseSpinValue(c.text)) << "text \"" << static_cast<int>(c.text[0]) << "\"";
}

TEST(EditFieldMath, HeldSpinStepGrowsWithTime)
{
    EXPECT_EQ(1, SpinStepForHold(0));
    EXPECT_EQ(1, SpinStepForHold(2047));
    EXPECT_EQ(5, SpinStepForHold(2048));
    EXPECT_EQ(5, SpinStepForHold(5119));
    EXPECT_EQ(20, SpinStepForHold(5120));
}

TEST(EditFieldMath, ButtonsAndWindowSitInTheControl)
{
    const Rect control{100, 10, 200, 32};
    EXPECT_TRUE(SpinButtonRect(control, false).IsEmpty());
    const Rect spin = SpinButtonRect(control, true);
    EXPECT_EQ((Rect{182, 11, 199, 31}), spin);
    EXPECT_EQ((Rect{182, 11, 199, 21}), SpinUpperHalf(spin));
    EXPECT_EQ((Rect{182, 21, 199, 31}), SpinLowerHalf(spin));
    EXPECT_TRUE(BuddyButtonRect(control, false, true).IsEmpty());
    EXPECT_EQ((Rect{181, 11, 199, 31}), BuddyButtonRect(control, true, false));
    EXPECT_EQ((Rect{164, 11, 182, 31}), BuddyButtonRect(control, true, true));  // left of the spin buttons

    EXPECT_EQ((Rect{104, 13, 197, 29}), EditWindowRect(control, 0, false, false, 0, 0));
    EXPECT_EQ((Rect{134, 14, 162, 30}), EditWindowRect(control, 30, true, true, 1, 0));
    EXPECT_EQ((Rect{122, 13, 197, 29}), EditWindowRect(control, 0, false, false, 0, 16));
}
