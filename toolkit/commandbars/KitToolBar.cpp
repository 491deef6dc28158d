// KitToolBar.cpp: the tool bar — its bar id from the tool-bar resource it
// loads, the docked and floating layouts with the expand and hide buttons, borders,
// showing and hiding, its window, and the mouse and frame messages that
// drag, dock, float and size it through its dock context.
#include "toolkit/commandbars/KitToolBar.h"

#include <algorithm>
#include <vector>

#include "platform/core/Resources.h"
#include "platform/frame/PaneFrameWnd.h"
#include "platform/ui/BarLayout.h"
#include "toolkit/commandbars/CommandBarServices.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitDockBar.h"
#include "toolkit/commandbars/KitDockContext.h"
#include "toolkit/commandbars/KitInputManagers.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/controls/KitToolTipContext.h"

// Lays out, shows, moves and resets a tool bar that is either docked in a frame or floating in a
// window of its own. A docked bar is sized by CalcDockedSize and a floating one by
// CalcDynamicSize; Relayout picks the route from the bar position. Both layouts create the expand
// and hide buttons on demand and switch them through hide flags. Mouse messages that miss the
// controls go to the dock context, which the bar owns. Without a dock context the bar behaves as a
// keyboard item of its parent.
IMPLEMENT_DYNCREATE(CKitToolBar, CKitCommandBar)

namespace {
// Posted to a torn-off bar that was hidden: the site removes it once the
// message that hid it (a click on its own hide button) has finished.
const UINT kRemoveTornOff = ::RegisterWindowMessageW(L"KitToolBarRemoveTornOff");
}  // namespace

BEGIN_MESSAGE_MAP(CKitToolBar, CKitCommandBar)
    ON_WM_CLOSE()
    ON_MESSAGE(0x0361, OnSizeParent)
    ON_MESSAGE(WM_NCHITTEST, OnNcHitTest)
    ON_MESSAGE(WM_MOUSEACTIVATE, OnMouseActivate)
    ON_MESSAGE(WM_NCACTIVATE, OnNcActivate)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_FLOATSTATUS, OnFloatStatus)
    ON_WM_SETFOCUS()
    ON_REGISTERED_MESSAGE(kRemoveTornOff, OnRemoveTornOff)
END_MESSAGE_MAP()

namespace {

const wchar_t kToolBarClass[] = L"MyToolBar";
const UINT kIdResetPrompt = 9173;

}  // namespace

// ---- the expand and hide buttons ----

CKitToolBar::CControlButtonExpand::CControlButtonExpand()
{
    m_controlType = ControlTypeButtonPopup;
    SetFlags(0x1C);
    SetCommandBar(CreatePopupBarObject(nullptr));
}

void CKitToolBar::CControlButtonExpand::SetRect(CRect rcControl)
{
    CKitControlPopup::SetRect(rcControl);
    // Worked out anew on each placement, so the flag is only as fresh as the last SetRect.
    // CalcDockedSize calls SetRect with the button's own rectangle just to repeat this test.
    m_bControlsHidden = FALSE;
    if (m_pParent == nullptr)
        return;
    for (int i = 0; i < m_pParent->GetControlCount(); ++i) {
        // The comparison is exact: a control hidden for any other reason as well does not count as
        // pushed out by lack of room.
        if (m_pParent->GetControl(i)->GetHideFlags() == HideFlagWrap) {
            m_bControlsHidden = TRUE;
            break;
        }
    }
}

void CKitToolBar::CControlButtonExpand::Draw(CDC* pDC)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    if (pPaintManager == nullptr || m_pParent == nullptr)
        return;
    const int kind = m_pParent->GetPosition() == barFloating ? 3 : 0;
    // The last argument is used as a yes or no here, not as an address: non-null tells the painter
    // that controls are hidden.
    pPaintManager->DrawSpecialControl(pDC, kind, this, m_pParent, TRUE,
        m_bControlsHidden ? reinterpret_cast<LPVOID>(1) : nullptr);
}

