// WndAttributes.cpp: CWnd's thin wrappers over the user32 calls on one
// window — styles, text, position, painting, state, dialog items, scrolling,
// the window tree, messages — and the few conveniences built from them.
#include "platform/ui/Wnd.h"

#include "platform/core/Debug.h"
#include "platform/core/MessageBox.h"

#include <shellapi.h>

#include <utility>

namespace {

// Null for a null object pointer: the compiler must not assume "this" is
// never null, because callers write pWnd->GetSafeHwnd() on a null pWnd.
HWND SafeHandle(const CWnd* pWnd)
{
    // The empty asm names pWnd as a register it both reads and writes, so the optimiser has to
    // treat the value as unknown afterwards. Without it the null test below could be dropped once
    // this is inlined into a member function that passes "this".
    asm("" : "+r"(pWnd));
    return pWnd == nullptr ? nullptr : pWnd->m_hWnd;
}

} // namespace

CWnd::operator HWND() const
{
    return SafeHandle(this);
}

HWND CWnd::GetSafeHwnd() const
{
    return SafeHandle(this);
}

// ---- styles and text ----------------------------------------------------------

DWORD CWnd::GetStyle() const
{
    ASSERT(::IsWindow(m_hWnd));
    return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const
{
    ASSERT(::IsWindow(m_hWnd));
    return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE));
}

