// operator_frame_fixture.h: the main window as an operator (level 2) opens
// it with no scenes stored, for the tests of what the frame's own bars show
// and do. The scene store is emptied before each test and again once the
// frame is closed.
#pragma once

#include "mainframe/MainFrm.h"
#include "scenes/BaseSceneManager.h"
#include "tests/mainframe/frame_fixture.h"

namespace frametest {

class OperatorFrameTest : public FrameTest {
protected:
    using FrameTest::FrameTest;

    void SetUp() override
    {
        FrameTest::SetUp();
        g_baseSceneManager.Delete();
        SetLoggedInUserLevel(2);
    }

    void TearDown() override
    {
        CloseFrame();
        g_baseSceneManager.Delete();
        FrameTest::TearDown();
    }
};

} // namespace frametest
