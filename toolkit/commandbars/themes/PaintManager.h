// PaintManager.h: CKitPaintManager, the command bars' look — fonts, the
// table of 63 colours, metrics, the virtual drawing and measuring operations
// bars and controls call, the popups' shadow manager — plus the theme
// factory and the process-wide paint manager. How controls are drawn and
// measured is PaintManagerControls.cpp; the bar decorations (floating
// captions, expand buttons, marks, popup animations, pixel functions) are
// PaintManagerDecorations.cpp; the themes derive from this class.
#pragma once
#include <windows.h>

#include "platform/core/CString.h"
#include "platform/core/CmdTarget.h"
#include "platform/core/Geometry.h"
#include "platform/ui/GdiObject.h"
#include "toolkit/drawing/PaintManagerColor.h"
#include "toolkit/drawing/WinThemeWrapper.h"

class CDC;
class CKitCommandBar;
class CKitCommandBarKeyboardTip;
class CKitControl;
class CKitControlComboBox;
class CKitControlEdit;
class CKitControlGalleryPaintManager;
class CKitDockBar;
class CKitFramePaintManager;
class CKitImageManager;
class CKitImageManagerIcon;
class CKitMessageBar;
class CKitMessageBarButton;
class CKitProgressPaintManager;
class CKitRibbonPaintManager;
class CKitShadowManager;
class CKitSliderPaintManager;
class CKitStatusBar;
class CKitStatusBarPane;

// A font with a standard flag: a standard font is rebuilt at every refresh,
// one the caller set (flag cleared) is kept while it has a handle.
class CKitPaintManagerFont {
public:
    BOOL IsStandardValue() const { return m_bStandardValue; }
    void SetStandardFont(const LOGFONT* pLogFont);
    void SetCustomFont(const LOGFONT* pLogFont);
    operator CFont*() { return &m_font; }
    CFont* GetFont() { return &m_font; }
    HFONT GetSafeHandle() const { return static_cast<HFONT>(m_font.GetSafeHandle()); }

private:
    CFont m_font;
    BOOL m_bStandardValue = TRUE;
};

// Colour table entries by name.
enum KitPaintColor {
    COLOR_KIT_BARFACE = 30,
    COLOR_KIT_HIGHLIGHT = 31,
    COLOR_KIT_HIGHLIGHTBORDER = 32,
    COLOR_KIT_HIGHLIGHTPUSHED = 33,
    COLOR_KIT_HIGHLIGHTCHECKED = 34,
    COLOR_KIT_GRAYTEXT = 35,
    COLOR_KIT_CHECKEDFILL = 36,
    COLOR_KIT_CHECKEDBORDER = 37,
    COLOR_KIT_GRIPPER = 38,
    COLOR_KIT_SEPARATOR = 39,
    COLOR_KIT_DISABLED = 40,
    COLOR_KIT_MENUBAR_FACE = 41,
    COLOR_KIT_MENUBAR_EXPANDED = 42,
    COLOR_KIT_MENUBAR_BORDER = 43,
    COLOR_KIT_MENUBAR_TEXT = 44,
    COLOR_KIT_HIGHLIGHT_TEXT = 45,
    COLOR_KIT_BARTEXT = 46,
    COLOR_KIT_PUSHED_TEXT = 47,
    COLOR_KIT_FACELIGHT = 48,
    COLOR_KIT_SHADOWDARK = 49,
    COLOR_KIT_PUSHEDBORDER = 50,
    COLOR_KIT_EDITBORDER = 57,
    COLOR_KIT_FLOATBORDER = 61,
    COLOR_KIT_LAST = 62,
};

class CKitPaintManager : public CCmdTarget {
public:
    CKitPaintManager();
    ~CKitPaintManager() override;