namespace {

// Shared body of the ModifyStyle and ModifyStyleEx pairs; nIndex picks the style word. Returns
// FALSE when the bits already stand as asked, and then the window is not touched at all, whatever
// nFlags says.
BOOL ModifyLong(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    ASSERT(::IsWindow(hWnd));
    auto style = static_cast<DWORD>(::GetWindowLongPtrW(hWnd, nIndex));
    // Removal comes first, so a bit named in both masks ends up set: style 0x5, remove 0x4, add
    // 0x6 gives 0x1 | 0x6 = 0x7.
    DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (style == newStyle)
        return FALSE;
    ::SetWindowLongPtrW(hWnd, nIndex, static_cast<LONG_PTR>(newStyle));
    // Windows caches frame data, so a change to border or caption styles shows after a
    // SetWindowPos with SWP_FRAMECHANGED. A caller asks for that through nFlags; the fixed flags
    // keep size, place, Z order and activation as they were.
    if (nFlags != 0)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
            SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

} // namespace

BOOL PASCAL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyLong(hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL PASCAL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyLong(hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyStyle(m_hWnd, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyStyleEx(m_hWnd, dwRemove, dwAdd, nFlags);
}

// Prefers the handle stored by SetOwner and falls back to the parent when none is stored.
CWnd* CWnd::GetOwner() const
{
    return m_hWndOwner != nullptr ? FromHandle(m_hWndOwner) : GetParent();
}

// Keeps the handle, not the object, and leaves the user32 owner alone. GetTopLevelOwner and
// GetTopLevelParent ask user32 for GW_OWNER, so they do not see what is set here.
void CWnd::SetOwner(CWnd* pOwnerWnd)
{
    m_hWndOwner = AfxGetSafeHwnd(pOwnerWnd);
}

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    ASSERT(::IsWindow(m_hWnd));
    ::SetWindowTextW(m_hWnd, lpszString);
}

// nMaxCount counts the terminator: a buffer of 10 receives at most 9 characters, and longer text
// is cut.
int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
{
    ASSERT(::IsWindow(m_hWnd));
    return ::GetWindowTextW(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const
{
    ASSERT(::IsWindow(m_hWnd));
    // The reported length may be larger than the text that is then copied, so it serves to size
    // the buffer. ReleaseBuffer afterwards sets the string's length from the terminator that was
    // really written.
    int length = ::GetWindowTextLengthW(m_hWnd);
    ::GetWindowTextW(m_hWnd, rString.GetBuffer(length), length + 1);
    rString.ReleaseBuffer();
}

int CWnd::GetWindowTextLength() const
{
    ASSERT(::IsWindow(m_hWnd));
    return ::GetWindowTextLengthW(m_hWnd);
}

int CWnd::GetDlgCtrlID() const
{
    ASSERT(::IsWindow(m_hWnd));
    return ::GetDlgCtrlID(m_hWnd);
}

// Returns the previous id, so 0 can mean either failure or an earlier id of 0.
int CWnd::SetDlgCtrlID(int nID)
{
    ASSERT(::IsWindow(m_hWnd));
    return static_cast<int>(::SetWindowLongPtrW(m_hWnd, GWLP_ID, nID));
}

// ---- size and position ------------------------------------------------------

BOOL CWnd::IsIconic() const
{
    return ::IsIconic(m_hWnd);
}

BOOL CWnd::IsZoomed() const
{
    return ::IsZoomed(m_hWnd);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    ASSERT(::IsWindow(m_hWnd));
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

// Turns edges into a size: left 10 and right 110 give a width of 100. Coordinates are relative to
// the parent's client area for a child, and to the screen for a top-level window.
void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left,
        lpRect->bottom - lpRect->top, bRepaint);
}

// A null pWndInsertAfter becomes a null handle, which user32 reads as HWND_TOP. Pass SWP_NOZORDER
// if the window must keep its place in the Z order.
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    ASSERT(::IsWindow(m_hWnd));
    return ::SetWindowPos(m_hWnd, SafeHandle(pWndInsertAfter), x, y, cx, cy, nFlags);
}

void CWnd::BringWindowToTop()
{
    ::BringWindowToTop(m_hWnd);
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    ASSERT(::IsWindow(m_hWnd));
    ::GetWindowRect(m_hWnd, lpRect);
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    ASSERT(::IsWindow(m_hWnd));
    ::GetClientRect(m_hWnd, lpRect);
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const
{
    // user32 rejects the structure unless length is filled in, so it is set here for the caller.
    lpwndpl->length = sizeof(WINDOWPLACEMENT);
    return ::GetWindowPlacement(m_hWnd, lpwndpl);
}

// The structure is const here, so its length must already be set by the caller; one filled by
// GetWindowPlacement has it.
BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl)
{
    return ::SetWindowPlacement(m_hWnd, lpwndpl);
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    ::ClientToScreen(m_hWnd, lpPoint);
}

// Treats the RECT as two adjacent POINTs, left/top and right/bottom, and converts each in place.
void CWnd::ClientToScreen(LPRECT lpRect) const
{
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(lpRect));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(lpRect) + 1);
    // A mirrored window gives the corners the other way round.
    if (GetExStyle() & WS_EX_LAYOUTRTL)
        std::swap(lpRect->left, lpRect->right);
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    ::ScreenToClient(m_hWnd, lpPoint);
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(lpRect));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(lpRect) + 1);
    // Same swap as in ClientToScreen: it keeps left no greater than right when the x axis runs
    // from right to left.
    if (GetExStyle() & WS_EX_LAYOUTRTL)
        std::swap(lpRect->left, lpRect->right);
}

// A null pwndTo stands for the screen, so the points come out in screen coordinates.
void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const
{
    ::MapWindowPoints(m_hWnd, SafeHandle(pwndTo), lpPoint, nCount);
}

// The count of 2 matters: user32 then takes the points as a rectangle and puts left and right in
// order itself for mirrored windows, so no swap is needed here.
void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const
{
    ::MapWindowPoints(m_hWnd, SafeHandle(pwndTo), reinterpret_cast<LPPOINT>(lpRect), 2);
}

