// IPAddressCtrl.h: CIPAddressCtrl, the IP address field. Each member is the
// IPM_ message it sends and returns its answer. KeepAddressDotsOnTextLine
// levels the fields' separating dots with their digits.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include "platform/ui/Wnd.h"

class CIPAddressCtrl : public CWnd {
    DECLARE_DYNAMIC(CIPAddressCtrl)
public:
    CIPAddressCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL IsBlank() const { return BOOL(SendMessage(IPM_ISBLANK)); }
    void ClearAddress() { SendMessage(IPM_CLEARADDRESS); }
    // Each returns the number of non-blank fields.
    int GetAddress(BYTE& nField0, BYTE& nField1, BYTE& nField2, BYTE& nField3) const;
    int GetAddress(DWORD& dwAddress) const
    { return int(SendMessage(IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&dwAddress))); }
    void SetAddress(DWORD dwAddress) { SendMessage(IPM_SETADDRESS, 0, LPARAM(dwAddress)); }
    void SetAddress(BYTE nField0, BYTE nField1, BYTE nField2, BYTE nField3)
    { SetAddress(DWORD(MAKEIPADDRESS(nField0, nField1, nField2, nField3))); }
    void SetFieldFocus(WORD nField) { SendMessage(IPM_SETFOCUS, nField); }
    void SetFieldRange(int nField, BYTE nLower, BYTE nUpper)
    { SendMessage(IPM_SETRANGE, WPARAM(nField), MAKEIPRANGE(nLower, nUpper)); }
};

// Every IP address field among the window's children draws its three dots on
// the line of its digits from now on. Some common-controls versions (Wine's)
// put the dots at the bottom of a field taller than its text, below the
// digits; the field then repaints the gaps between its parts itself.
void KeepAddressDotsOnTextLine(HWND parent);
