// ResourceManager.cpp: the toolkit resource manager and its language table
// (see ResourceManager.h).
#include "toolkit/drawing/ResourceManager.h"

#include "platform/core/Exceptions.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/Menu.h"

namespace {

// The language table behind the manager: a language ID picks a row through FindLanguageInfo, and
// the row's code page then drives the text conversion in CResourceW2A and the reading order in
// MessageBoxStyle. The 1033 row must stay, since the constructor and SetResourcesLangID fall back
// on it and the current row is used without a null check. Its code page 0 equals CP_ACP, so
// English text converts with the system's ANSI code page.
const KIT_LANGUAGE_INFO g_languages[] = {
    {1049, 1251, L"windows-1251", L"Russian", L"LANG_RUSSIAN", L"SUBLANG_DEFAULT", 204},
    {1041, 932, L"shift-jis", L"Japanese", L"LANG_JAPANESE", L"SUBLANG_DEFAULT", 128},
    {1025, 1256, L"windows-1256", L"Arabic (Saudi Arabia)", L"LANG_ARABIC", L"SUBLANG_ARABIC_SAUDI_ARABIA", 178},
    {1029, 1250, L"windows-1250", L"Czech", L"LANG_CZECH", L"SUBLANG_DEFAULT", 238},
    {1030, 1252, L"windows-1252", L"Danish", L"LANG_DANISH", L"SUBLANG_DEFAULT", 0},
    {1031, 1252, L"windows-1252", L"German (Germany)", L"LANG_GERMAN", L"SUBLANG_GERMAN", 0},
    {1032, 1253, L"windows-1253", L"Greek", L"LANG_GREEK", L"SUBLANG_DEFAULT", 161},
    {1033, 0, L"windows-1252", L"English (United States)", L"LANG_ENGLISH", L"SUBLANG_ENGLISH_US", 0},
    {3082, 1252, L"windows-1252", L"Spanish (Spain - Modern Sort)", L"LANG_SPANISH", L"SUBLANG_SPANISH_MODERN", 0},
    {1061, 1257, L"windows-1257", L"Estonian", L"LANG_ESTONIAN", L"SUBLANG_DEFAULT", 186},
    {1035, 1252, L"windows-1252", L"Finnish", L"LANG_FINNISH", L"SUBLANG_DEFAULT", 0},
    {1036, 1252, L"windows-1252", L"French (France)", L"LANG_FRENCH", L"SUBLANG_FRENCH", 0},
    {1037, 1255, L"windows-1255", L"Hebrew", L"LANG_HEBREW", L"SUBLANG_DEFAULT", 177},
    {1050, 1250, L"windows-1250", L"Croatian", L"LANG_CROATIAN", L"SUBLANG_DEFAULT", 238},
    {1038, 1250, L"windows-1250", L"Hungarian", L"LANG_HUNGARIAN", L"SUBLANG_DEFAULT", 238},
    {1040, 1252, L"windows-1252", L"Italian (Italy)", L"LANG_ITALIAN", L"SUBLANG_ITALIAN", 0},
    {1042, 949, L"ks_c_5601", L"Korean", L"LANG_KOREAN", L"SUBLANG_DEFAULT", 129},
    {1063, 1257, L"windows-1257", L"Lithuanian", L"LANG_LITHUANIAN", L"SUBLANG_LITHUANIAN", 186},
    {1062, 1257, L"windows-1257", L"Latvian", L"LANG_LATVIAN", L"SUBLANG_DEFAULT", 186},
    {1043, 1252, L"windows-1252", L"Dutch", L"LANG_DUTCH", L"SUBLANG_DUTCH", 0},
    {1044, 1252, L"windows-1252", L"Norwegian (Bokmal)", L"LANG_NORWEGIAN", L"SUBLANG_NORWEGIAN_BOKMAL", 0},
    {1045, 1250, L"windows-1250", L"Polish", L"LANG_POLISH", L"SUBLANG_DEFAULT", 238},
    {2070, 1252, L"windows-1252", L"Portuguese (Portugal)", L"LANG_PORTUGUESE", L"SUBLANG_PORTUGUESE", 0},
    {1046, 1252, L"windows-1252", L"Portuguese (Brazil)", L"LANG_PORTUGUESE", L"SUBLANG_PORTUGUESE_BRAZILIAN", 0},
    {1048, 1250, L"windows-1250", L"Romanian", L"LANG_ROMANIAN", L"SUBLANG_DEFAULT", 238},
    {2074, 1250, L"windows-1250", L"Serbian", L"LANG_SERBIAN", L"SUBLANG_SERBIAN_LATIN", 238},
    {1051, 1250, L"windows-1250", L"Slovak", L"LANG_SLOVAK", L"SUBLANG_DEFAULT", 238},
    {1060, 1250, L"windows-1250", L"Slovenian", L"LANG_SLOVENIAN", L"SUBLANG_DEFAULT", 238},
    {1053, 1252, L"windows-1252", L"Swedish", L"LANG_SWEDISH", L"SUBLANG_DEFAULT", 0},
    {1054, 874, L"windows-874", L"Thai", L"LANG_THAI", L"SUBLANG_DEFAULT", 222},
    {1055, 1254, L"windows-1254", L"Turkish", L"LANG_TURKISH", L"SUBLANG_DEFAULT", 162},
    {1058, 1251, L"windows-1251", L"Ukrainian ", L"LANG_UKRAINIAN", L"SUBLANG_DEFAULT", 204},
    {1026, 1251, L"windows-1251", L"Bulgarian", L"LANG_BULGARIAN", L"SUBLANG_DEFAULT", 204},
    {2052, 936, L"gb2312", L"Chinese (PRC)", L"LANG_CHINESE", L"SUBLANG_CHINESE_SIMPLIFIED", 134},
    {1028, 950, L"big5", L"Chinese (Taiwan)", L"LANG_CHINESE", L"SUBLANG_CHINESE_TRADITIONAL", 136},
};

// Borrowed handle, set by SetToolkitResourceModule. While it is null, lookups go straight to the
// application's resource module.
HMODULE g_hToolkitResources = nullptr;
// Null until SetToolBarLoader is called; LoadToolBar returns FALSE until then.
PFNKITTOOLBARLOADER g_pfnToolBarLoader = nullptr;

// A load from the toolkit resource module when one is set and has the
// resource, else from the application's resource module.
template <class Load>
auto ToolkitModuleFirst(Load load) -> decltype(load(HMODULE()))
{
    if (g_hToolkitResources != nullptr) {
        // A null handle counts as "not there", so a resource missing from the toolkit module falls
        // through to the application's own.
        if (auto loaded = load(g_hToolkitResources))
            return loaded;
    }
    return load(AfxGetResourceHandle());
}

// The slot is a function-local static, built on the first call, so Instance() does not depend on
// the order in which globals of different source files are initialised.
CProcessLocal<CKitResourceManager>& ManagerSlot()
{
    static CProcessLocal<CKitResourceManager> s_slot;
    return s_slot;
}

// Innermost of three nested enumeration callbacks; lParam carries the address of the WORD in
// UpdateResourcesLangID. Each call overwrites it, so it holds the last language seen.
BOOL CALLBACK EnumLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD wLanguage, LONG_PTR lParam)
{
    WORD* pFound = reinterpret_cast<WORD*>(lParam);
    *pFound = wLanguage;
    return wLanguage == 1033;  // go on while only English is seen
}

