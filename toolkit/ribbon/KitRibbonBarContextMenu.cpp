// KitRibbonBarContextMenu.cpp: the ribbon's context menu of a control (menu
// 9602, or 9601 for the quick-access customize button) with its adjusted
// items, the commands it runs (add to and remove from the quick access bar,
// customize, minimize, the bar above or below the groups), the right button
// on the ribbon and on its popups, switching tabs with the mouse wheel, and
// dropping controls on the ribbon while customizing.
//
// The menu's items notify the site window; the ribbon watches the site
// window (the menu bar's hook) and takes the notifications that come from
// its own popups, so its commands never reach the application.
#include "toolkit/ribbon/KitRibbonBar.h"

#include <cstdlib>

#include "platform/ui/Menu.h"
#include "toolkit/commandbars/CommandBarDefs.h"
#include "toolkit/commandbars/CommandBarServices.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitCommandBarsFrameHook.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControlKinds.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitInputManagers.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/drawing/ResourceManager.h"
#include "toolkit/ribbon/KitRibbonControlTab.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/KitRibbonQuickAccess.h"
#include "toolkit/ribbon/KitRibbonTab.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"

namespace {

// Menu resources and the items the ribbon adjusts.
const UINT kMenuQuickAccess = 9601;
const UINT kMenuControl = 9602;
const int kIdRemoveFromQuickAccess = 9605;
const int kIdAddToQuickAccess = 9606;
const int kIdCustomizeQuickAccess = 9607;
const int kIdQuickAccessBelow = 9608;
const int kIdQuickAccessAbove = 9609;
const int kIdQuickAccessAboveToo = 9610;
const int kIdMinimizeRibbon = 9612;
const UINT kStringCustomize = 9161;
// The ribbon's reserved command ids.
const int kFirstRibbonId = 9601;
const int kLastRibbonId = 9619;
// Ids a menu may carry for the customize and position items.
const int kIdCustomizeAlias = 9616;
const int kIdBelowAlias = 9617;
const int kIdAboveAlias = 9618;

// Item and control flags.
const DWORD kHideGeneric = 0x01;
const DWORD kFlagManualUpdate = 0x08;
const DWORD kFlagNoQuickAccess = 0x10;

void ShowItem(CKitControl* pItem, BOOL bShow)
{
    const DWORD dwHide = pItem->GetHideFlags();
    pItem->SetHideFlags(bShow ? (dwHide & ~kHideGeneric) : (dwHide | kHideGeneric));
}

CKitPopupBar* NewPopupBar(CKitCommandBarSite* pSite)
{
    if (CKitPopupBar* pPopup = CreatePopupBarObject(pSite))
        return pPopup;
    auto* pPopup = new CKitPopupBar();
    pPopup->SetSite(pSite);
    return pPopup;
}

// Whether the control has a picture exactly 16 pixels wide for its icon
// (a larger one alone, which the image manager would scale down, does not
// count).
BOOL HasSixteenPixelImage(const CKitControl* pControl)
{
    const int nIconId = pControl->GetIconId();
    CKitImageManager* pImages = pControl->GetImageManager();
    return nIconId != 0 && pImages != nullptr && pImages->IsIconAvailable(UINT(nIconId), 16);
}

}  // namespace

// ---- building the menu ----

BOOL CKitRibbonBar::CanAddToQuickAccess(CKitControl* pControl) const
{
    if (pControl == nullptr)
        return FALSE;
    if (!m_bAllowQuickAccessDuplicates && m_pQuickAccessControls->FindDuplicate(pControl) != nullptr)
        return FALSE;
    CKitRibbonGroup* pGroup = pControl->GetRibbonGroup();
    if (pGroup != nullptr
        && (pControl == static_cast<CKitControl*>(pGroup->GetControlGroupPopup())
            || pControl == static_cast<CKitControl*>(pGroup->GetControlGroupOption())))
        return pControl->GetId() > 0;
    return (pControl->GetFlags() & kFlagNoQuickAccess) == 0;
}

