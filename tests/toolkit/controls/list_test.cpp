// The toolkit list: cell colours from the custom-draw notification, saved
// column widths, heading clicks that sort through the toolkit header,
// refused divider drags, row copies and moves, and the extended-style
// setters.
#include "tests/support/screenshot.h"
#include "tests/toolkit/controls/controls_fixture.h"
#include "toolkit/controls/KitControlServices.h"
#include "toolkit/controls/KitListCtrl.h"

using toolkittest::ControlsFixture;

namespace {

// Counts the sort requests of heading clicks.
class CSortingList : public CKitListCtrl {
public:
    // Heading clicks are judged by this count: it must stay 0 while the platform header is in
    // place and reach 2 after two clicks on the toolkit header.
    int sorts = 0;
    int lastColumn = -1;
    BOOL lastAscending = FALSE;
    // The override records the request and moves no row, so row indexes stay as inserted whatever
    // heading a test clicks.
    BOOL SortByColumn(int nCol, BOOL bAscending) override
    {
        ++sorts;
        lastColumn = nCol;
        lastAscending = bAscending;
        return TRUE;
    }
};

// Each test gets a fresh report list with three columns and four rows, created as a child of the
// fixture's parent window. That parent matters because custom-draw notifications are sent to it
// and not to the list.
class ListTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        Create(list);
    }
    // Fills any list the same way, so a second or third list in a test differs from the first just
    // in its widths. A caller that passes widths must supply at least three values.
    void Create(CKitListCtrl& target, const int* widths = nullptr)
    {
        // These widths add up to 260, which puts column 2 at x 200 to 260. The painted test
        // samples a pixel at a position worked out from the same numbers.
        static const int defaults[] = {80, 120, 60};
        if (widths == nullptr)
            widths = defaults;
        ASSERT_TRUE(target.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS,
            CRect(10, 10, 400, 200), &parent, 100));
        LPCTSTR headings[] = {L"Name", L"Port", L"State"};
        // The widths arrive as const, so BuildColumns is given an array of its own to work on.
        int copy[] = {widths[0], widths[1], widths[2]};
        ASSERT_TRUE(target.BuildColumns(3, copy, headings));
        // Columns 0 and 1 get text and column 2 stays empty, which lets the row copy test put a
        // recognisable text there.
        for (int row = 0; row < 4; ++row) {
            CString text;
            text.Format(L"Row %d", row);
            target.InsertItem(row, text);
            target.SetItemText(row, 1, L"HDMI");
        }
    }
    // The cell colours the list answers for one cell, starting from the
    // given colours.
    NMLVCUSTOMDRAW CustomDraw(int item, int subItem, COLORREF text = RGB(9, 9, 9), COLORREF back = RGB(8, 8, 8))
    {
        NMLVCUSTOMDRAW draw = {};
        // The sender and id must be those of the real list, as the parent has nothing else to tell
        // it which control the notification belongs to.
        draw.nmcd.hdr.hwndFrom = list.m_hWnd;
        draw.nmcd.hdr.idFrom = 100;
        draw.nmcd.hdr.code = NM_CUSTOMDRAW;
        draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
        draw.nmcd.dwItemSpec = DWORD_PTR(item);
        draw.iSubItem = subItem;
        // The incoming colours act as markers. When they come back unchanged, the list has left
        // the cell to the platform; the defaults 9,9,9 and 8,8,8 match none of the row colours the
        // tests store.
        draw.clrText = text;
        draw.clrTextBk = back;
        // SendMessage returns after the notification is handled, and the structure goes by
        // address, so the answered colours are already in the local variable here.
        parent.SendMessage(WM_NOTIFY, 100, reinterpret_cast<LPARAM>(&draw));
        return draw;
    }
    // Sends the click notification straight to the list, the header's parent window, so no mouse
    // position or hit test is involved. The header handle is looked up on each call, which keeps
    // it right after AttachHeader.
    void ClickHeading(CKitListCtrl& target, int column, int button = 0)
    {
        NMHEADERW notify = {};
        notify.hdr.hwndFrom = target.GetHeaderCtrl()->m_hWnd;
        notify.hdr.idFrom = 0;
        notify.hdr.code = HDN_ITEMCLICKW;
        notify.iItem = column;
        notify.iButton = button;
        target.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
    }

    CSortingList list;
};