BOOL CALLBACK EnumName(HMODULE hModule, LPCWSTR lpszType, LPWSTR lpszName, LONG_PTR lParam)
{
    ::EnumResourceLanguagesW(hModule, lpszType, lpszName, EnumLanguage, lParam);
    // Stopping the inner enumeration does not stop this one, so the shared WORD is tested again
    // here. 1033 and 0 (nothing found yet, or language-neutral) go on; another value, such as
    // 1031, ends the search and must not be overwritten by later names.
    return *reinterpret_cast<WORD*>(lParam) == 1033 || *reinterpret_cast<WORD*>(lParam) == 0;
}

BOOL CALLBACK EnumType(HMODULE hModule, LPWSTR lpszType, LONG_PTR lParam)
{
    ::EnumResourceNamesW(hModule, lpszType, EnumName, lParam);
    // The same test one level up, so that a language found under one resource type is not replaced
    // by those of the next type.
    return *reinterpret_cast<WORD*>(lParam) == 1033 || *reinterpret_cast<WORD*>(lParam) == 0;
}

} // namespace

CKitResourceManager* AFXAPI CKitResourceManager::Instance()
{
    CKitResourceManager* pManager = ManagerSlot().GetData();
    // Callers use the result without checking it, so a missing manager ends in an exception rather
    // than a null return.
    if (pManager == nullptr)
        AfxThrowInvalidArgException();
    return pManager;
}

