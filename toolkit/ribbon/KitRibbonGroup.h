// KitRibbonGroup.h: CKitRibbonGroup, a captioned block of controls on a
// ribbon tab (its controls live in the collection of the bar that shows it
// and remember their group), CKitRibbonGroups, the ordered groups of a tab
// with their layout and reduction, CKitRibbonGroupControlPopup, the button a
// collapsed group shrinks into, and CKitRibbonGroupOption, the small option
// button in the caption's corner. The arithmetic is RibbonLayoutMath.
#pragma once
#include <windows.h>

#include <memory>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/CmdTarget.h"
#include "platform/core/Geometry.h"
#include "toolkit/commandbars/KitControlButton.h"
#include "toolkit/commandbars/KitControlPopup.h"
#include "toolkit/ribbon/RibbonLayoutMath.h"

class CDC;
class CKitCommandBar;
class CKitControl;
class CKitRibbonBar;
class CKitRibbonGroup;
class CKitRibbonGroups;
class CKitRibbonTab;
class CKitPropExchange;

// Hide flags the ribbon gives controls.
const DWORD KIT_RIBBON_HIDE_REDUCED = 0x02;   // the group is collapsed (or the control is reduced away)
const DWORD KIT_RIBBON_HIDE_TABROW = 0x04;    // tab-row control while the tabs are hidden
const DWORD KIT_RIBBON_HIDE_OTHERTAB = 0x80;  // the group is not on the selected tab

class CKitRibbonGroupControlPopup : public CKitControlPopup {
    DECLARE_DYNCREATE(CKitRibbonGroupControlPopup)
public:
    explicit CKitRibbonGroupControlPopup(CKitRibbonGroup* pGroup = nullptr);

    BOOL IsVisible(DWORD dwSkipFlags = 0) const override;
    BOOL IsBackgroundSuppressed() const override { return TRUE; }
    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    void Copy(CKitControl* pControl, BOOL bRecursive = FALSE) override;
    BOOL SetPopupOpen(BOOL bOpen) override;
    void OnLButtonUp(CPoint /*point*/) override {}
    CKitControl* Clone(BOOL bRecursive = FALSE) override;
    // Its key tip or Enter opens the group's popup.
    void OnMnemonicKey() override;

    // The group it stands for. The group's own button holds its group,
    // which lets go of it when it goes; a copy (on the quick access bar, in
    // the more popup, on a copied ribbon) holds only the group's id and finds
    // that group on its ribbon each time, so a copy that outlives its group
    // stands for none (null) and opens nothing.
    CKitRibbonGroup* GetGroup() const;
    void SetGroup(CKitRibbonGroup* pGroup);
    int GetGroupId() const;
    // The ribbon through the parent: the ribbon itself, the ribbon of the
    // popup bar that shows a group or a tab, or the site's ribbon.
    CKitRibbonBar* GetRibbonBar() const;

protected:
    CKitRibbonGroup* m_pGroup;  // the owning group (own button only)
    int m_nGroupId;             // a copy's group, by id (0: none)
};

class CKitRibbonGroupOption : public CKitControlButton {
    DECLARE_DYNCREATE(CKitRibbonGroupOption)
public:
    CKitRibbonGroupOption();
    void Draw(CDC* pDC) override;
    CSize GetSize(CDC* pDC) override;
    CKitControl* Clone(BOOL bRecursive = FALSE) override;
};

class CKitRibbonGroup : public CCmdTarget {
    DECLARE_DYNCREATE(CKitRibbonGroup)
public:
    CKitRibbonGroup();
    ~CKitRibbonGroup() override;

    // Virtual operations, in slot order.
    virtual void SetRect(CRect rc);
    virtual void Copy(CKitRibbonGroup* pSource);
    virtual void Draw(CDC* pDC, CRect rcClipBox);
    virtual void ExchangeProperties(CKitPropExchange* pPX);
    virtual void ArrangeInRow(CDC* pDC);
    virtual void OnAdded();
    virtual void OnRemoved();
    virtual int GetCaptionWidth(CDC* pDC);
    virtual void BeginLayout(CDC* pDC);
    virtual void EndLayout(CDC* pDC);
    virtual int CalcWidth(CDC* pDC);
    virtual BOOL Reduce(CDC* pDC, int nLevel, int nOverflow);
    virtual BOOL Expand(CDC* pDC, int nSpare);
    virtual void Position(CDC* pDC, int nWidth, int x, int y);

    // Controls.
    int GetCount() const { return int(m_arrControls.size()); }
    CKitControl* GetAt(int nIndex) const;
    // A new control of the given one's class is copied from it, put in the
    // host's controls before the option button and into the group (the
    // index clamped to 0..count); answers it.
    CKitControl* InsertControl(CKitControl* pControl, int nIndex);
    // Adds a control of a type for an id at the end.
    CKitControl* Add(int controlType, int nId, LPCTSTR lpszCaption = nullptr);
    void RemoveControl(CKitControl* pControl);
    void RemoveAll();
    int GetControlPosition(CKitControl* pControl) const;

