// CellRowTraits.cpp: the row traits of the grid (see CellRowTraits.h).
#include "controls/CellRowTraits.h"

#include <algorithm>

#include "controls/CellListCtrl.h"

namespace {

// Draws what belongs to a whole row during list view custom draw. The item pre-paint stage puts
// row colours in the draw record and selects a font; the item post-paint stage puts the old font
// back and frames the focus cell, so the two stages must come as a pair on the same device
// context. Before each cell, colours left by the previous one are replaced with the row's own. The
// XP trait adds a sub-item post-paint step that repaints the image area, then hands every stage on
// to the text trait.
constexpr COLORREF kDefaultColor = 0xFF000000;  // CLR_DEFAULT

// A COLORREF keeps blue, green and red in its low 24 bits, so markers such as CLR_DEFAULT and
// CLR_NONE, which set the top byte, fail this test.
bool IsRealColor(COLORREF color)
{
    return color <= 0xFFFFFF;
}

} // namespace

// ---- Text row trait -------------------------------------------------------------------------

bool CCellRowTraitText::RowTextColorOf(int row, COLORREF& color) const
{
    // Rows count from 0, so the second visible line is the first odd one. An odd row without its
    // own colour falls through to the common colour.
    if (row % 2 != 0 && m_oddTextColor != COLORREF(-1)) {
        color = m_oddTextColor;
        return true;
    }
    // COLORREF(-1) means not set. The output stays untouched, so the colour already in the draw
    // record survives.
    if (m_textColor == COLORREF(-1))
        return false;
    color = m_textColor;
    return true;
}

// Resolved separately from the text colour: an odd row can combine its own background with the
// common text colour.
bool CCellRowTraitText::RowBackColorOf(int row, COLORREF& color) const
{
    if (row % 2 != 0 && m_oddBackColor != COLORREF(-1)) {
        color = m_oddBackColor;
        return true;
    }
    if (m_backColor == COLORREF(-1))
        return false;
    color = m_backColor;
    return true;
}

bool CCellRowTraitText::ApplyRowColors(CCellListCtrl& list, NMLVCUSTOMDRAW* draw)
{
    const int row = static_cast<int>(draw->nmcd.dwItemSpec);
    bool applied = false;
    // The order sets the priority: GetRowColors gets the same two fields last, so what it writes
    // replaces the trait's colours. The |= operator does not short-circuit, so all three calls
    // run.
    applied |= RowTextColorOf(row, draw->clrText);
    applied |= RowBackColorOf(row, draw->clrTextBk);
    applied |= list.GetRowColors(row, draw->clrText, draw->clrTextBk);
    return applied;
}

