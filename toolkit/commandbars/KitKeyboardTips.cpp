// KitKeyboardTips.cpp: keyboard tips — the tip window, which tips a bar has
// (CKitCommandBar::CreateKeyboardTips), how the site names, places and shows
// them (CKitCommandBarSite::ShowKeyboardTips), how typed keys narrow them
// (CKitCommandBar::FilterKeyboardTips) and what choosing one does
// (CKitCommandBar::OnKeyboardTipChosen). The naming and placing arithmetic
// is KeyboardTipMath.
#include "toolkit/commandbars/KitKeyboardTips.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Resources.h"
#include "platform/ui/DC.h"
#include "toolkit/commandbars/KeyboardTipMath.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/controls/KitMaskEdit.h"
#include "toolkit/controls/KitToolTipContext.h"

namespace {

// A control with this flag gets no tip.
const DWORD kNoKeyboardTipFlag = 0x02;
// Disabled tips are drawn at this opacity (of 255).
const BYTE kDisabledTipOpacity = 150;

BOOL IsBar(CCmdTarget* pTarget)
{
    return pTarget != nullptr && pTarget->IsKindOf(RUNTIME_CLASS(CKitCommandBar));
}

CKitControl* AsControl(CCmdTarget* pTarget)
{
    return pTarget != nullptr && pTarget->IsKindOf(RUNTIME_CLASS(CKitControl)) ? static_cast<CKitControl*>(pTarget)
                                                                              : nullptr;
}

// A character the keyboard in use types (with or without Shift): a Chinese
// caption's characters come only through an input method, never as a key.
bool IsTypable(wchar_t ch)
{
    return LOBYTE(::VkKeyScanW(ch)) != 0xFF;
}

// Destroys a tip's window and the tip.
void DeleteTip(CKitCommandBarKeyboardTip* pTip)
{
    if (pTip->GetSafeHwnd() != nullptr)
        pTip->DestroyWindow();
    delete pTip;
}

} // namespace

// ---- the tip window ----

BEGIN_MESSAGE_MAP(CKitCommandBarKeyboardTip, CWnd)
    ON_WM_PAINT()
    ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CKitCommandBarKeyboardTip::CKitCommandBarKeyboardTip(CKitCommandBarSite* pSite, CCmdTarget* pOwner,
    LPCTSTR lpszCaption, int x, int y, DWORD dwAlignment, BOOL bEnabled)
    : m_strCaption(lpszCaption != nullptr ? lpszCaption : L""), m_pOwner(pOwner), m_x(x), m_y(y),
      m_bEnabled(bEnabled), m_pSite(pSite), m_dwAlignment(dwAlignment)
{
    // The owner stays alive while its tip shows, whatever happens to its bar.
    if (m_pOwner != nullptr)
        m_pOwner->InternalAddRef();
}

CKitCommandBarKeyboardTip::~CKitCommandBarKeyboardTip()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    if (m_pOwner != nullptr)
        m_pOwner->InternalRelease();
}

void CKitCommandBarKeyboardTip::OnPaint()
{
    CPaintDC dc(this);
    CKitPaintManager* pPaintManager = m_pSite != nullptr ? m_pSite->GetPaintManager() : nullptr;
    if (pPaintManager != nullptr)
        pPaintManager->DrawKeyboardTip(&dc, this, FALSE);
}

LRESULT CKitCommandBarKeyboardTip::OnNcHitTest(CPoint /*point*/)
{
    // The mouse passes through to what lies below.
    return HTTRANSPARENT;
}

// ---- the bar's tips ----

void CKitCommandBar::CreateKeyboardTips()
{
    CKitCommandBarSite* pSite = GetSite();
    if (pSite == nullptr)
        return;
    for (int i = 0; i < GetControlCount(); ++i) {
        CKitControl* pControl = GetControl(i);
        const CString strCaption = pControl->GetCaption();
        if (!pControl->IsVisible() || strCaption.IsEmpty() || (pControl->GetFlags() & kNoKeyboardTipFlag) != 0 ||
            pControl->GetType() == ControlTypeGallery)
            continue;
        const CRect rc = pControl->GetRect();
        auto* pTip = new CKitCommandBarKeyboardTip(pSite, pControl, strCaption, rc.left + 12, rc.bottom - 11, 0,
            pControl->GetEnabled() != 0);
        const CString strTip = pControl->GetKeyboardTip();
        if (!strTip.IsEmpty())
            pTip->SetTipText(strTip);
        pSite->AddKeyboardTip(pTip);
    }
    if (GetParentCommandBar() != nullptr)
        return;
    // A top-level bar also names the site's other visible bars.
    for (int i = 0; i < pSite->GetCount(); ++i) {
        CKitCommandBar* pBar = pSite->GetAt(i);
        if (pBar == this || pBar == nullptr || !pBar->IsVisible() || pBar->GetSafeHwnd() == nullptr)
            continue;
        CRect rcWindow;
        pBar->GetWindowRect(&rcWindow);
        pSite->AddKeyboardTip(
            new CKitCommandBarKeyboardTip(pSite, pBar, pBar->GetTitle(), rcWindow.left, rcWindow.top, 0, TRUE));
    }
}

