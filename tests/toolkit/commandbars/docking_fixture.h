// docking_fixture.h: a frame with a command-bar site (of the test's making
// when it asks), its four dock bars, a view and two tool bars docked at the
// top, shared by the docking tests.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "platform/app/FrameIds.h"
#include "platform/app/FrameWnd.h"
#include "tests/support/message_pump.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitDockBar.h"
#include "toolkit/commandbars/KitDockContext.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/KitToolBar.h"

class DockingFrame : public testing::Test {
protected:
    void SetUp() override
    {
        InstallPopupBarFactory();  // as the program does: expand popups are the toolkit's
        ASSERT_TRUE(frame->Create(nullptr, L"docking", WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(100, 100, 740, 520)));
        site = MakeSite(frame);
        ASSERT_TRUE(site->CreateDockBars());
        ASSERT_TRUE(view.CreateEx(0, AfxRegisterWndClass(0, nullptr, ::GetSysColorBrush(COLOR_WINDOW)), L"view",
            WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, AFX_IDW_PANE_FIRST));
        first = AddBar(L"Standard", 8, 48100);
        second = AddBar(L"Layout", 5, 48200);
        frame->RecalcLayout();
        testsupport::PumpMessages();
    }
    void TearDown() override
    {
        for (CKitToolBar* bar : {first, second})
            if (bar->GetSafeHwnd() != nullptr)
                bar->DestroyWindow();
        delete site;  // releases the bars
        view.DestroyWindow();
        frame->DestroyWindow();
    }
    // The site of the frame (a test may make one with its own frame hook).
    virtual CKitCommandBarSite* MakeSite(CFrameWnd* pFrame) { return new CKitCommandBarSite(pFrame); }
    // A bar of nButtons buttons (ids from nFirstId) docked in a new top row.
    CKitToolBar* AddBar(LPCWSTR title, int nButtons, UINT nFirstId)
    {
        auto* bar = static_cast<CKitToolBar*>(RUNTIME_CLASS(CKitToolBar)->CreateObject());
        bar->SetTitle(title);
        std::vector<UINT> ids;
        for (int i = 0; i < nButtons; ++i)
            ids.push_back(nFirstId + i);
        bar->SetButtons(ids.data(), nButtons);
        for (int i = 0; i < nButtons; ++i)
            bar->GetControl(i)->SetCaption(L"Btn");
        site->AddBar(bar);
        EXPECT_TRUE(site->DockBarAt(bar, barTop));
        return bar;
    }
    CKitDockBar* Dock(int side) const { return site->GetDockBarAt(side); }
    static CRect ScreenRect(CWnd* wnd)
    {
        CRect rc;
        wnd->GetWindowRect(&rc);
        return rc;
    }
    static int HiddenByWrap(CKitToolBar* bar)
    {
        int hidden = 0;
        for (int i = 0; i < bar->GetControlCount(); ++i)
            hidden += bar->GetControl(i)->GetHideFlags() == HideFlagWrap ? 1 : 0;
        return hidden;
    }
    // The point in the middle of a docked bar's gripper (client).
    static CPoint GripperPoint(CKitToolBar* bar)
    {
        CRect rc;
        bar->GetClientRect(&rc);
        const CRect borders = bar->GetBorders();
        return bar->IsVerticalPosition() ? CPoint(rc.Width() / 2, borders.top / 2)
                                         : CPoint(borders.left / 2, rc.Height() / 2);
    }

    CFrameWnd* frame = new CFrameWnd();
    CKitCommandBarSite* site = nullptr;
    CWnd view;
    CKitToolBar* first = nullptr;
    CKitToolBar* second = nullptr;
};
