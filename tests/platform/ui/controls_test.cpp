// Tests of the control wrappers, the menu and the image list: the members
// that do more than send one message (text of any length, selection walks,
// split ranges, tool infos), owner drawing reached through reflection, and
// resources loaded in the user-interface language.
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DC.h"
#include "platform/ui/Edit.h"
#include "platform/ui/HandleMap.h"
#include "platform/ui/HotKeyCtrl.h"
#include "platform/ui/IPAddressCtrl.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SliderCtrl.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/ui/Static.h"
#include "platform/ui/ToolTipCtrl.h"
#include "platform/ui/TreeCtrl.h"
#include "tests/platform/ui/gdi_test_resource.h"
#include "tests/support/screenshot.h"
#include "tests/support/message_pump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A plain top-level window to put controls on, shown without activation:
// Wine without a window manager takes two seconds to destroy an active
// top-level window.
class ControlsFixture : public testing::Test {
protected:
    // When this assertion fails, GoogleTest skips the test body but still calls TearDown.
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0, nullptr,
            reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)), L"controls test",
            WS_POPUP | WS_BORDER, 50, 50, 500, 400, nullptr, nullptr));
        parent.ShowWindow(SW_SHOWNA);
    }
    // This runs after the test body has ended, so the control objects declared there are already
    // destroyed when their parent window goes.
    void TearDown() override { parent.DestroyWindow(); }

    static void Pump() { testsupport::PumpMessages(); }

    CWnd parent;
};

// An owner-drawn button that paints itself green and counts its paints.
class CGreenButton : public CButton {
public:
    int draws = 0;
    // Windows sends WM_DRAWITEM to the button's parent, so this override is reached only when the
    // parent hands the message back to the control.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        ++draws;
        // The device context belongs to the system for the length of this message, so it is only
        // wrapped here and not released.
        CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
        dc->FillSolidRect(&lpDrawItemStruct->rcItem, RGB(0, 160, 0));
    }
};

// An owner-drawn list or combo box sorting its item data backwards and
// counting the members its parent's reflected messages reached.
template <class Box>
class CBackwardsBox : public Box {
public:
    int draws = 0;
    int measures = 0;
    int compares = 0;
    int deletes = 0;
    void DrawItem(LPDRAWITEMSTRUCT) override { ++draws; }
    void MeasureItem(LPMEASUREITEMSTRUCT item) override
    {
        ++measures;
        item->itemHeight = 20;
    }
    // The answer has the opposite sign of a normal comparison. For 1 against 3 it returns 1,
    // meaning that 1 comes after 3, so the values 2, 3 and 1 end up as 3, 2, 1.
    int CompareItem(LPCOMPAREITEMSTRUCT item) override
    {
        ++compares;
        return item->itemData1 == item->itemData2 ? 0 : item->itemData1 < item->itemData2 ? 1 : -1;
    }
    void DeleteItem(LPDELETEITEMSTRUCT) override { ++deletes; }
};

// The letters run a to z and start again, so index 26 is another 'a'. Since neighbouring
// characters differ, a cut or shifted copy does not compare equal.
std::wstring LongText(size_t length)
{
    std::wstring text;
    for (size_t i = 0; i < length; ++i)
        text += wchar_t(L'a' + i % 26);
    return text;
}

}  // namespace

TEST_F(ControlsFixture, OwnerDrawnButtonIsDrawnThroughTheReflectedDrawItem)
{
    CGreenButton button;
    ASSERT_TRUE(button.Create(L"owner", WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 110, 40), &parent, 100));
    // Invalidate only marks the area; UpdateWindow then has it painted at once, and Pump handles
    // whatever is still queued before the pixels are read.
    button.Invalidate();
    button.UpdateWindow();
    Pump();
    EXPECT_GT(button.draws, 0);
    testsupport::WindowPixels pixels = testsupport::CaptureClient(button.GetSafeHwnd());
    ASSERT_GT(pixels.width, 0);
    // The button is 100 by 30 pixels, so (50, 15) is its middle. 0xA0 is the 160 that DrawItem
    // uses for green.
    EXPECT_EQ(pixels.At(50, 15), 0x00A000u) << "the button's own DrawItem painted it";
}

