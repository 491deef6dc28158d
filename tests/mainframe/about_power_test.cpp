// Tests of the main window's about box and screen power commands against the
// emulated processor: the about box opened by its command (build time,
// texts, the shell calls of its buttons, the device information list), the
// run-state read-out of every wall input into the run-state log (a unit's
// count bounded), the run-state frames, and the power lists sent by the
// ribbon commands through the processor ("WBYP") and through the
// screen-power serial port (a socat pty pair mapped into Wine as COM ports).
#include "app/SysConfManager.h"
#include "device/DeviceManagers.h"
#include "device/DlgDeviceInfoList.h"
#include "device/InputManager.h"
#include "mainframe/AboutDlg.h"
#include "mainframe/MainFrameIds.h"
#include "mainframe/MainFrm.h"
#include "mainframe/RunStateHelper.h"
#include "mainframe/RunStateLog.h"
#include "mainframe/WindowAccessors.h"
#include "platform/core/Resources.h"
#include "platform/core/Wine.h"
#include "ports/ScreenPowerSender.h"
#include "res/about_ids.h"
#include "tests/link/link_fixture.h"
#include "tests/mainframe/frame_test_app.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_dialog.h"
#include "tests/support/screenshot.h"
#include "tools/emulator/SerialPair.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <atomic>
#include <chrono>
#include <cwchar>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using frametest::CFrameTestApp;
using testsupport::DialogDriver;
using testsupport::WaitForDialog;
using Clock = std::chrono::steady_clock;
using Frames = std::vector<std::string>;

std::wstring g_registryKey;

class AboutAndPowerTest : public linktest::LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("OrvantaTest.") + test->name();
        g_registryKey.assign(name.begin(), name.end());
        ::SHDeleteKeyW(HKEY_CURRENT_USER, (L"Software\\" + g_registryKey).c_str());
        RegisterMainFrameAccessors();
        SetLoggedInUserLevel(2);
        m_savedLanguage = AfxGetUILanguage();
        AfxSetUILanguage(1033);
        std::filesystem::create_directories(std::filesystem::path(ConfigFolder() + L"DeviceInfo"));
    }

    void TearDown() override
    {
        Close();
        GetScreenPowerSender()->ClosePort();
        CAboutDlg::shellExecute = nullptr;
        AfxSetUILanguage(m_savedLanguage);
        ::SHDeleteKeyW(HKEY_CURRENT_USER, (L"Software\\" + g_registryKey).c_str());
        LinkTest::TearDown();
    }

    CMainFrame* Open()
    {
        m_app = std::make_unique<CFrameTestApp>(g_registryKey);
        EXPECT_TRUE(m_app->InitInstance());
        testsupport::PumpMessages();
        return GetMainFrame();
    }

    void Close()
    {
        if (m_app && m_app->m_pMainWnd)
            m_app->m_pMainWnd->DestroyWindow();
        testsupport::PumpMessages();
        m_app.reset();
    }

    // Sends the command to the frame while "user" works the dialog it opens
    // from another thread; what the user returned.
    template <class F> bool CommandWithUser(CMainFrame* frame, UINT command, F user)
    {
        m_commandEnded = false;
        auto done = std::async(std::launch::async, user);
        frame->SendMessage(WM_COMMAND, command, 0);
        m_commandEnded = true;
        return done.get();
    }

    // The dialog the command opens, for its user: waited for until it shows
    // or the command returned without it, however long a loaded machine
    // takes to make it.
    HWND WaitForCommandDialog(UINT templateId)
    {
        return WaitForDialog(templateId, [this] { return m_commandEnded.load(); },
                             testsupport::ModalDialogThread::kHangMs);
    }

    // The requests with this word, in order.
    Frames Requests(const std::string& word) const
    {
        Frames found;
        for (const std::string& frame : m_device.Requests())
            if (frame.find("," + word) != std::string::npos || frame.rfind("<" + word, 0) == 0)
                found.push_back(frame);
        return found;
    }

    std::vector<CString> BoxTexts() const
    {
        std::vector<CString> texts;
        for (const RecordedMessageBox& box : m_boxes.Boxes())
            texts.push_back(box.text);
        return texts;
    }

    void SetSetting(LPCWSTR section, LPCWSTR key, int value) { CSysConfManager().SetInt(section, key, value); }

    std::unique_ptr<CFrameTestApp> m_app;
    LANGID m_savedLanguage = 0;
    std::atomic<bool> m_commandEnded{false};
};

