// KitStateExchange.cpp: what bars, control collections and controls store,
// key by key in a fixed order (reading visits the same keys in the same
// order), the numbering of bars before a save, the re-linking of popups to
// their bars after a load (never into a cycle), the menu bar's document
// menus, and the guarded load of one bar (held while the operator is asked
// about a changed default tool bar).
#include "toolkit/commandbars/KitStateExchange.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/Exceptions.h"
#include "toolkit/commandbars/KitBarLinks.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarAnimation.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControlPopup.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/KitToolBar.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/drawing/ResourceManager.h"
#include "toolkit/drawing/PropExchange.h"

namespace {

// The question asked when the program's default tool bar changed.
const UINT kIdNewDefaultsPrompt = 9177;

// Null when there is no exchange, and also when the exchange carries no parameter block, so
// callers test the result before they use it.
CKitPropExchangeParam* ParamOf(CKitPropExchange* pPX)
{
    return pPX != nullptr ? pPX->m_pParam : nullptr;
}

// Stores an unsigned value through the signed integer exchange. The casts keep the bit pattern, so
// flags of 0xFFFFFFFF travel as -1 and come back as 0xFFFFFFFF.
void ExchangeUInt(CKitPropExchange* pPX, LPCWSTR pszName, DWORD& dwValue, int nDefault)
{
    int nValue = static_cast<int>(dwValue);
    ExchangeIntProperty(pPX, pszName, nValue, nDefault);
    dwValue = static_cast<DWORD>(nValue);
}

// Works on a plain SIZE copy and writes it back in both directions, with 0 by 0 as the default
// size.
void ExchangeSize(CKitPropExchange* pPX, LPCWSTR pszName, CSize& sz)
{
    SIZE value = {sz.cx, sz.cy};
    ExchangeSizeProperty(pPX, pszName, value, 0, 0);
    sz = CSize(value.cx, value.cy);
}

// A document-template map through the archive of its name: the count, then
// (id, flag) pairs. A missing value on reading leaves the map as it is.
void ExchangeTemplateMap(CKitPropExchange* pPX, LPCWSTR pszName, CKitControl::CDocTemplateMap& map)
{
    // An empty map leaves no key behind when defaults may be skipped. When they may not, a count
    // of 0 is written, and reading that clears the map, whereas a missing key leaves it alone.
    if (pPX->IsStoring() && map.IsEmpty() && pPX->IsSkipDefaultsAllowed())
        return;
    CArchive* pArchive = pPX->GetArchive(pszName);
    if (pArchive == nullptr)
        return;
    // Gives the archive back on every way out, including the throw for a bad count and one from
    // the reads in the loop. The aggregate is filled in the order of its members, so that order
    // and the initializer must agree.
    struct Release {
        CKitPropExchange* pPX;
        LPCWSTR pszName;
        CArchive* pArchive;
        ~Release() { pPX->ReleaseArchive(pszName, pArchive); }
    } release{pPX, pszName, pArchive};
    CArchive& ar = *pArchive;
    if (pPX->IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(map.GetCount()));
        for (const auto& entry : map.Entries())
            ar << entry.first << entry.second;
        return;
    }
    // The count is checked before the map is touched, so a refused count leaves the old entries in
    // place. A failure later, inside the loop, leaves the pairs read up to then.
    DWORD_PTR count = ar.ReadCount();
    if (count > KIT_MAX_STORED_TEMPLATES)
        AfxThrowArchiveException(CArchiveException::badIndex);
    map.RemoveAll();
    for (DWORD_PTR i = 0; i < count; ++i) {
        UINT nKey = 0;
        BOOL bValue = FALSE;
        ar >> nKey >> bValue;
        // An id that occurs twice in the store ends up with the flag of its last pair.
        map.SetAt(nKey, bValue);
    }
}

// Collections read inside collections (original and customized controls) on
// this thread. A store nests them a level or two; a damaged one could nest
// them until the stack runs out.
thread_local int t_nNestedLoads = 0;
// Counts only collections read inside another one; the outermost read takes no guard. Eight guards
// may be alive at once on a thread, and the ninth throws.
const int kMaxNestedLoads = 8;

// Scope guard for one nested read. The limit is tested before the counter goes up, and a
// constructor that throws gets no destructor call, so a refused level leaves the counter as it
// was. Copying is deleted because a copy would count down without having counted up.
class CNestedLoad {
public:
    CNestedLoad()
    {
        if (t_nNestedLoads >= kMaxNestedLoads)
            AfxThrowArchiveException(CArchiveException::genericException);
        ++t_nNestedLoads;
    }
    ~CNestedLoad() { --t_nNestedLoads; }
    CNestedLoad(const CNestedLoad&) = delete;
    CNestedLoad& operator=(const CNestedLoad&) = delete;
};

} // namespace

// ---- the bar list ----

CKitCommandBarList::~CKitCommandBarList()
{
    // Gives back the reference that Add took for each entry. A bar put into a list therefore lives
    // at least as long as the list, whatever its other holders do.
    for (CKitCommandBar* pBar : m_arrBars)
        pBar->InternalRelease();
}

