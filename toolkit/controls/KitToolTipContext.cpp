// KitToolTipContext.cpp: the tooltip context and the toolkit's tip windows
// (see KitToolTipContext.h).
#include "toolkit/controls/KitToolTipContext.h"
#include "toolkit/controls/KitRichToolTips.h"

#include <algorithm>
#include <cstdlib>
#include <shlwapi.h>

#include "platform/ui/DC.h"
#include "toolkit/controls/KitControlServices.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/drawing/ResourceManager.h"
#include "toolkit/drawing/ToolInfo.h"

namespace {

// Timer ids of the tip window. The pending timer runs while the pointer rests on a tool whose tip
// is not up yet, the auto-pop timer while a tip is shown; OnTimer tells them apart by these
// values.
const UINT_PTR kPendingTimer = 1;
const UINT_PTR kAutoPopTimer = 3;

// The one mouse hook of the process and the tip window that installed it.
HHOOK g_hMouseHook = nullptr;
// Set and cleared together with g_hMouseHook. The hook procedure calls into this window, so the
// pointer has to be null before the window object goes away.
CKitToolTipContextToolTip* g_pHookOwner = nullptr;

// The thread's key states of the three buttons, as GetKeyState gives them,
// read in one call: each mouse move over a window with tips asks, and every
// call is a request to the window server under Wine.
bool AnyMouseButtonDown()
{
    BYTE keys[256] = {};
    // The high bit of a key's byte means it is down. The low bit is only the toggle state, hence
    // the mask with 0x80.
    return ::GetKeyboardState(keys) && ((keys[VK_LBUTTON] | keys[VK_RBUTTON] | keys[VK_MBUTTON]) & 0x80) != 0;
}

bool IsMouseRelayMessage(UINT message)
{
    // The client range starts at WM_MOUSEMOVE and the non-client range at WM_NCMOUSEMOVE.
    // WM_MOUSELEAVE lies outside both, so OnRelayEvent passes it by.
    return (message >= 0x200 && message <= 0x20D) || (message >= 0xA0 && message <= 0xA9);
}

// The distance from the cursor's hot spot to the bottom of its visible
// picture, so the tip starts below the arrow; 21 when the mask cannot be read.
int GetCursorTipOffset()
{
    ICONINFO info = {};
    if (!::GetIconInfo(::GetCursor(), &info))
        return 21;
    int offset = 21;
    BITMAP mask = {};
    if (::GetObjectW(info.hbmMask, sizeof(mask), &mask) != 0) {
        WORD words[128];
        // All ones means transparent in a cursor's AND mask, so words that GetBitmapBits does not
        // fill count as empty picture.
        memset(words, 0xFF, sizeof(words));
        if (::GetBitmapBits(info.hbmMask, sizeof(words), words) != 0 && mask.bmWidth > 0) {
            // The mask's size in 16-bit words: a 32x32 mask has 64 words, two to a row.
            int n = MulDiv(mask.bmWidth, mask.bmHeight, 16);
            int x = 0;
            // A cursor without a colour bitmap keeps two masks in one bitmap of double height, the
            // AND half above the XOR half. For 32x64 that is 128 words: x starts at 127, the end
            // of the XOR half, and n drops to 64, so both halves are walked upwards in step. A
            // mask too big for the buffer leaves x at 0 and only the AND half is looked at.
            if (info.hbmColor == nullptr) {
                x = n - 1 >= 128 ? 0 : n - 1;
                n /= 2;
            }
            // Keeps the scan inside the 128 words of the buffer.
            if (n > 127)
                n = 127;
            // Walks back from the bottom right to the last word with a visible pixel: an AND word
            // that is not all ones, or an XOR word that is not zero, since that inverts the
            // screen.
            int j = n - 1;
            for (; j >= 0; --j) {
                if (words[j] != 0xFFFF)
                    break;
                if (x != 0) {
                    if (words[x] != 0)
                        break;
                    --x;
                }
            }
            // Turns the word index into rows and counts them from the hot spot. If the last
            // visible word of a 32-wide cursor is 41, in row 20, then 42 * 16 / 32 gives 21 rows,
            // less the hot spot's own row.
            offset = MulDiv(j + 1, 16, mask.bmWidth) - int(info.yHotspot);
        }
    }
    // GetIconInfo hands over copies of both bitmaps, which the caller must delete; this runs on
    // each pointer change of tool, so a leak would add up.
    if (info.hbmMask != nullptr)
        ::DeleteObject(info.hbmMask);
    if (info.hbmColor != nullptr)
        ::DeleteObject(info.hbmColor);
    return offset;
}

} // namespace

// Finds the window a tip should take as lying under the point. A child that answers 1 to
// WM_TOOLTIPTRANSPARENT is skipped in favour of its parent, and the climb goes on until a window
// does not answer so or is not a child. The point is in screen coordinates, and the result can be
// null.
HWND WindowFromPointForTips(POINT pt)
{
    HWND hwnd = ::WindowFromPoint(pt);
    while (hwnd != nullptr && (::GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD)
        && ::SendMessageW(hwnd, WM_TOOLTIPTRANSPARENT, 0, 0) == 1)
        hwnd = ::GetParent(hwnd);
    return hwnd;
}

// ---- CKitToolTipContextToolTip ----------------------------------------------------------

BEGIN_MESSAGE_MAP(CKitToolTipContextToolTip, CWnd)
    ON_MESSAGE(TTM_ADDTOOLW, OnAddTool)
    ON_MESSAGE(TTM_DELTOOLW, OnDelTool)
    ON_MESSAGE(TTM_ACTIVATE, OnActivateMsg)
    ON_MESSAGE(TTM_RELAYEVENT, OnRelayEventMsg)
    ON_MESSAGE(TTM_SETTITLEW, OnSetTitle)
    ON_MESSAGE(TTM_UPDATETIPTEXTW, OnUpdateTipText)
    ON_MESSAGE(TTM_SETDELAYTIME, OnSetDelayTime)
    ON_MESSAGE(TTM_SETTITLEIMAGE, OnSetTitleImage)
    ON_MESSAGE(TTM_WINDOWFROMPOINT, OnWindowFromPoint)
    ON_MESSAGE(TTM_SETMAXTIPWIDTH, OnSetMaxTipWidth)
    ON_MESSAGE(TTM_SETMARGIN, OnSetMargin)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_NCHITTEST()
    ON_WM_MOUSEACTIVATE()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CKitToolTipContextToolTip::CKitToolTipContextToolTip(CKitToolTipContext* pContext)
    : m_pContext(pContext), m_bActive(FALSE), m_nPendingTimer(0), m_dwLastShowHide(0), m_nInitialDelay(500),
      m_nReshowDelay(200), m_nAutoPopDelay(0), m_nAutoPopTimer(0), m_pTitleImage(nullptr), m_bRegionSet(FALSE)
{
}

// When the window was destroyed first, OnDestroy has already released the hook and emptied the
// list, and both steps here find nothing to do.
CKitToolTipContextToolTip::~CKitToolTipContextToolTip()
{
    if (g_pHookOwner == this) {
        ::UnhookWindowsHookEx(g_hMouseHook);
        g_hMouseHook = nullptr;
        g_pHookOwner = nullptr;
    }
    for (INT_PTR i = 0; i < m_arrTools.GetSize(); ++i)
        delete m_arrTools[i];
    m_arrTools.RemoveAll();
}

