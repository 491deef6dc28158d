// CellListCtrl.h: CCellListCtrl, the system's editable grid — a report list
// (through the toolkit list) in which every column carries a column trait
// that decides how its cells are drawn, compared, clicked and edited. On top
// of the list: a focus cell moved by arrows and clicks, in-place editing
// announced to and confirmed by the parent with the label-edit
// notifications, sorting by a header click, type-ahead search in the focus
// column, copying the selection as tab-separated text, and column show/hide
// from a header menu (hidden columns wait at the front with width 0).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <ctime>
#include <functional>
#include <vector>

#include "controls/CellColumnTraits.h"
#include "platform/core/CString.h"
#include "toolkit/controls/KitListCtrl.h"

class CCellListCtrl : public CKitListCtrl {
    DECLARE_DYNAMIC(CCellListCtrl)
public:
    // Calendar time in whole seconds; tests give their own clock.
    using Clock = std::function<time_t()>;

    CCellListCtrl();
    ~CCellListCtrl() override;

    // ---- Set-up -----------------------------------------------------------------------
    virtual void SetRowHeightFactor(double factor);
    BOOL UseExplorerTheme(bool on);
    virtual void InsertHiddenFirstColumn();
    // The list owns the trait from the call on; -1 when the column is refused.
    virtual int InsertTraitColumn(int col, LPCWSTR title, int format = LVCFMT_LEFT, int width = -1, int subItem = -1,
        CCellColumnTrait* trait = nullptr);
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    // ---- Columns ---------------------------------------------------------------------
    virtual CCellColumnTrait* ColumnTraitAt(int col) const;
    virtual int ColumnTraitCount() const { return static_cast<int>(m_traits.size()); }
    virtual bool SetColumnShown(int col, bool shown);
    virtual bool IsColumnShown(int col) const;
    virtual bool IsColumnSizable(int col) const;
    virtual int FirstShownColumn() const;
    virtual void FitColumnWidth(int col, bool withHeader);
    virtual void ShowSortMarker(int col, bool ascending);
    HWND GetHeaderHandle() const { return reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER)); }
    int GetHeaderColumnCount() const;
    std::vector<int> GetColumnOrder() const;

    // ---- Focus cell, editing -----------------------------------------------------------
    int GetFocusColumn() const { return m_nFocusColumn; }
    virtual void SetFocusColumn(int col, bool redraw);
    virtual void StepFocusColumn(bool toRight);
    virtual bool ScrollColumnIntoView(int col, bool partialOk);
    virtual CWnd* StartCellEdit(int row, int col, CPoint point);
    CWnd* StartCellEditByKey(int row, int col) { return StartCellEdit(row, col, CPoint(-1, -1)); }
    CWnd* GetOpenEditor() const { return m_pEditor; }

    // ---- Cells and text ------------------------------------------------------------------
    HFONT GetDrawFont() const;
    bool CellRect(int row, int col, int kind, CRect& rect) const;
    int CellImage(int row, int col) const;
    virtual bool CellTextOf(int row, int col, CString& text) const;
    virtual bool RowTextOf(int row, CString& text) const;
    virtual bool SelectionTextOf(CString& text, bool withHeader) const;
    virtual bool CopySelectionToClipboard();
    virtual int FindRowByPrefix(int col, int start, const CString& text) const;
    virtual bool ApplyCellColors(NMLVCUSTOMDRAW* draw);
    virtual bool GetCellColors(int row, int col, COLORREF& textColor, COLORREF& backColor);
    BOOL SortByColumn(int nCol, BOOL bAscending) override;
    int GetSortColumn() const { return m_nSortColumn; }

    // ---- Menus -----------------------------------------------------------------------------
    virtual void ShowHeaderMenu(CWnd* window, int x, int y, int col);

protected:
    // Tracks a popup menu and returns the chosen command (0 for none).
    virtual UINT TrackMenu(HMENU menu, int x, int y);
    virtual int ClickStartsEdit(int row, int col, CPoint point, bool doubleClick);
    virtual CWnd* CreateCellEditor(int row, int col, CPoint point);
    virtual bool FinishCellEdit(int row, int col, CWnd* editor, LVITEMW* item);
    void StoreColumnTrait(int col, CCellColumnTrait* trait);
    void DeleteColumnTrait(int col);
    int HitCell(CPoint point, int& col) const;

    void PreSubclassWindow() override;
    BOOL DefaultListNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnDeleteColumn(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnInsertColumn(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetColumnWidth(WPARAM wParam, LPARAM lParam);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg BOOL OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    std::vector<CCellColumnTrait*> m_traits;  // owned, one per column
    int m_nFocusColumn = -1;
    CString m_strSearch;
    time_t m_lastKeyTime = 0;
    int m_nSearchColumn = -1;
    int m_nSearchRow = -1;
    int m_nRepeat = 0;
    int m_nSortColumn = -1;
    bool m_bAscending = false;
    CWnd* m_pEditor = nullptr;  // the running edit's editor (it deletes itself)
    bool m_bExplorer = false;
    HFONT m_hRowFont = nullptr;   // owned: the window font, scaled
    HFONT m_hCellFont = nullptr;  // owned: the unscaled copy
    double m_dRowHeightFactor = 1.0;
    Clock m_clock;
};
