// NativeXPTheme.h: CKitNativeXPTheme, the look of the system's visual styles
// (rebar, tool bar, combo box, window, spin and menu parts); wherever a
// style is missing it falls back, part by part, to the default look.
#pragma once

#include "toolkit/commandbars/themes/DefaultTheme.h"
#include "toolkit/drawing/KeptMarkupRenders.h"

class CKitNativeXPTheme : public CKitDefaultTheme {
public:
    CKitNativeXPTheme();
    ~CKitNativeXPTheme() override;
    CKitNativeXPTheme(const CKitNativeXPTheme&) = delete;
    CKitNativeXPTheme& operator=(const CKitNativeXPTheme&) = delete;

    void DrawSplitButtonFrame(CDC* pDC, CKitControl* pControl, CRect rc) override;
    void FillCommandBarBackground(CDC* pDC, CKitCommandBar* pBar) override;
    void DrawControlBackground(CDC* pDC, CKitControl* pControl) override;
    COLORREF GetControlTextColor(CKitControl* pControl) override;
    COLORREF GetStateTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped,
        int barType, int barPosition) override;
    void DrawStateRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
        BOOL bPopuped, int barType, int barPosition) override;
    CSize DrawFloatingBarCaption(CDC* pDC, CKitCommandBar* pBar, BOOL bDraw) override;
    CSize DrawCommandBarSeparator(CDC* pDC, CKitCommandBar* pBar, CKitControl* pControl, BOOL bDraw) override;
    void AdjustExcludeRect(CRect& rc, CKitControl* pControl, BOOL bVertical) override;
    void FillDockBar(CDC* pDC, CKitDockBar* pBar) override;
    void RefreshMetrics() override;
    CSize DrawSpecialControl(CDC* pDC, int controlType, CKitControl* pButton, CKitCommandBar* pBar, BOOL bDraw,
        LPVOID lpParam) override;
    CSize DrawCommandBarGripper(CDC* pDC, CKitCommandBar* pBar, BOOL bDraw) override;
    void FillIconColumn(CDC* pDC, int x, int y, int cx, int cy, BOOL bExpanded) override;
    int GetThemeKind() const override { return 3; }
    void DrawCheckMark(CDC* pDC, CRect rcCheck, COLORREF clr, BOOL bEnabled = TRUE) override;
    void DrawRadioMark(CDC* pDC, CRect rcCheck, COLORREF clr, BOOL bEnabled = TRUE) override;
    void DrawGlyphControl(CDC* pDC, CKitControl* pControl) override;
    int GetPopupBarIconColumnWidth(CKitCommandBar* pBar) override;

    void DrawControlEditFrame(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected) override;
    void DrawComboDropDownButton(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected, BOOL bPopuped) override;
    void DrawEditSpinButtons(CDC* pDC, CKitControlEdit* pEdit) override;

    // Both the rebar and the tool bar styles are open.
    BOOL IsStyled() const;

protected:
    // A style that opened for the application; the menu style also needs
    // its popup parts (checked at refresh).
    static BOOL AFXAPI IsOpen(CKitWinThemeWrapper* pStyle);
    // The rebar's background over a dock bar's window, taken into the
    // client coordinates of hWnd and clipped to its client rectangle, so
    // neighbouring bars share one background.
    void DrawRebarBackground(CDC* pDC, HWND hWndArea, HWND hWnd);
    // A tool bar button's background in the style, shown from a kept picture
    // when one was drawn with the same style, state and size over the same
    // pixels (the style's drawing is a good part of a ribbon's paint).
    void DrawToolbarButtonPart(CDC* pDC, int state, const CRect& rc);

    CKitWinThemeWrapper* m_themeRebar;
    CKitWinThemeWrapper* m_themeToolbar;
    CKitWinThemeWrapper* m_themeCombo;
    CKitWinThemeWrapper* m_themeWindow;
    CKitWinThemeWrapper* m_themeSpin;
    CKitWinThemeWrapper* m_themeMenu;
    COLORREF m_clrEdgeShadow{};
    COLORREF m_clrEdgeHighlight{};
    BOOL m_bFlatMenus{};
    COLORREF m_clrHotText{};
    COLORREF m_clrPressedText{};
    // The button backgrounds drawn, kept until the styles are opened again.
    CKitKeptMarkupRenders m_keptButtonParts;
};
