// keyboard_tips_fixture.h: what the keyboard-tip tests share — the tracking
// fixture's frame and bar with keyboard tips switched on in the site, the
// toolkit's popup bars, a beep counter, and readers of the shown tips.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/commandbars/tracking_fixture.h"
#include "toolkit/commandbars/KitKeyboardTips.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/CommandBarServices.h"
#include "toolkit/controls/KitMaskEdit.h"

namespace keytiptest {

class KeyboardTipsFixture : public trackingtest::TrackingFixture {
protected:
    void SetUp() override
    {
        TrackingFixture::SetUp();
        site->GetOptions()->bShowKeyboardTips = TRUE;
        // The frame takes every command: menu entries stay enabled.
        site->GetOptions()->bDisableCommandIfNoHandler = FALSE;
        InstallPopupBarFactory();
        beeps = 0;
        previousBeep = KitSetMessageBeepProc([](UINT) -> BOOL {
            ++beeps;
            return TRUE;
        });
    }
    void TearDown() override
    {
        KitSetMessageBeepProc(previousBeep);
        site->HideKeyboardTips();
        TrackingFixture::TearDown();
        SetPopupBarFactory(nullptr);
    }

    // The popup bar of the bar's control at index, filled with buttons
    // (ids from firstId on).
    CKitCommandBar* FillMenu(int index, std::initializer_list<const wchar_t*> captions, int firstId)
    {
        CKitCommandBar* menu = bar->GetControl(index)->GetCommandBar();
        EXPECT_NE(nullptr, menu);
        if (menu == nullptr)
            return nullptr;
        int id = firstId;
        for (const wchar_t* caption : captions)
            menu->GetControls()->Add(ControlTypeButton, id++)->SetCaption(caption);
        return menu;
    }

    std::vector<std::wstring> Texts() const
    {
        std::vector<std::wstring> texts;
        for (CKitCommandBarKeyboardTip* tip : site->GetKeyboardTips())
            texts.push_back(tip->GetTipText().GetString());
        return texts;
    }
    std::vector<HWND> TipWindows() const
    {
        std::vector<HWND> windows;
        for (CKitCommandBarKeyboardTip* tip : site->GetKeyboardTips())
            windows.push_back(tip->GetSafeHwnd());
        return windows;
    }
    static bool AllGone(const std::vector<HWND>& windows)
    {
        for (HWND hWnd : windows)
            if (::IsWindow(hWnd))
                return false;
        return true;
    }

    // What the screen shows in a rectangle (tips are windows of their own,
    // over the bar's).
    static testsupport::WindowPixels ScreenArea(const RECT& rc)
    {
        testsupport::PumpFor(50);
        const testsupport::WindowPixels screen = testsupport::CaptureClient(::GetDesktopWindow());
        testsupport::WindowPixels area;
        area.width = rc.right - rc.left;
        area.height = rc.bottom - rc.top;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                area.rgb.push_back(x >= 0 && y >= 0 && x < screen.width && y < screen.height ? screen.At(x, y) : 0);
        return area;
    }

    static int beeps;
    KitMessageBeepProc previousBeep = nullptr;
};

inline int KeyboardTipsFixture::beeps = 0;

} // namespace keytiptest
