// RibbonTheme.h: CKitRibbonTheme, the command-bar look that goes with the
// ribbon (theme id 6). It builds on the skinned look (ResourceTheme.h) and
// draws tool-bar button faces, popup highlights, bar faces, check and radio
// marks and the popup's submenu arrow from the skin's pictures; where the
// skin lacks a picture it falls back to the Office 2003 drawing, or draws
// nothing where no fallback exists. A few colours have fixed values; the
// rest come from the skin's "Ribbon" and "Toolbar" sections. Its skinned
// frame painter is made with the theme, and the skin's "GroupSpacing" key
// picks the frame's style (status bar in the frame, or rounded bottom).
#pragma once

#include "toolkit/commandbars/themes/ResourceTheme.h"

class CKitRibbonTheme : public CKitResourceTheme {
public:
    CKitRibbonTheme();

    void DrawSplitButtonFrame(CDC* pDC, CKitControl* pControl, CRect rc) override;
    COLORREF GetEditBackColor(CKitControl* pControl) override;
    void FillCommandBarBackground(CDC* pDC, CKitCommandBar* pBar) override;
    COLORREF GetStateTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped,
        int barType, int barPosition) override;
    void DrawStateRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
        BOOL bPopuped, int barType, int barPosition) override;
    CSize DrawCommandBarSeparator(CDC* pDC, CKitCommandBar* pBar, CKitControl* pControl, BOOL bDraw) override;
    void DrawStatusBarGripper(CDC* pDC, CRect rcClient) override;
    int DrawPopupResizeGripper(CDC* pDC, CRect rcGripper, int nFlags) override;
    void AdjustExcludeRect(CRect& /*rc*/, CKitControl* /*pControl*/, BOOL /*bVertical*/) override {}
    void RefreshMetrics() override;
    void SetCommandBarRegion(CKitCommandBar* pBar) override;
    CSize DrawCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed, BOOL bChecked,
        BOOL bEnabled) override;
    CSize DrawRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed, BOOL bChecked,
        BOOL bEnabled) override;
    void FillIconColumn(CDC* pDC, int x, int y, int cx, int cy, BOOL bExpanded) override;
    int GetThemeKind() const override { return 6; }
    void UpdateFonts() override;
    void DrawCheckMark(CDC* pDC, CRect rcCheck, COLORREF clr, BOOL bEnabled = TRUE) override;
    void DrawRadioMark(CDC* pDC, CRect rcCheck, COLORREF clr) override;
    void DrawDropDownArrow(CDC* pDC, CKitControl* pControl, CPoint pt, BOOL bSelected, BOOL bPopuped,
        BOOL bEnabled, BOOL bVert) override;
    void DrawSplitPopupSeparator(CDC* pDC, CKitControl* pControl) override;
    void DrawSubmenuArrow(CDC* pDC, CKitControl* pControl) override;
    void FillPopupLabel(CDC* pDC, CRect rc) override;

    // The state boxes on plain rectangles: a tool-bar button face (other
    // bars than popups) and a popup item's highlight. FALSE when the look
    // leaves the box to the Office 2003 drawing.
    BOOL DrawBarButtonFace(CDC* pDC, CRect rc, int nSelected, int nPressed, BOOL bEnabled, BOOL bChecked,
        BOOL bPopuped);
    BOOL DrawPopupItemFace(CDC* pDC, CRect rc, int nSelected, BOOL bEnabled, BOOL bChecked);
    // The picture bands of a split button's two parts (-1: not drawn), from
    // its selected (4 the button half hot, 5 the popup half), pressed,
    // enabled (4 the button half only, 5 the popup half only), checked and
    // popped states; noSpacing is the skin's no-group-spacing switch.
    struct SplitStates {
        int button;
        int popup;
    };
    static SplitStates AFXAPI GetSplitStates(
        int nSelected, int nPressed, int nEnabled, int nChecked, BOOL bPopuped, BOOL bNoSpacing);
    // The look's text size and the bar metrics it sets: the base size from
    // the font height setting when above 11, else the menu font's height,
    // never below 11 (a size of 12 or less is 11).
    struct FontMetrics {
        int base;
        int fontHeight;  // of the bars' LOGFONT
        int rowHeight;
        int editHeight;
        int splitArrowWidth;
    };
    static FontMetrics AFXAPI GetFontMetrics(int nFontHeightSetting, int nMenuFontHeight);
    // The three rectangles of a popup's window region, one pixel cut from
    // each corner.
    static void AFXAPI PopupRegionRects(int cx, int cy, CRect rects[3]);

    COLORREF m_clrEditNormal;
    COLORREF m_clrEditSelected;
    COLORREF m_clrEditDisabledBorder;
    COLORREF m_clrRibbonText;
    COLORREF m_clrRibbonGrayText;
    COLORREF m_clrPopupSeparator;
    COLORREF m_clrIconColumnShadow;
    BOOL m_bNoGroupSpacing;

protected:
    // Draws state nState of nCount of a skin picture over rc with sizing
    // margins on every side; FALSE (and nothing drawn) when the skin lacks
    // the picture.
    BOOL DrawSkinPart(CDC* pDC, LPCWSTR lpszName, CRect rc, int nState, int nCount, int nMargin,
        BOOL bMagenta) const;
};
