// FrameTips.h: tool tips over parts of a window that are no windows of their
// own (the status bar's zoom controls, an outlook pane's small page
// pictures): one tip control per owner with a tool per rectangle, made when
// the pointer first comes over the owner (CFrameAreaTips). The tip control
// follows the pointer itself and shows after the system's hover time, as
// the frame's tool-bar tips do.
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

// A window's area tips whose tip control is made when the pointer first
// comes over the window: until then only the areas are kept. The tip
// control is a window of its own, and a frame's parts with area tips are
// laid out before its first paint, when no pointer has come yet.
class CFrameAreaTips {
public:
    // The owner's areas, as AfxSetAreaTips takes them.
    void Set(HWND hOwner, const std::vector<CFrameAreaTip>& areas);
    // The owner's WM_MOUSEMOVE: the first makes the tip control with the
    // areas last given and hands it this move (its hover is timed from
    // here); it sees the later ones itself.
    void PointerCame(HWND hOwner, WPARAM wParam, LPARAM lParam);
    // The owner's window went, and its tip control with it.
    void Forget();
    // The tip control, null until the pointer came.
    HWND Control() const { return m_hTip; }

private:
    HWND m_hTip = nullptr;
    bool m_bPointerCame = false;
    std::vector<CFrameAreaTip> m_areas;  // kept until the pointer comes
};
