// Key tips of a ribbon whose captions no keyboard types (Chinese), with real
// keys: the tabs', the system button's and the controls' own Latin keys are
// shown and typed in place of the captions' characters; F10 (through the frame's SC_KEYMENU) shows the tab tips like
// Alt, and Right in tracking selects the next tab. The tests type real keys
// and place the pointer: they run alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/FrameWnd.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/ribbon/ribbon_tips_fixture.h"
#include "toolkit/controls/KitMaskEdit.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitKeyboardTips.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/KitRibbonSystemButton.h"
#include "toolkit/ribbon/KitRibbonTab.h"

using namespace testsupport;

namespace {

using namespace ribbontips;

class RibbonKeyTips : public RibbonTipsFixture {
protected:
    void Populate() override
    {
        CKitControl* system = ribbon->AddSystemButton(7000);
        system->SetCaption(L"系统");
        system->SetKeyboardTip(L"F");
        CKitRibbonTab* main = ribbon->AddTab(L"主功能", 1);
        main->SetKeyboardTip(L"M");
        CKitRibbonGroup* windows = main->GetGroups()->Add(L"窗口管理", 90);
        windows->GetControlGroupPopup()->SetKeyboardTip(L"ZW");
        windows->Add(ControlTypeButton, 4901, L"新建")->SetKeyboardTip(L"N");
        CKitRibbonGroup* scenes = main->GetGroups()->Add(L"场景管理", 100);
        scenes->GetControlGroupPopup()->SetKeyboardTip(L"ZS");
        const wchar_t* sceneCaptions[] = {L"打开场景", L"保存场景", L"编辑场景"};
        const wchar_t* sceneKeys[] = {L"O", L"SA", L"ED"};
        for (int i = 0; i < 3; ++i) {
            CKitControl* button = scenes->Add(ControlTypeButton, 5001 + i, sceneCaptions[i]);
            button->SetKeyboardTip(sceneKeys[i]);
            button->SetStyle(ButtonStyleIconAndCaptionBelow);
        }
        CKitRibbonTab* setup = ribbon->AddTab(L"设置", 2);
        setup->SetKeyboardTip(L"S");
        CKitRibbonGroup* input = setup->GetGroups()->Add(L"信号设置", 200);
        input->GetControlGroupPopup()->SetKeyboardTip(L"ZI");
        input->Add(ControlTypeButton, 5101, L"输入裁剪")->SetKeyboardTip(L"IS");
    }
    bool TipsOfLevel(int level)
    {
        return PumpUntil([&] { return site.GetKeyboardTipLevel(ribbon) == level; }, 2000);
    }
    void Type(const wchar_t* keys)
    {
        for (const wchar_t* key = keys; *key != 0; ++key)
            PressKey(static_cast<WORD>(*key));
    }
};

TEST_F(RibbonKeyTips, OwnLatinKeysStandForChineseCaptionsAtEveryLevel)
{
    PressKey(VK_MENU);
    ASSERT_TRUE(TipsOfLevel(1));
    EXPECT_EQ((Texts{L"M", L"S", L"F"}), Shown());

    Type(L"S");
    ASSERT_TRUE(TipsOfLevel(2));
    EXPECT_EQ(ribbon->GetTab(1), ribbon->GetSelectedTab());
    EXPECT_EQ((Texts{L"IS"}), Shown());

    PressKey(VK_ESCAPE);
    ASSERT_TRUE(TipsOfLevel(1));
    Type(L"M");
    ASSERT_TRUE(TipsOfLevel(2));
    EXPECT_EQ((Texts{L"N", L"O", L"SA", L"ED"}), Shown());
    // Two-letter keys narrow first, then run their control.
    Type(L"E");
    EXPECT_TRUE(PumpUntil([&] { return Shown() == Texts{L"ED"}; }, 2000));
    Type(L"D");
    EXPECT_TRUE(PumpUntil([&] { return !frame->commands.empty(); }, 2000));
    EXPECT_EQ((std::vector<UINT>{5003}), frame->commands);
    EXPECT_TRUE(site.GetKeyboardTips().empty());
    EXPECT_EQ(0, beeps);
}

TEST_F(RibbonKeyTips, FTenShowsTheTabTipsAndRightSelectsTheNextTab)
{
    // F10 reaches the ribbon as the frame's SC_KEYMENU, as Alt does.
    PressKey(VK_F10);
    ASSERT_TRUE(TipsOfLevel(1));
    EXPECT_EQ((Texts{L"M", L"S", L"F"}), Shown());
    EXPECT_TRUE(ribbon->IsTrackingMode());
    EXPECT_EQ(ribbon->GetTab(0), ribbon->GetSelectedTab());

    PressKey(VK_RIGHT);
    EXPECT_TRUE(PumpUntil([&] { return ribbon->GetSelectedTab() == ribbon->GetTab(1); }, 2000));
    // Moving by arrows ends the tips but not the tracking.
    EXPECT_TRUE(site.GetKeyboardTips().empty());
    EXPECT_TRUE(ribbon->IsTrackingMode());
    PressKey(VK_LEFT);
    EXPECT_TRUE(PumpUntil([&] { return ribbon->GetSelectedTab() == ribbon->GetTab(0); }, 2000));

    // Down enters the tab's groups, Tab walks on through their controls.
    auto hotId = [&] {
        CKitControl* hot = ribbon->GetControl(ribbon->GetHotIndex());
        return hot != nullptr ? hot->GetId() : 0;
    };
    PressKey(VK_DOWN);
    EXPECT_TRUE(PumpUntil([&] { return hotId() == 4901; }, 2000)) << hotId();
    PressKey(VK_TAB);
    EXPECT_TRUE(PumpUntil([&] { return hotId() == 5001; }, 2000)) << hotId();
    PressKey(VK_TAB);
    EXPECT_TRUE(PumpUntil([&] { return hotId() == 5002; }, 2000)) << hotId();
    EXPECT_TRUE(frame->commands.empty());

    PressKey(VK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return !ribbon->IsTrackingMode(); }, 2000));
    EXPECT_EQ(frame->m_hWnd, ::GetFocus());
}

