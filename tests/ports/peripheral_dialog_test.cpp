// Window tests of the 3D sync card settings and the IP card settings against
// the emulated processor: tabs per cached channel, the page's fill, the
// frames each change sends and what the cache keeps; the IP cards listed by
// "RDID", their settings written with "WNET" per ticked row, and a cell that
// is not an address marked failed without a frame (screenshots).
#include "device/CtrlCard.h"
#include "device/InputManager.h"
#include "ports/Dlg3DSync.h"
#include "ports/DlgIpCardSet.h"
#include "res/peripherals_ids.h"
#include "tests/device/device_fixture.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace {

using Frames = std::vector<std::string>;

std::wstring WindowText(HWND window)
{
    wchar_t text[512] = {};
    ::GetWindowTextW(window, text, 512);
    return text;
}

void SendCommand(HWND dialog, int id, int code)
{
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

// ---- 3D sync card settings

// Two 3D-sync cards: channel 1 in output mode 2 with edge 1, channel 2 in
// mode 3 with source 3.
const char k3dSyncDevice[] = R"(card slot=2 type=3dsync
card slot=3 type=3dsync
)";

class ThreeDSyncDialog : public devicetest::DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        Connect(k3dSyncDevice);
        m_device->Modify([](emulator::DeviceState& state) {
            int n = 0;
            for (emulator::Card& card : state.chassis.cards) {
                if (card.type != emulator::kCard3dSync)
                    continue;
                emulator::Sync3dPort& s = card.sync3d;
                if (n++ == 0) {
                    s.version = 0x21, s.outputMode = 2, s.syncEdge = 1, s.outputDelay = 0, s.inputSource = 1;
                } else {
                    s.version = 0x22, s.inputSignal = 0, s.outputMode = 3, s.pulseWidth = 40, s.inputSource = 3;
                    s.outputDelay = 12;
                }
            }
        });
        Get3dSyncPortManager()->ReadPorts();
        ASSERT_EQ(2, Get3dSyncPortManager()->m_ports.GetSize());
        m_device->ClearLog();
    }

    static tag3dSyncPort& Cached(int channel) { return Get3dSyncPortManager()->m_ports[channel - 1]; }
};