CKitPopupBar* CKitRibbonBar::CreateControlContextMenu(CKitControl* pControl)
{
    CKitCommandBarSite* pSite = GetSite();
    CWnd* pSiteWindow = GetSiteWindow();
    if (!m_bShowQuickAccess) {
        // The site's own menu, as any tool bar shows it.
        auto* pDefault = pSite != nullptr ? dynamic_cast<CKitPopupBar*>(pSite->GetToolBarContextMenu()) : nullptr;
        if (pDefault == nullptr)
            return nullptr;
        pDefault->InternalAddRef();
        if (pSiteWindow != nullptr && pSiteWindow->GetSafeHwnd() != nullptr)
            pSiteWindow->SendMessage(WM_CMDBAR_CONTEXTMENU, reinterpret_cast<WPARAM>(this),
                reinterpret_cast<LPARAM>(pDefault));
        return pDefault;
    }
    // A gallery inside a popup stands for the control that opened it.
    if (pControl != nullptr && pControl->GetType() == ControlTypeGallery && pControl->GetParent() != nullptr
        && pControl->GetParent()->IsPopupBar()) {
        if (CKitControl* pOwner = static_cast<CKitPopupBar*>(pControl->GetParent())->GetOwnerControl())
            pControl = pOwner;
    }
    if (pControl == nullptr)
        return nullptr;

    const BOOL bCustomizeButton = pControl->GetId() == KIT_ID_RIBBONQUICKACCESSCUSTOMIZE;
    CMenu menu;
    if (!CKitResourceManager::Instance()->LoadMenu(&menu, bCustomizeButton ? kMenuQuickAccess : kMenuControl))
        return nullptr;
    CMenu* pSubMenu = menu.GetSubMenu(0);
    if (pSubMenu == nullptr)
        return nullptr;
    CKitPopupBar* pPopup = NewPopupBar(pSite);
    pPopup->SetOwnerWindow(this);
    pPopup->FillFromMenu(pSubMenu, TRUE);
    CKitControls* pItems = pPopup->GetControls();
    const int nListIndex = std::min(bCustomizeButton ? 0 : 2, pItems->GetCount());
    if (CKitControl* pList = pItems->Add(new CKitControlToolbars(), 0, nullptr, nListIndex, TRUE))
        pList->SetBeginGroup(TRUE);

    // The items follow the control and the ribbon's state; the command-UI
    // update leaves them alone.
    if (m_pContextMenuControl != nullptr)
        m_pContextMenuControl->InternalRelease();
    m_pContextMenuControl = pControl;
    pControl->InternalAddRef();
    const BOOL bOnQuickAccess = IsQuickAccessControl(pControl);
    const BOOL bCanAdd = CanAddToQuickAccess(pControl);
    const BOOL bLocked = ((pControl->GetFlags() & kFlagNoQuickAccess) != 0 && !bCanAdd) || pControl->IsTemporary();
    const BOOL bCustomize = m_bAllowQuickAccessCustomization;
    for (int i = 0; i < pItems->GetCount(); ++i) {
        CKitControl* pItem = pItems->GetAt(i);
        int nId = pItem->GetId();
        if (nId == kIdCustomizeAlias || nId == kIdBelowAlias || nId == kIdAboveAlias) {
            nId = nId == kIdCustomizeAlias ? kIdCustomizeQuickAccess
                : nId == kIdBelowAlias     ? kIdQuickAccessBelow
                                           : kIdQuickAccessAboveToo;
            pItem->SetId(nId);
        }
        switch (nId) {
        case kIdRemoveFromQuickAccess:
            ShowItem(pItem, bOnQuickAccess && !bLocked && bCustomize);
            pItem->SetTag(reinterpret_cast<DWORD_PTR>(pControl));
            break;
        case kIdAddToQuickAccess:
            ShowItem(pItem, !bOnQuickAccess && !bLocked && bCustomize);
            pItem->SetEnabled(bCanAdd);
            pItem->SetTag(reinterpret_cast<DWORD_PTR>(pControl));
            break;
        case kIdCustomizeQuickAccess:
            if (!bCustomize) {
                const BOOL bSiteCustomize = pSite != nullptr && pSite->IsQuickCustomizeAllowed();
                CString strCaption;
                if (bSiteCustomize && CKitResourceManager::Instance()->LoadString(&strCaption, kStringCustomize))
                    pItem->SetCaption(strCaption);
                ShowItem(pItem, bSiteCustomize);
            }
            break;
        case kIdQuickAccessBelow:
            ShowItem(pItem, m_bShowQuickAccess && !m_bShowQuickAccessBelow);
            break;
        case kIdQuickAccessAbove:
        case kIdQuickAccessAboveToo:
            ShowItem(pItem, m_bShowQuickAccess && m_bShowQuickAccessBelow);
            break;
        case kIdMinimizeRibbon:
            ShowItem(pItem, m_bAllowMinimize);
            pItem->SetChecked(m_bMinimized ? 1 : 0);
            pItem->SetEnabled(GetTabCount() > 0);
            break;
        case KIT_ID_RIBBONQUICKACCESSLIST:
        case KIT_ID_RIBBONQUICKACCESSLISTHEADER:
            break;
        default:
            continue;
        }
        pItem->SetFlags(pItem->GetFlags() | kFlagManualUpdate);
    }
    FillQuickAccessCandidates(pPopup);

    if (pSiteWindow != nullptr && pSiteWindow->GetSafeHwnd() != nullptr)
        pSiteWindow->SendMessage(WM_CMDBAR_CONTEXTMENU, reinterpret_cast<WPARAM>(this),
            reinterpret_cast<LPARAM>(pPopup));
    return pPopup;
}

