// ScrollBarPaintManager.h: CKitScrollBarPaintManager, which draws a
// window-less scroll bar (CKitScrollBase) in the system-themed, flat 3D
// (Marlett glyphs) or classic (frame controls) look, and
// CKitSliderPaintManager, which draws the same geometry as a horizontal
// zoom slider: minus and plus buttons, tick marks and a pointed thumb.
#pragma once
#include <windows.h>

#include "platform/core/Geometry.h"

class CDC;
class CKitPaintManager;
class CKitScrollBase;
class CKitWinThemeWrapper;

class CKitScrollBarPaintManager {
public:
    explicit CKitScrollBarPaintManager(CKitPaintManager* pPaintManager);
    CKitScrollBarPaintManager(const CKitScrollBarPaintManager&) = delete;
    CKitScrollBarPaintManager& operator=(const CKitScrollBarPaintManager&) = delete;

    // Virtual operations, in slot order.
    virtual ~CKitScrollBarPaintManager();
    virtual void DrawScrollBar(CDC* pDC, CKitScrollBase* pScrollBar);
    // Re-reads the four system metrics and re-opens the "SCROLLBAR" style.
    virtual void RefreshMetrics();

    CKitPaintManager* GetPaintManager() const { return m_pPaintManager; }
    CKitWinThemeWrapper* GetThemeWrapper() const { return m_themeScrollBar; }

public:
    int m_cxHScroll;   // horizontal arrow width (SM_CXHSCROLL)
    int m_cyHScroll;   // horizontal bar height (SM_CYHSCROLL)
    int m_cyVScroll;   // vertical arrow height (SM_CYVSCROLL)
    int m_cxVScroll;   // vertical bar width (SM_CXVSCROLL)
    int m_cThumb;      // fixed thumb size, 0 = proportional

protected:
    CKitWinThemeWrapper* m_themeScrollBar;
    CKitPaintManager* m_pPaintManager;

private:
    struct CParts;
    void DrawThemed(CDC* pDC, const CParts& parts);
    void DrawFlat(CDC* pDC, CKitScrollBase* pScrollBar, const CParts& parts, BOOL bFlat);
};

class CKitSliderPaintManager : public CKitScrollBarPaintManager {
public:
    explicit CKitSliderPaintManager(CKitPaintManager* pPaintManager);

    void DrawScrollBar(CDC* pDC, CKitScrollBase* pScrollBar) override;
    // The base's metrics, then arrows and bar 16 high and a fixed thumb of 11.
    void RefreshMetrics() override;

private:
    void DrawButton(CDC* pDC, CRect rc, BOOL bPlus, BOOL bHot, BOOL bPressed);
};
