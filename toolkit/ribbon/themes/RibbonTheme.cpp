// RibbonTheme.cpp: the ribbon's command-bar look (see RibbonTheme.h). The
// state boxes pick a band of a skin picture by the control's state; a
// missing picture either hands the part to the Office 2003 drawing or
// leaves it undrawn, part by part.
#include "toolkit/ribbon/themes/RibbonTheme.h"

#include <algorithm>
#include <cstdlib>

#include "platform/ui/DC.h"
#include "platform/ui/Wnd.h"
#include "toolkit/commandbars/CommandBarDefs.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitShadowManager.h"
#include "toolkit/commandbars/themes/FramePaintManager.h"
#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/drawing/ResourceImages.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/drawing/ResourceManager.h"

namespace {

// All bits set, a value RGB() cannot build because it leaves the top byte zero, so it can stand
// for "no colour" both as a skin default and as the colour argument of a draw call.
const COLORREF kUnset = COLORREF(-1);
const COLORREF kMagenta = RGB(255, 0, 255);

// The selected and pressed values are small codes rather than plain flags: 2 and 3 mean the
// keyboard, while the split-button code also tells 4 and 5 apart. Testing them only for non-zero
// loses that.
BOOL IsKeyboardSelection(int nSelected)
{
    return nSelected == 2 || nSelected == 3;
}

} // namespace

CKitRibbonTheme::CKitRibbonTheme()
    : m_clrEditNormal(kUnset), m_clrEditSelected(RGB(255, 255, 255)), m_clrEditDisabledBorder(kUnset),
      m_clrRibbonText(kUnset), m_clrRibbonGrayText(RGB(141, 141, 141)), m_clrPopupSeparator(RGB(197, 197, 197)),
      m_clrIconColumnShadow(RGB(197, 197, 197)), m_bNoGroupSpacing(FALSE)
{
    m_pFramePaintManager = new CKitFramePaintManager(this);
    m_pFramePaintManager->RefreshMetrics();
    // Agrees with m_bNoGroupSpacing starting as FALSE; RefreshMetrics sets both again from the
    // skin.
    m_pFramePaintManager->m_bFrameStatusBar = TRUE;
    m_bClearTypeTextQuality = TRUE;
    // A starting value only: UpdateFonts replaces it with a width that grows with the font and is
    // never below 12. The popup width on the next line is not touched there.
    m_nSplitButtonDropDownWidth = 12;
    m_nSplitButtonPopupWidth = 26;
    m_strOfficeFont = L"Segoe UI";
    m_bUseOfficeFont = TRUE;
    // Labels on popups without an image start at the row's left.
    m_bOffsetPopupLabelText = FALSE;
    m_pShadowManager->SetShadowKind(1);
}

// The state is not checked against nCount here, so a caller whose state can be -1 must test it
// first, as DrawBarButtonFace does. Callers that ignore the result leave the part undrawn when the
// picture is missing.
BOOL CKitRibbonTheme::DrawSkinPart(CDC* pDC, LPCWSTR lpszName, CRect rc, int nState, int nCount, int nMargin,
    BOOL bMagenta) const
{
    CKitResourceImage* pImage = LoadImage(lpszName);
    if (pImage == nullptr)
        return FALSE;
    const CRect rcMargins(nMargin, nMargin, nMargin, nMargin);
    pImage->DrawPartClipped(pDC, rc, pImage->GetStateRect(nState, nCount), rcMargins,
        bMagenta ? kMagenta : kUnset);
    return TRUE;
}

