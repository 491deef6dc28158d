// Tests of the main window's worker threads and preview commands against the
// emulator, with the real frame and wall view: the scene read-out (35140)
// of a wall and of the matrix, its failure part-way, live video in the wall
// windows (35162), the preview command's duplicate-card check (35161) and
// its release of the bound windows (0x415 once every card reported), the
// echo command without a window to echo (35163) and with a region no wall
// holds, stopping the preview and
// rebuilding the video windows (0x418) with the pages and pop-ups they
// leave, the decoders' start and its failure, and the placement of the
// cards' pictures into the windows.
#include "app/OrvantaDoc.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "mainframe/MainFrameIds.h"
#include "mainframe/MainFrm.h"
#include "mainframe/WindowAccessors.h"
#include "media/RecordCardCtrl.h"
#include "connect/ConnectConfigDlg.h"
#include "media/RtspPlayer.h"
#include "preview/DlgEchoMainWnd.h"
#include "preview/PreviewDlg.h"
#include "preview/PreviewFrameServices.h"
#include "platform/app/DocTemplate.h"
#include "platform/app/WinApp.h"
#include "res/connect_ids.h"
#include "res/controls_ids.h"
#include "res/preview_ids.h"
#include "res/resource.h"
#include "scenes/BaseSceneManager.h"
#include "scenes/MartixSceneManager.h"
#include "tests/link/link_fixture.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/freed_memory_trap.h"
#include "tests/support/message_counter.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tools/emulator/DeviceDescription.h"
#include "tests/mainframe/frame_test_app.h"
#include "porttree/PortHelpText.h"
#include "switchview/SwitchPage.h"
#include "switchview/SwitchSourceBar.h"
#include "wall/GridView.h"
#include "wall/VideoBackgroundWnd.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <winsock2.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

using testsupport::PumpMessages;
using testsupport::DialogDriver;
using testsupport::PumpUntil;
using testsupport::MessageCounter;

std::wstring g_registryKey;


// Watches the wait box from another thread: whether it came up and every
// text it showed, until it goes again.
class WaitBoxWatcher {
public:
    // Every text the box is given is noted as it is given: sampling the box
    // missed a text shown briefly on a loaded machine.
    explicit WaitBoxWatcher(CMainFrame*)
        : m_thread([this] {
              HWND box = testsupport::WaitForDialog(IDD_WAITTING_MSG, 10000);
              m_opened = box != nullptr;
          })
    {
        CWaittingMsg::textGiven = [this](const CString& text) { Note(text); };
    }
    ~WaitBoxWatcher() { Join(); }
    void Join()
    {
        if (m_thread.joinable())
            m_thread.join();
        CWaittingMsg::textGiven = nullptr;
    }
    bool Opened() const { return m_opened; }
    bool Showed(const CString& text)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return std::find(m_texts.begin(), m_texts.end(), text) != m_texts.end();
    }

private:
    void Note(const CString& text)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_texts.empty() || m_texts.back() != text)
            m_texts.push_back(text);
    }
    std::atomic<bool> m_opened{false};
    std::mutex m_lock;
    std::vector<CString> m_texts;
    std::thread m_thread;
};

// The record-card services with the card side recorded instead of played.
class RecordingVideoServices : public CRecordCardVideoServices {
public:
    void AddChannelWindow(int card, const RECT& area, HWND window) override
    {
        std::lock_guard<std::mutex> hold(lock);
        added.push_back({card, area.left, window});
    }
    void ReleaseWindows(int, HWND*, int) override {}

    struct Added {
        int card, left;
        HWND window;
        bool operator==(const Added&) const = default;
    };
    std::mutex lock;
    std::vector<Added> added;
};

