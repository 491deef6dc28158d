// WinThemeWrapper.cpp: run-time UxTheme and dwmapi entry points (see
// WinThemeWrapper.h).
#include "toolkit/drawing/WinThemeWrapper.h"

#include "toolkit/drawing/ModuleServices.h"

namespace {

// Indexed by ThemeSlot, so the order must match that enum: index 2 is OpenThemeData for
// slotOpenThemeData. A name out of place would send a call to a function with another signature.
// Only 14 names exist although a table has room for 52, so a new slot needs its name here before
// it is used.
const char* const g_slotNames[] = {"DrawThemeBackground", "CloseThemeData", "OpenThemeData",
    "IsThemeActive", "IsAppThemed", "GetThemeSysBool", "GetThemePartSize", "GetThemeInt",
    "GetThemeColor", "GetCurrentThemeName", "BeginBufferedPaint", "EndBufferedPaint",
    "DrawThemeTextEx", "GetThemeMetric"};

// The library is loaded as the table is built and is not freed here, which keeps the cached
// addresses valid.
struct DwmTable {
    HMODULE hModule = ::LoadLibraryW(L"dwmapi.dll");
    FARPROC pfnDefWindowProc = nullptr;
    FARPROC pfnIsCompositionEnabled = nullptr;
    FARPROC pfnExtendFrameIntoClientArea = nullptr;
};

// The local static puts off loading dwmapi until the first composition call.
DwmTable& Dwm()
{
    static DwmTable s_table;
    return s_table;
}

// slot refers to a member of the shared table, so a found address is kept for later calls. A
// missing function leaves it null and is looked up again on the next call.
FARPROC DwmEntry(FARPROC& slot, const char* name)
{
    DwmTable& t = Dwm();
    if (t.hModule != nullptr && slot == nullptr)
        slot = ::GetProcAddress(t.hModule, name);
    return slot;
}

} // namespace

// LoadLibraryW also takes a reference on the library, so resolved addresses do not depend on
// another component keeping it loaded.
CKitWinThemeWrapper::ThemeTable::ThemeTable()
    : hModule(::LoadLibraryW(L"UXTHEME.DLL")), dwComCtlVersion(CKitModuleHandle::GetComCtlVersion())
{
}

// The index is not checked: slot must be one of the named slots, since it reads both the table and
// g_slotNames.
FARPROC CKitWinThemeWrapper::ThemeTable::EntryAt(int slot)
{
    if (hModule != nullptr && slots[slot] == nullptr)
        slots[slot] = ::GetProcAddress(hModule, g_slotNames[slot]);
    return slots[slot];
}

CKitWinThemeWrapper::CKitWinThemeWrapper(BOOL bReload) : m_hTheme(nullptr), m_bReload(bReload)
{
}

CKitWinThemeWrapper::~CKitWinThemeWrapper()
{
    CloseThemeData();
}

// Both tables are shared by all wrappers with the same m_bReload. Keeping them apart means a
// reload never changes the entry points used by wrappers built with FALSE.
CKitWinThemeWrapper::ThemeTable& CKitWinThemeWrapper::Table() const
{
    static ThemeTable s_reloading;
    static ThemeTable s_fixed;
    return m_bReload ? s_reloading : s_fixed;
}

void CKitWinThemeWrapper::ReloadTable()
{
    if (!m_bReload)
        return;
    ThemeTable& t = Table();
    // Only looks at what is loaded now and takes no reference. If the library is gone the handle
    // becomes null, and calls through this table then give their failure values.
    HMODULE hLoaded = ::GetModuleHandleA("UXTHEME.DLL");
    if (hLoaded != t.hModule) {
        t.hModule = hLoaded;
        // The old addresses belong to the former module; EntryAt resolves again only slots that
        // are null.
        for (FARPROC& slot : t.slots)
            slot = nullptr;
    }
}

// Calls an entry point; a missing one, or an exception raised inside it,
// gives the failure value.
template <class R, class F, class... A>
static R CallEntry(F pfn, R failure, A... args)
{
    if (pfn == nullptr)
        return failure;
    try {
        // Pointer arguments are copied as pointers, so the callee still writes to the caller's
        // variables.
        return pfn(args...);
    } catch (...) {
        return failure;
    }
}

void CKitWinThemeWrapper::OpenThemeData(HWND hWnd, LPCWSTR pszClassList)
{
    // The table is refreshed first so that the close and the open below use the same entry points.
    // The old handle must be closed before m_hTheme is overwritten, or it would leak.
    ReloadTable();
    CloseThemeData();
    auto pfn = Table().Entry<HTHEME(WINAPI*)(HWND, LPCWSTR)>(slotOpenThemeData);
    m_hTheme = CallEntry<HTHEME>(pfn, HTHEME(nullptr), hWnd, pszClassList);
}

