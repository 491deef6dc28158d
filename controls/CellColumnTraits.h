// CellColumnTraits.h: the column traits of the grid list control — how a
// column's cells are coloured, compared, clicked and edited — and the two
// cell editors (an edit box and a combo box) that live for one edit and
// report its end with LVN_ENDLABELEDITW to the grid's parent.
//   CCellColumnTrait          plain: no drawing, no editor (hidden first column)
//   CCellColumnTraitText      colours, text comparison (numeric or not)
//   CCellColumnTraitImage     click classification, editing entry point
//   CCellColumnTraitEdit      edits in a CCellEditorText
//   CCellColumnTraitCombo     edits in a CCellEditorComboBox with choices
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <map>
#include <utility>
#include <vector>

#include "controls/GridColumnLayout.h"
#include "platform/core/CString.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"

class CCellListCtrl;

class CCellColumnTrait {
public:
    virtual ~CCellColumnTrait() = default;

    GridColumnState& GetColumnState() { return m_columnState; }
    const GridColumnState& GetColumnState() const { return m_columnState; }

    virtual void OnColumnInserted(CCellListCtrl& /*list*/, int /*col*/) {}
    virtual void CustomDrawCell(CCellListCtrl& /*list*/, NMLVCUSTOMDRAW* /*draw*/, LRESULT* /*result*/) {}
    // 0 no edit, 1 edit after the default click handling, 2 edit without it.
    virtual int ClassifyClick(CCellListCtrl& /*list*/, int /*row*/, int /*col*/, CPoint /*pt*/, bool /*doubleClick*/)
    {
        return 0;
    }
    virtual CWnd* BeginEditAt(CCellListCtrl& list, int row, int col, CPoint /*pt*/) { return BeginCellEdit(list, row, col); }
    virtual CWnd* BeginCellEdit(CCellListCtrl& /*list*/, int /*row*/, int /*col*/) { return nullptr; }
    virtual void EndEdit() {}
    virtual int CompareTexts(LPCWSTR /*left*/, LPCWSTR /*right*/, bool /*ascending*/) { return 0; }
    virtual int CompareRows(const LVITEMW& left, const LVITEMW& right, bool ascending)
    {
        return CompareTexts(left.pszText, right.pszText, ascending);
    }
    virtual bool IsCellLocked(CCellListCtrl& /*list*/, int /*row*/, int /*col*/, CPoint /*pt*/)
    {
        return !m_columnState.editable;
    }

private:
    GridColumnState m_columnState;
};

class CCellColumnTraitText : public CCellColumnTrait {
public:
    void CustomDrawCell(CCellListCtrl& list, NMLVCUSTOMDRAW* draw, LRESULT* result) override;
    int CompareTexts(LPCWSTR left, LPCWSTR right, bool ascending) override;

    virtual bool AdjustFont(NMLVCUSTOMDRAW* /*draw*/, LOGFONTW& /*font*/) { return false; }
    virtual bool TextColorOf(NMLVCUSTOMDRAW* draw, COLORREF& color);
    virtual bool BackColorOf(NMLVCUSTOMDRAW* draw, COLORREF& color);
    // Height of "yjp土" in the list's drawing font.
    virtual int MeasureTextHeight(CCellListCtrl& list);
    // Where an editor of the cell stands.
    virtual CRect EditorRect(CCellListCtrl& list, int row, int col);

    void SetTextColor(COLORREF color) { m_textColor = color; }
    void SetBackColor(COLORREF color) { m_backColor = color; }
    void SetNumericSort(bool numeric) { m_numericSort = numeric; }

protected:
    HGDIOBJ m_hPreviousFont = nullptr;  // selected before the cell's own font
    HFONT m_hCellFont = nullptr;        // the cell's own font, pre- to post-paint
    COLORREF m_savedText = 0;
    COLORREF m_savedBack = 0;
    COLORREF m_textColor = COLORREF(-1);
    COLORREF m_backColor = COLORREF(-1);
    bool m_numericSort = false;
};

// Cell images: an image map (image index → text, editable) lets a click on
// a cell image step to the next image; check-box clicks and image flips can
// spread to every selected row. No dialog fills the map, so cycling and
// spreading stay dormant unless a caller asks for them.
class CCellColumnTraitImage : public CCellColumnTraitText {
public:
    struct ImageCell {
        CString text;
        bool editable = true;
    };

    int ClassifyClick(CCellListCtrl& list, int row, int col, CPoint pt, bool doubleClick) override;
    CWnd* BeginEditAt(CCellListCtrl& list, int row, int col, CPoint pt) override;
    bool IsCellLocked(CCellListCtrl& list, int row, int col, CPoint pt) override;
    int CompareRows(const LVITEMW& left, const LVITEMW& right, bool ascending) override;
    // The image after the cell's in map order (the first after the last);
    // -1 with fewer than two images or a cell image not in the map.
    virtual int NextImageOf(CCellListCtrl& list, int row, int col);
    // Steps the cell (and, spreading, the other selected rows) to the next
    // image through the end-of-edit notification; no editor window.
    virtual CWnd* FlipImage(CCellListCtrl& list, int row, int col);
    // Gives a selected row's check state to every other selected row.
    virtual CWnd* SpreadCheckToSelection(CCellListCtrl& list, int row);

