// The grid list control as a real window: a hidden first column, then text,
// edit and combo columns. Editing through F2 and the label-edit
// notifications (accepted, cancelled, refused by the parent), the combo
// editor's choices and drop-down rows, type-ahead with a test clock, Ctrl+C,
// and hiding a column from the header menu.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "controls/CellListCtrl.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/controls/controls_fixture.h"

using toolkittest::ControlsFixture;

namespace {

// Records the label-edit notifications the grid's parent receives.
class CGridParent : public CWnd {
public:
    struct EndEdit {
        UINT mask;
        std::wstring text;
        int row;
        int col;
        LPARAM param;
    };
    std::vector<EndEdit> ends;
    int begins = 0;
    LRESULT beginAnswer = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY) {
            // Reflection to the grid happens first, as for any notification.
            LRESULT reflected = 0;
            auto* hdr = reinterpret_cast<NMHDR*>(lParam);
            if (hdr->code == LVN_BEGINLABELEDITW || hdr->code == LVN_ENDLABELEDITW) {
                CWnd* grid = CWnd::FromHandlePermanent(hdr->hwndFrom);
                if (grid != nullptr && grid->SendChildNotifyLastMsg(&reflected))
                    return reflected;
                auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
                if (hdr->code == LVN_BEGINLABELEDITW) {
                    ++begins;
                    return beginAnswer;
                }
                ends.push_back(EndEdit{info->item.mask,
                    (info->item.mask & LVIF_TEXT) && info->item.pszText ? info->item.pszText : L"", info->item.iItem,
                    info->item.iSubItem, info->item.lParam});
                return 0;
            }
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Chooses one command from the header menu instead of tracking it.
class CTestGrid : public CCellListCtrl {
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

class CellListTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        ASSERT_TRUE(host.Create(AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW),
            reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 540, 400), &parent, 1));
        ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS,
            CRect(10, 10, 530, 300), &host, 700));
        grid.SetRowHeightFactor(1.2);
        grid.UseExplorerTheme(true);
        grid.InsertHiddenFirstColumn();
        grid.InsertTraitColumn(1, L"Name", LVCFMT_LEFT, 120, -1, new CCellColumnTraitText());
        grid.InsertTraitColumn(2, L"Value", LVCFMT_LEFT, 120, -1, new CCellColumnTraitEdit());
        combo = new CCellColumnTraitCombo();
        combo->AddChoice(10, L"abc");
        combo->AddChoice(20, L"ab");
        grid.InsertTraitColumn(3, L"Mode", LVCFMT_LEFT, 120, -1, combo);
        const wchar_t* names[] = {L"alpha", L"beta", L"apple", L"gamma", L"avocado"};
        for (int row = 0; row < 5; ++row) {
            grid.InsertItem(row, L"");
            grid.SetItemText(row, 1, names[row]);
            grid.SetItemText(row, 2, (L"v" + std::to_wstring(row)).c_str());
            grid.SetItemText(row, 3, L"ab");
        }
        grid.SetFocus();
        Focus(0);
    }

    void Focus(int row)
    {
        grid.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        grid.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }

    // Delivers queued messages as a dialog's loop would: pre-translated first.
    void PumpKeys()
    {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (CWnd::WalkPreTranslateTree(parent.m_hWnd, &msg))
                continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }

    // Types into the focused window.
    void Type(const wchar_t* text)
    {
        for (const wchar_t* c = text; *c; ++c)
            ::PostMessageW(::GetFocus(), WM_CHAR, *c, 1);
        PumpKeys();
    }
    void Key(UINT key)
    {
        ::PostMessageW(::GetFocus(), WM_KEYDOWN, key, 1);
        PumpKeys();
    }

    CGridParent host;
    CTestGrid grid;
    CCellColumnTraitCombo* combo = nullptr;  // owned by the grid
};

} // namespace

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
