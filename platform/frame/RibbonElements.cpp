// RibbonElements.cpp: the ribbon's element model — ownership, search, command
// sending and update handlers of elements, panels and categories.
#include "platform/frame/RibbonElements.h"

#include "platform/app/FrameWnd.h"
#include "platform/app/WinApp.h"
#include "platform/core/Resources.h"
#include "platform/frame/RibbonBar.h"

#include <algorithm>

// Implements the ribbon's tree: a category owns panels, a panel owns elements, and a button owns
// the elements of its menu. Parent pointers lead back up, and through them an element finds the
// window it belongs to. A click travels up as a posted WM_COMMAND, and the element's state comes
// back through the update handlers, with a redraw when something changed. Searches by id go down
// the tree and return the first match. The bar holds plain pointers into the tree, so destructors
// report to it while their parents still exist. Strips and loader icons are fetched on first use.
IMPLEMENT_DYNAMIC(CMFCRibbonBaseElement, CObject)
IMPLEMENT_DYNAMIC(CMFCRibbonButton, CMFCRibbonBaseElement)
IMPLEMENT_DYNAMIC(CMFCRibbonCheckBox, CMFCRibbonBaseElement)
IMPLEMENT_DYNAMIC(CMFCRibbonLabel, CMFCRibbonBaseElement)
IMPLEMENT_DYNAMIC(CMFCRibbonSeparator, CMFCRibbonBaseElement)
IMPLEMENT_DYNAMIC(CMFCRibbonSlider, CMFCRibbonBaseElement)
IMPLEMENT_DYNAMIC(CMFCRibbonStatusBarPane, CMFCRibbonButton)
IMPLEMENT_DYNAMIC(CMFCRibbonRecentFilesList, CMFCRibbonButton)
IMPLEMENT_DYNCREATE(CMFCRibbonPanel, CObject)
IMPLEMENT_DYNAMIC(CMFCRibbonMainPanelButton, CMFCRibbonButton)
IMPLEMENT_DYNCREATE(CMFCRibbonMainPanel, CMFCRibbonPanel)
IMPLEMENT_DYNAMIC(CMFCRibbonCategory, CObject)
IMPLEMENT_DYNAMIC(CMFCRibbonApplicationButton, CMFCRibbonButton)

namespace {

// The array is emptied after the loop, so nothing that an element's destructor calls may read it.
void DeleteAll(CArray<CMFCRibbonBaseElement*, CMFCRibbonBaseElement*>& elements)
{
    for (INT_PTR i = 0; i < elements.GetSize(); ++i)
        delete elements[i];
    elements.RemoveAll();
}

// "keys\nmenu keys": the menu's letters follow the line break, unless the
// element was given its menu keys apart.
CString MenuKeysOf(const CString& strKeys, const CString& strMenuKeys)
{
    // With keys "F\nX" the menu keys are "X", but "Q" if "Q" was given apart. Keys without a line
    // break leave them empty.
    const int nBreak = strKeys.Find(L'\n');
    return !strMenuKeys.IsEmpty() || nBreak < 0 ? strMenuKeys : strKeys.Mid(nBreak + 1);
}

}  // namespace

// ---- CMFCRibbonBaseElement ----------------------------------------------------------

CMFCRibbonBaseElement::CMFCRibbonBaseElement()
    : m_nID(0), m_bIsEnabled(TRUE), m_bIsChecked(FALSE), m_bIsVisible(TRUE),
      m_bIsHighlighted(FALSE), m_bIsPressed(FALSE), m_rect(0, 0, 0, 0), m_pParentPanel(nullptr),
      m_pParentElement(nullptr), m_pParentWnd(nullptr), m_pRibbonBar(nullptr)
{
}

// The parents must still be alive here, because the way to the bar leads through them. The derived
// part of the element is already gone, so the bar may compare the pointer but not use the element.
CMFCRibbonBaseElement::~CMFCRibbonBaseElement()
{
    // The bar must not keep pointing at a deleted element.
    if (CWnd* pWnd = GetParentWnd()) {
        // The parent window need not be a ribbon bar; another kind of window is not told.
        if (auto* pBar = dynamic_cast<CMFCRibbonBar*>(pWnd))
            pBar->OnElementDeleted(this);
    }
}