// Closing ends the popup's tracking and redraws the bar. Opening drops the previous popup, obtains
// a new one, fills it with the controls that did not fit and shows it, so the contents match the
// layout of that moment.
BOOL CKitToolBar::CControlButtonExpand::SetPopupOpen(BOOL bOpen)
{
    if (m_pParent == nullptr || m_pParent->GetSafeHwnd() == nullptr)
        return FALSE;
    m_bPopup = bOpen;
    if (!bOpen) {
        if (m_pCommandBar != nullptr)
            m_pCommandBar->SetTrackingMode(trackingOff, TRUE, FALSE);
        RedrawParent(TRUE);
        return TRUE;
    }
    SetCommandBar(nullptr);
    CKitCommandBar* pPopup = nullptr;
    CWnd* pSiteWindow = m_pParent->GetSiteWindow();
    if (pSiteWindow != nullptr && pSiteWindow->GetSafeHwnd() != nullptr) {
        // The site window is asked first. Its handler reports success by a non-zero result and
        // hands the bar back in the request's pCommandBar; a zero result leaves pPopup null for
        // the fallbacks that follow.
        KIT_CREATEBAR request = {};
        request.bPopup = TRUE;
        request.bExpandBar = TRUE;
        request.nId = static_cast<UINT>(GetId());
        if (pSiteWindow->SendMessage(WM_CMDBAR_CREATEBAR, 0, reinterpret_cast<LPARAM>(&request)) != 0)
            pPopup = request.pCommandBar;
    }
    // Without a popup-bar factory installed the site's own popup object (a
    // plain bar of popup type) stands in; the popup was null before, and
    // opening the button crashed.
    if (pPopup == nullptr)
        pPopup = CreatePopupBarObject(m_pParent->GetSite());
    if (pPopup == nullptr && m_pParent->GetSite() != nullptr)
        pPopup = m_pParent->GetSite()->CreatePopupBarObject();
    if (pPopup == nullptr) {
        // Last resort, which leaves pPopup non-null for the rest of the method. Type and position
        // are set by hand because a plain command bar is not told otherwise that it is a popup.
        pPopup = new CKitCommandBar();
        pPopup->SetType(barTypePopup);
        pPopup->SetPositionValue(barPopup);
    }
    SetCommandBar(pPopup);
    pPopup->SetCustomizable(FALSE);
    // The popup holds the controls hidden for lack of room; a site that
    // lets the operator customize adds its customize entry at the end.
    CKitCommandBarSite* pSite = m_pParent->GetSite();
    auto* pToolBar = dynamic_cast<CKitToolBar*>(m_pParent);
    // Only a tool bar with both a site and a dock context is filled by the site; any other parent
    // copies its hidden controls itself and gets no customize entry.
    if (pSite != nullptr && pToolBar != nullptr && pToolBar->GetDockContext() != nullptr) {
        pSite->FillExpandPopup(pToolBar, pPopup);
        if (pSite->GetOptions()->bShowExpandButtonAlways || pSite->IsCustomizeAllowed())
            AddCustomizeEntry(pSite, pToolBar, pPopup);
    } else {
        m_pParent->CopyHiddenControls(pPopup);
    }
    const BOOL bSelectFirst = m_nSelected == 2 || m_nSelected == 3;
    const BOOL bShown = pPopup->Popup(this, bSelectFirst);
    RedrawParent(TRUE);
    return bShown;
}

void CKitToolBar::CControlButtonExpand::AddCustomizeEntry(CKitCommandBarSite* pSite, CKitToolBar* pBar,
    CKitCommandBar* pPopup)
{
    // Counted before the entry is added, so the entry does not count itself. One control already
    // present gives no group start, two give one.
    const BOOL bBeginGroup = pPopup->GetControlCount() > 1;
    CKitControl* pAdded = pPopup->GetControls()->Add(ControlTypePopup, KIT_ID_CUSTOMIZE_ENTRY);
    auto* pEntry = dynamic_cast<CKitControlPopup*>(pAdded);
    if (pEntry == nullptr)
        return;
    pEntry->SetFlags(ControlFlagManualUpdate);
    pEntry->SetBeginGroup(bBeginGroup);
    CKitCommandBar* pSubPopup = pSite->CreatePopupBarObject();
    if (pSubPopup == nullptr)
        return;
    // The submenu is attached to the entry before the site fills it. If the site supplies none,
    // the entry stays without one.
    pEntry->SetCommandBar(pSubPopup);
    pSite->FillCustomizePopup(pBar, pSubPopup);
}

CKitToolBar::CControlButtonHide::CControlButtonHide()
{
    SetFlags(0x1A);
}

void CKitToolBar::CControlButtonHide::OnExecute()
{
    // SetVisible may lead to the removal of a torn-off bar and this button with it, which is why
    // that removal is posted when the bar has a window.
    if (m_pParent != nullptr)
        m_pParent->SetVisible(FALSE);
}

void CKitToolBar::CControlButtonHide::Draw(CDC* pDC)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    if (pPaintManager != nullptr)
        pPaintManager->DrawSpecialControl(pDC, 2, this, m_pParent, TRUE, nullptr);
}

// ---- construction ----

CKitToolBar::CKitToolBar()
    : m_pDockBar(nullptr), m_pDockContext(nullptr), m_bBuiltIn(TRUE), m_bTearOff(FALSE),
      m_bShowExpandButton(TRUE), m_bInRelayout(FALSE), m_bVisible(TRUE)
{
    // The low five bits (0x1F) allow dragging by the mouse and the gripper area; 0x20 makes
    // OnSizeParent add LM_HIDEWRAP. The 0x40 bit, which would add LM_STRETCH, is off by default.
    m_dwBarFlags = 0x3F;
    m_bCloseable = TRUE;
    m_pDockContext = new CKitDockContext(this);
    // CS_DBLCLKS is needed for Windows to send double-click messages at all; OnLButtonDblClk
    // relies on them to toggle docking.
    RegisterToolkitWindowClass(AfxGetInstanceHandle(), kToolBarClass, CS_DBLCLKS);
}

CKitToolBar::~CKitToolBar()
{
    // The dock bar holds a reference to this bar in its rows, so the bar is taken out before its
    // own parts are destroyed.
    if (m_pDockBar != nullptr)
        m_pDockBar->RemoveBar(this, -1);
    delete m_pDockContext;
}

CKitToolBar::CControlButtonExpand* CKitToolBar::FindOrAddExpandButton()
{
    // Looked up by id first, so repeated layouts reuse one button. The cast below is unchecked: no
    // control of another class may carry this id.
    CKitControl* pControl = m_pControls->FindById(KIT_ID_TOOLBAR_EXPAND);
    if (pControl == nullptr)
        pControl = m_pControls->Add(new CControlButtonExpand, KIT_ID_TOOLBAR_EXPAND, L"", -1, TRUE);
    return static_cast<CControlButtonExpand*>(pControl);
}

