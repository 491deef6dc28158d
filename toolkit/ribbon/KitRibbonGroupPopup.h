// KitRibbonGroupPopup.h: CKitRibbonGroupPopupToolBar, the popup a collapsed
// group's button opens: it holds its own copy of the group (of the group's
// run-time class), laid out unreduced at the popup's corner, the caption in
// the bottom border, and drawn by the ribbon paint manager. Its keyboard
// tips are named among the whole tab's group controls, so each copy keeps
// the tip its control has on the ribbon; the arrows move between the copy's
// controls by geometry, and the group under the pointer is the hot group.
// The mouse handling of the hot group is shared with the tab popup.
#pragma once
#include <windows.h>

#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/ribbon/KitRibbonBar.h"

class CKitRibbonGroup;

class CKitRibbonGroupPopupToolBar : public CKitPopupToolBar, public CKitRibbonScrollableBar {
    DECLARE_DYNAMIC(CKitRibbonGroupPopupToolBar)
public:
    CKitRibbonGroupPopupToolBar(CKitRibbonGroup* pSourceGroup, CKitRibbonBar* pRibbon);
    ~CKitRibbonGroupPopupToolBar() override;

    BOOL SetTrackingMode(int bMode, BOOL bSelectFirst = TRUE, BOOL bKeyboard = FALSE) override;
    CSize GetIconSize() const override;
    CSize GetButtonSize() const override;
    BOOL AreKeyboardCuesShown() const override;
    CSize CalcDynamicSize(int nLength, DWORD dwMode) override;
    void DrawCommandBar(CDC* pDC, CRect rcClipBox) override;
    void FillCommandBar(CDC* pDC) override;
    // The tips of every group of the shown group's tab; only the copy's
    // controls (in the shown group's place) show theirs.
    void CreateKeyboardTips() override;
    void OnKeyboardTipChosen(CKitCommandBarKeyboardTip* pTip) override;
    BOOL ProcessNavigationKey(int nCode) override;
    // The copy when its rectangle holds the point.
    CKitRibbonGroup* HitTestGroup(CPoint point) const override;
    // A popup for the same group, on the same site.
    CKitCommandBar* Clone(BOOL bRecursive = FALSE) override;

    CKitRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }
    // The copy the popup shows.
    CKitRibbonGroup* GetGroup() const { return m_pGroup; }
    CKitRibbonGroup* GetSourceGroup() const { return m_pSourceGroup; }
    // The borders around the copy: the caption takes the bottom one.
    static CRect GroupPopupBorders(int nGroupCaptionHeight) { return CRect(2, 2, 3, nGroupCaptionHeight + 1); }

protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

    CKitRibbonBar* m_pRibbonBar;
    CKitRibbonGroup* m_pSourceGroup;
    CKitRibbonGroup* m_pGroup;
};

// The popup of a collapsed group on a site (a plain popup tool bar when
// there is no group), with one reference for the caller.
CKitPopupToolBar* AFXAPI CreateRibbonGroupPopupToolBar(CKitCommandBarSite* pSite, CKitRibbonGroup* pGroup,
    CKitRibbonBar* pRibbon);

// The hot group of a popup that shows groups: while the popup is idle (no
// popup of its own open, its window's owner active, no hot control, the
// mouse manager not holding it) and the ribbon's paint manager switches hot
// groups on, the group under the point; null otherwise. The old and the new
// hot group are redrawn, and the popup asks for the mouse's leaving.
void AFXAPI TrackPopupHotGroup(CKitPopupToolBar* pPopup, CKitRibbonScrollableBar* pScrollable,
    CKitRibbonGroup* pGroup);
void AFXAPI SetPopupHotGroup(CKitPopupToolBar* pPopup, CKitRibbonScrollableBar* pScrollable, CKitRibbonGroup* pGroup);
