// KitRibbonFacadeAdapter.cpp: the toolkit ribbon behind the ribbon facade —
// mirroring the element model into tabs, groups and controls, the system
// button's menu, placing the ribbon in the facade's window and handing the
// controls' places, the groups' collapsed state and the selected tab back to
// the facade.
#include "toolkit/ribbon/KitRibbonFacadeAdapter.h"

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/app/FrameWnd.h"
#include "platform/core/Resources.h"
#include "platform/frame/RibbonBar.h"
#include "platform/frame/VisualManager.h"
#include "platform/ui/DC.h"
#include "toolkit/commandbars/CommandBarDefs.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControlPopup.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/controls/KitToolTipContext.h"
#include "toolkit/drawing/BitmapServices.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonControlTab.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/KitRibbonQuickAccess.h"
#include "toolkit/ribbon/KitRibbonSystemButton.h"
#include "toolkit/ribbon/KitRibbonTab.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"

// A facade button with a list: its list opens through the facade as a popup
// menu on the context-menu manager's tracker (what the frame's menus and the
// tests share); the face of a split button runs its own command. Copies (a
// collapsed group's popup) open the toolkit popup they carry.
class CKitFacadeListButton : public CKitControlPopup {
    DECLARE_DYNCREATE(CKitFacadeListButton)
public:
    void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
    void OnMnemonicKey() override { OnClick(TRUE); }
    CKitControl* Clone(BOOL bRecursive = FALSE) override
    {
        auto* pClone = new CKitFacadeListButton();
        pClone->Copy(this, bRecursive);
        return pClone;
    }
};

namespace {

// Picture ids of the mirrored controls: a range of their own, so a picture
// never lands on a command id another bar shows.
constexpr int kFirstIconId = 0x4000'0000;
// The system button's command id (it opens its menu; it runs nothing).
constexpr int kSystemButtonId = 0xE1F0;
// Tool-bar layout mode: horizontal, docked, committed.
constexpr DWORD kDockedCommit = 0x4A;
constexpr DWORD kDockedMeasure = 0x0A;

void DefaultApplyLook(CKitCommandBarSite* pSite, const CMFCVisualManager* pLook);
PFNKITAPPLYRIBBONLOOK g_pfnApplyLook = &DefaultApplyLook;

// The plain toolkit theme with the look's bar face: each look shows.
void DefaultApplyLook(CKitCommandBarSite* pSite, const CMFCVisualManager* pLook)
{
    if (pSite->GetPaintManager() == nullptr)
        pSite->SetPaintManager(CKitPaintManager::CreateTheme(0));
    if (pLook == nullptr)
        return;
    if (CKitRibbonPaintManager* pRibbon = pSite->GetPaintManager()->GetRibbonPaintManager()) {
        pRibbon->m_clrRibbonFace = pLook->Colors().barFace;
        pRibbon->m_clrRibbonInactiveFace = pLook->Colors().barFace;
    }
}

// A caption with its access-key marks for the toolkit (the facade's texts
// carry none; an "&" of the text itself is doubled).
CString ControlCaption(LPCTSTR lpszText)
{
    CString text(lpszText);
    text.Replace(L"&", L"&&");
    return text;
}

// The tip of an element: its own tip, else its caption.
CString TooltipOf(const CMFCRibbonBaseElement* pElement)
{
    CString tip(pElement->GetToolTip());
    if (tip.IsEmpty())
        tip = pElement->GetText();
    return tip;
}

class CKitRibbonFacadeBackEnd;

// The ribbon the adapter fills: it tells the adapter of a tab chosen on it,
// leaves the command state to the facade's update and takes the current look
// before it draws.
class CFacadeRibbonBar : public CKitRibbonBar {
public:
    CKitRibbonFacadeBackEnd* m_pOwner = nullptr;
    // The tab being chosen on the ribbon, from the site's consent until the
    // ribbon reports the change: the facade's category is the old one
    // meanwhile, and must not choose its tab again.
    CKitRibbonTab* m_pChanging = nullptr;

    LRESULT OnTabChanging(CKitRibbonTab* pTab) override;
    void OnTabChanged(CKitRibbonTab* pTab) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void DrawCommandBar(CDC* pDC, CRect rcClipBox) override;
};

// The system button's menu: its entries get their pictures when it first opens.
class CFacadeSystemMenu : public CKitRibbonSystemPopupBar {
public:
    CKitRibbonFacadeBackEnd* m_pOwner = nullptr;

    BOOL Popup(CKitControl* pControlPopup, BOOL bSelectFirst = FALSE) override;
};

class CKitRibbonFacadeBackEnd : public CRibbonBackEnd {
public:
    // Opens the list of the element the control shows; FALSE when it shows none.
    BOOL ShowList(CKitControl* pControl);
    ~CKitRibbonFacadeBackEnd() override { Release(); }

    int GetHeight(CMFCRibbonBar& bar) override;
    void Layout(CMFCRibbonBar& bar, const CRect& rectClient) override;
    void Draw(CMFCRibbonBar& bar, CDC& dc, const CRect& rectClient) override;
    BOOL CoversBar(CMFCRibbonBar& bar) override;
    CRibbonHit HitTest(CMFCRibbonBar&, CPoint) override { return CRibbonHit(); }
    void OnCreate(CMFCRibbonBar& bar) override;
    void OnDestroy(CMFCRibbonBar&) override { Release(); }
    void OnElementDeleted(CMFCRibbonBar&, CMFCRibbonBaseElement* pElement) override;
    void OnCommandStateChanged(CMFCRibbonBar& bar) override;

    void TabChanged(CKitRibbonTab* pTab);
    // Gives the tab's controls their pictures (once).
    void EnsureTabIcons(CKitRibbonTab* pTab);
    // Gives the system menu's entries their pictures (once).
    void EnsureMenuIcons();
    // Gives the groups that show collapsed (and, while the ribbon is
    // minimized, the groups of the tab it shows) their button's picture
    // (once): a group shown whole has no use for it.
    void EnsureGroupIcons(const CKitRibbonTab* pShownTab);
    // The element a control shows (null when it shows none or it is gone).
    CMFCRibbonBaseElement* ElementOf(const CKitControl* pControl) const;
    CKitControl* ControlOf(const CMFCRibbonBaseElement* pElement) const;
    // TRUE when the look changed since the last time.
    BOOL ApplyLookIfChanged();
    // Copies the element's state onto the control; TRUE when it changed.
    static BOOL ShowState(CKitControl* pControl, const CMFCRibbonBaseElement* pElement);

