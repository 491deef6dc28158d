// KitPopupMenuTracker.cpp: the frame layer's pop-up tracker on the toolkit's
// popup bars — the menu copied into a popup bar drawn with the ribbon's
// paint manager, tracked in the bars' loop, the chosen command answered.
#include "toolkit/commandbars/KitPopupMenuTracker.h"

#include "platform/frame/ContextMenuManager.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Wnd.h"
#include "toolkit/commandbars/CommandBarServices.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/themes/PaintManager.h"

namespace {

BOOL CALLBACK FindRibbonChild(HWND hWnd, LPARAM lParam)
{
    auto* pBar = dynamic_cast<CKitCommandBar*>(CWnd::FromHandlePermanent(hWnd));
    if (pBar == nullptr || !pBar->IsRibbonBar())
        return TRUE;
    *reinterpret_cast<CKitCommandBar**>(lParam) = pBar;
    return FALSE;
}

// The popup and every sub-menu popup under it draw with pPaintManager. Sub-
// menus are made without a site, so they would otherwise take the
// process-wide paint manager.
void ShareOwnerPaintManager(CKitCommandBar* pBar, CKitPaintManager* pPaintManager, int nDepth)
{
    // Menus nest a handful of levels; the bound only guards a malformed one.
    if (pBar == nullptr || nDepth > 32)
        return;
    pPaintManager->InternalAddRef();
    pBar->SetPaintManager(pPaintManager);
    for (int i = 0; i < pBar->GetControlCount(); ++i) {
        CKitControl* pControl = pBar->GetControl(i);
        if (pControl != nullptr)
            ShareOwnerPaintManager(pControl->GetCommandBar(), pPaintManager, nDepth + 1);
    }
}

// Whether the menu or a sub-menu has items its owner draws (the colour
// palette's swatches): a popup bar has no captions to show for them.
bool HasOwnerDrawnItems(HMENU hMenu, int nDepth)
{
    if (nDepth > 32)
        return false;
    const int count = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_SUBMENU;
        if (!::GetMenuItemInfoW(hMenu, UINT(i), TRUE, &info))
            continue;
        if ((info.fType & MFT_OWNERDRAW) != 0)
            return true;
        if (info.hSubMenu != nullptr && HasOwnerDrawnItems(info.hSubMenu, nDepth + 1))
            return true;
    }
    return false;
}

// The platform's menu, as the frame's own tracker shows it.
UINT TrackPlatformMenu(HMENU hMenu, UINT nFlags, int x, int y, HWND hWndOwner)
{
    const UINT chosen = UINT(::TrackPopupMenu(hMenu, nFlags, x, y, 0, hWndOwner, nullptr));
    if (hWndOwner != nullptr)
        ::PostMessageW(hWndOwner, WM_NULL, 0, 0);
    return chosen;
}

}  // namespace

CKitCommandBar* AFXAPI FindOwnerRibbonBar(HWND hWnd)
{
    HWND hRoot = hWnd != nullptr ? ::GetAncestor(hWnd, GA_ROOTOWNER) : nullptr;
    if (hRoot == nullptr)
        return nullptr;
    CKitCommandBar* pRibbon = nullptr;
    ::EnumChildWindows(hRoot, &FindRibbonChild, reinterpret_cast<LPARAM>(&pRibbon));
    return pRibbon;
}

UINT AFXAPI TrackMenuAsToolkitPopup(HMENU hMenu, UINT nFlags, int x, int y, HWND hWndOwner)
{
    // Like the platform's, an empty menu shows nothing (a popup bar would
    // show an empty frame that waits for a click).
    if (!::IsMenu(hMenu) || ::GetMenuItemCount(hMenu) <= 0)
        return 0;
    // The owner must be the foreground window for the menu to close when the
    // operator clicks elsewhere and for the keys to reach it.
    if (hWndOwner != nullptr)
        ::SetForegroundWindow(::GetAncestor(hWndOwner, GA_ROOT));
    nFlags |= TPM_RETURNCMD | TPM_NONOTIFY;
    if (HasOwnerDrawnItems(hMenu, 0))
        return TrackPlatformMenu(hMenu, nFlags, x, y, hWndOwner);
    CKitPopupBar* pPopup = CreatePopupBarObject(nullptr);
    if (pPopup == nullptr)
        return TrackPlatformMenu(hMenu, nFlags, x, y, hWndOwner);
    CWnd* pOwner = hWndOwner != nullptr ? CWnd::FromHandle(hWndOwner) : nullptr;
    if (!pPopup->FillFromMenu(CMenu::FromHandle(hMenu), TRUE)) {
        pPopup->InternalRelease();
        return 0;
    }
    CKitCommandBar* pRibbon = FindOwnerRibbonBar(hWndOwner);
    CKitPaintManager* pPaintManager = pRibbon != nullptr ? pRibbon->GetPaintManager() : GetGlobalPaintManager();
    if (pPaintManager != nullptr)
        ShareOwnerPaintManager(pPopup, pPaintManager, 0);
    const int chosen = TrackPopupBar(pPopup, nFlags, x, y, pOwner);
    pPopup->InternalRelease();
    return chosen > 0 ? UINT(chosen) : 0;
}

void AFXAPI InstallToolkitPopupTracker()
{
    if (CKitPopupBar* pProbe = CreatePopupBarObject(nullptr))
        pProbe->InternalRelease();
    else
        InstallPopupBarFactory();
    AfxSetPopupTracker(&TrackMenuAsToolkitPopup);
}
