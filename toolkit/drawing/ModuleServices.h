// ModuleServices.h: module handles that know whether they own the module
// (CKitModuleHandle), the process-wide OS version record with its version
// tests, the common-controls version, and a critical-section guard.
#pragma once
#include <windows.h>
#include <shlwapi.h>

#include "platform/core/CString.h"
#include "platform/core/Object.h"

class CKitModuleHandle {
public:
    // Construction
    CKitModuleHandle();
    explicit CKitModuleHandle(LPCWSTR lpszModuleName);
    virtual ~CKitModuleHandle();
    CKitModuleHandle(const CKitModuleHandle&) = delete;
    CKitModuleHandle& operator=(const CKitModuleHandle&) = delete;

    // How the handle was obtained.
    enum { kindNone = 0, kindBorrowed = 1, kindOwned = 2 };

    // Operations
    // The already loaded module when there is one, else a new load.
    BOOL Init(LPCWSTR lpszModuleName);
    // An already loaded module, not owned.
    BOOL GetModuleHandle(LPCWSTR lpszModuleName);
    // A module loaded by this object (freed by FreeLibrary and the destructor).
    BOOL LoadLibrary(LPCWSTR lpszModuleName);
    // Frees only an owned module; clears the handle in any case.
    BOOL FreeLibrary();
    // dwMinVersion: major in the high word, minor in the low word (0: any).
    BOOL GetProcAddress(FARPROC* ppFnPtr, LPCSTR lpProcName, DWORD dwMinVersion = 0);
    template <class T> BOOL GetProcAddress(T* ppFn, LPCSTR lpProcName, DWORD dwMinVersion = 0)
    {
        FARPROC p = reinterpret_cast<FARPROC>(*ppFn);
        BOOL ok = GetProcAddress(&p, lpProcName, dwMinVersion);
        *ppFn = reinterpret_cast<T>(p);
        return ok;
    }
    // major * 65536 + minor of the module's DllGetVersion; 0 when unknown.
    DWORD GetVersion();

    // Attributes
    HMODULE GetHandle() const { return m_hModule; }
    operator HMODULE() const { return m_hModule; }
    int GetKind() const { return m_nKind; }
    const CString& GetName() const { return m_strModuleName; }

    // The process-wide common-controls version (0x40000 when unknown).
    static DWORD AFXAPI GetComCtlVersion();

protected:
    CString m_strModuleName;
    HMODULE m_hModule;
    int m_nKind;
    DLLVERSIONINFO m_dvi;
};

// The process-wide OS version record (GetVersionExW, filled on first use).
const OSVERSIONINFOW& GetOsVersionInfo();
bool IsWindowsVersion(DWORD dwMajor, DWORD dwMinor);
bool IsWindowsVersionOrLater(DWORD dwMajor, DWORD dwMinor);
bool IsWindows9x();
bool IsWindows95();
bool IsWindows98();
bool IsWindowsNT4();
bool IsWindowsNT4OrLater();
bool IsWindows2000();
bool IsWindows2000OrLater();
bool IsWindowsXP();
bool IsWindowsXPOrLater();
BOOL IsWindowsXPOrLaterBOOL();
bool IsWindowsVistaOrLater();
bool IsWindows7OrLater();

// Enters a critical section for the length of a scope.
class CCriticalSectionGuard {
public:
    explicit CCriticalSectionGuard(CRITICAL_SECTION* pCS) : m_pCS(pCS) { ::EnterCriticalSection(m_pCS); }
    ~CCriticalSectionGuard() { ::LeaveCriticalSection(m_pCS); }
    CCriticalSectionGuard(const CCriticalSectionGuard&) = delete;
    CCriticalSectionGuard& operator=(const CCriticalSectionGuard&) = delete;

private:
    CRITICAL_SECTION* m_pCS;
};