void CKitWinThemeWrapper::CloseThemeData()
{
    // Makes a repeated call harmless, so the destructor and OpenThemeData can call this without
    // checking.
    if (m_hTheme == nullptr)
        return;
    auto pfn = Table().Entry<HRESULT(WINAPI*)(HTHEME)>(slotCloseThemeData);
    CallEntry<HRESULT>(pfn, E_FAIL, m_hTheme);
    // Cleared even when the call failed, so one handle is never closed twice.
    m_hTheme = nullptr;
}

BOOL CKitWinThemeWrapper::IsThemeActive()
{
    // Reloads only while no data is open, so that this query does not swap the entry points under
    // a handle in use.
    if (m_hTheme == nullptr)
        ReloadTable();
    auto pfn = Table().Entry<BOOL(WINAPI*)()>(slotIsThemeActive);
    return CallEntry<BOOL>(pfn, FALSE);
}

BOOL CKitWinThemeWrapper::IsAppThemed()
{
    if (m_hTheme == nullptr)
        return FALSE;
    auto pfn = Table().Entry<BOOL(WINAPI*)()>(slotIsAppThemed);
    return CallEntry<BOOL>(pfn, FALSE);
}

BOOL CKitWinThemeWrapper::IsAppThemeReady()
{
    // The high word holds the major version: 6.0 is 0x00060000 and passes, 5.82 is 0x00050052 and
    // gives 5, which does not.
    return IsThemeActive() && HIWORD(Table().dwComCtlVersion) > 5;
}

HRESULT CKitWinThemeWrapper::DrawThemeBackground(HDC hDC, int iPartId, int iStateId, const RECT* pRect,
    const RECT* pClipRect)
{
    // m_hTheme is passed unchecked here and in the calls below; without open data uxtheme gets a
    // null handle and reports the failure itself.
    auto pfn = Table().Entry<HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, const RECT*)>(
        slotDrawThemeBackground);
    return CallEntry<HRESULT>(pfn, E_FAIL, m_hTheme, hDC, iPartId, iStateId, pRect, pClipRect);
}

HRESULT CKitWinThemeWrapper::DrawThemeTextEx(HDC hDC, int iPartId, int iStateId, LPCWSTR pszText,
    int cchText, DWORD dwTextFlags, LPRECT pRect, const DTTOPTS* pOptions)
{
    auto pfn = Table().Entry<HRESULT(WINAPI*)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, LPRECT,
        const DTTOPTS*)>(slotDrawThemeTextEx);
    return CallEntry<HRESULT>(pfn, E_FAIL, m_hTheme, hDC, iPartId, iStateId, pszText, cchText,
        dwTextFlags, pRect, pOptions);
}

HRESULT CKitWinThemeWrapper::GetThemeColor(int iPartId, int iStateId, int iPropId, COLORREF* pColor)
{
    // When the entry is missing *pColor is not written, so callers must test the result or set a
    // default first. The same goes for the outputs of the three getters that follow.
    auto pfn = Table().Entry<HRESULT(WINAPI*)(HTHEME, int, int, int, COLORREF*)>(slotGetThemeColor);
    return CallEntry<HRESULT>(pfn, E_FAIL, m_hTheme, iPartId, iStateId, iPropId, pColor);
}

HRESULT CKitWinThemeWrapper::GetThemeInt(int iPartId, int iStateId, int iPropId, int* piVal)
{
    auto pfn = Table().Entry<HRESULT(WINAPI*)(HTHEME, int, int, int, int*)>(slotGetThemeInt);
    return CallEntry<HRESULT>(pfn, E_FAIL, m_hTheme, iPartId, iStateId, iPropId, piVal);
}

HRESULT CKitWinThemeWrapper::GetThemeMetric(HDC hDC, int iPartId, int iStateId, int iPropId, int* piVal)
{
    auto pfn = Table().Entry<HRESULT(WINAPI*)(HTHEME, HDC, int, int, int, int*)>(slotGetThemeMetric);
    return CallEntry<HRESULT>(pfn, E_FAIL, m_hTheme, hDC, iPartId, iStateId, iPropId, piVal);
}

HRESULT CKitWinThemeWrapper::GetThemePartSize(HDC hDC, int iPartId, int iStateId, LPCRECT pRect,
    THEMESIZE eSize, SIZE* psz)
{
    auto pfn = Table().Entry<HRESULT(WINAPI*)(HTHEME, HDC, int, int, LPCRECT, THEMESIZE, SIZE*)>(
        slotGetThemePartSize);
    return CallEntry<HRESULT>(pfn, E_FAIL, m_hTheme, hDC, iPartId, iStateId, pRect, eSize, psz);
}

