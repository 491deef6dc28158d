// The own list, tree and combo controls driven as real windows: cell editing
// in the two edit lists, the multi-select tree's clicks, keys and parent
// refusals, and the icon combo boxes and icon list box.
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
