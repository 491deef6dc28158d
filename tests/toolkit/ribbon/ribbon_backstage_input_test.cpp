// The backstage view with a real Escape key, which the keyboard manager's
// hook hands to the view wherever the focus is (the view, or a multi-line
// edit on its page): the view closes and the frame's children show again.
// The test drives the real keyboard: it runs alone.
#include "tests/support/input_driver.h"
#include "tests/toolkit/ribbon/backstage_fixture.h"

using namespace backstagetest;
using namespace testsupport;

namespace {

TEST_F(BackstageTest, ARealEscapeClosesTheViewWhereverTheFocusIs)
{
    info->SetDefaultItem(TRUE);
    HWND edit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN, 10, 10,
        200, 80, page->GetSafeHwnd(), nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    for (bool inEdit : {false, true}) {
        SCOPED_TRACE(inEdit ? "focus in the page's edit" : "focus on the view");
        frame->SetForegroundWindow();
        ASSERT_TRUE(view->Popup(button));
        PumpMessages();
        ASSERT_FALSE(Visible(status));
        if (inEdit)
            ::SetFocus(edit);
        ASSERT_EQ(::GetFocus(), inEdit ? edit : view->GetSafeHwnd());

        PressKey(VK_ESCAPE);
        EXPECT_TRUE(PumpUntil([&] { return view->GetSafeHwnd() == nullptr; }, 2000));
        EXPECT_TRUE(Visible(status));
        EXPECT_TRUE(Visible(bar->GetSafeHwnd()));
        EXPECT_TRUE(Visible(dockTop));
        EXPECT_FALSE(button->IsPopupOpen());
    }
}

} // namespace