    BOOL IsVisible() const;
    BOOL IsOptionButtonShown() const { return m_bShowOptionButton && !m_bReduced; }
    CRect GetCaptionRect() const;
    BOOL IsHotGroup() const;
    BOOL IsReduced() const { return m_bReduced; }
    CRect GetRect() const { return m_rcGroup; }
    int GetIndex() const { return m_nIndex; }
    CKitRibbonGroups* GetGroups() const { return m_pGroups; }
    CKitRibbonTab* GetParentTab() const;
    CKitCommandBar* GetHostBar() const { return m_pHostBar; }
    CKitRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }
    void SetHost(CKitRibbonGroups* pGroups, CKitRibbonBar* pRibbon, CKitCommandBar* pHost);
    CString GetCaption() const { return m_strCaption; }
    void SetCaption(LPCTSTR lpszCaption);
    int GetId() const { return m_nId; }
    void SetId(int nId) { m_nId = nId; }
    int GetIconId() const { return m_nIconId; }
    void SetIconId(int nId) { m_nIconId = nId; }
    void SetVisible(BOOL bVisible);
    BOOL GetVisible() const { return m_bVisible; }
    void ShowOptionButton(BOOL bShow) { m_bShowOptionButton = bShow; }
    void SetControlsGrouping(BOOL bGrouping) { m_bControlsGrouping = bGrouping; }
    BOOL IsControlsGrouping() const { return m_bControlsGrouping; }
    void SetControlsCentering(BOOL bCentering) { m_bControlsCentering = bCentering; }
    void SetAllowedReductions(int nReductions) { m_nAllowReduceLevel = nReductions; }
    int GetAllowedReductions() const { return m_nAllowReduceLevel; }
    CKitRibbonGroupOption* GetControlGroupOption() const { return m_pControlGroupOption; }
    CKitRibbonGroupControlPopup* GetControlGroupPopup() const { return m_pControlGroupPopup; }
    // The layout state of the current pass (null outside a pass).
    const ribbonlayout::GroupLayout* GetLayoutState() const { return m_pLayout.get(); }

    // Command routing: (-2, id 1) redraws the ribbon without animation.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

public:
    BOOL m_bControlsCentering;
    BOOL m_bControlsGrouping;
    CString m_strCaption;
    int m_nIndex;
    CKitRibbonGroups* m_pGroups;
    CRect m_rcGroup;
    std::vector<CKitControl*> m_arrControls;
    CKitCommandBar* m_pHostBar;
    CKitRibbonBar* m_pRibbonBar;
    int m_nId;
    int m_nIconId;
    CKitRibbonGroupOption* m_pControlGroupOption;
    CKitRibbonGroupControlPopup* m_pControlGroupPopup;
    BOOL m_bReduced;
    BOOL m_bShowOptionButton;
    BOOL m_bVisible;
    int m_nAllowReduceLevel;
    int m_nRowMode;
    BOOL m_bAlignEditLabels;

protected:
    // The metrics the arithmetic needs, read from the ribbon and its paint
    // manager.
    ribbonlayout::GroupMetrics Metrics(CDC* pDC) const;
    ribbonlayout::Measure Measurer(CDC* pDC);
    // Puts a control into the host's controls before the option button.
    void AddToHost(CKitControl* pControl, int nPosition);
    // Closes every open popup that shows this group (before it goes).
    void ClosePopupsShowingGroup();
    // The label widths of stacked edits and combo boxes made equal.
    void AlignEditLabels();
    // The controls that take part in a pass (visible apart from 0x02).
    std::vector<CKitControl*> m_arrLayoutControls;
    std::unique_ptr<ribbonlayout::GroupLayout> m_pLayout;
};

class CKitRibbonGroups : public CCmdTarget {
public:
    explicit CKitRibbonGroups(CKitRibbonTab* pParentTab = nullptr);
    ~CKitRibbonGroups() override;

    int GetCount() const { return int(m_arrGroups.size()); }
    CKitRibbonGroup* GetAt(int nIndex) const;
    // Takes the caller's reference (a new group is made when null).
    CKitRibbonGroup* InsertAt(int nIndex, CKitRibbonGroup* pGroup = nullptr);
    CKitRibbonGroup* Add(LPCTSTR lpszCaption, int nId = -1);
    void RemoveAll();
    CKitRibbonGroup* HitTest(CPoint point) const;
    // Lays the visible groups out side by side in the width, reducing them
    // until they fit (insets as the ribbon passes them).
    void LayoutGroups(CDC* pDC, int nWidth, CRect rcInsets);
    void Copy(CKitRibbonGroups* pSource);
    void RefreshIndexes();
    // "Group" items, each of its run-time class.
    virtual void ExchangeProperties(CKitPropExchange* pPX);

    CKitRibbonTab* GetParentTab() const { return m_pParentTab; }
    int GetScrollOffset() const { return m_nGroupsScrollPos; }

public:
    std::vector<CKitRibbonGroup*> m_arrGroups;
    CKitRibbonTab* m_pParentTab;
    int m_nGroupsScrollPos;
};