    CMFCRibbonBar* m_pBar = nullptr;
    CKitCommandBarSite* m_pSite = nullptr;
    CFacadeRibbonBar* m_pRibbon = nullptr;

private:
    void Release();
    CWnd* SiteWindow() const;
    // The structure the toolkit ribbon was built from (categories, panels,
    // elements, sub-items, visibility, the application menu and the quick
    // access commands): a change rebuilds it.
    std::vector<const void*> Structure() const;
    void Rebuild();
    // Rebuilds when the structure changed.
    void EnsureBuilt();
    void BuildTab(CMFCRibbonCategory* pCategory);
    void AddElement(CKitControls* pControls, CKitRibbonGroup* pGroup, CMFCRibbonBaseElement* pElement,
                    BOOL& bBeginGroup);
    void FillPopup(CKitCommandBar* pPopup, const CArray<CMFCRibbonBaseElement*, CMFCRibbonBaseElement*>& items);
    void BuildSystemMenu();
    void BuildQuickAccess();
    // Where the element's pictures come from, per size (small, large): an
    // icon of its own, else an image of its category's list.
    struct IconSource {
        HICON hIcon = nullptr;
        HIMAGELIST hList = nullptr;
        int nIndex = -1;
        // The program's icon resource the button's icons come from: the
        // pictures are read from it, and no icon is made.
        UINT nResource = 0;
        CSize size;  // the picture's size where it is known (zero: unknown)
        // A large button's small icon, not loaded yet: loaded and registered
        // when the small picture is first looked up.
        std::function<HICON()> later;
        // The same for a small picture read from nResource.
        BOOL bResourceLater = FALSE;
        BOOL IsEmpty() const { return hIcon == nullptr && hList == nullptr && nResource == 0; }
    };
    static BOOL FindIconSources(const CMFCRibbonBaseElement* pElement, BOOL bLarge, IconSource sources[2]);
    // Registers the element's pictures under a fresh picture id (0: none).
    int AddIcons(const CMFCRibbonBaseElement* pElement, BOOL bLarge);
    // Widens the picture strips once for the pictures about to be
    // registered (small, large) instead of once per picture.
    void ReserveIcons(int nSmall, int nLarge);
    // Registers the icon at nSize (scaled to it where its size, given or
    // read, differs).
    int AddIcon(HICON hIcon, int nSize, int nIconId, CSize sizeKnown = CSize())
    {
        return AddIcon(m_pImages, hIcon, nSize, nIconId, sizeKnown);
    }
    // The same into a given image manager (a later load may outlive this).
    static int AddIcon(CKitImageManager* pImages, HICON hIcon, int nSize, int nIconId, CSize sizeKnown);
    // Registers the program's icon resource at nSize: the pixels of its
    // picture of that size, else the icon the system makes of it at that
    // size (as a loader of the resource would have given).
    static BOOL AddIconResource(CKitImageManager* pImages, UINT nResource, int nSize, int nIconId);
    void Bind(CKitControl* pControl, CMFCRibbonBaseElement* pElement);
    void SelectActiveTab();
    // Hands the controls' places, the groups' and the tabs' back to the facade.
    void ReportPlaces();

