// KitControlButton.h: CKitControlButton, the plain command button — it
// executes at once from the keyboard, on release in menus, and on other
// bars runs a press-and-track loop that shows it pressed while the mouse is
// held and can repeat its command at a fixed interval — and
// CKitControlCustom, a button that hosts a window of the application inside
// its rectangle, sized from that window and shown and hidden with it.
#pragma once

#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitHookManager.h"

// The repeat timer of a held button, on its bar's window.
const UINT_PTR KIT_TIMER_REPEAT_BUTTON = 4269;

class CKitControlButton : public CKitControl {
    DECLARE_DYNCREATE(CKitControlButton)
public:
    CKitControlButton();

    void ExchangeProperties(CKitPropExchange* pPX) override;
    void Copy(CKitControl* pControl, BOOL bRecursive = FALSE) override;
    void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
    void OnLButtonUp(CPoint point) override;
    CKitControl* Clone(BOOL bRecursive = FALSE) override;

    // Holds the button pressed while the left button is down (rc empty: the
    // control's rectangle); executes when it is released inside, or repeats
    // the command every ExecuteOnPressInterval milliseconds while held.
    void PressAndTrack(CRect rc);

protected:
    // The command alone, as the repeat sends it (no OnExecute).
    void SendRepeatCommand(CWnd* pSiteWindow);
};

class CKitControlCustom : public CKitControlButton, public CKitHookManagerHookAble {
    DECLARE_DYNCREATE(CKitControlCustom)
public:
    CKitControlCustom();
    ~CKitControlCustom() override;

    void OnEnabledChanged() override;
    void SetRect(CRect rcControl) override;
    void SetHideFlags(DWORD dwFlags) override;
    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    void OnCalcDynamicItems(DWORD dwMode) override;
    void ExchangeProperties(CKitPropExchange* pPX) override;
    void Copy(CKitControl* pControl, BOOL bRecursive = FALSE) override;
    void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
    BOOL IsCustomizeDragOverAvail(CKitCommandBar* pCommandBar, CPoint point, DWORD* pdwEffect) override;
    void OnRemoved() override;
    void OnActionChanged(int nProperty) override;
    CKitControl* Clone(BOOL bRecursive = FALSE) override;
    int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;

    // Shows or hides the hosted window with the control.
    void UpdateWindowVisibility();
    // The child with the id of the site's frame, else of the first of the
    // site's bars that has one; null when none has it.
    static HWND AFXAPI FindWindowById(CKitCommandBarSite* pSite, int nId);

    // The hosted window (the application's; the control never destroys it).
    void SetControl(HWND hWnd);
    HWND GetControlHandle() const { return m_hwndControl; }
    void SetBorders(CRect rcBorders) { m_rcBorders = rcBorders; }
    CRect GetBorders() const { return m_rcBorders; }
    void SetSize(CSize sz) { m_szControl = sz; }
    CSize GetControlSize() const { return m_szControl; }
    // 0 hide in a vertical bar, 1 keep, 2 a plain button there.
    void SetVerticalOptions(int nOptions) { m_nVerticalOptions = nOptions; }
    int GetVerticalOptions() const { return m_nVerticalOptions; }
    void SetControlId(int nId) { m_nControlId = nId; }
    int GetControlId() const { return m_nControlId; }
    BOOL IsWindowShown() const { return m_bShowWindow; }

protected:
    HWND m_hwndControl;
    CRect m_rcBorders;
    BOOL m_bShowWindow;
    CSize m_szControl;
    int m_nVerticalOptions;
    int m_nControlId;
};
