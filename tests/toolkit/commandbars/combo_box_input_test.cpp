// The combo box on a tool bar with the program in front: the drop-down's
// height from the item count, the site's notifications on opening, closing,
// choosing and cancelling, completion while typing (real keys too), the
// list and edit text kept in step, Escape, the hint, the keys while the
// drop-down is open and the access key ending keyboard tips. Focus and tracking end when another program takes the
// activation, so these run alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/input_driver.h"
#include "tests/toolkit/commandbars/combo_fixture.h"

using namespace combotest;
using testsupport::PumpMessages;

namespace {

int WindowHeight(HWND hWnd)
{
    RECT rc = {};
    ::GetWindowRect(hWnd, &rc);
    return rc.bottom - rc.top;
}

int RowHeight(HWND hList)
{
    return static_cast<int>(::SendMessageW(hList, LB_GETITEMHEIGHT, 0, 0));
}

std::pair<int, int> EditSelection(HWND hEdit)
{
    DWORD start = 0, end = 0;
    ::SendMessageW(hEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {static_cast<int>(start), static_cast<int>(end)};
}

// A character typed into the focused edit as the bar sees the key first.
void Type(CKitControlComboBox* combo, HWND hEdit, wchar_t ch)
{
    const UINT key = (ch >= L'a' && ch <= L'z') ? static_cast<UINT>(ch - L'a' + 'A') : static_cast<UINT>(ch);
    ASSERT_EQ(2, combo->HandleKeyDown(key, 0));  // left to the edit window
    ::SendMessageW(hEdit, WM_CHAR, ch, 1);
    PumpMessages();
}

} // namespace

TEST_F(ComboFixture, DropDownIsAsManyRowsHighAsItemsUpToTheItemCount)
{
    struct Row {
        int items, maxRows, rows;
    };
    const Row rows[] = {{0, 12, 1}, {5, 12, 5}, {30, 12, 12}, {30, 40, 30}};
    Layout();
    for (const Row& row : rows) {
        combo->ResetContent();
        Fill(row.items);
        combo->SetDropDownItemCount(row.maxRows);
        Open();
        ASSERT_TRUE(combo->IsPopupOpen()) << row.items;
        ASSERT_TRUE(::IsWindowVisible(ListWindow()));
        EXPECT_EQ(RowHeight(ListWindow()) * row.rows + 4, WindowHeight(ListWindow()))
            << row.items << " items, at most " << row.maxRows;
        // As wide as the combo, right under it.
        RECT rcList = {};
        ::GetWindowRect(ListWindow(), &rcList);
        CRect rcCombo = combo->GetRect();
        bar->ClientToScreen(&rcCombo);
        EXPECT_EQ(rcCombo.Width(), rcList.right - rcList.left);
        EXPECT_EQ(rcCombo.bottom, rcList.top);
        bar->SetPopupedIndex(-1);
        EXPECT_FALSE(::IsWindowVisible(ListWindow()));
        EXPECT_EQ(row.items, combo->GetCount());  // the list keeps its items
    }
}

TEST_F(ComboFixture, SiteHearsSevenOnOpeningAndEightOnClosing)
{
    Fill(3);
    Layout();
    Open();
    EXPECT_EQ(std::vector<int>({KIT_CBN_DROPDOWN}), ComboCodes());
    frame->codes.clear();
    bar->SetPopupedIndex(-1);
    // Closed without a choice: the choice is cancelled, then the list closes.
    EXPECT_EQ(std::vector<int>({KIT_CBN_SELENDCANCEL, KIT_CBN_CLOSEUP}), ComboCodes());
    EXPECT_EQ(0, CKitMouseManager::GetInstance()->GetLockCount());
}

TEST_F(ComboFixture, ChoosingAnItemWithThePointerTakesItsTextAndEndsWithOk)
{
    combo->SetDropDown(TRUE);
    Fill(4);
    Layout();
    Open();
    frame->codes.clear();
    const int row = RowHeight(ListWindow());
    const LPARAM point = MAKELPARAM(10, row * 2 + row / 2);  // over item 2
    ::SendMessageW(ListWindow(), WM_MOUSEMOVE, 0, point);
    EXPECT_EQ(2, combo->GetCurSel());
    EXPECT_TRUE(ComboCodes().empty());  // nothing until the button is released
    ::SendMessageW(ListWindow(), WM_LBUTTONUP, 0, point);
    PumpMessages();
    EXPECT_EQ(CString(L"item 02"), WindowText());
    EXPECT_FALSE(combo->IsPopupOpen());
    // The choice, its end, and the list closing (the focus may leave after).
    std::vector<int> codes = ComboCodes();
    codes.erase(std::remove(codes.begin(), codes.end(), KIT_CBN_KILLFOCUS), codes.end());
    EXPECT_EQ(std::vector<int>({KIT_CBN_SELCHANGE, KIT_CBN_SELENDOK, KIT_CBN_CLOSEUP}), codes);
    EXPECT_TRUE(frame->Saw(ControlNotifyExecute));
}

TEST_F(ComboFixture, TypingCompletesFromTheListAndBackspaceDoesNotCompleteAgain)
{
    combo->SetDropDown(TRUE);
    combo->EnableAutoComplete(TRUE);
    combo->AddString(L"xyz");
    combo->AddString(L"abcdef");
    combo->AddString(L"abzz");
    Layout();
    combo->SetFocused(TRUE);
    PumpMessages();  // the select-all the focus posts
    ASSERT_EQ(EditWindow(), ::GetFocus());

    Type(combo, EditWindow(), L'a');
    Type(combo, EditWindow(), L'b');
    EXPECT_EQ(CString(L"abcdef"), WindowText());
    EXPECT_EQ(std::make_pair(2, 6), EditSelection(EditWindow()));
    EXPECT_EQ(1, combo->GetCurSel());  // the completed item is the list's choice
    EXPECT_TRUE(frame->Saw(KIT_CBN_EDITCHANGE));

    // Backspace removes what completion added, and completes nothing.
    EXPECT_EQ(1, combo->HandleKeyDown(VK_BACK, 0));
    PumpMessages();
    EXPECT_EQ(CString(L"ab"), WindowText());
    EXPECT_EQ(-1, combo->GetCurSel());

    // Without completion the typed text stays as typed.
    combo->EnableAutoComplete(FALSE);
    Type(combo, EditWindow(), L'c');
    EXPECT_EQ(CString(L"abc"), WindowText());
}

TEST_F(ComboFixture, EscapeRestoresTheTextAndItemFromBeforeTheFocus)
{
    combo->SetDropDown(TRUE);
    Fill(3);
    Layout();
    combo->SetCurSel(1);
    ASSERT_EQ(CString(L"item 01"), WindowText());
    combo->SetFocused(TRUE);
    ::SendMessageW(EditWindow(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"item 02"));
    combo->MarkTextStale();
    combo->SyncListSelection();
    ASSERT_EQ(2, combo->GetCurSel());

    EXPECT_EQ(0, combo->HandleKeyDown(VK_ESCAPE, 0));
    EXPECT_EQ(CString(L"item 01"), WindowText());
    EXPECT_EQ(1, combo->GetCurSel());
    EXPECT_FALSE(combo->IsFocused());
    EXPECT_EQ(other.m_hWnd, ::GetFocus());
}

TEST_F(ComboFixture, ListStyleClosedWithoutChoosingGoesBackToItsItemAndCancels)
{
    Fill(3);
    Layout();
    combo->SetCurSel(0);
    Open();
    combo->GetListBox()->SetCurSel(2);  // moved over, never chosen
    frame->codes.clear();
    bar->SetPopupedIndex(-1);
    EXPECT_EQ(0, combo->GetCurSel());
    EXPECT_EQ(KIT_CBN_SELENDCANCEL, ComboCodes().front());
}

TEST_F(ComboFixture, KeysWhileOpenMoveTheChoiceAndTheEditFollows)
{
    combo->SetDropDown(TRUE);
    Fill(5);
    Layout();
    combo->SetCurSel(1);
    Open();
    combo->SetFocused(TRUE);
    CKitControlComboBoxList* list = combo->GetListBox();
    EXPECT_EQ(1, list->OnHookKeyDown(VK_DOWN, 0));
    EXPECT_EQ(2, combo->GetCurSel());
    EXPECT_EQ(CString(L"item 02"), WindowText());
    EXPECT_EQ(0, EditSelection(EditWindow()).first);  // all of it selected
    EXPECT_GE(EditSelection(EditWindow()).second, 7);
    // Letters are left to the edit; Tab to the bar; Enter chooses.
    EXPECT_EQ(0, list->OnHookKeyDown('Q', 0));
    EXPECT_EQ(0, list->OnHookKeyDown(VK_TAB, 0));
    frame->codes.clear();
    EXPECT_EQ(1, list->OnHookKeyDown(VK_RETURN, 0));
    EXPECT_EQ(KIT_CBN_SELENDOK, ComboCodes().front());
    EXPECT_FALSE(combo->IsPopupOpen());
}

TEST_F(ComboFixture, HintShowsInAnEmptyBoxButNeverCountsAsTyped)
{
    combo->SetDropDown(TRUE);
    combo->SetEditHint(L"Find");
    Layout();
    EXPECT_EQ(CString(L"Find"), WindowText());
    EXPECT_EQ(CString(), combo->GetTypedText());
    combo->SetFocused(TRUE);
    EXPECT_EQ(CString(), WindowText());
    combo->SetFocused(FALSE);
    PumpMessages();
    EXPECT_EQ(CString(L"Find"), WindowText());
}

// The operator clicks into the box and types a and b on the keyboard.
TEST_F(ComboFixture, RealKeysTypedIntoTheBoxCompleteFromTheList)
{
    combo->SetDropDown(TRUE);
    combo->EnableAutoComplete(TRUE);
    combo->AddString(L"xyz");
    combo->AddString(L"abcdef");
    Layout();
    RECT rc = {};
    ::GetClientRect(EditWindow(), &rc);
    testsupport::MouseClick(EditWindow(), POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    ASSERT_TRUE(testsupport::PumpUntil([&] { return ::GetFocus() == EditWindow(); }));
    ASSERT_TRUE(combo->IsFocused());
    PumpMessages();

    testsupport::PressKey('A');
    testsupport::PressKey('B');
    ASSERT_TRUE(testsupport::PumpUntil([&] { return WindowText() == CString(L"abcdef"); }))
        << static_cast<LPCWSTR>(WindowText());
    EXPECT_EQ(std::make_pair(2, 6), EditSelection(EditWindow()));
    EXPECT_EQ(1, combo->GetCurSel());

    // Down opens nothing but moves to the next item; Escape gives back the
    // empty box the operator started from.
    testsupport::PressKey(VK_ESCAPE);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !combo->IsFocused(); }));
    EXPECT_EQ(other.m_hWnd, ::GetFocus());
    EXPECT_EQ(CString(), WindowText());
}

