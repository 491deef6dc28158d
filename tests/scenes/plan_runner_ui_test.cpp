// Tests of the plan runner's page under Wine: polling, time-of-day calls,
// hot keys and the three targets — the processor
// emulator for the controller and the loop-out device, loopback UDP and TCP
// listeners and a pty-backed COM port for external devices.
#include "external/ThirdPartyDevice.h"
#include "tests/scenes/plan_fixture.h"
#include "tests/wall/wall_fixture.h"

#include "res/plans_ids.h"
#include "platform/core/Wine.h"
#include "tests/support/screenshot.h"
#include "tools/emulator/SerialPair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>

using namespace plantest;

namespace {

class PlanRunner : public PlanTest {
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        Connect(walltest::kWallDevice);
    }

    size_t Sent(const std::string& frame) const
    {
        std::vector<std::string> requests = Requests();
        return static_cast<size_t>(std::count(requests.begin(), requests.end(), frame));
    }

    // Runs one record through the page.
    void Run(const std::wstring& content, const std::wstring& target)
    {
        CPlanCommdInfo record;
        record.SetInfo(0, L"cmd", kCustomCommandKind, 1, content, target);
        Runner().ExecuteRecord(record);
    }
};

TEST_F(PlanRunner, PollingSendsTheControllerTextEveryInterval)
{
    WriteTree({Plan(0, "poll", "0:0:2", "1")});
    WritePlan(0, {{L"#<CALL,1>", L"Controller"}});
    StartRunner();
    ASSERT_EQ(1u, Runner().GetRunList().size());
    testsupport::SaveScreenshot(m_host, "plan_runner");

    ::SendMessageW(Runner().GetDlgItem(IDC_PLAN_AUTO_POLL)->m_hWnd, BM_CLICK, 0, 0);
    ASSERT_TRUE(Runner().IsAutoPolling());
    testsupport::PumpFor(7000);
    size_t sent = Sent("<CALL,1>");
    EXPECT_GE(sent, 2u);
    EXPECT_LE(sent, 4u);
    EXPECT_EQ(1u, Runner().GetArmedPollTimers().size());

    // Reloading stops polling: the armed timer is killed, the box cleared.
    Runner().LoadPlans();
    EXPECT_FALSE(Runner().IsAutoPolling());
    EXPECT_TRUE(Runner().GetArmedPollTimers().empty());
    EXPECT_EQ(BST_UNCHECKED, Runner().IsDlgButtonChecked(IDC_PLAN_AUTO_POLL));
    m_device->ClearLog();
    testsupport::PumpFor(2500);
    EXPECT_EQ(0u, Sent("<CALL,1>"));
}

TEST_F(PlanRunner, TimeOfDayPlanRunsOnceAcrossABlockedSecond)
{
    UseRealClock();
    SYSTEMTIME now;
    GetLocalTime(&now);
    FILETIME file;
    SystemTimeToFileTime(&now, &file);
    ULARGE_INTEGER due;
    due.LowPart = file.dwLowDateTime;
    due.HighPart = file.dwHighDateTime;
    due.QuadPart += 3ULL * 10000000ULL;
    file.dwLowDateTime = due.LowPart;
    file.dwHighDateTime = due.HighPart;
    SYSTEMTIME at;
    FileTimeToSystemTime(&file, &at);
    std::string call = std::to_string(at.wHour) + ":" + std::to_string(at.wMinute) + ":" + std::to_string(at.wSecond);
    WriteTree({Plan(0, "timed", "::", "0", call, "1")});
    WritePlan(0, {{L"#<TIME,1>", L"Controller"}});
    StartRunner();

    // Block the user-interface thread for 1.5 s around the due second: no
    // clock tick comes during it.
    testsupport::PumpFor(2200);
    Sleep(1500);
    testsupport::PumpFor(3000);
    EXPECT_EQ(1u, Sent("<TIME,1>"));
}

