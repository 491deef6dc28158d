// WinApp.cpp: the application object — start-up, loop, profile, command
// line — and the start-up helpers for sockets, OLE and rich edit.
#include <winsock2.h>

#include "platform/app/WinApp.h"

#include "platform/core/Debug.h"
#include "platform/core/Resources.h"
#include "platform/ui/Wnd.h"

#include <ole2.h>
#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <vector>

// Runs the program from AfxWinMain to its exit code and keeps its settings. The CWinApp object
// must exist before AfxWinMain: it registers itself in g_pApp, and AfxWinInit then fills in its
// instance, command line and missing names. InitApplication and InitInstance follow, then Run or
// ExitInstance, and AfxWinTerm undoes the socket and OLE start-up. The profile methods share one
// switch: while m_pszRegistryKey is null they use the .ini file named by m_pszProfileName, and
// after SetRegistryKey they use keys under HKEY_CURRENT_USER. ParseCommandLine feeds the arguments
// to a CCommandLineInfo, whose resulting command ProcessShellCommand carries out.
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

// Set by the constructor and cleared by the destructor of the same object; AfxGetApp returns null
// outside that span.
std::atomic<CWinApp*> g_pApp{nullptr};

// The string id of the application title in the program's string table.
constexpr UINT kAppTitleId = 0xE000;

// Winsock is started per process, so one flag under a lock serves all threads. OLE is initialised
// per thread, hence the thread_local flag below, which needs no lock.
bool g_socketsStarted = false;
std::mutex g_socketsLock;
thread_local bool t_oleStarted = false;

// The copy comes from malloc, so it must be released with free, as ReplaceString and the
// destructor do. Null stays null, which AfxWinInit reads as "not set yet".
LPTSTR Duplicate(LPCTSTR text)
{
    return text != nullptr ? ::_wcsdup(text) : nullptr;
}

CString ExeTitle()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    CString title = path;
    // ReverseFind gives -1 when a separator is absent, so a bare name starts at 0 and is kept
    // whole. For C:\Apps\Tool.exe the last separator is at 7, and Mid(8) gives Tool.exe.
    title = title.Mid(std::max(title.ReverseFind(L'\\'), title.ReverseFind(L'/')) + 1);
    int dot = title.ReverseFind(L'.');
    // A dot at index 0 is part of the name, not the start of an extension, so such a name is kept.
    if (dot > 0)
        title = title.Left(dot);
    return title;
}

const wchar_t kRecentFileSection[] = L"Recent File List";
const wchar_t kRecentFileEntry[] = L"File%d";
const wchar_t kPreviewSection[] = L"Settings";
const wchar_t kPreviewEntry[] = L"PreviewPages";

} // namespace

CWinApp* AFXAPI AfxGetApp()
{
    return g_pApp.load();
}

// ---- construction ------------------------------------------------------------

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_hInstance(nullptr), m_lpCmdLine(nullptr), m_nCmdShow(SW_SHOWNORMAL),
      m_pszAppName(Duplicate(lpszAppName)), m_pszRegistryKey(nullptr),
      m_pszProfileName(nullptr), m_pszExeName(nullptr), m_bStdProfileLoaded(FALSE),
      m_nMaxMRU(0), m_nNumPreviewPages(0), m_nWaitCursorCount(0),
      m_hcurWaitCursorRestore(nullptr)
{
    // The exchange succeeds only while no application is registered, so the first object stays the
    // one AfxGetApp returns.
    CWinApp* expected = nullptr;
    if (!g_pApp.compare_exchange_strong(expected, this))
        AfxAssertFailedLine(__FILE__, __LINE__, "a second application object");
    // The application is the thread object of the thread that makes it
    // (the main thread, during static initialisation).
    m_bAutoDelete = FALSE;
    // GetCurrentThread yields a pseudo handle that means whichever thread uses it. The duplication
    // that follows turns it into a real handle that other threads can use too.
    m_nThreadID = ::GetCurrentThreadId();
    ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(),
        &m_hThread, 0, FALSE, DUPLICATE_SAME_ACCESS);
    AfxSetThread(this);
    AfxSetAppThreadObject(this);
    // Message boxes take their caption from m_pszAppName, read when each box
    // opens: InitInstance may replace the name (free + _wcsdup) at any time.
    if (g_pApp.load() == this)
        AfxSetAppNameSource(&m_pszAppName);
}