void CKitRibbonTheme::RefreshMetrics()
{
    // Has to run first: many of the defaults below are the standard colours in place at that
    // moment, so a key the skin lacks keeps what the base class set.
    CKitResourceTheme::RefreshMetrics();
    CKitResourceImages* img = m_pImages;
    auto color = [img](LPCWSTR section, LPCWSTR key, COLORREF clrDefault) {
        return img->GetColor(section, key, clrDefault);
    };
    // Passes the entry's own standard colour as the default, so a missing key writes the same
    // colour back.
    auto setEntry = [&](int index, LPCWSTR section, LPCWSTR key) {
        m_arrColor[index].SetStandardValue(color(section, key, m_arrColor[index].GetStandardColor()));
    };
    // Only an explicit 0 in the skin turns spacing off; a missing key reads as -1 and leaves the
    // flag FALSE.
    m_bNoGroupSpacing = img->GetImageInt(L"Ribbon", L"GroupSpacing", -1) == 0;
    setEntry(COLOR_KIT_BARTEXT, L"Ribbon", L"GroupClientText");
    // Entry 60 is the disabled text colour that GetStateTextColor uses on bars other than popups;
    // popups take COLOR_KIT_GRAYTEXT, set to a lighter grey below.
    m_arrColor[60].SetStandardValue(RGB(141, 141, 141));
    m_clrEditNormal = color(L"Ribbon", L"ControlEditNormal", kUnset);
    m_clrEditSelected = color(L"Ribbon", L"ControlEditSelected", RGB(255, 255, 255));
    setEntry(COLOR_KIT_MENUBAR_TEXT, L"Ribbon", L"MenuPopupText");
    // The normal icon column takes one colour, with only the light end of its present gradient as
    // the default, while the expanded column below reads a light and a dark end.
    const COLORREF gripper = color(L"Ribbon", L"MenuPopupGripper", m_grcIconColumn.clrLight.GetStandardColor());
    m_grcIconColumn.SetStandardColor(gripper);
    m_grcRareColumn.SetStandardColors(
        color(L"Ribbon", L"MenuPopupExpandedGripperLight", m_grcRareColumn.clrLight.GetStandardColor()),
        color(L"Ribbon", L"MenuPopupExpandedGripperDark", m_grcRareColumn.clrDark.GetStandardColor()), 0.5f);
    m_pShadowManager->SetShadowColor(RGB(0, 0, 0));
    m_arrColor[COLOR_KIT_GRAYTEXT].SetStandardValue(RGB(167, 167, 167));
    setEntry(COLOR_KIT_HIGHLIGHT_TEXT, L"Ribbon", L"ControlHighlightText");
    m_arrColor[COLOR_KIT_MENUBAR_BORDER].SetStandardValue(RGB(134, 134, 134));
    // This face colour is also the back colour GetEditBackColor gives an edit at rest inside a
    // popup.
    m_arrColor[COLOR_KIT_MENUBAR_FACE].SetStandardValue(RGB(250, 250, 250));
    m_clrPopupSeparator = color(L"Ribbon", L"MenuPopupSeparator", RGB(197, 197, 197));
    m_grcExpandBubble.SetStandardColors(RGB(233, 238, 238), RGB(233, 238, 238), 0.5f);
    m_clrRibbonText = color(L"Ribbon", L"RibbonText", kUnset);
    m_clrRibbonGrayText = color(L"Ribbon", L"RibbonGrayText", RGB(141, 141, 141));
    m_clrIconColumnShadow = color(L"Ribbon", L"MenuPopupGripperShadow", RGB(197, 197, 197));
    // A skin without spacing between groups joins the frame's bottom to the
    // ribbon's look: always round, with no status-bar strips of its own.
    if (m_pFramePaintManager != nullptr) {
        m_pFramePaintManager->m_bFrameStatusBar = !m_bNoGroupSpacing;
        m_pFramePaintManager->m_bRoundedCornersAlways = m_bNoGroupSpacing;
    }
    m_clrEditDisabledBorder = color(L"Toolbar", L"ControlEditDisabledBorder", GetColor(53));
    RebuildExpandBubble();
}

// ---- fonts ----

CKitRibbonTheme::FontMetrics AFXAPI CKitRibbonTheme::GetFontMetrics(int nFontHeightSetting, int nMenuFontHeight)
{
    // A LOGFONT height may be negative, hence the absolute value. With no setting and a menu font
    // of -12, s is 12 and drops to 11, giving font height 13, row 22, edit 22 and arrow width 12.
    // A setting of 16 gives 20, 30, 32 and 15.
    int s = nFontHeightSetting > 11 ? nFontHeightSetting : std::abs(nMenuFontHeight);
    if (s <= 12)
        s = 11;
    FontMetrics m;
    m.base = s;
    // The product comes before the division so that integer rounding happens once, at the end. The
    // result stays positive, which GDI reads as a cell height rather than a character height.
    m.fontHeight = s * 120 / 96;
    m.rowHeight = std::max(s * 144 / 96 + 6, 22);
    m.editHeight = std::max(s * 195 / 96, 22);
    m.splitArrowWidth = std::max(m.rowHeight / 2, 12);
    return m;
}

