// ResourceGalleryTheme.h: the skinned gallery painter that the skinned looks
// put in place of the plain one. It fills the gallery with the skin's gallery
// colours ("ControlGallerySelected", "ControlGalleryNormal",
// "ControlGalleryBorder" of the "Toolbar" section), draws the group labels,
// the in-bar button column from "CONTROLGALLERYUP", "CONTROLGALLERYDOWN" and
// "CONTROLGALLERYPOPUP", and the light and dark scroll-bar looks from the
// "CONTROLGALLERYSCROLL..." pictures; every other scroll-bar look is the
// plain painter's. A missing picture leaves its part (and what follows it)
// out, except a missing horizontal background, which hands the bar back to
// the plain painter.
#pragma once
#include <windows.h>

#include "toolkit/commandbars/themes/GalleryPaintManager.h"

class CKitResourceTheme;

class CKitControlGalleryResourceTheme : public CKitControlGalleryPaintManager {
public:
    explicit CKitControlGalleryResourceTheme(CKitResourceTheme* pTheme);
    ~CKitControlGalleryResourceTheme() override;

    // Light (5) and dark (6) looks from the skin; others as the base.
    void DrawScrollBar(CDC* pDC, CKitScrollBase* pScrollBar) override;
    // The system's scroll-bar sizes, in-bar buttons 21 and 19 high, and the
    // three gallery colours.
    void RefreshMetrics() override;
    void DrawLabel(CDC* pDC, CKitGalleryEntry* pLabel, CRect rc) override;
    void FillControl(CDC* pDC, CKitControlGallery* pGallery, CRect rc) override;
    void DrawInBarScrollBar(CDC* pDC, CKitControlGallery* pGallery) override;

public:
    COLORREF m_clrControlGallerySelected;  // face of a selected, enabled gallery
    COLORREF m_clrControlGalleryNormal;    // face otherwise
    COLORREF m_clrControlGalleryBorder;    // the frame when borders are shown

protected:
    CKitResourceTheme* m_pTheme;
};
