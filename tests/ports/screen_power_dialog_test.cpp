// Tests of screen power control: the settings dialog against the emulated
// processor (loop-out apply and tests, mapping and unmapping the lists,
// the script import with the stored ".DAT" bytes), the sender reading the
// same lists back through the processor ("WBYP") and through the
// screen-power serial port (a socat pty pair mapped into Wine as COM ports),
// and the loop-out form of the dialog (screenshots).
#include "app/SysConfManager.h"
#include "ports/OnOffScreenSet.h"
#include "ports/ScreenPowerSender.h"
#include "res/peripherals_ids.h"
#include "tests/device/device_fixture.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/support/serial_peer.h"
#include "tools/emulator/SerialPair.h"
#include "platform/core/Wine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using apptest::Exists;
using apptest::ReadBytes;
using apptest::WriteBytes;

namespace {

using Frames = std::vector<std::string>;

// A dialog of the test's own thread: handlers run synchronously on a sent
// WM_COMMAND, message boxes go to the recorder.
class ScreenPowerDialog {
public:
    explicit ScreenPowerDialog(COnOffScreenSet& dialog) : m_dialog(dialog)
    {
        EXPECT_TRUE(m_dialog.Create(COnOffScreenSet::IDD));
    }
    ~ScreenPowerDialog() { m_dialog.DestroyWindow(); }

    HWND Item(int id) const { return ::GetDlgItem(m_dialog.GetSafeHwnd(), id); }
    void Click(int id) const
    {
        ::SendMessageW(m_dialog.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(Item(id)));
    }
    void SetText(int id, const wchar_t* text) const { ::SetWindowTextW(Item(id), text); }
    CString Text(int id) const
    {
        wchar_t text[512] = {};
        ::GetWindowTextW(Item(id), text, 512);
        return text;
    }
    int Selection(int id) const { return static_cast<int>(::SendMessageW(Item(id), CB_GETCURSEL, 0, 0)); }
    void Select(int id, int index) const { ::SendMessageW(Item(id), CB_SETCURSEL, index, 0); }
    void Check(int id, bool on) const { ::SendMessageW(Item(id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }
    // Chooses a route as the operator does: the radio button and its handler.
    void ChooseRoute(int mode) const
    {
        Check(IDC_SCREEN_LOOP_OUT, mode == 0);
        Check(IDC_SCREEN_HOST, mode == 1);
        Click(mode == 0 ? IDC_SCREEN_LOOP_OUT : IDC_SCREEN_HOST);
    }

private:
    COnOffScreenSet& m_dialog;
};

class ScreenPower : public devicetest::DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        m_savedLister = COnOffScreenSet::listComPorts;
        COnOffScreenSet::listComPorts = [] { return s_ports; };
        s_ports = L",COM1,COM7";
        Connect("");
    }
    void TearDown() override
    {
        GetScreenPowerSender()->ClosePort();
        COnOffScreenSet::listComPorts = m_savedLister;
        DeviceTest::TearDown();
    }

    int Setting(LPCWSTR section, LPCWSTR key, int def = -99) { return CSysConfManager().GetInt(section, key, def); }
    void SetSetting(LPCWSTR section, LPCWSTR key, int value) { CSysConfManager().SetInt(section, key, value); }
    std::wstring ListFile(const wchar_t* name) const { return ConfigFolder() + name; }
    std::vector<CString> BoxTexts() const
    {
        std::vector<CString> texts;
        for (const RecordedMessageBox& box : m_boxes.Boxes())
            texts.push_back(box.text);
        return texts;
    }

