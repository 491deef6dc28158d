// RibbonTheme.h: CKitRibbonTheme, the command-bar look that goes with the
// ribbon (theme id 6). It builds on the skinned look (ResourceTheme.h) and
// draws tool-bar button faces, popup highlights, bar faces, check and radio
// marks, the popup's submenu arrow, combo and edit fields with their spin
// buttons, the expand button, the status bar's strips, separators, switches
// and gripper, and keyboard tips from the skin's pictures; where the skin
// lacks a picture it falls back to the Office 2003 drawing, or draws nothing
// where no fallback exists. A few colours have fixed values; the rest come
// from the skin's "Ribbon", "Toolbar" and "Window" sections. Its skinned
// frame painter is made with the theme, and the skin's "GroupSpacing" key
// picks the frame's style (status bar in the frame, or rounded bottom).
// Parts on glass (a bar on top of a frame drawn on the system's glass, or a
// control in the ribbon's glass caption) keep their alpha or are made
// opaque. The status bar's parts read the bar's split pane, the panes'
// indexes, places and switch states (KitStatusBar.h); the drawing itself
// works from those plain values.
#pragma once

#include <vector>

#include "toolkit/commandbars/themes/ResourceTheme.h"

class CKitRibbonTheme : public CKitResourceTheme {
public:
    CKitRibbonTheme();

    void DrawSplitButtonFrame(CDC* pDC, CKitControl* pControl, CRect rc) override;
    CSize DrawComboBoxControl(CDC* pDC, CKitControlComboBox* pComboBox, BOOL bDraw) override;
    COLORREF GetEditBackColor(CKitControl* pControl) override;
    CSize DrawEditControl(CDC* pDC, CKitControlEdit* pEdit, BOOL bDraw) override;
    void FillCommandBarBackground(CDC* pDC, CKitCommandBar* pBar) override;
    void DrawControlBackground(CDC* pDC, CKitControl* pControl) override;
    COLORREF GetControlTextColor(CKitControl* pControl) override;
    COLORREF GetStateTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped,
        int barType, int barPosition) override;
    void DrawStateRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
        BOOL bPopuped, int barType, int barPosition) override;
    CSize DrawFloatingBarCaption(CDC* pDC, CKitCommandBar* pBar, BOOL bDraw) override;
    CSize DrawCommandBarSeparator(CDC* pDC, CKitCommandBar* pBar, CKitControl* pControl, BOOL bDraw) override;
    int DrawStatusBarSwitchPane(CDC* pDC, CRect rc, CKitStatusBarPane* pPane) override;
    void DrawStatusBarPaneBorder(CDC* pDC, CRect rc, CKitStatusBarPane* pPane, BOOL bGripperPane) override;
    void DrawStatusBarPaneSeparator(CDC* pDC, CRect rc, CKitStatusBarPane* pPane) override;
    void DrawStatusBarGripper(CDC* pDC, CRect rcClient) override;
    void FillStatusBar(CDC* pDC, CKitStatusBar* pBar) override;
    CSize DrawSpecialControl(CDC* pDC, int controlType, CKitControl* pButton, CKitCommandBar* pBar, BOOL bDraw,
        LPVOID lpParam) override;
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
    void DrawRadioMark(CDC* pDC, CRect rcCheck, COLORREF clr, BOOL bEnabled = TRUE) override;
    void DrawDropDownArrow(CDC* pDC, CKitControl* pControl, CPoint pt, BOOL bSelected, BOOL bPopuped,
        BOOL bEnabled, BOOL bVert) override;
    void DrawKeyboardTip(CDC* pDC, CKitCommandBarKeyboardTip* pTip, BOOL bSetRegion) override;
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
    // Gives a window that region (a popup bar, a keyboard tip).
    static void AFXAPI SetPopupRegion(HWND hWnd);

    // Whether a bar lies on the system's glass: docked at the top of a
    // frame whose frame hook draws on glass (the ribbon bar itself only in
    // its caption band). A control is on glass on such a bar or in the
    // ribbon's glass caption.
    virtual BOOL IsBarOnGlass(CKitCommandBar* pBar);
    BOOL IsControlOnGlass(CKitControl* pControl);

    // The bands of an edit's spin buttons and their glyphs (up, down) from
    // the edit's selected (4 up hot, 5 down hot) and pressed (4 up, 5 down)
    // values.
    struct SpinStates {
        int up;
        int down;
        int upGlyph;
        int downGlyph;
    };
    static SpinStates AFXAPI GetSpinStates(int nSelected, int nPressed, BOOL bEnabled);
    // The band of a combo's drop-down button picture, -1 when it draws none.
    static int AFXAPI GetComboButtonState(
        int nSelected, BOOL bEnabled, BOOL bFocused, BOOL bEditStyle);

    // The status bar, from plain values. Its light part runs to the left
    // edge, less 3, of the first visible pane after the split pane (walking
    // from min(split + 1, count - 1) upwards), else to the client width less
    // two borders and a scroll-bar width; the divider picture follows it and
    // the dark part fills the rest.
    struct StatusBarPane {
        int left;  // the pane's left edge in the bar's client area
        BOOL visible;
    };
    static int AFXAPI GetStatusBarLightEdge(
        int nClientWidth, int nSplitPane, const std::vector<StatusBarPane>& panes, int cxBorder, int cxVScroll);
    void FillStatusBarStrips(CDC* pDC, CRect rcClient, int xLightEdge);
    // A pane's edge picture: right of a pane before the split pane
    // (bSeparator FALSE), or left of a pane up to the split pane (TRUE).
    void DrawStatusBarPaneEdge(CDC* pDC, CRect rc, int nPane, int nSplitPane, BOOL bSeparator);
    // A switch pane: its items side by side from the left; answers their
    // width (19 for the first and last item, 18 between). Without the
    // switch picture an active item gets the tool-bar state box.
    struct StatusBarSwitch {
        BOOL enabled;
        BOOL hot;
        BOOL pressed;
        BOOL checked;
        CKitImageManagerIcon* pIcon;
    };
    int DrawStatusBarSwitches(CDC* pDC, CRect rc, const std::vector<StatusBarSwitch>& switches, BOOL bPaneEnabled,
        BOOL bRightToLeft, BOOL bDraw);
    static int AFXAPI GetStatusBarSwitchState(const StatusBarSwitch& item, BOOL bPaneEnabled);

    COLORREF m_clrEditNormal{};
    COLORREF m_clrEditSelected{};
    COLORREF m_clrEditDisabledBorder{};
    COLORREF m_clrRibbonText{};
    COLORREF m_clrRibbonGrayText{};
    COLORREF m_clrPopupSeparator{};
    COLORREF m_clrIconColumnShadow{};
    BOOL m_bNoGroupSpacing{};

protected:
    // Draws state nState of nCount of a skin picture over rc with sizing
    // margins on every side; FALSE (and nothing drawn) when the skin lacks
    // the picture.
    BOOL DrawSkinPart(CDC* pDC, LPCWSTR lpszName, CRect rc, int nState, int nCount, int nMargin,
        BOOL bMagenta) const;
};
