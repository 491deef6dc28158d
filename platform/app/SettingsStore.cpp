// SettingsStore.cpp: the registry store — open, read, write, delete.
#include "platform/app/SettingsStore.h"

#include <shlwapi.h>

#include <vector>

// Reads and writes values under a single registry key that the object holds open. The constructor
// only picks the root; CreateKey or Open must succeed before Read, Write or DeleteValue can, since
// those return FALSE while m_hKey is null. Opening another path closes the key held before, and
// the destructor closes the last one. A read-only store asks for KEY_READ and refuses writes and
// deletions before reaching the registry. DeleteKey starts from a root, so it needs no open key.
CSettingsStore::CSettingsStore(BOOL bAdmin, BOOL bReadOnly)
    : m_hRoot(bAdmin ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER), m_bReadOnly(bReadOnly), m_hKey(nullptr)
{
}

CSettingsStore::~CSettingsStore()
{
    Close();
}

BOOL CSettingsStore::CreateKey(LPCTSTR lpszPath)
{
    if (m_bReadOnly)
        return Open(lpszPath);
    Close();
    return ::RegCreateKeyExW(m_hRoot, lpszPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
               &m_hKey, nullptr) == ERROR_SUCCESS;
}

BOOL CSettingsStore::Open(LPCTSTR lpszPath)
{
    // Without this, opening a second path would leak the first handle.
    Close();
    REGSAM access = m_bReadOnly ? KEY_READ : KEY_ALL_ACCESS;
    return ::RegOpenKeyExW(m_hRoot, lpszPath, 0, access, &m_hKey) == ERROR_SUCCESS;
}

void CSettingsStore::Close()
{
    if (m_hKey != nullptr)
        ::RegCloseKey(m_hKey);
    // Null marks the store as closed, so a repeated Close, such as the destructor's, does nothing.
    m_hKey = nullptr;
}

BOOL CSettingsStore::Read(LPCTSTR lpszValueName, int& nValue)
{
    DWORD value = 0;
    if (!Read(lpszValueName, value))
        return FALSE;
    // A stored 0xFFFFFFFF comes back as -1, the reverse of the cast in Write.
    nValue = int(value);
    return TRUE;
}

BOOL CSettingsStore::Read(LPCTSTR lpszValueName, DWORD& dwValue)
{
    DWORD type = 0, value = 0, size = sizeof(value);
    if (m_hKey == nullptr
        || ::RegQueryValueExW(m_hKey, lpszValueName, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size)
            != ERROR_SUCCESS
        || type != REG_DWORD)
        return FALSE;
    dwValue = value;
    return TRUE;
}

BOOL CSettingsStore::Read(LPCTSTR lpszValueName, CString& strValue)
{
    DWORD type = 0, size = 0;
    // With a null buffer the call reports only the type and the size in bytes, which sizes the
    // buffer below.
    if (m_hKey == nullptr || ::RegQueryValueExW(m_hKey, lpszValueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS
        || (type != REG_SZ && type != REG_EXPAND_SZ))
        return FALSE;
    // One spare element leaves room for a terminator: 6 stored bytes give 4 elements, and index 3
    // is set to zero.
    std::vector<wchar_t> text(size / sizeof(wchar_t) + 1, L'\0');
    // If the value has grown since the size was asked, this fails and strValue stays as it was.
    if (::RegQueryValueExW(m_hKey, lpszValueName, nullptr, &type, reinterpret_cast<LPBYTE>(text.data()), &size)
        != ERROR_SUCCESS)
        return FALSE;
    // A stored text need not end with its terminator.
    text[size / sizeof(wchar_t)] = L'\0';
    strValue = text.data();
    return TRUE;
}

BOOL CSettingsStore::Read(LPCTSTR lpszValueName, BYTE** ppData, UINT* pBytes)
{
    if (ppData == nullptr || pBytes == nullptr)
        return FALSE;
    *ppData = nullptr;
    *pBytes = 0;
    DWORD type = 0, size = 0;
    if (m_hKey == nullptr || ::RegQueryValueExW(m_hKey, lpszValueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS
        || type != REG_BINARY)
        return FALSE;
    // An empty value still gets a one-byte array, so success always hands the caller a pointer to
    // delete.
    auto* pData = new BYTE[size > 0 ? size : 1];
    if (::RegQueryValueExW(m_hKey, lpszValueName, nullptr, &type, pData, &size) != ERROR_SUCCESS) {
        delete[] pData;
        return FALSE;
    }
    *ppData = pData;
    *pBytes = size;
    return TRUE;
}

BOOL CSettingsStore::Write(LPCTSTR lpszValueName, int nValue)
{
    return Write(lpszValueName, DWORD(nValue));
}

BOOL CSettingsStore::Write(LPCTSTR lpszValueName, DWORD dwVal)
{
    return !m_bReadOnly && m_hKey != nullptr
        && ::RegSetValueExW(m_hKey, lpszValueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwVal), sizeof(dwVal))
            == ERROR_SUCCESS;
}

BOOL CSettingsStore::Write(LPCTSTR lpszValueName, LPCTSTR lpszVal)
{
    if (m_bReadOnly || m_hKey == nullptr || lpszVal == nullptr)
        return FALSE;
    // The registry wants bytes including the terminator: "abc" gives (3 + 1) * 2 = 8.
    DWORD bytes = DWORD((wcslen(lpszVal) + 1) * sizeof(wchar_t));
    return ::RegSetValueExW(m_hKey, lpszValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszVal), bytes)
        == ERROR_SUCCESS;
}

BOOL CSettingsStore::Write(LPCTSTR lpszValueName, LPBYTE pData, UINT nBytes)
{
    return !m_bReadOnly && m_hKey != nullptr
        && ::RegSetValueExW(m_hKey, lpszValueName, 0, REG_BINARY, pData, nBytes) == ERROR_SUCCESS;
}

BOOL CSettingsStore::DeleteValue(LPCTSTR lpszValue)
{
    return !m_bReadOnly && m_hKey != nullptr && ::RegDeleteValueW(m_hKey, lpszValue) == ERROR_SUCCESS;
}

BOOL CSettingsStore::DeleteKey(LPCTSTR lpszPath, BOOL bAdmin)
{
    if (m_bReadOnly)
        return FALSE;
    HKEY root = bAdmin ? HKEY_LOCAL_MACHINE : m_hRoot;
    return ::SHDeleteKeyW(root, lpszPath) == ERROR_SUCCESS;
}
