// The tab workspace under the real mouse: a tab dragged with the button held
// to a group's bottom edge makes a new group below; released in the middle
// of a group it shows the drop menu with the actions the document allows;
// a document closed while its tab is dragged (and its group with it) ends
// the drag without a use of either once freed.
// The press runs the drag loop on this thread; a helper thread moves the
// pointer and releases the button once the loop holds the capture, each
// move sent once the loop read the one before (read late under load, an
// older pointer report drags back to its point).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "tests/support/freed_memory_trap.h"
#include "tests/support/input_driver.h"
#include "tests/toolkit/commandbars/tab_workspace_fixture.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitInputManagers.h"

namespace {

using namespace tabworkspacetest;
using testsupport::FreedMemoryTrap;
using testsupport::MouseButton;
using testsupport::MouseMoveReadBy;
using testsupport::PlacePointer;
using testsupport::PumpUntil;

// The drag is waited for as long as a loaded machine takes to run it: the
// waits end when the state they need comes, this only guards against a hang.
constexpr DWORD kHangMs = 30000;

// Waits (on the driving thread) until the drag loop on "owner" holds the
// mouse capture for the client.
void WaitForCapture(DWORD owner, HWND hClient)
{
    testsupport::WaitFor([&] {
        GUITHREADINFO info = {sizeof(info)};
        return ::GetGUIThreadInfo(owner, &info) && info.hwndCapture == hClient;
    }, kHangMs);
}

// Presses the left button on the tab, then (from a helper thread, once the
// drag loop captured the mouse) moves through the points and releases at
// the last one.
void DragTab(HWND hClient, CKitTabManagerItem* pItem, const std::vector<CPoint>& points)
{
    const POINT tab = pItem->GetRect().CenterPoint();
    PlacePointer(hClient, tab);
    const DWORD owner = ::GetCurrentThreadId();
    std::atomic<bool> done{false};
    std::thread driver([&] {
        WaitForCapture(owner, hClient);
        for (const CPoint& pt : points)
            MouseMoveReadBy(hClient, pt, hClient);
        MouseButton(hClient, points.back(), false);
        done = true;
    });
    MouseButton(hClient, tab, true);
    PumpUntil([&] { return done.load() && ::GetCapture() == nullptr; }, kHangMs);
    driver.join();
}

TEST_F(TabWorkspaceTest, ARealDragToTheBottomEdgeMakesAGroupBelow)
{
    NewDocument(L"Lobby");
    NewDocument(L"Control room");
    NewDocument(L"Stage");
    client.Reposition();
    CRect rcClient;
    ::GetClientRect(hClient, &rcClient);
    DragTab(hClient, GroupAt(0)->GetItem(0), {CPoint(300, 150), CPoint(300, 250), CPoint(300, rcClient.bottom - 12)});
    ASSERT_EQ(client.GetGroupCount(), 2);
    EXPECT_TRUE(client.IsHorizontal());
    EXPECT_EQ(Tabs(1), std::vector<HWND>{documents[0]});
    EXPECT_EQ(Active(), documents[0]);
    EXPECT_EQ(DocumentColor(1), kColors[0]);
    EXPECT_EQ(DocumentColor(0), kColors[2]);
    EXPECT_EQ(::GetCapture(), nullptr);
    testsupport::SaveScreenshot(frame->GetSafeHwnd(), "tab_workspace_real_drag");
}

// What the drop menu showed: the visible ids, captions and enabled states
// of the tracked popup, read by a timer while it tracks, which then chooses
// the new vertical group there.
std::vector<int> g_dropMenu;
std::vector<CString> g_dropCaptions;
std::vector<BOOL> g_dropEnabled;
void CALLBACK ChooseFromDropMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    CKitMouseManager* pMouse = CKitMouseManager::GetInstance();
    if (pMouse->GetTrackedBars().empty())
        return;
    ::KillTimer(nullptr, id);
    CKitCommandBar* pPopup = pMouse->GetTrackedBars().front();
    pPopup->OnIdleUpdate(TRUE, 0);
    for (int i = 0; i < pPopup->GetControlCount(); ++i) {
        CKitControl* pControl = pPopup->GetControl(i);
        if (pControl->IsVisible()) {
            g_dropMenu.push_back(pControl->GetId());
            g_dropCaptions.push_back(pControl->GetCaption());
            g_dropEnabled.push_back(pControl->GetEnabled());
        }
    }
    if (CKitControl* pVertical = pPopup->GetControls()->FindById(KIT_ID_WORKSPACE_NEWVERTICAL))
        pVertical->OnExecute();
    else
        pMouse->CloseAllTracked();
}

