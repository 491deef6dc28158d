// RibbonThemeFields.cpp: the ribbon look's controls beyond the state boxes
// (see RibbonTheme.h): text colours on the ribbon bar, combo and edit fields
// with their drop-down and spin pictures, the bars' expand button and the
// floating caption's dots on glass.
#include "toolkit/ribbon/themes/RibbonTheme.h"

#include "platform/ui/DC.h"
#include "platform/ui/Wnd.h"
#include "toolkit/commandbars/CommandBarDefs.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControlFields.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/drawing/ModuleServices.h"
#include "toolkit/drawing/ResourceImages.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"

namespace {

// Stands for "no colour". All its bits are set, while RGB() leaves the top byte zero, so no colour
// built with RGB() can be mistaken for it.
const COLORREF kUnset = COLORREF(-1);
const COLORREF kMagenta = RGB(255, 0, 255);
const int kColorEditBorder = 53;
const int kColorDisabledBarText = 60;

// The combo and edit code uses this to give a disabled field the normal border instead of the
// disabled one while its selection value is 2 or 3.
BOOL IsKeyboardSelection(int nSelected)
{
    return nSelected == 2 || nSelected == 3;
}

// A picture band at its own size, centred in rc.
void DrawBandCentred(CKitResourceImage* pImage, CDC* pDC, const CRect& rc, int nState, int nCount, DWORD dwAlpha)
{
    const CRect rcSrc = pImage->GetStateRect(nState, nCount);
    // A band larger than rc makes the half negative and hangs over on both sides. In a rect 17
    // wide, a band 9 wide starts (17 - 9) / 2 = 4 pixels in.
    const int left = rc.left + (rc.Width() - rcSrc.Width()) / 2;
    const int top = rc.top + (rc.Height() - rcSrc.Height()) / 2;
    pImage->DrawPartAlpha(pDC, CRect(left, top, left + rcSrc.Width(), top + rcSrc.Height()), rcSrc,
        CRect(0, 0, 0, 0), kMagenta, dwAlpha);
}

} // namespace

// ---- glass ----

BOOL CKitRibbonTheme::IsBarOnGlass(CKitCommandBar* pBar)
{
    // The ribbon bar's own glass is its caption band only, which its paint
    // manager knows (IsControlOnGlass asks it).
    if (pBar == nullptr || pBar->GetPosition() != barTop || dynamic_cast<CKitRibbonBar*>(pBar) != nullptr)
        return FALSE;
    CKitCommandBarSite* pSite = pBar->GetSite();
    return pSite != nullptr && pSite->IsFrameThemed();
}

// Two tests in turn: first the whole bar, then, for a ribbon bar, its paint manager's answer for
// this one control. A control without a parent bar passes through both as null and ends as FALSE.
BOOL CKitRibbonTheme::IsControlOnGlass(CKitControl* pControl)
{
    CKitCommandBar* pBar = pControl->GetParent();
    if (IsBarOnGlass(pBar))
        return TRUE;
    auto* pRibbon = dynamic_cast<CKitRibbonBar*>(pBar);
    CKitRibbonPaintManager* pRibbonPaintManager = pRibbon != nullptr ? pRibbon->GetRibbonPaintManager() : nullptr;
    return pRibbonPaintManager != nullptr && pRibbonPaintManager->IsControlOnGlass(pControl);
}

// ---- text colours and backgrounds ----

void CKitRibbonTheme::DrawControlBackground(CDC* pDC, CKitControl* pControl)
{
    CKitPaintManager::DrawControlBackground(pDC, pControl);
}

