// frame_fixture.h: the fixture the main window's tests share — the test
// application (frame_test_app.h) opened and closed, a registry profile of
// each test's own (tests run in parallel against one registry) and the link
// to the emulator.
#pragma once

#include "mainframe/MainFrm.h"
#include "tests/link/link_fixture.h"

#include <memory>
#include <string>

namespace frametest {

class CFrameTestApp;  // frame_test_app.h

class FrameTest : public linktest::LinkTest {
protected:
    // registryPrefix + the test's name is the profile's key.
    explicit FrameTest(const char* registryPrefix);
    ~FrameTest() override;

    // A fresh profile and the frame's accessors registered.
    void SetUp() override;
    // Closes the frame and deletes the profile.
    void TearDown() override;

    // For a test on the device with walls: the user logged in at level 2, the
    // start's pauses cut to a fiftieth (TearDown restores them), the managers
    // made and the emulator holding a fresh "wall2x2" preset.
    void UseWallDevice();

    // Runs the application's start; the frame once its messages are handled.
    CMainFrame* OpenFrame();
    void CloseFrame();
    // The frame at 1280 x 800 in front, and the device read-out started
    // (false when it did not start).
    static bool PlaceAndReadOut(CMainFrame* frame);
    // The centre of a caption button of a pane, in the frame's client
    // coordinates.
    static CPoint CaptionButtonPoint(CMainFrame* frame, CDockablePane& pane, CDockablePane::CaptionButton button);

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
