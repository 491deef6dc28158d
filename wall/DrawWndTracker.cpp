// DrawWndTracker.cpp: the wall view's mouse gestures (see DrawWndTracker.h).
#include "wall/DrawWndTracker.h"

#include "app/LanguageText.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "platform/core/MessageBox.h"
#include "wall/DrawWndPage.h"

#include <algorithm>

// Turns the wall view's mouse messages, drops and arrow keys into changes to the page's windows
// and screens. A press takes hold of an unlocked window or starts a rubber band, moves change what
// is held, and the release commits or discards it and clears the state through Reset(). The page
// can rebuild its windows between two messages, so moves and releases first go through
// FindHeldWindow(). Drops and nudges keep nothing between calls and work directly on the page.
std::function<DWORD()> CDrawWndTracker::tickSource;
bool CDrawWndTracker::autoFitting = false;
std::function<bool()> CDrawWndTracker::shiftKeyQuery;

namespace {

DWORD Now()
{
    return CDrawWndTracker::tickSource ? CDrawWndTracker::tickSource() : ::GetTickCount();
}

constexpr DWORD kDragDelayMs = 80;

} // namespace

void CDrawWndTracker::Reset()
{
    // heldMode, heldPoint and pressPoint may stay stale, since a press writes them before they are
    // used again.
    window = nullptr;
    held = CWindowRef();
    band = 0;
    pressTick = 0;
}

void CDrawWndTracker::Hold(CDrawWndObj* target)
{
    // Both are set together: a non-null window whose reference has become empty is how
    // FindHeldWindow() recognises a deletion.
    window = target;
    held = CWindowRef(target);
}

bool CDrawWndTracker::FindHeldWindow()
{
    // Holding nothing also counts as going on, as with a band that has no window yet.
    if (!window || held.Get())
        return true;
    // Deleted since the gesture last looked; "window" is not used again.
    if (band) {
        // band stays set, so a release before the next move finds a band without a window and
        // opens nothing.
        Hold(nullptr);
        return true;
    }
    CDrawWndObj* again = held.Find();
    // A press never holds a locked window, so a rebuilt one that is locked ends the drag as a
    // missing one does.
    if (!again || again->locked) {
        Reset();
        return false;
    }
    again->TakeOverTrack(heldMode, heldPoint);
    Hold(again);
    return true;
}

CDrawWndObj* CDrawWndTracker::HitTestWindow(int x, int y, BOOL preferUnlocked)
{
    // The search runs from the end of the array, so the later of two overlapping windows wins.
    // With preferUnlocked a locked window is only remembered, and an unlocked one beneath it is
    // returned instead.
    CWndArray* windows = page ? page->GetCurWindowArray() : nullptr;
    if (!windows)
        return nullptr;
    CDrawWndObj* lockedHit = nullptr;
    for (INT_PTR i = windows->GetSize() - 1; i >= 0; --i) {
        CDrawWndObj* w = windows->GetAt(i);
        const CRect& r = w->viewRect;
        // Right and bottom edges are outside: a window from 0 to 100 takes x = 99 but not 100, so
        // neighbours share no pixel.
        if (!(x >= r.left && x < r.right && y >= r.top && y < r.bottom))
            continue;
        if (!preferUnlocked || !w->locked)
            return w;
        if (!lockedHit)
            lockedHit = w;
    }
    return lockedHit;
}

CDrawScreenObj* CDrawWndTracker::HitTestScreen(int x, int y)
{
    CScreenArray* screens = page ? page->GetCurScreenArray() : nullptr;
    if (!screens)
        return nullptr;
    for (INT_PTR i = screens->GetSize() - 1; i >= 0; --i) {
        CDrawScreenObj* s = screens->GetAt(i);
        const ScreenRectF& r = s->viewRect;
        if (x >= r.X && x < r.X + r.Width && y >= r.Y && y < r.Y + r.Height)
            return s;
    }
    return nullptr;
}

void CDrawWndTracker::OnLButtonDown(int x, int y)
{
    pressPoint = CPoint(x, y);
    pressTick = Now();
    CDrawWndObj* hit = HitTestWindow(x, y, TRUE);
    // The hit can still be locked when no unlocked window lies there; such a press may start a
    // band over it.
    if (hit && !hit->locked) {
        Hold(hit);
        hit->BeginTrack(x, y);
        // Read after BeginTrack() and copied here, because the window itself may be gone when a
        // rebuilt one has to continue the drag.
        heldMode = hit->dragMode;
        heldPoint = hit->dragPoint;
        return;
    }
    Hold(nullptr);
    if (CurrentSourceNumber.load() > 0)
        band = 1;
}

