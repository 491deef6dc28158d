// MultiSelectTreeCtrl.cpp: CMultiSelectTreeCtrl (see MultiSelectTreeCtrl.h).
#include "controls/MultiSelectTreeCtrl.h"

#include "platform/ui/DC.h"

#include <algorithm>
#include <cstdlib>

// Adds multiple selection to a tree control that by itself knows a single selected item. That
// native item serves as the caret, while further selected items just carry the TVIS_SELECTED bit.
// Mouse, band and key handling work out which items should change and pass them to SetItemStateEx,
// which asks the parent first and reports afterwards. Presses on an item or on empty space run
// their own message loops until the button is released. While m_bMultiSelect is off, input goes to
// the native control.
IMPLEMENT_DYNAMIC(CMultiSelectTreeCtrl, CTreeCtrl)

BEGIN_MESSAGE_MAP(CMultiSelectTreeCtrl, CTreeCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_KEYDOWN()
    ON_NOTIFY_REFLECT_EX(TVN_ITEMEXPANDINGW, OnItemExpanding)
END_MESSAGE_MAP()

namespace {

bool KeyDown(int key)
{
    // The high bit tells whether the key is down; the low bit is only the toggle state.
    return (::GetKeyState(key) & 0x8000) != 0;
}

// The next message of the press and band loops; a quit ends the loop and is
// posted again for the loop that runs the program.
bool TakeMessage(MSG& msg)
{
    // GetMessageW returns 0 for a quit and -1 for an error, so the test for > 0 ends the loop in
    // both cases.
    if (::GetMessageW(&msg, nullptr, 0, 0) > 0)
        return true;
    if (msg.message == WM_QUIT)
        ::PostQuitMessage(static_cast<int>(msg.wParam));
    return false;
}

} // namespace

// ---- Selection ------------------------------------------------------------------------

BOOL CMultiSelectTreeCtrl::SendSelectionNotify(UINT code, HTREEITEM hItem, BOOL bSelecting)
{
    NMTREEVIEWW nm{};
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    nm.hdr.code = code;
    // An item being selected travels in itemNew and one being deselected in itemOld. The other
    // half stays zero, which is how the receiver can tell the direction.
    TVITEMW& item = bSelecting ? nm.itemNew : nm.itemOld;
    item.mask = TVIF_HANDLE | TVIF_PARAM;
    item.hItem = hItem;
    item.lParam = static_cast<LPARAM>(GetItemData(hItem));
    // Saved and restored instead of simply cleared, because the parent's handler may change the
    // selection and so enter this method again; the flag must stay up until the outer call ends.
    const BOOL saved = m_bEmulating;
    m_bEmulating = TRUE;
    LRESULT answer = 0;
    if (CWnd* parent = GetParent())
        answer = parent->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    m_bEmulating = saved;
    return answer != 0;
}

void CMultiSelectTreeCtrl::SendSimpleNotify(UINT code)
{
    NMHDR hdr{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), code};
    const BOOL saved = m_bEmulating;
    m_bEmulating = TRUE;
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
    m_bEmulating = saved;
}

UINT CMultiSelectTreeCtrl::GetItemStateEx(HTREEITEM hItem, UINT nStateMask) const
{
    // The focused bit is taken from the caret and not from the control's own state, and it is set
    // for the caret whatever nStateMask holds.
    UINT state = GetItemState(hItem, nStateMask) & ~TVIS_FOCUSED;
    if (hItem == GetSelectedItem())
        state |= TVIS_FOCUSED;
    return state;
}

