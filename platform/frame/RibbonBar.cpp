// RibbonBar.cpp: the ribbon facade — categories, search, quick access, pointer
// handling, drop-down menus and command updates.
#include "platform/frame/RibbonBar.h"

#include "platform/app/FrameWnd.h"
#include "platform/frame/ContextMenuManager.h"
#include "platform/frame/VisualManager.h"
#include "platform/ui/DC.h"

// Holds the ribbon's categories, quick access copies and pointer state, and leaves measuring,
// placing, drawing and hit testing to the back end. Most changes of content end in RecalcLayout,
// which hands the client rectangle to the back end and repaints where the bar's own drawing shows.
// Pointer messages go through HitTest, and the hit switches the category, opens a popup menu or
// presses an element until the button comes up. Menus are built from the element tree once its
// command state is fresh, and the chosen id is turned back into an element and run. The
// highlighted and pressed elements are raw pointers shared by all these paths, so they must be
// cleared before an element dies.
IMPLEMENT_DYNAMIC(CMFCRibbonBar, CBasePane)

namespace {
// Read only by the bar's constructor: a factory installed later serves bars made after it, while
// an existing bar changes its back end through SetBackEnd.
PFNCREATERIBBONBACKEND g_pfnCreateBackEnd = nullptr;
}  // namespace

void AFXAPI AfxSetRibbonBackEndFactory(PFNCREATERIBBONBACKEND pfnCreate)
{
    g_pfnCreateBackEnd = pfnCreate;
}

PFNCREATERIBBONBACKEND AFXAPI AfxGetRibbonBackEndFactory()
{
    return g_pfnCreateBackEnd;
}

// Zero means not registered yet. The values come from the system at run time, so they cannot serve
// as case labels.
UINT AFX_WM_ON_CHANGE_RIBBON_CATEGORY = 0;
UINT AFX_WM_ON_HIGHLIGHT_RIBBON_LIST_ITEM = 0;

// Each bar's constructor calls this. The zero tests make repeated calls cheap, and a registration
// that failed is tried again by the next bar.
void AFXAPI AfxRegisterRibbonMessages()
{
    if (AFX_WM_ON_CHANGE_RIBBON_CATEGORY == 0)
        AFX_WM_ON_CHANGE_RIBBON_CATEGORY = ::RegisterWindowMessageW(L"AFX_WM_ON_CHANGE_RIBBON_CATEGORY");
    if (AFX_WM_ON_HIGHLIGHT_RIBBON_LIST_ITEM == 0)
        AFX_WM_ON_HIGHLIGHT_RIBBON_LIST_ITEM =
            ::RegisterWindowMessageW(L"AFX_WM_ON_HIGHLIGHT_RIBBON_LIST_ITEM");
}

BEGIN_MESSAGE_MAP(CMFCRibbonBar, CBasePane)
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

namespace {

// Every element of a menu gets its state from the target first.
void UpdateTree(CMFCRibbonBaseElement* pElement, CFrameWnd* pTarget)
{
    // Without a target the elements keep the state they have. TRUE asks for an entry nobody
    // handles to be disabled.
    if (pTarget != nullptr)
        pElement->OnUpdateCmdUI(pTarget, TRUE);
    // Only buttons have sub items; any other element ends the recursion.
    if (auto* pButton = dynamic_cast<CMFCRibbonButton*>(pElement)) {
        for (INT_PTR i = 0; i < pButton->m_arSubItems.GetSize(); ++i)
            UpdateTree(pButton->m_arSubItems[i], pTarget);
    }
}

// Declared ahead because BuildSubMenu and AppendElement call each other, once for each level of
// nesting.
void AppendElement(HMENU hMenu, CMFCRibbonBaseElement* pElement);

// The caller owns the returned menu: AppendElement attaches it to a parent menu, which destroys it
// along with itself, and TrackMenu destroys a top-level one.
HMENU BuildSubMenu(const CArray<CMFCRibbonBaseElement*, CMFCRibbonBaseElement*>& elements)
{
    HMENU hMenu = ::CreatePopupMenu();
    for (INT_PTR i = 0; i < elements.GetSize(); ++i)
        AppendElement(hMenu, elements[i]);
    return hMenu;
}

void AppendElement(HMENU hMenu, CMFCRibbonBaseElement* pElement)
{
    // A hidden button takes its whole sub tree out of the menu, since the recursion starts further
    // down.
    if (!pElement->IsVisible())
        return;
    CString text = pElement->GetText();
    switch (pElement->GetKind()) {
    case RibbonElementKind::Separator:
        ::AppendMenuW(hMenu, MF_SEPARATOR, 0, nullptr);
        return;
    // Greyed and with id 0, so a label can never come back as a choice; RunChosen takes 0 as
    // nothing chosen.
    case RibbonElementKind::Label:
        ::AppendMenuW(hMenu, MF_STRING | MF_GRAYED, 0, text);
        return;
    default:
        break;
    }
    auto* pButton = dynamic_cast<CMFCRibbonButton*>(pElement);
    UINT state = pElement->IsEnabled() ? MF_ENABLED : MF_GRAYED;
    if (pElement->IsChecked())
        state |= MF_CHECKED;
    // For a popup entry the id argument carries the submenu's handle, so the button's own id is
    // not in the menu and only its sub items can be chosen.
    if (pButton != nullptr && pButton->HasSubItems()) {
        ::AppendMenuW(hMenu, MF_POPUP | state, reinterpret_cast<UINT_PTR>(BuildSubMenu(pButton->m_arSubItems)),
            text);
        return;
    }
    ::AppendMenuW(hMenu, MF_STRING | state, pElement->GetID(), text);
}

}  // namespace