    static inline CString s_ports;
    CString (*m_savedLister)() = nullptr;
};

std::string Utf16(const std::string& ascii)
{
    std::string bytes;
    for (char ch : ascii) {
        bytes.push_back(ch);
        bytes.push_back('\0');
    }
    return bytes;
}

// A header script: power off, hexadecimal, 500 ms; a code line; commands
// with comments and blanks, an empty line (an empty command) and a
// comment-only line (none).
const char kScript[] =
    "0044615368691408 // header\r\n"
    "4002 HEX delay(500)\r\n"
    "code=GBK\r\n"
    "A0 01 // power off\r\n"
    "\r\n"
    "// nothing here\r\n"
    "FF EE\n";

TEST_F(ScreenPower, ScriptImportStoresTheListThatTheSenderReadsBack)
{
    const std::wstring script = m_root + L"off.cqzt";
    WriteBytes(script, kScript);
    COnOffScreenSet dialog;
    ScreenPowerDialog ui(dialog);
    dialog.ImportCommandFile(script.c_str());

    // The settings line chose power off, hexadecimal and 500 ms.
    EXPECT_EQ(1, ui.Selection(IDC_SCREEN_POWER));
    EXPECT_EQ(BST_CHECKED, ::SendMessageW(ui.Item(IDC_SCREEN_HEX), BM_GETCHECK, 0, 0));
    EXPECT_EQ(CString(L"500"), ui.Text(IDC_SCREEN_INTERVAL));
    EXPECT_EQ(CString(L"A0 01 \r\n\r\nFF EE\r\n"), ui.Text(IDC_SCREEN_COMMANDS));
    // UTF-16LE without a mark, blanks removed, CR LF after every command.
    EXPECT_EQ(Utf16("A001\r\n\r\nFFEE\r\n"), ReadBytes(ListFile(L"turnOffOrder.DAT")));
    EXPECT_FALSE(Exists(ListFile(L"turnOnOrder.DAT")));
    EXPECT_EQ(500, Setting(L"LastConnectMode", L"LastDealyTime"));
    EXPECT_EQ(1, Setting(L"LastHexMode", L"LastHexMode"));
    EXPECT_EQ(0u, m_boxes.Count());

    // Through the processor: one "WBYP" per line, the blank one too, each
    // followed by 100 ms and the pause.
    SetSetting(L"LastConnectMode", L"LastDealyTime", 50);
    auto start = std::chrono::steady_clock::now();
    GetScreenPowerSender()->SendPowerList(CScreenPowerSender::PowerOff);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3 * 150));
    EXPECT_EQ((Frames{"<WBYP,1,A001>", "<WBYP,1,>", "<WBYP,1,FFEE>"}), Requests("WBYP"));

    // A refused send drops the rest of the list, silently.
    m_device->ClearLog();
    m_device->Misbehave("WBYP", emulator::Misbehaviour().Error(1));
    GetScreenPowerSender()->SendPowerList(CScreenPowerSender::PowerOff);
    EXPECT_EQ((Frames{"<WBYP,1,A001>"}), Requests("WBYP"));
    EXPECT_EQ(0u, m_boxes.Count());

    // A script of comments gives an empty list, which is not mapped.
    const std::wstring comments = m_root + L"comments.txt";
    WriteBytes(comments, "// one\r\n// two\r\n");
    dialog.ImportCommandFile(comments.c_str());
    EXPECT_EQ((std::vector<CString>{L"Please input the instructions"}), BoxTexts());
    EXPECT_EQ(Utf16("A001\r\n\r\nFFEE\r\n"), ReadBytes(ListFile(L"turnOffOrder.DAT")));
}

