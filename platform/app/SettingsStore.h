// SettingsStore.h: CSettingsStore, a registry key of the current user (or of
// the machine, for bAdmin) opened by path, read and written by value name —
// the store beneath the extended frame's profile.
#pragma once

#include <windows.h>

#include "platform/core/CString.h"

class CSettingsStore {
public:
    CSettingsStore(BOOL bAdmin = FALSE, BOOL bReadOnly = FALSE);
    ~CSettingsStore();
    CSettingsStore(const CSettingsStore&) = delete;
    CSettingsStore& operator=(const CSettingsStore&) = delete;

    // Opens the key (CreateKey makes it when missing); a read-only store
    // only opens.
    virtual BOOL CreateKey(LPCTSTR lpszPath);
    virtual BOOL Open(LPCTSTR lpszPath);
    virtual void Close();
    HKEY GetKey() const { return m_hKey; }

    virtual BOOL Read(LPCTSTR lpszValueName, int& nValue);
    virtual BOOL Read(LPCTSTR lpszValueName, DWORD& dwValue);
    virtual BOOL Read(LPCTSTR lpszValueName, CString& strValue);
    // *ppData is allocated with new[]; the caller deletes it.
    virtual BOOL Read(LPCTSTR lpszValueName, BYTE** ppData, UINT* pBytes);
    virtual BOOL Write(LPCTSTR lpszValueName, int nValue);
    virtual BOOL Write(LPCTSTR lpszValueName, DWORD dwVal);
    virtual BOOL Write(LPCTSTR lpszValueName, LPCTSTR lpszVal);
    virtual BOOL Write(LPCTSTR lpszValueName, LPBYTE pData, UINT nBytes);
    virtual BOOL DeleteValue(LPCTSTR lpszValue);
    // Deletes the key below the store's root with everything in it.
    virtual BOOL DeleteKey(LPCTSTR lpszPath, BOOL bAdmin = FALSE);

private:
    HKEY m_hRoot;
    BOOL m_bReadOnly;
    HKEY m_hKey;
};
