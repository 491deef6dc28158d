// overlay_stores_test.cpp: the subtitle and background-image stores as the
// start-up read-out fills them from the processor: the default contents,
// a processor without the feature, a read in wall order, failed reads, item
// counts beyond a wall's range.
#include "overlays/BgImageStore.h"
#include "overlays/SubtitleStore.h"
#include "tests/link/link_fixture.h"

#include <algorithm>

namespace {

// Checks how the two overlay stores fill themselves from the emulated processor. A test sets the
// device's state or scripts replies, calls ReadFromDevice, then compares the stored contents, the
// return value and often the logged requests. A read asks for the feature first and then goes
// through the six walls in order. The stores are reached through globals, so they are deleted
// around each test to keep contents and valid flags from carrying over.
class OverlayStoreTest : public linktest::LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        g_subtitleStore.Delete();
        g_bgImageStore.Delete();
    }
    void TearDown() override
    {
        g_subtitleStore.Delete();
        g_bgImageStore.Delete();
        LinkTest::TearDown();
    }

    void SetFeature(int code, int value)
    {
        // The code is the number the stores send in GFNS: 769 for subtitles, 771 for background
        // images. A value of 0 makes ReadFromDevice return -2.
        m_device.Modify([&](emulator::DeviceState& state) { state.features[code] = value; });
    }
};

SubtitleItem Item(std::initializer_list<int32_t> values)
{
    SubtitleItem item;
    // std::copy checks no bounds, so the list must not be longer than SubtitleItem::values. A
    // shorter list leaves the remaining fields at their defaults.
    std::copy(values.begin(), values.end(), item.values);
    return item;
}

TEST_F(OverlayStoreTest, SubtitleStoreStartsWithSixDefaultWalls)
{
    SubtitleStore* store = GetSubtitleStore();
    ASSERT_EQ(6u, store->GetTable().size());
    for (size_t wall = 0; wall < 6; ++wall) {
        // The default walls shrink by one item each: wall 0 has 6, wall 1 has 5, down to 1 for
        // wall 5.
        EXPECT_EQ(6 - wall, store->GetTable()[wall].size());
        for (const SubtitleItem& item : store->GetTable()[wall])
            EXPECT_EQ(SubtitleItem(), item);
    }
    EXPECT_EQ(0, store->GetValid());
    store->Clear();
    // Clear removes the walls themselves, not just their items.
    EXPECT_TRUE(store->GetTable().empty());
}

TEST_F(OverlayStoreTest, SubtitlesAreReadWallByWallKeepingEmptyWalls)
{
    ConnectTcp();
    m_device.Modify([](emulator::DeviceState& state) {
        state.walls[0].subtitleLayers = 0;  // wall A has none
        state.walls[1].subtitleLayers = 2;
        state.walls[3].subtitleLayers = 1;
    });
    // This answers the first GTLP, which asks for 1B. The reply names 1A, yet the item lands in
    // table[1][0], so the request decides the place.
    m_device.Misbehave("GTLP", emulator::Misbehaviour().Reply("<GTLP,1A,1,0,0,0,-1,5,0,0,0,255,2,3>"));
    m_device.ClearLog();

    EXPECT_EQ(6, GetSubtitleStore()->ReadFromDevice());
    const auto& table = GetSubtitleStore()->GetTable();
    ASSERT_EQ(6u, table.size());
    EXPECT_TRUE(table[0].empty());
    ASSERT_EQ(2u, table[1].size());
    // Shown, opaque, preset position 5, black background, blue text, moving
    // right at speed 3; the background mode comes from field 4.
    EXPECT_EQ(Item({1, 0, 0, -1, 5, 0, 0, 0, 255, 2, 3, 0}), table[1][0]);
    // Only the first GTLP was scripted; the emulator's own answer for 2B equals a default item.
    EXPECT_EQ(SubtitleItem(), table[1][1]);
    EXPECT_EQ(1u, table[3].size());
    EXPECT_EQ(1, GetSubtitleStore()->GetValid());
    // Each wall's count is followed at once by its item reads, numbered from 1 with the wall's
    // letter. Walls with a count of 0 get no GTLP.
    std::vector<std::string> expected = {"<GFNS,769>", "<GTLN,1>", "<GTLN,2>", "<GTLP,1B>", "<GTLP,2B>",
                                         "<GTLN,3>",   "<GTLN,4>", "<GTLP,1D>", "<GTLN,5>", "<GTLN,6>"};
    EXPECT_EQ(expected, Requests());
}

TEST_F(OverlayStoreTest, AFailedItemReadRepeatsThePreviousItem)
{
    ConnectTcp();
    m_device.Modify([](emulator::DeviceState& state) { state.walls[0].subtitleLayers = 3; });
    m_device.Misbehave("GTLP", emulator::Misbehaviour().Reply("<GTLP,1A,1,2,2,-1,10,20,30,40,7,8,4,9>"));
    // Scripted answers are used up in order: 1A gets the reply above, 2A gets this error.
    m_device.Misbehave("GTLP", emulator::Misbehaviour().Error(3));
    GetSubtitleStore()->ReadFromDevice();
    const auto& items = GetSubtitleStore()->GetTable()[0];
    ASSERT_EQ(3u, items.size());
    // The reply's fourth value, -1, is stored last and the values after it move up one place: 10
    // goes from fifth to fourth, 9 from twelfth to eleventh.
    SubtitleItem first = Item({1, 2, 2, 10, 20, 30, 40, 7, 8, 4, 9, -1});
    EXPECT_EQ(first, items[0]);
    EXPECT_EQ(first, items[1]);
}