CKitToolBar::CControlButtonHide* CKitToolBar::FindOrAddHideButton()
{
    CKitControl* pControl = m_pControls->FindById(KIT_ID_TOOLBAR_HIDE);
    if (pControl == nullptr)
        pControl = m_pControls->Add(new CControlButtonHide, KIT_ID_TOOLBAR_HIDE, L"", -1, TRUE);
    return static_cast<CControlButtonHide*>(pControl);
}

// ---- buttons from a resource ----

BOOL CKitToolBar::LoadToolBarResource(UINT nIDResource, BOOL bLoadIcons)
{
    // The resource id doubles as the bar id, which lets ResetToOriginal load the same resource
    // again. A bar whose id is 0 cannot be reset.
    m_nBarID = nIDResource;
    return CKitCommandBar::LoadToolBarResource(nIDResource, bLoadIcons);
}

// ---- layout ----

CRect CKitToolBar::GetBorders()
{
    // The same 3 pixels serve as the sizing edge in OnNcHitTest and as the side borders in
    // CalcDynamicSize; keep the three in step.
    if (m_barPosition == barFloating)
        return CRect(3, 3, 3, 3);
    CKitPaintManager* pPaintManager = GetPaintManager();
    if (pPaintManager == nullptr)
        return CRect(0, 0, 0, 0);
    CRect rcBorders = pPaintManager->GetCommandBarBorders(this);
    if ((m_dwStyle & 0x400000) != 0) {
        // Before the window exists the screen's DC is used, so a bar can be measured before it is
        // created.
        CClientDC dc(GetSafeHwnd() != nullptr ? this : nullptr);
        // With FALSE the painter only measures. A border of 2 on the left and a gripper 7 wide
        // give 9, and GetGripperRect later uses that sum as the width of its grab area.
        const CSize szGripper = pPaintManager->DrawFloatingBarCaption(&dc, this, FALSE);
        rcBorders.left += szGripper.cx;
        rcBorders.top += szGripper.cy;
    }
    return rcBorders;
}

void CKitToolBar::RedrawAfterCommit(DWORD dwMode)
{
    // Only a committed layout consumes the pending flag; a measuring pass leaves it for the commit
    // that follows.
    if ((dwMode & LM_COMMIT) != 0 && (m_dwFlags & KIT_BAR_REDRAWPENDING) != 0) {
        m_dwFlags &= ~KIT_BAR_REDRAWPENDING;
        Redraw(nullptr, TRUE);
    }
}

// The expand button is never laid out among the controls. It is hidden during CalcLayout, and its
// room is made by widening the end border: the right one when horizontal, the bottom one when
// vertical. A committed layout may therefore run twice, first to learn whether anything is hidden
// and then with the room set aside.
CSize CKitToolBar::CalcDockedSize(int nLength, DWORD dwMode, int nRowThickness)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    if (pPaintManager == nullptr)
        return CSize(0, 0);
    CClientDC dc(GetSafeHwnd() != nullptr ? this : nullptr);
    CKitFontDC font(&dc, pPaintManager->GetCommandBarFont(this));
    CRect rcBorders = GetBorders();

    // A docked bar has no hide button, so one left over from floating is hidden before measuring.
    if (CKitControl* pHide = m_pControls->FindById(KIT_ID_TOOLBAR_HIDE))
        pHide->SetHideFlags(HideFlagGeneric);
    // A site that asks for the customize entry shows the expand button
    // always; otherwise it shows only when controls are hidden.
    const BOOL bAlways = GetSite() != nullptr && GetSite()->GetOptions()->bShowExpandButtonAlways;
    CKitControl* pExpand = nullptr;
    CSize size;
    BOOL bPlaceExpand = FALSE;
    const BOOL bHorz = (dwMode & LM_HORZDOCK) != 0;
    if (!m_bShowExpandButton) {
        size = m_pControls->CalcLayout(&dc, nLength, dwMode, rcBorders, nRowThickness);
    } else {
        CControlButtonExpand* pButton = FindOrAddExpandButton();
        pExpand = pButton;
        pExpand->SetHideFlags(HideFlagGeneric);
        if (bAlways) {
            bPlaceExpand = TRUE;
        } else if ((dwMode & LM_COMMIT) == 0) {
            size = m_pControls->CalcLayout(&dc, nLength, dwMode, rcBorders, nRowThickness);
            // A length of 1 yields the tightest layout. The reported size is at least that plus
            // the button: if the extent were 11, a tightest width of 25 and a measured width of 30
            // would give max(30, 36) = 36. A bar with a single visible control is not enlarged.
            const CSize szMin = m_pControls->CalcLayout(&dc, 1, dwMode, rcBorders, nRowThickness);
            if (m_pControls->GetVisibleCount() > 1) {
                if (bHorz)
                    size.cx = std::max<int>(size.cx, szMin.cx + KIT_TOOLBAR_EXPAND_EXTENT);
                else
                    size.cy = std::max<int>(size.cy, szMin.cy + KIT_TOOLBAR_EXPAND_EXTENT);
            }
        } else {
            size = m_pControls->CalcLayout(&dc, nLength, dwMode, rcBorders, nRowThickness);
            pButton->SetRect(pButton->GetRect());  // re-tests what the layout hid
            bPlaceExpand = pButton->AreControlsHidden();
        }
        if (bPlaceExpand) {
            if (bHorz)
                rcBorders.right += KIT_TOOLBAR_EXPAND_EXTENT;
            else
                rcBorders.bottom += KIT_TOOLBAR_EXPAND_EXTENT;
        }
    }
    if (bPlaceExpand) {
        // This pass uses the widened borders, so controls that just fitted before may now be
        // hidden too.
        size = m_pControls->CalcLayout(&dc, nLength, dwMode, rcBorders, nRowThickness);
        pExpand->SetHideFlags(0);
        // No DC and FALSE mean nothing is painted; the size is passed by address, so the painter
        // works with the layout's result and can adjust it.
        pPaintManager->DrawSpecialControl(nullptr, 0, pExpand, this, FALSE, &size);
    }
    RedrawAfterCommit(dwMode);
    return size;
}

