// KitRibbonBar.h: CKitRibbonBar, the ribbon — a docked bar of four bands
// (caption, tab row, the selected tab's groups, optionally the quick access
// row below) whose heights come from the ribbon paint manager; it lays out
// its tab control and tab-row controls, reduces the groups to the width,
// draws every band through the ribbon paint manager, selects tabs through
// the site's -552 / -551 notifications, minimizes on a double click of the
// selected tab, and hides itself in a frame below the minimum size.
// CKitRibbonScrollableBar is the part a ribbon shares with the popups that
// show a tab or a group: the groups rectangle and the hot group.
//
// The ribbon is a menu bar: it takes the frame's menu key (Alt) through the
// menu bar's hook on the site window, and the site finds it as the frame's
// menu bar. With the site's frame hook on it draws the frame's caption band
// with the window's caption buttons and title (KitRibbonCaption.cpp). The
// same hook brings it its context menus' commands and the mouse wheel
// (KitRibbonBarContextMenu.cpp).
#pragma once
#include <windows.h>

#include <vector>

#include "toolkit/commandbars/KitFrameCaptionBar.h"
#include "toolkit/commandbars/KitMenuBar.h"

class CKitCommandBarsFrameHook;
class CKitRibbonControlSystemButton;
class CKitRibbonControlTab;
class CKitRibbonGroup;
class CKitPopupBar;
class CKitPopupToolBar;
struct NMKITCONTROL;
class CKitRibbonPaintManager;
class CKitRibbonQuickAccessControls;
class CKitRibbonTab;
class CKitRibbonTabContextHeader;
class CKitTabPaintManager;

// Sent to the site after the minimized state changed (wParam: the ribbon).
#ifndef WM_CMDBAR_RIBBONMINIMIZED
#define WM_CMDBAR_RIBBONMINIMIZED 0x286D
#endif
// Sent to the site before a control's context menu shows (wParam: the
// ribbon, lParam: the popup bar, which the application may change).
#ifndef WM_CMDBAR_CONTEXTMENU
#define WM_CMDBAR_CONTEXTMENU 0x285C
#endif

class CKitRibbonGroups;

class CKitRibbonScrollableBar {
public:
    // The two buttons that scroll groups too wide to fit
    // (KitRibbonGroupScroll.h).
    class CControlGroupsScroll;

    virtual ~CKitRibbonScrollableBar() = default;

    // Group scrolling and keyboard navigation between group controls
    // (KitRibbonGroupScroll.cpp).
    // Moves the groups 40 pixels and lays the bar out again.
    virtual void ScrollGroups(BOOL bLeft);
    // The groups the scroll buttons move (null when none are shown).
    virtual CKitRibbonGroups* GetScrolledGroups() const { return nullptr; }
    // The group at a point of the bar (null for none).
    virtual CKitRibbonGroup* HitTestGroup(CPoint /*point*/) const { return nullptr; }
    // Creates the right and the left scroll button in the owner's controls.
    void InitScrollButtons(CKitCommandBar* pOwner);
    // Shows each button at its edge of the groups rectangle, or hides it.
    void UpdateScrollButtons(BOOL bShowLeft, BOOL bShowRight);
    // Scrolls so that a control's rectangle is clear of the buttons.
    void EnsureGroupVisible(CKitRibbonGroups* pGroups, CRect rcControl);
    // Arrows move the hot control by geometry; Enter and Space run it.
    BOOL ProcessSpatialNavigation(int nCode);
    // Keyboard tips for the controls of a tab's groups, placed by their row
    // in the group; a tip is shown only for a visible control lying wholly
    // inside the groups rectangle.
    void CreateGroupKeyboardTips(CKitRibbonTab* pTab);
    // The tips of one group's controls, its option button and its popup
    // button ("Z").
    void CreateGroupControlKeyboardTips(CKitRibbonGroup* pGroup, BOOL bGroupVisible);
    void CreateControlKeyboardTip(CKitControl* pControl, LPCTSTR lpszPreset, BOOL bGroupVisible);
    // A tip of a control hidden in its collapsed group opens the group's
    // popup and chooses the copy there; FALSE for any other tip
    // (KitRibbonKeyboardTips.cpp).
    BOOL ChooseCollapsedGroupKeyboardTip(CKitCommandBarKeyboardTip* pTip);
    CKitControl* GetScrollButton(BOOL bLeft) const { return bLeft ? m_pControlScrollLeft : m_pControlScrollRight; }
    BOOL IsScrollButtonShown(BOOL bLeft) const;

