// Window tests of the connection dialog and the connection notice: the
// dialog runs modally on a worker thread and the test drives it as a user
// would, against the emulator on the test's own loopback address.
#include "link/ConnectConfigDlg.h"
#include "link/DeviceDiscovery.h"
#include "link/DlgConnectNotice.h"
#include "app/SysConfManager.h"
#include "res/connect_ids.h"
#include "tests/link/link_fixture.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/screenshot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

using emulator::ProcessorEmulator;
using testsupport::DialogDriver;

std::atomic<int> g_statusCalls{0};
bool RecordStatus(const CString&)
{
    // The increment runs on whichever thread reports a status, and the dialog lives on a worker
    // thread, so the counter is atomic.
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
        // A default-constructed set replaces the one from SetUp, so RecordStatus does not stay
        // installed for tests of other fixtures.
        SetConnectDialogNeighbours(ConnectDialogNeighbours{});
        LinkTest::TearDown();
    }

    // Runs the dialog, lets "drive" act on it, and returns its result.
    template <class Drive>
    INT_PTR Run(Drive drive)
    {
        // Starts at -2, which is neither a button id nor the -1 that DoModal returns on failure,
        // so a result that was never written stands out.
        std::atomic<INT_PTR> result{-2};
        // DoModal blocks its thread until the dialog closes, so the dialog is built and run on a
        // worker while the test thread drives it.
        std::thread ui([&] {
            CConnectConfigDlg dlg;
            result = dlg.DoModal();
        });
        HWND hDlg = testsupport::WaitForDialog(IDD_CONNECT_CONFIG);
        // A fatal assertion cannot be used in a function that returns a value, and leaving early
        // would destroy a joinable thread, which ends the process.
        EXPECT_NE(nullptr, hDlg);
        if (hDlg) {
            DialogDriver driver(hDlg);
            drive(driver);
            // If "drive" leaves the dialog open for 20 seconds, a posted cancel ends it; the join
            // below can then return, and a test expecting IDOK fails instead of hanging.
            if (!testsupport::WaitForClose(hDlg, 20000))
                ::PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
        }
        // The window is gone before DoModal returns and the result is stored, so only the join
        // makes the value final.
        ui.join();
        return result.load();
    }
};

TEST_F(ConnectDialog, ConnectsChecksAndStoresTheChoice)
{
    for (bool udp : {false, true}) {
        SCOPED_TRACE(udp ? "UDP" : "TCP");
        m_device.ClearLog();
        // The UDP pass needs both listeners, because the dialog opens the exchange over TCP and
        // switches with "<UDPS>".
        ASSERT_TRUE(m_device.Listen(m_address, udp ? ProcessorEmulator::ListenMode::TcpAndUdp
                                                   : ProcessorEmulator::ListenMode::Tcp))
            << m_device.LastError();
        INT_PTR result = Run([&](DialogDriver& d) {
            d.SetText(IDC_IP_DEVICE, CString(m_address.c_str()));
            d.SetCheck(IDC_RADIO_NET, true);
            d.SetCheck(udp ? IDC_RADIO_UDP : IDC_RADIO_TCP, true);
            d.Press(IDC_BTN_CONNECT);
        });
        EXPECT_EQ(IDOK, result);
        EXPECT_TRUE(Manager()->IsConnected());
        CSysConfManager settings;
        EXPECT_STREQ(CString(m_address.c_str()), settings.GetString(SysConfKeys::DefaultIP));
        EXPECT_EQ(0, settings.GetInt(SysConfKeys::LastMode));
        EXPECT_EQ(udp ? 1 : 0, settings.GetInt(SysConfKeys::TcpOrUdp));
        EXPECT_STREQ(L"1-4-0-8", GetCurrentDeviceName());
        // Guards back(), which is undefined on an empty list. The last box is taken because
        // nothing in the loop clears the boxes of the TCP pass.
        ASSERT_FALSE(m_boxes.Boxes().empty());
        EXPECT_STREQ(L"Device connected, click OK to initialization", m_boxes.Boxes().back().text);
        if (udp) {
            EXPECT_EQ((std::vector<std::string>{"<RQZT>", "<UDPS>"}), m_device.Requests(emulator::Transport::Tcp));
            EXPECT_EQ((std::vector<std::string>{"<RQZT>", "<GSTA>", "<RDFN,186>", "<RCOD>"}),
                      m_device.Requests(emulator::Transport::Udp));
        }
        // Both passes share one fixture, so the link and the listener are closed here for the next
        // pass to start afresh on the same address.
        Manager()->Disconnect();
        m_device.Stop();
    }
}