CSize CKitToolBar::CalcDynamicSize(int nLength, DWORD dwMode)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    if (pPaintManager == nullptr)
        return CSize(0, 0);
    CClientDC dc(GetSafeHwnd() != nullptr ? this : nullptr);
    CKitFontDC font(&dc, pPaintManager->GetCommandBarFont(this));
    // The caption height is also the side length of the square caption buttons. A height of 16
    // makes the top border 3 + 16 + 1 = 20, which puts the controls below the caption.
    const int h = pPaintManager->DrawFloatingBarCaption(&dc, this, FALSE).cy;
    CRect rcBorders(3, 3, 3, 3);
    rcBorders.top += h + 1;

    CKitControl* pHide = nullptr;
    CKitControl* pExpand = nullptr;
    if (m_bCloseable) {
        pHide = FindOrAddHideButton();
        pHide->SetHideFlags(HideFlagGeneric);
    } else if (CKitControl* pOld = m_pControls->FindById(KIT_ID_TOOLBAR_HIDE)) {
        // Made while the bar could be closed: it must not stay in the caption.
        pOld->SetHideFlags(HideFlagGeneric);
    }
    CKitCommandBarSite* pSite = GetSite();
    if (m_bShowExpandButton && pSite != nullptr) {
        pExpand = FindOrAddExpandButton();
        pExpand->SetHideFlags(HideFlagGeneric);
    }
    CSize size;
    if (m_barType == barTypePopup) {
        UpdateShortcutTexts();
        size = m_pControls->CalcPopupLayout(&dc, nLength, 0, rcBorders);
    } else {
        size = m_pControls->CalcLayout(&dc, nLength, dwMode, rcBorders, 0);
    }
    // Buttons are placed from the right edge inwards. With a width of 200 and a height of 16, x
    // starts at 197, the hide button spans 181 to 197 and the expand button 165 to 181. Without a
    // hide button the expand button takes the outer place.
    int x = size.cx - 3;
    if (pHide != nullptr) {
        pHide->SetHideFlags(0);
        pHide->SetRect(CRect(x - h, 3, x, h + 3));
        x -= h;
        if (pExpand != nullptr)
            pExpand->SetWrap(TRUE);
    }
    // A floating bar of a site shows its expand button only when the site
    // asks for the customize entry.
    const BOOL bExpandAllowed = pSite == nullptr || pSite->GetOptions()->bShowExpandButtonAlways;
    // On a bar too narrow for another square, the expand button simply stays hidden.
    if (pExpand != nullptr && bExpandAllowed && x - h > 0) {
        pExpand->SetHideFlags(0);
        pExpand->SetWrap(TRUE);
        pExpand->SetRect(CRect(x - h, 3, x, h + 3));
    }
    RedrawAfterCommit(dwMode);
    return size;
}

void CKitToolBar::RecalcFrameLayout()
{
    if (CKitCommandBarSite* pSite = GetSite()) {
        pSite->RecalcFrameLayout();
        return;
    }
    CWnd* pSiteWindow = GetSiteWindow();
    if (pSiteWindow == nullptr || pSiteWindow->GetSafeHwnd() == nullptr)
        return;
    CRect rc;
    pSiteWindow->GetClientRect(&rc);
    // With no site to ask, the window is sent its own unchanged client size, which makes it run
    // its normal size handling and lay out its bars again.
    pSiteWindow->SendMessage(WM_SIZE, 0, MAKELPARAM(rc.Width(), rc.Height()));
}

void CKitToolBar::Relayout()
{
    // The flag stops recursion: laying out the frame or resizing the window can lead back here.
    // Hidden bars are skipped too, and SetVisible lays them out when they are shown again.
    if (GetSafeHwnd() == nullptr || !m_bVisible || m_bInRelayout)
        return;
    m_bInRelayout = TRUE;
    if (m_barPosition == barFloating) {
        // A floating bar sets its own window size and keeps its place; a docked one depends on its
        // neighbours, so the frame lays out the whole set.
        const CSize size = CalcDynamicSize(-1, LM_HORZ | LM_MRUWIDTH | LM_COMMIT);
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        RecalcFrameLayout();
    }
    Redraw(nullptr, TRUE);
    m_bInRelayout = FALSE;
}

// ---- visibility, position, window ----