// Creates the popup window hidden from activation and the task bar, owned by pParent's window.
// ProcessMessage later compares that owner with the top-level window under the pointer to decide
// whether the tip can be kept.
BOOL CKitToolTipContextToolTip::CreateTipWindow(CWnd* pParent, DWORD dwStyle)
{
    UINT classStyle = CS_SAVEBITS | CS_OWNDC;
    // Bit 0x2000 of the tip style turns the drop shadow off; SetStyle sets it for style 2.
    if (!(dwStyle & 0x2000))
        classStyle |= CS_DROPSHADOW;
    LPCTSTR className = AfxRegisterWndClass(classStyle, ::LoadCursorW(nullptr, IDC_ARROW));
    if (!CreateEx(WS_EX_TOOLWINDOW, className, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT,
            CW_USEDEFAULT, CW_USEDEFAULT, AfxGetSafeHwnd(pParent), nullptr))
        return FALSE;
    SetOwner(pParent);
    return TRUE;
}

// A tool is identified by its window and id together. With duplicates the first one added is
// found, because OnAddTool appends without looking for an equal entry. Returns -1 when there is
// none.
INT_PTR CKitToolTipContextToolTip::FindTool(HWND hwnd, UINT_PTR uId) const
{
    for (INT_PTR i = 0; i < m_arrTools.GetSize(); ++i) {
        if (m_arrTools[i]->hwnd == hwnd && m_arrTools[i]->uId == uId)
            return i;
    }
    return -1;
}

// Registers a copy of the tool and resolves its text to a string where that is possible now. The
// list owns the new item until OnDelTool, OnDestroy or the destructor deletes it.
LRESULT CKitToolTipContextToolTip::OnAddTool(WPARAM, LPARAM lParam)
{
    const TOOLINFOW* info = reinterpret_cast<const TOOLINFOW*>(lParam);
    if (info == nullptr)
        return 0;
    TOOLITEM* item = new TOOLITEM();
    item->hwnd = info->hwnd;
    item->uId = info->uId;
    item->uFlags = info->uFlags;
    item->rect = info->rect;
    item->hInst = info->hinst;
    // The callback marker is tested first because it is not a readable pointer. Such a tool gets
    // its text from GetToolText when the tip is about to be shown; a resource id is loaded at
    // once, and a null text becomes an empty string.
    if (info->lpszText == LPSTR_TEXTCALLBACKW)
        item->bCallback = TRUE;
    else if (info->lpszText != nullptr && IS_INTRESOURCE(info->lpszText))
        CKitResourceManager::LoadStringFromModule(info->hinst, UINT(UINT_PTR(info->lpszText)), item->strText);
    else
        item->strText = info->lpszText;
    // The rectangle is copied, not referenced: ProcessMessage keeps the extra record on its stack.
    // The size check comes first, as lParam points to such a record only for the extended size.
    if (info->cbSize == KIT_TOOLINFO_SIZE_EX && info->lParam != 0)
        item->rcExclude = reinterpret_cast<const ToolTipExtraInfo*>(info->lParam)->rcExclude;
    m_arrTools.Add(item);
    return 1;
}

// Removes a tool and every trace of it. The current, clicked and pending items are copies, so they
// are matched with Same and cleared before the list entry is deleted; otherwise a tip could stay
// up, or a timer run on, for a tool that no longer exists.
LRESULT CKitToolTipContextToolTip::OnDelTool(WPARAM, LPARAM lParam)
{
    const TOOLINFOW* info = reinterpret_cast<const TOOLINFOW*>(lParam);
    if (info == nullptr)
        return 0;
    const INT_PTR index = FindTool(info->hwnd, info->uId);
    if (index < 0)
        return 0;
    TOOLITEM* item = m_arrTools[index];
    if (item->Same(m_currentItem))
        ShowTip(nullptr);
    if (item->Same(m_lastClickedItem))
        ClearItem(m_lastClickedItem);
    if (item->Same(m_pendingItem)) {
        if (m_nPendingTimer != 0)
            KillTimer(kPendingTimer);
        m_nPendingTimer = 0;
        ClearItem(m_pendingItem);
    }
    m_arrTools.RemoveAt(index);
    delete item;
    return 0;
}

LRESULT CKitToolTipContextToolTip::OnActivateMsg(WPARAM wParam, LPARAM)
{
    Activate(BOOL(wParam));
    return 0;
}

// Switching on shows nothing by itself: it only lets OnRelayEvent react to the next mouse message.
// Switching off cancels a waiting tip and hides a visible one.
void CKitToolTipContextToolTip::Activate(BOOL bActivate)
{
    m_bActive = bActivate;
    if (!bActivate) {
        if (m_nPendingTimer != 0)
            KillTimer(kPendingTimer);
        m_nPendingTimer = 0;
        ClearItem(m_pendingItem);
        if (IsTipShown())
            ShowTip(nullptr);
    }
}

LRESULT CKitToolTipContextToolTip::OnRelayEventMsg(WPARAM, LPARAM lParam)
{
    if (lParam != 0)
        OnRelayEvent(reinterpret_cast<const MSG*>(lParam));
    return 0;
}

// Copies the title. A null pointer empties it, which is how ProcessMessage removes the title of
// the previous tool. The icon number in the first parameter is not used.
LRESULT CKitToolTipContextToolTip::OnSetTitle(WPARAM, LPARAM lParam)
{
    m_strTitle = reinterpret_cast<LPCWSTR>(lParam);
    return 1;
}

// Replaces only the text; rectangle and flags stay as they were added. The text must be a string,
// null or the callback marker, since resource ids are resolved in OnAddTool alone. A tool that is
// not registered is ignored.
LRESULT CKitToolTipContextToolTip::OnUpdateTipText(WPARAM, LPARAM lParam)
{
    const TOOLINFOW* info = reinterpret_cast<const TOOLINFOW*>(lParam);
    if (info == nullptr)
        return 0;
    const INT_PTR index = FindTool(info->hwnd, info->uId);
    if (index < 0)
        return 0;
    TOOLITEM* item = m_arrTools[index];
    item->bCallback = info->lpszText == LPSTR_TEXTCALLBACKW;
    item->strText = item->bCallback ? L"" : info->lpszText;
    return 0;
}

LRESULT CKitToolTipContextToolTip::OnSetDelayTime(WPARAM wParam, LPARAM lParam)
{
    // Only the low word counts, so a delay lies between 0 and 65535 milliseconds. ProcessMessage
    // packs its values to match.
    const int value = LOWORD(lParam);
    switch (wParam) {
    case TTDT_RESHOW: m_nReshowDelay = value; break;
    case TTDT_AUTOPOP: m_nAutoPopDelay = value; break;
    case TTDT_INITIAL: m_nInitialDelay = value; break;
    default: break;
    }
    return 0;
}

LRESULT CKitToolTipContextToolTip::OnSetTitleImage(WPARAM, LPARAM lParam)
{
    // The image is borrowed: this window never deletes it, so it must live as long as the tip may
    // be measured or painted with it. Null removes it.
    m_pTitleImage = reinterpret_cast<CKitImageManagerIcon*>(lParam);
    return 0;
}

LRESULT CKitToolTipContextToolTip::OnWindowFromPoint(WPARAM, LPARAM lParam)
{
    const POINT* pt = reinterpret_cast<const POINT*>(lParam);
    return pt != nullptr ? reinterpret_cast<LRESULT>(WindowFromPointForTips(*pt)) : 0;
}

// The toolkit tip reads its width and margins from the context.
LRESULT CKitToolTipContextToolTip::OnSetMaxTipWidth(WPARAM, LPARAM)
{
    return m_pContext != nullptr ? m_pContext->GetMaxTipWidth() : 0;
}

LRESULT CKitToolTipContextToolTip::OnSetMargin(WPARAM, LPARAM)
{
    return 0;
}

