// RibbonStatusBar.h: CMFCRibbonStatusBar, the frame's status bar — a main
// area of panes, check boxes, labels and separators from the left and an
// extended area (text buttons, the zoom slider, panes) against the right.
// Clicking a check box or button sends its command; dragging the slider or
// clicking its zoom buttons moves it and sends its command. Elements are
// ribbon elements (RibbonElements.h), owned by the bar. Elements with a
// tip text show it under the pointer (the slider's zoom buttons theirs).
// With the keyboard focus (RibbonStatusBarKeys.cpp) one control is marked:
// Tab moves among the controls, Space or Enter presses a check box or
// button, and on the slider the arrows, + and - zoom as its buttons do.
#pragma once

#include <windows.h>

#include "platform/frame/BasePane.h"
#include "platform/frame/FrameTips.h"
#include "platform/frame/RibbonElements.h"

#ifndef AFX_IDW_STATUS_BAR
#define AFX_IDW_STATUS_BAR 0xE801
#endif

class CMFCRibbonStatusBar : public CBasePane {
    DECLARE_DYNAMIC(CMFCRibbonStatusBar)
public:
    CMFCRibbonStatusBar();
    ~CMFCRibbonStatusBar() override;

    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                        UINT nID = AFX_IDW_STATUS_BAR);

    // ---- Elements (owned) ----------------------------------------------------------
    void AddElement(CMFCRibbonBaseElement* pElement, LPCTSTR lpszLabel, BOOL bIsVisible = TRUE);
    void AddExtendedElement(CMFCRibbonBaseElement* pElement, LPCTSTR lpszLabel, BOOL bIsVisible = TRUE);
    void AddSeparator();
    void RemoveAll();
    int GetCount() const { return int(m_arElements.GetSize()); }
    int GetExCount() const { return int(m_arExElements.GetSize()); }
    CMFCRibbonBaseElement* GetElement(int nIndex) const;
    CMFCRibbonBaseElement* GetExElement(int nIndex) const;
    CMFCRibbonBaseElement* FindElement(UINT uiID) const;
    // The label an element was added with (its name in the bar's menu).
    CString GetLabel(const CMFCRibbonBaseElement* pElement) const;

    // ---- Layout ----------------------------------------------------------------------
    void RecalcLayout();
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    // The element under a point (client coordinates), or null.
    CMFCRibbonBaseElement* HitTest(CPoint point) const;

    // ---- Tips and keyboard (RibbonStatusBarKeys.cpp) --------------------------------
    // The tips of the slider's zoom-out and zoom-in buttons.
    void SetZoomButtonTips(LPCTSTR lpszZoomOut, LPCTSTR lpszZoomIn);
    // The control the keyboard works on (null: none).
    CMFCRibbonBaseElement* GetFocusedElement() const { return m_pFocused; }
    // The tip control, made when the pointer first comes over the bar.
    HWND GetTipControl() const { return m_tips.Control(); }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

    // The tip areas after a layout; the keyboard's mark.
    void UpdateTips();
    void DrawFocus(CDC& dc) const;
    void MoveFocus(int step);

    void Adopt(CMFCRibbonBaseElement* pElement, LPCTSTR lpszLabel, BOOL bIsVisible);
    // Moves the slider to nPos and sends its command when it moved.
    void MoveSlider(CMFCRibbonSlider* pSlider, int nPos);
    // The width an element asks for.
    int ElementWidth(CDC& dc, const CMFCRibbonBaseElement* pElement) const;

    CArray<CMFCRibbonBaseElement*, CMFCRibbonBaseElement*> m_arElements;
    CArray<CMFCRibbonBaseElement*, CMFCRibbonBaseElement*> m_arExElements;
    CArray<CMFCRibbonBaseElement*, CMFCRibbonBaseElement*> m_arLabelled;  // both areas, with:
    CArray<CString, const CString&> m_arLabels;
    CMFCRibbonBaseElement* m_pPressed;
    CMFCRibbonSlider* m_pDraggedSlider;
    CMFCRibbonBaseElement* m_pFocused = nullptr;
    CFrameAreaTips m_tips;
    CString m_strZoomOutTip;
    CString m_strZoomInTip;
};

// Drawing of one status-bar element (RibbonStatusBarDraw.cpp).
void AfxDrawStatusBarElement(CDC& dc, CMFCRibbonBaseElement& element);
