// OfficeTheme.cpp: the flat look (see OfficeTheme.h) — highlight boxes by
// state, text colours, bar faces, grippers, separators, popup rows with their
// icon column, split buttons, edit and combo fields, command-list items,
// check marks, images and the small grips of popups.
#include "toolkit/commandbars/themes/OfficeTheme.h"

#include <algorithm>

#include "platform/ui/DC.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControlFields.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/KitShadowManager.h"
#include "toolkit/drawing/ColorManager.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/drawing/ImageManager.h"

namespace {

// Colour table entries this look uses by number.
const int kColor51 = 51;
const int kColor52 = 52;
const int kColor53 = 53;
const int kColor56 = 56;
const int kColor58 = 58;
const int kColor60 = 60;

// A control without a parent bar is treated as docked at the top, so callers get a usable position
// without testing for null themselves.
int PositionOf(CKitControl* pControl)
{
    return pControl->GetParent() != nullptr ? pControl->GetParent()->GetPosition() : barTop;
}

// Selected and pressed values travel in BOOL parameters but can be larger than 1. The values 2 and
// 3 form one group that gets its own treatment below, while a plain 1 does not belong to it.
// Comparing such a value with TRUE would therefore lose states.
BOOL IsKeyboardState(int value)
{
    return value == 2 || value == 3;
}

// Short gripper lines, 3 px long, every other pixel along the bar.
void DrawGripperLines(CKitPaintManager* pm, CDC* pDC, BOOL bAcross, int first, int limit)
{
    // The limit is exclusive. A bar 26 px high called with 5 and 21 gets lines at 5, 7, 9 and so
    // on to 19, eight in all. When the bar is too small and the limit is not above the first
    // value, nothing is drawn.
    for (int v = first; v < limit; v += 2) {
        if (bAcross)
            pm->DrawLine(pDC, 3, v, 6, v, COLOR_KIT_GRIPPER);
        else
            pm->DrawLine(pDC, v, 3, v, 6, COLOR_KIT_GRIPPER);
    }
}

} // namespace

// These switches steer the drawing code further down. DrawImage reads the faded and grey-disabled
// flags, and the popup row code reads the text padding. A derived theme's constructor runs after
// this one and can still change them.
CKitOfficeTheme::CKitOfficeTheme()
{
    m_bFlatMenuBar = TRUE;
    // Besides the caption gap, this places the start of popup separators and, halved to 4, shifts
    // the mark cell on popups without the gripper style.
    m_nPopupBarTextPadding = 8;
    m_bEmbossedDisabledText = FALSE;
    m_bFadedIcons = TRUE;
    m_bGrayDisabledIcons = TRUE;
    m_bShadowIcons = TRUE;
    m_bColorizeDisabledIcons = TRUE;
    // Popup shadows even when the system's are off, half as dark, with the
    // owner control cut out of them.
    m_pShadowManager->SetShadowKind(3);
}

// ---- states ----

void CKitOfficeTheme::DrawStateRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled,
    BOOL bChecked, BOOL bPopuped, int /*barType*/, int barPosition)
{
    // The tests run from strongest to weakest: an open popup hides every other state, a check
    // comes next, then press and selection. Moving a test changes which box wins when several
    // states are set together.
    if (bEnabled) {
        if (bPopuped) {
            DrawRectangle(pDC, rc, COLOR_KIT_MENUBAR_BORDER, COLOR_KIT_BARFACE);
        } else if (bChecked == 2 || bChecked == 1) {
            // A checked item under the pointer already takes the pushed fill, so hot and pressed
            // look alike for it. Only the idle branch tells check value 2 from 1. The last branch
            // is left for pressed 1 without selection, which gets the lighter highlight box.
            if (bSelected && !bPressed)
                DrawRectangle(pDC, rc, COLOR_KIT_PUSHEDBORDER, COLOR_KIT_HIGHLIGHTPUSHED);
            else if (!bSelected && !bPressed)
                DrawRectangle(pDC, rc, COLOR_KIT_CHECKEDBORDER, bChecked == 2 ? kColor51 : COLOR_KIT_CHECKEDFILL);
            else if (IsKeyboardState(bPressed) || (bSelected && bPressed))
                DrawRectangle(pDC, rc, COLOR_KIT_PUSHEDBORDER, COLOR_KIT_HIGHLIGHTPUSHED);
            else
                DrawRectangle(pDC, rc, COLOR_KIT_HIGHLIGHTBORDER, COLOR_KIT_HIGHLIGHT);
        } else if (IsKeyboardState(bPressed) || (bSelected && bPressed)) {
            // A press shows as pushed only when the item is also selected, or when the press value
            // is 2 or 3. With pressed 1 and selected 0 the code falls through to the plain
            // highlight at the end.
            DrawRectangle(pDC, rc, COLOR_KIT_PUSHEDBORDER, COLOR_KIT_HIGHLIGHTPUSHED);
        } else if (!bSelected && !bPressed) {
            // Idle: nothing.
        } else {
            // Reached with selection alone, or with a press value outside 2 and 3 while the item
            // is not selected.
            DrawRectangle(pDC, rc, COLOR_KIT_HIGHLIGHTBORDER, COLOR_KIT_HIGHLIGHT);
        }
        return;
    }
    // A disabled item gets a selection box only for the selection values 2 and 3. With plain
    // selection 1 it drops through to the check test, so pointing at it looks the same as leaving
    // it alone.
    if (IsKeyboardState(bSelected)) {
        if (barPosition == barPopup)
            DrawRectangle(pDC, rc, COLOR_KIT_HIGHLIGHTBORDER, COLOR_KIT_MENUBAR_FACE);
        else
            DrawRectangle(pDC, rc, COLOR_KIT_HIGHLIGHTBORDER, bChecked ? COLOR_KIT_HIGHLIGHTPUSHED : COLOR_KIT_HIGHLIGHT);
    } else if (bChecked) {
        DrawRectangle(pDC, rc, kColor58, barPosition == barPopup ? -1 : COLOR_KIT_CHECKEDFILL);
    }
}

