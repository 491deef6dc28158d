// facade_fixture.h: a frame with a ribbon facade shown through the toolkit
// ribbon — an application button and menu (with "Exit" both in the menu and
// in its bottom strip), a "Home" category of large, small, check-box, label
// and drop-down elements and a second "View" category. The frame counts its
// commands, update-handler calls and category changes, and records the
// ribbon's tab-change notifications with the tab selected at each.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/frame/FrameWndEx.h"
#include "platform/frame/RibbonBar.h"
#include "platform/ui/MessageMap.h"
#include "tests/support/message_pump.h"
#include "tests/toolkit/solid_icon.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/CommandBarDefs.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonControlTab.h"
#include "toolkit/ribbon/KitRibbonTab.h"
#include "toolkit/ribbon/KitRibbonFacadeAdapter.h"

namespace facadetest {

// The message map works on ranges of these values, so their order matters. Commands are caught
// from 24001 to 24020, and a new id outside that span needs a map entry of its own. ID_RIBBON is
// the bar's window id and stays out of it.
enum : UINT {
    ID_OPEN = 24001,
    ID_SAVE = 24002,
    ID_EXIT = 24003,
    ID_SNAP = 24010,
    ID_SMALL = 24011,
    ID_CHECK = 24012,
    ID_DROP = 24013,
    ID_SUB1 = 24014,
    ID_SUB2 = 24015,
    ID_ZOOM = 24020,
    ID_RIBBON = 24100,
};

// The handlers only record what arrives, and tests read the public fields afterwards. The ribbon
// and application button are members, so they live as long as the frame object; home and view
// point to categories the ribbon made.
class FacadeFrame : public CFrameWndEx {
public:
    CMFCRibbonBar ribbon;
    CMFCRibbonApplicationButton appButton;
    CMFCRibbonCategory* home = nullptr;
    CMFCRibbonCategory* view = nullptr;
    std::vector<UINT> commands;
    int snapUpdates = 0;
    // Read by the next update of ID_SNAP: a test changes it, calls Idle() and then looks at the
    // control.
    BOOL snapEnabled = TRUE;
    int categoryChanges = 0;
    // Each tab-change notification (KIT_RIBBON_TCN_SELCHANGING or
    // KIT_RIBBON_TCN_SELCHANGE) with the index of the tab then selected.
    std::vector<std::pair<int, int>> tabNotifications;
    // One handle is shared by all the elements that get an image, so it is destroyed once, in the
    // frame's destructor.
    HICON icon = toolkittest::SolidIcon(32, RGB(30, 110, 60));

    ~FacadeFrame() override { ::DestroyIcon(icon); }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        // The base class goes first, and the ribbon is created only if that succeeded. Returning
        // -1 makes the frame's Create fail, which stops the test in SetUp.
        if (CFrameWndEx::OnCreate(lpCreateStruct) == -1 || !ribbon.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP,
                                                                     ID_RIBBON))
            return -1;
        appButton.SetText(L"File");
        appButton.SetToolTipText(L"System menu");
        ribbon.SetApplicationButton(&appButton, CSize(45, 45));
        CMFCRibbonMainPanel* menu = ribbon.AddMainCategory(L"System", 0, 0);
        menu->Add(new CMFCRibbonButton(ID_OPEN, L"Open", icon));
        menu->Add(new CMFCRibbonButton(ID_SAVE, L"Save", icon));
        menu->AddSeparator();
        menu->Add(new CMFCRibbonButton(ID_EXIT, L"Exit", icon));
        // Both Exit elements send ID_EXIT, so the recorded commands do not tell which of the two
        // was used.
        menu->AddToBottom(new CMFCRibbonMainPanelButton(ID_EXIT, L"Exit", icon));

