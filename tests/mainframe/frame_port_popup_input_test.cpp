// The source tree's port pop-up in the main window, against the emulator's
// 2 x 2 wall, under the real pointer: it stays while the pointer rests on
// its port and goes when the tree no longer shows that port — the
// navigation pane shows its next page, the ribbon's next tab hides the
// source pane, the pointer goes to the wall view and clicks there, the
// pinned-away pane slides out. The frame around the tree
// stays up all the while. It drives the shared pointer: it runs alone.
#include "mainframe/MainFrm.h"
#include "mainframe/WindowAccessors.h"
#include "porttree/PortHelpText.h"
#include "startup/InitialManager.h"
#include "tests/mainframe/frame_fixture.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonFacadeAdapter.h"
#include "toolkit/ribbon/KitRibbonTab.h"
#include "wall/GridView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using testsupport::PumpFor;
using testsupport::PumpUntil;

class FramePortPopupInputTest : public frametest::FrameTest {
protected:
    FramePortPopupInputTest() : FrameTest("OrvantaPortPopup.") {}

    void SetUp() override
    {
        FrameTest::SetUp();
        UseWallDevice();
        ConnectTcp();
        frame = OpenFrame();
        ASSERT_NE(nullptr, frame);
        ASSERT_TRUE(PlaceAndReadOut(frame));
        CZelTreeCtrl& tree = frame->GetSourceTree();
        // The read-out fills the tree; its pop-ups get their windows at idle.
        ASSERT_TRUE(PumpUntil(
            [&] {
                return tree.GetCount() > 1 && tree.m_portPopups.GetSize() > 1 && tree.m_portPopups[1] != nullptr
                    && tree.m_portPopups[1]->m_hWnd != nullptr;
            },
            10000))
            << "the source tree's pop-ups";
        PumpFor(200);
    }

    void TearDown() override
    {
        testsupport::ParkPointer();
        FrameTest::TearDown();
    }

    // The second source's label, in the tree's client coordinates.
    CPoint SecondSource()
    {
        CZelTreeCtrl& tree = frame->GetSourceTree();
        HTREEITEM item = tree.GetNextSiblingItem(tree.GetRootItem());
        CRect label;
        EXPECT_TRUE(tree.GetItemRect(item, &label, TRUE));
        return label.CenterPoint();
    }

    // The pointer rests on the second source: its pop-up shows and stays.
    CPortHelpText* HoverSecondSource(int nudge = 0)
    {
        CZelTreeCtrl& tree = frame->GetSourceTree();
        testsupport::MouseMove(tree.m_hWnd, SecondSource() + CPoint(nudge, 0));
        CPortHelpText* popup = tree.m_portPopups[1];
        EXPECT_TRUE(PumpUntil([popup] { return popup->IsWindowVisible() != FALSE; }, 2000)) << "shown on hover";
        // Resting on the port, the pop-up stays past several looks of its watch.
        PumpFor(500);
        EXPECT_TRUE(popup->IsWindowVisible()) << "stays while the pointer rests on its port";
        return popup;
    }

    // A click on one of the ribbon's tabs.
    void ClickTab(int index)
    {
        CKitRibbonBar* ribbon = KitGetFacadeRibbon(frame->GetRibbonBar());
        ASSERT_NE(nullptr, ribbon);
        testsupport::MouseClick(ribbon->m_hWnd, ribbon->GetTab(index)->GetRect().CenterPoint());
        PumpFor(100);
    }

    // A click on one of the navigation (source) pane's page buttons.
    void ClickPage(int index)
    {
        CMFCOutlookBarTabCtrl& pages = frame->GetSourcePane().GetTabs();
        ASSERT_GT(pages.GetTabsNum(), index);
        testsupport::MouseClick(pages.m_hWnd, pages.GetTabButtonRect(index).CenterPoint());
        PumpFor(100);
        ASSERT_EQ(index, pages.GetActiveTab());
    }

    // A point of the wall view away from the panes, in its client coordinates.
    CPoint InTheView()
    {
        CRect client;
        GetGridView()->GetClientRect(&client);
        return CPoint(client.right - 60, client.bottom - 60);
    }

    CMainFrame* frame = nullptr;
};

TEST_F(FramePortPopupInputTest, ThePopUpGoesWhenTheTreeNoLongerShowsItsPort)
{
    struct Case {
        const char* what;
        std::function<void()> act;
        std::function<void()> undo;
    };
    const Case cases[] = {
        {"the navigation pane shows its next page", [this] { ClickPage(1); },
         [this] {
             ClickPage(0);
             ASSERT_TRUE(PumpUntil([&] { return frame->GetSourceTree().IsWindowVisible() != FALSE; }, 2000));
         }},
        {"the ribbon's next tab hides the source pane", [this] { ClickTab(1); },
         [this] {
             ClickTab(0);
             ASSERT_TRUE(PumpUntil([&] { return frame->GetSourceTree().IsWindowVisible() != FALSE; }, 2000));
         }},
        {"the pointer goes to the wall view and clicks there",
         [this] { testsupport::MouseClick(GetGridView()->m_hWnd, InTheView()); }, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPortHelpText* popup = HoverSecondSource();
        ASSERT_TRUE(popup->IsWindowVisible());
        c.act();
        EXPECT_TRUE(frame->IsWindowVisible());
        EXPECT_TRUE(PumpUntil([popup] { return !popup->IsWindowVisible(); }, 1000)) << "still up";
        c.undo();
        // The pointer back on the same port brings it back.
        HoverSecondSource(1);
        testsupport::ParkPointer();
        PumpUntil([popup] { return !popup->IsWindowVisible(); }, 1000);
    }
}

TEST_F(FramePortPopupInputTest, ThePopUpGoesWithThePinnedAwayPaneSlidingOut)
{
    COutlookBar& pane = frame->GetSourcePane();
    testsupport::MouseClick(frame->m_hWnd, CaptionButtonPoint(frame, pane, CDockablePane::ButtonPin));
    PumpFor(100);
    ASSERT_TRUE(pane.IsAutoHideMode());
    CRect tab = frame->GetDockingManager()->GetAutoHideTabRect(&pane);
    ASSERT_FALSE(tab.IsRectEmpty());

    // Hovering the tab slides the pane in; the pointer then rests on a source.
    testsupport::MouseMove(frame->m_hWnd, tab.CenterPoint());
    ASSERT_TRUE(PumpUntil([&] { return pane.IsSlidIn() != FALSE; }, 2000));
    PumpFor(100);
    CPortHelpText* popup = HoverSecondSource();
    ASSERT_TRUE(popup->IsWindowVisible());
    testsupport::SaveScreenshot(frame->m_hWnd, "port_popup_slid_in_pane");

    // Over the view the pane slides away, and the pop-up goes with it.
    testsupport::MouseMove(GetGridView()->m_hWnd, InTheView());
    ASSERT_TRUE(PumpUntil([&] { return pane.IsSlidIn() == FALSE; }, 3000));
    EXPECT_FALSE(popup->IsWindowVisible()) << "up after the pane slid away";
    EXPECT_TRUE(PumpUntil([popup] { return !popup->IsWindowVisible(); }, 1000));
}

} // namespace
