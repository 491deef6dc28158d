// KitControlCombo.h: the combo box on bars — CKitControlComboBox (a popup
// control whose popup bar is its drop-down, with an edit window laid over
// its text area in the drop-down style), CKitControlComboBoxPopupBar (the
// base of every drop-down; a gallery popup can take the list's place),
// CKitControlComboBoxList (the default drop-down, whose window is a system
// list box), CKitControlComboBoxEditCtrl (the combo's edit window) and
// CKitControlComboBoxAutoCompleteWnd (the shell's auto-complete on an edit
// window, shared with the edit field).
#pragma once
#include <windows.h>

#include <richedit.h>

#include "toolkit/commandbars/KitBarField.h"
#include "toolkit/commandbars/KitCommandBarEditCtrl.h"
#include "toolkit/commandbars/KitControlPopup.h"
#include "toolkit/commandbars/KitHookManager.h"
#include "toolkit/commandbars/KitPopupBar.h"

class CKitControlComboBox;

// The standard combo-box notification codes, sent to the site.
const int KIT_CBN_SELCHANGE = 1;
const int KIT_CBN_SETFOCUS = 3;
const int KIT_CBN_KILLFOCUS = 4;
const int KIT_CBN_EDITCHANGE = 5;
const int KIT_CBN_DROPDOWN = 7;
const int KIT_CBN_CLOSEUP = 8;
const int KIT_CBN_SELENDOK = 9;
const int KIT_CBN_SELENDCANCEL = 10;

// Most items a stored list may hold: a count above it is damage.
const DWORD KIT_MAX_STORED_LIST_ITEMS = 0x10000;

// Posted to a combo's edit window when the shell's suggestions show: the
// combo's own drop-down closes.
const UINT WM_KIT_COMBO_CLOSEDROPDOWN = 0x2872;

// The shell's auto-complete on an edit window. While the edit has the focus
// it watches (thread window-procedure hook) for the shell's suggestion
// window, closes the combo's drop-down when it shows, lets it keep the mouse
// and hands it the paging and arrow keys.
class CKitControlComboBoxAutoCompleteWnd : public CKitHookManagerHookAble {
public:
    CKitControlComboBoxAutoCompleteWnd() = default;
    ~CKitControlComboBoxAutoCompleteWnd() override;

    // Calls the shell's SHAutoComplete on the window: its answer, or E_FAIL
    // when the library or the export is missing.
    HRESULT Setup(HWND hEdit, DWORD dwFlags);
    // On while the edit has the focus; only one object of the process holds
    // the hook.
    void SetupKeyboardHook(BOOL bSetup);
    // Paging and arrow keys go to the shown suggestion list.
    BOOL PreviewKeyDown(UINT nChar);
    // Hides a shown suggestion list (the combo's drop-down opens).
    void HideAutoComplete();
    HWND GetSuggestionWindow() const { return m_hwndSuggestions; }

    // As a keyboard-manager client: the wheel goes on to a shown suggestion list.
    int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;

    static LRESULT CALLBACK CallWndProc(int nCode, WPARAM wParam, LPARAM lParam);

private:
    void TrackSuggestions(HWND hWnd);

    HWND m_hwndSuggestions = nullptr;
    HWND m_hwndEdit = nullptr;
};

// The common base of every combo drop-down. The drop-down keeps reacting to
// the mouse while the combo holds the mouse manager's lock, and leaves the
// edit's caret visible.
class CKitControlComboBoxPopupBar : public CKitPopupBar {
    DECLARE_DYNCREATE(CKitControlComboBoxPopupBar)
public:
    CKitControlComboBoxPopupBar();

    // Virtual operations added, in slot order (this base answers none).
    virtual int GetCurSel() const { return -1; }
    virtual int FindString(int /*nStart*/, LPCTSTR /*lpszText*/) const { return -1; }
    virtual int FindStringExact(int /*nStart*/, LPCTSTR /*lpszText*/) const { return -1; }
    virtual int SetTopIndex(int /*nIndex*/) { return -1; }
    virtual void SetCurSel(int /*nIndex*/) {}
    virtual void GetText(int /*nIndex*/, CString& strText) const { strText.Empty(); }
    virtual BOOL ProcessHookKeyDown(CKitControlComboBox* pComboBox, UINT nChar, LPARAM lParam);

    BOOL IsMouseLocked() const override { return FALSE; }
    int OnHookKeyDown(UINT nChar, LPARAM lParam) override;

    CKitControlComboBox* GetOwnerCombo() const;
};

