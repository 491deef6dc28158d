// KitRibbonBackstageView.cpp: opening the backstage view over the frame
// (hiding the frame's other children, hooking the frame and the keyboard),
// its layout of menu items and the active page, drawing from the resource
// theme, keys, hot tracking, tab switching and the teardown that shows the
// hidden windows again and gives the page back to the site window.
#include "toolkit/ribbon/KitRibbonBackstageView.h"

#include <algorithm>

#include "platform/app/FrameWnd.h"
#include "platform/core/Resources.h"
#include "platform/ui/DC.h"
#include "platform/ui/PropertyPage.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitHookManager.h"
#include "toolkit/commandbars/KitInputManagers.h"
#include "toolkit/drawing/ColorManager.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/drawing/ResourceImages.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonSystemButton.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"

// Shows a full-page menu over a frame window and puts the frame back when it closes. Popup opens
// it: the window is created, the frame and keyboard are hooked, the layout is done and the frame's
// other children are hidden. Mouse and key input then moves the hot and focused controls, and
// focus on an enabled tab switches the page. Closing goes through SetTrackingMode, whose
// DestroyWindow call runs OnViewDestroy to undo the opening. Control pointers are counted
// references, and page windows are only borrowed, so they must leave the view before it is
// destroyed.
IMPLEMENT_KIT_CONTROL(CKitRibbonBackstageTab, CKitControl)
IMPLEMENT_KIT_CONTROL(CKitRibbonBackstageCommand, CKitControl)
IMPLEMENT_DYNCREATE(CKitRibbonBackstageView, CKitCommandBar)

namespace {
const wchar_t kBackstageClassName[] = L"OrvantaKitRibbonBackstage";
const int kColorDisabledText = 35;

// A resource-theme image over rc (state nState of nCount); nothing when the
// theme lacks it.
void DrawThemeImage(CDC* pDC, LPCWSTR lpszName, CRect rc, int nState, int nCount, CRect rcMargins)
{
    CKitRibbonPaintManager::DrawSkinPart(pDC, lpszName, rc, nState, nCount, rcMargins);
}

// The page object of a page window that is a property page (null else).
CPropertyPage* PropertyPageOf(HWND hwnd)
{
    // FromHandlePermanent finds only windows that already have a lasting CWnd object and creates
    // no temporary one, so a plain dialog or foreign window simply yields null.
    return hwnd != nullptr ? dynamic_cast<CPropertyPage*>(CWnd::FromHandlePermanent(hwnd)) : nullptr;
}

CKitRibbonBar* RibbonOfSite(CKitCommandBarSite* pSite)
{
    // The ribbon is reached as the site's menu bar. The IsRibbonBar test is what makes the
    // static_cast below valid; a null site or another kind of menu bar gives null.
    CKitCommandBar* pMenuBar = pSite != nullptr ? pSite->GetMenuBar() : nullptr;
    return pMenuBar != nullptr && pMenuBar->IsRibbonBar() ? static_cast<CKitRibbonBar*>(pMenuBar) : nullptr;
}
} // namespace

CKitControl* CKitRibbonBackstageTab::Clone(BOOL bRecursive)
{
    return CKitControl::Clone(bRecursive);
}

void CKitRibbonBackstageTab::Copy(CKitControl* pControl, BOOL bRecursive)
{
    CKitControl::Copy(pControl, bRecursive);
    if (auto* pTab = dynamic_cast<CKitRibbonBackstageTab*>(pControl)) {
        // Only the handle is copied, so the original and the copy refer to the same page window.
        m_hwndPage = pTab->m_hwndPage;
        m_nMinPageWidth = pTab->m_nMinPageWidth;
        m_nMinPageHeight = pTab->m_nMinPageHeight;
    }
}

CKitControl* CKitRibbonBackstageCommand::Clone(BOOL bRecursive)
{
    return CKitControl::Clone(bRecursive);
}

// ---- the view ----

namespace {

// The view's control fields hold a reference: a control may leave the
// view's collection, and the system button may be replaced on the ribbon,
// while the view is open, and the view still reads them afterwards.
void HoldControl(CKitControl*& pField, CKitControl* pControl)
{
    if (pField == pControl)
        return;
    // The new control is referenced before the old one is released, and the field is changed in
    // between. Code that runs because of the release then already sees the new value.
    if (pControl != nullptr)
        pControl->InternalAddRef();
    CKitControl* pOld = pField;
    pField = pControl;
    if (pOld != nullptr)
        pOld->InternalRelease();
}

} // namespace

