// ResourceManager.h: CKitResourceManager, the toolkit's one road to its
// resources (strings, menus, tool bars, bitmaps, cursors, icons, dialog
// templates, HTML), the resource language with its code page, the font
// character set, and message boxes that follow the language's reading order.
#pragma once
#include <windows.h>

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "platform/core/Object.h"

class CMenu;
class CBitmap;
class CWnd;
class CKitToolBar;

// A tool bar's own loading of its tool-bar resource from the current
// resource module; the command bars install it (SetToolBarLoader).
typedef BOOL (*PFNKITTOOLBARLOADER)(CKitToolBar* pToolBar, UINT nIDResource);

// One row of the resource language table.
struct KIT_LANGUAGE_INFO {
    WORD wLanguage;
    UINT nCodePage;
    LPCWSTR lpszEncoding;
    LPCWSTR lpszLanguage;
    LPCWSTR lpszLang;
    LPCWSTR lpszSubLang;
    BYTE nFontCharSet;
};

class CKitResourceManager : public CNoTrackObject {
public:
    // The process-local manager (created on first use).
    static CKitResourceManager* AFXAPI Instance();

    // Construction
    CKitResourceManager();
    ~CKitResourceManager() override;

    // Loading. Strings, menus, bitmaps, cursors and icons come from the
    // toolkit resource module when one is set and has them, else from the
    // application's resource module.
    virtual CString LoadString(UINT nIDResource, BOOL* pbError = nullptr);
    virtual BOOL LoadString(CString* pString, UINT nIDResource);
    virtual BOOL LoadMenu(CMenu* pMenu, UINT nIDResource);
    // The bar's own loading, run with the toolkit resource module (when one
    // is set) as the current resource module; FALSE while no loader is
    // installed.
    virtual BOOL LoadToolBar(CKitToolBar* pToolBar, UINT nIDResource);
    virtual BOOL LoadBitmap(CBitmap* pBitmap, UINT nIDResource);
    virtual HCURSOR LoadCursor(UINT nIDResource);
    virtual LPCDLGTEMPLATE LoadDialogTemplate(UINT nIDResource);
    virtual HGLOBAL LoadDialogResource(LPCWSTR lpszResource);
    virtual BOOL LoadHTML(CString* pText, UINT nIDResource);
    virtual HICON LoadIcon(UINT nIDResource, CSize iconSize);
    virtual HICON LoadIcon(LPCWSTR lpszResource, CSize iconSize);
    virtual HICON CreateIconFromResource(HMODULE hModule, LPCWSTR lpszID, CSize iconSize);
    virtual void Close();

    // Language
    virtual WORD GetResourcesLangID() const;
    virtual void UpdateResourcesLangID();
    void SetResourcesLangID(WORD wLanguage);
    const KIT_LANGUAGE_INFO* GetLanguageInfo() const { return m_pLanguageInfo; }
    BYTE GetFontCharset() const { return m_nFontCharSet; }
    // The table row of a language id; null when the id is not in the table.
    static const KIT_LANGUAGE_INFO* AFXAPI FindLanguageInfo(WORD wLanguage);

    // Helpers
    // Reads string "nID" straight from its string block; the length, or 0.
    static int AFXAPI LoadStringFromModule(HMODULE hModule, UINT nID, CString& strText);
    // The executable's own resources first, then the application's.
    static HRSRC AFXAPI FindResource(HMODULE& hModule, LPCWSTR lpszName, LPCWSTR lpszType);
    static int AFXAPI GetMenuString(HMENU hMenu, UINT nIDItem, CString& rString, UINT nFlags);
    int ShowMessageBox(LPCWSTR lpszText, UINT nType = MB_OK);
    // The style ShowMessageBox uses (right-to-left reading for Hebrew and Arabic).
    UINT MessageBoxStyle(UINT nType) const;

    // The toolkit's own resource module, searched first when set.
    static HMODULE AFXAPI GetToolkitResourceModule();
    static void AFXAPI SetToolkitResourceModule(HMODULE hModule);
    // The command bars hand over their tool bar's loading (InstallCommandBarServices).
    static void AFXAPI SetToolBarLoader(PFNKITTOOLBARLOADER pfnLoader);

protected:
    HMODULE m_hResourceFile;
    const KIT_LANGUAGE_INFO* m_pLanguageInfo;
    BYTE m_nFontCharSet;
};

// A narrow copy of a wide text in the current language's code page.
class CResourceW2A {
public:
    explicit CResourceW2A(LPCWSTR lpszText);
    ~CResourceW2A();
    CResourceW2A(const CResourceW2A&) = delete;
    CResourceW2A& operator=(const CResourceW2A&) = delete;
    operator LPCSTR() const { return m_lpszText; }

private:
    LPSTR m_lpszText;
};