// Compares pointers, not ids: two bars that share an id are still different entries.
// CollectForSave relies on this to visit a bar once.
BOOL CKitCommandBarList::Contains(const CKitCommandBar* pBar) const
{
    for (const CKitCommandBar* pEntry : m_arrBars)
        if (pEntry == pBar)
            return TRUE;
    return FALSE;
}

// Takes a reference of the list's own and leaves the caller's untouched. It does not look for
// duplicates; callers that need a bar listed once ask Contains first.
void CKitCommandBarList::Add(CKitCommandBar* pBar)
{
    pBar->InternalAddRef();
    m_arrBars.push_back(pBar);
}

// The first bar with the id wins when several share it. An id of 0 would match a bar that was
// never numbered, which is why RestoreCommandBarLink turns 0 away before it asks.
CKitCommandBar* CKitCommandBarList::FindBarId(UINT nBarId) const
{
    for (CKitCommandBar* pBar : m_arrBars)
        if (pBar->GetBarID() == nBarId)
            return pBar;
    return nullptr;
}

// ---- controls ----

void CKitControl::ExchangeProperties(CKitPropExchange* pPX)
{
    if (pPX == nullptr)
        return;
    // The schema number decides which keys exist. Every test below must hold alike for writing and
    // reading at the same schema; a key visited on one side only would put the rest out of step.
    const int schema = pPX->GetSchema();
    ExchangeIntProperty(pPX, L"Type", m_controlType, 1);
    ExchangeIntProperty(pPX, L"Id", m_nId, -1);
    // The id has just been read, so the site can look up its action. The link is made before the
    // remaining keys are exchanged, so values from the store are written after anything SetAction
    // did.
    if (pPX->IsLoading()) {
        CKitPropExchangeParam* pParam = ParamOf(pPX);
        if (pParam != nullptr && pParam->pSite != nullptr) {
            CKitControlAction* pAction = pParam->pSite->FindAction(m_nId);
            if (pAction != nullptr)
                SetAction(pAction);
        }
    }
    ExchangeIntProperty(pPX, L"IconId", m_nIconId, 0);
    ExchangeBoolProperty(pPX, L"BeginGroup", m_bBeginGroup, FALSE);
    int nTag = static_cast<int>(m_nTag);
    ExchangeIntProperty(pPX, L"Tag", nTag, 0);
    // Going through UINT prevents sign extension where DWORD_PTR has 64 bits: a stored -1 becomes
    // 0xFFFFFFFF, not a value with all 64 bits set.
    m_nTag = static_cast<DWORD_PTR>(static_cast<UINT>(nTag));
    ExchangeUInt(pPX, L"Flags", m_dwFlags, 0);
    ExchangeUInt(pPX, L"HideFlags", m_dwHideFlags, 0);

    ExchangeTextProperty(pPX, L"Caption", m_strCaption, L"");
    ExchangeTextProperty(pPX, L"ShortcutText", m_strShortcutText, L"");
    ExchangeTextProperty(pPX, L"TooltipText", m_strTooltipText, L"");
    ExchangeTextProperty(pPX, L"DescriptionText", m_strDescriptionText, L"");
    ExchangeTextProperty(pPX, L"Parameter", m_strParameter, L"");
    ExchangeIntProperty(pPX, L"CustomIconId", m_nCustomIconId, 0);
    ExchangeTextProperty(pPX, L"CustomCaption", m_strCustomCaption, L"");
    if (schema > 1)
        ExchangeTextProperty(pPX, L"Category", m_strCategory, L"");

    // Uses the custom icon id exchanged just above, so on loading the stored id decides whether
    // the section is visited. The section is opened even when there is no image manager to take
    // the icon.
    if (m_nCustomIconId > 0) {
        CKitPropExchangeSection section(pPX->GetSection(L"CustomIcon"));
        CKitImageManager* pImageManager = GetImageManager();
        if (pImageManager != nullptr)
            pImageManager->ExchangeIconSet(static_cast<UINT>(m_nCustomIconId), section);
    }

    if (schema > 3) {
        ExchangeTemplateMap(pPX, L"DocTemplatesExcluded", m_mapDocTemplatesExcluded);
        ExchangeTemplateMap(pPX, L"DocTemplatesAssigned", m_mapDocTemplatesAssigned);
        ExchangeBoolProperty(pPX, L"DefaultItem", m_bDefaultItem, FALSE);
    }
    if (schema > 6)
        ExchangeBoolProperty(pPX, L"CloseSubMenuOnClick", m_bCloseSubMenuOnClick, TRUE);
    if (schema > 7) {
        ExchangeIntProperty(pPX, L"CustomStyle", m_nCustomStyle, -1);
        // Older stores used 0 where there was no style of the control's own.
        if (pPX->IsLoading() && schema < 18 && m_nCustomStyle == 0)
            m_nCustomStyle = -1;
    }
    if (schema > 16)
        ExchangeIntProperty(pPX, L"HelpId", m_nHelpId, 0);
    // Style belongs to the common part from schema 18 on. For schemas 5 to 17 CKitControlPopup
    // exchanges the same key itself, so a popup meets it once at either age: at 17 in the popup's
    // code, at 18 here.
    if (schema > 17)
        ExchangeIntProperty(pPX, L"Style", m_nStyle, 0);
    if (schema > 18) {
        ExchangeIntProperty(pPX, L"Width", m_nWidth, 0);
        ExchangeIntProperty(pPX, L"Height", m_nHeight, 0);
        ExchangeIntProperty(pPX, L"ExecuteOnPressInterval", m_nExecuteOnPressInterval, 0);
    }
    if (schema > 22)
        ExchangeTextProperty(pPX, L"ShortcutTextAuto", m_strShortcutTextAuto, L"");
    if (schema > 23)
        ExchangeTextProperty(pPX, L"KeyboardTip", m_strKeyboardTip, L"");
    if (schema > 25)
        ExchangeSize(pPX, L"IconSize", m_szIcon);
    // Runs last, when the caption and the other fields already hold their loaded values.
    if (pPX->IsLoading())
        OnCaptionChanged();
}

