// The popup of a collapsed group: a copy of the group's own class filling
// the popup inside its borders with the caption in the bottom one, a clone
// (also through a copied popup button) that shows the same group, keyboard
// tips named as on the ribbon of which only the copy's show (another
// group's tip runs nothing from here), and arrows and Enter between the
// copy's controls by where they stand; a popup open when its group goes
// (its tab deleted) closes first. The popups must stay open, which a window of a test
// beside could end by taking the activation: the tests run alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "tests/support/freed_memory_trap.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/ribbon/group_gallery_fixture.h"
#include "toolkit/commandbars/KitKeyboardTips.h"
#include "toolkit/controls/KitMaskEdit.h"
#include "toolkit/ribbon/KitRibbonControlTab.h"
#include "toolkit/ribbon/KitRibbonGroupPopup.h"
#include "toolkit/ribbon/KitRibbonQuickAccess.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"

using namespace groupgallerytest;

// A group class of the application's own: the popup's copy is one too.
class ScenesGroup : public CKitRibbonGroup {
    DECLARE_DYNCREATE(ScenesGroup)
};
IMPLEMENT_DYNCREATE(ScenesGroup, CKitRibbonGroup)

namespace {

int beeps = 0;

class GroupPopupTest : public GroupGalleryTest {
protected:
    void SetUp() override
    {
        GroupGalleryTest::SetUp();
        scenes = new ScenesGroup();
        home->GetGroups()->InsertAt(home->GetGroups()->GetCount(), scenes);
        scenes->SetCaption(L"Scenes");
        scenes->SetId(103);
        scenes->Add(ControlTypeButton, 5301, L"Recall");
        scenes->Add(ControlTypeButton, 5302, L"Store");
        scenes->Add(ControlTypeButton, 5303, L"Copy scene");  // named beside "Copy"
        scenes->Add(ControlTypeButton, 5304, L"Tour");         // a second column
        beeps = 0;
        previousBeep = KitSetMessageBeepProc([](UINT) -> BOOL {
            ++beeps;
            return TRUE;
        });
    }
    void TearDown() override
    {
        GroupGalleryTest::TearDown();
        KitSetMessageBeepProc(previousBeep);
    }
    // Narrows the ribbon until the scenes group collapses and opens its popup.
    CKitRibbonGroupPopupToolBar* OpenScenes(BOOL keyboard)
    {
        for (int width = 800; width > 150 && !scenes->IsReduced(); width -= 10)
            SetWidth(width);
        EXPECT_TRUE(scenes->IsReduced());
        CKitRibbonGroupControlPopup* button = scenes->GetControlGroupPopup();
        ribbon->SetTrackingMode(trackingOn, FALSE, keyboard);
        EXPECT_TRUE(ribbon->SetPopupedIndex(button->GetIndex(), keyboard));
        testsupport::PumpMessages();
        return dynamic_cast<CKitRibbonGroupPopupToolBar*>(button->GetCommandBar());
    }
    int CaptionHeight() const { return site.GetPaintManager()->GetRibbonPaintManager()->GetGroupCaptionHeight(); }
    std::map<int, std::wstring> TipTexts(bool visibleOnly) const
    {
        std::map<int, std::wstring> texts;
        for (CKitCommandBarKeyboardTip* tip : site.GetKeyboardTips())
            if (auto* control = dynamic_cast<CKitControl*>(tip->GetOwner()))
                if (!visibleOnly || tip->IsTipVisible())
                    texts[control->GetId()] = tip->GetTipText().GetString();
        return texts;
    }

    ScenesGroup* scenes = nullptr;
    KitMessageBeepProc previousBeep = nullptr;
};

}  // namespace

TEST_F(GroupPopupTest, ItHoldsACopyOfTheGroupsClassFillingItInsideItsBorders)
{
    Show();
    CKitRibbonGroupPopupToolBar* popup = OpenScenes(FALSE);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetSafeHwnd(), nullptr);
    EXPECT_STREQ(popup->GetRuntimeClass()->m_lpszClassName, "CKitRibbonGroupPopupToolBar");
    CKitRibbonGroup* copy = popup->GetGroup();
    EXPECT_TRUE(copy->IsKindOf(RUNTIME_CLASS(ScenesGroup)));
    EXPECT_EQ(copy->GetParentTab(), home);
    EXPECT_FALSE(copy->IsReduced());
    // Borders (2, 2, 3, caption + 1): the caption is in the bottom one.
    EXPECT_EQ(popup->GetBorders(), CRect(2, 2, 3, CaptionHeight() + 1));
    CRect client;
    popup->GetClientRect(&client);
    EXPECT_EQ(client.Height(), ribbon->GetGroupHeight() - 7);
    EXPECT_EQ(copy->GetRect(), client);
    EXPECT_EQ(copy->GetCaptionRect().bottom, client.bottom);
    ASSERT_EQ(copy->GetCount(), 4);
    for (int i = 0; i < copy->GetCount(); ++i) {
        SCOPED_TRACE(i);
        CKitControl* control = copy->GetAt(i);
        const CRect rc = control->GetRect();
        EXPECT_EQ(control->GetParent(), popup);
        EXPECT_TRUE(control->IsVisible());
        EXPECT_GE(rc.left, 2);
        EXPECT_GE(rc.top, 2);
        EXPECT_LE(rc.right, client.right - 3);
        EXPECT_LE(rc.bottom, client.bottom - (CaptionHeight() + 1));
    }
    testsupport::SaveScreenshot(popup->GetSafeHwnd(), "ribbon_group_popup_scenes");
}

