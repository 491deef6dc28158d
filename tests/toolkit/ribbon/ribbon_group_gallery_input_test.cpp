// A gallery in a ribbon group driven with the real pointer and keys: its
// down button scrolls a row; its popup button opens the popup gallery (over
// the gallery, with the same entries; below it once folded into a button)
// whose entry runs the command; the arrows reach it from the next group and
// Enter opens its popup to choose by keyboard; its keyboard tip (at its
// right edge above the caption) opens the popup. A collapsed group's popup
// lights its group under the pointer, and so does a minimized ribbon's tab
// popup, whose tips open its collapsed groups. The tests move the pointer,
// type and keep popups open (which a window of a test beside could close by
// taking the activation): they run alone.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/ribbon/group_gallery_fixture.h"
#include "toolkit/commandbars/KitKeyboardTips.h"
#include "toolkit/ribbon/KitRibbonControlTab.h"
#include "toolkit/ribbon/KitRibbonGroupPopup.h"
#include "toolkit/ribbon/KitRibbonTabPopup.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"

using namespace groupgallerytest;
using namespace testsupport;

namespace {

class GroupGalleryInput : public GroupGalleryTest {
protected:
    void SetUp() override
    {
        GroupGalleryTest::SetUp();
        Show();
        PlacePointer(frame->m_hWnd, {700, 380});
        ::SetForegroundWindow(frame->m_hWnd);
        ::SetFocus(frame->m_hWnd);
        PumpMessages();
    }
    CKitControlGallery* PopupGallery() const
    {
        return dynamic_cast<CKitControlGallery*>(gallery->GetCommandBar()->GetControl(0));
    }
    bool PopupShown() const
    {
        CKitCommandBar* popup = gallery->GetCommandBar();
        return popup->GetSafeHwnd() != nullptr && popup->IsWindowVisible();
    }
};

}  // namespace

TEST_F(GroupGalleryInput, TheDownButtonScrollsARowAndThePopupButtonOpensTheGalleryToChooseFrom)
{
    const CRect rc = gallery->GetRect();
    const CPoint down(rc.right - 8, rc.top + 19 + 9);
    MouseClickInOneGo(ribbon->m_hWnd, down);
    ASSERT_TRUE(PumpUntil([&] { return gallery->GetScrollOffset() == kEntryHeight; }, 3000))
        << gallery->GetScrollOffset();
    PumpMessages();
    ribbon->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const WindowPixels pixels = CaptureClient(ribbon->m_hWnd);
    const CRect items = gallery->GetItemsRect();
    EXPECT_EQ(pixels.ColorAt(items.left + 5, items.top + 5), EntryColor(3));

    // The popup button, below the two scroll buttons.
    MouseClick(ribbon->m_hWnd, CPoint(rc.right - 8, rc.bottom - 6));
    ASSERT_TRUE(PumpUntil([&] { return PopupShown(); }, 3000));
    CKitControlGallery* big = PopupGallery();
    CKitCommandBar* popup = gallery->GetCommandBar();
    SaveScreenshot(popup->m_hWnd, "ribbon_group_gallery_popup_opened");
    MouseClick(popup->m_hWnd, big->GetItemDrawRect(7).CenterPoint());
    ASSERT_TRUE(PumpUntil([&] { return !frame->commands.empty(); }, 3000));
    EXPECT_EQ(frame->commands, (std::vector<UINT>{kGalleryId}));
    EXPECT_FALSE(PopupShown());
}

TEST_F(GroupGalleryInput, TheArrowsReachTheGalleryAndEnterOpensItsPopupToChooseByKeyboard)
{
    CKitControl* paste = Group(0)->GetAt(0);
    ribbon->SetTrackingMode(trackingOn, FALSE, TRUE);
    ribbon->SetHotIndex(paste->GetIndex(), TRUE);
    PumpMessages();
    // Right from the clipboard's column: the gallery, with no entry chosen
    // (the keyboard opens its popup to choose).
    PressKey(VK_RIGHT);
    ASSERT_TRUE(PumpUntil([&] { return ribbon->GetHotIndex() == gallery->GetIndex(); }, 2000));
    EXPECT_EQ(gallery->GetHotItem(), -1);
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return PopupShown(); }, 2000));
    CKitControlGallery* big = PopupGallery();
    ASSERT_TRUE(PumpUntil([&] { return big->GetHotItem() == 0; }, 2000)) << big->GetHotItem();
    // In the popup the arrows walk the entries, five to a row.
    PressKey(VK_RIGHT);
    ASSERT_TRUE(PumpUntil([&] { return big->GetHotItem() == 1; }, 2000)) << big->GetHotItem();
    PressKey(VK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return big->GetHotItem() == 6; }, 2000)) << big->GetHotItem();
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return !frame->commands.empty(); }, 2000));
    EXPECT_EQ(frame->commands, (std::vector<UINT>{kGalleryId}));
    EXPECT_FALSE(PopupShown());
}

