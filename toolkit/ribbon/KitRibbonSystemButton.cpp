// KitRibbonSystemButton.cpp: the ribbon's application button, its system
// menu with the bottom strip of buttons, side pages, list captions and
// items, the pin of a pinable item and the recent-file list's expansion.
// Drawing of the button, the menu's face and the strip's buttons is the
// ribbon paint manager's.
#include "toolkit/ribbon/KitRibbonSystemButton.h"

#include <algorithm>

#include "platform/app/WinApp.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/drawing/KitResourceIds.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"

IMPLEMENT_KIT_CONTROL(CKitRibbonControlSystemButton, CKitControlPopup)
IMPLEMENT_DYNCREATE(CKitRibbonSystemPopupBar, CKitPopupBar)
IMPLEMENT_DYNCREATE(CKitRibbonSystemPopupBarPage, CKitPopupBar)
IMPLEMENT_KIT_CONTROL(CKitRibbonControlSystemPopupBarButton, CKitControlButton)
IMPLEMENT_KIT_CONTROL(CKitRibbonControlSystemPopupBarListCaption, CKitControl)
IMPLEMENT_KIT_CONTROL(CKitRibbonControlSystemPopupBarListItem, CKitControlButton)
IMPLEMENT_KIT_CONTROL(CKitRibbonControlSystemPopupBarPinableListItem, CKitRibbonControlSystemPopupBarListItem)
IMPLEMENT_KIT_CONTROL(CKitRibbonControlSystemRecentFileList, CKitRibbonControlSystemPopupBarListCaption)
// The run-time class macros name the entry classes by their own names.
using CControlFileItem = CKitRibbonControlSystemRecentFileList::CControlFileItem;
using CControlPinableFileItem = CKitRibbonControlSystemRecentFileList::CControlPinableFileItem;
IMPLEMENT_DYNCREATE(CControlFileItem, CKitRibbonControlSystemPopupBarListItem)
IMPLEMENT_DYNCREATE(CControlPinableFileItem, CKitRibbonControlSystemPopupBarPinableListItem)

namespace {
// Windows keeps the low four bits of a WM_SYSCOMMAND code for itself, and handlers mask them off:
// 0xF063 & 0xFFF0 is 0xF060, an ordinary SC_CLOSE. A handler that looks at the unmasked value can
// still tell this close from others.
const UINT kCloseFromSystemButton = 0xF063;  // SC_CLOSE with the low bits 3
// Pixels by which the system menu covers the lower part of the round button; the menu's hit test
// below gives that part back to the button.
const int kSystemMenuOverlap = 18;
// Longest display name, in characters, that the recent-file list puts in an entry; captions set on
// the list's items are not cut.
const int kMaxDisplayName = 260;

// Null when the control has no paint manager or that manager has none for ribbons. Callers then
// fall back on the base class drawing.
CKitRibbonPaintManager* RibbonPaintManagerOf(CKitControl* pControl)
{
    CKitPaintManager* pPaintManager = pControl->GetPaintManager();
    return pPaintManager != nullptr ? pPaintManager->GetRibbonPaintManager() : nullptr;
}

// Looks at the parent bar's class on every call, so a strip button that sits on some other bar is
// measured and drawn as a plain button.
BOOL IsOnSystemPopupBar(const CKitControl* pControl)
{
    CKitCommandBar* pParent = pControl->GetParent();
    return pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CKitRibbonSystemPopupBar));
}

} // namespace

// The recent-file list passes position plus one: entry 9 hands on 9, while entry 10 hands on 0,
// which stands for no number.
CString AFXAPI KitFormatFileCaption(const CString& strText, int nNumber)
{
    // A menu's numbering, but from 10 on the name goes without a number.
    return FormatMenuNumber(strText, nNumber >= 1 && nNumber <= 9 ? nNumber : 0);
}

// ---- system button ----

CKitRibbonControlSystemButton::CKitRibbonControlSystemButton() : m_bCloseOnDblClick(TRUE)
{
    m_dwFlags = 0x18;
}

CKitControl* CKitRibbonControlSystemButton::Clone(BOOL bRecursive)
{
    return CKitControl::Clone(bRecursive);
}

