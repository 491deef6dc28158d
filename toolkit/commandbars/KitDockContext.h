// KitDockContext.h: CKitDockContext, which moves a tool bar with the mouse:
// it drags a bar out of its dock bar, lets it float, docks it again on the
// side it is dragged to, resizes a floating bar (or a dialog bar) by its
// edges, and toggles a bar between its last docked place and its last
// floating place. It remembers where the bar was docked and where it last
// floated. A drag runs its own message loop with the mouse captured by the
// bar's window; Escape ends it where the last move put the bar. A drag or
// resize holds a reference on the bar (which owns this context) until it
// ends, so the site may remove the bar meanwhile.
#pragma once
#include <windows.h>

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"

class CKitToolBar;

class CKitDockContext {
public:
    explicit CKitDockContext(CKitToolBar* pBar);
    virtual ~CKitDockContext();

    virtual void StartDrag(POINT pt);
    // Answers the bar's width afterwards (also its remembered width).
    virtual int StartResize(int nHitTest, POINT pt);
    virtual BOOL ToggleDocking();
    virtual void Track();

    CKitToolBar* GetBar() const { return m_pBar; }
    int GetMode() const { return m_nMode; }
    int GetDockSide() const { return m_nDockSide; }
    void SetDockSide(int nSide) { m_nDockSide = nSide; }
    CRect GetDockedRect() const { return m_rcDocked; }
    void SetDockedRect(const RECT& rc) { m_rcDocked = rc; }
    CPoint GetFloatingPosition() const { return m_ptFloating; }
    void SetFloatingPosition(POINT pt) { m_ptFloating = pt; }

    // Moves the rectangle so that at least 10 pixels of it stay inside the
    // work area on each axis.
    static void AFXAPI KeepOnScreen(CRect& rc, const CRect& rcWork);
    // Moves the rectangle so that the point lies inside it.
    static void AFXAPI BringPointIn(CRect& rc, POINT pt);

protected:
    BOOL BarHoldsCapture() const;
    void Move(int x, int y);
    void Resize(int x, int y);
    void Stretch(int x, int y);

public:
    CKitToolBar* m_pBar;
    int m_nMode;
    CPoint m_ptLast;
    int m_nDockSide;
    CRect m_rcDocked;
    CPoint m_ptFloating;
    CRect m_rcDockDrag;
    CRect m_rcFloatDrag;
};
