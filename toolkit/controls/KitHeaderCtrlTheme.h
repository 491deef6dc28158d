// KitHeaderCtrlTheme.h: the header themes — CKitHeaderCtrlTheme (the classic
// three-dimensional look and the base of the family), the Office XP, Office
// 2003, Explorer and skin looks. A theme draws a CKitHeaderCtrl completely
// and answers its layout.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "toolkit/controls/KitControlTheme.h"
#include "toolkit/drawing/PaintManagerColor.h"

class CDC;
class CKitHeaderCtrl;
class CKitWinThemeWrapper;

// Draw-style bits of a header theme.
#define KIT_HEADER_VISUALSTYLES 1  // draw through visual styles when available
#define KIT_HEADER_THEMEDBACK 2  // themed background and hot tracking
#define KIT_HEADER_SORTARROW 4  // sort arrows

// Item states of HeaderDrawItem.
#define KIT_HEADER_PRESSED 1
#define KIT_HEADER_HOT 0x40

// What the drawing operations receive: one item (or the background, with a
// null item).
struct HeaderDrawItem {
    int iItem;
    UINT uState;
    HDC hDC;
    RECT rcItem;
    HDITEM* pItem;
};

class CKitHeaderCtrlTheme : public CKitControlTheme {
public:
    CKitHeaderCtrlTheme();
    ~CKitHeaderCtrlTheme() override;

    virtual void DrawHeader(CDC* pDC, CKitHeaderCtrl* pHeader);
    virtual void RefreshMetrics(CKitHeaderCtrl* pHeader);
    virtual BOOL IsUsingVisualStyles(CKitHeaderCtrl* pHeader);
    virtual BOOL SetDrawStyle(DWORD dwDrawStyle, CKitHeaderCtrl* pHeader);
    virtual DWORD GetDrawStyle() const { return m_dwDrawStyle; }
    virtual BOOL Layout(HDLAYOUT* pLayout, CKitHeaderCtrl* pHeader);
    virtual int CleanUp(CKitHeaderCtrl* pHeader);
    virtual BOOL SetBitmap(int iCol, UINT uBitmapID, BOOL bRemove, COLORREF crMask, CKitHeaderCtrl* pHeader);
    virtual void DrawBackground(HeaderDrawItem* pDraw);
    virtual BOOL DrawBackgroundThemed(HeaderDrawItem* pDraw);
    virtual void DrawItemBackground(HeaderDrawItem* pDraw);
    virtual BOOL DrawItemBackgroundThemed(HeaderDrawItem* pDraw);
    virtual void DrawSortArrow(HeaderDrawItem* pDraw, BOOL bAscending);
    virtual void DrawItem(HeaderDrawItem* pDraw, CKitHeaderCtrl* pHeader);
    virtual void DrawItemImage(HeaderDrawItem* pDraw, int* pX, CKitHeaderCtrl* pHeader);
    virtual void DrawArrowShape(CDC* pDC, POINT* pts, BOOL bAscending);

    // Where DrawItem last put the sort arrow's points (for checks); left at
    // (-1, -1) when no arrow was drawn in the last DrawHeader.
    POINT m_ptLastArrow[3];

    int m_nSortSpacing;
    DWORD m_dwDrawStyle;
    BOOL m_bUseVisualStyles;
    int m_nTextMargin;
    int m_nTextTop;
    int m_nArrowWidth;
    int m_nArrowHeight;
    COLORREF m_clrText;
    COLORREF m_clrFace;
    COLORREF m_clrShadow;
    COLORREF m_clrDarkShadow;
    COLORREF m_clrHighlight;
    CKitWinThemeWrapper* m_themeHeader;

protected:
    // Helpers for lines and frames in one colour.
    static void Line(HDC hDC, int x1, int y1, int x2, int y2, COLORREF clr);
    static void Frame3d(HDC hDC, const RECT& rc, COLORREF clrTopLeft, COLORREF clrBottomRight);
    // DrawItem's work; bOffsetPressed moves the text by (1, 1) while pressed.
    void DrawItemContents(HeaderDrawItem* pDraw, CKitHeaderCtrl* pHeader, BOOL bOffsetPressed);
    // The text measured while DrawItem runs (for the arrow).
    RECT m_rcText;
    int m_nTextHeight;
};

class CKitHeaderCtrlThemeOfficeXP : public CKitHeaderCtrlTheme {
public:
    CKitHeaderCtrlThemeOfficeXP();
    void DrawBackground(HeaderDrawItem* pDraw) override;
    void DrawItemBackground(HeaderDrawItem* pDraw) override;
};

class CKitHeaderCtrlThemeOffice2003 : public CKitHeaderCtrlThemeOfficeXP {
public:
    CKitHeaderCtrlThemeOffice2003();
    BOOL Layout(HDLAYOUT* pLayout, CKitHeaderCtrl* pHeader) override;
    void DrawBackground(HeaderDrawItem* pDraw) override;
    void DrawItemBackground(HeaderDrawItem* pDraw) override;

protected:
    BOOL LayoutWithExtra(HDLAYOUT* pLayout, CKitHeaderCtrl* pHeader, int nExtra);
};

class CKitHeaderCtrlThemeExplorer : public CKitHeaderCtrlThemeOffice2003 {
public:
    CKitHeaderCtrlThemeExplorer();
    BOOL Layout(HDLAYOUT* pLayout, CKitHeaderCtrl* pHeader) override;
    void DrawArrowShape(CDC* pDC, POINT* pts, BOOL bAscending) override;
};

class CKitHeaderCtrlThemeResource : public CKitHeaderCtrlThemeOfficeXP {
public:
    CKitHeaderCtrlThemeResource();
    void RefreshMetrics(CKitHeaderCtrl* pHeader) override;
    void DrawBackground(HeaderDrawItem* pDraw) override;
    void DrawItemBackground(HeaderDrawItem* pDraw) override;
    void DrawSortArrow(HeaderDrawItem* pDraw, BOOL bAscending) override;
    void DrawItem(HeaderDrawItem* pDraw, CKitHeaderCtrl* pHeader) override;
    void DrawArrowShape(CDC* pDC, POINT* pts, BOOL bAscending) override;

    CKitPaintManagerColorGradient m_grcNormal;
    CKitPaintManagerColorGradient m_grcPressed;
    BOOL m_bSkin;
};