TEST_F(ThreeDSyncDialog, TabsPageAndChanges)
{
    CDlg3DSync dialog;
    ASSERT_TRUE(dialog.Create(CDlg3DSync::IDD));
    CDlg3DsyncPort* page = dialog.GetPage();
    ASSERT_NE(nullptr, page);
    HWND tab = ::GetDlgItem(dialog.GetSafeHwnd(), IDC_3D_SYNC_TAB);
    ASSERT_EQ(2, TabCtrl_GetItemCount(tab));
    wchar_t text[64] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 64;
    TabCtrl_GetItem(tab, 1, &item);
    EXPECT_STREQ(L"3D sync source channel2", text);
    // The page's own opening ran Detection on channel 1.
    EXPECT_EQ((Frames{"<1T,GSYS>", "<1T,GSYP>"}), Requests());

    // Channel 1, mode 2: no pulse width, the edge list on.
    HWND hPage = page->GetSafeHwnd();
    EXPECT_EQ(L"0X21", WindowText(page->m_version));
    EXPECT_EQ(L"have signal", WindowText(page->m_signal));
    EXPECT_EQ(0, page->m_source.GetCurSel());  // value 1 is the first item
    EXPECT_EQ(2, page->m_mode.GetCurSel());
    EXPECT_EQ(L"", WindowText(page->m_width));
    EXPECT_FALSE(page->m_width.IsWindowEnabled());
    EXPECT_TRUE(page->m_edge.IsWindowEnabled());
    EXPECT_EQ(1, page->m_edge.GetCurSel());

    // The first source item and output mode 3: source value 1.
    dialog.ShowWindow(SW_SHOW);
    page->m_source.SetCurSel(0);
    page->m_mode.SetCurSel(3);
    m_device->ClearLog();
    SendCommand(hPage, IDC_3D_APPLY_MODE, BN_CLICKED);
    EXPECT_EQ((Frames{"<1T,SSYM,1,3>"}), Requests());
    EXPECT_EQ(3, Cached(1).outputMode);
    EXPECT_TRUE(page->m_width.IsWindowEnabled());
    EXPECT_FALSE(page->m_edge.IsWindowEnabled());
    // The second item is value 0.
    page->m_source.SetCurSel(1);
    m_device->ClearLog();
    SendCommand(hPage, IDC_3D_APPLY_MODE, BN_CLICKED);
    EXPECT_EQ((Frames{"<1T,SSYM,0,3>"}), Requests());

    // Delay and width apply: in mode 3 both are sent.
    page->m_delay.SetWindowText(L"25");
    page->m_width.SetWindowText(L"60");
    m_device->ClearLog();
    SendCommand(hPage, IDC_3D_APPLY_DELAY, BN_CLICKED);
    EXPECT_EQ((Frames{"<1T,SSYD,25>", "<1T,SSYW,60>"}), Requests());
    EXPECT_EQ(25, Cached(1).outputDelay);
    EXPECT_EQ(60, Cached(1).pulseWidth);
    testsupport::PumpFor(200);
    testsupport::SaveScreenshot(dialog.GetSafeHwnd(), "3d_sync_settings");

    // Tab 2 shows the cached channel 2 and addresses it from now on.
    TabCtrl_SetCurSel(tab, 1);
    NMHDR change{tab, IDC_3D_SYNC_TAB, static_cast<UINT>(TCN_SELCHANGE)};
    ::SendMessageW(dialog.GetSafeHwnd(), WM_NOTIFY, IDC_3D_SYNC_TAB, reinterpret_cast<LPARAM>(&change));
    EXPECT_EQ(2, page->m_nPort);
    EXPECT_EQ(3, page->m_source.GetCurSel());  // value 3: "BNCoutSYN2(3D VESION)"
    EXPECT_EQ(L"zero input", WindowText(page->m_signal));
    EXPECT_EQ(L"40", WindowText(page->m_width));

    // The cached polarity sends nothing; another one sends "SSYV".
    m_device->ClearLog();
    page->m_polarity.SetCurSel(0);
    SendCommand(hPage, IDC_3D_POLARITY, CBN_SELCHANGE);
    EXPECT_TRUE(Requests().empty());
    page->m_polarity.SetCurSel(1);
    SendCommand(hPage, IDC_3D_POLARITY, CBN_SELCHANGE);
    EXPECT_EQ((Frames{"<2T,SSYV,1>"}), Requests());
    EXPECT_EQ(1, Cached(2).outputInverted);

    // Spin the delay: up adds one, down at 0 stays at 0.
    auto spin = [&](int id, int delta) {
        NMUPDOWN notice{};
        notice.hdr = {::GetDlgItem(hPage, id), static_cast<UINT_PTR>(id), static_cast<UINT>(UDN_DELTAPOS)};
        notice.iDelta = delta;
        return ::SendMessageW(hPage, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&notice));
    };
    m_device->ClearLog();
    EXPECT_EQ(0, spin(IDC_3D_DELAY_SPIN, -1));
    EXPECT_EQ(L"13", WindowText(page->m_delay));
    page->m_delay.SetWindowText(L"0");
    spin(IDC_3D_DELAY_SPIN, 1);
    EXPECT_EQ((Frames{"<2T,SSYD,13>", "<2T,SSYD,0>"}), Requests());
    EXPECT_EQ(0, Cached(2).outputDelay);
    // Up from the largest int stays there rather than wrapping to a negative
    // delay (the link writes a value past 16 bits as its two halves).
    page->m_delay.SetWindowText(L"2147483647");
    m_device->ClearLog();
    spin(IDC_3D_DELAY_SPIN, -1);
    EXPECT_EQ((Frames{"<2T,SSYD,65535.32767>"}), Requests());
    EXPECT_EQ(L"2147483647", WindowText(page->m_delay));

    // A refused change: the message, the old value back, the cache as it was.
    m_device->Misbehave("SSYW", emulator::Misbehaviour().Error(3));
    spin(IDC_3D_WIDTH_SPIN, -1);
    EXPECT_EQ(L"40", WindowText(page->m_width));
    EXPECT_EQ(40, Cached(2).pulseWidth);
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_EQ(CString(L"Apply failed"), m_boxes.Boxes()[0].text);
    EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), m_boxes.Boxes()[0].type & MB_ICONMASK);

    // Detection reads the channel again without touching the cache.
    m_device->ClearLog();
    SendCommand(hPage, IDC_3D_DETECT, BN_CLICKED);
    EXPECT_EQ((Frames{"<2T,GSYS>", "<2T,GSYP>"}), Requests());
    dialog.DestroyWindow();
}

