// The grouping grid as a real window: grouping by a column from the header
// menu, the group headers it draws, sorting the groups by a header click,
// collapsing and expanding, clicks and editing on the drawn lines, dragging
// rows into another group, sorting rows inside their groups and switching
// grouping off again.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "controls/CellListCtrlGroups.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/controls/controls_fixture.h"

using toolkittest::ControlsFixture;

namespace {

// Picks menu commands instead of tracking the menus, and records the items.
class CTestGroupGrid : public CCellListCtrlGroups {
public:
    UINT menuChoice = 0;
    std::vector<std::wstring> menuItems;

protected:
    UINT TrackMenu(HMENU menu, int /*x*/, int /*y*/) override
    {
        menuItems.clear();
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            wchar_t text[64] = L"";
            ::GetMenuStringW(menu, i, text, 64, MF_BYPOSITION);
            menuItems.push_back(text);
        }
        return menuChoice;
    }
};

class GridGroupsTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS,
            CRect(10, 10, 530, 330), &parent, 700));
        grid.SetRowHeightFactor(1.2);
        grid.InstallRowTrait(new CCellRowTraitXP());
        grid.UseExplorerTheme(true);
        grid.InsertHiddenFirstColumn();
        grid.InsertTraitColumn(1, L"Kind", LVCFMT_LEFT, 120, 1, new CCellColumnTraitText());
        grid.InsertTraitColumn(2, L"Name", LVCFMT_LEFT, 140, 2, new CCellColumnTraitEdit());
        grid.InsertTraitColumn(3, L"Size", LVCFMT_RIGHT, 80, 3, new CCellColumnTraitText());
        const wchar_t* kinds[] = {L"B", L"A", L"B", L"C"};
        const wchar_t* names[] = {L"north", L"east", L"south", L"west"};
        const wchar_t* sizes[] = {L"4", L"3", L"2", L"1"};
        for (int row = 0; row < 4; ++row) {
            grid.InsertItem(row, L"");
            grid.SetItemText(row, 1, kinds[row]);
            grid.SetItemText(row, 2, names[row]);
            grid.SetItemText(row, 3, sizes[row]);
        }
        grid.SetFocus();
    }

    void GroupByKind()
    {
        grid.menuChoice = 3;
        grid.ShowHeaderMenu(&grid, 0, 0, 1);
    }
    // The middle of display line "line", in client coordinates.
    CPoint LinePoint(int line, int x = 200)
    {
        return CPoint(x, grid.LinesTop() + line * grid.LineHeight() + grid.LineHeight() / 2);
    }
    void ClickColumnHeader(int col)
    {
        NMLISTVIEW click{};
        click.hdr.hwndFrom = grid.m_hWnd;
        click.hdr.idFrom = 700;
        click.hdr.code = LVN_COLUMNCLICK;
        click.iItem = -1;
        click.iSubItem = col;
        parent.SendMessage(WM_NOTIFY, 700, reinterpret_cast<LPARAM>(&click));
    }
    std::vector<std::wstring> GroupHeaders()
    {
        std::vector<std::wstring> headers;
        for (const GridGroupModel::Group& group : grid.GetGroupModel().Groups())
            headers.push_back(group.header);
        return headers;
    }
    std::vector<int> RowGroups()
    {
        std::vector<int> ids;
        for (int row = 0; row < grid.GetItemCount(); ++row)
            ids.push_back(grid.GroupOfRow(row));
        return ids;
    }
    // Pixels of the header's colour on a display line.
    int HeaderInkOnLine(const testsupport::WindowPixels& pixels, int line)
    {
        const int top = grid.LinesTop() + line * grid.LineHeight();
        int ink = 0;
        for (int y = top; y < top + grid.LineHeight(); ++y)
            for (int x = 0; x < 300; ++x)
                ink += pixels.At(x, y) == 0x003399u;
        return ink;
    }

    CTestGroupGrid grid;
};

} // namespace

