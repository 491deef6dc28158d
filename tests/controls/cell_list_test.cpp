// The grid list control as a real window: a hidden first column, then text,
// edit and combo columns. Editing through F2 and the label-edit
// notifications (accepted, cancelled, refused by the parent), the combo
// editor's choices and drop-down rows, type-ahead with a test clock, Ctrl+C,
// hiding a column from the header menu, a column state store with profiles,
// row traits as drawn, cell tooltips, context-menu hooks and moving rows by
// drag and drop.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "controls/CellListCtrl.h"
#include "platform/app/WinApp.h"
#include "platform/ui/ImageList.h"
#include "tests/controls/cell_list_fixture.h"
#include "tests/support/screenshot.h"

TEST_F(CellListTest, F2EditsTheFocusCellAndEnterStoresIt)
{
    grid.SetFocusColumn(2, false);
    Focus(1);
    grid.SendMessage(WM_KEYDOWN, VK_F2, 1);
    CWnd* editor = grid.GetOpenEditor();
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(1, host.begins);
    EXPECT_EQ(editor->m_hWnd, ::GetFocus());
    testsupport::SaveScreenshot(host.m_hWnd, "grid_editing");
    ::SendMessageW(editor->m_hWnd, EM_SETSEL, 0, -1);
    Type(L"abc");
    Key(VK_RETURN);
    PumpFor(50);
    ASSERT_EQ(1u, host.ends.size());
    EXPECT_EQ(UINT(LVIF_TEXT), host.ends[0].mask);
    EXPECT_EQ(L"abc", host.ends[0].text);
    EXPECT_EQ(1, host.ends[0].row);
    EXPECT_EQ(2, host.ends[0].col);
    EXPECT_STREQ(L"abc", grid.GetItemText(1, 2).GetString());
    EXPECT_EQ(nullptr, grid.GetOpenEditor());
    EXPECT_EQ(grid.m_hWnd, ::GetFocus());
}

TEST_F(CellListTest, EscapeCancelsAndRefusedBeginSendsNoEnd)
{
    grid.SetFocusColumn(2, false);
    Focus(0);
    grid.SendMessage(WM_KEYDOWN, VK_F2, 1);
    ASSERT_NE(nullptr, grid.GetOpenEditor());
    Type(L"xyz");
    Key(VK_ESCAPE);
    PumpFor(50);
    ASSERT_EQ(1u, host.ends.size());
    EXPECT_EQ(0u, host.ends[0].mask);
    EXPECT_STREQ(L"v0", grid.GetItemText(0, 2).GetString());

    // Opened and closed without typing: no modification.
    grid.SendMessage(WM_KEYDOWN, VK_F2, 1);
    Key(VK_RETURN);
    ASSERT_EQ(2u, host.ends.size());
    EXPECT_EQ(0u, host.ends[1].mask);

    host.beginAnswer = TRUE;
    grid.SendMessage(WM_KEYDOWN, VK_F2, 1);
    EXPECT_EQ(nullptr, grid.GetOpenEditor());
    PumpFor(50);
    EXPECT_EQ(2u, host.ends.size());

    // The text column makes no editor.
    host.beginAnswer = 0;
    const int begins = host.begins;
    grid.SetFocusColumn(1, false);
    grid.SendMessage(WM_KEYDOWN, VK_F2, 1);
    EXPECT_EQ(nullptr, grid.GetOpenEditor());
    EXPECT_EQ(begins, host.begins);
}

TEST_F(CellListTest, ComboEditorSelectsByPrefixAndShowsSevenRows)
{
    grid.SetFocusColumn(3, false);
    Focus(2);
    grid.SendMessage(WM_KEYDOWN, VK_F2, 1);
    auto* editor = dynamic_cast<CCellEditorComboBox*>(grid.GetOpenEditor());
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(0, editor->GetCurSel());  // "abc" found first from the top
    CString text;
    editor->GetLBText(editor->GetCurSel(), text);
    EXPECT_STREQ(L"abc", text.GetString());

    // Choosing "ab" and accepting: text and key reach the parent.
    editor->SetCurSel(1);
    editor->SendMessage(WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), reinterpret_cast<LPARAM>(editor->m_hWnd));
    host.SendMessage(WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), reinterpret_cast<LPARAM>(editor->m_hWnd));
    editor->EndEditing(true);
    PumpFor(50);
    ASSERT_EQ(1u, host.ends.size());
    EXPECT_EQ(UINT(LVIF_TEXT | LVIF_PARAM), host.ends[0].mask);
    EXPECT_EQ(L"ab", host.ends[0].text);
    EXPECT_EQ(20, host.ends[0].param);

    combo->ClearChoices();
    for (int i = 0; i < 20; ++i)
        combo->AddChoice(i, (L"choice " + std::to_wstring(i)).c_str());
    grid.SendMessage(WM_KEYDOWN, VK_F2, 1);
    editor = dynamic_cast<CCellEditorComboBox*>(grid.GetOpenEditor());
    ASSERT_NE(nullptr, editor);
    editor->SizeDropDown();
    // Dropped down, the list shows seven whole rows.
    editor->ShowDropDown(TRUE);
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(::GetComboBoxInfo(editor->m_hWnd, &info));
    RECT list{};
    ::GetClientRect(info.hwndList, &list);
    EXPECT_EQ(7, (list.bottom - list.top) / editor->GetItemHeight(0));
    testsupport::SaveScreenshot(host.m_hWnd, "grid_combo_dropped");
    editor->ShowDropDown(FALSE);
    editor->EndEditing(false);
    PumpFor(50);
}