void CKitRibbonBar::ShowContextMenu(CPoint point, CKitControl* pControl)
{
    if (pControl == nullptr)
        return;
    CKitCommandBar* pBar = pControl->GetParent() != nullptr ? pControl->GetParent() : this;
    if (pBar->GetSafeHwnd() != nullptr)
        pBar->ClientToScreen(&point);
    TrackControlContextMenu(point, pControl);
}

void CKitRibbonBar::TrackControlContextMenu(CPoint ptScreen, CKitControl* pControl)
{
    CKitCommandBar* pBar = pControl->GetParent() != nullptr ? pControl->GetParent() : this;
    CPoint point = ptScreen;
    // The control may leave its bar while the menu tracks.
    pControl->InternalAddRef();
    CKitPopupBar* pPopup = CreateControlContextMenu(pControl);
    if (pPopup != nullptr) {
        if (pPopup->GetControls()->GetVisibleCount() > 0) {
            UINT nFlags = TPM_RIGHTBUTTON;
            if (pBar != this)
                nFlags |= TPM_RECURSE;
            CWnd* pOwner = this;
            if (!m_bShowQuickAccess)
                pOwner = GetOwnerWindow() != nullptr ? GetOwnerWindow() : GetSiteWindow();
            // The bar that holds the mouse (a tab or group popup) lets the
            // menu have it while it tracks.
            CKitMouseManager* pMouse = CKitMouseManager::GetInstance();
            const BOOL bUnlocked = pMouse->GetLockCount() > 0;
            if (bUnlocked)
                pMouse->UnlockMouseMove();
            TrackPopupBar(pPopup, nFlags, point.x, point.y, pOwner, nullptr, nullptr);
            if (bUnlocked)
                pMouse->LockMouseMove();
        }
        pPopup->InternalRelease();
    }
    pControl->InternalRelease();
}

