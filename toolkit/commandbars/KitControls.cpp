// KitControls.cpp: the control collection — creation by type and from menu
// items, insertion and removal with dense indexes, lookups, keyboard
// stepping, copies, comparison and the original controls.
#include "toolkit/commandbars/KitControls.h"

#include <algorithm>

#include "platform/ui/Menu.h"
#include "platform/ui/Wnd.h"
#include "toolkit/commandbars/CommandBarServices.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControlButton.h"
#include "toolkit/commandbars/KitControlFields.h"
#include "toolkit/commandbars/KitControlGallery.h"
#include "toolkit/commandbars/KitControlKinds.h"
#include "toolkit/commandbars/KitControlPopup.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/drawing/ResourceManager.h"

// Keeps the ordered controls of a command bar: it builds them from a type and id, a menu item or
// another control, and answers lookups, stepping and comparison over the array. Insertions and
// removals go through the added and removed hooks to RefreshIndexes, which rewrites each control's
// index, collection and parent; removal by control relies on that index. The collection holds a
// reference to its controls and releases it on removal. A second collection can hold clones of the
// original controls, which IsChanged compares with the current ones.
IMPLEMENT_DYNCREATE(CKitControls, CCmdTarget)
IMPLEMENT_DYNCREATE(CKitOriginalControls, CKitControls)

namespace {
const int kIdWindowList = 35000;
const int kIdWorkspaceActions = 35002;
const int kIdRecentFiles = 35003;
const int kIdMruFile = 0xE110;
const int kIdOleVerb = 0xE210;
const int kIdToolbarsList = 0xE800;
const int kIdMenuEnd = 0xFF00;
const wchar_t kOleVerbsText[] = L"<<OLE VERBS GO HERE>>";

bool IsPopupType(int controlType)
{
    return controlType == ControlTypePopup || controlType == ControlTypeButtonPopup ||
        controlType == ControlTypeSplitButtonPopup;
}

template <class T>
CKitControl* Make()
{
    // The object is made through the runtime class, so T has to be dynamically creatable and
    // derived from CKitControl.
    return static_cast<CKitControl*>(RUNTIME_CLASS(T)->CreateObject());
}
} // namespace

BOOL AFXAPI IsToolkitCommandId(int nId)
{
    // Both ranges include their ends. The second runs from 35000 to 35003, so 35001 belongs to it
    // although it has no constant here.
    return (nId >= 9100 && nId <= 9299) || (nId >= kIdWindowList && nId <= kIdRecentFiles);
}

CKitControls::CKitControls()
    : m_pParent(nullptr), m_pSite(nullptr), m_pOriginalControls(nullptr), m_bOriginalControls(FALSE)
{
}

CKitControls::~CKitControls()
{
    // RemoveAll passes over protected controls, but during this destructor the virtual IsProtected
    // resolves to the base version, which protects nothing, so the whole array is released.
    RemoveAll();
    SetOriginalControls(nullptr);
}

CKitCommandBarSite* CKitControls::GetSite() const
{
    // The parent bar's site comes first. m_pSite serves collections that have no bar, such as
    // clones and original controls, whose site is set by hand.
    if (m_pParent != nullptr && m_pParent->GetSite() != nullptr)
        return m_pParent->GetSite();
    return m_pSite;
}

void CKitControls::SetParent(CKitCommandBar* pParent)
{
    m_pParent = pParent;
    // With no controls there is nothing to relink, and the bar is not told of a change.
    if (!m_arrControls.empty())
        RefreshIndexes();
}

CKitControl* CKitControls::GetAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_arrControls[nIndex] : nullptr;
}

// ---- insertion and removal ----

void CKitControls::RefreshIndexes()
{
    for (int i = 0; i < GetCount(); ++i) {
        CKitControl* pControl = m_arrControls[i];
        // An insertion or removal shifts the controls behind it, so the whole array is renumbered.
        // Remove and ChangeType find a control's slot through this index.
        pControl->m_nIndex = i;
        pControl->m_pControls = this;
        pControl->SetParent(m_pParent);
    }
    if (m_pParent != nullptr)
        m_pParent->OnControlsChanged();
}

void CKitControls::OnControlAdded(CKitControl* /*pControl*/)
{
    RefreshIndexes();
}