    CKitImageManager* m_pImages = nullptr;
    std::vector<std::pair<CKitRibbonTab*, CMFCRibbonCategory*>> m_tabs;
    std::vector<std::pair<CKitRibbonGroup*, CMFCRibbonPanel*>> m_groups;
    // Each control showing an element, with a reference held on it: a
    // control the toolkit drops (a quick-access entry the operator removes)
    // stays valid until the adapter lets it go.
    std::unordered_map<const CKitControl*, CMFCRibbonBaseElement*> m_elements;
    void ClearElements()
    {
        m_quickControls.clear();
        for (const auto& entry : m_elements)
            const_cast<CKitControl*>(entry.first)->InternalRelease();
        m_elements.clear();
    }
    std::vector<const void*> m_structure;
    size_t m_nStructureQuick = 0;  // the quick-access commands at its end
    std::vector<const CKitControl*> m_quickControls;  // made for them (held in m_elements)
    // The controls of each tab still waiting for their pictures: a tab's
    // pictures are registered when it is first shown.
    struct PendingIcon {
        CKitControl* pControl;
        CMFCRibbonBaseElement* pElement;
        BOOL bLarge;
    };
    std::map<CKitRibbonTab*, std::vector<PendingIcon>> m_pendingIcons;
    // The system menu's entries still waiting for their pictures (given
    // when it first opens), and where AddElement puts an entry's while the
    // menu is made.
    std::vector<PendingIcon> m_pendingMenuIcons;
    std::vector<PendingIcon>* m_pDeferredIcons = nullptr;
    CFacadeSystemMenu* m_pSystemMenu = nullptr;  // with a reference held on it
    void LetGoOfSystemMenu()
    {
        if (m_pSystemMenu == nullptr)
            return;
        m_pSystemMenu->m_pOwner = nullptr;
        m_pSystemMenu->InternalRelease();
        m_pSystemMenu = nullptr;
    }
    // The groups still waiting for their collapsed button's picture (the
    // panel's icon), registered when the group first shows collapsed.
    std::map<CKitRibbonGroup*, HICON> m_pendingGroupIcons;
    // The picture id each set of pictures was registered under.
    using IconKey = std::tuple<HICON, HIMAGELIST, int, UINT, HICON, HIMAGELIST, int, UINT>;
    std::map<IconKey, int> m_iconIds;
    static IconKey GroupIconKey(HICON hIcon) { return IconKey{hIcon, nullptr, -2, 0, hIcon, nullptr, -2, 0}; }
    static IconKey KeyOf(const IconSource sources[2])
    {
        return IconKey{sources[0].hIcon, sources[0].hList, sources[0].nIndex, sources[0].nResource,
                       sources[1].hIcon, sources[1].hList, sources[1].nIndex, sources[1].nResource};
    }
    std::vector<const CMFCRibbonCategory*> m_iconCategories;  // what m_iconIds was made for
    int m_nNextIconId = kFirstIconId;
    const CMFCVisualManager* m_pLook = nullptr;
    COLORREF m_clrLookFace = CLR_INVALID;
    BOOL m_bSyncing = FALSE;
    BOOL m_bFrameLayout = FALSE;
    BOOL m_bLayoutAgain = FALSE;
};

std::unordered_map<const CMFCRibbonBar*, CKitRibbonFacadeBackEnd*>& Adapters()
{
    static std::unordered_map<const CMFCRibbonBar*, CKitRibbonFacadeBackEnd*> adapters;
    return adapters;
}

// ---- the ribbon --------------------------------------------------------------------------

LRESULT CFacadeRibbonBar::OnTabChanging(CKitRibbonTab* pTab)
{
    const LRESULT lVeto = CKitRibbonBar::OnTabChanging(pTab);
    if (lVeto == 0)
        m_pChanging = pTab;
    return lVeto;
}

void CFacadeRibbonBar::OnTabChanged(CKitRibbonTab* pTab)
{
    m_pChanging = nullptr;
    if (m_pOwner != nullptr)
        m_pOwner->EnsureTabIcons(pTab);
    CKitRibbonBar::OnTabChanged(pTab);
    if (m_pOwner != nullptr)
        m_pOwner->TabChanged(pTab);
}

BOOL CFacadeRibbonBar::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The facade's idle update is the one that asks the handlers; a control
    // that shows an element takes the element's state from it.
    if (static_cast<UINT>(nCode) == KIT_CN_UPDATECONTROL && pExtra != nullptr && m_pOwner != nullptr) {
        auto* pState = static_cast<CCommandBarCmdUI*>(pExtra);
        if (CMFCRibbonBaseElement* pElement = m_pOwner->ElementOf(pState->m_pControl)) {
            CKitRibbonFacadeBackEnd::ShowState(pState->m_pControl, pElement);
            return TRUE;
        }
    }
    return CKitRibbonBar::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFacadeRibbonBar::DrawCommandBar(CDC* pDC, CRect rcClipBox)
{
    if (m_pOwner != nullptr) {
        m_pOwner->ApplyLookIfChanged();
        // A group the ribbon collapsed by itself (laid out again at idle) shows its picture.
        m_pOwner->EnsureGroupIcons(nullptr);
    }
    CKitRibbonBar::DrawCommandBar(pDC, rcClipBox);
    // The ribbon's lower edge joins the bars below it in the look's colours.
    const CLookColors& colors = CMFCVisualManager::GetInstance()->Colors();
    CRect rc;
    GetClientRect(&rc);
    if (rc.Height() > 2) {
        pDC->FillSolidRect(CRect(rc.left, rc.bottom - 2, rc.right, rc.bottom - 1), colors.barFace);
        pDC->FillSolidRect(CRect(rc.left, rc.bottom - 1, rc.right, rc.bottom), colors.barBorder);
    }
}

BOOL CFacadeSystemMenu::Popup(CKitControl* pControlPopup, BOOL bSelectFirst)
{
    if (m_pOwner != nullptr)
        m_pOwner->EnsureMenuIcons();
    return CKitRibbonSystemPopupBar::Popup(pControlPopup, bSelectFirst);
}

// ---- the adapter -------------------------------------------------------------------------

BOOL CKitRibbonFacadeBackEnd::ShowList(CKitControl* pControl)
{
    CMFCRibbonBaseElement* pElement = ElementOf(pControl);
    if (pElement == nullptr || m_pBar == nullptr || m_pRibbon == nullptr)
        return FALSE;
    const CRect rc = pControl->GetRect();
    CPoint below(rc.left, rc.bottom);
    m_pRibbon->ClientToScreen(&below);
    pControl->SetPressed(1);
    m_pRibbon->Invalidate(FALSE);
    m_pRibbon->UpdateWindow();
    m_pBar->ShowElementMenu(pElement, below);
    if (ElementOf(pControl) != nullptr) {
        pControl->SetPressed(0);
        m_pRibbon->Invalidate(FALSE);
    }
    return TRUE;
}

CWnd* CKitRibbonFacadeBackEnd::SiteWindow() const
{
    if (m_pBar == nullptr)
        return nullptr;
    CWnd* pOwner = m_pBar->GetOwner();
    if (pOwner != nullptr && pOwner->IsFrameWnd())
        return pOwner;
    CWnd* pFrame = m_pBar->GetParentFrame();
    return pFrame != nullptr ? pFrame : m_pBar->GetParent();
}

void CKitRibbonFacadeBackEnd::OnCreate(CMFCRibbonBar& bar)
{
    if (m_pRibbon != nullptr)
        return;
    m_pBar = &bar;
    Adapters()[&bar] = this;
    m_pSite = new CKitCommandBarSite(SiteWindow());
    m_pSite->SetSiteWindow(SiteWindow());
    m_pImages = new CKitImageManager();
    m_pSite->SetImageManager(m_pImages);
    // Every control's tip (its caption where it has no other text).
    m_pSite->SetToolTipContext(new CKitToolTipContext());
    m_pLook = CMFCVisualManager::GetInstance();
    m_clrLookFace = m_pLook->Colors().barFace;
    g_pfnApplyLook(m_pSite, m_pLook);

    m_pRibbon = new CFacadeRibbonBar();
    m_pRibbon->m_pOwner = this;
    m_pRibbon->SetSite(m_pSite);
    m_pRibbon->SetPositionValue(barTop);
    // The facade's tabs are shown even in a small frame.
    m_pRibbon->SetMinimumVisibleWidth(0);
    m_pRibbon->m_nMinVisibleHeight = 0;
    if (!m_pRibbon->CreateToolBarWindow(&bar, FALSE)) {
        Release();
        return;
    }
    m_structure.clear();
}

void CKitRibbonFacadeBackEnd::Release()
{
    if (m_pBar != nullptr) {
        auto it = Adapters().find(m_pBar);
        if (it != Adapters().end() && it->second == this)
            Adapters().erase(it);
    }
    ClearElements();
    m_tabs.clear();
    m_groups.clear();
    m_pendingIcons.clear();
    m_pendingGroupIcons.clear();
    m_pendingMenuIcons.clear();
    LetGoOfSystemMenu();
    m_structure.clear();
    if (m_pRibbon != nullptr) {
        m_pRibbon->m_pOwner = nullptr;
        if (m_pRibbon->GetSafeHwnd() != nullptr)
            m_pRibbon->DestroyWindow();
        m_pRibbon->InternalRelease();
        m_pRibbon = nullptr;
    }
    delete m_pSite;  // releases the paint and image managers
    m_pSite = nullptr;
    m_pImages = nullptr;
}

BOOL CKitRibbonFacadeBackEnd::ApplyLookIfChanged()
{
    const CMFCVisualManager* pLook = CMFCVisualManager::GetInstance();
    if (m_pSite == nullptr || (pLook == m_pLook && pLook->Colors().barFace == m_clrLookFace))
        return FALSE;
    m_pLook = pLook;
    m_clrLookFace = pLook->Colors().barFace;
    g_pfnApplyLook(m_pSite, pLook);
    return TRUE;
}

CMFCRibbonBaseElement* CKitRibbonFacadeBackEnd::ElementOf(const CKitControl* pControl) const
{
    auto it = m_elements.find(pControl);
    return it != m_elements.end() ? it->second : nullptr;
}

CKitControl* CKitRibbonFacadeBackEnd::ControlOf(const CMFCRibbonBaseElement* pElement) const
{
    for (const auto& [pControl, pShown] : m_elements)
        if (pShown == pElement)
            return const_cast<CKitControl*>(pControl);
    return nullptr;
}

void CKitRibbonFacadeBackEnd::OnElementDeleted(CMFCRibbonBar&, CMFCRibbonBaseElement* pElement)
{
    for (auto it = m_elements.begin(); it != m_elements.end();) {
        if (it->second == pElement) {
            const_cast<CKitControl*>(it->first)->InternalRelease();
            it = m_elements.erase(it);
        } else {
            ++it;
        }
    }
}

BOOL CKitRibbonFacadeBackEnd::ShowState(CKitControl* pControl, const CMFCRibbonBaseElement* pElement)
{
    BOOL bChanged = FALSE;
    // A button that only opens its list stays enabled: its entries have the state.
    auto* pButton = dynamic_cast<const CMFCRibbonButton*>(pElement);
    const BOOL bListOnly = pButton != nullptr && pButton->HasSubItems() && !pButton->IsDefaultCommand();
    const BOOL bEnabled = bListOnly || pElement->IsEnabled();
    if (pControl->GetEnabled() != bEnabled) {
        pControl->SetEnabled(bEnabled);
        bChanged = TRUE;
    }
    const int nChecked = pElement->IsChecked() ? 1 : 0;
    if (pControl->GetChecked() != nChecked) {
        pControl->SetChecked(nChecked);
        bChanged = TRUE;
    }
    const CString caption = ControlCaption(pElement->GetText());
    if (pControl->GetCaption() != caption) {
        pControl->SetCaption(caption);
        bChanged = TRUE;
    }
    return bChanged;
}

void CKitRibbonFacadeBackEnd::OnCommandStateChanged(CMFCRibbonBar&)
{
    if (m_pRibbon == nullptr || m_pRibbon->GetSafeHwnd() == nullptr)
        return;
    BOOL bChanged = FALSE;
    for (const auto& [pControl, pElement] : m_elements)
        bChanged |= ShowState(const_cast<CKitControl*>(pControl), pElement);
    if (bChanged)
        m_pRibbon->Invalidate(FALSE);
}

// ---- mirroring ---------------------------------------------------------------------------

std::vector<const void*> CKitRibbonFacadeBackEnd::Structure() const
{
    std::vector<const void*> s;
    auto addElement = [&s](auto&& self, const CMFCRibbonBaseElement* pElement) -> void {
        s.push_back(pElement);
        s.push_back(reinterpret_cast<const void*>(static_cast<INT_PTR>(pElement->IsVisible())));
        if (auto* pButton = dynamic_cast<const CMFCRibbonButton*>(pElement)) {
            for (INT_PTR i = 0; i < pButton->m_arSubItems.GetSize(); ++i)
                self(self, pButton->m_arSubItems[i]);
        }
        s.push_back(nullptr);
    };
    auto addPanel = [&](const CMFCRibbonPanel* pPanel) {
        s.push_back(pPanel);
        for (int e = 0; e < pPanel->GetCount(); ++e)
            addElement(addElement, pPanel->GetElement(e));
        s.push_back(nullptr);
    };
    for (int c = 0; c < m_pBar->GetCategoryCount(); ++c) {
        CMFCRibbonCategory* pCategory = m_pBar->GetCategory(c);
        s.push_back(pCategory);
        s.push_back(reinterpret_cast<const void*>(static_cast<INT_PTR>(pCategory->IsVisible())));
        for (int p = 0; p < pCategory->GetPanelCount(); ++p)
            addPanel(pCategory->GetPanel(p));
        s.push_back(nullptr);
    }
    s.push_back(m_pBar->GetApplicationButton());
    if (CMFCRibbonMainPanel* pMain = m_pBar->GetMainPanel()) {
        addPanel(pMain);
        for (int i = 0; i < pMain->GetBottomCount(); ++i)
            addElement(addElement, pMain->GetBottomElement(i));
        if (pMain->GetRecentFilesList() != nullptr)
            addElement(addElement, pMain->GetRecentFilesList());
    }
    for (int i = 0; i < m_pBar->GetQuickAccessCommandCount(); ++i)
        s.push_back(reinterpret_cast<const void*>(static_cast<INT_PTR>(m_pBar->GetQuickAccessCommand(i))));
    return s;
}

int CKitRibbonFacadeBackEnd::AddIcon(CKitImageManager* pImages, HICON hIcon, int nSize, int nIconId,
                                     CSize sizeKnown)
{
    if (hIcon == nullptr)
        return 0;
    // The image manager keeps a copy of its own (in its shared picture
    // strips: no icon object each); one of another size is scaled first.
    // A size known at load is taken as it is: reading it back copies the
    // icon's bitmaps (under Wine most of the cost of a tab's pictures).
    const CSize size = sizeKnown.cx > 0 && sizeKnown.cy > 0 ? sizeKnown : GetIconExtent(hIcon);
    CKitImageManagerImage image;  // the caller's icon, not owned
    image.m_hIcon = hIcon;
    image.m_nWidth = size.cx;
    image.m_nHeight = size.cy;
    if (image.GetExtent() == CSize(nSize, nSize))
        return pImages->SetIcon(image, UINT(nIconId), CSize(nSize, nSize)) ? nIconId : 0;
    HICON hScaled = static_cast<HICON>(::CopyImage(hIcon, IMAGE_ICON, nSize, nSize, 0));
    if (hScaled == nullptr)
        return 0;
    CKitImageManagerImage scaled(hScaled, TRUE);
    const BOOL bSet = pImages->SetIcon(scaled, UINT(nIconId), CSize(nSize, nSize));
    ::DestroyIcon(hScaled);
    return bSet ? nIconId : 0;
}

BOOL CKitRibbonFacadeBackEnd::AddIconResource(CKitImageManager* pImages, UINT nResource, int nSize, int nIconId)
{
    const HMODULE hModule = AfxGetResourceHandle();
    CKitImageManagerImage image;
    if (image.LoadIconResource(hModule, MAKEINTRESOURCEW(nResource), nSize, nSize, TRUE))
        return pImages->SetIcon(image, UINT(nIconId), CSize(nSize, nSize));
    HICON hIcon =
        static_cast<HICON>(::LoadImageW(hModule, MAKEINTRESOURCEW(nResource), IMAGE_ICON, nSize, nSize, 0));
    const BOOL bSet = AddIcon(pImages, hIcon, nSize, nIconId, CSize(nSize, nSize)) != 0;
    if (hIcon != nullptr)
        ::DestroyIcon(hIcon);
    return bSet;
}

BOOL CKitRibbonFacadeBackEnd::FindIconSources(const CMFCRibbonBaseElement* pElement, BOOL bLarge,
                                              IconSource sources[2])
{
    auto* pButton = dynamic_cast<const CMFCRibbonButton*>(pElement);
    if (pButton == nullptr)
        return FALSE;
    for (BOOL bLargeIcon : {FALSE, TRUE}) {
        if (bLargeIcon && !bLarge)
            continue;
        IconSource& source = sources[bLargeIcon ? 1 : 0];
        if (pButton->HasIcon() && pButton->GetIconResource() != 0) {
            source.nResource = pButton->GetIconResource();
            source.bResourceLater = !bLargeIcon && bLarge;
            continue;
        }
        if (pButton->HasIcon()) {
            if (!bLargeIcon && bLarge) {
                source.later = pButton->GetPendingSmallIcon();
                if (source.later) {
                    source.size = pButton->m_sizeIconSmall;
                    continue;
                }
            }
            source.hIcon = pButton->GetIcon(bLargeIcon);
            source.size = pButton->GetIconSize(bLargeIcon);
            continue;
        }
        CMFCRibbonCategory* pCategory = pElement->GetParentCategory();
        const int nIndex = pButton->GetImageIndex(bLargeIcon);
        if (pCategory == nullptr || nIndex < 0)
            continue;
        HIMAGELIST hList = (bLargeIcon ? pCategory->GetLargeImages() : pCategory->GetSmallImages()).GetSafeHandle();
        if (hList != nullptr && nIndex < ::ImageList_GetImageCount(hList)) {
            source.hList = hList;
            source.nIndex = nIndex;
            int cx = 0, cy = 0;
            if (::ImageList_GetIconSize(hList, &cx, &cy))
                source.size = CSize(cx, cy);  // an icon taken from the list has the list's size
        }
    }
    return !sources[0].IsEmpty() || !sources[1].IsEmpty();
}

void CKitRibbonFacadeBackEnd::ReserveIcons(int nSmall, int nLarge)
{
    if (nSmall > 0)
        m_pImages->GetResource(CSize(16, 16))->Reserve(nSmall);
    if (nLarge > 0)
        m_pImages->GetResource(CSize(32, 32))->Reserve(nLarge);
}

int CKitRibbonFacadeBackEnd::AddIcons(const CMFCRibbonBaseElement* pElement, BOOL bLarge)
{
    IconSource sources[2];
    if (!FindIconSources(pElement, bLarge, sources))
        return 0;
    // The same pictures keep their id from one build to the next: making the
    // image manager's copies is the costly part of a build.
    const IconKey key = KeyOf(sources);
    auto found = m_iconIds.find(key);
    if (found != m_iconIds.end())
        return found->second;
    const int nIconId = m_nNextIconId++;
    BOOL bAny = FALSE;
    for (int size = 0; size < 2; ++size) {
        const IconSource& source = sources[size];
        const int nSize = size == 1 ? 32 : 16;
        if (source.nResource != 0) {
            if (!source.bResourceLater)
                bAny |= AddIconResource(m_pImages, source.nResource, nSize, nIconId);
        } else if (source.hIcon != nullptr) {
            bAny |= AddIcon(source.hIcon, nSize, nIconId, source.size) != 0;
        } else if (source.hList != nullptr) {
            HICON hFromList = ::ImageList_GetIcon(source.hList, source.nIndex, ILD_TRANSPARENT);
            bAny |= AddIcon(hFromList, nSize, nIconId, source.size) != 0;
            if (hFromList != nullptr)
                ::DestroyIcon(hFromList);
        }
    }
    if (sources[0].bResourceLater) {
        // As below: the small picture is read when first looked up.
        auto addSmall = [pImages = m_pImages, nResource = sources[0].nResource, nIconId] {
            return AddIconResource(pImages, nResource, 16, nIconId);
        };
        if (bAny)
            m_pImages->SetIconOnDemand(UINT(nIconId), 16, [addSmall] { addSmall(); });
        else
            bAny = addSmall();
    } else if (sources[0].later) {
        // A large button draws its small picture only where its group
        // shrinks: the small icon is loaded then, as the button would (the
        // large one standing in where there is none).
        auto addSmall = [pImages = m_pImages, later = sources[0].later, small = sources[0].size, large = sources[1],
                         nIconId] {
            if (HICON hIcon = later())
                return AddIcon(pImages, hIcon, 16, nIconId, small) != 0;
            return large.hIcon != nullptr && AddIcon(pImages, large.hIcon, 16, nIconId, large.size) != 0;
        };
        if (bAny)
            m_pImages->SetIconOnDemand(UINT(nIconId), 16, [addSmall] { addSmall(); });
        else
            bAny = addSmall();
    }
    const int nResult = bAny ? nIconId : 0;
    m_iconIds[key] = nResult;
    return nResult;
}

void CKitRibbonFacadeBackEnd::Bind(CKitControl* pControl, CMFCRibbonBaseElement* pElement)
{
    if (m_elements.emplace(pControl, pElement).second)
        pControl->InternalAddRef();
    else
        m_elements[pControl] = pElement;
    pControl->SetCaption(ControlCaption(pElement->GetText()));
    pControl->SetTooltip(TooltipOf(pElement));
    pControl->SetDescription(pElement->m_strDescription);
    const CString keys = pElement->GetKeyTip();
    if (!keys.IsEmpty())
        pControl->SetKeyboardTip(keys);
    ShowState(pControl, pElement);
}

void CKitRibbonFacadeBackEnd::FillPopup(CKitCommandBar* pPopup,
                                        const CArray<CMFCRibbonBaseElement*, CMFCRibbonBaseElement*>& items)
{
    if (pPopup == nullptr)
        return;
    BOOL bBeginGroup = FALSE;
    for (INT_PTR i = 0; i < items.GetSize(); ++i)
        AddElement(pPopup->GetControls(), nullptr, items[i], bBeginGroup);
}

void CKitRibbonFacadeBackEnd::AddElement(CKitControls* pControls, CKitRibbonGroup* pGroup,
                                         CMFCRibbonBaseElement* pElement, BOOL& bBeginGroup)
{
    if (pElement->GetKind() == RibbonElementKind::Separator) {
        bBeginGroup = TRUE;
        return;
    }
    auto* pButton = dynamic_cast<CMFCRibbonButton*>(pElement);
    const BOOL bList = pButton != nullptr && pButton->HasSubItems();
    int nType = ControlTypeButton;
    int nId = int(pElement->GetID());
    switch (pElement->GetKind()) {
    case RibbonElementKind::Label:
        nType = ControlTypeLabel;
        nId = 0;
        break;
    case RibbonElementKind::CheckBox:
        nType = ControlTypeCheckBox;
        break;
    default:
        if (bList)
            nType = pButton->IsDefaultCommand() ? ControlTypeSplitButtonPopup
                                                : (pControls != nullptr && pGroup == nullptr ? ControlTypePopup
                                                                                             : ControlTypeButtonPopup);
        break;
    }
    CKitControl* pControl = nullptr;
    if (bList && pGroup != nullptr) {
        auto* pPrototype = new CKitFacadeListButton();
        pPrototype->SetType(nType);
        pPrototype->SetId(nId);
        pControl = pGroup->InsertControl(pPrototype, pGroup->GetCount());
        pPrototype->InternalRelease();
        if (pControl != nullptr && pControl->GetCommandBar() == nullptr)
            static_cast<CKitControlPopup*>(pControl)->SetCommandBar(new CKitPopupBar());
    } else {
        pControl = pGroup != nullptr ? pGroup->Add(nType, nId) : pControls->Add(nType, nId);
    }
    if (pControl == nullptr)
        return;
    if (bBeginGroup)
        pControl->SetBeginGroup(TRUE);
    bBeginGroup = FALSE;
    if (!pElement->IsVisible())
        pControl->SetVisible(FALSE);
    const BOOL bLarge = pGroup != nullptr && pElement->IsLarge();
    CKitRibbonTab* pTab = pGroup != nullptr ? pGroup->GetParentTab() : nullptr;
    if (pTab != nullptr)
        m_pendingIcons[pTab].push_back({pControl, pElement, bLarge});  // given when the tab shows
    else if (m_pDeferredIcons != nullptr)
        m_pDeferredIcons->push_back({pControl, pElement, bLarge});
    else if (const int nIconId = AddIcons(pElement, bLarge))
        pControl->SetIconId(nIconId);
    Bind(pControl, pElement);
    if (bList)
        FillPopup(pControl->GetCommandBar(), pButton->m_arSubItems);
}

void CKitRibbonFacadeBackEnd::BuildTab(CMFCRibbonCategory* pCategory)
{
    CKitRibbonTab* pTab = m_pRibbon->AddTab(ControlCaption(pCategory->GetName()), 0);
    m_tabs.emplace_back(pTab, pCategory);
    const CString keys = AfxRibbonKeyTip(pCategory->m_strKeys);
    if (!keys.IsEmpty())
        pTab->SetKeyboardTip(keys);
    for (int p = 0; p < pCategory->GetPanelCount(); ++p) {
        CMFCRibbonPanel* pPanel = pCategory->GetPanel(p);
        CKitRibbonGroup* pGroup = pTab->GetGroups()->Add(ControlCaption(pPanel->GetName()), 0);
        m_groups.emplace_back(pGroup, pPanel);
        // The collapsed group's button shows the panel's picture (given when it first collapses).
        if (HICON hIcon = pPanel->GetIcon())
            m_pendingGroupIcons[pGroup] = hIcon;
        if (CKitControl* pGroupButton = pGroup->GetControlGroupPopup()) {
            const CString groupKeys = AfxRibbonKeyTip(pPanel->m_strKeys);
            if (!groupKeys.IsEmpty())
                pGroupButton->SetKeyboardTip(groupKeys);
            pGroupButton->SetTooltip(pPanel->GetName());
        }
        BOOL bBeginGroup = FALSE;
        for (int e = 0; e < pPanel->GetCount(); ++e)
            AddElement(nullptr, pGroup, pPanel->GetElement(e), bBeginGroup);
    }
    pTab->SetVisible(pCategory->IsVisible());
}

void CKitRibbonFacadeBackEnd::BuildSystemMenu()
{
    LetGoOfSystemMenu();
    m_pendingMenuIcons.clear();
    CMFCRibbonApplicationButton* pButton = m_pBar->GetApplicationButton();
    CMFCRibbonMainPanel* pMain = m_pBar->GetMainPanel();
    if (pButton == nullptr && pMain == nullptr) {
        m_pRibbon->SetSystemButton(nullptr);
        return;
    }
    CKitRibbonControlSystemButton* pSystem = m_pRibbon->AddSystemButton(kSystemButtonId);
    if (pSystem == nullptr)
        return;
    if (pButton != nullptr) {
        pSystem->SetCaption(ControlCaption(pButton->GetText()));
        pSystem->SetTooltip(TooltipOf(pButton));
        const CString keys = pButton->GetKeyTip();
        if (!keys.IsEmpty())
            pSystem->SetKeyboardTip(keys);
        if (HBITMAP hBitmap = pButton->GetImage()) {
            const IconKey key{nullptr, reinterpret_cast<HIMAGELIST>(hBitmap), -3, 0, nullptr, nullptr, -3, 0};
            auto found = m_iconIds.find(key);
            if (found == m_iconIds.end()) {
                BITMAP info = {};
                ::GetObjectW(hBitmap, sizeof(info), &info);
                const UINT nIconId = UINT(m_nNextIconId++);
                const BOOL bSet = info.bmWidth > 0 && info.bmHeight > 0
                    && m_pImages->SetIconsFromBitmap(hBitmap, &nIconId, 1, CSize(info.bmWidth, info.bmHeight), 0,
                        FALSE);
                found = m_iconIds.emplace(key, bSet ? int(nIconId) : 0).first;
            }
            if (found->second != 0)
                pSystem->SetIconId(found->second);
        }
    }
    auto* pMenu = new CFacadeSystemMenu();
    pMenu->m_pOwner = this;
    pMenu->InternalAddRef();  // held until the next build: the button may drop it first
    m_pSystemMenu = pMenu;
    pSystem->SetCommandBar(pMenu);
    if (pMain == nullptr)
        return;
    m_pDeferredIcons = &m_pendingMenuIcons;
    // No command is listed twice: the bottom strip keeps its own, the
    // entries above skip what the strip or an earlier entry already has.
    std::set<UINT> listed;
    for (int i = 0; i < pMain->GetBottomCount(); ++i)
        if (pMain->GetBottomElement(i)->GetID() != 0)
            listed.insert(pMain->GetBottomElement(i)->GetID());
    BOOL bBeginGroup = FALSE;
    for (int i = 0; i < pMain->GetCount(); ++i) {
        CMFCRibbonBaseElement* pElement = pMain->GetElement(i);
        const UINT nId = pElement->GetID();
        if (nId != 0 && pElement->GetKind() != RibbonElementKind::Separator && !listed.insert(nId).second)
            continue;
        AddElement(pMenu->GetControls(), nullptr, pElement, bBeginGroup);
    }
    if (CMFCRibbonRecentFilesList* pRecent = pMain->GetRecentFilesList()) {
        pRecent->FillList();
        CKitControl* pCaption = pMenu->GetControls()->Add(new CKitRibbonControlSystemPopupBarListCaption(), 0);
        pCaption->SetCaption(ControlCaption(pRecent->GetText()));
        pCaption->SetBeginGroup(TRUE);
        for (INT_PTR i = 0; i < pRecent->m_arSubItems.GetSize(); ++i) {
            CMFCRibbonBaseElement* pFile = pRecent->m_arSubItems[i];
            CKitControl* pItem = pMenu->GetControls()->Add(new CKitRibbonControlSystemPopupBarListItem(),
                int(pFile->GetID()));
            Bind(pItem, pFile);
        }
    }
    for (int i = 0; i < pMain->GetBottomCount(); ++i) {
        CMFCRibbonBaseElement* pElement = pMain->GetBottomElement(i);
        CKitControl* pItem = pMenu->GetControls()->Add(new CKitRibbonControlSystemPopupBarButton(),
            int(pElement->GetID()));
        m_pendingMenuIcons.push_back({pItem, pElement, FALSE});
        Bind(pItem, pElement);
    }
    m_pDeferredIcons = nullptr;
}

void CKitRibbonFacadeBackEnd::BuildQuickAccess()
{
    CKitRibbonQuickAccessControls* pQuick = m_pRibbon->GetQuickAccessControls();
    if (pQuick == nullptr)
        return;
    for (int i = pQuick->GetCount() - 1; i >= 0; --i)
        pQuick->Remove(pQuick->GetAt(i));
    // The entries made last time, the operator's removed ones too, show
    // nothing from now on.
    for (const CKitControl* pOld : m_quickControls) {
        auto bound = m_elements.find(pOld);
        if (bound != m_elements.end()) {
            m_elements.erase(bound);
            const_cast<CKitControl*>(pOld)->InternalRelease();
        }
    }
    m_quickControls.clear();
    for (int i = 0; i < m_pBar->GetQuickAccessCommandCount(); ++i) {
        const UINT nId = m_pBar->GetQuickAccessCommand(i);
        CMFCRibbonBaseElement* pSource = m_pBar->FindByID(nId, FALSE, TRUE);
        CMFCRibbonBaseElement* pShown = m_pBar->FindByID(nId, FALSE, FALSE);
        if (pSource == nullptr)
            continue;
        CKitControl* pControl = pQuick->Add(ControlTypeButton, int(nId));
        if (const int nIconId = AddIcons(pSource, FALSE))
            pControl->SetIconId(nIconId);
        // The facade's own copy has the command state of the quick access bar.
        Bind(pControl, pShown != nullptr && pShown != pSource ? pShown : pSource);
        m_quickControls.push_back(pControl);
    }
    // The bar shows even with no command on it, as the platform's ribbon
    // shows it: its customize button is where the operator adds them.
    m_pRibbon->m_bShowQuickAccess = TRUE;
}

void CKitRibbonFacadeBackEnd::Rebuild()
{
    m_pRibbon->LockRibbonRedraw();
    ClearElements();
    m_groups.clear();
    m_tabs.clear();
    m_pendingIcons.clear();
    m_pendingGroupIcons.clear();
    m_pendingMenuIcons.clear();
    m_pRibbon->GetControlTab()->DeleteAllItems();
    // Other categories: their image lists may reuse the handles of gone ones.
    std::vector<const CMFCRibbonCategory*> categories;
    for (int c = 0; c < m_pBar->GetCategoryCount(); ++c)
        categories.push_back(m_pBar->GetCategory(c));
    if (categories != m_iconCategories) {
        m_iconCategories = categories;
        m_iconIds.clear();
        m_pImages->RemoveAll();
        m_nNextIconId = kFirstIconId;
    }
    for (int c = 0; c < m_pBar->GetCategoryCount(); ++c)
        BuildTab(m_pBar->GetCategory(c));
    BuildSystemMenu();
    BuildQuickAccess();
    m_pRibbon->UnlockRibbonRedraw();
}

void CKitRibbonFacadeBackEnd::SelectActiveTab()
{
    // A tab being chosen on the ribbon leads: the frame measures the ribbon
    // while it changes, before the facade hears of the change, and choosing
    // the old category's tab then turned the ribbon back and forth (each
    // turn told the site, laid the frame out and redrew the ribbon).
    if (m_pRibbon->m_pChanging != nullptr)
        return;
    CMFCRibbonCategory* pActive = m_pBar->GetActiveCategory();
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs[i].second != pActive)
            continue;
        if (m_pRibbon->GetSelectedTab() != m_tabs[i].first && !m_pRibbon->IsRibbonMinimized())
            m_pRibbon->SelectTab(int(i));
        return;
    }
}

