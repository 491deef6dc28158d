// KitPopupBar.h: CKitPopupBar, the command bar shown as a popup menu — made
// from a platform menu, measured, placed beside its owner control or at a
// point (work area, flipping at the screen edges), shown with its animation
// and drop shadow and tracked in the bars' nested loop until a command is
// chosen or the popup is dismissed (scrolling when taller than the work
// area, hiding rarely used items behind its expand button, torn off into a
// floating tool bar by its gripper, resized by its grip);
// CKitPopupToolBar, a popup laid out as a tool bar;
// the track-popup entry TrackPopupBar, and InstallPopupBarFactory, which lets
// the toolkit's popup-menu routine make these bars.
#pragma once
#include <windows.h>

#include <functional>

#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitControlButton.h"

class CKitControl;
class CKitToolBar;

// The id of a popup's expand button.
const int KIT_ID_POPUP_EXPAND = 9150;

#ifndef WM_CMDBAR_POPUPSHOWING
#define WM_CMDBAR_POPUPSHOWING 0x285B
#endif
// Sent to the site window when a popup was torn off: wParam the tool bar,
// lParam the popup.
#ifndef WM_CMDBAR_TEAROFFCREATED
#define WM_CMDBAR_TEAROFFCREATED 0x2867
#endif
#ifndef WM_CMDBAR_POPUPCLOSED
#define WM_CMDBAR_POPUPCLOSED 0x285D
#endif

// Direction flags of a popup.
const DWORD KIT_POPUPDIR_LEFT = 0x01;    // opens towards the left
const DWORD KIT_POPUPDIR_BELOW = 0x02;   // below or above the owner, not beside it
const DWORD KIT_POPUPDIR_BOTTOM = 0x04;  // its bottom at the point

class CKitPopupBar : public CKitCommandBar {
    DECLARE_DYNCREATE(CKitPopupBar)
public:
    // The button at a popup's bottom behind which rarely used controls hide;
    // running it shows them. Temporary: never stored or copied.
    class CControlExpandButton : public CKitControlButton {
    public:
        CControlExpandButton();
        void OnExecute() override;
        void Draw(CDC* pDC) override;
    };

    CKitPopupBar();
    ~CKitPopupBar() override;

    // Virtual operations added, in slot order.
    virtual BOOL CreatePopupWindow();
    virtual CRect CalcPopupRect(CPoint ptPopup, CSize sz);
    virtual void UpdatePopupDirection();
    virtual void AdjustExcludeRect(CRect& rc, BOOL bVertical);
    virtual void AnimatePopupShow();

    // Overrides of the command bar.
    void DelayRedraw() override { Redraw(); }
    BOOL SetTrackingMode(int bMode, BOOL bSelectFirst = TRUE, BOOL bKeyboard = FALSE) override;
    BOOL SetHotIndex(int nIndex, int bKeyboard = FALSE) override;
    void DrawCommandBar(CDC* pDC, CRect rcClipBox) override;
    int OnHookKeyDown(UINT nChar, LPARAM lParam) override;
    BOOL Popup(CKitControl* pControlPopup, BOOL bSelectFirst = FALSE) override;
    BOOL IsVisible() const override;
    void Relayout() override;
    CKitCommandBar* GetParentCommandBar() const override;
    BOOL IsPopupBar() const override { return TRUE; }
    CRect GetBorders() override;
    int GetResizeGripKind() const override { return m_nResizeGripKind; }
    CSize CalcDynamicSize(int nLength, DWORD dwMode) override;
    void OnControlsChanged() override;
    void CopyFrom(CKitCommandBar* pCommandBar, BOOL bRecursive = FALSE) override;
    BOOL DestroyWindow() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void ExchangeProperties(CKitPropExchange* pPX) override;

    // Operations.
    BOOL SetPopupPoint(int x, int y, LPCRECT lpExclude = nullptr);
    void MoveToPopupRect(CSize sz);
    void SetCaptionStyle(BOOL bCaption);
    // Check marks in a column of their own, left of the images: the stored
    // "DoubleGripper" setting, which makes the icon column two cells wide
    // (a checked item with an image shows both).
    void SetSeparateCheckColumn(BOOL bSeparate) { m_bDoubleGripper = bSeparate; }
    BOOL HasSeparateCheckColumn() const { return m_bDoubleGripper; }
    // The animation a showing popup gets (PopupAnimation values).
    int GetAnimationKind() const;

