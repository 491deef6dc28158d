// KitCommandBar.cpp: the command bar window — construction and lifetime,
// managers, drawing, redraws (painted through the animation object), idle
// command-UI updates, status texts, help hit tests and context-help mode,
// and the customization drop mark (tracking and navigation are in
// KitCommandBarTracking.cpp).
#include "toolkit/commandbars/KitCommandBar.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/app/FrameWnd.h"
#include "platform/ui/DC.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageMap.h"
#include "platform/ui/WindowMessages.h"
#include "toolkit/commandbars/KitCommandBarAnimation.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitInputManagers.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/controls/KitToolTipContext.h"
#include "toolkit/drawing/ColorManager.h"
#include "toolkit/drawing/DibCanvas.h"
#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/drawing/ImageManager.h"

// A bar holds a collection of controls and draws them, and looks up the chain of parent bars for
// whatever it does not set itself: site, managers, icon sizes, options. Changes to controls are
// not laid out at once; they set pending flags in m_dwFlags, which the idle pass turns into a
// redraw or a new layout after refreshing hide flags and command states. Painting and animated
// redraws go through m_pAnimation, which therefore has to outlive the window, while print requests
// call DrawCommandBar directly or through a shared 32-bit picture. Tracking is switched off before
// controls or window are torn down.
IMPLEMENT_DYNCREATE(CKitCommandBar, CWnd)

#ifndef WM_INITIALUPDATE
#define WM_INITIALUPDATE 0x0364
#endif
#ifndef WM_HELPHITTEST
#define WM_HELPHITTEST 0x0366
#endif
#ifndef WM_SETMESSAGESTRING
#define WM_SETMESSAGESTRING 0x0362
#endif
#ifndef WM_POPMESSAGESTRING
#define WM_POPMESSAGESTRING 0x0375
#endif
namespace {
// Sent with WM_POPMESSAGESTRING when a control's description leaves the status bar.
const UINT kIdleMessage = 0xE001;
// The code UpdateCommandUI passes with a control's own id in the second of its two queries; the
// first uses KIT_CN_UPDATECONTROL with id 0.
const UINT kUpdateCommandUICode = static_cast<UINT>(-1);
} // namespace

BEGIN_MESSAGE_MAP(CKitCommandBar, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdate)
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
    ON_MESSAGE(WM_GETOBJECT, OnGetObject)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_NCMOUSEMOVE()
    ON_WM_NCHITTEST()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CKitCommandBar::CKitCommandBar()
    : m_bHoverPopup(TRUE), m_bHideCaret(TRUE), m_nMRUWidth(32767), m_nHotControl(-1), m_nPopuped(-1),
      m_hwndFocus(nullptr), m_nBarID(0), m_bTracking(trackingOff), m_pOwner(nullptr), m_dwFlags(0),
      m_dwBarFlags(0), m_dwStyle(KIT_BARSTYLE_GRIPPER), m_barType(barTypeNormal), m_pControls(nullptr),
      m_barPosition(barNone), m_pSite(nullptr), m_pContextOwner(nullptr), m_szIcons(0, 0), m_szButton(0, 0),
      m_nTextBelowIcons(2), m_bRightButtonTracking(FALSE), m_bNoNotify(FALSE), m_bRecursePopup(FALSE),
      m_nModalDepth(0), m_bKeyboardSelect(0), m_bCustomizable(TRUE), m_rcMarker(0, 0, 0, 0),
      m_bVerticalMarker(FALSE), m_pReturnCmd(nullptr), m_bTrackByMouse(FALSE), m_nLockRedraw(0),
      m_pPaintManager(nullptr), m_pImageManager(nullptr), m_bGrid(FALSE), m_nDefaultButtonStyle(0),
      m_nControlSpacingAlong(0), m_nControlSpacingAcross(0), m_nTextOrientation(0), m_bCloseable(TRUE),
      m_bContextMenuPresent(TRUE), m_bCustomizeDialogPresent(TRUE), m_pToolTipContext(nullptr),
      m_pAnimation(nullptr), m_nExecutedIndex(-1)
{
    // The collection exists from here until the destructor, so most methods use m_pControls
    // without a test. OnDestroyBar empties it but does not free it.
    m_pControls = new CKitControls();
    m_pControls->SetParent(this);
    m_pAnimation = new CKitCommandBarAnimation(this);
}

// The order matters: tracking ends while the controls still exist, and the animation object goes
// last because DestroyWindow runs OnDestroy, which uses m_pAnimation without a null test.
CKitCommandBar::~CKitCommandBar()
{
    if (m_bTracking != trackingOff)
        SetTrackingMode(trackingOff, TRUE, FALSE);
    // Neither manager may keep a freed bar.
    LeaveManagers();
    if (m_pControls != nullptr) {
        m_pControls->RemoveAll();
        // The collection is reference counted and may outlive the bar in other hands, so its
        // parent pointer is cleared before this reference is given up.
        m_pControls->SetParent(nullptr);
        m_pControls->InternalRelease();
        m_pControls = nullptr;
    }
    SetPaintManager(nullptr);
    SetImageManager(nullptr);
    if (m_pToolTipContext != nullptr) {
        m_pToolTipContext->InternalRelease();
        m_pToolTipContext = nullptr;
    }
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    delete m_pAnimation;
    m_pAnimation = nullptr;
}

void CKitCommandBar::OnFinalRelease()
{
    // The window is destroyed here while the object is still whole. In the destructor, virtual
    // calls would no longer reach a derived class's overrides.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    CWnd::OnFinalRelease();
}

// ---- window lifetime ----

int CKitCommandBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CKitCommandBarSite* pSite = GetSite();
    // List-box bars are not registered with the site. OnDestroy tests the same condition, so each
    // AddBarWindow is matched by a RemoveBarWindow as long as the position and site stay the same.
    if (m_barPosition != barListBox && pSite != nullptr)
        pSite->AddBarWindow(this);
    if (pSite != nullptr) {
        CKitToolTipContext* pContext = pSite->GetToolTipContext();
        // The new context gets its reference before the old one loses its own, so a context that
        // is both is not freed in between.
        if (pContext != nullptr)
            pContext->InternalAddRef();
        if (m_pToolTipContext != nullptr)
            m_pToolTipContext->InternalRelease();
        m_pToolTipContext = pContext;
    } else if (!IsPopupBar()) {
        // No site's tooltip context: the platform shows the bar's tips.
        EnableToolTips(TRUE);
    }
    return 0;
}

