// The toolkit combo box: auto-completion from the list, Backspace without
// completion, dialog keys passed on, the drop button's width, hot tracking
// and the flat looks.
#include "tests/support/screenshot.h"
#include "tests/toolkit/controls/controls_fixture.h"
#include "toolkit/controls/KitComboBox.h"
#include "toolkit/drawing/ColorManager.h"

#include <algorithm>

using toolkittest::ControlsFixture;

namespace {

// Drives a toolkit combo box inside a real parent window and checks its text, focus state and
// painted pixels. SetUp creates the parent first and then a drop-down combo with two entries and
// completion on, so a test that wants other behaviour changes it itself. Input reaches the edit
// part either through Key, which follows the message loop's route, or through Type, which delivers
// a character directly; both pump afterwards so that posted messages are handled before the next
// check. The drawing tests build their own boxes, one per theme, and compare captured pixels with
// colour manager entries.
class ComboTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        // For a drop-down combo the rectangle's height covers the opened list too, so 190 pixels
        // here is not the height of the closed field.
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
        // Key-up carries bit 30 (was down) and bit 31 (being released) besides the repeat count of
        // 1; key-down carries just the count.
        msg.lParam = message == WM_KEYUP ? 0xC0000001 : 1;
        // A TRUE result means the combo consumed the key, so it must not be dispatched again.
        // Otherwise TranslateMessage posts the WM_CHAR that Pump then delivers.
        if (!combo.PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        Pump();
    }
    void Type(wchar_t ch)
    {
        // Bypasses PreTranslateMessage and sends no WM_KEYDOWN, so the edit sees the character
        // alone.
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
    // The low word is the selection's start and the high word its end: after two typed characters
    // "cdef" is selected, 2 to 6, and the next key replaces it.
    const DWORD selection = combo.GetEditSel();
    EXPECT_EQ(2, LOWORD(selection));
    EXPECT_EQ(6, HIWORD(selection));

    Key(WM_KEYDOWN, VK_BACK);  // its WM_CHAR is posted and pumped
    Key(WM_KEYUP, VK_BACK);
    EXPECT_STREQ(L"Ab", Text());  // the completed tail went, nothing completed again
}

TEST_F(ComboTest, WithoutAutoCompletionTheTypedTextStays)
{
    // Undoes the fixture's setting; with completion on, "a" would match "Abcdef".
    combo.EnableAutoCompletion(FALSE);
    combo.GetEditCtrl().SetFocus();
    Type(L'a');
    EXPECT_STREQ(L"a", Text());
}

TEST_F(ComboTest, TabStillMovesTheFocus)
{
    CKitComboBox next;
    // Created after the fixture's combo, so it follows it in tab order. A drop-down list has no
    // edit part, hence the focus is expected on the combo window itself.
    ASSERT_TRUE(next.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, CRect(10, 50, 200, 200), &parent,
        101));
    combo.GetEditCtrl().SetFocus();
    MSG msg = {};
    msg.hwnd = combo.GetEditCtrl().m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_TAB;
    msg.lParam = 1;
    // The combo must decline Tab here, or IsDialogMessageW would not get the chance to move the
    // focus.
    EXPECT_FALSE(combo.PreTranslateMessage(&msg));
    EXPECT_TRUE(::IsDialogMessageW(parent.m_hWnd, &msg));
    EXPECT_EQ(next.m_hWnd, ::GetFocus());
}

