// Tests of the record-card controller against the processor emulator: the
// card read-out, the mosaic layout written into the wall input ports (a
// mosaic beyond 8 x 8 refused), and the layout-kind arithmetic as a table.
#include "device/InputManager.h"
#include "link/CommunicateManagerWall.h"
#include "media/RecordCardCtrl.h"
#include "media/RecordLayout.h"
#include "media/RtspPlayer.h"
#include "tests/device/device_fixture.h"
#include "tests/media/rtsp_server_fixture.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/support/work_timeout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>

using recordlayout::Area;

namespace {

TEST(RecordLayout, KindsGiveTheirRectangles)
{
    std::vector<Area> grid = recordlayout::MosaicCells(1920, 1080, 2, 2);
    ASSERT_EQ((std::vector<Area>{{0, 0, 960, 540}, {960, 0, 1920, 540}, {0, 540, 960, 1080}, {960, 540, 1920, 1080}}),
              grid);
    struct Case {
        int kind;
        int cells[8];
        std::vector<Area> areas;
    } cases[] = {
        {0, {2}, {{960, 0, 1920, 540}}},
        {17, {3}, {{0, 540, 960, 1080}}},
        {18, {1, 2}, {{0, 0, 960, 540}, {960, 0, 1920, 540}}},
        {18, {3, 0}, {{0, 540, 960, 1080}}},
        {20, {1, 2, 3, 4}, grid},
        {0x2101, {1}, {{0, 0, 960, 270}}},
        {0x2102, {1}, {{0, 270, 960, 540}}},
        {0x2201, {2}, {{960, 0, 1440, 270}}},
        {0x2202, {2}, {{1440, 0, 1920, 270}}},
        {0x2203, {2}, {{960, 270, 1440, 540}}},
        {0x2204, {2}, {{1440, 270, 1920, 540}}},
        {99, {4}, {{960, 540, 1920, 1080}}},
        {0, {5}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.areas, recordlayout::AreasOfKind(c.kind, c.cells, grid)) << "kind " << c.kind;
    EXPECT_TRUE(recordlayout::MosaicCells(1920, 1080, 0, 2).empty());
    EXPECT_EQ((std::vector<Area>{{10, 20, 13, 21}, {13, 20, 16, 21}, {10, 21, 13, 22}, {13, 21, 16, 22}}),
              recordlayout::Quarters({10, 20, 17, 23}));
    int network[18] = {0, 1, 2, 3, 4, 5, 127, 0, 0, 0x101};
    EXPECT_EQ("rtsp://127.0.0.1:554/main", recordlayout::StreamAddress(network));
}

class RecordCards : public devicetest::DeviceTest {
protected:
    void TearDown() override
    {
        // As the program does before it ends (a slow exit is killed under Wine).
        ShutdownRtspPlayer();
        DeleteRecordCardCtrl();
        DeviceTest::TearDown();
    }

    // Input ports 1 to 4, and "previewCards" preview cards: 1920 x 1080 at
    // 60 Hz, 2 x 2 cells, at 127.0.0.1; "edit" changes the state further.
    void ConnectCards(int previewCards, const std::function<void(emulator::DeviceState&)>& edit = {})
    {
        emulator::DeviceState state;
        ASSERT_TRUE(emulator::PresetDevice("bare", state));
        std::string description = "chassis 1x1\ncard slot=1 type=input ports=4\n";
        for (int i = 0; i < previewCards; ++i)
            description += "card slot=" + std::to_string(i + 2) + " type=preview\n";
        std::string error;
        ASSERT_TRUE(emulator::DescribeDevice(description, state, &error)) << error;
        for (emulator::Card& card : state.chassis.cards) {
            if (card.type != emulator::kCardPreview)
                continue;
            card.monitorTables[1] = {1, 0, 0};
            card.monitorTables[2] = {2, 0, 0};
            card.monitorTables[3] = {3, 0, 0};
            card.monitorTables[4] = {60, 1920, 1080};
            card.monitorPort = {2, 2};
            card.network = {0, 0x1C, 0x2A, 0x30, 0x40, 0x50, 127, 0, 0, 1, 255, 0, 0, 0, 127, 0, 0, 254};
        }
        if (edit)
            edit(state);
        m_device = std::make_unique<emulator::ProcessorEmulator>(state);
        std::string address = testsupport::OwnLoopbackAddress();
        ASSERT_TRUE(m_device->Listen(address)) << m_device->LastError();
        ASSERT_TRUE(GetCommunicateCore()->ConnectNetwork(CString(address.c_str()), false));
        ASSERT_EQ(1, GetInputManager()->ReadWallInputs());
        m_device->ClearLog();
    }

    static emulator::Card& Preview(emulator::DeviceState& state, int number)
    {
        return *state.FindCard(emulator::kCardPreview, number);
    }

    std::vector<Area> AreasOf(int port)
    {
        std::vector<Area> areas;
        const tagPortRect* r = GetInputManager()->GetDisplayAreas(port);
        for (int i = 0; r && i < GetInputManager()->GetDisplayAreaCount(port); ++i)
            areas.push_back({r[i].left, r[i].top, r[i].right, r[i].bottom});
        return areas;
    }
};

TEST_F(RecordCards, ReadsEveryCardsTablesAddressAndMosaic)
{
    ConnectCards(1);
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    ASSERT_EQ(1, ctrl->ReadCards());
    ASSERT_EQ(1, ctrl->cardCount);
    ASSERT_EQ(1u, ctrl->cards.size());
    const recordCard& card = *ctrl->cards[0];
    EXPECT_EQ(1, card.codec);
    EXPECT_EQ(2, card.bitRate);
    EXPECT_EQ(3, card.tableValue3);
    EXPECT_EQ(60, card.refreshRate);
    EXPECT_EQ(1920, card.width);
    EXPECT_EQ(1080, card.height);
    EXPECT_EQ(2, card.rows);
    EXPECT_EQ(2, card.columns);
    EXPECT_EQ("rtsp://127.0.0.1:554/main", CRecordCardCtrl::CardStreamAddress(card));
    EXPECT_EQ((std::vector<std::string>{"<GMNN>", "<1R,GMNT,1>", "<1R,GMNT,2>", "<1R,GMNT,3>", "<1R,GMNT,4>",
                                        "<1R,RNET>", "<GMNP,1>"}),
              Requests());

    // A second read starts afresh; a card the device no longer answers for
    // keeps zero fields.
    m_device->Misbehave("RNET", emulator::Misbehaviour().NotSupported());
    ASSERT_EQ(1, ctrl->ReadCards());
    EXPECT_EQ(1u, ctrl->cards.size());
    EXPECT_EQ("rtsp://0.0.0.0:554/main", CRecordCardCtrl::CardStreamAddress(*ctrl->cards[0]));
}

TEST_F(RecordCards, NoCardsReadsOnlyTheCount)
{
    ConnectCards(0);
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    EXPECT_EQ(1, ctrl->ReadCards());
    EXPECT_EQ(1, ctrl->LayoutRecordWindows(1));
    ctrl->startPause = 0;
    EXPECT_EQ(1, ctrl->StartAllCardStreams());
    EXPECT_EQ(1, ctrl->streamsStarted);
    EXPECT_EQ((std::vector<std::string>{"<GMNN>", "<GMNN>"}), Requests());
}

TEST_F(RecordCards, LayoutWritesThePortsAreas)
{
    ConnectCards(2, [](emulator::DeviceState& state) {
        emulator::Card& first = Preview(state, 1);
        first.monitorCells[1] = {1, 0, 1};
        first.monitorCells[2] = {2, 0x2201, 2};
        first.monitorCells[3] = {3, 18, 3, 0};
        // The second card reports no mosaic: it must not divide by zero.
        Preview(state, 2).monitorPort = {0, 0};
    });
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    ASSERT_EQ(1, ctrl->ReadCards());
    m_device->ClearLog();
    ASSERT_EQ(1, ctrl->LayoutRecordWindows(1));
    CInputManager* inputs = GetInputManager();
    EXPECT_EQ((std::vector<Area>{{0, 0, 960, 540}}), AreasOf(1));
    EXPECT_EQ((std::vector<Area>{{960, 0, 1440, 270}}), AreasOf(2));
    EXPECT_EQ((std::vector<Area>{{0, 540, 960, 1080}}), AreasOf(3));
    EXPECT_TRUE(AreasOf(4).empty());
    EXPECT_EQ(0x2201, inputs->GetPreviewChannel(2));
    EXPECT_EQ(18, inputs->GetPreviewChannel(3));
    EXPECT_EQ(0, inputs->GetPreviewCard(3));
    ASSERT_EQ(3u, ctrl->cards[0]->nodes.size());
    EXPECT_TRUE(ctrl->cards[1]->nodes.empty());
    EXPECT_EQ((std::vector<std::string>{"<SMNM,1,1,0>", "<SMNM,2,1,0>"}), Requests("SMNM"));
    EXPECT_EQ(4u, Requests("GMNI").size());

    // Modes 3 and 4 send no mode; a new layout clears the old areas.
    m_device->ClearLog();
    m_device->Modify([](emulator::DeviceState& state) { Preview(state, 1).monitorCells.erase(1); });
    ASSERT_EQ(1, ctrl->LayoutRecordWindows(4));
    EXPECT_TRUE(Requests("SMNM").empty());
    EXPECT_TRUE(AreasOf(1).empty());
    EXPECT_EQ(1u, AreasOf(2).size());
}

// A mosaic is 1 to 8 cells a side (the card settings offer up to 8 x 8): a
// card reporting more is refused with no grid, so no cell is asked for, and
// an 8 x 8 card still asks all of its 64 cells.
TEST_F(RecordCards, MosaicBeyondEightASideIsRefused)
{
    struct Case {
        int rows, columns;
        size_t cellsAsked;
    } cases[] = {{8, 8, 64}, {9, 1, 0}, {1000, 1000, 0}, {2147483647, 2147483647, 0}, {-2, 4, 0}};
    ConnectCards(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
        m_device->Modify([&](emulator::DeviceState& state) { Preview(state, 1).monitorPort = {c.rows, c.columns}; });
        CRecordCardCtrl* ctrl = GetRecordCardCtrl();
        ASSERT_EQ(1, ctrl->ReadCards());
        const bool mosaic = c.cellsAsked != 0;
        EXPECT_EQ(mosaic ? c.rows : 0, ctrl->cards[0]->rows);
        EXPECT_EQ(mosaic ? c.columns : 0, ctrl->cards[0]->columns);
        m_device->ClearLog();
        ASSERT_EQ(1, ctrl->LayoutRecordWindows(1));
        ASSERT_EQ(c.cellsAsked, Requests("GMNI").size());  // stop at the first grid taken whole
        EXPECT_EQ(mosaic ? c.rows : 0, ctrl->cards[0]->rows);
    }
}

TEST_F(RecordCards, TooManyCardsFail)
{
    ConnectCards(5);
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    EXPECT_EQ(0, ctrl->ReadCards());
    EXPECT_TRUE(ctrl->cards.empty());
    EXPECT_EQ(0, ctrl->LayoutRecordWindows(1));
    EXPECT_EQ((std::vector<std::string>{"<GMNN>", "<GMNN>"}), Requests());
}

// The controller itself holds the window commands while the wall shows the
// cards' video and the window commands are off; the other modes, the switch
// turned on and no controller at all let them go out.
TEST_F(RecordCards, VideoOnTheWallHoldsTheWindowCommands)
{
    ConnectCards(0);
    CWallCommandSet* link = GetWallCommandSet();
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    struct Case {
        int mode;
        int send;
        bool held;
    } cases[] = {{1, 0, true}, {1, 1, false}, {2, 0, false}, {3, 0, false}, {4, 0, false}};
    for (const Case& c : cases) {
        ctrl->previewMode = c.mode;
        ctrl->sendWindowCommands = c.send;
        m_device->ClearLog();
        link->CloseWindow(22530, 1, 7, 0);
        link->MoveWindowLayer(22530, 1, 7, 2, 0);
        EXPECT_EQ(c.held ? 0u : 2u, Requests().size()) << "mode " << c.mode << ", send " << c.send;
    }
    ctrl->previewMode = 1;
    ctrl->sendWindowCommands = 0;
    DeleteRecordCardCtrl();
    m_device->ClearLog();
    link->CloseWindow(22530, 1, 7, 0);
    EXPECT_EQ((std::vector<std::string>{"<SHUT,7A>"}), Requests());
}

TEST_F(RecordCards, ReleasingWithoutBindingsCallsNothing)
{
    static int calls = 0;
    CRecordCardCtrl ctrl;
    ctrl.ReleaseAllWindows([] { ++calls; });
    EXPECT_EQ(0, calls);
    EXPECT_EQ(0, ctrl.cardsToRelease);
}

// The card's own stream, from a real RTSP server at the address the card
// reports (the test's own, so other stream tests run beside it), into a
// top-level window and a child window that both show the upper right
// quarter of its mosaic.
TEST_F(RecordCards, CardStreamPlaysIntoItsRegion)
{
    const std::string address = testsupport::OwnLoopbackAddress();
    mediatest::RtspTestServer server;
    ASSERT_TRUE(server.Start(address, 554, 1920, 1080));
    ConnectCards(1, [&](emulator::DeviceState& state) {
        std::vector<int> bytes = mediatest::AddressBytes(address);
        std::copy(bytes.begin(), bytes.end(), Preview(state, 1).network.begin() + 6);
    });
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    ASSERT_EQ(1, ctrl->ReadCards());
    EXPECT_EQ("rtsp://" + address + ":554/main", CRecordCardCtrl::CardStreamAddress(*ctrl->cards[0]));
    CreateD2DFactory();
    HWND sink = mediatest::CreateSinkWindow(0, 0, 960, 540);
    AddChannelWindow(0, 960, 0, 1920, 540, sink);
    HWND host = mediatest::CreateSinkWindow(1000, 0, 500, 290);
    HWND child = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, 10, 480, 270, host, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
    AddChannelWindow(0, 960, 0, 1920, 540, child);
    // The upper bars of the SMPTE pattern in the region: magenta, red, blue.
    std::atomic<int> matching{0}, pictures{0};
    std::string sample;
    mediatest::PresentGate gate;
    SetRtspFrameObserver(0, [&](int, const unsigned char* bgra, int width, int height, int stride) {
        gate.Pass();
        ++pictures;
        if (width == 1920 && height == 1080) {
            sample.clear();
            for (int x : {1000, 1200, 1500, 1800})
                for (int ch = 2; ch >= 0; --ch)
                    sample += std::to_string(bgra[100 * stride + x * 4 + ch]) + (ch ? "," : " ");
        }
        auto shows = [&](int x, int r, int g, int b) {
            const unsigned char* p = bgra + 100 * stride + x * 4;
            return std::abs(p[2] - r) < 50 && std::abs(p[1] - g) < 50 && std::abs(p[0] - b) < 50;
        };
        if (width == 1920 && height == 1080 && shows(1200, 240, 0, 240) && shows(1500, 240, 0, 0) &&
            shows(1800, 0, 0, 240))
            ++matching;
    });
    ctrl->startPause = 0;
    ASSERT_EQ(1, ctrl->StartAllCardStreams());
    // A stream that plays shows its bars picture after picture: three of
    // them among the first 250 it delivers (ten seconds of it on a quiet
    // machine; a loaded one decodes two in twenty seconds, so the wait goes
    // by the stream's pictures, while they keep coming).
    mediatest::PumpUntilInPictures([&] { return matching >= 3; }, pictures, 250);
    EXPECT_GE(matching, 3) << pictures << " pictures, last RGB at y 100: " << sample;
    // Both windows show the bars on the screen, stretched to their size:
    // magenta, red and blue at x 1200, 1500 and 1800 of the picture. Each
    // is raised while the stream plays (pictures keep coming after it), then
    // read with the player held still.
    for (HWND window : {sink, child}) {
        EXPECT_TRUE(mediatest::RaiseAndHold(window, gate, pictures)) << "no picture came to hold";
        RECT client;
        ::GetClientRect(window, &client);
        const int w = client.right, y = client.bottom / 5;
        const std::vector<mediatest::ColourAt> bars = {
            {w * 240 / 960, y, 240, 0, 240}, {w * 540 / 960, y, 240, 0, 0}, {w * 840 / 960, y, 0, 0, 240}};
        std::string missing;
        EXPECT_TRUE(testsupport::PumpUntilWorked(
            [&] { return (missing = mediatest::MissingColours(window, bars)).empty(); }, 3000))
            << (window == sink ? "top-level window: " : "child window: ") << missing;
        testsupport::SaveScreenshot(window, window == sink ? "record_card_stream" : "record_card_stream_child");
        gate.Open();
    }
    SetRtspFrameObserver(0, nullptr);
    // Already started: a single card start starts nothing more.
    EXPECT_EQ(1, ctrl->StartCardStream(0));
    // A stop that waited on the stream would take the player's thirty-second
    // open time-out; a third of it leaves a loaded machine its time.
    ULONGLONG begin = GetTickCount64();
    StopRtspChannel(0);
    EXPECT_LT(GetTickCount64() - begin, 10000u);
    EXPECT_EQ(0, ChannelWindowCount(0));
    SetRtspFrameObserver(0, nullptr);
    EXPECT_EQ(0u, m_boxes.Count());
    DestroyWindow(sink);
    DestroyWindow(host);
}

} // namespace