// Works with two rectangles in one coordinate system: rcCenter, whose middle is aimed at, and
// rcArea, which the window must stay inside. That system is the screen for a top-level window and
// the parent's client area for a child, matching what SetWindowPos expects for each.
void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    ASSERT(::IsWindow(m_hWnd));
    DWORD style = GetStyle();
    HWND hWndCenter = SafeHandle(pAlternateOwner);
    if (hWndCenter == nullptr) {
        // Without an alternate, a child is centred on its parent and any other window on its
        // owner. WM_QUERYCENTERWND is sent just in this case; an explicit pAlternateOwner is taken
        // as it is.
        hWndCenter = (style & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
        if (hWndCenter != nullptr) {
            // The owner may name another window to centre on.
            auto hWndTemp = reinterpret_cast<HWND>(::SendMessageW(hWndCenter, WM_QUERYCENTERWND, 0, 0));
            if (hWndTemp != nullptr)
                hWndCenter = hWndTemp;
        }
    }
    CRect rcDlg;
    GetWindowRect(&rcDlg);
    CRect rcArea;
    CRect rcCenter;
    if (!(style & WS_CHILD)) {
        // Not on an owner that cannot be seen.
        if (hWndCenter != nullptr) {
            auto centerStyle = static_cast<DWORD>(::GetWindowLongPtrW(hWndCenter, GWL_STYLE));
            // A hidden or minimized owner has no useful rectangle on screen. Dropping it makes the
            // work area of this window's own nearest monitor serve as both centre and limit.
            if (!(centerStyle & WS_VISIBLE) || (centerStyle & WS_MINIMIZE))
                hWndCenter = nullptr;
        }
        MONITORINFO info = {};
        // GetMonitorInfoW fails unless cbSize is set first.
        info.cbSize = sizeof(info);
        ::GetMonitorInfoW(::MonitorFromWindow(hWndCenter != nullptr ? hWndCenter : m_hWnd,
                              MONITOR_DEFAULTTONEAREST), &info);
        // rcWork leaves out the taskbar, so the window is not placed under it. It belongs to the
        // monitor of the window centred on, which may differ from the one this window is on now.
        rcArea = info.rcWork;
        if (hWndCenter == nullptr)
            rcCenter = rcArea;
        else
            ::GetWindowRect(hWndCenter, &rcCenter);
    } else {
        // The limit is the direct parent's client area even if the centre is another window; the
        // mapping below therefore brings rcCenter into the parent's client coordinates.
        HWND hWndParent = ::GetParent(m_hWnd);
        if (hWndCenter == nullptr)
            hWndCenter = hWndParent;
        ::GetClientRect(hWndParent, &rcArea);
        ::GetClientRect(hWndCenter, &rcCenter);
        ::MapWindowPoints(hWndCenter, hWndParent, reinterpret_cast<LPPOINT>(&rcCenter), 2);
    }
    // Middle of the target minus half the window: a target from 100 to 500 and a window 200 wide
    // give 300 - 100 = 200.
    int xLeft = (rcCenter.left + rcCenter.right) / 2 - rcDlg.Width() / 2;
    int yTop = (rcCenter.top + rcCenter.bottom) / 2 - rcDlg.Height() / 2;
    // The right and bottom limits are applied before the left and top ones. A window larger than
    // the area thus ends up aligned to the left and top, which keeps its caption in reach, and
    // overflows on the other sides.
    if (xLeft + rcDlg.Width() > rcArea.right)
        xLeft = rcArea.right - rcDlg.Width();
    if (xLeft < rcArea.left)
        xLeft = rcArea.left;
    if (yTop + rcDlg.Height() > rcArea.bottom)
        yTop = rcArea.bottom - rcDlg.Height();
    if (yTop < rcArea.top)
        yTop = rcArea.top;
    // The size of -1 by -1 and the null insert-after handle are ignored because of SWP_NOSIZE and
    // SWP_NOZORDER.
    SetWindowPos(nullptr, xLeft, yTop, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// On success the system owns hRgn: the caller must neither use nor delete it afterwards. On
// failure it still belongs to the caller.
int CWnd::SetWindowRgn(HRGN hRgn, BOOL bRedraw)
{
    return ::SetWindowRgn(m_hWnd, hRgn, bRedraw);
}

// hRgn must be a region that already exists; it is overwritten with a copy, which stays the
// caller's.
int CWnd::GetWindowRgn(HRGN hRgn) const
{
    return ::GetWindowRgn(m_hWnd, hRgn);
}

// Grows a client rectangle in place to the window rectangle that this window's styles need. The
// FALSE says there is no menu, so a window with a menu bar needs extra height added by its caller.
void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType)
{
    DWORD exStyle = GetExStyle();
    // With adjustBorder the sunken client edge is left out of the sum, so the result is smaller by
    // that edge.
    if (nAdjustType == adjustBorder)
        exStyle &= ~WS_EX_CLIENTEDGE;
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, exStyle);
}

