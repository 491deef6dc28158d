// Table tests of the backup set's records: the port record's layout, the
// colour-space index, the clamps, the analogue rule, the send order of
// stored scenes and the bounds of the layout and record files.
#include "admin/BackupSet.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

// The offsets are pinned because stored records are read back as raw bytes. cardType at 1080
// closes the record: its four bytes end at 1084, the record size used in the ParseRecords checks
// below.
TEST(BackupSet, PortRecordLayout)
{
    EXPECT_EQ(1048u, offsetof(tagPortBackup, brightness));
    EXPECT_EQ(1056u, offsetof(tagPortBackup, phase));
    EXPECT_EQ(1060u, offsetof(tagPortBackup, sampling));
    EXPECT_EQ(1076u, offsetof(tagPortBackup, colorSpaceIndex));
    EXPECT_EQ(1080u, offsetof(tagPortBackup, cardType));
}

TEST(BackupSet, ValueRules)
{
    // Each pair is {code, index} and is checked in both directions, so 0 gives 6 and 6 gives 0
    // again. The 77 row is a value outside the table, which passes through unchanged either way.
    const int codes[][2] = {{255, 0}, {240, 1}, {2, 2}, {3, 3}, {18, 4}, {19, 5}, {0, 6}, {77, 77}};
    for (const auto& c : codes) {
        EXPECT_EQ(c[1], ColorSpaceIndex(c[0])) << c[0];
        EXPECT_EQ(c[0], ColorSpaceCode(c[1])) << c[1];
    }
    EXPECT_EQ(100, ClampValue(150, 0, 100));
    EXPECT_EQ(32, ClampValue(40, 0, 32));
    EXPECT_EQ(0, ClampValue(-3, 0, 100));
    // Types 0 and 2 count as analogue even when nothing was read. For type 128 the gpm3 value
    // decides: read as 2 it is analogue, read as 3 it is not.
    struct Case {
        int cardType;
        bool read;
        int gpm3;
        bool analogue;
    } cases[] = {{0, false, 0, true}, {2, false, 0, true}, {3, true, 0, false}, {128, true, 2, true},
                 {128, true, 3, false}, {128, false, 0, false}, {6, true, 1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.analogue, HasAnalogueSettings(c.cardType, c.read, c.gpm3)) << c.cardType << " " << c.gpm3;
}

TEST(BackupSet, ScenesGoInNumberOrderAndOutOfRangeStaysOut)
{
    // Scene 5 appears twice, on either side of scene 2, to show that records are grouped by scene
    // and keep their stored order within it. Slots run from 0 to 127, so 128 is the first number
    // without one.
    std::vector<SaveSceneInfo> records(4);
    records[0].scene = 5;
    records[0].window = 1;
    records[1].scene = 2;
    records[2].scene = 5;
    records[2].window = 2;
    records[3].scene = 128;
    auto scenes = ScenesInSendOrder(records);
    ASSERT_EQ(128u, scenes.size());
    EXPECT_EQ(1u, scenes[2].size());
    ASSERT_EQ(2u, scenes[5].size());
    EXPECT_EQ(1, scenes[5][0].window);
    EXPECT_EQ(2, scenes[5][1].window);
    // Scenes 2 and 5 account for three records, so a total of 3 proves that the record of scene
    // 128 was dropped and not put in another slot.
    size_t total = 0;
    for (const auto& s : scenes)
        total += s.size();
    EXPECT_EQ(3u, total);
}

TEST(BackupSet, LayoutAndRecordFilesAreBounded)
{
    tagSpliceModel model;
    model.columns = 4;
    model.rows = 2;
    std::vector<tagSpliceScreen> screens(8);
    std::string bytes = LayoutFileBytes(model, screens);
    ASSERT_EQ(344u, bytes.size());
    WallLayoutFile layout;
    EXPECT_TRUE(ParseLayoutFile(bytes, layout));
    EXPECT_FALSE(ParseLayoutFile(bytes.substr(0, 343), layout));        // a screen cut short
    EXPECT_FALSE(ParseLayoutFile(bytes.substr(0, 100), layout));        // no whole model
    // Every grid the wall layouts take, up to 100 x 100, reads back whole.
    for (auto [columns, rows] : {std::pair{40, 30}, std::pair{100, 100}, std::pair{100, 1}}) {
        SCOPED_TRACE(testing::Message() << columns << " x " << rows);
        model.columns = columns;
        model.rows = rows;
        std::vector<tagSpliceScreen> grid(static_cast<size_t>(columns * rows));
        // Numbering only the last screen shows that it came back in its place; the size check
        // alone would not.
        grid.back().number = columns * rows;
        ASSERT_TRUE(ParseLayoutFile(LayoutFileBytes(model, grid), layout));
        ASSERT_EQ(grid.size(), layout.screens.size());
        EXPECT_EQ(columns * rows, layout.screens.back().number);
    }
    // All 101 screens are present, so the file is not short: the width alone gets it refused.
    model.columns = 101;
    model.rows = 1;
    EXPECT_FALSE(ParseLayoutFile(LayoutFileBytes(model, std::vector<tagSpliceScreen>(101)), layout));  // past any wall
    // The product, 10,000,000,000, does not fit a 32-bit int.
    model.columns = 100000;
    model.rows = 100000;
    EXPECT_FALSE(ParseLayoutFile(LayoutFileBytes(model, {}), layout));  // a count past any wall
    model.columns = -1;
    EXPECT_FALSE(ParseLayoutFile(LayoutFileBytes(model, {}), layout));

    std::vector<tagPortBackup> ports;
    // The second argument is the largest number of records taken: 513 whole ones are refused, as
    // is a trailing part of one.
    EXPECT_TRUE(ParseRecords(std::string(2 * 1084, '\0'), 512, ports));
    EXPECT_EQ(2u, ports.size());
    EXPECT_FALSE(ParseRecords(std::string(1084 + 5, '\0'), 512, ports));
    EXPECT_FALSE(ParseRecords(std::string(513 * 1084, '\0'), 512, ports));
    std::vector<SaveSceneInfo> scenes;
    // An empty file is valid and gives no records.
    EXPECT_TRUE(ParseRecords(std::string(), 16384, scenes));
    EXPECT_TRUE(scenes.empty());
}

} // namespace
