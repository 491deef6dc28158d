// IniFile.cpp: CIniFile over GetPrivateProfileStringW / WritePrivateProfileStringW.
// A write never touches the file in place: the profile call is applied to a
// copy, which then replaces the file, so a kill mid-write loses no setting.
#include "app/IniFile.h"

#include "app/AtomicSave.h"
#include "platform/core/ScopedHandle.h"

#include <cwchar>
#include <mutex>
#include <vector>

namespace {

const int kValueBufferLength = 256;
const BYTE kByteOrderMark[2] = {0xFF, 0xFE};

// Copy, change and replace must not interleave between two writers of one
// file (each would replace the other's change); one lock serves all files.
std::mutex g_writeLock;

// The whole file, or false when it cannot be read (a missing file is empty).
bool ReadWholeFile(const CString& path, std::vector<BYTE>& bytes)
{
    bytes.clear();
    CScopedHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid())
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart > 64 * 1024 * 1024)
        return false;
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    return bytes.empty() || (::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
                             read == bytes.size());
}

// Writes the file's bytes to its temporary copy (a fresh write, so the copy
// never shares a time stamp with an older copy the profile functions cached).
bool WriteCopy(const CString& copy, const std::vector<BYTE>& bytes)
{
    CScopedHandle file(CreateFileW(copy, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file.IsValid() &&
           (bytes.empty() || (::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                                          nullptr) && written == bytes.size()));
}

BOOL WriteThroughCopy(const CString& path, LPCWSTR section, LPCWSTR key, LPCWSTR text)
{
    std::lock_guard<std::mutex> lock(g_writeLock);
    std::vector<BYTE> bytes;
    if (!ReadWholeFile(path, bytes))
        return FALSE;
    if (bytes.empty())  // keeps the file UTF-16, as SetFileName makes it
        bytes.assign(kByteOrderMark, kByteOrderMark + sizeof kByteOrderMark);
    CString copy = TemporaryPathBeside(path);
    if (!WriteCopy(copy, bytes)) {
        DeleteFileW(copy);
        return FALSE;
    }
    if (!WritePrivateProfileStringW(section, key, text, copy)) {
        DWORD error = GetLastError();
        DeleteFileW(copy);
        SetLastError(error);
        return FALSE;
    }
    return CommitTemporaryFile(copy, path);
}

} // namespace

BOOL CIniFile::SetFileName(LPCWSTR path)
{
    m_strFileName = path;
    if (GetFileAttributesW(m_strFileName) != INVALID_FILE_ATTRIBUTES)
        return TRUE;
    // The mark goes to a temporary file that is then moved into place
    // without replacing: a file another thread created a moment ago is kept
    // as it is, and a kill never leaves an empty file behind.
    CString copy = TemporaryPathBeside(m_strFileName);
    std::vector<BYTE> mark(kByteOrderMark, kByteOrderMark + sizeof kByteOrderMark);
    bool ok = WriteCopy(copy, mark);
    {
        CScopedHandle file(ok ? CreateFileW(copy, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)
                              : INVALID_HANDLE_VALUE);
        ok = ok && FlushFileBuffers(file.Get());
    }
    if (ok && MoveFileExW(copy, m_strFileName, MOVEFILE_WRITE_THROUGH))
        return TRUE;
    DWORD error = GetLastError();
    DeleteFileW(copy);
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ||
           GetFileAttributesW(m_strFileName) != INVALID_FILE_ATTRIBUTES;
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
    return WriteThroughCopy(m_strFileName, section, key, text);
}

BOOL CIniFile::WriteString(LPCWSTR section, LPCWSTR key, LPCWSTR text) const
{
    return WriteThroughCopy(m_strFileName, section, key, text);
}
