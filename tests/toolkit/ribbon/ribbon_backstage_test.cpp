// The backstage view in a real frame: opening it from the system button
// hides the frame's other visible children (the top dock bar stays), Escape
// (a key, IDCANCEL, or inside a page's multi-line edit) closes it and shows
// them again, the default item's page is placed right of the menu column
// and grows with the frame above its minimum, commands run from Enter or a
// click only when enabled, and the look comes from the resource theme
// (pixel probes, screenshot).
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "platform/app/FrameWnd.h"
#include "platform/ui/MessageMap.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/skin_module.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/ribbon/KitRibbonBackstageView.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonSystemButton.h"
#include "toolkit/ribbon/KitRibbonTab.h"

namespace {

const COLORREF kMenuBackground = RGB(40, 90, 160);
const COLORREF kTopBorder = RGB(20, 40, 80);

class BackstageFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;
    int closedMessages = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back(LOWORD(wParam));
        return CFrameWnd::OnCommand(wParam, lParam);
    }
    afx_msg LRESULT OnPopupClosed(WPARAM, LPARAM)
    {
        ++closedMessages;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BackstageFrame, CFrameWnd)
    ON_MESSAGE(WM_CMDBAR_POPUPCLOSED, OnPopupClosed)
END_MESSAGE_MAP()

HWND MakeChild(CWnd* parent, int id, DWORD style, CRect rc)
{
    return ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | style, rc.left, rc.top, rc.Width(), rc.Height(),
        parent->GetSafeHwnd(), reinterpret_cast<HMENU>(INT_PTR(id)), nullptr, nullptr);
}

