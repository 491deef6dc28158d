// ProgressCtrl.h: CProgressCtrl, the progress bar. Each member is the PBM_
// message it sends and returns its answer.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include "platform/ui/Wnd.h"

// Drives a progress bar by messages alone: range, position, step and colours live in the window,
// and the class adds no fields. The calls therefore need an existing window. Typical use sets the
// range, then the step, then calls StepIt once per unit of work.
class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    CProgressCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void SetRange(short nLower, short nUpper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper)); }
    void SetRange32(int nLower, int nUpper) { SendMessage(PBM_SETRANGE32, WPARAM(nLower), nUpper); }
    void GetRange(int& nLower, int& nUpper) const
    {
        PBRANGE range = {};
        // FALSE merely selects which limit the message returns, which is ignored here; both limits
        // arrive through the structure as full ints.
        SendMessage(PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
        nLower = range.iLow;
        nUpper = range.iHigh;
    }
    int GetPos() const { return int(SendMessage(PBM_GETPOS)); }
    // Each returns the previous position.
    int SetPos(int nPos) { return int(SendMessage(PBM_SETPOS, WPARAM(nPos))); }
    int OffsetPos(int nPos) { return int(SendMessage(PBM_DELTAPOS, WPARAM(nPos))); }
    int SetStep(int nStep) { return int(SendMessage(PBM_SETSTEP, WPARAM(nStep))); }
    int GetStep() const { return int(SendMessage(PBM_GETSTEP)); }
    // Moves by the SetStep amount and starts over from the minimum once past the maximum, whereas
    // OffsetPos stops at the limit.
    int StepIt() { return int(SendMessage(PBM_STEPIT)); }
    COLORREF SetBarColor(COLORREF clrBar) { return COLORREF(SendMessage(PBM_SETBARCOLOR, 0, LPARAM(clrBar))); }
    COLORREF GetBarColor() const { return COLORREF(SendMessage(PBM_GETBARCOLOR)); }
    COLORREF SetBkColor(COLORREF clrNew) { return COLORREF(SendMessage(PBM_SETBKCOLOR, 0, LPARAM(clrNew))); }
    COLORREF GetBkColor() const { return COLORREF(SendMessage(PBM_GETBKCOLOR)); }
    // Needs the PBS_MARQUEE style; nInterval is the time between animation steps in milliseconds.
    BOOL SetMarquee(BOOL fMarqueeMode, int nInterval)
    { return BOOL(SendMessage(PBM_SETMARQUEE, WPARAM(fMarqueeMode), nInterval)); }
    int SetState(int iState) { return int(SendMessage(PBM_SETSTATE, WPARAM(iState))); }
    int GetState() const { return int(SendMessage(PBM_GETSTATE)); }
};