void CKitRibbonBar::ShowContextMenuFor(CKitCommandBar* pBar, CPoint point)
{
    if (!m_bShowQuickAccess || pBar == nullptr)
        return;
    if (pBar == m_pControlQuickAccessPopup->GetCommandBar() || pBar == m_pControlQuickAccessMore->GetCommandBar())
        return;
    CPoint ptClient = point;
    if (pBar->GetSafeHwnd() != nullptr)
        pBar->ScreenToClient(&ptClient);
    CKitControl* pControl = pBar->GetControls()->HitTest(ptClient);
    if (pControl == nullptr) {
        // Over a group's caption strip: the group's popup button.
        // (A collapsed group's popup shows its one group without groups to
        // scroll: each bar answers its own group at the point.)
        CKitRibbonScrollableBar* pScrollable = GetRibbonScrollableBar(pBar);
        CKitRibbonGroup* pGroup = pScrollable != nullptr ? pScrollable->HitTestGroup(ptClient) : nullptr;
        if (pGroup != nullptr && pGroup->GetCaptionRect().PtInRect(ptClient))
            pControl = pGroup->GetControlGroupPopup();
    }
    // The other bar's tracking ends (a popup closes, its window goes) and
    // the menu shows where the button was released; the control lives on
    // with the closed popup's bar.
    if (pControl != nullptr)
        pControl->InternalAddRef();
    pBar->SetTrackingMode(trackingOff, TRUE, FALSE);
    if (pControl == nullptr)
        return;
    TrackControlContextMenu(point, pControl);
    pControl->InternalRelease();
}

// ---- the menu's commands ----

BOOL CKitRibbonBar::IsOwnPopup(CKitCommandBar* pBar) const
{
    if (pBar == nullptr || !pBar->IsPopupBar())
        return FALSE;
    CKitCommandBar* pTop = pBar->GetTopLevelBar();
    return pTop == this || pTop->GetOwnerWindow() == this;
}