// TVIS_FOCUSED here means "is the caret" and moves it through SelectItem. TVIS_SELECTED goes
// through the notifications, and the remaining bits go straight to the control. Returns FALSE when
// the caret cannot be moved or the parent refuses the selection change.
BOOL CMultiSelectTreeCtrl::SetItemStateEx(HTREEITEM hItem, UINT nState, UINT nStateMask)
{
    if (!m_bMultiSelect)
        return SetItemState(hItem, nState, nStateMask);
    // Read before anything else, because moving the caret alters the selected bit.
    const bool wasSelected = IsSelected(hItem);
    // Each bit is struck from this copy once it is dealt with. For an unselected item asked to
    // become selected and focused, the caret moves, the bit is cleared again, the parent is asked,
    // and only then is the bit set.
    UINT mask = nStateMask;
    if (mask & TVIS_FOCUSED) {
        HTREEITEM caret = GetSelectedItem();
        if (nState & TVIS_FOCUSED) {
            if (caret != nullptr && caret != hItem && IsSelected(caret)) {
                // Moving the caret clears the old caret's selection; put it back.
                SelectItem(nullptr);
                SetItemState(caret, TVIS_SELECTED, TVIS_SELECTED);
            }
            if (!SelectItem(hItem))
                return FALSE;
            // The caret move set the selected bit; an item that was not
            // selected goes back to unselected, and gets selected (if asked)
            // through the notifications below.
            if (!wasSelected)
                SetItemState(hItem, 0, TVIS_SELECTED);
            else if ((mask & TVIS_SELECTED) && (nState & TVIS_SELECTED))
                mask &= ~TVIS_SELECTED;
        } else if (caret == hItem) {
            // Giving up the caret also clears the item's selected bit. Unless the caller is
            // changing that bit as well, it is put back as it was.
            SelectItem(nullptr);
            if (!(mask & TVIS_SELECTED))
                SetItemState(hItem, wasSelected ? TVIS_SELECTED : 0, TVIS_SELECTED);
        }
        mask &= ~TVIS_FOCUSED;
    }
    if (mask & TVIS_SELECTED) {
        const BOOL selecting = (nState & TVIS_SELECTED) != 0;
        // The parent is asked before the bit changes, so a refusal leaves the selection of the
        // item as it stands.
        if (SendSelectionNotify(TVN_SELCHANGINGW, hItem, selecting))
            return FALSE;
        SetItemState(hItem, selecting ? TVIS_SELECTED : 0, TVIS_SELECTED);
        SendSelectionNotify(TVN_SELCHANGEDW, hItem, selecting);
        mask &= ~TVIS_SELECTED;
    }
    if (mask != 0)
        return SetItemState(hItem, nState, mask);
    return TRUE;
}

std::vector<HTREEITEM> CMultiSelectTreeCtrl::GetSelectedItems() const
{
    std::vector<HTREEITEM> items;
    for (HTREEITEM item = GetRootItem(); item != nullptr; item = NextItem(item))
        if (IsSelected(item))
            items.push_back(item);
    return items;
}

// In spite of its name it can also select: bKeep TRUE selects every item the walk reaches, and
// FALSE deselects them. Items already in the wanted state are skipped, so the parent hears only of
// real changes. It can also refuse some of them, so the result is not guaranteed.
void CMultiSelectTreeCtrl::ClearAll(BOOL bKeep)
{
    const UINT keep = bKeep ? TVIS_SELECTED : 0;
    for (HTREEITEM item = GetRootItem(); item != nullptr; item = NextItem(item))
        if ((GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) != keep)
            SetItemStateEx(item, keep, TVIS_SELECTED);
}

void CMultiSelectTreeCtrl::ClearOthers(HTREEITEM hExcept)
{
    for (HTREEITEM item = GetRootItem(); item != nullptr; item = NextItem(item))
        if (item != hExcept && IsSelected(item))
            SetItemStateEx(item, 0, TVIS_SELECTED);
}