// A null argument clears that key text.
void CMFCRibbonBaseElement::SetKeys(LPCTSTR lpszKeys, LPCTSTR lpszMenuKeys)
{
    m_strKeys = lpszKeys != nullptr ? lpszKeys : L"";
    m_strMenuKeys = lpszMenuKeys != nullptr ? lpszMenuKeys : L"";
}

// Takes the part before the line break, falls back to the menu keys when that is empty, and turns
// the result into capitals: "h\nx" gives "H" and "\nab" gives "AB".
CString AfxRibbonKeyTip(const CString& strKeys, const CString& strMenuKeys)
{
    const int nBreak = strKeys.Find(L'\n');
    CString strTip = nBreak < 0 ? strKeys : strKeys.Left(nBreak);
    if (strTip.IsEmpty())
        strTip = MenuKeysOf(strKeys, strMenuKeys);
    strTip.MakeUpper();
    return strTip;
}

CString CMFCRibbonBaseElement::GetMenuKeys() const
{
    return MenuKeysOf(m_strKeys, m_strMenuKeys);
}

CString CMFCRibbonBaseElement::GetKeyTip() const
{
    return AfxRibbonKeyTip(m_strKeys, m_strMenuKeys);
}

// An entry of a menu has no panel of its own, so the search climbs from element to element until
// one sits on a panel. Gives null for an element that is not attached.
CMFCRibbonCategory* CMFCRibbonBaseElement::GetParentCategory() const
{
    if (m_pParentPanel != nullptr)
        return m_pParentPanel->GetParentCategory();
    return m_pParentElement != nullptr ? m_pParentElement->GetParentCategory() : nullptr;
}

// A window set on the element itself goes first, then the parent element's, then the bar of the
// category. Null means the element is not attached to a window yet.
CWnd* CMFCRibbonBaseElement::GetParentWnd() const
{
    if (m_pParentWnd != nullptr)
        return m_pParentWnd;
    if (m_pParentElement != nullptr)
        return m_pParentElement->GetParentWnd();
    CMFCRibbonCategory* pCategory = GetParentCategory();
    return pCategory != nullptr ? pCategory->GetParentRibbonBar() : nullptr;
}

// An id of 0 finds nothing, because elements without a command carry it.
CMFCRibbonBaseElement* CMFCRibbonBaseElement::FindByID(UINT uiCmdID, BOOL bVisibleOnly)
{
    if (bVisibleOnly && !m_bIsVisible)
        return nullptr;
    return m_nID == uiCmdID && uiCmdID != 0 ? this : nullptr;
}

// TRUE means that the message was posted, not that a handler took it. Disabled elements, ids 0 and
// -1, and a bar without a window send nothing.
BOOL CMFCRibbonBaseElement::NotifyCommand()
{
    if (!m_bIsEnabled || m_nID == 0 || m_nID == UINT(-1))
        return FALSE;
    CWnd* pBar = GetParentWnd();
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return FALSE;
    // The owner takes the commands; the parent window stands in when there is none.
    CWnd* pTarget = pBar->GetOwner();
    if (pTarget == nullptr)
        pTarget = pBar->GetParent();
    if (pTarget == nullptr)
        return FALSE;
    // Posted: the handler may open a modal dialog, which must not run inside
    // the bar's mouse handling.
    return pTarget->PostMessage(WM_COMMAND, MAKEWPARAM(m_nID, 0), 0);
}

// The handler called by DoUpdate writes straight into this element through CRibbonCmdUI, which
// notes whether a value really differed. Since this runs again at idle time, repainting without
// that test would redraw the ribbon over and over.
void CMFCRibbonBaseElement::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    if (m_nID == 0 || m_nID == UINT(-1) || pTarget == nullptr)
        return;
    CRibbonCmdUI state;
    state.m_nID = m_nID;
    state.m_pOther = this;
    state.m_pUpdated = this;
    state.DoUpdate(pTarget, bDisableIfNoHndler);
    if (state.m_bChanged)
        Redraw();
}

void CMFCRibbonBaseElement::Redraw()
{
    CWnd* pWnd = GetParentWnd();
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return;
    // An element without a place yet cannot name the area to repaint, so the whole window is
    // invalidated.
    if (m_rect.IsRectEmpty())
        pWnd->Invalidate(FALSE);
    else
        pWnd->InvalidateRect(&m_rect, FALSE);
}