CSize CKitRibbonControlSystemButton::GetSize(CDC* pDC)
{
    // Outside the automatic style the base size is only a lower limit, raised to at least 56 by
    // 23: a base size of 40 by 30 becomes 56 by 30. The explicit int in std::max is needed because
    // the members of CSize are LONG.
    CSize sz = CKitControlPopup::GetSize(pDC);
    if (GetStyle() != ButtonStyleAutomatic) {
        sz.cx = std::max<int>(sz.cx, 56);
        sz.cy = std::max<int>(sz.cy, 23);
    }
    return sz;
}

void CKitRibbonControlSystemButton::Draw(CDC* pDC)
{
    if (CKitRibbonPaintManager* pRibbon = RibbonPaintManagerOf(this))
        pRibbon->DrawSystemButton(pDC, this, GetRect());
    else
        CKitControlPopup::Draw(pDC);
}

BOOL CKitRibbonControlSystemButton::OnLButtonDblClk(CPoint /*point*/)
{
    // The first click of the pair may have opened the menu, so open popups are closed before
    // anything else happens.
    CKitCommandBarSite* pSite = m_pParent != nullptr ? m_pParent->GetSite() : nullptr;
    if (pSite != nullptr)
        pSite->CloseAllTracking();
    CWnd* pSiteWindow = pSite != nullptr ? pSite->GetSiteWindow() : nullptr;
    // Only the round button closes the window, and only when the option is on and the site is a
    // real top-level window. In every other case the double click executes the button.
    if (GetStyle() == ButtonStyleAutomatic && m_bCloseOnDblClick && pSiteWindow != nullptr &&
        pSiteWindow->GetSafeHwnd() != nullptr && (pSiteWindow->GetStyle() & WS_CHILD) == 0) {
        // The window may be destroyed while this call runs, so the method returns at once and
        // touches no member afterwards.
        pSiteWindow->SendMessage(WM_SYSCOMMAND, kCloseFromSystemButton, 0);
        return TRUE;
    }
    OnExecute();
    return TRUE;
}

// Shapes the rectangle the opening popup has to keep clear of. Off the ribbon the base class
// decides; on the ribbon a button that is not of the automatic style leaves the rectangle as it
// came.
void CKitRibbonControlSystemButton::AdjustExcludeRect(CRect& rc, BOOL bVertical)
{
    if (m_pParent == nullptr || !m_pParent->IsRibbonBar()) {
        CKitControlPopup::AdjustExcludeRect(rc, bVertical);
        return;
    }
    if (GetStyle() != ButtonStyleAutomatic)
        return;
    auto* pRibbon = static_cast<CKitRibbonBar*>(m_pParent);
    // The overlap applies only to a system menu under a ribbon that shows both its caption and its
    // tabs. A button whose bottom is at 40 then reports 22, so the menu may begin 18 pixels
    // higher.
    if (m_pCommandBar != nullptr && m_pCommandBar->IsKindOf(RUNTIME_CLASS(CKitRibbonSystemPopupBar)) &&
        pRibbon->IsCaptionShown() && pRibbon->m_bTabsVisible) {
        // The menu overlaps the lower part of the round button.
        rc.bottom -= kSystemMenuOverlap;
        return;
    }
    CKitControlPopup::AdjustExcludeRect(rc, bVertical);
}

// ---- system popup bar ----

CKitRibbonSystemPopupBar::CKitRibbonSystemPopupBar() = default;

void CKitRibbonSystemPopupBar::FillCommandBar(CDC* pDC)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    CKitRibbonPaintManager* pRibbon = pPaintManager != nullptr ? pPaintManager->GetRibbonPaintManager() : nullptr;
    if (pRibbon != nullptr)
        pRibbon->FillSystemPopupBar(pDC, this);
    else
        CKitPopupBar::FillCommandBar(pDC);
}

