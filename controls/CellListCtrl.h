// CellListCtrl.h: CCellListCtrl, the system's editable grid — a report list
// (through the toolkit list) in which every column carries a column trait
// that decides how its cells are drawn, compared, clicked and edited. On top
// of the list: a focus cell moved by arrows and clicks, in-place editing
// announced to and confirmed by the parent with the label-edit
// notifications, sorting by a header click, type-ahead search in the focus
// column, copying the selection as tab-separated text, and column show/hide
// from a header menu (hidden columns wait at the front with width 0), an
// optional column state store with layout profiles, per-cell tooltips,
// context-menu hooks, and moving rows by OLE drag and drop.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <shlwapi.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "controls/CellColumnTraits.h"
#include "controls/CellRowTraits.h"
#include "controls/ColumnStateStore.h"
#include "platform/frame/OleDragDrop.h"
#include "platform/core/CString.h"
#include "toolkit/controls/KitListCtrl.h"

class CCellListCtrl;

// The grid's drop target: drag enter, over, leave and drop go to the list.
template <class TList>
class COleDropTargetWnd : public COleDropTarget {
public:
    ~COleDropTargetWnd() override { Revoke(); }
    BOOL Register(TList* list)
    {
        m_pList = list;
        return COleDropTarget::Register(list);
    }
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD keys, CPoint point) override
    {
        if (m_pList == nullptr)
            return DROPEFFECT_NONE;
        m_bDragInside = true;
        return m_pList->OnDragEntered(data, keys, point);
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD keys, CPoint point) override
    {
        return m_pList != nullptr ? m_pList->OnDraggedOver(data, keys, point) : DROPEFFECT_NONE;
    }
    void OnDragLeave(CWnd*) override
    {
        m_bDragInside = false;
        if (m_pList != nullptr)
            m_pList->OnDragLeft();
    }
    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint point) override
    {
        m_bDragInside = false;
        return m_pList != nullptr && m_pList->OnDropped(data, effect, point);
    }
    bool m_bDragFromSelf = false;  // a data source of this list exists (its drag runs)
    bool m_bDragInside = false;

private:
    TList* m_pList = nullptr;
};

// The grid's drop source: the feedback is the list's.
template <class TList>
class COleDropSourceWnd : public COleDropSource {
public:
    explicit COleDropSourceWnd(TList* list) : m_pList(list) {}
    SCODE GiveFeedback(DROPEFFECT effect) override
    {
        return m_pList != nullptr ? m_pList->OnDragFeedback(effect) : COleDropSource::GiveFeedback(effect);
    }

private:
    TList* m_pList;
};

// The dragged rows' data: while it exists its drop target knows the drag
// started in its own list.
template <class TList>
class COleDataSourceWnd : public COleDataSource {
public:
    explicit COleDataSourceWnd(COleDropTargetWnd<TList>* target) : m_pTarget(target)
    {
        if (m_pTarget != nullptr)
            m_pTarget->m_bDragFromSelf = true;
    }
    ~COleDataSourceWnd() override
    {
        if (m_pTarget != nullptr)
            m_pTarget->m_bDragFromSelf = false;
    }

private:
    COleDropTargetWnd<TList>* m_pTarget;
};

class CCellListCtrl : public CKitListCtrl {
    DECLARE_DYNAMIC(CCellListCtrl)
public:
    // Calendar time in whole seconds; tests give their own clock.
    using Clock = std::function<time_t()>;

    CCellListCtrl();
    ~CCellListCtrl() override;

    // ---- Set-up -----------------------------------------------------------------------
    virtual void SetRowHeightFactor(double factor);
    // Deletes the current row trait and takes the new one.
    virtual void InstallRowTrait(CCellRowTrait* trait);
    virtual CCellRowTrait* GetRowTraitFor(int /*row*/) const { return m_pRowTrait; }
    BOOL UseExplorerTheme(bool on);
    // The system is at least major.minor (answers cached for the process).
    static bool IsSystemAtLeast(int major, int minor);
    static int CommonControlsMajorVersion();
    // The 16 x 16 sort marker of older common controls: an upward (ascending)
    // or downward triangle pressed into the button face. Owned by the caller.
    static HBITMAP SortMarkerBitmap(bool ascending);
    // Takes the sort marker bitmap off the header and deletes it (the
    // header does not delete its items' bitmaps).
    void DeleteSortMarker();
    bool IsExplorerStyle() const { return m_bExplorer; }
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
    virtual bool IsColumnPinnedShown(int col) const;
    virtual bool IsColumnPinnedHidden(int col) const;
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
    virtual bool GetCellFontOverride(int /*row*/, int /*col*/, LOGFONTW& /*font*/) { return false; }
    virtual bool ApplyCellFont(NMLVCUSTOMDRAW* draw, LOGFONTW& font);
    virtual bool GetRowColors(int /*row*/, COLORREF& /*textColor*/, COLORREF& /*backColor*/) { return false; }
    virtual bool GetRowFontOverride(int /*row*/, LOGFONTW& /*font*/) { return false; }
    virtual bool GetCellTipText(int row, int col, CString& text);
    virtual bool WantsTooltip(CPoint /*point*/) const { return true; }
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    HWND GetCellTips() const { return m_hCellTips; }
    BOOL SortByColumn(int nCol, BOOL bAscending) override;
    int GetSortColumn() const { return m_nSortColumn; }