TEST_F(ListTest, CustomDrawGivesRowColoursExceptForSelectedRows)
{
    list.UseRowColors(TRUE);
    list.ColorRow(1, RGB(10, 20, 30), RGB(200, 210, 220));
    list.ColorRow(1, RGB(11, 21, 31), RGB(201, 211, 221));  // replaces the first
    EXPECT_EQ(1, list.GetRowColorCount());

    // At the item stage the list has to ask for subitem notifications. Without that answer the
    // platform would not send the subitem stage, in which the colours are given.
    NMLVCUSTOMDRAW prepaint = {};
    prepaint.nmcd.hdr = {list.m_hWnd, 100, UINT(NM_CUSTOMDRAW)};
    prepaint.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    EXPECT_EQ(CDRF_NOTIFYSUBITEMDRAW, parent.SendMessage(WM_NOTIFY, 100, reinterpret_cast<LPARAM>(&prepaint)));

    NMLVCUSTOMDRAW draw = CustomDraw(1, 0);
    EXPECT_EQ(RGB(11, 21, 31), draw.clrText);
    EXPECT_EQ(RGB(201, 211, 221), draw.clrTextBk);
    // Row 2 has no stored colours, yet the markers are replaced: a plain row gets the system
    // window colours once row colours are in use.
    draw = CustomDraw(2, 0);
    EXPECT_EQ(::GetSysColor(COLOR_WINDOWTEXT), draw.clrText);
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), draw.clrTextBk);

    // For a selected row the markers come back untouched, so the platform's own selection colours
    // hold. The stored entry survives and applies again as soon as the selection is cleared.
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    draw = CustomDraw(1, 0);
    EXPECT_EQ(RGB(9, 9, 9), draw.clrText);
    EXPECT_EQ(RGB(8, 8, 8), draw.clrTextBk);
    list.SetItemState(1, 0, LVIS_SELECTED);
    EXPECT_EQ(RGB(11, 21, 31), CustomDraw(1, 0).clrText);

    // Row 1 still has its stored colours, but the disabled state wins over them and gives the
    // button face as background.
    list.EnableWindow(FALSE);
    draw = CustomDraw(1, 0);
    EXPECT_EQ(::GetSysColor(COLOR_WINDOWTEXT), draw.clrText);
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), draw.clrTextBk);
}

TEST_F(ListTest, SortColumnAndCustomColoursFollowTheirPrecedence)
{
    list.UseRowColors(TRUE);
    list.UseSortColors(TRUE);
    list.ColorRow(0, RGB(1, 1, 1), RGB(2, 2, 2));
    list.SetSortColumn(1, TRUE);
    const COLORREF sortBack = list.GetSortBackColor();
    // The default sort background is the window colour with each channel scaled by 247/255, so a
    // white window, 255 per channel, gives 247.
    EXPECT_EQ(RGB(MulDiv(GetRValue(::GetSysColor(COLOR_WINDOW)), 247, 255),
                  MulDiv(GetGValue(::GetSysColor(COLOR_WINDOW)), 247, 255),
                  MulDiv(GetBValue(::GetSysColor(COLOR_WINDOW)), 247, 255)), sortBack);
    // The two colours are decided separately: the text comes from row 0's entry, the background
    // from the sort column.
    NMLVCUSTOMDRAW draw = CustomDraw(0, 1);  // row colour in the sort column
    EXPECT_EQ(RGB(1, 1, 1), draw.clrText);
    EXPECT_EQ(sortBack, draw.clrTextBk);
    draw = CustomDraw(2, 1);
    EXPECT_EQ(list.GetSortTextColor(), draw.clrText);
    EXPECT_EQ(sortBack, draw.clrTextBk);
    list.UseCustomColors(TRUE);
    // Column 0 is outside the sort column and row 2 has no entry, so nothing ranks above the
    // custom background in this cell.
    list.SetCustomBackColor(RGB(250, 240, 230));
    EXPECT_EQ(RGB(250, 240, 230), CustomDraw(2, 0).clrTextBk);
    list.UseRowColors(FALSE);  // stored, never drawn
    EXPECT_EQ(RGB(250, 240, 230), CustomDraw(0, 0).clrTextBk);
}

TEST_F(ListTest, ColumnWidthsAreSavedOnDestroyAndRestored)
{
    const CString section = L"HKCU\\Software\\OrvantaTests\\KitList";
    // Writing null first keeps a value from an earlier run from passing for the one this test
    // saves.
    KitWriteProfileString(section, L"Widths", nullptr);
    CKitListCtrl saved;
    Create(saved);
    // Saving is switched on after the columns exist. The widths are written when the window is
    // destroyed, one number and one comma per column, the last included.
    saved.EnableColumnWidthSaving(section, L"Widths");
    saved.DestroyWindow();
    EXPECT_STREQ(L"80,120,60,", KitGetProfileString(section, L"Widths", L""));

    // The empty middle field must leave its column alone: 80 and 60 are applied, and column 1
    // keeps the 50 it was created with.
    KitWriteProfileString(section, L"Widths", L"80,,60,");
    CKitListCtrl restored;
    // 50 occurs in neither saved string, so a restored width can be told from one that was left as
    // it was.
    const int narrow[] = {50, 50, 50};
    Create(restored, narrow);
    // Enabling also restores: the widths are checked right after this call, with no other step
    // between.
    restored.EnableColumnWidthSaving(section, L"Widths");
    EXPECT_EQ(80, restored.GetColumnWidth(0));
    EXPECT_EQ(50, restored.GetColumnWidth(1));
    EXPECT_EQ(60, restored.GetColumnWidth(2));
    // Destroying the window writes the widths once more, so the entry has to be cleared after this
    // and not before.
    restored.DestroyWindow();
    KitWriteProfileString(section, L"Widths", nullptr);
}