// The order of the tests follows DrawStateRectangle, so each text colour lands on the box it
// belongs to. Change both together, or text may end up on a fill it does not contrast with.
COLORREF CKitOfficeTheme::GetStateTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
    BOOL bPopuped, int barType, int barPosition)
{
    // On popup bars only enabled and selected matter. The pressed, checked and open flags are
    // ignored there, so this test has to come before all the others.
    if (barType == barTypePopup) {
        if (!bEnabled)
            return GetColor(COLOR_KIT_GRAYTEXT);
        return GetColor(bSelected ? COLOR_KIT_HIGHLIGHT_TEXT : COLOR_KIT_MENUBAR_TEXT);
    }
    if (!bEnabled)
        return GetColor(kColor60);
    if (bPopuped)
        return GetColor(COLOR_KIT_BARTEXT);
    // A checked item at rest has its own filled box, so it takes the highlight text colour and not
    // the idle one.
    if (bChecked && !bSelected && !bPressed)
        return GetColor(COLOR_KIT_HIGHLIGHT_TEXT);
    if (IsKeyboardState(bPressed))
        return GetColor(COLOR_KIT_PUSHED_TEXT);
    if (bSelected)
        return GetColor(bPressed || bChecked ? COLOR_KIT_PUSHED_TEXT : COLOR_KIT_HIGHLIGHT_TEXT);
    // Pressed without selection is drawn with the highlight box, so its text uses the colour of
    // that box and not the pushed one.
    if (bPressed)
        return GetColor(COLOR_KIT_HIGHLIGHT_TEXT);
    // A bar that is not of the popup type can still be shown in popup position. It then lies on
    // the menu face and needs the menu text colour.
    return GetColor(barPosition == barPopup ? COLOR_KIT_MENUBAR_TEXT : COLOR_KIT_BARTEXT);
}

// ---- bars ----

void CKitOfficeTheme::FillCommandBarBackground(CDC* pDC, CKitCommandBar* pBar)
{
    CRect rc;
    pBar->GetClientRect(&rc);
    const int w = rc.Width(), h = rc.Height();
    const int position = pBar->GetPosition();
    // Floating bars get two nested 1-px frames, which make a border 2 px thick. The second frame
    // has to follow the fill, because the fill covers the whole deflated rectangle, including the
    // pixels of that frame.
    if (position == barFloating) {
        Draw3dRectangle(pDC, rc, COLOR_KIT_FLOATBORDER, COLOR_KIT_FLOATBORDER);
        rc.DeflateRect(1, 1);
        const int fill = pBar->GetType() == barTypePopup ? COLOR_KIT_MENUBAR_FACE
            : IsFaceColorBar(pBar)                       ? COLOR_BTNFACE
                                                         : COLOR_KIT_BARFACE;
        pDC->FillSolidRect(rc, GetColor(fill));
        Draw3dRectangle(pDC, rc, COLOR_KIT_FLOATBORDER, COLOR_KIT_FLOATBORDER);
        const COLORREF clr = GetColor(COLOR_KIT_FLOATBORDER);
        // One pixel in each inner corner takes the border colour, which makes the inside look
        // rounded. At a width of 100 the frames occupy x 98 and 99 on the right, so the corner
        // pixel is w - 3 = 97.
        pDC->SetPixel(2, 2, clr);
        pDC->SetPixel(w - 3, 2, clr);
        pDC->SetPixel(2, h - 3, clr);
        pDC->SetPixel(w - 3, h - 3, clr);
        return;
    }
    // The joint is painted after the frame because it has to overwrite part of the frame just
    // drawn.
    if (position == barPopup) {
        DrawRectangle(pDC, rc, COLOR_KIT_MENUBAR_BORDER, COLOR_KIT_MENUBAR_FACE);
        FillOwnerJoint(pDC, pBar, COLOR_KIT_BARFACE);
        return;
    }
    if (IsFaceColorBar(pBar)) {
        pDC->FillSolidRect(rc, GetColor(COLOR_BTNFACE));
        return;
    }
    // The outermost pixels and one pixel inside each corner take the button face colour, so the
    // filled bar appears as a block with cut corners. At a width of 100 the frame is at x 99 and
    // the right corner pixel at w - 2 = 98.
    pDC->FillSolidRect(rc, GetColor(COLOR_KIT_BARFACE));
    Draw3dRectangle(pDC, rc, COLOR_BTNFACE, COLOR_BTNFACE);
    const COLORREF face = GetColor(COLOR_BTNFACE);
    pDC->SetPixel(1, 1, face);
    pDC->SetPixel(w - 2, 1, face);
    pDC->SetPixel(1, h - 2, face);
    pDC->SetPixel(w - 2, h - 2, face);
}

// Paints over the popup's border where the popup overlaps the control that opened it, so the two
// read as one shape. Nothing happens for a popup without an owner, for one opened from another
// popup, or while either bar has no window.
void CKitOfficeTheme::FillOwnerJoint(CDC* pDC, CKitCommandBar* pPopup, int nColor)
{
    auto* pPopupBar = dynamic_cast<CKitPopupBar*>(pPopup);
    CKitControl* pOwner = pPopupBar != nullptr ? pPopupBar->GetOwnerControl() : nullptr;
    CKitCommandBar* pOwnerBar = pOwner != nullptr ? pOwner->GetParent() : nullptr;
    if (pOwnerBar == nullptr || pOwnerBar->GetType() == barTypePopup || pOwnerBar->GetSafeHwnd() == nullptr ||
        pPopup->GetSafeHwnd() == nullptr)
        return;
    // The control's rectangle is in the client coordinates of its own bar and the popup's is in
    // screen coordinates. Both must be in screen coordinates before they are intersected, and the
    // result then goes into the popup's client coordinates for drawing.
    CRect rcWindow, rcOwner = pOwner->GetRect(), rcJoint;
    pPopup->GetWindowRect(&rcWindow);
    pOwnerBar->ClientToScreen(&rcOwner);
    if (!rcJoint.IntersectRect(rcWindow, rcOwner))
        return;
    pPopup->ScreenToClient(&rcJoint);
    // Each direction loses a pixel at both ends, so the side borders of the popup survive beside
    // the gap. An overlap of 60 by 1 becomes 58 by 1: the 1-px direction is left alone, because
    // deflating it would leave nothing to fill.
    if (rcJoint.Width() > 1)
        rcJoint.DeflateRect(1, 0);
    if (rcJoint.Height() > 1)
        rcJoint.DeflateRect(0, 1);
    pDC->FillSolidRect(rcJoint, GetColor(nColor));
}