bool Visible(HWND hwnd)
{
    return (::GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

class BackstageTest : public testing::Test {
protected:
    void SetUp() override
    {
        skin.SetIni("[Ribbon]\r\nRibbonFace = 200 215 235\r\nBackstageMenuTextColor = 255 255 255\r\n");
        skin.AddStates(L"BackstageMenuBackground", 20, 20, {kMenuBackground}, kMenuBackground);
        skin.AddStates(L"BackstageTopBorder", 20, 2, {kTopBorder}, kTopBorder);
        ASSERT_TRUE(skin.Load());
        site.SetPaintManager(CKitPaintManager::CreateTheme(0));
        site.GetOptions()->bDisableCommandIfNoHandler = FALSE;
        ASSERT_TRUE(frame->Create(nullptr, L"backstage", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
            CRect(30, 30, 730, 530)));
        site.SetSiteWindow(frame);
        bar->SetSite(&site);
        bar->SetPositionValue(barTop);
        bar->AddTab(L"&Home", 1);
        button = static_cast<CKitRibbonControlSystemButton*>(
            bar->GetControls()->Add(new CKitRibbonControlSystemButton(), 7000, nullptr, 0, FALSE));
        button->SetCaption(L"&File");
        ASSERT_TRUE(bar->CreateToolBarWindow(frame, FALSE));
        frame->RecalcLayout();

        dockTop = MakeChild(frame, 59419, WS_VISIBLE, CRect(0, 0, 700, 4));
        status = MakeChild(frame, 101, WS_VISIBLE, CRect(0, 480, 700, 500));
        disabled = MakeChild(frame, 102, WS_VISIBLE | WS_DISABLED, CRect(0, 460, 50, 480));
        hidden = MakeChild(frame, 103, 0, CRect(60, 460, 90, 480));

        page = new CWnd();
        ASSERT_TRUE(page->CreateEx(0, L"STATIC", L"", WS_POPUP, CRect(0, 0, 10, 10), frame, 0));
        view = new CKitRibbonBackstageView();
        view->SetSite(&site);
        save = view->GetControls()->Add(new CKitRibbonBackstageCommand(), 8001);
        save->SetCaption(L"&Save");
        info = static_cast<CKitRibbonBackstageTab*>(
            view->GetControls()->Add(new CKitRibbonBackstageTab(page->GetSafeHwnd()), 8002));
        info->SetCaption(L"&Info");
        info->SetMinimumPageSize(500, 300);
        locked = view->GetControls()->Add(new CKitRibbonBackstageCommand(), 8003);
        locked->SetCaption(L"&Locked");
        locked->SetEnabled(FALSE);
        button->SetCommandBar(view);
    }
    void TearDown() override
    {
        if (view->GetSafeHwnd() != nullptr)
            view->Close();
        if (bar->GetSafeHwnd() != nullptr)
            bar->DestroyWindow();
        bar->InternalRelease();
        page->DestroyWindow();
        delete page;
        frame->DestroyWindow();
    }
    void Key(UINT vk)
    {
        view->SendMessage(WM_KEYDOWN, vk, 1);
        testsupport::PumpMessages();
    }
    CRect PageRectInView() const
    {
        CRect rc;
        page->GetWindowRect(&rc);
        view->ScreenToClient(&rc);
        return rc;
    }

    toolkittest::SkinModule skin;
    CKitCommandBarSite site;
    BackstageFrame* frame = new BackstageFrame();
    CKitRibbonBar* bar = new CKitRibbonBar();
    CKitRibbonControlSystemButton* button = nullptr;
    CKitRibbonBackstageView* view = nullptr;
    CKitControl* save = nullptr;
    CKitRibbonBackstageTab* info = nullptr;
    CKitControl* locked = nullptr;
    CWnd* page = nullptr;
    HWND dockTop = nullptr, status = nullptr, disabled = nullptr, hidden = nullptr;
};

TEST_F(BackstageTest, OpeningHidesTheOtherChildrenAndEscapeShowsThemAgain)
{
    info->SetDefaultItem(TRUE);
    CKitRibbonBackstageView other;
    EXPECT_FALSE(other.Popup(save));  // only a system button opens a view

    ASSERT_TRUE(view->Popup(button));
    testsupport::PumpMessages();
    ASSERT_NE(view->GetSafeHwnd(), nullptr);
    EXPECT_EQ(view->GetParent()->GetSafeHwnd(), frame->GetSafeHwnd());
    EXPECT_TRUE(view->IsWindowVisible());
    EXPECT_TRUE(view->IsTrackingMode());
    EXPECT_TRUE(button->IsPopupOpen());
    // The ribbon bar and the status child go; the top dock bar, the
    // disabled child and the hidden one are left alone.
    EXPECT_FALSE(Visible(bar->GetSafeHwnd()));
    EXPECT_FALSE(Visible(status));
    EXPECT_TRUE(Visible(dockTop));
    EXPECT_TRUE(Visible(disabled));
    EXPECT_FALSE(Visible(hidden));
    EXPECT_EQ(view->GetHiddenWindows().size(), 2u);

    // The default item is focused and its page shown right of the menu.
    EXPECT_EQ(view->GetFocusedControl(), info);
    EXPECT_EQ(view->GetActiveTab(), info);
    EXPECT_EQ(view->GetActiveTabWindow(), page->GetSafeHwnd());
    EXPECT_EQ(::GetParent(page->GetSafeHwnd()), view->GetSafeHwnd());
    EXPECT_EQ(page->GetStyle() & (WS_POPUP | WS_CHILD), DWORD(WS_CHILD));
    EXPECT_TRUE(page->IsWindowVisible());
    CRect client;
    view->GetClientRect(&client);
    EXPECT_EQ(PageRectInView().TopLeft(), CPoint(view->GetMenuWidth(), 2));
    EXPECT_GE(view->GetMenuWidth(), 132);

    // Items: commands inset by 6, tabs across the column, from y = 7 down.
    EXPECT_EQ(save->GetRect().left, 6);
    EXPECT_EQ(save->GetRect().top, 7);
    EXPECT_EQ(info->GetRect().left, 0);
    EXPECT_EQ(info->GetRect().top, save->GetRect().bottom + 2);
    EXPECT_EQ(locked->GetRect().top, info->GetRect().bottom + 1);

    Key(VK_ESCAPE);
    EXPECT_EQ(view->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(view->IsTrackingMode());
    EXPECT_FALSE(button->IsPopupOpen());
    EXPECT_EQ(frame->closedMessages, 1);
    EXPECT_TRUE(Visible(bar->GetSafeHwnd()));
    EXPECT_TRUE(Visible(status));
    EXPECT_TRUE(Visible(dockTop));
    EXPECT_FALSE(Visible(hidden));
    // The page goes back to the frame, hidden.
    EXPECT_EQ(::GetParent(page->GetSafeHwnd()), frame->GetSafeHwnd());
    EXPECT_FALSE(page->IsWindowVisible());
}

TEST_F(BackstageTest, WithoutADefaultItemNothingIsFocusedAndNoPageShows)
{
    ASSERT_TRUE(view->Popup(button));
    EXPECT_EQ(view->GetFocusedControl(), nullptr);
    EXPECT_EQ(view->GetActiveTab(), nullptr);
    EXPECT_FALSE(page->IsWindowVisible());
    // Down from nothing focuses the first control, a command: no page.
    Key(VK_DOWN);
    EXPECT_EQ(view->GetFocusedControl(), save);
    EXPECT_EQ(view->GetActiveTab(), nullptr);
    Key(VK_DOWN);
    EXPECT_EQ(view->GetFocusedControl(), info);
    EXPECT_EQ(view->GetActiveTab(), info);
}

TEST_F(BackstageTest, OnlyEnabledCommandsRunAndRunningClosesTheView)
{
    ASSERT_TRUE(view->Popup(button));
    // The disabled command: neither a click nor Enter runs it.
    const CPoint lockedAt = locked->GetRect().CenterPoint();
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(lockedAt.x, lockedAt.y));
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(lockedAt.x, lockedAt.y));
    EXPECT_EQ(view->GetFocusedControl(), nullptr);
    view->SetFocusedControl(locked);
    Key(VK_RETURN);
    Key(VK_SPACE);
    EXPECT_NE(view->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(frame->commands.empty());

    // A click on an enabled command closes the view and runs it.
    const CPoint saveAt = save->GetRect().CenterPoint();
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(saveAt.x, saveAt.y));
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(saveAt.x, saveAt.y));
    testsupport::PumpMessages();
    EXPECT_EQ(view->GetSafeHwnd(), nullptr);
    EXPECT_EQ(frame->commands, std::vector<UINT>{8001});
    EXPECT_TRUE(Visible(status));
}