// The build text of the program file, worked out here on another road: the
// file's attributes and the local file time.
std::wstring ExpectedBuildText()
{
    wchar_t path[MAX_PATH] = L"";
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    ::GetFileAttributesExW(path, GetFileExInfoStandard, &data);
    FILETIME local = {};
    ::FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
    SYSTEMTIME t = {};
    ::FileTimeToSystemTime(&local, &t);
    wchar_t text[64];
    std::swprintf(text, 64, L"Build Version:%04u%02u%02u-%02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour,
                  t.wMinute, t.wSecond);
    return text;
}

TEST(RunStateHelper, AddressTextByKind)
{
    struct Case {
        std::optional<uint32_t> address;
        int kind;
        const char* text;
    };
    const Case cases[] = {
        {3, CRunStateHelper::kInputPort, "3X"},     {0x20003, CRunStateHelper::kInputPort, "3.2X"},
        {7, CRunStateHelper::kOutputPort, "7Y"},    {2, CRunStateHelper::kThreeDSyncPort, "2T"},
        {4, CRunStateHelper::kRUnit, "4R"},         {std::nullopt, CRunStateHelper::kInputPort, ""},
        {5, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, RunStateAddressText(c.address, c.kind)) << c.text;
}

TEST_F(AboutAndPowerTest, RunStateFramesAndTheirFailures)
{
    // No link: no count, and an entry query gives an empty text.
    EXPECT_EQ(0u, GetRunStateHelper()->GetRunStateCount(3, CRunStateHelper::kInputPort));
    EXPECT_TRUE(GetRunStateHelper()->QueryRunState(0, 3, CRunStateHelper::kInputPort).IsEmpty());

    m_device.Modify([](emulator::DeviceState& state) { state.FindInput(3)->runStates = {{17, 3600}, {4}}; });
    ConnectTcp();
    EXPECT_EQ(2u, GetRunStateHelper()->GetRunStateCount(3, CRunStateHelper::kInputPort));
    EXPECT_STREQ("<3X,GDRS,2,1,4>", GetRunStateHelper()->QueryRunState(1, 3, CRunStateHelper::kInputPort));
    // Without an address the index goes alone; the reply is kept as it came.
    EXPECT_STREQ("<GDRS,RTER,1>", GetRunStateHelper()->QueryRunState(1, std::nullopt, 0));
    EXPECT_EQ((Frames{"<3X,GDRS,0>", "<3X,GDRS,1>", "<GDRS,1>"}), Requests("GDRS"));

    // A refused or unreadable count is no entries.
    m_device.Misbehave("GDRS", emulator::Misbehaviour().Error(2));
    EXPECT_EQ(0u, GetRunStateHelper()->GetRunStateCount(3, CRunStateHelper::kInputPort));
    m_device.Misbehave("GDRS", emulator::Misbehaviour().Reply("<3X,GDRS,two>"));
    EXPECT_EQ(0u, GetRunStateHelper()->GetRunStateCount(3, CRunStateHelper::kInputPort));
}

// Whether a visible static of the box shows the version number beside the
// program's name (the build text replaces its own static's initial text).
bool ShowsVersion(HWND box)
{
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t text[64] = L"";
        ::GetWindowTextW(child, text, 64);
        if (::IsWindowVisible(child) && std::wstring(text) == L"1.9")
            return true;
    }
    return false;
}