void CDrawWndTracker::OnMouseMove(int x, int y)
{
    // Unsigned subtraction survives the tick's wrap: pressed at 0xFFFFFFF0 and now at 0x30 gives
    // 64 ms, still too early.
    if (Now() - pressTick < kDragDelayMs)
        return;
    if (!page)
        return;
    FindHeldWindow();
    if (band) {
        // The window is made at the first move that counts, so a plain click on empty wall creates
        // none.
        if (!window)
            Hold(page->CreateWindowFromBand(pressPoint.x, pressPoint.y, x, y));
        else
            window->SetViewRect(CRect(pressPoint.x, pressPoint.y, x, y));
        if (window)
            page->Redraw(0);
    } else if (window) {
        window->TrackMove(x, y);
        heldPoint = window->dragPoint;
    } else if (CDrawWndObj* under = HitTestWindow(x, y, TRUE)) {
        // With nothing held, the window under the pointer still gets the move, but the tracker
        // does not take hold of it.
        under->TrackMove(x, y);
    }
}

void CDrawWndTracker::RemoveBandWindow()
{
    // The window must still exist here, and Reset() comes last because it clears the pointer.
    page->RemoveWindow(window);
    page->Redraw(0);
    Reset();
}

void CDrawWndTracker::OnLButtonUp(int x, int y)
{
    // The guard is set only while OnDoubleClick() runs, so this catches a release delivered from
    // inside that call.
    if (doubleClickGuard) {
        band = 0;
        return;
    }
    releasePoint = CPoint(x, y);
    if (!page) {
        Reset();
        return;
    }
    FindHeldWindow();
    const int wall = page->GetCurWall();
    if (band && window) {
        CRect s(pressPoint.x, pressPoint.y, x, y);
        // A band drawn leftwards or upwards has a negative size, for example 200 - 300 = -100, and
        // is dropped here too.
        if (s.Width() < kMinWindowSize || s.Height() < kMinWindowSize) {
            RemoveBandWindow();
            return;
        }
        if (page->HasActiveArea(wall)) {
            const CRect area = page->ActiveAreaView(wall);
            if (s.left < area.left || s.top < area.top || s.right > area.right || s.bottom > area.bottom) {
                AfxMessageBox(GetLanguageText("DrawWndPage", "strMessBox1"), MB_OK);
                // A rebuild during the box took the band window already.
                if (held.Get())
                    RemoveBandWindow();
                else
                    Reset();
                return;
            }
        }
        // A true CheckOutputLoad() counts against the window; it is removed only if
        // CheckOutputLoadAt() does not accept the release rectangle either.
        if (page->CheckOutputLoad(window, wall) && !page->CheckOutputLoadAt(window, s, wall)) {
            RemoveBandWindow();
            return;
        }
        // The release can come at a point no move reported, so the final rectangle is set again
        // before it is saved and sent.
        window->SetViewRect(s);
        window->SaveRects();
        if (autoFitting && !page->FitToGrid(window)) {
            RemoveBandWindow();
            return;
        }
        // A window the processor refuses to open is not shown either; one a
        // rebuild took during the send is gone with it.
        if (!SendOrUndo(window, &CDrawWndObj::SendOpen, [&] { RemoveBandWindow(); })) {
            // After a refusal the undo has already reset the tracker; this covers the window that
            // a rebuild took.
            Reset();
            return;
        }
        // The load is counted only after a successful send, so a refused window adds nothing.
        page->UpdateLoad(window, 0, wall);
        page->Redraw(0);
        if (CWallViewHost* view = page->GetView())
            view->RefreshWall();
        Reset();
    } else if (band) {
        Reset();
    } else if (window) {
        window->EndTrack(x, y);
        page->Redraw(0);
        Reset();
    } else {
        Reset();
    }
}

void CDrawWndTracker::OnLButtonDblClk(int x, int y)
{
    doubleClickGuard = 1;
    if (CDrawWndObj* w = HitTestWindow(x, y, FALSE))
        w->OnDoubleClick(x, y);
    doubleClickGuard = 0;
}

void CDrawWndTracker::OnContextMenu(int x, int y)
{
    if (CDrawWndObj* w = HitTestWindow(x, y, FALSE))
        w->ShowContextMenu();
    else if (CDrawScreenObj* screen = HitTestScreen(x, y))
        screen->OnContextMenu(x, y);
}

