// frame_fixture.cpp: the main window tests' application and fixture (see frame_fixture.h).
#include "tests/mainframe/frame_fixture.h"

#include "app/OrvantaDoc.h"
#include "mainframe/WindowAccessors.h"
#include "platform/app/DocTemplate.h"
#include "res/resource.h"
#include "tests/support/message_pump.h"
#include "wall/GridView.h"

#include <shlwapi.h>

namespace frametest {

BEGIN_MESSAGE_MAP(CFrameTestApp, CWinAppEx)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
END_MESSAGE_MAP()

BOOL CFrameTestApp::InitInstance()
{
    CWinAppEx::InitInstance();
    SetRegistryKey(m_registryKey.c_str());
    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(COrvantaDoc), RUNTIME_CLASS(CMainFrame),
                                          RUNTIME_CLASS(CGridView)));
    CCommandLineInfo commandLine;
    if (!ProcessShellCommand(commandLine))
        return FALSE;
    m_pMainWnd->ShowWindow(SW_SHOWNOACTIVATE);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

void FrameTest::SetUp()
{
    LinkTest::SetUp();
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(m_registryPrefix) + test->name();
    m_registryKey.assign(name.begin(), name.end());
    DeleteProfile();
    RegisterMainFrameAccessors();
}

void FrameTest::TearDown()
{
    CloseFrame();
    DeleteProfile();
    LinkTest::TearDown();
}

CMainFrame* FrameTest::OpenFrame()
{
    m_app = std::make_unique<CFrameTestApp>(m_registryKey);
    EXPECT_TRUE(m_app->InitInstance());
    testsupport::PumpMessages();
    return GetMainFrame();
}

void FrameTest::CloseFrame()
{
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