// Decides only for controls that sit on a ribbon bar outside any group; the rest get the base
// colour. Order matters: an enabled control in its plain state gets the glass or ribbon colour, a
// disabled one the ribbon's grey, and an enabled one that is selected, pressed, checked or open
// falls through to the base colour.
COLORREF CKitRibbonTheme::GetControlTextColor(CKitControl* pControl)
{
    auto* pRibbon = dynamic_cast<CKitRibbonBar*>(pControl->GetParent());
    if (pRibbon == nullptr || pControl->GetRibbonGroup() != nullptr)
        return CKitPaintManager::GetControlTextColor(pControl);
    const int type = pControl->GetType();
    const BOOL bEnabled = pControl->GetEnabled() != 0;
    // These kinds keep the plain ribbon colour even while selected, pressed or checked, so bIdle
    // is not asked of them.
    const BOOL bKindAlwaysPlain = dynamic_cast<CKitRibbonGroupControlPopup*>(pControl) != nullptr
        || type == ControlTypeCheckBox || type == ControlTypeRadioButton;
    const BOOL bIdle = !pControl->GetSelected() && !pControl->GetPressed() && !pControl->GetChecked()
        && !pControl->IsPopupOpen();
    if (bEnabled && (bKindAlwaysPlain || bIdle)) {
        if (pRibbon->IsQuickAccessControl(pControl) && IsControlOnGlass(pControl)) {
            // The caption's own text colour: dark glass from Windows 7 on,
            // before that light on a maximised frame's darker glass.
            if (IsWindows7OrLater())
                return RGB(0, 0, 0);
            // The maximised state belongs to the top-level frame, not to the ribbon's child
            // window, so the search goes up to the root first. Without a frame the text is black.
            HWND hFrame = ::GetAncestor(pRibbon->GetSafeHwnd(), GA_ROOT);
            return hFrame != nullptr && ::IsZoomed(hFrame) ? RGB(255, 255, 255) : RGB(0, 0, 0);
        }
        // A skin without the key keeps the plain colours.
        if (m_clrRibbonText != kUnset)
            return m_clrRibbonText;
    } else if (!bEnabled) {
        return m_clrRibbonGrayText;
    }
    return CKitPaintManager::GetControlTextColor(pControl);
}

// ---- combo boxes ----

int AFXAPI CKitRibbonTheme::GetComboButtonState(int nSelected, BOOL bEnabled, BOOL bFocused, BOOL bEditStyle)
{
    // The tests run from strongest to weakest: disabled hides focus, and focus hides selection.
    // The result is a band number from 0 to 4.
    if (!bEnabled)
        return 4;
    if (bFocused)
        return 3;
    // Band 1 is reached only by an edit-style combo with selection 1. The same combo with
    // selection 2 gets band 2, and so does a combo without edit style for any selection.
    if (nSelected)
        return bEditStyle && nSelected == 1 ? 1 : 2;
    return 0;
}

CSize CKitRibbonTheme::DrawComboBoxControl(CDC* pDC, CKitControlComboBox* pComboBox, BOOL bDraw)
{
    // Measuring, and the label part (a popup row on popup bars), are the
    // plain paint manager's; without the drop-down picture that is all.
    CKitCommandBar* pBar = pComboBox->GetParent();
    // Loaded only when drawing on a bar, so a picture that is not null also proves pBar is not
    // null. The code after the early return relies on that when it asks for the bar's type.
    CKitResourceImage* pImage = bDraw && pBar != nullptr ? LoadImage(L"TOOLBARBUTTONSCOMBODROPDOWN") : nullptr;
    // Must come before the field is painted, because the fill, frame and picture below go over
    // what the base has drawn there.
    const CSize size = CKitPaintManager::DrawComboBoxControl(pDC, pComboBox, bDraw);
    if (pImage == nullptr)
        return size;
    const BOOL bEnabled = pComboBox->GetEnabled() != 0;
    const int nSelected = pComboBox->GetSelected();
    const BOOL bFocused = pComboBox->IsFocused();
    CRect F = pComboBox->GetRect();
    // F is the field without its label and B the button at its right end. A control from 0 to 150
    // with a label of 40 and a thumb of 12 gives F 40 to 150 and B 138 to 150.
    F.left += pComboBox->GetLabelWidth();
    const CRect B(F.right - pComboBox->GetThumbWidth(), F.top, F.right, F.bottom);
    if (!bEnabled) {
        pDC->FillSolidRect(F, GetColor(COLOR_BTNFACE));
        FrameIfSet(pDC, F, IsKeyboardSelection(nSelected) ? GetColor(kColorEditBorder) : m_clrEditDisabledBorder);
    } else {
        // An enabled field on a popup bar that is neither focused nor selected is not filled, so
        // the popup's own background stays visible in it.
        if (bFocused || nSelected || pBar->GetType() != barTypePopup)
            FillIfSet(pDC, F, GetEditBackColor(pComboBox));
        FrameIfSet(pDC, F, GetColor(kColorEditBorder));
    }
    const int nState = GetComboButtonState(nSelected, bEnabled, bFocused, pComboBox->GetDropDown());
    pImage->DrawPartClipped(pDC, B, pImage->GetStateRect(nState, 5), CRect(2, 2, 2, 2), kUnset);
    // The text goes on after the fill, which would otherwise cover it.
    pComboBox->DrawComboText(pDC, pComboBox->GetTextRect());
    DrawDropDownArrow(
        pDC, pComboBox, B.CenterPoint(), nSelected, pComboBox->IsPopupOpen(), bEnabled, FALSE);
    // Has to be the last step: GDI drawing leaves the alpha bytes at zero, which glass shows as
    // see-through, so anything drawn in the field later would be missed.
    if (IsControlOnGlass(pComboBox))
        MakeOpaque(pDC, F);
    return CSize(0, 0);
}