void CDrawWndTracker::OnDropSource(int source, int x, int y)
{
    if (!page)
        return;
    if (CDrawWndObj* target = HitTestWindow(x, y, FALSE)) {
        if (target->locked) {
            // A locked window takes no new source: the drop lands on the
            // screen below it as on empty wall.
        } else {
            page->SelectWindow(target);
            if (page->ChangeSelectedSource(source)) {
                CString caption;
                // The low 16 bits come first and the upper part second: 0x20003 gives
                // "Source[3.2]", while 5 gives "Source[5]".
                if ((source & 0xFF0000) != 0)
                    caption.Format(L"Source[%d.%d]", source & 0xFFFF, source / 65536);
                else
                    caption.Format(L"Source[%d]", source);
                target->SetName(caption);
            }
            // A refused source change ends here too: a drop on an unlocked window never opens
            // another.
            return;
        }
    }
    if (!HitTestScreen(x, y))
        return;
    const int wall = page->GetCurWall();
    CDrawWndObj* dropped = page->MakeNewWindow(source);
    // One pixel only marks the drop point; FitToGrid() below gives the window its real size.
    dropped->SetViewRect(CRect(x, y, x + 1, y + 1));
    dropped->SaveRects();
    // Checked before AddWindow(), while a plain delete is enough; from then on the window must
    // leave through RemoveWindow().
    if (page->CheckOutputLoad(dropped, wall)) {
        delete dropped;
        return;
    }
    page->AddWindow(dropped);
    dropped->UpdateInfoText(dropped->id);
    page->SelectWindow(dropped);
    // A cell that grid fitting refuses (it would overload an output card)
    // is not opened: the one-pixel window goes as a refused band does.
    if (!page->FitToGrid(dropped)) {
        page->RemoveWindow(dropped);
        page->Redraw(0);
        return;
    }
    // Copied after the fit, or it would keep the one-pixel rectangle.
    dropped->normalWallRect = dropped->wallRect;
    if (!SendOrUndo(dropped, &CDrawWndObj::SendOpen, [&] {
            page->RemoveWindow(dropped);
            page->Redraw(0);
        }))
        return;
    page->UpdateLoad(dropped, 0, wall);
}

void CDrawWndTracker::OnDropOutput(int port, int x, int y)
{
    if (!page || port < 0 || HitTestWindow(x, y, FALSE))
        return;
    CDrawScreenObj* screen = HitTestScreen(x, y);
    if (!screen)
        return;
    // A port is shown by one screen at a time, so its holder on whichever wall gives it up first.
    if (CDrawScreenObj* holder = page->FindScreenByOutputAnyWall(port))
        holder->SetOutPort(-1);
    COutputManager* outputs = GetOutputManager();
    const int oldIndex = outputs->FindIndexByNumber(screen->outputPort);
    // The port this screen showed until now is marked free and belongs to no wall.
    if (oldIndex >= 0) {
        outputs->SetAssignedFlag(oldIndex, 0);
        outputs->SetWallIndex(oldIndex, -1);
    }
    screen->SetOutPort(port);
    const int index = outputs->FindIndexByNumber(port);
    if (index >= 0) {
        outputs->SetAssignedFlag(index, 1);
        outputs->SetWallIndex(index, page->GetCurWall());
    }
    screen->SendScreenParams();
    page->Redraw(1);
}

void CDrawWndTracker::Nudge(int dx, int dy, int dRight, int dBottom)
{
    CDrawWndObj* selected = page ? page->GetSelectedWindow() : nullptr;
    if (!selected)
        return;
    const bool shift = shiftKeyQuery ? shiftKeyQuery() : (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    const CRect before = selected->wallRect;
    CRect r = before;
    if (shift) {
        // Shrinking stops at one wall pixel: a window of no width or height
        // (or a negative one) is no rectangle the processor or the model
        // can hold.
        if ((dRight < 0 && r.Width() + dRight < 1) || (dBottom < 0 && r.Height() + dBottom < 1))
            return;
        r.right += dRight;
        r.bottom += dBottom;
    } else {
        r.OffsetRect(dx, dy);
    }
    // The send takes no rectangle, so the window must hold the new one first; a refusal puts the
    // old one back.
    selected->SetWallRect(r);
    SendOrUndo(selected, shift ? &CDrawWndObj::SendSize : &CDrawWndObj::SendMove,
               [&] { selected->SetWallRect(before); });
    page->Redraw(0);
}

// Each key passes a move and an edge step, and Nudge() uses one: for Up, the whole window rises
// or, with Shift, the bottom edge does.
void CDrawWndTracker::NudgeUp() { Nudge(0, -1, 0, -1); }
void CDrawWndTracker::NudgeDown() { Nudge(0, 1, 0, 1); }
void CDrawWndTracker::NudgeLeft() { Nudge(-1, 0, -1, 0); }
void CDrawWndTracker::NudgeRight() { Nudge(1, 0, 1, 0); }