    CKitControl* GetOwnerControl() const { return m_pControlPopup; }
    CPoint GetPopupPoint() const { return m_ptPopup; }
    CRect GetExcludeRect() const { return m_rcExclude; }
    DWORD GetPopupFlags() const { return m_popupFlags; }
    void SetPopupFlags(DWORD dwFlags) { m_popupFlags = dwFlags; }
    void SetContextOwner(CKitCommandBar* pOwner) { m_pContextOwner = pOwner; }
    void SetRightButtonTracking(BOOL bRight) { m_bRightButtonTracking = bRight; }
    void SetRecursivePopup(BOOL bRecursive) { m_bRecursePopup = bRecursive; }
    void SetMaxHeight(int nHeight) { m_nMaxHeight = nHeight; }
    BOOL IsScrolling() const { return m_bScrolling; }
    BOOL IsShowShadow() const { return m_bShowShadow; }
    void SetShowShadow(BOOL bShow) { m_bShowShadow = bShow; }
    BOOL IsContextMenu() const { return m_bContextMenu; }
    void SetContextMenu(BOOL bContextMenu) { m_bContextMenu = bContextMenu; }
    void SetBordersValue(CRect rc) { m_rcBorders = rc; }

    // Lays the controls of a scrolling popup out in a window of the given
    // size (the window's when null): from the first visible control down, or
    // from the last visible one up; controls that do not fit are hidden by
    // scrolling and arrow areas mark the ends that go on.
    void LayoutScrolled(const SIZE* pSize, BOOL bFromBottom, BOOL bRedraw);
    // Marks the controls the site calls rarely used and hides them unless
    // the popup is expanded or has no frequently used visible control.
    void UpdateRarelyUsed();
    // Shows the rarely used controls (once; only when some are hidden).
    void ExpandPopup();
    // The popup's expand button, made when it has none yet.
    CKitControl* GetExpandButton();
    BOOL IsExpanded() const { return m_bExpanded; }
    // Whether a client point lies on the resize grip: the whole strip when
    // only the height can change, else the square at its right end.
    BOOL HitResizeGrip(CPoint point) const;
    // After a control changed its size: the open popup takes its new size,
    // keeping its top and its left edge (its right edge right-to-left).
    void ResizePopupWindow();
    BOOL HasHiddenControls() const { return m_bHasHidden; }
    int GetFirstVisibleIndex() const { return m_nFirstVisible; }
    int GetLastVisibleIndex() const { return m_nLastVisible; }
    CRect GetScrollUpRect() const { return m_scrollUp.rc; }
    CRect GetScrollDownRect() const { return m_scrollDown.rc; }

