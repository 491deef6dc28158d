// LookApply.h: makes an application look (LookThemes.h) current in both
// layers — the frame's visual manager, which the frame's own bars, panes
// and status bar draw from, and the toolkit's process-wide paint manager,
// which every toolkit bar and the toolkit ribbon draw from unless given
// one of their own.
#pragma once

#include <windows.h>

class CKitCommandBarSite;
class CMFCVisualManager;

// Chooses the look's visual manager (repainting the thread's windows) and
// makes its toolkit theme, with its colour set, the process-wide one. An id
// outside 210..218 applies the default look.
void ApplyApplicationLook(UINT lookId);

// The look of a toolkit site, from the frame's visual manager (the ribbon
// facade's adapter calls it when its ribbon is made and whenever the look
// changes): the site gets its own paint manager of the look's toolkit theme
// and colour set. Where the ribbon draws with system colours rather than a
// skin, its face becomes the look's bar face, with tab captions readable on
// it. A visual manager of no look in the table counts as the default look.
void ApplyLookToToolkitSite(CKitCommandBarSite* pSite, const CMFCVisualManager* pLook);
