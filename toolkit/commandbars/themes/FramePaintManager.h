// FramePaintManager.h: the painters of a frame window the command bars skin
// (KitCommandBarsFrameHook.h). CKitFramePaintManager draws the borders, the
// caption strip with its icon, text and buttons, the strips beside a status
// bar in the frame and the bottom corners from the skin's pictures and
// "Window" colours, and makes the window's rounded region;
// CKitRibbonSystemFrameTheme draws the same parts from the system's caption
// colours through markup, with no skin pictures (the plain paint managers'
// frame painter). A missing picture leaves its part undrawn, a missing
// colour key its border column.
#pragma once
#include <windows.h>

#include "platform/core/Geometry.h"
#include "toolkit/commandbars/themes/PaintManager.h"

class CDC;
class CWnd;
class CKitCommandBarsFrameHook;
class CKitMarkupContext;

class CKitFramePaintManager {
public:
    explicit CKitFramePaintManager(CKitPaintManager* pPaintManager);
    virtual ~CKitFramePaintManager();
    CKitFramePaintManager(const CKitFramePaintManager&) = delete;
    CKitFramePaintManager& operator=(const CKitFramePaintManager&) = delete;

    // Virtual operations, in slot order.
    // A new region for a window of cx by cy (the caller owns it), or null
    // for a maximised window or when it cannot be made.
    virtual HRGN CalcFrameRegion(CKitCommandBarsFrameHook* pHook, int cx, int cy);
    // The whole non-client area of the hooked window, into its window DC.
    virtual void DrawFrame(CDC* pDC, CKitCommandBarsFrameHook* pHook);
    // One caption button; bEnabled is its own state and the frame's active one.
    virtual void DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected, BOOL bPressed, BOOL bEnabled);
    virtual void RefreshMetrics();
    // The window's text, left-aligned in the rectangle.
    virtual void DrawCaptionText(CDC* pDC, CRect rc, CWnd* pSite, BOOL bActive);

    static HICON AFXAPI GetFrameSmallIcon(CWnd* pWnd);
    int GetCaptionHeight() const { return m_nFrameCaptionHeight; }
    CFont* GetCaptionFont() { return m_fntFrameCaption.GetFont(); }
    CKitPaintManager* GetPaintManager() const { return m_pPaintManager; }
    BOOL IsFlatFrame() const { return m_bFlatFrame; }

    BOOL m_bFrameStatusBar{};  // a visible status bar is part of the frame
    BOOL m_bRoundedCornersAlways{};  // round the bottom even without a status bar in the frame
    CKitPaintManagerFont m_fntFrameCaption;
    int m_nFrameCaptionHeight{};
    COLORREF m_clrFrameBorderActive[4];  // side columns, outside in
    COLORREF m_clrFrameBorderInactive[4];
    COLORREF m_clrFrameCaptionTextActive{};
    COLORREF m_clrFrameCaptionTextInActive{};
    COLORREF m_clrFrameCaptionTextActiveTitle{};

protected:
    // The measures DrawFrame works with, window rectangle at (0, 0).
    struct FrameMeasures {
        CRect rc;
        int border = 0;  // b: the left border's width
        int bottomBorder = 0;  // bb
        int topBorder = 0;  // t: the hook's border width
        int captionBottom = 0;
        int statusHeight = 0;  // s: 0 without a status bar in the frame
        BOOL bActive = TRUE;
        BOOL bMaximized = FALSE;
    };
    FrameMeasures Measure(CKitCommandBarsFrameHook* pHook) const;
    // Steps 1 and 2: the side and bottom borders.
    void DrawBorders(CDC* pDC, const FrameMeasures& m, BOOL bFlat);
    // The icon, buttons and text of a caption the hook draws, into a buffer.
    void DrawCaptionContents(CDC* pDC, CKitCommandBarsFrameHook* pHook, const FrameMeasures& m);
    // A skin picture's state band drawn into a rectangle.
    static void AFXAPI DrawSkinPart(CDC* pDC, LPCWSTR lpszName, CRect rcDest, int nState, int nStates,
        CRect rcMargins, BOOL bTransparent = FALSE);
    void FillIfSet(CDC* pDC, CRect rc, COLORREF clr);

    CKitPaintManager* m_pPaintManager;  // the owner (not owned)
    BOOL m_bFlatFrame;
};

class CKitRibbonSystemFrameTheme : public CKitFramePaintManager {
public:
    explicit CKitRibbonSystemFrameTheme(CKitPaintManager* pPaintManager);
    ~CKitRibbonSystemFrameTheme() override;

    void DrawFrame(CDC* pDC, CKitCommandBarsFrameHook* pHook) override;
    void DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected, BOOL bPressed, BOOL bEnabled) override;
    void RefreshMetrics() override;

    // Parses a markup text in the theme's context, renders it into the
    // rectangle and lets it go.
    void RenderFrameMarkup(CDC* pDC, CRect rc, LPCWSTR lpszMarkup);
    // The caption background, active or inactive.
    static CString AFXAPI CaptionBackgroundMarkup(BOOL bActive);
    // A caption button's background (empty when idle) and glyph (empty for
    // an unknown command).
    static CString AFXAPI CaptionButtonBackgroundMarkup(BOOL bSelected, BOOL bPressed);
    static CString AFXAPI CaptionButtonGlyphMarkup(int nId, BOOL bSmall);

protected:
    CKitMarkupContext* m_pMarkupContext;
};