TEST_F(ControlsFixture, OwnerDrawnListAndComboBoxesAnswerTheirReflectedMessages)
{
    // The box is taken by reference because the counters live in it. The three callables supply
    // the calls on the concrete control, so one sequence serves both kinds of box.
    auto check = [&](auto& box, auto addItem, auto itemData, auto resetContent) {
        // The values are added in neither rising nor falling order, so the box has to compare to
        // place them.
        for (ULONG_PTR data : {2, 3, 1})
            addItem(data);
        // How many comparisons an insertion takes is up to the control, so only their presence is
        // checked.
        EXPECT_GT(box.compares, 0);
        EXPECT_EQ(itemData(0), 3u) << "sorted by the box's own CompareItem";
        EXPECT_EQ(itemData(2), 1u);
        EXPECT_GT(box.measures, 0);
        box.Invalidate();
        box.UpdateWindow();
        EXPECT_GT(box.draws, 0);
        resetContent();
        // Emptying the box must send one delete message for each of the three items. Nothing was
        // removed earlier, so the count is exact.
        EXPECT_EQ(box.deletes, 3);
    };
    CBackwardsBox<CListBox> list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_OWNERDRAWVARIABLE | LBS_SORT, CRect(10, 10, 200, 150), &parent, 101));
    // An owner-drawn box without the has-strings style stores the pointer given to AddString as
    // the item data. The numbers can therefore travel as pointers, and nothing ever reads them as
    // text.
    check(list, [&](ULONG_PTR data) { list.AddString(reinterpret_cast<LPCTSTR>(data)); },
        [&](int i) { return ULONG_PTR(list.GetItemData(i)); }, [&] { list.ResetContent(); });

    CBackwardsBox<CComboBox> combo;
    // The rectangle's height covers the dropped-down list as well as the closed field.
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_SORT,
        CRect(210, 10, 400, 200), &parent, 102));
    check(combo, [&](ULONG_PTR data) { combo.AddString(reinterpret_cast<LPCTSTR>(data)); },
        [&](int i) { return ULONG_PTR(combo.GetItemData(i)); }, [&] { combo.ResetContent(); });
}

TEST_F(ControlsFixture, ListCtrlKeepsLongTextDataChecksAndWalksTheSelection)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &parent, 101));
    list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    // The returned value is the index of the new column, and the later subitem calls rely on these
    // being 0 and 1.
    EXPECT_EQ(list.InsertColumn(0, L"Name", LVCFMT_LEFT, 100), 0);
    EXPECT_EQ(list.InsertColumn(1, L"Value", LVCFMT_LEFT, 150), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.InsertItem(i, L"row"), i);

    // The list control copies no more text than the caller's buffer holds, so reading back 700
    // characters works only if GetItemText enlarges its buffer until everything fits.
    const std::wstring longText = LongText(700);
    ASSERT_TRUE(list.SetItemText(1, 1, longText.c_str()));
    EXPECT_EQ(std::wstring(list.GetItemText(1, 1).GetString()), longText);
    // Row 3 has no text in the second column, which must read as empty rather than as an error or
    // leftover text.
    EXPECT_EQ(list.GetItemText(3, 1), CString(L""));

    ASSERT_TRUE(list.SetItemData(2, 0xFEEDu));
    EXPECT_EQ(list.GetItemData(2), 0xFEEDu);

    // Check marks exist only because LVS_EX_CHECKBOXES was set above.
    ASSERT_TRUE(list.SetCheck(3, TRUE));
    EXPECT_TRUE(list.GetCheck(3));
    EXPECT_FALSE(list.GetCheck(0));

    EXPECT_EQ(list.GetFirstSelectedItemPosition(), nullptr) << "nothing selected";
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // The control was created without the single-selection style, so selecting row 2 leaves row 0
    // selected.
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    std::vector<int> selected;
    // GetNextSelectedItem returns the current row and moves pos to the next selected one, passing
    // over row 1. Row 0 must give a non-null position, or the walk would end before it began.
    for (POSITION pos = list.GetFirstSelectedItemPosition(); pos != nullptr;)
        selected.push_back(list.GetNextSelectedItem(pos));
    EXPECT_EQ(selected, (std::vector<int>{0, 2}));

    // The array needs one element for each column, and the control has two.
    int order[2] = {};
    EXPECT_TRUE(list.GetColumnOrderArray(order));
    EXPECT_EQ(order[1], 1);
}

