// DefaultTheme.cpp: the default look — state rectangles, text colours, bar
// faces, grippers, separators, images, menu rows, command-list items, edit
// and combo fields with their buttons, and the small grips of popups.
#include "toolkit/commandbars/themes/DefaultTheme.h"

#include <algorithm>

#include "platform/ui/DC.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControlFields.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/drawing/ImageManager.h"

namespace {

// Selected and pressed arguments are BOOLs that carry small state numbers. 2 and 3 answer true
// here; 0, 1 and other values do not, so a state turned into plain TRUE on the way loses this
// distinction.
BOOL IsKeyboardState(int value)
{
    return value == 2 || value == 3;
}

} // namespace

// m_nMenuGlyphColor holds a system colour index, not a COLORREF. It goes through GetColor at each
// use, so assigning an RGB value to it would pick a wrong colour.
CKitDefaultTheme::CKitDefaultTheme() : m_nMenuGlyphColor(COLOR_BTNTEXT)
{
    m_bFadedIcons = FALSE;
    m_bShadowIcons = FALSE;
}

// The base class runs first, so the two floating gripper colours set here are the ones in force
// afterwards.
void CKitDefaultTheme::RefreshMetrics()
{
    CKitPaintManager::RefreshMetrics();
    m_clrFloatingGripper.SetStandardValue(GetColor(COLOR_ACTIVECAPTION));
    m_clrFloatingGripperText.SetStandardValue(GetColor(COLOR_CAPTIONTEXT));
}

// Fills rc with a two-colour pattern brush. The brush is monochrome and takes its colours from the
// DC at the moment of the PatBlt, which is why the DC's text and background colours are swapped
// around the call.
void CKitDefaultTheme::DrawHalftone(CDC* pDC, CRect rc)
{
    // CreateBitmap expects rows padded to 16 bits, so each 8-pixel row needs a WORD of its own; a
    // BYTE array would be read at the wrong stride.
    static const WORD kPattern[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    HBITMAP hBitmap = ::CreateBitmap(8, 8, 1, 1, kPattern);
    HBRUSH hBrush = ::CreatePatternBrush(hBitmap);
    const COLORREF clrBk = pDC->SetBkColor(GetColor(COLOR_BTNFACE));
    const COLORREF clrText = pDC->SetTextColor(GetColor(COLOR_BTNHIGHLIGHT));
    // The previous brush is kept so it can be selected back before DeleteObject: GDI does not
    // allow a brush to be deleted while a DC still holds it.
    HGDIOBJ hOld = ::SelectObject(pDC->GetSafeHdc(), hBrush);
    pDC->PatBlt(rc.left, rc.top, rc.Width(), rc.Height(), PATCOPY);
    ::SelectObject(pDC->GetSafeHdc(), hOld);
    pDC->SetBkColor(clrBk);
    pDC->SetTextColor(clrText);
    ::DeleteObject(hBrush);
    ::DeleteObject(hBitmap);
}

// Turns the state flags into a fill or a 3D edge by a chain of early returns, so the order of the
// tests is the precedence: unchecked menu item, checked menu cell in whole-row mode, disabled,
// unchecked, then checked.
void CKitDefaultTheme::DrawStateRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled,
    BOOL bChecked, BOOL bPopuped, int barType, int barPosition)
{
    // Unchecked menu items get a flat highlight instead of a 3D edge. This test comes before the
    // one on bEnabled, so a disabled item under the selection is highlighted too.
    if (barType == barTypePopup && !bChecked) {
        if (bSelected || bPressed)
            DrawRectangle(pDC, rc, COLOR_HIGHLIGHT, COLOR_HIGHLIGHT);
        return;
    }
    // In whole-row mode DrawPopupBarControl has already painted the highlight across the row, so
    // the checked cell needs its own halftone to stand out from it, selected or not.
    if (barType == barTypePopup && barPosition == barPopup && m_bThinSplitArrow) {
        DrawHalftone(pDC, rc);
        DrawSunken(pDC, rc);
        return;
    }
    // A disabled control shows an edge in two cases: it is checked, or bSelected is 2 or 3. With a
    // plain bSelected of 1 nothing is drawn.
    if (!bEnabled) {
        if (bChecked || IsKeyboardState(bSelected))
            DrawSunken(pDC, rc);
        return;
    }
    if (!bChecked) {
        // Selected alone (1, 0) rises and selected with pressed (1, 1) sinks. Pressed alone (0, 1)
        // stays raised, while a pressed state of 2 or 3 sinks without any selection.
        if (bPopuped || IsKeyboardState(bPressed) || (bSelected && bPressed))
            DrawSunken(pDC, rc);
        else if (bSelected || bPressed)
            DrawRaised(pDC, rc);
        return;
    }
    // The halftone marks a checked button at rest. Once it is selected or pressed the face below
    // shows through and the sunken edge alone tells that it is checked.
    if (!bSelected && !bPressed)
        DrawHalftone(pDC, rc);
    DrawSunken(pDC, rc);
}

