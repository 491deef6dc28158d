// KitCommandBar.h: CKitCommandBar, the window every command bar derives from
// (tool bars, the menu bar, popups, dialog bars, the ribbon): its control
// collection, paint manager, hot and open-popup controls, tracking (menu)
// mode with keyboard navigation and access keys, idle command-UI updates,
// drawing, customization drop marks, tooltips, keyboard tips and
// accessibility.
#pragma once
#include <windows.h>

#include "platform/core/CString.h"
#include "platform/ui/Wnd.h"
#include "toolkit/commandbars/CommandBarDefs.h"
#include "toolkit/commandbars/KitHookManager.h"
#include "toolkit/drawing/SystemServices.h"

class CDC;
class CKitCommandBarAnimation;
class CKitCommandBarSite;
class CKitCommandBarKeyboardTip;
class CKitControl;
class CKitControls;
class CKitImageManager;
class CKitPaintManager;
class CKitPropExchange;
class CKitToolTipContext;
class CKitCommandBarList;
struct CKitPropExchangeParam;

// The bar's state bits (internal flags).
const DWORD KIT_BAR_LAYOUTPENDING = 0x01;
const DWORD KIT_BAR_REDRAWPENDING = 0x02;

// Timers of a bar window: the hovered control's popup opens (300 ms); an
// open popup shows its rarely used controls (5000 ms); a popup that moved
// asks for its keyboard tips again (posted, never armed).
const UINT_PTR KIT_TIMER_HOVERPOPUP = 112223;
const UINT_PTR KIT_TIMER_EXPANDPOPUP = 112224;
const UINT_PTR KIT_TIMER_SHOWKEYBOARDTIPS = 52426;

// What a navigation key asks of a bar (ProcessNavigationKey).
enum NavigationCode {
    navNext = 0,
    navPrevious = 1,
    navCollapse = 2,      // close the open popup, or up / left
    navExpand = 3,        // open the hot control's popup, or down / right
    navEscape = 4,
    navEnter = 5,
    navHome = 6,
    navEnd = 7,
    navPreviousHorz = 8,  // previous on a horizontal bar
    navNextHorz = 9,      // next on a horizontal bar
    navSystemMenu = 10,   // Space on a menu bar
};

class CKitCommandBar : public CWnd, public CKitHookManagerHookAble, public CKitAccessible {
    DECLARE_DYNCREATE(CKitCommandBar)
public:
    // The command-UI object of a bar's idle update.
    class CCommandBarCmdUI : public CCmdUI {
    public:
        void Enable(BOOL bOn = TRUE) override;
        void SetCheck(int nCheck = 1) override;
        void SetText(LPCTSTR lpszText) override;

        CKitControl* m_pControl = nullptr;
        BOOL m_bCheckChanged = FALSE;
    };

    CKitCommandBar();
    ~CKitCommandBar() override;

