// OrvantaApp.cpp: COrvantaApp — start-up in its fixed order, the start-up
// connection with its device check, the language file choice and the
// shutdown.
#include "mainframe/OrvantaApp.h"

#include "admin/LoginDlg.h"
#include "app/AppData.h"
#include "app/LanguageFile.h"
#include "app/LanguageText.h"
#include "app/LogManager.h"
#include "app/OrvantaDoc.h"
#include "app/ProcessGlobals.h"
#include "app/SysConfManager.h"
#include "app/UserManager.h"
#include "connect/ConnectConfigDlg.h"
#include "connect/DeviceCheck.h"
#include "link/CommunicateManagerDevice.h"
#include "link/DlgConnectNotice.h"
#include "link/LanDiscovery.h"
#include "mainframe/MainFrameIds.h"
#include "mainframe/MainFrm.h"
#include "mainframe/WindowAccessors.h"
#include "media/RtspPlayer.h"
#include "platform/app/DocTemplate.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/core/SentMessageWait.h"
#include "platform/frame/WinAppEx.h"
#include "res/resource.h"
#include "scenes/BaseSceneManager.h"
#include "scenes/MartixSceneManager.h"
#include "startup/InitialManager.h"
#include "toolkit/commandbars/CommandBarServices.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/KitPopupMenuTracker.h"
#include "toolkit/ribbon/KitRibbonFacadeAdapter.h"
#include "toolkit/ribbon/RibbonServices.h"
#include "wall/GridView.h"

#include <commctrl.h>
#include <gdiplus.h>

#include <functional>
#include <thread>

namespace {


CString StringResource(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

void ShowLockResourceFailure() { AfxShowMessageBox(nullptr, L"Lock Resource fail!", nullptr, MB_OK); }

HWND MainWindow()
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->m_hWnd : nullptr;
}

// Runs "work" on a thread of its own while this (the user-interface) thread
// keeps answering sent messages, repainting its windows and taking a close
// of the main window (a processor that holds the check must not keep the
// window on the screen). Input and other posted messages wait for the end,
// so no command starts in between.
void RunOffWindowThread(const std::function<void()>& work)
{
    HANDLE done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (done == nullptr) {
        work();
        return;
    }
    std::thread worker([&] {
        work();
        ::SetEvent(done);
    });
    WaitAnsweringSentMessages(done, SentMessageWait::AlsoPaint, INFINITE, MainWindow());
    worker.join();
    ::CloseHandle(done);
}

} // namespace

BEGIN_MESSAGE_MAP(COrvantaApp, CWinAppEx)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_APP_EXIT_COMMAND, OnAppExit)
END_MESSAGE_MAP()

COrvantaApp::COrvantaApp()
    : m_gdiplusToken(0), m_CurUser(EmptyUserRecord()), m_bPreviewStarted(0), m_bRecordSetting(0),
      m_nAppLook(0), m_bHiColorIcons(1), m_nCurLang(0), m_bRestart(0)
{
    m_bResourceSmartUpdate = TRUE;
}

BOOL COrvantaApp::InitInstance()
{
    m_CrashHandler.InstallProcessHooks();
    m_CrashHandler.InstallThreadHooks();
    ::DisableProcessWindowsGhosting();
    // Before any window or worker exists: how the layers below find the
    // main window and the wall view.
    RegisterMainFrameAccessors();
    // What each layer of the toolkit hands the one below it: the controls'
    // menus through the command bars, the markup's tooltips through the
    // controls, the ribbon's look and skin painters to the command bars.
    InstallToolkitServices();
    // Context menus of the toolkit's controls show as toolkit popup bars.
    InstallPopupBarFactory();
    // So do the frame's pop-up menus (port trees, wall view, switch strips):
    // drawn like the ribbon's menus.
    InstallToolkitPopupTracker();
    // Ribbon bars show through the toolkit ribbon.
    KitInstallRibbonFacadeBackEnd();

    CSysConfManager settings;
    m_bRestart = settings.GetInt(L"RESTART", L"RESTART", 0);

    Gdiplus::GdiplusStartupInput gdiplus;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &gdiplus, nullptr) == Gdiplus::Ok)
        m_gdiplusToken = token;

    INITCOMMONCONTROLSEX controls = {sizeof(controls), 0xFF};
    ::InitCommonControlsEx(&controls);
    CWinAppEx::InitInstance();
    if (!AfxSocketInit()) {
        AfxShowMessageBox(nullptr, StringResource(104), nullptr, MB_OK);
        return FALSE;
    }
    if (!AfxOleInit()) {
        AfxShowMessageBox(nullptr, StringResource(100), nullptr, MB_OK);
        return FALSE;
    }
    if (!AfxInitRichEdit2())
        AfxShowMessageBox(nullptr, StringResource(105), nullptr, MB_OK);
    AfxEnableControlContainer();
    SetRegistryKey(L"应用程序向导生成的本地应用程序");
    LoadStdProfileSettings(0);
    InitContextMenuManager();
    InitShellManager();
    InitKeyboardManager();
    InitTooltipManager();

    // From here on a crash or a normal run leaves the flag cleared.
    settings.SetInt(L"RESTART", L"RESTART", 0);

    int language = settings.GetInt(L"Lang", L"CurLang", 0);
    if (language == -1)
        language = 0;
    if (!LoadLanguageFile(&language))
        ShowLockResourceFailure();
    if (!m_bRestart) {
        if (RunLoginDialog(nullptr) != IDOK)
            return FALSE;
        m_nCurLang = GetCurrentLanguageIndex();
    } else {
        m_nCurLang = language;
    }
    m_CurUser = GetCurrentUser();

    ReplaceString(m_pszAppName, StringResource(IDS_APP_TITLE));
    if (!LoadLanguageFile(&m_nCurLang))
        ShowLockResourceFailure();
    CreateManagers();

    auto* templ = new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(COrvantaDoc), RUNTIME_CLASS(CMainFrame),
                                         RUNTIME_CLASS(CGridView));
    AddDocTemplate(templ);
    CCommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    if (!ProcessShellCommand(commandLine))
        return FALSE;
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    ConnectAndReadOut();
    return TRUE;
}