void CKitCommandBar::OnDestroy()
{
    CKitCommandBarSite* pSite = GetSite();
    if (m_barPosition != barListBox && pSite != nullptr)
        pSite->RemoveBarWindow(this);
    // Its tip windows go with it.
    if (pSite != nullptr && pSite->GetKeyboardTipBar() == this)
        pSite->HideKeyboardTips();
    // Tracking ends before the base class handles the destruction, while the bar still has its
    // window handle.
    if (m_bTracking != trackingOff)
        SetTrackingMode(trackingOff, TRUE, FALSE);
    m_pAnimation->OnBarDestroyed();
    CWnd::OnDestroy();
}

// Takes the bar out of use without freeing the object: the controls and the window go, while the
// empty collection, the managers and the animation object stay until the destructor.
void CKitCommandBar::OnDestroyBar()
{
    if (m_bTracking != trackingOff)
        SetTrackingMode(trackingOff, TRUE, FALSE);
    LeaveManagers();
    if (m_pControls != nullptr)
        m_pControls->RemoveAll();
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CKitCommandBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // A move changes no activation before the tips, the bar, a ribbon and
    // its tab row each ask whether the bar's top window is active: the
    // answers are read once for the move.
    std::optional<CKitActiveAnswerScope> activeAnswers;
    if (message == WM_MOUSEMOVE)
        activeAnswers.emplace();
    // The tooltip context sees every message before the bar's own handlers do, and its result is
    // not used, so it cannot stop one. The scope opened above lasts until this method returns and
    // so covers both.
    if (m_pToolTipContext != nullptr)
        m_pToolTipContext->FilterMessage(this, message, wParam, lParam);
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

// ---- the bar's owners and managers ----

CKitCommandBarSite* CKitCommandBar::GetSite() const
{
    // The nearest bar with a site of its own decides, starting with this one, so a submenu finds
    // the site of the bar it was opened from. The limit of 64 steps ends the climb even if parent
    // links form a loop.
    const CKitCommandBar* pBar = this;
    for (int depth = 0; pBar != nullptr && depth < 64; ++depth) {
        if (pBar->m_pSite != nullptr)
            return pBar->m_pSite;
        pBar = pBar->GetParentCommandBar();
    }
    return nullptr;
}

CKitCommandBar* CKitCommandBar::GetTopLevelBar() const
{
    // A bar without a parent is its own top-level bar, so the result is not null and callers use
    // it untested.
    const CKitCommandBar* pBar = this;
    for (int depth = 0; depth < 64; ++depth) {
        CKitCommandBar* pParent = pBar->GetParentCommandBar();
        if (pParent == nullptr)
            break;
        pBar = pParent;
    }
    return const_cast<CKitCommandBar*>(pBar);
}

CWnd* CKitCommandBar::GetSiteWindow() const
{
    // The site's window comes first, then the top-level bar's owner, then its parent window, and
    // the application's main window last. Owner and parent are read from the top-level bar, so all
    // bars of an open menu chain agree.
    CKitCommandBarSite* pSite = GetSite();
    if (pSite != nullptr && pSite->GetSiteWindow() != nullptr)
        return pSite->GetSiteWindow();
    CKitCommandBar* pTop = GetTopLevelBar();
    if (pTop->m_pOwner != nullptr)
        return pTop->m_pOwner;
    if (pTop->GetSafeHwnd() != nullptr && pTop->GetParent() != nullptr)
        return pTop->GetParent();
    return AfxGetMainWnd();
}

CWnd* CKitCommandBar::GetHostWindow() const
{
    // The window asked about command states in UpdateCommandUI. Unlike GetSiteWindow it prefers
    // this bar's own context owner and owner, so a context menu is updated by the window that
    // raised it.
    if (m_pContextOwner != nullptr)
        return m_pContextOwner;
    if (m_pOwner != nullptr)
        return m_pOwner;
    return GetSiteWindow();
}

CKitPaintManager* CKitCommandBar::GetPaintManager() const
{
    if (m_pPaintManager != nullptr)
        return m_pPaintManager;
    // The global manager serves only bars without a site. A site's answer is returned even when it
    // is null, which is why the drawing and size methods test the result.
    CKitCommandBarSite* pSite = GetSite();
    return pSite != nullptr ? pSite->GetPaintManager() : GetGlobalPaintManager();
}

// Takes over the caller's reference: no reference is added here, and the manager held is released
// when it is replaced or the bar is destroyed. Null returns the bar to the manager of its site or
// the global one.
void CKitCommandBar::SetPaintManager(CKitPaintManager* pPaintManager)
{
    if (m_pPaintManager != nullptr)
        m_pPaintManager->InternalRelease();
    m_pPaintManager = pPaintManager;
    if (pPaintManager != nullptr)
        pPaintManager->RefreshMetrics();
}

CKitImageManager* CKitCommandBar::GetImageManager() const
{
    if (m_pImageManager != nullptr)
        return m_pImageManager;
    CKitCommandBarSite* pSite = GetSite();
    return pSite != nullptr ? pSite->GetImageManager() : CKitImageManager::Instance();
}

void CKitCommandBar::SetImageManager(CKitImageManager* pImageManager)
{
    // As with the paint manager, the reference passed in becomes the bar's own and is released at
    // the next call.
    if (m_pImageManager != nullptr)
        m_pImageManager->InternalRelease();
    m_pImageManager = pImageManager;
}

CKitControl* CKitCommandBar::GetControl(int nIndex) const
{
    return m_pControls != nullptr ? m_pControls->GetAt(nIndex) : nullptr;
}

int CKitCommandBar::GetControlCount() const
{
    return m_pControls != nullptr ? m_pControls->GetCount() : 0;
}

BOOL CKitCommandBar::IsCustomizeMode() const
{
    CKitCommandBarSite* pSite = GetSite();
    return pSite != nullptr && pSite->IsCustomizeMode();
}

BOOL CKitCommandBar::IsInContextHelpMode() const
{
    CKitCommandBarSite* pSite = GetSite();
    CWnd* pFrame = pSite != nullptr ? pSite->GetSiteWindow() : nullptr;
    // IsFrameWnd is asked before the cast because a site window need not be a frame, and
    // m_bHelpMode exists only in one.
    return pFrame != nullptr && pFrame->IsFrameWnd() && static_cast<CFrameWnd*>(pFrame)->m_bHelpMode != FALSE;
}

BOOL CKitCommandBar::AreKeyboardCuesShown() const
{
    CKitCommandBarSite* pSite = GetSite();
    return pSite != nullptr ? pSite->IsKeyboardCuesVisible() : TRUE;
}

BOOL CKitCommandBar::IsOnThemedFrame() const
{
    CKitCommandBarSite* pSite = GetSite();
    return m_barPosition == barTop && pSite != nullptr && pSite->IsFrameThemed();
}

void CKitCommandBar::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle != nullptr ? lpszTitle : L"";
    if (GetSafeHwnd() != nullptr)
        SetWindowText(m_strTitle);
}

