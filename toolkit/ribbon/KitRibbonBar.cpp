// KitRibbonBar.cpp: the ribbon's heights, band layout, drawing, tabs and
// minimizing, and its mouse handling of the tab row and groups.
#include "toolkit/ribbon/KitRibbonBar.h"

#include <algorithm>

#include "platform/app/FrameWnd.h"
#include "platform/ui/DC.h"
#include "platform/ui/MessageMap.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitCommandBarsFrameHook.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitInputManagers.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/controls/KitTabAppearanceSet.h"
#include "toolkit/controls/KitToolTipContext.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/ribbon/KitRibbonControlTab.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/KitRibbonQuickAccess.h"
#include "toolkit/ribbon/KitRibbonTab.h"
#include "toolkit/ribbon/RibbonLayoutMath.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"

// Runs a ribbon as a menu bar whose one control collection holds the quick access buttons, the tab
// control and the groups' controls. Sizing leads: CalcDockedSize measures the quick access row,
// adds up the bands and, on a commit, has LayoutRibbon place them; drawing and hit testing then
// work from the rectangles stored there. The tab control's selected item is the one record of the
// current tab, and a hide flag on the controls keeps the other tabs' groups out of sight. Code
// that changes the tabs or the minimized state must therefore refresh those flags and ask for a
// new layout. Mouse presses go to the caption and the tabs first, and to the menu bar when neither
// takes them.
IMPLEMENT_DYNCREATE(CKitRibbonBar, CKitMenuBar)

BEGIN_MESSAGE_MAP(CKitRibbonBar, CKitMenuBar)
    ON_WM_CREATE()
    ON_MESSAGE(WM_NCHITTEST, OnRibbonNcHitTest)
    ON_WM_SETCURSOR()
    ON_WM_SHOWWINDOW()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEWHEEL()
    ON_COMMAND_RANGE(9608, 9610, OnQuickAccessPosition)
    ON_MESSAGE(WM_CMDBAR_CONTROLNOTIFY, OnControlNotify)
END_MESSAGE_MAP()

namespace {

// Window commands whose controls are caption buttons.
bool IsCaptionButtonId(int nId)
{
    // Both ends count: 0xF020 is SC_MINIMIZE and 0xF120 is SC_RESTORE, with SC_MAXIMIZE (0xF030)
    // and SC_CLOSE (0xF060) between them. LayoutRibbon uses this to keep such controls out of the
    // tab row.
    return nId >= 0xF020 && nId <= 0xF120;
}

}  // namespace

// A null bar, or a bar of another kind, gives null, so the caller has to test the result.
CKitRibbonScrollableBar* AFXAPI GetRibbonScrollableBar(CKitCommandBar* pBar)
{
    return dynamic_cast<CKitRibbonScrollableBar*>(pBar);
}

void AFXAPI PlaceGroupControlTip(const CKitCommandBar* pBar, const CRect& rcGroups, CPoint point, TOOLINFO* pTI)
{
    // The size tells the toolkit's extended structure from a plain TOOLINFO. Only after that test
    // may lParam be read as a pointer to ToolTipExtraInfo; in a plain structure it could hold
    // anything.
    if (pTI == nullptr || pTI->cbSize != KIT_TOOLINFO_SIZE_EX || pTI->lParam == 0)
        return;
    CKitToolTipContext* pContext = pBar->GetToolTipContext();
    if (pContext == nullptr || !pContext->m_bShowTitleAndDescription)
        return;
    CKitControl* pControl = pBar->GetControls()->HitTest(point);
    if (pControl == nullptr || pControl->GetRibbonGroup() == nullptr)
        return;
    // The rectangle handed over is the whole band of groups, not the control's own, so it is the
    // same for every control in the band.
    reinterpret_cast<ToolTipExtraInfo*>(pTI->lParam)->rcExclude = rcGroups;
}

CKitRibbonBar::CKitRibbonBar()
    : m_bRibbonBarVisible(TRUE), m_bGroupsVisible(TRUE), m_bTabsVisible(TRUE), m_bShowQuickAccessBelow(FALSE),
      m_bShowQuickAccess(TRUE), m_bAllowQuickAccessDuplicates(FALSE), m_bAllowQuickAccessCustomization(TRUE),
      m_bGroupReducedChanged(FALSE), m_nQuickAccessHeight(0), m_bAllowMinimize(TRUE), m_pControlTab(nullptr),
      m_pControlSystemButton(nullptr), m_bTabClickArmed(FALSE), m_nMinVisibleWidth(250), m_nMinVisibleHeight(-1),
      m_nGroupHeight(0), m_nGroupClientHeight(0), m_bMinimized(FALSE), m_bShowCaptionAlways(TRUE),
      m_nQuickAccessEmptyIconId(-1), m_pQuickAccessControls(nullptr), m_pControlQuickAccessPopup(nullptr),
      m_pControlQuickAccessMore(nullptr)
{
    InstallRibbonPaintManagerFactory();
    // The ribbon's own collection keeps its fixed controls; the quick
    // access bar and its two buttons come before the tab control.
    m_pControls->InternalRelease();
    // The base class has already made a collection. It is swapped before the first Add, so no
    // control is lost with the old one.
    m_pControls = new CKitRibbonControls();
    m_pControls->SetParent(this);
    // The quick access controls have a collection of their own besides the bar's; the bar's
    // reference on it is given up in the destructor.
    m_pQuickAccessControls = new CKitRibbonQuickAccessControls();
    m_pQuickAccessControls->SetParent(this);
    m_pControlQuickAccessPopup = m_pControls->Add(new CKitRibbonBarControlQuickAccessPopup(),
        KIT_ID_RIBBONQUICKACCESSCUSTOMIZE, nullptr, -1, TRUE);
    m_pControlQuickAccessMore = m_pControls->Add(new CKitRibbonBar::CControlQuickAccessMorePopup(),
        KIT_ID_RIBBONQUICKACCESSMORE, nullptr, -1, TRUE);
    // The other methods use m_pControlTab without a null test, so it has to exist from here on and
    // stay in the collection for the bar's whole life.
    m_pControlTab = new CKitRibbonControlTab();
    m_pControls->Add(m_pControlTab, KIT_ID_RIBBONCONTROLTAB, nullptr, -1, TRUE);
    InitScrollButtons(this);
    m_dwBarFlags = 0x440;
    m_dwStyle = 0;
    m_bCustomizable = FALSE;
    m_bShowExpandButton = FALSE;
    EnableImageCache(TRUE);
    EnableAnimation(TRUE);
}

