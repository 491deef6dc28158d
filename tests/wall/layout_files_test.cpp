// Tests of the wall layout's stored forms (".lts" bytes, ".ini" edge texts,
// the pair of files per wall) and of the layout commands' value lists.
#include "app/SysConfManager.h"
#include "link/CommunicateManagerWall.h"
#include "wall/SpliceLayoutFile.h"
#include "wall/SpliceLayoutStore.h"

#include "tests/device/device_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

tagSpliceModel OneByOne()
{
    tagSpliceModel layout;
    layout.columns = 1;
    layout.rows = 1;
    layout.alignLines1 = 2;
    layout.alignLines2 = 3;
    layout.wallWidth = 1920;
    layout.wallHeight = 1080;
    layout.hGap = -20;
    layout.mode = 1;
    layout.timing = StandardTimingTable[10];
    layout.timing.reserved3 = 1;  // the user-added flag
    return layout;
}

int IntAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

TEST(LtsFileTest, OneScreenIs148BytesAndReadsBackEqual)
{
    tagSpliceModel layout = OneByOne();
    tagSpliceScreen screen{1, 5, 0, 0, 1920, 1080, 90};
    std::vector<uint8_t> bytes = EncodeLts(layout, &screen, 1);
    ASSERT_EQ(148u, bytes.size());
    EXPECT_EQ(148, LtsFileSize(1, 1));
    // The fixed offsets of the record and of the screen.
    EXPECT_EQ(2, IntAt(bytes, 8));
    EXPECT_EQ(3, IntAt(bytes, 12));
    EXPECT_EQ(-20, IntAt(bytes, 32));
    EXPECT_EQ(1, IntAt(bytes, 40));
    EXPECT_EQ(layout.timing.hActive, IntAt(bytes, 48));
    EXPECT_EQ(layout.timing.refresh, IntAt(bytes, 104));
    EXPECT_EQ(1, IntAt(bytes, 116));
    EXPECT_EQ(5, IntAt(bytes, 124));
    EXPECT_EQ(90, IntAt(bytes, 144));

    tagSpliceModel read;
    std::vector<tagSpliceScreen> screens;
    ASSERT_TRUE(DecodeLts(bytes.data(), bytes.size(), 1, 1, read, screens));
    EXPECT_EQ(0, std::memcmp(&layout, &read, sizeof(read)));
    ASSERT_EQ(1u, screens.size());
    EXPECT_EQ(0, std::memcmp(&screen, &screens[0], sizeof(screen)));
}

TEST(LtsFileTest, SizeMismatchOrGridOutOfRangeIsRefused)
{
    tagSpliceModel layout;
    std::vector<tagSpliceScreen> four(4);
    std::vector<uint8_t> twoByTwo = EncodeLts(layout, four.data(), 4);
    EXPECT_EQ(232u, twoByTwo.size());
    tagSpliceModel read;
    read.columns = 77;
    std::vector<tagSpliceScreen> screens;
    EXPECT_FALSE(DecodeLts(twoByTwo.data(), twoByTwo.size(), 3, 3, read, screens));
    EXPECT_EQ(77, read.columns);
    EXPECT_TRUE(screens.empty());
    // A grid of 1000 x 1000 (28 MB of screens) is refused before any size is trusted.
    EXPECT_EQ(-1, LtsFileSize(1000, 1000));
    EXPECT_FALSE(DecodeLts(twoByTwo.data(), twoByTwo.size(), 1000, 1000, read, screens));
    EXPECT_EQ(-1, LtsFileSize(0, 4));
    EXPECT_EQ(-1, LtsFileSize(4, -1));
    EXPECT_EQ(-1, LtsFileSize(101, 1));
    EXPECT_EQ(-1, LtsFileSize(1, 101));
}

// The record's counts become the wall's (its screens, the aligning grid's
// points, the splice dialog's edges): a damaged record is not taken, not
// even in part, however right the file's size.
TEST(LtsFileTest, ARecordClaimingAnotherGridOrAnAligningGridNoWriterMakesIsRefused)
{
    struct Case {
        int columns, rows, alignColumns, alignRows;
        bool taken;
    };
    const Case cases[] = {
        {1, 1, 2, 3, true},          {1, 1, 100, 100, true},     {1, 1, 0, 0, true},
        {2, 1, 2, 3, false},         {1, 4, 2, 3, false},        {2147483647, 1, 2, 3, false},
        {1, 1, 2147483647, 3, false}, {1, 1, 2, 101, false},     {1, 1, -1, 3, false},
    };
    const tagSpliceScreen screen{1, 5, 0, 0, 1920, 1080, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows << ", aligning " << c.alignColumns << " x "
                                        << c.alignRows);
        tagSpliceModel stored = OneByOne();
        stored.columns = c.columns;
        stored.rows = c.rows;
        stored.alignLines1 = c.alignColumns;
        stored.alignLines2 = c.alignRows;
        // One screen's bytes: the size a 1 x 1 ".ini" asks for.
        const std::vector<uint8_t> bytes = EncodeLts(stored, &screen, 1);
        tagSpliceModel read;
        read.columns = 77;
        std::vector<tagSpliceScreen> screens;
        EXPECT_EQ(c.taken, DecodeLts(bytes.data(), bytes.size(), 1, 1, read, screens));
        if (c.taken) {
            EXPECT_EQ(c.alignColumns, read.alignLines1);
            EXPECT_EQ(1u, screens.size());
        } else {
            EXPECT_EQ(77, read.columns);
            EXPECT_TRUE(screens.empty());
        }
    }
}