TEST_F(TabWorkspaceTest, ReleasedAwayFromTheEdgesATabShowsTheDropMenu)
{
    NewDocument(L"Lobby");
    NewDocument(L"Control room");
    NewDocument(L"Stage");
    client.Reposition();
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, ChooseFromDropMenu);
    DragTab(hClient, GroupAt(0)->GetItem(0), {CPoint(300, 150), CPoint(300, 200)});
    PumpUntil([] { return !g_dropMenu.empty(); }, kHangMs);
    ::KillTimer(nullptr, timer);
    // The actions the active document allows, then the cancel entry, all
    // enabled through the frame's routing; with no string resources, the
    // built-in texts.
    EXPECT_EQ(g_dropMenu, std::vector<int>({9157, 9158, 9159}));
    EXPECT_EQ(g_dropCaptions,
        std::vector<CString>({L"New Hori&zontal Tab Group", L"New &Vertical Tab Group", L"&Cancel"}));
    EXPECT_EQ(g_dropEnabled, std::vector<BOOL>({TRUE, TRUE, TRUE}));
    // The chosen action moved the dragged document into a group to the right.
    ASSERT_EQ(client.GetGroupCount(), 2);
    EXPECT_FALSE(client.IsHorizontal());
    EXPECT_EQ(Tabs(1), std::vector<HWND>{documents[0]});
    EXPECT_EQ(Active(), documents[0]);
    EXPECT_EQ(DocumentColor(1), kColors[0]);
}

// Whether the tab is one of the strip's now (compared, not read).
bool Holds(const CKitTabManager* pManager, const CKitTabManagerItem* pItem)
{
    return pItem != nullptr &&
        std::find(pManager->m_arrItems.begin(), pManager->m_arrItems.end(), pItem) != pManager->m_arrItems.end();
}

// Drags the tab through "before", then closes a document as the program
// does when one goes (WM_MDIDESTROY posted to the client, which the drag
// loop dispatches), and once it is gone moves through "after" and releases
// at the last point.
void DragWhileClosing(HWND hClient, CKitTabManagerItem* pItem, const std::vector<CPoint>& before, HWND hClosing,
    const std::vector<CPoint>& after)
{
    const POINT tab = pItem->GetRect().CenterPoint();
    PlacePointer(hClient, tab);
    const DWORD owner = ::GetCurrentThreadId();
    std::atomic<bool> done{false};
    std::thread driver([&] {
        WaitForCapture(owner, hClient);
        for (const CPoint& pt : before)
            MouseMoveReadBy(hClient, pt, hClient);
        ::PostMessageW(hClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hClosing), 0);
        testsupport::WaitFor([&] { return !::IsWindow(hClosing); }, kHangMs);
        for (const CPoint& pt : after)
            MouseMoveReadBy(hClient, pt, hClient);
        MouseButton(hClient, after.back(), false);
        done = true;
    });
    MouseButton(hClient, tab, true);
    PumpUntil([&] { return done.load() && ::GetCapture() == nullptr; }, kHangMs);
    driver.join();
}

// Whether no window holds the desktop's update lock (a drag mark takes it).
bool DesktopUnlocked(HWND hWnd)
{
    if (!::LockWindowUpdate(hWnd))
        return false;
    ::LockWindowUpdate(nullptr);
    return true;
}

TEST_F(TabWorkspaceTest, ADocumentClosedDuringTheDragOfItsTabEndsTheDrag)
{
    FreedMemoryTrap trap;  // the tabs are made in it: a read of one once freed ends the program
    NewDocument(L"Lobby");
    NewDocument(L"Control room");
    NewDocument(L"Stage");
    client.Reposition();
    Group* group = GroupAt(0);
    const CPoint second = group->GetItem(1)->GetRect().CenterPoint();
    const CPoint third = group->GetItem(2)->GetRect().CenterPoint();
    // Along the header (the tab takes the second place), then, once its
    // document is gone, onto the third tab's place and released there.
    DragWhileClosing(hClient, group->GetItem(0), {second}, documents[0], {third, CPoint(third.x + 2, third.y)});
    EXPECT_EQ(::GetCapture(), nullptr);
    ASSERT_EQ(client.GetGroupCount(), 1);
    EXPECT_EQ(Tabs(0), std::vector<HWND>({documents[1], documents[2]}));
    ASSERT_NE(group->GetSelectedItem(), nullptr);
    EXPECT_TRUE(Holds(group, group->GetSelectedItem()));
    EXPECT_EQ(group->GetPressedItem(), nullptr);
    EXPECT_NE(Active(), nullptr);
}

TEST_F(TabWorkspaceTest, AGroupThatGoesDuringTheDragOfItsTabEndsTheDragAndItsMark)
{
    FreedMemoryTrap trap;  // the tabs and the second group are made in it
    NewDocument(L"Lobby");
    NewDocument(L"Control room");
    NewDocument(L"Stage");
    client.Reposition();
    client.MoveToGroup(GroupAt(0)->FindItem(documents[2]), GroupAt(0), kitDropNewRight);
    ASSERT_EQ(client.GetGroupCount(), 2);
    const CRect area = GroupAt(1)->m_rcGroup;
    const CRect left = GroupAt(0)->m_rcGroup;
    // Out of the header into the document area: the drop mark shows and the
    // desktop is locked; then the group's only document closes.
    DragWhileClosing(hClient, GroupAt(1)->GetItem(0), {CPoint(area.CenterPoint().x, area.CenterPoint().y)},
        documents[2], {left.CenterPoint(), CPoint(left.CenterPoint().x + 4, left.CenterPoint().y)});
    EXPECT_EQ(::GetCapture(), nullptr);
    ASSERT_EQ(client.GetGroupCount(), 1);
    EXPECT_EQ(Tabs(0), std::vector<HWND>({documents[0], documents[1]}));
    EXPECT_TRUE(DesktopUnlocked(frame->GetSafeHwnd()));
}

}  // namespace
