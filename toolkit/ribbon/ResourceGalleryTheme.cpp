// ResourceGalleryTheme.cpp: drawing the gallery's background, labels, in-bar
// buttons and light or dark scroll bar from the skin. The states of every
// button follow the scroll base's hit code: pressed while it tracks, hot
// otherwise.
#include "toolkit/ribbon/ResourceGalleryTheme.h"

#include <algorithm>

#include "platform/ui/DC.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitControlGallery.h"
#include "toolkit/commandbars/KitScrollBase.h"
#include "toolkit/commandbars/RangeControlMath.h"
#include "toolkit/commandbars/themes/ResourceTheme.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/ResourceImages.h"

using namespace rangemath;

namespace {

const COLORREF kMagenta = RGB(255, 0, 255);
// RGB() leaves the high byte zero, so no real colour can equal this value. That is how FillControl
// tells an entry missing from the skin from a genuine black.
const COLORREF kUnset = COLORREF(-1);
const COLORREF kLabelLine = RGB(197, 197, 197);
const CRect kNoMargins(0, 0, 0, 0);
// RefreshMetrics copies the two heights into m_cyPopupUp and m_cyPopupDown, and the column is laid
// out from those members. The width is used directly. The popup button has no height of its own:
// it takes what is left below.
const int kInBarUpHeight = 21;
const int kInBarDownHeight = 19;
const int kInBarWidth = 15;
const int kColorLabelFace = 56;
const int kColorGalleryBorder = 52;
// The looks drawn from the skin.
const int kLookLight = 5, kLookDark = 6;

CRect ToCRect(const Rect& rc)
{
    return CRect(rc.left, rc.top, rc.right, rc.bottom);
}

// The pressed and hot hit codes of a bar: pressed while it tracks the
// mouse, hot otherwise.
void PressedAndHot(CKitScrollBase* pScrollBar, int& nPressed, int& nHot)
{
    // At most one of the two outputs carries the hit code; the other is kHitNone. Callers can
    // therefore test them independently, and both are kHitNone when the bar has no hit. The bar's
    // info must exist, as it is read without a test.
    const int ht = pScrollBar->GetScrollBarInfo()->ht;
    const bool bTracking = pScrollBar->GetTrackInfo() != nullptr;
    nPressed = bTracking ? ht : kHitNone;
    nHot = bTracking ? kHitNone : ht;
}

// State of a button that shows hot, pressed and "another part is active".
int ButtonState(int nHit, int nPressed, int nHot, int pressed, int hot, int other)
{
    // The pressed test comes first, so a pressed part shows pressed whatever the hot code says.
    if (nPressed == nHit)
        return pressed;
    if (nHot == nHit)
        return hot;
    // With the states 3, 2, 1 that the callers pass, a pointer on the down button gives that
    // button 2 and its neighbours 1. With nothing hot or pressed, all of them get 0.
    return nPressed != kHitNone || nHot != kHitNone ? other : 0;
}

} // namespace

// The colours stay unset until RefreshMetrics runs; FillControl then uses the theme's own colours,
// so drawing earlier still gives a valid fill.
CKitControlGalleryResourceTheme::CKitControlGalleryResourceTheme(CKitResourceTheme* pTheme)
    : CKitControlGalleryPaintManager(pTheme), m_clrControlGallerySelected(kUnset),
      m_clrControlGalleryNormal(kUnset), m_clrControlGalleryBorder(kUnset), m_pTheme(pTheme)
{
}

CKitControlGalleryResourceTheme::~CKitControlGalleryResourceTheme() = default;

void CKitControlGalleryResourceTheme::RefreshMetrics()
{
    // The base runs first so that the sizes assigned below are the ones that stand.
    CKitControlGalleryPaintManager::RefreshMetrics();
    m_cxHScroll = ::GetSystemMetrics(SM_CXHSCROLL);
    m_cyHScroll = ::GetSystemMetrics(SM_CYHSCROLL);
    m_cyVScroll = ::GetSystemMetrics(SM_CYVSCROLL);
    m_cxVScroll = ::GetSystemMetrics(SM_CXVSCROLL);
    m_cyPopupUp = kInBarUpHeight;
    m_cyPopupDown = kInBarDownHeight;
    CKitResourceImages* pImages = m_pTheme->GetImages();
    // The three colours are cached here, while pictures are asked for at each draw. After a change
    // of skin this method has to run again, or the faces keep the old colours.
    m_clrControlGallerySelected = pImages->GetColor(L"Toolbar", L"ControlGallerySelected", kUnset);
    m_clrControlGalleryNormal = pImages->GetColor(L"Toolbar", L"ControlGalleryNormal", kUnset);
    m_clrControlGalleryBorder = pImages->GetColor(L"Toolbar", L"ControlGalleryBorder", kUnset);
}