BOOL CKitToolTipContextToolTip::OnEraseBkgnd(CDC*)
{
    // Reports the background as done, because OnPaint fills the whole client area itself; erasing
    // first would only flicker.
    return TRUE;
}

LRESULT CKitToolTipContextToolTip::OnNcHitTest(CPoint)
{
    // Lets the mouse fall through to the windows below, so a tip that covers its own tool does not
    // take the tool's mouse messages away.
    return HTTRANSPARENT;
}

int CKitToolTipContextToolTip::OnMouseActivate(CWnd*, UINT, UINT)
{
    // A click must not move the activation from the application's window to the tip.
    return MA_NOACTIVATE;
}

void CKitToolTipContextToolTip::OnMouseMove(UINT, CPoint)
{
    ShowTip(nullptr);
}

// Empties all state while the window still exists. Clearing the current item first has a
// consequence: ShowTip(nullptr) returns at once when there is none, so neither it nor Activate
// takes the hook out, and InstallMouseHook has to be called here directly.
void CKitToolTipContextToolTip::OnDestroy()
{
    ClearItem(m_currentItem);
    ClearItem(m_lastClickedItem);
    ClearItem(m_pendingItem);
    for (INT_PTR i = 0; i < m_arrTools.GetSize(); ++i)
        delete m_arrTools[i];
    m_arrTools.RemoveAll();
    m_strTitle.Empty();
    m_pTitleImage = nullptr;
    Activate(FALSE);
    InstallMouseHook(FALSE);
    CWnd::OnDestroy();
}

void CKitToolTipContextToolTip::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kPendingTimer) {
        // Windows timers repeat, so each one is stopped on its first tick to act once.
        KillTimer(kPendingTimer);
        m_nPendingTimer = 0;
        // The pending item is copied before it is cleared, then compared with what lies under the
        // pointer now. The tip appears only if the pointer still rests on the same tool and no
        // button is down.
        TOOLITEM pending = m_pendingItem;
        ClearItem(m_pendingItem);
        TOOLITEM* hit = HitTestTools();
        if (!pending.IsNull() && hit != nullptr && hit->Same(pending))
            ShowTip(hit);
        return;
    }
    if (nIDEvent == kAutoPopTimer) {
        KillTimer(kAutoPopTimer);
        m_nAutoPopTimer = 0;
        // Switching off, rather than just hiding, keeps the tip from coming back while the pointer
        // stays on the tool. ProcessMessage switches it on again when another tool is reached.
        Activate(FALSE);
        return;
    }
    CWnd::OnTimer(nIDEvent);
}

// ---- Showing ----------------------------------------------------------------------------------