BOOL CKitWinThemeWrapper::GetThemeSysBool(int iBoolId)
{
    // FALSE can mean that the setting is off or that the entry is missing; the caller cannot tell
    // which.
    auto pfn = Table().Entry<BOOL(WINAPI*)(HTHEME, int)>(slotGetThemeSysBool);
    return CallEntry<BOOL>(pfn, FALSE, m_hTheme, iBoolId);
}

HRESULT CKitWinThemeWrapper::GetCurrentThemeName(LPWSTR pszThemeFileName, int cchMaxNameChars,
    LPWSTR pszColorBuff, int cchMaxColorChars, LPWSTR pszSizeBuff, int cchMaxSizeChars)
{
    ReloadTable();
    auto pfn = Table().Entry<HRESULT(WINAPI*)(LPWSTR, int, LPWSTR, int, LPWSTR, int)>(
        slotGetCurrentThemeName);
    return CallEntry<HRESULT>(pfn, E_FAIL, pszThemeFileName, cchMaxNameChars, pszColorBuff,
        cchMaxColorChars, pszSizeBuff, cchMaxSizeChars);
}

HPAINTBUFFER CKitWinThemeWrapper::BeginBufferedPaint(HDC hdcTarget, const RECT* prcTarget,
    BP_BUFFERFORMAT dwFormat, BP_PAINTPARAMS* pPaintParams, HDC* phdc)
{
    // On null there is no buffer, and *phdc may be unset: the caller has to paint straight to
    // hdcTarget and skip EndBufferedPaint.
    auto pfn = Table().Entry<HPAINTBUFFER(WINAPI*)(HDC, const RECT*, BP_BUFFERFORMAT, BP_PAINTPARAMS*,
        HDC*)>(slotBeginBufferedPaint);
    return CallEntry<HPAINTBUFFER>(pfn, HPAINTBUFFER(nullptr), hdcTarget, prcTarget, dwFormat,
        pPaintParams, phdc);
}

void CKitWinThemeWrapper::EndBufferedPaint(HPAINTBUFFER hBufferedPaint, BOOL fUpdateTarget)
{
    auto pfn = Table().Entry<HRESULT(WINAPI*)(HPAINTBUFFER, BOOL)>(slotEndBufferedPaint);
    CallEntry<HRESULT>(pfn, E_FAIL, hBufferedPaint, fUpdateTarget);
}

BOOL CKitWinThemeWrapper::DwmDefWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam,
    LRESULT* plResult)
{
    // dwmapi answers a BOOL (handled or not); a missing entry, not handled.
    auto pfn = reinterpret_cast<BOOL(WINAPI*)(HWND, UINT, WPARAM, LPARAM, LRESULT*)>(
        DwmEntry(Dwm().pfnDefWindowProc, "DwmDefWindowProc"));
    return CallEntry<BOOL>(pfn, FALSE, hWnd, msg, wParam, lParam, plResult);
}

BOOL CKitWinThemeWrapper::DwmIsCompositionEnabled()
{
    auto pfn = reinterpret_cast<HRESULT(WINAPI*)(BOOL*)>(
        DwmEntry(Dwm().pfnIsCompositionEnabled, "DwmIsCompositionEnabled"));
    BOOL enabled = FALSE;
    HRESULT hr = CallEntry<HRESULT>(pfn, E_FAIL, &enabled);
    // A failed call counts as composition being off, whatever was written to enabled.
    return FAILED(hr) ? FALSE : enabled;
}

BOOL CKitWinThemeWrapper::IsCompositionSupported()
{
    static const BOOL s_bSupported = DwmEntry(Dwm().pfnIsCompositionEnabled, "DwmIsCompositionEnabled") != nullptr;
    return s_bSupported;
}

HRESULT CKitWinThemeWrapper::DwmExtendFrameIntoClientArea(HWND hWnd, int cxLeft, int cxRight, int cyTop,
    int cyBottom)
{
    auto pfn = reinterpret_cast<HRESULT(WINAPI*)(HWND, const MARGINS*)>(
        DwmEntry(Dwm().pfnExtendFrameIntoClientArea, "DwmExtendFrameIntoClientArea"));
    // MARGINS runs left, right, top, bottom, unlike RECT: the arguments 8, 8, 30, 0 put 30 at the
    // top.
    MARGINS margins = {cxLeft, cxRight, cyTop, cyBottom};
    return CallEntry<HRESULT>(pfn, E_FAIL, hWnd, &margins);
}