// ---- CRibbonCmdUI ---------------------------------------------------------------------

void CRibbonCmdUI::Enable(BOOL bOn)
{
    // Set even when the state stays the same: it records that a handler has decided, while
    // m_bChanged records a difference.
    m_bEnableChanged = TRUE;
    // The argument is reduced to 0 or 1 before comparing, so a value of 5 on an enabled element is
    // no change.
    if (m_pUpdated != nullptr && m_pUpdated->m_bIsEnabled != (bOn != FALSE)) {
        m_pUpdated->m_bIsEnabled = bOn != FALSE;
        m_bChanged = TRUE;
    }
}

// There are two states: a check value of 2 is kept as checked.
void CRibbonCmdUI::SetCheck(int nCheck)
{
    if (m_pUpdated != nullptr && m_pUpdated->m_bIsChecked != (nCheck != 0)) {
        m_pUpdated->m_bIsChecked = nCheck != 0;
        m_bChanged = TRUE;
    }
}

// A null text is ignored, and the same text again causes no redraw.
void CRibbonCmdUI::SetText(LPCTSTR lpszText)
{
    if (m_pUpdated != nullptr && lpszText != nullptr && m_pUpdated->m_strText != lpszText) {
        m_pUpdated->SetText(lpszText);
        m_bChanged = TRUE;
    }
}

// ---- CMFCRibbonButton ---------------------------------------------------------------------

CMFCRibbonButton::CMFCRibbonButton()
    : m_nSmallImageIndex(-1), m_nLargeImageIndex(-1), m_hIcon(nullptr), m_hIconSmall(nullptr),
      m_bAutoDestroyIcon(FALSE), m_bForceLarge(FALSE), m_bCompact(FALSE), m_bIsDefaultCommand(TRUE)
{
}

// The delegated constructor sets the defaults first, and this body then overwrites some of them.
// The unnamed last argument has no effect.
CMFCRibbonButton::CMFCRibbonButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex,
                                   int nLargeImageIndex, BOOL)
    : CMFCRibbonButton()
{
    m_nID = nID;
    m_strText = lpszText;
    m_nSmallImageIndex = nSmallImageIndex;
    m_nLargeImageIndex = nLargeImageIndex;
}

// The icons are destroyed with the button only if bAutoDestroyIcon is set; otherwise they stay the
// caller's and must outlive it. The unnamed arguments have no effect.
CMFCRibbonButton::CMFCRibbonButton(UINT nID, LPCTSTR lpszText, HICON hIcon, BOOL, HICON hIconSmall,
                                   BOOL bAutoDestroyIcon, BOOL)
    : CMFCRibbonButton()
{
    m_nID = nID;
    m_strText = lpszText;
    m_hIcon = hIcon;
    m_hIconSmall = hIconSmall;
    m_bAutoDestroyIcon = bAutoDestroyIcon;
}

CMFCRibbonButton::~CMFCRibbonButton()
{
    // Menu entries are deleted while this button's parent links still stand, since they reach the
    // bar through them.
    DeleteAll(m_arSubItems);
    if (m_bAutoDestroyIcon) {
        if (m_hIcon != nullptr)
            ::DestroyIcon(m_hIcon);
        if (m_hIconSmall != nullptr)
            ::DestroyIcon(m_hIconSmall);
    }
}

// The compact flag overrules the rest. Without it a large picture, an icon or the force flag makes
// the button large, which decides its size in the layout.
BOOL CMFCRibbonButton::IsLarge() const
{
    if (m_bCompact)
        return FALSE;
    return m_bForceLarge || m_nLargeImageIndex >= 0 || HasIcon();
}

// Nothing is loaded yet. The small icon's state lives in a shared object, so the functions from
// GetPendingSmallIcon can load it apart from the button.
void CMFCRibbonButton::SetIconLoader(std::function<HICON(BOOL bLarge)> loader)
{
    m_iconLoader = std::move(loader);
    m_smallIconLoad = std::make_shared<SmallIconLoad>();
    m_smallIconLoad->loader = m_iconLoader;
}

