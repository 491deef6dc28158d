// Tests of the application's start-up: the connection to the last device with
// its check against emulated processors that fail it (each ending in the
// connection notice with the link closed), a processor that trickles noise
// into the check (a close meanwhile ends the start-up at once), and the
// restart flag that skips the login once.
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
#include "tests/support/work_timeout.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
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

// A processor that passes the model check and then sends nothing but a noise
// byte every 3 s to "RDFN": the check ends at the exchange's time-out with
// the link's box and the notice, within 10 s. A WM_CLOSE posted to the main
// window meanwhile takes it away at once (the check's wait took only sent
// messages: the window ignored the close for as long as the exchange was
// held), and nothing is shown after it.
TEST_F(StartupTest, ATrickleDuringTheDeviceCheckEndsItAndLetsTheWindowClose)
{
    using Clock = std::chrono::steady_clock;
    auto millisSince = [](Clock::time_point start) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    };
    for (bool close : {false, true}) {
        SCOPED_TRACE(close ? "closed meanwhile" : "left alone");
        CSysConfManager().SetInt(L"RESTART", L"RESTART", 1);  // no login
        m_device.ClearLog();
        m_device.Misbehave("RDFN", linktest::NoiseTrickle(3000, 8));
        const size_t boxes = m_boxes.Count();
        const int notices = m_notices;
        COrvantaApp app;
        std::atomic<long long> askedAt{-1}, closedAt{-1}, goneAt{-1};
        const Clock::time_point start = Clock::now();
        std::thread closer([&] {
            auto asked = [&] {
                for (const std::string& request : m_device.Requests())
                    if (request.find("RDFN") != std::string::npos)
                        return true;
                return false;
            };
            if (!testsupport::WaitUntil(asked, 10000))
                return;
            askedAt = millisSince(start);
            if (!close)
                return;
            ::Sleep(1000);  // the trickle runs
            CMainFrame* frame = GetMainFrame();
            HWND main = frame ? frame->m_hWnd : nullptr;
            closedAt = millisSince(start);
            ::PostMessageW(main, WM_CLOSE, 0, 0);
            if (testsupport::WaitUntil([main] { return !::IsWindow(main) || !::IsWindowVisible(main); }, 8000))
                goneAt = millisSince(start);
        });
        BOOL started = FALSE;
        WithDialogsAnswered([&] { started = app.InitInstance(); });
        const long long took = millisSince(start);
        closer.join();
        std::printf("trickle at RDFN (%s): asked at %lld ms, start-up returned at %lld ms; closed at %lld, "
                    "gone at %lld ms\n",
                    close ? "closed" : "left alone", askedAt.load(), took, closedAt.load(), goneAt.load());
        EXPECT_TRUE(started);
        ASSERT_GE(askedAt.load(), 0);
        EXPECT_LT(took - askedAt, 10000);
        ASSERT_EQ(boxes + 1, m_boxes.Count());
        EXPECT_STREQ(linktest::kUnreachableText, m_boxes.Boxes()[boxes].text);
        EXPECT_EQ(notices + (close ? 0 : 1), m_notices.load());
        EXPECT_FALSE(Manager()->IsConnected());
        if (close) {
            EXPECT_GE(goneAt.load(), 0);
            EXPECT_LT(goneAt - closedAt, 1000);
            EXPECT_EQ(nullptr, app.m_pMainWnd);
        }
        if (app.m_pMainWnd)
            app.m_pMainWnd->DestroyWindow();
        testsupport::PumpMessages();
        MSG quit;
        ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        m_device.ClearMisbehaviour();
    }
}

} // namespace
