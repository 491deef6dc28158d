// A working day of previews in a few minutes (run by scripts/soak.sh, not by
// the suite: its test is disabled there): 200 cycles of preview on and off,
// the pane shown and hidden, the echo window opened, replaced as the echo
// settings' Apply replaces it, and closed, against the GStreamer test server.
// Afterwards only live windows are registered, each channel has one decoder,
// the process's private memory is where it was once the first cycles had
// warmed it up, and the pictures still come.
#include "device/InputManager.h"
#include "media/RecordCardCtrl.h"
#include "media/RtspPlayer.h"
#include "preview/DlgEchoMainWnd.h"
#include "preview/PreviewDlg.h"
#include "platform/ui/HandleMap.h"
#include "res/preview_ids.h"
#include "tests/device/device_fixture.h"
#include "tests/media/rtsp_server_fixture.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/message_pump.h"

#include <gtest/gtest.h>

#include <psapi.h>
#include <tlhelp32.h>

#include <atomic>
#include <cstdio>
#include <memory>

using testsupport::PumpFor;
using testsupport::PumpUntil;

namespace {

// The process's private committed bytes (what Wine fills of the counters:
// the page-file usage, which is the private commit charge).
size_t PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    return counters.PagefileUsage;
}

int ThreadCount()
{
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry = {sizeof entry};
    int count = 0;
    for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry))
        count += entry.th32OwnerProcessID == ::GetCurrentProcessId() ? 1 : 0;
    ::CloseHandle(snapshot);
    return count;
}

class PreviewSoak : public devicetest::DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        CPreviewDlg::bindPause = 0;
        CDlgEchoMainWnd::resultPause = 0;
        CreateD2DFactory();
    }
    void TearDown() override
    {
        for (unsigned c = 0; c < kRtspChannelCount; ++c)
            SetRtspFrameObserver(static_cast<int>(c), nullptr);
        ShutdownRtspPlayer();  // as the program does before it ends
        CDlgEchoMainWnd::sourceQuery = nullptr;
        if (m_host)
            ::DestroyWindow(m_host);
        DeleteRecordCardCtrl();
        DeviceTest::TearDown();
    }

    // One preview card at the test's address, showing inputs 1 to 8.
    void ConnectCard(const std::string& address)
    {
        emulator::DeviceState state;
        ASSERT_TRUE(emulator::PresetDevice("bare", state));
        std::string error;
        ASSERT_TRUE(emulator::DescribeDevice(
            "chassis 1x1\ncard slot=1 type=input ports=8\ncard slot=2 type=preview\n", state, &error))
            << error;
        const std::vector<int> host = mediatest::AddressBytes(address);
        for (emulator::Card& card : state.chassis.cards) {
            if (card.type != emulator::kCardPreview)
                continue;
            card.monitorTables[4] = {60, 640, 360};
            card.monitorPort = {2, 4};
            card.network = {0, 0x1C, 0x2A, 0x30, 0x40, 0x50, host[0], host[1], host[2], host[3], 255, 0, 0, 0,
                            127, 0, 0, 254};
            for (int p = 1; p <= 8; ++p)
                card.monitorCells[p] = {p, 0, p};
        }
        m_device = std::make_unique<emulator::ProcessorEmulator>(state);
        ASSERT_TRUE(m_device->Listen(address)) << m_device->LastError();
        ASSERT_TRUE(GetCommunicateCore()->ConnectNetwork(CString(address.c_str()), false));
        ASSERT_EQ(1, GetInputManager()->ReadWallInputs());
        CRecordCardCtrl* ctrl = GetRecordCardCtrl();
        ctrl->startPause = 0;
        ASSERT_EQ(1, ctrl->ReadCards());
        ASSERT_EQ(1, ctrl->LayoutRecordWindows(1));
    }

    HWND m_host = nullptr;
};

