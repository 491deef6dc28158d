// frame_fixture.h: what the main window's tests share — a small application
// that opens the program's document template with the real frame and wall
// view, and a fixture that gives each test a registry profile of its own
// (tests run in parallel against one registry) and the link to the emulator.
#pragma once

#include "mainframe/MainFrm.h"
#include "platform/app/WinApp.h"
#include "tests/link/link_fixture.h"

#include <memory>
#include <string>

namespace frametest {

// Opens the document template under registryKey and shows the frame unactivated.
class CFrameTestApp : public CWinAppEx {
public:
    explicit CFrameTestApp(std::wstring registryKey) : m_registryKey(std::move(registryKey)) {}
    BOOL InitInstance() override;

protected:
    DECLARE_MESSAGE_MAP()

private:
    std::wstring m_registryKey;
};

class FrameTest : public linktest::LinkTest {
protected:
    // registryPrefix + the test's name is the profile's key.
    explicit FrameTest(const char* registryPrefix) : m_registryPrefix(registryPrefix) {}

    // A fresh profile and the frame's accessors registered.
    void SetUp() override;
    // Closes the frame and deletes the profile.
    void TearDown() override;

    // Runs the application's start; the frame once its messages are handled.
    CMainFrame* OpenFrame();
    void CloseFrame();

    // Whether a timer of the frame is armed: killing it answers so (it is
    // not armed afterwards).
    static bool TimerArmed(CMainFrame* frame, UINT_PTR id) { return ::KillTimer(frame->m_hWnd, id) != FALSE; }

    std::unique_ptr<CFrameTestApp> m_app;

private:
    void DeleteProfile() const;

    const char* m_registryPrefix;
    std::wstring m_registryKey;
};

} // namespace frametest
