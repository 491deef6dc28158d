// FrameKeyboard.cpp: F6 among the frame's regions in their screen order,
// Escape back to the view, Ctrl+Tab among an outlook pane's pages, and the
// frame's system keys from any window inside it.
#include "platform/frame/FrameKeyboard.h"

#include <commctrl.h>

#include <algorithm>
#include <tuple>

#include "platform/frame/OutlookBar.h"
#include "platform/frame/PaneFrameWnd.h"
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

// The first button a keyboard can press (-1: none).
int FirstButton(HWND hToolBar)
{
    const int count = int(::SendMessageW(hToolBar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button = {};
        ::SendMessageW(hToolBar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
        if (!(button.fsStyle & BTNS_SEP) && (button.fsState & TBSTATE_ENABLED)
            && !(button.fsState & TBSTATE_HIDDEN))
            return i;
    }
    return -1;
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

bool KeyDown(int key) { return ::GetKeyState(key) < 0; }

}  // namespace

CWnd* CFrameKeyboard::FocusedRegion() const
{
    HWND hFocus = ::GetFocus();
    for (CWnd* pRegion : m_regions) {
        if (Shown(pRegion) && Holds(pRegion->m_hWnd, hFocus))
            return pRegion;
    }
    return nullptr;
}

std::vector<CWnd*> CFrameKeyboard::CycleOrder() const
{
    // Reading order around the view (the first region): what lies wholly
    // above it by rows, then what stands beside it from left to right, then
    // what lies wholly below it by rows. Panes move, so this is worked out
    // from where they are now.
    struct Placed {
        CWnd* pRegion;
        CRect rect;
    };
    std::vector<Placed> placed;
    for (CWnd* pRegion : m_regions) {
        if (!Shown(pRegion))
            continue;
        CRect rect;
        pRegion->GetWindowRect(&rect);
        placed.push_back({pRegion, rect});
    }
    CRect home;
    if (!m_regions.empty() && Shown(m_regions.front()))
        m_regions.front()->GetWindowRect(&home);
    auto key = [&home](const CRect& rect) {
        int band = 1;
        if (!home.IsRectEmpty() && rect.bottom <= home.top)
            band = 0;
        else if (!home.IsRectEmpty() && rect.top >= home.bottom)
            band = 2;
        return band == 1 ? std::make_tuple(band, rect.left, rect.top) : std::make_tuple(band, rect.top, rect.left);
    };
    std::stable_sort(placed.begin(), placed.end(),
                     [&key](const Placed& a, const Placed& b) { return key(a.rect) < key(b.rect); });
    std::vector<CWnd*> order;
    for (const Placed& p : placed)
        order.push_back(p.pRegion);
    return order;
}

BOOL CFrameKeyboard::FocusRegion(CWnd* pRegion) const
{
    if (!Shown(pRegion))
        return FALSE;
    HWND hTarget = FocusTarget(pRegion);
    // A region that could not show the focus is no stop: a disabled page,
    // a tool bar with no button to press.
    if (hTarget == nullptr || !::IsWindowVisible(hTarget) || !::IsWindowEnabled(hTarget))
        return FALSE;
    const bool toolBar = dynamic_cast<CMFCToolBar*>(pRegion) != nullptr;
    const int first = toolBar ? FirstButton(hTarget) : -1;
    if (toolBar && first < 0)
        return FALSE;
    ::SetFocus(hTarget);
    if (toolBar)
        ::SendMessageW(hTarget, TB_SETHOTITEM, first, 0);
    return ::GetFocus() == hTarget;
}

bool CFrameKeyboard::Inside(HWND hWnd) const
{
    HWND hFrame = m_pFrame != nullptr ? m_pFrame->GetSafeHwnd() : nullptr;
    if (hFrame == nullptr || hWnd == nullptr || hWnd == hFrame)
        return false;
    if (::IsChild(hFrame, hWnd))
        return true;
    // A floating pane lives in a tool window of its own, owned by the frame.
    HWND hRoot = ::GetAncestor(hWnd, GA_ROOT);
    return ::GetWindow(hRoot, GW_OWNER) == hFrame
        && dynamic_cast<CPaneFrameWnd*>(CWnd::FromHandlePermanent(hRoot)) != nullptr;
}

BOOL CFrameKeyboard::RouteSystemKey(const MSG* pMsg)
{
    // The frame's own window as well: with the focus on it, its keys are
    // the frame's keys too.
    HWND hFrame = m_pFrame != nullptr ? m_pFrame->GetSafeHwnd() : nullptr;
    if (hFrame == nullptr || (pMsg->hwnd != hFrame && !Inside(pMsg->hwnd)))
        return FALSE;
    const bool repeat = (pMsg->lParam & (1 << 30)) != 0;
    const bool altDown = (pMsg->lParam & (1 << 29)) != 0;
    auto contextMenu = [pMsg] {
        ::SendMessageW(pMsg->hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pMsg->hwnd), MAKELPARAM(-1, -1));
    };
    switch (pMsg->message) {
    case WM_SYSKEYDOWN:
        if (pMsg->wParam == VK_MENU) {
            if (!repeat)
                m_bMenuKeyArmed = true;
            return FALSE;
        }
        m_bMenuKeyArmed = false;
        if (pMsg->wParam == VK_F4 && altDown) {
            ::PostMessageW(hFrame, WM_SYSCOMMAND, SC_CLOSE, 0);
            return TRUE;
        }
        if (pMsg->wParam == VK_F10 && !altDown) {
            if (KeyDown(VK_SHIFT)) {
                contextMenu();
                return TRUE;
            }
            m_bMenuKeyArmed = !repeat;
        }
        return FALSE;
    case WM_SYSKEYUP:
        if (pMsg->wParam == VK_MENU || pMsg->wParam == VK_F10) {
            // Only a press the frame saw begin, with no key between, opens
            // the key tips. The release of one that began elsewhere (Alt
            // held through the Alt+F4 that closed a dialog, then repeating
            // here) is not left to the system either: it would take it for
            // Alt pressed alone and open them.
            const bool armed = m_bMenuKeyArmed;
            m_bMenuKeyArmed = false;
            if (armed)
                ::SendMessageW(hFrame, WM_SYSCOMMAND, SC_KEYMENU, 0);
            return TRUE;
        }
        m_bMenuKeyArmed = false;
        return FALSE;
    case WM_KEYDOWN:
        m_bMenuKeyArmed = false;
        return FALSE;
    case WM_KEYUP:
        // Alt let go with Ctrl down comes as a plain key: the system would
        // take that release for Alt pressed alone as well.
        if (pMsg->wParam == VK_MENU) {
            m_bMenuKeyArmed = false;
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

BOOL CFrameKeyboard::PreTranslateMessage(const MSG* pMsg)
{
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    if (RouteSystemKey(pMsg))
        return TRUE;
    if (pMsg->message != WM_KEYDOWN || m_regions.empty())
        return FALSE;
    const bool ctrl = KeyDown(VK_CONTROL);
    const bool shift = KeyDown(VK_SHIFT);
    if (KeyDown(VK_MENU))
        return FALSE;
    CWnd* pCurrent = FocusedRegion();
    if (pMsg->wParam == VK_F6 && !ctrl) {
        const std::vector<CWnd*> order = CycleOrder();
        const int count = int(order.size());
        const auto found = std::find(order.begin(), order.end(), pCurrent);
        const int current = found != order.end() ? int(found - order.begin()) : -1;
        const int step = shift ? -1 : 1;
        int at = current;
        for (int tried = 0; tried < count; ++tried) {
            at = at < 0 ? (shift ? count - 1 : 0) : (at + step + count) % count;
            if (at != current && FocusRegion(order[size_t(at)]))
                return TRUE;
        }
        return TRUE;
    }
    if (pMsg->wParam == VK_ESCAPE && !ctrl && !shift && pCurrent != nullptr && pCurrent != m_regions.front()) {
        if (dynamic_cast<CMFCToolBar*>(pCurrent) != nullptr || dynamic_cast<CMFCRibbonStatusBar*>(pCurrent) != nullptr)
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