void CKitCommandBar::OnKeyboardTipChosen(CKitCommandBarKeyboardTip* pTip)
{
    CKitCommandBarSite* pSite = GetSite();
    CCmdTarget* pOwner = pTip->GetOwner();
    if (CKitControl* pControl = AsControl(pOwner)) {
        pControl->OnMnemonicKey();
        // A choice that opened a popup goes on in it: the popup asks for
        // its own tips once it is shown.
        CKitCommandBar* pPopup = pControl->GetCommandBar();
        if (pSite != nullptr && pControl->IsPopupOpen() && pPopup != nullptr && pPopup->GetSafeHwnd() != nullptr &&
            pPopup->IsTrackingMode())
            pPopup->PostMessage(WM_TIMER, KIT_TIMER_SHOWKEYBOARDTIPS, 0);
    } else if (IsBar(pOwner) && pSite != nullptr) {
        pSite->TrackBarFromKeyboard(static_cast<CKitCommandBar*>(pOwner), 0);
    }
}

void CKitCommandBar::FilterKeyboardTips(UINT nKey)
{
    CKitCommandBarSite* pSite = GetSite();
    if (pSite == nullptr)
        return;
    const int nTyped = pSite->GetKeyboardTipTypedLength();
    for (CKitCommandBarKeyboardTip* pTip : pSite->GetKeyboardTips()) {
        const CString strText = pTip->GetTipText();
        if (strText.GetLength() <= nTyped || !CKitCommandBarSite::IsAccessKey(nKey, strText[nTyped]))
            continue;
        if (strText.GetLength() > nTyped + 1) {
            pSite->NarrowKeyboardTips(strText.Left(nTyped + 1));
            return;
        }
        if (!pTip->IsEnabled()) {
            KitMessageBeep(0);
            return;
        }
        // A completed choice ends the tips before it runs (a popup it opens
        // shows tips of its own); the bar lives until the choice returns.
        pSite->DetachKeyboardTip(pTip);
        if (pTip->GetSafeHwnd() != nullptr)
            pTip->DestroyWindow();
        pSite->HideKeyboardTips();
        InternalAddRef();
        OnKeyboardTipChosen(pTip);
        delete pTip;
        InternalRelease();
        return;
    }
    if (nKey != VK_SHIFT && nKey != VK_CONTROL)
        KitMessageBeep(0);
}

// ---- the site's tips ----

void CKitCommandBarSite::AddKeyboardTip(CKitCommandBarKeyboardTip* pTip)
{
    if (pTip != nullptr)
        m_arrKeyboardTips.push_back(pTip);
}

void CKitCommandBarSite::DetachKeyboardTip(CKitCommandBarKeyboardTip* pTip)
{
    std::erase(m_arrKeyboardTips, pTip);
}

int CKitCommandBarSite::GetKeyboardTipLevel(const CKitCommandBar* pBar) const
{
    return pBar != nullptr && pBar == m_pKeyboardTipBar ? m_nKeyboardTipLevel : 0;
}

void CKitCommandBarSite::SetKeyboardTipLevel(CKitCommandBar* pBar, int nLevel)
{
    HideKeyboardTips();
    m_pKeyboardTipBar = pBar;
    m_nKeyboardTipLevel = pBar != nullptr ? nLevel : 0;
}

void CKitCommandBarSite::HideKeyboardTips()
{
    // Taken out first: destroying a window may lead back here.
    std::vector<CKitCommandBarKeyboardTip*> arrTips;
    arrTips.swap(m_arrKeyboardTips);
    for (CKitCommandBarKeyboardTip* pTip : arrTips)
        DeleteTip(pTip);
    m_pKeyboardTipBar = nullptr;
    m_nKeyboardTipLevel = 0;
    m_nKeyboardTipTyped = 0;
}

void CKitCommandBarSite::NarrowKeyboardTips(const CString& strPrefix)
{
    m_nKeyboardTipTyped = strPrefix.GetLength();
    std::vector<CKitCommandBarKeyboardTip*> arrKept;
    for (CKitCommandBarKeyboardTip* pTip : m_arrKeyboardTips) {
        if (pTip->GetTipText().Left(m_nKeyboardTipTyped).CompareNoCase(strPrefix) == 0)
            arrKept.push_back(pTip);
        else
            DeleteTip(pTip);
    }
    m_arrKeyboardTips.swap(arrKept);
}

