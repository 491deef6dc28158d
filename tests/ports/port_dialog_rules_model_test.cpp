// port_dialog_rules_model_test.cpp: the picture and signal dialogs' rules as
// tables — the fold-out label, the crop schematic's clamps and drag, the
// colour keys and colour-space codes, the sampling sliders' moving range
// and the test-pattern grid. No window; also built natively.
#include "ports/PortDialogRules.h"

#include <gtest/gtest.h>

#include <climits>

using namespace portdialogs;

TEST(PortDialogRules, FoldButtonTextStripsArrowsAndBlanks)
{
    EXPECT_EQ(FoldButtonText(L"Output Preview<<", false), L"Output Preview>>");
    EXPECT_EQ(FoldButtonText(L" Preview>> ", true), L"Preview<<");
    EXPECT_EQ(FoldButtonText(L"<<>>", true), L"<<");
    EXPECT_EQ(FoldButtonText(L"", false), L">>");
}

TEST(PortDialogRules, StoredCropsAreShownClampedToThePicture)
{
    struct Row {
        CropValues stored, shown;
    } rows[] = {
        {{60, 60, 600, 300}, {60, 60, 600, 300}},
        {{0, 0, 5000, 5000}, {0, 0, 1920, 1080}},
        // Width and height use the stored X and Y, not the clamped ones,
        // and go no lower than 0 (a negative value would reach the
        // processor as a sub-port pair, not as the size shown).
        {{2000, 1200, 100, 100}, {1920, 1080, 0, 0}},
        {{1000, 1200, 5000, 100}, {1000, 1080, 920, 0}},
        {{1900, 1000, 100, 100}, {1900, 1000, 20, 80}},
        // Starts from the processor at the ends of int: the room after them
        // does not wrap.
        {{INT_MIN, INT_MIN, 600, 300}, {INT_MIN, INT_MIN, 600, 300}},
        {{INT_MIN, 0, INT_MAX, 100}, {INT_MIN, 0, INT_MAX, 100}},
        {{INT_MAX, INT_MAX, 100, 100}, {1920, 1080, 0, 0}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CropShownInList(1920, 1080, row.stored), row.shown) << row.stored.x;
}

TEST(PortDialogRules, ADragBecomesACropInInputPixels)
{
    // A 1920 x 1080 input shows 320 x 180; a 100 x 50 rectangle is 600 x 300.
    EXPECT_EQ(1920 / kCropScale, 320);
    PictureOrigin origin = CentreInFrame(400, 300, 320, 180);
    EXPECT_EQ(origin.left, 40);
    EXPECT_EQ(origin.top, 60);
    std::optional<CropValues> crop = CropFromDrag(50, 70, 150, 120, 40, 60);
    ASSERT_TRUE(crop);
    EXPECT_EQ(*crop, (CropValues{60, 60, 600, 300}));
    // Bottom-right to top-left gives the same, a click gives nothing.
    EXPECT_EQ(CropFromDrag(150, 120, 50, 70, 40, 60), crop);
    EXPECT_EQ(CropFromDrag(150, 70, 50, 120, 40, 60), crop);
    EXPECT_FALSE(CropFromDrag(50, 70, 50, 70, 40, 60));
    EXPECT_EQ(CropOutline(40, 60, {60, 60, 600, 300}), (OutlineRect{50, 70, 150, 120}));
}

TEST(PortDialogRules, CellNumbers)
{
    EXPECT_EQ(CellNumber(L"600"), 600);
    EXPECT_EQ(CellNumber(L"-12"), -12);
    EXPECT_EQ(CellNumber(L"abc"), 0);
    EXPECT_EQ(CellNumber(L""), 0);
}

TEST(PortDialogRules, ColourKeysAndColourSpaces)
{
    EXPECT_EQ(ColourKeyOfListIndex(0), 0);
    EXPECT_EQ(ColourKeyOfListIndex(2), 2);
    EXPECT_EQ(ColourKeyOfListIndex(3), 6);  // white
    const int codes[] = {255, 240, 2, 3, 18, 19, 0};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(ColourSpaceCodeOfIndex(i), codes[i]);
        EXPECT_EQ(ColourSpaceIndexOfCode(codes[i]), i);
    }
    EXPECT_EQ(ColourSpaceIndexOfCode(5), 5);   // not a code: the index itself
    EXPECT_EQ(ColourSpaceIndexOfCode(77), -1); // beyond the list: no selection
}

TEST(PortDialogRules, SamplingSlidersMoveTheirRangeAtItsEnds)
{
    struct Row {
        int centre, position;
        SamplingScroll expected;
    } rows[] = {
        {300, 320, {320, 300, false}},
        {300, 350, {350, 350, true}},
        {300, 250, {250, 250, true}},
        {50, -5, {0, 0, true}},  // stored as 0, which is the range's end
        {30, -20, {0, 30, false}},
        {50, 0, {0, 0, true}},
        {INT_MIN, 10, {10, INT_MIN, false}},  // far from a processor's odd centre
    };
    for (const Row& row : rows)
        EXPECT_EQ(ScrollSampling(row.centre, row.position), row.expected) << row.centre << " " << row.position;
    // The range around a centre stops at the ends of int.
    struct Span {
        int centre;
        SamplingRange range;
    } spans[] = {
        {300, {250, 350}},
        {0, {-50, 50}},
        {INT_MAX, {INT_MAX - 50, INT_MAX}},
        {INT_MAX - 50, {INT_MAX - 100, INT_MAX}},
        {INT_MIN, {INT_MIN, INT_MIN + 50}},
        {INT_MIN + 49, {INT_MIN, INT_MIN + 99}},
    };
    for (const Span& span : spans)
        EXPECT_EQ(SamplingRangeAround(span.centre), span.range) << span.centre;
}

TEST(PortDialogRules, TestPatternClampsAndGrid)
{
    EXPECT_EQ(ClampLineWidth(0), 1);
    EXPECT_EQ(ClampLineWidth(-4), 1);
    EXPECT_EQ(ClampLineWidth(100), 64);
    EXPECT_EQ(ClampHorizontalInterval(300), 256);
    EXPECT_EQ(ClampHorizontalInterval(1), 2);
    EXPECT_EQ(ClampVerticalInterval(200), 128);
    EXPECT_EQ(GridLinePositions(10, 256, 1, 32), (std::vector<int>{10, 43, 76, 109, 142, 175, 208, 241}));
    EXPECT_EQ(GridLinePositions(0, 100, 4, 46), (std::vector<int>{2, 52, 102}));
}