BOOL CKitRibbonBar::RunContextMenuCommand(int nId, NMKITCONTROL* pNM)
{
    CKitControl* pItem = pNM != nullptr ? pNM->pControl : nullptr;
    auto* pControl = pItem != nullptr ? reinterpret_cast<CKitControl*>(pItem->GetTag()) : nullptr;
    CKitCommandBarSite* pSite = GetSite();
    switch (nId) {
    case kIdAddToQuickAccess: {
        if (pControl == nullptr || pControl != m_pContextMenuControl)
            return TRUE;
        if (pSite != nullptr)
            pSite->CloseAllTracking();
        LockRedraw();
        CKitControl* pCopy = m_pQuickAccessControls->AddClone(pControl, -1, TRUE);
        if (pCopy != nullptr) {
            pCopy->SetBeginGroup(FALSE);
            pCopy->SetHideFlags(pCopy->GetHideFlags() & ~kHideGeneric);
            pCopy->SetFlags(pCopy->GetFlags() & ~kFlagNoQuickAccess);
            const int nType = pCopy->GetType();
            pCopy->SetStyle(nType == ControlTypePopup || nType == ControlTypeGallery ? 2 : 0);
            if (m_nQuickAccessEmptyIconId != -1
                && ((nType >= ControlTypeButton && nType <= ControlTypeSplitButtonPopup) || nType == ControlTypeGallery)
                && !HasSixteenPixelImage(pCopy))
                pCopy->SetIconId(m_nQuickAccessEmptyIconId);
        }
        UnlockRedraw();
        DelayLayout();
        Relayout();
        return TRUE;
    }
    case kIdRemoveFromQuickAccess:
        if (pControl != nullptr && pControl == m_pContextMenuControl && m_pQuickAccessControls->IndexOf(pControl) >= 0) {
            m_pQuickAccessControls->Remove(pControl);
            DelayLayout();
            Relayout();
        }
        return TRUE;
    case kIdCustomizeQuickAccess: {
        if (pSite != nullptr)
            pSite->CloseAllTracking();
        CWnd* pOwner = GetOwnerWindow() != nullptr ? GetOwnerWindow() : GetSiteWindow();
        if (pOwner == nullptr || pOwner->GetSafeHwnd() == nullptr)
            return TRUE;
        // The owner is normally the site window, which the ribbon watches:
        // the request must reach the application, not come back here.
        m_bForwardingCustomize = TRUE;
        const LRESULT lAnswer = pOwner->SendMessage(WM_CMDBAR_CONTROLNOTIFY, static_cast<WPARAM>(nId),
            reinterpret_cast<LPARAM>(pNM));
        m_bForwardingCustomize = FALSE;
        if (lAnswer == 0)
            pOwner->SendMessage(WM_COMMAND, static_cast<WPARAM>(nId), 0);
        return TRUE;
    }
    case kIdMinimizeRibbon:
        SetRibbonMinimized(!m_bMinimized);
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT CKitRibbonBar::OnControlNotify(WPARAM wParam, LPARAM lParam)
{
    const int nId = static_cast<int>(wParam);
    auto* pNM = reinterpret_cast<NMKITCONTROL*>(lParam);
    if (RunContextMenuCommand(nId, pNM))
        return 1;
    if (nId >= 9000 && nId <= 10000)
        return 0;
    // An application command of a popup owned by the ribbon: the popup
    // closes and the site window runs it.
    if (pNM != nullptr && pNM->pControl != nullptr && pNM->pControl->GetParent() != nullptr)
        pNM->pControl->GetParent()->GetTopLevelBar()->ExitTracking();
    CWnd* pSiteWindow = GetSiteWindow();
    if (pSiteWindow != nullptr && pSiteWindow != this && pSiteWindow->GetSafeHwnd() != nullptr
        && pSiteWindow->SendMessage(WM_CMDBAR_CONTROLNOTIFY, wParam, lParam) == 0)
        pSiteWindow->SendMessage(WM_COMMAND, wParam, 0);
    return 1;
}

void CKitRibbonBar::OnQuickAccessPosition(UINT nId)
{
    SetQuickAccessBelow(nId == static_cast<UINT>(kIdQuickAccessBelow));
}

void CKitRibbonBar::SetQuickAccessBelow(BOOL bBelow)
{
    m_bShowQuickAccessBelow = bBelow;
    DelayLayout();
    Relayout();
    // The caption band changed height: the frame drawn around it follows.
    if (CKitCommandBarsFrameHook* pHook = GetFrameHook()) {
        if (pHook->IsDwmEnabled()) {
            UpdateWindow();
            pHook->RecalcFrameLayout();
        } else if (::IsWindow(pHook->GetSiteHwnd())) {
            ::SendMessageW(pHook->GetSiteHwnd(), WM_NCPAINT, 0, 0);
        }
    }
}

// ---- the right button ----

void CKitRibbonBar::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (IsCustomizeMode()) {
        CKitMenuBar::OnRButtonDown(nFlags, point);
        return;
    }
    if (IsTrackingMode())
        SetTrackingMode(trackingOff, TRUE, FALSE);
    if (HitTestCaption(point) != 0)
        return;
    if (CKitControl* pControl = m_pControls->HitTest(point))
        pControl->OnRButtonDown(point);
}

void CKitRibbonBar::OnRButtonUp(UINT nFlags, CPoint point)
{
    // On the caption band: the frame's system menu.
    if (OnCaptionRButtonUp(point))
        return;
    if (IsCustomizeMode())
        return;
    if (CKitControl* pControl = m_pControls->HitTest(point)) {
        CWnd* pSiteWindow = GetSiteWindow();
        POINT pt = point;
        if (pSiteWindow != nullptr && pSiteWindow->GetSafeHwnd() != nullptr
            && pSiteWindow->SendMessage(WM_CMDBAR_CONTROLRBUTTONUP, reinterpret_cast<WPARAM>(&pt),
                   reinterpret_cast<LPARAM>(pControl)) == 1)
            return;
        if (pControl->OnRButtonUp(point))
            return;
        ShowContextMenu(point, pControl);
        return;
    }
    // Over a group's caption strip: the menu of the group's popup button.
    CKitRibbonTab* pSelected = GetSelectedTab();
    CKitRibbonGroup* pGroup = pSelected != nullptr && AreGroupsShown() ? pSelected->GetGroups()->HitTest(point) : nullptr;
    CKitRibbonPaintManager* pRibbon = GetRibbonPaintManager();
    if (pGroup != nullptr && pRibbon != nullptr) {
        CRect rcStrip = pGroup->GetRect();
        rcStrip.top = rcStrip.bottom - pRibbon->GetGroupCaptionHeight();
        if (rcStrip.PtInRect(point)) {
            ShowContextMenu(point, pGroup->GetControlGroupPopup());
            return;
        }
    }
    if (!m_rcQuickAccess.PtInRect(point)) {
        CWnd::OnRButtonUp(nFlags, point);
        return;
    }
    ShowContextMenu(point, m_pControlTab);
}

// ---- the mouse wheel ----

void CKitRibbonBar::NavigateTabs(BOOL bForward)
{
    m_pControlTab->OnKeyDown(m_hWnd, bForward ? VK_RIGHT : VK_LEFT);
}

BOOL CKitRibbonBar::OnWheelOverBar(int nForward)
{
    if (GetSafeHwnd() == nullptr)
        return FALSE;
    CPoint ptCursor;
    ::GetCursorPos(&ptCursor);
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    if (!rcWindow.PtInRect(ptCursor))
        return FALSE;
    const HWND hUnder = ::WindowFromPoint(ptCursor);
    if (hUnder != m_hWnd && !::IsChild(m_hWnd, hUnder))
        return FALSE;
    CWnd* pSiteWindow = GetSiteWindow();
    if (pSiteWindow != nullptr && pSiteWindow->GetSafeHwnd() != nullptr && !pSiteWindow->IsWindowEnabled())
        return FALSE;
    NavigateTabs(nForward != 0);
    return TRUE;
}

BOOL CKitRibbonBar::OnWheel(short zDelta)
{
    if (!IsTrackingMode())
        return OnWheelOverBar(zDelta < 1);
    CKitCommandBarSite* pSite = GetSite();
    const BOOL bTips = pSite != nullptr && pSite->GetKeyboardTipBar() != nullptr && !pSite->GetKeyboardTips().empty();
    if (GetPopupedIndex() != -1 || bTips)
        return FALSE;
    NavigateTabs(zDelta < 1);
    return TRUE;
}

BOOL CKitRibbonBar::OnMouseWheel(UINT /*nFlags*/, short zDelta, CPoint /*pt*/)
{
    return OnWheel(zDelta);
}

// ---- the watched site window and the tracking hook ----

int CKitRibbonBar::OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult)
{
    const BOOL bSiteWindow = hWnd != nullptr && GetSiteWindow() != nullptr && hWnd == GetSiteWindow()->GetSafeHwnd();
    if (bSiteWindow && nMessage == WM_CMDBAR_CONTROLNOTIFY && !m_bForwardingCustomize) {
        auto* pNM = reinterpret_cast<NMKITCONTROL*>(lParam);
        const int nId = static_cast<int>(wParam);
        if (pNM != nullptr && pNM->pControl != nullptr && IsOwnPopup(pNM->pControl->GetParent())) {
            if (RunContextMenuCommand(nId, pNM)) {
                lResult = 1;
                return 1;
            }
            // The ribbon's other commands (the position of the bar) are
            // not the application's: unanswered, they come back as commands.
            if (nId >= kFirstRibbonId && nId <= kLastRibbonId) {
                lResult = 0;
                return 1;
            }
        }
    }
    if (bSiteWindow && nMessage == WM_COMMAND && HIWORD(wParam) == 0 && lParam == 0
        && LOWORD(wParam) >= kIdQuickAccessBelow && LOWORD(wParam) <= kIdQuickAccessAboveToo) {
        OnQuickAccessPosition(LOWORD(wParam));
        lResult = 0;
        return 1;
    }
    if ((hWnd == nullptr || bSiteWindow) && nMessage == WM_MOUSEWHEEL && GetSafeHwnd() != nullptr
        && OnWheel(GET_WHEEL_DELTA_WPARAM(wParam))) {
        lResult = 0;
        return 1;
    }
    if ((hWnd == nullptr || bSiteWindow) && IsTrackingMode()) {
        if (nMessage == WM_CONTEXTMENU && lParam == -1) {
            // From the keyboard: the hot control's menu at its top-left.
            if (CKitControl* pHot = GetControl(GetHotIndex()))
                ShowContextMenu(pHot->GetRect().TopLeft(), pHot);
            lResult = 0;
            return 1;
        }
        if (hWnd == nullptr && nMessage == WM_KEYDOWN && wParam == VK_F10) {
            SetTrackingMode(trackingOff, TRUE, FALSE);
            return 1;
        }
    }
    return CKitMenuBar::OnHookMessage(hWnd, nMessage, wParam, lParam, lResult);
}

