// KitPopupBar.cpp: the popup bar — its window, direction and placement,
// showing with animation and shadow, layout, scrolling of popups taller than
// the work area (arrow areas that scroll on hover, keys that bring hidden
// items into view), rarely used items behind the expand button, what
// leaving tracking does to a
// popup, the track-popup entry and the factory the popup-menu routine uses.
#include "toolkit/commandbars/KitPopupBar.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/core/Resources.h"
#include "platform/ui/DC.h"
#include "platform/ui/MessageMap.h"
#include "platform/ui/WindowMessages.h"
#include "toolkit/commandbars/CommandBarServices.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControlPopup.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitInputManagers.h"
#include "toolkit/commandbars/KitShadowManager.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/controls/KitToolTipContext.h"
#include "toolkit/drawing/ColorManager.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/ImageManager.h"

// MakePopupBar creates the bar through its CRuntimeClass, so any class passed to
// InstallPopupBarFactory needs this kind of dynamic-creation support and a default constructor.
IMPLEMENT_DYNCREATE(CKitPopupBar, CKitCommandBar)
IMPLEMENT_DYNCREATE(CKitPopupToolBar, CKitPopupBar)

namespace {

const wchar_t kPopupClassName[] = L"KitPopupBar";
// The popup's window style: WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN and
// the synchronised-activation bit.
const DWORD kPopupStyle = 0x86000100;
// The same bit is set in kPopupStyle; OnNcCreate and OnFloatStatus test the window's style for it
// before they take part in the activation exchange.
const DWORD kSyncActivation = 0x100;
const WPARAM kFloatActivate = 0x0004;    // FS_ACTIVATE
const WPARAM kFloatDeactivate = 0x0008;  // FS_DEACTIVATE
const WPARAM kFloatSyncActive = 0x0040;  // FS_SYNCACTIVE
const int kMenuPopupSound = 2;
// Scrolling popups: the arrow areas' height, their hover timers and period.
const int kScrollAreaHeight = 16;
// The two scroll ids are also stored in the m_scrollDown and m_scrollUp areas, so
// OnScrollMouseMove can start and stop either timer without knowing which direction it handles.
// OnScrollTimer turns the id back into a direction.
const UINT_PTR kTimerScrollDown = 5001;
const UINT_PTR kTimerScrollUp = 5002;
const UINT kScrollPeriod = 80;
// Resting the mouse on the expand button expands the popup after this delay.
const UINT_PTR kTimerExpandHover = 5004;
const UINT_PTR kTimerGripper = 5003;
const UINT kExpandHoverPeriod = 900;

// Null means the plain CKitPopupBar. The pointer is read at each creation, so a later
// InstallPopupBarFactory call affects only the popups made after it.
CRuntimeClass* g_pPopupClass = nullptr;

// Makes the popup from the installed class and gives it its site. The cast is unchecked, so the
// class must derive from CKitPopupBar; the null test covers a runtime class that could not create
// its object.
CKitPopupBar* MakePopupBar(CKitCommandBarSite* pSite)
{
    CRuntimeClass* pClass = g_pPopupClass != nullptr ? g_pPopupClass : RUNTIME_CLASS(CKitPopupBar);
    auto* pPopup = static_cast<CKitPopupBar*>(pClass->CreateObject());
    if (pPopup != nullptr)
        pPopup->SetSite(pSite);
    return pPopup;
}

} // namespace

// Stores the class before registering the creator, so the first popup asked for already gets it.
// Passing null goes back to CKitPopupBar.
void AFXAPI InstallPopupBarFactory(CRuntimeClass* pClass)
{
    g_pPopupClass = pClass;
    SetPopupBarFactory(&MakePopupBar);
}

CKitPopupToolBar* AFXAPI CreatePopupToolBarObject(CKitCommandBarSite* pSite)
{
    auto* pBar = new CKitPopupToolBar();
    pBar->SetSite(pSite);
    return pBar;
}

BEGIN_MESSAGE_MAP(CKitPopupBar, CKitCommandBar)
    ON_WM_MOUSEACTIVATE()
    ON_WM_NCACTIVATE()
    ON_WM_NCCREATE()
    ON_MESSAGE(WM_FLOATSTATUS, OnFloatStatus)
END_MESSAGE_MAP()

CKitPopupBar::CKitPopupBar()
    : m_pControlPopup(nullptr), m_ptPopup(0, 0), m_rcExclude(0, 0, 0, 0), m_popupFlags(0), m_bDynamicLayout(FALSE),
      m_bCollapsed(FALSE), m_bExpanded(TRUE), m_bExpanding(FALSE), m_bHasHidden(FALSE), m_bAddingExpandButton(FALSE), m_bTearOffPopup(FALSE), m_rcTearOffGripper(0, 0, 0, 0),
      m_rcResizeGripper(0, 0, 0, 0), m_nResizeGripKind(0), m_nTearOffId(0), m_nTearOffWidth(0), m_bShowShadow(TRUE),
      m_rcBorders(2, 4, 2, 4), m_bDoubleGripper(FALSE), m_bContextMenu(FALSE), m_nMaxHeight(0), m_bScrolling(FALSE),
      m_nFirstVisible(0), m_nLastVisible(0), m_scrollDown{CRect(0, 0, 0, 0), 0, kTimerScrollDown},
      m_scrollUp{CRect(0, 0, 0, 0), 0, kTimerScrollUp}
{
    // The pair "popup type, popup position" is what CalcPopupRect requires before it allows
    // scrolling. CKitPopupToolBar changes the type afterwards and so takes the other branches of
    // the measuring and border code.
    m_barType = barTypePopup;
    m_barPosition = barPopup;
}

CKitPopupBar::~CKitPopupBar()
{
    // Only a popup whose window still exists can have a shadow left: closing through
    // SetTrackingMode removes the shadow before it destroys the window.
    if (GetSafeHwnd() != nullptr)
        RemovePopupShadow();
}

// ---- window ----

BOOL CKitPopupBar::CreatePopupWindow()
{
    // An existing window is reused, which lets Popup call this each time without checking. The
    // window is created with zero size and without WS_VISIBLE; MoveToPopupRect gives it its
    // rectangle and shows it.
    if (GetSafeHwnd() != nullptr)
        return TRUE;
    CKitCommandBarSite* pSite = GetSite();
    WNDCLASS wndClass = {};
    HINSTANCE hInstance = AfxGetInstanceHandle();
    // The window class is registered once per module, so the save-bits option counts only at the
    // moment of the first registration. Popups created later share the class style chosen then.
    if (!::GetClassInfoW(hInstance, kPopupClassName, &wndClass)) {
        wndClass.style = CS_DBLCLKS;
        if (pSite == nullptr || pSite->GetOptions()->bSaveBitsUnderPopups)
            wndClass.style |= CS_SAVEBITS;
        wndClass.lpfnWndProc = ::DefWindowProcW;
        wndClass.hInstance = hInstance;
        wndClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wndClass.lpszClassName = kPopupClassName;
        if (!AfxRegisterClass(&wndClass))
            return FALSE;
    }
    CWnd* pSiteWindow = GetSiteWindow();
    DWORD dwExStyle = WS_EX_TOOLWINDOW;
    // Without a site, the images' mirroring or the owner window's layout
    // tells which way the menu reads.
    CKitImageManager* pImageManager = GetImageManager();
    if (pSite != nullptr ? pSite->IsLayoutRTL()
                         : ((pImageManager != nullptr && pImageManager->m_nDrawReverse == 1) ||
                               (pSiteWindow != nullptr && pSiteWindow->GetSafeHwnd() != nullptr &&
                                   (pSiteWindow->GetExStyle() & WS_EX_LAYOUTRTL) != 0)))
        dwExStyle |= WS_EX_LAYOUTRTL;
    // For a WS_POPUP window this handle is the owner, not a parent: the popup stays above the site
    // window and is destroyed with it.
    HWND hParent = pSiteWindow != nullptr ? pSiteWindow->GetSafeHwnd() : nullptr;
    if (!CWnd::CreateEx(dwExStyle, kPopupClassName, m_strTitle, kPopupStyle, 0, 0, 0, 0, hParent, nullptr))
        return FALSE;
    SetWindowText(m_strTitle);
    return TRUE;
}

// Windows destroys child windows together with their parent, so the children are hidden and handed
// to the site window before the popup's own window goes. Without this an edit or combo control
// would be left with a dead window handle the next time the popup opens.
BOOL CKitPopupBar::DestroyWindow()
{
    if (GetSafeHwnd() != nullptr) {
        // Edit and combo windows of the controls outlive the popup.
        CWnd* pSiteWindow = GetSiteWindow();
        HWND hSite = pSiteWindow != nullptr ? pSiteWindow->GetSafeHwnd() : nullptr;
        // The handles are collected first because SetParent takes a window out of the sibling
        // chain. Walking with GW_HWNDNEXT while moving them would continue among the site's
        // children instead of the popup's.
        std::vector<HWND> children;
        for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
            children.push_back(hChild);
        for (HWND hChild : children) {
            ::ShowWindow(hChild, SW_HIDE);
            ::SetParent(hChild, hSite);
        }
    }
    return CKitCommandBar::DestroyWindow();
}

int CKitPopupBar::OnMouseActivate(CWnd* /*pDesktopWnd*/, UINT /*nHitTest*/, UINT /*message*/)
{
    // Clicking an item must not take activation from the frame, so the focus stays where it was
    // while the popup is tracked. The popup's keys reach it through OnHookKeyDown instead of
    // through the focus.
    return MA_NOACTIVATE;
}

BOOL CKitPopupBar::OnNcActivate(BOOL bActive)
{
    // Activation is accepted without the default handling; only deactivation goes on to Default.
    if (bActive)
        return TRUE;
    return static_cast<BOOL>(Default());
}

