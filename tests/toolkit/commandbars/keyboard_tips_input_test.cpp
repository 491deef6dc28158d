// Keyboard tips leading into a menu, which tracks only while its window
// keeps the activation (another test's window would end it): a tip that
// opens the File menu makes the menu show its own tips — also after it
// moved — and real keys F, I, S, V choose "Save As" while a key that matches
// no tip beeps and keeps the tips. The tests place the pointer themselves
// and type real keys: they run alone.
#include "tests/toolkit/commandbars/keyboard_tips_fixture.h"

#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"

using namespace keytiptest;
using namespace testsupport;

namespace {

using Texts_ = std::vector<std::wstring>;

class KeyboardTipsInput : public KeyboardTipsFixture {
protected:
    // The bar "&File", "&Format", "&Edit" with its File menu, tracking from
    // the keyboard and showing its tips; the pointer rests off both.
    CKitCommandBar* MakeBarAndMenu()
    {
        MakeBar({L"+&File", L"&Format", L"&Edit"});
        CKitCommandBar* menu = FillMenu(0, {L"Save", L"Save As", L"Save All", L"&Go", L"&Go", L"&Go"}, 201);
        PlacePointer(frame->m_hWnd, {400, 150});
        bar->SetTrackingMode(trackingOn, FALSE, TRUE);
        site->ShowKeyboardTips(bar, 1);
        return menu;
    }
};

TEST_F(KeyboardTipsInput, AMenuOpenedByATipShowsItsOwnTipsAlsoAfterItMoved)
{
    CKitCommandBar* menu = MakeBarAndMenu();
    ASSERT_NE(nullptr, menu);
    bar->FilterKeyboardTips('F');
    EXPECT_EQ((Texts_{L"FI", L"FO"}), Texts());
    bar->FilterKeyboardTips('I');
    ASSERT_TRUE(PumpUntil([&] { return site->GetKeyboardTipLevel(menu) == 1; }, 2000));
    EXPECT_TRUE(menu->IsVisible());
    // The menu names no other bars: it has a parent bar.
    EXPECT_EQ((Texts_{L"SA", L"SV", L"SE", L"GO", L"G1", L"G2"}), Texts());
    for (size_t i = 0; i < site->GetKeyboardTips().size(); ++i) {
        const CRect rcControl = menu->GetControl(static_cast<int>(i))->GetRect();
        CPoint anchor(rcControl.left + 12, rcControl.bottom - 11);
        menu->ClientToScreen(&anchor);
        CRect rcTip;
        ::GetWindowRect(site->GetKeyboardTips()[i]->GetSafeHwnd(), &rcTip);
        EXPECT_EQ(anchor, rcTip.TopLeft()) << i;
    }
    CRect rcFrame;
    frame->GetWindowRect(&rcFrame);
    EXPECT_FALSE(SavePixels(ScreenArea(rcFrame), "keyboard_tips_menu").empty());

    // A new entry makes the menu taller: the tips go and come back for it.
    const std::vector<HWND> windows = TipWindows();
    menu->GetControls()->Add(ControlTypeButton, 207)->SetCaption(L"E&xit");
    EXPECT_TRUE(AllGone(windows));
    ASSERT_TRUE(PumpUntil([&] { return site->GetKeyboardTipLevel(menu) == 1; }, 2000));
    EXPECT_EQ((Texts_{L"SA", L"SV", L"SE", L"GO", L"G1", L"G2", L"X"}), Texts());

    menu->FilterKeyboardTips('S');
    menu->FilterKeyboardTips('V');
    EXPECT_TRUE(PumpUntil([&] { return !frame->commands.empty(); }, 2000));
    EXPECT_EQ((std::vector<UINT>{202}), frame->commands);
    EXPECT_TRUE(site->GetKeyboardTips().empty());
}

TEST_F(KeyboardTipsInput, RealKeysChooseSaveAsAndAnUnmatchedLetterBeeps)
{
    CKitCommandBar* menu = MakeBarAndMenu();
    ASSERT_NE(nullptr, menu);
    ASSERT_EQ((Texts_{L"FI", L"FO", L"E"}), Texts());
    ASSERT_EQ(frame->m_hWnd, ::GetFocus());
    frame->keys.clear();

    PressKey('F');
    EXPECT_TRUE(PumpUntil([&] { return Texts() == Texts_{L"FI", L"FO"}; }, 2000));
    PressKey('I');
    ASSERT_TRUE(PumpUntil([&] { return site->GetKeyboardTipLevel(menu) == 1; }, 2000));
    EXPECT_EQ((Texts_{L"SA", L"SV", L"SE", L"GO", L"G1", L"G2"}), Texts());

    PressKey('Q');  // no tip begins with it
    EXPECT_TRUE(PumpUntil([&] { return beeps == 1; }, 2000));
    PumpFor(50);
    EXPECT_EQ((Texts_{L"SA", L"SV", L"SE", L"GO", L"G1", L"G2"}), Texts());
    EXPECT_TRUE(menu->IsTrackingMode());

    PressKey('S');
    EXPECT_TRUE(PumpUntil([&] { return Texts() == Texts_{L"SA", L"SV", L"SE"}; }, 2000));
    PressKey('V');
    EXPECT_TRUE(PumpUntil([&] { return !frame->commands.empty(); }, 2000));
    EXPECT_EQ((std::vector<UINT>{202}), frame->commands);  // "Save As"
    EXPECT_TRUE(site->GetKeyboardTips().empty());
    EXPECT_EQ(1, beeps);
    EXPECT_FALSE(menu->IsTrackingMode());
    EXPECT_TRUE(frame->keys.empty());  // no typed letter reached the frame
}

} // namespace