void CKitRibbonTheme::UpdateFonts()
{
    // Zeroed first, so if the system call fails the menu font height reads as 0 and GetFontMetrics
    // still answers usable sizes from its lower limit of 11.
    NONCLIENTMETRICSW ncm = {};
    ncm.cbSize = 500;  // without the padded border width
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0);
    const BYTE charset = CKitResourceManager::Instance()->GetFontCharset();
    const FontMetrics m = GetFontMetrics(m_nFontHeight, ncm.lfMenuFont.lfHeight);

    LOGFONT lf = {};
    lf.lfHeight = m.fontHeight;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = charset;
    lf.lfQuality = ncm.lfMenuFont.lfQuality;
    // The face is checked for first, because GDI would silently substitute another font for a
    // missing one. When it is absent the bars take the system menu face and the status font keeps
    // its own; the small caption font keeps its system face either way.
    if (m_bUseOfficeFont && FontExists(m_strOfficeFont)) {
        lstrcpynW(lf.lfFaceName, m_strOfficeFont, LF_FACESIZE);
        lstrcpynW(ncm.lfStatusFont.lfFaceName, m_strOfficeFont, LF_FACESIZE);
    } else {
        lstrcpynW(lf.lfFaceName, ncm.lfMenuFont.lfFaceName, LF_FACESIZE);
    }
    ncm.lfSmCaptionFont.lfCharSet = charset;
    ncm.lfStatusFont.lfCharSet = charset;
    // Comes after the quality was copied from the menu font, so the switch overrides the system's
    // choice; with the switch off that choice stands.
    if (m_bClearTypeTextQuality) {
        lf.lfQuality = CLEARTYPE_QUALITY;
        ncm.lfSmCaptionFont.lfQuality = CLEARTYPE_QUALITY;
        ncm.lfStatusFont.lfQuality = CLEARTYPE_QUALITY;
    }
    if (m_bUseStandardFont) {
        // A copy is handed over, so lf is still intact for the icon fonts built from it below.
        LOGFONT lfBars = lf;
        SetCommandBarsFont(&lfBars, TRUE);
    }
    // The bar metrics are stored even when m_bUseStandardFont is off, so sizes follow the computed
    // base although the bars' font was not set here.
    m_nRowHeight = m.rowHeight;
    m_nEditHeight = m.editHeight;
    m_nSplitButtonDropDownWidth = m.splitArrowWidth;

    // Replaces a font only while it still has its standard value or has no handle yet; a font set
    // to something else survives later updates.
    auto update = [](CKitPaintManagerFont& font, const LOGFONT* pLogFont) {
        if (font.IsStandardValue() || font.GetSafeHandle() == nullptr)
            font.SetStandardFont(pLogFont);
    };
    update(m_fontIcon, &lf);
    LOGFONT lfBold = lf;
    lfBold.lfWeight = FW_BOLD;
    update(m_fontIconBold, &lfBold);
    update(m_fontSmCaption, &ncm.lfSmCaptionFont);
    update(m_fontStatus, &ncm.lfStatusFont);
}

// ---- text colours ----

COLORREF CKitRibbonTheme::GetStateTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
    BOOL bPopuped, int barType, int barPosition)
{
    // Only a menu-bar item wholly at rest takes the base colour. Once it is hot, pressed, checked,
    // popped or disabled it falls through to the bar text colours below, because those states have
    // the button face behind them or are greyed.
    if (barType == barTypeMenuBar && bEnabled && !bSelected && !bPressed && !bChecked && !bPopuped)
        return CKitResourceTheme::GetStateTextColor(
            bSelected, bPressed, bEnabled, bChecked, bPopuped, barType, barPosition);
    if (barType == barTypePopup)
        return GetColor(bEnabled ? COLOR_KIT_MENUBAR_TEXT : COLOR_KIT_GRAYTEXT);
    return GetColor(bEnabled ? COLOR_KIT_BARTEXT : 60);
}

COLORREF CKitRibbonTheme::GetEditBackColor(CKitControl* pControl)
{
    // The order sets the priority: disabled wins over selected, and selected wins over lying in a
    // popup.
    if (!pControl->GetEnabled())
        return GetColor(COLOR_BTNFACE);
    if (pControl->GetSelected())
        return m_clrEditSelected;
    if (pControl->GetParent() != nullptr && pControl->GetParent()->GetType() == barTypePopup)
        return GetColor(COLOR_KIT_MENUBAR_FACE);
    // May be kUnset when the skin has no "ControlEditNormal" key, so a caller must not take the
    // result for a real colour without checking.
    return m_clrEditNormal;
}

// ---- state boxes ----

BOOL CKitRibbonTheme::DrawBarButtonFace(CDC* pDC, CRect rc, int nSelected, int nPressed, BOOL bEnabled,
    BOOL bChecked, BOOL bPopuped)
{
    // Bands are 0 hot, 1 pressed, 2 checked or popped, 3 checked and hot; -1 draws nothing. For
    // example, a checked button under the pointer gives 3, and pressing it there gives 1. If the
    // pointer then leaves while the button is held, selected is 0 and the last branch gives 0.
    int nState = -1;
    if (!bEnabled)
        nState = IsKeyboardSelection(nSelected) ? 0 : -1;
    else if (bPopuped)
        nState = 2;
    else if (bChecked && !nPressed)
        nState = nSelected ? 3 : 2;
    else if (IsKeyboardSelection(nPressed) || (nSelected && nPressed))
        nState = 1;
    else if (nSelected || nPressed)
        nState = 0;
    // The height picks the artwork: 32 still uses the small picture, 33 the large one.
    if (nState >= 0)
        DrawSkinPart(pDC, rc.Height() < 33 ? L"TOOLBARBUTTONS22" : L"TOOLBARBUTTONS50", rc, nState, 4, 8, FALSE);
    // TRUE even when nothing was drawn, so neither a resting button nor a missing picture leads to
    // the Office 2003 drawing.
    return TRUE;
}