CKitRibbonBackstageView::CKitRibbonBackstageView()
    : m_nMenuWidth(0), m_pHotControl(nullptr), m_pFocusedControl(nullptr), m_pActiveTab(nullptr),
      m_pOwnerControl(nullptr)
{
    LOGFONT lf = {};
    GetIconTitleLogFont(&lf);
    lf.lfQuality = CLEARTYPE_QUALITY;
    m_fontCommand.CreateFontIndirect(&lf);
    // One point larger.
    HDC hdc = ::GetDC(nullptr);
    const int nLogPixels = ::GetDeviceCaps(hdc, LOGPIXELSY);
    ::ReleaseDC(nullptr, hdc);
    // lfHeight is negative for a character height, hence the sign changes. At 96 dpi a height of
    // -12 is 9 points; one more makes 10, and 10 * 96 / 72 rounds to 13, so the tab font gets -13.
    const int nPoints = ::MulDiv(-lf.lfHeight, 72, nLogPixels) + 1;
    lf.lfHeight = -::MulDiv(nPoints, nLogPixels, 72);
    m_fontTab.CreateFontIndirect(&lf);
}

CKitRibbonBackstageView::~CKitRibbonBackstageView()
{
    HoldControl(m_pHotControl, nullptr);
    HoldControl(m_pFocusedControl, nullptr);
    HoldControl(m_pActiveTab, nullptr);
    HoldControl(m_pOwnerControl, nullptr);
    HoldControl(m_pOwnerLeaving, nullptr);
    // Takes the view out of the hook and keyboard managers, so that neither is left with a pointer
    // to a deleted object.
    CKitHookManager::Instance().RemoveAll(this);
    CKitKeyboardManager::ForgetClient(this);
}

CWnd* CKitRibbonBackstageView::GetFrameWindow() const
{
    CKitCommandBarSite* pSite = GetSite();
    return pSite != nullptr ? pSite->GetSiteWindow() : nullptr;
}

BOOL AFXAPI CKitRibbonBackstageView::IsCommand(const CKitControl* pControl)
{
    return pControl != nullptr && pControl->IsKindOf(RUNTIME_CLASS(CKitRibbonBackstageCommand));
}

BOOL AFXAPI CKitRibbonBackstageView::IsWindowOfClass(HWND hwnd, LPCTSTR lpszClass)
{
    // GetClassNameW cuts a name to 31 characters plus the terminator here, so this suits short
    // class names such as Edit. The comparison ignores case.
    wchar_t szClass[32] = {};
    if (hwnd == nullptr || ::GetClassNameW(hwnd, szClass, 32) == 0)
        return FALSE;
    return ::lstrcmpiW(szClass, lpszClass) == 0;
}

CKitControl* CKitRibbonBackstageView::HitTestControl(CPoint point) const
{
    return m_pControls->HitTest(point);
}

int CKitRibbonBackstageView::IndexOfControl(CKitControl* pControl) const
{
    // The view can hold a control that has since left its collection. Checking the owner first
    // gives -1 for such a control, and for null, instead of an index into another list.
    return pControl != nullptr && pControl->GetControls() == m_pControls ? pControl->GetIndex() : -1;
}

void CKitRibbonBackstageView::Close()
{
    // Harmless when repeated: SetTrackingMode returns at once if tracking is already off.
    SetTrackingMode(trackingOff, TRUE, FALSE);
}

void CKitRibbonBackstageView::ExecuteCommand(CKitControl* pControl)
{
    // Closing can release the view and the references it holds, so the control is kept alive here
    // until its command has run.
    pControl->InternalAddRef();
    // The view is closed before the command runs, so the command finds the frame's own windows
    // shown again.
    Close();
    pControl->OnExecute();
    pControl->InternalRelease();
}

BOOL CKitRibbonBackstageView::Popup(CKitControl* pControlPopup, BOOL /*bSelectFirst*/)
{
    if (pControlPopup == nullptr || !pControlPopup->IsKindOf(RUNTIME_CLASS(CKitRibbonControlSystemButton)))
        return FALSE;
    CKitCommandBarSite* pSite = GetSite();
    // A view without a site takes over the site of the bar that holds the button.
    if (pSite == nullptr && pControlPopup->GetParent() != nullptr)
        SetSite(pSite = pControlPopup->GetParent()->GetSite());
    if (pSite == nullptr || GetFrameWindow() == nullptr)
        return FALSE;
    // Already open: hiding again would forget the windows hidden the first
    // time, which then never came back.
    if (GetSafeHwnd() != nullptr)
        return TRUE;
    HoldControl(m_pOwnerControl, pControlPopup);
    pSite->CloseAllTracking();
    // Tracking is marked on by hand while the window is being built. It is set back to off further
    // down, because SetTrackingMode ignores a call that does not change the mode and would then
    // skip the ribbon update and the site's notification.
    m_bTracking = trackingOn;
    pControlPopup->SetPopupOpen(TRUE);
    // Closing leaves the hot and focused controls set, so leftovers from the last opening are
    // dropped here.
    HoldControl(m_pHotControl, nullptr);
    HoldControl(m_pFocusedControl, nullptr);
    // Sent before the window exists, with the view in wParam; WM_CMDBAR_POPUPCLOSED is its
    // counterpart after the window has been destroyed.
    GetFrameWindow()->SendMessage(WM_CMDBAR_POPUPSHOWING, reinterpret_cast<WPARAM>(this), 0);
    ShowBackstageWindow();
    OnIdleUpdate(FALSE, 0);
    m_bTracking = trackingOff;
    SetTrackingMode(trackingOn, TRUE, FALSE);
    return TRUE;
}