TEST_F(AboutAndPowerTest, AboutBoxShowsTheBuildTimeAndItsLanguagesTexts)
{
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(CommandWithUser(frame, ID_ABOUT, [this] {
        HWND hDlg = WaitForCommandDialog(CAboutDlg::IDD);
        if (hDlg == nullptr)
            return false;
        DialogDriver dlg(hDlg);
        EXPECT_STREQ(ExpectedBuildText().c_str(), dlg.Text(IDC_ABOUT_BUILD_TEXT));
        EXPECT_TRUE(ShowsVersion(hDlg));
        EXPECT_STREQ(L"Device Info", dlg.Text(IDC_ABOUT_DEVICE_INFO));
        EXPECT_STREQ(L"Open config File", dlg.Text(IDC_ABOUT_OPEN_CONFIG));
        EXPECT_STREQ(L"Update Log", dlg.Text(IDC_ABOUT_UPDATE_LOG));
        EXPECT_TRUE(::IsWindowVisible(dlg.Item(IDC_ABOUT_OPEN_CONFIG)));
        EXPECT_FALSE(::IsWindowVisible(dlg.Item(IDC_ABOUT_UPDATE_LOG)));
        EXPECT_FALSE(::IsWindowVisible(dlg.Item(IDOK)));
        // The English box keeps its fixed program name and has no run-state button.
        EXPECT_EQ(nullptr, dlg.Item(IDC_ABOUT_APP_NAME));
        EXPECT_EQ(nullptr, dlg.Item(IDC_ABOUT_RUN_STATE));
        ::RedrawWindow(hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        testsupport::SaveScreenshot(hDlg, "about_box_english");
        ::PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);  // Esc
        return testsupport::WaitForClose(hDlg);
    }));

    // The simplified-Chinese box names the program from the language file
    // and holds the hidden run-state button.
    UseLanguage(L"CHN");
    AfxSetUILanguage(2052);
    ASSERT_TRUE(CommandWithUser(frame, ID_ABOUT, [this] {
        HWND hDlg = WaitForCommandDialog(CAboutDlg::IDD);
        if (hDlg == nullptr)
            return false;
        DialogDriver dlg(hDlg);
        EXPECT_STREQ(L"集成拼接与视频矩阵设备控制软件，版本", dlg.Text(IDC_ABOUT_APP_NAME));
        EXPECT_STREQ(L"获取设备状态信息", dlg.Text(IDC_ABOUT_DEVICE_INFO));
        EXPECT_TRUE(ShowsVersion(hDlg));
        EXPECT_STREQ(ExpectedBuildText().c_str(), dlg.Text(IDC_ABOUT_BUILD_TEXT));
        EXPECT_NE(nullptr, dlg.Item(IDC_ABOUT_RUN_STATE));
        EXPECT_FALSE(::IsWindowVisible(dlg.Item(IDC_ABOUT_RUN_STATE)));
        ::RedrawWindow(hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        testsupport::SaveScreenshot(hDlg, "about_box_chinese");
        ::PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
        return testsupport::WaitForClose(hDlg);
    }));
}

TEST_F(AboutAndPowerTest, AboutBoxOpensTheDeviceFolderTheUpdateLogAndTheDeviceInfoList)
{
    struct ShellCall {
        std::wstring verb, file, parameters;
        int show;
    };
    std::vector<ShellCall> calls;
    CAboutDlg::shellExecute = [&calls](HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, int show) {
        calls.push_back({verb ? verb : L"", file ? file : L"", parameters ? parameters : L"", show});
        return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(ERROR_FILE_NOT_FOUND));  // not reported
    };
    SetCurrentDeviceName(L"10-1-1-20");
    ConnectTcp();
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(CommandWithUser(frame, ID_ABOUT, [this] {
        HWND hDlg = WaitForCommandDialog(CAboutDlg::IDD);
        if (hDlg == nullptr)
            return false;
        DialogDriver dlg(hDlg);
        dlg.Click(IDC_ABOUT_OPEN_CONFIG);
        // The hidden update-log button still works when clicked.
        ::SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDC_ABOUT_UPDATE_LOG, BN_CLICKED),
                       reinterpret_cast<LPARAM>(dlg.Item(IDC_ABOUT_UPDATE_LOG)));
        dlg.Press(IDC_ABOUT_DEVICE_INFO);
        HWND list = WaitForDialog(CDlgDeviceInfoList::IDD);
        EXPECT_NE(nullptr, list);
        if (list != nullptr) {
            ::PostMessageW(list, WM_COMMAND, IDCANCEL, 0);
            EXPECT_TRUE(testsupport::WaitForClose(list));
        }
        EXPECT_TRUE(::IsWindowVisible(hDlg)) << "the about box stays";
        ::PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
        return testsupport::WaitForClose(hDlg);
    }));
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ(L"", calls[0].verb);
    EXPECT_EQ(L"explorer", calls[0].file);
    EXPECT_EQ(ConfigFolder() + L"DeviceInfo\\10-1-1-20", calls[0].parameters);
    EXPECT_EQ(L"open", calls[1].verb);
    EXPECT_EQ(m_root + L"Program\\updatelog.txt", calls[1].file);
    EXPECT_EQ(L"", calls[1].parameters);
    for (const ShellCall& call : calls)
        EXPECT_EQ(SW_SHOWNORMAL, call.show);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// Three wall inputs in manager order 3, 1, 2: input 3 holds two run-state