TEST_F(CellListTest, TypingTheSameLetterStepsThroughMatchingRows)
{
    time_t now = 1000;
    grid.SetClock([&] { return now; });
    grid.SetFocusColumn(1, false);
    Focus(0);  // "alpha"
    const int expected[] = {2, 4, 0};  // apple, avocado, then round to alpha
    for (int row : expected) {
        grid.SendMessage(WM_CHAR, L'a', 1);
        EXPECT_EQ(row, grid.GetNextItem(-1, LVNI_FOCUSED));
    }
    // After a pause the next letter starts a new search text.
    now += 3;
    grid.SendMessage(WM_CHAR, L'g', 1);
    EXPECT_EQ(3, grid.GetNextItem(-1, LVNI_FOCUSED));
    EXPECT_EQ(1u, static_cast<unsigned>(grid.SendMessage(LVM_GETSELECTEDCOUNT)));
}

TEST_F(CellListTest, CtrlCCopiesHeaderAndSelectedRows)
{
    grid.SetItemState(-1, 0, LVIS_SELECTED);
    grid.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    grid.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_TRUE(grid.CopySelectionToClipboard());
    ASSERT_TRUE(::OpenClipboard(nullptr));
    HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(nullptr, data);
    const std::wstring text(static_cast<const wchar_t*>(::GlobalLock(data)));
    ::GlobalUnlock(data);
    ::CloseClipboard();
    EXPECT_EQ(L"Name\tValue\tMode\r\nbeta\tv1\tab\r\ngamma\tv3\tab", text);

    // One row with a focus column: only that cell.
    grid.SetItemState(-1, 0, LVIS_SELECTED);
    grid.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    grid.SendMessage(LVM_SETSELECTIONMARK, 0, 2);
    grid.SetFocusColumn(2, false);
    CString one;
    ASSERT_TRUE(grid.SelectionTextOf(one, true));
    EXPECT_STREQ(L"v2", one.GetString());
}

TEST_F(CellListTest, HeaderMenuHidesAndRestoresAColumn)
{
    // Four columns: the hidden first one plus three.
    grid.menuChoice = 4 + 3;
    grid.ShowHeaderMenu(&grid, 0, 0, 3);
    EXPECT_EQ((std::vector<std::wstring>{L"Name", L"Value", L"Mode"}), grid.menuItems);  // no pinned-hidden entry
    std::vector<int> order = grid.GetColumnOrder();
    ASSERT_EQ(4u, order.size());
    EXPECT_EQ(3, order[0]);
    EXPECT_EQ(0, grid.GetColumnWidth(3));
    EXPECT_FALSE(grid.IsColumnShown(3));

    // A hidden column's divider drag is refused; a shown one's is not.
    NMHEADERW track{};
    track.hdr.hwndFrom = grid.GetHeaderHandle();
    track.hdr.idFrom = 0;
    track.hdr.code = HDN_BEGINTRACKW;
    track.iItem = 3;
    EXPECT_EQ(1, grid.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&track)));
    track.iItem = 2;
    EXPECT_EQ(0, grid.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&track)));
    // And a width for it through the list is refused too.
    EXPECT_EQ(0, grid.SendMessage(LVM_SETCOLUMNWIDTH, 3, 50));

    grid.ShowHeaderMenu(&grid, 0, 0, 3);
    order = grid.GetColumnOrder();
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), order);
    EXPECT_EQ(120, grid.GetColumnWidth(3));
    EXPECT_TRUE(grid.IsColumnShown(3));
}

TEST_F(CellListTest, HeaderClickSortsAndFlips)
{
    NMLISTVIEW click{};
    click.hdr.hwndFrom = grid.m_hWnd;
    click.hdr.idFrom = 700;
    click.hdr.code = LVN_COLUMNCLICK;
    click.iItem = -1;
    click.iSubItem = 1;
    host.SendMessage(WM_NOTIFY, 700, reinterpret_cast<LPARAM>(&click));
    EXPECT_STREQ(L"alpha", grid.GetItemText(0, 1).GetString());
    EXPECT_STREQ(L"gamma", grid.GetItemText(4, 1).GetString());
    host.SendMessage(WM_NOTIFY, 700, reinterpret_cast<LPARAM>(&click));
    EXPECT_STREQ(L"gamma", grid.GetItemText(0, 1).GetString());
}