    // Virtual operations, in slot order.
    virtual CSize DrawPopupBarControl(CDC* pDC, CKitControl* pControl, BOOL bDraw);
    virtual CSize DrawToolBarControl(CDC* pDC, CKitControl* pControl, BOOL bDraw);
    virtual void DrawSplitButtonFrame(CDC* pDC, CKitControl* pControl, CRect rc) = 0;
    virtual CSize DrawComboBoxControl(CDC* pDC, CKitControlComboBox* pComboBox, BOOL bDraw);
    virtual COLORREF GetEditBackColor(CKitControl* pControl);
    virtual CSize DrawEditControl(CDC* pDC, CKitControlEdit* pEdit, BOOL bDraw);
    virtual CSize DrawCommandListItem(CDC* pDC, CKitControl* pControl, CRect rc, BOOL bSelected, BOOL bDraw,
        CKitImageManager* pImageManager) = 0;
    virtual void FillCommandBarBackground(CDC* pDC, CKitCommandBar* pBar) = 0;
    virtual void DrawControlBackground(CDC* pDC, CKitControl* pControl);
    virtual COLORREF GetControlTextColor(CKitControl* pControl);
    virtual COLORREF GetStateTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
        BOOL bPopuped, int barType, int barPosition) = 0;
    virtual void DrawStateRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled,
        BOOL bChecked, BOOL bPopuped, int barType, int barPosition) = 0;
    virtual CSize DrawFloatingBarCaption(CDC* pDC, CKitCommandBar* pBar, BOOL bDraw);
    virtual CSize DrawCommandBarSeparator(CDC* pDC, CKitCommandBar* pBar, CKitControl* pControl, BOOL bDraw) = 0;
    virtual void AdjustExcludeRect(CRect& rc, CKitControl* pControl, BOOL bVertical) = 0;
    // Status-bar and message-bar parts (PaintManagerDecorations.cpp). A
    // switch pane measures (every item 18 wide) when there is no pDC.
    virtual void DrawStatusBarPane(CDC* pDC, CRect& rc, CKitStatusBarPane* pPane);
    virtual BOOL DrawStatusBarPaneButton(CDC* pDC, CRect rc, CKitStatusBarPane* pPane);
    virtual int DrawStatusBarSwitchPane(CDC* pDC, CRect rc, CKitStatusBarPane* pPane);
    virtual void DrawStatusBarPaneBorder(CDC* pDC, CRect rc, CKitStatusBarPane* pPane, BOOL bGripperPane);
    virtual void DrawStatusBarPaneSeparator(CDC* pDC, CRect rc, CKitStatusBarPane* pPane);
    virtual void DrawStatusBarGripper(CDC* pDC, CRect rcClient);
    virtual void FillDockBar(CDC* pDC, CKitDockBar* pBar);
    virtual void FillMessageBar(CDC* pDC, CKitMessageBar* pBar);
    virtual void DrawMessageBarButton(CDC* pDC, CKitMessageBarButton* pButton);
    virtual void FillStatusBar(CDC* pDC, CKitStatusBar* pBar);
    virtual void RefreshMetrics();
    // Kind 0 the expand button of a tool bar (measuring: lpParam points to
    // the bar's CSize; drawing: lpParam non-null when controls are hidden),
    // 1 the expand item of a popup, 2 a close glyph, 3 a drop arrow.
    virtual CSize DrawSpecialControl(CDC* pDC, int controlType, CKitControl* pButton, CKitCommandBar* pBar,
        BOOL bDraw, LPVOID lpParam);
    virtual CRect GetCommandBarBorders(CKitCommandBar* pBar);
    virtual CSize DrawTearOffGripper(CDC* pDC, CRect rcGripper, BOOL bSelected, BOOL bDraw) = 0;
    virtual int DrawPopupResizeGripper(CDC* pDC, CRect rcGripper, int nFlags) = 0;
    virtual void DrawImage(CDC* pDC, CPoint pt, CSize sz, CKitImageManagerIcon* pImage, BOOL bSelected,
        BOOL bPressed, BOOL bEnabled = TRUE, BOOL bChecked = FALSE, BOOL bPopuped = FALSE,
        BOOL bToolBarImage = TRUE) = 0;
    virtual CSize DrawCommandBarGripper(CDC* pDC, CKitCommandBar* pBar, BOOL bDraw) = 0;
    virtual CRect GetSplitButtonCommandRect(CKitControl* pButton);
    virtual void SetCommandBarRegion(CKitCommandBar* /*pBar*/) {}
    virtual CSize DrawCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed, BOOL bChecked,
        BOOL bEnabled);
    virtual CSize DrawRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed,
        BOOL bChecked, BOOL bEnabled);
    virtual void FillIconColumn(CDC* /*pDC*/, int /*x*/, int /*y*/, int /*cx*/, int /*cy*/, BOOL /*bExpanded*/) {}
    virtual int GetThemeKind() const = 0;
    virtual CFont* GetControlFont(CKitControl* pControl);
    virtual CFont* GetCommandBarFont(CKitCommandBar* pBar);
    virtual int GetControlTextOrientation(CKitControl* pControl);
    virtual void UpdateFonts();
    virtual void UpdateColors();
    // The tick and the bullet of a checked item, in the caller's colour; the
    // item's enabled state picks a look's own disabled mark where it has one.
    virtual void DrawCheckMark(CDC* pDC, CRect rcCheck, COLORREF clr, BOOL bEnabled = TRUE);
    virtual void DrawRadioMark(CDC* pDC, CRect rcCheck, COLORREF clr, BOOL bEnabled = TRUE);
    virtual void DrawExpandArrow(CDC* pDC, CRect rc, COLORREF clr);
    virtual void DrawGlyphControl(CDC* pDC, CKitControl* pControl);
    virtual void DrawDropDownArrow(CDC* pDC, CKitControl* pControl, CPoint pt, BOOL bSelected, BOOL bPopuped,
        BOOL bEnabled, BOOL bVert);
    // Popup animations: 2 slide, 3 unfold, 4 fade; with no steps (or any
    // other kind) nothing is animated and the caller paints the final image.
    virtual void AnimateBar(CDC* pDestDC, CDC* pSrcDC, CRect rc, int animationType);
    virtual void AnimateExpand(CKitCommandBar* pBar, CDC* pDestDC, CDC* pSrcDC, BOOL bExpandDown);
    virtual void AdjustCommandListCaption(CString& /*strCaption*/) {}
    virtual int GetPopupBarIconColumnWidth(CKitCommandBar* pBar);
    virtual CKitControlGalleryPaintManager* GetGalleryPaintManager() const { return m_pGalleryPaintManager; }
    virtual CKitSliderPaintManager* GetSliderPaintManager() const { return m_pSliderPaintManager; }
    virtual CKitProgressPaintManager* GetProgressPaintManager() const { return m_pProgressPaintManager; }
    virtual CKitFramePaintManager* GetFramePaintManager();
    virtual CKitRibbonPaintManager* GetRibbonPaintManager();
    virtual void FillWorkspace(CDC* pDC, CRect rc);
    virtual void DrawKeyboardTip(CDC* pDC, CKitCommandBarKeyboardTip* pTip, BOOL bSetRegion);
    virtual BOOL IsFaceColorBar(CKitCommandBar* pBar);
    virtual CSize GetPopupBarImageCellSize(CKitCommandBar* pBar);
    // Whether a popup bar shows its check marks in a column of their own.
    static BOOL HasSeparateCheckColumn(CKitCommandBar* pBar);
    virtual int DrawControlText(CDC* pDC, const CString& strText, CRect rc, UINT nFormat, BOOL bDraw,
        BOOL bSelected, BOOL bEnabled);

    // Colours.
    COLORREF GetColor(int nIndex) const;
    void SetStandardColors(int nCount, const int* pIndexes, const COLORREF* pColors);
    // A custom colour overrides every theme and survives refreshes; -1 clears it.
    void SetCustomColor(int nIndex, COLORREF clr);

    // Fonts and metrics.
    void SetCommandBarsFont(LOGFONT* pLogFont, BOOL bStandardFont = TRUE);
    int GetCurrentSystemTheme() const;
    CSize DrawControl(CDC* pDC, CKitControl* pControl, BOOL bDraw);
    int GetButtonHeight() const;
    CSize GetIconSize(BOOL bLarge) const;
    int GetLargeSplitArrowHeight() const;
    void GetControlSize(CKitControl* pControl, int& cx, int& cy, BOOL bVertical) const;
    CSize GetControlImageSize(CKitControl* pControl) const;
    static CSize AFXAPI FitImageSize(CKitImageManagerIcon* pImage, int cx, int cy);
    int GetRowHeight() const { return m_nRowHeight; }
    CFont* GetRegularFont() { return &m_fontRegular; }
    CFont* GetRegularBoldFont() { return &m_fontRegularBold; }
    CFont* GetVerticalFont() { return &m_fontVert; }
    CFont* GetIconFont() { return m_fontIcon.GetFont(); }
    // The height of edit and combo fields when the look fixes one (else 0).
    int GetEditHeight() const { return m_nEditHeight; }

    // Drawing by colour index (an index above 62 is a literal colour).
    void DrawRectangle(CDC* pDC, CRect rc, int nBorder, int nFill);
    void Draw3dRectangle(CDC* pDC, CRect rc, int nTopLeft, int nBottomRight);
    void DrawLine(CDC* pDC, int x1, int y1, int x2, int y2, int nColor);
    void DrawHorizontalLine(CDC* pDC, int x1, int y, int x2, int nColor);
    void DrawVerticalLine(CDC* pDC, int x, int y1, int y2, int nColor);
    void DrawTriangle(CDC* pDC, CPoint pt0, CPoint pt1, CPoint pt2, int nColor);

    // Pixel-level drawing the themes share (PaintManagerDecorations.cpp).
    void DrawCheckGlyph(CDC* pDC, CRect rcCheck, COLORREF clr);
    static void AFXAPI BlendPixels(LPBYTE pDest, const BYTE* pA, int cx, int cy, const BYTE* pB, int nAlpha);
    // Only for a square box; anything else draws nothing.
    void DrawAntialiasedDisc(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF clrEdge, COLORREF clrFill);
    void DrawTextOnGlass(CDC* pDC, const CString& strText, CRect rc, UINT nFormat, BOOL bOnGlass);
    // The control stands on glass: on a bar docked at the top of a frame the
    // system composes, or in the glass part of a bar that draws the frame's
    // caption band (a ribbon's band).
    static BOOL AFXAPI IsControlOnFrameGlass(CKitControl* pControl);
    void MakeOpaque(CDC* pDC, CRect rc);
    void FillOpaqueRect(CDC* pDC, CRect rc, COLORREF clr);
    void GradientFill(CDC* pDC, LPCRECT lpRect, COLORREF crFrom, COLORREF crTo, BOOL bHorz, LPCRECT lpClip = nullptr);
    // The dot pairs of a popup's resize grip: a row across the middle
    // (flags 2; answers the row's right end) or a corner triangle (answers 0).
    int DrawPopupResizeDots(CDC* pDC, CRect rcGripper, int nFlags);

    // Caption functions the themes use too.
    void DrawCaptionLine(CDC* pDC, CKitControl* pControl, const CString& strCaption,
        const CString& strStripped, CRect rc, BOOL bVertical, BOOL bCentered);
    CSize DrawCaptionWithArrow(CDC* pDC, CKitControl* pControl, CRect rc, BOOL bDraw, BOOL bVertical,
        BOOL bCentered, BOOL bArrow);
    CSize LayoutCaptionWithArrow(CDC* pDC, CKitControl* pControl, CRect rc, BOOL bDraw, BOOL bArrow, int cx, int cy,
        BOOL bHasImage);
    CSize DrawTwoLineCaption(CDC* pDC, CKitControl* pControl, CRect rc, BOOL bDraw, BOOL bVertical, BOOL bArrow);
    static void AFXAPI SplitCaption(const CString& strCaption, CString& strFirst, CString& strSecond);
    static CString AFXAPI StripAccessKeys(CString str);
    BOOL IsKeyboardCuesVisible(CKitCommandBar* pBar) const;

    // The theme factory and the process-wide paint manager.
    static CKitPaintManager* AFXAPI CreateTheme(int nThemeId);
    static CKitPaintManager* AFXAPI GetCurrent();
    int GetCurrentTheme() const { return m_nThemeId; }
    CKitShadowManager* GetShadowManager() const { return m_pShadowManager; }
    void SetCurrentTheme(int nThemeId);

