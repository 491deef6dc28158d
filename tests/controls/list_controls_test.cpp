// The own list, tree and combo controls driven as real windows: cell editing
// in the two edit lists, the multi-select tree's clicks, drags, keys, band
// (its frame and its reach) and parent refusals, and the icon combo boxes
// and icon list box.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "controls/EditCtrl.h"
#include "controls/IconComboBox.h"
#include "controls/MultiSelectTreeCtrl.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/ImageList.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/controls/controls_fixture.h"

using toolkittest::ControlsFixture;

namespace {

constexpr UINT kAppIcon = 128;

// Records the tree notifications and may refuse selection changes.
class CTreeParent : public CWnd {
public:
    int changing = 0;
    int changed = 0;
    int clicks = 0;
    bool refuse = false;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY) {
            auto* hdr = reinterpret_cast<NMHDR*>(lParam);
            auto* tree = dynamic_cast<CMultiSelectTreeCtrl*>(CWnd::FromHandlePermanent(hdr->hwndFrom));
            if (tree != nullptr && tree->IsEmulating()) {
                if (hdr->code == TVN_SELCHANGINGW) {
                    ++changing;
                    return refuse ? 1 : 0;
                }
                if (hdr->code == TVN_SELCHANGEDW)
                    ++changed;
                if (hdr->code == NM_CLICK)
                    ++clicks;
                return 0;
            }
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class ListControlsTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        ASSERT_TRUE(host.Create(AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW),
            reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 540, 400), &parent, 1));
    }

    // A row's cell centre in client coordinates.
    static LPARAM CellPoint(CListCtrl& list, int row, int col)
    {
        CRect cell;
        list.GetSubItemRect(row, col, LVIR_BOUNDS, cell);
        return MAKELPARAM(cell.left + 5, (cell.top + cell.bottom) / 2);
    }

    void FillList(CListCtrl& list, int columns)
    {
        for (int c = 0; c < columns; ++c)
            list.InsertColumn(c, (L"C" + std::to_wstring(c)).c_str(), LVCFMT_LEFT, 60);
        for (int r = 0; r < 3; ++r) {
            list.InsertItem(r, L"r");
            for (int c = 1; c < columns; ++c)
                list.SetItemText(r, c, (std::to_wstring(r) + L"," + std::to_wstring(c)).c_str());
        }
    }

    // Clicks a tree item (the press runs the tree's own loop, which takes
    // the queued release).
    static void ClickItem(CMultiSelectTreeCtrl& tree, HTREEITEM item, UINT keys = 0)
    {
        RECT label;
        tree.GetItemRect(item, &label, TRUE);
        const LPARAM at = MAKELPARAM(label.left + 3, (label.top + label.bottom) / 2);
        tree.PostMessage(WM_LBUTTONUP, keys, at);
        tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
    }

    CTreeParent host;
};

} // namespace