// ---- edit fields ----

CKitRibbonTheme::SpinStates AFXAPI CKitRibbonTheme::GetSpinStates(int nSelected, int nPressed, BOOL bEnabled)
{
    // Bands 0 to 4 of the button picture belong to the up half and 5 to 9 to the down half. In the
    // glyph picture the up arrow has 0 to 3 and the down arrow 4 to 7. The last of each run is the
    // disabled one.
    SpinStates states;
    if (!bEnabled) {
        states.up = 4;
        states.down = 9;
        states.upGlyph = 3;
        states.downGlyph = 7;
        return states;
    }
    // Parts are numbered 4 for up and 5 for down, in both nSelected and nPressed. With part 4
    // selected and nothing pressed, up gets band 2 and down 5 + 1 = 6; once part 4 is pressed too,
    // up gets 3.
    auto band = [&](int nPart) {
        if (nSelected && nPressed == nPart)
            return 3;
        if (nSelected == nPart)
            return 2;
        return nSelected ? 1 : 0;
    };
    // Glyphs have no band of their own for pressed: a selected part and a pressed part both give
    // 2. With part 4 selected and nothing pressed, the up glyph is 2 and the down glyph 4 + 1 = 5.
    auto glyph = [&](int nPart) {
        if (nSelected == nPart || nPressed == nPart)
            return 2;
        return nSelected ? 1 : 0;
    };
    states.up = band(4);
    states.down = 5 + band(5);
    states.upGlyph = glyph(4);
    states.downGlyph = 4 + glyph(5);
    return states;
}