TEST_F(PreviewSoak, DISABLED_TwoHundredCyclesLeaveNothingBehind)
{
    const std::string address = testsupport::OwnLoopbackAddress();
    mediatest::RtspTestServer server;
    ASSERT_TRUE(server.Start(address, 554, 640, 360, 3600));
    ConnectCard(address);
    MessageBoxRecorder boxes;
    m_host = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1000, 300, nullptr,
                               nullptr, ::GetModuleHandleW(nullptr), nullptr);
    std::atomic<int> pictures{0};
    SetRtspFrameObserver(0, [&](int, const unsigned char*, int, int, int) { ++pictures; });
    CDlgEchoMainWnd::sourceQuery = [] {
        return std::vector<EchoSource>{{1, CRect(110, 110, 250, 200)}, {2, CRect(200, 150, 350, 260)}};
    };
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    auto pane = std::make_unique<CPreviewDlg>();
    ASSERT_TRUE(pane->Create(IDD_PREVIEW_DLG, CWnd::FromHandle(m_host)));
    pane->MoveWindow(0, 0, 1000, 300);

    size_t memoryAfterFirst = 0, memoryAfterWarmUp = 0;
    int threadsAfterWarmUp = 0;
    constexpr int kWarmUpCycles = 20;
    const int cycles = 200;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        // Preview on: the pane binds its tiles and starts the card.
        pane->ShowWindow(SW_SHOW);
        ASSERT_EQ(1, ctrl->streamsStarted);
        const int before = pictures;
        ASSERT_TRUE(PumpUntil([&] { return pictures > before + 2; }, 20000)) << "cycle " << cycle;
        // The pane hidden and shown again.
        pane->ShowWindow(SW_HIDE);
        pane->ShowWindow(SW_SHOW);
        // The echo window over it, replaced by the settings' Apply, then closed.
        auto* echo = new CDlgEchoMainWnd(100, 400, 500, 700);
        ASSERT_TRUE(echo->Create(IDD_ECHO_MAIN, nullptr));
        echo->ShowWindow(SW_SHOW);
        echo->WaitForBinding();
        ctrl->StartCardStream(0);
        delete echo;
        echo = new CDlgEchoMainWnd(100, 400, 400, 600);
        ASSERT_TRUE(echo->Create(IDD_ECHO_MAIN, nullptr));
        echo->ShowWindow(SW_SHOW);
        echo->WaitForBinding();
        echo->SendMessage(WM_CLOSE);
        delete echo;
        // Preview off, as the main window stops it.
        pane->ShowWindow(SW_HIDE);
        StopRtspChannel(0);
        ctrl->streamsStarted = 0;
        PumpFor(20);
        // What the program's message loop does when it idles: the window
        // objects made for foreign handles go (the test's pump has no idle).
        AfxDeleteTempMaps();
        if (cycle % 20 == 0) {
            std::printf("cycle %d: %zu bytes private\n", cycle, PrivateBytes());
            std::fflush(stdout);
        }
        if (cycle == 0)
            memoryAfterFirst = PrivateBytes();
        // The first cycles raise the heap's high-water mark once (decoder,
        // windows, drawing caches); what must not grow is what follows.
        if (cycle == kWarmUpCycles - 1) {
            memoryAfterWarmUp = PrivateBytes();
            threadsAfterWarmUp = ThreadCount();
        }
    }
    // Measured as after the first cycle: preview off, nothing playing.
    const size_t memory = PrivateBytes();
    const int threads = ThreadCount();
    // Once more on: every registered window is alive, one decoder plays.
    pane->ShowWindow(SW_SHOW);
    const int before = pictures;
    EXPECT_TRUE(PumpUntil([&] { return pictures > before + 25; }, 20000));
    for (int channel = 0; channel < kRtspChannelCount; ++channel)
        for (HWND window : ChannelWindowList(channel))
            EXPECT_TRUE(::IsWindow(window)) << "channel " << channel;
    EXPECT_EQ(8, ChannelWindowCount(0));
    std::printf("after the first cycle: %zu bytes private; after %d: %zu bytes, %d threads; after %d: %zu bytes, "
                "%d threads\n",
                memoryAfterFirst, kWarmUpCycles, memoryAfterWarmUp, threadsAfterWarmUp, cycles, memory, threads);
    std::fflush(stdout);
    ASSERT_GT(memoryAfterWarmUp, 0u);
    EXPECT_LE(threads, threadsAfterWarmUp);
    EXPECT_TRUE(IsRtspChannelRunning(0));  // one decoder plays again
    EXPECT_LT(static_cast<double>(memory), memoryAfterWarmUp * 1.10);
    EXPECT_EQ(0u, boxes.Count());
    pane.reset();
}

} // namespace