// Returns the space the caption or gripper takes up, whether or not it draws. The size must not
// depend on bDraw, since callers can ask for it alone.
CSize CKitOfficeTheme::DrawFloatingBarCaption(CDC* pDC, CKitCommandBar* pBar, BOOL bDraw)
{
    if (pBar->IsDialogBar())
        return DrawCommandBarGripper(pDC, pBar, bDraw);
    CRect rc(0, 0, 0, 0);
    // Without a window the rectangle stays empty. That does no harm to measuring, because none of
    // the sizes returned from the switch below is computed from it.
    if (pBar->GetSafeHwnd() != nullptr)
        pBar->GetClientRect(&rc);
    const int position = pBar->GetPosition();
    const BOOL bPopupType = pBar->GetType() == barTypePopup;
    // For an open popup this call paints the icon column behind the rows, between the top and
    // bottom borders. The switch has no case for that position, so the size reported is zero.
    if (bDraw && bPopupType && position == barPopup) {
        const CRect borders = pBar->GetBorders();
        FillIconColumn(pDC, borders.left - 1, borders.top, GetPopupBarIconColumnWidth(pBar),
            rc.Height() - borders.top - borders.bottom, FALSE);
    }
    switch (position) {
    case barTop:
    case barBottom:
        if (bDraw)
            DrawGripperLines(this, pDC, TRUE, 5, rc.Height() - 5);
        // On horizontal bars the gripper takes width and no height. On vertical bars, below, it
        // takes height and no width.
        return CSize(6, 0);
    case barLeft:
    case barRight:
        if (bDraw)
            DrawGripperLines(this, pDC, FALSE, 5, rc.Width() - 5);
        return CSize(0, 8);
    case barFloating: {
        const CSize sz = CKitPaintManager::DrawFloatingBarCaption(pDC, pBar, bDraw);
        // The column has to start below the caption the base class has just placed, so the
        // measured height is needed first. With a top border of 3 and a caption of 15 it starts at
        // 19; in a window 200 high with a bottom border of 3 it is 178 high.
        if (bDraw && bPopupType && (pBar->GetBarStyle() & KIT_BARSTYLE_GRIPPER) != 0) {
            const CRect borders = pBar->GetBorders();
            const int top = borders.top + sz.cy + 1;
            FillIconColumn(pDC, borders.left - 1, top, GetPopupBarIconColumnWidth(pBar),
                rc.Height() - borders.bottom - top, FALSE);
        }
        return sz;
    }
    default:
        return CSize(0, 0);
    }
}

CSize CKitOfficeTheme::DrawCommandBarGripper(CDC* pDC, CKitCommandBar* pBar, BOOL bDraw)
{
    if (bDraw) {
        CRect rc;
        pBar->GetClientRect(&rc);
        DrawGripperLines(this, pDC, TRUE, 6, rc.Height() - 2);
    }
    // The height is the row height plus 4 but at least 22: a row of 16 would give 20 and is raised
    // to 22, while a row of 24 gives 28.
    return CSize(6, std::max(22, m_nRowHeight + 4));
}

// One method serves both measuring and drawing. Called without bDraw or without a control it
// returns the gap to reserve; when it draws it returns zero, so the gap must not be taken from a
// drawing call.
CSize CKitOfficeTheme::DrawCommandBarSeparator(CDC* pDC, CKitCommandBar* pBar, CKitControl* pControl, BOOL bDraw)
{
    const BOOL bPopup = pBar->GetType() == barTypePopup;
    if (!bDraw || pControl == nullptr)
        return bPopup ? CSize(3, 3) : CSize(6, 6);
    const CRect R = pControl->GetRect(), W = pControl->GetRowRect();
    const int position = pBar->GetPosition();
    // The wrap flag turns the line by a quarter. With it the line runs down the left side of the
    // control over the height of its row rectangle; without it the line lies above the control and
    // starts past the icon column. With left 1, column 24 and padding 8 it starts at x 32.
    if (bPopup) {
        if (pControl->GetWrap())
            DrawLine(pDC, R.left - 2, W.top - 1, R.left - 2, W.bottom + 1, COLOR_KIT_SEPARATOR);
        else
            DrawLine(pDC, R.left + GetPopupBarIconColumnWidth(pBar) + m_nPopupBarTextPadding - 1, R.top - 2,
                R.right + 1, R.top - 2, COLOR_KIT_SEPARATOR);
    } else if (position == barLeft || position == barRight) {
        if (pControl->GetWrap())
            DrawLine(pDC, W.right + 2, W.top + 4, W.right + 2, W.bottom, COLOR_KIT_SEPARATOR);
        else
            DrawLine(pDC, W.left, R.top - 4, W.right, R.top - 4, COLOR_KIT_SEPARATOR);
    } else {
        if (pControl->GetWrap())
            DrawLine(pDC, W.left, W.top - 4, W.right, W.top - 4, COLOR_KIT_SEPARATOR);
        else
            DrawLine(pDC, R.left - 4, W.top, R.left - 4, W.bottom, COLOR_KIT_SEPARATOR);
    }
    return CSize(0, 0);
}

// Adjusts the rectangle that a popup opened from this control should keep clear of. Giving up a
// pixel on two sides leaves room for the popup to overlap the control's edge, and FillOwnerJoint
// can only paint where they do overlap.
void CKitOfficeTheme::AdjustExcludeRect(CRect& rc, CKitControl* pControl, BOOL bVertical)
{
    CKitCommandBar* pBar = pControl != nullptr ? pControl->GetParent() : nullptr;
    if (pBar == nullptr)
        return;
    if (pBar->GetType() == barTypePopup) {
        rc.InflateRect(1, 0);
        return;
    }
    if (pControl->GetType() == ControlTypeComboBox)
        return;
    // Top and bottom give way for horizontal bars and for grouped bars in popup position, left and
    // right for other vertical ones. A control from y 20 to 42 on a horizontal bar is passed on as
    // 21 to 41.
    if (!bVertical || (pBar->GetPosition() == barPopup && (pBar->GetFlags() & KIT_BARFLAG_GROUPED) != 0))
        rc.DeflateRect(0, 1);
    else
        rc.DeflateRect(1, 0);
}

void CKitOfficeTheme::FillIconColumn(CDC* pDC, int x, int y, int cx, int cy, BOOL bExpanded)
{
    // The expanded colour marks the rows of rarely used commands. Derived themes replace this
    // whole method to put a gradient here, so code that needs the column should call it and not
    // fill the area directly.
    pDC->FillSolidRect(x, y, cx, cy, GetColor(bExpanded ? COLOR_KIT_MENUBAR_EXPANDED : COLOR_KIT_BARFACE));
}

void CKitOfficeTheme::FillPopupLabel(CDC* pDC, CRect rc)
{
    pDC->FillSolidRect(rc, GetColor(kColor56));
}

