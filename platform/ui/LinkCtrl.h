// LinkCtrl.h: CLinkCtrl, the SysLink control showing text with links. Each
// member is the LM_ message it sends and returns its answer.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include "platform/ui/Wnd.h"

class CLinkCtrl : public CWnd {
    DECLARE_DYNAMIC(CLinkCtrl)
public:
    CLinkCtrl() = default;
    // lpszLinkMarkup: text with <a href="…">links</a>.
    BOOL Create(LPCTSTR lpszLinkMarkup, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetIdealHeight() const { return int(SendMessage(LM_GETIDEALHEIGHT)); }
    // Height for the given width; the size needed is stored in *pSize.
    // (LM_GETIDEALSIZE shares its number with LM_GETIDEALHEIGHT.)
    int GetIdealSize(int cxMaxWidth, SIZE* pSize) const
    { return int(SendMessage(LM_GETIDEALHEIGHT, WPARAM(cxMaxWidth), reinterpret_cast<LPARAM>(pSize))); }
    BOOL SetItem(PLITEM pItem) { return BOOL(SendMessage(LM_SETITEM, 0, reinterpret_cast<LPARAM>(pItem))); }
    BOOL GetItem(PLITEM pItem) const { return BOOL(SendMessage(LM_GETITEM, 0, reinterpret_cast<LPARAM>(pItem))); }
    BOOL SetItemID(int iLink, LPCWSTR szID);
    BOOL SetItemUrl(int iLink, LPCWSTR szUrl);
    BOOL SetItemState(int iLink, UINT state, UINT stateMask = LIS_FOCUSED | LIS_ENABLED | LIS_VISITED);
    BOOL GetItemUrl(int iLink, LPWSTR szUrl, UINT cchUrl) const;
    BOOL HitTest(PLHITTESTINFO phti) const { return BOOL(SendMessage(LM_HITTEST, 0, reinterpret_cast<LPARAM>(phti))); }
};