TEST_F(ScreenPower, MappingAndUnmapping)
{
    COnOffScreenSet dialog;
    ScreenPowerDialog ui(dialog);
    EXPECT_EQ(0, ui.Selection(IDC_SCREEN_POWER));
    EXPECT_EQ(CString(L"2000"), ui.Text(IDC_SCREEN_INTERVAL));

    // Text mode keeps blanks; no line end is added after the last command.
    ui.SetText(IDC_SCREEN_COMMANDS, L"PWR ON\r\nPWR  ON 2");
    ui.SetText(IDC_SCREEN_INTERVAL, L"300");
    ui.Click(IDC_SCREEN_MAP);
    EXPECT_EQ(Utf16("PWR ON\r\nPWR  ON 2"), ReadBytes(ListFile(L"turnOnOrder.DAT")));
    EXPECT_EQ(0, Setting(L"LastHexMode", L"LastHexMode"));
    EXPECT_EQ(300, Setting(L"LastConnectMode", L"LastDealyTime"));

    // Neither power selected: only the interval is stored.
    ui.Select(IDC_SCREEN_POWER, -1);
    ui.Check(IDC_SCREEN_HEX, true);
    ui.SetText(IDC_SCREEN_INTERVAL, L"700");
    ui.Click(IDC_SCREEN_MAP);
    EXPECT_FALSE(Exists(ListFile(L"turnOffOrder.DAT")));
    EXPECT_EQ(0, Setting(L"LastHexMode", L"LastHexMode"));
    EXPECT_EQ(700, Setting(L"LastConnectMode", L"LastDealyTime"));

    // An empty list is refused and changes no file.
    ui.Select(IDC_SCREEN_POWER, 0);
    ui.SetText(IDC_SCREEN_COMMANDS, L"");
    ui.Click(IDC_SCREEN_MAP);
    EXPECT_EQ(Utf16("PWR ON\r\nPWR  ON 2"), ReadBytes(ListFile(L"turnOnOrder.DAT")));

    ui.Click(IDC_SCREEN_UNMAP);
    EXPECT_FALSE(Exists(ListFile(L"turnOnOrder.DAT")));
    ui.Click(IDC_SCREEN_UNMAP);
    EXPECT_EQ((std::vector<CString>{L"Please input the instructions", L"Cancel the associated success",
                                    L"Cancel the connection failure, please related instructions"}),
              BoxTexts());

    // The sender finds no list now.
    GetScreenPowerSender()->SendPowerList(CScreenPowerSender::PowerOn);
    GetScreenPowerSender()->SendPowerList(CScreenPowerSender::PowerOff);
    ASSERT_EQ(5u, m_boxes.Count());
    EXPECT_EQ(CString(L"Please map instructions to this short-cut button first!"), BoxTexts()[3]);
    EXPECT_EQ(CString(L"Please map instructions to this short-cut button first"), BoxTexts()[4]);
    EXPECT_TRUE(Requests("WBYP").empty());
}

TEST_F(ScreenPower, LoopOutApplyAndTestThroughTheProcessor)
{
    m_device->Modify([](emulator::DeviceState& state) { state.bypassPort = {19200, 1, 2, 8}; });
    COnOffScreenSet dialog;
    ScreenPowerDialog ui(dialog);
    // The loop-out port's settings were read at opening and show when the
    // loop-out view is shown again.
    ui.ChooseRoute(1);
    ui.ChooseRoute(0);
    EXPECT_EQ(2, ui.Selection(IDC_SCREEN_BAUD));
    EXPECT_EQ(1, ui.Selection(IDC_SCREEN_PARITY));
    EXPECT_EQ(1, ui.Selection(IDC_SCREEN_STOP_BITS));
    EXPECT_EQ(3, ui.Selection(IDC_SCREEN_DATA_BITS));
    EXPECT_FALSE(::IsWindowEnabled(ui.Item(IDC_SCREEN_DATA_BITS)));

    ui.Select(IDC_SCREEN_BAUD, 5);
    ui.Click(IDC_SCREEN_APPLY);
    EXPECT_EQ((Frames{"<SBYP,115200,1,2,8>"}), Requests("SBYP"));
    EXPECT_EQ(0, Setting(L"LastConnectMode", L"LastConnectMode"));
    m_device->Misbehave("SBYP", emulator::Misbehaviour().Error(2));
    ui.Click(IDC_SCREEN_APPLY);
    EXPECT_EQ((std::vector<CString>{L"Apply succeed", L"Apply failed"}), BoxTexts());

    // The test sends every line of the edit box, blank ones too, pausing
    // 100 ms after each accepted one and the interval after every one.
    ui.SetText(IDC_SCREEN_COMMANDS, L"POWER ON\r\n\r\nA0 01");
    ui.SetText(IDC_SCREEN_INTERVAL, L"50");
    auto start = std::chrono::steady_clock::now();
    ui.Click(IDC_SCREEN_TEST);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ((Frames{"<WBYP,0,POWER ON>", "<WBYP,0,>", "<WBYP,0,A0 01>"}), Requests("WBYP"));
    EXPECT_GE(took, std::chrono::milliseconds(3 * 150));
}