void CKitRibbonFacadeBackEnd::EnsureTabIcons(CKitRibbonTab* pTab)
{
    std::vector<PendingIcon> pending;
    if (auto it = m_pendingIcons.find(pTab); it != m_pendingIcons.end()) {
        pending = std::move(it->second);
        m_pendingIcons.erase(it);
    }
    // A minimized ribbon shows the tab's groups in a popup laid out apart.
    if (m_pRibbon->IsRibbonMinimized())
        EnsureGroupIcons(pTab);
    if (pending.empty())
        return;
    // The pictures not registered yet, counted first: the strips grow once.
    std::set<IconKey> fresh;
    int nCells[2] = {0, 0};
    for (const PendingIcon& entry : pending) {
        IconSource sources[2];
        if (ElementOf(entry.pControl) != entry.pElement || !FindIconSources(entry.pElement, entry.bLarge, sources))
            continue;
        const IconKey key = KeyOf(sources);
        if (m_iconIds.count(key) != 0 || !fresh.insert(key).second)
            continue;
        for (int size = 0; size < 2; ++size)
            nCells[size] += sources[size].IsEmpty() || sources[size].bResourceLater ? 0 : 1;
    }
    ReserveIcons(nCells[0], nCells[1]);
    for (const PendingIcon& entry : pending) {
        if (ElementOf(entry.pControl) != entry.pElement)
            continue;  // its element is gone
        if (const int nIconId = AddIcons(entry.pElement, entry.bLarge))
            entry.pControl->SetIconId(nIconId);
    }
    m_pRibbon->DelayLayout();
}