        home = ribbon.AddCategory(L"Home", 0, 0);
        CMFCRibbonPanel* panel = home->AddPanel(L"Window Operation");
        panel->Add(new CMFCRibbonButton(ID_SNAP, L"Snap to window Or girdlines", icon));
        // This button gets no icon. Its tooltip and description differ, so a test can tell which
        // text is shown.
        auto* small = new CMFCRibbonButton(ID_SMALL, L"Refresh");
        small->SetToolTipText(L"Refresh the wall");
        small->SetDescription(L"Reads the wall's windows again");
        panel->Add(small);
        panel->Add(new CMFCRibbonCheckBox(ID_CHECK, L"Auto align"));
        panel->Add(new CMFCRibbonLabel(L"Version 1.0"));
        auto* drop = new CMFCRibbonButton(ID_DROP, L"Layouts", icon);
        // Without a default command, a click anywhere on the button opens its menu instead of
        // sending ID_DROP.
        drop->SetDefaultCommand(FALSE);
        drop->AddSubItem(new CMFCRibbonButton(ID_SUB1, L"Layout one"));
        drop->AddSubItem(new CMFCRibbonButton(ID_SUB2, L"Layout two"));
        panel->Add(drop);
        view = ribbon.AddCategory(L"View", 0, 0);
        view->AddPanel(L"Zoom")->Add(new CMFCRibbonButton(ID_ZOOM, L"Zoom", icon));
        ribbon.RecalcLayout();
        return 0;
    }
    afx_msg void OnCommandRange(UINT nID) { commands.push_back(nID); }
    afx_msg void OnUpdateSnap(CCmdUI* pCmdUI)
    {
        ++snapUpdates;
        pCmdUI->Enable(snapEnabled);
    }
    afx_msg void OnUpdateAny(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    afx_msg LRESULT OnCategoryChanged(WPARAM, LPARAM)
    {
        ++categoryChanges;
        return 0;
    }
    afx_msg LRESULT OnControlNotify(WPARAM, LPARAM lParam)
    {
        // lParam points to the notification data. The unsigned code is cast to int to match the
        // pairs stored in tabNotifications.
        const auto* pNM = reinterpret_cast<const NMKITCONTROL*>(lParam);
        const int nCode = int(pNM->hdr.code);
        if (nCode == KIT_RIBBON_TCN_SELCHANGING || nCode == KIT_RIBBON_TCN_SELCHANGE) {
            // The selection is read now because it may differ by the next notification. If it
            // moves between the two, going from tab 0 to tab 1 records index 0 with SELCHANGING
            // and 1 with SELCHANGE. A sender that is no tab control, or has no selection, records
            // -1.
            auto* pTabs = dynamic_cast<CKitRibbonControlTab*>(pNM->pControl);
            CKitTabManagerItem* pSelected = pTabs != nullptr ? pTabs->GetSelectedItem() : nullptr;
            tabNotifications.emplace_back(nCode, pSelected != nullptr ? pSelected->GetIndex() : -1);
        }
        return 0;  // the notification goes on to the frame's routing
    }
    DECLARE_MESSAGE_MAP()
};

// The two OnUpdateAny ranges, 24001 to 24003 and 24011 to 24020, leave out 24010, so ID_SNAP is
// enabled or disabled by OnUpdateSnap alone.
BEGIN_MESSAGE_MAP(FacadeFrame, CFrameWndEx)
    ON_WM_CREATE()
    ON_COMMAND_RANGE(ID_OPEN, ID_ZOOM, OnCommandRange)
    ON_UPDATE_COMMAND_UI(ID_SNAP, OnUpdateSnap)
    ON_UPDATE_COMMAND_UI_RANGE(ID_OPEN, ID_EXIT, OnUpdateAny)
    ON_UPDATE_COMMAND_UI_RANGE(ID_SMALL, ID_ZOOM, OnUpdateAny)
    ON_REGISTERED_MESSAGE(AFX_WM_ON_CHANGE_RIBBON_CATEGORY, OnCategoryChanged)
    ON_MESSAGE(WM_CMDBAR_CONTROLNOTIFY, OnControlNotify)
END_MESSAGE_MAP()

class FacadeTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The back end is installed before the frame exists because OnCreate builds the ribbon
        // while Create is still running.
        KitInstallRibbonFacadeBackEnd();
        frame = new FacadeFrame();
        ASSERT_TRUE(frame->Create(nullptr, L"facade", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 500)));
        frame->ShowWindow(SW_SHOWNOACTIVATE);
        frame->UpdateWindow();
        testsupport::PumpFor(30);
        ribbon = KitGetFacadeRibbon(frame->ribbon);
        ASSERT_NE(ribbon, nullptr);
    }
    void TearDown() override
    {
        if (::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        testsupport::PumpFor(20);
    }
    CKitControl* ControlOf(UINT nId) const
    {
        // Goes from id to facade element to toolkit control. FALSE lets the search find elements
        // that are not visible, such as those of the category not shown, and TRUE skips the quick
        // access toolbar.
        return KitGetFacadeControl(frame->ribbon, frame->ribbon.FindByID(nId, FALSE, TRUE));
    }
    // What the idle loop does: every bar's command update.
    void Idle()
    {
        // Tests do not run the application's idle loop, so the message is sent by hand. The first
        // TRUE asks for commands without a handler to be disabled; the last two reach nested
        // windows and only those with permanent CWnd objects.
        frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        testsupport::PumpFor(20);
    }
    int RibbonHeight() const
    {
        CRect rc;
        frame->ribbon.GetWindowRect(&rc);
        return rc.Height();
    }

    // Made with new and never deleted here: the frame object frees itself when its window is
    // destroyed.
    FacadeFrame* frame = nullptr;
    CKitRibbonBar* ribbon = nullptr;
};

}  // namespace facadetest
