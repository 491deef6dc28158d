// FrameKeyboard.h: the keyboard among a frame's bars and panes, as a
// Windows operator expects it. F6 and Shift+F6 move the focus to the next
// or previous region in the order the regions stand on the screen now
// (reading order: the bars above the view, then the panes and the view from
// left to right, then what lies below), passing over a hidden region and
// one that would show no focus (a tool bar without a button to press, a
// pane page that is disabled); a tool bar shows the focus by its first
// enabled button, hot. Escape in a tool bar or the status bar gives the
// focus back to the first region. With the focus in an outlook pane,
// Ctrl+Tab and Ctrl+PageDown show its next page, Ctrl+Shift+Tab and
// Ctrl+PageUp the previous one (round), and the focus goes to that page.
// The frame's own keys work from any window inside it as from the frame:
// Alt or F10 alone (the frame's keyboard menu, the ribbon's key tips),
// Alt+F4, and Shift+F10 (the focused window's keyboard context menu,
// WM_CONTEXTMENU at (-1, -1), as the Menu key raises it) — some controls
// keep those keys from the default window procedure that would pass them on.
#pragma once

#include <windows.h>

#include <vector>

class CWnd;

class CFrameKeyboard {
public:
    // The frame whose children's system keys are routed to it.
    void SetFrame(CWnd* pFrame) { m_pFrame = pFrame; }
    // The regions; the first is where Escape returns (the view).
    // A region is a tool bar (CMFCToolBar), an outlook pane (CMFCOutlookBar),
    // the status bar or any other window; hidden ones are passed over.
    void SetRegions(std::vector<CWnd*> regions) { m_regions = std::move(regions); }

    // A key message of the frame's loop: TRUE when it was one of the keys
    // above and was handled.
    BOOL PreTranslateMessage(const MSG* pMsg);

    // Moves the focus to region r (FALSE when it is not shown or would show
    // no focus).
    BOOL FocusRegion(CWnd* pRegion) const;

    // The shown regions in F6 order (screen reading order, see above).
    std::vector<CWnd*> CycleOrder() const;

private:
    // The region holding the focus, or null.
    CWnd* FocusedRegion() const;
    // Alt, F10, Alt+F4 and Shift+F10 in a window inside the
    // frame, done as the default window procedure would do them.
    BOOL RouteSystemKey(const MSG* pMsg);
    // Whether hWnd lies inside the frame (or one of its floating panes).
    bool Inside(HWND hWnd) const;

    CWnd* m_pFrame = nullptr;
    std::vector<CWnd*> m_regions;
    // Alt or F10 went down alone: its release shows the keyboard menu.
    bool m_bMenuKeyArmed = false;
};