void CKitRibbonFacadeBackEnd::EnsureMenuIcons()
{
    std::vector<PendingIcon> pending = std::move(m_pendingMenuIcons);
    m_pendingMenuIcons.clear();
    int nFresh = 0;
    for (const PendingIcon& entry : pending) {
        IconSource sources[2];
        if (ElementOf(entry.pControl) == entry.pElement && FindIconSources(entry.pElement, FALSE, sources))
            ++nFresh;
    }
    ReserveIcons(nFresh, 0);
    for (const PendingIcon& entry : pending) {
        if (ElementOf(entry.pControl) != entry.pElement)
            continue;  // its element is gone
        if (const int nIconId = AddIcons(entry.pElement, entry.bLarge))
            entry.pControl->SetIconId(nIconId);
    }
}

void CKitRibbonFacadeBackEnd::EnsureGroupIcons(const CKitRibbonTab* pShownTab)
{
    if (m_pendingGroupIcons.empty())
        return;
    std::vector<std::pair<CKitRibbonGroup*, HICON>> due;
    for (auto it = m_pendingGroupIcons.begin(); it != m_pendingGroupIcons.end();) {
        CKitRibbonGroup* pGroup = it->first;
        if (pGroup->IsReduced() || (pShownTab != nullptr && pGroup->GetParentTab() == pShownTab)) {
            due.emplace_back(*it);
            it = m_pendingGroupIcons.erase(it);
        } else {
            ++it;
        }
    }
    std::set<HICON> fresh;
    for (const auto& entry : due)
        if (m_iconIds.count(GroupIconKey(entry.second)) == 0)
            fresh.insert(entry.second);
    ReserveIcons(int(fresh.size()), int(fresh.size()));
    for (const auto& [pGroup, hIcon] : due) {
        auto found = m_iconIds.find(GroupIconKey(hIcon));
        if (found == m_iconIds.end()) {
            const int nIconId = m_nNextIconId++;
            AddIcon(hIcon, 16, nIconId);
            AddIcon(hIcon, 32, nIconId);
            found = m_iconIds.emplace(GroupIconKey(hIcon), nIconId).first;
        }
        pGroup->SetIconId(found->second);
    }
}

