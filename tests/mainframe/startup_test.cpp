// Tests of the application's start-up: the connection to the last device with
// its check against emulated processors that fail it (each ending in the
// connection notice with the link closed), and the restart flag that skips
// the login once.
#include "app/SysConfManager.h"
#include "mainframe/MainFrm.h"
#include "mainframe/OrvantaApp.h"
#include "mainframe/WindowAccessors.h"
#include "res/connect_ids.h"
#include "res/users_ids.h"
#include "startup/InitialManager.h"
#include "tests/link/link_fixture.h"
#include "tests/support/answer_probe.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/message_pump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

class StartupTest : public linktest::LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        ASSERT_TRUE(m_device.Listen(m_address)) << m_device.LastError();
        CSysConfManager settings;
        settings.SetString(L"DefaultAdddresss", L"DefaultIP", CString(m_address.c_str()));
        settings.SetInt(L"DefaultAdddresss", L"LastMode", 0);
        settings.SetInt(L"TCPorUDP", L"TCPorUDP", 0);
    }

    // Runs "start" on this thread while another thread answers the
    // dialogs: the login (noted, cancelled) and the connection notice
    // (noted, cancelled).
    void WithDialogsAnswered(const std::function<void()>& start)
    {
        std::atomic<bool> done{false};
        std::thread answerer([&] {
            while (!done) {
                if (HWND login = testsupport::WaitForDialog(IDD_LOGIN, 50)) {
                    ++m_logins;
                    testsupport::DialogDriver(login).Press(IDCANCEL);
                    testsupport::WaitForClose(login);
                }
                if (HWND notice = testsupport::WaitForDialog(IDD_CONNECT_NOTICE, 50)) {
                    ++m_notices;
                    testsupport::DialogDriver(notice).Press(IDCANCEL);
                    testsupport::WaitForClose(notice);
                }
            }
        });
        start();
        done = true;
        answerer.join();
    }

    std::atomic<int> m_logins{0};
    std::atomic<int> m_notices{0};
};

// A processor that fails the check: the notice follows, the link is closed,
// and only the over-temperature case says why (two boxes, then "<CTMP>").
TEST_F(StartupTest, FailedDeviceChecksEndInTheNoticeWithTheLinkClosed)
{
    struct Case {
        const char* name;
        std::function<void(emulator::DeviceState&)> device;
        size_t boxes;
        bool clearsTemperature;
    };
    const Case cases[] = {
        {"model 1234", [](emulator::DeviceState& s) { s.modelCode = 1234; }, 0, false},
        {"function 0xB0", [](emulator::DeviceState& s) { s.functionCode = 0xB0000001u; }, 0, false},
        {"status 256", [](emulator::DeviceState& s) { s.status = 256; }, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_device.Modify([&](emulator::DeviceState& s) {
            s.modelCode = 1408;
            s.functionCode = 0xBA000001u;
            s.status = 0;
            c.device(s);
        });
        m_device.ClearLog();
        size_t boxesBefore = m_boxes.Count();
        int noticesBefore = m_notices;
        COrvantaApp app;
        WithDialogsAnswered([&] { app.ConnectAndReadOut(); });
        EXPECT_EQ(noticesBefore + 1, m_notices.load());
        EXPECT_FALSE(Manager()->IsConnected());
        EXPECT_EQ(c.boxes, m_boxes.Count() - boxesBefore);
        std::vector<std::string> requests = m_device.Requests();
        ASSERT_GE(requests.size(), 1u);
        EXPECT_EQ(c.clearsTemperature, requests.back() == "<CTMP>") << requests.back();
        if (c.clearsTemperature) {
            std::vector<RecordedMessageBox> boxes = m_boxes.Boxes();
            // Strings 133 and 134 of the string table, each its own caption.
            CString hot, hint;
            hot.LoadString(133);
            hint.LoadString(134);
            EXPECT_STREQ(hot, boxes[boxesBefore].text);
            EXPECT_STREQ(hot, boxes[boxesBefore].caption);
            EXPECT_STREQ(hint, boxes[boxesBefore + 1].text);
            EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), boxes[boxesBefore].type & MB_ICONMASK);
            EXPECT_EQ(0u, boxes[boxesBefore + 1].type & MB_ICONMASK);
        }
    }
}

// A processor that passes: the device name, and the read-out may start.
// The connection waits half a second for the processor's greeting; this
// thread's windows answer meanwhile.
TEST_F(StartupTest, APassingDeviceBecomesTheCurrentDevice)
{
    COrvantaApp app;
    HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    testsupport::AnswerProbe probe;
    probe.Start(window);
    EXPECT_TRUE(app.ConnectAtStartup());
    probe.Stop();
    ::DestroyWindow(window);
    EXPECT_LT(probe.Longest(), 250);
    EXPECT_TRUE(Manager()->IsConnected());
    EXPECT_STREQ(L"1-4-0-8", GetCurrentDeviceName());
    std::vector<std::string> requests = m_device.Requests();
    ASSERT_EQ(4u, requests.size());
    EXPECT_NE(std::string::npos, requests[0].find("RQZT"));
    EXPECT_NE(std::string::npos, requests[1].find("RDFN"));
    EXPECT_NE(std::string::npos, requests[2].find("GSTA"));
    EXPECT_NE(std::string::npos, requests[3].find("RCOD"));
}

// "LastMode" other than network tries no connection; "RESTART" = 1 skips the
// login, keeps the stored language and is written back to 0.
TEST_F(StartupTest, RestartSkipsTheLoginOnceAndOtherModesDoNotConnect)
{
    CSysConfManager settings;
    settings.SetInt(L"RESTART", L"RESTART", 1);
    settings.SetInt(L"Lang", L"CurLang", 1);
    settings.SetInt(L"DefaultAdddresss", L"LastMode", 1);
    COrvantaApp app;
    BOOL started = FALSE;
    WithDialogsAnswered([&] { started = app.InitInstance(); });
    EXPECT_TRUE(started);
    EXPECT_EQ(0, m_logins.load());
    EXPECT_EQ(1, m_notices.load());
    EXPECT_EQ(1, app.m_nCurLang);
    EXPECT_EQ(1, app.m_bRestart);
    EXPECT_EQ(0, CSysConfManager().GetInt(L"RESTART", L"RESTART", -1));
    EXPECT_TRUE(m_device.Requests().empty());
    EXPECT_NE(nullptr, GetMainFrame());
    if (app.m_pMainWnd)
        app.m_pMainWnd->DestroyWindow();
    testsupport::PumpMessages();

    // The next start asks for the login again; cancelling it ends the start.
    COrvantaApp next;
    WithDialogsAnswered([&] { started = next.InitInstance(); });
    EXPECT_FALSE(started);
    EXPECT_EQ(1, m_logins.load());
}

} // namespace
