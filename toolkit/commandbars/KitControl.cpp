// KitControl.cpp: the control base — texts, states, icon choice, captions and
// prompts, execution and site notification, selection, copying and
// comparison — and the actions a site shares among controls.
#include "toolkit/commandbars/KitControl.h"

#include <algorithm>

#include "platform/ui/Wnd.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitCustomizeDragManager.h"
#include "toolkit/commandbars/KitInputManagers.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/drawing/ResourceManager.h"
#include "toolkit/drawing/SystemServices.h"

IMPLEMENT_KIT_CONTROL(CKitControl, CCmdTarget)
IMPLEMENT_DYNAMIC(CKitControlAction, CCmdTarget)

namespace {
// Hide bits that only say where the control is now; a copy drops them.
const DWORD kTransientHideFlags = HideFlagWrap | HideFlagOrientation | HideFlagScroll | HideFlagRarelyUsed;

// Loads a string of the toolkit's modules; FALSE when there is none.
BOOL LoadPromptString(int nId, CString* pText)
{
    if (nId <= 0 || nId > 0xFFFF)
        return FALSE;
    return CKitResourceManager::Instance()->LoadString(pText, static_cast<UINT>(nId)) && !pText->IsEmpty();
}
} // namespace

int AFXAPI SplitPrompt(const CString& strPrompt, CString parts[4])
{
    int count = 0, start = 0;
    while (count < 4) {
        int next = strPrompt.Find(L'\n', start);
        if (next < 0) {
            parts[count++] = strPrompt.Mid(start);
            break;
        }
        parts[count++] = strPrompt.Mid(start, next - start);
        start = next + 1;
    }
    for (int i = count; i < 4; ++i)
        parts[i].Empty();
    return count;
}

CKitControl::CKitControl()
    : m_nTag(0), m_nIndex(0), m_nId(0), m_nIconId(0), m_nHelpId(0), m_nCustomIconId(0), m_bWrap(FALSE),
      m_bBeginGroup(FALSE), m_bEnabled(TRUE), m_bChecked(FALSE), m_nSelected(0), m_nPressed(0),
      m_bTemporary(FALSE), m_rcRow(0, 0, 0, 0), m_rcControl(0, 0, 0, 0), m_dwHideFlags(0), m_dwFlags(0),
      m_pControls(nullptr), m_controlType(0), m_pParent(nullptr), m_bRarelyUsed(FALSE), m_bDefaultItem(FALSE),
      m_nStyle(ButtonStyleAutomatic), m_nCustomStyle(-1), m_nContainerStyle(0), m_bCloseSubMenuOnClick(TRUE),
      m_pRibbonGroup(nullptr), m_pAction(nullptr), m_nWidth(0), m_nHeight(0), m_nExecuteOnPressInterval(0),
      m_szIcon(0, 0)
{
}

CKitControl::~CKitControl()
{
    if (m_pAction != nullptr)
        m_pAction->RemoveControl(this);
    m_pAction = nullptr;
}

// ---- texts ----

CString CKitControl::GetCaption() const
{
    if (!m_strCustomCaption.IsEmpty())
        return m_strCustomCaption;
    if (!m_strCaption.IsEmpty())
        return m_strCaption;
    if (m_pAction != nullptr)
        return !m_pAction->GetCaption().IsEmpty() ? m_pAction->GetCaption() : m_pAction->GetTooltip();
    return CString();
}

CString CKitControl::GetDescription() const
{
    if (!m_strDescriptionText.IsEmpty())
        return m_strDescriptionText;
    return m_pAction != nullptr ? m_pAction->GetDescription() : CString();
}

CString CKitControl::GetTooltip() const
{
    if (!m_strTooltipText.IsEmpty())
        return m_strTooltipText;
    return m_pAction != nullptr ? m_pAction->GetTooltip() : CString();
}

CString CKitControl::GetShortcutText() const
{
    if (!m_strShortcutText.IsEmpty())
        return m_strShortcutText;
    if (m_pAction != nullptr && !m_pAction->GetShortcutText().IsEmpty())
        return m_pAction->GetShortcutText();
    return m_strShortcutTextAuto;
}

CString CKitControl::GetKeyboardTip() const
{
    if (!m_strKeyboardTip.IsEmpty())
        return m_strKeyboardTip;
    return m_pAction != nullptr ? m_pAction->GetKeyboardTip() : CString();
}