// The flag is set before the call, so the loader is asked once for the small icon, even if it
// returns null.
HICON CMFCRibbonButton::SmallIconLoad::Get()
{
    if (!bLoaded) {
        bLoaded = TRUE;
        hIcon = loader(FALSE);
    }
    return hIcon;
}

// The returned function holds the shared state and stays usable after the button is deleted. An
// empty function means there is no loader or the small icon has already been asked for.
std::function<HICON()> CMFCRibbonButton::GetPendingSmallIcon() const
{
    if (!m_iconLoader || m_smallIconLoad->bLoaded)
        return nullptr;
    // What the holder loads is seen by the button too, at its next GetIcon, because both use the
    // same object.
    return [load = m_smallIconLoad] { return load->Get(); };
}

// Loads no more than needed. If the loader has no small icon, a request for the small one goes on
// to load the large icon and returns that. Without a loader the handles given to the constructor
// are returned.
HICON CMFCRibbonButton::GetIcon(BOOL bLargeIcon) const
{
    if (m_iconLoader) {
        // A request for the large icon picks up a small one that is already there, but does not
        // load it.
        if (!bLargeIcon || m_smallIconLoad->bLoaded)  // (perhaps loaded by a holder)
            m_hIconSmall = m_smallIconLoad->Get();
        if ((bLargeIcon || m_hIconSmall == nullptr) && !m_bIconLoaded) {
            // Set before the call, so a large icon that cannot be loaded is not tried again.
            m_bIconLoaded = TRUE;
            m_hIcon = m_iconLoader(TRUE);
        }
    }
    return bLargeIcon || m_hIconSmall == nullptr ? m_hIcon : m_hIconSmall;
}

CSize CMFCRibbonButton::GetIconSize(BOOL bLargeIcon) const
{
    if (!bLargeIcon)
        GetIcon(FALSE);  // whether a small icon exists decides
    // Follows the same fallback as GetIcon: without a small icon the large one's size is given for
    // both.
    return bLargeIcon || m_hIconSmall == nullptr ? m_sizeIcon : m_sizeIconSmall;
}

void CMFCRibbonButton::SetImageIndex(int nIndex, BOOL bLargeImage)
{
    (bLargeImage ? m_nLargeImageIndex : m_nSmallImageIndex) = nIndex;
}

// The button takes ownership. An index below 0 or past the last entry appends, where the panel's
// Insert refuses such an index.
void CMFCRibbonButton::AddSubItem(CMFCRibbonBaseElement* pSubItem, int nIndex)
{
    if (pSubItem == nullptr)
        return;
    pSubItem->m_pParentElement = this;
    if (nIndex < 0 || nIndex >= m_arSubItems.GetSize())
        m_arSubItems.Add(pSubItem);
    else
        m_arSubItems.InsertAt(nIndex, pSubItem);
}

// The entry is deleted, so pointers to it are invalid afterwards. An index out of range changes
// nothing.
BOOL CMFCRibbonButton::RemoveSubItem(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_arSubItems.GetSize())
        return FALSE;
    delete m_arSubItems[nIndex];
    m_arSubItems.RemoveAt(nIndex);
    return TRUE;
}

void CMFCRibbonButton::RemoveAllSubItems()
{
    DeleteAll(m_arSubItems);
}

// The button's own id goes before those of its entries, which are searched in depth, submenus
// included.
CMFCRibbonBaseElement* CMFCRibbonButton::FindByID(UINT uiCmdID, BOOL bVisibleOnly)
{
    if (CMFCRibbonBaseElement* pFound = CMFCRibbonBaseElement::FindByID(uiCmdID, bVisibleOnly))
        return pFound;
    // The base search also returns null for a hidden button. Testing again here keeps the entries
    // of a hidden button out of a search for visible ones.
    if (bVisibleOnly && !m_bIsVisible)
        return nullptr;
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i) {
        if (CMFCRibbonBaseElement* pFound = m_arSubItems[i]->FindByID(uiCmdID, bVisibleOnly))
            return pFound;
    }
    return nullptr;
}

// ---- small elements -----------------------------------------------------------------------

CMFCRibbonCheckBox::CMFCRibbonCheckBox(UINT nID, LPCTSTR lpszText)
{
    m_nID = nID;
    m_strText = lpszText;
}