// The default drop-down: a system list box shown as a popup.
class CKitControlComboBoxList : public CKitControlComboBoxPopupBar {
    DECLARE_DYNCREATE(CKitControlComboBoxList)
public:
    CKitControlComboBoxList();

    int GetCurSel() const override;
    int FindString(int nStart, LPCTSTR lpszText) const override;
    int FindStringExact(int nStart, LPCTSTR lpszText) const override;
    int SetTopIndex(int nIndex) override;
    void SetCurSel(int nIndex) override;
    void GetText(int nIndex, CString& strText) const override;
    BOOL ProcessHookKeyDown(CKitControlComboBox* pComboBox, UINT nChar, LPARAM lParam) override;

    // Virtual operations added, in slot order.
    virtual BOOL CreateListBox();
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);

    // Overrides of the popup bar.
    BOOL CreatePopupWindow() override { return CreateListBox(); }
    BOOL SetTrackingMode(int bMode, BOOL bSelectFirst = TRUE, BOOL bKeyboard = FALSE) override;
    BOOL Popup(CKitControl* pControlPopup, BOOL bSelectFirst = FALSE) override;
    BOOL IsCustomizable() const override { return FALSE; }
    void ExchangeProperties(CKitPropExchange* pPX) override;
    void DrawCommandBar(CDC* pDC, CRect rcClipBox) override;
    int OnHookKeyDown(UINT nChar, LPARAM lParam) override;
    void CopyFrom(CKitCommandBar* pCommandBar, BOOL bRecursive = FALSE) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // An owner-drawn list's item requests, reflected by its owner.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // The items (the list window is made when needed).
    int AddString(LPCTSTR lpszText, DWORD_PTR dwData = 0);
    int GetCount() const;
    void ResetContent();
    DWORD_PTR GetItemData(int nIndex) const;
    int GetListIconId() const { return m_nListIconId; }
    void SetListIconId(int nId) { m_nListIconId = nId; }
    // Rows shown for nItems items with nMaxRows at most (never fewer than one).
    static int AFXAPI VisibleRows(int nItems, int nMaxRows);

protected:
    LRESULT ListMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void OnListNcPaint();
    void OnListPaint();

    int m_nListIconId;
};

// The combo's edit window.
class CKitControlComboBoxEditCtrl : public CKitCommandBarEditCtrl {
public:
    CKitControlComboBoxEditCtrl() = default;
    void SetComboBox(CKitControlComboBox* pComboBox) { m_pComboBox = pComboBox; }
    CKitControlComboBox* GetComboBox() const { return m_pComboBox; }

protected:
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEditChange();
    afx_msg LRESULT OnCloseDropDown(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CKitControlComboBox* m_pComboBox = nullptr;
};

class CKitControlComboBox : public CKitControlPopup {
    DECLARE_DYNCREATE(CKitControlComboBox)
public:
    explicit CKitControlComboBox(CKitCommandBarSite* pSite = nullptr);
    ~CKitControlComboBox() override;

    // Overrides of the control.
    CKitControl* Clone(BOOL bRecursive = FALSE) override;
    void Copy(CKitControl* pControl, BOOL bRecursive = FALSE) override;
    BOOL IsEqual(CKitControl* pOther) const override;
    BOOL IsCaptionVisible() const override;
    void SetFocused(BOOL bFocused) override;
    BOOL IsFocused() const override { return m_pFocused != nullptr; }
    void SetRect(CRect rcControl) override;
    void SetHideFlags(DWORD dwFlags) override;
    void SetParent(CKitCommandBar* pParent) override;
    BOOL OnSetSelected(int bSelected) override;
    BOOL SetPopupOpen(BOOL bOpen) override;
    void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
    void OnExecute() override;
    int HandleKeyDown(UINT nChar, LPARAM lParam) override;
    BOOL HandleMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void OnMouseMove(CPoint point) override;
    void OnMouseHover() override {}
    void OnEnabledChanged() override;
    void MarkWindowStale() override { m_bForceLayout = TRUE; }
    void OnActionChanged(int nProperty) override;
    void OnActionChanging(int nProperty) override;
    void OnRemoved() override;
    int GetCustomizeMinWidth() const override { return m_nLabelWidth + m_nThumbWidth + 5; }
    BOOL IsFocusable() const override { return TRUE; }
    BOOL IsCustomizeResizable() const override { return TRUE; }
    void OnCalcDynamicItems(DWORD dwMode) override;
    void OnMnemonicKey() override;
    void ExchangeProperties(CKitPropExchange* pPX) override;

