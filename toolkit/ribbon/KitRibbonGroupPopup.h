// KitRibbonGroupPopup.h: CKitRibbonGroupPopupToolBar, the popup a collapsed
// group's button opens: it holds its own copy of the group, laid out
// unreduced in the popup and drawn by the ribbon paint manager.
#pragma once
#include <windows.h>

#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/ribbon/KitRibbonBar.h"

class CKitRibbonGroup;

class CKitRibbonGroupPopupToolBar : public CKitPopupToolBar, public CKitRibbonScrollableBar {
public:
    CKitRibbonGroupPopupToolBar(CKitRibbonGroup* pSourceGroup, CKitRibbonBar* pRibbon);
    ~CKitRibbonGroupPopupToolBar() override;

    CSize CalcDynamicSize(int nLength, DWORD dwMode) override;
    void DrawCommandBar(CDC* pDC, CRect rcClipBox) override;
    void FillCommandBar(CDC* pDC) override;

    CKitRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }
    // The copy the popup shows (null when it stands for no group).
    CKitRibbonGroup* GetGroup() const { return m_pGroup; }
    CKitRibbonGroup* GetSourceGroup() const { return m_pSourceGroup; }

protected:
    CKitRibbonBar* m_pRibbonBar;
    CKitRibbonGroup* m_pSourceGroup;
    CKitRibbonGroup* m_pGroup;
};

// The popup of a collapsed group on a site (a plain popup tool bar when
// there is no group), with one reference for the caller.
CKitPopupToolBar* AFXAPI CreateRibbonGroupPopupToolBar(CKitCommandBarSite* pSite, CKitRibbonGroup* pGroup,
    CKitRibbonBar* pRibbon);