    // ---- Column state store (layout saving and profiles) --------------------------------
    // Takes the store (deleted with the grid when "owns"); saves the current
    // layout as the default when the store has none, then restores.
    virtual void AttachStateStore(ColumnStateStore* store, bool owns);
    ColumnStateStore* GetStateStore() const { return m_pStore; }
    virtual void RestoreColumnState(ColumnStateStore* store);
    virtual void SaveColumnState(ColumnStateStore* store);
    virtual void RestoreColumnWidth(int i, int col, ColumnStateStore* store);
    virtual void SaveColumnWidth(int i, int col, ColumnStateStore* store);
    // The identity of a column in a saved layout: its sub-item value.
    int ColumnDataOf(int col) const;
    virtual bool QueryColumnEditorItem(int /*col*/, CString& /*text*/) { return false; }
    virtual void OpenColumnEditor(int /*col*/) {}
    virtual bool QueryColumnPickerItem(CString& /*text*/) { return false; }
    virtual void OpenColumnPicker() {}
    virtual bool QueryResetColumnsItem(CString& text);
    virtual void ResetColumnsToDefault();
    // Fills "names" with the store's profiles; returns the active one.
    virtual CString QueryColumnProfiles(CString& title, std::vector<CString>& names);
    virtual void ActivateColumnProfile(const CString& name);
    virtual void OnColumnShownChanged();
    virtual void OnColumnWidthChanged();
    virtual void OnFocusLeft();

    // ---- Owner-data lists (LVS_OWNERDATA) ----------------------------------------------------
    virtual void FillVirtualCell(LVITEMW& item);
    virtual bool GetVirtualCellText(int /*row*/, int /*col*/, CString& /*text*/) { return false; }
    virtual bool GetVirtualCellImage(int /*row*/, int /*col*/, int& /*image*/) { return false; }
    virtual bool IsVirtualRowChecked(int /*row*/) const { return false; }
    virtual void OnVirtualRowCheckChanged(int row, bool checked);

    // ---- Small helpers -----------------------------------------------------------------------
    int FocusRow() const { return GetNextItem(-1, LVNI_FOCUSED); }
    bool IsEditorOpen() const { return m_pEditor != nullptr; }
    CString ColumnTitleOf(int col) const
    {
        CString title;
        CellTextOf(-1, col, title);
        return title;
    }
    // The text an empty list would show (never drawn; see OnPaint).
    void SetEmptyText(LPCWSTR text) { m_strEmptyText = text; }

    // ---- Menus -----------------------------------------------------------------------------
    virtual void ShowGridMenu(CWnd* /*window*/, int /*x*/, int /*y*/) {}
    virtual void ShowHeaderMenu(CWnd* window, int x, int y, int col);
    virtual void ShowMenuForKeyboard(CWnd* window, int x, int y);
    virtual void ShowCellMenu(CWnd* /*window*/, int /*x*/, int /*y*/, int /*row*/, int /*col*/) {}

