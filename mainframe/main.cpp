// Program entry of Orvanta.exe: the application object registers the main
// window's accessors for the layers below, picks the language file, and
// opens the single-document main window (document, main frame, wall view).
// The full start-up (login, managers, connection, device read-out) takes
// this object's place when it stands.
#include <windows.h>
#include <commctrl.h>

#include "app/LanguageText.h"
#include "app/OrvantaDoc.h"
#include "app/ProcessGlobals.h"
#include "app/SysConfManager.h"
#include "mainframe/MainFrameIds.h"
#include "mainframe/MainFrm.h"
#include "mainframe/WindowAccessors.h"
#include "platform/app/DocTemplate.h"
#include "platform/app/WinApp.h"
#include "platform/core/Resources.h"
#include "res/resource.h"
#include "wall/GridView.h"

namespace {

class CProgramApp : public CWinAppEx {
public:
    BOOL InitInstance() override
    {
        // Before any window or worker exists: how the link and the core find
        // the main window and the wall view.
        RegisterMainFrameAccessors();
        INITCOMMONCONTROLSEX controls = {sizeof(controls), 0xFF};
        ::InitCommonControlsEx(&controls);
        CWinAppEx::InitInstance();
        SetRegistryKey(L"应用程序向导生成的本地应用程序");
        LoadStdProfileSettings(0);
        UseLanguageFile();
        wchar_t title[256] = L"";
        AfxLoadString(IDS_APP_TITLE, title, 256);
        ReplaceString(m_pszAppName, title);
        AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(COrvantaDoc), RUNTIME_CLASS(CMainFrame),
                                              RUNTIME_CLASS(CGridView)));
        CCommandLineInfo commandLine;
        ParseCommandLine(commandLine);
        if (!ProcessShellCommand(commandLine))
            return FALSE;
        m_pMainWnd->ShowWindow(SW_SHOW);
        m_pMainWnd->UpdateWindow();
        return TRUE;
    }

protected:
    // The ribbon's and the application menu's Exit: the main window closes.
    afx_msg void OnAppExit()
    {
        if (m_pMainWnd != nullptr)
            m_pMainWnd->SendMessage(WM_CLOSE);
    }
    DECLARE_MESSAGE_MAP()

private:
    // The language of "sys.ini" (section "Lang", key "CurLang": 0 CHN,
    // 1 ENG, 2 FANTI) from "Config\" beside the program.
    static void UseLanguageFile()
    {
        static const wchar_t* const kNames[] = {L"CHN", L"ENG", L"FANTI"};
        int index = CSysConfManager().GetInt(L"Lang", L"CurLang", 0);
        if (index < 0 || index > 2)
            index = 0;
        SetLanguageFilePath(CGlobalManager().GetExeFolder() + L"Config\\" + kNames[index] + L".ini");
    }
};

BEGIN_MESSAGE_MAP(CProgramApp, CWinAppEx)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_APP_EXIT_COMMAND, OnAppExit)
END_MESSAGE_MAP()

CProgramApp theApp;

}  // namespace