// Numbers far apart compare by their order: their difference does not fit
// the answer (2147483647 - (-1) wrapped round and sorted the largest first).
TEST(CellColumnTraitText, NumericSortOrdersNumbersFarApart)
{
    CCellColumnTraitText trait;
    trait.SetNumericSort(true);
    const struct {
        const wchar_t* left;
        const wchar_t* right;
        int ascending;  // sign of the ascending answer
    } cases[] = {
        {L"2147483647", L"-1", 1},
        {L"-2147483648", L"1", -1},
        {L"2147483647", L"-2147483648", 1},
        {L"12", L"9", 1},
        {L"7", L"7", 0},
        {L"x", L"-3", 1},  // no number reads as 0
    };
    for (const auto& c : cases) {
        const int up = trait.CompareTexts(c.left, c.right, true);
        const int down = trait.CompareTexts(c.left, c.right, false);
        EXPECT_EQ(c.ascending, (up > 0) - (up < 0)) << c.left << L" vs " << c.right;
        EXPECT_EQ(-c.ascending, (down > 0) - (down < 0)) << c.left << L" vs " << c.right;
    }
}

namespace {

// A grid drawn for a given common-controls version (before 6: no sort arrows).
class CVersionedGrid : public CCellListCtrl {
public:
    int version = 5;

protected:
    int CommonControlsVersion() const override { return version; }
};

struct MarkerItem {
    int fmt;
    HBITMAP bitmap;
};

MarkerItem HeaderItem(HWND header, int index)
{
    HDITEMW item{};
    item.mask = HDI_FORMAT | HDI_BITMAP;
    ::SendMessageW(header, HDM_GETITEMW, index, reinterpret_cast<LPARAM>(&item));
    return MarkerItem{item.fmt, item.hbm};
}

// The bitmap's pixels as 0xRRGGBB, top row first.
std::vector<uint32_t> BitmapPixels(HBITMAP bitmap, int size)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> pixels(size_t(size) * size);
    HDC screen = ::GetDC(nullptr);
    ::GetDIBits(screen, bitmap, 0, size, pixels.data(), &info, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    for (uint32_t& pixel : pixels)
        pixel &= 0xFFFFFF;
    return pixels;
}

uint32_t Rgb(COLORREF colour)
{
    return uint32_t(GetRValue(colour)) << 16 | uint32_t(GetGValue(colour)) << 8 | GetBValue(colour);
}

} // namespace

// Without sort arrows the marker is a bitmap on the item's right: a triangle
// pressed into the button face, pointing up for ascending, moved (and the
// old bitmap deleted) with the sort column.
TEST_F(CellListTest, OlderCommonControlsShowTheSortMarkerAsABitmap)
{
    CVersionedGrid old;
    ASSERT_TRUE(old.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 310, 530, 390), &host, 702));
    for (int c = 0; c < 3; ++c)
        old.InsertTraitColumn(c, c == 0 ? L"A" : c == 1 ? L"B" : L"C", LVCFMT_LEFT, 120);
    const HWND header = old.GetHeaderHandle();
    const int marker = HDF_BITMAP | HDF_BITMAP_ON_RIGHT;
    const uint32_t face = Rgb(::GetSysColor(COLOR_BTNFACE)), light = Rgb(::GetSysColor(COLOR_BTNHIGHLIGHT)),
                   shadow = Rgb(::GetSysColor(COLOR_BTNSHADOW));
    // The rows of the bitmap that hold an outline colour.
    auto outlineRows = [&](HBITMAP bitmap) {
        const std::vector<uint32_t> pixels = BitmapPixels(bitmap, 16);
        std::vector<int> rows;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (pixels[size_t(y) * 16 + x] != face) {
                    EXPECT_TRUE(pixels[size_t(y) * 16 + x] == light || pixels[size_t(y) * 16 + x] == shadow);
                    rows.push_back(y);
                    break;
                }
        return rows;
    };

    old.ShowSortMarker(1, true);
    MarkerItem up = HeaderItem(header, 1);
    EXPECT_EQ(marker, up.fmt & marker);
    EXPECT_EQ(0, up.fmt & (HDF_SORTUP | HDF_SORTDOWN));
    ASSERT_NE(nullptr, up.bitmap);
    std::vector<int> rows = outlineRows(up.bitmap);
    ASSERT_FALSE(rows.empty());
    // Inset by a quarter: rows 4 to 11, the apex (one pixel) on top.
    EXPECT_EQ(4, rows.front());
    EXPECT_EQ(11, rows.back());
    const std::vector<uint32_t> upPixels = BitmapPixels(up.bitmap, 16);
    EXPECT_EQ(light, upPixels[11 * 16 + 8]);  // the base, lit from above
    EXPECT_EQ(face, upPixels[5 * 16 + 1]);
    EXPECT_EQ(0, HeaderItem(header, 2).fmt & marker);

    // The header shows it (after the title).
    old.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(50);
    testsupport::SaveScreenshot(host.m_hWnd, "grid_sort_bitmap");
    const testsupport::WindowPixels pixels = testsupport::CaptureClient(header);
    RECT item1{};
    ::SendMessageW(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item1));
    int outline = 0;
    for (int y = item1.top; y < item1.bottom; ++y)
        for (int x = item1.left + 2; x < item1.right - 2; ++x)
            outline += pixels.At(x, y) == shadow;
    EXPECT_GE(outline, 3);

    old.ShowSortMarker(2, false);
    MarkerItem cleared = HeaderItem(header, 1);
    EXPECT_EQ(0, cleared.fmt & marker);
    EXPECT_EQ(nullptr, cleared.bitmap);
    EXPECT_EQ(0u, ::GetObjectType(up.bitmap));  // the old bitmap was deleted
    MarkerItem down = HeaderItem(header, 2);
    EXPECT_EQ(marker, down.fmt & marker);
    rows = outlineRows(down.bitmap);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(4, rows.front());
    EXPECT_EQ(11, rows.back());
    EXPECT_EQ(shadow, BitmapPixels(down.bitmap, 16)[4 * 16 + 8]);  // the base on top, in the shadow

    old.ShowSortMarker(-1, false);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(0, HeaderItem(header, c).fmt & marker) << c;
    EXPECT_EQ(0u, ::GetObjectType(down.bitmap));

    // The marker shown when the grid goes goes with it.
    old.ShowSortMarker(0, true);
    const HBITMAP last = HeaderItem(header, 0).bitmap;
    ASSERT_NE(nullptr, last);

    // Version 6: the header's own arrows, no bitmap.
    old.version = 6;
    old.ShowSortMarker(2, false);
    EXPECT_EQ(HDF_SORTDOWN, HeaderItem(header, 2).fmt & (HDF_SORTUP | HDF_SORTDOWN | HDF_BITMAP));
    EXPECT_EQ(0, HeaderItem(header, 1).fmt & (HDF_SORTUP | HDF_SORTDOWN | HDF_BITMAP));

    EXPECT_EQ(DWORD(OBJ_BITMAP), ::GetObjectType(last));
    old.DestroyWindow();
    EXPECT_EQ(0u, ::GetObjectType(last));
}