TEST_F(ThreeDSyncDialog, EmptyCacheShowsOnePageThatSendsNothing)
{
    Get3dSyncPortManager()->m_ports.RemoveAll();
    CDlg3DSync dialog;
    ASSERT_TRUE(dialog.Create(CDlg3DSync::IDD));
    CDlg3DsyncPort* page = dialog.GetPage();
    EXPECT_EQ(0, TabCtrl_GetItemCount(::GetDlgItem(dialog.GetSafeHwnd(), IDC_3D_SYNC_TAB)));
    EXPECT_EQ(0, page->m_mode.GetCurSel());
    for (int id : {IDC_3D_APPLY_MODE, IDC_3D_APPLY_DELAY, IDC_3D_DETECT})
        SendCommand(page->GetSafeHwnd(), id, BN_CLICKED);
    EXPECT_TRUE(Requests().empty());
    dialog.DestroyWindow();
}

// ---- IP card settings

// Input cards 1 and 2; only card 2 is an IP input card.
const char kIpDevice[] = R"(chassis 2x5
card slot=2 type=input ports=4 id=0x7011
card slot=3 type=input ports=4 id=28753
)";

class IpCardDialog : public devicetest::DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        Connect(kIpDevice);
        ASSERT_TRUE(GetCtrlCard()->Refresh());
        ASSERT_EQ(2, GetCtrlCard()->GetInputCardCount());
        GetInputManager()->ReadWallInputs();
        m_device->ClearLog();
    }

    static std::wstring Cell(HWND list, int row, int column)
    {
        wchar_t text[128] = {};
        ListView_GetItemText(list, row, column, text, 128);
        return text;
    }
    static COLORREF RowBack(CDlgIpCardSet& dialog, int row)
    {
        CKitListBase::ROWCOLOR* colour = dialog.GetList().FindRowColor(row);
        return colour ? colour->crBack : CLR_NONE;
    }
};

