// GridGroupModel.cpp: the grouping grid's own group model (see
// GridGroupModel.h).
#include "controls/GridGroupModel.h"

#include <algorithm>

// Keeps two structures in step: the groups in display order, and one group id for each row of the
// list. Rows refer to groups by id and not by position, so sorting groups leaves the rows alone
// and permuting rows leaves the groups alone. BuildFromColumn makes both from the texts of a
// column, PlaceRow fits a single row in later, and DisplayLines turns them into the lines to show.
// The owner must report row inserts, deletes and reorders, because the ids are matched to rows by
// index alone.
GridGroupModel::Group* GridGroupModel::Find(int id)
{
    // The pointer returned points into m_groups, so it holds only until a group is added, removed
    // or sorted.
    for (Group& group : m_groups)
        if (group.id == id)
            return &group;
    return nullptr;
}

const GridGroupModel::Group* GridGroupModel::Find(int id) const
{
    // The search changes nothing, so the const overload can share it by casting.
    return const_cast<GridGroupModel*>(this)->Find(id);
}

int GridGroupModel::GroupOfRow(int row) const
{
    // An index out of range gives the same answer as a row outside every group.
    if (row < 0 || row >= RowCount())
        return kNoGroup;
    return m_rowGroups[row];
}

std::wstring GridGroupModel::HeaderOf(int id) const
{
    const Group* group = Find(id);
    return group != nullptr ? group->header : std::wstring();
}

bool GridGroupModel::IsCollapsed(int id) const
{
    const Group* group = Find(id);
    return group != nullptr && group->collapsed;
}

bool GridGroupModel::BuildFromColumn(int col, const std::vector<std::wstring>& texts)
{
    m_groupColumn = -1;
    m_groupOrder = -1;
    m_groups.clear();
    // The row count becomes the number of texts, whatever it was before.
    m_rowGroups.assign(texts.size(), kNoGroup);
    m_enabled = !texts.empty();
    if (!m_enabled)
        return false;
    // Texts are compared exactly. The texts b, a, b give group 1 "b" and group 2 "a", and the rows
    // get the ids 1, 2, 1.
    for (size_t row = 0; row < texts.size(); ++row) {
        auto found = std::find_if(m_groups.begin(), m_groups.end(),
            [&](const Group& group) { return group.header == texts[row]; });
        if (found == m_groups.end()) {
            m_groups.push_back(Group{static_cast<int>(m_groups.size()) + 1, texts[row], false});
            m_rowGroups[row] = m_groups.back().id;
        } else {
            m_rowGroups[row] = found->id;
        }
    }
    m_groupColumn = col;
    return true;
}

// The rows themselves stay: only their ids are reset, so RowCount() does not change.
void GridGroupModel::Disable()
{
    m_enabled = false;
    m_groupColumn = -1;
    m_groupOrder = -1;
    m_groups.clear();
    std::fill(m_rowGroups.begin(), m_rowGroups.end(), kNoGroup);
}

bool GridGroupModel::AddGroup(int index, int id, const std::wstring& header, bool collapsed)
{
    if (Find(id) != nullptr)
        return false;
    // With three groups, index 9 appends and index -1 puts the group first.
    index = std::clamp(index, 0, GroupCount());
    m_groups.insert(m_groups.begin() + index, Group{id, header, collapsed});
    return true;
}

// Unlike Disable, this leaves the view switched on, so DisplayLines then lists the rows without
// any header.
void GridGroupModel::RemoveAllGroups()
{
    m_groupColumn = -1;
    m_groupOrder = -1;
    m_groups.clear();
    std::fill(m_rowGroups.begin(), m_rowGroups.end(), kNoGroup);
}

void GridGroupModel::PermuteRows(const std::vector<int>& newOrder)
{
    if (newOrder.size() != m_rowGroups.size())
        return;
    std::vector<int> groups(m_rowGroups.size());
    // Ids 5, 6, 7 with newOrder 2, 0, 1 become 7, 5, 6. A separate vector is filled because
    // writing in place would overwrite ids still to be read.
    for (size_t i = 0; i < newOrder.size(); ++i)
        groups[i] = m_rowGroups[newOrder[i]];
    m_rowGroups = std::move(groups);
}

