// ScrollBar.cpp: CScrollBar creation and its scroll limit.
#include "platform/ui/ScrollBar.h"

// Creates the system scroll bar and works out how far its thumb can travel.
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(L"SCROLLBAR", nullptr, dwStyle, rect, pParentWnd, nID);
}

int CScrollBar::GetScrollLimit()
{
    SCROLLINFO info = {};
    if (!GetScrollInfo(&info, SIF_RANGE | SIF_PAGE))
        return 0;
    // With nMax 100 and nPage 10, page is 9 and the limit 91; with nPage 0, page is -1 and the
    // limit stays 100.
    int page = int(info.nPage) - 1;
    return info.nMax - (page > 0 ? page : 0);
}
