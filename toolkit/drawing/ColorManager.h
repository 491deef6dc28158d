// ColorManager.h: CKitColorManager, the toolkit's one source of colours — a
// table of 63 colours (0-29 the system colours, 30-62 derived by fixed blend
// and contrast rules), the detected Windows XP visual style, the style's own
// colour table and ten two-colour gradients.
#pragma once
#include <windows.h>

#include "platform/core/CmdTarget.h"
#include "toolkit/drawing/PaintManagerColor.h"

// Colour indexes 0 to 29 are the COLOR_ constants; these name the derived ones.
enum KitColorIndex {
    KIT_COLOR_BASE = 30,
    KIT_COLOR_TOOLBAR_FACE = 30,
    KIT_COLOR_HIGHLIGHT = 31,
    KIT_COLOR_HIGHLIGHT_BORDER = 32,
    KIT_COLOR_HIGHLIGHT_PUSHED = 33,
    KIT_COLOR_ICONSHADDOW = 34,
    KIT_COLOR_GRAYTEXT = 35,
    KIT_COLOR_HIGHLIGHT_CHECKED = 36,
    KIT_COLOR_HIGHLIGHT_CHECKED_BORDER = 37,
    KIT_COLOR_GRIPPER = 38,
    KIT_COLOR_SEPARATOR = 39,
    KIT_COLOR_DISABLED = 40,
    KIT_COLOR_MENUBAR_FACE = 41,
    KIT_COLOR_MENUBAR_EXPANDED = 42,
    KIT_COLOR_MENUBAR_GRAYTEXT = 43,
    KIT_COLOR_TOOLBAR_GRAYTEXT = 44,
    KIT_COLOR_HIGHLIGHT_TEXT = 45,
    KIT_COLOR_TOOLBAR_TEXT = 46,
    KIT_COLOR_PUSHED_TEXT = 47,
    KIT_COLOR_TAB_INACTIVE_BACK = 48,
    KIT_COLOR_TAB_INACTIVE_TEXT = 49,
    KIT_COLOR_HIGHLIGHT_PUSHED_BORDER = 50,
    KIT_COLOR_CHECKED_TEXT = 51,
    KIT_COLOR_3DFACE_PUSHED = 52,
    KIT_COLOR_MENUBAR_FACE_EXPANDED = 53,
    KIT_COLOR_FRAME = 54,
    KIT_COLOR_SPLITTER_FACE = 55,
    KIT_COLOR_LABEL = 56,
    KIT_COLOR_STATICFRAME = 57,
    KIT_COLOR_HIGHLIGHT_DISABLED_BORDER = 58,
    KIT_COLOR_SHADOW_FACTOR = 59,
    KIT_COLOR_TOOLBAR_GRIPPER = 60,
    KIT_COLOR_MENUBAR_TEXT_DISABLED = 61,
    KIT_COLOR_LAST = 62,
    KIT_COLOR_COUNT = 63
};

// The ten gradients.
enum KitGradientIndex {
    KIT_GRADIENT_FRAME_CAPTION = 0,
    KIT_GRADIENT_DOCKBAR_FACE = 1,
    KIT_GRADIENT_COMMANDBAR_CAPTION = 2,
    KIT_GRADIENT_TOOLBAR_FACE = 3,
    KIT_GRADIENT_MENUBAR_FACE = 4,
    KIT_GRADIENT_TOOLBAR_GRIPPER = 5,
    KIT_GRADIENT_TASKPANEL_FACE = 6,
    KIT_GRADIENT_HIGHLIGHT = 7,
    KIT_GRADIENT_HIGHLIGHT_PUSHED = 8,
    KIT_GRADIENT_HIGHLIGHT_CHECKED = 9,
    KIT_GRADIENT_COUNT = 10
};

// Detected visual-style kinds.
enum KitCurrentSystemTheme {
    kitThemeUnknown = 0,
    kitThemeBlue = 1,
    kitThemeOlive = 2,
    kitThemeSilver = 3,
    kitThemeRoyale = 4,
    kitThemeAero = 5
};

class CKitColorManager : public CCmdTarget {
public:
    // What the manager reads from the system; a test replaces it to give
    // chosen system colours, colour depth and visual style.
    struct SystemSource {
        COLORREF (*pfnGetSysColor)(int nIndex) = nullptr;  // null: GetSysColor
        int nBitsPerPixel = 0;  // 0: the screen's
        // Set: the theme names to detect from (active, file, colour name).
        BOOL bThemeOverride = FALSE;
        BOOL bThemeActive = FALSE;
        LPCWSTR lpszThemeFile = nullptr;
        LPCWSTR lpszThemeColor = nullptr;
    };
    static void AFXAPI SetSystemSource(const SystemSource* pSource);

    static CKitColorManager* AFXAPI Instance();

    // Attributes
    // An index 0..62 gives the table entry; any larger value is a literal
    // colour and comes back unchanged.
    COLORREF GetColor(int nIndex) const;
    void SetColor(int nIndex, COLORREF clr);
    COLORREF GetLunaColor(int nIndex) const;
    const CKitPaintManagerColorGradient& GetGradientColor(int nIndex) const { return m_grcGradients[nIndex]; }
    KitCurrentSystemTheme GetSystemTheme() const { return m_systemTheme; }
    KitCurrentSystemTheme GetCurrentSystemTheme() const { return m_systemTheme; }
    BOOL IsLunaColorsDisabled() const { return FALSE; }
    // 1..8 bits per pixel (the screen's when no DC is given).
    static BOOL AFXAPI IsLowColor(HDC hDC = nullptr);

    // Operations
    void RefreshColors();
    // Per channel (a*n + b*(D-n) + D/2) / D, D = 100 below n = 100, else 1000;
    // each channel modulo 256.
    static COLORREF AFXAPI BlendColors(COLORREF crA, COLORREF crB, int nAmountA);
    // Whether b stands farther from a than the threshold in the contrast
    // rules' weighted space; with bAdjust the threshold grows as a darkens.
    static BOOL AFXAPI IsFarColor(COLORREF crA, COLORREF crB, BOOL bAdjust, float fThreshold);
    // The style kind for a theme file and colour name (lower case or not).
    static KitCurrentSystemTheme AFXAPI ClassifyTheme(LPCWSTR lpszFileName, LPCWSTR lpszColorName);

    // Implementation
    CKitColorManager();
    ~CKitColorManager() override;

protected:
    KitCurrentSystemTheme DetectSystemTheme();
    void ReadSystemColors();
    void SetDefaultColors();
    void RefreshLunaColors();
    void RefreshGradients();
    void ApplyContrastRules(BOOL bHighContrast);
    static int ScreenBitsPerPixel();

    CKitPaintManagerColorGradient m_grcGradients[KIT_GRADIENT_COUNT];
    COLORREF m_arrColor[KIT_COLOR_COUNT];
    COLORREF m_arrLunaColor[KIT_COLOR_COUNT];
    KitCurrentSystemTheme m_systemTheme;
};

// Recomputes the colour manager's colours (on system colour changes).
void AFXAPI RefreshToolkitColors();

inline COLORREF GetKitColor(int nIndex)
{
    return CKitColorManager::Instance()->GetColor(nIndex);
}