// F4 opens the drop-down (7), Down moves the choice, Return takes it and
// the list closes (8).
TEST_F(ComboFixture, RealKeysOpenChooseAndCloseTheDropDown)
{
    combo->SetDropDown(TRUE);
    Fill(5);
    Layout();
    RECT rc = {};
    ::GetClientRect(EditWindow(), &rc);
    testsupport::MouseClick(EditWindow(), POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    ASSERT_TRUE(testsupport::PumpUntil([&] { return combo->IsFocused(); }));
    PumpMessages();
    frame->codes.clear();

    testsupport::PressKey(VK_F4);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return combo->IsPopupOpen(); }));
    EXPECT_TRUE(frame->Saw(KIT_CBN_DROPDOWN));
    testsupport::PressKey(VK_DOWN);
    testsupport::PressKey(VK_DOWN);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return combo->GetCurSel() == 1; })) << combo->GetCurSel();
    EXPECT_EQ(CString(L"item 01"), WindowText());
    testsupport::PressKey(VK_RETURN);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !combo->IsPopupOpen(); }));
    EXPECT_TRUE(frame->Saw(KIT_CBN_SELENDOK));
    EXPECT_TRUE(frame->Saw(KIT_CBN_CLOSEUP));
    EXPECT_FALSE(frame->Saw(KIT_CBN_SELENDCANCEL));
    EXPECT_FALSE(::IsWindowVisible(ListWindow()));
}

