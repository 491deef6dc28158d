// Tests of the RTSP player against a real RTSP server (Debian's GStreamer
// server with a test pattern) and against a peer that accepts TCP and never
// answers: playing into a window, stopping while the peer is frozen,
// starting again, an ended stream's last picture kept, the open's time-out,
// refused addresses and window lists, and starts on a worker beside stops
// on the test's thread.
#include "media/RtspPlayer.h"
#include "tests/media/rtsp_server_fixture.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <winsock2.h>

#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <mutex>
#include <string>
#include <set>
#include <thread>
#include <vector>

namespace {

class RtspPlayer : public ::testing::Test {
protected:
    void SetUp() override { CreateD2DFactory(); }
    void TearDown() override
    {
        for (unsigned c = 0; c < kRtspChannelCount; ++c)
            SetRtspFrameObserver(static_cast<int>(c), nullptr);
        // As the program does before it ends: a process still tearing the
        // graphics driver down in its exit is killed by the Wine server.
        ShutdownRtspPlayer();
        SetRtspOpenTimeout(30);
        if (m_listener != INVALID_SOCKET)
            closesocket(m_listener);
        std::lock_guard<std::mutex> guard(m_acceptedLock);
        for (SOCKET s : m_accepted)
            closesocket(s);
    }

    // Counts pictures of a channel and notes the threads they came from.
    void CountPictures(int channel)
    {
        SetRtspFrameObserver(channel, [this](int, const unsigned char*, int width, int height, int) {
            m_width = width;
            m_height = height;
            ++m_pictures;
            m_decoders.insert(GetCurrentThreadId());  // under the player's lock
        });
    }
    // Waits for "count" pictures at the stream's pace: false once none came
    // for "stallMs" (the stream stopped, or never started). A loaded
    // machine decodes a picture every few seconds; a count over a fixed
    // time would fail it.
    bool WaitForPictures(int count, DWORD stallMs = 30000)
    {
        return mediatest::WaitForPictures(m_pictures, count, stallMs);
    }
    static void Pump(DWORD ms)
    {
        DWORD end = GetTickCount() + ms;
        while (GetTickCount() < end) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
            Sleep(10);
        }
    }

    // A peer that accepts connections and never says a word.
    std::string SilentPeer()
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = inet_addr(testsupport::OwnLoopbackAddress().c_str());
        address.sin_port = htons(5540);
        EXPECT_EQ(0, bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address));
        EXPECT_EQ(0, listen(m_listener, 4));
        std::thread([this] {
            for (;;) {
                SOCKET s = accept(m_listener, nullptr, nullptr);
                if (s == INVALID_SOCKET)
                    return;
                std::lock_guard<std::mutex> guard(m_acceptedLock);
                m_accepted.push_back(s);
            }
        }).detach();
        return "rtsp://" + testsupport::OwnLoopbackAddress() + ":5540/main";
    }

    // A stop that waited for a silent peer would take the open's thirty
    // seconds or longer; a third of that leaves a loaded machine its time.
    static constexpr ULONGLONG kQuickStopMs = 10000;

    static ULONGLONG TimedStop(unsigned channel)
    {
        ULONGLONG begin = GetTickCount64();
        StopRtspChannel(channel);
        return GetTickCount64() - begin;
    }

    MessageBoxRecorder m_boxes;
    std::atomic<int> m_pictures{0};
    std::atomic<int> m_width{0}, m_height{0};
    std::set<DWORD> m_decoders;
    SOCKET m_listener = INVALID_SOCKET;
    std::mutex m_acceptedLock;
    std::vector<SOCKET> m_accepted;
};

