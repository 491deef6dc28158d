// ToolBar.h: CMFCToolBar, a docking tool bar over the common-controls tool
// bar — buttons from a tool-bar resource (RT_TOOLBAR: version 1, image width,
// image height, count, then the command ids, 0 for a separator) with their
// pictures from the bitmap of the same id (magenta is transparent), hot
// pictures, text labels under the pictures, a gripper, and command updates
// per button, a tip per button. Clicking a button sends its command to the
// frame; with the keyboard focus, the arrows move among the buttons and
// Enter or Space sends the hot button's command; the keyboard's hot button
// goes back to its plain look when the focus leaves the bar.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "platform/frame/BasePane.h"
#include "platform/ui/ImageList.h"

#ifndef AFX_IDW_TOOLBAR
#define AFX_IDW_TOOLBAR 0xE800
#endif

// Button styles (style in the low word, state in the high word).
#define TBBS_BUTTON MAKELONG(TBSTYLE_BUTTON, 0)
#define TBBS_SEPARATOR MAKELONG(TBSTYLE_SEP, 0)
#define TBBS_CHECKBOX MAKELONG(TBSTYLE_CHECK, 0)
#define TBBS_GROUP MAKELONG(TBSTYLE_GROUP, 0)
#define TBBS_CHECKGROUP (TBBS_GROUP | TBBS_CHECKBOX)
#define TBBS_CHECKED MAKELONG(0, TBSTATE_CHECKED)
#define TBBS_PRESSED MAKELONG(0, TBSTATE_PRESSED)
#define TBBS_DISABLED MAKELONG(0, TBSTATE_ENABLED)
#define TBBS_INDETERMINATE MAKELONG(0, TBSTATE_INDETERMINATE)
#define TBBS_HIDDEN MAKELONG(0, TBSTATE_HIDDEN)

#define AFX_DEFAULT_TOOLBAR_STYLE (WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_HIDE_INPLACE)

class CMFCToolBar : public CPane {
    DECLARE_DYNAMIC(CMFCToolBar)
public:
    CMFCToolBar();
    ~CMFCToolBar() override;

    // dwCtrlStyle: TBSTYLE_ styles of the tool bar control; dwStyle: WS_
    // and CBRS_ styles of the pane.
    virtual BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                          DWORD dwStyle = AFX_DEFAULT_TOOLBAR_STYLE, CRect rcBorders = CRect(1, 1, 1, 1),
                          UINT nID = AFX_IDW_TOOLBAR);
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = AFX_DEFAULT_TOOLBAR_STYLE, UINT nID = AFX_IDW_TOOLBAR);
    // Buttons of tool-bar resource uiResID with pictures of bitmap uiResID
    // (uiColdResID when given) and hot pictures of uiHotResID.
    virtual BOOL LoadToolBar(UINT uiResID, UINT uiColdResID = 0, UINT uiMenuResID = 0, BOOL bLocked = FALSE,
                             UINT uiDisabledResID = 0, UINT uiMenuDisabledResID = 0, UINT uiHotResID = 0);

    // ---- Buttons --------------------------------------------------------------------
    int GetCount() const;
    UINT GetItemID(int nIndex) const;
    int CommandToIndex(UINT nIDFind) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    BOOL SetButtonText(int nIndex, LPCTSTR lpszText);
    CString GetButtonText(int nIndex) const;
    // The button's tip: its command's string-table tip (after the prompt's
    // '\n', or the whole string) where there is one, else its caption. Tips
    // show after the system's hover time.
    CString GetButtonTip(int nIndex) const;
    // Gives button nIndex a new command, style (TBBS_*) and picture.
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    void InvalidateButton(int nIndex);
    // Text labels under the pictures.
    void EnableTextLabels(BOOL bEnable = TRUE);
    BOOL AreTextLabels() const { return m_bTextLabels; }
    BOOL IsLocked() const { return m_bLocked; }
    HWND GetToolBarCtrl() const { return m_hWndToolBar; }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    int GripperWidth() const { return (m_dwStyle & CBRS_GRIPPER) ? 8 : 0; }
    // Whether the item is the button the keyboard marked while the bar has the focus.
    bool IsKeyboardButton(const RECT& item) const;
    // Writes a disabled button's caption again, over the pane's face, in the
    // look's readable disabled colour.
    void DrawDisabledCaption(HDC hdc, const RECT& item, UINT commandId) const;
    void Resize();

    HWND m_hWndToolBar;
    CImageList m_images;
    CImageList m_hotImages;
    CSize m_sizeImage;
    BOOL m_bTextLabels;
    BOOL m_bLocked;
};
