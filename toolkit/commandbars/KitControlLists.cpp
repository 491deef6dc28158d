// KitControlLists.cpp: the list placeholders. Before every layout each one
// removes the entries its previous expansion left right after it, then —
// outside customize mode — hides itself and inserts temporary controls built
// from live state: the site's tool bars, the OLE verbs, the recent files,
// the MDI windows and the workspace actions. In customize mode the
// placeholder itself shows instead.
#include "toolkit/commandbars/KitControlKinds.h"

#include <algorithm>

#include "platform/app/WinApp.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitTabWorkspace.h"

// Expands placeholder controls in a menu into entries that mirror live program state, rebuilt at
// each layout pass. The OnCalcDynamicItems overrides share helpers that strip old entries, hide
// the placeholder and insert new ones from the next index on. Old entries are recognised by a
// marker parameter or a command id range, so what an insertion stamps on an entry must match what
// the next removal tests. Removal has to come before insertion, or entries would pile up. The
// window list also keeps its first child id in a static that carries over from one expansion to
// the next.
IMPLEMENT_KIT_CONTROL(CKitControlToolbars, CKitControlButton)
// The run-time class macros name the entry class by its own name.
using CKitControlToolbar = CKitControlToolbars::CKitControlToolbar;
IMPLEMENT_KIT_CONTROL(CKitControlToolbar, CKitControlButton)
IMPLEMENT_KIT_CONTROL(CKitControlOleItems, CKitControlButton)
IMPLEMENT_KIT_CONTROL(CKitControlRecentFileList, CKitControlButton)
IMPLEMENT_KIT_CONTROL(CKitControlWindowList, CKitControlButton)
IMPLEMENT_KIT_CONTROL(CKitControlWorkspaceActions, CKitControlButton)

UINT CKitControlWindowList::m_nFirstMDIChild = 0xFF00;
// Caps the entries inserted, not the child windows examined: hidden windows are skipped without
// using up a place.
int CKitControlWindowList::m_nItemCount = 9;
BOOL CKitControlWindowList::m_bShowRadioButtons = FALSE;