// Works in two passes: the strip's buttons are hidden while the base class lays out the menu, then
// shown again and placed by hand in the bottom border. The returned size is the base layout's, so
// that border must be high enough for the strip.
CSize CKitRibbonSystemPopupBar::CalcDynamicSize(int nLength, DWORD dwMode)
{
    // The strip's buttons stay out of the menu's own layout.
    std::vector<CKitControl*> buttons;
    for (int i = 0; i < GetControlCount(); ++i) {
        CKitControl* pControl = GetControl(i);
        if (pControl->IsKindOf(RUNTIME_CLASS(CKitRibbonControlSystemPopupBarButton))) {
            // Only this one flag is added, and the second pass clears only this one, so other
            // reasons for hiding a button survive the layout.
            pControl->SetHideFlags(pControl->GetHideFlags() | HideFlagOrientation);
            buttons.push_back(pControl);
        }
    }
    const CSize sz = CKitPopupBar::CalcDynamicSize(nLength, dwMode);

    CKitPaintManager* pPaintManager = GetPaintManager();
    // The layout can run before the menu has a window; a null window gives a DC of the whole
    // screen, which is enough for measuring text.
    CClientDC dc(GetSafeHwnd() != nullptr ? this : nullptr);
    CKitFontDC font(&dc, pPaintManager != nullptr ? pPaintManager->GetCommandBarFont(this) : nullptr);
    // Right-aligned in the bottom border, the last button rightmost.
    int nRight = sz.cx - 5;
    // Walks backwards so that the last button ends up rightmost. In a menu of 300 by 400 with
    // buttons 80 and 60 wide, the last spans 235 to 295 and the one before it 149 to 229, both
    // from 375 to 397 down.
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        CKitControl* pButton = *it;
        // The flag is cleared before the button is measured and placed, so the button counts as
        // shown again from here on.
        pButton->SetHideFlags(pButton->GetHideFlags() & ~HideFlagOrientation);
        const int nWidth = pButton->GetSize(&dc).cx;
        pButton->SetRect(CRect(nRight - nWidth, sz.cy - 25, nRight, sz.cy - 3));
        nRight -= nWidth + 6;
    }
    return sz;
}

BOOL CKitRibbonSystemPopupBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_NCHITTEST && m_pControlPopup != nullptr &&
        m_pControlPopup->IsKindOf(RUNTIME_CLASS(CKitRibbonControlSystemButton))) {
        // Clicks on the button the menu overlaps reach the button.
        CKitCommandBar* pOwnerBar = m_pControlPopup->GetParent();
        // The button's rectangle is in client coordinates of the bar that holds it, while
        // WM_NCHITTEST carries a screen point, so the rectangle is converted first.
        CRect rcButton = m_pControlPopup->GetRect();
        if (pOwnerBar != nullptr && pOwnerBar->GetSafeHwnd() != nullptr) {
            pOwnerBar->ClientToScreen(&rcButton);
            // The casts to short keep the sign: on a monitor left of the primary one x can be -10,
            // which arrives as 0xFFF6 and would otherwise read as 65526.
            const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            if (rcButton.PtInRect(pt)) {
                // HTTRANSPARENT makes Windows repeat the hit test on the windows of the same
                // thread beneath the menu, which is how the click gets to the ribbon. TRUE below
                // stops any further handling here.
                if (pResult != nullptr)
                    *pResult = HTTRANSPARENT;
                return TRUE;
            }
        }
    }
    return CKitPopupBar::OnWndMsg(message, wParam, lParam, pResult);
}

// ---- system popup bar page ----

CKitRibbonSystemPopupBar* CKitRibbonSystemPopupBarPage::GetOwnerSystemBar() const
{
    // Null unless the page was opened from a control on a system menu. The helper's class test is
    // what makes the cast below valid, and both users of this method fall back on ordinary popup
    // behaviour for null.
    if (m_pControlPopup == nullptr || !IsOnSystemPopupBar(m_pControlPopup))
        return nullptr;
    return static_cast<CKitRibbonSystemPopupBar*>(m_pControlPopup->GetParent());
}

void CKitRibbonSystemPopupBarPage::AdjustExcludeRect(CRect& rc, BOOL bVertical)
{
    CKitRibbonSystemPopupBar* pSystemBar = GetOwnerSystemBar();
    if (pSystemBar == nullptr) {
        CKitPopupBar::AdjustExcludeRect(rc, bVertical);
        return;
    }
    // To the right of the item, its top at the menu's content.
    CRect rcMenu(0, 0, 0, 0);
    if (pSystemBar->GetSafeHwnd() != nullptr)
        pSystemBar->GetWindowRect(&rcMenu);
    // One pixel is left between the item and the page. The top comes from the menu's window and
    // not from the item, so every side page opens at the same height whichever item it belongs to.
    rc.right += 1;
    rc.top = rcMenu.top + pSystemBar->GetBorders().top + 1;
}