// ---- painting --------------------------------------------------------------------

void CWnd::UpdateWindow()
{
    ::UpdateWindow(m_hWnd);
}

// Turning redraw back on does not repaint what changed meanwhile; callers normally invalidate the
// window afterwards.
void CWnd::SetRedraw(BOOL bRedraw)
{
    ::SendMessageW(m_hWnd, WM_SETREDRAW, bRedraw, 0);
}

BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL bErase)
{
    return ::GetUpdateRect(m_hWnd, lpRect, bErase);
}

void CWnd::Invalidate(BOOL bErase)
{
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
    ::InvalidateRect(m_hWnd, lpRect, bErase);
}

void CWnd::ValidateRect(LPCRECT lpRect)
{
    ::ValidateRect(m_hWnd, lpRect);
}

// The result tells whether the window was visible before, not whether the call worked.
BOOL CWnd::ShowWindow(int nCmdShow)
{
    ASSERT(::IsWindow(m_hWnd));
    return ::ShowWindow(m_hWnd, nCmdShow);
}

BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}

void CWnd::ShowOwnedPopups(BOOL bShow)
{
    ::ShowOwnedPopups(m_hWnd, bShow);
}

// One window at a time can be locked in the whole system, so this fails while another lock is
// held. Pair it with UnlockWindowUpdate.
BOOL CWnd::LockWindowUpdate()
{
    return ::LockWindowUpdate(m_hWnd);
}

// Unlocking takes a null handle, so m_hWnd plays no part and the lock is released whichever object
// calls this.
void CWnd::UnlockWindowUpdate()
{
    ::LockWindowUpdate(nullptr);
}

BOOL CWnd::FlashWindow(BOOL bInvert)
{
    return ::FlashWindow(m_hWnd, bInvert);
}

// ---- state, focus, capture ---------------------------------------------------

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    // EnableWindow returns nonzero if the window was disabled before, not as a sign of success.
    ASSERT(::IsWindow(m_hWnd));
    return ::EnableWindow(m_hWnd, bEnable);
}

BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}

// Looks at the calling thread's own windows, while GetForegroundWindow below can yield a window of
// another process.
CWnd* PASCAL CWnd::GetActiveWindow()
{
    return FromHandle(::GetActiveWindow());
}

CWnd* CWnd::SetActiveWindow()
{
    return FromHandle(::SetActiveWindow(m_hWnd));
}

BOOL CWnd::SetForegroundWindow()
{
    return ::SetForegroundWindow(m_hWnd);
}

CWnd* PASCAL CWnd::GetForegroundWindow()
{
    return FromHandle(::GetForegroundWindow());
}

CWnd* PASCAL CWnd::GetCapture()
{
    return FromHandle(::GetCapture());
}

// Returns the window that held the capture before, so a caller can hand it back.
CWnd* CWnd::SetCapture()
{
    return FromHandle(::SetCapture(m_hWnd));
}

CWnd* PASCAL CWnd::GetFocus()
{
    return FromHandle(::GetFocus());
}

