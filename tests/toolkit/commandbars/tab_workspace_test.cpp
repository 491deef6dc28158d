// The tab workspace: tabs following the MDI children of a real MDI client
// (created, renamed, destroyed), a tab click activating its document, the
// close button closing it, the group actions and their availability, the
// workspace-actions list, dragging tabs (within the header, into a new group,
// cancelled by Escape), the tab group on a command bar, and the header of the
// Visual Studio 2008 look. Documents paint
// a colour of their own, so which one shows is read back from the screen.
// The drag by the real mouse and the drop menu: tab_workspace_input_test.cpp.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/ui/DC.h"
#include "tests/toolkit/commandbars/tab_workspace_fixture.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControlKinds.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/themes/Office2003Theme.h"

namespace {

using namespace tabworkspacetest;

TEST_F(TabWorkspaceTest, TabsFollowTheMdiChildren)
{
    NewDocument(L"Lobby");
    NewDocument(L"Control room");
    HWND third = NewDocument(L"Stage");
    ASSERT_EQ(client.GetGroupCount(), 1);
    EXPECT_EQ(Tabs(0), documents);  // in the order they were made
    EXPECT_EQ(GroupAt(0)->GetSelectedItem()->m_hWnd, third);
    EXPECT_STREQ(GroupAt(0)->GetItemCaption(GroupAt(0)->GetItem(1)).GetString(), L"Control room");
    EXPECT_EQ(DocumentColor(0), kColors[2]);

    // Every document fills the area below the tabs.
    const CRect header = GroupAt(0)->GetHeaderRect();
    EXPECT_GT(header.Height(), 10);
    for (HWND hDocument : documents) {
        CRect rc;
        ::GetWindowRect(hDocument, &rc);
        ::MapWindowPoints(nullptr, hClient, reinterpret_cast<POINT*>(&rc), 2);
        EXPECT_GE(rc.top, header.bottom);
        EXPECT_GT(rc.Width(), 600);
    }

    // A renamed document shows its new title once the client looks again.
    ::SetWindowTextW(documents[0], L"Lobby (night)");
    ::SendMessageW(hClient, 0x0363, 0, 0);
    EXPECT_STREQ(GroupAt(0)->GetItem(0)->m_strCaption.GetString(), L"Lobby (night)");

    // A destroyed document loses its tab; the next one shows.
    ::SendMessageW(hClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(third), 0);
    EXPECT_EQ(Tabs(0), std::vector<HWND>(documents.begin(), documents.begin() + 2));
    ASSERT_NE(GroupAt(0)->GetSelectedItem(), nullptr);
    EXPECT_EQ(GroupAt(0)->GetSelectedItem()->m_hWnd, Active());
    EXPECT_EQ(DocumentColor(0), static_cast<COLORREF>(::GetWindowLongPtrW(Active(), GWLP_USERDATA)));
}

TEST_F(TabWorkspaceTest, ClickingATabActivatesItsDocument)
{
    NewDocument(L"Lobby");
    NewDocument(L"Control room");
    NewDocument(L"Stage");
    ::SetFocus(documents[2]);
    PressTab(GroupAt(0)->GetItem(0));
    EXPECT_EQ(Active(), documents[0]);
    EXPECT_EQ(GroupAt(0)->GetSelectedItem(), GroupAt(0)->GetItem(0));
    EXPECT_EQ(::GetFocus(), documents[0]);
    EXPECT_EQ(DocumentColor(0), kColors[0]);
    EXPECT_EQ(Tabs(0), documents);  // a click moves nothing

    // Activating a document elsewhere (the window menu) selects its tab.
    ::SendMessageW(hClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(documents[1]), 0);
    EXPECT_EQ(GroupAt(0)->GetSelectedItem()->m_hWnd, documents[1]);
    EXPECT_EQ(DocumentColor(0), kColors[1]);
}

TEST_F(TabWorkspaceTest, TheCloseButtonClosesTheSelectedDocument)
{
    NewDocument(L"Lobby");
    HWND second = NewDocument(L"Control room");
    client.Reposition();
    CKitTabManagerNavigateButton* close = GroupAt(0)->FindNavigateButton(2);
    ASSERT_NE(close, nullptr);
    ASSERT_FALSE(close->m_rcButton.IsRectEmpty());
    // The button shows pressed while the loop idles with the pointer on
    // it: a timer moves the pointer there, and on its next tick releases.
    static HWND s_client;
    static CPoint s_point;
    static int s_ticks;
    s_client = hClient;
    s_point = close->m_rcButton.CenterPoint();
    s_ticks = 0;
    struct Release {
        static void CALLBACK Proc(HWND, UINT, UINT_PTR id, DWORD)
        {
            const UINT message = ++s_ticks == 1 ? WM_MOUSEMOVE : WM_LBUTTONUP;
            if (message == WM_LBUTTONUP)
                ::KillTimer(nullptr, id);
            ::PostMessageW(s_client, message, 0, MAKELPARAM(s_point.x, s_point.y));
        }
    };
    ::SetTimer(nullptr, 0, 20, Release::Proc);
    ::SendMessageW(hClient, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(s_point.x, s_point.y));
    testsupport::PumpMessages();
    EXPECT_FALSE(::IsWindow(second));
    EXPECT_EQ(Tabs(0), std::vector<HWND>{documents[0]});
    EXPECT_EQ(GroupAt(0)->GetSelectedItem()->m_hWnd, documents[0]);
    EXPECT_EQ(DocumentColor(0), kColors[0]);
}

TEST_F(TabWorkspaceTest, GroupActionsMoveTheActiveDocument)
{
    const UINT ids[] = {KIT_ID_WORKSPACE_MOVEPREVIOUS, KIT_ID_WORKSPACE_MOVENEXT, KIT_ID_WORKSPACE_NEWHORIZONTAL,
        KIT_ID_WORKSPACE_NEWVERTICAL};
    auto available = [&]() {
        std::vector<BOOL> answers;
        for (UINT id : ids)
            answers.push_back(client.IsActionAvailable(id));
        return answers;
    };
    // No document: nothing is offered.
    EXPECT_EQ(available(), std::vector<BOOL>({FALSE, FALSE, FALSE, FALSE}));
    NewDocument(L"Lobby");
    EXPECT_EQ(available(), std::vector<BOOL>({FALSE, FALSE, FALSE, FALSE}));  // one tab cannot leave
    NewDocument(L"Control room");
    HWND stage = NewDocument(L"Stage");
    EXPECT_EQ(available(), std::vector<BOOL>({FALSE, FALSE, TRUE, TRUE}));

    // A new vertical group: the document goes right, the width is halved
    // less the splitter.
    CRect rcClient;
    ::GetClientRect(hClient, &rcClient);
    ASSERT_TRUE(client.ExecuteAction(KIT_ID_WORKSPACE_NEWVERTICAL));
    ASSERT_EQ(client.GetGroupCount(), 2);
    EXPECT_FALSE(client.IsHorizontal());
    EXPECT_EQ(Tabs(1), std::vector<HWND>{stage});
    EXPECT_EQ(Tabs(0), std::vector<HWND>(documents.begin(), documents.begin() + 2));
    EXPECT_EQ(GroupAt(0)->m_rcGroup.Width() + GroupAt(1)->m_rcGroup.Width() + 4, rcClient.Width());
    EXPECT_LE(std::abs(GroupAt(0)->m_rcGroup.Width() - GroupAt(1)->m_rcGroup.Width()), 1);
    EXPECT_EQ(Active(), stage);
    EXPECT_EQ(client.GetActiveGroup(), GroupAt(1));
    EXPECT_EQ(DocumentColor(1), kColors[2]);
    EXPECT_EQ(DocumentColor(0), kColors[1]);  // the former group shows its top document
    // Side by side: no horizontal group; the lone document can go back.
    EXPECT_EQ(available(), std::vector<BOOL>({TRUE, FALSE, FALSE, FALSE}));
    EXPECT_FALSE(client.ExecuteAction(KIT_ID_WORKSPACE_NEWHORIZONTAL));

    // The workspace-actions list offers what is available, in its order.
    CKitCommandBarSite* site = new CKitCommandBarSite(frame);
    CKitCommandBar* bar = new CKitCommandBar();
    bar->SetSite(site);
    bar->GetControls()->Add(ControlTypeButton, 100);
    CKitControl* actions = bar->GetControls()->Add(new CKitControlWorkspaceActions(), 101);
    actions->SetBeginGroup(TRUE);
    bar->GetControls()->Add(ControlTypeButton, 102);
    auto expand = [&]() {
        actions->OnCalcDynamicItems(0);
        std::vector<int> shown;
        for (int i = 0; i < bar->GetControlCount(); ++i)
            shown.push_back(bar->GetControl(i)->GetId());
        return shown;
    };
    EXPECT_EQ(expand(), std::vector<int>({100, 101, 9155, 102}));
    EXPECT_TRUE(bar->GetControl(2)->GetBeginGroup());
    EXPECT_TRUE(bar->GetControl(2)->IsTemporary());
    EXPECT_NE(actions->GetHideFlags() & HideFlagGeneric, 0u);
    ::SendMessageW(hClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(documents[0]), 0);
    EXPECT_EQ(expand(), std::vector<int>({100, 101, 9158, 9156, 102}));  // the old entries went

    // Moving the last document back removes its empty group.
    ::SendMessageW(hClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(stage), 0);
    ASSERT_TRUE(client.ExecuteAction(KIT_ID_WORKSPACE_MOVEPREVIOUS));
    EXPECT_EQ(client.GetGroupCount(), 1);
    EXPECT_EQ(Tabs(0), documents);
    EXPECT_EQ(DocumentColor(0), kColors[2]);
    EXPECT_EQ(expand(), std::vector<int>({100, 101, 9157, 9158, 102}));

    bar->InternalRelease();
    site->InternalRelease();
}

TEST_F(TabWorkspaceTest, DraggingATabReordersOrMakesANewGroup)
{
    NewDocument(L"Lobby");
    NewDocument(L"Control room");
    NewDocument(L"Stage");
    client.Reposition();
    // Along the header onto the neighbour: the two change places.
    PressTab(GroupAt(0)->GetItem(0), {GroupAt(0)->GetItem(1)->GetRect().CenterPoint()});
    EXPECT_EQ(Tabs(0), std::vector<HWND>({documents[1], documents[0], documents[2]}));
    EXPECT_EQ(Active(), documents[0]);
    EXPECT_EQ(client.GetGroupCount(), 1);

    // Escape ends a drag: the tab stays where the header drag left it.
    ::PostMessageW(hClient, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(GroupAt(0)->GetItem(2)->GetRect().CenterPoint().x,
        GroupAt(0)->GetItem(2)->GetRect().CenterPoint().y));
    ::PostMessageW(hClient, WM_KEYDOWN, VK_ESCAPE, 0);
    ::PostMessageW(hClient, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 390));
    const CPoint first = GroupAt(0)->GetItem(0)->GetRect().CenterPoint();
    ::SendMessageW(hClient, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.x, first.y));
    testsupport::PumpMessages();
    EXPECT_EQ(Tabs(0), std::vector<HWND>({documents[2], documents[0], documents[1]}));
    EXPECT_EQ(client.GetGroupCount(), 1);
    EXPECT_EQ(::GetCapture(), nullptr);

    // Released near the bottom edge: a new group below, half the height.
    CRect rcClient;
    ::GetClientRect(hClient, &rcClient);
    PressTab(GroupAt(0)->GetItem(1), {CPoint(300, 200), CPoint(300, rcClient.bottom - 10)});
    ASSERT_EQ(client.GetGroupCount(), 2);
    EXPECT_TRUE(client.IsHorizontal());
    EXPECT_EQ(Tabs(1), std::vector<HWND>{documents[0]});
    EXPECT_EQ(Tabs(0), std::vector<HWND>({documents[2], documents[1]}));
    EXPECT_EQ(GroupAt(0)->m_rcGroup.Height() + GroupAt(1)->m_rcGroup.Height() + 4, rcClient.Height());
    EXPECT_EQ(GroupAt(1)->m_rcGroup.top, GroupAt(0)->m_rcGroup.bottom + 4);
    EXPECT_EQ(DocumentColor(1), kColors[0]);
    EXPECT_EQ(::GetCapture(), nullptr);

    // Released outside the client: nothing moves.
    PressTab(GroupAt(0)->GetItem(0), {CPoint(300, 200), CPoint(-40, -40)});
    EXPECT_EQ(client.GetGroupCount(), 2);
    EXPECT_EQ(Tabs(1), std::vector<HWND>{documents[0]});

    // Into the other group's header: the tab joins it.
    const CPoint header = GroupAt(1)->GetHeaderRect().CenterPoint();
    PressTab(GroupAt(0)->GetItem(0), {CPoint(300, 100), header});
    EXPECT_EQ(Tabs(1), std::vector<HWND>({documents[0], documents[2]}));
    EXPECT_EQ(Tabs(0), std::vector<HWND>{documents[1]});
    testsupport::SaveScreenshot(frame->GetSafeHwnd(), "tab_workspace_groups");
}

