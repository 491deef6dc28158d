// DefaultTheme.cpp: the default look — state rectangles, text colours, bar
// faces, grippers, separators, images and menu rows.
#include "toolkit/commandbars/themes/DefaultTheme.h"

#include "platform/ui/DC.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/drawing/ImageManager.h"

CKitDefaultTheme::CKitDefaultTheme() : m_nMenuGlyphColor(COLOR_BTNTEXT)
{
    m_bFadedIcons = FALSE;
    m_bShadowIcons = FALSE;
}

void CKitDefaultTheme::RefreshMetrics()
{
    CKitPaintManager::RefreshMetrics();
    m_clrFloatingGripper.SetStandardValue(GetColor(COLOR_ACTIVECAPTION));
    m_clrFloatingGripperText.SetStandardValue(GetColor(COLOR_CAPTIONTEXT));
}

void CKitDefaultTheme::DrawHalftone(CDC* pDC, CRect rc)
{
    static const WORD kPattern[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    HBITMAP hBitmap = ::CreateBitmap(8, 8, 1, 1, kPattern);
    HBRUSH hBrush = ::CreatePatternBrush(hBitmap);
    const COLORREF clrBk = pDC->SetBkColor(GetColor(COLOR_BTNFACE));
    const COLORREF clrText = pDC->SetTextColor(GetColor(COLOR_BTNHIGHLIGHT));
    HGDIOBJ hOld = ::SelectObject(pDC->GetSafeHdc(), hBrush);
    pDC->PatBlt(rc.left, rc.top, rc.Width(), rc.Height(), PATCOPY);
    ::SelectObject(pDC->GetSafeHdc(), hOld);
    pDC->SetBkColor(clrBk);
    pDC->SetTextColor(clrText);
    ::DeleteObject(hBrush);
    ::DeleteObject(hBitmap);
}

void CKitDefaultTheme::DrawStateRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled,
    BOOL bChecked, BOOL bPopuped, int barType, int barPosition)
{
    if (barType == barTypePopup && !bChecked) {
        if (bSelected || bPressed)
            DrawRectangle(pDC, rc, COLOR_HIGHLIGHT, COLOR_HIGHLIGHT);
        return;
    }
    if (barType == barTypePopup && barPosition == barPopup && m_bThinSplitArrow) {
        DrawHalftone(pDC, rc);
        DrawSunken(pDC, rc);
        return;
    }
    const BOOL bKeyboard = bPressed == 2 || bPressed == 3 || bSelected == 2 || bSelected == 3;
    if (!bEnabled) {
        if (bChecked || bKeyboard)
            DrawSunken(pDC, rc);
        return;
    }
    if (!bChecked) {
        if (bPopuped || bKeyboard || (bSelected && bPressed))
            DrawSunken(pDC, rc);
        else if (bSelected || bPressed)
            DrawRaised(pDC, rc);
        return;
    }
    if (!bSelected && !bPressed)
        DrawHalftone(pDC, rc);
    DrawSunken(pDC, rc);
}

COLORREF CKitDefaultTheme::GetStateTextColor(BOOL bSelected, BOOL /*bPressed*/, BOOL bEnabled, BOOL bChecked,
    BOOL /*bPopuped*/, int barType, int barPosition)
{
    if (!bEnabled)
        return GetColor(COLOR_GRAYTEXT);
    if (barType == barTypePopup)
        return GetColor(!bSelected || bChecked ? m_nMenuGlyphColor : COLOR_HIGHLIGHTTEXT);
    return GetColor(barPosition == barPopup ? m_nMenuGlyphColor : COLOR_BTNTEXT);
}

void CKitDefaultTheme::FillCommandBarBackground(CDC* pDC, CKitCommandBar* pBar)
{
    CRect rc;
    pBar->GetClientRect(&rc);
    pDC->FillSolidRect(rc, GetColor(COLOR_BTNFACE));
    const int position = pBar->GetPosition();
    if (position == barFloating || position == barPopup) {
        Draw3dRectangle(pDC, rc, COLOR_BTNFACE, COLOR_3DDKSHADOW);
        rc.DeflateRect(1, 1);
    }
    const BOOL bDocked = position <= barRight;
    if (!(bDocked && IsFaceColorBar(pBar)))
        DrawRaised(pDC, rc);
}

