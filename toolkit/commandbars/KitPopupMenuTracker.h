// KitPopupMenuTracker.h: the pop-up tracker that shows the frame layer's
// pop-up menus (the context-menu manager's menus, and every other menu the
// frame tracks through its replaceable tracker) as toolkit popup bars, drawn
// like the menus of the window's ribbon. The frame layer cannot reach the
// toolkit, so the program (and a test that wants the toolkit's menus)
// installs this tracker from above.
#pragma once
#include <windows.h>

#include "platform/core/CmdTarget.h"

class CKitCommandBar;

// Tracks hMenu as a toolkit popup bar at the screen point for hWndOwner and
// answers the chosen command id, 0 for none: the menu's default item shows
// bold, disabled items cannot be chosen, checked items keep their check
// mark, separators start groups and sub-menus open as popups. Like the
// platform tracker it always answers the command (TPM_RETURNCMD) and sends
// no update or selection messages (TPM_NONOTIFY), whatever nFlags hold; the
// alignment and button flags are kept. The popup draws with the paint
// manager of the ribbon of the owner's top-level window when it has one,
// else with the process-wide paint manager. A menu with items its owner
// draws (the colour palette), or one tracked while no popup-bar factory is
// installed, shows as the platform's menu instead.
UINT AFXAPI TrackMenuAsToolkitPopup(HMENU hMenu, UINT nFlags, int x, int y, HWND hWndOwner);

// The ribbon of hWnd's top-level window (its owner's chain followed to the
// root), null when it has none.
CKitCommandBar* AFXAPI FindOwnerRibbonBar(HWND hWnd);

// Makes TrackMenuAsToolkitPopup the frame layer's pop-up tracker (and the
// toolkit's popup bars the ones its menus make, when no factory is there).
void AFXAPI InstallToolkitPopupTracker();