CKitResourceManager::CKitResourceManager() : m_hResourceFile(nullptr), m_pLanguageInfo(FindLanguageInfo(1033))
{
    // Zeroed first, so that the character set is 0 if the system call fails.
    LOGFONTW lf = {};
    ::SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0);
    m_nFontCharSet = lf.lfCharSet;
}

CKitResourceManager::~CKitResourceManager()
{
    Close();
}

void CKitResourceManager::Close()
{
    if (m_hResourceFile != nullptr) {
        ::FreeLibrary(m_hResourceFile);
        // Cleared so that a second Close, such as the destructor's after an explicit one, does not
        // free the library twice.
        m_hResourceFile = nullptr;
    }
}

HMODULE AFXAPI CKitResourceManager::GetToolkitResourceModule()
{
    return g_hToolkitResources;
}

// Only stores the handle: no reference is taken and Close does not free it, so the module must
// stay loaded while it is set here. The current language does not follow by itself;
// UpdateResourcesLangID has to be called for that.
void AFXAPI CKitResourceManager::SetToolkitResourceModule(HMODULE hModule)
{
    g_hToolkitResources = hModule;
}

// Matches the whole ID, primary language and sublanguage together. 1031 (German, Germany) is
// found, but 3079 (German, Austria) gives null although the primary language is the same.
const KIT_LANGUAGE_INFO* AFXAPI CKitResourceManager::FindLanguageInfo(WORD wLanguage)
{
    for (const KIT_LANGUAGE_INFO& row : g_languages) {
        if (row.wLanguage == wLanguage)
            return &row;
    }
    return nullptr;
}

void CKitResourceManager::SetResourcesLangID(WORD wLanguage)
{
    const KIT_LANGUAGE_INFO* pInfo = FindLanguageInfo(wLanguage);
    // An ID without a row selects English, so m_pLanguageInfo stays non-null and
    // GetResourcesLangID may read it directly.
    m_pLanguageInfo = pInfo != nullptr ? pInfo : FindLanguageInfo(1033);
}

WORD CKitResourceManager::GetResourcesLangID() const
{
    return m_pLanguageInfo->wLanguage;
}

// Takes the language from the toolkit module's own resources: the first one found that is neither
// English nor neutral wins. A module with 1033 and 1049 resources gives 1049; one with only 1033,
// or no module at all, gives 1033.
void CKitResourceManager::UpdateResourcesLangID()
{
    WORD wFound = 0;
    if (g_hToolkitResources != nullptr)
        ::EnumResourceTypesW(g_hToolkitResources, EnumType, reinterpret_cast<LONG_PTR>(&wFound));
    SetResourcesLangID(wFound == 0 ? 1033 : wFound);
}