CMFCRibbonLabel::CMFCRibbonLabel(LPCTSTR lpszText, BOOL bIsMultiLine) : m_bIsMultiLine(bIsMultiLine)
{
    // The id stays 0, so NotifyCommand and the update handlers pass a label by.
    m_strText = lpszText;
}

CMFCRibbonSeparator::CMFCRibbonSeparator(BOOL bIsHoriz) : m_bIsHoriz(bIsHoriz) {}

// ---- CMFCRibbonSlider -------------------------------------------------------------------

namespace {
constexpr int kZoomButtonWidth = 16;
}

CMFCRibbonSlider::CMFCRibbonSlider(UINT nID, int nWidth)
    : m_nMin(0), m_nMax(100), m_nPos(0), m_nZoomIncrement(1), m_bZoomButtons(FALSE), m_nWidth(nWidth)
{
    m_nID = nID;
}

// Ends given in the wrong order are swapped, and the position is drawn into the new range:
// SetRange(400, 10) at position 5 gives 10 to 400 and position 10.
void CMFCRibbonSlider::SetRange(int nMin, int nMax)
{
    m_nMin = std::min(nMin, nMax);
    m_nMax = std::max(nMin, nMax);
    m_nPos = std::clamp(m_nPos, m_nMin, m_nMax);
}

// A position outside the range moves to the nearer end. No command is sent from here.
void CMFCRibbonSlider::SetPos(int nPos, BOOL bRedraw)
{
    m_nPos = std::clamp(nPos, m_nMin, m_nMax);
    if (bRedraw)
        Redraw();
}

CRect CMFCRibbonSlider::GetZoomOutRect() const
{
    // Without zoom buttons the rectangle is empty, so a hit test against it fails.
    if (!m_bZoomButtons)
        return CRect(0, 0, 0, 0);
    return CRect(m_rect.left, m_rect.top, m_rect.left + kZoomButtonWidth, m_rect.bottom);
}

CRect CMFCRibbonSlider::GetZoomInRect() const
{
    if (!m_bZoomButtons)
        return CRect(0, 0, 0, 0);
    return CRect(m_rect.right - kZoomButtonWidth, m_rect.top, m_rect.right, m_rect.bottom);
}

// Takes 16 + 2 pixels for a zoom button and 4 more at each end. A slider 160 wide with zoom
// buttons has a track of 160 - 2 * 22 = 116, and one without them 152.
CRect CMFCRibbonSlider::GetTrackRect() const
{
    CRect track = m_rect;
    if (m_bZoomButtons)
        track.DeflateRect(kZoomButtonWidth + 2, 0);
    track.DeflateRect(4, 0);
    return track;
}

// Uses the same track rectangle as GetTrackRect gives to others, so pointer and track agree on
// where the ends are.
int CMFCRibbonSlider::PosFromPoint(CPoint point) const
{
    CRect track = GetTrackRect();
    return framelayout::SliderPosFromX(point.x, track.left, track.right, m_nMin, m_nMax);
}

void CMFCRibbonSlider::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CMFCRibbonBaseElement::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
}

// ---- status-bar pane, recent files -------------------------------------------------------

CMFCRibbonStatusBarPane::CMFCRibbonStatusBarPane(UINT nCmdID, LPCTSTR lpszText, BOOL bIsStatic,
                                                 HICON hIcon, LPCTSTR lpszAlmostLargeText)
    : CMFCRibbonButton(nCmdID, lpszText, hIcon), m_bIsStatic(bIsStatic),
      m_strAlmostLargeText(lpszAlmostLargeText)
{
}

BOOL CMFCRibbonStatusBarPane::NotifyCommand()
{
    // A static pane keeps its id for the update handlers but sends no command.
    return m_bIsStatic ? FALSE : CMFCRibbonButton::NotifyCommand();
}

void CMFCRibbonStatusBarPane::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    // A static pane only shows text: it is never disabled for want of a handler.
    CMFCRibbonButton::OnUpdateCmdUI(pTarget, m_bIsStatic ? FALSE : bDisableIfNoHndler);
}