// Decides whether the new popup starts out as active. It is so when its root owner is the
// foreground window, or when the foreground window is that owner's last active popup and answers
// the sync query with a nonzero value. OnFloatStatus gives that answer for windows of this class.
BOOL CKitPopupBar::OnNcCreate(LPCREATESTRUCT /*lpCreateStruct*/)
{
    if (!Default())
        return FALSE;
    if ((GetStyle() & kSyncActivation) != 0) {
        HWND hTop = ::GetAncestor(m_hWnd, GA_ROOTOWNER);
        HWND hForeground = ::GetForegroundWindow();
        BOOL bActive = FALSE;
        // GA_ROOTOWNER returns the window itself when it has no owner; such a popup has nothing to
        // follow and starts as inactive.
        if (hTop != nullptr && hTop != m_hWnd) {
            bActive = hForeground == hTop ||
                (hForeground == ::GetLastActivePopup(hTop) && hForeground != nullptr &&
                    ::SendMessageW(hForeground, WM_FLOATSTATUS, kFloatSyncActive, 0) != 0);
        }
        SendMessage(WM_FLOATSTATUS, bActive ? kFloatActivate : kFloatDeactivate, 0);
    }
    return TRUE;
}

LRESULT CKitPopupBar::OnFloatStatus(WPARAM wParam, LPARAM /*lParam*/)
{
    // Only the sync query gets 1. The activate and deactivate notices that OnNcCreate sends get 0,
    // as does any query to a window without the sync bit.
    return ((GetStyle() & kSyncActivation) != 0 && (wParam & kFloatSyncActive) != 0) ? 1 : 0;
}

BOOL CKitPopupBar::IsVisible() const
{
    return GetSafeHwnd() != nullptr && IsWindowVisible();
}

CKitCommandBar* CKitPopupBar::GetParentCommandBar() const
{
    // The parent is found through the owner control, so it is known only while m_pControlPopup is
    // set. SetTrackingMode therefore reads it before it forgets the control, and a popup opened at
    // a point has no parent at all.
    return m_pControlPopup != nullptr ? m_pControlPopup->GetParent() : nullptr;
}

CRect CKitPopupBar::GetBorders()
{
    // A bar of the normal type, such as CKitPopupToolBar, uses its own margins, 2 pixels at the
    // sides and 4 above and below unless changed. A menu popup takes those of the base class.
    if (m_barType == barTypeNormal)
        return m_rcBorders;
    return CKitCommandBar::GetBorders();
}

void CKitPopupBar::SetCaptionStyle(BOOL bCaption)
{
    if (bCaption)
        m_dwStyle |= KIT_BARSTYLE_GRIPPER;
    else
        m_dwStyle &= ~KIT_BARSTYLE_GRIPPER;
}

void CKitPopupBar::OnControlsChanged()
{
    // The expand button, appended while the popup is measured or laid out,
    // leaves the hot and open controls where they are and starts no layout
    // inside the one that made it.
    if (m_bAddingExpandButton) {
        m_dwFlags |= KIT_BAR_LAYOUTPENDING;
        return;
    }
    // Any other change of the controls goes through the base class first, then Relayout measures
    // again. Relayout returns at once when the popup is closed or a measure is already running, so
    // controls can be added at any time.
    CKitCommandBar::OnControlsChanged();
    Relayout();
}

// Copies the settings that describe the popup after the base class has copied its part. What
// belongs to one showing, such as the owner control, the point, the exclusion rectangle and the
// scroll position, stays as it is. A source that is null or not a popup bar contributes only what
// the base class takes from it.
void CKitPopupBar::CopyFrom(CKitCommandBar* pCommandBar, BOOL bRecursive)
{
    CKitCommandBar::CopyFrom(pCommandBar, bRecursive);
    if (pCommandBar == nullptr || !pCommandBar->IsKindOf(RUNTIME_CLASS(CKitPopupBar)))
        return;
    const auto* pPopup = static_cast<const CKitPopupBar*>(pCommandBar);
    m_bTearOffPopup = pPopup->m_bTearOffPopup;
    m_strTearOffCaption = pPopup->m_strTearOffCaption;
    m_nTearOffId = pPopup->m_nTearOffId;
    m_nTearOffWidth = pPopup->m_nTearOffWidth;
    m_bShowShadow = pPopup->m_bShowShadow;
    m_rcBorders = pPopup->m_rcBorders;
    m_bContextMenu = pPopup->m_bContextMenu;
    m_bDoubleGripper = pPopup->m_bDoubleGripper;
}

// ---- where the popup appears ----

void CKitPopupBar::AdjustExcludeRect(CRect& rc, BOOL bVertical)
{
    // A popup control may override the adjustment itself, so it is asked first; for another kind
    // of owner control the paint manager decides. Without an owner control the rectangle stays
    // unchanged.
    if (m_pControlPopup != nullptr && m_pControlPopup->IsKindOf(RUNTIME_CLASS(CKitControlPopup))) {
        static_cast<CKitControlPopup*>(m_pControlPopup)->AdjustExcludeRect(rc, bVertical);
        return;
    }
    CKitPaintManager* pPaintManager = GetPaintManager();
    if (pPaintManager != nullptr && m_pControlPopup != nullptr)
        pPaintManager->AdjustExcludeRect(rc, m_pControlPopup, bVertical);
}

// Derives the opening direction, the exclusion rectangle and the anchor point from the owner
// control and its bar. Without an owner in a bar it changes nothing, so the point, rectangle and
// flags that TrackPopupBar and SetPopupPoint stored stay valid. CalcPopupRect may turn the
// direction round later when there is no room, so this must run before each new placement.
void CKitPopupBar::UpdatePopupDirection()
{
    CKitControl* pOwner = m_pControlPopup;
    CKitCommandBar* pParent = pOwner != nullptr ? pOwner->GetParent() : nullptr;
    if (pParent == nullptr)
        return;
    // The flags start from the owner's own wish or from a mirrored window. The branches below
    // either add "below" to them or, with a plain assignment, replace them by "left".
    DWORD dwFlags = 0;
    if ((pOwner->GetFlags() & ControlFlagPopupDirection) != 0 ||
        (GetSafeHwnd() != nullptr && (GetExStyle() & WS_EX_LAYOUTRTL) != 0))
        dwFlags |= KIT_POPUPDIR_LEFT;
    const int nParentPosition = pParent->GetPosition();
    const BOOL bParentPopupType = pParent->GetType() == barTypePopup;
    // Which side is used depends on the parent: a bar docked left or a menu popup opens its
    // submenus sideways, a bar docked right opens them to the left, and the remaining cases open
    // downwards. A grouped popup also opens downwards although its position is that of a popup.
    if ((pParent->GetFlags() & KIT_BARFLAG_GROUPED) != 0 && nParentPosition == barPopup) {
        dwFlags |= KIT_POPUPDIR_BELOW;
    } else if (nParentPosition == barRight) {
        dwFlags = KIT_POPUPDIR_LEFT;
    } else if (nParentPosition == barLeft || nParentPosition == barPopup ||
        (nParentPosition == barFloating && bParentPopupType)) {
        // A cascade that went left keeps going left.
        if (pParent->IsPopupBar() && bParentPopupType &&
            (static_cast<CKitPopupBar*>(pParent)->m_popupFlags & KIT_POPUPDIR_LEFT) != 0)
            dwFlags = KIT_POPUPDIR_LEFT;
    } else {
        dwFlags |= KIT_POPUPDIR_BELOW;
    }
    CRect rc = pOwner->GetRect();
    // A combo box on a tool bar skips the adjustment and always drops below its own rectangle.
    // Inside a popup it is treated like the other controls.
    if (pOwner->GetType() != ControlTypeComboBox || bParentPopupType) {
        const BOOL bVertical = nParentPosition == barLeft || nParentPosition == barRight ||
            nParentPosition == barPopup || (bParentPopupType && nParentPosition == barFloating);
        AdjustExcludeRect(rc, bVertical);
    } else {
        dwFlags |= KIT_POPUPDIR_BELOW;
    }
    // The control's rectangle is in the parent's client coordinates, while CalcPopupRect works on
    // the screen.
    if (pParent->GetSafeHwnd() != nullptr)
        pParent->ClientToScreen(&rc);
    m_popupFlags = dwFlags;
    m_rcExclude = rc;
    // The anchor is the corner where the popup's top left goes when there is room: under an owner
    // at (100,50)-(160,72) it is (100,72), beside it (160,50). The shift for a popup opening to
    // the left is left to CalcPopupRect, which knows the width.
    m_ptPopup = (dwFlags & KIT_POPUPDIR_BELOW) != 0 ? CPoint(rc.left, rc.bottom) : CPoint(rc.right, rc.top);
}