    // Virtual operations, in slot order.
    virtual void DelayRedraw() { m_dwFlags |= KIT_BAR_REDRAWPENDING; }
    virtual BOOL SetTrackingMode(int bMode, BOOL bSelectFirst = TRUE, BOOL bKeyboard = FALSE);
    virtual BOOL FillFromMenu(CMenu* pMenu, BOOL bRemoveExisting = TRUE);
    virtual BOOL SetHotIndex(int nIndex, int bKeyboard = FALSE);
    // Buttons from a tool-bar resource: the controls are replaced, made the
    // bar's original controls and (with bLoadIcons) given their images.
    virtual BOOL LoadToolBarResource(UINT nIDResource, BOOL bLoadIcons = TRUE);
    virtual CSize GetIconSize() const;
    virtual CSize GetButtonSize() const;
    virtual BOOL Popup(CKitControl* /*pControlPopup*/, BOOL /*bSelectFirst*/ = FALSE) { return FALSE; }
    virtual void SetVisible(BOOL /*bVisible*/) {}
    virtual BOOL IsVisible() const { return FALSE; }
    virtual BOOL SetPosition(int /*nPosition*/) { return FALSE; }
    // Answers the drop effect the bar offers (DROPEFFECT_NONE: it refuses
    // the control, and the drag manager does not make it the target).
    virtual DWORD OnCustomizeDragEnter(CKitControl* pDataObject, CPoint point);
    virtual void OnCustomizeDragLeave();
    virtual DWORD OnCustomizeDragOver(CKitControl* pDataObject, CPoint point);
    virtual void OnCustomizeDrop(CKitControl* pDataObject, DWORD& dropEffect, CPoint ptDrop, CPoint ptDrag);
    virtual BOOL IsCustomizable() const { return m_bCustomizable; }
    virtual void Relayout() {}
    virtual void ExitTracking() { SetTrackingMode(FALSE, TRUE, FALSE); }
    virtual void ClearHot() { SetHotIndex(-1, 0); }
    virtual void OnControlSelected(BOOL bSelected, CKitControl* pControl);
    virtual CKitCommandBar* GetParentCommandBar() const { return nullptr; }
    virtual BOOL IsDialogBar() const { return FALSE; }
    virtual BOOL IsRibbonBar() const { return FALSE; }
    virtual BOOL IsPopupBar() const { return FALSE; }
    virtual void ExchangeProperties(CKitPropExchange* pPX);
    virtual BOOL AreKeyboardCuesShown() const;
    virtual void Redraw(LPCRECT lpRect = nullptr, BOOL bAnimate = TRUE);
    virtual void DrawCommandBar(CDC* pDC, CRect rcClipBox);
    virtual void EnsureControlVisible(CKitControl* /*pControl*/) {}
    virtual CRect GetBorders();
    virtual void FillCommandBar(CDC* pDC);
    virtual int GetResizeGripKind() const { return 0; }
    // The tips of the visible captioned controls (and, on a top-level bar,
    // of the site's other visible bars), added to the site's list.
    virtual void CreateKeyboardTips();
    // A control's access key runs; a bar starts keyboard tracking.
    virtual void OnKeyboardTipChosen(CKitCommandBarKeyboardTip* pTip);
    // 0 not handled (the bar navigates), 1 handled, 2 left to the focus window.
    virtual int OnHookKeyDown(UINT nChar, LPARAM lParam);
    virtual CSize CalcDynamicSize(int /*nLength*/, DWORD /*dwMode*/) { return CSize(0, 0); }
    virtual BOOL ProcessNavigationKey(int nCode);
    virtual void OnControlsChanged();
    virtual void CopyFrom(CKitCommandBar* pCommandBar, BOOL bRecursive = FALSE);
    virtual BOOL IsPointInBar(CPoint ptScreen) const;
    virtual void UpdateShortcutTexts();
    virtual void CollectForSave(int* pNextId, CKitCommandBarList* pList, CKitPropExchangeParam* pParam);
    virtual void NotifyAllControls(CKitCommandBarList* pList);
    virtual void OnDestroyBar();
    virtual int GetEnabledOverride(const CKitControl* /*pControl*/) const { return -1; }
    virtual void FindDropIndex(CKitControl* pDataObject, CPoint point, CRect& rcMark, int& nDropIndex,
        BOOL& bDropAfter);
    virtual void OnIdleUpdate(BOOL bDisableIfNoHandler, LPARAM lParam);
    virtual BOOL PreviewAccelerator(UINT /*chAccel*/) { return FALSE; }
    virtual void ShowContextMenuFor(CKitCommandBar* /*pBar*/, CPoint /*point*/) {}
    virtual CKitCommandBar* Clone(BOOL bRecursive = FALSE);
    // Whether another bar or a focused field holds the mouse, so that moves
    // over this bar change nothing.
    virtual BOOL IsMouseLocked() const;

    // Non-virtual operations.
    CKitCommandBarSite* GetSite() const;
    void SetSite(CKitCommandBarSite* pSite) { m_pSite = pSite; }
    CKitCommandBar* GetTopLevelBar() const;
    CWnd* GetSiteWindow() const;
    CKitPaintManager* GetPaintManager() const;
    void SetPaintManager(CKitPaintManager* pPaintManager);
    CKitImageManager* GetImageManager() const;
    void SetImageManager(CKitImageManager* pImageManager);
    CKitControls* GetControls() const { return m_pControls; }
    CKitControl* GetControl(int nIndex) const;
    int GetControlCount() const;
    void SetFlags(DWORD dwAdd, DWORD dwRemove = 0) { m_dwBarFlags = (m_dwBarFlags | dwAdd) & ~dwRemove; }
    DWORD GetFlags() const { return m_dwBarFlags; }
    BOOL SetPopupedIndex(int nPopuped, BOOL bKeyboard = FALSE);
    // The control index a key selects by access key (-1 none); *pbDuplicate
    // tells whether another control answers to it too.
    int FindAccelerator(UINT chAccel, BOOL* pbDuplicate = nullptr) const;
    // A key typed while the bar shows keyboard tips: narrows them, chooses
    // the one it completes, or beeps.
    void FilterKeyboardTips(UINT nKey);
    // The nested loop that keeps a tracking popup alive: runs until the bar
    // leaves tracking (a click outside the tracking bars ends it).
    void PumpWhileTracking();
    int GetPopupedIndex() const { return m_nPopuped; }
    int GetHotIndex() const { return m_nHotControl; }
    void SetMRUWidth(int nWidth) { m_nMRUWidth = nWidth; }
    int GetMRUWidth() const { return m_nMRUWidth; }
    void CopyHiddenControls(CKitCommandBar* pTarget);
    BOOL IsOnThemedFrame() const;
    void UpdateCommandUI();
    void UpdateConditionalHideFlags();
    void DrawDropMark(CDC* pDC);
    CWnd* GetHostWindow() const;

