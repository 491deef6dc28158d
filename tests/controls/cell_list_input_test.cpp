// The grid list control under the real pointer: a click on a cell of
// another row without full-row select focuses and selects that row (with
// Ctrl held it only takes the focus), and dragging a header item gives the
// list the keyboard focus. They move the shared pointer, so they run alone.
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