TEST_F(ControlsFixture, TreeCtrlNavigatesAndKeepsLongText)
{
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_VISIBLE | TVS_HASLINES, CRect(0, 0, 200, 200), &parent, 102));
    HTREEITEM root = tree.InsertItem(L"wall");
    HTREEITEM first = tree.InsertItem(L"screen 1", root);
    // This overload also takes the normal and the selected image index. No image list is attached,
    // so 1 and 2 are merely stored and read back below.
    HTREEITEM second = tree.InsertItem(L"screen 2", 1, 2, root);
    ASSERT_NE(second, nullptr);

    EXPECT_EQ(tree.GetRootItem(), root);
    EXPECT_EQ(tree.GetChildItem(root), first);
    // Siblings are expected in the order in which they were inserted.
    EXPECT_EQ(tree.GetNextSiblingItem(first), second);
    EXPECT_EQ(tree.GetParentItem(second), root);
    EXPECT_TRUE(tree.ItemHasChildren(root));
    EXPECT_FALSE(tree.ItemHasChildren(first));
    int image = 0;
    int selectedImage = 0;
    EXPECT_TRUE(tree.GetItemImage(second, image, selectedImage));
    EXPECT_EQ(image, 1);
    EXPECT_EQ(selectedImage, 2);

    // As with the list control, the text read back is bounded by the caller's buffer, so 600
    // characters have to come through whole.
    const std::wstring longText = LongText(600);
    ASSERT_TRUE(tree.SetItemText(first, longText.c_str()));
    EXPECT_EQ(std::wstring(tree.GetItemText(first).GetString()), longText);
    ASSERT_TRUE(tree.SetItemData(second, 77));
    EXPECT_EQ(tree.GetItemData(second), 77u);
    // The count covers the whole tree: the root and its two children.
    EXPECT_EQ(tree.GetCount(), 3u);
}

TEST_F(ControlsFixture, ListAndComboTextsComeBackWholeAndBadIndexesGiveNothing)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 150, 200), &parent, 103));
    combo.AddString(L"DVI");
    combo.AddString(L"HDMI 中文");
    CString text(L"stale");
    combo.GetLBText(1, text);
    EXPECT_EQ(text, CString(L"HDMI 中文"));
    // The combo box has only indexes 0 and 1. The string still holds the text of item 1 at this
    // point, so a failed lookup has to clear it, not just leave it alone.
    combo.GetLBText(5, text);
    EXPECT_TRUE(text.IsEmpty());

    CListBox listBox;
    ASSERT_TRUE(listBox.Create(WS_VISIBLE | LBS_EXTENDEDSEL, CRect(160, 0, 300, 200), &parent, 104));
    for (const wchar_t* item : {L"a", L"b", L"c", L"d"})
        listBox.AddString(item);
    listBox.GetText(3, text);
    EXPECT_EQ(text, CString(L"d"));
    listBox.GetText(9, text);
    EXPECT_TRUE(text.IsEmpty());
    // Both ends of the range are included, so 1 to 2 selects two items, b and c.
    listBox.SelItemRange(TRUE, 1, 2);
    int items[4] = {};
    ASSERT_EQ(listBox.GetSelItems(4, items), 2);
    EXPECT_EQ(items[0], 1);
    EXPECT_EQ(items[1], 2);

    CComboBoxEx comboEx;
    ASSERT_TRUE(comboEx.Create(WS_VISIBLE | CBS_DROPDOWNLIST, CRect(310, 0, 480, 200), &parent, 105));
    COMBOBOXEXITEM item = {};
    // The mask tells the control which members are filled in, so text must be announced here to be
    // read.
    item.mask = CBEIF_TEXT;
    item.iItem = 0;
    item.pszText = const_cast<LPWSTR>(L"enabled");
    EXPECT_EQ(comboEx.InsertItem(&item), 0);
    // The extended combo box wraps an ordinary one. An item inserted through the outer control
    // must show up in the inner control's count.
    CComboBox* inner = comboEx.GetComboBoxCtrl();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetCount(), 1);
}

