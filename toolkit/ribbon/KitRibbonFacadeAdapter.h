// KitRibbonFacadeAdapter.h: the toolkit ribbon as the back end of the ribbon
// facade (platform/frame/RibbonBar.h). The adapter mirrors the facade's
// element model into a CKitRibbonBar that is a child window filling the
// facade's window: categories become tabs, panels groups, elements controls
// (icons from the facade's icons and image lists, large where a large picture
// exists, drop-downs with their sub-items, check boxes, labels), the
// quick-access commands the quick access bar and the application button the
// system button with its system menu. Clicks reach the frame as WM_COMMAND
// through the toolkit; the facade's idle update is the only command update
// and the adapter shows its result on the controls; the active category stays
// the facade's (a tab chosen on the ribbon becomes the facade's active
// category, which tells the frame). The facade's height is the toolkit
// ribbon's.
//
// The application (and any test that builds a frame) installs the adapter
// before it makes ribbon bars.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/frame/RibbonBackEnd.h"

class CKitCommandBarSite;
class CKitControl;
class CKitRibbonBar;
class CMFCRibbonBar;
class CMFCRibbonBaseElement;
class CMFCVisualManager;

// Makes the toolkit ribbon the back end of every ribbon facade made from now on.
void AFXAPI KitInstallRibbonFacadeBackEnd();
std::unique_ptr<CRibbonBackEnd> AFXAPI KitCreateRibbonFacadeBackEnd();

// The toolkit ribbon, its site and the control showing an element behind a
// facade (null when the bar has another back end or no window yet).
CKitRibbonBar* AFXAPI KitGetFacadeRibbon(const CMFCRibbonBar& bar);
CKitCommandBarSite* AFXAPI KitGetFacadeRibbonSite(const CMFCRibbonBar& bar);
CKitControl* AFXAPI KitGetFacadeControl(const CMFCRibbonBar& bar, const CMFCRibbonBaseElement* pElement);

// Gives the site's paint manager the application's look; runs when the
// ribbon is made and whenever the current look changes. The default keeps
// the toolkit's plain theme and takes the look's bar face for the ribbon.
using PFNKITAPPLYRIBBONLOOK = void (*)(CKitCommandBarSite* pSite, const CMFCVisualManager* pLook);
void AFXAPI KitSetRibbonLookMapper(PFNKITAPPLYRIBBONLOOK pfnApply);