void GridGroupModel::SortGroups(bool ascending, const HeaderCompare& compare)
{
    // Descending order turns the test round instead of reversing the list, so groups that compare
    // equal keep their order in both directions.
    std::stable_sort(m_groups.begin(), m_groups.end(), [&](const Group& a, const Group& b) {
        const int result = compare(a.header, b.header);
        return ascending ? result < 0 : result > 0;
    });
    m_groupOrder = ascending ? 1 : 0;
}

int GridGroupModel::PlaceRow(int row, const std::wstring& text)
{
    if (!m_enabled || row < 0 || row >= RowCount() || m_groupColumn == -1)
        return -1;
    for (const Group& group : m_groups) {
        if (group.header == text) {
            m_rowGroups[row] = group.id;
            return group.id;
        }
    }
    const int id = GroupCount() + 1;
    m_groups.push_back(Group{id, text, false});
    m_rowGroups[row] = id;
    return id;
}

bool GridGroupModel::PutRowInGroup(int row, int id)
{
    // kNoGroup is accepted as well as a known id; it takes the row out of its group.
    if (row < 0 || row >= RowCount() || (id != kNoGroup && Find(id) == nullptr))
        return false;
    m_rowGroups[row] = id;
    return true;
}

void GridGroupModel::InsertRow(int row, int id)
{
    row = std::clamp(row, 0, RowCount());
    // The id is stored unchecked; a row whose id matches no group is listed among the ungrouped
    // rows.
    m_rowGroups.insert(m_rowGroups.begin() + row, id);
}

void GridGroupModel::DeleteRow(int row)
{
    if (row >= 0 && row < RowCount())
        m_rowGroups.erase(m_rowGroups.begin() + row);
}

bool GridGroupModel::MoveRowsToGroup(const std::vector<bool>& selected, int id)
{
    if (Find(id) == nullptr)
        return false;
    // Rows beyond the end of "selected" count as not selected.
    for (int row = 0; row < RowCount() && row < static_cast<int>(selected.size()); ++row)
        if (selected[row] && m_rowGroups[row] != id)
            m_rowGroups[row] = id;
    return true;
}

std::vector<int> GridGroupModel::RemoveGroup(int id)
{
    std::vector<int> rows;
    if (Find(id) == nullptr)
        return rows;
    for (int row = 0; row < RowCount(); ++row)
        if (m_rowGroups[row] == id)
            rows.push_back(row);
    // Erasing from the back keeps the remaining indexes right: with rows 1 and 3, erasing 1 first
    // would move row 3 to 2. The indexes returned are those from before the removal, and the ids
    // are already gone here.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        m_rowGroups.erase(m_rowGroups.begin() + *it);
    m_groups.erase(std::remove_if(m_groups.begin(), m_groups.end(), [&](const Group& g) { return g.id == id; }),
        m_groups.end());
    return rows;
}

bool GridGroupModel::SetCollapsed(int id, bool collapsed)
{
    Group* group = Find(id);
    if (group == nullptr)
        return false;
    group->collapsed = collapsed;
    return true;
}

void GridGroupModel::SetAllCollapsed(bool collapsed)
{
    for (Group& group : m_groups)
        group.collapsed = collapsed;
}

std::vector<GridGroupModel::Line> GridGroupModel::DisplayLines() const
{
    std::vector<Line> lines;
    // With the view off each row gives one line in row order, still carrying its stored id.
    if (!m_enabled) {
        for (int row = 0; row < RowCount(); ++row)
            lines.push_back(Line{false, m_rowGroups[row], row});
        return lines;
    }
    for (const Group& group : m_groups) {
        lines.push_back(Line{true, group.id, -1});
        if (group.collapsed)
            continue;
        for (int row = 0; row < RowCount(); ++row)
            if (m_rowGroups[row] == group.id)
                lines.push_back(Line{false, group.id, row});
    }
    // For rows with ids 2, 1, none and group 2 collapsed, the lines are header 1, row 1, header 2,
    // row 2.
    for (int row = 0; row < RowCount(); ++row)
        if (Find(m_rowGroups[row]) == nullptr)
            lines.push_back(Line{false, kNoGroup, row});
    return lines;
}
