// KitRibbonStateExchange.cpp: what the ribbon stores and reads back — its
// own keys, its system button ("SystemButton", customizable ribbons), its
// tabs (section "Tab"), each tab's keys and groups ("Group"),
// its quick access bar ("QuickAccessControls", always),
// each group's keys, controls ("Control") and two buttons. A load refuses
// counts past the bound before it makes anything, and an item whose class
// cannot be made raises the archive exception (bad class).
#include <memory>

#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitStateExchange.h"
#include "toolkit/drawing/PropExchange.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonControlTab.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/KitRibbonQuickAccess.h"
#include "toolkit/ribbon/KitRibbonSystemButton.h"
#include "toolkit/ribbon/KitRibbonTab.h"

namespace {

// Makes the object an enumerated item names, of the expected kind; raises
// the bad-class archive exception when it cannot.
template <class T>
T* MakeItem(CKitPropExchange* pSection, CRuntimeClass* pDefault)
{
    // Starts out null, so a call that makes nothing and a call that reports failure end in the
    // same exception below.
    CObject* pObject = nullptr;
    const BOOL bMade = pSection->ExchangeObjectInstance(pObject, pDefault);
    if (!bMade || pObject == nullptr || !pObject->IsKindOf(pDefault)) {
        // An object of the wrong kind has no owner yet, so it is released before the throw, which
        // would otherwise leak it.
        if (pObject != nullptr)
            static_cast<CCmdTarget*>(pObject)->InternalRelease();
        AfxThrowArchiveException(CArchiveException::badClass);
    }
    // The cast relies on the IsKindOf test above, so pDefault has to be the run-time class of T or
    // of a class derived from it.
    return static_cast<T*>(pObject);
}

// A damaged store names more items than any ribbon holds.
void CheckCount(DWORD nCount)
{
    // A count equal to the bound still passes. The loaders call this after emptying their
    // collection and before making the first item, so a refused count leaves the collection empty.
    if (nCount > KIT_MAX_STORED_CONTROLS)
        AfxThrowArchiveException(CArchiveException::badIndex);
}

}  // namespace

// ---- the ribbon ----

void CKitRibbonBar::ExchangeProperties(CKitPropExchange* pPX)
{
    // A ribbon read from a store belongs to the site it is read for.
    if (pPX->IsLoading() && pPX->m_pParam != nullptr && pPX->m_pParam->pSite != nullptr)
        SetSite(pPX->m_pParam->pSite);
    ExchangeBoolProperty(pPX, L"ShowQuickAccessBelow", m_bShowQuickAccessBelow, FALSE);
    // Stores of schema 18 or lower are not asked for this key, and the ribbon keeps the state it
    // has. The value goes through a local copy so that a load can tell whether it changed; the
    // groups' hide flags are recomputed only then.
    if (pPX->GetSchema() > 18) {
        BOOL bMinimized = m_bMinimized;
        ExchangeBoolProperty(pPX, L"Minimized", bMinimized, FALSE);
        if (pPX->IsLoading() && bMinimized != m_bMinimized) {
            m_bMinimized = bMinimized;
            UpdateGroupHideFlags();
        }
    }
    // This has to come before the test below: in a load of schema 24 or higher the value just read
    // decides whether the menu bar's keys, the system button and the tabs are read at all. With an
    // older schema the ribbon's current setting decides.
    if (pPX->GetSchema() > 23)
        ExchangeBoolProperty(pPX, L"Customizable", m_bCustomizable, FALSE);
    if (m_bCustomizable) {
        CKitMenuBar::ExchangeProperties(pPX);
        CKitPropExchangeSection system(pPX->GetSection(L"SystemButton"));
        ExchangeSystemButton(system);
        CKitPropExchangeSection section(pPX->GetSection(L"Tabs"));
        m_pControlTab->ExchangeProperties(section);
    }
    // The quick access bar is kept whether the ribbon is customizable or not.
    CKitPropExchangeSection quick(pPX->GetSection(L"QuickAccessControls"));
    m_pQuickAccessControls->ExchangeProperties(quick);
}