TEST_F(ControlsFixture, EditGetLineStopsAtTheBufferAndTerminatesWhatFits)
{
    CEdit edit;
    // Without the multi-line style the line break in the text below would not produce a second
    // line.
    ASSERT_TRUE(edit.Create(WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 200, 100), &parent, 106));
    edit.SetWindowText(L"first line\r\nsecond");
    EXPECT_EQ(edit.GetLineCount(), 2);

    wchar_t small[5];
    // The fifth element is a sentinel. GetLine is told of only four, so the mark at index 4 must
    // survive.
    wmemset(small, L'#', 5);
    EXPECT_EQ(edit.GetLine(0, small, 4), 4);
    // Four characters fill the given size and leave no room for a terminator, so the text is
    // compared with an explicit length.
    EXPECT_EQ(std::wstring(small, 4), L"firs");
    EXPECT_EQ(small[4], L'#') << "nothing written past the given size";

    wchar_t whole[32];
    EXPECT_EQ(edit.GetLine(1, whole, 32), 6);
    // The array was not initialised, so this comparison holds only if GetLine wrote a terminator
    // after the six characters.
    EXPECT_STREQ(whole, L"second");

    // The end position is exclusive: 2 to 5 covers the three characters "rst" of "first".
    edit.SetSel(2, 5);
    int start = 0;
    int end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 5);
}

TEST_F(ControlsFixture, RangesSplitAndLimitsFollowTheirControls)
{
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_VISIBLE, CRect(0, 0, 20, 30), &parent, 107));
    // The older range message packs both limits into 16 bits each, so the lower one must be read
    // back as signed; taken as unsigned, -5 would come out as 65531.
    spin.SetRange(-5, 10);
    int lower = 0;
    int upper = 0;
    spin.GetRange(lower, upper);
    EXPECT_EQ(lower, -5);
    EXPECT_EQ(upper, 10);
    spin.SetRange32(-100000, 100000);
    spin.GetRange32(lower, upper);
    EXPECT_EQ(lower, -100000);
    EXPECT_EQ(upper, 100000);

    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_VISIBLE, CRect(30, 0, 230, 30), &parent, 108));
    // Cut to 16 bits, 100000 would become 34464, and the position 70000 below would become 4464.
    slider.SetRange(0, 100000);
    EXPECT_EQ(slider.GetRangeMax(), 100000) << "more than 16 bits";
    slider.SetPos(70000);
    EXPECT_EQ(slider.GetPos(), 70000);

    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_VISIBLE, CRect(0, 40, 200, 60), &parent, 109));
    progress.SetRange32(0, 1000);
    progress.SetPos(300);
    EXPECT_EQ(progress.SetPos(400), 300) << "SetPos answers the previous position";
    progress.GetRange(lower, upper);
    EXPECT_EQ(upper, 1000);

    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_VISIBLE | SBS_HORZ, CRect(0, 70, 200, 90), &parent, 110));
    SCROLLINFO info = {};
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    info.nMax = 100;
    info.nPage = 10;
    bar.SetScrollInfo(&info);
    // The last reachable position leaves a full page in view: 100 - 10 + 1 = 91.
    EXPECT_EQ(bar.GetScrollLimit(), 91);
}

