// BaseFileManager.cpp: whole-file reads and writes with logged failures.
#include "app/BaseFileManager.h"

#include "app/AppEnvironment.h"
#include "app/AtomicSave.h"
#include "app/LanguageText.h"
#include "app/LogManager.h"
#include "app/ManagerAccessors.h"
#include "platform/core/ScopedHandle.h"

#include <climits>

// Reads and writes whole files, either at a path given with the call or, when that is null, at the
// path kept under m_pathLock. Writes go through SaveFileAtomically, and reads first clear away
// stale temporaries of the same file. A failure becomes one log line and FALSE. The batch flag is
// only set and cleared here; holding back the writes is up to the Save of the derived class.
CBaseFileManager::CBaseFileManager() : m_bBatch(0), m_szFilePath{} {}

CBaseFileManager::~CBaseFileManager() = default;

BOOL CBaseFileManager::SetFilePath(LPCWSTR path)
{
    size_t length = path ? wcslen(path) : 0;
    // The field needs room for the terminator, so with MAX_PATH at 260 the longest path taken has
    // 259 characters.
    if (length >= MAX_PATH) {
        {
            std::lock_guard<std::mutex> lock(m_pathLock);
            m_szFilePath[0] = L'\0';
        }
        // Logged after the lock is released, so an override of LogFailure may call GetFilePath
        // without a deadlock.
        CString message;
        message.Format(L"%s：%s", GetLanguageText("BaseFileManager", "PrintLog4").GetString(), path);
        LogFailure(message);
        return FALSE;
    }
    {
        std::lock_guard<std::mutex> lock(m_pathLock);
        wmemcpy(m_szFilePath, path ? path : L"", length);
        m_szFilePath[length] = L'\0';
    }
    if (length > 0)
        CreateFolderPath(path);
    return TRUE;
}

CString CBaseFileManager::GetFilePath() const
{
    std::lock_guard<std::mutex> lock(m_pathLock);
    return m_szFilePath;
}

BOOL CBaseFileManager::ReadFile(LPCWSTR path, void* buffer, int* length, BOOL /*flag*/)
{
    CString file = path ? CString(path) : GetFilePath();
    if (!file.IsEmpty())
        RemoveStaleTemporaries(file);
    CScopedHandle handle(file.IsEmpty() ? INVALID_HANDLE_VALUE
                                       : CreateFileW(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size = {};
    DWORD read = 0;
    bool ok = handle.IsValid() && GetFileSizeEx(handle.Get(), &size);
    if (ok) {
        LONGLONG wanted = length && *length > 0 ? *length : 0;
        // The smaller of buffer and file size: with *length 100 and a file of 250 bytes, 100 are
        // read and *length becomes 250, which tells the caller that the buffer was too small. A
        // null or zero length reads nothing and needs no buffer.
        DWORD count = static_cast<DWORD>(wanted < size.QuadPart ? wanted : size.QuadPart);
        ok = count == 0 || (buffer && ::ReadFile(handle.Get(), buffer, count, &read, nullptr) && read == count);
    }
    if (!ok) {
        CString message;
        message.Format(L"%s：%s %s！", GetLanguageText("BaseFileManager", "PrintLog3").GetString(), file.GetString(),
                       GetLanguageText("BaseFileManager", "PrintLog2").GetString());
        LogFailure(message);
        return FALSE;
    }
    if (length)
        *length = size.QuadPart > INT_MAX ? INT_MAX : static_cast<int>(size.QuadPart);
    return TRUE;
}

BOOL CBaseFileManager::WriteFile(LPCWSTR path, const void* buffer, int length, BOOL /*flag*/)
{
    // Written beside the file and moved over it, so a kill in the middle of
    // a save leaves the old contents rather than a cut file.
    CString file = path ? CString(path) : GetFilePath();
    // A length of zero or less still saves, leaving an empty file.
    DWORD count = length > 0 ? static_cast<DWORD>(length) : 0;
    if (file.IsEmpty() || (count > 0 && !buffer) || !SaveFileAtomically(file, buffer, count)) {
        CString message;
        message.Format(L"%s：%s %s", GetLanguageText("BaseFileManager", "PrintLog1").GetString(), file.GetString(),
                       GetLanguageText("BaseFileManager", "PrintLog2").GetString());
        LogFailure(message);
        return FALSE;
    }
    return TRUE;
}

void CBaseFileManager::BeginBatch()
{
    m_bBatch = 1;
}

void CBaseFileManager::EndBatch()
{
    // Cleared before the call, since Save writes nothing while the flag is set. It is a flag, not
    // a count: the first EndBatch ends the batch however often BeginBatch ran.
    m_bBatch = 0;
    Save(nullptr, 1);
}

void CBaseFileManager::LogFailure(const CString& message)
{
    CStringA line(message);
    GetLogManager()->WriteLog(line, line.GetLength());
}