TEST_F(GroupGalleryInput, ThePopupOpensOverTheGalleryWithTheSameEntries)
{
    ribbon->SetTrackingMode(trackingOn, FALSE, FALSE);
    ASSERT_TRUE(ribbon->SetPopupedIndex(gallery->GetIndex(), FALSE));
    ASSERT_TRUE(PumpUntil([&] { return PopupShown(); }, 2000));
    CKitCommandBar* popup = gallery->GetCommandBar();
    CRect rcGallery = gallery->GetRect();
    ribbon->ClientToScreen(&rcGallery);
    CRect rcPopup;
    popup->GetWindowRect(&rcPopup);
    // It opens over the gallery, from its top-left corner.
    EXPECT_EQ(rcPopup.top, rcGallery.top);
    EXPECT_NEAR(rcPopup.left, rcGallery.left - 1, 1);
    EXPECT_GT(rcPopup.Width(), rcGallery.Width());
    // Its gallery shows the same entries, five to a row.
    CKitControlGallery* big = PopupGallery();
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->GetItemCount(), kEntries);
    PumpMessages();
    popup->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    SaveScreenshot(popup->m_hWnd, "ribbon_group_gallery_popup");
    const WindowPixels pixels = CaptureClient(popup->m_hWnd);
    for (int i : {0, 4, 5, 11}) {
        const CPoint c = big->GetItemDrawRect(i).CenterPoint();
        EXPECT_EQ(pixels.ColorAt(c.x, c.y), EntryColor(i)) << i;
    }
    EXPECT_EQ(big->GetItemDrawRect(5).top, big->GetItemDrawRect(0).bottom);
}

TEST_F(GroupGalleryInput, TheGallerysKeyboardTipSitsAtItsRightAboveTheCaptionAndOpensItsPopup)
{
    PressKey(VK_MENU);
    ASSERT_TRUE(PumpUntil([&] { return site.GetKeyboardTipLevel(ribbon) == 1; }, 2000));
    PressKey('H');
    ASSERT_TRUE(PumpUntil([&] { return site.GetKeyboardTipLevel(ribbon) == 2; }, 2000));
    CKitCommandBarKeyboardTip* tip = nullptr;
    for (CKitCommandBarKeyboardTip* each : site.GetKeyboardTips())
        if (each->GetOwner() == gallery)
            tip = each;
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(tip->IsTipVisible());
    ASSERT_NE(tip->GetSafeHwnd(), nullptr);
    CRect rcTip;
    tip->GetWindowRect(&rcTip);
    ribbon->ScreenToClient(&rcTip);
    const int caption = site.GetPaintManager()->GetRibbonPaintManager()->GetGroupCaptionHeight();
    const int cap = styles->GetRect().bottom - caption + 2;
    EXPECT_NEAR(rcTip.CenterPoint().x, gallery->GetRect().right, 1);
    EXPECT_NEAR(rcTip.CenterPoint().y, cap - 2, 1);
    // Typing it opens the gallery's popup, its first entry chosen.
    const CString text = tip->GetTipText();
    for (int i = 0; i < text.GetLength(); ++i)
        PressKey(static_cast<WORD>(text[i]));
    ASSERT_TRUE(PumpUntil([&] { return PopupShown(); }, 2000));
    CKitControlGallery* big = PopupGallery();
    EXPECT_TRUE(PumpUntil([&] { return big->GetHotItem() == 0; }, 2000)) << big->GetHotItem();
    PumpMessages();
    EXPECT_TRUE(PopupShown());
}