TEST_F(ControlsFixture, AddressAndHotKeyFieldsRoundTrip)
{
    CIPAddressCtrl address;
    ASSERT_TRUE(address.Create(WS_VISIBLE, CRect(0, 0, 160, 24), &parent, 111));
    address.SetAddress(192, 168, 1, 20);
    BYTE a = 0, b = 0, c = 0, d = 0;
    // The return value counts the address parts that are filled in, so a complete address gives 4.
    EXPECT_EQ(address.GetAddress(a, b, c, d), 4);
    EXPECT_EQ(a, 192);
    EXPECT_EQ(b, 168);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(d, 20);
    address.ClearAddress();
    EXPECT_TRUE(address.IsBlank());

    CHotKeyCtrl hotKey;
    ASSERT_TRUE(hotKey.Create(WS_VISIBLE, CRect(0, 30, 160, 54), &parent, 112));
    hotKey.SetHotKey(VK_F5, HOTKEYF_CONTROL);
    WORD key = 0;
    WORD modifiers = 0;
    hotKey.GetHotKey(key, modifiers);
    EXPECT_EQ(key, VK_F5);
    EXPECT_EQ(modifiers, HOTKEYF_CONTROL);
    CString name = hotKey.GetHotKeyName();
    // The key names come from the system, so only the shape is checked. Find gives -1 without a
    // separator and 0 with nothing before it; both fail the check.
    EXPECT_GE(name.Find(L" + "), 1) << "modifier, then the key";
}

// The dots between the address parts stand on the digits' base line, also
// in a field taller than its text (Wine's own dots sat at its bottom edge).
TEST_F(ControlsFixture, AddressDotsStandOnTheDigitsLine)
{
    CIPAddressCtrl address;
    ASSERT_TRUE(address.Create(WS_VISIBLE, CRect(0, 60, 175, 83), &parent, 113));
    LOGFONTW face = {};
    face.lfHeight = -12;
    lstrcpyW(face.lfFaceName, L"MS Shell Dlg");
    HFONT font = ::CreateFontIndirectW(&face);
    // The control uses the font without owning it, so the handle must stay valid until the window
    // is destroyed at the end of the test.
    address.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    address.SetAddress(192, 168, 1, 20);
    // The call takes the parent window, not the address field itself.
    KeepAddressDotsOnTextLine(parent.m_hWnd);
    // The field and its child edits are repainted at once, so the capture below shows the dots
    // after the call above.
    address.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    testsupport::PumpFor(50);
    const testsupport::WindowPixels pixels = testsupport::CaptureClient(address.m_hWnd);
    testsupport::SaveScreenshot(address.m_hWnd, "address_field_dots");
    // The lowest dark row of a column range: the base line of what is drawn there.
    auto lowestInk = [&](int left, int right) {
        // Rows are scanned from top to bottom, so the last dark one found wins; -1 means that the
        // range held no dark pixel. Dark means an average channel value below 110.
        int lowest = -1;
        for (int y = 0; y < pixels.height; ++y)
            for (int x = left; x < right; ++x) {
                const COLORREF c = pixels.ColorAt(x, y);
                if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 110)
                    lowest = y;
            }
        return lowest;
    };
    std::vector<RECT> parts;
    // The four number fields are child windows of the control. They are listed in stacking order,
    // and their rectangles are converted from screen to client coordinates to match the captured
    // pixels.
    for (HWND part = ::GetWindow(address.m_hWnd, GW_CHILD); part; part = ::GetWindow(part, GW_HWNDNEXT)) {
        RECT r;
        ::GetWindowRect(part, &r);
        ::MapWindowPoints(nullptr, address.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        parts.push_back(r);
    }
    ASSERT_EQ(4u, parts.size());
    // Neighbouring entries must be neighbours on screen, because each dot is looked for between
    // one part's right edge and the next part's left edge.
    std::sort(parts.begin(), parts.end(), [](const RECT& a, const RECT& b) { return a.left < b.left; });
    const int digits = lowestInk(parts[0].left, parts[0].right);
    // This also rules out the -1 for no ink, so a missing dot below cannot pass by matching
    // missing digits.
    ASSERT_GT(digits, 0);
    for (int i = 0; i < 3; ++i) {
        const int dot = lowestInk(parts[i].right, parts[i + 1].left);
        EXPECT_NEAR(digits, dot, 1) << "dot " << i;
    }
    // The window goes first and the font after it, so the control never holds a deleted font.
    address.DestroyWindow();
    ::DeleteObject(font);
}