// Fits a popup of the given size to the monitor and returns its screen rectangle. This is not a
// pure calculation: it may change m_popupFlags and m_rcExclude, sets m_bScrolling and resets the
// first visible control. A submenu reads its parent's m_popupFlags in UpdatePopupDirection, so a
// popup turned to the left here makes the whole cascade below it go left.
CRect CKitPopupBar::CalcPopupRect(CPoint ptPopup, CSize sz)
{
    int W = sz.cx, H = sz.cy, x = ptPopup.x, y = ptPopup.y;
    CMultiMonitorSupport& monitors = CMultiMonitorSupport::Instance();
    const BOOL bEmptyExclude = m_rcExclude.IsRectEmpty();
    // With an exclusion rectangle the monitor is chosen by the owner control, not by the point. A
    // popup opened from a button at a screen edge thus stays on the button's monitor even if its
    // corner lies on the next one.
    CRect rcWork = bEmptyExclude ? monitors.GetWorkArea(ptPopup) : monitors.GetWorkArea(m_rcExclude);
    const CRect rcScreen = bEmptyExclude ? monitors.GetScreenArea(ptPopup) : monitors.GetScreenArea(m_rcExclude);
    CRect rcTest;
    if (bEmptyExclude) {
        // A point on the task bar may use the whole monitor.
        if (!rcWork.PtInRect(ptPopup) && rcScreen.PtInRect(ptPopup))
            rcWork = rcScreen;
    } else if (!rcTest.IntersectRect(rcWork, m_rcExclude) && rcTest.IntersectRect(rcScreen, m_rcExclude)) {
        rcWork = rcScreen;
    }
    // Five pixels are kept free above the bottom of the work area. All tests for the lower edge
    // below use this value: with a work area ending at 1040 the popup may reach 1035.
    const int nBottom = rcWork.bottom - 5;
    const int nExcludeMiddle = (m_rcExclude.top + m_rcExclude.bottom) / 2;
    CKitCommandBarSite* pSite = GetSite();
    const BOOL bFlipAllowed = (pSite != nullptr && pSite->GetOptions()->bRepositionPopups) || m_bGrid;
    BOOL bScroll = FALSE;
    // A height limit forces scrolling even where the screen has room: a limit of 200 turns a
    // height of 340 into 200. Zero means no limit.
    if (m_nMaxHeight > 0 && m_nMaxHeight < H) {
        H = m_nMaxHeight;
        bScroll = TRUE;
    }

    // Vertical placement. A popup never opens above the work area: one
    // taller than the room above its point starts at the top, and the last
    // step below lets it scroll or lay out in columns.
    const BOOL bPointPopup = m_rcExclude.top == m_rcExclude.bottom;
    if (bPointPopup && (m_popupFlags & KIT_POPUPDIR_BOTTOM) != 0) {
        // An exclusion rectangle without height means a popup at a point, and the bottom flag then
        // puts its lower edge at that point. The same upward shift is used when the point lies
        // below the usable area.
        y = std::max<int>(y - H, rcWork.top);
    } else if (bPointPopup && y > nBottom) {
        y = std::max<int>(y - H, rcWork.top);
    } else if (y + H <= nBottom) {
        // Fits where asked.
    } else if (bPointPopup) {
        // The point popup does not fit below. In the upper half it is moved up just until it ends
        // at the lower limit; further down it opens upwards from the point. With a usable bottom
        // of 1035 and a height of 800, a point at 300 gives a top of 235; with a height of 400, a
        // point at 900 gives 500.
        if (y < (rcWork.bottom - rcWork.top) / 2)
            y = nBottom;
        y = std::max<int>(y - H, rcWork.top);
    } else if ((m_popupFlags & KIT_POPUPDIR_BELOW) == 0) {
        // A popup beside its owner need not avoid it vertically, so it slides up until its lower
        // edge meets the limit.
        y = std::max<int>(nBottom - H, rcWork.top);
    } else {
        y = m_rcExclude.top - H;  // open above the owner
        // There is room neither below nor above the owner. For an owner from 900 to 922 and a
        // height of 300, 922 + 300 passes 1035, but 900 - 300 = 600 fits and this block is
        // skipped; with a height of 950 the top would be -50 and it runs.
        if (y < rcWork.top) {
            CKitCommandBar* pParent = GetParentCommandBar();
            if (bFlipAllowed) {
                // Beside the owner; without an owner control the exclusion
                // stays as given.
                m_popupFlags &= ~KIT_POPUPDIR_BELOW;
                // The exclusion rectangle was adjusted for a popup below the owner. Now that the
                // popup goes beside it, the rectangle is built again from the control with the
                // vertical adjustment, and x moves to its right edge unless the popup opens to the
                // left.
                if (m_pControlPopup != nullptr) {
                    CRect rc = m_pControlPopup->GetRect();
                    AdjustExcludeRect(rc, TRUE);
                    if (pParent != nullptr && pParent->GetSafeHwnd() != nullptr)
                        pParent->ClientToScreen(&rc);
                    m_rcExclude = rc;
                }
                y = std::max<int>(nBottom - H, rcWork.top);
                if ((m_popupFlags & KIT_POPUPDIR_LEFT) == 0)
                    x = m_rcExclude.right;
            } else {
                bScroll = TRUE;
                // Moving beside the owner is not allowed, so the popup scrolls on the larger side.
                // An owner whose middle is in the lower half gets the strip from the top of the
                // work area down to its own top; otherwise the popup fills the space from its
                // bottom edge to the lower limit.
                if ((rcWork.bottom - rcWork.top) / 2 < nExcludeMiddle) {
                    H = m_rcExclude.top - rcWork.top;
                    y = rcWork.top;
                } else {
                    y = m_rcExclude.bottom;
                    H = nBottom - y;
                }
            }
        }
    }
    // Still too tall although it starts at the top of the work area. Either the layout is made
    // again with the available height as a limit, or the popup is cut to that height and scrolls.
    if (y + H > nBottom && y <= rcWork.top) {
        if (bFlipAllowed) {
            if (m_barType == barTypePopup && !m_bGrid) {
                // Taller than the screen: let the popup lay out in columns.
                CSize szColumns = CalcDynamicSize(nBottom - rcWork.top, 0);
                // The second measure passes a nonzero length, so CalcDynamicSize lays out the same
                // controls in columns and does not refresh the items or the rarely used flags
                // again. The width usually grows, so this must happen before the horizontal
                // placement.
                W = szColumns.cx;
                H = szColumns.cy;
            }
        } else {
            bScroll = TRUE;
            H = nBottom - y;
        }
    }

    // Horizontal placement.
    const BOOL bZeroWidth = m_rcExclude.left == m_rcExclude.right;
    const BOOL bLeft = (m_popupFlags & KIT_POPUPDIR_LEFT) != 0;
    const BOOL bBelow = (m_popupFlags & KIT_POPUPDIR_BELOW) != 0;
    // For a popup opening to the left, the right edges are lined up when it lies below the owner;
    // beside the owner its right edge touches the owner's left. A rectangle without width leaves
    // only the point to shift from.
    if (bLeft && bBelow && !bZeroWidth)
        x = m_rcExclude.right - W;
    else if (bLeft && !bZeroWidth)
        x = m_rcExclude.left - W;
    else if (bLeft)
        x -= W;
    // Past the right edge the popup turns to the left and remembers it. Below an owner starting at
    // 1850, a popup 200 wide would end at 2050 on a 1920 screen and is moved to 1720; beside an
    // owner from 1850 to 1900 it goes to 1650. The final maximum keeps the left edge visible when
    // the popup is wider than the room.
    if (x + W > rcWork.right) {
        if (bZeroWidth && x > rcWork.right) {
            x -= W;
        } else if (bZeroWidth) {
            x = rcWork.right - W;
        } else {
            x = (bBelow ? rcWork.right : m_rcExclude.left) - W;
            m_popupFlags |= KIT_POPUPDIR_LEFT;
        }
        x = std::max<int>(x, rcWork.left);
    } else if (x < rcWork.left) {
        // The mirror case: a popup that ran out at the left edge is brought back and the left flag
        // is cleared, so its submenus open to the right again.
        if (bZeroWidth && bLeft) {
            x = rcWork.left;
            m_popupFlags &= ~KIT_POPUPDIR_LEFT;
        } else if (!bZeroWidth) {
            x = bBelow ? rcWork.left : m_rcExclude.right;
            m_popupFlags &= ~KIT_POPUPDIR_LEFT;
        }
    }

    m_bScrolling = bScroll && m_barType == barTypePopup && m_barPosition == barPopup;
    // A new placement starts scrolling from the first control. LayoutIfScrolling, called once the
    // window has its size, then decides which controls are visible.
    if (m_bScrolling)
        m_nFirstVisible = 0;
    return CRect(x, y, x + W, y + H);
}

// The rectangle is calculated from m_ptPopup, so UpdatePopupDirection or SetPopupPoint has to set
// that first. The window is shown without activation, and one that is already visible keeps its
// place in the z-order. A scrolling popup then needs its own layout, because the measure placed
// its controls as if everything fitted.
void CKitPopupBar::MoveToPopupRect(CSize sz)
{
    const CRect rc = CalcPopupRect(m_ptPopup, sz);
    if (GetSafeHwnd() == nullptr)
        return;
    UINT nFlags = SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER;
    if (IsWindowVisible())
        nFlags |= SWP_NOZORDER;
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, rc.left, rc.top, rc.Width(), rc.Height(), nFlags);
    LayoutIfScrolling(rc.Size());
}

// Opens the popup at a screen point without an owner control. UpdatePopupDirection returns early
// for such a popup, so the point and exclusion rectangle set here are the ones CalcPopupRect uses.
// A null lpExclude leaves m_rcExclude as it stands.
BOOL CKitPopupBar::SetPopupPoint(int x, int y, LPCRECT lpExclude)
{
    m_ptPopup = CPoint(x, y);
    if (lpExclude != nullptr)
        m_rcExclude = *lpExclude;
    return Popup(nullptr, FALSE);
}

// ---- showing ----

