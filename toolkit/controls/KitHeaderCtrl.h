// KitHeaderCtrl.h: CKitHeaderCtrl, the toolkit's header control — a platform
// header whose drawing and layout belong to an exchangeable theme, with a
// sort column and arrow, hot tracking, locked columns, a minimum column
// width, fitting the columns to the header's width and a right-click menu
// that sorts or aligns the column in the parent list.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "platform/core/List.h"
#include "platform/ui/HeaderCtrl.h"
#include "toolkit/controls/KitControlTheme.h"

class CKitHeaderCtrlTheme;
class CKitImageManager;

// Commands of the header menu.
#define KIT_ID_HEADER_SORTASC 9325
#define KIT_ID_HEADER_SORTDSC 9326
#define KIT_ID_HEADER_ALIGNLEFT 9327
#define KIT_ID_HEADER_ALIGNCENTER 9328
#define KIT_ID_HEADER_ALIGNRIGHT 9329

class CKitHeaderCtrl : public CHeaderCtrl {
    DECLARE_DYNAMIC(CKitHeaderCtrl)
public:
    CKitHeaderCtrl();
    ~CKitHeaderCtrl() override;

    // ---- Virtual operations ------------------------------------------------------
    virtual BOOL IsItemPressed(int iItem);
    virtual BOOL UpdateLayout();
    virtual void InitializeHeader(BOOL bBoldFont);
    virtual void SetPopupMenu(int nMenuID, int nSubMenuIndex);
    virtual void SetBoldFont(BOOL bBoldFont);
    virtual BOOL ShowSortArrow(BOOL bShow);
    virtual int SetColumnAlignment(int nFormat);
    virtual BOOL DetectRightToLeft();
    virtual void DistributeWidth(int nWidth);
    virtual void FitColumnsToWidth(int nWidth);
    virtual int GetLockedColumnsWidth();
    virtual void RefreshHeader();

    // ---- Operations --------------------------------------------------------------------
    BOOL SetTheme(int nThemeId);
    CKitHeaderCtrlTheme* GetTheme() const { return m_pTheme; }
    BOOL HasTheme() const { return m_pTheme != nullptr; }
    int SetSortImage(int iSortCol, BOOL bSortAsc);
    int GetSortImage(BOOL* pbSortAsc = nullptr) const;
    BOOL HasSortArrow() const;
    BOOL IsColumnLocked(int iCol) const;
    void SendSortClick(int iItem);

    void SetMinimumColumnWidth(int nWidth) { m_nMinColWidth = nWidth; }
    int GetMinimumColumnWidth() const { return m_nMinColWidth; }
    void LockColumn(int iCol, BOOL bLock = TRUE);
    void SetFitToWidth(BOOL bFit) { m_bFitColumnsToWidth = bFit; }
    void EnablePopupMenus(BOOL bEnable) { m_bEnableMenus = bEnable; }
    // Item images (HDF_IMAGE) then come from this manager by image index;
    // the header takes over the caller's reference.
    void SetImageManager(CKitImageManager* pImageManager);
    CKitImageManager* GetImageManager() const { return m_pImageManager; }
    int GetHotItem() const { return m_iHotItem; }
    BOOL IsRightToLeft() const { return m_bRTL; }

    // Menu commands, public so that tests and owners can send them.
    afx_msg void OnSortAscending();
    afx_msg void OnSortDescending();
    afx_msg void OnAlignLeft();
    afx_msg void OnAlignCenter();
    afx_msg void OnAlignRight();

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    CPoint m_pt;  // the client point of the last right-button press

protected:
    CWnd* ParentList() const;  // the parent when it is a list control

    afx_msg LRESULT OnSetControlTheme(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnLayout(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnItemChanging(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    DECLARE_MESSAGE_MAP()

    int ItemAtCursor(UINT* pFlags = nullptr);

public:
    int m_nMinColWidth;
    int m_nSubMenuIndex;
    int m_iHotItem;
    int m_nSortedCol;
    bool m_bRTL;
    bool m_bFitColumnsToWidth;
    BOOL m_bEnableMenus;
    BOOL m_bAscending;
    BOOL m_bLBtnDown;
    BOOL m_bPainted;
    int m_nMenuID;
    CList<int, int> m_arrLockedCols;
    CKitHeaderCtrlTheme* m_pTheme;
    CKitImageManager* m_pImageManager;
};