TEST_F(ListTest, ReorderedColumnsGetTheirOwnWidthsBack)
{
    const CString section = L"HKCU\\Software\\OrvantaTests\\KitList";
    CKitListCtrl saved;
    Create(saved);
    // Shown from left to right the columns are now 2, 0, 1, with widths 60, 80, 120. The later
    // checks go by column index, so a mix-up of position and index while saving or restoring would
    // show.
    int order[] = {2, 0, 1};
    saved.SendMessage(LVM_SETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(order));
    saved.EnableColumnWidthSaving(section, L"Reordered");
    saved.DestroyWindow();
    CKitListCtrl restored;
    const int narrow[] = {50, 50, 50};
    Create(restored, narrow);
    // The order is set before the widths are restored, so that both lists have the same
    // arrangement when the entry is written and read.
    restored.SendMessage(LVM_SETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(order));
    restored.EnableColumnWidthSaving(section, L"Reordered");
    EXPECT_EQ(80, restored.GetColumnWidth(0));
    EXPECT_EQ(120, restored.GetColumnWidth(1));
    EXPECT_EQ(60, restored.GetColumnWidth(2));
    restored.DestroyWindow();
    KitWriteProfileString(section, L"Reordered", nullptr);
}

TEST_F(ListTest, HeadingClicksSortThroughTheToolkitHeader)
{
    ClickHeading(list, 2);
    EXPECT_EQ(0, list.sorts);  // the platform header is not the toolkit's
    ASSERT_TRUE(list.AttachHeader(FALSE));
    // A second attach is refused, and the toolkit header from the first one stays in use.
    EXPECT_FALSE(list.AttachHeader(FALSE));
    ASSERT_NE(nullptr, list.GetToolkitHeader());
    ClickHeading(list, 2);
    EXPECT_EQ(2, list.GetSortColumn());
    EXPECT_TRUE(list.IsSortAscending());
    // Preset to the opposite of the expected value, so that TRUE can come from GetSortImage alone.
    BOOL ascending = FALSE;
    EXPECT_EQ(2, list.GetToolkitHeader()->GetSortImage(&ascending));
    EXPECT_TRUE(ascending);
    // A second click on the same heading reverses the direction, while a click on another heading,
    // as on column 0 below, starts ascending again.
    ClickHeading(list, 2);
    EXPECT_FALSE(list.IsSortAscending());
    EXPECT_EQ(2, list.GetToolkitHeader()->GetSortImage(&ascending));
    EXPECT_FALSE(ascending);
    EXPECT_EQ(2, list.sorts);
    EXPECT_FALSE(list.lastAscending);
    ClickHeading(list, 0);
    EXPECT_EQ(0, list.GetSortColumn());
    EXPECT_TRUE(list.IsSortAscending());
}

TEST_F(ListTest, LockedColumnsAndMinimumWidthRefuseTheDrag)
{
    ASSERT_TRUE(list.AttachHeader(FALSE));
    CKitHeaderCtrl* header = list.GetToolkitHeader();
    header->SetMinimumColumnWidth(40);
    HDITEMW item = {};
    item.mask = HDI_WIDTH;
    // 30 is below the minimum of 40, so the change is refused and the width stays 120. The 45
    // tried next is above it and goes through.
    item.cxy = 30;
    EXPECT_FALSE(header->SetItem(1, &item));
    EXPECT_EQ(120, list.GetColumnWidth(1));
    item.cxy = 45;
    EXPECT_TRUE(header->SetItem(1, &item));
    EXPECT_EQ(45, list.GetColumnWidth(1));

    list.SetColumnsLocked(TRUE);
    NMHEADERW track = {};
    track.hdr = {header->m_hWnd, 0, UINT(HDN_BEGINTRACKW)};
    track.iItem = 0;
    // A nonzero answer to the begin-track notification tells the header not to start the drag.
    EXPECT_EQ(1, list.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&track)));
}