void CKitControl::SetCaption(LPCTSTR lpszCaption)
{
    CString strCaption(lpszCaption != nullptr ? lpszCaption : L"");
    BOOL bShortcutChanged = FALSE;
    int nTab = strCaption.Find(L'\t');
    if (nTab >= 0) {
        CString strShortcut = strCaption.Mid(nTab + 1);
        if (strShortcut.Compare(m_strShortcutTextAuto) != 0) {
            m_strShortcutTextAuto = strShortcut;
            bShortcutChanged = TRUE;
        }
        strCaption = strCaption.Left(nTab);
    }
    if (strCaption.Compare(m_strCaption) != 0) {
        m_strCaption = strCaption;
        OnCaptionChanged();
        DelayLayout();
    } else if (bShortcutChanged) {
        DelayLayout();
    }
}

void CKitControl::SetCaption(UINT nIDString)
{
    CString strText;
    if (strText.LoadString(nIDString))
        SetCaption(strText);
}

void CKitControl::SetId(int nId)
{
    if (nId == m_nId)
        return;
    CString strPrompt;
    if (LoadPromptString(nId, &strPrompt))
        SetPrompt(strPrompt);
    m_nId = nId;
}

void CKitControl::SetPrompt(LPCTSTR lpszPrompt)
{
    if (lpszPrompt == nullptr || *lpszPrompt == 0)
        return;
    CString strPrompt(lpszPrompt);
    CString parts[4];
    SplitPrompt(strPrompt, parts);
    if (strPrompt.Find(L'\n') >= 0) {
        m_strTooltipText = parts[1];
        m_strDescriptionText = parts[0];
    } else {
        m_strTooltipText = m_strDescriptionText = strPrompt;
    }
    if (m_strCaption.IsEmpty()) {
        if (!parts[2].IsEmpty()) {
            m_strCaption = parts[2];
        } else {
            m_strCaption = m_strTooltipText;
            OnCaptionChanged();
        }
    }
    if (m_strKeyboardTip.IsEmpty())
        m_strKeyboardTip = parts[3];
}

// ---- states ----

void CKitControl::SetBeginGroup(BOOL bBeginGroup)
{
    if (m_bBeginGroup != bBeginGroup) {
        m_bBeginGroup = bBeginGroup;
        DelayLayout();
    }
}

void CKitControl::SetEnabled(BOOL bEnabled)
{
    if (m_bEnabled != bEnabled) {
        m_bEnabled = bEnabled;
        OnEnabledChanged();
        RedrawParent(TRUE);
    }
}

void CKitControl::SetChecked(int nChecked)
{
    if (m_bChecked != nChecked) {
        m_bChecked = nChecked;
        RedrawParent(TRUE);
    }
}

int CKitControl::GetEnabled() const
{
    if (m_pParent != nullptr) {
        int nOverride = m_pParent->GetEnabledOverride(this);
        if (nOverride != -1)
            return nOverride;
    }
    if (m_bEnabled != -1)
        return m_bEnabled;
    if (m_pAction != nullptr) {
        CKitCommandBarSite* pSite = m_pControls != nullptr ? m_pControls->GetSite() : nullptr;
        if (pSite != nullptr && pSite->IsCustomizeMode())
            return TRUE;
        return m_pAction->GetEnabled();
    }
    return -1;
}

int CKitControl::GetChecked() const
{
    if (m_bChecked == -1 && m_pAction != nullptr)
        return m_pAction->GetChecked();
    return m_bChecked;
}

BOOL CKitControl::IsVisible(DWORD dwSkipFlags) const
{
    if (m_pAction != nullptr && !m_pAction->IsVisible())
        return FALSE;
    return (m_dwHideFlags & ~dwSkipFlags) == 0;
}

void CKitControl::SetVisible(BOOL bVisible)
{
    DWORD dwFlags = bVisible ? (m_dwHideFlags & ~HideFlagGeneric) : (m_dwHideFlags | HideFlagGeneric);
    if (dwFlags != m_dwHideFlags) {
        m_dwHideFlags = dwFlags;
        DelayLayout();
    }
}

void CKitControl::SetRarelyUsed(BOOL bRarelyUsed)
{
    m_bRarelyUsed = bRarelyUsed;
    if (!bRarelyUsed)
        m_dwHideFlags &= ~HideFlagRarelyUsed;
}

void CKitControl::SetDefaultItem(BOOL bDefault)
{
    if (m_bDefaultItem != bDefault) {
        m_bDefaultItem = bDefault;
        DelayLayout();
    }
}

void CKitControl::SetWidth(int nWidth)
{
    if (m_nWidth != nWidth) {
        m_nWidth = nWidth;
        DelayLayout();
    }
}

void CKitControl::SetHeight(int nHeight)
{
    if (m_nHeight != nHeight) {
        m_nHeight = nHeight;
        DelayLayout();
    }
}

int CKitControl::GetStyle() const
{
    if (m_nCustomStyle != -1)
        return m_nCustomStyle;
    if (m_nStyle != ButtonStyleAutomatic)
        return m_nStyle;
    if (m_nContainerStyle != 0)
        return m_nContainerStyle;
    return m_pParent != nullptr ? m_pParent->GetDefaultButtonStyle() : ButtonStyleAutomatic;
}