    void AddImage(int image, LPCWSTR text, bool editable = true) { m_images[image] = ImageCell{text, editable}; }
    void SetSortByImage(bool on) { m_sortByImage = on; }
    void SetSpreadToSelection(bool on) { m_spreadToSelection = on; }
    void SetEditOnImageClick(bool on) { m_editOnImageClick = on; }

    bool m_singleClickEdit = false;

protected:
    std::map<int, ImageCell> m_images;
    bool m_sortByImage = false;
    bool m_spreadToSelection = false;
    bool m_editOnImageClick = false;
};

class CCellColumnTraitEdit : public CCellColumnTraitImage {
public:
    CWnd* BeginCellEdit(CCellListCtrl& list, int row, int col) override;
    DWORD GetEditorStyle() const { return m_editorStyle; }
    void SetEditorStyle(DWORD style) { m_editorStyle = style; }
    void SetMaxTextLength(int length) { m_maxTextLength = length; }

protected:
    virtual CEdit* CreateEditorWindow(CCellListCtrl& list, int row, int col, DWORD style, const CRect& rect);

    DWORD m_editorStyle = WS_BORDER | ES_NOHIDESEL | ES_AUTOHSCROLL;
    int m_maxTextLength = -1;
};

class CCellEditorComboBox;

class CCellColumnTraitCombo : public CCellColumnTraitImage {
public:
    CWnd* BeginCellEdit(CCellListCtrl& list, int row, int col) override;
    void EndEdit() override { m_pEditor = nullptr; }

    void SetComboStyle(DWORD style) { m_comboStyle = style; }
    bool AddChoice(int key, LPCWSTR text);
    void ClearChoices() { m_choices.clear(); }
    void SetMaxVisibleItems(int count) { m_maxVisibleItems = count; }
    void SetShowDropDownOnFocus(bool show) { m_showDropDown = show; }
    CCellEditorComboBox* CurrentEditor() const { return m_pEditor; }

protected:
    virtual CCellEditorComboBox* CreateEditorWindow(CCellListCtrl& list, int row, int col, DWORD style,
        const CRect& rect);

    std::vector<std::pair<int, CString>> m_choices;
    CCellEditorComboBox* m_pEditor = nullptr;  // not owned
    DWORD m_comboStyle = WS_VSCROLL | WS_HSCROLL | CBS_NOINTEGRALHEIGHT | CBS_AUTOHSCROLL | CBS_DROPDOWN;
    int m_maxVisibleItems = 7;
    int m_maxDropDownWidth = 200;
    bool m_showDropDown = false;
};

// Sends the end of an edit to the grid's parent (the grid sees it first).
void SendEndLabelEdit(CWnd* list, int row, int col, LVITEMW& item);

class CCellEditorText : public CEdit {
    DECLARE_DYNAMIC(CCellEditorText)
public:
    CCellEditorText(int row, int col) : m_nRow(row), m_nCol(col) {}
    virtual void EndEditing(bool accept);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    bool IsModified() const { return m_bModified; }
    // Marks the edit as ended without a report (the parent refused it).
    void SetEndedQuietly() { m_bEnding = true; }

protected:
    void PostNcDestroy() override { delete this; }
    afx_msg BOOL OnChange();
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

private:
    int m_nRow;
    int m_nCol;
    bool m_bEnding = false;
    bool m_bModified = false;
    bool m_bIgnoreNextChange = true;
};

class CCellEditorComboBoxEdit : public CEdit {
public:
    CCellEditorComboBoxEdit() = default;

protected:
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()
};

class CCellEditorComboBox : public CComboBox {
    DECLARE_DYNAMIC(CCellEditorComboBox)
public:
    CCellEditorComboBox(int row, int col, int maxWidth, int maxVisible, bool showDropDown)
        : m_nRow(row), m_nCol(col), m_nMaxDropDownWidth(maxWidth), m_nMaxVisibleItems(maxVisible),
          m_bShowDropDown(showDropDown)
    {
    }
    virtual void EndEditing(bool accept);
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void SetEndedQuietly() { m_bEnding = true; }
    // Sizes the drop-down list (also on CBN_DROPDOWN).
    void SizeDropDown();

protected:
    void PostNcDestroy() override { delete this; }
    afx_msg BOOL OnModified();
    afx_msg BOOL OnDropDown();
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CCellEditorComboBoxEdit m_editPart;
    bool m_bEnding = false;
    bool m_bModified = false;
    int m_nRow;
    int m_nCol;
    int m_nMaxDropDownWidth;
    int m_nMaxVisibleItems;
    bool m_bShowDropDown;
};