// ---- popup rows ----

CSize CKitOfficeTheme::DrawPopupBarControl(CDC* pDC, CKitControl* pControl, BOOL bDraw)
{
    // Paints a popup row from back to front: the strip of a rarely used item, the row box, the
    // split line, the check box, the image or mark, and the arrow. Measuring, and controls without
    // a bar, go straight to the base class.
    CKitCommandBar* pBar = pControl->GetParent();
    if (!bDraw || pBar == nullptr)
        return CKitPaintManager::DrawPopupBarControl(pDC, pControl, bDraw);
    CKitFontDC font(pDC, GetControlFont(pControl));
    const int type = pControl->GetType();
    const BOOL bShowImage = pControl->GetStyle() != ButtonStyleCaption;
    const int enabledValue = pControl->GetEnabled();
    // The enabled value 5 on a split button greys the row but not its arrow part:
    // DrawSplitPopupSeparator tests only for zero and so still treats the control as enabled.
    const BOOL bEnabled = enabledValue != 0 && !(type == ControlTypeSplitButtonPopup && enabledValue == 5);
    const int selected = pControl->GetSelected();
    const int checked = pControl->GetChecked();
    const CRect rc = pControl->GetRect();
    const int column = GetPopupBarIconColumnWidth(pBar);
    const BOOL bGripperStyle = (pBar->GetBarStyle() & KIT_BARSTYLE_GRIPPER) != 0;
    const CSize szIcon = pBar->GetIconSize();

    // Drawn before the row box so that a highlight covers it. The test on the left edge limits it
    // to rows that begin inside the icon column's width.
    if (pControl->GetRarelyUsed() && rc.left < column)
        FillIconColumn(pDC, rc.left - 1, rc.top, column, rc.Height(), TRUE);
    if (type == ControlTypeLabel) {
        CRect rcLabel = rc;
        if (m_bOffsetPopupLabelText && bGripperStyle && column >= rc.left)
            rcLabel.left = rc.left + column;
        FillPopupLabel(pDC, rcLabel);
    } else {
        // The checked state is withheld here on purpose of layout: it gets a small box of its own
        // around the mark below, while this box covers the whole row.
        DrawStateRectangle(pDC, rc, selected, FALSE, bEnabled, FALSE, FALSE, barTypePopup, barPopup);
    }
    if (type == ControlTypeSplitButtonPopup)
        DrawSplitPopupSeparator(pDC, pControl);

    // The cell fits the row height or the icon, whichever is larger, plus 4. A row of 22 with
    // 16-px icons gives 26, and 32-px icons give 36.
    const int cellWidth = std::max(m_nRowHeight + 4, static_cast<int>(szIcon.cx) + 4);
    CRect rcCell(rc.left, rc.top, rc.left + cellWidth, rc.bottom);
    if (!bGripperStyle)
        rcCell.OffsetRect(m_nPopupBarTextPadding / 2, 0);
    // The centre is taken after the padding shift but before the cell moves on for a separate
    // check column, so the mark stays in the first cell. With a cell from x 1 to 27 and 16-px
    // icons the centre is 14 and the mark box runs from 4 to 24.
    const CPoint markCentre = rcCell.CenterPoint();
    const CRect rcMark(markCentre.x - (szIcon.cx + 4) / 2, markCentre.y - (szIcon.cy + 4) / 2,
        markCentre.x - (szIcon.cx + 4) / 2 + szIcon.cx + 4, markCentre.y - (szIcon.cy + 4) / 2 + szIcon.cy + 4);
    // With a check column of its own the image takes the next cell.
    const BOOL bCheckColumn = HasSeparateCheckColumn(pBar);
    if (bCheckColumn)
        rcCell.OffsetRect(cellWidth, 0);
    if (checked)
        DrawStateRectangle(pDC, rcMark, selected, FALSE, bEnabled, checked, FALSE, barTypePopup, barPopup);

    CKitImageManagerIcon* pImage = bShowImage && pControl->GetIconId() != 0 ? pControl->GetImage(szIcon.cx) : nullptr;
    if (pImage != nullptr) {
        const CSize sz = FitImageSize(pImage, szIcon.cx, szIcon.cy);
        const CPoint centre = rcCell.CenterPoint();
        DrawImage(pDC, CPoint(centre.x - sz.cx / 2, centre.y - sz.cy / 2), sz, pImage, selected, FALSE, bEnabled,
            checked, FALSE);
    }
    // When the image shares the cell with the mark, the box around the image is the only sign of
    // the check. A tick or dot is drawn only when there is no image or when the image has moved to
    // the next cell.
    if (checked && (pImage == nullptr || bCheckColumn)) {
        COLORREF clr = GetColor(COLOR_KIT_DISABLED);
        // The mark is black if black stands out enough from the checked fill, and white otherwise,
        // so it stays readable when a theme uses a dark fill.
        if (bEnabled)
            clr = CKitColorManager::IsFarColor(0, GetColor(COLOR_KIT_CHECKEDFILL), TRUE, 50) ? RGB(0, 0, 0)
                                                                                             : RGB(255, 255, 255);
        if (type == ControlTypeRadioButton)
            DrawRadioMark(pDC, rcMark, clr, bEnabled);
        else
            DrawCheckMark(pDC, rcMark, clr, bEnabled);
    }
    // Text colour and transparent mode are set before the base call at the end. An opaque
    // background would paint blocks over the row box.
    pDC->SetTextColor(GetControlTextColor(pControl));
    pDC->SetBkMode(TRANSPARENT);
    if (type == ControlTypePopup || type == ControlTypeButtonPopup || type == ControlTypeSplitButtonPopup)
        DrawSubmenuArrow(pDC, pControl);
    return CKitPaintManager::DrawPopupBarControl(pDC, pControl, bDraw);
}

// The tip is 8 px from the right edge and the base 3 px to its left. In a row ending at 200 with
// its centre at y 50 the points are (189, 47), (192, 50) and (189, 53).
void CKitOfficeTheme::DrawSubmenuArrow(CDC* pDC, CKitControl* pControl)
{
    const CRect R = pControl->GetRect();
    const int y = R.CenterPoint().y;
    // These are the conditions under which DrawSplitPopupSeparator fills the arrow part with the
    // pushed colour, so the arrow switches to the pushed text colour. Keep the two tests in step.
    const BOOL bOpenSplit = pControl->GetType() == ControlTypeSplitButtonPopup && pControl->GetEnabled() != 0 &&
        pControl->GetSelected() != 0 && pControl->IsPopupOpen();
    const COLORREF clr = bOpenSplit ? GetColor(COLOR_KIT_PUSHED_TEXT) : GetControlTextColor(pControl);
    ::DrawTriangle(pDC, CPoint(R.right - 11, y - 3), CPoint(R.right - 8, y), CPoint(R.right - 11, y + 3), clr);
}

