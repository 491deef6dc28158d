// RibbonBar.h: CMFCRibbonBar, the ribbon facade — categories with panels,
// the application button with its menu, the quick-access commands, the
// active category, FindByID, pointer handling and command routing (clicks
// send WM_COMMAND to the frame; update handlers enable, check and rename
// elements at idle time). Layout and drawing are the back end's
// (RibbonBackEnd.h; the installed factory makes it with the bar). A back end
// that draws into the bar's window gets the pointer through the bar, whose
// drop-down lists and collapsed panels then open as popup menus through the
// context-menu manager's tracker; a back end that is a child window takes
// the pointer itself.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/core/List.h"
#include "platform/frame/BasePane.h"
#include "platform/frame/RibbonBackEnd.h"
#include "platform/frame/RibbonElements.h"

#define AFX_IDW_RIBBON_BAR 0xE806

// Sent to the ribbon's owner (wParam 0, lParam the ribbon bar) when the
// active category changes, and when a list item is highlighted.
extern UINT AFX_WM_ON_CHANGE_RIBBON_CATEGORY;
extern UINT AFX_WM_ON_HIGHLIGHT_RIBBON_LIST_ITEM;
// Registers the two messages (the frame and the ribbon do it before use).
void AFXAPI AfxRegisterRibbonMessages();

class CMFCRibbonBar : public CBasePane {
    DECLARE_DYNAMIC(CMFCRibbonBar)
public:
    // ---- Construction -------------------------------------------------------------
    explicit CMFCRibbonBar(BOOL bReplaceFrameCaption = TRUE);
    ~CMFCRibbonBar() override;
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                        UINT nID = AFX_IDW_RIBBON_BAR);
    // Replaces the back end (the installed factory's is made with the bar).
    void SetBackEnd(std::unique_ptr<CRibbonBackEnd> pBackEnd);
    CRibbonBackEnd* GetBackEnd() const { return m_pBackEnd.get(); }

    // ---- Application button and menu ------------------------------------------------
    // The button is the caller's (not deleted by the bar).
    void SetApplicationButton(CMFCRibbonApplicationButton* pButton, CSize sizeButton);
    CMFCRibbonApplicationButton* GetApplicationButton() const { return m_pMainButton; }
    // The application menu's category and panel (made on first call).
    CMFCRibbonMainPanel* AddMainCategory(LPCTSTR lpszName, UINT uiSmallImagesResID,
                                         UINT uiLargeImagesResID, CSize sizeSmallImage = CSize(16, 16),
                                         CSize sizeLargeImage = CSize(32, 32));
    CMFCRibbonCategory* GetMainCategory() const { return m_pMainCategory; }
    CMFCRibbonMainPanel* GetMainPanel() const { return m_pMainPanel; }

    // ---- Categories ------------------------------------------------------------------
    CMFCRibbonCategory* AddCategory(LPCTSTR lpszName, UINT uiSmallImagesResID, UINT uiLargeImagesResID,
                                    CSize sizeSmallImage = CSize(16, 16),
                                    CSize sizeLargeImage = CSize(32, 32), int nInsertAt = -1,
                                    CRuntimeClass* pRTI = nullptr);
    int GetCategoryCount() const { return int(m_arCategories.GetSize()); }
    CMFCRibbonCategory* GetCategory(int nIndex) const;
    int GetCategoryIndex(const CMFCRibbonCategory* pCategory) const;
    BOOL RemoveCategory(int nIndex);
    // Shows or hides a category's tab; hidden ones are skipped by
    // FindByID(…, TRUE).
    void ShowCategory(int nIndex, BOOL bShow = TRUE);
    int GetVisibleCategoryCount() const;
    CMFCRibbonCategory* GetActiveCategory() const { return m_pActiveCategory; }
    // Makes the category active; the owner gets
    // AFX_WM_ON_CHANGE_RIBBON_CATEGORY when it changed.
    BOOL SetActiveCategory(CMFCRibbonCategory* pCategory, BOOL bForceRestore = FALSE);

    // ---- Search ------------------------------------------------------------------------
    // The first element with the id in the categories (only shown ones and
    // shown elements with bVisibleOnly), then the application menu, then
    // (unless excluded) the quick-access commands.
    CMFCRibbonBaseElement* FindByID(UINT uiCmdID, BOOL bVisibleOnly = TRUE, BOOL bExcludeQAT = FALSE) const;

    // ---- Quick access ---------------------------------------------------------------
    void SetQuickAccessCommands(const CList<UINT, UINT>& lstCommands, BOOL bRecalcLayout = TRUE);
    void GetQuickAccessCommands(CList<UINT, UINT>& lstCommands) const;
    int GetQuickAccessCommandCount() const { return int(m_arQuickAccess.GetSize()); }
    UINT GetQuickAccessCommand(int nIndex) const { return m_arQuickAccess[nIndex]; }

    // ---- Layout ----------------------------------------------------------------------------
    virtual void RecalcLayout();
    void ForceRecalcLayout() { RecalcLayout(); }
    void EnablePrintPreview(BOOL bEnable = TRUE) { m_bPrintPreview = bEnable; }
    BOOL IsPrintPreviewEnabled() const { return m_bPrintPreview; }
    void EnableToolTips(BOOL bEnable = TRUE, BOOL bEnableDescr = TRUE);
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    // ---- Pointer state (read by the back end) -------------------------------------------
    CMFCRibbonBaseElement* GetHighlighted() const { return m_pHighlighted; }
    CMFCRibbonBaseElement* GetPressed() const { return m_pPressed; }
    int GetHighlightedTab() const { return m_nHighlightedTab; }
    BOOL IsApplicationButtonHighlighted() const { return m_bAppButtonHot; }

    // Opens a button's list, a collapsed panel or the application menu as a
    // popup menu at the screen point and runs the chosen entry's command.
    // Returns the chosen id (0: nothing chosen).
    UINT ShowElementMenu(CMFCRibbonBaseElement* pElement, CPoint ptScreen);
    UINT ShowPanelMenu(CMFCRibbonPanel* pPanel, CPoint ptScreen);
    UINT ShowApplicationMenu(CPoint ptScreen);

    // ---- Implementation ------------------------------------------------------------------
    // Elements and panels tell the bar before they go, so it keeps no
    // pointer to them.
    void OnElementDeleted(CMFCRibbonBaseElement* pElement);
    void OnPanelDeleted(CMFCRibbonPanel* pPanel);