CKitRibbonBar::~CKitRibbonBar()
{
    // The tabs go first: their groups take their controls out of the bar.
    m_pControlTab->DeleteAllItems();
    RemoveContextHeaders();
    m_pQuickAccessControls->RemoveAll();
    // The parent is cleared before the reference is released: if someone else still holds the
    // collection, it must not point back to a bar that is gone.
    m_pQuickAccessControls->SetParent(nullptr);
    m_pQuickAccessControls->InternalRelease();
    m_pQuickAccessControls = nullptr;
    if (m_pContextMenuControl != nullptr)
        m_pContextMenuControl->InternalRelease();
}

// ---- paint managers and sizes ----

CKitRibbonPaintManager* CKitRibbonBar::GetRibbonPaintManager() const
{
    // Null when the bar has no paint manager. The size methods below then fall back on fixed
    // values, such as 23 for the tab row, while LayoutRibbon and DrawCommandBar do nothing.
    CKitPaintManager* pPaintManager = GetPaintManager();
    return pPaintManager != nullptr ? pPaintManager->GetRibbonPaintManager() : nullptr;
}

CKitTabPaintManager* CKitRibbonBar::GetTabPaintManager() const
{
    CKitRibbonPaintManager* pRibbon = GetRibbonPaintManager();
    return pRibbon != nullptr ? pRibbon->GetTabPaintManager() : nullptr;
}

// The bar's own size wins over the site's option, and that over the menu bar's default. One
// nonzero side is enough for the site's option to count: (0, 24) is returned as it stands, zero
// width included.
CSize CKitRibbonBar::GetIconSize() const
{
    if (m_szIcons != CSize(0, 0))
        return m_szIcons;
    CKitCommandBarSite* pSite = GetSite();
    if (pSite != nullptr && (pSite->GetOptions()->szIcons.cx != 0 || pSite->GetOptions()->szIcons.cy != 0))
        return CSize(pSite->GetOptions()->szIcons);
    return CKitMenuBar::GetIconSize();
}

// Without a size of its own the bar uses square buttons, as wide as the paint manager's button
// height.
CSize CKitRibbonBar::GetButtonSize() const
{
    if (m_szButton != CSize(0, 0))
        return m_szButton;
    CKitPaintManager* pPaintManager = GetPaintManager();
    const int nHeight = pPaintManager != nullptr ? pPaintManager->GetButtonHeight() : 22;
    return CSize(nHeight, nHeight);
}

int CKitRibbonBar::GetTabRowHeight() const
{
    CKitRibbonPaintManager* pRibbon = GetRibbonPaintManager();
    // Hidden tabs still leave a strip 2 pixels high, so the groups band starts at 2 and not at 0.
    return m_bTabsVisible ? (pRibbon != nullptr ? pRibbon->GetTabRowHeight() : 23) : 2;
}

int CKitRibbonBar::GetGroupClientHeight() const
{
    CKitRibbonPaintManager* pRibbon = GetRibbonPaintManager();
    return ribbonlayout::GroupClientHeight(m_nGroupClientHeight, pRibbon != nullptr ? pRibbon->GetRibbonRowHeight() : 22);
}

int CKitRibbonBar::GetGroupHeight() const
{
    CKitRibbonPaintManager* pRibbon = GetRibbonPaintManager();
    return ribbonlayout::GroupHeight(m_nGroupHeight, GetGroupClientHeight(),
        pRibbon != nullptr ? pRibbon->GetGroupCaptionHeight() : 17);
}

int CKitRibbonBar::GetGroupRowHeight() const
{
    return AreGroupsShown() ? GetGroupHeight() : 0;
}

// TRUE also promises that there is a selected tab; OnLButtonDown relies on this when it uses
// GetSelectedTab() without a test.
BOOL CKitRibbonBar::AreGroupsShown() const
{
    return m_bGroupsVisible && GetSelectedTab() != nullptr && !m_bMinimized;
}

int CKitRibbonBar::GetCaptionHeight() const
{
    if (!IsCaptionShown())
        return 0;
    CKitRibbonPaintManager* pRibbon = GetRibbonPaintManager();
    int nHeight = pRibbon != nullptr ? pRibbon->GetCaptionHeight() : 18;
    // With the quick access row in the caption, the caption must hold that row and be no lower
    // than the tab row less 2. For a caption of 18, a row of 26 and tabs of 23 the result is
    // max(18, max(26, 21)) = 26.
    if (m_bShowQuickAccess && !m_bShowQuickAccessBelow)
        nHeight = std::max(nHeight, std::max(m_nQuickAccessHeight, GetTabRowHeight() - 2));
    return nHeight;
}