void CKitControls::OnControlRemoved(CKitControl* pControl)
{
    // The control has already left the array, so RefreshIndexes does not link it again. Its
    // collection link is gone before OnRemoved runs, while its parent is cleared only afterwards.
    pControl->m_pControls = nullptr;
    pControl->OnRemoved();
    pControl->SetParent(nullptr);
    RefreshIndexes();
}

BOOL CKitControls::ShouldStore(CKitControl* pControl) const
{
    return !pControl->IsTemporary();
}

CKitControl* CKitControls::InsertAt(CKitControl* pControl, int nBefore)
{
    if (pControl == nullptr)
        return nullptr;
    // An index outside the array appends, which is why -1 means the end; with three controls, 3
    // appends too. No reference is added here: the collection takes over the caller's, and
    // RemoveAt releases it.
    if (nBefore < 0 || nBefore >= GetCount())
        m_arrControls.push_back(pControl);
    else
        m_arrControls.insert(m_arrControls.begin() + nBefore, pControl);
    OnControlAdded(pControl);
    return pControl;
}

CKitControl* CKitControls::Add(CKitControl* pControl)
{
    return InsertAt(pControl, -1);
}

// Prefers a site action to an id kept by the control itself. An existing action is used whatever
// the id; a new one is made only if the site has an action list, the id lies in the action range
// and it is not a toolkit command. A control that already has an action is left as it is.
void CKitControls::AttachId(CKitControl* pControl, int nId, LPCTSTR lpszCaption)
{
    CKitCommandBarSite* pSite = GetSite();
    if (pControl->GetAction() == nullptr && pSite != nullptr) {
        CKitControlAction* pAction = pSite->FindAction(nId);
        if (pAction == nullptr && pSite->GetActions() != nullptr && nId >= KIT_ACTION_ID_MIN &&
            nId <= KIT_ACTION_ID_MAX && !IsToolkitCommandId(nId))
            pAction = pSite->AddAction(nId);
        if (pAction != nullptr) {
            pControl->SetAction(pAction);
            // The site's action may already serve other controls, so the caption only fills an
            // empty one and never replaces a caption that is set.
            if (lpszCaption != nullptr && pAction->GetCaption().IsEmpty())
                pAction->SetCaption(lpszCaption);
            return;
        }
    }
    if (pControl->GetAction() == nullptr) {
        pControl->SetId(nId);
        if (lpszCaption != nullptr)
            pControl->SetCaption(lpszCaption);
    }
}

CKitControl* CKitControls::Add(CKitControl* pControl, int nId, LPCTSTR lpszParameter, int nBefore,
    BOOL bTemporary)
{
    if (pControl == nullptr)
        return nullptr;
    pControl->m_strParameter = lpszParameter != nullptr ? lpszParameter : L"";
    pControl->m_bTemporary = bTemporary;
    // The id or action is attached before insertion, so it is in place when OnControlAdded and the
    // bar's change notice run.
    AttachId(pControl, nId, nullptr);
    return InsertAt(pControl, nBefore);
}

// Chooses the class for a type, and for buttons also by id: placeholder ids give list controls
// instead of a plain button. The recent file list has two ids: 35003 for a non-temporary control
// added by code, 0xE110 for a menu item. An unknown type gives null, and so does a custom control
// asked for from a menu.
CKitControl* CKitControls::CreateControl(int controlType, int nId, BOOL bTemporary, BOOL bFromMenu,
    LPCTSTR lpszText)
{
    switch (controlType) {
    case ControlTypeButton:
        if (nId == kIdWindowList)
            return Make<CKitControlWindowList>();
        if (nId == kIdWorkspaceActions)
            return Make<CKitControlWorkspaceActions>();
        if (nId == kIdToolbarsList)
            return Make<CKitControlToolbars>();
        if (!bFromMenu && nId == kIdRecentFiles && !bTemporary)
            return Make<CKitControlRecentFileList>();
        if (bFromMenu && nId == kIdMruFile)
            return Make<CKitControlRecentFileList>();
        // The id alone is not enough here: a menu item with this id but another text becomes a
        // plain button.
        if (bFromMenu && nId == kIdOleVerb && lpszText != nullptr && CString(lpszText) == kOleVerbsText)
            return Make<CKitControlOleItems>();
        return Make<CKitControlButton>();
    case ControlTypePopup:
    case ControlTypeButtonPopup:
    case ControlTypeSplitButtonPopup:
        return CKitControlPopup::CreateControlPopup(controlType);
    case ControlTypeComboBox:
        return Make<CKitControlComboBox>();
    case ControlTypeEdit:
        return Make<CKitControlEdit>();
    case ControlTypeCustom:
        return bFromMenu ? nullptr : Make<CKitControlCustom>();
    case ControlTypeLabel:
        return Make<CKitControlLabel>();
    case ControlTypeCheckBox:
        return Make<CKitControlCheckBox>();
    case ControlTypeGallery:
        return Make<CKitControlGallery>();
    case ControlTypeRadioButton:
        return Make<CKitControlRadioButton>();
    default:
        return nullptr;
    }
}