CSize CKitControl::GetButtonSize() const
{
    return m_pParent != nullptr ? m_pParent->GetButtonSize() : CSize(22, 22);
}

CSize CKitControl::GetIconSize() const
{
    if (m_szIcon.cx != 0 || m_szIcon.cy != 0)
        return m_szIcon;
    return m_pParent != nullptr ? m_pParent->GetIconSize() : CSize(16, 16);
}

// ---- icons ----

int CKitControl::GetIconId() const
{
    if (m_nCustomIconId != 0)
        return m_nCustomIconId;
    if (m_nIconId > 0)
        return m_nIconId;
    if (m_pAction != nullptr)
        return m_pAction->GetIconId() > 0 ? m_pAction->GetIconId() : m_pAction->GetId();
    return m_nId;
}

CKitImageManagerIcon* CKitControl::GetImage(int nWidth) const
{
    if (m_nCustomIconId == 0 && m_nIconId <= 0) {
        const int nFallback = m_pAction != nullptr ? (m_pAction->GetIconId() > 0 ? m_pAction->GetIconId()
                                                                                 : m_pAction->GetId())
                                                   : m_nId;
        if (nFallback == 0)
            return nullptr;
    }
    CKitImageManager* pImageManager = GetImageManager();
    if (pImageManager == nullptr)
        return nullptr;
    return pImageManager->GetImage(static_cast<UINT>(GetIconId()), nWidth);
}

BOOL CKitControl::IsCaptionVisible() const
{
    if (m_pParent != nullptr && m_pParent->GetType() == barTypePopup)
        return TRUE;
    if (GetCaption().IsEmpty())
        return FALSE;
    switch (GetStyle()) {
    case ButtonStyleCaption:
    case ButtonStyleIconAndCaption:
    case ButtonStyleIconAndCaptionBelow:
        return TRUE;
    case ButtonStyleIcon:
        return FALSE;
    default:
        break;
    }
    switch (m_controlType) {
    case ControlTypeButton:
    case ControlTypeButtonPopup:
    case ControlTypeSplitButtonPopup:
        return GetImage(0) == nullptr;
    case ControlTypePopup:
    case ControlTypeLabel:
    case ControlTypeCheckBox:
    case ControlTypeRadioButton:
        return TRUE;
    default:
        return FALSE;
    }
}

// ---- the bar around the control ----

CKitPaintManager* CKitControl::GetPaintManager() const
{
    if (m_pParent != nullptr)
        return m_pParent->GetPaintManager();
    if (m_pControls != nullptr && m_pControls->GetSite() != nullptr)
        return m_pControls->GetSite()->GetPaintManager();
    return GetGlobalPaintManager();
}

CKitImageManager* CKitControl::GetImageManager() const
{
    if (m_pParent != nullptr)
        return m_pParent->GetImageManager();
    if (m_pControls != nullptr && m_pControls->GetSite() != nullptr)
        return m_pControls->GetSite()->GetImageManager();
    return CKitImageManager::Instance();
}

void CKitControl::RedrawParent(BOOL bAnimate)
{
    if (IsVisible(0) && m_pParent != nullptr)
        m_pParent->Redraw(m_rcControl, bAnimate);
}

void CKitControl::DelayLayout()
{
    if (m_pParent != nullptr)
        m_pParent->DelayLayout();
}

BOOL CKitControl::IsCursorOver() const
{
    if (m_pParent == nullptr || m_pParent->GetSafeHwnd() == nullptr)
        return FALSE;
    CPoint pt;
    ::GetCursorPos(&pt);
    m_pParent->ScreenToClient(&pt);
    return m_rcControl.PtInRect(pt);
}

BOOL CKitControl::IsCustomizeMode() const
{
    return m_pParent != nullptr ? m_pParent->IsCustomizeMode() : FALSE;
}

CSize CKitControl::GetSize(CDC* pDC)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    return pPaintManager != nullptr ? pPaintManager->DrawControl(pDC, this, FALSE) : CSize(0, 0);
}

void CKitControl::Draw(CDC* pDC)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    if (pPaintManager != nullptr)
        pPaintManager->DrawControl(pDC, this, TRUE);
}

// ---- execution ----

LRESULT CKitControl::NotifySite(int nCode)
{
    NMKITCONTROL nm = {};
    return NotifySite(nullptr, nCode, &nm);
}

LRESULT CKitControl::NotifySite(int nCode, NMKITCONTROL* pNM)
{
    return NotifySite(nullptr, nCode, pNM);
}