// entries, input 1 none, input 2 one.
TEST_F(AboutAndPowerTest, RunStateButtonReadsEveryInputsEntriesIntoTheLog)
{
    m_device.Modify([](emulator::DeviceState& state) {
        state.FindInput(3)->runStates = {{17, 3600}, {4}};
        state.FindInput(2)->runStates = {{9, 1, 1}};
    });
    SetCurrentDeviceName(L"10-1-1-20");
    ConnectTcp();
    CInputManager* inputs = GetInputManager();
    inputs->RemoveAllPorts();
    for (int number : {3, 1, 2}) {
        tagBasePort port = {};
        port.portNumber = number;
        inputs->AddPort(port);
    }
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    const std::wstring log = ConfigFolder() + L"DeviceInfo\\10-1-1-20run_state.log";

    auto pressRunState = [&] {
        m_device.ClearLog();
        return CommandWithUser(frame, ID_ABOUT, [this] {
            HWND hDlg = WaitForCommandDialog(CAboutDlg::IDD);
            if (hDlg == nullptr)
                return false;
            // Hidden (and absent from the English box): the click as the
            // button would send it.
            ::SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDC_ABOUT_RUN_STATE, BN_CLICKED), 0);
            ::PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
        return testsupport::WaitForClose(hDlg);
        });
    };

    ASSERT_TRUE(pressRunState());
    // The count (argument 0) through the text layer, then each entry raw,
    // entry 0 too; nothing more for the input without entries.
    EXPECT_EQ((Frames{"<3X,GDRS,0>", "<3X,GDRS,0>", "<3X,GDRS,1>", "<1X,GDRS,0>", "<2X,GDRS,0>", "<2X,GDRS,0>"}),
              Requests("GDRS"));
    const std::string first = "<3X,GDRS,2,0,17,3600>\r\n<3X,GDRS,2,1,4>\r\n<2X,GDRS,1,0,9,1,1>\r\n";
    EXPECT_EQ(first, apptest::ReadBytes(log));

    // Again, with input 3's count unreadable: its entries are not asked
    // for, and the log keeps what it had.
    m_device.Misbehave("GDRS", emulator::Misbehaviour().Reply("<3X,GDRS,two>"));
    ASSERT_TRUE(pressRunState());
    EXPECT_EQ((Frames{"<3X,GDRS,0>", "<1X,GDRS,0>", "<2X,GDRS,0>", "<2X,GDRS,0>"}), Requests("GDRS"));
    EXPECT_EQ(first + "<2X,GDRS,1,0,9,1,1>\r\n", apptest::ReadBytes(log));
    EXPECT_TRUE(m_boxes.Boxes().empty()) << "the read-out shows nothing";
}

// A unit whose count is far beyond what it holds (the processor's word, up
// to 4294967295) costs at most kMaxRunStateEntries exchanges and records,
// not one per entry it names.
TEST_F(AboutAndPowerTest, RunStateReadOutAsksAUnitForAtMostItsLimitOfEntries)
{
    m_device.Modify([](emulator::DeviceState& state) { state.FindInput(3)->runStates = {{17, 3600}, {4}}; });
    SetCurrentDeviceName(L"10-1-1-21");
    ConnectTcp();
    CInputManager* inputs = GetInputManager();
    inputs->RemoveAllPorts();
    tagBasePort port = {};
    port.portNumber = 3;
    inputs->AddPort(port);
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    m_device.ClearLog();
    m_device.Misbehave("GDRS", emulator::Misbehaviour().Reply("<3X,GDRS,5000>"));
    ASSERT_TRUE(CommandWithUser(frame, ID_ABOUT, [this] {
        HWND hDlg = WaitForCommandDialog(CAboutDlg::IDD);
        if (hDlg == nullptr)
            return false;
        ::SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDC_ABOUT_RUN_STATE, BN_CLICKED), 0);
        ::PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
        return testsupport::WaitForClose(hDlg);
    }));
    const Frames asked = Requests("GDRS");
    ASSERT_EQ(1 + kMaxRunStateEntries, asked.size());
    EXPECT_EQ("<3X,GDRS,0>", asked[1]);
    EXPECT_EQ("<3X,GDRS," + std::to_string(kMaxRunStateEntries - 1) + ">", asked.back());
    const std::string log = apptest::ReadBytes(ConfigFolder() + L"DeviceInfo\\10-1-1-21run_state.log");
    size_t records = 0;
    for (size_t at = log.find("\r\n"); at != std::string::npos; at = log.find("\r\n", at + 2))
        ++records;
    EXPECT_EQ(kMaxRunStateEntries, records);
    EXPECT_EQ(0u, log.find("<3X,GDRS,2,0,17,3600>\r\n<3X,GDRS,2,1,4>\r\n")) << "the entries it holds come first";
}

std::string Utf16(const std::string& ascii)
{
    std::string bytes;
    for (char ch : ascii) {
        bytes.push_back(ch);
        bytes.push_back('\0');
    }
    return bytes;
}

