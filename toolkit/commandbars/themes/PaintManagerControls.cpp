// PaintManagerControls.cpp: how the paint manager measures and draws a
// control — the dispatcher, tool-bar and popup-bar controls, captions beside
// and below images, two-line captions, split buttons, check boxes and radio
// buttons, edit and combo fields, glyph controls and drop-down arrows, and
// the parts the themes share (command-list cells, spin arrows). The
// same code measures (bDraw FALSE) and paints.
#include "toolkit/commandbars/themes/PaintManager.h"

#include <algorithm>

#include "platform/ui/DC.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControlFields.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/themes/PaintManagerMath.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/drawing/ImageManager.h"

namespace {
// Measures and paints command-bar controls with one set of functions: with bDraw FALSE they
// compute a size from fonts, image and button sizes, and with bDraw TRUE they draw into the
// rectangle the control already has. DrawControl sends combo boxes and edits to their own
// functions and the rest by bar type. The tool-bar path picks an image, draws the background, sets
// the text colour and hands the caption to the shared caption functions, which rely on that
// colour. Layout needs the measuring pass first, since for edits and combo boxes it also stores
// label and thumb widths in the control.
int BarTypeOf(CKitControl* pControl)
{
    return pControl->GetParent() != nullptr ? pControl->GetParent()->GetType() : barTypeNormal;
}

// A control without a parent bar is treated as standing on a bar docked at the top, so colour
// lookups get a valid position.
int BarPositionOf(CKitControl* pControl)
{
    return pControl->GetParent() != nullptr ? pControl->GetParent()->GetPosition() : barTop;
}

// Only bars docked left or right turn the layout; any other position, and a control with no
// parent, counts as horizontal.
BOOL IsVerticalBar(CKitControl* pControl)
{
    CKitCommandBar* pBar = pControl->GetParent();
    return pBar != nullptr && (pBar->GetPosition() == barLeft || pBar->GetPosition() == barRight);
}

// A control has an image to look up when it names one: a custom image, an
// icon id, or a command id of its own or of its action.
BOOL NamesImage(CKitControl* pControl)
{
    return pControl->GetIconId() != 0;
}
} // namespace

// ---- the enabled value of split buttons ----

namespace {
// The enabled value the caption is drawn with: a split button's caption
// follows the part it stands on.
BOOL CaptionEnabled(CKitControl* pControl)
{
    // Beyond zero and non-zero, the values 4 and 5 each grey one part of a split button. With the
    // caption below the icon, it lies in the strip GetSplitButtonCommandRect leaves out, so 4
    // greys it; otherwise it lies in the command part and 5 does. Value 4 on a button with the
    // caption beside its icon thus keeps the normal text colour.
    const int enabled = pControl->GetEnabled();
    if (pControl->GetType() == ControlTypeSplitButtonPopup) {
        if (pControl->GetStyle() == ButtonStyleIconAndCaptionBelow)
            return enabled != 4 && enabled != 0;
        return enabled != 5 && enabled != 0;
    }
    return enabled != 0;
}
} // namespace

// ---- the dispatcher ----

CSize CKitPaintManager::DrawControl(CDC* pDC, CKitControl* pControl, BOOL bDraw)
{
    // Fields are picked out before the bar type is looked at, because their functions handle popup
    // bars themselves. The casts depend on the type value matching the control's real class.
    switch (pControl->GetType()) {
    case ControlTypeComboBox:
        return DrawComboBoxControl(pDC, static_cast<CKitControlComboBox*>(pControl), bDraw);
    case ControlTypeEdit:
        return DrawEditControl(pDC, static_cast<CKitControlEdit*>(pControl), bDraw);
    default:
        break;
    }
    // BarTypeOf answers barTypeNormal for a control without a parent, so such a control takes the
    // tool-bar path.
    if (BarTypeOf(pControl) == barTypePopup)
        return DrawPopupBarControl(pDC, pControl, bDraw);
    return DrawToolBarControl(pDC, pControl, bDraw);
}

// ---- states and colours ----

void CKitPaintManager::DrawControlBackground(CDC* pDC, CKitControl* pControl)
{
    // When the ribbon paint manager has drawn the background, the state rectangle must be skipped
    // or it would paint over it.
    if (DrawRibbonGroupBackground(pDC, pControl))
        return;
    // The enabled value is reduced to zero or non-zero here, so a split button with value 4 or 5
    // still gets the background of an enabled control; only its caption is told apart, by
    // CaptionEnabled.
    DrawStateRectangle(pDC, pControl->GetRect(), pControl->GetSelected(), pControl->GetPressed(),
        pControl->GetEnabled() != 0, pControl->GetChecked(), pControl->IsPopupOpen(), BarTypeOf(pControl),
        BarPositionOf(pControl));
}

// Outside popups, check boxes and radio buttons show selection and pressing on their mark and get
// no state background from DrawToolBarControl. Their text therefore takes the colour of the
// unselected state; a highlight text colour could be unreadable on the plain bar.
COLORREF CKitPaintManager::GetControlTextColor(CKitControl* pControl)
{
    const int type = pControl->GetType();
    if ((type == ControlTypeCheckBox || type == ControlTypeRadioButton) && BarTypeOf(pControl) != barTypePopup)
        return GetStateTextColor(FALSE, FALSE, pControl->GetEnabled() != 0, FALSE, FALSE, BarTypeOf(pControl),
            BarPositionOf(pControl));
    return GetStateTextColor(pControl->GetSelected(), pControl->GetPressed(), CaptionEnabled(pControl),
        pControl->GetChecked(), pControl->IsPopupOpen(), BarTypeOf(pControl), BarPositionOf(pControl));
}

COLORREF CKitPaintManager::GetEditBackColor(CKitControl* pControl)
{
    // The system indexes COLOR_WINDOW and COLOR_BTNFACE go through GetColor like the COLOR_KIT
    // ones, not straight to the system.
    return GetColor(pControl->GetEnabled() ? COLOR_WINDOW : COLOR_BTNFACE);
}

CRect CKitPaintManager::GetSplitButtonCommandRect(CKitControl* pButton)
{
    // The command part is the whole rectangle less the drop-down part. On a popup that is a strip
    // at the right; with the caption below the icon it is the caption strip, at the bottom on a
    // horizontal bar and at the left on a vertical one. Otherwise one extra pixel goes too: a
    // button from 0 to 60 with a drop-down width of 12 has a command part ending at 47.
    CRect rc = pButton->GetRect();
    if (BarTypeOf(pButton) == barTypePopup)
        rc.right -= m_nSplitButtonPopupWidth;
    else if (pButton->GetStyle() == ButtonStyleIconAndCaptionBelow) {
        if (IsVerticalBar(pButton))
            rc.left += GetLargeSplitArrowHeight();
        else
            rc.bottom -= GetLargeSplitArrowHeight();
    } else {
        rc.right -= m_nSplitButtonDropDownWidth + 1;
    }
    return rc;
}