void CKitToolBar::SetVisible(BOOL bVisible)
{
    if (bVisible == m_bVisible)
        return;
    // Stored before anything else happens, because Relayout ignores a bar that still counts as
    // hidden.
    m_bVisible = bVisible;
    if (!bVisible)
        SetTrackingMode(trackingOff, TRUE, FALSE);
    // SW_SHOWNA shows the bar without taking the activation from the window the operator works in.
    if (GetSafeHwnd() != nullptr)
        ShowWindow(bVisible ? SW_SHOWNA : SW_HIDE);
    if (bVisible) {
        // A bar being shown is laid out at its position. A hidden docked bar makes the frame close
        // the gap it leaves, while a hidden floating bar leaves no gap and needs no layout.
        Relayout();
    } else if (m_barPosition >= barTop && m_barPosition <= barRight) {
        if (GetSite() == nullptr) {
            RecalcFrameLayout();
            return;
        }
        GetSite()->RecalcFrameLayout();
    }
    CKitCommandBarSite* pSite = GetSite();
    if (pSite == nullptr)
        return;
    CWnd* pFrame = pSite->GetSiteWindow();
    if (pFrame != nullptr && pFrame->GetSafeHwnd() != nullptr)
        pFrame->SendMessage(WM_CMDBAR_VISIBILITYCHANGED, reinterpret_cast<WPARAM>(this), m_bVisible);
    // A torn-off bar lives only while shown: hidden, the site removes it
    // and releases it. The removal destroys the bar and its controls, so
    // with a window it waits for a posted message: the hiding may come from
    // a control of this bar (its hide button) still running.
    pSite->GetOptions()->bDirty = TRUE;
    if (m_bTearOff && !bVisible) {
        if (GetSafeHwnd() != nullptr)
            PostMessage(kRemoveTornOff);
        else
            pSite->RemoveToolBar(this);
    }
}

LRESULT CKitToolBar::OnRemoveTornOff(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    CKitCommandBarSite* pSite = GetSite();
    // All conditions are tested again, since the bar may have been shown once more between the
    // posting and the arrival of the message.
    if (m_bTearOff && !m_bVisible && pSite != nullptr)
        pSite->RemoveToolBar(this);  // may release this bar: nothing follows
    return 0;
}

BOOL CKitToolBar::SetPosition(int nPosition)
{
    CKitCommandBarSite* pSite = GetSite();
    // Docking and floating are done by the site, so a bar without one refuses, as it does for
    // positions outside barTop to barFloating.
    if (pSite == nullptr || nPosition < barTop || nPosition > barFloating)
        return FALSE;
    const BOOL bDone = nPosition == barFloating ? pSite->FloatBar(this) : pSite->DockBarAt(this, nPosition);
    if (bDone && nPosition == barFloating)
        Relayout();
    // Runs even when the move failed, so a layout already pending is not left waiting.
    pSite->RecalcLayoutIfPending();
    return bDone;
}

// Also called for a window that already exists: creation is then skipped and only the styles and
// owner are switched between docked and floating.
BOOL CKitToolBar::CreateToolBarWindow(CWnd* pParent, BOOL bFloating)
{
    if (GetSafeHwnd() == nullptr) {
        DWORD dwExStyle = 0;
        CKitCommandBarSite* pSite = GetSite();
        CWnd* pFrame = pSite != nullptr ? pSite->GetSiteWindow() : nullptr;
        // Mirrored layout is taken over from the frame, so the bar reads in the same direction as
        // the window it belongs to.
        if (pFrame != nullptr && pFrame->GetSafeHwnd() != nullptr && (pFrame->GetExStyle() & WS_EX_LAYOUTRTL) != 0)
            dwExStyle |= WS_EX_LAYOUTRTL;
        const CPoint ptFloat = m_pDockContext != nullptr ? m_pDockContext->GetFloatingPosition() : CPoint(100, 100);
        // Created with size zero; a later layout gives the window its real extent.
        if (!CreateEx(dwExStyle, kToolBarClass, m_strTitle,
                bFloating ? KIT_TOOLBAR_FLOATING_STYLE : KIT_TOOLBAR_DOCKED_STYLE,
                CRect(ptFloat, CSize(0, 0)), pParent, 0))
            return FALSE;
        ShowWindow(SW_SHOWNA);
    }
    // For a child window GWLP_HWNDPARENT sets the parent, for a popup the owner. The link is
    // therefore cleared first, the style changed next, and the owner set last; in another order
    // the frame would be set as a parent again.
    if (bFloating) {
        ::SetWindowLongPtrW(m_hWnd, GWLP_HWNDPARENT, 0);
        ModifyStyle(WS_CHILD, WS_POPUP | 0x100);
        ::SetWindowLongPtrW(m_hWnd, GWLP_HWNDPARENT,
            reinterpret_cast<LONG_PTR>(pParent != nullptr ? pParent->GetSafeHwnd() : nullptr));
        // A topmost owner would cover an ordinary bar, so the bar becomes topmost as well.
        if (pParent != nullptr && pParent->GetSafeHwnd() != nullptr && (pParent->GetExStyle() & WS_EX_TOPMOST) != 0)
            SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0,
                SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    } else {
        ModifyStyle(WS_POPUP, WS_CHILD);
    }
    return TRUE;
}

// ---- reset and copies ----

