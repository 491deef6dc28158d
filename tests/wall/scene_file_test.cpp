// Tests of the window scene file: the record and file bytes, saving a wall,
// loading it back onto the model and the processor, and the refusals.
#include "tests/wall/wall_fixture.h"

#include "app/FileScrambling.h"
#include "app/SysConfManager.h"
#include "wall/WndSceneFile.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

using walltest::WallTest;

class SceneFileTest : public WallTest {
protected:
    // Three windows on wall A: ids 1, 2, 5; the second locked; a long name on the third.
    void PutThreeWindows()
    {
        AddWindow(0, 1, 1, CRect(0, 0, 960, 540));
        CDrawWndObj* second = AddWindow(0, 2, 2, CRect(100, 100, 500, 400));
        second->locked = 1;
        second->SetName(L"Second window");
        CDrawWndObj* third = AddWindow(0, 5, 3, CRect(960, 540, 1920, 1080));
        third->SetName(L"A name of forty characters, cut at 32..");
        third->colour = 0x123456;
    }

    std::wstring ScenePath() const { return m_root + L"wall.scr"; }

    std::vector<std::string> Frames(const std::string& word) const { return Requests(word); }
};

TEST(WndSceneRecordTest, RecordBytesAndBrackets)
{
    tagWndSceneRecord record;
    record.id = 3;
    record.source = 0x20004;
    record.layer = 2;
    record.locked = 1;
    record.colour = 0xAABBCC;
    record.left = -1;
    record.right = 1920;
    record.name[0] = u'W';
    uint8_t buffer[110] = {};
    int offset = 4;
    ASSERT_EQ(102, PackWndSceneRecord(record, buffer, 110, offset));
    EXPECT_EQ(106, offset);
    EXPECT_EQ('<', buffer[4]);
    EXPECT_EQ(3, buffer[5]);
    EXPECT_EQ(0x02, buffer[11]);       // source, high half
    EXPECT_EQ(0xFF, buffer[4 + 21]);   // left -1
    EXPECT_EQ('W', buffer[4 + 37]);
    EXPECT_EQ('>', buffer[105]);
    offset = 10;
    EXPECT_EQ(-1, PackWndSceneRecord(record, buffer, 110, offset));

    tagWndSceneRecord back;
    offset = 4;
    ASSERT_EQ(102, UnpackWndSceneRecord(buffer, 110, offset, back));
    EXPECT_EQ(0, std::memcmp(&record, &back, sizeof(back)));
    // Without its closing bracket the fields are read but the record is refused.
    buffer[105] = 0;
    offset = 4;
    tagWndSceneRecord broken;
    EXPECT_EQ(-1, UnpackWndSceneRecord(buffer, 110, offset, broken));
    EXPECT_EQ(4, offset);
    EXPECT_EQ(3, broken.id);
}