TEST_F(TabWorkspaceTest, TheOnlyTabIsClickedNotDragged)
{
    HWND only = NewDocument(L"Lobby");
    PressTab(GroupAt(0)->GetItem(0), {CPoint(300, 390)});
    EXPECT_EQ(client.GetGroupCount(), 1);
    EXPECT_EQ(Tabs(0), std::vector<HWND>{only});
    EXPECT_EQ(client.GetDropKind(), kitDropNone);
}

TEST_F(TabWorkspaceTest, NewTabItemStaysLastAndIsNeverSelected)
{
    client.ShowNewTabItem(TRUE, 33001);
    NewDocument(L"Lobby");
    NewDocument(L"Control room");
    Group* group = GroupAt(0);
    ASSERT_EQ(group->GetItemCount(), 3);
    ASSERT_NE(group->m_pNewTabItem, nullptr);
    EXPECT_EQ(group->GetItem(2), group->m_pNewTabItem);
    group->SetSelectedItem(group->m_pNewTabItem);
    EXPECT_EQ(group->GetSelectedItem(), group->GetItem(1));
    // Clicking it asks the frame for a new document.
    PressTab(group->m_pNewTabItem);
    MSG msg;
    ASSERT_TRUE(::PeekMessageW(&msg, frame->GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(LOWORD(msg.wParam), 33001);
    EXPECT_EQ(client.IsActionAvailable(KIT_ID_WORKSPACE_NEWVERTICAL), TRUE);  // two documents, not three tabs
}

TEST_F(TabWorkspaceTest, AGroupOnACommandBarDrawsTheTabs)
{
    NewDocument(L"Lobby");
    CKitCommandBar* bar = new CKitCommandBar();
    bar->SetPositionValue(barTop);
    ASSERT_TRUE(bar->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), L"bar",
        WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 40), frame, 59402));
    auto* control = static_cast<CKitControlTabWorkspace*>(
        bar->GetControls()->Add(new CKitControlTabWorkspace(), 0));
    {
        CClientDC dc(bar);
        // Without a client the control is a plain button.
        EXPECT_EQ(control->GetSize(&dc), control->CKitControlButton::GetSize(&dc));
        client.SetWorkspaceControl(control);
        const CSize size = control->GetSize(&dc);
        EXPECT_EQ(size.cx, 220);
        EXPECT_GT(size.cy, 10);
        bar->SetPositionValue(barLeft);
        EXPECT_EQ(control->GetSize(&dc), CSize(size.cy, 220));
        EXPECT_EQ(control->GetPosition(), 1);
        bar->SetPositionValue(barBottom);
        EXPECT_EQ(control->GetPosition(), 2);
        bar->SetPositionValue(barTop);
    }
    // Bound, it lists every document, the active one selected.
    NewDocument(L"Stage");
    ASSERT_EQ(control->GetItemCount(), 2);
    EXPECT_STREQ(control->GetItem(1)->m_strCaption.GetString(), L"Stage");
    EXPECT_EQ(control->GetSelectedItem(), control->GetItem(1));
    control->SetRect(CRect(0, 0, 220, 30));
    CKitTabManagerItem* lobby = control->GetItem(0);
    ASSERT_FALSE(lobby->GetRect().IsRectEmpty());
    TOOLINFO info = {};
    info.cbSize = sizeof(info);
    EXPECT_EQ(control->OnToolHitTest(CPoint(-5, -5), &info), 0);  // no tab there

    // A click on a tab of the bar activates its document.
    const CPoint pt = lobby->GetRect().CenterPoint();
    ::PostMessageW(bar->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    control->OnClick(FALSE, pt);
    EXPECT_EQ(Active(), documents[0]);
    EXPECT_EQ(control->GetSelectedItem(), lobby);
    EXPECT_EQ(GroupAt(0)->GetSelectedItem()->m_hWnd, documents[0]);
    EXPECT_EQ(DocumentColor(0), kColors[0]);
    // By keyboard the click does nothing.
    control->OnClick(TRUE, control->GetItem(1)->GetRect().CenterPoint());
    EXPECT_EQ(Active(), documents[0]);

    // Removed from the bar, the client forgets it.
    bar->GetControls()->Remove(control);
    EXPECT_EQ(client.GetWorkspaceControl(), nullptr);
    bar->DestroyWindow();
    bar->InternalRelease();
}