BOOL CKitPopupBar::Popup(CKitControl* pControlPopup, BOOL bSelectFirst)
{
    m_pControlPopup = pControlPopup;
    if (!CreatePopupWindow())
        return FALSE;
    // The owner control is already stored at this point, which is what lets the loop below reach
    // the tips of the parent bars.
    if (m_pToolTipContext != nullptr)
        m_pToolTipContext->HideTip();
    // The tip of the control that opened it, too: shown a moment before, it
    // stayed over the popup's first items.
    for (CKitCommandBar* pBar = GetParentCommandBar(); pBar != nullptr; pBar = pBar->GetParentCommandBar())
        if (CKitToolTipContext* pContext = pBar->GetToolTipContext())
            pContext->HideTip();
    if (CKitCommandBarSite* pSite = GetSite())
        if (CKitToolTipContext* pContext = pSite->GetToolTipContext())
            pContext->HideTip();
    // Painting is held back until the popup is complete. Each return after this line has to
    // release the lock first.
    LockRedraw();

    CWnd* pHost = nullptr;
    // Looks for the window to tell, starting at this popup and going up through the parents; on
    // each bar a context owner wins over an owner window. If no bar names one, the top-level bar's
    // site window is told.
    for (const CKitCommandBar* pBar = this; pBar != nullptr && pHost == nullptr; pBar = pBar->GetParentCommandBar()) {
        if (pBar->GetContextOwner() != nullptr)
            pHost = pBar->GetContextOwner();
        else if (pBar->GetOwnerWindow() != nullptr)
            pHost = pBar->GetOwnerWindow();
    }
    if (pHost == nullptr)
        pHost = GetTopLevelBar()->GetSiteWindow();
    // Sent, not posted: the handler has finished, and any controls it added or removed are in
    // place, before CalcDynamicSize runs.
    if (pHost != nullptr && pHost->GetSafeHwnd() != nullptr)
        pHost->SendMessage(WM_CMDBAR_POPUPSHOWING, reinterpret_cast<WPARAM>(this), 0);

    // A gripper left hot when the popup last closed is not hot any more:
    // its hover timer went with the old window.
    m_bGripperHot = FALSE;
    m_nGripperTimer = 0;
    m_bHasHidden = FALSE;
    // The popup opens in full while customizing, or when the user has already expanded a menu in
    // this round of tracking; ExpandPopup sets that state in the mouse manager. UpdateRarelyUsed
    // reads the value during the measure two calls further on.
    m_bExpanded = IsCustomizeMode() || CKitMouseManager::GetInstance()->IsMenusExpanded();
    UpdatePopupDirection();
    MoveToPopupRect(CalcDynamicSize(0, 0));

    if (GetSafeHwnd() != nullptr) {
        // The messages sent so far may have removed the owner control from its bar. A popup with
        // an owner but without a live parent window cannot be tracked, so its window goes again.
        CKitCommandBar* pParent = GetParentCommandBar();
        if (pControlPopup != nullptr && (pParent == nullptr || pParent->GetSafeHwnd() == nullptr)) {
            UnlockRedraw();
            DestroyWindow();
            return FALSE;
        }
        SetTrackingMode(trackingOn, bSelectFirst, bSelectFirst);
        m_dwFlags &= ~KIT_BAR_LAYOUTPENDING;
        OnIdleUpdate(TRUE, 0);
    }
    // Starting to track and the idle update call other code that may close the popup, and closing
    // destroys the window. The handle is tested again before anything is drawn.
    if (GetSafeHwnd() == nullptr) {
        UnlockRedraw();
        return FALSE;
    }
    AnimatePopupShow();
    CMenuSoundPlayer::Instance().PlaySound(kMenuPopupSound);
    AddPopupShadow();
    UnlockRedraw();
    m_dwFlags |= KIT_BAR_LAYOUTPENDING;
    return TRUE;
}

// Turns the site's option into an effect that can be played. There is none without a site or when
// the popup contains child windows; "random" picks fade, scroll or slide.
int CKitPopupBar::GetAnimationKind() const
{
    CKitCommandBarSite* pSite = GetSite();
    if (pSite == nullptr || (GetSafeHwnd() != nullptr && ::GetWindow(m_hWnd, GW_CHILD) != nullptr))
        return animateNone;
    const int nKind = pSite->GetOptions()->animationType;
    if (nKind == animateRandom) {
        static const int kinds[3] = {animateFade, animateScroll, animateSlide};
        return kinds[std::rand() % 3];
    }
    // The system setting is read in two steps: with menu animation off there is no effect,
    // otherwise the fade setting chooses between fading and scrolling. If the fade setting cannot
    // be read, the popup scrolls.
    if (nKind == animateSystem) {
        BOOL bAnimation = FALSE;
        ::SystemParametersInfoW(SPI_GETMENUANIMATION, 0, &bAnimation, 0);
        if (!bAnimation)
            return animateNone;
        BOOL bFade = FALSE;
        return ::SystemParametersInfoW(SPI_GETMENUFADE, 0, &bFade, 0) && bFade ? animateFade : animateScroll;
    }
    return nKind;
}

// Plays the opening effect: the finished popup is drawn into a memory bitmap, what lies on the
// screen goes into the window as the starting picture, and the paint manager blends from one to
// the other. Without an effect only the window region is set.
void CKitPopupBar::AnimatePopupShow()
{
    CKitCommandBar* pParent = GetParentCommandBar();
    CKitPaintManager* pPaintManager = GetPaintManager();
    if (pPaintManager == nullptr || GetSafeHwnd() == nullptr)
        return;
    // A submenu is animated only when the mouse opened it. The parent's flag is cleared at the end
    // of this method, so moving on with the keyboard shows the next submenus at once until the
    // mouse sets it again.
    const BOOL bWanted = (pParent == nullptr || pParent->m_bTrackByMouse) && !IsCustomizeMode() &&
        ::GetWindow(m_hWnd, GW_CHILD) == nullptr;
    const int nKind = bWanted ? GetAnimationKind() : animateNone;
    if (nKind == animateSlide || nKind == animateScroll || nKind == animateFade) {
        // The owner control and the windows behind are painted now, because the starting picture
        // is copied from the screen and would otherwise contain areas not yet drawn.
        if (m_pControlPopup != nullptr)
            m_pControlPopup->RedrawParent(FALSE);
        if (pParent != nullptr && pParent->GetSafeHwnd() != nullptr)
            pParent->UpdateWindow();
        CWnd* pSiteWindow = GetSiteWindow();
        if (pSiteWindow != nullptr && pSiteWindow->GetSafeHwnd() != nullptr)
            pSiteWindow->UpdateWindow();
        CRect rcClient;
        GetClientRect(&rcClient);
        CRect rcWindow;
        GetWindowRect(&rcWindow);
        CClientDC dc(this);
        CDC memDC;
        memDC.CreateCompatibleDC(&dc);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&dc, std::max(rcClient.Width(), 1), std::max(rcClient.Height(), 1));
        CBitmap* pOld = memDC.SelectObject(&bitmap);
        DrawCommandBar(&memDC, rcClient);
        // What was under the popup, so that the animation starts from it.
        HDC hScreen = ::GetDC(nullptr);
        ::BitBlt(dc.GetSafeHdc(), 0, 0, rcClient.Width(), rcClient.Height(), hScreen, rcWindow.left, rcWindow.top,
            SRCCOPY);
        ::ReleaseDC(nullptr, hScreen);
        pPaintManager->SetCommandBarRegion(this);
        pPaintManager->AnimateBar(&dc, &memDC, rcClient, nKind);
        // The complete picture is copied once more, so the popup ends up whole whatever the last
        // step of the effect left.
        dc.BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &memDC, 0, 0, SRCCOPY);
        // The bitmap must be selected out of the memory DC before its destructor runs, since GDI
        // does not delete a bitmap that is still selected.
        memDC.SelectObject(pOld);
    } else {
        pPaintManager->SetCommandBarRegion(this);
    }
    if (pParent != nullptr)
        pParent->m_bTrackByMouse = FALSE;
}

// ---- shadows ----

void CKitPopupBar::AddPopupShadow()
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    CKitShadowManager* pShadows = pPaintManager != nullptr ? pPaintManager->GetShadowManager() : nullptr;
    if (pShadows == nullptr || GetSafeHwnd() == nullptr || m_barPosition != barPopup || !m_bShowShadow ||
        IsCustomizeMode())
        return;
    // Removing first keeps the call repeatable: Relayout and Popup can both ask for a shadow
    // without leaving two. The exclusion rectangle goes along so that the shadow manager knows
    // where the owner lies.
    pShadows->RemoveShadow(this);
    pShadows->SetShadow(this, m_rcExclude, m_bRecursePopup);
}

void CKitPopupBar::RemovePopupShadow()
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    if (CKitShadowManager* pShadows = pPaintManager != nullptr ? pPaintManager->GetShadowManager() : nullptr)
        pShadows->RemoveShadow(this);
}

// ---- layout ----

