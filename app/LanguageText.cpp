// LanguageText.cpp: lookups in the language file through the profile functions.
#include "app/LanguageText.h"

#include <windows.h>

#include <mutex>
#include <vector>

namespace {

std::mutex g_languagePathLock;
CString g_languageFilePath;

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

CString GetLanguageText(const LanguageKey& key)
{
    return GetLanguageText(key.section, key.key);
}