TEST(WndSceneFileCodecTest, EmptyFileAndChecks)
{
    std::vector<uint8_t> empty = BuildWndSceneFile({});
    ASSERT_EQ(13u, empty.size());
    EXPECT_EQ(0, std::memcmp(empty.data(), "00FFFFFFFF00", 12));
    EXPECT_EQ(0, empty[12]);
    EXPECT_EQ(WndSceneFileCheck::Ok, OpenWndSceneFile(empty));
    std::vector<uint8_t> shortFile(empty.begin(), empty.begin() + 12);
    EXPECT_EQ(WndSceneFileCheck::Illegal, OpenWndSceneFile(shortFile));
    std::vector<uint8_t> wrongHeader = empty;
    wrongHeader[0] = '1';
    EXPECT_EQ(WndSceneFileCheck::Illegal, OpenWndSceneFile(wrongHeader));

    std::vector<uint8_t> file = BuildWndSceneFile({tagWndSceneRecord{}});
    ASSERT_EQ(115u, file.size());
    // The block is stored scrambled: the first record byte is not "<" on disk.
    EXPECT_NE('<', file[13]);
    for (size_t bit = 12 * 8; bit < file.size() * 8; bit += 37) {
        std::vector<uint8_t> flipped = file;
        flipped[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        EXPECT_EQ(WndSceneFileCheck::BadCheck, OpenWndSceneFile(flipped)) << bit;
    }
    ASSERT_EQ(WndSceneFileCheck::Ok, OpenWndSceneFile(file));
    EXPECT_EQ('<', file[13]);
    EXPECT_EQ('>', file[114]);
}

TEST_F(SceneFileTest, ThreeWindowsSaveTo319BytesAndLoadBackEqual)
{
    Connect(walltest::kWallDevice);
    PutThreeWindows();
    m_page->SaveSceneFile(ScenePath().c_str());
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_EQ(L"File saved: [" + ScenePath() + L"]", std::wstring(m_boxes.Boxes()[0].text));
    ASSERT_EQ(319u, apptest::ReadBytes(ScenePath()).size());
    EXPECT_EQ(ScenePath(), std::wstring(CSysConfManager().GetDefaultSceneFilePath()));

    struct Kept {
        int id, source, layer, locked;
        COLORREF colour;
        CRect rect;
        std::wstring name;
    };
    std::vector<Kept> before;
    for (int i = 0; i < 3; ++i) {
        CDrawWndObj* w = m_page->GetWindowAt(i, 0);
        before.push_back({w->id, w->source, w->layer, w->locked, w->colour, w->wallRect, std::wstring(w->name).substr(0, 32)});
    }
    m_page->DeleteAllWindows(0);
    m_device->ClearLog();

    m_page->LoadSceneFile(ScenePath().c_str());
    EXPECT_EQ(L"Scene file loaded!", std::wstring(m_boxes.Boxes().back().text));
    ASSERT_EQ(3, m_page->GetWindowCount(0));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        CDrawWndObj* w = m_page->GetWindowAt(i, 0);
        EXPECT_EQ(before[i].id, w->id);
        EXPECT_EQ(before[i].source, w->source);
        EXPECT_EQ(before[i].layer, w->layer);
        EXPECT_EQ(before[i].locked, w->locked);
        EXPECT_EQ(before[i].colour, w->colour);
        EXPECT_EQ(before[i].rect, w->wallRect);
        EXPECT_EQ(before[i].name, std::wstring(w->name));
    }
    EXPECT_EQ(L"A name of forty characters, cut ", std::wstring(m_page->GetWindowAt(2, 0)->name));
    EXPECT_TRUE(m_page->GetWindowAt(2, 0)->selected);
    // The processor: every window shut, then one "OPEN" per window, in layer order.
    EXPECT_EQ((std::vector<std::string>{"<SHUT,0A>", "<OPEN,1A,1,0,0,0,959,539>", "<OPEN,2A,2,0,100,100,499,399>",
                                        "<OPEN,5A,3,0,960,540,1919,1079>"}),
              Requests());
    auto state = m_device->State();
    EXPECT_EQ(3u, state.walls[0].windows.size());
}

TEST_F(SceneFileTest, EmptyWallSavesThirteenBytesAndLoadingClearsTheWall)
{
    Connect(walltest::kWallDevice);
    m_page->SaveSceneFile(ScenePath().c_str());
    std::string bytes = apptest::ReadBytes(ScenePath());
    ASSERT_EQ(13u, bytes.size());
    EXPECT_EQ(0, bytes[12]);
    AddWindow(0, 1, 1, CRect(0, 0, 100, 100));
    m_page->LoadSceneFile(ScenePath().c_str());
    EXPECT_EQ(0, m_page->GetWindowCount(0));
    EXPECT_EQ(L"Scene file loaded!", std::wstring(m_boxes.Boxes().back().text));
    EXPECT_EQ((std::vector<std::string>{"<SHUT,0A>"}), Requests());
}

TEST_F(SceneFileTest, FlippedBitIsRefusedBeforeAnythingIsShut)
{
    Connect(walltest::kWallDevice);
    PutThreeWindows();
    m_page->SaveSceneFile(ScenePath().c_str());
    std::string bytes = apptest::ReadBytes(ScenePath());
    bytes[200] ^= 0x10;
    apptest::WriteBytes(ScenePath(), bytes);
    m_device->ClearLog();
    m_page->LoadSceneFile(ScenePath().c_str());
    EXPECT_EQ(L"Block check charaters failed!", std::wstring(m_boxes.Boxes().back().text));
    EXPECT_EQ(UINT(MB_ICONERROR), m_boxes.Boxes().back().type & MB_ICONMASK);
    EXPECT_EQ(3, m_page->GetWindowCount(0));
    EXPECT_TRUE(Requests().empty());
}

