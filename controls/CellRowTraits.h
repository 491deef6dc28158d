// CellRowTraits.h: the row traits of the grid list control — what belongs to
// whole rows: row colours (a second pair for odd rows), the font cells are
// drawn in (so taller rows keep normal-sized text), and the grid's own focus
// rectangle around the focus cell.
//   CCellRowTrait       draws nothing
//   CCellRowTraitText   colours, font, focus rectangle (the grid's default)
//   CCellRowTraitXP     also repaints the image area of selected cells so
//                       images and check boxes sit on the selection colour
#pragma once

#include <windows.h>
#include <commctrl.h>

class CCellListCtrl;

class CCellRowTrait {
public:
    virtual ~CCellRowTrait() = default;
    // Called for the row's item pre-paint and post-paint, and first for every
    // sub-item pre-paint and post-paint (before the column trait).
    virtual void CustomDrawRow(CCellListCtrl& /*list*/, NMLVCUSTOMDRAW* /*draw*/, LRESULT* /*result*/) {}
};

class CCellRowTraitText : public CCellRowTrait {
public:
    void CustomDrawRow(CCellListCtrl& list, NMLVCUSTOMDRAW* draw, LRESULT* result) override;
    virtual bool RowTextColorOf(int row, COLORREF& color) const;
    virtual bool RowBackColorOf(int row, COLORREF& color) const;

    void SetTextColor(COLORREF color) { m_textColor = color; }
    void SetBackColor(COLORREF color) { m_backColor = color; }
    void SetOddRowTextColor(COLORREF color) { m_oddTextColor = color; }
    void SetOddRowBackColor(COLORREF color) { m_oddBackColor = color; }
    void SetFocusCellUnselected(bool on) { m_focusCellUnselected = on; }
    bool IsFocusCellUnselected() const { return m_focusCellUnselected; }

protected:
    // Row colours into the record; true when any applied.
    bool ApplyRowColors(CCellListCtrl& list, NMLVCUSTOMDRAW* draw);

    HGDIOBJ m_hPreviousFont = nullptr;  // selected before ours, item pre- to post-paint
    bool m_bOwnFont = false;            // the selected font is ours to delete
    COLORREF m_textColor = COLORREF(-1);
    COLORREF m_backColor = COLORREF(-1);
    COLORREF m_oddTextColor = COLORREF(-1);
    COLORREF m_oddBackColor = COLORREF(-1);
    bool m_focusCellUnselected = false;
};

class CCellRowTraitXP : public CCellRowTraitText {
public:
    void CustomDrawRow(CCellListCtrl& list, NMLVCUSTOMDRAW* draw, LRESULT* result) override;

protected:
    // The colour under a selected cell's image, or false when the image area
    // is left as the platform drew it.
    bool ImageAreaColor(CCellListCtrl& list, NMLVCUSTOMDRAW* draw, COLORREF& color) const;
};