TEST_F(PlanRunner, HotKeyRunsThePlanRegisteredOnIt)
{
    // Shift+F5 as the settings dialog stores it: "wM" 1 (HOTKEYF_SHIFT).
    WriteTree({Plan(0, "hot", "::", "0", "::", "0", VK_F5, 1), Plan(1, "other")});
    WritePlan(0, {{L"#<HOTK,1>", L"Controller"}});
    WritePlan(1, {{L"#<OTHR,1>", L"Controller"}});
    StartRunner();
    // Registered as MOD_SHIFT + F5: the keys are taken.
    HWND probe = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(::RegisterHotKey(probe, 1, MOD_SHIFT, VK_F5));
    EXPECT_EQ(1409u, GetLastError());
    ::DestroyWindow(probe);

    ::SendMessageW(Runner().m_hWnd, WM_HOTKEY, 0, MAKELPARAM(MOD_SHIFT, VK_F5));
    EXPECT_EQ(1u, Sent("<HOTK,1>"));
    EXPECT_EQ(0u, Sent("<OTHR,1>"));
    ::SendMessageW(Runner().m_hWnd, WM_HOTKEY, 0, MAKELPARAM(MOD_CONTROL, VK_F5));
    EXPECT_EQ(1u, Sent("<HOTK,1>"));
}

// A box shown by a command lets messages through: a hot key pressed while it
// is up is not lost but handled after the command and the run it belongs to.
TEST_F(PlanRunner, HotKeyDuringACommandIsHandledAfterTheRun)
{
    WriteTree({Plan(0, "hot", "::", "0", "::", "0", VK_F11, 3), Plan(1, "run")});
    WritePlan(0, {{L"#<HOTK,1>", L"Controller"}});
    // "GG" is no byte: its command shows a box. The delayed one follows it.
    WritePlan(1, {{L"GG", L"Dev1"}, {L"#<LATE,1>", L"Controller", 50}});
    // Keys no other test of this program registers: the page registers
    // them for real, and the tests run side by side on one display.
    StartRunner();
    size_t hotKeysSentDuringTheBox = SIZE_MAX;
    HWND page = Runner().m_hWnd;
    m_device->ClearLog();
    MessageBoxSink previous = AfxSetMessageBoxSink([&](HWND, const CString&, const CString&, UINT) {
        // As the box's own message loop would dispatch it.
        ::SendMessageW(page, WM_HOTKEY, 0, MAKELPARAM(MOD_SHIFT | MOD_CONTROL, VK_F11));
        hotKeysSentDuringTheBox = Sent("<HOTK,1>");
        return IDOK;
    });
    Runner().RunPlan(1);
    AfxSetMessageBoxSink(previous);
    EXPECT_EQ(0u, hotKeysSentDuringTheBox);
    testsupport::PumpFor(300);
    EXPECT_EQ((std::vector<std::string>{"<LATE,1>", "<HOTK,1>"}), Requests());

    // Two keys during one command run in the order they came.
    WriteTree({Plan(0, "hot", "::", "0", "::", "0", VK_F11, 3), Plan(1, "run"),
               Plan(2, "hot2", "::", "0", "::", "0", VK_F12, 3)});
    WritePlan(2, {{L"#<HOT2,1>", L"Controller"}});
    Runner().UnregisterPlanHotKeys();
    Runner().LoadPlans();
    m_device->ClearLog();
    previous = AfxSetMessageBoxSink([&](HWND, const CString&, const CString&, UINT) {
        ::SendMessageW(page, WM_HOTKEY, 0, MAKELPARAM(MOD_SHIFT | MOD_CONTROL, VK_F12));
        ::SendMessageW(page, WM_HOTKEY, 0, MAKELPARAM(MOD_SHIFT | MOD_CONTROL, VK_F11));
        return IDOK;
    });
    Run(L"GG", L"Dev1");
    AfxSetMessageBoxSink(previous);
    testsupport::PumpFor(300);
    EXPECT_EQ((std::vector<std::string>{"<HOT2,1>", "<HOTK,1>"}), Requests());
}