CSize CKitDefaultTheme::DrawFloatingBarCaption(CDC* pDC, CKitCommandBar* pBar, BOOL bDraw)
{
    if (pBar->IsDialogBar())
        return DrawCommandBarGripper(pDC, pBar, bDraw);
    CRect rc;
    if (pBar->GetSafeHwnd() != nullptr)
        pBar->GetClientRect(&rc);
    switch (pBar->GetPosition()) {
    case barTop:
    case barBottom:
        if (bDraw)
            DrawRaised(pDC, CRect(3, 3, 6, rc.Height() - 3));
        return CSize(6, 0);
    case barLeft:
    case barRight:
        if (bDraw)
            DrawRaised(pDC, CRect(3, 3, rc.Width() - 3, 6));
        return CSize(0, 8);
    case barFloating:
        return CKitPaintManager::DrawFloatingBarCaption(pDC, pBar, bDraw);
    default:
        return CSize(0, 0);
    }
}

CSize CKitDefaultTheme::DrawCommandBarGripper(CDC* pDC, CKitCommandBar* pBar, BOOL bDraw)
{
    const int height = std::max(22, m_nRowHeight + 4);
    if (bDraw) {
        CRect rc;
        pBar->GetClientRect(&rc);
        DrawRaised(pDC, CRect(3, 3, 6, rc.Height()));
    }
    return CSize(6, height);
}

CSize CKitDefaultTheme::DrawCommandBarSeparator(CDC* pDC, CKitCommandBar* pBar, CKitControl* pControl, BOOL bDraw)
{
    const BOOL bPopup = pBar->GetType() == barTypePopup;
    if (!bDraw || pControl == nullptr)
        return bPopup ? CSize(8, 8) : CSize(6, 6);
    const CRect R = pControl->GetRect(), W = pControl->GetRowRect();
    CRect rc;
    if (bPopup)
        rc = pControl->GetWrap() ? CRect(R.left - 5, W.top + 3, R.left - 3, W.bottom - 3)
                                 : CRect(R.left + 11, R.top - 5, R.right - 11, R.top - 3);
    else if (pBar->GetPosition() == barLeft || pBar->GetPosition() == barRight)
        rc = pControl->GetWrap() ? CRect(W.right + 2, W.top + 4, W.right + 4, W.bottom)
                                 : CRect(W.left, R.top - 4, W.right, R.top - 2);
    else
        rc = pControl->GetWrap() ? CRect(W.left + 4, W.top - 4, W.right, W.top - 2)
                                 : CRect(R.left - 4, W.top, R.left - 2, W.bottom);
    DrawSunken(pDC, rc);
    return CSize(0, 0);
}

void CKitDefaultTheme::AdjustExcludeRect(CRect& rc, CKitControl* pControl, BOOL bVertical)
{
    if (pControl == nullptr || pControl->GetParent() == nullptr || pControl->GetType() == ControlTypeComboBox)
        return;
    if (pControl->GetParent()->GetType() == barTypePopup)
        rc.DeflateRect(1, 0);
    else if (bVertical)
        rc.InflateRect(0, 1);
    else
        rc.InflateRect(1, 0);
}

void CKitDefaultTheme::DrawSplitButtonFrame(CDC* pDC, CKitControl* pControl, CRect rc)
{
    const int enabled = pControl->GetEnabled();
    const BOOL bSelected = pControl->GetSelected() != 0, bPopuped = pControl->IsPopupOpen();
    const int barType = barTypeNormal;
    const int position = pControl->GetParent() != nullptr ? pControl->GetParent()->GetPosition() : barTop;
    CRect rcCommand = rc, rcArrow = rc;
    if (pControl->GetStyle() == ButtonStyleIconAndCaptionBelow) {
        const int m = GetLargeSplitArrowHeight();
        if (GetControlTextOrientation(pControl) == 1) {
            rcArrow.right = rc.left + m;
            rcCommand.left = rcArrow.right;
        } else {
            rcArrow.top = rc.bottom - m;
            rcCommand.bottom = rcArrow.top;
        }
    } else {
        rcArrow.left = rc.right - 12;
        rcCommand.right = rcArrow.left;
    }
    DrawStateRectangle(pDC, rcCommand, bSelected || bPopuped, pControl->GetPressed(), enabled != 0,
        pControl->GetChecked(), FALSE, barType, position);
    if (enabled != 0 && (bSelected || pControl->GetPressed() || bPopuped))
        DrawStateRectangle(pDC, rcArrow, TRUE, FALSE, TRUE, FALSE, bPopuped, barType, position);
    if (pControl->GetStyle() != ButtonStyleIconAndCaptionBelow)
        DrawDropDownArrow(pDC, pControl, CPoint(rc.right - 7, rc.CenterPoint().y), bSelected, bPopuped,
            enabled != 0 && enabled != 4, FALSE);
}

