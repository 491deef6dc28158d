// The ribbon's keyboard tips with real keys: Alt shows the tabs' and the
// system button's tips, a tab's letter selects it and shows its group
// controls' tips (placed by their rows, on the screen over the controls),
// Escape steps back to the tabs and then leaves, and a control's letters run
// it; a quick-access digit chooses its control at the second level; Alt
// with a tab's access key typed in a field of a minimized ribbon's popup
// takes the ribbon to the keyboard. The tests type real keys and place the
// pointer: they run alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/FrameWnd.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/toolkit/ribbon/ribbon_tips_fixture.h"
#include "tests/support/screenshot.h"
#include "toolkit/controls/KitMaskEdit.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControlPopup.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/KitKeyboardTips.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonControlTab.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/KitRibbonGroupPopup.h"
#include "toolkit/ribbon/KitRibbonQuickAccess.h"
#include "toolkit/ribbon/KitRibbonSystemButton.h"
#include "toolkit/ribbon/KitRibbonTab.h"

using namespace testsupport;

namespace {

using namespace ribbontips;

class RibbonKeyboardTips : public RibbonTipsFixture {
protected:
    void Populate() override
    {
        ribbon->AddSystemButton(7000)->SetCaption(L"&File");
        CKitRibbonGroup* clipboard = ribbon->AddTab(L"&Home", 1)->GetGroups()->Add(L"Clipboard", 100);
        clipboard->Add(ControlTypeButton, 5001, L"Paste")->SetStyle(ButtonStyleIconAndCaptionBelow);
        clipboard->Add(ControlTypeButton, 5002, L"Cut");
        clipboard->Add(ControlTypeButton, 5003, L"Copy");
        ribbon->AddTab(L"&View", 2)->GetGroups()->Add(L"Zoom", 200)->Add(ControlTypeButton, 5101, L"Zoom");
    }
    CKitCommandBarKeyboardTip* TipOf(const wchar_t* text) const
    {
        for (CKitCommandBarKeyboardTip* tip : site.GetKeyboardTips())
            if (tip->GetTipText() == text)
                return tip;
        return nullptr;
    }
    // The tip window's rectangle in the ribbon's client coordinates.
    CRect TipRect(const wchar_t* text) const
    {
        CRect rc;
        if (CKitCommandBarKeyboardTip* tip = TipOf(text))
            tip->GetWindowRect(&rc);
        ribbon->ScreenToClient(&rc);
        return rc;
    }
    void Alt()
    {
        // The frame's menu key reaches the ribbon through the menu bar's
        // hook on the frame.
        PressKey(VK_MENU);
        ASSERT_TRUE(PumpUntil([&] { return site.GetKeyboardTipLevel(ribbon) == 1; }, 2000));
    }
};

TEST_F(RibbonKeyboardTips, AltShowsTabTipsATabShowsItsControlsAndEscapeStepsBack)
{
    Alt();
    ASSERT_EQ((Texts{L"H", L"V", L"F"}), Shown());
    EXPECT_EQ(1, site.GetKeyboardTipLevel(ribbon));
    // A tab's tip hangs centred under the tab's middle; the system button's
    // is centred on it.
    const CRect rcHome = ribbon->GetTab(0)->GetRect();
    const CRect rcH = TipRect(L"H");
    EXPECT_NEAR(rcH.CenterPoint().x, rcHome.CenterPoint().x, 1);
    EXPECT_EQ(rcH.top, rcHome.bottom - 9);
    const CRect rcButton = ribbon->GetSystemButton()->GetRect();
    EXPECT_NEAR(TipRect(L"F").CenterPoint().x, rcButton.CenterPoint().x, 1);
    EXPECT_NEAR(TipRect(L"F").CenterPoint().y, rcButton.CenterPoint().y, 1);

    PressKey('V');
    ASSERT_TRUE(PumpUntil([&] { return site.GetKeyboardTipLevel(ribbon) == 2; }, 2000));
    EXPECT_EQ(ribbon->GetTab(1), ribbon->GetSelectedTab());
    // The collapsed-group button's hidden "Z" takes part in the naming.
    EXPECT_EQ((Texts{L"ZO"}), Shown());

    PressKey(VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return site.GetKeyboardTipLevel(ribbon) == 1; }, 2000));
    EXPECT_EQ((Texts{L"H", L"V", L"F"}), Shown());
    EXPECT_TRUE(ribbon->IsTrackingMode());

    PressKey('H');
    ASSERT_TRUE(PumpUntil([&] { return site.GetKeyboardTipLevel(ribbon) == 2; }, 2000));
    EXPECT_EQ(ribbon->GetTab(0), ribbon->GetSelectedTab());
    // Cut and Copy share C: each takes its next free letter.
    EXPECT_EQ((Texts{L"P", L"CU", L"CO"}), Shown());
    // The large button's tip sits under its middle above the group caption;
    // the small ones' left of their text, in their own rows.
    CKitControl* paste = ribbon->GetControls()->FindById(5001);
    CKitControl* cut = ribbon->GetControls()->FindById(5002);
    CKitControl* copy = ribbon->GetControls()->FindById(5003);
    EXPECT_NEAR(TipRect(L"P").CenterPoint().x, paste->GetRect().CenterPoint().x, 1);
    EXPECT_GT(TipRect(L"P").top, paste->GetRect().CenterPoint().y);
    EXPECT_LT(TipRect(L"CU").top, TipRect(L"CO").top);
    EXPECT_EQ(cut->GetRect().left + 11, TipRect(L"CU").left);
    EXPECT_EQ(copy->GetRect().left + 11, TipRect(L"CO").left);
    CRect rcFrame;
    frame->GetWindowRect(&rcFrame);
    EXPECT_FALSE(SavePixels(CaptureClient(::GetDesktopWindow()), "ribbon_keyboard_tips_home").empty());

    PressKey(VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return site.GetKeyboardTipLevel(ribbon) == 1; }, 2000));
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return site.GetKeyboardTips().empty() && !ribbon->IsTrackingMode(); }, 2000));
    EXPECT_EQ(0, beeps);
}