CSize CKitPopupBar::CalcDynamicSize(int nLength, DWORD /*dwMode*/)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    if (pPaintManager == nullptr)
        return CSize(0, 0);
    // Building dynamic items may add or remove controls, which ends in Relayout. While this flag
    // is set, Relayout and ResizePopupWindow do nothing, so a measure never starts another one
    // inside itself.
    m_bDynamicLayout = TRUE;
    CClientDC dc(GetSafeHwnd() != nullptr ? this : nullptr);
    CKitFontDC font(&dc, pPaintManager->GetCommandBarFont(this));
    CRect rcBorders = GetBorders();
    const int nTopBorder = rcBorders.top;
    if (m_bTearOffPopup)
        rcBorders.top += pPaintManager->DrawTearOffGripper(&dc, CRect(0, 0, 0, 0), FALSE, FALSE).cy;
    CSize sz;
    // The normal type flows its controls in rows within m_nMRUWidth; it has no expand button, no
    // resize grip and no column layout.
    if (m_barType == barTypeNormal) {
        UpdateShortcutTexts();
        sz = m_pControls->CalcLayout(&dc, m_nMRUWidth, LM_HORZ | LM_COMMIT | LM_REFLOW, rcBorders);
        PlaceGripRects(sz, rcBorders, nTopBorder, 0);
    } else {
        // The first visible gallery that can be resized gives the grip (a
        // gallery merely scrolled out of view still counts).
        m_nResizeGripKind = 0;
        for (int i = 0; i < GetControlCount() && m_nResizeGripKind == 0; ++i) {
            CKitControl* pControl = GetControl(i);
            if (pControl->GetType() == ControlTypeGallery && pControl->IsVisible(HideFlagScroll))
                m_nResizeGripKind = static_cast<int>(pControl->IsCustomizeResizable());
        }
        const int nGripHeight = ResizeGripHeight(m_nResizeGripKind);
        rcBorders.bottom += nGripHeight;
        if (nLength == 0) {
            // The count is read again on each pass because a dynamic item may insert or remove
            // controls while it is being asked.
            for (int i = 0; i < GetControlCount(); ++i)
                GetControl(i)->OnCalcDynamicItems(0);
            UpdateRarelyUsed();
            UpdateShortcutTexts();
        }
        CKitControl* pExpand = m_pControls->FindById(KIT_ID_POPUP_EXPAND);
        int nExpandHeight = 0;
        // UpdateRarelyUsed has set this flag in the fresh measure. The button's height is added to
        // the bottom border before the layout, so the size returned already includes it.
        if (m_bHasHidden) {
            nExpandHeight = pPaintManager->DrawSpecialControl(&dc, 1, nullptr, this, FALSE, nullptr).cy;
            rcBorders.bottom += nExpandHeight;
            pExpand = GetExpandButton();
            // Out of the layout until it is placed in the bottom border.
            if (pExpand != nullptr)
                pExpand->SetHideFlags(HideFlagGeneric);
        } else if (pExpand != nullptr) {
            // Nothing is hidden any more, so a button left from an earlier measure is hidden, not
            // removed.
            pExpand->SetHideFlags(pExpand->GetHideFlags() | HideFlagGeneric);
        }
        sz = m_pControls->CalcPopupLayout(&dc, nLength, m_nMRUWidth, rcBorders);
        if (m_bHasHidden && pExpand != nullptr) {
            pExpand->SetHideFlags(0);
            // The bottom border now holds, from top to bottom, the button, the plain border and
            // the grip. With a height of 200, a plain border of 3, a button of 12 and a grip of
            // 11, the button lies from 174 to 186 and the grip from 189 to 200.
            const int nTop = sz.cy - rcBorders.bottom;
            pExpand->SetRect(CRect(rcBorders.left, nTop, sz.cx - rcBorders.right, nTop + nExpandHeight));
        }
        PlaceGripRects(sz, rcBorders, nTopBorder, nGripHeight);
    }
    m_bDynamicLayout = FALSE;
    return sz;
}

int CKitPopupBar::ResizeGripHeight(int nKind)
{
    // Kind 0 has no grip, kind 2 (height only) a strip of 8 pixels, and any other kind one of 11.
    // The corner that HitResizeGrip accepts is as wide as this height.
    return nKind == 0 ? 0 : (nKind == 2 ? 8 : 11);
}

void CKitPopupBar::PlaceGripRects(CSize sz, const CRect& rcBorders, int nTopBorder, int nGripHeight)
{
    // The gripper is the strip above the top border, the grip the strip of
    // its height along the bottom.
    m_rcTearOffGripper = m_bTearOffPopup ? CRect(rcBorders.left, nTopBorder, sz.cx - rcBorders.right, rcBorders.top)
                                         : CRect(0, 0, 0, 0);
    m_rcResizeGripper = nGripHeight == 0 ? CRect(0, 0, 0, 0) : CRect(0, sz.cy - nGripHeight, sz.cx, sz.cy);
}

// Measures and places an open popup again after its controls changed or it was expanded. It does
// nothing during a measure, without a window or outside tracking; Popup makes the first layout
// itself.
void CKitPopupBar::Relayout()
{
    if (m_bDynamicLayout || GetSafeHwnd() == nullptr || !IsTrackingMode())
        return;
    UpdateShortcutTexts();
    // The direction is worked out afresh because the last placement may have turned it round; a
    // popup that has become smaller can then return to its preferred side.
    UpdatePopupDirection();
    const CRect rc = CalcPopupRect(m_ptPopup, CalcDynamicSize(0, 0));
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    // The size and place are unchanged, so the window stays and only its contents are laid out and
    // painted. An expansion goes on even with the same rectangle, as its sound and effect are
    // still due.
    if (!m_bExpanding && rc == rcWindow) {
        LayoutIfScrolling(rc.Size());
        Redraw();
        return;
    }
    // Tips shown for the old place go; they come back once the popup moved.
    CKitCommandBarSite* pSite = GetSite();
    if (pSite != nullptr && pSite->GetKeyboardTipLevel(this) > 0) {
        pSite->HideKeyboardTips();
        PostMessage(WM_TIMER, KIT_TIMER_SHOWKEYBOARDTIPS, 0);
    }
    // The shadow was made for the old rectangle, so it is taken away before the window moves and
    // put back after it.
    RemovePopupShadow();
    const int nKind = m_bExpanding ? GetAnimationKind() : animateNone;
    if (nKind == animateSlide || nKind == animateScroll || nKind == animateFade) {
        AnimateExpanding(rc, rc.bottom > rcWindow.bottom);
    } else {
        SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
            SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_SHOWWINDOW);
        LayoutIfScrolling(rc.Size());
        if (CKitPaintManager* pPaintManager = GetPaintManager())
            pPaintManager->SetCommandBarRegion(this);
    }
    if (m_bExpanding)
        CMenuSoundPlayer::Instance().PlaySound(kMenuPopupSound);
    AddPopupShadow();
    // The owner control is told last, when the window, its region and its shadow are in their
    // final place.
    if (m_pControlPopup != nullptr && m_pControlPopup->IsKindOf(RUNTIME_CLASS(CKitControlPopup)))
        static_cast<CKitControlPopup*>(m_pControlPopup)->OnPopupShown();
    Redraw();
    m_bExpanding = FALSE;
}

// Moves the window to its expanded rectangle with an effect. The order matters: the screen is
// captured while the old popup is still visible, then the window is hidden, moved without painting
// and filled with the captured picture, and only then is the new content blended in. bGrew tells
// the paint manager whether the lower edge moved down.
void CKitPopupBar::AnimateExpanding(const CRect& rc, BOOL bGrew)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    // The animation starts from what the screen shows where the popup goes:
    // the popup as it was, with the site beside it.
    CClientDC screen(nullptr);
    CDC captureDC;
    captureDC.CreateCompatibleDC(&screen);
    CBitmap capture;
    capture.CreateCompatibleBitmap(&screen, std::max(rc.Width(), 1), std::max(rc.Height(), 1));
    CBitmap* pOldCapture = captureDC.SelectObject(&capture);
    captureDC.BitBlt(0, 0, rc.Width(), rc.Height(), &screen, rc.left, rc.top, SRCCOPY);

    // Hiding the old popup uncovers the site window, which is painted at once so that no trace of
    // the old rectangle remains when the popup moves.
    ShowWindow(SW_HIDE);
    if (CWnd* pSiteWindow = GetSiteWindow(); pSiteWindow != nullptr && pSiteWindow->GetSafeHwnd() != nullptr)
        pSiteWindow->UpdateWindow();
    SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
        SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_SHOWWINDOW | SWP_NOREDRAW);
    LayoutIfScrolling(rc.Size());
    if (pPaintManager != nullptr)
        pPaintManager->SetCommandBarRegion(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    CClientDC dc(this);
    dc.BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &captureDC, 0, 0, SRCCOPY);
    // The captured picture has been copied to the window, so the bitmap is selected out here to
    // let its destructor delete it.
    captureDC.SelectObject(pOldCapture);

    CDC bufferDC;
    bufferDC.CreateCompatibleDC(&dc);
    CBitmap buffer;
    buffer.CreateCompatibleBitmap(&dc, std::max(rcClient.Width(), 1), std::max(rcClient.Height(), 1));
    CBitmap* pOldBuffer = bufferDC.SelectObject(&buffer);
    DrawCommandBar(&bufferDC, rcClient);
    if (pPaintManager != nullptr)
        pPaintManager->AnimateExpand(this, &dc, &bufferDC, bGrew);
    bufferDC.SelectObject(pOldBuffer);
}

// ---- tracking ----

BOOL CKitPopupBar::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard)
{
    const int nOldMode = m_bTracking;
    if (!CKitCommandBar::SetTrackingMode(bMode, bSelectFirst, bKeyboard))
        return FALSE;
    if (bMode != trackingOff) {
        // Only the step from "off" counts as an opening, so changing between two active modes does
        // not report a second menu start.
        if (nOldMode == trackingOff)
            NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPSTART, m_hWnd, OBJID_CLIENT, CHILDID_SELF);
        return TRUE;
    }

    // Leaving: the popup's window goes, the parent's popup closes and the
    // owner control is forgotten. The object itself lives on (its owner
    // holds it; this also runs while its last reference goes).
    if (GetSafeHwnd() != nullptr) {
        // The end is reported while the window handle is still valid; the event names the window
        // by it.
        NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPEND, m_hWnd, OBJID_CLIENT, CHILDID_SELF);
        RemovePopupShadow();
        DestroyWindow();
    }
    // The site's answer to the closing may remove the item that owns this
    // popup and so let the popup go: it lives until the closing ends (unless
    // its last reference is already going, which is what runs this then).
    const bool bHeld = m_dwRef > 0;
    // The reference is taken only when others exist. With the count already at zero, adding one
    // and releasing it would bring the count to zero a second time and delete the object twice.
    if (bHeld)
        InternalAddRef();
    // The parent must be fetched before m_pControlPopup is cleared below, since it is found
    // through that control. The site's handler, too, can still ask which control the popup
    // belonged to.
    CKitCommandBar* pParent = GetParentCommandBar();
    if (pParent != nullptr)
        pParent->SetPopupedIndex(-1);
    CWnd* pSiteWindow = GetSiteWindow();
    if (pSiteWindow != nullptr && pSiteWindow->GetSafeHwnd() != nullptr)
        pSiteWindow->SendMessage(WM_CMDBAR_POPUPCLOSED, reinterpret_cast<WPARAM>(this), 0);
    ::Sleep(1);
    m_pControlPopup = nullptr;
    if (pSiteWindow != nullptr && pSiteWindow->GetSafeHwnd() != nullptr)
        pSiteWindow->UpdateWindow();
    // This may be the last reference if the site let go of the popup, so nothing after it touches
    // a member.
    if (bHeld)
        InternalRelease();
    return TRUE;
}