BOOL CKitCommandBar::IsHorizontalLayout() const
{
    // A popup stacks its entries, so it is not horizontal whatever its position says.
    return !IsVerticalPosition() && m_barType != barTypePopup;
}

// ---- sizes ----

namespace {
BOOL IsSizeSet(SIZE sz)
{
    // A size of 0 by 0 stands for "not set" throughout the size methods; one non-zero side is
    // enough to count as set.
    return sz.cx != 0 || sz.cy != 0;
}
} // namespace

CSize CKitCommandBar::GetIconSize() const
{
    // The bar's own size wins over everything. After that a popup uses the popup size from the
    // options, other bars the large or the normal size, each falling back to the paint manager and
    // then to 16 or 32 pixels.
    if (IsSizeSet(m_szIcons))
        return m_szIcons;
    CKitCommandBarSite* pSite = GetSite();
    if (pSite == nullptr)
        return CSize(16, 16);
    const CommandBarSiteOptions* pOptions = pSite->GetOptions();
    CKitPaintManager* pPaintManager = GetPaintManager();
    const CSize szSmall = pPaintManager != nullptr ? pPaintManager->GetIconSize(FALSE) : CSize(16, 16);
    if (m_barType == barTypePopup)
        return IsSizeSet(pOptions->szPopupIcons) ? CSize(pOptions->szPopupIcons) : szSmall;
    // A button size set on the bar keeps it out of the large-icon option, since larger icons might
    // not fit buttons of a fixed size.
    if (pOptions->bLargeIcons && !IsSizeSet(m_szButton)) {
        if (IsSizeSet(pOptions->szLargeIcons))
            return CSize(pOptions->szLargeIcons);
        return pPaintManager != nullptr ? pPaintManager->GetIconSize(TRUE) : CSize(32, 32);
    }
    return IsSizeSet(pOptions->szIcons) ? CSize(pOptions->szIcons) : szSmall;
}

CSize CKitCommandBar::GetButtonSize() const
{
    if (IsSizeSet(m_szButton))
        return m_szButton;
    CSize sz = GetIconSize();
    // Three pixels on each side of the icon: a 16 by 16 icon gives a 22 by 22 button, a 32 by 32
    // one gives 38 by 38.
    return CSize(sz.cx + 6, sz.cy + 6);
}

CSize CKitCommandBar::GetLargeIconSize(BOOL bAskPaintManager) const
{
    CKitCommandBarSite* pSite = GetSite();
    if (pSite == nullptr)
        return IsSizeSet(m_szIcons) ? CSize(m_szIcons.cx * 2, m_szIcons.cy * 2) : CSize(32, 32);
    const CommandBarSiteOptions* pOptions = pSite->GetOptions();
    // The base is what gets doubled when nobody names a large size: own icons of 24 by 24 become
    // 48 by 48. With a fixed button size the base is returned undoubled.
    const CSize szBase = IsSizeSet(m_szIcons) ? m_szIcons
        : IsSizeSet(pOptions->szIcons)        ? CSize(pOptions->szIcons)
                                              : CSize(16, 16);
    if (IsSizeSet(m_szButton))
        return szBase;
    if (IsSizeSet(pOptions->szLargeIcons))
        return CSize(pOptions->szLargeIcons);
    // When bAskPaintManager is FALSE the manager is passed over and the doubled base is the
    // answer, 32 by 32 for the default base of 16.
    CKitPaintManager* pPaintManager = bAskPaintManager ? GetPaintManager() : nullptr;
    if (pPaintManager != nullptr)
        return pPaintManager->GetIconSize(TRUE);
    return CSize(szBase.cx * 2, szBase.cy * 2);
}

BOOL CKitCommandBar::GetShowTextBelowIcons() const
{
    // The value 2, set by the constructor, means "as the site's options say"; 0 and any other
    // value are the bar's own choice.
    if (m_nTextBelowIcons != 2)
        return m_nTextBelowIcons != 0;
    CKitCommandBarSite* pSite = GetSite();
    return pSite != nullptr && pSite->GetOptions()->bShowTextBelowIcons;
}

BOOL CKitCommandBar::FillFromMenu(CMenu* pMenu, BOOL bRemoveExisting)
{
    if (pMenu == nullptr || !::IsMenu(pMenu->GetSafeHmenu()))
        return FALSE;
    if (bRemoveExisting)
        m_pControls->RemoveAll();
    // Carried from a separator to the next control that is really added. Two separators in a row
    // therefore give one group start, and one at the end of the menu gives none.
    BOOL bBeginGroup = FALSE;
    const int count = static_cast<int>(pMenu->GetMenuItemCount());
    for (int i = 0; i < count; ++i) {
        MENUITEMINFO info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STATE | MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
        pMenu->GetMenuItemInfo(static_cast<UINT>(i), &info, TRUE);
        // An item with id 0 and no submenu is treated as a separator. As info starts zeroed, an
        // item whose data cannot be read falls in here too and adds no control.
        if ((info.fType & MFT_SEPARATOR) != 0 || (info.wID == 0 && info.hSubMenu == nullptr)) {
            bBeginGroup = TRUE;
            continue;
        }
        CKitControl* pControl = m_pControls->AddMenuItem(pMenu, i);
        if (pControl == nullptr)
            continue;
        // A menu break starts a new column; a bar break also a new group.
        if ((info.fType & (MFT_MENUBARBREAK | MFT_MENUBREAK)) != 0) {
            pControl->SetFlags(pControl->GetFlags() | ControlFlagBreak);
            if ((info.fType & MFT_MENUBARBREAK) != 0)
                bBeginGroup = TRUE;
        }
        if (bBeginGroup)
            pControl->SetBeginGroup(TRUE);
        bBeginGroup = FALSE;
        // Check and enabled state are taken from the menu only for a control without an action;
        // setting them on the others could contradict the state their action shares with further
        // controls.
        if (pControl->GetAction() == nullptr) {
            if ((info.fState & MFS_CHECKED) != 0)
                pControl->SetChecked(TRUE);
            if ((info.fState & MFS_DISABLED) != 0)
                pControl->SetEnabled(FALSE);
        }
    }
    // A docked bar's frame lays its bars out again when it is next idle.
    CFrameWnd* pFrame = GetSafeHwnd() != nullptr ? GetParentFrame() : nullptr;
    if (pFrame != nullptr)
        pFrame->DelayRecalcLayout(TRUE);
    return TRUE;
}

