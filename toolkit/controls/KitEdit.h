// KitEdit.h: CKitEdit, the toolkit's edit control — the masked field over the
// platform edit, with a border of its own (flat looks or the visual style)
// that lights up while the mouse is over it or it has the focus, the parent's
// colour brushes as background, edit commands with enable states, an optional
// regular-expression check drawn as a red wavy line, and the border pieces a
// buddy button beside it uses. Also EditPatternMatcher, the check's engine.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include "toolkit/controls/KitMaskEdit.h"

class CKitWinThemeWrapper;
class CSpinButtonCtrl;

// The system's VBScript regular-expression engine, reached through its COM
// interfaces (declared in the .cpp). The edit owns one when a pattern is set.
class EditPatternMatcher {
public:
    EditPatternMatcher();
    ~EditPatternMatcher();
    EditPatternMatcher(const EditPatternMatcher&) = delete;
    EditPatternMatcher& operator=(const EditPatternMatcher&) = delete;

    // Creates the engine once; FALSE (and no engine) on any failure.
    BOOL CreateEngine();
    // Gives the engine its expression; FALSE without an engine.
    BOOL SetPattern(LPCWSTR lpszPattern);
    // Runs the expression over the text; the number of matches (0 on failure).
    long Execute(LPCWSTR lpszText);
    // First index and length of match nIndex of the last run.
    BOOL GetMatch(long nIndex, long* pFirstIndex, long* pLength);

    IDispatch* m_pRegExp;  // IRegExp
    IDispatch* m_pMatches;  // IMatchCollection of the last run
};

class CKitEdit : public CKitMaskEdit {
    DECLARE_DYNAMIC(CKitEdit)
public:
    CKitEdit();
    ~CKitEdit() override;

    // ---- Virtual operations ------------------------------------------------------
    virtual BOOL CanPaste();
    virtual BOOL SetToolkitFont();
    // Draws the 2-pixel border into the window DC; rect is the window
    // rectangle at (0, 0).
    virtual void DrawBorder(CDC* pDC, const CRect& rect);
    BOOL SetEditMask(LPCTSTR lpszMask, LPCTSTR lpszLiteral, LPCTSTR lpszDefault = nullptr) override;

    // ---- Operations --------------------------------------------------------------------
    void InitializeEdit();
    void RefreshMetrics();
    // The parent's WM_CTLCOLOREDIT brush (WM_CTLCOLORSTATIC when disabled or
    // read-only), else the system window or face brush.
    HBRUSH GetBackgroundBrush(CDC* pDC);
    void RedrawBorder();
    BOOL IsPatternMatch();
    // Sets (or with null removes) the regular expression the text must match.
    BOOL SetPattern(LPCWSTR lpszPattern);

    // Buddy support; nSide 4 means the buddy sits right of the edit.
    void AdjustBuddyRect(CWnd* pBuddy, CRect& rcUpDown, int nSide);
    void DrawBuddyFrame(CWnd* pBuddy, CDC* pDC, CRect rc, int nSide);

    void SetTheme(int nTheme) { m_nTheme = nTheme; RefreshMetrics(); }
    int GetTheme() const { return m_nTheme; }
    void SetFlatStyle(BOOL bFlat) { m_bFlatStyle = bFlat; RedrawBorder(); }
    BOOL GetFlatStyle() const { return m_bFlatStyle; }
    void SetUseVisualStyle(BOOL bUse) { m_bUseVisualStyle = bUse; RedrawBorder(); }
    BOOL HasOwnBorder() const { return m_bOwnBorder; }
    BOOL IsHot() const { return m_bHot; }
    COLORREF GetBorderColor() const { return m_clrBorder; }
    COLORREF GetHotBorderColor() const { return m_clrBorderHot; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PreSubclassWindow() override;

protected:
    BOOL UseVisualStyle();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg void OnNcPaint();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnSysColorChange();
    afx_msg BOOL OnEditChange();
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnUpdateEditClear(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditCut(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditSelectAll(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

    void DrawWavyLine(CDC* pDC);

public:
    BOOL m_bInitOnSubclass;
    BOOL m_bUseVisualStyle;
    int m_nTheme;
    COLORREF m_clrBorder;
    COLORREF m_clrBorderHot;
    BOOL m_bOwnBorder;
    BOOL m_bHot;
    BOOL m_bFocused;
    BOOL m_bFlatStyle;
    EditPatternMatcher* m_pPatternMatcher;
    CKitWinThemeWrapper* m_themeEdit;
};
