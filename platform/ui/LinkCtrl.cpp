// LinkCtrl.cpp: CLinkCtrl creation and the item calls that fill an LITEM.
#include "platform/ui/LinkCtrl.h"

#include "platform/ui/CommonControls.h"

// Creates the SysLink control and fills the LITEM for calls on a single link. Each such call
// zeroes the structure, names the link and the field concerned in its mask, and passes it to
// SetItem or GetItem.
IMPLEMENT_DYNAMIC(CLinkCtrl, CWnd)

BOOL CLinkCtrl::Create(LPCTSTR lpszLinkMarkup, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       UINT nID)
{
    // The window class must be registered before the window is created.
    AfxInitCommonControls(ICC_LINK_CLASS);
    return CWnd::Create(WC_LINK, lpszLinkMarkup, dwStyle, rect, pParentWnd, nID);
}

BOOL CLinkCtrl::SetItemID(int iLink, LPCWSTR szID)
{
    // An id of MAX_LINKID_TEXT characters or more is cut to leave room for the terminator.
    LITEM item = {};
    item.mask = LIF_ITEMINDEX | LIF_ITEMID;
    item.iLink = iLink;
    ::lstrcpynW(item.szID, szID, MAX_LINKID_TEXT);
    return SetItem(&item);
}

BOOL CLinkCtrl::SetItemUrl(int iLink, LPCWSTR szUrl)
{
    LITEM item = {};
    item.mask = LIF_ITEMINDEX | LIF_URL;
    item.iLink = iLink;
    ::lstrcpynW(item.szUrl, szUrl, L_MAX_URL_LENGTH);
    return SetItem(&item);
}

BOOL CLinkCtrl::SetItemState(int iLink, UINT state, UINT stateMask)
{
    LITEM item = {};
    item.mask = LIF_ITEMINDEX | LIF_STATE;
    item.iLink = iLink;
    item.state = state;
    item.stateMask = stateMask;
    return SetItem(&item);
}

BOOL CLinkCtrl::GetItemUrl(int iLink, LPWSTR szUrl, UINT cchUrl) const
{
    LITEM item = {};
    item.mask = LIF_ITEMINDEX | LIF_URL;
    item.iLink = iLink;
    // On failure szUrl is left untouched; on success the address is cut to cchUrl - 1 characters.
    if (!GetItem(&item))
        return FALSE;
    ::lstrcpynW(szUrl, item.szUrl, int(cchUrl));
    return TRUE;
}