public:
    // The looks: plain colours, switches and metrics, the overridable
    // colours (PaintManagerColor.h) and the fonts (CKitPaintManagerFont).
    COLORREF m_clrStatusTextColor{};
    COLORREF m_clrStatusTextGrayColor{};
    COLORREF m_clrMessageBarText{};
    CKitPaintManagerColorGradient m_clrDisabledIcon;
    CKitPaintManagerColor m_clrFloatingGripper;
    CKitPaintManagerColor m_clrFloatingGripperText;
    BOOL m_bThickCheckMark{};
    BOOL m_bThemedStatusBar{};
    BOOL m_bThemedCheckBox{};
    BOOL m_bClearTypeTextQuality{};
    BOOL m_bFlatToolBar{};
    BOOL m_bFlatMenuBar{};
    int m_nPopupBarTextPadding{};
    BOOL m_bEnableAnimation;
    BOOL m_bThinSplitArrow{};
    BOOL m_bOffsetPopupLabelText{};
    BOOL m_bWrapCaptionBelowText{};
    CKitPaintManagerFont m_fontSmCaption;
    CKitPaintManagerFont m_fontIcon;
    CKitPaintManagerFont m_fontIconBold;
    CKitPaintManagerFont m_fontStatus;
    int m_nSplitButtonDropDownWidth{};
    int m_nSplitButtonPopupWidth{};
    BOOL m_bAutoResizeIcons{};
    CKitControlGalleryPaintManager* m_pGalleryPaintManager;
    CKitSliderPaintManager* m_pSliderPaintManager;
    CKitProgressPaintManager* m_pProgressPaintManager;
    CKitRibbonPaintManager* m_pRibbonPaintManager;
    CKitFramePaintManager* m_pFramePaintManager;
    typedef BOOL(WINAPI* PFNSETLAYEREDWINDOWATTRIBUTES)(HWND, COLORREF, BYTE, DWORD);
    PFNSETLAYEREDWINDOWATTRIBUTES m_pfnSetLayeredWindowAttributes;
    BOOL m_bUseOfficeFont{};
    CString m_strOfficeFont;
    int m_nRowHeight{};
    CFont m_fontRegular;
    CFont m_fontRegularBold;
    CFont m_fontVert;
    CFont m_fontVertBold;
    int m_nEditHeight{};
    int m_nFontHeight{};
    BOOL m_bUseStandardFont{};
    BOOL m_bEmbossedDisabledText{};
    CKitWinThemeWrapper* m_themeStatusBar;
    CKitWinThemeWrapper* m_themeButton;
    int m_nThemeId{};
    BOOL m_bFadedIcons{};
    BOOL m_bSelectImageInPopupBar{};
    BOOL m_bShadowIcons{};
    BOOL m_bColorizeDisabledIcons{};
    BOOL m_bGrayDisabledIcons{};  // disabled images from the disabled variant even without one of their own
    int m_nAnimationSteps;
    int m_nAnimationTime;
    int m_bShowKeyboardCues{};
    CKitPaintManagerColor m_arrColor[COLOR_KIT_LAST + 1];
    int m_systemTheme{};
    CKitShadowManager* m_pShadowManager;