CWinApp::~CWinApp()
{
    // Only the registered object may clear the globals; destroying another one leaves the
    // registered application in place.
    CWinApp* expected = this;
    if (g_pApp.compare_exchange_strong(expected, nullptr)) {
        AfxSetAppThreadObject(nullptr);
        // The name source points at m_pszAppName, so it is withdrawn before that string is freed
        // below.
        AfxSetAppNameSource(nullptr);
    }
    std::free(const_cast<LPTSTR>(m_pszAppName));
    std::free(const_cast<LPTSTR>(m_pszRegistryKey));
    std::free(const_cast<LPTSTR>(m_pszProfileName));
    std::free(const_cast<LPTSTR>(m_pszExeName));
}

// Gives the member its own copy of value, or null. The old string is freed first, so value must
// not point into it.
void CWinApp::ReplaceString(LPCTSTR& member, LPCTSTR value)
{
    std::free(const_cast<LPTSTR>(member));
    member = Duplicate(value);
}

BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE, LPTSTR lpCmdLine, int nCmdShow)
{
    CWinApp* pApp = AfxGetApp();
    // Start-up depends on an application object that already exists, normally a global one;
    // without it AfxWinMain returns -1.
    if (pApp == nullptr)
        return FALSE;
    if (hInstance != nullptr)
        AfxSetInstanceHandle(hInstance);
    // Read back rather than copied from the parameter, so that a null hInstance still leaves the
    // application with the handle the platform holds.
    pApp->m_hInstance = AfxGetInstanceHandle();
    pApp->m_lpCmdLine = lpCmdLine;
    pApp->m_nCmdShow = nCmdShow;
    CString exeName = ExeTitle();
    // Names that are already set are kept; only null ones get a default, so a constructor argument
    // wins over the string table.
    if (pApp->m_pszExeName == nullptr)
        CWinApp::ReplaceString(pApp->m_pszExeName, exeName);
    // The order is the name given earlier, then the title from the string table, then the title of
    // the executable.
    if (pApp->m_pszAppName == nullptr) {
        CString title;
        if (!title.LoadString(kAppTitleId))
            title = exeName;
        CWinApp::ReplaceString(pApp->m_pszAppName, title);
    }
    // For Tool.exe the default profile is Tool.INI. SetRegistryKey later replaces it with the name
    // of a sub-key.
    if (pApp->m_pszProfileName == nullptr)
        CWinApp::ReplaceString(pApp->m_pszProfileName, exeName + L".INI");
    // Taken again so that the id and the thread object belong to the thread that runs the
    // start-up, even if another one constructed the application.
    pApp->m_nThreadID = ::GetCurrentThreadId();
    AfxSetThread(pApp);
    return TRUE;
}

void AFXAPI AfxWinTerm()
{
    // OleUninitialize must run on the thread that called OleInitialize. The flag is per thread, so
    // this undoes only the calling thread's start.
    if (t_oleStarted) {
        ::OleUninitialize();
        t_oleStarted = false;
    }
    std::lock_guard<std::mutex> guard(g_socketsLock);
    // Clearing the flag keeps the cleanup paired with one WSAStartup and lets a later
    // AfxSocketInit start the sockets again.
    if (g_socketsStarted) {
        ::WSACleanup();
        g_socketsStarted = false;
    }
}