TEST_F(SceneFileTest, RefusedFiles)
{
    Connect(walltest::kWallDevice);
    m_page->LoadSceneFile((m_root + L"missing.scr").c_str());
    EXPECT_EQ(L"Open file error!", std::wstring(m_boxes.Boxes().back().text));
    apptest::WriteBytes(ScenePath(), "00FFFFFFFF0");
    m_page->LoadSceneFile(ScenePath().c_str());
    EXPECT_EQ(L"Illegal input file!", std::wstring(m_boxes.Boxes().back().text));
    m_page->SaveSceneFile((m_root + L"no folder\\x.scr").c_str());
    EXPECT_EQ(L"Create file error!", std::wstring(m_boxes.Boxes().back().text));
    EXPECT_TRUE(Requests().empty());
}

// Two windows of one layer: both "OPEN" frames go out, only the first is
// kept in the model.
TEST_F(SceneFileTest, TakenLayerIsOpenedButNotKeptAndABrokenRecordEndsTheFile)
{
    Connect(walltest::kWallDevice);
    tagWndSceneRecord a, b, c, d;
    a.id = 1, a.source = 1, a.layer = 1, a.right = 100, a.bottom = 100;
    b = a, b.id = 2, b.source = 2;  // the same layer as a
    c = a, c.id = 3, c.layer = 2;
    d = a, d.id = 4, d.layer = 3;
    // The last record loses its closing bracket; the check byte is made to match.
    std::vector<uint8_t> rebuilt = BuildWndSceneFile({a, b, c, d});
    std::vector<uint8_t> plain(rebuilt.begin() + 13, rebuilt.end());
    UnscrambleBuffer(plain.data(), plain.data(), plain.size());
    plain.back() = 0;
    ScrambleBuffer(plain.data(), plain.data(), plain.size());
    uint8_t check = 0;
    ComputeXorCheck(plain.data(), &check, plain.size());
    std::string bytes(reinterpret_cast<const char*>(rebuilt.data()), 12);
    bytes += static_cast<char>(check);
    bytes.append(reinterpret_cast<const char*>(plain.data()), plain.size());
    apptest::WriteBytes(ScenePath(), bytes);

    m_page->LoadSceneFile(ScenePath().c_str());
    ASSERT_EQ(2, m_page->GetWindowCount(0));
    EXPECT_EQ(1, m_page->GetWindowAt(0, 0)->id);
    EXPECT_EQ(3, m_page->GetWindowAt(1, 0)->id);
    EXPECT_EQ((std::vector<std::string>{"<OPEN,1A,1,0,0,0,99,99>", "<OPEN,2A,2,0,0,0,99,99>",
                                        "<OPEN,3A,1,0,0,0,99,99>"}),
              Frames("OPEN"));
}

// A hostile file: 20,000 windows of garbage (20,000 "OPEN" frames once took
// 91 s under the link lock). More windows than a wall shows is no scene of
// a wall: refused unread, nothing shut or sent (what took the time is
// counted: no frame at all).
TEST_F(SceneFileTest, FileOfMoreWindowsThanAWallShowsIsRefusedUnsent)
{
    Connect(walltest::kWallDevice);
    AddWindow(0, 1, 1, CRect(0, 0, 100, 100));
    tagWndSceneRecord garbage;
    garbage.right = -5, garbage.bottom = 2000000000, garbage.left = -2000000000, garbage.source = -5;
    std::vector<uint8_t> file = BuildWndSceneFile(std::vector<tagWndSceneRecord>(20000, garbage));
    apptest::WriteBytes(ScenePath(), std::string(file.begin(), file.end()));
    m_device->ClearLog();
    m_page->LoadSceneFile(ScenePath().c_str());
    EXPECT_EQ(L"Illegal input file!", std::wstring(m_boxes.Boxes().back().text));
    EXPECT_EQ(1, m_page->GetWindowCount(0));
    EXPECT_TRUE(Requests().empty());
}