TEST_F(PlanRunner, TargetsOfTextAndByteCommands)
{
    StartRunner();
    // Text commands: the controller gets the text without "#", the loop-out
    // device the text through "WBYP" mode 0. Under the English interface the
    // Chinese target texts name external devices (none is listed: nothing
    // goes out).
    Run(L"#<CALL,1>", L"Controller");
    EXPECT_EQ(1u, Sent("<CALL,1>"));
    Run(L"#<CALL,2>", L"控制器");
    EXPECT_EQ(0u, Sent("<CALL,2>"));
    Run(L"A1 B2", L"LoopDev");
    Run(L"#hello", L"LoopDev");
    Run(L"#other", L"环出设备");
    EXPECT_EQ((std::vector<std::string>{"<WBYP,1,A1 B2>", "<WBYP,0,hello>"}), Requests("WBYP"));
    EXPECT_EQ((std::vector<std::string>{"A1 B2", "hello"}), m_device->State().bypassData);
    // A byte command to the controller goes as typed.
    Run(L"<GSTA>", L"Controller");
    EXPECT_EQ(1u, Sent("<GSTA>"));
    // A text too long for a frame is refused and logged.
    m_device->ClearLog();
    Run(L"#" + std::wstring(3000, L'x'), L"Controller");
    Run(std::wstring(9000, L'A'), L"LoopDev");
    EXPECT_TRUE(Requests().empty());
    std::string log = apptest::ReadBytes(SharedLogPath()) + apptest::ReadBytes(DeviceFolder() + L"Log\\rezuvez.log");
    EXPECT_NE(std::string::npos, log.find("plan command to the controller refused: 3000 bytes"));
    EXPECT_NE(std::string::npos, log.find("plan command to the loop-out device refused"));
}

TEST_F(PlanRunner, ByteCommandsToAnExternalUdpDevice)
{
    int port = OpenUdpListener();
    WriteDevices({Device(L"Dev1", L"2", m_address, port)});
    StartRunner();
    struct Case {
        std::wstring text;
        std::string bytes;
    } const cases[] = {
        {L"01 02 ", std::string("\x01\x02\x00", 3)},
        {L"01  02", std::string("\x01\x00\x02", 3)},
        {L"0x1F", "\x1F"},
        {L"100", std::string("\x00", 1)},
        {L"#<AB>", "<AB>"},
    };
    for (const Case& c : cases) {
        Run(c.text, L"Dev1");
        std::vector<Arrival> got = Collect(3000, 1);
        ASSERT_EQ(1u, got.size()) << testing::PrintToString(c.text);
        EXPECT_EQ(Hex(c.bytes), Hex(got[0].bytes)) << testing::PrintToString(c.text);
    }
    // "GG": the box, and nothing sent (the next datagram is the marker).
    Run(L"GG", L"Dev1");
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_EQ(CString(L"命令格式不正确"), m_boxes.Boxes()[0].text);
    Run(L"7E", L"Dev1");
    std::vector<Arrival> got = Collect(3000, 1);
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ("7E ", Hex(got[0].bytes));
    // An unknown name sends nothing.
    Run(L"01", L"Nobody");
    EXPECT_TRUE(Collect(300).empty());
}

TEST_F(PlanRunner, AllDevicesOfANameGetTheCommandTcpFirst)
{
    int udpPort = OpenUdpListener();
    int tcpPort = OpenTcpListener();
    WriteDevices({Device(L"Dev2", L"1", m_address, tcpPort), Device(L"Dev2", L"2", m_address, udpPort),
                  Device(L"Dev2", L"", m_address, udpPort), Device(L"Dev3", L"2", m_address, udpPort)});
    StartRunner();
    auto elapsedMs = [](auto start) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    };
    // The reference, in this run: the same command to a UDP device alone.
    auto start = std::chrono::steady_clock::now();
    Run(L"05", L"Dev3");
    const auto udpOnly = elapsedMs(start);
    ASSERT_EQ(1u, Collect(5000, 1).size());
    // The page waits for each send to end, the TCP connection's included;
    // a device that takes the connection never costs its connect deadline.
    start = std::chrono::steady_clock::now();
    Run(L"01 02 03 04", L"Dev2");
    EXPECT_LT(elapsedMs(start), udpOnly + static_cast<long long>(kTcpConnectTimeoutMs));
    std::vector<Arrival> got = Collect(5000, 2);
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ("tcp", got[0].from);
    EXPECT_EQ("01 02 03 04 ", Hex(got[0].bytes));
    EXPECT_EQ("udp", got[1].from);
    EXPECT_EQ("01 02 03 04 ", Hex(got[1].bytes));
    // The device with no connection kind got nothing.
    EXPECT_TRUE(Collect(300).empty());
}

