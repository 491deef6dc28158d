// GalleryPaintManager.cpp: the gallery's background, labels and in-bar
// scroll column.
#include "toolkit/commandbars/themes/GalleryPaintManager.h"

#include "platform/ui/DC.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitControlGallery.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/DrawHelpers.h"

#include <algorithm>

namespace {
const int kUpHeight = 19;
const int kDownHeight = 19;
const int kColumnWidth = 16;
// Colour indexes of the paint manager without a name of their own.
const int kColorGalleryBorder = 52;
const int kColorLabelFace = 56;
} // namespace

// The three sizes get their values here as well as in RefreshMetrics, so they are valid before the
// first refresh.
CKitControlGalleryPaintManager::CKitControlGalleryPaintManager(CKitPaintManager* pPaintManager)
    : CKitScrollBarPaintManager(pPaintManager), m_cyPopupUp(kUpHeight), m_cyPopupDown(kDownHeight),
      m_cxPopup(kColumnWidth)
{
}

// Puts the three public sizes back to their constants after the base refresh, so a value stored in
// them from outside lasts only until the next refresh.
void CKitControlGalleryPaintManager::RefreshMetrics()
{
    CKitScrollBarPaintManager::RefreshMetrics();
    m_cyPopupUp = kUpHeight;
    m_cyPopupDown = kDownHeight;
    m_cxPopup = kColumnWidth;
}

void CKitControlGalleryPaintManager::FillControl(CDC* pDC, CKitControlGallery* pGallery, CRect rc)
{
    CKitPaintManager* pPaint = m_pPaintManager;
    if (pPaint == nullptr)
        return;
    // A suppressed background leaves the pixels already in the DC, and the border and separator
    // are still drawn over them.
    if (!pGallery->IsBackgroundSuppressed())
        pDC->FillSolidRect(rc, pPaint->GetColor(COLOR_KIT_MENUBAR_FACE));
    if (pGallery->IsShowBorders())
        pPaint->DrawRectangle(pDC, rc, kColorGalleryBorder, -1);
    // One row above the rectangle's last row, so the separator does not cover the bottom edge of
    // the border drawn just before.
    if (pGallery->HasBottomSeparator())
        pPaint->DrawHorizontalLine(pDC, rc.left, rc.bottom - 2, rc.right, COLOR_KIT_SEPARATOR);
}

void CKitControlGalleryPaintManager::DrawLabel(CDC* pDC, CKitGalleryEntry* pLabel, CRect rc)
{
    CKitPaintManager* pPaint = m_pPaintManager;
    if (pPaint == nullptr)
        return;
    pDC->FillSolidRect(rc, pPaint->GetColor(kColorLabelFace));
    pPaint->DrawHorizontalLine(pDC, rc.left, rc.bottom - 1, rc.right, kColorGalleryBorder);
    CKitFontDC font(pDC, pPaint->GetRegularBoldFont());
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(pPaint->GetColor(COLOR_KIT_MENUBAR_TEXT));
    // The text keeps 10 pixels clear on both sides; a longer caption ends in an ellipsis, and
    // DT_NOPREFIX shows an ampersand as it is.
    CRect rcText(rc.left + 10, rc.top, rc.right - 10, rc.bottom);
    pDC->DrawText(pLabel->GetCaption(), rcText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void CKitControlGalleryPaintManager::DrawInBarScrollBar(CDC* pDC, CKitControlGallery* pGallery)
{
    CKitPaintManager* pPaint = m_pPaintManager;
    if (pPaint == nullptr)
        return;
    const KIT_SCROLLBARGEOMETRY* pGeometry = pGallery->GetScrollBarInfo();
    const CRect rcColumn(pGeometry->rc.left, pGeometry->rc.top, pGeometry->rc.right, pGeometry->rc.bottom);
    // An empty column rectangle means there is nothing to draw.
    if (rcColumn.IsRectEmpty())
        return;
    pDC->FillSolidRect(rcColumn, pPaint->GetColor(COLOR_KIT_BARFACE));
    const CKitScrollBase::CTrackInfo* pTrack = pGallery->GetTrackInfo();
    const int nTop = rcColumn.top;
    // Both ends are clamped to the column, so a short one loses its lower buttons first. From top
    // 0, a height of 50 gives 0-19, 19-38 and 38-50; a height of 30 gives 0-19, 19-30 and an empty
    // popup part, which the loop skips.
    const int nUpEnd = std::min<int>(nTop + m_cyPopupUp, rcColumn.bottom);
    const int nDownEnd = std::min<int>(nUpEnd + m_cyPopupDown, rcColumn.bottom);
    struct Part {
        CRect rc;
        int nHit;
    } parts[] = {
        {CRect(rcColumn.left, nTop, rcColumn.right, nUpEnd), rangemath::kHitUpArrow},
        {CRect(rcColumn.left, nUpEnd, rcColumn.right, nDownEnd), rangemath::kHitDownArrow},
        {CRect(rcColumn.left, nDownEnd, rcColumn.right, rcColumn.bottom), rangemath::kHitPopup},
    };
    const BOOL bControlEnabled = pGallery->GetEnabled() != FALSE;
    for (const Part& part : parts) {
        if (part.rc.IsRectEmpty())
            continue;
        BOOL bEnabled = bControlEnabled;
        // Only the arrows depend on CanScroll. The popup button stays enabled when there is
        // nothing left to scroll, and a disabled gallery disables all three.
        if (part.nHit != rangemath::kHitPopup && !pGallery->CanScroll(part.nHit))
            bEnabled = FALSE;
        // While a button is being tracked only that one can light up, and only with the pointer
        // inside it. Hot needs no tracking at all, so the other buttons stay idle during a press.
        const BOOL bPressed = pTrack != nullptr && pTrack->bHitInside && pGeometry->ht == part.nHit;
        const BOOL bHot = pTrack == nullptr && pGeometry->ht == part.nHit;
        const BOOL bSelected = bHot || bPressed;
        // The bar type is barTypeNormal although the position is barPopup: CKitNativeXPTheme, when
        // styled, draws nothing for an idle unchecked button of type barTypePopup.
        pPaint->DrawStateRectangle(pDC, part.rc, bSelected, bPressed, bEnabled, FALSE, FALSE, barTypeNormal, barPopup);
        const COLORREF clr = pPaint->GetStateTextColor(bSelected, bPressed, bEnabled, FALSE, FALSE, barTypeNormal,
            barPopup);
        const int cx = part.rc.CenterPoint().x, cy = part.rc.CenterPoint().y;
        if (part.nHit == rangemath::kHitUpArrow) {
            ::DrawTriangle(pDC, CPoint(cx - 4, cy + 2), CPoint(cx + 4, cy + 2), CPoint(cx, cy - 2), clr);
        } else if (part.nHit == rangemath::kHitDownArrow) {
            ::DrawTriangle(pDC, CPoint(cx - 4, cy - 2), CPoint(cx + 4, cy - 2), CPoint(cx, cy + 2), clr);
        } else {
            ::DrawTriangle(pDC, CPoint(cx - 4, cy - 1), CPoint(cx + 4, cy - 1), CPoint(cx, cy + 3), clr);
            // The bar above the triangle marks the popup button. With cy at 20 it fills rows 16
            // and 17, row 18 stays clear and the triangle runs from 19 to 23; cx + 5 is exclusive,
            // so the bar is as wide as the triangle's base.
            pDC->FillSolidRect(CRect(cx - 4, cy - 4, cx + 5, cy - 2), clr);
        }
    }
}