int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow)
{
    // This stays the exit code when AfxWinInit or InitApplication fails; ExitInstance is not
    // called in that case.
    int nReturnCode = -1;
    CWinApp* pApp = AfxGetApp();
    if (AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow) && pApp->InitApplication()) {
        // A FALSE from InitInstance means the program should end without a message loop. A main
        // window that was already made is destroyed before ExitInstance runs.
        if (!pApp->InitInstance()) {
            if (pApp->m_pMainWnd != nullptr)
                pApp->m_pMainWnd->DestroyWindow();
            nReturnCode = pApp->ExitInstance();
        } else {
            nReturnCode = pApp->Run();
        }
    }
    // Reached on every path above, including a failed start; its flags make it do nothing for what
    // was never started.
    AfxWinTerm();
    return nReturnCode;
}

// ---- overridables -------------------------------------------------------------

BOOL CWinApp::InitApplication()
{
    return TRUE;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    // The settings are written only if LoadStdProfileSettings ran; otherwise empty members would
    // delete the stored file entries.
    if (m_bStdProfileLoaded)
        SaveStdProfileSettings();
    return CWinThread::ExitInstance();
}

int CWinApp::Run()
{
    // With no window to close, nothing would ever end the loop.
    if (m_pMainWnd == nullptr) {
        // The quit message is posted before the loop starts, so the base Run finds it in the queue
        // and can end.
        TRACE(L"CWinApp::Run without a main window: quitting\n");
        ::PostQuitMessage(0);
    }
    return CWinThread::Run();
}

void CWinApp::DoWaitCursor(int nCode)
{
    // nCode is added to the nesting count. For +1, +1, -1, -1 the count goes 1, 2, 1, 0: the first
    // call saves the old cursor and the last one puts it back. A 0 while the count is positive
    // shows the wait cursor again and leaves the saved one alone.
    m_nWaitCursorCount += nCode;
    if (m_nWaitCursorCount > 0) {
        HCURSOR hcurPrevious = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
        if (nCode > 0 && m_nWaitCursorCount == 1)
            m_hcurWaitCursorRestore = hcurPrevious;
    } else {
        // Surplus end calls are absorbed here, so a negative count cannot swallow the next begin.
        m_nWaitCursorCount = 0;
        ::SetCursor(m_hcurWaitCursorRestore);
    }
}

// ---- profile ---------------------------------------------------------------------

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    // Call this before the first profile access, because it moves all later reads and writes from
    // the .ini file to the registry.
    ASSERT(lpszRegistryKey != nullptr && *lpszRegistryKey != 0);
    ReplaceString(m_pszRegistryKey, lpszRegistryKey);
    // The profile becomes the application's sub-key.
    ReplaceString(m_pszProfileName, m_pszAppName != nullptr ? m_pszAppName : AfxGetAppName());
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    CString key;
    // If the string cannot be loaded, the profile stays where it was.
    if (key.LoadString(nIDRegistryKey))
        SetRegistryKey(key);
}

// Returns a key that the caller must close, or null. It is created when missing, so even a first
// read leaves the key behind.
HKEY CWinApp::GetAppRegistryKey()
{
    if (m_pszRegistryKey == nullptr || m_pszProfileName == nullptr)
        return nullptr;
    CString path;
    path.Format(L"Software\\%s\\%s", m_pszRegistryKey, m_pszProfileName);
    HKEY hAppKey = nullptr;
    DWORD disposition = 0;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
            KEY_READ | KEY_WRITE, nullptr, &hAppKey, &disposition) != ERROR_SUCCESS)
        return nullptr;
    return hAppKey;
}

// Opens or creates the section below the application's key; the caller closes the result. The
// parent handle can be closed at once, because the section's handle does not depend on it.
HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection)
{
    ASSERT(lpszSection != nullptr);
    HKEY hAppKey = GetAppRegistryKey();
    if (hAppKey == nullptr)
        return nullptr;
    HKEY hSectionKey = nullptr;
    DWORD disposition = 0;
    LONG result = ::RegCreateKeyExW(hAppKey, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE,
        KEY_READ | KEY_WRITE, nullptr, &hSectionKey, &disposition);
    ::RegCloseKey(hAppKey);
    return result == ERROR_SUCCESS ? hSectionKey : nullptr;
}