TEST_F(ScreenPower, HostPortList)
{
    struct Case {
        const wchar_t* ports;
        int lastPort;
        int selected;
    };
    const Case cases[] = {
        {L",COM1,COM7", 7, 1},
        {L",COM1,COM7", 9, 1},  // not listed: the last entry
        {L",COM7,COM1", 7, 0},
        {L",COM3", -1, 0},
    };
    for (const Case& c : cases) {
        s_ports = c.ports;
        SetSetting(L"LastConnectMode", L"LastComID", c.lastPort);
        COnOffScreenSet dialog;
        ScreenPowerDialog ui(dialog);
        EXPECT_EQ(c.selected, ui.Selection(IDC_SCREEN_HOST_PORT)) << c.ports << " " << c.lastPort;
        EXPECT_TRUE(::IsWindowEnabled(ui.Item(IDC_SCREEN_HOST)));
    }
    // No serial port: the host route is disabled and the mode falls back.
    s_ports = L"";
    SetSetting(L"LastConnectMode", L"LastConnectMode", 1);
    COnOffScreenSet dialog;
    ScreenPowerDialog ui(dialog);
    EXPECT_FALSE(::IsWindowEnabled(ui.Item(IDC_SCREEN_HOST)));
    EXPECT_FALSE(::IsWindowEnabled(ui.Item(IDC_SCREEN_HOST_PORT)));
    EXPECT_EQ(0, dialog.m_nMode);
    EXPECT_EQ(BST_CHECKED, ::SendMessageW(ui.Item(IDC_SCREEN_LOOP_OUT), BM_GETCHECK, 0, 0));
}

class ScreenPowerPort : public ScreenPower {
protected:
    void SetUp() override
    {
        ScreenPower::SetUp();
        if (!RunningUnderWine())
            GTEST_SKIP() << "serial pairs are socat ptys mapped into Wine";
        ASSERT_TRUE(m_line.Ready()) << m_line.Error();
        s_ports = CString(L",COM1,") + CString(m_line.PortA().c_str());
    }

    emulator::SerialPair m_line;
};

TEST_F(ScreenPowerPort, SenderOpensThePortAndSendsTheListLineByLine)
{
    testsupport::SerialPeer other(m_line.PortB(), 300);
    ASSERT_TRUE(other.Ok());
    SetSetting(L"LastConnectMode", L"LastConnectMode", 1);
    SetSetting(L"LastConnectMode", L"LastComID", m_line.IndexA() + 1);
    SetSetting(L"LastConnectMode", L"LastDealyTime", 200);

    // Hexadecimal: each line's digit pairs as bytes; the blank line sends
    // nothing but still pauses.
    WriteBytes(ListFile(L"turnOnOrder.DAT"), Utf16("A0 01 FF\r\n\r\n5A1"));
    SetSetting(L"LastHexMode", L"LastHexMode", 1);
    auto start = std::chrono::steady_clock::now();
    GetScreenPowerSender()->SendPowerList(CScreenPowerSender::PowerOn);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(600));
    EXPECT_TRUE(GetScreenPowerSender()->IsPortOpen());
    EXPECT_EQ(std::string("\xA0\x01\xFF\x5A"), other.ReadUntilQuiet());

    // Text: the characters, no line end. The port is open already, so the
    // stored port number (one that does not exist) is not used again.
    WriteBytes(ListFile(L"turnOffOrder.DAT"), Utf16("PWR ON\r\nPOWER"));
    SetSetting(L"LastHexMode", L"LastHexMode", 0);
    SetSetting(L"LastConnectMode", L"LastComID", 250);
    GetScreenPowerSender()->SendPowerList(CScreenPowerSender::PowerOff);
    EXPECT_EQ("PWR ONPOWER", other.ReadUntilQuiet());
    EXPECT_EQ(0u, m_boxes.Count());
    EXPECT_TRUE(Requests("WBYP").empty());

    // Closed, the port that does not exist is tried and fails.
    GetScreenPowerSender()->ClosePort();
    EXPECT_FALSE(GetScreenPowerSender()->IsPortOpen());
    GetScreenPowerSender()->SendPowerList(CScreenPowerSender::PowerOff);
    EXPECT_EQ((std::vector<CString>{L"serial port open failure!"}), BoxTexts());
    EXPECT_EQ("", other.ReadUntilQuiet());
}