TEST_F(ListControlsTest, EditListsOpenEditorsOnlyOnEditableColumns)
{
    CEditCtrl crop;
    ASSERT_TRUE(crop.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 540, 150), &host, 1376));
    FillList(crop, 8);
    crop.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, CellPoint(crop, 1, 2));
    EXPECT_EQ(nullptr, crop.m_pEditor);  // column 2 is locked here
    crop.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 140));
    EXPECT_EQ(nullptr, crop.m_pEditor);  // below the last row

    crop.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, CellPoint(crop, 1, 3));
    ASSERT_NE(nullptr, crop.m_pEditor);
    EXPECT_EQ(CEditCtrl::kEditorId, UINT(crop.m_pEditor->GetDlgCtrlID()));
    CString text;
    crop.m_pEditor->GetWindowText(text);
    EXPECT_STREQ(L"1,3", text.GetString());
    EXPECT_EQ(crop.m_pEditor->m_hWnd, ::GetFocus());

    // Return is eaten and leaves the editor open.
    MSG enter{crop.m_pEditor->m_hWnd, WM_KEYDOWN, VK_RETURN, 1};
    EXPECT_TRUE(crop.PreTranslateMessage(&enter));
    ASSERT_NE(nullptr, crop.m_pEditor);

    crop.m_pEditor->SetWindowText(L"edited");
    // A double-click on another cell first takes the focus: the text is stored.
    crop.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, CellPoint(crop, 2, 4));
    EXPECT_STREQ(L"edited", crop.GetItemText(1, 3).GetString());
    ASSERT_NE(nullptr, crop.m_pEditor);
    EXPECT_EQ(2, crop.m_nEditRow);
    ::SetFocus(crop.m_hWnd);
    EXPECT_EQ(nullptr, crop.m_pEditor);

    COtherEditCtrl addresses;
    ASSERT_TRUE(addresses.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 160, 540, 300), &host, 1454));
    FillList(addresses, 7);
    addresses.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, CellPoint(addresses, 0, 2));
    EXPECT_NE(nullptr, addresses.m_pEditor);  // column 2 is editable here
    ::SetFocus(addresses.m_hWnd);
    addresses.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, CellPoint(addresses, 0, 6));
    EXPECT_EQ(nullptr, addresses.m_pEditor);
}

TEST_F(ListControlsTest, TreeClicksSelectToggleAndClear)
{
    CMultiSelectTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT,
        CRect(10, 10, 300, 300), &host, 200));
    std::vector<HTREEITEM> items;
    for (int i = 0; i < 5; ++i)
        items.push_back(tree.InsertItem((L"item " + std::to_wstring(i)).c_str()));

    ClickItem(tree, items[1]);
    EXPECT_EQ((std::vector<HTREEITEM>{items[1]}), tree.GetSelectedItems());
    EXPECT_EQ(items[1], tree.GetSelectedItem());
    ClickItem(tree, items[3], MK_CONTROL);
    EXPECT_EQ((std::vector<HTREEITEM>{items[1], items[3]}), tree.GetSelectedItems());
    EXPECT_EQ(items[3], tree.GetSelectedItem());
    ClickItem(tree, items[4], MK_CONTROL);
    ClickItem(tree, items[3], MK_CONTROL);  // Ctrl-click on a selected item deselects only it
    EXPECT_EQ((std::vector<HTREEITEM>{items[1], items[4]}), tree.GetSelectedItems());
    ClickItem(tree, items[0], MK_SHIFT);  // Shift-click changes no selection
    EXPECT_EQ((std::vector<HTREEITEM>{items[1], items[4]}), tree.GetSelectedItems());
    ClickItem(tree, items[4]);  // a plain click leaves only that item
    EXPECT_EQ((std::vector<HTREEITEM>{items[4]}), tree.GetSelectedItems());
    EXPECT_EQ(tree.m_hWnd, ::GetFocus());

    // A click on empty space deselects everything and tells the parent.
    const int clicksBefore = host.clicks;
    tree.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(150, 250));
    tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 250));
    EXPECT_TRUE(tree.GetSelectedItems().empty());
    EXPECT_EQ(clicksBefore + 1, host.clicks);
}

// A quit asked while the press or the band runs its own loop ends that
// loop and still reaches the program's loop.
TEST_F(ListControlsTest, TreeLoopsHandOnAQuit)
{
    CMultiSelectTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 300, 300), &host, 200));
    HTREEITEM item = tree.InsertItem(L"item");
    RECT label;
    tree.GetItemRect(item, &label, TRUE);
    const LPARAM onItem = MAKELPARAM(label.left + 3, (label.top + label.bottom) / 2);
    for (LPARAM at : {onItem, MAKELPARAM(150, 250)}) {  // an item, then empty space
        ::PostQuitMessage(7);
        tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        MSG quit{};
        EXPECT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
        EXPECT_EQ(WPARAM(7), quit.wParam);
        EXPECT_NE(tree.m_hWnd, ::GetCapture());
    }
}