    int GetType() const { return m_barType; }
    void SetType(int nType) { m_barType = nType; }
    int GetPosition() const { return m_barPosition; }
    void SetPositionValue(int nPosition) { m_barPosition = nPosition; }
    BOOL IsVerticalPosition() const
    {
        return m_barPosition == barLeft || m_barPosition == barRight || m_barPosition == barPopup;
    }
    BOOL IsHorizontalLayout() const;
    // Replaces the controls by buttons for the ids (0: the next one begins a
    // group), letting the site window supply or change each one.
    BOOL SetButtons(const UINT* pIds, int nCount);
    UINT GetBarID() const { return m_nBarID; }
    void SetBarID(UINT nId) { m_nBarID = nId; }
    CString GetTitle() const { return m_strTitle; }
    void SetTitle(LPCTSTR lpszTitle);
    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
    int GetTrackingMode() const { return m_bTracking; }
    BOOL IsTrackingMode() const { return m_bTracking != trackingOff; }
    DWORD GetInternalFlags() const { return m_dwFlags; }
    BOOL IsLayoutPending() const { return (m_dwFlags & KIT_BAR_LAYOUTPENDING) != 0; }
    void DelayLayout() { m_dwFlags |= KIT_BAR_LAYOUTPENDING; }
    int GetDefaultButtonStyle() const { return m_nDefaultButtonStyle; }
    void SetDefaultButtonStyle(int nStyle) { m_nDefaultButtonStyle = nStyle; }
    void SetIconSize(CSize sz) { m_szIcons = sz; }
    void SetButtonSize(CSize sz) { m_szButton = sz; }
    // The size of large icons (captions below icons, ribbon groups); without
    // a size of the site's own, bAskPaintManager takes the paint manager's
    // large size instead of the icon size doubled.
    CSize GetLargeIconSize(BOOL bAskPaintManager = TRUE) const;
    // The bar's "ShowTextBelowIcons" (2: the site's setting).
    BOOL GetShowTextBelowIcons() const;
    void ShowTextBelowIcons(int nShow) { m_nTextBelowIcons = nShow; }
    int GetTextOrientation() const { return m_nTextOrientation; }
    void SetTextOrientation(int nOrientation) { m_nTextOrientation = nOrientation; }
    void SetControlSpacing(int nAlong, int nAcross) { m_nControlSpacingAlong = nAlong; m_nControlSpacingAcross = nAcross; }
    int GetControlSpacingAlong() const { return m_nControlSpacingAlong; }
    int GetControlSpacingAcross() const { return m_nControlSpacingAcross; }
    BOOL IsCloseable() const { return m_bCloseable; }
    void SetCloseable(BOOL bCloseable) { m_bCloseable = bCloseable; }
    // Listed by the tool-bars list (and its context menu).
    BOOL IsContextMenuPresent() const { return m_bContextMenuPresent; }
    void SetContextMenuPresent(BOOL bPresent) { m_bContextMenuPresent = bPresent; }
    BOOL IsGrid() const { return m_bGrid; }
    void SetGrid(BOOL bGrid) { m_bGrid = bGrid; }
    void SetCustomizable(BOOL bCustomizable) { m_bCustomizable = bCustomizable; }
    int* GetReturnCmdSlot() const { return m_pReturnCmd; }
    void SetReturnCmdSlot(int* pSlot) { m_pReturnCmd = pSlot; }
    BOOL IsRecursivePopup() const { return m_bRecursePopup; }
    BOOL IsNoNotify() const { return m_bNoNotify; }
    void SetNoNotify(BOOL bNoNotify) { m_bNoNotify = bNoNotify; }
    CWnd* GetOwnerWindow() const { return m_pOwner; }
    void SetOwnerWindow(CWnd* pOwner) { m_pOwner = pOwner; }
    CKitCommandBar* GetContextOwner() const { return m_pContextOwner; }
    int GetLastExecutedIndex() const { return m_nExecutedIndex; }
    void SetLastExecutedIndex(int nIndex) { m_nExecutedIndex = nIndex; }
    // Redraws cross-fade while the bar's switch or the paint manager's is on.
    void EnableAnimation(BOOL bEnable = TRUE);
    BOOL IsAnimationEnabled() const;
    // The ribbon keeps its whole picture cached even without animation.
    void EnableImageCache(BOOL bEnable = TRUE);
    CKitCommandBarAnimation* GetAnimation() const { return m_pAnimation; }
    void LockRedraw() { ++m_nLockRedraw; }
    void UnlockRedraw();
    CRect GetDropMark() const { return m_rcMarker; }
    CKitToolTipContext* GetToolTipContext() const { return m_pToolTipContext; }
    BOOL IsCustomizeMode() const;
    // The site's frame window is in context-help mode: a click on the bar
    // asks for help on what it hits.
    BOOL IsInContextHelpMode() const;