CSize CKitRibbonTheme::DrawEditControl(CDC* pDC, CKitControlEdit* pEdit, BOOL bDraw)
{
    CKitCommandBar* pBar = pEdit->GetParent();
    // Measuring is left wholly to the base, as is an edit that has no bar, since the code below
    // needs the bar's type.
    if (!bDraw || pBar == nullptr)
        return CKitPaintManager::DrawEditControl(pDC, pEdit, bDraw);
    const BOOL bPopup = pBar->GetType() == barTypePopup;
    const BOOL bEnabled = pEdit->GetEnabled() != 0;
    const int nSelected = pEdit->GetSelected();
    CKitPaintManager::DrawEditControl(pDC, pEdit, TRUE);  // the label part
    // The colour the field's text takes.
    if (bPopup)
        pDC->SetTextColor(GetColor(!bEnabled ? COLOR_KIT_GRAYTEXT
                : nSelected                  ? COLOR_KIT_HIGHLIGHT_TEXT
                                             : COLOR_KIT_MENUBAR_TEXT));
    else
        pDC->SetTextColor(GetColor(bEnabled ? COLOR_KIT_BARTEXT : kColorDisabledBarText));
    CRect F = pEdit->GetRect();
    F.left += pEdit->GetLabelWidth();
    if (!bEnabled)
        FillIfSet(pDC, CRect(F.left + 1, F.top, F.right, F.bottom), GetEditBackColor(pEdit));
    else if (nSelected || !bPopup)
        FillIfSet(pDC, F, GetEditBackColor(pEdit));
    // The disabled border needs both conditions. A disabled field with selection 2 or 3 keeps the
    // normal border, so the keyboard position can still be seen.
    FrameIfSet(pDC, F,
        !bEnabled && !IsKeyboardSelection(nSelected) ? m_clrEditDisabledBorder : GetColor(kColorEditBorder));
    const BOOL bGlass = IsControlOnGlass(pEdit);
    if (pEdit->IsSpinButtonsVisible()) {
        CKitResourceImage* pSpin = LoadImage(L"TOOLBARBUTTONSPINARROWSVERTICAL");
        if (pSpin == nullptr)
            return CSize(0, 0);
        // The one-pixel insets keep the buttons inside the field's frame. For a field from 0 to 22
        // high with its right edge at 100, the halves are 82 to 99 wide, 1 to 11 and 11 to 21
        // high.
        const int right = F.right - 1, middle = (F.top + F.bottom) / 2;
        const CRect rcUp(right - 17, F.top + 1, right, middle), rcDown(right - 17, middle, right, F.bottom - 1);
        const SpinStates states = GetSpinStates(nSelected, pEdit->GetPressed(), bEnabled);
        pSpin->DrawPartClipped(pDC, rcUp, pSpin->GetStateRect(states.up, 10), CRect(0, 0, 0, 0), kMagenta);
        pSpin->DrawPartClipped(pDC, rcDown, pSpin->GetStateRect(states.down, 10), CRect(0, 0, 0, 0), kMagenta);
        // Picks the glyph picture by the room left. A field 22 high has halves of 10 pixels and
        // takes the small arrows; from 28 high on, both halves reach 13 and take the larger ones.
        const BOOL bSmall = rcUp.Height() < 13 || rcDown.Height() < 13 || rcUp.Width() < 13;
        if (CKitResourceImage* pGlyphs
            = LoadImage(bSmall ? L"TOOLBARBUTTONSPINARROWGLYPHS" : L"CONTROLGALLERYSCROLLARROWGLYPHS")) {
            DrawBandCentred(pGlyphs, pDC, rcUp, states.upGlyph, 16, 0);
            DrawBandCentred(pGlyphs, pDC, rcDown, states.downGlyph, 16, 0);
        }
    }
    if (pEdit->GetBuddyButtonId() > 0) {
        // The button beside the field: a tool-bar box and its 16-px icon.
        const CRect rcButton = pEdit->GetBuddyButtonRect();
        // Part 6 is the button beside the field, following 4 and 5 for the spin halves in the same
        // numbering.
        const BOOL bHot = nSelected == 6, bPressed = pEdit->GetPressed() == 6;
        DrawStateRectangle(pDC, rcButton, bHot, bPressed, bEnabled, FALSE, FALSE, barTypeNormal, barTop);
        CKitImageManager* pImages = pEdit->GetImageManager();
        CKitImageManagerIcon* pIcon
            = pImages != nullptr ? pImages->GetImage(static_cast<UINT>(pEdit->GetBuddyButtonId()), 16) : nullptr;
        // Without an image manager or a matching icon, the box alone is drawn.
        if (pIcon != nullptr) {
            const CPoint pt(rcButton.CenterPoint().x - 8, rcButton.CenterPoint().y - 8);
            DrawImage(pDC, pt, CSize(16, 16), pIcon, bHot || bPressed, FALSE, bEnabled, FALSE, FALSE, TRUE);
        }
    }
    // Comes after the spin buttons because they lie inside F and need their alpha set as well.
    if (bGlass)
        MakeOpaque(pDC, F);
    return CSize(0, 0);
}

// ---- the expand button ----

