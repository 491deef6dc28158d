// OrvantaApp.h: COrvantaApp, the application object — the start-up sequence
// (crash hooks, settings, platform services, language file, login, manager
// singletons, document template and main window, the connection to the last
// device with its check, the device read-out) and the shutdown in its order.
#pragma once

#include "app/CrashHandler.h"
#include "app/UserRecord.h"
#include "platform/frame/WinAppEx.h"
#include "platform/ui/MessageMap.h"

#include <cstdint>

class COrvantaApp : public CWinAppEx {
public:
    COrvantaApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

    // Chooses the language file of *index and sets m_strLangPath.
    BOOL LoadLanguageFile(int* index);
    // Writes a built-in language file to the path.
    BOOL ExtractLanguageResource(const CString& path);
    // The start-up connection and device check; TRUE when the device may be
    // read out. A failed check closes the link it opened.
    BOOL ConnectAtStartup();
    // Step 20 of the start-up: the connection, else the notice and the
    // connection dialog; then the read-out.
    void ConnectAndReadOut();
    void CreateManagers();
    void ReleaseGlobals();

    uintptr_t m_gdiplusToken;
    tagUserData m_CurUser;
    int m_bPreviewStarted;
    int m_bRecordSetting;
    UINT m_nAppLook;
    int m_bHiColorIcons;
    int m_nCurLang;
    CString m_strLangPath;
    int m_bRestart;
    CCrashHandler m_CrashHandler;

protected:
    // The ribbon's and the application menu's Exit: the main window closes.
    afx_msg void OnAppExit();
    DECLARE_MESSAGE_MAP()
};