// Called both to measure and to commit. Each call may switch the ribbon between hidden and shown
// and stores the quick access height, but controls move only with LM_COMMIT.
CSize CKitRibbonBar::CalcDockedSize(int nLength, DWORD dwMode, int /*nRowThickness*/)
{
    CWnd* pSiteWindow = GetSiteWindow();
    CRect rcClient(0, 0, nLength, 0);
    if (pSiteWindow != nullptr && pSiteWindow->GetSafeHwnd() != nullptr)
        pSiteWindow->GetClientRect(&rcClient);
    const BOOL bShown = ribbonlayout::IsRibbonShown(nLength, rcClient.Height(), m_nMinVisibleWidth, m_nMinVisibleHeight);
    // The frame is told only when the state flips. Asking for a frame layout on each call would
    // keep layouts going, as a frame layout comes back to this method.
    if (bShown != m_bRibbonBarVisible) {
        m_bRibbonBarVisible = bShown;
        // The frame draws its own caption while the ribbon is hidden.
        if (CKitCommandBarsFrameHook* pHook = GetFrameHook())
            pHook->DelayRecalcFrameLayout();
    }
    // A hidden ribbon takes no height and returns before any layout, so the rectangles of the last
    // commit stay as they were.
    if (!bShown)
        return CSize(nLength, 0);

    // The quick access row: the button height + 4, or its tallest control's.
    m_nQuickAccessHeight = MeasureQuickAccessHeight();
    ribbonlayout::BarHeights heights;
    heights.quickAccessHeight = m_nQuickAccessHeight;
    // GetCaptionHeight reads m_nQuickAccessHeight, so the measuring above has to come first;
    // otherwise the caption would follow the row height of the previous pass.
    heights.captionHeight = GetCaptionHeight();
    heights.frameTopBorder = GetFrameTopBorder();
    heights.tabRowHeight = GetTabRowHeight();
    heights.groupRowHeight = GetGroupRowHeight();
    // The row adds a band of its own only when it is both shown and placed below the groups; in
    // the caption its height is already part of captionHeight.
    heights.quickAccessBelow = m_bShowQuickAccess && m_bShowQuickAccessBelow;
    heights.groupsShown = AreGroupsShown() != FALSE;
    const int nHeight = ribbonlayout::RibbonHeight(heights);

    if ((dwMode & LM_COMMIT) != 0) {
        LayoutRibbon(nLength, nHeight);
        // The flag is cleared before the update, so a layout set off by UpdateCommandUI does not
        // start the same update again.
        if (m_bGroupReducedChanged) {
            m_bGroupReducedChanged = FALSE;
            UpdateCommandUI();
        }
        if (IsLayoutPending()) {
            m_dwFlags &= ~KIT_BAR_LAYOUTPENDING;
            Redraw(nullptr, FALSE);
        }
    }
    return CSize(nLength, nHeight);
}

// ---- layout ----

void CKitRibbonBar::Relayout()
{
    // A bar that has no window or is not visible takes no part in the layout, so nothing is
    // recalculated for it.
    if (GetSafeHwnd() == nullptr || !m_bVisible)
        return;
    CWnd* pSiteWindow = GetSiteWindow();
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(pSiteWindow)) {
        pFrame->RecalcLayout();
    } else if (pSiteWindow != nullptr && pSiteWindow->GetSafeHwnd() != nullptr) {
        CRect rc;
        pSiteWindow->GetClientRect(&rc);
        // A site that is not a frame is sent WM_SIZE with its present client size, which makes it
        // run its sizing code although nothing about its size has changed.
        pSiteWindow->SendMessage(WM_SIZE, 0, MAKELPARAM(rc.Width(), rc.Height()));
    }
    Redraw(nullptr, TRUE);
}

