// The preview windows against the processor emulator and the real RTSP
// player: the preview pane's tiles on one and two rows, a tile's
// double-click and the single-signal window's close ("SMNM"), the echo
// window's children (stacking, scaling, release from every channel), and
// the preview card settings' frames and "RecordQuality" key. With the
// GStreamer test server as the card's stream, screenshots show live
// pictures in the tiles and the echo window.
#include "app/SysConfManager.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "media/RecordCardCtrl.h"
#include "platform/core/Resources.h"
#include "media/RtspPlayer.h"
#include "preview/DlgEchoMainWnd.h"
#include "preview/DlgRecordSet.h"
#include "preview/PreviewDlg.h"
#include "preview/PreviewFrameServices.h"
#include "res/preview_ids.h"
#include "tests/device/device_fixture.h"
#include "tests/media/rtsp_server_fixture.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/support/work_timeout.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

using testsupport::PumpFor;
using testsupport::PumpUntil;

namespace {

class PreviewWindows : public devicetest::DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        UseLanguage(L"ENG");
        AfxSetUILanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
        CPreviewDlg::bindPause = 0;
        CDlgEchoMainWnd::resultPause = 0;
        CreateD2DFactory();
    }
    void TearDown() override
    {
        // Every channel stopped and the graphics device released, as the
        // program does before it ends (a slow exit is killed under Wine).
        ShutdownRtspPlayer();
        if (CDlgSignalShow* dialog = GetPreviewFrameServices().GetSignalShow()) {
            GetPreviewFrameServices().SetSignalShow(nullptr);
            dialog->DestroyWindow();
            delete dialog;
        }
        CDlgEchoMainWnd::sourceQuery = nullptr;
        if (m_host)
            ::DestroyWindow(m_host);
        DeleteRecordCardCtrl();
        AfxSetUILanguage(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED));
        DeviceTest::TearDown();
    }

    // Inputs 1 to 8 and "cards" preview cards at "host" (1920 x 1080, a
    // 2 x 4 mosaic); card 1 shows every input, input p in cell p.
    void ConnectCards(int cards, const std::vector<int>& host = {127, 0, 0, 1}, int width = 1920, int height = 1080)
    {
        emulator::DeviceState state;
        ASSERT_TRUE(emulator::PresetDevice("bare", state));
        std::string description = "chassis 1x1\ncard slot=1 type=input ports=8\n";
        for (int i = 0; i < cards; ++i)
            description += "card slot=" + std::to_string(i + 2) + " type=preview\n";
        std::string error;
        ASSERT_TRUE(emulator::DescribeDevice(description, state, &error)) << error;
        bool first = true;
        for (emulator::Card& card : state.chassis.cards) {
            if (card.type != emulator::kCardPreview)
                continue;
            card.monitorTables[1] = {1, 0, 0};
            card.monitorTables[2] = {2, 0, 0};
            card.monitorTables[4] = {60, width, height};
            card.monitorPort = {2, 4};
            card.network = {0, 0x1C, 0x2A, 0x30, 0x40, 0x50, host[0], host[1], host[2], host[3], 255, 0, 0, 0,
                            127, 0, 0, 254};
            if (first)
                for (int p = 1; p <= 8; ++p)
                    card.monitorCells[p] = {p, 0, p};
            first = false;
        }
        m_device = std::make_unique<emulator::ProcessorEmulator>(state);
        std::string address = testsupport::OwnLoopbackAddress();
        ASSERT_TRUE(m_device->Listen(address)) << m_device->LastError();
        ASSERT_TRUE(GetCommunicateCore()->ConnectNetwork(CString(address.c_str()), false));
        ASSERT_EQ(1, GetInputManager()->ReadWallInputs());
        CRecordCardCtrl* ctrl = GetRecordCardCtrl();
        ctrl->startPause = 0;
        ASSERT_EQ(1, ctrl->ReadCards());
        ASSERT_EQ(1, ctrl->LayoutRecordWindows(1));
        m_device->ClearLog();
    }

    HWND Host(int x, int y, int width, int height)
    {
        m_host = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, x, y, width, height,
                                   nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        return m_host;
    }

    static CRect RectIn(HWND window, HWND parent)
    {
        CRect r;
        ::GetWindowRect(window, &r);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    HWND m_host = nullptr;
};