TEST_F(RtspPlayer, PlaysStopsWhenThePeerFreezesAndStartsAgain)
{
    mediatest::RtspTestServer server;
    ASSERT_TRUE(server.Start(testsupport::OwnLoopbackAddress(), 554, 640, 360));
    HWND sink = mediatest::CreateSinkWindow(0, 0, 320, 180);
    AddChannelWindow(2, 320, 180, 640, 360, sink);
    AddChannelWindow(2, 0, 0, 640, 360, sink);
    EXPECT_EQ(2, ChannelWindowCount(2));
    CountPictures(2);
    ASSERT_EQ(0, StartRtspChannel(2, server.Url().c_str()));
    ASSERT_TRUE(WaitForPictures(10)) << m_pictures;
    EXPECT_EQ(640, m_width);
    EXPECT_EQ(360, m_height);
    testsupport::SaveScreenshot(sink, "rtsp_player_sink");

    // The peer stops answering in the middle of the stream.
    ASSERT_TRUE(server.Signal("STOP"));
    Pump(300);
    EXPECT_LT(TimedStop(2), kQuickStopMs);
    EXPECT_FALSE(IsRtspChannelRunning(2));
    EXPECT_EQ(0, ChannelWindowCount(2));
    ASSERT_TRUE(server.Signal("CONT"));

    // A reconnect plays again.
    m_pictures = 0;
    ASSERT_EQ(0, StartRtspChannel(2, server.Url().c_str()));
    ASSERT_TRUE(WaitForPictures(5)) << m_pictures;
    EXPECT_LT(TimedStop(2), kQuickStopMs);
    EXPECT_FALSE(IsRtspChannelRunning(2));
    EXPECT_EQ(0u, m_boxes.Count());
    DestroyWindow(sink);
}

TEST_F(RtspPlayer, SilentPeerEndsInConnectErrorAfterTheTimeOut)
{
    std::string url = SilentPeer();
    ULONGLONG begin = GetTickCount64();
    ASSERT_EQ(0, StartRtspChannel(1, url.c_str()));
    ASSERT_TRUE(m_boxes.WaitForCount(1, 45000));
    ULONGLONG took = GetTickCount64() - begin;
    EXPECT_GE(took, 30000u);
    EXPECT_EQ(L"Connect Error!", std::wstring(m_boxes.Boxes()[0].text));
    EXPECT_LT(TimedStop(1), kQuickStopMs);
}

TEST_F(RtspPlayer, StopDuringASilentOpenIsQuickAndQuiet)
{
    std::string url = SilentPeer();
    ASSERT_EQ(0, StartRtspChannel(0, url.c_str()));
    Pump(1000);
    EXPECT_TRUE(IsRtspChannelRunning(0));
    EXPECT_LT(TimedStop(0), kQuickStopMs);
    EXPECT_FALSE(IsRtspChannelRunning(0));
    EXPECT_EQ(0u, m_boxes.Count());
}

// Starts on a worker thread (the echo window's binding thread makes them)
// beside stops and checks on this one: each stop waits for the thread it
// found, on a handle of its own. Waiting on the slot's handle, a start
// could close it first, and its number, handed out again (to the events
// made here meanwhile), left the stop waiting on something else: for ever,
// or not at all while the channel still ran.
TEST_F(RtspPlayer, StartsOnAWorkerBesideStopsHereEachStopWaitsForItsThread)
{
    SetRtspErrorNotifier([] {});
    const std::string url = SilentPeer();
    std::atomic<bool> done{false};
    std::thread starter([&] {
        for (int i = 0; i < 80; ++i) {
            StartRtspChannel(0, url.c_str());
            ::Sleep(i % 3);
        }
        done = true;
    });
    std::thread churn([&] {
        while (!done) {
            HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
            ::CloseHandle(event);
        }
    });
    int stops = 0;
    ULONGLONG slowest = 0;
    while (!done) {
        IsRtspChannelRunning(0);
        slowest = std::max(slowest, TimedStop(0));
        ++stops;
    }
    starter.join();
    churn.join();
    EXPECT_GT(stops, 0);
    EXPECT_LT(slowest, kQuickStopMs);
    EXPECT_LT(TimedStop(0), kQuickStopMs);
    EXPECT_FALSE(IsRtspChannelRunning(0)) << "the stop returned while the channel ran";
    SetRtspErrorNotifier(nullptr);
}

TEST_F(RtspPlayer, RefusesWhatDoesNotFit)
{
    std::string longUrl = "rtsp://127.0.0.1:554/" + std::string(279, 'a');
    ASSERT_EQ(300u, longUrl.size());
    EXPECT_EQ(-1, StartRtspChannel(3, longUrl.c_str()));
    EXPECT_FALSE(IsRtspChannelRunning(3));
    EXPECT_EQ(-1, StartRtspChannel(3, std::string(kRtspUrlSize, 'x').c_str()));
    EXPECT_THROW(StopRtspChannel(4), std::out_of_range);
    EXPECT_LT(TimedStop(3), 100u);  // never ran

    // Null windows, empty regions and regions larger than any card's
    // picture register nothing.
    HWND sink = mediatest::CreateSinkWindow(0, 0, 100, 100);
    AddChannelWindow(3, 0, 0, 100, 100, nullptr);
    AddChannelWindow(3, 10, 10, 10, 50, sink);
    AddChannelWindow(3, 0, 0, 8193, 1080, sink);
    AddChannelWindow(3, 0, 0, 100, 8193, sink);
    EXPECT_EQ(0, ChannelWindowCount(3));
    DestroyWindow(sink);
}