namespace {
// Stored as the parameter of each tool bar entry and compared on the next pass to find it again.
const wchar_t kToolbarMarker[] = L"CKitControlToolbar";
const wchar_t kOlePopupMarker[] = L"OLEMENUPOPUP";
// A recent file list with this section name has its own captions and icons applied. The
// application list below reports another name and so takes the plain path.
const wchar_t kPinnableSection[] = L"PinableRecentFileList";
const int kIdCustomize = 35001;
const UINT kIdWindowPrompt = 0xEF1F;

// Removes the temporary controls right after pPlaceholder for which
// isEntry holds. Only temporary ones: a control the application put there
// itself is never taken for a generated entry.
template <class Predicate>
void RemoveEntriesAfter(CKitControl* pPlaceholder, Predicate isEntry)
{
    CKitControls* pControls = pPlaceholder->GetControls();
    if (pControls == nullptr)
        return;
    // Each removal moves the following controls down, so the same index is examined again. With
    // the placeholder at 2 and entries at 3, 4 and 5, position 3 is removed three times. The loop
    // stops at the first control that is not a matching temporary one, so entries must directly
    // follow the placeholder without a gap.
    for (;;) {
        CKitControl* pNext = pControls->GetAt(pPlaceholder->GetIndex() + 1);
        if (pNext == nullptr || !pNext->IsTemporary() || !isEntry(pNext))
            return;
        pControls->Remove(pNext);
    }
}

// Outside customize mode the placeholder hides (TRUE: expand it); inside it
// shows itself.
BOOL HideForExpansion(CKitControl* pPlaceholder)
{
    if (pPlaceholder->IsCustomizeMode()) {
        // Clears every hide flag, while the expansion path below adds one flag and keeps the
        // others.
        pPlaceholder->SetHideFlags(0);
        return FALSE;
    }
    pPlaceholder->SetHideFlags(pPlaceholder->GetHideFlags() | HideFlagGeneric);
    return TRUE;
}

// Lists may be dropped into menus only.
BOOL DropOnPopupOnly(CKitCommandBar* pCommandBar, DWORD* pdwEffect)
{
    if (pCommandBar != nullptr && pCommandBar->GetType() == barTypePopup)
        return TRUE;
    // The effect is written only on refusal; on acceptance the caller's value stands.
    if (pdwEffect != nullptr)
        *pdwEffect = 0;  // DROPEFFECT_NONE
    return FALSE;
}

// The final TRUE marks the control as temporary, which RemoveEntriesAfter requires before it will
// take the entry out again.
CKitControl* InsertEntry(CKitControls* pControls, CKitControl* pEntry, int nId, LPCTSTR lpszParameter, int nIndex)
{
    return pControls->Add(pEntry, nId, lpszParameter, nIndex, TRUE);
}

// The application's recent files as the placeholder reads them.
class CAppRecentFileList : public CKitRecentFileList {
public:
    // This is the configured capacity, capped at 16, not the number of files remembered. Slots
    // below it can hold empty names, so a caller must still test the names themselves.
    int GetSize() const override
    {
        CWinApp* pApp = AfxGetApp();
        return pApp != nullptr ? static_cast<int>(std::min<UINT>(pApp->m_nMaxMRU, 16)) : 0;
    }
    BOOL HasNames() const override { return GetSize() > 0; }
    CString GetName(int nIndex) const override
    {
        return nIndex >= 0 && nIndex < GetSize() ? AfxGetApp()->m_recentFiles[nIndex] : CString();
    }
    BOOL GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
        BOOL /*bAtLeastName*/) const override
    {
        strName = GetName(nIndex);
        if (strName.IsEmpty())
            return FALSE;
        // A file of the current folder shows by its name alone.
        const CString strFolder(lpszCurDir != nullptr ? lpszCurDir : L"");
        // nCurDir counts the trailing backslash of the folder. With "C:\Docs\" (8 characters),
        // "C:\Docs\a.txt" becomes "a.txt", while "C:\Docs\Sub\a.txt" keeps its full path because a
        // backslash remains after the prefix.
        if (nCurDir > 0 && strName.GetLength() > nCurDir && strName.Left(nCurDir).CompareNoCase(strFolder) == 0 &&
            strName.Mid(nCurDir).Find(L'\\') < 0)
            strName = strName.Mid(nCurDir);
        return TRUE;
    }
    CString GetSectionName() const override { return L"Recent File List"; }
};
} // namespace

// ---- tool-bars list ----

void CKitControlToolbars::CKitControlToolbar::OnExecute()
{
    CKitCommandBarSite* pSite = m_pParent != nullptr ? m_pParent->GetSite() : nullptr;
    if (pSite == nullptr)
        return;
    // The tag is the bar's index in the site, set by AddToolBarEntries. It is copied to a local
    // before tracking closes, so nothing after that point reads this control.
    const int nBar = static_cast<int>(GetTag());
    pSite->CloseAllTracking();
    pSite->ToggleBarVisible(nBar);
}

void CKitControlToolbars::OnCalcDynamicItems(DWORD /*dwMode*/)
{
    // Runs in customize mode too, so the generated entries vanish there and only the placeholder
    // is left.
    RemoveEntriesAfter(this, [](CKitControl* pNext) { return pNext->GetParameter() == kToolbarMarker; });
    if (HideForExpansion(this) && m_pParent != nullptr)
        AddToolBarEntries(m_pParent, m_nIndex + 1, m_nId, FALSE, m_bBeginGroup);
}

