// GalleryPaintManager.h: CKitControlGalleryPaintManager, which draws a
// gallery's background, frame and separator, its group labels and the
// narrow three-button column (scroll up, scroll down, open the popup) of a
// gallery standing on a bar; other scroll bars are drawn by its base.
#pragma once
#include <windows.h>

#include "toolkit/commandbars/themes/ScrollBarPaintManager.h"

class CKitControlGallery;
class CKitGalleryEntry;

class CKitControlGalleryPaintManager : public CKitScrollBarPaintManager {
public:
    explicit CKitControlGalleryPaintManager(CKitPaintManager* pPaintManager);

    // The base's metrics, then the column's button heights and width.
    void RefreshMetrics() override;

    // Virtual operations added, in slot order.
    virtual void DrawLabel(CDC* pDC, CKitGalleryEntry* pLabel, CRect rc);
    virtual void FillControl(CDC* pDC, CKitControlGallery* pGallery, CRect rc);
    virtual void DrawInBarScrollBar(CDC* pDC, CKitControlGallery* pGallery);

public:
    int m_cyPopupUp;     // the up button's height
    int m_cyPopupDown;   // the down button's height
    int m_cxPopup;       // the in-bar column's width
};