CKitToolTipContextToolTip::TOOLITEM* CKitToolTipContextToolTip::HitTestTools()
{
    // A pressed button means no tool at all, so tips neither appear nor stay during a drag.
    if (AnyMouseButtonDown())
        return nullptr;
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    for (INT_PTR i = 0; i < m_arrTools.GetSize(); ++i) {
        TOOLITEM* item = m_arrTools[i];
        // The window of a registered tool may be gone by now; such an entry is passed over, not
        // removed.
        if (!::IsWindow(item->hwnd))
            continue;
        RECT rc;
        // With TTF_IDISHWND the tool covers the whole of its window. Otherwise its rectangle is in
        // client coordinates and is mapped to the screen, where the cursor's position is given.
        if (item->uFlags & TTF_IDISHWND) {
            ::GetWindowRect(item->hwnd, &rc);
        } else {
            rc = item->rect;
            ::MapWindowPoints(item->hwnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
        }
        if (!::PtInRect(&rc, cursor))
            continue;
        // A rectangle counts only if its window is the one actually seen at the cursor, so a
        // window lying over it blocks the tip. Whole-window tools skip this test. The first match
        // in order of adding wins.
        if ((item->uFlags & TTF_IDISHWND) || WindowFromPointForTips(cursor) == item->hwnd)
            return item;
    }
    return nullptr;
}

// Decides on each mouse message whether to wait, show or hide. The tool comes from the real cursor
// position through HitTestTools, not from the coordinates in the message, which is why the hook
// procedure may pass a made-up move.
void CKitToolTipContextToolTip::OnRelayEvent(const MSG* pMsg)
{
    if (!m_bActive || !IsMouseRelayMessage(pMsg->message))
        return;
    TOOLITEM* item = HitTestTools();
    if (pMsg->message == WM_LBUTTONDOWN && item != nullptr) {
        m_lastClickedItem = *item;
        item = nullptr;
    } else if (!m_lastClickedItem.IsNull()) {
        if (item != nullptr && item->Same(m_lastClickedItem))
            item = nullptr;
        else
            ClearItem(m_lastClickedItem);  // the mouse left the clicked tool
    }
    // The pointer is no longer on the tool being waited for. After this, a running timer means
    // that item is still the pending tool.
    if (m_nPendingTimer != 0 && !(item != nullptr && item->Same(m_pendingItem))) {
        KillTimer(kPendingTimer);
        m_nPendingTimer = 0;
        ClearItem(m_pendingItem);
    }
    if (item != nullptr) {
        if (item->Same(m_currentItem))
            return;
        // Shortly after a tip was shown or hidden the next one comes at once; otherwise it has to
        // wait. With the default 200 and 500, a tool reached 150 ms after the last change gets its
        // tip immediately, one reached 250 ms after it only when the 500 ms timer ends. The
        // unsigned subtraction stays right when the tick count wraps.
        if (::GetTickCount() - m_dwLastShowHide >= DWORD(m_nReshowDelay)) {
            // Leaves the running timer alone, so small movements within the tool do not restart
            // the delay.
            if (m_nPendingTimer != 0)
                return;
            m_pendingItem = *item;
            m_nPendingTimer = SetTimer(kPendingTimer, UINT(m_nInitialDelay));
            return;
        }
    }
    // Reached with null to hide the tip, or with a tool inside the reshow delay to show it without
    // waiting.
    ShowTip(item);
}

// Moves the rectangle into the work area without resizing it. The left edge is corrected after the
// right one, so a tip that is too wide keeps its beginning visible.
CRect CKitToolTipContextToolTip::AdjustToWorkArea(CRect rc)
{
    const RECT work = KitGetWorkArea();
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    if (rc.right > work.right - 4)
        rc.OffsetRect(work.right - 4 - rc.right, 0);
    if (rc.left < work.left)
        rc.OffsetRect(work.left - rc.left, 0);
    // Too low: the tip goes above the cursor instead. With a work area ending at 1040 and the
    // cursor at 1020, a tip from 1041 to 1071 is moved to end at 1017.
    if (rc.bottom > work.bottom - 4)
        rc.OffsetRect(0, (cursor.y - 3) - rc.bottom);
    return rc;
}

// Cuts the four corner pixels off the window with a region of three strips. For 100x40 the top and
// bottom rows run from 1 to 99 and the 38 rows between have the full width.
void CKitToolTipContextToolTip::SetRoundedRegion(int cx, int cy)
{
    const RECT parts[3] = {{1, 0, cx - 1, 1}, {0, 1, cx, cy - 1}, {1, cy - 1, cx - 1, cy}};
    const DWORD size = sizeof(RGNDATAHEADER) + sizeof(parts);
    BYTE buffer[sizeof(RGNDATAHEADER) + sizeof(parts)];
    RGNDATA* data = reinterpret_cast<RGNDATA*>(buffer);
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = 3;
    data->rdh.nRgnSize = sizeof(parts);
    data->rdh.rcBound = {0, 0, cx, cy};
    memcpy(data->Buffer, parts, sizeof(parts));
    HRGN region = ::ExtCreateRegion(nullptr, size, data);
    // After a successful SetWindowRgn the system owns the region, so it is not deleted here. The
    // flag tells ShowTip to remove it before the next size.
    if (region != nullptr) {
        ::SetWindowRgn(m_hWnd, region, FALSE);
        m_bRegionSet = TRUE;
    }
}

// Shows the tip for pItem, or hides it for null; asking for the state already reached does
// nothing, not even a new time stamp. A tool without text takes the hiding path too. Each real
// change ends by noting the time for the reshow delay and calling OnVisibleChanged.
void CKitToolTipContextToolTip::ShowTip(TOOLITEM* pItem)
{
    if (pItem != nullptr ? pItem->Same(m_currentItem) : m_currentItem.IsNull())
        return;
    // A copy that becomes m_currentItem, so painting and later comparisons do not depend on the
    // list entry staying alive.
    TOOLITEM item;
    if (pItem != nullptr) {
        item = *pItem;
        const CSize size = CalcTipSize(pItem);
        if (size.cx == 0 && size.cy == 0)
            pItem = nullptr;
        else
            item = *pItem;  // GetToolText may have filled the text in
        if (pItem != nullptr) {
            // The old tip is hidden and loses its region before the new position is set, as a
            // region made for the old size would clip the new one.
            if (::IsWindow(m_hWnd)) {
                SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE
                    | SWP_NOSIZE | SWP_NOOWNERZORDER);
                if (m_bRegionSet) {
                    ::SetWindowRgn(m_hWnd, nullptr, FALSE);
                    m_bRegionSet = FALSE;
                }
            }
            CRect rc;
            // Without a placement rectangle the tip hangs below the cursor's picture. For a
            // mirrored window it is shifted left by its width, so its right edge stands at the
            // cursor.
            if (::IsRectEmpty(&item.rcExclude)) {
                POINT cursor = {};
                ::GetCursorPos(&cursor);
                rc = CRect(CPoint(cursor.x, cursor.y + GetCursorTipOffset()), size);
                if (::GetWindowLongW(item.hwnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL)
                    rc.OffsetRect(-rc.Width(), 0);
            } else {
                // Under the placement rectangle, from the tool's own left edge.
                POINT pt = {item.rect.left, item.rcExclude.bottom};
                ::ClientToScreen(item.hwnd, &pt);
                rc = CRect(pt, size);
            }
            rc = AdjustToWorkArea(rc);
            // Position and size are set while the window is still hidden, so the owner that gets
            // TTN_SHOW next finds the tip at its final place. The window becomes visible only in
            // the separate call further down.
            SetWindowPos(&CWnd::wndTopMost, rc.left, rc.top, rc.Width(), rc.Height(),
                SWP_NOACTIVATE | SWP_NOOWNERZORDER);
            NMHDR show = {m_hWnd, item.uId, UINT(TTN_SHOW)};
            ::SendMessageW(item.hwnd, WM_NOTIFY, item.uId, reinterpret_cast<LPARAM>(&show));
            if (m_pContext != nullptr && (m_pContext->GetTipStyle() & 0x4000))
                SetRoundedRegion(rc.Width(), rc.Height());
            SetWindowPos(nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            Invalidate(FALSE);
            // The hook is needed only while a tip is up, to notice the pointer leaving for a
            // window that does not relay its messages. If this window already holds it, the call
            // does nothing.
            InstallMouseHook(TRUE);
            ClearItem(m_lastClickedItem);
            // Zero, the initial value, means the tip stays until something else hides it. Setting
            // the timer under the same id restarts one left from the previous tip.
            if (m_nAutoPopDelay > 0)
                m_nAutoPopTimer = SetTimer(kAutoPopTimer, UINT(m_nAutoPopDelay));
            // WM_PAINT is handled after this function returns, so OnPaint already finds the new
            // item here.
            m_currentItem = item;
        }
    }
    if (pItem == nullptr) {
        if (::IsWindow(m_hWnd) && IsWindowVisible()) {
            SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE
                | SWP_NOSIZE | SWP_NOOWNERZORDER);
            if (m_bRegionSet) {
                ::SetWindowRgn(m_hWnd, nullptr, FALSE);
                m_bRegionSet = FALSE;
            }
        }
        InstallMouseHook(FALSE);
        // A pending timer may still be running; with its item cleared, OnTimer finds nothing to
        // show.
        ClearItem(m_pendingItem);
        if (::IsWindow(m_hWnd))
            KillTimer(kAutoPopTimer);
        m_nAutoPopTimer = 0;
        ClearItem(m_currentItem);
    }
    m_dwLastShowHide = ::GetTickCount();
    OnVisibleChanged(pItem != nullptr);
}

// Takes or releases the process's single mouse hook. The first tip window to ask gets it and
// another does not replace it; only the owner can release it. The hook covers the calling thread,
// whose procedure is in this process, so no module handle is needed.
void CKitToolTipContextToolTip::InstallMouseHook(BOOL bInstall)
{
    if (bInstall) {
        if (g_hMouseHook != nullptr)
            return;
        g_hMouseHook = ::SetWindowsHookExW(WH_MOUSE, MouseHookProc, nullptr, ::GetCurrentThreadId());
        if (g_hMouseHook != nullptr)
            g_pHookOwner = this;
    } else if (g_pHookOwner == this) {
        ::UnhookWindowsHookEx(g_hMouseHook);
        g_hMouseHook = nullptr;
        g_pHookOwner = nullptr;
    }
}

// Watches the thread's mouse messages while a tip is up. Once the cursor is over a window other
// than the tool's, a made-up move makes OnRelayEvent look again and hide the tip. The message
// itself is always passed on.
LRESULT CALLBACK CKitToolTipContextToolTip::MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    // Kept in a local because OnRelayEvent can hide the tip, which removes the hook and clears the
    // global before CallNextHookEx runs.
    HHOOK hook = g_hMouseHook;
    if (nCode == HC_ACTION && g_pHookOwner != nullptr && g_pHookOwner->IsTipShown()) {
        const MOUSEHOOKSTRUCT* mouse = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
        if (WindowFromPointForTips(mouse->pt) != g_pHookOwner->m_currentItem.hwnd) {
            MSG msg = {};
            msg.hwnd = mouse->hwnd;
            msg.message = WM_MOUSEMOVE;
            msg.pt = mouse->pt;
            msg.lParam = MAKELPARAM(mouse->pt.x, mouse->pt.y);
            g_pHookOwner->OnRelayEvent(&msg);
        }
    }
    (void)wParam;
    return ::CallNextHookEx(hook, nCode, wParam, lParam);
}

// ---- Text and size ------------------------------------------------------------------------------

CString CKitToolTipContextToolTip::GetToolText(TOOLITEM* pItem)
{
    // Text on demand is asked for once: the owner answers TTN_NEEDTEXTW by filling szText,
    // pointing lpszText at a string of its own, or giving a resource id. The answer is stored and
    // the callback flag dropped, so the owner is not asked again until OnUpdateTipText sets the
    // marker or the tool is added anew.
    if (pItem->bCallback) {
        NMTTDISPINFOW info = {};
        info.hdr.hwndFrom = m_hWnd;
        info.hdr.idFrom = pItem->uId;
        info.hdr.code = UINT(TTN_NEEDTEXTW);
        info.lpszText = info.szText;
        info.uFlags = pItem->uFlags;
        ::SendMessageW(pItem->hwnd, WM_NOTIFY, pItem->uId, reinterpret_cast<LPARAM>(&info));
        CString text;
        // Values up to 0xFFFF are resource ids, not addresses.
        if (UINT_PTR(info.lpszText) > 0xFFFF)
            text = info.lpszText;
        else if (info.lpszText != nullptr)
            CKitResourceManager::LoadStringFromModule(info.hinst, UINT(UINT_PTR(info.lpszText)), text);
        if (m_pContext == nullptr || !(m_pContext->GetTipStyle() & TTS_NOPREFIX))
            KitStripAmpersands(text);
        pItem->strText = text;
        pItem->bCallback = FALSE;
    }
    return pItem->strText;
}

