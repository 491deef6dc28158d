// Tables of the main window's worker decisions (no Windows header: also run
// natively): the read-out's scene header, a stored scene's window list, the
// duplicate preview-card check and the preview placement of one window.
#include "mainframe/FrameWorkerRules.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace frameworkers;

TEST(FrameWorkerRules, ReadoutHeaderTakesItsIconsFromTheNumber)
{
    const struct {
        int number, group, icon;
    } cases[] = {{1, 0, 1}, {5, 3, 5}, {9, 5, 0}, {128, 0, 2}, {40, 7, 4}};
    for (const auto& c : cases) {
        SceneRecord record = ReadoutSceneHeader(c.number, c.group);
        EXPECT_EQ(c.number, record.SceneNo);
        EXPECT_EQ(c.icon, record.ListIcon) << c.number;
        EXPECT_EQ(c.icon, record.ButtonIcon) << c.number;
        EXPECT_EQ(c.group, record.Group);
        EXPECT_EQ(0, record.Shortcut);
        EXPECT_EQ(5000, record.DwellMs);
        EXPECT_EQ(5000, record.TimeLeftMs);
        EXPECT_EQ(0, std::strlen(record.Name));
    }
}

TEST(FrameWorkerRules, AStoredSceneIsAListWhoseFirstValueIsSet)
{
    const int window[] = {1, 1, 3, 1, 0, 0, 0, 1919, 1079};
    const int empty[] = {0};
    EXPECT_TRUE(IsStoredSceneList(window, 9));
    EXPECT_FALSE(IsStoredSceneList(empty, 1));
    EXPECT_FALSE(IsStoredSceneList(window, 0));
    EXPECT_FALSE(IsStoredSceneList(nullptr, 9));
}

TEST(FrameWorkerRules, DuplicateMacsAreFoundAmongTwoToFourCards)
{
    const std::array<int, 6> a{0, 0x1C, 0x2A, 0x30, 0x40, 0x50}, b{0, 0x1C, 0x2A, 0x30, 0x40, 0x51};
    const struct {
        std::vector<std::array<int, 6>> macs;
        int duplicate;
    } cases[] = {
        {{}, -1},
        {{a}, -1},
        {{a, b}, -1},
        {{a, a}, 1},
        {{a, b, b}, 2},
        {{b, a, b, a}, 2},
        {{a, a, a, a, a}, -1},  // more cards than a processor has: not compared
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.duplicate, FirstDuplicateMac(c.macs)) << c.macs.size();
}

TEST(FrameWorkerRules, PlacementBindsOnlyUnboundWindowsOfTheCardWithAreas)
{
    using B = PlacementStep::Bind;
    const struct {
        PlacementWindow window;
        int card, currentWall;
        B bind;
        int quarters;
        bool hide;
    } cases[] = {
        {{0, 0, 0, 1, 0}, 0, 0, B::Whole, 0, false},
        {{0, 1, 0, 1, 0}, 0, 0, B::None, 0, false},      // another card's: its own pass
        {{0, 1, 0, 1, 0}, 1, 0, B::Whole, 0, false},
        {{0, 0, 0, 1, 1}, 0, 0, B::None, 0, false},      // bound already
        {{2, 0, 0, 0, 0}, 0, 0, B::None, 0, true},       // no display area, off the current wall
        {{0, 0, 18, 2, 0}, 0, 0, B::Quarters, 2, false},
        {{3, 0, 20, 6, 0}, 0, 0, B::Quarters, 4, true},  // only four quarter windows
        {{0, -1, 0, 1, 0}, 0, 0, B::None, 0, false},     // a port without a card
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        PlacementStep step = DecidePlacement(c.window, c.card, c.currentWall);
        EXPECT_EQ(c.bind, step.bind) << i;
        EXPECT_EQ(c.quarters, step.quarters) << i;
        EXPECT_EQ(c.hide, step.hide) << i;
    }
}
