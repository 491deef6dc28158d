// GridGroupModel.h: the groups of the grouping grid, kept by the grid itself
// (the list view's own groups are not available everywhere): each group an
// id, a header text and a collapsed flag, in display order; each row the id
// of its group. Groups made from a column get ids 1, 2, 3 … in the order in
// which their texts first occur. Also the display lines a grouped list shows
// (a header line per group, then its rows unless collapsed). No Windows header.
#pragma once

#include <functional>
#include <string>
#include <vector>

class GridGroupModel {
public:
    // A row outside every group.
    static constexpr int kNoGroup = -2;

    struct Group {
        int id = 0;
        std::wstring header;
        bool collapsed = false;
    };

    // One line of the grouped view: a group header or a row.
    struct Line {
        bool isHeader = false;
        int groupId = kNoGroup;  // the header's group, or the row's
        int row = -1;            // the row, for a row line
    };

    // Compares two header texts: < 0, 0, > 0 in ascending order.
    using HeaderCompare = std::function<int(const std::wstring&, const std::wstring&)>;

    // ---- Attributes ----------------------------------------------------------------
    bool IsEnabled() const { return m_enabled; }
    int GroupColumn() const { return m_groupColumn; }
    // -1 not sorted, 0 descending, 1 ascending.
    int GroupOrder() const { return m_groupOrder; }
    const std::vector<Group>& Groups() const { return m_groups; }
    int GroupCount() const { return static_cast<int>(m_groups.size()); }
    int RowCount() const { return static_cast<int>(m_rowGroups.size()); }
    int GroupOfRow(int row) const;
    // The header of group "id"; empty for an unknown id.
    std::wstring HeaderOf(int id) const;
    bool IsCollapsed(int id) const;

    // ---- Operations -------------------------------------------------------------
    // Regroups the rows by their texts of column "col" (one text per row).
    // Grouping is switched off, and false returned, when there are no rows.
    bool BuildFromColumn(int col, const std::vector<std::wstring>& texts);
    // Removes every group and switches grouping off; the group column and
    // order are forgotten.
    void Disable();
    // Switches the group view on or off, keeping groups, column and order.
    void SetViewOn(bool on) { m_enabled = on; }
    // Inserts a group at display index "index" (clamped); false when the id
    // is taken.
    bool AddGroup(int index, int id, const std::wstring& header, bool collapsed = false);
    // Removes every group (rows keep no group); column and order forgotten.
    void RemoveAllGroups();
    // The rows were reordered: newOrder[i] is the old index of row i.
    void PermuteRows(const std::vector<int>& newOrder);
    void ClearRows() { m_rowGroups.clear(); }
    // Orders the groups by their headers; the group order becomes 1 or 0.
    void SortGroups(bool ascending, const HeaderCompare& compare);
    // Puts a row (with its text in the group column) into the group with
    // that header, or into a new group at the end; the group id, or -1 when
    // grouping is off or there is no group column.
    int PlaceRow(int row, const std::wstring& text);
    bool PutRowInGroup(int row, int id);
    // Keeps the row list aligned with the list's rows.
    void InsertRow(int row, int id = kNoGroup);
    void DeleteRow(int row);
    // Every selected row outside group "id" joins it; false for an unknown id.
    bool MoveRowsToGroup(const std::vector<bool>& selected, int id);
    // The rows of group "id" (in row order), to be deleted by the caller,
    // and the group removed.
    std::vector<int> RemoveGroup(int id);
    bool SetCollapsed(int id, bool collapsed);
    void SetAllCollapsed(bool collapsed);

    // The lines the grouped list shows, in order: every group's header, then
    // its rows in row order unless collapsed; rows outside every group last.
    std::vector<Line> DisplayLines() const;

private:
    Group* Find(int id);
    const Group* Find(int id) const;

    bool m_enabled = false;
    int m_groupColumn = -1;
    int m_groupOrder = -1;
    std::vector<Group> m_groups;
    std::vector<int> m_rowGroups;
};