TEST_F(IpCardDialog, ListsIpCardsAndWritesTheTickedRow)
{
    CDlgIpCardSet dialog;
    ASSERT_TRUE(dialog.Create(CDlgIpCardSet::IDD));
    HWND list = dialog.GetList().GetSafeHwnd();
    EXPECT_EQ((Frames{"<1P,RDID>", "<2P,RDID>", "<2P,RNET>"}), Requests());
    ASSERT_EQ(1, ListView_GetItemCount(list));
    EXPECT_EQ(L"1", Cell(list, 0, 0));
    // Named after the card's first input, number 4 x 2 - 3.
    ASSERT_NE(nullptr, GetInputManager()->GetPortNameByNumber(5));
    EXPECT_EQ(std::wstring(GetInputManager()->GetPortNameByNumber(5)), Cell(list, 0, 1));
    EXPECT_FALSE(Cell(list, 0, 1).empty());
    EXPECT_EQ(L"192.168.1.110", Cell(list, 0, 2));
    EXPECT_EQ(L"192.168.1.1", Cell(list, 0, 3));
    EXPECT_EQ(L"255.255.255.0", Cell(list, 0, 4));
    EXPECT_EQ(L"00-1C-2A-31-41-51", Cell(list, 0, 5));
    EXPECT_EQ(2, dialog.GetCardNumbers()[0]);
    EXPECT_EQ(LVIS_SELECTED, ListView_GetItemState(list, 0, LVIS_SELECTED));

    // Not ticked: nothing is written.
    m_device->ClearLog();
    SendCommand(dialog.GetSafeHwnd(), IDC_IP_CARD_APPLY, BN_CLICKED);
    EXPECT_TRUE(Requests("WNET").empty());

    ListView_SetItemText(list, 0, 2, const_cast<wchar_t*>(L"192.168.1.20"));
    ListView_SetCheckState(list, 0, TRUE);
    SendCommand(dialog.GetSafeHwnd(), IDC_IP_CARD_APPLY, BN_CLICKED);
    EXPECT_EQ((Frames{"<2P,WNET,0,28,42,49,65,81,192,168,1,20,255,255,255,0,192,168,1,1>"}), Requests("WNET"));
    EXPECT_EQ(L"Success!", Cell(list, 0, 6));
    EXPECT_EQ(RGB(100, 100, 255), RowBack(dialog, 0));
    ASSERT_EQ(2u, m_boxes.Count());
    EXPECT_EQ(CString(L"Update done!"), m_boxes.Boxes()[1].text);
    EXPECT_EQ(CString(L"Apply"), m_boxes.Boxes()[1].caption);
    dialog.ShowWindow(SW_SHOW);
    testsupport::PumpFor(200);
    testsupport::SaveScreenshot(dialog.GetSafeHwnd(), "ip_card_settings");

    // An address of three numbers goes with 0 in its last slot.
    m_device->ClearLog();
    ListView_SetItemText(list, 0, 2, const_cast<wchar_t*>(L"192.168.1"));
    SendCommand(dialog.GetSafeHwnd(), IDC_IP_CARD_APPLY, BN_CLICKED);
    EXPECT_EQ((Frames{"<2P,WNET,0,28,42,49,65,81,192,168,1,0,255,255,255,0,192,168,1,1>"}), Requests("WNET"));

    // A malformed address fails the row and sends nothing; so does a
    // refused write.
    m_device->ClearLog();
    ListView_SetItemText(list, 0, 2, const_cast<wchar_t*>(L"192..1.20"));
    SendCommand(dialog.GetSafeHwnd(), IDC_IP_CARD_APPLY, BN_CLICKED);
    EXPECT_TRUE(Requests("WNET").empty());
    EXPECT_EQ(L"Failed!", Cell(list, 0, 6));
    EXPECT_EQ(RGB(255, 0, 0), RowBack(dialog, 0));
    // Without the selection the row shows its colour.
    ListView_SetItemState(list, 0, 0, LVIS_SELECTED | LVIS_FOCUSED);
    testsupport::PumpFor(200);
    testsupport::SaveScreenshot(dialog.GetSafeHwnd(), "ip_card_settings_failed");

    ListView_SetItemText(list, 0, 2, const_cast<wchar_t*>(L"192.168.1.21"));
    m_device->Misbehave("WNET", emulator::Misbehaviour().Error(2));
    SendCommand(dialog.GetSafeHwnd(), IDC_IP_CARD_APPLY, BN_CLICKED);
    EXPECT_EQ(1u, Requests("WNET").size());
    EXPECT_EQ(L"Failed!", Cell(list, 0, 6));
    EXPECT_EQ(5u, m_boxes.Count());
    dialog.DestroyWindow();
}

TEST_F(IpCardDialog, NoIpCardShowsAnEmptyList)
{
    m_device->Modify([](emulator::DeviceState& state) {
        for (emulator::Card& card : state.chassis.cards)
            card.id = 0x7011;
    });
    CDlgIpCardSet dialog;
    ASSERT_TRUE(dialog.Create(CDlgIpCardSet::IDD));
    EXPECT_EQ(0, ListView_GetItemCount(dialog.GetList().GetSafeHwnd()));
    EXPECT_EQ((Frames{"<1P,RDID>", "<2P,RDID>"}), Requests());
    dialog.DestroyWindow();
}

} // namespace
