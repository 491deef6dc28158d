// Tab colour sets: CKitTabPaintManagerColorSet and the nine sets nested in
// CKitTabPaintManager (default, VisualStudio 2003/2005/2008/2010, Office
// 2003/2007/2007 Access, native visual style); they hold the colours of a
// strip and paint faces, strips, client areas, state buttons and navigate
// buttons.
#pragma once

#include <windows.h>

#include "toolkit/controls/KitTabPaintManager.h"
#include "toolkit/drawing/PaintManagerColor.h"

class CKitWinThemeWrapper;

class CKitTabPaintManagerColorSet {
public:
    CKitTabPaintManagerColorSet();
    virtual ~CKitTabPaintManagerColorSet();
    CKitTabPaintManagerColorSet(const CKitTabPaintManagerColorSet&) = delete;
    CKitTabPaintManagerColorSet& operator=(const CKitTabPaintManagerColorSet&) = delete;

    virtual void RefreshColors();
    virtual void ApplyItemTextColor(CDC* pDC, CKitTabManagerItem* pItem);
    virtual void FillTabStrip(CDC* pDC, CRect rc, CKitTabManager* pManager);
    virtual void FillClientArea(CDC* pDC, CRect rc, CKitTabManager* pManager);
    virtual void FillButtonTab(CDC* pDC, CRect rc, CKitTabManagerItem* pItem);
    virtual COLORREF FillTab(CDC* pDC, CRect rc, CKitTabManagerItem* pItem);
    virtual void ExcludeTabCorner(CDC* /*pDC*/, CRect /*rc*/, CKitTabManager* /*pManager*/) {}
    virtual void FillNavigateButton(CDC* pDC, CKitTabManagerNavigateButton* pButton, CRect& rc) = 0;
    virtual COLORREF GetItemColor(CKitTabManagerItem* pItem);
    virtual BOOL IsVisualStyleActive() { return FALSE; }

    // Dither for colour -2, else a gradient along the position's axis.
    void FillGradient(CDC* pDC, CRect rc, COLORREF clrA, COLORREF clrB, int nPosition);

    CKitPaintManagerColorGradient m_clrHeaderFace;
    CKitPaintManagerColorGradient m_clrAutoHideFace;  // the second header colour
    CKitPaintManagerColor m_clrFrameBorder;
    CKitPaintManagerColor m_clrControlFace;
    CKitPaintManagerColor m_clrPaneFace;
    CKitPaintManagerColor m_clrBorderHighlight;  // light edge
    CKitPaintManagerColor m_clrSelectedTab;
    CKitPaintManagerColor m_clrHighlightTab;
    CKitPaintManagerColor m_clrPressedTab;
    CKitPaintManagerColor m_clrTab;
    CKitPaintManagerColor m_clrTextNormal;
    CKitPaintManagerColor m_clrTextInactive;
    CKitPaintManagerColor m_clrTextSelected;
    CKitPaintManagerColor m_clrTextHighlight;
    CKitPaintManagerColor m_clrTextDisabled;
    CKitPaintManagerColorGradient m_clrButtonNormal;  // button face
    CKitPaintManagerColorGradient m_clrButtonBorder;
    CKitPaintManagerColor m_clrButtonHighlight;  // page highlight
    CKitPaintManagerColor m_clrButtonShadow;     // page shadow
    CKitPaintManagerColor m_clrButtonDarkShadow; // page dark shadow
    CKitPaintManagerColor m_clrBorder;
    CKitPaintManagerColor m_clrSelectedBorder;
    CKitPaintManagerColor m_clrInnerLine;
    CKitPaintManagerColor m_clrInnerLine2;
    // Excel borders: outer near, outer base, outer far, inner near, inner far, inner base.
    CKitPaintManagerColor m_clrExcelSelected[6];
    CKitPaintManagerColor m_clrExcelNormal[6];
    CKitPaintManagerColor m_clrHighlightBorder;  // hot border
    CKitTabPaintManager* m_pPaintManager;

protected:
    // Sunken or raised frame, as the default navigate button draws it.
    void FillNavigateButtonDefault(CDC* pDC, CKitTabManagerNavigateButton* pButton, CRect& rc);
    BOOL IsHot(CKitTabManagerNavigateButton* pButton) const;
};

class CKitTabPaintManager::CColorSetDefault : public CKitTabPaintManagerColorSet {
public:
    void RefreshColors() override;
    void FillNavigateButton(CDC* pDC, CKitTabManagerNavigateButton* pButton, CRect& rc) override;
};

