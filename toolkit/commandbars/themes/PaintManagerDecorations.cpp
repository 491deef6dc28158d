// PaintManagerDecorations.cpp: what the base paint manager draws around and
// between controls — the title strip of a floating bar, the expand buttons
// of bars and popups, close glyphs and drop arrows, check-box and radio
// marks and glyphs, keyboard tips, backgrounds, status-bar panes, borders,
// switches and gripper, the message bar and its buttons, an edit's buddy
// button — the popup
// animations, and the pixel functions the themes share.
#include <vssym32.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/ui/DC.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControlFields.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitFrameCaptionBar.h"
#include "toolkit/commandbars/KitKeyboardTips.h"
#include "toolkit/commandbars/KitStatusBar.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/commandbars/themes/PaintManagerMath.h"
#include "toolkit/controls/KitMarkupCaption.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/DibCanvas.h"
#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/drawing/ImageManager.h"

namespace {
// The expand button is 13 pixels along the bar, inset 2.
const int kExpandButtonSize = 13;
// The popup's expand item, whatever the font.
const int kPopupExpandItemHeight = 12;

// Polylines through three points, once for each offset k (a chevron drawn
// as parallel strokes).
void DrawStrokes(CDC* pDC, COLORREF clr, const std::vector<int>& offsets, CPoint (*point)(int k, int i, CRect rc),
    CRect rc)
{
    // The pen stays selected for as long as this object lives, so one pen serves the strokes for
    // every offset.
    CKitPenDC pen(pDC->m_hDC, clr);
    // LineTo leaves out its end point, so the pixel at point 2 is never set. The point tables
    // below therefore place that point one step past the intended tip. Offsets 2, 3 and 6, 7 give
    // two chevrons, each two pixels thick.
    for (int k : offsets) {
        pDC->MoveTo(point(k, 0, rc));
        pDC->LineTo(point(k, 1, rc));
        pDC->LineTo(point(k, 2, rc));
    }
}

// A popup counts as vertical here because its controls run downwards. Its expand button is then
// placed and drawn like that of a bar docked left or right.
BOOL IsVerticalPosition(int position)
{
    return position == barLeft || position == barRight || position == barPopup;
}

// One variant (a KitImageState) of an icon at its own size, centred.
void DrawIconCentred(CDC* pDC, CKitImageManagerIcon* pIcon, const CRect& rc, int nState)
{
    // Drawing at the icon's own extent avoids scaling. An icon larger than rc is still centred and
    // sticks out evenly on both sides, as nothing here clips it.
    const CSize sz = pIcon->GetExtent();
    const CPoint c = rc.CenterPoint();
    pIcon->DrawIconImageScaled(pDC, CPoint(c.x - sz.cx / 2, c.y - sz.cy / 2), pIcon->GetIconImageByState(nState), sz);
}
} // namespace

// ---- floating caption ----