// A cell whose text or image the parent supplies stays the parent's after
// an edit: the list does not store the new value over the callback.
TEST_F(CellListTest, EditOfACallbackCellLeavesTheValueToTheParent)
{
    host.supplyCallbacks = true;
    grid.SetItemText(1, 2, LPSTR_TEXTCALLBACKW);
    EXPECT_STREQ(L"from the parent", grid.GetItemText(1, 2).GetString());
    grid.SetFocusColumn(2, false);
    Focus(1);
    grid.SendMessage(WM_KEYDOWN, VK_F2, 1);
    CWnd* editor = grid.GetOpenEditor();
    ASSERT_NE(nullptr, editor);
    ::SendMessageW(editor->m_hWnd, EM_SETSEL, 0, -1);
    Type(L"abc");
    Key(VK_RETURN);
    PumpFor(50);
    ASSERT_EQ(1u, host.ends.size());
    EXPECT_EQ(L"abc", host.ends[0].text);
    host.callbackText = L"stored by the parent";
    EXPECT_STREQ(L"stored by the parent", grid.GetItemText(1, 2).GetString());
    // A plain cell takes the new text.
    Focus(2);
    grid.SendMessage(WM_KEYDOWN, VK_F2, 1);
    ASSERT_NE(nullptr, grid.GetOpenEditor());
    ::SendMessageW(grid.GetOpenEditor()->m_hWnd, EM_SETSEL, 0, -1);
    Type(L"xyz");
    Key(VK_RETURN);
    PumpFor(50);
    EXPECT_STREQ(L"xyz", grid.GetItemText(2, 2).GetString());

    // An image flip on a callback image: the parent is told, the cell keeps asking it.
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 2, 0);
    HBITMAP strip = ::CreateBitmap(32, 16, 1, 32, nullptr);
    ImageList_Add(images, strip, nullptr);
    ::DeleteObject(strip);
    grid.SetImageList(CImageList::FromHandle(images), LVSIL_SMALL);
    auto* trait = new CCellColumnTraitEdit();
    trait->AddImage(0, L"off");
    trait->AddImage(1, L"on");
    grid.InsertTraitColumn(4, L"Power", LVCFMT_LEFT, 100, -1, trait);
    for (int row : {1, 3}) {
        LVITEMW item{};
        item.mask = LVIF_IMAGE | LVIF_TEXT;
        item.iItem = row;
        item.iSubItem = 4;
        item.iImage = row == 1 ? I_IMAGECALLBACK : 0;
        item.pszText = const_cast<LPWSTR>(L"off");
        grid.SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    host.callbackImage = 0;
    for (int row : {1, 3}) {
        Focus(row);
        CRect image;
        ASSERT_TRUE(grid.CellRect(row, 4, 1, image)) << row;
        EXPECT_EQ(nullptr, grid.StartCellEdit(row, 4, image.CenterPoint()));
    }
    ASSERT_EQ(4u, host.ends.size());
    EXPECT_TRUE(host.ends[2].mask & LVIF_IMAGE);
    EXPECT_EQ(1, grid.CellImage(3, 4));  // stored by the list
    EXPECT_EQ(0, grid.CellImage(1, 4));  // still the parent's answer
    host.callbackImage = 1;
    EXPECT_EQ(1, grid.CellImage(1, 4));
}