CMFCRibbonRecentFilesList::CMFCRibbonRecentFilesList(LPCTSTR lpszLabel, int nWidth) : m_nWidth(nWidth)
{
    m_strText = lpszLabel;
}

// Rebuilds the entries from the application's list, so pointers to earlier entries become invalid.
// Without an application the list stays empty.
void CMFCRibbonRecentFilesList::FillList()
{
    RemoveAllSubItems();
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return;
    // Takes at most 16 files, even if the application allows more.
    for (UINT i = 0; i < pApp->m_nMaxMRU && i < 16; ++i) {
        if (pApp->m_recentFiles[i].IsEmpty())
            continue;
        CString text;
        // Number and command id come from the slot, not from the count of entries. With slot 1
        // empty the entries read 1 and 3, and the second sends ID_FILE_MRU_FILE1 + 2, which names
        // the right file.
        text.Format(L"&%u %s", i + 1, pApp->m_recentFiles[i].GetString());
        AddSubItem(new CMFCRibbonButton(ID_FILE_MRU_FILE1 + i, text));
    }
}

// ---- CMFCRibbonPanel -------------------------------------------------------------------------

CMFCRibbonPanel::CMFCRibbonPanel(LPCTSTR lpszName, HICON hIcon)
    : m_strName(lpszName), m_hIcon(hIcon), m_pParent(nullptr), m_rect(0, 0, 0, 0),
      m_bIsCollapsed(FALSE), m_bIsHighlighted(FALSE), m_nFullWidth(0)
{
}

CMFCRibbonPanel::~CMFCRibbonPanel()
{
    // The bar is told before the elements go. The elements then report for themselves through this
    // panel and its category, so both links must still be set.
    if (m_pParent != nullptr && m_pParent->GetParentRibbonBar() != nullptr)
        m_pParent->GetParentRibbonBar()->OnPanelDeleted(this);
    DeleteAll(m_arElements);
}

// An element on a panel has no parent element. FindPanelWithElem depends on this to know when it
// has climbed high enough.
void CMFCRibbonPanel::Adopt(CMFCRibbonBaseElement* pElem)
{
    pElem->m_pParentPanel = this;
    pElem->m_pParentElement = nullptr;
}

void CMFCRibbonPanel::SetParentCategory(CMFCRibbonCategory* pParent)
{
    m_pParent = pParent;
}

// The panel owns the element from here on; null is ignored.
void CMFCRibbonPanel::Add(CMFCRibbonBaseElement* pElem)
{
    if (pElem == nullptr)
        return;
    Adopt(pElem);
    m_arElements.Add(pElem);
}

void CMFCRibbonPanel::AddSeparator()
{
    Add(new CMFCRibbonSeparator(FALSE));
}

// An index equal to the count appends. On FALSE the element is untouched and still the caller's.
BOOL CMFCRibbonPanel::Insert(CMFCRibbonBaseElement* pElem, int nIndex)
{
    if (pElem == nullptr || nIndex < 0 || nIndex > m_arElements.GetSize())
        return FALSE;
    Adopt(pElem);
    m_arElements.InsertAt(nIndex, pElem);
    return TRUE;
}

BOOL CMFCRibbonPanel::InsertSeparator(int nIndex)
{
    auto* pSeparator = new CMFCRibbonSeparator(FALSE);
    if (Insert(pSeparator, nIndex))
        return TRUE;
    // A refused separator has no owner, so it is deleted here.
    delete pSeparator;
    return FALSE;
}

// With bDelete FALSE the element goes back to the caller, who must delete it or add it elsewhere.
BOOL CMFCRibbonPanel::Remove(int nIndex, BOOL bDelete)
{
    if (nIndex < 0 || nIndex >= m_arElements.GetSize())
        return FALSE;
    CMFCRibbonBaseElement* pElem = m_arElements[nIndex];
    m_arElements.RemoveAt(nIndex);
    if (bDelete) {
        delete pElem;
    } else {
        // No destructor runs in this case, so the bar is told here to drop its pointers to the
        // element.
        if (m_pParent != nullptr && m_pParent->GetParentRibbonBar() != nullptr)
            m_pParent->GetParentRibbonBar()->OnElementDeleted(pElem);
        pElem->m_pParentPanel = nullptr;
    }
    return TRUE;
}