// Stacks the bands, then fills the tab row from both ends: x grows from the left past the system
// button, the left controls and the quick access row, nRight shrinks from the right, and the tab
// control gets what remains. Both values must be final before the tab control is placed.
void CKitRibbonBar::LayoutRibbon(int nWidth, int /*nHeight*/)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    CKitRibbonPaintManager* pRibbon = GetRibbonPaintManager();
    if (pPaintManager == nullptr || pRibbon == nullptr)
        return;
    // The controls are measured with a device context even when the bar has no window yet; a null
    // window is passed in that case.
    CClientDC dc(GetSafeHwnd() != nullptr ? this : nullptr);
    CKitFontDC font(&dc, pPaintManager->GetCommandBarFont(this));

    const int nTab = GetTabRowHeight();
    const int nGroups = GetGroupRowHeight();
    // Set afresh on each pass, because hiding the tabs collapses this rectangle further down.
    m_rcTabControl.SetRect(2, 0, nWidth - 2, nTab);
    m_rcGroups.SetRect(0, nTab, nWidth, nTab + nGroups);
    // Has to run before the quick access row is placed, since that row's rectangle in the caption
    // is built from m_rcCaption.
    LayoutCaption(nWidth);

    // The quick access row (its controls come with the quick access bar).
    const int nQuick = m_nQuickAccessHeight;
    const int x0 = GetQuickAccessLeft();
    // In the caption the rectangle is one pixel shorter than the measured row: with a height of 26
    // it runs from 2 above the caption border to 23 below it, 25 pixels in all. Below the groups
    // it has the full height and the bar's full width.
    if (m_bShowQuickAccess && m_bShowQuickAccessBelow)
        m_rcQuickAccess.SetRect(0, m_rcGroups.bottom, nWidth, m_rcGroups.bottom + nQuick);
    else
        m_rcQuickAccess.SetRect(x0 + 3, m_rcCaption.top + GetCaptionBorder() - 2, m_rcCaption.right,
            m_rcCaption.top + GetCaptionBorder() + nQuick - 3);

    // Tab-row controls: left ones from the left, right-aligned (flag 0x01)
    // ones from the right.
    int x = LayoutSystemButton(&dc, x0);
    int nRight = nWidth;
    std::vector<CKitControl*> left, right;
    for (int i = 0; i < GetControlCount(); ++i) {
        CKitControl* pControl = GetControl(i);
        // The orientation flag is passed to IsVisible because the loops below set that flag
        // themselves when the tabs are hidden. A control hidden that way must still be collected
        // here, or it would not come back with the tabs.
        if (pControl == m_pControlTab || pControl == m_pControlSystemButton || pControl->GetRibbonGroup() != nullptr
            || IsQuickAccessControl(pControl) || pControl == m_pControlScrollLeft || pControl == m_pControlScrollRight
            || IsCaptionButtonId(pControl->GetId()) || !pControl->IsVisible(HideFlagOrientation))
            continue;
        ((pControl->GetFlags() & 0x01) != 0 ? right : left).push_back(pControl);
    }
    // Centres a control in the tab row and returns its width, by which the left loop moves on. A
    // control 19 high in a row of 23 starts (23 - 19) / 2 = 2 pixels down.
    auto place = [&](CKitControl* pControl, int nLeft) {
        const CSize size = pControl->GetSize(&dc);
        const int y = m_rcTabControl.top + (m_rcTabControl.Height() - size.cy) / 2;
        pControl->SetRect(CRect(nLeft, y, nLeft + size.cx, y + size.cy));
        pControl->SetRowRect(CRect(2, m_rcTabControl.top, nWidth - 2, m_rcTabControl.bottom));
        return size.cx;
    };
    for (CKitControl* pControl : left) {
        const DWORD dwHide = pControl->GetHideFlags();
        // The flag is updated before the loop skips the placing, so with the tabs hidden the
        // controls are hidden too and keep their old rectangles.
        pControl->SetHideFlags(m_bTabsVisible ? (dwHide & ~HideFlagOrientation) : (dwHide | HideFlagOrientation));
        if (!m_bTabsVisible)
            continue;
        if (pControl->GetBeginGroup())
            x += 6;
        x += place(pControl, x);
        pControl->SetWrap(FALSE);
    }
    x = LayoutQuickAccess(&dc, nWidth, x);
    // Goes backwards so that the last control ends at the right edge and the others keep their
    // order. With a width of 800 and controls 20 and 30 wide, the second is placed at 770 and the
    // first at 750.
    for (auto it = right.rbegin(); it != right.rend(); ++it) {
        CKitControl* pControl = *it;
        const DWORD dwHide = pControl->GetHideFlags();
        pControl->SetHideFlags(m_bTabsVisible ? (dwHide & ~HideFlagOrientation) : (dwHide | HideFlagOrientation));
        if (!m_bTabsVisible)
            continue;
        const CSize size = pControl->GetSize(&dc);
        nRight -= size.cx;
        place(pControl, nRight);
        pControl->SetWrap(TRUE);
    }

    // The tab control between them.
    if (!m_bTabsVisible)
        m_rcTabControl.bottom = m_rcTabControl.top;
    // One pixel taller than the tab row, so the tab control reaches into the band below it.
    CRect rcTabs(x, m_rcTabControl.top, nRight, m_rcTabControl.bottom + 1);
    // With less than 6 pixels left, the tab control gets an empty rectangle instead of a tiny or
    // negative width: x = 400 and nRight = 405 give none, nRight = 406 gives 6.
    if (nRight < x + 6 || !m_bTabsVisible)
        rcTabs.right = rcTabs.left;
    m_pControlTab->SetRect(rcTabs);
    const DWORD dwTabHide = m_pControlTab->GetHideFlags();
    m_pControlTab->SetHideFlags(m_bTabsVisible ? (dwTabHide & ~HideFlagGeneric) : (dwTabHide | HideFlagGeneric));
    // The tabs are positioned inside the tab control's rectangle, so SetRect has to come before
    // this.
    m_pControlTab->RepositionTabs(&dc);

    // The selected tab's groups (their layout shows the scroll buttons).
    UpdateScrollButtons(FALSE, FALSE);
    CKitRibbonTab* pSelected = GetSelectedTab();
    // Groups are not laid out while the backstage view is open; they keep the positions of the
    // last layout until a pass after it has closed.
    if (pSelected != nullptr && AreGroupsShown() && !IsBackstageOpen()) {
        const BOOL bSpacing = pRibbon->GetGroupSpacing() > 0;
        // Not a true rectangle: left and top are the starting position in the bar, while right and
        // bottom are plain amounts. With group spacing and a band starting at (0, 23) it holds (4,
        // 26, 8, 3).
        const CRect rcInsets(m_rcGroups.left + (bSpacing ? 4 : 0), m_rcGroups.top + 3, bSpacing ? 8 : 4, 3);
        pSelected->GetGroups()->LayoutGroups(&dc, m_rcGroups.Width(), rcInsets);
        // The offset is read back after the layout so that the bar's scroll position agrees with
        // the one the groups now use.
        m_nGroupsScrollPos = pSelected->GetGroups()->GetScrollOffset();
    }

    LayoutCaptionButtons();
    if (IsCaptionShown())
        LayoutContextHeaders();
    else
        RemoveContextHeaders();
}

// The bar owns the headers, and the tabs merely point to them.
void CKitRibbonBar::RemoveContextHeaders()
{
    for (CKitRibbonTabContextHeader* pHeader : m_arrContextHeaders)
        delete pHeader;
    m_arrContextHeaders.clear();
    // These pointers would otherwise refer to the headers just deleted.
    for (int i = 0; i < GetTabCount(); ++i)
        GetTab(i)->SetContextHeader(nullptr);
}

// ---- tabs and groups ----

CKitRibbonTab* CKitRibbonBar::InsertTab(int nIndex, CKitRibbonTab* pTab)
{
    // A null tab asks for an empty new one, which the caller gets back as the return value.
    if (pTab == nullptr)
        pTab = new CKitRibbonTab();
    pTab->SetRibbonBar(this, this);
    m_pControlTab->AddItem(nIndex, pTab);
    // The first tab added becomes the selected one; later ones leave the selection alone.
    if (m_pControlTab->GetSelectedItem() == nullptr)
        m_pControlTab->SetSelectedItem(pTab);
    // A tab may arrive with groups already in it. Their controls must be flagged as hidden unless
    // this tab is the selected one.
    UpdateGroupHideFlags();
    DelayLayout();
    return pTab;
}

CKitRibbonTab* CKitRibbonBar::AddTab(LPCTSTR lpszCaption, int nId)
{
    auto* pTab = new CKitRibbonTab();
    // Caption and id are set before the insertion, because InsertTab may select the tab at once.
    pTab->m_strCaption = lpszCaption;
    pTab->SetId(nId);
    return InsertTab(GetTabCount(), pTab);
}

int CKitRibbonBar::GetTabCount() const
{
    return m_pControlTab->GetItemCount();
}

CKitRibbonTab* CKitRibbonBar::GetTab(int nIndex) const
{
    // The static cast rests on the tab control holding nothing but CKitRibbonTab items, so no
    // other kind of item may be added to it.
    return static_cast<CKitRibbonTab*>(m_pControlTab->GetItem(nIndex));
}

CKitRibbonTab* CKitRibbonBar::GetSelectedTab() const
{
    return static_cast<CKitRibbonTab*>(m_pControlTab->GetSelectedItem());
}

void CKitRibbonBar::SelectTab(int nIndex)
{
    m_pControlTab->SetCurSel(nIndex);
}