int VisibleTiles(const CPreviewDlg& pane)
{
    int visible = 0;
    for (const CPreviewChildDlg* tile : pane.Tiles(0))
        visible += ::IsWindowVisible(tile->m_hWnd) ? 1 : 0;
    return visible;
}

TEST_F(PreviewWindows, PaneTilesFollowRowsAndDoubleClickOpensTheSingleSignal)
{
    ConnectCards(1);
    HWND host = Host(0, 0, 1800, 600);
    CPreviewDlg pane;
    ASSERT_TRUE(pane.Create(IDD_PREVIEW_DLG, CWnd::FromHandle(host)));
    pane.MoveWindow(0, 0, 1800, 600);
    pane.ShowWindow(SW_SHOW);
    ASSERT_EQ(8u, pane.Tiles(0).size());
    EXPECT_EQ(3, VisibleTiles(pane));
    CRect first = RectIn(pane.Tiles(0)[0]->m_hWnd, pane.GetTabs().m_hWnd);
    EXPECT_EQ(CRect(40, 5, 591, 556), first);

    // Two rows: "2" in the box and "set" re-grid from the tile size kept
    // since the pane began (130, not the laid-out 551): 65-px tiles, one
    // pixel wider, in (1800 - 84) / 65 = 26 columns.
    pane.m_rowsBox.SetCurSel(1);
    MSG press{pane.m_set.m_hWnd, WM_LBUTTONDOWN, 0, 0};
    pane.PreTranslateMessage(&press);
    EXPECT_EQ(2, pane.GetRows());
    EXPECT_EQ(26, pane.GetColumns());
    EXPECT_EQ(CRect(41, 0, 107, 65), RectIn(pane.Tiles(0)[0]->m_hWnd, pane.GetTabs().m_hWnd));
    EXPECT_EQ(CRect(41 + 7 * 66, 0, 41 + 8 * 66, 65), RectIn(pane.Tiles(0)[7]->m_hWnd, pane.GetTabs().m_hWnd));
    // Then the next size change lays the tiles out at (600 - 49) / 2.
    pane.MoveWindow(0, 0, 1801, 600);
    pane.MoveWindow(0, 0, 1800, 600);
    EXPECT_EQ(275, RectIn(pane.Tiles(0)[0]->m_hWnd, pane.GetTabs().m_hWnd).Width());
    EXPECT_EQ(8, VisibleTiles(pane));
    // Every previewed tile is registered with channel 0 (once per show).
    EXPECT_EQ(8, ChannelWindowCount(0));

    // A double-click switches card 1 to the input alone and opens it.
    ::SendMessageW(pane.Tiles(0)[2]->m_hWnd, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
    ASSERT_TRUE(PumpUntil([] { return GetPreviewFrameServices().GetSignalShow() != nullptr; }));
    EXPECT_EQ((std::vector<std::string>{"<SMNM,1,3,3>"}), Requests("SMNM"));
    EXPECT_EQ(3, GetRecordCardCtrl()->previewMode);
    CDlgSignalShow* single = GetPreviewFrameServices().GetSignalShow();
    EXPECT_EQ(3, single->m_port);
    EXPECT_TRUE(::IsWindowVisible(single->m_hWnd));
    EXPECT_EQ(9, ChannelWindowCount(0));

    // Closing returns every card to mode 1 and releases the window.
    m_device->ClearLog();
    ::SendMessageW(single->m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ((std::vector<std::string>{"<SMNM,1,1,0>"}), Requests("SMNM"));
    EXPECT_EQ(1, GetRecordCardCtrl()->previewMode);
    EXPECT_EQ(8, ChannelWindowCount(0));
    EXPECT_FALSE(::IsWindowVisible(single->m_hWnd));
}

TEST_F(PreviewWindows, PanePagesAndTabs)
{
    ConnectCards(2);
    HWND host = Host(0, 0, 1000, 300);
    CPreviewDlg pane;
    ASSERT_TRUE(pane.Create(IDD_PREVIEW_DLG, CWnd::FromHandle(host)));
    pane.MoveWindow(0, 0, 1000, 300);
    pane.ShowWindow(SW_SHOW);
    ASSERT_EQ(2, pane.GetTabs().GetItemCount());
    // Tiles of 251: (1000 - 90) / 251 = 3 a page, the third ends 1000 - 795 from the edge.
    EXPECT_EQ(3, VisibleTiles(pane));
    pane.ShowPreviousPage();  // first page: nothing
    EXPECT_TRUE(::IsWindowVisible(pane.Tiles(0)[0]->m_hWnd));
    pane.ShowNextPage();
    EXPECT_FALSE(::IsWindowVisible(pane.Tiles(0)[0]->m_hWnd));
    EXPECT_TRUE(::IsWindowVisible(pane.Tiles(0)[3]->m_hWnd));
    EXPECT_EQ(40, RectIn(pane.Tiles(0)[3]->m_hWnd, pane.GetTabs().m_hWnd).left);
    pane.ShowNextPage();
    pane.ShowNextPage();  // last page: nothing
    EXPECT_TRUE(::IsWindowVisible(pane.Tiles(0)[6]->m_hWnd));
    pane.ShowPreviousPage();
    EXPECT_TRUE(::IsWindowVisible(pane.Tiles(0)[3]->m_hWnd));
    // The second card has no tiles; back on the first, it starts at its first tile.
    pane.GetTabs().SetCurSel(1);
    NMHDR change{pane.GetTabs().m_hWnd, IDC_PREVIEW_TABS, TCN_SELCHANGE};
    pane.SendMessage(WM_NOTIFY, IDC_PREVIEW_TABS, reinterpret_cast<LPARAM>(&change));
    EXPECT_EQ(2, pane.GetCurrentCard());
    EXPECT_EQ(0, VisibleTiles(pane));
    pane.GetTabs().SetCurSel(0);
    pane.SendMessage(WM_NOTIFY, IDC_PREVIEW_TABS, reinterpret_cast<LPARAM>(&change));
    EXPECT_TRUE(::IsWindowVisible(pane.Tiles(0)[0]->m_hWnd));
}

TEST_F(PreviewWindows, EchoChildrenStackScaleAndLeaveNoRegistration)
{
    ConnectCards(1);
    // Three wall windows over previewed inputs 1, 2, 3 (and one over input
    // 9, which has no display area and gets no child).
    CDlgEchoMainWnd::sourceQuery = [] {
        return std::vector<EchoSource>{
            {1, CRect(110, 110, 250, 200)}, {9, CRect(120, 120, 200, 200)},
            {2, CRect(200, 150, 350, 260)}, {3, CRect(300, 120, 450, 300)}};
    };
    CDlgEchoMainWnd echo(100, 100, 500, 400);
    ASSERT_TRUE(echo.Create(IDD_ECHO_MAIN, nullptr));
    echo.ShowWindow(SW_SHOW);
    echo.WaitForBinding();
    ASSERT_EQ(3u, echo.Children().size());
    EXPECT_EQ(3, ChannelWindowCount(0));
    // Later windows on top: the top child is the last one, then the second.
    HWND top = ::GetWindow(echo.m_hWnd, GW_CHILD);
    EXPECT_EQ(echo.Children()[2]->m_hWnd, top);
    EXPECT_EQ(echo.Children()[1]->m_hWnd, ::GetWindow(top, GW_HWNDNEXT));
    // The echo window's own body drags it; a child keeps its clicks.
    CRect body;
    echo.GetClientRect(&body);
    echo.ClientToScreen(&body);
    EXPECT_EQ(HTCAPTION, echo.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(body.left + 1, body.top + 1)));
    CRect childArea;
    ::GetWindowRect(top, &childArea);
    const CPoint inChild = childArea.CenterPoint();
    EXPECT_EQ(HTCLIENT, ::SendMessageW(top, WM_NCHITTEST, 0, MAKELPARAM(inChild.x, inChild.y)));

    std::vector<CRect> before;
    for (const CDlgEchoChild* child : echo.Children())
        before.push_back(RectIn(child->m_hWnd, echo.m_hWnd));
    CRect client, window;
    echo.GetClientRect(&client);
    echo.GetWindowRect(&window);
    echo.SetWindowPos(nullptr, 0, 0, window.Width() + client.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER);
    for (size_t i = 0; i < before.size(); ++i) {
        CRect after = RectIn(echo.Children()[i]->m_hWnd, echo.m_hWnd);
        EXPECT_EQ(before[i].left * 2, after.left) << i;
        EXPECT_EQ(before[i].right * 2, after.right) << i;
        EXPECT_EQ(before[i].top, after.top) << i;
    }
    EXPECT_EQ(echo.Children()[2]->m_hWnd, ::GetWindow(echo.m_hWnd, GW_CHILD));

    echo.SendMessage(WM_CLOSE);
    for (int channel = 0; channel < kRtspChannelCount; ++channel)
        EXPECT_EQ(0, ChannelWindowCount(channel)) << channel;
    EXPECT_EQ(4, GetRecordCardCtrl()->previewMode);
}

// However often the pane and the echo window are shown and hidden, each
// video window is registered once; and whichever way a window goes (the
// echo settings' Apply deletes the echo window, a second double-click
// replaces the single-signal window, the pane is deleted), its entries go
// before it does.
TEST_F(PreviewWindows, VideoWindowsNeitherPileUpNorOutliveTheirWindows)
{
    ConnectCards(1);
    HWND host = Host(0, 0, 1800, 600);
    auto pane = std::make_unique<CPreviewDlg>();
    ASSERT_TRUE(pane->Create(IDD_PREVIEW_DLG, CWnd::FromHandle(host)));
    pane->MoveWindow(0, 0, 1800, 600);
    for (int i = 0; i < 3; ++i) {
        pane->ShowWindow(SW_SHOW);
        pane->ShowWindow(SW_HIDE);
    }
    pane->ShowWindow(SW_SHOW);
    EXPECT_EQ(8, ChannelWindowCount(0));

    CDlgEchoMainWnd::sourceQuery = [] {
        return std::vector<EchoSource>{{1, CRect(110, 110, 250, 200)}, {2, CRect(200, 150, 350, 260)}};
    };
    auto* echo = new CDlgEchoMainWnd(100, 100, 500, 400);
    ASSERT_TRUE(echo->Create(IDD_ECHO_MAIN, nullptr));
    for (int i = 0; i < 3; ++i) {
        echo->ShowWindow(SW_SHOW);
        echo->ShowWindow(SW_HIDE);
    }
    echo->ShowWindow(SW_SHOW);
    echo->WaitForBinding();
    EXPECT_EQ(10, ChannelWindowCount(0));
    delete echo;  // as the settings' Apply replaces it
    EXPECT_EQ(8, ChannelWindowCount(0));

    for (int tile : {2, 3}) {
        ::SendMessageW(pane->Tiles(0)[tile]->m_hWnd, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
        ASSERT_TRUE(PumpUntil([&] {
            CDlgSignalShow* single = GetPreviewFrameServices().GetSignalShow();
            return single != nullptr && single->m_port == tile + 1;
        }));
        EXPECT_EQ(9, ChannelWindowCount(0)) << tile;
    }
    pane.reset();
    EXPECT_EQ(1, ChannelWindowCount(0));  // the single-signal window's
}

// A card whose picture is larger than 1920 x 1080: the single-signal
// window shows the whole of it.
TEST_F(PreviewWindows, SingleSignalShowsALargePicture)
{
    const std::string address = testsupport::OwnLoopbackAddress();
    mediatest::RtspTestServer server;
    ASSERT_TRUE(server.Start(address, 554, 2560, 1440));
    ConnectCards(1, mediatest::AddressBytes(address), 2560, 1440);
    std::atomic<int> pictures{0};
    mediatest::PresentGate gate;  // the window is a top-level one: Direct2D presents into it
    SetRtspFrameObserver(0, [&](int, const unsigned char*, int, int, int) {
        gate.Pass();
        ++pictures;
    });
    CDlgSignalShow single(nullptr, 1, 1, 0, 0);
    ASSERT_TRUE(single.Create(IDD_SIGNAL_SHOW, nullptr));
    single.SetWindowPos(nullptr, 0, 0, 800, 480, SWP_NOZORDER);
    single.ShowWindow(SW_SHOW);
    EXPECT_EQ(1, ChannelWindowCount(0));
    // The stream plays (at the pace the machine gives: a loaded one decodes
    // a 1440p picture every few seconds).
    ASSERT_TRUE(mediatest::WaitForPictures(pictures, 3)) << pictures << " pictures";
    CRect client;
    single.GetClientRect(&client);
    const int bars[7][3] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                            {255, 0, 255},   {255, 0, 0},   {0, 0, 255}};
    std::vector<mediatest::ColourAt> points;
    for (int bar = 0; bar < 7; ++bar)
        points.push_back({(2 * bar + 1) * client.Width() / 14, client.Height() / 4, bars[bar][0], bars[bar][1],
                          bars[bar][2]});
    EXPECT_TRUE(mediatest::RaiseAndHold(single.m_hWnd, gate, pictures)) << "no picture came to hold";
    std::string missing;
    EXPECT_TRUE(testsupport::PumpUntilWorked(
        [&] { return (missing = mediatest::MissingColours(single.m_hWnd, points)).empty(); }, 5000))
        << missing;
    testsupport::SaveScreenshot(single.m_hWnd, "signal_show_1440p");
    gate.Open();
    SetRtspFrameObserver(0, nullptr);
    single.DestroyWindow();
    EXPECT_EQ(0, ChannelWindowCount(0));
}

TEST_F(PreviewWindows, EchoOverNoPreviewedWindowShowsOnlyItsBackground)
{
    ConnectCards(1);
    CDlgEchoMainWnd::sourceQuery = [] { return std::vector<EchoSource>{{9, CRect(10, 10, 50, 50)}}; };
    CDlgEchoMainWnd echo(100, 100, 300, 250);
    ASSERT_TRUE(echo.Create(IDD_ECHO_MAIN, nullptr));
    echo.ShowWindow(SW_SHOW);
    echo.WaitForBinding();
    EXPECT_TRUE(echo.Children().empty());
    PumpFor(100);
    testsupport::WindowPixels pixels = testsupport::CaptureClient(echo.m_hWnd);
    ASSERT_FALSE(pixels.rgb.empty());
    EXPECT_EQ(0xC0C0C0u, pixels.At(10, 10) & 0xFFFFFFu);
    echo.SendMessage(WM_CLOSE);
}

// Live pictures: card 1 streams the GStreamer test pattern from the address
// it reports (the test's own loopback address, so the other stream tests
// can run beside it); the pane's tiles and the echo children show their
// cells of it.
TEST_F(PreviewWindows, TilesAndEchoShowTheLivePictures)
{
    const std::string address = testsupport::OwnLoopbackAddress();
    mediatest::RtspTestServer server;
    ASSERT_TRUE(server.Start(address, 554, 1920, 1080));
    ConnectCards(1, mediatest::AddressBytes(address));
    HWND host = Host(0, 0, 1200, 320);
    CPreviewDlg pane;
    ASSERT_TRUE(pane.Create(IDD_PREVIEW_DLG, CWnd::FromHandle(host)));
    pane.MoveWindow(0, 0, 1200, 320);
    std::atomic<int> pictures{0};
    SetRtspFrameObserver(0, [&](int, const unsigned char*, int, int, int) { ++pictures; });
    pane.ShowWindow(SW_SHOW);  // binds the tiles and starts the card's stream
    EXPECT_EQ(1, GetRecordCardCtrl()->streamsStarted);
    ASSERT_TRUE(mediatest::WaitForPictures(pictures, 1)) << "no picture";
    // Tiles 1 to 4 show the cells of the mosaic's upper row, across which
    // lie the pattern's seven upper bars: the middle of every bar shows its
    // colour in the tile holding it, stretched to the tile's size.
    const int bars[7][3] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                            {255, 0, 255},   {255, 0, 0},   {0, 0, 255}};
    std::vector<mediatest::ColourAt> points;
    for (int bar = 0; bar < 7; ++bar) {
        const int x = (2 * bar + 1) * 1920 / 14, cell = x / 480;
        ASSERT_TRUE(::IsWindowVisible(pane.Tiles(0)[cell]->m_hWnd)) << cell;
        const CRect tile = RectIn(pane.Tiles(0)[cell]->m_hWnd, pane.GetTabs().m_hWnd);
        points.push_back({tile.left + (x - cell * 480) * tile.Width() / 480, tile.top + tile.Height() / 4,
                          bars[bar][0], bars[bar][1], bars[bar][2]});
    }
    // The tiles show the bars within the next hundred pictures (four seconds
    // of the stream on a quiet machine; a loaded one delivers a few a
    // minute, so the wait goes by the stream's pictures, not the clock).
    mediatest::RaiseAboveOthers(host);
    std::string missing;
    EXPECT_TRUE(mediatest::PumpUntilInPictures(
        [&] { return (missing = mediatest::MissingColours(pane.GetTabs().m_hWnd, points)).empty(); }, pictures, 100))
        << missing;
    testsupport::SaveScreenshot(pane.GetTabs().m_hWnd, "preview_pane_live");

    CDlgEchoMainWnd::sourceQuery = [] {
        return std::vector<EchoSource>{{1, CRect(210, 410, 450, 545)}, {6, CRect(400, 480, 640, 615)}};
    };
    CDlgEchoMainWnd echo(200, 400, 700, 700);
    ASSERT_TRUE(echo.Create(IDD_ECHO_MAIN, nullptr));
    echo.ShowWindow(SW_SHOW);
    echo.WaitForBinding();
    ASSERT_TRUE(mediatest::WaitForPictures(pictures, pictures + 1)) << "no picture after the echo window's binding";
    // Children at (10, 10, 250, 145) over cell 1 and (200, 80, 440, 215)
    // over cell 6, on the echo window's grey. Where they overlap, the later
    // window's picture (cyan, x 570 of the picture) lies above the earlier
    // one's (yellow, x 470).
    mediatest::RaiseAboveOthers(echo.m_hWnd);
    const std::vector<mediatest::ColourAt> mirror = {
        {5, 5, 0xC0, 0xC0, 0xC0}, {30, 30, 255, 255, 255}, {200, 30, 255, 255, 0}, {245, 100, 0, 255, 255}};
    EXPECT_TRUE(mediatest::PumpUntilInPictures(
        [&] { return (missing = mediatest::MissingColours(echo.m_hWnd, mirror)).empty(); }, pictures, 100))
        << missing;
    testsupport::SaveScreenshot(echo.m_hWnd, "echo_window_live");
    SetRtspFrameObserver(0, nullptr);
    echo.SendMessage(WM_CLOSE);
}