BOOL CKitResourceManager::LoadString(CString* pString, UINT nIDResource)
{
    // A length of 0 means missing or empty, so an empty toolkit string also falls back to the
    // application's. *pString is written only on success and keeps its old value when both lookups
    // fail.
    if (g_hToolkitResources != nullptr && LoadStringFromModule(g_hToolkitResources, nIDResource, *pString) > 0)
        return TRUE;
    LPCWSTR text = nullptr;
    int length = AfxGetStringResource(nIDResource, &text);
    if (length <= 0)
        return FALSE;
    *pString = CString(text, length);
    return TRUE;
}

CString CKitResourceManager::LoadString(UINT nIDResource, BOOL* pbError)
{
    CString text;
    // *pbError is only ever set to TRUE, so the caller must initialise it to FALSE. On failure the
    // returned string is empty.
    if (!LoadString(&text, nIDResource) && pbError != nullptr)
        *pbError = TRUE;
    return text;
}

BOOL CKitResourceManager::LoadMenu(CMenu* pMenu, UINT nIDResource)
{
    HMENU hMenu = ToolkitModuleFirst([nIDResource](HMODULE hModule) {
        return ::LoadMenuW(hModule, MAKEINTRESOURCEW(nIDResource));
    });
    // Once attached, the menu handle belongs to *pMenu.
    return hMenu != nullptr && pMenu->Attach(hMenu);
}

BOOL CKitResourceManager::LoadToolBar(CKitToolBar* pToolBar, UINT nIDResource)
{
    if (pToolBar == nullptr || g_pfnToolBarLoader == nullptr)
        return FALSE;
    // The bar loads from the current resource module: the toolkit's while
    // it runs, when one is set.
    HINSTANCE hPrevious = AfxGetResourceHandle();
    if (g_hToolkitResources != nullptr)
        AfxSetResourceHandle(g_hToolkitResources);
    BOOL bLoaded = g_pfnToolBarLoader(pToolBar, nIDResource);
    // Put back also when the loader returned FALSE; otherwise later application lookups would go
    // to the toolkit module.
    AfxSetResourceHandle(hPrevious);
    return bLoaded;
}

void AFXAPI CKitResourceManager::SetToolBarLoader(PFNKITTOOLBARLOADER pfnLoader)
{
    g_pfnToolBarLoader = pfnLoader;
}

BOOL CKitResourceManager::LoadBitmap(CBitmap* pBitmap, UINT nIDResource)
{
    HBITMAP hBitmap = ToolkitModuleFirst([nIDResource](HMODULE hModule) {
        return ::LoadBitmapW(hModule, MAKEINTRESOURCEW(nIDResource));
    });
    return hBitmap != nullptr && pBitmap->Attach(hBitmap);
}

HCURSOR CKitResourceManager::LoadCursor(UINT nIDResource)
{
    // LoadCursorW returns a shared cursor, so the caller must not destroy it.
    return ToolkitModuleFirst([nIDResource](HMODULE hModule) {
        return ::LoadCursorW(hModule, MAKEINTRESOURCEW(nIDResource));
    });
}

// Searches the executable first, then the application's resource module; the toolkit module is not
// consulted. hModule is an output: it names the module searched last and must be the one passed on
// to LoadResource and SizeofResource. It is set even when the result is null, so test the result
// and not hModule.
HRSRC AFXAPI CKitResourceManager::FindResource(HMODULE& hModule, LPCWSTR lpszName, LPCWSTR lpszType)
{
    hModule = ::GetModuleHandleW(nullptr);
    HRSRC hRsrc = ::FindResourceW(hModule, lpszName, lpszType);
    if (hRsrc == nullptr) {
        hModule = AfxGetResourceHandle();
        hRsrc = ::FindResourceW(hModule, lpszName, lpszType);
    }
    return hRsrc;
}

HGLOBAL CKitResourceManager::LoadDialogResource(LPCWSTR lpszResource)
{
    HMODULE hModule = nullptr;
    HRSRC hRsrc = FindResource(hModule, lpszResource, RT_DIALOG);
    return hRsrc != nullptr ? ::LoadResource(hModule, hRsrc) : nullptr;
}