TEST_F(ListTest, CopyAndMoveRows)
{
    list.SetItemText(3, 2, L"on");
    // The rows are now Row 0, Row 3, Row 1, Row 2, Row 3. The result 4 is the source's new index,
    // not that of the copy at 1.
    EXPECT_EQ(4, list.CopyRow(3, 1));  // inserted above: the source moved down
    EXPECT_STREQ(L"Row 3", list.GetItemText(1, 0));
    EXPECT_STREQ(L"on", list.GetItemText(1, 2));
    // Copying a row onto itself is refused with -1 and inserts nothing, which the count of 5 below
    // confirms.
    EXPECT_EQ(-1, list.CopyRow(2, 2));
    // A move leaves the number of rows unchanged: the copy at index 1 goes to the top and Row 0
    // slides down to 1.
    EXPECT_TRUE(list.MoveRow(1, 0));
    EXPECT_EQ(5, list.GetItemCount());
    EXPECT_STREQ(L"Row 3", list.GetItemText(0, 0));
    EXPECT_STREQ(L"Row 0", list.GetItemText(1, 0));
}

TEST_F(ListTest, ExtendedStyleSettersOnlyAddOrChange)
{
    list.SetListExtendedStyle(LVS_EX_FULLROWSELECT);
    list.SetListExtendedStyle(LVS_EX_GRIDLINES);
    const DWORD both = LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES;
    EXPECT_EQ(both, list.GetListExtendedStyle() & both);
    // The first argument removes and the second adds. Adding a style that is already set changes
    // nothing and answers FALSE.
    EXPECT_FALSE(list.ModifyListExtendedStyle(0, LVS_EX_GRIDLINES));
    EXPECT_TRUE(list.ModifyListExtendedStyle(LVS_EX_GRIDLINES, 0));
    EXPECT_EQ(DWORD(LVS_EX_FULLROWSELECT), list.GetListExtendedStyle() & both);
    EXPECT_EQ(3, list.GetColumnCount());
}

TEST_F(ListTest, AutoSizeWithoutHeaderLeavesTheListAlone)
{
    CKitListCtrl icons;
    ASSERT_TRUE(icons.Create(WS_CHILD | WS_VISIBLE | LVS_ICON, CRect(0, 0, 200, 120), &parent, 101));
    ASSERT_EQ(-1, icons.GetColumnCount());  // no header window
    // Black text on white makes a dark pixel inside the label rectangle mean text.
    icons.SetBkColor(RGB(255, 255, 255));
    icons.SetTextColor(RGB(0, 0, 0));
    icons.InsertItem(0, L"WWWWWW");
    CRect label;
    // The rectangle is taken while the item exists, because both counts look at the same area and
    // the second one runs after the item is gone.
    ASSERT_TRUE(icons.GetItemRect(0, &label, LVIR_LABEL));
    icons.UpdateWindow();
    PumpFor(50);
    auto darkInLabel = [&] {
        const testsupport::WindowPixels pixels = testsupport::CaptureClient(icons.m_hWnd);
        int dark = 0;
        // The low byte of a pixel is its blue channel, enough to tell black from white.
        for (int y = label.top; y < label.bottom; ++y)
            for (int x = label.left; x < label.right; ++x)
                dark += (pixels.At(x, y) & 0xFF) < 0x80;
        return dark;
    };
    // The text must be visible at first, or finding no dark pixels at the end would prove nothing.
    ASSERT_GT(darkInLabel(), 0);
    // With no columns there is nothing to size. If the call left redrawing switched off, the
    // deleted item's text would still be on screen below.
    icons.AutoSizeColumn(-1);
    // The list still draws its own changes: the removed item's text goes.
    icons.DeleteAllItems();
    icons.UpdateWindow();
    PumpFor(50);
    EXPECT_EQ(0, darkInLabel());
    list.AutoSizeColumn(0);
    EXPECT_GE(list.GetColumnWidth(0), 12);
}

TEST_F(ListTest, PaintedListWithRowAndSortColours)
{
    list.SetListExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    ASSERT_TRUE(list.AttachHeader(FALSE));
    list.UseRowColors(TRUE);
    list.UseSortColors(TRUE);
    list.ColorRow(1, RGB(255, 255, 255), RGB(0, 120, 60));
    list.SetSortColumn(2, TRUE);
    list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(100);
    const testsupport::WindowPixels pixels = testsupport::CaptureClient(list.m_hWnd);
    ASSERT_GT(pixels.height, 150);
    // Below the last row the sort column's strip shows the sort colour.
    const COLORREF sort = list.GetSortBackColor();
    // COLORREF keeps red in its lowest byte while the captured pixel has it in bits 16 to 23, so
    // the channels are repacked. x is 230, the middle of column 2.
    EXPECT_EQ(uint32_t((GetRValue(sort) << 16) | (GetGValue(sort) << 8) | GetBValue(sort)),
        pixels.At(80 + 120 + 30, 170));
    EXPECT_FALSE(testsupport::SaveScreenshot(parent.m_hWnd, "toolkit_list").empty());
}

} // namespace
