// DrawWndTracker.cpp: the wall view's mouse gestures (see DrawWndTracker.h).
#include "wall/DrawWndTracker.h"

#include "app/LanguageText.h"
#include "device/InputManager.h"
#include "platform/core/MessageBox.h"
#include "wall/DrawWndPage.h"

std::function<DWORD()> CDrawWndTracker::tickSource;
bool CDrawWndTracker::autoFitting = false;

namespace {

DWORD Now()
{
    return CDrawWndTracker::tickSource ? CDrawWndTracker::tickSource() : ::GetTickCount();
}

constexpr DWORD kDragDelayMs = 80;

} // namespace

void CDrawWndTracker::Reset()
{
    window = nullptr;
    band = 0;
    pressTick = 0;
}

CDrawWndObj* CDrawWndTracker::HitTestWindow(int x, int y, BOOL preferUnlocked)
{
    CWndArray* windows = page ? page->GetCurWindowArray() : nullptr;
    if (!windows)
        return nullptr;
    CDrawWndObj* lockedHit = nullptr;
    for (INT_PTR i = windows->GetSize() - 1; i >= 0; --i) {
        CDrawWndObj* w = windows->GetAt(i);
        const CRect& r = w->viewRect;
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
    window = HitTestWindow(x, y, TRUE);
    if (window && !window->locked) {
        window->BeginTrack(x, y);
        return;
    }
    window = nullptr;
    if (CurrentSourceNumber.load() > 0)
        band = 1;
}

void CDrawWndTracker::OnMouseMove(int x, int y)
{
    if (Now() - pressTick < kDragDelayMs)
        return;
    if (!page)
        return;
    if (band) {
        if (!window)
            window = page->CreateWindowFromBand(pressPoint.x, pressPoint.y, x, y);
        else
            window->SetViewRect(CRect(pressPoint.x, pressPoint.y, x, y));
        if (window)
            page->Redraw(0);
    } else if (window) {
        window->TrackMove(x, y);
    } else if (CDrawWndObj* under = HitTestWindow(x, y, TRUE)) {
        under->TrackMove(x, y);
    }
}

void CDrawWndTracker::RemoveBandWindow()
{
    page->RemoveWindow(window);
    page->Redraw(0);
    Reset();
}

void CDrawWndTracker::OnLButtonUp(int x, int y)
{
    if (doubleClickGuard) {
        band = 0;
        return;
    }
    releasePoint = CPoint(x, y);
    if (!page) {
        Reset();
        return;
    }
    const int wall = page->GetCurWall();
    if (band && window) {
        CRect s(pressPoint.x, pressPoint.y, x, y);
        if (s.Width() < kMinWindowSize || s.Height() < kMinWindowSize) {
            RemoveBandWindow();
            return;
        }
        if (page->HasActiveArea(wall)) {
            const CRect area = page->ActiveAreaView(wall);
            if (s.left < area.left || s.top < area.top || s.right > area.right || s.bottom > area.bottom) {
                AfxMessageBox(GetLanguageText("DrawWndPage", "strMessBox1"), MB_OK);
                RemoveBandWindow();
                return;
            }
        }
        if (page->CheckOutputLoad(window, wall) && !page->CheckOutputLoadAt(window, s, wall)) {
            RemoveBandWindow();
            return;
        }
        window->SetViewRect(s);
        window->SaveRects();
        if (autoFitting && !page->FitToGrid(window)) {
            RemoveBandWindow();
            return;
        }
        window->SendOpen();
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
