// MarkupGdiPlusDeviceContext_win.cpp: where the drawing context gets its
// device context when GDI+ drawing is asked for. The GDI+ device context
// (anti-aliased drawing through the GDI+ flat API) belongs here; until it
// stands, GDI+ counts as not available and the GDI device context draws,
// which is the GDI+ device context's own fallback.
#include <windows.h>

#include "toolkit/markup/MarkupDrawing.h"

CKitMarkupDeviceContext* CreateMarkupGdiPlusDeviceContext(HDC hDC, HDC hAttribDC) {
    return new CKitMarkupDeviceContext(hDC, hAttribDC);
}
