// MarkupPlatform.h: the few window-system calls the markup runtime makes,
// behind plain functions: MarkupPlatform_win.cpp makes the real calls; the
// native build (no window system) has MarkupPlatform_native.cpp, where there
// is no host window, no cursor and no device to draw on.
// No Windows header.
#pragma once

#include "toolkit/markup/MarkupContext.h"
#include "toolkit/markup/MarkupDrawing.h"

class CKitImageManager;
class CKitMarkupDrawingContext;

// The message a context sends its host after invalidating part of it.
constexpr unsigned kMarkupRedrawMessage = 0x2A5C;

// Invalidates the rectangle (null: the whole client area) without erasing,
// then sends the redraw notification (both parameters 0).
void MarkupInvalidateHost(HWND__* hWnd, const MarkupRect* pRect);
void MarkupSetCapture(HWND__* hWnd);
void MarkupReleaseCapture();
// Asks the window to report the mouse leaving it (hover time 0).
void MarkupTrackMouseLeave(HWND__* hWnd);
// Whether a Shift key is down (for Shift+Tab).
bool MarkupIsShiftPressed();
void MarkupSetArrowCursor();
void MarkupSetCursor(HICON__* hCursor);
// The system cursor with the id (no module), or null.
HICON__* MarkupLoadSystemCursor(int nCursorId);
void MarkupDeleteFont(HFONT__* hFont);
// One more (true) or one fewer (false) user of GDI+ drawing.
void MarkupStartGdiPlus(bool bStart);
void MarkupDeleteDC(HDC__* hDC);
// Releases an image manager (a reference-counted command target).
void MarkupReleaseImageManager(CKitImageManager* pImageManager);

// A drawing context over a screen-compatible memory DC for the context, or
// null where there is no device.
CKitMarkupDrawingContext* MarkupCreateDrawingContext(CKitMarkupContext* pContext);

// The context's default font, read from the system (owned by the caller,
// freed with MarkupFreeDefaultFont); null where there is no system font.
tagLOGFONTW* MarkupCreateDefaultFont();
void MarkupFreeDefaultFont(tagLOGFONTW* pFont);

// The context's tooltip context, and what it is asked. The tips are shown by
// the controls' tooltip context, a layer above: the controls hand the markup
// how to make, feed and release one (InstallMarkupToolTips, which every
// program that links the toolkit calls at its start). Until they have, a
// context has none.
struct MarkupTooltipServices {
    CKitMarkupContext::CTooltipContext* (*pfnCreate)(CKitMarkupContext* pContext);
    void (*pfnDestroy)(CKitMarkupContext::CTooltipContext* pTooltipContext);
    void (*pfnFilterMessage)(CKitMarkupContext::CTooltipContext* pTooltipContext, HWND__* hWnd, unsigned message,
                             uintptr_t wParam, intptr_t lParam);
};
void MarkupSetTooltipServices(const MarkupTooltipServices& services);
CKitMarkupContext::CTooltipContext* MarkupCreateTooltipContext(CKitMarkupContext* pContext);
void MarkupDestroyTooltipContext(CKitMarkupContext::CTooltipContext* pTooltipContext);
void MarkupFilterTooltipMessage(CKitMarkupContext::CTooltipContext* pTooltipContext, HWND__* hWnd, unsigned message,
                                uintptr_t wParam, intptr_t lParam);