    // Accessibility (the bar is the object; children are its controls).
    HRESULT GetAccessibleParent(IDispatch** ppdispParent) override;
    HRESULT GetAccessibleChildCount(long* pcountChildren) override;
    HRESULT GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild) override;
    HRESULT GetAccessibleName(VARIANT varChild, BSTR* pszName) override;
    HRESULT GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole) override;
    HRESULT GetAccessibleState(VARIANT varChild, VARIANT* pvarState) override;
    HRESULT AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
    HRESULT AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
    CCmdTarget* GetAccessibleTarget() override { return this; }
    IDispatch* GetIDispatch() { return &m_xAccessible; }

    // Keys (and the wheel) of the thread while the bar tracks.
    int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;

    // Every message passes the tooltip context's filter first.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // The control under the point as a tool, on every kind of bar (a popup
    // only with its site's leave): its tooltip over its rectangle.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    void OnFinalRelease() override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnInitialUpdate(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
    // Hot tracking and the control under the point (popups call these after
    // their own handling).
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

    // Up and down between the rows of a popup tool bar or a floating bar.
    BOOL NavigateRows(int nCode);
    // A key that is no navigation key: the control it names becomes hot.
    void OnAccessKey(UINT nChar, BOOL bCtrl);
    // Leaves the keyboard and mouse managers (tracking ended or the bar goes).
    void LeaveManagers();

    CKitControl* ControlFromChild(VARIANT varChild, HRESULT* phr) const;

public:
    BOOL m_bHoverPopup;
    BOOL m_bHideCaret;
    int m_nMRUWidth;
    int m_nHotControl;
    int m_nPopuped;
    HWND m_hwndFocus;
    UINT m_nBarID;
    int m_bTracking;
    CWnd* m_pOwner;
    DWORD m_dwFlags;
    DWORD m_dwBarFlags;
    DWORD m_dwStyle;
    CString m_strTitle;
    int m_barType;
    CKitControls* m_pControls;
    int m_barPosition;
    CKitCommandBarSite* m_pSite;
    CKitCommandBar* m_pContextOwner;
    CSize m_szIcons;
    CSize m_szButton;
    int m_nTextBelowIcons;
    BOOL m_bRightButtonTracking;
    BOOL m_bNoNotify;
    BOOL m_bRecursePopup;
    int m_nModalDepth;
    int m_bKeyboardSelect;
    BOOL m_bCustomizable;
    CRect m_rcMarker;
    BOOL m_bVerticalMarker;
    int* m_pReturnCmd;
    BOOL m_bTrackByMouse;
    int m_nLockRedraw;
    CKitPaintManager* m_pPaintManager;
    CKitImageManager* m_pImageManager;
    BOOL m_bGrid;
    int m_nDefaultButtonStyle;
    int m_nControlSpacingAlong;
    int m_nControlSpacingAcross;
    int m_nTextOrientation;
    BOOL m_bCloseable;
    BOOL m_bContextMenuPresent;
    BOOL m_bCustomizeDialogPresent;
    CKitToolTipContext* m_pToolTipContext;
    CKitCommandBarAnimation* m_pAnimation;  // paints the bar, and cross-fades when it animates
    int m_nExecutedIndex;
};