    // Tear-off and drag-resizing (KitPopupBarTearOff.cpp).
    // Follows the pointer from a press on the tear-off gripper until the
    // release: beyond the gripper the popup gives way to a floating tool
    // bar of the site, back over it the popup shows again.
    void TrackTearOff();
    void ShowTearOffBar(BOOL bInside, int x, int y);
    // Takes (and references) or forgets (and releases) the torn-off bar.
    void SetTearOffBar(CKitToolBar* pBar);
    // Whether the site no longer holds the torn-off bar.
    BOOL IsTearOffBarGone() const;
    // Follows the pointer from a press on the resize grip, resizing the
    // popup's gallery; Escape restores its size.
    void DragResizePopup();
    void SetTearOffPopup(LPCTSTR lpszCaption, UINT nId, int nWidth)
    {
        m_bTearOffPopup = TRUE;
        m_strTearOffCaption = lpszCaption;
        m_nTearOffId = nId;
        m_nTearOffWidth = nWidth;
    }
    BOOL IsGripperHot() const { return m_bGripperHot; }
    BOOL IsTearing() const { return m_bTearing; }
    // The bar a running tear-off drag shows (null outside the drag).
    CKitToolBar* GetTearOffBar() const { return m_pTearOffBar; }
    CRect GetTearOffGripperRect() const { return m_rcTearOffGripper; }
    CRect GetResizeGripRect() const { return m_rcResizeGripper; }

protected:
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg BOOL OnNcActivate(BOOL bActive);
    afx_msg LRESULT OnFloatStatus(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

    // The popup's drop shadow, through its paint manager's shadow manager.
    void AddPopupShadow();
    void RemovePopupShadow();
    // Moves an expanding popup to its new rectangle, unfolding the items it
    // now shows from the old picture (bGrew: its bottom moved down).
    void AnimateExpanding(const CRect& rc, BOOL bGrew);
    // The height of the strip a resize grip of that kind takes at the bottom.
    static int ResizeGripHeight(int nKind);
    // Places the tear-off gripper above the top border (nTopBorder: where
    // the border began) and the resize grip along the bottom of a popup of
    // size sz.
    void PlaceGripRects(CSize sz, const CRect& rcBorders, int nTopBorder, int nGripHeight);
    // Runs the scrolled layout when the popup scrolls in a window of that size.
    void LayoutIfScrolling(CSize sz);
    void OnScrollMouseMove(CPoint point);
    void OnScrollTimer(UINT_PTR nIDEvent);
    // The gripper's hover, and presses on the gripper or the resize grip:
    // TRUE when the message was taken.
    BOOL OnTearOffMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnGripperTimer();
    // Follows the pointer on the popup's capture until the release, Escape
    // (onEscape runs first; may be null) or WM_QUIT: each move to a new
    // screen point goes to onMove, other keys are dropped, anything else is
    // dispatched.
    void RunDragLoop(CPoint ptStart, const std::function<void(CPoint)>& onMove, const std::function<void()>& onEscape);

public:
    CKitControl* m_pControlPopup;
    CPoint m_ptPopup;
    CRect m_rcExclude;
    DWORD m_popupFlags;
    BOOL m_bDynamicLayout;
    BOOL m_bCollapsed;
    BOOL m_bExpanded;
    BOOL m_bExpanding;
    BOOL m_bHasHidden;
    BOOL m_bTearOffPopup;
    CRect m_rcTearOffGripper;
    CRect m_rcResizeGripper;
    int m_nResizeGripKind;
    CString m_strTearOffCaption;
    UINT m_nTearOffId;
    int m_nTearOffWidth;
    BOOL m_bShowShadow;
    CRect m_rcBorders;
    BOOL m_bDoubleGripper;
    BOOL m_bContextMenu;
    int m_nMaxHeight;
    BOOL m_bScrolling;
    int m_nFirstVisible;
    int m_nLastVisible;
    // An arrow area of a scrolling popup: hovering scrolls on a timer.
    struct ScrollArea {
        CRect rc;
        UINT_PTR nTimer;
        UINT_PTR nId;
    };
    ScrollArea m_scrollDown;
    ScrollArea m_scrollUp;
    BOOL m_bGripperHot = FALSE;
    UINT_PTR m_nGripperTimer = 0;
    BOOL m_bTearing = FALSE;
    BOOL m_bDragLoop = FALSE;  // a tear-off or resize loop runs: keys go to it
    CKitToolBar* m_pTearOffBar = nullptr;  // the site's; referenced while a tear-off drag uses it
    CSize m_szTearOffBar = CSize(0, 0);
};

// A popup whose controls are laid out as a tool bar.
class CKitPopupToolBar : public CKitPopupBar {
    DECLARE_DYNCREATE(CKitPopupToolBar)
public:
    CKitPopupToolBar();
    CSize CalcDynamicSize(int nLength, DWORD dwMode) override;
};

// A popup tool bar of a site (may be null), with one reference for the caller.
CKitPopupToolBar* AFXAPI CreatePopupToolBarObject(CKitCommandBarSite* pSite);

// Shows a popup at (x, y), or beside rcExclude, and tracks it until it
// closes. nFlags are the platform's popup-menu flags (TPM_RECURSE,
// TPM_RIGHTBUTTON, TPM_RIGHTALIGN, TPM_BOTTOMALIGN, TPM_NONOTIFY,
// TPM_RETURNCMD). 0 for no popup or one that cannot show; with TPM_RETURNCMD
// the chosen command id (0 for none), else 1.
int AFXAPI TrackPopupBar(CKitPopupBar* pPopup, UINT nFlags, int x, int y, CWnd* pOwner,
    LPCRECT lpExclude = nullptr, CKitCommandBar* pContextOwner = nullptr);

// Lets CreatePopupBarObject make popup bars of the given run-time class
// (CKitPopupBar when null); until this runs, the toolkit's popup-menu
// routine shows the platform's menu.
void AFXAPI InstallPopupBarFactory(CRuntimeClass* pClass = nullptr);