// Storing writes a flag, then the button's class and properties; loading makes a new button from
// them and puts it in place of the present one. A FALSE flag ends both directions early, so
// loading it leaves the current button alone.
void CKitRibbonBar::ExchangeSystemButton(CKitPropExchange* pPX)
{
    BOOL bExists = GetSystemButton() != nullptr;
    ExchangeBoolProperty(pPX, L"SystemButton", bExists, TRUE);
    if (!bExists)
        return;
    if (pPX->IsStoring()) {
        CObject* pObject = m_pControlSystemButton;
        pPX->ExchangeObjectInstance(pObject, RUNTIME_CLASS(CKitRibbonControlSystemButton));
        m_pControlSystemButton->ExchangeProperties(pPX);
        return;
    }
    // The old button goes before the new one is made, so a load that throws from here on leaves
    // the ribbon without a system button.
    SetSystemButton(nullptr);
    CKitControl* pButton = MakeItem<CKitControl>(pPX, RUNTIME_CLASS(CKitRibbonControlSystemButton));
    // Until SetSystemButton takes it, the new button belongs to this guard alone. If reading its
    // properties throws, the guard releases it; release() then hands it over without dropping the
    // reference.
    std::unique_ptr<CKitControl, void (*)(CKitControl*)> guard(pButton, [](CKitControl* p) { p->InternalRelease(); });
    pButton->ExchangeProperties(pPX);
    SetSystemButton(guard.release());
}

// A customizable ribbon is collected like any other command bar. A fixed one adds itself and then
// lets its lasting quick access controls add the bars they lead to.
void CKitRibbonBar::CollectForSave(int* pNextId, CKitCommandBarList* pList, CKitPropExchangeParam* pParam)
{
    if (m_bCustomizable) {
        CKitCommandBar::CollectForSave(pNextId, pList, pParam);
        return;
    }
    // Only the quick access bar of a fixed ribbon is stored.
    if (pList == nullptr || pList->Contains(this))
        return;
    // The ribbon joins the list before its controls are walked, so a path that leads back to it
    // stops at the Contains test instead of recursing.
    pList->Add(this);
    for (int i = 0; i < m_pQuickAccessControls->GetCount(); ++i) {
        CKitControl* pControl = m_pQuickAccessControls->GetAt(i);
        if (!pControl->IsTemporary())
            pControl->GenerateCommandBarList(pNextId, pList, pParam);
    }
}

// The loading side of CollectForSave, with the same split: for a fixed ribbon the links to command
// bars are restored for the quick access controls alone, as no other controls of it were
// collected.
void CKitRibbonBar::NotifyAllControls(CKitCommandBarList* pList)
{
    if (m_bCustomizable) {
        CKitCommandBar::NotifyAllControls(pList);
        return;
    }
    for (int i = 0; i < m_pQuickAccessControls->GetCount(); ++i)
        m_pQuickAccessControls->GetAt(i)->RestoreCommandBarLink(pList);
}

void CKitRibbonBar::ResetToOriginal(BOOL /*bAskUser*/)
{
    // SendMessage returns only after the site window has handled the notice, so its handler still
    // sees the controls as they were before the reset.
    CWnd* pSiteWindow = GetSiteWindow();
    if (pSiteWindow != nullptr && pSiteWindow->GetSafeHwnd() != nullptr)
        pSiteWindow->SendMessage(WM_CMDBAR_BARRESET, 0, reinterpret_cast<LPARAM>(this));
    // Without an original set the controls stay as they are, and only the update and the layout at
    // the end run. The removal loop counts down because taking out control i shifts just those
    // behind it, which have been visited already.
    if (CKitOriginalControls* pOriginal = m_pControls->GetOriginalControls()) {
        // The free controls go back to the original set; the fixed ones,
        // the groups' and the quick access bar's stay.
        for (int i = GetControlCount() - 1; i >= 0; --i)
            if (m_pControls->ShouldStore(GetControl(i)))
                m_pControls->Remove(GetControl(i));
        for (int i = 0; i < pOriginal->GetCount(); ++i)
            if (!pOriginal->GetAt(i)->IsTemporary())
                m_pControls->AddClone(pOriginal->GetAt(i), -1, TRUE);
    }
    OnIdleUpdate(TRUE, 0);
    Relayout();
}

// ---- the tab control ----