CSize CKitRibbonSystemPopupBarPage::CalcDynamicSize(int nLength, DWORD dwMode)
{
    CSize sz = CKitPopupBar::CalcDynamicSize(nLength, dwMode);
    CKitRibbonSystemPopupBar* pSystemBar = GetOwnerSystemBar();
    if (pSystemBar != nullptr && pSystemBar->GetSafeHwnd() != nullptr) {
        CRect rcClient;
        pSystemBar->GetClientRect(&rcClient);
        const CRect rcBorders = pSystemBar->GetBorders();
        // The page is made to fill the menu's content height. With a client height of 400 and
        // borders of 18 and 29 the minimum is 400 - 47 - 2 = 351: a page of 200 grows to 351, one
        // of 500 keeps its height.
        m_nMinHeight = rcClient.Height() - (rcBorders.top + rcBorders.bottom) - 2;
        sz.cy = std::max<int>(sz.cy, m_nMinHeight);
    }
    return sz;
}

// ---- bottom-strip button ----

BOOL CKitRibbonControlSystemPopupBarButton::IsBackgroundSuppressed() const
{
    return IsOnSystemPopupBar(this);
}

CSize CKitRibbonControlSystemPopupBarButton::GetSize(CDC* pDC)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    if (!IsOnSystemPopupBar(this) || pPaintManager == nullptr)
        return CKitControlButton::GetSize(pDC);
    // Called for the size it returns; the FALSE asks for measuring without drawing.
    return pPaintManager->DrawToolBarControl(pDC, this, FALSE);
}

void CKitRibbonControlSystemPopupBarButton::Draw(CDC* pDC)
{
    CKitRibbonPaintManager* pRibbon = RibbonPaintManagerOf(this);
    if (!IsOnSystemPopupBar(this) || pRibbon == nullptr) {
        CKitControlButton::Draw(pDC);
        return;
    }
    pRibbon->DrawSystemPopupBarButton(pDC, this);
}

CKitControl* CKitRibbonControlSystemPopupBarButton::Clone(BOOL bRecursive)
{
    return CKitControl::Clone(bRecursive);
}

// ---- list caption ----

CKitRibbonControlSystemPopupBarListCaption::CKitRibbonControlSystemPopupBarListCaption()
{
    m_dwFlags = 0x9A;
    // GetSize returns these two values whatever the caption's length or the font, so a longer text
    // needs a wider setting from the owner.
    m_nWidth = 300;
    m_nHeight = 27;
}

CSize CKitRibbonControlSystemPopupBarListCaption::GetSize(CDC* /*pDC*/)
{
    return CSize(m_nWidth, m_nHeight);
}

void CKitRibbonControlSystemPopupBarListCaption::Draw(CDC* pDC)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    if (pPaintManager == nullptr)
        return;
    const CRect rc = GetRect();
    CKitFontDC font(pDC, pPaintManager->GetRegularFont());
    pDC->SetTextColor(pPaintManager->GetControlTextColor(this));
    pDC->SetBkMode(TRANSPARENT);
    // For a caption from 100 to 127 the text area runs from 104 to 122, and the two edge lines
    // fill rows 121 and 122. They are drawn after the text so that they stay on top where the two
    // meet.
    CRect rcText(rc.left + 7, rc.top + 4, rc.right, rc.bottom - 5);
    pDC->DrawText(GetCaption(), rcText, DT_SINGLELINE);
    CKitRibbonPaintManager* pRibbon = pPaintManager->GetRibbonPaintManager();
    // The line colours belong to the ribbon paint manager; without one the caption is drawn as
    // text alone.
    if (pRibbon != nullptr) {
        pDC->FillSolidRect(rc.left, rc.bottom - 6, rc.Width(), 1, pRibbon->m_clrRecentFileListEdgeShadow);
        pDC->FillSolidRect(rc.left, rc.bottom - 5, rc.Width(), 1, pRibbon->m_clrRecentFileListEdgeHighLight);
    }
}

CKitControl* CKitRibbonControlSystemPopupBarListCaption::Clone(BOOL bRecursive)
{
    return CKitControl::Clone(bRecursive);
}

// ---- list item ----