void CKitRibbonFacadeBackEnd::TabChanged(CKitRibbonTab* pTab)
{
    if (m_pBar == nullptr || m_bSyncing)
        return;
    for (const auto& [pShown, pCategory] : m_tabs) {
        if (pShown == pTab && m_pBar->GetCategoryIndex(pCategory) >= 0) {
            if (m_pBar->GetActiveCategory() != pCategory)
                m_pBar->SetActiveCategory(pCategory);
            return;
        }
    }
}

void CKitRibbonFacadeBackEnd::ReportPlaces()
{
    for (const auto& [pControl, pElement] : m_elements) {
        const BOOL bShown = pControl->GetParent() == m_pRibbon && pControl->IsVisible();
        pElement->SetRect(bShown ? pControl->GetRect() : CRect(0, 0, 0, 0));
    }
    for (const auto& [pGroup, pPanel] : m_groups) {
        pPanel->m_bIsCollapsed = pGroup->IsReduced();
        CKitControl* pGroupButton = pGroup->GetControlGroupPopup();
        pPanel->m_rect = pGroup->IsReduced() && pGroupButton != nullptr ? pGroupButton->GetRect() : pGroup->GetRect();
        if (!pGroup->IsVisible() || (pGroup->GetParentTab() != nullptr && !pGroup->GetParentTab()->IsSelectedTab()))
            pPanel->m_rect.SetRectEmpty();
    }
    for (const auto& [pTab, pCategory] : m_tabs)
        pCategory->m_rectTab = pTab->IsVisible() ? pTab->GetRect() : CRect(0, 0, 0, 0);
    if (CMFCRibbonApplicationButton* pButton = m_pBar->GetApplicationButton()) {
        CKitControl* pSystem = m_pRibbon->GetSystemButton();
        pButton->SetRect(pSystem != nullptr && pSystem->IsVisible() ? pSystem->GetRect() : CRect(0, 0, 0, 0));
    }
}