// ---- dropping controls while customizing ----

void CKitRibbonBar::FindDropIndex(CKitControl* pDataObject, CPoint point, CRect& rcMark, int& nDropIndex,
    BOOL& bDropAfter)
{
    if (m_pControls->HitTest(point) == nullptr) {
        // On a group of the selected tab: before the group's option button.
        CKitRibbonTab* pSelected = GetSelectedTab();
        CKitRibbonGroup* pGroup = m_bCustomizable && pSelected != nullptr && AreGroupsShown()
            ? pSelected->GetGroups()->HitTest(point) : nullptr;
        if (pGroup != nullptr && pGroup->GetControlGroupOption() != nullptr) {
            const CRect rc = pGroup->GetRect();
            rcMark.SetRect(rc.left + 2, rc.top + 2, rc.left + 8, rc.top + 22);
            nDropIndex = pGroup->GetControlGroupOption()->GetIndex();
            bDropAfter = FALSE;
            m_bVerticalMarker = FALSE;
            return;
        }
    }
    // Elsewhere the nearest control takes it, as on any bar, so that a
    // point just beside a control still finds it.
    CKitCommandBar::FindDropIndex(pDataObject, point, rcMark, nDropIndex, bDropAfter);
    // Neither the system button nor the quick access bar takes drops.
    CKitControl* pFound = GetControl(nDropIndex);
    if (pFound != nullptr && (pFound == m_pControlSystemButton || IsQuickAccessControl(pFound))) {
        rcMark.SetRectEmpty();
        nDropIndex = -1;
        bDropAfter = FALSE;
    }
}