// Measures the window for a tool; DrawContent lays out the same parts, so the distances in the two
// must change together. With no margins, a 150x26 text and an 80x13 title without image, the title
// takes 84x33, the width is max(150 + 25, 84) = 175, the height 26 + 33 = 59, and with the border
// of 6 the result is 181x65.
CSize CKitToolTipContextToolTip::CalcTipSize(TOOLITEM* pItem)
{
    const CString text = GetToolText(pItem);
    // An empty text gives a zero size even if there is a title, which ShowTip takes as a request
    // to show nothing.
    if (text.IsEmpty())
        return CSize(0, 0);
    CClientDC dc(this);
    HGDIOBJ oldFont = ::SelectObject(dc.m_hDC, m_pContext->GetNormalFont()->GetSafeHandle());
    const RECT& margin = m_pContext->GetMargin();
    // The 6 is the inset of 3 on each side that DrawContent applies inside the margins.
    const int mx = margin.left + margin.right + 6, my = margin.top + margin.bottom + 6;
    int maxWidth = m_pContext->GetMaxTipWidth();
    // A maximum of -1 stands for no limit but the screen's width.
    if (maxWidth == -1)
        maxWidth = ::GetSystemMetrics(SM_CXSCREEN);
    int titleWidth = 0, titleHeight = 0;
    if (!m_strTitle.IsEmpty()) {
        HGDIOBJ previous = ::SelectObject(dc.m_hDC, m_pContext->GetBoldFont()->GetSafeHandle());
        CRect rc(0, 0, 0, 0);
        ::DrawTextW(dc.m_hDC, m_strTitle, m_strTitle.GetLength(), &rc,
            DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE | DT_EXPANDTABS);
        ::SelectObject(dc.m_hDC, previous);
        titleWidth = rc.Width() + 4;
        titleHeight = rc.Height() + 20;
    }
    int imageColumn = 0;
    const CSize image = m_pTitleImage != nullptr ? CSize(m_pTitleImage->GetWidth(), m_pTitleImage->GetHeight())
                                                : CSize(0, 0);
    if (m_pTitleImage != nullptr) {
        // An image taller than 16 gets a column beside the body text. A smaller one shares the
        // title's row, or stands before the text when there is no title.
        if (image.cy > 16)
            imageColumn = image.cx + 5;
        else if (!m_strTitle.IsEmpty())
            titleWidth += image.cx + 1;
        else
            imageColumn = image.cx + 3;
    }
    int textWidth = maxWidth - mx;
    // Under a title the body is indented by 10 on one side and 15 on the other, so 25 is held back
    // from the wrapping width and added again to the result.
    if (!m_strTitle.IsEmpty())
        textWidth = std::max(titleWidth, maxWidth - mx) - 25;
    CRect rcText(0, 0, textWidth, 0);
    ::DrawTextW(dc.m_hDC, text, text.GetLength(), &rcText, DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK | DT_EXPANDTABS);
    int width = imageColumn + rcText.Width();
    int height = std::max(int(m_pTitleImage != nullptr ? image.cy : 0), int(rcText.Height()));
    if (!m_strTitle.IsEmpty()) {
        width = std::max(width + 25, titleWidth);
        height += titleHeight;
    }
    ::SelectObject(dc.m_hDC, oldFont);
    return CSize(width + mx, height + my);
}

void CKitToolTipContextToolTip::DrawBackground(CDC* pDC, TOOLITEM*, CRect rc)
{
    m_pContext->DrawBackground(pDC, rc);
}