void CKitRibbonBackstageView::ShowBackstageWindow()
{
    CWnd* pFrame = GetFrameWindow();
    if (GetSafeHwnd() == nullptr) {
        HINSTANCE hInstance = AfxGetInstanceHandle();
        WNDCLASS wndClass = {};
        // The class is registered on first use only; later openings find it. Its procedure is just
        // the default one, as the view's messages are handled in OnWndMsg.
        if (!::GetClassInfoW(hInstance, kBackstageClassName, &wndClass)) {
            wndClass.lpfnWndProc = ::DefWindowProcW;
            wndClass.hInstance = hInstance;
            wndClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
            wndClass.lpszClassName = kBackstageClassName;
            AfxRegisterClass(&wndClass);
        }
        // Created hidden and with no size: RecalcLayout places it and shows it with
        // SWP_SHOWWINDOW.
        if (!CWnd::CreateEx(0, kBackstageClassName, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 0,
                pFrame->GetSafeHwnd(), reinterpret_cast<HMENU>(0)))
            return;
    }
    CKitHookManager::Instance().SetHook(pFrame->GetSafeHwnd(), this);
    m_bFrameHooked = TRUE;
    CKitKeyboardManager::GetInstance()->AddClient(this);
    // The view is laid out and shown before its siblings are hidden, so it already covers the area
    // they leave.
    RecalcLayout();

    // The windows are collected first and hidden in a second pass. Only visible, enabled ones are
    // listed, so a child that was hidden beforehand is not shown by the teardown. The top dock bar
    // is left alone and stays on screen.
    m_arrHiddenWindows.clear();
    for (HWND hChild = ::GetWindow(pFrame->GetSafeHwnd(), GW_CHILD); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        const LONG style = ::GetWindowLongW(hChild, GWL_STYLE);
        if ((style & WS_VISIBLE) == 0 || (style & WS_DISABLED) != 0 || hChild == GetSafeHwnd() ||
            ::GetDlgCtrlID(hChild) == int(KIT_ID_DOCKBAR_TOP))
            continue;
        m_arrHiddenWindows.push_back(hChild);
    }
    for (HWND hwnd : m_arrHiddenWindows)
        ::ShowWindow(hwnd, SW_HIDE);

    SetFocus();
    // The first default item gets the focus; if it is an enabled tab, its page opens with it.
    for (int i = 0; i < GetControlCount(); ++i) {
        if (GetControl(i)->IsDefaultItem()) {
            SetFocusedControl(GetControl(i));
            break;
        }
    }
}