// A plan's external command is out before the processor command listed
// after it is sent: the datagram already waits at the device when the
// processor receives the next frame. It was handed to a sender thread of its
// own, which could send it after the frames that followed it.
TEST_F(PlanRunner, AnExternalCommandGoesOutBeforeTheProcessorCommandAfterIt)
{
    int port = OpenUdpListener();
    WriteDevices({Device(L"Dev1", L"2", m_address, port)});
    WriteTree({Plan(1, "run")});
    WritePlan(1, {{L"AA BB", L"Dev1"}, {L"#<AFTR,1>", L"Controller"}});
    StartRunner();
    std::string frameSeen;
    u_long waitingThen = 0;
    std::mutex lock;
    m_device->SetObserver([&](const emulator::LoggedFrame& frame) {
        u_long waiting = 0;
        ioctlsocket(m_udp, FIONREAD, &waiting);
        std::lock_guard<std::mutex> guard(lock);
        if (frameSeen.empty()) {
            frameSeen = frame.bytes;
            waitingThen = waiting;
        }
    });
    m_device->ClearLog();
    Runner().RunPlan(1);
    ASSERT_TRUE(m_device->WaitForRequests(1, 3000));
    m_device->SetObserver(nullptr);
    std::lock_guard<std::mutex> guard(lock);
    EXPECT_EQ("<AFTR,1>", frameSeen);
    EXPECT_EQ(2u, waitingThen) << "the processor's frame came before the external command";
    std::vector<Arrival> got = Collect(1000, 1);
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ("AA BB ", Hex(got[0].bytes));
}

TEST_F(PlanRunner, SerialDeviceOnAPtyBackedComPort)
{
    if (!RunningUnderWine())
        GTEST_SKIP() << "serial pairs are socat ptys mapped into Wine";
    emulator::SerialPair line;
    ASSERT_TRUE(line.Ready()) << line.Error();
    std::wstring portA(line.PortA().begin(), line.PortA().end());
    WriteDevices({Device(L"Dev3", L"3", m_address, 0, portA, L"115200")});
    std::wstring pathB = L"\\\\.\\" + std::wstring(line.PortB().begin(), line.PortB().end());
    HANDLE b = CreateFileW(pathB.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, b);
    COMMTIMEOUTS timeouts = {};
    timeouts.ReadTotalTimeoutConstant = 3000;
    SetCommTimeouts(b, &timeouts);
    StartRunner();
    Run(L"01 02 00 FF", L"Dev3");
    char buffer[16] = {};
    DWORD total = 0;
    for (int tries = 0; tries < 5 && total < 4; ++tries) {
        DWORD got = 0;
        ReadFile(b, buffer + total, 4 - total, &got, nullptr);
        total += got;
    }
    CloseHandle(b);
    EXPECT_EQ("01 02 00 FF ", Hex(std::string(buffer, total)));
}

TEST_F(PlanRunner, SearchWalksTheTreeInPreorder)
{
    TreeItem group = Plan(0, "Group", "::", "0", "::", "0", 0, 0, "1");
    group.children = {Plan(1, "alpha"), Plan(2, "beta")};
    group.children[1].children = {Plan(3, "gamma")};
    WriteTree({group, Plan(4, "delta")});
    StartRunner();
    CTreeCtrlXML& tree = Runner().GetPlanTree();
    for (auto [text, id] : {std::pair<const wchar_t*, int>{L"gam", 3}, {L"del", 4}, {L"", 0}, {L"et", 2}}) {
        ::SetWindowTextW(Runner().GetDlgItem(IDC_PLAN_SEARCH)->m_hWnd, text);
        ASSERT_TRUE(tree.GetSelectedItem()) << text;
        EXPECT_EQ(id, static_cast<int>(tree.GetItemData(tree.GetSelectedItem()))) << text;
    }
    EXPECT_FALSE(Runner().FindAndSelectItem(tree.GetRootItem(), L"zzz"));
    EXPECT_EQ(2, static_cast<int>(tree.GetItemData(tree.GetSelectedItem())));

    // A group of many plans answers at once.
    TreeItem many = Plan(10, "Many", "::", "0", "::", "0", 0, 0, "1");
    for (int i = 0; i < 2000; ++i)
        many.children.push_back(Plan(100 + i, "plan" + std::to_string(i)));
    WriteTree({many});
    Runner().LoadPlans();
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Runner().FindAndSelectItem(tree.GetRootItem(), L"nowhere"));
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count(),
              3000);
}

} // namespace