TEST(LtsFileTest, EveryGridTheSpliceDialogTakesReadsBack)
{
    // The dialog takes up to 100 columns and rows: a wall of that size, as
    // applied and stored, is restored at the next start.
    for (const auto& [columns, rows] : {std::pair{100, 1}, std::pair{1, 100}, std::pair{65, 80}, std::pair{100, 100}}) {
        tagSpliceModel layout;
        layout.columns = columns;
        layout.rows = rows;
        std::vector<tagSpliceScreen> stored(static_cast<size_t>(columns * rows));
        stored.back().number = columns * rows;
        const std::vector<uint8_t> bytes = EncodeLts(layout, stored.data(), columns * rows);
        EXPECT_EQ(120 + 28 * columns * rows, LtsFileSize(columns, rows)) << columns << " x " << rows;
        tagSpliceModel read;
        std::vector<tagSpliceScreen> screens;
        ASSERT_TRUE(DecodeLts(bytes.data(), bytes.size(), columns, rows, read, screens)) << columns << " x " << rows;
        ASSERT_EQ(stored.size(), screens.size());
        EXPECT_EQ(columns * rows, screens.back().number);
    }
}

TEST(EdgeTextTest, FormatAndParse)
{
    const int edges[] = {0, 10, -5, 0, 0};
    EXPECT_EQ(L"0@10@-5@0@0@", FormatEdgeText(edges, 5));
    EXPECT_EQ(L"0@0@", FormatEdgeText(edges, 0) + L"0@0@");
    EXPECT_EQ((std::vector<int>{0, 10, -5, 0, 0}), ParseEdgeText(L"0@10@-5@0@0@", 5, 5));
    // A stored count above the edges of today's grid: nothing taken.
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), ParseEdgeText(L"1@2@3@4@5@6@7@", 7, 4));
    // A count of 2 for 3 columns fills entries 0 and 1.
    EXPECT_EQ((std::vector<int>{4, 5, 0, 0}), ParseEdgeText(L"4@5@6@7@", 2, 4));
    // An empty field stops; a field that is no number reads 0.
    EXPECT_EQ((std::vector<int>{4, 0, 0}), ParseEdgeText(L"4@@6@", 3, 3));
    EXPECT_EQ((std::vector<int>{0, 8, 0}), ParseEdgeText(L"x@8@", 3, 3));
}

class LayoutStoreTest : public devicetest::DeviceTest {};

TEST_F(LayoutStoreTest, PairOfFilesRoundTripsAndKeepsEveryModesKeys)
{
    tagSpliceModel layout = OneByOne();
    layout.columns = 4;
    layout.rows = 2;
    layout.mode = 0;
    layout.vGap = 7;
    std::vector<tagSpliceScreen> screens(8);
    for (int i = 0; i < 8; ++i)
        screens[i] = {i + 1, i + 1, 0, 0, 10, 10, 0};
    ASSERT_TRUE(WriteLastSpliceModel(1, layout, screens.data(), 8, {}));
    layout.mode = 1;
    SpliceEdges edges{{0, 10, -5, 0, 0}, {1, 2, 3}};
    ASSERT_TRUE(WriteLastSpliceModel(1, layout, screens.data(), 8, edges));

    std::string ini = apptest::ReadBytes(DeviceFolder() + L"LastTrySpliceModel2.ini");
    std::wstring text(reinterpret_cast<const wchar_t*>(ini.data()), ini.size() / 2);
    EXPECT_NE(std::wstring::npos, text.find(L"LastComplexSetting.m_horzblend.value=0@10@-5@0@0@"));
    EXPECT_NE(std::wstring::npos, text.find(L"LastComplexSetting.m_horzblend.number=5"));
    EXPECT_NE(std::wstring::npos, text.find(L"LastSimpleSetting.m_vSpace=7"));
    EXPECT_EQ(120u + 28u * 8u, apptest::ReadBytes(DeviceFolder() + L"LastTrySpliceModel2.lts").size());

    tagSpliceModel read;
    std::vector<tagSpliceScreen> readScreens;
    ASSERT_TRUE(ReadLastSpliceModel(1, read, readScreens));
    EXPECT_EQ(0, std::memcmp(&layout, &read, sizeof(read)));
    EXPECT_EQ(8u, readScreens.size());
    SpliceEdges back = ReadLastSpliceEdges(1, 4, 2);
    EXPECT_EQ(edges.columns, back.columns);
    EXPECT_EQ(edges.rows, back.rows);
    // The same keys read for a grid of fewer columns: the stored edges do not fit.
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), ReadLastSpliceEdges(1, 3, 2).columns);
}