namespace {
// The bar a popup control opens: asked of the given window first, else made
// by the site, else a plain popup-type bar. `caption` may come back changed.
CKitCommandBar* CreatePopupBar(CWnd* pAsked, CKitCommandBarSite* pSite, CString& caption, int nId)
{
    if (pAsked != nullptr && pAsked->GetSafeHwnd() != nullptr) {
        KIT_CREATEBAR request = {};
        request.bPopup = TRUE;
        request.strCaption = caption;
        request.nId = static_cast<UINT>(nId);
        // SendMessage returns only once the window has handled the request, so a local record can
        // be passed by address. If the window leaves pCommandBar null, the bar is made by the
        // steps below.
        pAsked->SendMessage(WM_CMDBAR_CREATEBAR, 0, reinterpret_cast<LPARAM>(&request));
        if (request.pCommandBar != nullptr) {
            caption = request.strCaption;
            return request.pCommandBar;
        }
    }
    if (pSite != nullptr)
        return pSite->CreatePopupBarObject();
    if (CKitPopupBar* pPopup = CreatePopupBarObject(nullptr))
        return pPopup;
    CKitCommandBar* pBar = new CKitCommandBar();
    pBar->SetType(barTypePopup);
    pBar->SetPositionValue(barPopup);
    return pBar;
}
} // namespace

CKitControl* CKitControls::Add(int controlType, int nId, LPCTSTR lpszParameter, int nBefore, BOOL bTemporary)
{
    if (controlType < ControlTypeButton || controlType > ControlTypeRadioButton)
        return nullptr;
    CKitControl* pControl = CreateControl(controlType, nId, bTemporary, FALSE, nullptr);
    if (pControl == nullptr)
        return nullptr;
    if (IsPopupType(controlType)) {
        CKitControlPopup* pPopup = static_cast<CKitControlPopup*>(pControl);
        CMenu menu;
        CString caption;
        CKitCommandBar* pBar = nullptr;
        CKitCommandBarSite* pSite = GetSite();
        CWnd* pSiteWindow = pSite != nullptr ? pSite->GetSiteWindow()
                                             : (m_pParent != nullptr ? m_pParent->GetSiteWindow() : nullptr);
        // An id that names a menu resource fills the popup from that menu's first submenu. Without
        // an id, a resource or a submenu, the popup gets an unfilled bar.
        if (nId > 0 && menu.LoadMenu(static_cast<UINT>(nId)) && menu.GetSubMenu(0) != nullptr) {
            // The text is read before the bar is made because CreatePopupBar offers it to the
            // window, which may change it; the control then takes the changed caption.
            menu.GetMenuString(0, caption, MF_BYPOSITION);
            pBar = CreatePopupBar(pSiteWindow, pSite, caption, nId);
            pBar->FillFromMenu(menu.GetSubMenu(0), TRUE);
            pControl->SetCaption(caption);
        } else {
            pBar = CreatePopupBar(pSiteWindow, pSite, caption, nId);
        }
        pPopup->SetCommandBar(pBar);
    }
    // A custom control keeps the type its class gave it. The others take the requested type, so a
    // window list made for a button id is still a ControlTypeButton.
    if (controlType != ControlTypeCustom)
        pControl->m_controlType = controlType;
    return Add(pControl, nId, lpszParameter, nBefore, bTemporary);
}

