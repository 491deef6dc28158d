// The right button in the main window's port trees under real input
// (SendInput): the item under the pointer is selected and its menu opens;
// with the program's toolkit tracker the menus of a port tree and of a
// window on the wall view are toolkit popups whose entry the keyboard
// chooses, the command arriving.
// It drives the shared pointer, so this program runs alone; each test puts
// the pointer where it needs it.
#include "device/DeviceManagers.h"
#include "device/DeviceModelHost.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "mainframe/MainFrm.h"
#include "mainframe/WindowAccessors.h"
#include "platform/frame/ContextMenuManager.h"
#include "porttree/PortMenuDecision.h"
#include "startup/InitialManager.h"
#include "tests/mainframe/frame_fixture.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/popup_script.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/KitPopupMenuTracker.h"
#include "wall/DrawWndObj.h"
#include "wall/DrawWndPage.h"
#include "wall/GridView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::PumpFor;

// What the menu tracker was asked to show: the entries' texts.
std::vector<std::wstring> g_tracked;
int g_trackCalls = 0;

UINT RecordingTracker(HMENU menu, UINT, int, int, HWND)
{
    ++g_trackCalls;
    g_tracked.clear();
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        wchar_t text[128] = L"";
        ::GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        g_tracked.push_back(text);
    }
    return 0;
}

class FrameReachInputTest : public frametest::FrameTest {
protected:
    FrameReachInputTest() : FrameTest("OrvantaReachInput.") {}

    void SetUp() override
    {
        FrameTest::SetUp();
        UseWallDevice();
        g_tracked.clear();
        g_trackCalls = 0;
        AfxSetPopupTracker(&RecordingTracker);
    }

    void TearDown() override
    {
        AfxSetPopupTracker(nullptr);
        FrameTest::TearDown();
    }
};

TEST_F(FrameReachInputTest, ARightClickOnASourceSelectsItAndOpensItsMenu)
{
    ConnectTcp();
    CMainFrame* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(PlaceAndReadOut(frame));
    PumpFor(100);
    CZelTreeCtrl& tree = frame->GetSourceTree();
    ASSERT_TRUE(tree.IsWindowVisible());
    HTREEITEM first = tree.GetRootItem();
    ASSERT_NE(nullptr, first);
    HTREEITEM second = tree.GetNextSiblingItem(first);
    ASSERT_NE(nullptr, second);
    tree.SelectItem(first);
    tree.EnsureVisible(second);

    CRect label;
    ASSERT_TRUE(tree.GetItemRect(second, &label, TRUE));
    testsupport::MouseRightClick(tree.m_hWnd, label.CenterPoint());
    ASSERT_TRUE(testsupport::PumpUntil([] { return g_trackCalls > 0; }, 3000)) << "no menu opened";
    EXPECT_EQ(1, g_trackCalls);
    EXPECT_EQ(second, tree.GetSelectedItem()) << "the source under the pointer is selected";
    EXPECT_EQ(GetInputManager()->GetPortNumber(tree.GetItemPosition(second)), CurrentSourceNumber.load());
    EXPECT_FALSE(g_tracked.empty()) << "the input port menu has its entries";
}

TEST_F(FrameReachInputTest, ARightClickOnAnOutputSelectsItAndOpensItsMenu)
{
    ConnectTcp();
    CMainFrame* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(PlaceAndReadOut(frame));
    PumpFor(100);
    CMFCRibbonBar& ribbon = frame->GetRibbonBar();
    ribbon.SetActiveCategory(ribbon.GetCategory(1));
    PumpFor(100);
    CZelTreeCtrl& tree = frame->GetOutputTree();
    ASSERT_TRUE(tree.IsWindowVisible());
    HTREEITEM first = tree.GetRootItem();
    ASSERT_NE(nullptr, first);
    HTREEITEM third = tree.GetNextSiblingItem(tree.GetNextSiblingItem(first));
    ASSERT_NE(nullptr, third);

    CRect label;
    ASSERT_TRUE(tree.GetItemRect(third, &label, TRUE));
    testsupport::MouseRightClick(tree.m_hWnd, label.CenterPoint());
    ASSERT_TRUE(testsupport::PumpUntil([] { return g_trackCalls > 0; }, 3000)) << "no menu opened";
    EXPECT_EQ(third, tree.GetSelectedItem());
    EXPECT_EQ(GetOutputManager()->GetPortNumber(static_cast<int>(tree.GetItemData(third))),
              CurrentOutputNumber.load());
    EXPECT_FALSE(g_tracked.empty());
}

// The rename dialog's stand-in: it records that it was asked.
class RenamingHost : public CDeviceModelHost {
public:
    bool RunRenameDialog(const CString&, int, int, CString& entered) override
    {
        ++asked;
        entered = L"Lobby";
        return true;
    }
    int asked = 0;
};