LRESULT CKitControl::NotifySite(CWnd* pSite, int nCode, NMKITCONTROL* pNM)
{
    if (pSite == nullptr && m_pParent != nullptr)
        pSite = m_pParent->GetSiteWindow();
    if (pSite == nullptr || pSite->GetSafeHwnd() == nullptr)
        return 0;
    pNM->hdr.hwndFrom = nullptr;
    pNM->hdr.idFrom = static_cast<UINT_PTR>(m_nId);
    pNM->hdr.code = static_cast<UINT>(nCode);
    pNM->pControl = this;
    LRESULT lResult = pSite->SendMessage(WM_CMDBAR_CONTROLNOTIFY, static_cast<WPARAM>(m_nId),
        reinterpret_cast<LPARAM>(pNM));
    if (lResult != 0 || m_pParent == nullptr)
        return lResult;
    AFX_NOTIFY notify;
    LRESULT lRouted = 0;
    notify.pResult = &lRouted;
    notify.pNMHDR = &pNM->hdr;
    if (pSite->OnCmdMsg(static_cast<UINT>(m_nId), static_cast<int>(MAKELONG(nCode & 0xFFFF, WM_NOTIFY)),
            &notify, nullptr))
        return lRouted;
    return 0;
}

void CKitControl::OnExecute()
{
    CMenuSoundPlayer::Instance().PlaySound(1);
    m_nPressed = (m_pParent != nullptr && m_pParent->GetPosition() == barPopup) ? 0 : 2;

    CKitCommandBar* pTopLevel = m_pParent != nullptr ? m_pParent->GetTopLevelBar() : nullptr;
    CWnd* pSiteWindow = m_pParent != nullptr ? m_pParent->GetSiteWindow() : nullptr;
    CKitCommandBarSite* pSite = m_pParent != nullptr ? m_pParent->GetSite() : nullptr;

    if (pSite != nullptr) {
        if (m_nId != 0)
            pSite->MarkCommandUsed(static_cast<UINT>(m_nId));
        if (m_pParent->IsPopupBar()) {
            CKitCommandBar* pOwnerBar = m_pParent->GetParentCommandBar();
            CKitControl* pOwner = pOwnerBar != nullptr ? pOwnerBar->GetControl(pOwnerBar->GetPopupedIndex()) : nullptr;
            if (pOwner != nullptr && pOwner->GetId() != 0)
                pSite->MarkCommandUsed(static_cast<UINT>(pOwner->GetId()));
        }
    }

    auto closeTracking = [&]() {
        if (pTopLevel != nullptr && pTopLevel->IsRecursivePopup())
            pTopLevel->ExitTracking();
        else if (pSite != nullptr)
            pSite->CloseAllTracking();
        else
            CKitMouseManager::GetInstance()->CloseAllTracked();  // every menu of the thread, as a site would
    };

    if (pTopLevel != nullptr && pTopLevel->GetReturnCmdSlot() != nullptr) {
        // Closing the menus may remove this control (a handler of the
        // closed popup may empty it): the id is read first.
        int* pSlot = pTopLevel->GetReturnCmdSlot();
        const int nId = m_nId;
        closeTracking();
        *pSlot = nId;
        return;
    }

    InternalAddRef();
    if (m_bCloseSubMenuOnClick)
        closeTracking();
    if (m_nId != 0) {
        NMKITCONTROL nm = {};
        if (NotifySite(pSiteWindow, ControlNotifyExecute, &nm) == 0 && pSiteWindow != nullptr &&
            pSiteWindow->GetSafeHwnd() != nullptr)
            pSiteWindow->SendMessage(WM_COMMAND, static_cast<WPARAM>(m_nId), 0);
    }
    if ((!m_bCloseSubMenuOnClick || m_nPressed != 0) && m_pParent != nullptr) {
        m_nPressed = 0;
        m_pParent->OnIdleUpdate(TRUE, 0);
        RedrawParent(TRUE);
    }
    InternalRelease();
}

BOOL CKitControl::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (nCode == -2 && nID == 1) {
        RedrawParent(FALSE);
        return TRUE;
    }
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- mouse and selection ----

void CKitControl::OnLButtonDown(CPoint point)
{
    if (IsCustomizeMode() && !IsCustomizeDragAllowed())
        return;
    OnClick(FALSE, point);
}

BOOL CKitControl::OnLButtonDblClk(CPoint point)
{
    OnClick(FALSE, point);
    return TRUE;
}

void CKitControl::OnMouseHover()
{
    if (m_pParent == nullptr)
        return;
    const BOOL bHadPopup = m_pParent->GetPopupedIndex() != -1;
    m_pParent->SetPopupedIndex(-1);
    if (bHadPopup && m_pParent->IsPopupBar() && m_pParent->GetTrackingMode() != 5)
        m_pParent->SetTrackingMode(TRUE, FALSE, FALSE);
}