protected:
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    DECLARE_MESSAGE_MAP()

    void SetHighlighted(CMFCRibbonBaseElement* pElement, int nTab, BOOL bAppButton);
    // Runs a click released on the element.
    void ClickElement(CMFCRibbonBaseElement* pElement, CPoint point, BOOL bMenuPart);
    UINT TrackMenu(HMENU hMenu, CPoint ptScreen);
    void UpdateElement(CMFCRibbonBaseElement* pElement, CFrameWnd* pTarget, BOOL bDisableIfNoHndler);

    std::unique_ptr<CRibbonBackEnd> m_pBackEnd;
    CArray<CMFCRibbonCategory*, CMFCRibbonCategory*> m_arCategories;  // owned
    CMFCRibbonCategory* m_pMainCategory;  // owned
    CMFCRibbonMainPanel* m_pMainPanel;  // owned by m_pMainCategory
    CMFCRibbonApplicationButton* m_pMainButton;  // the caller's
    CSize m_sizeMainButton;
    CMFCRibbonCategory* m_pActiveCategory;
    CArray<UINT, UINT> m_arQuickAccess;
    CArray<CMFCRibbonBaseElement*, CMFCRibbonBaseElement*> m_arQuickAccessElements;  // owned copies
    BOOL m_bPrintPreview;
    BOOL m_bToolTips;
    CMFCRibbonBaseElement* m_pHighlighted;
    CMFCRibbonBaseElement* m_pPressed;
    BOOL m_bPressedMenuPart;
    int m_nHighlightedTab;
    BOOL m_bAppButtonHot;
    BOOL m_bTracking;  // WM_MOUSELEAVE asked for
};
