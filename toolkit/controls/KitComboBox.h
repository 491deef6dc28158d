// KitComboBox.h: CKitComboBox, the toolkit's combo box — the platform combo
// drawn in flat, skin or visual-style looks with hot and focus tracking of
// the combo and its edit part, and optional auto-completion from the list;
// CKitComboBoxEditCtrl, the edit part's subclass that reports its focus and
// hover to the combo.
#pragma once

#include <windows.h>

#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "toolkit/drawing/PaintManagerColor.h"

class CKitComboBox;
class CKitWinThemeWrapper;

class CKitComboBoxEditCtrl : public CEdit {
public:
    CKitComboBoxEditCtrl() = default;

protected:
    CKitComboBox* Combo() const;

    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    DECLARE_MESSAGE_MAP()
};

class CKitComboBox : public CComboBox {
    DECLARE_DYNAMIC(CKitComboBox)
    friend class CKitComboBoxEditCtrl;
public:
    CKitComboBox();
    ~CKitComboBox() override;

    // ---- Virtual operations ------------------------------------------------------
    virtual void SetStoredColorA(COLORREF clr) { m_clrStoredA = clr; }
    virtual void SetStoredColorB(COLORREF clr) { m_clrStoredB = clr; }

    // ---- Operations --------------------------------------------------------------------
    void InitializeCombo();
    void RefreshMetrics();
    BOOL IsCustomDrawn();
    void RedrawIfCustomDrawn();
    void SetHot(BOOL bHot);
    HBRUSH GetBackgroundBrush(CDC* pDC);
    static void FillFrame(CDC* pDC, const CRect& rc, int nWidth, HBRUSH hBrush);

    void SetTheme(int nTheme) { m_nTheme = nTheme; RefreshMetrics(); }
    int GetTheme() const { return m_nTheme; }
    void SetFlatStyle(BOOL bFlat) { m_bFlatStyle = bFlat; RedrawIfCustomDrawn(); }
    void EnableAutoCompletion(BOOL bEnable = TRUE) { m_bAutoComp = bEnable; }
    void SetUseVisualStyle(BOOL bUse) { m_bUseVisualStyle = bUse; RedrawIfCustomDrawn(); }
    BOOL IsHot() const { return m_bHot; }
    BOOL IsFocused() const { return m_bFocused; }
    int GetDropButtonWidth() const { return m_nThumbWidth; }
    CKitComboBoxEditCtrl& GetEditCtrl() { return m_wndEdit; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnSysColorChange();
    afx_msg BOOL OnEditUpdate();
    afx_msg BOOL OnCloseUp();
    DECLARE_MESSAGE_MAP()

    void DrawVisualStyle(CDC* pDC, CRect rc, HBRUSH brush);
    void DrawFlat(CDC* pDC, CRect rc, HBRUSH brush);
    void DrawSkin(CDC* pDC, CRect rc, HBRUSH brush);
    // The start the flat and skin looks share: the platform paints into the
    // buffer, the border and the button column (nColumnWidth past the
    // scroll-bar width) take the background; answers the button rectangle.
    CRect PaintFlatBase(CDC* pDC, const CRect& rc, HBRUSH brush, int nColumnWidth);

public:
    BOOL m_bInitOnSubclass;
    BOOL m_bUseVisualStyle;
    int m_nTheme;
    BOOL m_bFlatStyle;
    CKitWinThemeWrapper* m_themeComboBox;
    BOOL m_bHot;
    BOOL m_bFocused;
    int m_nThumbWidth;
    BOOL m_bAutoComp;
    BOOL m_bDisableAC;
    COLORREF m_clrBorderDisabled, m_clrBorderHot, m_clrBorderNormal;
    COLORREF m_clrButtonPressed, m_clrButtonHot, m_clrButtonNormal;
    COLORREF m_clrButtonArrowPressed, m_clrButtonArrowHot, m_clrButtonArrowNormal;
    COLORREF m_clrStoredA, m_clrStoredB;
    CKitPaintManagerColorGradient m_grcButton, m_grcButtonHilite, m_grcButtonPushed;
    CKitComboBoxEditCtrl m_wndEdit;
};