void CKitToolBar::ResetToOriginal(BOOL bAskUser)
{
    // Reset applies only to built-in, customizable bars with a bar id; others return silently,
    // without the question.
    if (!m_bBuiltIn || m_nBarID == 0 || !IsCustomizable())
        return;
    if (bAskUser && !ConfirmResetHeld())
        return;
    CKitOriginalControls* pOriginal = m_pControls->GetOriginalControls();
    if (pOriginal != nullptr) {
        m_pControls->RemoveAll();
        for (int i = 0; i < pOriginal->GetCount(); ++i) {
            // Temporary controls are left out of the clones. Without recorded originals the
            // controls come from the resource instead.
            if (!pOriginal->GetAt(i)->IsTemporary())
                m_pControls->AddClone(pOriginal->GetAt(i), -1, TRUE);
        }
    } else {
        LoadToolBarResource(m_nBarID, FALSE);
    }
    CWnd* pSiteWindow = GetSiteWindow();
    if (pSiteWindow != nullptr && pSiteWindow->GetSafeHwnd() != nullptr)
        pSiteWindow->SendMessage(WM_CMDBAR_BARRESET, 0, reinterpret_cast<LPARAM>(this));
    // The idle update goes before Relayout, so that whatever it changes in the controls is
    // included in the new size.
    OnIdleUpdate(TRUE, 0);
    Relayout();
}

BOOL CKitToolBar::ConfirmResetHeld()
{
    // The box runs a loop of its own, whose messages may release the bar: a
    // bar whose last reference went meanwhile is reset no more.
    InternalAddRef();
    const BOOL bConfirmed = ConfirmReset();
    // The release stands first because && would skip it after a refusal and leak the reference. If
    // the box's messages dropped the count from 2 to 1, this release returns 0 and the bar may be
    // gone: the result is FALSE, and neither this method nor its caller may touch members
    // afterwards.
    return InternalRelease() != 0 && bConfirmed;
}

BOOL CKitToolBar::ConfirmReset() const
{
    CString strFormat;
    // The built-in text covers a missing string resource. A replacement must keep exactly one %s,
    // as the title is formatted into it.
    if (!strFormat.LoadString(kIdResetPrompt))
        strFormat = L"Reset the changes made to the '%s' tool bar?";
    CString strPrompt;
    strPrompt.Format(strFormat, static_cast<LPCTSTR>(m_strTitle));
    CKitCommandBarSite* pSite = GetSite();
    CWnd* pFrame = pSite != nullptr ? pSite->GetSiteWindow() : nullptr;
    return ::MessageBoxW(pFrame != nullptr ? pFrame->GetSafeHwnd() : nullptr, strPrompt, m_strTitle,
               MB_OKCANCEL | MB_ICONWARNING) == IDOK;
}

BOOL CKitToolBar::IsStateWorthSaving() const
{
    // With no recorded originals there is nothing to compare with, so a customizable bar is then
    // saved in any case.
    return IsCustomizable() && (m_pControls->GetOriginalControls() == nullptr || m_pControls->IsChanged());
}

void CKitToolBar::CopyFrom(CKitCommandBar* pCommandBar, BOOL bRecursive)
{
    CKitCommandBar::CopyFrom(pCommandBar, bRecursive);
    // The tool-bar flags are copied only from another tool bar. The dock context is not among
    // them: a clone keeps the one its constructor made.
    if (pCommandBar != nullptr && pCommandBar->IsKindOf(RUNTIME_CLASS(CKitToolBar))) {
        auto* pSource = static_cast<CKitToolBar*>(pCommandBar);
        m_bBuiltIn = pSource->m_bBuiltIn;
        m_bTearOff = pSource->m_bTearOff;
        m_bCloseable = pSource->m_bCloseable;
        m_bContextMenuPresent = pSource->m_bContextMenuPresent;
        m_bCustomizeDialogPresent = pSource->m_bCustomizeDialogPresent;
    }
}

CKitCommandBar* CKitToolBar::Clone(BOOL bRecursive)
{
    CKitToolBar* pClone = new CKitToolBar;
    pClone->CopyFrom(this, bRecursive);
    return pClone;
}

// ---- window behaviour ----

LRESULT CKitToolBar::OnSizeParent(WPARAM /*wParam*/, LPARAM lParam)
{
    auto* pLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    if (pLayout == nullptr || (GetStyle() & WS_VISIBLE) == 0)
        return 0;
    DWORD dwMode = 0x4A;
    if ((m_dwBarFlags & 0x40) != 0)
        dwMode |= LM_STRETCH;
    if ((m_dwBarFlags & 0x20) != 0)
        dwMode |= LM_HIDEWRAP;
    // A null hDWP means the frame is only measuring, so nothing may be committed and the window is
    // not moved.
    if (pLayout->hDWP == nullptr)
        dwMode &= ~LM_COMMIT;
    // A reference into the frame's own structure, so each bar shrinks the area left for the next.
    // From 800 x 600, a bar of 300 x 26 takes the top left corner, and the remaining area starts
    // at 26.
    CRect& rcRemaining = *reinterpret_cast<CRect*>(&pLayout->rect);
    const CSize size = CalcDockedSize(rcRemaining.Width(), dwMode, 0);
    const int h = std::min<int>(size.cy, rcRemaining.Height());
    const int w = std::min<int>(size.cx, rcRemaining.Width());
    pLayout->sizeTotal.cy += h;
    pLayout->sizeTotal.cx = std::max<int>(pLayout->sizeTotal.cx, w);
    // Must be computed before the remaining top moves down, or the bar would be placed one height
    // too low.
    const CRect rcBar(rcRemaining.left, rcRemaining.top, rcRemaining.left + w, rcRemaining.top + h);
    rcRemaining.top += h;
    if (pLayout->hDWP != nullptr)
        AfxRepositionWindow(pLayout, m_hWnd, &rcBar);
    Redraw(nullptr, FALSE);
    return 0;
}

