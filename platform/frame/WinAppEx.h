// WinAppEx.h: CWinAppEx, the application object of the extended frame
// classes (WinAppEx.cpp): the section-relative profile and the frame's
// process-wide managers. It lives with the frame layer, whose managers it
// makes.
#pragma once

#include "platform/app/WinApp.h"

class CContextMenuManager;
class CKeyboardManager;
class CShellManager;
class CTooltipManager;

// CWinApp with the section-relative profile of the extended frame classes:
// values live below the registry base (default "Workspace") of the
// application's key, and the managers of context menus, the keyboard, tool
// tips and the shell, which are the frame layer's.
class CWinAppEx : public CWinApp {
    DECLARE_DYNAMIC(CWinAppEx)
public:
    explicit CWinAppEx(BOOL bResourceSmartUpdate = FALSE);
    ~CWinAppEx() override;

    // The base below the application's key; null puts back "Workspace".
    LPCTSTR SetRegistryBase(LPCTSTR lpszSectionName = nullptr);
    LPCTSTR GetRegistryBase() { return m_strRegSection; }
    // The section "<base>\<lpszSubSection>" (just "<base>" when empty).
    CString GetRegSectionPath(LPCTSTR lpszSubSection = L"");

    int GetInt(LPCTSTR lpszEntry, int nDefault = 0);
    BOOL WriteInt(LPCTSTR lpszEntry, int nValue);
    CString GetString(LPCTSTR lpszEntry, LPCTSTR lpszDefault = L"");
    BOOL WriteString(LPCTSTR lpszEntry, LPCTSTR lpszValue);
    BOOL GetBinary(LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);
    BOOL WriteBinary(LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes);
    int GetSectionInt(LPCTSTR lpszSubSection, LPCTSTR lpszEntry, int nDefault = 0);
    BOOL WriteSectionInt(LPCTSTR lpszSubSection, LPCTSTR lpszEntry, int nValue);
    CString GetSectionString(LPCTSTR lpszSubSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = L"");
    BOOL WriteSectionString(LPCTSTR lpszSubSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);

    // The managers are made once for the process; Get… makes one when missing.
    BOOL InitContextMenuManager();
    BOOL InitKeyboardManager();
    BOOL InitTooltipManager();
    BOOL InitShellManager();
    CContextMenuManager* GetContextMenuManager();
    CKeyboardManager* GetKeyboardManager();
    CTooltipManager* GetTooltipManager();
    CShellManager* GetShellManager();

    BOOL m_bResourceSmartUpdate;

protected:
    CString m_strRegSection;
};