BOOL CKitRibbonTheme::DrawPopupItemFace(CDC* pDC, CRect rc, int nSelected, BOOL bEnabled, BOOL bChecked)
{
    // Checked is tested before selected, so a checked item keeps its checked band under the
    // pointer and shows no highlight.
    if (bChecked) {
        DrawSkinPart(pDC, L"MENUCHECKEDITEM", rc, bEnabled ? 0 : 1, 2, 2, FALSE);
        return TRUE;
    }
    // The one case that answers FALSE, which makes DrawStateRectangle go on to the Office 2003
    // drawing. The disabled case below answers TRUE without drawing, so that no highlight is added
    // there.
    if (!nSelected)
        return FALSE;
    // A disabled item is highlighted only when the keyboard reached it.
    if (!bEnabled && !IsKeyboardSelection(nSelected))
        return TRUE;
    const BOOL bSmall = rc.Height() < 33;
    LPCWSTR name = bEnabled ? (bSmall ? L"MENUSELECTEDITEM22" : L"MENUSELECTEDITEM54")
                            : (bSmall ? L"MENUSELECTEDDISABLEDITEM22" : L"MENUSELECTEDDISABLEDITEM54");
    DrawSkinPart(pDC, name, rc, 0, 1, 4, FALSE);
    return TRUE;
}

void CKitRibbonTheme::DrawStateRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled,
    BOOL bChecked, BOOL bPopuped, int barType, int barPosition)
{
    if (barType != barTypePopup) {
        // BOOL is an int, so the keyboard codes 2 and 3 pass through these parameters unchanged.
        // Normalising them to TRUE on the way would lose the keyboard look of disabled items.
        DrawBarButtonFace(pDC, rc, bSelected, bPressed, bEnabled, bChecked, bPopuped);
        return;
    }
    // A popup-type bar at a position other than barPopup skips the skin highlight and takes the
    // Office 2003 box.
    if (barPosition == barPopup && DrawPopupItemFace(pDC, rc, bSelected, bEnabled, bChecked))
        return;
    CKitOffice2003Theme::DrawStateRectangle(
        pDC, rc, bSelected, bPressed, bEnabled, bChecked, bPopuped, barType, barPosition);
}

// ---- split buttons ----

CKitRibbonTheme::SplitStates AFXAPI CKitRibbonTheme::GetSplitStates(
    int nSelected, int nPressed, int nEnabled, int nChecked, BOOL bPopuped, BOOL bNoSpacing)
{
    // Splits a press in two kinds: by keyboard (2 or 3), which shows as pressed by itself, and any
    // other, which needs the control selected as well. A held button with the pointer elsewhere so
    // falls back to the weaker bands 5 and 4.
    const BOOL bKeyboardPressed = IsKeyboardSelection(nPressed);
    const BOOL bHeld = nPressed != 0 && !bKeyboardPressed;
    SplitStates states = {-1, -1};
    if (nEnabled == 0) {
        if (IsKeyboardSelection(nSelected))
            states = {5, 4};
    } else if (bPopuped) {
        // An open popup overrides checked, pressed and selected; only the disabled case above
        // comes before it.
        states = {bNoSpacing ? 1 : 5, 2};
    } else if (nChecked) {
        if (!nSelected && !nPressed)
            states = {2, 2};
        else if (!nPressed)
            states = {3, nSelected == 5 ? 0 : bNoSpacing ? 2 : 4};
        else if (bKeyboardPressed || nSelected)
            states = {1, 0};
        else
            states = {2, bNoSpacing ? 2 : 4};
    } else if (bKeyboardPressed || (bHeld && nSelected)) {
        states = {1, bNoSpacing ? 4 : 0};
    } else if (bHeld) {
        states = {5, 4};
    } else if (nSelected) {
        // The half under the pointer gets band 0, the other its companion band: selected 4 gives
        // button 0 and popup 4, selected 5 gives button 5 and popup 0, and any other selected
        // value gives 5 and 4.
        states = {nSelected == 4 ? 0 : 5, nSelected == 5 ? 0 : 4};
    }
    // A half that alone is disabled shows its own disabled look while the
    // other half is in use.
    const BOOL bActive = nSelected || nPressed || bPopuped;
    // Runs last so it can overwrite the bands chosen above. With only the popup half enabled and
    // hot (enabled 5, selected 5), the states {5, 0} become {4, 0}. A control not in use is left
    // alone and keeps -1, or 2 when checked.
    if (nEnabled == 5 && bActive)
        states.button = 4;
    if (nEnabled == 4 && bActive)
        states.popup = 3;
    return states;
}

