// KitPopupBarTearOff.cpp: a popup's tear-off gripper (hover, the drag that
// floats the site's tool bar in the popup's place, or one the site makes
// for it) and its resize grip (the drag that resizes the popup's gallery).
#include "toolkit/commandbars/KitPopupBar.h"

#include <algorithm>

#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitInputManagers.h"
#include "toolkit/commandbars/KitToolBar.h"

namespace {

const UINT_PTR kTimerGripper = 5003;
const UINT kGripperPeriod = 80;
// How far the pointer may stray from the gripper before the popup tears off.
const int kTearOffSlack = 10;

CPoint ClientPointOf(LPARAM lParam)
{
    return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

// The screen point of a mouse message of the loop.
CPoint ScreenPointOf(const MSG& msg)
{
    CPoint pt = ClientPointOf(msg.lParam);
    ::ClientToScreen(msg.hwnd, &pt);
    return pt;
}

// Gives a tool bar the site made for a torn-off popup its width and a copy
// of each of the popup's controls but its expand button.
void FillTearOffToolBar(CKitToolBar* pBar, CKitPopupBar* pPopup, int nWidth)
{
    pBar->SetMRUWidth(nWidth);
    pBar->SetTearOff(TRUE);
    for (int i = 0; i < pPopup->GetControlCount(); ++i) {
        CKitControl* pControl = pPopup->GetControl(i);
        if (pControl->GetId() == KIT_ID_POPUP_EXPAND)
            continue;
        CKitControl* pCopy = pControl->Clone(FALSE);
        if (pCopy == nullptr)
            continue;
        pCopy->SetHideFlags(pCopy->GetHideFlags() & ~(HideFlagScroll | HideFlagRarelyUsed));
        pBar->GetControls()->Add(pCopy);
    }
}

// A drag ended by a key while the button is still held: its release
// belongs to the drag, not to the menus (outside them it would close them).
void SwallowHeldButtonRelease()
{
    if (::GetKeyState(VK_LBUTTON) < 0)
        CKitMouseManager::GetInstance()->SetIgnoreNextButtonUp(TRUE);
}

} // namespace

// ---- the gripper ----

BOOL CKitPopupBar::OnTearOffMessage(UINT message, WPARAM /*wParam*/, LPARAM lParam)
{
    const CPoint point = ClientPointOf(lParam);
    if (message == WM_MOUSEMOVE) {
        if (m_bTearOffPopup && !IsCustomizeMode() && !m_bGripperHot && m_rcTearOffGripper.PtInRect(point)) {
            ClearHot();
            SetPopupedIndex(-1);
            m_nGripperTimer = SetTimer(kTimerGripper, kGripperPeriod, nullptr);
        }
        return FALSE;
    }
    if (message != WM_LBUTTONDOWN || IsCustomizeMode())
        return FALSE;

    const BOOL bTearOff = m_bTearOffPopup && m_rcTearOffGripper.PtInRect(point);
    if (!bTearOff && (m_nResizeGripKind == 0 || !HitResizeGrip(point)))
        return FALSE;
    CKitMouseManager* pMouse = CKitMouseManager::GetInstance();
    if (bTearOff)
        ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
    pMouse->LockMouseMove();
    InternalAddRef();  // the loop may close the popup chain
    if (bTearOff) {
        m_bTearing = TRUE;
        TrackTearOff();
        m_bTearing = FALSE;
    } else {
        DragResizePopup();
    }
    pMouse->UnlockMouseMove();
    // The loop took the moves: the manager forgets the last one, so that a
    // move where the pointer stopped reaches the bars again and the item
    // under it becomes hot without the pointer moving on.
    pMouse->ResetLastPoint();
    InternalRelease();
    return TRUE;
}

void CKitPopupBar::OnGripperTimer()
{
    if (GetSafeHwnd() == nullptr)
        return;
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    const BOOL bOver = m_rcTearOffGripper.PtInRect(point);
    if (!m_bGripperHot && bOver) {
        m_bGripperHot = TRUE;
        Redraw();
        return;
    }
    if (m_bGripperHot && (bOver || m_bTearing))
        return;
    // Off the gripper (also before it ever became hot): the hover ends.
    m_bGripperHot = FALSE;
    Redraw();
    KillTimer(kTimerGripper);
    m_nGripperTimer = 0;
}

// ---- the drag loop ----

void CKitPopupBar::RunDragLoop(CPoint ptStart, const std::function<void(CPoint)>& onMove,
    const std::function<void()>& onEscape)
{
    CPoint ptLast = ptStart;
    const HWND hWnd = m_hWnd;
    m_bDragLoop = TRUE;
    SetCapture();
    while (::IsWindow(hWnd) && ::GetCapture() == hWnd) {
        MSG msg;
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_LBUTTONUP)
            break;
        if (msg.message == WM_MOUSEMOVE) {
            const CPoint pt = ScreenPointOf(msg);
            if (pt != ptLast) {
                ptLast = pt;
                onMove(pt);
            }
            continue;
        }
        if (msg.message == WM_KEYDOWN) {
            if (msg.wParam == VK_ESCAPE) {
                if (onEscape)
                    onEscape();
                SwallowHeldButtonRelease();
                break;
            }
            continue;  // other keys are dropped
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    m_bDragLoop = FALSE;
    if (::IsWindow(hWnd) && ::GetCapture() == hWnd)
        ::ReleaseCapture();
}

// ---- tearing off ----

void CKitPopupBar::TrackTearOff()
{
    CRect rcGripper = m_rcTearOffGripper;
    ClientToScreen(&rcGripper);
    rcGripper.InflateRect(kTearOffSlack, kTearOffSlack);
    SetTearOffBar(nullptr);
    BOOL bInside = TRUE;
    RunDragLoop(CPoint(LONG_MIN, LONG_MIN), [&](CPoint pt) {
        const BOOL bNowInside = rcGripper.PtInRect(pt);
        if (bNowInside != bInside) {
            bInside = bNowInside;
            ShowTearOffBar(bInside, pt.x, pt.y);
        }
        if (IsTearOffBarGone())
            SetTearOffBar(nullptr);
        if (m_pTearOffBar != nullptr && m_pTearOffBar->GetSafeHwnd() != nullptr)
            m_pTearOffBar->SetWindowPos(nullptr, pt.x - m_szTearOffBar.cx / 2, pt.y - 10, m_szTearOffBar.cx,
                m_szTearOffBar.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }, nullptr);
    if (IsTearOffBarGone())
        SetTearOffBar(nullptr);
    // Released away from the gripper the popup stays hidden: the menus end
    // even when no torn-off bar is left to show (the frame hid it, or it
    // could not be made), rather than tracking on invisibly.
    if (m_pTearOffBar != nullptr || !bInside) {
        if (CKitCommandBarSite* pSite = GetSite())
            pSite->CloseAllTracking();
    }
    // From here on the tool bar is the site's alone.
    SetTearOffBar(nullptr);
}

void CKitPopupBar::SetTearOffBar(CKitToolBar* pBar)
{
    // The popup holds a reference while it uses the bar: the site removes a
    // hidden torn-off bar (on a posted message the drag loop dispatches) and
    // releases it, which must not leave this pointer to a freed bar.
    if (pBar != nullptr)
        pBar->InternalAddRef();
    CKitToolBar* pOld = m_pTearOffBar;
    m_pTearOffBar = pBar;
    if (pOld != nullptr)
        pOld->InternalRelease();
}

BOOL CKitPopupBar::IsTearOffBarGone() const
{
    CKitCommandBarSite* pSite = GetSite();
    return m_pTearOffBar != nullptr && (pSite == nullptr || pSite->IndexOfBar(m_pTearOffBar) < 0);
}

void CKitPopupBar::ShowTearOffBar(BOOL bInside, int x, int y)
{
    CKitCommandBarSite* pSite = GetSite();
    if (pSite == nullptr || GetSafeHwnd() == nullptr)
        return;
    if (bInside) {
        ShowWindow(SW_SHOWNA);
        AddPopupShadow();
        if (m_pTearOffBar != nullptr) {
            // Hidden, a torn-off bar is taken out of the site.
            m_pTearOffBar->SetVisible(FALSE);
            if (m_pTearOffBar->GetSafeHwnd() != nullptr)
                m_pTearOffBar->ShowWindow(SW_HIDE);
            SetTearOffBar(nullptr);
        }
        return;
    }
    RemovePopupShadow();
    ShowWindow(SW_HIDE);
    if (m_pTearOffBar != nullptr)
        return;
    CWnd* pSiteWnd = pSite->GetSiteWindow();
    CKitToolBar* pBar = dynamic_cast<CKitToolBar*>(pSite->FindBar(m_nTearOffId));
    if (pBar != nullptr) {
        if (!pBar->SetPosition(barFloating))
            return;
        pBar->SetVisible(TRUE);
        pSite->RecalcFrameLayout();
    } else {
        pBar = pSite->CreateToolBar(m_strTearOffCaption, m_nTearOffId, TRUE);
        if (pBar == nullptr)
            return;  // no window: nothing further
        FillTearOffToolBar(pBar, this, m_nTearOffWidth);
    }
    if (pBar->GetSafeHwnd() == nullptr)
        return;
    SetTearOffBar(pBar);
    if (pSiteWnd != nullptr && pSiteWnd->GetSafeHwnd() != nullptr)
        pSiteWnd->SendMessage(WM_CMDBAR_TEAROFFCREATED, reinterpret_cast<WPARAM>(pBar),
            reinterpret_cast<LPARAM>(this));
    if (IsTearOffBarGone() || pBar->GetSafeHwnd() == nullptr) {
        SetTearOffBar(nullptr);  // the frame took it away again
        return;
    }
    m_szTearOffBar = pBar->CalcDynamicSize(-1, 0x46);
    pBar->SetWindowPos(nullptr, x - m_szTearOffBar.cx / 2, y - 10, m_szTearOffBar.cx, m_szTearOffBar.cy,
        SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    pBar->UpdateCommandUI();
    pBar->Redraw();
}

// ---- resizing ----

void CKitPopupBar::DragResizePopup()
{
    const HWND hCapture = ::GetCapture();
    if (hCapture != nullptr && hCapture != m_hWnd)
        return;
    CKitControl* pGallery = nullptr;
    for (int i = 0; i < GetControlCount() && pGallery == nullptr; ++i) {
        CKitControl* pControl = GetControl(i);
        if (pControl->GetType() == ControlTypeGallery && pControl->IsVisible())
            pGallery = pControl;
    }
    if (pGallery == nullptr)
        return;
    const int nKind = m_nResizeGripKind;
    const int cxStart = pGallery->GetWidth(), cyStart = pGallery->GetHeight();
    const int cxMin = pGallery->GetCustomizeMinWidth(), cyMin = pGallery->GetCustomizeMinHeight();
    const BOOL bRightToLeft = (GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    SetPopupedIndex(-1);
    ClearHot();
    int cx = cxStart, cy = cyStart;
    CPoint ptLast;
    ::GetCursorPos(&ptLast);
    // The loop dispatches other windows' messages, which may take the gallery
    // off this popup: it stays alive (and is sized) until the loop ends.
    pGallery->InternalAddRef();
    RunDragLoop(ptLast, [&](CPoint pt) {
        cx += bRightToLeft ? ptLast.x - pt.x : pt.x - ptLast.x;
        cy += pt.y - ptLast.y;
        ptLast = pt;
        if ((nKind & 1) != 0)
            pGallery->SetWidth(std::max(cx, cxMin));
        if ((nKind & 2) != 0)
            pGallery->SetHeight(std::max(cy, cyMin));
        ResizePopupWindow();
    }, [&] {
        if ((nKind & 1) != 0)
            pGallery->SetWidth(cxStart);
        if ((nKind & 2) != 0)
            pGallery->SetHeight(cyStart);
        ResizePopupWindow();
    });
    pGallery->InternalRelease();
}
