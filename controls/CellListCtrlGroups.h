// CellListCtrlGroups.h: CCellListCtrlGroups, the grid list control with row
// groups: the user groups the rows by the text of a column from the header
// menu ("Group by: "), collapses and expands groups, checks or unchecks the
// rows of a group, sorts the groups by a header click and drags rows from one
// group into another.
//
// The groups live in the grid's own GridGroupModel, not in the list view
// (whose groups are not available everywhere): while grouping is on, the grid
// draws the grouped view itself — a header line per group (collapse glyph,
// title, rule) followed by its rows — and maps clicks, keys, scrolling and
// cell rectangles to those lines. Rows keep their list indexes throughout;
// only the drawing order follows the groups.
#pragma once

#include <string>
#include <vector>

#include "controls/CellListCtrl.h"
#include "controls/GridGroupModel.h"

class CCellListCtrlGroups : public CCellListCtrl {
    DECLARE_DYNAMIC(CCellListCtrlGroups)
public:
    CCellListCtrlGroups();

    // ---- Groups ------------------------------------------------------------------------------
    // Inserts a group at display index "index"; state LVGS_COLLAPSED starts it
    // collapsed. The index, or -1 when the id is taken.
    virtual int AddGroup(int index, int id, const CString& header, UINT state = 0, UINT align = 0);
    virtual CString GroupHeaderOf(int id) const;
    virtual int GroupOfRow(int row) const;
    virtual bool PutRowInGroup(int row, int id);
    // The group whose header line is at a client point, or -1.
    virtual int GroupAtPoint(CPoint point) const;
    // Puts a row into the group of its text in the group column (a new group
    // at the end when none has that header); the id, or -1.
    virtual int PlaceRowInGroup(int row);
    virtual bool CollectGroupIds(std::vector<int>& ids) const;
    virtual bool BuildGroupsFromColumn(int col);
    virtual bool RemoveGroupAndRows(int id);
    virtual bool GroupStatesSupported() const { return IsGroupViewOn(); }
    virtual void CheckGroupRows(int id, bool check);
    virtual void SetGroupSortMode(int mode) { m_nGroupSortMode = mode; }
    virtual bool GroupHasState(int id, UINT state) const;
    virtual bool ChangeGroupState(int id, UINT state);
    virtual bool CollapseEveryGroup();
    virtual bool ExpandEveryGroup();
    virtual bool GetVirtualRowGroup(int /*row*/, int /*col*/, int& /*id*/) { return false; }
    virtual void ShowGroupMenu(CWnd* window, int x, int y, int id);
    // Removes every group and switches the group view off.
    void RemoveAllGroups();

    bool IsGroupViewOn() const { return m_model.IsEnabled(); }
    int GetGroupColumn() const { return m_model.GroupColumn(); }
    int GetGroupOrder() const { return m_model.GroupOrder(); }
    int GetGroupCount() const { return m_model.GroupCount(); }
    const GridGroupModel& GetGroupModel() const { return m_model; }

    // ---- Replaced grid operations ------------------------------------------------------------
    BOOL SortByColumn(int nCol, BOOL bAscending) override;
    bool OnDroppedFromSelf(CPoint point) override;
    // In grouped view the argument is a group id: the selected rows join it.
    bool MoveSelectionTo(int group) override;
    void ShowGridMenu(CWnd* window, int x, int y) override;
    void ShowHeaderMenu(CWnd* window, int x, int y, int col) override;

    // ---- Grouped view geometry ----------------------------------------------------------------
    // Height of one line (a row or a group header) and the top of the lines.
    int LineHeight() const;
    int LinesTop() const;
    // The display line of a row, or -1 when its group is collapsed.
    int LineOfRow(int row) const;
    int FirstVisibleLine() const { return m_nFirstLine; }

protected:
    int HitCell(CPoint point, int& col) const override;
    void PlaceRowRect(int row, CRect& rect) const override;
    void OnRowsReordered(const std::vector<int>& newOrder) override;
    // The display line at a client point, or -1.
    int LineAtPoint(CPoint point) const;
    void ScrollToLine(int line);
    void EnsureLineVisible(int line);
    void UpdateGroupScrollBar();
    void ClampFirstLine();
    void RestoreListScrollBar();
    // Draws the grouped view (headers and rows) into dc.
    virtual void DrawGroupedView(CDC& dc, const CRect& client);
    virtual void DrawGroupHeader(CDC& dc, const CRect& line, const GridGroupModel::Group& group);
    virtual void DrawGroupedRow(CDC& dc, const CRect& line, int row);
    // Columns in display order with their left and right edges in client
    // coordinates (shown columns only).
    struct ColumnSpan {
        int col;
        int left;
        int right;
    };
    std::vector<ColumnSpan> ColumnSpans() const;
    void SelectRowAlone(int row);
    void RowsInDisplayOrder(std::vector<int>& rows) const;

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnInsertItem(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDeleteItem(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDeleteAllItems(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnEnsureVisible(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRemoveAllGroups(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnItemChangedByMessage(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnLinkClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnGetEmptyMarkup(NMHDR* pNMHDR, LRESULT* pResult);
    BOOL DefaultListNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()

    GridGroupModel m_model;
    int m_nGroupSortMode = 2;
    int m_nFirstLine = 0;  // first display line shown (grouped view)
    bool m_bSettingScrollBar = false;
};