    // ---- Row drag and drop -------------------------------------------------------------------
    virtual void MarkDropRow(int row);
    virtual bool RegisterAsDropTarget();
    virtual DROPEFFECT RunDragDrop(COleDataSource* dataSource, COleDropSource* dropSource, DWORD effects);
    virtual DROPEFFECT OnDragEntered(COleDataObject* data, DWORD keys, CPoint point);
    virtual DROPEFFECT OnDraggedOver(COleDataObject* data, DWORD keys, CPoint point);
    virtual SCODE OnDragFeedback(DROPEFFECT effect);
    virtual void OnDragLeft() {}
    virtual bool OnDropped(COleDataObject* data, DROPEFFECT effect, CPoint point);
    virtual bool OnDroppedFromSelf(CPoint point);
    virtual bool OnDroppedFromOutside(COleDataObject* /*data*/, CPoint /*point*/) { return false; }
    // Moves the selected rows, in their order, to row "drop" (-1 = the end).
    virtual bool MoveSelectionTo(int drop);
    virtual bool DragTextOf(CString& text) const { return SelectionTextOf(text, false); }
    COleDropTargetWnd<CCellListCtrl>* GetDropTarget() const { return m_pDropTarget; }

protected:
    // A movable global block holding the text and its closing null, for the
    // clipboard and a drag's data; null when it cannot be made.
    static HGLOBAL GlobalTextOf(const CString& text);
    // Tracks a popup menu and returns the chosen command (0 for none).
    virtual UINT TrackMenu(HMENU menu, int x, int y);
    virtual int ClickStartsEdit(int row, int col, CPoint point, bool doubleClick);
    virtual CWnd* CreateCellEditor(int row, int col, CPoint point);
    virtual bool FinishCellEdit(int row, int col, CWnd* editor, LVITEMW* item);
    void StoreColumnTrait(int col, CCellColumnTrait* trait);
    void DeleteColumnTrait(int col);
    virtual int HitCell(CPoint point, int& col) const;
    // Moves a cell's rectangle to where the row is shown (the grouping grid
    // shows rows at its own lines); the platform's place by default.
    virtual void PlaceRowRect(int /*row*/, CRect& /*rect*/) const {}
    // The mouse position of the message being handled, in client coordinates.
    virtual CPoint CursorPoint() const;
    // The common-controls major version this list draws for, asked at each
    // use (CommonControlsMajorVersion).
    virtual int CommonControlsVersion() const { return CommonControlsMajorVersion(); }
    // Whether the cell's text, or its image, is supplied by the parent
    // (LPSTR_TEXTCALLBACK, I_IMAGECALLBACK) rather than kept by the list.
    bool IsCallbackText(int row, int col) const;
    bool IsCallbackImage(int row, int col) const;
    virtual void ApplyGridStyles();
    // An entry a derived list puts at the top of the header menu; one that
    // is not shown keeps its command id, so the ids after it stay put.
    struct HeaderMenuEntry {
        bool shown = true;
        CString text;
        std::function<void()> run;
    };
    // The header menu of column "col": the extra entries (ids 3 on), the
    // column editor (1), the column picker (2) or else the column list, the
    // profile submenu and "reset columns"; tracks it and runs the choice.
    void TrackHeaderMenu(int x, int y, int col, const std::vector<HeaderMenuEntry>& extras);
    bool OnTipText(const NMHDR* hdr);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void RelayToCellTips(UINT message, WPARAM wParam, LPARAM lParam);
    void RefreshAfterScroll();
    // Puts the rows in a new order (newOrder[i] = the old index of row i)
    // through the list's own item sort.
    bool ReorderRows(const std::vector<int>& newOrder);
    bool SetRowData(int row, LPARAM data);
    afx_msg BOOL OnItemChangeWhileRetagging(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnFindItem(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnPaint();
    // After the rows were put in a new order; the grouping grid's groups follow.
    virtual void OnRowsReordered(const std::vector<int>& /*newOrder*/) {}
    virtual void DrawRowByTrait(int row, NMLVCUSTOMDRAW* draw, LRESULT* result);
    virtual void DrawCellByTrait(int row, int col, NMLVCUSTOMDRAW* draw, LRESULT* result);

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
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg LRESULT OnCopy(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnClickNotify(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    std::vector<CCellColumnTrait*> m_traits;  // owned, one per column
    ColumnStateStore* m_pStore = nullptr;
    bool m_bOwnsStore = false;
    CCellRowTrait* m_pRowTrait = nullptr;  // owned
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
    int m_nTipMaxWidth = 32767;
    HWND m_hCellTips = nullptr;  // the cell tips' window (owned)
    HBITMAP m_hSortMarker = nullptr;  // the sort marker bitmap shown for older common controls (owned)
    INT_PTR m_nTipTool = -1;     // the tool of the cell under the mouse
    CString m_strEmptyText = L"There are no items to show in this view.===";
    bool m_bEmptyPainted = true;
    bool m_bRetagging = false;  // rows carry their old indexes (ReorderRows)
    COleDropTargetWnd<CCellListCtrl>* m_pDropTarget = nullptr;  // owned
    Clock m_clock;
    // Whether the key is down now (GetKeyState).
    static bool KeyDown(int key);
    // The header menu's column list (after a separator when the menu has
    // items) and the profile submenu (false when there are no profiles).
    void AppendColumnItems(HMENU menu, int firstId);
    bool AppendProfileItems(HMENU menu, int firstId, std::vector<CString>& names);
};