// ---- Construction ----------------------------------------------------------------------

CMFCRibbonBar::CMFCRibbonBar(BOOL)
    : m_pBackEnd(g_pfnCreateBackEnd != nullptr ? g_pfnCreateBackEnd() : nullptr), m_pMainCategory(nullptr), m_pMainPanel(nullptr),
      m_pMainButton(nullptr), m_sizeMainButton(0, 0), m_pActiveCategory(nullptr), m_bPrintPreview(TRUE),
      m_bToolTips(TRUE), m_pHighlighted(nullptr), m_pPressed(nullptr), m_bPressedMenuPart(FALSE),
      m_nHighlightedTab(-1), m_bAppButtonHot(FALSE), m_bTracking(FALSE)
{
    // Must come before any SetActiveCategory, which posts one of these ids; a message of value 0
    // would tell the owner nothing.
    AfxRegisterRibbonMessages();
    m_dwStyle = CBRS_TOP;
}

CMFCRibbonBar::~CMFCRibbonBar()
{
    // The quick access elements are copies owned by the bar, so deleting them leaves the
    // categories' elements alone. The back end is a member and goes only after this body, so it
    // can still be told of elements deleted here.
    for (INT_PTR i = 0; i < m_arQuickAccessElements.GetSize(); ++i)
        delete m_arQuickAccessElements[i];
    m_arQuickAccessElements.RemoveAll();
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i)
        delete m_arCategories[i];
    m_arCategories.RemoveAll();
    // The main category is not in m_arCategories and needs its own delete; null is fine if
    // AddMainCategory was never called. The application button is not deleted by the bar.
    delete m_pMainCategory;
}