CSize CKitDefaultTheme::DrawCommandListItem(CDC* /*pDC*/, CKitControl* /*pControl*/, CRect /*rc*/, BOOL /*bSelected*/,
    BOOL /*bDraw*/, CKitImageManager* /*pImageManager*/)
{
    return CSize(0, 0);
}

CSize CKitDefaultTheme::DrawTearOffGripper(CDC* /*pDC*/, CRect /*rcGripper*/, BOOL /*bSelected*/, BOOL /*bDraw*/)
{
    return CSize(0, 0);
}

int CKitDefaultTheme::DrawPopupResizeGripper(CDC* /*pDC*/, CRect /*rcGripper*/, int /*nFlags*/)
{
    return 0;
}

void CKitDefaultTheme::DrawImage(CDC* pDC, CPoint pt, CSize sz, CKitImageManagerIcon* pImage, BOOL /*bSelected*/,
    BOOL /*bPressed*/, BOOL bEnabled, BOOL /*bChecked*/, BOOL /*bPopuped*/, BOOL /*bToolBarImage*/)
{
    if (pImage == nullptr)
        return;
    CKitImageManagerImage& image = bEnabled ? pImage->GetNormalIcon() : pImage->GetDisabledIcon(TRUE);
    pImage->DrawIconImageScaled(pDC, pt, image, sz);
}

CSize CKitDefaultTheme::DrawPopupBarControl(CDC* pDC, CKitControl* pControl, BOOL bDraw)
{
    if (bDraw) {
        const BOOL bEnabled = pControl->GetEnabled() != 0 &&
            !(pControl->GetType() == ControlTypeSplitButtonPopup && pControl->GetEnabled() == 5);
        pDC->SetTextColor(GetStateTextColor(pControl->GetSelected(), FALSE, bEnabled, FALSE, FALSE, barTypePopup,
            barPopup));
        if (pControl->GetSelected())
            DrawStateRectangle(pDC, pControl->GetRect(), TRUE, FALSE, bEnabled, FALSE, FALSE, barTypePopup, barPopup);
    }
    return CKitPaintManager::DrawPopupBarControl(pDC, pControl, bDraw);
}

void CKitDefaultTheme::DrawControlEditFrame(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected)
{
    if (bEnabled) {
        if (bSelected)
            DrawSunken(pDC, rc);
        rc.DeflateRect(1, 1);
        Draw3dRectangle(pDC, rc, COLOR_BTNFACE, COLOR_BTNFACE);
    } else {
        rc.DeflateRect(1, 1);
        Draw3dRectangle(pDC, rc, bSelected == 2 || bSelected == 3 ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT,
            bSelected == 2 || bSelected == 3 ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
    }
}

void CKitDefaultTheme::DrawComboDropDownButton(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected, BOOL bPopuped)
{
    rc.SetRect(rc.left + 1, rc.top + 2, rc.right - 2, rc.bottom - 2);
    CRect rcArrow = rc;
    if (bEnabled) {
        pDC->FillSolidRect(rc, GetColor(COLOR_BTNFACE));
        if (bPopuped) {
            pDC->FillSolidRect(rc.left - 1, rc.top, 1, rc.Height(), GetColor(COLOR_BTNFACE));
            DrawSunken(pDC, rc);
            rcArrow.OffsetRect(1, 1);
        } else if (bSelected) {
            pDC->FillSolidRect(rc.left - 1, rc.top, 1, rc.Height(), GetColor(COLOR_BTNFACE));
            DrawRaised(pDC, rc);
        } else {
            Draw3dRectangle(pDC, rc, COLOR_BTNHIGHLIGHT, COLOR_BTNHIGHLIGHT);
        }
    }
    DrawExpandArrow(pDC, rcArrow, GetColor(COLOR_BTNTEXT));
}