TEST_F(LayoutStoreTest, LtsThatDoesNotMatchItsIniIsIgnored)
{
    tagSpliceModel layout;
    layout.columns = 2;
    layout.rows = 2;
    std::vector<tagSpliceScreen> screens(4);
    ASSERT_TRUE(WriteLastSpliceModel(0, layout, screens.data(), 4, {}));
    // The ".ini" now claims 3 x 3 beside a 2 x 2 ".lts".
    CSysConfManager ini;
    ini.SetFilePath(LastSpliceModelPath(0, L".ini"));
    ini.SetInt(L"LastSpliceModel", L"LastTryHorzScreenNumber", 3);
    ini.SetInt(L"LastSpliceModel", L"LastTryVertScreenNumber", 3);
    tagSpliceModel read;
    read.columns = 99;
    std::vector<tagSpliceScreen> readScreens;
    EXPECT_FALSE(ReadLastSpliceModel(0, read, readScreens));
    EXPECT_EQ(99, read.columns);
    // And a claim of 1000 x 1000 is refused outright.
    ini.SetInt(L"LastSpliceModel", L"LastTryHorzScreenNumber", 1000);
    ini.SetInt(L"LastSpliceModel", L"LastTryVertScreenNumber", 1000);
    EXPECT_FALSE(ReadLastSpliceModel(0, read, readScreens));
    EXPECT_TRUE(readScreens.empty());
}

// The layout commands through the emulator: what "WCN3" carries, how "RCN2" reads.
TEST_F(LayoutStoreTest, LayoutCommandsCarryTheRecordsValues)
{
    Connect("wall C 1x1 screen=1920x1080 outputs=1\ncard slot=3 type=output ports=4\n");
    tagSpliceModel layout = OneByOne();
    layout.rows = 2;
    layout.columns = 3;
    layout.hGap = -20;
    layout.vGap = 0;
    layout.alignLines1 = 6;
    layout.alignLines2 = 4;
    layout.mode = 0;
    ASSERT_EQ(0, GetWallCommandSet()->WriteSpliceConfig3(0, 0, layout, 1));
    std::vector<std::string> frames = Requests("WCN3");
    ASSERT_EQ(1u, frames.size());
    const tagTiming& t = layout.timing;
    char expected[256];
    std::snprintf(expected, sizeof(expected), "<WCN3,1,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,2,3,-20,0,4,6,0>", t.refresh,
                  t.hTotal, t.hActive, t.hFrontPorch, t.hSyncWidth, t.hSyncPolarity, t.vTotal, t.vActive,
                  t.vFrontPorch, t.vSyncWidth, t.vSyncPolarity, t.pixelClock);
    EXPECT_EQ(expected, frames[0]);

    // Nineteen values: mode 0; a first value of 2: refused with -2.
    m_device->Misbehave("RCN2", emulator::Misbehaviour().Reply(
                                    "<RCN2,1,60,2200,1920,88,44,1,1125,1080,4,5,1,14850,2,3,-20,0,4,6>"));
    tagSpliceModel read;
    read.mode = 9;
    ASSERT_EQ(0, GetWallCommandSet()->ReadSpliceConfigN(0, 0, read, 1));
    EXPECT_EQ(0, read.mode);
    EXPECT_EQ(3, read.columns);
    EXPECT_EQ(2, read.rows);
    EXPECT_EQ(-20, read.hGap);
    EXPECT_EQ(6, read.alignLines1);
    EXPECT_EQ(4, read.alignLines2);
    EXPECT_EQ(3 * 1920, read.wallWidth);
    m_device->Misbehave("RCN2", emulator::Misbehaviour().Reply(
                                    "<RCN2,2,60,2200,1920,88,44,1,1125,1080,4,5,1,14850,2,3,-20,0,4,6,0>"));
    EXPECT_EQ(-2, GetWallCommandSet()->ReadSpliceConfigN(0, 0, read, 1));
}

} // namespace