BOOL CMFCRibbonBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // The CBRS_ bits describe the bar, but Windows would read the same bits as window styles. They
    // are kept in m_dwStyle and masked out of windowStyle below.
    m_dwStyle = (dwStyle & CBRS_ALL) | CBRS_TOP;
    LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW));
    DWORD windowStyle = (dwStyle & ~CBRS_ALL) | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (!CWnd::CreateEx(0, lpszClass, L"", windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    // Told only once the window exists, so that a back end can make its own window inside it.
    if (m_pBackEnd)
        m_pBackEnd->OnCreate(*this);
    return TRUE;
}

// Takes ownership of the new back end. Null is ignored and the present one stays.
void CMFCRibbonBar::SetBackEnd(std::unique_ptr<CRibbonBackEnd> pBackEnd)
{
    if (!pBackEnd)
        return;
    // The old back end must let go of the window before the assignment below destroys it.
    if (m_pBackEnd && GetSafeHwnd() != nullptr)
        m_pBackEnd->OnDestroy(*this);
    m_pBackEnd = std::move(pBackEnd);
    // Before Create there is no window to announce; Create then makes this call itself, so a back
    // end hears of the window once either way.
    if (GetSafeHwnd() != nullptr)
        m_pBackEnd->OnCreate(*this);
    RecalcLayout();
}

void CMFCRibbonBar::OnDestroy()
{
    // Comes before the base class handling, while the window and its children still exist for the
    // back end to clean up.
    if (m_pBackEnd)
        m_pBackEnd->OnDestroy(*this);
    CBasePane::OnDestroy();
}

// ---- Application button ----------------------------------------------------------------

void CMFCRibbonBar::SetApplicationButton(CMFCRibbonApplicationButton* pButton, CSize sizeButton)
{
    m_pMainButton = pButton;
    m_sizeMainButton = sizeButton;
    // Null is accepted and takes the button away; OnLButtonDown then uses an empty rectangle to
    // place the menu.
    if (pButton != nullptr)
        pButton->m_pParentWnd = this;
    RecalcLayout();
}

CMFCRibbonMainPanel* CMFCRibbonBar::AddMainCategory(LPCTSTR lpszName, UINT uiSmallImagesResID,
                                                    UINT uiLargeImagesResID, CSize sizeSmallImage,
                                                    CSize sizeLargeImage)
{
    // Only the first call creates anything; later calls ignore their arguments and return the same
    // panel. The category stays out of m_arCategories, so it has no index and cannot become the
    // active one.
    if (m_pMainCategory == nullptr) {
        m_pMainCategory = new CMFCRibbonCategory(this, lpszName, uiSmallImagesResID, uiLargeImagesResID,
            sizeSmallImage, sizeLargeImage);
        // The cast relies on AddPanel making an object of the runtime class passed to it.
        m_pMainPanel = static_cast<CMFCRibbonMainPanel*>(
            m_pMainCategory->AddPanel(lpszName, nullptr, RUNTIME_CLASS(CMFCRibbonMainPanel)));
    }
    return m_pMainPanel;
}

// ---- Categories ------------------------------------------------------------------------

CMFCRibbonCategory* CMFCRibbonBar::AddCategory(LPCTSTR lpszName, UINT uiSmallImagesResID,
                                               UINT uiLargeImagesResID, CSize sizeSmallImage,
                                               CSize sizeLargeImage, int nInsertAt, CRuntimeClass* pRTI)
{
    CMFCRibbonCategory* pCategory = nullptr;
    if (pRTI != nullptr)
        pCategory = dynamic_cast<CMFCRibbonCategory*>(pRTI->CreateObject());
    if (pCategory == nullptr) {
        pCategory = new CMFCRibbonCategory(this, lpszName, uiSmallImagesResID, uiLargeImagesResID,
            sizeSmallImage, sizeLargeImage);
    }
    // An index equal to the size is still valid and inserts at the end. With 3 categories, 3 goes
    // to InsertAt, while -1 and 4 are appended by Add.
    if (nInsertAt < 0 || nInsertAt > m_arCategories.GetSize())
        m_arCategories.Add(pCategory);
    else
        m_arCategories.InsertAt(nInsertAt, pCategory);
    // The first category shows from the start, without telling anybody.
    if (m_pActiveCategory == nullptr)
        m_pActiveCategory = pCategory;
    // Nothing is laid out here, so a caller can add many categories and call RecalcLayout once.
    return pCategory;
}

// Any index is allowed, and one out of range gives null. OnLButtonDown relies on this when it
// passes on a hit's category, which is -1 by default.
CMFCRibbonCategory* CMFCRibbonBar::GetCategory(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_arCategories.GetSize() ? m_arCategories[nIndex] : nullptr;
}

// Compares pointers without following them, so it can test whether a category belongs to this bar
// before anything in it is read.
int CMFCRibbonBar::GetCategoryIndex(const CMFCRibbonCategory* pCategory) const
{
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i) {
        if (m_arCategories[i] == pCategory)
            return int(i);
    }
    return -1;
}

BOOL CMFCRibbonBar::RemoveCategory(int nIndex)
{
    CMFCRibbonCategory* pCategory = GetCategory(nIndex);
    if (pCategory == nullptr)
        return FALSE;
    // The category leaves the array and stops being the active one before it is deleted, so the
    // layout below never meets a dead pointer.
    m_arCategories.RemoveAt(nIndex);
    if (m_pActiveCategory == pCategory)
        m_pActiveCategory = m_arCategories.IsEmpty() ? nullptr : m_arCategories[0];
    // Either pointer may lead into the category about to be deleted, so both are dropped without
    // looking.
    m_pHighlighted = m_pPressed = nullptr;
    delete pCategory;
    RecalcLayout();
    return TRUE;
}

void CMFCRibbonBar::ShowCategory(int nIndex, BOOL bShow)
{
    CMFCRibbonCategory* pCategory = GetCategory(nIndex);
    if (pCategory == nullptr)
        return;
    pCategory->m_bIsVisible = bShow;
    // Hiding the active category passes the role to the first visible one: with 0 hidden and 1
    // active, hiding 1 activates 2. If none is visible, the active category stays null. Unlike
    // SetActiveCategory, this posts no message.
    if (!bShow && m_pActiveCategory == pCategory) {
        m_pActiveCategory = nullptr;
        for (INT_PTR i = 0; i < m_arCategories.GetSize() && m_pActiveCategory == nullptr; ++i) {
            if (m_arCategories[i]->IsVisible())
                m_pActiveCategory = m_arCategories[i];
        }
    }
    RecalcLayout();
}