// Alt in each state of the ribbon (tabs shown, minimized, a minimized tab's
// popup open by the mouse, which the first Alt closes), then twice at once:
// tips on the screen always go with the ribbon tracking the keyboard, and
// the press that shows them also starts the tracking.
TEST_F(RibbonKeyboardTips, AltInEachRibbonStateNeverLeavesTipsWithoutTracking)
{
    const auto tipsWithoutTracking = [&] { return !Shown().empty() && !ribbon->IsTrackingMode(); };
    const auto tipsAndTracking = [&] {
        return site.GetKeyboardTipLevel(ribbon) == 1 && !Shown().empty() && ribbon->IsTrackingMode();
    };
    struct State {
        const char* what;
        bool minimized, popup;
    };
    for (const State& state : {State{"tabs shown", false, false}, State{"minimized", true, false},
                               State{"a tab popup open", true, true}}) {
        ribbon->SetRibbonMinimized(state.minimized ? TRUE : FALSE);
        frame->RecalcLayout();
        PumpMessages();
        if (state.popup) {
            MouseClick(ribbon->GetSafeHwnd(), ribbon->GetTab(0)->GetRect().CenterPoint());
            ASSERT_TRUE(PumpUntil([&] { return ribbon->GetPopupedIndex() != -1; }, 2000)) << state.what;
        }
        PressKey(VK_MENU);
        if (state.popup) {
            // Alt while bars track closes them all, the popup with them.
            EXPECT_TRUE(PumpUntil([&] { return !ribbon->IsTrackingMode() && ribbon->GetPopupedIndex() == -1; }, 2000));
            EXPECT_TRUE(Shown().empty());
            PressKey(VK_MENU);
        }
        EXPECT_TRUE(PumpUntil(tipsAndTracking, 2000)) << state.what;
        // Twice at once: the second press ends both, or keeps both.
        PressKey(VK_MENU);
        PressKey(VK_MENU);
        PumpMessages();
        EXPECT_FALSE(tipsWithoutTracking()) << state.what;
        PressKey(VK_ESCAPE);
        PressKey(VK_ESCAPE);
        EXPECT_TRUE(PumpUntil([&] { return !ribbon->IsTrackingMode(); }, 2000)) << state.what;
        EXPECT_FALSE(tipsWithoutTracking()) << state.what;
        // Twice at once from the idle ribbon.
        PressKey(VK_MENU);
        PressKey(VK_MENU);
        PumpMessages();
        EXPECT_FALSE(tipsWithoutTracking()) << state.what << ", from idle";
        site.CloseAllTracking();
        site.HideKeyboardTips();
        PumpMessages();
    }
}