// Drives the one toolkit popup a right click opens: saves its picture, then
// presses Down until the entry with the command is hot and Enter.
class KeyboardChoice {
public:
    KeyboardChoice(int command, const char* picture)
    {
        m_script.Add([this] {
            std::vector<HWND> popups = toolkittest::VisiblePopups();
            m_popup = popups.size() == 1 ? dynamic_cast<CKitPopupBar*>(CWnd::FromHandlePermanent(popups[0])) : nullptr;
            return m_popup != nullptr && m_popup->GetControlCount() > 0;
        });
        m_script.Add([this, picture] {
            testsupport::SaveScreenshot(m_popup->GetSafeHwnd(), picture);
            return true;
        });
        m_script.Add([this, command] {
            CKitControl* hot = m_popup->GetControl(m_popup->GetHotIndex());
            if (hot != nullptr && hot->GetId() == command) {
                m_bReached = true;
                testsupport::PressKey(VK_RETURN);
                return true;
            }
            if (++m_nDowns > m_popup->GetControlCount() + 1)
                return true;  // the entry was never reached: the caller's check fails
            testsupport::PressKey(VK_DOWN);
            return false;
        });
    }

    // Right-clicks the client point of hWnd and waits until the menu closed.
    bool RightClickAndChoose(HWND hWnd, POINT client)
    {
        m_script.Start();
        testsupport::MouseRightClick(hWnd, client);
        const bool ended =
            testsupport::PumpUntil([&] { return m_script.Finished() && toolkittest::VisiblePopups().empty(); }, 8000);
        m_script.Stop();
        EXPECT_TRUE(ended) << "waiting in step " << m_script.Next();
        EXPECT_FALSE(m_script.TimedOut());
        return ended && !m_script.TimedOut();
    }
    // Whether the entry was hot when Enter went (the popup is gone by now).
    bool Reached() const { return m_bReached; }

private:
    toolkittest::PopupScript m_script;
    CKitPopupBar* m_popup = nullptr;
    int m_nDowns = 0;
    bool m_bReached = false;
};

TEST_F(FrameReachInputTest, ASourceMenuIsAToolkitPopupWhoseEntryTheKeyboardChooses)
{
    InstallToolkitPopupTracker();  // as the program's start does
    ConnectTcp();
    CMainFrame* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(PlaceAndReadOut(frame));
    PumpFor(100);
    CZelTreeCtrl& tree = frame->GetSourceTree();
    ASSERT_TRUE(tree.IsWindowVisible());
    HTREEITEM first = tree.GetRootItem();
    ASSERT_NE(nullptr, first);
    CRect label;
    ASSERT_TRUE(tree.GetItemRect(first, &label, TRUE));
    RenamingHost host;
    SetDeviceModelHost(&host);
    KeyboardChoice choice(static_cast<int>(porttree::kCmdRename), "context_menu_source_popup");
    const bool ended = choice.RightClickAndChoose(tree.m_hWnd, label.CenterPoint());
    SetDeviceModelHost(nullptr);
    ASSERT_TRUE(ended);
    EXPECT_EQ(0, g_trackCalls) << "the toolkit tracker showed the menu, not the recording one";
    EXPECT_TRUE(choice.Reached()) << "Down never selected Rename";
    EXPECT_EQ(1, host.asked) << "the chosen command reached the tree";
    EXPECT_EQ(first, tree.GetSelectedItem());
}

TEST_F(FrameReachInputTest, AWallWindowsMenuIsAToolkitPopupWhoseLockTheKeyboardChooses)
{
    InstallToolkitPopupTracker();
    ConnectTcp();
    CMainFrame* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(PlaceAndReadOut(frame));
    CGridView* view = GetGridView();
    ASSERT_NE(nullptr, view);
    CDrawWndPage* page = view->GetWallPage();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return page->GetCurWindowCount() > 0; }, 5000)) << "no window on the wall";
    PumpFor(100);
    // The top window: nothing covers its upper-left part.
    CWndArray* windows = page->GetCurWindowArray();
    CDrawWndObj* top = windows->GetAt(0);
    for (int i = 1; i < windows->GetSize(); ++i)
        if (windows->GetAt(i)->layer > top->layer)
            top = windows->GetAt(i);
    ASSERT_FALSE(top->locked);
    const CPoint scroll = view->GetScrollPosition();
    const CRect rect = top->GetViewRect();
    const POINT inside = {rect.left + 30 - scroll.x, rect.top + 30 - scroll.y};

    KeyboardChoice choice(32924, "context_menu_wall_window_popup");  // "Lock the window"
    ASSERT_TRUE(choice.RightClickAndChoose(view->m_hWnd, inside));
    EXPECT_EQ(0, g_trackCalls);
    EXPECT_TRUE(choice.Reached()) << "Down never selected the lock entry";
    EXPECT_TRUE(top->locked) << "the chosen command reached the window";
}

} // namespace