void CKitOfficeTheme::DrawSplitPopupSeparator(CDC* pDC, CKitControl* pControl)
{
    const CRect R = pControl->GetRect();
    const int arrow = 20;
    const BOOL bEnabled = pControl->GetEnabled() != 0;
    const BOOL bSelected = pControl->GetSelected() != 0;
    // While the submenu is open and the row selected, the 20-px arrow part gets a full box in
    // place of the dividing line. That box would cover an arrow drawn earlier, so this has to run
    // before DrawSubmenuArrow.
    if (bEnabled && pControl->IsPopupOpen() && bSelected) {
        DrawRectangle(pDC, CRect(R.right - arrow, R.top, R.right, R.bottom), COLOR_KIT_HIGHLIGHTBORDER,
            COLOR_KIT_HIGHLIGHTPUSHED);
        return;
    }
    const COLORREF clr = !bEnabled ? GetControlTextColor(pControl)
        : bSelected                ? GetColor(COLOR_KIT_HIGHLIGHTBORDER)
                                   : GetColor(COLOR_BTNSHADOW);
    // The line stops 1 px short at top and bottom so that it does not touch the frame of the row
    // box.
    pDC->FillSolidRect(R.right - arrow, R.top + 1, 1, R.Height() - 2, clr);
}

// ---- split buttons, fields and list items ----

void CKitOfficeTheme::DrawSplitButtonFrame(CDC* pDC, CKitControl* pControl, CRect rc)
{
    const int enabled = pControl->GetEnabled();
    const int selected = pControl->GetSelected();
    const int pressed = pControl->GetPressed();
    const int checked = pControl->GetChecked();
    const BOOL bPopuped = pControl->IsPopupOpen();
    const int position = PositionOf(pControl);
    // False while the popup is open: the button is then drawn as one open box, without a division
    // between command and arrow.
    const BOOL bActive = (selected || pressed) && enabled != 0 && !bPopuped;
    if (pControl->GetStyle() == ButtonStyleIconAndCaptionBelow) {
        const int m = GetLargeSplitArrowHeight();
        const BOOL bVertical = GetControlTextOrientation(pControl) == 1;
        // When the button is hot and pressed, the whole is first drawn as merely hot and the
        // command part is then drawn again as pressed. The arrow part thus keeps the hot look
        // during a click on the command.
        const BOOL bBoth = selected && pressed && enabled != 0 && !bPopuped;
        DrawStateRectangle(pDC, rc, selected, bBoth ? FALSE : pressed, enabled != 0, checked, bPopuped,
            barTypeNormal, position);
        CRect rcCommand = rc;
        if (bVertical)
            rcCommand.left += m;
        else
            rcCommand.bottom -= m;
        // The dividing line belongs to the command part. For a button from y 0 to 66 with an arrow
        // part of 26, the command part ends at 40 and the line is on its last row, 39.
        if (bActive) {
            if (bVertical)
                DrawLine(pDC, rc.left + m, rc.top, rc.left + m, rc.bottom, COLOR_KIT_HIGHLIGHTBORDER);
            else
                DrawLine(pDC, rc.left, rc.bottom - m - 1, rc.right, rc.bottom - m - 1, COLOR_KIT_HIGHLIGHTBORDER);
        }
        if (bBoth)
            DrawStateRectangle(pDC, rcCommand, selected, pressed, TRUE, checked, bPopuped, barTypeNormal, position);
        return;
    }
    // The command box leaves out the arrow part only while the popup is closed. An open button
    // gets a single box over its full width.
    CRect rcCommand = rc;
    if (!bPopuped)
        rcCommand.right -= m_nSplitButtonDropDownWidth;
    DrawStateRectangle(pDC, rcCommand, selected, pressed, enabled != 0, checked, bPopuped, barTypeNormal, position);
    // The arrow box is never passed the pressed or checked state, so those show on the command
    // part alone.
    if (bActive)
        DrawStateRectangle(pDC, CRect(rc.right - 12, rc.top, rc.right, rc.bottom), selected, FALSE, TRUE, FALSE,
            FALSE, barTypeNormal, position);
    // The enabled value 4 greys only the arrow: the boxes above test for zero and still treat the
    // button as enabled.
    DrawDropDownArrow(pDC, pControl, CPoint(rc.right - 7, rc.CenterPoint().y), selected, bPopuped,
        enabled != 0 && enabled != 4, FALSE);
}