TEST_F(AboutAndPowerTest, PowerCommandsSendTheirListThroughTheProcessor)
{
    ConnectTcp();
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    apptest::WriteBytes(ConfigFolder() + L"turnOnOrder.DAT", Utf16("A0 01 FF\r\n\r\nPWR ON"));
    SetSetting(L"LastConnectMode", L"LastDealyTime", 150);
    m_device.ClearLog();

    // One "WBYP" per line, the blank one too, each followed by 100 ms and
    // the pause.
    const auto start = Clock::now();
    frame->SendMessage(WM_COMMAND, ID_POWER_ON, 0);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(3 * 250));
    EXPECT_EQ((Frames{"<WBYP,0,A0 01 FF>", "<WBYP,0,>", "<WBYP,0,PWR ON>"}), Requests("WBYP"));

    // No power-off list: its own message, nothing sent.
    m_device.ClearLog();
    frame->SendMessage(WM_COMMAND, ID_POWER_OFF, 0);
    EXPECT_EQ((std::vector<CString>{L"Please map instructions to this short-cut button first"}), BoxTexts());
    EXPECT_TRUE(Requests("WBYP").empty());
}

// The far end of the screen-power port: every piece that arrives, with the
// time it came.
class PortListener {
public:
    struct Piece {
        Clock::time_point at;
        std::string bytes;
    };

    explicit PortListener(const std::string& port)
    {
        m_handle = ::CreateFileA(("\\\\.\\" + port).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 0, nullptr);
        COMMTIMEOUTS timeouts = {};
        timeouts.ReadIntervalTimeout = 20;
        timeouts.ReadTotalTimeoutConstant = 50;
        ::SetCommTimeouts(m_handle, &timeouts);
    }
    ~PortListener()
    {
        Stop();
        if (m_handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_handle);
    }
    bool Ok() const { return m_handle != INVALID_HANDLE_VALUE; }

    void Start()
    {
        m_thread = std::thread([this] {
            char buffer[256];
            while (!m_stop) {
                DWORD n = 0;
                if (::ReadFile(m_handle, buffer, sizeof buffer, &n, nullptr) && n > 0)
                    m_pieces.push_back({Clock::now(), std::string(buffer, n)});
            }
        });
    }
    // Stops listening once the line has been quiet for a while.
    std::vector<Piece> Stop()
    {
        if (m_thread.joinable()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            m_stop = true;
            m_thread.join();
        }
        return m_pieces;
    }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::vector<Piece> m_pieces;
};

TEST_F(AboutAndPowerTest, PowerOnThroughTheScreenPowerPortSpacesTheLines)
{
    if (!RunningUnderWine())
        GTEST_SKIP() << "serial pairs are socat ptys mapped into Wine";
    emulator::SerialPair line;
    ASSERT_TRUE(line.Ready()) << line.Error();
    PortListener other(line.PortB());
    ASSERT_TRUE(other.Ok());
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    const int pause = 400;
    SetSetting(L"LastConnectMode", L"LastConnectMode", 1);
    SetSetting(L"LastConnectMode", L"LastComID", line.IndexA() + 1);
    SetSetting(L"LastConnectMode", L"LastDealyTime", pause);
    SetSetting(L"LastHexMode", L"LastHexMode", 1);
    apptest::WriteBytes(ConfigFolder() + L"turnOnOrder.DAT", Utf16("A0 01 FF\r\n5A\r\nG1"));

    other.Start();
    const Clock::time_point sent = Clock::now();
    frame->SendMessage(WM_COMMAND, ID_POWER_ON, 0);
    const Clock::duration sending = Clock::now() - sent;
    ASSERT_TRUE(GetScreenPowerSender()->IsPortOpen());
    // The line with a bad digit sends nothing; each line is followed by the
    // pause. The pauses are measured where they are made, on the sending
    // thread (a loaded machine only lengthens them): the port's writer and
    // the listener may each take a line late, which moves the arrivals.
    std::string received;
    Clock::time_point secondLine{};
    for (const PortListener::Piece& piece : other.Stop()) {
        if (received.size() < 4 && received.size() + piece.bytes.size() == 4 && secondLine == Clock::time_point{})
            secondLine = piece.at;
        received += piece.bytes;
    }
    EXPECT_EQ(std::string("\xA0\x01\xFF\x5A"), received);
    EXPECT_GE(sending, std::chrono::milliseconds(3 * pause));
    // The second line was not sent before the first pause had passed.
    EXPECT_GE(secondLine - sent, std::chrono::milliseconds(pause));
    EXPECT_TRUE(Requests("WBYP").empty());
    EXPECT_TRUE(m_boxes.Boxes().empty());

    // The window's end tells the port's writer to close the port.
    Close();
    EXPECT_TRUE(testsupport::PumpUntil([] { return !GetScreenPowerSender()->IsPortOpen(); }, 3000));
}

} // namespace
