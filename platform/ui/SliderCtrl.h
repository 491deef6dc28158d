// SliderCtrl.h: CSliderCtrl, the track bar. Each member is the TBM_ message
// it sends and returns its answer.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include "platform/ui/Wnd.h"

// Wraps the track bar, whose window keeps the range, position, selection, tick marks and buddies,
// so reads always go to the control. Setup normally runs from Create to the range, then ticks and
// position. GetRange and SetRange are built from the single-limit members, and VerifyPos uses the
// same getters to pull a stray thumb back. Tool tips are passed as pointers, so a forward
// declaration is enough.
class CToolTipCtrl;

class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    CSliderCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetLineSize() const { return int(SendMessage(TBM_GETLINESIZE)); }
    // Returns the previous size, as SetPageSize does; a line is an arrow-key move, a page a Page
    // Up or Page Down move.
    int SetLineSize(int nSize) { return int(SendMessage(TBM_SETLINESIZE, 0, nSize)); }
    int GetPageSize() const { return int(SendMessage(TBM_GETPAGESIZE)); }
    int SetPageSize(int nSize) { return int(SendMessage(TBM_SETPAGESIZE, 0, nSize)); }
    int GetRangeMax() const { return int(SendMessage(TBM_GETRANGEMAX)); }
    int GetRangeMin() const { return int(SendMessage(TBM_GETRANGEMIN)); }
    void GetRange(int& nMin, int& nMax) const { nMin = GetRangeMin(); nMax = GetRangeMax(); }
    void SetRangeMin(int nMin, BOOL bRedraw = FALSE) { SendMessage(TBM_SETRANGEMIN, WPARAM(bRedraw), nMin); }
    void SetRangeMax(int nMax, BOOL bRedraw = FALSE) { SendMessage(TBM_SETRANGEMAX, WPARAM(bRedraw), nMax); }
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE)
    {
        // Two calls, so ranges beyond 16 bits survive (TBM_SETRANGE packs them).
        SetRangeMin(nMin, FALSE);
        // Only this second call passes bRedraw on, so the bar is not repainted with just one limit
        // changed. Packed into 16 bits, an upper limit of 100000 would come out as 34464.
        SetRangeMax(nMax, bRedraw);
    }
    void GetSelection(int& nMin, int& nMax) const
    {
        nMin = int(SendMessage(TBM_GETSELSTART));
        nMax = int(SendMessage(TBM_GETSELEND));
    }
    // Has an effect on bars created with TBS_ENABLESELRANGE.
    void SetSelection(int nMin, int nMax)
    {
        // FALSE holds back the repaint until the end is set too.
        SendMessage(TBM_SETSELSTART, FALSE, nMin);
        SendMessage(TBM_SETSELEND, TRUE, nMax);
    }
    void GetChannelRect(LPRECT lprc) const { SendMessage(TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(lprc)); }
    void GetThumbRect(LPRECT lprc) const { SendMessage(TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(lprc)); }
    int GetPos() const { return int(SendMessage(TBM_GETPOS)); }
    void SetPos(int nPos) { SendMessage(TBM_SETPOS, TRUE, nPos); }
    UINT GetNumTics() const { return UINT(SendMessage(TBM_GETNUMTICS)); }
    // The array belongs to the control, must not be freed, and can change when ticks do. It leaves
    // out the first and last marks, which GetNumTics counts: 5 marks give 3 elements.
    DWORD* GetTicArray() const { return reinterpret_cast<DWORD*>(SendMessage(TBM_GETPTICS)); }
    int GetTic(int nTic) const { return int(SendMessage(TBM_GETTIC, WPARAM(nTic))); }
    // Answers in client coordinates, where GetTic gives the logical position of the same index;
    // both give -1 for an invalid index.
    int GetTicPos(int nTic) const { return int(SendMessage(TBM_GETTICPOS, WPARAM(nTic))); }
    BOOL SetTic(int nTic) { return BOOL(SendMessage(TBM_SETTIC, 0, nTic)); }
    // Needs the TBS_AUTOTICKS style.
    void SetTicFreq(int nFreq) { SendMessage(TBM_SETTICFREQ, WPARAM(nFreq)); }
    CWnd* GetBuddy(BOOL fLocation = TRUE) const
    { return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(TBM_GETBUDDY, WPARAM(fLocation)))); }
    // TRUE places the buddy left of a horizontal bar or above a vertical one, FALSE at the other
    // end; the previous buddy there is returned.
    CWnd* SetBuddy(CWnd* pWndBuddy, BOOL fLocation = TRUE)
    {
        return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(TBM_SETBUDDY, WPARAM(fLocation),
            reinterpret_cast<LPARAM>(pWndBuddy->GetSafeHwnd()))));
    }
    CToolTipCtrl* GetToolTips() const;
    void SetToolTips(CToolTipCtrl* pWndTip);
    int SetTipSide(int nLocation) { return int(SendMessage(TBM_SETTIPSIDE, WPARAM(nLocation))); }

    void ClearSel(BOOL bRedraw = FALSE) { SendMessage(TBM_CLEARSEL, WPARAM(bRedraw)); }
    void VerifyPos();
    void ClearTics(BOOL bRedraw = FALSE) { SendMessage(TBM_CLEARTICS, WPARAM(bRedraw)); }
};
