// The toolkit combo box: auto-completion from the list, Backspace without
// completion, dialog keys passed on, the drop button's width, hot tracking
// and the flat looks.
#include "tests/support/screenshot.h"
#include "tests/toolkit/controls/controls_fixture.h"
#include "toolkit/controls/KitComboBox.h"

using toolkittest::ControlsFixture;

namespace {

class ComboTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL,
            CRect(10, 10, 200, 200), &parent, 100));
        combo.AddString(L"Abcdef");
        combo.AddString(L"Xyz");
        combo.EnableAutoCompletion();
    }
    // A key as the message loop delivers it: pre-translation first.
    void Key(UINT message, UINT key)
    {
        MSG msg = {};
        msg.hwnd = combo.GetEditCtrl().m_hWnd;
        msg.message = message;
        msg.wParam = key;
        msg.lParam = message == WM_KEYUP ? 0xC0000001 : 1;
        if (!combo.PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        Pump();
    }
    void Type(wchar_t ch)
    {
        combo.GetEditCtrl().SendMessage(WM_CHAR, ch, 1);
        Pump();
    }
    CString Text()
    {
        CString text;
        combo.GetWindowText(text);
        return text;
    }

    CKitComboBox combo;
};

TEST_F(ComboTest, TypingCompletesFromTheListAndSelectsTheTail)
{
    ASSERT_NE(nullptr, combo.GetEditCtrl().m_hWnd);
    combo.GetEditCtrl().SetFocus();
    Type(L'a');
    Type(L'b');
    EXPECT_STREQ(L"Abcdef", Text());
    const DWORD selection = combo.GetEditSel();
    EXPECT_EQ(2, LOWORD(selection));
    EXPECT_EQ(6, HIWORD(selection));

    Key(WM_KEYDOWN, VK_BACK);  // its WM_CHAR is posted and pumped
    Key(WM_KEYUP, VK_BACK);
    EXPECT_STREQ(L"Ab", Text());  // the completed tail went, nothing completed again
}

TEST_F(ComboTest, WithoutAutoCompletionTheTypedTextStays)
{
    combo.EnableAutoCompletion(FALSE);
    combo.GetEditCtrl().SetFocus();
    Type(L'a');
    EXPECT_STREQ(L"a", Text());
}

TEST_F(ComboTest, TabStillMovesTheFocus)
{
    CKitComboBox next;
    ASSERT_TRUE(next.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, CRect(10, 50, 200, 200), &parent,
        101));
    combo.GetEditCtrl().SetFocus();
    MSG msg = {};
    msg.hwnd = combo.GetEditCtrl().m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_TAB;
    msg.lParam = 1;
    EXPECT_FALSE(combo.PreTranslateMessage(&msg));
    EXPECT_TRUE(::IsDialogMessageW(parent.m_hWnd, &msg));
    EXPECT_EQ(next.m_hWnd, ::GetFocus());
}

TEST_F(ComboTest, HoverAndFocusFollowTheEditPart)
{
    combo.GetEditCtrl().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    EXPECT_TRUE(combo.IsHot());
    combo.GetEditCtrl().SetFocus();
    EXPECT_TRUE(combo.IsFocused());
    EXPECT_FALSE(combo.IsHot());
    parent.SetFocus();
    EXPECT_FALSE(combo.IsFocused());
}

TEST_F(ComboTest, DropButtonWidthFollowsTheFont)
{
    const int width = combo.GetDropButtonWidth();
    EXPECT_GE(width, 15);
    EXPECT_LE(width, ::GetSystemMetrics(SM_CXVSCROLL) + 1);
}

TEST_F(ComboTest, FlatLooks)
{
    CKitComboBox boxes[5];
    const int themes[] = {0, 1, 3, 5, 10};
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(boxes[i].Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(220, 10 + 30 * i, 400, 200),
            &parent, 110 + i));
        boxes[i].AddString(L"Orvanta");
        boxes[i].SetCurSel(0);
        boxes[i].SetUseVisualStyle(FALSE);
        boxes[i].SetTheme(themes[i]);
    }
    boxes[4].EnableWindow(FALSE);
    parent.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(100);
    EXPECT_FALSE(testsupport::SaveScreenshot(parent.m_hWnd, "toolkit_combo_looks").empty());
}

} // namespace
