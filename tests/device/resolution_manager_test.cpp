// Tests of CResolutionManager: insertion order, refused timings, the
// scrambled per-device timing file (lengths, round trip, merging) and the
// formatted texts.
#include "app/FileScrambling.h"
#include "app/LogManager.h"
#include "app/ManagerAccessors.h"
#include "device/ResolutionManager.h"
#include "tests/device/device_fixture.h"
#include "tests/support/process_memory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using devicetest::DeviceTest;

namespace {

class ResolutionManager : public DeviceTest {
protected:
    std::wstring TimingFile() const { return DeviceFolder() + L"InputResolution.ini"; }

    // Writes records as the file holds them (scrambled), plus "extra" bytes.
    void WriteTimingFile(const std::vector<tagTiming>& records, size_t extra = 0)
    {
        std::string bytes(records.size() * sizeof(tagTiming) + extra, '\x5A');
        if (!records.empty())
            std::memcpy(bytes.data(), records.data(), records.size() * sizeof(tagTiming));
        ScrambleBuffer(reinterpret_cast<uint8_t*>(bytes.data()), reinterpret_cast<uint8_t*>(bytes.data()),
                       bytes.size());
        std::filesystem::create_directories(std::filesystem::path(DeviceFolder()));
        apptest::WriteBytes(TimingFile(), bytes);
    }

    static tagTiming Mode(int hActive, int vActive, int refresh)
    {
        tagTiming t = StandardTimingTable[7];
        t.hActive = hActive;
        t.vActive = vActive;
        t.refresh = refresh;
        t.hTotal = hActive + 160;  // room for the row's porch and sync (150)
        t.vTotal = vActive + 10;
        t.hBlank = 160;
        t.vBlank = 10;
        // The clock of those totals and refresh, rounded as the editor does.
        t.pixelClock = static_cast<int32_t>((int64_t{t.hTotal} * t.vTotal * refresh + 5000) / 10000);
        return t;
    }