class FrameWorkersTest : public linktest::LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("OrvantaWorkers.") + test->name();
        g_registryKey.assign(name.begin(), name.end());
        ::SHDeleteKeyW(HKEY_CURRENT_USER, (L"Software\\" + g_registryKey).c_str());
        g_baseSceneManager.Delete();
        g_martixSceneManager.Delete();
        RegisterMainFrameAccessors();
        SetLoggedInUserLevel(2);
        SetPreviewDecoderReady(0);
        CDrawWndPage::lockAll = 0;
    }

    void TearDown() override
    {
        if (m_app && m_app->m_pMainWnd)
            m_app->m_pMainWnd->DestroyWindow();
        PumpMessages();
        m_app.reset();
        CMainFrame::decoderStart = nullptr;
        SetWallVideoServices(nullptr);
        SetPreviewDecoderReady(0);
        DeleteRecordCardCtrl();
        g_baseSceneManager.Delete();
        g_martixSceneManager.Delete();
        ::SHDeleteKeyW(HKEY_CURRENT_USER, (L"Software\\" + g_registryKey).c_str());
        LinkTest::TearDown();
    }

    // The blank 2 x 2 wall with the lines added, the link connected to it.
    void Connect(const std::string& description)
    {
        m_device.Modify([&](emulator::DeviceState& state) {
            state = emulator::DeviceState();
            ASSERT_TRUE(emulator::PresetDevice("wall2x2-blank", state));
            std::string error;
            ASSERT_TRUE(emulator::DescribeDevice(description, state, &error)) << error;
        });
        ConnectTcp();
    }

    // The frame over a device with one preview card whose stream address is
    // "address", its inputs and cards read, the pane's binding without pause.
    CMainFrame* OpenWithPreviewCard(std::array<int, 4> address)
    {
        Connect("card slot=7 type=preview\n");
        m_device.Modify([&](emulator::DeviceState& state) {
            for (emulator::Card& card : state.chassis.cards)
                if (card.type == emulator::kCardPreview) {
                    card.monitorTables[4] = {60, 1920, 1080};
                    card.monitorPort = {2, 4};
                    card.network = {0, 0x1C, 0x2A, 0x30, 0x40, 0x50, address[0], address[1], address[2], address[3],
                                    255, 0, 0, 0, 127, 0, 0, 254};
                    for (int p = 1; p <= 4; ++p)
                        card.monitorCells[p] = {p, 0, p};
                }
        });
        CMainFrame* frame = Open();
        EXPECT_EQ(1, GetInputManager()->ReadWallInputs());
        CRecordCardCtrl* ctrl = GetRecordCardCtrl();
        ctrl->startPause = 0;
        EXPECT_EQ(1, ctrl->ReadCards());
        CPreviewDlg::bindPause = 0;
        m_device.ClearLog();
        return frame;
    }

    // The matrix inputs read and the switch page shown, so that its source
    // strip has rows (and a pop-up per row).
    static void ShowSwitchPage()
    {
        ASSERT_EQ(1, GetMatrixInputManager()->ReadMatrixInputs());
        CGridView* view = GetGridView();
        view->SetWorkMode(1);
        view->ShowSwitchPage(true);
        testsupport::PumpFor(300);
    }

    CMainFrame* Open()
    {
        m_app = std::make_unique<frametest::CFrameTestApp>(g_registryKey);
        EXPECT_TRUE(m_app->InitInstance());
        PumpMessages();
        return GetMainFrame();
    }

    // A window of "wall" in the frame's wall model (nothing is sent).
    static CDrawWndObj* PutWindow(int wall, int id, int source, const CRect& rect)
    {
        CGridView* view = GetGridView();
        auto* window = new CDrawWndObj(&view->page, source, id);
        window->id = id;
        window->layer = view->page.GetWindowCount(wall) + 1;
        window->SetWallRect(rect);
        window->SaveRects();
        view->page.GetWindowArray(wall)->Add(window);
        return window;
    }

    std::vector<std::string> Words(const std::string& word) const
    {
        std::vector<std::string> found;
        for (const std::string& frame : m_device.Requests())
            if (frame.find("," + word + ",") != std::string::npos || frame.find("<" + word + ",") == 0)
                found.push_back(frame);
        return found;
    }

    std::vector<emulator::LoggedFrame> Logged(const std::string& word) const
    {
        std::vector<emulator::LoggedFrame> found;
        for (const emulator::LoggedFrame& frame : m_device.Frames())
            if (frame.kind == emulator::LoggedFrame::Request && frame.word == word)
                found.push_back(frame);
        return found;
    }

    std::unique_ptr<frametest::CFrameTestApp> m_app;
};

// Older firmware (no paged scenes): the read-out asks "CALL n,1" per scene.
const char kStoredScenes[] = R"(feature 256 0
window A id=1 source=1 rect=0,0,1919,1079 layer=1
scene A 1 name=Opening
scene A 5
scene A 128 name=Last
)";

TEST_F(FrameWorkersTest, SceneReadoutStoresTheWallsScenesAndNamesTheQuickScenes)
{
    Connect(kStoredScenes);
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    // A header left from an earlier read-out goes.
    auto* stale = new CSceneHeadInfo;
    stale->SceneNo = 7;
    ASSERT_EQ(0, GetBaseSceneManager()->AddScene(stale));
    m_device.ClearLog();

    MessageCounter loaded(frame->m_hWnd, WM_SCENES_LOADED);
    WaitBoxWatcher box(frame);
    frame->SendMessage(WM_COMMAND, ID_SCENE_LOAD, 0);
    // The thread's last call, the loaded message, waits for this thread.
    ASSERT_TRUE(PumpUntil([&] { return frame->GetWorkers().Running() == 0; }, 10000));
    box.Join();
    EXPECT_TRUE(box.Opened());
    EXPECT_TRUE(box.Showed(L"Loading stored scenes from device"));
    EXPECT_TRUE(box.Showed(L"Loading stored scenes success"));
    EXPECT_FALSE(frame->IsWaitMessageVisible());
    EXPECT_EQ(1, loaded.Count());

    std::vector<std::string> calls = Words("CALL");
    ASSERT_EQ(128u, calls.size());
    EXPECT_EQ("<CALL,1A,1>", calls.front());
    EXPECT_EQ("<CALL,128A,1>", calls.back());
    EXPECT_EQ(3u, Words("RSCN").size());

    CBaseSceneManager* store = GetBaseSceneManager();
    ASSERT_EQ(3, store->GetSceneCount(0));
    struct Expected {
        int number, icon;
        const wchar_t* name;
    } expected[] = {{1, 1, L"Opening"}, {5, 5, L"Scene5"}, {128, 2, L"Last"}};
    for (int i = 0; i < 3; ++i) {
        CSceneHeadInfo* head = store->GetSceneAt(i, 0);
        ASSERT_NE(nullptr, head);
        EXPECT_EQ(expected[i].number, head->SceneNo);
        EXPECT_EQ(expected[i].icon, head->ListIcon);
        EXPECT_EQ(expected[i].icon, head->ButtonIcon);
        EXPECT_EQ(0, head->Group);
        EXPECT_EQ(0, head->Shortcut);
        EXPECT_EQ(5000, head->DwellMs);
        EXPECT_EQ(5000, head->TimeLeftMs);
        EXPECT_STREQ(expected[i].name, head->GetName());
    }
    CMYToolBar& quick = frame->GetQuickSceneBar();
    EXPECT_STREQ(L"Opening", quick.GetButtonText(0));
    EXPECT_STREQ(L"Scene2", quick.GetButtonText(1));
    EXPECT_STREQ(L"Scene5", quick.GetButtonText(4));
}