BOOL CKitControl::OnSetSelected(int bSelected)
{
    if (bSelected == m_nSelected)
        return FALSE;
    if ((bSelected == 2 || bSelected == 3) && m_pParent != nullptr && m_pParent->GetPopupedIndex() != m_nIndex)
        m_pParent->SetPopupedIndex(-1);
    const int nOld = m_nSelected;
    m_nSelected = bSelected;
    (void)nOld;
    if (m_pParent != nullptr)
        m_pParent->OnControlSelected(bSelected != 0, this);
    if (!GetEnabled() && (bSelected == 1 || bSelected == 4 || bSelected == 5))
        return TRUE;
    RedrawParent(bSelected == 0);
    return TRUE;
}

BOOL CKitControl::IsCustomizeDragAllowed() const
{
    if (m_pParent != nullptr && m_pParent->IsCustomizable() && (m_dwFlags & ControlFlagNoMovable) == 0)
        return TRUE;
    CKitCommandBarSite* pSite = m_pParent != nullptr ? m_pParent->GetSite() : nullptr;
    return pSite != nullptr && pSite->GetOptions()->bCustomizeNonCustomizable;
}

// ---- customization ----

void CKitControl::OnCustomizeMouseDown(CPoint point)
{
    if (m_pParent == nullptr)
        return;
    if (m_pParent->GetPopupedIndex() != m_nIndex) {
        m_pParent->SetPopupedIndex(-1);
        m_pParent->ClearHot();
    }
    CKitCommandBarSite* pSite = m_pParent->GetSite();
    if (pSite == nullptr)
        return;
    if (pSite->GetCustomizeSelection() == this && IsCustomizeResizable() && CustomizeStartResize(point))
        return;
    pSite->SetCustomizeSelection(this);
    // The drop may copy the control into its own bar, and taking it out
    // releases the collection's reference: both stay alive until the end.
    CKitCommandBar* pParent = m_pParent;
    pParent->InternalAddRef();
    InternalAddRef();
    if ((m_dwFlags & ControlFlagNoMovable) == 0 && pSite->GetDragManager() != nullptr) {
        const int nResult = pSite->GetDragManager()->DoDrag(this, FALSE);
        if (nResult == CKitCustomizeDragManager::dragNone || nResult == CKitCustomizeDragManager::dragMoved)
            RemoveAfterCustomizeDrag(pParent, pSite);
    }
    if (CKitControl* pSelected = pSite->GetCustomizeSelection())
        pSelected->RedrawParent(FALSE);
    InternalRelease();  // this control may be gone now
    pParent->InternalRelease();
}

void CKitControl::RemoveAfterCustomizeDrag(CKitCommandBar* pParent, CKitCommandBarSite* pSite)
{
    // Moved elsewhere, or dragged off every bar: the control leaves its bar,
    // and its group separator stays where it was.
    pParent->SetPopupedIndex(-1);
    pParent->ClearHot();
    if (pSite->GetCustomizeSelection() == this)
        pSite->SetCustomizeSelection(nullptr);
    CKitControls* pControls = m_pControls;
    if (pControls == nullptr)
        return;
    CKitControl* pNext = pControls->GetAt(m_nIndex + 1);
    if (pNext != nullptr && m_bBeginGroup)
        pNext->SetBeginGroup(TRUE);
    if (pNext != nullptr && m_nIndex == 0)
        pNext->SetBeginGroup(FALSE);
    pControls->Remove(this);
    pParent->Relayout();
}

namespace {
// The 2-pixel inverted frame that shows the new rectangle while resizing.
void InvertResizeFrame(HDC hdc, const CRect& rc)
{
    const RECT bands[4] = {{rc.left, rc.top, rc.right, rc.top + 2}, {rc.left, rc.bottom - 2, rc.right, rc.bottom},
        {rc.left, rc.top + 2, rc.left + 2, rc.bottom - 2}, {rc.right - 2, rc.top + 2, rc.right, rc.bottom - 2}};
    for (const RECT& band : bands)
        ::InvertRect(hdc, &band);
}
} // namespace