TEST_F(ScreenPowerPort, DialogOpensTestsAndClosesTheHostPort)
{
    testsupport::SerialPeer other(m_line.PortB(), 300);
    ASSERT_TRUE(other.Ok());
    SetSetting(L"LastConnectMode", L"LastComID", m_line.IndexA() + 1);
    COnOffScreenSet dialog;
    ScreenPowerDialog ui(dialog);
    EXPECT_EQ(1, ui.Selection(IDC_SCREEN_HOST_PORT));
    ui.ChooseRoute(1);
    EXPECT_EQ(CString(L"Open port"), ui.Text(IDC_SCREEN_APPLY));
    EXPECT_TRUE(::IsWindowEnabled(ui.Item(IDC_SCREEN_DATA_BITS)));

    // Testing with the port closed only asks to open it.
    ui.SetText(IDC_SCREEN_COMMANDS, L"AB");
    ui.Click(IDC_SCREEN_TEST);
    EXPECT_EQ((std::vector<CString>{L"Please open serial port!"}), BoxTexts());

    ui.Select(IDC_SCREEN_BAUD, 5);
    ui.Select(IDC_SCREEN_DATA_BITS, 2);
    ui.Select(IDC_SCREEN_PARITY, 0);
    ui.Select(IDC_SCREEN_STOP_BITS, 1);
    ui.Click(IDC_SCREEN_APPLY);
    ASSERT_TRUE(GetScreenPowerSender()->IsPortOpen());
    EXPECT_EQ(CString(L"Close port"), ui.Text(IDC_SCREEN_APPLY));
    EXPECT_EQ(CString(L"Apply succeed"), BoxTexts().back());
    EXPECT_EQ(115200, Setting(L"LastConnectMode", L"LastComRate"));
    EXPECT_EQ(7, Setting(L"LastConnectMode", L"LastComDataBit"));
    EXPECT_EQ(0, Setting(L"LastConnectMode", L"LastComCheckType"));
    EXPECT_EQ(2, Setting(L"LastConnectMode", L"LastComBits"));
    EXPECT_EQ(m_line.IndexA() + 1, Setting(L"LastConnectMode", L"LastComID"));
    EXPECT_EQ(1, Setting(L"LastConnectMode", L"LastConnectMode"));

    // Blank lines are skipped on the host port. The lines are a second
    // apart so that, on a loaded machine, the last one is on the wire
    // before the reader's short quiet time starts.
    ui.Check(IDC_SCREEN_HEX, true);
    ui.SetText(IDC_SCREEN_COMMANDS, L"A0 01\r\n\r\nff");
    ui.SetText(IDC_SCREEN_INTERVAL, L"1000");
    ui.Click(IDC_SCREEN_TEST);
    EXPECT_EQ(std::string("\xA0\x01\xFF"), other.ReadUntilQuiet());

    // Apply again closes the port; only the route is written.
    SetSetting(L"LastConnectMode", L"LastComRate", 4800);
    SetSetting(L"LastConnectMode", L"LastConnectMode", 0);
    ui.Click(IDC_SCREEN_APPLY);
    EXPECT_FALSE(GetScreenPowerSender()->IsPortOpen());
    EXPECT_EQ(CString(L"Open port"), ui.Text(IDC_SCREEN_APPLY));
    EXPECT_EQ(1, Setting(L"LastConnectMode", L"LastConnectMode"));
    EXPECT_EQ(4800, Setting(L"LastConnectMode", L"LastComRate"));
}

TEST_F(ScreenPower, LoopOutFormShowsOnlyThePortSettings)
{
    COnOffScreenSet full;
    ASSERT_TRUE(full.Create(COnOffScreenSet::IDD));
    full.SetDlgItemText(IDC_SCREEN_COMMANDS, L"A0 01 FF\r\nA0 02 FF");
    full.ShowWindow(SW_SHOW);
    full.UpdateWindow();
    CLoopCOMDialog loop;
    ASSERT_TRUE(loop.Create(COnOffScreenSet::IDD));
    // Its initialisation cut it; Create runs it as DoModal does.
    loop.ShowWindow(SW_SHOW);
    testsupport::PumpFor(200);
    CRect fullRect, loopRect;
    full.GetWindowRect(&fullRect);
    loop.GetWindowRect(&loopRect);
    EXPECT_EQ(fullRect.Width() - 330, loopRect.Width());
    EXPECT_EQ(fullRect.Height(), loopRect.Height());
    testsupport::SaveScreenshot(full.GetSafeHwnd(), "screen_power_settings");
    testsupport::SaveScreenshot(loop.GetSafeHwnd(), "screen_power_loop_out");
    full.DestroyWindow();
    loop.DestroyWindow();
}

} // namespace