void CKitRibbonFacadeBackEnd::EnsureBuilt()
{
    std::vector<const void*> structure = Structure();
    if (structure == m_structure)
        return;
    // The quick-access commands close the structure: when only they changed
    // (the frame sets them last while it is made), only the quick access
    // bar is made again.
    const size_t nQuick = size_t(m_pBar->GetQuickAccessCommandCount());
    const BOOL bQuickOnly = !m_structure.empty() && structure.size() - nQuick == m_structure.size() - m_nStructureQuick
                            && std::equal(structure.begin(), structure.end() - ptrdiff_t(nQuick), m_structure.begin());
    m_structure = std::move(structure);
    m_nStructureQuick = nQuick;
    if (bQuickOnly) {
        m_pRibbon->LockRibbonRedraw();
        BuildQuickAccess();
        m_pRibbon->UnlockRibbonRedraw();
    } else {
        Rebuild();
    }
}

int CKitRibbonFacadeBackEnd::GetHeight(CMFCRibbonBar& bar)
{
    if (m_pRibbon == nullptr || m_pRibbon->GetSafeHwnd() == nullptr)
        return 0;
    // The content decides the height (groups shown or not): the ribbon is
    // built when first measured, not at every change while the frame is made.
    if (!m_bSyncing) {
        m_bSyncing = TRUE;
        EnsureBuilt();
        SelectActiveTab();
        EnsureTabIcons(m_pRibbon->GetSelectedTab());
        m_bSyncing = FALSE;
    }
    CRect client;
    if (CWnd* pParent = bar.GetParent())
        pParent->GetClientRect(&client);
    return m_pRibbon->CalcDockedSize(std::max(1, int(client.Width())), kDockedMeasure, 0).cy;
}