// ---- drawing ----

void CKitCommandBar::Redraw(LPCRECT lpRect, BOOL bAnimate)
{
    // While locked, only the fact that something changed is kept, not the rectangle or the
    // animation wish. UnlockRedraw then redraws the whole bar.
    if (m_nLockRedraw > 0) {
        m_dwFlags |= KIT_BAR_REDRAWPENDING;
        return;
    }
    // Only a full redraw settles the pending flag. A partial one leaves it set, because the rest
    // of the bar may still be out of date.
    if (lpRect == nullptr)
        m_dwFlags &= ~KIT_BAR_REDRAWPENDING;
    if (GetSafeHwnd() != nullptr && IsWindowVisible())
        m_pAnimation->RedrawRect(lpRect, bAnimate);
}

void CKitCommandBar::EnableAnimation(BOOL bEnable)
{
    m_pAnimation->SetAnimation(bEnable);
    Redraw();
}

BOOL CKitCommandBar::IsAnimationEnabled() const
{
    return m_pAnimation->IsAnimationEnabled();
}

void CKitCommandBar::EnableImageCache(BOOL bEnable)
{
    m_pAnimation->SetImageCache(bEnable);
}

void CKitCommandBar::UnlockRedraw()
{
    // Locks nest: with a count of 2 the first unlock only lowers it to 1, and the second reaches 0
    // and redraws if something was asked for meanwhile. A surplus unlock does nothing, so the
    // count does not go below zero.
    if (m_nLockRedraw > 0 && --m_nLockRedraw == 0 && (m_dwFlags & KIT_BAR_REDRAWPENDING) != 0)
        Redraw();
}

CRect CKitCommandBar::GetBorders()
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    return pPaintManager != nullptr ? pPaintManager->GetCommandBarBorders(this) : CRect(2, 2, 2, 2);
}

void CKitCommandBar::FillCommandBar(CDC* pDC)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    if (pPaintManager != nullptr)
        pPaintManager->FillCommandBarBackground(pDC, this);
}

void CKitCommandBar::DrawCommandBar(CDC* pDC, CRect rcClipBox)
{
    if (pDC == nullptr || pDC->GetSafeHdc() == nullptr)
        return;
    CKitPaintManager* pPaintManager = GetPaintManager();
    if (pPaintManager == nullptr)
        return;
    // Painted from the back forwards: background, gripper or caption, then separators and
    // controls, and the drop mark over them all.
    FillCommandBar(pDC);
    if ((m_dwStyle & KIT_BARSTYLE_GRIPPER) != 0 || m_barPosition == barFloating)
        pPaintManager->DrawFloatingBarCaption(pDC, this, TRUE);
    const int nOldBkMode = pDC->SetBkMode(TRANSPARENT);
    CFont* pOldFont = pDC->SelectObject(pPaintManager->GetCommandBarFont(this));
    CKitCommandBarSite* pSite = GetSite();
    BOOL bFirst = TRUE;
    for (int i = 0; i < GetControlCount(); ++i) {
        CKitControl* pControl = GetControl(i);
        // A control in this collection may have another bar as its parent; its rectangle would
        // then belong to that bar, so it is skipped along with the invisible ones.
        if (pControl->GetParent() != this || !pControl->IsVisible(0))
            continue;
        // No separator stands before the first visible control. bFirst changes even when a control
        // lies outside the clip box, so a partial repaint draws the same separators as a full one.
        if (pControl->GetBeginGroup() && !bFirst)
            pPaintManager->DrawCommandBarSeparator(pDC, this, pControl, TRUE);
        bFirst = FALSE;
        CRect rcIntersect;
        if (rcIntersect.IntersectRect(rcClipBox, pControl->GetRect()))
            pControl->Draw(pDC);
        // In customize mode the selected control gets a black frame two pixels thick, made of two
        // nested one-pixel rectangles.
        if (pSite != nullptr && pSite->IsCustomizeMode() && pSite->GetCustomizeSelection() == pControl) {
            CRect rc = pControl->GetRect();
            pDC->Draw3dRect(rc, 0, 0);
            rc.DeflateRect(1, 1);
            pDC->Draw3dRect(rc, 0, 0);
        }
    }
    // The old font goes back before returning, since the DC belongs to the caller. It is null when
    // the selection failed, and then there is nothing to restore.
    if (pOldFont != nullptr)
        pDC->SelectObject(pOldFont);
    pDC->SetBkMode(nOldBkMode);
    if (pSite != nullptr && pSite->IsCustomizeMode() && !m_rcMarker.IsRectEmpty())
        DrawDropMark(pDC);
}