    CKitCommandBar* m_pOwnerBar = nullptr;
    CKitControl* m_pControlScrollLeft = nullptr;
    CKitControl* m_pControlScrollRight = nullptr;
    CRect GetGroupsRect() const { return m_rcGroups; }
    CRect GetTabRowRect() const { return m_rcTabControl; }
    CKitRibbonGroup* GetHighlightedGroup() const { return m_pHighlightedGroup; }
    int GetGroupsScrollPos() const { return m_nGroupsScrollPos; }

    CRect m_rcTabControl;
    CRect m_rcGroups;
    CKitRibbonGroup* m_pHighlightedGroup = nullptr;
    int m_nGroupsScrollPos = 0;
};

// The scrollable part of a bar that has one (null for other bars).
CKitRibbonScrollableBar* AFXAPI GetRibbonScrollableBar(CKitCommandBar* pBar);

// The tip of a group's control stands against the whole groups row: when
// the bar's hit test filled extended tool information and the bar's tooltip
// context shows titles and descriptions, the control under the point that
// belongs to a group gets rcGroups as the tip's exclusion rectangle.
void AFXAPI PlaceGroupControlTip(const CKitCommandBar* pBar, const CRect& rcGroups, CPoint point, TOOLINFO* pTI);

class CKitRibbonBar : public CKitMenuBar, public CKitRibbonScrollableBar, public CKitFrameCaptionBar {
    DECLARE_DYNCREATE(CKitRibbonBar)
public:
    // The quick access bar's more button and the customize menu's entries
    // (KitRibbonQuickAccess.h).
    class CControlQuickAccessMorePopup;
    class CControlQuickAccessCommand;

    CKitRibbonBar();
    ~CKitRibbonBar() override;

    // Overrides of the command bar and tool bar.
    BOOL SetTrackingMode(int bMode, BOOL bSelectFirst = TRUE, BOOL bKeyboard = FALSE) override;
    CSize GetIconSize() const override;
    CSize GetButtonSize() const override;
    BOOL IsRibbonBar() const override { return TRUE; }
    void DrawCommandBar(CDC* pDC, CRect rcClipBox) override;
    void FillCommandBar(CDC* pDC) override;
    CRect GetBorders() override { return CRect(0, 0, 0, 0); }
    void EnsureControlVisible(CKitControl* pControl) override;
    void OnDestroyBar() override;
    CSize CalcDockedSize(int nLength, DWORD dwMode, int nRowThickness) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    BOOL IsStateWorthSaving() const override { return TRUE; }
    void ExchangeProperties(CKitPropExchange* pPX) override;
    // Whether the ribbon has a system button and, when it has, its class and
    // properties (a loaded one replaces the current button).
    void ExchangeSystemButton(CKitPropExchange* pPX);
    // Only another ribbon copies into a ribbon: its quick-access position,
    // minimized state and quick-access controls, and, when customizable, the
    // menu bar's copy (settings and the storable tab-row controls; the fixed
    // ones stay), its tabs and system button.
    void CopyFrom(CKitCommandBar* pCommandBar, BOOL bRecursive = FALSE) override;
    CKitCommandBar* Clone(BOOL bRecursive = FALSE) override;
    // A loaded ribbon is copied as it is (CopyFrom, not recursive): its
    // tabs are the ribbon's layout, never measured against the tool bar's
    // original controls, and nobody is asked.
    BOOL ApplyLoadedState(CKitToolBar* pLoaded, BOOL bPreferNewDefaults) override;
    // A customizable ribbon lists and relinks every control's popup bar as
    // any command bar does; otherwise only the quick-access controls' count.
    void CollectForSave(int* pNextId, CKitCommandBarList* pList, CKitPropExchangeParam* pParam) override;
    void NotifyAllControls(CKitCommandBarList* pList) override;
    // Tells the site first, puts the bar's original free controls back and
    // lays out again; the user is never asked.
    void ResetToOriginal(BOOL bAskUser) override;
    // Alt enters keyboard tracking on the tab row; a tab's access key
    // selects that tab. Never with Ctrl down.
    BOOL PreviewAccelerator(UINT chAccel) override;
    BOOL AreKeyboardCuesShown() const override;
    // The frame lays its bars out again (the ribbon's height may change).
    void Relayout() override;
    // While the backstage view is open the ribbon's controls are disabled.
    int GetEnabledOverride(const CKitControl* pControl) const override;
    // Level 1: quick-access digits, the tabs and the system button; level 2:
    // the selected tab's group controls.
    void CreateKeyboardTips() override;
    void OnKeyboardTipChosen(CKitCommandBarKeyboardTip* pTip) override;