namespace {

std::vector<std::wstring> NameColumn(CCellListCtrl& grid)
{
    std::vector<std::wstring> names;
    for (int row = 0; row < grid.GetItemCount(); ++row)
        names.push_back(grid.GetItemText(row, 1).GetString());
    return names;
}

// A drag's data: while it lives, the grid's target knows the drag is its own.
COleDataSource* OfferText(COleDataSource* source, const wchar_t* text)
{
    const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(::GlobalLock(memory), text, bytes);
    ::GlobalUnlock(memory);
    source->CacheGlobalData(CF_UNICODETEXT, memory);
    return source;
}

} // namespace

TEST_F(CellListTest, DroppedRowsGatherAtTheDropRowInTheirOrder)
{
    grid.InsertItem(5, L"");
    grid.SetItemText(5, 1, L"delta");
    grid.InsertItem(6, L"");
    grid.SetItemText(6, 1, L"omega");
    const std::vector<std::wstring> before = NameColumn(grid);
    // Nothing moves without a selection, or for one row dropped on itself.
    grid.SetItemState(-1, 0, LVIS_SELECTED);
    EXPECT_FALSE(grid.MoveSelectionTo(0));
    grid.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_FALSE(grid.MoveSelectionTo(3));
    EXPECT_EQ(before, NameColumn(grid));

    // Rows 2 and 5 dropped onto row 0 through the OLE drop target.
    ASSERT_TRUE(AfxOleInit());
    ASSERT_TRUE(grid.RegisterAsDropTarget());
    grid.SetItemState(-1, 0, LVIS_SELECTED);
    grid.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    grid.SetItemState(5, LVIS_SELECTED, LVIS_SELECTED);
    CRect row0;
    grid.GetItemRect(0, &row0, LVIR_BOUNDS);
    grid.cursor = row0.CenterPoint();
    CPoint screen = grid.cursor;
    grid.ClientToScreen(&screen);
    IDropTarget* target = grid.GetDropTarget()->GetInterface();
    {
        // From another program: refused, nothing moves.
        COleDataSource outside;
        OfferText(&outside, L"x");
        DWORD effect = DROPEFFECT_MOVE | DROPEFFECT_COPY;
        target->DragEnter(outside.GetDataObject(), MK_LBUTTON, POINTL{screen.x, screen.y}, &effect);
        effect = DROPEFFECT_MOVE | DROPEFFECT_COPY;
        target->Drop(outside.GetDataObject(), 0, POINTL{screen.x, screen.y}, &effect);
        EXPECT_EQ(DWORD(DROPEFFECT_NONE), effect);
        EXPECT_EQ(before, NameColumn(grid));
    }
    {
        COleDataSourceWnd<CCellListCtrl> own(grid.GetDropTarget());
        CString dragged;
        ASSERT_TRUE(grid.DragTextOf(dragged));
        EXPECT_STREQ(L"apple\tv2\tab\r\ndelta\t\t", dragged.GetString());  // no header line
        OfferText(&own, dragged.GetString());
        DWORD effect = DROPEFFECT_MOVE | DROPEFFECT_COPY | DROPEFFECT_LINK;
        target->DragEnter(own.GetDataObject(), MK_LBUTTON, POINTL{screen.x, screen.y}, &effect);
        EXPECT_EQ(DWORD(DROPEFFECT_MOVE), effect);
        effect = DROPEFFECT_MOVE | DROPEFFECT_COPY | DROPEFFECT_LINK;
        target->DragOver(MK_LBUTTON, POINTL{screen.x, screen.y}, &effect);
        EXPECT_EQ(DWORD(DROPEFFECT_MOVE), effect);
        // The drop row is marked (as the hot row in the Explorer look).
        EXPECT_EQ(0, grid.SendMessage(LVM_GETHOTITEM));
        effect = DROPEFFECT_MOVE | DROPEFFECT_COPY | DROPEFFECT_LINK;
        target->Drop(own.GetDataObject(), 0, POINTL{screen.x, screen.y}, &effect);
        EXPECT_EQ(DWORD(DROPEFFECT_MOVE), effect);
    }
    EXPECT_EQ((std::vector<std::wstring>{L"apple", L"delta", L"alpha", L"beta", L"gamma", L"avocado", L"omega"}),
        NameColumn(grid));
    // The moved rows stay selected, and the drop row is focused.
    EXPECT_TRUE(grid.GetItemState(0, LVIS_SELECTED) & LVIS_SELECTED);
    EXPECT_TRUE(grid.GetItemState(1, LVIS_SELECTED) & LVIS_SELECTED);
    EXPECT_FALSE(grid.GetItemState(2, LVIS_SELECTED) & LVIS_SELECTED);
    grid.MarkDropRow(-1);
    EXPECT_FALSE(grid.GetExtendedStyle() & LVS_EX_TRACKSELECT);
}