void CKitRibbonTheme::DrawSplitButtonFrame(CDC* pDC, CKitControl* pControl, CRect rc)
{
    // The caption-below style puts the popup half under the button half; otherwise it sits at the
    // right. The two rectangles share an edge, so the parts neither overlap nor leave a gap.
    const BOOL bBelow = pControl->GetStyle() == ButtonStyleIconAndCaptionBelow;
    CRect rcButton = rc, rcPopup = rc;
    if (bBelow) {
        rcPopup.top = rc.bottom - GetLargeSplitArrowHeight();
        rcButton.bottom = rcPopup.top;
    } else {
        rcPopup.left = rc.right - m_nSplitButtonDropDownWidth;
        rcButton.right = rcPopup.left;
    }
    // Inside a ribbon group that joins its buttons the parts take the
    // joined pictures, whose first band is the part at rest.
    CKitRibbonGroup* pGroup = pControl->GetRibbonGroup();
    const BOOL bJoined = pGroup != nullptr && pGroup->IsControlsGrouping();
    LPCWSTR buttonName = bBelow ? L"TOOLBARBUTTONSSPLIT50" : L"TOOLBARBUTTONSSPLIT22";
    LPCWSTR popupName = bBelow ? L"TOOLBARBUTTONSSPLITDROPDOWN50" : L"TOOLBARBUTTONSSPLITDROPDOWN22";
    if (bJoined) {
        // A control that begins a group or a row takes the left-end picture, any other the centre
        // one.
        buttonName = pControl->GetBeginGroup() || pControl->GetWrap() ? L"TOOLBARBUTTONSSPECIALSPLITLEFT"
                                                                        : L"TOOLBARBUTTONSSPECIALSPLITCENTER";
        // Hidden controls are skipped, so the right-end picture goes to the last control that can
        // be seen before a group, a row or the list ends.
        CKitControl* pNext = nullptr;
        if (CKitControls* pControls = pControl->GetControls())
            for (int i = pControl->GetIndex() + 1; i < pControls->GetCount() && pNext == nullptr; ++i)
                if (pControls->GetAt(i)->IsVisible())
                    pNext = pControls->GetAt(i);
        popupName = pNext == nullptr || pNext->GetBeginGroup() || pNext->GetWrap()
            ? L"TOOLBARBUTTONSSPECIALSPLITDROPDOWNRIGHT"
            : L"TOOLBARBUTTONSSPECIALSPLITDROPDOWNCENTER";
    }
    CKitResourceImage* pButtonImage = LoadImage(buttonName);
    CKitResourceImage* pPopupImage = LoadImage(popupName);
    // Both pictures are needed: if either is missing nothing is drawn, not even the arrow, and the
    // DC keeps its text colour.
    if (pButtonImage == nullptr || pPopupImage == nullptr)
        return;
    const int nEnabled = pControl->GetEnabled();
    // The text colour and background mode are not restored, so they still apply to whatever is
    // drawn on this DC after the call.
    pDC->SetTextColor(nEnabled ? RGB(21, 66, 139) : RGB(141, 141, 141));
    pDC->SetBkMode(TRANSPARENT);
    const int nSelected = pControl->GetSelected();
    const BOOL bPopuped = pControl->IsPopupOpen();
    const SplitStates states = GetSplitStates(
        nSelected, pControl->GetPressed(), nEnabled, pControl->GetChecked(), bPopuped, m_bNoGroupSpacing);
    // Makes room for the extra resting band: state -1 becomes band 0, and button state 5 becomes
    // band 6 of 7. Without joining, -1 is skipped in the lambda instead.
    const int shift = bJoined ? 1 : 0;
    const CRect rcMargins(2, 2, 2, 2);
    const DWORD dwAlpha = IsControlOnGlass(pControl) ? 1 : 0;
    auto draw = [&](CKitResourceImage* pImage, const CRect& rcPart, int nState, int nCount) {
        if (nState < 0 && !bJoined)
            return;
        pImage->DrawPartAlpha(pDC, rcPart, pImage->GetStateRect(nState + shift, nCount + shift), rcMargins,
            kMagenta, dwAlpha);
    };
    draw(pButtonImage, rcButton, states.button, 6);
    draw(pPopupImage, rcPopup, states.popup, 5);
    // Only the side-by-side layout gets its arrow here. With rc.right 100 and a width of 12 it is
    // centred on x 93. Enabled 4 means the popup half is off, so it is passed as 0 to get the
    // disabled arrow; 5 stays non-zero.
    if (!bBelow)
        DrawDropDownArrow(pDC, pControl, CPoint(rc.right - m_nSplitButtonDropDownWidth / 2 - 1, rc.CenterPoint().y),
            nSelected, bPopuped, nEnabled == 4 ? 0 : nEnabled, FALSE);
}

void CKitRibbonTheme::DrawDropDownArrow(CDC* pDC, CKitControl* pControl, CPoint pt, BOOL bSelected, BOOL bPopuped,
    BOOL bEnabled, BOOL bVert)
{
    if (bVert) {
        CKitPaintManager::DrawDropDownArrow(pDC, pControl, pt, bSelected, bPopuped, bEnabled, bVert);
        return;
    }
    CKitResourceImage* pImage = LoadImage(L"TOOLBARBUTTONDROPDOWNGLYPH");
    if (pImage == nullptr)
        return;
    const BOOL bGlass = pControl != nullptr && IsControlOnGlass(pControl);
    // The target is 5 wide and 4 high around pt. Disabled wins over selected, and an open popup
    // does not change this arrow; bBopuped matters only to the vertical form above.
    pImage->DrawPartAlpha(pDC, CRect(pt.x - 2, pt.y - 2, pt.x + 3, pt.y + 2),
        pImage->GetStateRect(!bEnabled ? 3 : bSelected ? 1 : 0, 4), CRect(0, 0, 0, 0), kMagenta, bGlass ? 1 : 0);
}

// ---- bar faces ----