COLORREF CKitDefaultTheme::GetStateTextColor(BOOL bSelected, BOOL /*bPressed*/, BOOL bEnabled, BOOL bChecked,
    BOOL /*bPopuped*/, int barType, int barPosition)
{
    if (!bEnabled)
        return GetColor(COLOR_GRAYTEXT);
    // Highlight text is for selected, unchecked items, matching DrawStateRectangle, which fills
    // the highlight for unchecked menu items. Changing one condition without the other gives text
    // that does not suit its background.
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
    // Relies on the order of the position values: whatever is not above barRight counts as docked.
    // A docked bar for which IsFaceColorBar answers true stays flat; the others get the raised
    // edge.
    const BOOL bDocked = position <= barRight;
    if (!(bDocked && IsFaceColorBar(pBar)))
        DrawRaised(pDC, rc);
}

CSize CKitDefaultTheme::DrawFloatingBarCaption(CDC* pDC, CKitCommandBar* pBar, BOOL bDraw)
{
    if (pBar->IsDialogBar())
        return DrawCommandBarGripper(pDC, pBar, bDraw);
    CRect rc;
    // The sizes returned for docked bars are constants, so a bar that has no window yet can still
    // be measured. The rectangle matters to the drawing of the grip.
    if (pBar->GetSafeHwnd() != nullptr)
        pBar->GetClientRect(&rc);
    switch (pBar->GetPosition()) {
    case barTop:
    case barBottom:
        if (bDraw)
            DrawRaised(pDC, CRect(3, 3, 6, rc.Height() - 3));
        // The strip takes 6 px from the bar's width and nothing from its height. The grip itself
        // covers x 3 to 6, leaving 3 px free before it.
        return CSize(6, 0);
    case barLeft:
    case barRight:
        if (bDraw)
            DrawRaised(pDC, CRect(3, 3, rc.Width() - 3, 6));
        // On a vertical bar the grip lies across the top: y 3 to 6, inside a strip 8 px high.
        return CSize(0, 8);
    case barFloating:
        return CKitPaintManager::DrawFloatingBarCaption(pDC, pBar, bDraw);
    default:
        return CSize(0, 0);
    }
}

// The strip is m_nRowHeight + 4 high but at least 22: a row height of 24 gives 28, one of 16 gives
// 22. DrawFloatingBarCaption hands dialog bars here whatever their position.
CSize CKitDefaultTheme::DrawCommandBarGripper(CDC* pDC, CKitCommandBar* /*pBar*/, BOOL bDraw)
{
    // The gripper stands in the caption strip whose height it answers, not
    // down the whole bar: the dialog bar's hosted window lies below that strip.
    const int height = std::max(22, m_nRowHeight + 4);
    if (bDraw)
        DrawRaised(pDC, CRect(3, 3, 6, height));
    return CSize(6, height);
}

CSize CKitDefaultTheme::DrawCommandBarSeparator(CDC* pDC, CKitCommandBar* pBar, CKitControl* pControl, BOOL bDraw)
{
    const BOOL bPopup = pBar->GetType() == barTypePopup;
    // Measuring, or having no control to draw beside, answers the gap a separator needs. The
    // drawing path ends with an empty size, so the gap must come from a measuring call.
    if (!bDraw || pControl == nullptr)
        return bPopup ? CSize(8, 8) : CSize(6, 6);
    const CRect R = pControl->GetRect(), W = pControl->GetRowRect();
    CRect rc;
    // A wrapped popup control starts a new column, so its separator is a vertical line to its
    // left, as tall as the row. Otherwise the line runs above the control, inset 11 px at both
    // ends: a control with top 50 gets it at y 45 to 47.
    if (bPopup)
        rc = pControl->GetWrap() ? CRect(R.left - 5, W.top + 3, R.left - 3, W.bottom - 3)
                                 : CRect(R.left + 11, R.top - 5, R.right - 11, R.top - 3);
    else if (pBar->GetPosition() == barLeft || pBar->GetPosition() == barRight)
        rc = pControl->GetWrap() ? CRect(W.right + 2, W.top + 4, W.right + 4, W.bottom)
                                 : CRect(W.left, R.top - 4, W.right, R.top - 2);
    else
        rc = pControl->GetWrap() ? CRect(W.left + 4, W.top - 4, W.right, W.top - 2)
                                 : CRect(R.left - 4, W.top, R.left - 2, W.bottom);
    // Every rectangle chosen above is 2 px thick, so the sunken edge fills it completely: one
    // shadow line next to one highlight line, which reads as a groove.
    DrawSunken(pDC, rc);
    return CSize(0, 0);
}

