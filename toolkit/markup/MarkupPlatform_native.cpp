// MarkupPlatform_native.cpp: the window-system calls of the markup runtime in
// the native build, where there is no window system: no host window to
// invalidate or capture, no cursor, no font and no device to draw on.
#include "toolkit/markup/MarkupPlatform.h"

void MarkupInvalidateHost(HWND__*, const MarkupRect*) {}
void MarkupSetCapture(HWND__*) {}
void MarkupReleaseCapture() {}
void MarkupTrackMouseLeave(HWND__*) {}
bool MarkupIsShiftPressed() { return false; }
void MarkupSetArrowCursor() {}
void MarkupSetCursor(HICON__*) {}
HICON__* MarkupLoadSystemCursor(int) { return nullptr; }
void MarkupDeleteFont(HFONT__*) {}
void MarkupStartGdiPlus(bool) {}
void MarkupDeleteDC(HDC__*) {}
void MarkupReleaseImageManager(CKitImageManager*) {}
CKitMarkupDrawingContext* MarkupCreateDrawingContext(CKitMarkupContext*) { return nullptr; }
tagLOGFONTW* MarkupCreateDefaultFont() { return nullptr; }
void MarkupFreeDefaultFont(tagLOGFONTW*) {}
CKitMarkupContext::CTooltipContext* MarkupCreateTooltipContext(CKitMarkupContext*) { return nullptr; }
void MarkupDestroyTooltipContext(CKitMarkupContext::CTooltipContext*) {}
void MarkupFilterTooltipMessage(CKitMarkupContext::CTooltipContext*, HWND__*, unsigned, uintptr_t, intptr_t) {}
