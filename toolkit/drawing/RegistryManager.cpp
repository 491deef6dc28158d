// RegistryManager.cpp: the toolkit's registry profile access (see
// RegistryManager.h).
#include "toolkit/drawing/RegistryManager.h"

#include <vector>

#include "platform/app/WinApp.h"

// Reads, writes and deletes text values in the registry, opening the keys it needs anew for each
// call. Values are reached through GetSectionKey, which either walks a full HKCU or HKLM path or
// opens the section below the application's own key. That key needs both name parts, so FillNames
// has to succeed first. The code of the latest open, create, query, set or delete stays in
// m_lResult for GetLastError, and the next one overwrites it.
CKitRegistryManager::CKitRegistryManager(HKEY hKeyBase) : m_hKeyBase(hKeyBase), m_lResult(ERROR_SUCCESS)
{
}

void CKitRegistryManager::SetNames(LPCWSTR lpszRegistryKey, LPCWSTR lpszProfileName)
{
    m_strRegistryKey = lpszRegistryKey;
    m_strProfileName = lpszProfileName;
}

BOOL CKitRegistryManager::FillNames()
{
    // One empty part replaces both: a registry key set without a profile name is dropped for the
    // application object's pair. Without an application object both end up empty and the answer is
    // FALSE.
    if (m_strRegistryKey.IsEmpty() || m_strProfileName.IsEmpty()) {
        CWinApp* pApp = AfxGetApp();
        m_strRegistryKey = pApp != nullptr ? pApp->m_pszRegistryKey : nullptr;
        m_strProfileName = pApp != nullptr ? pApp->m_pszProfileName : nullptr;
    }
    return !m_strRegistryKey.IsEmpty() && !m_strProfileName.IsEmpty();
}

HKEY CKitRegistryManager::GetAppRegistryKey(REGSAM samDesired)
{
    if (!FillNames())
        return nullptr;
    HKEY hSoftware = nullptr, hCompany = nullptr, hApp = nullptr;
    // Software is only opened, while the two levels below it are created when missing.
    m_lResult = ::RegOpenKeyExW(m_hKeyBase, L"Software", 0, samDesired, &hSoftware);
    if (m_lResult != ERROR_SUCCESS)
        return nullptr;
    DWORD disposition = 0;
    m_lResult = ::RegCreateKeyExW(hSoftware, m_strRegistryKey, 0, nullptr, 0, samDesired, nullptr, &hCompany,
        &disposition);
    if (m_lResult == ERROR_SUCCESS) {
        m_lResult = ::RegCreateKeyExW(hCompany, m_strProfileName, 0, nullptr, 0, samDesired, nullptr, &hApp,
            &disposition);
        ::RegCloseKey(hCompany);
    }
    ::RegCloseKey(hSoftware);
    return m_lResult == ERROR_SUCCESS ? hApp : nullptr;
}

HKEY CKitRegistryManager::CreateFullPathKey(LPCWSTR lpszSection, REGSAM samDesired)
{
    HKEY hRoot = wcsncmp(lpszSection, L"HKCU", 4) == 0 ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    // Offset 5 skips the root's four letters and the separator: "HKCU\Tools\Bars" leaves
    // "Tools\Bars", which the loop opens as Tools and then as Bars below it.
    CString path = wcslen(lpszSection) > 5 ? CString(lpszSection + 5) : CString();
    HKEY hKey = hRoot;
    int start = 0;
    for (;;) {
        int slash = path.Find(L'\\', start);
        CString part = slash < 0 ? path.Mid(start) : path.Mid(start, slash - start);
        HKEY hNext = nullptr;
        DWORD disposition = 0;
        m_lResult = ::RegCreateKeyExW(hKey, part, 0, nullptr, 0, samDesired, nullptr, &hNext, &disposition);
        // The parent is closed before the result is tested, so a failed step leaves no handle
        // open. The predefined root is not ours to close.
        if (hKey != hRoot)
            ::RegCloseKey(hKey);
        if (m_lResult != ERROR_SUCCESS)
            return nullptr;
        hKey = hNext;
        if (slash < 0)
            return hKey;
        start = slash + 1;
    }
}

HKEY CKitRegistryManager::GetSectionKey(LPCWSTR lpszSection, REGSAM samDesired)
{
    if (lpszSection == nullptr)
        return nullptr;
    if (wcsncmp(lpszSection, L"HKCU", 4) == 0 || wcsncmp(lpszSection, L"HKLM", 4) == 0)
        return CreateFullPathKey(lpszSection, samDesired);
    if (!FillNames())
        return nullptr;
    HKEY hApp = GetAppRegistryKey(samDesired);
    if (hApp == nullptr)
        return nullptr;
    HKEY hSection = nullptr;
    DWORD disposition = 0;
    // A missing section is created here, also when the caller only means to read.
    m_lResult = ::RegCreateKeyExW(hApp, lpszSection, 0, nullptr, 0, samDesired, nullptr, &hSection, &disposition);
    ::RegCloseKey(hApp);
    return m_lResult == ERROR_SUCCESS ? hSection : nullptr;
}

CString CKitRegistryManager::GetProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszDefault)
{
    HKEY hKey = GetSectionKey(lpszSection, KEY_READ);
    if (hKey == nullptr)
        return CString(lpszDefault);
    // The default stays in place if either query fails, for example when the value grows between
    // the two.
    CString result(lpszDefault);
    DWORD type = 0, size = 0;
    m_lResult = ::RegQueryValueExW(hKey, lpszEntry, nullptr, &type, nullptr, &size);
    if (m_lResult == ERROR_SUCCESS) {
        // The size is in bytes and the stored text may lack its terminator; the extra zeroed
        // element ends it anyway. Ten bytes give 10 / 2 + 1 = 6 characters.
        std::vector<wchar_t> buffer(size / 2 + 1, 0);
        m_lResult = ::RegQueryValueExW(hKey, lpszEntry, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()),
            &size);
        if (m_lResult == ERROR_SUCCESS)
            result = buffer.data();  // cut at the first null
    }
    ::RegCloseKey(hKey);
    return result;
}

BOOL CKitRegistryManager::WriteProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszValue)
{
    if (lpszSection == nullptr)
        return FALSE;
    if (lpszEntry != nullptr) {
        HKEY hKey = GetSectionKey(lpszSection, KEY_READ | KEY_WRITE);
        if (hKey == nullptr)
            return FALSE;
        if (lpszValue != nullptr) {
            // The byte count includes the terminator: "abc" is stored as (3 + 1) * 2 = 8 bytes.
            m_lResult = ::RegSetValueExW(hKey, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                static_cast<DWORD>((wcslen(lpszValue) + 1) * sizeof(wchar_t)));
        } else {
            m_lResult = ::RegDeleteValueW(hKey, lpszEntry);
        }
        ::RegCloseKey(hKey);
        return m_lResult == ERROR_SUCCESS;
    }
    HKEY hApp = GetAppRegistryKey(0);
    if (hApp == nullptr)
        return FALSE;
    // RegDeleteKeyW refuses a key that still has subkeys, so only a section without them goes,
    // together with its values.
    m_lResult = ::RegDeleteKeyW(hApp, lpszSection);
    ::RegCloseKey(hApp);
    return m_lResult == ERROR_SUCCESS;
}
