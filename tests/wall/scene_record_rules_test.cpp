// Tests of which window scene records a wall can take: rectangles that are
// empty, inverted or far outside the wall are refused. No Windows header
// (also built natively).
#include "wall/WndSceneFile.h"

#include <gtest/gtest.h>

namespace {

tagWndSceneRecord Rect(int left, int top, int right, int bottom)
{
    tagWndSceneRecord record;
    record.left = left, record.top = top, record.right = right, record.bottom = bottom;
    return record;
}

TEST(WndSceneRecordRules, RectanglesAWallCanHold)
{
    const WndSceneWallArea wall{0, 0, 3840, 2160};
    struct Case {
        tagWndSceneRecord record;
        bool plausible;
    };
    const Case cases[] = {
        {Rect(0, 0, 960, 540), true},
        {Rect(-100, -50, 100, 50), true},                   // partly off the wall
        {Rect(-3840, -2160, 7680, 4320), true},              // as far as one wall on every side
        {Rect(0, 0, 1, 1), true},
        {Rect(10, 10, 10, 20), false},                       // empty
        {Rect(10, 20, 20, 20), false},
        {Rect(500, 0, 100, 100), false},                     // inverted
        {Rect(0, 0, 2000000000, 100), false},                // far outside
        {Rect(-2000000000, -2000000000, 10, 10), false},
        {Rect(-2147483647 - 1, 0, 2147483647, 10), false},   // the extremes of the field
        {Rect(8000, 0, 9000, 100), false},                   // wholly beyond the grown wall
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.plausible, IsPlausibleWndSceneRect(c.record, wall))
            << c.record.left << "," << c.record.top << "," << c.record.right << "," << c.record.bottom;
    // A wall without screens: a fixed square stands for it.
    EXPECT_TRUE(IsPlausibleWndSceneRect(Rect(0, 0, 1920, 1080), WndSceneWallArea{}));
    EXPECT_FALSE(IsPlausibleWndSceneRect(Rect(0, 0, 2000000000, 1080), WndSceneWallArea{}));
}

} // namespace
