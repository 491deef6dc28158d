// FrameKeyboard.h: the keyboard among a frame's bars and panes, as a
// Windows operator expects it. F6 and Shift+F6 move the focus to the next
// or previous shown region in the order given (a tool bar's buttons with the
// first enabled one hot, an outlook pane's active page, the status bar, the
// view); Escape in a tool bar or the status bar gives the focus back to the
// first region. With the focus in an outlook pane, Ctrl+Tab and
// Ctrl+PageDown show its next page, Ctrl+Shift+Tab and Ctrl+PageUp the
// previous one (round), and the focus goes to that page.
#pragma once

#include <windows.h>

#include <vector>

class CWnd;

class CFrameKeyboard {
public:
    // The regions in F6 order; the first is where Escape returns (the view).
    // A region is a tool bar (CMFCToolBar), an outlook pane (CMFCOutlookBar),
    // the status bar or any other window; hidden ones are passed over.
    void SetRegions(std::vector<CWnd*> regions) { m_regions = std::move(regions); }

    // A key message of the frame's loop: TRUE when it was one of the keys
    // above and was handled.
    BOOL PreTranslateMessage(const MSG* pMsg);

    // Moves the focus to region r (FALSE when it is not shown).
    BOOL FocusRegion(CWnd* pRegion) const;

private:
    // The region holding the focus, or -1.
    int FocusedRegion() const;
    std::vector<CWnd*> m_regions;
};
