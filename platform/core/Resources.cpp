// Resources.cpp: module handles, application name and language-aware
// resource loading.
#include "platform/core/Resources.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>

namespace {

// Null in either handle means "not set": the resource handle then falls back to the instance
// handle, and that one to the module of the exe. The fallback is worked out on each call, so
// setting the instance later also moves resource lookups that have no handle of their own.
std::atomic<HINSTANCE> g_instance{nullptr};
std::atomic<HINSTANCE> g_resources{nullptr};
std::atomic<LANGID> g_uiLanguage{MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED)};

// Guards g_appName only; the followed source pointer is atomic and is read without this lock.
std::mutex g_appNameLock;
std::wstring g_appName;
std::atomic<const LPCWSTR*> g_appNameSource{nullptr};

// Finds the bytes of a resource inside its module. A null "found" is accepted, so callers can pass
// a search result straight in; the size is then 0 and the result null. The memory belongs to the
// module and is not freed by the caller.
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
    // A followed source wins only while it holds a non-empty string; a null or empty one falls
    // through to the stored name.
    if (const LPCWSTR* source = g_appNameSource.load(); source && *source && **source)
        return *source;
    std::lock_guard<std::mutex> lock(g_appNameLock);
    // An empty name means "not known yet" and is derived from the exe path: "C:\app\tool.exe"
    // loses its directory, then its extension, and becomes "tool".
    if (g_appName.empty()) {
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring title(path);
        // With no separator find_last_of gives npos, and npos + 1 wraps to 0, so nothing is
        // erased.
        title.erase(0, title.find_last_of(L"\\/") + 1);
        size_t dot = title.rfind(L'.');
        // A dot in first place is kept, otherwise a file called ".exe" would give an empty name.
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
    // A null or empty name clears the stored one, so the next AfxGetAppName that needs it derives
    // it from the exe again.
    g_appName = name ? name : L"";
}

void AfxSetAppNameSource(const LPCWSTR* source) { g_appNameSource = source; }

LANGID AfxGetUILanguage() { return g_uiLanguage.load(); }

void AfxSetUILanguage(LANGID language) { g_uiLanguage = language; }

HRSRC AfxFindResource(LPCWSTR name, LPCWSTR type)
{
    HMODULE module = AfxGetResourceHandle();
    LANGID language = AfxGetUILanguage();
    // From the exact language to the most general. For 2052 (0x0804) the tries are 0x0804, 0x0004
    // and 0.
    const LANGID tries[] = {
        language,
        MAKELANGID(PRIMARYLANGID(language), SUBLANG_NEUTRAL),
        MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
    };
    for (LANGID attempt : tries) {
        // FindResourceExW takes the type before the name, FindResourceW below the name before the
        // type.
        if (HRSRC found = FindResourceExW(module, type, name, attempt))
            return found;
    }
    return FindResourceW(module, name, type);
}

namespace {

// Reads entry "id" of a block of 16 strings: each entry a 16-bit length
// followed by that many characters. 0 when the entry is empty or missing.
int ReadStringEntry(HRSRC block, UINT id, LPCWSTR* text)
{
    DWORD size = 0;
    auto data = static_cast<const WCHAR*>(LockedResource(AfxGetResourceHandle(), block, &size));
    if (!data)
        return 0;
    const WCHAR* end = data + size / sizeof(WCHAR);
    const WCHAR* entry = data;
    // Each step jumps over one length unit and its characters; an empty entry is a single zero
    // unit. Id 35 has 35 % 16 = 3 entries to skip. The test against "end" stops the walk when a
    // length leads outside the block.
    for (UINT skip = id % 16; skip > 0 && entry < end; --skip)
        entry += 1 + *entry;
    if (entry >= end || *entry == 0)
        return 0;
    // A damaged block must not make us read past its end.
    int length = static_cast<int>(std::min<ptrdiff_t>(*entry, end - entry - 1));
    *text = entry + 1;
    return length;
}

} // namespace

int AfxGetStringResource(UINT id, LPCWSTR* text)
{
    *text = nullptr;
    // String tables are stored in blocks of 16, numbered from 1: id 35 lies in block 35 / 16 + 1 =
    // 3.
    LPCWSTR block = MAKEINTRESOURCEW(id / 16 + 1);
    if (int length = ReadStringEntry(AfxFindResource(block, RT_STRING), id, text))
        return length;
    // The UI language's block may exist without this entry (its neighbours
    // were translated, this one not): take the text of another language
    // rather than show the operator an empty message.
    struct Search {
        UINT id;
        LPCWSTR block;
        LPCWSTR* text;
        int length;
    } search = {id, block, text, 0};
    EnumResourceLanguagesW(
        AfxGetResourceHandle(), RT_STRING, block,
        [](HMODULE module, LPCWSTR, LPCWSTR, WORD language, LONG_PTR param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            s->length = ReadStringEntry(FindResourceExW(module, RT_STRING, s->block, language), s->id, s->text);
            // TRUE continues with the next language, so the enumeration stops at the first one
            // that has the text.
            return s->length == 0;
        },
        reinterpret_cast<LONG_PTR>(&search));
    // ReadStringEntry can set the pointer and still return 0, when a block ends right after a
    // non-zero length. Clearing it keeps "0 means null" true.
    if (search.length == 0)
        *text = nullptr;
    return search.length;
}

int AfxLoadString(UINT id, LPWSTR buffer, UINT maxLength)
{
    if (!buffer || maxLength == 0)
        return 0;
    LPCWSTR text = nullptr;
    // One place is kept for the zero: with maxLength 1 the length becomes 0 and the buffer
    // receives just the terminator.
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
    // The template is used in place in the module's memory, so the module must stay loaded while
    // the pointer is in use.
    return static_cast<LPCDLGTEMPLATEW>(LockedResource(module, AfxFindResource(name, RT_DIALOG), &size));
}

HMENU AfxLoadMenu(LPCWSTR name)
{
    DWORD size = 0;
    HMODULE module = AfxGetResourceHandle();
    const void* data = LockedResource(module, AfxFindResource(name, RT_MENU), &size);
    // LoadMenuW has no language parameter, so the menu is built from the template that
    // AfxFindResource chose.
    return data ? LoadMenuIndirectW(data) : nullptr;
}