// Turns one menu item into a control at the end of the collection. The item is read into a record,
// the window may change the record or supply the control, a control is built here if it did not,
// and the window is then told of the result. Null comes back for a null menu, the end marker id,
// or a type that CreateControl does not make.
CKitControl* CKitControls::AddMenuItem(CMenu* pMenu, int nIndex)
{
    if (pMenu == nullptr)
        return nullptr;
    CMenu* pSubMenu = pMenu->GetSubMenu(nIndex);
    MENUITEMINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE | MIIM_DATA | MIIM_ID;
    pMenu->GetMenuItemInfo(static_cast<UINT>(nIndex), &info, TRUE);
    int nId = static_cast<int>(info.wID);
    const BOOL bDefault = (info.fState & MFS_DEFAULT) != 0;
    if (nId == kIdMenuEnd)
        return nullptr;

    CString strCaption;
    CKitResourceManager::GetMenuString(pMenu->GetSafeHmenu(), static_cast<UINT>(nIndex), strCaption, MF_BYPOSITION);
    if (pSubMenu != nullptr) {
        int nTab = strCaption.Find(L'\t');
        // A submenu's text can carry its id behind a tab: "File", tab, "120" gives the caption
        // "File" and the id 120. A tab in first place, or a number that reads as 0, leaves both id
        // and caption unchanged.
        if (nTab > 0) {
            int nNumber = _wtoi(strCaption.Mid(nTab + 1).GetString());
            if (nNumber != 0) {
                nId = nNumber;
                strCaption = strCaption.Left(nTab);
            }
        }
    }

    KIT_CREATECONTROL record = {};
    record.nId = nId;
    record.bToolBar = FALSE;
    record.nIndex = nIndex;
    record.pMenu = pMenu;
    record.pCommandBar = m_pParent;
    record.strCaption = strCaption;
    record.controlType = pSubMenu != nullptr ? ControlTypePopup : ControlTypeButton;
    record.buttonStyle = ButtonStyleAutomatic;

    CKitCommandBarSite* pSite = GetSite();
    // Without a site the requests (the control, then a popup's bar) go to
    // the bar's own host window (its owner), not to the top bar's window.
    CWnd* pSiteWindow = pSite != nullptr ? pSite->GetSiteWindow()
                                         : (m_pParent != nullptr ? m_pParent->GetHostWindow() : nullptr);
    CKitControl* pControl = nullptr;
    if (pSiteWindow != nullptr && pSiteWindow->GetSafeHwnd() != nullptr &&
        pSiteWindow->SendMessage(WM_CMDBAR_CREATECONTROL, 0, reinterpret_cast<LPARAM>(&record)) != 0) {
        // Id, caption and control are taken from the record only after a nonzero answer. The
        // window may answer and still leave pControl null; the control is then built below with
        // the changed id and caption.
        nId = record.nId;
        strCaption = record.strCaption;
        pControl = record.pControl;
    }

    if (pControl == nullptr) {
        const int controlType = record.controlType;
        pControl = CreateControl(controlType, nId, FALSE, TRUE, strCaption);
        if (pControl == nullptr)
            return nullptr;
        if (IsPopupType(controlType)) {
            CString strBarCaption = CKitPaintManager::StripAccessKeys(strCaption);
            CKitCommandBar* pBar = CreatePopupBar(pSiteWindow, pSite, strBarCaption, nId);
            pBar->SetTitle(strBarCaption);
            // There is no submenu when the window has turned a plain item into a popup by changing
            // the record's type.
            if (pSubMenu != nullptr) {
                pBar->FillFromMenu(pSubMenu, TRUE);
            } else {
                // A menu resource of the item's id holds the popup's items in
                // its first submenu (its top level is the menu-bar row).
                CMenu menu;
                if (nId > 0 && menu.LoadMenu(static_cast<UINT>(nId)) && menu.GetSubMenu(0) != nullptr)
                    pBar->FillFromMenu(menu.GetSubMenu(0), TRUE);
            }
            static_cast<CKitControlPopup*>(pControl)->SetCommandBar(pBar);
        }
        // Type, style and tag are set only on a control built here; one supplied by the window
        // keeps its own.
        pControl->m_controlType = controlType;
        if (record.buttonStyle != pControl->m_nStyle) {
            pControl->m_nStyle = record.buttonStyle;
            if (m_pParent != nullptr)
                m_pParent->DelayLayout();
        }
        pControl->m_nTag = info.dwItemData;
    }
    if (pControl->GetAction() == nullptr)
        AttachId(pControl, nId, strCaption);
    if (bDefault)
        pControl->SetDefaultItem(TRUE);

    m_arrControls.push_back(pControl);
    OnControlAdded(pControl);
    if (pSiteWindow != nullptr && pSiteWindow->GetSafeHwnd() != nullptr) {
        // The same record goes out again, now with the finished control, which by this time is in
        // the array with its index and parent set.
        record.pControl = pControl;
        pSiteWindow->SendMessage(WM_CMDBAR_CONTROLCREATED, 0, reinterpret_cast<LPARAM>(&record));
    }
    return pControl;
}