// ---- the mouse ----

BOOL CKitPopupBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_MOUSEMOVE) {
        // A popup locked by a recursive one from TrackPopupBar swallows mouse moves, so its hot
        // item does not change behind the inner popup.
        if (m_nModalDepth > 0) {
            if (pResult != nullptr)
                *pResult = 0;
            return TRUE;
        }
        // Back over this popup: its owner control is the hot one again.
        const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        CRect rcClient;
        GetClientRect(&rcClient);
        CKitCommandBar* pParent = GetParentCommandBar();
        // On the way to a submenu the mouse may cross other items of the parent and make them hot.
        // Arriving here sets the parent's highlight back to the item that opened this popup.
        if (pParent != nullptr && m_pControlPopup != nullptr && rcClient.PtInRect(point))
            pParent->SetHotIndex(m_pControlPopup->GetIndex(), 0);
        OnScrollMouseMove(point);
        OnTearOffMessage(message, wParam, lParam);
    } else if ((message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) &&
        OnTearOffMessage(WM_LBUTTONDOWN, wParam, lParam)) {
        // A quick second press on a grip is a press too, not a double click.
        if (pResult != nullptr)
            *pResult = 0;
        return TRUE;
    } else if (message == WM_TIMER && wParam == kTimerGripper) {
        OnGripperTimer();
        if (pResult != nullptr)
            *pResult = 0;
        return TRUE;
    } else if (message == WM_SETCURSOR && m_nResizeGripKind != 0) {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        if (HitResizeGrip(point)) {
            // Kind 2 changes only the height. The other kind drags the corner, and in a mirrored
            // window that corner appears at the lower left, so the diagonal cursor is mirrored as
            // well.
            LPCWSTR cursor = m_nResizeGripKind == 2 ? IDC_SIZENS
                : ((GetExStyle() & WS_EX_LAYOUTRTL) != 0 ? IDC_SIZENESW : IDC_SIZENWSE);
            ::SetCursor(::LoadCursorW(nullptr, cursor));
            if (pResult != nullptr)
                *pResult = TRUE;
            return TRUE;
        }
    } else if (message == WM_TIMER && wParam == kTimerExpandHover) {
        // The timer is a single delay, so it stops at the first tick. The popup expands only if
        // the expand button is still the hot control by then.
        KillTimer(kTimerExpandHover);
        CKitControl* pHot = GetControl(m_nHotControl);
        if (pHot != nullptr && pHot->GetId() == KIT_ID_POPUP_EXPAND)
            pHot->OnExecute();
        if (pResult != nullptr)
            *pResult = 0;
        return TRUE;
    } else if (message == WM_TIMER && (wParam == kTimerScrollDown || wParam == kTimerScrollUp)) {
        OnScrollTimer(wParam);
        if (pResult != nullptr)
            *pResult = 0;
        return TRUE;
    }
    return CKitCommandBar::OnWndMsg(message, wParam, lParam, pResult);
}

// ---- rarely used controls ----

CKitPopupBar::CControlExpandButton::CControlExpandButton()
{
    // The button belongs to the popup's current layout, not to its lasting contents, so it is
    // marked as temporary.
    m_bTemporary = TRUE;
}

// Finds the expand button or appends one. Adding a control normally ends in OnControlsChanged and
// a new layout; the flag around the call suppresses that, because this runs from within
// CalcDynamicSize or LayoutScrolled.
CKitControl* CKitPopupBar::GetExpandButton()
{
    if (CKitControl* pExpand = m_pControls->FindById(KIT_ID_POPUP_EXPAND))
        return pExpand;
    m_bAddingExpandButton = TRUE;
    CKitControl* pExpand = m_pControls->Add(new CControlExpandButton(), KIT_ID_POPUP_EXPAND, nullptr, -1, TRUE);
    if (pExpand != nullptr) {
        pExpand->SetCaption(L"");
        pExpand->SetFlags(0x5A);
    }
    m_bAddingExpandButton = FALSE;
    return pExpand;
}

void CKitPopupBar::CControlExpandButton::OnExecute()
{
    CKitCommandBar* pParent = GetParent();
    if (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CKitPopupBar)))
        static_cast<CKitPopupBar*>(pParent)->ExpandPopup();
}

void CKitPopupBar::CControlExpandButton::Draw(CDC* pDC)
{
    CKitCommandBar* pParent = GetParent();
    if (CKitPaintManager* pPaintManager = pParent != nullptr ? pParent->GetPaintManager() : nullptr)
        pPaintManager->DrawSpecialControl(pDC, 1, this, pParent, TRUE, nullptr);
}

// Decides which controls are held back and whether the expand button is needed. The first pass
// marks the rarely used controls and looks for one that is used often; the second hides the marked
// ones if the popup is not expanded. With five visible controls of which two are rare, three are
// shown and m_bHasHidden is set.
void CKitPopupBar::UpdateRarelyUsed()
{
    CKitCommandBarSite* pSite = GetSite();
    if (pSite == nullptr)
        return;
    if (pSite->GetOptions()->bAlwaysShowFullMenus) {
        for (int i = 0; i < GetControlCount(); ++i)
            GetControl(i)->SetRarelyUsed(FALSE);
        m_bExpanded = TRUE;
        return;
    }
    m_bHasHidden = FALSE;
    BOOL bFrequentVisible = FALSE;
    for (int i = 0; i < GetControlCount(); ++i) {
        CKitControl* pControl = GetControl(i);
        // The scroll and rarely-used flags are ignored, since they come from an earlier layout;
        // otherwise a control hidden last time could not be counted again.
        const BOOL bVisible = pControl->IsVisible(HideFlagScroll | HideFlagRarelyUsed);
        if (pSite->IsControlRarelyUsed(pControl)) {
            // A control hidden for another reason is not marked. Expanding would not show it, so
            // it must not call for an expand button.
            pControl->SetRarelyUsed(bVisible);
        } else {
            pControl->SetRarelyUsed(FALSE);
            // The expand button does not count as a frequently used control, or a popup of rare
            // items alone would shrink to just the button.
            if (bVisible && pControl->GetId() != KIT_ID_POPUP_EXPAND)
                bFrequentVisible = TRUE;
        }
    }
    // A popup whose controls are all rarely used shows them all.
    const BOOL bHide = !m_bExpanded && bFrequentVisible;
    for (int i = 0; i < GetControlCount(); ++i) {
        CKitControl* pControl = GetControl(i);
        DWORD dwFlags = pControl->GetHideFlags() & ~HideFlagRarelyUsed;
        if (bHide && pControl->GetRarelyUsed()) {
            dwFlags |= HideFlagRarelyUsed;
            m_bHasHidden = TRUE;
        }
        pControl->SetHideFlags(dwFlags);
    }
}

// Shows the held-back controls of an open popup. Both flags are set before Relayout: m_bExpanded
// makes UpdateRarelyUsed unhide the controls, and m_bExpanding asks for the effect even if the
// rectangle stays the same. Does nothing when the popup is already expanded or hides nothing.
void CKitPopupBar::ExpandPopup()
{
    if (m_bExpanded || !m_bHasHidden)
        return;
    if (m_pToolTipContext != nullptr)
        m_pToolTipContext->HideTip();
    m_bExpanding = TRUE;
    m_bExpanded = TRUE;
    // An open submenu and the highlight go first, because the items move and the expand button
    // disappears in the new layout.
    SetPopupedIndex(-1);
    SetHotIndex(-1);
    Relayout();
    CKitMouseManager* pMouse = CKitMouseManager::GetInstance();
    // Menus opened afterwards read this state in Popup and open in full.
    pMouse->SetMenusExpanded(TRUE);
    // When the expansion came from a press on the button, its release would land on whatever item
    // now lies under the mouse, so that release is ignored.
    pMouse->SetIgnoreNextButtonUp(TRUE);
}

int CKitPopupBar::OnHookKeyDown(UINT nChar, LPARAM lParam)
{
    // A tear-off or resize drag reads its keys (Escape) itself.
    if (m_bDragLoop)
        return 2;
    // Ctrl+Down, or Down past the last item, shows the rarely used items.
    if (nChar == VK_DOWN && m_bHasHidden && !m_bExpanded && m_nModalDepth == 0 && !IsCustomizeMode()) {
        // An index not above the hot one means that the search wrapped round: from the last item,
        // 5, the next one is 0. That is where Down expands the popup instead of jumping to the
        // top.
        const int nNext = m_pControls->GetNext(m_nHotControl, +1);
        if (::GetKeyState(VK_CONTROL) < 0 || nNext <= m_nHotControl) {
            ExpandPopup();
            return 1;
        }
    }
    return CKitCommandBar::OnHookKeyDown(nChar, lParam);
}

// ---- the resize grip ----

BOOL CKitPopupBar::HitResizeGrip(CPoint point) const
{
    // Only a point inside the strip can hit. Kind 2 accepts the whole strip, the other kind just a
    // square at its right end: with a width of 200 and a height of 11, x must be at least 189.
    if (m_nResizeGripKind == 0 || !m_rcResizeGripper.PtInRect(point))
        return FALSE;
    if (m_nResizeGripKind == 2)
        return TRUE;
    return point.x >= m_rcResizeGripper.right - m_rcResizeGripper.Height();
}