BOOL CKitControl::CustomizeStartResize(CPoint point)
{
    const BOOL bLeft = point.x - m_rcControl.left < 3;
    const BOOL bRight = m_rcControl.right - point.x <= 2;
    if (!m_rcControl.PtInRect(point) || (!bLeft && !bRight) || m_pParent == nullptr ||
        m_pParent->GetSafeHwnd() == nullptr)
        return FALSE;
    CKitCommandBar* pParent = m_pParent;
    CKitCommandBarSite* pSite = pParent->GetSite();
    // The loop below dispatches other windows' messages, which may take the
    // control off its bar or destroy the bar: both stay alive until the end.
    InternalAddRef();
    pParent->InternalAddRef();
    if (pSite != nullptr)
        pSite->SetCustomizeSelection(nullptr);
    pParent->Redraw();
    pParent->UpdateWindow();

    CRect rcStart = m_rcControl;
    pParent->ClientToScreen(&rcStart);
    pParent->SetCapture();
    HCURSOR hCursor = CKitResourceManager::Instance()->LoadCursor(9972);
    ::SetCursor(hCursor != nullptr ? hCursor : ::LoadCursorW(nullptr, IDC_SIZEWE));
    HWND hDesktop = ::GetDesktopWindow();
    const BOOL bLocked = ::LockWindowUpdate(hDesktop);
    HDC hdc = ::GetDCEx(hDesktop, nullptr, DCX_WINDOW | DCX_CACHE | (bLocked ? DCX_LOCKWINDOWUPDATE : 0));
    CRect rcNew = rcStart;
    const int nMinWidth = GetCustomizeMinWidth();
    InvertResizeFrame(hdc, rcNew);
    BOOL bAccept = FALSE;
    MSG msg;
    // A destroyed bar has no window (and no capture) any more.
    auto holdsCapture = [pParent] {
        return pParent->GetSafeHwnd() != nullptr && ::GetCapture() == pParent->GetSafeHwnd();
    };
    while (holdsCapture()) {
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_LBUTTONUP) {
            bAccept = TRUE;
            break;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
            break;
        if (msg.message != WM_MOUSEMOVE) {
            ::DispatchMessageW(&msg);
            continue;
        }
        CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
        ::ClientToScreen(msg.hwnd, &pt);
        InvertResizeFrame(hdc, rcNew);
        if (bLeft)
            rcNew.left = std::min(static_cast<int>(pt.x), static_cast<int>(rcNew.right) - nMinWidth);
        else
            rcNew.right = std::max(static_cast<int>(pt.x), static_cast<int>(rcNew.left) + nMinWidth);
        InvertResizeFrame(hdc, rcNew);
    }
    InvertResizeFrame(hdc, rcNew);
    if (holdsCapture())
        ::ReleaseCapture();
    if (bLocked)
        ::LockWindowUpdate(nullptr);
    ::ReleaseDC(hDesktop, hdc);
    // A control taken off its bar, or a bar destroyed meanwhile, is neither
    // selected again nor resized.
    if (m_pParent == pParent && pParent->GetSafeHwnd() != nullptr) {
        if (pSite != nullptr)
            pSite->SetCustomizeSelection(this);
        if (bAccept && rcNew.Width() != rcStart.Width()) {
            int nWidth = rcNew.Width();
            if (pParent->IsPopupBar() && GetPaintManager() != nullptr)
                nWidth -= GetPaintManager()->GetPopupBarIconColumnWidth(pParent);
            SetWidth(nWidth);
            pParent->Relayout();
        }
        pParent->Redraw();
    }
    pParent->InternalRelease();
    InternalRelease();  // this control may be gone now
    return TRUE;
}

void CKitControl::OnCustomizeSetCursor(CPoint point)
{
    if (!IsCustomizeResizable() || !m_rcControl.PtInRect(point))
        return;
    if (point.x - m_rcControl.left < 3 || m_rcControl.right - point.x <= 2) {
        HCURSOR hCursor = CKitResourceManager::Instance()->LoadCursor(9972);
        ::SetCursor(hCursor != nullptr ? hCursor : ::LoadCursorW(nullptr, IDC_SIZEWE));
    }
}

void CKitControl::OnCustomizeDragOver(CKitControl* /*pDataObject*/, CPoint /*point*/, DWORD* /*pdwEffect*/)
{
    if (m_pParent != nullptr) {
        m_pParent->SetPopupedIndex(-1);
        m_pParent->ClearHot();
    }
}

// ---- actions ----

void CKitControl::SetAction(CKitControlAction* pAction)
{
    if (m_pAction != nullptr) {
        CKitControlAction* pOld = m_pAction;
        m_pAction = nullptr;
        pOld->RemoveControl(this);
    }
    if (pAction != nullptr) {
        m_pAction = pAction;
        pAction->AddControl(this);
    }
}

void CKitControl::OnActionChanged(int nProperty)
{
    if (nProperty == kActionEnabled)
        OnEnabledChanged();
    else if (nProperty == kActionCaption)
        OnCaptionChanged();
}

// ---- copy and comparison ----