void CKitRibbonBackstageView::RecalcLayout()
{
    CWnd* pFrame = GetFrameWindow();
    if (GetSafeHwnd() == nullptr || pFrame == nullptr)
        return;
    // Without a visible ribbon this stays 0 and the view covers the whole client area. With a tab
    // row of 24, a caption of 30 and no top border, the view starts at 24 + 30 + 0 + 1 = 55.
    int nTop = 0;
    CKitRibbonBar* pRibbon = RibbonOfSite(GetSite());
    if (pRibbon != nullptr && pRibbon->GetSafeHwnd() != nullptr && pRibbon->IsWindowVisible()) {
        CRect rcRibbon;
        pRibbon->GetWindowRect(&rcRibbon);
        // Just below the tab row: on glass the ribbon's caption band starts
        // in the frame's top border, which the frame hook gave the client area.
        if (!rcRibbon.IsRectEmpty())
            nTop = pRibbon->GetTabRowHeight() + pRibbon->GetCaptionHeight() + pRibbon->GetFrameTopBorder() + 1;
    }
    CRect rcClient;
    pFrame->GetClientRect(&rcClient);
    // Limits the top to the bottom edge so the height cannot go negative: in a client area 40
    // high, an offset of 55 gives top 40 and height 0.
    rcClient.top = std::min<int>(rcClient.bottom, rcClient.top + nTop);
    SetWindowPos(&CWnd::wndTop, rcClient.left, rcClient.top, rcClient.Width(), rcClient.Height(), SWP_SHOWWINDOW);

    const int nCommandHeight = CDpiHelper::ScaleY(16, 96) + 10;
    const int nTabHeight = CDpiHelper::ScaleY(30, 96) + 7;
    // Measured afresh each time: a caption that got shorter (or a control
    // hidden since) narrows the column again.
    m_nMenuWidth = CDpiHelper::ScaleX(132, 96);
    CClientDC dc(this);
    for (int i = 0; i < GetControlCount(); ++i) {
        CKitControl* pControl = GetControl(i);
        if (!pControl->IsVisible())
            continue;
        // Each caption is measured in the font DrawMenuItem uses for it, or the column width would
        // not fit the drawn text.
        CKitFontDC font(&dc, IsCommand(pControl) ? &m_fontCommand : &m_fontTab);
        CString strCaption = pControl->GetCaption();
        strCaption.Remove(L'&');
        // The 33 pixels cover the insets of the drawn text: 21 + 2 for a tab, 6 + 15 + 2 + 6 = 29
        // for a command. A caption 100 wide asks for 133, or 156 with an icon.
        int nWidth = dc.GetTextExtent(strCaption).cx + 33;
        if (GetMenuIcon(pControl) != nullptr)
            nWidth += 16 + 7;
        m_nMenuWidth = std::max(m_nMenuWidth, nWidth);
    }
    // Items are stacked from y = 7 and hidden ones take no space. With a command height of 26, the
    // first command covers 7 to 33 and the next item starts at 35.
    int y = 7;
    for (int i = 0; i < GetControlCount(); ++i) {
        CKitControl* pControl = GetControl(i);
        if (!pControl->IsVisible())
            continue;
        if (IsCommand(pControl)) {
            pControl->SetRect(CRect(6, y, m_nMenuWidth - 6, y + nCommandHeight));
            y += nCommandHeight + 2;
        } else {
            pControl->SetRect(CRect(0, y, m_nMenuWidth, y + nTabHeight));
            y += nTabHeight + 1;
        }
    }
    if (HWND hwndPage = GetActiveTabWindow()) {
        // The cast is valid because GetActiveTabWindow returns a handle only when the active
        // control is a CKitRibbonBackstageTab.
        auto* pTab = static_cast<CKitRibbonBackstageTab*>(m_pActiveTab);
        CRect rcView;
        GetClientRect(&rcView);
        // The page fills the rest of the view but does not shrink below its minimum. With a view
        // 800 wide, a menu of 200 and a minimum of 700, the width is max(800, 900) - 200 = 700,
        // and the part past the view's edge is clipped.
        const int cx = std::max<int>(rcView.right, m_nMenuWidth + pTab->GetMinimumPageWidth()) - m_nMenuWidth;
        const int cy = std::max<int>(rcView.Height(), pTab->GetMinimumPageHeight() + 2) - 2;
        ::SetWindowPos(hwndPage, nullptr, m_nMenuWidth, 2, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    Invalidate(FALSE);
}

int CKitRibbonBackstageView::GetControlIconId(CKitControl* pControl) const
{
    // The custom icon, else the icon id, else the action's, else the id.
    return pControl->GetIconId();
}

// Only an icon 16 pixels wide counts: a control with larger pictures alone
// shows none in the menu and does not widen the column.
CKitImageManagerIcon* CKitRibbonBackstageView::GetMenuIcon(CKitControl* pControl) const
{
    CKitImageManager* pImages = GetImageManager();
    const UINT nIconId = UINT(GetControlIconId(pControl));
    // A missing image manager counts as no icon, so measuring and drawing agree on a text-only
    // item.
    return pImages != nullptr && pImages->IsIconAvailable(nIconId, 16) ? pImages->GetImage(nIconId, 16) : nullptr;
}

void CKitRibbonBackstageView::SetFocusedControl(CKitControl* pControl)
{
    if (pControl == m_pFocusedControl)
        return;
    HoldControl(m_pFocusedControl, pControl);
    // Moving the focus onto an enabled tab opens its page at once. A command only takes the
    // highlight, and clearing the focus also leaves the current page open.
    if (pControl != nullptr && pControl->GetEnabled() && !IsCommand(pControl))
        SetActiveTab(pControl);
    if (GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
}

HWND CKitRibbonBackstageView::GetActiveTabWindow() const
{
    auto* pTab = dynamic_cast<CKitRibbonBackstageTab*>(m_pActiveTab);
    // The handle is tested on each call, since a page window can be destroyed while its tab still
    // refers to it.
    return pTab != nullptr && ::IsWindow(pTab->GetPageWindow()) ? pTab->GetPageWindow() : nullptr;
}

void CKitRibbonBackstageView::SetActiveTab(CKitControl* pTab)
{
    // The old page's handle is read before the field changes, because HoldControl may release the
    // last reference to the old tab.
    const HWND hwndOld = GetActiveTabWindow();
    HoldControl(m_pActiveTab, pTab);
    const HWND hwndNew = GetActiveTabWindow();
    if (hwndNew != nullptr && GetSafeHwnd() != nullptr) {
        // SetParent does not adjust window styles, so a page made as a popup has to become a child
        // first. WS_EX_CONTROLPARENT lets dialog keyboard navigation enter the page's controls.
        LONG style = ::GetWindowLongW(hwndNew, GWL_STYLE);
        ::SetWindowLongW(hwndNew, GWL_STYLE, (style & ~WS_POPUP) | WS_CHILD);
        ::SetWindowLongW(hwndNew, GWL_EXSTYLE, ::GetWindowLongW(hwndNew, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
        ::SetParent(hwndNew, GetSafeHwnd());
    }
    // The result is not looked at, so a page cannot refuse the switch.
    if (CPropertyPage* pOldPage = PropertyPageOf(hwndOld))
        pOldPage->OnKillActive();
    // Choosing the same page again must not hide it. A page that is left goes back under the frame
    // window; as a child of the view it would be destroyed along with it.
    if (hwndOld != nullptr && hwndOld != hwndNew) {
        ::ShowWindow(hwndOld, SW_HIDE);
        CWnd* pSiteWindow = GetFrameWindow();
        ::SetParent(hwndOld, pSiteWindow != nullptr ? pSiteWindow->GetSafeHwnd() : nullptr);
    }
    // Sent after the field has changed, so a handler that asks for the active tab gets the new
    // one.
    if (pTab != nullptr)
        pTab->NotifySite(KIT_BACKSTAGE_TABACTIVATED);
    if (CPropertyPage* pNewPage = PropertyPageOf(hwndNew))
        pNewPage->OnSetActive();
    // This also makes the new page visible, as it is positioned with SWP_SHOWWINDOW.
    RecalcLayout();
}

// ---- drawing ----

void CKitRibbonBackstageView::DrawView(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    // Covers the whole area first, because WM_ERASEBKGND paints nothing and a theme image may be
    // missing.
    pDC->FillSolidRect(rc, RGB(255, 255, 255));
    pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrText = GetGlobalResourceImages()->GetColor(L"Ribbon", L"BackstageMenuTextColor", RGB(0, 0, 0));
    pDC->SetTextColor(clrText);
    DrawThemeImage(pDC, L"BackstageTopBorder", CRect(0, 0, rc.right, 2), 0, 1, CRect(0, 0, 0, 0));
    DrawThemeImage(pDC, L"BackstageMenuBackground", CRect(0, 2, m_nMenuWidth, rc.bottom), 0, 1, CRect(0, 0, 0, 0));
    for (int i = 0; i < GetControlCount(); ++i) {
        pDC->SetTextColor(clrText);
        DrawMenuItem(pDC, GetControl(i), clrText);
    }
}

void CKitRibbonBackstageView::DrawMenuItem(CDC* pDC, CKitControl* pControl, COLORREF clrText)
{
    if (!pControl->IsVisible())
        return;
    const BOOL bEnabled = pControl->GetEnabled() != 0;
    const CRect rcItem = pControl->GetRect();
    COLORREF clr = !bEnabled ? GetKitColor(kColorDisabledText) : clrText;
    // Comes last so that white wins over both the normal and the disabled text colour.
    if (pControl == m_pActiveTab)
        clr = RGB(255, 255, 255);
    pDC->SetTextColor(clr);
    CKitImageManagerIcon* pIcon = GetMenuIcon(pControl);
    CRect rcText;
    if (IsCommand(pControl)) {
        if (pControl == m_pHotControl || pControl == m_pFocusedControl)
            DrawThemeImage(pDC, L"BackstageMenuCommand", rcItem, bEnabled ? 0 : 2, 3, CRect(2, 2, 2, 2));
        rcText.SetRect(rcItem.left + 15, rcItem.top + 2, rcItem.right - 2, rcItem.bottom - 2);
        CKitFontDC font(pDC, &m_fontCommand);
        if (pIcon != nullptr) {
            const CSize sz(CDpiHelper::ScaleX(16, 120), CDpiHelper::ScaleY(16, 120));
            // Centres the icon vertically: for a text area from 10 to 40 and an icon 16 high, the
            // top is (10 + 40 - 16) / 2 = 17.
            pIcon->DrawIconImageScaled(pDC, CPoint(rcText.left, (rcText.top + rcText.bottom - sz.cy) / 2),
                bEnabled ? pIcon->GetNormalIcon() : pIcon->GetDisabledIcon(TRUE), sz);
            rcText.left += sz.cx + 7;
        }
        pDC->DrawText(pControl->GetCaption(), rcText, DT_SINGLELINE | DT_VCENTER | DT_HIDEPREFIX);
        return;
    }
    // One highlight serves hot, focused and active tabs. The image state is 3 for a disabled tab,
    // 1 for the active one and 0 otherwise, with disabled tested first.
    if (pControl == m_pHotControl || pControl == m_pActiveTab || pControl == m_pFocusedControl)
        DrawThemeImage(pDC, L"BackstageMenuPage", rcItem, !bEnabled ? 3 : pControl == m_pActiveTab ? 1 : 0, 4,
            CRect(2, 2, 2, 2));
    if (pControl == m_pActiveTab) {
        const CSize szGlyph = CKitRibbonPaintManager::GetSkinPartSize(L"BackstageMenuPageGlyph", 1);
        DrawThemeImage(pDC, L"BackstageMenuPageGlyph",
            CRect(CPoint(rcItem.right - szGlyph.cx, (rcItem.top + rcItem.bottom - szGlyph.cy) / 2), szGlyph), 0, 1,
            CRect(0, 0, 0, 0));
    }
    rcText.SetRect(rcItem.left + 21, rcItem.top + 2, rcItem.right - 2, rcItem.bottom - 2);
    CKitFontDC font(pDC, &m_fontTab);
    if (pIcon != nullptr) {
        // Tab icons are drawn at a fixed 16 pixels, whereas command icons above go through
        // CDpiHelper.
        pIcon->DrawIconImageSized(pDC, CPoint(rcText.left, (rcText.top + rcText.bottom - 16) / 2), CSize(16, 16));
        rcText.left += 16 + 7;
    }
    pDC->DrawText(pControl->GetCaption(), rcText, DT_SINGLELINE | DT_VCENTER | DT_HIDEPREFIX);
}

// ---- input ----

void CKitRibbonBackstageView::OnViewKeyDown(UINT nChar)
{
    switch (nChar) {
    case VK_TAB:
        if (HWND hwndPage = GetActiveTabWindow()) {
            ::SetFocus(hwndPage);
            // Tab moves from the menu to the page's first tab stop. WM_NEXTDLGCTL with TRUE takes
            // a window handle and lets the dialog keep its default button in step, which a bare
            // SetFocus would not.
            if (HWND hwndFirst = ::GetNextDlgTabItem(hwndPage, nullptr, FALSE))
                ::SendMessageW(hwndPage, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hwndFirst), TRUE);
        }
        break;
    case VK_RETURN:
    case VK_SPACE:
        // IsCommand accepts null, so this also covers the case where nothing has the focus.
        if (IsCommand(m_pFocusedControl) && m_pFocusedControl->GetEnabled())
            ExecuteCommand(m_pFocusedControl);
        break;
    case VK_ESCAPE:
        Close();
        break;
    case VK_UP:
    case VK_DOWN: {
        if (GetControlCount() == 0)
            break;
        // With no focused control the arrows start from the active tab; with neither,
        // IndexOfControl passes -1 as the starting index.
        CKitControl* pFrom = m_pFocusedControl != nullptr ? m_pFocusedControl : m_pActiveTab;
        const int nNext = m_pControls->GetNext(IndexOfControl(pFrom), nChar == VK_UP ? -1 : +1, TRUE, FALSE, TRUE);
        if (CKitControl* pNext = GetControl(nNext))
            SetFocusedControl(pNext);
        break;
    }
    default:
        break;
    }
}

void CKitRibbonBackstageView::OnHotTrack(CPoint point)
{
    CKitControl* pControl = HitTestControl(point);
    // A disabled item counts as empty space, so it does not light up under the mouse.
    if (pControl != nullptr && !pControl->GetEnabled())
        pControl = nullptr;
    // Spares a repaint for each mouse move within the same item.
    if (pControl == m_pHotControl)
        return;
    HoldControl(m_pHotControl, pControl);
    if (pControl != nullptr) {
        // A TME_LEAVE request is used up by the one WM_MOUSELEAVE it produces, so it is made anew
        // whenever another item becomes hot.
        TRACKMOUSEEVENT tme = {sizeof(TRACKMOUSEEVENT), TME_LEAVE, GetSafeHwnd(), 0};
        ::TrackMouseEvent(&tme);
    }
    Invalidate(FALSE);
}

BOOL CKitRibbonBackstageView::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // In context-help mode a key belongs to the help, not to the view.
    CFrameWnd* pTopFrame = GetTopLevelFrame();
    if (pTopFrame != nullptr && pTopFrame->m_bHelpMode)
        return FALSE;
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_CANCEL) &&
        IsWindowOfClass(pMsg->hwnd, L"Edit") && (::GetWindowLongW(pMsg->hwnd, GWL_STYLE) & ES_MULTILINE) != 0) {
        // A multi-line edit would swallow Escape: the view closes instead.
        HWND hwndCancel = ::GetDlgItem(GetSafeHwnd(), IDCANCEL);
        // Having no Cancel control counts as permission to close; only a disabled one prevents it.
        if (hwndCancel == nullptr || ::IsWindowEnabled(hwndCancel)) {
            // Reaches Close through the WM_COMMAND case of OnWndMsg. The window is usually gone
            // afterwards, so the key is reported as handled and goes no further.
            SendMessage(WM_COMMAND, IDCANCEL, 0);
            return TRUE;
        }
    }
    // Gives the view and its page dialog-style keyboard navigation, provided the window still
    // exists.
    return GetSafeHwnd() != nullptr && ::IsDialogMessageW(GetSafeHwnd(), pMsg);
}

BOOL CKitRibbonBackstageView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    // The casts to short keep the sign, as mouse coordinates can be negative: a low word of 0xFFFF
    // becomes -1. The point means something only for the mouse messages below.
    const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    switch (message) {
    case WM_PAINT: {
        CPaintDC dcPaint(this);
        CRect rc;
        GetClientRect(&rc);
        CDC dcMem;
        dcMem.CreateCompatibleDC(&dcPaint);
        CBitmap bmp;
        // RecalcLayout can leave the view with no height, and a bitmap needs at least one pixel
        // each way.
        bmp.CreateCompatibleBitmap(&dcPaint, std::max<int>(rc.Width(), 1), std::max<int>(rc.Height(), 1));
        CGdiObject* pOld = dcMem.SelectObject(&bmp);
        DrawView(&dcMem);
        dcPaint.BitBlt(0, 0, rc.Width(), rc.Height(), &dcMem, 0, 0, SRCCOPY);
        // bmp is destroyed before dcMem, and a bitmap cannot be deleted while selected into a DC,
        // so the old one goes back first.
        dcMem.SelectObject(pOld);
        break;
    }
    case WM_ERASEBKGND:
        // Reports the background as erased; painting the finished bitmap in one step then avoids
        // flicker.
        lResult = 1;
        break;
    case WM_KEYDOWN:
        // The default handling comes first because OnViewKeyDown may close the view and destroy
        // the window.
        lResult = Default();
        OnViewKeyDown(UINT(wParam));
        break;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) {
            Close();
            break;
        }
        return CKitCommandBar::OnWndMsg(message, wParam, lParam, pResult);
    case WM_MOUSEMOVE:
        OnHotTrack(pt);
        break;
    case WM_MOUSELEAVE:
        // The point (-1, -1) lies outside the menu items, which start at x = 0 and y = 7, so the
        // hot item is cleared.
        OnHotTrack(CPoint(-1, -1));
        break;
    case WM_LBUTTONDOWN: {
        lResult = Default();
        SetFocus();
        CKitControl* pControl = HitTestControl(pt);
        // A click on empty space or a disabled item clears the focus but keeps the active page.
        SetFocusedControl(pControl != nullptr && pControl->GetEnabled() ? pControl : nullptr);
        break;
    }
    case WM_LBUTTONUP: {
        lResult = Default();
        CKitControl* pControl = HitTestControl(pt);
        // A command runs only if the button is released over the control that took the focus when
        // it was pressed; dragging off it cancels.
        if (pControl != nullptr && pControl->GetEnabled() && IsCommand(pControl) && pControl == m_pFocusedControl)
            ExecuteCommand(pControl);
        break;
    }
    case WM_GETDLGCODE:
        // Keeps IsDialogMessage from using up Tab, the arrows, Enter and Escape while the view
        // itself has the focus, so they arrive at OnViewKeyDown.
        lResult = DLGC_WANTALLKEYS;
        break;
    case WM_DESTROY:
        // Must run here, while the child windows still exist, so that the page can be moved out in
        // time.
        OnViewDestroy();
        return CKitCommandBar::OnWndMsg(message, wParam, lParam, pResult);
    default:
        return CKitCommandBar::OnWndMsg(message, wParam, lParam, pResult);
    }
    if (pResult != nullptr)
        *pResult = lResult;
    return TRUE;
}