// The tips as they first show are what a fresh paint of the frame and every
// tip shows: each tip lies above the ribbon, at its place and size, with
// nothing of the ribbon's earlier picture left in or around it; at both
// levels.
TEST_F(RibbonKeyTips, TipsFirstShownAreWhatAFreshPaintShows)
{
    CRect area;
    frame->GetWindowRect(&area);
    area.InflateRect(0, 0, 0, 40);  // tips hang below the ribbon's controls
    auto screen = [&] {
        testsupport::PumpMessages();
        const testsupport::WindowPixels desktop = testsupport::CaptureClient(::GetDesktopWindow());
        std::vector<uint32_t> rgb;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                rgb.push_back(desktop.At(x, y));
        return rgb;
    };
    auto aboveTheFrame = [&](HWND tip) {
        for (HWND below = ::GetWindow(tip, GW_HWNDNEXT); below != nullptr; below = ::GetWindow(below, GW_HWNDNEXT))
            if (below == frame->m_hWnd)
                return true;
        return false;
    };
    for (const wchar_t* keys : {L"", L"S"}) {
        if (*keys == 0)
            PressKey(VK_MENU);
        else
            Type(keys);
        ASSERT_TRUE(TipsOfLevel(*keys == 0 ? 1 : 2));
        ASSERT_FALSE(Shown().empty());
        const std::vector<uint32_t> first = screen();
        for (CKitCommandBarKeyboardTip* tip : site.GetKeyboardTips()) {
            if (tip->GetSafeHwnd() == nullptr || !::IsWindowVisible(tip->GetSafeHwnd()))
                continue;  // a tip of a control out of sight
            EXPECT_TRUE(aboveTheFrame(tip->GetSafeHwnd())) << tip->GetTipText().GetString();
            ::RedrawWindow(tip->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
        }
        // The ribbon draws itself whole again, not from the picture it keeps.
        ribbon->Redraw();
        ::RedrawWindow(frame->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        EXPECT_TRUE(first == screen()) << "level of keys \"" << testing::PrintToString(std::wstring(keys)) << "\"";
    }
}

} // namespace
