// KitToolTipContext.h: CKitToolTipContext gives one window tooltips: the
// window passes its messages to the context, which hit-tests the window for
// a tool, keeps exactly one tool registered in a tip window and relays mouse
// events so the tip shows, switches and hides. The tip window is the
// platform tooltip control (plain or balloon) or the toolkit's own
// CKitToolTipContextToolTip in the Office, Luna or skin look.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "platform/core/Array.h"
#include "platform/core/CString.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/ToolTipCtrl.h"
#include "platform/ui/Wnd.h"

class CDC;
class CKitImageManager;
class CKitImageManagerIcon;
class CKitToolTipContext;

// A child answering 1 is looked through: the window under a point becomes
// its parent.
#define WM_TOOLTIPTRANSPARENT 0x2A48
// lParam: the CKitImageManagerIcon* drawn beside the title.
#define TTM_SETTITLEIMAGE 0x2A49

// Tool-information sizes: without and with the extra-information lParam.
#define KIT_TOOLINFO_SIZE TTTOOLINFOW_V1_SIZE
#define KIT_TOOLINFO_SIZE_EX TTTOOLINFOW_V2_SIZE

// What TOOLINFO.lParam points to when cbSize is KIT_TOOLINFO_SIZE_EX.
struct ToolTipExtraInfo {
    wchar_t* lpszDescription;
    wchar_t* lpszTitle;
    CKitImageManager* pImageManager;
    RECT rcExclude;
    // The command-bar control the tool stands for (null for other tools).
    CCmdTarget* pControl;
};

// The window under a point for tooltip purposes (see WM_TOOLTIPTRANSPARENT).
HWND WindowFromPointForTips(POINT pt);

// ---- The toolkit's own tip window ------------------------------------------------------

class CKitToolTipContextToolTip : public CWnd {
public:
    struct TOOLITEM {
        CString strText;
        BOOL bCallback = FALSE;
        UINT uFlags = 0;
        RECT rect = {};
        HINSTANCE hInst = nullptr;
        HWND hwnd = nullptr;
        UINT_PTR uId = 0;
        RECT rcExclude = {};
        bool IsNull() const { return hwnd == nullptr && uId == 0; }
        bool Same(const TOOLITEM& other) const { return hwnd == other.hwnd && uId == other.uId; }
    };

    explicit CKitToolTipContextToolTip(CKitToolTipContext* pContext);
    ~CKitToolTipContextToolTip() override;

    // ---- Virtual operations ------------------------------------------------------
    virtual CSize CalcTipSize(TOOLITEM* pItem);
    virtual void DrawContent(CDC* pDC, TOOLITEM* pItem, CRect rc);
    virtual void DrawBackground(CDC* pDC, TOOLITEM* pItem, CRect rc);
    virtual void OnVisibleChanged(BOOL bShown) { (void)bShown; }

    // ---- Operations --------------------------------------------------------------------
    BOOL CreateTipWindow(CWnd* pParent, DWORD dwStyle);
    void Activate(BOOL bActivate);
    void ShowTip(TOOLITEM* pItem);
    TOOLITEM* HitTestTools();
    void OnRelayEvent(const MSG* pMsg);
    CRect AdjustToWorkArea(CRect rc);
    void SetRoundedRegion(int cx, int cy);
    CString GetToolText(TOOLITEM* pItem);
    void InstallMouseHook(BOOL bInstall);
    BOOL IsTipShown() const { return !m_currentItem.IsNull(); }
    const TOOLITEM& GetCurrentItem() const { return m_currentItem; }
    BOOL IsActive() const { return m_bActive; }
    INT_PTR GetToolCount() const { return m_arrTools.GetSize(); }
    const CString& GetTitle() const { return m_strTitle; }

    static LRESULT CALLBACK MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam);

protected:
    afx_msg LRESULT OnAddTool(WPARAM, LPARAM);
    afx_msg LRESULT OnDelTool(WPARAM, LPARAM);
    afx_msg LRESULT OnActivateMsg(WPARAM, LPARAM);
    afx_msg LRESULT OnRelayEventMsg(WPARAM, LPARAM);
    afx_msg LRESULT OnSetTitle(WPARAM, LPARAM);
    afx_msg LRESULT OnUpdateTipText(WPARAM, LPARAM);
    afx_msg LRESULT OnSetDelayTime(WPARAM, LPARAM);
    afx_msg LRESULT OnSetTitleImage(WPARAM, LPARAM);
    afx_msg LRESULT OnWindowFromPoint(WPARAM, LPARAM);
    afx_msg LRESULT OnSetMaxTipWidth(WPARAM, LPARAM);
    afx_msg LRESULT OnSetMargin(WPARAM, LPARAM);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    INT_PTR FindTool(HWND hwnd, UINT_PTR uId) const;
    void ClearItem(TOOLITEM& item) { item = TOOLITEM(); }