TEST_F(GroupPopupTest, AClonedPopupAndACopiedPopupButtonShowTheSameGroup)
{
    Show();
    CKitRibbonGroupPopupToolBar* popup = OpenScenes(FALSE);
    ASSERT_NE(popup, nullptr);
    ribbon->SetTrackingMode(trackingOff, TRUE, FALSE);
    testsupport::PumpMessages();

    CKitCommandBar* cloned = popup->Clone(TRUE);
    auto* clone = dynamic_cast<CKitRibbonGroupPopupToolBar*>(cloned);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetSourceGroup(), scenes);
    EXPECT_EQ(clone->GetSite(), &site);
    ASSERT_NE(clone->GetGroup(), popup->GetGroup());
    ASSERT_EQ(clone->GetGroup()->GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        CKitControl* control = clone->GetGroup()->GetAt(i);
        EXPECT_EQ(control->GetId(), 5301 + i);
        EXPECT_EQ(control->GetParent(), clone);
        EXPECT_EQ(control->GetRibbonGroup(), clone->GetGroup());
    }
    cloned->InternalRelease();
    // The original is untouched.
    EXPECT_EQ(popup->GetGroup()->GetAt(0)->GetParent(), popup);

    // A popup button copied with its popup (as the quick access bar copies
    // controls) stands for the same group, and keeps none of the source's
    // popup: its own opening makes one.
    CKitControl* copied = ribbon->GetQuickAccessControls()->AddClone(scenes->GetControlGroupPopup(), -1, TRUE);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(static_cast<CKitRibbonGroupControlPopup*>(copied)->GetGroup(), scenes);
    EXPECT_EQ(dynamic_cast<CKitRibbonGroupPopupToolBar*>(copied->GetCommandBar()), nullptr);
    ribbon->GetQuickAccessControls()->Remove(copied);
}

TEST_F(GroupPopupTest, ItsTipsAreTheRibbonsOnlyTheCopysShowAndAnotherGroupsRunsNothing)
{
    Show();
    ::SetForegroundWindow(frame->m_hWnd);
    // The tips the ribbon gives the tab's group controls while all show.
    ribbon->SetTrackingMode(trackingOn, FALSE, TRUE);
    site.ShowKeyboardTips(ribbon, 2);
    const std::map<int, std::wstring> onRibbon = TipTexts(true);
    ASSERT_EQ(onRibbon.count(5301), 1u);
    site.HideKeyboardTips();
    ribbon->SetTrackingMode(trackingOff, TRUE, FALSE);

    CKitRibbonGroupPopupToolBar* popup = OpenScenes(TRUE);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->GetSafeHwnd() != nullptr && popup->IsWindowVisible());
    site.ShowKeyboardTips(popup, 1);
    const std::map<int, std::wstring> shown = TipTexts(true);
    EXPECT_EQ(shown, (std::map<int, std::wstring>{{5301, onRibbon.at(5301)}, {5302, onRibbon.at(5302)},
                         {5303, onRibbon.at(5303)}, {5304, onRibbon.at(5304)}}));
    for (CKitCommandBarKeyboardTip* tip : site.GetKeyboardTips())
        if (tip->IsTipVisible())
            EXPECT_EQ(static_cast<CKitControl*>(tip->GetOwner())->GetParent(), popup);
    // Another group's tip (Paste, on the ribbon) names only: typing it beeps
    // and runs nothing.
    const std::wstring paste = TipTexts(false).at(5001);
    for (wchar_t ch : paste)
        popup->FilterKeyboardTips(static_cast<UINT>(ch));
    testsupport::PumpMessages();
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(frame->commands.empty());
}