void AFXAPI CKitControlToolbars::AddToolBarEntries(CKitCommandBar* pBar, int nIndex, int nId, BOOL bCustomize,
    BOOL bBeginGroup)
{
    CKitCommandBarSite* pSite = pBar != nullptr ? pBar->GetSite() : nullptr;
    if (pSite == nullptr)
        return;
    CKitControls* pControls = pBar->GetControls();
    BOOL bFirst = TRUE;
    // The index i counts the site's bars and nIndex the menu positions, and they drift apart when
    // a bar is skipped. If bar 1 of bars 0 to 3 is not closeable, three adjacent entries carry the
    // tags 0, 2 and 3. All share the same nId, so the tag alone tells them apart.
    for (int i = 0; i < pSite->GetCount(); ++i) {
        CKitCommandBar* pToolBar = pSite->GetAt(i);
        if (pToolBar == nullptr || !pToolBar->IsContextMenuPresent() || !pToolBar->IsCloseable())
            continue;
        CKitControl* pEntry = InsertEntry(pControls, new CKitControlToolbar(), nId, kToolbarMarker, nIndex++);
        pEntry->SetTag(static_cast<DWORD_PTR>(i));
        // The first entry takes over the separator setting passed in, since the hidden placeholder
        // cannot show it.
        if (bFirst)
            pEntry->SetBeginGroup(bBeginGroup);
        bFirst = FALSE;
        pEntry->SetCaption(FormatMenuNumber(pToolBar->GetTitle(), 0));
        pEntry->SetFlags(ControlFlagManualUpdate);
        pEntry->SetChecked(pToolBar->IsVisible());
    }
    // By now nIndex is one past the last entry. This button is added with FALSE, not as a
    // temporary control, so RemoveEntriesAfter leaves it in place.
    if (bCustomize && pSite->IsQuickCustomizeAllowed()) {
        CKitControl* pCustomize = pControls->Add(ControlTypeButton, kIdCustomize, nullptr, nIndex, FALSE);
        if (pCustomize != nullptr)
            pCustomize->SetBeginGroup(TRUE);
    }
}

BOOL CKitControlToolbars::IsCustomizeDragOverAvail(CKitCommandBar* pCommandBar, CPoint /*point*/, DWORD* pdwEffect)
{
    return DropOnPopupOnly(pCommandBar, pdwEffect);
}

// ---- OLE verbs ----

void CKitControlOleItems::OnCalcDynamicItems(DWORD /*dwMode*/)
{
    RemoveEntriesAfter(this, [](CKitControl* pNext) { return pNext->GetParameter() == kOlePopupMarker; });
    // The verbs come from the active view's OLE document; the documents of
    // this framework are never OLE containers, so there is nothing to list
    // and the placeholder stays hidden.
    HideForExpansion(this);
}

BOOL CKitControlOleItems::IsCustomizeDragOverAvail(CKitCommandBar* pCommandBar, CPoint /*point*/, DWORD* pdwEffect)
{
    return DropOnPopupOnly(pCommandBar, pdwEffect);
}

// ---- recent files ----

CKitRecentFileList* AFXAPI KitGetAppRecentFileList()
{
    // One shared list that lives until the program ends; callers get a pointer they must not
    // delete.
    static CAppRecentFileList appList;
    return appList.GetSize() > 0 ? &appList : nullptr;
}

CKitRecentFileList* CKitControlRecentFileList::GetRecentFileList()
{
    return KitGetAppRecentFileList();
}