    static std::vector<tagTiming> List(CResolutionManager& manager)
    {
        std::vector<tagTiming> list;
        for (int i = 0; i < manager.GetCount(); ++i)
            list.push_back(manager.GetTiming(i));
        return list;
    }
};

TEST_F(ResolutionManager, StartsWithTheStandardRows)
{
    CResolutionManager manager;
    ASSERT_EQ(18, manager.GetCount());
    EXPECT_EQ(720, manager.GetTiming(0).hActive);
    EXPECT_EQ(3840, manager.GetTiming(17).hActive);
    manager.LoadBasicTimings();
    EXPECT_EQ(7, manager.GetCount());
    EXPECT_EQ(24, manager.GetTiming(6).refresh);
    EXPECT_EQ(0, manager.GetTiming(7).hActive);
    EXPECT_EQ(0, manager.GetTiming(-1).refresh);
}

TEST_F(ResolutionManager, InsertionOrderAndRefusals)
{
    CResolutionManager manager;
    manager.LoadBasicTimings();
    for (int i = manager.GetCount() - 1; i >= 0; --i)
        if (manager.GetTiming(i).hActive != 1280 || manager.GetTiming(i).refresh != 60)
            manager.RemoveTiming(manager.GetTiming(i));
    ASSERT_EQ(1, manager.GetCount());  // 1280 x 720 at 60 Hz alone

    tagTiming at50 = BasicTimingTable[1];
    EXPECT_EQ(0, manager.AddTiming(TRUE, at50));
    EXPECT_EQ(50, manager.GetTiming(0).refresh);
    EXPECT_EQ(60, manager.GetTiming(1).refresh);
    EXPECT_EQ(-1, manager.AddTiming(TRUE, BasicTimingTable[0]));
    // Only the pixel clock differs: the same timing.
    tagTiming otherClock = BasicTimingTable[0];
    otherClock.pixelClock = 7000;
    EXPECT_EQ(-1, manager.AddTiming(TRUE, otherClock));
    EXPECT_EQ(-1, manager.AddTiming(TRUE, Mode(0, 720, 60)));
    EXPECT_EQ(-1, manager.AddTiming(TRUE, Mode(1280, 0, 60)));

    // Equal keys but another porch: after the records with the same keys.
    tagTiming twin = BasicTimingTable[0];
    twin.hFrontPorch = 100;
    EXPECT_EQ(2, manager.AddTiming(TRUE, twin));
    EXPECT_EQ(0, manager.AddTiming(TRUE, Mode(1024, 768, 60)));
    EXPECT_EQ(4, manager.AddTiming(TRUE, Mode(1920, 1080, 60)));
    EXPECT_EQ(2, manager.AddTiming(TRUE, Mode(1280, 720, 55)));
    EXPECT_EQ(6, manager.GetCount());
}

TEST_F(ResolutionManager, FileLengths)
{
    struct Row {
        size_t records;
        size_t extra;
        BOOL loaded;
        int count;  // after Load
    };
    const Row rows[] = {
        {0, 75, FALSE, 18},   // shorter than one record
        {1, 74, TRUE, 19},    // 150 bytes: one record, the rest ignored
        {2, 0, TRUE, 20},
        {0, 0, FALSE, 18},    // empty file
    };
    for (const Row& row : rows) {
        std::vector<tagTiming> records;
        for (size_t i = 0; i < row.records; ++i)
            records.push_back(Mode(1000 + static_cast<int>(i), 500, 60));
        WriteTimingFile(records, row.extra);
        CResolutionManager manager;
        EXPECT_EQ(row.loaded, manager.Load(nullptr, TRUE)) << row.records * 76 + row.extra << " bytes";
        EXPECT_EQ(row.count, manager.GetCount()) << row.records * 76 + row.extra << " bytes";
    }
    DeleteFileW(TimingFile().c_str());
    CResolutionManager manager;
    EXPECT_FALSE(manager.Load(nullptr, TRUE));
    EXPECT_EQ(18, manager.GetCount());
}

TEST_F(ResolutionManager, LoadMergesWithoutDuplicatesOrDegenerateRecords)
{
    tagTiming standardCopy = StandardTimingTable[14];
    standardCopy.pixelClock = 14835;  // differs only in the clock (59.94 Hz): the same timing
    WriteTimingFile({standardCopy, Mode(1280, 720, 50), Mode(0, 600, 60), Mode(1280, 720, 50)});
    CResolutionManager manager;
    ASSERT_TRUE(manager.Load(nullptr, TRUE));
    ASSERT_EQ(19, manager.GetCount());
    // Inserted before the first record ordering after it (720 x 1280 at 60,
    // then the 768-wide portrait rows ... 1280 x 720 at 60 is row 7).
    EXPECT_EQ(7, manager.FindTiming(Mode(1280, 720, 50)));
    EXPECT_EQ(14850, manager.GetTiming(manager.FindTiming(StandardTimingTable[14])).pixelClock);
}

// Every stored record is a timing as it was stored, whatever its values
// (only one without an active width or height is none); a huge file is cut
// at the cap.
TEST_F(ResolutionManager, LoadTakesEveryRecordAsStoredAndCapsTheCount)
{
    tagTiming flipped = Mode(1080, 1920, 60);
    flipped.vActive = 1073743744;  // no longer below v-total
    tagTiming noRefresh = Mode(1024, 600, 0);
    tagTiming negative = Mode(-1280, 720, 60);
    tagTiming polarity = Mode(1280, 720, 51), sync = Mode(1280, 720, 52), porch = Mode(1280, 720, 53);
    polarity.hSyncPolarity = 257;
    sync.hSyncWidth = -134217688;
    porch.vFrontPorch = 1 << 20;
    WriteTimingFile({flipped, Mode(1280, 720, 50), noRefresh, negative, polarity, sync, porch, Mode(0, 720, 60)});
    CResolutionManager manager;
    ASSERT_TRUE(manager.Load(nullptr, TRUE));
    EXPECT_EQ(18 + 7, manager.GetCount());
    for (const tagTiming& stored : {flipped, Mode(1280, 720, 50), noRefresh, negative, polarity, sync, porch}) {
        const int at = manager.FindTiming(stored);
        ASSERT_GE(at, 0) << stored.hActive << " x " << stored.vActive << " @" << stored.refresh;
        const tagTiming loaded = manager.GetTiming(at);
        EXPECT_EQ(0, std::memcmp(&stored, &loaded, sizeof stored));
    }
    EXPECT_LT(manager.FindTiming(Mode(0, 720, 60)), 0);

    std::vector<tagTiming> many;
    for (int i = 0; i < CResolutionManager::kMaxStoredTimings + 500; ++i)
        many.push_back(Mode(2000 + i, 1000 + i % 7, 60));
    WriteTimingFile(many);
    CResolutionManager big;
    ASSERT_TRUE(big.Load(nullptr, TRUE));
    EXPECT_EQ(18 + CResolutionManager::kMaxStoredTimings, big.GetCount());
    EXPECT_GE(big.FindTiming(many[CResolutionManager::kMaxStoredTimings - 1]), 0);
    EXPECT_LT(big.FindTiming(many[CResolutionManager::kMaxStoredTimings]), 0);
}

// A record whose stored bytes changed (a flipped bit of any field) loads
// as it now reads, beside the rest of the file.
TEST_F(ResolutionManager, ARecordWithAFlippedBitLoadsAsItReads)
{
    const std::vector<tagTiming> golden = {Mode(2560, 1440, 60), Mode(1600, 900, 50)};
    WriteTimingFile(golden);
    const std::string stored = apptest::ReadBytes(TimingFile());
    struct Flip {
        const char* field;
        size_t offset;
        int bit;
    };
    const Flip flips[] = {
        {"h-active", offsetof(tagTiming, hActive), 13}, {"v-active", offsetof(tagTiming, vActive), 22},
        {"h polarity", offsetof(tagTiming, hSyncPolarity), 1}, {"refresh", offsetof(tagTiming, refresh), 18},
        {"v-total", offsetof(tagTiming, vTotal), 24},
    };
    for (const Flip& flip : flips) {
        SCOPED_TRACE(std::string(flip.field) + " bit " + std::to_string(flip.bit));
        std::string bytes = stored;
        bytes[flip.offset + flip.bit / 8] ^= static_cast<char>(1 << (flip.bit % 8));
        apptest::WriteBytes(TimingFile(), bytes);
        // The record as it now reads.
        std::string plain = bytes;
        auto* data = reinterpret_cast<uint8_t*>(plain.data());
        UnscrambleBuffer(data, data, plain.size());
        tagTiming damaged;
        std::memcpy(&damaged, plain.data(), sizeof damaged);
        ASSERT_NE(0, std::memcmp(&damaged, &golden[0], sizeof damaged));
        CResolutionManager manager;
        ASSERT_TRUE(manager.Load(nullptr, TRUE));
        EXPECT_EQ(18 + 2, manager.GetCount());
        EXPECT_GE(manager.FindTiming(damaged), 0);
        EXPECT_GE(manager.FindTiming(golden[1]), 0);
    }
}

// A 2 GB file (sparse) once cost 7.5 s and 2.19 GB for its first records:
// only the records taken are read.
TEST_F(ResolutionManager, HugeFileIsReadOnlyUpToTheCap)
{
    WriteTimingFile({Mode(1280, 720, 50)});
    std::string head = apptest::ReadBytes(TimingFile());
    apptest::WriteSparseFile(TimingFile(), head, 2LL * 1024 * 1024 * 1024);
    CResolutionManager manager;
    BOOL loaded = FALSE;
    size_t growth = 0;
    // Counted, not timed: the bytes read show a file read whole on any load.
    const std::optional<size_t> read = testsupport::BytesReadDuring(
        [&] { growth = testsupport::MemoryGrowthDuring([&] { loaded = manager.Load(nullptr, TRUE); }); });
    ASSERT_TRUE(read.has_value());
    EXPECT_LE(*read, 50 * testsupport::kMegabyte);
    EXPECT_LE(growth, 50 * testsupport::kMegabyte);
    ASSERT_TRUE(loaded);
    EXPECT_GE(manager.FindTiming(Mode(1280, 720, 50)), 0);
    // The zero bytes after the first record read (unscrambled) as records
    // of their own: no more of them than the cap.
    EXPECT_LE(manager.GetCount(), 18 + CResolutionManager::kMaxStoredTimings);
}

TEST_F(ResolutionManager, SaveLoadRoundTrip)
{
    std::vector<tagTiming> saved;
    {
        CResolutionManager manager;
        EXPECT_GE(manager.AddTiming(FALSE, Mode(2560, 1440, 60)), 0);  // saves
        EXPECT_GE(manager.AddTiming(FALSE, Mode(800, 480, 60)), 0);
        saved = List(manager);
    }
    std::string bytes = apptest::ReadBytes(TimingFile());
    ASSERT_EQ(20u * 76u, bytes.size());
    UnscrambleBuffer(reinterpret_cast<uint8_t*>(bytes.data()), reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(0, std::memcmp(bytes.data(), saved.data(), bytes.size()));

    CResolutionManager reloaded;
    reloaded.LoadBasicTimings();
    reloaded.LoadStandardTimings();
    ASSERT_TRUE(reloaded.Load(nullptr, TRUE));
    std::vector<tagTiming> list = List(reloaded);
    ASSERT_EQ(saved.size(), list.size());
    EXPECT_EQ(0, std::memcmp(saved.data(), list.data(), saved.size() * sizeof(tagTiming)));

    // Unscrambled files are read as they are.
    CResolutionManager plain;
    ASSERT_TRUE(plain.Save(nullptr, FALSE));
    bytes = apptest::ReadBytes(TimingFile());
    ASSERT_EQ(18u * 76u, bytes.size());
    EXPECT_EQ(0, std::memcmp(bytes.data(), StandardTimingTable, bytes.size()));
}

TEST_F(ResolutionManager, SetRemoveAndAnEmptyList)
{
    CResolutionManager manager;
    manager.SetTiming(18, Mode(1, 1, 1));  // out of range: nothing, no file
    EXPECT_FALSE(apptest::Exists(TimingFile()));
    manager.SetTiming(0, Mode(640, 480, 60));
    EXPECT_EQ(640, manager.GetTiming(0).hActive);
    EXPECT_EQ(18u * 76u, apptest::ReadBytes(TimingFile()).size());

    EXPECT_TRUE(manager.RemoveTiming(Mode(5, 5, 5)));  // not there: saves anyway
    while (manager.GetCount() > 0)
        manager.RemoveTiming(manager.GetTiming(0));
    EXPECT_TRUE(apptest::Exists(TimingFile()));
    EXPECT_EQ(0u, apptest::ReadBytes(TimingFile()).size());
    CResolutionManager next;
    EXPECT_FALSE(next.Load(nullptr, TRUE));
    EXPECT_EQ(18, next.GetCount());
}

TEST_F(ResolutionManager, Texts)
{
    CResolutionManager manager;
    EXPECT_EQ(nullptr, manager.GetTimingText(-1));
    EXPECT_EQ(nullptr, manager.GetTimingText(manager.GetCount()));
    EXPECT_EQ(std::wstring(L"3840 x 2160 @30Hz"), manager.GetTimingText(17));
    LPCWSTR buffer = manager.FormatTiming(Mode(1, 2, 3));
    EXPECT_EQ(std::wstring(L"1 x 2 @3Hz"), buffer);
    manager.GetTimingText(0);
    EXPECT_EQ(std::wstring(L"720 x 1280 @60Hz"), buffer);  // the one buffer, overwritten
}

} // namespace
