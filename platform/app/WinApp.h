// WinApp.h: the application object — CWinApp and CWinAppEx with the start-up
// (AfxWinMain, called by the library's wWinMain), the message loop, the
// application profile in the registry or an .ini file, the command line —
// plus CCommandLineInfo, CWaitCursor and the Afx…Init start-up helpers.
//
// The program defines one global object of a class derived from CWinApp
// ("theApp"); its constructor makes it the application before the entry
// point runs. AfxWinMain then sets the start-up members, calls
// InitApplication and InitInstance, runs Run (the thread's idle loop, with
// the windows' pre-translation) and returns ExitInstance's code. When
// InitInstance answers FALSE, ExitInstance runs at once.
#pragma once

#include <windows.h>

#include "platform/core/CString.h"
#include "platform/core/Thread.h"

class CDocManager;
class CDocTemplate;
class CDocument;
class CWnd;
struct WSAData;

// The application's commands the shell can ask for.
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101

// What the command line asks the program to do (ParseCommandLine fills it).
class CCommandLineInfo : public CObject {
public:
    CCommandLineInfo();
    ~CCommandLineInfo() override;

    // One argument: bFlag when it started with '-' or '/' (which is
    // removed); bLast for the last one.
    virtual void ParseParam(const TCHAR* pszParam, BOOL bFlag, BOOL bLast);

    BOOL m_bShowSplash;
    BOOL m_bRunEmbedded;
    BOOL m_bRunAutomated;
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister,
        FileNothing = -1 } m_nShellCommand;
    CString m_strFileName;  // the file of FileOpen / FilePrint
    CString m_strPrinterName;  // FilePrintTo's printer, driver and port
    CString m_strDriverName;
    CString m_strPortName;

protected:
    void ParseParamFlag(const TCHAR* pszParam);
    void ParseParamNotFlag(const TCHAR* pszParam);
    void ParseLast(BOOL bLast);
};

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    // ---- Construction -----------------------------------------------------------
    // Makes this object the application (one at a time); a null name means
    // the application title from the string table, else the exe's name.
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    // ---- Start-up arguments --------------------------------------------------------
    HINSTANCE m_hInstance;
    LPTSTR m_lpCmdLine;
    int m_nCmdShow;
    // The texts below are allocated with malloc (_wcsdup), so a program may
    // free one and put its own copy in, as the class library allows.
    LPCTSTR m_pszAppName;  // caption of message boxes, read as each one opens
    LPCTSTR m_pszRegistryKey;  // set by SetRegistryKey; null: .ini profile
    LPCTSTR m_pszProfileName;  // the application's sub-key, or the .ini file
    LPCTSTR m_pszExeName;  // the exe's name without folder and extension

    // ---- Overridables --------------------------------------------------------------
    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    // Saves the standard profile settings; returns the WM_QUIT code.
    int ExitInstance() override;
    // The message loop; without a main window the program ends at once.
    int Run() override;
    // Counts show and hide the wait cursor: 1 begins, -1 ends, 0 shows it
    // again (after a box replaced it).
    virtual void DoWaitCursor(int nCode);
    // Opens a file given on the command line. Without a document layer
    // there is nothing to open (null); the document layer's manager takes
    // this over.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);

    // ---- Profile ------------------------------------------------------------------
    // From now on the profile is HKCU\Software\<lpszRegistryKey>\<app name>
    // instead of <exe name>.ini.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);
    // HKCU\Software\<key>\<app>, created when missing; the caller closes it.
    // Null without a registry key.
    HKEY GetAppRegistryKey();
    // The section's key below the application's ("a\\b" makes nested keys),
    // created when missing; the caller closes it.
    HKEY GetSectionKey(LPCTSTR lpszSection);
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    // A null entry deletes the section, a null value the entry.
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    // *ppData is allocated with new[]; the caller deletes it.
    BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);
    BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes);
    // Reads the preview-page count and (with nMaxMRU > 0) the recent-file
    // list; ExitInstance writes them back.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();

    // ---- Command line ----------------------------------------------------------------
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    // FileNew runs the ID_FILE_NEW command (the application's map) and
    // fails without a main window afterwards; FileOpen opens the file;
    // FileNothing succeeds; the rest (printing, DDE, registration) is not
    // supported and fails.
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);

    // ---- Documents (defined with the document layer, DocManager.cpp) ------------
    // Hands a template to the document manager (made by the first call and
    // kept until the process ends).
    void AddDocTemplate(CDocTemplate* pTemplate);
    // File New / File Open through the document manager; the application's
    // map routes ID_FILE_NEW / ID_FILE_OPEN here.
    void OnFileNew();
    void OnFileOpen();
    BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    CDocManager* m_pDocManager = nullptr;

    // ---- Wait cursor -----------------------------------------------------------------
    void BeginWaitCursor() { DoWaitCursor(1); }
    void EndWaitCursor() { DoWaitCursor(-1); }
    void RestoreWaitCursor() { DoWaitCursor(0); }

    // ---- Implementation ----------------------------------------------------------
    BOOL m_bStdProfileLoaded;
    UINT m_nMaxMRU;
    UINT m_nNumPreviewPages;
    CString m_recentFiles[16];  // the recent-file list (m_nMaxMRU entries used)
    int m_nWaitCursorCount;
    HCURSOR m_hcurWaitCursorRestore;
    // Frees one of the texts above and stores a malloc'ed copy of value.
    static void ReplaceString(LPCTSTR& member, LPCTSTR value);
};

// The application object, or null before one was constructed.
CWinApp* AFXAPI AfxGetApp();
// The library's start-up: called by wWinMain with its arguments.
int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
// Sets the application's start-up members and makes it the calling
// thread's object; FALSE without an application.
BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
// Ends what the Afx…Init helpers started (sockets, OLE) on this thread.
void AFXAPI AfxWinTerm();

// Winsock 2.2 for the process (once; WSACleanup at AfxWinTerm). FALSE when
// WSAStartup fails; lpwsaData receives its data when given.
BOOL AFXAPI AfxSocketInit(WSAData* lpwsaData = nullptr);
// OLE for the calling thread (OleUninitialize at AfxWinTerm); FALSE when
// OleInitialize fails.
BOOL AFXAPI AfxOleInit();
// Loads the rich-edit 2.0 library (RichEdit20W); FALSE when it is missing.
BOOL AFXAPI AfxInitRichEdit2();
// Control containment of ActiveX controls: this program hosts none, so
// there is nothing to prepare.
void AFXAPI AfxEnableControlContainer();

// Shows the wait cursor while it lives (through the application's count
// when there is one).
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    // Shows it again after something (a box) replaced it.
    void Restore();

private:
    HCURSOR m_hcurRestore;  // without an application
};