TEST_F(CellListTest, StateStoreSavesLayoutResetsAndSwitchesProfiles)
{
    // Saved layouts tell columns apart by their sub-item values: the columns
    // again, each with its own.
    for (int col = 3; col >= 1; --col)
        grid.DeleteColumn(col);
    grid.InsertTraitColumn(1, L"Name", LVCFMT_LEFT, 120, 1, new CCellColumnTraitText());
    grid.InsertTraitColumn(2, L"Value", LVCFMT_LEFT, 120, 2, new CCellColumnTraitEdit());
    grid.InsertTraitColumn(3, L"Mode", LVCFMT_LEFT, 120, 3, new CCellColumnTraitText());
    auto* store = new MemoryColumnStateStore();
    grid.AttachStateStore(store, true);  // the grid owns it now
    ASSERT_TRUE(store->HasDefault());
    EXPECT_EQ(3, store->DefaultStore()->ReadInt(L"ColumnCount", -1));  // the hidden first column is not saved

    // Hiding "Mode" saves at once: two shown columns, in display order.
    ASSERT_TRUE(grid.SetColumnShown(3, false));
    EXPECT_EQ(2, store->ReadInt(L"ColumnCount", -1));
    EXPECT_EQ(grid.ColumnDataOf(1), store->ReadInt(L"ColumnData_0", -1));
    EXPECT_EQ(120, store->ReadInt(L"ColumnWidth_1", -1));

    // The header menu offers the profiles and the reset; reset shows "Mode" again.
    grid.menuChoice = 3;
    grid.ShowHeaderMenu(&grid, 0, 0, 1);
    EXPECT_EQ((std::vector<std::wstring>{L"Name", L"Value", L"Mode", L"", L"Column Profiles", L"Reset columns"}),
        grid.menuItems);
    EXPECT_TRUE(grid.IsColumnShown(3));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), grid.GetColumnOrder());
    EXPECT_EQ(120, grid.GetColumnWidth(3));

    // A second profile: "Value" narrow there, the first profile keeps it wide.
    store->AddProfile(L"Narrow");
    grid.menuChoice = 4 + 5 + 1;  // column count + 5 + the second profile
    grid.ShowHeaderMenu(&grid, 0, 0, 1);
    EXPECT_EQ(L"Narrow", store->ActiveProfile());
    grid.SetColumnWidth(2, 40);
    EXPECT_EQ(40, store->ReadInt(L"ColumnWidth_1", -1));
    grid.ActivateColumnProfile(L"Default");
    EXPECT_EQ(120, grid.GetColumnWidth(2));
    grid.ActivateColumnProfile(L"Narrow");
    EXPECT_EQ(40, grid.GetColumnWidth(2));
}

TEST_F(CellListTest, RowTraitsColourOddRowsAndFrameOnlyTheFocusCell)
{
    auto* trait = new CCellRowTraitXP();
    trait->SetOddRowBackColor(RGB(255, 230, 160));
    grid.InstallRowTrait(trait);
    grid.SetExtendedStyle(grid.GetExtendedStyle() | LVS_EX_GRIDLINES);
    grid.SetItemState(-1, 0, LVIS_SELECTED);
    grid.SetItemState(3, LVIS_FOCUSED, LVIS_FOCUSED);
    grid.SetFocusColumn(2, false);
    grid.SetFocus();
    grid.Invalidate();
    grid.UpdateWindow();
    PumpFor(100);
    testsupport::SaveScreenshot(host.m_hWnd, "grid_row_traits");
    const testsupport::WindowPixels pixels = testsupport::CaptureClient(grid.m_hWnd);
    CRect cell0, cell1;
    ASSERT_TRUE(grid.CellRect(0, 3, 0, cell0));
    ASSERT_TRUE(grid.CellRect(1, 3, 0, cell1));
    // Past the short text "ab": background only.
    EXPECT_EQ(0xFFFFFFu, pixels.At(cell0.right - 10, cell0.CenterPoint().y));
    EXPECT_EQ(0xFFE6A0u, pixels.At(cell1.right - 10, cell1.CenterPoint().y));

    // The rows are taller than the text: the cell font is the unscaled one.
    LOGFONTW cellFont{}, rowFont{};
    ::GetObjectW(grid.GetDrawFont(), sizeof(cellFont), &cellFont);
    ::GetObjectW(reinterpret_cast<HFONT>(grid.SendMessage(WM_GETFONT)), sizeof(rowFont), &rowFont);
    EXPECT_EQ(static_cast<LONG>(cellFont.lfHeight * 1.2), rowFont.lfHeight);

    // A dotted frame along the focus cell's top edge, none along its neighbour's.
    auto marked = [&](const CRect& cell) {
        int dark = 0;
        for (int x = cell.left + 4; x < cell.right - 4; ++x)
            dark += (pixels.At(x, cell.top) & 0xFF) < 0x80;
        return dark;
    };
    CRect focus, neighbour;
    ASSERT_TRUE(grid.CellRect(3, 2, 0, focus));
    ASSERT_TRUE(grid.CellRect(3, 1, 0, neighbour));
    EXPECT_GT(marked(focus), 10);
    EXPECT_EQ(0, marked(neighbour));
}