namespace {

// One registry value of a section; false when missing or of another type.
bool QueryValue(HKEY hSection, LPCTSTR lpszEntry, DWORD expectedType, std::vector<BYTE>& data)
{
    DWORD type = 0;
    DWORD size = 0;
    // The first query asks only for type and size, so that the type is checked before anything is
    // copied.
    if (::RegQueryValueExW(hSection, lpszEntry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    bool text = expectedType == REG_SZ;
    // A caller asking for text also accepts REG_EXPAND_SZ; its environment variables are returned
    // unexpanded.
    if (type != expectedType && !(text && type == REG_EXPAND_SZ))
        return false;
    // Text gets two extra zero bytes, because a stored string may lack its terminator: 6 bytes of
    // "abc" go into an 8-byte buffer, which then reads as a proper string.
    data.assign(size + (text ? sizeof(wchar_t) : 0), 0);
    return ::RegQueryValueExW(hSection, lpszEntry, nullptr, &type, data.data(), &size)
        == ERROR_SUCCESS;
}

CString IniString(LPCTSTR section, LPCTSTR entry, LPCTSTR lpszDefault, LPCTSTR file)
{
    std::vector<wchar_t> buffer(256);
    for (;;) {
        DWORD copied = ::GetPrivateProfileStringW(section, entry, lpszDefault, buffer.data(),
            static_cast<DWORD>(buffer.size()), file);
        // A truncated result has a length of size - 1, so only a shorter one is known to be
        // complete. With 256 elements, 254 characters are accepted, while 255 cause another try
        // with 512.
        if (copied < buffer.size() - 1)
            return CString(buffer.data(), static_cast<int>(copied));
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    ASSERT(lpszSection != nullptr && lpszEntry != nullptr);
    // The registry key decides the place in each profile method; here the .ini branch lets Windows
    // parse the number.
    if (m_pszRegistryKey == nullptr)
        return ::GetPrivateProfileIntW(lpszSection, lpszEntry, nDefault, m_pszProfileName);
    HKEY hSection = GetSectionKey(lpszSection);
    if (hSection == nullptr)
        return static_cast<UINT>(nDefault);
    std::vector<BYTE> data;
    // The size is checked as well as the type, since the memcpy below needs exactly four bytes.
    bool found = QueryValue(hSection, lpszEntry, REG_DWORD, data) && data.size() == sizeof(DWORD);
    ::RegCloseKey(hSection);
    if (!found)
        return static_cast<UINT>(nDefault);
    DWORD value = 0;
    std::memcpy(&value, data.data(), sizeof(value));
    return value;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    ASSERT(lpszSection != nullptr && lpszEntry != nullptr);
    if (m_pszRegistryKey == nullptr) {
        CString text;
        // Written as signed decimal text, so -1 is stored as "-1" in the .ini file and as
        // 0xFFFFFFFF in the registry.
        text.Format(L"%d", nValue);
        return ::WritePrivateProfileStringW(lpszSection, lpszEntry, text, m_pszProfileName);
    }
    HKEY hSection = GetSectionKey(lpszSection);
    if (hSection == nullptr)
        return FALSE;
    DWORD value = static_cast<DWORD>(nValue);
    LONG result = ::RegSetValueExW(hSection, lpszEntry, 0, REG_DWORD,
        reinterpret_cast<const BYTE*>(&value), sizeof(value));
    ::RegCloseKey(hSection);
    return result == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    ASSERT(lpszSection != nullptr && lpszEntry != nullptr);
    // Guarantees a non-null default for both branches, since a CString is built from it.
    LPCTSTR fallback = lpszDefault != nullptr ? lpszDefault : L"";
    if (m_pszRegistryKey == nullptr)
        return IniString(lpszSection, lpszEntry, fallback, m_pszProfileName);
    HKEY hSection = GetSectionKey(lpszSection);
    if (hSection == nullptr)
        return fallback;
    std::vector<BYTE> data;
    bool found = QueryValue(hSection, lpszEntry, REG_SZ, data);
    ::RegCloseKey(hSection);
    if (!found)
        return fallback;
    return CString(reinterpret_cast<const wchar_t*>(data.data()));
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    ASSERT(lpszSection != nullptr);
    // The Windows call has the same conventions as the registry branch: a null value deletes the
    // entry, and a null entry deletes the section.
    if (m_pszRegistryKey == nullptr)
        return ::WritePrivateProfileStringW(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
    if (lpszEntry == nullptr) {
        // The whole section goes, with whatever keys lie below it.
        HKEY hAppKey = GetAppRegistryKey();
        if (hAppKey == nullptr)
            return FALSE;
        LONG result = ::RegDeleteTreeW(hAppKey, lpszSection);
        ::RegCloseKey(hAppKey);
        // A section that does not exist counts as deleted, so the call can be repeated.
        return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
    }
    HKEY hSection = GetSectionKey(lpszSection);
    if (hSection == nullptr)
        return FALSE;
    LONG result;
    if (lpszValue == nullptr) {
        result = ::RegDeleteValueW(hSection, lpszEntry);
        // Deleting a missing entry succeeds too; SaveStdProfileSettings relies on null values for
        // its empty slots.
        if (result == ERROR_FILE_NOT_FOUND)
            result = ERROR_SUCCESS;
    } else {
        result = ::RegSetValueExW(hSection, lpszEntry, 0, REG_SZ,
            reinterpret_cast<const BYTE*>(lpszValue),
            static_cast<DWORD>((std::wcslen(lpszValue) + 1) * sizeof(wchar_t)));
    }
    ::RegCloseKey(hSection);
    return result == ERROR_SUCCESS;
}

// On success the caller owns *ppData and frees it with delete[]. On failure the outputs stay null
// and 0, as they are cleared before any lookup.
BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes)
{
    ASSERT(lpszSection != nullptr && lpszEntry != nullptr && ppData != nullptr && pBytes != nullptr);
    *ppData = nullptr;
    *pBytes = 0;
    std::vector<BYTE> data;
    if (m_pszRegistryKey == nullptr) {
        // The .ini form: two letters 'A'..'P' per byte, low half first.
        CString text = IniString(lpszSection, lpszEntry, L"", m_pszProfileName);
        // Two letters make a byte, so an odd length cannot be valid; empty text is treated as a
        // missing entry.
        if (text.IsEmpty() || text.GetLength() % 2 != 0)
            return FALSE;
        for (int i = 0; i < text.GetLength(); i += 2) {
            int low = text[i] - L'A';
            int high = text[i + 1] - L'A';
            if (low < 0 || low > 15 || high < 0 || high > 15)
                return FALSE;
            // "KD" gives low 10 and high 3, so 10 | (3 << 4) = 0x3A. A letter outside the range
            // rejects the whole value, and no partial data is returned.
            data.push_back(static_cast<BYTE>(low | (high << 4)));
        }
    } else {
        HKEY hSection = GetSectionKey(lpszSection);
        if (hSection == nullptr)
            return FALSE;
        bool found = QueryValue(hSection, lpszEntry, REG_BINARY, data);
        ::RegCloseKey(hSection);
        if (!found)
            return FALSE;
    }
    *pBytes = static_cast<UINT>(data.size());
    *ppData = new BYTE[data.size() > 0 ? data.size() : 1];
    std::copy(data.begin(), data.end(), *ppData);
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes)
{
    ASSERT(lpszSection != nullptr && lpszEntry != nullptr);
    if (m_pszRegistryKey == nullptr) {
        CString text;
        for (UINT i = 0; i < nBytes; ++i) {
            // The counterpart of the decoding in GetProfileBinary: 0x3A has the low half 10,
            // written as K, and the high half 3, written as D.
            text += static_cast<wchar_t>(L'A' + (pData[i] & 0x0F));
            text += static_cast<wchar_t>(L'A' + ((pData[i] >> 4) & 0x0F));
        }
        return ::WritePrivateProfileStringW(lpszSection, lpszEntry, text, m_pszProfileName);
    }
    HKEY hSection = GetSectionKey(lpszSection);
    if (hSection == nullptr)
        return FALSE;
    LONG result = ::RegSetValueExW(hSection, lpszEntry, 0, REG_BINARY, pData, nBytes);
    ::RegCloseKey(hSection);
    return result == ERROR_SUCCESS;
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    // The limit of 16 bounds the index into m_recentFiles both here and in SaveStdProfileSettings.
    m_nMaxMRU = std::min<UINT>(nMaxMRU, 16);
    for (UINT i = 0; i < m_nMaxMRU; ++i) {
        CString entry;
        // Entries are numbered from 1 and the array from 0, so m_recentFiles[0] holds File1.
        entry.Format(kRecentFileEntry, static_cast<int>(i + 1));
        m_recentFiles[i] = GetProfileString(kRecentFileSection, entry);
    }
    m_nNumPreviewPages = GetProfileInt(kPreviewSection, kPreviewEntry, 0);
    m_bStdProfileLoaded = TRUE;
}

void CWinApp::SaveStdProfileSettings()
{
    for (UINT i = 0; i < m_nMaxMRU; ++i) {
        CString entry;
        entry.Format(kRecentFileEntry, static_cast<int>(i + 1));
        // An empty slot passes null, which deletes its entry, so a shortened list leaves no old
        // names in the profile.
        WriteProfileString(kRecentFileSection, entry,
            m_recentFiles[i].IsEmpty() ? nullptr : m_recentFiles[i].GetString());
    }
    if (m_nNumPreviewPages != 0)
        WriteProfileInt(kPreviewSection, kPreviewEntry, static_cast<int>(m_nNumPreviewPages));
}

// ---- command line ----------------------------------------------------------------

CCommandLineInfo::CCommandLineInfo()
    : m_bShowSplash(TRUE), m_bRunEmbedded(FALSE), m_bRunAutomated(FALSE),
      m_nShellCommand(FileNew)
{
}

CCommandLineInfo::~CCommandLineInfo() = default;

void CCommandLineInfo::ParseParam(const TCHAR* pszParam, BOOL bFlag, BOOL bLast)
{
    if (bFlag)
        ParseParamFlag(pszParam);
    else
        ParseParamNotFlag(pszParam);
    // Runs after the parameter is stored, because the final decision depends on the last argument
    // as well.
    ParseLast(bLast);
}

void CCommandLineInfo::ParseParamFlag(const TCHAR* pszParam)
{
    // The comparison ignores case, and the caller has already removed the leading dash or slash.
    // An unknown flag changes nothing.
    if (::lstrcmpiW(pszParam, L"pt") == 0) {
        m_nShellCommand = FilePrintTo;
    } else if (::lstrcmpiW(pszParam, L"p") == 0) {
        m_nShellCommand = FilePrint;
    } else if (::lstrcmpiW(pszParam, L"dde") == 0) {
        m_nShellCommand = FileDDE;
    } else if (::lstrcmpiW(pszParam, L"Embedding") == 0) {
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
    } else if (::lstrcmpiW(pszParam, L"Automation") == 0) {
        m_bRunAutomated = TRUE;
        m_bShowSplash = FALSE;
    } else if (::lstrcmpiW(pszParam, L"Register") == 0 || ::lstrcmpiW(pszParam, L"Regserver") == 0) {
        m_nShellCommand = AppRegister;
    } else if (::lstrcmpiW(pszParam, L"Unregister") == 0
        || ::lstrcmpiW(pszParam, L"Unregserver") == 0) {
        m_nShellCommand = AppUnregister;
    }
}

void CCommandLineInfo::ParseParamNotFlag(const TCHAR* pszParam)
{
    // The first plain argument is the file. Further ones count only after the pt flag, filling
    // printer, driver and port in that order: "/pt a.txt P D O" sets all four. Otherwise they are
    // ignored.
    if (m_strFileName.IsEmpty())
        m_strFileName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
        m_strPrinterName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
        m_strDriverName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
        m_strPortName = pszParam;
}

void CCommandLineInfo::ParseLast(BOOL bLast)
{
    if (!bLast)
        return;
    // FileNew is the constructor's default, so a file name without a command flag means open. An
    // explicit command such as FilePrint is kept.
    if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty())
        m_nShellCommand = FileOpen;
    m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (argv == nullptr)
        return;
    // Index 0 is the program itself. With no further arguments ParseParam is never called, and the
    // command remains the default FileNew.
    for (int i = 1; i < argc; ++i) {
        LPCWSTR pszParam = argv[i];
        BOOL bFlag = pszParam[0] == L'-' || pszParam[0] == L'/';
        if (bFlag)
            ++pszParam;
        // pszParam points into argv, which is freed after the loop, so an override of ParseParam
        // must copy what it wants to keep.
        rCmdInfo.ParseParam(pszParam, bFlag, i == argc - 1);
    }
    ::LocalFree(argv);
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNothing:
        return TRUE;
    case CCommandLineInfo::FileNew:
        // The application's map routes ID_FILE_NEW (usually to OnFileNew);
        // without an entry the document layer's File New runs directly.
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr))
            OnFileNew();
        // Success is judged by whether a main window exists now, since the command handler gives
        // back no result of its own.
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        // A null document means the open failed, and the caller gets FALSE.
        return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    default:
        TRACE(L"ProcessShellCommand: command %d is not supported\n",
            static_cast<int>(rCmdInfo.m_nShellCommand));
        return FALSE;
    }
}

