// The grid's window-free arithmetic: showing and hiding columns in the
// header order, width and drag limits, the comparison that moves selected
// rows to a drop row, the grouping model, and restoring saved layouts.
#include <gtest/gtest.h>

#include <cwctype>
#include <string>
#include <vector>

#include "controls/ColumnStateStore.h"
#include "controls/GridColumnLayout.h"
#include "controls/GridGroupModel.h"

namespace {

std::vector<int> Identity(int n)
{
    std::vector<int> order;
    for (int i = 0; i < n; ++i)
        order.push_back(i);
    return order;
}

// Hides or shows like the grid: the order first, then the width.
bool Toggle(std::vector<int>& order, std::vector<GridColumnState>& states, std::vector<int>& widths, int col, bool shown)
{
    if (!ReorderForColumnShown(order, states, col, shown))
        return false;
    widths[col] = ColumnWidthAfterShown(states[col], shown, widths[col]);
    return true;
}

} // namespace

TEST(GridColumnLayout, HidingMovesToTheFrontAndShowingRestoresPlaceAndWidth)
{
    std::vector<int> order = Identity(4);
    std::vector<GridColumnState> states(4);
    std::vector<int> widths{60, 70, 80, 90};

    ASSERT_TRUE(Toggle(order, states, widths, 3, false));
    EXPECT_EQ((std::vector<int>{3, 0, 1, 2}), order);
    EXPECT_EQ(0, widths[3]);
    EXPECT_EQ(0, states[3].shown);

    ASSERT_TRUE(Toggle(order, states, widths, 3, true));
    EXPECT_EQ(Identity(4), order);
    EXPECT_EQ(90, widths[3]);

    // A middle column, twice over, with another hidden one in front.
    ASSERT_TRUE(Toggle(order, states, widths, 1, false));
    ASSERT_TRUE(Toggle(order, states, widths, 2, false));
    EXPECT_EQ((std::vector<int>{2, 1, 0, 3}), order);
    ASSERT_TRUE(Toggle(order, states, widths, 1, true));
    ASSERT_TRUE(Toggle(order, states, widths, 2, true));
    EXPECT_EQ(Identity(4), order);
    EXPECT_EQ((std::vector<int>{60, 70, 80, 90}), widths);
}

TEST(GridColumnLayout, PinnedColumnsRefuseTheChange)
{
    std::vector<int> order = Identity(3);
    std::vector<GridColumnState> states(3);
    states[0].pinnedHidden = 1;
    states[0].shown = 0;
    states[2].pinnedShown = 1;
    EXPECT_FALSE(ReorderForColumnShown(order, states, 0, true));
    EXPECT_FALSE(ReorderForColumnShown(order, states, 2, false));
    EXPECT_EQ(Identity(3), order);
}

TEST(GridColumnLayout, ShowingAColumnWithoutRememberedPositionGoesToItsIndex)
{
    // Column 1 was never hidden through the grid, but stands at the front.
    std::vector<int> order{1, 0, 2, 3};
    std::vector<GridColumnState> states(4);
    states[1].shown = 0;
    ASSERT_TRUE(ReorderForColumnShown(order, states, 1, true));
    EXPECT_EQ(Identity(4), order);
}

TEST(GridColumnLayout, WidthAndDragLimits)
{
    GridColumnState state;
    EXPECT_EQ(5, LimitColumnWidth(state, 5));
    state.minimumWidth = 20;
    state.maximumWidth = 100;
    EXPECT_EQ(20, LimitColumnWidth(state, 5));
    EXPECT_EQ(100, LimitColumnWidth(state, 400));
    EXPECT_EQ(50, LimitColumnWidth(state, 50));

    std::vector<GridColumnState> states(4);
    states[0].shown = 0;
    states[3].shown = 0;
    const std::vector<int> order{0, 3, 1, 2};  // two hidden columns in front
    EXPECT_EQ(2, LimitDragPosition(order, states, 0));
    EXPECT_EQ(2, LimitDragPosition(order, states, 1));
    EXPECT_EQ(3, LimitDragPosition(order, states, 3));
}

TEST(GridRowMove, SelectedRowsGatherAtTheDropRowInTheirOrder)
{
    struct Case {
        std::vector<int> selectedRows;
        int drop;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{2, 5}, 0, {2, 5, 0, 1, 3, 4, 6}},
        {{2, 5}, 6, {0, 1, 3, 4, 6, 2, 5}},  // moving down lands after the drop row
        {{0, 5}, 3, {1, 2, 3, 0, 5, 4, 6}},  // rows above and below: after it
        {{1}, -1, {0, 2, 3, 4, 5, 6, 1}},    // -1 drops at the end
        {{4}, 1, {0, 4, 1, 2, 3, 5, 6}},
    };
    for (const Case& c : cases) {
        std::vector<bool> selected(7, false);
        for (int row : c.selectedRows)
            selected[row] = true;
        EXPECT_EQ(c.expected, RowOrderAfterMove(selected, c.drop)) << "drop " << c.drop;
    }
}

