// frame_fixture.cpp: the main window tests' fixture (see frame_fixture.h); the one
// file of its test programs that holds the test application.
#include "tests/mainframe/frame_fixture.h"

#include "mainframe/WindowAccessors.h"
#include "startup/InitialManager.h"
#include "tests/mainframe/frame_test_app.h"
#include "tests/support/message_pump.h"
#include "tools/emulator/DeviceDescription.h"

#include <shlwapi.h>

namespace frametest {

// Runs the main window for one test: SetUp derives a registry key from the prefix and the test's
// name and clears it, OpenFrame starts the application on that key, and TearDown closes the window
// before deleting the key. The prefix is kept as a bare pointer, so it must outlive the fixture,
// as a string literal does.
FrameTest::FrameTest(const char* registryPrefix) : m_registryPrefix(registryPrefix) {}

// Defined here because unique_ptr needs the complete CFrameTestApp to delete it; the header only
// declares that class.
FrameTest::~FrameTest() = default;

void FrameTest::SetUp()
{
    LinkTest::SetUp();
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(m_registryPrefix) + test->name();
    // Widens char by char, which is right for ASCII names only.
    m_registryKey.assign(name.begin(), name.end());
    DeleteProfile();
    RegisterMainFrameAccessors();
}

void FrameTest::TearDown()
{
    CloseFrame();
    DeleteProfile();
    LinkTest::TearDown();
    // Static, so a shortened pause would otherwise carry over into the next test of the process.
    CInitialManager::pauseScale = 1.0;
}

void FrameTest::UseWallDevice()
{
    SetLoggedInUserLevel(2);
    CInitialManager::pauseScale = 0.02;
    GetInitialManager()->CreateManagers();
    m_device.Modify([](emulator::DeviceState& state) {
        state = emulator::DeviceState();
        emulator::PresetDevice("wall2x2", state);
    });
}

CMainFrame* FrameTest::OpenFrame()
{
    m_app = std::make_unique<CFrameTestApp>(m_registryKey);
    // ASSERT_TRUE cannot be used in a function that returns a value, so callers check the returned
    // frame.
    EXPECT_TRUE(m_app->InitInstance());
    testsupport::PumpMessages();
    return GetMainFrame();
}

bool FrameTest::PlaceAndReadOut(CMainFrame* frame)
{
    frame->SetWindowPos(nullptr, 0, 0, 1280, 800, SWP_NOZORDER);
    frame->SetForegroundWindow();
    return GetInitialManager()->Start() != FALSE;
}

CPoint FrameTest::CaptionButtonPoint(CMainFrame* frame, CDockablePane& pane, CDockablePane::CaptionButton button)
{
    CRect window;
    pane.GetWindowRect(&window);
    CRect rect = pane.GetCaptionButtonRect(button);
    // The button's rectangle counts from the pane's window corner: left 100 plus centre 250 gives
    // screen x 350.
    CPoint point(window.left + rect.CenterPoint().x, window.top + rect.CenterPoint().y);
    frame->ScreenToClient(&point);
    return point;
}

void FrameTest::CloseFrame()
{
    // m_app is null when the test never opened the frame.
    if (m_app && m_app->m_pMainWnd)
        m_app->m_pMainWnd->DestroyWindow();
    testsupport::PumpMessages();
    m_app.reset();
}

void FrameTest::DeleteProfile() const
{
    ::SHDeleteKeyW(HKEY_CURRENT_USER, (L"Software\\" + m_registryKey).c_str());
}

} // namespace frametest