void CKitRibbonControlTab::ExchangeProperties(CKitPropExchange* pPX)
{
    CKitRibbonBar* pRibbon = GetRibbonBar();
    CKitPropExchangeEnumeratorPtr enumerator(pPX->GetEnumerator(L"Tab"));
    // Storing passes the number of tabs to GetPosition so that the enumerator can lay out that
    // many sections; loading passes 0 and takes the count from the store.
    if (pPX->IsStoring()) {
        POSITION pos = enumerator->GetPosition(DWORD(GetItemCount()));
        for (int i = 0; i < GetItemCount() && pos != nullptr; ++i) {
            CKitPropExchangeSection section(enumerator->GetNext(pos));
            // ExchangeObjectInstance takes the pointer by reference because loading fills it in.
            // Storing gives it a local copy and uses it to record the tab's class, from which
            // MakeItem later makes the object.
            CObject* pObject = GetItem(i);
            section->ExchangeObjectInstance(pObject, RUNTIME_CLASS(CKitRibbonTab));
            static_cast<CKitRibbonTab*>(GetItem(i))->ExchangeProperties(section);
        }
        return;
    }
    DeleteAllItems();
    POSITION pos = enumerator->GetPosition(0);
    CheckCount(enumerator->GetCount());
    while (pos != nullptr) {
        CKitPropExchangeSection section(enumerator->GetNext(pos));
        CKitRibbonTab* pTab = MakeItem<CKitRibbonTab>(section, RUNTIME_CLASS(CKitRibbonTab));
        // Ribbon, position and ownership are settled before the properties are read. The tab's own
        // load may select it through its manager, and its groups look up the ribbon and the host
        // bar through the tab. Adding at GetItemCount() keeps the stored order.
        pTab->SetRibbonBar(pRibbon, m_pParent);
        AddItem(GetItemCount(), pTab);
        pTab->ExchangeProperties(section);
    }
    // Done once after the last tab, since the hide flags depend on which tab is selected and the
    // stored selection is known only when all tabs are read.
    if (pRibbon != nullptr) {
        pRibbon->UpdateGroupHideFlags();
        pRibbon->DelayLayout();
    }
}

// ---- a tab ----

void CKitRibbonTab::ExchangeProperties(CKitPropExchange* pPX)
{
    ExchangeTextProperty(pPX, L"Caption", m_strCaption, L"");
    ExchangeTextProperty(pPX, L"ToolTip", m_strToolTip, L"");
    ExchangeIntProperty(pPX, L"ContextColor", m_nContextColor, 0);
    ExchangeTextProperty(pPX, L"ContextCaption", m_strContextCaption, L"");
    ExchangeIntProperty(pPX, L"Id", m_nId, 0);
    ExchangeBoolProperty(pPX, L"Visible", m_bVisible, TRUE);
    // Selection is held by the manager, not the tab, so it passes through a local. In a load only
    // TRUE acts: the tab is then selected, while FALSE does not deselect anything.
    BOOL bSelected = IsSelectedTab();
    ExchangeBoolProperty(pPX, L"Selected", bSelected, FALSE);
    if (pPX->IsLoading() && bSelected && m_pManager != nullptr)
        m_pManager->SetSelectedItem(this);
    CKitPropExchangeSection section(pPX->GetSection(L"Groups"));
    m_pGroups->ExchangeProperties(section);
}

// ---- the groups of a tab ----

void CKitRibbonGroups::ExchangeProperties(CKitPropExchange* pPX)
{
    CKitPropExchangeEnumeratorPtr enumerator(pPX->GetEnumerator(L"Group"));
    if (pPX->IsStoring()) {
        POSITION pos = enumerator->GetPosition(DWORD(GetCount()));
        for (int i = 0; i < GetCount() && pos != nullptr; ++i) {
            CKitPropExchangeSection section(enumerator->GetNext(pos));
            CObject* pObject = m_arrGroups[size_t(i)];
            section->ExchangeObjectInstance(pObject, RUNTIME_CLASS(CKitRibbonGroup));
            m_arrGroups[size_t(i)]->ExchangeProperties(section);
        }
        return;
    }
    RemoveAll();
    POSITION pos = enumerator->GetPosition(0);
    CheckCount(enumerator->GetCount());
    while (pos != nullptr) {
        CKitPropExchangeSection section(enumerator->GetNext(pos));
        CKitRibbonGroup* pGroup = MakeItem<CKitRibbonGroup>(section, RUNTIME_CLASS(CKitRibbonGroup));
        // The group binds itself to this collection while it loads, so a
        // failing load leaves it where RemoveAll finds it.
        pGroup->SetHost(this, nullptr, nullptr);
        m_arrGroups.push_back(pGroup);
        RefreshIndexes();
        pGroup->ExchangeProperties(section);
    }
}