TEST_F(CellListTest, CellTipsNameTheCellAndFitTheRecord)
{
    const std::wstring longText(100, L'x');
    grid.SetItemText(1, 2, longText.c_str());
    CRect cell;
    ASSERT_TRUE(grid.CellRect(1, 2, 0, cell));
    grid.cursor = cell.CenterPoint();
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    EXPECT_EQ(1002, grid.OnToolHitTest(grid.cursor, &tool));
    EXPECT_EQ(grid.m_hWnd, tool.hwnd);
    EXPECT_EQ(LPSTR_TEXTCALLBACKW, tool.lpszText);

    HWND tips = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP, 0, 0, 0, 0, grid.m_hWnd, nullptr, nullptr,
        nullptr);
    ASSERT_NE(nullptr, tips);
    NMTTDISPINFOW wide{};
    wide.hdr.hwndFrom = tips;
    wide.hdr.code = TTN_GETDISPINFOW;
    EXPECT_EQ(1, grid.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&wide)));
    EXPECT_EQ(std::wstring(79, L'x'), std::wstring(wide.lpszText));
    EXPECT_EQ(32767, ::SendMessageW(tips, TTM_GETMAXTIPWIDTH, 0, 0));
    NMTTDISPINFOA narrow{};
    narrow.hdr.hwndFrom = tips;
    narrow.hdr.code = TTN_GETDISPINFOA;
    EXPECT_EQ(1, grid.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&narrow)));
    EXPECT_EQ(std::string(79, 'x'), std::string(narrow.lpszText));

    // The grid's own tip window holds one tool: the cell under the mouse.
    HWND cellTips = grid.GetCellTips();
    ASSERT_NE(nullptr, cellTips);
    auto toolId = [&] {
        TOOLINFOW info{};
        info.cbSize = sizeof(info);
        if (::SendMessageW(cellTips, TTM_GETTOOLCOUNT, 0, 0) != 1
            || !::SendMessageW(cellTips, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&info)))
            return UINT_PTR(0);
        return info.uId;
    };
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(grid.cursor.x, grid.cursor.y));
    EXPECT_EQ(UINT_PTR(1002), toolId());
    CRect other;
    ASSERT_TRUE(grid.CellRect(3, 1, 0, other));
    grid.cursor = other.CenterPoint();
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(grid.cursor.x, grid.cursor.y));
    EXPECT_EQ(UINT_PTR(3001), toolId());
    grid.cursor = cell.CenterPoint();

    // An empty cell has no tip.
    grid.SetItemText(1, 2, L"");
    NMTTDISPINFOW empty{};
    empty.hdr.hwndFrom = tips;
    empty.hdr.code = TTN_GETDISPINFOW;
    EXPECT_EQ(0, grid.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&empty)));
    ::DestroyWindow(tips);
}

TEST_F(CellListTest, ContextMenusGoToTheCellOrTheGrid)
{
    // From the keyboard: the focus cell, a little inside its left edge.
    grid.SetFocusColumn(2, false);
    Focus(1);
    grid.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(grid.m_hWnd), MAKELPARAM(-1, -1));
    ASSERT_EQ(1u, grid.menuCalls.size());
    CRect cell;
    grid.CellRect(1, 2, 0, cell);
    grid.ClientToScreen(&cell);
    EXPECT_EQ('c', grid.menuCalls[0].kind);
    EXPECT_EQ(1, grid.menuCalls[0].row);
    EXPECT_EQ(2, grid.menuCalls[0].col);
    EXPECT_EQ(cell.left + std::min(cell.Height() / 2, cell.Width() / 2), grid.menuCalls[0].x);
    EXPECT_EQ(cell.top + cell.Height() / 2, grid.menuCalls[0].y);

    // A right click on a cell, then on empty space below the rows.
    CRect row3;
    grid.CellRect(3, 1, 0, row3);
    CPoint point = row3.CenterPoint();
    grid.ClientToScreen(&point);
    grid.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(grid.m_hWnd), MAKELPARAM(point.x, point.y));
    ASSERT_EQ(2u, grid.menuCalls.size());
    EXPECT_EQ(3, grid.menuCalls[1].row);
    EXPECT_EQ(1, grid.menuCalls[1].col);
    CRect client;
    grid.GetClientRect(&client);
    point = CPoint(client.CenterPoint().x, client.bottom - 5);
    grid.ClientToScreen(&point);
    grid.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(grid.m_hWnd), MAKELPARAM(point.x, point.y));
    ASSERT_EQ(3u, grid.menuCalls.size());
    EXPECT_EQ('g', grid.menuCalls[2].kind);
}