int CKitRibbonBackstageView::OnHookMessage(HWND /*hWnd*/, UINT nMessage, WPARAM& wParam, LPARAM& /*lParam*/,
    LRESULT& /*lResult*/)
{
    switch (nMessage) {
    // Closing the frame ends the view as well, which brings back the hidden windows and returns
    // the page.
    case WM_CLOSE:
        Close();
        return 0;
    case WM_ACTIVATEAPP:
        if (GetSafeHwnd() != nullptr)
            SetFocus();
        return 0;
    case WM_WINDOWPOSCHANGED:
        // Keeps the view fitted to the frame as it is moved, resized or maximised.
        RecalcLayout();
        return 0;
    case WM_KEYDOWN: {
        CWnd* pSiteWindow = GetFrameWindow();
        // A modal dialog disables its owner, so Escape does not close the view while the frame is
        // disabled.
        if (wParam == VK_ESCAPE && pSiteWindow != nullptr && pSiteWindow->IsWindowEnabled()) {
            Close();
            return 1;
        }
        return 2;
    }
    case WM_KEYUP:
    case WM_MOUSEWHEEL:
        return 2;
    default:
        return 0;
    }
}

BOOL CKitRibbonBackstageView::SetTrackingMode(int bMode, BOOL /*bSelectFirst*/, BOOL /*bKeyboard*/)
{
    if (m_bTracking == bMode)
        return FALSE;
    // Set before the ribbon's controls are told, so that they find the new mode if they ask for
    // it.
    m_bTracking = bMode;
    CKitCommandBarSite* pSite = GetSite();
    if (CKitRibbonBar* pRibbon = RibbonOfSite(pSite)) {
        // The ribbon shows itself disabled while the view is open.
        for (int i = 0; i < pRibbon->GetControlCount(); ++i)
            pRibbon->GetControl(i)->OnEnabledChanged();
    }
    // Without a window there is nothing to destroy or announce, though the mode and the ribbon's
    // controls have been updated by now.
    if (GetSafeHwnd() == nullptr)
        return FALSE;
    // Letting the owner go at the window's end may let this view go too.
    InternalAddRef();
    if (bMode == trackingOff) {
        // Runs OnViewDestroy before it returns, so the frame's windows are back when
        // WM_CMDBAR_POPUPCLOSED is sent.
        DestroyWindow();
        CWnd* pSiteWindow = GetFrameWindow();
        if (pSiteWindow != nullptr && pSiteWindow->GetSafeHwnd() != nullptr)
            pSiteWindow->SendMessage(WM_CMDBAR_POPUPCLOSED, reinterpret_cast<WPARAM>(this), 0);
    }
    if (pSite != nullptr)
        pSite->OnTrackingModeChanged(this, bMode);
    // This may delete the view, so no member may be touched after it.
    InternalRelease();
    return TRUE;
}