TEST_F(GridGroupsTest, GroupByColumnDrawsHeadersAndHeaderClickSortsGroups)
{
    GroupByKind();
    EXPECT_EQ(L"Group by: Kind", grid.menuItems.front());
    ASSERT_TRUE(grid.IsGroupViewOn());
    EXPECT_EQ(1, grid.GetGroupColumn());
    EXPECT_EQ((std::vector<int>{1, 2, 1, 3}), RowGroups());
    EXPECT_EQ((std::vector<std::wstring>{L"B", L"A", L"C"}), GroupHeaders());
    EXPECT_STREQ(L"A", grid.GroupHeaderOf(2).GetString());

    grid.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    grid.SetFocusColumn(2, false);
    grid.RedrawWindow();
    PumpFor(100);
    testsupport::SaveScreenshot(parent.m_hWnd, "grid_groups");
    // Lines: B, north, south, A, east, C, west — the header lines carry the
    // header colour, the row lines none.
    const testsupport::WindowPixels pixels = testsupport::CaptureClient(grid.m_hWnd);
    EXPECT_GT(HeaderInkOnLine(pixels, 0), 10);
    EXPECT_EQ(0, HeaderInkOnLine(pixels, 1));
    EXPECT_GT(HeaderInkOnLine(pixels, 3), 10);
    EXPECT_GT(HeaderInkOnLine(pixels, 5), 10);
    EXPECT_EQ(0, HeaderInkOnLine(pixels, 6));
    // The selected row "south" is drawn on its own line (2), in the highlight.
    const uint32_t selected = pixels.At(250, LinePoint(2).y);  // past the text "south"
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), RGB(selected >> 16, (selected >> 8) & 0xFF, selected & 0xFF));

    // A header click on the group column sorts the groups, twice flips them.
    ClickColumnHeader(1);
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"B", L"C"}), GroupHeaders());
    EXPECT_EQ(1, grid.GetGroupOrder());
    EXPECT_EQ((std::vector<int>{1, 2, 1, 3}), RowGroups());  // ids stay
    ClickColumnHeader(1);
    EXPECT_EQ((std::vector<std::wstring>{L"C", L"B", L"A"}), GroupHeaders());
    EXPECT_EQ(0, grid.GetGroupOrder());
    grid.RedrawWindow();
    PumpFor(50);
    testsupport::SaveScreenshot(parent.m_hWnd, "grid_groups_sorted");
}

TEST_F(GridGroupsTest, LinesTakeClicksCollapseAndEditing)
{
    GroupByKind();
    // A click on a row line selects that row, wherever the list view keeps it.
    grid.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(LinePoint(2).x, LinePoint(2).y));
    EXPECT_EQ(2, grid.GetNextItem(-1, LVNI_FOCUSED));
    EXPECT_EQ(1u, static_cast<unsigned>(grid.SendMessage(LVM_GETSELECTEDCOUNT)));
    EXPECT_EQ(2, grid.GetFocusColumn());

    // F2 edits the focus cell in an editor on the row's drawn line.
    grid.SendMessage(WM_KEYDOWN, VK_F2, 1);
    CWnd* editor = grid.GetOpenEditor();
    ASSERT_NE(nullptr, editor);
    CRect rect;
    editor->GetWindowRect(&rect);
    grid.ScreenToClient(&rect);
    EXPECT_GE(rect.top, LinePoint(2).y - grid.LineHeight());
    EXPECT_LE(rect.top, LinePoint(2).y);
    ::PostMessageW(editor->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 1);
    PumpFor(50);

    // Down from "south" goes to "east" (the next line's row, in group A).
    grid.SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(1, grid.GetNextItem(-1, LVNI_FOCUSED));

    // A click on a header line collapses its group; the rows below move up.
    grid.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(LinePoint(0).x, LinePoint(0).y));
    EXPECT_TRUE(grid.GroupHasState(1, LVGS_COLLAPSED));
    EXPECT_EQ(-1, grid.LineOfRow(0));
    EXPECT_EQ(2, grid.LineOfRow(1));
    EXPECT_EQ(2, grid.GroupAtPoint(LinePoint(1)));

    // The menu on empty space: collapse all, then expand all shows every row.
    grid.menuChoice = 2;
    grid.ShowGridMenu(&grid, 0, 0);
    EXPECT_EQ((std::vector<std::wstring>{L"Expand all groups", L"Collapse all groups", L"Disable grouping"}),
        grid.menuItems);
    EXPECT_EQ(3u, grid.GetGroupModel().DisplayLines().size());
    grid.menuChoice = 1;
    grid.ShowGridMenu(&grid, 0, 0);
    EXPECT_EQ(7u, grid.GetGroupModel().DisplayLines().size());

    // A group's menu on a list without check boxes: expand, collapse, disable.
    grid.menuChoice = 0;
    grid.ShowGroupMenu(&grid, 0, 0, 1);
    EXPECT_EQ((std::vector<std::wstring>{L"Expand all groups", L"Collapse all groups", L"Disable grouping"}),
        grid.menuItems);
    grid.SetExtendedStyle(grid.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    grid.menuChoice = 3;
    grid.ShowGroupMenu(&grid, 0, 0, 1);
    EXPECT_EQ(L"Check group: B", grid.menuItems.front());
    EXPECT_TRUE(grid.GetCheck(0));
    EXPECT_FALSE(grid.GetCheck(1));
    EXPECT_TRUE(grid.GetCheck(2));
}