    // Its own virtual operations.
    virtual void SetRibbonMinimized(BOOL bMinimized);
    virtual int GetTabRowHeight() const;
    virtual int GetGroupRowHeight() const;
    virtual int GetGroupClientHeight() const;
    virtual int GetGroupHeight() const;
    virtual LRESULT OnTabChanging(CKitRibbonTab* pTab);
    virtual void OnTabChanged(CKitRibbonTab* pTab);
    // The more button's popup: copies of the pushed-out quick-access
    // controls and of the customize button (one reference for the caller).
    virtual CKitPopupToolBar* CreateQuickAccessMorePopup();
    // The customize button's popup: the candidate commands, checked when on
    // the quick access bar (one reference for the caller).
    CKitPopupToolBar* CreateQuickAccessCustomizePopup();
    // The popup of a minimized ribbon's tab (KitRibbonTabPopup.cpp), with
    // one reference for the caller.
    virtual CKitPopupToolBar* CreateTabPopupBar(CKitRibbonTab* pTab);

    // Context menus, the right button, the mouse wheel and customize drops
    // (KitRibbonBarContextMenu.cpp).
    // A control's context menu from menu 9602 (9601 for the customize
    // button), one reference for the caller; null when the menu resource
    // is missing.
    virtual CKitPopupBar* CreateControlContextMenu(CKitControl* pControl);
    // Builds and tracks the context menu at a client point of the
    // control's bar.
    void ShowContextMenu(CPoint point, CKitControl* pControl);
    // The same at a screen point.
    void TrackControlContextMenu(CPoint ptScreen, CKitControl* pControl);
    virtual BOOL CanAddToQuickAccess(CKitControl* pControl) const;
    void ShowContextMenuFor(CKitCommandBar* pBar, CPoint point) override;
    void SetQuickAccessBelow(BOOL bBelow);
    // The next (or previous) selectable tab, through the tab manager's
    // arrow keys.
    void NavigateTabs(BOOL bForward);
    // A wheel turned over the ribbon window switches tabs (non-zero: on).
    BOOL OnWheelOverBar(int nForward) override;
    void FindDropIndex(CKitControl* pDataObject, CPoint point, CRect& rcMark, int& nDropIndex,
        BOOL& bDropAfter) override;
    void OnCustomizeDrop(CKitControl* pDataObject, DWORD& dropEffect, CPoint ptDrop, CPoint ptDrag) override;
    int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;

    // The quick access bar (KitRibbonQuickAccess.cpp).
    CKitRibbonQuickAccessControls* GetQuickAccessControls() const { return m_pQuickAccessControls; }
    CKitControl* GetQuickAccessCustomizeButton() const { return m_pControlQuickAccessPopup; }
    CKitControl* GetQuickAccessMoreButton() const { return m_pControlQuickAccessMore; }
    BOOL IsQuickAccessControl(CKitControl* pControl) const;
    // Level-1 keyboard tips of the quick-access controls: "1".."9", then
    // "01".."09"; further controls get none.
    void CreateQuickAccessKeyboardTips();
    // Group scrolling (KitRibbonGroupScroll.cpp).
    void ScrollGroups(BOOL bLeft) override;
    CKitRibbonGroups* GetScrolledGroups() const override;
    // Inside the groups rectangle and off a shown scroll button, the
    // selected tab's group at the point.
    CKitRibbonGroup* HitTestGroup(CPoint point) const override;
    BOOL ProcessNavigationKey(int nCode) override;