TEST_F(ControlsFixture, ToolTipToolsAreNamedByWindowOrId)
{
    CStatic label;
    ASSERT_TRUE(label.Create(L"label", WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 113));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&parent));
    EXPECT_TRUE(tip.AddTool(&label, L"the label"));
    // A tool that is just an area has no window of its own, so the owning window and the id 7
    // together identify it in the later calls.
    EXPECT_TRUE(tip.AddTool(&parent, L"an area", CRect(200, 200, 250, 250), 7));
    EXPECT_EQ(tip.GetToolCount(), 2);

    CString text;
    tip.GetText(text, &label);
    EXPECT_EQ(text, CString(L"the label"));
    tip.UpdateTipText(L"renamed", &parent, 7);
    tip.GetText(text, &parent, 7);
    EXPECT_EQ(text, CString(L"renamed"));

    TOOLINFO info = {};
    ASSERT_TRUE(tip.GetToolInfo(&info, &label));
    EXPECT_TRUE(info.uFlags & TTF_IDISHWND);
    EXPECT_EQ(info.hwnd, parent.GetSafeHwnd()) << "a window tool belongs to its parent";

    tip.DelTool(&label);
    EXPECT_EQ(tip.GetToolCount(), 1);
    // The tip is destroyed while its parent still exists.
    tip.DestroyWindow();
}

TEST(CMenu, LoadMenuTakesTheUserInterfaceLanguage)
{
    // The language outlives the CMenu objects, so it is saved here and put back after the loop for
    // the tests that follow.
    const LANGID saved = AfxGetUILanguage();
    struct Case { LANGID language; const wchar_t* open; };
    const Case cases[] = {
        {MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), L"打开(&O)"},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), L"&Open"},
    };
    for (const Case& c : cases) {
        AfxSetUILanguage(c.language);
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(IDR_GDI_TEST_MENU));
        CMenu* file = menu.GetSubMenu(0);
        ASSERT_NE(file, nullptr);
        CString text;
        // The returned length leaves out the terminator but counts the mnemonic's ampersand, so
        // "&Open" gives 5.
        EXPECT_EQ(file->GetMenuString(ID_GDI_TEST_OPEN, text, MF_BYCOMMAND), int(wcslen(c.open)));
        EXPECT_EQ(text, CString(c.open));
    }
    AfxSetUILanguage(saved);
}

TEST(CMenu, ItemsIdsStatesAndOwnership)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_GDI_TEST_MENU));
    CMenu* file = menu.GetSubMenu(0);
    // The submenu's wrapper is not in the permanent map, whereas the menu that was loaded maps
    // back to its own object on the next line.
    EXPECT_EQ(CMenu::FromHandlePermanent(file->GetSafeHmenu()), nullptr) << "a temporary wrapper";
    EXPECT_EQ(CMenu::FromHandle(menu.m_hMenu), &menu);
    ASSERT_EQ(file->GetMenuItemCount(), 4u);
    EXPECT_EQ(file->GetMenuItemID(0), UINT(ID_GDI_TEST_OPEN));
    EXPECT_EQ(file->GetMenuItemID(1), 0u) << "separator";
    EXPECT_EQ(file->GetMenuItemID(2), UINT(-1)) << "submenu";
    EXPECT_EQ(file->GetSubMenu(2)->GetMenuItemID(0), UINT(ID_GDI_TEST_RECENT));

    // CheckMenuItem and EnableMenuItem answer the state before the change, which is why the first
    // call reports unchecked and the second checked.
    EXPECT_EQ(file->CheckMenuItem(ID_GDI_TEST_CLOSE, MF_CHECKED), UINT(MF_UNCHECKED));
    EXPECT_EQ(file->CheckMenuItem(ID_GDI_TEST_CLOSE, MF_UNCHECKED), UINT(MF_CHECKED));
    EXPECT_EQ(file->EnableMenuItem(ID_GDI_TEST_OPEN, MF_GRAYED), UINT(MF_ENABLED));
    EXPECT_TRUE(file->GetMenuState(ID_GDI_TEST_OPEN, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_EQ(file->CheckMenuItem(9999, MF_CHECKED), UINT(-1)) << "no such item";

    // The raw handle is copied first, because the wrapper behind file must not be used once the
    // temporary maps are cleared.
    HMENU popupHandle = file->GetSafeHmenu();
    AfxDeleteTempMaps();
    EXPECT_TRUE(::IsMenu(popupHandle)) << "temporary wrappers leave their menus alone";

    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    EXPECT_TRUE(popup.AppendMenu(MF_STRING, 1, L"one"));
    // Inserting at position 0 pushes the first item down, so the order is now id 2, then id 1.
    EXPECT_TRUE(popup.InsertMenu(0, MF_BYPOSITION | MF_STRING, 2, L"two"));
    EXPECT_TRUE(popup.ModifyMenu(1, MF_BYCOMMAND | MF_STRING, 1, L"uno"));
    CString text;
    popup.GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, CString(L"two"));
    // Here 1 is a command id, while the 0 in the call before was a position. The flag decides how
    // the same argument is read.
    popup.GetMenuString(1, text, MF_BYCOMMAND);
    EXPECT_EQ(text, CString(L"uno"));
    EXPECT_TRUE(popup.RemoveMenu(2, MF_BYCOMMAND));
    EXPECT_EQ(popup.GetMenuItemCount(), 1u);
    // DestroyMenu clears the member, so the handle is kept aside to ask the system whether the
    // menu is really gone.
    HMENU owned = popup.m_hMenu;
    popup.DestroyMenu();
    EXPECT_FALSE(::IsMenu(owned));
    EXPECT_EQ(popup.m_hMenu, nullptr);
}

