// LanguageText.cpp: lookups in the language file through the settings
// manager, the file read anew at every lookup.
#include "app/LanguageText.h"

#include "app/SysConfManager.h"

#include <mutex>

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
    // A manager of its own per lookup: calls from several threads share
    // nothing. Like every read of it, the lookup makes a missing file (empty,
    // UTF-16) and answers at most 255 characters.
    CSysConfManager texts;
    texts.SetFilePath(path);
    return texts.GetString(CString(section), CString(key), L"");
}

CString GetLanguageText(const LanguageKey& key)
{
    return GetLanguageText(key.section, key.key);
}