void CKitControlPopup::ExchangeProperties(CKitPropExchange* pPX)
{
    if (pPX == nullptr)
        return;
    CKitControl::ExchangeProperties(pPX);
    // The bar is stored by its id alone, with 0 for none, so popups must have been numbered by
    // CollectForSave beforehand. On loading the id is only remembered, because the bar it names
    // may not have been read yet; RestoreCommandBarLink turns it into a pointer later.
    if (pPX->IsStoring()) {
        int nBarId = m_pCommandBar != nullptr ? static_cast<int>(m_pCommandBar->GetBarID()) : 0;
        ExchangeIntProperty(pPX, L"CommandBarId", nBarId, 0);
    } else {
        int nBarId = 0;
        ExchangeIntProperty(pPX, L"CommandBarId", nBarId, 0);
        m_nPendingBarId = static_cast<UINT>(nBarId);
    }
    const int schema = pPX->GetSchema();
    if (schema > 4 && schema < 18)
        ExchangeIntProperty(pPX, L"Style", m_nStyle, 0);
}

// Turns the remembered id into a link once the bars are loaded. It can be called again: a popup
// that is already linked has a pending id of 0 and returns at once, while one whose bar was not
// found can succeed with a later list.
void CKitControlPopup::RestoreCommandBarLink(CKitCommandBarList* pList)
{
    if (m_nPendingBarId == 0 || pList == nullptr)
        return;
    CKitCommandBar* pBar = pList->FindBarId(m_nPendingBarId);
    if (pBar == nullptr)
        return;  // no such bar was loaded: the id stays pending
    if (KitIsCyclicPopupLink(this, pBar, pList))
        return;  // a popup inside the bar it would open: refused, the id stays pending
    // The reference taken here is the one that goes with the link. The pending id is cleared
    // before the call descends into the bar's own controls, so coming back to this popup by
    // another path ends at the first test instead of recursing again.
    pBar->InternalAddRef();
    SetCommandBar(pBar);
    m_nPendingBarId = 0;
    pBar->NotifyAllControls(pList);
}

// Passes the walk on to the bar this popup opens. Together with CollectForSave this recursion
// reaches submenus at any depth.
void CKitControlPopup::GenerateCommandBarList(int* pNextId, CKitCommandBarList* pList, CKitPropExchangeParam* pParam)
{
    if (m_pCommandBar != nullptr)
        m_pCommandBar->CollectForSave(pNextId, pList, pParam);
}

// ---- the collection ----