TEST_F(ComboTest, HoverAndFocusFollowTheEditPart)
{
    // Sent straight to the edit, so the hot state does not depend on where the real cursor is.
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
    // Paired with boxes by index: box 1 gets theme 1, box 2 theme 3, box 3 theme 5, box 4 theme
    // 10. Box 0 appears in the screenshot but has no pixel checks.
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
    boxes[3].SetFocus();  // focused draws as hot
    ASSERT_TRUE(boxes[3].IsFocused());
    // RDW_UPDATENOW paints before the call returns, so the captures show the focus and disabled
    // states set above.
    parent.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(100);
    EXPECT_FALSE(testsupport::SaveScreenshot(parent.m_hWnd, "toolkit_combo_looks").empty());

    auto colour = [](int n) { return CKitColorManager::Instance()->GetColor(n); };
    // The frame's top-left corner and the arrow's colour: Flat in the window frame colour;
    // Office 2000 sunken (16 over 20, 15 inside); Office 2003 without a system theme in 16, its
    // arrow hot (45) while focused; disabled in 16 with arrow 40.
    const struct { int box; COLORREF corner, arrow; } cases[] = {
        {1, colour(COLOR_WINDOWFRAME), colour(18)},
        {2, colour(16), colour(18)},
        {3, colour(16), colour(45)},
        {4, colour(16), colour(40)},
    };
    for (const auto& c : cases) {
        const testsupport::WindowPixels pixels = testsupport::CaptureClient(boxes[c.box].m_hWnd);
        EXPECT_EQ(c.corner, pixels.ColorAt(0, 0)) << c.box;
        // The drop button's area, inset by 2 to keep the border out of the count: with a width of
        // 180 and a button of 17 it spans x 163 to 177.
        const CRect button(pixels.width - boxes[c.box].GetDropButtonWidth(), 2, pixels.width - 2, pixels.height - 2);
        EXPECT_GT(pixels.CountColor(button, c.arrow), 3) << c.box;
    }
    const testsupport::WindowPixels office2000 = testsupport::CaptureClient(boxes[2].m_hWnd);
    EXPECT_EQ(colour(20), office2000.ColorAt(office2000.width - 1, office2000.height - 1));
    EXPECT_EQ(colour(15), office2000.ColorAt(1, 1));
    // The focused Office 2003 box fills its button with the hot gradient, from RGB(255, 242, 200) at
    // the top to RGB(255, 212, 151) at the bottom.
    const testsupport::WindowPixels hot = testsupport::CaptureClient(boxes[3].m_hWnd);
    const int buttonX = hot.width - 3;
    auto inHotGradient = [](COLORREF c) {
        // Orders the ends first, since green and blue fall from top to bottom here.
        auto within = [](int value, int a, int b) { return value >= std::min(a, b) && value <= std::max(a, b); };
        return GetRValue(c) == 255 && within(GetGValue(c), 242, 212) && within(GetBValue(c), 200, 151);
    };
    for (int y : {1, hot.height / 2, hot.height - 2})
        EXPECT_TRUE(inHotGradient(hot.ColorAt(buttonX, y))) << y << ": " << std::hex << hot.ColorAt(buttonX, y);
    EXPECT_GT(GetGValue(hot.ColorAt(buttonX, 1)), GetGValue(hot.ColorAt(buttonX, hot.height - 2)));  // light on top
}

// A dropped box draws its button pressed: Office 2000 sinks it (shadow on
// the top left), Office 2003 fills it with the pushed gradient, from
// RGB(254, 142, 75) at the top to RGB(255, 207, 139) at the bottom, and the
// arrow takes the pressed colour.
TEST_F(ComboTest, DroppedBoxDrawsItsButtonPressed)
{
    CKitComboBox boxes[2];
    const int themes[] = {3, 5};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(boxes[i].Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(220, 10 + 30 * i, 400, 200),
            &parent, 120 + i));
        boxes[i].AddString(L"Orvanta");
        boxes[i].SetCurSel(0);
        boxes[i].SetUseVisualStyle(FALSE);
        boxes[i].SetTheme(themes[i]);
    }
    auto colour = [](int n) { return CKitColorManager::Instance()->GetColor(n); };
    // Captures while the list is open, then closes it; the returned pixels outlive that. EXPECT is
    // used because ASSERT cannot appear in a function that returns a value.
    auto dropped = [&](CKitComboBox& box) {
        box.ShowDropDown(TRUE);
        EXPECT_TRUE(box.GetDroppedState());
        box.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        PumpFor(50);
        testsupport::WindowPixels pixels = testsupport::CaptureClient(box.m_hWnd);
        box.ShowDropDown(FALSE);
        return pixels;
    };
    const testsupport::WindowPixels office2000 = dropped(boxes[0]);
    // One pixel inside the button: width 180 and button 17 give x = 164.
    const int edge = office2000.width - boxes[0].GetDropButtonWidth() + 1;
    EXPECT_EQ(colour(16), office2000.ColorAt(edge, office2000.height / 2)) << "the sunken button's left edge";
    EXPECT_EQ(colour(20), office2000.ColorAt(office2000.width - 2, office2000.height - 2));

    const testsupport::WindowPixels office2003 = dropped(boxes[1]);
    const int buttonX = office2003.width - 3;
    auto inPushedGradient = [](COLORREF c) {
        auto within = [](int value, int a, int b) { return value >= std::min(a, b) && value <= std::max(a, b); };
        // Red varies too, from 254 to 255, so it needs a range where the hot gradient had a
        // constant.
        return within(GetRValue(c), 254, 255) && within(GetGValue(c), 142, 207) && within(GetBValue(c), 75, 139);
    };
    // The first and last rows are left out, as they belong to the border.
    for (int y : {1, office2003.height / 2, office2003.height - 2})
        EXPECT_TRUE(inPushedGradient(office2003.ColorAt(buttonX, y))) << y << ": " << std::hex
                                                                       << office2003.ColorAt(buttonX, y);
    const CRect button(office2003.width - boxes[1].GetDropButtonWidth(), 2, office2003.width - 2,
        office2003.height - 2);
    EXPECT_GT(office2003.CountColor(button, colour(47)), 3) << "the pressed arrow";
    EXPECT_FALSE(testsupport::SavePixels(office2003, "toolkit_combo_dropped").empty());
}

} // namespace