CKitRibbonControlSystemPopupBarListItem::CKitRibbonControlSystemPopupBarListItem() : m_bNumbered(FALSE)
{
    m_nWidth = 300;
    m_nHeight = 21;
}

CSize CKitRibbonControlSystemPopupBarListItem::GetSize(CDC* /*pDC*/)
{
    return CSize(m_nWidth, m_nHeight);
}

void CKitRibbonControlSystemPopupBarListItem::Copy(CKitControl* pControl, BOOL bRecursive)
{
    CKitControlButton::Copy(pControl, bRecursive);
    // The source may be a control of another kind, which has no numbering setting; this item then
    // keeps its own.
    if (auto* pItem = dynamic_cast<CKitRibbonControlSystemPopupBarListItem*>(pControl))
        m_bNumbered = pItem->m_bNumbered;
}

// Shared by the plain and the pinable item. The paint manager is used without a test, so callers
// must have checked it, as both Draw methods do. The pinable item passes a narrower rectangle to
// keep the text off its pin.
void CKitRibbonControlSystemPopupBarListItem::DrawItemText(CDC* pDC, CRect rcText)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    pDC->SetTextColor(pPaintManager->GetControlTextColor(this));
    pDC->SetBkMode(TRANSPARENT);
    CKitFontDC font(pDC, pPaintManager->GetRegularFont());
    rcText.left += 7;
    CKitImageManager* pImages = GetImageManager();
    // Only a picture 16 pixels wide is drawn: an item with larger ones alone
    // shows its text at the start.
    const BOOL bIcon = GetIconId() > 0 && pImages != nullptr && pImages->IsIconAvailable(UINT(GetIconId()), 16);
    CKitImageManagerIcon* pIcon = bIcon ? pImages->GetImage(UINT(GetIconId()), 16) : nullptr;
    if (pIcon != nullptr) {
        const CSize szIcon(16, 16);
        // The icon is centred by height: in an item from 0 to 21 it starts at (0 + 21 - 16) / 2 =
        // 2. The text then moves right by 16 + 4 = 20 pixels.
        pIcon->DrawIconImageSized(pDC, CPoint(rcText.left, (rcText.top + rcText.bottom - szIcon.cy) / 2), szIcon);
        rcText.left += szIcon.cx + 4;
    }
    CString strCaption = GetCaption();
    // Recognizes an ampersand, one character and a space. "&3 Report" is drawn as an underlined 3
    // and, in a column of its own, "Report"; a caption of another shape is drawn whole.
    if (m_bNumbered && strCaption.GetLength() > 2 && strCaption[0] == L'&' && strCaption[2] == L' ') {
        pDC->DrawText(strCaption.Left(2), rcText, DT_SINGLELINE | DT_VCENTER);
        strCaption = strCaption.Mid(3);
        // The column is as wide as a "0" whatever digit was drawn, so the names of all numbered
        // entries start at the same place.
        rcText.left += pDC->GetTextExtent(L"0").cx + 7;
    }
    pDC->DrawText(strCaption, rcText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

void CKitRibbonControlSystemPopupBarListItem::Draw(CDC* pDC)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    if (pPaintManager == nullptr)
        return;
    pPaintManager->DrawControlBackground(pDC, this);
    DrawItemText(pDC, GetRect());
}

CKitControl* CKitRibbonControlSystemPopupBarListItem::Clone(BOOL bRecursive)
{
    return CKitControl::Clone(bRecursive);
}

// ---- pinable list item ----

CKitRibbonControlSystemPopupBarPinableListItem::CKitRibbonControlSystemPopupBarPinableListItem()
    : m_pPinImages(new CKitImageManager())
{
    // The order here has to match the order of the glyphs in the bitmap. Each item owns its image
    // manager and gives it up in the destructor.
    const UINT images[] = {kImagePinned, kImageNotPinned};
    m_pPinImages->SetIconsFromBitmapResource(MAKEINTRESOURCEW(KIT_IDB_PINGLYPHS), images, 2, CSize(16, 16), 0);
}

CKitRibbonControlSystemPopupBarPinableListItem::~CKitRibbonControlSystemPopupBarPinableListItem()
{
    m_pPinImages->InternalRelease();
}

CRect CKitRibbonControlSystemPopupBarPinableListItem::GetPinRect() const
{
    // Drawing, clicks and hovering all take the pin's area from here, so what lights up is also
    // what reacts.
    const CRect rc = GetRect();
    return CRect(rc.right - kPinWidth, rc.top, rc.right, rc.bottom);
}