class RecordSettings : public PreviewWindows {
protected:
    // The modeless form of the dialog, with its page's controls at hand.
    void Open(CDlgRecordSet& dialog)
    {
        ASSERT_TRUE(dialog.Create(IDD_RECORD_SET, nullptr));
        m_device->ClearLog();
    }
    static void SelectTab(CDlgRecordSet& dialog, int tab)
    {
        dialog.m_tabs.SetCurSel(tab);
        NMHDR change{dialog.m_tabs.m_hWnd, IDC_RECORD_TABS, TCN_SELCHANGE};
        dialog.SendMessage(WM_NOTIFY, IDC_RECORD_TABS, reinterpret_cast<LPARAM>(&change));
    }
    std::vector<std::string> Sent() const
    {
        std::vector<std::string> frames;
        for (const std::string& frame : Requests())
            if (frame.find("WNET") != std::string::npos || frame.find("SMN") != std::string::npos)
                frames.push_back(frame);
        return frames;
    }
};

TEST_F(RecordSettings, MacTextIsWrittenAsBytes)
{
    ConnectCards(1);
    MessageBoxRecorder boxes;
    CDlgRecordSet dialog(1);
    Open(dialog);
    CString shown;
    dialog.m_page->m_mac.GetWindowText(shown);
    EXPECT_EQ(L"00-1C-2A-30-40-50", std::wstring(shown.GetString()));
    EXPECT_EQ(1, dialog.m_page->m_maxPreview.GetCurSel());  // 2 x 4: "8"
    dialog.m_page->m_mac.SetWindowText(L"00-1a-2B-3c-4D-5e");
    dialog.OnSetup();
    EXPECT_EQ((std::vector<std::string>{"<1R,WNET,0,26,43,60,77,94,127,0,0,1,255,0,0,0,127,0,0,254>",
                                        "<SMNP,1,2,4>"}),
              Sent());
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(L"Update done!", std::wstring(boxes.Boxes().back().text.GetString()));
    // Applied once, the same text sends no second "WNET".
    m_device->ClearLog();
    dialog.OnSetup();
    EXPECT_EQ((std::vector<std::string>{"<SMNP,1,2,4>"}), Sent());
    dialog.DestroyWindow();
}