void CKitCommandBar::DrawDropMark(CDC* pDC)
{
    // PATINVERT combines the brush with the pixels by exclusive-or, so drawing the mark twice
    // would remove it. For the same reason its strips must not overlap, or the shared pixels would
    // turn back.
    CBrush brush;
    brush.CreateSolidBrush(CKitColorManager::Instance()->GetColor(COLOR_BTNFACE));
    CBrush* pOld = pDC->SelectObject(&brush);
    const CRect& r = m_rcMarker;
    const int W = r.Width(), H = r.Height();
    if (!m_bVerticalMarker) {
        // For a marker 6 wide and 20 high: rows of 6 and 4 pixels at the top, a stem in columns 2
        // and 3 from row 2 to 17, then rows of 4 and 6 at the bottom. The other branch is the same
        // shape turned on its side, centred when the marker is 6 high.
        pDC->PatBlt(r.left, r.top, W, 1, PATINVERT);
        pDC->PatBlt(r.left + 1, r.top + 1, W - 2, 1, PATINVERT);
        pDC->PatBlt(r.left + 2, r.top + 2, 2, H - 4, PATINVERT);
        pDC->PatBlt(r.left, r.bottom - 1, W, 1, PATINVERT);
        pDC->PatBlt(r.left + 1, r.bottom - 2, W - 2, 1, PATINVERT);
    } else {
        pDC->PatBlt(r.left, r.top, 1, H, PATINVERT);
        pDC->PatBlt(r.left + 1, r.top + 1, 1, H - 2, PATINVERT);
        pDC->PatBlt(r.left + 2, r.top + 2, W - 4, 2, PATINVERT);
        pDC->PatBlt(r.right - 1, r.top, 1, H, PATINVERT);
        pDC->PatBlt(r.right - 2, r.top + 1, 1, H - 2, PATINVERT);
    }
    pDC->SelectObject(pOld);
}

BOOL CKitCommandBar::OnEraseBkgnd(CDC* /*pDC*/)
{
    // Reports the background as erased without touching it. DrawCommandBar fills it itself, and a
    // separate erase would show as flicker.
    return TRUE;
}

void CKitCommandBar::OnPaint()
{
    CPaintDC dc(this);
    m_pAnimation->Paint(&dc);
}

namespace {

// Whether a DC draws on the screen in true colour: a window's or the
// screen's DC, whose pixels a 32-bit picture copied onto it keeps exactly.
BOOL IsTrueColourScreenDC(HDC hDC)
{
    // OBJ_DC leaves out memory and metafile DCs, DT_RASDISPLAY leaves out printers, and the last
    // test leaves out palette and 16-bit screens, where copying back would lose colours.
    return ::GetObjectType(hDC) == OBJ_DC && ::GetDeviceCaps(hDC, TECHNOLOGY) == DT_RASDISPLAY
        && ::GetDeviceCaps(hDC, BITSPIXEL) >= 24;
}

// One 32-bit picture for the thread's bars to print through, grown to the
// largest: made per print it would cost more than it saves.
CKitDibCanvas* PrintBuffer(int cx, int cy)
{
    thread_local std::unique_ptr<CKitDibCanvas> s_pBuffer;
    if (s_pBuffer == nullptr || !s_pBuffer->IsValid() || s_pBuffer->Width() < cx || s_pBuffer->Height() < cy) {
        // Each side grows on its own: after a bar of 800 by 30, one of 200 by 300 makes the
        // picture 800 by 300, which then serves both. The old picture is freed first, so a pointer
        // from an earlier call may not be kept.
        const int w = std::max(cx, s_pBuffer != nullptr ? s_pBuffer->Width() : 0);
        const int h = std::max(cy, s_pBuffer != nullptr ? s_pBuffer->Height() : 0);
        s_pBuffer.reset();
        s_pBuffer = std::make_unique<CKitDibCanvas>(w, h);
    }
    return s_pBuffer->IsValid() ? s_pBuffer.get() : nullptr;
}

} // namespace

LRESULT CKitCommandBar::OnPrintClient(WPARAM wParam, LPARAM /*lParam*/)
{
    const HDC hDC = reinterpret_cast<HDC>(wParam);
    CDC* pDC = CDC::FromHandle(hDC);
    CRect rcClient;
    GetClientRect(&rcClient);
    // The themes keep their costly pictures (markup renders) only for 32-bit
    // memory DCs; printed straight into a window's or a printer's DC the bar
    // renders every one of them afresh, tens of milliseconds for a ribbon.
    // Into a plain true-colour screen DC it is drawn on a 32-bit picture of
    // what lies under it, then copied there: the same pixels, the pictures
    // kept. Other DCs (memory pictures of other depths, printers, metafiles)
    // are drawn into directly, as before.
    CKitDibCanvas* pBuffer = nullptr;
    if (!rcClient.IsRectEmpty() && IsTrueColourScreenDC(hDC) && IsPlainDC(hDC, TRUE))
        pBuffer = PrintBuffer(rcClient.Width(), rcClient.Height());
    // Also the way out when the shared picture could not be made: the bar is then drawn directly,
    // only more slowly.
    if (pBuffer == nullptr) {
        DrawCommandBar(pDC, rcClient);
        return 1;
    }
    const HDC hBuffer = pBuffer->Handle();
    // The DC's present pixels are copied in first, so whatever the bar leaves unpainted returns
    // unchanged with the copy at the end. The bar's own size is used throughout because the shared
    // picture may be larger.
    const int cx = rcClient.Width(), cy = rcClient.Height();
    ::BitBlt(hBuffer, 0, 0, cx, cy, hDC, 0, 0, SRCCOPY);
    // Drawn as into the DC itself: its text and background colours, and its
    // clip (what lies outside it must be left as the DC has it).
    const int nSaved = ::SaveDC(hBuffer);
    ::SetTextColor(hBuffer, ::GetTextColor(hDC));
    ::SetBkColor(hBuffer, ::GetBkColor(hDC));
    ::SetBkMode(hBuffer, ::GetBkMode(hDC));
    ::IntersectClipRect(hBuffer, 0, 0, cx, cy);
    CDC dcBuffer;
    dcBuffer.Attach(hBuffer);
    DrawCommandBar(&dcBuffer, rcClient);
    // The handle belongs to the shared picture, so it is detached before the wrapper's destructor
    // could delete it.
    dcBuffer.Detach();
    ::RestoreDC(hBuffer, nSaved);
    ::BitBlt(hDC, 0, 0, cx, cy, hBuffer, 0, 0, SRCCOPY);
    return 1;
}

// ---- controls changed ----

void CKitCommandBar::OnControlsChanged()
{
    // The layout waits for the next idle pass, so adding many controls costs one layout. The two
    // indices are dropped at once, since after an insertion or removal they could name a different
    // control.
    m_dwFlags |= KIT_BAR_LAYOUTPENDING;
    m_nHotControl = -1;
    m_nPopuped = -1;
}