TEST_F(GridGroupsTest, DroppedRowsJoinTheTargetGroupInPlace)
{
    GroupByKind();
    // "west" (group C) dropped onto "east" (group A): into A, row order kept.
    grid.SetItemState(-1, 0, LVIS_SELECTED);
    grid.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_TRUE(grid.OnDroppedFromSelf(LinePoint(4)));
    EXPECT_EQ((std::vector<int>{1, 2, 1, 2}), RowGroups());
    EXPECT_STREQ(L"west", grid.GetItemText(3, 2).GetString());
    // "north" dropped on the header of group C.
    grid.SetItemState(-1, 0, LVIS_SELECTED);
    grid.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    const int lineOfC = static_cast<int>(grid.GetGroupModel().DisplayLines().size()) - 1;  // C is empty now
    ASSERT_TRUE(grid.OnDroppedFromSelf(LinePoint(lineOfC)));
    EXPECT_EQ((std::vector<int>{3, 2, 1, 2}), RowGroups());

    // With every group gone together with its rows, a new row has no group
    // to join: none is made, and a list of one row is shown ungrouped.
    for (int id : {1, 2, 3})
        ASSERT_TRUE(grid.RemoveGroupAndRows(id));
    ASSERT_EQ(0, grid.GetItemCount());
    const int row = grid.InsertItem(0, L"");
    grid.SetItemText(row, 1, L"Q");
    EXPECT_EQ(-1, grid.PlaceRowInGroup(row));
    EXPECT_FALSE(grid.IsGroupViewOn());
}

TEST_F(GridGroupsTest, RowsSortInsideGroupsAndGroupingSwitchesOff)
{
    GroupByKind();
    // By size: the rows change places, each keeps its group.
    ClickColumnHeader(3);
    EXPECT_STREQ(L"west", grid.GetItemText(0, 2).GetString());
    EXPECT_STREQ(L"north", grid.GetItemText(3, 2).GetString());
    for (int row = 0; row < 4; ++row) {
        const CString kind = grid.GetItemText(row, 1);
        EXPECT_STREQ(kind.GetString(), grid.GroupHeaderOf(grid.GroupOfRow(row)).GetString()) << row;
    }
    // Group B lists its rows in row order: south (size 2) before north.
    EXPECT_LT(grid.LineOfRow(1), grid.LineOfRow(3));

    // Rows added later join the group of their text, or a new one.
    const int row = grid.InsertItem(4, L"");
    grid.SetItemText(row, 1, L"D");
    EXPECT_EQ(4, grid.PlaceRowInGroup(row));
    grid.SetItemText(row, 1, L"A");
    EXPECT_EQ(2, grid.PlaceRowInGroup(row));

    // "Disable grouping" from the header menu.
    grid.menuChoice = 4;
    grid.ShowHeaderMenu(&grid, 0, 0, 2);
    EXPECT_EQ(L"Disable grouping", grid.menuItems[1]);
    EXPECT_FALSE(grid.IsGroupViewOn());
    EXPECT_EQ(-1, grid.GetGroupColumn());
    EXPECT_EQ(5u, grid.GetGroupModel().DisplayLines().size());  // rows only

    // Ungrouped, the plain grid's move decides a drop: one row dropped on
    // itself moves nothing and the drop is refused; two rows are moved.
    grid.SetItemState(-1, 0, LVIS_SELECTED);
    grid.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    CRect bounds;
    grid.GetItemRect(1, &bounds, LVIR_BOUNDS);
    EXPECT_FALSE(grid.OnDroppedFromSelf(bounds.CenterPoint()));
    grid.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_TRUE(grid.OnDroppedFromSelf(bounds.CenterPoint()));
}
