// WinThemeWrapper.h: CKitWinThemeWrapper, the toolkit's road to visual
// styles (UxTheme) and desktop composition (dwmapi) without linking either:
// every entry point is looked up by name on first use, and every call gives
// a fixed failure value when the library or the function is missing.
#pragma once
#include <windows.h>
#include <uxtheme.h>

class CKitWinThemeWrapper {
public:
    // Construction. bReload: before opening data or asking the theme name,
    // the wrapper notices a UXTHEME.DLL loaded anew and resolves its entry
    // points again (it also selects which of the two shared tables is used).
    explicit CKitWinThemeWrapper(BOOL bReload = TRUE);
    virtual ~CKitWinThemeWrapper();
    CKitWinThemeWrapper(const CKitWinThemeWrapper&) = delete;
    CKitWinThemeWrapper& operator=(const CKitWinThemeWrapper&) = delete;

    // Attributes
    HTHEME GetThemeHandle() const { return m_hTheme; }
    BOOL IsThemeActive();
    // 0 unless data was opened and the application is themed.
    BOOL IsAppThemed();
    // IsThemeActive and common controls 6 or later.
    BOOL IsAppThemeReady();

    // Operations
    void OpenThemeData(HWND hWnd, LPCWSTR pszClassList);
    void CloseThemeData();
    HRESULT DrawThemeBackground(HDC hDC, int iPartId, int iStateId, const RECT* pRect, const RECT* pClipRect);
    HRESULT DrawThemeTextEx(HDC hDC, int iPartId, int iStateId, LPCWSTR pszText, int cchText,
        DWORD dwTextFlags, LPRECT pRect, const DTTOPTS* pOptions);
    HRESULT GetThemeColor(int iPartId, int iStateId, int iPropId, COLORREF* pColor);
    HRESULT GetThemeInt(int iPartId, int iStateId, int iPropId, int* piVal);
    // A size or int property as a metric for the DC (scaled to its DPI by
    // the system where the style asks for it).
    HRESULT GetThemeMetric(HDC hDC, int iPartId, int iStateId, int iPropId, int* piVal);
    HRESULT GetThemePartSize(HDC hDC, int iPartId, int iStateId, LPCRECT pRect, THEMESIZE eSize, SIZE* psz);
    BOOL GetThemeSysBool(int iBoolId);
    HRESULT GetCurrentThemeName(LPWSTR pszThemeFileName, int cchMaxNameChars, LPWSTR pszColorBuff,
        int cchMaxColorChars, LPWSTR pszSizeBuff, int cchMaxSizeChars);
    HPAINTBUFFER BeginBufferedPaint(HDC hdcTarget, const RECT* prcTarget, BP_BUFFERFORMAT dwFormat,
        BP_PAINTPARAMS* pPaintParams, HDC* phdc);
    void EndBufferedPaint(HPAINTBUFFER hBufferedPaint, BOOL fUpdateTarget);

    // Desktop composition (no wrapper state needed).
    // TRUE when the system handled the message (FALSE without the entry).
    static BOOL DwmDefWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* plResult);
    static BOOL DwmIsCompositionEnabled();
    // The process-wide flag that the system supports desktop composition:
    // dwmapi is there and offers DwmIsCompositionEnabled (whether it is on
    // is DwmIsCompositionEnabled's answer). Read once, on first use.
    static BOOL IsCompositionSupported();
    static HRESULT DwmExtendFrameIntoClientArea(HWND hWnd, int cxLeft, int cxRight, int cyTop, int cyBottom);

    // Implementation
    // Slots of an entry table; the table has room for 52 entry points.
    enum ThemeSlot {
        slotDrawThemeBackground,
        slotCloseThemeData,
        slotOpenThemeData,
        slotIsThemeActive,
        slotIsAppThemed,
        slotGetThemeSysBool,
        slotGetThemePartSize,
        slotGetThemeInt,
        slotGetThemeColor,
        slotGetCurrentThemeName,
        slotBeginBufferedPaint,
        slotEndBufferedPaint,
        slotDrawThemeTextEx,
        slotGetThemeMetric,
        slotCount = 52
    };
    // One of the two process-wide UxTheme entry tables: the slots (null
    // until resolved), the library and the common-controls version.
    struct ThemeTable {
        ThemeTable();
        // The slot's entry point, resolved on first use; null when missing.
        FARPROC EntryAt(int slot);
        template <class F> F Entry(int slot) { return reinterpret_cast<F>(EntryAt(slot)); }

        FARPROC slots[slotCount] = {};
        HMODULE hModule;
        DWORD dwComCtlVersion;
    };

protected:
    ThemeTable& Table() const;
    void ReloadTable();

    HTHEME m_hTheme;
    BOOL m_bReload;
};