// ---- captions ----

CString AFXAPI CKitPaintManager::StripAccessKeys(CString str)
{
    // All ampersands go, including both of a doubled pair, so the result must be drawn with
    // DT_NOPREFIX. Widths are measured on this text because an access-key mark takes no room when
    // drawn.
    str.Remove(L'&');
    return str;
}

void AFXAPI CKitPaintManager::SplitCaption(const CString& strCaption, CString& strFirst, CString& strSecond)
{
    std::wstring first, second;
    // The rule for where to break is in paintmath, which works on std::wstring; this function only
    // converts the strings on the way in and out.
    paintmath::SplitCaption(std::wstring(strCaption.GetString()), &first, &second);
    strFirst = first.c_str();
    strSecond = second.c_str();
}

BOOL CKitPaintManager::IsKeyboardCuesVisible(CKitCommandBar* pBar) const
{
    // -1 leaves it to the bar; 0 never underlines, any other value always.
    if (m_bShowKeyboardCues != -1)
        return m_bShowKeyboardCues != 0;
    // Without a bar to ask, the access keys are underlined.
    return pBar == nullptr || pBar->AreKeyboardCuesShown();
}

void CKitPaintManager::DrawCaptionLine(CDC* pDC, CKitControl* pControl, const CString& strCaption,
    const CString& strStripped, CRect rc, BOOL bVertical, BOOL bCentered)
{
    // Embossing is a highlight-coloured copy drawn 1 px right and down, with the normal text drawn
    // over it. The shadow must come first, and the text colour must be put back before the second
    // draw.
    const BOOL bEmboss = !CaptionEnabled(pControl) && m_bEmbossedDisabledText;
    CString strStrippedCopy = strStripped;
    if (bVertical) {
        // Vertical lines use the stripped text and show no access-key underline. They ignore
        // bCentered, so callers work out the start position themselves, and DT_NOCLIP keeps text
        // whole that runs outside the rectangle it is given.
        if (bEmboss) {
            const COLORREF clr = pDC->SetTextColor(GetColor(COLOR_BTNHIGHLIGHT));
            CRect rcShadow = rc;
            rcShadow.OffsetRect(1, 1);
            pDC->DrawText(strStrippedCopy, &rcShadow, DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
            pDC->SetTextColor(clr);
        }
        pDC->DrawText(strStrippedCopy, &rc, DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
        return;
    }
    if (bEmboss) {
        const COLORREF clr = pDC->SetTextColor(GetColor(COLOR_BTNHIGHLIGHT));
        CRect rcShadow = rc;
        rcShadow.OffsetRect(1, 1);
        // The shadow uses the stripped text even when access keys are shown, so the underline
        // appears only in the top copy.
        pDC->DrawText(strStrippedCopy, &rcShadow,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (bCentered ? DT_CENTER : 0));
        pDC->SetTextColor(clr);
    }
    // Text and format must change together: with cues on, the caption keeps its ampersands and
    // DrawText turns them into underlines; with cues off, the stripped text goes with DT_NOPREFIX.
    const BOOL bCues = IsKeyboardCuesVisible(pControl->GetParent());
    CString strText = bCues ? strCaption : strStripped;
    DrawTextOnGlass(pDC, strText, rc, DT_SINGLELINE | DT_VCENTER | (bCentered ? DT_CENTER : 0) | (bCues ? 0 : DT_NOPREFIX),
        IsControlOnFrameGlass(pControl));
}

CSize CKitPaintManager::DrawCaptionWithArrow(CDC* pDC, CKitControl* pControl, CRect rc, BOOL bDraw,
    BOOL bVertical, BOOL bCentered, BOOL bArrow)
{
    CString strCaption = pControl->GetCaption();
    CString strStripped = StripAccessKeys(strCaption);
    // An empty caption is measured as one space, so it still has the height of a text line and the
    // layout doesn't collapse.
    CSize szText = pDC->GetTextExtent(strStripped.IsEmpty() ? CString(L" ") : strStripped);
    // Measuring adds 10 px for an arrow, or 8 with the thin split arrow. A caption of 40 by 13
    // with an arrow gives 50 by 13, and 13 by 50 on a vertical bar, where width and height trade
    // places.
    if (!bDraw) {
        int w = szText.cx;
        if (bArrow)
            w += m_bThinSplitArrow ? 8 : 10;
        return bVertical ? CSize(szText.cy, w) : CSize(w, szText.cy);
    }
    if (!bVertical) {
        // For centring, the arrow counts as only 5 px, the distance from the end of the text to
        // the arrow's point. In a rectangle from 0 to 100 with 40 px of text, w is 45, the text
        // starts at 27 and ends at 67, and the arrow stands at 72.
        const int w = szText.cx + (bArrow ? 5 : 0);
        if (bCentered)
            rc.left = rc.left + (rc.Width() - w) / 2;
        // The centring is already in rc.left, so the line is drawn left-aligned; passing bCentered
        // on would centre it a second time and part it from its arrow.
        DrawCaptionLine(pDC, pControl, strCaption, strStripped, rc, FALSE, FALSE);
        if (bArrow)
            DrawDropDownArrow(pDC, pControl, CPoint(rc.left + w, rc.CenterPoint().y), pControl->GetSelected(),
                pControl->IsPopupOpen(), pControl->GetEnabled() != 0, FALSE);
    } else {
        // x is the right edge of a text column centred in the rectangle: with a width of 24 and a
        // text height of 14 it lies 5 px in from the right. Along the bar, the text's width runs
        // down from y.
        const int x = rc.right - (rc.Width() - szText.cy + 1) / 2;
        int y = rc.top;
        if (bCentered)
            y = rc.top + (rc.Height() - szText.cx) / 2;
        DrawCaptionLine(pDC, pControl, strCaption, strStripped, CRect(x, y, x + szText.cy, y + szText.cx), TRUE,
            FALSE);
        if (bArrow)
            DrawDropDownArrow(pDC, pControl, CPoint(rc.CenterPoint().x, y + szText.cx + 5),
                pControl->GetSelected(), pControl->IsPopupOpen(), pControl->GetEnabled() != 0, TRUE);
    }
    return CSize(0, 0);
}

CSize CKitPaintManager::LayoutCaptionWithArrow(CDC* pDC, CKitControl* pControl, CRect rc, BOOL bDraw,
    BOOL bArrow, int cx, int cy, BOOL bHasImage)
{
    const BOOL bVertical = IsVerticalBar(pControl);
    // The caption is measured first in both modes, because the size is returned even when drawing.
    // cx and cy are the image cell the caption stands beside or below.
    CSize szText = DrawCaptionWithArrow(pDC, pControl, rc, FALSE, bVertical, FALSE, bArrow);
    if (!bVertical) {
        if (bHasImage) {
            if (bDraw) {
                CRect rcText = rc;
                // The text starts where the image cell ends, or 1 px earlier unless the thin split
                // arrow is in use.
                rcText.left = rc.left + cx - (m_bThinSplitArrow ? 0 : 1);
                DrawCaptionWithArrow(pDC, pControl, rcText, TRUE, FALSE, FALSE, bArrow);
            }
            // Example without the thin arrow: a 40 by 13 text beside a 23 by 22 cell gives 40 + 23
            // + 3 = 66 wide and max(22, 13 + 6) = 22 high.
            return CSize(szText.cx + cx + (m_bThinSplitArrow ? 4 : 3), std::max(cy, static_cast<int>(szText.cy) + 6));
        }
        // With no image, the caption is centred in the whole rectangle and cx has no effect on the
        // width; cy still sets the least height.
        if (bDraw)
            DrawCaptionWithArrow(pDC, pControl, rc, TRUE, FALSE, TRUE, bArrow);
        return CSize(szText.cx + 8, std::max(cy, static_cast<int>(szText.cy) + 6));
    }
    // On a vertical bar the image stands above the caption, so cy is added to the length and cx
    // only sets the least width.
    if (bHasImage) {
        if (bDraw) {
            CRect rcText = rc;
            rcText.top += cy;
            DrawCaptionWithArrow(pDC, pControl, rcText, TRUE, TRUE, FALSE, bArrow);
        }
        return CSize(std::max(cx, static_cast<int>(szText.cx) + 6), szText.cy + cy + 3);
    }
    if (bDraw)
        DrawCaptionWithArrow(pDC, pControl, rc, TRUE, TRUE, TRUE, bArrow);
    return CSize(std::max(cx, static_cast<int>(szText.cx) + 6), szText.cy + 8);
}

CSize CKitPaintManager::DrawTwoLineCaption(CDC* pDC, CKitControl* pControl, CRect rc, BOOL bDraw, BOOL bVertical,
    BOOL bArrow)
{
    CString strCaption = pControl->GetCaption();
    // Unless m_bWrapCaptionBelowText is set, the whole caption stays on the first line and the
    // second is empty, leaving the lower half free for an arrow.
    CString strFirst = strCaption, strSecond;
    if (m_bWrapCaptionBelowText)
        SplitCaption(strCaption, strFirst, strSecond);
    CString strFirstStripped = StripAccessKeys(strFirst), strSecondStripped = StripAccessKeys(strSecond);
    const int w1 = pDC->GetTextExtent(strFirstStripped.IsEmpty() ? CString(L" ") : strFirstStripped).cx;
    int w2 = pDC->GetTextExtent(strSecondStripped.IsEmpty() ? CString(L" ") : strSecondStripped).cx;
    if (!bDraw) {
        // The arrow shares the second line, so its 8 px widen only that line; a longer first line
        // hides them. With lines of 50 and 30 px the width stays 50.
        if (bArrow)
            w2 += 8;
        const int w = std::max(w1, w2);
        // 24 is a fixed thickness for the two lines together. DrawToolBarControl reads only the
        // length along the text and takes the other dimension from the large button size.
        return bVertical ? CSize(24, w) : CSize(w, 24);
    }
    const BOOL bEnabled = pControl->GetEnabled() != 0;
    if (!bVertical) {
        const int mid = (rc.top + rc.bottom) / 2;
        DrawCaptionLine(pDC, pControl, strFirst, strFirstStripped, CRect(rc.left, rc.top, rc.right, mid + 1), FALSE,
            TRUE);
        // The second line and its arrow are centred as one group. With a 60 px rectangle and 30 px
        // of text, the group is 39 wide and starts at 10, and the arrow stands at 45, 5 px after
        // the text.
        const int width = strSecondStripped.IsEmpty() ? 0 : w2 + (bArrow ? 9 : 0);
        const int x = rc.left + (rc.Width() - width) / 2;
        if (!strSecondStripped.IsEmpty())
            DrawCaptionLine(pDC, pControl, strSecond, strSecondStripped, CRect(x, mid, rc.right, rc.bottom), FALSE,
                FALSE);
        if (bArrow) {
            // With no second line, the arrow stands alone in the lower half, 1 px left of the
            // middle.
            const CPoint pt = !strSecondStripped.IsEmpty() ? CPoint(x + w2 + 5, (mid + rc.bottom) / 2)
                                                            : CPoint((rc.left + rc.right) / 2 - 1, (mid + rc.bottom) / 2);
            DrawDropDownArrow(pDC, pControl, pt, pControl->GetSelected(), pControl->IsPopupOpen(), bEnabled, FALSE);
        }
    } else {
        const int mid = (rc.left + rc.right) / 2;
        // Both start positions are centred here because DrawCaptionLine doesn't centre vertical
        // text. The first line is anchored at the right edge and the second at the middle, so the
        // lines follow each other from right to left.
        const int y1 = rc.top + (rc.Height() - w1) / 2;
        DrawCaptionLine(pDC, pControl, strFirst, strFirstStripped, CRect(rc.right, y1, mid, rc.bottom), TRUE, TRUE);
        const int y2 = rc.top + (rc.Height() - w2) / 2;
        if (!strSecondStripped.IsEmpty())
            DrawCaptionLine(pDC, pControl, strSecond, strSecondStripped, CRect(mid, y2, rc.left, rc.bottom), TRUE,
                TRUE);
        if (bArrow)
            DrawDropDownArrow(pDC, pControl, CPoint((rc.left + mid) / 2, y2 + w2 + 5), pControl->GetSelected(),
                pControl->IsPopupOpen(), bEnabled, TRUE);
    }
    return CSize(0, 0);
}

int CKitPaintManager::DrawControlText(CDC* pDC, const CString& strText, CRect rc, UINT nFormat, BOOL bDraw,
    BOOL bSelected, BOOL bEnabled)
{
    nFormat |= DT_SINGLELINE | DT_VCENTER;
    CString strCopy = strText;
    if (!bDraw) {
        // DT_CALCRECT changes the rectangle it is given, so a copy is used. Only the text height
        // returned by DrawText reaches the caller; the computed width is dropped.
        CRect rcCalc = rc;
        return pDC->DrawText(strCopy, &rcCalc, nFormat | DT_CALCRECT);
    }
    // A selected item gets no embossed shadow even when disabled, unlike in DrawCaptionLine, which
    // looks only at the enabled value.
    if (!bEnabled && !bSelected && m_bEmbossedDisabledText) {
        const COLORREF clr = pDC->SetTextColor(GetColor(COLOR_BTNHIGHLIGHT));
        CRect rcShadow = rc;
        rcShadow.OffsetRect(1, 1);
        pDC->DrawText(strCopy, &rcShadow, nFormat);
        pDC->SetTextColor(clr);
    }
    return pDC->DrawText(strCopy, &rc, nFormat);
}

// ---- controls on tool bars, menu bars and other non-popup bars ----

CSize CKitPaintManager::DrawToolBarControl(CDC* pDC, CKitControl* pControl, BOOL bDraw)
{
    CKitFontDC font(pDC, GetControlFont(pControl));
    const int type = pControl->GetType();
    const int style = pControl->GetStyle();
    const BOOL bVertical = IsVerticalBar(pControl);
    // When measuring, the control may have no place yet, so the rectangle is empty and the sizes
    // below must not depend on it.
    CRect rc = bDraw ? pControl->GetRect() : CRect(0, 0, 0, 0);
    const CSize szImageCell = GetControlImageSize(pControl);
    const CSize szButton = pControl->GetButtonSize();
    const int bw = szButton.cx, bh = szButton.cy;

    CKitImageManagerIcon* pImage = nullptr;
    // Caption-only controls show no image, nor do popups of automatic style. For the rest,
    // GetImage can still come back null, and the branches below then lay out the caption alone.
    if (style != ButtonStyleCaption && !(style == ButtonStyleAutomatic && type == ControlTypePopup) &&
        NamesImage(pControl))
        pImage = pControl->GetImage(szImageCell.cx);
    // This runs before pImage is tested, so FitImageSize has to accept a null image.
    const CSize szImage = FitImageSize(pImage, szImageCell.cx, szImageCell.cy);
    const BOOL bCaption = pControl->IsCaptionVisible();
    const BOOL bEnabled = pControl->GetEnabled() != 0;

    CSize szResult(0, 0);
    if (type == ControlTypeCheckBox || type == ControlTypeRadioButton) {
        const BOOL bCheck = type == ControlTypeCheckBox;
        // The mark is measured with all its states off; its size places both the mark and the text
        // and is added to the control's size below.
        CSize szMark = bCheck ? DrawCheckBoxMark(pDC, rc, FALSE, FALSE, FALSE, FALSE, bEnabled)
                              : DrawRadioButtonMark(pDC, rc, FALSE, FALSE, FALSE, FALSE, bEnabled);
        if (bDraw) {
            pDC->SetTextColor(GetControlTextColor(pControl));
            CRect rcMark, rcText = rc;
            if (bVertical) {
                // The mark stands 3 px in from the edge and the text starts 2 px after it. A 13 px
                // mark covers 3 to 16 and the text starts at 18, which matches the 5 px added to
                // the mark when the size is worked out.
                rcMark.SetRect(rc.CenterPoint().x - szMark.cx / 2, rc.top + 3, rc.CenterPoint().x - szMark.cx / 2 + szMark.cx,
                    rc.top + 3 + szMark.cy);
                rcText.top = rc.top + 3 + szMark.cy + 2;
            } else {
                rcMark.SetRect(rc.left + 3, rc.CenterPoint().y - szMark.cy / 2, rc.left + 3 + szMark.cx,
                    rc.CenterPoint().y - szMark.cy / 2 + szMark.cy);
                rcText.left = rc.left + szMark.cx + 5;
            }
            if (bCheck)
                DrawCheckBoxMark(pDC, rcMark, TRUE, pControl->GetSelected(), pControl->GetPressed(),
                    pControl->GetChecked(), bEnabled);
            else
                DrawRadioButtonMark(pDC, rcMark, TRUE, pControl->GetSelected(), pControl->GetPressed(),
                    pControl->GetChecked(), bEnabled);
            LayoutCaptionWithArrow(pDC, pControl, rcText, TRUE, FALSE, 22, bh, FALSE);
            // Selected values 2 and 3 add a focus rectangle around the whole control. The text and
            // background colours are set for it and then restored, so that later drawing on this
            // DC isn't affected.
            if (pControl->GetSelected() == 2 || pControl->GetSelected() == 3) {
                const COLORREF clrText = pDC->SetTextColor(GetColor(COLOR_BTNTEXT));
                const COLORREF clrBack = pDC->SetBkColor(GetColor(COLOR_BTNFACE));
                pDC->DrawFocusRect(rc);
                pDC->SetTextColor(clrText);
                pDC->SetBkColor(clrBack);
            }
        }
        szResult = LayoutCaptionWithArrow(pDC, pControl, rc, FALSE, FALSE, 22, bh, FALSE);
        if (bVertical)
            szResult.cy += szMark.cy + 5;
        else
            szResult.cx += szMark.cx + 5;
        {
            int cx = szResult.cx, cy = szResult.cy;
            GetControlSize(pControl, cx, cy, bVertical);
            return CSize(cx, cy);
        }
    }

    if (bDraw) {
        // A split button has a frame of two parts instead of the plain state rectangle, and
        // background suppression is not consulted for it. The ribbon still has the first say.
        if (type == ControlTypeSplitButtonPopup) {
            if (!DrawRibbonGroupBackground(pDC, pControl))
                DrawSplitButtonFrame(pDC, pControl, rc);
        } else if (!pControl->IsBackgroundSuppressed())
            DrawControlBackground(pDC, pControl);
        // The caption functions draw with whatever text colour the DC holds, so it has to be set
        // before any of the branches below.
        pDC->SetTextColor(GetControlTextColor(pControl));
    }
    const BOOL bArrow = type == ControlTypePopup || type == ControlTypeButtonPopup ||
        type == ControlTypeSplitButtonPopup;
    // On glass an image is drawn opaque: drawn as on a plain face, its
    // pixels would keep the glass's transparency and vanish.
    const BOOL bOnGlass = bDraw && IsControlOnFrameGlass(pControl);
    // The image object carries the drawing mode as a field, so it is set just for this call and
    // put back after; otherwise the glass setting would stay with the image wherever it is drawn
    // next. Call it only with an image present.
    auto drawImage = [&](CPoint pt, CSize sz) {
        const BOOL bComposited = pImage->m_bDrawComposited;
        pImage->m_bDrawComposited = bOnGlass;
        DrawImage(pDC, pt, sz, pImage, pControl->GetSelected(), pControl->GetPressed(), bEnabled,
            pControl->GetChecked(), pControl->IsPopupOpen(), TRUE);
        pImage->m_bDrawComposited = bComposited;
    };

    if (style == ButtonStyleIconAndCaptionBelow) {
        const int a = GetLargeSplitArrowHeight();
        paintmath::Size large = paintmath::LargeButtonSize(GetButtonHeight(), szImageCell.cy, a, m_nEditHeight);
        int W = large.cx, H = large.cy;
        // The large size is worked out for a horizontal bar; on a vertical bar the same button
        // lies on its side.
        if (bVertical)
            std::swap(W, H);
        if (bDraw) {
            const CSize szScaled(CDpiHelper::ScaleX(szImage.cx), CDpiHelper::ScaleY(szImage.cy));
            if (pImage != nullptr) {
                // The image stands clear of the caption strip of thickness a: 3 px from the top
                // with the strip at the bottom, or just right of the strip on a vertical bar,
                // where the strip is at the left.
                if (!bVertical)
                    drawImage(CPoint(rc.CenterPoint().x - szScaled.cx / 2, rc.top + 3), szScaled);
                else
                    drawImage(CPoint(rc.left + a + 4, rc.CenterPoint().y - szScaled.cy / 2), szScaled);
            }
            if (!bVertical)
                DrawTwoLineCaption(pDC, pControl, CRect(rc.left, rc.bottom - a - 1, rc.right, rc.bottom - 1), TRUE,
                    FALSE, bArrow);
            else
                DrawTwoLineCaption(pDC, pControl, CRect(rc.left, rc.top, rc.left + a, rc.bottom), TRUE, TRUE, bArrow);
        }
        CSize szCaption = DrawTwoLineCaption(pDC, pControl, rc, FALSE, bVertical, bArrow);
        // A long caption stretches the button along the text direction only; the large button size
        // stays the minimum.
        if (!bVertical)
            W = std::max(W, static_cast<int>(szCaption.cx) + 5);
        else
            H = std::max(H, static_cast<int>(szCaption.cy) + 6);
        szResult = CSize(W, H);
    } else if (pControl->GetParent() != nullptr && pControl->GetParent()->GetShowTextBelowIcons() &&
               pImage != nullptr) {
        // This font takes the place of the control's font for the rest of the branch, so the
        // caption is measured and drawn with the same one, bold for a default item.
        CKitFontDC fontBelow(pDC, pControl->IsDefaultItem() ? &m_fontRegularBold : &m_fontRegular);
        const int buttonHeight = bh;
        if (bDraw) {
            CRect rcButton = rc;
            if (type == ControlTypeSplitButtonPopup)
                rcButton.right -= m_nSplitButtonDropDownWidth;
            drawImage(CPoint(rcButton.CenterPoint().x - szImage.cx / 2, rcButton.top + 4), szImage);
            // The caption starts 4 px above the bottom of the normal button height, closing up to
            // the image. A split button's drop-down strip is left out of the centring.
            DrawCaptionWithArrow(pDC, pControl, CRect(rcButton.left, rcButton.top + buttonHeight - 4, rcButton.right,
                rcButton.bottom), TRUE, FALSE, TRUE, type == ControlTypePopup);
        }
        CSize szCaption = DrawCaptionWithArrow(pDC, pControl, rc, FALSE, FALSE, TRUE, type == ControlTypePopup);
        const int height = buttonHeight + szCaption.cy;
        int width = std::max(bw, static_cast<int>(szCaption.cx) + 10);
        if (type == ControlTypeSplitButtonPopup)
            width += m_nSplitButtonDropDownWidth;
        // The button is kept at least as wide as it is high. With a 23 by 22 button and a 10 by 13
        // caption, the height is 35 and the width grows from 23 to 35.
        szResult = CSize(std::max(width, height), height);
    } else {
        if (bDraw && pImage != nullptr) {
            const CSize szScaled(CDpiHelper::ScaleX(szImage.cx), CDpiHelper::ScaleY(szImage.cy));
            CPoint pt = bVertical ? CPoint(rc.CenterPoint().x - szScaled.cx / 2, rc.top + 3)
                                  : CPoint(rc.left + 3, rc.CenterPoint().y - szScaled.cy / 2);
            // An image with no caption is centred in the button. Popups without a caption and
            // split buttons are put back to 3 px from the left, because the arrow needs the room
            // at the right.
            if ((type == ControlTypeButton || type == ControlTypeButtonPopup) && !bCaption)
                pt = CPoint(rc.CenterPoint().x - szScaled.cx / 2, rc.CenterPoint().y - szScaled.cy / 2);
            if ((type == ControlTypePopup && !bCaption) || type == ControlTypeSplitButtonPopup)
                pt.x = rc.left + 3;
            drawImage(pt, szScaled);
        }
        const BOOL bHasImage = pImage != nullptr;
        switch (type) {
        case ControlTypeButton:
        case ControlTypeButtonPopup:
        case ControlTypeLabel:
        case ControlTypeCheckBox:
        case ControlTypeGallery:
            if (bCaption)
                szResult = LayoutCaptionWithArrow(pDC, pControl, rc, bDraw, FALSE, bHasImage ? bw : 22, bh, bHasImage);
            else
                szResult = CSize(bw, bh);
            break;
        case ControlTypePopup: {
            const BOOL bMenuBar = BarTypeOf(pControl) == barTypeMenuBar;
            if (bHasImage && bCaption) {
                // Popups on a menu bar show no arrow; on other bars the arrow follows the caption.
                szResult = LayoutCaptionWithArrow(pDC, pControl, rc, bDraw, !bMenuBar, bw, bh, TRUE);
            } else if (bHasImage) {
                if (bDraw)
                    DrawDropDownArrow(pDC, pControl, CPoint(rc.right - 7, rc.CenterPoint().y),
                        pControl->GetSelected(), pControl->IsPopupOpen(), bEnabled, FALSE);
                // Seven pixels are added for the arrow, drawn 7 px from the right edge: a button
                // height of 22 gives a width of 29 and puts the arrow at 22.
                szResult = CSize(bh + 7, bh);
            } else {
                if (bDraw)
                    DrawCaptionWithArrow(pDC, pControl, rc, TRUE, bVertical, TRUE, !bMenuBar);
                // The size includes room for an arrow even on a menu bar, where none is drawn, so
                // a 40 px caption takes 40 + 10 + 6 = 56 px without the thin arrow.
                CSize sz = DrawCaptionWithArrow(pDC, pControl, rc, FALSE, bVertical, TRUE, TRUE);
                szResult = CSize(sz.cx + 6, sz.cy + 6);
            }
            break;
        }
        case ControlTypeSplitButtonPopup: {
            const int cellW = bHasImage ? bw : 22, cellH = bHasImage ? bh : 22;
            if (bCaption) {
                // The caption is laid out in the command part only, and the drop-down width is
                // added back to the result. With a 66 px command part and a drop-down width of 12,
                // the button is 78 wide.
                CRect rcCaption = rc;
                rcCaption.right -= m_nSplitButtonDropDownWidth;
                szResult = LayoutCaptionWithArrow(pDC, pControl, rcCaption, bDraw, FALSE, cellW, cellH, bHasImage);
                szResult.cx += m_nSplitButtonDropDownWidth;
            } else {
                szResult = CSize(bw + m_nSplitButtonDropDownWidth, bh);
            }
            break;
        }
        default:
            szResult = CSize(0, 0);
            break;
        }
    }
    int cx = szResult.cx, cy = szResult.cy;
    // cx and cy are passed by reference so GetControlSize can change the natural size; the
    // returned size must be read after this call.
    GetControlSize(pControl, cx, cy, bVertical);
    return CSize(cx, cy);
}

// ---- controls on popup bars ----

CSize CKitPaintManager::DrawPopupBarControl(CDC* pDC, CKitControl* pControl, BOOL bDraw)
{
    // Only text is drawn here, in the text colour the DC already has: the background, the icon and
    // the colour are up to the caller.
    CKitCommandBar* pBar = pControl->GetParent();
    CKitFontDC font(pDC, GetControlFont(pControl));
    const CSize szCell = pBar != nullptr ? GetPopupBarImageCellSize(pBar) : CSize(m_nRowHeight + 4, m_nRowHeight);
    // The gutter is the icon column less 1 px; without a bar there is no column and the text
    // starts at the left padding.
    int gutter = pBar != nullptr ? GetPopupBarIconColumnWidth(pBar) - 1 : 0;
    const int type = pControl->GetType();
    int cellHeight = szCell.cy;
    if (type == ControlTypeLabel) {
        // A caption-only label shows no image even when it has one.
        const BOOL bShowsImage = pControl->GetStyle() != ButtonStyleCaption && pControl->GetIconId() != 0 &&
            pControl->GetImage(0) != nullptr;
        // A label without an image moves left over the icon column, unless the look keeps label
        // text in line with the items.
        if (!m_bOffsetPopupLabelText && !bShowsImage)
            gutter = 0;
        if (pControl->GetStyle() == ButtonStyleCaption)
            cellHeight = m_nRowHeight;
    }
    CRect rc = bDraw ? pControl->GetRect() : CRect(0, 0, 0, 0);
    // With a column of 25 and a padding of 8, the gutter is 24 and the text starts 32 px from the
    // left. Shortcuts are right-aligned and end 19 px before the right edge.
    CRect rcText(rc.left + gutter + m_nPopupBarTextPadding, rc.top, rc.right, rc.bottom);
    CRect rcShortcut(rc.left + gutter + 8, rc.top, rc.right - 19, rc.bottom);
    CString strShortcut = pControl->GetShortcutText();
    const BOOL bCues = IsKeyboardCuesVisible(pBar);
    CString strCaption = pControl->GetCaption();
    if (!bCues)
        strCaption = StripAccessKeys(strCaption);
    const UINT nFormat = DT_END_ELLIPSIS | (bCues ? 0 : DT_NOPREFIX);
    const BOOL bEnabled = pControl->GetEnabled() != 0;
    const BOOL bSelected = pControl->GetSelected() != 0;

    CSize szShortcut(0, 0);
    if (type == ControlTypeButton && !strShortcut.IsEmpty()) {
        szShortcut = pDC->GetTextExtent(strShortcut);
        // The caption gives up the shortcut's width plus its 19 px margin, so a long caption ends
        // in an ellipsis before the shortcut. With the right edge at 200 and a 40 px shortcut, the
        // caption stops at 141, where the shortcut begins.
        rcText.right -= szShortcut.cx + 19;
    }
    CString strDescription = pControl->GetDescription();
    if (pControl->GetStyle() == ButtonStyleCaptionAndDescription && !strDescription.IsEmpty()) {
        // The line height is taken before the bold font is selected, and it sets the height of the
        // caption band above the description.
        const int lineHeight = pDC->GetTextExtent(CString(L" ")).cy;
        CSize szCaption;
        {
            // The bold font is limited to this block, so the description is measured with the
            // control's own font again; szCaption is declared outside because the size needs it.
            CKitFontDC bold(pDC, &m_fontRegularBold);
            szCaption = pDC->GetTextExtent(StripAccessKeys(strCaption));
            if (bDraw) {
                CRect rcCaption = rcText;
                rcCaption.bottom = rc.top + lineHeight + 10;
                DrawControlText(pDC, strCaption, rcCaption, nFormat, TRUE, bSelected, bEnabled);
                if (type == ControlTypeButton && !strShortcut.IsEmpty()) {
                    CRect rcKey = rcShortcut;
                    rcKey.bottom = rcCaption.bottom;
                    DrawControlText(pDC, strShortcut, rcKey, DT_RIGHT | nFormat, TRUE, bSelected, bEnabled);
                }
                CKitFontDC regular(pDC, &m_fontRegular);
                // The description starts 2 px inside the caption band, which has spare height, and
                // wraps within the rest of the item.
                CRect rcDescription(rcCaption.left, rcCaption.bottom - 2, rc.right - 10, rc.bottom);
                pDC->DrawText(strDescription, &rcDescription, DT_WORDBREAK | DT_NOPREFIX);
            }
        }
        const int d = pDC->GetTextExtent(strDescription).cx;
        // The item is sized for a description broken over about two lines: half its one-line
        // width, and the height of a sample text of two lines.
        CRect rcTwoLines(0, 0, (d + 20) / 2, 0);
        CString strTwo(L"1\n2");
        pDC->DrawText(strTwo, &rcTwoLines, DT_CALCRECT | DT_WORDBREAK);
        // The wider of half the description and the caption with its shortcut wins. A 300 px
        // description with a padding of 8 and a gutter of 24 needs 150 + 8 + 24 + 32 = 214 px.
        const int width = std::max(d / 2 + m_nPopupBarTextPadding + gutter + 32,
            static_cast<int>(szCaption.cx + szShortcut.cx) + m_nPopupBarTextPadding + gutter + 32);
        const int height = std::max(static_cast<int>(szCaption.cy) + rcTwoLines.Height() + 19, cellHeight);
        int cx = width, cy = height;
        GetControlSize(pControl, cx, cy, FALSE);
        return CSize(cx, cy);
    }
    CRect rcCalc = rcText;
    if (bDraw) {
        DrawControlText(pDC, strCaption, rcText, nFormat, TRUE, bSelected, bEnabled);
        if (type == ControlTypeButton && !strShortcut.IsEmpty())
            DrawControlText(pDC, strShortcut, rcShortcut, DT_RIGHT | nFormat, TRUE, bSelected, bEnabled);
    }
    CString strMeasure = strCaption;
    CSize szCaption = pDC->GetTextExtent(StripAccessKeys(strMeasure));
    // The 32 px cover the margins around the shortcut and at the right. A 100 px caption with a 40
    // px shortcut, a padding of 8 and a gutter of 24 makes the item 204 wide.
    int cx = szCaption.cx + szShortcut.cx + m_nPopupBarTextPadding + gutter + 32;
    int cy = cellHeight;
    (void)rcCalc;
    GetControlSize(pControl, cx, cy, FALSE);
    return CSize(cx, cy);
}

// ---- edit and combo fields ----

void CKitPaintManager::DrawFieldIconAndLabel(CDC* pDC, CKitControlEdit* pField, CKitImageManagerIcon* pImage)
{
    // A caption style shows the label as well as the field's own setting.
    DrawFieldIconAndLabel(pDC, pField, pField->IsCaptionVisible(), pField->IsIconShownInField() ? pImage : nullptr);
}

// A combo box has its own label setting, so its caption style isn't consulted here as it is for an
// edit.
void CKitPaintManager::DrawFieldIconAndLabel(CDC* pDC, CKitControlComboBox* pField, CKitImageManagerIcon* pImage)
{
    DrawFieldIconAndLabel(pDC, pField, pField->GetShowLabel(), pField->IsIconShownInField() ? pImage : nullptr);
}

void CKitPaintManager::DrawFieldIconAndLabel(CDC* pDC, CKitControl* pField, BOOL bShowLabel,
    CKitImageManagerIcon* pImage)
{
    CRect rc = pField->GetRect();
    int labelLeft = rc.left + 2;
    if (pImage != nullptr) {
        const CSize sz = FitImageSize(pImage, pField->GetIconSize().cx, pField->GetIconSize().cy);
        // The icon is drawn unselected and unpressed, so on a bar only the enabled state changes
        // its look; the label colour below follows the same rule.
        DrawImage(pDC, CPoint(rc.left + 3, rc.CenterPoint().y - sz.cy / 2), sz, pImage, FALSE, FALSE,
            pField->GetEnabled() != 0, FALSE, FALSE, TRUE);
        // The label follows the icon with a 6 px gap: a 16 px icon puts it 25 px from the left
        // instead of 2.
        labelLeft = rc.left + 3 + sz.cx + 6;
    }
    if (bShowLabel) {
        CKitFontDC font(pDC, &m_fontRegular);
        pDC->SetTextColor(GetStateTextColor(FALSE, FALSE, pField->GetEnabled() != 0, FALSE, FALSE,
            BarTypeOf(pField), BarPositionOf(pField)));
        DrawCaptionWithArrow(pDC, pField, CRect(labelLeft, rc.top, rc.right, rc.bottom), TRUE, FALSE, FALSE, FALSE);
    }
}

CSize CKitPaintManager::DrawComboBoxControl(CDC* pDC, CKitControlComboBox* pComboBox, BOOL bDraw)
{
    CKitCommandBar* pBar = pComboBox->GetParent();
    const BOOL bPopup = pBar != nullptr && pBar->GetType() == barTypePopup;
    CKitImageManagerIcon* pImage =
        pComboBox->IsIconShownInField() ? pComboBox->GetImage(pComboBox->GetIconSize().cx) : nullptr;
    if (bDraw) {
        // On a popup the label is drawn like any other item's text, in line with the items around
        // it.
        if (bPopup)
            return DrawPopupBarControl(pDC, pComboBox, TRUE);
        DrawFieldIconAndLabel(pDC, pComboBox, pImage);
        return CSize(0, 0);
    }
    CString strCaption = StripAccessKeys(pComboBox->GetCaption());
    // A height fixed by the look wins. Otherwise it comes from the icon font, with 20 as the
    // floor: a text height of 15 gives 22, and one of 12 gives 20.
    int c = m_nEditHeight;
    if (c <= 0) {
        CKitFontDC font(pDC, m_fontIcon.GetFont());
        const int textHeight = pDC->GetTextExtent(CString(L" ")).cy;
        c = textHeight >= 13 ? textHeight + 7 : 20;
    }
    // The thumb is scaled from the field's own height, before a label or a button height can raise
    // it. A height of 20 gives 13 + 1 = 14, lifted to the minimum of 15; a height of 28 gives 19.
    pComboBox->SetThumbWidth(std::max(::MulDiv(c, 9, 14) + 1, 15));
    if (pComboBox->GetShowLabel() && m_nEditHeight <= 0) {
        CKitFontDC font(pDC, &m_fontRegular);
        c = std::max(c, static_cast<int>(pDC->GetTextExtent(CString(L" ")).cy) + 7);
    }
    int t;
    {
        // The label may use a different font from the field, so its width is measured in the
        // regular font it is drawn with.
        CKitFontDC font(pDC, &m_fontRegular);
        t = pDC->GetTextExtent(strCaption).cx + 5;
    }
    if (bPopup) {
        const int column = GetPopupBarIconColumnWidth(pBar);
        // The stored label width tells the control where its field begins; on a popup it also
        // spans the icon column and the text padding. The control's width gets the column added,
        // so the field keeps its room.
        pComboBox->SetLabelWidth(column + m_nPopupBarTextPadding + t);
        return CSize(column + pComboBox->GetWidth(), c);
    }
    const int b = pImage != nullptr ? pComboBox->GetIconSize().cx + 4 : 0;
    // With an icon, the row grows to the bar's button height when that is larger, in line with the
    // buttons beside it.
    if (pImage != nullptr && pBar != nullptr && pBar->GetButtonSize().cy >= c)
        c = pBar->GetButtonSize().cy;
    pComboBox->SetLabelWidth(pComboBox->GetShowLabel() ? b + t : b);
    return CSize(pComboBox->GetWidth(), c);
}

CSize CKitPaintManager::DrawEditControl(CDC* pDC, CKitControlEdit* pEdit, BOOL bDraw)
{
    CKitCommandBar* pBar = pEdit->GetParent();
    const BOOL bPopup = pBar != nullptr && pBar->GetType() == barTypePopup;
    CKitImageManagerIcon* pImage = pEdit->IsIconShownInField() ? pEdit->GetImage(pEdit->GetIconSize().cx) : nullptr;
    if (bDraw) {
        if (bPopup)
            return DrawPopupBarControl(pDC, pEdit, TRUE);
        DrawFieldIconAndLabel(pDC, pEdit, pImage);
        return CSize(0, 0);
    }
    // This follows the combo box's measuring, but there is no thumb to size and no floor of 20: a
    // text height of 12 gives 19.
    CString strCaption = StripAccessKeys(pEdit->GetCaption());
    int c = m_nEditHeight;
    if (c <= 0) {
        CKitFontDC font(pDC, m_fontIcon.GetFont());
        c = pDC->GetTextExtent(CString(L" ")).cy + 7;
    }
    if (pEdit->IsCaptionVisible() && m_nEditHeight <= 0) {
        CKitFontDC font(pDC, &m_fontRegular);
        c = std::max(c, static_cast<int>(pDC->GetTextExtent(CString(L" ")).cy) + 7);
    }
    int t;
    {
        CKitFontDC font(pDC, &m_fontRegular);
        t = pDC->GetTextExtent(strCaption).cx + 5;
    }
    if (bPopup) {
        const int column = GetPopupBarIconColumnWidth(pBar);
        pEdit->SetLabelWidth(column + m_nPopupBarTextPadding + t);
        return CSize(column + pEdit->GetWidth(), c);
    }
    const int b = pImage != nullptr ? pEdit->GetIconSize().cx + 4 : 0;
    // The height is compared with the edit's own button size, where a combo box asks its bar.
    if (pImage != nullptr && pEdit->GetButtonSize().cy >= c)
        c = pEdit->GetButtonSize().cy;
    // On a bar the label width is the icon's share plus the caption when shown; an edit with
    // neither starts its field at the left edge.
    pEdit->SetLabelWidth(pEdit->IsCaptionVisible() ? b + t : b);
    return CSize(pEdit->GetWidth(), c);
}

// ---- glyphs and arrows ----

void AFXAPI CKitPaintManager::CreateGlyphFont(CDC* pDC, CFont& font)
{
    LOGFONT lf = {};
    lf.lfHeight = paintmath::GlyphFontHeight(pDC->GetDeviceCaps(LOGPIXELSX), pDC->GetDeviceCaps(LOGPIXELSY));
    // Marlett is a symbol font; without this character set, the font mapper could choose an
    // ordinary text font and the glyphs would show as letters.
    lf.lfCharSet = SYMBOL_CHARSET;
    lstrcpynW(lf.lfFaceName, L"Marlett", LF_FACESIZE);
    font.CreateFontIndirect(&lf);
}

void CKitPaintManager::DrawGlyphControl(CDC* pDC, CKitControl* pControl)
{
    CFont font;
    CreateGlyphFont(pDC, font);
    // The guard must be declared after the font: locals are destroyed in reverse order, so the
    // font leaves the DC before it is deleted.
    CKitFontDC fontDC(pDC, &font);
    DrawControlBackground(pDC, pControl);
    pDC->SetTextColor(GetControlTextColor(pControl));
    CRect rc = pControl->GetRect();
    CString strCaption = pControl->GetCaption();
    // The caption is text in the glyph font, so its characters choose which symbol appears.
    pDC->DrawText(strCaption, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CKitPaintManager::DrawDropDownArrow(CDC* pDC, CKitControl* /*pControl*/, CPoint pt, BOOL bSelected,
    BOOL bPopuped, BOOL bEnabled, BOOL bVert)
{
    // The colour is that of a normal bar docked at the top, whatever bar the control is on, and
    // pressed and checked states don't change it.
    const COLORREF clr = GetStateTextColor(bSelected, FALSE, bEnabled, FALSE, bPopuped, barTypeNormal, barTop);
    // pt lies on the arrow's centre line. For (50, 10) the downward arrow has its base from 48 to
    // 52 at y 9 and its tip at y 11; on a vertical bar the arrow points left, with its tip at pt
    // itself.
    if (bVert)
        ::DrawTriangle(pDC, CPoint(pt.x + 2, pt.y - 2), CPoint(pt.x + 2, pt.y + 2), CPoint(pt.x, pt.y), clr);
    else
        ::DrawTriangle(pDC, CPoint(pt.x - 2, pt.y - 1), CPoint(pt.x + 2, pt.y - 1), CPoint(pt.x, pt.y + 1), clr);
}

// ---- parts the themes share ----

CSize CKitPaintManager::CommandListImageSize(CKitControl* pControl) const
{
    // A null control, or one without a collection or a site, falls through to the small icon size.
    CKitControls* pControls = pControl != nullptr ? pControl->GetControls() : nullptr;
    CKitCommandBarSite* pSite = pControls != nullptr ? pControls->GetSite() : nullptr;
    if (pSite != nullptr) {
        const SIZE sz = pSite->GetOptions()->szPopupIcons;
        // One non-zero dimension is enough for the site's size to count, and it is then used as it
        // stands.
        if (sz.cx != 0 || sz.cy != 0)
            return CSize(sz);
    }
    return GetIconSize(FALSE);
}

CSize CKitPaintManager::CommandListItemSize(CKitControl* pControl) const
{
    const CSize szImage = CommandListImageSize(pControl);
    // The row height sets the minimum for both dimensions. With a row height of 22, a 16 px image
    // gives a 26 by 22 cell, and a 24 px image gives 28 by 30.
    return CSize(std::max(m_nRowHeight + 4, static_cast<int>(szImage.cx) + 4),
        std::max<int>(m_nRowHeight, static_cast<int>(szImage.cy) + 6));
}

void AFXAPI CKitPaintManager::DrawSpinArrows(CDC* pDC, const CRect& rcUp, const CRect& rcDown, COLORREF clr)
{
    // Each arrow is 4 px wide at its base and 2 px high around the centre of its half: with the
    // upper centre at y 5, the base is at 6 and the tip at 4; the lower arrow is its mirror image.
    const CPoint up = rcUp.CenterPoint(), down = rcDown.CenterPoint();
    ::DrawTriangle(pDC, CPoint(up.x - 2, up.y + 1), CPoint(up.x + 2, up.y + 1), CPoint(up.x, up.y - 1), clr);
    ::DrawTriangle(pDC, CPoint(down.x - 2, down.y - 1), CPoint(down.x + 2, down.y - 1), CPoint(down.x, down.y + 1),
        clr);
}
