// VisualManager.h: the application looks — CMFCVisualManager and its family
// (Office XP, Windows, Office 2003, Visual Studio 2005, Office 2007 in four
// colour styles). A look is a palette plus a few drawing helpers; the frame,
// ribbon, status bar, panes and tool bars all draw from the current one, and
// choosing another repaints every window of the thread. Also the shared
// fonts and display facts (afxGlobalData).
#pragma once

#include <windows.h>

#include "platform/core/Object.h"
#include "platform/ui/GdiObject.h"

class CDC;

// The colours one look paints with.
struct CLookColors {
    COLORREF barFace;  // ribbon, tool bars, status bar: top of the gradient
    COLORREF barFaceBottom;  // bottom of the gradient
    COLORREF barBorder;
    COLORREF tabFace;  // the active category tab and panel area
    COLORREF tabText;
    COLORREF panelFace;
    COLORREF panelCaption;
    COLORREF panelCaptionText;
    COLORREF hotFace;
    COLORREF hotBorder;
    COLORREF pressedFace;
    COLORREF checkedFace;
    COLORREF text;
    COLORREF disabledText;
    COLORREF captionFace;  // pane captions
    COLORREF captionText;
    COLORREF splitter;
    COLORREF appButton;  // the ribbon's application button
    // Captions straight on the bars' face (status bar, tool bars, pane tab
    // buttons): the look's text colour where it reads on the whole face
    // gradient, else black or white. Set with the palette.
    COLORREF barText;
    COLORREF barDisabledText;
};

class CMFCVisualManager : public CObject {
    DECLARE_DYNCREATE(CMFCVisualManager)
public:
    CMFCVisualManager();
    ~CMFCVisualManager() override;

    // Makes a look of this class the current one (null: the default look)
    // and repaints the thread's windows.
    static void SetDefaultManager(CRuntimeClass* pRTI);
    // The current look (the default look until one is chosen).
    static CMFCVisualManager* GetInstance();

    const CLookColors& Colors() const { return m_colors; }

    // ---- drawing helpers every bar uses -----------------------------------------
    void FillBar(CDC* pDC, const RECT& rect) const;
    // Hot, pressed or checked background of a button; nothing when normal.
    void DrawButtonState(CDC* pDC, const RECT& rect, BOOL bHot, BOOL bPressed, BOOL bChecked) const;
    void DrawPaneCaption(CDC* pDC, const RECT& rect, LPCTSTR lpszText) const;
    void DrawCheckMark(CDC* pDC, const RECT& box, BOOL bChecked, BOOL bEnabled) const;
    // The caption colour of a button over what DrawButtonState drew for the
    // same state (the bar's face when it drew nothing): readable, at least
    // 4.5:1 when enabled; a disabled caption stays visibly dimmer.
    COLORREF GetButtonTextColor(BOOL bHot, BOOL bPressed, BOOL bChecked, BOOL bEnabled) const;
    // The caption colour for text on a plain face of the look.
    COLORREF GetTextColorOn(COLORREF face, BOOL bEnabled) const;
    // A small drop-down arrow centred in rect.
    void DrawArrow(CDC* pDC, const RECT& rect, COLORREF color) const;

protected:
    // Fills m_colors; a look changes only its palette.
    virtual void LoadPalette();
    // The palette, with every text colour made readable on the face it is
    // drawn on (a look's preferred colour is kept where it reads).
    void LoadReadablePalette();
    CLookColors m_colors;
};

class CMFCVisualManagerOfficeXP : public CMFCVisualManager {
    DECLARE_DYNCREATE(CMFCVisualManagerOfficeXP)
protected:
    void LoadPalette() override;
};

class CMFCVisualManagerWindows : public CMFCVisualManagerOfficeXP {
    DECLARE_DYNCREATE(CMFCVisualManagerWindows)
public:
    // Tabs drawn in 3-D with the XP theme (kept; our tabs are flat).
    static BOOL m_b3DTabsXPTheme;
protected:
    void LoadPalette() override;
};

class CMFCVisualManagerOffice2003 : public CMFCVisualManagerOfficeXP {
    DECLARE_DYNCREATE(CMFCVisualManagerOffice2003)
protected:
    void LoadPalette() override;
};

class CMFCVisualManagerVS2005 : public CMFCVisualManagerOffice2003 {
    DECLARE_DYNCREATE(CMFCVisualManagerVS2005)
protected:
    void LoadPalette() override;
};

class CMFCVisualManagerOffice2007 : public CMFCVisualManagerOffice2003 {
    DECLARE_DYNCREATE(CMFCVisualManagerOffice2007)
public:
    enum Style { Office2007_LunaBlue, Office2007_ObsidianBlack, Office2007_Aqua, Office2007_Silver };
    // The colour style of the next Office 2007 look made (and of the current
    // one, which is repainted).
    static void SetStyle(Style style);
    static Style GetStyle() { return m_Style; }

protected:
    void LoadPalette() override;
    static Style m_Style;
};

// Fonts and display facts shared by the bars.
struct AFX_GLOBAL_DATA {
    CFont fontRegular;
    CFont fontBold;
    int m_nBitsPerPixel = 32;
    // Icons of more than 256 colours can be shown.
    BOOL IsHiColorIcons() const { return m_nBitsPerPixel > 8; }
    // Makes the fonts from the system's message font (once).
    void Initialize();
};
extern AFX_GLOBAL_DATA afxGlobalData;