void CKitControlRecentFileList::OnCalcDynamicItems(DWORD /*dwMode*/)
{
    CKitRecentFileList* pList = GetRecentFileList();
    // Leaves before the removal below, so earlier entries and the hide flags stay as they are when
    // there is no list.
    if (pList == nullptr || !pList->HasNames() || m_pControls == nullptr)
        return;
    const int nFirst = GetFirstCommandId();
    const int nLast = nFirst + pList->GetSize();
    // Entries are numbered nFirst + b, so the id range identifies them.
    RemoveEntriesAfter(this, [&](CKitControl* pNext) { return pNext->GetId() >= nFirst && pNext->GetId() <= nLast; });

    // HasNames may report capacity alone, so an empty first name is what reveals a list without
    // files.
    if (IsCustomizeMode() || pList->GetName(0).IsEmpty()) {
        // An empty list shows the placeholder's own caption, disabled.
        SetHideFlags(0);
        SetEnabled(IsCustomizeMode());
        return;
    }
    SetHideFlags(m_dwHideFlags | HideFlagGeneric);

    wchar_t szCurDir[MAX_PATH + 1] = {};
    const DWORD nDir = ::GetCurrentDirectoryW(MAX_PATH, szCurDir);
    // If the folder cannot be read or is too long, only the backslash added next remains, and full
    // paths are shown.
    CString strCurDir(nDir > 0 && nDir < MAX_PATH ? szCurDir : L"");
    strCurDir += L"\\";
    const BOOL bPinnable = pList->GetSectionName() == kPinnableSection;

    CString strName;
    // The first name that cannot be supplied ends the list, so an empty slot also hides whatever
    // follows it.
    for (int b = 0; pList->GetDisplayName(strName, b, strCurDir, strCurDir.GetLength(), TRUE); ++b) {
        if (bPinnable && !pList->GetItemCaption(b).IsEmpty())
            strName = pList->GetItemCaption(b);
        // The parameter keeps the name from GetName even when the caption is shortened, so the
        // entry still identifies its file.
        CKitControl* pEntry =
            InsertEntry(m_pControls, new CKitControlButton(), nFirst + b, pList->GetName(b), m_nIndex + b + 1);
        pEntry->SetCaption(FormatMenuNumber(strName, b + 1));
        DWORD dwFlags = ControlFlagManualUpdate;
        if (b == 0) {
            // No separator is wanted when the placeholder is the very first control.
            pEntry->SetBeginGroup(m_nIndex != 0);
            dwFlags |= m_dwFlags & ControlFlagBreak;
        }
        pEntry->SetFlags(dwFlags);
        if (bPinnable)
            pEntry->SetIconId(pList->GetItemIconId(b));
    }
}

BOOL CKitControlRecentFileList::IsCustomizeDragOverAvail(CKitCommandBar* pCommandBar, CPoint /*point*/,
    DWORD* pdwEffect)
{
    return DropOnPopupOnly(pCommandBar, pdwEffect);
}

// ---- window list ----

HWND AFXAPI KitFindMDIClient(CWnd* pSiteWindow)
{
    if (pSiteWindow == nullptr || pSiteWindow->GetSafeHwnd() == nullptr)
        return nullptr;
    for (HWND hChild = ::GetWindow(pSiteWindow->GetSafeHwnd(), GW_CHILD); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        // Longer class names are cut to 15 characters, which cannot produce a false match with the
        // 9 characters compared.
        wchar_t szClass[16] = {};
        ::GetClassNameW(hChild, szClass, 16);
        if (::lstrcmpiW(szClass, L"MDIClient") == 0)
            return hChild;
    }
    return nullptr;
}