void CKitRibbonControlSystemPopupBarPinableListItem::Draw(CDC* pDC)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    if (pPaintManager == nullptr)
        return;
    const CRect rc = GetRect();
    // With the cursor on the pin just the pin's area is highlighted, otherwise the whole item, pin
    // included.
    const BOOL bOnPin = GetSelected() == kSelectedOnPin;
    pPaintManager->DrawStateRectangle(pDC, bOnPin ? GetPinRect() : rc, GetSelected() != 0, GetPressed() != 0,
        GetEnabled() != 0, FALSE, FALSE, barTypePopup, m_pParent != nullptr ? m_pParent->GetPosition() : 0);
    DrawItemText(pDC, CRect(rc.left, rc.top, rc.right - kPinWidth, rc.bottom));
    // The glyph is 16 wide and starts 22 from the right edge, which leaves 6 pixels beside it;
    // half the item's height less 8 centres it.
    if (CKitImageManagerIcon* pPin = m_pPinImages->GetImage(IsPinned() ? kImagePinned : kImageNotPinned, 16))
        pPin->DrawIconImageSized(pDC, CPoint(rc.right - 22, (rc.top + rc.bottom) / 2 - 8), CSize(16, 16));
}

void CKitRibbonControlSystemPopupBarPinableListItem::OnLButtonDown(CPoint point)
{
    // Remembers where the press began, because the release alone cannot tell a click on the pin
    // from a drag that ends there.
    m_bPressedOnPin = GetPinRect().PtInRect(point);
    CKitRibbonControlSystemPopupBarListItem::OnLButtonDown(point);
}

void CKitRibbonControlSystemPopupBarPinableListItem::OnLButtonUp(CPoint point)
{
    // The pin toggles only when press and release both fall on it and the item is enabled. The
    // early return keeps such a click from the base class, so it does not count as a click on the
    // item; all other releases go on to it.
    const BOOL bOnPin = m_bPressedOnPin && GetPinRect().PtInRect(point);
    m_bPressedOnPin = FALSE;
    if (bOnPin && GetEnabled()) {
        // SetChecked is overridden by the pinable file item, which passes the new state on to the
        // recent-file list.
        SetChecked(!IsPinned());
        RedrawParent(FALSE);
        return;
    }
    CKitRibbonControlSystemPopupBarListItem::OnLButtonUp(point);
}

void CKitRibbonControlSystemPopupBarPinableListItem::OnMouseMove(CPoint point)
{
    if (GetSelected() == 0)
        return;
    // Moves an already selected item between the whole-item and the pin highlight. The state is
    // written directly, and a redraw is asked for only when it changes, not on every mouse move.
    const int nState = GetPinRect().PtInRect(point) ? kSelectedOnPin : 1;
    if (nState != GetSelected()) {
        m_nSelected = nState;
        RedrawParent(FALSE);
    }
}

BOOL CKitRibbonControlSystemPopupBarPinableListItem::OnSetSelected(int bSelected)
{
    // The base class goes first; run later, it could overwrite the pin state set below. Its result
    // is returned unchanged.
    const BOOL bResult = CKitRibbonControlSystemPopupBarListItem::OnSetSelected(bSelected);
    // Only a selection by the mouse lights the pin under the cursor; one by
    // the keyboard (2 or 3) lights the whole item wherever the cursor is.
    if (bSelected == 1 && m_pParent != nullptr && m_pParent->GetSafeHwnd() != nullptr) {
        CPoint pt;
        ::GetCursorPos(&pt);
        m_pParent->ScreenToClient(&pt);
        if (GetPinRect().PtInRect(pt))
            m_nSelected = kSelectedOnPin;
    }
    return bResult;
}

CKitControl* CKitRibbonControlSystemPopupBarPinableListItem::Clone(BOOL bRecursive)
{
    return CKitControl::Clone(bRecursive);
}

void CControlPinableFileItem::SetChecked(int nChecked)
{
    // Compared before the base call, which changes the checked state. Only a real change on an
    // item bound to a list entry reaches the list, so setting the same state again writes nothing.
    const BOOL bChanged = GetChecked() != nChecked;
    CKitRibbonControlSystemPopupBarPinableListItem::SetChecked(nChecked);
    if (bChanged && m_pList != nullptr && m_nEntry >= 0) {
        m_pList->SetItemPinned(m_nEntry, nChecked != 0);
        RedrawParent(FALSE);
    }
}