CSize CKitPaintManager::DrawFloatingBarCaption(CDC* pDC, CKitCommandBar* pBar, BOOL bDraw)
{
    if (pDC == nullptr || pBar == nullptr || pBar->GetPosition() != barFloating)
        return CSize(0, 0);
    // The caption font has to be selected before the measuring below, because the strip's height
    // follows the height of a line in that font.
    CKitFontDC font(pDC, m_fontSmCaption.GetFont());
    const int height = pDC->GetTextExtent(CString(L" ")).cy;
    CRect rcClient(0, 0, 0, 0);
    if (pBar->GetSafeHwnd() != nullptr)
        pBar->GetClientRect(&rcClient);
    // The strip is at least 15 pixels tall: a line height of 12 gives a bottom of 18, and a line
    // height of 20 gives a bottom of 23 and a strip 20 tall. At exactly 15 both branches give 18,
    // so the height never jumps.
    const CRect rcCaption(3, 3, rcClient.Width() - 3, height < 15 ? 18 : height + 3);
    if (bDraw) {
        pDC->FillSolidRect(rcCaption, m_clrFloatingGripper);
        pDC->SetTextColor(m_clrFloatingGripperText);
        const int nOldMode = pDC->SetBkMode(TRANSPARENT);
        // The text stops two strip heights short of the right end, so for a strip 15 tall the last
        // 30 pixels stay free of title text.
        CRect rcText(5, 3, rcCaption.right - 2 * rcCaption.Height(), rcCaption.bottom);
        CString strTitle = pBar->GetTitle();
        pDC->DrawText(strTitle, &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        pDC->SetBkMode(nOldMode);
    }
    // The size is the same whether or not anything was drawn, so a caller can measure with bDraw
    // off and draw later. It leaves out the 3-pixel margin around the strip.
    return rcCaption.Size();
}

// ---- expand buttons, close glyphs and drop arrows ----

CSize CKitPaintManager::DrawSpecialControl(CDC* pDC, int controlType, CKitControl* pButton, CKitCommandBar* pBar,
    BOOL bDraw, LPVOID lpParam)
{
    // Type 1 can be measured before its button exists, so this test has to come ahead of the null
    // check below, which would answer with a zero height.
    if (controlType == 1 && (!bDraw || pButton == nullptr))
        return CSize(0, kPopupExpandItemHeight);
    if (pButton == nullptr)
        return CSize(0, 0);
    const int position = pBar != nullptr ? pBar->GetPosition() : barTop;
    // With bDraw off, type 0 is a layout call: it moves the button and draws nothing. lpParam then
    // points to the bar's size. A horizontal bar of 200 by 26 gives the rectangle 187, 2, 198, 24;
    // a vertical one of 26 by 200 gives 2, 187, 24, 198. A null lpParam counts as a bar of zero
    // size.
    if (controlType == 0 && !bDraw) {
        const CSize szBar = lpParam != nullptr ? *static_cast<const CSize*>(lpParam) : CSize(0, 0);
        const int w = szBar.cx, h = szBar.cy;
        pButton->SetRect(IsVerticalPosition(position) ? CRect(2, h - kExpandButtonSize, w - 2, h - 2)
                                                      : CRect(w - kExpandButtonSize, 2, w - 2, h - 2));
        return CSize(0, 0);
    }
    if (!bDraw || pDC == nullptr)
        return CSize(0, 0);

    const CRect rc = pButton->GetRect();
    // An open popup keeps the button in its active colours even after the pointer has left it.
    // Types 2 and 3 use this flag to choose their text colour.
    const BOOL bActive = pButton->GetSelected() != 0 || pButton->IsPopupOpen();
    switch (controlType) {
    case 0: {
        DrawControlBackground(pDC, pButton);
        const COLORREF clr = GetControlTextColor(pButton);
        // When drawing, lpParam is only a flag: any non-null pointer adds the double chevron, and
        // the value behind it is not read. In the layout call above, the same parameter is a
        // CSize.
        const BOOL bHidden = lpParam != nullptr;
        if (IsVerticalPosition(position)) {
            ::DrawTriangle(pDC, CPoint(rc.left + 6, rc.top + 3), CPoint(rc.left + 6, rc.top + 7),
                CPoint(rc.left + 4, rc.top + 5), clr);
            if (bHidden)
                DrawStrokes(pDC, clr, {2, 3, 6, 7}, [](int k, int i, CRect r) {
                    // For k = 2 the visible pixels run from right - 8, top + 2 down to right - 6,
                    // top + 4 and up to right - 4, top + 2. That is an even chevron pointing down,
                    // because the last point is not drawn.
                    const CPoint points[3] = {{r.right - 8, r.top + k}, {r.right - 6, r.top + k + 2},
                        {r.right - 3, r.top + k - 1}};
                    return points[i];
                }, rc);
        } else {
            // The triangle hangs from the bottom edge: five pixels wide at b - 7, narrowing to its
            // tip at b - 5. Its place does not depend on the button's height.
            const int m = rc.CenterPoint().x, b = rc.bottom;
            ::DrawTriangle(pDC, CPoint(m - 2, b - 7), CPoint(m + 2, b - 7), CPoint(m, b - 5), clr);
            if (bHidden)
                DrawStrokes(pDC, clr, {2, 3, 6, 7}, [](int k, int i, CRect r) {
                    // The same chevron turned to point right. For k = 2 it starts at left + 2, top
                    // + 4, turns at left + 4, top + 6 and visibly ends at left + 2, top + 8.
                    const CPoint points[3] = {{r.left + k, r.top + 4}, {r.left + k + 2, r.top + 6},
                        {r.left + k - 1, r.top + 9}};
                    return points[i];
                }, rc);
        }
        return CSize(0, 0);
    }
    case 1:
        DrawControlBackground(pDC, pButton);
        // These strokes are black in every state, unlike type 0, which takes the control's text
        // colour. They are centred across the item but measured from its top edge.
        DrawStrokes(pDC, RGB(0, 0, 0), {2, 3, 6, 7}, [](int k, int i, CRect r) {
            const int c = r.CenterPoint().x;
            const CPoint points[3] = {{c - 2, r.top + k}, {c, r.top + k + 2}, {c + 3, r.top + k - 1}};
            return points[i];
        }, rc);
        return CSize(0, kPopupExpandItemHeight);
    case 2: {
        // Declared ahead of fontDC so that it is destroyed after it: locals go in reverse order,
        // and the font must not be deleted while fontDC still exists.
        CFont font;
        CreateGlyphFont(pDC, font);
        CKitFontDC fontDC(pDC, &font);
        DrawControlBackground(pDC, pButton);
        // Only an active button takes the control's text colour. At rest the glyph uses the
        // floating caption's text colour, so it matches the title drawn by DrawFloatingBarCaption.
        pDC->SetTextColor(bActive ? GetControlTextColor(pButton) : COLORREF(m_clrFloatingGripperText));
        const int nOldMode = pDC->SetBkMode(TRANSPARENT);
        CRect rcGlyph = rc;
        pDC->DrawText(CString(L"r"), &rcGlyph, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        pDC->SetBkMode(nOldMode);
        return CSize(0, 0);
    }
    case 3: {
        DrawControlBackground(pDC, pButton);
        const COLORREF clr = bActive ? GetControlTextColor(pButton) : COLORREF(m_clrFloatingGripperText);
        const CPoint c = rc.CenterPoint();
        ::DrawTriangle(pDC, CPoint(c.x - 3, c.y - 2), CPoint(c.x + 3, c.y - 2), CPoint(c.x, c.y + 1), clr);
        return CSize(0, 0);
    }
    default:
        return CSize(0, 0);
    }
}

void CKitPaintManager::DrawExpandArrow(CDC* pDC, CRect rc, COLORREF clr)
{
    const int m = rc.CenterPoint().x;
    // The helper receives half the width and the vertical centre. Its size serves both as half the
    // base and as the height, so the sides run at 45 degrees: size 3 gives a base from m - 3 to m
    // + 3 and a tip 3 lower.
    const paintmath::Arrow arrow = paintmath::ExpandArrow(rc.Width() / 2, rc.CenterPoint().y);
    ::DrawTriangle(pDC, CPoint(m - arrow.size, arrow.top), CPoint(m + arrow.size, arrow.top),
        CPoint(m, arrow.top + arrow.size), clr);
}

// ---- check and radio marks ----

namespace {
// The visual-style state of a check box or radio button part.
int MarkState(BOOL bSelected, BOOL bPressed, int nChecked, BOOL bEnabled)
{
    // The visual-style states come in groups of four: normal, hot, pressed, disabled, first for
    // unchecked, then checked, then mixed. A hot checked box is 1 + 1 + 4 = 6, a disabled mixed
    // one 3 + 1 + 8 = 12. Disabled wins over the rest, and a press counts only while the control
    // is also selected.
    const int s = !bEnabled ? 3 : (bSelected && bPressed) ? 2 : bSelected ? 1 : 0;
    return s + 1 + (nChecked == 1 ? 4 : 0) + (nChecked == 2 ? 8 : 0);
}
} // namespace

// The mark is reported as 13 by 13 on every path, but it is drawn into rc as given. bChecked is an
// int underneath and may also be 2, for the mixed state; turning it into a true bool would lose
// that.
CSize CKitPaintManager::DrawCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed,
    BOOL bChecked, BOOL bEnabled)
{
    if (!bDraw || pDC == nullptr)
        return CSize(13, 13);
    // All three conditions must hold for the themed mark. If the option is off, the application is
    // not themed or no handle is open, the classic frame control below is drawn instead.
    if (m_bThemedCheckBox && m_themeButton->IsAppThemed() && m_themeButton->GetThemeHandle() != nullptr) {
        m_themeButton->DrawThemeBackground(pDC->m_hDC, BP_CHECKBOX, MarkState(bSelected, bPressed, bChecked, bEnabled),
            &rc, nullptr);
        return CSize(13, 13);
    }
    // The classic look has no hot state, so bSelected plays no part here. A value of 2 sets both
    // the checked and the inactive flag, which shows as a greyed tick.
    pDC->DrawFrameControl(rc, DFC_BUTTON,
        DFCS_BUTTONCHECK | (bChecked ? DFCS_CHECKED : 0) | (bPressed ? DFCS_PUSHED : 0) |
            (!bEnabled || bChecked == 2 ? DFCS_INACTIVE : 0));
    return CSize(13, 13);
}

// Works like DrawCheckBoxMark, with the radio part and the radio frame style, so a change to the
// choice between themed and classic drawing belongs in both methods.
CSize CKitPaintManager::DrawRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed,
    BOOL bChecked, BOOL bEnabled)
{
    if (!bDraw || pDC == nullptr)
        return CSize(13, 13);
    if (m_bThemedCheckBox && m_themeButton->IsAppThemed() && m_themeButton->GetThemeHandle() != nullptr) {
        m_themeButton->DrawThemeBackground(pDC->m_hDC, BP_RADIOBUTTON,
            MarkState(bSelected, bPressed, bChecked, bEnabled), &rc, nullptr);
        return CSize(13, 13);
    }
    pDC->DrawFrameControl(rc, DFC_BUTTON,
        DFCS_BUTTONRADIO | (bChecked ? DFCS_CHECKED : 0) | (bPressed ? DFCS_PUSHED : 0) |
            (!bEnabled || bChecked == 2 ? DFCS_INACTIVE : 0));
    return CSize(13, 13);
}