void CKitRibbonBackstageView::OnViewDestroy()
{
    // Also covers a window destroyed by other means than Close, for example together with its
    // frame.
    m_bTracking = trackingOff;
    CWnd* pFrame = GetFrameWindow();
    if (m_bFrameHooked && pFrame != nullptr && pFrame->GetSafeHwnd() != nullptr)
        CKitHookManager::Instance().RemoveHook(pFrame->GetSafeHwnd(), this);
    m_bFrameHooked = FALSE;
    // A window on the list may have been destroyed while the view was open, hence the check.
    // Showing it without activation leaves the active window as it is.
    for (HWND hwnd : m_arrHiddenWindows)
        if (::IsWindow(hwnd))
            ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    m_arrHiddenWindows.clear();
    // Returns the open page to the frame before the view's children are destroyed.
    SetActiveTab(nullptr);
    if (m_pOwnerControl != nullptr) {
        m_pOwnerControl->SetPopupOpen(FALSE);
        if (CKitCommandBar* pOwnerBar = m_pOwnerControl->GetParent())
            pOwnerBar->Redraw(nullptr, FALSE);
        // The children were hidden while the frame may have changed size, so they are laid out
        // again.
        if (CKitCommandBarSite* pSite = GetSite())
            pSite->RecalcFrameLayout(FALSE);
    }
    CKitKeyboardManager::GetInstance()->RemoveClient(this);
    // Forgotten now, let go once the window is gone: the owner may be the
    // last holder of this view, which must outlive its own destruction.
    HoldControl(m_pOwnerLeaving, m_pOwnerControl);
    HoldControl(m_pOwnerControl, nullptr);
}

void CKitRibbonBackstageView::PostNcDestroy()
{
    CKitCommandBar::PostNcDestroy();
    // The owner's release comes last because it may delete this view; nothing may follow it.
    HoldControl(m_pOwnerLeaving, nullptr);
}
