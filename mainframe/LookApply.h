// LookApply.h: makes an application look (LookThemes.h) current in both
// layers — the frame's visual manager, which the frame's own bars, panes
// and status bar draw from, and the toolkit's process-wide paint manager,
// which every toolkit bar and the toolkit ribbon draw from unless given
// one of their own.
#pragma once

#include <windows.h>

class CKitPaintManager;

// Chooses the look's visual manager (repainting the thread's windows) and
// makes its toolkit theme, with its colour set, the process-wide one. An id
// outside 210..218 applies the default look.
void ApplyApplicationLook(UINT lookId);

// A new paint manager of the look's toolkit theme and colour set (one
// reference, the caller's): for a site or bar that keeps a paint manager of
// its own instead of the process-wide one.
CKitPaintManager* CreateLookPaintManager(UINT lookId);
