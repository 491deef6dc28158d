// KitRibbonBackstageView.h: the backstage view, a full-window page that the
// ribbon's system button can open instead of a menu. It covers the frame
// below the ribbon's tab row with a menu column of commands
// (CKitRibbonBackstageCommand: execute and close) and tabs
// (CKitRibbonBackstageTab: show an application window as the page), hides
// the frame's other children (the top dock bar stays) while it is open and
// shows them again when Escape, a command or the frame's closing ends it.
// The view holds a reference on its owner, hot, focused and active controls.
#pragma once
#include <windows.h>

#include <vector>

#include "platform/ui/GdiObject.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitControl.h"

// The id of the frame's top dock bar, which stays visible.
const UINT KIT_ID_DOCKBAR_TOP = 59419;
// The code a backstage tab sends its site when it becomes the active tab.
const int KIT_BACKSTAGE_TABACTIVATED = 4352;

class CKitRibbonBackstageTab : public CKitControl {
    DECLARE_DYNCREATE(CKitRibbonBackstageTab)
public:
    explicit CKitRibbonBackstageTab(HWND hwndPage = nullptr) : m_hwndPage(hwndPage) {}
    CKitControl* Clone(BOOL bRecursive = FALSE) override;
    void Copy(CKitControl* pControl, BOOL bRecursive = FALSE) override;

    HWND GetPageWindow() const { return m_hwndPage; }
    void SetPageWindow(HWND hwnd) { m_hwndPage = hwnd; }
    void SetMinimumPageSize(int cx, int cy)
    {
        m_nMinPageWidth = cx;
        m_nMinPageHeight = cy;
    }
    int GetMinimumPageWidth() const { return m_nMinPageWidth; }
    int GetMinimumPageHeight() const { return m_nMinPageHeight; }

protected:
    HWND m_hwndPage;
    int m_nMinPageWidth = 0;
    int m_nMinPageHeight = 0;
};

class CKitRibbonBackstageCommand : public CKitControl {
    DECLARE_DYNCREATE(CKitRibbonBackstageCommand)
public:
    CKitControl* Clone(BOOL bRecursive = FALSE) override;
};

class CKitRibbonBackstageView : public CKitCommandBar {
    DECLARE_DYNCREATE(CKitRibbonBackstageView)
public:
    CKitRibbonBackstageView();
    ~CKitRibbonBackstageView() override;

    // Ends the view (tracking mode 0 destroys its window).
    virtual void Close();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL SetTrackingMode(int bMode, BOOL bSelectFirst = TRUE, BOOL bKeyboard = FALSE) override;
    BOOL Popup(CKitControl* pControlPopup, BOOL bSelectFirst = FALSE) override;
    int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    void ShowBackstageWindow();
    void RecalcLayout();
    void SetFocusedControl(CKitControl* pControl);
    void SetActiveTab(CKitControl* pTab);
    HWND GetActiveTabWindow() const;
    void ExecuteCommand(CKitControl* pControl);
    CKitControl* HitTestControl(CPoint point) const;
    int IndexOfControl(CKitControl* pControl) const;
    static BOOL AFXAPI IsCommand(const CKitControl* pControl);
    static BOOL AFXAPI IsWindowOfClass(HWND hwnd, LPCTSTR lpszClass);

    CKitControl* GetHotControl() const { return m_pHotControl; }
    CKitControl* GetFocusedControl() const { return m_pFocusedControl; }
    CKitControl* GetActiveTab() const { return m_pActiveTab; }
    CKitControl* GetOwnerControl() const { return m_pOwnerControl; }
    int GetMenuWidth() const { return m_nMenuWidth; }
    const std::vector<HWND>& GetHiddenWindows() const { return m_arrHiddenWindows; }

protected:
    void DrawView(CDC* pDC);
    void DrawMenuItem(CDC* pDC, CKitControl* pControl, COLORREF clrText);
    void OnViewKeyDown(UINT nChar);
    void OnHotTrack(CPoint point);
    void OnViewDestroy();
    void PostNcDestroy() override;
    CWnd* GetFrameWindow() const;
    int GetControlIconId(CKitControl* pControl) const;
    // The control's icon 16 pixels wide in the bar's image manager, or null.
    CKitImageManagerIcon* GetMenuIcon(CKitControl* pControl) const;

    int m_nMenuWidth;
    CFont m_fontCommand;
    CFont m_fontTab;
    CKitControl* m_pHotControl;
    CKitControl* m_pFocusedControl;
    CKitControl* m_pActiveTab;
    CKitControl* m_pOwnerControl;
    // The owner forgotten by the teardown, held until the window is gone.
    CKitControl* m_pOwnerLeaving = nullptr;
    std::vector<HWND> m_arrHiddenWindows;
    BOOL m_bFrameHooked = FALSE;
};
