// KitDialogBar.h: CKitDialogBar, a tool bar that hosts one child window (a
// dialog, typically) inside fixed margins below a caption strip (gripper,
// caption control with an optional drop-down popup, hide button). It docks
// and floats like any tool bar, is resized by its edges with a minimum size,
// and keeps one child size for docked and one for floating use.
#pragma once
#include <windows.h>

#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/KitToolBar.h"

// Id of the caption control of a dialog bar.
const int KIT_ID_DIALOGBAR_CAPTION = 9147;

class CKitDialogBar : public CKitToolBar {
    DECLARE_DYNCREATE(CKitDialogBar)
public:
    // The close cross at the caption's right end: hides the bar.
    class CControlButtonHide : public CKitToolBar::CControlButtonHide {
    public:
        void Draw(CDC* pDC) override;
    };

    // The caption text; drops down the caption popup bar when that holds
    // controls and the bar allows it.
    class CControlCaptionPopup : public CKitControlPopup {
    public:
        CControlCaptionPopup();
        void Draw(CDC* pDC) override;
        BOOL SetPopupOpen(BOOL bOpen) override;
        void AdjustExcludeRect(CRect& rc, BOOL bVertical) override;
        BOOL IsArrowShown() const { return m_bShowArrow; }

        BOOL m_bShowArrow;
    };

    // The popup the caption control opens: always below the caption.
    class CCaptionPopupBar : public CKitPopupBar {
    public:
        CCaptionPopupBar();
        void UpdatePopupDirection() override;
    };

    CKitDialogBar();
    ~CKitDialogBar() override;

    // Overrides of the tool bar and the command bar.
    BOOL IsDialogBar() const override { return TRUE; }
    CSize CalcDynamicSize(int nLength, DWORD dwMode) override;
    CSize CalcDockedSize(int nLength, DWORD dwMode, int nRowThickness) override;
    BOOL IsPointInBar(CPoint ptScreen) const override;
    void OnIdleUpdate(BOOL bDisableIfNoHandler, LPARAM lParam) override;
    CKitCommandBar* Clone(BOOL bRecursive = FALSE) override;

    // Applies the window rectangle a resize drag chose (hitCode: the edge
    // dragged); a size below the minimum is ignored.
    void ResizeTo(int left, int top, int right, int bottom, int hitCode) override;
    // The margins, the top grown by the caption strip when it is shown.
    CRect GetClientMargins();

    // Plain properties.
    void SetCaption(LPCTSTR lpszCaption) { m_strCaption = lpszCaption; }
    CString GetCaption() const { return m_strCaption; }
    void SetCaptionVisible(BOOL bVisible) { m_bCaptionVisible = bVisible; }
    BOOL IsCaptionVisible() const { return m_bCaptionVisible; }
    void SetCaptionPopupEnabled(BOOL bEnabled) { m_bCaptionPopup = bEnabled; }
    BOOL IsCaptionPopupEnabled() const { return m_bCaptionPopup; }
    void SetMargins(CRect rcMargins) { m_rcMargins = rcMargins; }
    CRect GetMargins() const { return m_rcMargins; }
    void SetMinimumSize(CSize szMin) { m_szMin = szMin; }
    CSize GetMinimumSize() const { return m_szMin; }
    void SetResizable(BOOL bResizable) { m_bResizable = bResizable; }
    BOOL IsResizable() const { return m_bResizable; }
    void SetChild(HWND hwndChild) { m_hwndChild = hwndChild; }
    HWND GetChild() const { return m_hwndChild; }
    CKitPopupBar* GetCaptionPopupBar() const { return m_pPopupBar; }
    CSize GetDockedSize() const { return m_szDockingClient; }
    CSize GetFloatingSize() const { return m_szFloatingClient; }
    void SetDockedSize(CSize sz) { m_szDockingClient = sz; }
    void SetFloatingSize(CSize sz) { m_szFloatingClient = sz; }
    int GetCaptionHeight() const { return m_nCaptionHeight; }
    BOOL IsActive() const { return m_bActive; }

protected:
    afx_msg LRESULT OnDialogBarNcHitTest(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    // The layout shared by the docked and floating sizes.
    CSize CalcDialogBarLayout(int nLength, DWORD dwMode, CSize szClient);
    // The caption strip's height without the top margin (0 without caption).
    int MeasureCaption(CSize* pGripper);

public:
    CRect m_rcMargins;
    BOOL m_bResizable;
    CSize m_szMin;
    BOOL m_bCaptionVisible;
    BOOL m_bCaptionPopup;
    int m_nCaptionHeight;
    CSize m_szDockingClient;
    CSize m_szFloatingClient;
    HWND m_hwndChild;
    CString m_strCaption;
    CCaptionPopupBar* m_pPopupBar;
    BOOL m_bActive;
};
