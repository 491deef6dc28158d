// The backstage tests' frame: a ribbon with a system button, children of
// every kind (the top dock bar 59419, a visible one, a disabled one, a
// hidden one) and a view with a command, a tab whose page is a popup window
// of the test and a disabled command.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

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

namespace backstagetest {

// SetUp fills the skin's two backstage images with these solid colours. They differ from each
// other and from the ribbon face (200, 215, 235), so a pixel's colour tells which one was drawn.
const COLORREF kMenuBackground = RGB(40, 90, 160);
const COLORREF kTopBorder = RGB(20, 40, 80);

class BackstageFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;
    int closedMessages = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The low word is the command id and the high word may hold a notification code. The id is
        // stored before the base class runs, so a command that nobody handles is still listed.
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

// The map defines members outside the class that are not inline, so only one source file of a test
// program can include this header.
BEGIN_MESSAGE_MAP(BackstageFrame, CFrameWnd)
    ON_MESSAGE(WM_CMDBAR_POPUPCLOSED, OnPopupClosed)
END_MESSAGE_MAP()

inline HWND MakeChild(CWnd* parent, int id, DWORD style, CRect rc)
{
    // For a WS_CHILD window the menu argument carries the child id. It is widened to INT_PTR first
    // so that the cast to a handle has pointer size.
    return ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | style, rc.left, rc.top, rc.Width(), rc.Height(),
        parent->GetSafeHwnd(), reinterpret_cast<HMENU>(INT_PTR(id)), nullptr, nullptr);
}

inline bool Visible(HWND hwnd)
{
    // Reads the window's own style bit. IsWindowVisible would also need every ancestor to be
    // visible, so its answer would change with the frame's state.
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
        // The frame's message map has no command handlers, so disabling commands that lack one is
        // switched off before any control is added.
        site.GetOptions()->bDisableCommandIfNoHandler = FALSE;
        // A borderless popup's client area is its whole window, here 700 x 500, which is the space
        // the child rectangles below are laid out in.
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

        // These are made after the layout pass, so it has not moved them. Visible() answers true
        // for the first three and false for the last, which gives tests a mix of states to
        // compare.
        dockTop = MakeChild(frame, 59419, WS_VISIBLE, CRect(0, 0, 700, 4));
        status = MakeChild(frame, 101, WS_VISIBLE, CRect(0, 480, 700, 500));
        disabled = MakeChild(frame, 102, WS_VISIBLE | WS_DISABLED, CRect(0, 460, 50, 480));
        hidden = MakeChild(frame, 103, 0, CRect(60, 460, 90, 480));

        page = new CWnd();
        // The page starts hidden and 10 x 10, well below the 500 x 300 minimum set further down,
        // so a larger size shows that it was laid out. It must exist before the tab, which takes
        // its window handle.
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
        // The view closes first, while the ribbon, page and frame windows still exist. The page is
        // a plain CWnd and needs a delete; the frame gets none because a CFrameWnd deletes itself
        // when its window is destroyed.
        if (view != nullptr && view->GetSafeHwnd() != nullptr)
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
        // Sent straight to the view, so the key arrives whatever window has the focus. The 1 is
        // the repeat count; no key-up follows.
        view->SendMessage(WM_KEYDOWN, vk, 1);
        testsupport::PumpMessages();
    }
    CRect PageRectInView() const
    {
        CRect rc;
        page->GetWindowRect(&rc);
        // Converts both corners: with the view's client origin at screen (30, 30), a page at (230,
        // 130) gives (200, 100).
        view->ScreenToClient(&rc);
        return rc;
    }

    // Members are destroyed in reverse order after TearDown, so the site goes before the skin.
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

} // namespace backstagetest