CWnd* CWnd::SetFocus()
{
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* PASCAL CWnd::GetDesktopWindow()
{
    return FromHandle(::GetDesktopWindow());
}

// ---- dialog items --------------------------------------------------------------

CWnd* CWnd::GetDlgItem(int nID) const
{
    ASSERT(::IsWindow(m_hWnd));
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

// Gives the bare handle without looking up a CWnd for it; *phWnd becomes null if there is no such
// control.
void CWnd::GetDlgItem(int nID, HWND* phWnd) const
{
    *phWnd = ::GetDlgItem(m_hWnd, nID);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck)
{
    ::CheckDlgButton(m_hWnd, nIDButton, nCheck);
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}

// Tries each id from first to last, both included, so the group's ids must be consecutive. The
// first button with a nonzero state wins, and 0 means none is checked.
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton)
{
    for (int nID = nIDFirstButton; nID <= nIDLastButton; ++nID) {
        if (::IsDlgButtonChecked(m_hWnd, nID))
            return nID;
    }
    return 0;
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const
{
    return ::IsDlgButtonChecked(m_hWnd, nIDButton);
}

// A result of 0 is ambiguous: *lpTrans tells a real zero from text that could not be converted.
// Keep bSigned in step with SetDlgItemInt, or negative values will not survive the round trip.
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const
{
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}

int CWnd::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const
{
    return static_cast<int>(::GetDlgItemTextW(m_hWnd, nID, lpStr, nMaxCount));
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    // Emptied first, so a missing control leaves an empty string and not the caller's old text.
    rString.Empty();
    HWND hWnd = ::GetDlgItem(m_hWnd, nID);
    if (hWnd == nullptr)
        return 0;
    int length = ::GetWindowTextLengthW(hWnd);
    ::GetWindowTextW(hWnd, rString.GetBuffer(length), length + 1);
    rString.ReleaseBuffer();
    return rString.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned)
{
    ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned);
}

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString)
{
    ::SetDlgItemTextW(m_hWnd, nID, lpszString);
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendDlgItemMessageW(m_hWnd, nID, message, wParam, lParam);
}

// The search starts from pWndCtl and wraps around; a null pWndCtl becomes a null handle, which
// user32 accepts as "start at the end of the list that bPrevious implies".
CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, SafeHandle(pWndCtl), bPrevious));
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return FromHandle(::GetNextDlgTabItem(m_hWnd, SafeHandle(pWndCtl), bPrevious));
}

// ---- scrolling -------------------------------------------------------------------

int CWnd::GetScrollPos(int nBar) const
{
    return ::GetScrollPos(m_hWnd, nBar);
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
}

void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const
{
    ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos);
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}

// Overwrites cbSize and fMask in the caller's structure; just the fields named by nMask are
// filled, the rest keep their values.
BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask)
{
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw)
{
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
    // user32 returns the thumb position here, which may rightly be 0, so it is not passed on as a
    // success flag. fMask, unlike cbSize, must be set by the caller.
    return TRUE;
}

// The highest position the thumb can reach, or 0 if the bar's data cannot be read.
int CWnd::GetScrollLimit(int nBar)
{
    SCROLLINFO info = {};
    if (!GetScrollInfo(nBar, &info, SIF_RANGE | SIF_PAGE))
        return 0;
    // The last page begins page - 1 units before the maximum: a range of 0 to 99 with a page of 10
    // gives 99 - 9 = 90. A page of 0 means no proportional thumb, and the limit is nMax itself.
    int page = info.nPage > 0 ? static_cast<int>(info.nPage) - 1 : 0;
    return info.nMax - page;
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow)
{
    ::ShowScrollBar(m_hWnd, static_cast<int>(nBar), bShow);
}

// nArrowFlags names the arrows to disable, so 0 (ESB_ENABLE_BOTH) enables both.
BOOL CWnd::EnableScrollBar(int nSBFlags, UINT nArrowFlags)
{
    return ::EnableScrollBar(m_hWnd, static_cast<UINT>(nSBFlags), nArrowFlags);
}

// Shows or hides the bar, where EnableScrollBar greys its arrows. SB_BOTH is split into one call
// for each direction.
void CWnd::EnableScrollBarCtrl(int nBar, BOOL bEnable)
{
    if (nBar == SB_BOTH) {
        EnableScrollBarCtrl(SB_HORZ, bEnable);
        EnableScrollBarCtrl(SB_VERT, bEnable);
        return;
    }
    ::ShowScrollBar(m_hWnd, nBar, bEnable);
}