void CKitPaintManager::DrawCheckMark(CDC* pDC, CRect rcCheck, COLORREF clr, BOOL /*bEnabled*/)
{
    DrawCheckGlyph(pDC, rcCheck, clr);
    // The glyph is already two rows thick, so a second copy one row lower overlaps the first and
    // makes it three.
    if (m_bThickCheckMark) {
        rcCheck.OffsetRect(0, 1);
        DrawCheckGlyph(pDC, rcCheck, clr);
    }
}

void CKitPaintManager::DrawCheckGlyph(CDC* pDC, CRect rcCheck, COLORREF clr)
{
    const CPoint c = rcCheck.CenterPoint();
    // The tick's coordinates count from a point 10 pixels left of and above the centre. The glyph
    // therefore keeps its size, whatever the size of rcCheck.
    const int x0 = c.x - 10, y0 = c.y - 10;
    // Mirrored on a right-to-left context, where the layout would otherwise
    // flip the tick's long stroke to the wrong side.
    const BOOL bRtl = IsLayoutRtl(pDC);
    CKitPenDC pen(pDC->m_hDC, clr);
    // Two passes one row apart make the stroke two pixels thick.
    for (int i = 0; i < 2; ++i) {
        if (bRtl) {
            // The exact mirror of the other branch about x0 + 9, once the undrawn last pixel is
            // allowed for. The left-to-right tick covers 6, 9 to 8, 11 to 12, 7; this one covers
            // 6, 7 to 10, 11 to 12, 9. Swapping the x values alone would leave it one pixel off.
            pDC->MoveTo(x0 + 6, y0 + 7 + i);
            pDC->LineTo(x0 + 10, y0 + 11 + i);
            pDC->LineTo(x0 + 13, y0 + 8 + i);
        } else {
            pDC->MoveTo(x0 + 6, y0 + 9 + i);
            pDC->LineTo(x0 + 8, y0 + 11 + i);
            pDC->LineTo(x0 + 13, y0 + 6 + i);
        }
    }
}

void CKitPaintManager::DrawRadioMark(CDC* pDC, CRect rcCheck, COLORREF clr, BOOL /*bEnabled*/)
{
    const CPoint c = rcCheck.CenterPoint();
    // Equal offsets on both axes keep the box square, which DrawAntialiasedDisc requires. Edge and
    // fill share one colour, so the dot has no visible rim.
    DrawAntialiasedDisc(pDC, c.x - 3, c.y - 3, c.x + 3, c.y + 3, clr, clr);
}

void CKitPaintManager::DrawAntialiasedDisc(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF clrEdge,
    COLORREF clrFill)
{
    // Only circles are accepted: a box of 6 by 7 draws nothing at all, with no sign to the caller.
    if (x2 - x1 != y2 - y1)
        return;
    FillAntialiasedDisc(pDC, x1, y1, x2, y2, clrEdge, clrFill);
}

// ---- backgrounds and status-bar parts ----