void CKitControls::ExchangeProperties(CKitPropExchange* pPX)
{
    if (pPX == nullptr)
        return;
    CKitPropExchangeParam* pParam = ParamOf(pPX);
    if (pPX->IsStoring()) {
        // The count has to be known before the enumerator starts, so the controls are gone through
        // twice. Both passes use the same ShouldStore test, or the count would disagree with the
        // records that follow.
        DWORD count = 0;
        for (CKitControl* pControl : m_arrControls)
            if (ShouldStore(pControl))
                ++count;
        CKitPropExchangeEnumeratorPtr enumerator(pPX->GetEnumerator(L"Control"));
        POSITION pos = enumerator->GetPosition(count);
        for (CKitControl* pControl : m_arrControls) {
            if (!ShouldStore(pControl) || pos == nullptr)
                continue;
            CKitPropExchangeSection section(enumerator->GetNext(pos));
            CObject* pObject = pControl;
            section->ExchangeObjectInstance(pObject, RUNTIME_CLASS(CKitControl));
            pControl->ExchangeProperties(section);
        }
        // The flag is written even when there are no originals to store, and the reader uses it to
        // decide whether to open the section. The originals are a collection too and go through
        // this same method.
        BOOL bOriginal = pParam != nullptr && pParam->bSaveOriginalControls && m_pOriginalControls != nullptr;
        ExchangeBoolProperty(pPX, L"OriginalControls", bOriginal, FALSE);
        if (bOriginal) {
            CKitPropExchangeSection section(pPX->GetSection(L"OriginalControls"));
            m_pOriginalControls->ExchangeProperties(section);
        }
        BOOL bCustomized = FALSE;
        ExchangeBoolProperty(pPX, L"CustomizedControls", bCustomized, FALSE);
        return;
    }

    // Loading replaces the contents. Since the old controls go before the store is checked, a read
    // that fails leaves this collection empty or partly filled; the whole-bar loaders below
    // therefore read into scratch bars.
    RemoveAll();
    CKitPropExchangeEnumeratorPtr enumerator(pPX->GetEnumerator(L"Control"));
    POSITION pos = enumerator->GetPosition(0);
    // Each control costs at least its class record, so a count past the
    // bound is a damaged store: refuse it before making anything.
    if (enumerator->GetCount() > KIT_MAX_STORED_CONTROLS)
        AfxThrowArchiveException(CArchiveException::badIndex);
    while (pos != nullptr) {
        CKitPropExchangeSection section(enumerator->GetNext(pos));
        CObject* pObject = nullptr;
        BOOL bMade = section->ExchangeObjectInstance(pObject, RUNTIME_CLASS(CKitControl));
        if (!bMade || pObject == nullptr || !pObject->IsKindOf(RUNTIME_CLASS(CKitControl))) {
            if (pObject != nullptr)
                static_cast<CCmdTarget*>(pObject)->InternalRelease();
            AfxThrowArchiveException(CArchiveException::badClass);
        }
        CKitControl* pControl = static_cast<CKitControl*>(pObject);
        // Until the push below, nothing but this function holds the new control, so a failed read
        // must release it here. The bare throw passes on the same exception object for the outer
        // handler to delete.
        try {
            pControl->ExchangeProperties(section);
        } catch (...) {
            pControl->InternalRelease();
            throw;
        }
        m_arrControls.push_back(pControl);
        OnControlAdded(pControl);
    }
    // Stores of schema 1 and 2 end after the controls and have neither of the two flags below, so
    // reading them would run past the end of the collection.
    RefreshIndexes();
    if (pPX->GetSchema() < 3)
        return;
    BOOL bOriginal = FALSE;
    ExchangeBoolProperty(pPX, L"OriginalControls", bOriginal, FALSE);
    if (bOriginal) {
        CNestedLoad nested;
        CKitOriginalControls* pOriginal = new CKitOriginalControls();
        pOriginal->m_pSite = GetSite();
        // The new collection is attached before it is read. If the read throws, it already has an
        // owner and needs no release here, unlike the scratch collection further down.
        SetOriginalControls(pOriginal);
        CKitPropExchangeSection section(pPX->GetSection(L"OriginalControls"));
        pOriginal->ExchangeProperties(section);
    }
    BOOL bCustomized = FALSE;
    ExchangeBoolProperty(pPX, L"CustomizedControls", bCustomized, FALSE);
    if (bCustomized) {
        // Kept by older stores; read past and dropped.
        CNestedLoad nested;
        CKitControls* pScratch = new CKitControls();
        try {
            CKitPropExchangeSection section(pPX->GetSection(L"CustomizedControls"));
            pScratch->ExchangeProperties(section);
        } catch (...) {
            pScratch->InternalRelease();
            throw;
        }
        pScratch->InternalRelease();
    }
}

// ---- the bar ----

void CKitCommandBar::ExchangeProperties(CKitPropExchange* pPX)
{
    if (pPX == nullptr)
        return;
    const int schema = pPX->GetSchema();
    ExchangeIntProperty(pPX, L"Type", m_barType, 1);
    ExchangeIntProperty(pPX, L"Position", m_barPosition, 0);
    // BarID goes through a DWORD local because DWORD and UINT are distinct types in C++, and a
    // reference to one cannot bind to the other.
    DWORD dwBarId = m_nBarID;
    ExchangeUInt(pPX, L"BarID", dwBarId, 0);
    m_nBarID = static_cast<UINT>(dwBarId);
    ExchangeUInt(pPX, L"Flags", m_dwBarFlags, 0);
    ExchangeUInt(pPX, L"Style", m_dwStyle, 0);
    ExchangeTextProperty(pPX, L"Title", m_strTitle, L"");
    ExchangeBoolProperty(pPX, L"Customizable", m_bCustomizable, TRUE);
    ExchangeIntProperty(pPX, L"MRUWidth", m_nMRUWidth, 0);
    if (schema > 2)
        ExchangeSize(pPX, L"IconSize", m_szIcons);
    // When there is a parameter block its site replaces the bar's, even if it is null; otherwise
    // the site given by ReadScratchBar stays. This is done before the Controls section is read.
    if (pPX->IsLoading() && ParamOf(pPX) != nullptr)
        m_pSite = ParamOf(pPX)->pSite;
    if (schema > 17) {
        ExchangeSize(pPX, L"ButtonSize", m_szButton);
        ExchangeBoolProperty(pPX, L"ShowTextBelowIcons", m_nTextBelowIcons, 2);
        // A bar without an animation object stores FALSE. On loading the key is still read, to
        // stay in step, and its value is then dropped.
        BOOL bAnimation = m_pAnimation != nullptr ? m_pAnimation->GetAnimation() : FALSE;
        ExchangeBoolProperty(pPX, L"EnableAnimation", bAnimation, FALSE);
        if (pPX->IsLoading() && m_pAnimation != nullptr)
            m_pAnimation->SetAnimation(bAnimation);
    }
    if (schema > 18)
        ExchangeIntProperty(pPX, L"DefaultButtonStyle", m_nDefaultButtonStyle, 0);
    CKitPropExchangeSection section(pPX->GetSection(L"Controls"));
    m_pControls->ExchangeProperties(section);
}