TEST(GridRowMove, NothingMovesWithoutSelectionOrOntoItself)
{
    std::vector<bool> none(5, false);
    EXPECT_TRUE(RowOrderAfterMove(none, 2).empty());
    std::vector<bool> one(5, false);
    one[2] = true;
    EXPECT_TRUE(RowOrderAfterMove(one, 2).empty());
}

TEST(GridGroupModel, GroupsByColumnTextInOrderOfFirstOccurrence)
{
    GridGroupModel model;
    ASSERT_TRUE(model.BuildFromColumn(1, {L"B", L"A", L"B", L"C"}));
    EXPECT_TRUE(model.IsEnabled());
    EXPECT_EQ(1, model.GroupColumn());
    EXPECT_EQ(-1, model.GroupOrder());
    const int expectedIds[] = {1, 2, 1, 3};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(expectedIds[row], model.GroupOfRow(row));
    ASSERT_EQ(3, model.GroupCount());
    EXPECT_EQ(L"B", model.HeaderOf(1));
    EXPECT_EQ(L"A", model.HeaderOf(2));
    EXPECT_EQ(L"C", model.HeaderOf(3));

    // Case matters: "a" is a group of its own.
    ASSERT_TRUE(model.BuildFromColumn(0, {L"a", L"A"}));
    EXPECT_EQ(2, model.GroupCount());

    // No rows: grouping goes off.
    EXPECT_FALSE(model.BuildFromColumn(0, {}));
    EXPECT_FALSE(model.IsEnabled());
    EXPECT_EQ(-1, model.GroupColumn());
}

TEST(GridGroupModel, SortingOrdersGroupsByHeaderAndKeepsIds)
{
    GridGroupModel model;
    model.BuildFromColumn(1, {L"B", L"A", L"B", L"C"});
    auto compare = [](const std::wstring& a, const std::wstring& b) { return a.compare(b); };
    model.SortGroups(true, compare);
    std::vector<std::wstring> headers;
    for (const auto& group : model.Groups())
        headers.push_back(group.header);
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"B", L"C"}), headers);
    EXPECT_EQ(1, model.GroupOrder());
    EXPECT_EQ(1, model.GroupOfRow(0));  // ids stay with their texts

    model.SortGroups(false, compare);
    EXPECT_EQ(L"C", model.Groups().front().header);
    EXPECT_EQ(0, model.GroupOrder());
}

TEST(GridGroupModel, DisplayLinesFollowGroupsAndCollapse)
{
    GridGroupModel model;
    model.BuildFromColumn(0, {L"B", L"A", L"B", L"C"});
    auto describe = [&] {
        std::wstring text;
        for (const auto& line : model.DisplayLines())
            text += line.isHeader ? L"[" + model.HeaderOf(line.groupId) + L"]" : std::to_wstring(line.row);
        return text;
    };
    EXPECT_EQ(L"[B]02[A]1[C]3", describe());
    ASSERT_TRUE(model.SetCollapsed(1, true));
    EXPECT_EQ(L"[B][A]1[C]3", describe());
    model.SetAllCollapsed(true);
    EXPECT_EQ(L"[B][A][C]", describe());
    model.SetAllCollapsed(false);
    EXPECT_EQ(L"[B]02[A]1[C]3", describe());
    model.Disable();
    EXPECT_EQ(L"0123", describe());
    EXPECT_EQ(-1, model.GroupColumn());
}

TEST(GridGroupModel, PlacingMovingAndRemovingRows)
{
    GridGroupModel model;
    model.BuildFromColumn(0, {L"B", L"A"});
    model.InsertRow(2);
    EXPECT_EQ(2, model.PlaceRow(2, L"A"));  // an existing header
    model.InsertRow(3);
    EXPECT_EQ(3, model.PlaceRow(3, L"Z"));  // a new group at the end
    EXPECT_EQ(L"Z", model.Groups().back().header);
    EXPECT_EQ(-1, model.PlaceRow(9, L"A"));

    std::vector<bool> selected{true, false, true, false};
    ASSERT_TRUE(model.MoveRowsToGroup(selected, 3));
    EXPECT_EQ(3, model.GroupOfRow(0));
    EXPECT_EQ(3, model.GroupOfRow(2));
    EXPECT_EQ(2, model.GroupOfRow(1));
    EXPECT_FALSE(model.MoveRowsToGroup(selected, 42));

    EXPECT_EQ((std::vector<int>{0, 2, 3}), model.RemoveGroup(3));
    EXPECT_EQ(1, model.RowCount());
    EXPECT_EQ(2, model.GroupOfRow(0));

    GridGroupModel off;
    off.InsertRow(0);
    EXPECT_EQ(-1, off.PlaceRow(0, L"A"));  // grouping off
}