CSize CKitOfficeTheme::DrawComboBoxControl(CDC* pDC, CKitControlComboBox* pComboBox, BOOL bDraw)
{
    CKitCommandBar* pBar = pComboBox->GetParent();
    if (!bDraw || pBar == nullptr)
        return CKitPaintManager::DrawComboBoxControl(pDC, pComboBox, bDraw);
    const BOOL bPopupBar = pBar->GetType() == barTypePopup;
    const BOOL bEnabled = pComboBox->GetEnabled() != 0;
    const int selected = pComboBox->GetSelected();
    const BOOL bPopuped = pComboBox->IsPopupOpen();
    const COLORREF field = GetEditBackColor(pComboBox);
    // F is the field without its label and B the drop-down button at its right end. The fills come
    // first, then frames and button, then icon, arrow and text, since each step paints over the
    // one before.
    CRect F = pComboBox->GetRect();
    F.left += pComboBox->GetLabelWidth();
    CRect B(F.right - pComboBox->GetThumbWidth(), F.top, F.right, F.bottom);
    if (bEnabled) {
        CRect rcText(F.left, F.top, B.left, F.bottom);
        rcText.DeflateRect(1, 1);
        pDC->FillSolidRect(rcText, field);
        if (selected) {
            pDC->FillSolidRect(F, field);
            Draw3dRectangle(pDC, F, COLOR_KIT_HIGHLIGHTBORDER, COLOR_KIT_HIGHLIGHTBORDER);
            // The open state is passed as pressed and not as open, so the button shows the pushed
            // box and not the menu-coloured one that an open toolbar button gets.
            DrawStateRectangle(pDC, B, TRUE, bPopuped, TRUE, FALSE, FALSE, barTypeNormal, pBar->GetPosition());
            B.DeflateRect(1, 1);
        } else if (bPopupBar) {
            // On a popup the button is a tinted block in a window-coloured
            // border, inside the field's tinted frame.
            Draw3dRectangle(pDC, F, kColor53, kColor53);
            DrawRectangle(pDC, B, COLOR_WINDOW, kColor53);
        } else {
            // At rest on a toolbar the button's border takes the field colour, so it blends in
            // with the text area.
            pDC->Draw3dRect(B, field, field);
        }
    } else {
        F.OffsetRect(1, 0);
        pDC->FillSolidRect(F, field);
        // A disabled field shows the highlight border only for the selection values 2 and 3, as
        // DrawStateRectangle does for disabled items; a plain 1 leaves it grey.
        Draw3dRectangle(pDC, F, IsKeyboardState(selected) ? COLOR_KIT_HIGHLIGHTBORDER : COLOR_KIT_DISABLED,
            IsKeyboardState(selected) ? COLOR_KIT_HIGHLIGHTBORDER : COLOR_KIT_DISABLED);
    }
    DrawFieldIconAndLabel(pDC, pComboBox,
        pComboBox->GetIconId() != 0 ? pComboBox->GetImage(pComboBox->GetIconSize().cx) : nullptr);
    // Open is tested before selected because an open field can be both, and its button then has
    // the pushed fill.
    const int arrow = !bEnabled ? COLOR_KIT_DISABLED
        : bPopuped              ? COLOR_KIT_PUSHED_TEXT
        : selected              ? COLOR_KIT_HIGHLIGHT_TEXT
                                : COLOR_KIT_BARTEXT;
    DrawExpandArrow(pDC, B, GetColor(arrow));
    pComboBox->DrawComboText(pDC, CRect(F.left + 3, F.top + 1, B.left, F.bottom - 1));
    return CSize(0, 0);
}