CKitControl* CKitControls::AddClone(CKitControl* pClone, int nBefore, BOOL bRecursive)
{
    if (pClone == nullptr)
        return nullptr;
    // The runtime class makes the copy the same class as its source, whatever that is.
    CKitControl* pControl = static_cast<CKitControl*>(pClone->GetRuntimeClass()->CreateObject());
    if (pControl == nullptr)
        return nullptr;
    // Inserted before copying, so Copy runs on a control that already has its collection, parent
    // and site within reach.
    InsertAt(pControl, nBefore);
    pControl->Copy(pClone, bRecursive);
    return pControl;
}

// The index must be valid: the callers check it, along with protection. The control leaves the
// array before OnControlRemoved, whose refresh then numbers only those that remain, and the
// release comes last because it may destroy the control.
void CKitControls::RemoveAt(int nIndex)
{
    CKitControl* pControl = m_arrControls[nIndex];
    m_arrControls.erase(m_arrControls.begin() + nIndex);
    OnControlRemoved(pControl);
    // Makes sure the parent is cleared even if an override of OnControlRemoved does not do it.
    pControl->SetParent(nullptr);
    pControl->InternalRelease();
}

void CKitControls::Remove(CKitControl* pControl)
{
    if (pControl == nullptr || pControl->m_pControls != this)
        return;
    // The bar drops its hot control while this one is still in its place. This comes before the
    // protection test, so a selected control that is protected loses its hot state too.
    if (pControl->GetSelected() && m_pParent != nullptr)
        m_pParent->ClearHot();
    const int nIndex = pControl->m_nIndex;
    // RemoveAt goes by index alone, so the slot must be shown to hold this very control first.
    if (nIndex < 0 || nIndex >= GetCount() || m_arrControls[nIndex] != pControl || IsProtected(pControl))
        return;
    RemoveAt(nIndex);
}

void CKitControls::Remove(int nIndex)
{
    Remove(GetAt(nIndex));
}

void CKitControls::RemoveAll()
{
    // Going backwards, a removal does not move the controls still to be visited. The bound is
    // tested again each time because the hooks run by RemoveAt could shrink the array further.
    for (int i = GetCount() - 1; i >= 0; --i) {
        if (i < GetCount() && !IsProtected(m_arrControls[i]))
            RemoveAt(i);
    }
}

CKitControl* CKitControls::ChangeType(int nIndex, int controlType)
{
    CKitControl* pControl = GetAt(nIndex);
    if (pControl == nullptr)
        return nullptr;
    // Between popup types only the type value changes, so the control object and the bar it opens
    // are kept.
    if (IsPopupType(pControl->GetType()) && IsPopupType(controlType)) {
        pControl->m_controlType = controlType;
        return pControl;
    }
    // The new control goes in right behind the old one and slides into its place when that is
    // removed: replacing index 2 inserts at 3, which then becomes 2.
    CKitControl* pNew = Add(controlType, 0, L"", nIndex + 1, FALSE);
    if (pNew == nullptr)
        return nullptr;
    // The base Copy is named outright so that no override runs, since the two controls can be of
    // different classes. The type is set afterwards so that it holds whatever Copy brought over.
    pNew->CKitControl::Copy(pControl, FALSE);
    pNew->m_controlType = controlType;
    Remove(pControl);
    return pNew;
}

CKitControl* CKitControls::ChangeType(CKitControl* pControl, int controlType)
{
    return pControl != nullptr && pControl->m_pControls == this ? ChangeType(pControl->m_nIndex, controlType)
                                                                 : nullptr;
}