TEST_F(RtspPlayer, RemovalsTakeOneEntryPerWindow)
{
    HWND a = mediatest::CreateSinkWindow(0, 0, 100, 100);
    HWND b = mediatest::CreateSinkWindow(100, 0, 100, 100);
    AddChannelWindow(1, 0, 0, 100, 100, a);
    AddChannelWindow(1, 0, 0, 100, 100, b);
    AddChannelWindow(1, 50, 50, 150, 150, a);
    ASSERT_EQ(3, ChannelWindowCount(1));
    RemoveChannelWindow(1, &a);
    EXPECT_EQ(2, ChannelWindowCount(1));
    static int done = 0;
    HWND both[] = {a, b};
    RemoveChannelWindows(1, both, 2, [] { ++done; });
    EXPECT_EQ(0, ChannelWindowCount(1));
    EXPECT_EQ(1, done);
    DestroyWindow(a);
    DestroyWindow(b);
}

// The threads of this process.
int ThreadCount()
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry = {sizeof entry};
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        count += entry.th32OwnerProcessID == GetCurrentProcessId() ? 1 : 0;
    CloseHandle(snapshot);
    return count;
}

// A start on a channel that already plays its address adds no decoder: the
// windows registered since join the running stream.
TEST_F(RtspPlayer, StartingAPlayingChannelAgainAddsNoDecoder)
{
    mediatest::RtspTestServer server;
    ASSERT_TRUE(server.Start(testsupport::OwnLoopbackAddress(), 554, 640, 360));
    CountPictures(0);
    ASSERT_EQ(0, StartRtspChannel(0, server.Url().c_str()));
    ASSERT_TRUE(WaitForPictures(10, 20000));
    HWND sink = mediatest::CreateSinkWindow(0, 0, 320, 180);
    AddChannelWindow(0, 0, 0, 640, 360, sink);
    Pump(500);
    const int threads = ThreadCount();
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(0, StartRtspChannel(0, server.Url().c_str()));
    Pump(500);
    EXPECT_EQ(threads, ThreadCount());
    EXPECT_TRUE(IsRtspChannelRunning(0));
    // The stream goes on, from the one decoder that played before: every
    // picture, before the starts and after, came from one thread. (The first
    // draw into a new window takes seconds on a loaded machine, so the
    // pictures are waited for, not counted over a fixed time.)
    m_pictures = 0;
    ASSERT_TRUE(WaitForPictures(25, 30000)) << m_pictures;
    EXPECT_FALSE(IsRtspChannelEnded(0));
    EXPECT_EQ(threads, ThreadCount());
    EXPECT_LT(TimedStop(0), kQuickStopMs);
    EXPECT_EQ(1u, m_decoders.size());  // read once the channel thread ended
    DestroyWindow(sink);
}