// Can be smaller than the number of categories, so it is no upper bound for the indexes
// GetCategory takes, which count hidden ones too.
int CMFCRibbonBar::GetVisibleCategoryCount() const
{
    int count = 0;
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i)
        count += m_arCategories[i]->IsVisible() ? 1 : 0;
    return count;
}

BOOL CMFCRibbonBar::SetActiveCategory(CMFCRibbonCategory* pCategory, BOOL)
{
    // Membership is checked before IsVisible, so a pointer that is not one of the bar's categories
    // is refused without being followed.
    if (pCategory == nullptr || GetCategoryIndex(pCategory) < 0 || !pCategory->IsVisible())
        return FALSE;
    // Choosing the active category again succeeds but neither lays out nor notifies.
    if (pCategory == m_pActiveCategory)
        return TRUE;
    m_pActiveCategory = pCategory;
    // Both point at elements of the category that is leaving the screen.
    m_pHighlighted = m_pPressed = nullptr;
    RecalcLayout();
    // The message goes to the owner, or to the parent if there is none. It is posted, so the
    // handler runs after this call has returned, with the bar's pointer in lParam.
    CWnd* pOwner = GetOwner();
    if (pOwner == nullptr)
        pOwner = GetParent();
    if (pOwner != nullptr)
        pOwner->PostMessage(AFX_WM_ON_CHANGE_RIBBON_CATEGORY, 0, reinterpret_cast<LPARAM>(this));
    return TRUE;
}

// ---- Search ---------------------------------------------------------------------------------

CMFCRibbonBaseElement* CMFCRibbonBar::FindByID(UINT uiCmdID, BOOL bVisibleOnly, BOOL bExcludeQAT) const
{
    // The first match wins, and quick access comes last, so an id that sits both on a tab and in
    // quick access gives the tab's element and not its copy.
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i) {
        CMFCRibbonCategory* pCategory = m_arCategories[i];
        if (bVisibleOnly && !pCategory->IsVisible())
            continue;
        if (CMFCRibbonBaseElement* pFound = pCategory->FindByID(uiCmdID, bVisibleOnly))
            return pFound;
    }
    if (m_pMainCategory != nullptr) {
        if (CMFCRibbonBaseElement* pFound = m_pMainCategory->FindByID(uiCmdID, bVisibleOnly))
            return pFound;
        if (m_pMainPanel != nullptr) {
            // The bottom entries are a list of their own beside the panel's elements, so they are
            // searched separately, as in ShowApplicationMenu.
            for (INT_PTR i = 0; i < m_pMainPanel->m_arBottom.GetSize(); ++i) {
                if (CMFCRibbonBaseElement* pFound = m_pMainPanel->m_arBottom[i]->FindByID(uiCmdID, bVisibleOnly))
                    return pFound;
            }
        }
    }
    if (!bExcludeQAT) {
        for (INT_PTR i = 0; i < m_arQuickAccessElements.GetSize(); ++i) {
            if (CMFCRibbonBaseElement* pFound = m_arQuickAccessElements[i]->FindByID(uiCmdID, bVisibleOnly))
                return pFound;
        }
    }
    return nullptr;
}

// ---- Quick access --------------------------------------------------------------------------

void CMFCRibbonBar::SetQuickAccessCommands(const CList<UINT, UINT>& lstCommands, BOOL bRecalcLayout)
{
    for (INT_PTR i = 0; i < m_arQuickAccessElements.GetSize(); ++i)
        delete m_arQuickAccessElements[i];
    m_arQuickAccessElements.RemoveAll();
    m_arQuickAccess.RemoveAll();
    for (POSITION pos = lstCommands.GetHeadPosition(); pos != nullptr;) {
        UINT nID = lstCommands.GetNext(pos);
        // Searches hidden categories too, but not quick access, so a copy is never made from
        // another copy. An unknown id is skipped in both arrays, which keeps them parallel: 10,
        // 99, 20 with 99 unknown leaves 10, 20.
        CMFCRibbonBaseElement* pSource = FindByID(nID, FALSE, TRUE);
        if (pSource == nullptr)
            continue;
        auto* pSourceButton = dynamic_cast<CMFCRibbonButton*>(pSource);
        // Only the id, text and icon are handed over. Sub items are not, so the copy acts as a
        // plain command even if its source opens a list.
        auto* pCopy = new CMFCRibbonButton(nID, pSource->GetText(),
            pSourceButton != nullptr ? pSourceButton->GetIcon(FALSE) : nullptr);
        pCopy->m_pParentWnd = this;
        m_arQuickAccess.Add(nID);
        m_arQuickAccessElements.Add(pCopy);
    }
    // A caller that passes FALSE must lay out later, as the new copies have not been placed yet.
    if (bRecalcLayout)
        RecalcLayout();
}

