// The grid list control under the real pointer: a click on a cell of
// another row without full-row select focuses and selects that row (with
// Ctrl held it only takes the focus), dragging a header item gives the
// list the keyboard focus, and a right click on the header of a list
// scrolled sideways names the column under the pointer. They move the
// shared pointer, so they run alone.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "tests/controls/cell_list_fixture.h"
#include "tests/support/input_driver.h"

namespace {

class CellListInputTest : public CellListTest {
protected:
    void SetUp() override
    {
        CellListTest::SetUp();
        ::SetForegroundWindow(parent.m_hWnd);
        ::SetActiveWindow(parent.m_hWnd);
        grid.SetExtendedStyle(grid.GetExtendedStyle() & ~LVS_EX_FULLROWSELECT);
        Pump();
    }
    std::vector<int> Selected() const
    {
        std::vector<int> rows;
        for (int row = grid.GetNextItem(-1, LVNI_SELECTED); row != -1; row = grid.GetNextItem(row, LVNI_SELECTED))
            rows.push_back(row);
        return rows;
    }
    CPoint CellCentre(int row, int col)
    {
        CRect cell;
        grid.CellRect(row, col, 0, cell);
        return cell.CenterPoint();
    }
};

} // namespace

TEST_F(CellListInputTest, ClickOnACellOfAnotherRowSelectsItWithoutFullRowSelect)
{
    // The "Name" column: a sub-item (the hidden first column is the item).
    Focus(0);
    testsupport::MouseClick(grid.m_hWnd, CellCentre(3, 1));
    PumpFor(50);
    EXPECT_EQ(3, grid.GetNextItem(-1, LVNI_FOCUSED));
    EXPECT_EQ(std::vector<int>{3}, Selected());
    EXPECT_EQ(1, grid.GetFocusColumn());

    // With Ctrl held the clicked row takes only the focus (the key state
    // is the thread's: the display's own keyboard state is not Wine's).
    BYTE keys[256] = {};
    ASSERT_TRUE(::GetKeyboardState(keys));
    keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
    ::SetKeyboardState(keys);
    testsupport::MouseClick(grid.m_hWnd, CellCentre(1, 2));
    keys[VK_CONTROL] = keys[VK_LCONTROL] = 0;
    ::SetKeyboardState(keys);
    PumpFor(50);
    EXPECT_EQ(1, grid.GetNextItem(-1, LVNI_FOCUSED));
    const std::vector<int> selected = Selected();
    EXPECT_EQ(selected.end(), std::find(selected.begin(), selected.end(), 1));
}

TEST_F(CellListInputTest, DraggingAHeaderItemFocusesTheList)
{
    CWnd edit;
    ASSERT_TRUE(edit.CreateEx(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 320, 200, 345), &host, 901));
    edit.SetFocus();
    ASSERT_EQ(edit.m_hWnd, ::GetFocus());
    CWnd* header = CWnd::FromHandle(grid.GetHeaderHandle());
    CRect item;
    header->SendMessage(HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));  // "Value", away from the dividers
    const CPoint from = item.CenterPoint();
    testsupport::MouseButton(header->m_hWnd, from, true);
    for (int step = 1; step <= 6; ++step) {
        testsupport::MouseMove(header->m_hWnd, CPoint(from.x + step * 10, from.y));
        Pump();
    }
    EXPECT_EQ(grid.m_hWnd, ::GetFocus());  // as the drag began
    testsupport::MouseButton(header->m_hWnd, CPoint(from.x + 60, from.y), false);
    PumpFor(50);
    EXPECT_EQ(grid.m_hWnd, ::GetFocus());
}

namespace {

// Records the column the header menu is asked for instead of showing it.
class CHeaderMenuGrid : public CCellListCtrl {
public:
    std::vector<int> columns;
    void ShowHeaderMenu(CWnd*, int, int, int col) override { columns.push_back(col); }
};

} // namespace

// The header scrolls with the list: the column under the pointer is found
// once with the scroll, not twice.
TEST_F(CellListInputTest, ARightClickOnTheHeaderOfAScrolledListNamesTheColumnUnderThePointer)
{
    grid.ShowWindow(SW_HIDE);  // the list takes its place
    CHeaderMenuGrid list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, CRect(10, 10, 410, 200), &host, 701));
    for (int col = 0; col < 5; ++col)
        list.InsertColumn(col, (L"C" + std::to_wstring(col)).c_str(), LVCFMT_LEFT, 120);
    list.InsertItem(0, L"row");
    list.Scroll(CSize(150, 0));
    Pump();
    ASSERT_EQ(150, list.GetScrollPos(SB_HORZ));
    CWnd* header = CWnd::FromHandle(list.GetHeaderHandle());
    struct Case {
        int listX;  // list-client x of the click
        int col;
    };
    // Scrolled by 150: column 1 (120..240) starts at list x -30, column 2 at 90.
    const Case cases[] = {{10, 1}, {80, 1}, {100, 2}, {200, 2}, {300, 3}};
    for (const Case& c : cases) {
        CPoint at(c.listX, 5);
        list.ClientToScreen(&at);
        header->ScreenToClient(&at);
        list.columns.clear();
        testsupport::MouseRightClick(header->m_hWnd, at);
        PumpFor(50);
        ASSERT_EQ(1u, list.columns.size()) << c.listX;
        EXPECT_EQ(c.col, list.columns[0]) << c.listX;
    }
    list.DestroyWindow();
}
