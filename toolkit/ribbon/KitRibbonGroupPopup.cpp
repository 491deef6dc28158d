// KitRibbonGroupPopup.cpp: the popup of a collapsed group.
#include "toolkit/ribbon/KitRibbonGroupPopup.h"

#include "platform/ui/DC.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"

CKitRibbonGroupPopupToolBar::CKitRibbonGroupPopupToolBar(CKitRibbonGroup* pSourceGroup, CKitRibbonBar* pRibbon)
    : m_pRibbonBar(pRibbon), m_pSourceGroup(pSourceGroup), m_pGroup(nullptr)
{
    m_pGroup = new CKitRibbonGroup();
    m_pGroup->SetHost(nullptr, pRibbon, this);
    m_pGroup->OnAdded();
    m_pGroup->Copy(pSourceGroup);
}

CKitRibbonGroupPopupToolBar::~CKitRibbonGroupPopupToolBar()
{
    m_pGroup->OnRemoved();
    m_pGroup->InternalRelease();
}

CSize CKitRibbonGroupPopupToolBar::CalcDynamicSize(int /*nLength*/, DWORD /*dwMode*/)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    if (pPaintManager == nullptr || m_pRibbonBar == nullptr)
        return CSize(0, 0);
    CClientDC dc(GetSafeHwnd() != nullptr ? this : nullptr);
    CKitFontDC font(&dc, pPaintManager->GetCommandBarFont(this));
    const CRect rcBorders = GetBorders();
    // The popup shows the whole group: its layout is never reduced here.
    m_pGroup->BeginLayout(&dc);
    const int nWidth = m_pGroup->CalcWidth(&dc);
    m_pGroup->Position(&dc, nWidth, rcBorders.left, rcBorders.top);
    m_pGroup->EndLayout(&dc);
    m_rcGroups = m_pGroup->GetRect();
    return CSize(m_rcGroups.Width() + rcBorders.left + rcBorders.right,
        m_rcGroups.Height() + rcBorders.top + rcBorders.bottom);
}

void CKitRibbonGroupPopupToolBar::FillCommandBar(CDC* pDC)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    CKitRibbonPaintManager* pRibbon = pPaintManager != nullptr ? pPaintManager->GetRibbonPaintManager() : nullptr;
    if (pRibbon != nullptr)
        pRibbon->FillGroupPopupBar(pDC, m_pSourceGroup, this);
    else
        CKitPopupToolBar::FillCommandBar(pDC);
}

void CKitRibbonGroupPopupToolBar::DrawCommandBar(CDC* pDC, CRect rcClipBox)
{
    FillCommandBar(pDC);
    pDC->SetBkMode(TRANSPARENT);
    CKitFontDC font(pDC, GetPaintManager()->GetCommandBarFont(this));
    m_pGroup->Draw(pDC, rcClipBox);
}

CKitPopupToolBar* AFXAPI CreateRibbonGroupPopupToolBar(CKitCommandBarSite* pSite, CKitRibbonGroup* pGroup,
    CKitRibbonBar* pRibbon)
{
    CKitPopupToolBar* pBar = pGroup != nullptr ? new CKitRibbonGroupPopupToolBar(pGroup, pRibbon)
                                               : new CKitPopupToolBar();
    pBar->SetSite(pSite);
    return pBar;
}