// One walk from the root in three stages: before the range, inside it and after it. The two ends
// may come in either order. In A, B, C, D with hFirst D and hSecond B, the walk deselects A, meets
// B first, selects up to D and stops there.
void CMultiSelectTreeCtrl::SelectRange(HTREEITEM hFirst, HTREEITEM hSecond, BOOL bClearOutside)
{
    HTREEITEM item = GetRootItem();
    for (; item != nullptr && item != hFirst && item != hSecond; item = NextItem(item))
        if (bClearOutside && IsSelected(item))
            SetItemStateEx(item, 0, TVIS_SELECTED);
    // Neither end was met; with bClearOutside set everything has been deselected by now.
    if (item == nullptr)
        return;
    // When both ends are the same item this is that item again, so the loop selects it and leaves
    // at once.
    HTREEITEM last = item == hFirst ? hSecond : hFirst;
    for (;; item = NextItem(item)) {
        if (!IsSelected(item))
            SetItemStateEx(item, TVIS_SELECTED, TVIS_SELECTED);
        if (item == last || item == nullptr)
            break;
    }
    if (item == nullptr)
        return;
    for (item = NextItem(item); item != nullptr; item = NextItem(item))
        if (bClearOutside && IsSelected(item))
            SetItemStateEx(item, 0, TVIS_SELECTED);
}

// ---- Mouse ----------------------------------------------------------------------------

void CMultiSelectTreeCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    OnButtonDown(TRUE, nFlags, point);
}

void CMultiSelectTreeCtrl::OnRButtonDown(UINT nFlags, CPoint point)
{
    OnButtonDown(FALSE, nFlags, point);
}

void CMultiSelectTreeCtrl::OnButtonDown(BOOL bLeft, UINT nFlags, CPoint point)
{
    if (!m_bMultiSelect) {
        // Default hands the current message to the native control, which then does its usual
        // selecting.
        Default();
        return;
    }
    UINT flags = 0;
    HTREEITEM item = HitTest(point, &flags);
    const bool onButton = (flags & TVHT_ONITEMBUTTON) != 0;
    const bool onCheck = bLeft && (GetStyle() & TVS_CHECKBOXES) && (flags & TVHT_ONITEMSTATEICON);
    // Expand buttons, and check boxes under the left button, keep their native behaviour and do
    // not touch the selection here.
    if (item != nullptr && (onButton || onCheck)) {
        Default();
        return;
    }
    // Indent, the space right of the label and the area below the items count as empty space,
    // where a band can start.
    if (item == nullptr || (flags & (TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT | TVHT_NOWHERE)))
        BandSelect(bLeft, nFlags, point);
    else
        ItemClick(bLeft, nFlags, item, point);
}