// Lists this bar and every bar reachable through its popups, numbering the popups on the way. It
// must run before the save, because CKitControlPopup stores the id found at that time. The bar is
// listed before its controls are visited, so one that is shared or reached again stops at
// Contains.
void CKitCommandBar::CollectForSave(int* pNextId, CKitCommandBarList* pList, CKitPropExchangeParam* pParam)
{
    if (pList == nullptr || pList->Contains(this))
        return;
    pList->Add(this);
    // Tool bars and the menu bar keep the ids the program gave them; popups
    // are numbered so that their controls can name them.
    const BOOL bToolBar = m_barType != barTypePopup && !IsPopupBar();
    // Only an id of 0 or one above 0xFFFFFF is replaced. With the counter at 5, a popup with id 0
    // becomes 5 and the counter 6, while a popup that already has 300 keeps it and uses up no
    // number.
    if (!bToolBar && (m_nBarID == 0 || m_nBarID > 0xFFFFFF) && pNextId != nullptr) {
        m_nBarID = static_cast<UINT>(*pNextId);
        *pNextId += 1;
    }
    // Starts with the live controls and goes on to the originals only if these are to be saved as
    // well. Popups found only among the originals need ids too, since their CommandBarId is then
    // stored.
    for (CKitControls* pControls = m_pControls; pControls != nullptr;
         pControls = pControls->GetOriginalControls()) {
        for (int i = 0; i < pControls->GetCount(); ++i) {
            CKitControl* pControl = pControls->GetAt(i);
            if (!pControl->IsTemporary())
                pControl->GenerateCommandBarList(pNextId, pList, pParam);
        }
        if (pParam == nullptr || !pParam->bSaveOriginalControls)
            break;
    }
}

// Links the popups of the live controls and of each level of originals below them. Unlike
// CollectForSave it asks no flag: a control with nothing pending simply returns.
void CKitCommandBar::NotifyAllControls(CKitCommandBarList* pList)
{
    for (CKitControls* pControls = m_pControls; pControls != nullptr;
         pControls = pControls->GetOriginalControls())
        for (int i = 0; i < pControls->GetCount(); ++i)
            pControls->GetAt(i)->RestoreCommandBarLink(pList);
}

// ---- popup bars, tool bars and the menu bar ----

void CKitPopupBar::ExchangeProperties(CKitPropExchange* pPX)
{
    if (pPX == nullptr)
        return;
    CKitCommandBar::ExchangeProperties(pPX);
    const int schema = pPX->GetSchema();
    ExchangeBoolProperty(pPX, L"TearOffPopup", m_bTearOffPopup, FALSE);
    ExchangeTextProperty(pPX, L"TearOffCaption", m_strTearOffCaption, L"");
    int nTearOffId = static_cast<int>(m_nTearOffId);
    ExchangeIntProperty(pPX, L"TearOffId", nTearOffId, 0);
    m_nTearOffId = static_cast<UINT>(nTearOffId);
    ExchangeIntProperty(pPX, L"TearOffWidth", m_nTearOffWidth, 0);
    if (schema > 3) {
        RECT rcBorders = m_rcBorders;
        ExchangeRectProperty(pPX, L"Borders", rcBorders, 2, 4, 2, 4);
        m_rcBorders = rcBorders;
        ExchangeBoolProperty(pPX, L"ShowShadow", m_bShowShadow, TRUE);
    }
    if (schema > 8)
        ExchangeBoolProperty(pPX, L"DoubleGripper", m_bDoubleGripper, FALSE);
    // Stores before schema 20 always get the caption style on loading; from 20 on it is left as it
    // is here.
    if (pPX->IsLoading() && schema < 20)
        SetCaptionStyle(TRUE);
    if (schema > 18)
        ExchangeBoolProperty(pPX, L"ContextMenu", m_bContextMenu, FALSE);
}