// Draws image, title and body in that order, shrinking rc as each part takes its place until the
// body gets what is left. For a mirrored window the images stand at the right and the indents
// change sides. The normal font must already be selected by the caller.
void CKitToolTipContextToolTip::DrawContent(CDC* pDC, TOOLITEM* pItem, CRect rc)
{
    const RECT& margin = m_pContext->GetMargin();
    rc.left += margin.left + 3;
    rc.top += margin.top + 3;
    rc.right -= margin.right + 3;
    rc.bottom -= margin.bottom + 3;
    UINT flags = DT_NOPREFIX | DT_EXPANDTABS;
    const bool rtl = (::GetWindowLongW(pItem->hwnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    if (rtl)
        flags |= DT_RTLREADING | DT_RIGHT;
    const CSize image = m_pTitleImage != nullptr ? CSize(m_pTitleImage->GetWidth(), m_pTitleImage->GetHeight())
                                                : CSize(0, 0);
    CRect rcTitle(rc.left + 2, rc.top + 2, rc.right - 2, rc.bottom);
    // The same limit of 16 as in CalcTipSize: a small image moves the title aside, or the body if
    // there is no title.
    if (m_pTitleImage != nullptr && image.cy <= 16) {
        const CPoint at(rtl ? rc.right - image.cx : rc.left, rc.top);
        m_pTitleImage->DrawIconImageSized(pDC, at, image);
        if (!m_strTitle.IsEmpty()) {
            if (rtl)
                rcTitle.right -= image.cx + 1;
            else
                rcTitle.left += image.cx + 1;
        } else if (rtl) {
            rc.right -= image.cx + 3;
        } else {
            rc.left += image.cx + 3;
        }
    }
    if (!m_strTitle.IsEmpty()) {
        HGDIOBJ previous = ::SelectObject(pDC->m_hDC, m_pContext->GetBoldFont()->GetSafeHandle());
        CRect measure(0, 0, 0, 0);
        ::DrawTextW(pDC->m_hDC, m_strTitle, m_strTitle.GetLength(), &measure, DT_CALCRECT | DT_SINGLELINE | flags);
        ::DrawTextW(pDC->m_hDC, m_strTitle, m_strTitle.GetLength(), &rcTitle, DT_SINGLELINE | flags);
        ::SelectObject(pDC->m_hDC, previous);
        // The body starts below the title with a gap of 12.
        rc.top += measure.Height() + 12;
        if (rtl) {
            rc.left += 15;
            rc.right -= 10;
        } else {
            rc.left += 10;
            rc.right -= 15;
        }
    }
    // Drawn after the title was taken off the top, so a large image stands below it and beside the
    // body.
    if (m_pTitleImage != nullptr && image.cy > 16) {
        m_pTitleImage->DrawIconImageSized(pDC, CPoint(rtl ? rc.right - image.cx : rc.left, rc.top), image);
        if (rtl)
            rc.right -= image.cx + 5;
        else
            rc.left += image.cx + 5;
    }
    // The stored text is used directly, because CalcTipSize resolved any callback before the item
    // became current.
    const CString text = pItem->strText;
    ::DrawTextW(pDC->m_hDC, text, text.GetLength(), &rc, flags | DT_WORDBREAK);
}

void CKitToolTipContextToolTip::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // The background comes first, and the text colour is set after it, as not every background
    // routine sets one: the Luna version does not.
    DrawBackground(&dc, &m_currentItem, rc);
    ::SetTextColor(dc.m_hDC, m_pContext->GetTipTextColor());
    ::SetBkMode(dc.m_hDC, TRANSPARENT);
    HGDIOBJ old = ::SelectObject(dc.m_hDC, m_pContext->GetNormalFont()->GetSafeHandle());
    DrawContent(&dc, &m_currentItem, rc);
    ::SelectObject(dc.m_hDC, old);
}

// ---- Luna and the standard control ----------------------------------------------------------

void CKitToolTipContext::CLunaToolTip::DrawBackground(CDC* pDC, TOOLITEM*, CRect rc)
{
    // Themes 1 to 5 share one gradient and differ in the frame: 2 and 3 have their own colours,
    // the others dark blue. Outside that range the gradient starts at the tip's background colour,
    // with a black frame.
    const int kind = KitSystemTheme();
    if (kind >= 1 && kind <= 5) {
        KitGradientFillSimple(pDC, &rc, RGB(255, 212, 151), RGB(255, 242, 200), FALSE);
        const COLORREF frame = kind == 2 ? RGB(63, 93, 56) : kind == 3 ? RGB(75, 75, 111) : RGB(0, 0, 128);
        pDC->Draw3dRect(&rc, frame, frame);
    } else {
        KitGradientFillSimple(pDC, &rc, m_pContext->GetTipBackColor(), RGB(255, 255, 255), FALSE);
        pDC->Draw3dRect(&rc, 0, 0);
    }
}

BEGIN_MESSAGE_MAP(CKitToolTipContext::CStandardToolTip, CToolTipCtrl)
    ON_MESSAGE(TTM_WINDOWFROMPOINT, OnWindowFromPoint)
END_MESSAGE_MAP()

LRESULT CKitToolTipContext::CStandardToolTip::OnWindowFromPoint(WPARAM, LPARAM)
{
    // Default lets the common control do its own search first. The answer is then moved up one
    // level if that child declares itself transparent for tips.
    HWND hwnd = reinterpret_cast<HWND>(Default());
    if (hwnd != nullptr && (::GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD)
        && ::SendMessageW(hwnd, WM_TOOLTIPTRANSPARENT, 0, 0) == 1)
        hwnd = ::GetParent(hwnd);
    return reinterpret_cast<LRESULT>(hwnd);
}

// ---- CKitToolTipContext ------------------------------------------------------------------------

CKitToolTipContext::CKitToolTipContext()
    : m_bShowTitleAndDescription(FALSE), m_bShowImage(FALSE), m_nImageWidth(1), m_nImageBase(0), m_nStyle(0),
      m_nComCtlVersion(ReadComCtlVersion()), m_nIconTitle(TTI_INFO),
      m_nMaxTipWidth(::GetSystemMetrics(SM_CXSCREEN) / 2), m_dwTipStyle(TTS_NOPREFIX), m_rcMargin(),
      m_nInitialDelay(-1), m_nReshowDelay(-1), m_nAutoPopDelay(-1), m_pToolTip(nullptr), m_lastInfo(),
      m_clrTipBack(COLORREF(-1)), m_clrTipText(COLORREF(-1)), m_bStripEllipsis(TRUE)
{
    // Both fonts derive from the system's status font, with the charset of the resource manager,
    // and differ only in weight. They are made once here, and later tip windows reuse them.
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    LOGFONTW font = metrics.lfStatusFont;
    font.lfCharSet = CKitResourceManager::Instance()->GetFontCharset();
    font.lfWeight = FW_NORMAL;
    m_fntNormal.CreateFontIndirect(&font);
    font.lfWeight = FW_BOLD;
    m_fntBold.CreateFontIndirect(&font);
}

CKitToolTipContext::~CKitToolTipContext()
{
    DestroyToolTip();
}

// The version packed as major << 16 | minor, so 5.80 gives 0x50050. It is read once per process;
// if the library does not export DllGetVersion or the call fails, 4.0 is assumed.
int CKitToolTipContext::ReadComCtlVersion()
{
    static const int version = [] {
        HMODULE module = ::GetModuleHandleW(L"COMCTL32.DLL");
        if (module == nullptr)
            module = ::LoadLibraryW(L"COMCTL32.DLL");
        auto getVersion = module != nullptr
            ? reinterpret_cast<DLLGETVERSIONPROC>(reinterpret_cast<void*>(::GetProcAddress(module, "DllGetVersion")))
            : nullptr;
        DLLVERSIONINFO info = {};
        info.cbSize = sizeof(info);
        if (getVersion == nullptr || FAILED(getVersion(&info)))
            return 0x40000;
        return int((info.dwMajorVersion << 16) | info.dwMinorVersion);
    }();
    return version;
}

// Removes window and object, and forgets the last tool: a new tip window knows no tools, so the
// next ProcessMessage must register the one under the pointer again. Changes of settings rely on
// this to take effect.
void CKitToolTipContext::DestroyToolTip()
{
    if (m_pToolTip == nullptr)
        return;
    if (::IsWindow(m_pToolTip->m_hWnd))
        m_pToolTip->DestroyWindow();
    delete m_pToolTip;
    m_pToolTip = nullptr;
    m_lastInfo = TOOLINFO();
}

// Makes only the object for the current style; ProcessMessage creates its window and
// DestroyToolTip deletes it. Styles 2 and 5 share a class and differ in the bits SetStyle puts
// into the tip style. Style 1 falls to the standard control and gets its balloon flag at creation.
CWnd* CKitToolTipContext::CreateToolTip(CWnd*)
{
    switch (m_nStyle) {
    case 2:
    case 5:
        return new CKitToolTipContextToolTip(this);
    case 4:
        return new CLunaToolTip(this);
    case 3:
        return new CRichEditToolTip(this);
    case 6:
        return new CHTMLToolTip(this);
    case 7:
        return new CMarkupToolTip(this);
    default:
        return new CStandardToolTip();
    }
}

// The window itself tells which tool lies at the client point; -1 means none.
INT_PTR CKitToolTipContext::ToolHitTest(CWnd* pWnd, CPoint point, TOOLINFO* pToolInfo)
{
    return pWnd->OnToolHitTest(point, pToolInfo);
}

void CKitToolTipContext::DrawBackground(CDC* pDC, CRect rc)
{
    if (m_dwTipStyle & 0x4000) {
        const COLORREF light = KitSkinColor(L"Window", L"TooltipLight", RGB(255, 255, 255));
        const COLORREF dark = KitSkinColor(L"Window", L"TooltipDark", RGB(201, 217, 239));
        KitGradientFillSimple(pDC, &rc, light, dark, FALSE);
        const RECT margins = {3, 3, 3, 3};
        // Without a usable skin part a plain line in the border colour serves as the frame.
        if (!KitDrawSkinPart(pDC, L"TOOLTIPFRAME", rc, 0, 1, margins, RGB(255, 0, 255))) {
            const COLORREF border = KitSkinColor(L"Window", L"TooltipBorder", RGB(118, 118, 118));
            pDC->Draw3dRect(&rc, border, border);
        }
    } else {
        pDC->FillSolidRect(&rc, GetTipBackColor());
        const COLORREF topLeft = (m_dwTipStyle & 0x1000) ? ::GetSysColor(COLOR_BTNFACE) : RGB(0, 0, 0);
        pDC->Draw3dRect(&rc, topLeft, RGB(0, 0, 0));
    }
    ::SetTextColor(pDC->m_hDC, GetTipTextColor());
}

COLORREF CKitToolTipContext::GetTipBackColor() const
{
    // COLORREF(-1) marks a colour that was not set; the system's colour is then looked up on each
    // call.
    return m_clrTipBack != COLORREF(-1) ? m_clrTipBack : KitColor(COLOR_INFOBK);
}

COLORREF CKitToolTipContext::GetTipTextColor() const
{
    if (m_clrTipText != COLORREF(-1))
        return m_clrTipText;
    return (m_dwTipStyle & 0x4000) ? RGB(76, 76, 76) : KitColor(COLOR_INFOTEXT);
}

void CKitToolTipContext::SetDelayTime(DWORD dwDuration, int nTime)
{
    switch (dwDuration) {
    case TTDT_RESHOW: m_nReshowDelay = nTime; break;
    case TTDT_AUTOPOP: m_nAutoPopDelay = nTime; break;
    case TTDT_INITIAL: m_nInitialDelay = nTime; break;
    default: break;
    }
    // Delays are sent to a tip window only when it is created, so the present one is dropped and
    // the next mouse move makes a new one.
    DestroyToolTip();
}

// Switches the kind of tip. A balloon is refused where it is not supported, and the old style
// stays. The tip goes first, because its class depends on the style. The two bit groups are then
// set afresh: from 2 to 5, 0x3000 is cleared and 0x4000 set.
void CKitToolTipContext::SetStyle(int nStyle)
{
    if (nStyle == m_nStyle || (nStyle == 1 && !IsBalloonSupported()))
        return;
    DestroyToolTip();
    m_nStyle = nStyle;
    ModifyTipStyle(0x3000, nStyle == 2 ? 0x3000 : 0);
    ModifyTipStyle(0x4000, nStyle == 5 ? 0x4000 : 0);
}

void CKitToolTipContext::ModifyTipStyle(DWORD dwRemove, DWORD dwAdd)
{
    // Removal comes before adding, so a bit named in both ends up set. A result equal to the
    // present style keeps the tip window alive.
    const DWORD style = dwAdd | (m_dwTipStyle & ~dwRemove);
    if (style == m_dwTipStyle)
        return;
    m_dwTipStyle = style;
    DestroyToolTip();
}

// Only switches the tip off. The last tool stays remembered, so further moves on it do not bring
// the tip back; reaching a different one does.
void CKitToolTipContext::HideTip()
{
    if (m_pToolTip != nullptr && ::IsWindow(m_pToolTip->m_hWnd))
        m_pToolTip->SendMessage(TTM_ACTIVATE, FALSE);
}

void CKitToolTipContext::FillToolInfo(TOOLINFO* pToolInfo, HWND hWnd, const RECT& rect, UINT_PTR nId, LPCTSTR lpszText)
{
    KitFillToolInfo(pToolInfo, hWnd, rect, nId, lpszText);
}

void CKitToolTipContext::FillToolInfoEx(TOOLINFO* pToolInfo, HWND hWnd, const RECT& rect, UINT_PTR nId,
    LPCTSTR lpszText, LPCTSTR lpszTitle, LPCTSTR lpszDescription, CKitImageManager* pImageManager)
{
    FillToolInfo(pToolInfo, hWnd, rect, nId, lpszText);
    // The extra record exists only if the caller asked for it through the extended size and gave
    // its address. ProcessMessage does so when titles or images are on.
    if (pToolInfo == nullptr || pToolInfo->cbSize != KIT_TOOLINFO_SIZE_EX || pToolInfo->lParam == 0)
        return;
    ToolTipExtraInfo* extra = reinterpret_cast<ToolTipExtraInfo*>(pToolInfo->lParam);
    // Title and description go together or not at all. Both are duplicates, which ProcessMessage
    // releases with free; the image manager below is only borrowed.
    if (lpszTitle != nullptr && *lpszTitle != 0 && lpszDescription != nullptr && *lpszDescription != 0) {
        extra->lpszTitle = KitDuplicateToolText(lpszTitle);
        extra->lpszDescription = KitDuplicateToolText(lpszDescription);
    }
    extra->pImageManager = pImageManager;
}

namespace {

// The messages that move the tip (the mouse's moves, releases and leaving):
// every other one hides the tip or passes it by.
bool MovesTip(UINT message)
{
    switch (message) {
    case WM_NCMOUSEMOVE:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_MOUSELEAVE:
        return true;
    default:
        return false;
    }
}

}  // namespace

namespace {

// Whether no window lies above this one in its band of the z-order (the
// topmost windows, or the others below them): raising it to the top of its
// band would change nothing.
bool IsFirstOfItsBand(HWND hWnd)
{
    const HWND hAbove = ::GetWindow(hWnd, GW_HWNDPREV);
    if (hAbove == nullptr)
        return true;
    const auto topmost = [](HWND h) { return (::GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
    // Topmost windows precede all others in the order, so a normal window directly below a topmost
    // one is the first of its own band.
    return !topmost(hWnd) && topmost(hAbove);
}

}  // namespace

void CKitToolTipContext::FilterMessage(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg = {};
    msg.hwnd = pWnd->m_hWnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    // The cursor's place only for a message that moves the tip: a bar's
    // window filters all its messages, and under Wine each read of the place
    // asks the display server.
    if (MovesTip(message))
        ::GetCursorPos(&msg.pt);
    ProcessMessage(pWnd, &msg);
}

// Passes a mouse message to the tip window, which must exist. The tip is first asked which window
// it sees at the point, and the message is readdressed to that one. Client mouse messages get
// their position in its client coordinates, others keep screen coordinates.
void CKitToolTipContext::RelayToolTipEvent(const MSG* pMsg)
{
    MSG copy = *pMsg;
    POINT pt = pMsg->pt;
    copy.hwnd = reinterpret_cast<HWND>(m_pToolTip->SendMessage(TTM_WINDOWFROMPOINT, 0, reinterpret_cast<LPARAM>(&pt)));
    if (copy.message >= 0x200 && copy.message <= 0x20D && copy.hwnd != nullptr)
        ::ScreenToClient(copy.hwnd, &pt);
    copy.lParam = MAKELPARAM(pt.x, pt.y);
    m_pToolTip->SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&copy));
}

// Drives the tip from the messages of pWnd. Presses and keys hide it. A move makes sure a tip
// window with the right owner exists, asks for the tool at the cursor, and compares it with the
// last one: the same tool only gets the event relayed, a new one is registered, given title and
// image, switched on, and then relayed. The texts from the hit test belong to this call and are
// freed at its end.
void CKitToolTipContext::ProcessMessage(CWnd* pWnd, MSG* pMsg)
{
    if (!MovesTip(pMsg->message)) {
        switch (pMsg->message) {
        case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK: case WM_NCRBUTTONDOWN: case WM_NCRBUTTONDBLCLK:
        case WM_NCMBUTTONDOWN: case WM_NCMBUTTONDBLCLK: case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK:
            HideTip();
            break;
        default:
            if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
                HideTip();
            break;
        }
        return;
    }
    if (AnyMouseButtonDown())
        return;
    const BOOL active = KitIsTopLevelOwnerActive(pWnd->m_hWnd);
    // The application has lost the activation while the tip was up, so the tip goes and no new
    // tool is looked for.
    if (m_pToolTip != nullptr && ::IsWindow(m_pToolTip->m_hWnd) && m_pToolTip->IsWindowVisible() && !active) {
        m_pToolTip->SendMessage(TTM_ACTIVATE, FALSE);
        return;
    }
    HWND owner = ::GetAncestor(pWnd->m_hWnd, GA_ROOT);
    // The window may have moved to another top-level window. The tip is made anew there, since it
    // is created as owned by one.
    if (m_pToolTip != nullptr && ::IsWindow(m_pToolTip->m_hWnd) && ::GetWindow(m_pToolTip->m_hWnd, GW_OWNER) != owner)
        DestroyToolTip();
    if (m_pToolTip == nullptr) {
        m_pToolTip = CreateToolTip(CWnd::FromHandle(owner));
        if (m_pToolTip == nullptr)
            return;
    }
    // Tested apart from the object, so if creating the window fails, the object is kept and the
    // next message tries again. The settings are sent only here; those left at -1 keep the tip's
    // own defaults.
    if (m_pToolTip->m_hWnd == nullptr) {
        CWnd* ownerWnd = CWnd::FromHandle(owner);
        // A tip that is not a CKitToolTipContextToolTip must derive from CToolTipCtrl, or the
        // static_cast below is invalid. This binds any class added to CreateToolTip.
        if (auto* tip = dynamic_cast<CKitToolTipContextToolTip*>(m_pToolTip))
            tip->CreateTipWindow(ownerWnd, m_dwTipStyle | TTS_ALWAYSTIP | TTS_NOPREFIX);
        else
            static_cast<CToolTipCtrl*>(m_pToolTip)->Create(ownerWnd,
                (m_nStyle == 1 ? TTS_BALLOON : 0) | TTS_ALWAYSTIP | TTS_NOPREFIX | m_dwTipStyle);
        if (m_pToolTip->m_hWnd == nullptr)
            return;
        m_pToolTip->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_fntNormal.GetSafeHandle()), FALSE);
        m_pToolTip->SendMessage(TTM_SETMAXTIPWIDTH, 0, m_nMaxTipWidth);
        m_pToolTip->SendMessage(TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&m_rcMargin));
        if (m_clrTipBack != COLORREF(-1))
            m_pToolTip->SendMessage(TTM_SETTIPBKCOLOR, m_clrTipBack);
        if (m_clrTipText != COLORREF(-1))
            m_pToolTip->SendMessage(TTM_SETTIPTEXTCOLOR, m_clrTipText);
        if (m_nReshowDelay != -1)
            m_pToolTip->SendMessage(TTM_SETDELAYTIME, TTDT_RESHOW, MAKELPARAM(m_nReshowDelay, 0));
        if (m_nInitialDelay != -1)
            m_pToolTip->SendMessage(TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(m_nInitialDelay, 0));
        if (m_nAutoPopDelay != -1)
            m_pToolTip->SendMessage(TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(m_nAutoPopDelay, 0));
        // Starts switched off; only a hit on a tool further down switches it on.
        m_pToolTip->SendMessage(TTM_ACTIVATE, FALSE);
    }

    // The cursor's place the record holds (FilterMessage read it for this
    // message): read again, it asked the display server a second time on
    // every move.
    POINT point = pMsg->pt;
    pWnd->ScreenToClient(&point);
    TOOLINFO info = {};
    // The size tells the hit test whether title, description and image are wanted.
    info.cbSize = (m_bShowTitleAndDescription || m_bShowImage) ? KIT_TOOLINFO_SIZE_EX : KIT_TOOLINFO_SIZE;
    ToolTipExtraInfo extra = {};
    info.lParam = reinterpret_cast<LPARAM>(&extra);
    const INT_PTR hit = ToolHitTest(pWnd, point, &info);
    // A description that merely repeats the title is dropped. With one of the pair missing no
    // title is set, and the tool's plain text is shown.
    if (m_bShowTitleAndDescription && extra.lpszTitle != nullptr && extra.lpszDescription != nullptr
        && wcscmp(extra.lpszTitle, extra.lpszDescription) == 0) {
        free(extra.lpszDescription);
        extra.lpszDescription = nullptr;
    }
    // True for a text this call may edit in place and must free. The callback marker, and a
    // resource id that comes with its module, are neither.
    const bool ownText = info.lpszText != nullptr && info.lpszText != LPSTR_TEXTCALLBACKW
        && !(IS_INTRESOURCE(info.lpszText) && info.hinst != nullptr);
    if (!(m_dwTipStyle & TTS_NOPREFIX)) {
        if (ownText)
            KitStripMnemonic(info.lpszText);
        KitStripMnemonic(extra.lpszTitle);
    }
    if (m_bStripEllipsis) {
        if (ownText)
            KitStripEllipsis(info.lpszText);
        KitStripEllipsis(extra.lpszTitle);
    }
    // A cbSize of 0 means there is no last tool, as after DestroyToolTip.
    const bool sameTool = m_lastInfo.cbSize != 0 && m_lastInfo.hwnd == info.hwnd && m_lastInfo.uId == info.uId;
    if (sameTool && ::EqualRect(&m_lastInfo.rect, &info.rect)) {
        if (hit != -1)
            RelayToolTipEvent(pMsg);
    } else {
        // The same tool with a changed rectangle must be removed before it is added again, because
        // a search by window and id would otherwise find the outdated entry.
        if (sameTool && m_lastInfo.cbSize >= KIT_TOOLINFO_SIZE)
            m_pToolTip->SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&m_lastInfo));
        if (hit == -1) {
            m_pToolTip->SendMessage(TTM_ACTIVATE, FALSE);
        } else {
            TOOLINFO copy = info;
            // The two top flag bits are kept from the tip window; 0x40000000 is still read from
            // info below.
            copy.uFlags &= ~0xC0000000u;
            m_pToolTip->SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&copy));
            // Styles 3, 6 and 7 get no title here. The standard tip, style 0, gets one from common
            // controls 5.80 on, as 0x5004F is 5.79; the remaining styles do so with any version.
            if (m_nStyle != 3 && m_nStyle != 6 && m_nStyle != 7 && (m_nComCtlVersion > 0x5004F || m_nStyle != 0)) {
                if (m_bShowTitleAndDescription && extra.lpszTitle != nullptr && extra.lpszDescription != nullptr) {
                    m_pToolTip->SendMessage(TTM_SETTITLEW, WPARAM(m_nIconTitle),
                        reinterpret_cast<LPARAM>(extra.lpszTitle));
                    // With a title, the description replaces the tool's text as the body.
                    TOOLINFO update = copy;
                    update.lpszText = extra.lpszDescription;
                    m_pToolTip->SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&update));
                } else {
                    // Clears the title, which would otherwise remain from the previous tool.
                    m_pToolTip->SendMessage(TTM_SETTITLEW, 0, 0);
                }
            }
            if (m_bShowImage) {
                // The tool's id counts from the image base: base 100 and id 5 give image 105. Null
                // is sent as well, to clear the previous tool's image.
                CKitImageManagerIcon* image = extra.pImageManager != nullptr
                    ? extra.pImageManager->GetImage(UINT(m_nImageBase + int(info.uId)), m_nImageWidth) : nullptr;
                m_pToolTip->SendMessage(TTM_SETTITLEIMAGE, 0, reinterpret_cast<LPARAM>(image));
            }
            // Bit 0x40000000 lets a tool show its tip even if the application is not active.
            if ((info.uFlags & 0x40000000) || active) {
                m_pToolTip->SendMessage(TTM_ACTIVATE, TRUE);
                // Raised to the top, unless nothing of its band lies above
                // it: under Wine the raise costs a round trip to the display
                // even when it changes nothing, on every tool the pointer
                // reaches.
                if (!IsFirstOfItsBand(m_pToolTip->m_hWnd))
                    ::SetWindowPos(m_pToolTip->m_hWnd, HWND_TOP, 0, 0, 0, 0,
                        SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
            }
        }
        // Comes after the activation, since a tip that is switched off ignores relayed events.
        RelayToolTipEvent(pMsg);
        // A different old tool is removed only after the relay. If the relay has already put up
        // the new tip, this removal no longer concerns the current item and does not hide it.
        if (!sameTool && m_lastInfo.cbSize >= KIT_TOOLINFO_SIZE)
            m_pToolTip->SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&m_lastInfo));
        m_lastInfo = info;
        // The remembered record is used only to compare and to delete the tool. Its pointers are
        // cleared because the text is freed below and the extra record ends with this call.
        m_lastInfo.lpszText = nullptr;
        m_lastInfo.lParam = 0;
    }
    if (ownText)
        free(info.lpszText);
    free(extra.lpszDescription);
    free(extra.lpszTitle);
}