void CMFCRibbonPanel::RemoveAll()
{
    // Removing from the end saves shifting the rest, and going through Remove keeps the bar
    // informed.
    while (!m_arElements.IsEmpty())
        Remove(int(m_arElements.GetSize()) - 1, TRUE);
}

CMFCRibbonBaseElement* CMFCRibbonPanel::GetElement(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_arElements.GetSize() ? m_arElements[nIndex] : nullptr;
}

int CMFCRibbonPanel::GetIndex(const CMFCRibbonBaseElement* pElem) const
{
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        if (m_arElements[i] == pElem)
            return int(i);
    }
    return -1;
}

// Panel order decides between elements with the same id. The entries of a button's menu are
// searched before the next element.
CMFCRibbonBaseElement* CMFCRibbonPanel::FindByID(UINT uiCmdID, BOOL bVisibleOnly) const
{
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        if (CMFCRibbonBaseElement* pFound = m_arElements[i]->FindByID(uiCmdID, bVisibleOnly))
            return pFound;
    }
    return nullptr;
}

// ---- CMFCRibbonMainPanel ---------------------------------------------------------------------

CMFCRibbonMainPanel::CMFCRibbonMainPanel() : m_pRecentFilesList(nullptr) {}

CMFCRibbonMainPanel::~CMFCRibbonMainPanel()
{
    // The recent files list and the bottom buttons are not in m_arElements, so the base destructor
    // would not delete them.
    delete m_pRecentFilesList;
    DeleteAll(m_arBottom);
}

// A second call replaces the earlier list and deletes it. The new one has no entries until
// FillList runs.
void CMFCRibbonMainPanel::AddRecentFilesList(LPCTSTR lpszLabel, int nWidth, BOOL)
{
    delete m_pRecentFilesList;
    m_pRecentFilesList = new CMFCRibbonRecentFilesList(lpszLabel, nWidth);
    Adopt(m_pRecentFilesList);
}

// The panel owns the button, but keeps it in a separate array that CMFCRibbonPanel's index and
// search functions do not look into.
void CMFCRibbonMainPanel::AddToBottom(CMFCRibbonMainPanelButton* pElem)
{
    if (pElem == nullptr)
        return;
    Adopt(pElem);
    m_arBottom.Add(pElem);
}

// ---- CMFCRibbonCategory -----------------------------------------------------------------------

CMFCRibbonCategory::CMFCRibbonCategory(CMFCRibbonBar* pParentRibbonBar, LPCTSTR lpszName,
                                       UINT uiSmallImagesResID, UINT uiLargeImagesResID,
                                       CSize sizeSmallImage, CSize sizeLargeImage)
    : m_pParentRibbonBar(pParentRibbonBar), m_strName(lpszName), m_uiSmallImagesResID(uiSmallImagesResID),
      m_uiLargeImagesResID(uiLargeImagesResID), m_sizeSmallImage(sizeSmallImage), m_sizeLargeImage(sizeLargeImage),
      m_bIsVisible(TRUE), m_rectTab(0, 0, 0, 0)
{
}

namespace {

// Loads a category's strip once; the pictures' transparent colour is
// magenta, as in every strip of the program.
CImageList& LoadedStrip(CImageList& list, UINT& uiResID, int cx)
{
    // The id doubles as the flag: 0 means that there is no strip or that it has been tried
    // already. The caller's id is cleared through the reference.
    if (uiResID != 0) {
        const UINT id = uiResID;
        uiResID = 0;  // one try: a missing strip stays empty
        list.Create(id, cx, 0, RGB(255, 0, 255));
    }
    return list;
}

}  // namespace

CImageList& CMFCRibbonCategory::GetSmallImages()
{
    return LoadedStrip(m_SmallImages, m_uiSmallImagesResID, m_sizeSmallImage.cx);
}

CImageList& CMFCRibbonCategory::GetLargeImages()
{
    return LoadedStrip(m_LargeImages, m_uiLargeImagesResID, m_sizeLargeImage.cx);
}

CMFCRibbonCategory::~CMFCRibbonCategory()
{
    // Each panel's destructor asks this category for the bar, so the panels must go while the
    // category's members still exist.
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i)
        delete m_arPanels[i];
    m_arPanels.RemoveAll();
}

