// Office2003Theme.h: the gradient looks. CKitOffice2003Theme paints docked
// bars as gradients on a band shared by one dock row and, while the system
// shows one of its colour schemes (blue, olive, silver), takes a complete
// colour set for it with gradient state boxes. Whidbey, Visual Studio 2008
// and Visual Studio 2010 derive from it with their own colour sets and a few
// shapes of their own (rounded hot frames, gradient popup highlights).
#pragma once

#include "platform/ui/ImageList.h"
#include "toolkit/commandbars/themes/OfficeTheme.h"

class CKitOffice2003Theme : public CKitOfficeTheme {
public:
    CKitOffice2003Theme();

    void RefreshMetrics() override;
    void DrawStateRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
        BOOL bPopuped, int barType, int barPosition) override;
    void FillCommandBarBackground(CDC* pDC, CKitCommandBar* pBar) override;
    CSize DrawFloatingBarCaption(CDC* pDC, CKitCommandBar* pBar, BOOL bDraw) override;
    CSize DrawCommandBarGripper(CDC* pDC, CKitCommandBar* pBar, BOOL bDraw) override;
    CSize DrawCommandBarSeparator(CDC* pDC, CKitCommandBar* pBar, CKitControl* pControl, BOOL bDraw) override;
    void FillIconColumn(CDC* pDC, int x, int y, int cx, int cy, BOOL bExpanded) override;
    CSize DrawSpecialControl(CDC* pDC, int controlType, CKitControl* pButton, CKitCommandBar* pBar, BOOL bDraw,
        LPVOID lpParam) override;
    CRect GetCommandBarBorders(CKitCommandBar* pBar) override;
    CSize DrawTearOffGripper(CDC* pDC, CRect rcGripper, BOOL bSelected, BOOL bDraw) override;
    void DrawStatusBarPaneBorder(CDC* pDC, CRect rc, CKitStatusBarPane* pPane, BOOL bGripperPane) override;
    void DrawStatusBarGripper(CDC* pDC, CRect rcClient) override;
    void FillDockBar(CDC* pDC, CKitDockBar* pBar) override;
    void FillMessageBar(CDC* pDC, CKitMessageBar* pBar) override;
    int GetThemeKind() const override { return 2; }

    // Whether the bar is painted with the row gradients: not a plain-face
    // bar, and allowed to dock on some side.
    virtual BOOL IsGradientBar(CKitCommandBar* pBar);

    // The shade (0 dark .. 254 light, 255 transparent) of a pixel of the
    // expand bubble, and its colour between the bubble's two colours.
    static int AFXAPI BubbleShade(int x, int y);
    static COLORREF AFXAPI BubbleColor(COLORREF clrLight, COLORREF clrDark, int shade);
    CImageList* GetExpandBubble() { return &m_ilExpandBubble; }
    BOOL IsSchemeColors() const { return m_bLunaTheme; }

    CKitPaintManagerColorGradient m_grcDockBar;        // A
    CKitPaintManagerColorGradient m_grcToolBar;        // B
    CKitPaintManagerColorGradient m_grcExpandButton;   // X
    CKitPaintManagerColorGradient m_grcExpandBubble;   // D
    CKitPaintManagerColorGradient m_grcRareColumn;     // E
    CKitPaintManagerColorGradient m_grcIconColumn;     // F
    CKitPaintManagerColorGradient m_grcPopuped;        // G
    CKitPaintManagerColor m_clrBarShadow;              // P
    CKitPaintManagerColor m_clrPaneBorder;             // Q
    CKitPaintManagerColor m_clrTearOffFace;            // R
    BOOL m_bLunaTheme{};
    BOOL m_bPlainSeparators{};
    BOOL m_bPlainGripper{};
    int m_nToolbarSeparatorMargin{};
    CImageList m_ilExpandBubble;
    CKitPaintManagerColorGradient m_grcChecked;        // H
    CKitPaintManagerColorGradient m_grcPushed;         // I
    CKitPaintManagerColorGradient m_grcSelected;       // J

protected:
    // The row band: the dock row's gradient, drawn from the parent's left
    // edge and at least half the screen wide, so bars side by side (and the
    // dock bars) share one gradient.
    void FillDockBand(CDC* pDC, CWnd* pBar, CRect rc);
    void FillGradient(CDC* pDC, CRect rc, const CKitPaintManagerColorGradient& grc, BOOL bHorz);
    // A box filled with a gradient inside a 1-px frame.
    void GradientBox(CDC* pDC, CRect rc, const CKitPaintManagerColorGradient& grc, int nBorder, BOOL bHorz);
    void ApplySchemeSet(int nSet);
    void RebuildExpandBubble();
    // The expand button's glyph (a bar with an arrow; chevrons when
    // controls are hidden), pointing down on horizontal bars.
    void DrawExpandGlyph(CDC* pDC, CRect rc, BOOL bVertical, BOOL bHidden, COLORREF clr);
    // The status bar's visual style is asked for and open.
    BOOL IsStatusStyled() const;
    // 1-px sides 3 px short of the corners, the corners blended in.
    void DrawRoundedFrame(CDC* pDC, CRect rc, COLORREF clr);
};

class CKitWhidbeyTheme : public CKitOffice2003Theme {
public:
    CKitWhidbeyTheme();
    void RefreshMetrics() override;
    int GetThemeKind() const override { return 4; }
};

class CKitVisualStudio2008Theme : public CKitWhidbeyTheme {
public:
    CKitVisualStudio2008Theme();
    void RefreshMetrics() override;
    void DrawStateRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
        BOOL bPopuped, int barType, int barPosition) override;
    COLORREF GetStateTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped,
        int barType, int barPosition) override;
    CSize DrawCommandBarSeparator(CDC* pDC, CKitCommandBar* pBar, CKitControl* pControl, BOOL bDraw) override;
    void FillIconColumn(CDC* pDC, int x, int y, int cx, int cy, BOOL bExpanded) override;
    CRect GetCommandBarBorders(CKitCommandBar* pBar) override;
    void AdjustExcludeRect(CRect& rc, CKitControl* pControl, BOOL bVertical) override;
    int GetThemeKind() const override { return 7; }

    CKitPaintManagerColorGradient m_grcMenuSelected;  // K
    CKitPaintManagerColor m_clrMenuSelectedBorder;    // S
    CKitPaintManagerColor m_clrMenuSelectedText;      // T
};

class CKitVisualStudio2010Theme : public CKitOffice2003Theme {
public:
    CKitVisualStudio2010Theme();
    void RefreshMetrics() override;
    void DrawStateRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
        BOOL bPopuped, int barType, int barPosition) override;
    void FillCommandBarBackground(CDC* pDC, CKitCommandBar* pBar) override;
    CSize DrawCommandBarSeparator(CDC* pDC, CKitCommandBar* pBar, CKitControl* pControl, BOOL bDraw) override;
    CRect GetCommandBarBorders(CKitCommandBar* pBar) override;
    void DrawStatusBarGripper(CDC* pDC, CRect rcClient) override;
    void FillStatusBar(CDC* pDC, CKitStatusBar* pBar) override;
    int GetThemeKind() const override { return 9; }

    CKitPaintManagerColor m_clrPopupSeparator;  // U
};