void CKitRibbonTheme::FillCommandBarBackground(CDC* pDC, CKitCommandBar* pBar)
{
    CRect rc;
    reinterpret_cast<CWnd*>(pBar)->GetClientRect(&rc);
    const int position = pBar->GetPosition();
    // Tested before the bar's type, so a bar on glass gets the black fill whatever its kind.
    if (IsBarOnGlass(pBar)) {
        // Black is clear on glass: the system's glass shows through.
        pDC->FillSolidRect(rc, RGB(0, 0, 0));
        return;
    }
    if (pBar->GetType() == barTypePopup) {
        // The result is ignored: without this picture a popup's background stays unpainted, unlike
        // the docked bars below, which fall back.
        DrawSkinPart(pDC, L"POPUPBARFRAME", rc, 0, 1, 4, FALSE);
        return;
    }
    // The range test relies on the docked positions being numbered from barTop to barRight; bars
    // placed anywhere else take the Office 2003 fill.
    if (IsFaceColorBar(pBar) || position < barTop || position > barRight) {
        CKitOffice2003Theme::FillCommandBarBackground(pDC, pBar);
        return;
    }
    LPCWSTR name = position == barTop || position == barBottom ? L"TOOLBARFACEHORIZONTAL" : L"TOOLBARFACEVERTICAL";
    if (!DrawSkinPart(pDC, name, rc, 0, 1, 5, FALSE))
        CKitOffice2003Theme::FillCommandBarBackground(pDC, pBar);
}

void CKitRibbonTheme::AFXAPI PopupRegionRects(int cx, int cy, CRect rects[3])
{
    // For a 100 by 50 window the strips are (1,0,99,1), (0,1,100,49) and (1,49,99,50). Right and
    // bottom edges are exclusive, so the rows meet exactly and only the four corner pixels are
    // left out.
    rects[0] = CRect(1, 0, cx - 1, 1);
    rects[1] = CRect(0, 1, cx, cy - 1);
    rects[2] = CRect(1, cy - 1, cx - 1, cy);
}

void AFXAPI CKitRibbonTheme::SetPopupRegion(HWND hWnd)
{
    if (hWnd == nullptr)
        return;
    // Only the size is used, since a window region is measured from the window's own top-left
    // corner and not from the screen.
    RECT rcWindow;
    ::GetWindowRect(hWnd, &rcWindow);
    CRect rects[3];
    PopupRegionRects(rcWindow.right - rcWindow.left, rcWindow.bottom - rcWindow.top, rects);
    // Starts as the top strip and grows by one strip per pass. CombineRgn copies the data, so each
    // part can be deleted at once; the whole is deleted here only if SetWindowRgn fails and so did
    // not take it over.
    HRGN hRgn = ::CreateRectRgnIndirect(&rects[0]);
    for (int i = 1; i < 3; ++i) {
        HRGN hPart = ::CreateRectRgnIndirect(&rects[i]);
        ::CombineRgn(hRgn, hRgn, hPart, RGN_OR);
        ::DeleteObject(hPart);
    }
    // The window owns the region from here on.
    if (!::SetWindowRgn(hWnd, hRgn, FALSE))
        ::DeleteObject(hRgn);
}

void CKitRibbonTheme::SetCommandBarRegion(CKitCommandBar* pBar)
{
    // A bar without a window yields a null handle, which SetPopupRegion ignores.
    if (pBar->GetPosition() == barPopup)
        SetPopupRegion(reinterpret_cast<CWnd*>(pBar)->GetSafeHwnd());
}

// ---- separators and the status-bar gripper ----

CSize CKitRibbonTheme::DrawCommandBarSeparator(CDC* pDC, CKitCommandBar* pBar, CKitControl* pControl, BOOL bDraw)
{
    if (pBar->GetType() != barTypePopup) {
        // Covers only the drawing pass of an unwrapped control; measuring, wrapped rows and bars
        // off glass go to the Office 2003 code. The size is zero here even when the picture is
        // missing.
        if (bDraw && pControl != nullptr && !pControl->GetWrap() && IsBarOnGlass(pBar)) {
            // On glass the separator is a picture with its own alpha.
            const CRect R = pControl->GetRect(), W = pControl->GetRowRect();
            const int m = m_nToolbarSeparatorMargin;
            if (CKitResourceImage* pImage = LoadImage(L"SYSTEMICONSEPARATOR")) {
                const CSize size = pImage->GetExtent();
                // A strip three pixels wide, ending one pixel before the control and running the
                // height of the row less the margins.
                pImage->DrawPartAlpha(pDC, CRect(R.left - 4, W.top + m + 1, R.left - 1, W.bottom - m + 1),
                    CRect(0, 0, size.cx, size.cy), CRect(0, 0, 0, 0), kUnset, 1);
            }
            return CSize(0, 0);
        }
        return CKitOffice2003Theme::DrawCommandBarSeparator(pDC, pBar, pControl, bDraw);
    }
    if (bDraw && pControl != nullptr) {
        const CRect R = pControl->GetRect(), W = pControl->GetRowRect();
        if (pControl->GetWrap()) {
            // A new column: a line down the left of its row.
            pDC->FillSolidRect(R.left - 2, W.top - 1, 1, W.Height() + 2, m_clrPopupSeparator);
        } else {
            // The line starts past the icon column, near where the item texts begin, so the column
            // runs on unbroken.
            const int left = R.left + GetPopupBarIconColumnWidth(pBar) + m_nPopupBarTextPadding - 1;
            // The dark line and the light one below it take the two rows directly above the
            // control, matching the height of 2 answered at the end.
            pDC->FillSolidRect(left, R.top - 2, R.right - left, 1, m_clrPopupSeparator);
            pDC->FillSolidRect(left, R.top - 1, R.right - left, 1, RGB(245, 245, 245));
        }
    }
    // The same size is answered with bDraw on or off, so layout and drawing agree.
    return CSize(2, 2);
}