// Null for every argument. The scrolling methods here do not consult it; they hand nBar straight
// to user32.
CScrollBar* CWnd::GetScrollBarCtrl(int) const
{
    return nullptr;
}

void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT lpClipRect)
{
    ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
}

// ---- window tree ---------------------------------------------------------------

CWnd* CWnd::GetParent() const
{
    // For a popup, user32's GetParent returns the owner. The tree walks below therefore test
    // WS_CHILD where the difference matters.
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
    return FromHandle(::SetParent(m_hWnd, SafeHandle(pWndNewParent)));
}

BOOL CWnd::IsChild(const CWnd* pWnd) const
{
    return ::IsChild(m_hWnd, SafeHandle(pWnd));
}

CWnd* CWnd::GetWindow(UINT nCmd) const
{
    return FromHandle(::GetWindow(m_hWnd, nCmd));
}

CWnd* CWnd::GetNextWindow(UINT nFlag) const
{
    return FromHandle(::GetWindow(m_hWnd, nFlag));
}

CWnd* CWnd::GetTopWindow() const
{
    return FromHandle(::GetTopWindow(m_hWnd));
}

CWnd* CWnd::GetLastActivePopup() const
{
    return FromHandle(::GetLastActivePopup(m_hWnd));
}

namespace {

// A child's parent, a popup's owner.
HWND ParentOrOwner(HWND hWnd)
{
    if (::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_CHILD)
        return ::GetParent(hWnd);
    return ::GetWindow(hWnd, GW_OWNER);
}

} // namespace

// Climbs through parents and owners alike. For a control C in a dialog D owned by a frame F, this
// gives F, GetTopLevelOwner gives C because a child has no owner, and GetParentOwner gives D. All
// three return null for a null object or handle.
CWnd* CWnd::GetTopLevelParent() const
{
    if (SafeHandle(this) == nullptr)
        return nullptr;
    HWND hWndParent = m_hWnd;
    while (HWND hWndT = ParentOrOwner(hWndParent))
        hWndParent = hWndT;
    return FromHandle(hWndParent);
}

CWnd* CWnd::GetTopLevelOwner() const
{
    if (SafeHandle(this) == nullptr)
        return nullptr;
    HWND hWndOwner = m_hWnd;
    while (HWND hWndT = ::GetWindow(hWndOwner, GW_OWNER))
        hWndOwner = hWndT;
    return FromHandle(hWndOwner);
}

// Climbs while the window is a child and stops at the first that is not, without crossing to its
// owner.
CWnd* CWnd::GetParentOwner() const
{
    if (SafeHandle(this) == nullptr)
        return nullptr;
    HWND hWndParent = m_hWnd;
    while (::GetWindowLongPtrW(hWndParent, GWL_STYLE) & WS_CHILD) {
        HWND hWndT = ::GetParent(hWndParent);
        if (hWndT == nullptr)
            break;
        hWndParent = hWndT;
    }
    return FromHandle(hWndParent);
}

// Finds a control by id at any depth, and returns null if none fits. With bOnlyPerm, a match that
// has no permanent CWnd does not count and the search goes on deeper.
CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const
{
    // Direct children first, then each child's descendants.
    if (HWND hWndChild = ::GetDlgItem(m_hWnd, nID)) {
        CWnd* pWnd = bOnlyPerm ? FromHandlePermanent(hWndChild) : FromHandle(hWndChild);
        if (pWnd != nullptr)
            return pWnd;
    }
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != nullptr;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        if (::GetTopWindow(hWndChild) == nullptr)
            continue;
        // The recursion needs a CWnd, and the child may have none. A local object borrows the
        // handle for the call instead of creating a map entry for every window passed.
        CWnd temp;
        temp.m_hWnd = hWndChild;
        CWnd* pWnd = temp.GetDescendantWindow(nID, bOnlyPerm);
        // Gives the borrowed handle back before temp is destroyed, so its destructor has no window
        // to act on. This must come before the return below.
        temp.m_hWnd = nullptr;
        if (pWnd != nullptr)
            return pWnd;
    }
    return nullptr;
}