void CKitPaintManager::DrawKeyboardTip(CDC* pDC, CKitCommandBarKeyboardTip* pTip, BOOL bSetRegion)
{
    // The plain tip is a rectangle: no region.
    if (bSetRegion || pDC == nullptr || pTip == nullptr || pTip->GetSafeHwnd() == nullptr)
        return;
    CRect rc;
    pTip->GetClientRect(&rc);
    pDC->FillSolidRect(rc, GetColor(COLOR_INFOBK));
    // The frame is painted after the fill and covers its outermost pixels. In the other order the
    // fill would wipe it out.
    CBrush brFrame(::GetSysColor(COLOR_BTNSHADOW));
    pDC->FrameRect(rc, &brFrame);
    CFont* pOldFont = pDC->SelectObject(m_fontStatus.GetFont());
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrOld = pDC->SetTextColor(GetColor(pTip->IsEnabled() ? COLOR_INFOTEXT : COLOR_GRAYTEXT));
    pDC->DrawText(pTip->GetTipText(), rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(nOldMode);
    pDC->SelectObject(pOldFont);
}

void CKitPaintManager::FillDockBar(CDC* pDC, CKitDockBar* pBar)
{
    CRect rc;
    reinterpret_cast<CWnd*>(pBar)->GetClientRect(&rc);
    pDC->FillSolidRect(rc, GetColor(COLOR_BTNFACE));
}

// With nFlags 2 the dots form a centred row along the top, and the result is the x just past them.
// Any other value puts three dots in the bottom right corner and returns 0.
int CKitPaintManager::DrawPopupResizeDots(CDC* pDC, CRect rcGripper, int nFlags)
{
    auto pair = [&](int x, int y) {
        // The light square goes first, one pixel down and to the right. The dark one then covers
        // the pixel they share, leaving the light one as an edge. A pair takes up 3 by 3 pixels.
        pDC->FillSolidRect(x + 1, y + 1, 2, 2, GetColor(COLOR_WINDOW));
        pDC->FillSolidRect(x, y, 2, 2, GetColor(COLOR_KIT_GRIPPER));
    };
    if (nFlags == 2) {
        const int centre = rcGripper.CenterPoint().x;
        // Four dots, 4 pixels apart: with the centre at 50 they start at 42, 46, 50 and 54, and
        // the result is 58.
        for (int x = centre - 8; x < centre + 8; x += 4)
            pair(x, rcGripper.top + 3);
        return centre + 8;
    }
    // The three dots form a triangle in the corner. A pair that starts 4 pixels from the edge and
    // takes up 3 leaves one pixel free on the right and at the bottom.
    const int x = rcGripper.right - 4, y = rcGripper.bottom - 4;
    pair(x, y);
    pair(x - 4, y);
    pair(x, y - 4);
    return 0;
}

void CKitPaintManager::FillWorkspace(CDC* pDC, CRect rc)
{
    pDC->FillSolidRect(rc, GetColor(COLOR_APPWORKSPACE));
}

void CKitPaintManager::DrawStatusBarPaneSeparator(CDC* pDC, CRect rc, CKitStatusBarPane* /*pPane*/)
{
    // The separator lies outside rc, in the two columns just left of it, so the space before the
    // pane has to be at least that wide.
    Draw3dRectangle(pDC, CRect(rc.left - 2, rc.top, rc.left, rc.bottom), COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
}

void CKitPaintManager::DrawStatusBarGripper(CDC* pDC, CRect rcClient)
{
    // The themed gripper takes the last 18 pixels of the bar at its full height, whatever the
    // bar's width.
    if (m_bThemedStatusBar && m_themeStatusBar->IsAppThemed() && m_themeStatusBar->GetThemeHandle() != nullptr) {
        CRect rc(rcClient.right - 18, rcClient.top, rcClient.right, rcClient.bottom);
        m_themeStatusBar->DrawThemeBackground(pDC->m_hDC, SP_GRIPPER, 0, &rc, nullptr);
        return;
    }
    const int w = rcClient.Width(), h = rcClient.Height();
    const CPoint o = rcClient.TopLeft();
    // Each round draws two dark diagonals and a light one side by side, starting 3, 4 and 5 pixels
    // from the right for k = 0 and 7, 8 and 9 for k = 4. The step of 4 leaves one empty diagonal
    // between the groups.
    for (int k = 0; k <= 8; k += 4) {
        DrawLine(pDC, o.x + w - k - 3, o.y + h - 2, o.x + w - 1, o.y + h - k - 4, COLOR_BTNSHADOW);
        DrawLine(pDC, o.x + w - k - 4, o.y + h - 2, o.x + w - 1, o.y + h - k - 5, COLOR_BTNSHADOW);
        DrawLine(pDC, o.x + w - k - 5, o.y + h - 2, o.x + w - 1, o.y + h - k - 6, COLOR_BTNHIGHLIGHT);
    }
}

// ---- an edit's buddy button ----

void CKitPaintManager::DrawEditBuddyButton(CDC* pDC, CKitControlEdit* pEdit)
{
    if (pDC == nullptr || pEdit == nullptr || pEdit->GetBuddyButtonId() <= 0)
        return;
    const CRect rc = pEdit->GetBuddyButtonRect();
    const BOOL bEnabled = pEdit->GetEnabled() != 0;
    // Only the value 6 lights up the buddy button. Any other non-zero selected or pressed value
    // leaves it looking normal.
    const BOOL bHot = pEdit->GetSelected() == 6;
    CKitCommandBar* pBar = pEdit->GetParent();
    // The state is drawn before the icon is looked up, so a button without an image still shows
    // its frame and background.
    DrawStateRectangle(pDC, rc, bHot, pEdit->GetPressed() == 6, bEnabled, FALSE, FALSE, barTypeNormal,
        pBar != nullptr ? pBar->GetPosition() : barTop);
    CKitImageManager* pImages = pEdit->GetImageManager();
    CKitImageManagerIcon* pIcon
        = pImages != nullptr ? pImages->GetImage(static_cast<UINT>(pEdit->GetBuddyButtonId()), 16) : nullptr;
    if (pIcon == nullptr)
        return;
    // Disabled is tested first, so a disabled button never shows its hot icon. A press has no icon
    // of its own and shows only in the rectangle behind.
    DrawIconCentred(pDC, pIcon, rc, !bEnabled ? kitImageDisabled : bHot ? kitImageHot : kitImageNormal);
}

// ---- status-bar and message-bar parts ----

namespace {
// The status bar's visual style is asked for and open.
BOOL IsStatusStyled(const CKitPaintManager* pPaintManager)
{
    return pPaintManager->m_bThemedStatusBar && pPaintManager->m_themeStatusBar->IsAppThemed()
        && pPaintManager->m_themeStatusBar->GetThemeHandle() != nullptr;
}

BOOL IsHotPane(CKitStatusBarPane* pPane)
{
    // The bar holds a single hot pane, so no two of its panes can be hot together. A pane without
    // a bar is never hot.
    return pPane->GetStatusBar() != nullptr && pPane->GetStatusBar()->GetHotPane() == pPane;
}
} // namespace

// Paints from back to front: the pane's own fill, the button state, then image and text. The
// content is measured first, because alignment needs its full width before the image can be
// placed. rc is taken by reference but left unchanged.
void CKitPaintManager::DrawStatusBarPane(CDC* pDC, CRect& rc, CKitStatusBarPane* pPane)
{
    if (pDC == nullptr || pPane == nullptr)
        return;
    CKitStatusBar* pBar = pPane->GetStatusBar();
    const BOOL bEnabled = pPane->IsEnabled();
    // A disabled pane shows its text only if the bar asks for that; without a bar the text is
    // dropped. The image is drawn in either case.
    const BOOL bShowText = bEnabled || (pBar != nullptr && pBar->GetDrawDisabledText());
    // COLORREF(-1) means no colour of its own. A pane with borders is filled one pixel in on each
    // side, so that the fill does not cover its border.
    if (pPane->GetBackgroundColor() != COLORREF(-1)) {
        CRect rcFill = rc;
        if ((pPane->GetStyle() & KIT_SBPS_NOBORDERS) == 0)
            rcFill.DeflateRect(1, 1);
        pDC->FillSolidRect(rcFill, pPane->GetBackgroundColor());
    }
    if (pPane->IsButton())
        DrawStatusBarPaneButton(pDC, rc, pPane);

    CFont* pFont = pPane->GetFont() != nullptr ? pPane->GetFont() : m_fontStatus.GetFont();
    CKitFontDC font(pDC, pFont);
    const CRect padding = pPane->GetPadding();
    CRect rcContent(rc.left + padding.left, rc.top + padding.top, rc.right - padding.right, rc.bottom - padding.bottom);

    const BOOL bHot = IsHotPane(pPane);
    // The text colour goes by rank. Disabled comes first, with the pane's own grey or the default
    // one. Next is the pane's own text colour, which beats even the hot look, then the state
    // colour of a hot or pressed button, and last the default. A button that is only checked keeps
    // the default.
    COLORREF clrText = pPane->IsButton() && (bHot || pPane->IsPressed())
        ? GetStateTextColor(bHot, pPane->IsPressed(), bEnabled, FALSE, FALSE, barTypeNormal, barBottom)
        : m_clrStatusTextColor;
    if (!bEnabled)
        clrText = pPane->GetTextGrayColor() != COLORREF(-1) ? pPane->GetTextGrayColor() : m_clrStatusTextGrayColor;
    else if (pPane->GetTextColor() != COLORREF(-1))
        clrText = pPane->GetTextColor();
    // Font and colour go in before MeasureMarkup, so that markup is measured in the font it is
    // drawn with. The context belongs to the bar, not the pane, so it has to be set again for each
    // pane.
    if (pBar != nullptr && pBar->GetMarkupContext() != nullptr)
        SetMarkupDefaultFont(pBar->GetMarkupContext(), static_cast<HFONT>(pFont->GetSafeHandle()), clrText);

    // Alignment moves the whole content: the image and the text beside it.
    CKitMarkupUIElement* pMarkup = pPane->GetMarkupElement();
    const CString& strText = pPane->GetText();
    // Markup takes precedence: if a pane has both a markup element and plain text, the plain text
    // is neither measured nor drawn.
    const BOOL bText = bShowText && (pMarkup != nullptr || !strText.IsEmpty());
    int cxText = 0;
    if (bText)
        cxText = pMarkup != nullptr ? MeasureMarkup(pMarkup, INT_MAX, INT_MAX).cx
                                    : static_cast<int>(pDC->GetTextExtent(strText).cx);
    CKitImageManagerIcon* pImage = pPane->GetImage();
    const CSize szImage = pImage != nullptr ? pImage->GetExtent() : CSize(0, 0);
    // The gap of 2 counts only between an image and text. A 16-pixel image with 40 pixels of text
    // makes 58; centred in a width of 100, the content starts 21 pixels in.
    const int cxContent = cxText + (pImage != nullptr ? szImage.cx + (bText ? 2 : 0) : 0);
    // Content that is too wide ignores the alignment and starts at the left, so the beginning of
    // the text stays visible and the end is cut off.
    if (cxContent <= rcContent.Width()) {
        if (pPane->GetAlignment() == 2)
            rcContent.left = rcContent.right - cxContent;
        else if (pPane->GetAlignment() == 1)
            rcContent.left += (rcContent.Width() - cxContent) / 2;
    }
    // An image wider than the room is left out, and the text then starts where the image would
    // have been.
    if (pImage != nullptr && szImage.cx <= rcContent.Width()) {
        const CPoint pt(rcContent.left, rcContent.CenterPoint().y - szImage.cy / 2);
        pImage->DrawIconImageScaled(pDC, pt, bEnabled ? pImage->GetNormalIcon() : pImage->GetDisabledIcon(), szImage);
        rcContent.left += szImage.cx + 2;
    }
    if (!bText)
        return;
    if (pMarkup != nullptr) {
        RenderMarkup(pMarkup, pDC->GetSafeHdc(), rcContent);
        return;
    }
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrOld = pDC->SetTextColor(clrText);
    CString strDraw = strText;
    pDC->DrawText(strDraw, &rcContent, DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | DT_NOPREFIX);
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(nOldMode);
}

// The result tells whether anything was painted: a button at rest, neither hot, pressed nor
// checked, draws nothing and returns FALSE.
BOOL CKitPaintManager::DrawStatusBarPaneButton(CDC* pDC, CRect rc, CKitStatusBarPane* pPane)
{
    if (pDC == nullptr || pPane == nullptr)
        return FALSE;
    const BOOL bHot = IsHotPane(pPane);
    if (!bHot && !pPane->IsPressed() && !pPane->IsChecked())
        return FALSE;
    DrawStateRectangle(pDC, rc, bHot, pPane->IsPressed(), TRUE, pPane->IsChecked(), FALSE, barTypeNormal, barBottom);
    return TRUE;
}

// A null pDC makes this a measuring call, which also stores the width of 18 in each switch.
// Drawing reads those stored widths, so the measuring call has to come first. Three switches
// measure 54.
int CKitPaintManager::DrawStatusBarSwitchPane(CDC* pDC, CRect rc, CKitStatusBarPane* pPane)
{
    if (pPane == nullptr)
        return 0;
    std::vector<CKitStatusBarSwitch>& items = pPane->GetSwitches();
    if (pDC == nullptr) {
        for (CKitStatusBarSwitch& item : items)
            item.nWidth = 18;
        return 18 * static_cast<int>(items.size());
    }
    CKitStatusBar* pBar = pPane->GetStatusBar();
    CKitImageManager* pImages = pBar != nullptr ? pBar->GetImageManager() : nullptr;
    int x = rc.left;
    for (const CKitStatusBarSwitch& item : items) {
        const CRect rcItem(x, rc.top, x + item.nWidth, rc.bottom);
        // Moved on before the icon lookup, so a switch without an icon still takes up its width
        // and the ones after it stay in place.
        x = rcItem.right;
        const BOOL bEnabled = pPane->IsEnabled() && item.bEnabled;
        DrawStateRectangle(
            pDC, rcItem, item.bHot, item.bPressed, bEnabled, item.bChecked, FALSE, barTypeNormal, barTop);
        CKitImageManagerIcon* pIcon
            = pImages != nullptr ? pImages->GetImage(static_cast<UINT>(item.nImageId), 16) : nullptr;
        if (pIcon == nullptr)
            continue;
        // Disabled wins over checked. Hot and pressed have no icon variant here and show only in
        // the rectangle behind.
        DrawIconCentred(
            pDC, pIcon, rcItem, !bEnabled ? kitImageDisabled : item.bChecked ? kitImageChecked : kitImageNormal);
    }
    return x - rc.left;
}

void CKitPaintManager::DrawStatusBarPaneBorder(CDC* pDC, CRect rc, CKitStatusBarPane* pPane, BOOL bGripperPane)
{
    if (pDC == nullptr)
        return;
    // With the visual style in use, every pane gets a themed border, buttons included, and pPane
    // is not looked at. bGripperPane matters only on this path.
    if (IsStatusStyled(this)) {
        m_themeStatusBar->DrawThemeBackground(pDC->m_hDC, bGripperPane ? SP_GRIPPERPANE : SP_PANE, 0, &rc, nullptr);
        return;
    }
    // In the classic look a button pane has no sunken frame; its state rectangle is its only
    // outline. A null pane is framed like an ordinary one.
    if (pPane == nullptr || !pPane->IsButton())
        Draw3dRectangle(pDC, rc, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
}

void CKitPaintManager::FillStatusBar(CDC* pDC, CKitStatusBar* pBar)
{
    if (pDC == nullptr || pBar == nullptr)
        return;
    CRect rc;
    pBar->GetClientRect(&rc);
    if (IsStatusStyled(this))
        m_themeStatusBar->DrawThemeBackground(pDC->m_hDC, 0, 0, &rc, nullptr);
    else
        pDC->FillSolidRect(rc, GetColor(COLOR_BTNFACE));
}

void CKitPaintManager::FillMessageBar(CDC* pDC, CKitMessageBar* pBar)
{
    if (pDC == nullptr || pBar == nullptr)
        return;
    CRect rc;
    pBar->GetClientRect(&rc);
    pDC->FillSolidRect(rc, GetColor(COLOR_BTNFACE));
    // The message box is painted over the bar's background, so the fill of the whole client area
    // has to come first.
    FillMessageBox(pDC, pBar->GetMessageRect(), GetColor(COLOR_BTNSHADOW), GetColor(COLOR_INFOBK));
}

void AFXAPI CKitPaintManager::FillMessageBox(CDC* pDC, CRect rcMessage, COLORREF clrBorder, COLORREF clrFill)
{
    // The same colour for both edges turns the 3D rectangle into a plain one-pixel frame. The fill
    // then starts one pixel in, so it does not cover the frame.
    pDC->Draw3dRect(rcMessage, clrBorder, clrBorder);
    rcMessage.DeflateRect(1, 1);
    pDC->FillSolidRect(rcMessage, clrFill);
}

void CKitPaintManager::DrawMessageBarButton(CDC* pDC, CKitMessageBarButton* pButton)
{
    if (pDC == nullptr || pButton == nullptr)
        return;
    const CRect rc = pButton->GetRect();
    const BOOL bClose = pButton->GetId() == SC_CLOSE;
    // A hot or pressed button is cleared to the face colour before its state is drawn. At rest an
    // ordinary button has a frame, while the close button shows only its cross.
    if (pButton->IsPressed() || pButton->IsHot()) {
        pDC->FillSolidRect(rc, GetColor(COLOR_BTNFACE));
        DrawStateRectangle(pDC, rc, pButton->IsHot(), pButton->IsPressed(), TRUE, FALSE, FALSE, barTypeNormal, barTop);
    } else if (!bClose) {
        DrawRectangle(pDC, rc, COLOR_BTNSHADOW, COLOR_BTNFACE);
    }
    if (!bClose)
        return;
    // The cross, two pixels thick, in whatever pen the caller selected.
    const CPoint c = rc.CenterPoint();
    // Two diagonals, each drawn twice, one column apart. The end points lie one step too far
    // because LineTo leaves them out: the first stroke covers -4, -3 to 2, 3. The whole cross is 8
    // wide and 7 tall.
    const int strokes[4][4] = {{-4, -3, 3, 4}, {-3, -3, 4, 4}, {-4, 3, 3, -4}, {-3, 3, 4, -4}};
    for (const auto& s : strokes) {
        pDC->MoveTo(c.x + s[0], c.y + s[1]);
        pDC->LineTo(c.x + s[2], c.y + s[3]);
    }
}

// ---- popup animations ----

void AFXAPI CKitPaintManager::BlendPixels(LPBYTE pDest, const BYTE* pA, int cx, int cy, const BYTE* pB, int nAlpha)
{
    paintmath::BlendPixels(pDest, pA, cx, cy, pB, nAlpha);
}

// Runs on the calling thread and blocks it for about T milliseconds, in n steps of T / n. An
// unknown animationType, an empty rectangle or a step count of zero draws nothing.
void CKitPaintManager::AnimateBar(CDC* pDestDC, CDC* pSrcDC, CRect rc, int animationType)
{
    const int n = m_nAnimationSteps, T = m_nAnimationTime;
    const int w = rc.Width(), h = rc.Height();
    if (n <= 0 || w <= 0 || h <= 0 || pDestDC == nullptr || pSrcDC == nullptr)
        return;
    switch (animationType) {
    case animateSlide:
        for (int i = 1; i <= n; ++i) {
            // Multiplying before dividing makes the last step come out exactly: for w = 200 and n
            // = 4 the widths are 50, 100, 150 and 200. The piece shown is the picture's bottom
            // right corner, so it seems to slide in from the top left.
            const int cx = w * i / n, cy = h * i / n;
            pDestDC->BitBlt(rc.left, rc.top, cx, cy, pSrcDC, rc.right - cx, rc.bottom - cy, SRCCOPY);
            ::Sleep(static_cast<DWORD>(T / n));
        }
        break;
    case animateScroll:
        for (int i = 1; i <= n; ++i) {
            // The full width shows from the first step. The lowest rows of the picture appear
            // first at the top and move down as cy grows.
            const int cy = h * i / n;
            pDestDC->BitBlt(rc.left, rc.top, w, cy, pSrcDC, 0, h - cy, SRCCOPY);
            ::Sleep(static_cast<DWORD>(T / n));
        }
        break;
    case animateFade: {
        // Holds the finished picture, what the destination shows now, and the mix of the two. The
        // flush that follows makes GDI complete its pending copies before the pixels are read
        // directly.
        CKitDibCanvas source(w, h), current(w, h), blended(w, h);
        if (!source.IsValid() || !current.IsValid() || !blended.IsValid())
            return;
        ::BitBlt(source.Handle(), 0, 0, w, h, pSrcDC->m_hDC, rc.left, rc.top, SRCCOPY);
        ::BitBlt(current.Handle(), 0, 0, w, h, pDestDC->m_hDC, rc.left, rc.top, SRCCOPY);
        ::GdiFlush();
        // Alpha stays below 255: for n = 4 the steps are 63, 127 and 191, and for n = 1 there are
        // none. Every step mixes the two saved pictures anew rather than the last result, so
        // rounding errors do not add up.
        for (int k = 1; k < n; ++k) {
            const DWORD dwStart = ::GetTickCount();
            BlendPixels(blended.Bytes(), current.Bytes(), w, h, source.Bytes(), 255 * k / n);
            ::BitBlt(pDestDC->m_hDC, rc.left, rc.top, w, h, blended.Handle(), 0, 0, SRCCOPY);
            // The time spent blending counts towards the step, whereas the other animations sleep
            // on top of their drawing time. The unsigned subtraction stays right when the tick
            // count wraps round to zero.
            while (::GetTickCount() - dwStart < static_cast<DWORD>(T / n))
                ::Sleep(1);
        }
        break;
    }
    default:
        break;
    }
}

// pSrcDC has to hold the finished popup in client coordinates. Each step copies every band from
// it: always-shown bands at full height, new ones squeezed to the height reached so far, with the
// later bands pushed along.
void CKitPaintManager::AnimateExpand(CKitCommandBar* pBar, CDC* pDestDC, CDC* pSrcDC, BOOL bExpandDown)
{
    const int n = m_nAnimationSteps, T = m_nAnimationTime;
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || n <= 0 || pDestDC == nullptr || pSrcDC == nullptr)
        return;
    CRect rcClient;
    pBar->GetClientRect(&rcClient);
    // Runs of visible controls, newly shown (rarely used) or always shown,
    // from the side the popup grows away from.
    struct Band {
        // The extent of the run in the source picture, in client coordinates. These values stay
        // fixed during the animation; only the place on the destination moves.
        int top, bottom;
        BOOL bNew;
    };
    std::vector<Band> bands;
    const int count = pBar->GetControlCount();
    for (int j = 0; j < count; ++j) {
        // Growing upwards, the controls are read from last to first, so the first band is the one
        // at the edge that stays put.
        CKitControl* pControl = pBar->GetControl(bExpandDown ? j : count - 1 - j);
        if (pControl == nullptr || !pControl->IsVisible())
            continue;
        const CRect rc = pControl->GetRect();
        const BOOL bNew = pControl->GetRarelyUsed();
        // A control of the same kind widens the current band; a change of kind starts a new one.
        // Controls at 0-20 and 20-40 always shown, 40-60 new and 60-80 always shown give the bands
        // 0-40, 40-60 and 60-80. Taking minimum and maximum works in either reading order.
        if (!bands.empty() && bands.back().bNew == bNew) {
            bands.back().top = std::min(bands.back().top, static_cast<int>(rc.top));
            bands.back().bottom = std::max(bands.back().bottom, static_cast<int>(rc.bottom));
        } else {
            bands.push_back({rc.top, rc.bottom, bNew});
        }
    }
    // The code below uses the first and last band, which an empty vector does not have.
    if (bands.empty())
        return;
    // The last band reaches to the end of the bar.
    if (bExpandDown)
        bands.back().bottom = rcClient.bottom;
    else
        bands.back().top = rcClient.top;
    const int w = rcClient.Width();
    for (int i = 1; i <= n; ++i) {
        // Every step starts again from the fixed edge. With the bands 0-40, 40-60 new and 60-80
        // and n = 4, the first step shows 5 rows of the new band, so the last band lands at 45
        // instead of 60.
        int y = bExpandDown ? bands.front().top : bands.front().bottom;
        for (const Band& band : bands) {
            const int full = band.bottom - band.top;
            const int shown = band.bNew ? full * i / n : full;
            if (bExpandDown) {
                pDestDC->StretchBlt(0, y, w, shown, pSrcDC, 0, band.top, w, full, SRCCOPY);
                y += shown;
            } else {
                // Here y is the lower edge of the band, so it moves up before drawing; growing
                // down, it is the upper edge and moves afterwards.
                y -= shown;
                pDestDC->StretchBlt(0, y, w, shown, pSrcDC, 0, band.top, w, full, SRCCOPY);
            }
        }
        ::Sleep(static_cast<DWORD>(T / n));
    }
}

// ---- drawing on glass ----

BOOL AFXAPI CKitPaintManager::IsControlOnFrameGlass(CKitControl* pControl)
{
    CKitCommandBar* pBar = pControl != nullptr ? pControl->GetParent() : nullptr;
    if (pBar == nullptr)
        return FALSE;
    // A bar drawing the caption band is on glass only where its band is.
    if (auto* pCaptionBar = dynamic_cast<CKitFrameCaptionBar*>(pBar))
        return pCaptionBar->IsRectOnFrameGlass(pControl->GetRect());
    // Any other kind of bar answers for itself as a whole, so its controls all get the same
    // answer.
    return pBar->IsOnThemedFrame();
}

void CKitPaintManager::DrawTextOnGlass(CDC* pDC, const CString& strText, CRect rc, UINT nFormat, BOOL bOnGlass)
{
    CString strCopy = strText;
    CKitWinThemeWrapper theme;
    if (bOnGlass)
        theme.OpenThemeData(nullptr, L"GLOBALS");
    // Plain text is also the fallback when the theme class cannot be opened or the buffer cannot
    // be had, so the text appears in every case.
    if (!bOnGlass || theme.GetThemeHandle() == nullptr) {
        pDC->DrawText(strCopy, &rc, nFormat);
        return;
    }
    HDC hdcBuffer = nullptr;
    BP_PAINTPARAMS params = {sizeof(BP_PAINTPARAMS), 0, nullptr, nullptr};
    // Composited text needs a top-down 32-bit bitmap, hence the format. The buffer's DC uses the
    // target's coordinates, so rc holds for both. What is already on the target is copied in
    // first, so that the text blends over it.
    HPAINTBUFFER hBuffer = theme.BeginBufferedPaint(pDC->m_hDC, &rc, BPBF_TOPDOWNDIB, &params, &hdcBuffer);
    if (hBuffer == nullptr || hdcBuffer == nullptr) {
        pDC->DrawText(strCopy, &rc, nFormat);
        return;
    }
    ::BitBlt(hdcBuffer, rc.left, rc.top, rc.Width(), rc.Height(), pDC->m_hDC, rc.left, rc.top, SRCCOPY);
    // The buffer is a separate DC and does not share the caller's font, so the font is carried
    // over by hand, as the text colour is through the options below.
    HGDIOBJ hOldFont = ::SelectObject(hdcBuffer, ::GetCurrentObject(pDC->m_hDC, OBJ_FONT));
    DTTOPTS options = {};
    options.dwSize = sizeof(options);
    options.dwFlags = DTT_COMPOSITED | DTT_TEXTCOLOR;
    options.crText = pDC->GetTextColor();
    theme.DrawThemeTextEx(hdcBuffer, 0, 0, strCopy, strCopy.GetLength(), nFormat, &rc, &options);
    ::SelectObject(hdcBuffer, hOldFont);
    // TRUE copies the buffer to the target as it is released. The caller's font has to be out of
    // the buffer's DC by then, because the DC is gone afterwards.
    theme.EndBufferedPaint(hBuffer, TRUE);
}

// GDI drawing generally leaves the alpha byte at zero, which glass shows as transparent. This
// reads the rectangle back, sets each alpha to 255 with the colours untouched, and writes it out
// again, so it has to run after the drawing it is meant to cover.
void CKitPaintManager::MakeOpaque(CDC* pDC, CRect rc)
{
    const int w = rc.Width(), h = rc.Height();
    if (w <= 0 || h <= 0)
        return;
    CKitDibCanvas canvas(w, h);
    if (!canvas.IsValid())
        return;
    ::BitBlt(canvas.Handle(), 0, 0, w, h, pDC->m_hDC, rc.left, rc.top, SRCCOPY);
    ::GdiFlush();
    LPBYTE pBits = canvas.Bytes();
    // The count is worked out in size_t, so a large rectangle cannot overflow an int.
    for (size_t i = 0; i < static_cast<size_t>(w) * static_cast<size_t>(h); ++i)
        pBits[i * 4 + 3] = 255;
    ::BitBlt(pDC->m_hDC, rc.left, rc.top, w, h, canvas.Handle(), 0, 0, SRCCOPY);
}

// Fills with a colour and full alpha in one go. Nothing is read from the target, so whatever was
// in the rectangle is lost. If the canvas cannot be created, the rectangle stays as it was.
void CKitPaintManager::FillOpaqueRect(CDC* pDC, CRect rc, COLORREF clr)
{
    const int w = rc.Width(), h = rc.Height();
    if (w <= 0 || h <= 0)
        return;
    CKitDibCanvas canvas(w, h);
    if (!canvas.IsValid())
        return;
    ::GdiFlush();
    LPBYTE pBits = canvas.Bytes();
    for (size_t i = 0; i < static_cast<size_t>(w) * static_cast<size_t>(h); ++i) {
        // The bitmap stores blue first, while a COLORREF has red in its lowest byte, so the
        // channels are placed one by one. RGB(255, 128, 0) becomes the bytes 0, 128, 255, 255.
        pBits[i * 4 + 0] = GetBValue(clr);
        pBits[i * 4 + 1] = GetGValue(clr);
        pBits[i * 4 + 2] = GetRValue(clr);
        pBits[i * 4 + 3] = 255;
    }
    ::BitBlt(pDC->m_hDC, rc.left, rc.top, w, h, canvas.Handle(), 0, 0, SRCCOPY);
}