// ---- start-up helpers ------------------------------------------------------------

BOOL AFXAPI AfxSocketInit(WSAData* lpwsaData)
{
    // Held through WSAStartup, so two threads calling at once cannot both start the sockets.
    std::lock_guard<std::mutex> guard(g_socketsLock);
    WSADATA data = {};
    if (!g_socketsStarted) {
        if (::WSAStartup(MAKEWORD(2, 2), &data) != 0)
            return FALSE;
        g_socketsStarted = true;
    }
    // On a repeated call WSAStartup is skipped, so data holds zeros apart from the two version
    // fields set here.
    if (lpwsaData != nullptr) {
        data.wVersion = MAKEWORD(2, 2);
        data.wHighVersion = MAKEWORD(2, 2);
        *lpwsaData = data;
    }
    return TRUE;
}

BOOL AFXAPI AfxOleInit()
{
    if (t_oleStarted)
        return TRUE;
    // S_FALSE, meaning OLE was already initialised on this thread, is no failure and also needs a
    // matching OleUninitialize, so the flag is set for it too.
    if (FAILED(::OleInitialize(nullptr)))
        return FALSE;
    t_oleStarted = true;
    return TRUE;
}

BOOL AFXAPI AfxInitRichEdit2()
{
    // The static is initialised on the first call only, so the library is loaded once and a failed
    // load is remembered. The module stays loaded, which keeps its window classes available.
    static HMODULE s_richEdit = ::LoadLibraryW(L"riched20.dll");
    return s_richEdit != nullptr;
}

void AFXAPI AfxEnableControlContainer() {}

// ---- wait cursor -------------------------------------------------------------------

CWaitCursor::CWaitCursor()
    : m_hcurRestore(nullptr)
{
    // With an application the nesting is counted there; without one, this object keeps the
    // previous cursor itself.
    if (CWinApp* pApp = AfxGetApp())
        pApp->BeginWaitCursor();
    else
        m_hcurRestore = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
}

CWaitCursor::~CWaitCursor()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->EndWaitCursor();
    else
        ::SetCursor(m_hcurRestore);
}

void CWaitCursor::Restore()
{
    // Shows the wait cursor again after something else changed it, without replacing the cursor
    // saved in m_hcurRestore.
    if (CWinApp* pApp = AfxGetApp())
        pApp->RestoreWaitCursor();
    else
        ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
}
