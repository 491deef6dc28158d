// KitRibbonTabPopup.h: CKitRibbonTabPopupToolBar, the popup that drops down
// below a minimized ribbon's tab with a copy of the whole tab's groups, as
// wide as the ribbon (never past the monitor's work area) and above the tab
// when there is no room below. It scrolls its groups and moves the keyboard
// between their controls as the ribbon does.
#pragma once
#include <windows.h>

#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/ribbon/KitRibbonBar.h"

class CKitRibbonTab;

class CKitRibbonTabPopupToolBar : public CKitPopupToolBar, public CKitRibbonScrollableBar {
public:
    explicit CKitRibbonTabPopupToolBar(CKitRibbonTab* pTab);
    ~CKitRibbonTabPopupToolBar() override;

    CSize CalcDynamicSize(int nLength, DWORD dwMode) override;
    CRect CalcPopupRect(CPoint ptPopup, CSize sz) override;
    void DrawCommandBar(CDC* pDC, CRect rcClipBox) override;
    CSize GetIconSize() const override;
    CSize GetButtonSize() const override;
    void EnsureControlVisible(CKitControl* pControl) override;
    // The tips of the copied groups' controls.
    void CreateKeyboardTips() override;
    BOOL ProcessNavigationKey(int nCode) override;
    void Relayout() override;
    void ScrollGroups(BOOL bLeft) override;
    CKitRibbonGroups* GetScrolledGroups() const override;

    CKitRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }
    // The copy of the tab the popup shows.
    CKitRibbonTab* GetTab() const { return m_pTab; }

protected:
    CKitRibbonBar* m_pRibbonBar;
    CKitRibbonTab* m_pTab;
    // Where CalcDynamicSize placed the popup (screen coordinates).
    CPoint m_ptPosition;
};