void CKitControlWindowList::OnCalcDynamicItems(DWORD /*dwMode*/)
{
    // Tests against the first id used by the previous expansion, so it must run before that value
    // is adjusted below.
    RemoveEntriesAfter(this, [](CKitControl* pNext) { return static_cast<UINT>(pNext->GetId()) >= m_nFirstMDIChild; });
    HWND hClient = m_pParent != nullptr ? KitFindMDIClient(m_pParent->GetSiteWindow()) : nullptr;
    if (IsCustomizeMode() || hClient == nullptr || m_pControls == nullptr) {
        SetHideFlags(0);
        return;
    }
    SetHideFlags(m_dwHideFlags | HideFlagGeneric);

    HWND hActive = reinterpret_cast<HWND>(::SendMessageW(hClient, WM_MDIGETACTIVE, 0, 0));
    if (hActive != nullptr) {
        // Infers the numbering base from the active child: id 0x8003 selects 0x8000, while 0xFF02
        // fits neither range and leaves the base unchanged. The result is static and stays for
        // later layouts.
        const UINT nActiveId = static_cast<UINT>(::GetDlgCtrlID(hActive));
        if (nActiveId >= 1 && nActiveId <= 46)
            m_nFirstMDIChild = 1;
        else if (nActiveId >= 0x8000 && nActiveId <= 0x802E)
            m_nFirstMDIChild = 0x8000;
    }
    CString strPrompt;
    const BOOL bPrompt = strPrompt.LoadString(kIdWindowPrompt);

    int nPosition = 0;
    // Walks consecutive ids and stops at the first one without a window. If 0xFF00 to 0xFF02 exist
    // and 0xFF01 is hidden, the entries are numbered 1 and 2 but keep the ids 0xFF00 and 0xFF02.
    for (UINT nId = m_nFirstMDIChild; nPosition < m_nItemCount; ++nId) {
        HWND hChild = ::GetDlgItem(hClient, static_cast<int>(nId));
        if (hChild == nullptr)
            break;
        if (!::IsWindowVisible(hChild))
            continue;
        CKitControl* pEntry = InsertEntry(m_pControls,
            m_bShowRadioButtons ? static_cast<CKitControl*>(new CKitControlRadioButton()) : new CKitControlButton(),
            static_cast<int>(nId), nullptr, m_nIndex + nPosition + 1);
        ++nPosition;
        wchar_t szTitle[256] = {};
        ::GetWindowTextW(hChild, szTitle, 256);
        pEntry->SetCaption(FormatMenuNumber(szTitle, nPosition));
        pEntry->SetChecked(hChild == hActive);
        DWORD dwFlags = ControlFlagManualUpdate;
        // nPosition has already been advanced, so 1 means the first entry, which inherits the
        // placeholder's break flag.
        if (nPosition == 1) {
            pEntry->SetBeginGroup(TRUE);
            dwFlags |= m_dwFlags & ControlFlagBreak;
        }
        pEntry->SetFlags(dwFlags);
        pEntry->SetHelpId(static_cast<int>(kIdWindowPrompt));
        if (bPrompt)
            pEntry->SetPrompt(strPrompt);
    }
}

BOOL CKitControlWindowList::IsCustomizeDragOverAvail(CKitCommandBar* pCommandBar, CPoint /*point*/, DWORD* pdwEffect)
{
    return DropOnPopupOnly(pCommandBar, pdwEffect);
}

// ---- workspace actions ----

void CKitControlWorkspaceActions::OnCalcDynamicItems(DWORD /*dwMode*/)
{
    if (m_pParent == nullptr || m_pControls == nullptr)
        return;
    RemoveEntriesAfter(this, [](CKitControl* pNext) {
        // Every id in the actions array below must lie within this range, or its entry would
        // survive and be inserted again at the next layout.
        return pNext->GetId() >= int(KIT_ID_WORKSPACE_MOVEPREVIOUS) && pNext->GetId() <= int(KIT_ID_WORKSPACE_NEWVERTICAL);
    });
    if (IsCustomizeMode()) {
        SetHideFlags(0);
        return;
    }
    CKitTabClientWnd* pClient = CKitTabClientWnd::FromFrame(m_pParent->GetSiteWindow());
    // Without a tabbed client the old entries are already gone, and the placeholder keeps its
    // current hide flags.
    if (pClient == nullptr)
        return;
    SetHideFlags(m_dwHideFlags | HideFlagGeneric);
    // The array order is the menu order; it need not follow the numeric order of the ids.
    const UINT actions[] = {KIT_ID_WORKSPACE_NEWHORIZONTAL, KIT_ID_WORKSPACE_NEWVERTICAL, KIT_ID_WORKSPACE_MOVEPREVIOUS,
        KIT_ID_WORKSPACE_MOVENEXT};
    int nIndex = m_nIndex + 1;
    CKitControl* pFirst = nullptr;
    for (UINT nId : actions) {
        if (!pClient->IsActionAvailable(nId))
            continue;
        CKitControl* pEntry = InsertEntry(m_pControls, new CKitControlButton(), int(nId), nullptr, nIndex++);
        // The standard caption is only a fallback for an entry that did not receive one when it
        // was added.
        if (pEntry->GetCaption().IsEmpty())
            pEntry->SetCaption(CKitTabClientWnd::GetActionCaption(nId));
        if (pFirst == nullptr)
            pFirst = pEntry;
    }
    // The separator goes to whichever action was available first, so it survives when the leading
    // actions are left out.
    if (pFirst != nullptr)
        pFirst->SetBeginGroup(m_bBeginGroup);
}