// Gives an open popup the size its controls now need without choosing a new place, unlike
// Relayout. The upper left corner stays fixed, or the upper right one in a mirrored window.
void CKitPopupBar::ResizePopupWindow()
{
    if (!IsTrackingMode() || m_bDynamicLayout || GetSafeHwnd() == nullptr)
        return;
    CSize sz = CalcDynamicSize(0, 0);
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    // A scrolling popup keeps the height it was given to scroll in.
    if (m_bScrolling)
        sz.cy = std::min<int>(sz.cy, rcWindow.Height());
    CRect rc(rcWindow.TopLeft(), sz);
    // In a mirrored window the right edge is the fixed one: a window from 300 to 500 that becomes
    // 240 wide lies from 260 to 500.
    if ((GetExStyle() & WS_EX_LAYOUTRTL) != 0)
        rc = CRect(rcWindow.right - sz.cx, rcWindow.top, rcWindow.right, rcWindow.top + sz.cy);
    if (rc != rcWindow) {
        // Keyboard tips are placed for the old size, so they are taken away before the window
        // changes.
        if (CKitCommandBarSite* pSite = GetSite(); pSite != nullptr && pSite->GetKeyboardTipLevel(this) > 0)
            pSite->HideKeyboardTips();
        // The old region would clip the window at its former shape. It is removed before the
        // resize, and the paint manager sets one for the new size afterwards.
        SetWindowRgn(nullptr, FALSE);
        SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
            SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_SHOWWINDOW);
        CKitPaintManager* pPaintManager = GetPaintManager();
        if (pPaintManager != nullptr)
            pPaintManager->SetCommandBarRegion(this);
        // The shadow follows the size change (the owner control's joined
        // shadow stays as it is).
        if (CKitShadowManager* pShadows = pPaintManager != nullptr ? pPaintManager->GetShadowManager() : nullptr)
            pShadows->OffsetShadow(this, rc.Width() - rcWindow.Width(), rc.Height() - rcWindow.Height());
    }
    // The measure laid every control out unscrolled.
    LayoutIfScrolling(rc.Size());
    Redraw();
}

// ---- scrolling ----

void CKitPopupBar::LayoutIfScrolling(CSize sz)
{
    // A popup that does not scroll empties both arrow areas, which turns off their drawing and
    // their hover test. The positions from the measure then stay valid.
    if (!m_bScrolling) {
        m_scrollUp.rc.SetRectEmpty();
        m_scrollDown.rc.SetRectEmpty();
        return;
    }
    LayoutScrolled(&sz, FALSE, FALSE);
}

// Lays out the part of the controls that fits the window, from m_nFirstVisible downwards or, with
// bFromBottom, from m_nLastVisible upwards, and works out the other end. m_nLastVisible is the
// index after the last one shown. Controls outside the range get the scroll hide flag, the others
// keep their height and are given new positions. A null size means the window's present one.
void CKitPopupBar::LayoutScrolled(const SIZE* pSize, BOOL bFromBottom, BOOL bRedraw)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    if (pPaintManager == nullptr)
        return;
    CSize sz(0, 0);
    if (pSize != nullptr) {
        sz = *pSize;
    } else if (GetSafeHwnd() != nullptr) {
        CRect rcWindow;
        GetWindowRect(&rcWindow);
        sz = rcWindow.Size();
    }
    const int W = sz.cx, H = sz.cy;
    m_scrollUp.rc.SetRectEmpty();
    m_scrollDown.rc.SetRectEmpty();
    CRect rcBorders = GetBorders();
    CClientDC dc(GetSafeHwnd() != nullptr ? this : nullptr);
    const int nSeparator = pPaintManager->DrawCommandBarSeparator(&dc, this, nullptr, FALSE).cy;
    const int nTopBorder = rcBorders.top;
    if (m_bTearOffPopup)
        rcBorders.top += pPaintManager->DrawTearOffGripper(&dc, CRect(0, 0, 0, 0), FALSE, FALSE).cy;
    // The borders are built up as in CalcDynamicSize, so that gripper, expand button and grip stay
    // in place while only the controls between them scroll.
    const int nGripHeight = ResizeGripHeight(m_nResizeGripKind);
    rcBorders.bottom += nGripHeight;
    // The expand button sits in the bottom border, out of the scrolled
    // controls; hidden rarely used controls need one even when no measure
    // made it yet.
    CKitControl* pExpand = m_bHasHidden ? GetExpandButton() : nullptr;
    const int nExpandHeight =
        pExpand != nullptr ? pPaintManager->DrawSpecialControl(&dc, 1, nullptr, this, FALSE, nullptr).cy : 0;
    rcBorders.bottom += nExpandHeight;
    if (pExpand != nullptr)
        pExpand->SetHideFlags(HideFlagGeneric);
    const int nCount = GetControlCount();
    auto hide = [](CKitControl* pControl, BOOL bHide) {
        const DWORD dwFlags = pControl->GetHideFlags();
        pControl->SetHideFlags(bHide ? (dwFlags | HideFlagScroll) : (dwFlags & ~HideFlagScroll));
    };
    const int nLeft = rcBorders.left, nRight = W - rcBorders.right;
    const int nTop = rcBorders.top, nBottom = H - rcBorders.bottom;

    if (!bFromBottom) {
        // One control above is not worth an arrow area of its own.
        if (m_nFirstVisible == 1)
            m_nFirstVisible = 0;
        // The controls may have changed since the last scroll step, so the start is brought back
        // into range; an empty popup gives 0.
        m_nFirstVisible = std::clamp(m_nFirstVisible, 0, std::max(nCount - 1, 0));
        int y = nTop;
        if (m_nFirstVisible > 0) {
            m_scrollUp.rc = CRect(nLeft, y, nRight, y + kScrollAreaHeight);
            y += kScrollAreaHeight;
        }
        for (int i = 0; i < m_nFirstVisible; ++i)
            hide(GetControl(i), TRUE);
        int nStop = nCount;
        BOOL bFirst = TRUE;
        for (int i = m_nFirstVisible; i < nCount; ++i) {
            CKitControl* pControl = GetControl(i);
            hide(pControl, FALSE);
            if (!pControl->IsVisible(0))
                continue;
            const int h = pControl->GetRect().Height();
            // A group leaves the separator's gap above it, also at the top
            // of a scrolled list.
            const int yTop = y + (pControl->GetBeginGroup() ? nSeparator : 0);
            // Sixteen pixels stay free for the lower arrow area. In a window 100 high with borders
            // of 4 and items of 20, three items fill 4 to 64; the fourth would end at 84 and leave
            // 16, less than the 20 needed. So m_nLastVisible becomes 3 and the arrow area lies
            // from 80 to 96.
            if (H - (yTop + h) < kScrollAreaHeight + rcBorders.bottom) {
                if (!bFirst) {
                    nStop = i;
                    break;
                }
                // Taller than the space: it shows alone, cut to it.
                pControl->SetRect(CRect(nLeft, y, nRight, nBottom));
                nStop = i + 1;
                break;
            }
            pControl->SetRect(CRect(nLeft, yTop, nRight, yTop + h));
            y = yTop + h;
            bFirst = FALSE;
        }
        for (int i = nStop; i < nCount; ++i)
            hide(GetControl(i), TRUE);
        m_nLastVisible = nStop;
        if (m_nLastVisible != nCount)
            m_scrollDown.rc = CRect(nLeft, nBottom - kScrollAreaHeight, nRight, nBottom);
    } else {
        // A single control below is not worth an arrow area either, so the list goes right to its
        // end. The clamp keeps at least one control in the range unless the popup is empty.
        if (m_nLastVisible == nCount - 1)
            m_nLastVisible = nCount;
        m_nLastVisible = std::clamp(m_nLastVisible, std::min(1, nCount), nCount);
        int y = nBottom;
        if (m_nLastVisible < nCount) {
            m_scrollDown.rc = CRect(nLeft, y - kScrollAreaHeight, nRight, y);
            y -= kScrollAreaHeight;
        }
        for (int i = m_nLastVisible; i < nCount; ++i)
            hide(GetControl(i), TRUE);
        int nStop = -1;
        // Goes upwards and leaves sixteen pixels for the upper arrow area. In the same window with
        // six items and m_nLastVisible at 4, items 3, 2 and 1 fill 80 up to 20, item 0 no longer
        // fits and m_nFirstVisible becomes 1.
        for (int i = m_nLastVisible - 1; i >= 0; --i) {
            CKitControl* pControl = GetControl(i);
            hide(pControl, FALSE);
            if (!pControl->IsVisible(0))
                continue;
            const int h = pControl->GetRect().Height();
            if (y - h < nTop + kScrollAreaHeight) {
                nStop = i;
                break;
            }
            pControl->SetRect(CRect(nLeft, y - h, nRight, y));
            y -= h;
            // The separator's gap lies above the first control of a group, so going upwards it is
            // taken off after that control has been placed.
            if (pControl->GetBeginGroup())
                y -= nSeparator;
        }
        for (int i = 0; i <= nStop; ++i)
            hide(GetControl(i), TRUE);
        m_nFirstVisible = nStop + 1;
        if (m_nFirstVisible != 0)
            m_scrollUp.rc = CRect(nLeft, nTop, nRight, nTop + kScrollAreaHeight);
    }
    if (pExpand != nullptr) {
        // The loops above also reach the expand button and may have given it the scroll flag, so
        // its flags are cleared only now, when it gets its fixed place under the scrolled
        // controls.
        pExpand->SetHideFlags(0);
        pExpand->SetRect(CRect(nLeft, nBottom, nRight, nBottom + nExpandHeight));
    }
    // The gripper and the grip belong to the window as it is now, scrolled.
    PlaceGripRects(CSize(W, H), rcBorders, nTopBorder, nGripHeight);
    if (bRedraw)
        Redraw();
}

