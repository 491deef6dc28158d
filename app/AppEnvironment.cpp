// AppEnvironment.cpp: the real folders and clock, and their overrides.
#include "app/AppEnvironment.h"

#include <shlobj.h>

#include <atomic>
#include <mutex>
#include <string>

namespace {

std::mutex g_overrideLock;
AppEnvironmentOverrides g_overrides;
// Whether a clock replaces the real one: every log line asks for the time,
// and without one it needs neither the lock nor a copy of the overrides.
std::atomic<bool> g_clockOverridden{false};

CString WithoutTrailingBackslash(CString folder)
{
    while (folder.GetLength() > 0 && folder[folder.GetLength() - 1] == L'\\')
        folder.Delete(folder.GetLength() - 1);
    return folder;
}

CString WithTrailingBackslash(CString folder)
{
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != L'\\')
        folder += L'\\';
    return folder;
}

AppEnvironmentOverrides CurrentOverrides()
{
    std::lock_guard<std::mutex> lock(g_overrideLock);
    return g_overrides;
}

} // namespace

AppEnvironmentOverrides SetAppEnvironmentOverrides(AppEnvironmentOverrides overrides)
{
    std::lock_guard<std::mutex> lock(g_overrideLock);
    std::swap(g_overrides, overrides);
    g_clockOverridden.store(static_cast<bool>(g_overrides.clock), std::memory_order_release);
    return overrides;
}

CString GetLocalAppDataFolder()
{
    CString folder = CurrentOverrides().localAppDataFolder;
    if (!folder.IsEmpty())
        return WithoutTrailingBackslash(folder);
    // Every stored file's path starts here, so a read-out asks for it once
    // per port; the shell's answer takes several registry reads under Wine
    // and cannot change while the process runs. Kept as a plain wide string:
    // CString copies share their text, which must not cross threads.
    static std::mutex cacheLock;
    static std::wstring cached;
    std::lock_guard<std::mutex> lock(cacheLock);
    if (cached.empty()) {
        WCHAR path[MAX_PATH] = L"";
        SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path);
        cached = path;  // a failed call leaves it empty: asked again next time
    }
    return CString(cached.c_str());
}

CString GetProgramFolder()
{
    CString folder = CurrentOverrides().programFolder;
    if (!folder.IsEmpty())
        return WithTrailingBackslash(folder);
    WCHAR path[MAX_PATH] = L"";
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    CString file(path, static_cast<int>(length));
    return file.Left(file.ReverseFind(L'\\') + 1);
}

CString GetTempFolder()
{
    CString folder = CurrentOverrides().tempFolder;
    if (!folder.IsEmpty())
        return WithTrailingBackslash(folder);
    WCHAR path[MAX_PATH + 1] = L"";
    GetTempPathW(MAX_PATH + 1, path);
    return WithTrailingBackslash(path);
}

SYSTEMTIME GetCurrentLocalTime()
{
    if (g_clockOverridden.load(std::memory_order_acquire)) {
        LocalTimeSource clock;
        {
            std::lock_guard<std::mutex> lock(g_overrideLock);
            clock = g_overrides.clock;
        }
        if (clock)
            return clock();
    }
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now;
}

BOOL CreateFolderPath(LPCWSTR path)
{
    if (!path)
        return FALSE;
    CString text(path);
    int last = text.ReverseFind(L'\\');
    if (last < 0)
        return TRUE;  // a bare file name: the current folder
    // Walk the components after the root ("C:\", "\\server\share\" or "\\?\C:\").
    int start = 0;
    if (text.Left(4) == L"\\\\?\\")
        start = text.Find(L'\\', 4) + 1;
    else if (text.Left(2) == L"\\\\")
        start = text.Find(L'\\', text.Find(L'\\', 2) + 1) + 1;
    else if (text.GetLength() >= 2 && text[1] == L':')
        start = 3;
    if (start <= 0 && text.Left(1) == L"\\")
        start = 1;
    for (int end = text.Find(L'\\', start); end >= 0 && end <= last; end = text.Find(L'\\', end + 1)) {
        CString folder = text.Left(end);
        if (folder.IsEmpty() || folder[folder.GetLength() - 1] == L':')
            continue;
        if (!CreateDirectoryW(folder, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            DWORD attributes = GetFileAttributesW(folder);
            if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
                return FALSE;
        }
    }
    DWORD attributes = GetFileAttributesW(text.Left(last + 1));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