// Waits to see whether the press becomes a click or a drag, and changes the selection only then.
// If the capture is lost or the program quits, neither flag is set and the selection stays as it
// was.
void CMultiSelectTreeCtrl::ItemClick(BOOL bLeft, UINT nFlags, HTREEITEM hItem, CPoint point)
{
    SetCapture();
    // A rectangle of the system drag size centred on the press point.
    const int dx = ::GetSystemMetrics(SM_CXDRAG);
    const int dy = ::GetSystemMetrics(SM_CYDRAG);
    // With a drag width of 4 and a press at x = 100 the rectangle runs from 98 to 102. PtInRect
    // excludes the right edge, so 98 to 101 still counts as a click.
    RECT dragRect{point.x - dx / 2, point.y - dy / 2, point.x - dx / 2 + dx, point.y - dy / 2 + dy};
    bool click = false;
    bool drag = false;
    MSG msg;
    while (!click && !drag && ::GetCapture() == m_hWnd && TakeMessage(msg)) {
        if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP) {
            click = true;
        } else if (msg.message == WM_MOUSEMOVE && msg.hwnd == m_hWnd) {
            // The coordinates are signed: with the mouse captured they turn negative left of or
            // above the window, and without the casts they would become large positive numbers.
            POINT pt{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
            drag = !::PtInRect(&dragRect, pt);
        } else {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // These are the keys held at the press, not at the release.
    const bool ctrl = (nFlags & MK_CONTROL) != 0;
    const bool shift = (nFlags & MK_SHIFT) != 0;
    if (click) {
        // A right click, or a left click with Shift, goes past this block and leaves selection and
        // caret alone.
        if (bLeft && !shift) {
            if (ctrl) {
                SetItemStateEx(hItem, IsSelected(hItem) ? 0 : TVIS_SELECTED, TVIS_SELECTED);
            } else {
                ClearOthers(hItem);
                SetItemStateEx(hItem, TVIS_SELECTED, TVIS_SELECTED);
            }
            // Comes last because SetItemStateEx keeps the selected bit as it finds it: an item
            // just deselected with Ctrl becomes the caret and stays unselected.
            SetItemStateEx(hItem, TVIS_FOCUSED, TVIS_FOCUSED);
        }
        if (::GetFocus() != m_hWnd)
            SetFocus();
    } else if (drag) {
        // Other items are not cleared, so dragging one of several selected items keeps them all
        // selected.
        SetItemStateEx(hItem, TVIS_SELECTED | TVIS_FOCUSED, TVIS_SELECTED | TVIS_FOCUSED);
    }
}

// Brings the selection in line with the current band, starting from "remembered", the items
// selected before the band began. It runs again for each move, so items the band has left are
// handled as well as those it has reached. With no modifier key "remembered" is empty, and the
// selection is simply what the band touches.
void CMultiSelectTreeCtrl::ApplyBand(const RECT& band, BOOL bCtrl, BOOL bShift, std::vector<HTREEITEM>& remembered)
{
    // Every item from the root: one scrolled out of view (the band scrolls
    // the tree) is put right too.
    for (HTREEITEM item = GetRootItem(); item != nullptr; item = NextItem(item)) {
        RECT itemRect;
        // An item under a collapsed parent has no rectangle and is left untouched.
        if (!GetItemRect(item, &itemRect, m_bBandLabelOnly))
            continue;
        RECT common;
        const bool meets = ::IntersectRect(&common, &itemRect, &band) != FALSE;
        auto rememberedAt = std::find(remembered.begin(), remembered.end(), item);
        const bool before = rememberedAt != remembered.end();
        if (!meets) {
            // Outside the band: back to the state from before the band.
            if (before && !IsSelected(item))
                SetItemStateEx(item, TVIS_SELECTED, TVIS_SELECTED);
            else if (!before && IsSelected(item))
                SetItemStateEx(item, 0, TVIS_SELECTED);
            continue;
        }
        // An item that was not selected before gets selected. With Ctrl, one that was selected
        // before gets deselected, so the band inverts what it covers.
        if (!before && !IsSelected(item)) {
            SetItemStateEx(item, TVIS_SELECTED, TVIS_SELECTED);
        } else if (before && bCtrl) {
            if (IsSelected(item))
                SetItemStateEx(item, 0, TVIS_SELECTED);
        } else if (before && bShift) {
            remembered.erase(rememberedAt);  // stays selected when the band leaves it
        }
    }
    // Pending repaints are carried out now, before the caller draws the next inverted frame over
    // the items.
    UpdateWindow();
}

// Runs a rubber band from the press until a button is released, Escape is pressed or the capture
// is lost. A press that never moves far enough counts as a click on empty space.
void CMultiSelectTreeCtrl::BandSelect(BOOL bLeft, UINT nFlags, CPoint point)
{
    SetFocus();
    SetCapture();
    const bool ctrl = (nFlags & MK_CONTROL) != 0;
    const bool shift = (nFlags & MK_SHIFT) != 0;
    std::vector<HTREEITEM> remembered;
    if (ctrl || shift)
        remembered = GetSelectedItems();
    // A mouse held still outside the window sends no moves; the timer keeps the tree scrolling in
    // that case.
    SetTimer(kBandTimerId, kBandTimerPeriod, nullptr);
    HTREEITEM first = GetFirstVisibleItem();
    RECT firstRect{};
    // The vertical scroll position counts items, so it needs this height to become pixels. 1
    // stands in when the tree has no item to measure.
    const int itemHeight = (first != nullptr && GetItemRect(first, &firstRect, FALSE)) ? firstRect.bottom - firstRect.top : 1;
    const int startX = GetScrollPos(SB_HORZ);
    const int startY = GetScrollPos(SB_VERT) * itemHeight;
    const int dx = ::GetSystemMetrics(SM_CXDRAG);
    const int dy = ::GetSystemMetrics(SM_CYDRAG);
    bool started = false;
    bool done = false;
    RECT lastBand{};
    HDC dc = ::GetDC(m_hWnd);
    auto moveTo = [&](POINT pt) {
        if (!started) {
            // Small movements are ignored until the band has started; after that each move counts,
            // even one back to the press point.
            if (std::abs(pt.x - point.x) <= dx && std::abs(pt.y - point.y) <= dy)
                return;
            started = true;
            // The old selection goes only once the band really starts, and only when no modifier
            // asks to build on it.
            if (!ctrl && !shift)
                ClearAll(FALSE);
        }
        RECT client;
        GetClientRect(&client);
        // Each call scrolls by one line at most in each direction, so the speed follows the moves
        // and the timer.
        if (pt.y < client.top)
            SendMessage(WM_VSCROLL, SB_LINEUP, 0);
        else if (pt.y >= client.bottom)
            SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        if (pt.x < client.left)
            SendMessage(WM_HSCROLL, SB_LINEUP, 0);
        else if (pt.x >= client.right)
            SendMessage(WM_HSCROLL, SB_LINEDOWN, 0);
        const int scrolledX = GetScrollPos(SB_HORZ) - startX;
        const int scrolledY = GetScrollPos(SB_VERT) * itemHeight - startY;
        // The press point has to move with the content. With items 16 pixels high and a scroll
        // from position 3 to 5, scrolledY is 80 - 48 = 32, and the band's start moves up by 32
        // pixels.
        RECT band{point.x - scrolledX, point.y - scrolledY, pt.x, pt.y};
        // IntersectRect treats a rectangle with swapped edges as empty, so a band drawn to the
        // left or upwards must be turned round first.
        if (band.left > band.right)
            std::swap(band.left, band.right);
        if (band.top > band.bottom)
            std::swap(band.top, band.bottom);
        ApplyBand(band, ctrl, shift, remembered);
        // The new frame drawn and the previous one inverted back at once.
        CDC::FromHandle(dc)->DrawDragRect(&band, kBandBorder, ::IsRectEmpty(&lastBand) ? nullptr : &lastBand,
            kBandBorder);
        lastBand = band;
    };
    MSG msg;
    while (!done && ::GetCapture() == m_hWnd && TakeMessage(msg)) {
        switch (msg.message) {
        case WM_MOUSEMOVE:
            if (msg.hwnd == m_hWnd)
                moveTo(POINT{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))});
            break;
        case WM_TIMER:
            // Only this band's own timer is handled here; others are dispatched as usual.
            if (msg.hwnd == m_hWnd && msg.wParam == kBandTimerId) {
                POINT cursor;
                ::GetCursorPos(&cursor);
                ScreenToClient(&cursor);
                RECT client;
                GetClientRect(&client);
                // Inside the window the mouse messages are enough.
                if (!::PtInRect(&client, cursor))
                    moveTo(cursor);
            } else {
                ::DispatchMessageW(&msg);
            }
            break;
        case WM_KEYDOWN:
            if (msg.wParam == VK_ESCAPE) {
                // Escape leaves nothing selected, and that includes items remembered from before
                // the band.
                ClearAll(FALSE);
                done = true;
            } else {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            // The release of either button ends the band, whichever one began it.
            done = true;
            break;
        default:
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
            break;
        }
    }
    KillTimer(kBandTimerId);
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (!started) {
        // A plain click on empty space clears the selection; with Ctrl or Shift it is kept.
        if (!ctrl && !shift)
            ClearAll(FALSE);
    } else if (!::IsRectEmpty(&lastBand)) {
        const RECT none{};
        // An empty new frame without a border leaves just the inverting of the last one, which
        // takes it off the screen.
        CDC::FromHandle(dc)->DrawDragRect(&none, SIZE{0, 0}, &lastBand, kBandBorder);
    }
    ::ReleaseDC(m_hWnd, dc);
    // The loop took the button release for itself, so the click is reported by hand. It is sent
    // however the loop ended.
    SendSimpleNotify(bLeft ? NM_CLICK : NM_RCLICK);
}

// ---- Keys, collapse, focus -------------------------------------------------------

void CMultiSelectTreeCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!m_bMultiSelect || (nChar != VK_UP && nChar != VK_DOWN)) {
        CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    const bool shift = KeyDown(VK_SHIFT);
    const bool ctrl = KeyDown(VK_CONTROL);
    // Taken before the native handler runs, since that handler may move the caret.
    HTREEITEM caret = GetSelectedItem();
    // The anchor is the fixed end of a Shift range. It is set at the first arrow key and kept
    // while Shift or Ctrl is held.
    if (m_hAnchor == nullptr)
        m_hAnchor = caret;
    if (!shift && !ctrl) {
        m_hAnchor = nullptr;
        ClearAll(FALSE);
    }
    CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
    if ((shift || ctrl) && caret != nullptr) {
        // The target is worked out from the old caret, so it does not depend on what the native
        // handler did.
        HTREEITEM next = nChar == VK_UP ? GetPrevVisibleItem(caret) : GetNextVisibleItem(caret);
        // At the first or last visible item the caret stays where it is.
        if (next == nullptr)
            next = caret;
        if (shift) {
            // From B, Shift+Down twice selects B to C and then B to D; Shift+Up then goes back to
            // B to C and deselects D, because everything outside the range is cleared.
            SelectRange(m_hAnchor != nullptr ? m_hAnchor : caret, next, TRUE);
            SetItemStateEx(next, TVIS_FOCUSED, TVIS_FOCUSED);
        } else {
            // With Ctrl alone the caret moves and the selected items are kept.
            SetItemStateEx(next, TVIS_FOCUSED, TVIS_FOCUSED);
        }
    }
}