BOOL CKitPopupBar::SetHotIndex(int nIndex, int bKeyboard)
{
    // A control hidden by scrolling scrolls into view before it becomes hot.
    CKitControl* pNew = nIndex != m_nHotControl ? GetControl(nIndex) : nullptr;
    if (m_bScrolling && pNew != nullptr && GetSafeHwnd() != nullptr &&
        (pNew->GetHideFlags() & HideFlagScroll) != 0) {
        // A control before the visible range becomes the first one shown and the layout runs from
        // the top. One after the range becomes the last, with index + 1 because m_nLastVisible is
        // exclusive, and the layout runs from the bottom. The popup thus scrolls no further than
        // needed.
        if (nIndex < m_nFirstVisible) {
            m_nFirstVisible = nIndex;
            LayoutScrolled(nullptr, FALSE, TRUE);
        } else {
            m_nLastVisible = nIndex + 1;
            LayoutScrolled(nullptr, TRUE, TRUE);
        }
    }
    if (!CKitCommandBar::SetHotIndex(nIndex, bKeyboard))
        return FALSE;
    // The hover delay starts only when the mouse, not the keyboard, made the expand button hot.
    // Any other hot control stops a delay already running, so passing over the button does not
    // expand the popup.
    CKitControl* pHot = GetControl(m_nHotControl);
    CKitCommandBarSite* pSite = GetSite();
    if (pHot != nullptr && pHot->GetId() == KIT_ID_POPUP_EXPAND && !bKeyboard && pSite != nullptr &&
        pSite->GetOptions()->bShowFullAfterDelay)
        SetTimer(kTimerExpandHover, kExpandHoverPeriod, nullptr);
    else
        KillTimer(kTimerExpandHover);
    return TRUE;
}

// Starts the timer of an arrow area when the mouse enters it and stops it when the mouse leaves.
// nTimer is 0 while no timer runs, so further moves inside the area do not restart the period and
// delay the next step.
void CKitPopupBar::OnScrollMouseMove(CPoint point)
{
    if (!m_bScrolling || GetSafeHwnd() == nullptr)
        return;
    for (ScrollArea* pArea : {&m_scrollDown, &m_scrollUp}) {
        if (!pArea->rc.IsRectEmpty() && pArea->rc.PtInRect(point)) {
            if (pArea->nTimer == 0) {
                pArea->nTimer = SetTimer(pArea->nId, kScrollPeriod, nullptr);
                // The items are about to move, so a submenu open beside one of them is closed.
                SetPopupedIndex(-1);
            }
        } else if (pArea->nTimer != 0) {
            KillTimer(pArea->nId);
            pArea->nTimer = 0;
        }
    }
}

// Each tick moves the list by one control. Scrolling down raises the exclusive end and lays out
// from the bottom, so the new item appears whole at the lower edge; scrolling up does the same
// with the first index from the top. At either end the timer stops itself.
void CKitPopupBar::OnScrollTimer(UINT_PTR nIDEvent)
{
    ScrollArea& area = nIDEvent == kTimerScrollDown ? m_scrollDown : m_scrollUp;
    auto stop = [&] {
        KillTimer(area.nId);
        area.nTimer = 0;
    };
    if (nIDEvent == kTimerScrollDown) {
        if (m_nLastVisible >= GetControlCount())
            return stop();
        ++m_nLastVisible;
        LayoutScrolled(nullptr, TRUE, TRUE);
    } else {
        if (m_nFirstVisible <= 0)
            return stop();
        --m_nFirstVisible;
        LayoutScrolled(nullptr, FALSE, TRUE);
    }
}

// The base class draws the bar and its controls first; arrows, resize grip and tear-off gripper go
// on top. The areas that are empty in the present layout draw nothing.
void CKitPopupBar::DrawCommandBar(CDC* pDC, CRect rcClipBox)
{
    CKitCommandBar::DrawCommandBar(pDC, rcClipBox);
    if (pDC == nullptr || pDC->GetSafeHdc() == nullptr)
        return;
    // Arrows: a base 6 pixels wide on the area's centre line, the tip 3 away.
    const COLORREF clr = GetKitColor(COLOR_BTNTEXT);
    auto triangle = [&](const CRect& rc, int nDirection) {
        if (rc.IsRectEmpty())
            return;
        const CPoint c = rc.CenterPoint();
        // The direction is 1 for down and -1 for up. For an area centred on (50,88) the lower
        // arrow has the corners (47,88), (53,88) and (50,91).
        POINT pts[3] = {{c.x - 3, c.y}, {c.x + 3, c.y}, {c.x, c.y + 3 * nDirection}};
        CKitPenDC pen(pDC->GetSafeHdc(), clr);
        CKitBrushDC brush(pDC->GetSafeHdc(), clr);
        ::Polygon(pDC->GetSafeHdc(), pts, 3);
    };
    triangle(m_scrollDown.rc, 1);
    triangle(m_scrollUp.rc, -1);
    CKitPaintManager* pPaintManager = GetPaintManager();
    if (pPaintManager == nullptr)
        return;
    if (!m_rcResizeGripper.IsRectEmpty() && m_nResizeGripKind != 0)
        pPaintManager->DrawPopupResizeGripper(pDC, m_rcResizeGripper, m_nResizeGripKind);
    if (m_bTearOffPopup && GetControlCount() > 0)
        pPaintManager->DrawTearOffGripper(pDC, m_rcTearOffGripper, m_bGripperHot, TRUE);
}

// ---- the track-popup entry ----

int AFXAPI TrackPopupBar(CKitPopupBar* pPopup, UINT nFlags, int x, int y, CWnd* pOwner, LPCRECT lpExclude,
    CKitCommandBar* pContextOwner)
{
    if (pPopup == nullptr)
        return 0;
    CKitCommandBarSite* pSite = pPopup->GetSite();
    // A context-menu message with -1 as its position comes from the keyboard, so the keyboard cues
    // are shown for the menu it opens.
    const MSG* pCurrent = CWnd::GetCurrentMessage();
    if (pSite != nullptr && pCurrent != nullptr && pCurrent->message == WM_CONTEXTMENU && pCurrent->lParam == -1)
        pSite->ShowKeyboardCues(TRUE);

    CWnd* pOwnerWindow = pOwner != nullptr ? pOwner : pPopup->GetSiteWindow();
    pPopup->SetOwnerWindow(pOwnerWindow);
    pPopup->SetContextOwner(pContextOwner);
    // In a right-to-left or right-aligned owner the popup opens to the left of the point, as if
    // the caller had asked for right alignment.
    if (pOwnerWindow != nullptr && pOwnerWindow->GetSafeHwnd() != nullptr &&
        (pOwnerWindow->GetExStyle() & (WS_EX_LAYOUTRTL | WS_EX_RIGHT)) != 0)
        nFlags |= TPM_RIGHTALIGN;

    int nResult = 0;
    const BOOL bReturnCommand = (nFlags & TPM_RETURNCMD) != 0;
    // The slot points to a local variable, so it has to be cleared again before this function
    // returns.
    pPopup->SetReturnCmdSlot(bReturnCommand ? &nResult : nullptr);
    pPopup->SetRightButtonTracking((nFlags & TPM_RIGHTBUTTON) != 0);
    pPopup->SetNoNotify((nFlags & TPM_NONOTIFY) != 0);
    DWORD dwDirection = (nFlags & TPM_RIGHTALIGN) != 0 ? KIT_POPUPDIR_LEFT : 0;
    dwDirection |= (nFlags & TPM_BOTTOMALIGN) != 0 ? KIT_POPUPDIR_BOTTOM : KIT_POPUPDIR_BELOW;
    pPopup->SetPopupFlags(dwDirection);
    const BOOL bRecursive = (nFlags & TPM_RECURSE) != 0;
    pPopup->SetRecursivePopup(bRecursive);

    CKitMouseManager* pMouse = CKitMouseManager::GetInstance();
    // The bars already tracking stay open, locked, while this one tracks;
    // exactly those are unlocked afterwards.
    std::vector<CKitCommandBar*> locked;
    if (bRecursive) {
        locked = pMouse->GetTrackedBars();
        for (CKitCommandBar* pBar : locked)
            ++pBar->m_nModalDepth;
    } else {
        // An ordinary popup replaces whatever is open and releases the mouse capture. Only
        // TPM_RECURSE lets it track on top of other bars.
        pMouse->CloseAllTracked();
        ::ReleaseCapture();
    }
    pMouse->SetIgnoreNextButtonUp(TRUE);

    // Closing may drop the references others hold on the popup; this one keeps it valid until the
    // calls after the loop are done.
    pPopup->InternalAddRef();
    const BOOL bShown = pPopup->SetPopupPoint(x, y, lpExclude);
    if (bShown) {
        pPopup->PumpWhileTracking();
        // The loop also ends on a quit: the popup does not stay behind.
        if (pPopup->IsTrackingMode())
            pPopup->SetTrackingMode(trackingOff, TRUE, FALSE);
    }
    for (CKitCommandBar* pBar : locked) {
        // A bar may have closed, and even been deleted, while the loop ran. The mouse manager is
        // therefore asked first whether it still tracks that pointer, and only then is the bar
        // touched.
        if (pMouse->IsTrackedBar(pBar) && pBar->m_nModalDepth > 0)
            --pBar->m_nModalDepth;
    }
    pPopup->SetReturnCmdSlot(nullptr);
    pPopup->InternalRelease();
    if (!bShown)
        return 0;
    return bReturnCommand ? nResult : 1;
}

// ---- popup tool bar ----

CKitPopupToolBar::CKitPopupToolBar()
{
    // The normal type makes the popup measure its controls in rows, use its own margins and never
    // scroll, since CalcPopupRect allows scrolling only for the popup type.
    m_barType = barTypeNormal;
}

CSize CKitPopupToolBar::CalcDynamicSize(int /*nLength*/, DWORD dwMode)
{
    // The requested length is dropped: the row layout is governed by m_nMRUWidth, not by a height
    // limit.
    return CKitPopupBar::CalcDynamicSize(0, dwMode);
}
