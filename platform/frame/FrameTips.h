// FrameTips.h: tool tips over parts of a window that are no windows of their
// own (the status bar's zoom controls, an outlook pane's small page
// pictures): one tip control per owner with a tool per rectangle. The tip
// control follows the pointer itself and shows after the system's hover
// time, as the frame's tool-bar tips do.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/core/CString.h"

struct CFrameAreaTip {
    RECT rect;     // owner's client coordinates
    CString text;  // an empty text shows no tip
};

// Replaces the tools of hOwner's tip control (created on first use and kept
// in hTip; it goes with its owner) by these areas; the same areas again
// leave the tools as they are.
void AfxSetAreaTips(HWND hOwner, HWND& hTip, const std::vector<CFrameAreaTip>& areas);

// Makes a tip control show after the system's hover time.
void AfxUseHoverTimeForTips(HWND hTip);