class CKitTabPaintManager::CColorSetVisualStudio2003 : public CKitTabPaintManager::CColorSetDefault {
public:
    void RefreshColors() override;
    void FillNavigateButton(CDC* pDC, CKitTabManagerNavigateButton* pButton, CRect& rc) override;
};

class CKitTabPaintManager::CColorSetOffice2003 : public CKitTabPaintManager::CColorSetDefault {
public:
    void RefreshColors() override;
    COLORREF FillTab(CDC* pDC, CRect rc, CKitTabManagerItem* pItem) override;
    void FillNavigateButton(CDC* pDC, CKitTabManagerNavigateButton* pButton, CRect& rc) override;

    CKitPaintManagerColor m_clrNavigateButtonBorder;
    BOOL m_bLunaTheme = FALSE;

protected:
    // The plain colours the Visual Studio sets start from when the paint
    // manager asks for plain colours; otherwise the Office 2003 colours are
    // taken and the answer is FALSE.
    BOOL RefreshPlainColors();
};

class CKitTabPaintManager::CColorSetOffice2007 : public CKitTabPaintManager::CColorSetOffice2003 {
public:
    void RefreshColors() override;
    void FillNavigateButton(CDC* pDC, CKitTabManagerNavigateButton* pButton, CRect& rc) override;

    CKitPaintManagerColor m_clrNavigateButtonText;
};

class CKitTabPaintManager::CColorSetOffice2007Access : public CKitTabPaintManager::CColorSetOffice2007 {
public:
    void RefreshColors() override;
};

class CKitTabPaintManager::CColorSetVisualStudio2005 : public CKitTabPaintManager::CColorSetOffice2003 {
public:
    void RefreshColors() override;
    COLORREF FillTab(CDC* pDC, CRect rc, CKitTabManagerItem* pItem) override;

    BOOL m_bGradientButton = FALSE;
};

class CKitTabPaintManager::CColorSetVisualStudio2008 : public CKitTabPaintManager::CColorSetOffice2003 {
public:
    void RefreshColors() override;
    COLORREF FillTab(CDC* pDC, CRect rc, CKitTabManagerItem* pItem) override;

    BOOL m_bGradientButton = FALSE;
};

class CKitTabPaintManager::CColorSetVisualStudio2010 : public CKitTabPaintManager::CColorSetVisualStudio2008 {
public:
    explicit CColorSetVisualStudio2010(BOOL bLight = FALSE);
    ~CColorSetVisualStudio2010() override;
    void RefreshColors() override;
    void ApplyItemTextColor(CDC* pDC, CKitTabManagerItem* pItem) override;
    void FillTabStrip(CDC* pDC, CRect rc, CKitTabManager* pManager) override;
    COLORREF FillTab(CDC* pDC, CRect rc, CKitTabManagerItem* pItem) override;
    void FillNavigateButton(CDC* pDC, CKitTabManagerNavigateButton* pButton, CRect& rc) override;

    BOOL m_bLight;
    HBRUSH m_hPatternBrush;
};

class CKitTabPaintManager::CColorSetWinNative : public CKitTabPaintManager::CColorSetDefault {
public:
    CColorSetWinNative();
    ~CColorSetWinNative() override;
    void RefreshColors() override;
    void FillClientArea(CDC* pDC, CRect rc, CKitTabManager* pManager) override;
    void FillButtonTab(CDC* pDC, CRect rc, CKitTabManagerItem* pItem) override;
    COLORREF FillTab(CDC* pDC, CRect rc, CKitTabManagerItem* pItem) override;
    void ExcludeTabCorner(CDC* pDC, CRect rc, CKitTabManager* pManager) override;
    void FillNavigateButton(CDC* pDC, CKitTabManagerNavigateButton* pButton, CRect& rc) override;
    BOOL IsVisualStyleActive() override;

    CKitWinThemeWrapper* m_pThemeTab;
    CKitWinThemeWrapper* m_pThemeToolbar;
};

// Pixel transforms on 32-bit bottom-up pictures (W x H is the target).
void FlipPixelsVertical(int nWidth, int nHeight, const DWORD* pSrc, DWORD* pDst);
void TurnPixelsForLeft(int nWidth, int nHeight, const DWORD* pSrc, DWORD* pDst);
void TurnPixelsForRight(int nWidth, int nHeight, const DWORD* pSrc, DWORD* pDst);
void TurnPixelsBackFromRight(int nWidth, int nHeight, const DWORD* pSrc, DWORD* pDst);
