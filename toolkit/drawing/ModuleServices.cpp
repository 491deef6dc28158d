// ModuleServices.cpp: module handles, OS version tests, common-controls
// version (see ModuleServices.h).
#include "toolkit/drawing/ModuleServices.h"

// Holds a module handle together with whether it must be released, and answers version questions
// about modules and the operating system. Init, GetModuleHandle and LoadLibrary all pass through
// FreeLibrary first, so one object holds at most one module and its cached version never outlives
// it. The free functions at the end compare against a single OS version record that is read once.
CKitModuleHandle::CKitModuleHandle() : m_hModule(nullptr), m_nKind(kindNone)
{
    ZeroMemory(&m_dvi, sizeof(m_dvi));
}

// Delegating sets the handle and kind before Init runs, which matters because Init reaches
// FreeLibrary, and that reads both.
CKitModuleHandle::CKitModuleHandle(LPCWSTR lpszModuleName) : CKitModuleHandle()
{
    Init(lpszModuleName);
}

CKitModuleHandle::~CKitModuleHandle()
{
    FreeLibrary();
}

// Prefers a module already in the process, which is merely borrowed, and loads one only if that
// lookup fails.
BOOL CKitModuleHandle::Init(LPCWSTR lpszModuleName)
{
    if (GetModuleHandle(lpszModuleName))
        return TRUE;
    return LoadLibrary(lpszModuleName);
}

BOOL CKitModuleHandle::GetModuleHandle(LPCWSTR lpszModuleName)
{
    // The previous module is released before the lookup, so a failure leaves the object empty
    // rather than holding the old one.
    FreeLibrary();
    m_hModule = ::GetModuleHandleW(lpszModuleName);
    if (m_hModule == nullptr)
        return FALSE;
    // GetModuleHandleW adds no reference, so this handle must not be passed to ::FreeLibrary.
    m_nKind = kindBorrowed;
    m_strModuleName = lpszModuleName;
    return TRUE;
}

BOOL CKitModuleHandle::LoadLibrary(LPCWSTR lpszModuleName)
{
    FreeLibrary();
    m_hModule = ::LoadLibraryW(lpszModuleName);
    if (m_hModule == nullptr)
        return FALSE;
    m_nKind = kindOwned;
    m_strModuleName = lpszModuleName;
    return TRUE;
}

// Unloads only an owned module, but resets the state for either kind. Returns TRUE when there was
// nothing to unload.
BOOL CKitModuleHandle::FreeLibrary()
{
    BOOL result = TRUE;
    if (m_nKind == kindOwned && m_hModule != nullptr)
        result = ::FreeLibrary(m_hModule);
    m_hModule = nullptr;
    m_nKind = kindNone;
    m_strModuleName.Empty();
    // Zeroing cbSize also marks the version as not yet read, so GetVersion asks the next module
    // afresh.
    ZeroMemory(&m_dvi, sizeof(m_dvi));
    return result;
}

// A dwMinVersion of zero skips the version test. Otherwise it is packed like GetVersion's result:
// a module at 5.80 gives 0x00050050 and fails a minimum of 0x00050051. With no module held,
// *ppFnPtr is left untouched.
BOOL CKitModuleHandle::GetProcAddress(FARPROC* ppFnPtr, LPCSTR lpProcName, DWORD dwMinVersion)
{
    if (m_hModule == nullptr)
        return FALSE;
    if (dwMinVersion != 0 && GetVersion() < dwMinVersion) {
        *ppFnPtr = nullptr;
        return FALSE;
    }
    *ppFnPtr = ::GetProcAddress(m_hModule, lpProcName);
    return *ppFnPtr != nullptr;
}

DWORD CKitModuleHandle::GetVersion()
{
    // A nonzero cbSize means the answer is cached, including the answer 0 for a module without a
    // usable DllGetVersion.
    if (m_dvi.cbSize == 0) {
        m_dvi.cbSize = sizeof(DLLVERSIONINFO);
        m_dvi.dwMajorVersion = m_dvi.dwMinorVersion = 0;
        typedef HRESULT(CALLBACK * PFNDLLGETVERSION)(DLLVERSIONINFO*);
        PFNDLLGETVERSION pfn = m_hModule == nullptr ? nullptr
            : reinterpret_cast<PFNDLLGETVERSION>(::GetProcAddress(m_hModule, "DllGetVersion"));
        if (pfn == nullptr || FAILED(pfn(&m_dvi))) {
            m_dvi.dwMajorVersion = m_dvi.dwMinorVersion = 0;
        }
        // Set again after the call, so the cached mark holds whatever the module wrote into the
        // structure.
        m_dvi.cbSize = sizeof(DLLVERSIONINFO);
    }
    // The major number sits in the high word, so packed versions order correctly as plain numbers.
    return MAKELONG(m_dvi.dwMinorVersion, m_dvi.dwMajorVersion);
}

