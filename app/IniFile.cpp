// IniFile.cpp: CIniFile over GetPrivateProfileStringW / WritePrivateProfileStringW.
#include "app/IniFile.h"

#include <cwchar>

namespace {

const int kValueBufferLength = 256;

} // namespace

BOOL CIniFile::SetFileName(LPCWSTR path)
{
    m_strFileName = path;
    if (GetFileAttributesW(m_strFileName) != INVALID_FILE_ATTRIBUTES)
        return TRUE;
    // CREATE_NEW: a file another thread created a moment ago is kept as it is.
    HANDLE file = CreateFileW(m_strFileName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_EXISTS;
    static const BYTE byteOrderMark[2] = {0xFF, 0xFE};
    DWORD written = 0;
    BOOL ok = ::WriteFile(file, byteOrderMark, sizeof byteOrderMark, &written, nullptr) && written == sizeof byteOrderMark;
    CloseHandle(file);
    return ok;
}

int CIniFile::GetInt(LPCWSTR section, LPCWSTR key, int def) const
{
    CString defaultText;
    defaultText.Format(L"%d", def);
    WCHAR value[kValueBufferLength] = L"";
    GetPrivateProfileStringW(section, key, defaultText, value, kValueBufferLength, m_strFileName);
    return static_cast<int>(wcstol(value, nullptr, 10));
}

CString CIniFile::GetString(LPCWSTR section, LPCWSTR key, LPCWSTR def) const
{
    WCHAR value[kValueBufferLength] = L"";
    GetPrivateProfileStringW(section, key, def ? def : L"", value, kValueBufferLength, m_strFileName);
    return value;
}

BOOL CIniFile::WriteInt(LPCWSTR section, LPCWSTR key, int value) const
{
    CString text;
    text.Format(L"%d", value);
    return WritePrivateProfileStringW(section, key, text, m_strFileName);
}

BOOL CIniFile::WriteString(LPCWSTR section, LPCWSTR key, LPCWSTR text) const
{
    return WritePrivateProfileStringW(section, key, text, m_strFileName);
}