void CKitDefaultTheme::AdjustExcludeRect(CRect& rc, CKitControl* pControl, BOOL bVertical)
{
    // Combo boxes and controls without a parent bar keep the rectangle unchanged. The test on the
    // parent also protects the GetParent()->GetType() call that follows.
    if (pControl == nullptr || pControl->GetParent() == nullptr || pControl->GetType() == ControlTypeComboBox)
        return;
    // Inside a popup the rectangle loses 1 px at the left and right. On other bars it grows by 1
    // px along the bar: 10 to 40 becomes 9 to 41 horizontally, or the same vertically when
    // bVertical is set.
    if (pControl->GetParent()->GetType() == barTypePopup)
        rc.DeflateRect(1, 0);
    else if (bVertical)
        rc.InflateRect(0, 1);
    else
        rc.InflateRect(1, 0);
}

// Splits the button into a command part and an arrow part and draws a state rectangle for each, so
// that an open popup sinks the arrow part alone.
void CKitDefaultTheme::DrawSplitButtonFrame(CDC* pDC, CKitControl* pControl, CRect rc)
{
    const int enabled = pControl->GetEnabled();
    const BOOL bSelected = pControl->GetSelected() != 0, bPopuped = pControl->IsPopupOpen();
    // The type is fixed to barTypeNormal even when the parent is a popup. With barTypePopup,
    // DrawStateRectangle would paint menu highlights instead of raised and sunken edges.
    const int barType = barTypeNormal;
    const int position = pControl->GetParent() != nullptr ? pControl->GetParent()->GetPosition() : barTop;
    CRect rcCommand = rc, rcArrow = rc;
    if (pControl->GetStyle() == ButtonStyleIconAndCaptionBelow) {
        const int m = GetLargeSplitArrowHeight();
        // With the caption below the icon, the arrow part is normally the bottom strip. For text
        // orientation 1 it becomes the left strip, and the command part takes what is right of it.
        if (GetControlTextOrientation(pControl) == 1) {
            rcArrow.right = rc.left + m;
            rcCommand.left = rcArrow.right;
        } else {
            rcArrow.top = rc.bottom - m;
            rcCommand.bottom = rcArrow.top;
        }
    } else {
        // The arrow part is the last 12 px. A button from 100 to 160 gives a command part of 100
        // to 148 and an arrow part of 148 to 160, with the arrow placed at x 153.
        rcArrow.left = rc.right - 12;
        rcCommand.right = rcArrow.left;
    }
    // An open popup counts as selected here while bPopuped is passed as FALSE, so the command part
    // rises as under the mouse but does not sink with the arrow part.
    DrawStateRectangle(pDC, rcCommand, bSelected || bPopuped, pControl->GetPressed(), enabled != 0,
        pControl->GetChecked(), FALSE, barType, position);
    // The arrow part is passed neither the pressed nor the checked state: pushing the command part
    // leaves the arrow raised, and it sinks when the popup is open.
    if (enabled != 0 && (bSelected || pControl->GetPressed() || bPopuped))
        DrawStateRectangle(pDC, rcArrow, TRUE, FALSE, TRUE, FALSE, bPopuped, barType, position);
    // Enabled state 4 greys the arrow although the frames above treat it as enabled. The large
    // layout with the caption below gets no arrow from this method.
    if (pControl->GetStyle() != ButtonStyleIconAndCaptionBelow)
        DrawDropDownArrow(pDC, pControl, CPoint(rc.right - 7, rc.CenterPoint().y), bSelected, bPopuped,
            enabled != 0 && enabled != 4, FALSE);
}