// Copies settings and controls, including the bar id, so the copy answers to the same id. Owner
// windows, paint and image managers, tracking state and redraw locks stay those of the target.
void CKitCommandBar::CopyFrom(CKitCommandBar* pCommandBar, BOOL bRecursive)
{
    m_barType = pCommandBar->m_barType;
    m_barPosition = pCommandBar->m_barPosition;
    m_nBarID = pCommandBar->m_nBarID;
    m_dwBarFlags = pCommandBar->m_dwBarFlags;
    m_dwStyle = pCommandBar->m_dwStyle;
    m_strTitle = pCommandBar->m_strTitle;
    m_bCustomizable = pCommandBar->m_bCustomizable;
    m_nMRUWidth = pCommandBar->m_nMRUWidth;
    m_szIcons = pCommandBar->m_szIcons;
    m_szButton = pCommandBar->m_szButton;
    m_pSite = pCommandBar->m_pSite;
    m_nDefaultButtonStyle = pCommandBar->m_nDefaultButtonStyle;
    m_pControls->Copy(pCommandBar->m_pControls, bRecursive);
}

CKitCommandBar* CKitCommandBar::Clone(BOOL bRecursive)
{
    // Created through the runtime class, so a derived bar yields an object of its own class. The
    // result is null when that class cannot be created dynamically.
    CKitCommandBar* pBar = static_cast<CKitCommandBar*>(GetRuntimeClass()->CreateObject());
    if (pBar != nullptr)
        pBar->CopyFrom(this, bRecursive);
    return pBar;
}

BOOL CKitCommandBar::IsPointInBar(CPoint ptScreen) const
{
    if (GetSafeHwnd() == nullptr)
        return FALSE;
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    if (!rcWindow.PtInRect(ptScreen))
        return FALSE;
    // A popup may have a shaped window, so its region decides as well as its rectangle. Regions
    // count from the window's corner: with the window at (100, 50), the screen point (103, 52) is
    // tested as (3, 2).
    if (m_barPosition == barPopup) {
        HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
        const int type = ::GetWindowRgn(m_hWnd, hRgn);
        BOOL bInside = TRUE;
        // ERROR means the window has no region, and the rectangle test already passed is then
        // enough.
        if (type != ERROR)
            bInside = ::PtInRegion(hRgn, ptScreen.x - rcWindow.left, ptScreen.y - rcWindow.top);
        ::DeleteObject(hRgn);
        return bInside;
    }
    return TRUE;
}

void CKitCommandBar::CopyHiddenControls(CKitCommandBar* pTarget)
{
    for (int i = 0; i < GetControlCount(); ++i) {
        CKitControl* pControl = GetControl(i);
        // An exact comparison: only controls hidden by wrapping alone are copied. One that carries
        // any further hide flag would be hidden even with enough room, so it is left out.
        if (pControl->GetHideFlags() != HideFlagWrap)
            continue;
        CKitControl* pCopy = pTarget->GetControls()->AddClone(pControl, -1, TRUE);
        if (pCopy != nullptr) {
            // The copy must show in the target, so the wrap flag is cleared, and it starts no
            // group because its neighbours there are different.
            pCopy->SetHideFlags(0);
            pCopy->SetBeginGroup(FALSE);
        }
    }
}

// ---- idle updates ----

LRESULT CKitCommandBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    OnIdleUpdate(static_cast<BOOL>(wParam), lParam);
    return 0;
}

LRESULT CKitCommandBar::OnInitialUpdate(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    OnIdleUpdate(TRUE, 0);
    return 0;
}

void CKitCommandBar::OnIdleUpdate(BOOL /*bDisableIfNoHandler*/, LPARAM /*lParam*/)
{
    // Tests the bar's own WS_VISIBLE bit, so a bar inside a hidden parent is still updated. A
    // hidden bar keeps its pending flags until an idle pass finds it shown.
    if (GetSafeHwnd() == nullptr || (GetStyle() & WS_VISIBLE) == 0)
        return;
    // Hide flags come first because UpdateCommandUI passes over hidden controls. Both may set the
    // pending flags, so those are looked at last and settled in the same pass.
    UpdateConditionalHideFlags();
    UpdateCommandUI();
    if ((m_dwFlags & KIT_BAR_REDRAWPENDING) != 0)
        Redraw();
    if ((m_dwFlags & KIT_BAR_LAYOUTPENDING) != 0) {
        Relayout();
        m_dwFlags &= ~KIT_BAR_LAYOUTPENDING;
    }
}

void CKitCommandBar::UpdateConditionalHideFlags()
{
    CKitCommandBarSite* pSite = GetSite();
    if (pSite == nullptr)
        return;
    const UINT nKey = pSite->GetCurrentDocTemplate();
    BOOL bChanged = FALSE;
    for (int i = 0; i < GetControlCount(); ++i) {
        CKitControl* pControl = GetControl(i);
        DWORD dwFlags = pControl->GetHideFlags();
        // An empty set says nothing and leaves the flag alone. A non-empty assigned set hides the
        // control unless it holds the current key; the excluded set is read second, so it decides
        // when both have entries.
        if (!pControl->GetAssignedDocTemplates().IsEmpty()) {
            if (pControl->GetAssignedDocTemplates().Lookup(nKey))
                dwFlags &= ~HideFlagDocTemplate;
            else
                dwFlags |= HideFlagDocTemplate;
        }
        if (!pControl->GetExcludedDocTemplates().IsEmpty()) {
            if (pControl->GetExcludedDocTemplates().Lookup(nKey))
                dwFlags |= HideFlagDocTemplate;
            else
                dwFlags &= ~HideFlagDocTemplate;
        }
        // Only a real difference asks for a layout; otherwise the bar would be laid out again at
        // every idle pass.
        if (dwFlags != pControl->GetHideFlags()) {
            pControl->SetHideFlags(dwFlags);
            bChanged = TRUE;
        }
    }
    if (bChanged)
        m_dwFlags |= KIT_BAR_LAYOUTPENDING;
}

