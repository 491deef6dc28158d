// AtomicSave.cpp: temporary file, flush, then one rename over the old file
// (a stored file its load could not read is first copied aside, dated).
#include "app/AtomicSave.h"

#include "platform/core/ScopedHandle.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Paths past MAX_PATH need the long-path prefix; only drive paths get it.
CString LongPathForm(const CString& path)
{
    if (path.GetLength() < MAX_PATH || path.GetLength() < 3 || path[1] != L':' || path[2] != L'\\')
        return path;
    return L"\\\\?\\" + path;
}

// Keeps the error of a failed step while the clean-up makes calls of its own.
BOOL FailAndRemove(LPCWSTR temporary)
{
    DWORD error = ::GetLastError();
    ::DeleteFileW(LongPathForm(temporary));
    ::SetLastError(error ? error : ERROR_WRITE_FAULT);
    return FALSE;
}

// Whether the saving thread "thread" of process "process" may still be
// writing its temporary.
bool SaveMayBeRunning(DWORD process, DWORD thread)
{
    if (process == ::GetCurrentProcessId()) {
        if (thread == ::GetCurrentThreadId())
            return false;
        CScopedHandle handle(::OpenThread(SYNCHRONIZE, FALSE, thread));
        return handle.IsValid() && ::WaitForSingleObject(handle.Get(), 0) == WAIT_TIMEOUT;
    }
    HANDLE opened = ::OpenProcess(SYNCHRONIZE, FALSE, process);
    if (!opened)
        return ::GetLastError() == ERROR_ACCESS_DENIED;  // alive, of another account
    CScopedHandle handle(opened);
    return ::WaitForSingleObject(handle.Get(), 0) == WAIT_TIMEOUT;
}

// Moves "from" over "to". A reader that has the old file open without
// sharing its deletion (a plain fopen or ifstream, another program, a
// virus scanner) makes the replacing rename fail for as long as it holds
// it; such readers hold a stored file for milliseconds, so the move is
// tried again for up to a second before the save counts as failed. A
// folder or a read-only file in the way refuses for good: no retry.
BOOL ReplaceByRename(const CString& from, const CString& to)
{
    const int kTries = 50;
    const DWORD kPauseMs = 20;
    for (int attempt = 1;; ++attempt) {
        if (::MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return TRUE;
        DWORD error = ::GetLastError();
        if (attempt == kTries
            || (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED && error != ERROR_LOCK_VIOLATION))
            return FALSE;
        if (attempt == 1) {
            DWORD attributes = ::GetFileAttributesW(to);
            if (attributes != INVALID_FILE_ATTRIBUTES
                && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))) {
                ::SetLastError(error);
                return FALSE;
            }
        }
        ::Sleep(kPauseMs);
    }
}

// Stored files a load found but could not read, by full path in lower case.
std::mutex g_unreadableLock;
std::vector<std::wstring> g_unreadable;

std::wstring StoreKey(LPCWSTR path)
{
    wchar_t full[4096];
    DWORD length = ::GetFullPathNameW(path, static_cast<DWORD>(std::size(full)), full, nullptr);
    std::wstring key = length > 0 && length < std::size(full) ? std::wstring(full, length) : std::wstring(path);
    for (wchar_t& c : key)
        c = c == L'/' ? L'\\' : static_cast<wchar_t>(std::towlower(c));
    return key;
}