// Goes down only into expanded children. bCaretInside is only ever set to TRUE, so the caller must
// start it at FALSE; one result then serves the whole recursion.
void CMultiSelectTreeCtrl::DeselectDescendants(HTREEITEM hItem, BOOL& bCaretInside)
{
    HTREEITEM caret = GetSelectedItem();
    for (HTREEITEM child = GetChildItem(hItem); child != nullptr; child = GetNextSiblingItem(child)) {
        if (child == caret)
            bCaretInside = TRUE;
        if (IsSelected(child))
            SetItemStateEx(child, 0, TVIS_SELECTED);
        if (GetItemState(child, TVIS_EXPANDED) & TVIS_EXPANDED)
            DeselectDescendants(child, bCaretInside);
    }
}

BOOL CMultiSelectTreeCtrl::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* nm = reinterpret_cast<NMTREEVIEWW*>(pNMHDR);
    if (m_bMultiSelect && (nm->action == TVE_COLLAPSE || nm->action == 0x8000)) {
        BOOL caretInside = FALSE;
        // Items about to be hidden are deselected, so that no selected item stays behind in a
        // closed branch.
        DeselectDescendants(nm->itemNew.hItem, caretInside);
        // The native control moves a hidden caret to the collapsing parent and would select it.
        // Dropping the caret first prevents this when the parent was not selected.
        if (caretInside && !IsSelected(nm->itemNew.hItem))
            SelectItem(nullptr);
    }
    *pResult = 0;  // never refused
    return FALSE;  // the parent sees it too
}

// Selected labels look different with and without the focus, and the native control repaints just
// its own selected item. The walk starts at the first visible item because those above it need no
// repaint.
void CMultiSelectTreeCtrl::InvalidateSelectedLabels()
{
    for (HTREEITEM item = GetFirstVisibleItem(); item != nullptr; item = NextItem(item)) {
        RECT label;
        if (IsSelected(item) && GetItemRect(item, &label, TRUE))
            InvalidateRect(&label, TRUE);
    }
}

void CMultiSelectTreeCtrl::OnSetFocus(CWnd* pOldWnd)
{
    CTreeCtrl::OnSetFocus(pOldWnd);
    if (m_bMultiSelect)
        InvalidateSelectedLabels();
}

void CMultiSelectTreeCtrl::OnKillFocus(CWnd* pNewWnd)
{
    // The base class goes first, so the labels are repainted in the state without focus.
    CTreeCtrl::OnKillFocus(pNewWnd);
    if (m_bMultiSelect)
        InvalidateSelectedLabels();
}
