// ribbon_click.h: clicks on a ribbon facade shown through the toolkit ribbon.
// The toolkit ribbon follows the real pointer (a posted click finds no hot
// control where the pointer is not), so a test that cannot move the shared
// pointer clicks this way: on the tab row a press and release sent to the
// ribbon, on a control the control's own click as the keyboard gives it
// (a drop-down or a collapsed group opens its popup).
#pragma once

#include <windows.h>

#include "platform/frame/RibbonBar.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonControlTab.h"
#include "toolkit/ribbon/KitRibbonFacadeAdapter.h"

namespace testsupport {

// Clicks what lies at a point of the facade's window; FALSE when nothing does.
inline BOOL ClickRibbonAt(CMFCRibbonBar& bar, CPoint point)
{
    CKitRibbonBar* ribbon = KitGetFacadeRibbon(bar);
    if (ribbon == nullptr)
        return FALSE;
    CKitControl* control = ribbon->GetControls()->HitTest(point);
    if (control == nullptr || control == ribbon->GetControlTab()) {
        const LPARAM at = MAKELPARAM(point.x, point.y);
        ribbon->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        ribbon->SendMessage(WM_LBUTTONUP, 0, at);
        return control != nullptr;
    }
    control->OnClick(TRUE, point);
    return TRUE;
}

}  // namespace testsupport
