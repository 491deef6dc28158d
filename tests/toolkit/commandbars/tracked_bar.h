// tracked_bar.h: a command bar for the mouse-manager tests. It leaves the
// manager's tracked list when it leaves tracking (as a tracking bar does,
// unless told to stay listed) and records how often it left, the hot index
// it was given last and the mouse moves forwarded to it.
#pragma once

#include <windows.h>

#include <vector>

#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitInputManagers.h"

class TrackedBar : public CKitCommandBar {
public:
    void ExitTracking() override
    {
        ++m_nExits;
        CKitCommandBar::ExitTracking();
        if (m_bLeaves)
            CKitMouseManager::GetInstance()->RemoveTrackedBar(this);
    }
    BOOL SetHotIndex(int nIndex, int bKeyboard) override
    {
        m_nLastHot = nIndex;
        return CKitCommandBar::SetHotIndex(nIndex, bKeyboard);
    }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == WM_MOUSEMOVE)
            m_moves.push_back(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return CKitCommandBar::OnWndMsg(message, wParam, lParam, pResult);
    }

    int m_nExits = 0;
    int m_nLastHot = 99;
    BOOL m_bLeaves = TRUE;
    std::vector<CPoint> m_moves;
};