// The point is in client coordinates, and the window itself is the answer when no child lies
// there. The overload with nFlags can skip invisible, disabled or transparent children;
// WindowFromPoint takes screen coordinates.
CWnd* CWnd::ChildWindowFromPoint(POINT point) const
{
    return FromHandle(::ChildWindowFromPoint(m_hWnd, point));
}

CWnd* CWnd::ChildWindowFromPoint(POINT point, UINT nFlags) const
{
    return FromHandle(::ChildWindowFromPointEx(m_hWnd, point, nFlags));
}

CWnd* PASCAL CWnd::WindowFromPoint(POINT point)
{
    return FromHandle(::WindowFromPoint(point));
}

// A null class name or title matches any window.
CWnd* PASCAL CWnd::FindWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName)
{
    return FromHandle(::FindWindowW(lpszClassName, lpszWindowName));
}

CWnd* PASCAL CWnd::FindWindowEx(HWND hwndParent, HWND hwndChildAfter, LPCTSTR lpszClass,
    LPCTSTR lpszWindow)
{
    return FromHandle(::FindWindowExW(hwndParent, hwndChildAfter, lpszClass, lpszWindow));
}

namespace {

// Walks the children in Z order, from the top, and reaches each child before that child's own
// descendants. With bOnlyPerm a child without a permanent CWnd gets no message, but its
// descendants are still visited.
void SendToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
    BOOL bOnlyPerm)
{
    for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild != nullptr;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        if (bOnlyPerm) {
            // Straight into the object, without a trip through the queue.
            if (CWnd* pWnd = CWnd::FromHandlePermanent(hWndChild))
                AfxCallWndProc(pWnd, hWndChild, message, wParam, lParam);
        } else {
            ::SendMessageW(hWndChild, message, wParam, lParam);
        }
        // The message may have destroyed the child, so the handle is tested again before going
        // below it.
        if (bDeep && ::IsWindow(hWndChild) && ::GetTopWindow(hWndChild) != nullptr)
            SendToDescendants(hWndChild, message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

} // namespace

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
    BOOL bOnlyPerm)
{
    ASSERT(::IsWindow(m_hWnd));
    SendToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

// Picks the window that should own a modal box: the given parent, or else the main window, climbed
// to its top level. *pWndTop receives that top-level window even when a popup above it is
// returned.
CWnd* PASCAL CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop)
{
    HWND hWnd = SafeHandle(pParent);
    if (hWnd == nullptr)
        hWnd = SafeHandle(AfxGetMainWnd());
    // The top-level window holding it.
    while (hWnd != nullptr && (::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_CHILD))
        hWnd = ::GetParent(hWnd);
    HWND hWndTop = hWnd;
    if (pWndTop != nullptr)
        *pWndTop = hWndTop;
    // Without an explicit parent the box goes above what is active there.
    if (pParent == nullptr && hWndTop != nullptr)
        hWnd = ::GetLastActivePopup(hWndTop);
    return FromHandle(hWnd);
}

// ---- messages ----------------------------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    // Returns after the window has handled the message, whereas PostMessage returns at once. Data
    // pointed to by a posted message must therefore outlive the call.
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::SendNotifyMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendNotifyMessageW(m_hWnd, message, wParam, lParam);
}

// With a null lpfnTimer the ticks arrive as WM_TIMER messages. Using an id already running on this
// window replaces that timer.
UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer)
{
    ASSERT(::IsWindow(m_hWnd));
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    return ::KillTimer(m_hWnd, nIDEvent);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    return AfxShowMessageBox(m_hWnd, lpszText, lpszCaption, nType);
}

void CWnd::DragAcceptFiles(BOOL bAccept)
{
    ASSERT(::IsWindow(m_hWnd));
    ::DragAcceptFiles(m_hWnd, bAccept);
}