// Returns a pointer into the loaded module's resource data. The caller must not free or modify it,
// and it is valid only while that module stays loaded.
LPCDLGTEMPLATE CKitResourceManager::LoadDialogTemplate(UINT nIDResource)
{
    if (nIDResource == 0)
        return nullptr;
    HGLOBAL hTemplate = LoadDialogResource(MAKEINTRESOURCEW(nIDResource));
    return hTemplate != nullptr ? static_cast<LPCDLGTEMPLATE>(::LockResource(hTemplate)) : nullptr;
}

BOOL CKitResourceManager::LoadHTML(CString* pText, UINT nIDResource)
{
    HMODULE hModule = nullptr;
    // 23 is the value of RT_HTML.
    HRSRC hRsrc = FindResource(hModule, MAKEINTRESOURCEW(nIDResource), MAKEINTRESOURCEW(23));
    if (hRsrc == nullptr)
        return FALSE;
    HGLOBAL hData = ::LoadResource(hModule, hRsrc);
    const char* bytes = hData != nullptr ? static_cast<const char*>(::LockResource(hData)) : nullptr;
    // The resource carries its size separately and need not end in a zero, so the conversions
    // below work with explicit lengths.
    int size = static_cast<int>(::SizeofResource(hModule, hRsrc));
    if (bytes == nullptr || size <= 0)
        return FALSE;
    // First call measures, second converts. The bytes are read in the system's ANSI code page, not
    // that of the current language row. *pText is untouched on the failure paths above and here.
    int length = ::MultiByteToWideChar(CP_ACP, 0, bytes, size, nullptr, 0);
    if (length <= 0)
        return FALSE;
    LPWSTR buffer = pText->GetBufferSetLength(length);
    ::MultiByteToWideChar(CP_ACP, 0, bytes, size, buffer, length);
    // The length is given because the converted text has no terminator of its own to measure by.
    pText->ReleaseBuffer(length);
    return TRUE;
}

HICON CKitResourceManager::LoadIcon(LPCWSTR lpszResource, CSize iconSize)
{
    // Loaded without LR_SHARED, so the caller owns the icon and releases it with DestroyIcon.
    return ToolkitModuleFirst([lpszResource, iconSize](HMODULE hModule) {
        return static_cast<HICON>(::LoadImageW(hModule, lpszResource, IMAGE_ICON, iconSize.cx, iconSize.cy,
            LR_DEFAULTCOLOR));
    });
}

HICON CKitResourceManager::LoadIcon(UINT nIDResource, CSize iconSize)
{
    return LoadIcon(MAKEINTRESOURCEW(nIDResource), iconSize);
}

// Builds an icon from exactly the given module, without the fallback of LoadIcon. The group
// resource is only a directory of sizes and colour depths; the best match for iconSize gives the
// ID of the RT_ICON resource that holds the image. The caller destroys the returned icon.
HICON CKitResourceManager::CreateIconFromResource(HMODULE hModule, LPCWSTR lpszID, CSize iconSize)
{
    HRSRC hGroup = ::FindResourceW(hModule, lpszID, RT_GROUP_ICON);
    HGLOBAL hGroupData = hGroup != nullptr ? ::LoadResource(hModule, hGroup) : nullptr;
    auto group = hGroupData != nullptr ? static_cast<PBYTE>(::LockResource(hGroupData)) : nullptr;
    if (group == nullptr)
        return nullptr;
    int id = ::LookupIconIdFromDirectoryEx(group, TRUE, iconSize.cx, iconSize.cy, LR_DEFAULTCOLOR);
    HRSRC hIcon = ::FindResourceW(hModule, MAKEINTRESOURCEW(id), RT_ICON);
    HGLOBAL hIconData = hIcon != nullptr ? ::LoadResource(hModule, hIcon) : nullptr;
    auto bits = hIconData != nullptr ? static_cast<PBYTE>(::LockResource(hIconData)) : nullptr;
    if (bits == nullptr)
        return nullptr;
    // 0x30000 is the icon format version this function requires.
    return ::CreateIconFromResourceEx(bits, ::SizeofResource(hModule, hIcon), TRUE, 0x30000, iconSize.cx,
        iconSize.cy, 0);
}