void CMFCRibbonBar::GetQuickAccessCommands(CList<UINT, UINT>& lstCommands) const
{
    // Replaces the caller's list with the ids that were accepted, in their order; ids skipped by
    // SetQuickAccessCommands do not come back.
    lstCommands.RemoveAll();
    for (INT_PTR i = 0; i < m_arQuickAccess.GetSize(); ++i)
        lstCommands.AddTail(m_arQuickAccess[i]);
}

// ---- Layout ------------------------------------------------------------------------------------

void CMFCRibbonBar::RecalcLayout()
{
    // Lets the content be filled in before Create; the layout is then made when the window gets
    // its size.
    if (GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    if (m_pBackEnd)
        m_pBackEnd->Layout(*this, client);
    // Under a back end's window that covers the bar nothing drawn here
    // shows, and the layout has taken the look the paint would: the bar's
    // paint would only ask the window server (each ribbon tab chosen lays
    // the bar out).
    if (!m_pBackEnd || !m_pBackEnd->CoversBar(*this))
        Invalidate(FALSE);
}

void CMFCRibbonBar::EnableToolTips(BOOL bEnable, BOOL)
{
    m_bToolTips = bEnable;
}

CSize CMFCRibbonBar::CalcFixedLayout(BOOL, BOOL)
{
    // Only the height means anything; the width is reported as 0 and the arguments do not matter.
    return CSize(0, m_pBackEnd ? m_pBackEnd->GetHeight(*this) : 0);
}

void CMFCRibbonBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    // Only the active category is refreshed on this pass. Elements on other tabs keep their old
    // state until their category is active.
    if (m_pActiveCategory != nullptr) {
        for (INT_PTR p = 0; p < m_pActiveCategory->m_arPanels.GetSize(); ++p) {
            CMFCRibbonPanel* pPanel = m_pActiveCategory->m_arPanels[p];
            for (INT_PTR e = 0; e < pPanel->m_arElements.GetSize(); ++e)
                UpdateElement(pPanel->m_arElements[e], pTarget, bDisableIfNoHndler);
        }
    }
    // The copies have a state of their own and need updating even when their source has just been
    // updated.
    for (INT_PTR i = 0; i < m_arQuickAccessElements.GetSize(); ++i)
        UpdateElement(m_arQuickAccessElements[i], pTarget, bDisableIfNoHndler);
    // Called once after all updates, so the back end can show the changes together.
    if (m_pBackEnd)
        m_pBackEnd->OnCommandStateChanged(*this);
}

void CMFCRibbonBar::UpdateElement(CMFCRibbonBaseElement* pElement, CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    // A button that only opens its list has no command of its own.
    auto* pButton = dynamic_cast<CMFCRibbonButton*>(pElement);
    // Without this test such a button would be disabled for lack of a handler and its list could
    // no longer be opened. One with a default command is updated like any other.
    if (pButton != nullptr && pButton->HasSubItems() && !pButton->IsDefaultCommand())
        return;
    pElement->OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
}

// Has to run before the element's memory goes. Otherwise the next pointer move would write to a
// dead element through m_pHighlighted.
void CMFCRibbonBar::OnElementDeleted(CMFCRibbonBaseElement* pElement)
{
    if (m_pHighlighted == pElement)
        m_pHighlighted = nullptr;
    if (m_pPressed == pElement)
        m_pPressed = nullptr;
    if (m_pBackEnd)
        m_pBackEnd->OnElementDeleted(*this, pElement);
}

// Must be called while the panel's elements are still alive, because the test asks them for their
// parent panel.
void CMFCRibbonBar::OnPanelDeleted(CMFCRibbonPanel* pPanel)
{
    // Its elements are about to go too: forget any pointer state within.
    if ((m_pHighlighted != nullptr && m_pHighlighted->GetParentPanel() == pPanel)
        || (m_pPressed != nullptr && m_pPressed->GetParentPanel() == pPanel))
        m_pHighlighted = m_pPressed = nullptr;
}

// ---- Painting --------------------------------------------------------------------------------