protected:
    BOOL ClearTypeApplies() const;
    // A disabled image drawn from its disabled variant; with coloured
    // disabled images on, one is first made from the disabled-image colours
    // when the image has none yet.
    void DrawDisabledVariant(CDC* pDC, CPoint pt, CSize sz, CKitImageManagerIcon* pImage);
    // A hot image: with image shadows on (and a shadow made), raised 1 px
    // up-left over its shadow 1 px down-right; otherwise in place.
    void DrawHotImage(CDC* pDC, CPoint pt, CSize sz, CKitImageManagerIcon* pImage);
    // The image size of a command-list item: the site's own size for popup
    // images when it sets one, else the small image size. A list shows its
    // commands as a menu does, whatever bar a control stands on.
    CSize CommandListImageSize(CKitControl* pControl) const;
    // The image cell width and the item height of a command-list item.
    CSize CommandListItemSize(CKitControl* pControl) const;
    // The small up and down triangles of an edit's spin buttons, centred in
    // their halves.
    static void AFXAPI DrawSpinArrows(CDC* pDC, const CRect& rcUp, const CRect& rcDown, COLORREF clr);
    // A control of a ribbon group whose background the ribbon paint manager
    // (when one has been made) draws: TRUE when it drew it.
    BOOL DrawRibbonGroupBackground(CDC* pDC, CKitControl* pControl);
    // A message bar's message box: a 1-px frame, filled inside.
    static void AFXAPI FillMessageBox(CDC* pDC, CRect rcMessage, COLORREF clrBorder, COLORREF clrFill);
    // The "Marlett" font of glyph controls: 8 points at 96 dots per inch,
    // the same pixel size at any resolution.
    static void AFXAPI CreateGlyphFont(CDC* pDC, CFont& font);
    static CString AFXAPI VerticalFaceName(BOOL bPreferOffice);
    // The icon and label of an edit or combo box on a bar (the field itself
    // is the control's window).
    void DrawFieldIconAndLabel(CDC* pDC, CKitControlEdit* pField, CKitImageManagerIcon* pImage);
    void DrawFieldIconAndLabel(CDC* pDC, CKitControlComboBox* pField, CKitImageManagerIcon* pImage);
    void DrawFieldIconAndLabel(CDC* pDC, CKitControl* pField, BOOL bShowLabel, CKitImageManagerIcon* pImage);
    // An edit's buddy button: a tool-bar state box (hot and pressed while
    // its selected and pressed values are 6) and its 16-px icon, centred.
    void DrawEditBuddyButton(CDC* pDC, CKitControlEdit* pEdit);
};