void CKitToolBar::ExchangeProperties(CKitPropExchange* pPX)
{
    if (pPX == nullptr)
        return;
    CKitCommandBar::ExchangeProperties(pPX);
    const int schema = pPX->GetSchema();
    ExchangeBoolProperty(pPX, L"BuiltIn", m_bBuiltIn, TRUE);
    ExchangeBoolProperty(pPX, L"TearOff", m_bTearOff, FALSE);
    if (schema > 6)
        ExchangeBoolProperty(pPX, L"Closeable", m_bCloseable, TRUE);
    if (schema > 7)
        ExchangeBoolProperty(pPX, L"ContextMenuPresent", m_bContextMenuPresent, TRUE);
    if (schema > 16)
        ExchangeBoolProperty(pPX, L"CustomizeDialogPresent", m_bCustomizeDialogPresent, TRUE);
    // Older stores let the menu bar be closed.
    if (pPX->IsLoading() && m_barType == barTypeMenuBar && schema <= 16)
        m_bCloseable = FALSE;
}

// Decides whether this bar takes over a layout read into pLoaded. TRUE means that it was copied
// in; FALSE means that this bar keeps its own buttons, and the caller then applies none of the
// other loaded settings.
BOOL CKitToolBar::ApplyLoadedState(CKitToolBar* pLoaded, BOOL bPreferNewDefaults)
{
    if (pLoaded == nullptr || pLoaded == this)
        return FALSE;
    CKitOriginalControls* pLoadedOriginal = pLoaded->GetControls()->GetOriginalControls();
    CKitOriginalControls* pOwnOriginal = m_pControls->GetOriginalControls();
    // The question arises only when both bars have originals and these differ. If the caller
    // prefers the new defaults, or the stored layout was never customized, there is nothing worth
    // asking about and the program's bar stays.
    if (pLoadedOriginal != nullptr && pOwnOriginal != nullptr && !pLoadedOriginal->Compare(pOwnOriginal)) {
        // The program's default bar changed since the layout was stored.
        if (bPreferNewDefaults || !pLoaded->GetControls()->IsChanged())
            return FALSE;
        // The text is used as a format string with the bar's title as its single argument, so a
        // resource string must contain one %s and no other conversion.
        CString strFormat = CKitResourceManager::Instance()->LoadString(kIdNewDefaultsPrompt);
        if (strFormat.IsEmpty())
            strFormat = L"The program's '%s' tool bar has changed since you customized it.\n"
                        L"Reset it to the program's new tool bar?";
        CString strPrompt;
        strPrompt.Format(strFormat, static_cast<LPCTSTR>(m_strTitle));
        // The question runs a message loop, in which the program may give
        // the bar new originals (letting go of the ones compared above) or
        // let go of either bar: both bars are held, and the originals the
        // bar keeps are the ones it has once the question is answered.
        InternalAddRef();
        pLoaded->InternalAddRef();
        const int nAnswer = CKitResourceManager::Instance()->ShowMessageBox(strPrompt, MB_YESNO | MB_ICONQUESTION);
        BOOL bTaken = FALSE;
        // The prompt offers a reset, so No is the answer that brings in the stored layout. With
        // Yes the live bar is left alone, as it already shows the program's new buttons.
        if (nAnswer == IDNO) {
            // The operator's layout, measured against the new default from now on.
            CKitOriginalControls* pNewOriginal = m_pControls->GetOriginalControls();
            // Holds the current originals across CopyFrom, which works on the controls they belong
            // to. If they are still in place afterwards, the extra reference is dropped; if not,
            // it goes along with them into SetOriginalControls.
            if (pNewOriginal != nullptr)
                pNewOriginal->InternalAddRef();
            CopyFrom(pLoaded, FALSE);
            if (m_pControls->GetOriginalControls() == pNewOriginal) {
                if (pNewOriginal != nullptr)
                    pNewOriginal->InternalRelease();
            } else {
                m_pControls->SetOriginalControls(pNewOriginal);
            }
            bTaken = TRUE;
        }
        pLoaded->InternalRelease();
        InternalRelease();
        return bTaken;
    }
    // A store without originals has nothing to compare, so the layout is taken without a question.
    // The bar's own originals are held across the copy and set again, so that later changes are
    // still measured against the program's default.
    if (pLoadedOriginal == nullptr && pOwnOriginal != nullptr) {
        pOwnOriginal->InternalAddRef();
        CopyFrom(pLoaded, FALSE);
        m_pControls->SetOriginalControls(pOwnOriginal);
        return TRUE;
    }
    CopyFrom(pLoaded, FALSE);
    return TRUE;
}