void CMFCRibbonBar::OnPaint()
{
    // Needed even if nothing gets drawn: it validates the update region, and without that Windows
    // would keep sending WM_PAINT.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Under a back end's window that covers it nothing drawn here shows: no
    // picture of the bar's size is made for it (the back end still hears of
    // the paint).
    if (m_pBackEnd && m_pBackEnd->CoversBar(*this)) {
        m_pBackEnd->Draw(*this, dc, client);
        return;
    }
    // Drawn off screen: the ribbon is repainted on every pointer move.
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    // Made from the window's DC, since a new memory DC holds a monochrome bitmap and would give
    // another one. The size is at least 1 by 1 for an empty client area.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(dc.m_hDC, std::max(1, int(client.Width())),
        std::max(1, int(client.Height())));
    // Kept to be selected back at the end, because a bitmap cannot be deleted while it is selected
    // into a DC.
    HGDIOBJ oldBitmap = ::SelectObject(memory.m_hDC, hBitmap);
    if (m_pBackEnd)
        m_pBackEnd->Draw(*this, memory, client);
    else
        CMFCVisualManager::GetInstance()->FillBar(&memory, client);
    ::BitBlt(dc.m_hDC, 0, 0, client.Width(), client.Height(), memory.m_hDC, 0, 0, SRCCOPY);
    ::SelectObject(memory.m_hDC, oldBitmap);
    ::DeleteObject(hBitmap);
}

BOOL CMFCRibbonBar::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased: OnPaint covers the whole client area, and erasing first
    // would flicker.
    return TRUE;
}

void CMFCRibbonBar::OnSize(UINT nType, int cx, int cy)
{
    CBasePane::OnSize(nType, cx, cy);
    RecalcLayout();
}

// ---- Pointer -----------------------------------------------------------------------------------

void CMFCRibbonBar::SetHighlighted(CMFCRibbonBaseElement* pElement, int nTab, BOOL bAppButton)
{
    // Moves within the same element or tab stop here, so they cause no repaint.
    if (pElement == m_pHighlighted && nTab == m_nHighlightedTab && bAppButton == m_bAppButtonHot)
        return;
    // The old flag is cleared before the new one is set, so an element that stays highlighted
    // while the tab or button state changes ends up with TRUE.
    if (m_pHighlighted != nullptr)
        m_pHighlighted->m_bIsHighlighted = FALSE;
    m_pHighlighted = pElement;
    if (pElement != nullptr)
        pElement->m_bIsHighlighted = TRUE;
    m_nHighlightedTab = nTab;
    m_bAppButtonHot = bAppButton;
    Invalidate(FALSE);
}

void CMFCRibbonBar::OnMouseMove(UINT nFlags, CPoint point)
{
    CBasePane::OnMouseMove(nFlags, point);
    // A leave request serves once, so OnMouseLeave resets the flag and the next move asks again.
    // If the request fails, the flag stays FALSE and the next move retries.
    if (!m_bTracking) {
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_hWnd, 0};
        m_bTracking = ::TrackMouseEvent(&track);
    }
    // Without a back end the default hit is Nothing, which clears the highlight.
    CRibbonHit hit = m_pBackEnd ? m_pBackEnd->HitTest(*this, point) : CRibbonHit();
    CMFCRibbonBaseElement* pElement = hit.kind == CRibbonHit::Element || hit.kind == CRibbonHit::ElementMenu
            || hit.kind == CRibbonHit::QuickAccess
        ? hit.pElement
        : nullptr;
    SetHighlighted(pElement, hit.kind == CRibbonHit::CategoryTab ? hit.nCategory : -1,
        hit.kind == CRibbonHit::ApplicationButton);
}

void CMFCRibbonBar::OnMouseLeave()
{
    m_bTracking = FALSE;
    // A pressed element keeps its highlight while the pointer is outside.
    if (m_pPressed == nullptr)
        SetHighlighted(nullptr, -1, FALSE);
}

void CMFCRibbonBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    CBasePane::OnLButtonDown(nFlags, point);
    CRibbonHit hit = m_pBackEnd ? m_pBackEnd->HitTest(*this, point) : CRibbonHit();
    switch (hit.kind) {
    case CRibbonHit::CategoryTab:
        // Tabs switch as the button goes down. An index without a category gives null, which
        // SetActiveCategory refuses.
        SetActiveCategory(GetCategory(hit.nCategory));
        return;
    case CRibbonHit::ApplicationButton: {
        CRect rect = m_pMainButton != nullptr ? m_pMainButton->GetRect() : CRect(0, 0, 0, 0);
        CPoint below(rect.left, rect.bottom);
        ClientToScreen(&below);
        ShowApplicationMenu(below);
        return;
    }
    case CRibbonHit::CollapsedPanel: {
        // For this kind of hit the back end must have filled in pPanel; it is used here without a
        // test.
        CPoint below(hit.pPanel->m_rect.left, hit.pPanel->m_rect.bottom);
        ClientToScreen(&below);
        ShowPanelMenu(hit.pPanel, below);
        return;
    }
    case CRibbonHit::Element:
    case CRibbonHit::ElementMenu:
    case CRibbonHit::QuickAccess:
        break;
    default:
        return;
    }
    if (hit.pElement == nullptr || !hit.pElement->IsEnabled()
        || hit.pElement->GetKind() == RibbonElementKind::Label
        || hit.pElement->GetKind() == RibbonElementKind::Separator)
        return;
    if (hit.kind == CRibbonHit::ElementMenu) {
        // The list opens as the button goes down, as menus do.
        hit.pElement->m_bIsPressed = TRUE;
        m_pPressed = hit.pElement;
        Invalidate(FALSE);
        // Paints the pressed look at once, because the menu runs its own message loop before this
        // handler returns.
        UpdateWindow();
        CRect rect = hit.pElement->GetRect();
        CPoint below(rect.left, rect.bottom);
        ClientToScreen(&below);
        CMFCRibbonBaseElement* pElement = hit.pElement;
        ShowElementMenu(pElement, below);
        // The menu or its command may have deleted the element. OnElementDeleted then cleared
        // m_pPressed, so pElement may be touched only if the two still match.
        if (m_pPressed == pElement)
            pElement->m_bIsPressed = FALSE;
        m_pPressed = nullptr;
        Invalidate(FALSE);
        return;
    }
    m_pPressed = hit.pElement;
    m_pPressed->m_bIsPressed = TRUE;
    // With the capture the button-up arrives even outside the bar, so a press always finds its end
    // in OnLButtonUp or OnCaptureChanged.
    SetCapture();
    Invalidate(FALSE);
}

void CMFCRibbonBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    CBasePane::OnLButtonUp(nFlags, point);
    CMFCRibbonBaseElement* pPressed = m_pPressed;
    if (pPressed == nullptr)
        return;
    // The press is ended before the capture is released, because ReleaseCapture sends
    // WM_CAPTURECHANGED at once and OnCaptureChanged would otherwise treat it as a cancelled
    // press.
    pPressed->m_bIsPressed = FALSE;
    m_pPressed = nullptr;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    Invalidate(FALSE);
    CRibbonHit hit = m_pBackEnd ? m_pBackEnd->HitTest(*this, point) : CRibbonHit();
    // The command runs only if the button comes up over the element it went down on; letting go
    // elsewhere cancels. It is the last step, since the command may delete the element.
    if (hit.pElement == pPressed)
        ClickElement(pPressed, point, hit.kind == CRibbonHit::ElementMenu);
}

void CMFCRibbonBar::OnCaptureChanged(CWnd* pWnd)
{
    // Losing the capture to something else cancels the press without running the command.
    if (m_pPressed != nullptr && pWnd != this) {
        m_pPressed->m_bIsPressed = FALSE;
        m_pPressed = nullptr;
        Invalidate(FALSE);
    }
    CBasePane::OnCaptureChanged(pWnd);
}

void CMFCRibbonBar::ClickElement(CMFCRibbonBaseElement* pElement, CPoint, BOOL)
{
    pElement->NotifyCommand();
}

// ---- Menus ---------------------------------------------------------------------------------------

UINT CMFCRibbonBar::TrackMenu(HMENU hMenu, CPoint ptScreen)
{
    // Takes over hMenu and destroys it with all its submenus, so callers keep only the id. The
    // choice comes back as the return value, and callers run it themselves.
    UINT nID = AfxTrackPopupMenu(hMenu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, ptScreen.x,
        ptScreen.y, m_hWnd);
    ::DestroyMenu(hMenu);
    return nID;
}

namespace {

// Prefers the owner if it is a frame, else the frame above the bar. The result may be null, and
// UpdateTree then leaves the states alone.
CFrameWnd* CommandTarget(CWnd* pBar)
{
    CWnd* pOwner = pBar->GetOwner();
    if (pOwner != nullptr && pOwner->IsFrameWnd())
        return static_cast<CFrameWnd*>(pOwner);
    return pBar->GetParentFrame();
}

// Runs the chosen entry: the element with the id among those offered.
void RunChosen(CWnd* pBar, UINT nID, CMFCRibbonBaseElement* pFound)
{
    if (nID == 0)
        return;
    if (pFound != nullptr) {
        pFound->NotifyCommand();
        return;
    }
    // An id without an element is posted as an ordinary menu command: id 100 gives a wParam of 100
    // with a zero high word, and lParam is 0.
    CWnd* pTarget = pBar->GetOwner() != nullptr ? pBar->GetOwner() : pBar->GetParent();
    if (pTarget != nullptr)
        pTarget->PostMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
}

}  // namespace

