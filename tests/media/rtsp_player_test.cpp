// Tests of the RTSP player against a real RTSP server (Debian's GStreamer
// server with a test pattern) and against a peer that accepts TCP and never
// answers: playing into a window, stopping while the peer is frozen,
// starting again, the open's time-out, refused addresses and window lists.
#include "media/RtspPlayer.h"
#include "tests/media/rtsp_server_fixture.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <winsock2.h>

#include <atomic>
#include <stdexcept>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

class RtspPlayer : public ::testing::Test {
protected:
    void SetUp() override { CreateD2DFactory(); }
    void TearDown() override
    {
        for (unsigned c = 0; c < kRtspChannelCount; ++c) {
            SetRtspFrameObserver(static_cast<int>(c), nullptr);
            StopRtspChannel(c);
        }
        SetRtspOpenTimeout(30);
        if (m_listener != INVALID_SOCKET)
            closesocket(m_listener);
        std::lock_guard<std::mutex> guard(m_acceptedLock);
        for (SOCKET s : m_accepted)
            closesocket(s);
    }

    // Counts pictures of a channel.
    void CountPictures(int channel)
    {
        SetRtspFrameObserver(channel, [this](int, const unsigned char*, int width, int height, int) {
            m_width = width;
            m_height = height;
            ++m_pictures;
        });
    }
    bool WaitForPictures(int count, DWORD timeoutMs)
    {
        for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
            if (m_pictures >= count)
                return true;
            Pump(50);
        }
        return false;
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

    static ULONGLONG TimedStop(unsigned channel)
    {
        ULONGLONG begin = GetTickCount64();
        StopRtspChannel(channel);
        return GetTickCount64() - begin;
    }

    MessageBoxRecorder m_boxes;
    std::atomic<int> m_pictures{0};
    std::atomic<int> m_width{0}, m_height{0};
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
    ASSERT_TRUE(WaitForPictures(10, 20000)) << m_pictures;
    EXPECT_EQ(640, m_width);
    EXPECT_EQ(360, m_height);
    testsupport::SaveScreenshot(sink, "rtsp_player_sink");

    // The peer stops answering in the middle of the stream.
    ASSERT_TRUE(server.Signal("STOP"));
    Pump(300);
    EXPECT_LT(TimedStop(2), 2000u);
    EXPECT_FALSE(IsRtspChannelRunning(2));
    EXPECT_EQ(0, ChannelWindowCount(2));
    ASSERT_TRUE(server.Signal("CONT"));

    // A reconnect plays again.
    m_pictures = 0;
    ASSERT_EQ(0, StartRtspChannel(2, server.Url().c_str()));
    ASSERT_TRUE(WaitForPictures(5, 20000));
    EXPECT_LT(TimedStop(2), 2000u);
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
    EXPECT_LT(TimedStop(1), 2000u);
}

TEST_F(RtspPlayer, StopDuringASilentOpenIsQuickAndQuiet)
{
    std::string url = SilentPeer();
    ASSERT_EQ(0, StartRtspChannel(0, url.c_str()));
    Pump(1000);
    EXPECT_TRUE(IsRtspChannelRunning(0));
    EXPECT_LT(TimedStop(0), 2000u);
    EXPECT_FALSE(IsRtspChannelRunning(0));
    EXPECT_EQ(0u, m_boxes.Count());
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

    // Null windows, empty regions and regions larger than the staging
    // buffer register nothing.
    HWND sink = mediatest::CreateSinkWindow(0, 0, 100, 100);
    AddChannelWindow(3, 0, 0, 100, 100, nullptr);
    AddChannelWindow(3, 10, 10, 10, 50, sink);
    AddChannelWindow(3, 0, 0, 1921, 1080, sink);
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

TEST(RtspHResultText, KnownAndUnknownResults)
{
    EXPECT_EQ(L"0 - 无执行错误", HResultText(S_OK));
    EXPECT_EQ(L"-2147024809 - 一个或多个参数无效", HResultText(E_INVALIDARG));
    EXPECT_EQ(L"-2147467259 - 语法错误", HResultText(E_FAIL));
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(L"-2003238908 - ", HResultText(static_cast<HRESULT>(0x88990004)));
}

} // namespace
