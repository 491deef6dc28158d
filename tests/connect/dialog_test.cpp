// Window tests of the connection dialog and the connection notice: the
// dialog runs modally on a worker thread and the test drives it as a user
// would, against the emulator on the test's own loopback address.
#include "connect/ConnectConfigDlg.h"
#include "link/DeviceDiscovery.h"
#include "link/DlgConnectNotice.h"
#include "link/LinkState.h"
#include "app/SysConfManager.h"
#include "res/connect_ids.h"
#include "tests/link/link_fixture.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/modal_dialog.h"
#include "tests/support/layout_check.h"
#include "tests/support/screenshot.h"
#include "tests/support/work_timeout.h"
#include "tools/emulator/SerialPair.h"
#include "platform/core/Wine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using emulator::ProcessorEmulator;
using testsupport::DialogDriver;

std::atomic<int> g_statusCalls{0};

// Fills an address field as typing its four numbers does, and reads back
// what its four edits hold ("" when blank).
void TypeAddress(const DialogDriver& d, int id, const std::string& dotted)
{
    unsigned v[4] = {};
    ASSERT_EQ(4, std::sscanf(dotted.c_str(), "%u.%u.%u.%u", &v[0], &v[1], &v[2], &v[3]));
    ::SendMessageW(d.Item(id), IPM_SETADDRESS, 0, MAKEIPADDRESS(v[0], v[1], v[2], v[3]));
}
std::wstring ShownAddress(const DialogDriver& d, int id)
{
    DWORD address = 0;
    if (::SendMessageW(d.Item(id), IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)) != 4)
        return L"";
    return std::to_wstring(FIRST_IPADDRESS(address)) + L"." + std::to_wstring(SECOND_IPADDRESS(address)) + L"." +
           std::to_wstring(THIRD_IPADDRESS(address)) + L"." + std::to_wstring(FOURTH_IPADDRESS(address));
}
bool RecordStatus(const CString&)
{
    ++g_statusCalls;
    return true;
}

class ConnectDialog : public linktest::LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        ConnectDialogNeighbours neighbours;
        neighbours.setStatusText = RecordStatus;
        SetConnectDialogNeighbours(neighbours);
    }
    void TearDown() override
    {
        SetConnectDialogNeighbours(ConnectDialogNeighbours{});
        LinkTest::TearDown();
    }

    // Runs the dialog, lets "drive" act on it, and returns its result.
    template <class Drive>
    INT_PTR Run(Drive drive)
    {
        std::atomic<INT_PTR> result{-2};
        testsupport::ModalDialogThread ui;
        HWND hDlg = ui.Start(IDD_CONNECT_CONFIG, [&] {
            CConnectConfigDlg dlg;
            result = dlg.DoModal();
        });
        EXPECT_NE(nullptr, hDlg);
        if (hDlg) {
            DialogDriver driver(hDlg);
            drive(driver);
            if (!testsupport::WaitForClose(hDlg, 20000))
                ::PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
        }
        ui.Close();
        return result.load();
    }
};

TEST_F(ConnectDialog, ConnectsChecksAndStoresTheChoice)
{
    for (bool udp : {false, true}) {
        SCOPED_TRACE(udp ? "UDP" : "TCP");
        m_device.ClearLog();
        const std::string address = udp ? emulator::kUdpDeviceAddress : m_address;
        ASSERT_TRUE(m_device.Listen(address, udp ? ProcessorEmulator::ListenMode::TcpAndUdp
                                                 : ProcessorEmulator::ListenMode::Tcp))
            << m_device.LastError();
        INT_PTR result = Run([&](DialogDriver& d) {
            // The stored address (none yet: the default) is shown in the field.
            EXPECT_EQ(udp ? std::wstring(m_address.begin(), m_address.end()) : L"192.168.1.200",
                      ShownAddress(d, IDC_IP_DEVICE));
            EXPECT_EQ(L"192.168.1.200", ShownAddress(d, IDC_IP_NET_IP));
            EXPECT_EQ(L"255.255.255.0", ShownAddress(d, IDC_IP_NET_MASK));
            TypeAddress(d, IDC_IP_DEVICE, address);
            d.SetCheck(IDC_RADIO_NET, true);
            d.SetCheck(udp ? IDC_RADIO_UDP : IDC_RADIO_TCP, true);
            d.Press(IDC_BTN_CONNECT);
        });
        EXPECT_EQ(IDOK, result);
        EXPECT_TRUE(Manager()->IsConnected());
        CSysConfManager settings;
        EXPECT_STREQ(CString(address.c_str()), settings.GetString(SysConfKeys::DefaultIP));
        EXPECT_EQ(0, settings.GetInt(SysConfKeys::LastMode));
        EXPECT_EQ(udp ? 1 : 0, settings.GetInt(SysConfKeys::TcpOrUdp));
        EXPECT_STREQ(L"1-4-0-8", GetCurrentDeviceName());
        ASSERT_FALSE(m_boxes.Boxes().empty());
        EXPECT_STREQ(L"Device connected, click OK to initialization", m_boxes.Boxes().back().text);
        if (udp) {
            EXPECT_EQ((std::vector<std::string>{"<RQZT>", "<UDPS>"}), m_device.Requests(emulator::Transport::Tcp));
            EXPECT_EQ((std::vector<std::string>{"<RQZT>", "<GSTA>", "<RDFN,186>", "<RCOD>"}),
                      m_device.Requests(emulator::Transport::Udp));
        }
        Manager()->Disconnect();
        m_device.Stop();
    }
}