TEST_F(RibbonKeyboardTips, TypingAControlsTipRunsItAndAnUnmatchedLetterBeeps)
{
    Alt();
    PressKey('H');
    ASSERT_TRUE(PumpUntil([&] { return site.GetKeyboardTipLevel(ribbon) == 2; }, 2000));
    PressKey('Q');
    EXPECT_TRUE(PumpUntil([&] { return beeps == 1; }, 2000));
    EXPECT_EQ((Texts{L"P", L"CU", L"CO"}), Shown());
    PressKey('C');
    EXPECT_TRUE(PumpUntil([&] { return Shown() == Texts{L"CU", L"CO"}; }, 2000));
    PressKey('O');
    EXPECT_TRUE(PumpUntil([&] { return !frame->commands.empty(); }, 2000));
    EXPECT_EQ((std::vector<UINT>{5003}), frame->commands);
    EXPECT_TRUE(site.GetKeyboardTips().empty());
}

TEST_F(RibbonKeyboardTips, ATipOfAControlInACollapsedGroupOpensTheGroupsPopupWithItsOwnTips)
{
    CKitRibbonTab* insert = ribbon->AddTab(L"&Insert", 3);
    CKitRibbonGroup* tables = insert->GetGroups()->Add(L"Tables", 300);
    tables->Add(ControlTypeButton, 5301, L"Table")->SetStyle(ButtonStyleIconAndCaptionBelow);
    tables->Add(ControlTypeButton, 5302, L"Grid")->SetStyle(ButtonStyleIconAndCaptionBelow);
    CKitRibbonGroup* shapes = insert->GetGroups()->Add(L"Shapes", 301);
    CKitControl* shape = shapes->Add(ControlTypePopup, 5311, L"Shapes");
    shape->SetStyle(ButtonStyleIconAndCaptionBelow);
    shape->GetCommandBar()->GetControls()->Add(ControlTypeButton, 5312)->SetCaption(L"&Line");
    shape->GetCommandBar()->GetControls()->Add(ControlTypeButton, 5313)->SetCaption(L"&Box");
    shapes->Add(ControlTypeButton, 5314, L"Arrow")->SetStyle(ButtonStyleIconAndCaptionBelow);
    // Narrow enough that the rightmost group collapses.
    ribbon->SetMinimumVisibleWidth(100);
    ribbon->SelectTab(2);
    for (int width = 800; width > 150 && !shapes->IsReduced(); width -= 10) {
        frame->SetWindowPos(nullptr, 0, 0, width, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        frame->RecalcLayout();
    }
    ASSERT_TRUE(shapes->IsReduced());
    ASSERT_FALSE(tables->IsReduced());
    ASSERT_EQ(shape->GetHideFlags(), KIT_RIBBON_HIDE_REDUCED);
    ribbon->SelectTab(0);
    PumpMessages();

    Alt();
    PressKey('I');
    ASSERT_TRUE(PumpUntil([&] { return site.GetKeyboardTipLevel(ribbon) == 2; }, 2000));
    // The hidden control has a tip that is not shown, yet can be typed.
    CKitCommandBarKeyboardTip* hidden = nullptr;
    for (CKitCommandBarKeyboardTip* tip : site.GetKeyboardTips())
        if (tip->GetOwner() == shape)
            hidden = tip;
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->IsTipVisible());
    const std::wstring typed = hidden->GetTipText().GetString();
    for (wchar_t ch : typed)
        PressKey(static_cast<WORD>(ch));

    // The group's popup opened and shows its own tips.
    CKitControl* button = shapes->GetControlGroupPopup();
    ASSERT_TRUE(PumpUntil([&] { return button->IsPopupOpen() == TRUE; }, 2000));
    auto* popup = dynamic_cast<CKitRibbonGroupPopupToolBar*>(button->GetCommandBar());
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsWindowVisible());
    ASSERT_TRUE(PumpUntil([&] { return site.GetKeyboardTipBar() == popup; }, 2000));
    EXPECT_EQ((Texts{L"S", L"A"}), Shown());
    // The shown tips are the copies' (the tab's other controls take part
    // in the naming unseen).
    for (CKitCommandBarKeyboardTip* tip : site.GetKeyboardTips())
        if (tip->GetSafeHwnd() != nullptr && ::IsWindowVisible(tip->GetSafeHwnd()))
            EXPECT_EQ(static_cast<CKitControl*>(tip->GetOwner())->GetParent(), popup);
    SavePixels(CaptureClient(::GetDesktopWindow()), "ribbon_keyboard_tips_collapsed_group");
    // Its tips run the copies' commands.
    PressKey('A');
    EXPECT_TRUE(PumpUntil([&] { return !frame->commands.empty(); }, 2000));
    EXPECT_EQ((std::vector<UINT>{5314}), frame->commands);
}