namespace {

// A layout of "n" shown columns in index order, 100 pixels each, column i
// identified by "data[i]".
GridColumnLayout Layout(const std::vector<int>& data)
{
    GridColumnLayout layout;
    layout.columnData = data;
    layout.states.resize(data.size());
    layout.widths.assign(data.size(), 100);
    layout.order = Identity(static_cast<int>(data.size()));
    return layout;
}

void Save(MemoryColumnStateStore& store, const std::vector<std::pair<int, int>>& shown)
{
    store.ClearCurrent();
    for (size_t i = 0; i < shown.size(); ++i) {
        store.WriteInt(ColumnDataKey(static_cast<int>(i)), shown[i].first);
        store.WriteInt(ColumnWidthKey(static_cast<int>(i)), shown[i].second);
    }
    store.WriteInt(L"ColumnCount", static_cast<int>(shown.size()));
}

} // namespace

TEST(ColumnStateStore, RestorePutsSavedColumnsLastAndHidesTheRest)
{
    MemoryColumnStateStore store;
    // Saved: column 3 then column 1; columns 0 and 2 were hidden.
    Save(store, {{13, 70}, {11, 90}});
    GridColumnLayout layout = Layout({10, 11, 12, 13});
    ASSERT_TRUE(RestoreColumnLayout(store, layout));
    EXPECT_EQ((std::vector<int>{0, 2, 3, 1}), layout.order);
    EXPECT_EQ((std::vector<int>{0, 90, 0, 70}), layout.widths);
    EXPECT_EQ(0, layout.states[0].shown);
    EXPECT_EQ(100, layout.states[2].widthBeforeHiding);
    EXPECT_EQ(1, layout.states[3].shown);

    // Pinned columns: a pinned-hidden one takes no entry, a pinned-shown one
    // is shown without one; a column not sizable keeps its width.
    layout = Layout({10, 11, 12, 11});
    layout.states[1].pinnedHidden = 1;
    layout.states[0].pinnedShown = 1;
    layout.states[3].sizable = 0;
    ASSERT_TRUE(RestoreColumnLayout(store, layout));
    EXPECT_EQ((std::vector<int>{1, 2, 0, 3}), layout.order);  // the rest hidden in front
    EXPECT_EQ(1, layout.states[0].shown);
    EXPECT_EQ(100, layout.widths[3]);

    // Columns that share an identity: the first one takes each entry.
    Save(store, {{5, 40}});
    layout = Layout({5, 5});
    ASSERT_TRUE(RestoreColumnLayout(store, layout));
    EXPECT_EQ((std::vector<int>{1, 0}), layout.order);
    EXPECT_EQ((std::vector<int>{40, 0}), layout.widths);

    // Nothing saved, or only unknown columns: nothing changes.
    MemoryColumnStateStore empty;
    layout = Layout({1, 2});
    EXPECT_FALSE(RestoreColumnLayout(empty, layout));
    Save(store, {{99, 10}});
    EXPECT_FALSE(RestoreColumnLayout(store, layout));
    EXPECT_EQ(Identity(2), layout.order);
}

TEST(ColumnStateStore, ProfilesKeepTheirOwnLayoutsAndResetCopiesTheDefault)
{
    MemoryColumnStateStore store;
    EXPECT_FALSE(store.HasDefault());
    store.DefaultStore()->WriteInt(L"ColumnCount", 2);
    EXPECT_TRUE(store.HasDefault());
    store.WriteInt(L"ColumnCount", 5);
    store.SelectProfile(L"Wide");
    EXPECT_EQ(-1, store.ReadInt(L"ColumnCount", -1));
    std::vector<std::wstring> names;
    store.ProfileNames(names);
    EXPECT_EQ((std::vector<std::wstring>{L"Default", L"Wide"}), names);
    store.ResetToDefault();
    EXPECT_EQ(2, store.ReadInt(L"ColumnCount", -1));
    store.SelectProfile(L"Default");
    EXPECT_EQ(5, store.ReadInt(L"ColumnCount", -1));
}

TEST(GridGroupModel, AddedGroupsAndReorderedRows)
{
    GridGroupModel model;
    ASSERT_TRUE(model.BuildFromColumn(1, {L"x", L"y", L"x"}));
    EXPECT_TRUE(model.AddGroup(0, 9, L"first"));
    EXPECT_FALSE(model.AddGroup(1, 9, L"again"));  // the id is taken
    EXPECT_EQ(9, model.Groups()[0].id);
    // The rows were sorted: new row i was old row newOrder[i]; groups follow.
    model.PermuteRows({2, 0, 1});
    EXPECT_EQ(1, model.GroupOfRow(0));
    EXPECT_EQ(1, model.GroupOfRow(1));
    EXPECT_EQ(2, model.GroupOfRow(2));
    model.RemoveAllGroups();
    EXPECT_EQ(-1, model.GroupColumn());
    EXPECT_EQ(GridGroupModel::kNoGroup, model.GroupOfRow(0));
}