public:
    CArray<TOOLITEM*, TOOLITEM*> m_arrTools;
    CKitToolTipContext* m_pContext;
    TOOLITEM m_currentItem;
    TOOLITEM m_lastClickedItem;
    TOOLITEM m_pendingItem;
    BOOL m_bActive;
    UINT_PTR m_nPendingTimer;
    DWORD m_dwLastShowHide;
    int m_nInitialDelay;
    int m_nReshowDelay;
    int m_nAutoPopDelay;
    UINT_PTR m_nAutoPopTimer;
    CString m_strTitle;
    CKitImageManagerIcon* m_pTitleImage;
    BOOL m_bRegionSet;
};

// ---- The context ------------------------------------------------------------------------------

class CKitToolTipContext : public CCmdTarget {
public:
    // The platform tooltip control, reporting transparent children's parents.
    class CStandardToolTip : public CToolTipCtrl {
    protected:
        afx_msg LRESULT OnWindowFromPoint(WPARAM, LPARAM);
        DECLARE_MESSAGE_MAP()
    };
    // The tips that show their text as markup (style 7), rich text (style 3)
    // or HTML (style 6): KitRichToolTips.h.
    class CMarkupToolTip;
    class CRichEditToolTip;
    class CHTMLToolTip;
    // The toolkit tip in the Luna look.
    class CLunaToolTip : public CKitToolTipContextToolTip {
    public:
        explicit CLunaToolTip(CKitToolTipContext* pContext) : CKitToolTipContextToolTip(pContext) {}
        void DrawBackground(CDC* pDC, TOOLITEM* pItem, CRect rc) override;
    };

    CKitToolTipContext();
    ~CKitToolTipContext() override;

    // ---- Virtual operations ------------------------------------------------------
    virtual CWnd* CreateToolTip(CWnd* pParent);
    virtual INT_PTR ToolHitTest(CWnd* pWnd, CPoint point, TOOLINFO* pToolInfo);
    virtual void DrawBackground(CDC* pDC, CRect rc);

    // ---- Operations --------------------------------------------------------------------
    void FilterMessage(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam);
    void ProcessMessage(CWnd* pWnd, MSG* pMsg);
    void HideTip();
    void SetStyle(int nStyle);
    int GetStyle() const { return m_nStyle; }
    void ModifyTipStyle(DWORD dwRemove, DWORD dwAdd);
    DWORD GetTipStyle() const { return m_dwTipStyle; }
    BOOL IsBalloonSupported() const { return m_nComCtlVersion > 0x5004F; }
    COLORREF GetTipBackColor() const;
    COLORREF GetTipTextColor() const;
    int GetMaxTipWidth() const { return m_nMaxTipWidth; }
    void SetMaxTipWidth(int nWidth) { m_nMaxTipWidth = nWidth; }
    void SetTipBackColor(COLORREF clr) { m_clrTipBack = clr; }
    void SetTipTextColor(COLORREF clr) { m_clrTipText = clr; }
    void SetMargin(const RECT& rc) { m_rcMargin = rc; }
    const RECT& GetMargin() const { return m_rcMargin; }
    void SetDelayTime(DWORD dwDuration, int nTime);
    void ShowTitleAndDescription(BOOL bShow, int nIcon = TTI_INFO) { m_bShowTitleAndDescription = bShow; m_nIconTitle = nIcon; }
    void ShowImage(BOOL bShow, int nImageBase = 0, int nImageWidth = 1)
    { m_bShowImage = bShow; m_nImageBase = nImageBase; m_nImageWidth = nImageWidth; }
    void SetStripEllipsis(BOOL bStrip) { m_bStripEllipsis = bStrip; }
    CWnd* GetToolTipWnd() const { return m_pToolTip; }
    CFont* GetNormalFont() { return &m_fntNormal; }
    CFont* GetBoldFont() { return &m_fntBold; }

    static void FillToolInfo(TOOLINFO* pToolInfo, HWND hWnd, const RECT& rect, UINT_PTR nId, LPCTSTR lpszText);
    static void FillToolInfoEx(TOOLINFO* pToolInfo, HWND hWnd, const RECT& rect, UINT_PTR nId, LPCTSTR lpszText,
        LPCTSTR lpszTitle, LPCTSTR lpszDescription, CKitImageManager* pImageManager);

protected:
    void DestroyToolTip();
    void RelayToolTipEvent(const MSG* pMsg);
    static int ReadComCtlVersion();

public:
    BOOL m_bShowTitleAndDescription;
    BOOL m_bShowImage;
    int m_nImageWidth;
    int m_nImageBase;
    int m_nStyle;
    int m_nComCtlVersion;
    int m_nIconTitle;
    int m_nMaxTipWidth;
    DWORD m_dwTipStyle;
    RECT m_rcMargin;
    int m_nInitialDelay;
    int m_nReshowDelay;
    int m_nAutoPopDelay;
    CWnd* m_pToolTip;
    TOOLINFO m_lastInfo;
    COLORREF m_clrTipBack;
    COLORREF m_clrTipText;
    CFont m_fntNormal;
    CFont m_fntBold;
    BOOL m_bStripEllipsis;
};