void CKitControlGalleryResourceTheme::DrawLabel(CDC* pDC, CKitGalleryEntry* pLabel, CRect rc)
{
    // The order matters: the face covers the whole rectangle, then the line replaces its bottom
    // pixel row, then the text goes on top with a transparent background.
    pDC->FillSolidRect(rc, m_pTheme->GetColor(kColorLabelFace));
    pDC->FillSolidRect(CRect(rc.left, rc.bottom - 1, rc.right, rc.bottom), kLabelLine);
    CKitFontDC font(pDC, m_pTheme->GetRegularBoldFont());
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(m_pTheme->GetColor(COLOR_KIT_MENUBAR_TEXT));
    // The caption keeps 10 pixels free at each side and ends in an ellipsis when it is too long.
    // DT_NOPREFIX makes an ampersand in the caption show as itself instead of underlining the next
    // letter.
    CRect rcText(rc.left + 10, rc.top, rc.right - 10, rc.bottom);
    pDC->DrawText(pLabel->GetCaption(), rcText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void CKitControlGalleryResourceTheme::FillControl(CDC* pDC, CKitControlGallery* pGallery, CRect rc)
{
    // Suppressing the background stops only this fill; the frame and the separator below are still
    // drawn when the gallery asks for them.
    if (!pGallery->IsBackgroundSuppressed()) {
        CKitCommandBar* pParent = pGallery->GetParent();
        // The parent is tested first: in a popup bar the gallery has the menu face even when it is
        // selected. Elsewhere the selected colour needs the gallery to be enabled too.
        COLORREF clrFace;
        if (pParent != nullptr && pParent->GetPosition() == barPopup)
            clrFace = m_pTheme->GetColor(COLOR_KIT_MENUBAR_FACE);
        else if (pGallery->GetSelected() != 0 && pGallery->GetEnabled())
            clrFace = m_clrControlGallerySelected;
        else
            clrFace = m_clrControlGalleryNormal;
        // A skin without the gallery colours keeps the plain face rather
        // than filling with an invalid colour.
        if (clrFace == kUnset)
            clrFace = m_pTheme->GetColor(COLOR_KIT_MENUBAR_FACE);
        pDC->FillSolidRect(rc, clrFace);
    }
    // Drawn after the fill, which would otherwise cover the frame's one-pixel edge.
    if (pGallery->IsShowBorders()) {
        const COLORREF clrBorder =
            m_clrControlGalleryBorder != kUnset ? m_clrControlGalleryBorder : m_pTheme->GetColor(kColorGalleryBorder);
        pDC->Draw3dRect(rc, clrBorder, clrBorder);
    }
    // The line stands one row above the last, so it does not overwrite the frame's bottom edge:
    // with a bottom of 60 it takes row 58 and the frame row 59.
    if (pGallery->HasBottomSeparator())
        pDC->FillSolidRect(CRect(rc.left, rc.bottom - 2, rc.right, rc.bottom - 1), kLabelLine);
}

void CKitControlGalleryResourceTheme::DrawInBarScrollBar(CDC* pDC, CKitControlGallery* pGallery)
{
    CKitResourceImage* pUp = m_pTheme->LoadImage(L"CONTROLGALLERYUP");
    // The up picture decides for the whole column. The other two are tested one by one in the loop
    // and only drop their own button.
    if (pUp == nullptr)
        return;
    const CRect rcControl = pGallery->GetRect();
    const int left = rcControl.right - kInBarWidth;
    // Each end is clamped to the control's bottom, so the buttons never reach below it. A control
    // from 0 to 60 gives up 0-21, down 21-40 and popup 40-60; one from 0 to 30 gives 0-21, 21-30
    // and an empty popup rectangle, which the loop skips.
    const int upEnd = std::min<int>(rcControl.top + m_cyPopupUp, rcControl.bottom);
    const int downEnd = std::min<int>(upEnd + m_cyPopupDown, rcControl.bottom);

    int nPressed = kHitNone, nHot = kHitNone;
    PressedAndHot(pGallery, nPressed, nHot);
    // Selected from the keyboard with no hot entry: the popup button leads.
    const int nSelected = pGallery->GetSelected();
    // This replaces the hot code found from the pointer but leaves nPressed alone, and ButtonState
    // looks at the pressed code first.
    if ((nSelected == 2 || nSelected == 3) && pGallery->GetHotItem() == -1)
        nHot = kHitPopup;
    const BOOL bEnabled = pGallery->GetEnabled() != FALSE;

    const struct {
        CKitResourceImage* image;
        int hit;
        CRect rc;
    } buttons[] = {
        {pUp, kHitUpArrow, CRect(left, rcControl.top, rcControl.right, upEnd)},
        {m_pTheme->LoadImage(L"CONTROLGALLERYDOWN"), kHitDownArrow, CRect(left, upEnd, rcControl.right, downEnd)},
        {m_pTheme->LoadImage(L"CONTROLGALLERYPOPUP"), kHitPopup,
            CRect(left, downEnd, rcControl.right, rcControl.bottom)},
    };
    for (const auto& button : buttons) {
        if (button.image == nullptr || button.rc.IsRectEmpty())
            continue;
        // The up and down buttons also turn disabled when the gallery cannot scroll their way. The
        // popup button depends on the gallery's enabled state alone, so it stays usable at either
        // end of the list.
        const bool bDisabled = !bEnabled || (button.hit != kHitPopup && !pGallery->CanScroll(button.hit));
        // State 4 overrides any hot or pressed state. The others run from 0 for idle through 1 for
        // another part active and 2 for hot to 3 for pressed.
        const int nState = bDisabled ? 4 : ButtonState(button.hit, nPressed, nHot, 3, 2, 1);
        button.image->DrawPartClipped(pDC, button.rc, button.image->GetStateRect(nState, 5), CRect(3, 3, 3, 3),
            kMagenta);
    }
}

void CKitControlGalleryResourceTheme::DrawScrollBar(CDC* pDC, CKitScrollBase* pScrollBar)
{
    // Paints from the back to the front: background, arrows with their glyphs, page-up area,
    // thumb, gripper, page-down area. Each early return leaves out everything later in that order.
    const int nLook = pScrollBar->GetScrollBarStyle();
    if (nLook != kLookLight && nLook != kLookDark) {
        CKitControlGalleryPaintManager::DrawScrollBar(pDC, pScrollBar);
        return;
    }
    const KIT_SCROLLBARGEOMETRY& g = *pScrollBar->GetScrollBarInfo();
    // pxLeft and pxRight are the bar's extent across its scrolling direction, for horizontal bars
    // too; AxisRect turns the positions along the bar into a real rectangle.
    if (g.pxRight - g.pxLeft < 1)
        return;
    const bool bDark = nLook == kLookDark;
    const bool bVert = g.fVert != 0;
    // A picture by its light or dark name; some dark ones fall back to the light.
    auto image = [&](LPCWSTR light, LPCWSTR dark, bool bDarkFallsBack) -> CKitResourceImage* {
        if (!bDark)
            return m_pTheme->LoadImage(light);
        // Without the fallback a missing dark picture comes back as null and the caller decides.
        // The background and the arrows use it that way; the glyphs and the thumb fall back to the
        // light picture.
        CKitResourceImage* pImage = m_pTheme->LoadImage(dark);
        return pImage == nullptr && bDarkFallsBack ? m_pTheme->LoadImage(light) : pImage;
    };

    CKitResourceImage* pBackground = bVert
        ? image(L"CONTROLGALLERYSCROLLVERTICALLIGHT", L"CONTROLGALLERYSCROLLVERTICALDARK", false)
        : image(L"CONTROLGALLERYSCROLLHORIZONTALLIGHT", L"CONTROLGALLERYSCROLLHORIZONTALDARK", false);
    if (pBackground == nullptr) {
        // A horizontal bar without its picture is the plain painter's; a
        // vertical one stays undrawn.
        if (!bVert)
            CKitControlGalleryPaintManager::DrawScrollBar(pDC, pScrollBar);
        return;
    }

    int nPressed = kHitNone, nHot = kHitNone;
    PressedAndHot(pScrollBar, nPressed, nHot);
    const bool bEnabled = HasScrollRoom(g) && pScrollBar->IsScrollBarEnabled();
    // The thumb must end at or before the down arrow. If the bar is too short for that, neither
    // the thumb nor the page areas are drawn, though the arrows still show as enabled.
    const bool bThumb = bEnabled && g.pxThumbBottom <= g.pxDownArrow;
    const CRect rcBackgroundMargins = bVert ? CRect(1, 0, 1, 0) : CRect(0, 1, 0, 1);

    // Covers the full length, arrows included; the arrow faces are painted over it next.
    pBackground->DrawPart(pDC, ToCRect(AxisRect(g, g.pxTop, g.pxBottom)), pBackground->GetStateRect(0, 2),
        rcBackgroundMargins);

    CKitResourceImage* pGlyphs =
        image(L"CONTROLGALLERYSCROLLARROWGLYPHS", L"CONTROLGALLERYSCROLLARROWGLYPHSDARK", true);
    CKitResourceImage* pArrows = bVert
        ? image(L"CONTROLGALLERYSCROLLARROWSVERTICALLIGHT", L"CONTROLGALLERYSCROLLARROWSVERTICALDARK", false)
        : image(L"CONTROLGALLERYSCROLLARROWSHORIZONTALLIGHT", L"CONTROLGALLERYSCROLLARROWSHORIZONTALDARK", false);
    // Glyph cells of 9 x 9: four per direction (up, down, left, right). Glyphs
    // and the gripper stand on magenta, which lets the part below show.
    const int firstCell = bVert ? 0 : 8;
    const struct {
        int hit;
        int from, to;
        int cellBase;
    } arrows[] = {
        {kHitUpArrow, g.pxTop, g.pxUpArrow, firstCell},
        {kHitDownArrow, g.pxDownArrow, g.pxBottom, firstCell + 4},
    };
    for (const auto& arrow : arrows) {
        // Without arrow pictures the drawing ends here, with only the background shown.
        if (pArrows == nullptr)
            return;
        // The face is narrowed by one pixel on both sides across the bar, which keeps the
        // background's edge lines visible beside it.
        CRect rcArrow = ToCRect(AxisRect(g, arrow.from, arrow.to));
        if (bVert)
            rcArrow.DeflateRect(1, 0);
        else
            rcArrow.DeflateRect(0, 1);
        // A disabled arrow has the same face as an idle one; only its glyph cell tells them apart.
        const int nState = !bEnabled ? 0 : ButtonState(arrow.hit, nPressed, nHot, 3, 2, 1);
        pArrows->DrawPart(pDC, rcArrow, pArrows->GetStateRect(nState, 4), CRect(3, 3, 3, 3));
        if (pGlyphs != nullptr) {
            // Offset 3 is disabled, 0 idle, and 1 serves hot, pressed and "another part is active"
            // alike. A hot right arrow on a horizontal bar takes cell 12 + 1 = 13 of the 16.
            const int cell = arrow.cellBase + (!bEnabled ? 3 : nState == 0 ? 0 : 1);
            const CRect rcSrc = pGlyphs->GetStateRect(cell, 16);
            const CPoint centre = rcArrow.CenterPoint();
            const CRect rcGlyph(CPoint(centre.x - rcSrc.Width() / 2, centre.y - rcSrc.Height() / 2), rcSrc.Size());
            pGlyphs->DrawPartClipped(pDC, rcGlyph, rcSrc, kNoMargins, kMagenta);
        }
    }
    // A bar that is disabled or has no room to scroll is complete at this point.
    if (!bThumb)
        return;

    // A pressed page area shows the background's second state, across the whole bar.
    auto drawPage = [&](int hit, int from, int to) {
        // The test on the span skips a page area of no length, as when the thumb rests against an
        // arrow.
        if (nPressed == hit && to > from)
            pBackground->DrawPart(pDC, ToCRect(AxisRect(g, from, to)), pBackground->GetStateRect(1, 2),
                rcBackgroundMargins);
    };
    drawPage(kHitPageUp, g.pxUpArrow, g.pxThumbTop);

    CKitResourceImage* pThumb = bVert
        ? image(L"CONTROLGALLERYSCROLLTHUMBVERTICAL", L"CONTROLGALLERYSCROLLTHUMBVERTICALDARK", true)
        : image(L"CONTROLGALLERYSCROLLTHUMBHORIZONTAL", L"CONTROLGALLERYSCROLLTHUMBHORIZONTALDARK", true);
    if (pThumb == nullptr)
        return;
    const int nThumbState = nPressed == kHitThumb ? 2 : nHot == kHitThumb ? 1 : 0;
    const CRect rcThumb = ToCRect(AxisRect(g, g.pxThumbTop, g.pxThumbBottom));
    pThumb->DrawPart(pDC, rcThumb, pThumb->GetStateRect(nThumbState, 3), CRect(5, 5, 5, 5));
    // The gripper is 8 pixels long, so it needs a thumb of at least 11 to sit inside the thumb's
    // edges.
    if (g.pxThumbBottom - g.pxThumbTop > 10) {
        CKitResourceImage* pGripper = m_pTheme->LoadImage(
            bVert ? L"CONTROLGALLERYSCROLLTHUMBGRIPPERVERTICAL" : L"CONTROLGALLERYSCROLLTHUMBGRIPPERHORIZONTAL");
        if (pGripper != nullptr) {
            const CPoint centre = rcThumb.CenterPoint();
            const CRect rcGripper = bVert ? CRect(centre.x - 4, centre.y - 4, centre.x + 4, centre.y + 4)
                                          : CRect(centre.x - 3, centre.y - 4, centre.x + 5, centre.y + 4);
            // The gripper takes the thumb's state number, so the two change together.
            pGripper->DrawPartClipped(pDC, rcGripper, pGripper->GetStateRect(nThumbState, 3), kNoMargins,
                kMagenta);
        }
    }
    drawPage(kHitPageDown, g.pxThumbBottom, g.pxDownArrow);
}