TEST_F(ConnectDialog, OtherDeviceTypeFailsTheCheckAndLeavesTheLinkClosed)
{
    // The unmodified emulator reports 0xBA000001 (-1174405119 as a signed int), so only the top
    // byte, the device type, differs here.
    m_device.Modify([](emulator::DeviceState& s) { s.functionCode = 0xB0000001u; });
    ASSERT_TRUE(m_device.Listen(m_address)) << m_device.LastError();
    INT_PTR result = Run([&](DialogDriver& d) {
        d.SetText(IDC_IP_DEVICE, CString(m_address.c_str()));
        d.Press(IDC_BTN_CONNECT);
        EXPECT_TRUE(m_boxes.WaitForCount(1, 20000));
        ::Sleep(300);
        // The button reads "Connect" again and the dialog stays open after the failure, so the
        // test has to cancel it itself.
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

// The scan with a prober answering two loopback hosts fills the list with
// the one processor; the dialog looks right in English and Chinese.
TEST_F(ConnectDialog, ScanFillsTheListAndScreenshots)
{
    ProcessorEmulator other;
    other.Modify([](emulator::DeviceState& s) { s.modelCode = 1500; });
    ASSERT_TRUE(m_device.Listen("127.0.0.2")) << m_device.LastError();
    ASSERT_TRUE(other.Listen("127.0.0.3")) << other.LastError();
    class Prober : public CArpProber {
        bool Probe(ULONG destination, ULONG, unsigned char (&mac)[6]) override
        {
            unsigned last = destination >> 24;
            unsigned char bytes[6] = {0x00, 0x1c, 0x2a, 0xab, 0xcd, static_cast<unsigned char>(last)};
            std::memcpy(mac, bytes, 6);
            return last == 2 || last == 3;
        }
    } prober;
    SetArpProber(&prober);
    SetDiscoveryLocalAddress("127.0.0.1");
    for (const wchar_t* language : {L"ENG", L"CHN"}) {
        UseLanguage(language);
        // Queued before the dialog runs, so the answer is ready when the scan's message box
        // appears.
        m_boxes.QueueAnswer(IDOK);
        Run([&](DialogDriver& d) {
            d.Press(IDC_BTN_SCAN);
            EXPECT_TRUE(m_boxes.WaitForCount(m_boxes.Count() + 1, 30000));
            ::Sleep(300);
            HWND list = d.Item(IDC_LIST_DEVICES);
            EXPECT_EQ(1, ListView_GetItemCount(list));
            wchar_t text[64] = {};
            ListView_GetItemText(list, 0, 1, text, 64);
            EXPECT_STREQ(L"127.0.0.2", text);
            ListView_GetItemText(list, 0, 3, text, 64);
            EXPECT_STREQ(L"00-1C-2A-AB-CD-02", text);
            testsupport::SaveScreenshot(d.Handle(), std::string("connect_dialog_") + (language[0] == L'E' ? "eng" : "chn"));
            ::PostMessageW(d.Handle(), WM_COMMAND, IDCANCEL, 0);
        });
    }
    // The prober is a local object and this fixture's TearDown does not reset it, so the pointer
    // must be withdrawn before the test returns.
    SetArpProber(nullptr);
    SetDiscoveryLocalAddress("");
}

TEST_F(ConnectDialog, NoticeEndsWithItsButton)
{
    for (int button : {IDOK, IDCANCEL}) {
        std::atomic<INT_PTR> result{-2};
        std::thread ui([&] {
            CDlgConnectNotice notice;
            result = notice.DoModal();
        });
        HWND hDlg = testsupport::WaitForDialog(IDD_CONNECT_NOTICE);
        ASSERT_NE(nullptr, hDlg);
        // One picture is enough, and it must be taken before the press closes the window.
        if (button == IDOK)
            testsupport::SaveScreenshot(hDlg, "connect_notice");
        DialogDriver(hDlg).Press(button);
        ui.join();
        EXPECT_EQ(button, result.load());
    }
}

} // namespace