TEST_F(ControlsFixture, ImageListFromAStripDrawsItsImagesAndDragsThem)
{
    CImageList images;
    // Each image is 4 pixels wide, so the number of images follows from the width of the strip.
    // CLR_NONE means that no colour is made transparent.
    ASSERT_TRUE(images.Create(IDB_GDI_TEST_STRIP, 4, 1, CLR_NONE));
    EXPECT_EQ(images.GetImageCount(), 3);
    IMAGEINFO info = {};
    ASSERT_TRUE(images.GetImageInfo(2, &info));
    EXPECT_EQ(CRect(info.rcImage).Size(), CSize(4, 4));

    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap target;
    CClientDC screen(nullptr);
    // The bitmap is made to match the screen. One made to match a new memory context would be
    // monochrome, and the green pixel could not be checked.
    target.CreateCompatibleBitmap(&screen, 8, 8);
    CBitmap* previous = dc.SelectObject(&target);
    dc.FillSolidRect(0, 0, 8, 8, RGB(255, 255, 255));
    // Drawn at (2, 2), the 4 by 4 image covers 2 to 5 in both directions. Pixel (3, 3) is
    // therefore inside it, and (7, 7) must keep the white background.
    EXPECT_TRUE(images.Draw(&dc, 1, CPoint(2, 2), ILD_NORMAL));
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(7, 7), RGB(255, 255, 255));
    // The target bitmap is destroyed before the device context because it was declared later. A
    // bitmap that is still selected cannot be deleted, so the old one goes back first.
    dc.SelectObject(previous);

    CImageList missing;
    EXPECT_FALSE(missing.Create(21998, 4, 1, CLR_NONE));

    // The drag calls depend on this order: BeginDrag makes the drag image, DragEnter ties it to a
    // window, and DragLeave must release that window before EndDrag discards the image.
    EXPECT_TRUE(images.BeginDrag(0, CPoint(1, 1)));
    EXPECT_TRUE(CImageList::DragEnter(&parent, CPoint(20, 20)));
    EXPECT_TRUE(CImageList::DragMove(CPoint(40, 30)));
    EXPECT_TRUE(CImageList::DragShowNolock(FALSE));
    POINT at = {};
    POINT hotSpot = {};
    // The drag image exists only between BeginDrag and EndDrag, so it has to be asked for here.
    EXPECT_NE(CImageList::GetDragImage(&at, &hotSpot), nullptr);
    EXPECT_TRUE(CImageList::DragLeave(&parent));
    CImageList::EndDrag();
}