// ---- walks through popups ----

namespace {
// The bars the walks of this thread are inside, innermost last.
thread_local std::vector<const CKitCommandBar*> t_arrWalkedBars;
} // namespace

// Enters a bar only if this thread's walk is not already inside it. If Find starts in bar A, whose
// popup opens B, whose popup opens A, the stack grows to B, then A, and the second B is refused.
CKitBarWalkStep::CKitBarWalkStep(const CKitCommandBar* pBar)
    : m_bEntered(std::find(t_arrWalkedBars.begin(), t_arrWalkedBars.end(), pBar) == t_arrWalkedBars.end())
{
    if (m_bEntered)
        t_arrWalkedBars.push_back(pBar);
}

CKitBarWalkStep::~CKitBarWalkStep()
{
    // Removes only what this step pushed. The last entry is taken unchecked, so steps must end in
    // the reverse order of their creation, as scoped locals do.
    if (m_bEntered)
        t_arrWalkedBars.pop_back();
}

// ---- lookups ----

CKitControl* CKitControls::Find(int controlType, int nId, BOOL bVisible, BOOL bRecursive) const
{
    // The search goes depth first: a control is tested before the bar it opens, and that bar
    // before the next control.
    for (CKitControl* pControl : m_arrControls) {
        if ((controlType == 0 || pControl->GetType() == controlType) && (nId == -1 || pControl->GetId() == nId) &&
            (!bVisible || pControl->IsVisible(0)))
            return pControl;
        CKitCommandBar* pBar = bRecursive ? pControl->GetCommandBar() : nullptr;
        if (pBar == nullptr)
            continue;
        // The step lasts for one round of the loop, so a bar opened by two sibling popups is
        // searched through both; only re-entry from inside it is refused.
        CKitBarWalkStep step(pBar);
        if (!step.IsEntered())
            continue;
        if (CKitControl* pFound = pBar->GetControls()->Find(controlType, nId, bVisible, bRecursive))
            return pFound;
    }
    return nullptr;
}

// Steps from nIndex to the next control that passes the filters, going round the end once.
// Starting from -1 makes a single pass over the array with no wrap, and gives -1 when nothing
// fits.
int CKitControls::GetNext(int nIndex, int nDirection, BOOL bKeyboard, BOOL bSkipTemporary,
    BOOL bCountScrolled) const
{
    const int count = GetCount();
    if (count == 0)
        return -1;
    const int step = nDirection >= 0 ? 1 : -1;
    // Backwards from -1 has to begin at the last control; forwards, -1 + 1 is already the first.
    int candidate = (nIndex == -1 && step == -1) ? count - 1 : nIndex + step;
    bool wrapped = false;
    // Each index is visited at most once before the walk wraps back.
    for (int guard = 0; guard <= 2 * count + 2; ++guard) {
        // A full round found nothing else, so the starting index comes back without being tested
        // itself. With three controls, starting at 2, the walk goes 3, 0, 1, 2.
        if (candidate == nIndex)
            return candidate;
        if (candidate >= count) {
            // Reaching the end a second time means that nIndex lies outside the array, so the walk
            // could not meet it again, and nothing fitted.
            if ((nIndex == -1 && step == 1) || wrapped)
                return -1;
            wrapped = true;
            candidate = 0;
            continue;
        }
        if (candidate < 0) {
            if ((nIndex == -1 && step == -1) || wrapped)
                return -1;
            wrapped = true;
            candidate = count - 1;
            continue;
        }
        const CKitControl* pControl = m_arrControls[candidate];
        // Counting scrolled controls skips only the scroll bit; otherwise
        // rarely used ones count as well.
        const BOOL bVisible = bCountScrolled ? pControl->IsVisible(HideFlagScroll)
                                             : pControl->IsVisible(HideFlagScroll | HideFlagRarelyUsed);
        if (bVisible && (!bKeyboard || (pControl->GetFlags() & ControlFlagSkipFocus) == 0) &&
            (!bSkipTemporary || !pControl->IsTemporary()))
            return candidate;
        candidate += step;
    }
    return -1;
}