UINT CMFCRibbonBar::ShowElementMenu(CMFCRibbonBaseElement* pElement, CPoint ptScreen)
{
    auto* pButton = dynamic_cast<CMFCRibbonButton*>(pElement);
    if (pButton == nullptr || !pButton->HasSubItems())
        return 0;
    // States are refreshed before the menu is built, because AppendElement reads them only once,
    // as it adds each entry.
    for (INT_PTR i = 0; i < pButton->m_arSubItems.GetSize(); ++i)
        UpdateTree(pButton->m_arSubItems[i], CommandTarget(this));
    UINT nID = TrackMenu(BuildSubMenu(pButton->m_arSubItems), ptScreen);
    CMFCRibbonBaseElement* pFound = nullptr;
    // Searches only the visible items of this list, so an element with the same id elsewhere in
    // the ribbon is not run. Id 0 means no choice and skips the search.
    for (INT_PTR i = 0; i < pButton->m_arSubItems.GetSize() && pFound == nullptr && nID != 0; ++i)
        pFound = pButton->m_arSubItems[i]->FindByID(nID, TRUE);
    RunChosen(this, nID, pFound);
    return nID;
}

UINT CMFCRibbonBar::ShowPanelMenu(CMFCRibbonPanel* pPanel, CPoint ptScreen)
{
    if (pPanel == nullptr)
        return 0;
    for (INT_PTR i = 0; i < pPanel->m_arElements.GetSize(); ++i)
        UpdateTree(pPanel->m_arElements[i], CommandTarget(this));
    UINT nID = TrackMenu(BuildSubMenu(pPanel->m_arElements), ptScreen);
    // The lookup stays within this panel for the same reason as in ShowElementMenu.
    RunChosen(this, nID, nID != 0 ? pPanel->FindByID(nID, TRUE) : nullptr);
    return nID;
}

UINT CMFCRibbonBar::ShowApplicationMenu(CPoint ptScreen)
{
    // AddMainCategory sets the main panel together with the main category, so this test covers the
    // use of both below.
    if (m_pMainPanel == nullptr)
        return 0;
    CFrameWnd* pTarget = CommandTarget(this);
    HMENU hMenu = ::CreatePopupMenu();
    for (INT_PTR i = 0; i < m_pMainPanel->m_arElements.GetSize(); ++i) {
        UpdateTree(m_pMainPanel->m_arElements[i], pTarget);
        AppendElement(hMenu, m_pMainPanel->m_arElements[i]);
    }
    if (CMFCRibbonRecentFilesList* pRecent = m_pMainPanel->GetRecentFilesList()) {
        // Fills the list before its sub items are read. These are not passed through UpdateTree
        // and appear in the state they have after filling.
        pRecent->FillList();
        ::AppendMenuW(hMenu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(hMenu, MF_STRING | MF_GRAYED, 0, pRecent->GetText());
        for (INT_PTR i = 0; i < pRecent->m_arSubItems.GetSize(); ++i)
            AppendElement(hMenu, pRecent->m_arSubItems[i]);
    }
    // No separator without bottom entries, so the menu does not end in a bare line.
    if (!m_pMainPanel->m_arBottom.IsEmpty())
        ::AppendMenuW(hMenu, MF_SEPARATOR, 0, nullptr);
    for (INT_PTR i = 0; i < m_pMainPanel->m_arBottom.GetSize(); ++i) {
        UpdateTree(m_pMainPanel->m_arBottom[i], pTarget);
        AppendElement(hMenu, m_pMainPanel->m_arBottom[i]);
    }
    UINT nID = TrackMenu(hMenu, ptScreen);
    // Only an entry of the menu itself runs (the same id may sit on a tab).
    CMFCRibbonBaseElement* pFound = nID != 0 ? m_pMainCategory->FindByID(nID, TRUE) : nullptr;
    // The bottom entries and then the recent files are tried only while nothing has been found, so
    // an entry of the main category wins over a later one with the same id.
    for (INT_PTR i = 0; i < m_pMainPanel->m_arBottom.GetSize() && pFound == nullptr && nID != 0; ++i)
        pFound = m_pMainPanel->m_arBottom[i]->FindByID(nID, TRUE);
    if (pFound == nullptr && m_pMainPanel->GetRecentFilesList() != nullptr)
        pFound = m_pMainPanel->GetRecentFilesList()->FindByID(nID, TRUE);
    // For id 0 this returns before looking at pFound, so a dismissed menu runs nothing whatever
    // the last search gave.
    RunChosen(this, nID, pFound);
    return nID;
}
