// RegistryManager.h: CKitRegistryManager, text values of the application's
// registry profile (HKCU\Software\<key>\<profile>\<section>), or of a full
// key path when a section begins with "HKCU" or "HKLM".
#pragma once
#include <windows.h>

#include "platform/core/CString.h"

class CKitRegistryManager {
public:
    explicit CKitRegistryManager(HKEY hKeyBase = HKEY_CURRENT_USER);
    virtual ~CKitRegistryManager() = default;
    CKitRegistryManager(const CKitRegistryManager&) = delete;
    CKitRegistryManager& operator=(const CKitRegistryManager&) = delete;

    CString GetProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszDefault);
    // A null value deletes the entry; a null entry deletes the section key.
    BOOL WriteProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszValue);
    // Open keys the caller closes, or 0.
    virtual HKEY GetAppRegistryKey(REGSAM samDesired);
    virtual HKEY GetSectionKey(LPCWSTR lpszSection, REGSAM samDesired);

    LONG GetLastError() const { return m_lResult; }
    // The company and application parts; taken from the application object
    // when either is empty.
    void SetNames(LPCWSTR lpszRegistryKey, LPCWSTR lpszProfileName);

protected:
    BOOL FillNames();
    HKEY CreateFullPathKey(LPCWSTR lpszSection, REGSAM samDesired);

    HKEY m_hKeyBase;
    CString m_strRegistryKey;
    CString m_strProfileName;
    LONG m_lResult;
};