void CKitRibbonTheme::DrawStatusBarGripper(CDC* pDC, CRect rcClient)
{
    CKitResourceImage* pImage = LoadImage(L"STATUSBARGRIPPER");
    if (pImage == nullptr)
        return;
    const CSize size = pImage->GetExtent();
    // Kept at its own size, 4 pixels in from the corner: a 12 by 12 picture in a 200 by 24 client
    // area lands at (184,8,196,20).
    const CRect rc(rcClient.right - 4 - size.cx, rcClient.bottom - 4 - size.cy, rcClient.right - 4,
        rcClient.bottom - 4);
    pImage->DrawPartClipped(pDC, rc, CRect(0, 0, size.cx, size.cy), CRect(0, 0, 0, 0), kMagenta);
}

int CKitRibbonTheme::DrawPopupResizeGripper(CDC* pDC, CRect rcGripper, int nFlags)
{
    // The face decides the look: without it the whole gripper goes to the older drawing and its
    // result is returned. With the face but no grip picture, the plain face is left as it is.
    if (!DrawSkinPart(pDC, L"POPUPBARRESIZEGRIPPERFACE", rcGripper, 0, 1, 1, TRUE))
        return CKitOfficeTheme::DrawPopupResizeGripper(pDC, rcGripper, nFlags);
    // Kind 2 resizes the height only: its grip sits in the middle of the
    // bottom edge; else in the bottom-right corner.
    const BOOL bHeightOnly = nFlags == 2;
    CKitResourceImage* pGrip
        = LoadImage(bHeightOnly ? L"POPUPBARRESIZEGRIPPERHEIGHT" : L"POPUPBARRESIZEGRIPPERWIDTH");
    if (pGrip != nullptr) {
        const CSize size = pGrip->GetExtent();
        // In an area from 0 to 100, a grip 20 wide starts at 40 for the height-only kind and at 80
        // otherwise.
        const int left = bHeightOnly ? rcGripper.CenterPoint().x - size.cx / 2 : rcGripper.right - size.cx;
        const CRect rc(left, rcGripper.bottom - size.cy, left + size.cx, rcGripper.bottom);
        pGrip->DrawPartClipped(pDC, rc, CRect(0, 0, size.cx, size.cy), CRect(0, 0, 0, 0), kMagenta);
    }
    return 0;
}

// ---- marks ----

CSize CKitRibbonTheme::DrawCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed,
    BOOL bChecked, BOOL bEnabled)
{
    if (bDraw) {
        // Four bands for each check value, in the order rest, hot, pressed, disabled. A press
        // shows only while the mark is also selected. A disabled mark with check value 2 gives 3 +
        // 8 = 11, the last of the 12 bands.
        int nState = !bEnabled ? 3 : bSelected && bPressed ? 2 : bSelected ? 1 : 0;
        if (bChecked == 1)
            nState += 4;
        else if (bChecked == 2)
            nState += 8;
        DrawSkinPart(pDC, L"TOOLBARBUTTONCHECKBOX", rc, nState, 12, 0, FALSE);
    }
    // The size is fixed and does not depend on the picture, so the layout stays the same when the
    // skin lacks it.
    return CSize(13, 13);
}

CSize CKitRibbonTheme::DrawRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed,
    BOOL bChecked, BOOL bEnabled)
{
    if (bDraw) {
        // The same four bands as the check box, but any non-zero check value counts as on:
        // checked, hot and pressed gives 2 + 4 = 6.
        int nState = !bEnabled ? 3 : bSelected && bPressed ? 2 : bSelected ? 1 : 0;
        if (bChecked)
            nState += 4;
        DrawSkinPart(pDC, L"TOOLBARBUTTONRADIOBUTTON", rc, nState, 8, 0, FALSE);
    }
    return CSize(13, 13);
}