TEST_F(ListControlsTest, TreeKeysExtendAndParentMayRefuse)
{
    CMultiSelectTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 300, 300), &host, 200));
    std::vector<HTREEITEM> items;
    for (int i = 0; i < 5; ++i)
        items.push_back(tree.InsertItem((L"item " + std::to_wstring(i)).c_str()));
    ClickItem(tree, items[1]);

    // Shift+Down twice selects the range from the anchor.
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    ::SetKeyboardState(keys);
    tree.SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    tree.SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
    EXPECT_EQ((std::vector<HTREEITEM>{items[1], items[2], items[3]}), tree.GetSelectedItems());
    EXPECT_EQ(items[3], tree.GetSelectedItem());

    // Plain Down: one item again.
    tree.SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ((std::vector<HTREEITEM>{items[4]}), tree.GetSelectedItems());

    // A parent that refuses keeps the selection as it was.
    host.refuse = true;
    const int before = host.changed;
    EXPECT_FALSE(tree.SetItemStateEx(items[0], TVIS_SELECTED, TVIS_SELECTED));
    EXPECT_FALSE(tree.IsSelected(items[0]));
    EXPECT_EQ(before, host.changed);
    ClickItem(tree, items[2], MK_CONTROL);
    EXPECT_EQ((std::vector<HTREEITEM>{items[4]}), tree.GetSelectedItems());
    host.refuse = false;
}

TEST_F(ListControlsTest, TreeCollapseDeselectsChildren)
{
    CMultiSelectTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS, CRect(10, 10, 300, 300), &host, 200));
    HTREEITEM root = tree.InsertItem(L"root");
    HTREEITEM child = tree.InsertItem(L"child", root);
    tree.Expand(root, TVE_EXPAND);
    ClickItem(tree, child);
    ASSERT_TRUE(tree.IsSelected(child));
    tree.Expand(root, TVE_COLLAPSE);
    EXPECT_FALSE(tree.IsSelected(child));
}

// A press moved out of a drag-size rectangle centred on the press point is
// a drag (the item joins the selection); a move that stays inside is still
// a click. A click leaves the Shift anchor where the keys put it.
TEST_F(ListControlsTest, TreePressDragsPastTheDragSizeAndClicksKeepTheAnchor)
{
    CMultiSelectTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 300, 300), &host, 200));
    std::vector<HTREEITEM> items;
    for (int i = 0; i < 5; ++i)
        items.push_back(tree.InsertItem((L"item " + std::to_wstring(i)).c_str()));
    const int dx = ::GetSystemMetrics(SM_CXDRAG);
    RECT label;
    tree.GetItemRect(items[3], &label, TRUE);
    const CPoint press(label.left + 3, (label.top + label.bottom) / 2);
    struct Case {
        int moveX;  // the move right of the press point
        bool drag;
    };
    // The rectangle is dx wide, its left edge dx / 2 left of the press.
    const Case cases[] = {{dx - dx / 2 - 1, false}, {dx - dx / 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moveX);
        ClickItem(tree, items[0]);
        tree.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(press.x + c.moveX, press.y));
        tree.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(press.x + c.moveX, press.y));
        tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
        Pump();
        // A drag adds the item; a click leaves it alone in the selection.
        const std::vector<HTREEITEM> expected = c.drag ? std::vector<HTREEITEM>{items[0], items[3]}
                                                       : std::vector<HTREEITEM>{items[3]};
        EXPECT_EQ(expected, tree.GetSelectedItems());
        EXPECT_EQ(items[3], tree.GetSelectedItem());
    }

    // Shift+Down from item 0 anchors there; a click on item 3 moves the
    // caret but not the anchor, so Shift+Down selects from item 0 on.
    ClickItem(tree, items[0]);
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    ::SetKeyboardState(keys);
    tree.SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
    ASSERT_EQ((std::vector<HTREEITEM>{items[0], items[1]}), tree.GetSelectedItems());
    ClickItem(tree, items[3]);
    keys[VK_SHIFT] = 0x80;
    ::SetKeyboardState(keys);
    tree.SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
    EXPECT_EQ(items, tree.GetSelectedItems());
    EXPECT_EQ(items[4], tree.GetSelectedItem());
}