// The shell's suggestion list showing over an open drop-down: the drop-down
// closes, clicks in the suggestions are spared, and hiding them ends that.
TEST_F(ComboFixture, ShellSuggestionsShowingCloseTheDropDown)
{
    combo->SetDropDown(TRUE);
    Fill(3);
    Layout();
    CKitControlComboBoxAutoCompleteWnd autoComplete;
    autoComplete.Setup(EditWindow(), 0);  // the shell's answer does not matter here
    autoComplete.SetupKeyboardHook(TRUE);
    Open();
    ASSERT_TRUE(combo->IsPopupOpen());

    WNDCLASSW wc = {};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"Auto-Suggest Dropdown";
    ::RegisterClassW(&wc);
    HWND suggestions = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"Auto-Suggest Dropdown", L"", WS_POPUP, 60, 80, 120,
        60, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, suggestions);
    ::SetWindowPos(suggestions, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    EXPECT_EQ(suggestions, autoComplete.GetSuggestionWindow());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !combo->IsPopupOpen(); }));
    EXPECT_FALSE(::IsWindowVisible(ListWindow()));

    autoComplete.HideAutoComplete();
    EXPECT_FALSE(::IsWindowVisible(suggestions));
    EXPECT_EQ(nullptr, autoComplete.GetSuggestionWindow());
    autoComplete.SetupKeyboardHook(FALSE);
    ::DestroyWindow(suggestions);
}