void AFXAPI KitExchangeMenuBarProperties(CKitToolBar* pBar, CKitPropExchange* pPX, UINT& nResourceId,
    CKitDocumentMenus* pMenus)
{
    if (pBar == nullptr || pPX == nullptr)
        return;
    if (pPX->IsStoring() && pMenus != nullptr && pMenus->GetCount() > 0)
        pMenus->PrepareForStore();
    // Naming the class bypasses virtual dispatch, so an override in a class derived from
    // CKitToolBar is not called from here.
    pBar->CKitToolBar::ExchangeProperties(pPX);
    int nId = static_cast<int>(nResourceId);
    ExchangeIntProperty(pPX, L"ResourceId", nId, 0);
    nResourceId = static_cast<UINT>(nId);
    if (pPX->IsStoring()) {
        // Only changed document menus are stored, and their sections are numbered without gaps. If
        // menus 1 and 3 of four are changed, Count is 2 and the sections are MDIMenu0 and
        // MDIMenu1; the Id inside each tells which menu it is. Without pMenus the count is 0.
        std::vector<int> marked;
        for (int i = 0; pMenus != nullptr && i < pMenus->GetCount(); ++i)
            if (pMenus->IsChanged(i))
                marked.push_back(i);
        int nCount = static_cast<int>(marked.size());
        ExchangeIntProperty(pPX, L"Count", nCount, 0);
        for (int n = 0; n < nCount; ++n) {
            CString strSection;
            strSection.Format(L"%s%i", L"MDIMenu", n);
            CKitPropExchangeSection section(pPX->GetSection(strSection));
            int nMenuId = static_cast<int>(pMenus->GetId(marked[static_cast<size_t>(n)]));
            ExchangeIntProperty(section, L"Id", nMenuId, 0);
            pMenus->GetControls(marked[static_cast<size_t>(n)])->ExchangeProperties(section);
        }
        return;
    }
    // Stores before schema 5 have no document menus, so Count is not looked for.
    if (pPX->GetSchema() < 5)
        return;
    int nCount = 0;
    ExchangeIntProperty(pPX, L"Count", nCount, 0);
    // A menu bar has a document menu per kind of document, not thousands.
    if (nCount < 0 || static_cast<DWORD>(nCount) > KIT_MAX_STORED_TEMPLATES)
        AfxThrowArchiveException(CArchiveException::badIndex);
    for (int n = 0; n < nCount; ++n) {
        CString strSection;
        strSection.Format(L"%s%i", L"MDIMenu", n);
        CKitPropExchangeSection section(pPX->GetSection(strSection));
        int nMenuId = 0;
        ExchangeIntProperty(section, L"Id", nMenuId, 0);
        CKitControls* pControls = pMenus != nullptr ? pMenus->FindOrAdd(static_cast<UINT>(nMenuId)) : nullptr;
        if (pControls != nullptr) {
            pControls->ExchangeProperties(section);
        } else {
            // Read past it, so that what follows stays in step.
            CKitControls* pScratch = new CKitControls();
            try {
                pScratch->ExchangeProperties(section);
            } catch (...) {
                pScratch->InternalRelease();
                throw;
            }
            pScratch->InternalRelease();
        }
    }
}

void AFXAPI KitCollectMenuBarForSave(CKitToolBar* pBar, int* pNextId, CKitCommandBarList* pList,
    CKitPropExchangeParam* pParam, CKitDocumentMenus* pMenus)
{
    // The test has to come first: CollectForSave puts the bar on the list, and after that a first
    // visit could not be told from a repeated one. The document menus are walked here because they
    // are not part of the bar's own controls.
    if (pBar == nullptr || pList == nullptr || pList->Contains(pBar))
        return;
    pBar->CKitCommandBar::CollectForSave(pNextId, pList, pParam);
    for (int i = 0; pMenus != nullptr && i < pMenus->GetCount(); ++i) {
        CKitControls* pControls = pMenus->GetControls(i);
        for (int j = 0; pControls != nullptr && j < pControls->GetCount(); ++j) {
            CKitControl* pControl = pControls->GetAt(j);
            if (!pControl->IsTemporary())
                pControl->GenerateCommandBarList(pNextId, pList, pParam);
        }
    }
}

// Counterpart of KitCollectMenuBarForSave after a load: popups in the document menus get their
// bars back as well as those on the bar itself.
void AFXAPI KitNotifyMenuBarControls(CKitToolBar* pBar, CKitCommandBarList* pList, CKitDocumentMenus* pMenus)
{
    if (pBar == nullptr)
        return;
    pBar->CKitCommandBar::NotifyAllControls(pList);
    for (int i = 0; pMenus != nullptr && i < pMenus->GetCount(); ++i) {
        CKitControls* pControls = pMenus->GetControls(i);
        for (int j = 0; pControls != nullptr && j < pControls->GetCount(); ++j)
            pControls->GetAt(j)->RestoreCommandBarLink(pList);
    }
}

// ---- whole bars ----