LRESULT CKitToolBar::OnNcHitTest(WPARAM /*wParam*/, LPARAM lParam)
{
    if (m_barPosition == barFloating && m_barType != barTypePopup) {
        // The casts through short keep the sign: coordinates are negative on a monitor left of or
        // above the primary one, so 0xFFF6 must read as -10 and not 65526.
        const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        CRect rc;
        GetWindowRect(&rc);
        // Top and bottom are tested before the sides, so a corner sizes the height.
        if (pt.y < rc.top + 3)
            return HTTOP;
        if (pt.y >= rc.bottom - 3)
            return HTBOTTOM;
        if (pt.x < rc.left + 3)
            return HTLEFT;
        if (pt.x >= rc.right - 3)
            return HTRIGHT;
    }
    // Elsewhere as any command bar (context-help mode).
    const CPoint ptScreen(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    return CKitCommandBar::OnNcHitTest(ptScreen);
}

namespace {

// The focus lies in a floating frame of the program (a floating pane).
BOOL IsFocusInFloatingFrame()
{
    for (HWND hWnd = ::GetFocus(); hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        // The permanent lookup finds only windows that have an object of their own and creates no
        // temporary wrappers.
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CPaneFrameWnd)))
            return TRUE;
        // Stops at the first window that is not a child, because GetParent would go on from a
        // popup to its owner and leave the frame the focus is in.
        if ((::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD) == 0)
            break;
    }
    return FALSE;
}

} // namespace

LRESULT CKitToolBar::OnMouseActivate(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    // A click on a bar leaves the activation where it is: with a floating
    // bar, while customizing, and while the operator works in a floating
    // pane of the same application (the frame keeps it active).
    if (m_barPosition == barFloating || IsCustomizeMode())
        return MA_NOACTIVATE;
    if (IsFocusInFloatingFrame() && IsTopLevelOwnerActive(m_hWnd))
        return MA_NOACTIVATE;
    return Default();
}

LRESULT CKitToolBar::OnNcActivate(WPARAM wParam, LPARAM /*lParam*/)
{
    // Activation is not passed to the default handling, which would draw the caption as active;
    // only deactivation goes there.
    if (wParam != FALSE)
        return FALSE;
    return Default();
}

// ---- dragging, docking and floating ----

void CKitToolBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Clicks do not activate a floating bar, so it is raised above the other windows explicitly.
    if (m_barPosition == barFloating)
        SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (m_pControls->HitTest(point) != nullptr) {
        CKitCommandBar::OnLButtonDown(nFlags, point);
        return;
    }
    // A press beside the controls closes open popups first and then starts a drag, given in screen
    // coordinates, if any of the five low bar flags allows it.
    CKitMouseManager::GetInstance()->CloseAllTracked();
    if (m_pDockContext != nullptr && (m_dwBarFlags & 0x1F) != 0) {
        ClientToScreen(&point);
        m_pDockContext->StartDrag(point);
    }
}

void CKitToolBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (m_pControls->HitTest(point) != nullptr) {
        CKitCommandBar::OnLButtonDblClk(nFlags, point);
        return;
    }
    if (m_pDockContext != nullptr)
        m_pDockContext->ToggleDocking();
}

void CKitToolBar::OnRButtonDown(UINT nFlags, CPoint point)
{
    CKitControl* pControl = m_pControls->HitTest(point);
    // The control under the mouse gets the first chance; if it handles the press, no bar menu
    // appears.
    if (pControl != nullptr && pControl->OnRButtonDown(point))
        return;
    CKitCommandBarSite* pSite = GetSite();
    if (pSite == nullptr)
        return;
    if (pSite->IsCustomizeMode()) {
        CKitCommandBar::OnRButtonDown(nFlags, point);
        return;
    }
    // Tracking and highlight are cleared and painted away before the menu opens, so no button
    // stays lit behind it.
    SetTrackingMode(trackingOff, TRUE, FALSE);
    ClearHot();
    Redraw(nullptr, TRUE);
    ClientToScreen(&point);
    pSite->ShowBarsContextMenu(point.x, point.y);
}

void CKitToolBar::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    // The sizing codes from HTLEFT to HTBOTTOMRIGHT are consecutive, so one range test covers all
    // edges and corners.
    if (m_pDockContext == nullptr || nHitTest < HTLEFT || nHitTest > HTBOTTOMRIGHT) {
        CKitCommandBar::OnNcLButtonDown(nHitTest, point);
        return;
    }
    if (CWnd* pTop = GetTopLevelParent())
        pTop->SetForegroundWindow();
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    CKitMouseManager::GetInstance()->CloseAllTracked();
    m_pDockContext->StartResize(static_cast<int>(nHitTest), point);
}

