// KitCustomizeDragManager.h: CKitCustomizeDragManager, one per command-bar
// site, runs the modal loop that moves or copies a control between the
// site's bars while the operator customizes: the bars register as drop
// targets with their windows, the control is dragged with the mouse
// capture, Ctrl chooses copying, Escape, a right click or losing the
// capture cancels.
#pragma once
#include <windows.h>

#include <vector>

#include "platform/core/Geometry.h"

class CKitCommandBar;
class CKitCommandBarSite;
class CKitControl;
class CWnd;

class CKitCustomizeDragManager {
public:
    // What DoDrag answers.
    enum DragResult {
        dragNone = 0,       // released without a target
        dragCopied = 1,
        dragMoved = 2,
        dragCancelled = 5,
    };

    explicit CKitCustomizeDragManager(CKitCommandBarSite* pSite);
    ~CKitCustomizeDragManager();

    void RegisterBar(CKitCommandBar* pBar);
    void UnregisterBar(CKitCommandBar* pBar);
    BOOL IsRegistered(const CKitCommandBar* pBar) const;

    int DoDrag(CKitControl* pControl, BOOL bFromOutside);
    void DragOver(CPoint ptScreen);
    void UpdateCursor();

    // The window that takes the capture; the site's frame when none.
    void SetCaptureWindow(CWnd* pWnd) { m_pCaptureWnd = pWnd; }
    // The no-drop, move and copy cursors (the system's no-drop and arrow
    // cursors until the site sets its own).
    void SetCursors(HCURSOR hNoDrop, HCURSOR hMove, HCURSOR hCopy);
    CKitCommandBar* GetTarget() const { return m_pTarget; }
    BOOL IsMove() const { return m_bMove; }
    HCURSOR GetCurrentCursor() const { return m_hCursorShown; }

private:
    CPoint ToClient(CKitCommandBar* pBar, CPoint ptScreen) const;
    void LeaveTarget();

    CKitControl* m_pControl = nullptr;
    BOOL m_bMove = FALSE;
    BOOL m_bFromOutside = FALSE;
    CKitCommandBar* m_pTarget = nullptr;
    CWnd* m_pCaptureWnd = nullptr;
    HWND m_hwndCapture = nullptr;
    CPoint m_ptStart;
    std::vector<CKitCommandBar*> m_arrBars;
    CKitCommandBarSite* m_pSite;
    HCURSOR m_hCursorNoDrop;
    HCURSOR m_hCursorMove;
    HCURSOR m_hCursorCopy;
    HCURSOR m_hCursorShown = nullptr;
};
