// A shown overlapped frame whose command-bar site draws its frame (the frame
// hook) with the skinned look of our frame skin, and whose menu bar is a
// ribbon with two tabs: the ribbon draws the caption band. The frame
// records the system commands and system-menu requests it gets and carries
// none of them out (a close button test must not close it).
#pragma once
#include <windows.h>

#include <vector>

#include "platform/app/FrameWnd.h"
#include "platform/ui/MessageMap.h"
#include "tests/support/message_pump.h"
#include "tests/toolkit/commandbars/frame_skin.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitCommandBarsFrameHook.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/KitRibbonTab.h"

namespace toolkittest {

class CaptionFrameWindow : public CFrameWnd {
public:
    std::vector<WPARAM> commands;
    std::vector<POINT> systemMenus;

protected:
    afx_msg LRESULT OnSysCommandMessage(WPARAM wParam, LPARAM)
    {
        commands.push_back(wParam & 0xFFF0);
        return 0;
    }
    afx_msg LRESULT OnPopupSystemMenu(WPARAM, LPARAM lParam)
    {
        systemMenus.push_back(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// Each test program includes this once.
BEGIN_MESSAGE_MAP(CaptionFrameWindow, CFrameWnd)
    ON_MESSAGE(WM_SYSCOMMAND, OnSysCommandMessage)
    ON_MESSAGE(0x0313, OnPopupSystemMenu)
END_MESSAGE_MAP()

// Site: the command-bar site (a test site may make its own frame hook).
template <class Site = CKitCommandBarSite>
class RibbonCaptionFrameOf {
public:
    // The skinned look (theme 5) needs the frame skin loaded first
    // (LoadFrameSkin); the plain look (0) draws from the system's colours.
    explicit RibbonCaptionFrameOf(int nTheme = 5, DWORD style = WS_OVERLAPPEDWINDOW, RECT rc = {40, 40, 760, 400})
    {
        site.SetPaintManager(CKitPaintManager::CreateTheme(nTheme));
        site.GetOptions()->bDisableCommandIfNoHandler = FALSE;
        frame->Create(nullptr, L"Wall 1 - Orvanta", style, CRect(rc));
        site.SetSiteWindow(frame);
        ribbon->SetPositionValue(barTop);
        site.AddBar(ribbon);
        ribbon->InternalAddRef();  // the test's own, beside the site's
        CKitRibbonTab* home = ribbon->AddTab(L"&Home", 1);
        home->GetGroups()->Add(L"Windows", 100)->Add(ControlTypeButton, 5001)->SetCaption(L"Open");
        ribbon->AddTab(L"&View", 2);
        ribbon->CreateToolBarWindow(frame, FALSE);
        frame->ShowWindow(SW_SHOWNORMAL);
        frame->RecalcLayout();
        site.EnableFrameTheme(TRUE);
        frame->UpdateWindow();
        testsupport::PumpMessages();
    }
    ~RibbonCaptionFrameOf()
    {
        if (ribbon->GetSafeHwnd() != nullptr)
            ribbon->DestroyWindow();
        site.EnableFrameTheme(FALSE);
        ribbon->InternalRelease();
        frame->DestroyWindow();
        testsupport::PumpMessages();
    }
    RibbonCaptionFrameOf(const RibbonCaptionFrameOf&) = delete;
    RibbonCaptionFrameOf& operator=(const RibbonCaptionFrameOf&) = delete;

    CKitCommandBarsFrameHook* Hook() const { return site.GetFrameHook(); }
    // The ribbon's caption button of a system command (null when none).
    CKitControl* CaptionButton(int nId) const { return ribbon->GetControls()->FindById(nId); }
    // Lays the frame out again, as after a change of its size or styles.
    void Relayout()
    {
        Hook()->RecalcFrameLayout();
        testsupport::PumpMessages();
    }
    // A point of the ribbon's client area in the frame's window coordinates
    // (the frame's pixel (0, 0) is its window rectangle's corner).
    POINT WindowPointOf(POINT ribbonPoint) const
    {
        POINT pt = ribbonPoint;
        ::ClientToScreen(ribbon->GetSafeHwnd(), &pt);
        RECT rc;
        ::GetWindowRect(frame->GetSafeHwnd(), &rc);
        return POINT{pt.x - rc.left, pt.y - rc.top};
    }

    Site site;
    CaptionFrameWindow* frame = new CaptionFrameWindow();
    CKitRibbonBar* ribbon = new CKitRibbonBar();
};

using RibbonCaptionFrame = RibbonCaptionFrameOf<>;

} // namespace toolkittest