TEST_F(RecordSettings, BitRateAloneSendsOnlyItsTableAndTheGrid)
{
    ConnectCards(1);
    MessageBoxRecorder boxes;
    CDlgRecordSet dialog(1);
    Open(dialog);
    EXPECT_EQ(1, dialog.m_page->m_rate.GetCurSel());
    dialog.m_page->m_rate.SetCurSel(2);
    dialog.OnSetup();
    EXPECT_EQ((std::vector<std::string>{"<1R,SMNT,2,3>", "<SMNP,1,2,4>"}), Sent());
    EXPECT_EQ(3, GetRecordCardCtrl()->cards[0]->bitRate);
    dialog.DestroyWindow();
}

TEST_F(RecordSettings, QualityIsKeptPerCardAndSetupRefusedWhilePreviewing)
{
    ConnectCards(2);
    MessageBoxRecorder boxes;
    {
        CDlgRecordSet dialog(2);
        Open(dialog);
        SelectTab(dialog, 1);
        dialog.m_page->m_quality.SetCurSel(2);
        dialog.OnSetup();
        EXPECT_EQ(4, CSysConfManager().GetInt(L"RecordQuality", L"1", 1));
        EXPECT_EQ(1, CSysConfManager().GetInt(L"RecordQuality", L"0", 1));
        SelectTab(dialog, 0);
        EXPECT_EQ(0, dialog.m_page->m_quality.GetCurSel());
        SelectTab(dialog, 1);
        EXPECT_EQ(2, dialog.m_page->m_quality.GetCurSel());
        dialog.DestroyWindow();
    }
    CDlgRecordSet again(2);
    Open(again);
    SelectTab(again, 1);
    EXPECT_EQ(2, again.m_page->m_quality.GetCurSel());
    for (int mode : {1, 2}) {
        GetRecordCardCtrl()->previewMode = mode;
        size_t count = boxes.Count();
        again.OnSetup();
        ASSERT_EQ(count + 1, boxes.Count());
        EXPECT_EQ(L"Currently in preview mode!", std::wstring(boxes.Boxes().back().text.GetString()));
        EXPECT_TRUE(Sent().empty());
    }
    again.DestroyWindow();
}

} // namespace