// Records go out as the file holds them: a source that is no input port of
// the device, a rectangle far outside the wall, an empty or inverted one.
// The processor judges them; the model keeps what it opened.
TEST_F(SceneFileTest, RecordsGoOutAsRead)
{
    Connect(walltest::kWallDevice);
    tagWndSceneRecord good;
    good.id = 1, good.source = 2, good.layer = 1, good.right = 960, good.bottom = 540;
    struct Case {
        void (*apply)(tagWndSceneRecord&);
        const char* open;
    };
    const Case cases[] = {
        {[](tagWndSceneRecord&) {}, "<OPEN,1A,2,0,0,0,959,539>"},
        {[](tagWndSceneRecord& r) { r.source = 999; }, "<OPEN,2A,999,0,0,0,959,539>"},         // no such port
        {[](tagWndSceneRecord& r) { r.source = 0x30002; }, "<OPEN,3A,2.3,0,0,0,959,539>"},  // part 3 of port 2
        {[](tagWndSceneRecord& r) { r.left = -2000000000; }, "<OPEN,4A,2,0,-2000000000,0,959,539>"},  // far outside
        {[](tagWndSceneRecord& r) { r.left = 100000, r.right = 101920; }, "<OPEN,5A,2,0,100000,0,101919,539>"},
        {[](tagWndSceneRecord& r) { r.right = r.left; }, "<OPEN,6A,2,0,0,0,-1,539>"},                  // empty
        {[](tagWndSceneRecord& r) { r.left = 900, r.right = 100; }, "<OPEN,7A,2,0,900,0,99,539>"},     // inverted
    };
    std::vector<tagWndSceneRecord> records;
    std::vector<std::string> expected;
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        tagWndSceneRecord record = good;
        record.id = i + 1, record.layer = i + 1;
        cases[i].apply(record);
        records.push_back(record);
        expected.push_back(cases[i].open);
    }
    std::vector<uint8_t> file = BuildWndSceneFile(records);
    apptest::WriteBytes(ScenePath(), std::string(file.begin(), file.end()));
    m_device->ClearLog();
    m_page->LoadSceneFile(ScenePath().c_str());
    EXPECT_EQ(L"Scene file loaded!", std::wstring(m_boxes.Boxes().back().text));
    EXPECT_EQ(expected, Frames("OPEN"));
    // The model holds the windows the processor opened, as the file has them.
    std::vector<int> opened;
    const auto state = m_device->State();
    for (const emulator::Window& w : state.walls[0].windows)
        opened.push_back(w.id);
    std::sort(opened.begin(), opened.end());
    ASSERT_FALSE(opened.empty());
    ASSERT_EQ(static_cast<int>(opened.size()), m_page->GetWindowCount(0));
    for (int i = 0; i < m_page->GetWindowCount(0); ++i) {
        const CDrawWndObj* w = m_page->GetWindowAt(i, 0);
        const tagWndSceneRecord& r = records[static_cast<size_t>(w->id - 1)];
        EXPECT_EQ(opened[static_cast<size_t>(i)], w->id);
        EXPECT_EQ(r.source, w->source) << w->id;
        EXPECT_EQ(CRect(r.left, r.top, r.right, r.bottom), w->wallRect) << w->id;
    }
}

// Without a link, and so without the device's input list, a valid file
// still loads whole onto the model.
TEST_F(SceneFileTest, OfflineAValidFileLoadsWhole)
{
    PutThreeWindows();
    m_page->SaveSceneFile(ScenePath().c_str());
    m_page->DeleteAllWindows(0);
    GetInputManager()->RemoveAllPorts();
    m_page->LoadSceneFile(ScenePath().c_str());
    EXPECT_EQ(L"Scene file loaded!", std::wstring(m_boxes.Boxes().back().text));
    ASSERT_EQ(3, m_page->GetWindowCount(0));
    EXPECT_EQ(1, m_page->GetWindowAt(0, 0)->id);
    EXPECT_EQ(2, m_page->GetWindowAt(1, 0)->id);
    EXPECT_EQ(5, m_page->GetWindowAt(2, 0)->id);
}

} // namespace