void CKitRibbonFacadeBackEnd::Layout(CMFCRibbonBar& bar, const CRect& rectClient)
{
    if (m_pRibbon == nullptr || m_pRibbon->GetSafeHwnd() == nullptr)
        return;
    // Placing the ribbon may make the frame place its bars again, which sizes
    // the facade and asks for a layout inside this one: it runs after it.
    if (m_bSyncing) {
        m_bLayoutAgain = TRUE;
        return;
    }
    // A bar the frame has not placed yet shows nothing: the content is built
    // when the frame measures it.
    if (rectClient.IsRectEmpty())
        return;
    // A new look measures otherwise: the ribbon takes it before it is placed.
    const BOOL bNewLook = ApplyLookIfChanged();
    CRect rc = rectClient;
    for (int pass = 0; pass < 3; ++pass) {
        m_bSyncing = TRUE;
        m_bLayoutAgain = FALSE;
        if (Structure() != m_structure) {
            EnsureBuilt();
        } else {
            for (const auto& [pControl, pElement] : m_elements)
                ShowState(const_cast<CKitControl*>(pControl), pElement);
            for (const auto& [pTab, pCategory] : m_tabs)
                pTab->m_strCaption = ControlCaption(pCategory->GetName());
        }
        SelectActiveTab();
        EnsureTabIcons(m_pRibbon->GetSelectedTab());
        // A ribbon already covering the bar (the rectangle given is the
        // bar's client area) is left alone: each tab chosen lays the bar out,
        // and moving a window to where it is still asks the server.
        if (!CoversBar(bar))
            m_pRibbon->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        m_pRibbon->CalcDockedSize(std::max(1, int(rc.Width())), kDockedCommit, 0);
        EnsureGroupIcons(nullptr);
        ReportPlaces();
        m_pRibbon->Invalidate(FALSE);
        m_bSyncing = FALSE;
        if (!m_bLayoutAgain)
            break;
        bar.GetClientRect(&rc);
    }
    // What it drew in the old look is kept no longer (as when the look comes
    // with a repaint).
    if (bNewLook)
        m_pRibbon->Redraw(nullptr, TRUE);
    // The content decides the ribbon's height (groups shown or not, the quick
    // access row): the frame places its bars again when it changed.
    if (!m_bFrameLayout && GetHeight(bar) != rc.Height()) {
        if (CFrameWnd* pFrame = bar.GetParentFrame()) {
            m_bFrameLayout = TRUE;  // once: a frame too small keeps its own height
            pFrame->RecalcLayout();
            m_bFrameLayout = FALSE;
        }
    }
}

void CKitRibbonFacadeBackEnd::Draw(CMFCRibbonBar&, CDC& dc, const CRect& rectClient)
{
    // The ribbon window covers the bar; this shows only before it is placed.
    CMFCVisualManager::GetInstance()->FillBar(&dc, rectClient);
    // A new look repaints the bar: the ribbon takes it too.
    if (ApplyLookIfChanged() && m_pRibbon != nullptr && m_pRibbon->GetSafeHwnd() != nullptr)
        m_pRibbon->Redraw(nullptr, TRUE);
}

BOOL CKitRibbonFacadeBackEnd::CoversBar(CMFCRibbonBar& bar)
{
    if (m_pRibbon == nullptr || m_pRibbon->GetSafeHwnd() == nullptr || !m_pRibbon->IsWindowVisible())
        return FALSE;
    CRect rcRibbon, rcBar;
    m_pRibbon->GetWindowRect(&rcRibbon);
    bar.GetClientRect(&rcBar);
    bar.ClientToScreen(&rcBar);
    return rcRibbon == rcBar;
}

}  // namespace

IMPLEMENT_KIT_CONTROL(CKitFacadeListButton, CKitControlPopup)

void CKitFacadeListButton::OnClick(BOOL bKeyboard, CPoint pt)
{
    auto* pRibbon = dynamic_cast<CFacadeRibbonBar*>(m_pParent);
    if (pRibbon == nullptr || pRibbon->m_pOwner == nullptr || IsCustomizeMode()) {
        CKitControlPopup::OnClick(bKeyboard, pt);
        return;
    }
    if (GetEnabled() == 0)
        return;
    if (m_controlType == ControlTypeSplitButtonPopup) {
        CKitPaintManager* pPaintManager = GetPaintManager();
        const CRect rcFace = pPaintManager != nullptr ? pPaintManager->GetSplitButtonCommandRect(this) : GetRect();
        if (bKeyboard || rcFace.PtInRect(pt)) {
            if (bKeyboard)
                OnExecute();
            else
                PressAndTrack(rcFace);
            return;
        }
    }
    InternalAddRef();  // the command may rebuild the ribbon
    pRibbon->m_pOwner->ShowList(this);
    InternalRelease();
}

namespace {

std::unique_ptr<CRibbonBackEnd> CreateFacadeBackEnd()
{
    return std::make_unique<CKitRibbonFacadeBackEnd>();
}

}  // namespace

void AFXAPI KitInstallRibbonFacadeBackEnd()
{
    AfxSetRibbonBackEndFactory(&CreateFacadeBackEnd);
    // From here on every paint manager makes its ribbon painter when first
    // asked, before any ribbon bar exists (a look may tint it first).
    InstallRibbonPaintManagerFactory();
}

std::unique_ptr<CRibbonBackEnd> AFXAPI KitCreateRibbonFacadeBackEnd()
{
    return CreateFacadeBackEnd();
}

CKitRibbonBar* AFXAPI KitGetFacadeRibbon(const CMFCRibbonBar& bar)
{
    auto it = Adapters().find(&bar);
    return it != Adapters().end() ? it->second->m_pRibbon : nullptr;
}

CKitCommandBarSite* AFXAPI KitGetFacadeRibbonSite(const CMFCRibbonBar& bar)
{
    auto it = Adapters().find(&bar);
    return it != Adapters().end() ? it->second->m_pSite : nullptr;
}

CKitControl* AFXAPI KitGetFacadeControl(const CMFCRibbonBar& bar, const CMFCRibbonBaseElement* pElement)
{
    auto it = Adapters().find(&bar);
    return it != Adapters().end() ? it->second->ControlOf(pElement) : nullptr;
}

void AFXAPI KitSetRibbonLookMapper(PFNKITAPPLYRIBBONLOOK pfnApply)
{
    g_pfnApplyLook = pfnApply != nullptr ? pfnApply : &DefaultApplyLook;
}