CSize CKitOfficeTheme::DrawEditControl(CDC* pDC, CKitControlEdit* pEdit, BOOL bDraw)
{
    CKitCommandBar* pBar = pEdit->GetParent();
    if (!bDraw || pBar == nullptr)
        return CKitPaintManager::DrawEditControl(pDC, pEdit, bDraw);
    const BOOL bEnabled = pEdit->GetEnabled() != 0;
    const int selected = pEdit->GetSelected();
    const COLORREF field = GetEditBackColor(pEdit);
    CRect F = pEdit->GetRect();
    F.left += pEdit->GetLabelWidth();
    const BOOL bSpin = pEdit->IsSpinButtonsVisible();
    if (bEnabled) {
        // With spin buttons the fill ends exactly at their left edge column. For a field ending at
        // 200 the last filled column is 182, which is also where the hot dividing line is drawn
        // later.
        pDC->FillSolidRect(CRect(F.left + 1, F.top + 1, bSpin ? F.right - 17 : F.right - 1, F.bottom - 1), field);
        if (selected)
            Draw3dRectangle(pDC, F, COLOR_KIT_HIGHLIGHTBORDER, COLOR_KIT_HIGHLIGHTBORDER);
        else if (pBar->GetType() == barTypePopup)
            Draw3dRectangle(pDC, F, kColor53, kColor53);
    } else {
        F.OffsetRect(1, 0);
        pDC->FillSolidRect(F, field);
        Draw3dRectangle(pDC, F, IsKeyboardState(selected) ? COLOR_KIT_HIGHLIGHTBORDER : COLOR_KIT_DISABLED,
            IsKeyboardState(selected) ? COLOR_KIT_HIGHLIGHTBORDER : COLOR_KIT_DISABLED);
    }
    if (bSpin) {
        // The spin buttons: two halves split at the centre, boxed while the
        // field is hot.
        const CRect R = pEdit->GetRect();
        const CRect rc(R.right - 18, R.top + 1, R.right - 1, R.bottom - 1);
        // The halves share the centre line without overlapping. A field from y 0 to 22 gives a
        // button area from 1 to 21, split at 11 into two halves of 10 px.
        const int centre = (rc.top + rc.bottom) / 2;
        const CRect rcUp(rc.left, rc.top, rc.right, centre), rcDown(rc.left, centre, rc.right, rc.bottom);
        if (bEnabled && selected) {
            pDC->FillSolidRect(rc, GetColor(COLOR_KIT_HIGHLIGHT));
            const int pressed = pEdit->GetPressed();
            // The pressed value 4 means the upper button and 5 the lower one. Other values leave
            // both halves in the hot colour.
            if (pressed == 4 || pressed == 5)
                pDC->FillSolidRect(pressed == 4 ? rcUp : rcDown, GetColor(COLOR_KIT_HIGHLIGHTPUSHED));
            // The lines follow the fills, because a pushed half would otherwise cover the line at
            // the centre.
            DrawLine(pDC, rc.left, rc.top, rc.left, rc.bottom, COLOR_KIT_HIGHLIGHTBORDER);
            DrawLine(pDC, rc.left, centre, rc.right, centre, COLOR_KIT_HIGHLIGHTBORDER);
        } else if (bEnabled) {
            pDC->Draw3dRect(rc, field, field);
        }
        const COLORREF clr = GetColor(bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
        DrawSpinArrows(pDC, rcUp, rcDown, clr);
    }
    DrawFieldIconAndLabel(pDC, pEdit, pEdit->GetIconId() != 0 ? pEdit->GetImage(pEdit->GetIconSize().cx) : nullptr);
    DrawEditBuddyButton(pDC, pEdit);
    return CSize(0, 0);
}

CSize CKitOfficeTheme::DrawCommandListItem(CDC* pDC, CKitControl* pControl, CRect rc, BOOL bSelected, BOOL bDraw,
    CKitImageManager* /*pImageManager*/)
{
    // The item size is worked out before the bDraw test, so measuring and drawing return the same
    // values. Its width c is also the width of the image cell on the left.
    const CSize szImage = CommandListImageSize(pControl);
    const CSize szItem = CommandListItemSize(pControl);
    const int c = szItem.cx, h = szItem.cy;
    if (!bDraw)
        return CSize(c, h);
    // List entries are drawn as enabled whatever the state of the control, so each one stays
    // readable in the list.
    const BOOL bEnabled = TRUE;
    const int type = pControl->GetType();
    pDC->FillSolidRect(rc, GetColor(COLOR_KIT_MENUBAR_FACE));
    FillIconColumn(pDC, 0, rc.top, c + 1, rc.Height(), FALSE);
    // The row box comes after the icon column so that the highlight runs across it.
    if (bSelected)
        DrawStateRectangle(pDC, rc, TRUE, FALSE, bEnabled, FALSE, FALSE, barTypePopup, barPopup);
    const int style = pControl->GetStyle();
    const BOOL bPopupKind = type == ControlTypePopup || type == ControlTypeButtonPopup ||
        type == ControlTypeSplitButtonPopup;
    // The automatic style shows an image for ordinary commands but not for the popup kinds. Those
    // show one only if their style asks for an icon.
    if ((style == ButtonStyleAutomatic && !bPopupKind) || style == ButtonStyleIcon ||
        style == ButtonStyleIconAndCaption) {
        CKitImageManagerIcon* pImage = pControl->GetIconId() != 0 ? pControl->GetImage(szImage.cx) : nullptr;
        if (pImage != nullptr) {
            const CSize sz = FitImageSize(pImage, szImage.cx, szImage.cy);
            DrawImage(pDC, CPoint(rc.left + (c - sz.cx) / 2, rc.top + (rc.Height() - sz.cy) / 2), sz, pImage,
                bSelected, FALSE, bEnabled, FALSE, FALSE);
        }
    }
    CRect rcCaption(rc.left + c + 8, rc.top, rc.right, rc.bottom);
    const int y = rc.CenterPoint().y;
    // Each extra at the right end moves the caption's right limit inwards. In a row ending at 200
    // a popup arrow moves it to 193, a split line to 180, and an edit or combo field to 140.
    if (bPopupKind) {
        ::DrawTriangle(pDC, CPoint(rc.right - 7, y), CPoint(rc.right - 12, y - 5), CPoint(rc.right - 12, y + 5),
            GetStateTextColor(bSelected, FALSE, bEnabled, FALSE, FALSE, barTypePopup, barPopup));
        rcCaption.right -= 7;
        if (type == ControlTypeSplitButtonPopup) {
            DrawLine(pDC, rc.right - 20, rc.top, rc.right - 20, rc.bottom,
                bSelected ? COLOR_KIT_HIGHLIGHTBORDER : COLOR_BTNSHADOW);
            rcCaption.right = rc.right - 20;
        }
    }
    if (type == ControlTypeComboBox || type == ControlTypeEdit) {
        CRect rcField(rc.right - 60, rc.top + 2, rc.right - 2, rc.bottom - 2);
        DrawRectangle(pDC, rcField, bSelected ? COLOR_KIT_HIGHLIGHTBORDER : COLOR_BTNFACE, COLOR_WINDOW);
        if (type == ControlTypeComboBox) {
            CRect rcButton(rcField.right - 13, rcField.top, rcField.right, rcField.bottom);
            if (bSelected)
                DrawStateRectangle(pDC, rcButton, TRUE, FALSE, TRUE, FALSE, FALSE, barTypePopup, barPopup);
            else
                pDC->FillSolidRect(CRect(rcButton.left + 2, rcButton.top + 2, rcButton.right - 2, rcButton.bottom - 2),
                    GetColor(COLOR_BTNFACE));
            DrawExpandArrow(pDC, rcButton, GetColor(COLOR_BTNTEXT));
        }
        rcCaption.right = rcField.left;
    }
    CString strCaption = pControl->GetCaption();
    AdjustCommandListCaption(strCaption);
    CKitFontDC font(pDC, &m_fontRegular);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetStateTextColor(bSelected, FALSE, bEnabled, FALSE, FALSE, barTypePopup, barPopup));
    // The no-prefix flag makes an ampersand appear as a character and not as an underline, and a
    // caption that is too long ends in an ellipsis before the arrow or field.
    pDC->DrawText(strCaption, &rcCaption, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    return CSize(c, h);
}

// ---- marks, images and grips ----

CSize CKitOfficeTheme::DrawCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed,
    BOOL bChecked, BOOL bEnabled)
{
    // When themed boxes are asked for and the system's button theme is active, the base class both
    // measures and draws. The flat 13-px box below is for all other cases.
    if (m_bThemedCheckBox && m_themeButton->IsAppThemed())
        return CKitPaintManager::DrawCheckBoxMark(pDC, rc, bDraw, bSelected, bPressed, bChecked, bEnabled);
    if (!bDraw)
        return CSize(13, 13);
    // The box is 13 px square at the left edge, centred vertically: with the centre at y 50 it
    // runs from 44 to 57.
    const CRect box(rc.left, rc.CenterPoint().y - 6, rc.left + 13, rc.CenterPoint().y + 7);
    if (bEnabled && bSelected)
        DrawRectangle(pDC, box, COLOR_KIT_HIGHLIGHTBORDER, bPressed ? COLOR_KIT_HIGHLIGHTPUSHED : COLOR_KIT_HIGHLIGHT);
    else if (bEnabled && bPressed)
        DrawRectangle(pDC, box, COLOR_KIT_HIGHLIGHTBORDER, COLOR_KIT_HIGHLIGHT);
    else if (bEnabled)
        DrawRectangle(pDC, box, kColor52, COLOR_WINDOW);
    else
        Draw3dRectangle(pDC, box, COLOR_KIT_GRAYTEXT, COLOR_KIT_GRAYTEXT);
    if (bChecked) {
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, GetColor(!bEnabled || bChecked == 2 ? COLOR_KIT_GRAYTEXT : COLOR_BTNTEXT));
        CPen* pOld = pDC->SelectObject(&pen);
        const CPoint c = box.CenterPoint();
        // In a right-to-left context the x axis is mirrored, which would turn the tick round.
        // Negating the offsets mirrors it a second time, so it looks the same in both layouts.
        const int mirror = (pDC->GetLayout() & LAYOUT_RTL) != 0 ? -1 : 1;
        // Three copies of the same stroke, each 1 px lower, make a tick 3 px thick. With the
        // centre at (6, 50) the first runs from (3, 49) to (5, 51) and on towards (10, 46), whose
        // last pixel LineTo leaves out.
        for (int y = c.y + 1; y <= c.y + 3; ++y) {
            pDC->MoveTo(c.x - 3 * mirror, y - 2);
            pDC->LineTo(c.x - 1 * mirror, y);
            pDC->LineTo(c.x + 4 * mirror, y - 5);
        }
        // The old pen must be back in the context before the local pen is destroyed, because GDI
        // does not delete a pen that is still selected.
        pDC->SelectObject(pOld);
    }
    return CSize(13, 13);
}