void CKitCommandBar::UpdateCommandUI()
{
    CWnd* pHost = GetHostWindow();
    if (GetSafeHwnd() == nullptr || pHost == nullptr || pHost->GetSafeHwnd() == nullptr)
        return;
    CKitCommandBarSite* pSite = GetSite();
    const BOOL bDisableIfNoHandler =
        pSite != nullptr ? pSite->GetOptions()->bDisableCommandIfNoHandler : TRUE;
    // Read from the top-level bar, so one setting there silences the command queries of all bars
    // opened from it.
    const BOOL bNoNotify = GetTopLevelBar()->m_bNoNotify;
    CCommandBarCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetControlCount());
    for (int i = 0; i < GetControlCount(); ++i) {
        CKitControl* pControl = GetControl(i);
        if (pControl == nullptr || !pControl->IsVisible(HideFlagGeneric | HideFlagScroll | HideFlagRarelyUsed))
            continue;
        // Called even for controls that are not queried below, so a control updating itself here
        // also works under bNoNotify or the manual-update flag.
        pControl->OnIdleUpdate();
        if (bNoNotify || (pControl->GetFlags() & ControlFlagManualUpdate) != 0)
            continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = static_cast<UINT>(pControl->GetId());
        state.m_pControl = pControl;
        // One state object serves the whole loop, so the marks of the previous control must be
        // cleared. A left-over m_bCheckChanged would stop Enable from removing this control's
        // check.
        state.m_bCheckChanged = FALSE;
        state.m_bEnableChanged = FALSE;
        state.m_bContinueRouting = FALSE;
        // Three stages, each reached only if the one before went unhandled: a query about the
        // control with id 0, a query for its command id, and finally the host window through
        // DoUpdate.
        if (OnCmdMsg(0, static_cast<int>(KIT_CN_UPDATECONTROL), &state, nullptr))
            continue;
        if (OnCmdMsg(state.m_nID, static_cast<int>(kUpdateCommandUICode), &state, nullptr))
            continue;
        if (pSite == nullptr || !pSite->IsCustomizeMode()) {
            // A sub-menu entry's id is its menu's handle, which no window
            // handles: like the platform's menus, it is never disabled for
            // the lack of a handler.
            state.DoUpdate(pHost, bDisableIfNoHandler && pControl->GetCommandBar() == nullptr);
        } else if (pControl->GetEnabled() != -1) {
            // In customize mode a control without a handler is enabled instead of greyed. The
            // value -1, which Enable writes for controls with an action, is left as it is.
            pControl->SetEnabled(TRUE);
        }
    }
    UpdateDialogControls(pHost, bDisableIfNoHandler);
}

void CKitCommandBar::CCommandBarCmdUI::Enable(BOOL bOn)
{
    m_bEnableChanged = TRUE;
    if (m_pControl == nullptr)
        return;
    // For a control with an action, "on" is written as -1 and not as TRUE, and "off" as 0. The
    // check is left alone here.
    if (m_pControl->GetAction() != nullptr) {
        m_pControl->SetEnabled(bOn ? -1 : 0);
        return;
    }
    m_pControl->SetEnabled(bOn);
    // Disabling also removes the check unless the handler has already called SetCheck for this
    // control. A handler that checks first and then disables thus keeps a greyed check mark.
    if (!bOn && !m_bCheckChanged)
        m_pControl->SetChecked(0);
}

void CKitCommandBar::CCommandBarCmdUI::SetCheck(int nCheck)
{
    m_bCheckChanged = TRUE;
    if (m_pControl != nullptr)
        m_pControl->SetChecked(nCheck);
}

void CKitCommandBar::CCommandBarCmdUI::SetText(LPCTSTR lpszText)
{
    if (m_pControl != nullptr)
        m_pControl->SetCaption(lpszText);
}

// ---- selection, status texts and shortcut texts ----

void CKitCommandBar::OnControlSelected(BOOL bSelected, CKitControl* pControl)
{
    if (pControl == nullptr)
        return;
    CWnd* pSiteWindow = GetSiteWindow();
    // Sent, not posted, so the control pointer in wParam is still good while the window handles
    // it. Deselection sends 0.
    if (pSiteWindow != nullptr && pSiteWindow->GetSafeHwnd() != nullptr)
        pSiteWindow->SendMessage(WM_CMDBAR_CONTROLSELECTED, bSelected ? reinterpret_cast<WPARAM>(pControl) : 0, 0);
    CKitCommandBarSite* pSite = GetSite();
    if (pSite != nullptr) {
        UINT nHelpId = 0;
        if (bSelected) {
            // The first non-zero value wins: the control's help id, its action's help id, the
            // action's id. The control's own id is used only when there is no action, and
            // deselection sets the help id to 0.
            if (pControl->GetHelpId() != 0)
                nHelpId = static_cast<UINT>(pControl->GetHelpId());
            else if (pControl->GetAction() != nullptr)
                nHelpId = static_cast<UINT>(pControl->GetAction()->GetHelpId() != 0 ? pControl->GetAction()->GetHelpId()
                                                                                    : pControl->GetAction()->GetId());
            else
                nHelpId = static_cast<UINT>(pControl->GetId());
        }
        pSite->SetHelpId(nHelpId);
    }
    // The control at the executed index leaves the status text untouched when selected or
    // deselected, and its deselection ends that exception. Selecting or deselecting another
    // control ends it as well.
    if (pControl->GetIndex() == m_nExecutedIndex) {
        if (!bSelected)
            m_nExecutedIndex = -1;
        return;
    }
    m_nExecutedIndex = -1;
    if (pSite == nullptr || !pSite->GetOptions()->bShowStatusBarDescriptions || pSiteWindow == nullptr ||
        pSiteWindow->GetSafeHwnd() == nullptr)
        return;
    // A selected control without a description takes the same path as a deselection, so the text
    // of the control before it does not linger.
    CString strText = bSelected ? pControl->GetDescription() : CString();
    if (!strText.IsEmpty())
        pSiteWindow->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(strText.GetString()));
    else
        pSiteWindow->SendMessage(WM_POPMESSAGESTRING, kIdleMessage, 0);
}