TEST_F(FrameWorkersTest, AFailedSceneReadKeepsTheScenesBeforeItAndSendsNoLoadedMessage)
{
    Connect(kStoredScenes);
    m_device.Misbehave("CALL", emulator::Misbehaviour().Error(5).OnlyFor("40A"), 0);
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    m_device.ClearLog();

    MessageCounter loaded(frame->m_hWnd, WM_SCENES_LOADED);
    WaitBoxWatcher box(frame);
    frame->SendMessage(WM_COMMAND, ID_SCENE_LOAD, 0);
    ASSERT_TRUE(PumpUntil([&] { return frame->GetWorkers().Running() == 0; }, 10000));
    box.Join();
    EXPECT_TRUE(box.Opened());
    EXPECT_TRUE(box.Showed(L"Loading stored scenes failed"));
    EXPECT_FALSE(box.Showed(L"Loading stored scenes success"));
    EXPECT_FALSE(frame->IsWaitMessageVisible());
    EXPECT_EQ(0, loaded.Count());

    std::vector<std::string> calls = Words("CALL");
    ASSERT_EQ(40u, calls.size());
    EXPECT_EQ("<CALL,40A,1>", calls.back());
    CBaseSceneManager* store = GetBaseSceneManager();
    ASSERT_EQ(2, store->GetSceneCount(0));
    EXPECT_EQ(1, store->GetSceneAt(0, 0)->SceneNo);
    EXPECT_EQ(5, store->GetSceneAt(1, 0)->SceneNo);
}

TEST_F(FrameWorkersTest, MatrixSceneReadoutFillsTheMatrixStore)
{
    Connect("route 1 2\nscene N 1 name=Routing\nscene N 3\n");
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    GetGridView()->SetWorkMode(1);
    m_device.ClearLog();

    WaitBoxWatcher box(frame);
    frame->SendMessage(WM_COMMAND, ID_SCENE_LOAD, 0);
    ASSERT_TRUE(PumpUntil([&] { return frame->GetWorkers().Running() == 0; }, 10000));
    box.Join();

    std::vector<std::string> calls = Words("CALL");
    ASSERT_EQ(128u, calls.size());
    EXPECT_EQ("<CALL,1N,1>", calls.front());
    CMartixSceneManager* matrix = GetMartixSceneManager();
    ASSERT_EQ(2, matrix->GetSceneCount(kMatrixSceneGroup));
    EXPECT_EQ(1, matrix->GetSceneAt(0, kMatrixSceneGroup)->SceneNo);
    EXPECT_EQ(3, matrix->GetSceneAt(1, kMatrixSceneGroup)->SceneNo);
    EXPECT_EQ(7, matrix->GetSceneAt(1, kMatrixSceneGroup)->Group);
    EXPECT_STREQ(L"Routing", matrix->GetSceneAt(0, kMatrixSceneGroup)->GetName());
    EXPECT_EQ(0, GetBaseSceneManager()->GetSceneCount(0));
    EXPECT_STREQ(L"Routing", frame->GetQuickSceneBar().GetButtonText(0));
}

TEST_F(FrameWorkersTest, LiveVideoOnTheWallReopensEveryWindowHalfASecondApart)
{
    Connect("");
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    PutWindow(0, 1, 1, CRect(0, 0, 1920, 1080));
    PutWindow(0, 2, 2, CRect(1920, 0, 3840, 1080));
    PutWindow(0, 3, 3, CRect(480, 540, 2880, 1620));
    GetRecordCardCtrl()->previewMode = 1;  // the command is offered while the preview runs
    m_device.ClearLog();

    frame->SendMessage(WM_COMMAND, ID_SYNC_TO_SCREEN, 0);
    EXPECT_EQ(1, GetRecordCardCtrl()->sendWindowCommands);
    std::vector<emulator::LoggedFrame> frames = m_device.Frames();
    ASSERT_EQ(4u, frames.size());
    EXPECT_EQ("<SHUT,0A>", frames[0].bytes);
    EXPECT_EQ("<OPEN,1A,1,0,0,0,1919,1079>", frames[1].bytes);
    EXPECT_EQ("<OPEN,2A,2,0,1920,0,3839,1079>", frames[2].bytes);
    EXPECT_EQ("<OPEN,3A,3,0,480,540,2879,1619>", frames[3].bytes);
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_GE(frames[i].millis - frames[i - 1].millis, 495) << i;  // the clocks' grain

    // Switched off: nothing is sent.
    m_device.ClearLog();
    frame->SendMessage(WM_COMMAND, ID_SYNC_TO_SCREEN, 0);
    EXPECT_EQ(0, GetRecordCardCtrl()->sendWindowCommands);
    EXPECT_TRUE(m_device.Requests().empty());
}

TEST_F(FrameWorkersTest, PreviewCommandOpensThePaneThenHidesItAndEndsTheLiveVideo)
{
    // A stream address where nothing answers: the pane shows no picture.
    CMainFrame* frame = OpenWithPreviewCard({127, 0, 0, 9});
    ASSERT_NE(nullptr, frame);
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();

    frame->SendMessage(WM_COMMAND, ID_PREVIEW_WINDOW, 0);
    ASSERT_NE(nullptr, frame->GetPreviewDlg());
    EXPECT_TRUE(frame->GetPreviewPane().IsWindowVisible());
    EXPECT_EQ(1, ctrl->previewMode);
    EXPECT_EQ(1, ctrl->sendWindowCommands);  // live video on the wall went on first
    EXPECT_EQ(1, GetPreviewDecoderReady());
    EXPECT_EQ(1u, Words("SHUT").size());
    EXPECT_FALSE(Words("SMNM").empty());  // the cards' mosaics were laid out
    PumpMessages();
    testsupport::SaveScreenshot(frame->m_hWnd, "main_frame_preview_pane");

    frame->SendMessage(WM_COMMAND, ID_PREVIEW_WINDOW, 0);
    EXPECT_FALSE(frame->GetPreviewPane().IsWindowVisible());
    EXPECT_EQ(4, ctrl->previewMode);
    EXPECT_EQ(0, ctrl->sendWindowCommands);
    ASSERT_TRUE(PumpUntil([&] { return frame->GetWorkers().Running() == 0; }, 5000));
    StopRtspChannel(0);
    CPreviewDlg::bindPause = 1000;
}

