// KitRibbonTabPopup.h: CKitRibbonTabPopupToolBar, the popup that drops down
// below a minimized ribbon's tab with a copy of the whole tab's groups, as
// wide as the ribbon (never past the monitor's work area) and above the tab
// when there is no room below. It scrolls its groups, moves the keyboard
// between their controls and lights the group under the pointer as the
// ribbon does.
#pragma once
#include <windows.h>

#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/ribbon/KitRibbonBar.h"

class CKitRibbonTab;

class CKitRibbonTabPopupToolBar : public CKitPopupToolBar, public CKitRibbonScrollableBar {
    DECLARE_DYNAMIC(CKitRibbonTabPopupToolBar)
public:
    explicit CKitRibbonTabPopupToolBar(CKitRibbonTab* pTab);
    ~CKitRibbonTabPopupToolBar() override;

    // A group control's tip stands against the popup's groups rectangle.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    BOOL SetTrackingMode(int bMode, BOOL bSelectFirst = TRUE, BOOL bKeyboard = FALSE) override;
    BOOL AreKeyboardCuesShown() const override;
    CSize CalcDynamicSize(int nLength, DWORD dwMode) override;
    CRect CalcPopupRect(CPoint ptPopup, CSize sz) override;
    void DrawCommandBar(CDC* pDC, CRect rcClipBox) override;
    CSize GetIconSize() const override;
    CSize GetButtonSize() const override;
    void EnsureControlVisible(CKitControl* pControl) override;
    // The tips of the copied groups' controls.
    void CreateKeyboardTips() override;
    void OnKeyboardTipChosen(CKitCommandBarKeyboardTip* pTip) override;
    BOOL ProcessNavigationKey(int nCode) override;
    void Relayout() override;
    void ScrollGroups(BOOL bLeft) override;
    CKitRibbonGroups* GetScrolledGroups() const override;
    // Inside the groups rectangle, the copy's group at the point.
    CKitRibbonGroup* HitTestGroup(CPoint point) const override;

    CKitRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }
    // The copy of the tab the popup shows.
    CKitRibbonTab* GetTab() const { return m_pTab; }

protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

    CKitRibbonBar* m_pRibbonBar;
    CKitRibbonTab* m_pTab;
    // Where CalcDynamicSize placed the popup (screen coordinates).
    CPoint m_ptPosition;
};
