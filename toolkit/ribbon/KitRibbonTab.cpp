// KitRibbonTab.cpp: a ribbon tab and its groups' life with it.
#include "toolkit/ribbon/KitRibbonTab.h"

#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonGroup.h"

// Ties a tab's life to the groups it owns: the constructor creates the collection, removal from
// the ribbon empties it, and the destructor empties it again and drops its reference. Selection
// belongs to the tab manager, so hiding or copying a tab changes it through m_pManager, and that
// step is skipped without a manager.
IMPLEMENT_KIT_CONTROL(CKitRibbonTab, CKitTabManagerItem)

CKitRibbonTab::CKitRibbonTab()
    : m_pGroups(nullptr), m_pRibbonBar(nullptr), m_pHostBar(nullptr), m_nId(0), m_nContextColor(0),
      m_pContextHeader(nullptr)
{
    m_pGroups = new CKitRibbonGroups(this);
}

CKitRibbonTab::~CKitRibbonTab()
{
    if (m_pGroups != nullptr) {
        m_pGroups->RemoveAll();
        m_pGroups->InternalRelease();
    }
}

void CKitRibbonTab::SetVisible(BOOL bVisible)
{
    // Taken before the base hides the tab, since that call might already change the selection.
    const BOOL bWasSelected = IsSelected();
    CKitTabManagerItem::SetVisible(bVisible);
    // Hiding the selected tab selects the first selectable one.
    if (!bVisible && bWasSelected && m_pManager != nullptr)
        if (CKitTabManagerItem* pNext = m_pManager->FindNextItem(-1, +1))
            m_pManager->SetSelectedItem(pNext);
}

void CKitRibbonTab::OnRemoved()
{
    // A tab that leaves its ribbon stops being the customize selection.
    CKitCommandBarSite* pSite = m_pRibbonBar != nullptr ? m_pRibbonBar->GetSite() : nullptr;
    if (pSite != nullptr && pSite->GetCustomizeSelectionTarget() == this)
        pSite->SetCustomizeSelectionTarget(nullptr);
    m_pGroups->RemoveAll();
    CKitTabManagerItem::OnRemoved();
}

// Ribbon, host bar, context header and keyboard tip are not taken over, so a caller sets the
// ribbon pointers of the copy itself, as the tab popup does before calling this.
void CKitRibbonTab::Copy(CKitRibbonTab* pSource)
{
    m_strCaption = pSource->m_strCaption;
    m_nContextColor = pSource->m_nContextColor;
    m_strContextCaption = pSource->m_strContextCaption;
    m_nId = pSource->m_nId;
    m_bVisible = pSource->m_bVisible;
    m_strToolTip = pSource->m_strToolTip;
    if (pSource->IsSelected() && m_pManager != nullptr)
        m_pManager->SetSelectedItem(this);
    m_pGroups->Copy(pSource->m_pGroups);
}

CKitRibbonGroup* CKitRibbonTab::FindGroup(int nId) const
{
    // With duplicate ids the first group in order wins.
    for (int i = 0; i < m_pGroups->GetCount(); ++i)
        if (m_pGroups->GetAt(i)->GetId() == nId)
            return m_pGroups->GetAt(i);
    return nullptr;
}

BOOL CKitRibbonTab::IsSelectedTab() const
{
    return m_pManager != nullptr && m_pManager->GetSelectedItem() == this;
}

BOOL CKitRibbonTab::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Handled even without a ribbon, so this message goes no further than the tab.
    if (nCode == -2 && nID == 1) {
        if (m_pRibbonBar != nullptr)
            m_pRibbonBar->Redraw(nullptr, FALSE);
        return TRUE;
    }
    return CKitTabManagerItem::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