// Searches the tabs in order, hidden ones included; when two groups share an id, the one on the
// earlier tab is returned.
CKitRibbonGroup* CKitRibbonBar::FindGroup(int nId) const
{
    for (int i = 0; i < GetTabCount(); ++i)
        if (CKitRibbonGroup* pGroup = GetTab(i)->FindGroup(nId))
            return pGroup;
    return nullptr;
}

void CKitRibbonBar::UpdateGroupHideFlags(CKitRibbonTab* pSelected)
{
    if (pSelected == nullptr)
        pSelected = GetSelectedTab();
    // Minimizing overrides even a tab passed by the caller: with no tab selected here, the
    // controls of all groups are hidden.
    if (m_bMinimized)
        pSelected = nullptr;
    for (int i = GetControlCount() - 1; i >= 0; --i) {
        CKitControl* pControl = GetControl(i);
        CKitRibbonGroup* pGroup = pControl->GetRibbonGroup();
        const BOOL bShown = pGroup == nullptr
            || (pSelected != nullptr && pGroup->GetParentTab() == pSelected && pGroup->GetVisible());
        const DWORD dwHide = pControl->GetHideFlags();
        // Just this one bit is changed, so a control hidden for another reason stays hidden when
        // its tab is selected. Controls outside any group have the bit cleared.
        pControl->SetHideFlags(bShown ? (dwHide & ~KIT_RIBBON_HIDE_OTHERTAB) : (dwHide | KIT_RIBBON_HIDE_OTHERTAB));
    }
}

LRESULT CKitRibbonBar::OnTabChanging(CKitRibbonTab* /*pTab*/)
{
    // The site's answer is passed back to the caller, whereas OnTabChanged, which reports a
    // finished change, drops it.
    return m_pControlTab->NotifySite(KIT_RIBBON_TCN_SELCHANGING);
}

void CKitRibbonBar::OnTabChanged(CKitRibbonTab* /*pTab*/)
{
    m_pControlTab->NotifySite(KIT_RIBBON_TCN_SELCHANGE);
}

void CKitRibbonBar::SetRibbonMinimized(BOOL bMinimized)
{
    if (m_bMinimized == bMinimized)
        return;
    m_bMinimized = bMinimized;
    // CopyFrom leaves a minimized ribbon without a selected tab. Restoring such a ribbon has to
    // pick one, or AreGroupsShown would stay FALSE and no groups would appear.
    if (!bMinimized && GetSelectedTab() == nullptr)
        if (CKitTabManagerItem* pFirst = m_pControlTab->FindNextItem(-1, +1))
            m_pControlTab->SetSelectedItem(pFirst);
    // Runs after the selection above, since the flags follow the selected tab.
    UpdateGroupHideFlags();
    DelayLayout();
    Relayout();
    if (CKitCommandBarSite* pSite = GetSite())
        pSite->CloseAllTracking();
    CWnd* pSiteWindow = GetSiteWindow();
    // Sent last, when the new state is set and laid out and the tracking is closed, so the
    // receiver can query the ribbon as it now is.
    if (pSiteWindow != nullptr && pSiteWindow->GetSafeHwnd() != nullptr)
        pSiteWindow->SendMessage(WM_CMDBAR_RIBBONMINIMIZED, reinterpret_cast<WPARAM>(this), 0);
}

void CKitRibbonBar::EnsureControlVisible(CKitControl* pControl)
{
    CKitRibbonGroup* pGroup = pControl != nullptr ? pControl->GetRibbonGroup() : nullptr;
    CKitRibbonTab* pTab = pGroup != nullptr ? pGroup->GetParentTab() : nullptr;
    // The tab is switched before any scrolling, as only the selected tab's groups are laid out. A
    // null control, or one outside the groups, falls through both steps.
    if (pTab != nullptr && pTab != GetSelectedTab())
        m_pControlTab->SetSelectedItem(pTab);
    if (pGroup != nullptr && (IsScrollButtonShown(TRUE) || IsScrollButtonShown(FALSE)))
        EnsureGroupVisible(pGroup->GetGroups(), pControl->GetRect());
}

BOOL CKitRibbonBar::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard)
{
    // A point outside the bar takes the hover mark off the tabs before the mode changes.
    m_pControlTab->PerformMouseMove(nullptr, CPoint(-1, -1));
    // The highlight goes when tracking starts, changes or ends; a call that turns off tracking
    // that was not on leaves it. IsTrackingMode has to be asked here, before the base call changes
    // the mode.
    if (bMode != trackingOff || IsTrackingMode())
        SetHighlightedGroup(nullptr);
    const BOOL bResult = CKitMenuBar::SetTrackingMode(bMode, bSelectFirst, bKeyboard);
    // The system button's popup (a backstage view opens without the bar's
    // popped index) goes with the tracking.
    if (bMode == trackingOff && m_pControlSystemButton != nullptr && m_pControlSystemButton->IsPopupOpen())
        m_pControlSystemButton->SetPopupOpen(FALSE);
    return bResult;
}

void CKitRibbonBar::OnDestroyBar()
{
    // The frame draws its own frame again: nothing of the hook may reach
    // this bar once it is gone.
    if (CKitCommandBarSite* pSite = GetSite())
        if (pSite->GetFrameHook() != nullptr)
            pSite->EnableFrameTheme(FALSE);
    // Emptied before the menu bar's own teardown. The destructor empties both again, which covers
    // a bar whose window was never created.
    m_pQuickAccessControls->RemoveAll();
    m_pControlTab->DeleteAllItems();
    CKitMenuBar::OnDestroyBar();
}

INT_PTR CKitRibbonBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    // The tabs are asked first, and -1 means that no tool lies under the point. The cast selects
    // the tab manager's version of the method, which takes the window as an argument.
    const INT_PTR nTab = static_cast<CKitTabManager*>(m_pControlTab)->OnToolHitTest(m_hWnd, point, pTI);
    if (nTab != -1)
        return nTab;
    const INT_PTR nHit = CKitMenuBar::OnToolHitTest(point, pTI);
    if (nHit != -1)
        PlaceGroupControlTip(this, m_rcGroups, point, pTI);
    return nHit;
}

// ---- copies ----