// A stored file a load could not read is moved aside, dated, before the
// first save replaces it: the program then goes on with its defaults (or
// the built-in file), and a save of those once took every setting the
// damaged file still held. Moved, not copied: a damaged file may be huge
// (an oversized user file read whole cost gigabytes). False when it could
// not be moved: the save must not go on then.
bool KeepAsideIfUnreadable(LPCWSTR target)
{
    std::lock_guard<std::mutex> hold(g_unreadableLock);
    if (g_unreadable.empty())
        return true;
    auto found = std::find(g_unreadable.begin(), g_unreadable.end(), StoreKey(target));
    if (found == g_unreadable.end())
        return true;
    if (::GetFileAttributesW(LongPathForm(target)) == INVALID_FILE_ATTRIBUTES) {
        g_unreadable.erase(found);  // gone meanwhile: nothing to keep
        return true;
    }
    SYSTEMTIME now = {};
    ::GetLocalTime(&now);
    CString base;
    base.Format(L"%s.unreadable-%04u%02u%02u-%02u%02u%02u", target, now.wYear, now.wMonth, now.wDay, now.wHour,
                now.wMinute, now.wSecond);
    for (int n = 1; n < 100; ++n) {
        CString aside = base;
        if (n > 1)
            aside.AppendFormat(L"-%d", n);
        if (::MoveFileExW(LongPathForm(target), LongPathForm(aside), MOVEFILE_WRITE_THROUGH)) {
            g_unreadable.erase(found);
            return true;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS && ::GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    return false;
}

} // namespace

void NoteUnreadableStoredFile(LPCWSTR path)
{
    if (!path || !*path || ::GetFileAttributesW(LongPathForm(path)) == INVALID_FILE_ATTRIBUTES)
        return;
    std::wstring key = StoreKey(path);
    std::lock_guard<std::mutex> hold(g_unreadableLock);
    if (std::find(g_unreadable.begin(), g_unreadable.end(), key) == g_unreadable.end())
        g_unreadable.push_back(std::move(key));
}

void RemoveStaleTemporaries(LPCWSTR target)
{
    if (!target || !*target)
        return;
    CString path = target;
    // Either separator may end the folder ("C:/data/AppData.xml" too).
    int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    CString folder = slash >= 0 ? path.Left(slash + 1) : CString();
    CString prefix = path.Mid(slash + 1) + L".";
    WIN32_FIND_DATAW found = {};
    HANDLE search = ::FindFirstFileW(LongPathForm(path + L".*-*.tmp"), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        // Exactly "<name>.<hex pid>-<hex tid>.tmp", as TemporaryPathBeside makes them.
        CString name = found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || name.GetLength() <= prefix.GetLength() + 4
            || name.Left(prefix.GetLength()).CompareNoCase(prefix) != 0 || name.Right(4).CompareNoCase(L".tmp") != 0)
            continue;
        CString ids = name.Mid(prefix.GetLength(), name.GetLength() - prefix.GetLength() - 4);
        unsigned long process = 0, thread = 0;
        wchar_t tail = 0;
        if (swscanf(ids, L"%lx-%lx%lc", &process, &thread, &tail) != 2)
            continue;
        if (!SaveMayBeRunning(process, thread))
            ::DeleteFileW(LongPathForm(folder + name));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

CString TemporaryPathBeside(LPCWSTR target)
{
    CString path = target ? target : L"";
    CString suffix;
    suffix.Format(L".%lx-%lx.tmp", ::GetCurrentProcessId(), ::GetCurrentThreadId());
    return path + suffix;
}

BOOL CommitTemporaryFile(LPCWSTR temporary, LPCWSTR target)
{
    CString from = LongPathForm(temporary), to = LongPathForm(target);
    {
        CScopedHandle file(::CreateFileW(from, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.IsValid() || !::FlushFileBuffers(file.Get()))
            return FailAndRemove(temporary);
    }
    if (!KeepAsideIfUnreadable(target) || !ReplaceByRename(from, to))
        return FailAndRemove(temporary);
    RemoveStaleTemporaries(target);
    return TRUE;
}

BOOL SaveFileAtomically(LPCWSTR target, const void* bytes, DWORD length)
{
    if (!target || !*target) {
        ::SetLastError(ERROR_INVALID_NAME);
        return FALSE;
    }
    CString temporary = TemporaryPathBeside(target);
    {
        CScopedHandle file(::CreateFileW(LongPathForm(temporary), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.IsValid())
            return FALSE;
        DWORD written = 0;
        if (length > 0 && (!bytes || !::WriteFile(file.Get(), bytes, length, &written, nullptr) || written != length))
            return FailAndRemove(temporary);
        if (!::FlushFileBuffers(file.Get()))
            return FailAndRemove(temporary);
    }
    if (!KeepAsideIfUnreadable(target) || !ReplaceByRename(LongPathForm(temporary), LongPathForm(target)))
        return FailAndRemove(temporary);
    RemoveStaleTemporaries(target);
    return TRUE;
}