// ---- a group ----

void CKitRibbonGroup::ExchangeProperties(CKitPropExchange* pPX)
{
    ExchangeIntProperty(pPX, L"Id", m_nId, 0);
    ExchangeIntProperty(pPX, L"IconId", m_nIconId, 0);
    ExchangeBoolProperty(pPX, L"ShowOptionButton", m_bShowOptionButton, FALSE);
    ExchangeTextProperty(pPX, L"Caption", m_strCaption, L"");
    ExchangeBoolProperty(pPX, L"ControlsGrouping", m_bControlsGrouping, FALSE);
    ExchangeBoolProperty(pPX, L"ControlsCentering", m_bControlsCentering, FALSE);
    ExchangeBoolProperty(pPX, L"Visible", m_bVisible, TRUE);

    if (pPX->IsStoring()) {
        CKitPropExchangeSection controls(pPX->GetSection(L"Controls"));
        CKitPropExchangeEnumeratorPtr enumerator(controls->GetEnumerator(L"Control"));
        // The enumerator wants the number of items up front, so the lasting controls are counted
        // first. With five controls of which two are temporary, GetPosition gets 3 and the loop
        // below writes three sections, skipping the same two.
        DWORD nCount = 0;
        for (CKitControl* pControl : m_arrControls)
            nCount += pControl->IsTemporary() ? 0 : 1;
        POSITION pos = enumerator->GetPosition(nCount);
        for (CKitControl* pControl : m_arrControls) {
            if (pControl->IsTemporary() || pos == nullptr)
                continue;
            CKitPropExchangeSection section(enumerator->GetNext(pos));
            CObject* pObject = pControl;
            section->ExchangeObjectInstance(pObject, RUNTIME_CLASS(CKitControl));
            pControl->ExchangeProperties(section);
        }
    } else {
        // CKitRibbonGroups attached this group with neither ribbon nor host bar. Both are looked
        // up here through the parent tab, before any control is read, because AddToHost below
        // depends on the host bar.
        CKitRibbonTab* pTab = m_pGroups != nullptr ? m_pGroups->GetParentTab() : nullptr;
        SetHost(m_pGroups, pTab != nullptr ? pTab->GetRibbonBar() : nullptr,
            pTab != nullptr ? pTab->GetHostBar() : nullptr);
        // The popup that stands for the group shows the group's caption, so it has to follow the
        // value just loaded.
        m_pControlGroupPopup->SetCaption(m_strCaption);
        OnAdded();
        RemoveAll();
        CKitPropExchangeSection controls(pPX->GetSection(L"Controls"));
        CKitPropExchangeEnumeratorPtr enumerator(controls->GetEnumerator(L"Control"));
        POSITION pos = enumerator->GetPosition(0);
        CheckCount(enumerator->GetCount());
        while (pos != nullptr) {
            CKitPropExchangeSection section(enumerator->GetNext(pos));
            CKitControl* pControl = MakeItem<CKitControl>(section, RUNTIME_CLASS(CKitControl));
            // The control has no owner while its properties are read; if that throws, the guard
            // releases it.
            std::unique_ptr<CKitControl, void (*)(CKitControl*)> guard(pControl,
                [](CKitControl* p) { p->InternalRelease(); });
            pControl->ExchangeProperties(section);
            guard.release();
            // With a host bar the control is appended and passes to the group and the bar. Without
            // one there is nowhere to put it, so it is read and released, and the loop still moves
            // through the stored items.
            if (m_pHostBar != nullptr)
                AddToHost(pControl, GetCount());
            else
                pControl->InternalRelease();
        }
    }
    // Both directions meet here: the option button and the group popup exist for the group's whole
    // life, so their properties are exchanged in place and no object is made.
    CKitPropExchangeSection option(pPX->GetSection(L"ControlGroupOption"));
    m_pControlGroupOption->ExchangeProperties(option);
    CKitPropExchangeSection popup(pPX->GetSection(L"ControlGroupPopup"));
    m_pControlGroupPopup->ExchangeProperties(popup);
}