TEST_F(GroupPopupTest, ArrowsMoveBetweenTheCopysControlsAndEnterRunsOne)
{
    Show();
    testsupport::PlacePointer(frame->m_hWnd, {700, 380});
    ::SetForegroundWindow(frame->m_hWnd);
    ::SetFocus(frame->m_hWnd);
    CKitRibbonGroupPopupToolBar* popup = OpenScenes(TRUE);
    ASSERT_NE(popup, nullptr);
    CKitRibbonGroup* copy = popup->GetGroup();
    auto hotIs = [&](int i) {
        return testsupport::PumpUntil([&] { return popup->GetControl(popup->GetHotIndex()) == copy->GetAt(i); }, 2000);
    };
    ASSERT_TRUE(hotIs(0));
    // Three buttons in one column, the fourth beside the first: the arrows
    // go by where the controls stand, not by their order.
    ASSERT_EQ(copy->GetAt(0)->GetRect().left, copy->GetAt(2)->GetRect().left);
    ASSERT_EQ(copy->GetAt(0)->GetRect().top, copy->GetAt(3)->GetRect().top);
    testsupport::PressKey(VK_RIGHT);
    EXPECT_TRUE(hotIs(3));
    testsupport::PressKey(VK_LEFT);
    EXPECT_TRUE(hotIs(0));
    testsupport::PressKey(VK_DOWN);
    EXPECT_TRUE(hotIs(1));
    testsupport::PressKey(VK_DOWN);
    EXPECT_TRUE(hotIs(2));
    testsupport::PressKey(VK_UP);
    EXPECT_TRUE(hotIs(1));
    testsupport::PressKey(VK_RETURN);
    testsupport::PumpUntil([&] { return !frame->commands.empty(); }, 2000);
    EXPECT_EQ(frame->commands, (std::vector<UINT>{5302}));
}

namespace {

// The tabs and groups are made in the trap: a read of them once they are
// gone ends the program.
class GroupPopupOfAGoneGroup : public GroupPopupTest {
protected:
    void SetUp() override
    {
        trap.emplace();
        GroupPopupTest::SetUp();
    }
    void TearDown() override
    {
        GroupPopupTest::TearDown();
        trap.reset();
    }
    // Opens the scenes group's popup through its own button or through a
    // copy of it on the quick access bar, then deletes the group's tab.
    void OpenAndDeleteTheTab(bool quickAccessCopy)
    {
        Show();
        CKitControl* opener = scenes->GetControlGroupPopup();
        CKitRibbonGroupPopupToolBar* popup = nullptr;
        if (quickAccessCopy) {
            opener = ribbon->GetQuickAccessControls()->AddClone(opener, -1, TRUE);
            ASSERT_NE(opener, nullptr);
            SetWidth(800);
            ribbon->SetTrackingMode(trackingOn, FALSE, FALSE);
            ASSERT_TRUE(ribbon->SetPopupedIndex(opener->GetIndex()));
            testsupport::PumpMessages();
            popup = dynamic_cast<CKitRibbonGroupPopupToolBar*>(opener->GetCommandBar());
        } else {
            popup = OpenScenes(FALSE);
        }
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->GetSourceGroup(), scenes);
        HWND popupWindow = popup->GetSafeHwnd();
        ASSERT_TRUE(::IsWindowVisible(popupWindow));

        ASSERT_TRUE(ribbon->GetControlTab()->DeleteItem(0));
        scenes = nullptr;
        // Were it still open, it would paint now, and could show its tips.
        if (::IsWindow(popupWindow))
            ::RedrawWindow(popupWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        testsupport::PumpMessages();
        if (::IsWindowVisible(popupWindow))
            site.ShowKeyboardTips(popup, 1);
        EXPECT_FALSE(::IsWindowVisible(popupWindow));
        EXPECT_EQ(ribbon->GetPopupedIndex(), -1);
        if (quickAccessCopy) {
            ASSERT_EQ(ribbon->GetQuickAccessControls()->IndexOf(opener), 0);
            ribbon->SetTrackingMode(trackingOn, FALSE, FALSE);
            EXPECT_FALSE(ribbon->SetPopupedIndex(opener->GetIndex())) << "nothing to open";
            ribbon->SetTrackingMode(trackingOff, TRUE, FALSE);
        }
    }

    std::optional<testsupport::FreedMemoryTrap> trap;
};

}  // namespace

// The popup draws (and names its tips) through the group's tab and
// collection: deleting the tab while it is open closes it first, whether
// the group's own button opened it or a copy of the button on the quick
// access bar did (the copy stays, and opens nothing).
TEST_F(GroupPopupOfAGoneGroup, DeletingItsTabClosesThePopupOfTheGroupsButton)
{
    OpenAndDeleteTheTab(false);
}

TEST_F(GroupPopupOfAGoneGroup, DeletingItsTabClosesThePopupOfAQuickAccessCopy)
{
    OpenAndDeleteTheTab(true);
}