BOOL AFXAPI KitSaveCommandBarState(CKitCommandBar* pBar, CKitPropExchange* pPX)
{
    if (pBar == nullptr || pPX == nullptr || pPX->IsLoading())
        return FALSE;
    try {
        pBar->ExchangeProperties(pPX);
    } catch (CException* e) {
        // A control whose class cannot be stored, or the file failed.
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

namespace {

// A scratch bar of the live bar's class that has read the store; null when
// the read failed (the store is damaged or cut short).
CKitCommandBar* ReadScratchBar(CKitCommandBar* pLive, CKitPropExchange* pPX)
{
    // CreateObject makes an object of the live bar's run-time class, so the matching
    // ExchangeProperties override reads the store. The caller owns the reference that is returned.
    CObject* pObject = pLive->GetRuntimeClass()->CreateObject();
    if (pObject == nullptr)
        return nullptr;
    CKitCommandBar* pScratch = static_cast<CKitCommandBar*>(pObject);
    pScratch->SetSite(pLive->GetSite());
    try {
        pScratch->ExchangeProperties(pPX);
    } catch (CException* e) {
        e->Delete();
        pScratch->InternalRelease();
        return nullptr;
    }
    return pScratch;
}

void TakeScratchBar(CKitCommandBar* pLive, CKitCommandBar* pScratch)
{
    // A tool bar merges the stored layout with the program's own buttons:
    // it keeps its originals when the store has none, and keeps its own
    // buttons when the program's default bar changed since the store.
    auto* pLiveToolBar = dynamic_cast<CKitToolBar*>(pLive);
    auto* pLoadedToolBar = dynamic_cast<CKitToolBar*>(pScratch);
    if (pLiveToolBar != nullptr && pLoadedToolBar != nullptr) {
        // A refused layout ends the function here, so the text position, the animation and the
        // layout request below belong only to a layout that was taken.
        if (!pLiveToolBar->ApplyLoadedState(pLoadedToolBar, FALSE))
            return;
    } else {
        pLive->CopyFrom(pScratch, FALSE);
    }
    pLive->ShowTextBelowIcons(pScratch->m_nTextBelowIcons);
    if (pLive->GetAnimation() != nullptr && pScratch->GetAnimation() != nullptr)
        pLive->GetAnimation()->SetAnimation(pScratch->GetAnimation()->GetAnimation());
    pLive->DelayLayout();
}

} // namespace

BOOL AFXAPI KitLoadCommandBarState(CKitCommandBar* pBar, CKitPropExchange* pPX)
{
    if (pBar == nullptr || pPX == nullptr || !pPX->IsLoading())
        return FALSE;
    CKitCommandBar* pScratch = ReadScratchBar(pBar, pPX);
    if (pScratch == nullptr)
        return FALSE;
    // The list exists for the cycle check and holds a second reference until the function returns.
    // The releases below give back only the one from ReadScratchBar.
    CKitCommandBarList read;
    read.Add(pScratch);
    if (KitHasCyclicPopupLinks(read)) {
        pScratch->InternalRelease();
        return FALSE;
    }
    // Taking the store may ask the operator a question (a message loop):
    // the live bar is held until it is done with.
    pBar->InternalAddRef();
    TakeScratchBar(pBar, pScratch);
    pScratch->InternalRelease();
    pBar->InternalRelease();
    // TRUE says that the store was read and contains no cycle. It is also returned when the bar
    // kept its own buttons, since TakeScratchBar reports nothing back.
    return TRUE;
}

// Saves the bars one after another and stops at the first failure. It numbers nothing itself, so
// the list should come from a CollectForSave walk if popups are to be found again.
BOOL AFXAPI KitSaveCommandBarsState(const CKitCommandBarList& bars, CKitPropExchange* pPX)
{
    if (pPX == nullptr || pPX->IsLoading())
        return FALSE;
    for (int i = 0; i < bars.GetCount(); ++i)
        if (!KitSaveCommandBarState(bars.GetAt(i), pPX))
            return FALSE;
    return TRUE;
}

BOOL AFXAPI KitLoadCommandBarsState(const CKitCommandBarList& bars, CKitPropExchange* pPX)
{
    if (pPX == nullptr || !pPX->IsLoading())
        return FALSE;
    // Everything is read before any live bar changes: if the third of five bars fails, the first
    // two scratch bars are released and all five live bars stay as they were. Records are matched
    // by position alone, so the list must have the same bars in the same order as when it was
    // saved.
    std::vector<CKitCommandBar*> scratch;
    for (int i = 0; i < bars.GetCount(); ++i) {
        CKitCommandBar* pScratch = ReadScratchBar(bars.GetAt(i), pPX);
        if (pScratch == nullptr) {
            for (CKitCommandBar* pRead : scratch)
                pRead->InternalRelease();
            return FALSE;
        }
        scratch.push_back(pScratch);
    }
    CKitCommandBarList read;
    for (CKitCommandBar* pRead : scratch)
        read.Add(pRead);
    // Checked over all the bars together, because a cycle can run through several of them, for
    // example a popup in one bar opening a second whose popup opens the first.
    if (KitHasCyclicPopupLinks(read)) {
        for (CKitCommandBar* pRead : scratch)
            pRead->InternalRelease();
        return FALSE;
    }
    for (int i = 0; i < bars.GetCount(); ++i) {
        TakeScratchBar(bars.GetAt(i), scratch[static_cast<size_t>(i)]);
        scratch[static_cast<size_t>(i)]->InternalRelease();
    }
    CKitCommandBarList& list = const_cast<CKitCommandBarList&>(bars);
    CKitBarLinkPass pass(bars);
    // Linking waits until every bar has had its turn, since a popup in the first bar may name the
    // last one.
    for (int i = 0; i < bars.GetCount(); ++i)
        bars.GetAt(i)->NotifyAllControls(&list);
    return TRUE;
}