TEST_F(ConnectDialog, OtherDeviceTypeFailsTheCheckAndLeavesTheLinkClosed)
{
    m_device.Modify([](emulator::DeviceState& s) { s.functionCode = 0xB0000001u; });
    ASSERT_TRUE(m_device.Listen(m_address)) << m_device.LastError();
    INT_PTR result = Run([&](DialogDriver& d) {
        TypeAddress(d, IDC_IP_DEVICE, m_address);
        d.Press(IDC_BTN_CONNECT);
        EXPECT_TRUE(m_boxes.WaitForCount(1, 20000));
        ::Sleep(300);
        EXPECT_EQ(L"Connect", d.Text(IDC_BTN_CONNECT));
        ::PostMessageW(d.Handle(), WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_FALSE(Manager()->IsConnected());
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_STREQ(L"Device reading failed, mismatched device type or device powered off!(0xb0000001)",
                 m_boxes.Boxes()[0].text);
    EXPECT_STREQ(L"192.168.1.200", CSysConfManager().GetString(SysConfKeys::DefaultIP));
}

std::atomic<int> g_fixedMode{0};
std::atomic<int> g_fixCalls{0};
void RecordFixedMode(int mode)
{
    g_fixedMode = mode;
    ++g_fixCalls;
}

// Only a connection that stands may decide the wall's work mode: the
// types that would fix it (0xA0 to 2, 0xB0 to 1) fail the device check,
// which accepts only 0xBA, and leave the mode and the operator's switch
// alone, also while the check's box is up; 0xBA connects and leaves them
// to the operator.
TEST_F(ConnectDialog, ARefusedDeviceLeavesTheWorkModeAlone)
{
    struct Case {
        uint32_t function;
        bool connects;
    } const cases[] = {
        {0xA0000001u, false},
        {0xB0000001u, false},
        {0xB1000001u, false},
        {0xBA000001u, true},
    };
    ConnectDialogNeighbours neighbours;
    neighbours.setStatusText = RecordStatus;
    neighbours.fixWorkMode = RecordFixedMode;
    SetConnectDialogNeighbours(neighbours);
    // The lock as the first box of a connection finds it, then the recorder.
    static std::atomic<int> lockAtFirstBox{-1};
    struct LockProbe {
        MessageBoxSink recorder = AfxSetMessageBoxSink(nullptr);
        LockProbe()
        {
            AfxSetMessageBoxSink([this](HWND owner, const CString& text, const CString& caption, UINT type) {
                int expected = -1;
                lockAtFirstBox.compare_exchange_strong(expected, WorkModeFixed.load());
                return recorder(owner, text, caption, type);
            });
        }
        ~LockProbe() { AfxSetMessageBoxSink(recorder); }
    } probe;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.function);
        g_fixedMode = 0;
        g_fixCalls = 0;
        lockAtFirstBox = -1;
        size_t boxesBefore = m_boxes.Count();
        m_device.Modify([&](emulator::DeviceState& s) { s.functionCode = c.function; });
        ASSERT_TRUE(m_device.Listen(m_address)) << m_device.LastError();
        INT_PTR result = Run([&](DialogDriver& d) {
            TypeAddress(d, IDC_IP_DEVICE, m_address);
            d.Press(IDC_BTN_CONNECT);
            EXPECT_TRUE(m_boxes.WaitForCount(boxesBefore + 1, 20000));
            if (!c.connects)
                ::PostMessageW(d.Handle(), WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(c.connects ? IDOK : IDCANCEL, result);
        EXPECT_EQ(c.connects, Manager()->IsConnected());
        EXPECT_EQ(0, g_fixCalls.load());
        EXPECT_EQ(0, lockAtFirstBox.load());
        EXPECT_EQ(0, WorkModeFixed.load());
        Manager()->Disconnect();
        m_device.Stop();
    }
}

// Disconnect closes the link, says so and leaves the dialog open with its
// button reading "Connect"; the ribbon is rebuilt for every user but a
// normal one (level 3).
std::atomic<int> g_rebuilds{0};
std::atomic<int> g_userLevel{2};
TEST_F(ConnectDialog, DisconnectClosesTheLinkAndSaysSo)
{
    ConnectDialogNeighbours neighbours;
    neighbours.setStatusText = RecordStatus;
    neighbours.rebuildDeviceRibbon = [] { ++g_rebuilds; };
    neighbours.userLevel = [] { return g_userLevel.load(); };
    SetConnectDialogNeighbours(neighbours);
    ASSERT_TRUE(m_device.Listen(m_address)) << m_device.LastError();
    for (int level : {2, 3}) {
        SCOPED_TRACE(level);
        g_userLevel = level;
        g_rebuilds = 0;
        ASSERT_TRUE(Manager()->ConnectNetwork(CString(m_address.c_str()), false));
        size_t before = m_boxes.Count();
        INT_PTR result = Run([&](DialogDriver& d) {
            EXPECT_EQ(L"Disconnect", d.Text(IDC_BTN_CONNECT));
            d.Press(IDC_BTN_CONNECT);
            EXPECT_TRUE(m_boxes.WaitForCount(before + 1, 20000));
            EXPECT_TRUE(testsupport::WaitUntil([&] { return d.Text(IDC_BTN_CONNECT) == L"Connect"; }, 10000));
            ::PostMessageW(d.Handle(), WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(IDCANCEL, result);
        EXPECT_FALSE(Manager()->IsConnected());
        ASSERT_EQ(before + 1, m_boxes.Count());
        EXPECT_STREQ(L"Device disconnected", m_boxes.Boxes()[before].text);
        EXPECT_STREQ(L"Disconnect device", m_boxes.Boxes()[before].caption);
        EXPECT_EQ(static_cast<UINT>(MB_ICONINFORMATION), m_boxes.Boxes()[before].type & MB_ICONMASK);
        EXPECT_EQ(level == 3 ? 0 : 1, g_rebuilds.load());
    }
}

// The focused control of the dialog's thread.
HWND FocusOf(HWND dialog)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return ::GetGUIThreadInfo(::GetWindowThreadProcessId(dialog, nullptr), &info) ? info.hwndFocus : nullptr;
}

// Advanced unfolds the section with the processor's network settings read
// (Detect) and its baud rate selected; Update refuses a MAC text of five or
// seven pieces (the MAC text selected and focused) and writes six; a
// refused write and a read of other than 18 values say so.
TEST_F(ConnectDialog, AdvancedDetectAndUpdateTheProcessorsNetworkSettings)
{
    m_device.Modify([](emulator::DeviceState& s) { s.comRate = 4; });
    ConnectTcp();
    auto press = [&](DialogDriver& d, int id) {
        size_t before = m_boxes.Count();
        d.Press(id);
        EXPECT_TRUE(m_boxes.WaitForCount(before + 1, 20000));
        ::Sleep(100);  // the handler's last steps after its box
        return m_boxes.Count() > before ? m_boxes.Boxes()[before] : RecordedMessageBox{};
    };
    Run([&](DialogDriver& d) {
        // Folded when first shown.
        EXPECT_TRUE(testsupport::WaitUntil([&] { return d.Text(IDC_BTN_ADVANCE_NETCFG) == L"Advanced>>"; }, 10000));
        EXPECT_FALSE(::IsWindowVisible(d.Item(IDC_EDIT_MAC)));
        RecordedMessageBox box = press(d, IDC_BTN_ADVANCE_NETCFG);
        EXPECT_STREQ(L"Success in reading network configurations", box.text);
        EXPECT_STREQ(L"Network detection", box.caption);
        EXPECT_TRUE(testsupport::WaitUntil([&] { return ::IsWindowVisible(d.Item(IDC_EDIT_MAC)) != FALSE; }, 10000));
        EXPECT_EQ(L"Advanced<<", d.Text(IDC_BTN_ADVANCE_NETCFG));
        EXPECT_EQ(L"00-1C-2A-30-40-50", std::wstring(d.Text(IDC_EDIT_MAC)));
        EXPECT_EQ(L"192.168.1.100", ShownAddress(d, IDC_IP_NET_IP));
        EXPECT_EQ(L"255.255.255.0", ShownAddress(d, IDC_IP_NET_MASK));
        EXPECT_EQ(L"192.168.1.1", ShownAddress(d, IDC_IP_NET_GATEWAY));
        EXPECT_EQ(3, d.ComboSelection(IDC_COMBO_BAUD));  // processor index 4: 19200

        for (const wchar_t* mac : {L"00-1C-2A-30-40", L"00-1C-2A-30-40-50-60"}) {
            SCOPED_TRACE(testing::Message() << CStringA(mac).GetString());
            d.SetText(IDC_EDIT_MAC, mac);
            m_device.ClearLog();
            box = press(d, IDC_BTN_UPDATE);
            EXPECT_STREQ(L"Invalid inputs, please retry", box.text);
            EXPECT_STREQ(L"Network settings", box.caption);
            DWORD from = 1, to = 0;
            ::SendMessageW(d.Item(IDC_EDIT_MAC), EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                           reinterpret_cast<LPARAM>(&to));
            EXPECT_EQ(0u, from);
            EXPECT_EQ(std::wcslen(mac), to);
            EXPECT_EQ(d.Item(IDC_EDIT_MAC), FocusOf(d.Handle()));
            EXPECT_TRUE(m_device.Requests().empty());
        }

        d.SetText(IDC_EDIT_MAC, L"0a-1b-2c-3d-4e-5f");
        TypeAddress(d, IDC_IP_NET_IP, "10.1.2.3");
        box = press(d, IDC_BTN_UPDATE);
        EXPECT_STREQ(L"Setting success, reboot device to take effect", box.text);
        EXPECT_EQ((std::array<int, 18>{0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 10, 1, 2, 3, 255, 255, 255, 0, 192, 168, 1,
                                       1}),
                  m_device.State().networkAfterRestart);

        m_device.Misbehave("WNET", emulator::Misbehaviour().NotSupported(), 1);
        EXPECT_STREQ(L"Setting failed", press(d, IDC_BTN_UPDATE).text);
        m_device.Misbehave("RNET", emulator::Misbehaviour().Reply("<RNET,0,28,42,48,64,80,192,168,1,100,255,255,255,0,"
                                                                  "192,168,1>"),
                           1);
        box = press(d, IDC_BTN_DETECT);
        EXPECT_STREQ(L"Error! Failed in reading network configurations", box.text);
        EXPECT_STREQ(L"Network detection", box.caption);
        EXPECT_EQ(L"0a-1b-2c-3d-4e-5f", std::wstring(d.Text(IDC_EDIT_MAC)));  // left as it was

        // Folding again reads nothing.
        m_device.ClearLog();
        d.Click(IDC_BTN_ADVANCE_NETCFG);
        EXPECT_FALSE(::IsWindowVisible(d.Item(IDC_EDIT_MAC)));
        EXPECT_TRUE(m_device.Requests().empty());
        ::PostMessageW(d.Handle(), WM_COMMAND, IDCANCEL, 0);
    });
}

// The UDP search lists the processors answering "<RNET>" with exactly 19
// fields, each with the kind its "<RDFN>" answer gives; a reply of 18 or
// 20 fields adds no row.
TEST_F(ConnectDialog, UdpSearchListsOnlyWholeReplies)
{
    unsigned v[4] = {};
    ASSERT_EQ(4, std::sscanf(m_address.c_str(), "%u.%u.%u.%u", &v[0], &v[1], &v[2], &v[3]));
    m_device.Modify([&](emulator::DeviceState& s) {
        s.functionCode = 0xB0000001u;
        for (int i = 0; i < 4; ++i)
            s.network[6 + i] = static_cast<int>(v[i]);  // the reply names the emulator's own address
    });
    ASSERT_TRUE(m_device.Listen(m_address, ProcessorEmulator::ListenMode::TcpAndUdp)) << m_device.LastError();
    SetDiscoveryLocalAddress("127.0.0.1");
    SetBroadcastAddress(m_address);
    const std::string whole = "<RNET,0,28,42,48,64,80," + std::to_string(v[0]) + "," + std::to_string(v[1]) + "," +
                              std::to_string(v[2]) + "," + std::to_string(v[3]) + ",255,255,255,0,192,168,1,1";
    const struct {
        const char* name;
        std::string reply;  // empty: as the emulator answers
        int rows;
    } cases[] = {
        {"18 fields", whole.substr(0, whole.rfind(',')) + ">", 0},
        {"20 fields", whole + ",9>", 0},
        {"19 fields", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.reply.empty())
            m_device.Misbehave("RNET", emulator::Misbehaviour().Reply(c.reply), 1);
        size_t before = m_boxes.Count();
        Run([&](DialogDriver& d) {
            d.Press(IDC_BTN_SEARCH);
            EXPECT_TRUE(m_boxes.WaitForCount(before + 1, 30000));
            ::Sleep(200);
            HWND list = d.Item(IDC_LIST_DEVICES);
            ASSERT_EQ(c.rows, ListView_GetItemCount(list));
            if (c.rows == 1) {
                std::vector<std::wstring> row;
                for (int column = 0; column < 5; ++column) {
                    wchar_t text[64] = {};
                    ListView_GetItemText(list, 0, column, text, 64);
                    row.push_back(text);
                }
                const std::wstring ip(m_address.begin(), m_address.end());
                EXPECT_EQ((std::vector<std::wstring>{L"1", ip, L"255.255.255.0", L"00-1C-2A-30-40-50",
                                                     L"Ostrelle device"}),
                          row);
            }
            ::PostMessageW(d.Handle(), WM_COMMAND, IDCANCEL, 0);
        });
        ASSERT_EQ(before + 1, m_boxes.Count());
        EXPECT_STREQ(L"Detection finished", m_boxes.Boxes()[before].text);
    }
    SetDiscoveryLocalAddress("");
    SetBroadcastAddress("");
}

// The scan with a prober answering two loopback hosts fills the list with
// the one processor (hosts .12 and .13: the discovery tests, which may run
// at the same time, listen on .2 to .5); the dialog looks right in English and Chinese.
TEST_F(ConnectDialog, ScanFillsTheListAndScreenshots)
{
    ProcessorEmulator other;
    other.Modify([](emulator::DeviceState& s) { s.modelCode = 1500; });
    ASSERT_TRUE(m_device.Listen("127.0.0.12")) << m_device.LastError();
    ASSERT_TRUE(other.Listen("127.0.0.13")) << other.LastError();
    class Prober : public CArpProber {
        bool Probe(ULONG destination, ULONG, unsigned char (&mac)[6]) override
        {
            unsigned last = destination >> 24;
            unsigned char bytes[6] = {0x00, 0x1c, 0x2a, 0xab, 0xcd, static_cast<unsigned char>(last)};
            std::memcpy(mac, bytes, 6);
            return last == 12 || last == 13;
        }
    } prober;
    SetArpProber(&prober);
    SetDiscoveryLocalAddress("127.0.0.1");
    for (const wchar_t* language : {L"ENG", L"CHN"}) {
        UseLanguage(language);
        m_boxes.QueueAnswer(IDOK);
        Run([&](DialogDriver& d) {
            d.Press(IDC_BTN_SCAN);
            EXPECT_TRUE(m_boxes.WaitForCount(m_boxes.Count() + 1, 30000));
            ::Sleep(300);
            HWND list = d.Item(IDC_LIST_DEVICES);
            EXPECT_EQ(1, ListView_GetItemCount(list));
            wchar_t text[64] = {};
            ListView_GetItemText(list, 0, 1, text, 64);
            EXPECT_STREQ(L"127.0.0.12", text);
            ListView_GetItemText(list, 0, 3, text, 64);
            EXPECT_STREQ(L"00-1C-2A-AB-CD-0C", text);
            // A double-click copies the row into the address fields.
            NMITEMACTIVATE activate = {};
            activate.hdr.hwndFrom = list;
            activate.hdr.idFrom = IDC_LIST_DEVICES;
            activate.hdr.code = NM_DBLCLK;
            activate.iItem = 0;
            ::SendMessageW(d.Handle(), WM_NOTIFY, IDC_LIST_DEVICES, reinterpret_cast<LPARAM>(&activate));
            EXPECT_EQ(L"127.0.0.12", ShownAddress(d, IDC_IP_DEVICE));
            EXPECT_EQ(L"127.0.0.12", ShownAddress(d, IDC_IP_NET_IP));
            EXPECT_EQ(L"255.255.255.0", ShownAddress(d, IDC_IP_NET_MASK));
            EXPECT_EQ(L"00-1C-2A-AB-CD-0C", std::wstring(d.Text(IDC_EDIT_MAC)));
            ::RedrawWindow(d.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            ::Sleep(300);  // the address edits repaint on the dialog's thread
            testsupport::SaveScreenshot(d.Handle(), std::string("connect_dialog_") + (language[0] == L'E' ? "eng" : "chn"));
            EXPECT_EQ(std::vector<std::string>{}, testsupport::LayoutProblems(d.Handle()));
            ::PostMessageW(d.Handle(), WM_COMMAND, IDCANCEL, 0);
        });
    }
    SetArpProber(nullptr);
    SetDiscoveryLocalAddress("");
}

// The machine's serial ports as the system lists them: names that are not
// listed yet are added for the test's lifetime (a pty mapped into Wine as a
// COM port has a device but no entry of its own).
class RegisteredComPorts {
public:
    explicit RegisteredComPorts(const std::vector<std::wstring>& ports)
    {
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr, REG_OPTION_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &m_key, nullptr) != ERROR_SUCCESS)
            return;
        CString listed;
        CCommunicateCore::EnumerateComPortsFrom(m_key, listed);
        listed += L",";
        for (const std::wstring& port : ports) {
            if (listed.Find((L"," + port + L",").c_str()) >= 0)
                continue;
            std::wstring name = L"\\Device\\OrvantaTest" + std::to_wstring(::GetCurrentProcessId()) + port;
            RegSetValueExW(m_key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(port.c_str()),
                           static_cast<DWORD>((port.size() + 1) * sizeof(wchar_t)));
            m_names.push_back(name);
        }
    }
    ~RegisteredComPorts()
    {
        for (const std::wstring& name : m_names)
            RegDeleteValueW(m_key, name.c_str());
        if (m_key)
            RegCloseKey(m_key);
    }
    bool Ready() const { return m_key != nullptr; }

private:
    HKEY m_key = nullptr;
    std::vector<std::wstring> m_names;
};

std::vector<std::wstring> ComboItems(const DialogDriver& d, int id)
{
    std::vector<std::wstring> items;
    HWND combo = d.Item(id);
    int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[64] = {};
        ::SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

class SerialConnectDialog : public ConnectDialog {
protected:
    void SetUp() override
    {
        ConnectDialog::SetUp();
        if (!RunningUnderWine())
            GTEST_SKIP() << "serial pairs are socat ptys mapped into Wine";
        ASSERT_TRUE(m_line.Ready()) << m_line.Error();
        std::string portA = m_line.PortA();
        m_ports = std::make_unique<RegisteredComPorts>(
            std::vector<std::wstring>{L"COM3", L"COM1", std::wstring(portA.begin(), portA.end())});
        ASSERT_TRUE(m_ports->Ready());
    }
    void TearDown() override
    {
        m_ports.reset();
        ConnectDialog::TearDown();
    }
    // Selects the pair's end A in the port list.
    void SelectPortA(DialogDriver& d)
    {
        std::string portA = m_line.PortA();
        std::vector<std::wstring> items = ComboItems(d, IDC_COMBO_COM);
        auto at = std::find(items.begin(), items.end(), std::wstring(portA.begin(), portA.end()));
        ASSERT_NE(items.end(), at);
        d.SelectComboItem(IDC_COMBO_COM, static_cast<int>(at - items.begin()));
    }

    emulator::SerialPair m_line;
    std::unique_ptr<RegisteredComPorts> m_ports;
};

// The port list is sorted by name and the last entry is selected; a serial
// connection at the stored rate (115200) checks the device on the line and
// stores the serial kind.
TEST_F(SerialConnectDialog, ListsThePortsAndConnectsOverTheSerialLine)
{
    ASSERT_TRUE(m_device.OpenSerial(m_line.PortB())) << m_device.LastError();
    INT_PTR result = Run([&](DialogDriver& d) {
        std::vector<std::wstring> items = ComboItems(d, IDC_COMBO_COM);
        auto place = [&](const wchar_t* name) { return std::find(items.begin(), items.end(), name) - items.begin(); };
        EXPECT_LT(place(L"COM1"), place(L"COM3"));
        EXPECT_LT(place(L"COM3"), static_cast<std::ptrdiff_t>(items.size()));
        EXPECT_EQ(static_cast<int>(items.size()) - 1, d.ComboSelection(IDC_COMBO_COM));
        EXPECT_EQ(L"115200", std::wstring(d.Text(IDC_EDIT_CUR_BAUD)));
        SelectPortA(d);
        d.SetCheck(IDC_RADIO_SERIAL, true);
        d.Press(IDC_BTN_CONNECT);
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_TRUE(Manager()->IsConnected());
    EXPECT_EQ(115200u, Manager()->GetSerialLink().GetDcb().BaudRate);
    EXPECT_EQ((std::vector<std::string>{"<RQZT>", "<GSTA>", "<RDFN,186>", "<RCOD>"}),
              m_device.Requests(emulator::Transport::Serial));
    EXPECT_EQ(1, CSysConfManager().GetInt(SysConfKeys::LastMode));
    EXPECT_EQ(1408, Manager()->ReadModelCode());  // the link stays open after OK
}

// Without a link the baud change finds the processor's rate by trying the
// rates in turn on the serial line, with fast polling: a silent line fails
// all seven within a few seconds (normal polling would take 35 s); an
// answering processor takes the new rate. The port is closed either way.
TEST_F(SerialConnectDialog, BaudChangeWithoutLinkTriesTheRatesAndClosesThePort)
{
    for (bool answering : {false, true}) {
        SCOPED_TRACE(answering ? "answering" : "silent");
        if (answering) {
            ASSERT_TRUE(m_device.OpenSerial(m_line.PortB())) << m_device.LastError();
        }
        size_t before = m_boxes.Count();
        std::chrono::milliseconds took{0};
        Run([&](DialogDriver& d) {
            SelectPortA(d);
            d.SelectComboItem(IDC_COMBO_BAUD, 2);  // 9600
            auto start = std::chrono::steady_clock::now();
            d.Press(IDC_BTN_APPLY_BAUD);
            EXPECT_TRUE(m_boxes.WaitForCount(before + 1, 30000));
            took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            ::Sleep(200);
            if (answering) {
                EXPECT_EQ(L"9600", std::wstring(d.Text(IDC_EDIT_CUR_BAUD)));
            }
            ::PostMessageW(d.Handle(), WM_COMMAND, IDCANCEL, 0);
        });
        ASSERT_EQ(before + 1, m_boxes.Count());
        EXPECT_STREQ(answering ? L"Baud rate modification success" : L"Baud rate modification failed",
                     m_boxes.Boxes().back().text);
        EXPECT_FALSE(Manager()->GetSerialLink().IsOpen());
        EXPECT_FALSE(Manager()->IsConnected());
        if (answering) {
            EXPECT_EQ(3, m_device.State().comRate);
            EXPECT_EQ(9600, CSysConfManager().GetInt(SysConfKeys::LastComRate));
        } else {
            EXPECT_LT(took.count(), 8000);
            EXPECT_EQ(115200, CSysConfManager().GetInt(SysConfKeys::LastComRate));
        }
    }
}

TEST_F(ConnectDialog, NoticeEndsWithItsButton)
{
    for (int button : {IDOK, IDCANCEL}) {
        std::atomic<INT_PTR> result{-2};
        testsupport::ModalDialogThread ui;
        HWND hDlg = ui.Start(IDD_CONNECT_NOTICE, [&] {
            CDlgConnectNotice notice;
            result = notice.DoModal();
        });
        ASSERT_NE(nullptr, hDlg);
        if (button == IDOK)
            testsupport::SaveScreenshot(hDlg, "connect_notice");
            EXPECT_EQ(std::vector<std::string>{}, testsupport::LayoutProblems(hDlg));
        DialogDriver(hDlg).Press(button);
        ui.Close(button);
        EXPECT_EQ(button, result.load());
    }
}

} // namespace