DWORD AFXAPI CKitModuleHandle::GetComCtlVersion()
{
    static DWORD s_dwVersion = 0;
    if (s_dwVersion == 0) {
        CKitModuleHandle comctl(L"COMCTL32.DLL");
        DWORD version = comctl.GetVersion();
        // An unknown version counts as 4.0. Being nonzero, it also stops the lookup from being
        // repeated.
        s_dwVersion = version == 0 ? 0x40000 : version;
    }
    return s_dwVersion;
}

// The record is filled on the first call and the reference stays valid afterwards. If
// GetVersionExW fails, the version fields remain zero. On newer Windows the reported version
// depends on the program's manifest.
const OSVERSIONINFOW& GetOsVersionInfo()
{
    static const OSVERSIONINFOW s_info = [] {
        OSVERSIONINFOW info = {};
        info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        ::GetVersionExW(&info);
#pragma GCC diagnostic pop
        return info;
    }();
    return s_info;
}

namespace {
bool VersionAtLeast(const OSVERSIONINFOW& v, DWORD major, DWORD minor)
{
    // The minor number counts only when the majors are equal: 6.0 passes a test for 5.1 although 0
    // is less than 1.
    return v.dwMajorVersion > major || (v.dwMajorVersion == major && v.dwMinorVersion >= minor);
}
bool VersionIs(const OSVERSIONINFOW& v, DWORD major, DWORD minor)
{
    return v.dwMajorVersion == major && v.dwMinorVersion == minor;
}
} // namespace

bool IsWindowsVersion(DWORD dwMajor, DWORD dwMinor) { return VersionIs(GetOsVersionInfo(), dwMajor, dwMinor); }
bool IsWindowsVersionOrLater(DWORD dwMajor, DWORD dwMinor) { return VersionAtLeast(GetOsVersionInfo(), dwMajor, dwMinor); }
bool IsWindows9x() { return GetOsVersionInfo().dwPlatformId == VER_PLATFORM_WIN32_WINDOWS; }
bool IsWindows95()
{
    const auto& v = GetOsVersionInfo();
    // Platform 1 is the Windows 9x family and 2 is NT. Minor 10 is Windows 98, so anything below
    // it at major 4 counts as 95.
    return v.dwPlatformId == 1 && v.dwMajorVersion == 4 && v.dwMinorVersion < 10;
}
bool IsWindows98() { return GetOsVersionInfo().dwPlatformId == 1 && VersionIs(GetOsVersionInfo(), 4, 10); }
bool IsWindowsNT4() { return GetOsVersionInfo().dwPlatformId == 2 && VersionIs(GetOsVersionInfo(), 4, 0); }
bool IsWindowsNT4OrLater() { return GetOsVersionInfo().dwPlatformId >= 2 && GetOsVersionInfo().dwMajorVersion >= 4; }
bool IsWindows2000() { return GetOsVersionInfo().dwPlatformId == 2 && VersionIs(GetOsVersionInfo(), 5, 0); }
bool IsWindows2000OrLater() { return GetOsVersionInfo().dwPlatformId >= 2 && GetOsVersionInfo().dwMajorVersion >= 5; }
// An exact match, so 5.2 is not XP here, though it passes IsWindowsXPOrLater.
bool IsWindowsXP() { return GetOsVersionInfo().dwPlatformId == 2 && VersionIs(GetOsVersionInfo(), 5, 1); }
bool IsWindowsXPOrLater() { return GetOsVersionInfo().dwPlatformId > 1 && VersionAtLeast(GetOsVersionInfo(), 5, 1); }
BOOL IsWindowsXPOrLaterBOOL() { return IsWindowsXPOrLater() ? TRUE : FALSE; }
bool IsWindowsVistaOrLater() { return GetOsVersionInfo().dwPlatformId > 1 && VersionAtLeast(GetOsVersionInfo(), 6, 0); }
bool IsWindows7OrLater() { return GetOsVersionInfo().dwPlatformId > 1 && VersionAtLeast(GetOsVersionInfo(), 6, 1); }