namespace {

// An owner-data grid: cells and check marks come from the grid itself.
class CVirtualGrid : public CCellListCtrl {
public:
    std::vector<bool> checks{false, true, false};
    std::vector<std::pair<int, bool>> changes;

    bool GetVirtualCellText(int row, int col, CString& text) override
    {
        text.Format(L"r%dc%d", row, col);
        return true;
    }
    bool IsVirtualRowChecked(int row) const override { return checks[row]; }
    void OnVirtualRowCheckChanged(int row, bool checked) override
    {
        changes.emplace_back(row, checked);
        checks[row] = checked;
        CCellListCtrl::OnVirtualRowCheckChanged(row, checked);
    }
};

} // namespace

TEST_F(CellListTest, OwnerDataCellsChecksAndSearchComeFromTheGrid)
{
    CVirtualGrid owner;
    ASSERT_TRUE(owner.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, CRect(10, 310, 530, 390), &host, 701));
    owner.SetExtendedStyle(owner.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    owner.InsertTraitColumn(0, L"A", LVCFMT_LEFT, 100);
    owner.InsertTraitColumn(1, L"B", LVCFMT_LEFT, 100);
    owner.SetItemCount(3);
    EXPECT_STREQ(L"r1c1", owner.GetItemText(1, 1).GetString());
    // Asked for row images, the grid adds the check mark as the state image.
    for (int row : {1, 2}) {
        NMLVDISPINFOW info{};
        info.hdr.hwndFrom = owner.m_hWnd;
        info.hdr.idFrom = 701;
        info.hdr.code = LVN_GETDISPINFOW;
        info.item.mask = LVIF_IMAGE;
        info.item.iItem = row;
        host.SendMessage(WM_NOTIFY, 701, reinterpret_cast<LPARAM>(&info));
        EXPECT_TRUE(info.item.mask & LVIF_STATE);
        EXPECT_EQ(UINT(INDEXTOSTATEIMAGEMASK(row == 1 ? 2 : 1)), info.item.state);
        EXPECT_EQ(-1, info.item.iImage);
    }

    // Space flips the focused row's check mark through the grid.
    owner.SetItemState(2, LVIS_FOCUSED, LVIS_FOCUSED);
    owner.SendMessage(WM_KEYDOWN, VK_SPACE, 1);
    ASSERT_EQ(1u, owner.changes.size());
    EXPECT_EQ(std::make_pair(2, true), owner.changes.front());

    // The platform's search by text finds the row through the grid's prefix search.
    LVFINDINFOW find{};
    find.flags = LVFI_STRING | LVFI_PARTIAL;
    find.psz = L"r2";
    EXPECT_EQ(2, owner.SendMessage(LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
}

TEST_F(CellListTest, ImageClicksStepThroughTheImageMapOnEverySelectedRow)
{
    // Two images (off, on) in the "Value" column, spread to the selection.
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 2, 0);
    HBITMAP strip = ::CreateBitmap(32, 16, 1, 32, nullptr);
    ImageList_Add(images, strip, nullptr);
    ::DeleteObject(strip);
    grid.SetImageList(CImageList::FromHandle(images), LVSIL_SMALL);
    auto* trait = new CCellColumnTraitEdit();
    trait->AddImage(0, L"off");
    trait->AddImage(1, L"on");
    trait->SetSpreadToSelection(true);
    grid.InsertTraitColumn(4, L"Power", LVCFMT_LEFT, 100, -1, trait);
    for (int row = 0; row < 5; ++row) {
        LVITEMW item{};
        item.mask = LVIF_IMAGE | LVIF_TEXT;
        item.iItem = row;
        item.iSubItem = 4;
        item.iImage = 0;
        item.pszText = const_cast<LPWSTR>(L"off");
        grid.SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    grid.SetItemState(-1, 0, LVIS_SELECTED);
    grid.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    grid.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    CRect image;
    ASSERT_TRUE(grid.CellRect(1, 4, 1, image));
    // A click on the image: no editor, the end of an edit for both rows.
    EXPECT_EQ(2, trait->ClassifyClick(grid, 1, 4, image.CenterPoint(), false));
    EXPECT_EQ(nullptr, grid.StartCellEdit(1, 4, image.CenterPoint()));
    ASSERT_EQ(2u, host.ends.size());
    EXPECT_EQ(UINT(LVIF_IMAGE | LVIF_TEXT), host.ends[0].mask);
    EXPECT_EQ(L"on", host.ends[0].text);
    EXPECT_EQ(1, grid.CellImage(1, 4));
    EXPECT_EQ(1, grid.CellImage(3, 4));
    EXPECT_EQ(0, grid.CellImage(2, 4));
    EXPECT_STREQ(L"on", grid.GetItemText(3, 4).GetString());
    // The next flip wraps to the first image.
    EXPECT_EQ(0, trait->NextImageOf(grid, 1, 4));
    // The list destroys its image list with itself.
}