// Draws one row of a command list from back to front: face, image cell, highlight, arrow or field,
// caption. The caption rectangle is cut back along the way by whatever takes the right end, so the
// text must come last.
CSize CKitDefaultTheme::DrawCommandListItem(CDC* pDC, CKitControl* pControl, CRect rc, BOOL bSelected, BOOL bDraw,
    CKitImageManager* /*pImageManager*/)
{
    const CSize szImage = CommandListImageSize(pControl);
    const CSize szItem = CommandListItemSize(pControl);
    const int c = szItem.cx, h = szItem.cy;
    // The size depends on the control alone, so a measuring call returns before the device context
    // is touched.
    if (!bDraw)
        return CSize(c, h);
    const int type = pControl->GetType();
    const CRect rcCell(rc.left, rc.top, rc.left + c, rc.bottom);
    pDC->FillSolidRect(rc, GetColor(COLOR_BTNFACE));
    DrawStateRectangle(pDC, rcCell, bSelected, FALSE, TRUE, FALSE, FALSE, barTypeNormal, barPopup);
    const BOOL bPopupKind = type == ControlTypePopup || type == ControlTypeButtonPopup ||
        type == ControlTypeSplitButtonPopup;
    const int style = pControl->GetStyle();
    // The automatic style shows the icon for plain controls but leaves the cell empty for popup
    // kinds; the two explicit icon styles show it for either.
    if ((style == ButtonStyleAutomatic && !bPopupKind) || style == ButtonStyleIcon ||
        style == ButtonStyleIconAndCaption) {
        CKitImageManagerIcon* pImage = pControl->GetIconId() != 0 ? pControl->GetImage(szImage.cx) : nullptr;
        if (pImage != nullptr) {
            const CSize sz = FitImageSize(pImage, szImage.cx, szImage.cy);
            DrawImage(pDC, CPoint(rcCell.left + (c - sz.cx) / 2, rc.top + (rc.Height() - sz.cy) / 2), sz, pImage,
                bSelected, FALSE, TRUE, FALSE, FALSE);
        }
    }
    // The highlight starts 1 px after the image cell, so the cell's raised edge stays separate
    // from it.
    if (bSelected)
        DrawRectangle(pDC, CRect(rcCell.right + 1, rc.top, rc.right - 1, rc.bottom), COLOR_HIGHLIGHT,
            COLOR_HIGHLIGHT);
    const COLORREF clrCaption = GetColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    CRect rcCaption(rcCell.right + 4, rc.top, rc.right, rc.bottom);
    const int y = rc.CenterPoint().y;
    if (bPopupKind) {
        ::DrawTriangle(pDC, CPoint(rc.right - 7, y), CPoint(rc.right - 12, y - 5), CPoint(rc.right - 12, y + 5),
            clrCaption);
        rcCaption.right -= 7;
        // A split item has a divider 20 px from the right, and its caption ends there. In a row
        // ending at 200 the divider is at 180 and the arrow spans 188 to 193; a plain popup's
        // caption runs to 193.
        if (type == ControlTypeSplitButtonPopup) {
            pDC->FillSolidRect(rc.right - 20, rc.top, 1, rc.Height(), clrCaption);
            rcCaption.right = rc.right - 20;
        }
    }
    if (type == ControlTypeComboBox || type == ControlTypeEdit) {
        // The Office theme's small fields, with the caption colour where that
        // theme takes the highlight border or the text colour.
        const CRect rcField(rc.right - 60, rc.top + 2, rc.right - 2, rc.bottom - 2);
        pDC->FillSolidRect(rcField, GetColor(COLOR_WINDOW));
        pDC->Draw3dRect(rcField, bSelected ? clrCaption : GetColor(COLOR_BTNFACE),
            bSelected ? clrCaption : GetColor(COLOR_BTNFACE));
        if (type == ControlTypeComboBox) {
            // The drop button is the last 13 px of the field. In a row ending at 200 the field
            // covers 140 to 198 and the button 185 to 198.
            const CRect rcButton(rcField.right - 13, rcField.top, rcField.right, rcField.bottom);
            if (bSelected)
                DrawStateRectangle(pDC, rcButton, TRUE, FALSE, TRUE, FALSE, FALSE, barTypePopup, barPopup);
            else
                pDC->FillSolidRect(CRect(rcButton.left + 2, rcButton.top + 2, rcButton.right - 2, rcButton.bottom - 2),
                    GetColor(COLOR_BTNFACE));
            DrawExpandArrow(pDC, rcButton, clrCaption);
        }
        rcCaption.right = rcField.left;
    }
    CString strCaption = pControl->GetCaption();
    AdjustCommandListCaption(strCaption);
    CKitFontDC font(pDC, &m_fontRegular);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(clrCaption);
    // Prefix handling is off, so an ampersand still in the string would be printed as a character
    // instead of underlining the next one.
    pDC->DrawText(strCaption, &rcCaption, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    return CSize(c, h);
}

CSize CKitDefaultTheme::DrawTearOffGripper(CDC* pDC, CRect rcGripper, BOOL bSelected, BOOL bDraw)
{
    if (bDraw)
        pDC->FillSolidRect(CRect(rcGripper.left, rcGripper.top, rcGripper.right, rcGripper.bottom - 1),
            GetColor(bSelected ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    // The height is 8 whether drawn or measured. The width of 0 sets no demand, and the fill
    // leaves the last pixel row of the given rectangle unpainted.
    return CSize(0, 8);
}

int CKitDefaultTheme::DrawPopupResizeGripper(CDC* pDC, CRect rcGripper, int nFlags)
{
    return DrawPopupResizeDots(pDC, rcGripper, nFlags);
}

CRect CKitDefaultTheme::GetCommandBarBorders(CKitCommandBar* pBar)
{
    // The rectangle carries four border widths, not coordinates: 3 px on every side of a popup.
    if (pBar->GetType() == barTypePopup)
        return CRect(3, 3, 3, 3);
    return CKitPaintManager::GetCommandBarBorders(pBar);
}

// The cell is as large as a row or the icon plus 4 px, whichever is more: with a row height of 22,
// a 16 px icon gives 22 and a 32 px icon gives 36. DrawPopupBarControl computes its cell width
// with the same formula, so the two must change together.
CSize CKitDefaultTheme::GetPopupBarImageCellSize(CKitCommandBar* pBar)
{
    const CSize sz = pBar->GetIconSize();
    return CSize(std::max<int>(m_nRowHeight, static_cast<int>(sz.cx) + 4), std::max<int>(m_nRowHeight, static_cast<int>(sz.cy) + 4));
}

CSize CKitDefaultTheme::DrawSpecialControl(CDC* pDC, int controlType, CKitControl* pButton, CKitCommandBar* pBar,
    BOOL bDraw, LPVOID lpParam)
{
    // Close glyphs and drop arrows sit on the bar's face: a pushed or hot one
    // gets the face under its 3D edge.
    if (bDraw && pButton != nullptr && (controlType == 2 || controlType == 3) &&
        (pButton->GetPressed() || pButton->GetSelected() || (controlType == 3 && pButton->IsPopupOpen())))
        pDC->FillSolidRect(pButton->GetRect(), GetColor(COLOR_BTNFACE));
    // The base call comes after the fill, so that what it draws lands on top of the fresh face.
    return CKitPaintManager::DrawSpecialControl(pDC, controlType, pButton, pBar, bDraw, lpParam);
}

// Picks the icon variant and offset for a state. The tests run from strongest to weakest:
// disabled, half-checked (2), open popup, checked, pressed, hot, normal.
void CKitDefaultTheme::DrawImage(CDC* pDC, CPoint pt, CSize sz, CKitImageManagerIcon* pImage, BOOL bSelected,
    BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped, BOOL /*bToolBarImage*/)
{
    if (pImage == nullptr)
        return;
    if (!bEnabled) {
        // Embossing needs both conditions: greying switched off and no disabled picture supplied
        // with the image. Otherwise DrawDisabledVariant takes over.
        if (!m_bGrayDisabledIcons && !pImage->HasDisabledIcon()) {
            // Embossed: a light silhouette 1 px down-right under a dark one.
            pImage->DrawMono(pDC, CPoint(pt.x + 1, pt.y + 1), pImage->GetNormalIcon(), sz,
                GetColor(COLOR_BTNHIGHLIGHT));
            // The dark silhouette must follow the light one. It covers most of it and leaves the
            // light edge at the lower right that gives the engraved look.
            pImage->DrawMono(pDC, pt, pImage->GetNormalIcon(), sz, GetColor(COLOR_BTNSHADOW));
        } else {
            DrawDisabledVariant(pDC, pt, sz, pImage);
        }
        return;
    }
    // A checked state of 2 is told apart from plain checked and shown dimmed, until the control is
    // pressed; then it goes through the ordinary checked handling below.
    if (bChecked == 2 && !bPressed) {
        if (pImage->HasDisabledIcon())
            pImage->DrawIconImageScaled(pDC, pt, pImage->GetDisabledIcon(TRUE), sz);
        else
            pImage->DrawMono(pDC, pt, pImage->GetCheckedIcon(), sz, GetColor(COLOR_BTNSHADOW));
        return;
    }
    // An open popup and a checked state win over pressing: only the pressed
    // image itself sinks 1 px.
    const CPoint ptPressed(pt.x + 1, pt.y + 1);
    if (bPopuped)
        pImage->DrawIconImageScaled(pDC, pt, bChecked ? pImage->GetCheckedIcon() : pImage->GetNormalIcon(), sz);
    else if (bChecked)
        pImage->DrawIconImageScaled(pDC, pt, pImage->GetCheckedIcon(), sz);
    else if (bSelected && bPressed)
        pImage->DrawIconImageScaled(pDC, ptPressed, pImage->GetPressedIcon(), sz);
    else if (bSelected || bPressed == 1)
        DrawHotImage(pDC, pt, sz, pImage);
    else if (IsKeyboardState(bPressed))
        pImage->DrawIconImageScaled(pDC, ptPressed, pImage->GetPressedIcon(), sz);
    else if (!bPressed)
        pImage->DrawIconImageScaled(pDC, pt, m_bFadedIcons ? pImage->GetFadedIcon() : pImage->GetNormalIcon(), sz);
}

// Paints the row's background, mark, image and arrow, then lets the base class finish with the
// prepared DC. rcHighlight starts as the whole row and loses the parts that have a look of their
// own, so its fill must wait until the cells are settled.
CSize CKitDefaultTheme::DrawPopupBarControl(CDC* pDC, CKitControl* pControl, BOOL bDraw)
{
    CKitCommandBar* pBar = pControl->GetParent();
    if (!bDraw || pBar == nullptr)
        return CKitPaintManager::DrawPopupBarControl(pDC, pControl, bDraw);
    CKitFontDC font(pDC, GetControlFont(pControl));
    const int type = pControl->GetType();
    // A split button with enabled state 5 is drawn as a disabled row, although the value itself is
    // not zero.
    const BOOL bEnabled = pControl->GetEnabled() != 0 &&
        !(type == ControlTypeSplitButtonPopup && pControl->GetEnabled() == 5);
    const int selected = pControl->GetSelected();
    const int checked = pControl->GetChecked();
    // This flag selects between two layouts: one highlight behind the entire row, or separate
    // treatment of cell, text and arrow.
    const BOOL bWholeRow = m_bThinSplitArrow;
    const CRect rc = pControl->GetRect();
    const CSize szIcon = pBar->GetIconSize();
    CRect rcCell(rc.left, rc.top, rc.left + std::max<int>(m_nRowHeight, static_cast<int>(szIcon.cx) + 4), rc.bottom);
    const CPoint glyphCentre = rcCell.CenterPoint();
    // The mark's square is taken before rcCell may be moved, so with a separate check column the
    // mark stays in the first cell while the image goes to the second.
    const CRect rcGlyph(glyphCentre.x - 10, glyphCentre.y - 10, glyphCentre.x + 10, glyphCentre.y + 10);
    CRect rcHighlight = rc;

    if (pControl->GetRarelyUsed()) {
        pDC->FillSolidRect(rc, GetColor(COLOR_3DLIGHT));
        const int column = GetPopupBarIconColumnWidth(pBar);
        // The icon column is filled again for controls starting inside it, because the light fill
        // of a rarely used item has just covered it. Controls further right do not touch the
        // column.
        if (rc.left < column)
            FillIconColumn(pDC, rc.left - 1, rc.top, column + 1, rc.Height(), TRUE);
    }
    const COLORREF clrText = GetStateTextColor(selected, FALSE, bEnabled, FALSE, FALSE, barTypePopup, barPopup);
    // The whole-row highlight is painted before the check cell and image, which would otherwise
    // disappear under it.
    if (bWholeRow && selected)
        DrawStateRectangle(pDC, rc, selected, FALSE, bEnabled, FALSE, FALSE, barTypePopup, barPopup);
    if (checked) {
        DrawStateRectangle(pDC, rcCell, selected, FALSE, bEnabled, checked, FALSE, barTypePopup, barPopup);
        rcHighlight.left = rcCell.right + 1;
    }
    // With a check column of its own the image takes the next cell, and
    // only the mark shows the checked state.
    const BOOL bCheckColumn = HasSeparateCheckColumn(pBar);
    // The extra pixel keeps a gap between the cells: a check cell from 2 to 24 puts the image cell
    // at 25 to 47.
    if (bCheckColumn)
        rcCell.OffsetRect(rcCell.Width() + 1, 0);
    CKitImageManagerIcon* pImage = pControl->GetStyle() != ButtonStyleCaption && pControl->GetIconId() != 0
        ? pControl->GetImage(szIcon.cx)
        : nullptr;
    if (pImage != nullptr) {
        // The image cell is drawn as a normal bar button, so it rises or sinks beside the
        // highlight. With a check column the checked state is withheld from it, since the mark
        // already shows it.
        if (!bWholeRow)
            DrawStateRectangle(pDC, rcCell, selected, FALSE, bEnabled, bCheckColumn ? 0 : checked, FALSE,
                barTypeNormal, barPopup);
        const CSize sz = FitImageSize(pImage, szIcon.cx, szIcon.cy);
        const CPoint centre = rcCell.CenterPoint();
        DrawImage(pDC, CPoint(centre.x - sz.cx / 2, centre.y - sz.cy / 2), sz, pImage, selected, FALSE, bEnabled,
            checked, FALSE);
        rcHighlight.left = rcCell.right + 1;
    }
    // Without a separate column, an image replaces the mark and its sunken cell is the sign of the
    // checked state.
    if (checked && (pImage == nullptr || bCheckColumn)) {
        const COLORREF clrGlyph = GetColor(bEnabled ? m_nMenuGlyphColor : COLOR_GRAYTEXT);
        if (type == ControlTypeRadioButton)
            DrawRadioMark(pDC, rcGlyph, clrGlyph, bEnabled);
        else
            DrawCheckMark(pDC, rcGlyph, clrGlyph, bEnabled);
    }

    const int arrowWidth = 20;
    const CRect rcArrow(rc.right - arrowWidth, rc.top, rc.right, rc.bottom);
    const BOOL bOpenSplit = type == ControlTypeSplitButtonPopup && bEnabled && selected && pControl->IsPopupOpen();
    // When the submenu of a split item is open, the highlight stops 20 px before the right end,
    // leaving the arrow part free for its sunken edge.
    if (!bWholeRow && selected) {
        if (bOpenSplit)
            rcHighlight.right -= arrowWidth;
        DrawStateRectangle(pDC, rcHighlight, selected, FALSE, bEnabled, FALSE, FALSE, barTypePopup, barPopup);
    }
    COLORREF clrArrow = clrText;
    if (bOpenSplit) {
        DrawSunken(pDC, rcArrow);
        // The sunken arrow part has no highlight behind it in this layout, so the arrow returns
        // from highlight text to the menu glyph colour.
        if (!bWholeRow)
            clrArrow = GetColor(m_nMenuGlyphColor);
    } else if (type == ControlTypeSplitButtonPopup) {
        const COLORREF clrLine = !bEnabled ? clrText : selected ? GetColor(COLOR_BTNSHADOW) : GetColor(m_nMenuGlyphColor);
        pDC->FillSolidRect(rcArrow.left, rc.top + 1, 1, rc.Height() - 2, clrLine);
    }
    if (type == ControlTypePopup || type == ControlTypeButtonPopup || type == ControlTypeSplitButtonPopup) {
        const int y = rc.CenterPoint().y;
        ::DrawTriangle(pDC, CPoint(rc.right - 11, y - 3), CPoint(rc.right - 8, y), CPoint(rc.right - 11, y + 3),
            clrArrow);
    }
    pDC->SetTextColor(clrText);
    pDC->SetBkMode(TRANSPARENT);
    // The base call comes last and receives the text colour, transparent background and font set
    // here. The font object lives until the call has returned.
    return CKitPaintManager::DrawPopupBarControl(pDC, pControl, bDraw);
}

CSize CKitDefaultTheme::DrawComboBoxControl(CDC* pDC, CKitControlComboBox* pComboBox, BOOL bDraw)
{
    CKitCommandBar* pBar = pComboBox->GetParent();
    if (!bDraw || pBar == nullptr)
        return CKitPaintManager::DrawComboBoxControl(pDC, pComboBox, bDraw);
    // On a popup bar the label is drawn as a menu row (which may highlight
    // the whole row), so it goes first and the field is drawn over it.
    const BOOL bPopupBar = pBar->GetType() == barTypePopup;
    if (bPopupBar)
        CKitPaintManager::DrawComboBoxControl(pDC, pComboBox, TRUE);
    const BOOL bEnabled = pComboBox->GetEnabled() != 0;
    CRect F = pComboBox->GetRect();
    F.left += pComboBox->GetLabelWidth();
    // The button is measured from the field's right end. For a field from 100 to 200 and a thumb
    // of 14 it is 186 to 200, and DrawComboDropDownButton then shrinks it to 187 to 198.
    const CRect B(F.right - pComboBox->GetThumbWidth(), F.top, F.right, F.bottom);
    // The fill leaves a 1 px ring for the frame, which is drawn later. A disabled field is not
    // filled, so the bar's background remains visible.
    if (bEnabled)
        pDC->FillSolidRect(CRect(F.left + 1, F.top + 1, F.right - 1, F.bottom - 1), GetEditBackColor(pComboBox));
    if (!bPopupBar)
        DrawFieldIconAndLabel(pDC, pComboBox,
            pComboBox->GetIconId() != 0 ? pComboBox->GetImage(pComboBox->GetIconSize().cx) : nullptr);
    DrawComboDropDownButton(pDC, B, bEnabled, pComboBox->GetSelected(), pComboBox->IsPopupOpen());
    DrawControlEditFrame(pDC, F, bEnabled, pComboBox->GetSelected());
    // The text may run to B.left + 1 because the button's face starts there, 1 px inside its
    // rectangle.
    pComboBox->DrawComboText(pDC, CRect(F.left + 3, F.top + 1, B.left + 1, F.bottom - 1));
    return CSize(0, 0);
}

CSize CKitDefaultTheme::DrawEditControl(CDC* pDC, CKitControlEdit* pEdit, BOOL bDraw)
{
    CKitCommandBar* pBar = pEdit->GetParent();
    if (!bDraw || pBar == nullptr)
        return CKitPaintManager::DrawEditControl(pDC, pEdit, bDraw);
    // On a popup bar the label is a menu row, as a combo box's is.
    const BOOL bPopupBar = pBar->GetType() == barTypePopup;
    if (bPopupBar)
        CKitPaintManager::DrawEditControl(pDC, pEdit, TRUE);
    const BOOL bEnabled = pEdit->GetEnabled() != 0;
    CRect F = pEdit->GetRect();
    F.left += pEdit->GetLabelWidth();
    if (bEnabled)
        pDC->FillSolidRect(CRect(F.left + 1, F.top + 1, F.right - 1, F.bottom - 1), GetEditBackColor(pEdit));
    // The frame follows the fill, and the spin buttons follow the frame since they reach into its
    // inner ring.
    DrawControlEditFrame(pDC, F, bEnabled, pEdit->GetSelected());
    if (pEdit->IsSpinButtonsVisible())
        DrawEditSpinButtons(pDC, pEdit);
    if (!bPopupBar)
        DrawFieldIconAndLabel(pDC, pEdit,
            pEdit->GetIconId() != 0 ? pEdit->GetImage(pEdit->GetIconSize().cx) : nullptr);
    DrawEditBuddyButton(pDC, pEdit);
    return CSize(0, 0);
}

// The frame is two rings. Enabled fields have a face-coloured inner ring, and selection adds a
// sunken edge outside it. Disabled fields have one inner line, highlight by default and shadow
// when bSelected is 2 or 3.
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
            // Fills the pixel column that the inset opened to the left of the button, so that no
            // strip of edit background shows beside an active button.
            pDC->FillSolidRect(rc.left - 1, rc.top, 1, rc.Height(), GetColor(COLOR_BTNFACE));
            DrawSunken(pDC, rc);
            // The arrow moves with the sunken edge, and rcArrow is a separate copy so that the
            // button itself stays in place.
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

// The spin area is 17 px wide and 1 px inside the control: a right edge of 200 gives 182 to 199.
// Being static, it answers without a theme object.
CRect AFXAPI CKitDefaultTheme::GetSpinButtonsRect(CKitControlEdit* pEdit)
{
    const CRect R = pEdit->GetRect();
    return CRect(R.right - 18, R.top + 1, R.right - 1, R.bottom - 1);
}

void CKitDefaultTheme::DrawEditSpinButtons(CDC* pDC, CKitControlEdit* pEdit)
{
    const CRect rc = GetSpinButtonsRect(pEdit);
    // Both halves share this line. For an area from y 1 to 20 it is 10, so the upper button covers
    // 2 to 10 and the lower one 10 to 19; the odd pixel goes to the lower.
    const int centre = (rc.top + rc.bottom) / 2;
    const CRect rcUp(rc.left + 1, rc.top + 1, rc.right - 1, centre);
    const CRect rcDown(rc.left + 1, centre, rc.right - 1, rc.bottom - 1);
    const BOOL bEnabled = pEdit->GetEnabled() != 0;
    if (bEnabled && pEdit->GetSelected()) {
        pDC->FillSolidRect(rc, GetColor(COLOR_BTNFACE));
        // Pressed state 4 means the upper button and 5 the lower. The pushed one has its light and
        // dark edges exchanged and the other stays raised.
        const int pressed = pEdit->GetPressed();
        Draw3dRectangle(pDC, rcUp, pressed == 4 ? COLOR_BTNSHADOW : COLOR_WINDOW,
            pressed == 4 ? COLOR_WINDOW : COLOR_BTNSHADOW);
        Draw3dRectangle(pDC, rcDown, pressed == 5 ? COLOR_BTNSHADOW : COLOR_WINDOW,
            pressed == 5 ? COLOR_WINDOW : COLOR_BTNSHADOW);
    } else if (bEnabled) {
        DrawRectangle(pDC, CRect(rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1), COLOR_WINDOW, COLOR_BTNFACE);
    }
    // Triangles 5 px wide and 3 px high, centred in their halves.
    const COLORREF clr = GetColor(bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    DrawSpinArrows(pDC, rcUp, rcDown, clr);
}