void CCellRowTraitText::CustomDrawRow(CCellListCtrl& list, NMLVCUSTOMDRAW* draw, LRESULT* result)
{
    const int row = static_cast<int>(draw->nmcd.dwItemSpec);
    const int focusColumn = list.GetFocusColumn();
    const bool gridLines = (list.GetExtendedStyle() & LVS_EX_GRIDLINES) != 0;
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_ITEMPREPAINT: {
        // CDRF_NEWFONT is also how the control learns that the colours in the record changed.
        // Flags are OR-ed in because other code may already have set some in the result.
        if (ApplyRowColors(list, draw))
            *result |= CDRF_NEWFONT;
        LOGFONTW font{};
        HFONT windowFont = reinterpret_cast<HFONT>(list.SendMessage(WM_GETFONT));
        if (list.GetRowFontOverride(row, font)) {
            HFONT own = ::CreateFontIndirectW(&font);
            // The font must outlive this call because the cells are drawn with it later.
            // Requesting the post-paint stage is what gets it deselected and deleted.
            m_hPreviousFont = ::SelectObject(draw->nmcd.hdc, own);
            m_bOwnFont = true;
            *result |= CDRF_NOTIFYPOSTPAINT | CDRF_NEWFONT;
        } else if (windowFont != list.GetDrawFont()) {
            // The rows are taller than the text: cells keep the unscaled font.
            m_hPreviousFont = ::SelectObject(draw->nmcd.hdc, list.GetDrawFont());
            *result |= CDRF_NOTIFYPOSTPAINT | CDRF_NEWFONT;
        }
        if ((draw->nmcd.uItemState & CDIS_FOCUS) && row == list.GetNextItem(-1, LVNI_FOCUSED)) {
            if (focusColumn != -1 || gridLines) {
                // Clearing the flag keeps the control from drawing its own focus rectangle beside
                // the one drawn at post-paint. With no focus column and no grid lines, the
                // control's own rectangle is kept.
                draw->nmcd.uItemState &= ~CDIS_FOCUS;
                *result |= CDRF_NOTIFYPOSTPAINT;
            }
        }
        break;
    }
    case CDDS_ITEMPOSTPAINT: {
        if (m_hPreviousFont != nullptr) {
            // The old font goes back first, since a GDI font must not be deleted while it is
            // selected in a device context. Only a font created for this row is deleted; the one
            // from GetDrawFont belongs to the list.
            HGDIOBJ ours = ::SelectObject(draw->nmcd.hdc, m_hPreviousFont);
            if (m_bOwnFont)
                ::DeleteObject(ours);
            m_bOwnFont = false;
            m_hPreviousFont = nullptr;
        }
        // Tested after the font is restored, so leaving early here cannot skip that cleanup.
        if (::IsRectEmpty(&draw->nmcd.rc) || row != list.GetNextItem(-1, LVNI_FOCUSED))
            break;
        CRect frame;
        // Without a focus column the frame goes around the whole row, and only with grid lines,
        // matching the case where pre-paint suppressed the control's rectangle. The bottom is
        // raised to stay off the grid line.
        if (focusColumn == -1) {
            if (!gridLines || !list.GetItemRect(row, &frame, LVIR_BOUNDS))
                break;
            frame.bottom -= ::GetSystemMetrics(SM_CXBORDER);
        } else {
            if (!list.CellRect(row, focusColumn, 0, frame))
                break;
            // With a border width of 1 and a cell starting at x = 100, the frame starts at 102 for
            // column 0 shown first, at 99 for a column further right, and at 100 for another
            // column shown first.
            const int first = list.FirstShownColumn();
            if (focusColumn == 0 && first == 0)
                frame.left += 2 * ::GetSystemMetrics(SM_CXBORDER);
            else if (focusColumn != first)
                frame.left -= ::GetSystemMetrics(SM_CXBORDER);
            if (gridLines)
                frame.bottom -= ::GetSystemMetrics(SM_CXBORDER);
        }
        ::DrawFocusRect(draw->nmcd.hdc, &frame);
        break;
    }
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        // Only the draw record changes, not the item's real state: the focus cell looks unselected
        // while its row stays selected.
        if (m_focusCellUnselected && (draw->nmcd.uItemState & CDIS_SELECTED) && draw->iSubItem == focusColumn
            && row == list.GetNextItem(-1, LVNI_FOCUSED))
            draw->nmcd.uItemState &= ~CDIS_SELECTED;
        if (IsRealColor(draw->clrText) || IsRealColor(draw->clrTextBk)) {
            // Colours a column trait set for the previous cell do not carry over.
            draw->clrText = kDefaultColor;
            draw->clrTextBk = kDefaultColor;
            if (ApplyRowColors(list, draw))
                *result |= CDRF_NEWFONT;
        }
        break;
    }
    default:
        break;
    }
}

// ---- XP row trait ---------------------------------------------------------------------------