// ---- recent-file list ----

CKitRecentFileList* CKitRibbonControlSystemRecentFileList::GetRecentFileList()
{
    return KitGetAppRecentFileList();
}

CKitControl* CKitRibbonControlSystemRecentFileList::Clone(BOOL bRecursive)
{
    return CKitControl::Clone(bRecursive);
}

// Rebuilds the entries behind this caption each time the menu is laid out: old ones are removed,
// then one control per file is inserted. With no list, no names or no control collection nothing
// is touched.
void CKitRibbonControlSystemRecentFileList::OnCalcDynamicItems(DWORD /*dwMode*/)
{
    CKitRecentFileList* pList = GetRecentFileList();
    if (pList == nullptr || !pList->HasNames() || m_pControls == nullptr)
        return;
    const int nFirst = GetFirstCommandId();
    const int nLast = nFirst + pList->GetSize();
    // The entries of the last expansion go first.
    for (;;) {
        // The entries stand directly behind the caption, so the same position is looked at each
        // time: removing one moves the next into its place. The loop ends at the end of the
        // collection or at the first id outside the list's range.
        CKitControl* pNext = m_pControls->GetAt(m_nIndex + 1);
        if (pNext == nullptr || pNext->GetId() < nFirst || pNext->GetId() > nLast)
            break;
        m_pControls->Remove(pNext);
    }
    // While customizing, no files are listed; the caption itself is shown and enabled so that it
    // can be picked as a control.
    if (IsCustomizeMode()) {
        SetHideFlags(0);
        SetEnabled(TRUE);
        return;
    }
    // The section name tells whether the list keeps captions and icons for its items; pins also
    // need pinning to be switched on.
    const BOOL bPinable = pList->GetSectionName() == L"PinableRecentFileList";
    const BOOL bPinning = bPinable && pList->IsPinningEnabled();

    wchar_t szCurDir[MAX_PATH + 1] = {};
    const DWORD nDir = ::GetCurrentDirectoryW(MAX_PATH, szCurDir);
    // GetCurrentDirectoryW returns 0 on failure and the needed length when the buffer is too
    // small, so only a result between them means that the buffer holds a path.
    CString strCurDir(nDir > 0 && nDir < MAX_PATH ? szCurDir : L"");
    strCurDir += L"\\";
    // The first empty name or missing display name ends the list, so ids, positions and numbers
    // run without gaps up to there.
    for (int i = 0; i < pList->GetSize() && !pList->GetName(i).IsEmpty(); ++i) {
        CString strName;
        if (!pList->GetDisplayName(strName, i, strCurDir, strCurDir.GetLength(), TRUE))
            break;
        strName = strName.Left(kMaxDisplayName);
        if (bPinable && !pList->GetItemCaption(i).IsEmpty())
            strName = pList->GetItemCaption(i);
        CKitControl* pEntry = nullptr;
        if (bPinning) {
            auto* pItem = new CControlPinableFileItem();
            // Ties the item to its place in the list; without this, toggling the pin would change
            // only the item.
            pItem->Bind(pList, i);
            pEntry = pItem;
        } else {
            pEntry = new CControlFileItem();
        }
        // Ids and positions advance together: with the caption at index 5, files 0, 1 and 2 go to
        // 6, 7 and 8 with ids nFirst, nFirst + 1 and nFirst + 2. The removal loop of the next
        // layout finds them by exactly these two properties.
        pEntry = m_pControls->Add(pEntry, nFirst + i, nullptr, m_nIndex + i + 1, TRUE);
        if (pEntry == nullptr)
            continue;
        if (bPinable)
            pEntry->SetIconId(pList->GetItemIconId(i));
        pEntry->SetCaption(KitFormatFileCaption(strName, i + 1));
        // The caption may be shortened or replaced, so the full name from the list travels in the
        // description and the parameter.
        pEntry->SetDescription(pList->GetName(i));
        pEntry->SetParameter(pList->GetName(i));
        pEntry->SetTooltip(L"");
        pEntry->SetFlags(0x48);
    }
}