namespace {

// Reads pixels of a window while another window's loop runs: the loop
// dispatches the message this window is posted.
class CPixelProbe : public CWnd {
public:
    HWND target = nullptr;
    std::vector<POINT> points;
    std::vector<COLORREF> colours;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP) {
            HDC dc = ::GetDC(target);
            colours.clear();
            for (POINT pt : points)
                colours.push_back(::GetPixel(dc, pt.x, pt.y));
            ::ReleaseDC(target, dc);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

} // namespace

// The band is drawn as a drag rectangle with a one-pixel frame: every
// other pixel of the frame inverted, in the same pattern wherever the band
// lies, inside untouched; it is gone when the band ends. It selects every
// item it meets, also those the band scrolled out of view above.
TEST_F(ListControlsTest, TreeBandIsADragFrameAndReachesItemsScrolledAbove)
{
    CMultiSelectTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 300), &host, 200));
    CPixelProbe probe;
    ASSERT_TRUE(probe.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 1, 1), &host, 201));
    probe.target = tree.m_hWnd;
    HTREEITEM item = tree.InsertItem(L"item");
    RECT row;
    tree.GetItemRect(item, &row, FALSE);
    Pump();
    // Bands below the only item, at left + top of both parities.
    int parity = -1;  // of x + y where the frame inverts
    for (int shift = 0; shift < 2; ++shift) {
        SCOPED_TRACE(shift);
        const CRect band(100 + shift, 150, 160 + shift, 200);
        probe.points.clear();
        for (int x = band.left; x < band.right; ++x) {
            probe.points.push_back({x, band.top});
            probe.points.push_back({x, band.bottom - 1});
        }
        for (int y = band.top + 1; y < band.bottom - 1; ++y) {
            probe.points.push_back({band.left, y});
            probe.points.push_back({band.right - 1, y});
        }
        probe.points.push_back({band.left + 1, band.top + 1});  // inside
        probe.points.push_back({band.right - 2, band.bottom - 2});
        const COLORREF background = [&] {
            HDC dc = ::GetDC(tree.m_hWnd);
            const COLORREF c = ::GetPixel(dc, band.left, band.top);
            ::ReleaseDC(tree.m_hWnd, dc);
            return c;
        }();
        tree.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(band.right - 1, band.bottom - 1));
        tree.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(band.right, band.bottom));
        probe.PostMessage(WM_APP);
        tree.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(band.right, band.bottom));
        tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(band.left, band.top));
        ASSERT_EQ(probe.points.size(), probe.colours.size());
        const size_t frame = probe.points.size() - 2;
        if (parity < 0)
            parity = (probe.points[0].x + probe.points[0].y + (probe.colours[0] != background ? 0 : 1)) % 2;
        for (size_t i = 0; i < probe.points.size(); ++i) {
            const POINT pt = probe.points[i];
            const bool inverted = i < frame && (pt.x + pt.y) % 2 == parity;
            EXPECT_EQ(inverted, probe.colours[i] != background) << pt.x << "," << pt.y;
        }
        HDC dc = ::GetDC(tree.m_hWnd);
        for (POINT pt : probe.points)
            EXPECT_EQ(background, ::GetPixel(dc, pt.x, pt.y)) << "left behind at " << pt.x << "," << pt.y;
        ::ReleaseDC(tree.m_hWnd, dc);
    }

    // Scrolled down to item 10: a band from item 12's row dragged above the
    // tree scrolls it one line up and then reaches item 8, above the view.
    tree.DeleteAllItems();
    std::vector<HTREEITEM> items;
    for (int i = 0; i < 40; ++i)
        items.push_back(tree.InsertItem((L"item " + std::to_wstring(i)).c_str()));
    tree.SelectSetFirstVisible(items[10]);
    Pump();
    ASSERT_EQ(items[10], tree.GetFirstVisibleItem());
    tree.GetItemRect(items[12], &row, FALSE);
    const int h = row.bottom - row.top;
    const CPoint press(200, (row.top + row.bottom) / 2);
    tree.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(press.x + 20, press.y + 20));
    tree.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(press.x + 20, -h / 2));
    tree.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(press.x + 20, -h / 2));
    tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    EXPECT_EQ(items[9], tree.GetFirstVisibleItem());
    EXPECT_EQ((std::vector<HTREEITEM>(items.begin() + 8, items.begin() + 13)), tree.GetSelectedItems());
}