bool CCellRowTraitXP::ImageAreaColor(CCellListCtrl& list, NMLVCUSTOMDRAW* draw, COLORREF& color) const
{
    const int row = static_cast<int>(draw->nmcd.dwItemSpec);
    const DWORD extended = list.GetExtendedStyle();
    // The hot row is tested first, so its colour wins over selection and cell background.
    if ((extended & LVS_EX_TRACKSELECT) && row == static_cast<int>(list.SendMessage(LVM_GETHOTITEM))) {
        color = ::GetSysColor(COLOR_HOTLIGHT);
        return true;
    }
    const bool rowSelected = (list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    // The cell counts as selected only when the draw record and the list agree. Without full-row
    // select, only column 0 shows the selection. Other cells use their own background, or report
    // false if they have no real one.
    if (!(draw->nmcd.uItemState & CDIS_SELECTED) || !rowSelected
        || (!(extended & LVS_EX_FULLROWSELECT) && draw->iSubItem != 0)) {
        if (!IsRealColor(draw->clrTextBk))
            return false;
        color = draw->clrTextBk;
        return true;
    }
    // The selection is left as already drawn here; a solid fill would cover it.
    if (list.IsExplorerStyle())
        return false;
    // Same condition under which the text trait clears CDIS_SELECTED, so image and text of the
    // focus cell both look unselected.
    if (m_focusCellUnselected && draw->iSubItem == list.GetFocusColumn()
        && row == list.GetNextItem(-1, LVNI_FOCUSED)) {
        if (!IsRealColor(draw->clrTextBk))
            return false;
        color = draw->clrTextBk;
        return true;
    }
    // An open cell editor takes the focus from the list, yet the selection keeps its active
    // colour.
    if (::GetFocus() == list.m_hWnd || list.GetOpenEditor() != nullptr) {
        color = ::GetSysColor(COLOR_HIGHLIGHT);
        return true;
    }
    // Without LVS_SHOWSELALWAYS, a list that lost the focus shows no selection, so there is no
    // colour to match.
    if (!(list.GetStyle() & LVS_SHOWSELALWAYS))
        return false;
    color = ::GetSysColor(COLOR_HIGHLIGHT) == draw->clrTextBk ? draw->clrTextBk : ::GetSysColor(COLOR_BTNFACE);
    return true;
}

void CCellRowTraitXP::CustomDrawRow(CCellListCtrl& list, NMLVCUSTOMDRAW* draw, LRESULT* result)
{
    const int row = static_cast<int>(draw->nmcd.dwItemSpec);
    const int col = draw->iSubItem;
    HIMAGELIST images = reinterpret_cast<HIMAGELIST>(list.SendMessage(LVM_GETIMAGELIST, LVSIL_SMALL));
    // The image area can only be repainted after the control has drawn the cell, so each sub-item
    // asks for its post-paint stage.
    if (draw->nmcd.dwDrawStage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) {
        *result |= CDRF_NOTIFYPOSTPAINT;
    } else if (draw->nmcd.dwDrawStage == (CDDS_ITEMPOSTPAINT | CDDS_SUBITEM) && !::IsRectEmpty(&draw->nmcd.rc)
               && images != nullptr && list.CellImage(row, col) != -1) {
        COLORREF color;
        CRect icon, cell;
        if (ImageAreaColor(list, draw, color) && list.CellRect(row, col, 1, icon) && list.CellRect(row, col, 0, cell)) {
            const bool checkBoxes = (list.GetExtendedStyle() & LVS_EX_CHECKBOXES) != 0;
            if (col == 0 && (list.FirstShownColumn() == 0 || checkBoxes))
                cell.left += 2 * ::GetSystemMetrics(SM_CXBORDER);
            // The fill ends 2 pixels past the image to leave the text alone, and is then cut at
            // the drawn rectangle: with icon.right 40 and rc.right 41, it ends at 41, not 42.
            cell.right = icon.right + 2;
            icon.right = std::min(icon.right, draw->nmcd.rc.right);
            cell.right = std::min(cell.right, draw->nmcd.rc.right);
            HDC dc = draw->nmcd.hdc;
            HBRUSH brush = ::CreateSolidBrush(color);
            ::FillRect(dc, &cell, brush);
            ::DeleteObject(brush);
            int cx = 0, cy = 0;
            ImageList_GetIconSize(images, &cx, &cy);
            // Centres a smaller image: height 16 in an area of 20 starts 2 pixels down. A taller
            // one starts at the top.
            const int top = cy < icon.Height() ? icon.top + (icon.Height() - cy) / 2 : icon.top;
            // ILD_NORMAL paints transparent pixels in the image list's background colour. The list
            // serves other cells too, so the old colour is put back after drawing.
            const COLORREF oldBack = ImageList_SetBkColor(images, color);
            ImageList_Draw(images, list.CellImage(row, col), dc, icon.left, top, ILD_NORMAL);
            ImageList_SetBkColor(images, oldBack);
            HIMAGELIST states = reinterpret_cast<HIMAGELIST>(list.SendMessage(LVM_GETIMAGELIST, LVSIL_STATE));
            // The fill above also covered the check box, so it is drawn again, using state image 0
            // for unchecked and 1 for checked.
            if (col == 0 && checkBoxes && states != nullptr) {
                ImageList_GetIconSize(states, &cx, &cy);
                const int checked = list.GetCheck(row) ? 1 : 0;
                const int space = icon.left - cell.left;
                // Centred in the space left of the image: a box 16 wide in a space of 20 moves in
                // by 2. If it does not fit, it starts at the cell's left edge.
                const int x = space > cx ? cell.left + (space - cx) / 2 : cell.left;
                const int y = cell.top + (cell.Height() - cy) / 2;
                const COLORREF oldStateBack = ImageList_SetBkColor(states, color);
                ImageList_Draw(states, checked, dc, x, y, ILD_NORMAL);
                ImageList_SetBkColor(states, oldStateBack);
            }
        }
    }
    // Runs for every stage, so colours, fonts and the focus frame work as in the base class.
    CCellRowTraitText::CustomDrawRow(list, draw, result);
}