// The pane opens by the card count the processor reports, also before the
// cards themselves were read (it then holds no tile).
TEST_F(FrameWorkersTest, PreviewPaneOpensByTheReportedCardCountAlone)
{
    Connect("card slot=7 type=preview\n");
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    ctrl->cardCount = 1;  // the command is offered with a card
    ASSERT_TRUE(ctrl->cards.empty());
    SetPreviewDecoderReady(1);

    frame->SendMessage(WM_COMMAND, ID_PREVIEW_WINDOW, 0);
    EXPECT_EQ(0u, m_boxes.Count());
    EXPECT_EQ(1, ctrl->cardCount);
    ASSERT_NE(nullptr, frame->GetPreviewDlg());
    EXPECT_TRUE(frame->GetPreviewPane().IsWindowVisible());
    EXPECT_EQ(1, ctrl->previewMode);
    ASSERT_TRUE(PumpUntil([&] { return frame->GetWorkers().Running() == 0; }, 5000));
}

TEST_F(FrameWorkersTest, LeavingTheProcessorInTheConnectionDialogEndsThePreviewStreams)
{
    // The preview card streams from a listener of this test's own: it sees
    // the stream's connection arrive, and end.
    const std::string own = testsupport::OwnLoopbackAddress();
    std::array<int, 4> address{};
    ASSERT_EQ(4, std::sscanf(own.c_str(), "%d.%d.%d.%d", &address[0], &address[1], &address[2], &address[3]));
    SOCKET listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in where = {};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = ::inet_addr(own.c_str());
    where.sin_port = ::htons(554);
    ASSERT_EQ(0, ::bind(listener, reinterpret_cast<sockaddr*>(&where), sizeof where));
    ASSERT_EQ(0, ::listen(listener, 4));
    // Every stream connection the listener takes, and how many are open.
    std::atomic<int> accepted{0}, open{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> streams;
    std::thread peer([&] {
        u_long nonBlocking = 1;
        ::ioctlsocket(listener, FIONBIO, &nonBlocking);
        while (!stop.load()) {
            SOCKET stream = ::accept(listener, nullptr, nullptr);
            if (stream == INVALID_SOCKET) {
                ::Sleep(10);
                continue;
            }
            u_long blocking = 0;
            ::ioctlsocket(stream, FIONBIO, &blocking);
            ++accepted;
            ++open;
            streams.emplace_back([stream, &open] {
                char bytes[512];
                while (::recv(stream, bytes, sizeof bytes, 0) > 0) {
                }
                --open;
                ::closesocket(stream);
            });
        }
    });

    CMainFrame* frame = OpenWithPreviewCard(address);
    ASSERT_NE(nullptr, frame);
    frame->SendMessage(WM_COMMAND, ID_PREVIEW_WINDOW, 0);
    ASSERT_NE(nullptr, frame->GetPreviewDlg());
    EXPECT_TRUE(PumpUntil([&] { return accepted.load() > 0; }, 5000));

    // Disconnect in the connection dialog, the first step of a switch.
    std::thread user([] {
        HWND dialog = testsupport::WaitForDialog(IDD_CONNECT_CONFIG);
        ASSERT_NE(nullptr, dialog);
        DialogDriver(dialog).Click(IDC_BTN_CONNECT);
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    CConnectConfigDlg dialog(frame);
    dialog.DoModal();
    user.join();
    EXPECT_FALSE(Manager()->IsConnected());
    EXPECT_EQ(nullptr, frame->GetPreviewDlg());
    EXPECT_TRUE(PumpUntil([&] { return open.load() == 0; }, 5000)) << "the old processor's stream is still open";
    PumpUntil([] { return false; }, 1000);
    EXPECT_EQ(0, open.load()) << "a stream of the old processor opened again";
    stop = true;
    peer.join();
    ::closesocket(listener);
    for (int channel = 0; channel < 4; ++channel)
        StopRtspChannel(static_cast<unsigned>(channel));
    for (std::thread& stream : streams)
        stream.join();
    CPreviewDlg::bindPause = 1000;
}

// The row pop-ups of the switch page's source strip, as it holds them now.
std::vector<CPortHelpText*> StripPopups()
{
    std::vector<CPortHelpText*> popups;
    auto* page = dynamic_cast<CSwitchPage*>(GetGridView()->GetSwitchPage());
    CSwitchSourceBar* strip = page != nullptr ? page->GetSourceBar() : nullptr;
    for (int row = 0; strip != nullptr && row < strip->GetRowCount(); ++row)
        popups.push_back(strip->GetRowPopup(row));
    return popups;
}

// Stopping the preview (the connection dialog's disconnect, the record
// settings) takes the pane down with its dialog, and the source strip makes
// its pop-ups anew; the next preview shows a new dialog as the pane's only
// page. The trap makes a page left pointing at the deleted dialog fault.
TEST_F(FrameWorkersTest, AStoppedPreviewLeavesNoPageOfItsDialogAndNewStripPopups)
{
    CMainFrame* frame = OpenWithPreviewCard({127, 0, 0, 9});
    ASSERT_NE(nullptr, frame);
    ShowSwitchPage();
    testsupport::FreedMemoryTrap trap;
    frame->SendMessage(WM_COMMAND, ID_PREVIEW_WINDOW, 0);
    ASSERT_NE(nullptr, frame->GetPreviewDlg());
    const std::vector<CPortHelpText*> before = StripPopups();
    ASSERT_FALSE(before.empty());

    // Disconnect in the connection dialog.
    std::thread user([] {
        HWND dialog = testsupport::WaitForDialog(IDD_CONNECT_CONFIG);
        ASSERT_NE(nullptr, dialog);
        DialogDriver(dialog).Click(IDC_BTN_CONNECT);
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    CConnectConfigDlg dialog(frame);
    dialog.DoModal();
    user.join();
    EXPECT_EQ(nullptr, frame->GetPreviewDlg());
    EXPECT_EQ(nullptr, frame->GetPreviewPane().m_hWnd) << "the pane goes with its dialog";
    // (The trap never hands an address out twice.)
    for (CPortHelpText* popup : StripPopups()) {
        EXPECT_EQ(before.end(), std::find(before.begin(), before.end(), popup)) << "a row kept its pop-up";
        EXPECT_EQ(0, popup->GetPreviewStarted());
    }
    EXPECT_EQ(0, frame->GetSourceTree().m_portPopups.GetSize()) << "the source tree's pop-ups are deleted";

    // The next preview: one page, the new dialog, shown.
    frame->SendMessage(WM_COMMAND, ID_PREVIEW_WINDOW, 0);
    CPreviewDlg* shown = frame->GetPreviewDlg();
    ASSERT_NE(nullptr, shown);
    CMFCOutlookBarTabCtrl& pages = frame->GetPreviewPane().GetTabs();
    ASSERT_EQ(1, pages.GetTabsNum());
    EXPECT_EQ(shown, pages.GetTabWnd(0));
    EXPECT_TRUE(shown->IsWindowVisible());
    ASSERT_TRUE(PumpUntil([&] { return frame->GetWorkers().Running() == 0; }, 5000));
    StopRtspChannel(0);
    CPreviewDlg::bindPause = 1000;
}

// The connection dialog ends a disconnect and a connect with the switch
// page laid out and drawn at once (a paint sent, not left to the queue),
// for the processor that is gone or now there.
TEST_F(FrameWorkersTest, DisconnectAndConnectRedrawTheSwitchPage)
{
    Connect("");
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    ShowSwitchPage();
    HWND page = GetGridView()->GetSwitchPage()->m_hWnd;
    ASSERT_NE(nullptr, page);
    const std::string address = m_address;
    for (bool connected : {true, false}) {
        SCOPED_TRACE(connected ? "disconnect" : "connect");
        ASSERT_EQ(connected, Manager()->IsConnected() != FALSE);
        MessageCounter paints(page, WM_PAINT);
        std::thread user([&address, connected] {
            HWND dialog = testsupport::WaitForDialog(IDD_CONNECT_CONFIG);
            ASSERT_NE(nullptr, dialog);
            if (!connected) {
                unsigned v[4] = {};
                std::sscanf(address.c_str(), "%u.%u.%u.%u", &v[0], &v[1], &v[2], &v[3]);
                ::SendMessageW(::GetDlgItem(dialog, IDC_IP_DEVICE), IPM_SETADDRESS, 0,
                               MAKEIPADDRESS(v[0], v[1], v[2], v[3]));
            }
            DialogDriver(dialog).Click(IDC_BTN_CONNECT);
            if (::IsWindow(dialog))
                ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        CConnectConfigDlg dialog(frame);
        dialog.DoModal();
        user.join();
        EXPECT_EQ(!connected, Manager()->IsConnected() != FALSE);
        EXPECT_GT(paints.Count(), 0);
    }
}

// Without a pane or an echo the stop still clears the pop-ups and the walls.
TEST_F(FrameWorkersTest, StoppingWithoutAPreviewClearsThePopupsAndEveryWallsWindows)
{
    Connect("");
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    testsupport::FreedMemoryTrap trap;
    ASSERT_EQ(1, GetInputManager()->ReadWallInputs());
    frame->FillSourceTree();
    ASSERT_GT(frame->GetSourceTree().m_portPopups.GetSize(), 0);
    ShowSwitchPage();
    PutWindow(0, 1, 1, CRect(0, 0, 1920, 1080));
    PutWindow(3, 2, 2, CRect(0, 0, 960, 540));
    const std::vector<CPortHelpText*> before = StripPopups();
    ASSERT_FALSE(before.empty());
    m_device.ClearLog();

    EXPECT_TRUE(frame->StopRecordPreview());
    EXPECT_EQ(0, frame->GetSourceTree().m_portPopups.GetSize());
    for (int wall = 0; wall < 6; ++wall)
        EXPECT_EQ(0, GetGridView()->page.GetWindowCount(wall)) << "wall " << wall;
    const std::vector<CPortHelpText*> after = StripPopups();
    ASSERT_EQ(before.size(), after.size());
    EXPECT_NE(before[0], after[0]);
    EXPECT_TRUE(m_device.Requests().empty()) << "the processor is not told";
}

// 0x418 destroys the pane and deletes its dialog, and the strip makes its
// pop-ups anew; a preview after it shows a new dialog as the only page.
TEST_F(FrameWorkersTest, RebuildingTheVideoWindowsLeavesNoPageOfTheDeletedDialog)
{
    CMainFrame* frame = OpenWithPreviewCard({127, 0, 0, 9});
    ASSERT_NE(nullptr, frame);
    ShowSwitchPage();
    testsupport::FreedMemoryTrap trap;
    frame->SendMessage(WM_COMMAND, ID_PREVIEW_WINDOW, 0);
    ASSERT_NE(nullptr, frame->GetPreviewDlg());
    const std::vector<CPortHelpText*> before = StripPopups();
    ASSERT_FALSE(before.empty());

    frame->SendMessage(WM_REBUILD_VIDEO_WINDOWS, 0, 0);
    EXPECT_EQ(nullptr, frame->GetPreviewDlg());
    EXPECT_EQ(nullptr, frame->GetPreviewPane().m_hWnd);
    EXPECT_EQ(4, GetRecordCardCtrl()->previewMode);
    const std::vector<CPortHelpText*> after = StripPopups();
    ASSERT_EQ(before.size(), after.size());
    for (size_t row = 0; row < after.size(); ++row)
        EXPECT_NE(before[row], after[row]) << "row " << row << " kept its pop-up";

    frame->SendMessage(WM_COMMAND, ID_PREVIEW_WINDOW, 0);
    CPreviewDlg* shown = frame->GetPreviewDlg();
    ASSERT_NE(nullptr, shown);
    ASSERT_EQ(1, frame->GetPreviewPane().GetTabs().GetTabsNum());
    EXPECT_EQ(shown, frame->GetPreviewPane().GetTabs().GetTabWnd(0));
    EXPECT_TRUE(shown->IsWindowVisible());
    ASSERT_TRUE(PumpUntil([&] { return frame->GetWorkers().Running() == 0; }, 5000));
    StopRtspChannel(0);
    CPreviewDlg::bindPause = 1000;
}

TEST_F(FrameWorkersTest, PreviewCommandWithTheEchoOpenOnlyClosesTheEcho)
{
    Connect("");
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    ctrl->cardCount = 1;
    ctrl->sendWindowCommands = 1;
    CGridView* view = GetGridView();
    auto* echo = new CDlgEchoMainWnd(10, 10, 410, 310, view);
    GetPreviewFrameServices().SetEchoWindow(echo);
    ASSERT_TRUE(echo->Create(IDD_ECHO_MAIN, view));
    echo->ShowWindow(SW_SHOW);
    m_device.ClearLog();

    frame->SendMessage(WM_COMMAND, ID_PREVIEW_WINDOW, 0);
    EXPECT_EQ(nullptr, frame->GetEchoWindow());
    EXPECT_EQ(0, ctrl->sendWindowCommands);
    EXPECT_EQ(nullptr, frame->GetPreviewDlg());  // the pane is left alone
    EXPECT_EQ(nullptr, frame->GetPreviewPane().m_hWnd);
    EXPECT_TRUE(m_device.Requests().empty());
}

// Closing the echo releases every bound window card by card; once every card
// counted has reported, the frame is told by 0x415 and the counts start again.
TEST_F(FrameWorkersTest, ReleasingTheBoundWindowsPostsCardsReadyOnceEveryCardReported)
{
    Connect("");
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    ctrl->cardCount = 1;  // the command is offered with a card
    CGridView* view = GetGridView();
    auto* echo = new CDlgEchoMainWnd(10, 10, 410, 310, view);
    GetPreviewFrameServices().SetEchoWindow(echo);
    ASSERT_TRUE(echo->Create(IDD_ECHO_MAIN, view));
    ctrl->bindings = {{view->m_hWnd, 0}, {frame->m_hWnd, 2}, {echo->m_hWnd, 2}};
    MSG msg;
    while (::PeekMessageW(&msg, frame->m_hWnd, WM_RECORD_CARDS_READY, WM_RECORD_CARDS_READY, PM_REMOVE)) {
    }

    frame->SendMessage(WM_COMMAND, ID_PREVIEW_WINDOW, 0);
    EXPECT_EQ(nullptr, frame->GetEchoWindow());
    EXPECT_TRUE(ctrl->bindings.empty());
    EXPECT_EQ(0, ctrl->cardsToRelease);
    EXPECT_TRUE(::PeekMessageW(&msg, frame->m_hWnd, WM_RECORD_CARDS_READY, WM_RECORD_CARDS_READY, PM_REMOVE));
    EXPECT_EQ(0u, msg.wParam);
    EXPECT_EQ(0, msg.lParam);
    EXPECT_FALSE(::PeekMessageW(&msg, frame->m_hWnd, WM_RECORD_CARDS_READY, WM_RECORD_CARDS_READY, PM_REMOVE));
}

TEST_F(FrameWorkersTest, PreviewCardsWithOneMacStopThePreviewCommand)
{
    Connect("");
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    for (int i = 0; i < 3; ++i) {
        auto* card = new recordCard{};
        const int mac[6] = {0, 0x1C, 0x2A, 0x30, 0x40, i == 2 ? 0x50 : 0x51};
        std::copy(mac, mac + 6, card->network);
        ctrl->cards.push_back(card);
    }
    ctrl->cardCount = 3;
    PutWindow(0, 1, 1, CRect(0, 0, 1920, 1080));
    m_device.ClearLog();

    frame->SendMessage(WM_COMMAND, ID_PREVIEW_WINDOW, 0);
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_STREQ(L"Two preview cards have the same mac address!!", m_boxes.Boxes()[0].text);
    EXPECT_TRUE(m_device.Requests().empty());
    EXPECT_EQ(0, ctrl->sendWindowCommands);
    EXPECT_EQ(nullptr, frame->GetPreviewDlg());
    EXPECT_EQ(4, ctrl->previewMode);
}

TEST_F(FrameWorkersTest, EchoWithoutAWindowToEchoShowsItsMessageAndSendsNothing)
{
    Connect("");
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    GetRecordCardCtrl()->cardCount = 1;
    SetPreviewDecoderReady(1);  // the command is offered once the decoders run
    PutWindow(0, 1, 1, CRect(0, 0, 1920, 1080));  // its source has no display area
    PutWindow(1, 1, 2, CRect(0, 0, 1920, 1080));  // another wall's does, which does not count
    GetInputManager()->SetDisplayAreas(2, {RECT{0, 0, 960, 540}});
    m_device.ClearLog();

    frame->SendMessage(WM_COMMAND, ID_ECHO_WINDOW, 0);
    ASSERT_EQ(1u, m_boxes.Count());
    RecordedMessageBox box = m_boxes.Boxes()[0];
    EXPECT_STREQ(L"无回显窗口！", box.text);
    EXPECT_STREQ(L"", box.caption);
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONINFORMATION), box.type);
    EXPECT_TRUE(m_device.Requests().empty());
    EXPECT_EQ(4, GetRecordCardCtrl()->previewMode);
}

// A listening socket nobody accepts from: an RTSP open to it waits.
class SilentListener {
public:
    std::string Url()
    {
        WSADATA data;
        ::WSAStartup(MAKEWORD(2, 2), &data);
        m_socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = ::inet_addr(testsupport::OwnLoopbackAddress().c_str());
        address.sin_port = ::htons(5542);
        EXPECT_EQ(0, ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address));
        EXPECT_EQ(0, ::listen(m_socket, 8));
        return "rtsp://" + testsupport::OwnLoopbackAddress() + ":5542/main";
    }
    ~SilentListener()
    {
        if (m_socket != INVALID_SOCKET)
            ::closesocket(m_socket);
    }

private:
    SOCKET m_socket = INVALID_SOCKET;
};

// Ending the echo preview ends the channels that fed it, so the next echo
// does not start a second decoder beside the first.
TEST_F(FrameWorkersTest, EndingTheEchoStopsItsChannels)
{
    Connect("card slot=7 type=preview\n");
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    ASSERT_EQ(1, ctrl->ReadCards());
    SetPreviewDecoderReady(1);  // the command is offered once the decoders run
    ctrl->previewMode = 2;
    CGridView* view = GetGridView();
    auto* echo = new CDlgEchoMainWnd(10, 10, 410, 310, view);
    GetPreviewFrameServices().SetEchoWindow(echo);
    ASSERT_TRUE(echo->Create(IDD_ECHO_MAIN, view));
    echo->ShowWindow(SW_SHOW);
    SilentListener peer;
    ASSERT_EQ(0, StartRtspChannel(0, peer.Url().c_str()));
    ASSERT_TRUE(IsRtspChannelRunning(0));

    frame->SendMessage(WM_COMMAND, ID_ECHO_WINDOW, 0);
    EXPECT_EQ(nullptr, frame->GetEchoWindow());
    EXPECT_FALSE(IsRtspChannelRunning(0));
    EXPECT_EQ(0, ctrl->streamsStarted);
    EXPECT_EQ(0u, m_boxes.Count());
}

// Channels that cannot connect report to the main window, which shows a
// box for each, owned by it, on its own thread.
TEST_F(FrameWorkersTest, EachChannelThatCannotConnectShowsItsBoxFromTheMainWindow)
{
    Connect("");
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    // Nothing listens there; the opens are given up after a second.
    SetRtspOpenTimeout(1);
    const std::string url = "rtsp://" + testsupport::OwnLoopbackAddress() + ":5543/main";
    ASSERT_EQ(0, StartRtspChannel(0, url.c_str()));
    ASSERT_EQ(0, StartRtspChannel(1, url.c_str()));
    // Both channel threads end (each has reported then; its ended flag is set
    // before its report, so the wait is on the threads) before the window
    // reads its posted messages: the two failures arrive together, as an
    // unreachable processor's do, however late the second one is on a loaded
    // machine. Pumping meanwhile once let the second come after the first
    // one's box. Messages sent to this thread are still answered.
    ASSERT_TRUE(testsupport::AnswerSentUntil(
        [] { return !IsRtspChannelRunning(0) && !IsRtspChannelRunning(1); }, 10000));
    ASSERT_TRUE(IsRtspChannelEnded(0) && IsRtspChannelEnded(1));
    ASSERT_TRUE(PumpUntil([&] { return m_boxes.Count() >= 2; }, 5000));
    testsupport::PumpFor(300);
    ASSERT_EQ(2u, m_boxes.Count());
    for (const RecordedMessageBox& box : m_boxes.Boxes()) {
        EXPECT_STREQ(L"Connect Error!", box.text);
        EXPECT_EQ(frame->m_hWnd, box.owner);
        EXPECT_EQ(::GetCurrentThreadId(), box.threadId);
    }
    StopRtspChannel(0);
    StopRtspChannel(1);
    SetRtspOpenTimeout(30);
}

TEST_F(FrameWorkersTest, DecodersStartCardByCardBehindTheWaitBox)
{
    Connect("");
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    GetRecordCardCtrl()->cardCount = 2;
    std::vector<int> started;
    CMainFrame::decoderStart = [&](int card) {
        started.push_back(card);
        return true;
    };
    WaitBoxWatcher box(frame);
    EXPECT_TRUE(frame->StartPreviewDecoders());
    ASSERT_TRUE(PumpUntil([&] { return frame->GetWorkers().Running() == 0; }, 10000));
    box.Join();
    EXPECT_EQ((std::vector<int>{0, 1}), started);
    EXPECT_EQ(1, GetPreviewDecoderReady());
    EXPECT_TRUE(box.Showed(L"Starting video decoder... please wait"));
    EXPECT_TRUE(box.Showed(L"Preview video decoder started"));

    // Once ready, later starts are skipped.
    EXPECT_TRUE(frame->StartPreviewDecoders());
    EXPECT_EQ(2u, started.size());
}

TEST_F(FrameWorkersTest, ADecoderThatCannotStartIsReportedAndTheProgramClosesItself)
{
    Connect("");
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    GetRecordCardCtrl()->cardCount = 2;
    std::vector<int> started;
    CMainFrame::decoderStart = [&](int card) {
        started.push_back(card);
        return false;
    };
    EXPECT_FALSE(frame->StartPreviewDecoders());
    EXPECT_EQ((std::vector<int>{0}), started);
    EXPECT_EQ(0, GetPreviewDecoderReady());
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_STREQ(L"请将软件安装在英文目录！", m_boxes.Boxes()[0].text);
    // The window closes through its own close, on its own thread.
    EXPECT_TRUE(PumpUntil([] { return GetMainFrame() == nullptr; }, 5000));
}

TEST_F(FrameWorkersTest, PlacementBindsEachCardsWindowsInItsOwnPassAndHidesOtherWalls)
{
    Connect("");
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    RecordingVideoServices video;
    SetWallVideoServices(&video);
    CInputManager* inputs = GetInputManager();
    ASSERT_EQ(1, inputs->ReadWallInputs());
    // Input 1: one picture of card 0; input 2: a split source of card 1
    // with two areas; input 3: no display area.
    inputs->SetPreviewCard(1, 0);
    inputs->SetPreviewChannel(1, 0);
    inputs->SetDisplayAreas(1, {RECT{0, 0, 960, 540}});
    inputs->SetPreviewCard(2, 1);
    inputs->SetPreviewChannel(2, 20);
    inputs->SetDisplayAreas(2, {RECT{10, 0, 480, 270}, RECT{20, 0, 960, 270}});
    inputs->SetPreviewCard(3, 0);
    GetRecordCardCtrl()->cardCount = 2;
    CDrawWndObj* split = PutWindow(0, 1, 2, CRect(0, 0, 1920, 1080));
    CDrawWndObj* whole = PutWindow(0, 2, 1, CRect(1920, 0, 3840, 1080));
    CDrawWndObj* none = PutWindow(1, 1, 3, CRect(0, 0, 1920, 1080));
    ASSERT_NE(nullptr, none->videoWnd);
    ::ShowWindow(none->videoWnd, SW_SHOW);

    frame->StartPreviewPlacement();
    ASSERT_TRUE(PumpUntil([&] { return frame->GetWorkers().Running() == 0; }, 5000));
    using Added = RecordingVideoServices::Added;
    EXPECT_EQ((std::vector<Added>{{0, 0, whole->videoWnd}, {1, 10, split->pictures[0]}, {1, 20, split->pictures[1]}}),
              video.added);
    EXPECT_EQ(1, whole->videoBound);
    EXPECT_EQ(1, split->videoBound);
    EXPECT_EQ(20, split->splitType);
    EXPECT_EQ(0, none->videoBound);
    EXPECT_FALSE(::IsWindowVisible(none->videoWnd));

    // Bound windows stay as they are at the next placement.
    frame->SendMessage(WM_PLACE_PREVIEW_WINDOWS, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return frame->GetWorkers().Running() == 0; }, 5000));
    EXPECT_EQ(3u, video.added.size());

    // The view releases its windows' video as it goes: it must go while the
    // recorder it was given still lives.
    frame->DestroyWindow();
    PumpMessages();
    SetWallVideoServices(nullptr);
}

// An echo region no wall can hold (a damaged answer) is not taken: the echo
// window covers the whole wall as with no region set, not a window placed
// by edges past int.
TEST_F(FrameWorkersTest, AnEchoRegionPastAnyWallIsNotTaken)
{
    CMainFrame* frame = OpenWithPreviewCard({127, 0, 0, 9});
    ASSERT_NE(nullptr, frame);
    CInputManager* inputs = GetInputManager();
    inputs->SetPreviewCard(1, 0);
    inputs->SetPreviewChannel(1, 0);
    inputs->SetDisplayAreas(1, {RECT{0, 0, 960, 540}});
    PutWindow(0, 1, 1, CRect(0, 0, 1920, 1080));
    SetPreviewDecoderReady(1);  // the command is offered once the decoders run
    m_device.Misbehave("GMNR", emulator::Misbehaviour().Counts(2147483647), 0);

    frame->SendMessage(WM_COMMAND, ID_ECHO_WINDOW, 0);
    EXPECT_EQ(1u, Words("GMNR").size());
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    EXPECT_EQ(2, ctrl->previewMode);
    CDlgEchoMainWnd* echo = frame->GetEchoWindow();
    ASSERT_NE(nullptr, echo);
    CGridView* view = GetGridView();
    const tagSpliceModel layout = view->GetSpliceModel(0);
    EXPECT_EQ((std::array<int, 4>{0, 0, layout.wallWidth, layout.wallHeight}),
              (std::array<int, 4>{ctrl->echoLeft, ctrl->echoTop, ctrl->echoRight, ctrl->echoBottom}));
    const CRect wall = view->GetWallDrawRect();
    const double s = view->GetScale();
    CRect placed;
    echo->GetWindowRect(&placed);  // the edges are taken as the screen's
    EXPECT_EQ((std::array<LONG, 4>{wall.left, wall.top, static_cast<LONG>(wall.left + layout.wallWidth * s),
                                   static_cast<LONG>(wall.top + layout.wallHeight * s)}),
              (std::array<LONG, 4>{placed.left, placed.top, placed.right, placed.bottom}));
    ASSERT_TRUE(PumpUntil([&] { return !frame->IsWaitMessageVisible(); }, 10000));
}

} // namespace