TEST_F(ListControlsTest, IconCombosShowIconsAndExchangeKeys)
{
    // As from a dialog template: the windows exist first and are subclassed.
    auto makeCombo = [&](int x, int id) {
        return ::CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE,
            x, 10, 90, 300, host.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    };
    CSmallIconComboBox small;
    ASSERT_TRUE(small.SubclassWindow(makeCombo(10, 300)));
    CLargeIconComboBox large;
    ASSERT_TRUE(large.SubclassWindow(makeCombo(110, 301)));
    EXPECT_EQ(-1, small.AddIcon(0, 29999));  // not an icon resource
    EXPECT_EQ(0, small.GetCount());
    EXPECT_EQ(0, small.AddIcon(0, kAppIcon));
    EXPECT_EQ(0, large.AddIcon(0, kAppIcon));
    EXPECT_EQ(0, small.GetSelectedKey());  // nothing selected
    EXPECT_EQ(-1, small.SelectByKey(7));
    EXPECT_EQ(-1, small.GetCurSel());
    EXPECT_EQ(0, small.SelectByKey(int(kAppIcon)));
    EXPECT_EQ(int(kAppIcon), small.GetSelectedKey());
    large.SetCurSel(0);
    // The field heights 18 and 34 (the system may add its border to the answer).
    EXPECT_EQ(34 - 18, large.GetItemHeight(-1) - small.GetItemHeight(-1));
    EXPECT_LE(18, small.GetItemHeight(-1));
    EXPECT_EQ(34, small.GetItemHeight(0));

    CDataExchange save(&host, TRUE);
    int key = -5;
    DDX_IconComboKey(&save, 301, key);
    EXPECT_EQ(int(kAppIcon), key);
    large.SetCurSel(-1);
    DDX_IconComboKey(&save, 301, key);
    EXPECT_EQ(0, key);
    CDataExchange load(&host, FALSE);
    key = int(kAppIcon);
    DDX_IconComboKey(&load, 301, key);
    EXPECT_EQ(0, large.GetCurSel());

    CIconListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY,
        CRect(220, 10, 420, 120), &host, 302));
    CImageList images;
    images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    images.Add(static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kAppIcon), IMAGE_ICON, 16,
        16, 0)));
    list.m_pImageList = &images;
    EXPECT_EQ(0, list.AddString(L"with image"));
    EXPECT_EQ(1, list.AddString(L"without image"));
    EXPECT_EQ(0, list.InsertString(0, L"first"));
    EXPECT_EQ(DWORD_PTR(-1), list.GetItemData(0));
    list.SetItemData(1, 0);
    list.SetCurSel(2);

    host.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpFor(100);
    testsupport::SaveScreenshot(host.m_hWnd, "icon_combos");
    // The small combo's field: the hot-tracking fill with the icon on it.
    const auto pixels = testsupport::CaptureClient(small.m_hWnd);
    bool iconDrawn = false;
    const uint32_t fill = pixels.At(40, 10);
    for (int x = 4; x < 18 && !iconDrawn; ++x)
        iconDrawn = pixels.At(x, 10) != fill;
    EXPECT_TRUE(iconDrawn);

    // Removing items releases their icons (no leak of records: DeleteItem runs).
    small.ResetContent();
    EXPECT_EQ(0, small.GetCount());
}