// A wall claiming more than 64 items reads as a failed count (no items),
// not as an item read per claimed item; 64 are still read.
TEST_F(OverlayStoreTest, ItemCountsBeyondTheWallsRangeGiveNoItems)
{
    ConnectTcp();
    m_device.Modify([](emulator::DeviceState& state) {
        state.walls[0].subtitleLayers = 65;
        state.walls[1].subtitleLayers = 64;
    });
    m_device.ClearLog();
    EXPECT_EQ(6, GetSubtitleStore()->ReadFromDevice());
    const auto& table = GetSubtitleStore()->GetTable();
    // The refused count still leaves an empty entry for wall A, so wall B stays at index 1.
    ASSERT_EQ(6u, table.size());
    EXPECT_TRUE(table[0].empty());
    EXPECT_EQ(64u, table[1].size());
    std::vector<std::string> frames = Requests();
    // Exactly 64 in total means wall B was read in full and wall A not at all. rfind with position
    // 0 matches only at the start of the frame.
    EXPECT_EQ(64, std::count_if(frames.begin(), frames.end(),
                                [](const std::string& f) { return f.rfind("<GTLP,", 0) == 0; }));
}

TEST_F(OverlayStoreTest, WithoutTheFeatureBothStoresStayEmptyAndAskNothingMore)
{
    ConnectTcp();
    // A first read with the features sets the valid flags for good.
    ASSERT_EQ(6, GetSubtitleStore()->ReadFromDevice());
    ASSERT_EQ(6, GetBgImageStore()->ReadFromDevice());
    SetFeature(769, 0);
    SetFeature(771, 0);
    m_device.ClearLog();

    EXPECT_EQ(-2, GetSubtitleStore()->ReadFromDevice());
    EXPECT_EQ(-2, GetBgImageStore()->ReadFromDevice());
    EXPECT_TRUE(GetSubtitleStore()->GetTable().empty());
    EXPECT_TRUE(GetBgImageStore()->GetValues().empty());
    // The flag stays set while the table is empty, so it does not tell whether there are items.
    EXPECT_EQ(1, GetSubtitleStore()->GetValid());
    EXPECT_TRUE(GetBgImageStore()->IsValid());
    EXPECT_EQ(Requests(), (std::vector<std::string>{"<GFNS,769>", "<GFNS,771>"}));
}

TEST_F(OverlayStoreTest, WithoutALinkTheStoresStayEmpty)
{
    // Only bit 0x10000 of the failure value is checked; the other bits are left open.
    EXPECT_EQ(0x10000, GetSubtitleStore()->ReadFromDevice() & 0x10000);
    EXPECT_TRUE(GetSubtitleStore()->GetTable().empty());
    EXPECT_EQ(0, GetSubtitleStore()->GetValid());
    EXPECT_NE(6, GetBgImageStore()->ReadFromDevice());
    EXPECT_FALSE(GetBgImageStore()->IsValid());
}

TEST_F(OverlayStoreTest, BackgroundValuesAreStoredInWallOrder)
{
    BgImageStore* store = GetBgImageStore();
    EXPECT_FALSE(store->IsValid());
    EXPECT_TRUE(store->GetValues().empty());

    ConnectTcp();
    m_device.Modify([](emulator::DeviceState& state) {
        state.walls[0].backgroundImage = 1;
        state.walls[5].backgroundImage = 2;
    });
    m_device.ClearLog();
    EXPECT_EQ(6, store->ReadFromDevice());
    EXPECT_TRUE(store->IsValid());
    // Index 0 is wall A and index 5 wall F; the four walls left alone read as 0.
    EXPECT_EQ(store->GetValues(), (std::vector<int32_t>{1, 0, 0, 0, 0, 2}));
    EXPECT_EQ(Requests(), (std::vector<std::string>{"<GFNS,771>", "<GBGN,1>", "<GBGN,2>", "<GBGN,3>", "<GBGN,4>",
                                                    "<GBGN,5>", "<GBGN,6>"}));
}

TEST_F(OverlayStoreTest, ABackgroundReadWithoutAnswerStoresZero)
{
    ConnectTcp();
    m_device.Modify([](emulator::DeviceState& state) {
        for (emulator::Wall& wall : state.walls)
            wall.backgroundImage = 1;
    });
    // The single error is spent on the first GBGN, so only wall A turns to 0. The read carries on
    // and still returns 6.
    m_device.Misbehave("GBGN", emulator::Misbehaviour().Error(1));
    EXPECT_EQ(6, GetBgImageStore()->ReadFromDevice());
    EXPECT_EQ(GetBgImageStore()->GetValues(), (std::vector<int32_t>{0, 1, 1, 1, 1, 1}));
}

} // namespace
