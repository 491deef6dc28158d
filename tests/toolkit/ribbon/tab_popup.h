// tab_popup.h: opening a minimized ribbon's tab popup in a test, as a click
// on the selected tab does.
#pragma once

#include "platform/app/FrameWnd.h"
#include "tests/support/message_pump.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonControlTab.h"
#include "toolkit/ribbon/KitRibbonTabPopup.h"

namespace ribbontest {

// Minimizes the frame's ribbon and opens its selected tab's popup; the
// popup, or null when none opened.
inline CKitRibbonTabPopupToolBar* OpenTabPopup(CFrameWnd* frame, CKitRibbonBar* ribbon)
{
    ribbon->SetRibbonMinimized(TRUE);
    frame->RecalcLayout();
    frame->SetActiveWindow();
    testsupport::PumpMessages();
    CKitRibbonControlTab* tabs = ribbon->GetControlTab();
    tabs->ShowTabPopup(FALSE);
    return dynamic_cast<CKitRibbonTabPopupToolBar*>(tabs->GetCommandBar());
}

} // namespace ribbontest
