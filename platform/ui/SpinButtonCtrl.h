// SpinButtonCtrl.h: CSpinButtonCtrl, the up-down control. Each member is the
// UDM_ message it sends and returns its answer.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include "platform/ui/Wnd.h"

class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    CSpinButtonCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL SetAccel(int nAccel, UDACCEL* pAccel)
    { return BOOL(SendMessage(UDM_SETACCEL, WPARAM(nAccel), reinterpret_cast<LPARAM>(pAccel))); }
    UINT GetAccel(int nAccel, UDACCEL* pAccel) const
    { return UINT(SendMessage(UDM_GETACCEL, WPARAM(nAccel), reinterpret_cast<LPARAM>(pAccel))); }
    int SetBase(int nBase) { return int(SendMessage(UDM_SETBASE, WPARAM(nBase))); }
    UINT GetBase() const { return UINT(SendMessage(UDM_GETBASE)); }
    CWnd* SetBuddy(CWnd* pWndBuddy)
    {
        return CWnd::FromHandle(reinterpret_cast<HWND>(
            SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(pWndBuddy->GetSafeHwnd()))));
    }
    CWnd* GetBuddy() const { return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY))); }
    // The 16-bit position in the low word; the high word is non-zero on error.
    int SetPos(int nPos) { return int(short(LOWORD(SendMessage(UDM_SETPOS, 0, MAKELPARAM(nPos, 0))))); }
    int GetPos() const { return int(SendMessage(UDM_GETPOS)); }
    int SetPos32(int nPos) { return int(SendMessage(UDM_SETPOS32, 0, nPos)); }
    int GetPos32(LPBOOL lpbError = nullptr) const
    { return int(SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(lpbError))); }
    void SetRange(short nLower, short nUpper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower)); }
    void SetRange32(int nLower, int nUpper) { SendMessage(UDM_SETRANGE32, WPARAM(nLower), nUpper); }
    // Lower limit in the high word, upper in the low word.
    DWORD GetRange() const { return DWORD(SendMessage(UDM_GETRANGE)); }
    void GetRange(int& lower, int& upper) const
    {
        DWORD range = GetRange();
        lower = short(HIWORD(range));
        upper = short(LOWORD(range));
    }
    void GetRange32(int& lower, int& upper) const
    { SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper)); }
};