// The tips fixture with a popup on the quick access bar.
class RibbonQuickAccessDigit : public RibbonKeyboardTips {
protected:
    void Populate() override
    {
        RibbonKeyboardTips::Populate();
        layouts = ribbon->GetQuickAccessControls()->Add(ControlTypePopup, 5401);
        layouts->SetCaption(L"Layouts");
        auto* menu = static_cast<CKitPopupBar*>(RUNTIME_CLASS(CKitPopupBar)->CreateObject());
        menu->GetControls()->Add(ControlTypeButton, 5402)->SetCaption(L"&Two by two");
        static_cast<CKitControlPopup*>(layouts)->SetCommandBar(menu);
    }
    CKitControl* layouts = nullptr;
};

// A digit (Alt+1, offered to the ribbon while no bar tracks) chooses its
// quick-access control as the control's tip would: the ribbon stands at the
// second tip level, so that, the control's popup closed, Escape brings the
// first level's tips back instead of leaving.
TEST_F(RibbonQuickAccessDigit, ADigitChoosesItsControlAtTheSecondTipLevel)
{
    ASSERT_TRUE(ribbon->PreviewAccelerator('1'));
    EXPECT_EQ(2, site.GetKeyboardTipLevel(ribbon));
    EXPECT_TRUE(ribbon->IsTrackingMode());
    ASSERT_TRUE(PumpUntil([&] { return layouts->IsPopupOpen() == TRUE; }, 2000));
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return layouts->IsPopupOpen() == FALSE; }, 2000));
    EXPECT_TRUE(ribbon->IsTrackingMode());
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return site.GetKeyboardTipLevel(ribbon) == 1; }, 2000));
    EXPECT_EQ((Texts{L"1", L"H", L"V", L"F"}), Shown());
    EXPECT_TRUE(ribbon->IsTrackingMode());
    EXPECT_EQ(0, beeps);
}

class RibbonMinimizedField : public RibbonTipsFixture {
protected:
    void Populate() override
    {
        CKitRibbonGroup* find = ribbon->AddTab(L"&Home", 1)->GetGroups()->Add(L"Find", 100);
        field = find->Add(ControlTypeEdit, 5501, L"Scene");
        field->SetWidth(120);
        ribbon->AddTab(L"&View", 2)->GetGroups()->Add(L"Zoom", 200)->Add(ControlTypeButton, 5101, L"Zoom");
        ribbon->SetRibbonMinimized(TRUE);
    }
    CKitCommandBar* TabPopup() const
    {
        CKitCommandBar* popup = ribbon->GetControlTab()->GetCommandBar();
        return popup != nullptr && popup->GetSafeHwnd() != nullptr && popup->IsWindowVisible() ? popup : nullptr;
    }
    CKitControl* field = nullptr;
};

// Alt with a tab's access key typed in a field of the minimized ribbon's tab
// popup (opened by the mouse, so the ribbon tracks for the mouse) opens the
// other tab's popup as from the keyboard: Escape closes that popup and steps
// back to the tab row, and only a second Escape leaves.
TEST_F(RibbonMinimizedField, AnAccessKeyTypedInAPopupsFieldTakesTheRibbonToTheKeyboard)
{
    MouseClick(ribbon->GetSafeHwnd(), ribbon->GetTab(0)->GetRect().CenterPoint());
    ASSERT_TRUE(PumpUntil([&] { return TabPopup() != nullptr; }, 2000));
    CKitCommandBar* popup = TabPopup();
    CKitControl* copy = popup->GetControls()->FindById(5501);
    ASSERT_NE(copy, nullptr);
    // Into the edit box, right of the label.
    MouseClick(popup->GetSafeHwnd(), CPoint(copy->GetRect().right - 20, copy->GetRect().CenterPoint().y));
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() != nullptr && ::GetParent(::GetFocus()) == popup->GetSafeHwnd(); },
        2000));
    ASSERT_TRUE(ribbon->IsTrackingMode());

    KeyButton(VK_MENU, true);
    PressKey('V');
    KeyButton(VK_MENU, false);
    ASSERT_TRUE(PumpUntil([&] { return ribbon->GetSelectedTab() == ribbon->GetTab(1) && TabPopup() != nullptr; }, 2000));
    EXPECT_EQ(1, site.GetKeyboardTipLevel(ribbon));

    PressKey(VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return TabPopup() == nullptr; }, 2000));
    testsupport::PumpMessages();
    EXPECT_TRUE(ribbon->IsTrackingMode());
    EXPECT_EQ(ribbon->GetControlTab()->GetIndex(), ribbon->GetHotIndex());
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return !ribbon->IsTrackingMode(); }, 2000));
    EXPECT_EQ(0, beeps);
}

} // namespace