// The Visual Studio 2008 look (the client's theme and its site's paint
// manager both 7) fills the tab header with the bars' face gradient, from
// the frame's left edge over at least half the screen's width; with either
// of them another look the header keeps the tab manager's plain fill.
TEST_F(TabWorkspaceTest, TheVisualStudio2008HeaderTakesTheBarsFaceGradient)
{
    const COLORREF from = RGB(250, 10, 10), to = RGB(10, 10, 250);
    NewDocument(L"Lobby");
    const int span = std::max(640, ::GetSystemMetrics(SM_CXFULLSCREEN) / 2);  // the frame starts at x 0
    const struct {
        int clientTheme, paintTheme;
        bool gradient;
    } cases[] = {{7, 7, true}, {0, 7, false}, {7, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clientTheme << " on " << c.paintTheme);
        CKitCommandBarSite site(frame);
        site.SetPaintManager(CKitPaintManager::CreateTheme(c.paintTheme));
        auto* theme = static_cast<CKitOffice2003Theme*>(site.GetPaintManager());
        theme->m_grcDockBar.clrLight.SetCustomValue(from);
        theme->m_grcDockBar.clrDark.SetCustomValue(to);
        theme->m_grcDockBar.SetGradientFactor(0.5f);
        client.DetachFromFrame();
        ASSERT_TRUE(client.AttachToFrame(frame, &site));
        client.SetTheme(c.clientTheme);
        EXPECT_EQ(c.clientTheme, client.GetTheme());
        ::RedrawWindow(hClient, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        testsupport::PumpMessages();
        const testsupport::WindowPixels pixels = testsupport::CaptureClient(hClient);
        if (c.gradient)
            testsupport::SavePixels(pixels, "tab_header_vs2008");

        // Two points of the strip right of the tab, clear of its buttons.
        const CRect header = GroupAt(0)->GetHeaderRect();
        const int y = header.top + 3, x1 = GroupAt(0)->GetItem(0)->GetRect().right + 20, x2 = x1 + 120;
        ASSERT_LT(x2, header.right - 80);
        auto expected = [&](int x) {
            auto channel = [&](int a, int b) { return a + (b - a) * x / span; };
            return RGB(channel(GetRValue(from), GetRValue(to)), channel(GetGValue(from), GetGValue(to)),
                channel(GetBValue(from), GetBValue(to)));
        };
        auto similar = [](COLORREF a, COLORREF b) {
            return std::abs(GetRValue(a) - GetRValue(b)) <= 4 && std::abs(GetGValue(a) - GetGValue(b)) <= 4
                && std::abs(GetBValue(a) - GetBValue(b)) <= 4;
        };
        for (int x : {x1, x2}) {
            EXPECT_EQ(c.gradient, similar(expected(x), pixels.ColorAt(x, y))) << x;
        }
        if (!c.gradient) {
            EXPECT_EQ(pixels.ColorAt(x1, y), pixels.ColorAt(x2, y)) << "the plain fill";
        }
        client.DetachFromFrame();
        ASSERT_TRUE(client.AttachToFrame(frame, nullptr));
    }
}

}  // namespace