int AFXAPI CKitResourceManager::LoadStringFromModule(HMODULE hModule, UINT nID, CString& strText)
{
    // String tables are stored in blocks of 16, numbered from 1. ID 1000 lies in block 1000 / 16 +
    // 1 = 63, at position 1000 % 16 = 8, so the loop below steps over eight entries.
    HRSRC hRsrc = ::FindResourceW(hModule, MAKEINTRESOURCEW(nID / 16 + 1), RT_STRING);
    HGLOBAL hData = hRsrc != nullptr ? ::LoadResource(hModule, hRsrc) : nullptr;
    auto block = hData != nullptr ? static_cast<const WCHAR*>(::LockResource(hData)) : nullptr;
    if (block == nullptr)
        return 0;
    const WCHAR* end = block + ::SizeofResource(hModule, hRsrc) / sizeof(WCHAR);
    const WCHAR* p = block;
    for (UINT i = 0; i < nID % 16; ++i) {
        if (p >= end)
            return 0;
        // Each entry is a length word followed by that many characters, with no terminator. An
        // entry "ab" is 2, 'a', 'b' and advances p by 3; an unused ID is a single 0 and advances
        // it by 1.
        p += 1 + *p;
    }
    // The length word and all its characters must lie inside the block before they are copied. An
    // unused ID has length 0 and is reported as not found, with strText unchanged.
    if (p >= end || *p == 0 || p + 1 + *p > end)
        return 0;
    int length = *p;
    strText = CString(p + 1, length);
    return length;
}

int AFXAPI CKitResourceManager::GetMenuString(HMENU hMenu, UINT nIDItem, CString& rString, UINT nFlags)
{
    // With no buffer the call returns the text length without the terminator, hence the length + 1
    // below.
    int length = ::GetMenuStringW(hMenu, nIDItem, nullptr, 0, nFlags);
    if (length <= 0) {
        rString.Empty();
        return length;
    }
    LPWSTR buffer = rString.GetBufferSetLength(length + 1);
    ::GetMenuStringW(hMenu, nIDItem, buffer, length + 1, nFlags);
    rString.ReleaseBuffer();
    return length;
}

UINT CKitResourceManager::MessageBoxStyle(UINT nType) const
{
    UINT codePage = m_pLanguageInfo->nCodePage;
    // 1255 and 1256 are the Hebrew and Arabic code pages, which read right to left. With language
    // 1037 the flag is added; with 1049, code page 1251, nType comes back unchanged.
    return (codePage == 1255 || codePage == 1256) ? (nType | MB_RTLREADING) : nType;
}

int CKitResourceManager::ShowMessageBox(LPCWSTR lpszText, UINT nType)
{
    return AfxMessageBox(lpszText, MessageBoxStyle(nType), 0);
}

CResourceW2A::CResourceW2A(LPCWSTR lpszText) : m_lpszText(nullptr)
{
    UINT codePage = CKitResourceManager::Instance()->GetLanguageInfo()->nCodePage;
    // The -1 makes the size include the terminator: "abc" in code page 1252 needs 4 bytes.
    int size = ::WideCharToMultiByte(codePage, 0, lpszText, -1, nullptr, 0, nullptr, nullptr);
    // At least one byte is allocated and zeroed, so a failed conversion leaves an empty string
    // rather than a null pointer. The object owns the buffer, so the converted text must not be
    // used after it is destroyed.
    m_lpszText = new char[size > 0 ? size : 1];
    m_lpszText[0] = 0;
    if (size > 0)
        ::WideCharToMultiByte(codePage, 0, lpszText, -1, m_lpszText, size, nullptr, nullptr);
}

CResourceW2A::~CResourceW2A()
{
    delete[] m_lpszText;
}
