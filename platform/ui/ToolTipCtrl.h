// ToolTipCtrl.h: CToolTipCtrl, the tool-tip control. Each member is the TTM_
// message it sends. The owner passes mouse messages on with RelayEvent
// (from its PreTranslateMessage); tools are not subclassed. RelayAsCurrent
// passes a message a window handles on to a tip control it keeps by handle.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include "platform/core/CString.h"
#include "platform/ui/Wnd.h"

// Hands "hTip" the message "hWnd" is handling now, with the current
// message's time and pointer position.
inline void RelayAsCurrent(HWND hTip, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg{};
    msg.hwnd = hWnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = static_cast<DWORD>(::GetMessageTime());
    const DWORD position = ::GetMessagePos();
    msg.pt = POINT{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    ::SendMessageW(hTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl() = default;
    // A top-most pop-up owned by pParentWnd (TTS_ styles in dwStyle).
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwStyle = 0, DWORD dwStyleEx = 0);

    // Tools. nIDTool 0 names the window pWnd itself (TTF_IDISHWND, owned by
    // its parent); otherwise a rectangle of pWnd with that id.
    BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText = LPSTR_TEXTCALLBACK, LPCRECT lpRectTool = nullptr,
                 UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    BOOL GetToolInfo(TOOLINFO* pToolInfo, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    void SetToolInfo(TOOLINFO* pToolInfo)
    { SendMessage(TTM_SETTOOLINFO, 0, reinterpret_cast<LPARAM>(pToolInfo)); }
    void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
    int GetToolCount() const { return int(SendMessage(TTM_GETTOOLCOUNT)); }
    BOOL GetCurrentTool(TOOLINFO* pToolInfo) const
    { return BOOL(SendMessage(TTM_GETCURRENTTOOL, 0, reinterpret_cast<LPARAM>(pToolInfo))); }
    BOOL HitTest(CWnd* pWnd, CPoint pt, TOOLINFO* pToolInfo) const;
    void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool = 0);

    // Timing and looks
    int GetDelayTime(DWORD dwDuration) const { return int(SendMessage(TTM_GETDELAYTIME, dwDuration)); }
    void SetDelayTime(UINT nDelay) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, nDelay); }
    void SetDelayTime(DWORD dwDuration, int iTime) { SendMessage(TTM_SETDELAYTIME, dwDuration, MAKELPARAM(iTime, 0)); }
    void GetMargin(LPRECT lprc) const { SendMessage(TTM_GETMARGIN, 0, reinterpret_cast<LPARAM>(lprc)); }
    void SetMargin(LPRECT lprc) { SendMessage(TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(lprc)); }
    int GetMaxTipWidth() const { return int(SendMessage(TTM_GETMAXTIPWIDTH)); }
    int SetMaxTipWidth(int iWidth) { return int(SendMessage(TTM_SETMAXTIPWIDTH, 0, iWidth)); }
    COLORREF GetTipBkColor() const { return COLORREF(SendMessage(TTM_GETTIPBKCOLOR)); }
    void SetTipBkColor(COLORREF clr) { SendMessage(TTM_SETTIPBKCOLOR, clr); }
    COLORREF GetTipTextColor() const { return COLORREF(SendMessage(TTM_GETTIPTEXTCOLOR)); }
    void SetTipTextColor(COLORREF clr) { SendMessage(TTM_SETTIPTEXTCOLOR, clr); }
    BOOL SetTitle(UINT uIcon, LPCTSTR lpstrTitle)
    { return BOOL(SendMessage(TTM_SETTITLE, uIcon, reinterpret_cast<LPARAM>(lpstrTitle))); }
    BOOL AdjustRect(LPRECT lprc, BOOL bLarger = TRUE)
    { return BOOL(SendMessage(TTM_ADJUSTRECT, WPARAM(bLarger), reinterpret_cast<LPARAM>(lprc))); }

    // Operations
    void Activate(BOOL bActivate) { SendMessage(TTM_ACTIVATE, WPARAM(bActivate)); }
    void RelayEvent(LPMSG lpMsg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg)); }
    void Update() { SendMessage(TTM_UPDATE); }
    void Pop() { SendMessage(TTM_POP); }
    void Popup() { SendMessage(TTM_POPUP); }
    void TrackActivate(BOOL bActivate, TOOLINFO* pToolInfo)
    { SendMessage(TTM_TRACKACTIVATE, WPARAM(bActivate), reinterpret_cast<LPARAM>(pToolInfo)); }
    void TrackPosition(int xPos, int yPos) { SendMessage(TTM_TRACKPOSITION, 0, MAKELPARAM(xPos, yPos)); }
    CSize GetBubbleSize(TOOLINFO* pToolInfo) const
    { return CSize(DWORD(SendMessage(TTM_GETBUBBLESIZE, 0, reinterpret_cast<LPARAM>(pToolInfo)))); }

private:
    // A TOOLINFO naming the tool (see AddTool).
    static void FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool);
};
