// Resources.cpp: module handles, application name and language-aware
// resource loading.
#include "platform/core/Resources.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>

namespace {

std::atomic<HINSTANCE> g_instance{nullptr};
std::atomic<HINSTANCE> g_resources{nullptr};
std::atomic<LANGID> g_uiLanguage{MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED)};

std::mutex g_appNameLock;
std::wstring g_appName;
std::atomic<const LPCWSTR*> g_appNameSource{nullptr};

const void* LockedResource(HMODULE module, HRSRC found, DWORD* size)
{
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    *size = data ? SizeofResource(module, found) : 0;
    return data;
}

}  // namespace

HINSTANCE AfxGetInstanceHandle()
{
    HINSTANCE instance = g_instance.load();
    return instance ? instance : GetModuleHandleW(nullptr);
}

void AfxSetInstanceHandle(HINSTANCE instance) { g_instance = instance; }

HINSTANCE AfxGetResourceHandle()
{
    HINSTANCE resources = g_resources.load();
    return resources ? resources : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE resources) { g_resources = resources; }

LPCWSTR AfxGetAppName()
{
    if (const LPCWSTR* source = g_appNameSource.load(); source && *source && **source)
        return *source;
    std::lock_guard<std::mutex> lock(g_appNameLock);
    if (g_appName.empty()) {
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring title(path);
        title.erase(0, title.find_last_of(L"\\/") + 1);
        size_t dot = title.rfind(L'.');
        if (dot != std::wstring::npos && dot > 0)
            title.resize(dot);
        g_appName = title;
    }
    // The name is set once at start-up; the pointer stays valid until then.
    return g_appName.c_str();
}

void AfxSetAppName(LPCWSTR name)
{
    std::lock_guard<std::mutex> lock(g_appNameLock);
    g_appName = name ? name : L"";
}

void AfxSetAppNameSource(const LPCWSTR* source) { g_appNameSource = source; }

LANGID AfxGetUILanguage() { return g_uiLanguage.load(); }

void AfxSetUILanguage(LANGID language) { g_uiLanguage = language; }

HRSRC AfxFindResource(LPCWSTR name, LPCWSTR type)
{
    HMODULE module = AfxGetResourceHandle();
    LANGID language = AfxGetUILanguage();
    const LANGID tries[] = {
        language,
        MAKELANGID(PRIMARYLANGID(language), SUBLANG_NEUTRAL),
        MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
    };
    for (LANGID attempt : tries) {
        if (HRSRC found = FindResourceExW(module, type, name, attempt))
            return found;
    }
    return FindResourceW(module, name, type);
}

int AfxGetStringResource(UINT id, LPCWSTR* text)
{
    *text = nullptr;
    // Strings are stored in blocks of 16: block id/16 + 1, entry id % 16,
    // each entry a 16-bit length followed by that many characters.
    HRSRC found = AfxFindResource(MAKEINTRESOURCEW(id / 16 + 1), RT_STRING);
    DWORD size = 0;
    auto data = static_cast<const WCHAR*>(LockedResource(AfxGetResourceHandle(), found, &size));
    if (!data)
        return 0;
    const WCHAR* end = data + size / sizeof(WCHAR);
    const WCHAR* entry = data;
    for (UINT skip = id % 16; skip > 0 && entry < end; --skip)
        entry += 1 + *entry;
    if (entry >= end || *entry == 0)
        return 0;
    // A damaged block must not make us read past its end.
    int length = static_cast<int>(std::min<ptrdiff_t>(*entry, end - entry - 1));
    *text = entry + 1;
    return length;
}

int AfxLoadString(UINT id, LPWSTR buffer, UINT maxLength)
{
    if (!buffer || maxLength == 0)
        return 0;
    LPCWSTR text = nullptr;
    int length = std::min<int>(AfxGetStringResource(id, &text), static_cast<int>(maxLength) - 1);
    if (length > 0)
        std::copy(text, text + length, buffer);
    buffer[std::max(length, 0)] = L'\0';
    return std::max(length, 0);
}

LPCDLGTEMPLATEW AfxLoadDialogTemplate(LPCWSTR name)
{
    DWORD size = 0;
    HMODULE module = AfxGetResourceHandle();
    return static_cast<LPCDLGTEMPLATEW>(LockedResource(module, AfxFindResource(name, RT_DIALOG), &size));
}

HMENU AfxLoadMenu(LPCWSTR name)
{
    DWORD size = 0;
    HMODULE module = AfxGetResourceHandle();
    const void* data = LockedResource(module, AfxFindResource(name, RT_MENU), &size);
    return data ? LoadMenuIndirectW(data) : nullptr;
}
