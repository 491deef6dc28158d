// ribbon_tips_fixture.h: what the ribbon keyboard-tip tests with real keys
// share — a frame that records its commands, a site that shows keyboard
// tips and counts beeps, a ribbon the derived fixture fills (Populate) and
// whose window is then made, the pointer parked off it, the frame focused.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/FrameWnd.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/toolkit/ribbon/command_frame.h"
#include "toolkit/controls/KitMaskEdit.h"  // the message-beep seam
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitKeyboardTips.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/ribbon/KitRibbonBar.h"

namespace ribbontips {

using Texts = std::vector<std::wstring>;

using ribbontest::CommandFrame;

inline int beeps = 0;

class RibbonTipsFixture : public testing::Test {
protected:
    // Adds the ribbon's system button, tabs, groups and controls.
    virtual void Populate() = 0;

    void SetUp() override
    {
        beeps = 0;
        previousBeep = KitSetMessageBeepProc([](UINT) -> BOOL {
            ++beeps;
            return TRUE;
        });
        site.SetPaintManager(CKitPaintManager::CreateTheme(0));
        site.GetOptions()->bShowKeyboardTips = TRUE;
        site.GetOptions()->bDisableCommandIfNoHandler = FALSE;
        ASSERT_TRUE(frame->Create(nullptr, L"ribbon tips", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
            CRect(40, 40, 840, 440)));
        site.SetSiteWindow(frame);
        ribbon->SetSite(&site);
        ribbon->SetPositionValue(barTop);
        Populate();
        ASSERT_TRUE(ribbon->CreateToolBarWindow(frame, FALSE));
        frame->RecalcLayout();
        testsupport::PlacePointer(frame->m_hWnd, {700, 380});
        ::SetForegroundWindow(frame->m_hWnd);
        ::SetFocus(frame->m_hWnd);
        testsupport::PumpMessages();
    }
    void TearDown() override
    {
        site.HideKeyboardTips();
        KitSetMessageBeepProc(previousBeep);
        if (ribbon->GetSafeHwnd() != nullptr)
            ribbon->DestroyWindow();
        ribbon->InternalRelease();
        frame->DestroyWindow();
    }
    // The texts of the tips on screen.
    Texts Shown() const
    {
        Texts texts;
        for (CKitCommandBarKeyboardTip* tip : site.GetKeyboardTips())
            if (tip->GetSafeHwnd() != nullptr && ::IsWindowVisible(tip->GetSafeHwnd()))
                texts.push_back(tip->GetTipText().GetString());
        return texts;
    }

    CKitCommandBarSite site;
    CommandFrame* frame = new CommandFrame();
    CKitRibbonBar* ribbon = new CKitRibbonBar();
    KitMessageBeepProc previousBeep = nullptr;
};

} // namespace ribbontips