CSize CKitOfficeTheme::DrawRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed,
    BOOL bChecked, BOOL bEnabled)
{
    if (m_bThemedCheckBox && m_themeButton->IsAppThemed())
        return CKitPaintManager::DrawRadioButtonMark(pDC, rc, bDraw, bSelected, bPressed, bChecked, bEnabled);
    if (!bDraw)
        return CSize(13, 13);
    const CRect box(rc.left, rc.CenterPoint().y - 6, rc.left + 13, rc.CenterPoint().y + 7);
    int border = kColor52, fill = COLOR_WINDOW;
    if (bEnabled) {
        if (bSelected || bPressed)
            border = COLOR_KIT_HIGHLIGHTBORDER;
        // As with the other state boxes, the pushed fill needs both selection and press; either
        // one alone gives the highlight.
        fill = bSelected && bPressed ? COLOR_KIT_HIGHLIGHTPUSHED
            : bSelected || bPressed  ? COLOR_KIT_HIGHLIGHT
                                     : COLOR_WINDOW;
    } else {
        border = COLOR_KIT_GRAYTEXT;
        fill = kColor51;
    }
    DrawAntialiasedDisc(pDC, box.left, box.top, box.right, box.bottom, GetColor(border), GetColor(fill));
    if (bChecked) {
        const COLORREF dot = GetColor(!bEnabled || bChecked == 2 ? COLOR_KIT_GRAYTEXT : COLOR_BTNTEXT);
        // The dot is 5 px wide with 4 px on each side, which centres it in the 13-px circle. Check
        // value 2 and the disabled state both make it grey.
        DrawAntialiasedDisc(pDC, box.left + 4, box.top + 4, box.left + 9, box.top + 9, dot, dot);
    }
    return CSize(13, 13);
}

void CKitOfficeTheme::DrawImage(CDC* pDC, CPoint pt, CSize sz, CKitImageManagerIcon* pImage, BOOL bSelected,
    BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped, BOOL /*bToolBarImage*/)
{
    if (pImage == nullptr)
        return;
    // Check value 2 uses the disabled look even on an enabled item, until it is pressed. This test
    // comes first, so no later state can bring back the normal image in those cases.
    if (!bEnabled || (bChecked == 2 && !bPressed)) {
        // The single-colour version is used only when greying is switched off and the image has no
        // disabled icon of its own. This theme's constructor switches greying on, so it applies
        // only after a change of that flag.
        if (!m_bGrayDisabledIcons && !pImage->HasDisabledIcon()) {
            pImage->DrawMono(pDC, pt, pImage->GetNormalIcon(), sz, GetColor(COLOR_KIT_DISABLED));
            return;
        }
        DrawDisabledVariant(pDC, pt, sz, pImage);
        return;
    }
    // The open state is tested before selection, so a button with its popup open keeps its plain
    // or checked image and does not change to the hot one.
    if (bPopuped) {
        pImage->DrawIconImageScaled(pDC, pt, bChecked ? pImage->GetCheckedIcon() : pImage->GetNormalIcon(), sz);
    } else if (bChecked) {
        pImage->DrawIconImageScaled(pDC, pt, pImage->GetCheckedIcon(), sz);
    } else if (bSelected && bPressed) {
        pImage->DrawIconImageScaled(pDC, pt, pImage->GetPressedIcon(), sz);
    } else if (bSelected || (bPressed == 1 && !bSelected)) {
        // Pressed 1 without selection counts as hot, which matches the highlight box
        // DrawStateRectangle draws for it.
        DrawHotImage(pDC, pt, sz, pImage);
    } else if (!bSelected && !bPressed) {
        pImage->DrawIconImageScaled(pDC, pt, m_bFadedIcons ? pImage->GetFadedIcon() : pImage->GetNormalIcon(), sz);
    } else if (IsKeyboardState(bPressed)) {
        pImage->DrawIconImageScaled(pDC, pt, pImage->GetPressedIcon(), sz);
    }
}

int CKitOfficeTheme::DrawPopupResizeGripper(CDC* pDC, CRect rcGripper, int nFlags)
{
    pDC->FillSolidRect(rcGripper, GetColor(COLOR_KIT_BARFACE));
    return DrawPopupResizeDots(pDC, rcGripper, nFlags);
}

CSize CKitOfficeTheme::DrawTearOffGripper(CDC* pDC, CRect rcGripper, BOOL bSelected, BOOL bDraw)
{
    if (!bDraw)
        return CSize(0, 9);
    pDC->FillSolidRect(rcGripper, GetColor(COLOR_KIT_MENUBAR_FACE));
    rcGripper.DeflateRect(1, 1);
    const int half = rcGripper.Width() / 2;
    // The lines reach g px to each side of the centre: 16 on wide strips, or half the width less
    // 10 on narrow ones. A half width of 20 gives 10, and at 26 the two rules meet at 16, so the
    // length does not jump.
    const int g = half < 27 ? half - 10 : 16;
    const int centre = rcGripper.CenterPoint().x;
    if (bSelected) {
        DrawRectangle(pDC, rcGripper, COLOR_KIT_HIGHLIGHTBORDER, COLOR_KIT_HIGHLIGHT);
        for (int y : {4, 6})
            DrawLine(pDC, centre - g, rcGripper.top + y, centre + g, rcGripper.top + y, COLOR_KIT_HIGHLIGHT_TEXT);
    } else {
        pDC->FillSolidRect(rcGripper, GetColor(COLOR_KIT_BARFACE));
        for (int y : {3, 5, 7})
            DrawLine(pDC, centre - g, rcGripper.top + y, centre + g, rcGripper.top + y, COLOR_KIT_GRIPPER);
    }
    return CSize(0, 9);
}

void CKitOfficeTheme::DrawStatusBarPaneBorder(CDC* pDC, CRect rc, CKitStatusBarPane* /*pPane*/,
    BOOL /*bGripperPane*/)
{
    Draw3dRectangle(pDC, rc, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
}

void CKitOfficeTheme::DrawStatusBarPaneSeparator(CDC* pDC, CRect rc, CKitStatusBarPane* /*pPane*/)
{
    // The line is 2 px to the left of the pane's rectangle, so it lies outside the pane and
    // filling the pane does not erase it.
    DrawLine(pDC, rc.left - 2, rc.top, rc.left - 2, rc.bottom, COLOR_KIT_SEPARATOR);
}