void CKitRibbonBar::OnCustomizeDrop(CKitControl* pDataObject, DWORD& dropEffect, CPoint ptDrop, CPoint ptDrag)
{
    CKitCommandBarSite* pSite = GetSite();
    if (pSite == nullptr || pDataObject == nullptr)
        return;
    CRect rcMark;
    int nIndex = -1;
    BOOL bAfter = FALSE;
    FindDropIndex(pDataObject, ptDrop, rcMark, nIndex, bAfter);
    CKitControl* pTarget = GetControl(nIndex);
    DWORD dwOffered = DROPEFFECT_MOVE;
    if (pTarget == nullptr || !pDataObject->IsCustomizeDragOverAvail(this, ptDrop, &dwOffered)) {
        // A refused place, or a control that may not go onto the ribbon:
        // nothing is inserted.
        dropEffect = 0;
    } else if (pTarget == pDataObject) {
        if (std::abs(ptDrop.x - ptDrag.x) > 4 || std::abs(ptDrop.y - ptDrag.y) > 4)
            pDataObject->SetBeginGroup(bAfter && nIndex != 0);
        dropEffect = 5;
    } else {
        SetPopupedIndex(-1);
        ClearHot();
        BOOL bBeginGroup = FALSE;
        if (!bAfter && pTarget->GetBeginGroup()) {
            bBeginGroup = TRUE;
            pTarget->SetBeginGroup(FALSE);
        }
        CKitControl* pCopy = nullptr;
        if (CKitRibbonGroup* pGroup = pTarget->GetRibbonGroup()) {
            int nPosition = pGroup->GetControlPosition(pTarget);
            if (nPosition < 0)
                nPosition = pGroup->GetCount();  // the option button: the group's end
            else if (bAfter)
                ++nPosition;
            pCopy = pGroup->InsertControl(pDataObject, nPosition);
        } else {
            pCopy = m_pControls->AddClone(pDataObject, bAfter ? nIndex + 1 : nIndex, TRUE);
        }
        if (pCopy != nullptr) {
            pCopy->SetBeginGroup(bBeginGroup);
            pSite->SetCustomizeSelection(pCopy);
            if (bAfter && pTarget == m_pControlTab)
                pCopy->SetFlags(pCopy->GetFlags() | 0x01);
        }
    }
    DelayLayout();
    Relayout();
    m_rcMarker.SetRectEmpty();
    Redraw();
}
