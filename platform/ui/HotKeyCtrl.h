// HotKeyCtrl.h: CHotKeyCtrl, the hot-key field. Each member is the HKM_
// message it sends and returns its answer.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include "platform/core/CString.h"
#include "platform/ui/Wnd.h"

class CHotKeyCtrl : public CWnd {
    DECLARE_DYNAMIC(CHotKeyCtrl)
public:
    CHotKeyCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Virtual key in the low byte, HOTKEYF_ modifiers in the next.
    void SetHotKey(WORD wVirtualKeyCode, WORD wModifiers)
    { SendMessage(HKM_SETHOTKEY, MAKEWORD(wVirtualKeyCode, wModifiers)); }
    DWORD GetHotKey() const { return DWORD(SendMessage(HKM_GETHOTKEY)); }
    void GetHotKey(WORD& wVirtualKeyCode, WORD& wModifiers) const
    {
        DWORD key = GetHotKey();
        wVirtualKeyCode = LOBYTE(LOWORD(key));
        wModifiers = HIBYTE(LOWORD(key));
    }
    void SetRules(WORD wInvalidComb, WORD wModifiers)
    { SendMessage(HKM_SETRULES, wInvalidComb, MAKELPARAM(wModifiers, 0)); }
    // "Ctrl + Shift + F5" style name of the present key.
    CString GetHotKeyName() const;
    // The name of one key (as GetKeyNameText gives it).
    static CString PASCAL GetKeyName(UINT vk, BOOL fExtended);
};