namespace {

// A picture band at its own size, centred in rc.
BOOL DrawCentredState(CKitResourceImage* pImage, CDC* pDC, CRect rc, int nState, int nCount)
{
    // Takes a null picture so callers can pass LoadImage's result straight in and use FALSE as the
    // sign to fall back.
    if (pImage == nullptr)
        return FALSE;
    const CRect rcSrc = pImage->GetStateRect(nState, nCount);
    // A band 13 wide in a box 20 wide starts 3 pixels in. A band larger than the box gets a
    // negative offset and overhangs on both sides, since it is not scaled.
    const int left = rc.left + (rc.Width() - rcSrc.Width()) / 2;
    const int top = rc.top + (rc.Height() - rcSrc.Height()) / 2;
    pImage->DrawPartClipped(pDC, CRect(left, top, left + rcSrc.Width(), top + rcSrc.Height()), rcSrc,
        CRect(0, 0, 0, 0), kMagenta);
    return TRUE;
}

} // namespace

void CKitRibbonTheme::DrawCheckMark(CDC* pDC, CRect rcCheck, COLORREF clr, BOOL bEnabled)
{
    // One picture holds both kinds of mark: bands 0 and 1 are the check, 2 and 3 the radio mark
    // used by DrawRadioMark, each enabled then disabled. The colour clr matters only to the
    // fallback.
    if (!DrawCentredState(LoadImage(L"MENUCHECKEDITEMMARK"), pDC, rcCheck, bEnabled ? 0 : 1, 4))
        CKitPaintManager::DrawCheckMark(pDC, rcCheck, clr, bEnabled);
}

void CKitRibbonTheme::DrawRadioMark(CDC* pDC, CRect rcCheck, COLORREF clr, BOOL bEnabled)
{
    if (!DrawCentredState(LoadImage(L"MENUCHECKEDITEMMARK"), pDC, rcCheck, bEnabled ? 2 : 3, 4))
        CKitPaintManager::DrawRadioMark(pDC, rcCheck, clr, bEnabled);
}

void CKitRibbonTheme::DrawSplitPopupSeparator(CDC* pDC, CKitControl* pControl)
{
    const CRect rc = pControl->GetRect();
    // The split values 4 and 5, where only one half is enabled, both count as enabled here.
    const BOOL bEnabled = pControl->GetEnabled() != 0;
    const int nSelected = pControl->GetSelected();
    const BOOL bPopuped = pControl->IsPopupOpen();
    const int width = m_nSplitButtonPopupWidth;
    // Only a tall item shows its command half as a part of its own.
    if (bEnabled && rc.Height() > 33) {
        // Band 2 is for the command half being hot itself, by code 4 or by the keyboard while the
        // popup is closed; band 1 is for any other selection, such as the popup half being hot.
        const int nState = !nSelected ? 0
            : nSelected == 4 || (IsKeyboardSelection(nSelected) && !bPopuped) ? 2
                                                                                : 1;
        DrawSkinPart(pDC, L"MENUSPLITITEM", CRect(rc.left, rc.top, rc.right - width, rc.bottom), nState, 3, 2, TRUE);
    }
    // The popup half is drawn at any height, unlike the command half. An open popup shows band 2
    // only while the item is also selected; a disabled item stays at band 0.
    const int nState = nSelected && bEnabled ? (bPopuped ? 2 : 1) : 0;
    DrawSkinPart(pDC, L"MENUSPLITDROPDOWN", CRect(rc.right - width, rc.top, rc.right, rc.bottom), nState, 3, 2, TRUE);
}

void CKitRibbonTheme::DrawSubmenuArrow(CDC* pDC, CKitControl* pControl)
{
    CKitResourceImage* pImage = LoadImage(L"MENUPOPUPGLYPH");
    if (pImage == nullptr)
        return;
    const CRect rc = pControl->GetRect();
    const CRect rcSrc = pImage->GetStateRect(pControl->GetEnabled() ? 0 : 1, 2);
    // A fixed distance from the right edge, whatever the picture's width, so the arrows of all
    // items line up.
    const int left = rc.right - 14;
    const int top = rc.top + (rc.Height() - rcSrc.Height()) / 2;
    pImage->DrawPartClipped(pDC, CRect(left, top, left + rcSrc.Width(), top + rcSrc.Height()), rcSrc,
        CRect(0, 0, 0, 0), kMagenta);
}

// ---- popup columns and labels ----

void CKitRibbonTheme::FillIconColumn(CDC* pDC, int x, int y, int cx, int cy, BOOL bExpanded)
{
    // The fill leaves pixel column x alone. With x 0 and cx 24 the gradient covers 1 to 23, the
    // shadow then overwrites 23, and the light line falls on 24, one pixel outside the given
    // width. The shadow must therefore come after the gradient.
    FillGradient(pDC, CRect(x + 1, y, x + cx, y + cy), bExpanded ? m_grcRareColumn : m_grcIconColumn, TRUE);
    pDC->FillSolidRect(x + cx - 1, y, 1, cy, m_clrIconColumnShadow);
    pDC->FillSolidRect(x + cx, y, 1, cy, RGB(245, 245, 245));
}

void CKitRibbonTheme::FillPopupLabel(CDC* pDC, CRect rc)
{
    pDC->FillSolidRect(rc, GetColor(56));
    // Drawn after the fill because it replaces the label's own bottom row, so the label gets no
    // taller.
    pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, RGB(197, 197, 197));
}