void CKitControl::Copy(CKitControl* pControl, BOOL /*bRecursive*/)
{
    m_nId = pControl->m_nId;
    SetAction(pControl->m_pAction);
    m_nTag = pControl->m_nTag;
    m_dwFlags = pControl->m_dwFlags;
    m_controlType = pControl->m_controlType;
    m_strCaption = pControl->m_strCaption;
    m_strShortcutText = pControl->m_strShortcutText;
    m_strShortcutTextAuto = pControl->m_strShortcutTextAuto;
    m_strTooltipText = pControl->m_strTooltipText;
    m_strDescriptionText = pControl->m_strDescriptionText;
    m_strParameter = pControl->m_strParameter;
    m_strKeyboardTip = pControl->m_strKeyboardTip;
    m_nCustomIconId = pControl->m_nCustomIconId;
    m_nIconId = pControl->m_nIconId;
    m_nHelpId = pControl->m_nHelpId;
    m_bTemporary = pControl->m_bTemporary;
    m_strCustomCaption = pControl->m_strCustomCaption;
    m_strCategory = pControl->m_strCategory;
    m_dwHideFlags = pControl->m_dwHideFlags & ~kTransientHideFlags;
    m_bDefaultItem = pControl->m_bDefaultItem;
    m_bEnabled = pControl->m_bEnabled;
    m_bChecked = pControl->m_bChecked;
    m_nCustomStyle = pControl->m_nCustomStyle;
    m_nStyle = pControl->m_nStyle;
    m_nWidth = std::max(pControl->m_nWidth, GetCustomizeMinWidth());
    m_nHeight = pControl->m_nHeight;
    m_szIcon = pControl->m_szIcon;
    m_bBeginGroup = pControl->m_bBeginGroup;
    m_bCloseSubMenuOnClick = pControl->m_bCloseSubMenuOnClick;
    m_nExecuteOnPressInterval = pControl->m_nExecuteOnPressInterval;
    m_mapDocTemplatesAssigned.RemoveAll();
    for (const auto& entry : pControl->m_mapDocTemplatesAssigned.Entries())
        m_mapDocTemplatesAssigned.SetAt(entry.first, entry.second);
    m_mapDocTemplatesExcluded.RemoveAll();
    for (const auto& entry : pControl->m_mapDocTemplatesExcluded.Entries())
        m_mapDocTemplatesExcluded.SetAt(entry.first, entry.second);
    OnCaptionChanged();
}

CKitControl* CKitControl::Clone(BOOL bRecursive)
{
    CKitControl* pClone = static_cast<CKitControl*>(GetRuntimeClass()->CreateObject());
    if (pClone != nullptr)
        pClone->Copy(this, bRecursive);
    return pClone;
}

BOOL CKitControl::IsEqual(CKitControl* pOther) const
{
    return GetStyle() == pOther->GetStyle() && m_controlType == pOther->m_controlType && m_nId == pOther->m_nId &&
        m_dwFlags == pOther->m_dwFlags && m_bBeginGroup == pOther->m_bBeginGroup &&
        GetIconId() == pOther->GetIconId() && m_strCaption == pOther->m_strCaption &&
        m_strTooltipText == pOther->m_strTooltipText && m_strDescriptionText == pOther->m_strDescriptionText &&
        m_strCustomCaption == pOther->m_strCustomCaption && m_strParameter == pOther->m_strParameter &&
        m_nCustomStyle == pOther->m_nCustomStyle &&
        (m_dwHideFlags & HideFlagCustomize) == (pOther->m_dwHideFlags & HideFlagCustomize) &&
        m_nWidth == pOther->m_nWidth;
}

// ---- CKitControlAction ----

CKitControlAction::CKitControlAction(CKitControlActions* pActions)
    : m_pTarget(nullptr), m_nId(0), m_nIconId(0), m_nHelpId(0), m_bEnabled(TRUE), m_bChecked(FALSE),
      m_bVisible(TRUE), m_pActions(pActions)
{
}

CKitControlAction::~CKitControlAction()
{
    // Controls outlive no action: unlink whatever is still linked.
    std::vector<CKitControl*> controls;
    controls.swap(m_arrControls);
    for (CKitControl* pControl : controls)
        pControl->m_pAction = nullptr;
    if (m_pTarget != nullptr)
        m_pTarget->InternalRelease();
}

void CKitControlAction::SetTarget(CCmdTarget* pTarget)
{
    CCmdTarget* pOld = m_pTarget;
    m_pTarget = pTarget;
    if (pOld != nullptr)
        pOld->InternalRelease();  // the caller's reference when it is the same object
}

void CKitControlAction::AddControl(CKitControl* pControl)
{
    if (std::find(m_arrControls.begin(), m_arrControls.end(), pControl) != m_arrControls.end())
        return;
    m_arrControls.push_back(pControl);
    pControl->m_bEnabled = -1;
    pControl->m_bChecked = -1;
    pControl->m_nId = m_nId;
    pControl->m_strCaption.Empty();
    pControl->m_strTooltipText.Empty();
    pControl->m_strDescriptionText.Empty();
    pControl->m_strCategory.Empty();
    pControl->m_strShortcutText.Empty();
    pControl->m_strKeyboardTip.Empty();
}

