// KitToolBar.h: CKitToolBar, the dockable command bar: its docked and
// floating layouts, the expand (chevron) button that collects the controls
// that do not fit, the hide button of a floating bar, buttons loaded from a
// tool-bar resource, and its window ("MyToolBar"), docked as a child of a
// dock bar or floating as a popup owned by the frame. Its dock context
// drags it by the gripper, docks and floats it, sizes a floating bar by its
// edges and toggles it on a double-click.
#pragma once
#include <windows.h>

#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitControlButton.h"
#include "toolkit/commandbars/KitControlPopup.h"

class CKitDockBar;
class CKitDockContext;

// Ids reserved by tool bars for their own buttons.
const int KIT_ID_TOOLBAR_EXPAND = 9148;
const int KIT_ID_TOOLBAR_HIDE = 9149;

// Sent to the site window after a bar was reset (lParam: the bar).
#ifndef WM_CMDBAR_BARRESET
#define WM_CMDBAR_BARRESET 0x2864
#endif

// Room the expand button takes at the far end of a docked bar.
const int KIT_TOOLBAR_EXPAND_EXTENT = 11;

// Sent by a frame to its floating windows as it is activated, shown or
// hidden (the FS_ bits of wParam).
#ifndef WM_FLOATSTATUS
#define WM_FLOATSTATUS 0x036D
#endif

// Window style of a floating bar (popup, clip children and siblings, the
// frame's activation look) and of a docked one (child instead of popup).
const DWORD KIT_TOOLBAR_FLOATING_STYLE = 0x86000100;
const DWORD KIT_TOOLBAR_DOCKED_STYLE = 0x46000100;

class CKitToolBar : public CKitCommandBar {
    DECLARE_DYNCREATE(CKitToolBar)
public:
    // The chevron that opens a popup of the controls hidden for lack of room.
    class CControlButtonExpand : public CKitControlPopup {
    public:
        CControlButtonExpand();
        void SetBeginGroup(BOOL /*bBeginGroup*/) override {}
        void SetRect(CRect rcControl) override;
        BOOL IsCaptionVisible() const override { return FALSE; }
        void Draw(CDC* pDC) override;
        BOOL IsCustomizeDragAllowed() const override { return FALSE; }
        BOOL SetPopupOpen(BOOL bOpen) override;
        // TRUE when the last placement found a control hidden by wrap.
        BOOL AreControlsHidden() const { return m_bControlsHidden; }

    private:
        // The customize entry at the end of the popup, its sub-popup filled
        // by the site.
        static void AddCustomizeEntry(CKitCommandBarSite* pSite, CKitToolBar* pBar, CKitCommandBar* pPopup);

        BOOL m_bControlsHidden = FALSE;
    };

    // The close glyph in a floating bar's caption: hides the bar.
    class CControlButtonHide : public CKitControlButton {
    public:
        CControlButtonHide();
        void SetBeginGroup(BOOL /*bBeginGroup*/) override {}
        void OnExecute() override;
        void Draw(CDC* pDC) override;
        BOOL IsCustomizeDragAllowed() const override { return FALSE; }
    };

    CKitToolBar();
    ~CKitToolBar() override;

    // Overrides of the command bar.
    BOOL LoadToolBarResource(UINT nIDResource, BOOL bLoadIcons = TRUE) override;
    void SetVisible(BOOL bVisible) override;
    BOOL IsVisible() const override { return m_bVisible; }
    BOOL SetPosition(int nPosition) override;
    void Relayout() override;
    CRect GetBorders() override;
    CSize CalcDynamicSize(int nLength, DWORD dwMode) override;
    int OnHookKeyDown(UINT nChar, LPARAM lParam) override;
    void CopyFrom(CKitCommandBar* pCommandBar, BOOL bRecursive = FALSE) override;
    CKitCommandBar* Clone(BOOL bRecursive = FALSE) override;
    void ExchangeProperties(CKitPropExchange* pPX) override;

