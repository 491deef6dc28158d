// The toolkit tracker's menus under real input (SendInput and the real
// pointer; this program runs alone and places the pointer itself): a click
// on a disabled item and Enter on it choose nothing and the menu stays
// open; a click on an enabled item answers its command without sending it;
// the keyboard reaches the checked item and Enter answers it.
#include "tests/support/input_driver.h"
#include "tests/toolkit/commandbars/popup_menu_fixture.h"
#include "toolkit/commandbars/KitControl.h"

using namespace toolkittest;

namespace {

// Where the pointer rests: outside the owner and every popup of these tests.
const POINT kRestingPointer = {1500, 900};

class PopupMenuTrackerInputTest : public PopupMenuTrackerTest {
protected:
    void SetUp() override
    {
        PopupMenuTrackerTest::SetUp();
        testsupport::PlacePointer(kRestingPointer);
        testsupport::PumpMessages();
    }
    void TearDown() override
    {
        PopupMenuTrackerTest::TearDown();
        testsupport::ParkPointer();
    }
};

// A real click on a control of a shown popup, queued for the popup's loop.
void ClickControl(CKitPopupBar* popup, int index)
{
    testsupport::QueueMouseClick(popup->GetSafeHwnd(), popup->GetControl(index)->GetRect().CenterPoint());
}

TEST_F(PopupMenuTrackerInputTest, ADisabledItemRefusesClickAndEnterAndAnEnabledOneIsAnswered)
{
    HMENU menu = PortLikeMenu();
    CKitPopupBar* popup = nullptr;
    DWORD since = 0;
    PopupScript script;
    script.Add([&] { return (popup = ShownPopup()) != nullptr && popup->GetControlCount() == 6; });
    script.Add([&] {
        ClickControl(popup, 2);
        since = ::GetTickCount();
        return true;
    });
    // The hover makes the disabled item hot; Enter on it chooses nothing either.
    script.Add([&] {
        if (::GetTickCount() - since < 300)
            return false;
        EXPECT_EQ(ShownPopup(), popup) << "the click on the disabled item closed the menu";
        if (ShownPopup() != popup)
            return true;
        EXPECT_EQ(popup->GetHotIndex(), 2);
        testsupport::PressKey(VK_RETURN);
        since = ::GetTickCount();
        return true;
    });
    script.Add([&] {
        if (::GetTickCount() - since < 300)
            return false;
        EXPECT_EQ(ShownPopup(), popup) << "Enter on the disabled item closed the menu";
        if (ShownPopup() == popup)
            ClickControl(popup, 4);
        return true;
    });
    EXPECT_EQ(Track(menu, script), kUnlock);
    testsupport::PumpMessages();
    EXPECT_TRUE(frame->commands.empty()) << "the tracker answers the command, it does not send it";
    ::DestroyMenu(menu);
}

TEST_F(PopupMenuTrackerInputTest, TheKeyboardReachesTheCheckedItemAndEnterAnswersIt)
{
    HMENU menu = PortLikeMenu();
    CKitPopupBar* popup = nullptr;
    std::vector<int> walked;
    PopupScript script;
    script.Add([&] { return (popup = ShownPopup()) != nullptr && popup->GetControlCount() == 6; });
    script.Add([&] {
        if (popup->GetHotIndex() == 3) {
            testsupport::PressKey(VK_RETURN);
            return true;
        }
        walked.push_back(popup->GetHotIndex());
        if (walked.size() > 8)
            return true;
        testsupport::PressKey(VK_DOWN);
        return false;
    });
    EXPECT_EQ(Track(menu, script), kLock);
    EXPECT_LE(walked.size(), 8u) << "Down never reached the checked item";
    ::DestroyMenu(menu);
}

}  // namespace
