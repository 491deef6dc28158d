// OutlookBar.h: the outlook-style docking pane — CMFCOutlookBar, a docking
// pane whose client is a CMFCOutlookBarTabCtrl: the active page's caption on
// top, the page window below it, one button per page (24-pixel picture and
// label) stacked at the bottom, and a strip of the pages' small pictures
// under them, each naming its page in a tip (drawn into a kept picture,
// blitted while nothing it shows changed). Clicking a button or a small
// picture shows its page; the pages go with the control's window. A pane
// that may float, auto-hide or close has the docking pane's caption above.
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

#include "platform/frame/BasePane.h"
#include "platform/frame/FrameTips.h"
#include "platform/frame/VisualManager.h"
#include "platform/ui/ImageList.h"

class CFont;

// A pane's pages: the interface callers reach through GetUnderlyingWindow.
class CMFCBaseTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CMFCBaseTabCtrl)
public:
    CMFCBaseTabCtrl();
    ~CMFCBaseTabCtrl() override;

    // pTabWnd becomes a child of the control and shows while its page is
    // active; uiImageId indexes the page pictures ((UINT)-1: none).
    virtual void AddTab(CWnd* pTabWnd, LPCTSTR lpszTabLabel, UINT uiImageId = (UINT)-1, BOOL bDetachable = TRUE);
    virtual BOOL RemoveTab(int iTab, BOOL bRecalcLayout = TRUE);
    void RemoveAllTabs();
    int GetTabsNum() const { return int(m_tabs.size()); }
    int GetVisibleTabsNum() const { return GetTabsNum(); }
    int GetFirstVisibleTabNum() const { return m_tabs.empty() ? -1 : 0; }
    CWnd* GetTabWnd(int iTab) const;
    BOOL GetTabLabel(int iTab, CString& strLabel) const;
    int GetActiveTab() const { return m_iActiveTab; }
    virtual BOOL SetActiveTab(int iTab);
    virtual void RecalcLayout() = 0;

protected:
    struct Tab {
        CWnd* pWnd;
        CString label;
        UINT image;
        BOOL detachable;
    };
    std::vector<Tab> m_tabs;
    int m_iActiveTab;
};

class CMFCOutlookBarTabCtrl : public CMFCBaseTabCtrl {
    DECLARE_DYNAMIC(CMFCOutlookBarTabCtrl)
public:
    CMFCOutlookBarTabCtrl();
    ~CMFCOutlookBarTabCtrl() override;

    BOOL Create(const CRect& rect, CWnd* pParentWnd, UINT nID);
    // Page pictures from bitmap uiID, cx pixels wide, clrTransp transparent.
    BOOL SetImageList(UINT uiID, int cx = 15, COLORREF clrTransp = RGB(255, 0, 255));
    // The small pictures of the strip under the buttons.
    BOOL SetToolbarImageList(UINT uiID, int cx, COLORREF clrTransp = RGB(255, 0, 255));
    // Page changes slide in other libraries; ours switch at once, whatever
    // this says.
    static void EnableAnimation(BOOL bEnable = TRUE) { m_bIsTabsAnimation = bEnable; }
    static BOOL IsAnimation() { return m_bIsTabsAnimation; }
    void SetButtonsFont(CFont* pFont) { m_pFontButtons = pFont; }
    void RecalcLayout() override;
    // Button and strip rectangles (client coordinates) of page iTab.
    CRect GetTabButtonRect(int iTab) const;
    CRect GetToolbarButtonRect(int iTab) const;
    // The small pictures' tip control (null until the pointer first comes).
    HWND GetTipControl() const { return m_tips.Control(); }
    // Whether a paint shows the picture kept from the last one while
    // nothing it shows changed (on unless a test compares it with a fresh
    // drawing); off, every paint draws everything again.
    static void EnableKeptPicture(BOOL bEnable) { m_bKeptPicture = bEnable; }

protected:
    // The pages go with the window: a control created again starts empty.
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

    static BOOL m_bIsTabsAnimation;
    static BOOL m_bKeptPicture;
    // Everything a paint draws from; the kept picture stands for it.
    struct PaintKey {
        CSize size;
        int active = -1;
        BOOL activePage = FALSE;
        std::vector<std::pair<CString, UINT>> tabs;
        CLookColors colors = {};
        LOGFONTW captionFont = {}, buttonFont = {};
        // The picture lists change only through SetImageList and
        // SetToolbarImageList, which let the picture go.
        bool operator==(const PaintKey& other) const;
    };
    PaintKey MakePaintKey() const;
    // The active page's place: below the caption, above the buttons and the strip.
    CRect PageRect() const;
    void Draw(CDC* pDC);
    void ForgetPicture();
    // The whole client as last drawn, with what it was drawn from: a pane
    // shown again (every ribbon tab change shows one) blits it.
    HDC m_hPictureDC = nullptr;
    HBITMAP m_hPicture = nullptr;
    HGDIOBJ m_hPictureOld = nullptr;
    PaintKey m_pictureKey;
    CImageList m_images;
    CImageList m_toolbarImages;
    CFont* m_pFontButtons;
    CFrameAreaTips m_tips;  // the small pictures' tips
};

class CMFCOutlookBar : public CDockablePane {
    DECLARE_DYNAMIC(CMFCOutlookBar)
public:
    CMFCOutlookBar();
    ~CMFCOutlookBar() override;

    virtual BOOL Create(LPCTSTR lpszCaption, CWnd* pParentWnd, const RECT& rect, UINT nID, DWORD dwStyle,
                        DWORD dwControlBarStyle = AFX_CBRS_RESIZE, CCreateContext* pContext = nullptr);
    CMFCBaseTabCtrl* GetUnderlyingWindow() { return &m_wndTabs; }
    CMFCOutlookBarTabCtrl& GetTabs() { return m_wndTabs; }
    void SetMode2003(BOOL bMode2003 = TRUE) { m_bMode2003 = bMode2003; }
    BOOL IsMode2003() const { return m_bMode2003; }
    void SetButtonsFont(CFont* pFont, BOOL bRedraw = TRUE);
    // The docking pane's caption (above the active page's own) only where it
    // has buttons or may be dragged off: floating, auto-hide or close.
    int GetCaptionHeight() const override;
    // Its tab in an auto-hide strip reads as the active page.
    CString GetAutoHideTabText() const override;
    // The name the docking system's pane menu shows for this pane.
    virtual void GetPaneName(CString& strName) const;
    void RecalcLayout();

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    CMFCOutlookBarTabCtrl m_wndTabs;
    BOOL m_bMode2003;
};
