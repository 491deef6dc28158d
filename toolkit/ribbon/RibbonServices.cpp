// RibbonServices.cpp: what the ribbon hands the command bars below it — how
// the ribbon's look (theme id 6) is made, how a ribbon paint manager draws a
// group's control, and the skin's gallery, zoom-slider and progress-bar
// painters of every resource theme — installed by InstallRibbonServices
// (RibbonServices.h).
#include "toolkit/ribbon/RibbonServices.h"

#include "toolkit/commandbars/CommandBarServices.h"
#include "toolkit/controls/KitMarkupToolTip.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/commandbars/themes/ResourceTheme.h"
#include "toolkit/ribbon/ResourceGalleryTheme.h"
#include "toolkit/ribbon/ResourceRangeThemes.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"
#include "toolkit/ribbon/themes/RibbonTheme.h"

namespace {

CKitPaintManager* AFXAPI CreateRibbonTheme()
{
    return new CKitRibbonTheme();
}

BOOL AFXAPI DrawRibbonGroupControl(CKitRibbonPaintManager* pRibbon, CDC* pDC, CKitControl* pControl)
{
    return pRibbon->DrawButtonGroupControl(pDC, pControl);
}

CKitControlGalleryPaintManager* AFXAPI CreateGalleryResourceTheme(CKitResourceTheme* pTheme)
{
    return new CKitControlGalleryResourceTheme(pTheme);
}

CKitSliderPaintManager* AFXAPI CreateSliderResourceTheme(CKitResourceTheme* pTheme)
{
    return new CKitSliderResourceTheme(pTheme);
}

CKitProgressPaintManager* AFXAPI CreateProgressResourceTheme(CKitResourceTheme* pTheme)
{
    return new CKitProgressResourceTheme(pTheme);
}

} // namespace

void AFXAPI InstallRibbonServices()
{
    SetRibbonThemeFactory(&CreateRibbonTheme);
    SetRibbonGroupControlPainter(&DrawRibbonGroupControl);
    SetResourceThemePartsFactory(
        {&CreateGalleryResourceTheme, &CreateSliderResourceTheme, &CreateProgressResourceTheme});
}

void AFXAPI InstallToolkitServices()
{
    InstallCommandBarServices();
    InstallMarkupToolTips();
    InstallRibbonServices();
}