void CKitRibbonBar::CopyFrom(CKitCommandBar* pCommandBar, BOOL bRecursive)
{
    auto* pSource = dynamic_cast<CKitRibbonBar*>(pCommandBar);
    if (pSource == nullptr || pSource == this)
        return;
    // These two settings are taken over even from a source that is not customizable; its controls
    // and tabs are not.
    m_bShowQuickAccessBelow = pSource->m_bShowQuickAccessBelow;
    m_bMinimized = pSource->m_bMinimized;
    if (pSource->m_bCustomizable) {
        // The menu bar's copy: the settings and the source's storable
        // tab-row controls (the ribbon's collection keeps its fixed ones, the
        // tab control among them); the groups' controls go with it and come
        // back with the tabs' copy.
        CKitMenuBar::CopyFrom(pSource, bRecursive);
        m_pControlTab->Copy(pSource->m_pControlTab, bRecursive);
        // The system button is a copy of the source's (none when it has none).
        CKitControl* pSourceButton = pSource->GetSystemButton();
        SetSystemButton(pSourceButton != nullptr ? pSourceButton->Clone(bRecursive) : nullptr);
    }
    // A minimized copy starts with no selected tab, and SetRibbonMinimized(FALSE) chooses one
    // later. The qualified name calls the tab manager's own version directly, past any override in
    // the ribbon's tab control.
    if (m_bMinimized)
        m_pControlTab->CKitTabManager::SetSelectedItem(nullptr);
    UpdateGroupHideFlags();
    // The quick access bar is copied whether the source is customizable or not.
    m_pQuickAccessControls->RemoveAll();
    // The list was emptied just above, so copying twice replaces the controls instead of doubling
    // them.
    CKitRibbonQuickAccessControls* pSourceQuick = pSource->m_pQuickAccessControls;
    for (int i = 0; i < pSourceQuick->GetCount(); ++i)
        m_pQuickAccessControls->AddClone(pSourceQuick->GetAt(i), -1, bRecursive);
    DelayLayout();
}

BOOL CKitRibbonBar::ApplyLoadedState(CKitToolBar* pLoaded, BOOL /*bPreferNewDefaults*/)
{
    if (pLoaded == nullptr || pLoaded == this)
        return FALSE;
    CopyFrom(pLoaded, FALSE);
    return TRUE;
}

CKitCommandBar* CKitRibbonBar::Clone(BOOL bRecursive)
{
    // Created through the runtime class, so a derived bar that declares its own dynamic creation
    // is cloned as its own type.
    auto* pClone = static_cast<CKitRibbonBar*>(GetRuntimeClass()->CreateObject());
    // The site is set before the copying, so that the code CopyFrom runs finds it in place.
    pClone->SetSite(GetSite());
    pClone->CopyFrom(this, bRecursive);
    return pClone;
}

// ---- keyboard ----

BOOL CKitRibbonBar::PreviewAccelerator(UINT chAccel)
{
    // Leaves every key alone while Ctrl is down. This also covers AltGr, which Windows reports as
    // Ctrl and Alt together.
    if ((::GetKeyState(VK_CONTROL) & 0x8000) != 0)
        return FALSE;
    CKitCommandBarSite* pSite = GetSite();
    // The digits name the quick-access controls, tabs or not.
    if (chAccel >= '1' && chAccel <= '9')
        return PreviewQuickAccessDigit(chAccel);
    if (chAccel == VK_MENU) {
        if (GetTabCount() == 0)
            return FALSE;
        if (pSite != nullptr) {
            pSite->CloseAllTracking();
            pSite->ShowKeyboardCues(TRUE);
        }
        // Tracking makes a control hot, which may select a tab (the first
        // when none is; minimized, whichever control comes first): the tips
        // then follow it. Otherwise they come before the tracking, which
        // changes nothing they name or where they stand: while a bar tracks,
        // a hook sees every message sent in the thread, and under Wine each
        // one it sees costs calls to the server, a fifth of making and
        // showing the tips.
        const BOOL bTipsFirst = !m_bMinimized && GetSelectedTab() != nullptr;
        if (bTipsFirst && pSite != nullptr)
            pSite->ShowKeyboardTips(this, 1);
        if (m_bMinimized) {
            SetTrackingMode(trackingOn, TRUE, TRUE);
        } else {
            SetTrackingMode(trackingOn, FALSE, TRUE);
            // With the tab row hidden the tab control cannot be the starting point, so the first
            // control of the bar becomes hot instead.
            SetHotIndex(m_bTabsVisible ? m_pControlTab->GetIndex() : 0, TRUE);
            m_pControlTab->SetFocused(TRUE);
        }
        if (!bTipsFirst && pSite != nullptr)
            pSite->ShowKeyboardTips(this, 1);
        return TRUE;
    }
    // The first visible, enabled tab whose key matches wins. Digits 1 to 9 were answered above, so
    // a tab marked with one of them is not reached here.
    for (int i = 0; i < GetTabCount(); ++i) {
        CKitRibbonTab* pTab = GetTab(i);
        if (!pTab->IsVisible() || !pTab->IsEnabled())
            continue;
        BOOL bMarked = FALSE;
        const wchar_t ch = CKitAccessKeyMatch::GetAccessCharacter(pTab->GetCaption(), &bMarked);
        // A character counts only when the caption marks it as the access key; a caption without a
        // mark matches no key.
        if (!bMarked || !CKitCommandBarSite::IsAccessKey(chAccel, ch))
            continue;
        if (pSite != nullptr) {
            // When this ribbon is itself tracking, closing all tracking would end the very mode
            // the key belongs to.
            if (!IsTrackingMode())
                pSite->CloseAllTracking();
            pSite->ShowKeyboardCues(TRUE);
        }
        // The key stands for the tab's tip at the first level: a ribbon that
        // was already tracking by the mouse takes the keyboard's part too, so
        // that Escape in the tab's popup steps back to the tab row.
        m_bKeyboardSelect = TRUE;
        if (pSite != nullptr)
            pSite->SetKeyboardTipLevel(this, 1);
        SelectTabByKeyboard(pTab);
        return TRUE;
    }
    return FALSE;
}