// A combo taken off its bar while its drop-down is open: the drop-down
// (held on by someone else here, as a copy's or a store's list may be)
// closes with it instead of tracking on for an owner that is gone, and the
// mouse is no longer held.
TEST_F(ComboFixture, RemovingTheComboWithItsDropDownOpenClosesIt)
{
    Fill(3);
    Layout();
    const int lockBefore = CKitMouseManager::GetInstance()->GetLockCount();
    Open();
    ASSERT_TRUE(combo->IsPopupOpen());
    CKitCommandBar* list = combo->GetCommandBar();
    ASSERT_TRUE(CKitMouseManager::GetInstance()->IsTrackedBar(list));
    list->InternalAddRef();
    bar->GetControls()->Remove(combo);
    combo = nullptr;
    PumpMessages();
    EXPECT_EQ(lockBefore, CKitMouseManager::GetInstance()->GetLockCount());
    for (CKitCommandBar* tracked : CKitMouseManager::GetInstance()->GetTrackedBars())
        EXPECT_NE(list, tracked);
    EXPECT_FALSE(list->IsTrackingMode());
    EXPECT_EQ(nullptr, static_cast<CKitPopupBar*>(list)->GetOwnerControl());
    EXPECT_EQ(1, bar->GetControlCount());
    list->InternalRelease();
}

TEST_F(ComboFixture, TheBoxsAccessKeyEndsTheKeyboardTips)
{
    site->GetOptions()->bShowKeyboardTips = TRUE;
    combo->SetCaption(L"&Find");
    combo->SetDropDown(TRUE);
    Layout();
    site->ShowKeyboardTips(bar, 1);
    ASSERT_FALSE(site->GetKeyboardTips().empty());
    combo->OnMnemonicKey();  // the box takes the keys: the tips go
    EXPECT_TRUE(combo->IsFocused());
    EXPECT_TRUE(site->GetKeyboardTips().empty());
    EXPECT_EQ(0, site->GetKeyboardTipLevel(bar));
}