void CKitCommandBar::UpdateShortcutTexts()
{
    CKitCommandBarSite* pSite = GetSite();
    if (pSite == nullptr || !pSite->GetOptions()->bAutoUpdateShortcuts)
        return;
    // Bars opened from a popup at the top, such as a context menu and its submenus, get empty
    // texts when the option is off. Clearing them also removes texts stored earlier.
    const BOOL bClear = GetTopLevelBar()->IsPopupBar() && !pSite->GetOptions()->bShowContextMenuAccelerators;
    for (int i = 0; i < GetControlCount(); ++i) {
        CKitControl* pControl = GetControl(i);
        if (!pControl->IsVisible(0))
            continue;
        CString strText;
        if (!bClear && pControl->GetId() != 0)
            pSite->GetAcceleratorText(static_cast<UINT>(pControl->GetId()), strText);
        // A control with id 0 has no accelerator to look up, so unless texts are being cleared its
        // stored one is kept.
        if (bClear || pControl->GetId() != 0)
            pControl->m_strShortcutTextAuto = strText;
    }
}

// ---- help ----

LRESULT CKitCommandBar::OnNcHitTest(CPoint point)
{
    // Hit testing is changed only in help mode, so that a click anywhere on the bar arrives as a
    // menu or client click and not as a move or resize.
    if (!IsInContextHelpMode())
        return CWnd::OnNcHitTest(point);
    // A click on a sub-menu entry (it has no command of its own) asks for
    // help as on a menu; anywhere else as on the bar's client area.
    CPoint ptClient = point;
    ScreenToClient(&ptClient);
    CKitControl* pControl = m_pControls->HitTest(ptClient);
    if (pControl != nullptr && pControl->GetId() <= 0 &&
        (pControl->GetType() == ControlTypePopup || pControl->GetType() == ControlTypeButtonPopup ||
            pControl->GetType() == ControlTypeSplitButtonPopup))
        return HTMENU;
    return HTCLIENT;
}

void CKitCommandBar::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    if (!IsInContextHelpMode()) {
        CWnd::OnNcLButtonDown(nHitTest, point);
        return;
    }
    // Through the window's own press handling (a tool bar has its own).
    CPoint ptClient = point;
    // Non-client messages carry screen coordinates, while WM_LBUTTONDOWN expects client ones, so
    // the point is converted before it is packed.
    ScreenToClient(&ptClient);
    SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptClient.x, ptClient.y));
}

LRESULT CKitCommandBar::OnHelpHitTest(WPARAM /*wParam*/, LPARAM lParam)
{
    // The casts to short keep the sign, so a point left of or above the client area stays negative
    // instead of becoming a number near 65535.
    CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    CKitControl* pControl = m_pControls->HitTest(point);
    if (pControl != nullptr) {
        int nId = pControl->GetHelpId();
        if (nId == 0 && pControl->GetAction() != nullptr)
            nId = pControl->GetAction()->GetHelpId();
        if (nId == 0)
            nId = pControl->GetId();
        // A control's id is offset by 0x10000 and the bar's own by 0x50000, so the two kinds do
        // not meet: control id 100 gives 0x10064, bar id 100 gives 0x50064. A bar with id 0
        // returns 0.
        return 0x10000 + nId;
    }
    const int nDlgId = GetDlgCtrlID();
    return nDlgId != 0 ? 0x50000 + nDlgId : 0;
}

// ---- tooltips ----

namespace {

// A tool of a command-bar control carries the control in its extra record.
void StoreToolControl(TOOLINFO* pTI, CKitControl* pControl)
{
    // The size is checked first because only the extended record keeps a ToolTipExtraInfo pointer
    // in lParam; in a plain one the value may be something else.
    if (pTI != nullptr && pTI->cbSize == KIT_TOOLINFO_SIZE_EX && pTI->lParam != 0)
        reinterpret_cast<ToolTipExtraInfo*>(pTI->lParam)->pControl = pControl;
}

} // namespace

INT_PTR CKitCommandBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    // While menus are dropped down only popup bars show tips, and below a bar with an open popup
    // shows none, so a tip does not cover the menu.
    if (m_bTracking == trackingPopupsDropped && m_barPosition != barPopup)
        return -1;
    for (int i = 0; i < GetControlCount(); ++i) {
        if (GetControl(i)->IsPopupOpen())
            return -1;
    }
    // A locked mouse manager (a focused field, a drag or a modal loop under
    // way) holds every bar's tips back.
    // (Not the virtual: a combo box's list answers unlocked for its own use.)
    if (CKitCommandBar::IsMouseLocked())
        return -1;
    CKitCommandBarSite* pSite = GetSite();
    if (pSite != nullptr && !pSite->GetOptions()->bShowToolTips)
        return -1;
    CKitControl* pControl = m_pControls->HitTest(point);
    if (pControl == nullptr)
        return -1;
    // On a popup a tip needs a site and either the option for popups or the control's own flag.
    // Without a site there is none.
    if (m_barType == barTypePopup &&
        (pSite == nullptr ||
            (!pSite->GetOptions()->bShowPopupToolTips && (pControl->GetFlags() & ControlFlagTooltipInPopup) == 0)))
        return -1;
    // The control answers first, as it may have several tools inside it. A tool it reports for
    // another window is refused, since the rectangle would not be in this bar's coordinates.
    INT_PTR nHit = pControl->OnToolHitTest(point, pTI);
    if (nHit != -1) {
        if (pTI != nullptr && pTI->hwnd != m_hWnd)
            return -1;
        StoreToolControl(pTI, pControl);
        return nHit;
    }
    const int nId = pControl->GetIconId();
    CString strText = pControl->GetTooltip();
    if (strText.IsEmpty())
        return -1;
    // A text beginning with "<" is taken as markup and gets no shortcut, which would land outside
    // the markup. Otherwise "Save" with "Ctrl+S" becomes "Save (Ctrl+S)". The first character may
    // be read because empty texts have already returned.
    if (pSite != nullptr && pSite->GetOptions()->bShowShortcutsInToolTips && strText[0] != L'<') {
        CString strShortcut = pControl->GetShortcutText();
        if (strShortcut.IsEmpty())
            pSite->GetAcceleratorText(static_cast<UINT>(pControl->GetId()), strShortcut);
        if (!strShortcut.IsEmpty())
            strText += L" (" + strShortcut + L")";
    }
    if (pTI != nullptr) {
        CKitToolTipContext::FillToolInfoEx(pTI, m_hWnd, pControl->GetRect(), static_cast<UINT_PTR>(nId), strText,
            nullptr, pControl->GetDescription(), GetImageManager());
        StoreToolControl(pTI, pControl);
    }
    // The tool is identified by the icon id. An id of 0 gives -1, "no tool", even though the
    // record has been filled.
    return nId != 0 ? nId : -1;
}