// When the server goes away in the middle of the stream the window keeps
// its last picture, dimmed, under the failure text, and a new start plays
// again. (A picture larger than 1920 x 1080 is shown by the single-signal
// window's test.)
TEST_F(RtspPlayer, AnEndedStreamKeepsItsLastPictureAndAStartPlaysAgain)
{
    auto server = std::make_unique<mediatest::RtspTestServer>();
    ASSERT_TRUE(server->Start(testsupport::OwnLoopbackAddress(), 554, 640, 360));
    // A child window, drawn through GDI under Wine, where what is presented
    // is what the screen shows at once.
    HWND host = mediatest::CreateSinkWindow(0, 0, 640, 360);
    HWND sink = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 640, 360, host, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    AddChannelWindow(1, 0, 0, 640, 360, sink);
    ASSERT_EQ(1, ChannelWindowCount(1));
    CountPictures(1);
    ASSERT_EQ(0, StartRtspChannel(1, server->Url().c_str()));
    ASSERT_TRUE(WaitForPictures(10, 20000)) << m_pictures;
    // The pattern's seven upper bars, each at the middle of its seventh of
    // the window, a quarter of the way down.
    const int bars[7][3] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                            {255, 0, 255},   {255, 0, 0},   {0, 0, 255}};
    std::vector<mediatest::ColourAt> live;
    for (int bar = 0; bar < 7; ++bar) {
        const int x = (2 * bar + 1) * 640 / 14;
        live.push_back({x, 90, bars[bar][0], bars[bar][1], bars[bar][2]});
    }
    mediatest::RaiseAboveOthers(sink);
    std::string missing;
    EXPECT_TRUE(testsupport::PumpUntil(
        [&] { return (missing = mediatest::MissingColours(sink, live)).empty(); }, 5000))
        << missing;

    EXPECT_FALSE(IsRtspChannelEnded(1));
    server.reset();  // the server process ends
    const ULONGLONG stopped = GetTickCount64();
    // The stream ends on the closed connection, or at the latest when
    // nothing came for the stall limit; a channel that waited for the open's
    // time-out would take thirty seconds.
    ASSERT_TRUE(testsupport::PumpUntil([] { return IsRtspChannelEnded(1); }, 30000));
    EXPECT_LT(GetTickCount64() - stopped, kQuickStopMs);
    // The window keeps the last picture.
    testsupport::PumpFor(500);
    EXPECT_EQ("", mediatest::MissingColours(sink, live));
    testsupport::SaveScreenshot(sink, "rtsp_player_ended");
    EXPECT_EQ(1, ChannelWindowCount(1));  // the window stays registered
    EXPECT_EQ(0u, m_boxes.Count());      // an ended stream is no connect error

    // The server comes back: a start plays into the same window again.
    server = std::make_unique<mediatest::RtspTestServer>();
    ASSERT_TRUE(server->Start(testsupport::OwnLoopbackAddress(), 554, 640, 360));
    m_pictures = 0;
    ASSERT_EQ(0, StartRtspChannel(1, server->Url().c_str()));
    EXPECT_FALSE(IsRtspChannelEnded(1));
    ASSERT_TRUE(WaitForPictures(5, 20000));
    EXPECT_TRUE(testsupport::PumpUntil(
        [&] { return (missing = mediatest::MissingColours(sink, live)).empty(); }, 5000))
        << missing;
    EXPECT_LT(TimedStop(1), kQuickStopMs);
    DestroyWindow(host);
}

// With a notifier (the main window), each failed channel queues its text
// for a box of its own instead of showing it on its own thread.
TEST_F(RtspPlayer, EachFailedChannelQueuesItsErrorForTheNotifiedWindow)
{
    static std::atomic<int> notified{0};
    notified = 0;
    SetRtspErrorNotifier([] { ++notified; });
    TakeRtspErrors();
    // Nothing listens on this port; the opens are given up after a second.
    SetRtspOpenTimeout(1);
    const std::string url = "rtsp://" + testsupport::OwnLoopbackAddress() + ":5541/main";
    ASSERT_EQ(0, StartRtspChannel(2, url.c_str()));
    ASSERT_EQ(0, StartRtspChannel(3, url.c_str()));
    ASSERT_TRUE(testsupport::PumpUntil([] { return notified >= 2; }, 10000));
    EXPECT_TRUE(IsRtspChannelEnded(2));
    EXPECT_TRUE(IsRtspChannelEnded(3));
    EXPECT_EQ((std::vector<std::wstring>{L"Connect Error!", L"Connect Error!"}), TakeRtspErrors());
    EXPECT_TRUE(TakeRtspErrors().empty());
    EXPECT_EQ(0u, m_boxes.Count());
    SetRtspErrorNotifier(nullptr);
}

TEST(RtspHResultText, KnownAndUnknownResults)
{
    EXPECT_EQ(L"0 - 无执行错误", HResultText(S_OK));
    EXPECT_EQ(L"-2147024809 - 一个或多个参数无效", HResultText(E_INVALIDARG));
    EXPECT_EQ(L"-2147467259 - 语法错误", HResultText(E_FAIL));
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(L"-2003238908 - ", HResultText(static_cast<HRESULT>(0x88990004)));
}

} // namespace