    // Virtual operations added, in slot order.
    virtual CString GetListBoxText() const;
    virtual void GetEditCharFormat(CHARFORMAT2W* pFormat);
    virtual void DrawComboText(CDC* pDC, CRect rcText);
    virtual CString GetDisplayText() const { return GetListBoxText(); }
    virtual void OnEditChanged();
    virtual void OnSelChanged();
    virtual CKitControlComboBoxEditCtrl* CreateEditControl();
    virtual void OnEditSetFocus(CWnd* pLosingFocus);
    virtual void OnEditKillFocus();
    virtual void AdjustEditRect(RECT* pRect);
    virtual void DrawListItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureListItem(LPMEASUREITEMSTRUCT /*lpMeasureItemStruct*/) {}

    // Text.
    CString GetEditText() const;
    void SetEditText(const CString& strText);
    CString GetEditHint() const;
    void SetEditHint(LPCTSTR lpszHint);
    CString GetTypedText() const;
    void SetEditTextOrHint(const CString& strText);

    // The list.
    int GetCurSel() const;
    void SetCurSel(int nIndex);
    // The combo popup (the list, or a drop-down put in its place), or null.
    CKitControlComboBoxPopupBar* GetComboPopup() const;
    // The default list, or null when another drop-down took its place.
    CKitControlComboBoxList* GetListBox() const;
    int AddString(LPCTSTR lpszText, DWORD_PTR dwData = 0);
    int GetCount() const;
    void ResetContent();
    void SyncListSelection();
    int GetListIconId() const;

    // Settings.
    void SetDropDown(BOOL bDropDown);
    BOOL GetDropDown() const { return m_bDropDown; }
    void SetShellAutoComplete(DWORD dwFlags);
    DWORD GetShellAutoCompleteFlags() const { return m_dwShellAutoCompleteFlags; }
    CKitControlComboBoxAutoCompleteWnd* GetAutoCompleteWnd() const { return m_pAutoComplete; }
    void EnableAutoComplete(BOOL bEnable) { m_bAutoComplete = bEnable; }
    BOOL IsAutoCompleteEnabled() const { return m_bAutoComplete; }
    int GetComboStyle() const { return m_nComboStyle; }
    void SetComboStyle(int nStyle) { m_nComboStyle = nStyle; }
    int GetDropDownItemCount() const { return m_nDropDownItemCount; }
    void SetDropDownItemCount(int nCount) { m_nDropDownItemCount = nCount; }
    void SetEditIconId(int nId) { m_nEditIconId = nId; }
    int GetEditIconId() const { return m_nEditIconId; }
    void SetTextLimit(int nLimit) { m_nTextLimit = nLimit; }
    int GetTextLimit() const { return m_nTextLimit; }
    void SetEditStyle(DWORD dwStyle) { m_dwEditStyle = dwStyle; }
    DWORD GetEditStyle() const { return m_dwEditStyle; }
    void RecreateEditWindow() { m_bRecreateEdit = TRUE; }

    CKitControlComboBoxEditCtrl* GetEditCtrl() const { return m_pEdit; }
    HWND GetEditHwnd() const;
    void UpdateEditVisibility();
    void ApplyEditColors();
    void MarkTextStale() { m_text.MarkStale(); }

    // The text area: the control less its label and drop-down button.
    CRect GetTextRect() const;

    // Measured by the paint manager: the label and the drop-down button.
    BOOL GetShowLabel() const { return IsCaptionVisible(); }
    int GetLabelWidth() const { return m_nLabelWidth; }
    void SetLabelWidth(int nWidth);
    int GetThumbWidth() const { return m_nThumbWidth; }
    void SetThumbWidth(int nWidth);

private:
    BOOL IsEditShowingHint() const;
    void DestroyEditWindow();
    void DestroyAutoComplete();
    BOOL IsEditFocused() const;
    void RestoreSavedSelection();

    CKitControlComboBoxEditCtrl* m_pEdit;
    BOOL m_bDropDown;
    int m_nComboStyle;
    int m_nSavedSelection;
    CString m_strSavedText;
    BOOL m_bRecreateEdit;
    BOOL m_bForceLayout;
    int m_nLabelWidth;
    int m_nThumbWidth;
    CKitBarFieldText m_text;
    BOOL m_bAutoComplete;
    BOOL m_bCompletionSuppressed;
    DWORD m_dwShellAutoCompleteFlags;
    void* m_pFocused;
    int m_nEditIconId;
    BOOL m_bSelectionEnded;
    int m_nDropDownItemCount;
    int m_nTextLimit;
    CKitControlComboBoxAutoCompleteWnd* m_pAutoComplete;
    DWORD m_dwEditStyle;
    int m_nCachedSelection;
    BOOL m_bUpdatingFromList;
};