CMFCRibbonPanel* CMFCRibbonCategory::AddPanel(LPCTSTR lpszPanelName, HICON hIcon, CRuntimeClass* pRTI)
{
    return InsertPanel(lpszPanelName, int(m_arPanels.GetSize()), hIcon, pRTI);
}

// Returns null for a bad index before anything is created. The category owns the new panel.
CMFCRibbonPanel* CMFCRibbonCategory::InsertPanel(LPCTSTR lpszPanelName, int nInsertAt, HICON hIcon,
                                                 CRuntimeClass* pRTI)
{
    if (nInsertAt < 0 || nInsertAt > m_arPanels.GetSize())
        return nullptr;
    CMFCRibbonPanel* pPanel = nullptr;
    if (pRTI != nullptr)
        pPanel = dynamic_cast<CMFCRibbonPanel*>(pRTI->CreateObject());
    // Used when no class was given and also when the class did not produce a panel.
    if (pPanel == nullptr)
        pPanel = new CMFCRibbonPanel;
    pPanel->SetName(lpszPanelName);
    pPanel->m_hIcon = hIcon;
    pPanel->SetParentCategory(this);
    m_arPanels.InsertAt(nInsertAt, pPanel);
    return pPanel;
}

BOOL CMFCRibbonCategory::RemovePanel(int nIndex, BOOL bDelete)
{
    if (nIndex < 0 || nIndex >= m_arPanels.GetSize())
        return FALSE;
    CMFCRibbonPanel* pPanel = m_arPanels[nIndex];
    m_arPanels.RemoveAt(nIndex);
    if (bDelete)
        delete pPanel;
    else if (m_pParentRibbonBar != nullptr)
        m_pParentRibbonBar->OnPanelDeleted(pPanel);
    return TRUE;
}

CMFCRibbonPanel* CMFCRibbonCategory::GetPanel(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_arPanels.GetSize() ? m_arPanels[nIndex] : nullptr;
}

int CMFCRibbonCategory::GetPanelIndex(const CMFCRibbonPanel* pPanel) const
{
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) {
        if (m_arPanels[i] == pPanel)
            return int(i);
    }
    return -1;
}

CMFCRibbonPanel* CMFCRibbonCategory::FindPanelWithElem(const CMFCRibbonBaseElement* pElement) const
{
    // Panels list their top-level elements alone, so an entry of a menu is first traced up to the
    // button that sits on the panel.
    while (pElement != nullptr && pElement->m_pParentElement != nullptr)
        pElement = pElement->m_pParentElement;
    if (pElement == nullptr)
        return nullptr;
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) {
        if (m_arPanels[i]->GetIndex(pElement) >= 0)
            return m_arPanels[i];
    }
    return nullptr;
}

CMFCRibbonBaseElement* CMFCRibbonCategory::FindByID(UINT uiCmdID, BOOL bVisibleOnly) const
{
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) {
        if (CMFCRibbonBaseElement* pFound = m_arPanels[i]->FindByID(uiCmdID, bVisibleOnly))
            return pFound;
    }
    return nullptr;
}

// ---- CMFCRibbonApplicationButton ---------------------------------------------------------------

CMFCRibbonApplicationButton::~CMFCRibbonApplicationButton()
{
    if (m_bOwnsBitmap && m_hBitmap != nullptr)
        ::DeleteObject(m_hBitmap);
}

// The bitmap loaded here is the button's own and is deleted by the next SetImage or the
// destructor. If loading fails the handle is null, which both of them check.
void CMFCRibbonApplicationButton::SetImage(UINT uiBmpResID)
{
    if (m_bOwnsBitmap && m_hBitmap != nullptr)
        ::DeleteObject(m_hBitmap);
    m_hBitmap = static_cast<HBITMAP>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(uiBmpResID),
        IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    m_bOwnsBitmap = TRUE;
}

void CMFCRibbonApplicationButton::SetImage(HBITMAP hBmp)
{
    if (m_bOwnsBitmap && m_hBitmap != nullptr)
        ::DeleteObject(m_hBitmap);
    m_hBitmap = hBmp;
    // A bitmap passed in stays the caller's and must live as long as the button shows it.
    m_bOwnsBitmap = FALSE;
}