void CKitCommandBarSite::ShowKeyboardTips(CKitCommandBar* pBar, int nLevel)
{
    HideKeyboardTips();
    if (!m_options.bShowKeyboardTips || pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return;
    if (m_pToolTipContext != nullptr)
        m_pToolTipContext->HideTip();
    pBar->UpdateWindow();
    m_nKeyboardTipLevel = nLevel;
    m_pKeyboardTipBar = pBar;
    m_nKeyboardTipTyped = 0;
    BuildKeyboardTips(pBar);
    if (m_arrKeyboardTips.empty()) {
        m_pKeyboardTipBar = nullptr;
        m_nKeyboardTipLevel = 0;
        return;
    }
    NameKeyboardTips();
    PlaceKeyboardTips(pBar);
}

void CKitCommandBarSite::NameKeyboardTips()
{
    // Derived texts, from the last tip to the first.
    for (size_t i = m_arrKeyboardTips.size(); i-- > 0;) {
        CKitCommandBarKeyboardTip* pTip = m_arrKeyboardTips[i];
        if (!pTip->m_strTip.IsEmpty()) {
            pTip->m_bExplicit = TRUE;
            continue;
        }
        if (pTip->m_strCaption.IsEmpty()) {
            DeleteTip(pTip);
            m_arrKeyboardTips.erase(m_arrKeyboardTips.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        pTip->m_strCaption.MakeUpper();
        pTip->m_strTip = keytipmath::DerivedText(pTip->m_strCaption.GetString(), pTip->m_strPreset.GetString()).c_str();
    }
    std::vector<keytipmath::TipName> names;
    for (CKitCommandBarKeyboardTip* pTip : m_arrKeyboardTips)
        names.push_back({pTip->m_strTip.GetString(), pTip->m_strCaption.GetString()});
    keytipmath::MakeTextsUnique(names, &IsTypable);
    for (size_t i = 0; i < names.size(); ++i)
        m_arrKeyboardTips[i]->m_strTip = names[i].text.c_str();
}

void CKitCommandBarSite::PlaceKeyboardTips(CKitCommandBar* pBar)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    const BOOL bRightToLeft = IsLayoutRTL();
    CClientDC dc(pBar);
    CFont* pOldFont = pPaintManager != nullptr ? dc.SelectObject(pPaintManager->m_fontStatus.GetFont()) : nullptr;
    LPCTSTR lpszClass = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursorW(nullptr, IDC_ARROW));
    std::vector<std::pair<CKitCommandBarKeyboardTip*, HWND>> arrMade;
    for (CKitCommandBarKeyboardTip* pTip : m_arrKeyboardTips) {
        if (!pTip->m_bVisible)
            continue;
        const CSize szText = dc.GetTextExtent(pTip->m_strTip);
        CPoint pt(pTip->m_x, pTip->m_y);
        if (!IsBar(pTip->m_pOwner)) {
            CKitControl* pControl = AsControl(pTip->m_pOwner);
            CWnd* pOwnerBar = pControl != nullptr && pControl->GetParent() != nullptr ? pControl->GetParent() : pBar;
            if (pOwnerBar->GetSafeHwnd() != nullptr)
                pOwnerBar->ClientToScreen(&pt);
        }
        const keytipmath::Rect rc =
            keytipmath::TipWindowRect(pt.x, pt.y, szText.cx, szText.cy, pTip->m_dwAlignment, bRightToLeft != FALSE);
        const BOOL bLayered = !pTip->m_bEnabled && pPaintManager != nullptr &&
            pPaintManager->m_pfnSetLayeredWindowAttributes != nullptr;
        DWORD dwExStyle = WS_EX_TOOLWINDOW | (bLayered ? WS_EX_LAYERED : 0);
        // Made at its place and size, above every window made before it
        // (under Wine a further move to the top cost as much as a third of
        // making the window), with no creation hook (one set and removed for
        // each tip cost a tenth of the window again): the tip handles no
        // message of its making.
        const HWND hTip = ::CreateWindowExW(dwExStyle, lpszClass, L"", WS_POPUP, rc.left, rc.top,
            rc.right - rc.left, rc.bottom - rc.top, pBar->GetSafeHwnd(), nullptr, AfxGetInstanceHandle(), nullptr);
        if (hTip == nullptr)
            continue;
        // The tip holds the window for its region and opacity only here.
        if (!pTip->Attach(hTip)) {
            ::DestroyWindow(hTip);
            continue;
        }
        if (pPaintManager != nullptr) {
            pPaintManager->DrawKeyboardTip(nullptr, pTip, TRUE);
            if (bLayered)
                pPaintManager->m_pfnSetLayeredWindowAttributes(pTip->m_hWnd, 0, kDisabledTipOpacity, LWA_ALPHA);
        }
        pTip->Detach();
        arrMade.emplace_back(pTip, hTip);
    }
    if (pOldFont != nullptr)
        dc.SelectObject(pOldFont);
    // Shown while the default procedure still answers them, and taken over
    // after: the tip handles none of the messages of showing (it paints
    // later, when its WM_PAINT comes), and under Wine each message through a
    // program's window procedure costs a call out of the system and back,
    // a tenth of showing the tip.
    for (const auto& [pTip, hTip] : arrMade)
        ::SetWindowPos(hTip, nullptr, 0, 0, 0, 0,
            SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    for (const auto& [pTip, hTip] : arrMade)
        if (!pTip->SubclassWindow(hTip))
            ::DestroyWindow(hTip);
}