// Empty unless the bar is docked, has the gripper style and may be dragged. The area is the
// leading border, which GetBorders has already widened by the gripper: the left strip on a
// horizontal bar, the top strip on a vertical one.
CRect CKitToolBar::GetGripperRect()
{
    if (m_barPosition < barTop || m_barPosition > barRight || (m_dwStyle & 0x400000) == 0 ||
        m_pDockContext == nullptr || (m_dwBarFlags & 0x1F) == 0)
        return CRect(0, 0, 0, 0);
    CRect rc;
    GetClientRect(&rc);
    const CRect rcBorders = GetBorders();
    if (IsDialogBar()) {
        rc.left += 3;
        rc.right = std::min<int>(rc.right, rcBorders.left);
        rc.bottom = std::min<int>(rc.bottom, rcBorders.top);
    } else if (IsVerticalPosition()) {
        rc.bottom = std::min<int>(rc.bottom, rc.top + rcBorders.top);
    } else {
        rc.right = std::min<int>(rc.right, rc.left + rcBorders.left);
    }
    return rc;
}

BOOL CKitToolBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // The message carries no position, so the pointer is read from the system and converted to
    // client coordinates.
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    return SetCursorAt(pt, pWnd, nHitTest, message);
}

BOOL CKitToolBar::SetCursorAt(CPoint pt, CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest == HTCLIENT && GetGripperRect().PtInRect(pt)) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
        // TRUE ends the cursor handling; otherwise a later handler would replace the shape just
        // set.
        return TRUE;
    }
    return CKitCommandBar::OnSetCursor(pWnd, nHitTest, message);
}

LRESULT CKitToolBar::OnFloatStatus(WPARAM wParam, LPARAM /*lParam*/)
{
    // Worked out before any state changes and returned on every path, even when the bar is docked
    // or hidden.
    const LRESULT lResult = (GetStyle() & 0x100) != 0 && (wParam & 0x40) != 0;
    if (m_barPosition != barFloating || !m_bVisible)
        return lResult;
    const UINT kShow = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    HWND hTop = ::GetAncestor(m_hWnd, GA_ROOTOWNER);
    HWND hForeground = ::GetForegroundWindow();
    // The program counts as active when the foreground window shares this bar's root owner, so
    // working in another floating window of the same frame does not hide the bar.
    const BOOL bTopActive = hForeground != nullptr &&
        (hForeground == hTop || ::GetAncestor(hForeground, GA_ROOTOWNER) == hTop);
    CKitCommandBarSite* pSite = GetSite();
    if (pSite == nullptr || pSite->GetOptions()->bSyncFloatingBars) {
        // This hides the window but leaves m_bVisible alone, which is how the 0x04 branch can
        // bring the bar back later. A bar with m_bVisible off has returned above and is not shown
        // again.
        if ((wParam & 0x08) != 0 && !bTopActive)
            SetWindowPos(nullptr, 0, 0, 0, 0, kShow | SWP_HIDEWINDOW);
        if ((wParam & 0x04) != 0 && !IsWindowVisible() && bTopActive && ::IsWindowVisible(hForeground) &&
            !::IsIconic(hForeground))
            SetWindowPos(nullptr, 0, 0, 0, 0, kShow | SWP_SHOWWINDOW);
    }
    if ((wParam & 0x01) != 0)
        SetWindowPos(nullptr, 0, 0, 0, 0, kShow | SWP_SHOWWINDOW);
    if ((wParam & 0x02) != 0)
        SetWindowPos(nullptr, 0, 0, 0, 0, kShow | SWP_HIDEWINDOW);
    if ((wParam & 0x10) != 0)
        EnableWindow(TRUE);
    if ((wParam & 0x20) != 0)
        EnableWindow(FALSE);
    return lResult;
}

void CKitToolBar::SetDockContext(CKitDockContext* pContext)
{
    // The bar takes ownership and deletes the old context, so passing the current one again must
    // change nothing. Null is allowed and turns the bar into a keyboard item of its parent.
    if (pContext == m_pDockContext)
        return;
    delete m_pDockContext;
    m_pDockContext = pContext;
}

void CKitToolBar::OnSetFocus(CWnd* pOldWnd)
{
    // Only the first previous window is remembered; a later focus message does not overwrite it
    // while one is held.
    if (m_hwndFocus == nullptr && pOldWnd != nullptr)
        m_hwndFocus = pOldWnd->GetSafeHwnd();
    Default();
    // A bar in a dialog takes the keyboard like the dialog's other items.
    if (m_pDockContext == nullptr)
        SetTrackingMode(trackingOn, TRUE, FALSE);
}

int CKitToolBar::OnHookKeyDown(UINT nChar, LPARAM lParam)
{
    // Without a dock context the bar is one of its parent's tab items: Tab
    // moves on to the next (Shift: the previous) one.
    if (nChar == VK_TAB && m_pDockContext == nullptr && GetParent() != nullptr) {
        // The high bit of the key state means the key is down. The search starts from this bar, so
        // its result is the neighbour in tab order.
        const BOOL bPrevious = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
        if (HWND hNext = ::GetNextDlgTabItem(GetParent()->GetSafeHwnd(), m_hWnd, bPrevious))
            ::SetFocus(hNext);
        SetTrackingMode(trackingOff, TRUE, FALSE);
        // Non-zero reports the key as used, so Tab does not reach the base handling as well.
        return 1;
    }
    return CKitCommandBar::OnHookKeyDown(nChar, lParam);
}
