// KitButton.h: CKitButton, the toolkit's owner-painted button. It keeps the
// platform button window and styles but paints every kind itself (push,
// check, radio, group box) through a replaceable theme, and adds hot
// tracking, an icon, a markup caption hook, drop-down and split styles and a
// tooltip.
#pragma once

#include <windows.h>

#include "platform/core/CString.h"
#include "platform/ui/Button.h"
#include "toolkit/controls/KitControlTheme.h"

class CKitMarkupContext;
class CKitMarkupUIElement;
class CKitButtonTheme;
class CKitImageManagerIcon;
class CKitImageManagerImage;
class CKitToolTipContext;

// The parent's WM_COMMAND notification code of a drop-down press.
#define KIT_BN_DROPDOWN 7

// Where a button puts its icon against its caption.
enum KitTextImageRelation : int {
    kImageIndependent = 0,  // icon and caption each aligned in the whole content
    kImageAboveText = 1,
    kTextAboveImage = 2,
    kImageBeforeText = 3,
    kTextBeforeImage = 4,
};

class CKitButton : public CButton {
    DECLARE_DYNAMIC(CKitButton)
public:
    CKitButton();
    ~CKitButton() override;

    // ---- Virtual operations ------------------------------------------------------
    virtual int IsPushed();
    virtual BOOL IsHighlighted();
    virtual int GetChecked();
    virtual UINT GetTextAlignment() const;
    virtual UINT GetImageAlignment() const { return m_nImageAlignment; }
    virtual CSize GetImageSize();
    virtual void DrawImage(CDC* pDC, CRect rc);
    virtual BOOL SetTheme(int nThemeId);
    virtual void GetButtonRect(LPRECT lpRect);
    // Builds an icon (id 0) of the size (a zero size takes the normal
    // image's) from the normal image and, when not empty, the hot image.
    virtual BOOL SetIcon(CSize size, CKitImageManagerImage& imageNormal, CKitImageManagerImage& imageHot,
        BOOL bRedraw = TRUE);
    virtual BOOL SetIcon(CSize size, HICON hIcon, HICON hIconHot = nullptr, BOOL bRedraw = TRUE);
    virtual BOOL SetIcon(CSize size, UINT nID, UINT nHotID = 0, BOOL bRedraw = TRUE);
    virtual BOOL SetIcon(CSize size, LPCTSTR lpszID, LPCTSTR lpszHotID = nullptr, BOOL bRedraw = TRUE);
    virtual BOOL SetBitmap(CSize size, UINT nID, BOOL bRedraw = TRUE);
    virtual void GetButtonText(CString& strText);
    virtual COLORREF GetButtonTextColor();
    virtual COLORREF GetButtonBackColor();
    virtual LRESULT NotifyDropDown();
    virtual void OnDraw(CDC* pDC);
    // Re-parses the caption when a markup context is set. Until elements can
    // be measured and rendered (the markup runtime) the caption is still
    // drawn as plain text.
    virtual void UpdateMarkup();
    virtual void RefreshMetrics();
    virtual void DrawButton(CDC* pDC);

    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // ---- Operations --------------------------------------------------------------------
    static BOOL IsPushButtonStyle(DWORD dwStyle);
    BOOL IsPushButtonStyle() const { return IsPushButtonStyle(GetStyle()); }
    int GetButtonKind() const { return int(GetStyle() & BS_TYPEMASK); }
    void SetChecked(int nChecked);
    CSize GetMarkSize(BOOL bCheckBox);
    void OnDropDown();
    const CString& GetTooltipText() const { return m_strTooltip; }
    void SetTooltipText(LPCTSTR lpszText) { m_strTooltip = lpszText ? lpszText : L""; }
    CKitButtonTheme* GetTheme() const { return m_pTheme; }
    CKitToolTipContext* GetToolTipContext() const { return m_pToolTipContext; }
    void SetFlatStyle(BOOL bFlat) { m_bFlatStyle = bFlat; Invalidate(FALSE); }
    BOOL GetFlatStyle() const { return m_bFlatStyle; }
    void SetPushButtonStyle(int nStyle) { m_nPushButtonStyle = nStyle; }
    int GetPushButtonStyle() const { return m_nPushButtonStyle; }
    void SetImageAlignment(UINT nAlign) { m_nImageAlignment = nAlign; }
    void SetTextImageRelation(int nRelation) { m_nTextImageRelation = nRelation; }
    int GetTextImageRelation() const { return m_nTextImageRelation; }
    int GetImageGap() const { return m_nImageGap; }
    int GetBorderGap() const { return m_nBorderGap; }
    void SetGroupBoxStyle(int nStyle) { m_nGroupBoxStyle = nStyle; }
    int GetGroupBoxStyle() const { return m_nGroupBoxStyle; }
    void SetShowFocus(BOOL bShow) { m_bShowFocus = bShow; }
    BOOL GetShowFocus() const { return m_bShowFocus; }
    void SetBuddyEdit(HWND hWndEdit) { m_hBuddyEdit = hWndEdit; }
    BOOL GetUseVisualStyle() const { return m_bUseVisualStyle; }
    void SetUseVisualStyle(BOOL bUse) { m_bUseVisualStyle = bUse; RefreshMetrics(); }
    BOOL IsHot() const { return m_bHot; }
    // Replaces the icon; the button takes over the caller's reference.
    BOOL SetIconObject(CKitImageManagerIcon* pIcon, BOOL bRedraw);
    CKitImageManagerIcon* GetIconObject() const { return m_pIcon; }

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg UINT OnGetDlgCode();
    afx_msg LRESULT OnInvalidateAfterDefault(WPARAM wParam, LPARAM lParam);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg LRESULT OnUpdateUIState(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetState(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetControlTheme(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // Runs the platform's handling of the current message with WS_VISIBLE
    // taken away, so the platform cannot paint over the toolkit's drawing.
    LRESULT DefaultHidden();
    CWnd* BuddyEdit() const;

public:
    int m_nPushState;
    BOOL m_bHot;
    CKitButtonTheme* m_pTheme;
    int m_nChecked;
    BOOL m_bFlatStyle;
    BOOL m_bUseVisualStyle;
    UINT m_nImageAlignment;
    int m_nBorderGap;
    int m_nPushButtonStyle;
    int m_nImageGap;
    int m_nTextImageRelation;
    CKitImageManagerIcon* m_pIcon;
    int m_nGroupBoxStyle;
    BOOL m_bShowFocus;
    HWND m_hBuddyEdit;
    CKitToolTipContext* m_pToolTipContext;
    CString m_strTooltip;
    CKitMarkupContext* m_pMarkupContext;
    CKitMarkupUIElement* m_pMarkupElement;
};