void CKitControlAction::RemoveControl(CKitControl* pControl)
{
    auto it = std::find(m_arrControls.begin(), m_arrControls.end(), pControl);
    if (it == m_arrControls.end())
        return;
    m_arrControls.erase(it);
    if (pControl->m_pAction == this)
        pControl->m_pAction = nullptr;
    pControl->m_bEnabled = TRUE;
    pControl->m_bChecked = FALSE;
}

void CKitControlAction::NotifyChanging(int nProperty)
{
    for (CKitControl* pControl : m_arrControls)
        pControl->OnActionChanging(nProperty);
}

void CKitControlAction::NotifyChanged(int nProperty)
{
    for (CKitControl* pControl : m_arrControls)
        pControl->OnActionChanged(nProperty);
}

void CKitControlAction::DelayLayoutAll()
{
    for (CKitControl* pControl : m_arrControls)
        pControl->DelayLayout();
}

void CKitControlAction::SetCaption(LPCTSTR lpszCaption)
{
    CString strCaption(lpszCaption != nullptr ? lpszCaption : L"");
    int nTab = strCaption.Find(L'\t');
    if (nTab >= 0)
        strCaption = strCaption.Left(nTab);
    if (strCaption == m_strCaption)
        return;
    NotifyChanging(kActionCaption);
    m_strCaption = strCaption;
    NotifyChanged(kActionCaption);
    DelayLayoutAll();
}

void CKitControlAction::SetPrompt(LPCTSTR lpszPrompt)
{
    if (lpszPrompt == nullptr || *lpszPrompt == 0)
        return;
    CString strPrompt(lpszPrompt);
    CString parts[4];
    SplitPrompt(strPrompt, parts);
    if (strPrompt.Find(L'\n') >= 0) {
        m_strTooltipText = parts[1];
        m_strDescriptionText = parts[0];
    } else {
        m_strTooltipText = m_strDescriptionText = strPrompt;
    }
    if (m_strCaption.IsEmpty())
        m_strCaption = parts[2];
    if (m_strKeyboardTip.IsEmpty())
        m_strKeyboardTip = parts[3];
}

void CKitControlAction::SetEnabled(BOOL bEnabled)
{
    if (m_bEnabled == bEnabled)
        return;
    NotifyChanging(kActionEnabled);
    m_bEnabled = bEnabled;
    NotifyChanged(kActionEnabled);
    for (CKitControl* pControl : m_arrControls)
        pControl->RedrawParent(TRUE);
}

void CKitControlAction::SetChecked(BOOL bChecked)
{
    if (m_bChecked == bChecked)
        return;
    NotifyChanging(kActionChecked);
    m_bChecked = bChecked;
    NotifyChanged(kActionChecked);
    for (CKitControl* pControl : m_arrControls)
        pControl->RedrawParent(TRUE);
}

void CKitControlAction::SetVisible(BOOL bVisible)
{
    if (m_bVisible == bVisible)
        return;
    NotifyChanging(kActionVisible);
    m_bVisible = bVisible;
    NotifyChanged(kActionVisible);
    DelayLayoutAll();
}

// ---- CKitControlActions ----

CKitControlActions::~CKitControlActions()
{
    RemoveAll();
}

void CKitControlActions::RemoveAll()
{
    for (CKitControlAction* pAction : m_arrActions)
        pAction->InternalRelease();
    m_arrActions.clear();
}

CKitControlAction* CKitControlActions::Find(int nId) const
{
    if (nId < KIT_ACTION_ID_MIN || nId > KIT_ACTION_ID_MAX)
        return nullptr;
    auto it = std::lower_bound(m_arrActions.begin(), m_arrActions.end(), nId,
        [](const CKitControlAction* pAction, int id) { return pAction->GetId() < id; });
    return it != m_arrActions.end() && (*it)->GetId() == nId ? *it : nullptr;
}

CKitControlAction* CKitControlActions::Add(int nId)
{
    if (nId < KIT_ACTION_ID_MIN || nId > KIT_ACTION_ID_MAX)
        return nullptr;
    if (CKitControlAction* pFound = Find(nId))
        return pFound;
    CKitControlAction* pAction = new CKitControlAction(this);
    pAction->m_nId = nId;
    CString strPrompt;
    if (LoadPromptString(nId, &strPrompt))
        pAction->SetPrompt(strPrompt);
    auto it = std::upper_bound(m_arrActions.begin(), m_arrActions.end(), nId,
        [](int id, const CKitControlAction* pOther) { return id < pOther->GetId(); });
    m_arrActions.insert(it, pAction);
    return pAction;
}

CKitControlAction* CKitControlActions::GetAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_arrActions[nIndex] : nullptr;
}