TEST_F(GroupGalleryInput, ACollapsedGroupsPopupLightsItsGroupUnderThePointer)
{
    CKitRibbonGroup* windows = Group(2);
    for (int width = 800; width > 150 && !windows->IsReduced(); width -= 10)
        SetWidth(width);
    ASSERT_TRUE(windows->IsReduced());
    CKitRibbonGroupControlPopup* button = windows->GetControlGroupPopup();
    MouseClick(ribbon->m_hWnd, button->GetRect().CenterPoint());
    CKitRibbonGroupPopupToolBar* popup = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        popup = dynamic_cast<CKitRibbonGroupPopupToolBar*>(button->GetCommandBar());
        return popup != nullptr && popup->GetSafeHwnd() != nullptr && popup->IsWindowVisible();
    }, 2000));
    CKitRibbonGroup* copy = popup->GetGroup();
    EXPECT_FALSE(copy->IsHotGroup());
    // Over the caption (no control there): the copy is the hot group.
    MouseMove(popup->m_hWnd, copy->GetCaptionRect().CenterPoint());
    EXPECT_TRUE(PumpUntil([&] { return copy->IsHotGroup() != FALSE; }, 2000));
    // Leaving the popup: no hot group.
    MouseMove(frame->m_hWnd, CPoint(700, 380));
    EXPECT_TRUE(PumpUntil([&] { return copy->IsHotGroup() == FALSE; }, 2000));
}

TEST_F(GroupGalleryInput, AMinimizedRibbonsTabPopupLightsItsGroupsAndOpensCollapsedOnesFromTheirTips)
{
    // Narrow enough that the windows group collapses, in the tab popup too.
    CKitRibbonGroup* windows = Group(2);
    for (int width = 800; width > 150 && !windows->IsReduced(); width -= 10)
        SetWidth(width);
    ASSERT_TRUE(windows->IsReduced());
    ribbon->SetRibbonMinimized(TRUE);
    frame->RecalcLayout();
    PumpMessages();
    MouseClick(ribbon->m_hWnd, ribbon->GetTab(0)->GetRect().CenterPoint());
    CKitRibbonTabPopupToolBar* popup = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        popup = dynamic_cast<CKitRibbonTabPopupToolBar*>(ribbon->GetControlTab()->GetCommandBar());
        return popup != nullptr && popup->GetSafeHwnd() != nullptr && popup->IsWindowVisible();
    }, 2000));
    CKitRibbonGroups* copies = popup->GetTab()->GetGroups();
    ASSERT_TRUE(copies->GetAt(2)->IsReduced());

    // The group under the pointer lights.
    CKitRibbonGroup* clipboard = copies->GetAt(0);
    MouseMove(popup->m_hWnd, clipboard->GetCaptionRect().CenterPoint());
    EXPECT_TRUE(PumpUntil([&] { return clipboard->IsHotGroup() != FALSE; }, 2000));

    // The tip of a control hidden in the collapsed copy opens that group's
    // popup from the tab popup and runs the control there.
    site.ShowKeyboardTips(popup, 1);
    CKitCommandBarKeyboardTip* tip = nullptr;
    for (CKitCommandBarKeyboardTip* each : site.GetKeyboardTips())
        if (auto* control = dynamic_cast<CKitControl*>(each->GetOwner()); control != nullptr && control->GetId() == 5202)
            tip = each;
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->IsTipVisible());
    const CString text = tip->GetTipText();
    for (int i = 0; i < text.GetLength(); ++i)
        PressKey(static_cast<WORD>(text[i]));
    ASSERT_TRUE(PumpUntil([&] { return !frame->commands.empty(); }, 3000));
    EXPECT_EQ(frame->commands, (std::vector<UINT>{5202}));
    // It ran from the group's popup (made only when opened), not hidden.
    CKitCommandBar* opened = copies->GetAt(2)->GetControlGroupPopup()->GetCommandBar();
    EXPECT_NE(dynamic_cast<CKitRibbonGroupPopupToolBar*>(opened), nullptr);
}

TEST_F(GroupGalleryInput, FoldedIntoAButtonTheGalleryOpensItsPopupBelowIt)
{
    for (int width = 800; width > 150 && !gallery->IsShownAsButton(); width -= 5)
        SetWidth(width);
    ASSERT_TRUE(gallery->IsShownAsButton());
    ASSERT_FALSE(styles->IsReduced());
    MouseClick(ribbon->m_hWnd, gallery->GetRect().CenterPoint());
    ASSERT_TRUE(PumpUntil([&] { return PopupShown(); }, 2000));
    CRect rcButton = gallery->GetRect();
    ribbon->ClientToScreen(&rcButton);
    CRect rcPopup;
    gallery->GetCommandBar()->GetWindowRect(&rcPopup);
    EXPECT_GE(rcPopup.top, rcButton.bottom - 1);
    EXPECT_EQ(PopupGallery()->GetItemCount(), kEntries);
}