TEST_F(BackstageTest, EscapeInAMultiLineEditOfThePageClosesUnlessCancelIsDisabled)
{
    info->SetDefaultItem(TRUE);
    HWND edit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 10, 10, 200, 80,
        page->GetSafeHwnd(), nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    MSG msg = {edit, WM_KEYDOWN, VK_ESCAPE, 1};

    ASSERT_TRUE(view->Popup(button));
    HWND cancel = ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_DISABLED, 0, 0, 1, 1, view->GetSafeHwnd(),
        reinterpret_cast<HMENU>(INT_PTR(IDCANCEL)), nullptr, nullptr);
    view->PreTranslateMessage(&msg);
    EXPECT_NE(view->GetSafeHwnd(), nullptr);  // a disabled cancel child keeps it open

    ::EnableWindow(cancel, TRUE);
    EXPECT_TRUE(view->PreTranslateMessage(&msg));
    testsupport::PumpMessages();
    EXPECT_EQ(view->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(Visible(status));
}

TEST_F(BackstageTest, ThePageFollowsTheFrameButNeverBelowItsMinimum)
{
    info->SetDefaultItem(TRUE);
    ASSERT_TRUE(view->Popup(button));
    testsupport::PumpMessages();
    struct Case {
        int cx, cy;
    } cases[] = {{900, 650}, {400, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cx);
        frame->SetWindowPos(nullptr, 0, 0, c.cx, c.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        testsupport::PumpMessages();
        CRect client;
        view->GetClientRect(&client);
        CRect frameClient;
        frame->GetClientRect(&frameClient);
        EXPECT_EQ(client.Width(), frameClient.Width());
        const CRect pageRect = PageRectInView();
        EXPECT_EQ(pageRect.Width(), std::max<int>(client.right, view->GetMenuWidth() + 500) - view->GetMenuWidth());
        EXPECT_EQ(pageRect.Height(), std::max<int>(client.Height(), 302) - 2);
    }
}

TEST_F(BackstageTest, TheMenuColumnAndTopBorderComeFromTheTheme)
{
    ASSERT_TRUE(view->Popup(button));
    view->SetFocusedControl(save);
    view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    testsupport::PumpMessages();
    testsupport::SaveScreenshot(frame->GetSafeHwnd(), "ribbon_backstage");
    const testsupport::WindowPixels px = testsupport::CaptureClient(view->GetSafeHwnd());
    EXPECT_EQ(px.ColorAt(view->GetMenuWidth() + 20, 0), kTopBorder);
    EXPECT_EQ(px.ColorAt(view->GetMenuWidth() + 20, 1), kTopBorder);
    EXPECT_EQ(px.ColorAt(2, px.height - 3), kMenuBackground);
    EXPECT_EQ(px.ColorAt(view->GetMenuWidth() + 20, px.height - 3), RGB(255, 255, 255));
    // The captions are drawn in the theme's menu text colour.
    EXPECT_GT(px.CountColor(save->GetRect(), RGB(255, 255, 255)), 5);
}

} // namespace