    // Tabs and groups.
    CKitRibbonTab* AddTab(LPCTSTR lpszCaption, int nId = 0);
    CKitRibbonTab* InsertTab(int nIndex, CKitRibbonTab* pTab);
    int GetTabCount() const;
    CKitRibbonTab* GetTab(int nIndex) const;
    CKitRibbonTab* GetSelectedTab() const;
    void SelectTab(int nIndex);
    CKitRibbonGroup* FindGroup(int nId) const;
    CKitRibbonControlTab* GetControlTab() const { return m_pControlTab; }

    // The system button, always at index 0 of the controls (one added to the
    // controls directly is taken as the system button and moved there).
    CKitControl* GetSystemButton();
    // Replaces the system button (null removes it); the ribbon owns it.
    CKitControl* SetSystemButton(CKitControl* pButton);
    CKitRibbonControlSystemButton* AddSystemButton(int nId = 0);

    // State.
    BOOL IsRibbonMinimized() const { return m_bMinimized; }
    BOOL IsAllowMinimize() const { return m_bAllowMinimize; }
    void AllowMinimize(BOOL bAllow) { m_bAllowMinimize = bAllow; }
    BOOL AreGroupsShown() const;
    BOOL IsRibbonBarVisible() const { return m_bRibbonBarVisible; }
    // A frame hook draws the frame, or the caption is always shown.
    BOOL IsCaptionShown() const;
    void ShowCaptionAlways(BOOL bShow) { m_bShowCaptionAlways = bShow; }
    // The system button's popup is open, tracking, and a backstage view.
    BOOL IsBackstageOpen() const;
    void SetMinimumVisibleWidth(int nWidth) { m_nMinVisibleWidth = nWidth; }
    void SetGroupsVisible(BOOL bVisible) { m_bGroupsVisible = bVisible; }
    void SetTabsVisible(BOOL bVisible) { m_bTabsVisible = bVisible; }
    int GetCaptionHeight() const;
    int GetQuickAccessHeight() const { return m_nQuickAccessHeight; }
    CRect GetCaptionRect() const { return m_rcCaption; }
    CKitRibbonPaintManager* GetRibbonPaintManager() const;
    CKitTabPaintManager* GetTabPaintManager() const;
    // A group left its collapsed state during a layout pass.
    void MarkGroupReducedChanged() { m_bGroupReducedChanged = TRUE; }
    // Group hide flags follow the selected tab, or the given one about to be
    // selected (0x80 for the controls of every other tab's groups).
    void UpdateGroupHideFlags(CKitRibbonTab* pSelected = nullptr);
    // Redraw lock shared with the tab control.
    void LockRibbonRedraw() { LockRedraw(); }
    void UnlockRibbonRedraw() { UnlockRedraw(); }
    // The layout of the bands in a width (committing the controls' places).
    void LayoutRibbon(int nWidth, int nHeight);
    const std::vector<CKitRibbonTabContextHeader*>& GetContextHeaders() const { return m_arrContextHeaders; }