void COrvantaApp::ConnectAndReadOut()
{
    const bool hadWindow = m_pMainWnd != nullptr;
    const BOOL connected = ConnectAtStartup();
    // The main window closed during the check: nothing more is shown or read.
    if (hadWindow && m_pMainWnd == nullptr)
        return;
    if (connected) {
        GetInitialManager()->Start();
        return;
    }
    CDlgConnectNotice notice(m_pMainWnd);
    if (notice.DoModal() != IDOK)
        return;
    CConnectConfigDlg connect(m_pMainWnd);
    if (connect.DoModal() == IDOK)
        GetInitialManager()->Start();
}

BOOL COrvantaApp::ConnectAtStartup()
{
    CSysConfManager settings;
    CString address = settings.GetString(L"DefaultAdddresss", L"DefaultIP", L"192.168.1.200");
    int transport = settings.GetInt(L"TCPorUDP", L"TCPorUDP", 0);
    int mode = settings.GetInt(L"DefaultAdddresss", L"LastMode", 0);
    CDeviceCommandSet* link = GetDeviceCommandSet();
    const UINT device = CDeviceCommandSet::kConnectAddress;
    // The exchanges run off this thread (the connection alone waits for the
    // processor's greeting); the boxes, the ribbon and the files stay here,
    // in the check's order.
    bool connected = true;
    int model = 0, function = 0, status = 0;
    RunOffWindowThread([&] {
        if (mode == 0 && !link->ConnectNetwork(address, transport != 0)) {
            connected = false;
            return;
        }
        model = link->ReadModelCode(device, 1);
        if (model != kSupportedModelCode)
            return;
        function = link->ReadDeviceInfo(device, 1);
        status = link->GetDeviceStatus(device, 1);
    });
    if (!connected)
        return FALSE;

    // A processor that fails the check is no processor of ours: the link
    // opened for it is closed again, so nothing later talks to it.
    auto refuse = [link] {
        link->Disconnect();
        return FALSE;
    };
    if (model != kSupportedModelCode)
        return refuse();
    if (status == kOverTemperatureStatus) {
        ShowOverTemperature(MainWindow());
        RunOffWindowThread([link] { link->ClearOverTemperature(); });
        return refuse();
    }
    if (!IsProcessorType(function))
        return refuse();
    int level = GetCurrentUser().level;
    if (level != 3 && level != 5) {
        if (CMainFrame* frame = GetMainFrame())
            frame->RebuildDeviceRibbon();
    }
    int code[4] = {};
    int codeRead = -1;
    RunOffWindowThread([&] { codeRead = link->ReadDeviceCode(device, 1, code); });
    if (codeRead != -1) {
        CString name;
        name.Format(L"%d-%d-%d-%d", code[0], code[1], code[2], code[3]);
        SetCurrentDeviceName(name);
    }
    GetLogManager()->SetFilePath(GetDeviceInfoFolder() + GetCurrentDeviceName() + L"\\Log\\rezuvez.log");
    GetBaseSceneManager()->Reload();
    GetMartixSceneManager()->Reload();
    return TRUE;
}

BOOL COrvantaApp::LoadLanguageFile(int* index)
{
    BOOL loaded = ::LoadLanguageFile(index);
    m_strLangPath = GetLanguageFilePath();
    return loaded;
}

BOOL COrvantaApp::ExtractLanguageResource(const CString& path) { return ::ExtractLanguageResource(path); }

void COrvantaApp::CreateManagers() { GetInitialManager()->CreateManagers(); }

void COrvantaApp::ReleaseGlobals()
{
    if (InitialManagerExists())
        DeleteInitialManager();
    g_globalManager.Delete();
    if (m_gdiplusToken != 0) {
        Gdiplus::GdiplusShutdown(m_gdiplusToken);
        m_gdiplusToken = 0;
    }
}

int COrvantaApp::ExitInstance()
{
    CString folder = CGlobalManager().GetExeFolder();
    ::SetFileAttributesW(folder + L"config\\CHN.ini", FILE_ATTRIBUTE_NORMAL);
    ::SetFileAttributesW(folder + L"config\\ENG.ini", FILE_ATTRIBUTE_NORMAL);
    ReleaseGlobals();
    // The video channels and the graphics device end while the process
    // runs: under Wine a process still tearing the driver down in its exit
    // is killed.
    ShutdownRtspPlayer();
    CString name;
    name.Format(L"%s", GetCurrentDeviceName().GetString());
    CSysConfManager().SetString(L"LastDevConfig", L"LastDevConfig", name);
    CAppData::Save(CAppData::Instance());
    return CWinAppEx::ExitInstance();
}

void COrvantaApp::OnAppExit()
{
    if (m_pMainWnd != nullptr)
        m_pMainWnd->SendMessage(WM_CLOSE);
}
