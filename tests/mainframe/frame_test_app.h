// frame_test_app.h: the application the main window's tests open — the
// program's document template with the real frame and wall view, shown
// without activation, its profile under a registry key of the test's own
// (tests run in parallel against one registry). Include it in one file per
// test program: it defines the class's message map.
#pragma once

#include "app/OrvantaDoc.h"
#include "mainframe/MainFrm.h"
#include "platform/app/DocTemplate.h"
#include "platform/frame/WinAppEx.h"
#include "res/resource.h"
#include "wall/GridView.h"

#include <string>

namespace frametest {

class CFrameTestApp : public CWinAppEx {
public:
    explicit CFrameTestApp(const std::wstring& registryKey) : m_registryKey(registryKey) {}

    BOOL InitInstance() override
    {
        CWinAppEx::InitInstance();
        SetRegistryKey(m_registryKey.c_str());
        AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(COrvantaDoc), RUNTIME_CLASS(CMainFrame),
                                              RUNTIME_CLASS(CGridView)));
        CCommandLineInfo commandLine;
        if (!ProcessShellCommand(commandLine))
            return FALSE;
        // As it is (maximised when the last run ended so), not activated.
        m_pMainWnd->ShowWindow(SW_SHOWNA);
        m_pMainWnd->UpdateWindow();
        return TRUE;
    }

protected:
    DECLARE_MESSAGE_MAP()

private:
    std::wstring m_registryKey;
};

BEGIN_MESSAGE_MAP(CFrameTestApp, CWinAppEx)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
END_MESSAGE_MAP()

} // namespace frametest