BOOL CKitRibbonBar::AreKeyboardCuesShown() const
{
    // A site whose options turn access keys off underlines none of them.
    const CKitCommandBarSite* pSite = GetSite();
    if (pSite != nullptr && pSite->GetOptions()->keyboardCuesUse == 2)
        return FALSE;
    return CKitMenuBar::AreKeyboardCuesShown();
}

// ---- drawing ----

void CKitRibbonBar::FillCommandBar(CDC* pDC)
{
    if (CKitRibbonPaintManager* pRibbon = GetRibbonPaintManager())
        pRibbon->FillRibbonBar(pDC, this);
}

// Paints from back to front: background, caption, groups area, tabs, groups, the remaining
// controls, then the customizing frame and the drop mark. Each step may cover the earlier ones, so
// the order has to stay.
void CKitRibbonBar::DrawCommandBar(CDC* pDC, CRect rcClipBox)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    CKitRibbonPaintManager* pRibbon = GetRibbonPaintManager();
    if (pPaintManager == nullptr || pRibbon == nullptr)
        return;
    pDC->SetBkMode(TRANSPARENT);
    CKitFontDC font(pDC, pPaintManager->GetCommandBarFont(this));
    pRibbon->FillRibbonBar(pDC, this);
    CRect rcIntersect;
    // With a frame hook the ribbon stands in for the window's caption and needs its active state;
    // without one, just the caption's area is filled.
    if (CKitCommandBarsFrameHook* pHook = GetFrameHook()) {
        if (rcIntersect.IntersectRect(m_rcCaption, rcClipBox))
            pRibbon->DrawRibbonFrameCaption(pDC, this, pHook->IsActive());
    } else if (IsCaptionShown() && rcIntersect.IntersectRect(m_rcCaption, rcClipBox)) {
        pRibbon->FillRibbonCaptionArea(pDC, this);
    }
    CKitRibbonTab* pSelected = GetSelectedTab();
    if (AreGroupsShown())
        pRibbon->FillGroupsArea(pDC, this, m_rcGroups, pSelected);
    if (m_bTabsVisible && rcIntersect.IntersectRect(m_rcTabControl, rcClipBox)) {
        CKitTabPaintManager* pTabs = pRibbon->GetTabPaintManager();
        // Set anew for each drawing, because the keyboard cues can be switched on or off between
        // two of them.
        pTabs->m_bDrawTextHidePrefix = !AreKeyboardCuesShown();
        pTabs->DrawTabControl(m_pControlTab, pDC, m_pControlTab->GetRect());
    }
    if (pSelected != nullptr && AreGroupsShown()) {
        CKitRibbonGroups* pGroups = pSelected->GetGroups();
        for (int i = 0; i < pGroups->GetCount(); ++i) {
            CKitRibbonGroup* pGroup = pGroups->GetAt(i);
            if (pGroup->IsVisible() && rcIntersect.IntersectRect(pGroup->GetRect(), rcClipBox))
                pGroup->Draw(pDC, rcClipBox);
        }
    }
    BOOL bFirst = TRUE;
    for (int i = 0; i < GetControlCount(); ++i) {
        CKitControl* pControl = GetControl(i);
        // Controls that belong to a group are left to the group's drawing above; drawing them here
        // as well would paint them twice.
        if (pControl->GetRibbonGroup() != nullptr || !pControl->IsVisible())
            continue;
        if (rcIntersect.IntersectRect(pControl->GetRect(), rcClipBox)) {
            if (pControl->GetBeginGroup() && !bFirst)
                pPaintManager->DrawCommandBarSeparator(pDC, this, pControl, TRUE);
            pControl->Draw(pDC);
        }
        // Cleared for every visible control, even one outside the clip box, so a partial redraw
        // draws the same separators as a full one.
        bFirst = FALSE;
    }
    CRect rcSelection;
    if (IsCustomizeMode() && GetCustomizeSelectionRect(rcSelection)) {
        // Two nested rectangles, the second one pixel further in, make a black frame 2 pixels
        // thick.
        pDC->Draw3dRect(rcSelection, RGB(0, 0, 0), RGB(0, 0, 0));
        rcSelection.DeflateRect(1, 1);
        pDC->Draw3dRect(rcSelection, RGB(0, 0, 0), RGB(0, 0, 0));
    }
    if (!m_rcMarker.IsRectEmpty())
        DrawDropMark(pDC);
}

// Finds the rectangle of the control, tab or group selected for customizing. rc is filled in
// before the last tests, so it counts only when the result is TRUE; a selection that is hidden or
// belongs to another bar gives FALSE.
BOOL CKitRibbonBar::GetCustomizeSelectionRect(CRect& rc) const
{
    CCmdTarget* pSelection = GetSite() != nullptr ? GetSite()->GetCustomizeSelectionTarget() : nullptr;
    if (auto* pControl = dynamic_cast<CKitControl*>(pSelection)) {
        rc = pControl->GetRect();
        return pControl->GetParent() == this && pControl->IsVisible();
    }
    if (auto* pTab = dynamic_cast<CKitRibbonTab*>(pSelection)) {
        rc = pTab->GetRect();
        return pTab->GetHostBar() == this && pTab->IsVisible() && m_bTabsVisible;
    }
    if (auto* pGroup = dynamic_cast<CKitRibbonGroup*>(pSelection)) {
        rc = pGroup->GetRect();
        return pGroup->GetHostBar() == this && pGroup->IsVisible() && AreGroupsShown();
    }
    return FALSE;
}

// ---- mouse ----

int CKitRibbonBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CKitMenuBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The menu bar's hook on the site window brings the menu key (Alt).
    HookSiteWindows();
    return 0;
}

void CKitRibbonBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    CKitTabManagerItem* pHit = m_pControlTab->HitTest(point);
    CKitCommandBarSite* pSite = GetSite();
    // Has to be worked out before this press can change the selection. A press on the tab already
    // selected arms the click; one that selects a tab, or opens a minimized ribbon's popup, does
    // not.
    m_bTabClickArmed = pHit != nullptr && pHit == m_pControlTab->GetSelectedItem()
        && !(m_bMinimized && !m_pControlTab->IsPopupOpen()) && !IsCustomizeMode();
    if (OnCaptionLButtonDown(point))
        return;
    for (CKitRibbonTabContextHeader* pHeader : m_arrContextHeaders) {
        if (pHeader->m_rcHeader.PtInRect(point) && pHeader->m_pFirstTab != nullptr) {
            // A press on a context header acts as a press on the first tab it stands over.
            m_pControlTab->SetSelectedItem(pHeader->m_pFirstTab);
            return;
        }
    }
    if (m_bTabsVisible && m_rcTabControl.PtInRect(point)) {
        // Remembered first, because closing the tracking below may already end the backstage view.
        const BOOL bBackstage = IsBackstageOpen();
        if (pSite != nullptr)
            pSite->CloseAllTracking();
        if (bBackstage) {
            // Leaving tracking closes the backstage view; a minimized ribbon
            // opens no tab popup over the frame coming back.
            SetTrackingMode(trackingOff, TRUE, FALSE);
            if (m_bMinimized)
                return;
        }
        // An armed press skips this, so pressing the tab whose popup is open on a minimized ribbon
        // does not open the popup again.
        if (!m_bTabClickArmed && m_pControlTab->PerformClick(m_hWnd, point)) {
            if (m_bMinimized) {
                m_pControlTab->ShowTabPopup(FALSE);
                m_bTabClickArmed = TRUE;
            }
            return;
        }
    }
    // The hit test comes first, so a press on a control inside a group goes on to the menu bar and
    // selects the control, not the group.
    if (pSite != nullptr && IsCustomizable() && IsCustomizeMode() && AreGroupsShown()
        && m_pControls->HitTest(point) == nullptr) {
        // A press on a group's free space selects the group for customizing.
        if (CKitRibbonGroup* pGroup = GetSelectedTab()->GetGroups()->HitTest(point)) {
            pSite->CloseAllTracking();
            pSite->SetCustomizeSelectionTarget(pGroup);
            return;
        }
    }
    CKitMenuBar::OnLButtonDown(nFlags, point);
}

void CKitRibbonBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (OnCaptionLButtonDblClk(point))
        return;
    CKitTabManagerItem* pHit = m_pControlTab->HitTest(point);
    // With tab A selected, a double click on B first selects B unarmed, so this second press
    // minimizes nothing and just arms. A double click on A arms with the first press and minimizes
    // with the second. On a minimized ribbon a double click restores it, armed or not.
    if (pHit != nullptr && pHit == m_pControlTab->GetSelectedItem() && m_bAllowMinimize) {
        if (m_bMinimized)
            SetRibbonMinimized(FALSE);
        else if (m_bTabClickArmed)
            SetRibbonMinimized(TRUE);
        m_bTabClickArmed = TRUE;
    }
    CKitMenuBar::OnLButtonDblClk(nFlags, point);
}

void CKitRibbonBar::SetHighlightedGroup(CKitRibbonGroup* pGroup)
{
    // Mouse moves within the same group end here, so they cause no redraw.
    if (m_pHighlightedGroup == pGroup)
        return;
    // The group left is redrawn once it is no longer the highlighted one: an
    // animated redraw draws at once, and drawn before it showed the
    // highlight still.
    CKitRibbonGroup* pLeft = m_pHighlightedGroup;
    m_pHighlightedGroup = pGroup;
    if (pLeft != nullptr && GetSafeHwnd() != nullptr) {
        const CRect rc = pLeft->GetRect();
        Redraw(&rc, TRUE);
    }
    if (pGroup != nullptr && GetSafeHwnd() != nullptr) {
        const CRect rc = pGroup->GetRect();
        Redraw(&rc, TRUE);
        // Windows posts WM_MOUSELEAVE once per request, so tracking is asked for again with each
        // newly highlighted group. Without it the highlight would stay after the mouse has left
        // the bar.
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&tme);
    }
}

// Gives null outside the groups band, over a visible scroll button and when no tab is selected.
CKitRibbonGroup* CKitRibbonBar::HitTestGroup(CPoint point) const
{
    if (!m_rcGroups.PtInRect(point))
        return nullptr;
    // The scroll buttons lie over the groups' ends.
    for (const BOOL bLeft : {TRUE, FALSE}) {
        const CKitControl* pButton = GetScrollButton(bLeft);
        if (pButton != nullptr && pButton->IsVisible() && pButton->GetRect().PtInRect(point))
            return nullptr;
    }
    CKitRibbonTab* pSelected = GetSelectedTab();
    return pSelected != nullptr ? pSelected->GetGroups()->HitTest(point) : nullptr;
}

void CKitRibbonBar::OnMouseMove(UINT nFlags, CPoint point)
{
    CKitRibbonPaintManager* pRibbon = GetRibbonPaintManager();
    CKitMouseManager* pMouse = CKitMouseManager::GetInstance();
    const BOOL bActive = IsRootOwnerActiveWindow(m_hWnd);
    // When one of these conditions fails the present highlight is kept, not cleared: a hot
    // control, for instance, leaves its group lit.
    if (!IsTrackingMode() && bActive && !pMouse->IsLocked(this) && m_nHotControl == -1 && pRibbon != nullptr
        && pRibbon->m_bHotGroupSwitch) {
        SetHighlightedGroup(AreGroupsShown() ? HitTestGroup(point) : nullptr);
    }
    m_pControlTab->PerformMouseMove(m_hWnd, point);
    CKitMenuBar::OnMouseMove(nFlags, point);
}

void CKitRibbonBar::OnMouseLeave()
{
    SetHighlightedGroup(nullptr);
    // No tab contains (-1, -1), so this ends the hover on whichever tab had it.
    m_pControlTab->PerformMouseMove(m_hWnd, CPoint(-1, -1));
    CKitMenuBar::OnMouseLeave();
}

void CKitRibbonBar::OnSysColorChange()
{
    // The tab row's metrics first: refreshing them gives the tabs the
    // system's font and colours, over which the ribbon sets its own again.
    m_pControlTab->RefreshMetrics();
    if (CKitRibbonPaintManager* pRibbon = GetRibbonPaintManager())
        pRibbon->RefreshMetrics();
    DelayLayout();
    // New fonts can change tab widths and row heights, so the whole layout is redone and not just
    // the drawing.
    Relayout();
}