// Makes the paint manager of a theme id process-wide (the previous one is
// released); the new one reads the id it was made for.
void AFXAPI SetGlobalPaintManager(int nThemeId = 0);
// Takes over the caller's reference; its theme id becomes 10.
void AFXAPI SetCustomPaintManager(CKitPaintManager* pPaintManager);
// The process-wide paint manager, made with theme 0 when there is none.
CKitPaintManager* AFXAPI GetGlobalPaintManager();
// Exit handler: releases the process-wide paint manager.
void AFXAPI ReleaseGlobalPaintManager();
// The ribbon (a layer above) says how a paint manager makes its ribbon
// paint manager on first use, refreshes it with itself and releases it.
typedef CKitRibbonPaintManager*(AFXAPI* PFNCREATERIBBONPAINTMANAGER)(CKitPaintManager* pOwner);
typedef void(AFXAPI* PFNRIBBONPAINTMANAGEROP)(CKitRibbonPaintManager* pRibbonPaintManager);
void AFXAPI SetRibbonPaintManagerFactory(PFNCREATERIBBONPAINTMANAGER pfnCreate, PFNRIBBONPAINTMANAGEROP pfnRefresh,
    PFNRIBBONPAINTMANAGEROP pfnRelease);
// The ribbon's own services, handed over by the ribbon (InstallRibbonServices,
// called at every program's start): how its look (theme id 6)
// is made — until then theme 6 makes the default look — and how a ribbon
// paint manager draws the background of a ribbon group's control.
typedef CKitPaintManager*(AFXAPI* PFNCREATEPAINTMANAGER)();
typedef BOOL(AFXAPI* PFNRIBBONDRAWGROUPCONTROL)(CKitRibbonPaintManager* pRibbonPaintManager, CDC* pDC,
    CKitControl* pControl);
void AFXAPI SetRibbonThemeFactory(PFNCREATEPAINTMANAGER pfnCreate);
void AFXAPI SetRibbonGroupControlPainter(PFNRIBBONDRAWGROUPCONTROL pfnDrawGroupControl);
