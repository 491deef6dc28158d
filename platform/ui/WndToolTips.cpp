// WndToolTips.cpp: the tips of windows enabled with EnableToolTips — one
// tip window per thread, fed by the pre-translation with the tool that the
// window's OnToolHitTest finds under the pointer.
#include "platform/ui/Wnd.h"

#include <cstdlib>

namespace {

struct ThreadToolTip {
    HWND hTip = nullptr;
    TTTOOLINFOW last = {};  // cbSize 0: no tool shown
};

thread_local ThreadToolTip t_toolTip;

void ForgetTool(ThreadToolTip& state)
{
    if (state.last.cbSize != 0 && state.hTip != nullptr)
        ::SendMessageW(state.hTip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&state.last));
    state.last = {};
}

} // namespace

BOOL CWnd::EnableToolTips(BOOL bEnable)
{
    if (bEnable)
        m_nFlags |= WF_TOOLTIPS;
    else
        m_nFlags &= ~WF_TOOLTIPS;
    return TRUE;
}

HWND PASCAL CWnd::GetThreadToolTip()
{
    const HWND hTip = t_toolTip.hTip;
    return hTip != nullptr && ::IsWindow(hTip) ? hTip : nullptr;
}

void CWnd::FilterToolTipMessage(MSG* pMsg)
{
    const bool bMove = pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE;
    ThreadToolTip& state = t_toolTip;
    if (state.hTip != nullptr && !::IsWindow(state.hTip))
        state = {};  // went with the window that owned it
    if (state.hTip == nullptr) {
        if (!bMove)
            return;
        state.hTip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr, nullptr, nullptr);
        if (state.hTip == nullptr)
            return;
    }
    if (!bMove) {
        // A press (any other mouse message) hides the tip; the next move
        // finds the tool again.
        ::SendMessageW(state.hTip, TTM_ACTIVATE, FALSE, 0);
        ForgetTool(state);
        return;
    }
    CPoint point = pMsg->pt;
    ScreenToClient(&point);
    TTTOOLINFOW info = {};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    const INT_PTR nHit = OnToolHitTest(point, &info);
    if (info.hwnd == nullptr)
        info.hwnd = m_hWnd;
    const bool bSame = state.last.cbSize != 0 && nHit != -1 && state.last.hwnd == info.hwnd &&
        state.last.uId == info.uId && ::EqualRect(&state.last.rect, &info.rect);
    if (!bSame) {
        ForgetTool(state);
        if (nHit != -1) {
            ::SendMessageW(state.hTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
            state.last = info;
            state.last.lpszText = nullptr;  // the tip window keeps its own copy
            ::SendMessageW(state.hTip, TTM_ACTIVATE, TRUE, 0);
        } else {
            ::SendMessageW(state.hTip, TTM_ACTIVATE, FALSE, 0);
        }
    }
    // Texts that the hit test made belong to this caller.
    if (info.lpszText != nullptr && info.lpszText != LPSTR_TEXTCALLBACKW && !IS_INTRESOURCE(info.lpszText))
        free(info.lpszText);
    if (nHit == -1)
        return;
    // The tip window follows the pointer in the tool's window.
    MSG relay = *pMsg;
    relay.hwnd = info.hwnd;
    CPoint ptTool = pMsg->pt;
    ::ScreenToClient(info.hwnd, &ptTool);
    relay.message = WM_MOUSEMOVE;
    relay.lParam = MAKELPARAM(ptTool.x, ptTool.y);
    ::SendMessageW(state.hTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relay));
}
