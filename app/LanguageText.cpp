// LanguageText.cpp: lookups in the language file, read into memory once
// and kept while the file stays as it was.
#include "app/LanguageText.h"

#include "app/LanguageTable.h"

#include <windows.h>

#include <cstring>
#include <mutex>
#include <vector>

namespace {

std::mutex g_languagePathLock;
CString g_languageFilePath;

// The texts of one file, as long as its time and size are the ones it was
// read at: the main window alone looks up over a hundred texts while it
// opens, and each profile read opens the file again.
struct TextCache {
    std::mutex lock;
    CString path;
    FILETIME written{};
    ULONGLONG size = 0;
    CLanguageTable texts;
};
TextCache g_cache;

bool FileStamp(const CString& path, FILETIME& written, ULONGLONG& size)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path, GetFileExInfoStandard, &data))
        return false;
    written = data.ftLastWriteTime;
    size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return true;
}

bool RecentlyWritten(const FILETIME& written)
{
    constexpr ULONGLONG kSettledTicks = 2ULL * 10000000ULL;  // 2 s in 100 ns steps
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    auto ticks = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return ticks(now) < ticks(written) + kSettledTicks;
}

CString ReadLanguageText(const CString& path, const char* section, const char* key)
{
    // Only read: GetPrivateProfileStringW answers the default for a missing
    // file and never creates one (an empty file would shadow the built-in
    // fallback for good).
    CString wideSection(section), wideKey(key);
    std::vector<WCHAR> value(256);
    for (;;) {
        DWORD length = GetPrivateProfileStringW(wideSection, wideKey, L"", value.data(),
                                                static_cast<DWORD>(value.size()), path);
        if (length + 1 < value.size() || value.size() >= 65536)
            return CString(value.data(), static_cast<int>(length));
        value.resize(value.size() * 4);  // cut at the buffer: read again with room
    }
}

} // namespace

void SetLanguageFilePath(const CString& path)
{
    std::lock_guard<std::mutex> lock(g_languagePathLock);
    g_languageFilePath = path;
}

CString GetLanguageFilePath()
{
    std::lock_guard<std::mutex> lock(g_languagePathLock);
    return g_languageFilePath;
}

CString GetLanguageText(const char* section, const char* key)
{
    CString path = GetLanguageFilePath();
    if (path.IsEmpty() || !section || !key)
        return CString();
    FILETIME written{};
    ULONGLONG size = 0;
    // A missing file is read each time (it may yet be written), and so is
    // one written in the last seconds: a second write within the clock's
    // step could leave its time as it was.
    if (!FileStamp(path, written, size))
        return ReadLanguageText(path, section, key);
    if (RecentlyWritten(written))
        return ReadLanguageText(path, section, key);
    std::lock_guard<std::mutex> hold(g_cache.lock);
    if (g_cache.path != path || std::memcmp(&g_cache.written, &written, sizeof written) != 0 || g_cache.size != size) {
        if (!g_cache.texts.Load(path)) {
            // Not readable just now (held by a writer), or more than memory
            // holds: the profile functions answer, and the file is asked
            // again next time.
            g_cache.path.Empty();
            return ReadLanguageText(path, section, key);
        }
        g_cache.path = path;
        g_cache.written = written;
        g_cache.size = size;
    }
    return g_cache.texts.Find(CString(section), CString(key));
}

CString GetLanguageText(const LanguageKey& key)
{
    return GetLanguageText(key.section, key.key);
}
