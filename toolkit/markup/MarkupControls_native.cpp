// MarkupControls_native.cpp: the controls' window-system side in the native
// build: fixed scroll-bar metrics, no visual style, nothing drawn and no
// tracking loop (there is no window to track in).
#include "toolkit/markup/MarkupControls.h"

int MarkupGetSystemMetrics(int) { return 17; }

CKitMarkupButtonBase::~CKitMarkupButtonBase() {}
void CKitMarkupButtonBase::ReopenTheme() {}
bool CKitMarkupButtonBase::IsThemed() const { return false; }
void CKitMarkupButton::OnRender(CKitMarkupDrawingContext*) {}
void CKitMarkupButton::OnRenderFocusVisual(CKitMarkupDrawingContext*) {}
void CKitMarkupCheckBox::OnRender(CKitMarkupDrawingContext*) {}
void CKitMarkupCheckBox::OnRenderFocusVisual(CKitMarkupDrawingContext*) {}
void CKitMarkupRadioButton::OnRender(CKitMarkupDrawingContext*) {}
void CKitMarkupRadioButton::OnRenderFocusVisual(CKitMarkupDrawingContext*) {}
void CKitMarkupScrollBar::OnRender(CKitMarkupDrawingContext*) {}
void CKitMarkupScrollBarGripper::OnRender(CKitMarkupDrawingContext*) {}
void CKitMarkupScrollBar::StartTracking(HWND__*, int, int, bool) {}
void CKitMarkupScrollBar::TrackBox(unsigned, int, int) {}
void CKitMarkupScrollBar::TrackThumb(unsigned, int, int) {}
void CKitMarkupScrollBar::OnTrackTimer() {}
void CKitMarkupScrollBar::EndTracking() {}

// The image element and the window container draw nothing and load nothing
// natively.
CKitMarkupImage::~CKitMarkupImage() {}
void CKitMarkupImage::OnRender(CKitMarkupDrawingContext*) {}
MarkupSize CKitMarkupImage::MeasureOverride(CKitMarkupDrawingContext*, int, int) { return {}; }
MarkupSize CKitMarkupImage::ArrangeOverride(int, int) { return {}; }
void CKitMarkupWindowContainer::OnRender(CKitMarkupDrawingContext*) {}
void CKitMarkupWindowContainer::HideHostedWindows(CKitMarkupDrawingContext*) {}