    // New virtual operations.
    virtual CSize CalcDockedSize(int nLength, DWORD dwMode, int nRowThickness);
    virtual void ResetToOriginal(BOOL bAskUser);
    virtual BOOL CreateToolBarWindow(CWnd* pParent, BOOL bFloating);
    virtual BOOL IsStateWorthSaving() const;
    // Applies the window rectangle a resize drag chose; only a dialog bar,
    // which sizes itself freely, does anything.
    virtual void ResizeTo(int /*left*/, int /*top*/, int /*right*/, int /*bottom*/, int /*nHitTest*/) {}

    // Takes a loaded tool bar's layout. When the program's default bar
    // changed since the layout was stored and the operator had customized
    // it, asks whether to take the new default (unless preferNewDefaults);
    // a loaded bar without original controls leaves this bar's own. TRUE
    // when the loaded layout was taken, FALSE when the bar kept its own.
    virtual BOOL ApplyLoadedState(CKitToolBar* pLoaded, BOOL bPreferNewDefaults);


    CKitDockBar* GetDockBar() const { return m_pDockBar; }
    void SetDockBar(CKitDockBar* pDockBar) { m_pDockBar = pDockBar; }
    CKitDockContext* GetDockContext() const { return m_pDockContext; }
    // Replaces the dock context (owned; null for a bar that is never
    // dragged, such as one embedded in a dialog, where Tab moves on).
    void SetDockContext(CKitDockContext* pContext);
    BOOL IsBuiltIn() const { return m_bBuiltIn; }
    void SetBuiltIn(BOOL bBuiltIn) { m_bBuiltIn = bBuiltIn; }
    BOOL IsTearOff() const { return m_bTearOff; }
    void SetTearOff(BOOL bTearOff) { m_bTearOff = bTearOff; }
    BOOL IsExpandButtonShown() const { return m_bShowExpandButton; }
    void ShowExpandButton(BOOL bShow) { m_bShowExpandButton = bShow; }
    BOOL IsFloating() const { return m_barPosition == barFloating; }

protected:
    afx_msg void OnClose() {}
    // A bar standing directly in a frame takes its room from the top of the
    // frame's remaining client rectangle.
    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    // A floating bar is sized by its edges and never takes the activation.
    afx_msg LRESULT OnNcHitTest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMouseActivate(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNcActivate(WPARAM wParam, LPARAM lParam);
    // A press outside the controls drags the bar; a double-click there
    // docks or floats it; a press on a floating bar's edge sizes it.
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    // OnSetCursor with the cursor's place (client coordinates) already read,
    // for a derived bar that read it for its own test.
    BOOL SetCursorAt(CPoint ptClient, CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnFloatStatus(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg LRESULT OnRemoveTornOff(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The area of a docked bar's gripper (client coordinates), empty when
    // the bar shows none or cannot be dragged.
    CRect GetGripperRect();

    // The expand or hide button, created (temporary, at the end) on demand.
    CControlButtonExpand* FindOrAddExpandButton();
    CControlButtonHide* FindOrAddHideButton();
    // The frame layout of a docked bar: the site's, else WM_SIZE to the site
    // window with its client size.
    void RecalcFrameLayout();
    // Step shared by both layouts: a pending redraw after a committed layout.
    void RedrawAfterCommit(DWORD dwMode);
    // Asks whether the bar's changes may be reset (string 9173 with the title).
    BOOL ConfirmReset() const;
    // The same, holding the bar through the box's loop: FALSE too when the
    // bar's last reference went meanwhile (the bar is gone: touch nothing).
    BOOL ConfirmResetHeld();

public:
    CKitDockBar* m_pDockBar;
    CKitDockContext* m_pDockContext;
    BOOL m_bBuiltIn;
    BOOL m_bTearOff;
    BOOL m_bShowExpandButton;
    BOOL m_bInRelayout;
    BOOL m_bVisible;
};