// Returns the icon set before, or null. The window does not take ownership, so hIcon must live as
// long as it is in use, and the old one is still its owner's to destroy.
HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    return reinterpret_cast<HICON>(::SendMessageW(m_hWnd, WM_SETICON,
        bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

HICON CWnd::GetIcon(BOOL bBigIcon) const
{
    return reinterpret_cast<HICON>(::SendMessageW(m_hWnd, WM_GETICON,
        bBigIcon ? ICON_BIG : ICON_SMALL, 0));
}

// Fails while another window has the clipboard open. After success the caller must call
// CloseClipboard, or other programs stay locked out.
BOOL CWnd::OpenClipboard()
{
    return ::OpenClipboard(m_hWnd);
}

// A null bitmap asks for a solid caret. The new caret replaces any earlier one of the thread and
// starts hidden, so ShowCaret must follow.
void CWnd::CreateSolidCaret(int nWidth, int nHeight)
{
    ::CreateCaret(m_hWnd, nullptr, nWidth, nHeight);
}

// The value 1 in place of a bitmap handle is user32's code for a gray caret.
void CWnd::CreateGrayCaret(int nWidth, int nHeight)
{
    ::CreateCaret(m_hWnd, reinterpret_cast<HBITMAP>(1), nWidth, nHeight);
}

void CWnd::ShowCaret()
{
    ::ShowCaret(m_hWnd);
}

// Hiding adds up: after two calls it takes two calls of ShowCaret to bring the caret back.
void CWnd::HideCaret()
{
    ::HideCaret(m_hWnd);
}

// Static because a thread's message queue has one caret; the point is in client coordinates of the
// window that owns it.
void PASCAL CWnd::SetCaretPos(POINT point)
{
    ::SetCaretPos(point.x, point.y);
}

CPoint PASCAL CWnd::GetCaretPos()
{
    CPoint point;
    ::GetCaretPos(&point);
    return point;
}

// ---- tool tips -----------------------------------------------------------------------

INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    // The visible child whose window holds the point. A child without an id
    // of its own (-1: a label or a group box) is no tool, and a group box
    // lies over the controls it frames: it is passed over.
    HWND hWndChild = nullptr;
    // The children are compared by their window rectangles, which are in screen coordinates, so
    // the point is converted once before the loop.
    CPoint screen = point;
    ClientToScreen(&screen);
    for (HWND hWnd = ::GetTopWindow(m_hWnd); hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
        // Testing the low word catches an id of -1 whether it was stored as 0xFFFFFFFF or as the
        // 16-bit 0xFFFF.
        if (!(::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_VISIBLE) || LOWORD(::GetDlgCtrlID(hWnd)) == 0xFFFF)
            continue;
        RECT rect;
        ::GetWindowRect(hWnd, &rect);
        // The walk starts at the top of the Z order, so of two overlapping children the upper one
        // wins. Right and bottom edges count as outside.
        if (::PtInRect(&rect, screen)) {
            hWndChild = hWnd;
            break;
        }
    }
    if (hWndChild == nullptr)
        return -1;
    INT_PTR nHit = ::GetDlgCtrlID(hWndChild);
    // pTI may be null when just the hit is wanted. The size test accepts the older, shorter
    // structure too, since it already holds the fields written below.
    if (pTI != nullptr && pTI->cbSize >= TTTOOLINFOW_V1_SIZE) {
        pTI->hwnd = m_hWnd;
        // The tool is identified by the child's handle, as TTF_IDISHWND announces, while the
        // return value is its control id. The text callback makes the tip control ask for the text
        // when it is about to show it.
        pTI->uId = reinterpret_cast<UINT_PTR>(hWndChild);
        pTI->uFlags |= TTF_IDISHWND;
        pTI->lpszText = LPSTR_TEXTCALLBACKW;
        // A tip of something that is not a button goes below it, centred.
        if (!(::SendMessageW(hWndChild, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON))
            pTI->uFlags |= TTF_NOTBUTTON | TTF_CENTERTIP;
    }
    return nHit;
}

BOOL CWnd::IsFrameWnd() const
{
    return FALSE;
}
