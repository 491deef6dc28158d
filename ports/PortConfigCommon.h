// PortConfigCommon.h: what the input and the output port configuration
// share — the row colours, the slider's scroll rule and the timing controls
// (text, refresh combo, Delete button) of the selected timing.
#pragma once

#include "device/ResolutionManager.h"
#include "platform/ui/Dialog.h"

#include <windows.h>

namespace portconfig {

constexpr COLORREF kRowText = RGB(0, 0, 0);
constexpr COLORREF kUnchecked = RGB(255, 255, 255);
constexpr COLORREF kChecked = RGB(124, 124, 114);
constexpr COLORREF kFailed = RGB(255, 0, 0);
constexpr COLORREF kSucceeded = RGB(100, 100, 255);

// The new timing index for a slider scroll code.
int ScrollIndex(int code, int current, int position, int minimum, int maximum);

// Static 1057, the refresh combo 1038 and button 1042 for timing i.
void UpdateTimingControls(CDialog& dialog, CResolutionManager& timings, int index);

// The slider's range, ticks and position.
void SetSliderRange(CDialog& dialog, int count, int position);

// The state-image change of an LVN_ITEMCHANGED: +1 checked, -1 unchecked, 0 neither.
int CheckChange(const NMHDR* header);

} // namespace portconfig