    // The caption band with the skinned frame (KitRibbonCaption.cpp).
    BOOL IsFrameCaptionDrawn() const override;
    int GetFrameCaptionHeight() const override { return GetCaptionHeight(); }
    int GetFrameTabRowHeight() const override { return GetTabRowHeight(); }
    void DrawFrameCaptionEdges(CDC* pDC) override;
    void OnFrameRecalculated() override;
    BOOL IsRectOnFrameGlass(const RECT& rc) const override;
    // The site's frame hook while it hooks the frame, else null.
    CKitCommandBarsFrameHook* GetFrameHook() const;
    // The frame's border beside the caption (0 without a hook), and the
    // frame's top border above it (the border on glass, else 0).
    int GetCaptionBorder() const;
    int GetFrameTopBorder() const;
    // A caption point's hit code like a window frame's: HTTOP, HTSYSMENU,
    // HTCAPTION, or 0 (on a control, a header, or not in the caption).
    int HitTestCaption(CPoint point) const;
    const CString& GetCaptionText() const { return m_strCaptionText; }
    CRect GetCaptionTextRect() const { return m_rcCaptionText; }
    CRect GetCaptionAreaRect() const { return m_rcHeader; }
    void SetVisible(BOOL bVisible) override;
    void UpdateMDIButtons() override;
    // A right release on the free caption shows the window's system menu at
    // the point; answers whether it did.
    BOOL OnCaptionRButtonUp(CPoint point);

protected:
    afx_msg LRESULT OnRibbonNcHitTest(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    // The caption, caption-text and caption-area rectangles; the tab row
    // and groups move below the caption.
    void LayoutCaption(int nWidth);
    // The caption buttons at the right of the caption area and the title
    // between them and the quick access bar.
    void LayoutCaptionButtons();
    void UpdateCaptionButton(int nId, BOOL bVisible, BOOL bEnabled, CRect rc);
    // A press or double click on the free caption acts as on the frame's
    // caption; answers whether it did.
    BOOL OnCaptionLButtonDown(CPoint point);
    BOOL OnCaptionLButtonDblClk(CPoint point);
    // WM_POPUPSYSTEMMENU to the site at a screen point.
    void ShowSystemMenu(CPoint ptScreen);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnSysColorChange();
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnQuickAccessPosition(UINT nId);
    afx_msg LRESULT OnControlNotify(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // Runs the ribbon's own context-menu commands (9605, 9606, 9607,
    // 9612); FALSE for any other id.
    BOOL RunContextMenuCommand(int nId, NMKITCONTROL* pNM);
    // A wheel turn: while tracking it steps the tabs, else as over the bar.
    BOOL OnWheel(short zDelta);
    BOOL IsOwnPopup(CKitCommandBar* pBar) const;
    // Turns a menu's items 9614 and 9613 into the header label and the
    // list of quick-access candidates (KitRibbonQuickAccess.cpp).
    void FillQuickAccessCandidates(CKitCommandBar* pPopup);

    void LayoutContextHeaders();
    void RemoveContextHeaders();
    void SetHighlightedGroup(CKitRibbonGroup* pGroup);
    // Places the quick-access items from x (in the tab row or the caption,
    // or below the groups); answers the running x of the tab row.
    int LayoutQuickAccess(CDC* pDC, int nWidth, int x);
    // The button height + 4, raised to each visible quick-access control's
    // measured height + 4.
    int MeasureQuickAccessHeight();
    // '1'..'9' activate the n-th quick-access control.
    BOOL PreviewQuickAccessDigit(UINT chAccel);
    // The system button's place in the layout; answers the running x of
    // the tab row after it.
    int LayoutSystemButton(CDC* pDC, int x0);
    BOOL IsSystemButtonAutomatic() const;
    // The quick access row's left edge above the groups.
    int GetQuickAccessLeft() const;
    // Selects a tab from the keyboard and goes on to its controls' tips.
    void SelectTabByKeyboard(CKitRibbonTab* pTab);
    // The rectangle of the site's customize selection when it is a visible
    // control, tab or group of this ribbon; FALSE otherwise.
    BOOL GetCustomizeSelectionRect(CRect& rc) const;

public:
    CRect m_rcCaption;
    CRect m_rcCaptionText;
    CRect m_rcHeader;
    CRect m_rcQuickAccess;
    BOOL m_bRibbonBarVisible;
    BOOL m_bGroupsVisible;
    BOOL m_bTabsVisible;
    BOOL m_bShowQuickAccessBelow;
    BOOL m_bShowQuickAccess;
    BOOL m_bAllowQuickAccessDuplicates;
    BOOL m_bAllowQuickAccessCustomization;
    BOOL m_bGroupReducedChanged;
    int m_nQuickAccessHeight;
    BOOL m_bAllowMinimize;
    CKitRibbonControlTab* m_pControlTab;
    CKitControl* m_pControlSystemButton;
    BOOL m_bTabClickArmed;
    int m_nMinVisibleWidth;
    int m_nMinVisibleHeight;
    std::vector<CKitRibbonTabContextHeader*> m_arrContextHeaders;
    int m_nGroupHeight;
    int m_nGroupClientHeight;
    BOOL m_bMinimized;
    BOOL m_bShowCaptionAlways;
    CString m_strCaptionText;
    int m_nQuickAccessEmptyIconId;
    CKitRibbonQuickAccessControls* m_pQuickAccessControls;
    CKitControl* m_pControlQuickAccessPopup;
    CKitControl* m_pControlQuickAccessMore;
    // The control the last context menu was built for (one reference).
    CKitControl* m_pContextMenuControl = nullptr;
    // Set while a customize request is passed on to the owner window.
    BOOL m_bForwardingCustomize = FALSE;
};
