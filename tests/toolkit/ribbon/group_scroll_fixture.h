// The fixture of the group scrolling tests: a ribbon in a real frame whose
// home tab has ten one-control groups (such groups never collapse, so a
// narrowed frame must scroll them), in a skin whose scroll buttons have
// colours of their own.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/FrameWnd.h"
#include "platform/ui/DC.h"
#include "tests/toolkit/skin_module.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonControlTab.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/KitRibbonGroupScroll.h"
#include "toolkit/ribbon/KitRibbonTab.h"

namespace groupscrolltest {

// Each scroll button has a colour of its own, so one pixel tells which of them is drawn there.
const COLORREF kScrollLeft = RGB(230, 60, 60);
const COLORREF kScrollRight = RGB(60, 60, 230);
const int kGroups = 10;

class GroupScrollTest : public testing::Test {
protected:
    void SetUp() override
    {
        skin.SetIni("[Ribbon]\r\nRibbonFace = 200 215 235\r\nGroupSpacing = 2\r\n");
        // All three states share one colour, so a pixel check does not depend on the state the
        // button is in.
        skin.AddStates(L"RIBBONGROUPSSCROLLLEFT", 12, 12, std::vector<COLORREF>(3, kScrollLeft), kScrollLeft);
        skin.AddStates(L"RIBBONGROUPSSCROLLRIGHT", 12, 12, std::vector<COLORREF>(3, kScrollRight), kScrollRight);
        // The skin is loaded before the theme is made, because theme 5 draws from it.
        ASSERT_TRUE(skin.Load());
        site.SetPaintManager(CKitPaintManager::CreateTheme(5));  // the skin theme: the skin draws the ribbon
        site.GetOptions()->bDisableCommandIfNoHandler = FALSE;
        ASSERT_TRUE(frame->Create(nullptr, L"groups", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(20, 20, 1220, 420)));
        site.SetSiteWindow(frame);
        ribbon->SetSite(&site);
        ribbon->SetPositionValue(barTop);
        // One-control groups never collapse: narrowed, the row must scroll.
        CKitRibbonTab* home = ribbon->AddTab(L"&Home", 1);
        // Group g has id 100 + g and its only command 8000 + g, so Command(3) returns the control
        // with id 8003.
        for (int g = 0; g < kGroups; ++g) {
            CKitRibbonGroup* group = home->GetGroups()->Add((L"Group " + std::to_wstring(g)).c_str(), 100 + g);
            group->Add(ControlTypeButton, 8000 + g)->SetCaption((L"Command " + std::to_wstring(g)).c_str());
        }
        ribbon->AddTab(L"&View", 2);
        ASSERT_TRUE(ribbon->CreateToolBarWindow(frame, FALSE));
        // The frame is already 1200 wide; this call is here for the layout pass, so that tests
        // start from a ribbon laid out at full width.
        SetWidth(1200);
    }
    void TearDown() override
    {
        // Tracking ends before the window goes. The ribbon is then released, not deleted, and the
        // frame frees itself when destroyed.
        ribbon->SetTrackingMode(trackingOff, TRUE, FALSE);
        if (ribbon->GetSafeHwnd() != nullptr)
            ribbon->DestroyWindow();
        ribbon->InternalRelease();
        frame->DestroyWindow();
    }
    void SetWidth(int width)
    {
        // The position arguments are ignored because of SWP_NOMOVE. The frame has no border, so
        // width is also its client width.
        frame->SetWindowPos(nullptr, 0, 0, width, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        frame->RecalcLayout();
    }
    CKitRibbonGroups* Groups() const { return ribbon->GetTab(0)->GetGroups(); }
    // Each group holds a single control, hence index 0.
    CKitControl* Command(int g) const { return Groups()->GetAt(g)->GetAt(0); }
    int Offset() const { return Groups()->GetScrollOffset(); }
    CKitControl* Hot() const { return ribbon->GetControl(ribbon->GetHotIndex()); }
    bool Inside(CKitControl* control) const
    {
        CRect both;
        // The intersection equals the control's rectangle only if no part is cut off. A control
        // from x = 90 to 130 in a groups area ending at 120 is cut to 90 to 120, so the answer is
        // false. An all-zero rectangle would count as inside.
        both.IntersectRect(control->GetRect(), ribbon->GetGroupsRect());
        return both == control->GetRect();
    }

    toolkittest::SkinModule skin;
    CKitCommandBarSite site;
    CFrameWnd* frame = new CFrameWnd();
    CKitRibbonBar* ribbon = new CKitRibbonBar();
};

}  // namespace groupscrolltest