CKitControl* CKitControls::GetVisibleAt(int nIndex, BOOL bStrict) const
{
    if (nIndex < 0)
        return nullptr;
    for (CKitControl* pControl : m_arrControls) {
        // The count goes down only on visible controls, as && skips the decrement for the others.
        // With the first of three hidden, index 1 gives the third.
        if (pControl->IsVisible(bStrict ? 0 : HideFlagWrap) && nIndex-- == 0)
            return pControl;
    }
    return nullptr;
}

int CKitControls::GetVisibleCount(BOOL bStrict) const
{
    int n = 0;
    for (CKitControl* pControl : m_arrControls)
        n += pControl->IsVisible(bStrict ? 0 : HideFlagWrap) ? 1 : 0;
    return n;
}

CKitControl* CKitControls::HitTest(CPoint point) const
{
    // Where rectangles overlap, the control earlier in the array wins.
    for (CKitControl* pControl : m_arrControls)
        if (pControl->IsVisible(0) && pControl->GetRect().PtInRect(point))
            return pControl;
    return nullptr;
}

// ---- copies and originals ----

void CKitControls::Copy(CKitControls* pSource, BOOL bRecursive)
{
    // RemoveAll would otherwise empty the source before it was read.
    if (pSource == this)
        return;
    RemoveAll();
    for (int i = 0; i < pSource->GetCount(); ++i) {
        CKitControl* pControl = pSource->GetAt(i);
        if (!pControl->IsTemporary())
            AddClone(pControl, -1, bRecursive);
    }
    // The originals are cloned rather than shared, because each collection releases its own set.
    if (pSource->m_pOriginalControls != nullptr)
        SetOriginalControls(static_cast<CKitOriginalControls*>(pSource->m_pOriginalControls->Clone(TRUE)));
    else
        SetOriginalControls(nullptr);
}

void CKitControls::CreateOriginalControls()
{
    CKitOriginalControls* pOriginal = new CKitOriginalControls();
    // The originals have no parent bar, so the site must be set before cloning for GetSite to find
    // it.
    pOriginal->m_pSite = GetSite();
    for (CKitControl* pControl : m_arrControls)
        if (!pControl->IsTemporary())
            pOriginal->AddClone(pControl, -1, TRUE);
    SetOriginalControls(pOriginal);
}

void CKitControls::SetOriginalControls(CKitOriginalControls* pOriginalControls)
{
    // Setting the same set again must not release it. A different one replaces the old, which is
    // released, and the caller's reference passes to this collection.
    if (m_pOriginalControls == pOriginalControls)
        return;
    if (m_pOriginalControls != nullptr)
        m_pOriginalControls->InternalRelease();
    m_pOriginalControls = pOriginalControls;
}

CKitControls* CKitControls::Clone(BOOL bRecursive)
{
    // Created through the runtime class, so original controls clone as CKitOriginalControls, which
    // the casts of the callers depend on. The caller owns the new collection.
    CKitControls* pClone = static_cast<CKitControls*>(GetRuntimeClass()->CreateObject());
    pClone->m_pSite = GetSite();
    for (CKitControl* pControl : m_arrControls)
        if (!pControl->IsTemporary())
            pClone->AddClone(pControl, -1, bRecursive);
    if (m_pOriginalControls != nullptr)
        pClone->SetOriginalControls(static_cast<CKitOriginalControls*>(m_pOriginalControls->Clone(TRUE)));
    return pClone;
}

BOOL CKitControls::IsChanged() const
{
    // A collection without originals counts as changed.
    return m_pOriginalControls == nullptr || !Compare(m_pOriginalControls);
}

// Walks both lists side by side, passing over temporary controls in either, so A, temporary, B
// equals A, B. The order matters, and the lists match only if both run out together.
BOOL CKitControls::Compare(const CKitControls* pOther) const
{
    if (pOther == nullptr)
        return FALSE;
    int i = 0, j = 0;
    const int n = GetCount(), m = pOther->GetCount();
    for (;;) {
        while (i < n && m_arrControls[i]->IsTemporary())
            ++i;
        while (j < m && pOther->m_arrControls[j]->IsTemporary())
            ++j;
        if (i >= n || j >= m)
            return i >= n && j >= m;
        if (!m_arrControls[i]->IsEqual(pOther->m_arrControls[j]))
            return FALSE;
        ++i;
        ++j;
    }
}
