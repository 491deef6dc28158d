// FrameKeyboard.cpp: F6 among the frame's regions, Escape back to the view,
// Ctrl+Tab among an outlook pane's pages.
#include "platform/frame/FrameKeyboard.h"

#include <commctrl.h>

#include "platform/frame/OutlookBar.h"
#include "platform/frame/RibbonStatusBar.h"
#include "platform/frame/ToolBar.h"

namespace {

bool Shown(CWnd* pWnd)
{
    return pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr && ::IsWindowVisible(pWnd->m_hWnd);
}

bool Holds(HWND hRegion, HWND hFocus)
{
    return hFocus != nullptr && (hFocus == hRegion || ::IsChild(hRegion, hFocus));
}

// The window of the region that takes the focus.
HWND FocusTarget(CWnd* pRegion)
{
    if (auto* pBar = dynamic_cast<CMFCToolBar*>(pRegion))
        return pBar->GetToolBarCtrl();
    if (auto* pPane = dynamic_cast<CMFCOutlookBar*>(pRegion)) {
        CMFCBaseTabCtrl* pTabs = pPane->GetUnderlyingWindow();
        CWnd* pPage = pTabs->GetTabWnd(pTabs->GetActiveTab());
        return pPage != nullptr ? pPage->GetSafeHwnd() : nullptr;
    }
    return pRegion->GetSafeHwnd();
}

// The first button a keyboard can press, hot, so the focus shows.
void MarkFirstButton(HWND hToolBar)
{
    const int count = int(::SendMessageW(hToolBar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button = {};
        ::SendMessageW(hToolBar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
        if (!(button.fsStyle & BTNS_SEP) && (button.fsState & TBSTATE_ENABLED)
            && !(button.fsState & TBSTATE_HIDDEN)) {
            ::SendMessageW(hToolBar, TB_SETHOTITEM, i, 0);
            return;
        }
    }
}

CMFCOutlookBar* OutlookPaneOf(HWND hFocus)
{
    for (HWND h = hFocus; h != nullptr; h = ::GetParent(h)) {
        if (auto* pPane = dynamic_cast<CMFCOutlookBar*>(CWnd::FromHandlePermanent(h)))
            return pPane;
        if (!(::GetWindowLongW(h, GWL_STYLE) & WS_CHILD))
            break;
    }
    return nullptr;
}

}  // namespace

int CFrameKeyboard::FocusedRegion() const
{
    HWND hFocus = ::GetFocus();
    for (size_t i = 0; i < m_regions.size(); ++i) {
        if (Shown(m_regions[i]) && Holds(m_regions[i]->m_hWnd, hFocus))
            return int(i);
    }
    return -1;
}

BOOL CFrameKeyboard::FocusRegion(CWnd* pRegion) const
{
    if (!Shown(pRegion))
        return FALSE;
    HWND hTarget = FocusTarget(pRegion);
    if (hTarget == nullptr || !::IsWindowVisible(hTarget))
        return FALSE;
    ::SetFocus(hTarget);
    if (dynamic_cast<CMFCToolBar*>(pRegion) != nullptr)
        MarkFirstButton(hTarget);
    return ::GetFocus() == hTarget;
}

BOOL CFrameKeyboard::PreTranslateMessage(const MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN || m_regions.empty())
        return FALSE;
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    const bool alt = ::GetKeyState(VK_MENU) < 0;
    if (alt)
        return FALSE;
    const int current = FocusedRegion();
    if (pMsg->wParam == VK_F6 && !ctrl) {
        const int count = int(m_regions.size());
        const int step = shift ? -1 : 1;
        int at = current;
        for (int tried = 0; tried < count; ++tried) {
            at = at < 0 ? (shift ? count - 1 : 0) : (at + step + count) % count;
            if (at != current && FocusRegion(m_regions[size_t(at)]))
                return TRUE;
        }
        return TRUE;
    }
    if (pMsg->wParam == VK_ESCAPE && !ctrl && !shift && current > 0) {
        CWnd* pRegion = m_regions[size_t(current)];
        if (dynamic_cast<CMFCToolBar*>(pRegion) != nullptr || dynamic_cast<CMFCRibbonStatusBar*>(pRegion) != nullptr)
            return FocusRegion(m_regions.front());
        return FALSE;
    }
    const bool nextPage = ctrl && ((pMsg->wParam == VK_TAB && !shift) || pMsg->wParam == VK_NEXT);
    const bool previousPage = ctrl && ((pMsg->wParam == VK_TAB && shift) || pMsg->wParam == VK_PRIOR);
    if (nextPage || previousPage) {
        CMFCOutlookBar* pPane = OutlookPaneOf(::GetFocus());
        if (pPane == nullptr)
            return FALSE;
        CMFCBaseTabCtrl* pTabs = pPane->GetUnderlyingWindow();
        const int count = pTabs->GetTabsNum();
        if (count > 1) {
            pTabs->SetActiveTab((pTabs->GetActiveTab() + (nextPage ? 1 : count - 1)) % count);
            FocusRegion(pPane);
        }
        return TRUE;
    }
    return FALSE;
}
