// MarkupText_native.cpp: the fonts of text runs in the native build, where
// there is no font to make: runs keep no font and measure nothing.
#include "toolkit/markup/MarkupContext.h"
#include "toolkit/markup/MarkupElements.h"

void CKitMarkupRun::GetLogFont(tagLOGFONTW*, CKitMarkupRenderTransform*) {}
void CKitMarkupRun::PrepareFont(CKitMarkupDrawingContext*, CKitMarkupRenderTransform*) {}
void CKitMarkupContext::SetDefaultFont(const tagLOGFONTW*) {}
