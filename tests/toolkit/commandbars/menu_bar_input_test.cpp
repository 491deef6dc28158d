// The menu bar under real keys: Alt pressed and released alone puts the bar
// into keyboard tracking with its first item hot; the arrows move along it
// and Escape leaves; Shift+Alt does not enter it.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/toolkit/commandbars/menu_bar_fixture.h"

namespace {

using namespace menubartest;

void ShiftAlt()
{
    INPUT keys[4] = {};
    const WORD order[4] = {VK_SHIFT, VK_MENU, VK_MENU, VK_SHIFT};
    for (int i = 0; i < 4; ++i) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = order[i];
        keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    ::SendInput(4, keys, sizeof(INPUT));
}

TEST_F(MenuBarTest, TheAltKeyAloneEntersTrackingOnTheFirstItem)
{
    Load();
    testsupport::PressKey(VK_MENU);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return bar->IsTrackingMode(); }, 3000));
    EXPECT_EQ(0, bar->GetHotIndex());
    EXPECT_TRUE(frame->keyMenus.empty());  // the bar took it

    testsupport::PressKey(VK_RIGHT);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return bar->GetHotIndex() == 1; }, 3000));
    testsupport::PressKey(VK_ESCAPE);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return !bar->IsTrackingMode(); }, 3000));

    // With Shift held the key is the frame's.
    ShiftAlt();
    testsupport::PumpUntil([&] { return !frame->keyMenus.empty() || bar->IsTrackingMode(); }, 3000);
    EXPECT_FALSE(bar->IsTrackingMode());
}

} // namespace