CSize CKitRibbonTheme::DrawSpecialControl(CDC* pDC, int controlType, CKitControl* pButton, CKitCommandBar* pBar,
    BOOL bDraw, LPVOID lpParam)
{
    // Only control type 0 with both a button and a bar is handled here; the rest goes to the
    // Office 2003 look unchanged.
    if (controlType != 0 || pButton == nullptr || pBar == nullptr)
        return CKitOffice2003Theme::DrawSpecialControl(pDC, controlType, pButton, pBar, bDraw, lpParam);
    const BOOL bVertical = pBar->IsVerticalPosition();
    // In this branch lpParam points to the bar's size. A null pointer counts as a size of 0 by 0.
    if (!bDraw) {
        // The last 12 pixels of the bar: at the bottom of a vertical bar,
        // at the right of others.
        const CSize* pSize = static_cast<const CSize*>(lpParam);
        const int w = pSize != nullptr ? pSize->cx : 0, h = pSize != nullptr ? pSize->cy : 0;
        // A horizontal bar of 200 by 26 puts the button at 188 to 200 across its full height; a
        // vertical bar of 26 by 200 puts it at 188 to 200 down, across its full width.
        pButton->SetRect(bVertical ? CRect(0, h - 12, w, h) : CRect(w - 12, 0, w, h));
        return CSize(0, 0);
    }
    const CRect rc = pButton->GetRect();
    const BOOL bPopuped = pButton->IsPopupOpen();
    const BOOL bSelected = pButton->GetSelected() != 0;
    // An open popup wins over selection, so the button keeps its open look while the mouse is on
    // it.
    const int nState = bPopuped ? 2 : bSelected ? 1 : 0;
    // On glass the picture is drawn with alpha and carries no separate glyph. If it cannot be
    // loaded, control leaves this branch and reaches the base call at the end.
    if (IsBarOnGlass(pBar)) {
        if (CKitResourceImage* pImage = LoadImage(L"RIBBONQUICKACCESSBUTTON")) {
            const CRect rcSrc = pImage->GetStateRect(nState, 5);
            const int left = rc.left + (rc.Width() - rcSrc.Width()) / 2;
            const int top = rc.top + (rc.Height() - rcSrc.Height()) / 2;
            pImage->DrawPartAlpha(pDC, CRect(left, top, left + rcSrc.Width(), top + rcSrc.Height()), rcSrc,
                CRect(3, 3, 3, 3), kMagenta, 1);
            return CSize(0, 0);
        }
    } else if (CKitResourceImage* pImage
               = LoadImage(bVertical ? L"TOOLBAREXPANDBUTTONVERTICAL" : L"TOOLBAREXPANDBUTTONHORIZONTAL")) {
        pImage->DrawPartClipped(pDC, rc, pImage->GetStateRect(nState, 3), CRect(3, 3, 3, 3), kMagenta);
        CRect rcGlyph = rc;
        rcGlyph.OffsetRect(bVertical ? 0 : -1, bVertical ? -1 : 0);
        CRect rcShadow = rcGlyph;
        // The shadow lies one pixel right and down of the glyph and is drawn first, so the glyph
        // covers it where they overlap.
        rcShadow.OffsetRect(1, 1);
        // While drawing, lpParam is just a flag: its being non-null is all that counts. It must
        // not be read as a size here, as it is when measuring.
        const BOOL bHidden = lpParam != nullptr;
        DrawExpandGlyph(pDC, rcShadow, bVertical, bHidden, GetColor(COLOR_BTNHIGHLIGHT));
        DrawExpandGlyph(pDC, rcGlyph, bVertical, bHidden,
            GetColor(bSelected && !bPopuped ? COLOR_KIT_HIGHLIGHT_TEXT : COLOR_KIT_BARTEXT));
        return CSize(0, 0);
    }
    return CKitOffice2003Theme::DrawSpecialControl(pDC, controlType, pButton, pBar, bDraw, lpParam);
}

// ---- the floating caption on glass ----

CSize CKitRibbonTheme::DrawFloatingBarCaption(CDC* pDC, CKitCommandBar* pBar, BOOL bDraw)
{
    if (!bDraw || !IsBarOnGlass(pBar))
        return CKitOffice2003Theme::DrawFloatingBarCaption(pDC, pBar, bDraw);
    // Stays empty when the bar has no window, so the height test below then draws no dots.
    CRect rc(0, 0, 0, 0);
    if (pBar->GetSafeHwnd() != nullptr)
        pBar->GetClientRect(&rc);
    // One dot every 4 pixels, its top at y - 3. With a height of 26, y takes 8, 12, 16 and 20, and
    // the last dot ends at 19, which is 7 above the bottom.
    if (rc.Height() > 12)
        for (int y = 8; y - 3 < rc.Height() - 7; y += 4) {
            // The light square sits one pixel right and down of the dark one and must be drawn
            // first, so that the dark one covers the pixel they share.
            if (!m_bPlainGripper)
                FillOpaqueRect(pDC, CRect(7, y - 2, 9, y), GetColor(COLOR_WINDOW));
            FillOpaqueRect(pDC, CRect(6, y - 3, 8, y - 1), GetColor(COLOR_KIT_GRIPPER));
        }
    return CSize(0, 0);
}
